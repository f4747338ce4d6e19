/*
 * Builds the transport, shipping and destination fields of a document's pages and moves their
 * values to and from REC_DATI_DOCUMENTO. Each constructor creates its widgets and binds most of
 * them to record members through a LegameRecord, which MOSTRA and LEGGI then run in the two
 * directions. The pick-up time and the destination texts are not bound: the methods convert them
 * by hand, the time as a fraction of the day. The counting button takes its results from the
 * global DATI_DOCUMENTO instead of a record passed in.
 */
#include "sales/UKIT_SPEDIZIONE.h"

#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/TextEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>

#include <cmath>

std::optional<double> ORA_RITIRO_DIGITATA(const QString& testo)
{
    // An incomplete time does not parse and gives no value, which differs from a typed "00:00":
    // that one gives 0.
    const QTime ora = QTime::fromString(testo, QStringLiteral("hh:mm"));
    if (!ora.isValid())
        return std::nullopt;
    // "14:30" gives 870 / 1440, about 0.6042.
    return (ora.hour() * 60 + ora.minute()) / 1440.0;
}

QString TESTO_ORA_RITIRO(double frazione)
{
    // 0 stands for no time, so midnight shows blank as well; the threshold is less than a
    // thousandth of a second.
    if (frazione < 1e-8)
        return QStringLiteral("  :  ");
    // Rounded, not truncated: 14:30 stored as a fraction can come back a hair under 52200 seconds,
    // and truncation would show 14:29:59.
    return QTime(0, 0).addSecs(static_cast<int>(std::lround(frazione * 86400))).toString(QStringLiteral("HH:mm:ss"));
}

CampiTrasporto::CampiTrasporto(QFormLayout* colonna)
{
    ui::FieldColumn c(colonna);
    AMEZZO = c.combo("AMEZZO", QStringLiteral("Trasporto a mezzo di"), 300, true);
    TPORTO = c.combo("TPORTO", QStringLiteral("Porto"), 160, true);
    ASPBEN = c.combo("ASPBEN", QStringLiteral("Aspetto esteriore dei beni"), 300, true);
    VETTOR = c.combo("VETTOR", QStringLiteral("Vettore"), 420, true);
    // The binding keeps pairs of widget and record member, so the combos must be created before
    // this point.
    m_legame.testoVoce(AMEZZO, &REC_DATI_DOCUMENTO::TRASPORTO_A_MEZZO)
        .testoVoce(TPORTO, &REC_DATI_DOCUMENTO::PORTO)
        .testoVoce(ASPBEN, &REC_DATI_DOCUMENTO::ASPETTO_BENI)
        .testoVoce(VETTOR, &REC_DATI_DOCUMENTO::VETTORE);
}

void CampiTrasporto::AZZERA(const QStringList& mezzi, const QStringList& aspetti, const QStringList& vettori)
{
    ui::setComboLines(AMEZZO, mezzi);
    ui::setComboLines(TPORTO, {QStringLiteral("FRANCO"), QStringLiteral("ASSEGNATO")});
    ui::setComboLines(ASPBEN, aspetti);
    ui::setComboLines(VETTOR, vettori);
    // Qt selects the first entry when an empty combo is filled, so the choice is cleared only
    // after the lists are in.
    for (QComboBox* combo : {AMEZZO, TPORTO, ASPBEN, VETTOR}) {
        combo->setCurrentIndex(-1);
        combo->setCurrentText(QString());
    }
}

void CampiTrasporto::MOSTRA(const REC_DATI_DOCUMENTO& dati)
{
    m_legame.mostra(dati);
}

void CampiTrasporto::LEGGI(REC_DATI_DOCUMENTO& dati)
{
    m_legame.compila(dati);
}

