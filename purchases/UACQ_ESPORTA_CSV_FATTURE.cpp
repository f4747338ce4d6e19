/*
 * Exports purchase documents of one kind, or of kinds 12 to 16 together, as one CSV row a document
 * line. The form freezes the global MODO when shown; that mode then gives the title, the registers
 * to read and, for deferred invoices, an extra last column. SCRIVI_CSV_ESPORTA_DOC_ACQUISTI builds
 * the rows, with the document's own data on its first line and padding on the rest so that the
 * columns stay aligned.
 */
#include "purchases/UACQ_ESPORTA_CSV_FATTURE.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_STATO.h"
#include "platform/files/DayCount.h"
#include "platform/ui/Form.h"

#include <array>
#include <string>

// Named after the unit: the sources of a batch are compiled together.
namespace esporta_doc_acquisti {

const QString NOME_CSV = QStringLiteral("EXP_DOC_ACQUISTI.CSV");
const QString INTESTAZIONE_CSV = QStringLiteral(
    "Data reg.;Num.reg.;Data Doc.;Num.Doc.;Id.Sdi;Codifica;Lotto;Scadenza;Descrizione;UM;Cod.IVA;%IVA;Es.IVA;"
    "Pr.Unit.;Quantità;Omaggi;IVA Om.;Sconto1;Sconto2;P.Conti;Note;Cod.Tit;Titolare;Indirizzo;CAP;Località;"
    "Provincia;Codice Fiscale;Partita IVA;Note;Acconto;Rit.Prev.li;Rit.Acconto;Scad.pagamento;Stao pag.;"
    "Pagamenti effettuati;");
const QString ESTREMI_DDT = QStringLiteral("Estremi dei DDT");

constexpr std::int32_t DIFFERITE = 12;
// A mode of the form, not a kind of document: TIPI_ESPORTA_ACQUISTI turns it into the five kinds.
constexpr std::int32_t TUTTI = 19;
// The fields from "Cod.Tit" to "Pagamenti effettuati", empty on the lines after the first.
constexpr int CAMPI_PRIMA_RIGA = 15;

// Ties a mode to the title the form shows for it.
struct Esportazione {
    std::int32_t modo;
    const char* titolo;
};
constexpr std::array<Esportazione, 6> ESPORTAZIONI{{
    {12, "Esporta i dati delle fatture differite di merci acquistate"},
    {13, "Esporta i dati delle fatture accompagnatorie di merci acquistate"},
    {14, "Esporta i dati dei documenti diversi da fatture di merci acquistate"},
    {15, "Esporta i dati delle  spese e costi di funzionamento"},
    {16, "Esporta i dati delle Note di Credito da fornitori"},
    {TUTTI, "Esporta i dati degli acquisti e spese"},
}};

std::string data(double giorni)
{
    return files::formatDayCount(giorni).toStdString();
}

} // namespace esporta_doc_acquisti

// Mode 13 gives {13} and 19 gives {12, 13, 14, 15, 16}; 11 or 17 gives an empty list.
std::vector<std::int32_t> TIPI_ESPORTA_ACQUISTI(std::int32_t modo)
{
    using namespace esporta_doc_acquisti;
    if (modo == TUTTI)
        return {12, 13, 14, 15, 16};
    if (modo >= 12 && modo <= 16)
        return {modo};
    return {};
}

// STATO_DOCUMENTO is used as the number of installments. With 3, the loop writes "1^rata" and the
// first date, "-2^rata" and the second, and the last due date follows from DATA_SCADENZA. With 0
// or 1 the loop does not run and the text is " scad. pag." and that date.
std::string SCADENZE_ESPORTA_ACQUISTI(const REC_DOCUMENTO& documento)
{
    using esporta_doc_acquisti::data;
    const double rate[] = {documento.SCADENZA_RATA_1, documento.SCADENZA_RATA_2, documento.SCADENZA_RATA_3,
                           documento.SCADENZA_RATA_4};
    std::string testo;
    // The bound of 4 matches the size of `rate`: a larger STATO_DOCUMENTO must not read past its
    // end.
    for (int i = 1; i < documento.STATO_DOCUMENTO && i <= 4; ++i)
        testo += (i > 1 ? "-" : "") + std::to_string(i) + "^rata" + data(rate[i - 1]);
    return testo + " scad. pag." + data(documento.DATA_SCADENZA);
}

