/*
 * Carries a received supplier e-invoice into a purchase editor and guards the document up to and
 * after its saving. BRFEClick picks and converts a file, refuses amounts in another currency and
 * invoices already registered, then fills the form. From then on the enabled state of RMFE1 is the
 * sign that a recall took place, and the later checks and the file move do nothing without it.
 * Lines pass through TEMP DETTAGLI.DAT, while m_fattura and m_percorso keep the converted invoice
 * and its file. The summary checks read the header from DOCUMENTO, so the editor must have filled
 * it before calling them.
 */
#include "purchases/URICHIAMO_FATTURA.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_LISTINI.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UGLOBALI_TOTALI.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"
#include "einvoice/fatturapa/UFATTURE_FORNITORI.h"
#include "einvoice/fatturapa/ULETTORE_FATTURA_XML.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/shell/Shell.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"
#include "platform/ui/WaitCursor.h"
#include "purchases/UKIT_EDITORE_ACQUISTO.h"
#include "purchases/stampa/UACQ_STAMPA_DOC.h"

#include <QBoxLayout>
#include <QDate>
#include <QFileInfo>
#include <QFormLayout>
#include <QPushButton>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

// Named apart: the unity build joins this unit with the purchase forms.
namespace richiamo {

// Dates a tenth of a day apart count as the same day.
constexpr double TOLLERANZA_DATE = 0.1;
// One limit for the ID_SDI field, the identifier taken at the recall and the one written to
// DATI_DOCUMENTO, so the three cut at the same length.
constexpr int LUNGHEZZA_IDENTIFICATIVO = 30;

// At most this many of a long list are named in a message.
constexpr int VOCI_NOMINATE = 3;

QString cartellaBase(const char* nome)
{
    return files::joinPath(CARTELLA_BASE, QString::fromLatin1(nome));
}

// "a, b, c e altre 7": the first few of a list and how many more.
QString elencoBreve(const QStringList& voci, const QString& separatore = QStringLiteral(", "))
{
    // Exactly three entries are joined with no tail; with four the text ends in "e altre 1".
    if (voci.size() <= VOCI_NOMINATE)
        return voci.join(separatore);
    return voci.mid(0, VOCI_NOMINATE).join(separatore) + QStringLiteral(" e altre %1").arg(voci.size() - VOCI_NOMINATE);
}

// "n. 12 del 10/03/2024" of an invoice.
QString estremiFattura(const REC_DOCUMENTO& d)
{
    // Both values go in with one arg call, so an invoice number that itself contains "%2" is not
    // taken for a placeholder.
    return QStringLiteral("n. %1 del %2")
        .arg(d.RIFERIMENTO.text().trimmed(), files::formatDayCount(d.DATA_RIFERIMENTO));
}

} // namespace richiamo

// The rows are static, so the returned reference stays valid for the whole run.
const RichiamoDelTipo& RICHIAMO_DEL_TIPO(std::int32_t tipo)
{
    // The values follow the field order of RichiamoDelTipo. The row of 13 must stay first, because
    // an unlisted kind falls back to the first row.
    static const std::array<RichiamoDelTipo, 4> righe{{
        {13, 'F', true, true, false, 2},
        {12, 'F', false, false, false, 3},
        {15, 'F', false, false, false, 2},
        {16, 'N', false, false, true, 2},
    }};
    for (const RichiamoDelTipo& r : righe)
        if (r.tipo == tipo)
            return r;
    return righe.front();
}

QString MESSAGGIO_DIVISA(const dati::FatturaConvertita& fattura)
{
    return QStringLiteral("La fattura %1 ha gli importi in %2, non in euro: i documenti di acquisto sono in euro e "
                          "non possono richiamarla. Registrala a mano con gli importi convertiti in euro al cambio.")
        .arg(richiamo::estremiFattura(fattura.documento), fattura.divisa);
}

QString MESSAGGIO_DATA_CONSEGNA()
{
    return QStringLiteral("Controlla la data di ricezione, non può essere successiva a quella di registrazione o "
                          "precedente alla data del documento");
}