// The two handlers capture `this`, and the date's one also `form` by reference: the object must
// stay at its address, and both must live as long as the widgets can still raise events.
CampiSpedizione::CampiSpedizione(ui::Form& form, QWidget* pagina, const QString& didascaliaData)
{
    campi = new QWidget(pagina);
    colonna = new QFormLayout(campi);
    ui::FieldColumn c(colonna);
    NUMCOL = c.digits("NUMCOL", QStringLiteral("N. colli"), 80, 9);
    PESOLO = c.number("PESOLO", QStringLiteral("Peso lordo"), 120);
    PESONE = c.number("PESONE", QStringLiteral("Peso netto"), 120);
    BCONTA = ui::makeButton(campi, "BCONTA", QStringLiteral("Calcola colli e pesi"), ui::Focus::None);
    QObject::connect(BCONTA, &QPushButton::clicked, campi, [this] { BCONTAClick(); });
    c.beside({BCONTA});
    DATSPE = c.date("DATSPE", didascaliaData);
    ORASPE = ui::named(new ui::TextEdit(campi), "ORASPE");
    // The "0" of the mask permits a digit without requiring it, so the field can be left blank or
    // half filled; LEGGI deals with that.
    ORASPE->setInputMask(QStringLiteral("00:00;_"));
    ORASPE->setMaximumWidth(60);
    const QString suggerimento =
        QStringLiteral("(azzera il giorno x non stampare data e ora o l'ora x non stampare l'orario)");
    c.beside({ORASPE, new QLabel(suggerimento, campi)});
    // A date that gives no day count becomes zeros on leaving the field, except while the form is
    // still untouched.
    ui::onExit(DATSPE, [this, &form] {
        if (!form.untouched() && !DATSPE->dayCount())
            DATSPE->setText(QStringLiteral("00/00/0000"));
    });

    // ORASPE is left out because its text needs converting to a fraction, done in MOSTRA and
    // LEGGI.
    m_legame.intero(NUMCOL, &REC_DATI_DOCUMENTO::NUMERO_COLLI, LegameRecord<REC_DATI_DOCUMENTO>::NonPositivo::Vuoto)
        .numero(PESOLO, &REC_DATI_DOCUMENTO::PESO_LORDO, 5, LegameRecord<REC_DATI_DOCUMENTO>::Decimali::Automatici,
                LegameRecord<REC_DATI_DOCUMENTO>::NonPositivo::Vuoto)
        .numero(PESONE, &REC_DATI_DOCUMENTO::PESO_NETTO, 5, LegameRecord<REC_DATI_DOCUMENTO>::Decimali::Automatici,
                LegameRecord<REC_DATI_DOCUMENTO>::NonPositivo::Vuoto)
        .data(DATSPE, &REC_DATI_DOCUMENTO::DATA_RITIRO);
}

void CampiSpedizione::AZZERA(const QString& data)
{
    NUMCOL->clear();
    PESOLO->clear();
    PESONE->clear();
    DATSPE->setText(data);
    ORASPE->setText(QTime::currentTime().toString(QStringLiteral("hh:mm")));
}

void CampiSpedizione::MOSTRA(const REC_DATI_DOCUMENTO& dati)
{
    m_legame.mostra(dati);
    // The first five characters drop the seconds the field has no room for: "14:30:00" becomes
    // "14:30".
    ORASPE->setText(TESTO_ORA_RITIRO(dati.ORA_RITIRO).left(5));
}

void CampiSpedizione::LEGGI(REC_DATI_DOCUMENTO& dati)
{
    m_legame.compila(dati);
    if (!DATSPE->dayCount())
        DATSPE->setText(QStringLiteral("00/00/0000"));
    // Cleared first, so a time already in the record does not survive an unreadable entry.
    dati.ORA_RITIRO = 0;
    if (const auto ora = ORA_RITIRO_DIGITATA(ORASPE->text()))
        dati.ORA_RITIRO = *ora;
    else
        ORASPE->setFocus();
}

void CampiSpedizione::BCONTAClick()
{
    // If the count fails, the fields keep what they held.
    if (!OPERAZIONE_PROTETTA([] { CALCOLA_COLLI_PESI(); }))
        return;
    // A result of 0 or less leaves the typed value alone: with 12 packages, gross weight 85.5 and
    // net weight 0, the first two fields are overwritten and PESONE stays as it was.
    if (DATI_DOCUMENTO.NUMERO_COLLI > 0)
        NUMCOL->setText(QString::number(DATI_DOCUMENTO.NUMERO_COLLI));
    if (DATI_DOCUMENTO.PESO_LORDO > 0)
        PESOLO->setText(numeri::FORMATTA_NUMERO(0, 0, DATI_DOCUMENTO.PESO_LORDO));
    if (DATI_DOCUMENTO.PESO_NETTO > 0)
        PESONE->setText(numeri::FORMATTA_NUMERO(0, 0, DATI_DOCUMENTO.PESO_NETTO));
}

namespace {
constexpr int LARGHEZZA_CAMPI_DESTINAZIONE = 420;
} // namespace

