/*
 * Saves, changes and deletes customer orders and runs the four-page form that edits them. A save
 * or deletion is one registration: the stored order is compared with what this workstation read,
 * the movements are written, and the lots touched are judged last. The form fills the shared
 * records DOCUMENTO and DATI_DOCUMENTO from its fields at each check, while the lines travel
 * through the file of FILE_DETTAGLI_DOCUMENTO. PREPARA_RIGHE_IN_MODIFICA has to run before an
 * order is edited, because it leaves in FILE_DAMODIFICARE the old lines that a later save or
 * deletion gives back. A refusal thrown as WorkAbandoned reaches the form as false.
 */
#include "transport/UKIT_ORDINI.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/ULISTVIEW.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "sales/UINCASSI.h"
#include "sales/UKIT_ACCOMPAGNATORIA.h"
#include "sales/stampa/UFAT_STAMPA_ACCOMPAGNATORIA.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int ORDINI_LARGHEZZA_TESTI = 420;

QString ordiniNumero(double x)
{
    return numeri::FORMATTA_NUMERO(0, 0, x);
}

// The given parts, trimmed, joined by one blank.
QString ordiniUniti(std::initializer_list<QString> parti)
{
    QStringList piene;
    // A blank part is dropped together with its separator: "Via Roma", " " and "5" give "Via Roma
    // 5", with no double blank.
    for (const QString& p : parti)
        if (!p.trimmed().isEmpty())
            piene << p.trimmed();
    return piene.join(QLatin1Char(' '));
}

template <std::size_t N>
QString ordiniTesto(const ShortString<N>& s)
{
    return s.text().trimmed();
}

// Empty when neither number is filled in, so the callers can drop the line instead of showing a
// bare "Tel. ".
QString ordiniTelefoni(const REC_SEDE& sede)
{
    const QString telefoni = ordiniUniti({ordiniTesto(sede.TELEFO), ordiniTesto(sede.CELLUL)});
    return telefoni.isEmpty() ? QString() : QStringLiteral("Tel. ") + telefoni;
}

} // namespace

