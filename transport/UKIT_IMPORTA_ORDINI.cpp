#include "transport/UKIT_IMPORTA_ORDINI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_TOTALI.h"
#include "core/URECORD.h"
#include "masterdata/UKIT_DITTE.h"
#include "platform/files/Cp1252.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"
#include "platform/files/UnitOfWork.h"
#include "transport/UKIT_ORDINI.h"

#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

using files::joinPath;

namespace importa_ordini {

// What a line of the order file gets so that missing trailing fields read empty.
constexpr std::string_view SEPARATORI_AGGIUNTI = ";;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;";
static_assert(SEPARATORI_AGGIUNTI.size() == 31);
constexpr int CAMPI_LETTI = 37;
// The field of the note, and how many of its characters the file keeps.
constexpr int SEPARATORI_PRIMA_DELLA_NOTA = 4;
constexpr int CARATTERI_NOTA = 199;

// The VAT of the extra lines: 22 per cent.
constexpr double ALIQUOTA_AGGIUNTE = 22;
constexpr double DIVISORE_IVA = 1.22;
// The order's total and the lines' may differ by this before a coupon line makes them equal.
constexpr double SCARTO_TOTALE = 0.009;
constexpr double QUANTITA_MINIMA = 0.0001;
// What the number readers take of a field: 20 characters, an integer's 9 digits.
constexpr std::size_t CARATTERI_NUMERO = 20;
constexpr std::size_t CIFRE_INTERO = 9;
// What a refusal shows of a field it cannot read.
constexpr std::size_t CARATTERI_MOSTRATI = 20;
constexpr double TOLLERANZA_LOTTO = 0.001;

// A lot is offered to the orders above this.
constexpr double LOTTO_DISPONIBILE = 0;

QString testo(std::string_view bytes)
{
    return files::fromCp1252(bytes);
}

// Upper case where Windows-1252 has the capital.
QString maiuscolo(std::string_view bytes)
{
    QString t = testo(bytes);
    for (QChar& c : t) {
        const QChar m = c.toUpper();
        if (files::isCp1252Representable(m))
            c = m;
    }
    return t;
}

// The field in upper case into a text of a record; plain ASCII without a detour.
template <std::size_t N>
void inMaiuscolo(ShortString<N>& campo, std::string_view bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::string ascii(bytes);
        for (char& c : ascii) {
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        }
        campo.setBytes(ascii);
    } else {
        campo.setText(maiuscolo(bytes));
    }
}

// `leggi` given the field's first characters, all that a number reader takes,
// as a text over a buffer of the stack: the lines' numbers allocate nothing.
template <class Leggi>
auto comeTesto(std::string_view bytes, Leggi leggi)
{
    std::array<QChar, CARATTERI_NUMERO> cifre;
    const std::string_view letti = bytes.substr(0, cifre.size());
    std::transform(letti.begin(), letti.end(), cifre.begin(), [](char c) { return QChar(QLatin1Char(c)); });
    return leggi(QString::fromRawData(cifre.data(), static_cast<qsizetype>(letti.size())));
}

double reale(std::string_view bytes, int decimali)
{
    return comeTesto(bytes, [&](const QString& t) { return numeri::TESTO_A_REALE(t, decimali); });
}

std::int32_t intero(std::string_view bytes)
{
    return comeTesto(bytes, [](const QString& t) { return numeri::TESTO_A_INTERO(t); });
}

QString nome(const REC_DOCUMENTO& d)
{
    return d.RAGIONE_SOCIALE.text().trimmed();
}

QString ordine(const REC_DOCUMENTO& d)
{
    return QStringLiteral("ord. %1").arg(d.NUMERO);
}

// A line of 22 per cent that moves no stock: "+AB", "+TR<n>", "+SC<n>".
REC_DETTAGLIO rigaAggiunta(std::string_view codice, std::string_view descrizione, double prezzo)
{
    REC_DETTAGLIO r = dati::nuovo<REC_DETTAGLIO>();
    r.CODICE.setBytes(codice);
    r.DESCRIZIONE.setBytes(descrizione);
    r.ALIQUOTA_IVA = ALIQUOTA_AGGIUNTE;
    r.CODICE_IVA.setBytes("22");
    r.TIPO_ARTICOLO = TIPO_ARTICOLO::SV;
    r.QUANTITA = 1;
    r.PREZZO = numeri::ARROTONDA(prezzo, 5);
    RIEMPI_SPAZI_DETTAGLIO(r);
    return r;
}

// The register of the orders of the year of a date.
QString registroOrdini(double data)
{
    return joinPath(joinPath(joinPath(CARTELLA_BASE, ANNO_DI(data)), QStringLiteral("ORDINI")),
                    QStringLiteral("REGISTRO.DAT"));
}

// Takes the line at the start of `testo` off it, with its line feed.
std::string_view togliRiga(std::string_view& testo)
{
    const std::size_t fine = std::min(testo.find('\n'), testo.size());
    const std::string_view riga = testo.substr(0, fine);
    testo.remove_prefix(std::min(fine + 1, testo.size()));
    return riga;
}

std::ptrdiff_t contaSeparatori(std::string_view riga)
{
    return std::count(riga.begin(), riga.end(), ';');
}

// The fields of a line: one for each separator, and a last one when something
// follows the last separator.
std::ptrdiff_t contaCampi(std::string_view riga)
{
    const std::size_t ultimo = riga.rfind(';');
    const std::string_view coda = ultimo == std::string_view::npos ? riga : riga.substr(ultimo + 1);
    return contaSeparatori(riga) + (files::trimControls(coda).empty() ? 0 : 1);
}

// Whether `testo` begins with a record by its own fields: a line of 38 fields,
// or one whose note goes on over more lines (4 separators, lines of none, then
// one with the other 34 fields).
bool iniziaRecord(std::string_view testo)
{
    const std::string_view prima = togliRiga(testo);
    if (contaSeparatori(prima) != SEPARATORI_PRIMA_DELLA_NOTA)
        return contaCampi(prima) == dati::SEPARATORI_PER_RECORD;
    while (!testo.empty()) {
        if (const std::string_view riga = togliRiga(testo); contaSeparatori(riga) != 0)
            return contaCampi(riga) == dati::SEPARATORI_PER_RECORD - SEPARATORI_PRIMA_DELLA_NOTA;
    }
    return false;
}

