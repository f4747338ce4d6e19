/*
 * Lays out the form shared by the price-list editors and moves prices between the grid, the
 * editing copy on disk and the number fields. The copy holds net prices; the column functions add
 * or remove VAT according to CIVATO at the moment they run. PREPARA_COPIA rebuilds the copy but
 * does not reload the grid, so RIEMPI_GRIGLIA has to follow once the copy holds its prices. The
 * settings travel separately, through mostraImpostazioni and leggiImpostazioni.
 */
#include "masterdata/UEDITORE_LISTINO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/StringGrid.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The size of the form when the screen's is not known yet.
constexpr int LARGHEZZA_PREDEFINITA = 1000;
constexpr int ALTEZZA_PREDEFINITA = 650;
// The article column is the form's width less this; the description fits the
// form's width less MARGINE_DESCRIZIONE.
constexpr int MARGINE_COLONNA_ARTICOLO = 440;
constexpr int MARGINE_DESCRIZIONE = 520;
constexpr int LARGHEZZA_PREZZO = 70;
constexpr int LARGHEZZA_SOGLIA = 80;
// A price cell takes no character once it holds this many.
constexpr int LUNGHEZZA_PREZZO = 10;
// The longest description, and the step by which it is cut to fit.
constexpr int CARATTERI_DESCRIZIONE = 250;
constexpr int PASSO_DESCRIZIONE = 5;
// The VAT added to the text an edit starts from, with IvaInModifica::TreDecimali.
constexpr int DECIMALI_IVA_IN_MODIFICA = 3;
// A price cell's text is empty for a net price up to this.
constexpr double PREZZO_SENZA_TESTO = 0.009;

const QString TITOLO_ARTICOLO = QStringLiteral("Codice / (aliquota IVA) / Descrizione");

// Adds a caption and a number field to the row. Both are children of the form, which owns them;
// the layout only places them.
ui::NumberEdit* campoNumero(QWidget* form, QHBoxLayout* riga, const char* nome, const QString& didascalia)
{
    auto* campo = ui::named(new ui::NumberEdit({}, form), nome);
    campo->setFixedWidth(LARGHEZZA_SOGLIA);
    auto* etichetta = new QLabel(didascalia, form);
    etichetta->setBuddy(campo);
    riga->addWidget(etichetta);
    riga->addWidget(campo);
    return campo;
}

} // namespace

