#pragma once

// Records for fixtures, one builder per record type, made as the editors store
// them: a fresh record (dati::nuovo: numbers 0, texts blank), the id and the
// fields a test usually sets as parameters, then `campi` for any other field,
// and last every text filled with blanks to its capacity. A test that needs a
// text stored otherwise (trimmed, or as raw bytes) changes the record returned.
//
//   tabella(1, "N4", "ESENTI")
//   ditta(2, "ALBERGO BIANCHI", [](REC_DITTA& r) { r.LOCALI = "ASTI"; r.PROVIN = "AT"; })

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/URECORD.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>

// The fields a test sets beyond a builder's parameters.
template <class R>
using Campi = std::function<void(R&)>;

// Any record type: the id is its first integer.
template <class R>
R record(std::int32_t id, const Campi<R>& campi = {})
{
    R r = dati::nuovo<R>();
    dati::setIdOf(r, id);
    if (campi)
        campi(r);
    dati::RIEMPI(r);
    return r;
}

// The record with these fields changed, its texts filled with blanks again.
template <class R>
R con(R r, const std::type_identity_t<Campi<R>>& campi)
{
    campi(r);
    dati::RIEMPI(r);
    return r;
}

// An article of the codes table, or of a work list.
// The day count of a date, as records store it; and its 8 bytes, as a date file holds them.
double giorno(int anno, int mese, int g);
QByteArray dateBytes(double day);

REC_ARTICOLO articolo(std::int32_t id, const QString& codice, const Campi<REC_ARTICOLO>& campi = {});
// A lot of an article: a stock-file lot or a movement of a journal.
REC_ARTICOLO articolo(std::int32_t id, const QString& codice, const QString& lotto, double scadenza = 0,
                      double quantita = 0, const Campi<REC_ARTICOLO>& campi = {});

// An entry of the list of produced lots.
REC_LOTTO cottaProdotta(std::int32_t numero, const QString& lotto, const QString& descrizione = {});

REC_DITTA ditta(std::int32_t id, const QString& ragioneSociale, const Campi<REC_DITTA>& campi = {});

// A seat: the company header, a legal seat, an operating seat (.SOP).
REC_SEDE sede(std::int32_t id, const QString& ragioneSociale, const Campi<REC_SEDE>& campi = {});

// A row of a code table: its three texts and its reals DOUBL[0], DOUBL[1], ...
REC_TABELLA tabella(std::int32_t id, const QString& str200, const QString& str240 = {}, const QString& str250 = {},
                    std::initializer_list<double> doubl = {}, const Campi<REC_TABELLA>& campi = {});

// A document line.
REC_DETTAGLIO dettaglio(std::int32_t id, const QString& codice, double quantita = 0,
                        const Campi<REC_DETTAGLIO>& campi = {});

// A document of a register, dated with a day count.
REC_DOCUMENTO documento(std::int32_t id, std::int32_t numero, double data, const Campi<REC_DOCUMENTO>& campi = {});

// The further data of a document, and its roles: a payment (REC_PAGAMENTO), a
// status of its electronic invoice (REC_STATO_SDI).
REC_DATI_DOCUMENTO datiDocumento(const Campi<REC_DATI_DOCUMENTO>& campi = {});

// What a sales editor's grid rows and a deposit's stock hold, on one line to
// compare: "<code>/<lot>:<available>=<quantity>" of each line of TEMP
// "DETTAGLI.DAT", "<code>/<lot>:<quantity>" of each lot of the deposit's stock
// file, joined by "|".
std::string righeGriglia();
std::string lottiDelDeposito(std::int32_t deposito);
// The same for the lots that hold goods only.
std::string lottiConMerce(std::int32_t deposito);
