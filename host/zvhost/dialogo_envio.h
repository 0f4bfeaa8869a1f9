#pragma once
// The host's send window: the registered declarations of the installation,
// one of which "&Enviar" checks, summarises and copies as sent.
#include <QDialog>

#include <filesystem>
#include <memory>
#include <vector>

#include "host/zvhost/envio.h"

class QTableWidget;
class QPushButton;

namespace zvhost {

class DialogoEnvio : public QDialog {
    Q_OBJECT
public:
    // `programas`: the folder of zvcheck and zvreport.
    DialogoEnvio(std::filesystem::path programas, Instalacion inst, std::unique_ptr<dao::DBEngine> motor,
                 std::unique_ptr<dao::Database> base, QWidget* parent = nullptr);
    ~DialogoEnvio() override;

    // Sends the chosen declaration and tells the user what was done.
    void EnviaElegida();

private:
    void Llena();

    std::filesystem::path programas_;
    Instalacion inst_;
    std::unique_ptr<dao::DBEngine> motor_;
    std::unique_ptr<dao::Database> base_;
    std::vector<Declaracion> declaraciones_;
    QTableWidget* lista_ = nullptr;
    QPushButton* enviar_ = nullptr;
};

// Opens the installation's database and shows the send window modally; a
// message instead when the installation cannot be read or opened.
void MuestraEnvio(const std::filesystem::path& programas, QWidget* padre);

}  // namespace zvhost
