// The import form offscreen on the demo installation: its controls, the
// declarant and period choosing the file, the drives and folders, and the
// import run in it (progress, layout, results, rejects, closing refused).
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include <sqlite3.h>

#include "formulario/app/abridores.h"
#include "formulario/core/errores.h"
#include "formulario/core/estado.h"
#include "formulario/core/inicio.h"
#include "formulario/core/termina.h"
#include "formulario/core/ui/mdi_frm.h"
#include "formulario/core/widgets/ritmo_pantalla.h"
#include "formulario/core/widgets/twips.h"
#include "formulario/import/seleccion.h"
#include "formulario/import/ui/frm_importar.h"
#include "formulario/import/unidades.h"
#include "platform/cursor.h"
#include "platform/dao/dao.h"
#include "platform/filenames.h"
#include "platform/msgbox.h"
#include "platform/textfile.h"
#include "tests/support/conexion_prueba.h"
#include "tests/support/disco_lleno.h"
#include "tests/support/support.h"
#include "tests/support/textos_cortados.h"

namespace fs = std::filesystem;
using zvform::Estado;
using zvimport::ui::FrmImportar;

namespace {

// The form's window title; the tests also expect it as the title of the transfer and drive
// messages the form shows.
constexpr const char* kTitulo = "Importar información de afiliados";
// Bound as the ? parameter wherever a query must match the declarant's rows.
constexpr const char* kRuc = "20142829551";  // the demo file's declarant, first in the list
// The file the form lists for kRuc and period 012008; its last eleven digits before the extension
// are kRuc. Its stem also names the .Log and .Err files the rejects test expects in gRutaRpt, and
// it is 25 characters long, which the no-cut test relies on.
constexpr const char* kArchivo = "084120080120142829551.TXT";

// Thrown by the terminator installed in init, so a call that would end the program unwinds the
// test instead, carrying the exit code in codigo.
struct ProgramaTerminado {
    int codigo;
};

// What the form looked like each time the import yielded to the window system.
struct Vista {
    // Filled by Mira: marco is whether Frame3 shows, progreso is pbar1's value, alto is the form's
    // height and arribaBotones is the top of CmdGrabar, both in pixels.
    bool marco;
    int progreso;
    int alto;
    int arribaBotones;
    bool visible;
    bool botonesCubiertos;  // what lies at the buttons' centres is the frame
    bool eleccionesFijas;   // declarant, period, drive and folder cannot change
};

// Dereferences the global connection, which is valid only after init has run LeerIni; the
// full-disk test resets gBase and reopens it through LeerIni.
dao::Database& Base() { return *Estado::G().gBase; }

// Prepends "SELECT COUNT(*) FROM ", so sql is a table name optionally followed by a WHERE clause:
// Cuenta("CAB") counts every CAB row, and params fill the ? placeholders in order.
long Cuenta(const std::string& sql, const std::vector<dao::Value>& params = {}) {
    auto rs = Base().OpenRecordset("SELECT COUNT(*) FROM " + sql, dao::dbOpenSnapshot, params);
    return static_cast<long>(rs->Fields(0).AsLong());
}

// Returns the first column of the first row, or "<sin fila>" on an empty result, so a comparison
// against an expected value fails instead of reading a missing row.
std::string Texto(const std::string& sql) {
    auto rs = Base().OpenRecordset(sql, dao::dbOpenSnapshot);
    return rs->EOF_() ? "<sin fila>" : rs->Fields(0).AsText();
}

// Reads every line of the file through the program's own text reader, so the tests see the lines
// exactly as the import reads them.
std::vector<std::string> LineasDe(const fs::path& archivo) {
    std::vector<std::string> lineas;
    zv::text::TextReader lector(archivo);
    for (std::string l; lector.ReadLine(l);) lineas.push_back(l);
    return lineas;
}

// Overwrites the file (Output mode) and closes it before returning, so the form reads the complete
// new content once it lists the file.
void EscribeLineas(const fs::path& archivo, const std::vector<std::string>& lineas) {
    zv::text::TextWriter w(archivo, zv::text::WriteMode::Output);
    for (const auto& l : lineas) w.WriteLine(l);
    w.Close();
}

// The count a result label shows ("12 registro(s) ...", "0          Registro(s) ...").
int Numero(const QString& etiqueta) { return etiqueta.section(' ', 0, 0).toInt(); }

// The demo file's first line as the affiliate of document number `documento`.
std::string LineaConDocumento(const std::string& primera, int documento) {
    // Replaces the first "40123456" with the decimal text of documento. With the numbers used here
    // (50000000 + i) the new text is also 8 digits, so each line keeps its length: 50000007 takes
    // exactly the 8 places of 40123456. If the text is absent, find yields npos and replace throws
    // std::out_of_range.
    std::string l = primera;
    l.replace(l.find("40123456"), 8, std::to_string(documento));
    return l;
}

// Counts the paintings of a widget.
class Pinturas : public QObject {
public:
    // Incremented once per Paint event that reaches the watched widget.
    int veces = 0;

protected:
    // Returns false, so the paint still reaches the label; the filter only counts it.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++veces;
        return false;
    }
};

// An event posted at one yield to the window system: delivered by the next one.
constexpr QEvent::Type kEventoDePrueba = QEvent::Type(QEvent::User + 24);
// Counts how many kEventoDePrueba events have been delivered, which shows whether each yield
// really processed the queue.
class Recibidos : public QObject {
public:
    int veces = 0;

protected:
    bool event(QEvent* event) override {
        // Every other event type goes to QObject's own handling, so only the test's events are
        // counted.
        if (event->type() != kEventoDePrueba) return QObject::event(event);
        ++veces;
        return true;
    }
};

}  // namespace

// Each private slot is one test. QtTest runs initTestCase once, then init, the slot and cleanup
// around every test, so each test starts with a reset Estado, a fresh temporary folder with the
// drives UNO and DOS, emptied declaration tables and no recorded messages or report calls.
class FrmImportarTest : public QObject {
    Q_OBJECT

    std::unique_ptr<zvtest::Installation> instalacion;
    // Temporary folder holding uno, dos and the error log; recreated in init and removed last in
    // cleanup.
    std::unique_ptr<zvtest::TempDir> dir;
    // The folders the two test drives point at: uno starts with a copy of the demo file, dos
    // starts empty.
    fs::path uno, dos;
    // cleanup returns here, so a test that moved the current folder does not affect the next one.
    fs::path carpetaInicial = fs::current_path();  // LeerIni moves it
    // Installed as the message service: shown records every message the form raises (text, title,
    // icon, buttons), and answers holds replies queued with Push.
    zv::ScriptedMessages mensajes;
    // reportes and rangos record the calls the form makes to the main window's openers, which init
    // replaces so that no viewer opens.
    std::vector<std::pair<std::string, std::string>> reportes;
    std::vector<std::pair<std::string, int>> rangos;
    // Cleared in init; the pump installed there calls it before processing events, so it sees the
    // form as it stands at that yield.
    std::function<void()> alCeder;  // runs each time the import yields
    // Destroyed first in cleanup, while the pump and the replaced services are still installed.
    std::unique_ptr<FrmImportar> frm;

    // The demo declaration file that setup placed in the installation's demo folder.
    fs::path Demo() const { return instalacion->folder / "demo" / kArchivo; }

