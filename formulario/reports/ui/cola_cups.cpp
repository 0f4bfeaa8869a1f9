/*
 * Asks CUPS about one printer queue. Each destination is looked up by name through
 * cupsGetNamedDest and held in a unique_ptr whose deleter frees that one destination. Its options
 * are then read for whether it accepts jobs and what state it is in. After a sending, the answer
 * comes from the thread's last CUPS status instead.
 */
#include "formulario/reports/ui/cola_cups.h"

#include <cups/cups.h>

#include <memory>

namespace zvform::ui {

namespace {

struct LiberaDestino {
    void operator()(cups_dest_t* destino) const { cupsFreeDests(1, destino); }
};
using Destino = std::unique_ptr<cups_dest_t, LiberaDestino>;

Destino BuscaDestino(const char* nombre) {
    return Destino(cupsGetNamedDest(CUPS_HTTP_DEFAULT, nombre, nullptr));
}

std::string Opcion(const cups_dest_t& destino, const char* nombre) {
    const char* valor = cupsGetOption(nombre, destino.num_options, destino.options);
    return valor ? valor : "";
}

std::string LaImpresora(const std::string& cola) { return "La impresora \"" + cola + "\" "; }

}  // namespace

std::string ColaPredeterminada() {
    // A null name asks CUPS for the default destination itself; the guard fails when that
    // destination cannot be found.
    if (Destino destino = BuscaDestino(nullptr)) return destino->name;
    // The user's default is named but is not there: its name, from the
    // environment or the server.
    const char* nombrada = cupsGetDefault2(CUPS_HTTP_DEFAULT);
    return nombrada ? nombrada : "";
}

std::string ColaNoDisponible(const std::string& cola) {
    Destino destino = BuscaDestino(cola.c_str());
    if (!destino) return LaImpresora(cola) + "no existe.";
    // The option holds text, so any value other than exactly "false", including its absence, lets
    // the check pass.
    if (Opcion(*destino, "printer-is-accepting-jobs") == "false") return LaImpresora(cola) + "no acepta trabajos.";
    // The printer-state option holds the IPP state number as text, so the stopped state's number
    // is turned to text before comparing.
    if (Opcion(*destino, "printer-state") == std::to_string(IPP_PSTATE_STOPPED))
        return LaImpresora(cola) + "está detenida.";
    return "";
}

std::string EnvioRechazado(const std::string& cola) {
    // Successful and informational IPP statuses lie below the redirection range, so any of them
    // counts as a report taken.
    if (cupsLastError() < IPP_STATUS_REDIRECTION_OTHER_SITE) return "";
    return LaImpresora(cola) + "no recibió el reporte (" + cupsLastErrorString() + ").";
}

}  // namespace zvform::ui
