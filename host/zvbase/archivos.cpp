// The installation's folders and the module's files that the base product
// ships: the send descriptors tmp/env841.txt and the help text 0841/zvform.hlp.
#include "host/zvbase/instalacion.h"

#include "platform/textfile.h"

namespace zvbase {

namespace {

// One envio_t row per line, 13 fields each ended by "|": (unused), origin
// table, destination table, external table, index, obligatory flag, and the
// positions of the document type, document number, form, period, state, send
// and week columns in the origin table.
const char* const kEnvios[] = {
    "01|CAB|HCAB| |1|1|1|2|4|3|6|0|5|",
    "02|DET|HDET| |2|1|1|2|4|3|9|0|5|",
    "03|F841DETDES|HF841DETDES| |3|0|1|2|4|3|0|0|0|",
};

// The help text for the module, with one array element per line of zvform.hlp; an empty string
// writes a blank line. It covers the workflow, the menus, what the Estado values 0 and 9 mean, the
// host's send and order-number check, the 19 fields of the import file with each field's rule, and
// the printing and regional settings. The table columns are lined up with spaces, so it reads
// correctly only in a fixed-width font. Nothing here is parsed: the text is written out exactly as
// it stands.
const char* const kAyuda[] = {
    "AYUDA DEL FORMULARIO 0841 - SOLVENDA",
    "",
    "Este módulo permite elaborar la declaración de los afiliados que se desafiliaron",
    "del Sistema Privado de Pensiones (SPP): por cada afiliado y mes de devengue se",
    "registran los aportes obligatorios, los aportes voluntarios con fin previsional",
    "y la rentabilidad e intereses que corresponden.",
    "",
    "CÓMO SE TRABAJA",
    "  1. Importe el archivo de afiliados del declarante y periodo (Declaraciones >",
    "     Importar información de afiliados): la importación registra la declaración",
    "     con sus casillas 590 a 598 calculadas del detalle de afiliados.",
    "  2. Ábrala con Declaraciones > Actualizar: elija la declaración en la lista.",
    "  3. Corrija o complete las casillas, el teléfono y la forma de pago.",
    "  4. Validar: revisa la información; las inconsistencias se muestran en una lista",
    "     que puede leer e imprimir.",
    "  5. Grabar: guarda la declaración; queda consistente o con inconsistencias.",
    "  6. Imprímala con Declaraciones > Imprimir.",
    "",
    "DECLARACIONES",
    "  Actualizar: abre una declaración registrada para corregirla, validarla y grabarla.",
    "  Eliminar: borra una declaración registrada con todo su detalle de afiliados.",
    "  Importar información de afiliados: registra una declaración desde su archivo.",
    "  Imprimir: el formulario, el anexo de afiliados o ambos, en vista preliminar o",
    "  directamente a la impresora.",
    "  En las listas de declaraciones, la columna Estado dice 0 cuando la declaración",
    "  fue grabada sin inconsistencias y 9 cuando tiene inconsistencias o todavía no fue",
    "  grabada desde el formulario (la importación la registra con 9). Una declaración",
    "  con Estado 9 no puede enviarse.",
    "  Las casillas de montos se escriben en unidades enteras: solo entran dígitos y un",
    "  punto tecleado se descarta, de modo que \"1796.00\" queda como 179,600.",
    "",
    "DECLARACIONES ENVIADAS",
    "  El envío lo hace el programa anfitrión: en la ventana Zarvomat, el botón",
    "  \"0841 - Enviar declaraciones\" lista las declaraciones registradas; la elegida se",
    "  revisa (las casillas 590, 591 y 592 contra el detalle de afiliados) y, si todo",
    "  coincide, se copia como un nuevo envío (Correlativo 001, 002, ...) con su fecha de",
    "  envío y su código de control. Si algo no coincide, o la declaración tiene Estado 9,",
    "  no se copia nada.",
    "  Ver declaraciones enviadas: consulta una declaración ya enviada y registra su",
    "  número de orden. El número de orden tiene 8 caracteres seguidos de dos caracteres",
    "  de verificación, que se escriben en la casilla después del guion; se aceptan solo",
    "  si corresponden al número de orden y al código de control del envío. También",
    "  puede eliminar un envío e imprimirlo.",
    "",
    "CONSULTAS",
    "  Bancos y Motivos de desafiliación: los códigos que usa la declaración.",
    "",
    "IMPORTAR INFORMACIÓN DE AFILIADOS",
    "  El archivo se llama 0841 + periodo (AAAAMM) + RUC + .TXT: 084120080120142829551.TXT",
    "  es el del periodo 01/2008 y el RUC 20142829551. Es un texto en Windows-1252 (ANSI)",
    "  con líneas terminadas en CR LF. Un archivo guardado en UTF-8, como lo guardan por",
    "  omisión los editores de Linux, hace rechazar cada línea que lleve tildes o eñes",
    "  (\"El apellido paterno del afiliado debe ser alfanumérico.\", por ejemplo).",
    "  Cada línea tiene 19 campos, cada uno seguido del separador |. Antes de revisarlo,",
    "  a cada campo se le quitan los espacios de los extremos y se pasa a mayúsculas.",
    "  Las reglas con que la importación revisa cada campo, en el orden de la línea:",
    "  -------------------------------------------------------------------------------",
    "   N  Campo                          Regla",
    "  -------------------------------------------------------------------------------",
    "   1  RUC del empleador              11 dígitos con su dígito verificador válido",
    "                                     (empieza con 10, 15, 17 o 20); vacío solo con",
    "                                     condición de aporte 2",
    "   2  Tipo de documento              01 DNI, 02 carné de las Fuerzas Policiales,",
    "                                     03 carné de las Fuerzas Armadas, 04 carné de",
    "                                     extranjería, 07 pasaporte, 11 partida de",
    "                                     nacimiento (dos dígitos)",
    "   3  Número de documento            DNI: exactamente 8 dígitos; tipos 02, 03, 04",
    "                                     y 07: hasta 12 letras o dígitos; tipo 11:",
    "                                     hasta 15 letras o dígitos",
    "   4  Fecha de nacimiento            ddmmaaaa (8 dígitos), fecha válida, no",
    "                                     posterior a hoy",
    "   5  Apellido paterno               hasta 40 letras (con tildes, Ü y Ñ), espacios,",
    "                                     apóstrofo, guion o punto; puede ir vacío si",
    "                                     hay apellido materno",
    "   6  Apellido materno               igual que el paterno; obligatorio si el",
    "                                     paterno va vacío",
    "   7  Nombres                        obligatorio, hasta 40 caracteres, como los",
    "                                     apellidos",
    "   8  Sexo                           1 masculino o 2 femenino",
    "   9  CUSPP                          exactamente 12 letras o dígitos, sin espacios",
    "  10  Fecha de afiliación al SPP     ddmmaaaa, desde 01/06/1993 hasta hoy",
    "  11  Fecha de solicitud de          ddmmaaaa, desde 28/08/2007 hasta hoy",
    "      desafiliación",
    "  12  Motivo de desafiliación        01, 02 o 03",
    "  13  Número de resolución           obligatorio, hasta 10 letras o dígitos",
    "                                     (admite espacios entre ellos)",
    "  14  Condición de aporte            1 dependiente (con RUC del empleador) o",
    "                                     2 independiente (sin RUC del empleador)",
    "  15  Mes de devengue                AAAAMM (6 dígitos, mes 01 a 12), desde 199306",
    "                                     hasta el mes en curso",
    "  16  Remuneración asegurable        monto mayor que cero",
    "  17  Aporte obligatorio             monto mayor que cero",
    "  18  Aporte voluntario              monto, cero o mayor",
    "  19  Rentabilidad e intereses       monto; puede ser negativo, con un - delante",
    "                                     y hasta 11 enteros",
    "  -------------------------------------------------------------------------------",
    "  Un monto se escribe con dígitos y, si lleva decimales, un punto decimal y como",
    "  máximo dos decimales (1796.50), hasta 12 enteros y sin separador de miles.",
    "  Las fechas no llevan separadores: 17051970 es el 17/05/1970.",
    "  Una línea en blanco termina la revisión del número de campos: las líneas que",
    "  siguen no se cuentan en esa revisión. La línea en blanco misma se rechaza por",
    "  faltarle campos, aunque sea la última del archivo, y con ella la importación;",
    "  no deje líneas en blanco. Una marca de orden de bytes (BOM), que algunos editores",
    "  escriben al comienzo del archivo, cuenta como parte del primer campo de la primera",
    "  línea (el RUC del empleador), que por eso se rechaza.",
    "  Si algún registro es rechazado no se graba ninguno. La pregunta final nombra el",
    "  archivo .Log de la carpeta RPT, que guarda las líneas rechazadas tal como se leyeron;",
    "  respondiendo Sí se muestra el Reporte de errores de transferencia, que da por cada",
    "  línea rechazada el RUC del empleador, el tipo y número de documento, el mes de",
    "  devengue y la descripción de su error (el archivo .Err de RPT guarda lo mismo).",
    "  Con el teclado: Tab recorre declarante, periodo, unidad, directorio, archivo,",
    "  Aceptar y Salir; el archivo sobre el que queda el foco en la lista es el elegido.",
    "",
    "IMPRESIÓN",
    "  Elija la declaración y el tipo de reporte: formulario, anexo de afiliados o ambos.",
    "  Sin impresora, el reporte se guarda como archivo PDF en la carpeta RPT; el mensaje",
    "  final indica su ruta.",
    "",
    "CONFIGURACIÓN REGIONAL",
    "  Separador de fecha /, fecha corta dd/MM/aaaa, símbolo decimal punto y separador",
    "  de miles coma.",
};

// n comes from std::size of the array at the call site, so adding or removing a line needs no
// count to be changed. Lines are written in array order.
void EscribeLineas(const fs::path& ruta, const char* const* lineas, std::size_t n) {
    zv::text::TextWriter w(ruta, zv::text::WriteMode::Output);
    for (std::size_t i = 0; i < n; ++i) w.WriteLine(lineas[i]);
    w.Close();
}

}  // namespace

void CreaCarpetas(const Opciones& o) {
    // The "" entry creates the installation folder itself. create_directories also makes any
    // missing parent folders and does not fail on folders that already exist, so running this
    // again is harmless. "TMP" and "tmp" are different folders on a case-sensitive file system.
    for (const char* sub : {"", "RPT", "TMP", "tmp", "0841", "AYUDA", "MENU"}) fs::create_directories(o.carpeta / sub);
    // The demo folder is created only when the options ask for a demo installation.
    if (o.demo) fs::create_directories(o.carpeta / "demo");
}

void EscribeArchivosDelModulo(const Opciones& o) {
    // The files go into the tmp and 0841 folders, so CreaCarpetas must run first. Otherwise the
    // writer has no folder to write into.
    EscribeLineas(o.carpeta / "tmp" / "env841.txt", kEnvios, std::size(kEnvios));
    EscribeLineas(o.carpeta / "0841" / "zvform.hlp", kAyuda, std::size(kAyuda));
}

}  // namespace zvbase
