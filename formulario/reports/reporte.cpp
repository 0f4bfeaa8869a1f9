// The report run and its dispatcher.
#include "formulario/reports/reporte.h"

#include <filesystem>

#include "formulario/core/estado.h"
#include "formulario/reports/reporte_detalle.h"
#include "formulario/reports/reporte_errores.h"
#include "formulario/reports/reporte_formulario.h"
#include "platform/cursor.h"
#include "platform/error.h"
#include "platform/msgbox.h"
#include "shared/spool.h"

namespace zvform {

namespace {

constexpr long kFinSinMensaje = 2055;
constexpr long kCancelada = 20545;
constexpr long kErrorImpresora = 482;
constexpr long kValorNoValido = 380;

}  // namespace

std::string MensajeImpresion(long numero, const std::string& descripcion) {
    switch (numero) {
        // These numbers yield an empty message, so AtiendeErrorImpresion shows no box for them.
        case zv::fileerr::FileNotFound:
        case kFinSinMensaje:
        case zv::fileerr::FileAlreadyOpen:
            return "";
        case kCancelada:
            return "La Impresión ha sido Cancelada.";
        case kErrorImpresora:
            return "No existe una impresora seleccionada.Verifique.";
        case kValorNoValido:
            return "No Existe Información a Imprimir.Verifique.";
        default:
            // Number 7 with description "x" gives "Error Técnico : ( 7) x".
            return "Error Técnico : ( " + std::to_string(numero) + ") " + descripcion;
    }
}

void AtiendeErrorImpresion(long numero, const std::string& descripcion) {
    std::string texto = MensajeImpresion(numero, descripcion);
    if (!texto.empty()) zv::MsgBox(texto, zv::Icon::Critical, zv::Buttons::Ok, "Impresión");
}

namespace {

// The report written whole takes its name and its row.
void RegistraReporte() {
    CorridaReporte& c = Corrida();
    Estado& e = Estado::G();
    if (!e.gBase) throw zv::Error(91, "Variable de objeto o bloque With no establecido");
    // Registra returns the name the file got; the full path joins it to the report folder.
    c.archivo = c.spool.Registra(*e.gBase, c.registro);
    e.gRutaArchivo = (std::filesystem::path(e.gRutaRpt) / c.archivo).string();
}

bool EscribeDeclaracion(OpcionImpresion opcion) {
    return opcion == OpcionImpresion::Declaracion || opcion == OpcionImpresion::DeclaracionYDetalle;
}
bool EscribeDetalle(OpcionImpresion opcion) {
    return opcion == OpcionImpresion::Detalle || opcion == OpcionImpresion::DeclaracionYDetalle;
}

}  // namespace

void GeneraReporte(OpcionImpresion opcion) {
    CorridaReporte& c = Corrida();
    zv::spool::EscritorSpool& spool = c.spool;
    // The line buffer is emptied and a new file opened before the counters restart, so nothing
    // from an earlier run reaches this file.
    spool.linea.clear();
    spool.AbreNuevo(Estado::G().gRutaRpt);
    spool.lineaActual = 0;
    spool.posY = 0;
    c.gMargen = "  ";
    spool.pagina = 0;
    if (EscribeDeclaracion(opcion)) {
        // Starting at 1 and taking 1 off afterwards leaves the counter on the form's page index
        // when the annex starts.
        spool.pagina = 1;
        ReporteFormulario();
        spool.pagina -= 1;  // the form is page 0
    } else {
        spool.pagina = -1;  // the annex's first page gets index 0
    }
    const bool conAnexo = EscribeDetalle(opcion);
    if (conAnexo) ReporteDetalle("F841DETDES", "DETALLE DE AFILIADOS", "DA", true);
    // gPaginasAnexo is an index, so a last annex index of 3 gives 4 pages; the form alone counts
    // as one page.
    int hojas = conAnexo ? c.gPaginasAnexo + 1 : 1;
    spool.EscribeLinea(zv::spool::TagHojas(hojas));
    // The counter ends holding the page count, which PaginasDelReporte returns.
    spool.pagina = hojas;
    zv::SetMousePointer(zv::Pointer::Arrow);
    zv::DoEvents();
}

bool ImprimeReporte(const std::string& baseRechazos, const std::string& periodo, OpcionImpresion opcion) {
    // Reset on every run, so a width set by an earlier report does not carry over.
    Corrida().gAnchoLinea = 104;
    zv::SetMousePointer(zv::Pointer::Hourglass);
    bool escrito = false;
    // Cleared first so a failed run leaves no file name for EscribeReporteImpresion to pass on.
    Corrida().archivo.clear();
    try {
        // Type 2 writes a declaration report and type 3 the transfer errors; any other type writes
        // nothing, and the file is discarded below.
        switch (Estado::G().gTipoReporte) {
            case 2:
                GeneraReporte(opcion);
                // Registration sits inside the try, so a failure to register also discards the
                // written file.
                RegistraReporte();
                escrito = true;
                break;
            case 3:
                ReporteErrores(baseRechazos, periodo);
                RegistraReporte();
                escrito = true;
                break;
            default:
                break;
        }
    } catch (const zv::Error& e) {
        AtiendeErrorImpresion(e.Number(), e.Description());
    } catch (const std::exception& e) {
        // Errors that are not zv::Error are told as number 51 with their own text.
        AtiendeErrorImpresion(51, e.what());
    }
    // A report not written whole is no report: the file goes, and it never
    // had a row. The error has been told above.
    if (!escrito) Corrida().spool.Descarta();
    zv::SetMousePointer(zv::Pointer::Arrow);
    return escrito;
}

int PaginasDelReporte() { return Corrida().spool.pagina; }

}  // namespace zvform
