/*
 * Edits the commercial agents: to the code table's form it adds the area manager, the commission
 * rates and a grid of rates per article. The grid works on a temporary file, which preparaElenco
 * builds from the article table and caricaTariffe overlays with the agent's stored rates. Rates of
 * articles that the filter hides wait in m_fuoriElenco, so that the temporary file and this vector
 * together are the state being edited. On saving, fileCollegati merges both with the stored rates
 * into the agent's own file.
 */
#include "masterdata/UTAB_AGENTI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_TABELLE.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/TextEdit.h"
#include "platform/ui/WaitCursor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace {

// An agent's and his area manager's rates.
constexpr int DECIMALI_PROVVIGIONE = 5;
// A rate of an article.
constexpr int DECIMALI_PER_ARTICOLO = 3;
// An article's rate cell takes no character once it holds more than 9.
constexpr int LUNGHEZZA_CELLA = 10;
// An area manager both of whose rates are within this of 0 is no area manager.
constexpr double PROVVIGIONE_MINIMA_CAPO_AREA = 0.000001;
constexpr int CARATTERI_DESCRIZIONE = 35;
constexpr int LUNGHEZZA_NOME = 80;
constexpr int LARGHEZZA_PROVVIGIONE = 100;

// The base form handles the name and the first rate from this description; the other three rates
// and the area manager are added by the constructor and bound through m_legame.
const MembroTabella AGENTI = {
    "FTAB_AGENTI",
    {{QStringLiteral("AGENTI.TAB"), QStringLiteral("Agenti di commercio")}},
    QStringLiteral("Agente"),
    LUNGHEZZA_NOME,
    {{Colonna::DOUBL1, QStringLiteral("per bottiglie %"), DECIMALI_PROVVIGIONE}},
    QStringLiteral("4"),
    false,
    false,
    true, // a second "CONFERMA" writes the agent no second time
};

// The options of RPRODOTTI.
enum Prodotti { SOLO_VENDITA, TUTTI };

// PERCORSO_PROVVIGIONI_AGENTE builds names from these two (id 12 gives PERCAGENTE_12.DAT) and
// NUOVO_ID_AGENTE searches by them, so both must go on sharing them.
const QString PREFISSO_PROVVIGIONI = QStringLiteral("PERCAGENTE_");
const QString ESTENSIONE_PROVVIGIONI = QStringLiteral(".DAT");

QString filePercentuali()
{
    return files::joinPath(CARTELLA_TEMP, QStringLiteral("PERCAGENTE.APP"));
}

QString fileCodifiche()
{
    return files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("CODIFICHE.TAB"));
}

// The record of the same article (codes compared trimmed), if any.
const REC_ARTICOLO* conCodice(const std::vector<REC_ARTICOLO>& tariffe, const REC_ARTICOLO& articolo)
{
    const auto trovata = std::find_if(tariffe.begin(), tariffe.end(), [&](const REC_ARTICOLO& t) {
        return t.CODICE.trimmedBytes() == articolo.CODICE.trimmedBytes();
    });
    // Points into the vector passed in, so it holds good only until that vector grows or goes
    // away.
    return trovata == tariffe.end() ? nullptr : &*trovata;
}

// In the rates files DATA is the agent's percentage and VALORE1 the area manager's, as the grid's
// columns show.
void copiaTariffe(const REC_ARTICOLO& da, REC_ARTICOLO& a)
{
    a.DATA = da.DATA;
    a.VALORE1 = da.VALORE1;
}

// A rate field standing on the right of the last row, with its caption.
ui::NumberEdit* provvigioneAccanto(ui::FieldColumn& campi, QWidget* form, const char* nome, const QString& didascalia)
{
    auto* numero = ui::named(new ui::NumberEdit({}, form), nome);
    numero->setFixedWidth(LARGHEZZA_PROVVIGIONE);
    auto* etichetta = new QLabel(didascalia, form);
    etichetta->setBuddy(numero);
    campi.beside({etichetta, numero});
    return numero;
}

} // namespace

