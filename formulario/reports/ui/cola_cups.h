#pragma once
// What the printing system says of a printer queue, in the user's words:
// whether the queue can take a report now, and whether it took the one just
// sent. Qt ends a document without telling whether CUPS took it (a queue that
// refuses jobs loses the report in silence), so the printer road asks CUPS
// itself, before the document begins and once it has ended.
#include <string>

namespace zvform::ui {

// The queue the user's settings name as the default (LPDEST or PRINTER,
// lpoptions, the server's default), even one that no longer exists; "" when
// they name none.
std::string ColaPredeterminada();

// Why the queue cannot take a report now, naming it ("La impresora "X" no
// existe", "... no acepta trabajos", "... está detenida"); "" when it can.
std::string ColaNoDisponible(const std::string& cola);

// Asked right after a document was sent to the queue: "" when the printing
// system took it whole, else why not, naming the queue. The answer is that
// of the last request of this thread to CUPS, which the sending made.
std::string EnvioRechazado(const std::string& cola);

}  // namespace zvform::ui
