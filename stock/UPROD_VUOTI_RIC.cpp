/*
 * Turns the movements of returnable empties in a period into rows, a CSV and a landscape printout.
 * Showing the form loads the returnable articles, the code field and the customer button set two
 * optional filters, and cerca hands these to MOVIMENTI_VUOTI, which gives outgoing lines and
 * returns one common shape and sorts them by date. The CSV and the printout are both built from
 * those rows. The rows reuse the article record, with the direction in EAN13 and a composed text
 * in DESCRIZIONE.
 */
#include "stock/UPROD_VUOTI_RIC.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/TextEdit.h"
#include "stock/UKIT_MOVIMENTI.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

namespace {

const QString NOME_CSV_MOVIMENTI_VUOTI = QStringLiteral("RIC_MOVIMENTI.CSV");
constexpr int LUNGHEZZA_CODICE_RICERCA = 20;
// The text of a row as the printout shows it.
constexpr int LUNGHEZZA_TESTO_STAMPA = 140;
// Kinds of the registers of the deposits, whose folders end with the deposit's code.
constexpr std::int32_t REGISTRO_FATTURE_ACC_DEPOSITO = 6;
constexpr std::int32_t REGISTRO_DDT_DEPOSITO = 10;

// 10 points, the title between rules 6 line heights from the top, the rows from 8.5.
const DisposizioneElenco DISPOSIZIONE_MOVIMENTI_VUOTI = {
    .corpo = 10, .rigaTitolo = 6, .testaSopra = 7, .testaSotto = 8.5, .primaRiga = 8.5, .titoloTraRighe = true};

// The register of a document as the rows name it: its folder with the leading
// "\", a deposit's register without the deposit's code.
std::string testoRegistro(const dati::DocumentoRegistro& d)
{
    // The code is what follows the last underscore, so a folder "DDT_07" reads "\DDT_". Without an
    // underscore lastIndexOf returns -1 and left(0) keeps nothing, which leaves the backslash
    // alone.
    QString cartella = d.cartella;
    if (d.registro == REGISTRO_FATTURE_ACC_DEPOSITO || d.registro == REGISTRO_DDT_DEPOSITO)
        cartella = cartella.left(cartella.lastIndexOf(QLatin1Char('_')) + 1);
    return '\\' + cartella.toStdString();
}

// What a row says of itself: TIPO_BIRRA, a blank and DESCRIZIONE, each trimmed.
QString testoMovimento(const REC_ARTICOLO& r)
{
    return files::fromCp1252(std::string(r.TIPO_BIRRA.trimmedBytes()) + ' '
                             + std::string(r.DESCRIZIONE.trimmedBytes()));
}

QString numeroMovimento(double valore)
{
    return numeri::FORMATTA_NUMERO(0, 0, valore);
}

// A text of a row made of its parts, cut to the field's capacity; a part is
// trimmed only where the row's text says so, so a note's own leading blanks stay.
template <std::size_t N>
void componi(files::ShortString<N>& campo, std::initializer_list<std::string_view> parti)
{
    // The parts are joined in full before the field cuts them, so an overlong text loses its end:
    // in a movement's description the notes, being last, go first.
    std::string testo;
    for (const std::string_view p : parti)
        testo += p;
    campo.setBytes(testo);
}

} // namespace

namespace dati {

std::vector<REC_ARTICOLO> MOVIMENTI_VUOTI(const std::vector<REC_ARTICOLO>& articoli, const FiltroVuoti& filtro)
{
    std::vector<REC_ARTICOLO> righe;
    PER_OGNI_MOVIMENTO_VUOTI(
        articoli, REGISTRI_VUOTI(), filtro,
        [&](const UscitaVuoti& u) {
            const REC_DOCUMENTO& d = u.documento.documento;
            REC_ARTICOLO riga = u.articolo;
            riga.ID_RIFERIMENTO = d.CODICE_DITTA;
            riga.DATA = d.DATA;
            riga.QUANTITA = u.quantita;
            // Empties that went out are marked CARICO and returns SCARICO, which is how the CSV
            // and the printout pick the column. Swapping the two would also reverse the sign of
            // the difference.
            riga.EAN13 = DIREZIONE(TIPO_CARICO::CARICO);
            componi(riga.TIPO_BIRRA, {u.articolo.LOTTO.trimmedBytes(), " ", u.riga.DESCRIZIONE.bytes()});
            const std::string numero = std::to_string(d.NUMERO);
            componi(riga.DESCRIZIONE, {testoRegistro(u.documento), " n. ", numero, " ",
                                       d.RAGIONE_SOCIALE.trimmedBytes(), " ", u.riga.NOTE.bytes()});
            RIEMPI(riga);
            righe.push_back(riga);
        },
        [&](const REC_ARTICOLO& reso) {
            REC_ARTICOLO riga = reso;
            riga.LOTTO = QString();
            riga.EAN13 = DIREZIONE(TIPO_CARICO::SCARICO);
            // The name is blanked in the copy only, so the description below has to take it from
            // reso and not from riga.
            riga.TIPO_BIRRA = QString();
            componi(riga.DESCRIZIONE,
                    {"RIENTRO da ", reso.TIPO_BIRRA.trimmedBytes(), " ", reso.DESCRIZIONE.bytes()});
            RIEMPI(riga);
            righe.push_back(riga);
        });
    // each row before the first dated later: the rows of a day keep their order
    std::stable_sort(righe.begin(), righe.end(),
                     [](const REC_ARTICOLO& a, const REC_ARTICOLO& b) { return a.DATA < b.DATA; });
    // Written after the sort, so the file keeps the order of the rows returned. SITUAZIONE_VUOTI
    // writes to this same path, so the file does not belong to this search alone.
    files::writeRecords(PERCORSO_RIGHE_VUOTI(), righe);
    return righe;
}

} // namespace dati

