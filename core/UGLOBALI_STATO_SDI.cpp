/*
 * Turns what the certified-mail readers and the sending of an e-invoice learn into stored state.
 * The history entries built here travel in a StatoFatturaElettronica to REGISTRA_STATO_SDI, which
 * puts them beside the document's register record. The writing routines open a unit of work first
 * and take their file locks inside it, before reading what they change. The readers of the
 * register and of the sender filter take no lock here, so what they return may already be outdated
 * when it is used.
 */
#include "core/UGLOBALI_STATO_SDI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/URECORD.h"
#include "platform/files/Cp1252.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileFacts.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"

#include <QFileInfo>

namespace {

// A date below this (06/07/2009), none included, is no date the readers start from.
constexpr double STATO_SDI_PRIMA_DATA_VALIDA = 40000;

// Serves both as the content of a fresh "DATE.SDI" and as the replacement for a stored date below
// the limit; it must stay above that limit (it is day 43466 against 40000).
double statoSdiDataPredefinita()
{
    return files::dayCountFromDate(QDate(2019, 1, 1));
}

QString statoSdiPercorsoDate()
{
    return files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("DATE.SDI"));
}

QString statoSdiPercorsoFiltro()
{
    return files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("FATTURAPA.TXT"));
}

// The record of "DATE.SDI", read under the file's lock inside the unit that
// writes it: when missing, a fresh one with the default date in `quale`.
REC_TABELLA statoSdiDateInUnita(files::RecordFile<REC_TABELLA>& f, dati::DataSdi quale)
{
    // Record 0 holds both dates. Nothing is written here: the callers see from a count of 0 that
    // the record is still to be appended.
    if (f.count() > 0)
        return f.read(0);
    REC_TABELLA date = dati::nuovo<REC_TABELLA>();
    date.DOUBL[static_cast<int>(quale)] = statoSdiDataPredefinita();
    return date;
}

} // namespace

const std::vector<TipoNotificaSdi>& TIPI_NOTIFICA_SDI()
{
    // Built once, at the first call, and then shared, so the returned reference stays valid for
    // the rest of the run.
    static const std::vector<TipoNotificaSdi> tipi = {
        {QStringLiteral("RC"), QStringLiteral("_RC_"), QStringLiteral("RC Ricevuta di consegna ")},
        {QStringLiteral("NS"), QStringLiteral("_NS_"), QStringLiteral("NS Notifica di scarto ")},
        {QStringLiteral("MC"), QStringLiteral("_MC_"), QStringLiteral("MC Notifica di mancata consegna ")},
        {QStringLiteral("NE"), QStringLiteral("_NE_"), QStringLiteral("NE Notifica esito cedente / prestatore ")},
        {QStringLiteral("MT"), QStringLiteral("_MT_"), QStringLiteral("MT File dei metadati ")},
        {QStringLiteral("EC"), QStringLiteral("_EC_"),
         QStringLiteral("EC Notifica di esito cessionario / committente ")},
        {QStringLiteral("SE"), QStringLiteral("_SE_"),
         QStringLiteral("SE Notifica di scarto esito cessionario / committente ")},
        {QStringLiteral("DT"), QStringLiteral("_DT_"), QStringLiteral("DT Notifica decorrenza termini ")},
        {QStringLiteral("AT"), QStringLiteral("_AT_"),
         QStringLiteral("AT Attestazione di avvenuta trasmissione della fattura con impossibilità di recapito ")},
        {TIPO_NOTIFICA_SDI::INVIATA, QString(),
         QStringLiteral("Inviata, in attesa di rapporto di consegna ed identificativo Sdi")},
    };
    return tipi;
}

