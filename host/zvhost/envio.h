#pragma once
// The host's send of one registered declaration, without windows: the
// declarations it may send, the 36-character key with a control code of the
// host's own making, the pre-send check (zvcheck) read through its files in
// TMP/, the send summary (zvreport), and the copy of CAB, DET and F841DETDES
// into HCAB, HDET and HF841DETDES as the next send, in one transaction.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/dao/dao.h"

namespace zvhost {

namespace fs = std::filesystem;

// The folders and the database of the installation, from ZVBAS.INI.
struct Instalacion {
    std::string sysPath;  // ends in "/"
    std::string dbPath;   // ends in "/"
    std::string dbName;
};

// Reads [Options] of ZVBAS.INI; throws zv::Error with a Spanish description
// when a key is missing.
Instalacion LeeInstalacion();
std::unique_ptr<dao::Database> AbreBase(dao::DBEngine& motor, const Instalacion& inst);

// One registered declaration of form 0841 (a CAB row with its declarant).
struct Declaracion {
    int tipoDocumento = 6;
    std::string ruc;
    std::string nombre;
    std::string periodo;  // YYYYMM
    int estado = 9;       // 0 consistent, 9 with inconsistencies
};

std::vector<Declaracion> DeclaracionesRegistradas(dao::Database& base);

// Eight digits, new at every call. Digits only: the order number's check
// characters are computed over the digits of the control code.
std::string NuevoCodigoControl();

// Type (2), number padded to 15, form (4), period (6), week (1), control (8).
std::string LlaveEnvio(const Declaracion& d, const std::string& codigoControl);

enum class Revision { Conforme, Inconsistente, NoRevisada };

struct ResultadoRevision {
    Revision revision = Revision::NoRevisada;
    std::string informe;  // zvcheck's report file, when it kept one
};

// Runs `programas`/zvcheck with the key and reads its marker file in TMP/.
// A marker left by an earlier check is removed first, since zvcheck removes
// it only when it writes a new one.
ResultadoRevision RevisaDeclaracion(const fs::path& programas, const Instalacion& inst, const std::string& llave);

// Runs `programas`/zvreport with the key; the path of the summary it copied
// into RPT/ under DBPath, or "" when the run failed.
std::string GeneraResumenEnvio(const fs::path& programas, const Instalacion& inst, const std::string& llave);

// Copies the declaration's CAB, DET and F841DETDES rows into the sent tables
// as the next send, all or nothing; returns its Correl ("001", "002", ...).
std::string CopiaComoEnvio(dao::Database& base, const Declaracion& d, const std::string& codigoControl,
                           const dao::Date& fechaEnvio);

// The whole send, as the host's button runs it; `enviada` tells whether the
// declaration was copied, `mensaje` what to tell the user.
struct ResultadoEnvio {
    bool enviada = false;
    std::string correl;
    std::string mensaje;
};
ResultadoEnvio EnviaDeclaracion(const fs::path& programas, const Instalacion& inst, dao::Database& base,
                                const Declaracion& d);

// The time of sending, from the machine's clock.
dao::Date Ahora();

}  // namespace zvhost
