#pragma once

// Parties (REC_DITTA, also deposits, the certified-mail account and the list of
// received e-invoices) and seats (REC_SEDE, also the company header, the
// transmitter data and the carrier's loading place).

#include "URECORD.h"

#include <QByteArray>
#include <QStringList>

// REC_DITTA, 560 bytes. Per-role meanings: parties "DITTE.DAT" / deposits
// "MAGAZZINI.TAB" / certified-mail account "ACCOUNT_PEC.DAT" / received e-invoices "ELENCO.XML".
struct REC_DITTA {
    std::int32_t ID;
    std::int32_t CHIRIF;         // - / - / mail provider GESTORE_PEC / -
    std::int32_t FORNIT;         // 1 = supplier
    std::int32_t CLIENT;         // 1 = customer (both may be 1)
    std::int32_t RISERVA;
    ShortString<16> CODFIS;      // fiscal code / - / - / invoice number
    ShortString<2> IDPIVA;       // country of the VAT id
    ShortString<20> PARIVA;      // VAT number / telephone / - / supplier first name
    ShortString<80> RAGSOC;      // name (sort key) / deposit name / password / supplier name
    ShortString<60> DENOM2;      // second heading line / address / outgoing server / supplier surname
    ShortString<60> LOCALI;      // town / "CAP / Località" / incoming server / file name and SDI id
    ShortString<2> PROVIN;       // province / - / - / document type after "TD"
    ShortString<250> ANNOTA;     // note / note / certified-mail address / invoice file path
    char _filler518[2];
    double DOUBL1;               // received e-invoices: document date
    double DOUBL2;               // received e-invoices: amount to pay
    double DOUBL3;               // received e-invoices: reception date
    std::int32_t INTER1;         // deposits: deposit code CODICE_DEPOSITO (unique)
    std::int32_t INTER2;
    std::int32_t INTER3;
    char _filler556[4];
};
static_assert(sizeof(REC_DITTA) == 560);
CHECK_OFFSET(REC_DITTA, ID, 0);
CHECK_OFFSET(REC_DITTA, CHIRIF, 4);
CHECK_OFFSET(REC_DITTA, FORNIT, 8);
CHECK_OFFSET(REC_DITTA, CLIENT, 12);
CHECK_OFFSET(REC_DITTA, RISERVA, 16);
CHECK_OFFSET(REC_DITTA, CODFIS, 20);
CHECK_OFFSET(REC_DITTA, IDPIVA, 37);
CHECK_OFFSET(REC_DITTA, PARIVA, 40);
CHECK_OFFSET(REC_DITTA, RAGSOC, 61);
CHECK_OFFSET(REC_DITTA, DENOM2, 142);
CHECK_OFFSET(REC_DITTA, LOCALI, 203);
CHECK_OFFSET(REC_DITTA, PROVIN, 264);
CHECK_OFFSET(REC_DITTA, ANNOTA, 267);
CHECK_OFFSET(REC_DITTA, DOUBL1, 520);
CHECK_OFFSET(REC_DITTA, DOUBL2, 528);
CHECK_OFFSET(REC_DITTA, DOUBL3, 536);
CHECK_OFFSET(REC_DITTA, INTER1, 544);
CHECK_OFFSET(REC_DITTA, INTER2, 548);
CHECK_OFFSET(REC_DITTA, INTER3, 552);

template <class F>
void forEachText(REC_DITTA& r, F&& f)
{
    f(r.CODFIS);
    f(r.IDPIVA);
    f(r.PARIVA);
    f(r.RAGSOC);
    f(r.DENOM2);
    f(r.LOCALI);
    f(r.PROVIN);
    f(r.ANNOTA);
}

