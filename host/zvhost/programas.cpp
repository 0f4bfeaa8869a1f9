// The module's two windowless programs as the host runs them: one key as
// their only argument, each awaited until it ends (zvcheck may stop on a
// message box the user has to answer), and their files read afterwards.
#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QString>

#include <system_error>

#include "host/zvhost/envio.h"
#include "platform/filenames.h"

namespace zvhost {

namespace {

// The exit status of the program, or -1 when it could not be started or
// did not end by itself.
int Corre(const fs::path& programa, const std::string& llave) {
    QProcess proceso;
    proceso.setProcessChannelMode(QProcess::ForwardedChannels);
    proceso.start(QString::fromStdString(programa.string()), {QString::fromStdString(llave)});
    if (!proceso.waitForStarted()) return -1;
    if (QCoreApplication::instance()) {
        // The host's window keeps drawing itself while it waits.
        QEventLoop espera;
        QObject::connect(&proceso, &QProcess::finished, &espera, &QEventLoop::quit);
        if (proceso.state() != QProcess::NotRunning) espera.exec();
    } else {
        proceso.waitForFinished(-1);
    }
    if (proceso.exitStatus() != QProcess::NormalExit) return -1;
    return proceso.exitCode();
}

// zvcheck's files: TMP/ under SysPath, named by the key without its control
// code and with the document number trimmed.
std::string RaizRevision(const Instalacion& inst, const std::string& llave) {
    std::string numero = llave.substr(2, 15);
    numero.erase(numero.find_last_not_of(' ') + 1);
    return inst.sysPath + "TMP/" + llave.substr(0, 2) + numero + llave.substr(17, 11);
}

void Borra(const fs::path& ruta) {
    if (auto hallada = zv::files::FindIgnoringCase(ruta)) {
        std::error_code ec;
        fs::remove(*hallada, ec);
    }
}

}  // namespace

ResultadoRevision RevisaDeclaracion(const fs::path& programas, const Instalacion& inst, const std::string& llave) {
    const std::string raiz = RaizRevision(inst, llave);
    const fs::path marca = raiz + ".TXT", informe = raiz + ".ERR";
    Borra(marca);
    ResultadoRevision r;
    // Status 1: zvcheck ended on an error message and checked nothing.
    if (Corre(programas / "zvcheck", llave) != 0) return r;
    if (zv::files::Exists(marca)) {
        r.revision = Revision::Inconsistente;
        if (auto hallado = zv::files::FindIgnoringCase(informe)) r.informe = hallado->string();
        return r;
    }
    r.revision = Revision::Conforme;
    return r;
}

std::string GeneraResumenEnvio(const fs::path& programas, const Instalacion& inst, const std::string& llave) {
    if (Corre(programas / "zvreport", llave) != 0) return "";
    // zvreport's copy: positions 18 to 36 of the key, in RPT/ under DBPath.
    const fs::path copia = inst.dbPath + "RPT/" + llave.substr(17, 19) + ".PRN";
    auto hallada = zv::files::FindIgnoringCase(copia);
    return hallada ? hallada->string() : "";
}

}  // namespace zvhost
