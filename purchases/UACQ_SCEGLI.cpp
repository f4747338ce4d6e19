/*
 * Lets the user pick a purchase document or tax payment and sends it to be modified, deleted or
 * printed. One number, the operation, steers everything: its tens give the action and its units
 * the kind, and from these come the title, the folder, the text of the rows and the form opened.
 * The list is filtered by RAGSOC and read again when that filter changes. On confirmation,
 * consegna hands over the chosen record before it starts the action.
 */
#include "purchases/UACQ_SCEGLI.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TextEdit.h"
#include "platform/ui/WaitCursor.h"
#include "purchases/stampa/UACQ_STAMPA_DOC.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLatin1Char>
#include <QPlainTextEdit>
#include <QPushButton>

#include <vector>

namespace acq_scegli {

constexpr int LARGHEZZA_NUMERO = 5;
constexpr std::int32_t TIPO_TRIBUTI = 19;

enum class Operazione { Nessuna, Modifica, Cancella, Stampa };

// The division drops the units: 16 gives Modifica, 23 gives Cancella and 31 gives Stampa.
Operazione operazioneDi(std::int32_t modo)
{
    switch (modo / 10) {
    case 1: return Operazione::Modifica;
    case 2: return Operazione::Cancella;
    case 3: return Operazione::Stampa;
    default: return Operazione::Nessuna;
    }
}

// The document kind of an operation (11-16, 19); 0 for a value that is none.
std::int32_t tipoDi(std::int32_t modo)
{
    // The units plus 10 give the kind: 22 is kind 12 to delete, 19 is kind 19 to modify. 10 gives
    // kind 10, which is none, and 39 would print a tax payment, so both end as 0.
    const std::int32_t tipo = modo % 10 + 10;
    const Operazione operazione = operazioneDi(modo);
    if (operazione == Operazione::Nessuna)
        return 0;
    if (tipo >= 11 && tipo <= 16)
        return tipo;
    // tax payments are modified or deleted, never printed
    return tipo == TIPO_TRIBUTI && operazione != Operazione::Stampa ? tipo : 0;
}

bool tributi(std::int32_t modo)
{
    return tipoDi(modo) == TIPO_TRIBUTI;
}

// Each text begins with a blank, so a title made with "Modifica " has two blanks after the verb.
QString testoDelTipo(std::int32_t tipo)
{
    switch (tipo) {
    case 11: return QStringLiteral(" DDT da caricare in magazzino");
    case 12: return QStringLiteral(" Fatture differite DDT di merce acquistata");
    case 13: return QStringLiteral(" Fattura accompagnatoria da caricare in magazzino");
    case 14: return QStringLiteral(" Altro documento diverso da fattura da caricare in magazzino");
    case 15: return QStringLiteral(" Documenti di spese e costi di gestione");
    case 16: return QStringLiteral(" Note di Credito emesse da fornitore");
    case TIPO_TRIBUTI: return QStringLiteral(" Tributi, oneri, altro non deducibile nè detraibile");
    default: return {};
    }
}

// The editor of a kind.
QString editoreDi(std::int32_t tipo)
{
    // Kinds 11 and 14 share one editor. The names have to match what MOSTRA_FORM is given in
    // consegna.
    switch (tipo) {
    case 11:
    case 14: return QStringLiteral("FACQ_CARICO");
    case 12: return QStringLiteral("FACQ_FAT_DIFFERITA");
    case 13: return QStringLiteral("FACQ_FAT_ACCOMPAGNATORIA");
    case 15: return QStringLiteral("FACQ_SPESE");
    case 16: return QStringLiteral("FACQ_NOTE_CRED");
    case TIPO_TRIBUTI: return QStringLiteral("FACQ_TRIBUTI_ALTRO");
    default: return {};
    }
}

// Used for tax payments, whose amount is kept in SCADENZA_RATA_2.
QString importo(const REC_DOCUMENTO& d)
{
    return numeri::FORMATTA_NUMERO(0, 2, d.SCADENZA_RATA_2);
}

// Empty texts are not dropped: each still brings its blank, so "A", "" and "B" give "A", two
// blanks and "B".
QString unisci(const QStringList& testi)
{
    return testi.join(QLatin1Char(' '));
}

// Takes any record field that has text(), whatever its length, which is why the parameter is auto.
QString t(const auto& campo)
{
    return campo.text().trimmed();
}

} // namespace acq_scegli

