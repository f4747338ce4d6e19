/*
 * Builds the carrier's file as text in memory, one fixed-width line for each document, and then
 * saves it under a name made from the date and time. SCRIVI_FILE_SPEDIZIONE drives the work: it
 * looks up the seat of each party once, has every line built and only then opens the unit of work
 * that writes to disk. A field out of place therefore throws before any file is touched. The
 * loading place is stored beside it as a single record, blank-filled when written and trimmed when
 * read.
 */
#include "transport/UKIT_FILE_SPEDIZIONE.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string_view>

namespace {

// A line built field by field, each given by its first and last position
// (from 1), so that a field out of place is caught where it is written.
class RigaSpedizione {
public:
    RigaSpedizione() { m_riga.reserve(dati::LUNGHEZZA_RIGA_SPEDIZIONE); }

    // The text left-aligned, cut or padded with blanks to the field; a control
    // character would break the carrier's fixed columns, so it goes as a blank.
    void testo(int da, int a, std::string_view testo)
    {
        // The length of the line so far serves as the cursor: after a field ending at 17 the next
        // must start at 18. A gap, an overlap or a reversed pair of positions throws.
        if (da != static_cast<int>(m_riga.size()) + 1 || a < da)
            throw std::logic_error("carrier line: field " + std::to_string(da) + "-" + std::to_string(a) +
                                   " out of place");
        const std::size_t larghezza = static_cast<std::size_t>(a - da + 1);
        for (std::size_t i = 0; i < larghezza; ++i) {
            const char c = i < testo.size() ? testo[i] : ' ';
            // Windows-1252 letters above 127 are negative where char is signed and would pass for
            // control characters, so the comparison is made on the unsigned value.
            const auto u = static_cast<unsigned char>(c);
            m_riga.push_back(u < 32 || u == 127 ? ' ' : c);
        }
    }

    void vuoto(int da, int a) { testo(da, a, {}); }

    // Catches what testo can't see, a field left out at the end. It consumes the line, hence the
    // call on an rvalue.
    std::string finita() &&
    {
        if (m_riga.size() != static_cast<std::size_t>(dati::LUNGHEZZA_RIGA_SPEDIZIONE))
            throw std::logic_error("carrier line: " + std::to_string(m_riga.size()) + " characters");
        return std::move(m_riga);
    }

private:
    std::string m_riga;
};

std::string sped_unisci(std::string_view a, std::string_view b)
{
    // The blank is added even when a part is empty, so two empty parts give one blank and not an
    // empty text; RIGA_SPEDIZIONE trims before testing for this reason.
    std::string s(a);
    s += ' ';
    s += b;
    return s;
}

// The whole number right-aligned in `cifre` characters, its leading blanks
// turned into "0"; a longer number keeps its first `cifre` characters when
// `taglia`, else stands whole.
std::string sped_cifre(long long n, std::size_t cifre, bool taglia)
{
    const std::string s = std::to_string(n);
    // With 6 digits, 42 gives "000042" and 1234567 is cut to "123456"; with 4 digits and no cut,
    // 12345 stays whole.
    if (s.size() >= cifre)
        return taglia ? s.substr(0, cifre) : s;
    return std::string(cifre - s.size(), '0') + s;
}

// Rounded to a whole number, a half to the even neighbour (12.5 gives 12, 13.5
// gives 14) whatever the rounding mode of the processor.
long long sped_pari(double x)
{
    constexpr double limite = 1e15; // far beyond six digits, inside a long long
    if (!std::isfinite(x))
        return 0;
    // The limit keeps the conversion to long long within range, where a larger double would be
    // undefined behaviour.
    x = std::clamp(x, -limite, limite);
    double intero = std::floor(x);
    const double resto = x - intero;
    // The floor of 12.5 is 12, which is even and stays; that of 13.5 is 13, which is odd and goes
    // up to 14.
    if (resto > 0.5 || (resto == 0.5 && std::fmod(intero, 2.0) != 0.0))
        intero += 1.0;
    return static_cast<long long>(intero);
}

std::string sped_data(double giorni)
{
    return files::dateFromDayCount(giorni).toString(QStringLiteral("yyyyMMdd")).toStdString();
}

} // namespace

