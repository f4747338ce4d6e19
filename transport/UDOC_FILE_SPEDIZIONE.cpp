/*
 * Asks for the day the goods go to the carrier and an optional loading place, then writes the
 * shipping file. FormShow reads the place, the file name and the documents in one guarded step and
 * keeps the documents in m_documenti; m_legame carries SEDE into the address fields and back.
 * BCONFClick hands all this to SCRIVI_FILE_SPEDIZIONE with m_apertura, the same time that gave the
 * name on screen. SEDE is shared beyond the form and takes a new place after the file is written.
 */
#include "transport/UDOC_FILE_SPEDIZIONE.h"

#include "core/UGLOBALI_DITTE.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBuilder.h"
#include "transport/UKIT_FILE_SPEDIZIONE.h"

#include <QDate>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int LARGHEZZA_NOME_CARICO = 420;
constexpr int LARGHEZZA_INDIRIZZO_CARICO = 360;
constexpr int LARGHEZZA_CAP_CARICO = 80;
constexpr int LARGHEZZA_LOCALITA_CARICO = 300;
constexpr int LARGHEZZA_PROVINCIA_CARICO = 40;
constexpr int LUNGHEZZA_CAP_CARICO = 9;
constexpr int LARGHEZZA_ELENCO_SPEDIZIONE = 520;
constexpr int ALTEZZA_ELENCO_SPEDIZIONE = 160;

// Number 12, carrier Alfa and town Torino give "DOC. n. 12 Alfa Torino"; an empty town leaves a
// space at the end.
QString rigaElencoSpedizione(const REC_DATI_DOCUMENTO& d)
{
    return QStringLiteral("DOC. n. ") + QString::number(d.NUMERO_RIFERITO) + QLatin1Char(' ') +
           d.VETTORE.text().trimmed() + QLatin1Char(' ') + d.LOCALITA.text().trimmed();
}

} // namespace

TFDOC_FILE_SPEDIZIONE::TFDOC_FILE_SPEDIZIONE()
    : Form(QStringLiteral("FDOC_FILE_SPEDIZIONE"))
{
    setWindowTitle(QStringLiteral("Genera il File per la spedizione"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    auto* titoloCarico = new QLabel(QStringLiteral("Indirizzo di carico merce (se diverso da sede legale)"), this);
    ui::FieldColumn carico(new QFormLayout);
    ORAGSOC = carico.text("ORAGSOC", QStringLiteral("Denominazione"), LARGHEZZA_NOME_CARICO, 0);
    OINDIRI = carico.text("OINDIRI", QStringLiteral("Indirizzo "), LARGHEZZA_INDIRIZZO_CARICO, 0);
    OCODPST = carico.text("OCODPST", QStringLiteral("CAP"), LARGHEZZA_CAP_CARICO, 0);
    OLOCALI = carico.text("OLOCALI", QStringLiteral("Località"), LARGHEZZA_LOCALITA_CARICO, 0);
    OPROVIN = carico.text("OPROVIN", QStringLiteral("Provincia"), LARGHEZZA_PROVINCIA_CARICO, 0);

    ui::FieldColumn spedizione(new QFormLayout);
    AFFIDAMENTO = spedizione.date("AFFIDAMENTO", QStringLiteral("Data affidamento merce al corriere"));
    Memo1 = CASELLA_DI_LETTURA(spedizione, "Memo1", LARGHEZZA_ELENCO_SPEDIZIONE, ALTEZZA_ELENCO_SPEDIZIONE);
    Label1 = ui::named(new QLabel(this), "Label1");

    // Bound once, after the fields exist; mostra and compila then copy the five values in either
    // direction.
    m_legame.testo(ORAGSOC, &REC_SEDE::RAGSOC)
        .testo(OINDIRI, &REC_SEDE::INDIRI)
        .testo(OCODPST, &REC_SEDE::CODPST, LUNGHEZZA_CAP_CARICO)
        .testo(OLOCALI, &REC_SEDE::LOCALI)
        .testo(OPROVIN, &REC_SEDE::PROVIN);

    QHBoxLayout* pulsanti = ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
                [this] { return BCONFEnter(); }},
               ui::stretch(),
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab}});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titoloCarico);
    layout->addLayout(carico.layout());
    layout->addLayout(spedizione.layout());
    layout->addWidget(Label1);
    layout->addLayout(pulsanti);
    // Keeps the dialog at its size hint, so it follows the length of the path that FormShow puts
    // in Label1.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFDOC_FILE_SPEDIZIONE::FormShow()
{
    Memo1->clear();
    Label1->clear();
    m_documenti.clear();
    m_apertura = QDateTime::currentDateTime();
    QString percorso;
    // If one of the three reads fails the form closes. The rejection is queued because the dialog
    // is still being shown at this point, and it runs when the event loop takes over.
    if (!OPERAZIONE_PROTETTA([&] {
            SEDE = dati::LEGGI_LUOGO_CARICO();
            percorso = dati::NOME_FILE_SPEDIZIONE(m_apertura);
            m_documenti = dati::DOCUMENTI_DA_SPEDIRE();
        })) {
        // with no documents or no loading place read there is nothing to confirm
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    m_legame.mostra(SEDE);
    Label1->setText(QStringLiteral("NOME DEL FILE: ") + percorso);
    QStringList righe;
    for (const REC_DATI_DOCUMENTO& d : m_documenti)
        righe << rigaElencoSpedizione(d);
    Memo1->setPlainText(righe.join(QLatin1Char('\n')));
    AFFIDAMENTO->setDayCount(files::dayCountFromDate(QDate::currentDate()));
    AFFIDAMENTO->setFocus();
}

bool TFDOC_FILE_SPEDIZIONE::BCONFEnter()
{
    if (AFFIDAMENTO->dayCount())
        return true;
    ui::information(QStringLiteral("Data di affidamento merce al corriere errata: nessun file è stato generato"));
    AFFIDAMENTO->setFocus();
    return false;
}

void TFDOC_FILE_SPEDIZIONE::BCONFClick()
{
    // Read again and checked, since the click handler does not rely on BCONFEnter having run; that
    // method gives the message.
    const std::optional<double> affidamento = AFFIDAMENTO->dayCount();
    if (!affidamento)
        return;
    std::optional<REC_SEDE> nuovoLuogo;
    // The name decides: if it is blank, the other four address fields are ignored and no new place
    // is passed.
    if (!ORAGSOC->text().trimmed().isEmpty()) {
        // Starting from a copy of SEDE keeps the members that have no field on the form.
        nuovoLuogo = SEDE;
        m_legame.compila(*nuovoLuogo);
    }
    const dati::DatiSpedizione dati{INTESTAZIONE, SEDE, *affidamento,
                                    files::dayCountFromDate(QDate::currentDate())};
    if (!OPERAZIONE_PROTETTA([&] {
            dati::SCRIVI_FILE_SPEDIZIONE(m_documenti, dati, nuovoLuogo, m_apertura);
            // Reached after the write has succeeded; if that throws, SEDE keeps the old place and
            // the form stays open.
            if (nuovoLuogo)
                SEDE = *nuovoLuogo;
        }))
        return;
    accept();
}

void MOSTRA_DOC_FILE_SPEDIZIONE()
{
    ui::Form::instance<TFDOC_FILE_SPEDIZIONE>().showModal();
}
