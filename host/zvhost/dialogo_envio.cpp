/*
 * Shows a modal table of the registered declarations read from the installation's database and
 * sends the one the user picks. The constructor takes ownership of the engine and the database,
 * builds the table and buttons, and fills the table at once through Llena. Llena reloads
 * declaraciones_ and rebuilds every row, so a table row and a vector index always name the same
 * declaration. The button and a double-click both go through EnviaElegida, which hands the chosen
 * entry to EnviaDeclaracion, reports its message and reloads the list. MuestraEnvio reads the
 * installation, opens its database and runs the dialog, and turns any failure to open into a
 * message box.
 */
#include "host/zvhost/dialogo_envio.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/cursor.h"
#include "platform/error.h"
#include "platform/msgbox.h"

namespace zvhost {

namespace {

constexpr const char* kTitulo = "Enviar declaración";

QString Q(const std::string& s) { return QString::fromStdString(s); }

QString Periodo(const std::string& yyyymm) {
    // Turns a "YYYYMM" period into "MM/YYYY" for display, e.g. "202403" gives "03/2024"; text of
    // any other length is shown as stored.
    return yyyymm.size() == 6 ? Q(yyyymm.substr(4, 2) + "/" + yyyymm.substr(0, 4)) : Q(yyyymm);
}

}  // namespace

// The dialog owns the engine and the database for its whole life; base_ is dereferenced by Llena
// and EnviaElegida, so the caller must pass an open database.
DialogoEnvio::DialogoEnvio(std::filesystem::path programas, Instalacion inst, std::unique_ptr<dao::DBEngine> motor,
                           std::unique_ptr<dao::Database> base, QWidget* parent)
    : QDialog(parent), programas_(std::move(programas)), inst_(std::move(inst)), motor_(std::move(motor)),
      base_(std::move(base)) {
    setObjectName("DialogoEnvio");
    setWindowTitle(QString::fromUtf8(kTitulo));
    auto* indicacion = new QLabel(QString::fromUtf8("Seleccione la declaración registrada que desea enviar :"), this);
    // The row count starts at zero and is set by Llena; single-row selection with editing turned
    // off lets currentRow identify exactly one declaration.
    lista_ = new QTableWidget(0, 4, this);
    lista_->setObjectName("lstDeclaraciones");
    lista_->setHorizontalHeaderLabels({"RUC", QString::fromUtf8("Razón Social"), "Periodo", "Estado"});
    lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista_->setSelectionMode(QAbstractItemView::SingleSelection);
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista_->verticalHeader()->hide();
    lista_->horizontalHeader()->setStretchLastSection(true);
    indicacion->setBuddy(lista_);
    enviar_ = new QPushButton("&Enviar", this);
    enviar_->setObjectName("cmdEnviar");
    auto* cerrar = new QPushButton("&Cerrar", this);
    cerrar->setObjectName("cmdCerrar");
    connect(enviar_, &QPushButton::clicked, this, [this] { EnviaElegida(); });
    connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click sends just as the button does; EnviaElegida reads the row from the current
    // cell and not from the signal's arguments.
    connect(lista_, &QTableWidget::cellDoubleClicked, this, [this] { EnviaElegida(); });
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(enviar_);
    botones->addWidget(cerrar);
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(indicacion);
    columna->addWidget(lista_, 1);
    columna->addLayout(botones);
    resize(620, 300);
    // This must run after enviar_ is created, because Llena enables or disables it.
    Llena();
}

DialogoEnvio::~DialogoEnvio() = default;

void DialogoEnvio::Llena() {
    // Rereads the database on each call, so the table always shows what is registered now, not
    // what was there when the dialog opened.
    declaraciones_ = DeclaracionesRegistradas(*base_);
    lista_->setRowCount(static_cast<int>(declaraciones_.size()));
    for (int fila = 0; fila < lista_->rowCount(); ++fila) {
        const Declaracion& d = declaraciones_[fila];
        // The state is shown as its raw number, one text per column in header order.
        const QString textos[] = {Q(d.ruc), Q(d.nombre), Periodo(d.periodo), QString::number(d.estado)};
        for (int col = 0; col < 4; ++col) lista_->setItem(fila, col, new QTableWidgetItem(textos[col]));
    }
    lista_->resizeColumnsToContents();
    // With an empty list there is no current cell and Enviar stays disabled, so only a stale
    // selection could reach EnviaElegida, and that case is caught there.
    if (!declaraciones_.empty()) lista_->setCurrentCell(0, 0);
    enviar_->setEnabled(!declaraciones_.empty());
}

void DialogoEnvio::EnviaElegida() {
    const int fila = lista_->currentRow();
    // currentRow is -1 when nothing is selected; the upper bound guards against a table and vector
    // that differ in size.
    if (fila < 0 || fila >= static_cast<int>(declaraciones_.size())) {
        zv::MsgBox("Seleccione la declaración que desea enviar.", zv::Icon::Exclamation, zv::Buttons::Ok, kTitulo);
        return;
    }
    setEnabled(false);  // no second send while the programs run
    ResultadoEnvio r;
    zv::SetMousePointer(zv::Pointer::Hourglass);
    // The call runs the check and summary programs and waits for them, which is why the whole
    // dialog is disabled around it.
    r = EnviaDeclaracion(programas_, inst_, *base_, declaraciones_[fila]);
    zv::SetMousePointer(zv::Pointer::Default);
    setEnabled(true);
    zv::MsgBox(r.mensaje, r.enviada ? zv::Icon::Information : zv::Icon::Critical, zv::Buttons::Ok, kTitulo);
    // A send copies rows and the declaration's state may have changed, so the list is rebuilt from
    // the database.
    Llena();
    // Keeps the same row selected, or the last row when the list shrank: with 3 rows and row 2
    // chosen, a 2-row list selects row 1; an empty list passes -1.
    lista_->setCurrentCell(fila < lista_->rowCount() ? fila : lista_->rowCount() - 1, 0);
}

void MuestraEnvio(const std::filesystem::path& programas, QWidget* padre) {
    try {
        // The installation is read first, the engine is then created, and the database is opened
        // through it; all three are moved into the dialog, which then owns them.
        Instalacion inst = LeeInstalacion();
        auto motor = std::make_unique<dao::DBEngine>();
        auto base = AbreBase(*motor, inst);
        DialogoEnvio dialogo(programas, std::move(inst), std::move(motor), std::move(base), padre);
        dialogo.exec();
    } catch (const zv::Error& e) {
        zv::MsgBox("No se pudo abrir la instalación para enviar declaraciones:\n" + e.Description() + " (" +
                       std::to_string(e.Number()) + ")",
                   zv::Icon::Critical, zv::Buttons::Ok, kTitulo);
    } catch (const std::exception& e) {
        zv::MsgBox(std::string("No se pudo abrir la instalación para enviar declaraciones:\n") + e.what(),
                   zv::Icon::Critical, zv::Buttons::Ok, kTitulo);
    }
}

}  // namespace zvhost
