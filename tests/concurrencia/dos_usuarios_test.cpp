// Two users of one database file, each a process of its own
// (zv_usuario_prueba), their turns given by the test: one is held where the
// other's work must fall, so that the race comes out the same every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include "platform/dao/dao.h"
#include "shared/cuentas.h"
#include "tests/declaration/entorno.h"
#include "tests/concurrencia/usuario.h"
#include "tests/support/support.h"

namespace zvconcurrencia {
namespace {

namespace fs = std::filesystem;
using zvdecl::prueba::kPeriodo;
using zvdecl::prueba::kRazon;
using zvdecl::prueba::kRuc;

constexpr const char* kArchivo = "084120230120555555556.TXT";

class DosUsuarios : public testing::Test {
protected:
    static void SetUpTestSuite() {
        zvtest::Installation::Options opciones;
        opciones.runSetup = true;
        instalacion_ = std::make_unique<zvtest::Installation>(opciones);
    }
    static void TearDownTestSuite() { instalacion_.reset(); }

    void SetUp() override { Reinicia(); }

    // The declarant alone, no declaration, the first user's file in place.
    void Reinicia() {
        base_ = instalacion_->Open(zv::cuentas::Zvform());
        for (const char* tabla : {"F841DETDES", "CAB", "DET", "CONT", "SPOOL"})
            base_->Execute(std::string("DELETE FROM ") + tabla);
        base_->Execute("INSERT INTO CONT (Tip_doc_d, Doc_id_d, nombre, Usuario) VALUES (6, ?, ?, ?)",
                       {kRuc, kRazon, instalacion_->user});
        for (const auto& f : fs::recursive_directory_iterator(instalacion_->folder))
            if (f.path().extension() == ".Log") fs::remove(f.path());
        Archivo("primero", zvtest::Bytes(zvtest::SourceDir() / "tests/import/data/limpio.txt"));
    }

    // An affiliates file of the declaration in a folder of its own.
    fs::path Archivo(const std::string& carpeta, const std::string& bytes) {
        const fs::path ruta = dir_.path() / carpeta;
        fs::create_directories(ruta);
        std::ofstream(ruta / kArchivo, std::ios::binary) << bytes;
        return ruta;
    }

    std::unique_ptr<Usuario> Inicia(const std::vector<std::string>& argumentos) {
        const fs::path carpeta = dir_.path() / ("usuario" + std::to_string(++usuarios_));
        fs::create_directories(carpeta);
        return std::make_unique<Usuario>(argumentos, instalacion_->Env(), carpeta);
    }

    // The first user's import, whole.
    void Importa() {
        auto usuario = Inicia({"importa", (dir_.path() / "primero").string()});
        ASSERT_TRUE(usuario->EsperaSuTurno()) << usuario->Mensajes();
        usuario->DaleSuTurno();
        ASSERT_EQ(usuario->Fin(), 0) << usuario->Mensajes();
    }

    long Cuenta(const std::string& tabla) {
        auto rs = base_->OpenRecordset("SELECT COUNT(*) FROM " + tabla, dao::dbOpenSnapshot);
        return static_cast<long>(rs->Fields(0).AsLong());
    }

    std::vector<std::string> Documentos() {
        std::vector<std::string> out;
        auto rs = base_->OpenRecordset("SELECT Num_Doctrab FROM F841DETDES ORDER BY Num_Doctrab", dao::dbOpenSnapshot);
        for (; !rs->EOF_(); rs->MoveNext()) out.push_back(rs->Fields(0).AsText());
        return out;
    }

    std::string Casilla(const std::string& casilla) {
        auto rs = base_->OpenRecordset("SELECT i_valor FROM DET WHERE doc_id_d = ? AND periodo = ? AND casilla = ?",
                                       dao::dbOpenSnapshot, {kRuc, kPeriodo, casilla});
        return rs->EOF_() ? "<sin fila>" : rs->Fields(0).AsText();
    }

    bool HayRegistroDeRechazos() {
        for (const auto& f : fs::recursive_directory_iterator(instalacion_->folder))
            if (f.path().extension() == ".Log") return true;
        return false;
    }

