/*
 * Exercises the form's core routines: reading "dd/mm/yyyy" texts into Fecha, checking that a date
 * text is not after a given or the system's today, formatting a Fecha, right-aligning text with
 * spaces, turning texts and database values into currency amounts, and showing a message through a
 * replaceable message service. Texto writes a Fecha back in the input's zero-padded layout, so a
 * parsed date can be compared with the text it came from.
 */
#include <gtest/gtest.h>

#include "formulario/core/fecha.h"
#include "formulario/core/rutinas.h"
#include "platform/error.h"
#include "platform/msgbox.h"

namespace {

using zvform::Fecha;
using zvform::FechaNoFutura;

// The 40-byte buffer holds three ints of up to 11 characters each plus two slashes; Fecha{2026, 3,
// 5} gives "05/03/2026".
std::string Texto(const Fecha& f) {
    char t[40];
    std::snprintf(t, sizeof t, "%02d/%02d/%04d", f.dia, f.mes, f.anio);
    return t;
}

// "dd/mm/yyyy" of a real date: 29 February only in leap years, and the
// centuries are leap only when divisible by 400.
TEST(LeeFecha, SoloFechasDelCalendario) {
    struct Caso {
        const char* texto;
        bool real;
    };
    for (const Caso& c : {Caso{"29/02/1900", false}, Caso{"29/02/2000", true}, Caso{"29/02/2100", false},
                          Caso{"29/02/2024", true}, Caso{"29/02/2023", false}, Caso{"28/02/1900", true},
                          Caso{"31/04/2023", false}, Caso{"31/12/2023", true}, Caso{"00/01/2023", false},
                          Caso{"01/13/2023", false}, Caso{"1/02/2023", false}, Caso{"01-02-2023", false}}) {
        auto fecha = zvform::LeeFecha(c.texto);
        ASSERT_EQ(fecha.has_value(), c.real) << c.texto;
        if (fecha) {
            // The round trip holds only because every accepted case is zero-padded; it proves day,
            // month and year landed in the right fields.
            EXPECT_EQ(Texto(*fecha), c.texto);
        }
    }
}

TEST(FechaNoFutura, HoyMananaYElTreintaYUno) {
    Fecha hoy{2026, 3, 15};
    EXPECT_TRUE(FechaNoFutura("15/03/2026", hoy));
    EXPECT_FALSE(FechaNoFutura("16/03/2026", hoy));
    EXPECT_TRUE(FechaNoFutura("31/02/2026", hoy));  // a past month, whatever its length
    EXPECT_TRUE(FechaNoFutura("31/12/2025", hoy));
    EXPECT_FALSE(FechaNoFutura("01/04/2026", hoy));
    EXPECT_FALSE(FechaNoFutura("01/01/2027", hoy));
    EXPECT_TRUE(FechaNoFutura("31/12/1999", hoy));
}

TEST(FechaNoFutura, ContraElRelojDelSistema) {
    Fecha hoy = zvform::Hoy();
    EXPECT_TRUE(FechaNoFutura(Texto(hoy)));
    Fecha manana = hoy;
    manana.dia += 1;  // the day after may not exist; it is not validated, only compared
    EXPECT_FALSE(FechaNoFutura(Texto(manana)));
    // Day 31 one year back is earlier than today whether or not that month has 31 days, e.g.
    // 31/04/2025 against 15/04/2026.
    Fecha pasado{hoy.anio - 1, hoy.mes, 31};
    EXPECT_TRUE(FechaNoFutura(Texto(pasado)));
}

TEST(TextoFecha, DiaMesYAnioConSusCeros) {
    EXPECT_EQ(zvform::TextoFecha(Fecha{2026, 12, 10}), "10/12/2026");
    EXPECT_EQ(zvform::TextoFecha(Fecha{5, 1, 3}), "03/01/0005");
}

TEST(RellenaEspacios, AlineaALaDerechaConTopeDe200) {
    EXPECT_EQ(zvform::RellenaEspacios("12", 5), "   12");
    EXPECT_EQ(zvform::RellenaEspacios("12345", 3), "12345");
    EXPECT_EQ(zvform::RellenaEspacios("123", 3), "123");
    // The padding counts "ñ" as one character, giving two spaces for width 3.
    EXPECT_EQ(zvform::RellenaEspacios("ñ", 3), "  ñ");
    // The cap is on the padding, not the total: width 252 gives 200 spaces plus "ab", 202
    // characters.
    EXPECT_EQ(zvform::RellenaEspacios("ab", 252), std::string(200, ' ') + "ab");
    EXPECT_EQ(zvform::RellenaEspacios("ab", 0), "ab");
}

TEST(ValorMoneda, TextoANumero) {
    EXPECT_EQ(zvform::ValorMoneda(""), zv::Currency{});
    EXPECT_EQ(zvform::ValorMoneda("   "), zv::Currency{});
    EXPECT_EQ(zvform::ValorMoneda(dao::Value()), zv::Currency{});
    // Raw amounts carry four decimals: 1234.56 is 12345600 and -15.5 is -155000.
    EXPECT_EQ(zvform::ValorMoneda(" 1234.56 "), zv::Currency::FromRaw(12345600));
    EXPECT_EQ(zvform::ValorMoneda("-15.5"), zv::Currency::FromRaw(-155000));
    EXPECT_EQ(zvform::ValorMoneda("1,234.5"), zv::Currency::FromRaw(12345000));
    EXPECT_EQ(zvform::ValorMoneda(dao::Value("0000000001250.00")), zv::Currency::FromUnits(1250));
    EXPECT_EQ(zvform::ValorMoneda(dao::Value(zv::Currency::FromUnits(7))), zv::Currency::FromUnits(7));
    // Reading stops at the first character that is not part of a number.
    EXPECT_EQ(zvform::ValorMoneda("12abc"), zv::Currency::FromUnits(12));
    // Beyond an amount's range: the overflow error, never a wrong amount.
    for (const char* texto : {"999,999,999,999,999", "1e20", "-999999999999999"}) {
        try {
            zvform::ValorMoneda(texto);
            ADD_FAILURE() << texto;
        } catch (const zv::Error& e) {
            EXPECT_EQ(e.Number(), 6) << texto;
        }
    }
}

TEST(MuestraMensaje, TituloPorOmision) {
    zv::ScriptedMessages mensajes;
    zv::SetMessageService(&mensajes);
    std::string titulo;
    // The title is passed as a variable left empty; the call writes the default "Mensaje" back
    // into it.
    zvform::MuestraMensaje("Seleccione un declarante", titulo);
    EXPECT_EQ(titulo, "Mensaje");
    zvform::MuestraMensaje("Otro", "Importar");
    // The service is reset before the ASSERT below, so an early return cannot leave it pointing at
    // the destroyed local.
    zv::SetMessageService(nullptr);
    ASSERT_EQ(mensajes.shown.size(), 2u);
    EXPECT_EQ(mensajes.shown[0].title, "Mensaje");
    EXPECT_EQ(mensajes.shown[0].icon, zv::Icon::Information);
    EXPECT_EQ(mensajes.shown[0].text, "Seleccione un declarante");
    EXPECT_EQ(mensajes.shown[1].title, "Importar");
}

}  // namespace
