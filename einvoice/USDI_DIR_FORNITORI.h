#pragma once

// The supplier e-invoices received in a period, listed from the archive folder
// "SDI_DOWNLOAD" with their kind, number, date, amount, supplier, SDI identifier
// and file; the user ticks some and "Mostra" shows the first of them in the
// chosen layout, "Successiva" and "Precedente" the others.

#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_TABELLE.h"
#include "platform/ui/Form.h"

#include <QString>

#include <cstdint>
#include <vector>

class QPushButton;

namespace ui {
class CheckList;
class DateEdit;
class RadioGroup;
} // namespace ui

// The line of the list of an invoice of "ELENCO.XML" (trimmed): its kind (the
// first two characters of the description of "TD" + its code in the kinds
// `tipi`, else the code), " n. " number, " del " date, " imp. " amount "€" when
// above 0, the supplier's name, surname, SDI identifier and, after " > ", up to
// 50 characters of the file name.
QString TESTO_FATTURA_ELENCATA(const REC_DITTA& fattura, const std::vector<REC_TABELLA>& tipi);

// "ELENCO.INT" of the temporary folder: the record numbers of "ELENCO.XML" of
// the invoices ticked, in list order.
QString PERCORSO_ELENCO_SPUNTATE();

class TFSDI_DIR_FORNITORI : public ui::Form {
    Q_OBJECT
public:
    TFSDI_DIR_FORNITORI();

    ui::DateEdit* DALLADATA;
    ui::DateEdit* ALLADATA;
    ui::CheckList* ELENCO;
    QPushButton* BTUTTI;
    QPushButton* BNESSUNO;
    QPushButton* BCONF;
    QPushButton* BSUCC;
    QPushButton* BPREC;
    ui::RadioGroup* RMFE;
    QPushButton* BABBANDONA;
    QPushButton* BINFO;

    void ALLADATAExit();
    void ELENCOClickCheck();
    void BCONFClick();
    void BSUCCClick();
    void BPRECClick();

    // The position in "ELENCO.INT" of the invoice shown last.
    int posizione() const { return m_posizione; }

protected:
    void FormShow() override;

private:
    void ELENCA();
    void MOSTRA_SPUNTATA();

    double m_dal = 0; // the period of the list shown; -1 lists again
    double m_al = 0;
    int m_posizione = 0;
};

void MOSTRA_SDI_DIR_FORNITORI();
