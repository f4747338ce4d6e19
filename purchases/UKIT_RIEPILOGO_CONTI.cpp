/*
 * Adds up document lines and payments into one row per account, then gives the same rows to a
 * record file, a CSV and a printed list. IMPORTI_RIGA_CONTO turns a line into amounts,
 * RiepilogoConti gathers them, and SCRIVI_RIEPILOGO_CONTI stores the result. The form's cerca gets
 * the rows from riepiloga, which a derived form supplies, and builds the CSV and the list from
 * them. Rows come out in code order only while lines are posted before the payments that open rows
 * at the end.
 */
#include "purchases/UKIT_RIEPILOGO_CONTI.h"

#include "core/UCSV.h"
#include "core/UGLOBALI.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/URECORD.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <utility>

// Named after the unit: the sources of a batch are compiled together.
namespace kit_riepilogo_conti {

const QString NOME_CSV = QStringLiteral("RIEP_PIANO_CONTI.CSV");
const QString NOME_DOCUMENTI = QStringLiteral("DOCUMENTI.DAT");
const QString NON_INDICATO = QStringLiteral("NON INDICATO");

// Two accounts are the same within this much; a new one goes before the first
// code greater by more than INSERIMENTO; a code not above NESSUN_CONTO is none.
constexpr double STESSO_CONTO = 0.00009;
constexpr double INSERIMENTO = 0.000001;
constexpr double NESSUN_CONTO = 0.0000001;
constexpr double ALIQUOTA_NULLA = 0.0001;
constexpr int DECIMALI_CONTO = 5;
constexpr int DECIMALI_PREZZO = 5;
constexpr int DECIMALI_IMPORTO = 2;
// One decimal fewer than in the CSV, so two codes that differ only in the fifth decimal can look
// alike on the printed list.
constexpr int DECIMALI_CONTO_STAMPATO = 4;
constexpr int CERCA_PER_REALE = 2; // CERCA_TABELLA by the first real

// The list, in line heights of its font from the top of the page and in
// widths of "Z" across it.
constexpr double CORPO = 10;
// Half of the 121 "Z" of the columns is 60.5, so the table stands almost centred; a change to the
// column widths calls for a change here too.
constexpr double SINISTRA = 60; // the table's left edge this far left of the page's centre
constexpr double RIGA_TITOLO = 3;
constexpr double TESTA_SOPRA = 4;
constexpr double TITOLI_COLONNE = 5;
constexpr double TESTA_SOTTO = 5.5; // also the top of the first row
const report::ReportPen PENNA_CORNICE{Qt::black, Qt::SolidLine, 2 * report::ReportPen{}.width};
const report::FontSizes ADATTA_CAUSALE{10, 4.5, 0.5};

double arrotonda(double valore, int decimali)
{
    return numeri::ARROTONDA(valore, decimali);
}

QString importo(double valore)
{
    return numeri::FORMATTA_NUMERO(0, DECIMALI_IMPORTO, valore);
}

} // namespace kit_riepilogo_conti

