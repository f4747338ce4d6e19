/*
 * Turns the fields of document, line and company records into the strings the printers place on a
 * sheet, and draws column titles and sets fitted fonts on the canvas. PIENO decides whether an
 * optional part, such as a second name or a fax number, appears, and NUMERO formats prices,
 * discounts and rates alike. The text functions keep no state; ESENZIONI_DOCUMENTO does, and its
 * calls come in pairs: POSTO finds or claims the row of a code, then AGGIUNGI adds the amount
 * there.
 */
#include "core/UKIT_STAMPA_DOCUMENTI.h"

#include "core/UGLOBALI_NUMERI.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/TextFit.h"

#include <QTime>

#include <cmath>
#include <utility>

namespace stampa {

// The empty string and a lone "!" both count as blank, as does a text whose first character sorts
// below "!". Letters and digits sort above it.
bool PIENO(const QString& testo)
{
    return testo.trimmed() > QLatin1String("!");
}

QString NUMERO(double valore)
{
    return numeri::FORMATTA_NUMERO(0, 0, valore);
}

QString ALMENO_DUE_DECIMALI(double valore)
{
    QString testo = NUMERO(valore);
    // The digits after the comma are the text's size less the comma's position less 1: "2,5" gives
    // 3 - 1 - 1 = 1 and gets one "0". Two digits or more pass unchanged.
    const qsizetype virgola = testo.indexOf(QLatin1Char(','));
    if (virgola < 0)
        testo += QStringLiteral(",00");
    else if (testo.size() - virgola - 1 == 1)
        testo += QLatin1Char('0');
    return testo;
}

QString TESTO_SCONTO(const REC_DETTAGLIO& riga)
{
    QString testo;
    if (riga.SCONTO1 > 0)
        testo = NUMERO(riga.SCONTO1);
    if (riga.SCONTO2 > 0)
        testo += QLatin1Char('+') + NUMERO(riga.SCONTO2);
    return testo;
}

double PREZZO_SCONTATO(const REC_DETTAGLIO& riga, double prezzo)
{
    // The second discount applies to what the first leaves: 10 and 5 on a price of 100 give 90 *
    // 100 * 95 / 10000 = 85.5, not 85. The result is not rounded here.
    return (100 - riga.SCONTO1) * prezzo * (100 - riga.SCONTO2) / 10000;
}

QString TESTO_IVA(const REC_DETTAGLIO& riga)
{
    // The small threshold in place of 0 lets a rate stored a hair above 0 still read "E"; a
    // negative one does too.
    return riga.ALIQUOTA_IVA < 0.00009 ? QStringLiteral("E") : NUMERO(riga.ALIQUOTA_IVA);
}

QString ORA_DEL_GIORNO(double giorni)
{
    // floor keeps the fraction from 0 up even for a negative count: 0.75 gives 64800 seconds,
    // "18:00", and so does -0.25. A fraction that rounds up to 86400 seconds wraps to "00:00".
    const double frazione = giorni - std::floor(giorni);
    return QTime(0, 0).addSecs(int(std::lround(frazione * 86400)) % 86400).toString(QStringLiteral("hh:mm"));
}

QStringList RIGHE_CLIENTE(const REC_DOCUMENTO& documento, const REC_DATI_DOCUMENTO& dati)
{
    QStringList righe{documento.RAGIONE_SOCIALE.text()};
    if (PIENO(documento.DENOMINAZIONE_2.text()))
        righe << documento.DENOMINAZIONE_2.text();
    righe << dati.INDIRIZZO.text() + QLatin1Char(' ') + dati.NUMERO_CIVICO.text();
    righe << dati.CAP.text() + QLatin1Char(' ') + dati.LOCALITA.text() + QLatin1Char(' ') + dati.PROVINCIA.text();
    return righe;
}

QString IDENTIFICATIVI_CLIENTE(const REC_DOCUMENTO& documento)
{
    QString fiscale;
    if (PIENO(documento.PARTITA_IVA.text()))
        fiscale = QStringLiteral("P.IVA ") + documento.PAESE_IVA.text() + documento.PARTITA_IVA.text() + QLatin1Char(' ');
    if (PIENO(documento.CODICE_FISCALE.text()))
        fiscale += QStringLiteral("C.F.") + documento.CODICE_FISCALE.text();
    return fiscale;
}

QStringList RIGHE_DITTA(const REC_SEDE& sede)
{
    QStringList righe{sede.RAGSOC.text()};
    if (PIENO(sede.DENOM2.text()))
        righe << sede.DENOM2.text();
    righe << sede.INDIRI.text() + QLatin1Char(' ') + sede.NUMCIV.text();
    righe << sede.CODPST.text() + QLatin1Char(' ') + sede.LOCALI.text() + QLatin1Char(' ') + sede.PROVIN.text();
    // a fax alone reads "Fax" and its number
    QString telefono;
    if (PIENO(sede.TELEFO.text()) || PIENO(sede.CELLUL.text()))
        telefono = QStringLiteral("Tel./Cell.") + sede.TELEFO.text() + QLatin1Char(' ') + sede.CELLUL.text();
    if (PIENO(sede.FAXNUM.text()))
        telefono += QStringLiteral(" Fax ") + sede.FAXNUM.text();
    if (PIENO(telefono))
        righe << telefono.trimmed();
    if (PIENO(sede.WEBIND.text()))
        righe << sede.WEBIND.text();
    if (PIENO(sede.E_MAIL.text()) || PIENO(sede.P_E_C_.text()))
        righe << sede.E_MAIL.text() + QLatin1Char(' ') + sede.P_E_C_.text();
    return righe;
}

QString RIGA_PARTITA_IVA(const REC_SEDE& sede)
{
    QString iva = QStringLiteral("P.IVA  IT") + sede.PARIVA.text();
    if (PIENO(sede.CODFIS.text()))
        iva += QStringLiteral(" Cod.Fisc.") + sede.CODFIS.text();
    return iva;
}

QString PARAGRAFO_DITTA(const REC_SEDE& sede, const QString& iban)
{
    // A part tested below brings its own separator in front, so a blank one leaves no stray dash.
    // The mail addresses must hold an "@" to appear, where the other optional parts need only pass
    // PIENO.
    QString testo = sede.RAGSOC.text() + QLatin1Char(' ') + sede.DENOM2.text() + QStringLiteral(" - ") + sede.INDIRI.text();
    if (PIENO(sede.NUMCIV.text()))
        testo += QStringLiteral(", ") + sede.NUMCIV.text();
    if (PIENO(sede.CODPST.text()))
        testo += QStringLiteral(" - ") + sede.CODPST.text();
    testo += QStringLiteral(" - ") + sede.LOCALI.text();
    if (PIENO(sede.PROVIN.text()))
        testo += QLatin1Char(' ') + sede.PROVIN.text();
    if (PIENO(sede.TELEFO.text()) || PIENO(sede.CELLUL.text()))
        testo += QStringLiteral(" - Tel./Cell. ") + sede.TELEFO.text() + QLatin1Char(' ') + sede.CELLUL.text();
    if (PIENO(sede.FAXNUM.text()))
        testo += QStringLiteral(" - Fax ") + sede.FAXNUM.text();
    if (sede.E_MAIL.text().contains(QLatin1Char('@')))
        testo += QStringLiteral(" - ") + sede.E_MAIL.text();
    if (sede.P_E_C_.text().contains(QLatin1Char('@')))
        testo += QStringLiteral(" - PEC ") + sede.P_E_C_.text();
    if (PIENO(sede.WEBIND.text()))
        testo += QStringLiteral(" - ") + sede.WEBIND.text();
    if (PIENO(iban))
        testo += QStringLiteral(" - IBAN: ") + iban;
    testo += QStringLiteral(" - P.IVA IT") + sede.PARIVA.text();
    if (PIENO(sede.CODFIS.text()))
        testo += QStringLiteral(" - Cod.Fisc. ") + sede.CODFIS.text();
    return testo;
}

ESENZIONI_DOCUMENTO::Posto ESENZIONI_DOCUMENTO::POSTO(const QString& codice)
{
    // Stored codes and the one sought take the same form, padded to 20 characters and cut there,
    // so two codes that differ only after the 20th share a row.
    const QString chiave = codice.leftJustified(20, QLatin1Char(' '), true);
    for (int k = 0; k < RIGHE; ++k)
        if (RIGA[std::size_t(k)].occupata && RIGA[std::size_t(k)].codice == chiave)
            return {k, false};
    // a row whose amount is still 0 belongs to its code all the same
    for (int k = 0; k < RIGHE; ++k) {
        ESENZIONE& riga = RIGA[std::size_t(k)];
        if (!riga.occupata) {
            riga.occupata = true;
            riga.codice = chiave;
            return {k, true};
        }
    }
    return {};
}

void ESENZIONI_DOCUMENTO::AGGIUNGI(const Posto& posto, double importo)
{
    // A negative row is POSTO's answer when the table is full. posto has to come from POSTO, since
    // its row indexes RIGA directly.
    if (posto.riga < 0)
        ALTRE += importo;
    else
        RIGA[std::size_t(posto.riga)].importo += importo;
}

double ESENZIONI_DOCUMENTO::TOTALE() const
{
    double totale = ALTRE;
    for (const ESENZIONE& riga : RIGA)
        totale += riga.importo;
    return totale;
}

void TITOLI_COLONNE(report::ReportCanvas& canvas, double L, double x, double y)
{
    canvas.setFont(QStringLiteral("Times New Roman"), 7);
    canvas.setBold(true);
    // 70, 78.5 and 95 stand midway between the rules of REGOLE_COLONNE at 66 and 74, 74 and 83, 90
    // and 100, which centres these titles over their cells.
    const std::pair<double, const char*> titoli[] = {
        {35, "Descrizione"}, {COLONNA_UM, "U.M."}, {70, "Quantità"}, {78.5, "Prezzo Un."},
        {COLONNA_SCONTO, "Sconto %"}, {95, "Imponibile"}, {COLONNA_IVA, "Al."}};
    for (const auto& [colonna, testo] : titoli)
        canvas.drawText(L + colonna * x, y, QString::fromUtf8(testo), report::Align::Center);
}

void ADATTA_CARATTERE(report::ReportCanvas& canvas, const QString& testo, const QString& famiglia, bool grassetto,
                      double larghezza, double passo)
{
    // Face, weight and the starting 10 points are set before shrinkToWidth gets the canvas,
    // because a text's width depends on them. The font stays set on the canvas for the caller's
    // drawing.
    canvas.setFont(famiglia, 10);
    canvas.setBold(grassetto);
    canvas.setFontSize(report::shrinkToWidth(canvas, testo, larghezza, {10, 4, passo}).pointSize);
}

} // namespace stampa
