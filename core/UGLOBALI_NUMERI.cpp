#include "UGLOBALI_NUMERI.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

// How reals become text
//
// A real is printed from its decimal expansion to 18 significant digits (the
// precision of an 80-bit extended real), cut after the decimals wanted and raised
// by one unit of the last kept digit when the first dropped digit is 5 or more.
// The rounding thus works on decimal digits, never on the binary value and never
// through printf or the locale: 0.125 shows as 0,13, while 2.675, stored just
// below 2.675, shows as 2,67.
//
// Typed text and ARROTONDA work on decimal values as well: TESTO_A_REALE rounds
// the digits as typed, and ARROTONDA first normalises the real to its text with
// 10 decimals and multiplies that decimal value, so 2.675 and 1.005 round to
// 2.68 and 1.01 as the staff expect from rounding half away from zero.

namespace {

bool soloZeri(std::string_view cifre)
{
    return cifre.find_first_not_of('0') == std::string_view::npos;
}

// Adds one unit to the last digit, carrying; a carry out of the first digit
// puts a "1" in front.
void aggiungiUno(std::string& cifre)
{
    for (auto i = cifre.size(); i > 0; --i) {
        if (cifre[i - 1] != '9') {
            ++cifre[i - 1];
            return;
        }
        cifre[i - 1] = '0';
    }
    cifre.insert(cifre.begin(), '1');
}

double leggiReale(std::string_view testo)
{
    double valore = 0.0;
    std::from_chars(testo.data(), testo.data() + testo.size(), valore);
    return valore == 0.0 ? 0.0 : valore; // no negative zero
}

// A decimal number held as digits, so that every rounding is a rounding of the
// digits the user sees.
struct Decimale {
    bool negativo = false;
    std::string intera;   // digits before the point; may be empty or start with zeros
    std::string frazione; // digits after the point

    // The decimal expansion of x to 18 significant digits; x must be finite.
    static Decimale daReale(double x)
    {
        char buffer[64];
        const auto fine = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x),
                                        std::chars_format::scientific, 17).ptr;
        const std::string_view testo(buffer, static_cast<std::size_t>(fine - buffer));
        // "d.ddddddddddddddddde[+-]xx"
        const auto e = testo.find('e');
        std::string cifre(1, testo[0]);
        cifre.append(testo.substr(2, e - 2));
        std::string_view esponenteTesto = testo.substr(e + 1);
        if (esponenteTesto.front() == '+')
            esponenteTesto.remove_prefix(1);
        int esponente = 0;
        std::from_chars(esponenteTesto.data(), esponenteTesto.data() + esponenteTesto.size(), esponente);

        Decimale d;
        d.negativo = x < 0;
        if (esponente < 0) {
            d.frazione = std::string(static_cast<std::size_t>(-esponente - 1), '0') + cifre;
        } else {
            const auto interi = static_cast<std::size_t>(esponente) + 1;
            if (interi < cifre.size()) {
                d.intera = cifre.substr(0, interi);
                d.frazione = cifre.substr(interi);
            } else {
                d.intera = cifre + std::string(interi - cifre.size(), '0');
            }
        }
        return d;
    }

    // Exactly `decimali` digits after the point, raised when the first dropped
    // digit is 5 or more: half away from zero, the sign being kept apart.
    Decimale arrotondata(int decimali) const
    {
        const auto d = static_cast<std::size_t>(std::max(decimali, 0));
        std::string f = frazione;
        if (f.size() < d)
            f.append(d - f.size(), '0');
        std::string cifre = intera + f.substr(0, d);
        if (f.size() > d && f[d] >= '5')
            aggiungiUno(cifre);
        Decimale r;
        r.negativo = negativo;
        r.intera = cifre.substr(0, cifre.size() - d);
        r.frazione = cifre.substr(cifre.size() - d);
        return r;
    }

    // The number multiplied by 10 to the n, n >= 0.
    Decimale spostata(int n) const
    {
        const auto d = static_cast<std::size_t>(std::max(n, 0));
        std::string f = frazione;
        if (f.size() < d)
            f.append(d - f.size(), '0');
        Decimale r;
        r.negativo = negativo;
        r.intera = intera + f.substr(0, d);
        r.frazione = f.substr(d);
        return r;
    }

    // "-" when negative, the integer digits without leading zeros ("0" at
    // least), then "." and the decimals when there are any.
    std::string testo() const
    {
        std::string t = negativo ? "-" : "";
        const auto primaCifra = intera.find_first_not_of('0');
        t += primaCifra == std::string::npos ? std::string("0") : intera.substr(primaCifra);
        if (!frazione.empty())
            t += '.' + frazione;
        return t;
    }

    double reale() const { return leggiReale(testo()); }
};