namespace dati {

std::optional<ImportiConto> IMPORTI_RIGA_CONTO(const REC_DETTAGLIO& riga, double quantita, double conto, bool negativo)
{
    using namespace kit_riepilogo_conti;
    const bool omaggiConIva = riga.OMAGGI > 0 && riga.IVA_OMAGGI == 1;
    // A line with quantity 0 passes when its gifts carry VAT, and then adds VAT alone: price 10, 2
    // gifts and a rate of 22 give taxable 0 and VAT 4.40.
    if (!(quantita > 0) && !omaggiConIva)
        return std::nullopt;
    // Price and quantity are rounded before they are multiplied, and the VAT starts from the
    // rounded taxable amount. Price 1.23456 by 3 is 3.70368, so 3.70; at 22% the VAT is 0.814, so
    // 0.81.
    const double prezzo = arrotonda(PREZZO_SCONTATO(riga), DECIMALI_PREZZO);
    quantita = arrotonda(quantita, DECIMALI_PREZZO);

    ImportiConto importi;
    importi.conto = conto;
    importi.imponibile = arrotonda(prezzo * quantita, DECIMALI_IMPORTO);
    if (riga.ALIQUOTA_IVA > ALIQUOTA_NULLA) {
        // The VAT of the gifts joins before the single rounding below. Price 10, quantity 3, 1
        // gift and a rate of 22 give 6.60 + 2.20 = 8.80 on a taxable amount of 30.
        double iva = importi.imponibile * riga.ALIQUOTA_IVA / 100;
        if (omaggiConIva)
            iva += prezzo * riga.OMAGGI * riga.ALIQUOTA_IVA / 100;
        importi.iva = arrotonda(iva, DECIMALI_IMPORTO);
    }
    // The sign changes after the rounding, so a negated line cancels an equal positive one to the
    // cent.
    if (negativo) {
        importi.imponibile = -importi.imponibile;
        importi.iva = -importi.iva;
    }
    return importi;
}

std::vector<REC_TABELLA> CONTI_DEL_PIANO(const QString& tabella)
{
    // The order of the file is kept and matters, because nuovaRiga takes the first entry that
    // matches.
    return files::readRecords<REC_TABELLA>(files::joinPath(CARTELLA_DATI_GEN, tabella));
}

RiepilogoConti::RiepilogoConti(std::vector<REC_TABELLA> conti)
    : m_conti(std::move(conti))
{
}

// The pointer leads into m_righe and holds only until a row is added; the callers use it at once
// and return.
REC_DOCUMENTO* RiepilogoConti::riga(double conto)
{
    using namespace kit_riepilogo_conti;
    // The account's row wherever it stands: over several years an account met
    // first in a payment or a takings stands among those rows, after greater
    // codes.
    if (const auto trovata = m_trovate.find(conto); trovata != m_trovate.end())
        return &m_righe[static_cast<std::size_t>(trovata->second)];
    // The first row within reach wins, not the nearest: with rows 1.00000 and 1.00015, account
    // 1.00008 goes to 1.00000 although the other is closer.
    const auto r = std::find_if(m_righe.begin(), m_righe.end(), [&](const REC_DOCUMENTO& d) {
        return std::fabs(d.VALORE_ELENCO - conto) < STESSO_CONTO;
    });
    // A miss is not remembered. registraInCoda adds rows without clearing m_trovate, so a stored
    // miss would hide the row added after it and the account would get a second one.
    if (r == m_righe.end())
        return nullptr;
    // A position is kept rather than a pointer, since it stays right when push_back moves the
    // vector to new memory.
    m_trovate.emplace(conto, r - m_righe.begin());
    return &*r;
}

REC_DOCUMENTO RiepilogoConti::nuovaRiga(const ImportiConto& importi) const
{
    using namespace kit_riepilogo_conti;
    REC_DOCUMENTO r;
    AZZERA_DOCUMENTO(r);
    r.SCADENZA_RATA_1 = importi.imponibile;
    r.SCADENZA_RATA_2 = importi.iva;
    // Rounding shifts the code by about 0.000005 at most, far less than STESSO_CONTO, so riga
    // still finds this row from the unrounded account.
    r.VALORE_ELENCO = arrotonda(importi.conto, DECIMALI_CONTO);
    // Tested after the rounding, so a code such as 0.000004 counts as none, and so does a negative
    // one.
    if (!(r.VALORE_ELENCO > NESSUN_CONTO)) {
        r.RAGIONE_SOCIALE.setText(NON_INDICATO);
        r.RAGIONE_SOCIALE.fillBlanks();
        return r;
    }
    // an account missing from the table keeps the blanks of the fresh row
    REC_TABELLA chiave = nuovo<REC_TABELLA>();
    // The table is searched with the rounded code, the one the row shows, not with the account as
    // posted.
    chiave.DOUBL[0] = r.VALORE_ELENCO;
    for (const REC_TABELLA& t : m_conti) {
        if (CHIAVE_TABELLA_UGUALE(CERCA_PER_REALE, t, chiave)) {
            r.RAGIONE_SOCIALE.setBytes(t.STR200.bytes());
            break;
        }
    }
    return r;
}

void RiepilogoConti::registraRiga(const ImportiConto& importi)
{
    using namespace kit_riepilogo_conti;
    if (REC_DOCUMENTO* r = riga(importi.conto)) {
        r->SCADENZA_RATA_1 += importi.imponibile;
        r->SCADENZA_RATA_2 += importi.iva;
        return;
    }
    // With rows 1, 8 and then 3 opened by a payment, account 5 goes before 8: the search stops at
    // the first greater code and does not look at what follows.
    const auto posto = std::find_if(m_righe.begin(), m_righe.end(), [&](const REC_DOCUMENTO& r) {
        return r.VALORE_ELENCO - importi.conto > INSERIMENTO;
    });
    m_righe.insert(posto, nuovaRiga(importi));
    m_trovate.clear(); // the rows after it moved, and it may stand before a row found
}

void RiepilogoConti::registraInCoda(const ImportiConto& importi)
{
    // Amounts are added as they come, without rounding; registraPagamento rounds its own before
    // calling this.
    if (REC_DOCUMENTO* r = riga(importi.conto)) {
        r->SCADENZA_RATA_1 += importi.imponibile;
        r->SCADENZA_RATA_2 += importi.iva;
        return;
    }
    m_righe.push_back(nuovaRiga(importi)); // last: the rows found stay the first within reach
}

void RiepilogoConti::registraPagamento(double conto, double importo)
{
    registraInCoda({conto, kit_riepilogo_conti::arrotonda(importo, kit_riepilogo_conti::DECIMALI_IMPORTO), 0});
}

std::vector<REC_DOCUMENTO> SCRIVI_RIEPILOGO_CONTI(const RiepilogoConti& riepilogo)
{
    // The write does not depend on there being rows, so an empty summary does not leave the rows
    // of an earlier one in the file.
    files::writeRecords(PERCORSO_DOCUMENTI_RIEP_PIANO_CONTI(), riepilogo.righe());
    return riepilogo.righe();
}

} // namespace dati