// REC_SEDE, 1536 bytes: a party's legal seat (<id>.DTT) and operating seats
// (<id>.SOP); the company header "TIMBRO.DAT"; "TRASMITTENTE.DAT"; "LUOGOCARICO.DAT".
struct REC_SEDE {
    std::int32_t ID;           // .SOP: seat number; 0 elsewhere
    std::int32_t CHIRIF;       // transmitter: MODO_TRASMISSIONE
    std::int32_t AREASO;       // AREA_SOGGETTO: 0 Italy, 1 European Union, 2 elsewhere
    std::int32_t TIPOSO;       // TIPO_SOGGETTO; company header: 1 person, 2 company
    ShortString<16> CODFIS;
    ShortString<2> IDPIVA;     // country of the VAT id ("IT"); transmitter: country
    ShortString<20> PARIVA;    // VAT number; transmitter: identifier code
    ShortString<10> CODELE;    // SDI recipient code (7 characters used)
    ShortString<80> RAGSOC;    // name; .SOP: seat name; "LUOGOCARICO.DAT": the loading place
    ShortString<60> DENOM2;
    ShortString<20> NOMEPF;    // first name of a person
    ShortString<30> COGNPF;    // surname of a person
    ShortString<60> INDIRI;
    ShortString<8> NUMCIV;
    ShortString<10> CODPST;
    ShortString<60> LOCALI;
    ShortString<2> PROVIN;
    ShortString<2> NAZION;
    ShortString<25> TELEFO;
    ShortString<25> FAXNUM;
    ShortString<25> CELLUL;
    ShortString<120> E_MAIL;
    ShortString<120> P_E_C_;   // transmitter: exchange folder for customer invoices
    ShortString<120> WEBIND;   // transmitter: exchange folder for supplier invoices
    ShortString<60> PERPDC;    // contact person; company: REA data
    ShortString<4> TPAGAM;     // e-invoice payment mode (default "MP05"); company: tax regime
    char _filler917[3];
    std::int32_t GPAGFO;       // payment days as a supplier
    std::int32_t GPAGCL;       // payment days as a customer
    std::int32_t CHIAGE;       // id of the sales agent (0 none)
    ShortString<34> COIBAN;
    ShortString<11> NUMBIC;
    ShortString<250> ANNOTA;   // .SOP: seat note
    ShortString<100> LIBER1;   // company: operating seat, letterhead line 1
    ShortString<100> LIBER2;   // company: letterhead line 2
    ShortString<20> LISEAN;    // customer's price-list category; company: GS1 prefix
    ShortString<1> ESIIVA;     // ESIGIBILITA_IVA
    char _filler1455[1];
    double SCONTB;             // discount on own products under 5 litres; company: share capital
    double SCONTA;             // discount on own products of 5 litres or more
    double SCONTE;             // discount on products bought from others
    double RISERVA[5];
    std::int32_t INTER1;       // .SOP: default destination; transmitter: signature for private parties
    std::int32_t INTER2;       // .DTT: deposit charged on returnable empties
    std::int32_t INTER3;
    std::int32_t INTER4;
};
static_assert(sizeof(REC_SEDE) == 1536);
CHECK_OFFSET(REC_SEDE, ID, 0);
CHECK_OFFSET(REC_SEDE, CHIRIF, 4);
CHECK_OFFSET(REC_SEDE, AREASO, 8);
CHECK_OFFSET(REC_SEDE, TIPOSO, 12);
CHECK_OFFSET(REC_SEDE, CODFIS, 16);
CHECK_OFFSET(REC_SEDE, IDPIVA, 33);
CHECK_OFFSET(REC_SEDE, PARIVA, 36);
CHECK_OFFSET(REC_SEDE, CODELE, 57);
CHECK_OFFSET(REC_SEDE, RAGSOC, 68);
CHECK_OFFSET(REC_SEDE, DENOM2, 149);
CHECK_OFFSET(REC_SEDE, NOMEPF, 210);
CHECK_OFFSET(REC_SEDE, COGNPF, 231);
CHECK_OFFSET(REC_SEDE, INDIRI, 262);
CHECK_OFFSET(REC_SEDE, NUMCIV, 323);
CHECK_OFFSET(REC_SEDE, CODPST, 332);
CHECK_OFFSET(REC_SEDE, LOCALI, 343);
CHECK_OFFSET(REC_SEDE, PROVIN, 404);
CHECK_OFFSET(REC_SEDE, NAZION, 407);
CHECK_OFFSET(REC_SEDE, TELEFO, 410);
CHECK_OFFSET(REC_SEDE, FAXNUM, 436);
CHECK_OFFSET(REC_SEDE, CELLUL, 462);
CHECK_OFFSET(REC_SEDE, E_MAIL, 488);
CHECK_OFFSET(REC_SEDE, P_E_C_, 609);
CHECK_OFFSET(REC_SEDE, WEBIND, 730);
CHECK_OFFSET(REC_SEDE, PERPDC, 851);
CHECK_OFFSET(REC_SEDE, TPAGAM, 912);
CHECK_OFFSET(REC_SEDE, GPAGFO, 920);
CHECK_OFFSET(REC_SEDE, GPAGCL, 924);
CHECK_OFFSET(REC_SEDE, CHIAGE, 928);
CHECK_OFFSET(REC_SEDE, COIBAN, 932);
CHECK_OFFSET(REC_SEDE, NUMBIC, 967);
CHECK_OFFSET(REC_SEDE, ANNOTA, 979);
CHECK_OFFSET(REC_SEDE, LIBER1, 1230);
CHECK_OFFSET(REC_SEDE, LIBER2, 1331);
CHECK_OFFSET(REC_SEDE, LISEAN, 1432);
CHECK_OFFSET(REC_SEDE, ESIIVA, 1453);
CHECK_OFFSET(REC_SEDE, SCONTB, 1456);
CHECK_OFFSET(REC_SEDE, SCONTA, 1464);
CHECK_OFFSET(REC_SEDE, SCONTE, 1472);
CHECK_OFFSET(REC_SEDE, RISERVA, 1480);
CHECK_OFFSET(REC_SEDE, INTER1, 1520);
CHECK_OFFSET(REC_SEDE, INTER2, 1524);
CHECK_OFFSET(REC_SEDE, INTER3, 1528);
CHECK_OFFSET(REC_SEDE, INTER4, 1532);

