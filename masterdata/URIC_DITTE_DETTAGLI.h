#pragma once

// The detailed search of the parties: the filters of the simple search and more
// (postcode, surname, price-list category, agent, role, localisation, type of
// subject, VAT chargeability). The party's own data are checked on its legal
// seat; the place and the texts on its legal seat or on any of its operating
// seats. Each party found goes once into "RICERCA.DAT", and into "RIC_DITTE.CSV"
// and the printed list with every field of its legal seat and of each of its
// operating seats.

#include "masterdata/UKIT_RIC_DITTE.h"

#include <QDateTime>

#include <cstdint>
#include <map>
#include <vector>

class QComboBox;

namespace ui {
class RadioGroup;
}

// The agents' names by id, from "AGENTI.TAB" of DATI_GEN; a missing table has none.
using NomiAgenti = std::map<std::int32_t, QString>;
NomiAgenti NOMI_AGENTI();
// The id of the first agent of that name (both trimmed); 0 when none has it.
std::int32_t ID_AGENTE(const QString& nome);

// The CSV of the parties found: its 67 titles, the separator line, then a line
// per party with the 28 values of its legal seat, 13 for each of its operating
// seats (all of them, though the titles name three) and a closing ";".
void SCRIVI_CSV_DITTE_DETTAGLI(const std::vector<DittaConSedi>& ditte, const NomiAgenti& agenti, FileCsv& csv);

// The printed list: five lines of the legal seat for each party, four for each
// operating seat.
class StampaDitteDettagli : public StampaRicercaDitte {
public:
    StampaDitteDettagli(std::vector<DittaConSedi> ditte, NomiAgenti agenti, QDateTime momento);

    int ditte() const override { return int(m_ditte.size()); }

protected:
    void disegnaDitta(report::ReportCanvas& canvas, int indice) override;

private:
    std::vector<DittaConSedi> m_ditte;
    NomiAgenti m_agenti;
};

// The search as the form runs it: the parties found written into "RICERCA.DAT",
// their CSV into `csv` (the agents named from their table), and their printed
// list, dated `momento`.
std::unique_ptr<StampaDitteDettagli> RICERCA_DITTE_DETTAGLI(const FiltriDitte& filtri, FileCsv& csv,
                                                             const QDateTime& momento);

class TFRIC_DITTE_DETTAGLI : public TFRICERCA_DITTE {
public:
    TFRIC_DITTE_DETTAGLI();

    QComboBox* CHIRAP;
    ui::TextEdit* COGNPF;
    ui::TextEdit* LISEAN;
    QPushButton* BLISEAN;
    ui::RadioGroup* FC;
    ui::RadioGroup* AREASO;
    ui::RadioGroup* TIPOSO;
    ui::RadioGroup* ESIIVA;

    void BLISEANClick();

protected:
    bool leggiFiltri(FiltriDitte& filtri) override;
    std::unique_ptr<report::ReportJob> cerca(const FiltriDitte& filtri, FileCsv& csv) override;
    void svuotaCampi() override;
    void FormShow() override;

private:
    // A category that "CATLISTINI.TAB" does not hold is emptied.
    void verificaCategoria();
};

void MOSTRA_RIC_DITTE_DETTAGLI();