void SCRIVI_CSV_RIEPILOGO_CONTI(const std::vector<REC_DOCUMENTO>& righe, FileCsv& csv)
{
    using namespace kit_riepilogo_conti;
    csv.intestazione({QStringLiteral("Codice"), QStringLiteral("Imponibile"), QStringLiteral("IVA"),
                      QStringLiteral("Totale"), QStringLiteral("Causale")},
                     QStringLiteral(" ;;;;;;;;;"));
    // The total is formatted from the sum of the two stored amounts, not from their formatted
    // texts.
    for (const REC_DOCUMENTO& r : righe) {
        csv.numero(r.VALORE_ELENCO, DECIMALI_CONTO)
            .numero(r.SCADENZA_RATA_1, DECIMALI_IMPORTO)
            .numero(r.SCADENZA_RATA_2, DECIMALI_IMPORTO)
            .numero(r.SCADENZA_RATA_1 + r.SCADENZA_RATA_2, DECIMALI_IMPORTO)
            .campoFinale({r.RAGIONE_SOCIALE.trimmedBytes()})
            .fineRiga();
    }
}

ElencoStock ELENCO_RIEPILOGO_CONTI(const std::vector<REC_DOCUMENTO>& righe, const QString& caption,
                                   const QDateTime& momento)
{
    using namespace kit_riepilogo_conti;
    using report::Align;
    ElencoStock elenco;
    elenco.orientamento = QPageLayout::Landscape;
    elenco.disposizione = {.corpo = CORPO,
                           .rigaTitolo = RIGA_TITOLO,
                           .testaSopra = TESTA_SOPRA,
                           .testaSotto = TESTA_SOTTO,
                           .primaRiga = TESTA_SOTTO,
                           .baseTitoli = TITOLI_COLONNE,
                           .sinistraDalCentro = SINISTRA,
                           .pennaCornice = PENNA_CORNICE};
    elenco.titolo = caption + QStringLiteral(" (") + momento.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                    + QLatin1Char(')');
    // the frame's rules at 0, 8, 20, 29, 41 and 121 "Z" from the left edge
    elenco.colonne = {{QStringLiteral("Codice"), 8},
                      {QStringLiteral("Imponibile"), 12, Align::Right},
                      {QStringLiteral("IVA"), 9, Align::Right},
                      {QStringLiteral("Totale"), 12, Align::Right},
                      {QStringLiteral("Causale"), 80, Align::Center, true, ADATTA_CAUSALE}};
    double imponibile = 0;
    double iva = 0;
    for (const REC_DOCUMENTO& r : righe) {
        imponibile += r.SCADENZA_RATA_1;
        iva += r.SCADENZA_RATA_2;
        // The cells follow the order of elenco.colonne, so a column added or moved there must be
        // added or moved here and in the totals.
        elenco.righe.push_back({numeri::FORMATTA_NUMERO(0, DECIMALI_CONTO_STAMPATO, r.VALORE_ELENCO),
                                importo(r.SCADENZA_RATA_1), importo(r.SCADENZA_RATA_2),
                                importo(r.SCADENZA_RATA_1 + r.SCADENZA_RATA_2), r.RAGIONE_SOCIALE.text().trimmed()});
    }
    // The first cell is empty to keep the sums under their own columns; the description column
    // gets no cell.
    elenco.totali = {QString(), importo(imponibile), importo(iva), importo(imponibile + iva)};
    return elenco;
}

QString PERCORSO_RIEP_PIANO_CONTI_CSV()
{
    return files::joinPath(CARTELLA_TEMP, kit_riepilogo_conti::NOME_CSV);
}

QString PERCORSO_DOCUMENTI_RIEP_PIANO_CONTI()
{
    return files::joinPath(CARTELLA_TEMP, kit_riepilogo_conti::NOME_DOCUMENTI);
}

// Qt emits textEdited for the user's typing but not for setText, so a date set by the program
// leaves the button as it is. The casts give the braced list a single element type.
TFRIEPILOGO_CONTI::TFRIEPILOGO_CONTI(const QString& nomeForm, const QString& titolo, const QString& etichettaDal)
    : TFRICERCA_PERIODO({.nomeForm = nomeForm,
                         .titolo = titolo,
                         .nomeCsv = kit_riepilogo_conti::NOME_CSV,
                         .etichettaDal = etichettaDal,
                         .etichettaAl = QStringLiteral("al ")})
{
    // a key typed into a date withdraws the file of the last summary
    for (QLineEdit* data : {static_cast<QLineEdit*>(DALLADATA), static_cast<QLineEdit*>(ALLADATA)})
        connect(data, &QLineEdit::textEdited, BAPRI, &QWidget::hide);
}

std::unique_ptr<report::ReportJob> TFRIEPILOGO_CONTI::cerca(const Periodo& periodo, FileCsv& csv)
{
    // The rows are kept in the member so that righe() can still give them after the run. If
    // riepiloga throws, the assignment does not happen and the rows of the previous summary
    // remain.
    m_righe = riepiloga(periodo);
    SCRIVI_CSV_RIEPILOGO_CONTI(m_righe, csv);
    return std::make_unique<StampaElencoStock>(ELENCO_RIEPILOGO_CONTI(m_righe, windowTitle(), QDateTime::currentDateTime()));
}
