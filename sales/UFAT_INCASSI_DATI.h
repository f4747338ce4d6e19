#pragma once

// One payment of one registered document: a collection of a sales invoice
// (kinds 1 to 6), a payment of a credit note (7, 8) or of a purchase document
// (11 to 16). The opener puts the document's register header into
// DOCUMENTO_CORRENTE and, into PAGAMENTO, the payment to modify or a payment
// numbered 0 for a new one. A confirmation writes the payment and the
// document's paid state together (dati::SALVA_PAGAMENTO) and closes; "Esci"
// sets INTERROMPI, so that a batch of payments stops.

#include "core/UGLOBALI_DOCUMENTI.h"
#include "platform/ui/Form.h"

#include <QString>

#include <cstdint>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ui {
class DateEdit;
class NumberEdit;
class RadioGroup;
class TextEdit;
} // namespace ui

class TFFAT_INCASSI_DATI : public ui::Form {
public:
    TFFAT_INCASSI_DATI();

    QPlainTextEdit* CLIENTE;
    QLabel* Label2;
    ui::TextEdit* NUMDOC;
    ui::TextEdit* DATDOC;
    ui::TextEdit* TOTFAT;
    QPlainTextEdit* RIEPILOGO;
    QPushButton* BANTE;
    ui::RadioGroup* TIPORD;
    ui::DateEdit* DATORD;
    ui::DateEdit* DATSPE;
    QComboBox* COIBAN;
    ui::TextEdit* RESTANO;
    ui::NumberEdit* SCONTB;
    ui::TextEdit* SALDO;
    ui::RadioGroup* STATOP;
    ui::TextEdit* NOTPAG;
    QPushButton* BCONF;
    QPushButton* BSUCCESSIVO;
    QPushButton* BABBANDONA;
    QPushButton* BINFO;

    void BCONFClick();
    bool BCONFEnter();
    void SCONTBExit();
    void DATORDExit();
    void DATSPEExit();
    void TIPORDClick(int voce);
    void BANTEClick();
    void BSUCCESSIVOClick();
    void BABBANDONAClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    // The amount typed, and what remains after it.
    void AGGIORNA_SALDO();
    // The entry and the paid state the fields give; the error code of the first
    // check that fails (1 mode, 2 payment date, 3 value date, 4 paid state), 0 when all pass.
    int CONTROLLA_PAGAMENTO(REC_PAGAMENTO& voce, std::int32_t& stato);
    bool acquisto() const;
    // What the payments settle: a sale's total; for a purchase, of `iva` VAT,
    // what the supplier is owed (dati::DOVUTO_AL_FORNITORE, from the general data
    // `generali`) less the down payment, as the payments due list it.
    double dovuto(double iva, const REC_DATI_DOCUMENTO& generali) const;
    double restoDopoIlPagamento() const;
    void avvisaSeSupera();

    QLabel* m_etichettaData;
    QLabel* m_etichettaResto;
    QLabel* m_etichettaImporto;

    REC_DOCUMENTO m_documento{}; // DOCUMENTO_CORRENTE as shown, trimmed
    bool m_nuovo = true;
    double m_totale = 0;
    double m_altri = 0;  // the sum of the other payments
    double m_resto = 0;  // dovuto() less that sum, rounded to 2 decimals
    double m_importo = 0;
};

void MOSTRA_FAT_INCASSI_DATI();
