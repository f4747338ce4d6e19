#pragma once

// The chooser of the till-receipt takings of one fiscal year: the year's
// register listed latest first, the takings chosen shown with its products,
// then handed to the takings editor (MODO_SCELTA 1, "Modifica incasso") or to
// the document deletion form (2, "Cancella incasso"). Takings of the years up
// to 2018 are shown but neither modified nor deleted.

#include "core/UGLOBALI_DOCUMENTI.h"
#include "stock/UKIT_SCELTA.h"

#include <QString>
#include <QStringList>

class TFINCASSI_SCEGLI : public TFSCELTA_DOCUMENTO {
public:
    TFINCASSI_SCEGLI();

    // The takings chosen read again (another workstation may have changed
    // it), then handed to the editor or the deletion form.
    void BCONFClick() override;

protected:
    void IMPOSTA_OPERAZIONE() override;
    QString cartella() const override;
    QStringList elenca() override;
    // The takings with its products; its lines go into TEMP "DETTAGLI.DAT".
    QString dettagli(const REC_DOCUMENTO& incasso, const REC_DATI_DOCUMENTO& dati) override;
};

void MOSTRA_INCASSI_SCEGLI();

namespace dati {

// The line of a takings in the chooser: the date, " incasso: ", the amount,
// " al.IVA ", the rate, " scarico mag. N° ", the deposit, " p.c. ", the
// account, cut to 92 characters, then " -" and the id at characters 95 to 100.
QString RIGA_INCASSO(const REC_DOCUMENTO& incasso);

// The takings of a register latest first, written into TEMP
// "ELENCO_SCONTRINI.DAT" (trimmed records) and "ELENCO_SCONTRINI.TXT" (their
// lines, returned). A missing register lists nothing.
QStringList ELENCA_INCASSI(const QString& registro);

// The last fiscal year whose takings may still be changed is the next one.
constexpr int ULTIMO_ANNO_CHIUSO = 2018;

} // namespace dati
