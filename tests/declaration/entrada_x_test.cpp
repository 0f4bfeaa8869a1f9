// The declaration form on a real X server, typed into and pasted into as a
// user does it: real key events through the server (XTest, as xdotool sends
// them), dead keys that Qt's compose input method turns into accented
// characters, and the clipboard of another X client. Run by ctest under
// zv_con_servidor_x with the xcb platform, a UTF-8 locale and the compose
// input method (see CMakeLists.txt).
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "formulario/core/estado.h"
#include "formulario/core/widgets/caja_periodo.h"
#include "formulario/declaration/ui/forma_de_pago.h"
#include "formulario/declaration/ui/frm841.h"
#include "tests/declaration/controles.h"
#include "tests/declaration/entorno.h"
#include "tests/support/servidor_x.h"

using zvform::CajaPeriodo;
using zvdecl::ui::FormaDePagoZarvo;
using zvdecl::ui::Frm841;

namespace zvdecl::prueba {

namespace {

// Two keys of the test server made dead keys, as on a Spanish keyboard.
constexpr const char* kTeclasMuertas = "keycode 250 = dead_acute\nkeycode 251 = dead_circumflex\n";

bool Ejecuta(const QString& programa, const QStringList& argumentos, const QByteArray& entrada = {}) {
    QProcess proceso;
    proceso.start(programa, argumentos);
    if (!proceso.waitForStarted(10000)) return false;
    proceso.write(entrada);
    proceso.closeWriteChannel();
    return proceso.waitForFinished(20000) && proceso.exitStatus() == QProcess::NormalExit && proceso.exitCode() == 0;
}

// The display the test runs on, as the test's X server gave it.
std::string Pantalla() { return qEnvironmentVariable("DISPLAY").toStdString(); }

// The key releases the program has handled, counted as they come.
class Liberaciones : public QObject {
public:
    int cuenta = 0;
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::KeyRelease && evento->spontaneous() && objeto->isWidgetType() &&
            !static_cast<QKeyEvent*>(evento)->isAutoRepeat())
            ++cuenta;
        return false;
    }
};

// Keys pressed and released through the X server, one after the other as a
// user types them ("ctrl+v" is a chord). Each is handled before the next is
// sent: Qt hands a composed character over at once, ahead of the plain keys
// it still holds, so keys sent in a burst would arrive out of order.
bool Teclas(const QStringList& teclas) {
    Liberaciones liberaciones;
    qApp->installEventFilter(&liberaciones);
    bool bien = true;
    for (const QString& tecla : teclas) {
        const int esperadas = liberaciones.cuenta + int(tecla.count('+')) + 1;
        bien = bien && zvtest::Xdotool(Pantalla(), {"key", tecla.toStdString()}) &&
               QTest::qWaitFor([&] { return liberaciones.cuenta >= esperadas; }, 10000);
    }
    qApp->removeEventFilter(&liberaciones);
    return bien;
}

// A click of the left button through the X server at the middle of the control.
bool Clic(const QWidget& control) {
    const QPoint punto = control.mapToGlobal(control.rect().center());
    return zvtest::Xdotool(Pantalla(), {"mousemove", "--sync", std::to_string(punto.x()), std::to_string(punto.y()),
                                         "click", "1"});
}

}  // namespace

class EntradaXTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Entorno> entorno_;
    std::unique_ptr<Frm841> forma_;
    std::unique_ptr<QProcess> portapapeles_;

    Entorno& E() { return *entorno_; }
    template <class T = QWidget>
    T* C(const char* nombre) { return Control<T>(*forma_, nombre); }

    // The form in its mode (0 new, 1 registered, 2 sent; the last two
    // opened from their list) shown on the tab of `caja`, the box then
    // clicked into through the server.
    QLineEdit* AbreYPulsa(int modo, int pestana, const char* caja) {
        if (modo == 2) E().Envia("001", "");
        if (modo > 0) E().AbreDesdeLista(modo == 2, modo == 2 ? "001" : "");
        else zvform::Estado::G().gOperacion = 0;
        forma_ = std::make_unique<Frm841>();
        forma_->show();
        if (!QTest::qWaitForWindowExposed(forma_.get())) qFatal("the form is not shown");
        C<QTabWidget>("SSTab1")->setCurrentIndex(pestana);
        auto* linea = C<QLineEdit>(caja);
        if (!linea->isEnabled()) qFatal("%s is not enabled", caja);
        linea->clear();
        if (!Clic(*linea)) qFatal("xdotool");
        return linea;
    }

    // Another X client owns the clipboard with this text, as when the user
    // copied it in another program.
    void Copia(const QString& texto) {
        portapapeles_ = std::make_unique<QProcess>();
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("ZV_PORTAPAPELES", texto);
        portapapeles_->setProcessEnvironment(env);
        portapapeles_->start(ZV_PORTAPAPELES_X, {});
        QVERIFY(portapapeles_->waitForStarted(10000));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::clipboard()->text(), texto, 10000);
    }