// The 18 significant digits of |x| (x finite) as Decimale::daReale reads them:
// their integer D and the power of ten e of the first.
struct DiciottoCifre {
    std::uint64_t D;
    int e;
};

// POTENZA(n, 10.0) without its loop: 10^n for n from 0 to 22 is exact, as
// every product of the loop is.
double dieciAlla(int n)
{
    static constexpr double potenze[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    return n >= 0 && n <= 22 ? potenze[n] : POTENZA(n, 10.0);
}

// The 18 digits of a finite x from |x| = m * 2^q exactly, for 10^-11 <= |x| <
// 2^20 (what rounding to at most 10 decimals meets): m * 5^s is shifted right by
// -(s + q) bits, s = 17 - e, rounding half to even on an exact tie as to_chars
// does. No text is made. None outside that range.
std::optional<DiciottoCifre> diciottoCifreEsatte(double x)
{
    using Intero = unsigned __int128;
    static constexpr auto cinqueAlla = [] {
        std::array<Intero, 31> p{};
        p[0] = 1;
        for (std::size_t i = 1; i < p.size(); ++i)
            p[i] = p[i - 1] * 5;
        return p;
    }();
    static constexpr std::uint64_t diciottoCifre = 1000000000000000000ULL;
    const double a = std::fabs(x);
    if (!(a >= 1e-11 && a < 1048576.0))
        return std::nullopt;
    int esponenteBinario = 0;
    const double frazione = std::frexp(a, &esponenteBinario); // a = frazione * 2^esponenteBinario
    const auto m = static_cast<std::uint64_t>(frazione * 9007199254740992.0); // * 2^53, exact
    const int q = esponenteBinario - 53;
    // the scaled value m * 10^s * 2^q within [10^17, 10^18): e at most one
    // below the power of ten of a's first digit, raised while it is
    int e = static_cast<int>(std::floor((esponenteBinario - 1) * 0.30102999566398120));
    for (;;) {
        const int s = 17 - e; // 11 to 29 in this range: m * 5^s < 2^121
        const Intero n = cinqueAlla[static_cast<std::size_t>(s)] * m;
        const int k = -(s + q); // 22 to 62 in this range
        if (n >= (Intero(diciottoCifre) << k)) {
            ++e;
            continue;
        }
        const Intero unoK = Intero(1) << k;
        std::uint64_t D = static_cast<std::uint64_t>(n >> k);
        const Intero resto = n & (unoK - 1);
        const Intero meta = unoK >> 1;
        if (resto > meta || (resto == meta && D % 2 == 1))
            ++D;
        if (D == diciottoCifre)
            return DiciottoCifre{diciottoCifre / 10, e + 1};
        return DiciottoCifre{D, e};
    }
}

DiciottoCifre diciottoCifre(double x)
{
    if (const std::optional<DiciottoCifre> esatte = diciottoCifreEsatte(x))
        return *esatte;
    char buffer[64];
    const auto fine = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x), std::chars_format::scientific, 17).ptr;
    // "d.ddddddddddddddddde[+-]xx"
    DiciottoCifre r{static_cast<std::uint64_t>(buffer[0] - '0'), 0};
    const char* c = buffer + 2;
    for (; *c != 'e'; ++c)
        r.D = r.D * 10 + static_cast<std::uint64_t>(*c - '0');
    std::from_chars(c + (c[1] == '+' ? 2 : 1), fine, r.e);
    return r;
}

