/*
 * Turns the document lines a search lists into two outputs at once: CSV records written as the
 * lines arrive, and compact rows kept in memory for a printed table. The writer is told when a
 * document begins, receives its lines one by one, sums their figures, and at the end moves the
 * rows into the print job, so it serves a single search. The form base derives the caption and
 * register folder from MODO when shown, which must come before the documents are walked, and
 * shares the finished list with the preview. The remaining functions build the filter fields and
 * turn typed text into search keys.
 */
#include "transport/UKIT_RICERCA_RIGHE.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "transport/UKIT_TITOLARE_DOCUMENTO.h"
#include "platform/files/Cp1252.h"
#include "platform/files/DayCount.h"
#include "core/UKIT_FORM.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/TextEdit.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

// Named after the unit: the sources of a batch are compiled together.
namespace ricerca_righe {

constexpr std::int32_t CAUSALE_VENDITA = 0;
constexpr int DECIMALI_CSV = 5;
constexpr int DESCRIZIONE_STAMPATA = 160; // characters
constexpr int LARGHEZZA_TOTALI = 8;
constexpr int LUNGHEZZA_CODICE = 20;
constexpr int LUNGHEZZA_CONTO = 8;
constexpr int TESTO_MASSIMO = 250; // characters of the longest text sought

const QStringList TITOLI_DETTAGLI = {QStringLiteral("Data"),     QStringLiteral("Numero"),
                                     QStringLiteral("Titolare"), QStringLiteral("Descrizione"),
                                     QStringLiteral("Quantità"), QStringLiteral("Omaggi"),
                                     QStringLiteral("Pr.Unit."), QStringLiteral("Totale Imp."),
                                     QStringLiteral("Note")};
const QString SECONDA_DETTAGLI = QStringLiteral(" ;;;;;;;;;;;;;;;;;");
const QStringList TITOLI_RESI = {QStringLiteral("Data"),        QStringLiteral("Numero"),
                                 QStringLiteral("Titolare"),    QStringLiteral("Descrizione"),
                                 QStringLiteral("Reso"),        QStringLiteral("Note")};
const QString SECONDA_RESI = QStringLiteral(" ;;;;;;;;;,,,,;;");

// The list: its font size, and its edges in widths of "Z" either side of the page's centre.
constexpr double CORPO = 8;
constexpr double MEZZA_LARGHEZZA = 80;

// The causal is the index, so the order of the words must not change. Each ends in a blank because
// the article code is appended directly after it.
const std::string_view PAROLE_CAUSALI[] = {"vendita ", "tentata v. ", "c.deposito ", "c.spaccio ", "altro ",
                                           "reso "};

// A text as one printed line: a line break typed into a note becomes a blank.
QString suUnaRiga(QString testo)
{
    for (QChar& c : testo) {
        // This covers every control character, tabs included. Each is replaced one for one, so the
        // text keeps its length.
        if (c.unicode() < 32)
            c = QLatin1Char(' ');
    }
    return testo;
}

QString numero(double valore)
{
    return numeri::FORMATTA_NUMERO(0, 0, valore);
}

QString totale(double valore)
{
    return numeri::FORMATTA_NUMERO(LARGHEZZA_TOTALI, 0, valore);
}

} // namespace ricerca_righe

namespace dati {

std::string_view PAROLA_CAUSALE(std::int32_t causale)
{
    using namespace ricerca_righe;
    // The upper bound comes from the array itself, so a word added there is accepted here without
    // a change. With six words, 5 gives "reso ", while 6 and -1 give an empty view and the
    // description then starts at the article code.
    if (causale < 0 || causale >= std::int32_t(std::size(PAROLE_CAUSALI)))
        return {};
    return PAROLE_CAUSALI[causale];
}

} // namespace dati

std::string TESTO_CERCATO(const QString& testo, int lunghezza)
{
    // Passing through a ShortString gives the key the same form as the stored fields it is
    // compared with. Blanks are trimmed before the cut, so with a length of 20, three leading
    // blanks do not cost three letters of the code. A length above 250 is held to the capacity of
    // this field.
    ShortString<ricerca_righe::TESTO_MASSIMO> campo{};
    campo.setText(testo.trimmed().left(std::min(lunghezza, ricerca_righe::TESTO_MASSIMO)));
    return std::string(campo.trimmedBytes());
}