template <class F>
void forEachText(REC_SEDE& r, F&& f)
{
    f(r.CODFIS); f(r.IDPIVA); f(r.PARIVA); f(r.CODELE); f(r.RAGSOC); f(r.DENOM2);
    f(r.NOMEPF); f(r.COGNPF); f(r.INDIRI); f(r.NUMCIV); f(r.CODPST); f(r.LOCALI);
    f(r.PROVIN); f(r.NAZION); f(r.TELEFO); f(r.FAXNUM); f(r.CELLUL); f(r.E_MAIL);
    f(r.P_E_C_); f(r.WEBIND); f(r.PERPDC); f(r.TPAGAM); f(r.COIBAN); f(r.NUMBIC);
    f(r.ANNOTA); f(r.LIBER1); f(r.LIBER2); f(r.LISEAN); f(r.ESIIVA);
}

inline REC_DITTA DITTA;              // result of the finds and searches
inline REC_DITTA NUOVA_DITTA;        // record handed to INSERISCI_DITTA
inline REC_DITTA DITTA_LETTA;        // read buffer
inline REC_DITTA DITTA_APPOGGIO;     // shift buffer
inline REC_DITTA DITTA_IN_MODIFICA;  // party handed to the party editor; ID 0 = new
inline REC_DITTA DEPOSITO_CORRENTE;  // the deposit a stock function works on (INTER1 its code)
inline REC_SEDE SEDE_DITTA;          // result of CERCA_SEDE_PER_ID and LEGGI_SEDE
inline REC_SEDE SEDE;                // the seat handed to the party editor
inline REC_SEDE SEDE_DOCUMENTO;      // the customer's seat kept by a document editor
inline REC_SEDE INTESTAZIONE;        // the company header, as stored (blank-filled)

// The parties' files of CARTELLA_DITTE: the index "DITTE.DAT", a party's legal
// seat <id>.DTT and its operating seats <id>.SOP.
QString PERCORSO_DITTE();
QString PERCORSO_SEDE_LEGALE(std::int32_t id);
QString PERCORSO_SEDI_OPERATIVE(std::int32_t id);

void AZZERA_DITTA(REC_DITTA& r);
void RIEMPI_SPAZI_DITTA(REC_DITTA& r);
void TOGLI_SPAZI_DITTA(REC_DITTA& r);
void AZZERA_SEDE(REC_SEDE& r);
void RIEMPI_SPAZI_SEDE(REC_SEDE& r);
void TOGLI_SPAZI_SEDE(REC_SEDE& r);

