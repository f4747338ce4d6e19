#pragma once

// The printed own price list of a customer, LISTINO_<id>.DAT, without the list of
// his category under it: the party chooser hands the customer in
// DITTA_IN_MODIFICA. The printout is that of USTAMPA_LISTINO.h.

#include "platform/report/ReportJob.h"
#include "platform/ui/Form.h"

#include <memory>

class QLabel;
class QPushButton;
namespace ui {
class RadioGroup;
}

class TFSTAMPA_LISTINO_CLIENTE : public ui::Form {
public:
    TFSTAMPA_LISTINO_CLIENTE();

    QLabel* LDITTA;
    ui::RadioGroup* RIVA;
    QPushButton* BCONF;
    QPushButton* BABBAN;
    QPushButton* BINFO;

    void BCONFClick();

    // The printout of the last print, none before the first.
    report::ReportJob* stampa() const { return m_stampa.get(); }

protected:
    void FormShow() override;

private:
    std::unique_ptr<report::ReportJob> m_stampa;
};

void MOSTRA_STAMPA_LISTINO_CLIENTE();
