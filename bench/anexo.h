#pragma once
// The benchmarks' annex: the state of a report run for the annex alone of
// one declaration, its spool file registered.
#include <string>

#include "formulario/core/estado.h"
#include "formulario/reports/corrida.h"
#include "shared/spool.h"

namespace zvbench {

inline constexpr const char* kPeriodo = "202301";

// Sets the declaration (ruc, kPeriodo) and the run's output, the spool file
// to be registered under F84102. The caller then runs ImprimeReporte with
// OpcionImpresion::Detalle, which leaves the file's name in Corrida().archivo.
inline void RegistraAnexo(const std::string& ruc) {
    zvform::Estado& e = zvform::Estado::G();
    e.gRuc = ruc;
    e.gRazonSocial = "DECLARANTE DE PRUEBA";
    e.gPeriodo = kPeriodo;
    e.gTipoReporte = 2;
    e.gSalida = "ARCHIVO";
    zvform::Corrida().registro = {"F84102", ruc, e.gUsuario};
}

}  // namespace zvbench
