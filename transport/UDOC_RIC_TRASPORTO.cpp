/*
 * Searches one register of transport documents or orders over a period and builds the CSV rows and
 * the printed list, with its totals, in the same pass. FormShow turns MODO into a register
 * description, which settles the folder, the caption and the filters on view. cerca packs the
 * state of the form into criteria, TRASPORTO_SCELTO accepts or refuses each document, and
 * STATO_TRASPORTO words the last column. The recipient is kept as an id plus a flag telling a
 * deposit from a party, and the two must change together.
 */
#include "transport/UDOC_RIC_TRASPORTO.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TOTALI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/RadioGroup.h"
#include "transport/UKIT_RICERCA_REGISTRO.h"
#include "transport/UKIT_TITOLARE_DOCUMENTO.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// Named after the unit: the sources of a batch are compiled together.
namespace ric_trasporto {

const QString NOME_CSV = QStringLiteral("RIC_DOCUMENTI.CSV");

constexpr std::int32_t MODO_XAB = 1;
constexpr std::int32_t MODO_DDT = 2;
constexpr std::int32_t MODO_NOTE_CONSEGNA = 3;
constexpr std::int32_t MODO_DDT_DEPOSITO = 8;
constexpr std::int32_t MODO_ORDINI = 17;
constexpr int LUNGHEZZA_TITOLO = 105; // characters of a deposit's caption at most

// The transport causals whose recipient is a deposit, and the sale.
constexpr std::int32_t CAUSALE_VENDITA = 0;
constexpr std::int32_t CAUSALE_CONTO_DEPOSITO = 2;
constexpr std::int32_t CAUSALE_ALTRO_CONTO = 4;

// The list: "TIMES NEW ROMAN" 9, 45 "Z" either side of the centre, the holder
// fitted to 52 "Z" from 9.5 points; widths in "Z".
constexpr double CORPO = 9;
constexpr double MEZZA_LARGHEZZA = 45;
constexpr double ADATTA_DA = 9.5;
constexpr double LARGHEZZA_TITOLARE = 52;

bool destinatarioDeposito(std::int32_t causale)
{
    return causale == CAUSALE_CONTO_DEPOSITO || causale == CAUSALE_ALTRO_CONTO;
}

QString importo(double valore)
{
    return numeri::FORMATTA_NUMERO(0, 2, valore);
}

// The position of a text is its VOCE_CAUSALE value, and the first five positions are also the
// causals stored in the documents. Reordering the texts would make the filter compare a document
// with the wrong causal.
QStringList voci()
{
    return {QStringLiteral("Vendita"),         QStringLiteral("Tentata Vendita"),
            QStringLiteral("Conto Deposito"),  QStringLiteral("Conto Spaccio Az."),
            QStringLiteral("Altro Conto"),     QStringLiteral("Tutte"),
            QStringLiteral("Vendita Fatturata"), QStringLiteral("Vendita Non Fatturata")};
}

} // namespace ric_trasporto