// The fields of a line of the order file: field n (from 1) trimmed, a missing
// trailing field empty.
struct CampiRiga {
    std::string riga;
    std::array<std::pair<std::size_t, std::size_t>, CAMPI_LETTI + 1> campo{}; // where in `riga`, how long
    std::ptrdiff_t numeroCampi = 0; // of the line as the file has it

    std::string_view operator()(int n) const
    {
        const auto [inizio, lunghezza] = campo[static_cast<std::size_t>(n)];
        return std::string_view(riga).substr(inizio, lunghezza);
    }
};

// False for a line that is no line of an order: one whose first character is
// not a digit (a heading), or that has no ";".
bool leggiCampi(std::string_view letta, CampiRiga& campi)
{
    if (letta.empty() || letta.front() < '0' || letta.front() > '9' || letta.find(';') == std::string_view::npos)
        return false;
    campi.numeroCampi = contaCampi(letta);
    campi.riga.assign(letta);
    campi.riga += SEPARATORI_AGGIUNTI;
    const std::string_view riga = campi.riga;
    std::size_t inizio = 0;
    for (int n = 1; n <= CAMPI_LETTI; ++n) {
        const std::size_t fine = std::min(riga.find(';', inizio), riga.size());
        const std::string_view campo = files::trimControls(riga.substr(inizio, fine - inizio));
        campi.campo[static_cast<std::size_t>(n)] = {static_cast<std::size_t>(campo.data() - riga.data()), campo.size()};
        inizio = std::min(fine + 1, riga.size());
    }
    return true;
}

// A VAT number without its blanks and a leading "IT": the parties hold an
// Italian number as its 11 digits, the country apart.
std::string partitaIvaNazionale(std::string_view bytes)
{
    std::string numero;
    for (const char c : bytes) {
        if (c != ' ')
            numero += c;
    }
    if (numero.size() >= 2 && (numero[0] == 'I' || numero[0] == 'i') && (numero[1] == 'T' || numero[1] == 't'))
        numero.erase(0, 2);
    return numero;
}

// A number of the file: digits, at most one "," among them (none in an
// integer) and a leading "-"; no longer than the readers take whole.
bool numeroValido(std::string_view t, bool intero)
{
    if (t.size() > CARATTERI_NUMERO)
        return false;
    if (!t.empty() && t.front() == '-')
        t.remove_prefix(1);
    if (intero && t.size() > CIFRE_INTERO)
        return false;
    bool cifre = false;
    bool virgola = false;
    for (const char c : t) {
        if (c >= '0' && c <= '9')
            cifre = true;
        else if (c == ',' && !intero && !virgola)
            virgola = true;
        else
            return false;
    }
    return cifre;
}

// The numbers of a line; those that may be empty read 0.
struct CampoNumerico {
    int campo;
    const char16_t* nome;
    bool intero;
    bool obbligatorio;
};
// The unit price may be empty: the shop's price list gives it (checked with
// the order's items, PREZZO_MANCANTE).
constexpr int CAMPO_PREZZO = 36;
constexpr CampoNumerico CAMPI_NUMERICI[] = {
    {1, u"numero ordine", true, true}, {26, u"sconto", false, false},          {28, u"spedizione", false, false},
    {29, u"abbuono", false, false},    {30, u"totale", false, true},           {33, u"riga", true, true},
    {35, u"quantità", false, true},    {CAMPO_PREZZO, u"prezzo", false, false},
};
const QString PREZZO_MANCANTE = QStringLiteral("campo prezzo vuoto");

// Why a number of the line cannot be read, naming its field; none when all can.
std::optional<QString> numeroIlleggibile(const CampiRiga& f)
{
    for (const CampoNumerico& c : CAMPI_NUMERICI) {
        const std::string_view valore = f(c.campo);
        if (valore.empty() && c.obbligatorio)
            return QStringLiteral("campo %1 vuoto").arg(QStringView(c.nome));
        if (!valore.empty() && !numeroValido(valore, c.intero))
            return QStringLiteral("campo %1 non valido (%2)")
                .arg(QStringView(c.nome), testo(valore.substr(0, CARATTERI_MOSTRATI)));
    }
    return std::nullopt;
}

// Whether the line is an order's first: a whole line whose position is 1.
bool primaRiga(const CampiRiga& f)
{
    return f.numeroCampi == dati::SEPARATORI_PER_RECORD && numeroValido(f(33), true) && intero(f(33)) == 1;
}

// The date of the order: the first 10 characters of its field.
std::optional<double> dataOrdine(const CampiRiga& f)
{
    return files::parseDayCount(f(4).substr(0, 10));
}

// Why the lines of an order cannot be taken as they stand; none when they can.
std::optional<QString> rifiutoDelleRighe(std::span<const CampiRiga> righe, const CampiRiga& testata)
{
    for (const CampiRiga& r : righe) {
        if (r.numeroCampi != dati::SEPARATORI_PER_RECORD)
            return QStringLiteral("riga con %1 campi invece di %2").arg(r.numeroCampi).arg(dati::SEPARATORI_PER_RECORD);
    }
    if (!dataOrdine(testata))
        return QStringLiteral("data non valida");
    for (const CampiRiga& r : righe) {
        if (auto rifiuto = numeroIlleggibile(r))
            return rifiuto;
    }
    if (!primaRiga(testata))
        return QStringLiteral("prima riga dell'ordine mancante");
    return std::nullopt;
}

// "ord. " and the order's number; as the file has it when it is no number.
QString ordine(const CampiRiga& f, const REC_DOCUMENTO& d)
{
    if (numeroValido(f(1), true))
        return ordine(d);
    return QStringLiteral("ord. ") + testo(f(1).substr(0, CARATTERI_MOSTRATI));
}

