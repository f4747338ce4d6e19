#pragma once

// Document headers (REC_DOCUMENTO, registers "REGISTRO.DAT" and document lists)
// and general data (REC_DATI_DOCUMENTO, <id>.DGD; also the e-invoice status
// history <id>.SDI and the payments <id>.PGM).

#include "URECORD.h"

struct REC_DOCUMENTO {
    std::int32_t ID;                     // key within its register
    std::int32_t REGISTRO_ESTEROMETRO;   // cross-border work files: index of the source register
    std::int32_t DEPOSITO_ESTEROMETRO;   // cross-border work files: deposit of the source register
    std::int32_t RISERVATO;
    std::int32_t TIPO;                   // document kind TIPO_DOCUMENTO
    std::int32_t CAUSALE;                // transport causal 0-5; immediate invoice 0 or 1
    std::int32_t PROVVIGIONATA;          // sales invoices: settled in a commission statement
    char _filler28[4];
    double DATA;                         // document date; it selects the year folder
    std::int32_t NUMERO;                 // register order key
    ShortString<20> RIFERIMENTO;         // supplier's number; hand-written note; "Riferimenti"; VAT code
    char _filler65[7];
    double DATA_SCADENZA;
    double DATA_RIFERIMENTO;             // supplier's document date; delivery date
    std::int32_t CODICE_DITTA;           // party id
    ShortString<16> CODICE_FISCALE;
    ShortString<2> PAESE_IVA;
    ShortString<20> PARTITA_IVA;
    ShortString<80> RAGIONE_SOCIALE;
    ShortString<60> DENOMINAZIONE_2;
    char _filler275[1];
    std::int32_t ID_DEPOSITO_DESTINAZIONE;
    std::int32_t MAGAZZINO_SCARICO;      // deposit code the goods leave (negative = none)
    std::int32_t MAGAZZINO_CARICO;       // deposit code the goods enter (negative = none)
    std::int32_t AGENTE;
    ShortString<10> CODICE_DESTINATARIO;
    ShortString<10> PROGRESSIVO_INVIO;   // progressive of the e-invoice file; blank = none yet
    char _filler314[6];
    double DATA_SDI;
    ShortString<2> ULTIMO_CODICE_SDI;
    ShortString<1> ESIGIBILITA_IVA;
    char _filler333[3];
    std::int32_t NUMERO_COLLEGATO;       // invoice of a transport document; delivering document of an order
    char _filler340[4];
    double DATA_COLLEGATA;
    std::int32_t STATO_DOCUMENTO;        // STATO_INVIO; 1 = amounts printed; installments; -1000 = copy
    std::int32_t STATO_PAGAMENTO;        // STATO_PAGAMENTO; kind of the invoice of a transport document
    double SCADENZA_RATA_1;
    double SCADENZA_RATA_2;
    double SCADENZA_RATA_3;
    double SCADENZA_RATA_4;
    double VALORE_ELENCO;                // work lists only
    std::int32_t TIPO_ORIGINE;
    std::int32_t DEPOSITO_ORIGINE;
    std::int32_t PRESELEZIONATO;
    char _filler412[4];
};
static_assert(sizeof(REC_DOCUMENTO) == 416);
CHECK_OFFSET(REC_DOCUMENTO, ID, 0);
CHECK_OFFSET(REC_DOCUMENTO, REGISTRO_ESTEROMETRO, 4);
CHECK_OFFSET(REC_DOCUMENTO, DEPOSITO_ESTEROMETRO, 8);
CHECK_OFFSET(REC_DOCUMENTO, RISERVATO, 12);
CHECK_OFFSET(REC_DOCUMENTO, TIPO, 16);
CHECK_OFFSET(REC_DOCUMENTO, CAUSALE, 20);
CHECK_OFFSET(REC_DOCUMENTO, PROVVIGIONATA, 24);
CHECK_OFFSET(REC_DOCUMENTO, DATA, 32);
CHECK_OFFSET(REC_DOCUMENTO, NUMERO, 40);
CHECK_OFFSET(REC_DOCUMENTO, RIFERIMENTO, 44);
CHECK_OFFSET(REC_DOCUMENTO, DATA_SCADENZA, 72);
CHECK_OFFSET(REC_DOCUMENTO, DATA_RIFERIMENTO, 80);
CHECK_OFFSET(REC_DOCUMENTO, CODICE_DITTA, 88);
CHECK_OFFSET(REC_DOCUMENTO, CODICE_FISCALE, 92);
CHECK_OFFSET(REC_DOCUMENTO, PAESE_IVA, 109);
CHECK_OFFSET(REC_DOCUMENTO, PARTITA_IVA, 112);
CHECK_OFFSET(REC_DOCUMENTO, RAGIONE_SOCIALE, 133);
CHECK_OFFSET(REC_DOCUMENTO, DENOMINAZIONE_2, 214);
CHECK_OFFSET(REC_DOCUMENTO, ID_DEPOSITO_DESTINAZIONE, 276);
CHECK_OFFSET(REC_DOCUMENTO, MAGAZZINO_SCARICO, 280);
CHECK_OFFSET(REC_DOCUMENTO, MAGAZZINO_CARICO, 284);
CHECK_OFFSET(REC_DOCUMENTO, AGENTE, 288);
CHECK_OFFSET(REC_DOCUMENTO, CODICE_DESTINATARIO, 292);
CHECK_OFFSET(REC_DOCUMENTO, PROGRESSIVO_INVIO, 303);
CHECK_OFFSET(REC_DOCUMENTO, DATA_SDI, 320);
CHECK_OFFSET(REC_DOCUMENTO, ULTIMO_CODICE_SDI, 328);
CHECK_OFFSET(REC_DOCUMENTO, ESIGIBILITA_IVA, 331);
CHECK_OFFSET(REC_DOCUMENTO, NUMERO_COLLEGATO, 336);
CHECK_OFFSET(REC_DOCUMENTO, DATA_COLLEGATA, 344);
CHECK_OFFSET(REC_DOCUMENTO, STATO_DOCUMENTO, 352);
CHECK_OFFSET(REC_DOCUMENTO, STATO_PAGAMENTO, 356);
CHECK_OFFSET(REC_DOCUMENTO, SCADENZA_RATA_1, 360);
CHECK_OFFSET(REC_DOCUMENTO, SCADENZA_RATA_2, 368);
CHECK_OFFSET(REC_DOCUMENTO, SCADENZA_RATA_3, 376);
CHECK_OFFSET(REC_DOCUMENTO, SCADENZA_RATA_4, 384);
CHECK_OFFSET(REC_DOCUMENTO, VALORE_ELENCO, 392);
CHECK_OFFSET(REC_DOCUMENTO, TIPO_ORIGINE, 400);
CHECK_OFFSET(REC_DOCUMENTO, DEPOSITO_ORIGINE, 404);
CHECK_OFFSET(REC_DOCUMENTO, PRESELEZIONATO, 408);

