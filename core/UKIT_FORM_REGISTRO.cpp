/*
 * A form that asks for the period and first page number of a register, and an account field that
 * can be added on top of it. FormShow sets the defaults; entering the confirm button runs
 * BCONFEnter, which checks the account, the period and the form's own choices, then stores the
 * values for the print. Afterwards dopoLaStampa closes the form or makes it ready again.
 * ContoRegistro works around m_daScegliere: while it is set, leaving the account field checks
 * nothing and a confirmation is sent back to the field.
 */
#include "core/UKIT_FORM_REGISTRO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/URICERCA_PERIODO.h"
#include "platform/files/DayCount.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/TextEdit.h"

#include <QCheckBox>
#include <QDate>
#include <QFont>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFREGISTRO_IVA::TFREGISTRO_IVA(const QString& nome, const QString& titolo, const QString& etichettaDal)
    : Form(nome)
    , m_titolo(titolo)
{
    setWindowTitle(m_titolo);
    m_colonna = new QVBoxLayout(this);
    ui::FieldColumn campi(new QFormLayout);
    DADAT = campi.date("DADAT", etichettaDal);
    ADAT = campi.date("ADAT", QStringLiteral("al "));
    IDAPAG = campi.number("IDAPAG",
                          QStringLiteral("A partire dal numero di pagina [digita 0 per non numerare le pagine]"), 60,
                          {false, ui::Sign::WhenEmpty});
    IDAPAG->setMaxLength(5);
    CLASCIAAPERTO = campi.add(new QCheckBox(QStringLiteral("mantieni aperto il form"), this), "CLASCIAAPERTO",
                              QString());
    m_campiPeriodo = campi.layout();
    m_colonna->addLayout(m_campiPeriodo);
    m_colonna->addLayout(ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
                [this] { return BCONFEnter(); }},
               ui::stretch(),
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab}}));
    // textEdited comes from the user's typing and not from setText, so dates set by code do not
    // pass here.
    for (ui::DateEdit* d : {DADAT, ADAT})
        connect(d, &QLineEdit::textEdited, this, [this] { m_inCorso = false; });
}

std::vector<QWidget*> TFREGISTRO_IVA::ordineFuoco() const
{
    return {DADAT, ADAT, IDAPAG, CLASCIAAPERTO, BCONF, BABBANDONA};
}

void TFREGISTRO_IVA::FormShow()
{
    setWindowTitle(m_titolo);
    // Today is read once, so both dates belong to the same year even around midnight. Opened on 15
    // March 2024, the form proposes 1 January to 15 March 2024, which meets the one-year rule of
    // BCONFEnter.
    const QDate oggi = QDate::currentDate();
    ADAT->setDayCount(files::dayCountFromDate(oggi));
    DADAT->setDayCount(files::dayCountFromDate(QDate(oggi.year(), 1, 1)));
    IDAPAG->clear();
    m_inCorso = false;
    DADAT->setFocus();
}

// The period: both dates readable, the end not before the start, one year,
// whose folder is chosen; the form's own choices; the first page number.
bool TFREGISTRO_IVA::BCONFEnter()
{
    if (!controllaConto())
        return false;
    const std::optional<Periodo> periodo = LEGGI_PERIODO(*DADAT, *ADAT);
    // IMPOSTA_ANNO stands last so that the year folder is touched only for a readable period
    // within one year: 1 December 2023 to 31 January 2024 stops at the year comparison.
    if (!periodo || periodo->annoDal != periodo->annoAl || !IMPOSTA_ANNO(periodo->dal)) {
        DADAT->setFocus();
        return false;
    }
    if (!controllaScelte())
        return false;
    // Stored once every check has passed; a refusal leaves the previous values. controllaScelte
    // has by then run with the year folder already chosen.
    m_dal = periodo->dal;
    m_al = periodo->al;
    m_primaPagina = numeri::TESTO_A_INTERO(IDAPAG->text());
    return true;
}

void TFREGISTRO_IVA::pronto()
{
    DADAT->setFocus();
}

