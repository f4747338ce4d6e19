#pragma once

// The shipping-address sheet as printed: an A4 page to stick on a parcel, the
// sender, "Spett.le", the destination and a handling note, once in each half.

#include "core/UGLOBALI_DITTE.h"
#include "platform/report/ReportJob.h"

#include <QString>
#include <QStringList>

class STAMPA_INDIRIZZO : public report::ReportJob {
public:
    // The company (trimmed), the document's number, the destination one text a
    // printed line (a blank line moves down less), the note.
    STAMPA_INDIRIZZO(REC_SEDE intestazione, QString numero, QStringList destinazione, QString nota);

    QPageLayout::Orientation orientation() const override { return QPageLayout::Portrait; }
    QString title() const override { return QStringLiteral("SCHEDA PERSONALE"); }
    QString previewTitle() const override { return QStringLiteral("Stampa l'indirizzo per la spedizione"); }
    void draw(report::ReportCanvas& canvas) override;

private:
    // One copy: the sender's first line at `mittente`, "Spett.le" at `spettabile`.
    void copia(report::ReportCanvas& canvas, double mittente, double spettabile) const;

    REC_SEDE m_intestazione;
    QString m_numero;
    QStringList m_destinazione;
    QString m_nota;
    double m_colonna = 0; // the width of "O" in Times New Roman 11
    double m_r11 = 0;     // the line heights of Times New Roman 11 and bold 19
    double m_r19 = 0;
    double m_sinistra = 0;
    double m_centro = 0;
};
