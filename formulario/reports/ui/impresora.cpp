/*
 * Picks the printer a report's spool records go to, and draws on it. NuevaImpresora gives the
 * system printer when HayImpresora answers true, and otherwise a printer that writes an A4 PDF
 * file beside the spool file; ArchivoPdf and AvisoImpreso name that file for the user.
 * ColaDeImpresion points a system printer at the queue that ColaPredeterminada names, and
 * EligeOtraImpresora lets the user pick another printer after a queue fails. ImpresoraQt opens its
 * QPainter only when the first page or record comes, so Orientacion calls made before that shape
 * the first page. The painter is closed in FinDocumento, or in the destructor.
 */
#include "formulario/reports/ui/impresora.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrintDialog>
#include <QPrinterInfo>

#include "formulario/core/estado.h"
#include "formulario/reports/ui/cola_cups.h"
#include "platform/msgbox.h"

namespace zvform::ui {

// The function object is a function-local static and is handed out by reference, so a caller can
// replace it for the whole process. The default asks QPrinterInfo again on every call, so a
// printer added while the program runs is seen.
std::function<bool()>& HayImpresora() {
    static std::function<bool()> hay = [] { return !QPrinterInfo::availablePrinters().isEmpty(); };
    return hay;
}

// Only the extension changes, so the folder stays the same: "RPT/A.PRN" becomes "RPT/A.pdf".
std::filesystem::path ArchivoPdf(const std::filesystem::path& spool) {
    std::filesystem::path pdf = spool;
    return pdf.replace_extension(".pdf");
}

std::string AvisoImpreso(const std::string& mensaje, const std::string& archivo) {
    // The path is built as gRutaRpt + archivo, the same way the spool path is built, so the PDF
    // named in the message is the one NuevaImpresora wrote.
    if (HayImpresora()()) return mensaje;
    return mensaje + "\n\nNo hay impresora: el reporte se guardó en el archivo PDF " +
           ArchivoPdf(Estado::G().gRutaRpt + archivo).string();
}

std::unique_ptr<QPrinter> NuevaImpresora(const std::filesystem::path& spool) {
    auto impresora = std::make_unique<QPrinter>(QPrinter::HighResolution);
    impresora->setDocName(QString::fromStdString(spool.filename().string()));
    // With a printer, the page size and margins are left as the system printer sets them. Only the
    // PDF road forces A4, a full page and zero margins.
    if (HayImpresora()()) return impresora;
    impresora->setOutputFormat(QPrinter::PdfFormat);
    impresora->setOutputFileName(QString::fromStdString(ArchivoPdf(spool).string()));
    impresora->setPageSize(QPageSize(QPageSize::A4));
    impresora->setFullPage(true);
    impresora->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    return impresora;
}

std::string ColaDeImpresion(QPrinter& impresora) {
    // A PDF printer has no queue. The caller takes "" to mean the report goes to a file.
    if (impresora.outputFormat() != QPrinter::NativeFormat) return "";
    const std::string nombrada = ColaPredeterminada();
    if (nombrada.empty()) return impresora.printerName().toStdString();
    const QString cola = QString::fromStdString(nombrada);
    // The printer is switched only when the named queue exists. A named queue that does not exist
    // is still returned, so the caller can report it by name.
    if (cola != impresora.printerName() && !QPrinterInfo::printerInfo(cola).isNull()) impresora.setPrinterName(cola);
    return nombrada;
}

std::optional<std::string> EligeOtraImpresora(const std::string& problema, QPrinter& impresora, QWidget* padre) {
    // "No" is the default: a box nobody answers leaves the report unprinted.
    if (zv::MsgBox(problema + "\n\n¿Desea elegir otra impresora?", zv::Icon::Exclamation, zv::Buttons::YesNo,
                   "Impresión", 1) != zv::Answer::Yes)
        return std::nullopt;
    QPrintDialog dialogo(&impresora, padre);
    dialogo.setWindowTitle(QStringLiteral("Elegir impresora"));
    // Page ranges are turned off because the dialog here only chooses the printer; the report's
    // pages are set elsewhere.
    dialogo.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialogo.exec() != QDialog::Accepted) return std::nullopt;
    // The empty string means the user chose the dialog's file output in place of a queue.
    if (impresora.outputFormat() != QPrinter::NativeFormat) return std::string();
    return impresora.printerName().toStdString();
}

ImpresoraQt::ImpresoraQt(QPrinter& impresora) : impresora_(impresora) {}

ImpresoraQt::~ImpresoraQt() { FinDocumento(); }

void ImpresoraQt::Orientacion(int orientacion) {
    // While a document is open this applies to the pages begun from now on.
    impresora_.setPageOrientation(orientacion == kHorizontal ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// Calling this again while the painter is open does nothing, so every drawing call can go through
// it. DibujoSpool is made with the printer's own logical DPI, once per document.
bool ImpresoraQt::Empieza() {
    if (painter_.isActive()) return true;
    if (!painter_.begin(&impresora_)) return false;
    dibujo_.emplace(painter_, impresora_.logicalDpiX(), impresora_.logicalDpiY());
    return true;
}

bool ImpresoraQt::NuevaPagina() { return Empieza() && impresora_.newPage(); }

bool ImpresoraQt::Dibuja(const Trazo& trazo, std::string_view texto) {
    if (!Empieza()) return false;
    dibujo_->Dibuja(trazo, texto);
    return true;
}

// dibujo_ is dropped before the painter ends because it was built on painter_. This method is also
// called by the destructor, so a second call finds the painter closed and returns true. A printer
// left in the Error state turns a clean end into false.
bool ImpresoraQt::FinDocumento() {
    dibujo_.reset();
    if (!painter_.isActive()) return true;
    return painter_.end() && impresora_.printerState() != QPrinter::Error;
}

}  // namespace zvform::ui
