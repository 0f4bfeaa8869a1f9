/*
 * Answers true only for box numbers exactly 721 or 722.
 */
#include "shared/casillas.h"

namespace zv {

bool CasillaFueraDeLosReportes(double casilla) { return casilla == 721 || casilla == 722; }

}  // namespace zv
