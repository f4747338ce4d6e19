#pragma once

// The floor of a stock enquiry that counts the movements of journals into rows
// of articles: the work any program must do for it in this file format, done
// by the simplest code. Every movement of the journals decoded once and, when
// the enquiry counts it, summed into the row of its code (and lot) by a look-up
// of its key; the default line of each row's article read once, for its
// description and litres (and a pack's composition); the rows written as the enquiry's work file (in its
// record layout) and as a CSV line each, both new files of the temporary folder renamed into place.
//
//     const double secondi = bench::pavimentoConteggio(bench::giornali(2014, {0}), {.perLotto = true},
//                                                      [](const REC_ARTICOLO&) { return true; });

#include "StreamedRead.h"
#include "support/Misure.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/KeyIndex.h"
#include "stock/UKIT_RICERCHE.h"

#include <QDate>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// The journals of the deposits from the year `primo` to 2026 that stand, each
// year's in the order of the deposits.
inline QStringList giornali(int primo, const std::vector<std::int32_t>& depositi)
{
    QStringList percorsi;
    for (int anno = primo; anno <= 2026; ++anno) {
        for (const std::int32_t deposito : depositi) {
            const QString percorso = FILE_MOVIMENTI(QString::number(anno), deposito);
            if (QFileInfo::exists(percorso))
                percorsi << percorso;
        }
    }
    return percorsi;
}

struct Conteggio {
    bool perLotto = false;
    bool composizioni = false; // a pack's litres from its composition, read once

    QString lavoro = QStringLiteral("GIACENZE_MOV.TMP"); // the work file of the rows
    QString csv = QStringLiteral("GIAC_MOV.CSV");
    // The work file's records are lines (REC_DETTAGLIO, as "LITRI.DAT" stores
    // its rows), each with its code, its description and its sums; else the
    // rows as movements (REC_ARTICOLO).
    bool righeDettaglio = false;
};

// The floor described above over `percorsi`, the movements `conta` takes; in
// seconds. Before 2026 a movement goes to its row's opening, in it to its loads
// or unloads.
template <class Conta>
double pavimentoConteggio(const QStringList& percorsi, const Conteggio& come, Conta conta)
{
    std::vector<char> blocco;
    return seconds([&] {
        const double dal = files::dayCountFromDate(QDate(2026, 1, 1));
        files::KeyIndex perChiave;
        std::vector<REC_ARTICOLO> righe;
        for (const QString& p : percorsi) {
            forEachRecord<REC_ARTICOLO>(p, blocco, [&](const REC_ARTICOLO& m) {
                if (!conta(m))
                    return;
                char chiave[64];
                const std::string_view codice = m.CODICE.bytes();
                std::memcpy(chiave, codice.data(), codice.size());
                std::size_t lunghezza = codice.size();
                if (come.perLotto) {
                    const std::string_view lotto = m.LOTTO.trimmedBytes();
                    chiave[lunghezza++] = '\0';
                    std::memcpy(chiave + lunghezza, lotto.data(), lotto.size());
                    lunghezza += lotto.size();
                }
                const auto [posto, nuova] = perChiave.insert({chiave, lunghezza}, righe.size());
                if (nuova) {
                    righe.push_back(m);
                    righe.back().VALORE1 = righe.back().VALORE2 = righe.back().DATA = 0;
                }
                REC_ARTICOLO& r = righe[posto];
                const bool carico = dati::VERSO_MOVIMENTO(m) == TIPO_CARICO::CARICO;
                if (m.DATA < dal)
                    r.DATA += carico ? m.QUANTITA : -m.QUANTITA;
                else
                    (carico ? r.VALORE1 : r.VALORE2) += m.QUANTITA;
            });
        }
        files::KeyIndex idArticoli;
        std::vector<std::int32_t> ids;
        std::vector<bool> confezioni;
        forEachRecord<REC_ARTICOLO>(FILE_CODIFICHE(), blocco, [&](const REC_ARTICOLO& a) {
            if (idArticoli.insert(a.CODICE.trimmedBytes(), ids.size()).second) {
                ids.push_back(a.ID);
                confezioni.push_back(a.TIPO_ARTICOLO == TIPO_ARTICOLO::CB);
            }
        });
        // each article's description and litres, from its default line read once
        struct Predefinita {
            bool letta = false;
            std::string descrizione;
            double litri = 0;
        };
        std::vector<Predefinita> predefinite(ids.size());
        std::string csv;
        char riga[512];
        std::vector<REC_DETTAGLIO> dettagli;
        const REC_DETTAGLIO vuoto = dati::nuovo<REC_DETTAGLIO>();
        for (const REC_ARTICOLO& r : righe) {
            const std::size_t articolo = idArticoli.find(r.CODICE.trimmedBytes());
            static const Predefinita nessuna;
            const Predefinita* predefinita = &nessuna;
            if (articolo != files::KeyIndex::npos) {
                Predefinita& p = predefinite[articolo];
                if (!p.letta) {
                    forEachRecord<REC_DETTAGLIO>(FILE_DESCRIZIONE(ids[articolo]), blocco, [&](const REC_DETTAGLIO& d) {
                        if (!p.letta)
                            p = {true, std::string(d.DESCRIZIONE.trimmedBytes()), d.VOLUME};
                    });
                    p.letta = true;
                    if (come.composizioni && confezioni[articolo]) {
                        // the units of a pack, each of the litres of its own default line, taken as known
                        p.litri = 0;
                        forEachRecord<REC_ARTICOLO>(FILE_COMPOSIZIONE(ids[articolo]), blocco,
                                                    [&](const REC_ARTICOLO& u) { p.litri += u.QUANTITA; });
                    }
                }
                predefinita = &p;
            }
            const std::string_view codice = r.CODICE.trimmedBytes();
            const std::string_view lotto = r.LOTTO.trimmedBytes();
            const double finale = r.DATA + r.VALORE1 - r.VALORE2;
            const int n = std::snprintf(riga, sizeof riga, "%.*s;%.*s;%s;%.5f;%.5f;%.5f;%.5f;%.5f\r\n",
                                        int(codice.size()), codice.data(), int(lotto.size()), lotto.data(),
                                        predefinita->descrizione.c_str(), r.DATA, r.VALORE1, r.VALORE2, finale,
                                        finale * predefinita->litri);
            csv.append(riga, static_cast<std::size_t>(std::clamp(n, 0, int(sizeof riga) - 1)));
            if (come.righeDettaglio) {
                REC_DETTAGLIO& d = dettagli.emplace_back(vuoto);
                d.CODICE.setBytes(codice);
                d.CODICE.fillBlanks();
                d.DESCRIZIONE.setBytes(predefinita->descrizione);
                d.DESCRIZIONE.fillBlanks();
                d.VOLUME = predefinita->litri;
                d.VALORE_LAVORO = r.DATA;
                d.QUANTITA_RIF = r.VALORE1;
                d.OMAGGI_RIF = r.VALORE2;
            }
        }
        if (come.righeDettaglio)
            writeRenamed(FILE_TEMP(come.lavoro), dettagli);
        else
            writeRenamed(FILE_TEMP(come.lavoro), reinterpret_cast<const char*>(righe.data()),
                         righe.size() * sizeof(REC_ARTICOLO));
        writeRenamed(FILE_TEMP(come.csv), csv.data(), csv.size());
    });
}

} // namespace bench
