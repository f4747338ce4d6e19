/*
 * Keeps a tick list in step with a period and a party. The dates pass through CONTROLLA_PERIODO,
 * CARICA_ELENCO hands them with m_ditta to the form's own elenca, and the rows returned become the
 * items; m_elencati remembers what they were built for. The constructor loads nothing, since
 * elenca is pure virtual there: the derived form starts the list with PROPONI_PERIODO or
 * AZZERA_FILTRO.
 */
#include "sales/UKIT_ELENCO_SPUNTE.h"

#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TextEdit.h"
#include "platform/ui/WaitCursor.h"
#include "sales/UKIT_INCASSI_DOCUMENTI.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kit_elenco_spunte {

constexpr int LARGHEZZA_FILTRO = 560;
constexpr int LARGHEZZA_ELENCO = 820;
constexpr int ALTEZZA_ELENCO = 380;
const QString TUTTI = QStringLiteral("TUTTI");

} // namespace kit_elenco_spunte

TFELENCO_SPUNTE::TFELENCO_SPUNTE(const QString& nome, const QString& filtra, std::function<QString()> pagina)
    : Form(nome)
{
    using namespace kit_elenco_spunte;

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
    // With an empty caption both BLISTA and FILTRO stay null, so code that also runs in forms
    // without a filter must test FILTRO, as AZZERA_FILTRO does.
    if (!filtra.isEmpty()) {
        BLISTA = ui::makeButton(this, "BLISTA", filtra, ui::Focus::None);
        FILTRO = ui::named(new ui::TextEdit(this), "FILTRO");
        FILTRO->setReadOnly(true);
        FILTRO->setFocusPolicy(Qt::NoFocus);
        FILTRO->setFixedWidth(LARGHEZZA_FILTRO);
        ditta->addWidget(BLISTA);
        ditta->addWidget(FILTRO);
        ditta->addStretch();
        connect(BLISTA, &QPushButton::clicked, this, [this] { BLISTAClick(); });
    }

    ELENCO = ui::named(new ui::CheckList(this), "ELENCO");
    ELENCO->setFont(QFont(QStringLiteral("Arial")));
    ELENCO->setMinimumSize(LARGHEZZA_ELENCO, ALTEZZA_ELENCO);

    // ELENCO must exist by now, because the two tick buttons receive its pointer here.
    QHBoxLayout* pulsanti = ui::buttonRow(
        this, {BOTTONE_TUTTI(&BTUTTI, ELENCO), BOTTONE_NESSUNO(&BNESSUNO, ELENCO), ui::stretch(),
               {&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }},
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { BABBANDONAClick(); },
                ui::Focus::ByTab},
               BOTTONE_INFO(&BINFO, std::move(pagina))});

    ui::onExit(ALLADATA, [this] { ALLADATAExit(); });

    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(periodo);
    colonna->addLayout(ditta);
    colonna->addWidget(ELENCO, 1);
    colonna->addLayout(pulsanti);

    ui::setFocusOrder({DALLADATA, ALLADATA, ELENCO, BCONF, BABBANDONA});
}

void TFELENCO_SPUNTE::PROPONI_PERIODO(const QDate& dal)
{
    // Both dates are set before AZZERA_FILTRO, which builds the list from them.
    ALLADATA->setDayCount(files::dayCountFromDate(QDate::currentDate()));
    DALLADATA->setDayCount(files::dayCountFromDate(dal));
    AZZERA_FILTRO();
}

std::optional<Periodo> TFELENCO_SPUNTE::CONTROLLA_PERIODO() const
{
    // Checked in order, so the focus lands on the first date that does not read. When both read
    // but are reversed, no focus moves here and the caller decides.
    for (ui::DateEdit* data : {DALLADATA, ALLADATA}) {
        if (!data->dayCount()) {
            data->setFocus();
            return std::nullopt;
        }
    }
    return LEGGI_PERIODO(*DALLADATA, *ALLADATA);
}

void TFELENCO_SPUNTE::AZZERA_FILTRO()
{
    m_ditta = 0;
    if (FILTRO)
        FILTRO->setText(kit_elenco_spunte::TUTTI);
    // Forgetting the key forces a rebuild even for the same period and party, so ticks are lost
    // here, unlike on a plain exit from ALLADATA.
    m_elencati.reset();
    CARICA_ELENCO();
    DALLADATA->setFocus();
}

void TFELENCO_SPUNTE::CARICA_ELENCO()
{
    const std::optional<Periodo> periodo = CONTROLLA_PERIODO();
    // On a bad period the old items, their ticks and their key all stay as they were.
    if (!periodo) {
        if (fuocoSulPrimoGiorno())
            DALLADATA->setFocus();
        return;
    }
    // Leaving ALLADATA twice with the same dates and party 0 builds the list once; picking party
    // 12 then changes the key and builds it again.
    if (m_elencati && m_elencati->ditta == m_ditta && m_elencati->dal == periodo->dal
        && m_elencati->al == periodo->al)
        return;
    m_elencati = Elencati{m_ditta, periodo->dal, periodo->al};
    ELENCO->clear();
    const ui::WaitCursor attesa;
    const bool letti = OPERAZIONE_PROTETTA([&] {
        for (const QString& riga : elenca(*periodo, m_ditta))
            ELENCO->appendItem(riga);
    });
    if (!letti) {
        // a list that is not the listing file's is offered for nothing; the next change tries again
        ELENCO->clear();
        m_elencati.reset();
    }
}

void TFELENCO_SPUNTE::ALLADATAExit()
{
    CARICA_ELENCO();
}

void TFELENCO_SPUNTE::BLISTAClick()
{
    // The filter returns to all parties before the picker opens, so closing it without a choice
    // widens the list: from party 12 to 0, with "TUTTI" shown. m_ditta is set last, so a failure
    // before it leaves 0.
    m_ditta = 0;
    FILTRO->setText(kit_elenco_spunte::TUTTI);
    OPERAZIONE_PROTETTA([this] {
        if (const std::optional<REC_DITTA> ditta = SCEGLI_DITTA_INCASSI()) {
            FILTRO->setText(TESTO_DITTA_INCASSI(*ditta));
            m_ditta = ditta->ID;
        }
    });
    CARICA_ELENCO();
}

bool TFELENCO_SPUNTE::PRONTO_PER_CONFERMA()
{
    // A missing period has two causes, told apart by the dates: if both read, the end precedes the
    // start; otherwise one of them is not a date.
    if (!CONTROLLA_PERIODO()) {
        ui::information(DALLADATA->dayCount() && ALLADATA->dayCount()
                            ? QStringLiteral("La data finale precede quella iniziale")
                            : QStringLiteral("Data errata"));
        DALLADATA->setFocus();
        return false;
    }
    return QUALCUNO_SPUNTATO();
}

bool TFELENCO_SPUNTE::QUALCUNO_SPUNTATO()
{
    // Stops at the first tick; an empty list gives the same message as one with nothing ticked.
    for (int i = 0; i < ELENCO->count(); ++i) {
        if (ELENCO->isChecked(i))
            return true;
    }
    ui::information(QStringLiteral("Selezionare almeno un documento"));
    ELENCO->setFocus();
    return false;
}

void TFELENCO_SPUNTE::BABBANDONAClick()
{
    reject();
}
