/*
 * Works out what one piece of a conditioned product cost, starting from the load that recorded its
 * conditioning. ELENCA_CONDIZIONAMENTI lists the loads of a year, and PREPARA_COSTO_PRODOTTO sorts
 * the movements of the chosen load's brew into raw materials, packaging and products obtained.
 * COSTO_PRODOTTO then spreads the raw materials over the litres conditioned and the packaging over
 * the pieces, and adds running costs and excise. The form keeps the prepared product in m_prodotto
 * and the id it was read for in m_idLetto, so choosing the same load again does not read the
 * journals twice.
 */
#include "production/UPROD_COSTO_PRODOTTO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TextEdit.h"
#include "platform/ui/WaitCursor.h"
#include "stock/UKIT_MOVIMENTI.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Below these the brew has no litres conditioned, the product no pieces.
constexpr double LITRI_CONDIZIONATI_MINIMI = 1e-6;

// Holds the loads of the year listed last; ELENCA_CONDIZIONAMENTI writes it, and both the look-up
// by id and the choice from the list read it.
QString fileCondizionamenti()
{
    return FILE_TEMP(QStringLiteral("MOVIMENTI.DAT"));
}

// The movement's ID goes to RIGA_SCELTA along with the text, because a chosen load is later looked
// up by id and not by what the line says.
QString rigaCondizionamento(const REC_ARTICOLO& movimento)
{
    const REC_ARTICOLO m = dati::trimmed(movimento);
    // A date that formats to nothing is replaced by blanks, so the line still has something in the
    // date's place.
    QString data = files::formatDayCount(m.DATA);
    if (data.isEmpty())
        data = QString(14, QLatin1Char(' '));
    return RIGA_SCELTA(data + QStringLiteral(" CONDIZIONAMENTO ") + QStringLiteral(" Q.tà: ")
                           + numeri::FORMATTA_NUMERO(0, 0, m.QUANTITA) + QLatin1Char(' ') + m.CODICE.text()
                           + QLatin1Char(' ') + m.LOTTO.text() + QLatin1Char(' ') + m.DESCRIZIONE.text(),
                       m.ID);
}

// The text shown for the chosen load, one item per line; the lot's line is left out when the lot
// is blank.
QString descrizioneCondizionamento(const REC_ARTICOLO& m)
{
    QStringList righe{QStringLiteral("Condizionamento del ") + files::formatDayCount(m.DATA)
                          + QStringLiteral(" Cotta n. ") + QString::number(m.NUMERO) + QLatin1Char('/')
                          + QString::number(m.ANNO),
                      m.CODICE.text().trimmed(),
                      QStringLiteral("Quantità: ") + numeri::FORMATTA_NUMERO(0, 0, m.QUANTITA)};
    if (!m.LOTTO.trimmedBytes().empty())
        righe << QStringLiteral("Lotto: ") + m.LOTTO.text().trimmed();
    righe << m.DESCRIZIONE.text().trimmed() << QStringLiteral(" ");
    return righe.join(QLatin1Char('\n'));
}

} // namespace

