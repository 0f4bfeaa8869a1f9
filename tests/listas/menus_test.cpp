// The main window's items and toolbar buttons open the lists through the
// program's registry of forms: each opens a new modal instance over the
// main window, in the mode the item sets; the registered list opens the
// declaration form on the chosen row.
#include <QAction>
#include <QLineEdit>
#include <QApplication>
#include <QPushButton>
#include <QStyleHints>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <string>

#include "formulario/app/abridores.h"
#include "formulario/core/estado.h"
#include "formulario/core/ui/mdi_frm.h"
#include "formulario/declaration/ui/frm_cont_abrir.h"
#include "tests/listas/entorno.h"

using zvform::Estado;
using zvform::ui::MDIFrm;
using namespace zvlistas::prueba;

// Drives the main window's menu items and toolbar buttons with Qt's simulated input in a single
// process. The declaration tables are filled through Entorno, and each list and form is checked
// from inside its own modal loop.
class MenusTest : public QObject {
    Q_OBJECT

    Entorno entorno;
    // Rebuilt in init and destroyed in cleanup, so every case starts with a fresh main window.
    std::unique_ptr<MDIFrm> frm;

    // Runs `mientras` on the modal dialog that `accion` opens, then closes it.
    void ConDialogo(const std::function<void()>& accion, const std::function<void(QDialog&)>& mientras) {
        bool visto = false;
        // Queued before accion runs, so the timer fires inside the modal loop that accion starts,
        // when activeModalWidget is the new dialog. If accion opens no modal dialog, visto stays
        // false at the check below.
        QTimer::singleShot(0, [&] {
            auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialogo);
            visto = true;
            mientras(*dialogo);
            // Closing ends the dialog's loop, so accion returns and ConDialogo can finish.
            if (dialogo->isVisible()) dialogo->close();
        });
        accion();
        QVERIFY(visto);
    }