namespace dati {

// The two fixed deposits, 0 and 10000, come first and are there even when MAGAZZINI.TAB is
// missing; the deposits of that file follow in file order. The list is returned and also written
// to the TEMP copy, so both hold the same rows.
std::vector<REC_DITTA> CREA_ELENCO_MAGAZZINI_ORDINI()
{
    std::vector<REC_DITTA> elenco = {DEPOSITO_FISSO(0, "MAGAZZINO PRINCIPALE"),
                                     DEPOSITO_FISSO(10000, "SPACCIO AZIENDALE")};
    files::RecordFile<REC_DITTA> depositi(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB")),
                                          files::RecordFileBase::IfMissing::ReadEmpty);
    for (const REC_DITTA& d : depositi.readAll())
        elenco.push_back(d);
    files::writeRecords(FILE_TEMP(QStringLiteral("MAGAZZINI.TAB")), elenco);
    return elenco;
}

// Splits the lines of the open document into two roles. The copy in FILE_DAMODIFICARE is what the
// old version took, read again by salvaOrdine and CANCELLA_ORDINE; the lines that stay in the
// detail file get their own net quantity as DISPONIBILE. A line of 10 with 2 free and 1 returned
// is copied whole and is left with DISPONIBILE 11.
void PREPARA_RIGHE_IN_MODIFICA()
{
    const QString dettagli = FILE_DETTAGLI_DOCUMENTO();
    std::vector<REC_DETTAGLIO> righe = files::readRecords<REC_DETTAGLIO>(dettagli);
    std::vector<REC_DETTAGLIO> daModificare;
    for (REC_DETTAGLIO& r : righe) {
        // The three quantities are added, not netted, so a line that holds nothing but a return is
        // still taken: a return of 3 alone gives DISPONIBILE -3. A line without quantities is left
        // as it was and is not copied.
        if (r.QUANTITA + r.OMAGGI + r.RESO <= 0)
            continue;
        REC_DETTAGLIO presa = r;
        presa.DISPONIBILE = 0;
        daModificare.push_back(presa);
        r.DISPONIBILE = r.QUANTITA + r.OMAGGI - r.RESO;
    }
    // Both files are written in one unit because they describe the same lines: a new copy beside
    // old DISPONIBILE values would make a later save give back something else than what the lines
    // show.
    ESEGUI_IN_UNITA(QStringLiteral("Righe del documento"), [&] {
        files::writeRecords(FILE_DAMODIFICARE(), daModificare);
        files::writeRecords(dettagli, righe);
    });
}

// Builds at most five lines: the two names, street with number, postal code with town, province
// and country, and the telephones.
QStringList DESTINAZIONE_DELLA_SEDE(const REC_SEDE& s)
{
    QStringList righe{ordiniTesto(s.RAGSOC), ordiniTesto(s.DENOM2)};
    righe << ordiniUniti({ordiniTesto(s.INDIRI), ordiniTesto(s.NUMCIV)});
    righe << ordiniUniti({ordiniTesto(s.CODPST), ordiniTesto(s.LOCALI), ordiniTesto(s.PROVIN), ordiniTesto(s.NAZION)});
    righe << ordiniTelefoni(s);
    // An empty line equals QString() in Qt, so this one call removes the fields that were blank,
    // wherever they stand.
    righe.removeAll(QString());
    return righe;
}

// The destination proposed for a customer: its default operating seat when there is one, otherwise
// the name and address already in the document's records. In the second case the telephone is that
// of the first operating seat, or of the legal seat when the customer has no operating seats.
QStringList DESTINAZIONE_DEL_CLIENTE(const REC_DOCUMENTO& d, const REC_DATI_DOCUMENTO& g, const REC_SEDE& sedeLegale)
{
    // the seats are read up to the default one; the first read gives the telephone
    files::RecordFile<REC_SEDE> sedi(PERCORSO_SEDI_OPERATIVE(d.CODICE_DITTA),
                                     files::RecordFileBase::IfMissing::ReadEmpty);
    REC_SEDE telefono = sedeLegale;
    for (std::int64_t i = 0; i < sedi.count(); ++i) {
        const REC_SEDE sede = sedi.read(i);
        if (i == 0)
            telefono = sede;
        // The first seat with INTER1 at 1 wins and ends the reading, so a second one marked the
        // same way has no effect.
        if (sede.INTER1 == 1)
            return DESTINAZIONE_DELLA_SEDE(sede);
    }
    QStringList righe{ordiniTesto(d.RAGIONE_SOCIALE)};
    if (!ordiniTesto(d.DENOMINAZIONE_2).isEmpty())
        righe << ordiniTesto(d.DENOMINAZIONE_2);
    // The street number is shown just with a street: alone it would stand on a line of its own
    // without meaning.
    if (!ordiniTesto(g.INDIRIZZO).isEmpty())
        righe << ordiniUniti({ordiniTesto(g.INDIRIZZO), ordiniTesto(g.NUMERO_CIVICO)});
    righe << ordiniUniti({ordiniTesto(g.CAP), ordiniTesto(g.LOCALITA), ordiniTesto(g.PROVINCIA), ordiniTesto(g.NAZIONE)});
    righe << ordiniTelefoni(telefono);
    righe.removeAll(QString());
    return righe;
}

// Compares the net quantity with DISPONIBILE, and the small margin keeps rounding of doubles from
// raising the warning. With DISPONIBILE 11, a line of 10 plus 2 free minus 1 returned passes,
// while 11 plus 2 minus 1 gives the text. Lines of type SV have no stock to exceed. The result is
// a warning text, empty when there is nothing to say.
QString AVVISO_GIACENZA(const REC_DETTAGLIO& r)
{
    if (r.TIPO_ARTICOLO != TIPO_ARTICOLO::SV && r.QUANTITA + r.OMAGGI - r.RESO > r.DISPONIBILE + 9e-6)
        return QStringLiteral("Quantità superiore alla giacenza");
    return {};
}

// Takes the lines by value because it trims them for display, leaving the caller's records as they
// were. Beside the text it returns the two totals, which are also printed in the closing line.
RiepilogoOrdine RIEPILOGO_RIGHE_ORDINE(std::vector<REC_DETTAGLIO> righe)
{
    RiepilogoOrdine out;
    out.righe << QStringLiteral("---------------------------- PRODOTTI ----------------------------");
    int contatore = 0;
    for (REC_DETTAGLIO& r : righe) {
        // A line with neither sold nor free goods is skipped before the counter moves, so the
        // printed numbers stay consecutive.
        if (r.QUANTITA + r.OMAGGI <= 9e-5)
            continue;
        // Free goods are not charged, and a return larger than the quantity counts as zero rather
        // than lowering the other lines. For 10 sold, 2 free, 3 returned at a discounted price of
        // 5 the taxable amount grows by 7 x 5 = 35.
        out.imponibile += std::max(r.QUANTITA - r.RESO, 0.0) * PREZZO_SCONTATO(r);
        // This total counts the goods handed over, free ones included and returns not subtracted:
        // the same line adds 12.
        out.prodotti += r.QUANTITA + r.OMAGGI;
        ++contatore;
        TOGLI_SPAZI_DETTAGLIO(r);
        QString riga = QStringLiteral(" - ") + QString::number(contatore) + QStringLiteral(" - ")
            + r.UNITA_MISURA.text() + QLatin1Char(' ') + ordiniNumero(r.QUANTITA);
        if (r.OMAGGI > 0)
            riga += QStringLiteral(" + omaggi: ") + ordiniNumero(r.OMAGGI);
        if (r.RESO > 0)
            riga += QStringLiteral(" - reso: ") + ordiniNumero(r.RESO);
        riga += QStringLiteral(" cod.") + r.CODICE.text() + QStringLiteral(" - ");
        if (!r.LOTTO.text().isEmpty())
            riga += QStringLiteral(" - lotto: ") + r.LOTTO.text();
        out.righe << riga + QStringLiteral(" - ") + r.DESCRIZIONE.text();
    }
    out.righe << QStringLiteral("------------------------------------------------------------------");
    out.righe << QStringLiteral("             Numero totale prodotti: ") + ordiniNumero(out.prodotti)
                     + QStringLiteral("       Imponibile totale € ") + ordiniNumero(out.imponibile);
    return out;
}

QString REGISTRO_ORDINI(const QString& anno)
{
    return files::joinPath(files::joinPath(files::joinPath(CARTELLA_BASE, anno), QStringLiteral("ORDINI")),
                           QStringLiteral("REGISTRO.DAT"));
}

// Looks the order up by number and day and returns it as the register holds it now, with its place
// and its lines. The ID is not part of the search, so the caller has to compare it, as
// controllaOrdineLetto does. None when the year is not handled, the register is missing or no
// record matches.
std::optional<OrdineRegistrato> ORDINE_REGISTRATO(const REC_DOCUMENTO& ordine)
{
    const QString anno = ANNO_DI(ordine.DATA);
    const QString registro = REGISTRO_ORDINI(anno);
    if (!ANNO_GESTITO(ordine.DATA) || !files::fileExists(registro))
        return std::nullopt;
    // The lock is taken before the register is opened and is held until the function returns, so
    // the record and the lines read after it belong to the same state.
    const BloccoFile blocco(registro);
    files::RecordFile<REC_DOCUMENTO> f(registro);
    const files::FileFacts fatti = FATTI_REGISTRO(f);
    const auto [da, a] = POSTI_DEL_DOCUMENTO(f, fatti, ordine);
    const std::vector<REC_DOCUMENTO> posti = f.readRange(da, a);
    for (std::size_t i = 0; i < posti.size(); ++i) {
        const REC_DOCUMENTO& d = posti[i];
        // The places found are candidates, so number and day are both checked here; the dates are
        // doubles and are compared within a tolerance instead of for equality.
        if (d.NUMERO != ordine.NUMERO || std::fabs(d.DATA - ordine.DATA) >= TOLLERANZA_GIORNO)
            continue;
        // The index counts from the start of the range read, so the range's start is added back:
        // the third record of a range from 40 is at place 42 of the register.
        OrdineRegistrato trovato{registro, da + static_cast<std::int64_t>(i), d, {}};
        // locked too: its writer may leave the register as it was
        const QString righe =
            FILE_DEL_DOCUMENTO(files::joinPath(CARTELLA_BASE, anno), QStringLiteral("ORDINI"), d.ID, "DTT");
        const BloccoFile bloccoRighe(righe);
        // An order whose line file is missing comes back with no lines instead of failing;
        // compared with lines that were read, it then counts as changed.
        if (files::fileExists(righe))
            trovato.righe = files::readRecords<REC_DETTAGLIO>(righe);
        return trovato;
    }
    return std::nullopt;
}

// Adds up the net quantities by code and lot, so two versions of an order can be compared whatever
// the order or the splitting of their lines. Lines of 6 and 4 on one lot, the second with 1
// returned, become a single entry of 9.
QuantitaPerLotto QUANTITA_PER_LOTTO(const std::vector<REC_DETTAGLIO>& righe)
{
    QuantitaPerLotto quantita;
    for (const REC_DETTAGLIO& r : righe) {
        // The negated comparison also skips a quantity that is not a number, which would otherwise
        // spoil the sum of its lot.
        if (r.TIPO_ARTICOLO == TIPO_ARTICOLO::SV || !(r.QUANTITA + r.OMAGGI > QUANTITA_CONSEGNABILE))
            continue;
        // The keys are trimmed because the records pad their text: the same lot read once padded
        // and once trimmed must fall on one entry.
        quantita[{std::string(r.CODICE.trimmedBytes()), std::string(r.LOTTO.trimmedBytes())}] +=
            r.QUANTITA + r.OMAGGI - r.RESO;
    }
    return quantita;
}

// Returns the first lot whose quantity differs between the two sides, or none when they agree
// within the tolerance. A lot absent on one side counts as 0 there, so a lot that nets to zero is
// no difference.
std::optional<QuantitaPerLotto::key_type> LOTTO_DIVERSO(const QuantitaPerLotto& a, const QuantitaPerLotto& b)
{
    const auto diversoDa = [](const QuantitaPerLotto& x,
                              const QuantitaPerLotto& y) -> std::optional<QuantitaPerLotto::key_type> {
        for (const auto& [lotto, quantita] : x) {
            const auto altro = y.find(lotto);
            if (std::fabs(quantita - (altro == y.end() ? 0.0 : altro->second)) > TOLLERANZA_GIACENZA)
                return lotto;
        }
        return std::nullopt;
    };
    if (const auto lotto = diversoDa(a, b))
        return lotto;
    // The first pass visits just the lots of a, so one present in b alone needs the second pass:
    // {A: 5} against {A: 5, B: 2} agrees in the first and yields B in the second.
    return diversoDa(b, a);
}

// Appends to the list what the lines move between two deposits: the quantity taken from `da` and
// the same quantity negated for `a`, where the goods arrive. A negative deposit stands for none
// and adds no entry. Because it appends, calls for the old and the new version of an order build
// up one list that is judged as a whole.
void PRELIEVI_RIGHE(std::vector<Prelievo>& prelievi, const std::vector<REC_DETTAGLIO>& righe, std::int32_t da,
                    std::int32_t a, bool ripresa)
{
    for (const REC_DETTAGLIO& r : righe) {
        if (r.TIPO_ARTICOLO == TIPO_ARTICOLO::SV || !(r.QUANTITA + r.OMAGGI > 0))
            continue;
        const REC_ARTICOLO lotto = MOVIMENTO_DI_RIGA(r, 0, 0).movimento;
        if (da >= 0)
            prelievi.push_back({da, lotto, ripresa});
        // The arrival is recorded as a negative withdrawal: 5 pieces moved from deposit 0 give 5
        // on deposit 0 and -5 on the destination. The `ripresa` mark stays with the first entry
        // alone.
        if (a >= 0) {
            Prelievo dato{a, lotto, false};
            dato.lotto.QUANTITA = -lotto.QUANTITA;
            prelievi.push_back(dato);
        }
    }
}

} // namespace dati

