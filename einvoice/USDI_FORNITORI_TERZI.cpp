/*
 * Imports supplier invoices that another party has left in an exchange folder, for companies whose
 * transmission mode is DA_TERZI. FormShow reads the folder and the mode, and BCONFClick goes once
 * through the files, saving each invoice or metadata file with SALVA_FILE_RICEVUTO_SDI and then
 * taking it out of the folder. The free functions draw from a file's text the line shown, the
 * document kind and the reception date. Files refused or not removed are told in MESSAGGI and
 * counted, and that count decides whether the form closes at the end.
 */
#include "einvoice/USDI_FORNITORI_TERZI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_FATTURA_PA.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_EDITORE_DOCUMENTO.h"
#include "core/UKIT_FORM.h"
#include "einvoice/USCARICO_SDI.h"
#include "einvoice/fatturapa/UFILE_SDI.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TextEdit.h"
#include "platform/ui/WaitCursor.h"

#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

// Named after the unit: the sources of a batch are compiled together.
namespace sdi_fornitori_terzi {

constexpr int LUNGHEZZA_CARTELLA = 120;
constexpr int LARGHEZZA_CARTELLA = 560;

// An absent element and an empty one both give an empty string; contiene is there to tell them
// apart.
QString valore(const QByteArray& testo, const char* elemento)
{
    return QString::fromUtf8(VALORE_ELEMENTO_SDI(testo, QByteArray(elemento)).value_or(QByteArray()));
}

bool contiene(const QByteArray& testo, const char* elemento)
{
    return VALORE_ELEMENTO_SDI(testo, QByteArray(elemento)).has_value();
}

// The whole file, as it is on the disk.
QByteArray leggiFile(const QString& percorso)
{
    // A record size of 1 makes the file a plain run of bytes. A file that is missing by now reads
    // as empty instead of raising an error.
    const files::RecordFileBase file(percorso, 1, files::RecordFileBase::IfMissing::ReadEmpty);
    const std::vector<char> bytes = file.readAllRaw();
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The SDI identifier of an invoice file of the folder: the one its metadata
// file there gives; empty when there is none or it cannot be read.
QString identificativoNellaCartella(const QString& cartella, const QStringList& nomi, const QString& fattura)
{
    for (const QString& nome : nomi) {
        if (!METADATI_DELLA_FATTURA_SDI(nome, fattura))
            continue;
        try {
            return IDENTIFICATIVO_METADATI_SDI(leggiFile(files::joinPath(cartella, nome)));
        } catch (const files::FileError&) {
            return {}; // told when its own turn comes
        }
    }
    return {};
}

} // namespace sdi_fornitori_terzi

// Builds the line from the elements present, in a fixed order. A text without TipoDocumento leaves
// notaDiCredito unset, and BCONFClick then counts the file neither as an invoice nor as a credit
// note.
RiepilogoFileSdi RIEPILOGO_FILE_SDI(const QByteArray& testo)
{
    using namespace sdi_fornitori_terzi;
    RiepilogoFileSdi r;
    if (contiene(testo, "Data")) {
        const QString data = valore(testo, "Data");
        // Turns the ISO date around by position: 2024-01-15 gives 15 from position 8, 01 from
        // position 5 and 2024 from the left, hence 15/01/2024.
        r.testo += data.mid(8, 2) + QLatin1Char('/') + data.mid(5, 2) + QLatin1Char('/') + data.left(4);
    }
    if (contiene(testo, "TipoDocumento")) {
        // the credit notes, plain and simplified; TD24 and TD28 share their
        // second digit and are invoices
        const QString tipo = valore(testo, "TipoDocumento").mid(2, 2);
        // The two digits after TD are compared whole: TD04 gives 04, a credit note, while TD24
        // gives 24, an invoice.
        r.notaDiCredito = tipo == QLatin1String("04") || tipo == QLatin1String("08");
        r.testo += *r.notaDiCredito ? QStringLiteral(" N.Cred. ") : QStringLiteral(" Fattura ");
    }
    if (contiene(testo, "Numero"))
        r.testo += QStringLiteral(" n. ") + valore(testo, "Numero");
    if (contiene(testo, "ImportoPagamento"))
        r.testo += QStringLiteral(" €") + valore(testo, "ImportoPagamento") + QStringLiteral("€ ");
    if (contiene(testo, "Denominazione"))
        r.testo += valore(testo, "Denominazione");
    if (contiene(testo, "IdentificativoSdI"))
        r.testo += QStringLiteral(" Id. Sdi ") + valore(testo, "IdentificativoSdI");
    return r;
}

// The day of the XAdES signature stands for the reception day: 2024-01-15T10:30:00Z is cut to
// 2024-01-15. A missing or invalid date gives 0, the same value BCONFClick passes for files that
// are not metadata.
double DATA_RICEZIONE_SDI(const QByteArray& testo)
{
    const auto firma = VALORE_ELEMENTO_SDI(testo, QByteArrayLiteral("xades:SigningTime"));
    if (!firma)
        return 0;
    const QDate data = QDate::fromString(QString::fromLatin1(firma->left(10)), QStringLiteral("yyyy-MM-dd"));
    return data.isValid() ? files::dayCountFromDate(data) : 0;
}

TFSDI_FORNITORI_TERZI::TFSDI_FORNITORI_TERZI()
    : Form(QStringLiteral("FSDI_FORNITORI_TERZI"))
{
    using namespace sdi_fornitori_terzi;
    setWindowTitle(QStringLiteral("Importa le fatture dei fornitori dalla cartella di scambio "));

    auto* campi = new QWidget(this);
    ui::FieldColumn colonna(new QFormLayout(campi));
    WEBIND = colonna.text("WEBIND", QStringLiteral("cartella d'interscambio per le fatture dei Fornitori"),
                          LARGHEZZA_CARTELLA, LUNGHEZZA_CARTELLA);
    WEBIND->setReadOnly(true);

    MESSAGGI = ui::named(new QPlainTextEdit(this), "MESSAGGI");
    MESSAGGI->setReadOnly(true);

    QHBoxLayout* pulsanti = ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("Importa le fatture dei Fornitori"), [this] { BCONFClick(); }},
               {&SpeedButton3, "SpeedButton3", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab},
               ui::stretch(), BOTTONE_INFO(&BINFO, QStringLiteral("33"))});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(campi);
    layout->addWidget(MESSAGGI, 1);
    layout->addLayout(pulsanti);

    ui::setFocusOrder({WEBIND, BCONF, SpeedButton3});
    if (ALTEZZA_MASSIMA_FORM > 0 && LARGHEZZA_MASSIMA_FORM > 0)
        resize(LARGHEZZA_MASSIMA_FORM - 20, ALTEZZA_MASSIMA_FORM - 50);
}

