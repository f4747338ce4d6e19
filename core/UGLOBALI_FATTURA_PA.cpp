/*
 * Checks the party data an electronic invoice needs, draws its transmission progressive and builds
 * the names of the invoice file and of the PDF copy. The check collects the labels of missing
 * items by part, and CONTROLLA_DATI_FATTURA_PA turns them into text in the global PERCORSO_ELENCO.
 * Progressives come from a single counter record that is read, advanced and written back under a
 * file lock. Outside the namespace, NUOVO_PROGRESSIVO_INVIO and NOME_PDF pass the global documents
 * DOCUMENTO_LETTO and DOCUMENTO to their namesakes in dati.
 */
#include "UGLOBALI_FATTURA_PA.h"

#include "UGLOBALI_CARTELLE.h"
#include "UGLOBALI_TABELLE.h"
#include "ULISTVIEW.h"
#include "URECORD.h"

#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include <QDate>

#include <algorithm>
#include <string>
#include <string_view>

using files::joinPath;

namespace {

template <std::size_t N>
bool mancante(const ShortString<N>& testo)
{
    return testo.trimmedBytes().empty();
}

// A VAT number counts as given when, as stored, it sorts after "!": not empty and
// not beginning with a blank.
template <std::size_t N>
bool partitaIvaIndicata(const ShortString<N>& partitaIva)
{
    return partitaIva.bytes() > std::string_view("!");
}

// The first five characters of the postcode, filled up with blanks, all digits.
template <std::size_t N>
bool capDiCinqueCifre(const ShortString<N>& cap)
{
    // The padding makes a short code fail: "201" becomes "201" and two blanks, and a blank is no
    // digit. An empty field fails the same way.
    std::string cinque(cap.bytes().substr(0, 5));
    cinque.resize(5, ' ');
    for (char c : cinque)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// TIPO_SOGGETTO and the VAT number decide what is asked. Type 1 must have country and VAT number.
// With a VAT number the firm's name is enough; without one the fiscal code is asked, together with
// the firm's name or, for type 0, surname and first name. The address is checked for every type.
QStringList mancantiDitta(const REC_DOCUMENTO& d, const REC_DATI_DOCUMENTO& g)
{
    QStringList m;
    if (g.TIPO_SOGGETTO == 1) {
        if (mancante(d.PAESE_IVA))
            m << QStringLiteral("IDENTIFICATIVO NAZIONE PARTIVA IVA");
        if (mancante(d.PARTITA_IVA))
            m << QStringLiteral("PARTITA IVA");
    }
    if (partitaIvaIndicata(d.PARTITA_IVA)) {
        if (mancante(d.RAGIONE_SOCIALE))
            m << QStringLiteral("RAGIONE SOCIALE");
    } else {
        if (mancante(d.CODICE_FISCALE))
            m << QStringLiteral("CODICE FISCALE");
        if (g.TIPO_SOGGETTO != 0) {
            if (mancante(d.RAGIONE_SOCIALE))
                m << QStringLiteral("RAGIONE SOCIALE");
        } else {
            if (mancante(g.COGNOME))
                m << QStringLiteral("COGNOME PERSONA FISICA");
            if (mancante(g.NOME))
                m << QStringLiteral("NOME PERSONA FISICA");
        }
    }
    if (mancante(g.INDIRIZZO))
        m << QStringLiteral("INDIRIZZO SEDE LEGALE");
    if (mancante(g.CAP))
        m << QStringLiteral("CAP SEDE LEGALE");
    if (!capDiCinqueCifre(g.CAP))
        m << QStringLiteral("CAP SEDE LEGALE SOLO 5 NUMERI");
    if (mancante(g.LOCALITA))
        m << QStringLiteral("COMUNE SEDE LEGALE");
    // The country is compared as stored: when it is blank only the country is reported, not the
    // province.
    if (mancante(g.PROVINCIA) && g.NAZIONE.bytes() == "IT")
        m << QStringLiteral("PROVINCIA SEDE LEGALE");
    if (mancante(g.NAZIONE))
        m << QStringLiteral("NAZIONE SEDE LEGALE");
    return m;
}

QStringList mancantiConsegna(const REC_DATI_DOCUMENTO& g)
{
    QStringList m;
    if (mancante(g.RESA_INDIRIZZO))
        m << QStringLiteral("INDIRIZZO DI CONSEGNA");
    if (mancante(g.RESA_CAP))
        m << QStringLiteral("CAP DI CONSEGNA");
    if (mancante(g.RESA_LOCALITA))
        m << QStringLiteral("COMUNE DI CONSEGNA");
    // INDIRIZZO_ESTERO is false for a blank country, so here a blank country and a blank province
    // are both reported, unlike in mancantiDitta.
    if (mancante(g.RESA_PROVINCIA) && !dati::INDIRIZZO_ESTERO(g.RESA_NAZIONE.bytes()))
        m << QStringLiteral("PROVINCIA DI CONSEGNA");
    if (mancante(g.RESA_NAZIONE))
        m << QStringLiteral("NAZIONE DI CONSEGNA");
    return m;
}

// The party's name as it may stand in a file name: letters raised to capitals,
// blanks turned to "_", everything but A-Z, 0-9 and "_" dropped, at most 80 left.
QString nomePerFile(std::string_view ragioneSociale)
{
    // Raising to capitals comes before the filter, which would otherwise drop lower-case letters.
    // Dropped characters leave no mark: "Rossi & C. Srl" gives "ROSSI__C_SRL", with both blanks
    // around the "&" kept as "_".
    std::string nome;
    for (char c : files::trimControls(ragioneSociale)) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (c == ' ')
            c = '_';
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
            nome.push_back(c);
    }
    if (nome.size() > 80)
        nome.resize(80);
    return QString::fromLatin1(nome);
}

const QString FPA_CONTATORE = QStringLiteral("NPU_SDI.TAB");
constexpr int FPA_PRIMO_ANNO = 2018;  // year letter "A"
constexpr int FPA_ULTIMO_ANNO = 2043; // year letter "Z"
// CHIRIF holds these letters as character codes. Between "Z" (90) and "a" (97) lie six codes that
// are not letters; serieSeguente jumps over them and the range check in NUOVO_PROGRESSIVO_INVIO
// refuses them, as it does 123, the code after "z".
constexpr std::int32_t FPA_SERIE_A = 'A';
constexpr std::int32_t FPA_SERIE_ULTIMA = 'z';

// The series letter that follows `serie`: "A" to "Z", then "a" to "z".
std::int32_t serieSeguente(std::int32_t serie)
{
    return serie == 'Z' ? std::int32_t('a') : serie + 1;
}

} // namespace