namespace dati {

std::optional<RegistroRicTrasporto> REGISTRO_RIC_TRASPORTO(std::int32_t modo)
{
    using namespace ric_trasporto;
    switch (modo) {
    case MODO_XAB:
        return RegistroRicTrasporto{QStringLiteral("XAB"), QStringLiteral("Ricerca Bolle Accompagnamento Merce XAB"),
                                    QStringLiteral("16")};
    case MODO_DDT:
        return RegistroRicTrasporto{QStringLiteral("DDT"), QStringLiteral("Ricerca D.D.T."), QStringLiteral("16")};
    case MODO_NOTE_CONSEGNA:
        return RegistroRicTrasporto{QStringLiteral("NOTE_CONS"), QStringLiteral("Ricerca NOTE di CONSEGNA"),
                                    QStringLiteral("17"), false, false};
    // The cut applies to the whole caption, prefix included: the prefix takes 25 characters, so at
    // most 80 of the deposit's name remain. The folder follows the deposit current at the time of
    // the call, "DDT_3" for deposit 3.
    case MODO_DDT_DEPOSITO:
        return RegistroRicTrasporto{
            QStringLiteral("DDT_") + QString::number(DEPOSITO_CORRENTE.INTER1),
            (QStringLiteral("Ricerca D.D.T. deposito: ") + DEPOSITO_CORRENTE.RAGSOC.text().trimmed())
                .left(LUNGHEZZA_TITOLO),
            QStringLiteral("16")};
    case MODO_ORDINI:
        return RegistroRicTrasporto{QStringLiteral("ORDINI"), QStringLiteral("Ricerca ORDINI"), QString(), true,
                                    false};
    default:
        return std::nullopt;
    }
}

// Both filters must pass. With recipient 7 and deposito false, a document of causal 0 needs
// CODICE_DITTA 7, while one of causal 2 is refused whatever its ids, because its recipient is a
// deposit. With recipient 0 the deposito flag is not looked at.
bool TRASPORTO_SCELTO(const REC_DOCUMENTO& d, const CriteriRicTrasporto& criteri)
{
    using namespace ric_trasporto;
    const std::int32_t c = d.CAUSALE;
    // a party's id and a deposit's are of two files: each compared with its own field
    if (criteri.destinatario != 0
        && (destinatarioDeposito(c) != criteri.deposito
            || (criteri.deposito ? d.ID_DEPOSITO_DESTINAZIONE : d.CODICE_DITTA) != criteri.destinatario))
        return false;
    // A sale with NUMERO_COLLEGATO 12 passes under items 0, 5 and 6 but not 7; with 0 it passes
    // under 0, 5 and 7. For orders TUTTE does not let everything through: an order with no linked
    // number passes, and one with a linked number relies on ancheEvasi, unless its causal equals
    // the item chosen.
    const int k = criteri.causale;
    const std::int32_t n = d.NUMERO_COLLEGATO;
    return k == c || (k == VOCE_CAUSALE::TUTTE && !criteri.ordini)
           || (k == VOCE_CAUSALE::VENDITA_FATTURATA && c == CAUSALE_VENDITA && n > 0)
           || (k == VOCE_CAUSALE::VENDITA_NON_FATTURATA && c == CAUSALE_VENDITA && n == 0)
           || (criteri.ordini && criteri.ancheEvasi && n > 0) || (criteri.ordini && n == 0);
}

// The linked number is tested before the causal, so a sale already invoiced shows its invoice and
// not "da fatturare". For an order the causal plays no part, and the date shown comes from the
// general data, not from the document record.
QString STATO_TRASPORTO(const REC_DOCUMENTO& d, const REC_DATI_DOCUMENTO& g, bool ordini)
{
    if (ordini)
        return d.NUMERO_COLLEGATO > 0 ? QStringLiteral("ordine evaso") : files::formatDayCount(g.DATA_RITIRO);
    if (d.NUMERO_COLLEGATO > 0)
        return DOCUMENTO_COLLEGATO(d);
    switch (d.CAUSALE) {
    case 0:
    case 5:
        return QStringLiteral("da fatturare");
    case 1:
        return QStringLiteral("Tentata Vendita");
    case 2:
        return QStringLiteral("Conto Deposito");
    case 3:
        return QStringLiteral("Spaccio Az.");
    case 4:
        return QStringLiteral("Altro Conto");
    default:
        return QString();
    }
}

ElencoStock RICERCA_TRASPORTO(const Periodo& periodo, const CriteriRicTrasporto& criteri, const QString& titolo,
                              const QDateTime& momento, FileCsv& csv)
{
    using namespace ric_trasporto;
    using report::Align;
    const QString ultima = criteri.ordini ? QStringLiteral("da consegnare") : QStringLiteral("Dati Fatt.");
    // The heading goes out before any document is read, so a period without matches still gets its
    // column names, and the list closes with totals of zero.
    csv.intestazione({QStringLiteral("Data"), QStringLiteral("Numero"), QStringLiteral("Titolare"),
                      QStringLiteral("Importo"), ultima},
                     QStringLiteral(" ;;;;;;;;;;"));

    ElencoStock elenco;
    // The column widths below add up to 90 "Z", twice MEZZA_LARGHEZZA: 9 + 5 + 54 + 8 + 14. A
    // column widened must be paid for by another, or the table no longer matches the page layout
    // asked for here. The holder is fitted to 52 of its 54 "Z", which leaves a margin beside the
    // rules.
    elenco.disposizione = DISPOSIZIONE_RICERCA(CORPO, MEZZA_LARGHEZZA);
    elenco.titolo = TITOLO_RICERCA(titolo, momento);
    // the column rules at 0, 9, 14, 68, 76 and 90 "Z" from the left edge
    elenco.colonne = {{QStringLiteral("Data"), 9},
                      {QStringLiteral("Num."), 5},
                      {QStringLiteral("Titolare"), 54, Align::Center, true, ADATTA_RICERCA(ADATTA_DA),
                       LARGHEZZA_TITOLARE},
                      {QStringLiteral("Importo"), 8, Align::Right},
                      {criteri.ordini ? ultima : QStringLiteral("Fattura"), 14}};
    double importi = 0;
    double imponibili = 0;
    // Lines are requested for sales alone, the same condition under which the callback uses them.
    // If another causal were ever to have an amount, conRighe and the test inside the callback
    // would have to change together.
    PER_OGNI_DOCUMENTO_DEL_PERIODO(
        periodo,
        {.cartella = criteri.cartella,
         .scelta = [&](const REC_DOCUMENTO& d) { return TRASPORTO_SCELTO(d, criteri); },
         .conRighe = [](const REC_DOCUMENTO& d) { return d.CAUSALE == CAUSALE_VENDITA; }},
        [&](const DocumentoDelPeriodo& letto) {
            const REC_DOCUMENTO& d = letto.documento;
            // Stays 0 for a document that is not a sale, which is listed all the same. A sale of
            // 122 with taxable 100 followed by a transfer to a deposit gives rows of 122 and 0,
            // and totals of 122 and 100.
            double a = 0;
            if (d.CAUSALE == CAUSALE_VENDITA) {
                // A refusal thrown here leaves the whole search, so no partial list is returned.
                const Totali t = TOTALI_DEL_DOCUMENTO(d, letto.righe, false);
                a = t.totale;
                importi += t.totale;
                imponibili += t.imponibile;
            }
            const QString stato = STATO_TRASPORTO(d, letto.dati, criteri.ordini);
            // The fields must keep the order of the five headings. Amount and state are the same
            // values as in the list row below, while the holder has a form of its own for the CSV.
            csv.data(d.DATA)
                .intero(d.NUMERO)
                .campo({TITOLARE_DOCUMENTO_CSV(d, letto.dati)})
                .numero(a, 2)
                .testo(stato)
                .fineRiga();
            elenco.righe.push_back({files::formatDayCount(d.DATA), QString::number(d.NUMERO),
                                    TITOLARE_DOCUMENTO(d, letto.dati), importo(a), stato});
        });
    // The three empty cells move the totals under the fourth column, the amounts.
    elenco.totali = {QString(), QString(), QString(),
                     TOTALI_RICERCA(importi, imponibili)};
    return elenco;
}

} // namespace dati