namespace kit_ordini {

// Refuses the work on the stored order `vecchio`, whose lines this workstation
// read as `vecchie`, when its register no longer holds it open as it was read:
// delivered, deleted or changed on another workstation since. `operazione`:
// "modifica", "cancellazione".
void controllaOrdineLetto(const REC_DOCUMENTO& vecchio, const std::vector<REC_DETTAGLIO>& vecchie,
                          const QString& operazione)
{
    // The order must still be the same record, not another one that took its number and day, hence
    // the check on ID. NUMERO_COLLEGATO at 0 means not yet delivered. The source deposit and the
    // net quantity of each lot must match too, because these are what the caller is about to give
    // back; the order of the lines does not matter.
    const auto salvato = dati::ORDINE_REGISTRATO(vecchio);
    if (salvato && salvato->record.ID == vecchio.ID && salvato->record.NUMERO_COLLEGATO == 0
        && salvato->record.MAGAZZINO_SCARICO == vecchio.MAGAZZINO_SCARICO
        && !dati::LOTTO_DIVERSO(dati::QUANTITA_PER_LOTTO(salvato->righe), dati::QUANTITA_PER_LOTTO(vecchie)))
        return;
    dati::RIFIUTA_REGISTRAZIONE(QStringLiteral("Ordine n. ") + QString::number(vecchio.NUMERO)
                                + QStringLiteral(" del ") + files::formatDayCount(vecchio.DATA)
                                + QStringLiteral(" già evaso, cancellato o modificato da un'altra postazione: ")
                                + operazione
                                + QStringLiteral(" non registrata. Riapri l'ordine per vederlo come è ora."));
}

// Refuses the work when a lot it moved ends below zero.
void controllaLotti(const std::vector<dati::Prelievo>& prelievi)
{
    if (const auto scoperto = dati::LOTTO_SCOPERTO(prelievi))
        dati::RIFIUTA_REGISTRAZIONE(dati::MESSAGGIO_LOTTO_SCOPERTO(*scoperto));
}

// The save of an order, its stored version first removed when `modifica`.
void salvaOrdine(bool modifica)
{
    const QString descrizione = QStringLiteral("REGISTRAZIONE DELL'ORDINE N. %1 DEL %2")
                                    .arg(DOCUMENTO.NUMERO)
                                    .arg(files::formatDayCount(DOCUMENTO.DATA));
    dati::ESEGUI_REGISTRAZIONE(descrizione, [modifica] {
        std::vector<dati::Prelievo> prelievi;
        // An order counts as replaced just when a stored one is open. With ID 0 a confirmation
        // becomes a plain new registration, which lets the form call CONFERMA_ORDINE for new and
        // changed orders alike.
        const bool sostituisce = modifica && DOCUMENTO_CORRENTE.ID > 0;
        if (sostituisce) {
            // what this workstation gives back must be what the order holds now
            const REC_DOCUMENTO vecchio = DOCUMENTO_CORRENTE;
            const std::vector<REC_DETTAGLIO> vecchie = files::readRecords<REC_DETTAGLIO>(FILE_DAMODIFICARE());
            controllaOrdineLetto(vecchio, vecchie, QStringLiteral("modifica"));
            // The deposits are passed the other way round: giving the old order back takes its
            // goods out of the deposit they were loaded into and returns them to the one they came
            // from.
            dati::PRELIEVI_RIGHE(prelievi, vecchie, vecchio.MAGAZZINO_CARICO, vecchio.MAGAZZINO_SCARICO, true);
        }
        // The new lines join the old ones in the same list, so the check after the save sees the
        // net effect. With 2 pieces left in a lot and a stored order of 5, a change to 7 passes:
        // the 5 come back, 7 leave, and the lot ends at 0.
        dati::PRELIEVI_RIGHE(prelievi, files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO()),
                             DOCUMENTO.MAGAZZINO_SCARICO, DOCUMENTO.MAGAZZINO_CARICO);
        if (sostituisce)
            dati::CONFERMA_DOCUMENTO(true);
        else
            dati::REGISTRA_DOCUMENTO_CON_MOVIMENTI();
        // judged on the lots as the save leaves them, under their locks
        controllaLotti(prelievi);
    });
}

