/*
 * Runs action statements through one call that turns engine refusals into messages instead of
 * exceptions. A refused statement either raises the overwrite question, passes in silence, or is
 * shown and added to the session's refusal count, and the caller only learns whether the statement
 * took effect.
 */
#include "Inserta/ejecuta_sql.h"

#include <string>

#include "platform/msgbox.h"

namespace zvsetup {

namespace {

void PreguntaSobreescribir() {
    // The answer changes nothing: existing tables are never dropped.
    zv::MsgBox("\nSe  detectado que ya existen las tablas del Zarvo  Desea Sobreescribirlas?", zv::Icon::Question,
               zv::Buttons::YesNo, "Mensaje", 1);
}

}  // namespace

void InformaRechazo(Sesion& s, const zv::Error& e) {
    zv::MsgBox("Error Número : " + std::to_string(e.Number()) + "\n" + e.Description(), zv::Icon::Critical,
               zv::Buttons::Ok, "Error al Ejecutar Sentencia SQL");
    // Each refused statement shown here adds one to the session's count of refusals.
    ++s.rechazadas;
}

bool EjecutaSQL(Sesion& s, std::string_view sql, const std::vector<dao::Value>& params) {
    try {
        s.base->Execute(sql, params, dao::dbInconsistent);
        return true;
    } catch (const dao::Error& e) {
        switch (e.Number()) {
            case dao::err::TableExists:
                PreguntaSobreescribir();
                break;
            case dao::err::PrimaryKeyExists:
                break;
            default:
                InformaRechazo(s, e);
                break;
        }
        // Every refusal reports false, the silent duplicate key included, so a caller cannot tell
        // a skipped row from a failed one.
        return false;
    }
}

}  // namespace zvsetup
