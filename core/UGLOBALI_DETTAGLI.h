#pragma once

// REC_DETTAGLIO: the line of a document, the default line of an article, a row
// of a price list, a recurring-expense line, a candidate row of the product grid.

#include "URECORD.h"

struct REC_DETTAGLIO {
    std::int32_t ID;               // line number; in default lines and price-list rows the article's id
    std::int32_t RISERVATO_4;
    std::int32_t RISERVATO_8;
    std::int32_t SEQUENZA;         // print position typed in the line-order dialog; 0 when stored
    std::int32_t TIPO_ARTICOLO;    // class of the article; 4 for services and lines typed by hand
    char _filler20[4];
    double QUANTITA;
    double SCADENZA_LOTTO;
    double QUANTITA_RIF;           // credit note with references: quantity of the credited line; report column 1
    double OMAGGI_RIF;             // credit note with references: its free goods; report column 2
    double VALORE_LAVORO;          // report column 3
    std::int32_t LAVORO1;
    std::int32_t LAVORO2;
    std::int32_t TIPO_DOC_ORIGINE; // kind of the source transport document; default lines: flag ELENCO
    char _filler76[4];
    double ALIQUOTA_IVA;
    union { double CONTO_ACQUISTI; double SOGLIA_F2; };
    union { double CONTO_VENDITE; double SOGLIA_F5; };
    union { double PESO_LORDO; double SOGLIA_F3; };
    union { double VOLUME; double SOGLIA_F4; };
    double GRADO_PLATO;
    double GRADO_ALCOLICO;
    double RISERVATO_136;
    double PEZZI_CONFEZIONE;
    double OMAGGI;
    std::int32_t IVA_OMAGGI;       // 1 = the free goods bear VAT
    char _filler164[4];
    union { double PREZZO; double PREZZO_F1; };  // unit price net of VAT; default lines: average cost
    union { double SCONTO1; double PREZZO_F2; };
    union { double SCONTO2; double PREZZO_F3; };
    double PREZZO_F4;
    union { double RESO; double PREZZO_F5; };
    union { double PERC_DEDUCIBILE; double SCONTO_ANTICIPATO; };
    double PERC_DETRAIBILE;
    double DISPONIBILE;            // available to the line while it is edited
    double RISERVATO_232;
    double SCORTA_MINIMA;
    double DATA_DOC_ORIGINE;
    std::int32_t NUMERO_DOC_ORIGINE;
    std::int32_t DEPOSITO_ORIGINE;
    std::int32_t FASCIA_SU_TOTALE; // price lists: band chosen on the document's total quantity
    std::int32_t CAUZIONE;         // 0 one-way, 1 returnable
    std::int32_t TIPO_CONTENITORE;
    ShortString<20> CODICE;        // "+" for a line typed by hand
    ShortString<50> ORIGINE;
    ShortString<250> DESCRIZIONE;
    ShortString<13> EAN13;
    ShortString<20> LOTTO;
    ShortString<10> UNITA_MISURA;
    ShortString<1> RISERVATO_645;
    ShortString<20> CODICE_IVA;
    ShortString<4> NATURA;         // work field of the e-invoice writer
    ShortString<20> RISERVATO_673;
    ShortString<4> RISERVATO_694;
    ShortString<21> CODICE_VUOTO;
    ShortString<250> NOTE;
    char _filler972[4];
};
static_assert(sizeof(REC_DETTAGLIO) == 976);
CHECK_OFFSET(REC_DETTAGLIO, ID, 0);
CHECK_OFFSET(REC_DETTAGLIO, RISERVATO_4, 4);
CHECK_OFFSET(REC_DETTAGLIO, RISERVATO_8, 8);
CHECK_OFFSET(REC_DETTAGLIO, SEQUENZA, 12);
CHECK_OFFSET(REC_DETTAGLIO, TIPO_ARTICOLO, 16);
CHECK_OFFSET(REC_DETTAGLIO, QUANTITA, 24);
CHECK_OFFSET(REC_DETTAGLIO, SCADENZA_LOTTO, 32);
CHECK_OFFSET(REC_DETTAGLIO, QUANTITA_RIF, 40);
CHECK_OFFSET(REC_DETTAGLIO, OMAGGI_RIF, 48);
CHECK_OFFSET(REC_DETTAGLIO, VALORE_LAVORO, 56);
CHECK_OFFSET(REC_DETTAGLIO, LAVORO1, 64);
CHECK_OFFSET(REC_DETTAGLIO, LAVORO2, 68);
CHECK_OFFSET(REC_DETTAGLIO, TIPO_DOC_ORIGINE, 72);
CHECK_OFFSET(REC_DETTAGLIO, ALIQUOTA_IVA, 80);
CHECK_OFFSET(REC_DETTAGLIO, CONTO_ACQUISTI, 88);
CHECK_OFFSET(REC_DETTAGLIO, SOGLIA_F2, 88);
CHECK_OFFSET(REC_DETTAGLIO, CONTO_VENDITE, 96);
CHECK_OFFSET(REC_DETTAGLIO, SOGLIA_F5, 96);
CHECK_OFFSET(REC_DETTAGLIO, PESO_LORDO, 104);
CHECK_OFFSET(REC_DETTAGLIO, SOGLIA_F3, 104);
CHECK_OFFSET(REC_DETTAGLIO, VOLUME, 112);
CHECK_OFFSET(REC_DETTAGLIO, SOGLIA_F4, 112);
CHECK_OFFSET(REC_DETTAGLIO, GRADO_PLATO, 120);
CHECK_OFFSET(REC_DETTAGLIO, GRADO_ALCOLICO, 128);
CHECK_OFFSET(REC_DETTAGLIO, RISERVATO_136, 136);
CHECK_OFFSET(REC_DETTAGLIO, PEZZI_CONFEZIONE, 144);
CHECK_OFFSET(REC_DETTAGLIO, OMAGGI, 152);
CHECK_OFFSET(REC_DETTAGLIO, IVA_OMAGGI, 160);
CHECK_OFFSET(REC_DETTAGLIO, PREZZO, 168);
CHECK_OFFSET(REC_DETTAGLIO, PREZZO_F1, 168);
CHECK_OFFSET(REC_DETTAGLIO, SCONTO1, 176);
CHECK_OFFSET(REC_DETTAGLIO, PREZZO_F2, 176);
CHECK_OFFSET(REC_DETTAGLIO, SCONTO2, 184);
CHECK_OFFSET(REC_DETTAGLIO, PREZZO_F3, 184);
CHECK_OFFSET(REC_DETTAGLIO, PREZZO_F4, 192);
CHECK_OFFSET(REC_DETTAGLIO, RESO, 200);
CHECK_OFFSET(REC_DETTAGLIO, PREZZO_F5, 200);
CHECK_OFFSET(REC_DETTAGLIO, PERC_DEDUCIBILE, 208);
CHECK_OFFSET(REC_DETTAGLIO, SCONTO_ANTICIPATO, 208);
CHECK_OFFSET(REC_DETTAGLIO, PERC_DETRAIBILE, 216);
CHECK_OFFSET(REC_DETTAGLIO, DISPONIBILE, 224);
CHECK_OFFSET(REC_DETTAGLIO, RISERVATO_232, 232);
CHECK_OFFSET(REC_DETTAGLIO, SCORTA_MINIMA, 240);
CHECK_OFFSET(REC_DETTAGLIO, DATA_DOC_ORIGINE, 248);
CHECK_OFFSET(REC_DETTAGLIO, NUMERO_DOC_ORIGINE, 256);
CHECK_OFFSET(REC_DETTAGLIO, DEPOSITO_ORIGINE, 260);
CHECK_OFFSET(REC_DETTAGLIO, FASCIA_SU_TOTALE, 264);
CHECK_OFFSET(REC_DETTAGLIO, CAUZIONE, 268);
CHECK_OFFSET(REC_DETTAGLIO, TIPO_CONTENITORE, 272);
CHECK_OFFSET(REC_DETTAGLIO, CODICE, 276);
CHECK_OFFSET(REC_DETTAGLIO, ORIGINE, 297);
CHECK_OFFSET(REC_DETTAGLIO, DESCRIZIONE, 348);
CHECK_OFFSET(REC_DETTAGLIO, EAN13, 599);
CHECK_OFFSET(REC_DETTAGLIO, LOTTO, 613);
CHECK_OFFSET(REC_DETTAGLIO, UNITA_MISURA, 634);
CHECK_OFFSET(REC_DETTAGLIO, RISERVATO_645, 645);
CHECK_OFFSET(REC_DETTAGLIO, CODICE_IVA, 647);
CHECK_OFFSET(REC_DETTAGLIO, NATURA, 668);
CHECK_OFFSET(REC_DETTAGLIO, RISERVATO_673, 673);
CHECK_OFFSET(REC_DETTAGLIO, RISERVATO_694, 694);
CHECK_OFFSET(REC_DETTAGLIO, CODICE_VUOTO, 699);
CHECK_OFFSET(REC_DETTAGLIO, NOTE, 721);

