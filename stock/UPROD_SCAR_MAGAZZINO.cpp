/*
 * Lets the user type how much to take from the lots in stock and turns the confirmed quantities
 * into stock movements. FormShow empties VIDEO.APP, writes the lots to SCARICO.APP and then
 * applies the filter; the lot grid is given those two files. BCONFClick reads SCARICO.APP back and
 * hands it to SCARICA_LOTTI, so that file, and not the widgets, carries the quantities. The
 * untouched flag, cleared when a grid cell is drawn, keeps the date check and the confirmation
 * idle until then.
 */
#include "stock/UPROD_SCAR_MAGAZZINO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/WaitCursor.h"
#include "stock/UKIT_MOVIMENTI.h"

#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A quantity to unload is read with 6 decimals and taken up to the lot's stock plus this.
constexpr int DECIMALI_SCARICO = 6;
// One unit of the sixth decimal: with 2.5 in stock, 2.500001 still passes.
constexpr double TOLLERANZA_GRIGLIA_SCARICO = 0.000001;
constexpr int LUNGHEZZA_SCARICO = 10;
// Column 0 takes the form's width less this; its text fits in 30 pixels less.
constexpr int MARGINE_DESCRIZIONE = 480;
// At a form width of 1000 the column is 520 pixels wide and its text is fitted to 490.
constexpr int MARGINE_TESTO_DESCRIZIONE = 510;
constexpr int LARGHEZZA_MINIMA_FORM = 1000;

int larghezzaForm()
{
    // The floor of 1000 keeps the description column, the width less 480, at 520 pixels or more.
    return std::max<int>(LARGHEZZA_MASSIMA_FORM, LARGHEZZA_MINIMA_FORM);
}

QString testoLotto(const REC_ARTICOLO& l)
{
    // A lot of blanks alone counts as none: the cell stays empty and its expiry is left out.
    const QString lotto = l.LOTTO.text().trimmed();
    return lotto.isEmpty() ? lotto : lotto + QStringLiteral("  (") + files::formatDayCount(l.SCADENZA) + QLatin1Char(')');
}

} // namespace

void PREPARA_SCARICO(const QString& percorsoGiacenze)
{
    files::writeRecords(FILE_TEMP(QStringLiteral("SCARICO.APP")),
                        LOTTI_OFFERTI(percorsoGiacenze, [](const REC_ARTICOLO& l) { return l.QUANTITA > 0; }));
}

TFPROD_SCAR_MAGAZZINO::TFPROD_SCAR_MAGAZZINO()
    : Form(QStringLiteral("FPROD_SCAR_MAGAZZINO"))
{
    resize(larghezzaForm(), std::max<int>(ALTEZZA_MASSIMA_FORM, 600));
    auto* colonna = new QVBoxLayout(this);
    Label1 = ETICHETTA_TITOLO(this, "Label1");
    colonna->addWidget(Label1);

    ui::FieldColumn campi(new QFormLayout);
    DOUBL1 = campi.date("DOUBL1", QStringLiteral("Data dello scarico"));
    DESCOD = campi.memo("DESCOD", QStringLiteral("Nota / Riferimenti"), 560, 48, 250);
    FILTRO = campi.text("FILTRO", QStringLiteral("Filtro"), 180, 20, ui::TextCase::Upper);
    colonna->addLayout(campi.layout());

    STGRID = ui::named(new ui::StringGrid(this), "STGRID");
    colonna->addWidget(STGRID, 1);
    colonna->addLayout(ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }},
               ui::stretch(),
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab},
               BOTTONE_INFO(&BINFO, QStringLiteral("11"))}));

    const int larghezza = larghezzaForm();
    ImpostazioniGrigliaLotti impostazioni;
    impostazioni.elenco = FILE_TEMP(QStringLiteral("SCARICO.APP"));
    impostazioni.video = FILE_TEMP(QStringLiteral("VIDEO.APP"));
    impostazioni.colonneFisse = {
        colonnaFissaAdattata<REC_ARTICOLO>(
            QStringLiteral("Codice / Descrizione"), larghezza - MARGINE_DESCRIZIONE,
            larghezza - MARGINE_TESTO_DESCRIZIONE,
            [](const REC_ARTICOLO& l) {
                return l.CODICE.text().trimmed() + QLatin1Char('-') + l.DESCRIZIONE.text().trimmed().left(250);
            },
            [](const REC_ARTICOLO&) { return QString(); }),
        colonnaFissa<REC_ARTICOLO>(QStringLiteral("Lotto (scadenza)"), 260, testoLotto),
        colonnaFissa<REC_ARTICOLO>(QStringLiteral("Giacenza"), 70, [](const REC_ARTICOLO& l) {
            return TESTO_QUANTITA_LOTTO(l.VALORE1, 0.000009);
        })};
    impostazioni.titoloQuantita = QStringLiteral("Scarico");
    impostazioni.larghezzaQuantita = 80;
    // The limit is VALORE1 because QUANTITA holds the amount to unload in these copies.
    impostazioni.disponibile = &REC_ARTICOLO::VALORE1;
    impostazioni.decimali = DECIMALI_SCARICO;
    impostazioni.tolleranza = TOLLERANZA_GRIGLIA_SCARICO;
    impostazioni.lunghezzaMassima = LUNGHEZZA_SCARICO;
    impostazioni.rifiuto = ui::Refusal::Silent;
    // Built after the widgets, since it needs STGRID and the BCONF that buttonRow has just filled
    // in.
    m_lotti.emplace(STGRID, std::move(impostazioni), BCONF);
    // Until the grid was drawn once the form is still filling itself.
    m_lotti->griglia().impostaDisegno(
        [this](QPainter& painter, const QRect& rect, const ui::GridCell& cella, const ui::CellText& testo) {
            setUntouched(false);
            ui::drawGridCell(painter, rect, cella, testo);
        });

    ui::setFocusOrder({DOUBL1, DESCOD, FILTRO, STGRID, BCONF, BABBANDONA});
    ui::onExit(DOUBL1, [this] { DOUBL1Exit(); });
    ui::onExit(FILTRO, [this] { FILTROExit(); });
}

