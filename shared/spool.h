#pragma once
// Spool files: the text files of drawing records and tag lines that every
// report is written into before it is previewed or printed, and their
// registration in the shared table SPOOL, which also chooses the file name.
//
// A file is Windows-1252 with CR LF (through zv::text::TextWriter). Records:
//   pPos|x|y|text|True/False|size|page|     text at (x, y), twips
//   pCuadro|x1|y1|x2|y2|page|               rectangle (or a rule)
//   pNuevaHoja                              page break for the printer
// Tag lines: <!font!>..<!/font!>, <!nHojas!>N<!/nHojas!>,
// <!Color!>&H........&<!/Color!>, <!Orientacion!>V|H<!/Orientacion!>.
// Pages are numbered from 0 across the whole file. Every line is written by
// EscritorSpool, which keeps a line break of a text from splitting a record.
//
// Typical use (zvform's report run, zvreport's summary): the report is
// written whole under a temporary name, and only then named and registered.
//   zv::spool::EscritorSpool w;
//   w.AbreNuevo(carpetaRpt);
//   w.pagina = 1; w.ImprimeLinea(linea); ...
//   std::string nombre = w.Registra(db, {"F84101", ruc, usuario});
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/replace_file.h"
#include "platform/textfile.h"

namespace dao {
class Database;
}

namespace zv::spool {

// The tag lines the writers produce.
inline constexpr std::string_view kTagFuente = "<!font!>Courier New<!/font!>";
inline constexpr std::string_view kTagVertical = "<!Orientacion!>V<!/Orientacion!>";
inline constexpr std::string_view kTagHorizontal = "<!Orientacion!>H<!/Orientacion!>";
// Light cyan background of the declaration reports.
inline constexpr std::string_view kTagColorDeclaracion = "<!Color!>&H00FFFFC0&<!/Color!>";
// The system's window background (text reports).
inline constexpr std::string_view kTagColorVentana = "<!Color!>&H80000005&<!/Color!>";
inline constexpr std::string_view kNuevaHoja = "pNuevaHoja";

// "<!nHojas!>" n "<!/nHojas!>".
std::string TagHojas(int hojas);

bool EsTag(std::string_view linea);             // begins with "<!"
bool EsTagOrientacion(std::string_view linea);  // one of the two orientation tags

// Adds `paso` to `posicion` and returns the new position as plain decimal text.
std::string SumaPosicion(int& posicion, int paso);

// Text lines of the fixed-width reports: x 10, size 8, not bold, 175 twips apart.
inline constexpr int kAltoLinea = 175;
inline constexpr int kLineasPorPagina = 83;

// How a new spool file is registered in SPOOL.
struct RegistroSpool {
    std::string codRep;     // report code
    std::string documento;  // the declarant's document number
    std::string usuario;
    int tipoDocumento = 6;
};

// The line writer of one open spool file, with the counters of the run.
// The file is written under a temporary name beside its own and takes its
// name only once it is whole on the disk (zv::files::NewFile): a failure, a
// kill or a power cut before that leaves nothing under the name.
class EscritorSpool {
public:
    // `lineasPorPagina`: text lines after which a page break is written
    // (0: never, for one-page documents). `llamadas`: the system calls the
    // file is written with (tests pass their own).
    explicit EscritorSpool(int lineasPorPagina = kLineasPorPagina,
                           zv::files::SystemCalls& llamadas = zv::files::RealSystemCalls());

    // A file of a given name, not registered (the inconsistency list):
    // Cierra puts it in its place whole, replacing an earlier one.
    // Throws zv::Error: the file error of the open.
    void Abre(const std::filesystem::path& ruta);
    // Throws zv::Error 57 when the file could not be written whole (it is
    // then gone; an earlier file of the name stays as it was).
    void Cierra();
    // A new report of the folder `carpeta`: its name comes with its
    // registration (Registra). Throws zv::Error: the file error of the open.
    void AbreNuevo(const std::filesystem::path& carpeta);
    // The report begun by AbreNuevo, whole on the disk, named and registered
    // (RegistraArchivoSpool); returns its name. Throws zv::Error 57 when it
    // could not be written whole, and the registration's errors; either way
    // nothing is left under a name and no row.
    std::string Registra(dao::Database& base, const RegistroSpool& registro);
    // The file not finished is removed. Never throws.
    void Descarta() noexcept;
    bool EstaAbierto() const { return archivo_ && archivo_->IsOpen(); }
    void UsaLlamadas(zv::files::SystemCalls& llamadas) { llamadas_ = &llamadas; }