QString scartato(const QString& ordine, const QString& motivo, const QString& nome)
{
    return QStringLiteral("SCARTATO %1 %2 %3").arg(ordine, motivo, nome).trimmed();
}

// The item of the line, padded: code, quantity, price and, in DEPOSITO_ORIGINE, its position.
REC_DETTAGLIO leggiArticolo(const CampiRiga& f)
{
    REC_DETTAGLIO a;
    AZZERA_DETTAGLIO(a);
    inMaiuscolo(a.CODICE, f(32));
    a.DEPOSITO_ORIGINE = intero(f(33));
    a.QUANTITA = reale(f(35), 2);
    a.PREZZO = reale(f(CAMPO_PREZZO), 2);
    RIEMPI_SPAZI_DETTAGLIO(a);
    return a;
}

// The order's own fields of the line, padded.
void leggiTestata(const CampiRiga& f, REC_DOCUMENTO& d, REC_DATI_DOCUMENTO& g)
{
    AZZERA_DOCUMENTO(d);
    AZZERA_DATI_DOCUMENTO(g);
    d.TIPO = dati::TIPO_ORDINE;
    d.MAGAZZINO_SCARICO = CODICE_DEPOSITO::PRINCIPALE;
    d.MAGAZZINO_CARICO = CODICE_DEPOSITO::ORDINI;

    d.NUMERO = intero(f(1));
    d.DATA = dataOrdine(f).value_or(0);
    g.NOTE.setBytes(f(5));
    inMaiuscolo(d.CODICE_FISCALE, f(6));
    d.PARTITA_IVA.setBytes(partitaIvaNazionale(f(7)));
    g.NOME.setBytes(f(8));
    g.COGNOME.setBytes(f(9));
    if (!f(10).empty())
        d.RAGIONE_SOCIALE.setBytes(f(10));
    else
        d.RAGIONE_SOCIALE.setBytes(std::string(f(9)) + ' ' + std::string(f(8)));
    g.INDIRIZZO.setBytes(f(11));
    g.LOCALITA.setBytes(f(12));
    inMaiuscolo(g.PROVINCIA, f(13));
    g.CAP.setBytes(f(14));
    if (f(15).empty())
        g.NAZIONE.setBytes("IT");
    else
        inMaiuscolo(g.NAZIONE, f(15));
    d.PAESE_IVA = g.NAZIONE;
    g.RIFERIMENTI.setBytes(f(16));
    g.TRASPORTO_A_MEZZO.setBytes(f(17));
    g.DESTINAZIONE[3].setBytes("TEL. " + std::string(f(17)));
    g.IDENTIFICATIVO_SDI.setBytes(f(18));
    g.CONTO_CORRENTE.setBytes(f(19));
    g.DESTINAZIONE[0].setBytes(std::string(f(19)) + ' ' + std::string(f(18)));
    g.DESTINAZIONE[1].setBytes(f(20));
    g.RESA_INDIRIZZO.setBytes(f(20));
    g.RESA_LOCALITA.setBytes(f(21));
    inMaiuscolo(g.RESA_PROVINCIA, f(22));
    g.RESA_CAP.setBytes(f(23));
    g.DESTINAZIONE[2].setBytes(std::string(f(23)) + ' ' + std::string(f(21)) + ' '
                               + std::string(g.RESA_PROVINCIA.bytes()));
    if (f(24).empty())
        g.RESA_NAZIONE.setBytes("IT");
    else
        inMaiuscolo(g.RESA_NAZIONE, f(24));
    inMaiuscolo(g.NOTE_PAGAMENTO, f(25));
    g.SCONTO_B = reale(f(26), 2);
    g.SCONTO_A = reale(f(28), 2);
    g.SCONTO_E = reale(f(29), 2);
    g.RISERVATO_1832 = reale(f(30), 2);
    g.ASPETTO_BENI.setBytes(f(37));
    RIEMPI_SPAZI_DOCUMENTO(d);
    RIEMPI_SPAZI_DATI_DOCUMENTO(g);
}

// `copia(campo della sede, campo dei dati generali)` for each field of the
// person and the address a customer's legal seat and an order's general data share.
template <class Sede, class Generali, class Copia>
void campiSedeGenerali(Sede& sede, Generali& g, Copia copia)
{
    copia(sede.NOMEPF, g.NOME);
    copia(sede.COGNPF, g.COGNOME);
    copia(sede.INDIRI, g.INDIRIZZO);
    copia(sede.CODPST, g.CAP);
    copia(sede.LOCALI, g.LOCALITA);
    copia(sede.PROVIN, g.PROVINCIA);
    copia(sede.NAZION, g.NAZIONE);
}

} // namespace importa_ordini