namespace richiamo {

// The VAT code of "ALIQIVA.TAB" a recalled line's rate is: the first of that
// rate and, at 0, of the line's nature (the code before " - " in the table's
// nature text); none when the table has none.
const REC_TABELLA* codiceIva(const std::vector<REC_TABELLA>& aliquote, const REC_DETTAGLIO& riga)
{
    // The pointer returned points into the caller's vector, which must outlive it and not be
    // resized meanwhile.
    const QString natura = riga.NATURA.text().trimmed();
    for (const REC_TABELLA& a : aliquote) {
        // Rates are doubles, so they match within 0.0001 rather than by equality.
        if (std::abs(a.DOUBL[0] - riga.ALIQUOTA_IVA) >= 0.0001)
            continue;
        // Above 0 the rate alone decides, so table order chooses between two codes of 22%. At 0
        // the nature must match whole: a row "N2.1 - ..." does not serve a line of nature "N2",
        // and a line without nature matches only a row whose text before the dash is blank.
        if (riga.ALIQUOTA_IVA > 0 || a.STR250.text().section(QStringLiteral(" - "), 0, 0).trimmed() == natura)
            return &a;
    }
    return nullptr;
}

} // namespace richiamo

std::vector<REC_DETTAGLIO> dati::RIGHE_DA_FATTURA(std::vector<REC_DETTAGLIO> righe)
{
    dati::IndiceCodifiche articoli;
    // The table is read once for the whole invoice and stays alive through the loop, as the
    // pointers from codiceIva need.
    const std::vector<REC_TABELLA> aliquote = files::readRecords<REC_TABELLA>(listini::FILE_ALIQUOTE_IVA());
    std::int32_t id = 0;
    for (REC_DETTAGLIO& r : righe) {
        r.ID = ++id;
        // With no match CODICE_IVA keeps what the conversion left in it; RIGHE_SENZA_CODICE_IVA
        // later names the line if that is no code of the table.
        if (const REC_TABELLA* codice = richiamo::codiceIva(aliquote, r))
        {
            r.CODICE_IVA.setBytes(codice->STR200.trimmedBytes());
            r.CODICE_IVA.fillBlanks();
        }
        const dati::Codifica codifica = articoli.codifica(r.CODICE.trimmedBytes());
        // The blank code is tested apart from the lookup, so a line without a code is handled as a
        // service whatever the lookup returns for an empty key.
        if (!r.CODICE.text().trimmed().isEmpty() && codifica.articolo) {
            r.TIPO_ARTICOLO = codifica.articolo->TIPO_ARTICOLO;
            // a default line's share of 0 is one the article form left empty
            r.PERC_DEDUCIBILE = codifica.descrizione.PERC_DEDUCIBILE > 0 ? codifica.descrizione.PERC_DEDUCIBILE : 100;
        } else {
            r.TIPO_ARTICOLO = TIPO_ARTICOLO::SV;
            r.PERC_DEDUCIBILE = 100;
        }
    }
    return righe;
}

