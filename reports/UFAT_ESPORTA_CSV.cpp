/*
 * Turns the sales documents of a period into one CSV text with a row for each document line.
 * SCRIVI_CSV_ESPORTA_FATTURE loads the invoice settings, turns the mode into a list of registers
 * and lets the walk over them call EsportaFatture::riga, between one call of intestazione and one
 * of chiusura. The exporter carries state from row to row: the number text and the totals are set
 * on a document's first line and the later lines reuse the number, so rows must arrive grouped by
 * document. The form supplies mode, deposit and period, and finds its title and page in
 * ESPORTAZIONI.
 */
#include "reports/UFAT_ESPORTA_CSV.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_TOTALI.h"
#include "platform/files/Cp1252.h"
#include "platform/files/DayCount.h"
#include "platform/ui/Form.h"

#include <array>

// Named after the unit: the sources of a batch are compiled together.
namespace esporta_fatture {

const QString NOME_CSV = QStringLiteral("EXP_FATTURE.CSV");
// Starts with ";" because intestazione puts "Data;" and the number's title, which changes with the
// mode, in front of it.
const QString INTESTAZIONE_CSV = QStringLiteral(
    ";Doc.Trasp.;Codifica;Lotto;Scadenza;Descrizione;UM;Cod.IVA;%IVA;Es.IVA;"
    "Pr.Unit.;Quantità;Reso;Omaggi;IVA Om.;Litri;Sconto1;Sconto2;P.Conti;Note;N°Fat.;N.Sdi;Id.Sdi;Cod.Tit;"
    "Titolare;Indirizzo;CAP;Località;Provincia;Codice Fiscale;Partita IVA;Cod.ele;Cod.Dest.;"
    "Destinazione;Dal;Agente;Note;Riferimenti;Aspetto;Mezzo;Porto;Colli;"
    "Netto;Lordo;Data ora sped.;Vettore;T.Pag.;Nota Pag.;Scad.Pag.;Consegna;"
    "Stato pag.;Num.doc;Totale;Imponibile;IVA;Pagamenti ricevuti;");

constexpr std::int32_t XAB = 1;
constexpr std::int32_t DDT = 2;
constexpr std::int32_t NOTE_CREDITO = 7;
constexpr std::int32_t ACCOMPAGNATORIE = 10;
constexpr std::int32_t DEPOSITO = 19;
constexpr std::int32_t TUTTE = 20;
// A register kind, not a mode: it picks the folder in CARTELLE_VENDITE to which a deposit's number
// is appended.
constexpr std::int32_t FATTURE_DEPOSITO = 6;

// The fields from "N.Sdi" to "Pagamenti ricevuti", empty on the lines after the
// first: as many as they are, so that "Estremi" stays under its title.
constexpr int CAMPI_PRIMA_RIGA = 35;
// The closing line: the litres under "Litri", the totals under "Totale".
constexpr int PRIMA_DEI_LITRI = 16;
// Counted on the titles: "Litri" is the 17th, so 16 fields precede it, and "Totale" is the 54th,
// 54 - 17 = 37 places further on. A column added or removed before "Totale" changes one of the
// two.
constexpr int PRIMA_DEL_TOTALE = 37;

struct Esportazione {
    std::int32_t modo;
    const char* titolo;
    const char* pagina;
};
// The modes have gaps (6, 8 and 9 are missing), so the table is searched by `modo` and not
// indexed. The texts are UTF-8 literals, converted where they are shown.
constexpr std::array<Esportazione, 9> ESPORTAZIONI{{
    {1, "Esporta in CSV (excel) le Fatture Differite di bolle XAB", "19"},
    {2, "Esporta in CSV (excel) le Fatture Differite di DDT", "19"},
    {3, "Esporta in CSV (excel) le Fatture Immediate", "20"},
    {4,
     "Esporta in CSV (excel) le Fatture Accompagnatorie su CARTA FISCALE - merce in uscita dal magazzino principale",
     "18"},
    {5, "Esporta in CSV (excel) le Fatture Accompagnatorie su CARTA SEMPLICE - merce in uscita dalla sede", "18"},
    {7, "Esporta in CSV (excel) le Note di Credito", ""},
    {10, "Esporta in CSV (excel) tutte le Fatture Accompagnatorie", "18"},
    {19, "Esporta in CSV (excel) le Fatture Accompagnatorie su CARTA SEMPLICE fuori sede da: ", "18"},
    {20, "Esporta in CSV (excel) tutte le Fatture e Note di credito", ""},
}};

// The pointer leads into the constant table and stays valid; a mode outside the table gives
// nullptr, which both callers in the form test for.
const Esportazione* esportazione(std::int32_t modo)
{
    for (const Esportazione& e : ESPORTAZIONI) {
        if (e.modo == modo)
            return &e;
    }
    return nullptr;
}

std::string data(double giorni)
{
    return files::formatDayCount(giorni).toStdString();
}

// The source transport document's mark in "Doc.Trasp." and in "Estremi".
const char* marcaDocTrasp(std::int32_t tipo)
{
    switch (tipo) {
    case 1:
        return "/XAB";
    case 2:
        return "/DDT";
    case 3:
        return "/N.Cons.";
    default:
        return "";
    }
}

// Unlike marcaDocTrasp it shortens kind 3 to "/N.C." and knows kind 10, where the deposit follows:
// deposit 4 gives "/DDT_4".
std::string marcaEstremi(const REC_DETTAGLIO& r)
{
    switch (r.TIPO_DOC_ORIGINE) {
    case 1:
        return "/XAB";
    case 2:
        return "/DDT";
    case 3:
        return "/N.C.";
    case 10:
        return "/DDT_" + std::to_string(r.DEPOSITO_ORIGINE);
    default:
        return "";
    }
}

const char* consegna(const REC_DOCUMENTO& d)
{
    // Tested before the stored state, which therefore has no effect on kinds 4 to 6.
    if (d.TIPO >= 4 && d.TIPO <= 6)
        return "inviata con la merce";
    switch (d.STATO_DOCUMENTO) {
    case STATO_INVIO::DA_INVIARE:
        return "da inviare al cliente";
    case STATO_INVIO::MAIL:
        return "inviata tramite e-mail";
    case STATO_INVIO::POSTA:
        return "inviata per posta";
    case STATO_INVIO::A_MANO:
        return "consegnata a mano";
    case STATO_INVIO::ELETTRONICA:
        return "fattura elettronica";
    default:
        return "";
    }
}

// Asked by both intestazione and riga, so that the last title and the last field appear under the
// same modes.
bool conEstremi(std::int32_t modo)
{
    return modo == XAB || modo == DDT;
}

} // namespace esporta_fatture