CampiDestinazione::CampiDestinazione(QFormLayout* colonna, QWidget* pagina, const Didascalie& didascalie)
{
    ui::FieldColumn c(colonna);
    DESTIN = c.add(new QPlainTextEdit(pagina), "DESTIN", didascalie.destinazione);
    DESTIN->setFixedSize(LARGHEZZA_CAMPI_DESTINAZIONE, 90);
    // Tab moves to the next field; otherwise it would put a tab character into a destination line.
    DESTIN->setTabChangesFocus(true);
    BDESTIN = ui::makeButton(pagina, "BDESTIN", didascalie.scelta, ui::Focus::None);
    c.beside({BDESTIN});
    EDESTIN = CASELLA_DI_LETTURA(c, "EDESTIN", LARGHEZZA_CAMPI_DESTINAZIONE, 100, didascalie.resa);
    SCONTB = c.number("SCONTB", QStringLiteral("% di sconto sui prodotti di produzione propria in bottiglia"), 100);
    SCONTA = c.number("SCONTA", QStringLiteral("% di sconto sui prodotti di produzione propria in altri contenitori"),
                      100);
    SCONTE = c.number("SCONTE", QStringLiteral("% di sconto sui prodotti acquistati da altri"), 100);
    PAGANT = c.add(new QCheckBox(pagina), "PAGANT", QStringLiteral("Sconto per pagamento anticipato"));
    BGRIGLIA = ui::makeButton(pagina, "BGRIGLIA", QStringLiteral("Scegli i prodotti dall'elenco"));
    c.layout()->addRow(BGRIGLIA);

    // Only the discounts and the advance payment are bound here, which lets LEGGI skip them
    // together.
    m_sconti.numero(SCONTB, &REC_DATI_DOCUMENTO::SCONTO_B, 5, LegameRecord<REC_DATI_DOCUMENTO>::Decimali::Automatici)
        .numero(SCONTA, &REC_DATI_DOCUMENTO::SCONTO_A, 5, LegameRecord<REC_DATI_DOCUMENTO>::Decimali::Automatici)
        .numero(SCONTE, &REC_DATI_DOCUMENTO::SCONTO_E, 5, LegameRecord<REC_DATI_DOCUMENTO>::Decimali::Automatici)
        .spunta(PAGANT, &REC_DATI_DOCUMENTO::PAGAMENTO_ANTICIPATO);
}

void CampiDestinazione::AZZERA()
{
    DESTIN->clear();
    EDESTIN->clear();
    for (QLineEdit* campo : std::initializer_list<QLineEdit*>{SCONTB, SCONTA, SCONTE})
        campo->clear();
    PAGANT->setChecked(false);
}

void CampiDestinazione::MOSTRA(const REC_DATI_DOCUMENTO& salvati)
{
    // The blanks are stripped from a copy, as the caller's record is const.
    REC_DATI_DOCUMENTO d = salvati;
    TOGLI_SPAZI_DATI_DOCUMENTO(d);
    m_sconti.mostra(d);
    QStringList destinazione;
    // Empty lines are closed up: "ROSSI", "", "ROMA" shows as two lines, and a later LEGGI passes
    // on those two.
    for (const auto& riga : d.DESTINAZIONE)
        if (!riga.text().isEmpty())
            destinazione << riga.text();
    DESTIN->setPlainText(destinazione.join(QLatin1Char('\n')));
    EDESTIN->setPlainText(dati::RESA_SALVATA(d).join(QLatin1Char('\n')));
}

void CampiDestinazione::LEGGI(REC_DATI_DOCUMENTO& dati, bool conSconti)
{
    // Without `conSconti` the record keeps the discounts and advance payment it already has.
    if (conSconti)
        m_sconti.compila(dati);
    QStringList resa;
    // Splitting keeps empty lines, so each address line holds its position; an empty box gives one
    // empty line, not an empty list.
    for (const QString& riga : EDESTIN->toPlainText().split(QLatin1Char('\n')))
        resa << riga.trimmed();
    dati::SCRIVI_DESTINAZIONE(DESTIN->toPlainText().split(QLatin1Char('\n')), resa, dati);
}

// Changes the fields only: the values reach a record at the next LEGGI with `conSconti`, and
// PAGANT is not touched.
void CampiDestinazione::MOSTRA_SCONTI(const REC_SEDE& sede)
{
    for (auto [campo, sconto] : {std::pair{SCONTB, sede.SCONTB}, std::pair{SCONTA, sede.SCONTA},
                                 std::pair{SCONTE, sede.SCONTE}})
        campo->setText(sconto == 0 ? QString() : numeri::FORMATTA_NUMERO(0, 0, sconto));
}

// Replaces the whole text of both boxes, typed destination lines included, and unlike MOSTRA keeps
// empty lines.
void CampiDestinazione::MOSTRA_LUOGO(const dati::LuogoConsegna& luogo)
{
    DESTIN->setPlainText(luogo.destinazione.join(QLatin1Char('\n')));
    EDESTIN->setPlainText(luogo.resa.join(QLatin1Char('\n')));
}
