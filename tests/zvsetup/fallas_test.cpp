// A disk that fails one flush of the database while zvsetup runs (an I/O
// error, EIO), tried at every flush of a run in turn: the run either tells
// the failure and ends with a non-zero exit, or leaves the installation
// whole. It never ends as a success with a surname column that refuses
// empty text, which would later refuse an import of a valid file.
#include <cstdlib>

#include "shared/cuentas.h"
#include "tests/zvsetup/ayuda.h"

namespace zvsetup_test {
namespace {

bool ApellidosAdmitenVacio(dao::Database& db) {
    for (const char* tabla : {"F841DETDES", "HF841DETDES"}) {
        const auto def = db.FindTableDef(tabla);
        if (!def) return false;
        for (const char* campo : {"Nom_ApePat", "Nom_ApeMat"}) {
            const dao::Field* f = def->FindField(campo);
            if (!f || !f->AllowZeroLength()) return false;
        }
    }
    return true;
}

TEST(FallaDeDisco, CadaFlushQueFallaSeInformaOLaInstalacionQuedaEntera) {
    int informadas = 0;
    for (int n = 1;; ++n) {
        ASSERT_LT(n, 500) << "the fault never stops being met";
        SCOPED_TRACE("flush " + std::to_string(n));
        zvtest::Installation inst;
        const fs::path marca = inst.folder / "falla-cumplida";
        auto env = inst.Env();
        env["LD_PRELOAD"] = ZVTEST_SYNC_QUE_FALLA;
        // A sanitized program would refuse a library loaded before its runtime.
        const char* asan = std::getenv("ASAN_OPTIONS");
        env["ASAN_OPTIONS"] = std::string(asan ? asan : "") + ":verify_asan_link_order=0";
        env["ZVTEST_SYNC_ARCHIVO"] = inst.database.string();
        env["ZVTEST_SYNC_FALLA"] = std::to_string(n);
        env["ZVTEST_SYNC_MARCA"] = marca.string();
        const auto r = zvtest::Run("zvsetup", {}, env);
        if (!fs::exists(marca)) {
            // The run had fewer flushes: every one of them has been tried.
            EXPECT_EQ(r.exitCode, 0) << r.err;
            break;
        }
        if (r.exitCode != 0) {
            // 3043: the engine's disk error.
            EXPECT_NE(r.err.find("3043"), std::string::npos) << r.err;
            ++informadas;
            continue;
        }
        EXPECT_EQ(r.err, "");
        auto db = inst.Open(zv::cuentas::Zvsetup());
        EXPECT_TRUE(ApellidosAdmitenVacio(*db)) << "exit 0 with a surname refusing empty text";
        db->Close();
    }
    EXPECT_GT(informadas, 0);
}

}  // namespace
}  // namespace zvsetup_test