template <class F>
void forEachText(REC_DOCUMENTO& r, F&& f)
{
    f(r.RIFERIMENTO); f(r.CODICE_FISCALE); f(r.PAESE_IVA); f(r.PARTITA_IVA); f(r.RAGIONE_SOCIALE);
    f(r.DENOMINAZIONE_2); f(r.CODICE_DESTINATARIO); f(r.PROGRESSIVO_INVIO); f(r.ULTIMO_CODICE_SDI);
    f(r.ESIGIBILITA_IVA);
}

// REC_DATI_DOCUMENTO, 1848 bytes. The status-history role REC_STATO_SDI (<id>.SDI)
// and the payment role REC_PAGAMENTO (<id>.PGM) reuse fields under their own names.
struct REC_DATI_DOCUMENTO {
    union { std::int32_t ID_RIFERITO; std::int32_t NUMERO_PAGAMENTO; };
    std::int32_t ID_DOCUMENTO;           // id of the owner, set on save
    union { ShortString<34> CONTO_CORRENTE; ShortString<34> CONTO; };
    union { ShortString<240> NOTE; ShortString<240> DESCRIZIONE; };
    char _filler284[4];
    union { double DATA_RIFERITA; double DATA; };
    std::int32_t NUMERO_RIFERITO;
    union { ShortString<240> RIFERIMENTI; ShortString<240> NOTE_SDI; };
    ShortString<30> IDENTIFICATIVO_SDI;
    std::int32_t TIPO_SOGGETTO;
    union { ShortString<20> NOME; ShortString<20> ESITO; };
    union { ShortString<30> COGNOME; ShortString<30> CODICE_ERRORE; };
    ShortString<60> INDIRIZZO;
    ShortString<8> NUMERO_CIVICO;
    ShortString<5> CAP;
    ShortString<60> LOCALITA;
    union { ShortString<2> PROVINCIA; ShortString<2> CODICE_NOTIFICA; };
    ShortString<2> NAZIONE;
    union { ShortString<120> PEC; ShortString<120> ALLEGATO; };
    ShortString<60> DESTINAZIONE[5];
    union { ShortString<60> RESA_INDIRIZZO; ShortString<60> NOME_FILE; };
    ShortString<8> RESA_NUMERO_CIVICO;
    ShortString<10> RESA_CAP;
    ShortString<60> RESA_LOCALITA;
    ShortString<2> RESA_PROVINCIA;
    ShortString<2> RESA_NAZIONE;
    ShortString<30> CAUSALE;
    ShortString<50> ASPETTO_BENI;
    ShortString<30> TRASPORTO_A_MEZZO;
    ShortString<9> PORTO;
    std::int32_t NUMERO_COLLI;           // credit note with references: kind of the credited invoice
    double PESO_LORDO;
    double PESO_NETTO;
    union { double DATA_RITIRO; double DATA_VALUTA; };
    double ORA_RITIRO;
    std::int32_t RISERVATO_1504;
    ShortString<80> VETTORE;
    char _filler1589[3];
    union { std::int32_t TIPO_ATTO; std::int32_t MODALITA; };
    ShortString<20> NUMERO_ATTO;
    char _filler1617[7];
    union { double DATA_ATTO; double DATA_PAGAMENTO; };
    ShortString<4> MODALITA_PAGAMENTO_FE;
    union { ShortString<100> NOTE_PAGAMENTO; ShortString<100> TESTO_STATO; };
    ShortString<4> TIPO_DOCUMENTO_FE;
    ShortString<4> CONDIZIONI_PAGAMENTO;
    ShortString<4> RISERVATO_1748;
    ShortString<15> CODICE_CUP;
    ShortString<15> CODICE_CIG;
    ShortString<1> BOLLO_VIRTUALE;
    char _filler1787[5];
    union { double SCONTO_B; double IMPORTO; };
    double SCONTO_A;
    double SCONTO_E;
    std::int32_t PAGAMENTO_ANTICIPATO;
    char _filler1820[4];
    double IMPORTO_BOLLO;
    double RISERVATO_1832;
    std::int32_t RISERVATO_1840;
    char _filler1844[4];
};
static_assert(sizeof(REC_DATI_DOCUMENTO) == 1848);
CHECK_OFFSET(REC_DATI_DOCUMENTO, ID_RIFERITO, 0);
CHECK_OFFSET(REC_DATI_DOCUMENTO, ID_DOCUMENTO, 4);
CHECK_OFFSET(REC_DATI_DOCUMENTO, CONTO_CORRENTE, 8);
CHECK_OFFSET(REC_DATI_DOCUMENTO, NOTE, 43);
CHECK_OFFSET(REC_DATI_DOCUMENTO, DATA_RIFERITA, 288);
CHECK_OFFSET(REC_DATI_DOCUMENTO, NUMERO_RIFERITO, 296);
CHECK_OFFSET(REC_DATI_DOCUMENTO, RIFERIMENTI, 300);
CHECK_OFFSET(REC_DATI_DOCUMENTO, IDENTIFICATIVO_SDI, 541);
CHECK_OFFSET(REC_DATI_DOCUMENTO, TIPO_SOGGETTO, 572);
CHECK_OFFSET(REC_DATI_DOCUMENTO, NOME, 576);
CHECK_OFFSET(REC_DATI_DOCUMENTO, COGNOME, 597);
CHECK_OFFSET(REC_DATI_DOCUMENTO, INDIRIZZO, 628);
CHECK_OFFSET(REC_DATI_DOCUMENTO, NUMERO_CIVICO, 689);
CHECK_OFFSET(REC_DATI_DOCUMENTO, CAP, 698);
CHECK_OFFSET(REC_DATI_DOCUMENTO, LOCALITA, 704);
CHECK_OFFSET(REC_DATI_DOCUMENTO, PROVINCIA, 765);
CHECK_OFFSET(REC_DATI_DOCUMENTO, NAZIONE, 768);
CHECK_OFFSET(REC_DATI_DOCUMENTO, PEC, 771);
CHECK_OFFSET(REC_DATI_DOCUMENTO, DESTINAZIONE, 892);
CHECK_OFFSET(REC_DATI_DOCUMENTO, RESA_INDIRIZZO, 1197);
CHECK_OFFSET(REC_DATI_DOCUMENTO, RESA_NUMERO_CIVICO, 1258);
CHECK_OFFSET(REC_DATI_DOCUMENTO, RESA_CAP, 1267);
CHECK_OFFSET(REC_DATI_DOCUMENTO, RESA_LOCALITA, 1278);
CHECK_OFFSET(REC_DATI_DOCUMENTO, RESA_PROVINCIA, 1339);
CHECK_OFFSET(REC_DATI_DOCUMENTO, RESA_NAZIONE, 1342);
CHECK_OFFSET(REC_DATI_DOCUMENTO, CAUSALE, 1345);
CHECK_OFFSET(REC_DATI_DOCUMENTO, ASPETTO_BENI, 1376);
CHECK_OFFSET(REC_DATI_DOCUMENTO, TRASPORTO_A_MEZZO, 1427);
CHECK_OFFSET(REC_DATI_DOCUMENTO, PORTO, 1458);
CHECK_OFFSET(REC_DATI_DOCUMENTO, NUMERO_COLLI, 1468);
CHECK_OFFSET(REC_DATI_DOCUMENTO, PESO_LORDO, 1472);
CHECK_OFFSET(REC_DATI_DOCUMENTO, PESO_NETTO, 1480);
CHECK_OFFSET(REC_DATI_DOCUMENTO, DATA_RITIRO, 1488);
CHECK_OFFSET(REC_DATI_DOCUMENTO, ORA_RITIRO, 1496);
CHECK_OFFSET(REC_DATI_DOCUMENTO, RISERVATO_1504, 1504);
CHECK_OFFSET(REC_DATI_DOCUMENTO, VETTORE, 1508);
CHECK_OFFSET(REC_DATI_DOCUMENTO, TIPO_ATTO, 1592);
CHECK_OFFSET(REC_DATI_DOCUMENTO, NUMERO_ATTO, 1596);
CHECK_OFFSET(REC_DATI_DOCUMENTO, DATA_ATTO, 1624);
CHECK_OFFSET(REC_DATI_DOCUMENTO, MODALITA_PAGAMENTO_FE, 1632);
CHECK_OFFSET(REC_DATI_DOCUMENTO, NOTE_PAGAMENTO, 1637);
CHECK_OFFSET(REC_DATI_DOCUMENTO, TIPO_DOCUMENTO_FE, 1738);
CHECK_OFFSET(REC_DATI_DOCUMENTO, CONDIZIONI_PAGAMENTO, 1743);
CHECK_OFFSET(REC_DATI_DOCUMENTO, RISERVATO_1748, 1748);
CHECK_OFFSET(REC_DATI_DOCUMENTO, CODICE_CUP, 1753);
CHECK_OFFSET(REC_DATI_DOCUMENTO, CODICE_CIG, 1769);
CHECK_OFFSET(REC_DATI_DOCUMENTO, BOLLO_VIRTUALE, 1785);
CHECK_OFFSET(REC_DATI_DOCUMENTO, SCONTO_B, 1792);
CHECK_OFFSET(REC_DATI_DOCUMENTO, SCONTO_A, 1800);
CHECK_OFFSET(REC_DATI_DOCUMENTO, SCONTO_E, 1808);
CHECK_OFFSET(REC_DATI_DOCUMENTO, PAGAMENTO_ANTICIPATO, 1816);
CHECK_OFFSET(REC_DATI_DOCUMENTO, IMPORTO_BOLLO, 1824);
CHECK_OFFSET(REC_DATI_DOCUMENTO, RISERVATO_1832, 1832);
CHECK_OFFSET(REC_DATI_DOCUMENTO, RISERVATO_1840, 1840);

