/*
 * Sums what one customer bought in a period into a row per article code, then turns those rows
 * into a work file, a CSV and a landscape list. A run starts in the form: leggiCriteri checks the
 * years and the chosen customer, and cerca builds the rows first, because the CSV and the list are
 * both made from them. Document lines are normalised before they are summed, so a credit note is
 * already a return when it meets the invoices of the same article. The customer is held as an id
 * in m_cliente, apart from the text shown in FILTRO.
 */
#include "reports/UFAT_RIEP_CLIENTE.h"

#include "core/UCSV.h"
#include "core/UGLOBALI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TextEdit.h"
#include "reports/UKIT_RIEPILOGHI.h"
#include "stock/UKIT_REGISTRI.h"

#include <QPushButton>

#include <deque>

// Named after the unit: the sources of a batch are compiled together.
namespace fat_riep_cliente {

const QString NOME_CSV = QStringLiteral("RIEP_CLIENTE.CSV");
const QString NOME_RICERCA = QStringLiteral("RICERCA.DAT");
const QString CAPTION = QStringLiteral("Riepilogo vendite ad un cliente");
const QString TITOLO = QStringLiteral("Riepilogo vendite a: ");

constexpr std::int32_t NOTE_CREDITO = 7; // the register of the credit notes
constexpr int DECIMALI_QUANTITA = 0;
constexpr int DECIMALI_IMPORTO = 2;
constexpr int AUTOMATICI = 0; // FORMATTA_NUMERO: as many decimals as the number shows

// The list: "TIMES NEW ROMAN" 10, the rows' texts from 9 points, the
// description shrunk a point at a time down to 4, at most 160 characters of it.
constexpr double CORPO = 10;
// The first size and the smallest are both 9, so these texts have no smaller size to shrink to,
// unlike the description.
const report::FontSizes RIGA{9, 9, 1};
const report::FontSizes ADATTA_DESCRIZIONE{9, 4, 1};
constexpr int DESCRIZIONE_STAMPATA = 160;

QString quantita(double valore)
{
    return numeri::FORMATTA_NUMERO(0, AUTOMATICI, valore);
}

// A quantity of a row: a blank when it is exactly 0.
QString quantitaRiga(double valore)
{
    // The comparison is exact: a sum that ends a hair away from 0 is printed as a number, not as a
    // blank.
    return valore == 0 ? QStringLiteral(" ") : quantita(valore);
}

QString importo(double valore)
{
    return numeri::FORMATTA_NUMERO(0, DECIMALI_IMPORTO, valore);
}

} // namespace fat_riep_cliente

namespace dati {

// PREZZO goes in as a unit price and comes out as the line's amount, so a line must pass here
// once: a second call would take the amount for a price. Example: a credit note line of 10 pieces
// at a net price of 3, with 2 free, becomes QUANTITA 0, RESO 10, OMAGGI -2 and PREZZO (0 - 10) * 3
// = -30.
void VALORE_RIGA_CLIENTE(REC_DETTAGLIO& riga, bool notaCredito)
{
    using namespace fat_riep_cliente;
    if (notaCredito) {
        // QUANTITA has to be copied before it is cleared on the next line; whatever RESO held on a
        // credit note's line is replaced.
        riga.RESO = riga.QUANTITA;
        riga.QUANTITA = 0;
        riga.OMAGGI = 0 - riga.OMAGGI; // no "-0" for none
    }
    riga.PREZZO = (riga.QUANTITA - riga.RESO) * PREZZO_SCONTATO(riga);
}

std::vector<RigaRiepilogoCliente> RIEPILOGO_CLIENTE(const Periodo& periodo, std::int32_t cliente)
{
    using namespace fat_riep_cliente;
    // A deque because perCodice keeps pointers to its elements: push_back leaves them valid, while
    // a vector would move the rows as it grows.
    std::deque<RigaRiepilogoCliente> righe;
    PerCodice<RigaRiepilogoCliente*> perCodice;
    PER_OGNI_FATTURA_DEL_PERIODO(
        periodo,
        [&](const DocumentoRegistro& d) {
            const bool notaCredito = d.registro == NOTE_CREDITO;
            // Taken by value, since VALORE_RIGA_CLIENTE rewrites the line and the document's own
            // lines must stay as they were read.
            for (REC_DETTAGLIO riga : d.righe) {
                VALORE_RIGA_CLIENTE(riga, notaCredito);
                const auto trovata = perCodice.find(riga.CODICE.trimmedBytes());
                if (trovata == perCodice.end()) {
                    // The first line with a code becomes the row itself, amounts included, so the
                    // loop moves on without adding it a second time. Its description stays, even
                    // if later lines with that code carry another.
                    righe.push_back({riga});
                    perCodice.emplace(std::string(riga.CODICE.trimmedBytes()), &righe.back());
                    continue;
                }
                // Four fields are summed here; the others, discounts included, remain those of the
                // first line and say nothing about the whole row.
                REC_DETTAGLIO& r = trovata->second->riga;
                r.PREZZO += riga.PREZZO;
                r.QUANTITA += riga.QUANTITA;
                r.OMAGGI += riga.OMAGGI;
                r.RESO += riga.RESO;
            }
        },
        [cliente](const REC_DOCUMENTO& d) { return d.CODICE_DITTA == cliente; }, {}, {}, RicercaRighe::PER_NOME,
        cliente);

    LitriArticoli litri;
    for (RigaRiepilogoCliente& r : righe) {
        // Worked out once per row from the finished sums, not line by line: 10 sold, 2 free and 3
        // returned make 9 units, multiplied by the article's litres per unit. More returns than
        // goods give negative litres.
        r.litri = (r.riga.QUANTITA + r.riga.OMAGGI - r.riga.RESO) * litri.litri(r.riga.CODICE.trimmedBytes()).perUnita;
    }
    // The records hold the REC_DETTAGLIO part alone; the litres live in the returned rows and do
    // not reach this file.
    files::writeRecordsOf(PERCORSO_RICERCA_RIEP_CLIENTE(), righe, &RigaRiepilogoCliente::riga);
    return {righe.begin(), righe.end()};
}

} // namespace dati

