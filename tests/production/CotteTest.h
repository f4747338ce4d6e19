#pragma once

// The brews of a year's file "COTTE.DAT" that the tests of the brew reports seed,
// stored as the brew form stores them.

#include "core/UGLOBALI_ARTICOLI.h"
#include "platform/files/RecordFile.h"

#include "tests/support/Records.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cstdint>
#include <vector>

namespace test_cotte {

// The list flag of a brew hidden from the lists.
constexpr std::int32_t NASCOSTA = 1;

// A brew: its number, which is also its id, its date, its beer type as stored,
// its litres, degrees Plato and alcohol, lot, note and list flag.
struct Cotta {
    std::int32_t numero;
    double data;
    const char* tipo;
    double litri;
    double plato = 0;
    double alcol = 0;
    const char* lotto = "";
    QString nota = {};
    std::int32_t elenco = 0; // NASCOSTA: hidden from the lists
};

// The file of the brews of `anno`, its folder made, written with these records alone.
inline void scriviCotte(int anno, const std::vector<REC_ARTICOLO>& cotte)
{
    const QString percorso = FILE_COTTE(QString::number(anno));
    QDir().mkpath(QFileInfo(percorso).path());
    files::writeRecords(percorso, cotte);
}

// The file of the brews of `anno` written with these brews alone.
inline void cotte(int anno, const std::vector<Cotta>& elenco)
{
    std::vector<REC_ARTICOLO> righe;
    for (const Cotta& c : elenco)
        righe.push_back(articolo(c.numero, QString(), [&](REC_ARTICOLO& r) {
            r.NUMERO = c.numero;
            r.ANNO = anno;
            r.DATA = c.data;
            r.TIPO_BIRRA = c.tipo;
            r.QUANTITA = c.litri;
            r.VALORE1 = c.plato;
            r.VALORE2 = c.alcol;
            r.LOTTO = c.lotto;
            r.DESCRIZIONE = c.nota;
            r.TIPO_MOVIMENTO = c.elenco;
        }));
    scriviCotte(anno, righe);
}

} // namespace test_cotte
