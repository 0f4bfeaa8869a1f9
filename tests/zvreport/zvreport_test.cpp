// Runs the built zvreport on a fresh installation with a declaration put in
// CAB, DET and CONT, and reads back the files it leaves.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "platform/dao/dao.h"
#include "platform/textfile.h"
#include "shared/cuentas.h"
#include "formulario/reports/lector_spool.h"
#include "tests/support/disco_lleno.h"
#include "tests/support/servidor_x.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;
using zvtest::Installation;

constexpr const char* kRuc = "20100000001";

std::vector<std::string> Lineas(const fs::path& p) {
    std::vector<std::string> out;
    zv::text::TextReader r(p);
    std::string line;
    while (r.ReadLine(line)) out.push_back(line);
    return out;
}

// The text field of a spool record "pPos|x|y|text|bold|size|page|".
std::string TextoDe(const std::string& record) {
    auto a = record.find('|', 5);
    a = record.find('|', a + 1);
    auto b = record.find("|False|");
    return record.substr(a + 1, b - a - 1);
}

struct Declaracion {
    std::string nombre = "ADMINISTRADORA DE PRUEBA";
    bool conCab = true;
    std::optional<std::string> cheque;  // nullopt: cash (Null)
    std::string banco = "99";
    std::map<int, std::string> casillas = {{590, "1500"}, {591, "0"}, {592, "-25"}, {598, "1475"}};
};

class ZvreportTest : public ::testing::Test {
protected:
    Installation inst;

    std::unique_ptr<dao::Database> Abrir() { return inst.Open(zv::cuentas::Zvreport()); }

    void Registra(const Declaracion& d) {
        auto db = Abrir();
        db->Execute("DELETE FROM CONT WHERE Doc_id_d = ?", {kRuc});
        db->Execute("INSERT INTO CONT (Tip_doc_d, Doc_id_d, nombre, Usuario) VALUES (6, ?, ?, ?)",
                    {kRuc, d.nombre, inst.user});
        db->Execute("INSERT INTO PARAM (Numero, Argumento, Funcion) VALUES ('004', '99', ?)",
                    {"BANCO DE LA PRUEBA CON NOMBRE LARGO"});
        if (d.conCab) {
            auto rs = db->OpenRecordset("SELECT * FROM CAB", dao::dbOpenDynaset);
            rs->AddNew();
            rs->SetField("tip_doc_d", 6);
            rs->SetField("doc_id_d", kRuc);
            rs->SetField("periodo", "202611");
            rs->SetField("formulario", "0841");
            rs->SetField("semana", 0);
            rs->SetField("estado", "0");
            if (d.cheque) rs->SetField("NroCheque", *d.cheque);
            rs->SetField("bcolibrad", d.banco);
            rs->SetField("cNumero", "000000");
            rs->Update();
        }
        for (const auto& [casilla, valor] : d.casillas) {
            char num[4];
            std::snprintf(num, sizeof num, "%03d", casilla);
            db->Execute(
                "INSERT INTO DET (tip_doc_d, doc_id_d, periodo, formulario, semana, casilla, i_valor, cNumero) "
                "VALUES (6, ?, '202611', '0841', 0, ?, ?, '000000')",
                {kRuc, std::string(num), valor});
        }
    }

    // The key: type, document padded to 15, form, period, week, control code.
    static std::string Clave() { return std::string("06") + kRuc + "    " + "0841" + "202611" + "0" + "AB12CD34"; }

    zvtest::RunResult Corre(const std::string& clave = Clave()) { return inst.RunProgram("zvreport", {clave}); }

    fs::path Copia(const char* ext) const {
        return inst.folder / (std::string(ext) == ".PRN" ? "RPT" : "TMP") / ("08412026110AB12CD34" + std::string(ext));
    }
    std::vector<std::string> Spool() { return Lineas(Copia(".PRN")); }
    std::vector<std::string> Texto() { return Lineas(Copia(".txt")); }

