#pragma once
// The send summary of one declaration (report F84104): the run's steps.
#include <string>

#include "shared/parametro_envio.h"
#include "summary/estado.h"

namespace zvreport {

// Ends the run with a message: the message was already shown.
struct FinConMensaje {};

void LeerIni(Estado& e);
void AbrirBase(Estado& e);
// The key's fields the summary reads (positions 3-36; the document type is
// always 6 here) and the name of the two copies.
void TomaParametro(Estado& e, const zv::ParametroEnvio& p);
void LeeFormaPago(Estado& e);
void LeeCasillas(Estado& e);
// Reads the declarant's name; FinConMensaje when there is none.
void LeeDeclarante(Estado& e);
void GeneraResumenTexto(Estado& e);
void GeneraResumenSpool(Estado& e);
void CopiaDocumentos(Estado& e);

// The whole run; returns the program's exit status.
int GeneraResumenEnvio(Estado& e, const std::string& parametro);

// Claims a new file of the folder under a random 8-digit name.
std::string ReservaNombreTemporal(const std::string& carpeta);

// Line building.
std::string QuitaComas(const std::string& s, int count);
// Appends `monto`, a plain number as ReadAmount reads it, on the mask.
void FormateaMonto(Estado& e, const std::string& monto, const std::string& mascara, int ancho);

}  // namespace zvreport
