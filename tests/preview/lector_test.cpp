// Reading spool files back, without a window: the token scan and the field
// rules, damaged lines and files, the preview's page pictures and the
// printer road's pages, with and without a page range.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "formulario/core/estado.h"
#include "formulario/reports/impresion_spool.h"
#include "formulario/reports/lector_spool.h"
#include "formulario/reports/paginas_previas.h"
#include "formulario/reports/rango_paginas.h"
#include "platform/textfile.h"
#include "tests/preview/spool_prueba.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;
using namespace zvform;
using zvpreview::prueba::ArchivoAMano;
using zvpreview::prueba::Encabezado;
using zvpreview::prueba::EscribeReporte;
using zvpreview::prueba::Opciones;
using zvpreview::prueba::Referencia;

// ---- Token scan and fields ----------------------------------------------

struct CasoToken {
    const char* linea;
    // nullopt when the line must give no token at all.
    std::optional<std::string> token;
};

// The cases show that the token ends at the first "|", at the "!>" closing an opening tag, or
// right after pNuevaHoja whatever follows it. Blanks around a name stay in the token. A line
// without any of these ends, such as the bare prefix pNueva, gives none. pLinea still yields a
// token even though AnalizaLinea rejects its line below.
TEST(TokenSpool, EndsAtTheFirstBarTagEndOrPageBreak) {
    const CasoToken casos[] = {
        {"pPos|10|20|X|True|8|0|", "pPos"},
        {"<!font!>Courier New<!/font!>", "<!font!>"},
        {"<!nHojas!>4<!/nHojas!>", "<!nHojas!>"},
        {"pNuevaHoja", "pNuevaHoja"},
        {"pNuevaHojaXYZ|", "pNuevaHoja"},
        {" pCuadro |1|", " pCuadro "},
        {"pLinea|1|2|", "pLinea"},
        {"", std::nullopt},
        {"una palabra sin fin", std::nullopt},
        {"pNueva", std::nullopt},
    };
    for (const CasoToken& c : casos) {
        // Receives the position after the token; these cases check only the token itself.
        std::size_t despues = 0;
        auto token = TokenSpool(c.linea, despues);
        ASSERT_EQ(token.has_value(), c.token.has_value()) << c.linea;
        if (token) {
            EXPECT_EQ(std::string(*token), *c.token) << c.linea;
        }
    }
}

// Halves round to even: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. Blanks between digits are passed
// over (" 1 5" is 15), and letters after the number are ignored, though an exponent as in 1e10
// counts. "&H" starts a hex number. Every result outside -32768..32767, however many digits, is
// clamped to the nearer end.
TEST(NumeroSpool, LeadingNumberRoundedToEvenAndClampedTo16Bits) {
    const std::pair<const char*, int> casos[] = {
        {"10", 10},          {" 1 5", 15},      {"2.5", 2},        {"3.5", 4},          {"-2.5", -2},
        {"", 0},             {"abc", 0},        {"12abc", 12},     {"40000", 32767},    {"-40000", -32768},
        {"1e10", 32767},     {"32767.5", 32767}, {"&H10", 16},     {"&HFFFFFFFFFFFFFFFFFFFFFFFF", 32767},
        {"99999999999999999999999999999", 32767},
    };
    for (const auto& [campo, esperado] : casos) EXPECT_EQ(NumeroSpool(campo), esperado) << campo;
}

// Takes hex after "&H" with up to eight digits, or a plain decimal. Anything else gives no colour,
// and so does a value past 32 bits, such as nine hex digits or 99999999999.
TEST(ColorSpool, HexLiteralsAndDecimalNumbers) {
    EXPECT_EQ(ColorSpool("&H00FFFFC0"), 0x00FFFFC0u);
    EXPECT_EQ(ColorSpool(" &H80000005 "), 0x80000005u);
    EXPECT_EQ(ColorSpool("&H00FFFFC"), 0x000FFFFCu);  // a tag without its extra character loses a digit
    EXPECT_EQ(ColorSpool("16777215"), 0xFFFFFFu);
    for (const char* malo : {"", "verde", "&H", "&H123456789", "&HXYZ", "99999999999"})
        EXPECT_FALSE(ColorSpool(malo).has_value()) << malo;
}

struct CasoLinea {
    const char* linea;
    // The command the line must yield; Ninguno means the line is skipped.
    ComandoSpool comando;
};