namespace dati {

QString TITOLO_SCELTA_ACQUISTI(std::int32_t modoScelta)
{
    namespace k = acq_scegli;
    const std::int32_t tipo = k::tipoDi(modoScelta);
    // Kind 0 covers every operation that is not allowed; the title is then empty, as is the folder
    // below.
    if (tipo == 0)
        return {};
    switch (k::operazioneDi(modoScelta)) {
    case k::Operazione::Modifica: return QStringLiteral("Modifica ") + k::testoDelTipo(tipo);
    case k::Operazione::Cancella: return QStringLiteral("Cancella ") + k::testoDelTipo(tipo);
    case k::Operazione::Stampa: return QStringLiteral("Stampa ") + k::testoDelTipo(tipo);
    case k::Operazione::Nessuna: break;
    }
    return {};
}

QString CARTELLA_SCELTA_ACQUISTI(std::int32_t modoScelta)
{
    const std::int32_t tipo = acq_scegli::tipoDi(modoScelta);
    return tipo == 0 ? QString() : CARTELLA_DEL_TIPO(tipo, false, 0);
}

// The row is built from the kind of operation, and the record's ID goes to RIGA_SCELTA beside the
// text. A tax payment starts with its date and amount; the others start with the registration
// number, padded to five digits: 42 gives "00042", while 123456 stays whole because rightJustified
// does not cut.
QString RIGA_ACQUISTO(const REC_DOCUMENTO& d, std::int32_t modoScelta)
{
    namespace k = acq_scegli;
    using k::t;
    if (k::tributi(modoScelta))
        return RIGA_SCELTA(files::formatDayCount(d.DATA) + QStringLiteral(" importo: ")
                               + k::unisci({k::importo(d), t(d.RAGIONE_SOCIALE), t(d.DENOMINAZIONE_2), t(d.RIFERIMENTO)}),
                           d.ID);
    return RIGA_SCELTA(QString::number(d.NUMERO).rightJustified(k::LARGHEZZA_NUMERO, QLatin1Char('0'))
                           + QStringLiteral(" del ") + files::formatDayCount(d.DATA) + QStringLiteral(" N.doc. ")
                           + t(d.RIFERIMENTO) + QStringLiteral(" del ")
                           + k::unisci({files::formatDayCount(d.DATA_RIFERIMENTO), t(d.RAGIONE_SOCIALE),
                                        t(d.DENOMINAZIONE_2), t(d.PARTITA_IVA), t(d.CODICE_FISCALE)}),
                       d.ID);
}

QStringList ELENCA_ACQUISTI(std::int32_t modoScelta, const QString& filtro, const QString& registro)
{
    const QString cercato = filtro.trimmed().toUpper();
    // The filter matches any part of either name field, regardless of case, but not a text that
    // runs across both. An empty filter keeps every record.
    const auto tiene = [&cercato](const REC_DOCUMENTO& r) {
        return cercato.isEmpty() || r.RAGIONE_SOCIALE.text().toUpper().contains(cercato)
               || r.DENOMINAZIONE_2.text().toUpper().contains(cercato);
    };
    return ELENCA_REGISTRO(
        registro, tiene, [modoScelta](const REC_DOCUMENTO& d) { return RIGA_ACQUISTO(d, modoScelta); },
        QStringLiteral("ELENCO_ACQUISTI"));
}

} // namespace dati

// The row function asks for operazione() each time it is called, not once here, so the same form
// instance can serve different operations.
TFACQ_SCEGLI::TFACQ_SCEGLI()
    : TFSCELTA_DOCUMENTO(QStringLiteral("FACQ_SCEGLI"), QStringLiteral("ELENCO_ACQUISTI"),
                         [this](const REC_DOCUMENTO& d) { return dati::RIGA_ACQUISTO(d, operazione()); })
{
    // under the year, above the list
    auto* campi = static_cast<QFormLayout*>(layout()->itemAt(0)->layout());
    // The cast is unchecked: it relies on the first item of the base form's layout being its
    // QFormLayout. Position 1 puts the filter after the year's row.
    ui::FieldColumn filtro(campi, 1);
    RAGSOC = filtro.text("RAGSOC", QStringLiteral("Filtra"), 400, 80, ui::TextCase::Upper);
    ui::setFocusOrder({LANNO, RAGSOC, CELENCO, BCONF, caperto, BLISTA, BABBAN});
    ui::onExit(RAGSOC, [this] { RAGSOCExit(); });
}

void TFACQ_SCEGLI::FormShow()
{
    // The filter and its remembered copy are emptied before the base class shows the form, so a
    // filter from an earlier opening does not carry over.
    RAGSOC->clear();
    m_filtroElencato.clear();
    TFSCELTA_DOCUMENTO::FormShow();
}

