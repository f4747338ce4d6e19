/*
 * Runs the cycle of confirming, listing and opening for the stock list forms, and leaves the
 * fields, the check and the rows to the derived class. BCONFClick hands ESEGUI_RICERCA a callback
 * that has `elenca` fill the CSV, keeps the list in m_elenco and builds the printout from it.
 * BAPRI is shown after a list that succeeded and hidden again as the focus enters BCONF, so that
 * it goes with the CSV just written. m_occupato keeps a second confirmation out while one is
 * running.
 */
#include "stock/UKIT_FORM_ELENCO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/URICERCA_PERIODO.h"
#include "platform/files/Paths.h"
#include "platform/ui/FormBuilder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <memory>

double NUMERO_ELENCO(double valore)
{
    return numeri::ARROTONDA(valore, DECIMALI_ELENCO);
}

// The base reads nomeForm before the settings are moved into m_impostazioni. m_campi has no parent
// until addLayout below puts it into the form's own layout.
TFELENCO_STOCK::TFELENCO_STOCK(Impostazioni impostazioni)
    : Form(impostazioni.nomeForm)
    , m_impostazioni(std::move(impostazioni))
    , m_campi(new QVBoxLayout)
{
    lfile = ui::named(new QLabel(this), "lfile");
    QHBoxLayout* pulsanti = ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
                [this] { return BCONFEnter(); }},
               {&BAPRI, "BAPRI", QStringLiteral("apri il file"), [this] { BAPRIClick(); },
                m_impostazioni.fuocoApri},
               ui::stretch(),
               {&BINFO, "BINFO", QStringLiteral("Info"),
                [this] {
                    const QString pagina = m_impostazioni.pagina ? m_impostazioni.pagina() : QString();
                    if (!pagina.isEmpty())
                        APRI_MANUALE(pagina);
                },
                ui::Focus::None},
               {&BABBANDONA, m_impostazioni.nomeAbbandona, QStringLiteral("&Abbandona"), [this] { reject(); },
                ui::Focus::ByTab}});

    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(m_campi);
    colonna->addWidget(lfile);
    colonna->addLayout(pulsanti);
}

QString TFELENCO_STOCK::percorsoCsv() const
{
    return files::joinPath(CARTELLA_TEMP, m_impostazioni.nomeCsv);
}

void TFELENCO_STOCK::FormShow()
{
    m_occupato = false;
    lfile->setText(QStringLiteral("La ricerca verrà salvata nel file: ") + percorsoCsv());
    BAPRI->hide();
    primoCampo()->setFocus();
}

bool TFELENCO_STOCK::BCONFEnter()
{
    // Hidden before the check, so a refusal too leaves no button that belongs to the earlier list.
    BAPRI->hide();
    return controlla();
}

void TFELENCO_STOCK::BCONFClick()
{
    // a click that arrives while the list is being produced would only make it again
    if (m_occupato)
        return;
    // The flag goes back to false on every way out, an exception included; otherwise one failed
    // list would block later confirmations until the form is shown again.
    const QScopedValueRollback<bool> occupato(m_occupato, true);
    std::unique_ptr<report::ReportJob> stampa;
    const bool fatto = ESEGUI_RICERCA(
        m_impostazioni.nomeCsv,
        [this](FileCsv& csv) {
            m_elenco = elenca(csv);
            return std::make_unique<StampaElencoStock>(*m_elenco);
        },
        stampa);
    if (fatto)
        BAPRI->show();
    if (m_impostazioni.tornaAlPrimoCampo)
        primoCampo()->setFocus();
}

void TFELENCO_STOCK::BAPRIClick()
{
    APRI_CSV(percorsoCsv());
    if (m_impostazioni.tornaAlPrimoCampo)
        BAPRI->hide();
    primoCampo()->setFocus();
}
