// The declaration form offscreen: every field of an opened declaration, the
// box formats and the payment data, the detail grid, typing in the boxes,
// the duplicate period of a new declaration and the view of a sent one.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <map>
#include <memory>

#include "formulario/app/abridores.h"
#include "formulario/core/estado.h"
#include "formulario/core/ui/barra_estado.h"
#include "formulario/declaration/detalle_afiliados.h"
#include "formulario/core/ui/mdi_frm.h"
#include "formulario/core/widgets/largo_maximo.h"
#include "formulario/core/widgets/twips.h"
#include "formulario/core/widgets/caja_periodo.h"
#include "formulario/declaration/ui/forma_de_pago.h"
#include "formulario/declaration/ui/frm841.h"
#include "platform/gui/letra.h"
#include "tests/declaration/controles.h"
#include "tests/declaration/entorno.h"
#include "tests/support/textos_cortados.h"

using zvform::CajaPeriodo;
using zvdecl::ui::FormaDePagoZarvo;
using zvdecl::ui::Frm841;
using zvform::Estado;

namespace zvdecl::prueba {

// Keeps one Entorno for the whole run and reimports before every case. Each case first sets the
// mode in the global state (AbreDesdeLista, or gOperacion 0 for a new declaration) and only then
// builds the form with Abre.
class Frm841Test : public QObject {
    Q_OBJECT

    std::unique_ptr<Entorno> entorno_;
    // Owned here, replaced by each Abre and reset in cleanup, so no form outlives its case.
    std::unique_ptr<Frm841> forma_;

    Entorno& E() { return *entorno_; }
    // Building a new form destroys the previous one, which lets a case close and reopen the form
    // under the same state.
    Frm841& Abre() {
        forma_ = std::make_unique<Frm841>();
        return *forma_;
    }
    // Looks up a child of the current form by object name, as type T. Call it only after Abre.
    template <class T = QWidget>
    T* C(const char* nombre) { return Control<T>(*forma_, nombre); }
    QString Texto(const char* nombre) { return C<QLineEdit>(nombre)->text(); }
    // The payment subform, read for its chosen form of payment, bank, cheque number and amount.
    FormaDePagoZarvo* Pago() { return C<FormaDePagoZarvo>("FormaDePagoZarvo1"); }
    // Shown and focused, as the user has it in front of him.
    void Muestra() {
        forma_->show();
        QVERIFY(QTest::qWaitForWindowExposed(forma_.get()));
    }
    // The declaration opened from its list, on the tab of the boxes, with
    // the box `nombre` focused and emptied.
    QLineEdit* CajaVacia(const char* nombre) {
        // Registered, not sent, and no correlative.
        E().AbreDesdeLista(false);
        Abre();
        Muestra();
        // Index 2 is the "&Determinación de la deuda" tab, where the amount boxes are.
        C<QTabWidget>("SSTab1")->setCurrentIndex(2);
        auto* caja = C<QLineEdit>(nombre);
        // The box is focused before it is cleared, so the typed keys land in an empty box.
        Enfoca(nombre);
        caja->clear();
        return caja;
    }
    void Enfoca(const char* nombre) {
        QWidget* control = C(nombre);
        // A widget only reports focus when its window is active, which an offscreen window is not
        // by itself. QTRY_VERIFY waits for the focus event to arrive.
        forma_->activateWindow();
        control->setFocus();
        QTRY_VERIFY(control->hasFocus());
    }

private slots:
    void initTestCase() { entorno_ = std::make_unique<Entorno>(); }
    void cleanupTestCase() { entorno_.reset(); }
    // Reimporting before each case keeps one case's DET, CAB and CONT edits away from the next.
    void init() { E().Reinicia(); }
    void cleanup() { forma_.reset(); }

    // ---- a registered declaration opened from its list -------------------

