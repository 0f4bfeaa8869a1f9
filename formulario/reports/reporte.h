#pragma once
// The report run of zvform: writes the declaration reports (form report
// and/or annex of affiliates) or the transfer-errors report into the spool
// file the caller registered.
//
// Calling order:
//   Corrida().registro = {std::string(CodigoReporte(opcion)), ruc, e.gUsuario};
//   e.gSalida = "ARCHIVO";  e.gTipoReporte = 2;
//   bool escrito = ImprimeReporte("", "", opcion);   // e.gRutaArchivo: the file
//   e.gTotalPaginas = PaginasDelReporte();
//   ... MuestraReporte(Corrida().archivo, "Vprevia") (the preview)
#include <string>

#include "formulario/reports/corrida.h"

namespace zvform {

// Form report and/or annex, by the choice of the print dialog, into a new
// spool file of the report folder gRutaRpt. Leaves the page count in the
// run's page counter. Throws on failure (ImprimeReporte removes the file).
void GeneraReporte(OpcionImpresion opcion);

// Dispatches on gTipoReporte: 2 runs GeneraReporte(opcion); 3 runs
// ReporteErrores(baseRechazos, periodo); any other writes nothing. Every
// error of the run is trapped here and shown in a box titled "Impresión"
// (none for 53, 2055 and 55). A report written completely is flushed to the
// disk and only then named and registered under Corrida().registro: its
// name is left in Corrida().archivo and its path in gRutaArchivo. A report
// not written completely leaves neither a file nor a SPOOL row.
// True when the report was written completely and registered.
bool ImprimeReporte(const std::string& baseRechazos, const std::string& periodo,
                    OpcionImpresion opcion = OpcionImpresion::Declaracion);

// The text ImprimeReporte shows for an error of the run ("" when it shows none).
std::string MensajeImpresion(long numero, const std::string& descripcion);
// Shows that text, critical, titled "Impresión" (nothing when it is "").
void AtiendeErrorImpresion(long numero, const std::string& descripcion);

// The page counter left by the last run (gPagina): the number of pages written.
int PaginasDelReporte();

}  // namespace zvform