bool CERCA_DITTA_PER_ID(std::int32_t id, const QString& percorso, std::int32_t& posizione);
// Kinds (key texts blank-filled as stored): 1 fiscal code of another party, 2 VAT
// number of another party, 3 name, 4 deposit code.
bool CERCA_DITTA(int tipo, REC_DITTA chiave, const QString& percorso);
// Takes no lock: the caller holds the lock of the file around the call.
void CANCELLA_DITTA_PER_ID(std::int32_t id, const QString& percorso);
// NUOVA_DITTA inserted in name order (a-z compared as capitals) under the file's lock.
void INSERISCI_DITTA(const QString& percorso);
bool CERCA_SEDE_PER_ID(std::int32_t id, const QString& percorso, std::int32_t& posizione);
// The first seat of the file, trimmed, into SEDE_DITTA; false for a missing or empty file.
bool LEGGI_SEDE(const QString& percorso);
// The company header DATI_GEN/"TIMBRO.DAT" into INTESTAZIONE, created blank when missing.
void CARICA_INTESTAZIONE();
// The company header and its logo: DATI_GEN/"TIMBRO.DAT", "LOGO.BMP" and
// "LOGO_DEFAULT.BMP", shown when the company has no logo of its own.
QString PERCORSO_INTESTAZIONE();
QString PERCORSO_LOGO();
QString PERCORSO_LOGO_DEFAULT();
// TEMP/"MAGAZZINI.TAB": the shop 10000, van sales 20000, then every deposit.
void CREA_ELENCO_MAGAZZINI();
// A text list of the parties: kind 0 all, 1 customers, 2 suppliers.
void ESPORTA_DITTE_TESTO(const QString& fileDitte, const QString& fileTesto, int tipo);

namespace dati {
// A deposit of the program's own (the shop, van sales, the goods set aside for
// orders, the main warehouse) as the lists of deposits hold it: its code as ID
// and INTER1, its name filled with blanks.
REC_DITTA DEPOSITO_FISSO(std::int32_t codice, const char* nome);
// What the forms show beside a deposit's code: its name, address line and
// province, each trimmed, one blank between them.
QString DESCRIZIONE_DEPOSITO(const REC_DITTA& deposito);
// Whether a record matches the key of a search of that kind (as CERCA_DITTA).
bool CHIAVE_DITTA_UGUALE(int tipo, const REC_DITTA& r, const REC_DITTA& chiave);
std::optional<REC_DITTA> CERCA_DITTA(int tipo, const REC_DITTA& chiave, const QString& percorso);
REC_DITTA INSERISCI_DITTA(const QString& percorso, const REC_DITTA& nuova);
// The parties in the order INSERISCI_DITTA would leave them inserted one by one
// into an empty file (by name, upper-cased; equal names in their order), each
// filled with blanks: a list built in memory and written once.
void ORDINA_COME_INSERITE(std::vector<REC_DITTA>& ditte);
std::optional<REC_SEDE> LEGGI_SEDE(const QString& percorso);
// The header of a company that gave none yet: blank, its REA answers (sole
// shareholder, in liquidation) "N" and "N".
REC_SEDE INTESTAZIONE_VUOTA();
// The stored header; a missing or empty file is first given the blank header.
REC_SEDE CARICA_INTESTAZIONE();
// Rewrites "TIMBRO.DAT" with the header as its only record and, given its bytes,
// "LOGO.BMP", in one unit of work under the header's lock: both files change, or
// neither does (FileError).
void SALVA_INTESTAZIONE(const REC_SEDE& intestazione, const std::optional<QByteArray>& logo);
std::vector<REC_DITTA> CREA_ELENCO_MAGAZZINI();
// The line of a party in the text list, without its line end.
QString RIGA_DITTA_TESTO(const REC_DITTA& ditta);
// The text file replaced by the lines of the parties, in their order; returns the lines.
QStringList SCRIVI_DITTE_TESTO(const std::vector<REC_DITTA>& ditte, const QString& fileTesto);
// ESPORTA_DITTE_TESTO, returning the lines it wrote.
QStringList ESPORTA_DITTE_TESTO(const QString& fileDitte, const QString& fileTesto, int tipo);
} // namespace dati
