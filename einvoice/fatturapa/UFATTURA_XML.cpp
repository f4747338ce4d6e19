/*
 * Makes the FatturaPA file of the sales document in DOCUMENTO and tells the user how it went.
 * GENERA_FATTURA_XML checks the transmitter, the year and the register record first, then hands
 * the document to SCRIVI_FATTURA_XML through DOCUMENTO_LETTO and takes the new progressive back
 * from the same global. When the writer has not recorded the delivery itself, the state is
 * registered here afterwards. COMPLETA_FATTURA_XML comes last, once DOCUMENTO is up to date, since
 * by then the invoice stands in the register whatever happens to the copy. The TESTO_ functions
 * build the messages for the outcomes that need action from the user.
 */
#include "einvoice/fatturapa/UFATTURA_XML.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_FATTURA_PA.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_STATO_SDI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_EDITORE_DOCUMENTO.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/UnitOfWork.h"
#include "platform/ui/Dialogs.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

const QString GENERA_XML_SENZA_TRASMITTENTE = QStringLiteral("ATTENZIONE NON SONO STATI INDICATI I DATI DEL TRASMITTENTE");

} // namespace

QString NOME_DOCUMENTO_FATTURA_XML(const REC_DOCUMENTO& documento)
{
    return QStringLiteral("documento n° ") + TESTO_NUMERO_FATTURA(documento) + QStringLiteral(" del ")
        + files::formatDayCount(documento.DATA);
}

QString AZIONE_RIFERIMENTI_SDI(std::int32_t modoTrasmissione)
{
    return modoTrasmissione == MODO_TRASMISSIONE::DA_TERZI ? QStringLiteral("Modifica manualmente i riferimenti Sdi")
                                                           : QStringLiteral("Modifica i riferimenti Sdi");
}

QString TESTO_INVIATA_NON_REGISTRATA(const REC_DOCUMENTO& documento, const QString& nomeFile,
                                     const QString& progressivo, const QString& motivo, const QString& azione)
{
    return QStringLiteral("Fattura elettronica ") + QFileInfo(nomeFile).fileName() + QStringLiteral(" del ")
        + NOME_DOCUMENTO_FATTURA_XML(documento) + QStringLiteral(" inviata ma non registrata: ") + motivo
        + QStringLiteral("\nRegistrare il progressivo ") + progressivo + QStringLiteral(" con \"") + azione
        + QStringLiteral("\".");
}

QString TESTO_FATTURA_NON_GENERATA(const REC_DOCUMENTO& documento, const QString& progressivo,
                                   const QString& errore)
{
    QString messaggio = QStringLiteral("Fattura elettronica del ") + NOME_DOCUMENTO_FATTURA_XML(documento);
    if (!progressivo.isEmpty())
        messaggio += QStringLiteral(" (progressivo ") + progressivo + QLatin1Char(')');
    return messaggio + QStringLiteral(" non generata:\n") + errore;
}