std::string ARTICOLO_CERCATO(ui::TextEdit* codice, QPlainTextEdit* descrizione)
{
    using namespace ricerca_righe;
    std::string cercato = TESTO_CERCATO(codice->text(), LUNGHEZZA_CODICE);
    // Blanks alone count as nothing typed; clearing the box removes them, so that what it shows
    // agrees with the empty filter.
    if (cercato.empty()) {
        codice->clear();
        descrizione->setPlainText(QStringLiteral("TUTTI"));
        return cercato;
    }
    REC_ARTICOLO articolo = dati::nuovo<REC_ARTICOLO>();
    articolo.CODICE = codice->text().left(LUNGHEZZA_CODICE);
    // The lookup serves only the description box: its result does not change the key that is
    // returned.
    const auto ricerca = dati::CERCA_ARTICOLO(1, articolo, FILE_CODIFICHE());
    // a code no longer in the article file still filters
    descrizione->setPlainText(ricerca.trovato ? ricerca.trovato->record.DESCRIZIONE.text().trimmed()
                                              : QStringLiteral("ATTENZIONE, il codice digitato per la ricerca non è "
                                                               "presente nella tabella"));
    return cercato;
}

void CAMPO_ARTICOLO(QWidget* form, ui::FieldColumn& campi, ui::TextEdit*& codice, QPushButton*& elenco,
                    QPlainTextEdit*& descrizione)
{
    using namespace ricerca_righe;
    // The three pointers are references to the caller's own, which are set here; the caller must
    // not use them before this call.
    codice = campi.text("CODICE", QStringLiteral("Codice articolo"), 200, LUNGHEZZA_CODICE, ui::TextCase::Upper);
    elenco = ui::makeButton(form, "BARTICOLI", QStringLiteral("..."), ui::Focus::None);
    elenco->setToolTip(QStringLiteral("mostra la tabella"));
    campi.beside({elenco});
    descrizione = CASELLA_DI_LETTURA(campi, "Memo1", 420, 40);
}

void CAMPO_CONTO_RICAVI(QWidget* form, ui::FieldColumn& campi, ui::NumberEdit*& conto, QPushButton*& elenca,
                        ui::TextEdit*& descrizione)
{
    using namespace ricerca_righe;
    conto = campi.number("PNCNVN", QStringLiteral("Piano dei conti"), 100, {true, ui::Sign::WhenEmpty});
    conto->setMaxLength(LUNGHEZZA_CONTO);
    elenca = ui::makeButton(form, "BCATEGO", QStringLiteral("&Elenca"), ui::Focus::None);
    descrizione = ui::named(new ui::TextEdit, "DPNCNVN");
    descrizione->setReadOnly(true);
    // Read only and outside the focus order: the box displays the account's description, while the
    // account itself is typed in the number field.
    descrizione->setFocusPolicy(Qt::NoFocus);
    descrizione->setMinimumWidth(300);
    campi.beside({elenca, descrizione});
}

// The lists are taken by value and moved in, so a caller that moves them pays for no copy. Each
// row's documento must be a valid index into documenti, because elenco() uses it without a range
// check.
StampaRigheTrasporto::StampaRigheTrasporto(RigheTrasporto tipo, QString titolo,
                                           std::vector<DocumentoElencato> documenti, std::deque<RigaElencata> righe,
                                           QStringList totali)
    : m_tipo(tipo)
    , m_titolo(std::move(titolo))
    , m_documenti(std::move(documenti))
    , m_righe(std::move(righe))
    , m_totali(std::move(totali))
{
}

