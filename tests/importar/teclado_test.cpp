// The import form on a real X server, worked with the keyboard alone: Tab
// presses sent through XTest (xdotool) walk the controls in reading order,
// and the file list chooses the file its focus frame lands on.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <filesystem>
#include <memory>

#include "formulario/app/abridores.h"
#include "formulario/core/errores.h"
#include "formulario/core/estado.h"
#include "formulario/core/inicio.h"
#include "formulario/core/termina.h"
#include "formulario/core/ui/mdi_frm.h"
#include "formulario/import/ui/frm_importar.h"
#include "formulario/import/unidades.h"
#include "platform/dao/dao.h"
#include "platform/msgbox.h"
#include "tests/support/servidor_x.h"
#include "tests/support/support.h"

namespace fs = std::filesystem;
using zvform::Estado;
using zvimport::ui::FrmImportar;

namespace {

constexpr const char* kTitulo = "Importar información de afiliados";
constexpr const char* kArchivo = "084120080120142829551.TXT";

struct ProgramaTerminado {
    int codigo;
};

QString Enfocado() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "<nadie>"; }

}  // namespace

class FrmImportarTecladoTest : public QObject {
    Q_OBJECT
    std::unique_ptr<zvtest::Installation> instalacion;
    std::unique_ptr<zvtest::TempDir> dir;
    fs::path carpetaInicial = fs::current_path();
    zv::ScriptedMessages mensajes;
    std::unique_ptr<FrmImportar> frm;
    std::string display = qEnvironmentVariable("DISPLAY").toStdString();

    template <class T>
    T* Hijo(const char* nombre) { return frm->findChild<T*>(nombre); }
    QListWidget* Archivos() { return Hijo<QListWidget>("flListaFiles"); }

    long Cabeceras() {
        auto rs = Estado::G().gBase->OpenRecordset("SELECT COUNT(*) FROM CAB", dao::dbOpenSnapshot);
        return static_cast<long>(rs->Fields(0).AsLong());
    }

    // The form up, with the keyboard focus of the display.
    void Abre() {
        frm = std::make_unique<FrmImportar>();
        frm->show();
        QVERIFY(QTest::qWaitForWindowExposed(frm.get()));
        QVERIFY(zvtest::EnfocaVentana(display, kTitulo));
        // Waits for Qt to see the form as the active window after the window manager is asked to
        // focus it by title, because xdotool key presses go to whichever window holds the X focus.
        QTRY_VERIFY(frm->isActiveWindow());
    }
    // Keys go through the X server rather than QTest, so Qt's real focus chain and key handling
    // are what get exercised.
    void Tecla(const char* tecla) { QVERIFY(zvtest::Xdotool(display, {"key", tecla})); }

private slots:
    void initTestCase() {
        // An empty DISPLAY stops the whole test case here, before any installation is built.
        QVERIFY2(!display.empty(), "run on an X server (zv_con_servidor_x)");
        // Built once for all tests; its folder supplies the demo file that each init copies.
        instalacion = std::make_unique<zvtest::Installation>(zvtest::Installation::Options{.demo = true, .runSetup = true});
    }
    void cleanupTestCase() { instalacion.reset(); }

