/*
 * Handles day/month/year dates: gets today's date from local time, formats a date as "dd/mm/yyyy",
 * and reads back only that exact shape after checking it against the calendar.
 */
#include "formulario/core/fecha.h"

#include <cstdio>

#include "platform/dao/conversion.h"
#include "shared/reloj.h"

namespace zvform {

Fecha Hoy() {
    const std::tm local = zv::HoraLocal();
    return Fecha{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string TextoFecha(const Fecha& f) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "%02d/%02d/%04d", f.dia, f.mes, f.anio);
    return texto;
}

// Returns -1 at the first non-digit, so "05" gives 5 and "0a" gives -1. The caller must keep
// pos+count within s.
int Digitos(std::string_view s, std::size_t pos, std::size_t count) {
    int value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return -1;
        value = value * 10 + (s[i] - '0');
    }
    return value;
}

// The day limit comes from DaysInMonth, so 29/02 passes only in a leap year.
bool EsFechaReal(const Fecha& f) {
    return f.anio >= 1 && f.anio <= 9999 && f.mes >= 1 && f.mes <= 12 && f.dia >= 1 &&
           f.dia <= dao::conv::DaysInMonth(f.anio, f.mes);
}

std::optional<Fecha> LeeFecha(std::string_view texto) {
    if (texto.size() != 10 || texto[2] != '/' || texto[5] != '/') return std::nullopt;
    // Fields are filled as year, month, day. A -1 from any non-digit field then fails EsFechaReal.
    Fecha f{Digitos(texto, 6, 4), Digitos(texto, 3, 2), Digitos(texto, 0, 2)};
    if (!EsFechaReal(f)) return std::nullopt;
    return f;
}

}  // namespace zvform
