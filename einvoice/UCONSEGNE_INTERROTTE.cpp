#include "einvoice/UCONSEGNE_INTERROTTE.h"

#include "einvoice/USDI_CREAXML.h"
#include "einvoice/fatturapa/UFATTURA_XML.h"
#include "einvoice/fatturapa/UFATTURE_FORNITORI.h"
#include "einvoice/fatturapa/USCRITTORE_FATTURA_XML.h"
#include "einvoice/fatturapa/UTESTO_XML.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_FATTURA_PA.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO_SDI.h"
#include "core/UKIT_EDITORE_DOCUMENTO.h"
#include "core/UKIT_FORM.h"
#include "stock/UKIT_REGISTRI.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"

#include <QDate>

#include <algorithm>
#include <optional>
#include <vector>

using files::joinPath;

namespace {

constexpr qsizetype CI_CIFRE_PROGRESSIVO = 5;

// A document of a year's registers, with its register's folder.
struct CiDocumento {
    QString cartella;
    REC_DOCUMENTO documento;
};

// What the register knows of a file of the exchange folder.
struct CiRicerca {
    bool registrato = false;         // a document holds its progressive
    std::vector<CiDocumento> stessi; // the documents of its date and number, with e-invoice or without
};

// The date (YYYY-MM-DD) and Numero of the file's DatiGeneraliDocumento as the
// writer wrote them; none when the file holds no such data.
std::optional<std::pair<QString, QString>> ciDataENumero(const QString& percorso)
{
    const QString testo = files::readText(percorso);
    const std::optional<QString> generali = VALORE_ELEMENTO_XML(testo, QStringLiteral("DatiGeneraliDocumento"), false);
    if (!generali)
        return std::nullopt;
    const std::optional<QString> data = VALORE_ELEMENTO_XML(*generali, QStringLiteral("Data"), false);
    const std::optional<QString> numero = VALORE_ELEMENTO_XML(*generali, QStringLiteral("Numero"), false);
    if (!data || !numero)
        return std::nullopt;
    return std::make_pair(*data, *numero);
}

CiRicerca ciCerca(const QString& progressivo, const std::optional<std::pair<QString, QString>>& dataENumero,
                  const std::vector<dati::Registro>& registri, const REC_TABELLA& impostazioni,
                  const SuffissiRegistri& suffissi)
{
    CiRicerca ricerca;
    if (!dataENumero)
        return ricerca;
    const int anno = dataENumero->first.left(4).toInt();
    dati::PER_OGNI_TESTATA(anno, registri, [&](const dati::DocumentoRegistro& letto) {
        const REC_DOCUMENTO& d = letto.documento;
        if (d.PROGRESSIVO_INVIO.text().trimmed() == progressivo)
            ricerca.registrato = true;
        else if (DATA_ISO(d.DATA) == dataENumero->first
                 && TESTO_XML(dati::NUMERO_FATTURA_XML(d, impostazioni, suffissi)) == dataENumero->second)
            ricerca.stessi.push_back({joinPath(joinPath(CARTELLA_BASE, QString::number(anno)), letto.cartella), d});
    });
    return ricerca;
}

// Whether a history entry is about the file: its NomeFile, as the SDI gives it
// back (any letter case, ".p7m" when signed), names it.
bool ciNomina(const REC_STATO_SDI& v, const QString& nome)
{
    QString suo = v.NOME_FILE.text().trimmed();
    if (suo.endsWith(QStringLiteral(".P7M"), Qt::CaseInsensitive))
        suo.chop(4);
    return suo.compare(nome, Qt::CaseInsensitive) == 0;
}

// Whether the entries record the SDI's rejection of the file.
bool ciScarta(const std::vector<REC_STATO_SDI>& voci, const QString& nome)
{
    return std::any_of(voci.begin(), voci.end(), [&](const REC_STATO_SDI& v) {
        return ciNomina(v, nome) && dati::RIFIUTO_SDI(v.CODICE_NOTIFICA.text().trimmed(), v.ESITO.text().trimmed());
    });
}

std::vector<REC_STATO_SDI> ciStoria(const CiDocumento& c)
{
    return files::readRecords<REC_STATO_SDI>(
        joinPath(c.cartella, QString::number(c.documento.ID) + QStringLiteral(".SDI")));
}

// The document of the file's date and number whose history (`storie`, one for
// each of `stessi`) records the file's rejection, or, for a document deleted
// since, its register's archive of the histories of documents gone: how the
// message names it; none when no history says the file was rejected.
std::optional<QString> ciScartatoPer(const std::vector<CiDocumento>& stessi,
                                     const std::vector<std::vector<REC_STATO_SDI>>& storie, const QString& nome)
{
    for (std::size_t i = 0; i < stessi.size(); ++i) {
        const CiDocumento& c = stessi[i];
        if (ciScarta(storie[i], nome)) {
            QString chi = NOME_DOCUMENTO_FATTURA_XML(c.documento);
            if (c.documento.PROGRESSIVO_INVIO.text().trimmed().isEmpty())
                chi += QStringLiteral(", che va generato di nuovo una volta corretto");
            return chi;
        }
    }
    QStringList registri;
    for (const CiDocumento& c : stessi) {
        if (registri.contains(c.cartella))
            continue;
        registri << c.cartella;
        if (ciScarta(files::readRecords<REC_STATO_SDI>(joinPath(c.cartella, ARCHIVIO_STORIE_SDI)), nome))
            return QStringLiteral("un documento poi cancellato");
    }
    return std::nullopt;
}

// The files of the exchange folder already named as rejected, so that each is
// named once: their names, one a line, in the general-data folder shared by
// the office; only those still in the folder are kept.
QString ciPercorsoScartati()
{
    return joinPath(CARTELLA_DATI_GEN, QStringLiteral("CONSEGNE_SCARTATE.TXT"));
}

QStringList ciScartatiNominati()
{
    QStringList nomi;
    for (const QString& riga : files::readTextLines(ciPercorsoScartati())) {
        if (!riga.trimmed().isEmpty())
            nomi << riga.trimmed();
    }
    return nomi;
}

// Adds the files just named and drops those no longer in the exchange folder,
// under the file's marker (another workstation may be starting too). Should
// it not be written, the lines are still told, with one more that says so: the
// rejected files are then named again at the next start.
void ciRicordaScartati(const QStringList& nellaCartella, const QStringList& nominati, QStringList& righe)
{
    try {
        ESEGUI_IN_UNITA(QStringLiteral("FILE SCARTATI DELLA CARTELLA DI SCAMBIO"), [&] {
            const QString percorso = ciPercorsoScartati();
            BloccoFile blocco(percorso);
            const QStringList prima = ciScartatiNominati();
            QStringList dopo;
            for (const QString& nome : prima + nominati) {
                if (nellaCartella.contains(nome, Qt::CaseInsensitive) && !dopo.contains(nome, Qt::CaseInsensitive))
                    dopo << nome;
            }
            if (dopo == prima)
                return;
            files::TextWriter testo;
            for (const QString& nome : dopo)
                testo.line(nome);
            testo.save(percorso);
        });
    } catch (const files::FileError& e) {
        righe << QStringLiteral("I file scartati già segnalati non sono stati annotati (") + MESSAGGIO_ERRORE_DATI(e)
                + QStringLiteral("): saranno segnalati di nuovo al prossimo avvio.");
    }
}

} // namespace