void SCRIVI_CSV_RIEPILOGO_CLIENTE(const std::vector<dati::RigaRiepilogoCliente>& righe, FileCsv& csv)
{
    using namespace fat_riep_cliente;
    csv.intestazione({QStringLiteral("Codice"), QStringLiteral("Descrizione"), QStringLiteral("Venduti"),
                      QStringLiteral("Omaggi"), QStringLiteral("Resi"), QStringLiteral("Litri"),
                      QStringLiteral("Imponibile")},
                     QStringLiteral(" ;;;;;;;;;;;;;;;;;;"));
    // The rows go out in the order received and no totals line follows them; the totals belong to
    // the printed list.
    for (const dati::RigaRiepilogoCliente& r : righe) {
        csv.campo({r.riga.CODICE.trimmedBytes()})
            .campo({r.riga.DESCRIZIONE.trimmedBytes()})
            .numero(r.riga.QUANTITA, DECIMALI_QUANTITA)
            .numero(r.riga.OMAGGI, DECIMALI_QUANTITA)
            .numero(r.riga.RESO, DECIMALI_QUANTITA)
            .numero(r.litri, DECIMALI_QUANTITA)
            .numero(r.riga.PREZZO, DECIMALI_IMPORTO)
            .fineRiga();
    }
}

// The column widths, the cells of a row and the totals are matched by position: seven of each, in
// the same order. A new column must be added in the three places, with the widths still making
// 110.
ElencoStock ELENCO_RIEPILOGO_CLIENTE(const std::vector<dati::RigaRiepilogoCliente>& righe, const QString& cliente)
{
    using namespace fat_riep_cliente;
    using report::Align;
    ElencoStock elenco;
    elenco.orientamento = QPageLayout::Landscape;
    elenco.disposizione = DISPOSIZIONE_RIEPILOGO(CORPO);
    elenco.titolo = TITOLO + cliente;
    // 110 "Z" from C - 55 to C + 55; the amount ends at 109.5
    elenco.colonne = {{QStringLiteral("Codice Prodotto"), 20},
                      {QStringLiteral("Descizione"), 40, Align::Center, true, ADATTA_DESCRIZIONE},
                      {QStringLiteral("Q. Venduta"), 10, Align::Center, true, RIGA},
                      {QStringLiteral("Omaggi"), 10, Align::Center, true, RIGA},
                      {QStringLiteral("Resi"), 10, Align::Center, true, RIGA},
                      {QStringLiteral("Litri"), 10, Align::Center, true, RIGA},
                      {QStringLiteral("Imponibile"), 10, Align::Right, true, RIGA}};
    // The totals add the unrounded values, so they can differ from the sum of the printed rows:
    // three amounts of 1.004 print as 1.00 each, and their total as 3.01.
    double venduti = 0;
    double omaggi = 0;
    double resi = 0;
    double litri = 0;
    double imponibile = 0;
    for (const dati::RigaRiepilogoCliente& r : righe) {
        venduti += r.riga.QUANTITA;
        omaggi += r.riga.OMAGGI;
        resi += r.riga.RESO;
        litri += r.litri;
        imponibile += r.riga.PREZZO;
        // Sold, free and returned quantities go through quantitaRiga and turn blank at 0; litres
        // and amount do not, so their zeros are printed.
        elenco.righe.push_back({r.riga.CODICE.text().trimmed(),
                                r.riga.DESCRIZIONE.text().trimmed().left(DESCRIZIONE_STAMPATA),
                                quantitaRiga(r.riga.QUANTITA), quantitaRiga(r.riga.OMAGGI), quantitaRiga(r.riga.RESO),
                                quantita(r.litri), importo(r.riga.PREZZO)});
    }
    elenco.totali = {QString(),         QString(),       quantita(venduti),  quantita(omaggi),
                     quantita(resi),    quantita(litri), importo(imponibile)};
    return elenco;
}

