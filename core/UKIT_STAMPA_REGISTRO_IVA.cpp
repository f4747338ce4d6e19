/*
 * Measures a register page from its font, builds the texts of its rows and headings, and draws the
 * totals blocks below the last row. PAGINA_REGISTRO comes first: its u and h, and the table layout
 * made from them, give the page its scale. TESTI_IMPORTI and the totals walk the amounts in the
 * same column order: the rates, INDEDUCIBILI, then ESENTI. The period's and the carried amounts
 * arrive already summed; only the progressive sum is made here.
 */
#include "core/UKIT_STAMPA_REGISTRO_IVA.h"

#include "core/UGLOBALI_NUMERI.h"
#include "platform/files/DayCount.h"
#include "platform/report/ReportCanvas.h"

#include <QDate>

namespace stampa_registro_iva {

constexpr double ALTEZZA_BLOCCO = 2.3; // a totals block and its rule, in lines
constexpr double RIGA_TITOLO_BLOCCO = 1.5;
constexpr double RIGA_IVA_BLOCCO = 2;
constexpr double RIGA_PRIMA_REGOLA = 0.1;

const QString FONT = QStringLiteral("Times New Roman");
constexpr double PUNTI = 8;
constexpr double DA_CENTRO_A_SINISTRA = 75;
constexpr double DA_CENTRO_A_DESTRA = 77;
constexpr double RIGHE_SOTTO_AL_LIMITE = 10; // the page limit above the bottom
constexpr double SECONDA_RIGA = 0.8;         // a row's second line under its first
constexpr double ALTEZZA_RIGA = 2;           // a row of two lines and its rule

// Trims the field's text, so that the isEmpty test and the joins below see no padding.
QString testo(const auto& campo)
{
    return campo.text().trimmed();
}

} // namespace stampa_registro_iva

