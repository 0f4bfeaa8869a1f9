/*
 * Sets up and resets what the declaration form's tests share. The constructor runs a full
 * installation and copies the clean affiliates file into a temporary "origen" folder, under the
 * name the importer expects. Reinicia must run before each case: it resets the global state, swaps
 * in the scripted message service, redirects the error log and the termination hook, empties the
 * module's tables, registers the declarant and imports again. The other helpers reach the database
 * only through Estado::G().gBase, which is why they need the state Reinicia leaves. The destructor
 * removes the hooks again.
 */
#include "tests/declaration/entorno.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "formulario/core/errores.h"
#include "formulario/core/estado.h"
#include "formulario/core/inicio.h"
#include "formulario/core/termina.h"
#include "formulario/import/importacion.h"

namespace zvdecl::prueba {

namespace fs = std::filesystem;
using zvform::Estado;

// The box values are what Reinicia's import of limpio.txt leaves in DET, so tests can compare a
// loaded form against them. The amount 360 is box 598's value.
DatosFrm841 DatosAbiertosDeLaLista() {
    DatosFrm841 d;
    d.operacion = 1;
    d.caption = CaptionFrm841(false);
    d.txtNumRuc = kRuc;
    d.txtRazon = kRazon;
    d.mkePeriodo = "01/2023";
    d.txtValor = {{590, "351"}, {591, "11"}, {592, "(2)"}, {593, "3"}, {597, "360"}, {598, "360"}};
    d.formaDePago.monto = "360";
    return d;
}

// The copied name is "0841" + kPeriodo + kRuc + ".TXT", that is "084120230120555555556.TXT". With
// default options copy_file throws if the target exists, so each Entorno needs its own fresh dir_.
Entorno::Entorno() {
    zvtest::Installation::Options opciones;
    opciones.runSetup = true;
    instalacion_ = std::make_unique<zvtest::Installation>(opciones);
    const fs::path origen = dir_.path() / "origen";
    fs::create_directories(origen);
    fs::copy_file(zvtest::SourceDir() / "tests/import/data/limpio.txt",
                  origen / (std::string("0841") + kPeriodo + kRuc + ".TXT"));
}

// mensajes is registered by its address, so the service is cleared here, before the member is
// destroyed. The terminator and the log folder go back to none, so no later code reaches this
// object.
Entorno::~Entorno() {
    zvform::InstalaTerminador(nullptr);
    zvform::FijaCarpetaErrorLog({});
    zv::SetMessageService(nullptr);
    Estado::Reset();
}

void Entorno::Reinicia() {
    Estado::Reset();
    // A fresh object drops the answers queued and the messages shown by the previous case.
    mensajes = zv::ScriptedMessages();
    zv::SetMessageService(&mensajes);
    zvform::FijaCarpetaErrorLog(dir_.path());
    // Any path that would end the program throws instead, so the case fails with the exit code in
    // its message rather than stopping the test run.
    zvform::InstalaTerminador([](int codigo) { throw std::runtime_error("fin del programa " + std::to_string(codigo)); });
    if (!zvform::LeerIni()) throw std::runtime_error("LeerIni");
    // Only the tables are emptied, not dropped, so each case starts from exactly what the
    // following import writes.
    for (const char* tabla : {"F841DETDES", "CAB", "DET", "HF841DETDES", "HCAB", "HDET", "CONT", "SPOOL"})
        Ejecuta(std::string("DELETE FROM ") + tabla);
    // Adds kRuc with kRazon as a declarant of the user that LeerIni left in gUsuario.
    Ejecuta("INSERT INTO CONT (Tip_doc_d, Doc_id_d, nombre, Usuario) VALUES (6, ?, ?, ?)",
            {kRuc, kRazon, Estado::G().gUsuario});
    // limpio.txt carries three affiliates, so anything but 3 detail rows makes Reinicia throw.
    Importa((dir_.path() / "origen").string(), 3);
    mensajes.shown.clear();
}

// Runs the engine's save command on the stub form. It then counts every F841DETDES row, not only
// the declarant's, and throws when the count differs from `filas`.
void Entorno::Importa(const std::string& carpeta, long filas) {
    FormularioImportar formulario(carpeta);
    zvimport::Importacion importacion(formulario);
    importacion.CmdGrabar_Click();
    auto rs = Base().OpenRecordset("SELECT COUNT(*) FROM F841DETDES", dao::dbOpenSnapshot);
    if (rs->Fields(0).AsLong() != filas) throw std::runtime_error("the import wrote no detail");
}

void Entorno::ImportaLineas(const std::vector<std::string>& lineas, long filas) {
    // History tables and CONT are kept, so an earlier Envia copy survives the new import.
    for (const char* tabla : {"F841DETDES", "CAB", "DET"}) Ejecuta(std::string("DELETE FROM ") + tabla);
    const fs::path carpeta = dir_.path() / "lineas";
    fs::create_directories(carpeta);
    // Binary mode keeps the explicit "\r\n" as written on any platform. Opening the file truncates
    // it, so each call replaces the previous lines.
    std::ofstream archivo(carpeta / (std::string("0841") + kPeriodo + kRuc + ".TXT"), std::ios::binary);
    for (const std::string& linea : lineas) archivo << linea << "\r\n";
    // The file is closed before the import so that the engine reads every line.
    archivo.close();
    Importa(carpeta.string(), filas);
    mensajes.shown.clear();
}

void Entorno::AbreDesdeLista(bool enviada, const std::string& correl) {
    Estado& g = Estado::G();
    g.gOperacion = 1;
    g.gEsEnviada = enviada;
    g.gRuc = kRuc;
    g.gRazonSocial = kRazon;
    g.gPeriodo = kPeriodo;
    g.gCorrel = correl;
    // The control code is the one Envia writes into HCAB.control.
    g.gCodControl = enviada ? "ABCD1234" : "";
}

dao::Database& Entorno::Base() { return *Estado::G().gBase; }

void Entorno::Ejecuta(const std::string& sql, const std::vector<dao::Value>& params) { Base().Execute(sql, params); }

// The DELETE makes a second call for the same box replace the row instead of duplicating it. The
// other columns are fixed, for example idcasilla '01' and cNumero '000000'.
void Entorno::Casilla(const std::string& casilla, const std::string& valor) {
    Ejecuta("DELETE FROM DET WHERE doc_id_d = ? AND periodo = ? AND casilla = ?", {kRuc, kPeriodo, casilla});
    Ejecuta("INSERT INTO DET (tip_doc_d, doc_id_d, periodo, formulario, semana, casilla, i_valor, idcasilla, "
            "estado, cNumero) VALUES (6, ?, ?, '0841', 0, ?, ?, '01', 0, '000000')",
            {kRuc, kPeriodo, casilla, valor});
}

void Entorno::Envia(const std::string& correl, const std::string& norden) {
    // A default dao::Value is Null, so an empty `norden` stores NULL, not "".
    dao::Value orden = norden.empty() ? dao::Value() : dao::Value(norden);
    // Copies every CAB row under `correl`. fec_env takes fec_pro, and control takes the same code
    // AbreDesdeLista gives gCodControl.
    Ejecuta("INSERT INTO HCAB (tip_doc_d, doc_id_d, periodo, formulario, semana, Correl, estado, rectifica, "
            "fec_pro, bcolibrad, NroCheque, cheque, efectivo, norden, fec_env, control, cNumero) "
            "SELECT tip_doc_d, doc_id_d, periodo, formulario, semana, ?, estado, rectifica, fec_pro, bcolibrad, "
            "NroCheque, cheque, efectivo, ?, fec_pro, 'ABCD1234', cNumero FROM CAB",
            {correl, orden});
    Ejecuta("INSERT INTO HDET (tip_doc_d, doc_id_d, periodo, formulario, semana, Correl, casilla, i_valor, "
            "idcasilla, estado, cNumero) SELECT tip_doc_d, doc_id_d, periodo, formulario, semana, ?, casilla, "
            "i_valor, idcasilla, estado, cNumero FROM DET",
            {correl});
    // There is no column list here, so the selected columns must follow HF841DETDES's column
    // order. The correlative goes fifth, after formulario.
    Ejecuta("INSERT INTO HF841DETDES SELECT tip_doc_d, doc_id_d, periodo, formulario, ?, Num_RUCEmpl, Tip_Doctrab, "
            "Num_Doctrab, Fec_NacTrab, Nom_ApePat, Nom_ApeMat, Nom_Nombre, Ind_Sexo, Cod_CUSPP, Fec_Afiliac, "
            "Fec_SolDesaf, Cod_MotDesaf, Num_ResDesaf, Ind_CondPago, Mes_deveng, Mto_Remun, Mto_AporteO, "
            "Mto_AporteV, Mto_Rentabi, cnumero FROM F841DETDES",
            {correl});
}

// Message texts in the order they were shown since the last clear.
std::vector<std::string> Entorno::Textos() const {
    std::vector<std::string> out;
    for (const auto& m : mensajes.shown) out.push_back(m.text);
    return out;
}

}  // namespace zvdecl::prueba
