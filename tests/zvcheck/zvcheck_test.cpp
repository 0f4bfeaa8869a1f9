// zvcheck run on a fresh installation: the boxes of a registered declaration
// against its affiliates' detail, and what the host finds under TMP/.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "platform/dao/dao.h"
#include "platform/profile.h"
#include "platform/single_instance.h"
#include "shared/cuentas.h"
#include "tests/support/disco_lleno.h"
#include "tests/support/servidor_x.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;
using zvtest::Bytes;
using zvtest::Installation;
using zvtest::RunResult;

// The declarant's RUC and the period, shared by every row the tests insert and by the keys built
// from them.
const std::string kRuc = "20100000001";
const std::string kPeriodo = "202401";
// Type, number padded to 15, form, period, week, control code.
const std::string kClave = "06" + kRuc + "    " + "0841" + kPeriodo + "0" + "12345678";
// The files' root is the key without its padding blanks and control code: 2 + 11 + 4 + 6 + 1 = 24
// characters, against the key's 36. zvcheck names its report and marker under TMP/ by this root.
const std::string kRaiz = "06" + kRuc + "0841" + kPeriodo + "0";

// These are prefixes the tests look for on standard error. The cases below expect the validation
// message only when a box holds no number or the report cannot be written.
const std::string kTituloInconsistencia = "Error en la información a enviar: ";
const std::string kMensajeValidacion = "Validación: Error en la validación de las casillas";

