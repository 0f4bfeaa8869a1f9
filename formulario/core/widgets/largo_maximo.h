#pragma once
// What the user brings into a one-line text box, by any road (a key, a
// character composed by a dead key, the Compose key or an input method, a
// paste, a drop): one line without control characters, the characters the
// box's rule admits, within the box's maximum length. None of it touches a
// text the program puts there. A stored value longer than its box is shown
// whole and, when the user leaves it alone, read back exactly as it was
// stored (Qt's own maximum length would cut it as it is set).
#include <QChar>
#include <functional>

class QLineEdit;

namespace zvform {

// Every text box of the forms is given this when it is made (FijaLargoMaximo
// and FijaReglaDeCaracteres give it too): a pasted or dropped text keeps its
// first line only, and tabs and every other control character are left out
// of whatever the user brings in. Event filters a form installs on the box
// afterwards see the box's keys first, so a form's own key rules decide
// before these do.
void VigilaEntrada(QLineEdit& caja);

// Limits what the user enters into the box to `largo` characters (0: no
// limit). Typed, pasted or dropped text goes in at the cursor, over the
// selection, and only as much of it as fits; what does not fit is left
// off its end, and undo takes such a cut paste back as it takes any paste.
// Deleting is always allowed. Changing the limit never changes the text.
// The box keeps Qt's own maximum length at its default; the limit watches
// the box's events and uses its validator slot. Event filters a form
// installs on the box after the first call see the box's keys first, so a
// form's own key rules decide before the limit does.
void FijaLargoMaximo(QLineEdit& caja, int largo);

// The limit set by FijaLargoMaximo; 0 when none was set.
int LargoMaximo(const QLineEdit& caja);

// The character the box takes for `c` when the user brings it in, or a null
// QChar when the box refuses it.
using ReglaDeCaracteres = std::function<QChar(QChar)>;

// The box's rule for each character the user brings in, whatever the road:
// a refused character is left out and the rest goes in. The box's keys that
// carry a character go by the rule too. An empty rule admits every character.
void FijaReglaDeCaracteres(QLineEdit& caja, ReglaDeCaracteres regla);

// True once VigilaEntrada (or either call above) has been made on the box.
bool EntradaVigilada(const QLineEdit& caja);

}  // namespace zvform
