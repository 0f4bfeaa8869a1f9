// The printer road against a real CUPS scheduler the test starts itself:
// "&Imprimir" of the print dialog, and "Imprimir" of the preview, say that a
// report was printed only when the printing system took it. A queue that
// refuses jobs, is stopped, is gone or refuses the job when it is sent is
// told by its name, nothing is left on it, and the user may choose another
// printer in the print dialog; without any printer the report goes to its
// PDF file as before.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <memory>
#include <optional>

#include "formulario/core/estado.h"
#include "formulario/core/ui/mdi_frm.h"
#include "formulario/reports/ui/frm_imprimir.h"
#include "formulario/reports/ui/frm_preview.h"
#include "formulario/reports/ui/impresora.h"
#include "formulario/reports/ui/muestra_reporte.h"
#include "tests/imprimir/entorno.h"
#include "tests/support/servidor_cups.h"

using zvimprimir::prueba::Entorno;
using zvimprimir::prueba::kPeriodo;
using zvimprimir::prueba::kRucA;
using zvtest::ServidorCups;

namespace {

constexpr const char* kExito = "El reporte se imprimió satisfactoriamente";
constexpr const char* kExitoPrevia = "Reporte se imprimió satisfactoriamente.";
constexpr const char* kPregunta = "\n\n¿Desea elegir otra impresora?";

// The queue the user's settings make the default, and a second one.
constexpr const char* kCola = "cola";
constexpr const char* kOtra = "otra";

enum class Camino { Dialogo, Previa };

}  // namespace

class ImpresoraCupsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ServidorCups> cups;
    Entorno entorno;
    std::unique_ptr<zvform::ui::frmImprimir> frm;
    std::function<bool()> hayImpresoraDelPrograma;

    // "&Imprimir" of the print dialog on the one declaration, the program's
    // own printing road behind it; by the preview's "Imprimir" instead, the
    // report is first written as "&Imprimir" writes it. The spool file's
    // bare name.
    std::string Imprime(Camino camino) {
        std::string archivo;
        zvform::ui::MDIFrm::Abridores().muestraReporte = [&](const std::string& a, const std::string& modo) {
            archivo = a;
            if (camino == Camino::Dialogo) return zvform::ui::MuestraReporte(a, modo);
            zvform::ui::frmPreview previa;
            previa.sRut = a;
            if (!previa.Form_Load()) return false;
            previa.tlbPrevia()->findChild<QAction*>("btnImprimir")->trigger();
            return false;  // the preview told its own outcome
        };
        frm = std::make_unique<zvform::ui::frmImprimir>();
        frm->show();
        frm->findChild<QPushButton*>("CmdImprimir_1")->click();
        return archivo;
    }

    // Every job the scheduler holds, on every queue.
    int TrabajosEn(const std::vector<std::string>& colas) {
        int n = 0;
        for (const auto& c : colas) n += static_cast<int>(cups->Trabajos(c).size());
        return n;
    }

    // The print dialog, once it is up: chooses the queue and prints.
    static void EligeEnElDialogo(const QString& cola, std::optional<bool>& elegida, int intentos = 500) {
        auto* dialogo = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialogo) {
            if (intentos == 0) {
                elegida = false;
                return;
            }
            QTimer::singleShot(20, [cola, &elegida, intentos] { EligeEnElDialogo(cola, elegida, intentos - 1); });
            return;
        }
        auto* impresoras = dialogo->findChild<QComboBox*>("printers");
        const int indice = impresoras ? impresoras->findText(cola) : -1;
        elegida = indice >= 0;
        if (indice >= 0) impresoras->setCurrentIndex(indice);
        if (indice >= 0) dialogo->accept();
        else dialogo->reject();
    }

