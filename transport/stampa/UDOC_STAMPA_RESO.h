#pragma once

// The returns printer: for each transport document of TEMP
// "DOCUMENTO_TRASPORTO.DAT" (XAB, DDT of the seat or of a deposit, delivery
// note) a "RESO" page of the goods the customer gives back, shown in the
// maximised preview from which the user prints. The caller writes the headers,
// sets the kind of DOCUMENTO (it chooses the print settings of the whole job)
// and DA_MENU, then calls FDOC_STAMPA_RESO::BSTAMPAClick().
//
// A registered header (ID above 0) is read again from its register folder and
// TEMP "DETTAGLI.DAT" rewritten with its returned lines alone; a header of ID 0
// is printed from DATI_DOCUMENTO and TEMP "DETTAGLI.DAT" as the caller left
// them. A work or register file that cannot be read ends the job with
// files::FileError naming it.

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "platform/report/ReportJob.h"
#include "transport/stampa/UKIT_PAGINA_TRASPORTO.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace report {
class ReportCanvas;
}

namespace FDOC_STAMPA_RESO {

// What a job reads once: the print settings of the kind and the company header,
// trimmed.
struct DATI_STAMPA_RESO {
    REC_TABELLA IMPOSTAZIONI{};
    REC_SEDE INTESTAZIONE{};
};

DATI_STAMPA_RESO CARICA_DATI_STAMPA_RESO(std::int32_t tipo);

// The print job over the headers of TEMP "DOCUMENTO_TRASPORTO.DAT". Every draw
// starts afresh, the deposit list TEMP "MAGAZZINI.TAB" rebuilt first: drawn
// again (printing from the preview) it gives the same pages.
class STAMPA_RESO : public report::ReportJob {
public:
    explicit STAMPA_RESO(DATI_STAMPA_RESO dati);

    QPageLayout::Orientation orientation() const override { return QPageLayout::Portrait; }
    QString title() const override { return QStringLiteral("SCHEDA PERSONALE"); }
    // The title of the pages drawn ("RESO di DDT"): the job's documents come
    // from one menu action, of one kind.
    QString previewTitle() const override;
    void draw(report::ReportCanvas& canvas) override;

    // The pages drawn for the current document (printed when DA_MENU is true).
    int CONTATORE_PAGINE = 0;

private:
    void stampaDocumento(const REC_DOCUMENTO& testata);
    void caricaDocumentoSalvato();
    void riga(const REC_DETTAGLIO& riga, const QStringList& linee);
    void nuovaPagina();
    void misura();
    void DISEGNA_PAGINA_RESO();
    void intestazioneA();
    void intestazioneB();
    void destinazione();

    DATI_STAMPA_RESO m_dati;
    bool m_logoInAlto = true; // layout A: the logo at the top left; else across the sheet
    bool m_scadenze = false;
    report::ReportCanvas* m_canvas = nullptr;
    QImage m_logo;
    REC_DOCUMENTO m_documento{};
    REC_DATI_DOCUMENTO m_generali{};
    bool m_importi = false; // STAMPA_IMPORTI: narrower descriptions

    pagina_trasporto::MISURE m_m;
    double m_y = 0;
    double m_altezzaRiga = 0;   // the line height of the font last set
    double m_pixelNotfat = 650; // the description wrap: its width in screen pixels
    double m_corpoNotfat = 9;   // and its bold Arial size
    double m_corpoDescrizione = 9;
};

// The print job to the preview at the settings' zoom, its settings chosen by
// the kind of DOCUMENTO.
void BSTAMPAClick();

} // namespace FDOC_STAMPA_RESO
