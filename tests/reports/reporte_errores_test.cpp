// The transfer-errors report (F84103) from the import's error file.
#include "formulario/core/estado.h"
#include "formulario/reports/reporte.h"
#include "formulario/reports/reporte_errores.h"
#include "platform/textfile.h"
#include "tests/reports/entorno.h"

namespace zvreports::prueba {
namespace {

using zvform::Estado;

// Stem of the error file and the first argument to ImprimeReporte; the two must match for the
// report to find its file.
inline constexpr const char* kBase = "084120230120555555556";

class ReporteErroresTest : public ReportesTest {
protected:
    void SetUp() override {
        ReportesTest::SetUp();
        Declaracion();
        // Type 3 selects the errors report; the last fixture test shows that type 7 makes the run
        // write nothing.
        Estado::G().gTipoReporte = 3;
    }
    // The import writes the file as ".Err"; the report opens it as ".err".
    void ArchivoDeErrores(int n) {
        // Written into the report folder that SetUp empties, so each test sees only its own
        // errors.
        zv::text::TextWriter w(RutaRpt() / (std::string(kBase) + ".Err"), zv::text::WriteMode::Output);
        for (int i = 1; i <= n; ++i) {
            std::string doc = std::to_string(10000000 + i);
            // Odd rows get the duplicate message and even rows the invalid-document one; row 1
            // carries document 10000001.
            w.WriteLine("20100070970 01 " + doc + "        202301 " +
                        (i % 2 ? "Registro duplicado." : "Número de documento inválido"));
        }
        w.Close();
    }
    std::vector<std::string> Ejecuta() {
        // Registra must come first so that archivo holds the name the run will give its spool
        // file. The empty shown list proves that no message box appeared.
        archivo = Registra(zvform::kCodigoErrores);
        EXPECT_TRUE(zvform::ImprimeReporte(kBase, kPeriodo));
        EXPECT_TRUE(mensajes_.shown.empty());
        return Lineas(RutaRpt() / archivo);
    }
    // The text of a text-line record.
    static std::string TextoDe(const std::string& registro) {
        // For a record like pPos|10|175|T|False, the search from index 5 skips "pPos|" and finds
        // the bar after x at 7, then the one after y at 11. The text T lies between index 11 and
        // the next bar at 13.
        auto a = registro.find('|', registro.find('|', 5) + 1);  // after "pPos|10|y"
        auto b = registro.find('|', a + 1);
        return registro.substr(a + 1, b - a - 1);
    }
    static long Cuenta(const std::vector<std::string>& l, const std::string& t) {
        return std::count(l.begin(), l.end(), t);
    }
    std::string archivo;
};

// A two-column margin plus 110 underscores: the rule drawn in the heading and around the totals.
const std::string kRegla = "  " + std::string(110, '_');

TEST_F(ReporteErroresTest, TenErrorLinesMakeOnePage) {
    ArchivoDeErrores(10);
    auto l = Ejecuta();
    ComparaConReferencia(RutaRpt() / archivo, "errores_10.PRN");
    // 4 tag lines, 12 heading lines, 10 errors and a 3-line closing block, the last two lines of
    // which are the total and the rule.
    ASSERT_EQ(l.size(), 4u + 12u + 10u + 3u);
    EXPECT_EQ(l[0], "<!font!>Courier New<!/font!>");
    EXPECT_EQ(l[1], "<!nHojas!>1<!/nHojas!>");
    EXPECT_EQ(l[2], "<!Orientacion!>V<!/Orientacion!>");
    EXPECT_EQ(l[3], "<!Color!>&H80000005&<!/Color!>");
    // The first text line is blank, at y 175, one 175-twip step down.
    EXPECT_EQ(l[4], "pPos|10|175||False|8|0|");
    // The 13th text line, so its y is 13 × 175 = 2275.
    EXPECT_EQ(l[16], "pPos|10|2275|  20100070970 01 10000001        202301 Registro duplicado.|False|8|0|");
    EXPECT_EQ(TextoDe(l[27]), "  Total de Errores:      10");
    EXPECT_EQ(TextoDe(l[28]), kRegla);
    EXPECT_EQ(zvform::PaginasDelReporte(), 1);
}

TEST_F(ReporteErroresTest, TheHeadingLines) {
    ArchivoDeErrores(1);
    auto l = Ejecuta();
    std::string titulo = TextoDe(l[7]);
    EXPECT_EQ(titulo.substr(0, 7), "  ORVAL");
    EXPECT_EQ(titulo.substr(2 + 44 + 5, 14), "Zarvo SOLVENDA");
    EXPECT_EQ(titulo.substr(106, 6), "F84103");
    // Offsets include the two-column margin: 51 is 2 + 44 + 5, offset 106 holds the report code,
    // and the whole title is 114 characters wide.
    EXPECT_EQ(titulo.size(), 114u);
    std::string periodo = TextoDe(l[8]);
    EXPECT_EQ(periodo.substr(0, 12), "  05/03/2024");
    EXPECT_NE(periodo.find("REPORTE DE ERRORES DE TRANSFERENCIA - PERIODO 01/2023"), std::string::npos);
    EXPECT_EQ(periodo.substr(2 + 105, 5), "Pag:1");  // positions 106 to 110 behind the margin
    EXPECT_EQ(TextoDe(l[9]).substr(0, 10), "  14:07:09");
    std::string contribuyente = TextoDe(l[12]);
    EXPECT_EQ(contribuyente.rfind(std::string("  CONTRIBUYENTE:  ") + kRuc + "  " + kRazonSocial, 0), 0u);
    // The contributor line is padded to 112 characters, two fewer than the title.
    EXPECT_EQ(contribuyente.size(), 112u);
    EXPECT_EQ(TextoDe(l[13]), kRegla);
    EXPECT_EQ(TextoDe(l[14]), "  RUC         TD DOCUMENTO       DEVENG. DESCRIPCION DEL ERROR  ");
    EXPECT_EQ(TextoDe(l[15]), kRegla);
}

TEST_F(ReporteErroresTest, SixtySevenErrorLinesGiveASubTotalAndASecondPage) {
    ArchivoDeErrores(67);
    auto l = Ejecuta();
    ComparaConReferencia(RutaRpt() / archivo, "errores_67.PRN");
    EXPECT_EQ(l[1], "<!nHojas!>2<!/nHojas!>");
    // Page 1: 12 heading lines, 67 errors, the sub-total block: the count, which
    // the heading starts at 1, reaches 83 on the block's last line.
    std::size_t fin = 4 + 12 + 67 + 3;
    // fin indexes the page break: 4 tags + 12 heading lines + 67 errors + 3 block lines.
    EXPECT_EQ(TextoDe(l[fin - 2]), "  Sub-Total de Errores:  67");
    // Page 1 holds 82 text lines, so the rule sits at y 82 × 175 = 14350.
    EXPECT_EQ(l[fin - 1], "pPos|10|14350|" + kRegla + "|False|8|0|");
    EXPECT_EQ(l[fin], "pNuevaHoja");
    // Page 2: the heading without tags, then the total.
    EXPECT_EQ(l[fin + 1], "pPos|10|175||False|8|1|");
    // Page 2 holds only the heading and the 3-line total block.
    ASSERT_EQ(l.size(), fin + 1 + 12 + 3);
    EXPECT_NE(TextoDe(l[fin + 5]).find("Pag:2"), std::string::npos);
    EXPECT_EQ(TextoDe(l[fin + 14]), "  Total de Errores:      67");
    // The tags appear once, because the heading repeated on page 2 carries none.
    EXPECT_EQ(Cuenta(l, "<!Orientacion!>V<!/Orientacion!>"), 1);
    EXPECT_EQ(zvform::PaginasDelReporte(), 2);
}

TEST_F(ReporteErroresTest, EveryBlockOf67StartsAPage) {
    ArchivoDeErrores(150);
    auto l = Ejecuta();
    EXPECT_EQ(l[1], "<!nHojas!>3<!/nHojas!>");
    EXPECT_EQ(Cuenta(l, "pNuevaHoja"), 2);
    EXPECT_EQ(zvform::PaginasDelReporte(), 3);
    // The total is second to last, just before the closing rule.
    EXPECT_EQ(TextoDe(l[l.size() - 2]), "  Total de Errores:      150");
    EXPECT_EQ(zvform::PaginasErrores(0), 1);
    EXPECT_EQ(zvform::PaginasErrores(66), 1);
    EXPECT_EQ(zvform::PaginasErrores(134), 3);
}

TEST_F(ReporteErroresTest, AMissingErrorFileEndsTheRunWithoutAMessage) {
    archivo = Registra(zvform::kCodigoErrores);
    // With no error file the run fails quietly, without a message box.
    EXPECT_FALSE(zvform::ImprimeReporte(kBase, kPeriodo));
    EXPECT_TRUE(mensajes_.shown.empty());
    // The spool file was closed: a new run can write it again.
    ArchivoDeErrores(2);
    EXPECT_TRUE(zvform::ImprimeReporte(kBase, kPeriodo));
}

TEST_F(ReporteErroresTest, AnotherFailureIsShownAsATechnicalError) {
    ArchivoDeErrores(2);
    const std::string rpt = Estado::G().gRutaRpt;
    // Points the report folder at a path that does not exist. The original is restored straight
    // after the run, before any ASSERT can leave the test with the state changed.
    Estado::G().gRutaRpt = (RutaRpt() / "no-existe").string() + "/";
    EXPECT_FALSE(zvform::ImprimeReporte(kBase, kPeriodo));
    Estado::G().gRutaRpt = rpt;
    ASSERT_EQ(mensajes_.shown.size(), 1u);
    EXPECT_EQ(mensajes_.shown[0].title, "Impresión");
    // rfind at 0 tests for a prefix, since the rest of the text carries the error's own number and
    // description.
    EXPECT_EQ(mensajes_.shown[0].text.rfind("Error Técnico : ( ", 0), 0u) << mensajes_.shown[0].text;
}

TEST_F(ReporteErroresTest, AnUnknownReportTypeWritesNothing) {
    // Overrides the type 3 that the fixture's SetUp chose.
    Estado::G().gTipoReporte = 7;
    archivo = Registra(zvform::kCodigoErrores);
    EXPECT_FALSE(zvform::ImprimeReporte(kBase, kPeriodo));
    // The predicted spool file was never created.
    EXPECT_FALSE(fs::exists(RutaRpt() / archivo));
    EXPECT_TRUE(mensajes_.shown.empty());
}

TEST(MensajeImpresion, TheReactionOfTheRunToEachError) {
    struct Caso {
        long numero;
        const char* texto;
    } casos[] = {
        {53, ""},
        {2055, ""},
        {55, ""},
        {20545, "La Impresión ha sido Cancelada."},
        {482, "No existe una impresora seleccionada.Verifique."},
        {380, "No Existe Información a Imprimir.Verifique."},
        {57, "Error Técnico : ( 57) Error de E/S en el dispositivo"},
    };
    // Numbers 53, 2055 and 55 yield an empty text, meaning no message. An unlisted number such as
    // 57 falls to the technical-error format, built from the number and the description passed in.
    for (const Caso& c : casos)
        EXPECT_EQ(zvform::MensajeImpresion(c.numero, "Error de E/S en el dispositivo"), c.texto) << c.numero;
}

}  // namespace
}  // namespace zvreports::prueba