QString PERCORSO_PROVVIGIONI_AGENTE(std::int32_t id)
{
    return files::joinPath(CARTELLA_DATI_GEN, PREFISSO_PROVVIGIONI + QString::number(id) + ESTENSIONE_PROVVIGIONI);
}

// A deleted agent leaves his rates file, and customers and documents may still
// name his id: the rates files count as agents, so no new agent takes that id.
std::int32_t NUOVO_ID_AGENTE(const QString& percorsoAgenti)
{
    // With 7 as the highest id in the table and PERCAGENTE_9.DAT still in the folder, the maximum
    // is 9, and the next id is sought from there.
    const std::int32_t massimo =
        std::max(dati::idMassimo<REC_TABELLA>(percorsoAgenti),
                 NUMERO_PIU_ALTO_NEI_NOMI(CARTELLA_DATI_GEN, PREFISSO_PROVVIGIONI, ESTENSIONE_PROVVIGIONI));
    return dati::prossimoId(massimo, percorsoAgenti);
}

TFTAB_AGENTI::TFTAB_AGENTI()
    : TFTAB_CODICI(AGENTI)
{
    QFormLayout* righe = campi().layout();
    // Rows count from 0: the caption goes in second, between the name and the first rate.
    righe->insertRow(1, new QLabel(QStringLiteral("Provvigioni nette all'agente su imponibile venduto: "), this));
    // Placed beside the last row, which is still that of DOUBL1; it has to come before the combo
    // adds a row of its own.
    DOUBL3 = provvigioneAccanto(campi(), this, "DOUBL3", QStringLiteral("per altro %"));

    STR240 = campi().combo("STR240", QStringLiteral("Capo Area"), 420, true);
    STR240->lineEdit()->setMaxLength(LUNGHEZZA_NOME);
    STR240->setCompleter(nullptr); // the name is taken as typed, never completed
    campi().beside({new QLabel(QStringLiteral("da compilare solo se l'agente dipende da un capo area"), this)});

    righe->addRow(new QLabel(QStringLiteral("Provvigioni spettanti al capo area sulle vendite dell'agente:"), this));
    DOUBL2 = campi().number("DOUBL2", QStringLiteral("per bottiglie %"), LARGHEZZA_PROVVIGIONE);
    DOUBL4 = provvigioneAccanto(campi(), this, "DOUBL4", QStringLiteral("per altro %"));

    // The fields count from 1 and the array from 0: DOUBL2 is bound to DOUBL[1], DOUBL4 to
    // DOUBL[3]. The accessor returns a reference, so one function serves both reading and writing.
    const auto provvigione = [](std::size_t k) { return [k](REC_TABELLA& r) -> double& { return r.DOUBL[k]; }; };
    const auto automatici = LegameRecord<REC_TABELLA>::Decimali::Automatici;
    m_legame.numero(DOUBL2, provvigione(1), DECIMALI_PROVVIGIONE, automatici)
        .numero(DOUBL3, provvigione(2), DECIMALI_PROVVIGIONE, automatici)
        .numero(DOUBL4, provvigione(3), DECIMALI_PROVVIGIONE, automatici);

    STGRID = ui::named(new ui::StringGrid(this), "STGRID");
    STGRID->setFixedSize(720, 320);
    righe->addRow(STGRID);
    m_griglia.emplace(
        STGRID,
        std::vector<ColonnaGriglia<REC_ARTICOLO>>{
            colonnaFissa<REC_ARTICOLO>(QStringLiteral("Codice / Descrizione "), 530,
                                       [](const REC_ARTICOLO& a) {
                                           // The description is cut to 35 characters first and
                                           // trimmed afterwards, so a cut that falls after a space
                                           // leaves none at the end.
                                           return a.CODICE.text().trimmed() + QLatin1Char('-') +
                                                  a.DESCRIZIONE.text().left(CARATTERI_DESCRIZIONE).trimmed();
                                       }),
            colonnaNumero<REC_ARTICOLO>(QStringLiteral("% Agente"), 80, &REC_ARTICOLO::DATA, DECIMALI_PER_ARTICOLO),
            colonnaNumero<REC_ARTICOLO>(QStringLiteral("% Capo Area"), 80, &REC_ARTICOLO::VALORE1,
                                        DECIMALI_PER_ARTICOLO)},
        LUNGHEZZA_CELLA, BCONF, ui::Refusal::Silent);

    RPRODOTTI = ui::named(new ui::RadioGroup(QStringLiteral("Filtra i prodotti in elenco"),
                                             {QStringLiteral("Solo  per la vendita"), QStringLiteral("Tutti")}, 2, this),
                          "RPRODOTTI");
    // Set before the signal is connected, so this first choice does not run RPRODOTTIClick during
    // construction.
    RPRODOTTI->setItemIndex(SOLO_VENDITA);
    righe->addRow(RPRODOTTI);
    connect(RPRODOTTI, &ui::RadioGroup::itemClicked, this, [this] { RPRODOTTIClick(); });

    ui::setFocusOrder({STR200, DOUBL1, DOUBL3, STR240, DOUBL2, DOUBL4, STGRID, BCONF, RPRODOTTI});
}

