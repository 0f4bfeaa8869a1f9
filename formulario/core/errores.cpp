/*
 * Logs and reports the module's errors and asks the user whether to retry. An ODBC call failure
 * whose description starts with "S1000" gets a Retry/Cancel box. Any other error is written to
 * errorlog.txt and shown as critical. When opening a file fails with an error number that is in
 * the message table, the user is offered a retry, and AbrirArchivo loops until the file opens, the
 * user cancels or the number is not listed. The log goes to the folder set by FijaCarpetaErrorLog,
 * or to the program folder while none is set. Return codes use 0 for retry or success and a
 * nonzero value for giving up, except AbrirArchivo, which returns 0 on failure.
 */
#include "formulario/core/errores.h"

#include <cstdio>
#include <map>

#include "formulario/core/archivos.h"
#include "formulario/core/estado.h"
#include "platform/dao/dao.h"
#include "platform/filenames.h"
#include "platform/msgbox.h"
#include "shared/reloj.h"

namespace zvform {

namespace {

// The folder is a function-local static, so it is built on first use and stays empty until
// FijaCarpetaErrorLog sets it.
std::filesystem::path& CarpetaFijada() {
    static std::filesystem::path carpeta;
    return carpeta;
}

// Cancel is the default button of the Retry/Cancel boxes: a box nobody
// answers must not retry for ever.
constexpr int kBotonCancelar = 1;

// Returns 0 when the user picks Retry. Otherwise it shows a second notice that the reception was
// cancelled and returns 1; ManejaError passes the value on unchanged.
int PreguntaReintento(const std::string& estado) {
    const std::string texto =
        "Se ha excedido del número máximo de reintentos de acceso a una tabla. Posibles causas:\n"
        "1. Puede deberse a que un usuario este actualizando la misma tabla en este momento(BLOQUEOS).\n"
        "2. El usuario no tiene permisos de accesos sobre la tabla (PERMISOS).\n"
        "Si desea continuar reintentando esta operación presione REINTENTAR de\n"
        "lo contrario presione CANCELAR para la cancelación de esta operación.";
    zv::Answer a = zv::MsgBox(texto, zv::Icon::Warning, zv::Buttons::RetryCancel,
                              "Reintentos de acceso " + estado, kBotonCancelar);
    if (a == zv::Answer::Retry) return 0;
    zv::MsgBox("Proceso de recepción cancelado por el usuario.\nReintente la recepción del disquete nuevamente.",
               zv::Icon::Warning, zv::Buttons::Ok, "AVISO!");
    return 1;
}

// Builds one line per engine error description. The text is empty while no engine has been
// created, that is before AbrirBase runs.
std::string ErroresDelMotor() {
    std::string texto;
    const auto& motor = Estado::G().gEngine;
    if (!motor) return texto;
    for (const auto& e : motor->Errors()) texto += e.description + "\n";
    return texto;
}

// Appends the entry; a log that cannot be opened or written is left out.
void EscribeLog(const std::string& rutina, const std::string& descripcion, const std::string& mensaje) {
    std::string ruta = (CarpetaErrorLog() / "errorlog.txt").string();
    // AbrirArchivo returns 0 on any failure, possibly after a retry box of its own, and the entry
    // is then dropped without notice.
    int n = AbrirArchivo(ruta, archivos::Agregar, 0, true);
    if (n == 0) return;
    try {
        // Any std::exception thrown while writing closes the file and loses the entry; the close
        // is wrapped in its own try so that a second failure does not escape.
        auto& log = archivos::Escritor(n);
        log.WriteLine("Fecha y Hora del error: " + FechaHoraLog());
        log.WriteLine("Error producido en    : " + rutina);
        log.WriteLine(descripcion);
        log.WriteLine(mensaje);
        archivos::Cierra(n);
    } catch (const std::exception&) {
        try { archivos::Cierra(n); } catch (const std::exception&) {}
    }
}

// Logs first and then shows the box, and always returns 1 so the caller stops. For example, error
// 7 with description "X" is written as "Descripción del error : [7] X".
int ErrorFatal(const std::string& rutina, const zv::Error& err) {
    std::string descripcion =
        "Descripción del error : [" + std::to_string(err.Number()) + "] " + err.Description();
    std::string mensaje = "\n\n" + descripcion + ". No se puede continuar con la ejecución del módulo" +
                          "\n\n" + ErroresDelMotor();
    EscribeLog(rutina, descripcion, mensaje);
    zv::MsgBox(mensaje, zv::Icon::Critical, zv::Buttons::Ok,
               "Error crítico: " + std::to_string(err.Number()) + " (Rutina: " + rutina + ") ");
    return 1;
}

// Keys are file error numbers, and two of them share one message. Any number not in the map makes
// MensajeErrorArchivo return 3 without showing anything.
const std::map<long, std::string>& MensajesDeArchivo() {
    static const std::map<long, std::string> mensajes = {
        {52, "El nombre de archivo es inválido."},
        {64, "El nombre de archivo es inválido."},
        {53, "El archivo no se encuentra."},
        {54, "No es posible abrir el archivo para el tipo de acceso."},
        {55, "El archivo ya está abierto."},
        {57, "El diskette está lleno."},
        {62, "Este archivo no tiene un marcador standard de fin-de-archivo,"
             "o fué hecho un intento de leer después "
             "de la marca de fin-de-archivo."},
        {68, "El dispositivo no está disponible."},
        {71, "La disketera no está lista."},
        {76, "El path no existe."},
    };
    return mensajes;
}

}  // namespace

// Only this exact pair (OdbcCallFailed with a description starting "S1000") offers a retry.
// substr(0, 5) on a shorter description returns the whole string and does not throw.
int ManejaError(const std::string& rutina, const zv::Error& err) {
    if (err.Number() == dao::err::OdbcCallFailed && err.Description().substr(0, 5) == "S1000")
        return PreguntaReintento(err.Description().substr(0, 5));
    return ErrorFatal(rutina, err);
}

// An exception that is not a zv::Error is wrapped as error 51 carrying what(), and then goes
// through the same checks as any other error.
int ManejaError(const std::string& rutina, const std::exception& err) {
    if (auto propio = dynamic_cast<const zv::Error*>(&err)) return ManejaError(rutina, *propio);
    return ManejaError(rutina, zv::Error(51, err.what()));
}

// The record length of mode 4 is taken and not kept: nothing in the program
// reads a file by records.
int AbrirArchivo(const std::string& ruta, int modo, int /*largoRegistro*/, bool verifica) {
    // The loop repeats only while MensajeErrorArchivo returns 0, meaning the user chose Retry;
    // every other outcome returns.
    for (;;) {
        try {
            // Any of these characters, the space included, raises a BadFileName error, which the
            // catch below handles like a failed open.
            if (ruta.find_first_of(";<=>?[*] ") != std::string::npos)
                throw zv::Error(zv::fileerr::BadFileName, "Nombre de archivo incorrecto");
            // The existence check runs only for BinarioLee when verifica is set. A missing file
            // shows its own box and returns 0, with no retry.
            if (verifica && modo == archivos::BinarioLee && !zv::files::Exists(ruta)) {
                zv::MsgBox("No existe archivo: " + ruta, zv::Icon::Critical, zv::Buttons::Ok, "ERROR!");
                return 0;
            }
            // A mode outside the range Salida..BinarioEscribe returns 0 silently; this check
            // depends on the mode constants being ordered.
            if (modo < archivos::Salida || modo > archivos::BinarioEscribe) return 0;
            int numero = archivos::ArchivoLibre();
            archivos::Abre(numero, ruta, modo);
            return numero;
        } catch (const zv::Error& e) {
            // A Retry (0) loops back. Cancel (2) or an unlisted number (3) returns 0.
            if (MensajeErrorArchivo(e.Number()) != 0) return 0;
        } catch (const std::exception&) {
            // Any other exception gives up at once, without a message.
            return 0;
        }
    }
}

// Returns 3 for a number not in the table, showing nothing, 0 for Retry, and 2 for Cancel, which
// is also what an unanswered box defaults to.
int MensajeErrorArchivo(long numero) {
    auto it = MensajesDeArchivo().find(numero);
    if (it == MensajesDeArchivo().end()) return 3;
    zv::Answer a = zv::MsgBox(it->second, zv::Icon::Warning, zv::Buttons::RetryCancel, "Error de Archivo",
                              kBotonCancelar);
    return a == zv::Answer::Retry ? 0 : 2;
}

std::filesystem::path CarpetaErrorLog() {
    // An empty fixed folder falls back to ProgramFolder.
    return CarpetaFijada().empty() ? zv::files::ProgramFolder() : CarpetaFijada();
}

void FijaCarpetaErrorLog(const std::filesystem::path& carpeta) { CarpetaFijada() = carpeta; }

std::string FechaHoraLog() {
    const std::tm t = zv::HoraLocal();
    // The hour is printed on a 12-hour clock: tm_hour 0 prints 12 AM, 12 prints 12 PM, and 14
    // prints 02 PM. The day comes before the month.
    int hora12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    char texto[40];
    std::snprintf(texto, sizeof texto, "%02d/%02d/%04d %02d:%02d:%02d %s", t.tm_mday, t.tm_mon + 1,
                  t.tm_year + 1900, hora12, t.tm_min, t.tm_sec, t.tm_hour < 12 ? "AM" : "PM");
    return texto;
}

}  // namespace zvform
