/*
 * Concatenates the temp folder and the key fields with no separators and trims only the document
 * number: a number of " 20100 " adds "20100".
 */
#include "balanceo/parametro.h"

#include "platform/textfile.h"

namespace zvcheck {

std::string RaizArchivos(const std::string& rutaTmp, const zv::ParametroEnvio& p) {
    return rutaTmp + p.tipoDocumento + zv::text::Trim(p.numeroDocumento) + p.formulario + p.periodo + p.semana;
}

}  // namespace zvcheck
