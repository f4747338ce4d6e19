#pragma once

// The import of the orders of the online shop, apart from its form
// (FPROD_IMPORTA): the order file, one line per ordered item with the order's
// own fields repeated on each, becomes customer orders (kind 17 in "ORDINI")
// that set their goods aside from the main warehouse into deposit 30000, as the
// order editor does.
//
// A run reads once what it looks things up in: the "ECOMMERCE" price list, the
// lots of the main warehouse above 0 (allocated in their file order, the
// allocation of one order lowering what the next ones find), the parties by VAT
// number and by fiscal code, the articles and the packs' compositions. The order
// pending while its lines are read, the lots and the list stay in memory for the
// run; no work file stands in for them.
//
// An order is the lines of one number that follow each other. It is checked
// whole before anything of it is written: a line of another number of fields,
// a number that is not digits with at most one "," and a leading "-", an empty
// total, a date that cannot be read, an empty unit price of a code the
// "ECOMMERCE" list does not price refuse it ("SCARTATO ord. <n> <reason>"),
// and the orders after it go on. A VAT number is taken without blanks and
// without a leading "IT". An order short of goods (unknown, or not in stock)
// says what they were worth and is not charged for them.
//
// Each order is one unit of work: a new customer (its DITTE.DAT record through
// SALVA_DITTA, which gives the id under the index's lock, its legal seat <id>.DTT
// and its operating seat <id>.SOP) and the order with its movements. A refused
// order writes nothing and gives its lots back to the run; the orders registered
// before it stay. A data file that fails ends the run (FileError), the orders
// registered until then staying.
//
//     std::optional<std::string> testo = dati::COPIA_FILE_ORDINI(percorso); // TEMP "ORDINI.TXT"
//     dati::ImportazioneOrdini importazione(dal, al);
//     importazione.importa(*testo);
//     ... importazione.risultato(): the lines of RISULTATO

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "platform/files/KeyIndex.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace importa_ordini {
struct CampiRiga; // a line of the order file cut into its fields
} // namespace importa_ordini