private slots:
    void initTestCase() { entorno.Inicia(); }
    void cleanupTestCase() { entorno.Termina(); }
    void init() {
        entorno.Limpia();
        entorno.barra.reset();  // the main window's own bar serves
        frm = std::make_unique<MDIFrm>();
        // A no-op terminator keeps the main window from ending the test program.
        frm->terminar = [](int) {};
        // Fills MDIFrm::Abridores with the program's openers. cleanup empties it again so no
        // opener outlives its case.
        zvform::RegistraFormularios();
        frm->show();
    }
    void cleanup() {
        // The main window is destroyed before Suelta detaches the shared state it may still use.
        frm.reset();
        MDIFrm::Abridores() = {};
        entorno.Suelta();
    }

    // Menu items and toolbar buttons for the same list are expected to open the same form with the
    // same title.
    void itemsOpenTheLists_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("formulario");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("Actualizar") << "mnuActualizar" << "FrmContAbrir" << "Actualizar Declaraciones";
        QTest::newRow("Eliminar") << "mnuEliminar" << "FrmContAbrir" << "Eliminar Declaraciones";
        QTest::newRow("toolbar 1") << "btnActualizar" << "FrmContAbrir" << "Actualizar Declaraciones";
        QTest::newRow("toolbar 2") << "btnEliminar" << "FrmContAbrir" << "Eliminar Declaraciones";
        QTest::newRow("Ver enviadas") << "mnuVerEnviadas" << "FrmContAbrirE" << "Ver Declaraciones enviadas";
        QTest::newRow("Eliminar enviadas") << "mnuEliminarEnviadas" << "FrmContAbrirE"
                                           << "Eliminar Declaraciones enviadas";
        QTest::newRow("Bancos") << "mnuBancos" << "FrmConsultas" << "Bancos";
        QTest::newRow("Motivos") << "mnuMotivos" << "FrmConsultas" << "Motivos de desafiliación";
    }
    void itemsOpenTheLists() {
        QFETCH(QString, item);
        QFETCH(QString, formulario);
        QFETCH(QString, titulo);
        auto* accion = frm->findChild<QAction*>(item);
        QVERIFY(accion);
        for (int vez = 0; vez < 2; ++vez) {  // a new instance each time
            ConDialogo([&] { accion->trigger(); },
                       [&](QDialog& d) {
                           QCOMPARE(d.objectName(), formulario);
                           QCOMPARE(d.windowTitle(), titulo);
                           QCOMPARE(d.parentWidget(), static_cast<QWidget*>(frm.get()));
                           QVERIFY(d.isModal());
                       });
            // Once closed, no dialog of that name remains under the main window, so the second
            // trigger has to build a new instance.
            QVERIFY(!frm->findChild<QDialog*>(formulario));
        }
    }

    void updateOpensTheChosenDeclaration() {
        entorno.AgregaDeclarante(kProfuturo);
        entorno.AgregaDeclarante(kIntegra);
        entorno.Importa(kProfuturo, "200712");
        entorno.Importa(kIntegra, "202301");
        std::vector<std::string> abiertas;
        // Replaces the declaration form's opener with a recorder of the Estado RUC and period it
        // sees, so pressing Return opens no form here.
        MDIFrm::Abridores().abrirFrm841 = [&] { abiertas.push_back(Estado::G().gRuc + " " + Estado::G().gPeriodo); };
        ConDialogo([&] { frm->findChild<QAction*>("mnuActualizar")->trigger(); },
                   [&](QDialog& d) {
                       auto& lista = static_cast<zvform::ui::FrmContAbrir&>(d);
                       // Row 1 holds kIntegra's declaration, as the status bar check that follows
                       // shows. The bar follows the current row.
                       lista.FijaFilaActual(1);
                       QCOMPARE(frm->BarradeEstadoZarvo1()->NumeroDocumento(), QString(kIntegra.ruc));
                       // Return on the grid opens the current row's declaration through
                       // abrirFrm841.
                       QTest::keyClick(lista.grdContrib(), Qt::Key_Return);
                   });
        QCOMPARE(abiertas, (std::vector<std::string>{std::string(kIntegra.ruc) + " 202301"}));
        // After the list closes, the status bar no longer shows a document number.
        QCOMPARE(frm->BarradeEstadoZarvo1()->NumeroDocumento(), QString());
    }

    void theListsOpenTheDeclarationForm_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("fila");
        QTest::addColumn<QString>("ruc");
        QTest::addColumn<QString>("razon");
        QTest::addColumn<QString>("orden");
        QTest::newRow("registered") << "mnuActualizar" << 1 << kIntegra.ruc << kIntegra.nombre << "";
        QTest::newRow("sent") << "mnuVerEnviadas" << 0 << kProfuturo.ruc << kProfuturo.nombre << "12345678";
    }
    void theListsOpenTheDeclarationForm() {
        QFETCH(QString, item);
        QFETCH(int, fila);
        QFETCH(QString, ruc);
        QFETCH(QString, razon);
        QFETCH(QString, orden);
        entorno.AgregaDeclarante(kProfuturo);
        entorno.AgregaDeclarante(kIntegra);
        entorno.Importa(kProfuturo, "200712");
        entorno.Importa(kIntegra, "202301");
        entorno.Envia(kProfuturo, "200712", {"001", "12345678", "ABCD1234"});
        bool formularioVisto = false;
        ConDialogo([&] { frm->findChild<QAction*>(item)->trigger(); },
                   [&](QDialog& d) {
                       auto& lista = static_cast<zvform::ui::FrmContAbrir&>(d);
                       lista.FijaFilaActual(fila);
                       // Queued from inside the list's loop, so this timer fires inside the
                       // declaration form's own modal loop.
                       ConDialogo([&] { QTest::keyClick(lista.grdContrib(), Qt::Key_Return); },
                                  [&](QDialog& declaracion) {
                                      formularioVisto = true;
                                      QCOMPARE(declaracion.objectName(), QString("Frm841"));
                                      QCOMPARE(declaracion.findChild<QLineEdit*>("TxtNumRuc")->text(), ruc);
                                      QCOMPARE(declaracion.findChild<QLineEdit*>("TxtRazon")->text(), razon);
                                      if (!orden.isEmpty())
                                          QCOMPARE(declaracion.findChild<QLineEdit*>("TxtNumOrdenE_0")->text(),
                                                   orden);
                                  });
                       // Read again, with the same row current and usable from the keyboard.
                       QCOMPARE(lista.FilaActual(), fila);
                       // After the form closes, the list stays usable from the keyboard with the
                       // grid enabled and focused.
                       QVERIFY(lista.grdContrib()->isEnabled());
                       QCOMPARE(lista.focusWidget(), static_cast<QWidget*>(lista.grdContrib()));
                   });
        QVERIFY(formularioVisto);
        QVERIFY(entorno.mensajes.shown.empty());
    }

    // ---- a double click on "&Actualizar" ----------------------------------

