// What the summary reads of the declaration: key, payment form, boxes, name.
#include "platform/msgbox.h"
#include "platform/textfile.h"
#include "shared/banco.h"
#include "shared/casillas.h"
#include "summary/resumen.h"

namespace zvreport {

// The report name joins form, period, indicator and control code in that order, leaving the
// document number out. CopiaDocumentos names the .PRN and .txt copies with it.
void TomaParametro(Estado& e, const zv::ParametroEnvio& p) {
    e.gDocumento = p.numeroDocumento;
    e.gFormulario = p.formulario;
    e.gPeriodo = p.periodo;
    e.gIndicador = p.semana;
    e.gCodigoNC = p.codigoControl;
    e.gNombreReporte = e.gFormulario + e.gPeriodo + e.gIndicador + e.gCodigoNC;
}

// Without a CAB row, payment form and bank keep their earlier values. A cheque number that trims
// to empty means cash, and the bank is not read.
void LeeFormaPago(Estado& e) {
    auto rs = e.gBase->OpenRecordset(
        "SELECT * FROM CAB WHERE DOC_ID_D=? AND TIP_DOC_D=6 AND PERIODO=? AND FORMULARIO=?",
        dao::dbOpenSnapshot, {e.gDocumento, e.gPeriodo, e.gFormulario});
    if (rs->EOF_()) return;
    e.gNroCheque = zv::text::Trim(rs->Fields("nrocheque").AsText());
    if (e.gNroCheque.empty()) {
        e.gPagoEfectivo = true;
        return;
    }
    e.gPagoEfectivo = false;
    const dao::Value& banco = rs->Fields("bcolibrad");
    // Error 94 reaches GeneraResumenEnvio, which shows it as a technical error and exits with 1.
    if (banco.IsNull()) throw zv::Error(94, "Uso no válido de Null");
    e.gNombreBanco = zv::DescripcionBanco(*e.gBase, banco.AsText());
}

// The box number itself is the array index. A repeated box keeps the last row's value. Any box
// outside 1-600 and 861-999, unless the shared filter skips it, ends the run with error 9.
void LeeCasillas(Estado& e) {
    auto rs = e.gBase->OpenRecordset(
        "SELECT CASILLA, I_VALOR FROM DET WHERE DOC_ID_D=? AND PERIODO=? AND FORMULARIO=?", dao::dbOpenSnapshot,
        {e.gDocumento, e.gPeriodo, e.gFormulario});
    for (; !rs->EOF_(); rs->MoveNext()) {
        long casilla = rs->Fields("CASILLA").AsLong();
        if (zv::CasillaFueraDeLosReportes(casilla)) continue;
        std::string valor = rs->Fields("I_VALOR").AsText();
        if (casilla >= 861 && casilla <= 999) e.gCasillasAltas[static_cast<std::size_t>(casilla)] = valor;
        else if (casilla >= 1 && casilla <= 600) e.gCasillas[static_cast<std::size_t>(casilla)] = valor;
        else throw zv::Error(9, "El subíndice está fuera del intervalo (casilla " + std::to_string(casilla) + ")");
    }
}

void LeeDeclarante(Estado& e) {
    auto rs = e.gBase->OpenRecordset("Select nombre from cont where doc_id_d= ? and tip_doc_d=6",
                                     dao::dbOpenSnapshot, {e.gDocumento});
    // FinConMensaje makes GeneraResumenEnvio return 1 without a second message.
    if (rs->EOF_()) {
        zv::MsgBox("No existe data para Generar Reporte de Envio!!!\r\n\n", zv::Icon::Critical, zv::Buttons::Ok,
                   "Error");
        throw FinConMensaje{};
    }
    e.gRazonSocial = rs->Fields("Nombre").AsText();
}

}  // namespace zvreport