// Writes the bytes verbatim, in binary and truncating. The temporary stream is destroyed at the
// end of the statement, so the file is complete before zvcheck runs.
void Escribe(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// One affiliate's amounts as text, inserted into F841DETDES as they are.
struct Montos {
    std::string aporteO, aporteV, rentabi;
};

// A zvbase installation after zvsetup, with its own runtime folder so that
// the single-instance lock of one test never meets another's.
class Declaracion {
public:
    // runSetup gives the installation its database and accounts before any row is inserted.
    Declaracion() : instalacion_(Installation::Options{.runSetup = true}) {
        fs::create_directories(runtime_.path());
    }

    const Installation& instalacion() const { return instalacion_; }
    const fs::path& runtime() const { return runtime_.path(); }
    // The trailing slash is included, so Informe and Marca only append the root and an extension.
    std::string Tmp() const { return instalacion_.folder.string() + "/TMP/"; }
    std::string Informe(const std::string& raiz = kRaiz) const { return Tmp() + raiz + ".ERR"; }
    std::string Marca(const std::string& raiz = kRaiz) const { return Tmp() + raiz + ".TXT"; }

    // Each call opens a new handle with zvcheck's account. Cabecera, Casilla and Afiliado drop it
    // at the end of their statement, so none of theirs is open when zvcheck runs. BaseBloqueada
    // keeps its exclusive one for the run.
    std::unique_ptr<dao::Database> Abre(bool exclusiva = false) {
        return instalacion_.Open(zv::cuentas::Zvcheck(), exclusiva);
    }

    // The header row is keyed like the DET and F841DETDES rows: document type 6, kRuc, kPeriodo,
    // form 0841 and week 0.
    void Cabecera() {
        Abre()->Execute(
            "INSERT INTO CAB (tip_doc_d, doc_id_d, periodo, formulario, semana, estado, cNumero) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            {6, kRuc, kPeriodo, "0841", 0, "9", "000000"});
    }

    void Casilla(const std::string& casilla, const std::string& valor) {
        Abre()->Execute(
            "INSERT INTO DET (tip_doc_d, doc_id_d, periodo, formulario, semana, casilla, i_valor, cNumero) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {6, kRuc, kPeriodo, "0841", 0, casilla, valor, "000000"});
    }

    // One affiliate per row; the document number tells them apart.
    void Afiliado(int n, const Montos& m) {
        // Only the amounts and the document number differ from one affiliate row to the next.
        const dao::Date nacimiento{1970, 5, 17}, afiliacion{1995, 1, 2}, solicitud{2023, 11, 30};
        Abre()->Execute(
            "INSERT INTO F841DETDES (tip_doc_d, doc_id_d, periodo, formulario, Num_RUCEmpl, Tip_Doctrab, "
            "Num_Doctrab, Fec_NacTrab, Nom_ApePat, Nom_ApeMat, Nom_Nombre, Ind_Sexo, Cod_CUSPP, Fec_Afiliac, "
            "Fec_SolDesaf, Cod_MotDesaf, Num_ResDesaf, Ind_CondPago, Mes_deveng, Mto_Remun, Mto_AporteO, "
            "Mto_AporteV, Mto_Rentabi, cnumero) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {6, kRuc, kPeriodo, "0841", "20512345671", "1", "4000000" + std::to_string(n), nacimiento,
             "Núñez", "", "José", "M", "123456ABCDE1", afiliacion, solicitud, "01", "R-00001", "1", "202312",
             "2500.00", m.aporteO, m.aporteV, m.rentabi, "000000"});
    }

    // Both variables point at this test's own runtime folder, and the key is zvcheck's only
    // argument.
    RunResult Zvcheck(const std::string& clave = kClave) const {
        auto env = instalacion_.Env();
        env["XDG_RUNTIME_DIR"] = runtime_.path().string();
        env["ZARVO_LOCKDIR"] = runtime_.path().string();
        return zvtest::Run("zvcheck", {clave}, env, instalacion_.folder);
    }

private:
    Installation instalacion_;
    zvtest::TempDir runtime_;
};

// The header is a date, 70 blanks and a time, then CR LF and two lines holding one blank each.
// Date and time change from run to run, so only their shape is checked.
std::string HeaderRegex() {
    return "\\d\\d/\\d\\d/\\d{4} {70}\\d\\d:\\d\\d:\\d\\d\r\n \r\n \r\n";
}

// The report file as the host reads it: Windows-1252, CR LF.
void ExpectReport(const std::string& path, const std::vector<std::string>& lineas) {
    ASSERT_TRUE(fs::exists(path)) << path;
    std::string bytes = Bytes(path);
    // The title starts after 11 blanks and is in Windows-1252, where \xF3 is ó.
    std::string esperado = std::string(11, ' ') +
                           "Resumen de Inconsistencias en Informaci\xF3n a Enviar - Formulario 0841\r\n";
    for (const auto& l : lineas) esperado += l + "\r\n";
    // The header ends at the first "\r\n \r\n \r\n", which is 8 bytes long. The substring up to
    // finCabecera + 8 is the whole header, and everything after it must equal the title and the
    // lines exactly.
    auto finCabecera = bytes.find("\r\n \r\n \r\n");
    ASSERT_NE(finCabecera, std::string::npos) << bytes;
    std::string fecha = bytes.substr(0, finCabecera + 8);
    EXPECT_TRUE(std::regex_match(fecha, std::regex(HeaderRegex()))) << fecha;
    EXPECT_EQ(bytes.substr(finCabecera + 8), esperado);
}

// orden is the line's three-digit number, counted over the boxes that disagree, as in Linea("001",
// "591").
std::string Linea(const char* orden, const char* casilla) {
    return std::string(orden) + ") El valor de la casilla " + casilla + " no coincide con el detalle del asistente.";
}

struct Caso {
    const char* nombre;
    std::vector<std::pair<std::string, std::string>> casillas;  // DET rows
    std::vector<Montos> detalle;                                 // F841DETDES rows
    std::vector<std::string> lineas;  // disagreement lines; none: the boxes agree
    // Set when a box holds no number. The run then exits 1 and prints the validation message as
    // well.
    bool errorEnValidacion = false;
};

// Makes gtest print a case by its name instead of its bytes.
void PrintTo(const Caso& caso, std::ostream* os) { *os << caso.nombre; }

// As the cases show, box 590 is compared with the sum of Mto_AporteO, box 591 with Mto_AporteV and
// box 592 with Mto_Rentabi. For kA and kB those sums are 300, 50 and 10 (4.50 + 5.50).
const Montos kA{"100.00", "20.00", "4.50"}, kB{"200.00", "30.00", "5.50"};

// Sums are rounded before comparing: 617.25 + 617.25 = 1234.50 goes to 1235, so a box holding 1235
// agrees and one holding 1234 does not. In box 005, the values 0, 1, empty and non-numeric let the
// boxes be compared, while 2 and 0.5 skip the comparison. Lines are numbered in box order, 590
// before 592. When 591 holds "abc", 590 is still reported.
const Caso kCasos[] = {
    {"todas iguales", {{"005", "0"}, {"590", "300"}, {"591", "50"}, {"592", "10"}}, {kA, kB}, {}},
    {"591 difiere", {{"005", "0"}, {"590", "300"}, {"591", "51"}, {"592", "10"}}, {kA, kB},
     {Linea("001", "591")}},
    {"590 y 592 difieren", {{"590", "301"}, {"591", "50"}, {"592", "11"}}, {kA, kB},
     {Linea("001", "590"), Linea("002", "592")}},
    {"1234.50 contra 1235", {{"590", "1235"}}, {{"617.25", "0", "0"}, {"617.25", "0", "0"}}, {}},
    {"1234.50 contra 1234", {{"590", "1234"}}, {{"617.25", "0", "0"}, {"617.25", "0", "0"}},
     {Linea("001", "590")}},
    // 1643.50 exactly; added in binary floating point it comes to 1643.4999...
    {"suma exacta antes de redondear", {{"590", "1644"}},
     {{"453.12", "0", "0"}, {"302.61", "0", "0"}, {"887.16", "0", "0"}, {"0.61", "0", "0"}}, {}},
    {"indicador 2: nada se compara", {{"005", "2"}, {"590", "1"}, {"591", "2"}, {"592", "3"}}, {kA, kB}, {}},
    {"indicador 1 compara", {{"005", "1"}, {"590", "1"}}, {kA, kB}, {Linea("001", "590")}},
    {"indicador no numérico cuenta como 0", {{"005", "x"}, {"591", "1"}}, {kA, kB}, {Linea("001", "591")}},
    {"indicador vacío cuenta como 0", {{"005", ""}, {"591", "1"}}, {kA, kB}, {Linea("001", "591")}},
    {"indicador 0.5 no compara", {{"005", "0.5"}, {"591", "1"}}, {kA, kB}, {}},
    {"sin detalle y 590 en 0", {{"590", "0"}}, {}, {}},
    {"sin detalle y 590 en 15", {{"590", "15"}}, {}, {Linea("001", "590")}},
    {"casilla sin fila no se informa", {{"591", "50"}}, {kA, kB}, {}},
    // -1234.50 goes to -1235 (half away from zero), stored with its sign.
    {"rentabilidad negativa", {{"590", "0"}, {"591", "0"}, {"592", "-1235"}},
     {{"0", "0", "-617.25"}, {"0", "0", "-617.25"}}, {}},
    {"rentabilidad negativa sin signo no coincide", {{"592", "1235"}},
     {{"0", "0", "-617.25"}, {"0", "0", "-617.25"}}, {Linea("001", "592")}},
    {"valor no numérico", {{"590", "999"}, {"591", "abc"}, {"592", "10"}}, {kA, kB}, {Linea("001", "590")},
     true},
};

class Casos : public ::testing::TestWithParam<Caso> {};

TEST_P(Casos, ComparaCasillasConDetalle) {
    const Caso& caso = GetParam();
    Declaracion d;
    d.Cabecera();
    for (const auto& [casilla, valor] : caso.casillas) d.Casilla(casilla, valor);
    for (std::size_t i = 0; i < caso.detalle.size(); ++i) d.Afiliado(static_cast<int>(i), caso.detalle[i]);
    // What an earlier run left behind.
    const std::string marcaAnterior = "marca anterior\r\n";
    // These files stand for an earlier run. An agreeing run must remove the report and leave the
    // marker as it was; a disagreeing run rewrites both.
    Escribe(d.Marca(), marcaAnterior);
    Escribe(d.Informe(), "informe anterior\r\n");

    RunResult r = d.Zvcheck();

    // Agreement means no disagreement line and no validation error.
    const bool coinciden = caso.lineas.empty() && !caso.errorEnValidacion;
    if (coinciden) {
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_FALSE(fs::exists(d.Informe()));
        EXPECT_EQ(Bytes(d.Marca()), marcaAnterior);
        return;
    }
    // A disagreement alone still exits 0; only the validation error makes the exit code 1.
    EXPECT_EQ(r.exitCode, caso.errorEnValidacion ? 1 : 0) << r.err;
    // The validation message must appear exactly when the case expects it.
    EXPECT_EQ(r.err.find(kMensajeValidacion) != std::string::npos, caso.errorEnValidacion) << r.err;
    EXPECT_NE(r.err.find(kTituloInconsistencia + "Existen datos inconsistentes en la información a enviar. "
                                                   "Revisar el archivo " +
                         d.Informe()),
              std::string::npos)
        << r.err;
    ExpectReport(d.Informe(), caso.lineas);
    EXPECT_EQ(Bytes(d.Marca()), "0841 ERROR\r\n");
}

// gtest names allow only letters, digits and underscores, so every other byte becomes '_',
// including each byte of an accented letter in the default C locale. For example, "591 difiere"
// becomes "591_difiere". The cast to unsigned char keeps isalnum defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Zvcheck, Casos, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& info) {
                             std::string n;
                             for (char c : std::string(info.param.nombre))
                                 n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return n;
                         });