    static std::unique_ptr<zvtest::Installation> instalacion_;
    zvtest::TempDir dir_;
    std::unique_ptr<dao::Database> base_;
    int usuarios_ = 0;
};

std::unique_ptr<zvtest::Installation> DosUsuarios::instalacion_;

// The same lines with other affiliates' documents: a file of its own for
// the same declarant and period.
std::string OtrosAfiliados(std::string bytes) {
    for (const auto& [de, a] : {std::pair<std::string, std::string>{"|12345678|", "|87654321|"},
                                {"|AB12345|", "|AB54321|"},
                                {"|P0123456789ABCD|", "|P0123456789ABCE|"}}) {
        auto en = bytes.find(de);
        if (en != std::string::npos) bytes.replace(en, de.size(), a);
    }
    return bytes;
}

// Both users chose the declarant and period while none was registered; the
// second goes on once the first has committed. Its check inside its own
// write transaction finds the declaration: it is told so and writes
// nothing, and the program goes on.
TEST_F(DosUsuarios, LaSegundaImportacionDeLaMismaDeclaracionSoloAvisaQueYaExiste) {
    const std::string limpio = zvtest::Bytes(zvtest::SourceDir() / "tests/import/data/limpio.txt");
    struct Caso {
        const char* nombre;
        std::string bytes;
    };
    for (const Caso& caso : {Caso{"el mismo archivo", limpio}, Caso{"otro archivo", OtrosAfiliados(limpio)}}) {
        SCOPED_TRACE(caso.nombre);
        Reinicia();
        const fs::path segunda = Archivo("segundo", caso.bytes);
        auto primero = Inicia({"importa", (dir_.path() / "primero").string()});
        auto segundo = Inicia({"importa", segunda.string()});
        ASSERT_TRUE(primero->EsperaSuTurno()) << primero->Mensajes();
        ASSERT_TRUE(segundo->EsperaSuTurno()) << segundo->Mensajes();
        primero->DaleSuTurno();
        ASSERT_EQ(primero->Fin(), 0) << primero->Mensajes();
        segundo->DaleSuTurno();
        const int fin = segundo->Fin();
        const std::string mensajes = segundo->Mensajes();

        EXPECT_EQ(fin, 0) << mensajes;
        EXPECT_NE(mensajes.find("Ya existe una declaración para el RUC y periodo seleccionado."), std::string::npos)
            << mensajes;
        EXPECT_EQ(mensajes.find("Error crítico"), std::string::npos) << mensajes;
        EXPECT_EQ(mensajes.find("rechazados"), std::string::npos) << mensajes;
        EXPECT_FALSE(HayRegistroDeRechazos());
        // The first declaration, whole and alone.
        EXPECT_EQ(Cuenta("CAB"), 1);
        EXPECT_EQ(Documentos(), (std::vector<std::string>{"12345678", "AB12345", "P0123456789ABCD"}));
        EXPECT_EQ(Casilla("593"), "3");
    }
}

// A save of a declaration opened from the list, after another user deleted
// it: nothing is put back, and the user is told why.
TEST_F(DosUsuarios, GrabarUnaDeclaracionQueOtroEliminoNoLaRehace) {
    Importa();
    ASSERT_EQ(Cuenta("CAB"), 1);
    auto graba = Inicia({"graba"});
    ASSERT_TRUE(graba->EsperaSuTurno()) << graba->Mensajes();
    auto elimina = Inicia({"elimina"});
    ASSERT_EQ(elimina->Fin(), 0) << elimina->Mensajes();
    ASSERT_EQ(Cuenta("CAB"), 0);
    graba->DaleSuTurno();
    const int fin = graba->Fin();
    const std::string mensajes = graba->Mensajes();

    EXPECT_EQ(fin, 0) << mensajes;
    EXPECT_NE(mensajes.find("La declaración fue eliminada por otro usuario mientras la tenía abierta. No se grabó "
                            "nada."),
              std::string::npos)
        << mensajes;
    EXPECT_EQ(mensajes.find("satisfactoriamente"), std::string::npos) << mensajes;
    EXPECT_EQ(Cuenta("CAB"), 0);
    EXPECT_EQ(Cuenta("DET"), 0);
    EXPECT_EQ(Cuenta("F841DETDES"), 0);
}

// The write lock held by another user for longer than the engine waits: the
// import waits that long, then asks whether to try again (the default,
// with nobody to answer, is to cancel); it cancels without writing, and the
// program goes on.
TEST_F(DosUsuarios, UnaImportacionQueNoObtieneLaEscrituraPreguntaYNoTerminaElPrograma) {
    auto otro = instalacion_->Open(zv::cuentas::Zvform());
    otro->BeginTrans();  // holds the write lock until the end of the import
    otro->Execute("DELETE FROM SPOOL");
    auto usuario = Inicia({"importa", (dir_.path() / "primero").string()});
    ASSERT_TRUE(usuario->EsperaSuTurno()) << usuario->Mensajes();
    usuario->DaleSuTurno();
    const int fin = usuario->Fin();
    otro->Rollback();
    const std::string mensajes = usuario->Mensajes();

    EXPECT_EQ(fin, 0) << mensajes;
    EXPECT_NE(mensajes.find("Se ha excedido del número máximo de reintentos de acceso a una tabla."), std::string::npos)
        << mensajes;
    EXPECT_EQ(mensajes.find("Error crítico"), std::string::npos) << mensajes;
    EXPECT_EQ(Cuenta("CAB"), 0);
    EXPECT_EQ(Cuenta("F841DETDES"), 0);
}

}  // namespace
}  // namespace zvconcurrencia
