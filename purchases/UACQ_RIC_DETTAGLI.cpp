/*
 * Searches the single lines of purchase documents by article code, lot, account and free text, and
 * lists them with quantities and amounts. The form works in two steps: leggiCriteri() copies the
 * fields into m_criteri, then cerca() adds the period and runs DETTAGLI_ACQUISTI_CERCATI. That
 * function writes the CSV while it reads the registers and returns the rows and sums, from which
 * ELENCO_DETTAGLI_ACQUISTI builds the landscape list. Stored texts are handled as Windows-1252
 * bytes and become QString for the printed rows, so the filters are converted to bytes before they
 * are compared.
 */
#include "purchases/UACQ_RIC_DETTAGLI.h"

#include "core/UCSV.h"
#include "core/UGLOBALI.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/ULISTVIEW.h"
#include "masterdata/UKIT_ARTICOLI.h"
#include "platform/files/Cp1252.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/TextEdit.h"
#include "sales/UKIT_PAGAMENTI.h"
#include "sales/UKIT_RICERCA_INCASSI.h"
#include "stock/UKIT_REGISTRI.h"
#include "stock/UKIT_RICERCHE.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cmath>
#include <deque>
#include <optional>
#include <string>

// Named after the unit: the sources of a batch are compiled together.
namespace acq_ric_dettagli {

const QString NOME_CSV = QStringLiteral("RIC_DETT_ACQUISTI.CSV");
// The search of purchase documents writes to this same name in the same folder, so the contents
// belong to whichever search ran last.
const QString NOME_DOCUMENTI = QStringLiteral("DOCUMENTI.DAT");
const QString TUTTI = QStringLiteral("TUTTI");

// The range starts at the goods-in documents, kind 11, and has no tax payments, so MODO 19 covers
// other registers here than in the search of purchase documents.
constexpr std::int32_t PRIMO_TIPO = 11;
constexpr std::int32_t ULTIMO_TIPO = 16;
constexpr std::int32_t TUTTI_I_COSTI = 19;

// Serves both as the limit under which an account filter counts as empty and as the tolerance when
// two accounts are compared.
constexpr double STESSO_CONTO = 9e-5;
constexpr int LUNGHEZZA_CODICE = 20;
constexpr int LUNGHEZZA_LOTTO = 20;
constexpr int LUNGHEZZA_TESTO = 250;
constexpr int TITOLARE_STAMPATO = 60;
constexpr int DESCRIZIONE_STAMPATA = 120;
constexpr int DECIMALI_CSV = 5;
constexpr int DECIMALI_IMPORTO = 2;
constexpr int DECIMALI_AUTOMATICI = 0;
constexpr int LARGHEZZA_TOTALI = 8;

// The list, in line heights of its font from the top of the page and in widths
// of "Z" across it.
constexpr double CORPO = 8;
// Half of the 160 "Z" that the columns of ELENCO_DETTAGLI_ACQUISTI add up to; the table is centred
// as long as the two agree.
constexpr double SINISTRA = 80; // the table's left edge this far left of the page's centre
constexpr double RIGA_TITOLO = 3;
constexpr double TESTA_SOPRA = 4;
constexpr double TITOLI_COLONNE = 5;
constexpr double TESTA_SOTTO = 5.5; // also where the rows start
const report::ReportPen PENNA_CORNICE{Qt::black, Qt::SolidLine, 2 * report::ReportPen{}.width};

QString caption(std::int32_t modo)
{
    switch (modo) {
    case 11:
        return QStringLiteral("Ricerca dettagli DDT acquisti");
    case 12:
        return QStringLiteral("Ricerca dettagli Fatture differite acquisti");
    case 13:
        return QStringLiteral("Ricerca dettagli Fatture accompagnatorie acquisti");
    case 14:
        return QStringLiteral("Ricerca dettagli altri documenti diversi da fattura acquisti");
    case 15:
        return QStringLiteral("Ricerca dettagli spese e costi di funzionamento");
    case 16:
        return QStringLiteral("Ricerca dettagli Note di Credito emesse da fornitori");
    default:
        return QStringLiteral("Ricerca dettagli di tutti gli acquisti e spese");
    }
}

// Gives one byte for each QChar, so a filter can be compared with the stored bytes directly. A
// character outside Windows-1252, such as a Cyrillic letter, becomes "?" and is then searched for
// as a question mark.
std::string cp1252(const QString& testo)
{
    std::string out;
    out.reserve(std::size_t(testo.size()));
    for (const QChar c : testo)
        out.push_back(files::cp1252Byte(c).value_or('?'));
    return out;
}

QString testo(std::string_view bytes)
{
    return files::fromCp1252(bytes);
}

// The code, lot, description and notes of a line, trimmed, a blank between
// them, as stored (Windows-1252).
void testoRiga(const REC_DETTAGLIO& r, std::string& testo)
{
    testo.assign(r.CODICE.trimmedBytes()).append(" ").append(r.LOTTO.trimmedBytes()).append(" ");
    testo.append(r.DESCRIZIONE.trimmedBytes()).append(" ").append(r.NOTE.trimmedBytes());
}

// The holder as printed on a document's first row: the second name only when
// not blank, cut to 60.
QString titolareStampato(const REC_DOCUMENTO& d, const REC_DATI_DOCUMENTO& g)
{
    QString t = testo(d.RAGIONE_SOCIALE.trimmedBytes());
    if (!d.DENOMINAZIONE_2.trimmedBytes().empty())
        t += u' ' + testo(d.DENOMINAZIONE_2.trimmedBytes());
    t += u' ' + testo(d.PARTITA_IVA.trimmedBytes()) + u' ' + testo(g.LOCALITA.trimmedBytes()) + u' '
         + testo(g.PROVINCIA.trimmedBytes());
    return t.left(TITOLARE_STAMPATO);
}

// What every listed line of a document shows of it, made at its first.
struct TestiDocumento {
    std::string csv; // registration date, number, holder, document date and number, ";" between them
    QString data;
    QString numero;
    QString titolare;
    QString riferimento; // the supplier's number and date
};

// The csv text already contains the ";" between its parts and fills the first five columns of the
// heading in one piece, so its order must follow that heading. Names are appended as stored bytes;
// the dates and the number go through toLatin1() to become bytes too.
TestiDocumento testiDocumento(const REC_DOCUMENTO& d, const REC_DATI_DOCUMENTO& g)
{
    TestiDocumento t;
    t.data = files::formatDayCount(d.DATA);
    t.numero = QString::number(d.NUMERO);
    t.titolare = titolareStampato(d, g);
    const QString dataRiferimento = files::formatDayCount(d.DATA_RIFERIMENTO);
    t.riferimento = testo(d.RIFERIMENTO.trimmedBytes()) + QStringLiteral(" - ") + dataRiferimento;
    t.csv.append(t.data.toLatin1().constData()).append(";").append(t.numero.toLatin1().constData()).append(";");
    t.csv.append(d.RAGIONE_SOCIALE.trimmedBytes()).append(" ").append(d.DENOMINAZIONE_2.trimmedBytes()).append(" ");
    t.csv.append(d.PARTITA_IVA.trimmedBytes()).append(" ").append(g.LOCALITA.trimmedBytes()).append(" ");
    t.csv.append(g.PROVINCIA.trimmedBytes()).append(";").append(dataRiferimento.toLatin1().constData()).append(";");
    t.csv.append(d.RIFERIMENTO.trimmedBytes());
    return t;
}

} // namespace acq_ric_dettagli