ElencoStock StampaRigheTrasporto::elenco() const
{
    using namespace ricerca_righe;
    using report::Align;
    // Each call builds a new table from the kept rows and leaves them as they were, so the list
    // can be drawn more than once.
    ElencoStock e;
    e.orientamento = QPageLayout::Landscape;
    e.disposizione = DISPOSIZIONE_RICERCA(CORPO, MEZZA_LARGHEZZA);
    const report::FontSizes ADATTA = ADATTA_RICERCA(CORPO);
    e.titolo = m_titolo;
    const bool dettagli = m_tipo == RigheTrasporto::Dettagli;
    // the frame's rules at 0, 9, 14, 56, 128, 136, 144, 152 and 160 "Z" from
    // the left edge; at 0, 9, 14, 68, 152 and 160 for the returns
    e.colonne = {{QStringLiteral("Data"), 9}, {QStringLiteral("Num."), 5}};
    if (dettagli) {
        e.colonne << ColonnaElenco{QStringLiteral("Titolare"), 42, Align::Center, true, ADATTA}
                  << ColonnaElenco{QStringLiteral("Descrizione"), 72, Align::Center, true, ADATTA}
                  << ColonnaElenco{QStringLiteral("Quantità"), 8, Align::Right}
                  << ColonnaElenco{QStringLiteral("Omaggio"), 8, Align::Right}
                  << ColonnaElenco{QStringLiteral("pr.Unit."), 8, Align::Right}
                  << ColonnaElenco{QStringLiteral("Tot.Imp."), 8, Align::Right};
    } else {
        // The returns have three figure columns fewer, 24 widths in all, shared equally by holder
        // and description: 9 + 5 + 54 + 84 + 8 is still 160, twice MEZZA_LARGHEZZA. A change to
        // one width must be balanced by another.
        e.colonne << ColonnaElenco{QStringLiteral("Titolare"), 54, Align::Center, true, ADATTA}
                  << ColonnaElenco{QStringLiteral("Descrizione"), 84, Align::Center, true, ADATTA}
                  << ColonnaElenco{QStringLiteral("Reso"), 8, Align::Right};
    }
    e.righe.reserve(m_righe.size());
    for (const RigaElencata& r : m_righe) {
        const DocumentoElencato& d = m_documenti[r.documento];
        // The cells must follow the order of e.colonne. The holder's cell is left empty, not
        // omitted, on the later lines of a document, or the description would slide into its
        // column. The description is decoded before the cut, so the limit counts characters.
        QStringList riga = {files::formatDayCount(d.data), QString::number(d.numero),
                            r.prima ? d.titolare : QString(),
                            suUnaRiga(files::fromCp1252(r.descrizione).left(DESCRIZIONE_STAMPATA)),
                            numero(r.quantita)};
        if (dettagli) {
            riga << numero(r.omaggi);
            // A line that is not of a sale stops after the gifts, with six cells for eight
            // columns, so price and amount stay blank.
            if (r.vendita)
                riga << numero(r.prezzo) << numero(r.importo);
        }
        e.righe.push_back(std::move(riga));
    }
    e.totali = m_totali;
    return e;
}

void StampaRigheTrasporto::draw(report::ReportCanvas& canvas)
{
    StampaElencoStock(elenco()).draw(canvas);
}

// Only a reference to the CSV is kept, so it must outlive this object. The headings go out here,
// hence nothing else should be written to it before.
UscitaRigheTrasporto::UscitaRigheTrasporto(FileCsv& csv, RigheTrasporto tipo)
    : m_csv(csv)
    , m_tipo(tipo)
{
    using namespace ricerca_righe;
    if (m_tipo == RigheTrasporto::Dettagli)
        m_csv.intestazione(TITOLI_DETTAGLI, SECONDA_DETTAGLI);
    else
        m_csv.intestazione(TITOLI_RESI, SECONDA_RESI);
}