namespace dati {

using namespace importa_ordini;

std::string PREPARA_FILE_ORDINI(std::string_view file)
{
    std::string out;
    out.reserve(file.size());
    int separatori = 0;
    int caratteriNota = 0;
    std::size_t i = 0;
    while (i < file.size()) {
        // The characters up to the next separator or line feed, whole: within
        // the note only as many as it keeps.
        std::size_t fine = i;
        while (fine < file.size() && file[fine] != ';' && file[fine] != '\n')
            ++fine;
        std::size_t tenuti = fine - i;
        if (separatori == SEPARATORI_PRIMA_DELLA_NOTA) {
            tenuti = std::min<std::size_t>(tenuti, static_cast<std::size_t>(std::max(CARATTERI_NOTA - caratteriNota, 0)));
            caratteriNota = static_cast<int>(std::min<std::size_t>(caratteriNota + (fine - i), CARATTERI_NOTA + 1));
        }
        out.append(file.substr(i, tenuti));
        i = fine;
        if (i == file.size())
            break;
        const char c = file[i++];
        if (c == '\n') {
            // A line feed in the note joins its lines, unless the next line is
            // an order of its own: a line cut short must not take it.
            if (separatori == SEPARATORI_PRIMA_DELLA_NOTA && !iniziaRecord(file.substr(i))) {
                ++caratteriNota;
                continue;
            }
            separatori = 0;
            out += c;
            continue;
        }
        // a separator, the note's first character when it opens the note
        if (++separatori == SEPARATORI_PER_RECORD)
            separatori = 0;
        caratteriNota = separatori == SEPARATORI_PRIMA_DELLA_NOTA ? 1 : 0;
        out += c;
    }
    return out;
}

std::optional<std::string> COPIA_FILE_ORDINI(const QString& percorso)
{
    std::vector<char> letti;
    try {
        const files::RecordFileBase f(percorso, 1, files::RecordFileBase::IfMissing::ReadEmpty);
        if (!f.exists())
            return std::nullopt;
        letti = f.readAllRaw();
    } catch (const files::FileError&) {
        return std::nullopt;
    }
    std::string testo = PREPARA_FILE_ORDINI(std::string_view(letti.data(), letti.size()));
    files::writeBytes(FILE_TEMP(QStringLiteral("ORDINI.TXT")), testo);
    return testo;
}

void PER_OGNI_RIGA_FILE_ORDINI(std::string_view testo, const std::function<void(std::string_view)>& fai)
{
    std::string riga;
    while (!testo.empty()) {
        const std::size_t fine = std::min(testo.find('\n'), testo.size());
        const std::string_view letta = testo.substr(0, fine);
        const bool ultima = fine == testo.size();
        testo.remove_prefix(std::min(fine + 1, testo.size()));
        if (letta.find('\r') == std::string_view::npos) {
            if (!ultima || !letta.empty())
                fai(letta);
            continue;
        }
        riga.clear();
        std::copy_if(letta.begin(), letta.end(), std::back_inserter(riga), [](char c) { return c != '\r'; });
        if (!ultima || !riga.empty())
            fai(riga);
    }
}

std::vector<std::string> RIGHE_FILE_ORDINI(std::string_view testo)
{
    std::vector<std::string> righe;
    PER_OGNI_RIGA_FILE_ORDINI(testo, [&](std::string_view riga) { righe.emplace_back(riga); });
    return righe;
}

std::optional<RigaOrdine> LEGGI_RIGA_ORDINE(std::string_view letta)
{
    CampiRiga campi;
    if (!leggiCampi(letta, campi))
        return std::nullopt;
    RigaOrdine r;
    leggiTestata(campi, r.documento, r.datiDocumento);
    r.articolo = leggiArticolo(campi);
    return r;
}

void AGGIUNGI_ARTICOLO(std::vector<REC_DETTAGLIO>& articoli, const REC_DETTAGLIO& articolo)
{
    const std::string_view codice = articolo.CODICE.trimmedBytes();
    for (REC_DETTAGLIO& gia : articoli) {
        if (gia.CODICE.trimmedBytes() == codice) {
            const double quantita = articolo.QUANTITA + gia.QUANTITA;
            gia = articolo;
            gia.QUANTITA = quantita;
            return;
        }
    }
    articoli.push_back(articolo);
}

Assegnazione ASSEGNA_LOTTI(std::vector<LottoInVendita>& lotti, const std::vector<std::size_t>& delCodice,
                           double quantita)
{
    Assegnazione a;
    ASSEGNA_LOTTI(lotti, delCodice, quantita, a);
    return a;
}

void ASSEGNA_LOTTI(std::vector<LottoInVendita>& lotti, const std::vector<std::size_t>& delCodice, double quantita,
                   Assegnazione& a)
{
    a.parti.clear();
    double resto = quantita;
    for (const std::size_t i : delCodice) {
        if (!(resto > QUANTITA_MINIMA))
            break;
        LottoInVendita& lotto = lotti[i];
        const double q = lotto.quantita;
        if (!(q > QUANTITA_MINIMA))
            continue;
        const double presa = numeri::ARROTONDA(q + TOLLERANZA_LOTTO >= resto ? resto : q, 3);
        resto -= presa;
        lotto.quantita = numeri::ARROTONDA(q - presa, 3);
        a.parti.push_back({i, presa, q});
    }
    a.resto = resto;
}

EsitoOrdine REGISTRA_ORDINE_IMPORTATO(const OrdineImportato& ordine)
{
    EsitoOrdine esito;
    QString rifiuto;
    const QString descrizione =
        QStringLiteral("IMPORTAZIONE DELL'ORDINE N. %1 DEL %2").arg(ordine.documento.NUMERO).arg(
            files::formatDayCount(ordine.documento.DATA));
    try {
        ESEGUI_IN_UNITA(descrizione, [&] {
            esito = {};
            rifiuto.clear();
            DOCUMENTO = ordine.documento;
            DATI_DOCUMENTO = ordine.datiDocumento;
            DOCUMENTO_CORRENTE.ID = 0;
            if (ordine.nuovoCliente) {
                const NuovoCliente& nuovo = *ordine.nuovoCliente;
                files::writeRecords(PERCORSO_SEDI_IN_MODIFICA(), std::vector<REC_SEDE>{nuovo.sedeOperativa});
                const auto salvato = SALVA_DITTA(nuovo.ditta, nuovo.sede, std::nullopt);
                if (salvato.chiaveOccupata) {
                    rifiuto = QStringLiteral("codice fiscale già attribuito a: ")
                        + salvato.chiaveOccupata->RAGSOC.text().trimmed();
                    files::UnitOfWork::abandon(rifiuto);
                    throw files::WorkAbandoned(rifiuto);
                }
                DOCUMENTO.CODICE_DITTA = salvato.scritto->ID;
                esito.idCliente = salvato.scritto->ID;
            }
            files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")), ordine.righe);
            dati::REGISTRA_ORDINE();
            esito.idDocumento = DOCUMENTO.ID;
        });
    } catch (const files::WorkAbandoned&) {
        if (!rifiuto.isEmpty())
            return {false, rifiuto};
        if (!ERRORE_REGISTRAZIONE_DATI && !ERRORE_REGISTRAZIONE.isEmpty())
            return {false, ERRORE_REGISTRAZIONE};
        throw;
    }
    esito.registrato = true;
    return esito;
}

// ---- the run ----

ImportazioneOrdini::ImportazioneOrdini(double dal, double al)
    : m_dal(dal)
    , m_al(al)
{
    const ListinoInVigore listino = dati::CARICA_LISTINO(CATEGORIA_ECOMMERCE, 0);
    m_listinoTrovato = listino.listinoCategoria;
    for (const REC_DETTAGLIO& r : listino.righe) {
        // the first line of a code gives its price
        Codice& c = m_codici[codice(files::trimControls(r.CODICE.bytes()))];
        if (!c.prezzo)
            c.prezzo = r.PREZZO;
    }

    // The files streamed, only what the run needs kept.
    const files::RecordFile<REC_ARTICOLO> giacenze(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE),
                                                   files::RecordFileBase::IfMissing::ReadEmpty);
    giacenze.forEachOnDisk([&](const REC_ARTICOLO& lotto) {
        if (!(lotto.QUANTITA > LOTTO_DISPONIBILE))
            return;
        m_codici[codice(files::trimControls(lotto.CODICE.bytes()))].lotti.push_back(m_lotti.size());
        m_lotti.push_back({lotto.QUANTITA, lotto.SCADENZA, lotto.TIPO_ARTICOLO, lotto.TIPO_MOVIMENTO, lotto.LOTTO});
    });

