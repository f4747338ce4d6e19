#pragma once

// The form of a stock list that asks for no period: the form's own fields at the
// top, the path of its CSV, "&CONFERMA", "apri il file", "Info" and "&Abbandona".
// The form's check (`controlla`, none unless the form has one) runs as the focus
// enters "&CONFERMA" and again at its click. A confirmation runs once at a time:
// the list writes its CSV into the temporary folder and opens in the preview; a
// data file that fails shows its error box, and then nothing opens. "apri il
// file" shows after each list and opens its CSV.
//
//     class TFPROD_SOTTO_SCORTA : public TFELENCO_STOCK {
//         TFPROD_SOTTO_SCORTA() : TFELENCO_STOCK({"FPROD_SOTTO_SCORTA", "SOTTO_SCORTA.CSV", [] { return "14"; }})
//         { ELENCO = ui::named(new ui::CheckList(this), "ELENCO"); campi()->addWidget(ELENCO); }
//         ElencoStock elenca(FileCsv& csv) override;
//         QWidget* primoCampo() const override { return BCONF; }
//     };

#include "core/UCSV.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormBuilder.h"
#include "stock/UKIT_ELENCHI.h"

#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

// The numbers of a list's CSV have this many decimals; its printout shows each
// number as the CSV writes it (NUMERO_ELENCO: rounded half away from zero, a
// zero never "-0"), so that its totals are the sums of the CSV's rows.
constexpr int DECIMALI_ELENCO = 5;
double NUMERO_ELENCO(double valore);

class TFELENCO_STOCK : public ui::Form {
    Q_OBJECT
public:
    QLabel* lfile;
    QPushButton* BCONF;
    QPushButton* BAPRI;
    QPushButton* BINFO;
    QPushButton* BABBANDONA; // named as the settings say

    bool BCONFEnter();
    void BCONFClick();
    void BAPRIClick();

    QString percorsoCsv() const;
    // The list of the last confirmation, none before the first.
    const std::optional<ElencoStock>& elenco() const { return m_elenco; }

protected:
    struct Impostazioni {
        QString nomeForm;
        QString nomeCsv; // in the temporary folder, rewritten by every list
        // The page of the manual the Info button opens, asked at each click;
        // an empty page opens nothing.
        std::function<QString()> pagina;
        const char* nomeAbbandona = "BABBANDONA";
        // How "apri il file" takes the focus.
        ui::Focus fuocoApri = ui::Focus::None;
        // After a list the focus goes back to the first field, and "apri il file"
        // hides once it opened the file; otherwise both stay as they are.
        bool tornaAlPrimoCampo = true;
    };
    explicit TFELENCO_STOCK(Impostazioni impostazioni);

    // Where the form's own fields go, above the path of the CSV.
    QVBoxLayout* campi() const { return m_campi; }

    // Run as the focus enters BCONF and again at its click; false sends the
    // focus back (the form says why), and nothing is listed.
    virtual bool controlla() { return true; }
    // The list: its rows into the CSV (its header lines included), and its printout.
    virtual ElencoStock elenca(FileCsv& csv) = 0;
    // Where the focus goes when the form opens, after the file was opened and
    // (tornaAlPrimoCampo) after a list.
    virtual QWidget* primoCampo() const = 0;

    // Clears the busy flag, shows the path of the CSV, hides "apri il file" and
    // puts the focus on the first field.
    void FormShow() override;

private:
    Impostazioni m_impostazioni;
    QVBoxLayout* m_campi;
    std::optional<ElencoStock> m_elenco;
    bool m_occupato = false; // a list is being produced
};
