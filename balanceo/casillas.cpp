/*
 * Compares the declared boxes of one declaration with the sums of its detail rows and writes a
 * report of the mismatches. ValidaCasillas opens the report, writes its header and reads the
 * indicator box. Only when that box reads 0 or 1 does it walk kCasillasComparadas. For each box it
 * sums the detail column into gSuma, reads the box, and writes a numbered line when the box
 * differs from the sum taken to whole units. Any exception on that path shows one message, closes
 * the report without failing, sets gErrorEnValidacion and returns false.
 */
#include "balanceo/casillas.h"

#include <cstdio>
#include <ctime>

#include "balanceo/archivos.h"
#include "platform/dao/conversion.h"
#include "platform/error.h"
#include "platform/msgbox.h"
#include "platform/textfile.h"
#include "shared/reloj.h"

namespace zvcheck {

namespace {

constexpr long kTipoNoCoincide = 13;
constexpr long kDesbordamiento = 6;
constexpr long kErrorSintaxis = 3075;

// The document type and the week, bound as whole numbers: a text that is not
// one (digits only, at most nine) is refused with the syntax error the box
// query gave when they were written into it.
dao::Value EnteroDelFiltro(const std::string& texto) {
    const std::string t = zv::text::Trim(texto);
    bool digitos = !t.empty();
    // An empty or signed text fails this check. Nine digits at most keep stol within range: "0007"
    // binds 7.
    for (char c : t) digitos = digitos && c >= '0' && c <= '9';
    if (!digitos || t.size() > 9)
        throw zv::Error(kErrorSintaxis, "Error de sintaxis en la expresión de consulta: '" + texto + "'");
    return dao::Value(std::stol(t));
}

// The number Val reads, bound as a whole number when it is one.
dao::Value ParametroDeVal(const std::string& texto) {
    double v = dao::conv::Val(texto);
    auto entero = static_cast<long long>(v);
    // The value binds as a long long when the cast loses nothing: 6.0 binds as 6, while 6.5 stays
    // a double.
    if (static_cast<double>(entero) == v) return dao::Value(entero);
    return dao::Value(v);
}

zv::Currency ANumero(const std::string& texto) {
    auto valor = zv::Currency::Parse(texto);
    // A text that Currency cannot parse becomes error 13, carrying the text.
    if (!valor) throw zv::Error(kTipoNoCoincide, "No coinciden los tipos: '" + texto + "'");
    return *valor;
}

void EscribeCabecera(Estado& e) {
    // The header is the date, 70 blanks and the time, then two blank lines written as " ", then
    // the title.
    ImprimeLineaArchivo(e, zv::Ahora("%d/%m/%Y") + std::string(70, ' ') + zv::Ahora("%H:%M:%S"));
    ImprimeLineaArchivo(e, " ");
    ImprimeLineaArchivo(e, " ");
    ImprimeLineaArchivo(e, std::string(11, ' ') +
                               "Resumen de Inconsistencias en Información a Enviar - Formulario " + "0841");
}

// Only an indicator of "0" or "1" (a missing box reads as 0) lets the
// boxes be compared.
bool IndicadorPermiteComparar(const std::string& valor) {
    const double v = dao::conv::Val(valor);
    // Any other value, such as 2, skips every comparison and leaves a report holding only the
    // header, which then counts as consistent.
    return v == 0.0 || v == 1.0;
}

void CierraSinFallar(Estado& e) {
    try {
        // Used only on the failure path, where a close that also fails must not escape the
        // handler.
        CierraInforme(e);
    } catch (const zv::Error&) {
    }
}

}  // namespace

std::string LineaInconsistencia(int orden, const std::string& casilla) {
    char numero[16];
    // The order is zero-padded to three digits, so 7 gives "007) El valor de la casilla ...".
    std::snprintf(numero, sizeof numero, "%03d", orden);
    return numero + std::string(") El valor de la casilla ") + casilla +
           " no coincide con el detalle del asistente.";
}

std::string LeeValorCasilla(Estado& e, const std::string& casilla, const std::string& tipoDocumento,
                            const std::string& numeroDocumento, const std::string& periodo,
                            const std::string& formulario, const std::string& semana, bool filtraSemana) {
    std::string sql = "Select i_valor from det where tip_doc_d = ? and doc_id_d =? and periodo=? and formulario=?";
    // The type and the week go through EnteroDelFiltro and may throw 3075 before any query runs;
    // the document number and period bind as text unchanged.
    std::vector<dao::Value> valores{EnteroDelFiltro(tipoDocumento), numeroDocumento, periodo, formulario};
    if (filtraSemana) {
        sql += " and semana =?";
        valores.push_back(EnteroDelFiltro(semana));
    }
    sql += " and casilla =?";
    valores.push_back(casilla);
    auto rs = e.gBase->OpenRecordset(sql, dao::dbOpenSnapshot, valores);
    // When no row is found the result is an empty string, which the caller treats as a box to
    // skip.
    std::string valor = rs->EOF_() ? "" : rs->Fields("i_valor").AsText();
    rs->Close();
    return valor;
}

void SumaDetalle(Estado& e, const std::string& tabla, const std::string& columna,
                 const std::string& tipoDocumento, const std::string& numeroDocumento, const std::string& periodo,
                 const std::string& formulario, zv::Currency& suma) {
    // The amounts are text; they are added here as fixed-point numbers so
    // that the sum is exact before it is taken to whole units.
    const std::string sql = "SELECT " + columna + " FROM " + tabla +
                            " WHERE Tip_doc_d=? AND Doc_id_d=? AND PERIODO=? AND Formulario=?";
    auto rs = e.gBase->OpenRecordset(
        sql, dao::dbOpenSnapshot,
        {ParametroDeVal(tipoDocumento), zv::text::Trim(numeroDocumento), periodo, formulario});
    zv::Currency total;
    for (; !rs->EOF_(); rs->MoveNext()) {
        const dao::Value& monto = rs->Fields(0);
        if (monto.IsNull()) continue;  // SUM passes over Null
        // Each amount must parse (otherwise error 13), and an addition that overflows stops with
        // error 6. The total reaches suma only after the whole recordset is read.
        if (!total.TryAdd(ANumero(monto.AsText())))
            throw zv::Error(kDesbordamiento, "Desbordamiento en la suma de " + columna);
    }
    rs->Close();
    suma = total;
}

bool ValidaCasillas(Estado& e, const std::string& tipoDocumento, const std::string& numeroDocumento,
                    const std::string& formulario, const std::string& periodo, const std::string& semana,
                    const std::string& rutaInforme) {
    int inconsistencias = 0;
    try {
        AbreInforme(e, rutaInforme);
        EscribeCabecera(e);
        auto indicador = LeeValorCasilla(e, kCasillaIndicador, tipoDocumento, numeroDocumento, periodo,
                                         formulario, semana, false);
        if (IndicadorPermiteComparar(indicador)) {
            for (const auto& c : kCasillasComparadas) {
                e.gSuma = zv::Currency();
                SumaDetalle(e, kTablaDetalle, c.columna, tipoDocumento, numeroDocumento, periodo, formulario,
                            e.gSuma);
                auto valor = LeeValorCasilla(e, c.casilla, tipoDocumento, numeroDocumento, periodo, formulario,
                                             semana, false);
                // A box with no row is neither compared nor counted.
                if (valor.empty()) continue;
                // Both with their sign: returns and interest may be negative.
                if (ANumero(valor) != zv::Currency::FromUnits(e.gSuma.RoundedUnits())) {
                    // The right side holds whole units only, so a box of 100.40 against a detail
                    // sum of 100.40 is reported.
                    ++inconsistencias;
                    // The counter is raised before printing, so the lines are numbered from 001.
                    ImprimeLineaArchivo(e, LineaInconsistencia(inconsistencias, c.casilla));
                }
            }
        }
        CierraInforme(e);
        // True only when the report was closed and no box differed.
        return inconsistencias == 0;
    } catch (const std::exception&) {
        zv::MsgBox("Error en la validación de las casillas", zv::Icon::Critical, zv::Buttons::Ok, "Validación");
        CierraSinFallar(e);
        e.gErrorEnValidacion = true;
        return false;
    }
}

}  // namespace zvcheck