namespace {

// The renames the file of that name still waits for, in "_ELETTRONICHE" or in
// the exchange folder (both hold it under the same name).
std::vector<files::UnitOfWork::PendingRename> rinominePendenti(const QString& nome)
{
    std::vector<files::UnitOfWork::PendingRename> sue;
    for (const files::UnitOfWork::PendingRename& r : files::UnitOfWork::pendingRenames()) {
        // Only the file name is compared, so one call finds the waiting rename of the file and
        // that of its exchange copy, and a difference of case does not hide either.
        if (QFileInfo(r.to).fileName().compare(nome, Qt::CaseInsensitive) == 0)
            sue.push_back(r);
    }
    return sue;
}

QString testoCopiaIncompleta(const REC_DOCUMENTO& documento,
                             const std::vector<files::UnitOfWork::PendingRename>& dovute)
{
    // Both sides of the comparison below go through cleanPath: a doubled slash in CARTELLA_BASE
    // would otherwise make "_ELETTRONICHE" pass for the exchange folder and bring in the warning
    // about the intermediary.
    const QString elettroniche = QDir::cleanPath(files::joinPath(CARTELLA_BASE, QStringLiteral("_ELETTRONICHE")));
    QString testo = QStringLiteral("La fattura elettronica del ") + NOME_DOCUMENTO_FATTURA_XML(documento)
        + QStringLiteral(" è registrata con il progressivo ") + documento.PROGRESSIVO_INVIO.text().trimmed()
        + QStringLiteral(", ma la copia non è completa:");
    bool inScambio = false;
    for (const files::UnitOfWork::PendingRename& r : dovute) {
        const QFileInfo nome(r.to);
        const bool scambio = QDir::cleanPath(nome.path()) != elettroniche;
        inScambio = inScambio || scambio;
        testo += QStringLiteral("\n- cartella ") + (scambio ? QStringLiteral("di scambio ") : QString()) + nome.path()
            + QStringLiteral(": il file ") + nome.fileName() + QStringLiteral(" è ancora sotto il nome ")
            + QFileInfo(r.from).fileName() + QStringLiteral(" (") + r.error + QLatin1Char(')');
    }
    if (inScambio)
        testo += QStringLiteral("\nL'intermediario non riceve la fattura finché la copia non è completata.");
    return testo + QStringLiteral("\nLa fattura non va generata di nuovo.\n\nRiprovare ora a completare la copia? "
                                  "Altrimenti sarà completata al prossimo avvio del programma.");
}

} // namespace

bool COMPLETA_FATTURA_XML(const REC_DOCUMENTO& documento, const QString& nomeFile)
{
    const QString nome = QFileInfo(nomeFile).fileName();
    // The list is read again after each retry, so the loop ends as soon as nothing waits, and with
    // nothing waiting at the start no question is asked. A retry that fails asks again, with the
    // renames still due at that moment.
    for (auto dovute = rinominePendenti(nome); !dovute.empty(); dovute = rinominePendenti(nome)) {
        if (ui::question(testoCopiaIncompleta(documento, dovute), {ui::Button::Yes, ui::Button::No}, ui::Button::No)
            != ui::Button::Yes)
            return false;
        files::UnitOfWork::retryPendingRenames();
    }
    return true;
}