TEST(Zvcheck, RegistraElArchivoDeGrupoEnZvbasIni) {
    Declaracion d;
    // SystemDB is first set to another value, so the check sees zvcheck write the installation's
    // ZVBAS.MDW path over it.
    zv::profile::WritePrivateProfileString("Options", "SystemDB", "otro", "ZVBAS.INI");
    RunResult r = d.Zvcheck();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(zv::profile::ReadTrimmed("Options", "SystemDB", "ZVBAS.INI"),
              d.instalacion().folder.string() + "/ZVBAS.MDW");
}

// Without the control code and the week: the missing positions read as
// empty, so the week is simply absent from the file names.
TEST(Zvcheck, ClaveCortaNoSeRechaza) {
    Declaracion d;
    d.Casilla("591", "7");
    // 27 characters: type, padded number, form and period. The week and the control code are gone.
    const std::string clave = kClave.substr(0, 27);
    // The root loses only its last character, the week.
    const std::string raiz = kRaiz.substr(0, kRaiz.size() - 1);
    RunResult r = d.Zvcheck(clave);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    ExpectReport(d.Informe(raiz), {Linea("001", "591")});
    EXPECT_EQ(Bytes(d.Marca(raiz)), "0841 ERROR\r\n");
}

// A key whose positions hold anything but letters, digits and blanks could
// name a file anywhere: it is refused before any file is opened, and the
// files it names (here two folders above TMP/) are left as they were.
struct ClaveRechazada {
    const char* nombre;
    std::string clave;
};