    template <class T>
    T* Hijo(const char* nombre) {
        // Looks the control up by object name anywhere under the form. A missing name only warns
        // and returns null, so helpers that dereference the result, such as Etiqueta, crash on a
        // wrong name instead of failing a check.
        T* control = frm->findChild<T*>(nombre);
        if (!control) qWarning("no control %s", nombre);
        return control;
    }
    // These accessors find the controls by the object names the form gives them; flListaFiles and
    // CmdGrabar are the file list and the "&Aceptar" button.
    QComboBox* CmbRuc() { return Hijo<QComboBox>("CmbRuc"); }
    QLineEdit* MkePeriodo() { return Hijo<QLineEdit>("MkePeriodo"); }
    QComboBox* DrvLst() { return Hijo<QComboBox>("DrvLst"); }
    QListWidget* DirList() { return Hijo<QListWidget>("DirList"); }
    QListWidget* Archivos() { return Hijo<QListWidget>("flListaFiles"); }
    QPushButton* Aceptar() { return Hijo<QPushButton>("CmdGrabar"); }
    QString Etiqueta(const char* nombre) { return Hijo<QLabel>(nombre)->text(); }

    // Waits until the window is exposed, so geometry, focus and painting are those of a shown
    // window. The QVERIFY here returns only from Abre, not from the calling test.
    void Abre() {
        frm = std::make_unique<FrmImportar>();
        frm->show();
        QVERIFY(QTest::qWaitForWindowExposed(frm.get()));
    }
    // Puts the cursor at the mask's first place, so the typed digits fill it from the start:
    // "012008" shows as "01/2008".
    void TecleaPeriodo(const QString& digitos) {
        MkePeriodo()->setFocus();
        MkePeriodo()->setCursorPosition(0);
        QTest::keyClicks(MkePeriodo(), digitos);
    }
    // The declarant of the demo file, a period, and its file selected.
    void Prepara(const QString& periodo = "012008") {
        // Index 0 is kRuc. The file list fills only once the period is complete, so the first item
        // is selected only when the typed period lists a file.
        CmbRuc()->setCurrentIndex(0);
        TecleaPeriodo(periodo);
        if (Archivos()->count() > 0) Archivos()->item(0)->setSelected(true);
    }
    // Only the message texts, in the order they were shown, so whole sequences can be compared at
    // once.
    std::vector<std::string> Textos() const {
        std::vector<std::string> out;
        for (const auto& m : mensajes.shown) out.push_back(m.text);
        return out;
    }
    // Maps each Casilla to its i_valor for kRuc's rows of period 200801; a second row with the
    // same Casilla would overwrite the first.
    std::map<std::string, std::string> Casillas() {
        std::map<std::string, std::string> out;
        auto rs = Base().OpenRecordset("SELECT Casilla, i_valor FROM DET WHERE doc_id_d = ? AND periodo = '200801'",
                                       dao::dbOpenSnapshot, {kRuc});
        for (; !rs->EOF_(); rs->MoveNext()) out[rs->Fields(0).AsText()] = rs->Fields(1).AsText();
        return out;
    }
    // Takes a snapshot of the form's state for Vista; the tests call it from alCeder, during an
    // import.
    Vista Mira() {
        auto* marco = Hijo<QGroupBox>("Frame3");
        bool cubiertos = true;
        for (const char* boton : {"CmdGrabar", "CmdCancelar"}) {
            // childAt at each button's centre returns the topmost child there. A button counts as
            // covered only if that child is Frame3 or lies inside it; a null result makes it
            // uncovered.
            QWidget* encima = frm->childAt(Hijo<QWidget>(boton)->geometry().center());
            cubiertos = cubiertos && encima && (encima == marco || marco->isAncestorOf(encima));
        }
        // True only if all five selection controls are disabled.
        const bool fijas = !CmbRuc()->isEnabled() && !MkePeriodo()->isEnabled() && !DrvLst()->isEnabled() &&
                           !DirList()->isEnabled() && !Archivos()->isEnabled();
        return {marco->isVisible(), Hijo<QProgressBar>("pbar1")->value(), frm->height(), Aceptar()->y(),
                frm->isVisible(), cubiertos, fijas};
    }

private slots:
    // One demo installation, with its setup run, is shared by every test; cleanupTestCase removes
    // it.
    void initTestCase() {
        zvtest::Installation::Options opciones;
        opciones.demo = true;
        opciones.runSetup = true;
        instalacion = std::make_unique<zvtest::Installation>(opciones);
    }
    void cleanupTestCase() { instalacion.reset(); }

    // The order matters: Estado is reset and the message service and terminator are installed
    // before LeerIni, so anything LeerIni reports is captured and any termination becomes an
    // exception.
    void init() {
        Estado::Reset();
        dir = std::make_unique<zvtest::TempDir>();
        zv::SetMessageService(&mensajes);
        mensajes.shown.clear();
        mensajes.answers.clear();
        zvform::FijaCarpetaErrorLog(dir->path());
        zvform::InstalaTerminador([](int codigo) { throw ProgramaTerminado{codigo}; });
        // LeerIni opens gBase and moves the current folder, so the table deletions that follow and
        // Base() can only come after it.
        QVERIFY(zvform::LeerIni());
        // Emptying these tables and the report folder means no declaration, spool entry, report or
        // reject log survives from an earlier test.
        for (const char* tabla : {"F841DETDES", "CAB", "DET", "SPOOL"})
            Base().Execute(std::string("DELETE FROM ") + tabla);
        for (const auto& f : fs::directory_iterator(Estado::G().gRutaRpt)) fs::remove_all(f.path());

        uno = dir->path() / "uno";
        dos = dir->path() / "dos";
        fs::create_directories(uno);
        fs::create_directories(dos);
        // Only uno holds the declaration file at the start; dos is empty until a test fills it.
        fs::copy_file(Demo(), uno / kArchivo);
        // The form reads its drives from this source rather than from the system; here there are
        // exactly two, UNO over uno and DOS over dos.
        zvimport::FuenteDeUnidades() = [this] {
            return std::vector<zvimport::Unidad>{{"UNO", uno.string(), false}, {"DOS", dos.string(), false}};
        };
        reportes.clear();
        rangos.clear();
        // The openers only record their arguments; muestraReporte returns true as its result.
        auto& abridores = zvform::ui::MDIFrm::Abridores();
        abridores.muestraReporte = [this](const std::string& archivo, const std::string& modo) {
            reportes.emplace_back(archivo, modo);
            return true;
        };
        abridores.abrirRangoPaginas = [this](const std::string& archivo, int paginas) {
            rangos.emplace_back(archivo, paginas);
        };
        alCeder = nullptr;
        // The import calls this pump at each yield. It runs alCeder first and then processes the
        // pending events, so an event alCeder posts is delivered within the same yield.
        zv::InstallEventPump([this] {
            if (alCeder) alCeder();
            QCoreApplication::processEvents();
        });
    }

    // Undoes init and the per-test replacements: the form goes first, then the pump, the fake
    // clock, the openers, the drive source, the terminator, the log folder, the message service
    // and the current folder; the state reset and the folder removal come last.
    void cleanup() {
        frm.reset();
        zv::InstallEventPump(nullptr);
        // Several tests replace the screen-pace clock with a hand-driven one; it goes back to the
        // steady clock.
        zvform::RitmoDePantalla::FuenteDeReloj() = [] { return std::chrono::steady_clock::now(); };
        zvform::ui::MDIFrm::Abridores() = {};
        zvimport::FuenteDeUnidades() = zvimport::UnidadesDelSistema;
        zvform::InstalaTerminador(nullptr);
        zvform::FijaCarpetaErrorLog({});
        zv::SetMessageService(nullptr);
        fs::current_path(carpetaInicial);
        Estado::Reset();
        dir.reset();
    }

    // ---- the form at opening -------------------------------------------------

