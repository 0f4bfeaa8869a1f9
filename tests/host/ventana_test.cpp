// Zarvomat's send button used from the keyboard on a real X server: the
// keys go through XTest, the real zvcheck and zvreport run, and the send
// lands in HCAB, HDET and HF841DETDES.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/dao/dao.h"
#include "shared/cuentas.h"
#include "tests/support/servidor_x.h"
#include "tests/support/support.h"

namespace {

const std::string kRuc = "20142829551";
const std::string kPeriodo = "200801";

// Polls the condition until it holds or the bound passes.
bool Espera(const std::function<bool()>& condicion, int segundos = 60) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(segundos);
    while (std::chrono::steady_clock::now() < limite) {
        if (condicion()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condicion();
}

class VentanaAnfitrion : public ::testing::Test {
protected:
    VentanaAnfitrion() : inst(zvtest::Installation::Options{.demo = true, .runSetup = true}) {
        chmod(runtime.path().c_str(), 0700);
    }

    std::map<std::string, std::string> Env() const {
        return zvtest::EnPantalla(inst.Env(), x, runtime.path().string());
    }

    // A declaration saved consistent, whose boxes agree with its one affiliate.
    void Registra() {
        auto base = inst.Open(zv::cuentas::Zvsetup());
        base->Execute(
            "INSERT INTO CAB (tip_doc_d, doc_id_d, periodo, formulario, semana, estado, cNumero) "
            "VALUES (6, ?, ?, '0841', 0, 0, '000000')",
            {kRuc, kPeriodo});
        for (auto [casilla, valor] :
             std::vector<std::pair<std::string, std::string>>{{"590", "100"}, {"591", "20"}, {"592", "5"}})
            base->Execute(
                "INSERT INTO DET (tip_doc_d, doc_id_d, periodo, formulario, semana, casilla, i_valor, cNumero) "
                "VALUES (6, ?, ?, '0841', 0, ?, ?, '000000')",
                {kRuc, kPeriodo, casilla, valor});
        base->Execute(
            "INSERT INTO F841DETDES (tip_doc_d, doc_id_d, periodo, formulario, Num_RUCEmpl, Tip_Doctrab, "
            "Num_Doctrab, Mes_deveng, Mto_AporteO, Mto_AporteV, Mto_Rentabi, cnumero) "
            "VALUES (6, ?, ?, '0841', ?, '1', '40000001', '200712', '100.00', '20.00', '5.00', '000000')",
            {kRuc, kPeriodo, kRuc});
    }

    long Enviadas(const std::string& tabla) {
        auto base = inst.Open(zv::cuentas::Zvsetup());
        auto rs = base->OpenRecordset("SELECT count(*) FROM " + tabla + " WHERE Correl = '001'", dao::dbOpenSnapshot);
        return rs->Fields(0).AsLong();
    }

    zvtest::ServidorX x;
    zvtest::TempDir runtime;
    zvtest::Installation inst;
};

TEST_F(VentanaAnfitrion, ElBotonDeEnvioEnviaLaDeclaracionElegida) {
    Registra();
    zvtest::ProcesoEnFondo host("zvhost", Env());
    ASSERT_TRUE(zvtest::EsperaVentana(x.Display(), "Zarvomat"));
    ASSERT_TRUE(zvtest::EnfocaVentana(x.Display(), "Zarvomat"));
    // Alt+E: "0841 - &Enviar declaraciones".
    ASSERT_TRUE(zvtest::Xdotool(x.Display(), {"key", "alt+e"}));
    ASSERT_TRUE(zvtest::EsperaVentana(x.Display(), "Enviar declaración"));
    ASSERT_TRUE(zvtest::EnfocaVentana(x.Display(), "Enviar declaración"));
    // Alt+E again: "&Enviar", for the first declaration of the list.
    ASSERT_TRUE(zvtest::Xdotool(x.Display(), {"key", "alt+e"}));
    ASSERT_TRUE(Espera([&] { return Enviadas("HCAB") == 1; })) << "no send in HCAB";
    EXPECT_EQ(Enviadas("HDET"), 3);
    EXPECT_EQ(Enviadas("HF841DETDES"), 1);
    EXPECT_TRUE(host.Corre());
}

}  // namespace
