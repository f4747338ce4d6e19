#pragma once

// The purchase document printer: goods-in documents (kinds 11 and 14), deferred
// supplier invoices (12), accompanying invoices (13), cost documents (15),
// supplier credit notes (16) and received e-invoices and e-credit notes (98,
// 99), on A4 portrait pages, several documents in one job, shown in the
// maximised preview from which the user prints. A library below the editors:
// any subsystem links it and calls it without showing a form.
//
// How a caller prints: it writes the headers to print into TEMP
// "DOCUMENTO_ACQUISTO.DAT" (one REC_DOCUMENTO each, printed in file order, each
// on pages of its own; STATO_DOCUMENTO is the number of installments, whose due
// dates print only above 1, so COPIA_STAMPA prints none), sets DA_MENU (false:
// pages numbered over the job with their total; true: per document), then
// calls FACQ_STAMPA_DOC::BSTAMPAClick(). A registered header (ID above 0) is
// read from the register folder of its kind in the year of its DATA (kinds 98
// and 99: the converted e-invoice of the temporary folder, "1.DGD" and "1.DTT"
// for the header of ID 1 the e-invoice forms hand over); a header of ID 0 is printed from DATI_DOCUMENTO and TEMP
// "DETTAGLI.DAT" as the caller left them. Every file is read before anything
// is drawn or written: a file that cannot be read ends the job with
// files::FileError naming it, for the caller's error box, and a document with
// more than five VAT rates with TotaliRifiutati; nothing is written then.
// Afterwards TEMP "DETTAGLI.DAT" holds the lines of the last registered
// document printed, DATI_DOCUMENTO the general data of the last document, and
// TEMP "MAGAZZINI.TAB" the deposit list.

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UGLOBALI_TOTALI.h"
#include "platform/report/ReportJob.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace report {
class ReportCanvas;
}

namespace FACQ_STAMPA_DOC {

// The preview opens at least at this zoom, in percent, as the transport
// documents' does: settings never confirmed hold 0.
inline constexpr double ZOOM_MINIMO = 50;

// One document of the job as read: its header, general data and lines, trimmed
// as they print, and the totals of its lines.
struct DOCUMENTO_DA_STAMPARE {
    REC_DOCUMENTO testata{};
    REC_DATI_DOCUMENTO generali{};
    std::vector<REC_DETTAGLIO> righe;
    dati::Totali totali;
};

// What a job reads once, before it draws.
struct DATI_STAMPA_ACQUISTI {
    double zoom = ZOOM_MINIMO;          // DOUBL item 1 of "IMPFATTURE.DAT", ZOOM_MINIMO at least
    REC_SEDE INTESTAZIONE{};            // the own company, trimmed
    std::vector<REC_DITTA> MAGAZZINI;   // the deposit list of CREA_ELENCO_MAGAZZINI
    std::vector<REC_TABELLA> ALIQUOTE;  // "ALIQIVA.TAB"
    std::vector<DOCUMENTO_DA_STAMPARE> DOCUMENTI;
};

// Reads the invoice settings, the company header (never created), the VAT
// table, the hand-over file and every document it names; only when all of it
// was read, rewrites TEMP "MAGAZZINI.TAB" and TEMP "DETTAGLI.DAT" (the lines
// of the last registered document) and sets DATI_DOCUMENTO.
DATI_STAMPA_ACQUISTI CARICA_DATI_STAMPA_ACQUISTI();

// The print job over the documents read. It writes nothing; drawn again
// (printing from the preview) it gives the same pages.
class STAMPA_ACQUISTI : public report::ReportJob {
public:
    explicit STAMPA_ACQUISTI(DATI_STAMPA_ACQUISTI dati);

    QPageLayout::Orientation orientation() const override { return QPageLayout::Portrait; }
    QString title() const override { return QStringLiteral("fattura"); }
    void draw(report::ReportCanvas& canvas) override;

private:
    struct Stato;
    void stampaDocumento(report::ReportCanvas& canvas, const DOCUMENTO_DA_STAMPARE& documento);
    void stampaRiga(Stato& s, const REC_DETTAGLIO& riga);

    DATI_STAMPA_ACQUISTI m_dati;
};

// The print job to the preview at the invoice settings' zoom.
void BSTAMPAClick();

// The received e-invoice last converted, in this printer's layout: the first
// header of TEMP "APPELE.DAT" written as the only one of the hand-over file,
// then BSTAMPAClick (which reads the converted "1.DGD" and "1.DTT").
void ANTEPRIMA_FATTURA_CONVERTITA();

} // namespace FACQ_STAMPA_DOC