void TFPROD_SCAR_MAGAZZINO::FormShow()
{
    // Raised before the fields are reset, so that leaving DOUBL1 meanwhile does not trigger its
    // check.
    setUntouched(true);
    DESCOD->clear();
    FILTRO->clear();
    DOUBL1->setDayCount(files::dayCountFromDate(QDate::currentDate()));
    // "Scarico magazzino " with its blank, or the deposit's name right after that blank
    setWindowTitle(DEPOSITO_DEI_FILE() == CODICE_DEPOSITO::PRINCIPALE
                       ? QStringLiteral("Scarico magazzino ")
                       : TITOLO_CON_DEPOSITO(QStringLiteral("Scarico magazzino")));
    Label1->setText(windowTitle());
    OPERAZIONE_PROTETTA([this] {
        const ui::WaitCursor clessidra;
        // Both files given to the grid are renewed before the filter is applied, or it would work
        // on the lots of an earlier showing.
        files::writeRecords(FILE_TEMP(QStringLiteral("VIDEO.APP")), std::vector<REC_ARTICOLO>{});
        PREPARA_SCARICO(FILE_GIACENZE(DEPOSITO_DEI_FILE()));
        m_lotti->filtra(FILTRO->text());
    });
    // Raised again because a cell drawn during the load clears it.
    setUntouched(true);
    DOUBL1->setFocus();
}

std::optional<double> TFPROD_SCAR_MAGAZZINO::dataScarico() const
{
    return DATA_OPERAZIONE(*DOUBL1);
}

void TFPROD_SCAR_MAGAZZINO::DOUBL1Exit()
{
    // A missing or refused date brings the focus back; while the form is untouched the field can
    // be left freely.
    if (!untouched() && !dataScarico())
        DOUBL1->setFocus();
}

void TFPROD_SCAR_MAGAZZINO::FILTROExit()
{
    OPERAZIONE_PROTETTA([this] { m_lotti->filtra(FILTRO->text()); });
}

void TFPROD_SCAR_MAGAZZINO::BCONFClick()
{
    if (untouched())
        return;
    const std::optional<double> data = dataScarico();
    if (!data) {
        DOUBL1->setFocus();
        return;
    }
    // A second confirmation during the write stops at the test above, unless a cell has been drawn
    // in between.
    setUntouched(true);
    const bool fatto = OPERAZIONE_PROTETTA([&] {
        const ui::WaitCursor clessidra;
        // The records go over unselected, including those with 0 to unload.
        dati::SCARICA_LOTTI(DEPOSITO_DEI_FILE(), *data, DESCOD->text(),
                            files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("SCARICO.APP"))));
    });
    if (!fatto) {
        // nothing was written: the quantities typed stay for another try
        setUntouched(false);
        return;
    }
    accept();
}

void MOSTRA_PROD_SCAR_MAGAZZINO()
{
    ui::Form::instance<TFPROD_SCAR_MAGAZZINO>().showModal();
}