// A line is taken only when its command name matches in case, every field is present with its
// closing "|", bold reads True or False in either case, and a tag closes with its own closing tag.
// Blanks around the name, the numbers and the bold word are allowed, as the spaced pPos case
// shows.
TEST(AnalizaLinea, DamagedLinesAreSkipped) {
    const CasoLinea casos[] = {
        {"", ComandoSpool::Ninguno},
        {"una palabra sin fin", ComandoSpool::Ninguno},
        {"pPos|10|20|TEXTO|True|8|0", ComandoSpool::Ninguno},         // last field without its "|"
        {"pPos|10|20|TEXTO|Si|8|0|", ComandoSpool::Ninguno},          // bold neither True nor False
        {"pPos|10|20|A|B|False|8|0|", ComandoSpool::Ninguno},         // a "|" inside the text shifts the bold field
        {"pCuadro|1|2|3|4|", ComandoSpool::Ninguno},                  // a field short
        {"<!Color!>&H00FFFFC0&", ComandoSpool::Ninguno},              // no closing tag
        {"<!Color!>&H00FFFFC0&<!/font!>", ComandoSpool::Ninguno},     // another tag's closing
        {"pLinea|1|2|3|4|0|", ComandoSpool::Ninguno},
        {"ppos|1|2|X|True|8|0|", ComandoSpool::Ninguno},              // case counts
        {"pNuevaHoja", ComandoSpool::NuevaHoja},
        {"pCuadro|150|2470|11000|2815|0|", ComandoSpool::Cuadro},
        {"pPosVerti|10|20|ABC|False|8|0|", ComandoSpool::PosVerti},
        {"pPos | 10 | 20 |X| true |8|0|", ComandoSpool::Pos},
        {"<!Orientacion!>H<!/Orientacion!>", ComandoSpool::Orientacion},
    };
    for (const CasoLinea& c : casos) {
        // A fresh record per case, so no field carries over from the previous line.
        LineaSpool l;
        AnalizaLinea(c.linea, l);
        EXPECT_EQ(l.comando, c.comando) << c.linea;
    }
}

// One record is reused for two lines: the second analysis sets its command and text anew.
TEST(AnalizaLinea, FieldsAsWrittenAndNumbersClamped) {
    LineaSpool l;
    // 70000 and -99999 land on the 16-bit ends; the page field 3 is kept as written.
    AnalizaLinea("pPos|70000|-99999|TEXTO  |True|8|3|", l);
    ASSERT_EQ(l.comando, ComandoSpool::Pos);
    EXPECT_EQ(l.x, 32767);
    EXPECT_EQ(l.y, -32768);
    EXPECT_EQ(l.texto, "TEXTO  ");  // a text ending in blanks keeps them
    EXPECT_TRUE(l.negrita);
    EXPECT_EQ(l.tamano, 8);
    EXPECT_EQ(l.hoja, 3);

    AnalizaLinea("<!Color!>&H00FFFFC0&<!/Color!>", l);
    ASSERT_EQ(l.comando, ComandoSpool::Color);
    // The content between the tags is kept whole, trailing "&" included.
    EXPECT_EQ(l.texto, "&H00FFFFC0&");
}

// ---- Files ------------------------------------------------------------------

// Asks each descriptor number in turn, so that no /proc is needed.
int DescriptoresAbiertos() {
    int n = 0;
    // fcntl with F_GETFD fails on a descriptor that is not open, so each success counts one open
    // descriptor; getdtablesize bounds the search.
    for (int fd = 0, hasta = getdtablesize(); fd < hasta; ++fd)
        if (fcntl(fd, F_GETFD) != -1) ++n;
    return n;
}

// Gathers every record the reader hands over, in order. leido, when given, receives LeeSpool's own
// result, which the tests tell apart from an empty list.
std::vector<LineaSpool> Lee(const fs::path& ruta, bool* leido = nullptr) {
    std::vector<LineaSpool> lineas;
    bool ok = LeeSpool(ruta, [&](const LineaSpool& l) { lineas.push_back(l); });
    if (leido) *leido = ok;
    return lineas;
}