template <class F>
void forEachText(REC_DETTAGLIO& r, F&& f)
{
    f(r.CODICE);
    f(r.ORIGINE);
    f(r.DESCRIZIONE);
    f(r.EAN13);
    f(r.LOTTO);
    f(r.UNITA_MISURA);
    f(r.RISERVATO_645);
    f(r.CODICE_IVA);
    f(r.NATURA);
    f(r.RISERVATO_673);
    f(r.RISERVATO_694);
    f(r.CODICE_VUOTO);
    f(r.NOTE);
}

// A price-list band threshold of this value marks the band as not used.
constexpr double SOGLIA_FASCIA_NON_USATA = 10000000.0;

inline REC_DETTAGLIO DETTAGLIO;             // the line buffer; an article's default line
inline REC_DETTAGLIO DETTAGLIO_TROVATO;     // result of CERCA_DETTAGLIO_PER_ID
inline REC_DETTAGLIO DETTAGLIO_IN_MODIFICA; // the line being edited
inline REC_DETTAGLIO DETTAGLIO_APPOGGIO;    // a second line buffer

void AZZERA_DETTAGLIO(REC_DETTAGLIO& r);
void RIEMPI_SPAZI_DETTAGLIO(REC_DETTAGLIO& r);
void TOGLI_SPAZI_DETTAGLIO(REC_DETTAGLIO& r);
// The unit price of a line net of its two discounts, one after the other, as
// the editors' summaries show it; the price itself when the discounts are 0.
double PREZZO_SCONTATO(const REC_DETTAGLIO& r);
bool CERCA_DETTAGLIO_PER_ID(std::int32_t id, const QString& percorso, std::int32_t& posizione);
// Removes the first line with the id under the file's lock; DETTAGLIO then holds the last line read.
void CANCELLA_DETTAGLIO_PER_ID(std::int32_t id, const QString& percorso);
