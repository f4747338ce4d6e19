/*
 * Runs a batch over the issued invoices and credit notes of a period, working from register
 * records that a listing saves to a TEMP file. ELENCA_FATTURE_SDI fills the check list and that
 * file in step, and BCONFClick turns the ticked rows back into records and hands them to INVIA.
 * INVIA_DOCUMENTO then takes each record through writing, signature, sending and recording. The
 * steps talk to the other forms through globals such as DOCUMENTO_LETTO, FILE_DA_INVIARE,
 * FIRMA_ESEGUITA and PEC_INVIATA, which have to be set before a form opens and read after it
 * closes. A step that fails or is abandoned ends that document only, and the batch goes on with
 * the next.
 */
#include "einvoice/USDI_CREAXML.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_FATTURA_PA.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_STATO_SDI.h"
#include "core/UKIT_EDITORE_DOCUMENTO.h"
#include "core/UKIT_FORM.h"
#include "core/URECORD.h"
#include "einvoice/USDI_INVIA_PEC.h"
#include "einvoice/fatturapa/UFATTURA_XML.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sdi_creaxml {

constexpr std::int32_t REGISTRO_DEPOSITO = 6;     // FATTURE_ACC_<code>
constexpr std::int32_t REGISTRO_NOTE_CREDITO = 7; // NOTE_CREDITO, kinds 7 and 8
constexpr int CIFRE_NUMERO = 5;
constexpr int GIORNI_PROPOSTI = 20;

// The link between listing and confirmation: ELENCA_FATTURE_SDI writes it and BCONFClick reads the
// ticked records back from it, so both must use the same name.
const QString FILE_ELENCO = QStringLiteral("SDI.DAT");
const QString SENZA_TRASMITTENTE = QStringLiteral("ATTENZIONE NON SONO STATI INDICATI I DATI DEL TRASMITTENTE");

// The first day the list proposes: never before the e-invoices began.
QDate primoGiornoProposto()
{
    // Run on 10/01/2019, 20 days back gives 21/12/2018, which is raised to 01/01/2019; run on
    // 31/01/2019 it gives 11/01/2019 and stays.
    const QDate dal = QDate::currentDate().addDays(-GIORNI_PROPOSTI);
    return dal.year() < 2019 ? QDate(2019, 1, 1) : dal;
}

QString cartellaDelRegistro(const REC_DOCUMENTO& documento)
{
    // Only this register has one folder per deposit: the table holds the common prefix and the
    // code is appended, so deposit 3 gives the prefix followed by "3". TIPO_ORIGINE indexes the
    // table unchecked, so the record must come from the listing, which fills it in.
    if (documento.TIPO_ORIGINE == REGISTRO_DEPOSITO)
        return CARTELLE_VENDITE[REGISTRO_DEPOSITO] + QString::number(documento.DEPOSITO_ORIGINE);
    return CARTELLE_VENDITE[documento.TIPO_ORIGINE];
}

double oggi()
{
    return files::dayCountFromDate(QDate::currentDate());
}

// The state of a file handed over and, for a sending whose outcome is uncertain
// (`incerto` the failure), the entry that says so right after the sending's,
// as one unit of work.
dati::EsitoStatoSdi registraConsegna(const QString& cartella, const REC_DOCUMENTO& documento,
                                     const dati::StatoFatturaElettronica& stato, const QString& nomeFile,
                                     const QString& incerto)
{
    // Stays the answer unless REGISTRA_STATO_SDI returns another one inside the unit of work.
    dati::EsitoStatoSdi esito = dati::EsitoStatoSdi::DOCUMENTO_NON_TROVATO;
    ESEGUI_IN_UNITA(QStringLiteral("Stato della fattura elettronica"), [&] {
        esito = dati::REGISTRA_STATO_SDI(cartella, documento, stato);
        // The note on the uncertain outcome is added only after the sending itself was recorded,
        // so the history cannot hold the doubt without the sending it refers to.
        if (esito != dati::EsitoStatoSdi::REGISTRATO || incerto.isEmpty())
            return;
        dati::StatoFatturaElettronica nota;
        // This second state sets nothing but the history entry; progressive and date went in with
        // the first call.
        nota.voce = dati::VOCE_INVIO_INCERTO_SDI(nomeFile, oggi(), incerto);
        dati::REGISTRA_STATO_SDI(cartella, documento, nota);
    });
    return esito;
}

