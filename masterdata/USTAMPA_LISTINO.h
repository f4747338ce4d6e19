#pragma once

// The printed price list: a ruled table, A4 landscape, one row per article that
// has a price in some band, its five band prices net of VAT or with VAT, then the
// line that states the quantity bands. The general list of a category is chosen
// in FSTAMPA_LISTINO; a customer's own list is printed by FSTAMPA_LISTINO_CLIENTE
// (USTAMPA_LISTINO_CLIENTE.h). Both only read.

#include "core/UGLOBALI_DETTAGLI.h"
#include "platform/report/ReportJob.h"
#include "platform/ui/Form.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPushButton;
namespace ui {
class RadioGroup;
class TextEdit;
} // namespace ui

namespace dati {

// Whether the row has a price: its five band prices add up to more than 0.
bool RIGA_LISTINO_PREZZATA(const REC_DETTAGLIO& riga);

// The VAT rates of "ALIQIVA.TAB", by code trimmed; the first row of a code counts.
using ALIQUOTE_IVA = std::map<std::string, double>;
ALIQUOTE_IVA LEGGI_ALIQUOTE_IVA();

// The nine texts of a row as printed: code, description, unit, VAT code and the
// five band prices. The description is in lower case (A to Z only), cut where its
// first line ends when it is word-wrapped in a text box 441 pixels wide of Times
// New Roman 12 pixels high. A price is printed when
// above 0: net with its own decimals; or, given the rates, at 2 decimals and with
// the VAT of the row's code, rounded, a code without a rate leaving it net.
QStringList TESTI_RIGA_LISTINO(REC_DETTAGLIO riga, const std::optional<ALIQUOTE_IVA>& aliquote);

// The line under the table: band 1 from any quantity, then each further band
// whose threshold (of that row: the last of the file) is above 0, up to the first
// that is not.
QString TESTO_FASCE_LISTINO(const REC_DETTAGLIO& riga);

} // namespace dati

// The printout of a price list. Without a file it is one empty page.
class StampaListino : public report::ReportJob {
public:
    struct Contenuto {
        std::vector<QStringList> righe; // TESTI_RIGA_LISTINO of each row with a price
        QString fasce;                  // TESTO_FASCE_LISTINO
    };

    StampaListino(QString intestazione, std::optional<Contenuto> contenuto);

    QPageLayout::Orientation orientation() const override { return QPageLayout::Landscape; }
    QString title() const override;
    QString previewTitle() const override { return m_intestazione.trimmed(); }
    void draw(report::ReportCanvas& canvas) override;

private:
    QString m_intestazione;
    std::optional<Contenuto> m_contenuto;
};

// The printout of the list file at `percorso`, read now with the VAT rates of
// "ALIQIVA.TAB" when `ivati`; no path, or no file there, gives the empty page.
// `intestazione` is the title over the table on each page.
std::unique_ptr<StampaListino> STAMPA_LISTINO(const std::optional<QString>& percorso, const QString& intestazione,
                                              bool ivati);

// What both price-list forms share: the choice between net and VAT-inclusive
// amounts, captioned for the list, and the print that closes the form and shows
// the preview (a data file that fails shows the error box and the form stays).
namespace stampa_listino {
inline constexpr int IMPORTI_IVATI = 1;
ui::RadioGroup* SCELTA_IMPORTI(QWidget* form, const QString& titolo);
bool STAMPA_E_CHIUDI(ui::Form& form, const std::optional<QString>& percorso, const QString& intestazione,
                     bool ivati, std::unique_ptr<report::ReportJob>& stampa);
} // namespace stampa_listino

class TFSTAMPA_LISTINO : public ui::Form {
public:
    TFSTAMPA_LISTINO();

    ui::TextEdit* CLOTTO;
    QPushButton* BTIPADE;
    ui::RadioGroup* RIVA;
    QPushButton* BCONF;
    QPushButton* BABBAN;
    QPushButton* BINFO;

    // Leaving CLOTTO once typed into, a name that is no category opens the list.
    void CLOTTOExit();
    void BTIPADEClick();
    // A name that is no category sends the focus back to CLOTTO.
    bool BCONFEnter();
    void BCONFClick();

    // The printout of the last print, none before the first.
    report::ReportJob* stampa() const { return m_stampa.get(); }

protected:
    void FormShow() override;

private:
    // The name typed is a category of "CATLISTINI.TAB"; it then becomes the
    // category in DETTAGLIO_IN_MODIFICA.LOTTO.
    bool categoriaValida();

    std::unique_ptr<report::ReportJob> m_stampa;
};

void MOSTRA_STAMPA_LISTINO();