namespace dati {

QString PERCORSO_LUOGO_CARICO()
{
    return files::joinPath(CARTELLA_BASE, QStringLiteral("LUOGOCARICO.DAT"));
}

QString CARTELLA_SPEDIZIONI()
{
    return files::joinPath(CARTELLA_BASE, QStringLiteral("SPEDIZIONI"));
}

QString PERCORSO_SPEDIZIONE()
{
    return FILE_TEMP(QStringLiteral("SPEDIZIONE.DAT"));
}

std::vector<REC_DATI_DOCUMENTO> DOCUMENTI_DA_SPEDIRE()
{
    if (!files::fileExists(PERCORSO_SPEDIZIONE()))
        throw files::FileError(PERCORSO_SPEDIZIONE(), QStringLiteral("open"), ENOENT);
    return files::readRecords<REC_DATI_DOCUMENTO>(PERCORSO_SPEDIZIONE());
}

REC_SEDE LEGGI_LUOGO_CARICO()
{
    REC_SEDE luogo;
    // Blanked first, so that a missing or empty file still returns defined fields.
    AZZERA_SEDE(luogo);
    files::RecordFile<REC_SEDE> f(PERCORSO_LUOGO_CARICO(), files::RecordFileBase::IfMissing::ReadEmpty);
    if (f.count() > 0)
        luogo = f.read(0);
    TOGLI_SPAZI_SEDE(luogo);
    return luogo;
}

std::optional<REC_SEDE> SEDE_DEL_DESTINATARIO(const REC_DATI_DOCUMENTO& documento)
{
    return dati::LEGGI_SEDE(PERCORSO_SEDE_LEGALE(documento.RISERVATO_1504));
}

std::string RIGA_SPEDIZIONE(const REC_DATI_DOCUMENTO& d, const DatiSpedizione& dati,
                            const std::optional<REC_SEDE>& sede)
{
    const REC_SEDE& mittente = dati.intestazione;
    const REC_SEDE& carico = dati.luogoCarico;
    // The address alone decides whether the destination block is filled; when it is blank, the 121
    // positions from 477 to 597 stay blank even if other destination fields hold text.
    const bool resa = !d.RESA_INDIRIZZO.trimmedBytes().empty();
    const long long colli = d.NUMERO_COLLI;

    std::string contatti;
    std::string telefono;
    if (sede) {
        const std::string_view fisso = sede->TELEFO.trimmedBytes();
        const std::string_view cellulare = sede->CELLUL.trimmedBytes();
        contatti = sped_unisci(fisso, cellulare);
        // The label is added only when at least one number exists. A TELEFO of 12345 with no
        // CELLUL gives "TEL. 12345", then two blanks and the mail.
        if (!files::trimControls(contatti).empty())
            contatti = "TEL. " + contatti;
        contatti = sped_unisci(contatti, sede->E_MAIL.trimmedBytes());
        telefono = !fisso.empty() ? fisso : cellulare;
    }

    RigaSpedizione r;
    r.testo(1, 1, "T");
    r.testo(2, 17, std::to_string(d.NUMERO_RIFERITO));
    r.testo(18, 25, sped_data(d.DATA_RIFERITA));
    // Days are doubles, so the same day is recognised within a tenth of a day and not by equality.
    r.testo(26, 33, std::fabs(dati.affidamento - dati.oggi) < 0.1 ? "00000000" : sped_data(dati.affidamento));
    r.vuoto(34, 65);
    r.testo(66, 101, mittente.RAGSOC.bytes());
    r.testo(102, 137, sped_unisci(mittente.INDIRI.trimmedBytes(), mittente.NUMCIV.bytes()));
    r.testo(138, 173, mittente.LOCALI.bytes());
    r.testo(174, 182, mittente.CODPST.bytes());
    r.testo(183, 184, mittente.PROVIN.bytes());
    r.testo(185, 202, "IT");
    r.testo(203, 238, carico.RAGSOC.bytes());
    r.testo(239, 274, carico.INDIRI.bytes());
    r.testo(275, 310, carico.LOCALI.bytes());
    r.testo(311, 319, carico.CODPST.bytes());
    r.testo(320, 321, carico.PROVIN.bytes());
    // The country follows the province: a loading place without one leaves it blank.
    r.testo(322, 339, carico.PROVIN.trimmedBytes().empty() ? "" : "IT");
    r.testo(340, 375, d.VETTORE.bytes());
    r.testo(376, 411, sped_unisci(d.INDIRIZZO.trimmedBytes(), d.NUMERO_CIVICO.bytes()));
    r.testo(412, 447, d.LOCALITA.bytes());
    r.testo(448, 456, d.CAP.bytes());
    r.testo(457, 458, d.PROVINCIA.bytes());
    r.testo(459, 476, d.NAZIONE.bytes());
    if (resa) {
        r.testo(477, 512, d.DESTINAZIONE[0].bytes());
        r.testo(513, 548, sped_unisci(d.RESA_INDIRIZZO.trimmedBytes(), d.RESA_NUMERO_CIVICO.bytes()));
        r.testo(549, 584, d.RESA_LOCALITA.bytes());
        r.testo(585, 593, d.RESA_CAP.bytes());
        r.testo(594, 595, d.RESA_PROVINCIA.bytes());
        r.testo(596, 597, d.RESA_NAZIONE.bytes());
    } else {
        r.vuoto(477, 597);
    }
    r.testo(598, 603, sped_cifre(colli, 6, true));
    // Rounded before it is laid out in six digits: a weight of 12.5 is written "000012".
    r.testo(604, 609, sped_cifre(sped_pari(d.PESO_LORDO), 6, true));
    r.testo(610, 627, "000000000000000000");
    r.testo(628, 657, "   0000000000EURES000000000000");
    r.testo(658, 785, contatti);
    r.testo(786, 800, "     FR    HD");
    // The word is looked for anywhere in the text, in capitals only; any other carriage, an empty
    // one included, gives "PP".
    r.testo(801, 835, d.PORTO.bytes().find("ASSEGNATO") != std::string_view::npos ? "PD" : "PP");
    // The packages again, here padded to 4 digits but never cut to them: 12345 is written in full,
    // as the field is 32 wide.
    r.testo(836, 867, sped_cifre(colli, 4, false));
    r.testo(868, 894, "0000");
    r.testo(895, 924, "000000000000000000000000000000");
    r.vuoto(925, 1080);
    r.testo(1081, 1123, "00000000");
    r.testo(1124, 1131, "00000000");
    r.testo(1132, 1166, d.CAUSALE.bytes());
    r.testo(1167, 1201, d.ASPETTO_BENI.bytes());
    r.vuoto(1202, 1322);
    r.testo(1323, 1330, "00000000");
    // The mail has a field of its own, 254 wide, because in the 128 of the contacts a long one may
    // be cut.
    r.testo(1331, 1584, sede ? sede->E_MAIL.trimmedBytes() : std::string_view());
    r.testo(1585, 1604, telefono);
    return std::move(r).finita();
}

QString NOME_FILE_SPEDIZIONE(const QDateTime& da)
{
    QDateTime momento = da;
    for (;;) {
        const QString percorso = files::joinPath(
            CARTELLA_SPEDIZIONI(), momento.toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".txt"));
        if (!files::fileExists(percorso))
            return percorso;
        // Real date arithmetic, so a taken 20240312235959 moves on to 20240313000000. The name is
        // not reserved by this search; the caller has to lock it.
        momento = momento.addSecs(1);
    }
}

