// The form report, alone in its spool file (F84101).
#include <cerrno>

#include "formulario/core/estado.h"
#include "formulario/reports/reporte.h"
#include "tests/reports/entorno.h"
#include "tests/support/disco_lleno.h"

namespace zvreports::prueba {
namespace {

using zvform::Estado;
using zvform::OpcionImpresion;

class ReporteFormularioTest : public ReportesTest {
protected:
    void SetUp() override {
        ReportesTest::SetUp();
        Declaracion();
        auto& c = Estado::G().gValoresCasilla;
        c[590] = "25000";
        c[591] = "1200";
        c[592] = "-1500";
        c[597] = "24700";
        c[598] = "1234567";
        // Type 2 selects the form report. Box 592 is the only negative amount, so it exercises the
        // parenthesised layout.
        Estado::G().gTipoReporte = 2;
    }
    // Runs the report and returns its lines.
    std::vector<std::string> Ejecuta() {
        // The spool code depends on the print option, and Registra returns the name the run will
        // take.
        archivo = Registra(zvform::CodigoReporte(OpcionImpresion::Declaracion));
        EXPECT_TRUE(zvform::ImprimeReporte("", "", OpcionImpresion::Declaracion));
        EXPECT_TRUE(mensajes_.shown.empty());
        return Lineas(RutaRpt() / archivo);
    }
    // Contiene matches a whole line, while ContieneTexto matches any substring and is used to
    // prove that a text appears nowhere.
    static bool Contiene(const std::vector<std::string>& l, const std::string& t) {
        return std::find(l.begin(), l.end(), t) != l.end();
    }
    static bool ContieneTexto(const std::vector<std::string>& l, const std::string& t) {
        for (const auto& x : l)
            if (x.find(t) != std::string::npos) return true;
        return false;
    }
    std::string archivo;
};

// A disk that takes no byte more: the run tells it, and neither a SPOOL row
// nor a file, whole or not, stays behind for the host to list.
TEST_F(ReporteFormularioTest, AReportThatCannotBeWrittenLeavesNoRowNorFile) {
    zvtest::EscriturasSinEspacio lleno;
    // The spool writer's system calls are swapped for ones that refuse writes. The real calls are
    // put back before the first ASSERT so that a failure cannot leave later tests on the full
    // disk.
    zvform::Corrida().spool.UsaLlamadas(lleno);
    archivo = Registra(zvform::CodigoReporte(OpcionImpresion::Declaracion));
    EXPECT_FALSE(zvform::ImprimeReporte("", "", OpcionImpresion::Declaracion));
    zvform::Corrida().spool.UsaLlamadas(zv::files::RealSystemCalls());
    ASSERT_EQ(mensajes_.shown.size(), 1u);
    // The refused write surfaces as error 57, formatted as a technical error like the unlisted
    // case in MensajeImpresion.
    EXPECT_EQ(mensajes_.shown[0].text, "Error Técnico : ( 57) Error de E/S en el dispositivo");
    EXPECT_EQ(mensajes_.shown[0].title, "Impresión");
    EXPECT_TRUE(fs::is_empty(RutaRpt()));
    auto rs = Base().OpenRecordset("SELECT count(*) FROM SPOOL", dao::dbOpenSnapshot);
    EXPECT_EQ(rs->Fields(0).AsLong(), 0);
}

TEST_F(ReporteFormularioTest, CashWithANegativeBox592) {
    // With gEfectivo set to 1, the payment line reads EFECTIVO, and neither the bank line nor its
    // seventh box is drawn.
    Estado::G().gEfectivo = "1";
    auto lineas = Ejecuta();
    ComparaConReferencia(RutaRpt() / archivo, "formulario_efectivo.PRN");
    EXPECT_EQ(lineas.front(), "<!font!>Courier New<!/font!>");
    // The file opens with the font tag and ends with the page count.
    EXPECT_EQ(lineas.back(), "<!nHojas!>1<!/nHojas!>");
    // 1,500 in parentheses in 17 characters, the positive amounts in 16.
    EXPECT_TRUE(Contiene(lineas, "pPos|9200|3420|          (1,500)|False|8|0|"));
    EXPECT_TRUE(Contiene(lineas, "pPos|9200|2880|          25,000|False|8|0|"));
    EXPECT_TRUE(Contiene(lineas, "pPos|2000|4500|EFECTIVO|False|8|0|"));
    EXPECT_FALSE(ContieneTexto(lineas, "CODIGO DE BANCO:"));
    EXPECT_FALSE(ContieneTexto(lineas, "pCuadro|150|4710|"));  // no seventh row
    EXPECT_EQ(zvform::PaginasDelReporte(), 1);
}

// Amounts beyond the range of a currency value keep their format: laid out
// from their digits, wider than the 16 characters they would be padded to.
TEST_F(ReporteFormularioTest, AmountsOfSixteenDigitsKeepTheirFormat) {
    auto& c = Estado::G().gValoresCasilla;
    c[590] = "999999999999995";
    c[592] = "-1000000000002240";
    c[597] = "1000000000002240";
    // Box 598 also carries blanks around its digits, and it still comes out with the same grouping
    // as box 597.
    c[598] = " 1000000000002240 ";
    auto lineas = Ejecuta();
    EXPECT_TRUE(Contiene(lineas, "pPos|9200|2880|999,999,999,999,995|False|8|0|"));
    EXPECT_TRUE(Contiene(lineas, "pPos|9200|3420|(1,000,000,000,002,240)|False|8|0|"));
    EXPECT_TRUE(Contiene(lineas, "pPos|9200|3690|1,000,000,000,002,240|False|8|0|"));
    EXPECT_TRUE(Contiene(lineas, "pPos|9200|3960|1,000,000,000,002,240|False|8|0|"));
}

TEST_F(ReporteFormularioTest, ChequeWithItsBank) {
    Estado& e = Estado::G();
    // The cheque number is kept as text, so its leading zeros survive into the record.
    e.gNroCheque = "00012345";
    e.gBancoPago = "77";
    auto lineas = Ejecuta();
    ComparaConReferencia(RutaRpt() / archivo, "formulario_cheque.PRN");
    EXPECT_TRUE(Contiene(lineas, "pPos|2000|4500|CHEQUE|False|8|0|"));
    EXPECT_TRUE(Contiene(lineas, "pPos|9210|4500|      00012345|False|8|0|"));
    // The 015 line is printed only when the cheque number is not blank, as the next test shows.
    EXPECT_TRUE(Contiene(lineas, "pPos|2000|4770|015|False|8|0|"));
    // The bank's name (first 36 characters of Funcion, trimmed) cut to 17.
    EXPECT_TRUE(Contiene(lineas, "pPos|9210|4770|BANCO INTERAMERIC|False|8|0|"));
    // The seventh row's box frames the bank line between y 4710 and 4980.
    EXPECT_TRUE(Contiene(lineas, "pCuadro|150|4710|11000|4980|0|"));
}

TEST_F(ReporteFormularioTest, AnEmptyChequeNumberShowsTheBankButNeitherChequeNorBox015) {
    Estado& e = Estado::G();
    // Three blanks count as no cheque number.
    e.gNroCheque = "   ";
    e.gBancoPago = "77";
    auto lineas = Ejecuta();
    EXPECT_FALSE(ContieneTexto(lineas, "CHEQUE"));
    EXPECT_FALSE(ContieneTexto(lineas, "|015|"));
    EXPECT_TRUE(Contiene(lineas, "pPos|270|4770|CODIGO DE BANCO:|False|8|0|"));
    EXPECT_TRUE(Contiene(lineas, "pPos|9210|4770|BANCO INTERAMERIC|False|8|0|"));
}

TEST_F(ReporteFormularioTest, AnUnknownBankAndEmptyBoxesLeaveBlanks) {
    Estado& e = Estado::G();
    e.gNroCheque = "991";
    // XX has no PARAM row, so the bank name comes out as 17 blanks.
    e.gBancoPago = "XX";
    // An empty box 591 prints as 16 blanks at its y of 3150.
    e.gValoresCasilla[591] = "";
    auto lineas = Ejecuta();
    EXPECT_TRUE(Contiene(lineas, "pPos|9210|4770|" + std::string(17, ' ') + "|False|8|0|"));
    EXPECT_TRUE(Contiene(lineas, "pPos|9200|3150|" + std::string(16, ' ') + "|False|8|0|"));
}

}  // namespace
}  // namespace zvreports::prueba
