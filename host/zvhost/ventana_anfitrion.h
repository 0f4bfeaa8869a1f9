#pragma once
// The host's window: titled "Zarvomat", with a button that starts the
// module's windowed program, zvform, found beside this program, and one that
// sends registered declarations through zvcheck and zvreport.
#include <QWidget>

namespace zvhost {

class VentanaAnfitrion : public QWidget {
    Q_OBJECT
public:
    explicit VentanaAnfitrion(QWidget* parent = nullptr);

    // Starts zvform (detached); false, after a message, when it cannot.
    bool IniciaFormulario();
};

}  // namespace zvhost