// The false-returning form of a save that throws WorkAbandoned.
bool riuscito(void (*salva)())
{
    // Turns just the abandoned work into false; an exception of another kind goes on to the
    // caller.
    try {
        salva();
        return true;
    } catch (const files::WorkAbandoned&) {
        return false;
    }
}

} // namespace kit_ordini

namespace dati {

void REGISTRA_ORDINE()
{
    kit_ordini::salvaOrdine(false);
}

void CONFERMA_ORDINE()
{
    kit_ordini::salvaOrdine(true);
}

// Deletes the open order by one of two ways. A delivered one is handled by CANCELLA_FATTURA alone.
// One still open is first compared with the register, then deleted with its movements, and the
// lots are judged after that.
void CANCELLA_ORDINE()
{
    const REC_DOCUMENTO vecchio = DOCUMENTO_CORRENTE;
    const QString descrizione = QStringLiteral("CANCELLAZIONE DELL'ORDINE N. %1 DEL %2")
                                    .arg(vecchio.NUMERO)
                                    .arg(files::formatDayCount(vecchio.DATA));
    dati::ESEGUI_REGISTRAZIONE(descrizione, [&vecchio] {
        // its goods left the orders deposit when it was delivered
        if (vecchio.NUMERO_COLLEGATO > 0) {
            dati::CANCELLA_FATTURA();
            return;
        }
        const auto vecchie = files::readRecords<REC_DETTAGLIO>(FILE_DAMODIFICARE());
        kit_ordini::controllaOrdineLetto(vecchio, vecchie, QStringLiteral("cancellazione"));
        std::vector<Prelievo> prelievi;
        // The same reversal as in a change, without new lines to follow: the goods leave the
        // deposit they were loaded into. If that deposit no longer holds them, the check after the
        // deletion refuses the work.
        PRELIEVI_RIGHE(prelievi, vecchie, vecchio.MAGAZZINO_CARICO, vecchio.MAGAZZINO_SCARICO, true);
        dati::CANCELLA_DOCUMENTO_CON_MOVIMENTI();
        kit_ordini::controllaLotti(prelievi);
    });
}

} // namespace dati

// The form of the call for the user interface: the function of the same name in dati throws when
// the work is refused, this one answers false.
bool REGISTRA_ORDINE()
{
    return kit_ordini::riuscito(dati::REGISTRA_ORDINE);
}

bool CONFERMA_ORDINE()
{
    return kit_ordini::riuscito(dati::CONFERMA_ORDINE);
}

// Keeps the address of `documento`, not a copy, so the description must outlive the form. Titles,
// labels, register folder, type and the conReso and conMovimenti switches are read from it later
// on.
TFEDITORE_ORDINI::TFEDITORE_ORDINI(const DocumentoOrdine& documento)
    : TFEDITORE_DOCUMENTO(QString::fromLatin1(documento.nomeForm), TestiFatturaElettronica{})
    , m_documento(&documento)
{
    setWindowTitle(documento.titolo);
    // no e-invoice from these documents
    CXML->setChecked(false);
    CXML->hide();

    auto* pagine = ui::named(new ui::PageControl(this), "PCBOLLA");
    TabSheet1 = ui::named(new QWidget, "TabSheet1");
    TabSheet4 = ui::named(new QWidget, "TabSheet4");
    TabSheet2 = ui::named(new QWidget, "TabSheet2");
    TabSheet3 = ui::named(new QWidget, "TabSheet3");
    // The pages follow the user's path, not the numbers in their names: TabSheet4 is the second
    // page and TabSheet3 the last. PAGINA_ENTRATA therefore compares widgets and not positions.
    pagine->addTab(TabSheet1, QStringLiteral("Dati Generali"));
    pagine->addTab(TabSheet4, QStringLiteral("Destinatario"));
    pagine->addTab(TabSheet2, QStringLiteral("Dettagli "));
    pagine->addTab(TabSheet3, QStringLiteral("Riepilogo - Conferma"));
    PAGINA_DESTINATARIO = TabSheet4;
    IMPOSTA_PAGINE(pagine, TabSheet1, nullptr);

    // The builders parent their controls to the tabs, so they can run just after the tabs have
    // been created.
    costruisciDatiGenerali();
    costruisciDestinatario();
    costruisciDettagli();
    costruisciRiepilogo();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pagine);
}

void TFEDITORE_ORDINI::costruisciDatiGenerali()
{
    auto* campi = new QWidget(TabSheet1);
    ui::FieldColumn c(new QFormLayout(campi));
    DATDOC = c.date("DATDOC", m_documento->etichettaData);
    NUMDOC = c.digits("NUMDOC", m_documento->etichettaNumero, 90, 9);
    CAMPI_DATI_GENERALI = c.layout();
    // Counted right after the date and the number, this is the row where the reference will go.
    // Taken any later, it would point below the reference and the note.
    RIGA_DATI_PROPRI = c.layout()->rowCount();
    NOTRIF = c.memo("NOTRIF", QStringLiteral("Riferimento"), ORDINI_LARGHEZZA_TESTI, 50, 240);
    NOTDOC = c.text("NOTDOC", QStringLiteral("Note"), ORDINI_LARGHEZZA_TESTI, 240);
    BNOTE = ui::makeButton(campi, "BNOTE", QStringLiteral("Elenco note"), ui::Focus::None);
    connect(BNOTE, &QPushButton::clicked, this, [this] { BNOTEClick(); });
    c.beside({BNOTE});
    // One binding serves both directions: FormShow fills the two fields from a stored record with
    // mostra, and CONTROLLA_DATA_NUMERO writes them back with compila.
    m_note.testo(NOTRIF, &REC_DATI_DOCUMENTO::RIFERIMENTI).testo(NOTDOC, &REC_DATI_DOCUMENTO::NOTE);

    auto* layout = new QVBoxLayout(TabSheet1);
    layout->addWidget(campi);
    layout->addStretch();
    layout->addLayout(ui::buttonRow(
        TabSheet1, {{&BDAPAG1A2, "BDAPAG1A2", QStringLiteral("Pagina 2"), [this] { PAGINA_SEGUENTE(); }}, ui::stretch()}));

    ui::onExit(DATDOC, [this] { DATDOCExit(); });
    ui::onExit(NUMDOC, [this] { NUMDOCExit(); });
}