namespace dati {

// A filter of 0, the value of an empty account field, lets every account through. Otherwise the
// two must agree within the tolerance, since they are doubles: 12.0301 does not match 12.0302,
// which is 0.0001 away, but a rounding difference in the last binary digits does no harm.
bool CONTO_CERCATO(double filtro, double conto)
{
    return filtro < acq_ric_dettagli::STESSO_CONTO || std::fabs(conto - filtro) < acq_ric_dettagli::STESSO_CONTO;
}

// The word is trimmed, put in capitals and converted once here, not again for each field of each
// line it is looked for in.
ParolaCercata::ParolaCercata(const QString& testo)
    : m_parola(acq_ric_dettagli::cp1252(testo.trimmed().toUpper()))
{
}

bool ParolaCercata::in(std::string_view campo, std::size_t capacita) const
{
    return CONTIENE_PAROLA(campo, capacita, m_parola, true);
}

// Filters in two stages: the period and the supplier choose the documents, then code, lot, account
// and text choose lines within them. The conditions on a line must all hold. CSV rows go out as
// lines are found, so an exception on the way leaves those already written.
DettagliAcquistiTrovati DETTAGLI_ACQUISTI_CERCATI(const CriteriDettagliAcquisti& criteri, FileCsv& csv)
{
    using namespace acq_ric_dettagli;
    std::vector<Registro> registri;
    for (std::int32_t tipo = PRIMO_TIPO; tipo <= ULTIMO_TIPO; ++tipo) {
        // MODO 19 takes all six registers and a kind from 11 to 16 takes its own. Another value
        // matches no register, so there is nothing to search.
        if (criteri.modo == TUTTI_I_COSTI || criteri.modo == tipo)
            registri.push_back({tipo, CARTELLE_ACQUISTI[tipo]});
    }
    // The code must equal the whole stored code, byte for byte, whereas lot and text are looked
    // for inside their fields. Capitals are not applied here: the form's CODICE field sees to
    // that, and another caller has to do it itself.
    const std::string codice = cp1252(criteri.codice.trimmed().left(LUNGHEZZA_CODICE));
    const ParolaCercata lotto(criteri.lotto.left(LUNGHEZZA_LOTTO));
    const ParolaCercata parola(criteri.testo.left(LUNGHEZZA_TESTO));

    csv.intestazione({QStringLiteral("Data reg."), QStringLiteral("Num. reg."), QStringLiteral("Titolare"),
                      QStringLiteral("Data doc."), QStringLiteral("Num. doc."), QStringLiteral("Descrizione"),
                      QStringLiteral("Quantità"), QStringLiteral("Omaggi"), QStringLiteral("Pr.Unit."),
                      QStringLiteral("Totale Imp."), QStringLiteral("Note")},
                     QStringLiteral(" ;;;;;;;;;;;;;;;;;;;;;;"));
    DettagliAcquistiTrovati trovati;
    std::deque<REC_DOCUMENTO> letti; // as found, none moved as more come
    std::string descrizione;
    PER_OGNI_ANNO(criteri.periodo, [&](int anno) {
        VociDeiDocumenti generali(anno, QStringLiteral("DGD"));
        PER_OGNI_DOCUMENTO(
            anno, registri,
            [&](const DocumentoRegistro& letto) {
                // Stored before its lines are looked at: a document of the right period and
                // supplier goes into DOCUMENTI.DAT and counts in documenti even when none of its
                // lines is listed.
                letti.push_back(letto.documento);
                const REC_DOCUMENTO& d = letto.documento;
                const std::vector<REC_DATI_DOCUMENTO>& dgd = generali.del(letto);
                // A document without general data gets a fresh record, so the town, province and
                // notes below can be read without a check at each use.
                const REC_DATI_DOCUMENTO g = dgd.empty() ? nuovo<REC_DATI_DOCUMENTO>() : dgd.front();
                // Tested once for the document: when the word is in its general notes, all its
                // lines satisfy the text filter, though code, lot and account still apply to each.
                const bool notaPassa = parola.in(g.NOTE);
                std::optional<TestiDocumento> testi; // made at the first line listed
                for (const REC_DETTAGLIO& r : letto.righe) {
                    const bool passa = (codice.empty() || r.CODICE.trimmedBytes() == codice) && lotto.in(r.LOTTO)
                                       && CONTO_CERCATO(criteri.conto, r.CONTO_ACQUISTI)
                                       && (notaPassa || parola.in(r.DESCRIZIONE) || parola.in(r.NOTE));
                    if (!passa)
                        continue;
                    // An empty optional doubles as the mark of the first listed line. If the
                    // second and third of three lines pass, the second carries the holder in the
                    // list and the document's notes in the CSV, and the third has neither.
                    const bool primo = !testi;
                    if (primo)
                        testi = testiDocumento(d, g);
                    // Free goods are summed apart and do not enter the amount: 10 pieces at 2.50
                    // with 2 free give 25.00.
                    const double importo = r.QUANTITA * r.PREZZO;
                    trovati.quantita += r.QUANTITA;
                    trovati.omaggi += r.OMAGGI;
                    trovati.importo += importo;
                    testoRiga(r, descrizione);
                    csv.campo({testi->csv, ";", descrizione})
                        .numero(r.QUANTITA, DECIMALI_CSV)
                        .numero(r.OMAGGI, DECIMALI_CSV)
                        .numero(r.PREZZO, DECIMALI_CSV)
                        .numero(importo, DECIMALI_CSV);
                    if (primo)
                        csv.campoFinale({g.NOTE.trimmedBytes()});
                    csv.fineRiga();
                    // The list gets at most 120 bytes of the text that the CSV has in full.
                    // Windows-1252 uses one byte for a character, so the cut cannot split one, and
                    // substr() accepts a shorter text.
                    trovati.righe.push_back({testi->data, testi->numero, primo ? testi->titolare : QString(),
                                             testi->riferimento,
                                             testo(std::string_view(descrizione).substr(0, DESCRIZIONE_STAMPATA)),
                                             r.QUANTITA, r.OMAGGI, r.PREZZO});
                }
            },
            [&](const REC_DOCUMENTO& d) {
                return criteri.periodo.contiene(d.DATA)
                       && (criteri.fornitore == 0 || d.CODICE_DITTA == criteri.fornitore);
            });
    });
    // Follows the period and supplier filters alone, so it can be higher than the number of
    // documents that have rows in the list.
    trovati.documenti = letti.size();
    files::writeRecordsOf(PERCORSO_DOCUMENTI_DETTAGLI_ACQUISTI(), letti);
    return trovati;
}

} // namespace dati

