#pragma once

// The layout table of every record type, written from the record layouts, not
// from the structs: each field's name, offset and size in the record, and how
// the struct reaches the field of that name. The layout tests check every
// struct against its table byte by byte; golden cases name the fields of the
// records they describe by it (RecordText.h).

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_TABELLE.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class FieldKind { Int32, Real64, Text, Filler };

template <class R>
struct LayoutField {
    std::string name;
    std::size_t offset;
    std::size_t size;      // bytes: 4, 8, a text's capacity + 1, a filler's length
    FieldKind kind;
    std::size_t capacity;  // characters of a text

    // Through the struct (none for a filler). memberCapacity is the capacity the
    // struct gives a text, which the layout tests compare with the table's.
    std::function<std::int32_t&(R&)> int32;
    std::function<double&(R&)> real64;
    std::function<void(R&, const QString&)> setText;
    std::function<std::string(const R&)> textBytes;
    std::size_t memberCapacity = 0;
};

template <class R>
using Layout = std::vector<LayoutField<R>>;

Layout<REC_ARTICOLO> layoutArticolo();
Layout<REC_LOTTO> layoutLotto();
Layout<REC_DETTAGLIO> layoutDettaglio();
Layout<REC_DITTA> layoutDitta();
Layout<REC_SEDE> layoutSede();
Layout<REC_DOCUMENTO> layoutDocumento();
Layout<REC_DATI_DOCUMENTO> layoutDatiDocumento();
Layout<REC_TABELLA> layoutTabella();

// Roles that reuse a record under names of their own: only the fields the role sets.
Layout<REC_DETTAGLIO> layoutListino();          // a row of a price list
Layout<REC_DATI_DOCUMENTO> layoutPagamento();   // REC_PAGAMENTO
Layout<REC_DATI_DOCUMENTO> layoutStatoSdi();    // REC_STATO_SDI

// The fields of the layout whose bytes differ between a record written and the
// one expected: a written record compared field by field.
template <class R>
std::vector<std::string> campiDiversi(const QByteArray& scritto, const R& atteso, const Layout<R>& tracciato)
{
    const QByteArray attesi(reinterpret_cast<const char*>(&atteso), sizeof(R));
    if (scritto.size() != attesi.size())
        return {"lunghezza " + std::to_string(scritto.size())};
    std::vector<std::string> diversi;
    for (const auto& campo : tracciato)
        if (scritto.mid(campo.offset, campo.size) != attesi.mid(campo.offset, campo.size))
            diversi.push_back(campo.name);
    return diversi;
}
