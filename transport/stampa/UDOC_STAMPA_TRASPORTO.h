#pragma once

// The transport-document printer: XABs (kind 1, "Bolla di accompagnamento"),
// DDTs of the seat and of another deposit (2 and 10, "Documento di trasporto")
// and delivery notes (3, "Nota di consegna") on A4 portrait pages, several
// documents in one job, shown in the maximised preview from which the user prints.
//
// How a caller prints: it writes the headers to print into TEMP
// "DOCUMENTO_TRASPORTO.DAT" (one REC_DOCUMENTO each, printed in file order; a
// registered header, ID above 0, is read again from its register folder; a
// header of ID 0 is printed from DATI_DOCUMENTO and TEMP "DETTAGLI.DAT" as the
// caller left them; NUMERO 0 prints "anteprima" and the watermark), sets the
// kind of DOCUMENTO (it chooses the print settings of the whole job) and DA_MENU
// (false: pages numbered over the job with their total; true: per document),
// then calls FDOC_STAMPA_TRASPORTO::BSTAMPAClick(). A work or register file
// that cannot be read ends the job with files::FileError naming it.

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

namespace FDOC_STAMPA_TRASPORTO {

// What a job reads once: the print settings of the kind, the two gift notes of
// the invoice settings and the company header, trimmed.
struct DATI_STAMPA_TRASPORTO {
    REC_TABELLA IMPOSTAZIONI{};
    QString NOTA_OMAGGI_ESENTI; // characters 1-120 of STR240 of "IMPFATTURE.DAT", trimmed
    QString NOTA_OMAGGI_IVA;    // characters 121-240, trimmed
    REC_SEDE INTESTAZIONE{};
};

// Read, never created: a job writes nothing but TEMP "DETTAGLI.DAT".
DATI_STAMPA_TRASPORTO CARICA_DATI_STAMPA_TRASPORTO(std::int32_t tipo);

// The print job over the headers of TEMP "DOCUMENTO_TRASPORTO.DAT". Every draw
// starts afresh: drawn again (printing from the preview) it gives the same pages.
class STAMPA_TRASPORTO : public report::ReportJob {
public:
    explicit STAMPA_TRASPORTO(DATI_STAMPA_TRASPORTO dati);

    QPageLayout::Orientation orientation() const override { return QPageLayout::Portrait; }
    QString title() const override { return QStringLiteral("fattura"); }
    void draw(report::ReportCanvas& canvas) override;

    // Set by the first line with gifts, for the rest of the job: the frame
    // heads the gift column while it is set.
    bool OMAGGI_PRESENTI = false;
    // The pages drawn for the current document (printed when DA_MENU is true).
    int CONTATORE_PAGINE = 0;

private:
    void stampaDocumento(const REC_DOCUMENTO& testata);
    void caricaDocumentoSalvato();
    void nuovaPagina();
    void anteprima();
    QString testoRiga(const REC_DETTAGLIO& riga) const;
    QStringList aCapo(const QString& testo) const;
    void rigaSenzaImporti(const REC_DETTAGLIO& riga, const QStringList& linee);
    void rigaConImporti(const REC_DETTAGLIO& riga, const QStringList& linee);

    void PREPARA_NOTFAT();
    void ARIAL_GRASSETTO_TRASPORTO(double punti);
    void IMPOSTA_GEOMETRIA_TRASPORTO();
    const pagina_trasporto::MISURE& misure() const { return m_misure; }
    // Bold Arial ('A') or regular Times New Roman ('R') from 10 pt down until
    // the text is at most that wide; the font is left set.
    void ADATTA_TESTO_TRASPORTO(const QString& testo, QChar famiglia, double larghezza);
    // The frame of the page: 'P' a page the document goes on after, 'T' its last.
    void DISEGNA_PAGINA_TRASPORTO(QChar codice);

    void intestazione0();
    void intestazione1();
    void destinazioneCliente();
    void numeroData();
    void causale();
    void datiNotaConsegna();
    void numeroPagina();
    void griglia();
    void datiTrasporto();
    void totale();
    void note(QChar codice);
    QString testoDeposito(std::int32_t deposito, const char* prima) const;

    // column k and line k of the page
    double col(double k) const { return L + k * u; }

    DATI_STAMPA_TRASPORTO m_dati;
    int m_layout = 0;
    report::ReportCanvas* m_canvas = nullptr;
    QImage m_logo;
    std::vector<REC_DITTA> m_depositi;
    REC_DOCUMENTO m_documento{};
    REC_DATI_DOCUMENTO m_generali{};
    std::vector<REC_DETTAGLIO> m_righe; // the lines of the document being printed
    bool m_importi = false;             // STAMPA_IMPORTI

    // the wrapper NOTFAT: its width in screen pixels and its bold Arial size
    double m_pixelNotfat = 650;
    double m_corpoNotfat = 9;

    // The units of the page; h is also the line height of the font last set
    // for the rows.
    pagina_trasporto::MISURE m_misure;
    double &u = m_misure.u, &h = m_misure.h, &H = m_misure.H, &W = m_misure.W, &C = m_misure.C, &L = m_misure.L,
           &B = m_misure.B;
    double m_y = 0;
    double m_corpoDescrizione = 9; // d
    double m_corpoVettore = 10;    // the size the carrier line left
};

// The print job to the preview at the settings' zoom, its settings chosen by
// the kind of DOCUMENTO.
void BSTAMPAClick();

} // namespace FDOC_STAMPA_TRASPORTO