    const files::RecordFile<REC_DITTA> ditte(PERCORSO_DITTE(), files::RecordFileBase::IfMissing::ReadEmpty);
    ditte.forEachOnDisk([&](const REC_DITTA& d) {
        indicizza({d.ID, d.CODFIS, d.IDPIVA, d.PARIVA, d.RAGSOC, d.DENOM2});
    });
    m_codifiche = std::make_unique<IndiceCodifiche>();
}

ImportazioneOrdini::~ImportazioneOrdini() = default;

void ImportazioneOrdini::indicizza(const Ditta& ditta)
{
    // the first party of a key in file order, as CERCA_DITTA finds it
    m_perPartitaIva.insert(ditta.partitaIva.trimmedBytes(), m_ditte.size());
    m_perCodiceFiscale.insert(ditta.codiceFiscale.trimmedBytes(), m_ditte.size());
    m_ditte.push_back(ditta);
}

std::size_t ImportazioneOrdini::codice(std::string_view codice)
{
    const auto [i, nuovo] = m_perCodice.insert(codice, m_codici.size());
    if (nuovo)
        m_codici.emplace_back();
    return i;
}

ImportazioneOrdini::Codice& ImportazioneOrdini::codificato(std::size_t voce, std::string_view codice)
{
    Codice& c = m_codici[voce];
    if (!c.cercato) {
        c.articolo = m_codifiche->articolo(codice);
        c.cercato = true;
    }
    return c;
}

void ImportazioneOrdini::importa(std::string_view testo)
{
    // An order is the lines of one number that follow each other; a second
    // first line starts another.
    // The lines of the order pending are read into the same few buffers over
    // and over: lette[0, n) the order's, lette[n] the line just read.
    std::vector<CampiRiga> lette;
    std::size_t n = 0;
    bool conPrima = false;
    bool ordini = false;
    PER_OGNI_RIGA_FILE_ORDINI(testo, [&](std::string_view riga) {
        if (lette.size() == n)
            lette.emplace_back();
        CampiRiga& campi = lette[n];
        if (!leggiCampi(riga, campi))
            return;
        ordini = true;
        const bool prima = primaRiga(campi);
        if (n > 0 && (campi(1) != lette.front()(1) || (prima && conPrima))) {
            registraOrdine(std::span(lette.data(), n));
            std::swap(lette.front(), campi);
            n = 0;
            conPrima = false;
        }
        conPrima = conPrima || prima;
        ++n;
    });
    if (n > 0)
        registraOrdine(std::span(lette.data(), n));
    if (!ordini)
        m_risultato << QStringLiteral("Il file non contiene ordini nel formato atteso");
    m_risultato << QStringLiteral("TOTALE ORDINI REGISTRATI: %1").arg(m_registrati);
}

const std::vector<REC_ARTICOLO>& ImportazioneOrdini::composizione(std::int32_t idArticolo)
{
    auto trovata = m_composizioni.find(idArticolo);
    if (trovata == m_composizioni.end())
        trovata = m_composizioni.emplace(idArticolo, files::readRecords<REC_ARTICOLO>(FILE_COMPOSIZIONE(idArticolo))).first;
    return trovata->second;
}

template <class Fai>
void ImportazioneOrdini::perOgniArticolo(const REC_DETTAGLIO& articolo, Fai fai)
{
    const std::size_t voce = codice(articolo.CODICE.trimmedBytes());
    const Codice& c = codificato(voce, articolo.CODICE.trimmedBytes());
    if (!c.articolo || c.articolo->TIPO_ARTICOLO != TIPO_ARTICOLO::CB) {
        fai(articolo, voce);
        return;
    }
    // A pack: its components instead, at the pack's price and position.
    for (const REC_ARTICOLO& componente : composizione(c.articolo->ID)) {
        if (!(componente.QUANTITA > 0))
            continue;
        REC_DETTAGLIO parte = articolo;
        parte.CODICE = componente.CODICE;
        parte.CODICE.fillBlanks();
        parte.QUANTITA = componente.QUANTITA * articolo.QUANTITA;
        fai(parte, codice(parte.CODICE.trimmedBytes()));
    }
}

void ImportazioneOrdini::aggiungiArticolo(Buffers& b, const REC_DETTAGLIO& articolo)
{
    perOgniArticolo(articolo, [&](const REC_DETTAGLIO& a, std::size_t voce) {
        const std::size_t prima = b.articoli.size();
        AGGIUNGI_ARTICOLO(b.articoli, a);
        if (b.articoli.size() > prima)
            b.codici.push_back(voce);
    });
}

