// The send itself: the registered family CAB, DET and F841DETDES copied into
// the sent family HCAB, HDET and HF841DETDES under the next Correl.
#include <cstdio>
#include <optional>

#include "formulario/core/control.h"
#include "host/zvhost/envio.h"
#include "platform/error.h"

namespace zvhost {

namespace {

const char* const kFiltro = " WHERE tip_doc_d = ? AND doc_id_d = ? AND periodo = ? AND formulario = '0841'";

std::vector<dao::Value> Clave(const Declaracion& d) { return {d.tipoDocumento, d.ruc, d.periodo}; }

std::string Columnas(dao::Database& base, const std::string& tabla) {
    auto rs = base.OpenRecordset("SELECT * FROM " + tabla + " WHERE 0", dao::dbOpenSnapshot);
    std::string lista;
    for (const auto& f : rs->FieldDefs()) lista += (lista.empty() ? "" : ", ") + f.Name();
    return lista;
}

std::string SiguienteCorrel(dao::Database& base, const Declaracion& d) {
    auto rs = base.OpenRecordset(std::string("SELECT max(Correl) FROM HCAB") + kFiltro, dao::dbOpenSnapshot,
                                 Clave(d));
    const int ultimo = rs->EOF_() || rs->Fields(0).IsNull() ? 0 : static_cast<int>(rs->Fields(0).AsLong() % 1000);
    if (ultimo >= 999) throw zv::Error(3022, "la declaración ya tiene 999 envíos, el máximo que admite");
    char correl[8];
    std::snprintf(correl, sizeof correl, "%03d", ultimo + 1);
    return correl;
}

// Every row of the registered table, copied with the send's Correl and,
// for the header, the columns only a send has.
void CopiaTabla(dao::Database& base, const std::string& origen, const std::string& destino,
                const std::string& columnasExtra, const std::string& valoresExtra, std::vector<dao::Value> params,
                const Declaracion& d) {
    const std::string cols = Columnas(base, origen);
    for (auto& v : Clave(d)) params.push_back(std::move(v));
    base.Execute("INSERT INTO " + destino + " (" + cols + ", Correl" + columnasExtra + ") SELECT " + cols + ", ?" +
                     valoresExtra + " FROM " + origen + kFiltro,
                 params);
}

// The sent header gets its own record digest, as the order number's save
// gives it again.
void FirmaCabecera(dao::Database& base, const Declaracion& d, const std::string& correl) {
    auto params = Clave(d);
    params.push_back(correl);
    auto rs = base.OpenRecordset(std::string("SELECT * FROM HCAB") + kFiltro + " AND Correl = ?",
                                 dao::dbOpenDynaset, params);
    if (rs->EOF_()) throw zv::Error(3021, "la cabecera del envío no quedó grabada");
    rs->Edit();
    rs->SetField("cNumero", dao::Value(zvform::SumaControlRegistro(*rs, 6)));
    rs->Update();
}

}  // namespace

std::string CopiaComoEnvio(dao::Database& base, const Declaracion& d, const std::string& codigoControl,
                           const dao::Date& fechaEnvio) {
    base.BeginTrans();
    try {
        const std::string correl = SiguienteCorrel(base, d);
        CopiaTabla(base, "CAB", "HCAB", ", norden, fec_env, control", ", NULL, ?, ?",
                   {correl, fechaEnvio, codigoControl}, d);
        CopiaTabla(base, "DET", "HDET", "", "", {correl}, d);
        CopiaTabla(base, "F841DETDES", "HF841DETDES", "", "", {correl}, d);
        FirmaCabecera(base, d, correl);
        base.CommitTrans();
        return correl;
    } catch (...) {
        if (base.InTransaction()) base.Rollback();
        throw;
    }
}

}  // namespace zvhost
