/*
 * A modal dialog that asks for a page range before the preview. It warns that large reports may
 * exhaust memory, and shows the total page count in a borderless field laid over a gap of blanks
 * in the warning text. AbreRangoPaginas fills the total, the "to" field and the file name in tag,
 * then runs the dialog. Preliminar checks the range against the total, stores it in gPagDesde and
 * gPagHasta, and opens the preview of tag, through the MDI frame's opener when one is set. The
 * from and to fields are filtered key by key.
 */
#include "formulario/reports/ui/frm_impxpag.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>

#include "formulario/core/estado.h"
#include "formulario/core/ui/mdi_frm.h"
#include "formulario/core/widgets/largo_maximo.h"
#include "formulario/core/widgets/twips.h"
#include "formulario/core/widgets/ventanas.h"
#include "formulario/reports/rango_paginas.h"
#include "formulario/reports/ui/muestra_reporte.h"
#include "platform/msgbox.h"

namespace zvform::ui {

namespace {

// The run of blanks after "contiene" is the gap that txtTotPaginas covers; shortening it would let
// the number hide words.
const char* const kTextoAviso =
    "El reporte generado contiene                  páginas.\r\n"
    "\r\n"
    "Si su consulta contiene más de 10 páginas puede \r\n"
    "ocasionar la caida del programa debido a la saturación de \r\n"
    "la memoria de la computadora.\r\n"
    "Se recomienda imprimir en rangos no mayores a 10 páginas.";
constexpr int kInicioHueco = 29;  // after "El reporte generado contiene" and a blank
constexpr int kAnchoHueco = 16;   // blanks, one left free on either side

// With no context menu and no drops, and Paste swallowed in eventFilter, every change to the field
// passes through the key filter.
QLineEdit* CampoPagina(QWidget* padre, const char* nombre) {
    auto* campo = new QLineEdit(padre);
    campo->setObjectName(nombre);
    zvform::VigilaEntrada(*campo);
    campo->setContextMenuPolicy(Qt::NoContextMenu);  // nothing reaches the field but its keys
    campo->setAcceptDrops(false);
    return campo;
}

// A key that moves or edits without typing a character.
bool TeclaSinCaracter(const QKeyEvent& tecla) {
    // Tab, Backtab, Delete, Escape and keys with no text (arrows, Home, End) reach the field
    // unfiltered.
    switch (tecla.key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Delete:
        case Qt::Key_Escape:
            return true;
        default:
            return tecla.text().isEmpty();
    }
}

}  // namespace

frmImpxPag::frmImpxPag(QWidget* parent) : QDialog(parent) {
    setObjectName("frmImpxPag");
    // The fixed size is given in twips and turned into pixels for this widget's screen.
    setFixedSize(TwipsX(7260, this), TwipsY(3360, this));

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName("Text1");
    Text1->setReadOnly(true);
    Text1->setFocusPolicy(Qt::NoFocus);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The control keeps its lines as CR LF; the widget shows each as a line.
    Text1->setPlainText(QString::fromUtf8(kTextoAviso).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    UbicaTwips(*Text1, 120, 120, 7020, 1680);

    // Parented to the viewport, the field shares the coordinate system of cursorRect, so
    // UbicaTotal can place it without converting points.
    txtTotPaginas = new QLineEdit(Text1->viewport());
    txtTotPaginas->setObjectName("txtTotPaginas");
    txtTotPaginas->setReadOnly(true);
    txtTotPaginas->setFrame(false);
    txtTotPaginas->setFocusPolicy(Qt::NoFocus);
    txtTotPaginas->setAlignment(Qt::AlignCenter);
    txtTotPaginas->setAutoFillBackground(false);
    txtTotPaginas->setStyleSheet(QStringLiteral("background: transparent"));

    Frame1 = new QGroupBox(QStringLiteral("Imprimir"), this);
    Frame1->setObjectName("Frame1");
    UbicaTwips(*Frame1, 120, 1920, 4800, 1260);
    Label2 = new QLabel(QStringLiteral("&Desde :"), Frame1);
    Label2->setObjectName("Label2");
    UbicaTwips(*Label2, 240, 540, 900, 285);
    txtPagDesde = CampoPagina(Frame1, "txtPagDesde");
    UbicaTwips(*txtPagDesde, 1140, 480, 1080, 315);
    Label1 = new QLabel(QStringLiteral("&Hasta :"), Frame1);
    Label1->setObjectName("Label1");
    UbicaTwips(*Label1, 2520, 540, 900, 285);
    txtPagHasta = CampoPagina(Frame1, "txtPagHasta");
    UbicaTwips(*txtPagHasta, 3420, 480, 1080, 315);
    Label2->setBuddy(txtPagDesde);
    Label1->setBuddy(txtPagHasta);
    for (QLineEdit* campo : {txtPagDesde, txtPagHasta}) campo->installEventFilter(this);

    const char* const kAcciones[] = {"&Preliminar", "&Cancelar"};
    for (int i = 0; i < 2; ++i) {
        cmdAccion[i] = new QPushButton(QString::fromUtf8(kAcciones[i]), this);
        cmdAccion[i]->setObjectName(QStringLiteral("cmdAccion_%1").arg(i));
        // Without auto-default, Enter does not go to a default button; the event filter makes it
        // press the button that has the focus.
        cmdAccion[i]->setAutoDefault(false);
        cmdAccion[i]->installEventFilter(this);  // Enter presses the focused button
        UbicaTwips(*cmdAccion[i], 5280, 2040 + i * 540, 1620, 435);
        connect(cmdAccion[i], &QPushButton::clicked, this, [this, i] { cmdAccion_Click(i); });
    }
    setTabOrder(txtPagDesde, txtPagHasta);
    setTabOrder(txtPagHasta, cmdAccion[0]);
    setTabOrder(cmdAccion[0], cmdAccion[1]);
    // Runs inside the constructor, so "to" holds 15 only until AbreRangoPaginas overwrites it with
    // the total.
    Form_Load();
}

void frmImpxPag::Form_Load() {
    // Help context 1012 for a sent declaration, 1011 otherwise.
    setProperty("HelpContextID", Estado::G().gEsEnviada ? 1012 : 1011);
    txtPagDesde->setText(QStringLiteral("1"));
    txtPagHasta->setText(QStringLiteral("15"));
    txtPagDesde->setFocus();
}

void frmImpxPag::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // The text is laid out only once the dialog is shown, so the gap's place can be measured from
    // then on.
    UbicaTotal();
}

// The field starts at character 29 of the first line and is as wide as 16 blanks in the widget's
// font. That keeps one blank on each side of it within the gap.
void frmImpxPag::UbicaTotal() {
    QTextCursor cursor(Text1->document()->firstBlock());
    cursor.setPosition(kInicioHueco);
    const QRect lugar = Text1->cursorRect(cursor);
    const int ancho = Text1->fontMetrics().horizontalAdvance(QString(kAnchoHueco, QLatin1Char(' ')));
    txtTotPaginas->setGeometry(lugar.x(), lugar.y(), ancho, lugar.height());
}

void frmImpxPag::cmdAccion_Click(int indice) {
    if (indice == 1) {
        close();
        return;
    }
    // Only index 0 (Preliminar) goes on; any other index does nothing.
    if (indice != 0) return;
    // The total is read back from the field's text; a non-empty mensaje means the range was
    // refused, and nothing is stored.
    RangoElegido rango = ValidaRangoPaginas(txtPagDesde->text().toStdString(), txtPagHasta->text().toStdString(),
                                            txtTotPaginas->text().toStdString());
    if (!rango.mensaje.empty()) {
        zv::MsgBox(rango.mensaje, zv::Icon::Critical, zv::Buttons::Ok, windowTitle().toStdString());
        return;
    }
    Estado& e = Estado::G();
    e.gPagDesde = rango.desde;
    e.gPagHasta = rango.hasta;
    const auto& muestra = MDIFrm::Abridores().muestraReporte;
    // tag holds the report file name that AbreRangoPaginas was given.
    if (muestra) muestra(tag, "Vprevia");
    else MuestraReporte(tag, "Vprevia");
}

bool frmImpxPag::eventFilter(QObject* objeto, QEvent* evento) {
    // Enter on either button clicks it. In a page field, Enter moves on as Tab does and Paste is
    // swallowed. Keys without a character pass through. Any other key is passed only when
    // TeclaDePagina accepts its code; returning true discards it.
    if (evento->type() != QEvent::KeyPress) return QDialog::eventFilter(objeto, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    for (QPushButton* boton : cmdAccion) {
        if (objeto != boton || !enter) continue;
        boton->click();
        return true;
    }
    if (objeto != txtPagDesde && objeto != txtPagHasta) return QDialog::eventFilter(objeto, evento);
    if (enter) {
        PasaTab("TAB");
        return true;
    }
    if (tecla->matches(QKeySequence::Paste)) return true;
    if (TeclaSinCaracter(*tecla)) return false;
    // Backspace is mapped to code 8; any other key reaching here has text, so its first character
    // is read.
    const int caracter = tecla->key() == Qt::Key_Backspace ? 8 : tecla->text().at(0).unicode();
    return !TeclaDePagina(caracter);
}

void AbreRangoPaginas(const std::string& archivo, int paginas) {
    // The dialog lives on the stack and exec blocks until it closes, so tag and the fields are set
    // before it runs.
    frmImpxPag dialogo(QApplication::activeWindow());
    const QString total = QString::number(paginas);
    dialogo.setWindowTitle(QStringLiteral("Impresión de ") + total + QStringLiteral(" páginas"));
    dialogo.txtTotPaginas->setText(total);
    dialogo.txtPagHasta->setText(total);
    dialogo.tag = archivo;
    dialogo.exec();
}

}  // namespace zvform::ui