void TFREGISTRO_IVA::dopoLaStampa()
{
    if (CLASCIAAPERTO->isChecked())
        pronto();
    else
        accept();
}

// The form's date fields must exist already, as their signals are connected here. The handlers
// capture this object but are tied to the form, so it must live as long as the form does. The
// focus list is a copy: putting CATEGO first does not alter the caller's.
ContoRegistro::ContoRegistro(TFREGISTRO_IVA& form, QVBoxLayout* colonna, std::vector<QWidget*> ordineFuoco,
                             QString tabella)
    : m_form(form)
    , m_tabella(std::move(tabella))
{
    ui::FieldColumn campi(new QFormLayout);
    CATEGO = campi.number("CATEGO", QStringLiteral("Piano dei conti"), 100, {true, ui::Sign::WhenEmpty});
    CATEGO->setMaxLength(8);
    QFont grassetto = CATEGO->font();
    grassetto.setBold(true);
    CATEGO->setFont(grassetto);
    // The button takes no focus, so a click does not first trigger CATEGOExit and its own opening
    // of the list.
    BCATEGO = ui::makeButton(&form, "BCATEGO", QStringLiteral("&Elenca"), ui::Focus::None);
    DCATEGO = ui::named(new ui::TextEdit, "DCATEGO");
    DCATEGO->setReadOnly(true);
    DCATEGO->setFocusPolicy(Qt::NoFocus);
    DCATEGO->setMinimumWidth(300);
    campi.beside({BCATEGO, DCATEGO});
    colonna->insertLayout(0, campi.layout());
    LCODICE = ui::named(ui::captionOf(CATEGO), "LCODICE");
    ordineFuoco.insert(ordineFuoco.begin(), CATEGO);
    ui::setFocusOrder(ordineFuoco);

    QObject::connect(CATEGO, &QLineEdit::textEdited, &form, [this] { m_daScegliere = false; });
    // A typed date also ends the waiting state, so from then on leaving a blank account field
    // opens the list.
    for (ui::DateEdit* d : {form.DADAT, form.ADAT})
        QObject::connect(d, &QLineEdit::textEdited, &form, [this] { m_daScegliere = false; });
    ui::onExit(CATEGO, [this] { CATEGOExit(); });
    QObject::connect(BCATEGO, &QPushButton::clicked, &form, [this] { BCATEGOClick(); });
}

void ContoRegistro::svuota()
{
    CATEGO->clear();
    DCATEGO->clear();
    m_conto = 0;
    // With the flag set, the user can leave the emptied field without the list opening.
    m_daScegliere = true;
    CATEGO->setFocus();
}

bool ContoRegistro::trovato()
{
    // Stays false when the check ends in a file error, so the callers treat that like an account
    // not found.
    bool trovato = false;
    OPERAZIONE_PROTETTA([&] {
        CONTROLLA_CONTO(CATEGO, DCATEGO, m_tabella, m_conto);
        // an account not in the table empties the field
        trovato = !CATEGO->text().isEmpty();
    });
    return trovato;
}

void ContoRegistro::CATEGOExit()
{
    if (!m_daScegliere && !trovato())
        BCATEGOClick();
}

void ContoRegistro::BCATEGOClick()
{
    // Cleared before the choice, so the field is checked on its next exit even if nothing was
    // picked.
    m_daScegliere = false;
    OPERAZIONE_PROTETTA([this] { SCEGLI_CONTO(CATEGO, DCATEGO, m_tabella); });
    CATEGO->setFocus();
}

bool ContoRegistro::controlla()
{
    if (m_daScegliere) {
        CATEGO->setFocus();
        return false;
    }
    if (trovato())
        return true;
    // Still false after the list has been shown, even if an account was picked: the user sees it
    // in the field and confirms again.
    BCATEGOClick();
    return false;
}

QString ContoRegistro::testo() const
{
    // Code "101" with description " Cassa " gives "101 Cassa".
    return CATEGO->text() + QLatin1Char(' ') + DCATEGO->text().trimmed();
}