// Adds one line to the list, then writes its CSV record from left to right, so the calls on m_csv
// must keep the order of the headings. A document none of whose lines is passed here appears in
// neither output.
void UscitaRigheTrasporto::riga(const dati::DocumentoDelPeriodo& elencato, const REC_DETTAGLIO& r)
{
    using namespace ricerca_righe;
    const REC_DOCUMENTO& documento = elencato.documento;
    const REC_DATI_DOCUMENTO& g = elencato.dati;
    const bool prima = m_primaDaElencare;
    m_primaDaElencare = false;
    if (prima) {
        // The list and the CSV take the holder from two different functions, so a change to its
        // text may be needed in both.
        m_documenti.push_back({documento.DATA, documento.NUMERO, dati::TITOLARE_DOCUMENTO(documento, g)});
        // written again on each line of the document
        m_inizioCsv = files::formatDayCount(documento.DATA).toStdString();
        m_inizioCsv.append(1, ';').append(std::to_string(documento.NUMERO)).append(1, ';');
        m_inizioCsv.append(dati::TITOLARE_DOCUMENTO_CSV(documento, g)).append(1, ';');
    }

    RigaElencata& e = m_righe.emplace_back();
    // The current document is the last one registered, so the lines of the third get index 2. The
    // flag starts as true, which ensures that the list is not empty here and the subtraction
    // cannot wrap around.
    e.documento = std::uint32_t(m_documenti.size() - 1);
    e.prima = prima;
    e.vendita = documento.CAUSALE == CAUSALE_VENDITA;
    // The separating blanks are fixed, so an empty field leaves its own behind: causal 0, code A1,
    // no lot, description BOX and no notes give "vendita A1  BOX ", with two blanks in the middle
    // and one at the end.
    const std::string_view parti[] = {dati::PAROLA_CAUSALE(documento.CAUSALE), r.CODICE.trimmedBytes(), " ",
                                      r.LOTTO.trimmedBytes(), " ", r.DESCRIZIONE.trimmedBytes(), " ",
                                      r.NOTE.trimmedBytes()};
    // The length is summed first so that the string can be filled without growing at each part.
    std::size_t lunghezza = 0;
    for (std::string_view p : parti)
        lunghezza += p.size();
    e.descrizione.reserve(lunghezza);
    for (std::string_view p : parti)
        e.descrizione += p;

    // m_inizioCsv already ends with its semicolon, so it goes through campoFinale, which adds
    // none, while the description goes through campo.
    m_csv.campoFinale({m_inizioCsv}).campo({e.descrizione});
    if (m_tipo == RigheTrasporto::Resi) {
        e.quantita = r.RESO;
        m_quantita += r.RESO;
        // no line ends with a semicolon
        m_csv.campoFinale({numeri::REALE_A_TESTO_ASCII(DECIMALI_CSV, r.RESO)});
        // The separator is added only when the notes follow, which happens on the document's first
        // line.
        if (prima)
            m_csv.aggiungi(QStringLiteral(";"));
    } else {
        // Returns are taken off before the amount is worked out: 10 delivered, 3 returned and a
        // price of 2 give a quantity of 7 and an amount of 14. Gifts are carried apart and do not
        // enter the amount.
        e.quantita = r.QUANTITA - r.RESO;
        e.omaggi = r.OMAGGI;
        e.prezzo = r.PREZZO;
        e.importo = e.quantita * r.PREZZO;
        m_quantita += e.quantita;
        m_omaggi += e.omaggi;
        m_csv.numero(e.quantita, DECIMALI_CSV).numero(e.omaggi, DECIMALI_CSV);
        // The net quantity and the gifts are summed for every causal, the amount for sales alone.
        // A row of another causal still holds its price and amount, but they are neither printed
        // nor added.
        if (e.vendita) {
            // the total is that of the amounts shown
            m_importi += e.importo;
            m_csv.numero(e.prezzo, DECIMALI_CSV).numero(e.importo, DECIMALI_CSV);
        } else {
            // Two empty fields stand in for price and amount, so that the notes, when they follow,
            // stay in the ninth column.
            m_csv.aggiungi(QStringLiteral(";;"));
        }
    }
    if (prima)
        m_csv.campoFinale({g.NOTE.trimmedBytes(), " ", g.RIFERIMENTI.trimmedBytes(), " ",
                           g.NOTE_PAGAMENTO.trimmedBytes()});
    m_csv.fineRiga();
}

std::unique_ptr<StampaRigheTrasporto> UscitaRigheTrasporto::stampa(const QString& titolo)
{
    using namespace ricerca_righe;
    // The totals are placed by column: four empty cells for date, number, holder and description
    // bring the first sum under the quantity. The empty cell added for the details stands under
    // the unit price, which is not summed.
    QStringList totali = {QString(), QString(), QString(), QString(), totale(m_quantita)};
    if (m_tipo == RigheTrasporto::Dettagli)
        totali << totale(m_omaggi) << QString() << totale(m_importi);
    // The documents and rows are moved out while the sums are not reset, so this must be the last
    // call on the writer.
    return std::make_unique<StampaRigheTrasporto>(m_tipo, titolo, std::move(m_documenti), std::move(m_righe),
                                                  std::move(totali));
}

