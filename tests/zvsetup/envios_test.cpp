// The send descriptors of env841.txt: the field rules, the end at a blank
// line, a repeated origin table, a bad file that leaves envio_t as it was, and a
// refused row that is skipped.
#include "Inserta/envios.h"
#include "tests/support/lectura_que_falla.h"
#include "tests/zvsetup/ayuda.h"

namespace zvsetup_test {
namespace {

// Reads the thirteen columns of one form's descriptors, ordered by origin table so the expected
// rows can be listed in a fixed order; each row comes back as its fields joined by bars, as the
// expected strings like "0841|T1|T2|..." show.
const char* kConsultaEnvios =
    "SELECT formulario, tabla_o, tabla_d, tabla_ext, indice, obliga, c_tip_doc_d, c_doc_id_d, c_Formulario, "
    "c_periodo, c_estado, c_envio, c_semana FROM envio_t WHERE formulario = ? ORDER BY tabla_o";

// Every column of every form, so a failing run that touched either the 0841 rows or the 0621
// descriptor would change the result.
const char* kTodosLosEnvios = "SELECT * FROM envio_t ORDER BY formulario, tabla_o";

class Envios841 : public InstalacionTest {
protected:
    // A descriptor of another form, which no run of this module may touch.
    void DescriptorAjeno() {
        // The thirteen values fill the columns of envio_t in table order, which the INSERT without
        // a column list relies on.
        auto db = Abre();
        db->Execute("INSERT INTO envio_t VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {"0621", "T1", "D", "E", 1, 1, 1, 1, 1, 1, 1, 1, 1});
        db->Close();
    }
    // Defaults to 0841, the form env841.txt loads; pass "0621" to read the foreign descriptor
    // instead.
    std::vector<std::string> Envios(const std::string& formulario = "0841") {
        auto db = Abre();
        auto filas = Filas(*db, kConsultaEnvios, {formulario});
        db->Close();
        return filas;
    }
};

// que labels the case in SCOPED_TRACE, archivo is the whole text of env841.txt, and filas are the
// rows Envios must return after the run.
struct CasoBueno {
    const char* que;
    std::string archivo;
    std::vector<std::string> filas;
};

// The cases run in order on one installation, so each run must replace the 0841 rows left by the
// one before; the empty file, run last, ends with none. The LF case also shows accepted bounds: 0
// and 255 in byte fields, -2 in c_doc_id_d.
TEST_F(Envios841, ReglasDeLosCampos) {
    const std::vector<CasoBueno> casos = {
        {"the first field is dropped", "x|T1|T2|T3|1|0|1|2|3|4|5|6|7|\r\n", {"0841|T1|T2|T3|1|0|1|2|3|4|5|6|7"}},
        {"empty destination is one blank", "x|T1||T3|1|0|1|2|3|4|5|6|7|\r\n", {"0841|T1| |T3|1|0|1|2|3|4|5|6|7"}},
        {"destination of blanks kept", "x|T1|   |T3|1|0|1|2|3|4|5|6|7|\r\n", {"0841|T1|   |T3|1|0|1|2|3|4|5|6|7"}},
        {"origin and external trimmed, destination not",
         "x|  T1 | D2 |  T3  |1|0|1|2|3|4|5|6|7|\r\n",
         {"0841|T1| D2 |T3|1|0|1|2|3|4|5|6|7"}},
        {"a blank line ends the file",
         "x|A|B|C|1|1|1|1|1|1|1|1|1|\r\n   \r\nx|D|E|F|2|2|2|2|2|2|2|2|2|\r\nnot even a line\r\n",
         {"0841|A|B|C|1|1|1|1|1|1|1|1|1"}},
        {"the same origin twice keeps the later",
         "x|A|B|C|1|1|1|1|1|1|1|1|1|\r\nx|A|Z|Y|9|8|7|6|5|4|3|2|1|\r\n",
         {"0841|A|Z|Y|9|8|7|6|5|4|3|2|1"}},
        {"text after the 13th bar ignored",
         "x|T1|T2|T3|1|0|1|2|3|4|5|6|7|más|9|\r\n",
         {"0841|T1|T2|T3|1|0|1|2|3|4|5|6|7"}},
        {"quotes stored as written",
         "x|O'Brien|D\"2|E'3|1|0|1|2|3|4|5|6|7|\r\n",
         {"0841|O'Brien|D\"2|E'3|1|0|1|2|3|4|5|6|7"}},
        {"LF lines, the last one without an end",
         "x|A|B|C|1|1|1|1|1|1|1|1|1|\nx|D|E|F|0|255|0|-2|3|4|5|6|7|",
         {"0841|A|B|C|1|1|1|1|1|1|1|1|1", "0841|D|E|F|0|255|0|-2|3|4|5|6|7"}},
        {"numbers with blanks around", "x|T1|T2|T3| 1 | 0|1 |2 | 3|4|5|6|7|\r\n", {"0841|T1|T2|T3|1|0|1|2|3|4|5|6|7"}},
        {"an empty file leaves none", "", {}},
    };
    DescriptorAjeno();
    // Taken once before the loop so that every case can check that the 0621 descriptor survives
    // its run.
    const auto ajeno = Envios("0621");
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.que);
        EscribeEnv841(caso.archivo);
        auto r = Instala();
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // A good file must load without any message on standard error, not only with exit code 0.
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(Envios(), caso.filas);
        EXPECT_EQ(Envios("0621"), ajeno);
    }
}

struct CasoMalo {
    const char* que;
    std::string archivo;  // empty: no file at all
    // The number expected inside "error '...'" on standard error: 53 for a missing file, 5 for a
    // line short of fields, 13 for an empty or non-numeric number, 6 for a byte outside 0 to 255.
    long error;
};

TEST_F(Envios841, ArchivoMaloDejaLosEnviosComoEstaban) {
    const std::string bueno = "x|A|B|C|1|1|1|1|1|1|1|1|1|\r\nx|D|E|F|2|2|2|2|2|2|2|2|2|\r\n";
    const std::vector<CasoMalo> casos = {
        {"no file", "", 53},
        {"twelve fields", "x|T1|T2|T3|1|0|1|2|3|4|5|6|\r\n", 5},
        {"a bad third line",
         "x|G|H|I|1|1|1|1|1|1|1|1|1|\r\nx|J|K|L|1|1|1|1|1|1|1|1|1|\r\nx|T1|T2|T3|1|0|1|2|3|4|5|6\r\n", 5},
        {"empty number", "x|T1|T2|T3|1|0|1||3|4|5|6|7|\r\n", 13},
        {"empty byte", "x|T1|T2|T3||0|1|2|3|4|5|6|7|\r\n", 13},
        {"not a number", "x|T1|T2|T3|1|0|1|2|3|4|cinco|6|7|\r\n", 13},
        {"byte of 256", "x|T1|T2|T3|1|256|1|2|3|4|5|6|7|\r\n", 6},
        {"negative byte", "x|T1|T2|T3|1|0|-1|2|3|4|5|6|7|\r\n", 6},
        {"fraction in a byte", "x|T1|T2|T3|1.5|0|1|2|3|4|5|6|7|\r\n", 13},
    };
    DescriptorAjeno();
    EscribeEnv841(bueno);
    ASSERT_EQ(Instala().exitCode, 0);
    const auto antes = Sqlite3(kTodosLosEnvios);
    // The good file gives two 0841 rows, plus the 0621 one, hence three rows.
    ASSERT_EQ(antes.size(), 3u);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.que);
        if (caso.archivo.empty())
            fs::remove(Env841());
        else
            EscribeEnv841(caso.archivo);
        {
            // The steps before the file still run.
            auto db = Abre();
            db->Execute("UPDATE Param SET Funcion = ? WHERE Numero = '782' AND Argumento = '20142829551'", {"OTRA"});
            db->Close();
        }
        auto r = Instala();
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("error '" + std::to_string(caso.error) + "'"), std::string::npos) << r.err;
        // A missing file has no line to point at, so only the other errors must name env841.txt
        // and a line.
        if (caso.error != 53) {
            EXPECT_NE(r.err.find("env841.txt, línea"), std::string::npos) << r.err;
        }
        EXPECT_EQ(Sqlite3(kTodosLosEnvios), antes);
        // The install is expected to set this value back from OTRA: the steps before the file ran
        // and their changes stayed, though the run ends with code 2 and envio_t is untouched.
        EXPECT_EQ(Sqlite3("SELECT Funcion FROM Param WHERE Numero = '782' AND Argumento = '20142829551'"),
                  std::vector<std::string>{"PROFUTURO AFP"});
    }
}

