// Registration of spool files in SPOOL: numbering, the row, and two
// programs registering at the same moment.
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "formulario/core/estado.h"
#include "formulario/core/inicio.h"
#include "shared/cuentas.h"
#include "shared/reloj.h"
#include "shared/spool.h"
#include "tests/reports/entorno.h"
#include "tests/support/disco_lleno.h"

namespace zvreports::prueba {
namespace {

using zvform::Estado;

// A small report written and registered, as the report runs do.
std::string Genera(dao::Database& db, const fs::path& rpt, const char* codigo, const char* usuario) {
    // Opens a new spool file in rpt, writes the one-page count line and registers it, returning
    // the name SPOOL gave it.
    zv::spool::EscritorSpool w;
    w.AbreNuevo(rpt);
    w.EscribeLinea(zv::spool::TagHojas(1));
    return w.Registra(db, {codigo, kRuc, usuario});
}

class RegistroSpool : public ReportesTest {
protected:
    // Inserts a row as another user would, so a test can fix the stored highest file name and
    // sequence.
    void Fila(const char* cod, const char* sec, const char* archivo) {
        Base().Execute(
            "INSERT INTO SPOOL (CodRep, Secuencia, Archivo, Fecha, Usuario, tip_doc_d, Doc_id_d) "
            "VALUES (?, ?, ?, ?, 'otro', 6, '20100070970')",
            {cod, sec, archivo, dao::Date{2023, 1, 2, 3, 4, 5}});
    }
    long Filas() {
        auto rs = Base().OpenRecordset("SELECT count(*) FROM SPOOL", dao::dbOpenSnapshot);
        return static_cast<long>(rs->Fields(0).AsLong());
    }
};

TEST_F(RegistroSpool, AnEmptyTableGivesTheFirstFileAndSequence) {
    Estado::G().gUsuario = "PEPE";
    // On an empty table the first file is 00000001.PRN with sequence 000001; tip_doc_d is 6 and
    // the RUC is the document.
    EXPECT_EQ(Genera(Base(), RutaRpt(), "F84101", "PEPE"), "00000001.PRN");
    auto rs = Base().OpenRecordset("SELECT * FROM SPOOL", dao::dbOpenSnapshot);
    ASSERT_FALSE(rs->EOF_());
    EXPECT_EQ(rs->Fields("CodRep").AsText(), "F84101");
    EXPECT_EQ(rs->Fields("Secuencia").AsText(), "000001");
    EXPECT_EQ(rs->Fields("Archivo").AsText(), "00000001.PRN");
    EXPECT_EQ(rs->Fields("Usuario").AsText(), "PEPE");
    EXPECT_EQ(rs->Fields("tip_doc_d").AsLong(), 6);
    EXPECT_EQ(rs->Fields("Doc_id_d").AsText(), kRuc);
    dao::Date fecha = rs->Fields("Fecha").AsDate();
    std::tm hoy = zv::HoraLocal();
    // Only year and month are compared with the local clock, since the stored time of day is not
    // fixed by the test.
    EXPECT_EQ(fecha.year, hoy.tm_year + 1900);
    EXPECT_EQ(fecha.month, hoy.tm_mon + 1);
    rs->MoveNext();
    EXPECT_TRUE(rs->EOF_());
}

TEST_F(RegistroSpool, FileNumbersRunAcrossCodesAndSequencesPerCode) {
    // File numbers continue from the highest name across all codes, so 41 is followed by 42 and
    // 43. Sequences count per code: F84101 goes from 000003 to 000004, and F84103 starts at
    // 000001.
    Fila("F84101", "000003", "00000012.PRN");
    Fila("F84104", "000007", "00000041.PRN");
    EXPECT_EQ(Genera(Base(), RutaRpt(), "F84101", "u"), "00000042.PRN");
    EXPECT_EQ(Genera(Base(), RutaRpt(), "F84103", "u"), "00000043.PRN");
    auto rs = Base().OpenRecordset("SELECT CodRep, Secuencia FROM SPOOL WHERE Usuario = 'u' ORDER BY Archivo",
                                   dao::dbOpenSnapshot);
    EXPECT_EQ(rs->Fields(1).AsText(), "000004");
    rs->MoveNext();
    EXPECT_EQ(rs->Fields(1).AsText(), "000001");
}

TEST_F(RegistroSpool, AStoredNameThatIsNotANumberStopsTheRegistration) {
    // A stored name beginning with letters makes the numbering throw a type mismatch. No row is
    // added and no transaction stays open.
    Fila("F84101", "000001", "INFORME1.PRN");
    try {
        Genera(Base(), RutaRpt(), "F84101", "u");
        FAIL() << "no error";
    } catch (const dao::Error& e) {
        EXPECT_EQ(e.Number(), dao::err::TypeMismatch);
    }
    EXPECT_EQ(Filas(), 1);
    EXPECT_FALSE(Base().InTransaction());
}

TEST_F(RegistroSpool, InsideTheCallersTransactionTheRowFollowsIt) {
    // Inside an outer transaction the registration does not commit. The rollback removes the row,
    // and the same name is handed out again.
    Base().BeginTrans();
    EXPECT_EQ(Genera(Base(), RutaRpt(), "F84103", "u"), "00000001.PRN");
    EXPECT_TRUE(Base().InTransaction());
    Base().Rollback();
    EXPECT_EQ(Filas(), 0);
    EXPECT_EQ(Genera(Base(), RutaRpt(), "F84103", "u"), "00000001.PRN");
    EXPECT_EQ(Filas(), 1);
}

TEST_F(RegistroSpool, OnAFullDiskTheRegistrationFailsWithTheFullDiskAndLeavesNoTransaction) {
    zvtest::DiscoLleno disco;
    // The database is reopened so that its writes pass through the full-disk layer; the existing
    // row is inserted while space remains.
    Estado::G().gBase.reset();
    ASSERT_TRUE(zvform::LeerIni());  // the connection now writes through the disk
    Fila("F84101", "000001", "00000001.PRN");
    disco.Llena(0);
    try {
        Genera(Base(), RutaRpt(), "F84101", "u");
        FAIL() << "registered on a full disk";
    } catch (const dao::Error& e) {
        EXPECT_EQ(e.Number(), dao::err::DiskFull);
        EXPECT_EQ(e.Description(), "No hay espacio suficiente en el disco.");
    }
    // A positive refusal count shows that the disk really refused writes, so the error came from
    // the full disk.
    EXPECT_GT(disco.Rechazos(), 0);
    EXPECT_FALSE(Base().InTransaction());
    disco.Libera();
    // Only the row written before the disk filled remains.
    EXPECT_EQ(Filas(), 1);
    // With space again the same registration goes through, under the next name.
    EXPECT_EQ(Genera(Base(), RutaRpt(), "F84101", "u"), "00000002.PRN");
    EXPECT_EQ(Filas(), 2);
}

// Each child opens its own connection and registers `veces` files.
[[noreturn]] void Registrador(const std::string& base, const std::string& grupo, const fs::path& rpt,
                              const char* codigo, int veces, int arranque) {
    // The child exits with 0 on success, 2 on any exception and 3 when no start byte arrives.
    // _exit skips the static destructors and exit handlers of the copied parent process.
    int codigoSalida = 0;
    try {
        char c;
        // Blocks until the parent writes to the pipe, so both children start registering together.
        if (read(arranque, &c, 1) != 1) _exit(3);
        // Each child builds its own engine and connection from the shared paths, logging in with
        // the zvform account instead of using the parent's connection.
        dao::DBEngine engine;
        engine.SystemDB = grupo;
        engine.DefaultUser = zv::cuentas::Zvform().usuario;
        engine.DefaultPassword = zv::cuentas::Zvform().clave;
        auto db = engine.OpenDatabase(base);
        // The report code doubles as the user name of the rows.
        for (int i = 0; i < veces; ++i) Genera(*db, rpt, codigo, codigo);
        db->Close();
    } catch (...) {
        codigoSalida = 2;
    }
    _exit(codigoSalida);
}

TEST_F(RegistroSpool, TwoProgramsRegisteringAtOnceNeverGetTheSameName) {
    constexpr int kVeces = 150;
    const Estado& e = Estado::G();
    // The system database path that each child's engine is given.
    const std::string grupo = e.gSysPath + "ZVBAS.MDW";
    int barrera[2];
    ASSERT_EQ(pipe(barrera), 0);
    std::vector<pid_t> hijos;
    for (const char* codigo : {"F84101", "F84104"}) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child closes the write end; the parent closes the read end only after forking
            // both children.
            close(barrera[1]);
            // Registrador never returns, so the child cannot go on into the loop or the rest of
            // the test.
            Registrador(e.gRutaBase, grupo, RutaRpt(), codigo, kVeces, barrera[0]);
        }
        hijos.push_back(pid);
    }
    close(barrera[0]);
    // One byte per child, since each child reads exactly one.
    ASSERT_EQ(write(barrera[1], "xx", 2), 2);  // both start together
    close(barrera[1]);
    for (pid_t pid : hijos) {
        int estado = 0;
        // Waits for each child; a nonzero exit or a death by signal fails the test.
        ASSERT_EQ(waitpid(pid, &estado, 0), pid);
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "a registering child failed";
    }