namespace dati {

// The loads are listed in reverse journal order, the last recorded first. A year without a journal
// is read as empty, so it gives an empty list and the two work files are still rewritten, without
// the previous year's loads.
QStringList ELENCA_CONDIZIONAMENTI(int anno)
{
    std::vector<REC_ARTICOLO> carichi;
    files::RecordFile<REC_ARTICOLO>(FILE_MOVIMENTI(QString::number(anno), CODICE_DEPOSITO::PRINCIPALE),
                                    files::RecordFileBase::IfMissing::ReadEmpty)
        .scan([&](const REC_ARTICOLO& m) {
            // Both tests are needed: the kind picks the conditionings, E_UN_CARICO keeps only
            // those that are loads.
            if (m.TIPO_MOVIMENTO == TIPO_MOVIMENTO::CONDIZIONAMENTO && E_UN_CARICO(m))
                carichi.push_back(m);
            return true;
        });
    // Reversed before anything is written, so the records file, the text file and the returned
    // lines share one order.
    std::reverse(carichi.begin(), carichi.end());
    QStringList righe;
    files::TextWriter testo;
    for (const REC_ARTICOLO& m : carichi) {
        righe << rigaCondizionamento(m);
        testo.line(righe.back());
    }
    // the list's records and its lines, both or neither
    ESEGUI_IN_UNITA(QStringLiteral("ELENCO DEI CONDIZIONAMENTI"), [&] {
        files::writeRecords(fileCondizionamenti(), carichi);
        testo.save(FILE_TEMP(QStringLiteral("MOVIMENTI.TXT")));
    });
    return righe;
}

// One pass over the brew's movements fills three lists: raw materials (brew and additions),
// products obtained (conditionings) and the packaging of the chosen load alone. Rows added are
// noted in `nuovi` and completed afterwards with a single look-up of their codes.
ProdottoDaCostare PREPARA_COSTO_PRODOTTO(const REC_ARTICOLO& carico)
{
    ProdottoDaCostare p{carico, {}, {}, {}, std::nullopt, {}};
    // the records appended, described once the journals are read
    struct Nuovo {
        MaterieCosto* elenco;
        // An index, not a pointer to the row: the lists go on growing during the pass, and growth
        // may move the rows already there.
        std::size_t riga;
    };
    std::vector<Nuovo> nuovi;
    // The load's own year, which may differ from ANNO, the year of its brew: a brew of 2023
    // conditioned in January 2024 has ANNO 2023 and annoCarico 2024. The packaging test below
    // compares this year as well as the id.
    const QString annoCarico = ANNO_DI(carico.DATA);
    PER_OGNI_MOVIMENTO_DELLA_COTTA(carico.NUMERO, carico.ANNO, p.carichi, [&](const REC_ARTICOLO& m) {
        MaterieCosto* elenco = nullptr;
        switch (m.TIPO_MOVIMENTO) {
        case TIPO_MOVIMENTO::COTTA:
        case TIPO_MOVIMENTO::AGGIUNTA_COTTA:
            elenco = &p.materie;
            break;
        case TIPO_MOVIMENTO::CONDIZIONAMENTO:
            elenco = &p.ricavi;
            // Overwritten at each conditioning of the brew, whatever its product, so the last one
            // read gives the date proposed as the period's end.
            p.ultimoCondizionamento = m.DATA;
            break;
        case TIPO_MOVIMENTO::CONDIZIONAMENTO_MATERIALI:
            // the lines of the chosen load stand in its journal, with its id as
            // owner; another load's materials are that product's, even of the same lot
            if (m.ID_RIFERIMENTO != carico.ID || ANNO_DI(m.DATA) != annoCarico)
                return;
            elenco = &p.imballaggi;
            break;
        default:
            return;
        }
        // True when the movement made a new row; one merged into an existing row needs no second
        // description.
        if (elenco->unisci(m))
            nuovi.push_back({elenco, elenco->righe().size() - 1});
    });
    std::vector<std::string_view> codici;
    // These are views into the rows' own CODICE fields, so the lists must not grow or change their
    // codes while `codici` is in use. The loop below only changes other fields.
    for (const Nuovo& n : nuovi)
        codici.push_back(n.elenco->righe()[n.riga].CODICE.trimmedBytes());
    const auto codifiche = CODIFICHE_DEI_CODICI(codici);
    for (const Nuovo& n : nuovi) {
        REC_ARTICOLO& r = n.elenco->righe()[n.riga];
        const auto codifica = codifiche.find(r.CODICE.trimmedBytes());
        // A code with no entry in the look-up keeps the description its movement carried.
        if (codifica == codifiche.end())
            continue;
        r.DESCRIZIONE = codifica->second.descrizione.DESCRIZIONE;
        // From here on the rows of `ricavi` carry other values in two borrowed fields: SCADENZA is
        // the volume of a piece in litres and DATA its degrees Plato. COSTO_PRODOTTO reads them in
        // that sense, so neither may be treated as a date.
        if (n.elenco == &p.ricavi) {
            r.SCADENZA = codifica->second.descrizione.VOLUME;
            r.DATA = codifica->second.descrizione.GRADO_PLATO;
        }
    }
    // The three files describe the same load, so they are replaced in one unit and not one by one.
    ESEGUI_IN_UNITA(QStringLiteral("MATERIALI DEL PRODOTTO"), [&] {
        files::writeRecords(FILE_MATERIE_PRIME_COSTO(), p.materie.righe());
        files::writeRecords(FILE_TEMP(QStringLiteral("IMBALLAGGI.DAT")), p.imballaggi.righe());
        files::writeRecords(FILE_TEMP(QStringLiteral("RICAVI.TAB")), p.ricavi.righe());
    });
    return p;
}

// The letters in the texts name the terms of the final formula, [(E + H) x L + N + O], with E the
// running cost per litre from the period. The materials in `p` are priced in place, so a caller
// wanting them unpriced must pass a copy.
std::optional<std::vector<RigaCosto>> COSTO_PRODOTTO(ProdottoDaCostare& p, const Periodo& periodo)
{
    using P = RigaCosto::Posto;
    const std::optional<FunzionamentoPeriodo> funzionamento =
        FUNZIONAMENTO_DEL_PERIODO(periodo, {{TIPO_ARTICOLO::MP, &p.materie}, {TIPO_ARTICOLO::CN, &p.imballaggi}});
    // Without running costs for the period there is no report at all, not even a title.
    if (!funzionamento)
        return std::nullopt;
    const CostiFunzionamento& costi = funzionamento->costi;
    const ImpostazioniCosti& impostazioni = funzionamento->impostazioni;

    const QString codice = p.carico.CODICE.text().trimmed();
    const QString lotto = p.carico.LOTTO.text().trimmed();
    const QString prodotto = codice + QStringLiteral(", lotto: ") + lotto;
    std::vector<RigaCosto> righe{
        {P::Titolo,
         QStringLiteral("Calcolo dei costi per la produzione del Lotto: ") + lotto + QStringLiteral("  Articolo: ")
             + codice,
         true},
        {P::Titolo, p.carico.DESCRIZIONE.text().trimmed()}};
    RIGHE_FUNZIONAMENTO(TESTO_PERIODO_COSTI(periodo), *funzionamento,
                        QStringLiteral(" - A) Totali litri di mosto prodotti di tutti i tipi di birra"),
                        QStringLiteral("Costi ed ammortamenti per tutte le produzioni"), righe);

    righe.push_back({P::Intestazione, QStringLiteral("Costi materie prime di TUTTO IL LOTTO: ")});
    // Shared by the two RIGHE_MATERIE calls, raw materials here and packaging further down.
    ArticoliCosti articoli;
    // Must come before both RIGHE_MATERIE calls, which are given these loads for the pricing.
    p.carichi.leggi(periodo.annoDal, periodo.annoAl);
    const double F = RIGHE_MATERIE(p.materie, p.carichi, articoli, periodo, righe);
    righe.push_back({P::Lettera, QStringLiteral(" - F) Totale costi delle materie prime di tutto il lotto: ")
                                     + numeri::FORMATTA_NUMERO(0, 2, F) + QStringLiteral(" €")});

    double G = 0;
    double I = 0;
    double L = 0;
    double plato = 0;
    for (const REC_ARTICOLO& r : p.ricavi.righe()) {
        G += r.QUANTITA * r.SCADENZA;
        if (equalTrimmed(r.CODICE, p.carico.CODICE) && equalTrimmed(r.LOTTO, p.carico.LOTTO)) {
            I = r.QUANTITA;
            L = r.SCADENZA;
            plato = r.DATA;
        }
    }
    righe.push_back({P::Lettera, QStringLiteral(" - G) Totali litri CONDIZIONATI del lotto: ")
                                     + numeri::FORMATTA_NUMERO(0, 0, G) + QStringLiteral(" Lt")});
    if (G <= LITRI_CONDIZIONATI_MINIMI || I <= 0)
        return righe;

    const double H = F / G;
    righe.push_back({P::Lettera,
                     QStringLiteral(" - H) Costo delle materie prime per ogni litro condizionato (F/G)= ")
                         + numeri::FORMATTA_NUMERO(0, 2, H) + QStringLiteral(" €"),
                     true});
    righe.push_back({P::Lettera, QStringLiteral(" - I) Numero totale dei pezzi condizionati del prodotto: ") + prodotto
                                     + QStringLiteral(": n. ") + numeri::FORMATTA_NUMERO(0, 0, I)});
    righe.push_back({P::Lettera, QStringLiteral(" - L) Volume unitario del prodotto: ") + prodotto
                                     + QStringLiteral(": ") + numeri::FORMATTA_NUMERO(0, 0, L)
                                     + QStringLiteral(" Lt")});
    righe.push_back(
        {P::Intestazione,
         QStringLiteral("Costi per condizionamento, etichettatura ed imballaggi del prodotto: ") + prodotto});
    // Appends the packaging lines to the report and returns their sum, so the heading has to be
    // pushed before and the total M after.
    const double M = RIGHE_MATERIE(p.imballaggi, p.carichi, articoli, periodo, righe);
    righe.push_back({P::Lettera, QStringLiteral(" - M) Costo complessivo del condizionamento: ")
                                     + numeri::FORMATTA_NUMERO(0, 2, M) + QStringLiteral(" €")});
    const double N = M / I;
    // Excise on a single piece: its litres are turned into hectolitres, then multiplied by Plato
    // and rate. A piece of 0.5 litres at 12 Plato and a rate of 3 gives 0.005 x 12 x 3 = 0.18.
    const double O = L / 100 * plato * impostazioni.accisa;
    // E and H are per litre and need the piece's volume; N and O are per piece already. With E
    // 0.40, H 300 / 600 = 0.50, L 0.5, N 120 / 1000 = 0.12 and O 0.18, the total is 0.45 + 0.12 +
    // 0.18 = 0.75.
    const double totale = ((costi.E + H) * L) + N + O;
    righe.push_back(
        {P::Lettera,
         QStringLiteral(" - N) Costo condizionamento, etichettatura e imballaggio per ogni unità (M / I)= ")
             + numeri::FORMATTA_NUMERO(0, 2, N) + QStringLiteral(" €"),
         true});
    righe.push_back({P::Lettera,
                     QStringLiteral(" - O) Accisa per ogni unità: ")
                         + CALCOLO_ACCISA(impostazioni.accisa, QStringLiteral("L"), plato, O),
                     true});
    righe.push_back({P::Lettera,
                     QStringLiteral("TOTALE COSTI per la produzione di ogni unità dell'articolo: ") + codice
                         + QStringLiteral(" Lotto: ") + lotto + QStringLiteral(" [(E + H) x L + N + O]= ")
                         + numeri::FORMATTA_NUMERO(0, 2, totale) + QStringLiteral(" €"),
                     true});
    return righe;
}

} // namespace dati