std::vector<dati::Registro> REGISTRI_ESPORTA_FATTURE(std::int32_t modo, std::int32_t deposito)
{
    using namespace esporta_fatture;
    const auto registro = [](std::int32_t tipo) { return dati::Registro{tipo, CARTELLE_VENDITE[tipo]}; };
    // Adds one register for each deposit in the list, all of kind 6 and told apart by the folder:
    // deposits 2 and 5 give the kind 6 folder name followed by "2" and by "5".
    const auto depositi = [](std::vector<dati::Registro>& registri) {
        for (const REC_DITTA& d : dati::CREA_ELENCO_MAGAZZINI())
            registri.push_back({FATTURE_DEPOSITO, CARTELLE_VENDITE[FATTURE_DEPOSITO] + QString::number(d.INTER1)});
    };
    std::vector<dati::Registro> registri;
    switch (modo) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case NOTE_CREDITO:
        registri.push_back(registro(modo));
        break;
    case ACCOMPAGNATORIE:
        registri = {registro(4), registro(5)};
        depositi(registri);
        break;
    case DEPOSITO:
        // The one case that reads `deposito`; the other modes ignore it.
        registri.push_back({FATTURE_DEPOSITO, CARTELLE_VENDITE[FATTURE_DEPOSITO] + QString::number(deposito)});
        break;
    case TUTTE:
        registri = {registro(1), registro(2), registro(3), registro(4), registro(5), registro(NOTE_CREDITO)};
        depositi(registri);
        break;
    default:
        break;
    }
    return registri;
}

