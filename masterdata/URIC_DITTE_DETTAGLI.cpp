/*
 * Runs the detailed search of the parties and writes each one with its legal seat and operating
 * seats to the index file, the CSV and the printed list. The form turns its fields and radio
 * groups into filters, relying on the position of each option, so the option lists, the constants
 * and the label lists here must keep the same order. RICERCA_DITTE_DETTAGLI reads the agents'
 * names once and uses them for both the CSV and the print, which therefore agree. Town, province
 * and note of the legal seat come from the party's record, while an operating seat uses its own.
 */
#include "masterdata/URIC_DITTE_DETTAGLI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_FORM.h"
#include "masterdata/UKIT_ARTICOLI.h"
#include "masterdata/UKIT_CATEGORIE_LISTINI.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString TABELLA_AGENTI_DETTAGLI = QStringLiteral("AGENTI.TAB");

// The table is read from disk at each call, with nothing kept in between, so a change to the
// agents shows at the next search.
std::vector<REC_TABELLA> righeAgenti()
{
    return files::readRecords<REC_TABELLA>(files::joinPath(CARTELLA_DATI_GEN, TABELLA_AGENTI_DETTAGLI));
}

constexpr int LUNGHEZZA_AGENTE_DETTAGLI = 80;
constexpr int LUNGHEZZA_COGNPF_DETTAGLI = 30;
constexpr int LUNGHEZZA_LISEAN_DETTAGLI = 20;

// The options of the radio groups; the last of each sets no condition.
enum Categoria { SOLO_FORNITORI, SOLO_CLIENTI, TUTTE_LE_CATEGORIE };
// Position of "Tutte" in AREASO, after the three areas 0 to 2. An area added to the group moves
// it, and this constant must follow.
constexpr int TUTTE_LE_AREE = 3;
// Position of "Tutti" in TIPOSO, after the four types 0 to 3; it must follow that list in the same
// way.
constexpr int TUTTI_I_TIPI = 4;
// In the order of the ESIIVA options: 0 gives "I", 1 gives "S", 2 gives "R". The fourth option has
// no letter here, and value() then returns an empty string.
const QStringList LETTERE_ESIGIBILITA_DETTAGLI = {QStringLiteral("I"), QStringLiteral("S"), QStringLiteral("R")};

// The printout: Times New Roman at 8 points, a text block of 82 Z each side of
// the centre, the rows from 9.5 L; a party's lines at 3 Z from the block's edge
// within 163 Z, a seat's at 6 Z within 160 Z.
const StampaRicercaDitte::Formato FORMATO_DETTAGLI = {
    8,
    82,
    9.5,
    QStringLiteral("Ricerca dettagli ditte aggiornata al "),
    {QStringLiteral("1 N.pr. - 2 Codice - 3 Partita IVA - 4 Codice Fiscale - 5 Id. fatt. elettr. - 6 Denominazione "
                    "- 7 Cognome e Nome"),
     QStringLiteral("8 Indirizzo - 9 Telefono - 10 Fax - 11 Cellulare "),
     QStringLiteral("12 e-mail - 13 Sito WEB - 14 PEC "),
     QStringLiteral("15 area - 16 Tipo persona - 17 Posizione e pagamento - 18 IBAN - 19 BIC - 20 Rappresentante "),
     QStringLiteral("21 Punto di contatto - 22 Listino - 23 Note ")},
};
constexpr double RIENTRO_DITTA = 3;
constexpr double LARGHEZZA_DITTA = 163;
constexpr double RIENTRO_SEDE = 6;
constexpr double LARGHEZZA_SEDE = 160;

// The number is a position in the list, the same one leggiFiltri takes from AREASO: 0 is "IT", 2
// is "EXTRA UE". A number outside the list gives an empty text, since value() checks the range.
QString area(std::int32_t a)
{
    static const QStringList aree = {QStringLiteral("IT"), QStringLiteral("UE"), QStringLiteral("EXTRA UE")};
    return aree.value(a);
}

// Follows the order of the TIPOSO options, 0 "Fisica" to 3 "Pubblica Amm.ne"; other numbers give
// an empty text.
QString persona(std::int32_t t)
{
    static const QStringList tipi = {QStringLiteral("Fisica"), QStringLiteral("Giuridica"), QStringLiteral("Altro"),
                                     QStringLiteral("Pubblica Amm.ne")};
    return tipi.value(t);
}