// The roles are the same record; their own field names are the aliases above:
// REC_STATO_SDI: DESCRIZIONE, DATA, NOTE_SDI (its NOTE), IDENTIFICATIVO_SDI, ESITO,
//   CODICE_ERRORE, CODICE_NOTIFICA, ALLEGATO, NOME_FILE, TESTO_STATO.
// REC_PAGAMENTO: NUMERO_PAGAMENTO, CONTO, DATA_VALUTA, MODALITA, DATA_PAGAMENTO,
//   NOTE_PAGAMENTO (its NOTE), IMPORTO.
using REC_STATO_SDI = REC_DATI_DOCUMENTO;
using REC_PAGAMENTO = REC_DATI_DOCUMENTO;

template <class F>
void forEachText(REC_DATI_DOCUMENTO& r, F&& f)
{
    f(r.CONTO_CORRENTE); f(r.NOTE); f(r.RIFERIMENTI); f(r.IDENTIFICATIVO_SDI); f(r.NOME); f(r.COGNOME);
    f(r.INDIRIZZO); f(r.NUMERO_CIVICO); f(r.CAP); f(r.LOCALITA); f(r.PROVINCIA); f(r.NAZIONE); f(r.PEC);
    for (auto& riga : r.DESTINAZIONE)
        f(riga);
    f(r.RESA_INDIRIZZO); f(r.RESA_NUMERO_CIVICO); f(r.RESA_CAP); f(r.RESA_LOCALITA); f(r.RESA_PROVINCIA);
    f(r.RESA_NAZIONE); f(r.CAUSALE); f(r.ASPETTO_BENI); f(r.TRASPORTO_A_MEZZO); f(r.PORTO); f(r.VETTORE);
    f(r.NUMERO_ATTO); f(r.MODALITA_PAGAMENTO_FE); f(r.NOTE_PAGAMENTO); f(r.TIPO_DOCUMENTO_FE);
    f(r.CONDIZIONI_PAGAMENTO); f(r.RISERVATO_1748); f(r.CODICE_CUP); f(r.CODICE_CIG); f(r.BOLLO_VIRTUALE);
}

