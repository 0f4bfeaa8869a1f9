/*
 * Builds the host's main window: a title label above two buttons, one that starts the form program
 * and one that opens the send dialog. Both programs are looked for in the folder of the running
 * executable, and the send dialog is passed that folder as the place of its check and summary
 * programs.
 */
#include "host/zvhost/ventana_anfitrion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

#include "host/zvhost/dialogo_envio.h"
#include "platform/msgbox.h"

namespace zvhost {

VentanaAnfitrion::VentanaAnfitrion(QWidget* parent) : QWidget(parent) {
    setObjectName("VentanaAnfitrion");
    setWindowTitle("Zarvomat");  // the module's programs look for exactly this title
    auto* titulo = new QLabel("Ensamblor del Zarvo", this);
    auto* solvenda = new QPushButton("0841 - &Solvenda", this);
    solvenda->setObjectName("cmdSolvenda");
    connect(solvenda, &QPushButton::clicked, this, [this] { IniciaFormulario(); });
    solvenda->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The stand-in's own send: what the family's host does before a
    // declaration goes to the authority.
    auto* enviar = new QPushButton(QString::fromUtf8("0841 - &Enviar declaraciones"), this);
    enviar->setObjectName("cmdEnviar");
    // The send dialog runs modally with this window as its parent, so the main window cannot be
    // used until it closes.
    connect(enviar, &QPushButton::clicked, this, [this] { MuestraEnvio(QCoreApplication::applicationDirPath().toStdString(), this); });
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(titulo);
    columna->addWidget(solvenda, 1);
    columna->addWidget(enviar);
    resize(320, 170);
}

bool VentanaAnfitrion::IniciaFormulario() {
    const QString programa = QDir(QCoreApplication::applicationDirPath()).filePath("zvform");
    // The executable check comes first so a missing file reaches the message; startDetached
    // returns at once and leaves the form program running on its own.
    if (QFileInfo(programa).isExecutable() && QProcess::startDetached(programa, {})) return true;
    zv::MsgBox("No se pudo iniciar " + programa.toStdString(), zv::Icon::Critical, zv::Buttons::Ok, "Zarvomat");
    return false;
}

}  // namespace zvhost
