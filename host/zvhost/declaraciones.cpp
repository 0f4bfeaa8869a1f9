// The registered declarations the host may send, the key it hands the
// module's windowless programs, and the control code it makes for a send.
#include <QRandomGenerator>

#include <cstdio>
#include <ctime>

#include "host/zvhost/envio.h"
#include "platform/error.h"
#include "platform/textfile.h"
#include "shared/conexion.h"
#include "shared/configuracion.h"
#include "shared/cuentas.h"

namespace zvhost {

namespace {

std::string ConBarra(std::string carpeta) {
    // An empty value is left empty, and a value already ending in '/' is not given a second slash.
    // This lets later code join paths by plain concatenation, as in dbPath + dbName.
    if (!carpeta.empty() && carpeta.back() != '/') carpeta += '/';
    return carpeta;
}

std::string Opcion(const char* clave) {
    std::string valor = zv::configuracion::LeeOpcion(clave);
    // A key that is missing and a key with an empty value are both reported the same way, as a
    // missing key.
    if (valor.empty())
        throw zv::Error(75, std::string("Falta la clave ") + clave + " en [Options] de " +
                                zv::configuracion::kArchivo + ".");
    return valor;
}

// The text is cut or padded with spaces to exactly ancho characters: ("ABC", 5) gives "ABC  ", and
// ("ABCDEFG", 5) gives "ABCDE".
std::string Relleno(const std::string& texto, std::size_t ancho) {
    std::string s = texto.substr(0, ancho);
    s.append(ancho - s.size(), ' ');
    return s;
}

}  // namespace

Instalacion LeeInstalacion() {
    if (auto falta = zv::configuracion::FaltaArchivo()) throw zv::Error(53, *falta);
    return {ConBarra(Opcion("SysPath")), ConBarra(Opcion("DBPath")), Opcion("DBName")};
}

std::unique_ptr<dao::Database> AbreBase(dao::DBEngine& motor, const Instalacion& inst) {
    // The stand-in host is the base product's own side: it opens the
    // database with the installer's account, as zvbase made it.
    return zv::AbreBaseCompartida(motor, {.ruta = inst.dbPath + inst.dbName,
                                          .grupoTrabajo = inst.dbPath + zv::configuracion::kGrupoTrabajo,
                                          .cuenta = zv::cuentas::Zvsetup()});
}

std::vector<Declaracion> DeclaracionesRegistradas(dao::Database& base) {
    auto rs = base.OpenRecordset(
        "SELECT A.tip_doc_d, A.doc_id_d, B.nombre, A.periodo, A.estado FROM CAB A, CONT B "
        "WHERE A.tip_doc_d = B.tip_doc_d AND A.doc_id_d = B.doc_id_d AND A.formulario = '0841' "
        "ORDER BY A.doc_id_d, A.periodo",
        dao::dbOpenSnapshot);
    std::vector<Declaracion> lista;
    for (; !rs->EOF_(); rs->MoveNext()) {
        Declaracion d;
        d.tipoDocumento = static_cast<int>(rs->Fields(0).AsLong());
        // The RUC is trimmed because the stored column may be padded, and this value is later used
        // in query keys and in the send key.
        d.ruc = zv::text::Trim(rs->Fields(1).AsText());
        d.nombre = rs->Fields(2).IsNull() ? "" : rs->Fields(2).AsText();
        d.periodo = rs->Fields(3).AsText();
        // A null estado is read as 9, the value for a declaration that cannot be sent.
        d.estado = rs->Fields(4).IsNull() ? 9 : static_cast<int>(rs->Fields(4).AsLong());
        lista.push_back(std::move(d));
    }
    return lista;
}

std::string NuevoCodigoControl() {
    char codigo[9];
    // bounded(100000000u) gives a number from 0 to 99999999, and %08u pads it to exactly 8 digits.
    // The ninth byte holds the terminating null.
    std::snprintf(codigo, sizeof codigo, "%08u", QRandomGenerator::global()->bounded(100000000u));
    return codigo;
}

std::string LlaveEnvio(const Declaracion& d, const std::string& codigoControl) {
    // Two digits: the type is 6 (RUC) in every declaration the module writes.
    char tipo[3];
    // The % 100 keeps the type to two digits, so the three-byte buffer can hold it.
    std::snprintf(tipo, sizeof tipo, "%02u", static_cast<unsigned>(d.tipoDocumento) % 100u);
    // The key has a fixed width of 36 characters: type 2, RUC 15, form "0841" 4, period 6, "0" 1,
    // control code 8.
    return std::string(tipo) + Relleno(d.ruc, 15) + "0841" + Relleno(d.periodo, 6) + "0" + Relleno(codigoControl, 8);
}

dao::Date Ahora() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    // localtime_r fills a local std::tm owned by this call, so the conversion does not depend on
    // any shared static buffer.
    localtime_r(&t, &local);
    // std::tm counts years from 1900 and months from 0, which is why 1900 and 1 are added here.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace zvhost