namespace dati {

std::optional<TipoNotificaSdi> NOTIFICA_DEL_FILE(const QString& nomeFile)
{
    // The search is case-sensitive and the first marker in table order wins: "X_00001_NS_001.xml"
    // holds "_NS_" and gives the rejection.
    for (const TipoNotificaSdi& tipo : TIPI_NOTIFICA_SDI()) {
        // Any file name contains an empty text, so without the first test the sending entry would
        // match files that carry no marker.
        if (!tipo.marcatore.isEmpty() && nomeFile.contains(tipo.marcatore))
            return tipo;
    }
    return std::nullopt;
}

QString TESTO_STATO_SDI(const QString& codice)
{
    for (const TipoNotificaSdi& tipo : TIPI_NOTIFICA_SDI()) {
        if (tipo.codice == codice)
            return tipo.testoStato;
    }
    return {};
}

bool RIFIUTO_SDI(const QString& codice, const QString& esito)
{
    // Both comparisons are exact, so texts taken from a blank-filled record must be trimmed by the
    // caller.
    return codice == TIPO_NOTIFICA_SDI::SCARTO || esito == TIPO_NOTIFICA_SDI::ESITO_RIFIUTO;
}

REC_STATO_SDI VOCE_INVIO_SDI(const QString& nomeFile, double data)
{
    REC_STATO_SDI voce = nuovo<REC_STATO_SDI>();
    voce.DATA = data;
    voce.CODICE_NOTIFICA = TIPO_NOTIFICA_SDI::INVIATA;
    // The cut follows the field's own capacity, so it stays right if the record's field changes
    // size.
    voce.NOME_FILE = QFileInfo(nomeFile).fileName().left(static_cast<qsizetype>(decltype(voce.NOME_FILE)::capacity));
    voce.TESTO_STATO = TESTO_STATO_SDI(TIPO_NOTIFICA_SDI::INVIATA);
    // Must follow the assignments, so that the texts just set are filled with blanks too.
    RIEMPI(voce);
    return voce;
}

REC_STATO_SDI VOCE_INVIO_INCERTO_SDI(const QString& nomeFile, double data, const QString& errore)
{
    REC_STATO_SDI voce = VOCE_INVIO_SDI(nomeFile, data);
    voce.TESTO_STATO = QStringLiteral("Conferma del server PEC mancante: esito dell'invio incerto");
    QString descrizione;
    // Characters up to code 13, line breaks included, are dropped rather than replaced: "a;b"
    // followed by a line feed becomes "a,b".
    for (const QChar c : errore) {
        // a library's text may hold what the record cannot
        if (c.unicode() > 13 && files::isCp1252Representable(c))
            descrizione += c == QLatin1Char(';') ? QLatin1Char(',') : c;
    }
    // Cut after the filtering, so dropped characters use up none of the field's room.
    voce.DESCRIZIONE = descrizione.left(static_cast<qsizetype>(decltype(voce.DESCRIZIONE)::capacity));
    voce.NOTE_SDI = QStringLiteral("Se nella posta inviata della PEC manca la ricevuta di accettazione, togliere il "
                                   "progressivo con \"Modifica i riferimenti Sdi\" e inviare di nuovo");
    // VOCE_INVIO_SDI filled the record before these three texts were replaced, so it is filled
    // again.
    RIEMPI(voce);
    return voce;
}

bool VOCI_SDI_UGUALI(const REC_STATO_SDI& a, const REC_STATO_SDI& b)
{
    // Trimming lets a stored entry, filled with blanks, equal a new one that is not filled yet.
    const auto uguali = [](const auto& x, const auto& y) { return x.text().trimmed() == y.text().trimmed(); };
    return uguali(a.NOME_FILE, b.NOME_FILE) && uguali(a.CODICE_ERRORE, b.CODICE_ERRORE)
        && uguali(a.DESCRIZIONE, b.DESCRIZIONE) && uguali(a.NOTE_SDI, b.NOTE_SDI) && uguali(a.ESITO, b.ESITO)
        && uguali(a.CODICE_NOTIFICA, b.CODICE_NOTIFICA) && uguali(a.ALLEGATO, b.ALLEGATO);
}

EsitoStatoSdi REGISTRA_STATO_SDI(const QString& cartellaRegistro, const REC_DOCUMENTO& documento,
                                 const StatoFatturaElettronica& stato)
{
    const QString registro = files::joinPath(cartellaRegistro, NOME_REGISTRO);
    const QString storia = files::joinPath(cartellaRegistro, QString::number(documento.ID) + QStringLiteral(".SDI"));
    const QString datiGenerali =
        files::joinPath(cartellaRegistro, QString::number(documento.ID) + QStringLiteral(".DGD"));
    // Also the answer when the work below leaves early; it is set again inside, so the result
    // depends only on that run of the work.
    EsitoStatoSdi esito = EsitoStatoSdi::DOCUMENTO_NON_TROVATO;
    ESEGUI_IN_UNITA(QStringLiteral("Stato della fattura elettronica"), [&] {
        esito = EsitoStatoSdi::DOCUMENTO_NON_TROVATO;
        // The three locks are taken before the first read and in a fixed order; code locking the
        // same files in another order could end in a deadlock with this one.
        const BloccoFile bloccoRegistro(registro);
        const BloccoFile bloccoStoria(storia);
        const BloccoFile bloccoDati(datiGenerali);
        // A missing register reads as empty, so it ends as a document not found.
        files::RecordFile<REC_DOCUMENTO> r(registro, files::RecordFileBase::IfMissing::ReadEmpty);
        // the state moves no id, number or date
        const bool trovato = RISCRIVI_NEL_REGISTRO(r, documento, [&](REC_DOCUMENTO& d) {
            // Presence decides, not content: a given blank text or a date of 0 is written and
            // clears the field.
            if (stato.progressivo)
                d.PROGRESSIVO_INVIO = *stato.progressivo;
            if (stato.dataSdi)
                d.DATA_SDI = *stato.dataSdi;
            if (stato.ultimoCodice)
                d.ULTIMO_CODICE_SDI = *stato.ultimoCodice;
            RIEMPI(d);
        });
        // Leaves before the history and the general data are touched, so no history is started for
        // an unknown document.
        if (!trovato)
            return;

        if (stato.voce) {
            files::RecordFile<REC_STATO_SDI> voci(storia, files::RecordFileBase::IfMissing::ReadEmpty);
            bool registrata = false;
            // Without this flag no comparison is made and a repeated entry is appended again.
            if (stato.voceSoloSeNuova) {
                for (const REC_STATO_SDI& voce : voci.readAll())
                    registrata = registrata || VOCI_SDI_UGUALI(voce, *stato.voce);
            }
            // Opened anew without ReadEmpty, because here a missing history has to be created.
            if (!registrata)
                files::RecordFile<REC_STATO_SDI>(storia).append(padded(*stato.voce));
        }
        if (stato.identificativoSdi && files::fileExists(datiGenerali)) {
            files::RecordFile<REC_DATI_DOCUMENTO> g(datiGenerali, files::RecordFileBase::IfMissing::ReadEmpty);
            if (g.count() > 0) {
                REC_DATI_DOCUMENTO dati = g.read(0);
                // The record is read, changed in one field and written back, so the rest of the
                // general data survives.
                dati.IDENTIFICATIVO_SDI = *stato.identificativoSdi;
                RIEMPI(dati);
                g.write(0, dati);
            }
        }
        // Set last, so success is reported only once the steps above have gone through.
        esito = EsitoStatoSdi::REGISTRATO;
    });
    return esito;
}

std::optional<REC_DOCUMENTO> DOCUMENTO_NEL_REGISTRO(const QString& cartellaRegistro, const REC_DOCUMENTO& documento)
{
    files::RecordFile<REC_DOCUMENTO> r(files::joinPath(cartellaRegistro, NOME_REGISTRO),
                                       files::RecordFileBase::IfMissing::ReadEmpty);
    // The place is looked up at each call because inserts move records; a caller should keep the
    // document, not its position.
    const std::optional<std::int64_t> posto = POSTO_NEL_REGISTRO(r, FATTI_REGISTRO(r), documento);
    if (!posto)
        return std::nullopt;
    return r.read(*posto);
}

double DATA_PROPOSTA_SDI(DataSdi quale)
{
    REC_TABELLA date{};
    ESEGUI_IN_UNITA(QStringLiteral("DATE.SDI"), [&] {
        const BloccoFile blocco(statoSdiPercorsoDate());
        files::RecordFile<REC_TABELLA> f(statoSdiPercorsoDate());
        date = statoSdiDateInUnita(f, quale);
        // The record came from the defaults, so it is stored now.
        if (f.count() == 0)
            f.append(date);
    });
    const double data = date.DOUBL[static_cast<int>(quale)];
    // Replaces only the returned value, not the stored one: 0 gives 01/01/2019, while exactly
    // 40000 is returned as it is.
    return data < STATO_SDI_PRIMA_DATA_VALIDA ? statoSdiDataPredefinita() : data;
}

void SALVA_DATA_SDI(DataSdi quale, double data)
{
    ESEGUI_IN_UNITA(QStringLiteral("DATE.SDI"), [&] {
        const BloccoFile blocco(statoSdiPercorsoDate());
        files::RecordFile<REC_TABELLA> f(statoSdiPercorsoDate());
        // Reading the whole record first is what keeps the other date.
        REC_TABELLA date = statoSdiDateInUnita(f, quale);
        date.DOUBL[static_cast<int>(quale)] = data;
        RIEMPI(date);
        if (f.count() == 0)
            f.append(date);
        else
            f.write(0, date);
    });
}

QString FILTRO_MITTENTE_SDI()
{
    if (!files::fileExists(statoSdiPercorsoFiltro()))
        return MITTENTE_SDI;
    const QStringList righe = files::readTextLines(statoSdiPercorsoFiltro());
    return righe.isEmpty() ? QString() : righe.first();
}

void SALVA_FILTRO_MITTENTE_SDI(const QString& filtro)
{
    // Only the test trims: a filter with some text is saved as typed, outer blanks included.
    if (filtro.trimmed().isEmpty())
        return;
    ESEGUI_IN_UNITA(QStringLiteral("FATTURAPA.TXT"), [&] {
        const BloccoFile blocco(statoSdiPercorsoFiltro());
        files::TextWriter().line(filtro).save(statoSdiPercorsoFiltro());
    });
}

} // namespace dati
