// The host's send of a registered declaration, without its window: the real
// zvcheck and zvreport run on a fresh installation, and what lands in HCAB,
// HDET and HF841DETDES.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "formulario/core/control.h"
#include "host/zvhost/envio.h"
#include "platform/dao/dao.h"
#include "shared/cuentas.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;

// These key every row the fixture inserts, every count, and the mark and report file names.
const std::string kRuc = "20142829551";  // a declarant of the demo installation
const std::string kPeriodo = "200801";

struct Montos {
    std::string aporteO, aporteV, rentabi;
};
// The two compulsory contributions add up to 100.00 + 200.00 = 300. So box 590 set to "300" agrees
// with the detail, and "301" does not.
const Montos kA{"100.00", "20.00", "4.50"}, kB{"200.00", "30.00", "5.50"};

class Envio : public ::testing::Test {
protected:
    // inst_ is constructed first. Then the installation is read, and the base is opened through
    // motor_, which is declared before base_ and so outlives it.
    Envio() : inst_(zvtest::Installation::Options{.demo = true, .runSetup = true}) {
        instalacion_ = zvhost::LeeInstalacion();
        base_ = zvhost::AbreBase(motor_, instalacion_);
    }

    // A registered declaration with two affiliates; box 590 as given.
    void Registra(int estado, const std::string& casilla590) {
        base_->Execute(
            "INSERT INTO CAB (tip_doc_d, doc_id_d, periodo, formulario, semana, estado, NroCheque, efectivo, "
            "bcolibrad, cNumero) VALUES (6, ?, ?, '0841', 0, ?, '', '435', 'XX', '000000')",
            {kRuc, kPeriodo, estado});
        // Eight boxes. The copy tests expect HDET to receive as many rows as DET holds.
        for (auto [casilla, valor] : std::vector<std::pair<std::string, std::string>>{
                 {"005", "0"}, {"590", casilla590}, {"591", "50"}, {"592", "10"}, {"593", "2"},
                 {"597", "360"}, {"598", "360"}, {"599", "E"}})
            base_->Execute(
                "INSERT INTO DET (tip_doc_d, doc_id_d, periodo, formulario, semana, casilla, i_valor, cNumero) "
                "VALUES (6, ?, ?, '0841', 0, ?, ?, '000000')",
                {kRuc, kPeriodo, casilla, valor});
        // Two affiliates, whose document numbers become 40000001 and 40000002.
        Afiliado(1, kA);
        Afiliado(2, kB);
    }

    void Afiliado(int n, const Montos& m) {
        const dao::Date nacimiento{1970, 5, 17}, afiliacion{1995, 1, 2}, solicitud{2007, 11, 30};
        base_->Execute(
            "INSERT INTO F841DETDES (tip_doc_d, doc_id_d, periodo, formulario, Num_RUCEmpl, Tip_Doctrab, "
            "Num_Doctrab, Fec_NacTrab, Nom_ApePat, Nom_ApeMat, Nom_Nombre, Ind_Sexo, Cod_CUSPP, Fec_Afiliac, "
            "Fec_SolDesaf, Cod_MotDesaf, Num_ResDesaf, Ind_CondPago, Mes_deveng, Mto_Remun, Mto_AporteO, "
            "Mto_AporteV, Mto_Rentabi, cnumero) "
            "VALUES (6, ?, ?, '0841', ?, '1', ?, ?, 'Núñez', '', 'José', 'M', '123456ABCDE1', ?, ?, '01', "
            "'R00001', '1', '200712', '2500.00', ?, ?, ?, '000000')",
            {kRuc, kPeriodo, kRuc, "4000000" + std::to_string(n), nacimiento, afiliacion, solicitud, m.aporteO,
             m.aporteV, m.rentabi});
    }

    std::string Texto(const std::string& sql, const std::vector<dao::Value>& params = {}) {
        auto rs = base_->OpenRecordset(sql, dao::dbOpenSnapshot, params);
        // Gives the first column of the first row. Both "no row" and NULL give "<nulo>".
        return rs->EOF_() || rs->Fields(0).IsNull() ? "<nulo>" : rs->Fields(0).AsText();
    }
    long Filas(const std::string& tabla, const std::string& correl = "") {
        // correl is spliced into the SQL text, and callers pass only fixed values.
        const std::string filtro = correl.empty() ? "" : " AND Correl = '" + correl + "'";
        return std::stol(Texto("SELECT count(*) FROM " + tabla + " WHERE doc_id_d = ? AND periodo = ?" + filtro,
                               {kRuc, kPeriodo}));
    }
    // Zero means no row of the send reached any of the three history tables.
    long FilasEnviadas() { return Filas("HCAB") + Filas("HDET") + Filas("HF841DETDES"); }