    void init() {
        Estado::Reset();
        dir = std::make_unique<zvtest::TempDir>();
        zv::SetMessageService(&mensajes);
        mensajes.shown.clear();
        zvform::FijaCarpetaErrorLog(dir->path());
        // A call that would end the program throws instead, so it unwinds into the failing test
        // and doesn't exit the process.
        zvform::InstalaTerminador([](int codigo) { throw ProgramaTerminado{codigo}; });
        QVERIFY(zvform::LeerIni());
        // The tables are emptied before each test, so Cabeceras starts at zero and reads 1 only
        // after the one import.
        for (const char* tabla : {"F841DETDES", "CAB", "DET", "SPOOL"})
            Estado::G().gBase->Execute(std::string("DELETE FROM ") + tabla);
        const fs::path uno = dir->path() / "uno";
        fs::create_directories(uno);
        fs::copy_file(instalacion->folder / "demo" / kArchivo, uno / kArchivo);
        // The drive list then offers one unit, "UNO", whose folder holds only the demo file, so
        // the file list can show at most that one entry.
        zvimport::FuenteDeUnidades() = [uno] { return std::vector<zvimport::Unidad>{{"UNO", uno.string(), false}}; };
        // Stubbed to report success, so finishing an import opens no report window during the
        // test.
        zvform::ui::MDIFrm::Abridores().muestraReporte = [](const std::string&, const std::string&) { return true; };
    }
    void cleanup() {
        // The form is destroyed first, before the hooks and state it may still use are reset.
        frm.reset();
        zvform::ui::MDIFrm::Abridores() = {};
        zvimport::FuenteDeUnidades() = zvimport::UnidadesDelSistema;
        zvform::InstalaTerminador(nullptr);
        zvform::FijaCarpetaErrorLog({});
        zv::SetMessageService(nullptr);
        // The code under test may change the working directory, so the one from construction is
        // restored.
        fs::current_path(carpetaInicial);
        Estado::Reset();
        dir.reset();
    }

    void tabFollowsTheReadingOrder() {
        Abre();
        // Focus is placed directly on the first control, so the Tab walk starts from a known
        // point.
        Hijo<QComboBox>("CmbRuc")->setFocus();
        QTRY_COMPARE(Enfocado(), QString("CmbRuc"));
        for (const char* siguiente :
             {"MkePeriodo", "DrvLst", "DirList", "flListaFiles", "CmdGrabar", "CmdCancelar", "CmbRuc"}) {
            Tecla("Tab");
            QTRY_COMPARE(Enfocado(), QString(siguiente));
        }
        // From CmbRuc, Shift+Tab steps back to the last control of the cycle.
        Tecla("shift+Tab");
        QTRY_COMPARE(Enfocado(), QString("CmdCancelar"));
    }

    // Declarant, period, Tab into the file list, Tab, space: the import runs.
    void theFileTheFocusLandsOnIsImported() {
        Abre();
        Hijo<QComboBox>("CmbRuc")->setFocus();
        QTRY_COMPARE(Enfocado(), QString("CmbRuc"));
        Tecla("Down");  // the first declarant: the demo file's
        QTRY_COMPARE(Hijo<QComboBox>("CmbRuc")->currentIndex(), 0);
        Tecla("Tab");
        QTRY_COMPARE(Enfocado(), QString("MkePeriodo"));
        // Home puts the cursor at the start of the field, so the six digits fill it from the first
        // position; "012008" then reads "01/2008" with the slash supplied by the field.
        Tecla("Home");
        for (const char* digito : {"0", "1", "2", "0", "0", "8"}) Tecla(digito);
        QTRY_COMPARE(Hijo<QLineEdit>("MkePeriodo")->text(), QString("01/2008"));
        QTRY_COMPARE(Archivos()->count(), 1);
        // Before the list gets focus nothing is selected; after Tab lands on it, one item is
        // selected and it is the current one.
        QVERIFY(Archivos()->selectedItems().isEmpty());
        for (const char* siguiente : {"DrvLst", "DirList", "flListaFiles"}) {
            Tecla("Tab");
            QTRY_COMPARE(Enfocado(), QString(siguiente));
        }
        QCOMPARE(Archivos()->selectedItems().size(), 1);
        QCOMPARE(Archivos()->currentItem(), Archivos()->selectedItems().front());
        Tecla("Tab");
        QTRY_COMPARE(Enfocado(), QString("CmdGrabar"));
        Tecla("space");
        // QTRY keeps polling while the import runs; a CAB count of 1 shows the focused file was
        // read.
        QTRY_COMPARE(Cabeceras(), 1L);
        // No shown message may report a missing file, which would mean a different file than the
        // one focused was looked for.
        for (const auto& m : mensajes.shown)
            QVERIFY2(m.text.find("No se ha encontrado el archivo") == std::string::npos, m.text.c_str());
    }
};

QTEST_MAIN(FrmImportarTecladoTest)

#include "teclado_test.moc"