    std::set<std::string> archivos;
    std::map<std::string, std::set<std::string>> secuencias;
    auto rs = Base().OpenRecordset("SELECT CodRep, Secuencia, Archivo FROM SPOOL", dao::dbOpenSnapshot);
    for (; !rs->EOF_(); rs->MoveNext()) {
        archivos.insert(rs->Fields("Archivo").AsText());
        secuencias[rs->Fields("CodRep").AsText()].insert(rs->Fields("Secuencia").AsText());
    }
    EXPECT_EQ(Filas(), 2 * kVeces);
    // 300 rows with 300 distinct names.
    EXPECT_EQ(archivos.size(), 2u * kVeces);  // all names distinct
    for (const auto& a : archivos) ASSERT_EQ(zvtest::Bytes(RutaRpt() / a), "<!nHojas!>1<!/nHojas!>\r\n") << a;
    // The folder holds exactly the registered files and no strays.
    EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator(RutaRpt()), {})), archivos.size());
    // 300 distinct names whose highest is 00000300.PRN must be exactly 1 to 300.
    EXPECT_EQ(*archivos.rbegin(), "00000300.PRN");  // and the numbering left no gap
    // Each code got 150 distinct sequences, the last being 000150.
    EXPECT_EQ(secuencias["F84101"].size(), static_cast<std::size_t>(kVeces));
    EXPECT_EQ(*secuencias["F84104"].rbegin(), "000150");
}

}  // namespace
}  // namespace zvreports::prueba
