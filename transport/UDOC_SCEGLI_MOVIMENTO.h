#pragma once

// The chooser of one registered transport document, delivery note,
// accompanying invoice or customer order of a register and a year, handing it
// to the operation the menu asked (MODO_SCELTA): modified in its editor (1-8,
// 16), deleted or given its invoice's reference (11-23), printed (25-32), or
// credited (34-36). The list is the register newest first, filtered by the
// cause of transport and "Solo da fatturare".

#include "core/UGLOBALI_DOCUMENTI.h"
#include "stock/UKIT_SCELTA.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class QCheckBox;
class QPushButton;
namespace ui {
class RadioGroup;
}

class TFDOC_SCEGLI_MOVIMENTO : public TFSCELTA_DOCUMENTO {
public:
    TFDOC_SCEGLI_MOVIMENTO();

    ui::RadioGroup* CAUSAL;
    QCheckBox* DAFATTURARE;
    QPushButton* BINFO;

    void CAUSALClick();
    void DAFATTURAREClick();
    void BCONFClick() override;

protected:
    void FormShow() override;
    void IMPOSTA_OPERAZIONE() override;
    QString cartella() const override;
    QStringList elenca() override;
    QString dettagli(const REC_DOCUMENTO& documento, const REC_DATI_DOCUMENTO& dati) override;

private:
    // "Solo da fatturare" offered for "Vendita" and "Tutte" only; the list
    // built again when a filter differs from that of the list shown.
    void filtriCambiati();
    // The chosen document handed to the form or the printer of the operation.
    void consegna();

    QString m_cartella;        // the register folder in use (6 and 10 keep the last)
    QString m_testoRegistro;   // its text in the caption
    int m_causaElencata = -1;  // the filters of the list shown
    bool m_daFatturareElencato = false;
};

void MOSTRA_DOC_SCEGLI_MOVIMENTO();

namespace dati {

// The filters of the chooser's list: the operation, the cause kept (0-4; 5
// "Tutte") and "Solo da fatturare".
struct FiltroTrasporti {
    std::int32_t modoScelta = 0;
    int causa = 5;
    bool soloDaFatturare = false;
};

// The line of a document in the chooser: its number in 5 digits, " del ", the
// date, the cause's text (for a delivery note "Nota ", its hand-written number,
// " del " and the delivery date), the party's name, second name, VAT number and
// fiscal code, cut to 92 characters, then " -" and the id at 95 to 100.
QString RIGA_TRASPORTO(const REC_DOCUMENTO& documento, std::int32_t modoScelta);

// The documents of a register the filters keep, newest first, written into
// TEMP "DOCTRASPORTO.DAT" (trimmed records) and "DOCTRASPORTO.TXT" (their
// lines, returned). A missing register lists nothing.
QStringList ELENCA_TRASPORTI(const FiltroTrasporti& filtro, const QString& registro);

} // namespace dati