// Sets up the page, the frame and the title, and leaves columns, rows and totals to the caller.
// The rows start right at the lower rule of the heading, and the left edge suits a table 160 "Z"
// wide.
ElencoStock ELENCO_ORIZZONTALE(const QString& caption)
{
    using namespace acq_ric_dettagli;
    ElencoStock elenco;
    elenco.orientamento = QPageLayout::Landscape;
    elenco.disposizione = {.corpo = CORPO,
                           .rigaTitolo = RIGA_TITOLO,
                           .testaSopra = TESTA_SOPRA,
                           .testaSotto = TESTA_SOTTO,
                           .primaRiga = TESTA_SOTTO,
                           .baseTitoli = TITOLI_COLONNE,
                           .sinistraDalCentro = SINISTRA,
                           .pennaCornice = PENNA_CORNICE};
    elenco.titolo = caption;
    return elenco;
}

ElencoStock ELENCO_DETTAGLI_ACQUISTI(const dati::DettagliAcquistiTrovati& trovati, const QString& caption)
{
    using namespace acq_ric_dettagli;
    using report::Align;
    ElencoStock elenco = ELENCO_ORIZZONTALE(caption);
    // the frame's rules at 0, 9, 14, 46, 66, 128, 136, 144, 152 and 160 "Z" from the left edge
    elenco.colonne = {{QStringLiteral("Data reg."), 9},
                      {QStringLiteral("N.Reg."), 5},
                      {QStringLiteral("Titolare"), 32, Align::Center, true, ADATTA_ORIZZONTALE},
                      {QStringLiteral("N. e Data Doc."), 20, Align::Center, true, ADATTA_ORIZZONTALE},
                      {QStringLiteral("Descrizione"), 62, Align::Center, true, ADATTA_ORIZZONTALE},
                      {QStringLiteral("Quantità"), 8, Align::Right},
                      {QStringLiteral("Omaggio"), 8, Align::Right},
                      {QStringLiteral("pr.Unit."), 8, Align::Right},
                      {QStringLiteral("Tot.Imp."), 8, Align::Right}};
    elenco.righe.reserve(trovati.righe.size());
    // The amount is worked out again from quantity and price, the same product the search added
    // into importo. That sum is not rounded row by row: three rows of 1 at 0.333 add up to 0.999,
    // so the printed total can differ from the sum of the printed amounts.
    for (const dati::RigaDettaglioTrovata& r : trovati.righe)
        elenco.righe.push_back({r.data, r.numero, r.titolare, r.riferimento, r.descrizione,
                                numeri::FORMATTA_NUMERO(0, DECIMALI_AUTOMATICI, r.quantita),
                                numeri::FORMATTA_NUMERO(0, DECIMALI_AUTOMATICI, r.omaggi),
                                numeri::FORMATTA_NUMERO(0, DECIMALI_AUTOMATICI, r.prezzo),
                                numeri::FORMATTA_NUMERO(0, DECIMALI_IMPORTO, r.quantita * r.prezzo)});
    elenco.totali = {QString(),
                     QString(),
                     QString(),
                     QString(),
                     QString(),
                     numeri::FORMATTA_NUMERO(LARGHEZZA_TOTALI, DECIMALI_AUTOMATICI, trovati.quantita),
                     numeri::FORMATTA_NUMERO(LARGHEZZA_TOTALI, DECIMALI_AUTOMATICI, trovati.omaggi),
                     QString(),
                     numeri::FORMATTA_NUMERO(LARGHEZZA_TOTALI, DECIMALI_IMPORTO, trovati.importo)};
    return elenco;
}

