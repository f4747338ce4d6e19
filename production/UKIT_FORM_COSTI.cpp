/*
 * Carries the shared course of a cost form, from opening to report, while the derived form
 * supplies the choice and the computation. Entering the confirmation button reads the choice and
 * stores the period in m_periodo; the click works on what was stored and reads no field again. The
 * untouched flag, the choice and m_periodo decide together whether a click may compute, and azzera
 * puts the fields, the choice and the period back to the start.
 */
#include "production/UKIT_FORM_COSTI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TextEdit.h"
#include "production/UKIT_SCELTA_COTTA.h"

#include <QDate>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kit_form_costi {

double oggi()
{
    return files::dayCountFromDate(QDate::currentDate());
}

} // namespace kit_form_costi

TFCOSTI::TFCOSTI(const QString& nomeForm, QString titolo)
    : Form(nomeForm)
    , m_titolo(std::move(titolo))
{
    setWindowTitle(m_titolo);
}

void TFCOSTI::campoAnno(ui::FieldColumn& campi, const QString& etichetta)
{
    INTER2 = CAMPO_ANNO_COTTA(campi, etichetta);
}

void TFCOSTI::campoDescrizione(ui::FieldColumn& campi, int altezza)
{
    DESCOTTA = CAMPO_DESCRIZIONE_COTTA(campi, altezza);
}

void TFCOSTI::campiPeriodo(ui::FieldColumn& campi)
{
    DADATNMC = campi.date("DADATNMC", QStringLiteral("Dal"));
    ADATNMC = campi.date("ADATNMC", QStringLiteral("al"));
    ADATNMC->setReadOnly(true);
}

ui::ButtonSpec TFCOSTI::bottoneConferma()
{
    return {&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
            [this] { return BCONFEnter(); }};
}

ui::ButtonSpec TFCOSTI::bottoneAbbandona()
{
    return {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { BABBANDONAClick(); }, ui::Focus::ByTab};
}

void TFCOSTI::FormShow()
{
    const QString anno = ANNO_DI(kit_form_costi::oggi());
    INTER2->setText(anno);
    DADATNMC->setText(QStringLiteral("01/01/") + anno);
    bool vuote = false;
    // The warning needs a check that went through and found the settings empty; a failed one adds
    // no warning here.
    if (OPERAZIONE_PROTETTA([&] { vuote = dati::IMPOSTAZIONI_COSTI_VUOTE(); }) && vuote)
        ui::information(QStringLiteral("Attenzione non è stata compilata la tabella dei costi di ammortamento e "
                                       "funzionamento impianto"));
    // the list is made again at the first year step
    dimenticaElenco();
    azzera();
    // Last, because BCONFEnter and BCONFClick take the set flag for a computation under way and
    // would do nothing.
    setUntouched(false);
}

void TFCOSTI::azzera()
{
    setWindowTitle(m_titolo);
    BCONF->setVisible(true);
    // Without a period a click does nothing until the focus enters the button again.
    m_periodo.reset();
    DESCOTTA->clear();
    fineDelPeriodo(std::nullopt);
    azzeraScelta();
}

std::optional<int> TFCOSTI::annoDigitato()
{
    const std::optional<int> anno = ANNO_DI_COTTA(INTER2->text());
    if (!anno)
        INTER2->setFocus();
    return anno;
}

bool TFCOSTI::elencaAnno(int anno, const std::function<void()>& elenca)
{
    if (m_annoElencato == anno)
        return false;
    elenca();
    // Noted only after elenca returns: if it throws, the next call for this year makes the list
    // again.
    m_annoElencato = anno;
    return true;
}

void TFCOSTI::fineDelPeriodo(std::optional<double> ultimoCondizionamento)
{
    ADATNMC->setDayCount(ultimoCondizionamento.value_or(kit_form_costi::oggi()));
}

bool TFCOSTI::BCONFEnter()
{
    // a computation under way takes no other
    if (untouched())
        return true;
    if (!leggiScelta())
        return false;
    m_periodo = LEGGI_PERIODO(*DADATNMC, *ADATNMC);
    if (!m_periodo)
        DADATNMC->setFocus();
    return m_periodo.has_value();
}

void TFCOSTI::BCONFClick()
{
    if (untouched() || !scelto() || !m_periodo)
        return;
    // A copy, since the reset passed below empties m_periodo.
    const Periodo periodo = *m_periodo;
    CONFERMA_COSTI(
        *this, [&] { return calcola(periodo); }, m_ultimaStampa, [this] { azzera(); });
}

void TFCOSTI::BABBANDONAClick()
{
    azzera();
    reject();
}