bool ImportazioneOrdini::prezzoDalListino(const REC_DETTAGLIO& articolo)
{
    bool listino = true;
    perOgniArticolo(articolo, [&](const REC_DETTAGLIO&, std::size_t voce) {
        listino = listino && m_codici[voce].prezzo.has_value();
    });
    return listino;
}

std::unordered_set<std::int32_t>& ImportazioneOrdini::numeriDellAnno(double data)
{
    const int anno = files::dateFromDayCount(data).year();
    auto numeri = m_numeriPerAnno.find(anno);
    if (numeri == m_numeriPerAnno.end()) {
        std::unordered_set<std::int32_t> letti;
        for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(registroOrdini(data)))
            letti.insert(d.NUMERO);
        numeri = m_numeriPerAnno.emplace(anno, std::move(letti)).first;
    }
    return numeri->second;
}

ImportazioneOrdini::SedeLegale ImportazioneOrdini::sedeDi(const REC_SEDE& sede)
{
    SedeLegale s{};
    s.TIPOSO = sede.TIPOSO;
    s.NOMEPF = sede.NOMEPF;
    s.COGNPF = sede.COGNPF;
    s.INDIRI = sede.INDIRI;
    s.NUMCIV = sede.NUMCIV;
    s.CODPST = sede.CODPST;
    s.LOCALI = sede.LOCALI;
    s.PROVIN = sede.PROVIN;
    s.NAZION = sede.NAZION;
    s.P_E_C_ = sede.P_E_C_;
    s.ESIIVA = sede.ESIIVA;
    return s;
}

const std::optional<ImportazioneOrdini::SedeLegale>& ImportazioneOrdini::sedeLegale(std::int32_t id)
{
    auto trovata = m_sedi.find(id);
    if (trovata == m_sedi.end()) {
        const std::optional<REC_SEDE> sede = dati::LEGGI_SEDE(PERCORSO_SEDE_LEGALE(id));
        m_sediLette.push_back(sede ? std::optional(sedeDi(*sede)) : std::nullopt);
        trovata = m_sedi.emplace(id, m_sediLette.size() - 1).first;
    }
    return m_sediLette[trovata->second];
}


bool ImportazioneOrdini::cliente(OrdineImportato& ordine, QStringList& messaggi)
{
    REC_DOCUMENTO& d = ordine.documento;
    REC_DATI_DOCUMENTO& g = ordine.datiDocumento;
    // views into the order, which changes only once its party is found
    const std::string_view partitaIva = d.PARTITA_IVA.trimmedBytes();
    const std::string_view codiceFiscale = d.CODICE_FISCALE.trimmedBytes();
    std::optional<std::size_t> trovata;
    if (!partitaIva.empty()) {
        const std::size_t i = m_perPartitaIva.find(partitaIva);
        if (i != files::KeyIndex::npos && sedeLegale(m_ditte[i].id))
            trovata = i;
    }
    if (!trovata && !codiceFiscale.empty()) {
        const std::size_t i = m_perCodiceFiscale.find(codiceFiscale);
        if (i != files::KeyIndex::npos && sedeLegale(m_ditte[i].id)
            && m_ditte[i].partitaIva.trimmedBytes() == partitaIva)
            trovata = i;
    }
    if (trovata) {
        const Ditta& ditta = m_ditte[*trovata];
        const SedeLegale& sede = *sedeLegale(ditta.id);
        d.CODICE_DITTA = ditta.id;
        d.CODICE_FISCALE.setBytes(ditta.codiceFiscale.trimmedBytes());
        d.PAESE_IVA.setBytes(ditta.paeseIva.trimmedBytes());
        d.RAGIONE_SOCIALE.setBytes(ditta.ragioneSociale.trimmedBytes());
        d.DENOMINAZIONE_2.setBytes(ditta.denominazione2.trimmedBytes());
        d.ESIGIBILITA_IVA.setBytes(sede.ESIIVA.trimmedBytes());
        g.TIPO_SOGGETTO = sede.TIPOSO;
        campiSedeGenerali(sede, g, [](const auto& daSede, auto& generale) {
            generale.setBytes(daSede.trimmedBytes());
        });
        g.NUMERO_CIVICO.setBytes(sede.NUMCIV.trimmedBytes());
        g.PEC.setBytes(sede.P_E_C_.trimmedBytes());
        return true;
    }

    const QString nomeOrdine = nome(d);
    if (!partitaIva.empty() && !CONTROLLA_PARTITA_IVA(testo(partitaIva))) {
        messaggi = {scartato(importa_ordini::ordine(d), QStringLiteral("partita IVA errata"), nomeOrdine)};
        return false;
    }
    if (partitaIva.empty() && !codiceFiscale.empty() && !CONTROLLA_CODICE_FISCALE(testo(codiceFiscale))) {
        messaggi = {scartato(importa_ordini::ordine(d), QStringLiteral("codice fiscale errato"), nomeOrdine)};
        return false;
    }
    NuovoCliente nuovo;
    REC_DITTA& ditta = nuovo.ditta;
    AZZERA_DITTA(ditta);
    ditta.CLIENT = 1;
    ditta.CODFIS.setBytes(codiceFiscale);
    ditta.IDPIVA.setBytes(g.NAZIONE.trimmedBytes());
    ditta.PARIVA.setBytes(partitaIva);
    ditta.RAGSOC.setBytes(d.RAGIONE_SOCIALE.trimmedBytes());
    ditta.LOCALI.setBytes(g.LOCALITA.trimmedBytes());
    ditta.PROVIN.setBytes(g.PROVINCIA.trimmedBytes());
    RIEMPI_SPAZI_DITTA(ditta);

    REC_SEDE& sede = nuovo.sede;
    AZZERA_SEDE(sede);
    sede.AREASO = area_soggetto::ITALIA;
    sede.TIPOSO = !partitaIva.empty() && codiceFiscale.empty() ? tipo_soggetto::PERSONA_GIURIDICA
                                                               : tipo_soggetto::PRIVATO;
    sede.CODFIS = ditta.CODFIS;
    sede.IDPIVA = ditta.IDPIVA;
    sede.PARIVA = ditta.PARIVA;
    sede.RAGSOC = ditta.RAGSOC;
    campiSedeGenerali(sede, g, [](auto& diSede, const auto& generale) {
        diSede.setBytes(generale.trimmedBytes());
    });
    sede.TELEFO.setBytes(g.TRASPORTO_A_MEZZO.trimmedBytes());
    sede.E_MAIL.setBytes(g.RIFERIMENTI.trimmedBytes());
    sede.TPAGAM.setText(QStringLiteral("MP08"));
    sede.LISEAN.setText(CATEGORIA_ECOMMERCE);
    sede.ESIIVA.setText(QStringLiteral("I"));
    RIEMPI_SPAZI_SEDE(sede);

    REC_SEDE& operativa = nuovo.sedeOperativa;
    AZZERA_SEDE(operativa);
    operativa.ID = 1;
    operativa.INTER1 = 1;
    operativa.RAGSOC.setBytes(g.DESTINAZIONE[0].trimmedBytes());
    operativa.INDIRI.setBytes(g.RESA_INDIRIZZO.trimmedBytes());
    operativa.CODPST.setBytes(g.RESA_CAP.trimmedBytes());
    operativa.LOCALI.setBytes(g.RESA_LOCALITA.trimmedBytes());
    operativa.PROVIN.setBytes(g.RESA_PROVINCIA.trimmedBytes());
    operativa.NAZION.setBytes(g.RESA_NAZIONE.trimmedBytes());
    operativa.TELEFO = sede.TELEFO;
    operativa.E_MAIL = sede.E_MAIL;
    RIEMPI_SPAZI_SEDE(operativa);

    ordine.nuovoCliente = nuovo;
    messaggi << QStringLiteral("NUOVO CLIENTE %1 %2").arg(importa_ordini::ordine(d), nomeOrdine);
    return true;
}