// m_elenco is built as soon as its combo exists and is given caricaScelto, the one place where a
// choice becomes a prepared product.
TFPROD_COSTO_PRODOTTO::TFPROD_COSTO_PRODOTTO()
    : TFCOSTI(QStringLiteral("FPROD_COSTO_PRODOTTO"), QStringLiteral("Costi di un prodotto condizionato"))
{
    auto* colonna = new QVBoxLayout(this);
    ui::FieldColumn campi(new QFormLayout);
    campoAnno(campi, QStringLiteral("Anno della condizionamento"));
    CELENCO = campi.combo("CELENCO", QStringLiteral("Seleziona:"), 760, true);
    m_elenco.emplace(CELENCO, [this] { return caricaScelto(); });
    colonna->addLayout(campi.layout());
    colonna->addLayout(ui::buttonRow(
        this, {{&BLISTA, "BLISTA", QStringLiteral("Seleziona da lista"), [this] { BLISTAClick(); }},
               {&SpeedButton1, "SpeedButton1", QStringLiteral("Aggiorna l'elenco"), [this] { SpeedButton1Click(); },
                ui::Focus::None},
               ui::stretch()}));
    ui::FieldColumn periodo(new QFormLayout);
    campoDescrizione(periodo, 90);
    campiPeriodo(periodo);
    colonna->addLayout(periodo.layout());
    colonna->addStretch(1);
    colonna->addLayout(ui::buttonRow(this, {bottoneConferma(), ui::stretch(), bottoneAbbandona()}));

    ui::setFocusOrder({INTER2, CELENCO, DADATNMC, BCONF, BLISTA, BABBANDONA});
    ui::onExit(INTER2, [this] { INTER2Exit(); });
}