// The manual page is given as a lambda because it depends on the register, which changes from one
// showing to the next. m_registro is constructed after the base class, so the base constructor may
// store the lambda but must not call it.
TFDOC_RIC_TRASPORTO::TFDOC_RIC_TRASPORTO()
    : TFRICERCA_PERIODO({.nomeForm = QStringLiteral("FDOC_RIC_TRASPORTO"),
                         .titolo = QStringLiteral("Ricerca"),
                         .nomeCsv = ric_trasporto::NOME_CSV,
                         .etichettaDal = QStringLiteral("Emessi dal"),
                         .etichettaAl = QStringLiteral("al "),
                         .paginaSecondoModo = [this] { return m_registro.pagina; }})
{
    ui::FieldColumn& c = filtri();
    CAUSAL = c.add(new ui::RadioGroup(QStringLiteral(" Filtra la ricerca per causale "), ric_trasporto::voci(), 4,
                                      this),
                   "CAUSAL", QString());
    CAUSAL->setItemIndex(dati::VOCE_CAUSALE::TUTTE);
    CORDINI = c.add(new QCheckBox(QStringLiteral("Mostra anche quelli evasi"), this), "CORDINI", QString());
    Memo1 = CASELLA_DI_LETTURA(c, "Memo1", 420, 60, QString());
    BLISTA = ui::makeButton(this, "BLISTA", QStringLiteral("Filtra destinatario"), ui::Focus::None);
    c.beside({BLISTA});
    connect(CAUSAL, &ui::RadioGroup::itemClicked, this, [this] { CAUSALClick(); });
    connect(BLISTA, &QPushButton::clicked, this, [this] { BLISTAClick(); });
    // a key typed into a date withdraws the file of the search before
    for (ui::DateEdit* data : {DALLADATA, ALLADATA})
        connect(data, &QLineEdit::textEdited, BAPRI, &QWidget::hide);
}