void ImportazioneOrdini::righe(OrdineImportato& ordine, QStringList& messaggi, Buffers& b)
{
    std::vector<REC_DETTAGLIO>& mancanti = b.mancanti;
    Assegnazione& assegnata = b.assegnata;
    const REC_DOCUMENTO& d = ordine.documento;
    // What the goods missing were worth, VAT as the order's total has it.
    const auto valore = [&](const REC_DETTAGLIO& mancante) {
        mancanti.push_back(mancante);
        const double totale = TOTALI_RIGHE(std::span(&mancante, 1), d.ESIGIBILITA_IVA.text(), false).totale;
        return QStringLiteral(" - valore mancante ") + numeri::FORMATTA_NUMERO(0, 2, totale);
    };
    for (std::size_t n = 0; n < b.articoli.size(); ++n) {
        const REC_DETTAGLIO& articolo = b.articoli[n];
        const std::string_view codice = articolo.CODICE.trimmedBytes();
        Codice& voce = codificato(b.codici[n], codice);
        const double prezzo = voce.prezzo.value_or(articolo.PREZZO);
        if (!voce.articolo) {
            // its VAT unknown, that of the extra lines
            REC_DETTAGLIO sconosciuto = rigaAggiunta(codice, {}, prezzo);
            sconosciuto.QUANTITA = articolo.QUANTITA;
            messaggi << QStringLiteral("INCOMPLETO %1 codice prodotto %2 NON TROVATO %3")
                                .arg(importa_ordini::ordine(d), testo(codice), nome(d))
                            + valore(sconosciuto);
            continue;
        }
        if (!voce.riga) {
            // the default line, trimmed, with the article's code; padded once for every line of the code
            auto riga = std::make_unique<REC_DETTAGLIO>(dati::CARICA_DESCRIZIONE(*voce.articolo));
            riga->CODICE.setBytes(voce.articolo->CODICE.trimmedBytes());
            RIEMPI_SPAZI_DETTAGLIO(*riga);
            voce.riga = std::move(riga);
        }
        const REC_DETTAGLIO& base = *voce.riga;
        const double prezzoRiga = numeri::ARROTONDA(prezzo, 5);
        ASSEGNA_LOTTI(m_lotti, voce.lotti, articolo.QUANTITA, assegnata);
        for (const Assegnazione::Parte& parte : assegnata.parti) {
            // only the lots it took from changed: what they held is what a refusal gives back
            b.lottiPrima.emplace_back(parte.lotto, parte.prima);
            const LottoInVendita& lotto = m_lotti[parte.lotto];
            REC_DETTAGLIO& riga = ordine.righe.emplace_back(base);
            riga.ID = static_cast<std::int32_t>(ordine.righe.size());
            riga.PREZZO = prezzoRiga;
            riga.QUANTITA = parte.quantita;
            riga.LOTTO = lotto.lotto;
            riga.LOTTO.fillBlanks();
            riga.TIPO_ARTICOLO = lotto.tipoArticolo;
            riga.SCADENZA_LOTTO = lotto.scadenza;
            riga.TIPO_DOC_ORIGINE = lotto.elenco;
        }
        if (assegnata.resto > TOLLERANZA_LOTTO) {
            // the line as the default line has it, its texts trimmed
            REC_DETTAGLIO nonDisponibile = trimmed(base);
            nonDisponibile.PREZZO = prezzoRiga;
            nonDisponibile.QUANTITA = numeri::ARROTONDA(assegnata.resto, 3);
            messaggi << QStringLiteral("INCOMPLETO %1 prodotto %2 NON DISPONIBILE %3")
                                .arg(importa_ordini::ordine(d), testo(codice), nome(d))
                            + valore(nonDisponibile);
        }
    }
}

