// A power cut at every moment of a report run: whatever the disk keeps, every
// SPOOL row names a file that is whole on the disk, or the row is not there.
#include <cstdio>
#include <string>

#include "formulario/core/estado.h"
#include "formulario/core/inicio.h"
#include "formulario/reports/reporte.h"
#include "tests/reports/entorno.h"
#include "tests/support/corte_luz.h"
#include "tests/support/support.h"

namespace zvreports::prueba {
namespace {

using zvform::Estado;
using zvform::OpcionImpresion;

class CorteDeReporte : public ReportesTest {
protected:
    void SetUp() override {
        ReportesTest::SetUp();
        Declaracion();
        Estado::G().gTipoReporte = 2;
        InsertaAfiliados(120);  // an annex of several pages
    }
    // The run of one report with the power cut at flush `n` (0: none), the
    // disk then put back as the cut leaves it; false when the run ended
    // before flush n.
    bool CorridaCortadaEn(int n) {
        bool cortada = false;
        {
            zvtest::CorteDeLuz corte;
            corte.Vigila(RutaRpt());
            Estado::G().gBase.reset();
            EXPECT_TRUE(zvform::LeerIni());  // the connection now writes through the cut disk
            zvform::Corrida().spool.UsaLlamadas(corte);
            corte.CortaEn(n);
            Registra(zvform::CodigoReporte(OpcionImpresion::DeclaracionYDetalle));
            zvform::ImprimeReporte("", "", OpcionImpresion::DeclaracionYDetalle);
            cortada = corte.Cortado();
            corte.Corta();
            zvform::Corrida().spool.UsaLlamadas(zv::files::RealSystemCalls());
            Estado::G().gBase.reset();
            corte.Restablece();
        }
        EXPECT_TRUE(zvform::LeerIni());
        return cortada;
    }
    // Every row's file is whole: it ends with its page count, as the run writes it last.
    void CadaFilaNombraUnArchivoEntero(int n) {
        auto rs = Base().OpenRecordset("SELECT Archivo FROM SPOOL", dao::dbOpenSnapshot);
        for (; !rs->EOF_(); rs->MoveNext()) {
            const std::string archivo = rs->Fields(0).AsText();
            const std::string bytes = zvtest::Bytes(RutaRpt() / archivo);
            const std::string fin = "<!/nHojas!>\r\n";
            EXPECT_TRUE(bytes.size() > fin.size() && bytes.ends_with(fin))
                << "cut at flush " << n << ": " << archivo << " holds " << bytes.size() << " bytes";
        }
    }
    long Filas() { return Base().OpenRecordset("SELECT count(*) FROM SPOOL", dao::dbOpenSnapshot)->Fields(0).AsLong(); }
};

TEST_F(CorteDeReporte, AtEveryFlushOfTheRunEveryRowNamesAWholeFile) {
    int cortes = 0, conFila = 0;
    for (int n = 1; CorridaCortadaEn(n); ++n) {
        ++cortes;
        CadaFilaNombraUnArchivoEntero(n);
        conFila += Filas() > 0;
        Base().Execute("DELETE FROM SPOOL");
    }
    // The run that ended before the cut: its report is on the disk with its row.
    EXPECT_GE(cortes, 3);
    EXPECT_EQ(Filas(), 1);
    CadaFilaNombraUnArchivoEntero(0);
    std::printf("power cut at each of the %d flushes of a report run: %d left a row, every row's file whole\n",
                cortes, conFila);
}

}  // namespace
}  // namespace zvreports::prueba