QString testoInvioIncerto(const REC_DOCUMENTO& documento, const QString& nomeFile, const QString& progressivo)
{
    return QStringLiteral("Fattura elettronica ") + QFileInfo(nomeFile).fileName() + QStringLiteral(" del ")
        + NOME_DOCUMENTO_FATTURA_XML(documento)
        + QStringLiteral(": l'esito dell'invio è incerto, registrata come inviata con il progressivo ") + progressivo
        + QStringLiteral(".\nSe nella posta inviata della PEC manca la ricevuta di accettazione, togliere il "
                         "progressivo con \"Modifica i riferimenti Sdi\" e inviarla di nuovo.");
}

} // namespace sdi_creaxml

namespace dati {

std::vector<Registro> REGISTRI_FATTURE_SDI()
{
    return REGISTRI_FATTURE();
}

QStringList ELENCA_FATTURE_SDI(const Periodo& periodo, bool riferimenti)
{
    const std::vector<Registro> registri = REGISTRI_FATTURE_SDI();
    // Applied to the register record before it is listed. A progressive made only of blanks counts
    // as none, so such a document is still offered for sending.
    const auto scelta = [&](const REC_DOCUMENTO& d) {
        return periodo.contiene(d.DATA) && (riferimenti || d.PROGRESSIVO_INVIO.text().trimmed().isEmpty());
    };
    std::vector<REC_DOCUMENTO> elencati;
    QStringList voci;
    // Newest year first: a period from 20/12/2023 to 09/01/2024 reads 2024 and then 2023. The
    // filter still checks the exact days inside each year.
    for (int anno = periodo.annoAl; anno >= periodo.annoDal; --anno) {
        PER_OGNI_TESTATA(
            anno, registri,
            [&](const DocumentoRegistro& letto) {
                REC_DOCUMENTO d = letto.documento;
                // The origin is stamped on a copy, since CARTELLA_FATTURA_SDI later needs it to
                // find the register again from the listed record alone.
                d.TIPO_ORIGINE = letto.registro;
                // The reverse of cartellaDelRegistro: what follows the prefix is the deposit code,
                // so a folder named prefix plus "12" gives 12. Other registers get 0.
                d.DEPOSITO_ORIGINE = letto.registro == sdi_creaxml::REGISTRO_DEPOSITO
                    ? letto.cartella.mid(CARTELLE_VENDITE[sdi_creaxml::REGISTRO_DEPOSITO].size()).toInt()
                    : 0;
                // Record and text are appended together; the position of a ticked row is the only
                // key back to its record, so neither may be skipped or sorted on its own.
                elencati.push_back(d);
                voci << VOCE_FATTURA_SDI(d, riferimenti);
            },
            scelta);
    }
    // Written after all the years were read: a register that throws on the way leaves the earlier
    // work file untouched.
    files::writeRecords(FILE_TEMP(sdi_creaxml::FILE_ELENCO), elencati);
    return voci;
}

QString VOCE_FATTURA_SDI(const REC_DOCUMENTO& documento, bool riferimenti)
{
    // The fields are trimmed first so that their padding does not spread the item out. An empty
    // field still leaves its separating blank.
    const REC_DOCUMENTO d = trimmed(documento);
    QString voce;
    if (riferimenti)
        voce = d.PROGRESSIVO_INVIO.text() + u' ';
    // Number 12 becomes "   12", which keeps the numbers in column; one longer than five digits is
    // shown whole, not cut.
    return voce + QString::number(d.NUMERO).rightJustified(sdi_creaxml::CIFRE_NUMERO) + u'\\' + sdi_creaxml::cartellaDelRegistro(d)
        + QStringLiteral(" del ") + files::formatDayCount(d.DATA) + u' ' + d.RAGIONE_SOCIALE.text() + u' '
        + d.DENOMINAZIONE_2.text() + u' ' + d.PARTITA_IVA.text() + u' ' + d.CODICE_FISCALE.text();
}

QString CARTELLA_FATTURA_SDI(const REC_DOCUMENTO& documento)
{
    // The year comes from the document's own date, so a list that spans two years finds each
    // document in its own year folder.
    return files::joinPath(files::joinPath(CARTELLA_BASE, ANNO_DI(documento.DATA)), sdi_creaxml::cartellaDelRegistro(documento));
}

} // namespace dati

