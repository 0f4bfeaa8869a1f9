#include "formulario/core/widgets/largo_maximo.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QValidator>
#include <algorithm>
#include <limits>
#include <utility>

namespace zvform {

namespace {

// The text of the box's own "Paste" menu entry: its caption ends with the
// paste shortcut after a tab.
bool EsPegarDelMenu(const QAction& accion) {
    const QString atajo = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    return !atajo.isEmpty() && accion.text().endsWith(QLatin1Char('\t') + atajo);
}

// A character that ends a line, in any of the ways text copied elsewhere
// may end one.
bool FinDeLinea(QChar c) {
    switch (c.unicode()) {
        case '\n':
        case '\r':
        case '\v':
        case '\f':
        case 0x85:
        case QChar::LineSeparator:
        case QChar::ParagraphSeparator: return true;
        default: return false;
    }
}

bool EsControl(QChar c) { return c.category() == QChar::Other_Control; }

qsizetype CuentaControles(const QString& texto) { return std::count_if(texto.begin(), texto.end(), EsControl); }

// Whatever road the user's text takes into the box, it is put in at the
// cursor (over the selection) through QLineEdit::insert, as Qt puts it, so
// undo takes it back; only its first line goes in, without control
// characters, with the characters the box's rule admits, as far as it fits.
// The roads Qt takes by itself are watched as events: typing, the paste
// keys, the middle button's paste of the X selection, the context menu's
// paste, a drop and an input method's text (a character composed by a dead
// key or the Compose key comes that way too).
class LimiteDelUsuario : public QObject {
public:
    explicit LimiteDelUsuario(QLineEdit& caja) : QObject(&caja), caja_(caja) {}

    void FijaLargo(int largo) { largo_ = largo; }
    int Largo() const { return largo_; }
    void FijaRegla(ReglaDeCaracteres regla) { regla_ = std::move(regla); }
    // While the box moves its own text within itself.
    bool Moviendo() const { return moviendo_; }

    // How many characters an insert at the cursor may bring in: the
    // selection it replaces leaves room too.
    qsizetype Cabe() const {
        if (largo_ <= 0) return std::numeric_limits<qsizetype>::max();
        const qsizetype queda = caja_.text().size() - caja_.selectedText().size();
        return std::max<qsizetype>(0, largo_ - queda);
    }