// Each test gets its own temporary folder, removed together with the fixture.
class ArchivosTest : public testing::Test {
protected:
    fs::path Ruta(const std::string& nombre) const { return carpeta_.path() / nombre; }
    void Escribe(const std::string& nombre, const std::string& bytes) const {
        std::ofstream(Ruta(nombre), std::ios::binary) << bytes;
    }
    zvtest::TempDir carpeta_;
};

// Counting open descriptors before and after shows that neither the empty file, the missing one,
// the folder nor the pipe leaves a file open. The empty file reads as a success with no records;
// the other three fail.
TEST_F(ArchivosTest, EmptyMissingFolderAndPipeEndCleanly) {
    const int antes = DescriptoresAbiertos();
    Escribe("00000001.PRN", "");
    bool leido = false;
    EXPECT_TRUE(Lee(Ruta("00000001.PRN"), &leido).empty());
    EXPECT_TRUE(leido);
    // No file of this name was ever written.
    Lee(Ruta("00000002.PRN"), &leido);
    EXPECT_FALSE(leido);
    fs::create_directory(Ruta("00000003.PRN"));
    Lee(Ruta("00000003.PRN"), &leido);
    EXPECT_FALSE(leido);
    // A pipe would wait for a writer for ever.
    ASSERT_EQ(mkfifo(Ruta("00000004.PRN").c_str(), 0600), 0);
    // Must fail rather than block while opening.
    Lee(Ruta("00000004.PRN"), &leido);
    EXPECT_FALSE(leido);
    EXPECT_EQ(DescriptoresAbiertos(), antes);
}

TEST_F(ArchivosTest, NameFoundWithoutRegardToCase) {
    // Written with a lower-case extension, asked for with an upper-case one.
    Escribe("00000007.prn", "pNuevaHoja\r\n");
    EXPECT_EQ(Lee(Ruta("00000007.PRN")).size(), 1u);
}

// The taker's exception passes out of LeeSpool unchanged, and the descriptor count shows the file
// was still closed.
TEST_F(ArchivosTest, FileClosedWhenTheTakerThrows) {
    const int antes = DescriptoresAbiertos();
    Escribe("00000001.PRN", "pNuevaHoja\r\n");
    EXPECT_THROW(LeeSpool(Ruta("00000001.PRN"), [](const LineaSpool&) { throw std::runtime_error("x"); }),
                 std::runtime_error);
    EXPECT_EQ(DescriptoresAbiertos(), antes);
}

// Of seven lines only two survive. The blank line, the endless word, the line without its last
// "|", the bold Quizas and the colour without its closing tag are dropped, while 99999 is clamped
// rather than rejected.
TEST_F(ArchivosTest, DamagedLinesSkippedAndReadingGoesOn) {
    Escribe("00000001.PRN",
            "\r\n"
            "sin fin\r\n"
            "pPos|10|20|SIN CIERRE|True|8|0\r\n"
            "pPos|10|20|MAL|Quizas|8|0|\r\n"
            "pPos|99999|20|GRANDE|False|8|0|\r\n"
            "<!Color!>&H00FFFFC0&\r\n"
            "pPos|10|40|BIEN|False|8|0|\r\n");
    auto lineas = Lee(Ruta("00000001.PRN"));
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_EQ(lineas[0].texto, "GRANDE");
    EXPECT_EQ(lineas[0].x, 32767);
    EXPECT_EQ(lineas[1].texto, "BIEN");
}

TEST_F(ArchivosTest, TextsComeBackFromWindows1252) {
    // ToCp1252 writes the text as Windows-1252 bytes; the reader must hand back the same text as
    // the literal.
    Escribe("00000001.PRN", zv::text::ToCp1252("pPos|10|20|RAZÓN SOCIAL ÑAHUI|False|8|0|\r\n"));
    auto lineas = Lee(Ruta("00000001.PRN"));
    ASSERT_EQ(lineas.size(), 1u);
    EXPECT_EQ(lineas[0].texto, "RAZÓN SOCIAL ÑAHUI");
}

// ---- Preview road ------------------------------------------------------------

std::vector<PaginaPrevia> Previa(const fs::path& ruta, RangoPaginas rango = {}) {
    // The default range keeps every page, as OnePageAndNPages shows with seven pictures for seven
    // pages.
    PaginasPrevias lector(rango);
    EXPECT_TRUE(LeeSpool(ruta, [&](const LineaSpool& l) { lector.Toma(l); })) << ruta;
    // Hands over the gathered pictures once the whole file has been read.
    return lector.Suelta();
}