TFSDI_CREAXML::TFSDI_CREAXML()
    : TFELENCO_SPUNTE(QStringLiteral("FSDI_CREAXML"), QString(), [] { return QStringLiteral("33"); })
{
    Label2->setText(QStringLiteral("Dal"));
    // Ticking everything with the button counts as touching the list, although no key or click
    // reaches the list itself.
    connect(BTUTTI, &QPushButton::clicked, this, [this] { m_guardia = false; });
    // a key typed in a date or in the list, a click in the list: the user has
    // seen what "&CONFERMA" will work on
    for (QObject* o : std::initializer_list<QObject*>{DALLADATA, ALLADATA, ELENCO, ELENCO->viewport()})
        o->installEventFilter(this);
}

bool TFSDI_CREAXML::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Keys reach the list widget, while mouse presses reach its viewport: that is why both are
    // watched, each for its own event type.
    const bool tasto = evento->type() == QEvent::KeyPress
        && (oggetto == DALLADATA || oggetto == ALLADATA || oggetto == ELENCO);
    const bool clic = evento->type() == QEvent::MouseButtonPress && oggetto == ELENCO->viewport();
    if (tasto || clic)
        m_guardia = false;
    // The event is only observed; the base class still decides on it, so typing and ticking work
    // as usual.
    return TFELENCO_SPUNTE::eventFilter(oggetto, evento);
}

void TFSDI_CREAXML::FormShow()
{
    setWindowTitle(MODO_SCELTA == 2 ? QStringLiteral("Modifica i riferimenti attribuiti dal Sdi")
                                    : QStringLiteral("Genera i file XML da inviare al Sdi"));
    // Set again at each opening, so that the period proposed here cannot be confirmed before the
    // user has touched it.
    m_guardia = true;
    DEPOSITO_DOCUMENTO = 0;
    PROPONI_PERIODO(sdi_creaxml::primoGiornoProposto());
}

QStringList TFSDI_CREAXML::elenca(const Periodo& periodo, std::int32_t)
{
    return dati::ELENCA_FATTURE_SDI(periodo, MODO_SCELTA == 2);
}

void TFSDI_CREAXML::BCONFClick()
{
    // With the guard on, the button only moves the focus to the first date. A key there, a click
    // in the list or the button that ticks everything releases it.
    if (m_guardia) {
        DALLADATA->setFocus();
        return;
    }
    // Armed again before anything can fail: whichever way this method ends, a second press does
    // not start the batch again until the user has touched the form.
    m_guardia = true;
    m_generati = 0;
    m_inviati = 0;
    m_incerti.clear();
    INTERROMPI = false;

    std::optional<REC_SEDE> trasmittente;
    if (!OPERAZIONE_PROTETTA([&] { trasmittente = dati::LEGGI_TRASMITTENTE(); }))
        return;
    // Checked before the period and the ticks, because neither mode goes on without a transmitter
    // that has a VAT number.
    if (!trasmittente || trasmittente->PARIVA.text().trimmed().isEmpty()) {
        ui::information(sdi_creaxml::SENZA_TRASMITTENTE);
        return;
    }
    if (!CONTROLLA_PERIODO()) {
        DALLADATA->setFocus();
        return;
    }
    if (!QUALCUNO_SPUNTATO())
        return;

    std::vector<REC_DOCUMENTO> scelti;
    if (!OPERAZIONE_PROTETTA([&] {
            CARICA_IMPOSTAZIONI_FATTURE(); // the numbers in the messages as printed
            scelti = spuntati<REC_DOCUMENTO>(FILE_TEMP(sdi_creaxml::FILE_ELENCO));
        }))
        return;

    QStringList nonRegistrate;
    INVIA(scelti, *trasmittente, nonRegistrate);
    // The manual references generate and send nothing, so they get no summary. For the sending,
    // the wording follows the transmission mode: files and sendings for own certified mail,
    // otherwise the target folder and the files.
    if (MODO_SCELTA != 2) {
        QString riepilogo = trasmittente->CHIRIF == MODO_TRASMISSIONE::PEC_AZIENDA
            ? QStringLiteral("XML generati: ") + QString::number(m_generati) + QStringLiteral(" -- Fatture inviate: ")
                + QString::number(m_inviati)
            : QStringLiteral("XML generati nella cartella ") + trasmittente->P_E_C_.text().trimmed()
                + QStringLiteral(": ") + QString::number(m_generati);
        // Uncertain sendings come first, then those not recorded, each text set apart by a blank
        // line.
        for (const QStringList* righe : {&m_incerti, &nonRegistrate}) {
            if (!righe->isEmpty())
                riepilogo += QStringLiteral("\n\n") + righe->join(QStringLiteral("\n\n"));
        }
        ui::information(riepilogo);
    }
    AZZERA_FILTRO();
}

