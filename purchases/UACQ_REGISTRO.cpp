/*
 * Turns a computed purchase VAT register into landscape pages and runs the form behind it.
 * BCONFClick() computes the register, writes its file, warns about rates left without a column and
 * then previews a StampaRegistroAcquisti built on that same register. The job computes no amounts:
 * draw() goes through the sections, gives each a table of its own and hands every row's texts over
 * in the order of colonne(). The page headings depend on state that changes while the rows go in,
 * the page counter and the rate titles, so the order of the calls in draw() matters.
 */
#include "purchases/UACQ_REGISTRO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "core/UKIT_STAMPA_REGISTRO_IVA.h"
#include "platform/files/DayCount.h"
#include "platform/report/ColumnTable.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScopedValueRollback>

namespace stampa_registro_acquisti {

using dati::IMPORTI_REGISTRO;

// The page (dati::PAGINA_REGISTRO), in line heights from the top: the title,
// the company line, the heading's rules and the first line of its titles; the
// pens in millimetres (one dot and two).
constexpr double RIGA_TITOLO = 3;
constexpr double RIGA_DITTA = 5;
constexpr dati::IntestazioneRegistro RIGHE_INTESTAZIONE{6, 9, 7, 0.1, 0.2};

// The columns: date over progressive, document date over number, supplier
// over its identification, total, five rate columns and the non-deductible
// costs (taxable over VAT), exempt amounts over their VAT codes.
constexpr int COL_TOTALE = 3;
// Index into colonne(): the four fixed columns stand at 0 to 3, so the first rate column is 4 and,
// with five of them, the last is 8. A column added or moved in colonne() must move these constants
// too.
constexpr int COL_PRIMA_ALIQUOTA = 4;
constexpr int COL_INDEDUCIBILI = 9;
constexpr int COL_ESENTI = 10;

QList<report::TableColumn> colonne()
{
    using report::Align;
    QList<report::TableColumn> c = {
        {QStringLiteral("Data reg.\nNr. progr."), 9, Align::Center},
        {QStringLiteral("Data e Nr.\nDocumento"), 9, Align::Center, dati::ADATTA_REGISTRO},
        {QStringLiteral("Fornitore"), 42, Align::Center, dati::ADATTA_REGISTRO},
        {QStringLiteral("Importo\nTotale"), 9, Align::Right, {}, {}, 8},
    };
    // The rate columns start without a title, because the rates differ from page to page; draw()
    // names them through TITOLI_ALIQUOTE as the rows go in.
    for (int k = 0; k < dati::COLONNE_ALIQUOTE; ++k)
        c.push_back({QString(), 12, Align::Right, {}, {}, 8, 11.5});
    c.push_back({QStringLiteral("Costi\nindeducibili\nImponibile IVA"), 12, Align::Right, {}, {}, 8, 11.5});
    c.push_back({QStringLiteral("Esente,\nnon imponib.,\nfuori campo"), 11, Align::Right, dati::ADATTA_REGISTRO,
                 Align::Center, 10, 5.5});
    return c;
}

QString testo(const auto& campo)
{
    return campo.text().trimmed();
}

QString data(double giorno)
{
    return files::formatDayCount(giorno);
}

// The cells of one row, in the order of colonne(): four built here, the rate, cost and exempt ones
// appended by TESTI_IMPORTI. A line feed splits a cell into its upper and lower line, as the
// titles do.
QStringList testiRiga(const dati::RigaRegistroAcquisti& r)
{
    const REC_DOCUMENTO& d = r.documento;
    // Only a document whose ESIGIBILITA_IVA is "R" once trimmed gets the "r" mark; for the others
    // the text stays empty.
    const QString r_ = testo(d.ESIGIBILITA_IVA) == QLatin1String("R") ? QStringLiteral("r") : QString();
    return QStringList{
               data(d.DATA) + QLatin1Char('\n') + QString::number(r.progressivo),
               data(d.DATA_RIFERIMENTO) + QLatin1Char('\n') + testo(d.RIFERIMENTO),
               dati::DITTA_REGISTRO(d),
               numeri::FORMATTA_NUMERO(0, 2, r.importi.TOTALE),
           }
        + dati::TESTI_IMPORTI(r.importi, r.codiciEsenti, r_);
}

} // namespace stampa_registro_acquisti

// The register is kept by reference and must outlive the job; the company record and the title's
// ending are the job's own copies.
StampaRegistroAcquisti::StampaRegistroAcquisti(const dati::RegistroAcquisti& registro, const REC_SEDE& intestazione,
                                               int primaPagina, QString dopoTitolo)
    : m_registro(registro)
    , m_intestazione(intestazione)
    , m_primaPagina(primaPagina)
    , m_dopoTitolo(std::move(dopoTitolo))
{
}

