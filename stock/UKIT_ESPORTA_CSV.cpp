/*
 * Gives the CSV exports their shared parts: the walk over the documents of a period, the writers
 * of common fields and the base form. PER_OGNI_RIGA_DA_ESPORTARE joins each register record with
 * its .DGD data and its lines, then hands every line to the export's callback. The callback passes
 * the line or document to the CSV_ functions, which append fields to the FileCsv in the order they
 * are called. TFESPORTA_CSV sets the deposit and caption when shown and opens the written file
 * after the search.
 */
#include "stock/UKIT_ESPORTA_CSV.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/URECORD.h"
#include "platform/files/Cp1252.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"

#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <optional>

// Named after the unit: the sources of a batch are compiled together.
namespace kit_esporta_csv {

constexpr int SEMICOLONI_SEPARATRICE = 102;
constexpr int DECIMALI_IMPORTI = 5;

// The first record of a document file beside the register, or none.
template <class R>
std::optional<R> primoRecord(const files::FolderNames& cartella, std::int32_t id, const char* estensione)
{
    // The name is looked up in the folder listing, and an empty path means the document has no
    // such file.
    const QString percorso = cartella.path(QString::number(id) + QLatin1Char('.') + QLatin1String(estensione));
    if (percorso.isEmpty())
        return std::nullopt;
    // A file that has gone since the listing was made is read as empty and gives no record.
    const files::RecordFile<R> file(percorso, files::RecordFileBase::IfMissing::ReadEmpty);
    if (file.count() == 0)
        return std::nullopt;
    return file.read(0);
}

bool esigibilita(const REC_DOCUMENTO& documento, char codice)
{
    // The whole trimmed field must be this one character, so an empty or longer value does not
    // match.
    return documento.ESIGIBILITA_IVA.trimmedBytes() == std::string_view(&codice, 1);
}

} // namespace kit_esporta_csv

namespace dati {

std::vector<REC_PAGAMENTO> DocumentoDaEsportare::pagamenti() const
{
    // The file is read again at each call, so a caller needing the payments twice should keep the
    // result.
    const QString percorso = cartella.path(QString::number(documento.ID) + QStringLiteral(".PGM"));
    return percorso.isEmpty() ? std::vector<REC_PAGAMENTO>{} : files::readRecords<REC_PAGAMENTO>(percorso);
}

bool DocumentoDaEsportare::reverseCharge() const
{
    return kit_esporta_csv::esigibilita(documento, ESIGIBILITA_IVA::REVERSE);
}

bool DocumentoDaEsportare::splitPayment() const
{
    return kit_esporta_csv::esigibilita(documento, ESIGIBILITA_IVA::SPLIT);
}

void PER_OGNI_RIGA_DA_ESPORTARE(
    const Periodo& periodo, const std::vector<Registro>& registri,
    const std::function<void(const DocumentoDaEsportare& d, const REC_DETTAGLIO& riga, bool prima)>& riga)
{
    PER_OGNI_ANNO(periodo, [&](int anno) {
        // the files beside the register looked up in the listing the walk made
        PER_OGNI_DOCUMENTO(
            anno, registri,
            [&](const DocumentoRegistro& d) {
                // Skipped before the .DGD file is looked up; this is also what keeps righe from
                // being empty in the callback.
                if (d.righe.empty())
                    return;
                const files::FolderNames& nomi = *d.nomiCartella;
                const REC_DATI_DOCUMENTO dati =
                    kit_esporta_csv::primoRecord<REC_DATI_DOCUMENTO>(nomi, d.documento.ID, "DGD")
                        .value_or(nuovo<REC_DATI_DOCUMENTO>());
                // The lines and the folder listing are held by reference and this object ends with
                // its document, so a callback must copy whatever it wants to keep.
                const DocumentoDaEsportare documento{trimmed(d.documento), trimmed(dati), d.righe, nomi};
                bool prima = true;
                for (const REC_DETTAGLIO& r : d.righe) {
                    riga(documento, r, prima);
                    prima = false;
                }
            },
            [&](const REC_DOCUMENTO& d) { return periodo.contiene(d.DATA); });
    });
}

} // namespace dati

void CSV_ARTICOLO_DOCUMENTO(const REC_DETTAGLIO& riga, FileCsv& csv)
{
    // The order of the calls is the order of the columns. The lot is written between two blanks,
    // so lot 0012 becomes " 0012 ".
    csv.campo({riga.CODICE.trimmedBytes()})
        .campo({" ", riga.LOTTO.trimmedBytes(), " "})
        .data(riga.SCADENZA_LOTTO)
        .campo({riga.DESCRIZIONE.trimmedBytes()})
        .campo({riga.UNITA_MISURA.trimmedBytes()})
        .campo({riga.CODICE_IVA.trimmedBytes()});
}

