// The spool line writer: records, tags, text lines and the page break.
#include <gtest/gtest.h>

#include "platform/textfile.h"
#include "shared/lineas.h"
#include "shared/spool.h"
#include "tests/reports/entorno.h"
#include "tests/support/support.h"

namespace {

namespace sp = zv::spool;

// Each test writes into a fresh temporary directory. Bytes and Lineas close the writer first, so
// the file is complete when read.
class EscritorSpoolTest : public testing::Test {
protected:
    void SetUp() override { w.Abre(ruta); }
    std::string Bytes() {
        w.Cierra();
        return zvtest::Bytes(ruta);
    }
    std::vector<std::string> Lineas() {
        w.Cierra();
        return zvreports::prueba::Lineas(ruta);
    }

    zvtest::TempDir dir;
    std::filesystem::path ruta = dir.path() / "00000001.PRN";
    sp::EscritorSpool w;
};

TEST_F(EscritorSpoolTest, RecordsAreWrittenInWindows1252WithCrLf) {
    w.ImprimePos(300, 2540, "CONCEPTO", true, 10, 0);
    w.ImprimePos(1750, 1450, "RAZÓN SOCIAL", false, 8, 2);
    w.ImprimeCuadro(150, 2470, 11000, 2815, 0);
    w.ImprimePos(0, 0, "pNuevaHoja", false, 8, 1);
    // The booleans print as True and False, and Ó is written as the single byte \xD3. The text
    // pNuevaHoja given to ImprimePos comes out as a bare record with no fields.
    EXPECT_EQ(Bytes(),
              "pPos|300|2540|CONCEPTO|True|10|0|\r\n"
              "pPos|1750|1450|RAZ\xD3N SOCIAL|False|8|2|\r\n"
              "pCuadro|150|2470|11000|2815|0|\r\n"
              "pNuevaHoja\r\n");
}

TEST_F(EscritorSpoolTest, TagsGivenToImprimePosAreDroppedAfterTheSecondPage) {
    // Pages 0 and 1 keep the tag and pages 2 and 3 drop it, so two of the four calls survive.
    for (int pagina : {0, 1, 2, 3}) {
        w.pagina = pagina;
        w.ImprimePos(0, 0, "<!Orientacion!>H<!/Orientacion!>", false, 8, pagina);
    }
    EXPECT_EQ(Lineas(), (std::vector<std::string>{"<!Orientacion!>H<!/Orientacion!>",
                                                  "<!Orientacion!>H<!/Orientacion!>"}));
}

TEST_F(EscritorSpoolTest, TextLinesAdvance175TwipsFromTheLastPosition) {
    w.pagina = 1;
    std::string a = "", b = "  HOLA";
    w.ImprimeLinea(a);
    w.ImprimeLinea(b);
    // ImprimeLinea takes the string by reference, yet a is still empty afterwards, so the writer
    // does not leave its rendering in the caller's string.
    EXPECT_EQ(a, "");  // the caller's line is its own
    EXPECT_EQ(Lineas(), (std::vector<std::string>{"pPos|10|175||False|8|0|", "pPos|10|350|  HOLA|False|8|0|"}));
}

TEST_F(EscritorSpoolTest, The83rdTextLineIsFollowedByAPageBreak) {
    w.pagina = 1;
    std::string tag = "<!font!>Courier New<!/font!>";
    w.ImprimeLinea(tag);  // tags never count
    // With 84 lines, the 83rd lands at 83 × 175 = 14525 and fills the page, the break follows, and
    // the 84th goes on page 2 at 14700 with page index 1.
    for (int i = 1; i <= 84; ++i) {
        std::string l = "L" + std::to_string(i);
        w.ImprimeLinea(l);
    }
    auto lineas = Lineas();
    ASSERT_EQ(lineas.size(), 1u + 84u + 1u);
    EXPECT_EQ(lineas[83], "pPos|10|14525|L83|False|8|0|");
    EXPECT_EQ(lineas[84], "pNuevaHoja");
    EXPECT_EQ(lineas[85], "pPos|10|14700|L84|False|8|1|");  // next page; y runs on until a heading resets it
    EXPECT_EQ(w.pagina, 2);
    // lineaActual counts text lines on the current page, so it is one after the break.
    EXPECT_EQ(w.lineaActual, 1);
}

TEST_F(EscritorSpoolTest, AfterTheFirstPageOnlyOrientationTagsPassedThroughTheLineSurvive) {
    w.pagina = 2;
    std::string fuente = "<!font!>Courier New<!/font!>", vertical = "<!Orientacion!>V<!/Orientacion!>";
    w.ImprimeLinea(fuente);
    w.ImprimeLinea(vertical);  // `linea` holds no orientation tag: dropped
    w.linea = "<!Orientacion!>H<!/Orientacion!>";
    w.ImprimeLinea(w.linea);
    EXPECT_EQ(Lineas(), (std::vector<std::string>{"<!Orientacion!>H<!/Orientacion!>"}));
    // Tags never count as lines, so the count stays 0.
    EXPECT_EQ(w.lineaActual, 0);
}

TEST_F(EscritorSpoolTest, AWriterWithoutPageLengthNeverBreaks) {
    // A page length of 0 turns page breaks off, so all 100 lines stay on one page.
    sp::EscritorSpool unaHoja(0);
    auto otra = dir.path() / "otra.PRN";
    unaHoja.Abre(otra);
    unaHoja.pagina = 1;
    for (int i = 0; i < 100; ++i) {
        std::string l = "x";
        unaHoja.ImprimeLinea(l);
    }
    unaHoja.Cierra();
    EXPECT_EQ(zv::text::ReadAll(otra).find("pNuevaHoja"), std::string::npos);
}

// A stored value may hold a line break (a cheque number pasted with its
// line end): it is written as a blank, so that each record stays one line.
TEST_F(EscritorSpoolTest, ALineBreakInATextIsWrittenAsABlank) {
    w.pagina = 1;
    w.ImprimePos(300, 2540, "12\n34", false, 8, 0);
    // Each of \r\n, \r and \n becomes one blank, so the trailing \n leaves a space at the end of
    // the text.
    w.ImprimeLinea("NUMERO DE CHEQUE : 12\r\n34\r5\n");
    // A lone line break still takes a line step, written as a single blank at y 350.
    w.ImprimeLinea("\n");
    EXPECT_EQ(Bytes(),
              "pPos|300|2540|12 34|False|8|0|\r\n"
              "pPos|10|175|NUMERO DE CHEQUE : 12 34 5 |False|8|0|\r\n"
              "pPos|10|350| |False|8|0|\r\n");
}

TEST(LineasDeInforme, CadaSaltoDeLineaEsUnBlanco) {
    // Two CR LF pairs give two blanks, while a tab is kept as it is.
    const std::pair<const char*, const char*> casos[] = {
        {"12\n34", "12 34"}, {"12\r\n34", "12 34"}, {"12\r34", "12 34"},
        {"\r\n\r\n", "  "},  {"a\tb", "a\tb"},      {"sin saltos", "sin saltos"},
    };
    for (const auto& [texto, linea] : casos) EXPECT_EQ(zv::UnaSolaLinea(texto), linea) << texto;
}

TEST(SpoolTags, TheTagLinesOfTheFormat) {
    EXPECT_EQ(sp::TagHojas(4), "<!nHojas!>4<!/nHojas!>");
    EXPECT_TRUE(sp::EsTagOrientacion("<!Orientacion!>V<!/Orientacion!>"));
    EXPECT_FALSE(sp::EsTagOrientacion("<!Color!>&H80000005&<!/Color!>"));
    int y = 0;
    // SumaPosicion adds to y in place and returns the new total as text.
    EXPECT_EQ(sp::SumaPosicion(y, 175), "175");
    EXPECT_EQ(y, 175);
}

}  // namespace
