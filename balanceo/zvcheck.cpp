#include "balanceo/zvcheck.h"

#include "balanceo/archivos.h"
#include "balanceo/casillas.h"
#include "balanceo/configuracion.h"
#include "balanceo/parametro.h"
#include "platform/error.h"
#include "platform/msgbox.h"
#include "platform/single_instance.h"

namespace zvcheck {

namespace {

constexpr int kRevisado = 0;
constexpr int kTerminoConError = 1;

void Coinciden(const std::string& rutaInforme) {
    if (ExisteArchivo(rutaInforme)) BorraArchivo(rutaInforme);
}

// A report that could not be written is not there to be read: the message
// says so instead of naming it.
std::string MensajeNoCoinciden(const Estado& e, const std::string& rutaInforme) {
    if (e.gInformeSinEscribir)
        return "No se pudo escribir el informe de inconsistencias en el archivo " + rutaInforme +
               ". La información a enviar no quedó revisada.";
    return "Existen datos inconsistentes en la información a enviar. Revisar el archivo " + rutaInforme;
}

void NoCoinciden(Estado& e, const std::string& rutaInforme, const std::string& rutaMarca) {
    zv::MsgBox(MensajeNoCoinciden(e, rutaInforme), zv::Icon::Critical, zv::Buttons::Ok,
               "Error en la información a enviar");
    if (ExisteArchivo(rutaMarca)) BorraArchivo(rutaMarca);
    GrabaSenalError(e, rutaMarca);
}

int Revisa(const zv::ParametroEnvio& p) {
    Estado e;
    if (!LeerIni(e)) return kTerminoConError;
    const std::string raiz = RaizArchivos(e.gRutaTmp, p);
    const std::string rutaInforme = raiz + kExtensionInforme;
    if (ValidaCasillas(e, p.tipoDocumento, p.numeroDocumento, p.formulario, p.periodo, p.semana, rutaInforme))
        Coinciden(rutaInforme);
    else
        NoCoinciden(e, rutaInforme, raiz + kExtensionMarca);
    return e.gErrorEnValidacion ? kTerminoConError : kRevisado;
}

}  // namespace

int Main(const std::string& parametro) {
    // The key names the files: a key that could name another folder is
    // refused before anything is opened.
    const auto clave = zv::CortaParametro(parametro);
    if (!clave) {
        zv::AvisaParametroRechazado();
        return kTerminoConError;
    }
    zv::SingleInstance instancia(kNombrePrograma);
    if (instancia.PrevInstance()) {
        zv::MsgBox("La aplicación ya se encuentra en Ejecución", zv::Icon::Information, zv::Buttons::Ok,
                   "Presentación Telemática");
        return kTerminoConError;
    }
    // Errors outside the check (a SysPath that names no folder, a file that
    // cannot be deleted) end the run with their number and text; no marker
    // file is written after them.
    try {
        return Revisa(*clave);
    } catch (const zv::Error& err) {
        zv::MsgBox("Error " + std::to_string(err.Number()) + "\n" + err.Description(), zv::Icon::Critical,
                   zv::Buttons::Ok, "Error de Ejecución");
    } catch (const std::exception& err) {
        zv::MsgBox(std::string("Error\n") + err.what(), zv::Icon::Critical, zv::Buttons::Ok, "Error de Ejecución");
    }
    return kTerminoConError;
}

}  // namespace zvcheck