    std::vector<std::string> TextosSpool() {
        std::vector<std::string> out;
        for (const auto& l : Spool())
            if (l.rfind("pPos|", 0) == 0) out.push_back(TextoDe(l));
        return out;
    }
    static const std::string* Con(const std::vector<std::string>& ls, const std::string& inicio) {
        for (const auto& l : ls)
            if (l.find(inicio) != std::string::npos) return &l;
        return nullptr;
    }
};

TEST_F(ZvreportTest, AmountsEndAtCharacter54AndNegativeReturnsInParentheses) {
    Registra({});
    auto r = Corre();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto textos = TextosSpool();
    struct Caso { const char* etiqueta; const char* fin; };
    for (Caso c : {Caso{"Aporte Obligatorio", "1,500"}, Caso{"Ap. voluntario", " 0"},
                   Caso{"Rentabilidad", "(25)"}, Caso{"TOTAL:", "1,475"}}) {
        const std::string* l = Con(textos, c.etiqueta);
        ASSERT_NE(l, nullptr) << c.etiqueta;
        EXPECT_EQ(l->size(), 54u) << *l;
        EXPECT_TRUE(l->ends_with(c.fin)) << *l;
    }
    auto texto = Texto();
    EXPECT_EQ(Con(texto, "Aporte Obligatorio")->size(), 44u);
    EXPECT_EQ(Con(texto, "Rentabilidad")->size(), 45u);
    EXPECT_EQ(*Con(texto, "Rentabilidad"), "Rentabilidad e intereses     " + std::string(12, ' ') + "(25)");
}

// Amounts of sixteen digits, beyond the range of a currency value, are laid
// out from their digits: the total whole with its commas, a box of width 15
// as its digits once its five commas no longer fit.
TEST_F(ZvreportTest, AmountsOfSixteenDigitsArePrintedFromTheirDigits) {
    Declaracion d;
    d.casillas = {{590, "1000000000000000"}, {591, "0"}, {592, "-1000000000002240"}, {598, "1000000000002240"}};
    Registra(d);
    auto r = Corre();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string m(10, ' ');
    const auto spool = TextosSpool();
    const auto texto = Texto();
    struct Caso { const char* etiqueta; std::string linea; };
    for (const Caso& c : {Caso{"Aporte Obligatorio", "Aporte Obligatorio al SPP    1000000000000000"},
                          Caso{"Rentabilidad", "Rentabilidad e intereses     (1000000000002240)"},
                          Caso{"TOTAL:", "TOTAL:" + std::string(19, ' ') + " 1,000,000,000,002,240"}}) {
        const std::string* enSpool = Con(spool, c.etiqueta);
        ASSERT_NE(enSpool, nullptr) << c.etiqueta;
        EXPECT_EQ(*enSpool, m + c.linea);
        const std::string* enTexto = Con(texto, c.etiqueta);
        ASSERT_NE(enTexto, nullptr) << c.etiqueta;
        EXPECT_EQ(*enTexto, c.linea);
    }
}

TEST_F(ZvreportTest, SpoolBeginsWithTagsAndRecordsEvery175Twips) {
    Registra({});
    ASSERT_EQ(Corre().exitCode, 0);
    auto s = Spool();
    ASSERT_GE(s.size(), 10u);
    EXPECT_EQ(s[0], "<!font!>Courier New<!/font!>");
    EXPECT_EQ(s[1], "<!nHojas!>1<!/nHojas!>");
    EXPECT_EQ(s[2], "pPos|10|175||False|8|0|");
    EXPECT_EQ(s[3], "<!Orientacion!>V<!/Orientacion!>");
    EXPECT_EQ(s[4], "<!Color!>&H80000005&<!/Color!>");
    // Records 2-5 are the four empty lines; the sixth carries the date.
    EXPECT_EQ(s[9].rfind("pPos|10|1050|          ", 0), 0u) << s[9];
    EXPECT_NE(s[9].find("Pag. 01/01"), std::string::npos);
    EXPECT_NE(Con(s, "DOCUMENTO        : 20100000001    |"), nullptr);
    EXPECT_NE(Con(s, "PERIODO          : 11/2026"), nullptr);
    EXPECT_NE(Con(s, "NC AB12CD34        Fec.Generación: "), nullptr);
    // Windows-1252 and CR LF on disk.
    std::string raw = zvtest::Bytes(Copia(".PRN"));
    EXPECT_NE(raw.find("Generaci\xF3n"), std::string::npos);
    EXPECT_NE(raw.find("<!/font!>\r\n"), std::string::npos);
}

