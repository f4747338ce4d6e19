/*
 * Turns a price-list record file into a printed table and runs the form that picks the category to
 * print. STAMPA_LISTINO reads the file and turns its priced rows into finished texts; drawing then
 * works from those texts alone, so a page can be drawn again without going back to the file. In
 * the form the typed category passes through DETTAGLIO_IN_MODIFICA.LOTTO: categoriaValida puts it
 * there and BCONFClick takes it from there, so the check has to come before the click. The net or
 * VAT choice and the closing print step serve the customer's form too.
 */
#include "masterdata/USTAMPA_LISTINO.h"

#include "core/UGLOBALI_LISTINI.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_FORM.h"
#include "masterdata/UKIT_ARTICOLI.h"
#include "masterdata/UKIT_CATEGORIE_LISTINI.h"
#include "masterdata/UKIT_LISTINI.h"
#include "platform/files/Cp1252.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ColumnTable.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/TextFit.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

// The unit's own names stand in its namespace, apart from those of the units
// compiled with it.
namespace stampa_listino {
namespace {

// The printout. Positions count in line heights (LH) of the font from the top of
// the page, widths in the width W of a "Z"; texts stand on their baselines.
const QString CARATTERE = QStringLiteral("TIMES NEW ROMAN");
constexpr double CORPO = 8;
constexpr double RIGA_TITOLO = 3;
constexpr double TESTA_SOPRA = 4;
constexpr double TESTA_SOTTO = 5.5;  // also the top of the first row
constexpr double TITOLI_COLONNE = 5; // baseline of the column titles
constexpr double ALTEZZA_RIGA = 1.3; // the text one LH under the row's top, its rule 0.3 LH under the text
constexpr double MARGINE_BASSO = 2;  // no row starts lower than this above the page's bottom
constexpr double SPAZIO_FASCE = 2;   // from the last row's rule to the baseline of the band line
constexpr double LARGHEZZA_TABELLA = 154;
const report::ReportPen PENNA_RIGHE{Qt::black, Qt::SolidLine, 0.1};
// Derived from PENNA_RIGHE, so it has to stay below it: objects of one file are initialised in the
// order they are written. The frame comes out 0.2 wide.
const report::ReportPen PENNA_CORNICE{Qt::black, Qt::SolidLine, 2 * PENNA_RIGHE.width};

// A description is printed as far as the first line it takes, word-wrapped, in a
// text box 441 pixels wide of Times New Roman 12 pixels high.
constexpr double LARGHEZZA_DESCRIZIONE = 441;
constexpr double ALTEZZA_CARATTERE_DESCRIZIONE = 12;

// Used both to round and to format, so the digits printed are those of the rounded amount.
constexpr int DECIMALI_IVATI = 2;

// The wrapping is measured in a font of its own, not in the smaller one the table is printed in,
// so the cut does not move when CORPO changes. If wrapping gives no line, value(0) yields an empty
// text.
QString primaRigaDescrizione(const QString& descrizione)
{
    static const report::ReportFont casella{CARATTERE, report::screenPixelsToPoints(ALTEZZA_CARATTERE_DESCRIZIONE)};
    return report::wrapText(casella, descrizione, report::screenPixelsToMillimetres(LARGHEZZA_DESCRIZIONE)).value(0);
}

// A price above 0 as printed; with VAT at 2 decimals, its rate unknown or not.
QString testoPrezzo(double valore, const std::optional<double>& aliquota, bool ivati)
{
    // A net 1.35 at 22 gives 1.22 * 1.35 = 1.647, printed as 1.65. The product is worked out in
    // long double and narrowed once, just before the rounding.
    if (aliquota)
        valore = numeri::ARROTONDA(double((100.0L + *aliquota) / 100.0L * valore), DECIMALI_IVATI);
    // Tested after the rounding: 0.003 at 22 becomes 0.00 and its cell stays empty.
    if (valore <= 0)
        return {};
    return numeri::FORMATTA_NUMERO(0, ivati ? DECIMALI_IVATI : 0, valore);
}

void disegna(report::ReportCanvas& canvas, const QString& intestazione,
             const std::optional<StampaListino::Contenuto>& contenuto)
{
    // Pen and font are set even for the empty page. The font must come before the measures below,
    // since W and LH are taken from it and every position is a multiple of them.
    canvas.setPen(PENNA_RIGHE);
    canvas.setFont(CARATTERE, CORPO);
    if (!contenuto)
        return;
    const double w = canvas.textWidth(QStringLiteral("Z"));
    const double lh = canvas.lineHeight();
    const double centro = canvas.pageWidth() / 2;
    const double limite = canvas.pageHeight() - MARGINE_BASSO * lh;

    // The order is that of the texts from TESTI_RIGA_LISTINO. The widths add up to
    // LARGHEZZA_TABELLA (26 + 60 + 8 + 20 + 5 * 8 = 154); a changed width needs that constant
    // changed too, or the table is no longer centred.
    const QList<report::TableColumn> colonne = {
        {QStringLiteral("Codice"), 26, report::Align::Center},
        {QStringLiteral("Prodotto"), 60, report::Align::Center},
        {QStringLiteral("Un. Mis."), 8, report::Align::Center},
        {QStringLiteral("Aliquota I.V.A."), 20, report::Align::Center},
        {QStringLiteral("Fascia: 1"), 8, report::Align::Center},
        {QStringLiteral("Fascia 2"), 8, report::Align::Center},
        {QStringLiteral("Fascia 3"), 8, report::Align::Center},
        {QStringLiteral("Fascia 4"), 8, report::Align::Center},
        {QStringLiteral("Fascia 5"), 8, report::Align::Center},
    };
    report::TableLayout d;
    d.left = centro - LARGHEZZA_TABELLA / 2 * w;
    d.unit = w;
    d.headingTop = TESTA_SOPRA * lh;
    d.headingBottom = TESTA_SOTTO * lh;
    d.titleBaseline = TITOLI_COLONNE * lh;
    d.boldTitles = true;
    d.columnRules = report::ColumnRules::DownToLastRow;
    d.headingPen = PENNA_CORNICE;
    // Rows start on the heading's lower edge: the first text stands at 5.5 + 1 = 6.5 LH, the
    // second at 7.8 LH.
    d.firstRowTop = TESTA_SOTTO * lh;
    d.rowHeight = ALTEZZA_RIGA * lh;
    d.rowBaseline = lh;
    d.rowRules = report::RowRules::UnderEachRow;
    d.bottomLimit = limite;

    // The callback puts the title on each page, drawing on the canvas it is handed. It holds
    // centro, lh and intestazione by reference, so they have to outlive the table.
    report::ColumnTable tabella(canvas, d, colonne, [&](report::ReportCanvas& c) {
        c.drawText(centro, RIGA_TITOLO * lh, intestazione, report::Align::Center);
    });
    for (const QStringList& riga : contenuto->righe)
        tabella.addRow(riga);
    // The band line never falls below the rows' limit: it goes on a page of its own.
    if (tabella.bottom() + SPAZIO_FASCE * lh > limite)
        tabella.turnPage();
    // The bottom is asked for again because the page may just have been turned. With the last rule
    // at 30 LH the band line stands at 32 LH.
    const double fasce = tabella.bottom() + SPAZIO_FASCE * lh;
    tabella.finish();
    canvas.drawText(centro, fasce, contenuto->fasce, report::Align::Center);
}

} // namespace
} // namespace stampa_listino