    // "pPos" record. The text "pNuevaHoja" writes the bare page break; a text
    // beginning "<!" is written as a tag line while `pagina` is at most 1 and
    // dropped afterwards.
    void ImprimePos(int x, int y, std::string_view texto, bool negrita, int tamano, int pagina);
    void ImprimeCuadro(int x1, int y1, int x2, int y2, int pagina);

    // One line of a fixed-width report. A text line is written as the record
    // "pPos|10|" y "|" text "|False|8|" (pagina - 1) "|", y advancing by 175
    // from `posY`. A tag line is written as it stands, except that once
    // `pagina` is above 1 it is dropped, unless the writer's own `linea`
    // member holds an orientation tag (a report that keeps its orientation
    // on every page sets `linea` to the tag and passes it). Text lines count
    // in `lineaActual`; at the 83rd the count goes back to 0, `pagina` grows
    // by 1 and "pNuevaHoja" is written.
    void ImprimeLinea(std::string_view texto);

    // A line written as it stands (the closing page count tag, page breaks).
    void EscribeLinea(std::string_view linea);

    // The counters of the run (gPagina, gLineaActual, gPosY, gLinea).
    int pagina = 0;       // text lines go on page pagina - 1
    int lineaActual = 0;  // text lines on the current page
    int posY = 0;         // y of the last text line
    std::string linea;    // the report line being built

private:
    // Every line of the file goes out here: a line break of the data inside
    // it is written as a blank (lineas.h), so that one record stays one line.
    void Escribe(std::string_view linea);

    void Crea(const std::filesystem::path& junto);
    void Termina();

    zv::files::SystemCalls* llamadas_;
    std::unique_ptr<zv::files::NewFile> archivo_;
    std::filesystem::path destino_;  // the name given to Abre ("" for a new report)
    std::filesystem::path carpeta_;  // the folder of a new report
    std::string bytes_;               // the line being encoded
    int lineasPorPagina_;
};

// A point of the writing and registration of a spool file where a test
// stops the program (it sends itself SIGSTOP when the environment variable
// ZV_PRUEBA_PARADA names the point), to kill it or cut its power at that
// very moment. The points: "spool-abierto" (the new file made, nothing in
// it), "spool-escrito" (whole on the disk, not yet named), "spool-nombrado"
// (named, its row not committed), "spool-registrado" (the row committed).
void PuntoDeParada(std::string_view punto);

// Registers a spool file that lies whole and flushed under its temporary
// name (`archivo`, finished) and gives it its name in `carpeta`, eight digits
// and ".PRN": Secuencia is one more than the highest of the same report code
// ("000000"), the file number one more than the highest first eight
// characters of any Archivo ("00000000"). Fecha is now; Usuario, tip_doc_d
// and Doc_id_d are the given ones. Returns the name.
//
// The two maxima, the rename of the file to its name with the flush of its
// folder, and the insert of the row run in this order in one immediate
// transaction, retried while another program holds the database: zvform and
// zvreport registering at the same moment never get the same name, and a
// row is committed only when the file it names is on the disk. A kill or a
// power cut in between leaves at most a file without a row, which the next
// registration of that number replaces. When the caller already has a
// transaction open on `base`, the registration runs inside it (and its row
// is undone with it).
//
// Throws dao::Error on a database failure (40002 "S1000..." when the database
// stayed busy) and on a stored maximum that is not a number (13), zv::Error
// 57 when the file could not be named; the file is then removed.
std::string RegistraArchivoSpool(dao::Database& base, zv::files::NewFile& archivo,
                                 const std::filesystem::path& carpeta, const RegistroSpool& registro);

}  // namespace zv::spool