TFEDITORE_LISTINO::TFEDITORE_LISTINO(const QString& nome, const QString& titolo, int altezzaRiga,
                                     IvaInModifica ivaInModifica)
    : Form(nome), m_ivaInModifica(ivaInModifica)
{
    setWindowTitle(titolo);
    auto* colonna = new QVBoxLayout(this);
    // Added while still empty, to reserve the top of the form: what a derived editor puts in it
    // later still appears above the thresholds.
    m_intestazione = new QVBoxLayout;
    colonna->addLayout(m_intestazione);

    colonna->addWidget(new QLabel(QStringLiteral("Imposta le fasce per quantità di prodotto ordinata:"), this));
    colonna->addWidget(
        new QLabel(QStringLiteral("(la fascia 1 = F1 corrisponde con  il prezzo base per quantità minime)"), this));
    auto* soglie = new QHBoxLayout;
    PNCNAC = campoNumero(this, soglie, "PNCNAC", QStringLiteral("Fascia 2= F2 per quantità maggiori di: "));
    PESLOR = campoNumero(this, soglie, "PESLOR", QStringLiteral("F3 Q. >"));
    VOLUME = campoNumero(this, soglie, "VOLUME", QStringLiteral("F4 Q.>"));
    PNCNVN = campoNumero(this, soglie, "PNCNVN", QStringLiteral("F5 Q. >"));
    soglie->addStretch();
    colonna->addLayout(soglie);

    STGRID = ui::named(new ui::StringGrid(this), "STGRID");
    STGRID->setDefaultRowHeight(altezzaRiga);
    colonna->addWidget(STGRID, 1);

    auto* sconto = new QHBoxLayout;
    DEDUCI = campoNumero(this, sconto, "DEDUCI", QStringLiteral("Sconto per pagamento anticipato"));
    sconto->addStretch();
    colonna->addLayout(sconto);
    CNCOST = ui::named(new QCheckBox(QStringLiteral("Seleziona se la fascia di prezzo è determinata dalla somma delle "
                                                    "quantità di tutti i prodotti ordinati"),
                                     this),
                       "CNCOST");
    colonna->addWidget(CNCOST);

    // The lambdas call virtual methods only when an event arrives, by which time the derived
    // editor is complete. PREPARA_FORM is pure virtual and could not be called directly from this
    // constructor.
    QHBoxLayout* pulsanti = ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
                [this] { return BCONFEnter(); }},
               {&BSVUOTA, "BSVUOTA", QStringLiteral("&Svuota"), [this] { PREPARA_FORM(); }, ui::Focus::None},
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::None},
               BOTTONE_INFO(&BINFO, QStringLiteral("5"))});
    CIVATO = ui::named(new QCheckBox(QStringLiteral("Importi già ivati"), this), "CIVATO");
    pulsanti->insertWidget(1, CIVATO);
    colonna->addLayout(pulsanti);
    // `clicked` fires on the user's action only: a setChecked from code does not reload the grid,
    // and whoever calls it must do so.
    connect(CIVATO, &QCheckBox::clicked, this, [this] { CIVATOClick(); });

    // The article takes column 0, so that the number of each price column is its band, 1 to 5. The
    // width given to the article here is provisional: PREPARA_COPIA sets the real one.
    std::vector<ColonnaGriglia<REC_DETTAGLIO>> colonne{colonnaFissaIntera<REC_DETTAGLIO>(
        TITOLO_ARTICOLO, LARGHEZZA_PREZZO, [this](const REC_DETTAGLIO& riga) { return testoArticolo(riga); })};
    for (int fascia = 1; fascia <= 5; ++fascia)
        colonne.push_back(colonnaPrezzo(fascia));
    // Built only now because it needs STGRID and DEDUCI to exist; hence the optional member.
    m_griglia.emplace(STGRID, std::move(colonne), LUNGHEZZA_PREZZO, DEDUCI, ui::Refusal::Silent);
    // Prices typed into the grid leave the untouched flag as it is.
    keepUntouchedByKeys(STGRID);

    if (LARGHEZZA_MASSIMA_FORM > 0 && ALTEZZA_MASSIMA_FORM > 0) {
        setMaximumSize(LARGHEZZA_MASSIMA_FORM, ALTEZZA_MASSIMA_FORM);
        resize(LARGHEZZA_MASSIMA_FORM, ALTEZZA_MASSIMA_FORM);
    } else
        resize(LARGHEZZA_PREDEFINITA, ALTEZZA_PREDEFINITA);
}

bool TFEDITORE_LISTINO::BCONFEnter()
{
    if (PERCENTUALE_VALIDA(numeri::TESTO_A_REALE(DEDUCI->plainText(), listini::DECIMALI_SOGLIA)))
        return true;
    // The focus moves before the message opens, so the user is in the discount field when it
    // closes.
    DEDUCI->setFocus();
    ui::information(MESSAGGIO_PERCENTUALE(QStringLiteral("Sconto per pagamento anticipato")));
    return false;
}

// The stored prices stay net, so switching back and forth only redraws them and adds no rounding
// to the copy.
void TFEDITORE_LISTINO::CIVATOClick()
{
    OPERAZIONE_PROTETTA([this] { RIEMPI_GRIGLIA(); });
}

