// A commit reported as done survives a power cut, whatever journal mode the
// file was left in: every open puts it in write-ahead-log mode with full
// synchronous and checks it, and a file that cannot take that mode is not
// opened.
#include <sqlite3.h>

#include <string>

#include "tests/dao/dao_fixture.h"
#include "tests/support/conexion_prueba.h"
#include "tests/support/corte_luz.h"

namespace daotest {
namespace {

std::string Pragma(const dao::Database& db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    std::string valor;
    if (sqlite3_prepare_v2(zvtest::Conexion(db), sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        valor = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    return valor;
}

// The file as another program may have left it: in a journal mode of its own.
void DejaEnModo(const std::string& ruta, const char* modo) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(ruta.c_str(), &raw), SQLITE_OK);
    const std::string sql = std::string("PRAGMA journal_mode = ") + modo;
    ASSERT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
}

class CorteDeLuzTest : public DaoTest {
protected:
    void SetUp() override {
        DaoTest::SetUp();
        db->Execute("CREATE TABLE T (n Long)");
        db->Close();
        db.reset();
    }
    long Filas(dao::Database& base) {
        return base.OpenRecordset("SELECT count(*) FROM T", dao::dbOpenSnapshot)->Fields(0).AsLong();
    }
};

const char* const kModos[] = {"DELETE", "TRUNCATE", "PERSIST", "WAL"};

TEST_F(CorteDeLuzTest, EveryOpenLeavesTheFileInTheLogWithFullSynchronous) {
    for (const char* modo : kModos) {
        DejaEnModo(dbPath, modo);
        auto base = engine->OpenDatabase(dbPath);
        EXPECT_EQ(Pragma(*base, "PRAGMA journal_mode"), "wal") << modo;
        EXPECT_EQ(Pragma(*base, "PRAGMA synchronous"), "2") << modo;
        // A second program opening it meanwhile finds it so as well.
        auto otra = OpenSecond();
        EXPECT_EQ(Pragma(*otra, "PRAGMA synchronous"), "2") << modo;
    }
}

TEST_F(CorteDeLuzTest, CommitsReportedAsDoneSurviveAPowerCutWhateverModeTheFileWasIn) {
    for (const char* modo : kModos) {
        DejaEnModo(dbPath, modo);
        long antes = 0;
        {
            zvtest::CorteDeLuz corte;
            auto base = engine->OpenDatabase(dbPath);
            antes = Filas(*base);
            for (int i = 0; i < 8; ++i) {
                base->BeginTrans();
                base->Execute("INSERT INTO T (n) VALUES (?)", {i});
                base->CommitTrans();
            }
            base->Execute("INSERT INTO T (n) VALUES (99)");  // a statement on its own commits too
            corte.Corta();
            base->Close();
            corte.Restablece();
        }
        auto base = engine->OpenDatabase(dbPath);
        EXPECT_EQ(Filas(*base), antes + 9) << modo;
        EXPECT_EQ(Pragma(*base, "PRAGMA integrity_check"), "ok") << modo;
    }
}

TEST_F(CorteDeLuzTest, AFileThatCannotHoldTheLogIsNotOpenedAndTheMessageSaysWhy) {
    DejaEnModo(dbPath, "DELETE");
    zvtest::CorteDeLuz sinMemoria(/*sinMemoriaCompartida*/ true);
    EXPECT_EQ(ErrorOf([&] { engine->OpenDatabase(dbPath); }), dao::err::NotDurable);
    ASSERT_FALSE(engine->Errors().empty());
    const std::string& texto = engine->Errors()[0].description;
    EXPECT_EQ(texto.rfind("No se puede asegurar la base de datos '" + dbPath + "'", 0), 0u) << texto;
    EXPECT_NE(texto.find("corte de energía"), std::string::npos) << texto;
}

}  // namespace
}  // namespace daotest
