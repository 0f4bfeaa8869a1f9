/*
 * Makes every line break inside a value a blank, so one written text stays one line of its file,
 * and writes plain-text report lines through that rule.
 */
#include "shared/lineas.h"

namespace zv {

std::string UnaSolaLinea(std::string_view texto) {
    std::string linea;
    linea.reserve(texto.size());
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ++i;  // CR LF is one break
        // The CR of a CR LF pair, a lone CR and a lone LF each become one blank: "a\r\nb" gives "a
        // b", "a\n\nb" gives "a  b".
        linea += (c == '\r' || c == '\n') ? ' ' : c;
    }
    return linea;
}

void ImprimeLineaTexto(zv::text::TextWriter& archivo, std::string_view linea) {
    archivo.WriteLine(zv::text::Trim(linea).empty() ? std::string(" ") : UnaSolaLinea(linea));
}

}  // namespace zv
