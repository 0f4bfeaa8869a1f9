/*
 * Builds the shared fixture for the report tests. One installation is created per suite. Before
 * each test, SetUp resets the global state and the run, fixes the clock, routes message boxes to a
 * scripted service and reads the ini. It then empties SPOOL and both affiliate tables, seeds one
 * bank row in PARAM and clears the report folder. The helpers fill the declaration and the
 * affiliate rows, predict the spool file name the next run will get, and compare a written file
 * byte for byte with a golden copy. Every helper reaches the database and the paths through
 * Estado::G(), so SetUp must have run first.
 */
#include "tests/reports/entorno.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "formulario/core/estado.h"
#include "formulario/core/inicio.h"
#include "platform/textfile.h"
#include "shared/spool.h"

namespace zvreports::prueba {

using zvform::Estado;

// Shared by every test of the suite; it is null when the installation could not be built, and
// SetUp then fails each test with the reason.
std::unique_ptr<zvtest::Installation> ReportesTest::instalacion_;

// tm_year counts from 1900 and tm_mon from 0, so 124 and 2 give March 2024. SetUp installs this as
// the run's clock, which keeps the dates and times in reports stable.
std::tm RelojFijo() {
    std::tm t{};
    t.tm_year = 124;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 14;
    t.tm_min = 7;
    t.tm_sec = 9;
    return t;
}

namespace {
// Holds the exception text from SetUpTestSuite so that each test's failure can say why; it stays
// empty when construction succeeded.
std::string errorDeInstalacion;
}

void ReportesTest::SetUpTestSuite() {
    zvtest::Installation::Options o;
    o.runSetup = true;
    // The exception is caught rather than thrown, so the suite still runs and each test fails in
    // SetUp with the message.
    try {
        instalacion_ = std::make_unique<zvtest::Installation>(o);
    } catch (const std::exception& e) {
        errorDeInstalacion = e.what();
    }
}

void ReportesTest::TearDownTestSuite() { instalacion_.reset(); }

void ReportesTest::SetUp() {
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs without an
    // installation.
    ASSERT_TRUE(instalacion_) << "no installation: " << errorDeInstalacion;
    Estado::Reset();
    zvform::ReiniciaCorrida();
    // The clock is assigned after ReiniciaCorrida so that the reset cannot replace it.
    zvform::Corrida().reloj = RelojFijo;
    zv::SetMessageService(&mensajes_);
    // LeerIni opens the connection that Base() dereferences, so the deletes below depend on it.
    ASSERT_TRUE(zvform::LeerIni());
    // Rows left by an earlier test would shift the file numbers Registra predicts and the rows the
    // reports read.
    for (const char* tabla : {"SPOOL", "F841DETDES", "HF841DETDES"}) Base().Execute(std::string("DELETE FROM ") + tabla);
    // Replaces the PARAM row for bank code 77 rather than adding a second one. Its Funcion text is
    // longer than the 36 and 17 characters the form report cuts it to.
    Base().Execute("DELETE FROM PARAM WHERE Numero = '004' AND Argumento = '77'");
    Base().Execute("INSERT INTO PARAM (Numero, Argumento, Funcion, Correl_param) VALUES ('004', '77', ?, '')",
                   {std::string("BANCO INTERAMERICANO DE PRUEBAS DEL PERÚ Y MÁS TEXTO")});
    // Removes the folder's contents but keeps the folder, so tests can check that it is empty or
    // count its files.
    for (const auto& f : fs::directory_iterator(RutaRpt())) fs::remove_all(f.path());
}

void ReportesTest::TearDown() {
    // Detaches the scripted service before mensajes_ is destroyed with the fixture.
    zv::SetMessageService(nullptr);
    Estado::Reset();
    zvform::ReiniciaCorrida();
}

// Dereferences gBase without a check, so it is valid only after LeerIni has succeeded.
dao::Database& ReportesTest::Base() { return *Estado::G().gBase; }

fs::path ReportesTest::RutaRpt() const { return Estado::G().gRutaRpt; }

// Fills the state the reports print in their headings; the fixed constants keep the golden files
// comparable between runs.
void ReportesTest::Declaracion() {
    Estado& e = Estado::G();
    e.gRuc = kRuc;
    e.gRazonSocial = kRazonSocial;
    e.gPeriodo = kPeriodo;
    e.gValoresCasilla[28] = "4421234";
    e.gSalida = "ARCHIVO";
}

void ReportesTest::InsertaAfiliado(const Afiliado& a, const std::string& tabla) {
    // Only the history table has a Correl column. Both the column list and the parameter list
    // therefore gain one item for it, in the same place.
    const bool enviada = tabla == "HF841DETDES";
    std::string sql = "INSERT INTO " + tabla +
                      " (tip_doc_d, doc_id_d, periodo, formulario, " + (enviada ? "Correl, " : "") +
                      "Num_RUCEmpl, Tip_Doctrab, Num_Doctrab, Fec_NacTrab, Nom_ApePat, Nom_ApeMat, Nom_Nombre, "
                      "Ind_Sexo, Cod_CUSPP, Fec_Afiliac, Fec_SolDesaf, Cod_MotDesaf, Num_ResDesaf, Ind_CondPago, "
                      "Mes_deveng, Mto_Remun, Mto_AporteO, Mto_AporteV, Mto_Rentabi, cnumero) VALUES (6, ?, ?, '0841', " +
                      (enviada ? "?, " : "") + "?, ?, ?, ?, ?, ?, ?, '1', ?, ?, ?, '01', ?, '1', ?, '2000.00', ?, ?, ?, '123456')";
    // Parameters must follow the order of the ? marks: RUC and period first, then Correl when
    // present, then the affiliate's fields.
    std::vector<dao::Value> p{std::string(kRuc), std::string(kPeriodo)};
    if (enviada) p.emplace_back(a.correl);
    dao::Date nacimiento{1980, 5, 23}, afiliacion{1995, 7, 1}, solicitud{2008, 9, 15};
    // The list mirrors the column order. For example, nacimiento sits between numeroDoc and
    // paterno, just as Fec_NacTrab sits between Num_Doctrab and Nom_ApePat.
    for (dao::Value v : std::vector<dao::Value>{a.rucEmpleador, a.tipoDoc, a.numeroDoc, nacimiento, a.paterno, a.materno,
                                                a.nombres, a.cuspp, afiliacion, solicitud, a.resolucion, a.mes,
                                                a.aporteO, a.aporteV, a.rentabilidad})
        p.push_back(v);
    Base().Execute(sql, p);
}

void ReportesTest::InsertaAfiliados(int n) {
    // All inserts share one transaction. For i=0 the row gets document 40000000, surname ÑAHUI,
    // aporteO 100.25, aporteV 0.50 and rentabilidad -0.75. For i=7 it gets 40000049, PEREZ,
    // 107.25, 1.50 and 7.10.
    Base().BeginTrans();
    for (int i = 0; i < n; ++i) {
        Afiliado a;
        a.numeroDoc = std::to_string(40000000 + i * 7);
        a.paterno = i % 5 == 0 ? "ÑAHUI" : "PEREZ";
        a.nombres = "AFILIADO " + std::to_string(i);
        a.aporteO = std::to_string(100 + i) + ".25";
        a.aporteV = std::to_string(i % 3) + ".50";
        a.rentabilidad = i % 4 == 0 ? "-" + std::to_string(i) + ".75" : std::to_string(i) + ".10";
        InsertaAfiliado(a);
    }
    Base().CommitTrans();
}

std::string ReportesTest::Registra(std::string_view codigo) {
    Estado& e = Estado::G();
    // Sets the registration that the next run will use, and predicts its file name without writing
    // anything.
    zvform::Corrida().registro = {std::string(codigo), e.gRuc, e.gUsuario};
    auto rs = Base().OpenRecordset("SELECT max(substr(Archivo,1,8)) FROM SPOOL", dao::dbOpenSnapshot);
    // An empty table or a null maximum counts as 0, so the first name is 00000001.PRN; with
    // 00000041.PRN stored, the result is 00000042.PRN. stoll throws when the first 8 characters
    // are not a number.
    const long long ultimo = rs->EOF_() || rs->Fields(0).IsNull() ? 0 : std::stoll(rs->Fields(0).AsText());
    char nombre[32];
    // %08lld zero-pads to 8 digits, and the 32-byte buffer leaves room for the suffix and the
    // terminator.
    std::snprintf(nombre, sizeof nombre, "%08lld.PRN", ultimo + 1);
    return nombre;
}

std::vector<std::string> Lineas(const fs::path& archivo) {
    bool completo = false;
    std::vector<std::string> lineas = zvtest::LineasCrLf(archivo, &completo);
    // Flags a line without CR LF but still returns the lines, so the caller's own checks can run.
    EXPECT_TRUE(completo) << "a line without CR LF in " << archivo;
    return lineas;
}

void ReportesTest::ComparaConReferencia(const fs::path& archivo, const std::string& nombre) const {
    fs::path referencia = fs::path(ZV_REPORTS_GOLDEN_DIR) / nombre;
    std::string obtenido = zvtest::Bytes(archivo);
    const char* actualiza = std::getenv("ZV_UPDATE_GOLDEN");
    // Only the exact value 1 rewrites the reference. The reference is then taken from this run,
    // and the test passes without comparing.
    if (actualiza && std::string(actualiza) == "1") {
        std::ofstream(referencia, std::ios::binary) << obtenido;
        return;
    }
    ASSERT_TRUE(fs::exists(referencia)) << referencia;
    std::string esperado = zvtest::Bytes(referencia);
    // Byte equality is the real check; the line walk below only locates the difference.
    if (obtenido == esperado) return;
    // Point at the first differing line.
    auto a = Lineas(archivo), b = Lineas(referencia);
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        std::string x = i < a.size() ? a[i] : "<none>", y = i < b.size() ? b[i] : "<none>";
        if (x != y) {
            ADD_FAILURE() << nombre << " differs at line " << i + 1 << "\n  written:  " << x << "\n  expected: " << y;
            return;
        }
    }
    // Reached when every line matches but the bytes differ, for example a missing final CR LF that
    // Lineas does not return.
    ADD_FAILURE() << nombre << " differs in its bytes";
}

}  // namespace zvreports::prueba
