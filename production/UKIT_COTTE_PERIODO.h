#pragma once

// The brews of a period's years, each year's brew file read once, for the
// searches and reports that go over the brews of a period.

#include "core/UGLOBALI_ARTICOLI.h"

#include <QString>

#include <optional>
#include <vector>

struct Periodo;

namespace dati {

struct CottaAnno {
    int anno = 0;       // the year folder the brew was read from
    REC_ARTICOLO cotta; // as stored (texts not trimmed)
};

// The brews of the years annoDal to annoAl: each year's <year>/PRODUZIONI/COTTE.DAT
// in file order, the years ascending, hidden brews included. A missing file and
// a year the program does not manage (outside 2001-2037) give no brews; no year
// folder is created.
std::vector<CottaAnno> COTTE_DEGLI_ANNI(int annoDal, int annoAl);

// The brews of the period's years dated from its first to its last day, dates
// compared as stored.
std::vector<CottaAnno> COTTE_NEL_PERIODO(const Periodo& periodo);

// The hectolitre-degrees of a brew: its litres times its degrees Plato / 100.
double ETTOGRADI(const REC_ARTICOLO& cotta);

} // namespace dati

// The list picker on "TIPIBIRRA.TAB": the name of the type picked, empty when its
// record is no longer there; nothing when the list was left without a pick.
std::optional<QString> SCEGLI_TIPO_BIRRA();
