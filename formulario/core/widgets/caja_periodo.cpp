#include "formulario/core/widgets/caja_periodo.h"

#include <QMouseEvent>
#include <algorithm>

namespace zvform {

CajaPeriodo::CajaPeriodo(QWidget* parent) : QLineEdit(parent) { setInputMask("99/9999;_"); }

std::string CajaPeriodo::Texto() const { return displayText().toStdString(); }

void CajaPeriodo::FijaTexto(const std::string& texto) {
    QString digitos;
    for (QChar c : QString::fromStdString(texto))
        if (c.isDigit()) digitos += c;
    setText(digitos);
}

bool CajaPeriodo::Incompleto() const { return displayText().contains(QLatin1Char('_')); }

bool CajaPeriodo::Vacia() const {
    const QString texto = text();  // without the mask's blanks
    return std::none_of(texto.begin(), texto.end(), [](QChar c) { return c.isDigit(); });
}

// The box places the cursor (and starts a selection) first; an empty box
// then takes it back to its start.
void CajaPeriodo::mousePressEvent(QMouseEvent* evento) {
    QLineEdit::mousePressEvent(evento);
    AlPrincipioSiVacia();
}

// A double click would select a run of blanks, and what is typed would go
// where that run starts.
void CajaPeriodo::mouseDoubleClickEvent(QMouseEvent* evento) {
    QLineEdit::mouseDoubleClickEvent(evento);
    AlPrincipioSiVacia();
}

void CajaPeriodo::AlPrincipioSiVacia() {
    if (Vacia()) setCursorPosition(0);
}

}  // namespace zvform
