#include "purchases/UKIT_ESPORTA_ACQUISTI.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/URECORD.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "stock/UKIT_REGISTRI.h"

#include <QLineEdit>
#include <QPushButton>

#include <optional>

// Named after the unit: the sources of a batch are compiled together.
namespace kit_esporta_acquisti {

constexpr int SEMICOLONI_SEPARATRICE = 102;
constexpr int DECIMALI_IMPORTI = 5;

// The first record of a document file beside the register, or none.
template <class R>
std::optional<R> primoRecord(const files::FolderNames& cartella, std::int32_t id, const char* estensione)
{
    const QString percorso = cartella.path(QString::number(id) + QLatin1Char('.') + QLatin1String(estensione));
    if (percorso.isEmpty())
        return std::nullopt;
    const files::RecordFile<R> file(percorso, files::RecordFileBase::IfMissing::ReadEmpty);
    if (file.count() == 0)
        return std::nullopt;
    return file.read(0);
}

} // namespace kit_esporta_acquisti

namespace dati {

std::vector<REC_PAGAMENTO> DocumentoDaEsportare::pagamenti() const
{
    const QString percorso = cartella.path(QString::number(documento.ID) + QStringLiteral(".PGM"));
    return percorso.isEmpty() ? std::vector<REC_PAGAMENTO>{} : files::readRecords<REC_PAGAMENTO>(percorso);
}

bool DocumentoDaEsportare::reverseCharge() const
{
    return documento.ESIGIBILITA_IVA.trimmedBytes() == std::string_view(&ESIGIBILITA_IVA::REVERSE, 1);
}

void PER_OGNI_RIGA_DA_ESPORTARE(
    const Periodo& periodo, const std::vector<std::int32_t>& tipi,
    const std::function<void(const DocumentoDaEsportare& d, const REC_DETTAGLIO& riga, bool prima)>& riga)
{
    std::vector<Registro> registri;
    for (const std::int32_t tipo : tipi)
        registri.push_back({tipo, CARTELLE_ACQUISTI[tipo]});
    PER_OGNI_ANNO(periodo, [&](int anno) {
        const QString cartellaAnno = files::joinPath(CARTELLA_BASE, QString::number(anno));
        // The names of the register folder met last, listed once when a file
        // asked for is not spelled as the system spells it.
        QString cartellaLetta;
        std::optional<files::FolderNames> nomi;
        PER_OGNI_DOCUMENTO(
            anno, registri,
            [&](const DocumentoRegistro& d) {
                if (d.righe.empty())
                    return;
                if (!nomi || cartellaLetta != d.cartella) {
                    nomi.emplace(files::joinPath(cartellaAnno, d.cartella), files::FolderNames::Listing::OnFirstMiss);
                    cartellaLetta = d.cartella;
                }
                const REC_DATI_DOCUMENTO dati =
                    kit_esporta_acquisti::primoRecord<REC_DATI_DOCUMENTO>(*nomi, d.documento.ID, "DGD")
                        .value_or(nuovo<REC_DATI_DOCUMENTO>());
                const DocumentoDaEsportare documento{trimmed(d.documento), trimmed(dati), d.righe, *nomi};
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

void CSV_REGISTRAZIONE_ACQUISTO(const REC_DOCUMENTO& documento, FileCsv& csv)
{
    csv.data(documento.DATA)
        .intero(documento.NUMERO)
        .data(documento.DATA_RIFERIMENTO)
        .campo({documento.RIFERIMENTO.trimmedBytes()});
}

void CSV_ARTICOLO_ACQUISTO(const REC_DETTAGLIO& riga, FileCsv& csv)
{
    csv.campo({riga.CODICE.trimmedBytes()})
        .campo({" ", riga.LOTTO.trimmedBytes(), " "})
        .data(riga.SCADENZA_LOTTO)
        .campo({riga.DESCRIZIONE.trimmedBytes()})
        .campo({riga.UNITA_MISURA.trimmedBytes()})
        .campo({riga.CODICE_IVA.trimmedBytes()});
}

void CSV_SCONTI_ACQUISTO(const REC_DETTAGLIO& riga, FileCsv& csv)
{
    using kit_esporta_acquisti::DECIMALI_IMPORTI;
    csv.numero(riga.SCONTO1, DECIMALI_IMPORTI)
        .numero(riga.SCONTO2, DECIMALI_IMPORTI)
        .numero(riga.CONTO_ACQUISTI, DECIMALI_IMPORTI)
        .campo({riga.NOTE.trimmedBytes()});
}

void CSV_FORNITORE_ACQUISTO(const dati::DocumentoDaEsportare& d, FileCsv& csv)
{
    const REC_DOCUMENTO& t = d.documento;
    const REC_DATI_DOCUMENTO& g = d.dati;
    csv.intero(t.CODICE_DITTA)
        .campo({t.RAGIONE_SOCIALE.trimmedBytes(), " ", t.DENOMINAZIONE_2.trimmedBytes()})
        .campo({g.INDIRIZZO.trimmedBytes(), " ", g.NUMERO_CIVICO.trimmedBytes()})
        .campo({g.CAP.trimmedBytes()})
        .campo({g.LOCALITA.trimmedBytes()})
        .campo({g.PROVINCIA.trimmedBytes()})
        .campo({t.CODICE_FISCALE.trimmedBytes()})
        .campo({t.PAESE_IVA.trimmedBytes(), t.PARTITA_IVA.trimmedBytes()})
        .campo({g.NOTE.trimmedBytes()})
        .numero(g.SCONTO_B, kit_esporta_acquisti::DECIMALI_IMPORTI);
}

QString RIGA_SEPARATRICE_ESPORTA_ACQUISTI()
{
    return QLatin1Char(' ') + QString(kit_esporta_acquisti::SEMICOLONI_SEPARATRICE, QLatin1Char(';'));
}

std::string NUMERO_CON_TESTO(double valore, int decimali, std::string_view testo)
{
    std::string numero = numeri::REALE_A_TESTO(decimali, valore).toStdString();
    numero.append(testo);
    return numero;
}

TFESPORTA_CSV_ACQUISTI::TFESPORTA_CSV_ACQUISTI(const QString& nomeForm, const QString& nomeCsv)
    : TFRICERCA_PERIODO({.nomeForm = nomeForm,
                         .titolo = QStringLiteral("Ricerca"),
                         .nomeCsv = nomeCsv,
                         .etichettaDal = QStringLiteral("Documenti registrati dal"),
                         .etichettaAl = QStringLiteral("al ")})
{
    // typing a date withdraws the file of the export before
    for (ui::DateEdit* data : {DALLADATA, ALLADATA})
        connect(data, &QLineEdit::textEdited, BAPRI, &QWidget::hide);
}

void TFESPORTA_CSV_ACQUISTI::FormShow()
{
    DEPOSITO_DOCUMENTO = 0;
    setWindowTitle(titolo());
    TFRICERCA_PERIODO::FormShow();
}

void TFESPORTA_CSV_ACQUISTI::dopoRicerca()
{
    APRI_CSV(percorsoCsv());
    DALLADATA->setFocus();
}