// The functions read CIVATO at each call instead of capturing its state, so the columns built once
// in the constructor serve both modes. They hold `this` and must not outlive the form.
ColonnaGriglia<REC_DETTAGLIO> TFEDITORE_LISTINO::colonnaPrezzo(int fascia) const
{
    ColonnaGriglia<REC_DETTAGLIO> colonna;
    colonna.larghezza = LARGHEZZA_PREZZO;
    // With VAT at 22%, a net 1.2345 (gross 1.50609) shows as 1.506 on band 1 and as 1.51 on the
    // others.
    colonna.testo = [this, fascia](const REC_DETTAGLIO& riga) {
        const double netto = listini::PREZZO(riga, fascia);
        return testoNumeroCella(CIVATO->isChecked() ? listini::PREZZO_CON_IVA(netto, riga.ALIQUOTA_IVA,
                                                                             listini::DECIMALI_IVA_MOSTRATA(fascia))
                                                    : netto);
    };
    // The text an edit starts from can carry more decimals than the cell shows: with TreDecimali
    // the band 2 price above starts from 1.506, not 1.51. A price of 0.009 or less starts empty,
    // so there is no zero to erase.
    colonna.testoModifica = [this, fascia](const REC_DETTAGLIO& riga) {
        const double netto = listini::PREZZO(riga, fascia);
        if (netto <= PREZZO_SENZA_TESTO)
            return QString();
        const int decimali = m_ivaInModifica == IvaInModifica::TreDecimali ? DECIMALI_IVA_IN_MODIFICA
                                                                            : listini::DECIMALI_IVA_MOSTRATA(fascia);
        return numeri::FORMATTA_NUMERO(
            0, 0, CIVATO->isChecked() ? listini::PREZZO_CON_IVA(netto, riga.ALIQUOTA_IVA, decimali) : netto);
    };
    // PREZZO gives a reference into the row, so the assignment stores the price there. With CIVATO
    // ticked and VAT at 22%, a typed 12,20 is stored as 10. No value is refused at this point.
    colonna.scrivi = [this, fascia](REC_DETTAGLIO& riga, const QString& testo) {
        const double digitato = numeri::TESTO_A_REALE(testo, listini::DECIMALI_PREZZO);
        listini::PREZZO(riga, fascia) =
            CIVATO->isChecked() ? listini::PREZZO_NETTO(digitato, riga.ALIQUOTA_IVA) : digitato;
        return true;
    };
    return colonna;
}

// The description keeps its first 250, 245, 240, ... characters, the first
// number at which the whole text fits; lengths above the description's own give
// the same text and are not measured.
QString TFEDITORE_LISTINO::testoArticolo(const REC_DETTAGLIO& riga) const
{
    // Code "A1" at 22% gives "A1 ==(22%) ", the part that is never cut.
    const QString inizio = riga.CODICE.text().trimmed() + QStringLiteral(" ==(") +
                           numeri::FORMATTA_NUMERO(0, 0, riga.ALIQUOTA_IVA) + QStringLiteral("%) ");
    const QString descrizione = listini::DESCRIZIONE_MINUSCOLA(riga.DESCRIZIONE.text());
    const QFontMetrics metrica(font());
    // The width is read at each call, so the cut follows the form's current size when the grid is
    // filled.
    const int larghezza = width() - MARGINE_DESCRIZIONE;
    int caratteri = CARATTERI_DESCRIZIONE;
    // A description of 12 characters starts at 15, the smallest step that still holds it whole. An
    // empty one goes down to 0 and skips the measuring.
    while (caratteri > 0 && caratteri - PASSO_DESCRIZIONE >= descrizione.size())
        caratteri -= PASSO_DESCRIZIONE;
    for (; caratteri > 0; caratteri -= PASSO_DESCRIZIONE) {
        const QString testo = inizio + descrizione.left(caratteri);
        if (metrica.horizontalAdvance(testo) <= larghezza)
            return testo;
    }
    // Also the result when not even five characters fit; the start is then returned without
    // checking its own width.
    return inizio;
}

// Valid for bands 2 to 5 only: band 1 is the base price and has no threshold, and 1 would index
// before the array.
ui::NumberEdit* TFEDITORE_LISTINO::campoSoglia(int fascia) const
{
    ui::NumberEdit* const campi[] = {PNCNAC, PESLOR, VOLUME, PNCNVN};
    return campi[fascia - 2];
}

