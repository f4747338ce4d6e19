/*
 * Builds the one-line holder text of a document in two forms out of the same record fields, both
 * through the joiner unisci. The printed form is cut and converted to a QString, while the CSV
 * form stays as stored bytes.
 */
#include "transport/UKIT_TITOLARE_DOCUMENTO.h"

#include "platform/files/Cp1252.h"

#include <initializer_list>
#include <string_view>

namespace {

constexpr std::size_t TITOLARE_STAMPATO = 160; // characters printed at most

// The blank goes before each part but the first, empty parts included, so "A", "", "B" comes out
// with two blanks between A and B.
std::string unisci(std::initializer_list<std::string_view> parti)
{
    std::string testo;
    bool primo = true;
    for (const std::string_view parte : parti) {
        if (!primo)
            testo += ' ';
        testo += parte;
        primo = false;
    }
    return testo;
}

} // namespace

namespace dati {

QString TITOLARE_DOCUMENTO(const REC_DOCUMENTO& documento, const REC_DATI_DOCUMENTO& dati)
{
    const std::string_view seconda = documento.DENOMINAZIONE_2.trimmedBytes();
    std::string testo = seconda.empty()
                            ? unisci({documento.RAGIONE_SOCIALE.trimmedBytes(), documento.PARTITA_IVA.trimmedBytes(),
                                      dati.LOCALITA.trimmedBytes(), dati.PROVINCIA.trimmedBytes()})
                            : unisci({documento.RAGIONE_SOCIALE.trimmedBytes(), seconda,
                                      documento.PARTITA_IVA.trimmedBytes(), dati.LOCALITA.trimmedBytes(),
                                      dati.PROVINCIA.trimmedBytes()});
    // Cut before the conversion: in Windows-1252 one byte is one character, so 160 bytes are 160
    // printed characters.
    if (testo.size() > TITOLARE_STAMPATO)
        testo.resize(TITOLARE_STAMPATO);
    return files::fromCp1252(testo);
}

std::string TITOLARE_DOCUMENTO_CSV(const REC_DOCUMENTO& documento, const REC_DATI_DOCUMENTO& dati)
{
    return unisci({documento.RAGIONE_SOCIALE.trimmedBytes(), documento.DENOMINAZIONE_2.trimmedBytes(),
                   documento.PARTITA_IVA.trimmedBytes(), dati.LOCALITA.trimmedBytes(),
                   dati.PROVINCIA.trimmedBytes()});
}

} // namespace dati