// Must run before the other methods, which use the widgets made here. The click of BCATEGO is not
// connected here; the owning form does that.
void CampoConto::crea(QWidget* form, ui::FieldColumn& campi)
{
    PNCNAC = campi.number("PNCNAC", QStringLiteral("Piano dei conti"), 100);
    PNCNAC->setMaxLength(8);
    BCATEGO = ui::makeButton(form, "BCATEGO", QStringLiteral("&Elenca"), ui::Focus::None);
    DPNCNAC = ui::named(new ui::TextEdit, "DPNCNAC");
    DPNCNAC->setReadOnly(true);
    DPNCNAC->setFocusPolicy(Qt::NoFocus);
    DPNCNAC->setMinimumWidth(300);
    campi.beside({BCATEGO, DPNCNAC});
}

// Starts from 0, which CONTO_CERCATO takes as no filter, so an account left unset by the check
// does not narrow the search.
double CampoConto::leggi()
{
    double conto = 0;
    CONTROLLA_CONTO(PNCNAC, DPNCNAC, tabelle_articoli::CONTI_ACQUISTI, conto);
    return conto;
}

// The focus is set outside the guarded operation, so it does not depend on an account having been
// chosen.
void CampoConto::BCATEGOClick()
{
    OPERAZIONE_PROTETTA([this] { SCEGLI_CONTO(PNCNAC, DPNCNAC, tabelle_articoli::CONTI_ACQUISTI); });
    PNCNAC->setFocus();
}

