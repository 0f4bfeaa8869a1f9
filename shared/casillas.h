#pragma once
// What the reports take of a declaration's boxes (DET and HDET rows).

namespace zv {

// Boxes 721 (the version text) and 722 are not the declaration's own values:
// no report shows them, so the reports pass over their rows when they load
// the boxes (zvform's print dialog, zvreport's summary).
bool CasillaFueraDeLosReportes(double casilla);

}  // namespace zv