// The payment days of each role the party has.
QString pagamento(const REC_DITTA& d, const REC_SEDE& legale)
{
    // A party with both roles, 30 days as supplier and 60 as customer, gives "Fornitore pagam. a
    // gg.30 Cliente pagam. a gg.60". A customer alone keeps the leading blank, and a party with
    // neither role gives an empty text.
    QString testo;
    if (d.FORNIT == 1)
        testo += QStringLiteral("Fornitore pagam. a gg.") + QString::number(legale.GPAGFO);
    if (d.CLIENT == 1)
        testo += QStringLiteral(" Cliente pagam. a gg.") + QString::number(legale.GPAGCL);
    return testo;
}

QString agente(const NomiAgenti& agenti, std::int32_t id)
{
    // Id 0 stands for no agent, even if the table has a row with that id. It and an id missing
    // from the table both give a single blank.
    const auto trovato = agenti.find(id);
    return id == 0 || trovato == agenti.end() ? QStringLiteral(" ") : trovato->second;
}

// A seat's address: street, number, postcode, town, province and country, each
// after a blank; the town and province those given.
QString indirizzo(const REC_SEDE& s, const QString& localita, const QString& provincia)
{
    // Empty parts are joined too, so each keeps its blank: "VIA ROMA" without a number and with
    // postcode 00100 gives "VIA ROMA  00100", with two blanks.
    return QStringList{s.INDIRI.text(), s.NUMCIV.text(), s.CODPST.text(), localita, provincia, s.NAZION.text()}.join(
        QLatin1Char(' '));
}

// Town and province are parameters because the legal seat is printed with those of the party's
// record, an operating seat with its own.
QString rigaIndirizzo(const REC_SEDE& s, const QString& localita, const QString& provincia)
{
    return QStringLiteral("8: ") + indirizzo(s, localita, provincia) + QStringLiteral(" - 9: ") + s.TELEFO.text()
           + QStringLiteral(" - 10: ") + s.FAXNUM.text() + QStringLiteral(" - 11: ") + s.CELLUL.text();
}

} // namespace

NomiAgenti NOMI_AGENTI()
{
    NomiAgenti nomi;
    // emplace leaves an id already present as it is, so of two rows with the same id the first one
    // gives the name.
    for (const REC_TABELLA& r : righeAgenti())
        nomi.emplace(r.ID, r.STR200.text().trimmed());
    return nomi;
}

std::int32_t ID_AGENTE(const QString& nome)
{
    for (const REC_TABELLA& r : righeAgenti()) {
        // The comparison is exact and case-sensitive once both sides are trimmed. Of two agents
        // with the same name the first in the table wins, and the second cannot be picked by name.
        if (r.STR200.text().trimmed() == nome.trimmed())
            return r.ID;
    }
    return 0;
}