ArchivioChiavi<REC_TABELLA> TFTAB_AGENTI::archivio() const
{
    ArchivioChiavi<REC_TABELLA> agenti = TFTAB_CODICI::archivio();
    agenti.mantieneId = true; // customers and documents name the agent by his id
    // An id already present is kept, so the links to the agent stay valid; only an id of 0 gets a
    // new one. The work is done on a copy because the record arrives const.
    agenti.inserisci = [](const QString& percorso, const REC_TABELLA& nuovo) {
        REC_TABELLA agente = nuovo;
        if (agente.ID == 0)
            agente.ID = NUOVO_ID_AGENTE(percorso);
        return dati::INSERISCI_TABELLA(1, percorso, agente);
    };
    return agenti;
}

void TFTAB_AGENTI::svuotaCampi()
{
    // Called without rates: the grid starts with each article at 0 and nothing is left of the
    // agent shown before.
    preparaElenco(false);
    TFTAB_CODICI::svuotaCampi();
    STR240->clear();
    protetto([this] {
        STR240->addItems(TESTI_TABELLA(archivio().percorso));
    });
    // Adding items to an empty combo box makes the first one current, which would propose an area
    // manager nobody chose; index and text are both reset.
    STR240->setCurrentIndex(-1);
    STR240->setEditText({});
    DOUBL2->clear();
    DOUBL3->clear();
    DOUBL4->clear();
}

void TFTAB_AGENTI::mostra(const REC_TABELLA& riga)
{
    TFTAB_CODICI::mostra(riga);
    m_legame.mostra(riga);
    STR240->setCurrentIndex(-1);
    STR240->setEditText({});
    if (riga.CHIRIF < 1) {
        DOUBL2->clear();
    } else {
        protetto([&] {
            // The area manager is looked up by id and shown under the name he has now, not under
            // the one stored in the agent's STR240. An id no longer in the table leaves the combo
            // empty.
            if (const auto capo = dati::cercaId<REC_TABELLA>(archivio().percorso, riga.CHIRIF)) {
                const QString nome = capo->STR200.text();
                // findText may give -1, which empties the edit line, so the text is set after the
                // index.
                STR240->setCurrentIndex(STR240->findText(nome));
                STR240->setEditText(nome);
            }
        });
    }
    caricaTariffe(dati::idOf(riga));
}