void CampoConto::azzera()
{
    PNCNAC->clear();
    DPNCNAC->clear();
}

TFACQ_RIC_DETTAGLI::TFACQ_RIC_DETTAGLI()
    : TFRICERCA_PERIODO({.nomeForm = QStringLiteral("FACQ_RIC_DETTAGLI"),
                         .titolo = QStringLiteral("Ricerca"),
                         .nomeCsv = acq_ric_dettagli::NOME_CSV,
                         .etichettaDal = QStringLiteral("Documenti registrati dal"),
                         .etichettaAl = QStringLiteral("al ")})
{
    using namespace acq_ric_dettagli;
    ui::FieldColumn& c = filtri();
    CODICE = c.text("CODICE", QStringLiteral("Codice articolo"), 200, LUNGHEZZA_CODICE, ui::TextCase::Upper);
    BARTICOLI = ui::makeButton(this, "BARTICOLI", QStringLiteral("..."), ui::Focus::None);
    BARTICOLI->setToolTip(QStringLiteral("mostra la tabella"));
    c.beside({BARTICOLI});
    Memo1 = CASELLA_DI_LETTURA(c, "Memo1", 420, 40);
    DESCOD = c.text("DESCOD", QStringLiteral("Descrizione / Note"), 420, LUNGHEZZA_TESTO, ui::TextCase::Upper);
    CLOTTO = c.text("CLOTTO", QStringLiteral("Numero Lotto"), 200, LUNGHEZZA_LOTTO, ui::TextCase::Upper);
    conto.crea(this, c);
    BLISTA = ui::makeButton(this, "BLISTA", QStringLiteral("Filtra per fornitore"), ui::Focus::None);
    c.add(BLISTA, "BLISTA", QString());
    Memo2 = CASELLA_DI_LETTURA(c, "Memo2", 420, 50);
    // Gives the order of the fields one types in and of the buttons; the read-only boxes and the
    // three picker buttons are left out of it.
    ordineFuoco({CODICE, DESCOD, CLOTTO, conto.PNCNAC, DALLADATA, ALLADATA, BCONF, BAPRI, BABBANDONA});

    connect(BARTICOLI, &QPushButton::clicked, this, [this] { BARTICOLIClick(); });
    connect(conto.BCATEGO, &QPushButton::clicked, this, [this] { conto.BCATEGOClick(); });
    connect(BLISTA, &QPushButton::clicked, this, [this] { BLISTAClick(); });
    ui::onExit(CODICE, [this] { CODICEExit(); });
    // Typing in a search field hides BAPRI. textEdited is sent for the user's typing and not for
    // setText() or clear(), so emptying the fields in azzera() does not hide the button; with
    // textChanged it would.
    for (QLineEdit* campo : {static_cast<QLineEdit*>(DALLADATA), static_cast<QLineEdit*>(ALLADATA),
                             static_cast<QLineEdit*>(CODICE), static_cast<QLineEdit*>(DESCOD),
                             static_cast<QLineEdit*>(CLOTTO), static_cast<QLineEdit*>(conto.PNCNAC)})
        connect(campo, &QLineEdit::textEdited, BAPRI, &QWidget::hide);
}

