#include "einvoice/UCONSEGNE_INTERROTTE.h"

#include "einvoice/USDI_CREAXML.h"
#include "einvoice/fatturapa/UFATTURA_XML.h"
#include "einvoice/fatturapa/UFATTURE_FORNITORI.h"
#include "einvoice/fatturapa/USCRITTORE_FATTURA_XML.h"
#include "einvoice/fatturapa/UTESTO_XML.h"

#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_FATTURA_PA.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO_SDI.h"
#include "core/UKIT_EDITORE_DOCUMENTO.h"
#include "core/UKIT_FORM.h"
#include "stock/UKIT_REGISTRI.h"
#include "platform/files/DayCount.h"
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
    bool registrato = false;            // a document holds its progressive
    std::vector<CiDocumento> candidati; // documents without e-invoice of its date and number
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
        const QString suo = d.PROGRESSIVO_INVIO.text().trimmed();
        if (suo == progressivo)
            ricerca.registrato = true;
        else if (suo.isEmpty() && DATA_ISO(d.DATA) == dataENumero->first
                 && TESTO_XML(dati::NUMERO_FATTURA_XML(d, impostazioni, suffissi)) == dataENumero->second)
            ricerca.candidati.push_back({joinPath(joinPath(CARTELLA_BASE, QString::number(anno)), letto.cartella), d});
    });
    return ricerca;
}

// Whether the document's history names the file: it was handed over with it,
// and its progressive blanked since by a rejection.
bool ciGiaConsegnato(const CiDocumento& c, const QString& nome)
{
    const auto voci = files::readRecords<REC_STATO_SDI>(
        joinPath(c.cartella, QString::number(c.documento.ID) + QStringLiteral(".SDI")));
    return std::any_of(voci.begin(), voci.end(), [&](const REC_STATO_SDI& v) {
        return v.NOME_FILE.text().trimmed().compare(nome, Qt::CaseInsensitive) == 0;
    });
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
    if (nomi.isEmpty())
        return {};

    const REC_TABELLA impostazioni = LEGGI_IMPOSTAZIONI_FATTURE();
    const SuffissiRegistri suffissi = SUFFISSI_DA_IMPOSTAZIONI(impostazioni);
    CARICA_IMPOSTAZIONI_FATTURE(); // the numbers in the messages as printed
    const std::vector<Registro> registri = REGISTRI_FATTURE_SDI();
    QStringList righe;
    for (const QString& nome : nomi) {
        const QString progressivo = nome.mid(radice.size(), CI_CIFRE_PROGRESSIVO);
        const CiRicerca ricerca =
            ciCerca(progressivo, ciDataENumero(joinPath(scambio, nome)), registri, impostazioni, suffissi);
        if (ricerca.registrato)
            continue; // waiting for the intermediary, as it should
        if (ricerca.candidati.size() == 1) {
            const CiDocumento& c = ricerca.candidati.front();
            if (ciGiaConsegnato(c, nome))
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
