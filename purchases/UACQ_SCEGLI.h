#pragma once

// The chooser of one registered purchase document of a register and a year,
// handing it to the operation the menu asked (MODO_SCELTA = 10 x operation +
// kind - 10): modified in the kind's editor (11-16, 19), deleted (21-26 by the
// deletion form, 29 a tax payment at once), printed (31-36). The list is the
// register newest first, filtered by the supplier's name.

#include "core/UGLOBALI_DOCUMENTI.h"
#include "stock/UKIT_SCELTA.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace ui {
class TextEdit;
}

class TFACQ_SCEGLI : public TFSCELTA_DOCUMENTO {
public:
    TFACQ_SCEGLI();

    ui::TextEdit* RAGSOC;

    void RAGSOCExit();
    void BCONFClick() override;

protected:
    void FormShow() override;
    void IMPOSTA_OPERAZIONE() override;
    QString cartella() const override;
    QStringList elenca() override;
    QString dettagli(const REC_DOCUMENTO& documento, const REC_DATI_DOCUMENTO& dati) override;

private:
    // The chosen document handed to the form, the deletion or the printer of the operation.
    void consegna();

    QString m_filtroElencato; // the name filter of the list shown
};

void MOSTRA_ACQ_SCEGLI();

namespace dati {

// The caption of the chooser for an operation: "Modifica ", "Cancella " or
// "Stampa ", then the register's text; empty for a value that is no operation.
QString TITOLO_SCELTA_ACQUISTI(std::int32_t modoScelta);

// The register folder of an operation ("ACQ_CARDDT" ... "TASSE"); empty for a
// value that is no operation.
QString CARTELLA_SCELTA_ACQUISTI(std::int32_t modoScelta);

// The line of a document in the chooser, cut or filled to 92 characters, then
// " -" and the id at 95 to 100: for a tax payment (19, 29) its date, amount,
// name, second name and reference; otherwise its number in 5 digits, " del ",
// the registration date, " N.doc. ", the supplier's number and date, the name,
// second name, VAT number and fiscal code.
QString RIGA_ACQUISTO(const REC_DOCUMENTO& documento, std::int32_t modoScelta);

// The documents of a register whose upper-cased name or second name holds
// `filtro` (every one when it is empty), newest first, written into TEMP
// "ELENCO_ACQUISTI.DAT" (trimmed records) and "ELENCO_ACQUISTI.TXT" (their
// lines, returned). A missing register lists nothing.
QStringList ELENCA_ACQUISTI(std::int32_t modoScelta, const QString& filtro, const QString& registro);

} // namespace dati
