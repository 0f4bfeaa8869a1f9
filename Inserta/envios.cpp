/*
 * Reads the send descriptor file of form 0841, turns each pipe-ended line into an Envio with typed
 * values, and writes the descriptors into envio_t. LeeEnvios opens the file, reads until the end
 * or the first blank line, and parses each line through InterpretaLinea, whose field helpers throw
 * zv::Error naming the line and field. CargaEnvios touches the database only after that whole read
 * succeeds. It then deletes the form's rows and inserts or updates each descriptor inside one
 * transaction.
 */
#include "Inserta/envios.h"

#include <charconv>
#include <cmath>

#include "Inserta/ejecuta_sql.h"
#include "platform/filenames.h"
#include "platform/textfile.h"

namespace zvsetup {

namespace {

constexpr int kCampos = 13;
constexpr const char* kFormulario = "0841";

// Appends the place of the problem: Falla(13, "No coinciden los tipos", 4, 9) throws error 13 with
// the text "No coinciden los tipos (env841.txt, línea 4, campo 9)"; campo 0 leaves out the field
// part.
[[noreturn]] void Falla(long numero, const std::string& texto, int numeroLinea, int campo = 0) {
    std::string donde = "env841.txt, línea " + std::to_string(numeroLinea);
    if (campo > 0) donde += ", campo " + std::to_string(campo);
    throw zv::Error(numero, texto + " (" + donde + ")");
}

std::vector<std::string> PartesLinea(std::string_view linea, int numeroLinea) {
    std::vector<std::string> campos;
    std::size_t desde = 0;
    // Exactly thirteen fields are taken, each ended by a '|': "A|B|" fails on the third search.
    // The field text is kept untrimmed and trimming is left to the callers.
    for (int i = 0; i < kCampos; ++i) {
        auto fin = linea.find('|', desde);
        if (fin == std::string_view::npos)
            Falla(kArgumentoNoValido, "Llamada a procedimiento o argumento no válidos: faltan campos", numeroLinea);
        campos.emplace_back(linea.substr(desde, fin - desde));
        desde = fin + 1;
    }
    return campos;  // whatever follows the 13th "|" is ignored
}

// A plain decimal number: optional sign, digits, optional fraction.
bool LeeNumero(const std::string& texto, double& valor) {
    std::string t = zv::text::Trim(texto);
    // A leading '+' is dropped so that from_chars, which does not accept it, can read the rest;
    // "+-5" keeps its '+' and is then refused by the character check.
    if (!t.empty() && t[0] == '+' && t.size() > 1 && t[1] != '-') t.erase(0, 1);
    std::size_t digitos = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if (c >= '0' && c <= '9')
            ++digitos;
        else if (!(c == '-' && i == 0) && c != '.')
            return false;
    }
    // At least one digit and at most one point are required: "-", "-." and "1.2.3" are refused
    // here.
    if (digitos == 0 || t.find('.') != t.rfind('.')) return false;
    auto [fin, ec] = std::from_chars(t.data(), t.data() + t.size(), valor);
    // The whole trimmed text must be consumed, so trailing characters count as not a number.
    return ec == std::errc() && fin == t.data() + t.size();
}

dao::Value Numero(const std::string& texto, int numeroLinea, int campo) {
    double valor = 0;
    if (!LeeNumero(texto, valor)) Falla(kTiposNoCoinciden, "No coinciden los tipos", numeroLinea, campo);
    // Whole values below 9e15 in size bind as integers ("12" becomes 12, while "12.5" stays a
    // double). That bound is below 2^53, under which every whole number is exact in a double.
    if (std::trunc(valor) == valor && std::fabs(valor) < 9.0e15) return dao::Value(static_cast<long long>(valor));
    return dao::Value(valor);
}

dao::Value Byte(const std::string& texto, int numeroLinea, int campo) {
    double valor = 0;
    if (!LeeNumero(texto, valor) || std::trunc(valor) != valor)
        Falla(kTiposNoCoinciden, "No coinciden los tipos", numeroLinea, campo);
    // A fraction is refused first as a type error, and only then is the range checked: "3.5" gives
    // error 13, while "256" or "-1" gives error 6.
    if (valor < 0 || valor > 255) Falla(kDesbordamiento, "Desbordamiento", numeroLinea, campo);
    return dao::Value(static_cast<long>(valor));
}

void ActualizaEnvio(Sesion& s, const Envio& e) {
    EjecutaSQL(s,
               "UPDATE envio_t SET tabla_d = ?, tabla_ext = ?, indice = ?, obliga = ?, c_tip_doc_d = ?, "
               "c_doc_id_d = ?, c_Formulario = ?, c_periodo = ?, c_estado = ?, c_envio = ?, c_semana = ? "
               "WHERE formulario = ? AND tabla_o = ?",
               {e.tablaDestino, e.tablaExterna, e.indice, e.obliga, e.tipDoc, e.docId, e.formulario, e.periodo,
                e.estado, e.envio, e.semana, kFormulario, e.tablaOrigen});
}

void InsertaEnvio(Sesion& s, const Envio& e) {
    EjecutaSQL(s, "INSERT INTO envio_t VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {kFormulario, e.tablaOrigen, e.tablaDestino, e.tablaExterna, e.indice, e.obliga, e.tipDoc, e.docId,
                e.formulario, e.periodo, e.estado, e.envio, e.semana});
}

}  // namespace