// D without its last `tolte` digits (1 or more), the first of them rounding half
// up; nothing kept when all 18 go.
std::uint64_t senzaCifre(std::uint64_t D, int tolte)
{
    if (tolte > 18)
        return 0;
    std::uint64_t potenza = 1;
    for (int i = 1; i < tolte; ++i)
        potenza *= 10;
    return D / potenza / 10 + ((D / potenza) % 10 >= 5 ? 1 : 0);
}

// The decimal expansion of |x| to 18 significant digits (as Decimale::daReale
// reads it) rounded half up to 10 decimals, as the integer M of its units of
// 10^-10, when M stays below 2^53 (|x| below 900,000): ARROTONDA then works on
// integers instead of digit strings, with the same outcome.
struct DecimiMiliardesimi {
    std::uint64_t M;
    bool negativo;
};

std::optional<DecimiMiliardesimi> inDecimiMiliardesimi(double x)
{
    constexpr std::uint64_t limite = 9007199254740992ULL; // 2^53
    if (!(std::fabs(x) < 9.0e5))
        return std::nullopt;
    // M = D * 10^(e - 7), the dropped digits (7 - e of them, e being 5 at most)
    // rounding half up
    const DiciottoCifre cifre = diciottoCifre(x);
    const std::uint64_t M = senzaCifre(cifre.D, 7 - cifre.e);
    if (M >= limite)
        return std::nullopt;
    return DecimiMiliardesimi{M, x < 0};
}

double conSegno(double magnitudine, bool negativo)
{
    const double r = negativo ? -magnitudine : magnitudine;
    return r == 0.0 ? 0.0 : r; // no negative zero, as leggiReale
}

// The fixed text of x with d decimals; a value that is not a number is written
// as such and holds no digit.
std::string testoFisso(double x, int d)
{
    if (std::isnan(x))
        return "NAN";
    if (std::isinf(x))
        return x < 0 ? "-INF" : "INF";
    // A whole number below 2^53 (a quantity mostly is) holds exactly its digits:
    // the same text without the digit strings of Decimale.
    if (std::fabs(x) < 9007199254740992.0 && x == std::trunc(x)) {
        char buffer[24];
        const auto fine = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::uint64_t>(std::fabs(x))).ptr;
        std::string t = x < 0 ? "-" : "";
        t.append(buffer, fine);
        if (d > 0)
            t.append(1, '.').append(static_cast<std::size_t>(d), '0');
        return t;
    }
    // Otherwise the 18 digits of Decimale::daReale rounded on integers: the
    // same text without a string for each step.
    if (d >= 0 && d <= 17) {
        // the digits under 10^-d dropped
        const DiciottoCifre cifre = diciottoCifre(x);
        if (const int tolte = 17 - cifre.e - d; tolte > 0) {
            const std::uint64_t R = senzaCifre(cifre.D, tolte);
            char buffer[24];
            std::uint64_t unita = 1;
            for (int i = 0; i < d; ++i)
                unita *= 10;
            std::string t = x < 0 ? "-" : "";
            const auto intere = std::to_chars(buffer, buffer + sizeof buffer, R / unita).ptr;
            t.append(buffer, intere);
            if (d > 0) {
                const auto decimali = std::to_chars(buffer, buffer + sizeof buffer, R % unita).ptr;
                t.append(1, '.').append(static_cast<std::size_t>(d) - static_cast<std::size_t>(decimali - buffer), '0');
                t.append(buffer, decimali);
            }
            return t;
        }
    }
    return Decimale::daReale(x).arrotondata(d).testo();
}