void TFEDITORE_LISTINO::PREPARA_COPIA()
{
    // The width is taken at each showing, because the form may have been resized since
    // construction: a form 1000 wide gives the article 560, beside five price columns of 70.
    STGRID->setColWidth(0, width() - MARGINE_COLONNA_ARTICOLO);
    for (int col = 1; col <= 5; ++col)
        STGRID->setColWidth(col, LARGHEZZA_PREZZO);
    svuotaImpostazioni();
    // Replaces the copy on disk, so prices typed earlier and not confirmed are lost.
    scriviCopia(listini::RIGHE_SENZA_PREZZI());
}

void TFEDITORE_LISTINO::RIEMPI_GRIGLIA()
{
    // Loaded before the titles are set, as they depend on the number of rows: a grid without rows
    // gets blank titles.
    m_griglia->carica(fileCopia());
    const bool righe = m_griglia->righe() > 0;
    m_griglia->impostaTitolo(0, righe ? TITOLO_ARTICOLO : QString());
    for (int fascia = 1; fascia <= 5; ++fascia) {
        const QString titolo = CIVATO->isChecked() ? QStringLiteral("F%1 IVATO") : QStringLiteral("F%1 Imponib.");
        m_griglia->impostaTitolo(fascia, righe ? titolo.arg(fascia) : QString());
    }
}

// The name is fixed, so the editors built on this class share one file and it holds the prices of
// one list at a time.
QString TFEDITORE_LISTINO::fileCopia() const
{
    return files::joinPath(CARTELLA_TEMP, QStringLiteral("LISTINO.APP"));
}

std::vector<REC_DETTAGLIO> TFEDITORE_LISTINO::righeCopia() const
{
    return files::readRecords<REC_DETTAGLIO>(fileCopia());
}

void TFEDITORE_LISTINO::scriviCopia(const std::vector<REC_DETTAGLIO>& righe) const
{
    files::writeRecords(fileCopia(), righe);
}

// Fields whose value is out of range are not cleared, so call svuotaImpostazioni first when text
// from another row may still be there. `massimo` is itself excluded and does not limit the
// discount.
void TFEDITORE_LISTINO::mostraImpostazioni(const REC_DETTAGLIO& riga, double massimo)
{
    for (int fascia = 2; fascia <= 5; ++fascia) {
        const double soglia = listini::SOGLIA(riga, fascia);
        if (soglia > listini::MINIMO_IMPOSTATO && soglia < massimo)
            campoSoglia(fascia)->setText(numeri::FORMATTA_NUMERO(0, 0, soglia));
    }
    if (riga.SCONTO_ANTICIPATO > listini::MINIMO_IMPOSTATO)
        DEDUCI->setText(numeri::FORMATTA_NUMERO(0, 0, riga.SCONTO_ANTICIPATO));
}

// CNCOST and CIVATO are not touched: an editor that wants them reset must do it itself.
void TFEDITORE_LISTINO::svuotaImpostazioni()
{
    for (int fascia = 2; fascia <= 5; ++fascia)
        campoSoglia(fascia)->clear();
    DEDUCI->clear();
}

// Index 0 of the array is band 2. The thresholds returned are those of the rising chain and can
// differ from what was typed; the fields are not rewritten. The discount is not checked here, as
// its range is the concern of BCONFEnter.
listini::ImpostazioniListino TFEDITORE_LISTINO::leggiImpostazioni() const
{
    std::array<double, 4> digitate{};
    for (int fascia = 2; fascia <= 5; ++fascia)
        digitate[fascia - 2] = numeri::TESTO_A_REALE(campoSoglia(fascia)->text(), listini::DECIMALI_SOGLIA);
    listini::ImpostazioniListino impostazioni;
    impostazioni.soglie = listini::SOGLIE_CRESCENTI(digitate);
    impostazioni.sconto = numeri::TESTO_A_REALE(DEDUCI->text(), listini::DECIMALI_SOGLIA);
    impostazioni.fasciaSuTotale = CNCOST->isChecked() ? 1 : 0;
    return impostazioni;
}