void TFACQ_RIC_DETTAGLI::FormShow()
{
    setWindowTitle(acq_ric_dettagli::caption(MODO));
    TFRICERCA_PERIODO::FormShow();
}

// The supplier id must be reset along with Memo2, or the next search would still be limited to a
// supplier no longer shown.
void TFACQ_RIC_DETTAGLI::azzera()
{
    m_fornitore = 0;
    Memo2->clear();
    CODICE->clear();
    Memo1->clear();
    DESCOD->clear();
    CLOTTO->clear();
    conto.azzera();
}

void TFACQ_RIC_DETTAGLI::dopoRicerca()
{
    azzera();
    DALLADATA->setFocus();
}

void TFACQ_RIC_DETTAGLI::CODICEExit()
{
    OPERAZIONE_PROTETTA([this] { CERCA_CODICE_DIGITATO(CODICE, Memo1); });
}

void TFACQ_RIC_DETTAGLI::BARTICOLIClick()
{
    SCEGLI_CODICE_ARTICOLO(CODICE, Memo1);
}

// BAPRI is hidden by hand because a choice made here does not pass through the typed fields
// connected in the constructor. The supplier is reset first, so leaving the picker without one
// means all suppliers.
void TFACQ_RIC_DETTAGLI::BLISTAClick()
{
    BAPRI->hide();
    m_fornitore = 0;
    Memo2->setPlainText(acq_ric_dettagli::TUTTI);
    OPERAZIONE_PROTETTA([this] {
        const std::optional<REC_DITTA> ditta = SCEGLI_DITTA();
        if (!ditta)
            return;
        m_fornitore = ditta->ID;
        Memo2->setPlainText(RIGHE_DITTA(*ditta).join(u'\n'));
    });
}

// The code is looked up before CODICE is read, so the search uses what the lookup leaves in the
// field. The criteria are copies, so clearing the fields later does not touch them. The period is
// not set here but in cerca().
bool TFACQ_RIC_DETTAGLI::leggiCriteri()
{
    return OPERAZIONE_PROTETTA([this] {
        CERCA_CODICE_DIGITATO(CODICE, Memo1);
        m_criteri.modo = MODO;
        m_criteri.fornitore = m_fornitore;
        m_criteri.codice = CODICE->text();
        m_criteri.conto = conto.leggi();
        m_criteri.lotto = CLOTTO->text();
        m_criteri.testo = DESCOD->text();
    });
}

// Relies on leggiCriteri() having filled the rest of m_criteri; called without it, the search
// would run with the criteria of the time before.
std::unique_ptr<report::ReportJob> TFACQ_RIC_DETTAGLI::cerca(const Periodo& periodo, FileCsv& csv)
{
    m_criteri.periodo = periodo;
    m_trovati = dati::DETTAGLI_ACQUISTI_CERCATI(m_criteri, csv);
    return std::make_unique<StampaElencoStock>(ELENCO_DETTAGLI_ACQUISTI(m_trovati, windowTitle()));
}

QString PERCORSO_RIC_DETT_ACQUISTI_CSV()
{
    return files::joinPath(CARTELLA_TEMP, acq_ric_dettagli::NOME_CSV);
}

QString PERCORSO_DOCUMENTI_DETTAGLI_ACQUISTI()
{
    return files::joinPath(CARTELLA_TEMP, acq_ric_dettagli::NOME_DOCUMENTI);
}

void MOSTRA_ACQ_RIC_DETTAGLI()
{
    ui::Form::instance<TFACQ_RIC_DETTAGLI>().showModal();
}