// The editor is the QObject parent and deletes this component with itself, which keeps m_editore
// valid. The row is copied into m_tipo, so the caller's need not last.
RichiamoFattura::RichiamoFattura(TFEDITORE_ACQUISTO& editore, const RichiamoDelTipo& tipo, QWidget* paginaRighe,
                                 QWidget* terzaPagina)
    : QObject(&editore)
    , m_editore(editore)
    , m_tipo(tipo)
{
    const QString titoloVista = m_tipo.notaDiCredito
                                    ? QStringLiteral("Mostra la nota di credito elettronica nel formato:")
                                    : QStringLiteral("Mostra la fattura elettronica nel formato:");
    // The groups share one builder and one handler, so an item does the same thing on whichever
    // page it is clicked.
    const auto gruppo = [&](QWidget* pagina, const char* nome) {
        auto* g = ui::named(new ui::RadioGroup(titoloVista, VOCI_FORMATO_FATTURA(), 3, pagina), nome);
        connect(g, &ui::RadioGroup::itemClicked, this, [this](int voce) { RMFE1Click(voce); });
        // A page that is null or has no box layout still gets its group object, but the group is
        // not placed in a layout here.
        if (auto* box = pagina ? qobject_cast<QBoxLayout*>(pagina->layout()) : nullptr)
            box->addWidget(g);
        return g;
    };

    ui::FieldColumn c(editore.CAMPI_TESTATA);
    BRFE = ui::makeButton(editore.TabSheet1, "BRFE",
                          m_tipo.notaDiCredito ? QStringLiteral("Richiama la Nota di credito elettronica")
                                               : QStringLiteral("Richiama la fattura elettronica"));
    c.layout()->addRow(BRFE);
    DATPEC = c.date("DATPEC", QStringLiteral("Data di consegna da parte del Sdi"));
    ID_SDI = c.text("ID_SDI", QStringLiteral("Identificativo attribuito dal Sistema d'interscambio"), 240,
                    richiamo::LUNGHEZZA_IDENTIFICATIVO);
    RMFE1 = gruppo(editore.TabSheet1, "RMFE1");
    c.layout()->addRow(RMFE1);
    RMFE2 = gruppo(paginaRighe, "RMFE2");
    // For the kinds with two groups RMFE3 stays null, and code that walks the groups has to allow
    // for it.
    if (m_tipo.gruppiVista > 2)
        RMFE3 = gruppo(terzaPagina, "RMFE3");

    connect(BRFE, &QPushButton::clicked, this, [this] { BRFEClick(); });
    ui::onExit(DATPEC, [this] { DATPECExit(); });
    editore.RICHIAMO = this;
}

void RichiamoFattura::abilitaVista(bool abilitata)
{
    // Besides the look of the groups this sets the answer of RICHIAMATA, so enabling them declares
    // a recall valid and disabling them revokes it.
    for (ui::RadioGroup* g : {RMFE1, RMFE2, RMFE3})
        if (g)
            g->setEnabled(abilitata);
}

bool RichiamoFattura::RICHIAMATA() const
{
    // Qt reports a widget as disabled when one of its parents is, so the page holding RMFE1 must
    // be enabled whenever this is asked.
    return RMFE1->isEnabled();
}

// DATDOC must already be filled, and for a modification DOCUMENTO_CORRENTE and DATI_DOCUMENTO must
// be loaded, since the fields are copied from them here.
void RichiamoFattura::MOSTRA(bool modifica)
{
    BRFE->setEnabled(!modifica || m_tipo.inModifica);
    // Ends a recall of an earlier showing. m_percorso and m_fattura keep their old contents, which
    // the checks ignore while the groups are disabled.
    abilitaVista(false);
    DATPEC->setText(m_editore.DATDOC->text());
    ID_SDI->clear();
    // A stored document overrides the defaults just set, so this has to come after them.
    if (modifica) {
        DATPEC->setDayCount(DOCUMENTO_CORRENTE.DATA_SDI);
        ID_SDI->setText(DATI_DOCUMENTO.IDENTIFICATIVO_SDI.text().trimmed());
    }
}