struct CasoPago {
    const char* nombre;
    bool conCab;
    std::optional<std::string> cheque;
    const char* forma;
    const char* numero;  // nullptr: no cheque lines
    const char* banco;
};

class PagoTest : public ZvreportTest, public ::testing::WithParamInterface<CasoPago> {};

TEST_P(PagoTest, PaymentFormLines) {
    const CasoPago& c = GetParam();
    Declaracion d;
    d.conCab = c.conCab;
    d.cheque = c.cheque;
    Registra(d);
    auto r = Corre();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto spool = TextosSpool();
    auto texto = Texto();
    EXPECT_NE(Con(spool, std::string("FORMA DE PAGO    : ") + c.forma), nullptr);
    EXPECT_NE(Con(texto, std::string("FORMA DE PAGO  : ") + c.forma), nullptr);
    if (!c.numero) {
        EXPECT_EQ(Con(spool, "NUMERO DE CHEQUE"), nullptr);
        EXPECT_EQ(Con(spool, "BANCO"), nullptr);
        EXPECT_EQ(Con(texto, "NUMERO CHEQUE"), nullptr);
        return;
    }
    ASSERT_NE(Con(spool, "NUMERO DE CHEQUE : "), nullptr);
    EXPECT_EQ(*Con(spool, "NUMERO DE CHEQUE : "), std::string(10, ' ') + "NUMERO DE CHEQUE : " + c.numero);
    EXPECT_EQ(*Con(spool, "BANCO            : "), std::string(10, ' ') + "BANCO            : " + c.banco);
    EXPECT_EQ(*Con(texto, "BANCO          : "), "BANCO          : " + zv::text::Left(c.banco, 20));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PagoTest,
    ::testing::Values(CasoPago{"Efectivo", true, std::nullopt, "EFECTIVO", nullptr, nullptr},
                      CasoPago{"ChequeEnBlanco", true, std::string("   "), "EFECTIVO", nullptr, nullptr},
                      CasoPago{"Cheque", true, std::string(" 00012345 "), "CHEQUE", "00012345",
                               "BANCO DE LA PRUEBA CON NOMBRE LARGO"},
                      CasoPago{"SinCabecera", false, std::nullopt, "CHEQUE", "", ""}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(ZvreportTest, EmptyBoxShowsLabelAloneAndLongNameIsCutInTheTextCopy) {
    Declaracion d;
    d.casillas[591] = "";
    d.nombre = "ADMINISTRADORA PRIVADA DE FONDOS DE PENSIONES ÑANDÚ";
    Registra(d);
    ASSERT_EQ(Corre().exitCode, 0);
    EXPECT_EQ(*Con(TextosSpool(), "Ap. voluntario"), std::string(10, ' ') + "Ap. voluntario con fin prev.");
    EXPECT_EQ(*Con(TextosSpool(), "RAZON SOCIAL"), std::string(10, ' ') + "RAZON SOCIAL     : " + d.nombre);
    EXPECT_EQ(*Con(Texto(), "RAZON SOCIAL"), "RAZON SOCIAL   : ADMINISTRADORA PRIVA");
    // Empty lines of the text copy are one blank each.
    auto texto = Texto();
    EXPECT_EQ(texto.size(), 14u);
    EXPECT_EQ(texto[5], " ");
}

TEST_F(ZvreportTest, TwoRunsGiveTwoSpoolRowsReplaceTheCopiesAndLeaveNoTemporaryFile) {
    Registra({});
    ASSERT_EQ(Corre().exitCode, 0);
    ASSERT_EQ(Corre().exitCode, 0);
    auto db = Abrir();
    auto rs = db->OpenRecordset("SELECT * FROM SPOOL ORDER BY Archivo", dao::dbOpenSnapshot);
    std::vector<std::string> archivos;
    for (; !rs->EOF_(); rs->MoveNext()) {
        EXPECT_EQ(rs->Fields("CodRep").AsText(), "F84104");
        EXPECT_EQ(rs->Fields("Doc_id_d").AsText(), kRuc);  // trimmed
        EXPECT_EQ(rs->Fields("Usuario").AsText(), inst.user);
        archivos.push_back(rs->Fields("Archivo").AsText());
    }
    ASSERT_EQ(archivos, (std::vector<std::string>{"00000001.PRN", "00000002.PRN"}));
    EXPECT_TRUE(fs::exists(inst.folder / "RPT" / "00000001.PRN"));
    EXPECT_TRUE(fs::exists(inst.folder / "RPT" / "00000002.PRN"));
    EXPECT_EQ(zvtest::Bytes(Copia(".PRN")), zvtest::Bytes(inst.folder / "RPT" / "00000002.PRN"));
    std::vector<std::string> tmp;
    for (const auto& f : fs::directory_iterator(inst.folder / "TMP")) tmp.push_back(f.path().filename());
    EXPECT_EQ(tmp, (std::vector<std::string>{"08412026110AB12CD34.txt"}));
}

// The copies of an earlier run belong to whoever ran it: a run by another
// user replaces them (the folders let everyone write, the files too).
TEST_F(ZvreportTest, ARunByAnotherUserReplacesTheEarlierCopies) {
    Registra({});
    ASSERT_EQ(Corre().exitCode, 0);
    zvtest::AbreATodos(inst.folder.parent_path());
    auto r = zvtest::ComoOtroUsuario([&] { return Corre().exitCode; });
    if (!r) GTEST_SKIP() << "needs root to become another user";
    EXPECT_EQ(*r, 0);
    EXPECT_EQ(zvtest::Bytes(Copia(".PRN")), zvtest::Bytes(inst.folder / "RPT" / "00000002.PRN"));
    EXPECT_EQ(Texto().size(), 14u);
}

// The text copy is first written to a new file of TMP: a folder the user
// may not write is a permission error, not a missing path.
TEST_F(ZvreportTest, ATemporaryFolderThatCannotBeWrittenIsPermissionDenied) {
    Registra({});
    zvtest::AbreATodos(inst.folder.parent_path());
    fs::permissions(inst.folder / "TMP", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // Root writes anywhere: as root the run is another user's, who leaves
    // its messages in a file of the installation.
    zvtest::RunResult r;
    const fs::path mensajes = inst.folder / "mensajes.txt";
    if (auto codigo = zvtest::ComoOtroUsuario([&] {
            auto suyo = Corre();
            std::ofstream(mensajes, std::ios::binary) << suyo.err;
            return suyo.exitCode;
        })) {
        r.exitCode = *codigo;
        r.err = zvtest::Bytes(mensajes);
    } else {
        r = Corre();
    }
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("Mensaje: Error tecnico:  70\nPermiso denegado: "), std::string::npos) << r.err;
    fs::permissions(inst.folder / "TMP", fs::perms::owner_write, fs::perm_options::add);
}

// A failing disk: the summary cannot be flushed to it. The error is told,
// and neither its SPOOL row nor a spool file, whole or not, stays behind;
// the temporary text file written before it does.
TEST_F(ZvreportTest, ASummaryThatCannotBeWrittenLeavesNoSpoolRowNorFile) {
    Registra({});
    zvtest::TempDir marcas;
    auto env = inst.Env();
    env["LD_PRELOAD"] = ZVTEST_SYNC_QUE_FALLA;
    // A sanitized program would refuse a library loaded before its runtime.
    const char* asan = std::getenv("ASAN_OPTIONS");
    env["ASAN_OPTIONS"] = std::string(asan ? asan : "") + ":verify_asan_link_order=0";
    env["ZVTEST_SYNC_ARCHIVO"] = (inst.folder / "RPT" / "spool.tmp").string();
    env["ZVTEST_SYNC_FALLA"] = "1";
    env["ZVTEST_SYNC_MARCA"] = (marcas.path() / "fallo").string();
    auto r = zvtest::Run("zvreport", {Clave()}, env);
    ASSERT_TRUE(fs::exists(marcas.path() / "fallo")) << "the spool file was never flushed";
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Mensaje: Error tecnico:  57\nError de E/S en el dispositivo\n"), std::string::npos) << r.err;
    auto db = Abrir();
    auto rs = db->OpenRecordset("SELECT count(*) FROM SPOOL", dao::dbOpenSnapshot);
    EXPECT_EQ(rs->Fields(0).AsLong(), 0);
    EXPECT_TRUE(fs::is_empty(inst.folder / "RPT"));
    EXPECT_FALSE(fs::exists(Copia(".PRN")));
    EXPECT_FALSE(fs::is_empty(inst.folder / "TMP"));
}

// zvreport started with the declaration key and stopped (SIGSTOP) at a named
// step of the writing and registration of its summary; its process id.
pid_t LanzaHastaElPunto(const Installation& inst, const std::string& clave, const char* punto) {
    const std::string programa = (zvtest::BinDir() / "zvreport").string();
    pid_t pid = fork();
    if (pid != 0) return pid;
    for (const auto& [nombre, valor] : inst.Env()) setenv(nombre.c_str(), valor.c_str(), 1);
    setenv("ZV_PRUEBA_PARADA", punto, 1);
    const int nulo = open("/dev/null", O_RDWR);
    dup2(nulo, 0);
    dup2(nulo, 1);
    dup2(nulo, 2);
    if (chdir(inst.folder.c_str()) != 0) _exit(126);
    execl(programa.c_str(), programa.c_str(), clave.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

// Killed at every step of its summary, zvreport leaves no SPOOL row whose
// file is missing, empty or cut, and the next run is right.
TEST_F(ZvreportTest, AKillAtAnyStepOfTheSummaryLeavesNoRowWithoutItsWholeFile) {
    Registra({});
    std::vector<std::string> filasTrasMatar;
    for (const char* punto : {"spool-abierto", "spool-escrito", "spool-nombrado", "spool-registrado"}) {
        const pid_t pid = LanzaHastaElPunto(inst, Clave(), punto);
        ASSERT_GT(pid, 0);
        int estado = 0;
        ASSERT_EQ(waitpid(pid, &estado, WUNTRACED), pid);
        ASSERT_TRUE(WIFSTOPPED(estado)) << punto << ": the program ended before it";
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        ASSERT_EQ(waitpid(pid, &estado, 0), pid);
        auto db = Abrir();
        auto rs = db->OpenRecordset("SELECT count(*) FROM SPOOL", dao::dbOpenSnapshot);
        filasTrasMatar.push_back(std::string(punto) + ":" + std::to_string(rs->Fields(0).AsLong()));
    }
    // Only the kill after the commit left its row.
    EXPECT_EQ(filasTrasMatar, (std::vector<std::string>{"spool-abierto:0", "spool-escrito:0", "spool-nombrado:0",
                                                        "spool-registrado:1"}));
    auto r = Corre();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> entero = Spool();  // the copy of the whole summary
    ASSERT_FALSE(entero.empty());
    auto db = Abrir();
    auto rs = db->OpenRecordset("SELECT Archivo FROM SPOOL ORDER BY Archivo", dao::dbOpenSnapshot);
    std::vector<std::string> archivos;
    for (; !rs->EOF_(); rs->MoveNext()) archivos.push_back(rs->Fields(0).AsText());
    EXPECT_EQ(archivos, (std::vector<std::string>{"00000001.PRN", "00000002.PRN"}));
    for (const auto& a : archivos) {
        const auto lineas = Lineas(inst.folder / "RPT" / a);
        EXPECT_EQ(lineas.size(), entero.size()) << a;
        EXPECT_EQ(lineas.back(), entero.back()) << a;
    }
}

TEST_F(ZvreportTest, MissingDeclarantEndsWithTheMessageAndWritesNothing) {
    Registra({});
    auto db = Abrir();
    db->Execute("DELETE FROM CONT");
    auto r = Corre();
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("Error: No existe data para Generar Reporte de Envio!!!"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(Copia(".PRN")));
    EXPECT_TRUE(fs::is_empty(inst.folder / "TMP"));
    EXPECT_TRUE(fs::is_empty(inst.folder / "RPT"));
}

// The host finds the workgroup file through ZVBAS.INI: a key that cannot be
// written there fails the open, with the open's message, and nothing is written.
TEST_F(ZvreportTest, AConfigurationThatCannotBeWrittenFailsTheOpen) {
    Registra({});
    const fs::path ini = inst.windir / "ZVBAS.INI";
    auto r = zvtest::SinPermisoDeEscritura(ini, inst.windir.parent_path(), [&] { return Corre(); });
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.err, "Mensaje: \nNo se puede escribir el archivo de configuración ZVBAS.INI: \"" + ini.string() +
                         "\".\nIntente nuevamente por favor.\n\n");
    EXPECT_TRUE(fs::is_empty(inst.folder / "TMP"));
    EXPECT_TRUE(fs::is_empty(inst.folder / "RPT"));
}

TEST_F(ZvreportTest, BoxOutsideTheKnownRangesIsATechnicalError) {
    Declaracion d;
    d.casillas[700] = "5";
    Registra(d);
    auto r = Corre();
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("Mensaje: Error tecnico:  9\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Intente nuevamente por favor."), std::string::npos);
    EXPECT_FALSE(fs::exists(Copia(".PRN")));
}

TEST_F(ZvreportTest, ShortKeyReadsEmptyFieldsAndFindsNoDeclarant) {
    Registra({});
    auto r = Corre("06201");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("No existe data para Generar Reporte de Envio!!!"), std::string::npos);
}

// A key whose positions hold anything but letters, digits and blanks could
// name files anywhere: it is refused before any file is opened, and nothing
// is written, neither where it points nor in RPT/ and TMP/.
TEST_F(ZvreportTest, AKeyThatIsNotLettersDigitsAndBlanksIsRefused) {
    Registra({});
    const fs::path afuera = inst.folder.parent_path() / "outside";
    fs::create_directories(afuera);
    const std::string ajeno = "ajeno\r\n";
    for (const char* nombre : {"vict.PRN", "vict.txt"}) std::ofstream(afuera / nombre, std::ios::binary) << ajeno;
    const std::string base = std::string("06") + kRuc + "    ";
    const std::vector<std::string> claves = {
        base + "/../../outside/vict",      // RPT//../../outside/vict.PRN
        base + "08412026110AB/2CD34",      // the control code names the copies too
        base + "0841202611\n" + "AB12CD34",  // a line break in the week
        "0*" + Clave().substr(2),          // the type is not read here, yet it is part of the key
    };
    for (const auto& clave : claves) {
        SCOPED_TRACE(clave);
        auto r = Corre(clave);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err,
                  "Error: El parámetro de envío no es válido: sus posiciones 1 a 36 solo pueden tener letras, "
                  "dígitos y blancos.\n\n");
        for (const char* nombre : {"vict.PRN", "vict.txt"}) EXPECT_EQ(zvtest::Bytes(afuera / nombre), ajeno);
        EXPECT_TRUE(fs::is_empty(inst.folder / "TMP"));
        EXPECT_TRUE(fs::is_empty(inst.folder / "RPT"));
        auto db = Abrir();
        auto rs = db->OpenRecordset("SELECT count(*) FROM SPOOL", dao::dbOpenSnapshot);
        EXPECT_EQ(rs->Fields(0).AsLong(), 0);
    }
}

