#pragma once
// The names of zvcheck's two files, made from the declaration key
// (shared/parametro_envio.h).
#include <string>

#include "shared/parametro_envio.h"

namespace zvcheck {

// gRutaTmp & type & trimmed number & form & period & week: the name of the
// report (".ERR") and marker (".TXT") files without extension.
std::string RaizArchivos(const std::string& rutaTmp, const zv::ParametroEnvio& p);

}  // namespace zvcheck
