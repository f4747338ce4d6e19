#include "sales/UFAT_INCASSI_REGISTRA.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/WaitCursor.h"
#include "sales/UFAT_INCASSI_DATI.h"
#include "sales/UFAT_INCASSI_SCEGLI.h"
#include "sales/UKIT_INCASSI_DOCUMENTI.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace fat_incassi_registra {

constexpr int GIORNI_PROPOSTI = 60;
constexpr int LARGHEZZA_FILTRO = 560;
constexpr int LARGHEZZA_ELENCO = 820;
constexpr int ALTEZZA_ELENCO = 380;
const QString TUTTI = QStringLiteral("TUTTI");

} // namespace fat_incassi_registra

QString FILE_DOCUMENTI_INCASSI()
{
    return FILE_TEMP(QStringLiteral("DOCUMENTI.DAT"));
}

TFFAT_INCASSI_REGISTRA::TFFAT_INCASSI_REGISTRA()
    : Form(QStringLiteral("FFAT_INCASSI_REGISTRA"))
{
    using namespace fat_incassi_registra;

    auto* periodo = new QHBoxLayout;
    Label2 = ui::named(new QLabel(this), "Label2");
    DALLADATA = ui::named(new ui::DateEdit(this), "DALLADATA");
    ALLADATA = ui::named(new ui::DateEdit(this), "ALLADATA");
    auto* al = new QLabel(QStringLiteral("al "), this);
    Label2->setBuddy(DALLADATA);
    al->setBuddy(ALLADATA);
    for (QWidget* w : std::initializer_list<QWidget*>{Label2, DALLADATA, al, ALLADATA})
        periodo->addWidget(w);
    periodo->addStretch();

    auto* ditta = new QHBoxLayout;
    BLISTA = ui::makeButton(this, "BLISTA", QStringLiteral("Filtra per ditta"), ui::Focus::None);
    FILTRO = ui::named(new ui::TextEdit(this), "FILTRO");
    FILTRO->setReadOnly(true);
    FILTRO->setFocusPolicy(Qt::NoFocus);
    FILTRO->setFixedWidth(LARGHEZZA_FILTRO);
    ditta->addWidget(BLISTA);
    ditta->addWidget(FILTRO);
    ditta->addStretch();
    connect(BLISTA, &QPushButton::clicked, this, [this] { BLISTAClick(); });

    ELENCO = ui::named(new ui::CheckList(this), "ELENCO");
    ELENCO->setFont(QFont(QStringLiteral("Arial")));
    ELENCO->setMinimumSize(LARGHEZZA_ELENCO, ALTEZZA_ELENCO);

    QHBoxLayout* pulsanti = ui::buttonRow(
        this, {BOTTONE_TUTTI(&BTUTTI, ELENCO), BOTTONE_NESSUNO(&BNESSUNO, ELENCO), ui::stretch(),
               {&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }},
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { BABBANDONAClick(); },
                ui::Focus::ByTab},
               BOTTONE_INFO(&BINFO, [] {
                   // the sales invoices only
                   return MODO_INCASSI(MODO).famiglia == FamigliaIncassi::FATTURE ? QStringLiteral("21")
                                                                                   : QString();
               })});

    ui::onExit(ALLADATA, [this] { ALLADATAExit(); });

    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(periodo);
    colonna->addLayout(ditta);
    colonna->addWidget(ELENCO, 1);
    colonna->addLayout(pulsanti);

    ui::setFocusOrder({DALLADATA, ALLADATA, ELENCO, BCONF, BABBANDONA});
}

void TFFAT_INCASSI_REGISTRA::FormShow()
{
    const ModoIncassi& modo = MODO_INCASSI(MODO);
    setWindowTitle(modo.titolo);
    Label2->setText(modo.etichetta);
    const QDate oggi = QDate::currentDate();
    ALLADATA->setDayCount(files::dayCountFromDate(oggi));
    DALLADATA->setDayCount(files::dayCountFromDate(oggi.addDays(-fat_incassi_registra::GIORNI_PROPOSTI)));
    m_elencati.reset();
    AZZERA_FILTRO();
}

std::optional<Periodo> TFFAT_INCASSI_REGISTRA::CONTROLLA_PERIODO() const
{
    return LEGGI_PERIODO(*DALLADATA, *ALLADATA);
}