void TFEDITORE_ORDINI::costruisciDestinatario()
{
    QWidget* pagina = TabSheet4;
    auto* campi = new QWidget(pagina);
    ui::FieldColumn c(new QFormLayout(campi));
    BLISTA = ui::makeButton(campi, "BLISTA", QStringLiteral("Seleziona il cliente"));
    BNUOVAditta = ui::makeButton(campi, "BNUOVAditta", QStringLiteral("Nuova ditta"));
    connect(BLISTA, &QPushButton::clicked, this, [this] { BLISTAClick(); });
    connect(BNUOVAditta, &QPushButton::clicked, this, [this] { BNUOVAdittaClick(); });
    auto* riga = new QHBoxLayout;
    riga->addWidget(BLISTA);
    riga->addWidget(BNUOVAditta);
    riga->addStretch();
    c.layout()->addRow(riga);
    INTESTATARIO = CASELLA_DI_LETTURA(c, "INTESTATARIO", ORDINI_LARGHEZZA_TESTI, 90);
    NOTE_INT = CASELLA_DI_LETTURA(c, "NOTE_INT", ORDINI_LARGHEZZA_TESTI, 40);
    CHIAGE = c.combo("CHIAGE", QStringLiteral("Agente di commercio"), 300, true);
    CHIAGE->lineEdit()->setMaxLength(80);
    DESTIN = c.add(new QPlainTextEdit(pagina), "DESTIN", QStringLiteral("Luogo di destinazione"));
    DESTIN->setFixedSize(ORDINI_LARGHEZZA_TESTI, 90);
    DESTIN->setTabChangesFocus(true);
    BDESTIN = ui::makeButton(pagina, "BDESTIN", QStringLiteral("Scegli la destinazione"), ui::Focus::None);
    connect(BDESTIN, &QPushButton::clicked, this, [this] { BDESTINClick(); });
    c.beside({BDESTIN});
    SCONTB = c.number("SCONTB", QStringLiteral("% di sconto sui prodotti di produzione propria in bottiglia"), 100);
    SCONTA = c.number("SCONTA", QStringLiteral("% di sconto sui prodotti di produzione propria in altri contenitori"),
                      100);
    SCONTE = c.number("SCONTE", QStringLiteral("% di sconto sui prodotti acquistati da altri"), 100);
    PAGANT = c.add(new QCheckBox(pagina), "PAGANT", QStringLiteral("Sconto per pagamento anticipato"));
    ESIIVA = c.add(new ui::RadioGroup(QString(), {QStringLiteral("Immediata"), QStringLiteral("Split payment")}, 2),
                   "ESIIVA", QStringLiteral("Esigibilità IVA"));
    BGRIGLIA = ui::makeButton(pagina, "BGRIGLIA", QStringLiteral("Scegli i prodotti dall'elenco"));
    connect(BGRIGLIA, &QPushButton::clicked, this, [this] { BGRIGLIAClick(); });
    c.layout()->addRow(BGRIGLIA);

    using Legame = LegameRecord<REC_DATI_DOCUMENTO>;
    // Binds the fields that live in DATI_DOCUMENTO. The agent and the VAT option belong to
    // DOCUMENTO and so are shown and read by hand in FormShow, BLISTAClick and
    // CONTROLLA_DATI_GENERALI.
    m_sconti.numero(SCONTB, &REC_DATI_DOCUMENTO::SCONTO_B, 5, Legame::Decimali::Automatici)
        .numero(SCONTA, &REC_DATI_DOCUMENTO::SCONTO_A, 5, Legame::Decimali::Automatici)
        .numero(SCONTE, &REC_DATI_DOCUMENTO::SCONTO_E, 5, Legame::Decimali::Automatici)
        .spunta(PAGANT, &REC_DATI_DOCUMENTO::PAGAMENTO_ANTICIPATO);

    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(campi);
    layout->addStretch();
    layout->addLayout(ui::buttonRow(
        pagina, {{&BitBtn2, "BitBtn2", QStringLiteral("Pagina 1"), [this] { PAGINA_PRECEDENTE(); }},
                 {&BDAPAG2APAG3, "BDAPAG2APAG3", QStringLiteral("Pagina 3"), [this] { PAGINA_SEGUENTE(); }},
                 ui::stretch()}));
}

void TFEDITORE_ORDINI::costruisciDettagli()
{
    RegoleRighe regole;
    regole.controllaTestata = [this] { return CONTROLLA_DATA_NUMERO() && CONTROLLA_DATI_GENERALI(); };
    // Rows are identified by the id after a plus sign: id 42 becomes "+42".
    regole.codiceRiga = [](std::int32_t id) { return QStringLiteral("+") + QString::number(id); };
    regole.identificativi = true;
    regole.conReso = m_documento->conReso;
    regole.avvisoLimiti = [](const REC_DETTAGLIO& d) { return dati::AVVISO_GIACENZA(d); };
    // The table lists lines by net quantity, so one of 5 with 5 returned does not appear even
    // though it is still in the file.
    regole.elencata = [](const REC_DETTAGLIO& d) { return d.QUANTITA + d.OMAGGI - d.RESO > 0; };
    RIGHE = new RigheDigitate(*this, TabSheet2, std::move(regole));
    RIGHE->layout()->addLayout(ui::buttonRow(
        TabSheet2, {{&SpeedButton1, "SpeedButton1", QStringLiteral("Scegli i prodotti dall'elenco"),
                     [this] { BGRIGLIAClick(); }, ui::Focus::None},
                    ui::stretch()}));
    RIGHE->layout()->addStretch();
    RIGHE->layout()->addLayout(ui::buttonRow(
        TabSheet2, {{&BDAPAG3APAG2, "BDAPAG3APAG2", QStringLiteral("Pagina 2"), [this] { PAGINA_PRECEDENTE(); }},
                    {&DAPAG3APAG4, "DAPAG3APAG4", QStringLiteral("Pagina 4"), [this] { PAGINA_SEGUENTE(); }},
                    ui::stretch()}));
}