void SCRIVI_CSV_DITTE_DETTAGLI(const std::vector<DittaConSedi>& ditte, const NomiAgenti& agenti, FileCsv& csv)
{
    QStringList titoli = {QStringLiteral("N.Pr."), QStringLiteral("CHIAVE"), QStringLiteral("CODICE FISCALE"),
                          QStringLiteral("PARTITA IVA"), QStringLiteral("ID.FAT.EL."), QStringLiteral("DENOMINAZIONE"),
                          QStringLiteral("COGNOME e NOME"), QStringLiteral("LISTINO"), QStringLiteral("INDIRIZZO"),
                          QStringLiteral("N°CIV."), QStringLiteral("CAP"), QStringLiteral("Località"),
                          QStringLiteral("PROVINCIA"), QStringLiteral("NAZIONE"), QStringLiteral("TELEFONO"),
                          QStringLiteral("FAX"), QStringLiteral("CELLULARE"), QStringLiteral("EMAIL"),
                          QStringLiteral("WEB"), QStringLiteral("PEC"), QStringLiteral("P.d.CONTATTO"),
                          QStringLiteral("Area"), QStringLiteral("Persona"), QStringLiteral("Posizione e pagamento"),
                          QStringLiteral("IBAN"), QStringLiteral("BIC"), QStringLiteral("AGENTE"),
                          QStringLiteral("NOTE")};
    // Each round adds 13 titles to the 28 above, 28 + 3 × 13 = 67 in all. The first title of a
    // block, "SEDE OP.n", stands over the seat's id.
    for (int n = 1; n <= 3; ++n) {
        titoli << QStringLiteral("SEDE OP.%1").arg(n) << QStringLiteral("DENOMINAZIONE") << QStringLiteral("INDIRIZZO")
               << QStringLiteral("CAP") << QStringLiteral("Località") << QStringLiteral("PROVINCIA")
               << QStringLiteral("NAZIONE") << QStringLiteral("TELEFONO") << QStringLiteral("FAX")
               << QStringLiteral("CELLULARE") << QStringLiteral("EMAIL") << QStringLiteral("P.d.CONTATTO")
               << QStringLiteral("NOTE");
    }
    csv.intestazione(titoli, QString(93, QLatin1Char(';')));

    // The texts are written as the records store them, trimmed, without decoding
    // them: the line of a party is 80 values and more.
    constexpr std::string_view spazio = " ";
    int numero = 0;
    for (const DittaConSedi& trovata : ditte) {
        const REC_DITTA& d = trovata.ditta;
        const REC_SEDE& l = trovata.legale;
        // The first four columns come from this call and the chain below adds 24 values, which
        // makes the 28 of the legal seat. They are matched to the titles by position alone, so a
        // value added or moved here needs the same change in the titles.
        COLONNE_DITTA_CSV(csv, ++numero, d);
        csv.campo({l.CODELE.trimmedBytes(), spazio})
            .campo({d.RAGSOC.trimmedBytes(), spazio, d.DENOM2.trimmedBytes()})
            .campo({l.COGNPF.trimmedBytes(), spazio, l.NOMEPF.trimmedBytes()})
            .campo({l.LISEAN.trimmedBytes()})
            .campo({l.INDIRI.trimmedBytes()})
            .campo({l.NUMCIV.trimmedBytes()})
            .campo({l.CODPST.trimmedBytes(), spazio})
            .campo({d.LOCALI.trimmedBytes()})
            .campo({d.PROVIN.trimmedBytes()})
            .campo({l.NAZION.trimmedBytes()})
            .campo({l.TELEFO.trimmedBytes(), spazio})
            .campo({l.FAXNUM.trimmedBytes(), spazio})
            .campo({l.CELLUL.trimmedBytes(), spazio})
            .campo({l.E_MAIL.trimmedBytes()})
            .campo({l.WEBIND.trimmedBytes()})
            .campo({l.P_E_C_.trimmedBytes()})
            .campo({l.PERPDC.trimmedBytes()})
            .testo(area(l.AREASO))
            .testo(persona(l.TIPOSO))
            .testo(pagamento(d, l))
            .campo({l.COIBAN.trimmedBytes()})
            .campo({l.NUMBIC.trimmedBytes(), spazio})
            .testo(agente(agenti, l.CHIAGE))
            .campo({d.ANNOTA.trimmedBytes()});
        // Each seat adds 13 values in the order of its title block. Unlike the legal seat it has
        // no column for the street number, which is joined to the street. A party with one seat
        // fills 28 + 13 = 41 columns; its line is not padded up to the third block.
        for (const REC_SEDE& s : trovata.sedi) {
            csv.intero(s.ID)
                .campo({s.RAGSOC.trimmedBytes(), spazio, s.DENOM2.trimmedBytes()})
                .campo({s.INDIRI.trimmedBytes(), spazio, s.NUMCIV.trimmedBytes()})
                .campo({s.CODPST.trimmedBytes()})
                .campo({s.LOCALI.trimmedBytes()})
                .campo({s.PROVIN.trimmedBytes()})
                .campo({s.NAZION.trimmedBytes()})
                .campo({s.TELEFO.trimmedBytes()})
                .campo({s.FAXNUM.trimmedBytes()})
                .campo({s.CELLUL.trimmedBytes()})
                .campo({s.E_MAIL.trimmedBytes()})
                .campo({s.PERPDC.trimmedBytes()})
                .campo({s.ANNOTA.trimmedBytes()});
        }
        csv.aggiungi(QStringLiteral(";")).fineRiga();
    }
}

