#pragma once

// The sales document printer: invoices (kinds 1 to 6), credit notes (7, 8),
// customer orders (17) and pro forma invoices (20, 21) on A4 portrait pages, to
// the preview or silently to a PDF file.
//
// How a caller prints: it writes the headers of the documents to print into
// TEMP "DOCUMENTO_TRASPORTO.DAT" (one REC_DOCUMENTO each, printed in file order;
// a saved document needs only its ID, TIPO, DATA, NUMERO, MAGAZZINO_SCARICO and
// the party fields; a header of ID 0 is printed from DATI_DOCUMENTO and TEMP
// "DETTAGLI.DAT" as the caller left them), sets MODO_STAMPA ('R' the PDF file
// named after DOCUMENTO, ' ' the preview) and DA_MENU (false: pages numbered
// over the run with their total; true: per document), then calls
// FFAT_STAMPA_ACCOMPAGNATORIA::BSTAMPAClick(). A file that cannot be read ends
// the run with files::FileError and no PDF file is written.

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UKIT_STAMPA_DOCUMENTI.h"
#include "platform/report/ReportJob.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>
#include <vector>

namespace report {
class ReportCanvas;
}

namespace FFAT_STAMPA_ACCOMPAGNATORIA {

// One exemption met in the lines of the document being printed.
using ESENZIONE = stampa::ESENZIONE;

// The print run over the headers of TEMP "DOCUMENTO_TRASPORTO.DAT". The
// settings and the company header are those loaded by CARICA_DATI_STAMPA.
// Every draw starts afresh: drawn again (printing from the preview) it gives the
// same pages and the same work files.
class STAMPA_DOCUMENTI : public report::ReportJob {
public:
    QPageLayout::Orientation orientation() const override { return QPageLayout::Portrait; }
    QString title() const override { return QStringLiteral("fattura"); }
    void draw(report::ReportCanvas& canvas) override;

    // The pages drawn for the current document (printed when DA_MENU is true).
    int PAGINA_DOCUMENTO = 0;
    // The exemptions of the current document: five rows, the codes beyond them together.
    stampa::ESENZIONI_DOCUMENTO TABELLA_ESENZIONI;

private:
    // The frame of the page: P a page that goes on, T the last of the document.
    void DISEGNA_PAGINA(QChar modo);
    void MISURE_PAGINA();
    void IMPOSTA_CARATTERE(double punti);
    // The largest size from 10 pt down in steps of 0.5 at which the text fits.
    void ADATTA_FONT_COLONNA(const QString& testo, const QString& famiglia, bool grassetto, double larghezza);

    void stampaDocumento(const REC_DOCUMENTO& testata, bool primo);
    void caricaDocumentoSalvato();
    void misuraDescrizioni(const std::vector<REC_DETTAGLIO>& righe);
    void stampaRiga(REC_DETTAGLIO riga);
    void intestazioneGruppo(const REC_DETTAGLIO& riga);
    void nuovaPagina();
    void filigrane(double colonna, double riga);
    QString testoRiga(const REC_DETTAGLIO& riga, bool registraEsenzione);
    QStringList righeTesto(const QString& testo) const;

    // The logo as large as the box allows, its proportions kept; empty without a logo.
    QSizeF misuraLogo(double larghezza, double altezza) const;
    // Name, second name, street and town of the customer.
    void intestazioneA();
    void intestazioneB();
    void zonaTitolo();
    void griglia();
    void riquadroTrasporto();
    void notePagina();
    void zonaTotali();

    report::ReportCanvas* m_canvas = nullptr;
    REC_DOCUMENTO m_documento{};
    REC_DATI_DOCUMENTO m_dati{};
    std::optional<stampa::ESENZIONI_DOCUMENTO::Posto> m_slotRiga; // the exemption row of the line being composed
    QImage m_logo;
    std::vector<REC_DITTA> m_depositi; // for the causal's deposit text, read once a run

    bool PRIMA_RIGA_PAGINA = true;
    std::int32_t ULTIMO_GRUPPO_NUMERO = -100;
    std::int32_t ULTIMO_GRUPPO_TIPO = -100;
    double CORPO_DESCRIZIONE = 9;
    double m_ultimoCorpoMisurato = 8;

    double Y = 0;
    double C = 0, L = 0, R = 0;
    double o = 0, x = 0, r = 0, rT = 0;
    double m_limite = 0;
};

// Steps 1 to 3 of a run: the invoice settings into IMPOSTAZIONI_FATTURE (all 0
// or blank without "IMPFATTURE.DAT"), the two gift notes into TABELLA_APPOGGIO
// (exempt STR200, with VAT STR240), the company header into INTESTAZIONE,
// trimmed, and the register suffixes.
void CARICA_DATI_STAMPA();

// The file the run writes in PDF mode: NOME_PDF of DOCUMENTO, or with the
// mail-out marker in its ULTIMO_CODICE_SDI TEMP NOTA_CRED_<n>.PDF (kind 7) or
// FATT_<n>.PDF. Empty when the year of DOCUMENTO is not kept.
QString FILE_PDF();

// The print run: a PDF file when MODO_STAMPA is 'R' (put back to ' ' first),
// else the preview at the settings' zoom.
void BSTAMPAClick();

// The preview of a saved document marked as a copy: its header, with
// STATO_DOCUMENTO COPIA_STAMPA, the only record of the hand-over file, then the
// print run. A file that cannot be read or written throws files::FileError.
void ANTEPRIMA_COPIA(const REC_DOCUMENTO& documento);

} // namespace FFAT_STAMPA_ACCOMPAGNATORIA