QString NUMERO_ESPORTA_FATTURA(const REC_DOCUMENTO& documento)
{
    return dati::TESTO_NUMERO_FATTURA(documento.NUMERO, documento.TIPO, documento.MAGAZZINO_SCARICO, false,
                                      SUFFISSI_REGISTRI, DepositoNelNumero::Sempre);
}

EsportaFatture::EsportaFatture(std::int32_t modo, NomiAgenti agenti)
    : m_modo(modo), m_agenti(std::move(agenti))
{
}

void EsportaFatture::intestazione(FileCsv& csv) const
{
    using namespace esporta_fatture;
    const QString numero = m_modo == NOTE_CREDITO ? QStringLiteral("N.Cred.") : QStringLiteral("N°Fat.");
    // The text ends with ";", and SkipEmptyParts drops the empty title the split would leave
    // there. It would also drop a blank title in the middle and shift those after it, so every
    // column needs a name.
    QStringList titoli = (QStringLiteral("Data;") + numero + INTESTAZIONE_CSV).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (conEstremi(m_modo))
        titoli << QStringLiteral("Estremi del documento di trasporto");
    csv.intestazione(titoli, RIGA_SEPARATRICE_ESPORTA());
}

void EsportaFatture::riga(const dati::DocumentoDaEsportare& d, const REC_DETTAGLIO& r, bool prima, FileCsv& csv)
{
    using namespace esporta_fatture;
    const REC_DOCUMENTO& t = d.documento;
    const bool nota = t.TIPO == 7 || t.TIPO == 8;
    // Runs once for a document, before anything below reads m_totali or m_numero. A first line
    // passed with `prima` false would carry the previous document's number.
    if (prima) {
        // among invoices a credit note takes off what it credits, as in the
        // register; the credit notes exported alone keep their amounts
        m_totali.aggiungi(d, nota && m_modo != NOTE_CREDITO);
        m_numero = files::toCp1252(NUMERO_ESPORTA_FATTURA(t)).value_or(std::string());
    }
    const std::string& numero = m_numero;
    csv.data(t.DATA).campo({numero});
    // Number and date of the linked document come from the header record, its mark from the line.
    // Without a link a single blank field holds the column's place.
    if (t.NUMERO_COLLEGATO > 0)
        csv.campo({std::to_string(t.NUMERO_COLLEGATO), marcaDocTrasp(r.TIPO_DOC_ORIGINE), " del ", data(t.DATA_COLLEGATA)});
    else
        csv.campo({" "});
    CSV_ARTICOLO_DOCUMENTO(r, csv);
    // The price of a credit note changes sign in every mode, the totals only outside MODO 7: a
    // note with a price of 100 shows -100 in both MODO 7 and MODO 20, but its total is taken off
    // only in the latter.
    csv.numero(r.ALIQUOTA_IVA, 2)
        .campo({d.splitPayment() ? "S.P." : "Imm."})
        .numero(nota ? -r.PREZZO : r.PREZZO, 5)
        .numero(r.QUANTITA, 3)
        .numero(r.RESO, 3)
        .numero(r.OMAGGI, 3)
        .campo({r.OMAGGI > 0 ? (r.IVA_OMAGGI == 1 ? " SI" : "esente") : ""})
        .numero(m_totali.litri(r), 3);
    CSV_SCONTI_DOCUMENTO(r, r.CONTO_VENDITE, csv);
    csv.campo({numero});
    if (prima) {
        const dati::Totali& totali = m_totali.documento();
        csv.campo({t.PROGRESSIVO_INVIO.trimmedBytes()}).campo({d.dati.IDENTIFICATIVO_SDI.trimmedBytes()});
        CSV_DESTINATARIO_VENDITA(d, csv);
        CSV_AGENTE_NOTE_VENDITA(d, m_agenti, csv);
        CSV_SPEDIZIONE_VENDITA(d, csv);
        csv.campo({d.dati.NOTE_PAGAMENTO.trimmedBytes()})
            .data(t.DATA_SCADENZA)
            .campo({consegna(t)})
            .campo({STATO_PAGAMENTO_ESPORTA(t.STATO_PAGAMENTO)})
            .campo({numero})
            .numero(totali.totale, 2)
            .numero(totali.imponibile, 2)
            .numero(totali.iva, 2)
            .campo({PAGAMENTI_ESPORTA_CSV(d.pagamenti())});
    } else {
        // Has to match the number of fields the branch above writes, helpers included; a field
        // added there without raising CAMPI_PRIMA_RIGA moves "Estremi" on the later lines.
        csv.campoFinale({SEMICOLONI(CAMPI_PRIMA_RIGA)});
    }
    // Written on every line, not just the first, because lines of one invoice can come from
    // different transport documents: number 12 of kind 2 starts with "n° 12/DDT del ".
    if (conEstremi(m_modo)) {
        csv.testo(QStringLiteral("n° ") + QString::number(r.NUMERO_DOC_ORIGINE) +
                  QString::fromStdString(marcaEstremi(r)) + QStringLiteral(" del ") +
                  files::formatDayCount(r.DATA_DOC_ORIGINE));
    }
    csv.fineRiga();
}

