#include "shared/parametro_envio.h"

#include <algorithm>

#include "platform/msgbox.h"
#include "platform/textfile.h"

namespace zv {

namespace {

constexpr std::size_t kLargoClave = 36;

bool CaracterAdmitido(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ';
}

}  // namespace

std::optional<ParametroEnvio> CortaParametro(std::string_view linea) {
    // Every character checked is one byte: a multi-byte character is refused
    // at its first byte, so the positions counted here are the ones cut below.
    const std::string_view leidos = linea.substr(0, std::min(linea.size(), kLargoClave));
    for (char c : leidos)
        if (!CaracterAdmitido(c)) return std::nullopt;
    using zv::text::Mid;
    ParametroEnvio p;
    p.tipoDocumento = Mid(leidos, 1, 2);
    p.numeroDocumento = Mid(leidos, 3, 15);
    p.formulario = Mid(leidos, 18, 4);
    p.periodo = Mid(leidos, 22, 6);
    p.semana = Mid(leidos, 28, 1);
    p.codigoControl = Mid(leidos, 29, 8);
    return p;
}

void AvisaParametroRechazado() {
    zv::MsgBox("El parámetro de envío no es válido: sus posiciones 1 a 36 solo pueden tener letras, dígitos y "
               "blancos.",
               zv::Icon::Critical, zv::Buttons::Ok, "Error");
}

}  // namespace zv