// Gives the texts of every drawing except boxes, in drawing order.
std::vector<std::string> Textos(const PaginaPrevia& p) {
    std::vector<std::string> t;
    for (const Trazo& trazo : p.trazos)
        if (trazo.tipo != Trazo::Tipo::Cuadro) t.emplace_back(p.TextoDe(trazo));
    return t;
}

// The heading of each picture, in order.
std::vector<std::string> Encabezados(const std::vector<PaginaPrevia>& paginas) {
    std::vector<std::string> e;
    // A picture without any text counts with an empty heading, so both lists stay aligned page for
    // page.
    for (const PaginaPrevia& p : paginas) e.push_back(Textos(p).empty() ? "" : Textos(p).front());
    return e;
}

// The headings the test report writer puts on pages desde through hasta, both included.
std::vector<std::string> Encabezados(int desde, int hasta) {
    std::vector<std::string> e;
    for (int n = desde; n <= hasta; ++n) e.push_back(Encabezado(n));
    return e;
}

class PreviaTest : public ArchivosTest {};

TEST_F(PreviaTest, OnePageAndNPages) {
    auto una = Previa(Referencia("formulario_cheque.PRN"));
    ASSERT_EQ(una.size(), 1u);
    // The page colour read from the file's colour tag.
    EXPECT_EQ(una[0].color, 0x00FFFFC0u);
    EXPECT_GT(una[0].trazos.size(), 50u);

    auto anexo = Previa(Referencia("formulario_y_detalle.PRN"));
    EXPECT_EQ(anexo.size(), 4u);  // the form and three annex pages, as its page count tag says

    EscribeReporte(Ruta("n.PRN"), 7);
    // A generated 7-page report gives seven pictures headed page 1 through page 7.
    EXPECT_EQ(Encabezados(Previa(Ruta("n.PRN"))), Encabezados(1, 7));
}

// tres_hojas.PRN, written by hand: a portrait form page, then two landscape
// pages, texts with accents in Windows-1252, the page count tag last.
TEST_F(PreviaTest, AFileWrittenByHandFromTheFormat) {
    auto paginas = Previa(ArchivoAMano("tres_hojas.PRN"));
    ASSERT_EQ(paginas.size(), 3u);
    EXPECT_EQ(Textos(paginas[0]), (std::vector<std::string>{"ORVAL", "RAZÓN SOCIAL"}));
    EXPECT_EQ(paginas[0].trazos.size(), 3u);  // and the box
    EXPECT_EQ(Textos(paginas[1]), (std::vector<std::string>{"DETALLE DE AFILIADOS", "MUÑOZ PÉREZ"}));
    EXPECT_EQ(Textos(paginas[2]), (std::vector<std::string>{"Pág. 3"}));
    for (const PaginaPrevia& p : paginas) EXPECT_EQ(p.color, 0x00FFFFC0u);
}

// One range case: the file's page count, the range asked for, and the pages expected.
struct CasoRango {
    int paginas, desde, hasta;
    int primera, ultima;  // the pages the pictures show, 1-based
};

TEST_F(PreviaTest, RangeKeepsItsPagesOnConsecutivePictures) {
    // A range running past the file, 30 to 50 of 40, is cut at page 40; 40 to 40 keeps only the
    // last page.
    const CasoRango casos[] = {
        {5, 2, 3, 2, 3}, {40, 1, 15, 1, 15}, {40, 30, 50, 30, 40}, {40, 40, 40, 40, 40}, {5, 1, 5, 1, 5},
    };
    for (const CasoRango& c : casos) {
        EscribeReporte(Ruta("r.PRN"), c.paginas);
        // The pictures are consecutive: a range of 2 to 3 gives two pictures, with no blank one
        // standing for page 1.
        auto paginas = Previa(Ruta("r.PRN"), {true, c.desde, c.hasta});
        EXPECT_EQ(Encabezados(paginas), Encabezados(c.primera, c.ultima))
            << c.desde << "-" << c.hasta << " of " << c.paginas;
    }
}

