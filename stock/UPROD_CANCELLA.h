#pragma once

// The deletion of several records of one kind in one confirmed pass: brews with
// their raw materials, conditionings, packagings and reconditionings with their
// lines, additions after the brew, manual loads and unloads, empties returns and
// exhausted stock lots. MODO says which (the action's tag, or the deposit
// picker's 6 and 11). The records of the year typed are listed, newest
// movements first, into a check list and into the work file "CANCELLA.MOV",
// line n being record n; "SI" typed into ECONF deletes the lines ticked, every
// stock effect given back, as one unit of work, and closes the form.

#include "core/UGLOBALI_ARTICOLI.h"
#include "platform/ui/Form.h"

#include <QString>

#include <cstdint>
#include <vector>

class QPushButton;
namespace ui {
class CheckList;
class TextEdit;
} // namespace ui

class TFPROD_CANCELLA : public ui::Form {
public:
    TFPROD_CANCELLA();

    ui::CheckList* ELENCO;
    QPushButton* BTUTTI;
    QPushButton* BNESSUNO;
    ui::TextEdit* LANNO;
    ui::TextEdit* ECONF;
    QPushButton* BABBANDONA;
    QPushButton* BINFO;

    void LANNOExit();
    void ECONFExit();

protected:
    void FormShow() override;

private:
    // The list of the year typed and its work file made again; the focus to ECONF.
    void costruisciElenco();

    QString m_annoElenco; // the year of the list shown
};

void MOSTRA_PROD_CANCELLA();

namespace dati {

// The records of the list of a mode (MODO) for a year: brews in file order,
// movements and returns newest first, exhausted lots in file order. Missing
// files hold none.
std::vector<REC_ARTICOLO> DA_CANCELLARE(std::int32_t modo, const QString& anno);

// The records chosen (as listed for the mode and year) deleted in their order, as
// one unit of work: each record with what goes with it and every stock effect
// given back, or, when a file fails, nothing at all. A record no longer in its
// file as it was listed (another workstation deleted or changed it) is left
// alone; returns how many were.
int CANCELLA_SCELTI(std::int32_t modo, const QString& anno, const std::vector<REC_ARTICOLO>& scelti);

} // namespace dati