private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
        QVERIFY(Ejecuta("xmodmap", {"-"}, kTeclasMuertas));
        entorno_ = std::make_unique<Entorno>();
    }
    void cleanupTestCase() { entorno_.reset(); }
    void init() { E().Reinicia(); }
    void cleanup() {
        forma_.reset();
        portapapeles_.reset();
    }

    // The road of a composed character is open: in the telephone, which
    // takes any character, a dead acute and "e" give "é".
    void laTeclaMuertaCompone() {
        auto* telefono = AbreYPulsa(1, 0, "TxtTelefono");
        QTRY_VERIFY(telefono->hasFocus());
        QVERIFY(Teclas({"4", "dead_acute", "e", "2"}));
        QTRY_COMPARE(telefono->text(), QString::fromUtf8("4é2"));
    }

    // Each box keeps its rule for a composed character as for a typed one.
    void unaCajaConReglaNoTomaLoCompuesto_data() {
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("pestana");
        QTest::addColumn<QString>("caja");
        QTest::addColumn<QStringList>("teclas");
        QTest::addColumn<QString>("queda");
        const QStringList agudo{"1", "2", "dead_acute", "e", "3"};
        QTest::newRow("590, aguda y e") << 1 << 2 << "TxtValor_590" << agudo << "123";
        QTest::newRow("590, aguda y espacio")
            << 1 << 2 << "TxtValor_590" << QStringList{"1", "2", "dead_acute", "space", "3"} << "123";
        QTest::newRow("591, circunflejo y 1")
            << 1 << 2 << "TxtValor_591" << QStringList{"1", "2", "dead_circumflex", "1", "3"} << "123";
        QTest::newRow("numero de orden")
            << 2 << 0 << "TxtNumOrdenE_0"
            << QStringList{"1", "2", "minus", "a", "dead_acute", "e", "dead_circumflex", "2", "5"} << "125";
        QTest::newRow("periodo") << 0 << 0 << "MkePeriodo"
                                 << QStringList{"Home", "0", "dead_acute", "e", "2", "2", "0", "2", "3"} << "02/2023";
    }
    void unaCajaConReglaNoTomaLoCompuesto() {
        QFETCH(int, modo);
        QFETCH(int, pestana);
        QFETCH(QString, caja);
        QFETCH(QStringList, teclas);
        QFETCH(QString, queda);
        auto* linea = AbreYPulsa(modo, pestana, caja.toLatin1().constData());
        QTRY_VERIFY(linea->hasFocus());
        QVERIFY(Teclas(teclas));
        auto* periodo = qobject_cast<CajaPeriodo*>(linea);
        QTRY_COMPARE(periodo ? QString::fromStdString(periodo->Texto()) : linea->text(), queda);
    }

    // Left and saved, box 590 keeps and stores what the digits say.
    void loTecleadoConTeclaMuertaSeGrabaComoSeVe() {
        auto* caja = AbreYPulsa(1, 2, "TxtValor_590");
        QTRY_VERIFY(caja->hasFocus());
        QVERIFY(Teclas({"1", "2", "dead_acute", "e", "3", "Tab"}));
        QTRY_VERIFY(!caja->hasFocus());
        QCOMPARE(caja->text(), QString("123"));
        QVERIFY(Clic(*C("OptEfectivo")));
        QTRY_COMPARE(Control<FormaDePagoZarvo>(*forma_, "FormaDePagoZarvo1")->FormaPago(), std::string("E"));
        C<QPushButton>("CmdValidar_1")->click();
        QCOMPARE(E().Textos(),
                 std::vector<std::string>{"Toda la información del formulario fue grabada satisfactoriamente."});
        auto det = E().Base().OpenRecordset("SELECT i_valor FROM DET WHERE casilla = '590'", dao::dbOpenSnapshot);
        QVERIFY(!det->EOF_());
        QCOMPARE(det->Fields(0).AsText(), std::string("123"));
    }

    // Ctrl+V of what another program copied: a one-line box takes the first
    // line, without its control characters; an amount box takes nothing.
    void pegarConCtrlV_data() {
        QTest::addColumn<QString>("caja");
        QTest::addColumn<QString>("copiado");
        QTest::addColumn<QString>("queda");
        QTest::newRow("cheque, dos lineas") << "TxtNroCheque" << "12\n34" << "12";
        QTest::newRow("cheque, celda con tabulador") << "TxtNroCheque" << "1\t2\r\n" << "12";
        QTest::newRow("cheque, primera linea vacia") << "TxtNroCheque" << "\n34" << "";
        QTest::newRow("telefono") << "TxtTelefono" << QString::fromUtf8("425\u00071234\n") << "4251234";
        QTest::newRow("casilla") << "TxtValor_590" << "777" << "";
    }
    void pegarConCtrlV() {
        QFETCH(QString, caja);
        QFETCH(QString, copiado);
        QFETCH(QString, queda);
        Copia(copiado);
        const bool cheque = caja == "TxtNroCheque";
        if (cheque) {
            E().AbreDesdeLista(false);
            forma_ = std::make_unique<Frm841>();
            forma_->show();
            QVERIFY(QTest::qWaitForWindowExposed(forma_.get()));
            C<QTabWidget>("SSTab1")->setCurrentIndex(2);
            QVERIFY(Clic(*C("OptCheque")));
            QTRY_VERIFY(C("TxtNroCheque")->isEnabled());
        }
        auto* linea = cheque ? C<QLineEdit>("TxtNroCheque")
                             : AbreYPulsa(1, caja == "TxtTelefono" ? 0 : 2, caja.toLatin1().constData());
        if (cheque) QVERIFY(Clic(*linea));
        QTRY_VERIFY(linea->hasFocus());
        // The key after the paste tells when the paste has been handled.
        QVERIFY(Teclas({"ctrl+v", "End", "9"}));
        QTRY_COMPARE(linea->text(), queda + "9");
    }
};

}  // namespace zvdecl::prueba

QTEST_MAIN(zvdecl::prueba::EntradaXTest)
#include "entrada_x_test.moc"
