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
#include "tests/declaration/entorno.h"

namespace {

using zvdecl::prueba::kRuc;

void EsperaTurno() {
    std::cout << "en espera" << std::endl;
    std::string linea;
    std::getline(std::cin, linea);
}

// The import form with its choices made; it holds the import once the
// choices are checked, before the transaction.
class FormularioQueEspera : public zvdecl::prueba::FormularioImportar {
public:
    using FormularioImportar::FormularioImportar;
    void FijaTextoProgreso(const std::string& texto) override {
        if (texto.rfind("Verificando archivo", 0) == 0) EsperaTurno();
    }
};

}  // namespace

int main(int argc, char** argv) {
    const std::string paso = argc > 1 ? argv[1] : "";
    zvform::FijaCarpetaErrorLog(std::filesystem::current_path());  // the error log beside the run
    if (!zvform::LeerIni()) return 2;
    if (paso == "importa" && argc > 2) {
        FormularioQueEspera formulario(argv[2]);
        zvimport::Importacion importacion(formulario);
        importacion.CmdGrabar_Click();
        return 0;
    }
    if (paso == "graba") {
        zvdecl::prueba::Entorno::AbreDesdeLista(false);
        zvdecl::DatosFrm841 d = zvdecl::prueba::DatosAbiertosDeLaLista();
        EsperaTurno();
        zvdecl::GrabarForm(d);
        return 0;
    }
    if (paso == "elimina") {
        zvdecl::prueba::Entorno::AbreDesdeLista(false);
        zvform::EliminaDeclaracion(6, kRuc, "");
        return 0;
    }
    std::fprintf(stderr, "uso: zv_usuario_prueba importa CARPETA | graba | elimina\n");
    return 2;
}