namespace dati {

ProgressivoNonDisponibile::ProgressivoNonDisponibile(const QString& messaggio)
    : std::runtime_error(messaggio.toStdString())
    , m_messaggio(messaggio)
{
}

std::optional<REC_SEDE> LEGGI_TRASMITTENTE()
{
    return dati::LEGGI_SEDE(joinPath(CARTELLA_DATI_GEN, QStringLiteral("TRASMITTENTE.DAT")));
}

REC_SEDE APRI_TRASMITTENTE()
{
    const QString percorso = joinPath(CARTELLA_DATI_GEN, QStringLiteral("TRASMITTENTE.DAT"));
    REC_SEDE trasmittente{};
    ESEGUI_IN_UNITA(QStringLiteral("TRASMITTENTE.DAT"), [&] {
        // The lock comes before the count, so that two stations opening the record at once cannot
        // both find the file empty and append one each. The return further down leaves only the
        // lambda, not the function.
        const BloccoFile blocco(percorso);
        files::RecordFile<REC_SEDE> f(percorso);
        if (f.count() > 0) {
            trasmittente = f.read(0);
            return;
        }
        trasmittente = nuovo<REC_SEDE>();
        trasmittente.IDPIVA = QStringLiteral("IT");
        RIEMPI(trasmittente);
        f.append(trasmittente);
    });
    return trasmittente;
}

void SALVA_TRASMITTENTE(REC_SEDE trasmittente)
{
    SALVA_IMPOSTAZIONI(joinPath(CARTELLA_DATI_GEN, QStringLiteral("TRASMITTENTE.DAT")), trasmittente);
}

QString IDENTIFICATIVO_AZIENDA(const REC_SEDE& intestazione)
{
    const QString partitaIva = intestazione.PARIVA.text().trimmed();
    QString codiceFiscale = intestazione.CODFIS.text().trimmed();
    if (codiceFiscale == partitaIva)
        codiceFiscale.clear();
    if (intestazione.TIPOSO == 1 || codiceFiscale > QStringLiteral("!"))
        return codiceFiscale;
    return partitaIva;
}

QString NOME_FILE_FATTURA_PA(const REC_SEDE& intestazione, const QString& progressivo)
{
    // The progressive arrives padded to 10, so only its first five characters go in: "A007G" and
    // five blanks end the name in "_A007G.XML".
    return QStringLiteral("IT") + IDENTIFICATIVO_AZIENDA(intestazione) + QLatin1Char('_') + progressivo.left(5)
        + QStringLiteral(".XML");
}

// Counter 7 in series "A" for 2024 gives "A007G", since 2024 - 2018 = 6 and six letters after "A"
// comes "G"; with legna it gives "AL07G".
QString TESTO_PROGRESSIVO(std::int32_t contatore, std::int32_t serie, int anno, bool legna)
{
    const QString numero = legna ? QStringLiteral("L%1").arg(contatore % 100, 2, 10, QLatin1Char('0'))
                                 : QStringLiteral("%1").arg(contatore, 3, 10, QLatin1Char('0'));
    return QChar(serie) + numero + QChar(anno - FPA_PRIMO_ANNO + 'A');
}

QString NUOVO_PROGRESSIVO_INVIO(double data)
{
    // The year only picks the last letter. The counter is shared by all years and does not
    // restart: "A007G" for 2024 may be followed by "A008H" for 2025.
    const int anno = files::dateFromDayCount(data).year();
    if (anno < FPA_PRIMO_ANNO || anno > FPA_ULTIMO_ANNO)
        throw ProgressivoNonDisponibile(
            QStringLiteral("UN DOCUMENTO DEL %1 NON PUÒ AVERE UNA FATTURA ELETTRONICA: GLI ANNI PREVISTI VANNO DAL %2 AL %3")
                .arg(anno)
                .arg(FPA_PRIMO_ANNO)
                .arg(FPA_ULTIMO_ANNO));
    const QString percorso = joinPath(CARTELLA_DATI_GEN, FPA_CONTATORE);
    const bool legna = files::fileExists(joinPath(CARTELLA_DATI_GEN, QStringLiteral("LEGNA.TXT")));
    const std::int32_t massimo = legna ? 99 : 999;
    QString progressivo;
    ESEGUI_IN_UNITA(QStringLiteral("PROGRESSIVO DI INVIO DELLA FATTURA ELETTRONICA"), [&] {
        // Taken before the record is read and held until it is written, so that two stations
        // cannot draw the same number.
        const BloccoFile blocco(percorso);
        files::RecordFile<REC_TABELLA> contatore(percorso);
        REC_TABELLA r = nuovo<REC_TABELLA>();
        r.CHIRIF = FPA_SERIE_A;
        if (contatore.count() > 0)
            r = contatore.read(0);
        // A negative stored counter is taken as 0. Past the limit the count starts again in the
        // next series: 999 in "A" is followed by 1 in "B". A stored 500 also moves on to the next
        // series when the limit is 99.
        r.ID = std::max(r.ID, 0) + 1;
        if (r.ID > massimo) {
            r.ID = 1;
            r.CHIRIF = serieSeguente(r.CHIRIF);
        }
        // Checked after the advance but before the write, so the exception leaves the stored
        // counter as it was.
        if (r.CHIRIF < FPA_SERIE_A || r.CHIRIF > FPA_SERIE_ULTIMA || (r.CHIRIF > 'Z' && r.CHIRIF < 'a'))
            throw ProgressivoNonDisponibile(QStringLiteral(
                "TUTTI I PROGRESSIVI DI INVIO DELLE FATTURE ELETTRONICHE SONO STATI USATI: NESSUNA ALTRA FATTURA "
                "ELETTRONICA PUÒ ESSERE EMESSA"));
        contatore.write(0, r);
        progressivo = TESTO_PROGRESSIVO(r.ID, r.CHIRIF, anno, legna);
    });
    return progressivo.leftJustified(10, QLatin1Char(' '));
}


bool INDIRIZZO_ESTERO(std::string_view nazione)
{
    const std::string_view paese = files::trimControls(nazione);
    return !paese.empty() && paese != "IT";
}

QStringList DATI_FATTURA_PA_MANCANTI(const REC_DOCUMENTO& documento, const REC_DATI_DOCUMENTO& datiDocumento,
                                     QChar parte)
{
    if (parte == QLatin1Char('D'))
        return mancantiDitta(documento, datiDocumento);
    if (parte == QLatin1Char('R'))
        return mancantiConsegna(datiDocumento);
    return {};
}

QString PREFISSO_PDF(std::int32_t tipo)
{
    switch (tipo) {
    case 1: return QStringLiteral("FATT_XAB_");
    case 2: return QStringLiteral("FATT_DDT_");
    case 3: return QStringLiteral("FATT_IMM_");
    case 4: return QStringLiteral("FACC_FIS_");
    case 5: return QStringLiteral("FACC_NFS_");
    case 6: return QStringLiteral("FACC_FS_");
    case 7:
    case 8: return QStringLiteral("NCRED_");
    case 17: return QStringLiteral("ORDINE_");
    case 20: return QStringLiteral("PRO_FORMA_");
    default: return {};
    }
}

// Kind 2, number 15 and the name "Rossi Srl" give "FATT_DDT_15-ROSSI_SRL.PDF". A kind without a
// prefix still gets a name, which then starts with the number.
QString NOME_FILE_PDF(const REC_DOCUMENTO& documento)
{
    return PREFISSO_PDF(documento.TIPO) + QString::number(documento.NUMERO) + QLatin1Char('-')
        + nomePerFile(documento.RAGIONE_SOCIALE.bytes()) + QStringLiteral(".PDF");
}

std::optional<QString> NOME_PDF(const REC_DOCUMENTO& documento)
{
    // Without its own year folder the name would point into the last year chosen,
    // where another document's copy may carry the same number and name.
    if (!IMPOSTA_ANNO(documento.DATA))
        return std::nullopt;
    return joinPath(joinPath(CARTELLA_ANNO, QStringLiteral("PDF")), NOME_FILE_PDF(documento));
}

} // namespace dati

bool CONTROLLA_DATI_FATTURA_PA(const REC_DOCUMENTO& documento, const REC_DATI_DOCUMENTO& datiDocumento, QChar parte)
{
    const QStringList mancanti = dati::DATI_FATTURA_PA_MANCANTI(documento, datiDocumento, parte);
    // The heading is written even when nothing is missing, so the return value and not the text
    // tells whether the data are complete. What PERCORSO_ELENCO held before is lost.
    PERCORSO_ELENCO = QStringLiteral("dati anagrafici obbligatori ma mancanti:\n");
    for (const QString& voce : mancanti)
        PERCORSO_ELENCO += voce + QLatin1Char('\n');
    return mancanti.isEmpty();
}

void NUOVO_PROGRESSIVO_INVIO(QString& progressivo)
{
    progressivo = dati::NUOVO_PROGRESSIVO_INVIO(DOCUMENTO_LETTO.DATA);
}

void NOME_PDF(QString& risultato)
{
    risultato = dati::NOME_PDF(DOCUMENTO).value_or(QString());
}
