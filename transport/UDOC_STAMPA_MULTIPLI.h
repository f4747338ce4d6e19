#pragma once

// The multiple printing: the documents of one register over a period (of one
// party, or all), each with a tick box, printed together by the printer of their
// kind; the returns of the ticked transport documents; and, over every transport
// and accompanying-invoice register of the seat and of the deposits, the
// documents handed one by one to the shipping-address sheet (MODO 32) or all
// together to the carrier file (MODO 33). MODO is the menu action's tag; 28 to
// 30 work on the register of DEPOSITO_CORRENTE.
//
// TEMP "DOCUMENTI.DAT" holds what the list shows, item i record i: the register
// headers as stored, or for MODO 32 and 33 the general data of each document with
// the header's number, date, party and destination deposit written into them.

#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/URICERCA_PERIODO.h"
#include "sales/UKIT_ELENCO_SPUNTE.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace dati {

// Who prints the ticked documents of a MODO.
enum class StampaMultipli {
    TRASPORTO,  // the transport-document printer
    VENDITA,    // the sales-document printer
    ACQUISTO,   // the purchase printer
    RESO,       // the returns printer: only documents with goods given back are listed
    INDIRIZZO,  // the shipping-address sheet, one document at a time
    SPEDIZIONE, // the carrier file, all together
};

// What a MODO of the form stands for.
struct ModoStampaMultipli {
    std::int32_t modo = 0;
    const char* titolo = "";       // the caption; for 28 to 30 followed by the deposit's name
    const char* registro = "";     // the register folder; for 28 to 30 followed by the deposit's code
    const char* pagina = nullptr;  // the manual page of "Info"; none
    StampaMultipli stampa = StampaMultipli::TRASPORTO;
};

// The row of MODO; the first one (XAB) for a MODO the form does not know.
const ModoStampaMultipli& MODO_STAMPA_MULTIPLI(std::int32_t modo);

// Whether MODO works on the registers of the deposit chosen (28 to 30).
bool MODO_DI_DEPOSITO(std::int32_t modo);

// What a listing lists: the documents of MODO's register (of the deposit
// `deposito` for 28 to 30) dated in the period, of the party `ditta` (0: all).
struct CriteriStampaMultipli {
    std::int32_t modo = 0;
    std::int32_t deposito = 0;
    Periodo periodo;
    std::int32_t ditta = 0;
};

// The listing: the years of the period from the last to the first (only those
// the program keeps), and in each the register newest first; or for MODO 32 and
// 33 "XAB", "DDT", "FATTURE_XD", "FATTURE_ACC", then "DDT_" and "FATTURE_ACC_"
// of every deposit of the deposit list, each in file order, a document only when
// its general data hold a record. Rewrites TEMP "DOCUMENTI.DAT" and returns the
// items' texts in the same order. A register, lines or general-data file that
// cannot be read throws files::FileError, and nothing is written.
QStringList ELENCA_STAMPA_MULTIPLI(const CriteriStampaMultipli& criteri);

// The item of a document: its number right-aligned in 5, " del ", its date
// (with `fornitore`, the supplier's number and date: " (doc.FA/1 del
// 10/01/2024)  "), then name, second name, VAT number and fiscal code, each
// after a blank.
QString RIGA_STAMPA_MULTIPLI(const REC_DOCUMENTO& documento, bool fornitore);

// TEMP "DOCUMENTI.DAT".
QString FILE_DOCUMENTI_MULTIPLI();

} // namespace dati

class TFDOC_STAMPA_MULTIPLI : public TFELENCO_SPUNTE {
public:
    TFDOC_STAMPA_MULTIPLI();

    void BCONFClick() override;

protected:
    void FormShow() override;
    QStringList elenca(const Periodo& periodo, std::int32_t ditta) override;
    bool fuocoSulPrimoGiorno() const override;

private:
    void stampa();
    void indirizzi();
    void spedizione();
};

void MOSTRA_DOC_STAMPA_MULTIPLI();
