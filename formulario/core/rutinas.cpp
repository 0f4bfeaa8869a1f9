/*
 * Provides text and value helpers for the forms: padding or cutting text to a width, reading
 * currency from text or database values, checking that a date is not after today, and showing an
 * information box.
 */
#include "formulario/core/rutinas.h"

#include "platform/dao/conversion.h"
#include "platform/msgbox.h"
#include "platform/textfile.h"

namespace zvform {

// Right-aligns with leading blanks, at most 200 of them, so "45" at width 5 becomes "   45". Text
// already at or past the width, or a width of 0 or less, comes back unchanged.
std::string RellenaEspacios(const std::string& texto, int ancho) {
    constexpr std::size_t kMaxBlancos = 200;
    std::size_t largo = zv::text::Length(texto);
    if (ancho <= 0 || largo >= static_cast<std::size_t>(ancho)) return texto;
    std::size_t blancos = std::min(static_cast<std::size_t>(ancho) - largo, kMaxBlancos);
    return std::string(blancos, ' ') + texto;
}

// Left-aligns by padding with trailing blanks or cutting to exactly the width, so "abcdef" at
// width 3 becomes "abc". A width of 0 or less gives an empty string.
std::string AlineaIzquierda(std::string_view texto, int ancho) {
    std::size_t n = ancho > 0 ? static_cast<std::size_t>(ancho) : 0;
    std::size_t largo = zv::text::Length(texto);
    if (largo >= n) return zv::text::Left(texto, n);
    return std::string(texto) + std::string(n - largo, ' ');
}

zv::Currency ValorMoneda(const std::string& texto) {
    std::string limpio = zv::text::Trim(texto);
    // Blank or whitespace-only text gives a default Currency.
    if (limpio.empty()) return {};
    std::string sinGrupos;
    // Commas are dropped as grouping marks, so "1,234.50" is read as 1234.50. If Parse fails, the
    // value comes from FromDouble of Val.
    for (char c : limpio)
        if (c != ',') sinGrupos.push_back(c);
    if (auto c = zv::Currency::Parse(sinGrupos)) return *c;
    return zv::Currency::FromDouble(dao::conv::Val(sinGrupos));
}

zv::Currency ValorMoneda(const char* texto) { return ValorMoneda(std::string(texto ? texto : "")); }

zv::Currency ValorMoneda(const dao::Value& valor) {
    if (valor.IsNull()) return {};
    // Currency columns are taken as they are; other types are read through their text.
    if (valor.Type() == dao::DataType::Currency) return valor.AsCurrency();
    return ValorMoneda(valor.AsText());
}

bool FechaNoFutura(std::string_view fecha, const Fecha& hoy) {
    // "dd/mm/aaaa" of digits (every date the import checks) is read directly;
    // anything else as the old runtime's Val reads its pieces.
    const bool simple = fecha.size() == 10 && fecha[2] == '/' && fecha[5] == '/';
    int dia = simple ? Digitos(fecha, 0, 2) : -1;
    int mes = simple ? Digitos(fecha, 3, 2) : -1;
    int anio = simple ? Digitos(fecha, 6, 4) : -1;
    // If any piece of the simple shape is not all digits, all three pieces are read again by
    // position through Val.
    if (dia < 0 || mes < 0 || anio < 0) {
        dia = static_cast<int>(dao::conv::Val(zv::text::Left(fecha, 2)));
        mes = static_cast<int>(dao::conv::Val(zv::text::Mid(fecha, 4, 2)));
        anio = static_cast<int>(dao::conv::Val(zv::text::Right(fecha, 4)));
    }
    // Compares year, then month, then day, and today itself counts as not future. With the same
    // month and year as today and today being day 15, day 15 passes and day 16 fails.
    if (anio != hoy.anio) return anio < hoy.anio;
    if (mes != hoy.mes) return mes < hoy.mes;
    return dia <= hoy.dia;
}

bool FechaNoFutura(std::string_view fecha) { return FechaNoFutura(fecha, Hoy()); }

// An empty title is replaced in the caller's own string, so the caller sees "Mensaje" after the
// call.
void MuestraMensaje(const std::string& texto, std::string& titulo) {
    if (titulo.empty()) titulo = "Mensaje";
    zv::MsgBox(texto, zv::Icon::Information, zv::Buttons::Ok, titulo);
}

void MuestraMensaje(const std::string& texto, const std::string& titulo) {
    // The copy lets a const or temporary title use the overload that may change it.
    std::string copia = titulo;
    MuestraMensaje(texto, copia);
}

}  // namespace zvform
