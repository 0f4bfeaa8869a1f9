// The print dialog's list of declarations, the loading of the chosen one and
// the writing of its report.
#include "formulario/reports/imprimir.h"

#include <cstdio>

#include "formulario/core/estado.h"
#include "formulario/reports/reporte.h"
#include "platform/dao/conversion.h"
#include "platform/dao/dao.h"
#include "platform/textfile.h"
#include "shared/casillas.h"
#include "shared/formato.h"
#include "shared/spool.h"

namespace zvform {

namespace {

// Used to pick the form in the list query; DeLaDeclaracion writes the same value into its own SQL
// text.
constexpr const char* kFormulario = "0841";
// Box numbers the list keeps (boxes 721 and 722 never reach the reports:
// shared/casillas.h).
constexpr int kCasillaMinima = 1;
constexpr int kCasillaMaxima = 899;

dao::Database& Base() {
    auto& base = Estado::G().gBase;
    if (!base) throw zv::Error(91, "Variable de objeto o bloque With no establecido");
    return *base;
}

// "dd/mm/yyyy" of a stored date; other values as their text.
std::string TextoFecha(const dao::Value& v) {
    if (v.Type() != dao::DataType::Date) return v.AsText();
    const dao::Date d = v.AsDate();
    char texto[16];
    // The modulo keeps the parts to two, two and four digits, so the text always fits in the
    // buffer; day 5 and month 3 give "05/03/" before the year.
    std::snprintf(texto, sizeof texto, "%02d/%02d/%04d", d.day % 100, d.month % 100, d.year % 10000);
    return texto;
}

DeclaracionImpresion FilaDe(const dao::Recordset& rs, bool enviada) {
    DeclaracionImpresion f;
    f.tip_doc_d = rs.Fields("TIP_DOC_D").AsText();
    f.tipo_doc = rs.Fields("tipo_doc").AsText();
    f.doc_id_d = rs.Fields("DOC_ID_D").AsText();
    f.nombre = rs.Fields("NOMBRE").AsText();
    f.formulario = rs.Fields("FORMULARIO").AsText();
    f.semana = rs.Fields("semana").AsText();
    f.periodo = rs.Fields("PERIODO").AsText();
    // CORREL and fec_env are only selected for sent declarations, so they are read only then and
    // stay empty otherwise.
    if (enviada) {
        f.correl = rs.Fields("CORREL").AsText();
        f.fec_env = TextoFecha(rs.Fields("fec_env"));
    }
    return f;
}

// The conditions that pick one declaration out of DET/CAB or HDET/HCAB.
Sentencia DeLaDeclaracion(std::string sql, const DeclaracionImpresion& fila) {
    const Estado& e = Estado::G();
    Sentencia s{std::move(sql), {}};
    s.sql += " WHERE TIP_DOC_D=? AND DOC_ID_D=? AND periodo =? AND FORMULARIO='0841'";
    // The values follow the order of the placeholders: the document type as a number through Val,
    // the document id, then gPeriodo, which SeleccionaDeclaracion has already set to YYYYMM.
    s.params = {dao::Value(static_cast<long>(dao::conv::Val(fila.tip_doc_d))), fila.doc_id_d, e.gPeriodo};
    if (e.gEsEnviada) {
        // Sent declarations also match on the correlative, which is needed to pick one sent copy.
        s.sql += " AND CORREL=?";
        s.params.emplace_back(e.gCorrel);
    }
    return s;
}

void CargaValores(const DeclaracionImpresion& fila) {
    const Estado& e = Estado::G();
    Sentencia s =
        DeLaDeclaracion(e.gEsEnviada ? "SELECT CASILLA, I_VALOR FROM HDET " : "SELECT CASILLA, I_VALOR FROM DET ", fila);
    auto rs = Base().OpenRecordset(s.sql, dao::dbOpenSnapshot, s.params);
    for (; !rs->EOF_(); rs->MoveNext()) {
        // The box number comes from its text through Val, so "12" gives 12 and a non-numeric value
        // gives 0, which the range check below drops.
        const double casilla = dao::conv::Val(rs->Fields("Casilla").AsText());
        if (zv::CasillaFueraDeLosReportes(casilla)) continue;
        if (casilla < kCasillaMinima || casilla > kCasillaMaxima) continue;  // no element for it
        // Values are stored as text and indexed by box number, so a later row for the same box
        // overwrites an earlier one.
        Estado::G().gValoresCasilla[static_cast<std::size_t>(casilla)] = rs->Fields("i_valor").AsText();
    }
    rs->Close();
}

void CargaPago(const DeclaracionImpresion& fila) {
    Estado& e = Estado::G();
    // Emptied first: a declaration without a header row must not print the
    // payment data of the one printed before it.
    e.gBancoPago.clear();
    e.gNroCheque.clear();
    e.gEfectivo.clear();
    Sentencia s = DeLaDeclaracion(e.gEsEnviada ? "SELECT * FROM HCAB " : "SELECT * FROM CAB ", fila);
    auto rs = Base().OpenRecordset(s.sql, dao::dbOpenSnapshot, s.params);
    // Only the first header row is read; with none, the payment fields stay empty.
    if (!rs->EOF_()) {
        e.gBancoPago = rs->Fields("bcolibrad").AsText();
        e.gNroCheque = rs->Fields("NroCheque").AsText();
        e.gEfectivo = rs->Fields("efectivo").AsText();
    }
    rs->Close();
}

}  // namespace

// Gives the list columns by position, 0 to 9; any other index returns one shared empty string.
const std::string& DeclaracionImpresion::Columna(int indice) const {
    static const std::string kVacia;
    switch (indice) {
        case 0: return tip_doc_d;
        case 1: return tipo_doc;
        case 2: return doc_id_d;
        case 3: return nombre;
        case 4: return formulario;
        case 5: return entidad;
        case 6: return semana;
        case 7: return periodo;
        case 8: return correl;
        case 9: return fec_env;
        default: return kVacia;
    }
}

Sentencia SqlDeclaracionesImpresion() {
    Estado& e = Estado::G();
    Sentencia s;
    // PERIODO is stored as YYYYMM and listed as MMYYYY by taking its month part and then its year
    // part.
    s.sql = "SELECT A.TIP_DOC_D, A.DOC_ID_D, B.NOMBRE, A.FORMULARIO, mid(C.funcion,31,12) as tipo_doc, "
            " semana, mid(A.PERIODO,5,2) || mid(A.PERIODO,1,4) as PERIODO";
    if (e.gEsEnviada) s.sql += ", CORREL, fec_env";
    s.sql += e.gEsEnviada ? " FROM HCAB AS A, CONT AS B, PARAM AS C " : " FROM CAB AS A, CONT AS B, PARAM AS C ";
    // The clause ends in "AND" on purpose: either the user clause or the PARAM clause must follow
    // it.
    s.sql += " WHERE A.DOC_ID_D=B.DOC_ID_D AND A.TIP_DOC_D=B.TIP_DOC_D AND A.FORMULARIO='" + std::string(kFormulario) +
             "' AND";
    // Users whose type is not "0" only see the contributors tied to their user name, given as a
    // parameter.
    if (TipoUsuario() != "0") {
        s.sql += " B.USUARIO=? AND ";
        s.params.emplace_back(e.gUsuario);
    }
    s.sql += " C.NUMERO='044' AND val(C.ARGUMENTO)=A.TIP_DOC_D  ORDER BY A.TIP_DOC_D ASC, A.DOC_ID_D ASC ";
    // The text is also kept in gSQL, without its parameter values.
    e.gSQL = s.sql;
    return s;
}

std::vector<DeclaracionImpresion> LeeDeclaracionesImpresion() {
    const Sentencia s = SqlDeclaracionesImpresion();
    // Read from the same flag SqlDeclaracionesImpresion used, so the CORREL and fec_env columns
    // are read only when the query asked for them.
    const bool enviada = Estado::G().gEsEnviada;
    std::vector<DeclaracionImpresion> filas;
    auto rs = Base().OpenRecordset(s.sql, dao::dbOpenSnapshot, s.params);
    for (; !rs->EOF_(); rs->MoveNext()) filas.push_back(FilaDe(*rs, enviada));
    rs->Close();
    return filas;
}

std::string PeriodoMostrado(const std::string& mmyyyy) { return zv::FormatText(mmyyyy, "0#/####"); }

void BorraArray() {
    for (std::string& valor : Estado::G().gValoresCasilla) valor.clear();
}

void CargarCasillas(const DeclaracionImpresion& fila) {
    // Clearing first means boxes the chosen declaration lacks print empty, not with the values of
    // the one loaded before.
    BorraArray();
    CargaValores(fila);
    CargaPago(fila);
}

void SeleccionaDeclaracion(const DeclaracionImpresion& fila) {
    Estado& e = Estado::G();
    // MMYYYY back to YYYYMM.
    e.gPeriodo = zv::text::Right(fila.periodo, 4) + zv::text::Left(fila.periodo, 2);
    e.gRuc = fila.doc_id_d;
    e.gRazonSocial = fila.nombre;
    e.gCorrel = fila.correl;
}

CorridaImpresion EscribeReporteImpresion(const DeclaracionImpresion& fila, OpcionImpresion opcion) {
    Estado& e = Estado::G();
    // Type 2 makes ImprimeReporte take the declaration branch that calls GeneraReporte.
    e.gTipoReporte = 2;
    // Must run before CargarCasillas, whose queries use the gPeriodo and gCorrel set here.
    SeleccionaDeclaracion(fila);
    CargarCasillas(fila);
    e.gSalida = "ARCHIVO";
    CorridaImpresion corrida;
    Corrida().registro = {std::string(CodigoReporte(opcion)), fila.doc_id_d, e.gUsuario, 6};
    // The rejects base and period are only used by the errors branch, so they are empty here.
    corrida.escrito = ImprimeReporte("", "", opcion);
    corrida.archivo = Corrida().archivo;
    // Read even when writing failed; then it is whatever page counter the spool writer was left
    // with.
    e.gTotalPaginas = PaginasDelReporte();
    corrida.paginas = e.gTotalPaginas;
    return corrida;
}

}  // namespace zvform