TEST_F(PreviaTest, PageCountTagFirstOrLastGivesTheSamePreview) {
    Opciones primero;
    // Puts the page count tag before the records instead of after them.
    primero.hojasPrimero = true;
    EscribeReporte(Ruta("a.PRN"), 4, primero);
    EscribeReporte(Ruta("b.PRN"), 4);
    for (RangoPaginas rango : {RangoPaginas{}, RangoPaginas{true, 2, 3}}) {
        auto a = Previa(Ruta("a.PRN"), rango), b = Previa(Ruta("b.PRN"), rango);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(Textos(a[i]), Textos(b[i]));
    }
}

TEST_F(PreviaTest, ColourTags) {
    const std::pair<const char*, std::uint32_t> casos[] = {
        {"&H80000005&", 0x80000005u}, {"&H00FFFFC0&", 0x00FFFFC0u}, {"&H00FFFFC0", 0x000FFFFCu}};
    for (const auto& [tag, color] : casos) {
        Opciones o;
        o.color = tag;
        EscribeReporte(Ruta("c.PRN"), 3, o);
        for (const PaginaPrevia& p : Previa(Ruta("c.PRN"))) EXPECT_EQ(p.color, color) << tag;
    }
    // Without a colour tag every page keeps the first picture's background.
    Opciones sin;
    sin.conColor = false;
    EscribeReporte(Ruta("s.PRN"), 3, sin);
    auto paginas = Previa(Ruta("s.PRN"));
    ASSERT_EQ(paginas.size(), 3u);
    for (const PaginaPrevia& p : paginas) EXPECT_EQ(p.color, kColorVentana);
    // A one-page file may carry its colour after its records.
    Escribe("u.PRN", "pPos|10|20|X|False|8|0|\r\n<!Color!>&H00FFFFC0&<!/Color!>\r\n");
    // The colour applies even though it comes after the page's only record.
    EXPECT_EQ(Previa(Ruta("u.PRN"))[0].color, 0x00FFFFC0u);
}

// Breaks and orientation tags steer only the printer. The preview groups records by their page
// field, so both files give the same pictures.
TEST_F(PreviaTest, PageBreaksAndOrientationChangeNothingInThePreview) {
    Escribe("a.PRN", "pPos|10|20|A|False|8|0|\r\npNuevaHoja\r\npNuevaHoja\r\n<!Orientacion!>H<!/Orientacion!>\r\n"
                     "pPos|10|20|B|False|8|1|\r\npNuevaHoja\r\n");
    Escribe("b.PRN", "pPos|10|20|A|False|8|0|\r\npPos|10|20|B|False|8|1|\r\n");
    EXPECT_EQ(Encabezados(Previa(Ruta("a.PRN"))), Encabezados(Previa(Ruta("b.PRN"))));
}

TEST_F(PreviaTest, PageNumbersThatSkipAheadOrGoBack) {
    // The page fields run 0, 1, 5, 0, -3, 32767, 1. Records join the picture of their number
    // wherever they stand, even after the page count tag. The record with a negative number is
    // dropped.
    Escribe("s.PRN",
            "pPos|10|20|CERO|False|8|0|\r\n"
            "pPos|10|20|UNO|False|8|1|\r\n"
            "pPos|10|20|CINCO|False|8|5|\r\n"
            "pPos|10|40|CERO BIS|False|8|0|\r\n"
            "pPos|10|20|NEGATIVA|False|8|-3|\r\n"
            "pPos|10|20|ULTIMA|False|8|32767|\r\n"
            "<!nHojas!>2<!/nHojas!>\r\n"
            "pPos|10|40|UNO BIS|False|8|1|\r\n");
    auto paginas = Previa(Ruta("s.PRN"));
    ASSERT_EQ(paginas.size(), 4u);  // no blank pictures for the numbers missing
    EXPECT_EQ(Textos(paginas[0]), (std::vector<std::string>{"CERO", "CERO BIS"}));
    EXPECT_EQ(Textos(paginas[1]), (std::vector<std::string>{"UNO", "UNO BIS"}));
    EXPECT_EQ(Textos(paginas[2]), (std::vector<std::string>{"CINCO"}));
    EXPECT_EQ(Textos(paginas[3]), (std::vector<std::string>{"ULTIMA"}));
}

// Even with no records the preview offers one picture to show.
TEST_F(PreviaTest, EmptyFileGivesOneEmptyPicture) {
    Escribe("e.PRN", "");
    auto paginas = Previa(Ruta("e.PRN"));
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_TRUE(paginas[0].trazos.empty());
}