void GENERA_FATTURA_XML()
{
    // Two copies: the writer trims DOCUMENTO_LETTO and puts the progressive in it, while the local
    // one keeps the document as it was saved, for the register search and the messages.
    DOCUMENTO_LETTO = DOCUMENTO;
    const REC_DOCUMENTO documento = DOCUMENTO;

    // Empty after a successful read means there is no transmitter record, which gets the warning
    // below; a read that fails returns at once.
    std::optional<REC_SEDE> trasmittente;
    if (!OPERAZIONE_PROTETTA([&] { trasmittente = dati::LEGGI_TRASMITTENTE(); }))
        return;
    if (!trasmittente || trasmittente->PARIVA.text().trimmed().isEmpty()) {
        ui::information(GENERA_XML_SENZA_TRASMITTENTE);
        return;
    }
    SEDE = *trasmittente;

    if (!documento.PROGRESSIVO_INVIO.text().trimmed().isEmpty())
        return;
    // The year has to be set before the folder is composed, because the register path below starts
    // from CARTELLA_ANNO.
    if (!IMPOSTA_ANNO(documento.DATA)) {
        ui::information(MESSAGGIO_ANNO_NON_GESTITO(documento.DATA));
        return;
    }
    const QString cartellaRegistro =
        files::joinPath(CARTELLA_ANNO, CARTELLA_DEL_TIPO(documento.TIPO, true, documento.MAGAZZINO_SCARICO));

    // The register and the progressive counter are read before anything is
    // written, so that a damaged one or a document gone from its register leaves
    // no file to send; a document that already has an e-invoice, whoever made
    // it, is left alone.
    std::optional<REC_DOCUMENTO> registrato;
    if (!OPERAZIONE_PROTETTA([&] {
            registrato = dati::DOCUMENTO_NEL_REGISTRO(cartellaRegistro, documento);
            // Opening the counter is the whole purpose of this temporary: a damaged file raises
            // its error here, before the writer draws a number, and a missing one reads as empty.
            files::RecordFile<REC_TABELLA>(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("NPU_SDI.TAB")),
                                           files::RecordFileBase::IfMissing::ReadEmpty);
        }))
        return;
    if (!registrato) {
        ui::information(QStringLiteral("Il ") + NOME_DOCUMENTO_FATTURA_XML(documento)
                        + QStringLiteral(" non è più nel suo registro: fattura elettronica non generata"));
        return;
    }
    // Same test as on DOCUMENTO, now on the record just read: the progressive may have been given
    // after DOCUMENTO was loaded.
    if (!registrato->PROGRESSIVO_INVIO.text().trimmed().isEmpty())
        return;

    QString nomeFile;
    QString errore;
    bool scritto = false;
    if (!OPERAZIONE_PROTETTA([&] { scritto = SCRIVI_FATTURA_XML(cartellaRegistro, nomeFile, errore); }))
        return;
    // Read before looking at the result, because a failed run can leave a progressive too, when
    // the file was made but not copied; the message then names it.
    const QString progressivo = DOCUMENTO_LETTO.PROGRESSIVO_INVIO.text().trimmed();
    if (!scritto) {
        // nothing recorded: the document can be generated again
        ui::information(TESTO_FATTURA_NON_GENERATA(documento, progressivo, errore));
        return;
    }

    // Reached with the file already made, so neither failure below may say it was not generated:
    // both give the text with the progressive to record by hand, and both return before DOCUMENTO
    // is touched.
    if (!CONSEGNA_REGISTRATA_DALLO_SCRITTORE()) {
        dati::StatoFatturaElettronica stato;
        stato.progressivo = progressivo;
        stato.ultimoCodice = QString();
        stato.voce = dati::VOCE_INVIO_SDI(nomeFile, files::dayCountFromDate(QDate::currentDate()));
        dati::EsitoStatoSdi esito = dati::EsitoStatoSdi::DOCUMENTO_NON_TROVATO;
        try {
            esito = dati::REGISTRA_STATO_SDI(cartellaRegistro, documento, stato);
        } catch (const files::FileError& e) {
            ui::runtimeError(TESTO_INVIATA_NON_REGISTRATA(documento, nomeFile, progressivo, MESSAGGIO_ERRORE_DATI(e),
                                                         AZIONE_RIFERIMENTI_SDI(SEDE.CHIRIF)));
            return;
        }
        if (esito == dati::EsitoStatoSdi::DOCUMENTO_NON_TROVATO) {
            ui::information(TESTO_INVIATA_NON_REGISTRATA(documento, nomeFile, progressivo,
                                                         QStringLiteral("il documento non è più nel suo registro."),
                                                         AZIONE_RIFERIMENTI_SDI(SEDE.CHIRIF)));
            return;
        }
    }
    // DOCUMENTO becomes the record read before the writing plus the two fields the delivery
    // changes, and RIEMPI pads them. This precedes the question about the copy, so a "No" there
    // still leaves the caller with the progressive.
    DOCUMENTO = *registrato;
    DOCUMENTO.PROGRESSIVO_INVIO = progressivo;
    DOCUMENTO.ULTIMO_CODICE_SDI = QString();
    dati::RIEMPI(DOCUMENTO);
    // the progressive stays recorded whatever the user answers: the copy is completed, never made again
    if (!COMPLETA_FATTURA_XML(DOCUMENTO_LETTO, nomeFile))
        return;
    ui::information(QStringLiteral("XML (") + progressivo + QStringLiteral(")generato nella cartella ")
                    + SEDE.P_E_C_.text().trimmed());
}

bool SCRITTORE_FATTURA_XML_PRESENTE()
{
    return true;
}
