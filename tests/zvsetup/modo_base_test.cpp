// Whatever journal mode the shared database was left in, every program that
// opens it leaves it in write-ahead-log mode, where a commit is flushed to
// the disk before it is reported (the open itself is in the database layer;
// here the built programs are seen to go through it).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;

// The file format's write and read versions (bytes 18 and 19 of the header):
// 2 in write-ahead-log mode, 1 with a rollback journal.
int VersionDeEscritura(const fs::path& base) {
    const std::string bytes = zvtest::Bytes(base);
    return bytes.size() > 19 ? bytes[18] * 10 + bytes[19] : -1;
}

void DejaConDiarioDeReversion(const fs::path& base) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(base.c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    ASSERT_EQ(VersionDeEscritura(base), 11);
}

TEST(ModoDeLaBase, EveryProgramLeavesARollbackJournalDatabaseInTheLog) {
    const std::string clave = "0620100000001    08412008010ABCD1234";
    struct Caso {
        const char* programa;
        std::vector<std::string> argumentos;
    };
    const Caso casos[] = {{"zvsetup", {}}, {"zvcheck", {clave}}, {"zvreport", {clave}}};
    zvtest::Installation inst(zvtest::Installation::Options{.runSetup = true});
    for (const auto& c : casos) {
        DejaConDiarioDeReversion(inst.database);
        auto r = inst.RunProgram(c.programa, c.argumentos);
        EXPECT_EQ(VersionDeEscritura(inst.database), 22) << c.programa << ": " << r.err;
    }
}

}  // namespace