QString SCRIVI_FILE_SPEDIZIONE(const std::vector<REC_DATI_DOCUMENTO>& documenti, DatiSpedizione dati,
                               const std::optional<REC_SEDE>& nuovoLuogo, const QDateTime& proposto)
{
    // The shared data are taken by value, so the new loading place reaches the lines without
    // changing the caller's copy.
    if (nuovoLuogo)
        dati.luogoCarico = *nuovoLuogo;
    // A party without a seat file is remembered too, as an empty entry, so its file is not looked
    // for again at its next document.
    std::map<std::int32_t, std::optional<REC_SEDE>> sedi;
    files::TextWriter testo;
    for (const REC_DATI_DOCUMENTO& d : documenti) {
        auto sede = sedi.find(d.RISERVATO_1504);
        if (sede == sedi.end())
            sede = sedi.emplace(d.RISERVATO_1504, SEDE_DEL_DESTINATARIO(d)).first;
        testo.encoded(RIGA_SPEDIZIONE(d, dati, sede->second)).line();
    }

    // Done ahead of the unit of work, since the search for a free name and the lock both work in
    // this folder.
    files::ensureFolderTree(CARTELLA_SPEDIZIONI());
    QString percorso;
    ESEGUI_IN_UNITA(QStringLiteral("File per le spedizioni"), [&] {
        if (nuovoLuogo) {
            // A copy is filled with blanks for the file, while the lines have already been built
            // from the place as given.
            REC_SEDE luogo = *nuovoLuogo;
            RIEMPI_SPAZI_SEDE(luogo);
            BloccoFile blocco(PERCORSO_LUOGO_CARICO());
            files::writeRecords(PERCORSO_LUOGO_CARICO(), std::vector<REC_SEDE>{luogo});
        }
        // A file standing under the name is another run's: the name moves on
        // to the next free second. The marker and the unit's check of the file
        // when it commits keep a workstation writing the same second from
        // replacing it meanwhile.
        percorso = NOME_FILE_SPEDIZIONE(proposto);
        BloccoFile blocco(percorso);
        testo.save(percorso);
    });
    return percorso;
}

} // namespace dati