namespace {

// The list of a search in the preview while the form keeps it.
class StampaTenuta : public report::ReportJob {
public:
    // The preview's job holds a share of the list and forwards to it, so the list outlives
    // whichever of form and preview lets go first.
    explicit StampaTenuta(std::shared_ptr<StampaRigheTrasporto> stampa)
        : m_stampa(std::move(stampa))
    {
    }
    QPageLayout::Orientation orientation() const override { return m_stampa->orientation(); }
    QString title() const override { return m_stampa->title(); }
    void draw(report::ReportCanvas& canvas) override { m_stampa->draw(canvas); }

private:
    std::shared_ptr<StampaRigheTrasporto> m_stampa;
};

} // namespace

TFRICERCA_RIGHE_TRASPORTO::TFRICERCA_RIGHE_TRASPORTO(const QString& nomeForm, const QString& nomeCsv,
                                                     std::vector<dati::ModoRicercaRighe> modi)
    : TFRICERCA_PERIODO({.nomeForm = nomeForm,
                         .titolo = QStringLiteral("Ricerca"),
                         .nomeCsv = nomeCsv,
                         .etichettaDal = QStringLiteral("Documenti emessi dal"),
                         .etichettaAl = QStringLiteral("al "),
                         .paginaSecondoModo =
                             [this] {
                                 // This runs when the page is asked for, not at construction. The
                                 // base is built before m_modi, so its constructor must not call
                                 // it. A mode with no page gives an empty string.
                                 const char* pagina = modo().pagina;
                                 return pagina ? QString::fromLatin1(pagina) : QString();
                             }})
    , m_modi(std::move(modi))
{
}

const dati::ModoRicercaRighe& TFRICERCA_RIGHE_TRASPORTO::modo() const
{
    // A MODO that matches no entry falls back to the first, so modi must hold at least one. The
    // reference points into m_modi and lasts as long as the form.
    const auto m = std::find_if(m_modi.begin(), m_modi.end(),
                                [](const dati::ModoRicercaRighe& r) { return r.modo == MODO; });
    return m != m_modi.end() ? *m : m_modi.front();
}

void TFRICERCA_RIGHE_TRASPORTO::FormShow()
{
    const dati::ModoRicercaRighe& m = modo();
    QString titolo = QString::fromUtf8(m.titolo);
    const bool deposito = m.lunghezzaTitolo > 0;
    // Set before the folder is worked out, which takes it as an argument. The zero clears a
    // deposit left in this global by an earlier form.
    DEPOSITO_DOCUMENTO = deposito ? DEPOSITO_CORRENTE.INTER1 : 0;
    // No blank is inserted, so the caption must bring its own, and the cut applies to the whole:
    // with a limit of 10, "DDT di " and "NAPOLI" give "DDT di NAP".
    if (deposito)
        titolo = (titolo + DEPOSITO_CORRENTE.RAGSOC.text().trimmed()).left(m.lunghezzaTitolo);
    setWindowTitle(titolo);
    m_registro = CARTELLA_DEL_TIPO(m.tipo, false, DEPOSITO_DOCUMENTO);
    // The base runs last, when the caption and the register already match MODO.
    TFRICERCA_PERIODO::FormShow();
}

void TFRICERCA_RIGHE_TRASPORTO::perOgniDocumento(
    const Periodo& periodo, const std::function<bool(const REC_DOCUMENTO&)>& scelta,
    const std::function<void(const dati::DocumentoDelPeriodo&)>& documento) const
{
    // The folder is the one FormShow stored, so the form must have been shown before a search.
    // Lines are read for each document that passes scelta, and a document it rejects costs no
    // reading of its files.
    dati::PER_OGNI_DOCUMENTO_DEL_PERIODO(
        periodo, {.cartella = m_registro, .scelta = scelta, .conRighe = [](const REC_DOCUMENTO&) { return true; }},
        documento);
}

std::unique_ptr<report::ReportJob> TFRICERCA_RIGHE_TRASPORTO::tieni(std::unique_ptr<StampaRigheTrasporto> stampa)
{
    // Replacing the pointer drops the form's share of the previous list, while a preview still
    // open on that list keeps its own. The form and the new preview then refer to the same list,
    // not to copies.
    m_stampa = std::move(stampa);
    return std::make_unique<StampaTenuta>(m_stampa);
}
