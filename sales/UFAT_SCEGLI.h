#pragma once

// The chooser of the registered sales invoices, credit notes, pro forma and
// orders of one register and one fiscal year. MODO_SCELTA (10 x operation +
// register) says what the chosen document is for: modified (1-5), deleted
// (11-15), printed (21-26), credited (31-33) or made an order (40). The list
// is the register read newest first; an invoice or credit note whose e-invoice
// has a progressive is offered for printing only.

#include "core/UGLOBALI_DOCUMENTI.h"
#include "platform/ui/Form.h"
#include "stock/UKIT_SCELTA.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
namespace ui {
class TextEdit;
}

class TFFAT_SCEGLI : public ui::Form {
public:
    TFFAT_SCEGLI();

    ui::TextEdit* LANNO;
    QComboBox* CELENCO;
    QPushButton* BLISTA;
    QPushButton* SpeedButton1;
    QPlainTextEdit* Memo1;
    QCheckBox* caperto;
    QPushButton* BCONF;
    QPushButton* BABBAN;
    QPushButton* BINFO;

    void IMPOSTA_SCELTA();
    // The list of the year typed, built when the year is not that of the list
    // shown; false when the year is not one the registers are kept for.
    bool CARICA_ELENCO_FATTURE();
    void SpeedButton1Click();
    // The document of the line chosen read from its register, with its general
    // data, and shown; false when no line is chosen or the document is gone.
    bool LEGGI_FATTURA_SCELTA();
    void BLISTAClick();
    bool BCONFEnter();
    void BCONFClick();

protected:
    void FormShow() override;

private:
    QString cartellaAnno() const;
    QString registro() const;
    // The chosen document handed to the form or the printer of the operation.
    void consegna();

    std::optional<ElencoScelta> m_elenco;
    std::int32_t m_operazione = 0; // MODO_SCELTA as the chooser was opened
    QString m_cartella;            // the register folder of the operation
    int m_annoElencato = 0;        // the year of the list shown; 0: none
    std::optional<REC_DOCUMENTO> m_scelto;
};

void MOSTRA_FAT_SCEGLI();

namespace dati {

// The line of a document in the chooser: its number in 5 digits, " del ", the
// date, the party's name, second name, VAT number and fiscal code, cut to 92
// characters, then " -" and the id at characters 95 to 100.
QString RIGA_FATTURA(const REC_DOCUMENTO& documento);

// The documents of a register an operation offers, newest first, written into
// TEMP "ELENCO_FATTURE.DAT" (trimmed records) and "ELENCO_FATTURE.TXT" (their
// lines, returned). A missing register lists nothing.
QStringList ELENCA_FATTURE(std::int32_t modoScelta, const QString& registro);

} // namespace dati
