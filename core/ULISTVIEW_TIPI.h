#pragma once

// The 27 list kinds of the list picker: which kind a file is, and for each kind
// the record type read, the search text the filter looks into, and the columns
// with their titles, widths and texts.

#include "UGLOBALI_ARTICOLI.h"
#include "UGLOBALI_DITTE.h"
#include "UGLOBALI_DOCUMENTI.h"
#include "UGLOBALI_TABELLE.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

constexpr int NUMERO_COLONNE_ELENCO = 11;

struct TipoElenco {
    int tipo;       // 1 to 27
    QString titolo; // the caption of the picker and the title of the printed list
};

// The kind of the file the path names, told by its file name alone, so that no
// folder name can select a kind; nothing for a name of no kind. The names are
// tested in a fixed order and a later match overrides an earlier one
// ("LOTTI_COTTE.DAT" also holds "COTTE.DAT").
std::optional<TipoElenco> RICONOSCI_ELENCO(const QString& percorso);

// One row of a list: the texts of its columns, the first one first, and the id
// of the record it stands for, which no column shows.
struct RigaElenco {
    QStringList testi;
    std::int32_t id = 0;
};

struct Elenco {
    // A column exists when its width, in characters, is above 0.
    std::array<QString, NUMERO_COLONNE_ELENCO> COLONNE_ELENCO;
    std::array<int, NUMERO_COLONNE_ELENCO> LARGHEZZE_COLONNE{};
    std::vector<RigaElenco> righe;

    int colonne() const;
};

// The list of a kind over the records of the file whose search text holds the
// filter (upper case; empty: every record). Growing columns widen to their
// longest text. A missing file gives no columns and no rows; an empty one the
// columns alone; a kind of no list (0) nothing at all. A file whose size is not
// a whole number of records throws files::FileError.
Elenco SCRIVI_ELENCO(int tipo, const QString& percorso, const QString& filtro);

// The search texts of the record families: their trimmed fields joined by ";".
QString FILTRO_TABELLA(const REC_TABELLA& r);
QString FILTRO_ARTICOLO(const REC_ARTICOLO& r);
QString FILTRO_DOCUMENTO(const REC_DOCUMENTO& r);
QString FILTRO_DITTA(const REC_DITTA& r);
QString FILTRO_SEDE(const REC_SEDE& r);
QString FILTRO_LOTTO(const REC_LOTTO& r);

// The text of a transport causal: 0 "VENDITA" up to 5 "RESO DI ACQUISTI", empty for any other.
QString TESTO_CAUSALE(std::int32_t causale);

// The text without the characters of code 32 or lower at both ends.
QString TOGLI_SPAZI_TESTO(const QString& testo);