namespace dati {

QStringList REGISTRA_CONSEGNE_INTERROTTE()
{
    const std::optional<REC_SEDE> trasmittente = LEGGI_TRASMITTENTE();
    if (!trasmittente || trasmittente->CHIRIF != MODO_TRASMISSIONE::DA_TERZI)
        return {};
    const QString scambio = trasmittente->P_E_C_.text().trimmed();
    if (scambio.isEmpty() || !files::folderExists(scambio))
        return {};
    const std::optional<REC_SEDE> intestazione = dati::LEGGI_SEDE(PERCORSO_INTESTAZIONE());
    if (!intestazione)
        return {};
    const QString radice = QStringLiteral("IT") + IDENTIFICATIVO_AZIENDA(*intestazione) + QLatin1Char('_');
    const QStringList nomi = files::listFolder(scambio, radice + QString(CI_CIFRE_PROGRESSIVO, QLatin1Char('?'))
                                                            + QStringLiteral(".XML"));
    const QStringList giaNominati = ciScartatiNominati();
    const bool tuttiPresenti = std::all_of(giaNominati.begin(), giaNominati.end(),
                                           [&](const QString& n) { return nomi.contains(n, Qt::CaseInsensitive); });
    if (nomi.isEmpty()) {
        QStringList righe;
        if (!tuttiPresenti)
            ciRicordaScartati(nomi, {}, righe);
        return righe;
    }

    const REC_TABELLA impostazioni = LEGGI_IMPOSTAZIONI_FATTURE();
    const SuffissiRegistri suffissi = SUFFISSI_DA_IMPOSTAZIONI(impostazioni);
    CARICA_IMPOSTAZIONI_FATTURE(); // the numbers in the messages as printed
    const std::vector<Registro> registri = REGISTRI_FATTURE_SDI();
    QStringList nominati;
    QStringList righe;
    for (const QString& nome : nomi) {
        if (giaNominati.contains(nome, Qt::CaseInsensitive))
            continue; // rejected: the user was told once
        const QString progressivo = nome.mid(radice.size(), CI_CIFRE_PROGRESSIVO);
        const CiRicerca ricerca =
            ciCerca(progressivo, ciDataENumero(joinPath(scambio, nome)), registri, impostazioni, suffissi);
        if (ricerca.registrato)
            continue; // waiting for the intermediary, as it should
        // A file the SDI rejected is no document's e-invoice any more: the
        // document, corrected, is sent with a file of its own. Only the
        // histories of the documents of its date and number are read.
        std::vector<std::vector<REC_STATO_SDI>> storie;
        for (const CiDocumento& c : ricerca.stessi)
            storie.push_back(ciStoria(c));
        if (const std::optional<QString> chi = ciScartatoPer(ricerca.stessi, storie, nome)) {
            righe << QStringLiteral("Il file ") + nome + QStringLiteral(" della cartella di scambio ") + scambio
                    + QStringLiteral(" è stato scartato dal Sdi (") + *chi
                    + QStringLiteral("): non viene registrato su alcun documento e non sarà segnalato di nuovo.");
            nominati << nome;
            continue;
        }
        // the documents of its date and number without e-invoice, by their place in `stessi`
        std::vector<std::size_t> candidati;
        for (std::size_t i = 0; i < ricerca.stessi.size(); ++i) {
            if (ricerca.stessi[i].documento.PROGRESSIVO_INVIO.text().trimmed().isEmpty())
                candidati.push_back(i);
        }
        if (candidati.size() == 1) {
            const CiDocumento& c = ricerca.stessi[candidati.front()];
            // handed over with it, its progressive blanked since (by hand): left alone
            const std::vector<REC_STATO_SDI>& voci = storie[candidati.front()];
            if (std::any_of(voci.begin(), voci.end(), [&](const REC_STATO_SDI& v) { return ciNomina(v, nome); }))
                continue;
            StatoFatturaElettronica stato;
            stato.progressivo = progressivo;
            stato.ultimoCodice = QString();
            stato.voce = VOCE_INVIO_SDI(nome, files::dayCountFromDate(QDate::currentDate()));
            if (REGISTRA_STATO_SDI(c.cartella, c.documento, stato) == EsitoStatoSdi::REGISTRATO) {
                righe << QStringLiteral("Il file ") + nome + QStringLiteral(" della cartella di scambio ") + scambio
                        + QStringLiteral(" era già stato consegnato all'intermediario: registrato sul ")
                        + NOME_DOCUMENTO_FATTURA_XML(c.documento) + QStringLiteral(", che non sarà inviato di nuovo.");
                continue;
            }
        }
        righe << QStringLiteral("Il file ") + nome + QStringLiteral(" della cartella di scambio ") + scambio
                + QStringLiteral(" non è registrato su alcun documento e non corrisponde a un solo documento ancora "
                                 "da inviare: verificarlo prima che l'intermediario lo trasmetta.");
    }
    if (!nominati.isEmpty() || !tuttiPresenti)
        ciRicordaScartati(nomi, nominati, righe);
    return righe;
}

} // namespace dati

void AVVIO_CONSEGNE_INTERROTTE()
{
    QStringList righe;
    OPERAZIONE_PROTETTA([&] { righe = dati::REGISTRA_CONSEGNE_INTERROTTE(); });
    if (!righe.isEmpty())
        ui::information(righe.join(QStringLiteral("\n\n")));
}