void CSV_SCONTI_DOCUMENTO(const REC_DETTAGLIO& riga, double conto, FileCsv& csv)
{
    using kit_esporta_csv::DECIMALI_IMPORTI;
    // Both discounts and the account use 5 decimals; the note closes the group.
    csv.numero(riga.SCONTO1, DECIMALI_IMPORTI)
        .numero(riga.SCONTO2, DECIMALI_IMPORTI)
        .numero(conto, DECIMALI_IMPORTI)
        .campo({riga.NOTE.trimmedBytes()});
}

void CSV_TITOLARE_DOCUMENTO(const dati::DocumentoDaEsportare& d, FileCsv& csv)
{
    const REC_DOCUMENTO& t = d.documento;
    const REC_DATI_DOCUMENTO& g = d.dati;
    // Pieces given to one campo call form a single field, so country code IT and number 123 become
    // IT123. Name and address come from two records: the name from the register, the address from
    // the .DGD data.
    csv.intero(t.CODICE_DITTA)
        .campo({t.RAGIONE_SOCIALE.trimmedBytes(), " ", t.DENOMINAZIONE_2.trimmedBytes()})
        .campo({g.INDIRIZZO.trimmedBytes(), " ", g.NUMERO_CIVICO.trimmedBytes()})
        .campo({g.CAP.trimmedBytes()})
        .campo({g.LOCALITA.trimmedBytes()})
        .campo({g.PROVINCIA.trimmedBytes()})
        .campo({t.CODICE_FISCALE.trimmedBytes()})
        .campo({t.PAESE_IVA.trimmedBytes(), t.PARTITA_IVA.trimmedBytes()});
}

const char* STATO_PAGAMENTO_ESPORTA(std::int32_t stato)
{
    switch (stato) {
    case STATO_PAGAMENTO::NESSUNO:
        return "nessun pagamento";
    case STATO_PAGAMENTO::SALDO:
        return "saldata";
    case STATO_PAGAMENTO::ACCONTO:
        return "acconto";
    default:
        // An unknown state leaves the field empty instead of stopping the export.
        return "";
    }
}

std::string PAGAMENTI_ESPORTA_CSV(const std::vector<REC_PAGAMENTO>& pagamenti)
{
    std::string testo;
    for (const REC_PAGAMENTO& p : pagamenti) {
        const QString importo = MODALITA_PAGAMENTO::TESTO_STAMPA(p.MODALITA) +
                                numeri::FORMATTA_NUMERO(0, 2, p.IMPORTO) + QStringLiteral("€ ");
        // Only the mode and amount need converting; account and note are appended as their stored
        // bytes. If the conversion fails, that part is left out and the account and note are still
        // written.
        testo += files::toCp1252(importo).value_or(std::string());
        // The closing " - " follows the last payment too, and no payments give an empty text.
        testo.append(p.CONTO.trimmedBytes()).append(" ").append(p.NOTE_PAGAMENTO.trimmedBytes()).append(" - ");
    }
    return testo;
}

QString RIGA_SEPARATRICE_ESPORTA()
{
    return QLatin1Char(' ') + QString(kit_esporta_csv::SEMICOLONI_SEPARATRICE, QLatin1Char(';'));
}

std::string_view SEMICOLONI(int n)
{
    // The view returned points into this static string, so it stays valid after the call. The
    // count is clamped: -1 gives no semicolons and 200 gives 128.
    static const std::string semicoloni(128, ';');
    return std::string_view(semicoloni).substr(0, static_cast<std::size_t>(std::clamp(n, 0, 128)));
}

std::string NUMERO_CON_TESTO(double valore, int decimali, std::string_view testo)
{
    std::string numero = numeri::REALE_A_TESTO(decimali, valore).toStdString();
    // Nothing is put between number and text, so a caller wanting a blank must include it in the
    // text.
    numero.append(testo);
    return numero;
}

TFESPORTA_CSV::TFESPORTA_CSV(Impostazioni impostazioni)
    : TFRICERCA_PERIODO(std::move(impostazioni))
{
    // typing a date withdraws the file of the export before
    for (ui::DateEdit* data : {DALLADATA, ALLADATA})
        connect(data, &QLineEdit::textEdited, BAPRI, &QWidget::hide);
}

void TFESPORTA_CSV::FormShow()
{
    // The virtual deposito() and titolo() are called here because during the base constructor the
    // derived overrides are not yet in effect. Both are applied before the base class shows the
    // form.
    DEPOSITO_DOCUMENTO = deposito();
    setWindowTitle(titolo());
    TFRICERCA_PERIODO::FormShow();
}

void TFESPORTA_CSV::dopoRicerca()
{
    APRI_CSV(percorsoCsv());
    // The focus returns to the first date, ready for another period.
    DALLADATA->setFocus();
}