// The order matters: the steps that can refuse or fail come first, and the form's fields are
// written once they have passed.
void RichiamoFattura::BRFEClick()
{
    // The list: the waiting invoices of the kind's letter dated from 01/01/2000 to today.
    const std::optional<REC_DITTA> scelta = SCEGLI_FATTURA_DA_REGISTRARE(QLatin1Char(m_tipo.lettera));
    // Leaving the list without a choice also revokes an earlier recall, though the fields it
    // filled keep their values.
    if (!scelta) {
        abilitaVista(false);
        return;
    }

    // The conversion first: a file that cannot be converted changes nothing of the form.
    const QString percorso = scelta->ANNOTA.text().trimmed();
    QString errore;
    dati::FatturaConvertita fattura;
    // INTER1 is raised to at least 1: an entry holding 0 asks for 1, one holding 3 still asks for
    // 3.
    if (!XML_A_DOCUMENTO(percorso, std::max(1, scelta->INTER1), errore, &fattura)) {
        ui::information(errore);
        return;
    }
    // A copy, because fattura is moved into m_fattura below while its header values are still
    // needed for the form.
    const REC_DOCUMENTO convertita = fattura.documento;

    // The purchase documents hold euro: amounts of another currency are not taken as if they were.
    if (!fattura.divisa.isEmpty() && fattura.divisa != QLatin1String("EUR")) {
        // An invoice with no currency stated passes as euro; one in "USD" ends here, and an
        // earlier recall ends with it.
        abilitaVista(false);
        ui::information(MESSAGGIO_DIVISA(fattura));
        return;
    }

    // An invoice registered before is not registered again.
    std::optional<dati::DocumentoAcquistoRegistrato> doppia;
    // When the registers cannot be read the answer is unknown, so the recall stops rather than
    // treating the invoice as new.
    if (!OPERAZIONE_PROTETTA([&] { doppia = registrata(estremi(fattura)); }))
        return;
    if (doppia) {
        abilitaVista(false);
        ui::information(dati::TESTO_FATTURA_REGISTRATA(estremi(fattura), *doppia));
        return;
    }
    if (m_tipo.righe) {
        // The converted lines replace those being edited only after the refusals above, so a
        // refused invoice leaves DETTAGLI.DAT alone. If reading or writing fails, the form's
        // fields are not filled.
        const bool righe = OPERAZIONE_PROTETTA([] {
            files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")),
                                dati::RIGHE_DA_FATTURA(files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("1.DTT")))));
        });
        if (!righe)
            return;
    }

    m_percorso = percorso;
    m_fattura = std::move(fattura);
    ID_SDI->setText(scelta->LOCALI.text().trimmed().left(richiamo::LUNGHEZZA_IDENTIFICATIVO));
    DATPEC->setDayCount(scelta->DOUBL3);
    // From here RICHIAMATA is true, so the path and the invoice are stored before this line.
    abilitaVista(true);
    // Despite its name DATREG holds the document's date; the registration date is in DATDOC.
    m_editore.DATREG->setDayCount(convertita.DATA_RIFERIMENTO);
    m_editore.NUMSTR->setText(convertita.RIFERIMENTO.text().trimmed());
    // due when the supplier asks it to be paid (its last installment), so the payments due list it then
    if (convertita.DATA_SCADENZA > 0)
        m_editore.DTSCPG->setDayCount(convertita.DATA_SCADENZA);
    // an invoice without its reception file shows its own date as delivered
    ADEGUA_DATA_CONSEGNA();
    // Last, so that a FORNITORE_CARICATO handler finds the number, the dates and the recall state
    // already in place.
    cercaFornitore(convertita.PARTITA_IVA.text().trimmed(), convertita.ESIGIBILITA_IVA.text().trimmed());
}

// Used before the form is filled: the supplier is looked up from the invoice's VAT number, not
// taken from the editor.
dati::EstremiFatturaFornitore RichiamoFattura::estremi(const dati::FatturaConvertita& fattura) const
{
    dati::EstremiFatturaFornitore e;
    e.partitaIva = fattura.documento.PARTITA_IVA.text().trimmed();
    e.numero = fattura.documento.RIFERIMENTO.text().trimmed();
    e.data = fattura.documento.DATA_RIFERIMENTO;
    e.notaDiCredito = m_tipo.notaDiCredito;
    // Without a VAT number no search is made and the supplier keeps its default, leaving number
    // and date to identify the invoice.
    if (!e.partitaIva.isEmpty()) {
        REC_DITTA chiave = dati::nuovo<REC_DITTA>();
        chiave.ID = 0;
        chiave.PARIVA = e.partitaIva;
        if (const std::optional<REC_DITTA> trovata = dati::CERCA_DITTA(2, chiave, PERCORSO_DITTE()))
            e.fornitore = trovata->ID;
    }
    return e;
}

