#pragma once

// The price-list editor: what the editor of a category's general list and that
// of a customer's own list share. Four band thresholds, a grid of every article
// offered in sales documents with its five band prices, the discount for payment
// in advance, the band rule, "Importi già ivati", and the buttons; completed by
// each list's editor with what names the list and what fills it.
//
// - The editing copy TEMP/"LISTINO.APP" holds one row per article
//   (listini::RIGHE_SENZA_PREZZI), rebuilt at each showing and "Svuota";
//   the grid writes every price typed into it at once (GrigliaScrittura), and
//   CONFERMA writes it whole into the list file with the settings of the fields.
// - The grid: the article ("code ==(rate%) description", the description cut
//   five characters at a time until the text fits the form's width less 520
//   pixels in the form's font) and the prices of bands 1 to 5. With "Importi già
//   ivati" a price is shown with its VAT (3 decimals on band 1, 2 on the others)
//   and a price typed is gross, stored net; without, prices are net.
// - Enter in the last row leads to DEDUCI; a cell takes digits and one comma, up
//   to 10 characters, and drops any other key in silence.
// - The thresholds are read at CONFERMA as one rising chain (SOGLIE_CRESCENTI);
//   the discount with 5 decimals.

#include "core/UKIT_GRIGLIA.h"
#include "masterdata/UKIT_LISTINI.h"
#include "platform/ui/Form.h"

#include <QString>

#include <optional>
#include <vector>

class QCheckBox;
class QPushButton;
class QVBoxLayout;
namespace ui {
class NumberEdit;
class StringGrid;
} // namespace ui

class TFEDITORE_LISTINO : public ui::Form {
public:
    ui::NumberEdit* PNCNAC; // threshold of band 2
    ui::NumberEdit* PESLOR; // band 3
    ui::NumberEdit* VOLUME; // band 4
    ui::NumberEdit* PNCNVN; // band 5
    ui::StringGrid* STGRID;
    ui::NumberEdit* DEDUCI;
    QCheckBox* CNCOST;
    QPushButton* BCONF;
    QCheckBox* CIVATO;
    QPushButton* BSVUOTA;
    QPushButton* BABBANDONA;
    QPushButton* BINFO;

    // The form as it is shown; also "Svuota".
    virtual void PREPARA_FORM() = 0;
    // The check as the focus enters CONFERMA; refused, the focus is sent back.
    // Here the discount, a percentage; a list's editor checks its own fields first.
    virtual bool BCONFEnter();
    virtual void BCONFClick() = 0;
    virtual void CIVATOClick();

protected:
    // The VAT added to the text an edit of a price cell starts from: rounded to 3
    // decimals on every band, or as the cell shows it.
    enum class IvaInModifica { TreDecimali, ComeMostrata };

    TFEDITORE_LISTINO(const QString& nome, const QString& titolo, int altezzaRiga, IvaInModifica ivaInModifica);

    // Where a list's editor puts what stands above the thresholds.
    QVBoxLayout* intestazione() const { return m_intestazione; }

    // The first steps of a showing: the column widths, the five number fields
    // empty, the editing copy rebuilt without prices.
    void PREPARA_COPIA();
    // The grid shows the editing copy again, in the mode of "Importi già ivati".
    void RIEMPI_GRIGLIA();

    QString fileCopia() const;
    std::vector<REC_DETTAGLIO> righeCopia() const;
    void scriviCopia(const std::vector<REC_DETTAGLIO>& righe) const;

    // The thresholds of the row above MINIMO_IMPOSTATO and below `massimo` into
    // their fields, and its discount when above MINIMO_IMPOSTATO; the other fields
    // keep their text.
    void mostraImpostazioni(const REC_DETTAGLIO& riga, double massimo);
    void svuotaImpostazioni();
    // The fields as a list stores them: the thresholds through the rising chain,
    // the discount, the band rule.
    listini::ImpostazioniListino leggiImpostazioni() const;

private:
    QString testoArticolo(const REC_DETTAGLIO& riga) const;
    ui::NumberEdit* campoSoglia(int fascia) const;
    ColonnaGriglia<REC_DETTAGLIO> colonnaPrezzo(int fascia) const;

    IvaInModifica m_ivaInModifica;
    QVBoxLayout* m_intestazione;
    std::optional<GrigliaScrittura<REC_DETTAGLIO>> m_griglia;
};
