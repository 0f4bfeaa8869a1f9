#pragma once
// One line of a report file, whoever writes it: the plain-text reports
// (zvcheck's report file, zvreport's text copy) here, and every record of a
// spool file through its writer (spool.h). A value of the data that holds a
// line break (a cheque number pasted with its line end) must not break the
// line it is written in, or the file no longer reads back as it was written.
#include <string>
#include <string_view>

#include "platform/textfile.h"

namespace zv {

// The text with every line break in it (CR LF, a lone CR, a lone LF) made
// one blank.
std::string UnaSolaLinea(std::string_view texto);

// Writes one line of a plain-text report: a line that is empty or only
// blanks is written as a single blank, and a line break inside it as a
// blank. Throws zv::Error when the file cannot be written.
void ImprimeLineaTexto(zv::text::TextWriter& archivo, std::string_view linea);

}  // namespace zv