// Used once the header is filled: supplier, number and date come from DOCUMENTO, so what the user
// corrected after the recall is what gets checked. Only the VAT number still comes from the
// invoice.
dati::EstremiFatturaFornitore RichiamoFattura::estremi() const
{
    dati::EstremiFatturaFornitore e;
    e.fornitore = DOCUMENTO.CODICE_DITTA;
    e.partitaIva = m_fattura.documento.PARTITA_IVA.text().trimmed();
    e.numero = DOCUMENTO.RIFERIMENTO.text().trimmed();
    e.data = DOCUMENTO.DATA_RIFERIMENTO;
    e.notaDiCredito = m_tipo.notaDiCredito;
    return e;
}

std::optional<dati::DocumentoAcquistoRegistrato>
RichiamoFattura::registrata(const dati::EstremiFatturaFornitore& fattura) const
{
    // An invoice dated 2023 is searched in 2023 and 2024, and through 2025 when DATDOC lies in
    // 2025. An unreadable DATDOC leaves the range at two years.
    const int anno = files::dateFromDayCount(fattura.data).year();
    int ultimo = anno + 1;
    if (const std::optional<double> registrazione = m_editore.DATDOC->dayCount())
        ultimo = std::max(ultimo, files::dateFromDayCount(*registrazione).year());
    dati::DocumentoAcquistoRegistrato escluso;
    // A document being modified would otherwise find itself in the registers and be refused as its
    // own duplicate.
    if (DOCUMENTO_CORRENTE.ID > 0)
        escluso = {m_tipo.tipo, DOCUMENTO_CORRENTE.ID, 0, 0};
    return dati::FATTURA_GIA_REGISTRATA(fattura, anno, ultimo, escluso);
}

bool RichiamoFattura::CONTROLLA_DOCUMENTO()
{
    // A document typed by hand has no invoice to be compared with and passes.
    if (!RICHIAMATA())
        return true;
    QString rifiuto;
    // Two separate outcomes: letto tells whether the files could be read, rifiuto holds the reason
    // for refusing. The document passes only when the read succeeded and rifiuto is empty.
    const bool letto = OPERAZIONE_PROTETTA([&] {
        const std::vector<REC_DETTAGLIO> righe = files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")));
        // A line counts when QUANTITA plus OMAGGI exceeds 0.00009, so 0.0001 is enough and a line
        // of zeros is not.
        const bool conRighe = std::any_of(righe.begin(), righe.end(),
                                          [](const REC_DETTAGLIO& r) { return r.QUANTITA + r.OMAGGI > 9e-5; });
        const dati::Totali totali = dati::TOTALI_RIGHE(righe, DOCUMENTO.ESIGIBILITA_IVA.text(), true);
        // The largest amount the invoice shows, so a missing total does not make it look empty:
        // with no total and a summary of 100 plus 22 the value is 122. Absolute values keep a
        // credit from counting as zero.
        double valoreFattura = m_fattura.totale.value_or(0);
        for (const dati::RiepilogoIvaFattura& r : m_fattura.riepilogo)
            valoreFattura = std::max(valoreFattura, std::abs(r.imponibile) + std::abs(r.imposta));
        // Half a cent is the border of zero. An invoice that is itself worth 0 passes with a
        // document total of 0, provided the document has a line.
        if (!conRighe || (std::abs(totali.totale) < 0.005 && std::abs(valoreFattura) >= 0.005)) {
            rifiuto = QStringLiteral("Il documento non ha righe o il suo totale è zero, mentre la fattura elettronica "
                                     "richiamata n. %1 del %2 ne ha: inserisci le righe prima di confermare.")
                          .arg(m_fattura.documento.RIFERIMENTO.text().trimmed(),
                               files::formatDayCount(m_fattura.documento.DATA_RIFERIMENTO));
            // Leaves only the lambda; the first reason found is the one told, and the registers
            // are not searched.
            return;
        }
        // Searched again although BRFEClick did so, because supplier, number and date may have
        // been changed since.
        if (const auto doppia = registrata(estremi()))
            rifiuto = dati::TESTO_FATTURA_REGISTRATA(estremi(), *doppia);
    });
    if (!letto)
        return false;
    if (!rifiuto.isEmpty()) {
        ui::information(rifiuto);
        return false;
    }
    return true;
}