namespace dati {

// The bands are weighed together, so a row priced in band 3 alone is listed, with the other price
// cells empty.
bool RIGA_LISTINO_PREZZATA(const REC_DETTAGLIO& riga)
{
    return riga.PREZZO_F1 + riga.PREZZO_F2 + riga.PREZZO_F3 + riga.PREZZO_F4 + riga.PREZZO_F5 > 0;
}

ALIQUOTE_IVA LEGGI_ALIQUOTE_IVA()
{
    return listini::ALIQUOTE_PER_CODICE();
}

// The row is taken by value because its spaces are stripped in place. Three cases follow: no rates
// given, a net price; a rate found for the code, the price with VAT; rates given but none for this
// code, the net price at 2 decimals.
QStringList TESTI_RIGA_LISTINO(REC_DETTAGLIO riga, const std::optional<ALIQUOTE_IVA>& aliquote)
{
    TOGLI_SPAZI_DETTAGLIO(riga);
    std::optional<double> aliquota;
    if (aliquote) {
        if (const auto trovata = aliquote->find(std::string(riga.CODICE_IVA.trimmedBytes()));
            trovata != aliquote->end())
            aliquota = trovata->second;
    }
    // Whether VAT was asked for is passed apart from the rate, since a row without a rate still
    // needs the 2 decimals of its column.
    const auto prezzo = [&](double valore) {
        return stampa_listino::testoPrezzo(valore, aliquota, aliquote.has_value());
    };
    return {riga.CODICE.text(),
            stampa_listino::primaRigaDescrizione(listini::MINUSCOLE_AZ(riga.DESCRIZIONE.text())),
            riga.UNITA_MISURA.text(),
            riga.CODICE_IVA.text(),
            prezzo(riga.PREZZO_F1),
            prezzo(riga.PREZZO_F2),
            prezzo(riga.PREZZO_F3),
            prezzo(riga.PREZZO_F4),
            prezzo(riga.PREZZO_F5)};
}

// Thresholds 10, 50, 0, 100 name bands 1, 2 and 3 and stop there: the 0 of band 4 ends the line,
// and the 100 of band 5 is not looked at.
QString TESTO_FASCE_LISTINO(const REC_DETTAGLIO& riga)
{
    QString testo = QStringLiteral("Fascia 1: da quantità maggiore di zero");
    // Index 0 is band 2, hence the i + 2 in the text.
    const double soglie[] = {riga.SOGLIA_F2, riga.SOGLIA_F3, riga.SOGLIA_F4, riga.SOGLIA_F5};
    for (int i = 0; i < 4 && soglie[i] > 0; ++i)
        testo += QStringLiteral(" *** Fascia %1: oltre: ").arg(i + 2) + numeri::FORMATTA_NUMERO(0, 0, soglie[i]);
    return testo;
}

} // namespace dati