// A stored value holding a line break (a cheque number "12\n34" pasted with
// its line end, a name with CR LF) is written with a blank in its place: the
// summary reads back whole through the spool reader, and its text copy
// keeps one line per line written.
TEST_F(ZvreportTest, ALineBreakInTheDataNeverSplitsALine) {
    Declaracion d;
    d.cheque = "12\n34";
    d.nombre = "ADMINISTRADORA\r\nDE PRUEBA";
    Registra(d);
    auto r = Corre();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> leidos;
    ASSERT_TRUE(zvform::LeeSpool(Copia(".PRN"), [&](const zvform::LineaSpool& l) {
        if (l.comando == zvform::ComandoSpool::Pos) leidos.push_back(l.texto);
    }));
    EXPECT_EQ(leidos, TextosSpool());
    EXPECT_EQ(leidos.size(), 30u);  // the cash summary's 28 text lines and the two of the cheque
    EXPECT_NE(std::find(leidos.begin(), leidos.end(), std::string(10, ' ') + "NUMERO DE CHEQUE : 12 34"),
              leidos.end());
    EXPECT_NE(std::find(leidos.begin(), leidos.end(),
                        std::string(10, ' ') + "RAZON SOCIAL     : ADMINISTRADORA DE PRUEBA"),
              leidos.end());
    auto texto = Texto();
    EXPECT_EQ(texto.size(), 16u);
    EXPECT_EQ(texto[1], "RAZON SOCIAL   : ADMINISTRADORA DE P");
    EXPECT_EQ(texto[5], "NUMERO CHEQUE  : 12 34");
}