void TFACQ_SCEGLI::IMPOSTA_OPERAZIONE()
{
    MODO = operazione();
    setWindowTitle(dati::TITOLO_SCELTA_ACQUISTI(operazione()));
    // Tax payments cannot be printed, in keeping with tipoDi, which gives 0 for 39.
    BLISTA->setEnabled(!acq_scegli::tributi(operazione()));
}

void TFACQ_SCEGLI::RAGSOCExit()
{
    // Both sides are trimmed, so adding only blanks does not discard the list. CARICA_ELENCO is
    // called in either case.
    if (RAGSOC->text().trimmed() != m_filtroElencato)
        DIMENTICA_ELENCO();
    CARICA_ELENCO();
}

QString TFACQ_SCEGLI::cartella() const
{
    return dati::CARTELLA_SCELTA_ACQUISTI(operazione());
}

QStringList TFACQ_SCEGLI::elenca()
{
    // Remembered as the list is made, so that RAGSOCExit compares with the filter the rows really
    // came from.
    m_filtroElencato = RAGSOC->text().trimmed();
    // The wait cursor lasts until the function returns, covering the whole reading of the
    // register.
    ui::WaitCursor attesa;
    return dati::ELENCA_ACQUISTI(operazione(), m_filtroElencato, registro());
}

QString TFACQ_SCEGLI::dettagli(const REC_DOCUMENTO& d, const REC_DATI_DOCUMENTO&)
{
    namespace k = acq_scegli;
    using k::t;
    const auto data = [](double giorno) { return files::formatDayCount(giorno); };
    // In a tax payment DATA is the day of payment and DATA_COLLEGATA the value date; in the other
    // kinds DATA is the registration and DATA_RIFERIMENTO the supplier's document.
    if (k::tributi(operazione()))
        return QStringList{t(d.RAGIONE_SOCIALE), k::unisci({t(d.RIFERIMENTO), t(d.DENOMINAZIONE_2)}),
                           QStringLiteral("importo ") + k::importo(d) + QStringLiteral(" data del pagamento ")
                               + data(d.DATA) + QStringLiteral(" data valuta ") + data(d.DATA_COLLEGATA)}
            .join(QLatin1Char('\n'));
    return QStringList{QStringLiteral("Data reg. ") + data(d.DATA) + QStringLiteral(" n.reg. ") + QString::number(d.NUMERO),
                       QStringLiteral("Data doc. ") + data(d.DATA_RIFERIMENTO) + QStringLiteral(" n.doc. ")
                           + t(d.RIFERIMENTO),
                       k::unisci({t(d.RAGIONE_SOCIALE), t(d.DENOMINAZIONE_2)}),
                       k::unisci({t(d.PARTITA_IVA), t(d.CODICE_FISCALE)})}
        .join(QLatin1Char('\n'));
}

void TFACQ_SCEGLI::consegna()
{
    namespace k = acq_scegli;
    const std::int32_t modo = operazione();
    // Has to come before the switch, because the actions below work on the document handed over;
    // printing, for one, writes DOCUMENTO to a file.
    CONSEGNA_SCELTO();
    switch (k::operazioneDi(modo)) {
    case k::Operazione::Modifica: MOSTRA_FORM(k::editoreDi(k::tipoDi(modo))); return;
    case k::Operazione::Cancella:
        // Other documents go through the FACQ_CANCELLA form, which is opened here and not waited
        // on for a result.
        if (!k::tributi(modo)) {
            MOSTRA_FORM(QStringLiteral("FACQ_CANCELLA"));
            return;
        }
        // a tax payment goes at once, without the "SI" form
        if (!CANCELLA_FATTURA())
            MOSTRA_ERRORE_REGISTRAZIONE();
        return;
    case k::Operazione::Stampa:
        // The file gets exactly one record and is written before the print call that follows it.
        files::writeRecords(FILE_TEMP(QStringLiteral("DOCUMENTO_ACQUISTO.DAT")), std::vector<REC_DOCUMENTO>{DOCUMENTO});
        FACQ_STAMPA_DOC::BSTAMPAClick();
        return;
    case k::Operazione::Nessuna: return;
    }
}

void TFACQ_SCEGLI::BCONFClick()
{
    // With no row chosen, confirming does nothing and the form stays as it is.
    if (!scelto())
        return;
    OPERAZIONE_PROTETTA([this] { consegna(); });
    // a document modified or deleted shows its new state
    DOPO_CONFERMA(acq_scegli::operazioneDi(operazione()) != acq_scegli::Operazione::Stampa);
}

void MOSTRA_ACQ_SCEGLI()
{
    ui::Form::instance<TFACQ_SCEGLI>().showModal();
}
