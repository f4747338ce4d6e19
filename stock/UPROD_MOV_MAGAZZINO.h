#pragma once

// The manual load: one movement of kind 99 "C" of an article and lot into the
// journal of its year and the stock file of the main warehouse or of the deposit
// in DEPOSITO_CORRENTE. The same form modifies a manual movement, load or unload,
// handed in ARTICOLO_IN_MODIFICA (ID above 0): the old movement and its stock
// effect give way to the new one in one unit of work, and the form closes.

#include "core/UGLOBALI_ARTICOLI.h"
#include "platform/ui/Form.h"

#include <optional>

class QFormLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace ui {
class DateEdit;
class MemoEdit;
class NumberEdit;
class TextEdit;
} // namespace ui

class TFPROD_MOV_MAGAZZINO : public ui::Form {
public:
    TFPROD_MOV_MAGAZZINO();

    QLabel* LTITOLO;
    ui::DateEdit* DOUBL1;
    QLabel* LDATA;
    ui::TextEdit* CODICE;
    QPushButton* BCODICE;
    QPushButton* BNCODICE;
    QPushButton* BMOSTRA;
    QPlainTextEdit* TABDESCOD;
    ui::TextEdit* CLOTTO;
    QLabel* LGIACENZA;
    ui::DateEdit* DATSCA;
    QLabel* LDATSCA;
    ui::NumberEdit* QUANTI;
    ui::NumberEdit* DOUBL2;
    QLabel* LDOUBL2;
    ui::MemoEdit* DESCOD;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;
    QPushButton* BINFO;

    void DOUBL1Exit();
    void CODICEExit();
    void CLOTTOExit();
    void QUANTIExit();
    void DATSCAExit();
    void BCODICEClick();
    void BNCODICEClick();
    void BMOSTRAClick();
    void BCONFClick();

protected:
    void FormShow() override;

private:
    bool modifica() const { return m_vecchio.has_value(); }
    bool modificaScarico() const;
    // The movement date, when it reads as a date of a year the journals keep.
    std::optional<double> dataMovimento() const;
    // The article of the code typed, its class, beer type and unit copied into the
    // movement and its description shown; none for a code that is no article.
    std::optional<REC_ARTICOLO> cercaArticolo();
    bool lottoAccettato(const REC_ARTICOLO& articolo) const;
    // The stock of the code and lot typed, with the movement being modified
    // taken out of it; shown and kept for the quantity check.
    double calcolaGiacenza();
    // The quantity check: true, or the message that refuses the quantity.
    std::optional<QString> erroreQuantita(double quantita);
    bool esisteMovimentoUguale(const REC_ARTICOLO& movimento) const;
    void mostraPrezzo(std::int32_t classe);
    void svuota();

    QFormLayout* m_campi = nullptr;
    std::optional<REC_ARTICOLO> m_vecchio; // the movement being modified
    REC_ARTICOLO m_movimento{};            // the movement being built
    double m_giacenza = 0;
    bool m_codificheDaRifare = true;
};

void MOSTRA_PROD_MOV_MAGAZZINO();
