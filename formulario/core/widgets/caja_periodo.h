#pragma once
// The masked period box "##/####" (MM/YYYY) of the forms, read as the old
// masked edit reads: its text keeps the mask's "_" and "/" ("__/____" when
// empty, "0_/____" while incomplete, "01/2008" when complete), where
// QLineEdit::text() would drop the blanks and answer "/" for an empty box.
//
// A click into the box while it holds no digit puts the cursor at its first
// position, wherever the click lands, so what the user types next fills the
// box from its start (a masked box takes nothing past its last position, and
// a period typed from the middle of an empty mask would be lost or cut).
// Once the box holds a digit, a click puts the cursor where it lands.
#include <QLineEdit>
#include <string>

class QMouseEvent;

namespace zvform {

class CajaPeriodo : public QLineEdit {
    Q_OBJECT
public:
    explicit CajaPeriodo(QWidget* parent = nullptr);

    // The text as the form reads it, mask characters included.
    std::string Texto() const;
    // Puts "MM/YYYY" or "MMYYYY" into the box.
    void FijaTexto(const std::string& texto);
    // True while some position still holds "_".
    bool Incompleto() const;
    // True while no position holds a digit.
    bool Vacia() const;

protected:
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;

private:
    void AlPrincipioSiVacia();
};

}  // namespace zvform
