// KeyLookup: how many rows hold a key, asked row after row while its
// RowInserter writes them, in a transaction and outside one.
#include <string>
#include <vector>

#include "platform/dao/key_lookup.h"
#include "platform/dao/row_inserter.h"
#include "tests/dao/dao_fixture.h"

namespace daotest {
namespace {

class KeyLookupTest : public DaoTest {
protected:
    void SetUp() override {
        DaoTest::SetUp();
        db->Execute("CREATE TABLE K (a Text(10), b Text(10), v Long)");
    }
    static std::vector<dao::Value> Fila(const std::string& a, const std::string& b) { return {a, b, 1}; }
    static std::vector<dao::Value> Clave(const std::string& a, const std::string& b) { return {a, b}; }
    void ConSql(const std::string& a, const std::string& b) {
        db->Execute("INSERT INTO K (a, b, v) VALUES (?, ?, 2)", {a, b});
    }
    const std::string cuenta_ = "SELECT COUNT(*) FROM K WHERE a = ? AND b = ?";
};

// The declarant's scope held no row when the transaction began: the keys
// written since through the lookup are found, compared as the table compares
// them, and so is a row another statement of the connection wrote.
TEST_F(KeyLookupTest, VeLasClavesEscritasAntesEnLaMismaTransaccion) {
    dao::RowInserter filas(*db, "K");
    dao::KeyLookup claves(filas, cuenta_, {"a", "b"}, 1);
    db->BeginTrans();
    EXPECT_EQ(claves.Count(Clave("x", "1")), 0);
    claves.Insert(Fila("x", "1"));
    claves.Insert(Fila("x", "2"));
    EXPECT_EQ(claves.Count(Clave("x", "1")), 1);
    EXPECT_EQ(claves.Count(Clave("X", "2")), 1);
    EXPECT_EQ(claves.Count(Clave("x", "3")), 0);
    EXPECT_EQ(claves.Count(Clave("y", "1")), 0);
    ConSql("x", "9");
    EXPECT_EQ(claves.Count(Clave("x", "9")), 1);
    claves.Insert(Fila("x", "4"));
    EXPECT_EQ(claves.Count(Clave("x", "4")), 1);
    EXPECT_EQ(claves.Count(Clave("x", "5")), 0);
    db->CommitTrans();

    // A new transaction over a scope that holds rows asks the table.
    db->BeginTrans();
    EXPECT_EQ(claves.Count(Clave("x", "1")), 1);
    claves.Insert(Fila("x", "6"));
    EXPECT_EQ(claves.Count(Clave("x", "6")), 1);
    EXPECT_EQ(claves.Count(Clave("x", "7")), 0);
    db->Rollback();
    EXPECT_EQ(claves.Count(Clave("x", "6")), 0);
}

TEST_F(KeyLookupTest, VeLasFilasQueYaEstabanYLasEscritasFueraDeUnaTransaccion) {
    ConSql("y", "1");
    dao::RowInserter filas(*db, "K");
    dao::KeyLookup claves(filas, cuenta_, {"a", "b"}, 1);
    db->BeginTrans();
    EXPECT_EQ(claves.Count(Clave("y", "2")), 0);
    EXPECT_EQ(claves.Count(Clave("Y", "1")), 1);
    claves.Insert(Fila("y", "2"));
    EXPECT_EQ(claves.Count(Clave("y", "2")), 1);
    db->CommitTrans();
    claves.Insert(Fila("z", "1"));
    EXPECT_EQ(claves.Count(Clave("z", "1")), 1);
    EXPECT_EQ(claves.Count(Clave("z", "2")), 0);
}

}  // namespace
}  // namespace daotest
