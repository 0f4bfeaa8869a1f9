#pragma once
// The declaration key the host passes to zvcheck and zvreport as their one
// argument: 36 characters at fixed positions, with no separators.
//   1-2 document type, 3-17 document number padded to 15 (blanks kept),
//   18-21 form, 22-27 period YYYYMM, 28 week, 29-36 control code.
// Its length is never checked: positions beyond a shorter key read as
// empty text, and what follows the 36th character is not read.
#include <optional>
#include <string>
#include <string_view>

namespace zv {

struct ParametroEnvio {
    std::string tipoDocumento;    // 1-2
    std::string numeroDocumento;  // 3-17, blanks kept
    std::string formulario;       // 18-21
    std::string periodo;          // 22-27
    std::string semana;           // 28
    std::string codigoControl;    // 29-36
};

// The key cut into its fields; nullopt when one of its 36 positions holds
// anything but an ASCII letter, a digit or a blank. Both programs build file
// names from the fields (zvcheck from positions 1-28, zvreport from 18-36),
// so a key that could name another folder ("/", "..") or break a line is
// refused before anything is opened.
std::optional<ParametroEnvio> CortaParametro(std::string_view linea);

// The message of a refused key, shown before the program ends.
void AvisaParametroRechazado();

}  // namespace zv
