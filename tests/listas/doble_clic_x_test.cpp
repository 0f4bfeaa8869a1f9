// The clicks that reach a window just opened, on a real X server with real
// input (the server's test extension, as xdotool sends it): the rest of a
// double click on the list's "&Actualizar" presses nothing in the
// declaration form that opens under the pointer, and a click the user
// meant, on another button soon after a window opened, is taken.
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyleHints>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <QtTest>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formulario/app/abridores.h"
#include "formulario/core/ui/mdi_frm.h"
#include "tests/listas/entorno.h"
#include "tests/support/entrada_x.h"

using zvform::ui::MDIFrm;
using namespace zvlistas::prueba;

namespace {

// A press or release of the mouse as the window system handed it to a window.
struct Pulsacion {
    QEvent::Type tipo;
    QString ventana;  // the object name of the window's widget
    quint64 hora;     // the event's time stamp (the X server's clock)
    QPoint donde;     // global
};

// Every press and release the program's windows receive, before any
// filter of the program sees it.
class Pulsaciones : public QObject {
public:
    std::vector<Pulsacion> vistas;

    std::optional<Pulsacion> Primera(QEvent::Type tipo, const QString& ventana) const {
        for (const auto& p : vistas)
            if (p.tipo == tipo && p.ventana == ventana) return p;
        return std::nullopt;
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        const auto tipo = evento->type();
        auto* ventana = qobject_cast<QWindow*>(objeto);
        if (!ventana || (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseButtonRelease)) return false;
        QString nombre;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == ventana) nombre = w->objectName();
        const auto& raton = *static_cast<QMouseEvent*>(evento);
        vistas.push_back({tipo, nombre, raton.timestamp(), raton.globalPosition().toPoint()});
        return false;
    }
};

// Runs `accion` in the event loop of the first window named `nombre` shown
// from now on (a modal one runs its own), then closes that window if it is
// still open, so a failed check never leaves a modal window waiting.
class AlMostrarse : public QObject {
public:
    AlMostrarse(const QString& nombre, std::function<void(QWidget&)> accion)
        : nombre_(nombre), accion_(std::move(accion)) {
        qApp->installEventFilter(this);
    }
    bool visto = false;
    bool terminado = false;  // the action ran and the window was closed

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        auto* ventana = qobject_cast<QWidget*>(objeto);
        if (visto || evento->type() != QEvent::Show || !ventana || !ventana->isWindow() ||
            ventana->objectName() != nombre_)
            return false;
        visto = true;
        QPointer<QWidget> vigilada(ventana);
        QTimer::singleShot(0, ventana, [this, vigilada] {
            accion_(*vigilada);
            if (vigilada && vigilada->isVisible()) vigilada->close();
            terminado = true;
        });
        return false;
    }

private:
    QString nombre_;
    std::function<void(QWidget&)> accion_;
};

QPoint Centro(const QWidget& w) { return w.mapToGlobal(w.rect().center()); }

}  // namespace

class DobleClicXTest : public QObject {
    Q_OBJECT

    Entorno entorno;
    std::unique_ptr<MDIFrm> frm;
    std::unique_ptr<zvtest::EntradaX> entrada;
    std::unique_ptr<Pulsaciones> pulsaciones;

    QWidget* BotonDeLaBarra(const char* accion) {
        auto* item = frm->findChild<QAction*>(accion);
        for (QToolBar* barra : frm->findChildren<QToolBar*>())
            if (QWidget* boton = barra->widgetForAction(item)) return boton;
        return nullptr;
    }

