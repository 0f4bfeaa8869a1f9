// The masked period boxes "__/____" of the import form and of the
// declaration form, clicked into and typed into through a real X server
// (the server's test extension, as xdotool sends it): a click into a box
// that holds no digit starts what is typed at its first position, wherever
// the click lands; a click into one that holds digits puts the cursor
// where it lands.
#include <QLineEdit>
#include <QtTest>
#include <memory>

#include "formulario/core/estado.h"
#include "formulario/core/widgets/caja_periodo.h"
#include "formulario/declaration/ui/frm841.h"
#include "formulario/import/ui/frm_importar.h"
#include "tests/declaration/controles.h"
#include "tests/declaration/entorno.h"
#include "tests/support/entrada_x.h"

namespace zvdecl::prueba {

namespace {

// The text of a period box, its mask's blanks included.
QString TextoConMascara(const QLineEdit& caja) { return caja.displayText(); }

// A point of the box where a click puts the cursor before character
// `posicion`: the middle of the run of points that give that position.
QPoint DondeCaeLaPosicion(QLineEdit& caja, int posicion) {
    const int y = caja.height() / 2;
    int primero = -1, ultimo = -1;
    for (int x = 0; x < caja.width(); ++x) {
        if (caja.cursorPositionAt({x, y}) != posicion) continue;
        if (primero < 0) primero = x;
        ultimo = x;
    }
    return {primero < 0 ? -1 : (primero + ultimo) / 2, y};
}

}  // namespace

class PeriodoXTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Entorno> entorno_;
    std::unique_ptr<zvtest::EntradaX> entrada_;
    std::unique_ptr<QWidget> forma_;

    // The form shown on the screen, and its period box (empty, or holding `digitos`).
    QLineEdit* Periodo(const QString& formulario, const QString& digitos) {
        if (formulario == "FrmImportar") {
            // The import form lists only the declarants among the fund administrators.
            entorno_->Ejecuta("INSERT INTO CONT (Tip_doc_d, Doc_id_d, nombre, Usuario) "
                              "VALUES (6, '20142829551', 'PROFUTURO AFP', ?)",
                              {zvform::Estado::G().gUsuario});
            forma_ = std::make_unique<zvimport::ui::FrmImportar>();
        } else {
            zvform::Estado::G().gOperacion = 0;  // a new declaration: its period box takes a period
            forma_ = std::make_unique<ui::Frm841>();
        }
        forma_->show();
        if (!QTest::qWaitForWindowExposed(forma_.get())) qFatal("the form is not shown");
        auto* caja = Control<QLineEdit>(*forma_, "MkePeriodo");
        if (!caja->isEnabled()) qFatal("the period box is not enabled");
        caja->setText(digitos);
        return caja;
    }

    void Clic(const QLineEdit& caja, QPoint donde) {
        const QPoint punto = caja.mapToGlobal(donde);
        entrada_->Clic(punto.x(), punto.y());
    }

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != "xcb") QSKIP("needs an X server: run under zv_con_servidor_x");
        entorno_ = std::make_unique<Entorno>();
        entrada_ = std::make_unique<zvtest::EntradaX>();
    }
    void cleanupTestCase() {
        entrada_.reset();
        entorno_.reset();
    }
    void init() { entorno_->Reinicia(); }
    void cleanup() { forma_.reset(); }

    // A click into the empty box, wherever it lands, then the six digits of a period.
    void enLaCajaVaciaLoTecleadoEmpiezaAlPrincipio_data() {
        QTest::addColumn<QString>("formulario");
        QTest::addColumn<double>("donde");  // across the box's width
        for (const char* formulario : {"FrmImportar", "Frm841"}) {
            QTest::addRow("%s, mitad derecha", formulario) << formulario << 0.75;
            QTest::addRow("%s, en medio", formulario) << formulario << 0.5;
            QTest::addRow("%s, al final del texto", formulario) << formulario << -1.0;
        }
    }
    void enLaCajaVaciaLoTecleadoEmpiezaAlPrincipio() {
        QFETCH(QString, formulario);
        QFETCH(double, donde);
        auto* caja = Periodo(formulario, "");
        QCOMPARE(TextoConMascara(*caja), QString("__/____"));
        const QPoint punto = donde < 0 ? DondeCaeLaPosicion(*caja, 7)
                                       : QPoint(int(caja->width() * donde), caja->height() / 2);
        Clic(*caja, punto);
        QTRY_VERIFY(caja->hasFocus());
        entrada_->Teclea("122026");
        QTRY_COMPARE(TextoConMascara(*caja), QString("12/2026"));
    }

    // A click into a box that holds digits leaves the cursor where it lands.
    void conDigitosElCursorQuedaDondeCae_data() {
        QTest::addColumn<QString>("formulario");
        QTest::addColumn<QString>("digitos");
        QTest::addColumn<int>("posicion");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("queda");
        for (const char* formulario : {"FrmImportar", "Frm841"}) {
            QTest::addRow("%s, tras lo tecleado", formulario) << formulario << "1220" << 5 << "26" << "12/2026";
            QTest::addRow("%s, sobre el mes", formulario) << formulario << "122026" << 1 << "1" << "11/2026";
        }
    }
    void conDigitosElCursorQuedaDondeCae() {
        QFETCH(QString, formulario);
        QFETCH(QString, digitos);
        QFETCH(int, posicion);
        QFETCH(QString, teclas);
        QFETCH(QString, queda);
        auto* caja = Periodo(formulario, digitos);
        const QPoint punto = DondeCaeLaPosicion(*caja, posicion);
        QVERIFY(punto.x() >= 0);
        Clic(*caja, punto);
        QTRY_VERIFY(caja->hasFocus());
        QCOMPARE(caja->cursorPosition(), posicion);
        entrada_->Teclea(teclas.toStdString());
        QTRY_COMPARE(TextoConMascara(*caja), queda);
    }
};

}  // namespace zvdecl::prueba

QTEST_MAIN(zvdecl::prueba::PeriodoXTest)
#include "periodo_x_test.moc"