void TFEDITORE_ORDINI::costruisciRiepilogo()
{
    RIEPILOGO = ui::named(new QPlainTextEdit(TabSheet3), "RIEPILOGO");
    RIEPILOGO->setReadOnly(true);
    RIEPILOGO->setMinimumSize(600, 300);
    cstampa = ui::named(new QCheckBox(m_documento->stampa, TabSheet3), "cstampa");

    // BCONF has a condition beside its click: it repeats the full check and rebuilds the summary,
    // and is false while IGNORA holds.
    QHBoxLayout* pulsanti = ui::buttonRow(
        TabSheet3,
        {{&DAPAG5A4, "DAPAG5A4", QStringLiteral("Pagina 3"), [this] { PAGINA_PRECEDENTE(); }},
         {&BANTE, "BANTE", m_documento->anteprima, [this] { BANTEClick(); }},
         ui::stretch(),
         {&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
          [this] { return !IGNORA() && CONTROLLA_E_RIEPILOGA(); }},
         {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab}});

    auto* layout = new QVBoxLayout(TabSheet3);
    layout->addWidget(RIEPILOGO, 1);
    layout->addWidget(cstampa);
    layout->addLayout(pulsanti);
}

void TFEDITORE_ORDINI::STAMPA()
{
    FFAT_STAMPA_ACCOMPAGNATORIA::BSTAMPAClick();
}

// Prepares the form in two steps: it is first reset as for a new document dated today, then, when
// a stored one is open, its values replace those defaults. Changes to one step usually need a look
// at the other.
void TFEDITORE_ORDINI::FormShow()
{
    setUntouched(true);
    // A copy set aside before the reset, which works on the shared records; the branch for a
    // stored document trims it, shows it and puts it back into DATI_DOCUMENTO.
    REC_DATI_DOCUMENTO salvati = DATI_DOCUMENTO;
    const bool modifica = DOCUMENTO_CORRENTE.ID > 0;
    setWindowTitle(m_documento->titolo);
    TORNA_INDIETRO = false;
    CONTROLLO_FALLITO = false;
    DEPOSITO_DOCUMENTO = 0;
    // -1 matches no customer and no deposit, so the first comparison always reloads. Zero would
    // not do: it is the main warehouse among the deposits and the value of ID_CLIENTE when none is
    // chosen.
    m_clienteCaricato = -1;
    m_depositoGriglia = -1;
    MOSTRA_PAGINA(TabSheet1);

    // the default note of a new document: the third text of the invoice settings
    QString notaPredefinita;
    OPERAZIONE_PROTETTA([&] {
        IMPOSTAZIONI_FATTURE = dati::LEGGI_IMPOSTAZIONI_FATTURE();
        notaPredefinita = IMPOSTAZIONI_FATTURE.STR250.text().trimmed();
    });

    DATA_NUMERAZIONE = files::dayCountFromDate(QDate::currentDate());
    DATDOC->setDayCount(DATA_NUMERAZIONE);
    NUMDOC->clear();
    // Has to come before PROSSIMO_NUMERO, because it sets m_registro, the register in which the
    // next number is looked for.
    LEGGI_DATA();
    OPERAZIONE_PROTETTA([this] {
        PROSSIMO_NUMERO(m_registro, false);
        if (DOCUMENTO_APPOGGIO.NUMERO > 0)
            NUMDOC->setText(QString::number(DOCUMENTO_APPOGGIO.NUMERO));
    });
    NOTRIF->clear();
    NOTDOC->setText(notaPredefinita);

    ID_CLIENTE = 0;
    INTESTATARIO->clear();
    NOTE_INT->clear();
    DESTIN->clear();
    m_resa.clear();
    ui::setComboLines(CHIAGE, PRIMI_TESTI("AGENTI.TAB"));
    CHIAGE->setCurrentIndex(-1);
    CHIAGE->setCurrentText(QString());
    for (QLineEdit* campo : std::initializer_list<QLineEdit*>{SCONTB, SCONTA, SCONTE})
        campo->clear();
    PAGANT->setChecked(false);
    ESIIVA->setItemIndex(0);
    RIGHE->CARICA_ALIQUOTE();
    RIGHE->ABILITA_RESO(modifica);
    RIEPILOGO->clear();
    cstampa->setChecked(true);

    // Must precede ELENCA_DETTAGLI, which shows the lines it rewrites, and any save, which reads
    // the copy it leaves.
    OPERAZIONE_PROTETTA([] { dati::PREPARA_RIGHE_IN_MODIFICA(); });
    MOSTRA_NUOVO();
    ELENCA_DETTAGLI();

    if (modifica) {
        setWindowTitle(QStringLiteral("Modifica ") + m_documento->titolo);
        TOGLI_SPAZI_DOCUMENTO(DOCUMENTO_CORRENTE);
        TOGLI_SPAZI_DATI_DOCUMENTO(salvati);
        DATA_NUMERAZIONE = DOCUMENTO_CORRENTE.DATA;
        DATDOC->setDayCount(DOCUMENTO_CORRENTE.DATA);
        NUMDOC->setText(QString::number(DOCUMENTO_CORRENTE.NUMERO));
        // Read again because the stored order may be of another year than today: the year's folder
        // and m_registro have to follow its date.
        LEGGI_DATA();
        m_note.mostra(salvati);
        MOSTRA_SALVATO(salvati);

        DATI_DOCUMENTO = salvati;
        ID_CLIENTE = DOCUMENTO_CORRENTE.CODICE_DITTA;
        CARICA_CLIENTE();
        // the saved destination stays: the customer counts as loaded
        m_clienteCaricato = ID_CLIENTE;
        const REC_SEDE sede = SEDE_DITTA;
        // Loaded here directly: with the customer counted as loaded, caricaListinoEDestinazione
        // would return at once and the price list would be left out.
        OPERAZIONE_PROTETTA([&] { CARICA_LISTINO(sede.LISEAN.text(), ID_CLIENTE); });
        if (DOCUMENTO_CORRENTE.AGENTE > 0)
            MOSTRA_AGENTE(CHIAGE, DOCUMENTO_CORRENTE.AGENTE);
        QStringList destinazione;
        for (const auto& riga : salvati.DESTINAZIONE)
            if (!riga.text().trimmed().isEmpty())
                destinazione << riga.text().trimmed();
        DESTIN->setPlainText(destinazione.join(QLatin1Char('\n')));
        m_resa = dati::RESA_SALVATA(salvati);
        m_sconti.mostra(salvati);
        ESIIVA->setItemIndex(DOCUMENTO_CORRENTE.ESIGIBILITA_IVA.text() == QLatin1String("S") ? 1 : 0);
        // The check is run once so that the shared records are filled from the fields just shown.
        // Its result is not used and TORNA_INDIETRO is cleared after it, so the form opens on its
        // first page either way.
        setUntouched(false);
        if (CONTROLLA_DATA_NUMERO())
            CONTROLLA_DATI_GENERALI();
        setUntouched(true);
        TORNA_INDIETRO = false;
    }
    DATDOC->setFocus();
    setUntouched(false);
}