// The job takes over both the parties and the agents' names, so drawing a page needs no further
// reading of the tables.
StampaDitteDettagli::StampaDitteDettagli(std::vector<DittaConSedi> ditte, NomiAgenti agenti, QDateTime momento)
    : StampaRicercaDitte(FORMATO_DETTAGLI, std::move(momento))
    , m_ditte(std::move(ditte))
    , m_agenti(std::move(agenti))
{
}

void StampaDitteDettagli::disegnaDitta(report::ReportCanvas& canvas, int indice)
{
    const DittaConSedi& trovata = m_ditte[std::size_t(indice)];
    // Party and legal seat are trimmed into copies for drawing; the stored records stay as they
    // were read.
    const REC_DITTA d = dati::trimmed(trovata.ditta);
    const REC_SEDE l = dati::trimmed(trovata.legale);
    spazioPer(canvas);
    const auto rigaDitta = [&](const QString& testo, bool grassetto = false) {
        riga(canvas, RIENTRO_DITTA, testo, LARGHEZZA_DITTA, grassetto);
    };
    // The number before each value refers to the legend in FORMATO_DETTAGLI, so the two must
    // change together. The six texts are replaced in one multi-argument arg(), and a "%" followed
    // by a digit inside a name stays as it is.
    rigaDitta(QStringLiteral("1: %1 - 2: %2 - 3: %3 - 4: %4 - 5: %5 - 6: %6 - 7: %7-%8")
                  .arg(indice + 1)
                  .arg(d.ID)
                  .arg(d.IDPIVA.text() + d.PARIVA.text(), d.CODFIS.text(), l.CODELE.text(),
                       UNISCI_CON_SPAZIO(d.RAGSOC.text(), d.DENOM2.text()), l.COGNPF.text(), l.NOMEPF.text()),
              true);
    // Town and province are taken from d, not from the legal seat l.
    rigaDitta(rigaIndirizzo(l, d.LOCALI.text(), d.PROVIN.text()));
    rigaDitta(QStringLiteral("12: ") + l.E_MAIL.text() + QStringLiteral(" - 13: ") + l.WEBIND.text()
              + QStringLiteral(" - 14: ") + l.P_E_C_.text());
    rigaDitta(QStringLiteral("15: ") + area(l.AREASO) + QStringLiteral(" - 16: ") + persona(l.TIPOSO)
              + QStringLiteral(" - 17: ") + pagamento(d, l) + QStringLiteral(" - 18: ") + l.COIBAN.text()
              + QStringLiteral(" - 19: ") + l.NUMBIC.text() + QStringLiteral(" - 20: ") + agente(m_agenti, l.CHIAGE));
    rigaDitta(QStringLiteral("21: ") + l.PERPDC.text() + QStringLiteral(" - 22: ") + l.LISEAN.text()
              + QStringLiteral(" - 23: ") + d.ANNOTA.text());

    // Counts the operating seats within this party, starting again from 1 at the next one.
    int k = 0;
    for (const REC_SEDE& sede : trovata.sedi) {
        const REC_SEDE s = dati::trimmed(sede);
        // Each seat asks for its own room, separately from the party's lines above it.
        spazioPer(canvas);
        const auto rigaSede = [&](const QString& testo, bool grassetto = false) {
            riga(canvas, RIENTRO_SEDE, testo, LARGHEZZA_SEDE, grassetto);
        };
        // The seat's lines use the legend's numbers for the same kinds of data (5, 6, 12, 21, 23)
        // and skip those they do not print. Here 1 and 2 carry the seat's number within the party
        // and its id.
        rigaSede(QStringLiteral("1: Sede Operativa n. %1 - 2: %2 - 5: %3 - 6: %4")
                     .arg(++k)
                     .arg(s.ID)
                     .arg(s.CODELE.text(), UNISCI_CON_SPAZIO(s.RAGSOC.text(), s.DENOM2.text())),
                 true);
        rigaSede(rigaIndirizzo(s, s.LOCALI.text(), s.PROVIN.text()));
        rigaSede(QStringLiteral("12: ") + s.E_MAIL.text() + QStringLiteral(" - 21: ") + s.PERPDC.text());
        rigaSede(QStringLiteral("23: ") + s.ANNOTA.text());
    }
    filetto(canvas);
}