namespace dati {

PaginaRegistro PAGINA_REGISTRO(report::ReportCanvas& canvas, const IntestazioneRegistro& i)
{
    using namespace stampa_registro_iva;
    // The font is set before anything is measured: u and h come from it, and the table's positions
    // below are built from both.
    canvas.setFont(FONT, PUNTI);
    canvas.setPen({Qt::black, Qt::SolidLine, i.penna});
    PaginaRegistro p;
    p.u = canvas.textWidth(QStringLiteral("Z"));
    p.h = canvas.lineHeight();
    p.centro = canvas.pageWidth() / 2;
    p.sinistra = p.centro - DA_CENTRO_A_SINISTRA * p.u;
    p.destra = p.centro + DA_CENTRO_A_DESTRA * p.u;
    p.pennaDoppia = {Qt::black, Qt::SolidLine, i.pennaDoppia};

    report::TableLayout& d = p.tabella;
    d.left = p.sinistra;
    d.unit = p.u;
    d.headingTop = i.primaRegola * p.h;
    d.headingBottom = i.secondaRegola * p.h;
    d.titleBaseline = i.titoliColonne * p.h;
    d.titleAlign = report::Align::Center;
    d.boldTitles = true;
    d.columnRules = report::ColumnRules::DownToLastRow;
    d.headingPen = p.pennaDoppia;
    d.headingWhenFinished = true;
    d.firstRowTop = d.headingBottom;
    d.rowBaseline = p.h;
    d.lineSpacing = SECONDA_RIGA * p.h;
    // rowHeight covers a row's first line and lineSpacing adds the second: 1.2 h + 0.8 h make the
    // 2 h of ALTEZZA_RIGA.
    d.rowHeight = (ALTEZZA_RIGA - SECONDA_RIGA) * p.h;
    d.rowRules = report::RowRules::UnderEachRow;
    d.skipEmptyTexts = true;
    d.bottomLimit = canvas.pageHeight() - RIGHE_SOTTO_AL_LIMITE * p.h;
    return p;
}

QString DITTA_REGISTRO(const REC_DOCUMENTO& d)
{
    using stampa_registro_iva::testo;
    QString ditta = testo(d.RAGIONE_SOCIALE);
    if (!testo(d.DENOMINAZIONE_2).isEmpty())
        ditta += QLatin1Char(' ') + testo(d.DENOMINAZIONE_2);
    return ditta + QLatin1Char('\n') + testo(d.PAESE_IVA) + QLatin1Char(' ') + testo(d.PARTITA_IVA)
        + QStringLiteral(" - ") + testo(d.CODICE_FISCALE);
}

QString RIGA_DITTA_REGISTRO(const REC_SEDE& s)
{
    using stampa_registro_iva::testo;
    QString ditta;
    for (const QString& parte : {testo(s.RAGSOC), testo(s.DENOM2), testo(s.INDIRI), testo(s.NUMCIV), testo(s.CODPST),
                                 testo(s.LOCALI)})
        ditta += parte + QLatin1Char(' ');
    return ditta + testo(s.PROVIN) + QStringLiteral(" - ") + testo(s.PARIVA) + QStringLiteral(" - ")
        + testo(s.CODFIS);
}

QString TITOLO_COLONNA_ALIQUOTA(double aliquota)
{
    return QStringLiteral("Aliquota ") + ALIQUOTA_COLONNA(aliquota) + QStringLiteral("%\nImponibile\nI.V.A.");
}

void TITOLI_ALIQUOTE(report::ColumnTable& tabella, int prima, const ColonneAliquota& aliquote)
{
    for (int k = 0; k < COLONNE_ALIQUOTE; ++k)
        tabella.setTitle(prima + k, TITOLO_COLONNA_ALIQUOTA(aliquote[std::size_t(k)]));
}

QStringList TESTI_IMPORTI(const IMPORTI_REGISTRO& importi, const QString& codiciEsenti, const QString& dopoIva)
{
    QStringList t;
    for (int k = 0; k <= IMPORTI_REGISTRO::INDEDUCIBILI; ++k) {
        // The line feed stays even when an amount is blank, so the VAT keeps to the cell's second
        // line; dopoIva is left out when there is no VAT text for it to follow.
        const QString iva = IMPORTO_REGISTRO(importi.IVA[std::size_t(k)]);
        t << IMPORTO_REGISTRO(importi.IMPONIBILE[std::size_t(k)]) + QLatin1Char('\n')
                + (iva.isEmpty() ? iva : iva + dopoIva);
    }
    t << IMPORTO_REGISTRO(importi.IMPONIBILE[IMPORTI_REGISTRO::ESENTI]) + QLatin1Char('\n') + codiciEsenti;
    return t;
}

void STAMPA_TOTALI_REGISTRO(report::ColumnTable& tabella, const DisposizioneTotali& d, const TitoliTotali& titoli,
                            double dal, double al, const IMPORTI_REGISTRO& periodo, const IMPORTI_REGISTRO& riporto,
                            bool conRiporto)
{
    using namespace stampa_registro_iva;
    const double h = d.h;
    // Shared by the blocks through the lambda's reference capture: the rule at 0.1 h opens the
    // first block only, and a later block stands under the closing rule of the one before.
    bool primo = true;
    const auto blocco = [&](const QString& titolo, const IMPORTI_REGISTRO& importi, bool grassetto) {
        tabella.drawUnder(ALTEZZA_BLOCCO * h, d.colonnaTotale, [&](report::ReportCanvas& c, double y) {
            c.setPen(d.penna);
            const double daTotale = tabella.edge(d.colonnaTotale);
            if (primo)
                c.drawLine(daTotale, y + RIGA_PRIMA_REGOLA * h, d.destra, y + RIGA_PRIMA_REGOLA * h);
            primo = false;
            c.setBold(grassetto);
            // 1.5 h puts the title and the total midway between the taxable line at 1 h and the
            // VAT line at 2 h.
            tabella.drawCell(d.colonnaTitolo, titolo, y + RIGA_TITOLO_BLOCCO * h);
            tabella.drawCell(d.colonnaTotale, numeri::FORMATTA_NUMERO(0, 2, importi.TOTALE),
                             y + RIGA_TITOLO_BLOCCO * h);
            for (int k = 0; k <= IMPORTI_REGISTRO::ESENTI; ++k)
                tabella.drawCell(d.primaAliquota + k, IMPORTO_REGISTRO(importi.IMPONIBILE[std::size_t(k)]), y + h);
            // This loop ends at INDEDUCIBILI, as the exempt column has no VAT to show.
            for (int k = 0; k <= IMPORTI_REGISTRO::INDEDUCIBILI; ++k)
                tabella.drawCell(d.primaAliquota + k, IMPORTO_REGISTRO(importi.IVA[std::size_t(k)]),
                                 y + RIGA_IVA_BLOCCO * h, true);
            c.drawLine(daTotale, y + ALTEZZA_BLOCCO * h, d.destra, y + ALTEZZA_BLOCCO * h);
        });
    };
    // The year is that of the first day, dal, also when the period ends in a later year.
    const QString primoGennaio = QStringLiteral("01/01/") + QString::number(files::dateFromDayCount(dal).year());
    const QString fine = QStringLiteral(" al ") + files::formatDayCount(al);
    blocco(titoli.periodo + files::formatDayCount(dal) + fine, periodo, true);
    if (!conRiporto)
        return;
    // Summed on a copy, since the carried block below still prints riporto by itself.
    IMPORTI_REGISTRO progressivi = riporto;
    progressivi.somma(periodo);
    // For a period from 1 April to 30 June the carried block reads 01/01 to 31/03, dal - 1 being
    // the last day before the period, and the progressive one 01/01 to 30/06.
    blocco(titoli.riporto + primoGennaio + QStringLiteral(" al ") + files::formatDayCount(dal - 1), riporto, false);
    blocco(titoli.progressivo + primoGennaio + fine, progressivi, false);
}

} // namespace dati