// Boxes 721 (the version text) and 722 are no values of the summary: their
// rows are passed over, where any other box between 601 and 860 ends the run.
TEST_F(ZvreportTest, Boxes721And722ArePassedOver) {
    Declaracion d;
    d.casillas[721] = "1.0";
    d.casillas[722] = "9999";
    Registra(d);
    auto r = Corre();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto textos = TextosSpool();
    const std::string* total = Con(textos, "TOTAL:");
    ASSERT_NE(total, nullptr);
    EXPECT_TRUE(total->ends_with(" 1,475")) << *total;
    EXPECT_EQ(Con(textos, "9,999"), nullptr);
}

// Started from a plain shell on a display, without XDG_RUNTIME_DIR: the
// program says nothing that is not its own.
TEST_F(ZvreportTest, FromAPlainShellWithoutARuntimeFolderItSaysNothingOfOthers) {
    zvtest::ServidorX x;
    Registra({});
    auto env = inst.Env();
    env["DISPLAY"] = x.Display();
    env["QT_QPA_PLATFORM"] = "";
    env["ZARVO_MSGBOX"] = "";
    env["XDG_RUNTIME_DIR"] = "";
    auto r = zvtest::Run("zvreport", {Clave()}, env, inst.folder);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

TEST_F(ZvreportTest, DisplayWithoutXServerStillEndsOnAMessage) {
    // DISPLAY names no running server: the message goes to standard error
    // instead of the program aborting in the windowing system.
    auto env = inst.Env();
    env["ZARVO_MSGBOX"] = "";
    env["DISPLAY"] = ":9731";
    env["QT_QPA_PLATFORM"] = "";
    auto r = zvtest::Run("zvreport", {Clave()}, env, inst.folder);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("No existe data para Generar Reporte de Envio!!!"), std::string::npos) << r.err;
}

}  // namespace
