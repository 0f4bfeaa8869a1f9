/*
 * Turns the text of the declaration's boxes into plain numbers and back into display patterns.
 * SinFormato strips grouping commas and reads parentheses or a minus as a sign. The other
 * functions build on its result to validate, parse, lay out amounts and derive the total.
 */
#include "formulario/declaration/casillas_formato.h"

#include "formulario/core/utilitarios.h"
#include "platform/textfile.h"
#include "platform/dao/conversion.h"
#include "shared/formato.h"

namespace zvdecl {

namespace {

constexpr const char* kMonto = "###,###,###,##0";
constexpr const char* kMontoNegativo = "(###,###,###,##0)";

bool EsMonto(int casilla) {
    return casilla == 590 || casilla == 591 || casilla == 592 || casilla == 597 || casilla == 598;
}

}  // namespace

// Example: " (1,234) " gives "-1234". A sign with no digits, such as "-", gives an empty string.
std::string SinFormato(const std::string& texto) {
    bool negativo = false;
    std::string limpio;
    for (char c : zv::text::Trim(texto)) {
        if (c == '(' || c == ')' || c == '-') negativo = true;
        else if (c != ',') limpio.push_back(c);
    }
    return negativo && !limpio.empty() ? "-" + limpio : limpio;
}

std::string EnteroDeTexto(const std::string& texto, const char* patron) {
    const std::string plano = SinFormato(texto);
    if (!zvform::Util().EsNumerico(plano, 1, 1, 0)) return "";
    return zv::FormatText(plano, patron);
}

zv::Currency ValorMostrado(const std::string& texto) {
    const std::string limpio = SinFormato(texto);
    if (auto c = zv::Currency::Parse(limpio)) return *c;
    return zv::Currency::FromDouble(dao::conv::Val(limpio));
}

// The amount is laid on its pattern from its digits, so a box shows any
// stored value whole, whatever its size.
std::string Forma(int casilla, const std::string& texto) {
    const auto monto = zv::ReadAmount(SinFormato(texto));
    if (!monto) return "";
    // Boxes outside the five amount boxes keep their text exactly as given, once it reads as an
    // amount.
    if (!EsMonto(casilla)) return texto;
    return zv::FormatText(monto->magnitude, monto->negative ? kMontoNegativo : kMonto);
}

std::string CalcularTotal(const std::string& texto598) {
    if (texto598.empty()) return "";
    const std::string entero = zv::FormatText(SinFormato(texto598), "#########0");
    // A negative box 598 yields a total of "0" rather than a negative amount.
    if (entero.front() == '-') return "0";
    return zv::FormatText(entero, "#,###,###,##0");
}

}  // namespace zvdecl