    // One double click on the list's "&Actualizar", its two presses
    // `entre` ms apart by the server's clock, with the declaration form
    // placed as it opens so that its "&Grabar" lies under the pointer.
    // False when the form was not on the screen yet when the second press
    // was due: that press then went to the list, and the case was not made.
    bool DobleClicEnActualizar(int entre, const std::function<void(QWidget&)>& conFormulario) {
        bool hecho = false;
        AlMostrarse lista("FrmContAbrir", [&](QWidget& ventanaLista) {
            QVERIFY(QTest::qWaitForWindowExposed(&ventanaLista));
            auto* actualizar = ventanaLista.findChild<QPushButton*>("CmdOpciones_0");
            QCOMPARE(actualizar->text(), QString("&Actualizar"));
            const QPoint puntero = Centro(*actualizar);
            AlMostrarse formulario("Frm841", [&](QWidget& declaracion) {
                auto* grabar = declaracion.findChild<QPushButton*>("CmdValidar_1");
                QCOMPARE(grabar->text(), QString("&Grabar"));
                QVERIFY(QTest::qWaitForWindowExposed(&declaracion));
                QTRY_COMPARE(Centro(*grabar), puntero);
                const std::optional<Pulsacion> primera = pulsaciones->Primera(QEvent::MouseButtonPress, "FrmContAbrir");
                QVERIFY(primera);
                const unsigned long ahora = entrada->HoraDelServidor();
                if (ahora >= primera->hora + entre) return;  // the form came too late for this double click
                entrada->Pulsa(1, primera->hora + entre - ahora);
                entrada->Suelta(1);
                QTRY_VERIFY(pulsaciones->Primera(QEvent::MouseButtonRelease, "Frm841"));
                const std::optional<Pulsacion> segunda = pulsaciones->Primera(QEvent::MouseButtonPress, "Frm841");
                QVERIFY(segunda);
                QCOMPARE(segunda->donde, puntero);
                // Held back by the server until due, so never earlier; a double click all the same.
                const quint64 separadas = segunda->hora - primera->hora;
                QVERIFY2(separadas >= quint64(entre), QByteArray::number(separadas));
                QVERIFY2(separadas < quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval()),
                         QByteArray::number(separadas));
                hecho = true;
                conFormulario(declaracion);
            });
            // Puts the form's "&Grabar" under the pointer before the form is mapped.
            struct Colocador : QObject {
                QPoint puntero;
                bool eventFilter(QObject* o, QEvent* e) override {
                    auto* w = qobject_cast<QWidget*>(o);
                    if (e->type() == QEvent::Show && w && w->isWindow() && w->objectName() == "Frm841") {
                        auto* grabar = w->findChild<QPushButton*>("CmdValidar_1");
                        w->move(puntero - grabar->mapTo(w, grabar->rect().center()));
                    }
                    return false;
                }
            } colocar;
            colocar.puntero = puntero;
            qApp->installEventFilter(&colocar);
            // A click on the list's prompt first: the press on "&Actualizar" then follows none
            // at its place (an earlier case's may have been there a moment ago).
            const QPoint enLaIndicacion = Centro(*ventanaLista.findChild<QWidget*>("Label1_0"));
            entrada->Clic(enLaIndicacion.x(), enLaIndicacion.y());
            QTRY_VERIFY(pulsaciones->Primera(QEvent::MouseButtonRelease, "FrmContAbrir"));
            pulsaciones->vistas.clear();
            entrada->Clic(puntero.x(), puntero.y());
            QTRY_VERIFY_WITH_TIMEOUT(formulario.terminado, 20000);
        });
        frm->findChild<QAction*>("mnuActualizar")->trigger();
        return lista.visto && hecho;
    }

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != "xcb") QSKIP("needs an X server: run under zv_con_servidor_x");
        entorno.Inicia();
        entrada = std::make_unique<zvtest::EntradaX>();
    }
    void cleanupTestCase() {
        entrada.reset();
        entorno.Termina();
    }
    void init() {
        entorno.Limpia();
        entorno.barra.reset();  // the main window's own bar serves
        frm = std::make_unique<MDIFrm>();
        frm->terminar = [](int) {};
        zvform::RegistraFormularios();
        frm->show();
        QVERIFY(QTest::qWaitForWindowExposed(frm.get()));
        pulsaciones = std::make_unique<Pulsaciones>();
        qApp->installEventFilter(pulsaciones.get());  // after the program's own: it sees the events first
    }
    void cleanup() {
        pulsaciones.reset();
        frm.reset();
        MDIFrm::Abridores() = {};
        entorno.Suelta();
    }

    void aDoubleClickOnUpdateOpensTheFormAndPressesNothingInIt_data() {
        QTest::addColumn<int>("entre");
        QTest::newRow("80 ms") << 80;
        QTest::newRow("150 ms") << 150;
    }
    void aDoubleClickOnUpdateOpensTheFormAndPressesNothingInIt() {
        QFETCH(int, entre);
        QVERIFY(entre < QGuiApplication::styleHints()->mouseDoubleClickInterval());
        entorno.AgregaDeclarante(kProfuturo);
        entorno.Importa(kProfuturo, "200712");
        const std::string antes = entorno.Guardado();
        // The first opening of the form may be slower than a double click; the next ones are not.
        bool hecho = false;
        for (int vez = 0; vez < 5 && !hecho && !QTest::currentTestFailed(); ++vez) {
            hecho = DobleClicEnActualizar(entre, [&](QWidget& declaracion) {
                QVERIFY(declaracion.isVisible());
                QCOMPARE(QApplication::activeModalWidget(), &declaracion);
                QVERIFY(entorno.mensajes.shown.empty());
                QCOMPARE(entorno.Guardado(), antes);
            });
        }
        if (QTest::currentTestFailed()) return;
        if (!hecho) QSKIP("the declaration form never opened within the double click on this machine");
        QVERIFY(entorno.mensajes.shown.empty());
        QCOMPARE(entorno.Guardado(), antes);
    }

    // The toolbar's "Actualizar" opens the list; 150 ms after it is on the
    // screen, well within the double-click interval of that press but far
    // from it, a click on the list's "&Salir" closes the list.
    void aClickOnAnotherButtonSoonAfterAWindowOpenedIsTaken() {
        auto* boton = BotonDeLaBarra("btnActualizar");
        QVERIFY(boton);
        const QPoint enLaBarra = Centro(*boton);
        struct Intervalo {  // so that 150 ms after the window opened is within it even on a slow machine
            Intervalo() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(2000); }
            ~Intervalo() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(antes); }
            int antes = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        } intervalo;
        bool cerrada = false;
        AlMostrarse lista("FrmContAbrir", [&](QWidget& ventanaLista) {
            QVERIFY(QTest::qWaitForWindowExposed(&ventanaLista));
            auto* salir = ventanaLista.findChild<QPushButton*>("CmdOpciones_1");
            QCOMPARE(salir->text(), QString("&Salir"));
            const QPoint enSalir = Centro(*salir);
            const int distancia = QGuiApplication::styleHints()->mouseDoubleClickDistance();
            QVERIFY(qAbs(enSalir.x() - enLaBarra.x()) > distancia || qAbs(enSalir.y() - enLaBarra.y()) > distancia);
            entrada->Mueve(enSalir.x(), enSalir.y());
            entrada->Pulsa(1, 150);
            entrada->Suelta(1);
            QTRY_VERIFY_WITH_TIMEOUT(!ventanaLista.isVisible(), 10000);
            cerrada = true;
            const std::optional<Pulsacion> primera = pulsaciones->Primera(QEvent::MouseButtonPress, "MDIFrm");
            const std::optional<Pulsacion> segunda = pulsaciones->Primera(QEvent::MouseButtonPress, "FrmContAbrir");
            QVERIFY(primera && segunda);
            QVERIFY(segunda->hora - primera->hora < quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval()));
        });
        entrada->Clic(enLaBarra.x(), enLaBarra.y());
        QTRY_VERIFY_WITH_TIMEOUT(lista.visto, 20000);
        QVERIFY(cerrada);
        QVERIFY(entorno.mensajes.shown.empty());
    }
};

QTEST_MAIN(DobleClicXTest)
#include "doble_clic_x_test.moc"
