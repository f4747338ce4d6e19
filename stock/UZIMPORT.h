#pragma once

// The one-off import of the legacy stock program QUERZAL: its articles and stock
// lots, read from the files of "OLDMAGAZZINO" under the start folder, go into the
// article file (each new article with its default line) and, each lot as a load
// of the import's day, into the main warehouse's journal and stock file, all in
// one unit of work. It runs once: a main warehouse that holds stock refuses it.
// The legacy bytes are not trusted: a text is held to its field's capacity, a
// record with a number that is not finite or without a code is refused, a partial
// record at the end of a file is not read, and the user is told what was left
// out; a lot whose quantity or expiry is out of measure refuses the whole import,
// named with its record.

#include "core/URECORD.h"
#include "platform/ui/Form.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class QPushButton;

// A record of the legacy files (articles and lots alike), 920 bytes: the fields
// the import reads, the bytes between them as filler.
struct REC_QUERZAL {
    char _filler0[12];
    std::int32_t TIPO;             // legacy article type, 0 to 4
    char _filler16[38];
    ShortString<20> CODICE;        // article code
    ShortString<250> DESCRIZIONE;
    ShortString<13> EAN13;
    char _filler340[7];
    ShortString<20> LOTTO;         // lots only
    ShortString<20> CODICE_IVA;
    char _filler389[3];
    double ALIQUOTA_IVA;           // VAT rate %
    ShortString<10> UNITA_MISURA;
    char _filler411[5];
    double CONTO_ACQUISTI;         // purchase chart-of-accounts category
    char _filler424[8];
    double PESO_LORDO;             // gross unit weight
    double VOLUME;                 // unit volume
    double GRADO_PLATO;
    double GRADO_ALCOLICO;
    double QUANTITA;               // lots: the quantity in stock
    char _filler472[8];
    double PREZZO;                 // average unit cost
    char _filler488[24];
    double PERC_DEDUCIBILE;
    ShortString<250> NOTE;
    char _filler771[5];
    double CONTO_VENDITE;          // sales chart-of-accounts category
    double SCADENZA;               // lots: the expiry
    char _filler792[12];
    ShortString<50> TIPO_BIRRA;
    char _filler855[53];
    std::int32_t TIPO_CONTENITORE;
    char _filler912[8];
};
static_assert(sizeof(REC_QUERZAL) == 920);
CHECK_OFFSET(REC_QUERZAL, TIPO, 12);
CHECK_OFFSET(REC_QUERZAL, CODICE, 54);
CHECK_OFFSET(REC_QUERZAL, DESCRIZIONE, 75);
CHECK_OFFSET(REC_QUERZAL, EAN13, 326);
CHECK_OFFSET(REC_QUERZAL, LOTTO, 347);
CHECK_OFFSET(REC_QUERZAL, CODICE_IVA, 368);
CHECK_OFFSET(REC_QUERZAL, ALIQUOTA_IVA, 392);
CHECK_OFFSET(REC_QUERZAL, UNITA_MISURA, 400);
CHECK_OFFSET(REC_QUERZAL, CONTO_ACQUISTI, 416);
CHECK_OFFSET(REC_QUERZAL, PESO_LORDO, 432);
CHECK_OFFSET(REC_QUERZAL, VOLUME, 440);
CHECK_OFFSET(REC_QUERZAL, GRADO_PLATO, 448);
CHECK_OFFSET(REC_QUERZAL, GRADO_ALCOLICO, 456);
CHECK_OFFSET(REC_QUERZAL, QUANTITA, 464);
CHECK_OFFSET(REC_QUERZAL, PREZZO, 480);
CHECK_OFFSET(REC_QUERZAL, PERC_DEDUCIBILE, 512);
CHECK_OFFSET(REC_QUERZAL, NOTE, 520);
CHECK_OFFSET(REC_QUERZAL, CONTO_VENDITE, 776);
CHECK_OFFSET(REC_QUERZAL, SCADENZA, 784);
CHECK_OFFSET(REC_QUERZAL, TIPO_BIRRA, 804);
CHECK_OFFSET(REC_QUERZAL, TIPO_CONTENITORE, 908);