    void abiertaMuestraCadaCampo() {
        // Box 028 holds the telephone and box 599 the form of payment.
        E().Casilla("028", "4251234");
        E().Casilla("599", "E");
        E().AbreDesdeLista(false);
        Abre();
        QCOMPARE(forma_->windowTitle(), QString("0841 Solvenda"));
        QCOMPARE(forma_->pos(), QPoint(0, 0));
        QVERIFY(forma_->isModal());
        // In mode 1 the declarant is fixed: the read-only number box replaces the combo a new
        // declaration shows.
        QVERIFY(!C("CmbRuc")->isVisibleTo(forma_.get()));
        QVERIFY(C("TxtNumRuc")->isVisibleTo(forma_.get()));
        QCOMPARE(Texto("TxtNumRuc"), QString(kRuc));
        QVERIFY(!C("TxtNumRuc")->isEnabled());
        QCOMPARE(Texto("TxtRazon"), QString(kRazon));
        QVERIFY(!C("TxtRazon")->isEnabled());
        QCOMPARE(C<CajaPeriodo>("MkePeriodo")->Texto(), std::string("01/2023"));
        QVERIFY(!C("MkePeriodo")->isEnabled());
        QCOMPARE(Texto("TxtTelefono"), QString("4251234"));
        QVERIFY(C("TxtTelefono")->isEnabled());
        // 350.50, 10.50 and -1.85 as the import stored them, whole units.
        const std::pair<const char*, const char*> casillas[] = {
            {"TxtValor_590", "351"}, {"TxtValor_591", "11"}, {"TxtValor_592", "(2)"},
            {"TxtValor_593", "3"},   {"TxtValor_597", "360"}, {"TxtValor_598", "360"}};
        for (const auto& [caja, texto] : casillas) QCOMPARE(Texto(caja), QString(texto));
        // The stored "E" of box 599 chooses cash. The amount is box 598's 360.
        QCOMPARE(Pago()->FormaPago(), std::string("E"));
        QCOMPARE(Pago()->Monto(), std::string("360"));
        QCOMPARE(Pago()->Habilitado(), std::string("1"));
        // The order-number frame only appears in the sent view.
        QVERIFY(!C("FraNumOrden")->isVisibleTo(forma_.get()));
        // Three rows, the three affiliates of limpio.txt.
        QCOMPARE(C<QLabel>("LblCuentaDes")->text(), QString("Cantidad de registros: 3"));
        // Loading stored values does not count as a change, and no message is shown.
        QVERIFY(!forma_->Modificado());
        QVERIFY(E().mensajes.shown.empty());

        auto* tabs = C<QTabWidget>("SSTab1");
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), QString("&Identificación"));
        QCOMPARE(tabs->tabText(1), QString("Detalle de los &afiliados"));
        QCOMPARE(tabs->tabText(2), QString("&Determinación de la deuda"));
        // The three buttons share one name with an index suffix, from 0 to 2.
        const char* const botones[] = {"&Validar", "&Grabar", "&Salir"};
        for (int i = 0; i < 3; ++i) {
            auto* boton = C<QPushButton>(("CmdValidar_" + std::to_string(i)).c_str());
            QCOMPARE(boton->text(), QString(botones[i]));
            QVERIFY(boton->isVisibleTo(forma_.get()));
        }
    }

    // On every tab, opened for update or to view a sent declaration, the
    // labels, buttons, frames and tabs show their texts whole.
    void ningunTextoCortado_data() {
        QTest::addColumn<bool>("enviada");
        QTest::newRow("registered") << false;
        QTest::newRow("sent") << true;
    }
    void ningunTextoCortado() {
        QFETCH(bool, enviada);
        // A sent view needs the HCAB/HDET/HF841DETDES copy under "001" before it opens.
        if (enviada) E().Envia("001", "12345678");
        E().AbreDesdeLista(enviada, "001");
        Abre();
        Muestra();
        auto* tabs = C<QTabWidget>("SSTab1");
        // Each tab is made current before the check, so that the controls of every page are shown
        // when measured.
        for (int t = 0; t < tabs->count(); ++t) {
            tabs->setCurrentIndex(t);
            const QStringList cortados = zvtest::TextosCortados(*forma_);
            QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join("; ")));
        }
    }

    // The period's label reads on one line, in the width its text takes in
    // the letter the layouts were drawn for, and ends before its box; the
    // buttons below the tabs, "&Registrar Nro. Orden" of the sent view too,
    // give their captions the room the style asks around them.
    void periodoEnUnaLineaYBotonesConHolgura_data() { ningunTextoCortado_data(); }
    void periodoEnUnaLineaYBotonesConHolgura() {
        QFETCH(bool, enviada);
        if (enviada) E().Envia("001", "12345678");
        E().AbreDesdeLista(enviada, "001");
        Abre();
        Muestra();
        QLabel* etiqueta = nullptr;
        // Finds the label by its buddy rather than by its text, so the text check below is a real
        // check.
        for (auto* l : forma_->findChildren<QLabel*>())
            if (l->buddy() == C("MkePeriodo")) etiqueta = l;
        QVERIFY(etiqueta);
        QCOMPARE(etiqueta->text(), QString("Periodo Tributario (mm/aaaa) :"));
        QVERIFY(!etiqueta->wordWrap());
        const QFontMetrics letra(zv::gui::LetraDeFormularios());
        // The measurement below is only meaningful if the label really uses that font.
        QCOMPARE(etiqueta->font(), zv::gui::LetraDeFormularios());
        // Twips at the 96 dots per inch the layouts were drawn at.
        const int textoTwips = letra.horizontalAdvance(etiqueta->text()) * 15;
        // At 15 twips per pixel, a text 180 pixels wide is 2700 twips and must fit in the contents
        // width times 15.
        const int etiquetaTwips = etiqueta->contentsRect().width() * 15;
        QVERIFY2(textoTwips <= etiquetaTwips, qPrintable(QString("%1 > %2").arg(textoTwips).arg(etiquetaTwips)));
        // Under two line spacings high means a single line.
        QVERIFY(etiqueta->height() < 2 * letra.lineSpacing());
        QVERIFY(etiqueta->geometry().right() < C("MkePeriodo")->x());

        for (const char* nombre : {"CmdValidar_0", "CmdValidar_1", "CmdValidar_2"}) {
            auto* boton = C<QPushButton>(nombre);
            // Hidden buttons are skipped; in the sent view CmdValidar_0 is not shown.
            if (!boton->isVisibleTo(forma_.get())) continue;
            QVERIFY2(boton->width() >= boton->sizeHint().width(),
                     qPrintable(QString("%1: %2 < %3").arg(boton->text()).arg(boton->width()).arg(boton->sizeHint().width())));
        }
    }

    void etiquetasNombranSusControles() {
        E().AbreDesdeLista(false);
        Abre();
        // Returns the buddy of the first label with exactly this text, or nullptr. A missing label
        // therefore fails its comparison.
        auto companero = [&](const QString& texto) -> QWidget* {
            for (auto* l : forma_->findChildren<QLabel*>())
                if (l->text() == texto) return l->buddy();
            return nullptr;
        };
        QCOMPARE(companero("Razón Social :"), C("TxtRazon"));
        QCOMPARE(companero("Periodo Tributario (mm/aaaa) :"), C("MkePeriodo"));
        QCOMPARE(companero("Teléfono :"), C("TxtTelefono"));
        QCOMPARE(companero("Ingrese el número de orden :"), C("TxtNumOrdenE_0"));
        QCOMPARE(companero("590"), C("TxtValor_590"));
        QCOMPARE(companero("Importe total por rentabilidad e intereses"), C("TxtValor_592"));
        QCOMPARE(companero("Total deuda a pagar"), C("TxtValor_597"));
        // Box 590's place in twips, converted by RectTwips relative to the form.
        QCOMPARE(C("TxtValor_590")->geometry(), zvform::RectTwips(6300, 480, 2100, 315, forma_.get()));
    }

    void contextoDeAyudaPorPestana() {
        E().AbreDesdeLista(false);
        Abre();
        Muestra();
        // The form's help context follows the current tab and comes back when tab 0 is current
        // again.
        QCOMPARE(forma_->property("HelpContextID").toInt(), 1015);
        auto* tabs = C<QTabWidget>("SSTab1");
        tabs->setCurrentIndex(1);
        QCOMPARE(forma_->property("HelpContextID").toInt(), 1014);
        tabs->setCurrentIndex(2);
        QCOMPARE(forma_->property("HelpContextID").toInt(), 1013);
        tabs->setCurrentIndex(0);
        QCOMPARE(forma_->property("HelpContextID").toInt(), 1015);
    }

    // For each row: the stored value of one box, the box showing it, its expected text, and the
    // payment amount that follows. The amount comes from box 598 only: "598 positiva" stores
    // 12345, shows "12,345" and pays "12,345". A negative or non-numeric 598 pays "0", and any
    // other box leaves the imported 360.
    void formatosDeLasCasillas_data() {
        QTest::addColumn<QString>("casilla");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("caja");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("monto");
        // Negatives show in parentheses with grouping: -1500 becomes "(1,500)".
        QTest::newRow("592 negativa") << "592" << "-1500" << "TxtValor_592" << "(1,500)" << "360";
        QTest::newRow("593 sin separadores") << "593" << "1234567" << "TxtValor_593" << "1234567" << "360";
        QTest::newRow("590 agrupada") << "590" << "1234567" << "TxtValor_590" << "1,234,567" << "360";
        QTest::newRow("598 negativa") << "598" << "-2000" << "TxtValor_598" << "(2,000)" << "0";
        QTest::newRow("598 positiva") << "598" << "12345" << "TxtValor_598" << "12,345" << "12,345";
        QTest::newRow("598 no numerica") << "598" << "x" << "TxtValor_598" << "0" << "0";
    }
    void formatosDeLasCasillas() {
        QFETCH(QString, casilla);
        QFETCH(QString, valor);
        QFETCH(QString, caja);
        QFETCH(QString, texto);
        QFETCH(QString, monto);
        E().Casilla(casilla.toStdString(), valor.toStdString());
        E().AbreDesdeLista(false);
        Abre();
        QCOMPARE(Texto(caja.toUtf8().constData()), texto);
        QCOMPARE(QString::fromStdString(Pago()->Monto()), monto);
    }

    // The payment data come from the CAB columns, with box 599 alongside. For "monto de cheque sin
    // numero", a cheque amount of 100 gives "C" even though 599 says "E". For "cheque completo", "
    // 12345 " reads as "12345". Blanks or Nulls for the bank give "XX".
    void datosDePagoDesdeLaCabecera_data() {
        QTest::addColumn<QVariant>("banco");     // CAB.bcolibrad (null: QVariant())
        QTest::addColumn<QVariant>("nroCheque");  // CAB.NroCheque
        QTest::addColumn<QVariant>("cheque");     // CAB.cheque
        QTest::addColumn<QString>("casilla599");  // "" no DET row
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("numero");
        // A bank that is not one of the list (a blank, Null) is none chosen.
        QTest::newRow("efectivo guardado") << QVariant(" ") << QVariant(" ") << QVariant("") << "E" << "E" << "XX"
                                           << "";
        QTest::newRow("monto de cheque sin numero") << QVariant("02") << QVariant("") << QVariant("100") << "E"
                                                    << "C" << "02" << "";
        QTest::newRow("cheque completo") << QVariant("11") << QVariant(" 12345 ") << QVariant("360") << ""
                                         << "C" << "11" << "12345";
        QTest::newRow("sin datos de pago") << QVariant() << QVariant() << QVariant() << "" << "X" << "XX" << "";
    }
    void datosDePagoDesdeLaCabecera() {
        QFETCH(QVariant, banco);
        QFETCH(QVariant, nroCheque);
        QFETCH(QVariant, cheque);
        QFETCH(QString, casilla599);
        QFETCH(QString, forma);
        QFETCH(QString, codigo);
        QFETCH(QString, numero);
        // A Null QVariant becomes a default dao::Value, which stores NULL.
        auto valor = [](const QVariant& v) { return v.isNull() ? dao::Value() : dao::Value(v.toString().toStdString()); };
        // There is no WHERE, so every CAB row changes; after Reinicia there is only the imported
        // one.
        E().Ejecuta("UPDATE CAB SET bcolibrad = ?, NroCheque = ?, cheque = ?",
                    {valor(banco), valor(nroCheque), valor(cheque)});
        // An empty cell means no 599 row is written by the test.
        if (!casilla599.isEmpty()) E().Casilla("599", casilla599.toStdString());
        E().AbreDesdeLista(false);
        Abre();
        QCOMPARE(QString::fromStdString(Pago()->FormaPago()), forma);
        QCOMPARE(QString::fromStdString(Pago()->CodigoBanco()), codigo);
        QCOMPARE(QString::fromStdString(Pago()->NumeroCheque()), numero);
    }

    void sinCabeceraLasCasillasCarganIgual() {
        // With no CAB row at all, the boxes still load from DET and the payment falls back to
        // 599's "E" with bank "XX".
        E().Ejecuta("DELETE FROM CAB");
        E().Casilla("599", "E");
        E().AbreDesdeLista(false);
        Abre();
        QCOMPARE(Texto("TxtValor_590"), QString("351"));
        QCOMPARE(Pago()->FormaPago(), std::string("E"));
        QCOMPARE(Pago()->CodigoBanco(), std::string("XX"));
        QCOMPARE(Pago()->NumeroCheque(), std::string(""));
    }

    void casillaDesconocidaSeIgnora() {
        // Boxes the form has no control for are neither shown nor reported.
        E().Casilla("871", "texto");
        E().Casilla("005", "1");
        E().AbreDesdeLista(false);
        Abre();
        QCOMPARE(Texto("TxtValor_590"), QString("351"));
        QVERIFY(E().mensajes.shown.empty());
    }

    // ---- stored values beyond the boxes' lengths and the amount type --------

    // DET of the declaration: casilla -> i_valor.
    std::map<std::string, std::string> CasillasGuardadas() {
        std::map<std::string, std::string> casillas;
        // Limited to the test declarant and period. A box stored twice would keep its last row in
        // the map.
        auto rs = E().Base().OpenRecordset("SELECT casilla, i_valor FROM DET WHERE doc_id_d = ? AND periodo = ?",
                                           dao::dbOpenSnapshot, {kRuc, kPeriodo});
        for (; !rs->EOF_(); rs->MoveNext()) casillas[rs->Fields(0).AsText()] = rs->Fields(1).AsText();
        return casillas;
    }

    // Ten affiliates, each with the largest mandatory contribution a line may carry.
    static std::vector<std::string> LineasGrandes() {
        std::vector<std::string> lineas;
        // Pipe-separated fields, each line with its own document number, 10000000 to 10000009. Ten
        // contributions of 999999999999.99 add up to 9999999999999.90, which is stored in whole
        // units as 10000000000000.
        for (int i = 0; i < 10; ++i)
            lineas.push_back("20100070970|01|1000000" + std::to_string(i) +
                             "|23051980|PEREZ|GOMEZ|JUAN|1|123456ABCDE1|01071995|15092008|01|RES0001|1|202301|"
                             "1500.00|999999999999.99|0|0|");
        return lineas;
    }

    void laDeclaracionGrandeSeMuestraYSeGrabaEntera() {
        E().ImportaLineas(LineasGrandes(), 10);
        // Box 592 is changed only in DET. Box 597 keeps its imported value, and the form shows
        // stored values as they are.
        E().Casilla("592", "-10000000000");
        const auto antes = CasillasGuardadas();
        QCOMPARE(antes.at("590"), std::string("10000000000000"));
        QCOMPARE(antes.at("598"), std::string("10000000000000"));
        E().AbreDesdeLista(false);
        Abre();
        Muestra();
        const std::pair<const char*, const char*> casillas[] = {
            {"TxtValor_590", "10,000,000,000,000"}, {"TxtValor_591", "0"}, {"TxtValor_592", "(10,000,000,000)"},
            {"TxtValor_593", "10"}, {"TxtValor_597", "10,000,000,000,000"}, {"TxtValor_598", "10,000,000,000,000"}};
        for (const auto& [caja, texto] : casillas) QCOMPARE(Texto(caja), QString(texto));
        QCOMPARE(Pago()->Monto(), std::string("10,000,000,000,000"));

        C<QTabWidget>("SSTab1")->setCurrentIndex(2);
        // Cash is chosen so that the save has a form of payment; 599 is then stored as "E".
        QTest::mouseClick(C("OptEfectivo"), Qt::LeftButton);
        C<QPushButton>("CmdValidar_1")->click();
        QCOMPARE(E().Textos(),
                 std::vector<std::string>{"Toda la información del formulario fue grabada satisfactoriamente."});
        const auto despues = CasillasGuardadas();
        // Saving writes back each box unchanged, even beyond the amount type's range.
        for (const char* casilla : {"590", "591", "592", "593", "597", "598"})
            QCOMPARE(despues.at(casilla), antes.at(casilla));
        QCOMPARE(despues.at("599"), std::string("E"));
        auto cab = E().Base().OpenRecordset("SELECT efectivo, cheque FROM CAB", dao::dbOpenSnapshot);
        // CAB.efectivo takes the amount and the cheque column stays empty.
        QCOMPARE(cab->Fields(0).AsText(), std::string("10000000000000"));
        QCOMPARE(cab->Fields(1).AsText(), std::string(""));
    }

    void elTelefonoLargoGuardadoSeMuestraYSeGrabaEntero() {
        // Ten characters, beyond the telephone box's limit of 8.
        E().Casilla("028", "4251234567");
        E().Casilla("599", "E");
        E().AbreDesdeLista(false);
        Abre();
        Muestra();
        auto* telefono = C<QLineEdit>("TxtTelefono");
        QCOMPARE(telefono->text(), QString("4251234567"));
        // Beyond its 8 characters already: a typed one does not go in.
        Enfoca("TxtTelefono");
        telefono->end(false);
        QTest::keyClicks(telefono, "8");
        // The text is already over the limit, so any typed character is refused, but nothing
        // stored is cut.
        QCOMPARE(telefono->text(), QString("4251234567"));
        C<QPushButton>("CmdValidar_1")->click();
        QCOMPARE(CasillasGuardadas().at("028"), std::string("4251234567"));
    }

    // Stored amounts beyond the amount type still load and are formatted digit by digit: "1e20"
    // shows as its 21 digits grouped, and the smallest 64-bit integer shows in parentheses. No
    // error message is shown.
    void valoresFueraDelTipoMontoAbrenConSuPatron_data() {
        QTest::addColumn<QString>("casilla");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("monto");
        QTest::newRow("15 nueves") << "590" << "999999999999999" << "999,999,999,999,999" << "360";
        QTest::newRow("sobre el tope del monto") << "590" << "922337203685478" << "922,337,203,685,478" << "360";
        QTest::newRow("exponente") << "591" << "1e20" << "100,000,000,000,000,000,000" << "360";
        QTest::newRow("negativo de 15 nueves") << "592" << "-999999999999999" << "(999,999,999,999,999)" << "360";
        QTest::newRow("a pagar de 15 nueves") << "598" << "999999999999999" << "999,999,999,999,999"
                                              << "999,999,999,999,999";
        // A negative 598 still pays "0".
        QTest::newRow("a pagar, el menor entero") << "598" << "-9223372036854775808" << "(9,223,372,036,854,775,808)"
                                                  << "0";
    }
    void valoresFueraDelTipoMontoAbrenConSuPatron() {
        QFETCH(QString, casilla);
        QFETCH(QString, valor);
        QFETCH(QString, texto);
        QFETCH(QString, monto);
        E().Casilla(casilla.toStdString(), valor.toStdString());
        E().AbreDesdeLista(false);
        Abre();
        Muestra();
        QCOMPARE(Texto(("TxtValor_" + casilla.toStdString()).c_str()), texto);
        QCOMPARE(QString::fromStdString(Pago()->Monto()), monto);
        QVERIFY(E().mensajes.shown.empty());
    }

    // ---- the detail grid --------------------------------------------------

    void grillaDelDetalle() {
        E().AbreDesdeLista(false);
        Abre();
        auto* grilla = C<QTableView>("GrdDatos");
        QAbstractItemModel* m = grilla->model();
        QVERIFY(m);
        // Three rows of the import, twenty columns, none editable.
        QCOMPARE(m->rowCount(), 3);
        QCOMPARE(m->columnCount(), 20);
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QString("RUC del empleador"));
        QCOMPARE(m->headerData(14, Qt::Horizontal).toString(),
                 QString("Mes de devengue ( periodo de aportación a la AFP )"));
        QCOMPARE(m->headerData(19, Qt::Horizontal).toString(), QString("Tipo de documento de id. del afiliado"));
        QCOMPARE(grilla->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(!(m->flags(m->index(0, 0)) & Qt::ItemIsEditable));
        // The row of the affiliate 12345678 (limpio.txt, first line).
        int fila = -1;
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 2).data().toString() == "12345678") fila = r;
        QVERIFY(fila >= 0);
        auto celda = [&](int c) { return m->index(fila, c).data().toString(); };
        QCOMPARE(celda(0), QString("20100070970"));
        // Codes are shown as words (document type, sex, condition) and dates as dd/mm/yyyy.
        // Amounts have two decimals, with negatives in parentheses.
        QCOMPARE(celda(1), QString("DNI"));
        QCOMPARE(celda(3), QString("23/05/1980"));
        QCOMPARE(celda(4), QString("PÉREZ"));
        QCOMPARE(celda(7), QString("MASCULINO"));
        QCOMPARE(celda(13), QString("DEPENDIENTE"));
        QCOMPARE(celda(14), QString("202301"));
        QCOMPARE(celda(15), QString("1,500.00"));
        QCOMPARE(celda(16), QString("120.50"));
        QCOMPARE(celda(17), QString("10.00"));
        QCOMPARE(celda(18), QString("(5.25)"));
        QCOMPARE(celda(19), QString("01"));
        // The passport row, if present, is checked for the other side of each coded column.
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 2).data().toString() == "AB12345") {
                QCOMPARE(m->index(r, 1).data().toString(), QString("PASAPORTE"));
                QCOMPARE(m->index(r, 7).data().toString(), QString("FEMENINO"));
                QCOMPARE(m->index(r, 13).data().toString(), QString("INDEPENDIENTE"));
                QCOMPARE(m->index(r, 18).data().toString(), QString("3.40"));
            }
    }

    void detalleVacio() {
        E().Ejecuta("DELETE FROM F841DETDES");
        E().AbreDesdeLista(false);
        Abre();
        QCOMPARE(C<QTableView>("GrdDatos")->model()->rowCount(), 0);
        // With no rows the count label is empty, not a count of 0.
        QCOMPARE(C<QLabel>("LblCuentaDes")->text(), QString(""));
    }

    void cuentaDeRegistrosAtrapaSuError() {
        // With the table renamed, the count query fails.
        E().Ejecuta("ALTER TABLE F841DETDES RENAME TO F841DETDES_FUERA");
        const long n = zvdecl::Cuenta_Registros("F841DETDES");
        // The table is renamed back before any assertion, so a failed check cannot leave the table
        // missing for later cases.
        E().Ejecuta("ALTER TABLE F841DETDES_FUERA RENAME TO F841DETDES");
        QCOMPARE(n, 0L);
        // The failure shows exactly one Information message titled "Error", and the count returns
        // 0.
        QCOMPARE(E().mensajes.shown.size(), std::size_t(1));
        const zv::MessageRequest& m = E().mensajes.shown[0];
        QCOMPARE(m.title, std::string("Error"));
        QCOMPARE(m.icon, zv::Icon::Information);
        QVERIFY2(m.text.rfind("Error : ", 0) == 0, m.text.c_str());
        QVERIFY2(m.text.find(" Descripción : ") != std::string::npos, m.text.c_str());
        QCOMPARE(m.text.back(), ' ');
    }

    // ---- typing -------------------------------------------------------------

    void soloDigitosYEnterPasaAlSiguiente() {
        auto* caja = CajaVacia("TxtValor_590");
        // The letter is dropped and the digits keep their order.
        QTest::keyClicks(caja, "12a3");
        QCOMPARE(caja->text(), QString("123"));
        QVERIFY(forma_->Modificado());
        // Return and Enter both move to the next box without changing the text.
        QTest::keyClick(caja, Qt::Key_Return);
        QCOMPARE(caja->text(), QString("123"));
        QTRY_VERIFY(C("TxtValor_591")->hasFocus());
        QTest::keyClick(C("TxtValor_591"), Qt::Key_Enter);
        QTRY_VERIFY(C("TxtValor_592")->hasFocus());
    }

    void treceDigitosNo() {
        E().Casilla("591", "999999999999");
        auto* caja = CajaVacia("TxtValor_590");
        QTest::keyClicks(caja, "1234567890123");
        // The thirteenth digit is refused at the limit of 12.
        QCOMPARE(caja->text(), QString("123456789012"));
        QCOMPARE(zvform::LargoMaximo(*caja), 12);
        // A loaded amount longer than 12 characters is not cut on entry, and
        // takes no more digits.
        Enfoca("TxtValor_591");
        QCOMPARE(zvform::LargoMaximo(*caja), 15);
        // The twelve nines stored in 591 show as 15 formatted characters, which fill the box, so
        // the typed 1 is refused.
        QCOMPARE(Texto("TxtValor_591"), QString("999,999,999,999"));
        C<QLineEdit>("TxtValor_591")->end(false);
        QTest::keyClicks(C("TxtValor_591"), "1");
        QCOMPARE(Texto("TxtValor_591"), QString("999,999,999,999"));
    }

    // Delete as X delivers it: Qt gives the key the text U+007F, which is
    // no character typed. It deletes the character after the cursor, or the
    // selection, in every filtered box of the three modes.
    void suprimirBorraComoEnCualquierCaja_data() {
        QTest::addColumn<int>("operacion");
        QTest::addColumn<bool>("enviada");
        QTest::addColumn<QString>("caja");
        QTest::addColumn<QString>("escrito");  // typed before, when the mode loads nothing there
        QTest::addColumn<int>("seleccion");    // characters selected from the start
        QTest::addColumn<QString>("queda");
        // Worked rows: "351" with the cursor at Home loses its first character to give "51", or
        // its first two when selected to give "1". The typed period "02/2023" loses its first
        // digit to a placeholder, giving "_2/2023". The order number 12345678 becomes "2345678",
        // and the typed control digits "47" become "7".
        QTest::newRow("casilla") << 1 << false << "TxtValor_590" << "" << 0 << "51";
        QTest::newRow("casilla, seleccion") << 1 << false << "TxtValor_590" << "" << 2 << "1";
        QTest::newRow("periodo nuevo") << 0 << false << "MkePeriodo" << "022023" << 0 << "_2/2023";
        QTest::newRow("numero de orden") << 1 << true << "TxtNumOrdenE_0" << "" << 0 << "2345678";
        QTest::newRow("digitos de control") << 1 << true << "TxtNumOrdenE_1" << "47" << 0 << "7";
    }
    void suprimirBorraComoEnCualquierCaja() {
        QFETCH(int, operacion);
        QFETCH(bool, enviada);
        QFETCH(QString, caja);
        QFETCH(QString, escrito);
        QFETCH(int, seleccion);
        QFETCH(QString, queda);
        if (enviada) {
            E().Envia("001", "12345678");
            E().AbreDesdeLista(true, "001");
        } else if (operacion == 1) {
            E().AbreDesdeLista(false);
        } else {
            // gOperacion 0 opens the form for a new declaration.
            Estado::G().gOperacion = 0;
        }
        Abre();
        Muestra();
        const QByteArray nombre = caja.toLatin1();
        // The amount boxes are on tab 2; the other boxes tested here are on tab 0.
        C<QTabWidget>("SSTab1")->setCurrentIndex(nombre.startsWith("TxtValor") ? 2 : 0);
        Enfoca(nombre.constData());
        auto* linea = C<QLineEdit>(nombre.constData());
        if (!escrito.isEmpty()) QTest::keyClicks(linea, escrito);
        QTest::keyClick(linea, Qt::Key_Home);
        if (seleccion > 0) linea->setSelection(0, seleccion);
        // The event is built by hand so that it carries the U+007F text that X gives the key.
        const QString suprimir(QChar(0x7f));
        QTest::sendKeyEvent(QTest::Press, linea, Qt::Key_Delete, suprimir, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, linea, Qt::Key_Delete, suprimir, Qt::NoModifier);
        auto* periodo = qobject_cast<CajaPeriodo*>(linea);
        QCOMPARE(periodo ? QString::fromStdString(periodo->Texto()) : linea->text(), queda);
        // Deleting counts as a change.
        QVERIFY(forma_->Modificado());
    }

    // Every box the user can type into has the mechanism that keeps its
    // text one line, without control characters, by its rule.
    void cadaCajaVigilaLoQueEntra() {
        E().AbreDesdeLista(false);
        Abre();
        // Read-only boxes are skipped. The object name in the failure message tells which box
        // lacks the guard.
        for (QLineEdit* caja : forma_->findChildren<QLineEdit*>())
            if (!caja->isReadOnly()) QVERIFY2(zvform::EntradaVigilada(*caja), qPrintable(caja->objectName()));
    }

    void pegarNoInsertaYElPortapapelesQueda() {
        QApplication::clipboard()->setText("777");
        auto* caja = CajaVacia("TxtValor_590");
        caja->setText("5");
        caja->end(false);
        // Four ways to paste: Ctrl+V, Shift+Insert, the menu key and a middle click. None inserts,
        // and none touches the clipboard.
        QTest::keyClick(caja, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(caja, Qt::Key_Insert, Qt::ShiftModifier);
        QTest::keyClick(caja, Qt::Key_Menu);
        QTest::mouseClick(caja, Qt::MiddleButton);
        QCOMPARE(caja->text(), QString("5"));
        QCOMPARE(caja->contextMenuPolicy(), Qt::NoContextMenu);
        QCOMPARE(QApplication::clipboard()->text(), QString("777"));
        // The period box and the order number refuse it too.
        auto* periodo = C<QLineEdit>("MkePeriodo");
        QCOMPARE(periodo->contextMenuPolicy(), Qt::NoContextMenu);
        QCOMPARE(QApplication::clipboard()->text(), QString("777"));
    }

    void abrirSinEscribirNoModificaYUnaTeclaRechazadaSi() {
        E().Casilla("028", "4251234");
        E().AbreDesdeLista(false);
        Abre();
        Muestra();
        QVERIFY(!forma_->Modificado());
        C<QTabWidget>("SSTab1")->setCurrentIndex(2);
        Enfoca("TxtValor_590");
        // The rejected key leaves "351" but still marks the form modified.
        QTest::keyClick(C("TxtValor_590"), Qt::Key_A);
        QCOMPARE(Texto("TxtValor_590"), QString("351"));
        QVERIFY(forma_->Modificado());
    }

    void elTelefonoAceptaCualquierCaracterYMarcaCambio() {
        E().AbreDesdeLista(false);
        Abre();
        Muestra();
        Enfoca("TxtTelefono");
        // Any character goes in until the limit of 8: "42-5123a99" keeps "42-5123a".
        QTest::keyClicks(C("TxtTelefono"), "42-5123a99");
        QCOMPARE(Texto("TxtTelefono"), QString("42-5123a"));
        QVERIFY(forma_->Modificado());
    }

    // A paste the limit cuts goes in at the cursor and undo takes it back,
    // in the telephone and the cheque number as in every limited box.
    void pegadoCortadoEnElCursorYDeshecho_data() {
        QTest::addColumn<QString>("caja");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("queda");
        // With "1234567" and the cursor at 3, only one of the two pasted characters fits the limit
        // of 8. The result is "12344567", with the cursor after the inserted 4. The cheque row
        // does the same with 14 characters and one free place.
        QTest::newRow("telefono") << "TxtTelefono" << "1234567" << "12344567";
        QTest::newRow("cheque") << "TxtNroCheque" << "12345678901234" << "123445678901234";
    }
    void pegadoCortadoEnElCursorYDeshecho() {
        QFETCH(QString, caja);
        QFETCH(QString, antes);
        QFETCH(QString, queda);
        QApplication::clipboard()->setText("45");
        E().AbreDesdeLista(false);
        Abre();
        Muestra();
        const QByteArray nombre = caja.toLatin1();
        if (caja == "TxtNroCheque") {
            C<QTabWidget>("SSTab1")->setCurrentIndex(2);
            // The cheque number box is reached only after choosing cheque.
            C<QAbstractButton>("OptCheque")->click();
        }
        Enfoca(nombre.constData());
        auto* linea = C<QLineEdit>(nombre.constData());
        linea->setText(antes);
        linea->setCursorPosition(3);
        QTest::keyClick(linea, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(linea->text(), queda);
        QCOMPARE(linea->cursorPosition(), 4);
        // Undo takes back the whole paste.
        QTest::keyClick(linea, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(linea->text(), antes);
    }

    void elegirLaFormaDePagoMarcaCambio() {
        E().AbreDesdeLista(false);
        Abre();
        Muestra();
        C<QTabWidget>("SSTab1")->setCurrentIndex(2);
        QVERIFY(!forma_->Modificado());
        // No 599 row is stored here, so no form of payment is chosen ("X") and the bank list is
        // disabled.
        QCOMPARE(Pago()->FormaPago(), std::string("X"));
        QVERIFY(!C("CmbBanco")->isEnabled());
        QTest::mouseClick(C("OptCheque"), Qt::LeftButton);
        QCOMPARE(Pago()->FormaPago(), std::string("C"));
        QVERIFY(C("CmbBanco")->isEnabled());
        QVERIFY(forma_->Modificado());
        auto* banco = C<QComboBox>("CmbBanco");
        const int i = banco->findData("11");
        // Index 0 is the none-chosen entry, so a listed bank is at an index above 0.
        QVERIFY(i > 0);
        banco->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, so the user's choice is signalled by hand.
        emit banco->activated(i);
        QCOMPARE(Pago()->CodigoBanco(), std::string("11"));
        QTest::mouseClick(C("OptEfectivo"), Qt::LeftButton);
        QCOMPARE(Pago()->FormaPago(), std::string("E"));
        // The two options exclude each other.
        QVERIFY(!C("OptCheque")->property("checked").toBool());
    }

    void chequeSinBancoElegidoNoPasaLaReglaDelBanco() {
        E().AbreDesdeLista(false);
        Abre();
        Muestra();
        C<QTabWidget>("SSTab1")->setCurrentIndex(2);
        // The imported header names no bank: the list shows none chosen.
        QCOMPARE(C<QComboBox>("CmbBanco")->currentIndex(), 0);
        QTest::mouseClick(C("OptCheque"), Qt::LeftButton);
        // A cheque number alone, with the bank still unchosen, leaves the code "XX" and fails
        // validation.
        Pago()->FijaNumeroCheque("123456");
        QCOMPARE(Pago()->CodigoBanco(), std::string("XX"));
        QVERIFY(!zvdecl::ValidaTodo(forma_->Datos(), "2").ok);
    }

    // ---- the masked period box ---------------------------------------------

    void cajaDePeriodoComoMascara() {
        CajaPeriodo caja;
        // text() leaves out the blank placeholders; Texto shows them as "_".
        QCOMPARE(caja.text(), QString("/"));  // what Qt's masked box answers
        QCOMPARE(caja.Texto(), std::string("__/____"));
        QVERIFY(caja.Incompleto());
        QTest::keyClicks(&caja, "0");
        QCOMPARE(caja.Texto(), std::string("0_/____"));
        QTest::keyClicks(&caja, "12008");
        QCOMPARE(caja.Texto(), std::string("01/2008"));
        QVERIFY(!caja.Incompleto());
        caja.FijaTexto("12/2025");
        QCOMPARE(caja.Texto(), std::string("12/2025"));
        // Six digits without the slash are accepted and placed around it.
        caja.FijaTexto("072024");
        QCOMPARE(caja.Texto(), std::string("07/2024"));
    }

    // A click or a double click into the empty box starts at its first
    // position; into a box holding digits, the cursor stays where it lands.
    void cajaDePeriodoAlPulsar() {
        CajaPeriodo caja;
        caja.resize(120, 24);
        const QPoint derecha(90, 12);
        // A click past the end of an empty box puts the cursor at 0, and a double click selects
        // nothing.
        QTest::mouseClick(&caja, Qt::LeftButton, {}, derecha);
        QCOMPARE(caja.cursorPosition(), 0);
        QTest::mouseDClick(&caja, Qt::LeftButton, {}, derecha);
        QCOMPARE(caja.cursorPosition(), 0);
        QVERIFY(!caja.hasSelectedText());
        QTest::keyClicks(&caja, "122026");
        QCOMPARE(caja.Texto(), std::string("12/2026"));
        // "1220" leaves the box partly filled, so the click keeps the position under the pointer.
        caja.FijaTexto("1220");
        const int donde = caja.cursorPositionAt(derecha);
        QVERIFY(donde > 0);
        QTest::mouseClick(&caja, Qt::LeftButton, {}, derecha);
        QCOMPARE(caja.cursorPosition(), donde);
    }

    // ---- a new declaration --------------------------------------------------

    void nuevaListaDeclarantesYPeriodoDuplicado() {
        // A second declarant for the same user, so the combo lists two.
        E().Ejecuta("INSERT INTO CONT (Tip_doc_d, Doc_id_d, nombre, Usuario) VALUES (6, '20100070970', 'OTRA SA', ?)",
                    {Estado::G().gUsuario});
        Estado::G().gOperacion = 0;
        Abre();
        Muestra();
        auto* combo = C<QComboBox>("CmbRuc");
        QVERIFY(combo->isVisibleTo(forma_.get()));
        QVERIFY(!C("TxtNumRuc")->isVisibleTo(forma_.get()));
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(0), QString("20100070970       OTRA SA          "));
        QCOMPARE(combo->itemText(1), QString(kRuc) + "       " + kRazon + "          ");
        // Nothing is chosen yet, even though gRuc still holds the last declarant.
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(Estado::G().gRuc, std::string(kRuc));  // the last declarant's
        QCOMPARE(combo->geometry().topLeft(), zvform::RectTwips(2430, 315, 1, 1, forma_.get()).topLeft());
        QCOMPARE(C<CajaPeriodo>("MkePeriodo")->Texto(), std::string("__/____"));
        QVERIFY(C("MkePeriodo")->isEnabled());
        QCOMPARE(Pago()->FormaPago(), std::string("X"));

        // The status bar is made the main one so the test can read what choosing writes into it.
        zvform::ui::BarradeEstadoZarvo barra;
        zvform::ui::BarradeEstadoZarvo::SetPrincipal(&barra);
        combo->setCurrentIndex(1);
        QCOMPARE(Texto("TxtRazon"), QString(kRazon));
        QTRY_VERIFY(C("MkePeriodo")->hasFocus());
        QCOMPARE(barra.NumeroDocumento(), QString(kRuc));
        QCOMPARE(barra.Nombre(), QString(kRazon));

        auto* periodo = C<CajaPeriodo>("MkePeriodo");
        C<QTabWidget>("SSTab1")->setCurrentIndex(2);
        // A single digit leaves the period incomplete: the form returns to tab 0 and asks nothing.
        QTest::keyClicks(periodo, "0");  // incomplete: back to the first tab, no query
        QCOMPARE(C<QTabWidget>("SSTab1")->currentIndex(), 0);
        // 01/2023 of kRuc is the imported declaration, so it is reported as already registered,
        // with a Critical icon, and the focus stays in the period.
        QTest::keyClicks(periodo, "12023");
        QCOMPARE(periodo->Texto(), std::string("01/2023"));
        QCOMPARE(barra.Periodo(), QString("01/2023"));
        zvform::ui::BarradeEstadoZarvo::SetPrincipal(nullptr);
        QCOMPARE(E().mensajes.shown.size(), std::size_t(1));
        QCOMPARE(E().mensajes.shown[0].text, std::string("La declaración ya ha sido registrada."));
        QCOMPARE(E().mensajes.shown[0].icon, zv::Icon::Critical);
        QCOMPARE(E().mensajes.shown[0].title, std::string("0841 Solvenda"));
        QVERIFY(periodo->hasFocus());

        // Another period of the same declarant is free; so is this period of the other one.
        periodo->selectAll();
        // 02/2023 for kRuc, then 01/2023 for the other declarant; neither is stored, so no second
        // message appears.
        QTest::keyClicks(periodo, "022023");
        combo->setCurrentIndex(0);
        periodo->selectAll();
        QTest::keyClicks(periodo, "012023");
        QCOMPARE(E().mensajes.shown.size(), std::size_t(1));

        // The period box takes digits only, and Enter moves on.
        QVERIFY(forma_->Modificado());
        QTest::keyClicks(periodo, "a");
        QCOMPARE(periodo->Texto(), std::string("01/2023"));
        QTest::keyClick(periodo, Qt::Key_Return);
        QTRY_VERIFY(C("TxtTelefono")->hasFocus());
    }

    // ---- a sent declaration -------------------------------------------------

    void enviadaMuestraSuNumeroDeOrdenYQuedaDeSoloLectura() {
        E().Casilla("028", "4251234");
        E().Envia("001", "12345678");
        // With the working copy removed, the grid and the boxes can only come from the history
        // tables Envia filled.
        E().Ejecuta("DELETE FROM F841DETDES");  // the grid reads the sent copy
        E().Ejecuta("DELETE FROM DET");
        E().AbreDesdeLista(true, "001");
        Abre();
        Muestra();
        QCOMPARE(forma_->windowTitle(), QString("0841 Solvenda - Enviadas"));
        QVERIFY(C("FraNumOrden")->isVisibleTo(forma_.get()));
        QCOMPARE(Texto("TxtNumOrdenE_0"), QString("12345678"));
        QCOMPARE(Texto("TxtNumOrdenE_1"), QString(""));
        // The order number takes 8 digits and its control digits 2.
        QCOMPARE(zvform::LargoMaximo(*C<QLineEdit>("TxtNumOrdenE_0")), 8);
        QCOMPARE(zvform::LargoMaximo(*C<QLineEdit>("TxtNumOrdenE_1")), 2);
        QVERIFY(!Estado::G().gOrdenCambiado);
        QVERIFY(!forma_->Modificado());
        QCOMPARE(Texto("TxtValor_590"), QString("351"));
        QCOMPARE(Texto("TxtTelefono"), QString("4251234"));
        QCOMPARE(C<QTableView>("GrdDatos")->model()->rowCount(), 3);
        QCOMPARE(C<QLabel>("LblCuentaDes")->text(), QString("Cantidad de registros: 3"));
        QTRY_VERIFY(C("TxtNumOrdenE_0")->hasFocus());

        // DesTodo
        QCOMPARE(Pago()->Habilitado(), std::string("0"));
        QVERIFY(!C("OptEfectivo")->isEnabled());
        QVERIFY(!C("TxtTelefono")->isEnabled());
        for (const char* caja : {"TxtValor_590", "TxtValor_591", "TxtValor_592", "TxtValor_597"}) {
            QVERIFY(!C(caja)->isEnabled());
            QCOMPARE(C(caja)->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
        }
        for (const char* caja : {"TxtNumRuc", "MkePeriodo", "TxtRazon", "TxtTelefono"})
            QCOMPARE(C(caja)->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
        // "&Validar" is hidden and the save button becomes the order-number registration.
        QVERIFY(!C("CmdValidar_0")->isVisibleTo(forma_.get()));
        QCOMPARE(C<QPushButton>("CmdValidar_1")->text(), QString("&Registrar Nro. Orden"));
        // "&Salir" at Left 7650, 1605 wide; "&Registrar Nro. Orden" ends where it
        // ended at Left 6000, 1605 wide, and is wider to the left for its caption.
        QCOMPARE(C("CmdValidar_1")->geometry(), zvform::RectTwips(5925, 5550, 1680, 420, forma_.get()));
        QCOMPARE(C("CmdValidar_2")->geometry(), zvform::RectTwips(7650, 5550, 1605, 420, forma_.get()));

        // Typing in the order number marks it changed; its key filter takes digits only.
        auto* digitos = C<QLineEdit>("TxtNumOrdenE_1");
        Enfoca("TxtNumOrdenE_1");
        QTest::keyClicks(digitos, "4x7");
        QCOMPARE(digitos->text(), QString("47"));
        // Typing in either order-number box sets gOrdenCambiado and marks the form modified.
        QVERIFY(Estado::G().gOrdenCambiado);
        QVERIFY(forma_->Modificado());
    }

    void enviadaConNumeroDeOrdenNuloMuestraCero() {
        E().Envia("001", "");
        E().AbreDesdeLista(true, "001");
        Abre();
        // A Null norden shows as "0".
        QCOMPARE(Texto("TxtNumOrdenE_0"), QString("0"));
        QVERIFY(!Estado::G().gOrdenCambiado);
    }

    void enviadaSinCabeceraConservaElCorrelativo() {
        E().Envia("001", "12345678");
        E().AbreDesdeLista(true, "002");
        Abre();
        // Correlative "002" has no copy, so the box shows the correlative itself and the grid is
        // empty.
        QCOMPARE(Texto("TxtNumOrdenE_0"), QString("002"));
        QCOMPARE(C<QTableView>("GrdDatos")->model()->rowCount(), 0);
        QCOMPARE(C<QLabel>("LblCuentaDes")->text(), QString(""));
    }

    // ---- what the form applies of its steps -------------------------------

    void pestanaConTelefonoErradoVuelveALaIdentificacion() {
        // "12345" is a telephone the form rejects when the user leaves the identification tab.
        E().Casilla("028", "12345");
        E().AbreDesdeLista(false);
        Abre();
        Muestra();
        auto* tabs = C<QTabWidget>("SSTab1");
        QTRY_VERIFY(C("TxtTelefono")->hasFocus());
        // Clicking tab 2 sends the user back to tab 0 with one message and the focus in the
        // telephone.
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(2).center());
        QTRY_COMPARE(tabs->currentIndex(), 0);
        QCOMPARE(E().Textos(), std::vector<std::string>{"Identificación : Ingrese correctamente el teléfono"});
        QTRY_VERIFY(C("TxtTelefono")->hasFocus());
        // A right telephone lets the user stay on the tab.
        C<QLineEdit>("TxtTelefono")->setText("4251234");
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
        QTRY_VERIFY(tabs->tabBar()->hasFocus());
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(E().mensajes.shown.size(), std::size_t(1));
    }

    void salirPreguntaSoloSiAlgoCambio() {
        E().AbreDesdeLista(false);
        Abre();
        Muestra();
        // Nothing changed, so leaving asks nothing.
        C<QPushButton>("CmdValidar_2")->click();
        QVERIFY(!forma_->isVisible());
        QVERIFY(E().mensajes.shown.empty());

        Abre();
        Muestra();
        C<QTabWidget>("SSTab1")->setCurrentIndex(2);
        Enfoca("TxtValor_590");
        QTest::keyClicks(C("TxtValor_590"), "9");
        // Answers are queued before the question: Cancel keeps the form open, then No closes it
        // without saving.
        E().mensajes.Push(zv::Answer::Cancel);
        QTest::keyClick(forma_.get(), Qt::Key_Escape);  // Escape leaves as "&Salir" does
        QVERIFY(forma_->isVisible());
        QCOMPARE(E().Textos(), std::vector<std::string>{"¿El formulario ha sido modificado, desea guardar los cambios?"});
        E().mensajes.Push(zv::Answer::No);
        forma_->close();
        QVERIFY(!forma_->isVisible());
    }

    void grabarGuardaLoQueLaFormaMuestra() {
        E().Casilla("599", "E");
        auto* caja = CajaVacia("TxtValor_590");
        QTest::keyClicks(caja, "500");
        QVERIFY(forma_->Modificado());
        C<QPushButton>("CmdValidar_1")->click();
        // Saving clears the modified mark.
        QVERIFY(!forma_->Modificado());
        auto rs = E().Base().OpenRecordset("SELECT i_valor FROM DET WHERE casilla = '590'", dao::dbOpenSnapshot);
        QVERIFY(!rs->EOF_());
        QCOMPARE(rs->Fields(0).AsText(), std::string("500"));
    }

    void nuevaTrasGrabarFijaLaIdentificacion() {
        Estado::G().gOperacion = 0;
        Abre();
        Muestra();
        // Only kRuc is in CONT in this case, so index 0 is that declarant.
        C<QComboBox>("CmbRuc")->setCurrentIndex(0);
        QTest::keyClicks(C("MkePeriodo"), "022023");
        QVERIFY(E().mensajes.shown.empty());
        C<QPushButton>("CmdValidar_1")->click();
        // Once a new declaration is saved, its declarant and period can no longer change, and CAB
        // holds one row for 202302.
        QVERIFY(!C("CmbRuc")->isEnabled());
        QVERIFY(!C("MkePeriodo")->isEnabled());
        auto rs = E().Base().OpenRecordset("SELECT COUNT(*) FROM CAB WHERE periodo = '202302'", dao::dbOpenSnapshot);
        QCOMPARE(rs->Fields(0).AsLong(), std::int64_t(1));
    }

    // ---- the opener ---------------------------------------------------------

    void elAbridorSirveLosTresModos() {
        // Registering fills the opener of each form into MDIFrm's table, which must not stay
        // empty.
        zvform::RegistraFormularios();
        auto& abrir = zvform::ui::MDIFrm::Abridores().abrirFrm841;
        QVERIFY(abrir);
        for (bool enviada : {false, true}) {
            if (enviada) E().Envia("001", "12345678");
            E().AbreDesdeLista(enviada, enviada ? "001" : "");
            QString titulo;
            // abrir() does not return until the dialog closes, so the zero-delay timer runs inside
            // the dialog's loop, reads its title and rejects it.
            QTimer::singleShot(0, [&] {
                auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                QVERIFY(modal);
                titulo = modal->windowTitle();
                modal->done(QDialog::Rejected);
            });
            abrir();
            QCOMPARE(titulo, QString(enviada ? "0841 Solvenda - Enviadas" : "0841 Solvenda"));
        }
    }
};

}  // namespace zvdecl::prueba

QTEST_MAIN(zvdecl::prueba::Frm841Test)
#include "frm841_test.moc"
