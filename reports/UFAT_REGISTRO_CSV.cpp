/*
 * Scans the register for a period of one year and writes it as CSV, keeping the scan in
 * m_scansione between the two steps. cerca reuses a kept scan, so whatever makes it stale has to
 * reset it: typing in a date, a finished search, showing the form again.
 */
#include "reports/UFAT_REGISTRO_CSV.h"

#include "core/UGLOBALI_CARTELLE.h"

TFFAT_REGISTRO_CSV::TFFAT_REGISTRO_CSV()
    : TFRICERCA_PERIODO({.nomeForm = QStringLiteral("FFAT_REGISTRO_CSV"),
                         .titolo = QStringLiteral("Registro fatture"),
                         .nomeCsv = dati::NOME_REGISTRO_CSV,
                         .etichettaDal = QStringLiteral("Documenti emessi dal"),
                         .etichettaAl = QStringLiteral("al "),
                         .nomeDal = "DADAT",
                         .nomeAl = "ADAT",
                         .testoFile = QStringLiteral("Verrà salvata nel file: ")})
{
    // textEdited fires on the user's typing, not on dates set by the program.
    for (ui::DateEdit* data : {DALLADATA, ALLADATA})
        connect(data, &QLineEdit::textEdited, this, [this] { m_scansione.reset(); });
}

bool TFFAT_REGISTRO_CSV::leggiCriteri()
{
    // The years are compared first, so IMPOSTA_ANNO is not called for a period across two years.
    if (periodo().annoDal != periodo().annoAl || !IMPOSTA_ANNO(periodo().dal)) {
        DALLADATA->setFocus();
        return false;
    }
    return true;
}

std::unique_ptr<report::ReportJob> TFFAT_REGISTRO_CSV::cerca(const Periodo& periodo, FileCsv& csv)
{
    if (!m_scansione)
        m_scansione = dati::SCANSIONE_REGISTRO_CSV(periodo.dal, periodo.al);
    dati::SCRIVI_REGISTRO_CSV(*m_scansione, csv);
    return nullptr;
}

void TFFAT_REGISTRO_CSV::dopoRicerca()
{
    m_scansione.reset();
    DALLADATA->setFocus();
}

void TFFAT_REGISTRO_CSV::FormShow()
{
    m_scansione.reset();
    TFRICERCA_PERIODO::FormShow();
}

void MOSTRA_FAT_REGISTRO_CSV()
{
    ui::Form::instance<TFFAT_REGISTRO_CSV>().showModal();
}
