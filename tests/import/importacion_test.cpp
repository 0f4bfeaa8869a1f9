// The import driver and the transfer on affiliates files: what is written,
// what is refused, and what the reject logs hold.
#include <gtest/gtest.h>

#include "formulario/core/control.h"
#include "formulario/core/estado.h"
#include "formulario/import/mensajes.h"
#include "formulario/reports/reporte.h"
#include "formulario/reports/reporte_errores.h"
#include "tests/import/entorno.h"

namespace zvimport::prueba {
namespace {

using zvform::Estado;
using Lineas_ = std::vector<std::string>;

// Eleven blanks fill the employer column of a reject line whose employer is 0. The AB12345 line is
// stored with Num_RUCEmpl "0", and its reject lines begin with these blanks.
const std::string kSinEmpleador(11, ' ');
// This is the opening of the question asked after any rejected line. The tests append the log path
// and the offer to view the error report.
const std::string kPreguntaFinal =
    "¡Algunos registros han sido rechazados!. En estas condiciones no puede elaborar su declaración.\n"
    "Verifique Archivo Log: ";

// The closing message names the file with a forward slash and an upper-case .TXT extension. It
// does so even when the file on disk is named in lower case.
std::string ArchivoEsperado(const fs::path& carpeta) { return carpeta.string() + "/" + kBase + ".TXT"; }

// ---- a clean file -----------------------------------------------------------

TEST_F(ImportacionTest, ArchivoLimpioEscribeDetalleCabeceraYCasillas) {
    // limpio.txt holds three valid lines, each of which becomes one detail row.
    ArchivoDeDatos("limpio.txt");
    importacion_->CmdGrabar_Click();

    EXPECT_EQ(Cuenta("F841DETDES"), 3);
    // Each total is rounded away from zero, so 350.50 gives 351, 10.50 gives 11 and -1.85 gives
    // -2. Box 593 is the row count, 3. Box 597 is 351 + 11 - 2 = 360, and box 598 repeats it.
    EXPECT_EQ(Casillas(), (std::map<std::string, std::string>{
                              {"590", "351"}, {"591", "11"}, {"592", "-2"},  // 350.50, 10.50, -1.85
                              {"593", "3"}, {"597", "360"}, {"598", "360"}}));
    // A header written by a clean import carries estado 9.
    EXPECT_EQ(Texto("SELECT estado FROM CAB WHERE doc_id_d = ? AND periodo = ? AND formulario = '0841'",
                    {kRuc, kPeriodo}),
              "9");
    // The row-count box is stored under idcasilla 05 with estado 0.
    EXPECT_EQ(Texto("SELECT idcasilla || '/' || estado FROM DET WHERE casilla = '593'"), "05/0");
    EXPECT_EQ(formulario_.transferidos, "3 registro(s) transferido(s)");
    EXPECT_EQ(formulario_.rechazados, "0 registro(s) rechazado(s)");
    // These are the progress steps the form records, in order, for a run with no rejects.
    EXPECT_EQ(formulario_.progreso, (std::vector<int>{1, 8, 9, 10}));
    EXPECT_EQ(formulario_.textoProgreso, "Proceso finalizado satisfactoriamente.");
    // The form's frame is switched on for the run and off at its end.
    EXPECT_EQ(formulario_.marcos, (std::vector<bool>{true, false}));
    // A clean run ends with one message and no question, and it leaves no reject log.
    ASSERT_EQ(mensajes_.shown.size(), 1u);
    EXPECT_EQ(mensajes_.shown[0].text, "Archivo : " + ArchivoEsperado(carpeta_) + " transferido");
    EXPECT_EQ(mensajes_.shown[0].title, kTituloFormulario);
    EXPECT_TRUE(formulario_.preguntas.empty());
    EXPECT_FALSE(fs::exists(Log()));
}

TEST_F(ImportacionTest, FilasConCadaColumnaEnMayusculasFechasYMontos) {
    ArchivoDeDatos("limpio.txt");
    importacion_->CmdGrabar_Click();
    // The row for the passport document AB12345, whose line has no employer.
    auto rs = Base().OpenRecordset("SELECT * FROM F841DETDES WHERE Num_Doctrab = 'AB12345'", dao::dbOpenSnapshot);
    ASSERT_FALSE(rs->EOF_());
    const std::vector<std::pair<const char*, const char*>> esperado = {
        {"tip_doc_d", "6"},          {"doc_id_d", kRuc},          {"periodo", kPeriodo},
        {"formulario", "0841"},      {"Num_RUCEmpl", "0"},         {"Tip_Doctrab", "07"},
        {"Fec_NacTrab", "1975-01-01"}, {"Nom_ApePat", "MUÑOZ"},    {"Nom_ApeMat", ""},
        {"Nom_Nombre", "MARÍA"},     {"Ind_Sexo", "2"},            {"Cod_CUSPP", "ABCDEF123456"},
        {"Fec_Afiliac", "1993-06-01"}, {"Fec_SolDesaf", "2007-08-28"}, {"Cod_MotDesaf", "02"},
        {"Num_ResDesaf", "R2"},      {"Ind_CondPago", "2"},        {"Mes_deveng", "202212"},
        {"Mto_Remun", "2000.00"},    {"Mto_AporteO", "150.00"},    {"Mto_AporteV", "0.50"},
        {"Mto_Rentabi", "3.40"}};
    // Each column is compared as text. Dates read back as year-month-day, the absent employer as
    // 0, and an empty maternal surname as an empty string.
    for (const auto& [columna, valor] : esperado) EXPECT_EQ(rs->Fields(columna).AsText(), valor) << columna;
    // The birth date is stored as a Date value, not as text.
    EXPECT_EQ(rs->Fields("Fec_NacTrab").Type(), dao::DataType::Date);
    // Letters are stored in upper case, accented ones too.
    EXPECT_EQ(Texto("SELECT Nom_ApePat || '/' || Nom_ApeMat || '/' || Nom_Nombre || '/' || Mto_Rentabi "
                    "FROM F841DETDES WHERE Num_Doctrab = '12345678'"),
              "PÉREZ/GÓMEZ/JUAN CARLOS/-5.25");
}

TEST_F(ImportacionTest, CadaFilaLlevaSuDigesto) {
    ArchivoDeDatos("limpio.txt");
    importacion_->CmdGrabar_Click();
    auto detalle = Base().OpenRecordset("SELECT * FROM F841DETDES", dao::dbOpenDynaset);
    int filas = 0;
    for (; !detalle->EOF_(); detalle->MoveNext(), ++filas)
        EXPECT_EQ(detalle->Fields("cNumero").AsText(), zvform::SumaControlRegistro(*detalle, 6));
    EXPECT_EQ(filas, 3);
    auto det = Base().OpenRecordset("SELECT * FROM DET", dao::dbOpenDynaset);
    for (filas = 0; !det->EOF_(); det->MoveNext(), ++filas)
        EXPECT_EQ(det->Fields("cNumero").AsText(), zvform::SumaControlRegistro(*det, 6));
    // Six DET rows, one for each box in the map checked in the first test.
    EXPECT_EQ(filas, 6);
    auto cab = Base().OpenRecordset("SELECT * FROM CAB", dao::dbOpenDynaset);
    ASSERT_FALSE(cab->EOF_());
    // The header's digest is computed with 5 in place of 6.
    EXPECT_EQ(cab->Fields("cNumero").AsText(), zvform::SumaControlRegistro(*cab, 5));
    // The header digest is six characters long.
    EXPECT_EQ(cab->Fields("cNumero").AsText().size(), 6u);
}

TEST_F(ImportacionTest, ExisteAfiliadoYDevengueSobreLaClave) {
    ArchivoDeDatos("limpio.txt");
    importacion_->CmdGrabar_Click();
    // The key holds declarant, period, employer, document type, document number and accrual month.
    // A change to the accrual month or to the period alone finds nothing.
    EXPECT_TRUE(importacion_->Existe_afiliado_y_devengue(kRuc, kPeriodo, "0", "07", "AB12345", "202212"));
    EXPECT_FALSE(importacion_->Existe_afiliado_y_devengue(kRuc, kPeriodo, "0", "07", "AB12345", "202301"));
    EXPECT_FALSE(importacion_->Existe_afiliado_y_devengue(kRuc, "202302", "0", "07", "AB12345", "202212"));
    // A document number holding an apostrophe returns false rather than throwing.
    EXPECT_FALSE(importacion_->Existe_afiliado_y_devengue(kRuc, kPeriodo, "0", "07", "O'HARA", "202212"));
}

// Box 597 adds the totals each rounded to whole units, and is 0 when the
// unrounded sum is negative; box 598 holds the same.
struct CasoDeuda {
    // This holds the fixture file and the expected text of boxes 590, 591, 592 and 597. Box 598 is
    // checked against c597 as well.
    const char* archivo;
    const char* c590;
    const char* c591;
    const char* c592;
    const char* c597;
};

// Printing the file name gives each parameterized case a readable label in failure output.
std::ostream& operator<<(std::ostream& os, const CasoDeuda& c) { return os << c.archivo; }

class ReglaDeuda : public ImportacionTest, public testing::WithParamInterface<CasoDeuda> {};

TEST_P(ReglaDeuda, Casillas597Y598) {
    const CasoDeuda& c = GetParam();
    ArchivoDeDatos(c.archivo);
    importacion_->CmdGrabar_Click();
    auto casillas = Casillas();
    EXPECT_EQ(casillas["590"], c.c590);
    EXPECT_EQ(casillas["591"], c.c591);
    EXPECT_EQ(casillas["592"], c.c592);
    EXPECT_EQ(casillas["597"], c.c597);
    EXPECT_EQ(casillas["598"], c.c597);
    // Each rule file holds one line, so the row-count box is 1.
    EXPECT_EQ(casillas["593"], "1");
}

// regla_980 gives 1000 + 0 - 20 = 980. regla_cero gives 10 + 0 - 11 = -1, which is stored as 0
// because there is no debt.
INSTANTIATE_TEST_SUITE_P(Totales, ReglaDeuda,
                         testing::Values(CasoDeuda{"regla_060.txt", "1", "1", "0", "2"},
                                         CasoDeuda{"regla_980.txt", "1000", "0", "-20", "980"},
                                         CasoDeuda{"regla_cero.txt", "10", "0", "-11", "0"}));

TEST(DeudaTotal, RedondeaCadaTotalLejosDeCero) {
    // Parse returns a value that is dereferenced here, so these literals must parse.
    auto c = [](const char* t) { return *zv::Currency::Parse(t); };
    // Each 0.60 rounds to 1, so 1 + 1 + 0 = 2.
    EXPECT_EQ(DeudaTotal(c("0.60"), c("0.60"), c("0")), 2);
    EXPECT_EQ(DeudaTotal(c("0.50"), c("0.50"), c("-0.50")), 1);  // 1 + 1 - 1
    EXPECT_EQ(DeudaTotal(c("0.40"), c("0.40"), c("-0.50")), 0);  // 0 + 0 - 1 is no debt
    // Here 10 + 0 - 11 = -1, and a negative result gives 0.
    EXPECT_EQ(DeudaTotal(c("10"), c("0"), c("-10.50")), 0);
    EXPECT_EQ(DeudaTotal(c("0"), c("0"), c("0")), 0);
}

TEST_F(ImportacionTest, ArchivoVacioEscribeCabeceraYCasillasEnCero) {
    // A file with no lines still writes one header and all six boxes, each 0.
    ArchivoConLineas({});
    importacion_->CmdGrabar_Click();
    EXPECT_EQ(Cuenta("CAB"), 1);
    EXPECT_EQ(Casillas(), (std::map<std::string, std::string>{
                              {"590", "0"}, {"591", "0"}, {"592", "0"}, {"593", "0"}, {"597", "0"}, {"598", "0"}}));
}

// The largest amounts a line may hold, on 500 lines, make a total beyond the
// range of a currency value (boxes 590 and 591 each 499,999,999,999,995, 592
// 500 times 4.50); the send summary still prints it whole, with its commas.
TEST_F(ImportacionTest, CasillasDeDieciseisDigitosSalenEnElResumenDeEnvio) {
    Lineas_ lineas;
    for (int i = 0; i < 500; ++i) {
        char documento[9];
        // Documents run from 10000000 to 10000499, so no two lines share a key. The 9-byte buffer
        // fits the eight digits and the terminator.
        std::snprintf(documento, sizeof documento, "%08d", 10000000 + i);
        lineas.push_back(std::string("20100070970|01|") + documento +
                         "|23051980|pérez|gómez|juan carlos|1|123456ABCDE1|01071995|15092008|01|RES0001|1|202301|"
                         "999999999999.99|999999999999.99|999999999999.99|4.50|");
    }
    ArchivoConLineas(lineas);
    importacion_->CmdGrabar_Click();
    ASSERT_EQ(Cuenta("F841DETDES"), 500);
    // Boxes 590 and 591 each hold 500 x 999999999999.99 = 499,999,999,999,995, and box 592 holds
    // 500 x 4.50 = 2,250. Their sum is 1,000,000,000,002,240, sixteen digits.
    ASSERT_EQ(Casillas()["598"], "1000000000002240");

    // The CONT row is replaced so that the report finds a contributor name for this RUC and user.
    Base().Execute("DELETE FROM CONT WHERE Doc_id_d = ?", {kRuc});
    Base().Execute("INSERT INTO CONT (Tip_doc_d, Doc_id_d, nombre, Usuario) VALUES (6, ?, 'AFP DE PRUEBA', ?)",
                   {kRuc, instalacion_->user});
    const std::string clave = std::string("06") + kRuc + "    0841" + kPeriodo + "0AB12CD34";
    // The report program runs as a separate process with the key as its only argument. A nonzero
    // exit prints its error output.
    auto r = instalacion_->RunProgram("zvreport", {clave});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The summary file is named from the form, the period and the tail of the key.
    const auto texto = Lineas(instalacion_->folder / "TMP" / "08412023010AB12CD34.txt");
    // The total follows the label and 19 blanks, grouped with commas.
    const std::string esperado = "TOTAL:" + std::string(19, ' ') + " 1,000,000,000,002,240";
    EXPECT_NE(std::find(texto.begin(), texto.end(), esperado), texto.end()) << esperado;
}

// ---- rejected lines ---------------------------------------------------------

TEST_F(ImportacionTest, LineaDuplicadaSeRechazaYNadaQueda) {
    ArchivoDeDatos("duplicado.txt");
    importacion_->CmdGrabar_Click();

    // One rejected line rolls back the whole transfer, so no table keeps a row.
    for (const char* tabla : {"F841DETDES", "CAB", "DET"}) EXPECT_EQ(Cuenta(tabla), 0) << tabla;
    // Each reject line holds the employer (11 columns), the document type (2), the document (15)
    // and the accrual month (6), separated by blanks, then the message.
    EXPECT_EQ(Lineas(Err()), (Lineas_{kSinEmpleador + " 07 AB12345         202212 Registro duplicado.",
                                      "20100070970 01 12345678        202301 Registro duplicado."}));
    // The log keeps each rejected line raw, in the same order as the reject lines.
    EXPECT_EQ(Lineas(Log()), (Lineas_{kLinea2, kLinea1}));  // as read: letters as in the file
    // When lines are rejected, the first counter reads "procesado(s) correctamente" instead of
    // "transferido(s)".
    EXPECT_EQ(formulario_.transferidos, "2 registro(s) procesado(s) correctamente");
    EXPECT_EQ(formulario_.rechazados, "2 registro(s) rechazado(s)");
    ASSERT_EQ(formulario_.preguntas.size(), 1u);
    const auto& p = formulario_.preguntas[0];
    EXPECT_EQ(p.text, kPreguntaFinal + Log().string() + "\n¿Desea Visualizar Reporte de errores?");
    EXPECT_EQ(p.title, "Confirmar");
    EXPECT_EQ(p.icon, zv::Icon::Question);
    EXPECT_EQ(p.buttons, zv::Buttons::YesNo);
    EXPECT_EQ(p.defaultButton, 1);
    // A run with rejects asks its question and shows no closing message.
    EXPECT_TRUE(mensajes_.shown.empty()) << "no closing message";
    EXPECT_EQ(formulario_.marcos, (std::vector<bool>{true, false}));
}

TEST_F(ImportacionTest, ReporteDeErroresSeRegistraYSoloSeMuestraConSi) {
    ArchivoDeDatos("duplicado.txt");
    // The form's default answer here is No, so the report is produced but not displayed.
    importacion_->CmdGrabar_Click();  // answered No
    // The error report is registered in SPOOL under code F84103 with a numbered .PRN name, and its
    // file is written either way.
    EXPECT_EQ(Texto("SELECT CodRep || ' ' || Archivo FROM SPOOL"), "F84103 00000001.PRN");
    EXPECT_TRUE(fs::exists(RutaRpt() / "00000001.PRN"));
    EXPECT_TRUE(formulario_.reportesMostrados.empty());
    EXPECT_EQ(Estado::G().gTipoReporte, 3);

    formulario_.respuesta = zv::Answer::Yes;
    importacion_->CmdGrabar_Click();
    // The second run numbers its report 00000002. Its SPOOL row survives even though the import
    // itself rolled back.
    EXPECT_EQ(Cuenta("SPOOL"), 2) << "the report's row outlives the rolled-back import";
    EXPECT_EQ(formulario_.reportesMostrados, (Lineas_{"00000002.PRN"}));
    // A report of one page is shown directly, and the global state records its path and page count
    // with no page range.
    EXPECT_EQ(Estado::G().gRutaArchivo, (RutaRpt() / "00000002.PRN").string());
    EXPECT_EQ(Estado::G().gTotalPaginas, 1);
    EXPECT_FALSE(Estado::G().gRangoPaginas);
    EXPECT_NE(zv::text::ReadAll(RutaRpt() / "00000002.PRN").find("Registro duplicado."), std::string::npos);
}

TEST_F(ImportacionTest, ReporteDeMasDeQuincePaginasPasaPorElRango) {
    // The first copy of kLinea1 is accepted and the other 1099 are rejected as duplicates of it.
    ArchivoConLineas(Lineas_(1100, kLinea1));  // one written, 1099 duplicates
    formulario_.respuesta = zv::Answer::Yes;
    importacion_->CmdGrabar_Click();
    EXPECT_TRUE(formulario_.reportesMostrados.empty());
    ASSERT_EQ(formulario_.rangos.size(), 1u);
    EXPECT_EQ(formulario_.rangos[0].first, "00000001.PRN");
    // PaginasErrores(1099) is more than 15 pages. Such a report goes to the page-range form
    // instead of being shown directly.
    EXPECT_EQ(formulario_.rangos[0].second, zvform::PaginasErrores(1099));
    EXPECT_GT(formulario_.rangos[0].second, 15);
    EXPECT_TRUE(Estado::G().gRangoPaginas);
    EXPECT_EQ(Cuenta("F841DETDES"), 0);
}

TEST_F(ImportacionTest, LineaVaciaEnMedioOAlFinalFaltanCampos) {
    for (const char* archivo : {"vacia_medio.txt", "vacia_final.txt"}) {
        SCOPED_TRACE(archivo);
        ArchivoDeDatos(archivo);
        importacion_->CmdGrabar_Click();
        EXPECT_EQ(Cuenta("F841DETDES"), 0);
        EXPECT_EQ(Cuenta("CAB"), 0);
        // The blank line is logged as an empty line.
        EXPECT_EQ(Lineas(Log()), (Lineas_{""}));
        // A blank line has no key, so its reject line is 37 blanks (11 + 2 + 15 + 6 columns plus
        // three separators) before the message.
        EXPECT_EQ(Lineas(Err()), (Lineas_{std::string(37, ' ') + " Faltan campos en su archivo de transferencia"}));
        EXPECT_EQ(formulario_.rechazados, "1 registro(s) rechazado(s)");
        // The two lines around the blank line count as processed, and the blank line is the one
        // rejected.
        EXPECT_EQ(formulario_.transferidos, "2 registro(s) procesado(s) correctamente");
    }
}

// After the first blank line the structure check no longer looks: a line
// of 18 fields lacks fields, one of 20 is written with its first 19.
TEST_F(ImportacionTest, DieciochoYVeinteCamposDespuesDeUnaLineaVacia) {
    ArchivoDeDatos("campos_18_20.txt");
    // The test opens its own transaction so it can see the rows Transferencia writes before they
    // are rolled back.
    Base().BeginTrans();  // the transfer's rows, seen before the rollback
    // Transferencia returns false because a line was rejected.
    EXPECT_FALSE(importacion_->Transferencia(kRuc, kPeriodo, carpeta_.string()));
    EXPECT_EQ(Cuenta("F841DETDES"), 2);
    // The type-11 row is stored with Rentabi 0.00 and the name ROSA.
    EXPECT_EQ(Texto("SELECT Mto_Rentabi || '/' || Nom_Nombre FROM F841DETDES WHERE Tip_Doctrab = '11'"), "0.00/ROSA");
    Base().Rollback();
    EXPECT_EQ(Lineas(Err()), (Lineas_{std::string(37, ' ') + " Faltan campos en su archivo de transferencia",
                                      kSinEmpleador + " 07 AB12345         202212 Faltan campos en su archivo de transferencia"}));
}

TEST_F(ImportacionTest, LineaDeBlancosDespuesDeMenosDeDiecinueveCampos) {
    std::string dieciocho = kLinea2;
    // The line is cut just before its last field, "3.40|", leaving 18 fields.
    dieciocho.resize(dieciocho.rfind("3.40|"));
    // Trailing blanks do not rescue the short line. A line of only blanks after it is rejected
    // like an empty one.
    ArchivoConLineas({kLinea1, "", dieciocho + "   ", "     "});
    importacion_->CmdGrabar_Click();
    EXPECT_EQ(Lineas(Err()), (Lineas_{std::string(37, ' ') + " Faltan campos en su archivo de transferencia",
                                      kSinEmpleador + " 07 AB12345         202212 Faltan campos en su archivo de transferencia",
                                      std::string(37, ' ') + " Faltan campos en su archivo de transferencia"}));
}

TEST_F(ImportacionTest, ErrLineasExactas) {
    ArchivoDeDatos("rechazos.txt");
    importacion_->CmdGrabar_Click();
    // Each rejected line yields one reject line carrying a single message.
    EXPECT_EQ(Lineas(Err()),
              (Lineas_{
                  "20100070970 01 1234567         202301  El DNI debe ser de 8 dígitos de longitud",
                  kSinEmpleador + " 07 AB12345         202212 Debe registrar la remuner. asegurable.",
                  "20100070970 01 12345678        202301 Registro duplicado.",
                  "20100070970 11 P0123456789ABCD 202301 La longitud del nombre del afiliado debe ser hasta de 40 posiciones.",
                  "20100070970 11 Q1              202301 La rentab. e intereses debe ser un dato numérico",
              }));
    auto log = Lineas(Log());
    ASSERT_EQ(log.size(), 5u);
    // The log is in the same order as the reject lines, so its third entry is the duplicated
    // kLinea1.
    EXPECT_EQ(log[2], kLinea1);
    EXPECT_EQ(formulario_.rechazados, "5 registro(s) rechazado(s)");
    EXPECT_EQ(Cuenta("F841DETDES"), 0);
}

TEST_F(ImportacionTest, RechazosEmpiezanLosArchivosDeUnaCorridaAnterior) {
    // Both files are seeded with old content, which a run with rejects must replace rather than
    // extend.
    zv::text::WriteAll(Log(), "vieja 1\r\nvieja 2\r\n");
    zv::text::WriteAll(Err(), "vieja 1\r\nvieja 2\r\n");
    ArchivoDeDatos("duplicado.txt");
    importacion_->CmdGrabar_Click();
    // Only this run's two rejected lines remain in the log.
    EXPECT_EQ(Lineas(Log()).size(), 2u);
    EXPECT_EQ(Lineas(Log())[0], kLinea2);
    // A second run of the same form starts them again too.
    importacion_->CmdGrabar_Click();
    EXPECT_EQ(Lineas(Err()).size(), 2u);
}

TEST_F(ImportacionTest, CorridaSinRechazosNoTocaLosArchivosAnteriores) {
    ArchivoDeDatos("duplicado.txt");
    importacion_->CmdGrabar_Click();
    // The reject file is kept from the rejected run to compare after the clean one.
    std::string err = zv::text::ReadAll(Err());
    ArchivoDeDatos("limpio.txt");
    importacion_->CmdGrabar_Click();
    // The earlier rejected run rolled back, so the clean file is written in full.
    EXPECT_EQ(Cuenta("F841DETDES"), 3);
    // A run with no rejects leaves an earlier reject file untouched.
    EXPECT_EQ(zv::text::ReadAll(Err()), err);
}

// ---- structure of the file --------------------------------------------------

struct CasoEstructura {
    // This holds the fixture file and the expected text and title of the single message it raises.
    const char* archivo;
    const char* texto;
    const char* titulo;
};

std::ostream& operator<<(std::ostream& os, const CasoEstructura& c) { return os << c.archivo; }

class Estructura : public ImportacionTest, public testing::WithParamInterface<CasoEstructura> {};

TEST_P(Estructura, ArchivoMalFormadoSeRefiereSinLeerLineas) {
    const CasoEstructura& c = GetParam();
    ArchivoDeDatos(c.archivo);
    importacion_->CmdGrabar_Click();
    // A malformed file raises one message with a critical icon. No line is read into any table, no
    // log is written and no question is asked.
    ASSERT_EQ(mensajes_.shown.size(), 1u);
    EXPECT_EQ(mensajes_.shown[0].text, c.texto);
    EXPECT_EQ(mensajes_.shown[0].title, c.titulo);
    EXPECT_EQ(mensajes_.shown[0].icon, zv::Icon::Critical);
    for (const char* tabla : {"F841DETDES", "CAB", "DET"}) EXPECT_EQ(Cuenta(tabla), 0) << tabla;
    EXPECT_FALSE(fs::exists(Log()));
    EXPECT_TRUE(formulario_.preguntas.empty());
    EXPECT_EQ(formulario_.marcos, (std::vector<bool>{true, false}));
}

// Both the wrong field count and the missing separator use this text.
const char* const kCamposIncorrectos = "El archivo de importación no tiene el número de campos correctos";

INSTANTIATE_TEST_SUITE_P(
    Archivos, Estructura,
    testing::Values(
        CasoEstructura{"campos_incorrectos.txt", kCamposIncorrectos, kTituloFormulario},
        CasoEstructura{"sin_separador.txt", kCamposIncorrectos, kTituloFormulario},
        CasoEstructura{"sin_separador_despues.txt", "Cada línea del archivo debe terminar con el separador |",
                       "Error en archivo de importación"},
        CasoEstructura{"tabulador.txt", "El archivo de carga de Declaraciones tiene el caracter [TAB].",
                       "Error en archivo de carga de Declaraciones"}));

TEST_F(ImportacionTest, VeinteCamposAntesDeLaLineaVaciaSeRefieren) {
    // A line with a twentieth field before any blank line refuses the whole file. After a blank
    // line it would be written instead.
    ArchivoConLineas({kLinea1, std::string(kLinea3) + "EXTRA|"});
    importacion_->CmdGrabar_Click();
    ASSERT_EQ(mensajes_.shown.size(), 1u);
    EXPECT_EQ(mensajes_.shown[0].text, kCamposIncorrectos);
    // When the file is refused, each counter shows 0 followed by ten blanks.
    EXPECT_EQ(formulario_.transferidos, "0          registro(s) transferido(s)");
    EXPECT_EQ(formulario_.rechazados, "0          registro(s) rechazado(s)");
    // The form's controls are enabled again once.
    EXPECT_EQ(formulario_.habilitaciones, 1);
}

TEST_F(ImportacionTest, ArchivoQueNoEstaEnLaCarpeta) {
    // No data file was placed in the folder before this click.
    importacion_->CmdGrabar_Click();
    ASSERT_EQ(mensajes_.shown.size(), 1u);
    EXPECT_EQ(mensajes_.shown[0].text,
              "En la ruta indicada, no se encuentra el archivo a transferir, verifique la ruta");
    EXPECT_EQ(mensajes_.shown[0].title, "Error");
    EXPECT_EQ(formulario_.habilitaciones, 1);
    EXPECT_EQ(Cuenta("CAB"), 0);
}

TEST_F(ImportacionTest, NombreDelArchivoSinDistinguirMayusculas) {
    // The data file is given a lower-case .txt name and is still found.
    ArchivoDeDatos("limpio.txt", std::string(kBase) + ".txt");
    importacion_->CmdGrabar_Click();
    EXPECT_EQ(Cuenta("F841DETDES"), 3);
}

// ---- checks before the import -----------------------------------------------

TEST_F(ImportacionTest, DeclaracionExistenteSeRefiere) {
    // A header already stored for this RUC, period and form blocks the import.
    Base().Execute("INSERT INTO CAB (tip_doc_d, doc_id_d, periodo, formulario, semana, estado, cNumero) "
                   "VALUES (6, ?, ?, '0841', 0, 0, '000000')",
                   {kRuc, kPeriodo});
    ArchivoDeDatos("limpio.txt");
    importacion_->CmdGrabar_Click();
    ASSERT_EQ(mensajes_.shown.size(), 1u);
    EXPECT_EQ(mensajes_.shown[0].text,
              "Ya existe una declaración para el RUC y periodo seleccionado. Elimine la declaración e importe el "
              "archivo nuevamente.");
    EXPECT_EQ(Cuenta("F841DETDES"), 0);
    EXPECT_EQ(Cuenta("DET"), 0);
    // The check comes before the frame is shown, so the frame is never toggled.
    EXPECT_TRUE(formulario_.marcos.empty());

    // With no file selected the file message comes instead, and CAB is not asked.
    formulario_.archivo.clear();
    // With no file chosen, the run stops on the file check before the header lookup.
    importacion_->CmdGrabar_Click();
    ASSERT_EQ(mensajes_.shown.size(), 2u);
    EXPECT_EQ(mensajes_.shown[1].text,
              "No se ha encontrado el archivo del detalle de afiliados para el RUC y periodo seleccionado");
    EXPECT_EQ(mensajes_.shown[1].icon, zv::Icon::Information);
    // This counter text starts with a capital "Registro", unlike the one shown for a refused file.
    EXPECT_EQ(formulario_.transferidos, "0          Registro(s) transferido(s)");
}

TEST_F(ImportacionTest, DatosDelFormularioInvalidosNoImportan) {
    ArchivoDeDatos("limpio.txt");
    // Invalid form data stops the run silently: no frame, no message and no rows.
    formulario_.datosValidos = false;
    importacion_->CmdGrabar_Click();
    EXPECT_EQ(Cuenta("F841DETDES"), 0);
    EXPECT_TRUE(formulario_.marcos.empty());
    EXPECT_TRUE(mensajes_.shown.empty());
}

TEST_F(ImportacionTest, UnClicDuranteLaImportacionSeIgnora) {
    ArchivoDeDatos("limpio.txt");
    int clics = 0;
    // The callback runs on each counter write. On its second call it clicks again in the middle of
    // the import.
    formulario_.alEscribirContador = [&] {
        if (clics++ == 1) importacion_->CmdGrabar_Click();
    };
    importacion_->CmdGrabar_Click();
    // The nested click is ignored, so the file is written once: three detail rows and one header.
    EXPECT_EQ(Cuenta("F841DETDES"), 3);
    EXPECT_EQ(Cuenta("CAB"), 1);
}

}  // namespace
}  // namespace zvimport::prueba
