/*
 * Fixture and helpers for the save tests. One Entorno serves the whole suite and is reset before
 * each test; each test then opens a declaration from the list, with a scripted PuertaGuionada
 * installed as gUtil and the inconsistency viewer replaced by a counter. The helpers read the
 * database for kRuc and kPeriodo as text: whole rows, the header, the boxes, and per-row
 * checksums. DigitosDeOrden gives the two check characters of an order number.
 */
#include "tests/grabacion/entorno.h"

#include "formulario/core/control.h"
#include "formulario/core/estado.h"
#include "platform/dao/conversion.h"

namespace zvdecl::prueba {

using zvform::Estado;

// Every call counts in preguntas. The answers in respuestas are used front first, and once the
// list is empty every later call answers true.
bool PuertaGuionada::PuedeContinuar() {
    ++preguntas;
    if (respuestas.empty()) return true;
    bool r = respuestas.front();
    respuestas.erase(respuestas.begin());
    return r;
}

// Shared by all tests of the suite. It is built in SetUpTestSuite and freed in TearDownTestSuite,
// so tests rely on Reinicia, not on a new Entorno, for a clean start.
std::unique_ptr<Entorno> GrabacionTest::entorno_;

void GrabacionTest::SetUpTestSuite() { entorno_ = std::make_unique<Entorno>(); }

void GrabacionTest::TearDownTestSuite() { entorno_.reset(); }

void GrabacionTest::SetUp() {
    entorno_->Reinicia();
    // Mens.txt is removed so that a test only sees what its own run writes there.
    fs::remove_all(Mens());
    entorno_->AbreDesdeLista(false);
    // A new gate for each test, so scripted answers and the count of questions do not carry over
    // from one test to the next.
    puerta_ = std::make_shared<PuertaGuionada>();
    Estado::G().gUtil = puerta_;
    MuestraInconsistencias() = [this] { ++visorMostrado_; };
}

// The hook captures this, so it has to be cleared before the fixture is destroyed.
void GrabacionTest::TearDown() { MuestraInconsistencias() = nullptr; }

DatosFrm841 GrabacionTest::DatosAbiertos() const { return DatosAbiertosDeLaLista(); }

dao::Database& GrabacionTest::Base() { return entorno_->Base(); }

std::vector<Fila> GrabacionTest::Filas(const std::string& sql, const std::vector<dao::Value>& params) {
    std::vector<Fila> filas;
    auto rs = Base().OpenRecordset(sql, dao::dbOpenSnapshot, params);
    for (; !rs->EOF_(); rs->MoveNext()) {
        Fila fila;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const dao::Value& v = rs->Fields(i);
            // Column names are lowercased, so callers look up "casilla" whatever case the table
            // uses. NULL becomes "<null>", which keeps it apart from empty text.
            fila[dao::conv::Lower(rs->FieldDefs()[i].Name())] = v.IsNull() ? "<null>" : v.AsText();
        }
        filas.push_back(fila);
    }
    return filas;
}

Fila GrabacionTest::Cabecera() {
    auto filas = Filas("SELECT * FROM CAB WHERE doc_id_d = ? AND periodo = ?", {kRuc, kPeriodo});
    // Exactly one header is expected. When there is none, the failure is recorded and an empty
    // Fila is returned.
    EXPECT_EQ(filas.size(), 1u);
    return filas.empty() ? Fila{} : filas[0];
}

std::map<std::string, std::string> GrabacionTest::Casillas() {
    std::map<std::string, std::string> out;
    for (auto& f : Filas("SELECT casilla, i_valor FROM DET WHERE doc_id_d = ? AND periodo = ?", {kRuc, kPeriodo}))
        out[f["casilla"]] = f["i_valor"];
    return out;
}

std::vector<std::pair<std::string, std::string>> GrabacionTest::Digestos(const std::string& sql, int desde,
                                                                         const std::vector<dao::Value>& params) {
    std::vector<std::pair<std::string, std::string>> out;
    auto rs = Base().OpenRecordset(sql, dao::dbOpenSnapshot, params);
    for (; !rs->EOF_(); rs->MoveNext())
        out.emplace_back(zvform::SumaControlRegistro(*rs, desde), rs->Fields(rs->FieldCount() - 1).AsText());
    return out;
}

std::vector<std::string> GrabacionTest::TextosMostrados() const { return entorno_->Textos(); }

fs::path GrabacionTest::Mens() const { return Estado::G().gSysPath + "Mens.txt"; }

namespace {
// The modulus-11 digit of a digit string: weights 2..7 from the right.
char Modulo11(const std::string& s) {
    // Worked example for "123": reading from the right, 3*2 + 2*3 + 1*4 = 16; 16 % 11 = 5, and 11
    // - 5 = 6, giving '6'. A non-digit adds nothing, but it still uses up a weight.
    int suma = 0, peso = 2;
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        if (*it >= '0' && *it <= '9') suma += (*it - '0') * peso;
        peso = peso == 7 ? 2 : peso + 1;
    }
    int d = 11 - suma % 11;
    // A remainder of 0 would give 11 and becomes 1; a remainder of 1 would give 10 and becomes 0.
    // This keeps the result to a single digit.
    if (d == 11) d = 1;
    if (d == 10) d = 0;
    return static_cast<char>('0' + d);
}
}  // namespace

std::string DigitosDeOrden(const std::string& control, const std::string& orden) {
    const char c1 = Modulo11(control);
    // With an 8-character control and an 8-character orden, control + orden + c1 is exactly 17
    // characters, so the second digit covers the first one. Longer inputs are cut to 17
    // characters.
    const std::string segunda = (control + orden + c1).substr(0, 17);
    return std::string(1, c1) + Modulo11(segunda);
}

}  // namespace zvdecl::prueba
