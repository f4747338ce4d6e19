#pragma once

// The chooser of the registered sales invoices, credit notes, pro forma and
// orders of one register and one fiscal year. MODO_SCELTA (10 x operation +
// register) says what the chosen document is for: modified (1-5), deleted
// (11-15), printed (21-26), credited (31-33) or made an order (40). The list
// is the register read newest first; an invoice or credit note whose e-invoice
// has a progressive is offered for printing only.

#include "core/UGLOBALI_DOCUMENTI.h"
#include "stock/UKIT_SCELTA.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class QPushButton;

class TFFAT_SCEGLI : public TFSCELTA_DOCUMENTO {
public:
    TFFAT_SCEGLI();

    QPushButton* BINFO;

    void BCONFClick() override;

protected:
    void IMPOSTA_OPERAZIONE() override;
    QString cartella() const override;
    QStringList elenca() override;
    QString dettagli(const REC_DOCUMENTO& documento, const REC_DATI_DOCUMENTO& dati) override;

private:
    // The chosen document handed to the form or the printer of the operation.
    void consegna();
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