void StampaRegistroAcquisti::draw(report::ReportCanvas& canvas)
{
    using namespace stampa_registro_acquisti;
    const dati::PaginaRegistro p = dati::PAGINA_REGISTRO(canvas, RIGHE_INTESTAZIONE);
    const double h = p.h;

    const QString periodo = QStringLiteral("dal ") + data(m_registro.dal) + QStringLiteral("  al ") + data(m_registro.al);
    const QString ditta = dati::RIGA_DITTA_REGISTRO(m_intestazione);
    // Declared outside the loop so that the numbering runs on across the sections: from 5, the
    // headings read "Pag. 5", "Pag. 6" and so on. At 0 or below nothing is printed and the counter
    // never moves.
    int pagina = m_primaPagina;

    for (const dati::SezioneAcquisti& sezione : m_registro.sezioni) {
        // Section 0 uses the page already open; a new page before it would leave a blank sheet in
        // front.
        if (sezione.sezione > 0)
            canvas.newPage();
        const QString titolo = QStringLiteral("Registro acquisti e spese ") + periodo
            + dati::SUFFISSO_SEZIONE_ACQUISTI(sezione.sezione) + m_dopoTitolo;
        // The heading is drawn when a page is finished, not here, so it captures by reference and
        // the locals it uses must live until tabella.finish(). It also advances the page number,
        // one step a call.
        report::ColumnTable tabella(canvas, p.tabella, colonne(), [&](report::ReportCanvas& c) {
            c.drawText(p.centro, RIGA_TITOLO * h, titolo, report::Align::Center);
            if (pagina > 0)
                c.drawText(p.destra, RIGA_TITOLO * h, QStringLiteral("Pag. ") + QString::number(pagina++),
                           report::Align::Right);
            c.drawText(p.sinistra, RIGA_DITTA * h, ditta);
        });
        // Clears the rate titles before the first row, so a section doesn't start with rates it
        // has not met.
        dati::TITOLI_ALIQUOTE(tabella, COL_PRIMA_ALIQUOTA, {});
        for (const dati::RigaRegistroAcquisti& riga : sezione.righe) {
            // The row goes in before its rates are set as titles: if it closes a page, that page's
            // heading still shows the rates up to the row before.
            tabella.addRow(testiRiga(riga), {.bold = riga.importi.TOTALE < dati::TOTALE_IN_GRASSETTO});
            dati::TITOLI_ALIQUOTE(tabella, COL_PRIMA_ALIQUOTA, riga.colonne);
        }

        dati::STAMPA_TOTALI_REGISTRO(
            tabella, {2, COL_TOTALE, COL_PRIMA_ALIQUOTA, p.destra, h, p.pennaDoppia},
            {QStringLiteral("Totali acquisti e spese dal "), QStringLiteral("Riporti acquisti e spese dal "),
             QStringLiteral("Totali acquisti/spese dal ")},
            m_registro.dal, m_registro.al, sezione.periodo, sezione.precedenti, sezione.conPrecedenti());
        // The last page takes the rates of the whole section. This has to come before finish(),
        // which draws that page's heading.
        dati::TITOLI_ALIQUOTE(tabella, COL_PRIMA_ALIQUOTA, sezione.COLONNE_ALIQUOTA);
        tabella.finish();
    }
}

TFACQ_REGISTRO::TFACQ_REGISTRO()
    : TFACQ_REGISTRO(QStringLiteral("FACQ_REGISTRO"))
{
}

TFACQ_REGISTRO::TFACQ_REGISTRO(const QString& nome)
    : TFREGISTRO_IVA(nome, QStringLiteral("Registro acquisti e spese"), QStringLiteral("Documenti registrati dal"))
{
}

// Computes, saves and previews the register; a failure in the first two steps goes back to the
// first date without a preview.
void TFACQ_REGISTRO::BCONFClick()
{
    if (m_inCorso)
        return;
    // The message and the preview below can let a second click in while this one is still running;
    // the flag turns it away and is put back on every way out.
    const QScopedValueRollback<bool> inCorso(m_inCorso, true);
    std::optional<dati::RegistroAcquisti> registro;
    REC_SEDE intestazione;
    // The wait cursor lives only inside this block, so it is gone before a message or the preview
    // opens. The file is written in here too: if that fails, nothing is printed.
    const bool calcolato = OPERAZIONE_PROTETTA([&] {
        const ui::WaitCursor clessidra;
        intestazione = dati::CARICA_INTESTAZIONE();
        registro = dati::CALCOLA_REGISTRO_ACQUISTI(m_dal, m_al, conto());
        dati::SCRIVI_FILE_REGISTRO_ACQUISTI(*registro);
    });
    if (!calcolato) {
        DADAT->setFocus();
        return;
    }
    const QString avviso = dati::AVVISO_ALIQUOTE_SENZA_COLONNA(*registro);
    if (!avviso.isEmpty())
        ui::information(avviso);
    StampaRegistroAcquisti stampa(*registro, intestazione, m_primaPagina, dopoTitolo());
    // The result is not looked at, so dopoLaStampa() follows a failed preview as well.
    OPERAZIONE_PROTETTA(
        [&] { report::preview(stampa, report::PreviewZoom::pageWidth(), report::PdfFromPreview::Offered); });
    dopoLaStampa();
}

void MOSTRA_ACQ_REGISTRO()
{
    ui::Form::instance<TFACQ_REGISTRO>().showModal();
}