void TFFAT_INCASSI_REGISTRA::AZZERA_FILTRO()
{
    m_ditta = 0;
    FILTRO->setText(fat_incassi_registra::TUTTI);
    m_elencati.reset();
    CARICA_ELENCO_DOCUMENTI();
    DALLADATA->setFocus();
}

void TFFAT_INCASSI_REGISTRA::CARICA_ELENCO_DOCUMENTI()
{
    const std::optional<Periodo> periodo = CONTROLLA_PERIODO();
    if (!periodo) {
        DALLADATA->setFocus();
        return;
    }
    if (m_elencati && m_elencati->ditta == m_ditta && m_elencati->dal == periodo->dal
        && m_elencati->al == periodo->al)
        return;
    m_elencati = Elencati{m_ditta, periodo->dal, periodo->al};
    ELENCO->clear();
    const ModoIncassi& modo = MODO_INCASSI(MODO);
    const ui::WaitCursor attesa;
    const bool letti = OPERAZIONE_PROTETTA([&] {
        const std::vector<REC_DOCUMENTO> documenti =
            dati::DOCUMENTI_INCASSI({modo.famiglia, modo.operazione, *periodo, m_ditta});
        files::writeRecords(FILE_DOCUMENTI_INCASSI(), documenti);
        CARICA_IMPOSTAZIONI_FATTURE();
        for (const REC_DOCUMENTO& d : documenti)
            ELENCO->appendItem(RIGA_DOCUMENTO_INCASSI(d, modo.famiglia));
    });
    if (!letti) {
        // a list that is not the snapshot is offered for nothing; the next change tries again
        ELENCO->clear();
        m_elencati.reset();
    }
}

void TFFAT_INCASSI_REGISTRA::ALLADATAExit()
{
    CARICA_ELENCO_DOCUMENTI();
}

void TFFAT_INCASSI_REGISTRA::BLISTAClick()
{
    m_ditta = 0;
    FILTRO->setText(fat_incassi_registra::TUTTI);
    OPERAZIONE_PROTETTA([this] {
        if (const std::optional<REC_DITTA> ditta = SCEGLI_DITTA_INCASSI()) {
            FILTRO->setText(TESTO_DITTA_INCASSI(*ditta));
            m_ditta = ditta->ID;
        }
    });
    CARICA_ELENCO_DOCUMENTI();
}

bool TFFAT_INCASSI_REGISTRA::ALMENO_UNO_SCELTO() const
{
    for (int i = 0; i < ELENCO->count(); ++i) {
        if (ELENCO->isChecked(i))
            return true;
    }
    return false;
}

void TFFAT_INCASSI_REGISTRA::BCONFClick()
{
    if (!CONTROLLA_PERIODO()) {
        DALLADATA->setFocus();
        return;
    }
    if (!ALMENO_UNO_SCELTO()) {
        ui::information(QStringLiteral("Selezionare almeno un documento"));
        ELENCO->setFocus();
        return;
    }
    INTERROMPI = false;
    std::vector<REC_DOCUMENTO> documenti;
    if (!OPERAZIONE_PROTETTA([&] { documenti = files::readRecords<REC_DOCUMENTO>(FILE_DOCUMENTI_INCASSI()); }))
        return;
    const bool registra = MODO_INCASSI(MODO).operazione == OperazioneIncassi::REGISTRA;
    const int righe = std::min(ELENCO->count(), static_cast<int>(documenti.size()));
    for (int i = 0; i < righe && !INTERROMPI; ++i) {
        if (!ELENCO->isChecked(i))
            continue;
        DOCUMENTO_CORRENTE = documenti[static_cast<std::size_t>(i)];
        if (registra) {
            PAGAMENTO = dati::nuovo<REC_PAGAMENTO>();
            MOSTRA_FAT_INCASSI_DATI();
        } else {
            MOSTRA_FAT_INCASSI_SCEGLI();
        }
    }
    // documents whose paid state changed move in or out of the list
    AZZERA_FILTRO();
}

void TFFAT_INCASSI_REGISTRA::BABBANDONAClick()
{
    reject();
}

void MOSTRA_FAT_INCASSI_REGISTRA()
{
    ui::Form::instance<TFFAT_INCASSI_REGISTRA>().showModal();
}