void SCRIVI_CSV_MOVIMENTI_VUOTI(const std::vector<REC_ARTICOLO>& righe, FileCsv& csv)
{
    csv.intestazione({QStringLiteral("Data"), QStringLiteral("Uscite"), QStringLiteral("Rientri"),
                      QStringLiteral("Codice"), QStringLiteral("Note / Descrizione")},
                     QStringLiteral(" ;;;;;;;;;;"));
    for (const REC_ARTICOLO& r : righe) {
        csv.data(r.DATA);
        // Both quantity columns are filled on each row, with 0 on the side that does not apply, so
        // the code and the notes stay under their headings: 12 out gives 12 and 0, 12 back gives 0
        // and 12.
        if (E_UN_CARICO(r))
            csv.numero(r.QUANTITA, 5).testo(QStringLiteral("0"));
        else
            csv.testo(QStringLiteral("0")).numero(r.QUANTITA, 5);
        csv.campo({r.CODICE.trimmedBytes()})
            .campo({r.TIPO_BIRRA.trimmedBytes(), " ", r.DESCRIZIONE.trimmedBytes()})
            .fineRiga();
    }
}

ElencoStock ELENCO_MOVIMENTI_VUOTI(const std::vector<REC_ARTICOLO>& righe, const Periodo& periodo,
                                   const QDate& oggi)
{
    using report::Align;
    ElencoStock elenco{QPageLayout::Landscape, DISPOSIZIONE_MOVIMENTI_VUOTI,
                       QStringLiteral("Ricerca movimenti vuoti dal ") + files::formatDayCount(periodo.dal)
                           + QStringLiteral(" al ") + files::formatDayCount(periodo.al)
                           + QStringLiteral("  (stampa del ") + oggi.toString(QStringLiteral("dd/MM/yyyy"))
                           + QLatin1Char(')'),
                       {{QStringLiteral("Data"), 9, Align::Center},
                        {QStringLiteral("Uscite"), 9, Align::Right},
                        {QStringLiteral("Rientri"), 9, Align::Right},
                        {QStringLiteral("Codice"), 15, Align::Left, true},
                        {QStringLiteral("Descrizione / Note"), 88, Align::Left, true}}};
    double uscite = 0;
    double rientri = 0;
    for (const REC_ARTICOLO& r : righe) {
        const bool uscita = E_UN_CARICO(r);
        (uscita ? uscite : rientri) += r.QUANTITA;
        const QString quantita = numeroMovimento(r.QUANTITA);
        elenco.righe.push_back({files::formatDayCount(r.DATA), uscita ? quantita : QString(),
                                uscita ? QString() : quantita, r.CODICE.text().trimmed(),
                                testoMovimento(r).left(LUNGHEZZA_TESTO_STAMPA)});
    }
    // The five cells match the five columns, with the difference under the description. With 30
    // out and 12 back it is 18; it turns negative when more came back in the period than went out.
    elenco.totali = {QStringLiteral("TOTALI"), numeroMovimento(uscite), numeroMovimento(rientri), QString(),
                     QStringLiteral("(Differenza: ") + numeroMovimento(uscite - rientri) + QLatin1Char(')')};
    return elenco;
}

QString PERCORSO_MOVIMENTI_VUOTI_CSV()
{
    return files::joinPath(CARTELLA_TEMP, NOME_CSV_MOVIMENTI_VUOTI);
}

TFPROD_VUOTI_RIC::TFPROD_VUOTI_RIC()
    : TFRICERCA_PERIODO({.nomeForm = QStringLiteral("FPROD_VUOTI_RIC"),
                         .titolo = QStringLiteral("Ricerca i movimenti dei vuoti da rendere"),
                         .nomeCsv = NOME_CSV_MOVIMENTI_VUOTI,
                         .etichettaDal = QStringLiteral("Movimenti dal"),
                         .etichettaAl = QStringLiteral("al "),
                         .paginaManuale = QStringLiteral("15")})
{
    ui::FieldColumn& c = filtri();
    CODICE = c.text("CODICE", QStringLiteral("Codice prodotto"), 200, LUNGHEZZA_CODICE_RICERCA, ui::TextCase::Upper);
    BCODICE = ui::makeButton(this, "BCODICE", QStringLiteral("..."), ui::Focus::None);
    BCODICE->setToolTip(QStringLiteral("mostra la tabella"));
    c.beside({BCODICE});
    DESCOD = CASELLA_DI_LETTURA(c, "DESCOD", 420, 40, QString());
    Memo1 = CASELLA_DI_LETTURA(c, "Memo1", 420, 60, QString());
    BLISTA = ui::makeButton(this, "BLISTA", QStringLiteral("Filtra titolare"), ui::Focus::None);
    c.beside({BLISTA});

    connect(BCODICE, &QPushButton::clicked, this, [this] { BCODICEClick(); });
    connect(BLISTA, &QPushButton::clicked, this, [this] { BLISTAClick(); });
    ui::onExit(CODICE, [this] { CODICEExit(); });
}