TEST(Zvcheck, ClaveQueNoEsDeLetrasDigitosYBlancosSeRechaza) {
    // "/." and "./../outside/vi" make TMP//../../outside/vi08412024010.
    const std::string escape = "/." + std::string("./../outside/vi") + "0841" + kPeriodo + "0" + "12345678";
    // All four keys are 36 characters long, as kClave is, so only their characters can cause the
    // refusal. The period case is 21 + 6 + 9 characters, and the control-code case is 28 + 8.
    const std::vector<ClaveRechazada> claves = {
        {"ruta en el documento", escape},
        {"punto en el periodo", kClave.substr(0, 21) + "2024.1" + kClave.substr(27)},
        {"tabulador en el documento", "06" + kRuc + "\t   " + kClave.substr(17)},
        {"barra en el código de control", kClave.substr(0, 28) + "1234/678"},
    };
    for (const auto& caso : claves) {
        SCOPED_TRACE(caso.nombre);
        Declaracion d;
        d.Casilla("590", "15");
        // The folder beside the installation that the escaping key reaches, holding the one file
        // that key would name.
        const fs::path afuera = d.instalacion().folder.parent_path() / "outside";
        fs::create_directories(afuera);
        const fs::path victima = afuera / ("vi0841" + kPeriodo + "0.ERR");
        Escribe(victima, "ajeno\r\n");
        Escribe(d.Informe(), "informe anterior\r\n");
        RunResult r = d.Zvcheck(caso.clave);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err,
                  "Error: El parámetro de envío no es válido: sus posiciones 1 a 36 solo pueden tener letras, "
                  "dígitos y blancos.\n\n");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(Bytes(victima), "ajeno\r\n");
        // The outside folder must still hold only the victim file, with no report or marker
        // created there.
        EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(afuera), fs::directory_iterator()),
                  std::vector<fs::path>{victima});
        // Inside TMP/ too, the earlier report stays and no marker appears.
        EXPECT_EQ(Bytes(d.Informe()), "informe anterior\r\n");
        EXPECT_FALSE(fs::exists(d.Marca()));
    }
}

// Blanks are part of the key: " 6" is the document type 6.
TEST(Zvcheck, TipoDeDocumentoConBlancoSeLeeComoNumero) {
    Declaracion d;
    d.Casilla("591", "7");
    // With a leading blank in place of 0, the file names keep the blank: " 6" followed by the rest
    // of the root.
    RunResult r = d.Zvcheck(" 6" + kClave.substr(2));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    ExpectReport(d.Informe(" 6" + kRaiz.substr(2)), {Linea("001", "591")});
}

// A full TMP/: the report file cannot be written. The message says so
// instead of sending the host to a file that holds nothing, whether or not
// the boxes agree, and the marker tells the host not to send.
TEST(Zvcheck, InformeQueNoSePuedeEscribirSeDiceAsi) {
    for (const bool coinciden : {true, false}) {
        SCOPED_TRACE(coinciden ? "boxes agree" : "box 591 disagrees");
        Declaracion d;
        if (!coinciden) d.Casilla("591", "7");
        // GTEST_SKIP returns from the whole test, so a skip in either pass ends the test there.
        if (!zvtest::ArchivoDeDiscoLleno(d.Informe())) GTEST_SKIP() << "no full device here";
        RunResult r = d.Zvcheck();
        // Both passes end alike: exit 1, the validation message, then the write failure in place
        // of the pointer to the report, and the error marker.
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, kMensajeValidacion + "\n\n" + kTituloInconsistencia +
                             "No se pudo escribir el informe de inconsistencias en el archivo " + d.Informe() +
                             ". La información a enviar no quedó revisada.\n\n");
        EXPECT_EQ(Bytes(d.Marca()), "0841 ERROR\r\n");
    }
}