// ---- Printer road --------------------------------------------------------------

// A printer that writes down what it is asked: "V"/"H" orientation, "N" a
// new page, "D:text" a drawing (boxes as "D:[]"), "F" the end.
class ImpresoraAnotada : public ImpresoraSpool {
public:
    // Anything other than kHorizontal is written as "V".
    void Orientacion(int o) override { pasos.push_back(o == kHorizontal ? "H" : "V"); }
    bool NuevaPagina() override {
        pasos.push_back("N");
        return true;
    }
    bool Dibuja(const Trazo& t, std::string_view texto) override {
        // A positive count makes that drawing fail: with 2, the second Dibuja returns false and is
        // not recorded. The default -1 only moves further from zero.
        if (--dibujosHastaFallar == 0) return false;
        pasos.push_back(t.tipo == Trazo::Tipo::Cuadro ? "D:[]" : "D:" + std::string(texto));
        return true;
    }
    bool FinDocumento() override {
        pasos.push_back("F");
        return true;
    }

    // The texts drawn on each sheet.
    std::vector<std::vector<std::string>> Hojas() const {
        std::vector<std::vector<std::string>> hojas;
        for (const std::string& p : pasos) {
            // A sheet starts at each "N", and at the first drawing when no break came before it;
            // boxes add no text. Steps V, D:A, N, D:B, F give {{"A"}, {"B"}}.
            if (p == "N" || (hojas.empty() && p.starts_with("D:"))) hojas.emplace_back();
            if (p.starts_with("D:") && p != "D:[]") hojas.back().push_back(p.substr(2));
        }
        return hojas;
    }
    std::vector<std::string> pasos;
    int dibujosHastaFallar = -1;
};

// Reads the whole file into the printer road and calls Fin before handing back the finished
// printing, whose sheet count and failure flag the tests check.
ImpresionSpool Imprime(const fs::path& ruta, ImpresoraAnotada& impresora, RangoPaginas rango = {}) {
    ImpresionSpool impresion(impresora, rango);
    EXPECT_TRUE(LeeSpool(ruta, [&](const LineaSpool& l) { impresion.Toma(l); }));
    impresion.Fin();
    return impresion;
}

class ImpresionTest : public ArchivosTest {};

TEST_F(ImpresionTest, RangeGivesExactlyItsSheetsAndNoBlankOneAtTheEnd) {
    const CasoRango casos[] = {{5, 2, 3, 2, 3}, {40, 1, 15, 1, 15}, {40, 30, 50, 30, 40}, {5, 5, 5, 5, 5}};
    for (const CasoRango& c : casos) {
        EscribeReporte(Ruta("r.PRN"), c.paginas);
        ImpresoraAnotada impresora;
        ImpresionSpool impresion = Imprime(Ruta("r.PRN"), impresora, {true, c.desde, c.hasta});
        auto hojas = impresora.Hojas();
        ASSERT_EQ(static_cast<int>(hojas.size()), c.ultima - c.primera + 1) << c.desde << "-" << c.hasta;
        // The sheet count the printing itself reports must match what the printer saw.
        EXPECT_EQ(impresion.Hojas(), c.ultima - c.primera + 1);
        for (int i = 0; i < static_cast<int>(hojas.size()); ++i)
            EXPECT_EQ(hojas[static_cast<std::size_t>(i)],
                      (std::vector<std::string>{Encabezado(c.primera + i), "CONCEPTO "}));
        // The printer ends on portrait: the last step is "V", right after "F".
        EXPECT_EQ(impresora.pasos.back(), "V");
        EXPECT_EQ(impresora.pasos[impresora.pasos.size() - 2], "F");
    }
}

TEST_F(ImpresionTest, WholeFileOneSheetPerPageEvenWithATrailingBreak) {
    Opciones o;
    // Adds a break after the last page, which must not produce a fourth, blank sheet.
    o.saltoFinal = true;
    EscribeReporte(Ruta("t.PRN"), 3, o);
    ImpresoraAnotada impresora;
    Imprime(Ruta("t.PRN"), impresora);
    EXPECT_EQ(impresora.Hojas().size(), 3u);
    // A break before anything was drawn ends no page.
    Escribe("b.PRN", "pNuevaHoja\r\npPos|10|20|X|False|8|0|\r\n");
    ImpresoraAnotada otra;
    Imprime(Ruta("b.PRN"), otra);
    // The leading break leaves no "N"; the steps begin with the drawing itself.
    EXPECT_EQ(otra.pasos, (std::vector<std::string>{"D:X", "F", "V"}));
}