    // What the box takes of a text the user brings in: its first line,
    // without control characters, each character as the box's rule has it.
    QString Admite(const QString& texto) const {
        QString admitido;
        for (QChar c : texto) {
            if (FinDeLinea(c)) break;
            if (EsControl(c)) continue;
            const QChar tomado = regla_ ? regla_(c) : c;
            if (!tomado.isNull()) admitido.append(tomado);
        }
        return admitido;
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override {
        // The box is asked nothing before the event is known to be one of
        // the user's: others reach the filter while the box is destroyed.
        if (objeto != &caja_ || !DelUsuario(evento->type())) return false;
        if (caja_.isReadOnly()) return false;
        switch (evento->type()) {
            case QEvent::KeyPress: return Tecla(*static_cast<QKeyEvent*>(evento));
            case QEvent::MouseButtonRelease: return BotonCentral(*static_cast<QMouseEvent*>(evento));
            case QEvent::ContextMenu: return Menu(*static_cast<QContextMenuEvent*>(evento));
            case QEvent::Drop: return Suelta(*static_cast<QDropEvent*>(evento));
            case QEvent::InputMethod: return MetodoDeEntrada(*static_cast<QInputMethodEvent*>(evento));
            default: return false;
        }
    }

    // Puts in what fits of the text; when none of it fits the box is left
    // as it stood. A paste is an undo step of its own, as Qt's paste makes it.
    void Inserta(const QString& texto, bool pasoPropio) {
        if (!texto.isEmpty() && Cabe() == 0) return;
        if (pasoPropio) SeparaDeshacer();
        caja_.insert(texto.left(Cabe()));
    }

private:
    static bool DelUsuario(QEvent::Type tipo) {
        switch (tipo) {
            case QEvent::KeyPress:
            case QEvent::MouseButtonRelease:
            case QEvent::ContextMenu:
            case QEvent::Drop:
            case QEvent::InputMethod: return true;
            default: return false;
        }
    }

    bool Tecla(QKeyEvent& tecla) {
        if (tecla.matches(QKeySequence::Paste)) {
            // Ctrl+Shift+Insert pastes the X selection, as Qt has it.
            const bool seleccion = tecla.key() == Qt::Key_Insert &&
                                   tecla.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
            Pega(seleccion ? QClipboard::Selection : QClipboard::Clipboard);
            return true;
        }
        const QString texto = tecla.text();
        if (texto.isEmpty() || !texto.at(0).isPrint() || (tecla.modifiers() & Qt::ControlModifier)) return false;
        const QString admitido = Admite(texto);
        if (admitido == texto && texto.size() <= Cabe()) return false;  // Qt types it whole
        if (!admitido.isEmpty()) Inserta(admitido, false);
        return true;  // a refused character leaves the box, and its selection, as they were
    }

    bool BotonCentral(const QMouseEvent& clic) {
        if (clic.button() != Qt::MiddleButton || !QApplication::clipboard()->supportsSelection()) return false;
        caja_.deselect();
        Pega(QClipboard::Selection);
        return true;
    }

    // The box's own menu, its paste kept within the limit.
    bool Menu(const QContextMenuEvent& pedido) {
        QMenu* menu = caja_.createStandardContextMenu();
        if (!menu) return false;
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (QAction* accion : menu->actions()) {
            if (!EsPegarDelMenu(*accion)) continue;
            disconnect(accion, &QAction::triggered, nullptr, nullptr);
            connect(accion, &QAction::triggered, this, [this] { Pega(QClipboard::Clipboard); });
        }
        menu->popup(pedido.globalPos());
        return true;
    }

    bool Suelta(QDropEvent& soltado) {
        if (!soltado.mimeData() || !soltado.mimeData()->hasText()) return false;
        const bool propio = soltado.source() == &caja_;
        if (propio && soltado.dropAction() == Qt::MoveAction) return MueveDentro(soltado);
        if (propio) caja_.deselect();  // a copy within the box keeps what it copies
        const QString texto = soltado.mimeData()->text();
        const QString admitido = Admite(texto);
        if (admitido == texto && texto.size() <= Cabe()) return false;
        if (admitido.isEmpty()) {
            soltado.ignore();  // nothing of it goes in: the source keeps what it dragged
            return true;
        }
        soltado.acceptProposedAction();
        Inserta(admitido, true);  // at the cursor, which the drag has moved to the drop point
        return true;
    }

    // A move of the box's own text keeps its length, though Qt puts the
    // text in before it takes it from where it was: the box handles it freely.
    bool MueveDentro(QDropEvent& soltado) {
        moviendo_ = true;
        static_cast<QObject&>(caja_).event(&soltado);
        moviendo_ = false;
        return true;
    }

    // The text an input method hands over, a composed character among
    // them, goes by the same rules; the box then takes it as Qt has it.
    bool MetodoDeEntrada(QInputMethodEvent& entrada) {
        const QString texto = entrada.commitString();
        const qsizetype cabe = Cabe() + std::max(0, entrada.replacementLength());
        const QString admitido = Admite(texto).left(cabe);
        if (admitido == texto) return false;
        entrada.setCommitString(admitido, entrada.replacementStart(), entrada.replacementLength());
        return false;
    }

    void Pega(QClipboard::Mode modo) {
        const QString copiado = QApplication::clipboard()->text(modo);
        if (copiado.isEmpty() && !caja_.hasSelectedText()) return;
        const QString texto = Admite(copiado);
        if (texto.isEmpty() && !copiado.isEmpty()) return;  // nothing of it goes in
        Inserta(texto, true);
    }

    // Qt starts a new undo step when the cursor moves, and an insert over a
    // selection is one already: a step there and back ends the typing just
    // before, so undo takes the insert back alone.
    void SeparaDeshacer() {
        if (caja_.hasSelectedText() || caja_.text().isEmpty()) return;
        const int cursor = caja_.cursorPosition();
        caja_.setCursorPosition(cursor > 0 ? cursor - 1 : cursor + 1);
        caja_.setCursorPosition(cursor);
    }

    QLineEdit& caja_;
    int largo_ = 0;
    ReglaDeCaracteres regla_;
    bool moviendo_ = false;
};

// The last guard, for a road no event shows (a call of QLineEdit::paste,
// an insert on behalf of a key): an edit of the user that would leave the
// text longer than the limit, and longer than it was, or that brings in a
// control character, is refused; the program's own texts always pass.
class TopeDelUsuario : public QValidator {
public:
    TopeDelUsuario(QLineEdit& caja, const LimiteDelUsuario& limite)
        : QValidator(&caja), caja_(caja), limite_(limite), largoAnterior_(caja.text().size()),
          controlesAnteriores_(CuentaControles(caja.text())) {
        connect(&caja, &QLineEdit::textChanged, this, [this](const QString& texto) {
            largoAnterior_ = texto.size();
            controlesAnteriores_ = CuentaControles(texto);
        });
    }

    State validate(QString& texto, int& /*posicion*/) const override {
        if (limite_.Moviendo() || (!Alarga(texto) && CuentaControles(texto) <= controlesAnteriores_))
            return Acceptable;
        return EsDelUsuario() ? Invalid : Acceptable;
    }

private:
    // A text set by the program starts a new undo history before the box
    // checks it; an edit of the user is always the last step of that history.
    bool EsDelUsuario() const { return caja_.isUndoAvailable(); }

    // Longer than the limit, and longer than it was.
    bool Alarga(const QString& texto) const {
        const int largo = limite_.Largo();
        return largo > 0 && texto.size() > largo && texto.size() > largoAnterior_;
    }

    QLineEdit& caja_;
    const LimiteDelUsuario& limite_;
    qsizetype largoAnterior_;
    qsizetype controlesAnteriores_;
};

LimiteDelUsuario* LimiteDe(const QLineEdit& caja) {
    for (QObject* hijo : caja.children())
        if (auto* limite = dynamic_cast<LimiteDelUsuario*>(hijo)) return limite;
    return nullptr;
}

LimiteDelUsuario& Vigila(QLineEdit& caja) {
    LimiteDelUsuario* limite = LimiteDe(caja);
    if (!limite) {
        limite = new LimiteDelUsuario(caja);
        caja.installEventFilter(limite);
        caja.setValidator(new TopeDelUsuario(caja, *limite));
    }
    return *limite;
}

}  // namespace

void VigilaEntrada(QLineEdit& caja) { Vigila(caja); }

bool EntradaVigilada(const QLineEdit& caja) { return LimiteDe(caja) != nullptr; }

void FijaLargoMaximo(QLineEdit& caja, int largo) { Vigila(caja).FijaLargo(largo); }

void FijaReglaDeCaracteres(QLineEdit& caja, ReglaDeCaracteres regla) { Vigila(caja).FijaRegla(std::move(regla)); }

int LargoMaximo(const QLineEdit& caja) {
    const LimiteDelUsuario* limite = LimiteDe(caja);
    return limite ? limite->Largo() : 0;
}

}  // namespace zvform
