#include "tests/preview/spool_prueba.h"

#include <fstream>
#include <stdexcept>

#include "tests/support/support.h"

namespace zvpreview::prueba {

std::string Encabezado(int n) { return "PAGINA " + std::to_string(n); }

fs::path Referencia(const std::string& nombre) { return zvtest::SourceDir() / "tests/reports/golden" / nombre; }

fs::path ArchivoAMano(const std::string& nombre) { return zvtest::SourceDir() / "tests/preview/data" / nombre; }

// Line by line as the format has them (ASCII texts, CR LF), not through the
// report writers, so that the reader is held to the format and not to what
// the writers happen to write.
void EscribeReporte(const fs::path& archivo, int paginas, const Opciones& o) {
    const std::string horizontal = "<!Orientacion!>H<!/Orientacion!>";
    const std::string hojas = "<!nHojas!>" + std::to_string(paginas) + "<!/nHojas!>";
    std::string bytes;
    auto linea = [&](const std::string& l) { bytes += l + "\r\n"; };
    linea("<!font!>Courier New<!/font!>");
    if (o.hojasPrimero) linea(hojas);
    linea(o.horizontalDesde == 0 ? horizontal : "<!Orientacion!>V<!/Orientacion!>");
    if (o.conColor) linea("<!Color!>" + o.color + "<!/Color!>");
    for (int k = 0; k < paginas; ++k) {
        const std::string pagina = std::to_string(k);
        if (k > 0) {
            linea("pNuevaHoja");
            if (o.horizontalDesde >= 0 && k >= o.horizontalDesde) linea(horizontal);
        }
        linea("pPos|300|400|" + Encabezado(k + 1) + "|True|12|" + pagina + "|");
        linea("pPos|300|900|CONCEPTO |False|10|" + pagina + "|");
        linea("pCuadro|150|300|10500|1400|" + pagina + "|");
    }
    if (o.saltoFinal) linea("pNuevaHoja");
    if (!o.hojasPrimero) linea(hojas);
    std::ofstream salida(archivo, std::ios::binary | std::ios::trunc);
    salida << bytes;
    if (!salida.flush()) throw std::runtime_error("no se pudo escribir " + archivo.string());
}

}  // namespace zvpreview::prueba
