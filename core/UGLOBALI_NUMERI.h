#pragma once

// Numbers as the user sees and types them ("." between thousands, "," before the
// decimals), rounding half away from zero, and the identity checks of the party
// and company forms: fiscal code, VAT number, IBAN.
//
// The conversions are the program's own and never depend on the locale.

#include <QString>

#include <cstdint>
#include <string>

// x with d decimals, no thousands separator, "," as decimal separator and a
// leading "-" when negative: the numbers of CSV files.
void REALE_A_TESTO(int d, QString& testo, double x);

// The digits among the first 20 characters, read as one integer; negative when a
// "-" occurs among them. Values beyond the 32-bit range give its nearest end.
void TESTO_A_INTERO(const QString& testo, std::int32_t& risultato);

// The number typed with a decimal comma (thousands "." and other characters are
// skipped), rounded half away from zero to d decimals.
void TESTO_A_REALE(const QString& testo, int d, double& risultato);

// The display text of x: thousands grouped with ".", "," before the decimals.
// d = 0: as many decimals as the fractional part shows once rounded to 5;
// d = -1: none. A width w above 0 puts blanks before an integer part of at most
// w characters up to w + 1 characters.
void FORMATTA_NUMERO(QString& testo, int w, int d, double x);

// Rounds in place, half away from zero, to n decimals (none when n is 0 or less).
void ARROTONDA(double& valore, int n);

// x to the power n; 1 when n is 0 or less.
double POTENZA(std::int32_t n, double x);

// A person's fiscal code: 16 characters, letters and digits where the code has
// them (a digit may be one of the letters L to V that stand for digits), and the
// check letter computed from the first 15.
bool CONTROLLA_CODICE_FISCALE(const QString& testo);
// An Italian VAT number: 11 digits, optionally preceded by "IT", not all zeros.
bool CONTROLLA_PARTITA_IVA(const QString& testo);
// A fiscal code as the party and company forms take it: a person's code, or
// the 11 digits of a company's, which is a VAT number without "IT".
bool CODICE_FISCALE_ACCETTATO(const QString& testo);
// Every letter A to Z replaced by its number, A = 10 up to Z = 35.
void IBAN_LETTERE_A_NUMERI(const QString& testo, QString& risultato);
// The ISO 7064 MOD 97-10 remainder of an IBAN; 0 when it cannot be computed.
int IBAN_MODULO_97(const QString& testo);
// An IBAN, blanks and letter case aside, whose remainder is 1.
bool CONTROLLA_IBAN(const QString& testo);

// The same routines returning their results.
namespace numeri {
QString REALE_A_TESTO(int d, double x);
// The same text as ASCII bytes, for a file written byte by byte (the CSV files).
std::string REALE_A_TESTO_ASCII(int d, double x);
std::int32_t TESTO_A_INTERO(const QString& testo);
double TESTO_A_REALE(const QString& testo, int d);
QString FORMATTA_NUMERO(int w, int d, double x);
// The decimals FORMATTA_NUMERO shows of x with d = 0, for a file that writes x
// as the display does: those the fractional part shows once rounded to 5.
int DECIMALI_AUTOMATICI(double x);
double ARROTONDA(double valore, int n);
QString IBAN_LETTERE_A_NUMERI(const QString& testo);
} // namespace numeri