    void controlsCarryTheirNamesCaptionsAndPlaces() {
        // Every expected place is written in twips and converted against the form through TwipsX,
        // TwipsY and RectTwips.
        Abre();
        QCOMPARE(frm->windowTitle(), QString(kTitulo));
        QCOMPARE(frm->size(), QSize(zvform::TwipsX(6840, frm.get()), zvform::TwipsY(6190, frm.get())));
        struct Control {
            const char* nombre;
            const char* texto;
            QRect twips;
        };
        // A null texto means the control has no caption to check; the group boxes' places are
        // relative to the form and the other controls' places to their frame.
        const Control controles[] = {
            {"Frame2", "Declarante", {120, 120, 6555, 1395}},
            {"Frame1", "Archivo", {120, 1560, 6555, 2580}},
            {"Frame4", "Resultados de la Importación", {120, 4200, 6555, 855}},
            {"Frame3", "Espere un momento...", {120, 5100, 6615, 915}},
            {"CmbRuc", nullptr, {240, 480, 1520, 315}},
            {"txtNombre", nullptr, {1920, 480, 3735, 315}},
            {"MkePeriodo", nullptr, {240, 1020, 825, 285}},
            {"DrvLst", nullptr, {240, 720, 2595, 315}},
            {"DirList", nullptr, {3000, 720, 3375, 1665}},
            {"flListaFiles", nullptr, {240, 1320, 2595, 1065}},
            {"lblTransferidos", "0          Registro(s) transferido(s)", {240, 300, 2655, 195}},
            {"lblRechazados", "0          Registro(s) rechazado(s)", {240, 600, 2715, 195}},
            {"CmdGrabar", "&Aceptar", {3480, 5260, 1575, 375}},
            {"CmdCancelar", "&Salir", {5100, 5260, 1575, 375}},
            {"lblbar1", "", {240, 360, 5415, 255}},
            {"pbar1", nullptr, {240, 600, 6060, 255}},
        };
        for (const auto& c : controles) {
            QWidget* w = Hijo<QWidget>(c.nombre);
            QVERIFY2(w, c.nombre);
            const QRect& t = c.twips;
            const QRect lugar = zvform::RectTwips(t.x(), t.y(), t.width(), t.height(), frm.get());
            // Besides its place and height, a label's right edge must stay inside its parent.
            if (qobject_cast<QLabel*>(w)) {  // a label may grow to its text, from its place
                QCOMPARE(w->pos(), lugar.topLeft());
                QCOMPARE(w->height(), lugar.height());
                QVERIFY(w->width() >= lugar.width());
                QVERIFY(w->geometry().right() < w->parentWidget()->width());
            } else {
                QCOMPARE(w->geometry(), lugar);
            }
            if (!c.texto) continue;
            QString texto;
            // A group box is checked by its title, a label and a button by their text.
            if (auto* g = qobject_cast<QGroupBox*>(w)) texto = g->title();
            else if (auto* l = qobject_cast<QLabel*>(w)) texto = l->text();
            else if (auto* b = qobject_cast<QPushButton*>(w)) texto = b->text();
            QCOMPARE(texto, QString(c.texto));
        }
        // Frame3, the "Espere un momento..." frame, is hidden while idle; pbar1 runs from its
        // minimum up to 10.
        QVERIFY(!Hijo<QGroupBox>("Frame3")->isVisible());
        QCOMPARE(Hijo<QProgressBar>("pbar1")->maximum(), 10);

        // No label's text is cut.
        for (QLabel* l : frm->findChildren<QLabel*>())
            QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), qPrintable(l->text()));

        // Each label names its control.
        const std::pair<const char*, QWidget*> companeros[] = {
            {"Número de RUC", CmbRuc()},          {"Nombre o razón social", Hijo<QWidget>("txtNombre")},
            {"Periodo", MkePeriodo()},            {"Unidades de Disco :", DrvLst()},
            {"Directorios :", DirList()},         {"Archivos a Importar :", Archivos()},
        };
        // The label is found by its exact text, the last match winning, and its buddy must be the
        // named control.
        for (const auto& [texto, control] : companeros) {
            QLabel* etiqueta = nullptr;
            for (QLabel* l : frm->findChildren<QLabel*>())
                if (l->text() == QString(texto)) etiqueta = l;
            QVERIFY2(etiqueta, texto);
            QCOMPARE(etiqueta->buddy(), control);
        }

        // The tab order is the reading order: the declarant first, the file
        // list before the buttons that use it.
        std::vector<QString> orden;
        QWidget* w = CmbRuc();
        // Follows the focus chain from CmbRuc and keeps the first seven named, tab-focusable
        // widgets of this window. qt_spinbox_lineedit is an internal Qt child and is skipped; the
        // 200-step bound ends the loop if the chain cycles before seven are found.
        for (int i = 0; i < 200 && orden.size() < 7; ++i, w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && w->window() == frm.get() && !w->objectName().isEmpty() &&
                w->objectName() != "qt_spinbox_lineedit")
                orden.push_back(w->objectName());
        QCOMPARE(orden, (std::vector<QString>{"CmbRuc", "MkePeriodo", "DrvLst", "DirList", "flListaFiles", "CmdGrabar",
                                              "CmdCancelar"}));
    }

    // In the forms' letter every text shows whole in the places the layout
    // gives: each declarant's RUC in the declarant list, the expected file
    // name (25 characters) without a scroll bar, the counters' letters
    // with their descenders.
    void noTextIsCutByItsControl() {
        Abre();
        // TextosCortados returns every text its control shows cut; the join puts them all in the
        // failure message.
        const QStringList cortados = zvtest::TextosCortados(*frm);
        QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join("; ")));
        for (QLabel* contador : {Hijo<QLabel>("lblTransferidos"), Hijo<QLabel>("lblRechazados")}) {
            const QFontMetrics medidas = contador->fontMetrics();
            QVERIFY2(medidas.ascent() + medidas.descent() <= contador->contentsRect().height(),
                     qPrintable(contador->text()));
        }

        // Computes the edit-field rectangle of a non-editable combo in the current style. Only an
        // item's first 11 characters, the length of kRuc, must fit there.
        QStyleOptionComboBox opcion;
        opcion.initFrom(CmbRuc());
        opcion.editable = false;
        const QRect campo =
            CmbRuc()->style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, CmbRuc());
        for (int i = 0; i < CmbRuc()->count(); ++i) {
            const QString ruc = CmbRuc()->itemText(i).left(11);
            QVERIFY2(CmbRuc()->fontMetrics().horizontalAdvance(ruc) <= campo.width(), qPrintable(ruc));
        }

        Prepara();
        QCOMPARE(Archivos()->count(), 1);
        const QString nombre = Archivos()->item(0)->text();
        // 25 characters are kArchivo's 21 digits plus ".TXT".
        QCOMPARE(nombre.size(), 25);
        // Forces the list to lay out its items now, so the scroll bar's range reflects the current
        // item.
        Archivos()->doItemsLayout();
        QCOMPARE(Archivos()->horizontalScrollBar()->maximum(), 0);
        QVERIFY(Archivos()->visualItemRect(Archivos()->item(0)).width() <= Archivos()->viewport()->width());
        QVERIFY(Archivos()->fontMetrics().horizontalAdvance(nombre) <= Archivos()->viewport()->width());
    }

    void opensWithNoChoiceAndTheFirstDriveWhenNoneHoldsTheProgram() {
        // The demo holds four declarants and none is chosen. Neither test drive holds the program
        // folder, so the form opens on the first drive, UNO, at uno.
        Abre();
        QCOMPARE(CmbRuc()->count(), 4);
        QCOMPARE(CmbRuc()->currentIndex(), -1);
        QCOMPARE(CmbRuc()->itemText(0).left(11), QString(kRuc));
        auto* nombre = Hijo<QLineEdit>("txtNombre");
        QVERIFY(!nombre->isEnabled());
        QCOMPARE(nombre->text(), QString());
        QCOMPARE(MkePeriodo()->displayText(), QString("__/____"));
        QCOMPARE(DrvLst()->count(), 2);
        QCOMPARE(DrvLst()->currentText(), QString::fromStdString("UNO [" + uno.string() + "]"));
        QCOMPARE(frm->Carpeta(), uno.string());
        QCOMPARE(Archivos()->count(), 0);
        QVERIFY(mensajes.shown.empty());
    }

    void opensAtTheProgramsOwnFolderAndDrive() {
        // Uses the real drives, so the program folder lies on one of them.
        zvimport::FuenteDeUnidades() = zvimport::UnidadesDelSistema;
        Abre();
        const std::string programa = zv::files::ProgramFolder().string();
        QCOMPARE(frm->Carpeta(), programa);
        const auto unidades = zvimport::UnidadesDelSistema();
        // UnidadDeRuta returns the index of the drive holding the path; a negative value would
        // mean none does.
        const int unidad = zvimport::UnidadDeRuta(unidades, programa);
        QVERIFY(unidad >= 0);
        QCOMPARE(DrvLst()->currentText(), QString::fromStdString(zvimport::TextoUnidad(unidades[unidad])));
        // The folder list shows the way down from the drive's root, the program's folder last.
        QCOMPARE(DirList()->item(0)->data(Qt::UserRole).toString(), QString::fromStdString(unidades[unidad].raiz));
        QCOMPARE(DirList()->currentItem()->data(Qt::UserRole).toString(), QString::fromStdString(programa));
    }

    void withoutDeclarantsTheFormClosesItself() {
        // With a user that owns no declarant the form must refuse to open.
        Estado::G().gUsuario = "nadie";  // no declarant belongs to this user
        frm = std::make_unique<FrmImportar>();
        QVERIFY(!frm->DeclarantesCargados());
        // The 5 s timer ends exec with Accepted if the form never closed itself, so the test fails
        // instead of blocking.
        QTimer::singleShot(5000, frm.get(), [this] { frm->done(QDialog::Accepted); });  // never left hanging
        QCOMPARE(frm->exec(), int(QDialog::Rejected));
        QCOMPARE(mensajes.shown.size(), size_t(1));
        QVERIFY(QString::fromStdString(mensajes.shown[0].text).startsWith("No existen declarantes registrados."));
    }

    // ---- declarant, period and file list --------------------------------------

    void thePeriodTypedDigitByDigitListsTheFileOnlyAtTheLastDigit() {
        // The three copies differ from kArchivo in the RUC, in the period and in the extension;
        // none of them may appear in the list.
        for (const char* otro : {"084120080120157036794.TXT", "084120080220142829551.TXT", "084120080120142829551.log"})
            fs::copy_file(Demo(), uno / otro);
        Abre();
        CmbRuc()->setCurrentIndex(0);
        QCOMPARE(Hijo<QLineEdit>("txtNombre")->text(), QString("PROFUTURO AFP"));
        QCOMPARE(Estado::G().gRazonSocial, std::string("PROFUTURO AFP"));
        QCOMPARE(Archivos()->count(), 0);
        Estado::G().gRazonSocial = "sin tocar";
        MkePeriodo()->setFocus();
        MkePeriodo()->setCursorPosition(0);
        const QString digitos = "012008";
        // One key at a time: the list stays empty through the fifth digit and shows the file only
        // at the sixth, i + 1 == 6.
        for (int i = 0; i < digitos.size(); ++i) {
            QTest::keyClick(MkePeriodo(), digitos[i].toLatin1());
            QCOMPARE(Archivos()->count(), i + 1 < digitos.size() ? 0 : 1);
        }
        QCOMPARE(MkePeriodo()->displayText(), QString("01/2008"));
        QCOMPARE(Archivos()->item(0)->text(), QString(kArchivo));
        QVERIFY(!Archivos()->item(0)->isSelected());  // the user picks it
        QCOMPARE(Estado::G().gRazonSocial, std::string("sin tocar"));  // the period does not set the name

        // The same name in small letters is the same file.
        fs::rename(uno / kArchivo, uno / "084120080120142829551.txt");
        CmbRuc()->setCurrentIndex(1);
        QCOMPARE(Archivos()->count(), 0);
        CmbRuc()->setCurrentIndex(0);
        QCOMPARE(Archivos()->count(), 1);
        QCOMPARE(Archivos()->item(0)->text(), QString("084120080120142829551.txt"));
    }

    void periodsOutsideOctober2007ToThisMonthAreRefused() {
        // The valid range runs from October 2007 to the current month; one month past today must
        // be refused.
        const zvform::Fecha hoy = zvform::Hoy();
        // December rolls over to January of the next year.
        const zvform::Fecha siguiente = hoy.mes == 12 ? zvform::Fecha{hoy.anio + 1, 1, 1} : zvform::Fecha{hoy.anio, hoy.mes + 1, 1};
        // Formats month then year as the mask expects, padding the month to two digits: month 3
        // becomes "03".
        auto mmaaaa = [](const zvform::Fecha& f) { return QString::asprintf("%02d%04d", f.mes, f.anio); };
        Abre();
        CmbRuc()->setCurrentIndex(0);
        struct Caso {
            QString periodo;
            bool valido;
        };
        // 092007 lies just before the lower bound, the next month just after the upper one, and
        // 132008 has month 13; 102007 and the current month are the inclusive bounds.
        const Caso casos[] = {{"092007", false}, {mmaaaa(siguiente), false}, {"132008", false},
                              {"102007", true},  {mmaaaa(hoy), true}};
        for (const auto& c : casos) {
            mensajes.shown.clear();
            // Clears the mask so digits from the previous case do not remain.
            MkePeriodo()->clear();
            TecleaPeriodo(c.periodo);
            // A refused period must show exactly one message, titled "Mensaje".
            QCOMPARE(frm->Valida_Datos(), c.valido);
            if (c.valido) {
                QVERIFY2(mensajes.shown.empty(), qPrintable(c.periodo));
                continue;
            }
            QCOMPARE(Textos(), (std::vector<std::string>{"El periodo de la declaración no es válido"}));
            QCOMPARE(mensajes.shown[0].title, std::string("Mensaje"));
        }

        // "&Aceptar" with a refused period writes nothing.
        MkePeriodo()->clear();
        // Prepara keeps index 0 and, since 132008 lists no file, selects nothing; "&Aceptar" must
        // stop at the period check.
        Prepara("132008");
        mensajes.shown.clear();
        Aceptar()->click();
        QCOMPARE(Textos(), (std::vector<std::string>{"El periodo de la declaración no es válido"}));
        QCOMPARE(Cuenta("CAB"), 0L);
        QCOMPARE(Etiqueta("lblTransferidos"), QString("0          Registro(s) transferido(s)"));
    }

    void aFileNotSelectedIsNotImported() {
        // Here the file is listed but Prepara is not used, so nothing is selected and the import
        // must stop with the missing-file message.
        Abre();
        CmbRuc()->setCurrentIndex(0);
        TecleaPeriodo("012008");
        QCOMPARE(Archivos()->count(), 1);
        Aceptar()->click();
        QCOMPARE(Textos(), (std::vector<std::string>{"No se ha encontrado el archivo del detalle de afiliados para "
                                                     "el RUC y periodo seleccionado"}));
        QCOMPARE(Cuenta("F841DETDES"), 0L);
    }

    // ---- the import ------------------------------------------------------------

    void aCleanImportWritesTheDeclarationAndShowsItsProgress() {
        // The demo file as it ships, with every line accepted.
        Abre();
        Prepara();
        std::vector<Vista> vistas;
        // Records a Vista at every yield of the import.
        alCeder = [&] { vistas.push_back(Mira()); };
        Aceptar()->click();

        const std::string archivo = (uno / kArchivo).string();
        QCOMPARE(Textos(), (std::vector<std::string>{"Archivo : " + archivo + " transferido"}));
        QCOMPARE(mensajes.shown[0].title, std::string(kTitulo));
        QCOMPARE(mensajes.shown[0].icon, zv::Icon::Information);
        // All twelve affiliate rows are written under the declarant and period, with form 0841.
        QCOMPARE(Cuenta("F841DETDES WHERE tip_doc_d = 6 AND doc_id_d = ? AND periodo = '200801' AND formulario = '0841'",
                        {kRuc}),
                 12L);
        // The single CAB row, with its fields joined by '|' so one comparison covers them all.
        QCOMPARE(Texto("SELECT tip_doc_d || '|' || doc_id_d || '|' || periodo || '|' || formulario || '|' || semana "
                       "|| '|' || rectifica || '|' || estado FROM CAB"),
                 std::string("6|20142829551|200801|0841|0|0|9"));
        QCOMPARE(Cuenta("CAB"), 1L);
        // The totals stored in DET for the declaration, compared as text.
        QCOMPARE(Casillas(), (std::map<std::string, std::string>{{"590", "3155"},
                                                                 {"591", "430"},
                                                                 {"592", "118"},
                                                                 {"593", "12"},
                                                                 {"597", "3703"},
                                                                 {"598", "3703"}}));
        QCOMPARE(Etiqueta("lblTransferidos"), QString("12 registro(s) transferido(s)"));
        QCOMPARE(Etiqueta("lblRechazados"), QString("0 registro(s) rechazado(s)"));
        QCOMPARE(Etiqueta("lblbar1"), QString("Proceso finalizado satisfactoriamente."));
        QCOMPARE(Hijo<QProgressBar>("pbar1")->value(), 10);

        // While it ran: the frame over the buttons, the form taller, the
        // buttons higher; afterwards the idle layout again.
        QVERIFY(vistas.size() >= 13);  // once before the transfer, then once per line
        for (const Vista& v : vistas) {
            QVERIFY(v.marco);
            // While running, the form is 6520 twips tall instead of 6190 and the buttons sit at
            // 5220 instead of 5260.
            QCOMPARE(v.alto, zvform::TwipsY(6520, frm.get()));
            QCOMPARE(v.arribaBotones, zvform::TwipsY(5220, frm.get()));
            QVERIFY(v.botonesCubiertos);
            QVERIFY(v.eleccionesFijas);
        }
        // The yield before the transfer already shows the bar at 1.
        QCOMPARE(vistas.front().progreso, 1);
        QVERIFY(!Hijo<QGroupBox>("Frame3")->isVisible());
        QCOMPARE(frm->height(), zvform::TwipsY(6190, frm.get()));
        QCOMPARE(Aceptar()->y(), zvform::TwipsY(5260, frm.get()));
        QVERIFY(Aceptar()->isEnabled());
        QVERIFY(CmbRuc()->isEnabled() && MkePeriodo()->isEnabled() && DirList()->isEnabled());
        QVERIFY(frm->isVisible());  // the form stays open for another import

        // The same declarant and period again: refused, nothing doubled.
        mensajes.shown.clear();
        Aceptar()->click();
        QCOMPARE(Textos(), (std::vector<std::string>{"Ya existe una declaración para el RUC y periodo seleccionado. "
                                                     "Elimine la declaración e importe el archivo nuevamente."}));
        QCOMPARE(Cuenta("F841DETDES"), 12L);
    }

    // The import yields once per line, but the result labels follow at the
    // screen's pace (the clock here is the test's own) and take the last
    // counts at the end, even when the last line's change was not shown.
    void theCountersFollowTheScreensPaceAndShowTheLastCountsAtTheEnd() {
        // Forty copies of the first line with document numbers 50000000 to 50000039, all distinct,
        // so none is rejected.
        const std::string primera = LineasDe(Demo()).front();  // document number 40123456
        std::vector<std::string> lineas;
        for (int i = 0; i < 40; ++i) {
            std::string l = primera;
            l.replace(l.find("40123456"), 8, std::to_string(50000000 + i));
            lineas.push_back(l);
        }
        EscribeLineas(uno / kArchivo, lineas);
        struct Caso {
            std::chrono::milliseconds paso;  // the clock's advance at each yield
            int maximoDeTextos;              // distinct texts of the label seen during the run
        };
        // A screen's frame is 1/30 s: held, the label shows only the first
        // line's count; stepped by 10 ms, a change every fourth line at most.
        const Caso casos[] = {{std::chrono::milliseconds(0), 2}, {std::chrono::milliseconds(10), 13}};
        for (const Caso& c : casos) {
            // The tables are emptied for each case, so the second one is not refused as an
            // existing declaration.
            for (const char* tabla : {"F841DETDES", "CAB", "DET"}) Base().Execute(std::string("DELETE FROM ") + tabla);
            mensajes.shown.clear();
            auto ahora = std::chrono::steady_clock::now();
            // The clock returns ahora, captured by reference, which only alCeder moves.
            zvform::RitmoDePantalla::FuenteDeReloj() = [&] { return ahora; };
            Abre();
            Prepara();
            auto* etiqueta = Hijo<QLabel>("lblTransferidos");
            Pinturas pinturas;
            etiqueta->installEventFilter(&pinturas);
            Recibidos recibidos;
            int cesiones = 0;
            bool entregados = true;  // each event posted at a yield arrived by the next one
            std::set<QString> vistos;
            alCeder = [&] {
                // Compared before the increment: at yield k, the k events posted at the earlier
                // yields must all have been delivered.
                entregados = entregados && recibidos.veces == cesiones;
                ++cesiones;
                QCoreApplication::postEvent(&recibidos, new QEvent(kEventoDePrueba));
                vistos.insert(etiqueta->text());
                ahora += c.paso;
            };
            Aceptar()->click();
            alCeder = nullptr;
            // Taken before the form's final repaint, which follows once alCeder is cleared.
            const int pinturasDuranteLaCarga = pinturas.veces;

            QCOMPARE(Cuenta("F841DETDES"), 40L);
            QVERIFY(cesiones >= 41);  // once before the transfer, then once per line
            QVERIFY(entregados);
            QVERIFY2(int(vistos.size()) <= c.maximoDeTextos, qPrintable(QString::number(vistos.size())));
            QVERIFY(vistos.size() >= 2);  // still seen counting
            // The label may paint once per text shown, plus two more.
            QVERIFY2(pinturasDuranteLaCarga <= c.maximoDeTextos + 2, qPrintable(QString::number(pinturasDuranteLaCarga)));
            QCOMPARE(etiqueta->text(), QString("40 registro(s) transferido(s)"));
            QCOMPARE(Etiqueta("lblRechazados"), QString("0 registro(s) rechazado(s)"));
            // The form is destroyed so the next case opens a new one under its own clock.
            frm.reset();
        }
    }

    // The two result labels change together: each time the import yields,
    // they show the counts of the same line, the rows the transaction holds
    // and the lines the reject log holds (the clock steps a screen's frame
    // at each yield, so every line's counts are shown).
    void theTwoCountersAlwaysShowTheSameLine() {
        const std::string primera = LineasDe(Demo()).front();
        std::vector<std::string> lineas;
        for (int i = 0; i < 12; ++i) {
            // Each odd i adds a copy of the line just written: 12 distinct lines plus 6 duplicates
            // (i = 1, 3, 5, 7, 9, 11) make 18 lines and 6 rejects.
            lineas.push_back(LineaConDocumento(primera, 50000000 + i));
            if (i % 2 == 1) lineas.push_back(lineas.back());  // a duplicate, rejected
        }
        EscribeLineas(uno / kArchivo, lineas);
        auto ahora = std::chrono::steady_clock::now();
        zvform::RitmoDePantalla::FuenteDeReloj() = [&] { return ahora; };
        Abre();
        Prepara();
        // The reject log lives in gRutaRpt under the file's stem with ".Log".
        const fs::path log = fs::path(Estado::G().gRutaRpt) / "084120080120142829551.Log";
        int vistas = 0;
        QStringList desacuerdos;
        alCeder = [&] {
            if (!frm->Motor().TransferenciaEnCurso) return;  // the count runs while the file is read
            ++vistas;
            const long filas = Cuenta("F841DETDES");
            // The rejects so far are the lines already written to the log; before the first reject
            // there is no log.
            const long rechazadas = fs::exists(log) ? long(LineasDe(log).size()) : 0L;
            const QString t = Etiqueta("lblTransferidos"), r = Etiqueta("lblRechazados");
            if (Numero(t) != filas || Numero(r) != rechazadas)
                desacuerdos << QString("%1 / %2 with %3 rows and %4 rejects").arg(t, r).arg(filas).arg(rechazadas);
            // 40 ms is more than a frame of 1/30 s, so the form may show new counts at every
            // yield.
            ahora += std::chrono::milliseconds(40);
        };
        Aceptar()->click();
        alCeder = nullptr;
        // At least one counted yield per line, 18 here.
        QVERIFY(vistas >= int(lineas.size()));
        QVERIFY2(desacuerdos.isEmpty(), qPrintable(desacuerdos.join("; ")));
        // With rejects the transferred label reads "procesado(s) correctamente" instead of
        // "transferido(s)".
        QCOMPARE(Etiqueta("lblTransferidos"), QString("12 registro(s) procesado(s) correctamente"));
        QCOMPARE(Etiqueta("lblRechazados"), QString("6 registro(s) rechazado(s)"));
    }

    // The disk fills up half-way: the transfer's error is shown over the
    // last counts, and once the rows are undone the frame claims none.
    void aTransferUndoneOnAFullDiskShowsNoRecordTransferred() {
        zvtest::DiscoLleno disco;
        // The connection is dropped and reopened so that it is opened while the DiscoLleno is in
        // place.
        Estado::G().gBase.reset();
        QVERIFY(zvform::LeerIni());  // the connection now writes through the disk
        // A page cache smaller than the file: the rows reach the disk during the transfer.
        QCOMPARE(sqlite3_exec(zvtest::Conexion(Base()), "PRAGMA cache_size = 10", nullptr, nullptr, nullptr), SQLITE_OK);
        const std::string primera = LineasDe(Demo()).front();
        std::vector<std::string> lineas;
        // 500 distinct lines, enough rows to go beyond the small page cache during the transfer.
        for (int i = 0; i < 500; ++i) lineas.push_back(LineaConDocumento(primera, 50000000 + i));
        EscribeLineas(uno / kArchivo, lineas);
        auto ahora = std::chrono::steady_clock::now();
        zvform::RitmoDePantalla::FuenteDeReloj() = [&] { return ahora; };
        Abre();
        Prepara();
        int contadas = 0;  // the most rows the frame showed as transferred
        alCeder = [&] {
            // Keeps the highest count shown, to prove the frame counted rows before the disk
            // failed.
            contadas = std::max(contadas, Numero(Etiqueta("lblTransferidos")));
            ahora += std::chrono::milliseconds(40);
        };
        // Llena is called before the click, and Rechazos must then be positive.
        disco.Llena(0);
        Aceptar()->click();
        alCeder = nullptr;
        QVERIFY(disco.Rechazos() > 0);
        QCOMPARE(Textos(), (std::vector<std::string>{"Error Tecnico: 3026 No hay espacio suficiente en el disco."}));
        disco.Libera();
        QVERIFY2(contadas > 0, "the disk filled before any row was counted");
        // Every row is undone, and the labels must then say 0 rather than the last counts shown.
        for (const char* tabla : {"F841DETDES", "CAB", "DET"}) QCOMPARE(Cuenta(tabla), 0L);
        QCOMPARE(Etiqueta("lblTransferidos"), QString("0 registro(s) transferido(s)"));
        QCOMPARE(Etiqueta("lblRechazados"), QString("0 registro(s) rechazado(s)"));
        QVERIFY(!Hijo<QGroupBox>("Frame3")->isVisible());
    }

    void anImportWithRejectsLeavesNothingAndShowsTheReportOnlyOnYes() {
        auto lineas = LineasDe(Demo());
        // The duplicate makes 13 lines, one rejected; the test then expects no row written.
        lineas.push_back(lineas.front());  // a duplicate of the first affiliate
        EscribeLineas(uno / kArchivo, lineas);
        Abre();
        Prepara();
        Aceptar()->click();  // the closing question answered No

        for (const char* tabla : {"F841DETDES", "CAB", "DET"}) QCOMPARE(Cuenta(tabla), 0L);
        const fs::path rpt = Estado::G().gRutaRpt;
        QVERIFY(fs::exists(rpt / "084120080120142829551.Log"));
        QVERIFY(fs::exists(rpt / "084120080120142829551.Err"));
        // The log holds exactly the rejected line.
        QCOMPARE(LineasDe(rpt / "084120080120142829551.Log"), std::vector<std::string>{lineas.front()});
        // One SPOOL entry, for the error report file the form wrote in gRutaRpt.
        QCOMPARE(Texto("SELECT CodRep || ' ' || Archivo FROM SPOOL"), std::string("F84103 00000001.PRN"));
        QVERIFY(fs::exists(rpt / "00000001.PRN"));
        QCOMPARE(Etiqueta("lblTransferidos"), QString("12 registro(s) procesado(s) correctamente"));
        QCOMPARE(Etiqueta("lblRechazados"), QString("1 registro(s) rechazado(s)"));
        QCOMPARE(mensajes.shown.size(), size_t(1));
        QCOMPARE(mensajes.shown[0].buttons, zv::Buttons::YesNo);
        QVERIFY(QString::fromStdString(mensajes.shown[0].text).endsWith("¿Desea Visualizar Reporte de errores?"));
        QVERIFY(reportes.empty());
        QVERIFY(!Hijo<QGroupBox>("Frame3")->isVisible());
        QCOMPARE(frm->height(), zvform::TwipsY(6190, frm.get()));

        // The Yes queued for the closing question opens the next report, 00000002.PRN, in
        // "Vprevia" mode. CAB is still empty, so this second run is not refused as an existing
        // declaration.
        mensajes.Push(zv::Answer::Yes);
        Aceptar()->click();
        QCOMPARE(reportes, (std::vector<std::pair<std::string, std::string>>{{"00000002.PRN", "Vprevia"}}));
        QVERIFY(rangos.empty());
        QCOMPARE(Cuenta("CAB"), 0L);
    }

    void aReportOfMoreThanFifteenPagesGoesToThePageRange() {
        auto lineas = LineasDe(Demo());
        // 1100 copies of one line, so every line after the first is a duplicate and the error
        // report runs past 15 pages.
        EscribeLineas(uno / kArchivo, std::vector<std::string>(1100, lineas.front()));
        Abre();
        Prepara();
        mensajes.Push(zv::Answer::Yes);
        Aceptar()->click();
        QVERIFY(reportes.empty());
        QCOMPARE(rangos.size(), size_t(1));
        QCOMPARE(rangos[0].first, std::string("00000001.PRN"));
        // A report over 15 pages goes to the page-range opener with the page count in
        // gTotalPaginas, never to muestraReporte.
        QVERIFY(rangos[0].second > 15);
        QCOMPARE(rangos[0].second, Estado::G().gTotalPaginas);
    }

    void whileAnImportRunsTheFormCannotBeClosedNorStartAnother() {
        Abre();
        Prepara();
        std::vector<Vista> vistas;
        bool intentado = false;
        alCeder = [&] {
            // Acts once, at the first yield where Importando reports an import running; intentado
            // keeps the later yields from repeating it.
            if (intentado || !frm->Importando()) return;
            intentado = true;
            // Every way of closing or restarting is tried: close, reject, Escape, the Alt keys of
            // both buttons and both click handlers called directly.
            frm->close();
            frm->reject();
            QTest::keyClick(frm.get(), Qt::Key_Escape);
            QTest::keyClick(frm.get(), Qt::Key_A, Qt::AltModifier);  // "&Aceptar" by its key
            QTest::keyClick(frm.get(), Qt::Key_S, Qt::AltModifier);  // "&Salir"
            frm->CmdGrabar_Click();
            frm->CmdCancelar_Click();
            vistas.push_back(Mira());
        };
        Aceptar()->click();
        QVERIFY(intentado);
        // A single Vista shows the attempts ran once, with the form still visible.
        QCOMPARE(vistas.size(), size_t(1));
        QVERIFY(vistas[0].visible);
        QVERIFY(frm->isVisible());
        // One import only: no "Ya existe" from a second one.
        QCOMPARE(Textos(), (std::vector<std::string>{"Archivo : " + (uno / kArchivo).string() + " transferido"}));
        QCOMPARE(Cuenta("CAB"), 1L);
        QCOMPARE(Cuenta("F841DETDES"), 12L);

        // Idle again, it closes.
        frm->close();
        QVERIFY(!frm->isVisible());
    }

    // ---- drives and folders -----------------------------------------------------

    void aDriveWhoseFolderVanishedGivesItsMessageAndTheListGoesBack() {
        Abre();
        // The folder of DOS is removed before the drive is chosen.
        fs::remove_all(dos);
        DrvLst()->setCurrentIndex(1);
        QCOMPARE(Textos(), (std::vector<std::string>{"Driver DOS seleccionado no está disponible.\n"
                                                     "Está seleccionando un driver que no existe.\n"
                                                     "Intente nuevamente por favor."}));
        QCOMPARE(mensajes.shown[0].icon, zv::Icon::Critical);
        QCOMPARE(mensajes.shown[0].title, std::string(kTitulo));
        QCOMPARE(DrvLst()->currentIndex(), 0);
        QCOMPARE(frm->Carpeta(), uno.string());

        // Back again, the drive is chosen as any other.
        fs::create_directories(dos / "sub");
        mensajes.shown.clear();
        DrvLst()->setCurrentIndex(1);
        QVERIFY(mensajes.shown.empty());
        QCOMPARE(frm->Carpeta(), dos.string());
        QCOMPARE(DirList()->count(), 2);
        QCOMPARE(DirList()->item(1)->text().trimmed(), QString("sub"));
    }

    void theDriveListReadsTheDrivesAgainWhenItDropsDown() {
        fs::path tres = dir->path() / "tres";
        fs::create_directories(tres);
        Abre();
        // The source changes after opening; the form must read it again only when the list drops
        // down.
        zvimport::FuenteDeUnidades() = [&] {
            return std::vector<zvimport::Unidad>{
                {"UNO", uno.string(), false}, {"DOS", dos.string(), false}, {"TRES", tres.string(), false}};
        };
        // Dropping the list down reads the drives again: three now, with UNO still chosen and its
        // folder kept.
        DrvLst()->showPopup();
        DrvLst()->hidePopup();
        QCOMPARE(DrvLst()->count(), 3);
        QCOMPARE(DrvLst()->currentIndex(), 0);
        QCOMPARE(frm->Carpeta(), uno.string());
    }

    // The drive in use leaves the list (its medium was taken out): the drive
    // shown in its place is the one the folder list goes to, so that the two
    // lists agree and the gone folder is not the one imported from.
    void aDriveInUseThatLeavesTheListTakesTheFolderListToTheOneShown() {
        Abre();
        DrvLst()->setCurrentIndex(1);
        QCOMPARE(frm->Carpeta(), dos.string());
        fs::remove_all(dos);
        // The source no longer offers DOS, the drive in use.
        zvimport::FuenteDeUnidades() = [this] { return std::vector<zvimport::Unidad>{{"UNO", uno.string(), false}}; };
        DrvLst()->showPopup();
        DrvLst()->hidePopup();
        // The list falls back to UNO without a message, and the file list follows the folder
        // shown.
        QCOMPARE(DrvLst()->count(), 1);
        QCOMPARE(DrvLst()->currentIndex(), 0);
        QCOMPARE(frm->Carpeta(), uno.string());
        QVERIFY(mensajes.shown.empty());
        CmbRuc()->setCurrentIndex(0);
        TecleaPeriodo("012008");
        QCOMPARE(Archivos()->count(), 1);
    }

    void theFolderListBrowsesAndAFolderThatVanishedGivesItsMessage() {
        // Only sub holds the declaration file, in small letters; Otra is a sibling folder, and uno
        // itself is left without the file.
        fs::create_directories(uno / "sub");
        fs::create_directories(uno / "Otra");
        fs::copy_file(Demo(), uno / "sub" / "084120080120142829551.txt");
        fs::remove(uno / kArchivo);
        Abre();
        CmbRuc()->setCurrentIndex(0);
        TecleaPeriodo("012008");
        QCOMPARE(Archivos()->count(), 0);
        auto item = [&](const QString& texto) -> QListWidgetItem* {
            for (int i = 0; i < DirList()->count(); ++i)
                if (DirList()->item(i)->text().trimmed() == texto) return DirList()->item(i);
            return nullptr;
        };
        // Three rows: the drive's root, then Otra, then sub.
        QCOMPARE(DirList()->count(), 3);
        QCOMPARE(DirList()->item(1)->text().trimmed(), QString("Otra"));
        // The signal is emitted directly, as a double-click on that row would.
        emit DirList()->itemDoubleClicked(item("sub"));
        QCOMPARE(frm->Carpeta(), (uno / "sub").string());
        QCOMPARE(Archivos()->count(), 1);
        QCOMPARE(Archivos()->item(0)->text(), QString("084120080120142829551.txt"));

        // Up to the drive's root, then into a folder that is gone meanwhile.
        emit DirList()->itemDoubleClicked(DirList()->item(0));
        QCOMPARE(frm->Carpeta(), uno.string());
        QCOMPARE(Archivos()->count(), 0);
        fs::remove_all(uno / "Otra");
        // Otra is gone when opened: the message names the drive, the folder stays at uno and the
        // list is read again without Otra.
        emit DirList()->itemDoubleClicked(item("Otra"));
        QCOMPARE(Textos(), (std::vector<std::string>{"Ruta de Directorio no encontrado en Driver:UNO\n"
                                                     "Verifique el correcto colocado del disquete.\n"
                                                     "Intente nuevamente por favor."}));
        QCOMPARE(frm->Carpeta(), uno.string());
        QVERIFY(!item("Otra"));  // the list read again
        QVERIFY(item("sub"));
    }

    // The walk of a user from the root drive into the home folder, which is
    // a drive of its own: the drive list follows the folder list into it,
    // climbing up works from any folder, and choosing the root drive again
    // shows the root's folders. After every step both lists agree.
    void theDriveListFollowsAFolderWalkedIntoUnderAnotherDrive() {
        // Personal's root lies inside Raíz, so walking down from Raíz reaches the other drive's
        // root.
        const fs::path raiz = dir->path() / "raiz";
        const fs::path personal = raiz / "home" / "yo";
        fs::create_directories(personal / "docs");
        fs::create_directories(raiz / "usr");
        const std::vector<zvimport::Unidad> unidades{{"Raíz", raiz.string(), false}, {"Personal", personal.string(), false}};
        zvimport::FuenteDeUnidades() = [&] { return unidades; };
        Abre();
        auto fila = [&](const QString& texto) -> QListWidgetItem* {
            for (int i = 0; i < DirList()->count(); ++i)
                if (DirList()->item(i)->text().trimmed() == texto) return DirList()->item(i);
            return nullptr;
        };
        auto entra = [&](const QString& texto) {
            // Captures texto by value and looks up the row only when the step runs, since the list
            // changes between steps.
            return [&, texto] {
                QListWidgetItem* item = fila(texto);
                QVERIFY2(item, qPrintable(texto));
                emit DirList()->itemDoubleClicked(item);
            };
        };
        struct Paso {
            const char* que;
            std::function<void()> accion;
            fs::path carpeta;
            int unidad;                  // the drive both lists show
            std::vector<QString> filas;  // the folder list, top to bottom
        };
        const QString r = QString::fromStdString(raiz.string()), p = QString::fromStdString(personal.string());
        // Each step gives the folder, the index in unidades of the drive both lists must show, and
        // the folder list's rows; the first row is the drive's root shown in full.
        const Paso pasos[] = {
            {"opening", [] {}, raiz, 0, {r, "home", "usr"}},
            {"into home", entra("home"), raiz / "home", 0, {r, "home", "yo"}},
            {"into yo, the home folder", entra("yo"), personal, 1, {p, "docs"}},
            {"into docs", entra("docs"), personal / "docs", 1, {p, "docs"}},
            {"the top row", [&] { emit DirList()->itemDoubleClicked(DirList()->item(0)); }, personal, 1, {p, "docs"}},
            {"choosing Raíz", [&] { DrvLst()->setCurrentIndex(0); }, raiz, 0, {r, "home", "usr"}},
            {"into home again", entra("home"), raiz / "home", 0, {r, "home", "yo"}},
            {"the top row again", [&] { emit DirList()->itemDoubleClicked(DirList()->item(0)); }, raiz, 0, {r, "home", "usr"}},
            {"choosing Personal", [&] { DrvLst()->setCurrentIndex(1); }, personal, 1, {p, "docs"}},
        };
        for (const Paso& paso : pasos) {
            paso.accion();
            // A failed QVERIFY2 inside a step returns only from its lambda, so the loop stops
            // here.
            if (QTest::currentTestFailed()) return;
            const QString que = QString::fromUtf8(paso.que);
            QVERIFY2(frm->Carpeta() == paso.carpeta.string(), qPrintable(que + ": " + QString::fromStdString(frm->Carpeta())));
            QVERIFY2(DrvLst()->currentText() == QString::fromStdString(zvimport::TextoUnidad(unidades[paso.unidad])),
                     qPrintable(que + ": " + DrvLst()->currentText()));
            std::vector<QString> filas;
            for (int i = 0; i < DirList()->count(); ++i) filas.push_back(DirList()->item(i)->text().trimmed());
            QVERIFY2(filas == paso.filas, qPrintable(que + ": " + QStringList(filas.begin(), filas.end()).join(", ")));
            // Row 0 carries the drive's root and the current row carries the folder, in
            // Qt::UserRole.
            QCOMPARE(DirList()->item(0)->data(Qt::UserRole).toString(), QString::fromStdString(unidades[paso.unidad].raiz));
            QCOMPARE(DirList()->currentItem()->data(Qt::UserRole).toString(), QString::fromStdString(paso.carpeta.string()));
        }
        QVERIFY(mensajes.shown.empty());
    }

    void enterMovesToTheNextControlAndNeverStartsAnImport() {
        Abre();
        // Activation is awaited so key clicks reach a focused widget in an active window.
        frm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frm.get()));
        Prepara();
        struct Paso {
            QWidget* desde;
            const char* hacia;
        };
        // Return on each control moves the focus to the next control in the tab order.
        const Paso pasos[] = {
            {CmbRuc(), "MkePeriodo"}, {DrvLst(), "DirList"}, {DirList(), "flListaFiles"}, {Archivos(), "CmdGrabar"}};
        for (const auto& p : pasos) {
            p.desde->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), p.desde);
            QTest::keyClick(p.desde, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString(p.hacia));
        }
        // Return in the period field must neither import nor show a message.
        MkePeriodo()->setFocus();
        QTest::keyClick(MkePeriodo(), Qt::Key_Return);
        QCOMPARE(Cuenta("CAB"), 0L);
        QVERIFY(mensajes.shown.empty());

        // Typing a folder's first letters finds it; the space bar opens it.
        fs::create_directories(uno / "sub");
        fs::create_directories(uno / "otra");
        // Opening row 0 reads the folder again, so the new folders appear in the list.
        emit DirList()->itemDoubleClicked(DirList()->item(0));
        DirList()->setFocus();
        // Typing "su" moves the current row to "sub"; the space bar opens it.
        QTest::keyClicks(DirList(), "su");
        QCOMPARE(DirList()->currentItem()->text(), QString("sub"));
        QTest::keyClick(DirList(), Qt::Key_Space);
        QCOMPARE(frm->Carpeta(), (uno / "sub").string());
    }

    // Enter on the focused "&Aceptar" imports, as the keyboard road from the
    // folder list through the file list expects; Enter on the focused
    // "&Salir" closes the form.
    void enterOnAFocusedButtonPressesIt() {
        Abre();
        frm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frm.get()));
        Prepara();
        DirList()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(DirList()));
        // Return moves from the folder list to the file list and then to "&Aceptar", where it
        // imports.
        QTest::keyClick(DirList(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Archivos()));
        QTest::keyClick(Archivos(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Aceptar()));
        QTest::keyClick(Aceptar(), Qt::Key_Return);
        QCOMPARE(Cuenta("CAB"), 1L);
        QVERIFY(frm->isVisible());
        auto* salir = Hijo<QPushButton>("CmdCancelar");
        salir->setFocus();
        // The keypad Enter on the focused "&Salir" closes the form.
        QTest::keyClick(salir, Qt::Key_Enter);
        QVERIFY(!frm->isVisible());
    }

    // ---- the main window opens it ---------------------------------------------

    void theMenuItemAndToolbarButtonFourOpenTheForm() {
        // The forms must be registered before the main window can open them; terminar is a no-op
        // here.
        zvform::RegistraFormularios();
        zvform::ui::MDIFrm principal;
        principal.terminar = [](int) {};
        // The form runs modally, so accion returns only once it closes. The zero-delay timer fires
        // inside that modal loop, records the modal widget's object name and closes it.
        auto abre = [&](const std::function<void()>& accion) {
            QString abierto;
            QTimer::singleShot(0, [&] {
                QWidget* modal = QApplication::activeModalWidget();
                if (modal) abierto = modal->objectName();
                if (modal) modal->close();
            });
            accion();
            return abierto;
        };
        // Toolbar button 4 and the mnuImportar action must both open FrmImportar.
        QCOMPARE(abre([&] { principal.Toolbar1_ButtonClick(4); }), QString("FrmImportar"));
        QAction* item = principal.findChild<QAction*>("mnuImportar");
        QVERIFY(item);
        QCOMPARE(abre([&] { item->trigger(); }), QString("FrmImportar"));
    }
};

// Creates the application object and runs every private slot of FrmImportarTest.
QTEST_MAIN(FrmImportarTest)
#include "frm_importar_test.moc"