void TFDOC_RIC_TRASPORTO::FormShow()
{
    using namespace dati;
    // value_or evaluates its argument even when MODO is known, so the DDT entry is looked up and
    // dereferenced at each showing. REGISTRO_RIC_TRASPORTO must therefore go on answering for
    // MODO_DDT, which also serves as the fallback for an unknown mode.
    m_registro = REGISTRO_RIC_TRASPORTO(MODO).value_or(*REGISTRO_RIC_TRASPORTO(ric_trasporto::MODO_DDT));
    // Assigned in both cases, so that the deposit of an earlier search does not linger when
    // another register is searched.
    DEPOSITO_DOCUMENTO = MODO == ric_trasporto::MODO_DDT_DEPOSITO ? DEPOSITO_CORRENTE.INTER1 : 0;
    setWindowTitle(m_registro.titolo);
    CAUSAL->setVisible(m_registro.causaleLibera);
    // cerca reads the causal even while the group is hidden. Without this reset, a choice made on
    // another register would go on filtering unseen.
    if (!m_registro.causaleLibera)
        CAUSAL->setItemIndex(VOCE_CAUSALE::TUTTE);
    // A tick left from a search of orders has no effect once hidden, since TRASPORTO_SCELTO looks
    // at ancheEvasi only together with ordini.
    CORDINI->setVisible(m_registro.ordini);
    // the recipient offered for the causal chosen, whichever search chose it
    offriDestinatario();
    TFRICERCA_PERIODO::FormShow();
}

// The id of 0 is what switches the recipient filter off; the flag and the text are brought back in
// step with it.
void TFDOC_RIC_TRASPORTO::azzera()
{
    m_destinatario = 0;
    m_deposito = false;
    Memo1->setPlainText(QStringLiteral("TUTTI"));
}

// A recipient serves for one search, so the next one starts from all of them; the causal chosen is
// left alone here.
void TFDOC_RIC_TRASPORTO::dopoRicerca()
{
    azzera();
    DALLADATA->setFocus();
}

void TFDOC_RIC_TRASPORTO::offriDestinatario()
{
    // van sales and the shop have no recipient to pick
    const int voce = CAUSAL->itemIndex();
    BLISTA->setEnabled(voce != dati::VOCE_CAUSALE::TENTATA_VENDITA && voce != dati::VOCE_CAUSALE::CONTO_SPACCIO);
}

// A recipient belongs to the kind of causal it was picked for. A deposit kept after moving from
// "Conto Deposito" to "Vendita" would match no sale, so the choice is dropped at each click.
void TFDOC_RIC_TRASPORTO::CAUSALClick()
{
    azzera();
    offriDestinatario();
}

// The old recipient is cleared before the chooser opens, so leaving without a choice means no
// recipient filter, not the previous one. BAPRI is hidden because the file of the last search no
// longer answers to the filters shown.
void TFDOC_RIC_TRASPORTO::BLISTAClick()
{
    BAPRI->hide();
    azzera();
    const int voce = CAUSAL->itemIndex();
    // Under "Tutte" the choice is made among the parties, and picking one therefore excludes the
    // documents of causals 2 and 4 from the result. The flag is stored with the id only once a
    // choice is made.
    const bool deposito = voce == dati::VOCE_CAUSALE::CONTO_DEPOSITO || voce == dati::VOCE_CAUSALE::ALTRO_CONTO;
    const QString percorso =
        deposito ? files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB")) : PERCORSO_DITTE();
    OPERAZIONE_PROTETTA([&] {
        if (const std::optional<REC_DITTA> scelto = SCEGLI_DESTINATARIO(percorso)) {
            m_destinatario = scelto->ID;
            m_deposito = deposito;
            Memo1->setPlainText(TESTO_DESTINATARIO(*scelto));
        }
    });
}

std::unique_ptr<report::ReportJob> TFDOC_RIC_TRASPORTO::cerca(const Periodo& periodo, FileCsv& csv)
{
    const dati::CriteriRicTrasporto criteri{.cartella = m_registro.cartella,
                                            .ordini = m_registro.ordini,
                                            .causale = CAUSAL->itemIndex(),
                                            .ancheEvasi = CORDINI->isChecked(),
                                            .destinatario = m_destinatario,
                                            .deposito = m_deposito};
    // The search has finished by the time the print job is built: the job receives the completed
    // list. The caption passed as title carries the deposit's name when a deposit's register is
    // searched.
    return std::make_unique<StampaElencoStock>(
        dati::RICERCA_TRASPORTO(periodo, criteri, windowTitle(), QDateTime::currentDateTime(), csv));
}

void MOSTRA_DOC_RIC_TRASPORTO()
{
    ui::Form::instance<TFDOC_RIC_TRASPORTO>().showModal();
}