TFRIC_DITTE_DETTAGLI::TFRIC_DITTE_DETTAGLI()
    : TFRICERCA_DITTE(QStringLiteral("FRIC_DITTE_DETTAGLI"), true)
{
    CHIRAP = campi().combo("CHIRAP", QStringLiteral("Agente commercio"), 400, true);
    // The limit is set on the combo's line edit, which Qt provides only while the combo is
    // editable; without it this pointer would be null.
    CHIRAP->lineEdit()->setMaxLength(LUNGHEZZA_AGENTE_DETTAGLI);
    COGNPF = campi().text("COGNPF", QStringLiteral("Cognome"), 260, LUNGHEZZA_COGNPF_DETTAGLI, ui::TextCase::Upper);
    LISEAN = campi().text("LISEAN", QStringLiteral("Listino vendita da applicare"), 200, LUNGHEZZA_LISEAN_DETTAGLI,
                          ui::TextCase::Upper);
    BLISEAN = PULSANTE_CAMPO(this, "BLISEAN", QStringLiteral("..."));
    BLISEAN->setToolTip(QStringLiteral("mostra la tabella"));
    campi().beside({BLISEAN});
    connect(BLISEAN, &QPushButton::clicked, this, [this] { BLISEANClick(); });

    // each group starts on its last option, which sets no condition
    const auto gruppo = [this](const char* nome, const QString& titolo, const QStringList& voci) {
        auto* g = ui::named(new ui::RadioGroup(titolo, voci, 1, this), nome);
        g->setItemIndex(int(voci.size()) - 1);
        return g;
    };
    // The options must stay in the order of the Categoria enum, against which leggiFiltri compares
    // the index.
    FC = gruppo("FC", QStringLiteral("Categoria"),
                {QStringLiteral("Solo Fornitori"), QStringLiteral("Solo Clienti"), QStringLiteral("Tutti")});
    // The index of the chosen option goes into the filter as the area number, so the order must
    // match area() and "Tutte" must stay at TUTTE_LE_AREE.
    AREASO = gruppo("AREASO", QStringLiteral("Localizzazione"),
                    {QStringLiteral("Solo Italiane"), QStringLiteral("Solo U.E."), QStringLiteral("Solo Extra U.E."),
                     QStringLiteral("Tutte")});
    // Here too the index is the value searched for: the order must match persona(), with "Tutti"
    // at TUTTI_I_TIPI.
    TIPOSO = gruppo("TIPOSO", QStringLiteral("Tipo soggetto"),
                    {QStringLiteral("Persona fisica"), QStringLiteral("Persona giuridica"), QStringLiteral("Altro"),
                     QStringLiteral("Pubblica amm.ne"), QStringLiteral("Tutti")});
    // The first three options must stay in the order of LETTERE_ESIGIBILITA_DETTAGLI, which turns
    // the index into a letter.
    ESIIVA = gruppo("ESIIVA", QStringLiteral("Esigibilità IVA"),
                    {QStringLiteral("Immediata"), QStringLiteral("Split payment"), QStringLiteral("Reverse Charge"),
                     QStringLiteral("Tutte")});
    auto* gruppi = new QHBoxLayout;
    for (ui::RadioGroup* g : {FC, AREASO, TIPOSO, ESIIVA})
        gruppi->addWidget(g, 0, Qt::AlignTop);
    colonna()->addLayout(gruppi);

    // The list of agents drops down as soon as the field gets the focus and is closed when the
    // focus leaves.
    ui::onEnter(CHIRAP, [this] { CHIRAP->showPopup(); });
    ui::onExit(CHIRAP, [this] { CHIRAP->hidePopup(); });
    ui::onExit(LISEAN, [this] { verificaCategoria(); });
    ui::setFocusOrder({CODFIS, PARIVA, RAGSOC, CODPST, LOCALI, PROVIN, ANNOTA, CHIRAP, COGNPF, LISEAN, FC, AREASO,
                       TIPOSO, ESIIVA, BCONF, BABBAN});
}

// Clears the base form's fields and then the ones added here. The four radio groups are not
// touched, so they keep the option last chosen.
void TFRIC_DITTE_DETTAGLI::svuotaCampi()
{
    TFRICERCA_DITTE::svuotaCampi();
    COGNPF->clear();
    LISEAN->clear();
    CHIRAP->setCurrentIndex(-1);
    // The text is emptied as well as the selection, because an editable combo can hold typed text
    // that belongs to none of its items.
    CHIRAP->setEditText({});
}