// A negative rate is refused. An area manager without a name, or with no rate
// at all, is dropped with both his rates; any rate that is not 0 keeps him. A
// name that is no agent's is kept, with no manager's id.
bool TFTAB_AGENTI::componi(REC_TABELLA& riga)
{
    TFTAB_CODICI::componi(riga);
    m_legame.compila(riga);
    // Listed in the order the fields are met on the form, so the focus goes to the first negative
    // one; the number is the place in DOUBL.
    const std::pair<ui::NumberEdit*, std::size_t> provvigioni[] = {{DOUBL1, 0}, {DOUBL3, 2}, {DOUBL2, 1}, {DOUBL4, 3}};
    for (const auto& [campo, k] : provvigioni) {
        if (riga.DOUBL[k] < 0) {
            ui::information(QStringLiteral("La provvigione non può essere negativa"));
            campo->setFocus();
            return false;
        }
    }
    const QString capo = STR240->currentText();
    // "!" is the character right after the space, so an empty name or one that begins with a space
    // counts as missing. Negative rates were refused above, so here both comparisons mean
    // practically 0: rates 0 and 1.5 keep the manager, 0 and 0 drop him.
    if (capo < QStringLiteral("!") ||
        (riga.DOUBL[1] <= PROVVIGIONE_MINIMA_CAPO_AREA && riga.DOUBL[3] <= PROVVIGIONE_MINIMA_CAPO_AREA)) {
        riga.CHIRIF = 0;
        riga.DOUBL[1] = 0;
        riga.DOUBL[3] = 0;
        riga.STR240.blank();
        return true;
    }
    riga.STR240.setText(capo);
    const int voce = STR240->findText(capo);
    if (voce < 0)
        return true;
    STR240->setCurrentIndex(voce);
    // The combo holds names alone, so the id is fetched from the table by name. The result of the
    // protected read is returned, so that a failure there is not taken for a completed record.
    return protetto([&] {
        REC_TABELLA chiave = dati::nuovo<REC_TABELLA>();
        chiave.STR200.setText(capo);
        if (const auto agente = dati::cercaChiave(archivio(), chiave))
            riga.CHIRIF = agente->ID;
    });
}

void TFTAB_AGENTI::RPRODOTTIClick()
{
    preparaElenco(true);
}

std::vector<REC_ARTICOLO> TFTAB_AGENTI::tariffeInCorso() const
{
    // The two parts do not overlap: preparaElenco puts into m_fuoriElenco just the articles absent
    // from the list it writes.
    std::vector<REC_ARTICOLO> tariffe = files::readRecords<REC_ARTICOLO>(filePercentuali());
    tariffe.insert(tariffe.end(), m_fuoriElenco.begin(), m_fuoriElenco.end());
    return tariffe;
}

void TFTAB_AGENTI::preparaElenco(bool conTariffe)
{
    if (!conTariffe)
        m_fuoriElenco.clear();
    protetto([&] {
        const ui::WaitCursor attesa;
        std::vector<REC_ARTICOLO> inCorso;
        std::vector<REC_ARTICOLO> memorizzate;
        if (conTariffe) {
            // Must be read before the temporary file is overwritten below.
            inCorso = tariffeInCorso();
            // Needed for articles that now appear for the first time: caricaTariffe gave stored
            // rates just to those listed at that moment.
            if (rigaInVista())
                memorizzate = files::readRecords<REC_ARTICOLO>(PERCORSO_PROVVIGIONI_AGENTE(dati::idOf(*rigaInVista())));
        }
        const bool tutti = RPRODOTTI->itemIndex() == TUTTI;
        std::vector<REC_ARTICOLO> elenco;
        for (REC_ARTICOLO articolo :
             files::RecordFile<REC_ARTICOLO>(fileCodifiche(), files::RecordFileBase::IfMissing::Create).readAll()) {
            if (!tutti && articolo.TIPO_MOVIMENTO != 0)
                continue; // not offered in sales documents
            // What the article's own record holds in these two fields is no percentage, so it is
            // cleared before rates go in.
            articolo.DATA = 0;
            articolo.VALORE1 = 0;
            // The rates being edited come before the stored ones. A 0 in the temporary file counts
            // as well, so a rate the user has zeroed does not come back from the agent's file.
            if (const REC_ARTICOLO* tariffe = conCodice(inCorso, articolo))
                copiaTariffe(*tariffe, articolo);
            else if (const REC_ARTICOLO* memorizzata = conCodice(memorizzate, articolo))
                copiaTariffe(*memorizzata, articolo);
            elenco.push_back(articolo);
        }
        std::vector<REC_ARTICOLO> fuoriElenco;
        for (const REC_ARTICOLO& tariffe : inCorso) {
            if (!conCodice(elenco, tariffe))
                fuoriElenco.push_back(tariffe);
        }
        files::writeRecords(filePercentuali(), elenco);
        // Replaced only after the file is written: if the writing throws, the hidden rates are
        // still there.
        m_fuoriElenco = std::move(fuoriElenco);
        m_griglia->carica(filePercentuali());
    });
}

