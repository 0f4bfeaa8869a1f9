// Spool records, tag lines and the line writer.
#include "shared/spool.h"

#include "shared/lineas.h"

#include "platform/error.h"

namespace zv::spool {

namespace {

// The record lines themselves (without line end).
std::string RegistroPos(int x, int y, std::string_view texto, bool negrita, int tamano, int pagina) {
    // Fields in the header's order, each followed by '|': (10, 175, "A", false, 8, 0) gives
    // "pPos|10|175|A|False|8|0|".
    std::string r = "pPos|";
    r += std::to_string(x);
    r += '|';
    r += std::to_string(y);
    r += '|';
    r += texto;
    r += negrita ? "|True|" : "|False|";
    r += std::to_string(tamano);
    r += '|';
    r += std::to_string(pagina);
    r += '|';
    return r;
}

std::string RegistroCuadro(int x1, int y1, int x2, int y2, int pagina) {
    return "pCuadro|" + std::to_string(x1) + "|" + std::to_string(y1) + "|" + std::to_string(x2) + "|" +
           std::to_string(y2) + "|" + std::to_string(pagina) + "|";
}

}  // namespace

std::string TagHojas(int hojas) { return "<!nHojas!>" + std::to_string(hojas) + "<!/nHojas!>"; }

bool EsTag(std::string_view linea) { return linea.starts_with("<!"); }

bool EsTagOrientacion(std::string_view linea) { return linea == kTagVertical || linea == kTagHorizontal; }

// ImprimeLinea uses this to move posY down by kAltoLinea before each text record and ignores the
// returned text.
std::string SumaPosicion(int& posicion, int paso) {
    posicion += paso;
    return std::to_string(posicion);
}

EscritorSpool::EscritorSpool(int lineasPorPagina, zv::files::SystemCalls& llamadas)
    : llamadas_(&llamadas), lineasPorPagina_(lineasPorPagina) {}

namespace {

[[noreturn]] void ErrorDeEscritura() { throw zv::Error(zv::fileerr::DeviceIO, "Error de E/S en el dispositivo"); }

}  // namespace

// A second open is refused while a file is pending; a failed create leaves no file, so EstaAbierto
// is false and the error carries the create's code.
void EscritorSpool::Crea(const std::filesystem::path& junto) {
    if (EstaAbierto()) throw zv::Error(zv::fileerr::FileAlreadyOpen, "El archivo ya está abierto");
    archivo_ = std::make_unique<zv::files::NewFile>(*llamadas_);
    std::error_code ec;
    if (!archivo_->Create(junto, ec)) {
        archivo_.reset();
        throw zv::text::FileOpenError(junto, ec.value(), true);
    }
}

// A non-empty destino_ names the file for Cierra and makes Registra refuse it.
void EscritorSpool::Abre(const std::filesystem::path& ruta) {
    Crea(ruta);
    destino_ = ruta;
}

void EscritorSpool::AbreNuevo(const std::filesystem::path& carpeta) {
    // An empty destino_ marks a new report, the only kind Registra accepts; carpeta_ is where its
    // numbered name will go.
    Crea(carpeta / "spool");
    destino_.clear();
    carpeta_ = carpeta;
    PuntoDeParada("spool-abierto");
}

// The rest of the file written and flushed; on failure it is gone.
void EscritorSpool::Termina() {
    if (!EstaAbierto()) throw zv::Error(zv::fileerr::BadFileNameOrNumber, "Nombre o número de archivo incorrecto");
    std::error_code ec;
    // A failed finish drops the file before the write error is raised, so the writer ends closed.
    if (!archivo_->Finish(ec)) {
        Descarta();
        ErrorDeEscritura();
    }
}

void EscritorSpool::Cierra() {
    // A closed writer is left alone, so Cierra may be called twice; archivo_ is reset before a
    // failed placement is reported.
    if (!EstaAbierto()) return;
    Termina();
    std::error_code ec;
    const bool puesto = archivo_->PlaceAs(destino_, ec);
    archivo_.reset();
    if (!puesto) ErrorDeEscritura();
}

std::string EscritorSpool::Registra(dao::Database& base, const RegistroSpool& registro) {
    if (!destino_.empty()) throw zv::Error(zv::fileerr::BadFileNameOrNumber, "Nombre o número de archivo incorrecto");
    // The file is finished and flushed before RegistraArchivoSpool names it, so a row never names
    // a partial file; any failure there discards the temporary file.
    Termina();
    PuntoDeParada("spool-escrito");
    try {
        std::string nombre = RegistraArchivoSpool(base, *archivo_, carpeta_, registro);
        archivo_.reset();
        return nombre;
    } catch (...) {
        Descarta();
        throw;
    }
}

void EscritorSpool::Descarta() noexcept { archivo_.reset(); }

void EscritorSpool::Escribe(std::string_view linea) {
    if (!EstaAbierto()) throw zv::Error(zv::fileerr::BadFileNameOrNumber, "Nombre o número de archivo incorrecto");
    // bytes_ is reused for every line: the text is made one line, encoded to Windows-1252 and
    // given CR LF.
    bytes_.clear();
    zv::text::ToCp1252(UnaSolaLinea(linea), bytes_);
    bytes_ += "\r\n";
    std::error_code ec;
    if (!archivo_->Write(bytes_, ec)) {
        Descarta();
        ErrorDeEscritura();
    }
}

void EscritorSpool::ImprimePos(int x, int y, std::string_view texto, bool negrita, int tamano, int pagina) {
    if (texto == kNuevaHoja) {
        Escribe(kNuevaHoja);
    } else if (EsTag(texto)) {
        // The run counter this->pagina decides whether a tag passes; the parameter pagina only
        // goes into the record.
        if (this->pagina <= 1) Escribe(texto);
    } else {
        Escribe(RegistroPos(x, y, texto, negrita, tamano, pagina));
    }
}

void EscritorSpool::ImprimeCuadro(int x1, int y1, int x2, int y2, int pagina) {
    Escribe(RegistroCuadro(x1, y1, x2, y2, pagina));
}

void EscritorSpool::ImprimeLinea(std::string_view texto) {
    if (EsTag(texto)) {
        // The test reads the member linea, not texto: an orientation tag in linea lets every tag
        // through after page 1.
        if (pagina <= 1 || EsTagOrientacion(linea)) Escribe(texto);
        return;  // tags never count as text lines
    }
    SumaPosicion(posY, kAltoLinea);
    // With pagina 1 and posY 0, the first text line becomes "pPos|10|175|...|False|8|0|".
    Escribe(RegistroPos(10, posY, texto, false, 8, pagina - 1));
    ++lineaActual;
    // With 83 lines per page, the 83rd line resets the count, pagina becomes 2 and a page break
    // follows; 0 never breaks.
    if (lineasPorPagina_ > 0 && lineaActual == lineasPorPagina_) {
        lineaActual = 0;
        ++pagina;
        Escribe(kNuevaHoja);
    }
}

// Bypasses the tag filter and the line count.
void EscritorSpool::EscribeLinea(std::string_view linea) { Escribe(linea); }

}  // namespace zv::spool