private slots:
    void initTestCase() {
        if (!ServidorCups::Disponible()) QSKIP("a scheduler of the test's own needs cupsd and root");
        // Before anything of this process asks CUPS: libcups reads its server once.
        cups = std::make_unique<ServidorCups>();
        hayImpresoraDelPrograma = zvform::ui::HayImpresora();
        Entorno::CreaInstalacion();
    }
    void cleanupTestCase() {
        if (!cups) return;
        Entorno::BorraInstalacion();
        cups.reset();
    }
    void init() {
        entorno.Inicia();
        zvform::ui::HayImpresora() = hayImpresoraDelPrograma;
        cups->BorraTodas();
        QVERIFY(entorno.Importa(kRucA, kPeriodo, 3));
    }
    void cleanup() {
        frm.reset();
        entorno.Termina();
    }

    // What the user is told and what the printing system holds afterwards,
    // by the state of the default queue.
    void soloLoQueCupsTomoSeDaPorImpreso_data() {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<int>("camino");
        QTest::addColumn<QString>("aviso");  // the first message; "" the success
        QTest::newRow("acepta") << "acepta" << int(Camino::Dialogo) << "";
        QTest::newRow("rechaza trabajos") << "rechaza" << int(Camino::Dialogo)
                                          << "La impresora \"cola\" no acepta trabajos.";
        QTest::newRow("detenida") << "detenida" << int(Camino::Dialogo) << "La impresora \"cola\" está detenida.";
        QTest::newRow("borrada") << "borrada" << int(Camino::Dialogo) << "La impresora \"cola\" no existe.";
        QTest::newRow("niega el envío") << "niega" << int(Camino::Dialogo)
                                        << "La impresora \"cola\" no recibió el reporte (";
        QTest::newRow("vista previa, acepta") << "acepta" << int(Camino::Previa) << "";
        QTest::newRow("vista previa, rechaza trabajos")
            << "rechaza" << int(Camino::Previa) << "La impresora \"cola\" no acepta trabajos.";
    }
    void soloLoQueCupsTomoSeDaPorImpreso() {
        QFETCH(QString, estado);
        QFETCH(int, camino);
        QFETCH(QString, aviso);
        cups->CreaCola(kCola, true);
        cups->CreaCola(kOtra);
        // The user's settings name the queue; it is then removed.
        std::optional<zvtest::ScopedEnv> impresoraDelUsuario;
        if (estado == "rechaza") cups->Rechaza(kCola);
        if (estado == "detenida") cups->Detiene(kCola);
        if (estado == "niega") cups->NiegaEnvios(kCola);
        if (estado == "borrada") {
            impresoraDelUsuario.emplace("PRINTER", kCola);
            cups->Borra(kCola);
        }

        const std::string archivo = Imprime(Camino(camino));
        QVERIFY(!archivo.empty());
        const auto textos = entorno.TextosMostrados();
        const std::string exito = Camino(camino) == Camino::Dialogo ? kExito : kExitoPrevia;
        if (aviso.isEmpty()) {
            QCOMPARE(textos, std::vector<std::string>{exito});
            QVERIFY2(cups->EsperaTrabajoCompletado(kCola, archivo), cups->Bitacora().c_str());
            const auto trabajos = cups->Trabajos(kCola);
            QCOMPARE(trabajos.size(), std::size_t{1});
            QCOMPARE(zvtest::Bytes(cups->Documento(trabajos[0].id)).substr(0, 5), std::string("%PDF-"));
        } else {
            QCOMPARE(textos.size(), std::size_t{1});
            QVERIFY2(textos[0].starts_with(aviso.toStdString()), textos[0].c_str());
            QVERIFY(textos[0].ends_with(kPregunta));
            const auto& m = entorno.mensajes.shown[0];
            QCOMPARE(m.icon, zv::Icon::Exclamation);
            QCOMPARE(m.title, std::string("Impresión"));
            QCOMPARE(m.buttons, zv::Buttons::YesNo);
            // Nothing waits on any queue to come out later.
            QCOMPARE(TrabajosEn({kCola, kOtra}), 0);
        }
        QVERIFY(!std::filesystem::exists(zvform::ui::ArchivoPdf(entorno.RutaRpt() / archivo)));
    }

    // After a queue's refusal the user chooses another printer in the print
    // dialog, and the report is printed there, and said to be.
    void otraImpresoraElegida() {
        cups->CreaCola(kCola, true);
        cups->CreaCola(kOtra);
        cups->Rechaza(kCola);
        entorno.mensajes.Push(zv::Answer::Yes);
        std::optional<bool> elegida;
        QTimer::singleShot(0, [&] { EligeEnElDialogo(kOtra, elegida); });
        const std::string archivo = Imprime(Camino::Dialogo);
        QCOMPARE(elegida, std::optional<bool>(true));
        QCOMPARE(entorno.TextosMostrados(),
                 (std::vector<std::string>{std::string("La impresora \"cola\" no acepta trabajos.") + kPregunta, kExito}));
        QVERIFY2(cups->EsperaTrabajoCompletado(kOtra, archivo), cups->Bitacora().c_str());
        QCOMPARE(cups->Trabajos(kCola).size(), std::size_t{0});
    }

    // No printer at all: the report is written to its PDF file, and the
    // message says where.
    void sinImpresoraVaAlPdf() {
        const std::string archivo = Imprime(Camino::Dialogo);
        const auto pdf = zvform::ui::ArchivoPdf(entorno.RutaRpt() / archivo);
        QCOMPARE(zvtest::Bytes(pdf).substr(0, 5), std::string("%PDF-"));
        QCOMPARE(entorno.TextosMostrados(),
                 std::vector<std::string>{std::string(kExito) +
                                          "\n\nNo hay impresora: el reporte se guardó en el archivo PDF " + pdf.string()});
    }
};

QTEST_MAIN(ImpresoraCupsTest)
#include "impresora_cups_test.moc"
