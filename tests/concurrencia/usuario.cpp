// One user of zvform as the two-user tests drive it: one import, one save or
// one delete of a declaration, run through the program's own steps on the
// installation named by ZARVO_WINDIR. Where the other user's turn matters the
// program stops: it writes "en espera" on standard output and goes on when a
// line comes on standard input. Messages go to standard error; the end of the
// program at once (the central error handler) is its exit code 1. The error
// log is written in the folder the program runs in.
//
//   zv_usuario_prueba importa CARPETA   the affiliates file of CARPETA, held before the write
//   zv_usuario_prueba graba             the declaration opened from the list, held before the save
//   zv_usuario_prueba elimina           the declaration deleted as its list deletes it
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "formulario/core/errores.h"
#include "formulario/core/estado.h"
#include "formulario/core/inicio.h"
#include "formulario/declaration/frm841_datos.h"
#include "formulario/declaration/lista_declaraciones.h"
#include "formulario/import/importacion.h"
#include "tests/concurrencia/declaracion.h"

namespace {

using namespace zvconcurrencia;
using zvform::Estado;

void EsperaTurno() {
    std::cout << "en espera" << std::endl;
    std::string linea;
    std::getline(std::cin, linea);
}

// The import form with its choices made; it holds the import once the
// choices are checked, before the transaction.
class FormularioImportar : public zvimport::ImportUi {
public:
    explicit FormularioImportar(std::string carpeta) : carpeta_(std::move(carpeta)) {}
    std::string DeclaranteElegido() const override { return std::string(kRuc) + "         " + kRazon; }
    std::string TextoPeriodo() const override { return "01/2023"; }
    std::string Carpeta() const override { return carpeta_; }
    std::string ArchivoSeleccionado() const override { return std::string(kArchivo); }
    void FijaTextoProgreso(const std::string& texto) override {
        if (texto.rfind("Verificando archivo", 0) == 0) EsperaTurno();
    }

private:
    std::string carpeta_;
};

void AbreDesdeLista() {
    Estado& g = Estado::G();
    g.gOperacion = 1;
    g.gEsEnviada = false;
    g.gRuc = kRuc;
    g.gRazonSocial = kRazon;
    g.gPeriodo = kPeriodo;
}

// The form's data after opening the declaration from the list.
zvdecl::DatosFrm841 DatosAbiertos() {
    zvdecl::DatosFrm841 d;
    d.operacion = 1;
    d.caption = zvdecl::CaptionFrm841(false);
    d.txtNumRuc = kRuc;
    d.txtRazon = kRazon;
    d.mkePeriodo = "01/2023";
    d.txtValor = {{590, "351"}, {591, "11"}, {592, "(2)"}, {593, "3"}, {597, "360"}, {598, "360"}};
    d.formaDePago.monto = "360";
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string paso = argc > 1 ? argv[1] : "";
    zvform::FijaCarpetaErrorLog(std::filesystem::current_path());  // the error log beside the run
    if (!zvform::LeerIni()) return 2;
    if (paso == "importa" && argc > 2) {
        FormularioImportar formulario(argv[2]);
        zvimport::Importacion importacion(formulario);
        importacion.CmdGrabar_Click();
        return 0;
    }
    if (paso == "graba") {
        AbreDesdeLista();
        zvdecl::DatosFrm841 d = DatosAbiertos();
        EsperaTurno();
        zvdecl::GrabarForm(d);
        return 0;
    }
    if (paso == "elimina") {
        AbreDesdeLista();
        zvform::EliminaDeclaracion(6, kRuc, "");
        return 0;
    }
    std::fprintf(stderr, "uso: zv_usuario_prueba importa CARPETA | graba | elimina\n");
    return 2;
}