// A file that fails to be read part-way (a failing disk) is the device
// error, naming the file, never a shorter file: zvsetup stops on it as on
// any other error of the file, before any descriptor is touched.
TEST_F(Envios841, ArchivoQueFallaAlLeerseEsErrorDelDispositivo) {
    const std::string lineas = "x|A|B|C|1|1|1|1|1|1|1|1|1|\r\nx|D|E|F|2|2|2|2|2|2|2|2|2|\r\n";
    // The bytes of two good lines, with the failure placed right after the end of the first, at
    // byte 28, so a reader that stopped quietly there would return one line instead of throwing.
    zvtest::LecturaQueFalla archivo(Env841(), lineas, lineas.find('\n') + 1);
    try {
        // LeeEnvios is called directly, without an installation run; returning at all fails the
        // test, reporting how many lines it took.
        const auto envios = zvsetup::LeeEnvios(Env841());
        ADD_FAILURE() << "read as a file of " << envios.size() << " line(s)";
    } catch (const zv::Error& e) {
        EXPECT_EQ(e.Number(), 57);
        EXPECT_EQ(e.Description(), "Error de E/S en el dispositivo (" + Env841().string() + ")");
    }
}

// A row the engine refuses (an origin table of 25 characters where the
// column holds 20) is reported and skipped; the rows around it are loaded.
TEST_F(Envios841, FilaRechazadaSeInformaYLasDemasSeCargan) {
    DescriptorAjeno();
    EscribeEnv841("x|A|B|C|1|1|1|1|1|1|1|1|1|\r\n");
    ASSERT_EQ(Instala().exitCode, 0);
    const auto ajeno = Envios("0621");

    EscribeEnv841("x|M|B|C|1|1|1|1|1|1|1|1|1|\r\nx|" + std::string(25, 'L') +
                  "|B|C|1|1|1|1|1|1|1|1|1|\r\nx|N|D|E|2|2|2|2|2|2|2|2|2|\r\n");
    auto r = Instala();
    // Exit code 1, unlike the 2 of a bad file, and the message that envio_t was left as it was
    // must be absent, since the run does change the rows.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Error al Ejecutar Sentencia SQL: Error Número : "), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("quedaron como estaban"), std::string::npos) << r.err;
    // Row A from the first run is gone and the refused row is absent, so the run replaced the 0841
    // rows with only those of the new file that the engine accepted.
    EXPECT_EQ(Envios(), (std::vector<std::string>{"0841|M|B|C|1|1|1|1|1|1|1|1|1", "0841|N|D|E|2|2|2|2|2|2|2|2|2"}));
    EXPECT_EQ(Envios("0621"), ajeno);
}

}  // namespace
}  // namespace zvsetup_test