// The stored rates take the place of those typed for the same article; the
// articles the agent has none for keep what was typed.
void TFTAB_AGENTI::caricaTariffe(std::int32_t id)
{
    if (id <= 0)
        return;
    protetto([&] {
        const auto memorizzate = files::readRecords<REC_ARTICOLO>(PERCORSO_PROVVIGIONI_AGENTE(id));
        // Without stored rates the list stays as it is.
        if (memorizzate.empty())
            return;
        std::vector<REC_ARTICOLO> elenco = files::readRecords<REC_ARTICOLO>(filePercentuali());
        for (REC_ARTICOLO& articolo : elenco) {
            if (const REC_ARTICOLO* memorizzata = conCodice(memorizzate, articolo))
                copiaTariffe(*memorizzata, articolo);
        }
        files::writeRecords(filePercentuali(), elenco);
        // The stored rates replace the hidden typed ones too. Left here, the old ones would win
        // over the agent's file in preparaElenco and on saving.
        std::erase_if(m_fuoriElenco, [&](const REC_ARTICOLO& t) { return conCodice(memorizzate, t) != nullptr; });
        m_griglia->carica(filePercentuali());
    });
}

// The rates of every article the agent has one for: those being edited, and the
// stored ones of the articles the grid does not list, in the order of the codes.
FileCollegati<REC_TABELLA> TFTAB_AGENTI::fileCollegati()
{
    return [this](const REC_TABELLA& scritto, std::int32_t idPrecedente) {
        std::vector<REC_ARTICOLO> tariffe = tariffeInCorso();
        // With the edited rates A = 2, B = 0 and the stored A = 1, C = 3, the file gets A = 2, B =
        // 0, C = 3. An agent without a previous id has nothing to merge.
        if (idPrecedente > 0) {
            for (const REC_ARTICOLO& memorizzata :
                 files::readRecords<REC_ARTICOLO>(PERCORSO_PROVVIGIONI_AGENTE(idPrecedente))) {
                if (!conCodice(tariffe, memorizzata))
                    tariffe.push_back(memorizzata);
            }
        }
        // Edited, hidden and stored rates were simply appended one after the other, so the order
        // of the codes has to be restored.
        std::stable_sort(tariffe.begin(), tariffe.end(), [](const REC_ARTICOLO& a, const REC_ARTICOLO& b) {
            return files::comparePadded(a.CODICE, b.CODICE) < 0;
        });
        for (REC_ARTICOLO& t : tariffe)
            dati::RIEMPI(t);
        // Named by the id of the record as written, which for a new agent is known only after the
        // insertion.
        files::writeRecords(PERCORSO_PROVVIGIONI_AGENTE(dati::idOf(scritto)), tariffe);
    };
}

// Any answer other than OK keeps the agent.
bool TFTAB_AGENTI::cancellazioneConfermata(const REC_TABELLA&)
{
    return ui::question(QStringLiteral("ATTENZIONE! Eliminando il rappresentante non sarà più possibile il calcolo "
                                       "delle sue provvigioni, premi \"OK\" per CANCELLARLO"),
                        {ui::Button::Ok, ui::Button::No}, ui::Button::No) == ui::Button::Ok;
}

void MOSTRA_TAB_AGENTI()
{
    ui::Form::instance<TFTAB_AGENTI>().showModal();
}