void TFSDI_CREAXML::INVIA(const std::vector<REC_DOCUMENTO>& scelti, const REC_SEDE& trasmittente,
                          QStringList& nonRegistrate)
{
    for (const REC_DOCUMENTO& elencato : scelti) {
        // Looked at between two documents only: one already under way runs through to its
        // recording and is never left half done by an interruption.
        if (INTERROMPI)
            break;
        // The forms opened from here take their document from this global, not from a parameter.
        DOCUMENTO_LETTO = elencato;
        if (MODO_SCELTA == 2) {
            MOSTRA_FORM(QStringLiteral("FSDI_MOD_RIF"));
            QApplication::processEvents();
            continue;
        }
        if (elencato.PROGRESSIVO_INVIO.text().trimmed().isEmpty())
            INVIA_DOCUMENTO(elencato, trasmittente, nonRegistrate);
    }
}

void TFSDI_CREAXML::INVIA_DOCUMENTO(const REC_DOCUMENTO& elencato, const REC_SEDE& trasmittente,
                                    QStringList& nonRegistrate)
{
    const std::int32_t modo = trasmittente.CHIRIF;
    const QString cartella = dati::CARTELLA_FATTURA_SDI(elencato);
    // The register as it stands now: a document another workstation sent
    // meanwhile, or removed, gets no second file.
    std::optional<REC_DOCUMENTO> registrato;
    if (!OPERAZIONE_PROTETTA([&] {
            // The year is set before the register is searched and the file is written, because the
            // ticked documents may belong to different years.
            IMPOSTA_ANNO(elencato.DATA);
            registrato = dati::DOCUMENTO_NEL_REGISTRO(cartella, elencato);
        }))
        return;
    if (!registrato) {
        ui::information(QStringLiteral("Il ") + NOME_DOCUMENTO_FATTURA_XML(elencato)
                        + QStringLiteral(" non è più nel suo registro: fattura elettronica non generata"));
        return;
    }
    // Already sent from elsewhere since the list was made: skipped without a message, unlike a
    // document that has disappeared.
    if (!registrato->PROGRESSIVO_INVIO.text().trimmed().isEmpty())
        return;

    // The fresh register record replaces the listed one, so changes made after the listing end up
    // in the file. The writer works on this global and leaves the new progressive in it.
    DOCUMENTO_LETTO = *registrato;
    QString errore;
    FILE_DA_INVIARE.clear();
    const bool scritto = SCRIVI_FATTURA_XML(cartella, FILE_DA_INVIARE, errore);
    // Document and file name are kept in local copies, as the globals may change while other forms
    // are open and events are processed.
    const REC_DOCUMENTO documento = DOCUMENTO_LETTO; // with its new progressive
    const QString progressivo = documento.PROGRESSIVO_INVIO.text().trimmed();
    if (!scritto) {
        // refused, not written or not copied: nothing handed over, nothing recorded
        ui::information(TESTO_FATTURA_NON_GENERATA(documento, progressivo, errore));
        return;
    }
    const QString nomeFile = FILE_DA_INVIARE;
    ++m_generati;
    // Here the writer has already recorded the document together with its copy; going on would
    // record it a second time.
    if (CONSEGNA_REGISTRATA_DALLO_SCRITTORE()) {
        COMPLETA_FATTURA_XML(documento, nomeFile); // a copy left under its temporary name: told, offered again
        return; // copied into the exchange folder and recorded with the copy
    }

    // Cleared first because the waiting form only ever sets it to true: a value left by the
    // previous document would pass for a signature.
    FIRMA_ESEGUITA = false;
    // DATI_DOCUMENTO: the general data as the writer loaded them
    const bool firma = modo == MODO_TRASMISSIONE::PEC_AZIENDA
        && (trasmittente.INTER1 == 1 || DATI_DOCUMENTO.TIPO_SOGGETTO == 3);
    if (firma) {
        MOSTRA_FORM(QStringLiteral("FSDI_ATTESA_FIRMA"));
        QApplication::processEvents();
        // Without a signature nothing is sent or recorded. The file still counts as generated,
        // which is why the summary can show more files than sendings.
        if (!FIRMA_ESEGUITA)
            return;
    }

    PEC_INVIATA = false;
    if (modo == MODO_TRASMISSIONE::PEC_AZIENDA) {
        // Both globals are put back from the local copies, since the signature form may have run
        // in between.
        DOCUMENTO_LETTO = documento;
        FILE_DA_INVIARE = nomeFile;
        MOSTRA_FORM(QStringLiteral("FSDI_INVIA_PEC"));
        QApplication::processEvents();
    } else {
        PEC_INVIATA = true; // nothing to send: the file is recorded as it is
    }
    // The point of no return: past it the file counts as handed over, so every way out must either
    // record it or tell the user.
    if (!PEC_INVIATA)
        return;
    // perhaps taken by the server: recorded as sent, never offered for a blind second sending
    const QString incerto = modo == MODO_TRASMISSIONE::PEC_AZIENDA ? PEC_INVIO_INCERTO : QString();
    if (modo == MODO_TRASMISSIONE::PEC_AZIENDA)
        ++m_inviati;

    dati::StatoFatturaElettronica stato;
    stato.progressivo = progressivo;
    if (modo == MODO_TRASMISSIONE::PEC_AZIENDA)
        stato.dataSdi = sdi_creaxml::oggi();
    stato.ultimoCodice = QString();
    stato.voce = dati::VOCE_INVIO_SDI(nomeFile, sdi_creaxml::oggi());
    const QString azione = AZIONE_RIFERIMENTI_SDI(modo);
    try {
        // Only a recorded sending joins the uncertain ones. If recording fails, the document is
        // named just once, among those not recorded.
        if (sdi_creaxml::registraConsegna(cartella, documento, stato, nomeFile, incerto)
            == dati::EsitoStatoSdi::REGISTRATO) {
            if (!incerto.isEmpty())
                m_incerti << sdi_creaxml::testoInvioIncerto(documento, nomeFile, progressivo);
            return;
        }
        // The document left its register between the check above and now. The file is already out,
        // so the text gives file and progressive for recording by hand.
        nonRegistrate << TESTO_INVIATA_NON_REGISTRATA(documento, nomeFile, progressivo,
                                                      QStringLiteral("il documento non è più nel suo registro."),
                                                      azione);
        ui::information(nonRegistrate.back());
    } catch (const files::FileError& e) {
        // Caught here and not in the caller, so that a data error on one document does not stop
        // the rest of the batch.
        nonRegistrate << TESTO_INVIATA_NON_REGISTRATA(documento, nomeFile, progressivo, MESSAGGIO_ERRORE_DATI(e),
                                                      azione);
        ui::runtimeError(nonRegistrate.back());
    }
}

void MOSTRA_SDI_CREAXML()
{
    ui::Form::instance<TFSDI_CREAXML>().showModal();
}
