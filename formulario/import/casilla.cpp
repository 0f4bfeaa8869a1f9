// GrabarCasilla: one box of the declaration in DET.
#include "formulario/core/control.h"
#include "formulario/core/estado.h"
#include "formulario/core/llave_declaracion.h"
#include "formulario/import/importacion.h"
#include "platform/textfile.h"
#include "platform/dao/conversion.h"
#include "shared/formato.h"

namespace zvimport {

namespace {

// The value in whole units; box 593 (the record count) has one position less.
std::string ValorCasilla(const std::string& casilla, const std::string& valor) {
    // The box number is compared as a number, so "593" and " 593" choose the same mask.
    const char* formato = dao::conv::Val(casilla) == 593 ? "##########0" : "###########0";
    // A value that parses as currency is formatted as an amount; anything else goes through the
    // same mask as text.
    if (auto monto = zv::Currency::Parse(valor)) return zv::Format(*monto, formato);
    return zv::FormatText(valor, formato);
}

}  // namespace

bool Importacion::GrabarCasilla(const std::string& pCasilla, const std::string& ps_valor,
                                const std::string& ps_numruc, const std::string& ps_periodo) {
    const std::string valor = zv::text::Trim(ps_valor);
    // A run of underscores counts as empty: the box is neither written nor removed.
    if (valor.empty() || valor == "________") return false;
    const std::string ruc = zv::text::Trim(ps_numruc);
    const std::string periodo = zv::text::Trim(ps_periodo);
    auto& g = zvform::Estado::G();
    // The query text also stays in gSQL after the call.
    g.gSQL = "SELECT * FROM DET WHERE TIP_DOC_D=6 AND DOC_ID_D=? AND PERIODO=? AND FORMULARIO='0841'"
             " AND SEMANA=0 AND CASILLA=?";
    auto rs = g.gBase->OpenRecordset(g.gSQL, dao::dbOpenDynaset, {ruc, periodo, pCasilla});
    // With no row for this box a new one gets the key and box number; otherwise the existing row
    // is edited, so a second call rewrites the value.
    if (rs->EOF_()) {
        rs->AddNew();
        zvform::AsignaLlaveDeclaracion(*rs, ruc, periodo);
        rs->SetField("Casilla", dao::Value(pCasilla));
    } else {
        rs->Edit();
    }
    // Formatted from the untrimmed value, while emptiness was judged on the trimmed one.
    rs->SetField("i_valor", dao::Value(ValorCasilla(pCasilla, ps_valor)));
    rs->SetField("idcasilla", dao::Value("05"));
    rs->SetField("estado", dao::Value(0));
    // Computed from the record after every other field has been assigned.
    rs->SetField("cNumero", dao::Value(zvform::SumaControlRegistro(*rs, 6)));
    rs->Update();
    rs->Close();
    return true;
}

}  // namespace zvimport