QStringList RichiamoFattura::DIFFERENZE()
{
    if (!RICHIAMATA())
        return {};
    QStringList differenze;
    // The lines are read from TEMP at each call, so corrections made after the recall are compared
    // too. A failed read leaves the list empty.
    OPERAZIONE_PROTETTA([&] {
        differenze = dati::DIFFERENZE_DAL_RIEPILOGO(
            files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT"))), m_fattura);
    });
    return differenze;
}

QStringList RichiamoFattura::RIGHE_SENZA_CODICE_IVA()
{
    if (!RICHIAMATA() || !m_tipo.righe)
        return {};
    QStringList senzaCodice;
    OPERAZIONE_PROTETTA([&] {
        // Codes are compared as trimmed bytes on both sides, so padding in the fixed-length fields
        // does not matter.
        QSet<QByteArray> codici;
        for (const REC_TABELLA& a : files::readRecords<REC_TABELLA>(listini::FILE_ALIQUOTE_IVA()))
            codici.insert(QByteArray::fromStdString(std::string(a.STR200.trimmedBytes())));
        int posizione = 0;
        for (const REC_DETTAGLIO& r : files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")))) {
            // Lines without quantity are passed over before counting: with quantities 5, 0 and 3
            // the last one is "riga 2".
            if (r.QUANTITA + r.OMAGGI <= 9e-5)
                continue;
            ++posizione;
            const QByteArray codice = QByteArray::fromStdString(std::string(r.CODICE_IVA.trimmedBytes()));
            // A blank code counts as missing even if the table has a row with a blank code.
            if (!codice.isEmpty() && codici.contains(codice))
                continue;
            QString voce = QStringLiteral("riga %1 (%2), aliquota %3%")
                               .arg(posizione)
                               .arg(r.DESCRIZIONE.text().trimmed().left(60),
                                    numeri::FORMATTA_NUMERO(0, 2, r.ALIQUOTA_IVA));
            // At rate 0 the nature decides the code, so it is named as well, or said to be
            // missing.
            if (r.ALIQUOTA_IVA < 0.0001) {
                const QString natura = r.NATURA.text().trimmed();
                voce += QStringLiteral(", natura ") + (natura.isEmpty() ? QStringLiteral("non indicata") : natura);
            }
            senzaCodice << voce;
        }
    });
    return senzaCodice;
}

// Expects at least one entry; the wording is singular for exactly one and plural otherwise.
QString RichiamoFattura::MESSAGGIO_SENZA_CODICE_IVA(const QStringList& righe)
{
    const bool una = righe.size() == 1;
    const QString quali = una ? QStringLiteral("Una riga della fattura elettronica non ha un codice IVA: ")
                              : QStringLiteral("%1 righe della fattura elettronica non hanno un codice IVA: ")
                                    .arg(righe.size());
    // The entries contain commas themselves, so a semicolon separates them.
    return quali + richiamo::elencoBreve(righe, QStringLiteral("; "))
           + QStringLiteral(". Nessun codice delle Aliquote IVA ne ha l'aliquota e la natura: %1 alle Aliquote IVA e "
                            "richiama di nuovo la fattura, o scegli il codice %2 nella pagina dei dettagli.")
                 .arg(una ? QStringLiteral("aggiungilo") : QStringLiteral("aggiungili"),
                      una ? QStringLiteral("della riga") : QStringLiteral("di ogni riga"));
}

// Reads the recalled file again, so it must run before the file is moved or removed. Read errors
// are left to the caller to catch.
QStringList RichiamoFattura::nonRegistrate() const
{
    QStringList mancanti;
    for (const dati::FatturaConvertita& f : dati::LEGGI_FATTURE_DEL_FILE(m_percorso)) {
        // The invoice of this recall is the one just saved, so only the others of the file are
        // looked up.
        if (f.corpo == m_fattura.corpo)
            continue;
        // The others take supplier and VAT number from the current document, which treats the file
        // as coming from one supplier; number, date and kind are their own.
        dati::EstremiFatturaFornitore e = estremi();
        e.numero = f.documento.RIFERIMENTO.text().trimmed();
        e.data = f.documento.DATA_RIFERIMENTO;
        // Taken from each invoice rather than from m_tipo, as one file can mix invoices and credit
        // notes.
        e.notaDiCredito = f.documento.TIPO == 99;
        if (!registrata(e))
            mancanti << richiamo::estremiFattura(f.documento);
    }
    return mancanti;
}

// The supplier of the invoice by its VAT number; only a number that is there
// finds a party, and none found leaves no supplier chosen before.
void RichiamoFattura::cercaFornitore(const QString& partitaIva, const QString& esigibilita)
{
    std::optional<REC_DITTA> trovata;
    if (!partitaIva.isEmpty()) {
        REC_DITTA chiave = dati::nuovo<REC_DITTA>();
        chiave.ID = 0;
        chiave.PARIVA = partitaIva;
        // A failed search leaves the supplier in the form untouched, unlike a search that finds
        // nobody, which clears it below.
        if (!OPERAZIONE_PROTETTA([&] { trovata = dati::CERCA_DITTA(2, chiave, PERCORSO_DITTE()); }))
            return;
    }
    if (!trovata) {
        m_editore.ID_CLIENTE = 0;
        m_editore.INTESTATARIO->clear();
        ui::information(partitaIva.isEmpty()
                            ? QStringLiteral("La fattura non riporta la partita IVA del fornitore: sceglilo dall'elenco")
                            : QStringLiteral("Nessuna ditta ha la partita IVA %1: scegli il fornitore dall'elenco")
                                  .arg(partitaIva));
        return;
    }
    m_editore.ID_CLIENTE = trovata->ID;
    if (m_editore.CARICA_FORNITORE()) {
        // Set after the supplier is loaded, so the invoice's value stands over one the loading may
        // have put there. "S" selects item 1, anything else, blank included, item 0.
        m_editore.ESIIVA->setItemIndex(esigibilita == QLatin1String("S") ? 1 : 0);
        // The handler is optional, and calling an empty std::function would throw.
        if (FORNITORE_CARICATO)
            FORNITORE_CARICATO();
    }
}

void RichiamoFattura::RMFE1Click(int voce)
{
    switch (voce) {
    case 0:
        shell::openDocument(FILE_SDI_DOWNLOAD(QStringLiteral("TEMP1.XML")));
        break;
    case 1:
        // the printer leaves the invoice's lines in TEMP "DETTAGLI.DAT": the lines
        // being edited are put back
        OPERAZIONE_PROTETTA([] {
            const QString dettagli = FILE_TEMP(QStringLiteral("DETTAGLI.DAT"));
            const std::vector<REC_DETTAGLIO> righe = files::readRecords<REC_DETTAGLIO>(dettagli);
            // The preview can alter the general data too, so DATI_DOCUMENTO is kept along with the
            // lines.
            const REC_DATI_DOCUMENTO generali = DATI_DOCUMENTO;
            try {
                FACQ_STAMPA_DOC::ANTEPRIMA_FATTURA_CONVERTITA();
            } catch (...) {
                // Restores on failure as on success, then rethrows so that OPERAZIONE_PROTETTA
                // still learns of the error.
                files::writeRecords(dettagli, righe);
                DATI_DOCUMENTO = generali;
                throw;
            }
            files::writeRecords(dettagli, righe);
            DATI_DOCUMENTO = generali;
        });
        break;
    case 2:
        shell::openDocument(FILE_SDI_DOWNLOAD(QStringLiteral("TEMP2.XML")));
        break;
    default:
        break;
    }
}

bool RichiamoFattura::REGOLA_DATA_CONSEGNA()
{
    const std::optional<double> consegna = DATPEC->dayCount();
    if (!consegna)
        return false;
    // Written before the range is tested, so DATA_SDI follows the field even when the result is
    // false. An unreadable date returns earlier and leaves the old value.
    DOCUMENTO.DATA_SDI = *consegna;
    const std::optional<double> documento = m_editore.DATREG->dayCount();
    const std::optional<double> registrazione = m_editore.DATDOC->dayCount();
    // With the document on day 100 and registration on day 110, deliveries from 99.9 to 110.1
    // pass. If either of those dates is unreadable the rule fails.
    return documento && registrazione && *documento - richiamo::TOLLERANZA_DATE <= *consegna
           && *consegna <= *registrazione + richiamo::TOLLERANZA_DATE;
}

void RichiamoFattura::ADEGUA_DATA_CONSEGNA()
{
    // Called for its writing of DATA_SDI; the result is ignored because a date that is too early
    // is corrected next.
    REGOLA_DATA_CONSEGNA();
    const std::optional<double> consegna = DATPEC->dayCount();
    const std::optional<double> documento = m_editore.DATREG->dayCount();
    // Only the lower bound is mended: delivery on day 100 with a document of day 103 becomes 103,
    // while one after the registration stays for the rule to refuse.
    if (consegna && documento && *consegna < *documento) {
        DOCUMENTO.DATA_SDI = *documento;
        DATPEC->setDayCount(*documento);
    }
}

void RichiamoFattura::DATPECExit()
{
    // IGNORA is asked first, so while the editor fills itself DATA_SDI is not written either.
    if (!m_editore.IGNORA() && !REGOLA_DATA_CONSEGNA())
        DATPEC->setFocus();
}

void RichiamoFattura::LEGGI_IDENTIFICATIVO()
{
    DATI_DOCUMENTO.IDENTIFICATIVO_SDI = ID_SDI->text().left(richiamo::LUNGHEZZA_IDENTIFICATIVO);
}

void RichiamoFattura::SPOSTA_FILE_REGISTRATO()
{
    // m_percorso outlives the showing it was set in; without the RICHIAMATA test a document typed
    // later would move the file of an earlier recall.
    if (m_percorso.isEmpty() || !RICHIAMATA())
        return;
    const QString nome = QFileInfo(m_percorso).fileName();
    const QString registrate = richiamo::cartellaBase("SDI_REGISTRATE");
    try {
        // a file of several invoices waits until each of them is registered
        if (m_fattura.corpi > 1) {
            // Meant for after the save: the current invoice is left out of the search on the
            // assumption that it is registered.
            const QStringList mancanti = nonRegistrate();
            if (!mancanti.isEmpty()) {
                // how many wait, and a few of them by name: a file may hold a thousand
                const QString altre = mancanti.size() == 1 ? QStringLiteral("le altre fatture")
                                                           : QStringLiteral("le altre %1 fatture").arg(mancanti.size());
                ui::information(QStringLiteral("Il documento è registrato. Il file %1 resta in SDI_DA_REGISTRARE "
                                               "finché non sono registrate anche %2 che contiene: %3.")
                                    .arg(nome, altre, richiamo::elencoBreve(mancanti)));
                return;
            }
        }
        files::ensureFolder(registrate);
        const QString destinazione = files::joinPath(registrate, nome);
        // With a file of that name already in the folder, the one there is kept and the waiting
        // copy removed, so the invoice leaves the list either way.
        if (files::fileExists(destinazione))
            files::removeFile(m_percorso);
        else
            files::moveFile(m_percorso, destinazione);
    } catch (const files::FileError& e) {
        // The save is already done, so the message opens by saying so and the error goes no
        // further than here.
        ui::information(QStringLiteral("Il documento è registrato, ma il file %1 non è stato spostato in "
                                       "SDI_REGISTRATE: %2")
                            .arg(nome, e.reason()));
    } catch (const dati::FatturaNonLeggibile& e) {
        // Reached when the file's other invoices cannot be read again; whether they are registered
        // is then unknown, and the file stays where it is.
        ui::information(QStringLiteral("Il documento è registrato, ma il file %1 non è stato spostato in "
                                       "SDI_REGISTRATE: %2")
                            .arg(nome, e.messaggio()));
    }
}
