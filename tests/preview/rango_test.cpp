// The page-range dialog's checks on the texts of its fields and its keys.
#include <gtest/gtest.h>

#include <string>

#include "formulario/reports/rango_paginas.h"

namespace {

using namespace zvform;

// One case: the texts of the start, end and total fields, the expected message (empty means the
// range is accepted), and the bounds expected only then.
struct Caso {
    const char* desde;
    const char* hasta;
    const char* total;
    std::string_view mensaje;
    int pagDesde = 0, pagHasta = 0;
};

TEST(ValidaRangoPaginas, ChecksInOrderAndTheBoundsTaken) {
    const std::string_view ingreseInicio = "Ingrese página de inicio";
    const std::string_view desdeUno = "Página inicial debe ser a partir de 1";
    const std::string_view mayorQueTotal = "Página inicial no debe ser mayor a total de páginas del reporte";
    const std::string_view ingreseFin = "Ingrese página de Fin";
    const std::string_view finalMenor = "Página final no debe ser menor a página inicial";
    // The cases expect blanks inside a number to be dropped ("1 5" gives 15), "2.5" to give 2 but
    // "3.5" and "4.5" to give 4, and an oversized end to stop at 32768.
    const Caso casos[] = {
        {"", "40", "40", ingreseInicio},
        {"   ", "40", "40", ingreseInicio},
        {"0", "40", "40", desdeUno},
        {"abc", "40", "40", desdeUno},
        {"-3", "40", "40", desdeUno},
        {"41", "40", "40", mayorQueTotal},
        {"41", "", "40", mayorQueTotal},  // the first failing check speaks
        {"1", "", "40", ingreseFin},
        {"1", "  ", "40", ingreseFin},
        {"20", "10", "40", finalMenor},
        {"40", "40", "40", "", 40, 40},
        {"30", "50", "40", "", 30, 50},  // the last page is not held to the total
        {"1", "15", "40", "", 1, 15},
        {"1 5", "20", "40", "", 15, 20},
        {"2.5", "3", "40", "", 2, 3},
        {"3.5", "4.5", "40", "", 4, 4},
        {"1", "99999999999", "40", "", 1, 32768},
    };
    for (const Caso& c : casos) {
        RangoElegido r = ValidaRangoPaginas(c.desde, c.hasta, c.total);
        EXPECT_EQ(r.mensaje, c.mensaje) << "'" << c.desde << "' '" << c.hasta << "'";
        // A rejected range's bounds are left unchecked, so failing cases need not set them.
        if (!c.mensaje.empty()) continue;
        EXPECT_EQ(r.desde, c.pagDesde) << c.desde;
        EXPECT_EQ(r.hasta, c.pagHasta) << c.hasta;
    }
}

TEST(TeclaDePagina, DigitsPointBlankAndBackspaceOnly) {
    // Besides digits, point and blank, the key code 8 (backspace, as the test name has it) must be
    // accepted.
    for (int t : {int('0'), int('5'), int('9'), int('.'), int(' '), 8}) EXPECT_TRUE(TeclaDePagina(t)) << t;
    for (int t : {int('a'), int('Z'), int('-'), int(','), 13, 22, 0x00F1}) EXPECT_FALSE(TeclaDePagina(t)) << t;
}

}  // namespace