void ImportazioneOrdini::righeAggiunte(OrdineImportato& ordine, const std::vector<REC_DETTAGLIO>& mancanti)
{
    const REC_DOCUMENTO& d = ordine.documento;
    REC_DATI_DOCUMENTO& g = ordine.datiDocumento;
    const std::string coupon(g.ASPETTO_BENI.trimmedBytes());
    const std::string numero = std::to_string(d.NUMERO);
    const auto aggiungi = [&](REC_DETTAGLIO riga) {
        riga.ID = static_cast<std::int32_t>(ordine.righe.size()) + 1;
        ordine.righe.push_back(riga);
    };
    if (g.SCONTO_B > 0)
        g.NOTE.setBytes("Applicato sconto " + coupon + ' ' + std::string(g.NOTE.trimmedBytes()));
    if (g.SCONTO_E > 0)
        aggiungi(rigaAggiunta("+AB", "ABBUONO", -(g.SCONTO_E / DIVISORE_IVA)));
    if (g.SCONTO_A > 0)
        aggiungi(rigaAggiunta("+TR" + numero, "TRASPORTO", g.SCONTO_A / DIVISORE_IVA));
    // The order's total is that of everything it held: the goods missing are
    // counted with the lines, so that the coupon line never charges them (the
    // lines copied only when goods are missing).
    std::vector<REC_DETTAGLIO> ordinate;
    if (!mancanti.empty()) {
        ordinate = ordine.righe;
        ordinate.insert(ordinate.end(), mancanti.begin(), mancanti.end());
    }
    const std::span<const REC_DETTAGLIO> tutte = mancanti.empty() ? std::span<const REC_DETTAGLIO>(ordine.righe)
                                                                   : std::span<const REC_DETTAGLIO>(ordinate);
    const Totali totali = TOTALI_RIGHE(tutte, d.ESIGIBILITA_IVA.text(), false);
    if (std::fabs(totali.totale - g.RISERVATO_1832) > SCARTO_TOTALE)
        aggiungi(rigaAggiunta("+SC" + numero, "SCONTO / APPLICAZIONE COUPON " + coupon,
                              (g.RISERVATO_1832 - totali.totale) / DIVISORE_IVA));
}

void ImportazioneOrdini::registraOrdine(std::span<const CampiRiga> righeFile)
{
    // The order's own fields from its first line, else from the first it has.
    const auto prima = std::find_if(righeFile.begin(), righeFile.end(), primaRiga);
    const CampiRiga& testata = prima != righeFile.end() ? *prima : righeFile.front();
    OrdineImportato ordine{};
    leggiTestata(testata, ordine.documento, ordine.datiDocumento);
    REC_DOCUMENTO& d = ordine.documento;
    REC_DATI_DOCUMENTO& g = ordine.datiDocumento;

    // An order of another period is left alone; one whose date cannot be told is refused.
    const bool testataIntera = testata.numeroCampi == SEPARATORI_PER_RECORD;
    if (testataIntera && dataOrdine(testata) && !(d.DATA >= m_dal && d.DATA <= m_al + TOLLERANZA_GIORNO))
        return;
    if (const auto rifiuto = rifiutoDelleRighe(righeFile, testata)) {
        m_risultato << scartato(importa_ordini::ordine(testata, d), *rifiuto, testataIntera ? nome(d) : QString());
        return;
    }
    std::unordered_set<std::int32_t>& numeriAnno = numeriDellAnno(d.DATA);
    if (numeriAnno.count(d.NUMERO)) {
        m_risultato << scartato(importa_ordini::ordine(d), QStringLiteral("numero ordine già registrato"), nome(d));
        return;
    }
    // The order's records into the buffers of the orders before: a few records
    // of a kilobyte each, allocated anew for every order, cost more than their filling.
    Buffers& b = m_buffers;
    b.articoli.clear();
    b.codici.clear();
    b.lottiPrima.clear();
    b.mancanti.clear();
    ordine.righe = std::move(b.righe);
    ordine.righe.clear();
    const auto restituisci = qScopeGuard([&] { b.righe = std::move(ordine.righe); });
    for (const CampiRiga& r : righeFile) {
        const REC_DETTAGLIO articolo = leggiArticolo(r);
        // a line without price takes it from the list, which must have its code
        if (r(CAMPO_PREZZO).empty() && !prezzoDalListino(articolo)) {
            m_risultato << scartato(importa_ordini::ordine(d), PREZZO_MANCANTE, nome(d));
            return;
        }
        aggiungiArticolo(b, articolo);
    }

    QStringList messaggi;
    if (!cliente(ordine, messaggi)) {
        m_risultato << messaggi;
        return;
    }
    righe(ordine, messaggi, b);
    righeAggiunte(ordine, b.mancanti);

    RIEMPI_SPAZI_DOCUMENTO(d);
    g.RIFERIMENTI.blank();
    g.TRASPORTO_A_MEZZO.blank();
    g.IDENTIFICATIVO_SDI.blank();
    g.CONTO_CORRENTE.blank();
    g.ASPETTO_BENI.blank();
    g.SCONTO_B = 0;
    g.SCONTO_A = 0;
    g.SCONTO_E = 0;
    g.RISERVATO_1832 = 0;
    RIEMPI_SPAZI_DATI_DOCUMENTO(g);

    const EsitoOrdine esito = registra(ordine);
    if (!esito.registrato) {
        // the next orders find the lots as they were
        for (auto i = b.lottiPrima.rbegin(); i != b.lottiPrima.rend(); ++i)
            m_lotti[i->first].quantita = i->second;
        m_risultato << scartato(importa_ordini::ordine(d), esito.rifiuto, nome(d));
        return;
    }
    m_risultato << messaggi;
    numeriAnno.insert(d.NUMERO);
    if (ordine.nuovoCliente) {
        const REC_DITTA& ditta = ordine.nuovoCliente->ditta;
        indicizza({esito.idCliente, ditta.CODFIS, ditta.IDPIVA, ditta.PARIVA, ditta.RAGSOC, ditta.DENOM2});
        const std::optional<SedeLegale> sede = sedeDi(ordine.nuovoCliente->sede);
        if (const auto gia = m_sedi.find(esito.idCliente); gia != m_sedi.end()) {
            m_sediLette[gia->second] = sede;
        } else {
            m_sediLette.push_back(sede);
            m_sedi.emplace(esito.idCliente, m_sediLette.size() - 1);
        }
    }
    ++m_registrati;
}

} // namespace dati