// Called once after the last row, since it writes the sums m_totali has gathered by then.
void EsportaFatture::chiusura(FileCsv& csv) const
{
    csv.aggiungi(RIGA_SEPARATRICE_ESPORTA()).fineRiga();
    m_totali.scrivi(esporta_fatture::PRIMA_DEI_LITRI, esporta_fatture::PRIMA_DEL_TOTALE, csv);
}

void SCRIVI_CSV_ESPORTA_FATTURE(std::int32_t modo, std::int32_t deposito, const Periodo& periodo, FileCsv& csv)
{
    // Must come before the rows, whose number texts are built with SUFFISSI_REGISTRI.
    CARICA_IMPOSTAZIONI_FATTURE();
    EsportaFatture esporta(modo, NOMI_AGENTI());
    esporta.intestazione(csv);
    dati::PER_OGNI_RIGA_DA_ESPORTARE(
        periodo, REGISTRI_ESPORTA_FATTURE(modo, deposito),
        [&](const dati::DocumentoDaEsportare& d, const REC_DETTAGLIO& r, bool prima) { esporta.riga(d, r, prima, csv); });
    esporta.chiusura(csv);
}

TFFAT_ESPORTA_CSV::TFFAT_ESPORTA_CSV()
    : TFESPORTA_CSV_VENDITE(QStringLiteral("FFAT_ESPORTA_CSV"), esporta_fatture::NOME_CSV,
                            QStringLiteral("Fatture emesse dal"), esporta_fatture::DEPOSITO, [this] {
                                // The lambda asks for the mode when it is called, so the page
                                // follows the mode the form has at that moment.
                                const esporta_fatture::Esportazione* e = esporta_fatture::esportazione(modo());
                                return e ? QString::fromUtf8(e->pagina) : QString();
                            })
{
}

QString TFFAT_ESPORTA_CSV::titolo() const
{
    const esporta_fatture::Esportazione* e = esporta_fatture::esportazione(modo());
    // The title of mode 19 ends with an open "da: " that the deposit's name completes.
    return e ? QString::fromUtf8(e->titolo) + nomeDeposito() : QStringLiteral("Ricerca");
}

std::unique_ptr<report::ReportJob> TFFAT_ESPORTA_CSV::cerca(const Periodo& periodo, FileCsv& csv)
{
    SCRIVI_CSV_ESPORTA_FATTURE(modo(), deposito(), periodo, csv);
    // No report job: the CSV is the whole result.
    return nullptr;
}

QString PERCORSO_EXP_FATTURE_CSV()
{
    return FILE_TEMP(esporta_fatture::NOME_CSV);
}

void MOSTRA_FAT_ESPORTA_CSV()
{
    ui::Form::instance<TFFAT_ESPORTA_CSV>().showModal();
}
