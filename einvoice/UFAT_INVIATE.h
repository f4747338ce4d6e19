#pragma once

// The delivery state of the issued invoices and credit notes, set by hand for
// many at once. MODO (the menu action's tag) names the register: 1
// "FATTURE_XAB", 2 "FATTURE_DDT", 3 "FATTURE_IMM", 8 "NOTE_CREDITO". The list
// runs from the newest document of the period to the oldest, year by year from
// the end year; only those still "da inviare" unless ANCHE is ticked. TEMP
// "DOCUMENTI.DAT" holds the listed records, item i record i. "&CONFERMA" stays
// disabled until a state of STADOC is chosen, so that no state outside
// STATO_INVIO is ever stored.

#include "core/UGLOBALI_DOCUMENTI.h"
#include "sales/UKIT_ELENCO_SPUNTE.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QCheckBox;

namespace ui {
class RadioGroup;
}

namespace dati {

// The item of a listed record: the number right-aligned in 5, " del ", the
// date, then the caption of its state, the name, second name, VAT number and
// fiscal code after a blank each.
QString VOCE_FATTURA_INVIATA(const REC_DOCUMENTO& documento);

// Writes the state into each document's record of "REGISTRO.DAT" in the
// register folder `cartella` of the year of its date, found by its id wherever
// another workstation moved it: one unit of work under the registers' locks,
// all of it or nothing. Returns the documents no longer in their register
// (nothing written for them). A file that fails throws files::FileError.
std::vector<REC_DOCUMENTO> MARCA_STATO_INVIO(const QString& cartella, const std::vector<REC_DOCUMENTO>& documenti,
                                            std::int32_t stato);

} // namespace dati

class TFFAT_INVIATE : public TFELENCO_SPUNTE {
public:
    TFFAT_INVIATE();

    QCheckBox* ANCHE;
    ui::RadioGroup* STADOC;

    void ANCHEClick();
    void BCONFClick() override;

protected:
    void FormShow() override;
    QStringList elenca(const Periodo& periodo, std::int32_t ditta) override;

private:
    // No state chosen, the list emptied; the period listed is kept.
    void AZZERA_ELENCO_INVIATE();
};

void MOSTRA_FAT_INVIATE();