Envio InterpretaLinea(std::string_view linea, int numeroLinea) {
    auto c = PartesLinea(linea, numeroLinea);
    Envio e;
    e.tablaOrigen = zv::text::Trim(c[1]);
    // An empty destination is stored as one blank. A non-empty one keeps its surrounding spaces.
    e.tablaDestino = c[2].empty() ? " " : c[2];
    e.tablaExterna = zv::text::Trim(c[3]);
    // The field numbers passed for messages are 1-based, one more than the vector index.
    e.indice = Byte(c[4], numeroLinea, 5);
    e.obliga = Byte(c[5], numeroLinea, 6);
    e.tipDoc = Byte(c[6], numeroLinea, 7);
    e.docId = Numero(c[7], numeroLinea, 8);
    e.formulario = Numero(c[8], numeroLinea, 9);
    e.periodo = Numero(c[9], numeroLinea, 10);
    e.estado = Numero(c[10], numeroLinea, 11);
    e.envio = Numero(c[11], numeroLinea, 12);
    e.semana = Numero(c[12], numeroLinea, 13);
    return e;
}

namespace {

// A file that cannot be opened or read is named in the error.
zv::Error ErrorDelArchivo(const zv::Error& e, const std::filesystem::path& archivo) {
    return zv::Error(e.Number(), e.Description() + " (" + archivo.string() + ")");
}

bool LeeLinea(zv::text::TextReader& lector, std::string& linea, const std::filesystem::path& archivo) {
    try {
        return lector.ReadLine(linea);
    } catch (const zv::Error& e) {
        // Open and read errors keep their number but gain the file path in their text.
        throw ErrorDelArchivo(e, archivo);
    }
}

}  // namespace

std::vector<Envio> LeeEnvios(const std::filesystem::path& archivo) {
    zv::text::TextReader lector;
    try {
        lector.Open(archivo);
    } catch (const zv::Error& e) {
        throw ErrorDelArchivo(e, archivo);
    }
    std::vector<Envio> envios;
    std::string linea;
    for (int numero = 1; LeeLinea(lector, linea, archivo); ++numero) {
        // Numbering starts at the file's first line, and no line after the blank one is parsed.
        if (zv::text::Trim(linea).empty()) break;  // a blank line ends the file
        envios.push_back(InterpretaLinea(linea, numero));
    }
    return envios;
}

std::filesystem::path RutaEnvios(const std::string& sysPath) {
    std::filesystem::path escrita = sysPath + "tmp/env841.txt";
    // The path as written is tried first. Only when it does not exist is the case-insensitive
    // lookup of Resolve used.
    if (std::filesystem::exists(escrita)) return escrita;
    return zv::files::Resolve(escrita);
}

bool ExisteEnvio(Sesion& s, const std::string& tabla) {
    auto rs = s.base->OpenRecordset("SELECT * FROM envio_t WHERE formulario = ? AND tabla_o = ?", dao::dbOpenSnapshot,
                                    {kFormulario, tabla});
    // Any matching row counts. The snapshot is closed before the answer is returned.
    bool existe = !rs->EOF_();
    rs->Close();
    return existe;
}

void CargaEnvios(Sesion& s) {
    // The file is read and checked whole before any descriptor is touched:
    // a missing or malformed file leaves them as they were. A row the engine
    // refuses is reported by EjecutaSQL and skipped; the others are loaded.
    const auto envios = LeeEnvios(RutaEnvios(s.sysPath));
    s.base->BeginTrans();
    // The form's rows are deleted first, so ExisteEnvio finds only rows inserted earlier in this
    // same loop. It is therefore true only for a repeated origin table.
    EjecutaSQL(s, "DELETE FROM envio_t WHERE FORMULARIO = ?", {kFormulario});
    for (const auto& e : envios) {
        // The same origin table twice: the later line overwrites the earlier.
        if (ExisteEnvio(s, e.tablaOrigen))
            ActualizaEnvio(s, e);
        else
            InsertaEnvio(s, e);
    }
    s.base->CommitTrans();
}

}  // namespace zvsetup
