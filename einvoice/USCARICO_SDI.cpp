/*
 * Files received supplier invoices and their metadata in the download folders, and tells whether
 * an invoice has been received before. SALVA_FILE_RICEVUTO_SDI chooses the copies to write by the
 * file's name and hands them over in a single call. FattureGiaRicevute compares names first and
 * SDI identifiers second, reading the reception files only when the names do not settle it. A pass
 * that saves an invoice has to report it with AGGIUNGI, or a second copy in the same pass would
 * not be recognised.
 */
#include "einvoice/USCARICO_SDI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "einvoice/UFATTURE_RICEVUTE.h"
#include "einvoice/fatturapa/UFATTURE_FORNITORI.h"
#include "einvoice/fatturapa/UFILE_SDI.h"
#include "einvoice/fatturapa/URICEZIONI_SDI.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"

#include <stdexcept>
#include <vector>

namespace {

// The folder under the start folder, created when missing, as the disk spells it.
QString cartellaRicevute(const QString& cartella)
{
    // The spelling found on disk is settled first, so that a folder existing in another case is
    // used instead of a second one being created.
    const QString percorso = files::resolveCase(cartella);
    files::ensureFolder(percorso);
    return percorso;
}

// The file of that name in the folder: an existing one whatever the case of its
// name (it is replaced), else the name as given.
QString fileNellaCartella(const QString& cartella, const QString& nome)
{
    return files::resolveCase(files::joinPath(cartella, nome));
}

} // namespace

bool FILE_METADATI_SDI(const QString& nome)
{
    return nome.contains(QLatin1String("_MT_"), Qt::CaseInsensitive);
}

QByteArray TESTO_FILE_SDI(const QByteArray& contenuto)
{
    QByteArray testo;
    testo.reserve(contenuto.size());
    // The cast matters: where char is signed, the bytes of accented UTF-8 letters are negative and
    // would be dropped as if they were control characters.
    for (const char c : contenuto)
        if (static_cast<unsigned char>(c) >= 32)
            testo.append(c);
    return testo;
}

std::optional<QByteArray> VALORE_ELEMENTO_SDI(const QByteArray& testo, const QByteArray& elemento)
{
    return VALORE_ELEMENTO_XML(testo, elemento, false);
}

void SALVA_FILE_RICEVUTO_SDI(const QString& nome, const QByteArray& contenuto, double dataRicezione)
{
    // Checked before any folder is created or file written, because the name becomes part of the
    // paths below.
    if (!NOME_ALLEGATO_VALIDO(nome))
        throw std::invalid_argument("SALVA_FILE_RICEVUTO_SDI: not a plain file name: " + nome.toStdString());
    const QString download = cartellaRicevute(CARTELLA_SDI_DOWNLOAD());
    std::vector<FileSdi> daSalvare{{fileNellaCartella(download, nome), contenuto}};
    if (FILE_METADATI_SDI(nome)) {
        QString ricezione = nome;
        // For example "IT01_00001_MT_001.xml" gives "IT01_00001_DR_001.xml".
        ricezione.replace(QLatin1String("_MT_"), QLatin1String("_DR_"), Qt::CaseInsensitive);
        QByteArray riga = TESTO_FILE_SDI(contenuto);
        // The date follows the end of the metadata's own XML, so the reception file is one line to
        // be searched by tag, not a well-formed document.
        if (dataRicezione != 0)
            riga += "<DATA_RICEZIONE>" + files::formatDayCount(dataRicezione).toLatin1() + "</DATA_RICEZIONE>";
        riga += "\r\n";
        daSalvare.push_back({fileNellaCartella(download, ricezione), riga});
    } else {
        const QString daRegistrare =
            cartellaRicevute(files::joinPath(CARTELLA_BASE, QStringLiteral("SDI_DA_REGISTRARE")));
        daSalvare.push_back({fileNellaCartella(daRegistrare, nome), contenuto});
    }
    // Both copies go in one call, so an invoice is not archived without also being put among those
    // to register.
    SALVA_FILE_SDI(daSalvare);
}

bool METADATI_DELLA_FATTURA_SDI(const QString& nome, const QString& fattura)
{
    // The name is put in capitals and the comparison is exact, so the root has to be in capitals
    // too. The "_MT_" after it keeps a root that is merely the beginning of a longer one from
    // matching.
    return nome.toUpper().startsWith(RADICE_FATTURA_SDI(fattura) + QLatin1String("_MT_"));
}

QString IDENTIFICATIVO_METADATI_SDI(const QByteArray& contenuto)
{
    // Line breaks are dropped before the search, and entities are decoded only once the value has
    // been cut out, so a decoded "<" cannot be taken for a tag.
    const std::optional<QByteArray> valore = VALORE_ELEMENTO_SDI(TESTO_FILE_SDI(contenuto), "IdentificativoSdI");
    return valore ? TESTO_SENZA_ENTITA_XML(QString::fromUtf8(*valore)).trimmed() : QString();
}

QString RIGA_GIA_RICEVUTA_SDI(const QString& nome)
{
    return nome + QStringLiteral(" GIÀ RICEVUTA, non scaricata di nuovo");
}

FattureGiaRicevute::FattureGiaRicevute()
{
    for (const char* cartella : {"SDI_REGISTRATE", "SDI_DA_REGISTRARE"}) {
        for (const QString& nome : files::listFolder(files::joinPath(CARTELLA_BASE, QString::fromLatin1(cartella)))) {
            // The name is kept as spelled for looking up its reception file, and in capitals for
            // comparing.
            m_nomiCartelle.push_back(nome);
            m_nomi.insert(nome.toUpper());
        }
    }
}

const std::unordered_set<QString>& FattureGiaRicevute::identificativi() const
{
    // the reception files are read the first time an identifier is compared
    if (!m_identificativi) {
        // Starts from the identifiers AGGIUNGI collected before the set existed; the reception
        // files add those of the invoices found in the folders.
        m_identificativi.emplace(m_aggiunti.begin(), m_aggiunti.end());
        const RicezioniSdi ricezioni;
        for (const QString& nome : m_nomiCartelle) {
            const QString identificativo = ricezioni.DELLA_FATTURA(nome).identificativo.trimmed();
            if (!identificativo.isEmpty())
                m_identificativi->insert(identificativo);
        }
    }
    return *m_identificativi;
}

bool FattureGiaRicevute::GIA_RICEVUTA(const QString& nome, const QString& identificativo) const
{
    // The name is tested first, so a match by name costs no reading of reception files. An empty
    // identifier matches nothing; otherwise invoices without one would all look like the same
    // invoice.
    return m_nomi.count(nome.toUpper()) > 0
           || (!identificativo.isEmpty() && identificativi().count(identificativo) > 0);
}

void FattureGiaRicevute::AGGIUNGI(const QString& nome, const QString& identificativo)
{
    m_nomi.insert(nome.toUpper());
    if (identificativo.isEmpty())
        return;
    // Kept in the list for a set not built yet, and put straight into the set when it exists,
    // since that is built only once.
    m_aggiunti.push_back(identificativo);
    if (m_identificativi)
        m_identificativi->insert(identificativo);
}
