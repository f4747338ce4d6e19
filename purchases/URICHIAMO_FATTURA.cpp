#include "purchases/URICHIAMO_FATTURA.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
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

#include <array>
#include <optional>
#include <vector>

// Named apart: the unity build joins this unit with the purchase forms.
namespace richiamo {

// Dates a tenth of a day apart count as the same day.
constexpr double TOLLERANZA_DATE = 0.1;
constexpr int LUNGHEZZA_IDENTIFICATIVO = 30;

QString cartellaBase(const char* nome)
{
    return files::joinPath(CARTELLA_BASE, QString::fromLatin1(nome));
}

} // namespace richiamo

const RichiamoDelTipo& RICHIAMO_DEL_TIPO(std::int32_t tipo)
{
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

QString MESSAGGIO_DATA_CONSEGNA()
{
    return QStringLiteral("Controlla la data di ricezione, non può essere successiva a quella di registrazione o "
                          "precedente alla data del documento");
}

RichiamoFattura::RichiamoFattura(TFEDITORE_ACQUISTO& editore, const RichiamoDelTipo& tipo, QWidget* paginaRighe,
                                 QWidget* terzaPagina)
    : QObject(&editore)
    , m_editore(editore)
    , m_tipo(tipo)
{
    const QString titoloVista = m_tipo.notaDiCredito
                                    ? QStringLiteral("Mostra la nota di credito elettronica nel formato:")
                                    : QStringLiteral("Mostra la fattura elettronica nel formato:");
    const auto gruppo = [&](QWidget* pagina, const char* nome) {
        auto* g = ui::named(new ui::RadioGroup(titoloVista, VOCI_FORMATO_FATTURA(), 3, pagina), nome);
        connect(g, &ui::RadioGroup::itemClicked, this, [this](int voce) { RMFE1Click(voce); });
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
    if (m_tipo.gruppiVista > 2)
        RMFE3 = gruppo(terzaPagina, "RMFE3");

    connect(BRFE, &QPushButton::clicked, this, [this] { BRFEClick(); });
    ui::onExit(DATPEC, [this] { DATPECExit(); });
    editore.RICHIAMO = this;
}

void RichiamoFattura::abilitaVista(bool abilitata)
{
    for (ui::RadioGroup* g : {RMFE1, RMFE2, RMFE3})
        if (g)
            g->setEnabled(abilitata);
}

bool RichiamoFattura::RICHIAMATA() const
{
    return RMFE1->isEnabled();
}

void RichiamoFattura::MOSTRA(bool modifica)
{
    BRFE->setEnabled(!modifica || m_tipo.inModifica);
    abilitaVista(false);
    DATPEC->setText(m_editore.DATDOC->text());
    ID_SDI->clear();
    if (modifica) {
        DATPEC->setDayCount(DOCUMENTO_CORRENTE.DATA_SDI);
        ID_SDI->setText(DATI_DOCUMENTO.IDENTIFICATIVO_SDI.text().trimmed());
    }
}

void RichiamoFattura::BRFEClick()
{
    // The list: the waiting files of the kind's letter dated from 01/01/2000 to today.
    const std::optional<REC_DITTA> scelta = SCEGLI_FATTURA_DA_REGISTRARE(QLatin1Char(m_tipo.lettera));
    if (!scelta) {
        abilitaVista(false);
        return;
    }

    // The conversion first: a file that cannot be converted changes nothing of the form.
    const QString percorso = scelta->ANNOTA.text().trimmed();
    QString errore;
    if (!XML_A_DOCUMENTO(percorso, errore)) {
        ui::information(errore);
        return;
    }
    const REC_DOCUMENTO convertita = DOCUMENTO_LETTO;
    if (m_tipo.righe) {
        const bool righe = OPERAZIONE_PROTETTA([] {
            files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")),
                                files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("1.DTT"))));
        });
        if (!righe)
            return;
    }

    m_percorso = percorso;
    ID_SDI->setText(scelta->LOCALI.text().trimmed().left(richiamo::LUNGHEZZA_IDENTIFICATIVO));
    DATPEC->setDayCount(scelta->DOUBL3);
    abilitaVista(true);
    m_editore.DATREG->setDayCount(convertita.DATA_RIFERIMENTO);
    m_editore.NUMSTR->setText(convertita.RIFERIMENTO.text().trimmed());
    // an invoice without its reception file shows its own date as delivered
    ADEGUA_DATA_CONSEGNA();
    cercaFornitore(convertita.PARTITA_IVA.text().trimmed(), convertita.ESIGIBILITA_IVA.text().trimmed());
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
        m_editore.ESIIVA->setItemIndex(esigibilita == QLatin1String("S") ? 1 : 0);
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
            const REC_DATI_DOCUMENTO generali = DATI_DOCUMENTO;
            try {
                FACQ_STAMPA_DOC::ANTEPRIMA_FATTURA_CONVERTITA();
            } catch (...) {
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
    DOCUMENTO.DATA_SDI = *consegna;
    const std::optional<double> documento = m_editore.DATREG->dayCount();
    const std::optional<double> registrazione = m_editore.DATDOC->dayCount();
    return documento && registrazione && *documento - richiamo::TOLLERANZA_DATE <= *consegna
           && *consegna <= *registrazione + richiamo::TOLLERANZA_DATE;
}

void RichiamoFattura::ADEGUA_DATA_CONSEGNA()
{
    REGOLA_DATA_CONSEGNA();
    const std::optional<double> consegna = DATPEC->dayCount();
    const std::optional<double> documento = m_editore.DATREG->dayCount();
    if (consegna && documento && *consegna < *documento) {
        DOCUMENTO.DATA_SDI = *documento;
        DATPEC->setDayCount(*documento);
    }
}

void RichiamoFattura::DATPECExit()
{
    if (!m_editore.IGNORA() && !REGOLA_DATA_CONSEGNA())
        DATPEC->setFocus();
}

void RichiamoFattura::LEGGI_IDENTIFICATIVO()
{
    DATI_DOCUMENTO.IDENTIFICATIVO_SDI = ID_SDI->text().left(richiamo::LUNGHEZZA_IDENTIFICATIVO);
}

void RichiamoFattura::SPOSTA_FILE_REGISTRATO()
{
    if (m_percorso.isEmpty() || !RICHIAMATA())
        return;
    const QString nome = QFileInfo(m_percorso).fileName();
    const QString registrate = richiamo::cartellaBase("SDI_REGISTRATE");
    try {
        files::ensureFolder(registrate);
        const QString destinazione = files::joinPath(registrate, nome);
        if (files::fileExists(destinazione))
            files::removeFile(m_percorso);
        else
            files::moveFile(m_percorso, destinazione);
    } catch (const files::FileError& e) {
        ui::information(QStringLiteral("Il documento è registrato, ma il file %1 non è stato spostato in "
                                       "SDI_REGISTRATE: %2")
                            .arg(nome, e.reason()));
    }
}
