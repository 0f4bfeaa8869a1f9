// Transactions of the layer: levels inside levels (savepoints), and the
// guard that rolls its level back when its scope is left without a commit.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dao/transaction.h"
#include "tests/dao/dao_fixture.h"

namespace daotest {
namespace {

class TransaccionTest : public DaoTest {
protected:
    void SetUp() override {
        DaoTest::SetUp();
        db->Execute("CREATE TABLE T (n Long)");
    }
    void Fila(int n) { db->Execute("INSERT INTO T (n) VALUES (?)", {n}); }
    // The rows as another connection sees them: only what was committed.
    std::vector<long> Guardadas() {
        if (!otra_) otra_ = OpenSecond();
        std::vector<long> out;
        auto rs = otra_->OpenRecordset("SELECT n FROM T ORDER BY n", dao::dbOpenSnapshot);
        for (; !rs->EOF_(); rs->MoveNext()) out.push_back(rs->Fields(0).AsLong());
        return out;
    }
    std::unique_ptr<dao::Database> otra_;
};

using Filas = std::vector<long>;

// An inner level rolled back while the engine still holds the outer
// transaction undoes only its own rows: the outer level goes on, writes
// more, nests again and commits what it kept.
TEST_F(TransaccionTest, UnNivelInternoDeshechoDejaElExternoComoEstaba) {
    db->BeginTrans();
    Fila(1);
    db->BeginTrans();
    Fila(2);
    db->BeginTrans();
    Fila(3);
    db->Rollback();  // the third level
    EXPECT_TRUE(db->InTransaction());
    Fila(4);
    db->CommitTrans();  // the second level, into the first
    db->BeginTrans();
    Fila(5);
    db->Rollback();
    EXPECT_TRUE(db->InTransaction());
    Fila(6);
    EXPECT_EQ(Guardadas(), Filas{}) << "nothing is committed before the outer level";
    db->CommitTrans();
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(Guardadas(), (Filas{1, 2, 4, 6}));
}

TEST_F(TransaccionTest, LaGuardiaConfirmaSoloCuandoSeLePide) {
    {
        dao::Transaction t(*db);
        Fila(1);
        t.Commit();
        EXPECT_FALSE(t.Open());
    }
    EXPECT_FALSE(db->InTransaction());
    {
        dao::Transaction t(*db);
        Fila(2);
    }
    EXPECT_FALSE(db->InTransaction());
    try {
        dao::Transaction t(*db);
        Fila(3);
        throw std::runtime_error("un paso que falla");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(Guardadas(), Filas{1});
}

// Inside another level the guard is a savepoint of it: leaving its scope
// undoes its rows only, and the outer level still decides for the rest.
TEST_F(TransaccionTest, UnaGuardiaDentroDeOtraDeshaceSoloLoSuyo) {
    {
        dao::Transaction externa(*db);
        Fila(1);
        {
            dao::Transaction interna(*db);
            Fila(2);
        }
        EXPECT_TRUE(db->InTransaction());
        {
            dao::Transaction interna(*db);
            Fila(3);
            interna.Commit();
        }
        externa.Commit();
    }
    EXPECT_EQ(Guardadas(), (Filas{1, 3}));
    {
        dao::Transaction externa(*db);
        Fila(4);
        dao::Transaction interna(*db);
        Fila(5);
        interna.Commit();
    }
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(Guardadas(), (Filas{1, 3}));
}

TEST_F(TransaccionTest, UnaGuardiaCerradaNoTocaElNivelDeOtro) {
    dao::Transaction externa(*db);
    Fila(1);
    {
        dao::Transaction interna(*db);
        interna.Rollback();
        EXPECT_FALSE(interna.Open());
        EXPECT_EQ(ErrorOf([&] { interna.Commit(); }), dao::err::NoTransaction);
        interna.Rollback();  // nothing more to undo
    }
    EXPECT_TRUE(db->InTransaction());
    externa.Commit();
    EXPECT_EQ(Guardadas(), Filas{1});
}

// The database closed under an open guard: its rollback at the end of the
// scope finds nothing and says nothing.
TEST_F(TransaccionTest, LaGuardiaSobreviveALaBaseCerrada) {
    dao::Transaction t(*db);
    Fila(1);
    db->Close();
    EXPECT_EQ(ErrorOf([&] { t.Commit(); }), dao::err::InvalidObject);
    EXPECT_TRUE(t.Open());
}

}  // namespace
}  // namespace daotest