void SCRIVI_CSV_ESPORTA_DOC_ACQUISTI(std::int32_t modo, const Periodo& periodo, FileCsv& csv)
{
    using namespace esporta_doc_acquisti;
    // One flag rules both the extra heading and the extra field of the rows, which must go
    // together. Under mode 19 it is false, so deferred invoices exported with the others have no
    // such column.
    const bool conDdt = modo == DIFFERITE;
    // The empty part after the closing semicolon is dropped, or "Estremi dei DDT" would land one
    // column too far.
    QStringList titoli = INTESTAZIONE_CSV.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (conDdt)
        titoli << ESTREMI_DDT;
    csv.intestazione(titoli, RIGA_SEPARATRICE_ESPORTA());
    const QString altreRighe(CAMPI_PRIMA_RIGA, QLatin1Char(';'));
    dati::PER_OGNI_RIGA_DA_ESPORTARE(
        periodo, REGISTRI_ESPORTA_ACQUISTI(TIPI_ESPORTA_ACQUISTI(modo)),
        [&](const dati::DocumentoDaEsportare& d, const REC_DETTAGLIO& r, bool prima) {
            CSV_REGISTRAZIONE_ACQUISTO(d.documento, csv);
            csv.campo({d.dati.IDENTIFICATIVO_SDI.trimmedBytes()});
            CSV_ARTICOLO_DOCUMENTO(r, csv);
            csv.numero(r.ALIQUOTA_IVA, 2)
                .campo({d.reverseCharge() ? "R.C." : "Imm."})
                .numero(r.PREZZO, 5)
                .numero(r.QUANTITA, 3)
                .numero(r.OMAGGI, 3)
                .campo({r.OMAGGI > 0 ? (r.IVA_OMAGGI == 1 ? " SI" : "esente") : ""});
            CSV_SCONTI_ACQUISTO(r, csv);
            // The supplier's ten fields and the five added here make the fifteen that
            // CAMPI_PRIMA_RIGA pads on later lines. Changing one branch means changing the other.
            if (prima) {
                CSV_FORNITORE_ACQUISTO(d, csv);
                csv.numero(d.dati.SCONTO_E, 5)
                    .numero(d.dati.SCONTO_A, 5)
                    .campo({SCADENZE_ESPORTA_ACQUISTI(d.documento)})
                    .campo({STATO_PAGAMENTO_ESPORTA(d.documento.STATO_PAGAMENTO)})
                    .campo({PAGAMENTI_ESPORTA_CSV(d.pagamenti())});
            } else {
                csv.aggiungi(altreRighe);
            }
            // Comes after the padding, so the transport document falls in the same column on first
            // and later lines alike.
            if (conDdt)
                csv.campo({r.ORIGINE.trimmedBytes()});
            csv.fineRiga();
        });
}

TFACQ_ESPORTA_CSV_FATTURE::TFACQ_ESPORTA_CSV_FATTURE()
    : TFESPORTA_CSV_ACQUISTI(QStringLiteral("FACQ_ESPORTA_CSV_FATTURE"), esporta_doc_acquisti::NOME_CSV)
{
}

// The mode is copied before the base class shows the form, so that titolo() already answers for
// the new one, and the export keeps it even if MODO changes afterwards.
void TFACQ_ESPORTA_CSV_FATTURE::FormShow()
{
    m_modo = MODO;
    TFESPORTA_CSV_ACQUISTI::FormShow();
}

// A mode missing from the table gets the plain title "Ricerca".
QString TFACQ_ESPORTA_CSV_FATTURE::titolo() const
{
    for (const esporta_doc_acquisti::Esportazione& e : esporta_doc_acquisti::ESPORTAZIONI) {
        if (e.modo == m_modo)
            return QString::fromUtf8(e.titolo);
    }
    return QStringLiteral("Ricerca");
}

std::unique_ptr<report::ReportJob> TFACQ_ESPORTA_CSV_FATTURE::cerca(const Periodo& periodo, FileCsv& csv)
{
    SCRIVI_CSV_ESPORTA_DOC_ACQUISTI(m_modo, periodo, csv);
    return nullptr;
}

QString PERCORSO_EXP_DOC_ACQUISTI_CSV()
{
    return FILE_TEMP(esporta_doc_acquisti::NOME_CSV);
}

void MOSTRA_ACQ_ESPORTA_CSV_FATTURE()
{
    ui::Form::instance<TFACQ_ESPORTA_CSV_FATTURE>().showModal();
}
