// The form report: page 0 of a declaration's report.
#include "formulario/reports/reporte_formulario.h"

#include <string>

#include "formulario/core/estado.h"
#include "formulario/core/rutinas.h"
#include "formulario/core/utilitarios.h"
#include "formulario/reports/corrida.h"
#include "platform/textfile.h"
#include "shared/banco.h"
#include "shared/formato.h"

namespace zvform {

namespace {

constexpr int kTamano = 8;
// Thousands separators, negatives in parentheses: -1234 becomes "(1,234)", padded to 17 by
// ValorCasilla.
constexpr const char* kFormatoCasilla = "###,###,###,##0;(###,###,###,##0)";

void Texto(int x, int y, const std::string& texto, int pagina = 0) { ImprimePos(x, y, texto, false, kTamano, pagina); }

// A box value right-aligned in 16 characters (17 when negative, so that the
// closing parenthesis stands one column further right); blanks when empty.
std::string ValorCasilla(const std::string& valor) {
    std::string t = zv::text::Trim(valor);
    auto monto = zv::ReadAmount(t);
    if (!monto) return RellenaEspacios(t, 16);  // a text that is no amount is shown as it stands
    // Laid out from its digits, so that no stored amount is too large.
    return RellenaEspacios(zv::FormatText(t, kFormatoCasilla), monto->negative ? 17 : 16);
}

void Cuadricula() {
    // Rows of 270 twips from y 2820: i = 0 to 4 hold the five amounts (2820 to 4170), and i = 6
    // (4440 to 4710) is the payment row, leaving 4170 to 4440 open. The box-number divider at 8675
    // runs on every row; the amount divider at 9175 runs only on amount rows.
    for (int i : {0, 1, 2, 3, 4, 6}) {
        int y1 = 2820 + 270 * i, y2 = 3090 + 270 * i;
        ImprimeCuadro(150, y1, 11000, y2, 0);
        ImprimeCuadro(8675, y1, 8675, y2, 0);
        if (i <= 4) ImprimeCuadro(9175, y1, 9175, y2, 0);
    }
    // The heading band above the rows, where "CONCEPTO" is written at y 2540.
    ImprimeCuadro(150, 2470, 11000, 2815, 0);
}

void FilasDeMontos() {
    struct Fila {
        const char* concepto;
        int casilla;
    };
    static const Fila kFilas[] = {
        {"Importe total por aportes obligatorios al SPP", 590},
        {"Importe total por aportes voluntarios con fin previsional", 591},
        {"Rentabilidad e intereses", 592},
        {"Total deuda a pagar", 597},
        {"Importe a pagar", 598},
    };
    const Estado& e = Estado::G();
    // The first row's text sits 60 twips below its box top; each next row is 270 lower, matching
    // Cuadricula.
    int y = 2880;
    for (const Fila& f : kFilas) {
        Texto(300, y, f.concepto);
        Texto(8775, y, std::to_string(f.casilla));
        // gValoresCasilla is indexed by the box number itself.
        Texto(9200, y, ValorCasilla(e.gValoresCasilla[f.casilla]));
        y += 270;
    }
}

// The bank's name right-aligned in 17 characters, cut to 17.
std::string NombreBanco(const std::string& codigo) {
    std::string nombre = zv::text::Trim(zv::DescripcionBanco(*Estado::G().gBase, codigo));
    // Padded to 17 and then cut to 17, so a longer name loses its characters past the 17th.
    return zv::text::Left(RellenaEspacios(nombre, 17), 17);
}

void PagoConCheque() {
    const Estado& e = Estado::G();
    ImprimeCuadro(150, 4710, 11000, 4980, 0);
    ImprimeCuadro(8675, 4710, 8675, 4980, 0);
    std::string cheque = Util().RellenaNumero(e.gNroCheque, 14, " ");
    // A number that is only blanks hides the CHEQUE label, the number and the "015" code; the bank
    // line is written either way.
    bool conNumero = !zv::text::Trim(cheque).empty();
    if (conNumero) {
        Texto(2000, 4500, "CHEQUE");
        Texto(9210, 4500, cheque);
    }
    Texto(270, 4770, "CODIGO DE BANCO:");
    if (conNumero) Texto(2000, 4770, "015");
    Texto(9210, 4770, NombreBanco(e.gBancoPago));
}

}  // namespace

// p is the page index; the number shown is p + 1, so page 0 reads "Pág. 1".
void CabeceraFormulario(int p) {
    const Estado& e = Estado::G();
    ImprimePos(300, 350, "ORVAL", true, 16, p);
    ImprimePos(550, 1330, "0841", true, 12, p);
    ImprimeCuadro(150, 300, 1700, 1640, p);
    ImprimePos(3960, 400, "SOLVENDA", true, 9, p);
    Texto(9000, 400, "Pág. " + std::to_string(p + 1), p);
    ImprimeCuadro(1700, 300, 8500, 1100, p);
    Texto(1750, 1170, "RUC", p);
    ImprimePos(3150, 1170, e.gRuc, true, kTamano, p);
    ImprimeCuadro(3100, 1100, 11000, 1370, p);
    ImprimeCuadro(8500, 1100, 11000, 1370, p);
    Texto(9030, 1170, "TELEFONO", p);
    // Box 28 holds the telephone.
    Texto(9030, 1440, e.gValoresCasilla[28], p);
    Texto(1750, 1450, "RAZÓN SOCIAL", p);
    ImprimePos(3150, 1450, e.gRazonSocial, true, kTamano, p);
    ImprimeCuadro(1700, 1370, 3100, 1640, p);
    ImprimeCuadro(3100, 1370, 8500, 1640, p);
    ImprimeCuadro(8510, 670, 11000, 1370, p);
    Texto(9000, 670, "Copia para el", p);
    Texto(9000, 900, "Contribuyente", p);
    ImprimeCuadro(8500, 300, 11000, 1100, p);
    ImprimeCuadro(8500, 1100, 11000, 1640, p);
}

void ReporteFormulario() {
    // The font, orientation and colour tags go first, before any drawing of the page.
    for (auto tag : {zv::spool::kTagFuente, zv::spool::kTagVertical, zv::spool::kTagColorDeclaracion}) {
        std::string linea(tag);
        ImprimeLinea(linea);
    }
    CabeceraFormulario(0);
    Cuadricula();
    ImprimePos(300, 2540, "CONCEPTO", true, 10, 0);
    FilasDeMontos();
    Texto(270, 4500, "FORMA DE PAGO:");
    // A non-empty gEfectivo ends the report with the cash line: no cheque box and no bank are
    // written.
    if (!Estado::G().gEfectivo.empty()) {
        Texto(2000, 4500, "EFECTIVO");
        return;
    }
    PagoConCheque();
}

}  // namespace zvform