namespace dati {

// The kind of document an imported order becomes, and the deposit its goods go to.
inline constexpr std::int32_t TIPO_ORDINE = 17;
// The price-list category of the online shop's prices and of its new customers.
inline const QString CATEGORIA_ECOMMERCE = QStringLiteral("ECOMMERCE");
// Fields a record of the order file has: 38, each followed by a separator (the
// last may go without), of which the first 37 are read.
inline constexpr int SEPARATORI_PER_RECORD = 38;

// The order file made readable line by line (TEMP "ORDINI.TXT"): a count of ";"
// runs over each line and starts again after every 38th; while it stands at 4
// (in field 5, the note, from its separator on) a line feed is left out, unless
// the next line is a record of its own (38 fields, or a note of its own over
// lines), and so is every character after the 199th of the field (its
// separator the first, the line feeds counted); carriage returns stay.
std::string PREPARA_FILE_ORDINI(std::string_view file);

// Reads the order file, prepares it (PREPARA_FILE_ORDINI) and writes the result
// as TEMP "ORDINI.TXT"; none, and nothing written, when the file cannot be read.
std::optional<std::string> COPIA_FILE_ORDINI(const QString& percorso);

// The lines of the prepared text: a line ends at a line feed or at a carriage
// return and a line feed; any other carriage return is left out, so a note's
// lines come out joined.
std::vector<std::string> RIGHE_FILE_ORDINI(std::string_view testo);
// The same lines handed to `fai` one by one, as the import reads them.
void PER_OGNI_RIGA_FILE_ORDINI(std::string_view testo, const std::function<void(std::string_view)>& fai);

// One line of the order file read into a fresh header (kind 17, from the main
// warehouse into deposit 30000), general data and item, each padded. The item
// carries code, quantity, price and, in DEPOSITO_ORIGINE, its position in the
// order (1 starts an order). Fields held only for the new customer and the
// extra lines: the e-mail in RIFERIMENTI, the telephone in TRASPORTO_A_MEZZO,
// the shipping name in CONTO_CORRENTE and IDENTIFICATIVO_SDI, the coupon in
// ASPETTO_BENI, the discount granted in SCONTO_B, the shipping cost in SCONTO_A,
// the allowance in SCONTO_E and the order total in RISERVATO_1832.
struct RigaOrdine {
    REC_DOCUMENTO documento;
    REC_DATI_DOCUMENTO datiDocumento;
    REC_DETTAGLIO articolo;
};
// None for a line whose first character is not a digit (a heading), or that
// has no ";".
std::optional<RigaOrdine> LEGGI_RIGA_ORDINE(std::string_view riga);

// Adds an item to an order's items: an item of a code already there (trimmed)
// takes its place, its quantity the sum of both and its own price; another is
// appended.
void AGGIUNGI_ARTICOLO(std::vector<REC_DETTAGLIO>& articoli, const REC_DETTAGLIO& articolo);

// A lot of the main warehouse with stock, as the run allocates it.
struct LottoInVendita {
    double quantita;
    double scadenza;
    std::int32_t tipoArticolo;
    std::int32_t elenco; // the article's ELENCO flag, REC_ARTICOLO.TIPO_MOVIMENTO of a lot
    ShortString<20> lotto;
};

// What a quantity took from the lots of its code: each lot's index, the quantity
// taken and what the lot held before, and what was left without a lot.
struct Assegnazione {
    struct Parte {
        std::size_t lotto;
        double quantita;
        double prima;
    };
    std::vector<Parte> parti;
    double resto = 0;
};
// Takes `quantita` from the lots `delCodice` (indexes into `lotti`, in file
// order) while more than 0.0001 is left: a lot of more than 0.0001 gives all
// that is left when it holds it within 0.001, else all it holds, rounded to 3
// decimals; the lot keeps the rest, rounded to 3 decimals.
Assegnazione ASSEGNA_LOTTI(std::vector<LottoInVendita>& lotti, const std::vector<std::size_t>& delCodice,
                           double quantita);
// The same into `a`, whose parts keep their memory from one call to the next.
void ASSEGNA_LOTTI(std::vector<LottoInVendita>& lotti, const std::vector<std::size_t>& delCodice, double quantita,
                   Assegnazione& a);

// A customer the import creates with its order.
struct NuovoCliente {
    REC_DITTA ditta;        // without id: SALVA_DITTA gives it
    REC_SEDE sede;          // the legal seat <id>.DTT
    REC_SEDE sedeOperativa; // the only seat of <id>.SOP, the default destination
};

// An order ready to be saved: DOCUMENTO, DATI_DOCUMENTO and the lines of
// "DETTAGLI.DAT" as the registration takes them.
struct OrdineImportato {
    REC_DOCUMENTO documento;
    REC_DATI_DOCUMENTO datiDocumento;
    std::vector<REC_DETTAGLIO> righe;
    std::optional<NuovoCliente> nuovoCliente;
};

struct EsitoOrdine {
    bool registrato = false;
    QString rifiuto;               // why nothing was written
    std::int32_t idDocumento = 0;
    std::int32_t idCliente = 0;    // the new customer's id
};

// Saves the order, with its new customer first, as one unit of work: it all
// completes, or nothing is written and the refusal says why. A data file that
// fails throws FileError, nothing written.
EsitoOrdine REGISTRA_ORDINE_IMPORTATO(const OrdineImportato& ordine);

// One run of the import over the orders dated from `dal` to `al`.
class ImportazioneOrdini {
public:
    // Reads the price list, the lots, the parties and the articles.
    ImportazioneOrdini(double dal, double al);
    ~ImportazioneOrdini();

    // Whether the "ECOMMERCE" list is there: without it the file's prices stay.
    bool listinoTrovato() const { return m_listinoTrovato; }

    // Reads every line of the prepared text and registers each order in turn,
    // then adds "TOTALE ORDINI REGISTRATI: " and the count; before it, when no
    // line was an order's, "Il file non contiene ordini nel formato atteso".
    void importa(std::string_view testo);

    // The lines for RISULTATO so far, in the order of the events.
    const QStringList& risultato() const { return m_risultato; }
    int registrati() const { return m_registrati; }