// REC_DOCUMENTO.STATO_PAGAMENTO of invoices, credit notes and purchases.
namespace STATO_PAGAMENTO {
constexpr std::int32_t NESSUNO = 0;
constexpr std::int32_t SALDO = 1;   // "SALDO"
constexpr std::int32_t ACCONTO = 2; // "ACCONTO"
} // namespace STATO_PAGAMENTO

// REC_DOCUMENTO.STATO_DOCUMENTO of sales invoices and credit notes.
namespace STATO_INVIO {
constexpr std::int32_t DA_INVIARE = 0;
constexpr std::int32_t MAIL = 1;
constexpr std::int32_t POSTA = 2;
constexpr std::int32_t A_MANO = 3;
constexpr std::int32_t ELETTRONICA = 4;
QString TESTO(std::int32_t stato); // "da inviare", "inviate per mail", ...
} // namespace STATO_INVIO

// REC_DOCUMENTO.STATO_DOCUMENTO of a header handed to a printer for a copy of a
// stored document (the copy mark; no installment dates on a purchase); never
// stored in a register.
inline constexpr std::int32_t COPIA_STAMPA = -1000;

// REC_DOCUMENTO.ESIGIBILITA_IVA, default from the party's REC_SEDE.ESIIVA.
namespace ESIGIBILITA_IVA {
constexpr char IMMEDIATA = 'I'; // "Immediata"
constexpr char SPLIT = 'S';     // "Split payment"
constexpr char REVERSE = 'R';   // "Reverse Charge"
QString TESTO(char codice);
} // namespace ESIGIBILITA_IVA