// m_idLetto has to go together with m_prodotto: if it stayed, choosing the same load again would
// count as already read and caricaScelto would answer false for want of a product.
void TFPROD_COSTO_PRODOTTO::azzeraScelta()
{
    m_prodotto.reset();
    m_idLetto.reset();
    OPERAZIONE_PROTETTA([] {
        ESEGUI_IN_UNITA(QStringLiteral("MATERIALI DEL PRODOTTO"), [] {
            for (const char* nome : {"RICAVI.TAB", "MATERIEPRIME.DAT", "IMBALLAGGI.DAT"})
                files::writeRecords<REC_ARTICOLO>(FILE_TEMP(QLatin1String(nome)), {});
        });
    });
    CELENCO->setEditText(QString());
    // Protected apart from the emptying of the files, so the year step is a separate operation
    // with its own error handling.
    OPERAZIONE_PROTETTA([this] { passoAnno(); });
    CELENCO->setFocus();
}

// True means that a year could be read from the field, not that the list was made anew; whether it
// was only decides the focus. Errors are left to the callers, each of which wraps the call in
// OPERAZIONE_PROTETTA.
bool TFPROD_COSTO_PRODOTTO::passoAnno()
{
    const std::optional<int> anno = annoDigitato();
    if (!anno)
        return false;
    const bool elencato = elencaAnno(*anno, [&] {
        const ui::WaitCursor clessidra;
        m_elenco->carica(dati::ELENCA_CONDIZIONAMENTI(*anno));
    });
    if (elencato)
        CELENCO->setFocus();
    return true;
}