StampaListino::StampaListino(QString intestazione, std::optional<Contenuto> contenuto)
    : m_intestazione(std::move(intestazione))
    , m_contenuto(std::move(contenuto))
{
}

QString StampaListino::title() const
{
    return QStringLiteral("SCHEDA PERSONALE");
}

void StampaListino::draw(report::ReportCanvas& canvas)
{
    stampa_listino::disegna(canvas, m_intestazione, m_contenuto);
}

std::unique_ptr<StampaListino> STAMPA_LISTINO(const std::optional<QString>& percorso, const QString& intestazione,
                                              bool ivati)
{
    std::optional<StampaListino::Contenuto> contenuto;
    if (percorso && files::fileExists(*percorso)) {
        const std::vector<REC_DETTAGLIO> righe = files::readRecords<REC_DETTAGLIO>(*percorso);
        // Read once for all the rows, and not at all for a net list, which therefore does not
        // depend on the rates file.
        const std::optional<dati::ALIQUOTE_IVA> aliquote =
            ivati ? std::optional(dati::LEGGI_ALIQUOTE_IVA()) : std::nullopt;
        // From here the content exists, even if no row has a price: such a list still prints its
        // headings and band line, unlike a missing file.
        contenuto.emplace();
        for (const REC_DETTAGLIO& riga : righe) {
            if (dati::RIGA_LISTINO_PREZZATA(riga))
                contenuto->righe.push_back(dati::TESTI_RIGA_LISTINO(riga, aliquote));
        }
        // The last row counts whether priced or not. A file without rows gets a new record
        // instead, as back() on an empty vector is undefined.
        contenuto->fasce = dati::TESTO_FASCE_LISTINO(righe.empty() ? dati::nuovo<REC_DETTAGLIO>() : righe.back());
    }
    return std::make_unique<StampaListino>(intestazione, std::move(contenuto));
}

namespace stampa_listino {

// The captions stand in the order of their indexes: the second is IMPORTI_IVATI, which both forms
// compare with itemIndex(). Net amounts are chosen at the start.
ui::RadioGroup* SCELTA_IMPORTI(QWidget* form, const QString& titolo)
{
    auto* scelta = ui::named(
        new ui::RadioGroup(titolo, {QStringLiteral("Importi senza IVA"), QStringLiteral("Importi IVATI")}, 1, form),
        "RIVA");
    scelta->setItemIndex(0);
    return scelta;
}

bool STAMPA_E_CHIUDI(ui::Form& form, const std::optional<QString>& percorso, const QString& intestazione,
                     bool ivati, std::unique_ptr<report::ReportJob>& stampa)
{
    // The printout is built before the form closes, so a failure leaves the form open for another
    // try. If the build throws, `stampa` still holds the former printout.
    if (!OPERAZIONE_PROTETTA([&] { stampa = STAMPA_LISTINO(percorso, intestazione, ivati); }))
        return false;
    form.accept();
    // The preview works on the object the caller owns through `stampa`, which must not be released
    // while it is shown.
    report::preview(*stampa);
    return true;
}

} // namespace stampa_listino