private:
    // Two clicks of the left button at the list's "&Actualizar", the second
    // `entre` ms after the first by the events' clock, each where the window system would deliver
    // it: the first opens the declaration form, which then lies under the
    // pointer with its "&Grabar" there (as it may on a screen), and gets the
    // second. `mientras` runs with the form still open after the second click.
    void DosClicsEnActualizar(int entre, const std::function<void(QDialog&)>& mientras) {
        // Both clicks go through QTest, which keeps its own event clock. The second click is
        // stamped entre ms after the first, whatever real time passes between them.
        bool formularioVisto = false;
        ConDialogo([&] { frm->findChild<QAction*>("mnuActualizar")->trigger(); },
                   [&](QDialog& lista) {
                       QVERIFY(QTest::qWaitForWindowExposed(&lista));
                       auto* actualizar = lista.findChild<QPushButton*>("CmdOpciones_0");
                       QCOMPARE(actualizar->text(), QString("&Actualizar"));
                       // Global position of the button's center. The form is later moved so that
                       // its "&Grabar" lies on this same point.
                       const QPoint puntero = actualizar->mapToGlobal(actualizar->rect().center());
                       QWindow* ventanaLista = lista.windowHandle();
                       // The first click opens the declaration form, a modal one, while that click
                       // is still being handled. The inner timer therefore runs before the first
                       // mouseClick returns.
                       ConDialogo(
                           [&] { QTest::mouseClick(ventanaLista, Qt::LeftButton, {}, ventanaLista->mapFromGlobal(puntero)); },
                           [&](QDialog& declaracion) {
                               QCOMPARE(declaracion.objectName(), QString("Frm841"));
                               QVERIFY(QTest::qWaitForWindowExposed(&declaracion));
                               auto* grabar = declaracion.findChild<QPushButton*>("CmdValidar_1");
                               QCOMPARE(grabar->text(), QString("&Grabar"));
                               // Moves by the gap between the pointer and Grabar's center. For a
                               // pointer at (500,300) and a Grabar center at (420,380), the form
                               // moves by (80,-80).
                               declaracion.move(declaracion.pos() + puntero - grabar->mapToGlobal(grabar->rect().center()));
                               // The move reaches the window system asynchronously, so the check
                               // waits until Grabar's rectangle holds the pointer.
                               QTRY_VERIFY(grabar->rect().contains(grabar->mapFromGlobal(puntero)));
                               // The first click has not ended yet: QTest's clock still stands at it.
                               QWindow* ventana = declaracion.windowHandle();
                               // The delay argument advances QTest's clock by entre before the
                               // press. That sets the gap between the two presses that the
                               // double-click interval is measured against.
                               QTest::mouseClick(ventana, Qt::LeftButton, {}, ventana->mapFromGlobal(puntero), entre);
                               formularioVisto = true;
                               mientras(declaracion);
                           });
                   });
        QVERIFY(formularioVisto);
    }

    // The double-click interval of the case, the platform's again after it.
    struct Intervalo {
        explicit Intervalo(int ms) { QGuiApplication::styleHints()->setMouseDoubleClickInterval(ms); }
        ~Intervalo() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(antes); }
        // The default member initializer runs before the constructor body, so antes holds the
        // platform's interval before it is changed.
        int antes = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    };

private slots:
    // 150 ms lies within the 400 ms interval, so the second click completes a double click. The
    // form must stay open with no message and nothing saved.
    void aDoubleClickOnUpdateOpensTheFormAndPressesNothingInIt() {
        entorno.AgregaDeclarante(kProfuturo);
        entorno.Importa(kProfuturo, "200712");
        const std::string antes = entorno.Guardado();
        Intervalo intervalo(400);
        DosClicsEnActualizar(150, [&](QDialog& declaracion) {
            QVERIFY(declaracion.isVisible());
            QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(&declaracion));
            QVERIFY(entorno.mensajes.shown.empty());
            QCOMPARE(entorno.Guardado(), antes);
        });
        QVERIFY(entorno.mensajes.shown.empty());
        QCOMPARE(entorno.Guardado(), antes);
    }

    void aClickAfterTheIntervalPressesTheFormsButton() {
        entorno.AgregaDeclarante(kProfuturo);
        entorno.Importa(kProfuturo, "200712");
        const std::string antes = entorno.Guardado();
        // 60 ms exceeds the 50 ms interval, so the second click is an ordinary one on "&Grabar".
        Intervalo intervalo(50);
        DosClicsEnActualizar(60, [&](QDialog& declaracion) {
            QVERIFY(declaracion.isVisible());
            QCOMPARE(entorno.mensajes.shown.size(), std::size_t(1));
            // rfind with position 0 only matches at the start, so a result of 0 means the message
            // begins with that text.
            QCOMPARE(entorno.mensajes.shown[0].text.rfind("La información del formulario fue grabada", 0), 0u);
        });
        QVERIFY(entorno.Guardado() != antes);
    }
};

QTEST_MAIN(MenusTest)
#include "menus_test.moc"