// Turns the load chosen in the combo into m_prodotto and answers whether a product is ready to be
// costed. The load already read is not prepared again.
bool TFPROD_COSTO_PRODOTTO::caricaScelto()
{
    const std::optional<std::int32_t> id = m_elenco->idScelto();
    if (!id)
        return false;
    if (id == m_idLetto)
        return m_prodotto.has_value();
    bool letto = false;
    OPERAZIONE_PROTETTA([&] {
        // Looked up in the list's work file and not in the journal, so only a load of the list
        // made last can be found.
        const auto carico = dati::CERCA_ARTICOLO_PER_ID(*id, fileCondizionamenti());
        if (!carico)
            return;
        DESCOTTA->setPlainText(descrizioneCondizionamento(carico->record));
        m_prodotto = dati::PREPARA_COSTO_PRODOTTO(carico->record);
        // Set only once the preparation has succeeded; after a failure the id stays as it was, and
        // choosing the load again makes a new attempt.
        m_idLetto = id;
        fineDelPeriodo(m_prodotto->ultimoCondizionamento);
        letto = true;
    });
    // a load no longer in the list leaves the previous choice in force
    return letto || m_prodotto.has_value();
}

// Leaving the year field without having changed it does not start the year step.
void TFPROD_COSTO_PRODOTTO::INTER2Exit()
{
    if (!untouched())
        OPERAZIONE_PROTETTA([this] { passoAnno(); });
}

// The list is offered only when the year step succeeds. Loading the choice stays outside the
// protected block because caricaScelto protects its own reading, and the focus moves to the period
// only if a product is ready.
void TFPROD_COSTO_PRODOTTO::BLISTAClick()
{
    bool scelto = false;
    OPERAZIONE_PROTETTA([&] {
        // the list is made again, whatever year it was last made for
        dimenticaElenco();
        scelto = passoAnno() && m_elenco->scegliDaLista(fileCondizionamenti(), rigaCondizionamento);
    });
    if (scelto && caricaScelto())
        DADATNMC->setFocus();
}

// Forgetting the id makes the next caricaScelto read the journals again even for the same load;
// until then m_prodotto stays as it is.
void TFPROD_COSTO_PRODOTTO::SpeedButton1Click()
{
    m_idLetto.reset();
    OPERAZIONE_PROTETTA([this] { passoAnno(); });
}

// Two ways to fail before the choice is checked: the year step raised an error, or it ran but
// found no usable year.
bool TFPROD_COSTO_PRODOTTO::leggiScelta()
{
    bool anno = false;
    if (!OPERAZIONE_PROTETTA([&] { anno = passoAnno(); }) || !anno)
        return false;
    return m_elenco->controllaScelta();
}

// Needs m_prodotto to be set, as it is dereferenced without a test.
std::optional<std::vector<RigaCosto>> TFPROD_COSTO_PRODOTTO::calcola(const Periodo& periodo)
{
    // the materials as read, whatever an earlier computation priced them at
    dati::ProdottoDaCostare prodotto = *m_prodotto;
    return dati::COSTO_PRODOTTO(prodotto, periodo);
}

void MOSTRA_PROD_COSTO_PRODOTTO()
{
    ui::Form::instance<TFPROD_COSTO_PRODOTTO>().showModal();
}