// With an unreadable date DOCUMENTO.DATA keeps its previous value, and the year and the register
// path are still set from it; the false result tells the caller that the field was not taken.
bool TFEDITORE_ORDINI::LEGGI_DATA()
{
    const auto data = DATA_OPERAZIONE(*DATDOC);
    if (data)
        DOCUMENTO.DATA = *data;
    SCEGLI_ANNO(DOCUMENTO.DATA);
    m_registro = files::joinPath(files::joinPath(CARTELLA_ANNO, QString::fromLatin1(m_documento->cartellaRegistro)),
                                 QStringLiteral("REGISTRO.DAT"));
    return data.has_value();
}

bool TFEDITORE_ORDINI::LEGGI_NUMERO()
{
    DOCUMENTO.NUMERO = numeri::TESTO_A_INTERO(NUMDOC->text());
    return DOCUMENTO.NUMERO > 0;
}

// Checks the first page and copies it into the shared records. Type, deposits and notes are
// written even when a check has failed, and the message comes at the end; if the date and number
// cannot be read, it stops before that without a message of its own.
bool TFEDITORE_ORDINI::CONTROLLA_DATA_NUMERO()
{
    if (!LEGGI_DATA_E_NUMERO())
        return false;
    if (!CONTROLLO_FALLITO && !CONTROLLA_DATI_PROPRI())
        CONTROLLO_FALLITO = true;
    DOCUMENTO.TIPO = m_documento->tipo;
    // Only documents that move goods get deposits: out of the chosen one, into the orders deposit.
    // salvaOrdine builds the withdrawals from these two fields.
    if (m_documento->conMovimenti) {
        DOCUMENTO.MAGAZZINO_SCARICO = DEPOSITO_DOCUMENTO;
        DOCUMENTO.MAGAZZINO_CARICO = dati::DEPOSITO_ORDINI;
    }
    m_note.compila(DATI_DOCUMENTO);
    if (CONTROLLO_FALLITO)
        ui::information(m_documento->erroreDataNumero);
    return !CONTROLLO_FALLITO;
}

// Checks the recipient page and copies it into the shared records. A missing customer fails the
// check but the other fields are still written, so nothing typed is lost.
bool TFEDITORE_ORDINI::CONTROLLA_DATI_GENERALI()
{
    if (!INIZIA_CONTROLLO())
        return false;
    if (!CARICA_CLIENTE()) {
        CONTROLLO_FALLITO = true;
        ui::information(QStringLiteral("Non è stato selezionato il destinatario"));
        // the customer is chosen on this page: it may be left without one
        TORNA_INDIETRO = true;
    }
    // Written after CARICA_CLIENTE, so the agent, discounts and VAT option seen on the page have
    // the last word over what loading the customer may have put in the record.
    DOCUMENTO.AGENTE = AGENTE_SCELTO(CHIAGE);
    m_sconti.compila(DATI_DOCUMENTO);
    DOCUMENTO.ESIGIBILITA_IVA.setText(ESIIVA->itemIndex() == 1 ? QStringLiteral("S") : QStringLiteral("I"));
    // the destination lines and the delivery address, as every document that
    // carries goods keeps them
    dati::SCRIVI_DESTINAZIONE(DESTIN->toPlainText().split(QLatin1Char('\n')), m_resa, DATI_DOCUMENTO);
    return !CONTROLLO_FALLITO;
}

void TFEDITORE_ORDINI::DATDOCExit()
{
    DATA_LASCIATA();
}

void TFEDITORE_ORDINI::NUMDOCExit()
{
    NUMERO_LASCIATO();
}

void TFEDITORE_ORDINI::BNOTEClick()
{
    SCEGLI_NOTA(NOTDOC);
}

// Closing the list without a choice keeps the current customer, whose data is then loaded and
// shown again; without any customer the page stays as it is.
void TFEDITORE_ORDINI::BLISTAClick()
{
    if (SCEGLI_DA_ELENCO(PERCORSO_DITTE()) && ID_SCELTO >= 0)
        ID_CLIENTE = ID_SCELTO;
    if (!CARICA_CLIENTE())
        return;
    CHIAGE->setCurrentIndex(-1);
    CHIAGE->setCurrentText(QString());
    MOSTRA_AGENTE(CHIAGE, DOCUMENTO.AGENTE);
    // the document's own discounts: the customer's are not proposed
    const REC_DATI_DOCUMENTO& d = DATI_DOCUMENTO;
    // A discount of zero is shown as an empty field, not as "0".
    for (auto [campo, sconto] : {std::pair{SCONTB, d.SCONTO_B}, std::pair{SCONTA, d.SCONTO_A},
                                 std::pair{SCONTE, d.SCONTO_E}})
        campo->setText(sconto == 0 ? QString() : ordiniNumero(sconto));
    ESIIVA->setItemIndex(DOCUMENTO.ESIGIBILITA_IVA.text() == QLatin1String("S") ? 1 : 0);
    caricaListinoEDestinazione();
}

// Runs once for each change of customer. Choosing the same one again returns at once, so a
// destination edited by hand is not overwritten.
void TFEDITORE_ORDINI::caricaListinoEDestinazione()
{
    if (ID_CLIENTE == m_clienteCaricato)
        return;
    const REC_SEDE sede = SEDE_DITTA;
    OPERAZIONE_PROTETTA([&] { CARICA_LISTINO(sede.LISEAN.text(), ID_CLIENTE); });
    m_clienteCaricato = ID_CLIENTE;
    OPERAZIONE_PROTETTA([&] {
        mostraDestinazione(dati::DESTINAZIONE_DEL_CLIENTE(DOCUMENTO, DATI_DOCUMENTO, sede),
                           dati::LUOGO_PREDEFINITO(DOCUMENTO, DATI_DOCUMENTO, sede).resa);
    });
}

// The text and m_resa are set together because CONTROLLA_DATI_GENERALI saves them together:
// changing one alone would pair the lines of one place with the delivery address of another.
void TFEDITORE_ORDINI::mostraDestinazione(const QStringList& righe, const QStringList& resa)
{
    DESTIN->setPlainText(righe.join(QLatin1Char('\n')));
    m_resa = resa;
}

void TFEDITORE_ORDINI::BNUOVAdittaClick()
{
    NUOVA_DITTA();
}