void TFPROD_VUOTI_RIC::FormShow()
{
    TFRICERCA_PERIODO::FormShow();
    // The list is rebuilt at each showing, so the next search sees articles changed since the last
    // one. If building it throws, the assignment does not happen and the previous list stays.
    OPERAZIONE_PROTETTA([this] { m_articoli = dati::CREA_CODIFICHE_VUOTI(false); });
}

void TFPROD_VUOTI_RIC::azzera()
{
    // Each filter exists twice, as a member the search uses and as a text the user sees, so both
    // are cleared together. The last list is left alone and can still be read through elenco().
    Memo1->clear();
    m_cliente.reset();
    m_codice.clear();
    CODICE->clear();
    DESCOD->clear();
}

QWidget* TFPROD_VUOTI_RIC::primoCampo() const
{
    return CODICE;
}

void TFPROD_VUOTI_RIC::CODICEExit()
{
    // The cut comes before the trim, so leading blanks count toward the 20 characters. A field of
    // blanks alone ends up empty and means every code.
    m_codice = CODICE->text().left(LUNGHEZZA_CODICE_RICERCA).trimmed();
    if (m_codice.isEmpty()) {
        CODICE->clear();
        DESCOD->setPlainText(QStringLiteral("TUTTI"));
        return;
    }
    std::optional<REC_TABELLA> vuoto;
    OPERAZIONE_PROTETTA([&] { vuoto = CERCA_VUOTO(m_codice); });
    // a code missing from the table still searches the movements of exactly that code
    DESCOD->setPlainText(vuoto ? vuoto->STR240.text().trimmed()
                               : QStringLiteral("ATTENZIONE, il codice digitato per la ricerca non è presente nella "
                                                "tabella"));
}

void TFPROD_VUOTI_RIC::BCODICEClick()
{
    OPERAZIONE_PROTETTA([this] {
        // Only the fields are filled here: m_codice follows when CODICEExit runs, on leaving the
        // field or at the latest from leggiCriteri. A cancelled choice leaves the typed code as it
        // was.
        if (const std::optional<REC_TABELLA> vuoto = SCEGLI_VUOTO()) {
            CODICE->setText(vuoto->STR200.text().trimmed());
            DESCOD->setPlainText(vuoto->STR240.text().trimmed());
        }
    });
    CODICE->setFocus();
}

void TFPROD_VUOTI_RIC::BLISTAClick()
{
    BAPRI->hide();
    // The customer is dropped before the list opens, so leaving it without a choice removes the
    // filter and the search covers all customers again.
    m_cliente.reset();
    Memo1->setPlainText(QStringLiteral("TUTTI"));
    OPERAZIONE_PROTETTA([this] {
        const std::optional<REC_DITTA> cliente = SCEGLI_CLIENTE_VUOTI();
        if (!cliente)
            return;
        m_cliente = cliente->ID;
        Memo1->setPlainText(
            QStringList{UNISCI_TESTI({cliente->RAGSOC.text(), cliente->DENOM2.text()}),
                        UNISCI_TESTI({cliente->LOCALI.text(), cliente->PROVIN.text()}),
                        UNISCI_TESTI({cliente->PARIVA.text(), cliente->CODFIS.text()})}
                .join(QLatin1Char('\n')));
    });
}

bool TFPROD_VUOTI_RIC::leggiCriteri()
{
    // A search may start while the cursor is still in CODICE, before its exit has run; reading the
    // field again keeps m_codice equal to what is shown. Nothing is refused, since both filters
    // are optional.
    CODICEExit();
    return true;
}

std::unique_ptr<report::ReportJob> TFPROD_VUOTI_RIC::cerca(const Periodo& periodo, FileCsv& csv)
{
    const std::vector<REC_ARTICOLO> righe = dati::MOVIMENTI_VUOTI(m_articoli, {periodo, m_cliente, m_codice});
    SCRIVI_CSV_MOVIMENTI_VUOTI(righe, csv);
    // Kept in the member so that elenco() can still give it after the search. The print job is
    // built from that member, so the assignment has to come first.
    m_elenco = ELENCO_MOVIMENTI_VUOTI(righe, periodo, QDate::currentDate());
    return std::make_unique<StampaElencoStock>(*m_elenco);
}

void MOSTRA_PROD_VUOTI_RIC()
{
    ui::Form::instance<TFPROD_VUOTI_RIC>().showModal();
}
