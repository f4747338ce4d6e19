/*
 * Writes the groups of CSV fields that sales exports have in common and keeps their running
 * totals. An export calls the field functions in the order of its columns, since each appends to
 * the current line, and feeds TotaliEsportati as it goes: aggiungi once per document, litri once
 * per line, scrivi at the end. Missing values are written as a blank so the columns after them
 * keep their place. The form base class fixes mode and deposit when shown and checks the period
 * before an export runs.
 */
#include "reports/UKIT_ESPORTA_VENDITE.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TOTALI.h"
#include "platform/files/DayCount.h"
#include "reports/UKIT_RIEPILOGHI.h"

#include <QTime>

#include <cmath>

// Named after the unit: the sources of a batch are compiled together.
namespace kit_esporta_vendite {

constexpr double PRIMO_GIORNO_RITIRO = 40000;
constexpr int SECONDI_GIORNO = 86400;

std::string data(double giorni)
{
    return files::formatDayCount(giorni).toStdString();
}

} // namespace kit_esporta_vendite

// A linked number of 0 or less means no invoice; the date is then not looked at.
std::string FATTURA_DEL_DOCUMENTO(const REC_DOCUMENTO& documento)
{
    if (documento.NUMERO_COLLEGATO <= 0)
        return " ";
    return std::to_string(documento.NUMERO_COLLEGATO) + " del " + kit_esporta_vendite::data(documento.DATA_COLLEGATA);
}

std::string DATA_ORA_SPEDIZIONE(const REC_DATI_DOCUMENTO& dati)
{
    using namespace kit_esporta_vendite;
    if (dati.DATA_RITIRO <= PRIMO_GIORNO_RITIRO)
        return " ";
    // Only the fraction of the day counts: 0.75 * 86400 = 64800 seconds, or 18:00:00. The
    // remainder turns a fraction that rounds up to a full 86400 into 00:00:00; the date written
    // beside it does not move.
    const long secondi = std::lround((dati.ORA_RITIRO - std::floor(dati.ORA_RITIRO)) * SECONDI_GIORNO) % SECONDI_GIORNO;
    const QString ora = QTime(0, 0).addSecs(static_cast<int>(secondi)).toString(QStringLiteral("HH:mm:ss"));
    return data(dati.DATA_RITIRO) + " - " + ora.toStdString();
}

void CSV_DESTINATARIO_VENDITA(const dati::DocumentoDaEsportare& d, FileCsv& csv)
{
    const REC_DOCUMENTO& t = d.documento;
    const auto& righe = d.dati.DESTINAZIONE;
    CSV_TITOLARE_DOCUMENTO(d, csv);
    // Each of the five address lines keeps its separating blank even when empty, so the field may
    // contain runs of blanks.
    csv.campo({t.CODICE_DESTINATARIO.trimmedBytes()})
        .intero(t.ID_DEPOSITO_DESTINAZIONE)
        .campo({righe[0].trimmedBytes(), " ", righe[1].trimmedBytes(), " ", righe[2].trimmedBytes(), " ",
                righe[3].trimmedBytes(), " ", righe[4].trimmedBytes()})
        .intero(t.MAGAZZINO_SCARICO);
}

void CSV_AGENTE_NOTE_VENDITA(const dati::DocumentoDaEsportare& d, const NomiAgenti& agenti, FileCsv& csv)
{
    // Looked up with find because a document may have no agent or a code not in the list; either
    // way the field is written as a blank.
    const auto agente = agenti.find(d.documento.AGENTE);
    csv.testo(agente == agenti.end() ? QStringLiteral(" ") : agente->second)
        .campo({d.dati.NOTE.trimmedBytes()})
        .campo({d.dati.RIFERIMENTI.trimmedBytes()});
}

void CSV_SPEDIZIONE_VENDITA(const dati::DocumentoDaEsportare& d, FileCsv& csv)
{
    const REC_DATI_DOCUMENTO& g = d.dati;
    csv.campo({g.ASPETTO_BENI.trimmedBytes()})
        .campo({g.TRASPORTO_A_MEZZO.trimmedBytes()})
        .campo({g.PORTO.trimmedBytes()})
        .intero(g.NUMERO_COLLI)
        .numero(g.PESO_NETTO, 5)
        .numero(g.PESO_LORDO, 5)
        .campo({DATA_ORA_SPEDIZIONE(g)})
        .campo({g.VETTORE.trimmedBytes()})
        .campo({g.MODALITA_PAGAMENTO_FE.trimmedBytes()});
}