// The significant decimals (0 to 5) of the fractional part of |x| once rounded
// to 5 decimals; a fraction that rounds to 1 has none.
int decimaliAutomatici(double x)
{
    if (!std::isfinite(x))
        return 0;
    // a whole number (a quantity mostly is) has no fraction to show
    if (x == std::trunc(x))
        return 0;
    double parteIntera = 0;
    const double frazione = numeri::ARROTONDA(std::modf(std::fabs(x), &parteIntera), 5);
    const Decimale f = Decimale::daReale(frazione).arrotondata(5);
    if (!soloZeri(f.intera))
        return 0;
    const auto ultima = f.frazione.find_last_not_of('0');
    return ultima == std::string::npos ? 0 : static_cast<int>(ultima) + 1;
}

// "." before every group of three digits counted from the right.
std::string raggruppaMigliaia(std::string_view cifre)
{
    std::string r;
    const auto n = cifre.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            r += '.';
        r += cifre[i];
    }
    return r;
}

bool cifra(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool lettera(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

// A character of the fiscal code counts by its position; digits count as the
// letters A to J. -1 for a character the code cannot hold.
int valoreCodiceFiscale(QChar c, bool posizioneDispari)
{
    static constexpr int DISPARI[26] = {1,  0,  5,  7,  9,  13, 15, 17, 19, 21, 2,  4,  18,
                                        20, 11, 3,  6,  8,  12, 14, 16, 10, 22, 25, 24, 23};
    int indice;
    if (cifra(c))
        indice = c.unicode() - u'0';
    else if (lettera(c))
        indice = c.unicode() - u'A';
    else
        return -1;
    return posizioneDispari ? DISPARI[indice] : indice;
}

// Where a fiscal code holds digits (year, day, town number and, for a code
// given to a second person with the same data, the letters that stand for them)
// and where letters (surname, name, month, town letter, check letter).
bool formaCodiceFiscale(const QString& testo)
{
    static const QString LETTERE_PER_CIFRE = QStringLiteral("LMNPQRSTUV");
    static constexpr int CIFRE[] = {6, 7, 9, 10, 12, 13, 14};
    for (int i = 0; i < 16; ++i) {
        const QChar c = testo[i];
        const bool posizioneCifra = std::find(std::begin(CIFRE), std::end(CIFRE), i) != std::end(CIFRE);
        const bool ammesso = posizioneCifra ? cifra(c) || LETTERE_PER_CIFRE.contains(c) : lettera(c);
        if (!ammesso)
            return false;
    }
    return true;
}

// Letters a to z in capitals and the first "IBAN" removed.
QString ibanNormalizzato(const QString& testo)
{
    QString t = testo;
    for (QChar& c : t)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    const auto iban = t.indexOf(QLatin1String("IBAN"));
    if (iban >= 0)
        t.remove(iban, 4);
    return t;
}

// The shape every IBAN has: country letters, two check digits, then 11 to 30
// letters and digits.
bool formaIban(const QString& t)
{
    if (t.size() < 15 || t.size() > 34)
        return false;
    if (!lettera(t[0]) || !lettera(t[1]) || !cifra(t[2]) || !cifra(t[3]))
        return false;
    return std::all_of(t.begin() + 4, t.end(), [](QChar c) { return lettera(c) || cifra(c); });
}

} // namespace

namespace numeri {

QString REALE_A_TESTO(int d, double x)
{
    return QString::fromLatin1(REALE_A_TESTO_ASCII(d, x));
}

std::string REALE_A_TESTO_ASCII(int d, double x)
{
    std::string t = testoFisso(x, d);
    std::replace(t.begin(), t.end(), '.', ',');
    return t;
}

std::int32_t TESTO_A_INTERO(const QString& testo)
{
    constexpr std::int64_t oltreIlMassimo = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    bool meno = false;
    std::int64_t valore = 0;
    for (const QChar c : QStringView(testo).left(20)) {
        if (c == u'-')
            meno = true;
        else if (cifra(c))
            valore = std::min(valore * 10 + (c.unicode() - u'0'), oltreIlMassimo);
    }
    if (meno)
        return static_cast<std::int32_t>(-valore);
    return static_cast<std::int32_t>(std::min<std::int64_t>(valore, oltreIlMassimo - 1));
}

double TESTO_A_REALE(const QString& testo, int d)
{
    Decimale numero;
    bool virgola = false;
    for (const QChar c : QStringView(testo).left(20)) {
        if (c == u'-')
            numero.negativo = true;
        else if (c == u',')
            virgola = true;
        else if (cifra(c))
            (virgola ? numero.frazione : numero.intera) += static_cast<char>(c.unicode());
        // anything else, a thousands "." or a second "." among the decimals, is skipped
    }
    return numero.arrotondata(d).reale();
}

int DECIMALI_AUTOMATICI(double x)
{
    return decimaliAutomatici(x);
}

QString FORMATTA_NUMERO(int w, int d, double x)
{
    if (d == 0)
        d = decimaliAutomatici(x);
    else if (d == -1)
        d = 0;

    bool meno = false;
    std::string intere;
    std::string decimali;
    for (const char c : testoFisso(x, d)) {
        if (c == '-')
            meno = true;
        else if (c == '.')
            decimali += c;
        else if (c >= '0' && c <= '9')
            (decimali.empty() ? intere : decimali) += c;
    }
    if (soloZeri(intere))
        intere = "0";
    if (soloZeri(std::string_view(decimali).substr(decimali.empty() ? 0 : 1)))
        decimali = ".0";

    // A negative value that rounds to zero is shown without its sign.
    const bool negativo = meno && !(intere == "0" && decimali == ".0");

    std::string testo = raggruppaMigliaia(intere);
    if (negativo)
        testo.insert(0, 1, '-');
    if (w != 0 && static_cast<int>(testo.size()) <= w)
        testo.insert(0, static_cast<std::size_t>(w + 1) - testo.size(), ' ');

    if (decimali != ".0" || d > 0) {
        decimali[0] = ',';
        if (static_cast<int>(decimali.size()) - 1 < d)
            decimali.append(static_cast<std::size_t>(d) + 1 - decimali.size(), '0');
        testo += decimali;
    }
    return QString::fromLatin1(testo);
}

double ARROTONDA(double valore, int n)
{
    if (!std::isfinite(valore))
        return valore;
    // A whole number below 2^52 rounds to itself at any number of decimals.
    if (n >= 0 && valore == std::trunc(valore) && std::fabs(valore) < 4503599627370496.0)
        return valore == 0.0 ? 0.0 : valore;
    // A real that is already the real of a decimal of at most n decimals (a
    // price as typed, an amount in cents) rounds to itself: below 2^17 its
    // shortest text is that decimal, and the steps below give it back whole.
    if (n >= 0 && n <= 10 && std::fabs(valore) < 131072.0) {
        const double scala = dieciAlla(n);
        if (std::round(valore * scala) / scala == valore)
            return valore;
    }
    double normale = 0, prodotto = 0;
    bool negativo = false;
    if (const auto veloce = inDecimiMiliardesimi(valore); veloce && n >= 0) {
        // The same digits as integers: the normalised value is M / 10^10, and a
        // quotient of two exact reals is the real its decimal text reads as.
        negativo = veloce->negativo;
        normale = conSegno(static_cast<double>(veloce->M) / 1e10, negativo);
        prodotto = n > 10 ? 0 : conSegno(static_cast<double>(veloce->M) / dieciAlla(10 - n), negativo);
    } else {
        const Decimale d = Decimale::daReale(valore).arrotondata(10);
        negativo = d.negativo;
        normale = d.reale();
        prodotto = n > 10 ? 0 : d.spostata(n).reale();
    }
    // The value has no more than 10 decimals now: rounding to more changes nothing.
    if (n > 10)
        return normale;
    // From 2^53 on a real holds no fraction, and the 64-bit truncation below
    // could overflow: the value is already rounded at this scale.
    if (std::fabs(prodotto) >= 9007199254740992.0)
        return normale;

    const double spostato = negativo ? prodotto - 0.5 : prodotto + 0.5;
    const double arrotondato = static_cast<double>(static_cast<std::int64_t>(spostato)) / dieciAlla(n);
    return arrotondato == 0.0 ? 0.0 : arrotondato;
}

QString IBAN_LETTERE_A_NUMERI(const QString& testo)
{
    QString r;
    r.reserve(testo.size() * 2);
    for (const QChar c : testo) {
        if (lettera(c))
            r += QString::number(c.unicode() - u'A' + 10);
        else
            r += c;
    }
    return r;
}

} // namespace numeri

void REALE_A_TESTO(int d, QString& testo, double x)
{
    testo = numeri::REALE_A_TESTO(d, x);
}

void TESTO_A_INTERO(const QString& testo, std::int32_t& risultato)
{
    risultato = numeri::TESTO_A_INTERO(testo);
}

void TESTO_A_REALE(const QString& testo, int d, double& risultato)
{
    risultato = numeri::TESTO_A_REALE(testo, d);
}

void FORMATTA_NUMERO(QString& testo, int w, int d, double x)
{
    testo = numeri::FORMATTA_NUMERO(w, d, x);
}

void ARROTONDA(double& valore, int n)
{
    valore = numeri::ARROTONDA(valore, n);
}

double POTENZA(std::int32_t n, double x)
{
    double risultato = 1.0;
    for (std::int32_t i = 0; i < n; ++i)
        risultato *= x;
    return risultato;
}

bool CONTROLLA_CODICE_FISCALE(const QString& testo)
{
    if (testo.size() != 16 || !formaCodiceFiscale(testo))
        return false;
    int somma = 0;
    for (int i = 0; i < 15; ++i) {
        // positions counted from 1: the first is odd
        const int valore = valoreCodiceFiscale(testo[i], i % 2 == 0);
        if (valore < 0)
            return false;
        somma += valore;
    }
    return testo[15] == QChar(u'A' + somma % 26);
}

bool CONTROLLA_PARTITA_IVA(const QString& testo)
{
    QStringView numero(testo);
    if (numero.startsWith(u"IT"))
        numero = numero.mid(2);
    if (numero.size() != 11 || !std::all_of(numero.begin(), numero.end(), cifra))
        return false;
    int somma = 0;
    for (int i = 0; i < 10; ++i) {
        const int c = numero[i].unicode() - u'0';
        // positions counted from 1: the even ones count the digits of the double
        somma += i % 2 == 0 ? c : (2 * c) / 10 + (2 * c) % 10;
    }
    // Eleven zeros pass the digit test, yet no one is given that number.
    const bool zeri = std::all_of(numero.begin(), numero.end(), [](QChar c) { return c == u'0'; });
    return !zeri && numero[10].unicode() - u'0' == (10 - somma % 10) % 10;
}

bool CODICE_FISCALE_ACCETTATO(const QString& testo)
{
    if (testo.size() == 11)
        return std::all_of(testo.begin(), testo.end(), cifra) && CONTROLLA_PARTITA_IVA(testo);
    return CONTROLLA_CODICE_FISCALE(testo);
}

void IBAN_LETTERE_A_NUMERI(const QString& testo, QString& risultato)
{
    risultato = numeri::IBAN_LETTERE_A_NUMERI(testo);
}

int IBAN_MODULO_97(const QString& testo)
{
    const QString iban = ibanNormalizzato(testo);
    const QString cifre = numeri::IBAN_LETTERE_A_NUMERI(iban.mid(4) + iban.left(4));
    if (cifre.isEmpty() || !std::all_of(cifre.begin(), cifre.end(), cifra))
        return 0;
    // Digit by digit: the remainder is the one of the 9-digit pieces the check
    // is usually done in, without their arithmetic.
    int resto = 0;
    for (const QChar c : cifre)
        resto = (resto * 10 + (c.unicode() - u'0')) % 97;
    return resto;
}

bool CONTROLLA_IBAN(const QString& testo)
{
    QString iban = testo;
    iban.remove(u' ');
    return formaIban(ibanNormalizzato(iban)) && IBAN_MODULO_97(iban) == 1;
}