    // How an order is saved; a benchmark puts a stopwatch around it.
    std::function<EsitoOrdine(const OrdineImportato&)> registra = REGISTRA_ORDINE_IMPORTATO;

private:
    struct Buffers;
    // What the run knows of a code of the items (trimmed), found by one look-up:
    // its price in the "ECOMMERCE" list, its lots with stock in file order, and,
    // looked up the first time an item has it, its article and the line each
    // lot of it becomes.
    struct Codice {
        std::optional<double> prezzo;
        std::vector<std::size_t> lotti;
        bool cercato = false;
        const REC_ARTICOLO* articolo = nullptr; // as stored in CODIFICHE.TAB; none for a code unknown
        // the article's default line with its code, padded: read at its first line
        std::unique_ptr<REC_DETTAGLIO> riga;
    };
    // The index in m_codici of the code's entry, made when there is none.
    std::size_t codice(std::string_view codice);
    // The entry `voce` (of `codice`) with its article looked up.
    Codice& codificato(std::size_t voce, std::string_view codice);
    // `fai(item, index of its code)` with the item, or with each component of
    // a pack in its place.
    template <class Fai>
    void perOgniArticolo(const REC_DETTAGLIO& articolo, Fai fai);
    // An item added to an order's, a pack as its components.
    void aggiungiArticolo(Buffers& b, const REC_DETTAGLIO& articolo);
    // Whether the "ECOMMERCE" list prices the item: its code, or every
    // component's of a pack.
    bool prezzoDalListino(const REC_DETTAGLIO& articolo);
    // The lines of one order checked, then the order registered, or refused
    // with its reason and nothing of it written.
    void registraOrdine(std::span<const importa_ordini::CampiRiga> righeFile);
    // The order numbers registered in the year of the date.
    std::unordered_set<std::int32_t>& numeriDellAnno(double data);
    // The customer of the order (copied into it) or a new one; false when the
    // order is dropped, with its line in `messaggi`.
    bool cliente(OrdineImportato& ordine, QStringList& messaggi);
    // The order's lines over the lots; `b.mancanti`: what it holds that is
    // unknown or not in stock, at the quantity missing; `b.lottiPrima`: what
    // the lots it took from held before.
    void righe(OrdineImportato& ordine, QStringList& messaggi, Buffers& b);
    void righeAggiunte(OrdineImportato& ordine, const std::vector<REC_DETTAGLIO>& mancanti);
    const std::vector<REC_ARTICOLO>& composizione(std::int32_t idArticolo);

    double m_dal;
    double m_al;
    bool m_listinoTrovato = false;
    std::vector<Codice> m_codici;
    files::KeyIndex m_perCodice;
    // What the orders take of a party: its id and the fields copied into them.
    struct Ditta {
        std::int32_t id;
        ShortString<16> codiceFiscale;
        ShortString<2> paeseIva;
        ShortString<20> partitaIva;
        ShortString<80> ragioneSociale;
        ShortString<60> denominazione2;
    };
    void indicizza(const Ditta& ditta);

    std::vector<LottoInVendita> m_lotti;
    std::vector<Ditta> m_ditte;
    files::KeyIndex m_perPartitaIva;
    files::KeyIndex m_perCodiceFiscale;
    // What an order takes of its customer's legal seat, by REC_SEDE's names:
    // kept small, one for each customer of the run.
    struct SedeLegale {
        std::int32_t TIPOSO;
        ShortString<20> NOMEPF;
        ShortString<30> COGNPF;
        ShortString<60> INDIRI;
        ShortString<8> NUMCIV;
        ShortString<10> CODPST;
        ShortString<60> LOCALI;
        ShortString<2> PROVIN;
        ShortString<2> NAZION;
        ShortString<120> P_E_C_;
        ShortString<1> ESIIVA;
    };
    static SedeLegale sedeDi(const REC_SEDE& sede);
    const std::optional<SedeLegale>& sedeLegale(std::int32_t id);
    // the seats by the party's id, in m_sediLette: no record of a kilobyte
    // allocated for each
    std::unordered_map<std::int32_t, std::size_t> m_sedi;
    std::vector<std::optional<SedeLegale>> m_sediLette;
    std::unique_ptr<IndiceCodifiche> m_codifiche;
    std::unordered_map<std::int32_t, std::vector<REC_ARTICOLO>> m_composizioni;
    std::unordered_map<int, std::unordered_set<std::int32_t>> m_numeriPerAnno;
    // The records of the order being read, kept from one order to the next.
    struct Buffers {
        std::vector<REC_DETTAGLIO> articoli;
        std::vector<std::size_t> codici; // of each item, its entry in m_codici
        std::vector<REC_DETTAGLIO> righe;
        std::vector<REC_DETTAGLIO> mancanti;
        std::vector<std::pair<std::size_t, double>> lottiPrima;
        Assegnazione assegnata;
    };
    Buffers m_buffers;

    QStringList m_risultato;
    int m_registrati = 0;
};

} // namespace dati