// REC_PAGAMENTO.MODALITA and the fields of taxes and takings that hold a payment mode.
namespace MODALITA_PAGAMENTO {
constexpr std::int32_t CASSA = 0;
constexpr std::int32_t BONIFICO = 1;
constexpr std::int32_t RIBA = 2;
constexpr std::int32_t RID = 3;
constexpr std::int32_t PAYPAL = 4;
constexpr std::int32_t CARTA_CREDITO = 5;
constexpr std::int32_t ASSEGNO = 6;
constexpr std::int32_t BANCOMAT = 7;
constexpr std::int32_t RICARICA = 8;
constexpr std::int32_t ALTRO = 9;
QString TESTO_SCELTA(std::int32_t modalita);   // the text of choice lists: "cassa", "bonifico", ...
QString TESTO_STAMPA(std::int32_t modalita);   // the printed text: " cassa ", " bonifico ", ...
} // namespace MODALITA_PAGAMENTO

inline REC_DOCUMENTO DOCUMENTO;           // the header being composed and saved
inline REC_DOCUMENTO DOCUMENTO_TROVATO;   // result of CERCA_DOCUMENTO_PER_ID
inline REC_DOCUMENTO DOCUMENTO_LETTO;     // read buffer of register loops
inline REC_DOCUMENTO DOCUMENTO_CORRENTE;  // the document chosen; ID 0 = a new one
inline REC_PAGAMENTO PAGAMENTO;           // a payment of a <id>.PGM; NUMERO_PAGAMENTO 0 = a new one
inline REC_DOCUMENTO DOCUMENTO_APPOGGIO;  // number proposals and record shifting
inline REC_DATI_DOCUMENTO DATI_DOCUMENTO; // the general data being composed
inline REC_DATI_DOCUMENTO STATO_SDI;      // an entry of a status history

void AZZERA_DOCUMENTO(REC_DOCUMENTO& r);
void RIEMPI_SPAZI_DOCUMENTO(REC_DOCUMENTO& r);
void TOGLI_SPAZI_DOCUMENTO(REC_DOCUMENTO& r);
void AZZERA_DATI_DOCUMENTO(REC_DATI_DOCUMENTO& r);
void RIEMPI_SPAZI_DATI_DOCUMENTO(REC_DATI_DOCUMENTO& r);
void TOGLI_SPAZI_DATI_DOCUMENTO(REC_DATI_DOCUMENTO& r);
bool CERCA_DOCUMENTO_PER_ID(std::int32_t id, const QString& registro, std::int32_t& posizione);
// Removes the header under the register's lock (reading through DOCUMENTO_LETTO).
void CANCELLA_DOCUMENTO_PER_ID(std::int32_t id, const QString& registro);
