#pragma once

// The floor of a deferred invoice's lines built after a tick: the work any
// program must do for it in this file format, done by the simplest code. The
// check list read whole once; of each ticked document its general data (where
// it names its origin) and its lines file read whole once, each line with a
// quantity copied with its origin; the earlier lines read whole once, each
// merged into the line of its document, code and lot by one look-up; the trace
// a line of text each; the four work files (the ticked documents, the lines,
// the trace, the lines listed) each written as a new file put in place of the
// one before as the program puts its own, the one before standing on the disk
// or just written as the program's did.
//
//     const double secondi = bench::pavimentoRighe(spunte, {.righe = percorsoRighe});

#include "StreamedRead.h"
#include "support/Misure.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DOCUMENTI.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace bench {

struct RigheDaFatturare {
    QString elenco = QStringLiteral("ELENCO.SEL");        // the check list, in the temporary folder
    QString precedenti = QStringLiteral("APPO_DETTAGLI.DAT"); // the earlier lines, in the temporary folder
    std::function<QString(const REC_DOCUMENTO&)> righe;         // a document's lines file
    std::function<QString(const REC_DOCUMENTO&)> datiGenerali;  // its general data, where the origin is read
    // The work files of the run before sent to the disk first, as the
    // program's stood when it replaced them (written in an earlier round);
    // else as just written (the program replaced its own of a moment before).
    bool vecchiSulDisco = true;
};

// The floor described above for the ticks `spunte` (spunte[i] for record i of
// the check list); in seconds: the quickest of three runs.
inline double pavimentoRighe(const std::vector<bool>& spunte, const RigheDaFatturare& come)
{
    const QStringList scritti = {FILE_TEMP(QStringLiteral("PAVIMENTO_DAFATTURARE.APP")),
                                 FILE_TEMP(QStringLiteral("PAVIMENTO_DETTAGLI.DAT")),
                                 FILE_TEMP(QStringLiteral("PAVIMENTO_DETTAGLI.TXT")),
                                 FILE_TEMP(QStringLiteral("PAVIMENTO_APPO_DETTAGLI.DAT"))};
    std::vector<char> blocco;
    return floorSeconds(come.vecchiSulDisco ? scritti : QStringList(), [&] {
        std::vector<REC_DOCUMENTO> daFatturare;
        std::vector<REC_DETTAGLIO> righe;
        std::size_t i = 0;
        forEachRecord<REC_DOCUMENTO>(FILE_TEMP(come.elenco), blocco, [&](const REC_DOCUMENTO& d) {
            if (i < spunte.size() && spunte[i])
                daFatturare.push_back(d);
            ++i;
        });
        std::vector<char> piccolo;
        for (const REC_DOCUMENTO& d : daFatturare) {
            std::string_view origine;
            REC_DATI_DOCUMENTO generali{};
            if (come.datiGenerali) {
                bool letto = false;
                forEachRecord<REC_DATI_DOCUMENTO>(come.datiGenerali(d), piccolo, [&](const REC_DATI_DOCUMENTO& g) {
                    if (!letto)
                        generali = g;
                    letto = true;
                });
                origine = generali.RIFERIMENTI.bytes().substr(0, 50);
            }
            forEachRecord<REC_DETTAGLIO>(come.righe(d), piccolo, [&](REC_DETTAGLIO r) {
                if (!(r.QUANTITA + r.OMAGGI > 0.00009))
                    return;
                r.ID = static_cast<std::int32_t>(righe.size()) + 1;
                r.TIPO_DOC_ORIGINE = d.TIPO;
                r.DATA_DOC_ORIGINE = d.DATA;
                r.NUMERO_DOC_ORIGINE = d.NUMERO;
                r.ORIGINE.setBytes(origine);
                righe.push_back(r);
            });
        }
        // each earlier line into the first line not yet taken of its document, code and lot
        std::map<std::tuple<std::int32_t, std::string_view, std::string_view>, std::vector<std::size_t>> perChiave;
        for (std::size_t k = righe.size(); k-- > 0;)
            perChiave[{righe[k].NUMERO_DOC_ORIGINE, righe[k].CODICE.trimmedBytes(), righe[k].LOTTO.trimmedBytes()}]
                .push_back(k);
        forEachRecord<REC_DETTAGLIO>(FILE_TEMP(come.precedenti), blocco, [&](const REC_DETTAGLIO& l) {
            const auto trovata =
                perChiave.find({l.NUMERO_DOC_ORIGINE, l.CODICE.trimmedBytes(), l.LOTTO.trimmedBytes()});
            if (trovata == perChiave.end() || trovata->second.empty())
                return;
            REC_DETTAGLIO& r = righe[trovata->second.back()];
            trovata->second.pop_back();
            r.PREZZO = l.PREZZO;
            r.SCONTO1 = l.SCONTO1;
            r.SCONTO2 = l.SCONTO2;
            r.ALIQUOTA_IVA = l.ALIQUOTA_IVA;
            r.DESCRIZIONE = l.DESCRIZIONE;
        });
        std::string traccia;
        char testo[256];
        int posizione = 0;
        for (const REC_DETTAGLIO& r : righe) {
            const std::string_view codice = r.CODICE.trimmedBytes();
            const std::string_view lotto = r.LOTTO.trimmedBytes();
            const std::string_view descrizione = r.DESCRIZIONE.trimmedBytes();
            const int n = std::snprintf(testo, sizeof testo, "%5d %.*s %.*s %.*s | %.5f x %.5f + IVA %.2f%% |\r\n",
                                        ++posizione, int(codice.size()), codice.data(), int(lotto.size()),
                                        lotto.data(), int(descrizione.size()), descrizione.data(), r.QUANTITA,
                                        r.PREZZO, r.ALIQUOTA_IVA);
            traccia.append(testo, static_cast<std::size_t>(std::clamp(n, 0, int(sizeof testo) - 1)));
        }
        writeSwapped(scritti[0], daFatturare);
        writeSwapped(scritti[1], righe);
        writeSwapped(scritti[2], traccia.data(), traccia.size());
        writeSwapped(scritti[3], righe);
    });
}

} // namespace bench