void CSV_RIGA_TRASPORTO(const dati::DocumentoDaEsportare& d, const REC_DETTAGLIO& riga, FileCsv& csv)
{
    csv.campo({FATTURA_DEL_DOCUMENTO(d.documento)});
    CSV_ARTICOLO_DOCUMENTO(riga, csv);
    // The split payment mark comes from the document, so it is the same on all its lines, while
    // the gift VAT mark below is decided line by line.
    csv.campo({NUMERO_CON_TESTO(riga.ALIQUOTA_IVA, 2, d.splitPayment() ? " (S)" : "")})
        .numero(riga.PREZZO, 5)
        .numero(riga.QUANTITA, 3)
        .numero(riga.RESO, 3)
        .campo({NUMERO_CON_TESTO(riga.OMAGGI, 3, riga.IVA_OMAGGI == 1 ? " (+IVA)" : "")});
}

// Call it once per document, not per line, or the sums count the document again. The returned
// reference is to m_documento, which the next call overwrites. The totals are computed before the
// sums are touched, so a document that throws adds nothing.
const dati::Totali& TotaliEsportati::aggiungi(const dati::DocumentoDaEsportare& d, bool negativi)
{
    m_documento = dati::TOTALI_DEL_DOCUMENTO(d.documento, d.righe, false);
    if (negativi) {
        m_documento.totale = -m_documento.totale;
        m_documento.imponibile = -m_documento.imponibile;
        m_documento.iva = -m_documento.iva;
    }
    m_totale += m_documento.totale;
    m_imponibile += m_documento.imponibile;
    m_iva += m_documento.iva;
    return m_documento;
}

// Both returns and adds up, so a second call for the same line counts its litres twice. With 1
// gift, 12 sold, 2 returned and a volume of 0.75 it gives 11 * 0.75 = 8.25.
double TotaliEsportati::litri(const REC_DETTAGLIO& riga)
{
    const double litri = (riga.OMAGGI + riga.QUANTITA - riga.RESO) * riga.VOLUME;
    m_litri += litri;
    return litri;
}

void TotaliEsportati::scrivi(int primaDeiLitri, int primaDelTotale, FileCsv& csv) const
{
    // The semicolon counts place the figures under their columns and must follow any change to an
    // export's columns. With 15 and 33, the litres land in the 16th field and the total in the
    // 49th.
    csv.aggiungi(QLatin1Char(' ') + QString(primaDeiLitri, QLatin1Char(';')))
        .aggiungi(numeri::REALE_A_TESTO(5, m_litri))
        .aggiungi(QString(primaDelTotale, QLatin1Char(';')))
        .numero(m_totale, 2)
        .numero(m_imponibile, 2)
        .numero(m_iva, 2)
        .fineRiga();
}

TFESPORTA_CSV_VENDITE::TFESPORTA_CSV_VENDITE(const QString& nomeForm, const QString& nomeCsv,
                                             const QString& etichettaDal, std::int32_t modoDeposito,
                                             std::function<QString()> pagina)
    : TFESPORTA_CSV({.nomeForm = nomeForm,
                     .titolo = QStringLiteral("Ricerca"),
                     .nomeCsv = nomeCsv,
                     .etichettaDal = etichettaDal,
                     .etichettaAl = QStringLiteral("al "),
                     .paginaSecondoModo = std::move(pagina)}),
      m_modoDeposito(modoDeposito)
{
}

void TFESPORTA_CSV_VENDITE::FormShow()
{
    // MODO is copied once here, so a later change to the global does not affect a form already
    // shown.
    m_modo = MODO;
    // The test for 0 keeps a form without a deposit mode from matching when MODO itself is 0.
    const bool conDeposito = m_modoDeposito != 0 && m_modo == m_modoDeposito;
    m_deposito = conDeposito ? DEPOSITO_CORRENTE.INTER1 : 0;
    m_nomeDeposito = conDeposito ? DEPOSITO_CORRENTE.RAGSOC.text().trimmed() : QString();
    // Comes last, so that deposito() and modo() already give this showing's values while the base
    // class sets up the form.
    TFESPORTA_CSV::FormShow();
}

bool TFESPORTA_CSV_VENDITE::leggiCriteri()
{
    if (ANNI_GESTITI(periodo()))
        return true;
    DALLADATA->setFocus();
    return false;
}