TFSTAMPA_LISTINO::TFSTAMPA_LISTINO()
    : Form(QStringLiteral("FSTAMPA_LISTINO"))
{
    setWindowTitle(QStringLiteral("Stampa listino generale"));
    auto* colonna = new QVBoxLayout(this);

    ui::FieldColumn campi(new QFormLayout);
    CLOTTO = campi.text("CLOTTO", QStringLiteral("Categoria listino"), 200, listini::LUNGHEZZA_CATEGORIA,
                        ui::TextCase::Upper);
    BTIPADE = PULSANTE_CAMPO(this, "BTIPADE", QStringLiteral("..."));
    BTIPADE->setToolTip(QStringLiteral("mostra la tabella"));
    campi.beside({BTIPADE});
    colonna->addLayout(campi.layout());

    RIVA = stampa_listino::SCELTA_IMPORTI(this, QStringLiteral("Stampa il listino generale"));
    colonna->addWidget(RIVA);

    // BCONFEnter guards the entry to BCONF, so that the category is checked and stored before
    // BCONFClick uses it.
    colonna->addLayout(ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
                [this] { return BCONFEnter(); }},
               {&BABBAN, "BABBAN", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab},
               BOTTONE_INFO(&BINFO, QStringLiteral("5"))}));
    colonna->setSizeConstraint(QLayout::SetFixedSize);

    ui::onExit(CLOTTO, [this] { CLOTTOExit(); });
    connect(BTIPADE, &QPushButton::clicked, this, [this] { BTIPADEClick(); });
}

// The untouched mark is set after the field is emptied and lets the user leave the blank field
// without the list opening. RIVA is not reset here.
void TFSTAMPA_LISTINO::FormShow()
{
    CLOTTO->clear();
    setUntouched(true);
    CLOTTO->setFocus();
}

// A name that Cp1252 cannot hold is refused without a search. `trovata` starts false, so a failed
// read of the table counts as no category. LOTTO changes only on success and otherwise keeps its
// former value.
bool TFSTAMPA_LISTINO::categoriaValida()
{
    const QString nome = CLOTTO->text();
    const std::optional<std::string> cp1252 = files::toCp1252(nome);
    if (!cp1252)
        return false;
    bool trovata = false;
    OPERAZIONE_PROTETTA([&] { trovata = RIGA_CON_CODICE(TABELLA_CATEGORIE_LISTINI, nome).has_value(); });
    // The cut counts bytes, which in Cp1252 are characters; a shorter name is taken whole.
    if (trovata)
        DETTAGLIO_IN_MODIFICA.LOTTO.setBytes(std::string_view(*cp1252).substr(0, listini::LUNGHEZZA_CATEGORIA));
    return trovata;
}

void TFSTAMPA_LISTINO::CLOTTOExit()
{
    if (!untouched() && !categoriaValida())
        BTIPADEClick();
}

void TFSTAMPA_LISTINO::BTIPADEClick()
{
    // From now on leaving CLOTTO checks its content, even if the list is closed without a choice.
    setUntouched(false);
    SCEGLI_CODICE_TABELLA(TABELLA_CATEGORIE_LISTINI, CLOTTO);
}

bool TFSTAMPA_LISTINO::BCONFEnter()
{
    if (categoriaValida())
        return true;
    CLOTTO->setFocus();
    return false;
}

void TFSTAMPA_LISTINO::BCONFClick()
{
    // Taken from LOTTO, not from CLOTTO, so it is the name that last passed categoriaValida.
    const QString categoria = DETTAGLIO_IN_MODIFICA.LOTTO.text().trimmed();
    const bool ivati = RIVA->itemIndex() == stampa_listino::IMPORTI_IVATI;
    stampa_listino::STAMPA_E_CHIUDI(
        *this, listini::PERCORSO_LISTINO_CATEGORIA(categoria),
        QStringLiteral("Listino generale: ") + categoria +
            (ivati ? QStringLiteral(": importi IVATI") : QStringLiteral(": imponibili")),
        ivati, m_stampa);
}

void MOSTRA_STAMPA_LISTINO()
{
    ui::Form::instance<TFSTAMPA_LISTINO>().showModal();
}