TEST_F(ImpresionTest, LandscapeTagsTurnTheFollowingPagesAndThePrinterEndsPortrait) {
    ImpresoraAnotada impresora;
    ImpresionSpool impresion = Imprime(Referencia("formulario_y_detalle.PRN"), impresora);
    const auto& p = impresora.pasos;
    ASSERT_GE(p.size(), 4u);
    EXPECT_EQ(p.front(), "V");  // before the form's first record
    // Each annex page: its break, then landscape, then its records.
    int saltos = 0;
    // i + 1 < p.size() leaves out the last step, which is the closing "V".
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        if (p[i] != "N") continue;
        ++saltos;
        // Each break is preceded by "H": the orientation is set before the break that starts the
        // landscape page.
        EXPECT_EQ(p[i - 1], "H") << i;
    }
    // Three breaks for the three annex pages; the form page opens without one.
    EXPECT_EQ(saltos, 3);
    // Reports the last orientation the file asked for, even though the printer itself was put back
    // to portrait.
    EXPECT_EQ(impresion.Orientacion(), "H");
    EXPECT_EQ(std::vector<std::string>(p.end() - 2, p.end()), (std::vector<std::string>{"F", "V"}));
}

TEST_F(ImpresionTest, AFileWrittenByHandFromTheFormat) {
    ImpresoraAnotada impresora;
    ImpresionSpool impresion = Imprime(ArchivoAMano("tres_hojas.PRN"), impresora);
    // First the portrait form page with its two texts and its box, then, for each landscape page,
    // "H" before its break.
    EXPECT_EQ(impresora.pasos,
              (std::vector<std::string>{"V", "D:ORVAL", "D:RAZÓN SOCIAL", "D:[]", "H", "N", "D:DETALLE DE AFILIADOS",
                                        "D:MUÑOZ PÉREZ", "H", "N", "D:Pág. 3", "F", "V"}));
    EXPECT_EQ(impresion.Hojas(), 3);
    // Two of its pages from the range: the sheets hold exactly those.
    ImpresoraAnotada rango;
    // Only pages 2 and 3; the sheets hold exactly their texts.
    Imprime(ArchivoAMano("tres_hojas.PRN"), rango, {true, 2, 3});
    EXPECT_EQ(rango.Hojas(), (std::vector<std::vector<std::string>>{{"DETALLE DE AFILIADOS", "MUÑOZ PÉREZ"},
                                                                    {"Pág. 3"}}));
}

TEST_F(ImpresionTest, PrinterFailureStopsTheDrawing) {
    EscribeReporte(Ruta("f.PRN"), 3);
    ImpresoraAnotada impresora;
    // The second drawing fails, so only "PAGINA 1" is drawn. The document is still ended, the
    // printer is put back to portrait, and Fallo reports the failure.
    impresora.dibujosHastaFallar = 2;
    ImpresionSpool impresion = Imprime(Ruta("f.PRN"), impresora);
    EXPECT_TRUE(impresion.Fallo());
    EXPECT_EQ(impresora.pasos, (std::vector<std::string>{"V", "D:PAGINA 1", "F", "V"}));
}

TEST_F(ImpresionTest, RangeFromTheState) {
    Estado::Reset();
    Estado& e = Estado::G();
    e.gRangoPaginas = true;
    e.gPagDesde = 2;
    e.gPagHasta = 3;
    // Vigente builds the range from the global state. Contiene takes a 0-based page index, so
    // pages 2 to 3 are indexes 1 and 2.
    RangoPaginas r = RangoPaginas::Vigente();
    EXPECT_TRUE(r.activo);
    EXPECT_FALSE(r.Contiene(0));
    EXPECT_TRUE(r.Contiene(1));
    EXPECT_TRUE(r.Contiene(2));
    EXPECT_FALSE(r.Contiene(3));
    e.gRangoPaginas = false;
    // With the range off, index 3 is kept again.
    EXPECT_TRUE(RangoPaginas::Vigente().Contiene(3));
    // Reset again so that no later test inherits the range.
    Estado::Reset();
}

}  // namespace