    zvhost::Declaracion Declaracion() {
        for (const auto& d : zvhost::DeclaracionesRegistradas(*base_))
            if (d.ruc == kRuc && d.periodo == kPeriodo) return d;
        // The failure is recorded, and the send then goes ahead with a default Declaracion.
        ADD_FAILURE() << "the declaration is not listed";
        return {};
    }
    zvhost::ResultadoEnvio Envia() {
        return zvhost::EnviaDeclaracion(zvtest::BinDir(), instalacion_, *base_, Declaracion());
    }
    // The mark (.TXT) and the check report (.ERR) share the name "06" + RUC + "0841" + period +
    // "0". The tests expect the mark to exist after a failed check but not after a successful
    // send.
    fs::path Marca() const { return inst_.folder / "TMP" / ("06" + kRuc + "0841" + kPeriodo + "0.TXT"); }
    fs::path Informe() const { return inst_.folder / "TMP" / ("06" + kRuc + "0841" + kPeriodo + "0.ERR"); }

    zvtest::Installation inst_;
    zvhost::Instalacion instalacion_;
    dao::DBEngine motor_;
    std::unique_ptr<dao::Database> base_;
};

TEST(LlaveEnvio, TieneLasPosicionesQueLeenZvcheckYZvreport) {
    zvhost::Declaracion d;
    d.ruc = "20142829551";
    d.periodo = "200801";
    // The key breaks down as "06" (2) + the RUC padded to 15 + "0841" (4) + "200801" (6) + "0" (1)
    // + the 8-character code, which is 36 characters.
    EXPECT_EQ(zvhost::LlaveEnvio(d, "12345678"), "0620142829551    08412008010" "12345678");
    EXPECT_EQ(zvhost::LlaveEnvio(d, "12345678").size(), 36u);
    // A new control code is eight decimal digits.
    const std::string codigo = zvhost::NuevoCodigoControl();
    ASSERT_EQ(codigo.size(), 8u);
    EXPECT_EQ(codigo.find_first_not_of("0123456789"), std::string::npos) << codigo;
}

TEST_F(Envio, ConsistenteSeCopiaComoEnvioSiguiente) {
    Registra(0, "300");
    const zvhost::ResultadoEnvio primero = Envia();
    ASSERT_TRUE(primero.enviada) << primero.mensaje;
    EXPECT_EQ(primero.correl, "001");
    EXPECT_NE(primero.mensaje.find("Envío 001"), std::string::npos) << primero.mensaje;
    EXPECT_EQ(Filas("HCAB", "001"), 1);
    EXPECT_EQ(Filas("HDET", "001"), Filas("DET"));
    EXPECT_EQ(Filas("HF841DETDES", "001"), 2);
    // The two affiliates copied for send 001: 100.00 + 200.00 = 300.
    EXPECT_EQ(Texto("SELECT sum(Mto_AporteO) FROM HF841DETDES WHERE Correl = '001'"), "300");

    const std::string control = Texto("SELECT control FROM HCAB WHERE Correl = '001'");
    ASSERT_EQ(control.size(), 8u);
    EXPECT_NE(primero.mensaje.find(control), std::string::npos);
    EXPECT_NE(Texto("SELECT fec_env FROM HCAB WHERE Correl = '001'"), "<nulo>");
    // No order number is recorded at the time of sending.
    EXPECT_EQ(Texto("SELECT norden FROM HCAB WHERE Correl = '001'"), "<nulo>");
    EXPECT_EQ(Texto("SELECT efectivo FROM HCAB WHERE Correl = '001'"), "435");
    // The send summary zvreport copied under the key's last 19 characters.
    EXPECT_TRUE(fs::exists(inst_.folder / "RPT" / ("08412008010" + control + ".PRN")));
    EXPECT_FALSE(fs::exists(Marca()));

    // An order number whose two check characters come from this control
    // code is the one the sent view accepts.
    std::string codigo = control;
    // c1 is the character at index 8, just past the eight-character control. c2 is the character
    // at index 17 of the 17-character control + order + c1.
    const std::string c1 = zvform::DigitoVerificador(codigo).substr(8, 1);
    std::string todo = control + "87654321" + c1;
    const std::string c2 = zvform::DigitoVerificador(todo).substr(17, 1);
    EXPECT_TRUE(zvform::ValidaNumeroOrden(control, "87654321", c1 + c2));

    // A second send of the same declaration takes the next correlative and a new control code.
    const zvhost::ResultadoEnvio segundo = Envia();
    ASSERT_TRUE(segundo.enviada) << segundo.mensaje;
    EXPECT_EQ(segundo.correl, "002");
    EXPECT_EQ(Filas("HCAB"), 2);
    EXPECT_EQ(Filas("HDET", "002"), Filas("DET"));
    EXPECT_EQ(Filas("HF841DETDES", "002"), 2);
    EXPECT_NE(Texto("SELECT control FROM HCAB WHERE Correl = '002'"), control);
    // The registered declaration stays as it was.
    EXPECT_EQ(Filas("CAB") + Filas("F841DETDES"), 3);
}