TFFAT_RIEP_CLIENTE::TFFAT_RIEP_CLIENTE()
    : TFRICERCA_PERIODO({.nomeForm = QStringLiteral("FFAT_RIEP_CLIENTE"),
                         .titolo = fat_riep_cliente::CAPTION,
                         .nomeCsv = fat_riep_cliente::NOME_CSV,
                         .etichettaDal = QStringLiteral("Vendite dal"),
                         .etichettaAl = QStringLiteral("al ")})
{
    ui::FieldColumn& c = filtri();
    FILTRO = c.text("FILTRO", QString(), 420, 0);
    BLISTA = ui::makeButton(this, "BLISTA", QStringLiteral("Filtra per cliente"), ui::Focus::None);
    c.beside({BLISTA});
    connect(BLISTA, &QPushButton::clicked, this, [this] { BLISTAClick(); });
}

// The old choice is dropped before the list opens, so leaving the list without a pick means no
// customer, and leggiCriteri then refuses the run. Id and text are set together after a pick.
void TFFAT_RIEP_CLIENTE::BLISTAClick()
{
    m_cliente = 0;
    FILTRO->clear();
    OPERAZIONE_PROTETTA([this] {
        const std::optional<REC_DITTA> ditta = SCEGLI_DITTA();
        if (!ditta)
            return;
        m_cliente = ditta->ID;
        FILTRO->setText(UNISCI_TESTI(RIGHE_DITTA(*ditta)));
    });
}

bool TFFAT_RIEP_CLIENTE::leggiCriteri()
{
    if (!ANNI_GESTITI(periodo())) {
        DALLADATA->setFocus();
        return false;
    }
    // The test is on the id, not on the box: a name typed into FILTRO does not choose a customer.
    // 0 stands for none.
    if (m_cliente == 0) {
        FILTRO->setFocus();
        return false;
    }
    return true;
}

// If the summary throws, m_righe and m_elenco still hold the previous run. The title takes the
// text of FILTRO as it stands at this moment, while the search goes by m_cliente.
std::unique_ptr<report::ReportJob> TFFAT_RIEP_CLIENTE::cerca(const Periodo& periodo, FileCsv& csv)
{
    m_righe = dati::RIEPILOGO_CLIENTE(periodo, m_cliente);
    SCRIVI_CSV_RIEPILOGO_CLIENTE(m_righe, csv);
    m_elenco = ELENCO_RIEPILOGO_CLIENTE(m_righe, FILTRO->text());
    return std::make_unique<StampaElencoStock>(m_elenco);
}

// On showing and after the file was opened: the box emptied, the customer kept.
void TFFAT_RIEP_CLIENTE::azzera()
{
    FILTRO->clear();
}

QWidget* TFFAT_RIEP_CLIENTE::primoCampo() const
{
    return FILTRO;
}

// The monthly summary per customer also writes a "RICERCA.DAT" in the temporary folder, so what is
// found there belongs to the summary run last.
QString PERCORSO_RICERCA_RIEP_CLIENTE()
{
    return files::joinPath(CARTELLA_TEMP, fat_riep_cliente::NOME_RICERCA);
}

QString PERCORSO_RIEP_CLIENTE_CSV()
{
    return files::joinPath(CARTELLA_TEMP, fat_riep_cliente::NOME_CSV);
}

void MOSTRA_FAT_RIEP_CLIENTE()
{
    ui::Form::instance<TFFAT_RIEP_CLIENTE>().showModal();
}
