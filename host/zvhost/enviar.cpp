// The send of one declaration from start to end, and what the host tells
// the user about it.
#include <cstdio>
#include <optional>

#include "host/zvhost/envio.h"
#include "platform/error.h"

namespace zvhost {

namespace {

std::string Periodo(const std::string& yyyymm) {
    // The same "YYYYMM" to "MM/YYYY" rewrite as the dialog's, but returning a std::string for
    // message text.
    return yyyymm.size() == 6 ? yyyymm.substr(4, 2) + "/" + yyyymm.substr(0, 4) : yyyymm;
}

std::string Identifica(const Declaracion& d) {
    // Names a declaration in messages, e.g. "RUC 20123456789 - <nombre>, periodo 03/2024"; the " -
    // " part is left out when the name is empty.
    return "RUC " + d.ruc + (d.nombre.empty() ? "" : " - " + d.nombre) + ", periodo " + Periodo(d.periodo);
}

std::string Fecha(const dao::Date& f) {
    char texto[32];
    // Writes the date day first with a 24-hour time, e.g. "05/03/2024 14:07:09"; the fixed widths
    // fit easily in 32 bytes.
    std::snprintf(texto, sizeof texto, "%02d/%02d/%04d %02d:%02d:%02d", f.day, f.month, f.year, f.hour, f.minute,
                  f.second);
    return texto;
}

// The state of the registered header now, not as the list showed it;
// nullopt when the declaration is no longer registered.
std::optional<int> EstadoActual(dao::Database& base, const Declaracion& d) {
    // Only form 0841 rows are matched, on the same three key values the list came from; a snapshot
    // is enough because the row is only read.
    auto rs = base.OpenRecordset(
        "SELECT estado FROM CAB WHERE tip_doc_d = ? AND doc_id_d = ? AND periodo = ? AND formulario = '0841'",
        dao::dbOpenSnapshot, {d.tipoDocumento, d.ruc, d.periodo});
    if (rs->EOF_()) return std::nullopt;
    // A Null state counts as 9, so a header without a state is refused like one saved with
    // inconsistencies.
    return rs->Fields(0).IsNull() ? 9 : static_cast<int>(rs->Fields(0).AsLong());
}

// Every refusal has an empty correl and enviada false, and its reason ends with the same closing
// sentence.
ResultadoEnvio NoEnviada(const std::string& motivo) { return {false, "", motivo + "\nLa declaración no fue enviada."}; }

}  // namespace

ResultadoEnvio EnviaDeclaracion(const fs::path& programas, const Instalacion& inst, dao::Database& base,
                                const Declaracion& d) {
    // The state is read again at send time, because the row may have been deleted or saved again
    // since the list was filled.
    const auto estado = EstadoActual(base, d);
    if (!estado) return NoEnviada("La declaración de " + Identifica(d) + " ya no está registrada.");
    // Solvenda itself tells the user that a declaration saved with
    // inconsistencies cannot be sent.
    if (*estado != 0)
        return NoEnviada("La declaración de " + Identifica(d) + " fue grabada con inconsistencias (Estado " +
                         std::to_string(*estado) + "). Corríjala, valídela y grábela en Solvenda antes de enviarla.");
    // A new control code is made for each attempt, so each attempt's key differs; the check, the
    // summary and the copy all use this same code.
    const std::string control = NuevoCodigoControl();
    const std::string llave = LlaveEnvio(d, control);
    const ResultadoRevision revision = RevisaDeclaracion(programas, inst, llave);
    if (revision.revision == Revision::NoRevisada)
        return NoEnviada("No se pudo revisar la declaración de " + Identifica(d) +
                         ": el programa de revisión previa al envío terminó con error.");
    if (revision.revision == Revision::Inconsistente)
        return NoEnviada("La revisión previa al envío encontró casillas que no coinciden con el detalle de "
                         "afiliados en la declaración de " + Identifica(d) + ".\nInforme: " +
                         (revision.informe.empty() ? "(no se encontró)" : revision.informe));
    const std::string resumen = GeneraResumenEnvio(programas, inst, llave);
    if (resumen.empty())
        return NoEnviada("No se pudo generar el resumen de envío de la declaración de " + Identifica(d) + ".");
    // One timestamp is taken before the copy and used both in the stored send and in the success
    // message, so the two always agree.
    const dao::Date fecha = Ahora();
    std::string correl;
    try {
        // Only the copy is guarded here, and its rows are written all or nothing, so a failure
        // leaves no partial send behind.
        correl = CopiaComoEnvio(base, d, control, fecha);
    } catch (const zv::Error& e) {
        return NoEnviada("No se pudo guardar el envío de la declaración de " + Identifica(d) + ": " +
                         e.Description() + " (" + std::to_string(e.Number()) + ").");
    } catch (const std::exception& e) {
        return NoEnviada("No se pudo guardar el envío de la declaración de " + Identifica(d) + ": " + e.what() + ".");
    }
    return {true, correl,
            "Declaración enviada: " + Identifica(d) + ".\nEnvío " + correl + " del " + Fecha(fecha) +
                ", código de control " + control + ".\nResumen de envío: " + resumen};
}

}  // namespace zvhost
