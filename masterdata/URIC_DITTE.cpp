/*
 * Searches the parties by the form's filters and gives the result in three shapes: an index file,
 * a CSV and a printed list. The form adds its two role boxes to the fields of the base search form
 * and refuses a search with neither ticked. RICERCA_DITTE then runs the steps on one vector of
 * records, which ends up owned by the print job. The job draws one party at a time when asked by
 * index, from its own copy of the data.
 */
#include "masterdata/URIC_DITTE.h"

#include "core/UKIT_FORM.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TextEdit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString MANCA_RUOLO_DITTE = QStringLiteral("Fornitore o Cliente obbligatorio");

// The printout: Times New Roman at 10 points, a text block of 65 Z each side of
// the centre, the rows from 6.5 L, each line of a party within 128 Z.
const StampaRicercaDitte::Formato FORMATO_DITTE = {
    10,
    65,
    6.5,
    QStringLiteral("Ricerca ditte aggiornata al "),
    {QStringLiteral("1 N.pr. - 2 Codice - 3 Partita IVA - 4 Codice Fiscale - 5 Denominazione - 6 Località "),
     QStringLiteral("7 Note ")},
};
constexpr double RIENTRO_DITTE = 3;
constexpr double LARGHEZZA_RIGA_DITTE = 128;

} // namespace

void SCRIVI_CSV_DITTE(const std::vector<REC_DITTA>& ditte, FileCsv& csv)
{
    csv.intestazione({QStringLiteral("N.Pr."), QStringLiteral("CHIAVE"), QStringLiteral("CODICE FISCALE"),
                      QStringLiteral("PARTITA IVA"), QStringLiteral("DENOMINAZIONE"), QStringLiteral("Località"),
                      QStringLiteral("PROVINCIA"), QStringLiteral("NOTE")},
                     QString(37, QLatin1Char(';')));
    int numero = 0;
    for (const REC_DITTA& d : ditte) {
        // The chain below writes four values, DENOMINAZIONE to NOTE, so this call has to fill the
        // four columns before them; a title added or moved above needs the same change here.
        COLONNE_DITTA_CSV(csv, ++numero, d);
        csv.campo({d.RAGSOC.trimmedBytes(), " ", d.DENOM2.trimmedBytes()})
            .campo({d.LOCALI.trimmedBytes()})
            .campo({d.PROVIN.trimmedBytes()})
            .campo({d.ANNOTA.trimmedBytes()})
            .fineRiga();
    }
}

StampaDitte::StampaDitte(std::vector<REC_DITTA> ditte, QDateTime momento)
    : StampaRicercaDitte(FORMATO_DITTE, std::move(momento))
    , m_ditte(std::move(ditte))
{
}

void StampaDitte::disegnaDitta(report::ReportCanvas& canvas, int indice)
{
    // The work is done on a trimmed copy, so the stored record keeps its padding.
    const REC_DITTA d = dati::trimmed(m_ditte[std::size_t(indice)]);
    spazioPer(canvas);
    // The five texts go in with a single multi-argument arg(), so a name that happens to contain
    // "%1" is not taken for a placeholder.
    riga(canvas, RIENTRO_DITTE,
         QStringLiteral("1: %1 - 2: %2 - 3: %3 - 4: %4 - 5: %5 - 6: %6 %7")
             .arg(indice + 1)
             .arg(d.ID)
             .arg(d.IDPIVA.text() + d.PARIVA.text(), d.CODFIS.text(),
                  UNISCI_CON_SPAZIO(d.RAGSOC.text(), d.DENOM2.text()), d.LOCALI.text(), d.PROVIN.text()),
         LARGHEZZA_RIGA_DITTE, true);
    // A party with a blank note takes one line instead of two.
    if (!CAMPO_VUOTO(d.ANNOTA.text()))
        riga(canvas, RIENTRO_DITTE, QStringLiteral("7: ") + d.ANNOTA.text(), LARGHEZZA_RIGA_DITTE);
    filetto(canvas);
}

TFRIC_DITTE::TFRIC_DITTE()
    : TFRICERCA_DITTE(QStringLiteral("FRIC_DITTE"), false)
{
    FORNIT = ui::named(new QCheckBox(QStringLiteral("Fornitore"), this), "FORNIT");
    CLIENT = ui::named(new QCheckBox(QStringLiteral("Cliente"), this), "CLIENT");
    FORNIT->setChecked(true);
    CLIENT->setChecked(true);
    auto* ruoli = new QHBoxLayout;
    ruoli->addWidget(FORNIT);
    ruoli->addWidget(CLIENT);
    ruoli->addStretch();
    colonna()->addLayout(ruoli);
    ui::setFocusOrder({CODFIS, PARIVA, RAGSOC, LOCALI, PROVIN, ANNOTA, BCONF, FORNIT, CLIENT, BABBAN});
}

bool TFRIC_DITTE::leggiFiltri(FiltriDitte& filtri)
{
    // At least one role must be ticked. With none, the message is shown, the focus goes to FORNIT
    // and false is returned, with both flags already set to false in the filters.
    filtri.fornitori = FORNIT->isChecked();
    filtri.clienti = CLIENT->isChecked();
    if (filtri.fornitori || filtri.clienti)
        return true;
    ui::information(MANCA_RUOLO_DITTE);
    FORNIT->setFocus();
    return false;
}

std::unique_ptr<StampaDitte> RICERCA_DITTE(const FiltriDitte& filtri, FileCsv& csv, const QDateTime& momento)
{
    std::vector<REC_DITTA> ditte = dati::CERCA_DITTE(filtri);
    // The index file and the CSV are written while the vector is still full: the move in the
    // return statement empties it, so it has to stay last.
    files::writeRecords(PERCORSO_RICERCA_DITTE(), ditte);
    SCRIVI_CSV_DITTE(ditte, csv);
    return std::make_unique<StampaDitte>(std::move(ditte), momento);
}

std::unique_ptr<report::ReportJob> TFRIC_DITTE::cerca(const FiltriDitte& filtri, FileCsv& csv)
{
    return RICERCA_DITTE(filtri, csv, QDateTime::currentDateTime());
}

void MOSTRA_RIC_DITTE()
{
    ui::Form::instance<TFRIC_DITTE>().showModal();
}