void TFEDITORE_ORDINI::BDESTINClick()
{
    const QString sedi = PERCORSO_SEDI_OPERATIVE(ID_CLIENTE);
    // The seats belong to a customer, so without one the list is not opened. A seat that is no
    // longer found leaves the destination as it was.
    if (ID_CLIENTE > 0 && SCEGLI_DA_ELENCO(sedi)) {
        std::int32_t posizione = 0;
        OPERAZIONE_PROTETTA([&] {
            if (CERCA_SEDE_PER_ID(ID_SCELTO, sedi, posizione))
                mostraDestinazione(dati::DESTINAZIONE_DELLA_SEDE(SEDE_DITTA), dati::LUOGO_DELLA_SEDE(SEDE_DITTA).resa);
        });
    }
    DESTIN->setFocus();
}

void TFEDITORE_ORDINI::BGRIGLIAClick()
{
    if (IGNORA())
        return;
    // The product grid needs a customer: without one the user is taken to the recipient page
    // instead.
    if (!CONTROLLA_DATI_GENERALI()) {
        TORNA_INDIETRO = false;
        MOSTRA_PAGINA(TabSheet4);
        INTESTATARIO->setFocus();
        return;
    }
    MOSTRA_FORM(QStringLiteral("FGRIGLIA_PRODOTTI"));
    MOSTRA_PAGINA(TabSheet2);
    // The lines are read again from the file, since the grid just closed may have changed them.
    ELENCA_DETTAGLI();
}

// Prepares the stock and the product grid of a deposit, once until another deposit is asked for.
void TFEDITORE_ORDINI::PREPARA_RIGHE_DEPOSITO(std::int32_t deposito)
{
    if (deposito == m_depositoGriglia)
        return;
    const bool fatto = OPERAZIONE_PROTETTA([this, deposito] {
        PREPARA_GIACENZE_DOCUMENTO(FILE_GIACENZE(deposito), m_documento->conMovimenti);
        // what the old version took came from its own deposit: no row of another one
        if (DOCUMENTO_CORRENTE.ID > 0 && deposito != DOCUMENTO_CORRENTE.MAGAZZINO_SCARICO)
            dati::TOGLI_RIGHE_IN_MODIFICA();
        PREPARA_DETTAGLI_GRIGLIA(FILTRO_PRODOTTI::TUTTI);
    });
    // Remembered just on success, so a preparation that failed is tried again at the next call.
    if (fatto)
        m_depositoGriglia = deposito;
}

void TFEDITORE_ORDINI::ELENCA_DETTAGLI()
{
    RIGHE->AZZERA_CAMPI_DETTAGLIO();
    OPERAZIONE_PROTETTA([this] { RIGHE->ELENCA_DETTAGLI(); });
}

QWidget* TFEDITORE_ORDINI::PRIMO_CAMPO_DETTAGLI() const
{
    return RIGHE->primoCampo();
}

// Runs the work of the page just entered. The lines can be reached just with a valid header and
// customer, otherwise the user is sent back to the first page; the recipient page opens the
// customer list by itself when none is chosen; the last page builds the summary.
void TFEDITORE_ORDINI::PAGINA_ENTRATA(int pagina)
{
    QWidget* entrata = PCBOLLA->widget(pagina);
    if (entrata == TabSheet2) {
        if (!CONTROLLA_DATA_NUMERO() || !CONTROLLA_DATI_GENERALI()) {
            TORNA_INDIETRO = false;
            MOSTRA_PAGINA(TabSheet1);
            DATDOC->setFocus();
        } else {
            ELENCA_DETTAGLI();
            PRIMO_CAMPO_DETTAGLI()->setFocus();
        }
    } else if (entrata == TabSheet4) {
        if (!CARICA_CLIENTE())
            BLISTAClick();
    } else if (entrata == TabSheet3) {
        if (CONTROLLA_E_RIEPILOGA())
            BCONF->setFocus();
    }
}

// The last gate before saving. It repeats the checks of the pages, shows the page of the first one
// that fails, and then requires the number to be free. The summary is built from the shared
// records, so it shows what will be saved.
bool TFEDITORE_ORDINI::CONTROLLA_E_RIEPILOGA()
{
    if (IGNORA())
        return false;
    RIEPILOGO->clear();
    bool superato = CONTROLLA_DATA_NUMERO();
    if (!superato) {
        MOSTRA_PAGINA(TabSheet1);
    } else if (!CONTROLLA_DATI_GENERALI()) {
        superato = false;
        TORNA_INDIETRO = false;
        MOSTRA_PAGINA(TabSheet4);
    } else {
        superato = VERIFICA_NUMERO() == EsitoNumero::Libero;
    }
    if (!superato) {
        CONTROLLO_FALLITO = true;
        ui::information(QStringLiteral("ERRORE"));
        return false;
    }
    LEGGI_DATI_RIEPILOGO();

    const REC_DOCUMENTO& t = DOCUMENTO;
    const REC_DATI_DOCUMENTO& d = DATI_DOCUMENTO;
    QStringList righe;
    righe << m_documento->voceNumero + QString::number(t.NUMERO) + QStringLiteral(" - del ")
                 + files::formatDayCount(t.DATA);
    righe << QStringLiteral("Destinazione merce: ");
    for (const auto& riga : d.DESTINAZIONE)
        if (!riga.text().trimmed().isEmpty())
            righe << QStringLiteral("  - ") + riga.text().trimmed();
    if (!d.RIFERIMENTI.text().trimmed().isEmpty())
        righe << QStringLiteral("Riferimenti: ") + d.RIFERIMENTI.text().trimmed();
    if (t.AGENTE > 0)
        righe << QStringLiteral("Agente: ") + CHIAGE->currentText();
    if (!d.NOTE.text().trimmed().isEmpty())
        righe << QStringLiteral("Note: ") + d.NOTE.text().trimmed();
    // When the lines cannot be read, the header part of the summary is still shown, but the result
    // is false.
    bool letti = OPERAZIONE_PROTETTA([&] {
        righe << dati::RIEPILOGO_RIGHE_ORDINE(files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO())).righe;
    });
    RIEPILOGO->setPlainText(righe.join(QLatin1Char('\n')));
    if (!letti) {
        CONTROLLO_FALLITO = true;
        ui::information(QStringLiteral("ERRORE"));
    }
    return letti;
}

// Orders that move goods go through CONFERMA_ORDINE, which tells a new order from a changed one by
// itself and answers false when refused; the other documents use the common save.
bool TFEDITORE_ORDINI::SALVA()
{
    return m_documento->conMovimenti ? CONFERMA_ORDINE() : TFEDITORE_DOCUMENTO::SALVA();
}

void TFEDITORE_ORDINI::BANTEClick()
{
    ANTEPRIMA();
}

void TFEDITORE_ORDINI::BCONFClick()
{
    CONFERMA(cstampa->isChecked(), false);
}