TEST_F(Envio, CasillaQueNoCoincideNoCopiaNada) {
    // Box 590 is 301 against a detail sum of 300, so the check refuses the declaration. It leaves
    // the mark, names the report, and copies nothing.
    Registra(0, "301");
    const zvhost::ResultadoEnvio r = Envia();
    EXPECT_FALSE(r.enviada);
    EXPECT_NE(r.mensaje.find("no coinciden con el detalle"), std::string::npos) << r.mensaje;
    EXPECT_NE(r.mensaje.find(Informe().filename().string()), std::string::npos) << r.mensaje;
    EXPECT_NE(r.mensaje.find("no fue enviada"), std::string::npos) << r.mensaje;
    EXPECT_TRUE(fs::exists(Marca()));
    EXPECT_EQ(FilasEnviadas(), 0);
}

TEST_F(Envio, MarcaDeUnaRevisionAnteriorNoDetieneLaCorregida) {
    Registra(0, "301");
    ASSERT_FALSE(Envia().enviada);
    ASSERT_TRUE(fs::exists(Marca()));
    // After the fix the send goes through even though the earlier mark is still there. It is
    // numbered 001, because the failed attempt used up no correlative.
    base_->Execute("UPDATE DET SET i_valor = '300' WHERE casilla = '590'");
    const zvhost::ResultadoEnvio r = Envia();
    ASSERT_TRUE(r.enviada) << r.mensaje;
    EXPECT_EQ(r.correl, "001");
}

TEST_F(Envio, GrabadaConInconsistenciasNoSeEnvia) {
    // Estado 9 is refused before anything is copied, and the message names the state.
    Registra(9, "300");
    const zvhost::ResultadoEnvio r = Envia();
    EXPECT_FALSE(r.enviada);
    EXPECT_NE(r.mensaje.find("Estado 9"), std::string::npos) << r.mensaje;
    EXPECT_EQ(FilasEnviadas(), 0);
}

TEST_F(Envio, FalloAlCopiarNoDejaMediaCopia) {
    Registra(0, "300");
    // A detail row of send 001 already there: the third copy fails on its key.
    base_->Execute(
        "INSERT INTO HF841DETDES (tip_doc_d, doc_id_d, periodo, formulario, Correl, Num_RUCEmpl, Tip_Doctrab, "
        "Num_Doctrab, Mes_Deveng, cnumero) VALUES (6, ?, ?, '0841', '001', ?, '1', '40000001', '200712', '000000')",
        {kRuc, kPeriodo, kRuc});
    const zvhost::ResultadoEnvio r = Envia();
    EXPECT_FALSE(r.enviada);
    EXPECT_NE(r.mensaje.find("No se pudo guardar el envío"), std::string::npos) << r.mensaje;
    EXPECT_EQ(Filas("HCAB") + Filas("HDET"), 0);
    // The copy is all or nothing: HCAB and HDET stay empty, and only the row inserted beforehand
    // is left in HF841DETDES.
    EXPECT_EQ(Filas("HF841DETDES"), 1);
}

}  // namespace