void TFRIC_DITTE_DETTAGLI::FormShow()
{
    // The agents are loaded again at each showing, so the old items must go first or the names
    // would be listed twice.
    CHIRAP->clear();
    OPERAZIONE_PROTETTA([this] {
        CHIRAP->addItems(TESTI_TABELLA(files::joinPath(CARTELLA_DATI_GEN, TABELLA_AGENTI_DETTAGLI)));
    });
    TFRICERCA_DITTE::FormShow();
}

void TFRIC_DITTE_DETTAGLI::verificaCategoria()
{
    // Starts as false so that a check that cannot be completed counts as a category not found: the
    // field is then emptied and sets no unverified condition.
    bool inTabella = false;
    OPERAZIONE_PROTETTA([&] { inTabella = CATEGORIA_IN_TABELLA(LISEAN->text()); });
    if (!inTabella)
        LISEAN->clear();
}

void TFRIC_DITTE_DETTAGLI::BLISEANClick()
{
    setUntouched(false);
    SCEGLI_CODICE_TABELLA(TABELLA_CATEGORIE_LISTINI, LISEAN);
}

bool TFRIC_DITTE_DETTAGLI::leggiFiltri(FiltriDitte& filtri)
{
    // Repeated here although leaving the field already checks it, so that the filter gets either a
    // category found in the table or an empty text even when the search starts from inside the
    // field.
    verificaCategoria();
    filtri.LISEAN = LISEAN->text();
    filtri.COGNPF = COGNPF->text().trimmed();

    const QString nome = CHIRAP->currentText();
    // Only a text equal to one of the listed names, case included, is looked up. Anything else
    // typed leaves the agent filter as it came in.
    if (CHIRAP->findText(nome) >= 0)
        OPERAZIONE_PROTETTA([&] { filtri.agente = ID_AGENTE(nome); });

    // Each role is searched unless the other one alone was chosen: "Solo Fornitori" gives true and
    // false, "Solo Clienti" false and true, "Tutti" true twice. One of the two is therefore true
    // in each case, which is why this form needs no check for a missing role.
    filtri.fornitori = FC->itemIndex() != SOLO_CLIENTI;
    filtri.clienti = FC->itemIndex() != SOLO_FORNITORI;
    // Index 0 is a real choice ("Solo Italiane"), so the absence of a condition cannot be written
    // as 0: with "Tutte" the filter is left untouched. The type below works the same way.
    if (AREASO->itemIndex() != TUTTE_LE_AREE)
        filtri.area = AREASO->itemIndex();
    if (TIPOSO->itemIndex() != TUTTI_I_TIPI)
        filtri.tipo = TIPOSO->itemIndex();
    filtri.esigibilita = LETTERE_ESIGIBILITA_DETTAGLI.value(ESIIVA->itemIndex());
    return true;
}

std::unique_ptr<StampaDitteDettagli> RICERCA_DITTE_DETTAGLI(const FiltriDitte& filtri, FileCsv& csv,
                                                             const QDateTime& momento)
{
    std::vector<DittaConSedi> ditte = dati::CERCA_DITTE_DETTAGLI(filtri);
    // The index file holds plain party records, so these are copied out of the results, one for
    // each party whatever the number of its seats.
    std::vector<REC_DITTA> indice;
    indice.reserve(ditte.size());
    for (const DittaConSedi& d : ditte)
        indice.push_back(d.ditta);
    files::writeRecords(PERCORSO_RICERCA_DITTE(), indice);
    NomiAgenti agenti = NOMI_AGENTI();
    SCRIVI_CSV_DITTE_DETTAGLI(ditte, agenti, csv);
    // Parties and names are moved only now, after the index file and the CSV have used them; both
    // are empty afterwards.
    return std::make_unique<StampaDitteDettagli>(std::move(ditte), std::move(agenti), momento);
}

std::unique_ptr<report::ReportJob> TFRIC_DITTE_DETTAGLI::cerca(const FiltriDitte& filtri, FileCsv& csv)
{
    return RICERCA_DITTE_DETTAGLI(filtri, csv, QDateTime::currentDateTime());
}

void MOSTRA_RIC_DITTE_DETTAGLI()
{
    ui::Form::instance<TFRIC_DITTE_DETTAGLI>().showModal();
}