// Started from a plain shell on a display, without XDG_RUNTIME_DIR: the
// program says nothing that is not its own.
TEST(Zvcheck, DesdeUnaConsolaSinCarpetaDeEjecucionNoDiceNadaAjeno) {
    zvtest::ServidorX x;
    Declaracion d;
    auto env = d.instalacion().Env();
    // Only the lock folder is the test's own. XDG_RUNTIME_DIR is empty, as a plain shell may leave
    // it, and QT_QPA_PLATFORM and ZARVO_MSGBOX are emptied too.
    env["ZARVO_LOCKDIR"] = d.runtime().string();
    env["DISPLAY"] = x.Display();
    env["QT_QPA_PLATFORM"] = "";
    env["ZARVO_MSGBOX"] = "";
    env["XDG_RUNTIME_DIR"] = "";
    RunResult r = zvtest::Run("zvcheck", {kClave}, env, d.instalacion().folder);
    // No rows were inserted, so nothing can disagree: exit 0 and no output on either stream.
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

// Runs that end on a message before the check leave the host's files alone.
class SinRevision : public ::testing::Test {
protected:
    // Box 590 at 15 with no detail disagrees, so a run that reached the check would replace both
    // files. Finding them unchanged shows the run stopped before the check.
    void SetUp() override {
        d.Casilla("590", "15");
        Escribe(d.Informe(), "informe anterior\r\n");
        Escribe(d.Marca(), "marca anterior\r\n");
    }
    void ExpectFilesUntouched() {
        EXPECT_EQ(Bytes(d.Informe()), "informe anterior\r\n");
        EXPECT_EQ(Bytes(d.Marca()), "marca anterior\r\n");
    }
    Declaracion d;
};

TEST_F(SinRevision, SegundaInstancia) {
    // The lock folder is set in this process too, so the lock taken here is the one zvcheck looks
    // for.
    zvtest::ScopedEnv cerrojos("ZARVO_LOCKDIR", d.runtime().string());
    zv::SingleInstance primera("zvcheck");
    // This process must hold the first instance, or the refusal below would prove nothing.
    ASSERT_FALSE(primera.PrevInstance());
    RunResult r = d.Zvcheck();
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.err, "Presentación Telemática: La aplicación ya se encuentra en Ejecución\n\n");
    ExpectFilesUntouched();
}

TEST_F(SinRevision, BaseBloqueada) {
    // The unique_ptr keeps the exclusive handle open through the run, until the test ends.
    auto exclusiva = d.Abre(/*exclusiva*/ true);
    RunResult r = d.Zvcheck();
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.err, "Error de Conección:  3051- Base esta bloqueda\n\n");
    ExpectFilesUntouched();
}

// The host finds the workgroup file through ZVBAS.INI: a key that cannot be
// written there is an open that failed.
TEST_F(SinRevision, ZvbasIniQueNoSePuedeEscribir) {
    const fs::path ini = d.instalacion().windir / "ZVBAS.INI";
    zvtest::AbreATodos(d.runtime());
    // The expected message quotes the full path of ZVBAS.INI in the windir, followed by a code on
    // its own line.
    RunResult r = zvtest::SinPermisoDeEscritura(ini, d.instalacion().windir.parent_path(), [&] { return d.Zvcheck(); });
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.err, "Error de Conección: No se puede escribir el archivo de configuración ZVBAS.INI: \"" + ini.string() +
                         "\".\n 75\n\n");
    ExpectFilesUntouched();
}

TEST_F(SinRevision, BaseInexistente) {
    // DBName names a database that the installation does not have.
    zv::profile::WritePrivateProfileString("Options", "DBName", "NOHAY.MDB", "ZVBAS.INI");
    RunResult r = d.Zvcheck();
    EXPECT_NE(r.exitCode, 0);
    // rfind(prefix, 0) == 0 holds only when the message starts with the prefix.
    EXPECT_EQ(r.err.rfind("Error de Conección: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("\n 3024\n\n"), std::string::npos) << r.err;
    ExpectFilesUntouched();
}

}  // namespace