// The import is enabled only when the transmitter's record was read and its mode is DA_TERZI.
// After a failed reading the folder is empty and the button stays disabled.
void TFSDI_FORNITORI_TERZI::FormShow()
{
    MESSAGGI->clear();
    std::optional<REC_SEDE> trasmittente;
    OPERAZIONE_PROTETTA([&] {
        CARICA_INTESTAZIONE();
        trasmittente = dati::LEGGI_TRASMITTENTE();
    });
    // the folder as stored: a path of this system keeps its letter case
    m_cartella = trasmittente ? trasmittente->WEBIND.text().trimmed() : QString();
    WEBIND->setText(m_cartella);
    BCONF->setEnabled(trasmittente && trasmittente->CHIRIF == MODO_TRASMISSIONE::DA_TERZI);
    WEBIND->setFocus();
}

void TFSDI_FORNITORI_TERZI::BCONFClick()
{
    using namespace sdi_fornitori_terzi;
    // Stays disabled once the pass over the files has run; it comes back at the next FormShow, or
    // at once when the folder does not exist or the received invoices cannot be loaded.
    BCONF->setEnabled(false);
    MESSAGGI->clear();
    const QString cartella = m_cartella;
    if (cartella.isEmpty())
        return;
    const QString proprio = dati::IDENTIFICATIVO_AZIENDA(INTESTAZIONE).toUpper();
    int fatture = 0;
    int note = 0;
    int nonImportati = 0;
    // Tells the reason and counts in one place, so a refused file cannot be shown without also
    // keeping the form open.
    const auto nonImportato = [&](const QString& nome, const QString& perche) {
        MESSAGGI->appendPlainText(nome + QStringLiteral(": NON IMPORTATO, ") + perche);
        ++nonImportati;
    };
    const QString suDisco = files::resolveCase(cartella);
    if (!files::folderExists(suDisco)) {
        ui::information(QStringLiteral("La cartella d'interscambio ") + cartella + QStringLiteral(" non esiste"));
        BCONF->setEnabled(true);
        return;
    }
    std::optional<FattureGiaRicevute> ricevute;
    if (!OPERAZIONE_PROTETTA([&] { ricevute.emplace(); })) {
        BCONF->setEnabled(true);
        return;
    }
    QStringList nomi;
    {
        const ui::WaitCursor attesa;
        nomi = files::listFolder(suDisco, QStringLiteral("*.XML.*"));
        for (const QString& nome : nomi) {
            const QString maiuscolo = nome.toUpper();
            // Files that carry the company's own identifier in their name are not imported and
            // stay in the folder. The test for an empty identifier is needed because contains() is
            // true for an empty string, and every file would be skipped.
            if (!proprio.isEmpty() && maiuscolo.contains(proprio))
                continue;
            if (!NOME_ALLEGATO_VALIDO(maiuscolo)) {
                nonImportato(nome, QStringLiteral("nome di file non valido"));
                continue;
            }
            const QString sorgente = files::joinPath(suDisco, nome);
            if (files::folderExists(sorgente))
                continue;
            QByteArray contenuto;
            try {
                contenuto = leggiFile(sorgente);
            } catch (const files::FileError& e) {
                nonImportato(nome, e.message());
                continue;
            }
            const QByteArray testo = TESTO_FILE_SDI(contenuto);
            const bool metadati = FILE_METADATI_SDI(maiuscolo);
            // A file that is neither metadata nor holds a ProgressivoInvio is not taken for an
            // invoice. It stays in the folder, with no message and no count.
            if (!metadati && !testo.contains("<ProgressivoInvio>"))
                continue;
            const QString identificativo = metadati ? QString() : identificativoNellaCartella(suDisco, nomi, maiuscolo);
            // taken out of the exchange folder all the same, so it is not met at every import
            const bool giaRicevuta = !metadati && ricevute->GIA_RICEVUTA(maiuscolo, identificativo);
            if (giaRicevuta) {
                MESSAGGI->appendPlainText(RIGA_GIA_RICEVUTA_SDI(maiuscolo));
            } else {
                const RiepilogoFileSdi riepilogo = RIEPILOGO_FILE_SDI(testo);
                try {
                    // If the save fails, the continue below skips the removal, so the file is
                    // still in the exchange folder for the next import.
                    SALVA_FILE_RICEVUTO_SDI(maiuscolo, contenuto, metadati ? DATA_RICEZIONE_SDI(testo) : 0);
                } catch (const files::FileError& e) {
                    nonImportato(nome, e.message());
                    continue;
                }
                if (!metadati) {
                    // Recorded at once, so the same invoice met again under this import is told as
                    // already received and not saved twice.
                    ricevute->AGGIUNGI(maiuscolo, identificativo);
                    MESSAGGI->appendPlainText(maiuscolo + QLatin1Char(' ') + riepilogo.testo);
                    // The outer test asks whether the kind is known, the inner one which it is:
                    // TD04 adds to note, TD01 to fatture.
                    if (riepilogo.notaDiCredito)
                        ++(*riepilogo.notaDiCredito ? note : fatture);
                }
            }
            // Removal comes last, once the content is saved or known to be received already, so no
            // file leaves the folder before that. A failed removal raises nonImportati although
            // the import succeeded, which keeps its message on the screen.
            try {
                files::removeFile(sorgente);
            } catch (const files::FileError& e) {
                const QString esito = giaRicevuta ? QStringLiteral(": già ricevuto") : QStringLiteral(": importato");
                MESSAGGI->appendPlainText(nome + esito + QStringLiteral(" ma non tolto dalla cartella di scambio, ")
                                          + e.message());
                ++nonImportati;
            }
        }
    }
    // Shown whenever the folder listed something, even with both counts at 0. Metadata files and
    // invoices received already are in neither count.
    if (!nomi.isEmpty())
        ui::information(QStringLiteral("Importate ") + QString::number(fatture) + QStringLiteral(" fatture e ")
                        + QString::number(note) + QStringLiteral(" note di credito dei fornitori"));
    // what could not be imported stays on the screen
    if (nonImportati == 0)
        accept();
}

void MOSTRA_SDI_FORNITORI_TERZI()
{
    ui::Form::instance<TFSDI_FORNITORI_TERZI>().showModal();
}