template <class F>
void forEachText(REC_QUERZAL& r, F&& f)
{
    f(r.CODICE);
    f(r.DESCRIZIONE);
    f(r.EAN13);
    f(r.LOTTO);
    f(r.CODICE_IVA);
    f(r.UNITA_MISURA);
    f(r.NOTE);
    f(r.TIPO_BIRRA);
}

// The folder of the legacy files, "OLDMAGAZZINO" under CARTELLA_BASE.
QString CARTELLA_QUERZAL();

namespace dati {

// What a legacy file holds: articles ("COSTI.TAB") or lots ("LOTTI_MP.DAT",
// "LOTTI_CF.DAT"); each reads its own fields.
enum class RuoloQuerzal { Articoli, Lotti };

// A legacy file as read: its sound records in file order, and what was refused.
// Records are numbered from 1 in the file, the refused ones counted.
struct FileQuerzal {
    QString nome;                    // the file's name, as the user is told it
    std::vector<REC_QUERZAL> record; // every text's length held to its capacity
    std::vector<int> numeri;         // the number of each record kept
    int rifiutati = 0;               // without a code, or with a number read that is not finite
    // The records with a code refused for a number that is not finite, with their numbers.
    std::vector<std::pair<int, REC_QUERZAL>> nonFiniti;
    bool troncato = false;           // a partial record at its end, not read
};

// Reads a legacy file of CARTELLA_QUERZAL; a missing file holds nothing.
FileQuerzal LEGGI_QUERZAL(const QString& nome, RuoloQuerzal ruolo);

// The article class (TIPO_ARTICOLO) of a legacy article type.
std::int32_t CLASSE_QUERZAL(std::int32_t tipo);

// What the import left out of one legacy file.
struct EsclusiQuerzal {
    QString nome;
    int rifiutati = 0;
    bool troncato = false;
    int lottiSenzaArticolo = 0; // lots whose code is no article
};

// What the import did: refused, or what it left out.
struct EsitoQuerzal {
    QString rifiuto;                     // why nothing was imported; empty when it ran
    std::vector<EsclusiQuerzal> esclusi; // the files that had something left out, in the order read
};

// The note of the loads the import writes.
QString NOTA_CARICO_QUERZAL();

// Imports the legacy articles, then the legacy lots, as one unit of work under
// the locks of "CODIFICHE.TAB", "GIACENZE.DAT" and the journal of `data`'s year:
// a new article (a code not yet in the article file) is inserted in code order
// with the next id and its default line; the legacy lots of quantity above 0 are
// loaded as a manual load is (SALVA_MOVIMENTO_MANUALE), dated `data`, one load
// per code and lot: the quantity of the last legacy record of that code and lot,
// into the lot of the stock file (keeping its expiry) or a new lot made from the
// article, in code and expiry order; a lot of a code that is neither is left out.
// Refused, with nothing written: a year of `data` outside 2001-2037; a lot of
// the legacy files whose quantity is not finite or beyond 1e9 in absolute value,
// or, imported, whose expiry is not a day of 2001-2037; a main warehouse with a
// lot whose quantity is beyond 9e-5 in absolute value. `fase` is told
// "CODIFICHE", then "GIACENZE". Throws files::FileError, with nothing written,
// when a file fails or when the article or the stock file is missing.
EsitoQuerzal IMPORTA_QUERZAL(double data, const std::function<void(const QString& fase)>& fase = {});

} // namespace dati

class TFZIMPORT : public ui::Form {
public:
    TFZIMPORT();

    QPushButton* BCONF;

    void BCONFClick();

protected:
    void FormShow() override;
};

void MOSTRA_ZIMPORT();
