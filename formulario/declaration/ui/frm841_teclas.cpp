// The key and mouse rules of the declaration form's boxes. A box takes
// digits only and Enter moves on as Tab does; nothing can be pasted into
// the boxes, yet the user's clipboard keeps what it holds. The character
// rule of a box is the box's own in the mechanism every text box has, so it
// holds for a typed key and a composed character alike.
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "formulario/core/utilitarios.h"
#include "formulario/core/widgets/largo_maximo.h"
#include "formulario/core/widgets/ventanas.h"
#include "formulario/core/widgets/caja_periodo.h"
#include "formulario/declaration/ui/frm841.h"

namespace zvdecl::ui {

namespace {

constexpr int kRetroceso = 8;

bool EsEnter(const QKeyEvent& tecla) { return tecla.key() == Qt::Key_Return || tecla.key() == Qt::Key_Enter; }

// Every way a key pastes: Ctrl+V, Shift+Insert, and the context-menu key.
bool Pega(const QKeyEvent& tecla) {
    return tecla.matches(QKeySequence::Paste) || tecla.key() == Qt::Key_Menu ||
           (tecla.key() == Qt::Key_Insert && (tecla.modifiers() & Qt::ShiftModifier));
}

// Delete types no character, though X gives its key the text U+007F.
bool Suprime(const QKeyEvent& tecla) { return tecla.key() == Qt::Key_Delete; }

// The character code of a key that types one (Backspace is 8); 0 for
// keys that type nothing (arrows, Delete, Tab).
int Codigo(const QKeyEvent& tecla) {
    if (tecla.key() == Qt::Key_Backspace) return kRetroceso;
    if (Suprime(tecla)) return 0;
    const QString texto = tecla.text();
    if (texto.size() != 1) return 0;
    const ushort u = texto.at(0).unicode();
    return u == '\t' ? 0 : u;
}

}  // namespace

// No context menu, no middle-button paste and no drop: the keys below and
// an input method are then the only ways in, and the box's character rule
// applies to both.
void Frm841::ProtegeDePegado(QLineEdit& caja, QChar (*regla)(QChar)) {
    zvform::FijaReglaDeCaracteres(caja, regla);
    caja.setContextMenuPolicy(Qt::NoContextMenu);
    caja.setAcceptDrops(false);
}

// TxtValor and MkePeriodo: the digits 0-9.
QChar Frm841::SoloDigito(QChar c) { return c >= u'0' && c <= u'9' ? c : QChar(); }

// TxtNumOrdenE: what the utility object's key filter returns for the
// character (0 refuses it).
QChar Frm841::DelNumeroDeOrden(QChar c) {
    const int filtrada = zvform::Util().FiltraTecla(c.unicode(), 0, 0, 0);
    return filtrada == 0 ? QChar() : QChar(filtrada);
}

bool Frm841::EsCajaConFiltro(QObject* objeto) const {
    if (objeto == MkePeriodo_) return true;
    for (const auto& [casilla, caja] : TxtValor_)
        if (objeto == caja) return true;
    return false;
}

bool Frm841::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == SSTab1_->tabBar() && evento->type() == QEvent::FocusIn) {
        // A click gives the focus before it changes the tab; the old tab
        // control changed the tab first, so the check runs once the click is done.
        QTimer::singleShot(0, this, &Frm841::SSTab1_GotFocus);
        return false;
    }
    auto* caja = qobject_cast<QLineEdit*>(objeto);
    if (!caja) return QDialog::eventFilter(objeto, evento);
    if ((evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(evento)->button() == Qt::MiddleButton)
        return true;  // the selection of X would be pasted
    const bool esCasilla = EsCajaConFiltro(objeto) && objeto != MkePeriodo_;
    if (esCasilla && evento->type() == QEvent::FocusIn) zvform::FijaLargoMaximo(*caja, kLargoCasillaConFoco);
    if (esCasilla && evento->type() == QEvent::FocusOut) zvform::FijaLargoMaximo(*caja, kLargoCasillaSinFoco);
    if (evento->type() != QEvent::KeyPress) return QDialog::eventFilter(objeto, evento);
    auto& tecla = *static_cast<QKeyEvent*>(evento);
    if (EsCajaConFiltro(objeto)) return TeclaCaja(tecla);
    if (caja == TxtNumOrdenE_[0] || caja == TxtNumOrdenE_[1]) return TeclaNumeroOrden(tecla);
    return QDialog::eventFilter(objeto, evento);
}

// TxtValor and MkePeriodo: true when the key is discarded.
bool Frm841::TeclaCaja(QKeyEvent& tecla) {
    if (Pega(tecla)) return true;
    if (Suprime(tecla)) {
        modificado_ = true;  // it changes the amount as Backspace does
        return false;
    }
    const int codigo = EsEnter(tecla) ? 13 : Codigo(tecla);
    if (codigo == 0) return false;
    modificado_ = true;
    if (codigo == 13) {
        zvform::PasaTab("TAB");
        return true;
    }
    if (codigo == kRetroceso) return false;
    // A character goes on to the box's rule (SoloDigito), and in as far as
    // the box's length allows; a control character (Ctrl with a letter) is
    // no digit.
    return codigo < ' ';
}

// TxtNumOrdenE: Enter moves on; every other key passes through the
// utility object's key filter, whose answer replaces it (0 discards it):
// a character through the box's rule (DelNumeroDeOrden), a control
// character here.
bool Frm841::TeclaNumeroOrden(QKeyEvent& tecla) {
    if (tecla.key() == Qt::Key_Insert && (tecla.modifiers() & Qt::ShiftModifier)) return true;
    if (tecla.matches(QKeySequence::Paste)) return true;
    if (EsEnter(tecla)) {
        zvform::PasaTab("TAB");
        return true;
    }
    const int codigo = Codigo(tecla);
    if (codigo == 0 || codigo >= ' ') return false;
    return zvform::Util().FiltraTecla(codigo, 0, 0, 0) == 0;
}

}  // namespace zvdecl::ui
