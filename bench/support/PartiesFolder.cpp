/*
 * Generates a data folder whose content depends only on the arguments. useDataFolder() comes
 * first, since it sets the global folders that writePartiesFolder() builds its paths from. For
 * each party the latter fills an index record, derives the legal seat from it, adds the operating
 * seats if wanted, and writes the index once all parties are done. Values come from remainders of
 * the party number, so two runs with the same arguments fill in the same fields and a benchmark
 * can be compared with an earlier one.
 */
#include "PartiesFolder.h"

#include "DatiDiProva.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "platform/files/FileFacts.h"
#include "platform/files/Paths.h"
#include "platform/files/UnitOfWork.h"

#include <QFile>

#include <cstdlib>
#include <vector>

namespace bench {

namespace {

// Town and province stay paired in a row, so a record takes both from the same index.
const char* const kTowns[][2] = {
    {"BERGAMO", "BG"}, {"TORINO", "TO"}, {"MILANO", "MI"}, {"ASTI", "AT"}, {"CUNEO", "CN"},
    {"ALESSANDRIA", "AL"}, {"NOVARA", "NO"}, {"VERCELLI", "VC"}, {"BIELLA", "BI"}, {"AOSTA", "AO"},
};
constexpr int kTownCount = sizeof kTowns / sizeof kTowns[0];
constexpr int kAgents = 8;
const char* const kCategories[] = {"BAR", "RISTORANTI", "DISTRIBUTORI", "PRIVATI"};

// Each file goes through here, so that `bytes` grows by the records' size in memory, count times
// sizeof(R).
template <class R>
void writeFile(const QString& path, const std::vector<R>& records, PartiesFolder& folder)
{
    scriviDiretto(QFile::encodeName(path), records);
    folder.bytes += qint64(records.size() * sizeof(R));
}

// The seat repeats the codes, names and town of its index record `d`, which must be filled before
// the call. Only the town differs when `rare` is set; the province stays that of `d`.
REC_SEDE legalSeat(const REC_DITTA& d, int n, bool rare)
{
    REC_SEDE s = dati::nuovo<REC_SEDE>();
    s.AREASO = n % 20 == 0 ? 1 : 0;
    s.TIPOSO = n % 3 == 0 ? 0 : 1;
    s.CODFIS = d.CODFIS.text();
    s.IDPIVA = d.IDPIVA.text();
    s.PARIVA = d.PARIVA.text();
    s.CODELE = QStringLiteral("M5UXCR1");
    s.RAGSOC = d.RAGSOC.text();
    s.DENOM2 = d.DENOM2.text();
    // Every third party gets a first name and a surname as well: party 3 is "ROSSI 3", party 4 has
    // neither.
    if (s.TIPOSO == 0) {
        s.NOMEPF = QStringLiteral("MARIO");
        s.COGNPF = QStringLiteral("ROSSI %1").arg(n);
    }
    s.INDIRI = QStringLiteral("VIA DEI MILLE");
    s.NUMCIV = QString::number(n % 200 + 1);
    // The sum runs from 10000 to 99999, so the code has five digits for any party number.
    s.CODPST = QStringLiteral("%1").arg(10000 + n % 90000, 5, 10, QLatin1Char('0'));
    s.LOCALI = rare ? QStringLiteral("LOCALITA RARA") : d.LOCALI.text();
    s.PROVIN = d.PROVIN.text();
    s.NAZION = QStringLiteral("IT");
    s.TELEFO = QStringLiteral("011 %1").arg(5550000 + n);
    s.E_MAIL = QStringLiteral("info@ditta%1.it").arg(n);
    s.P_E_C_ = QStringLiteral("ditta%1@pec.it").arg(n);
    s.PERPDC = QStringLiteral("UFFICIO ACQUISTI");
    s.TPAGAM = QStringLiteral("MP05");
    s.GPAGFO = 30;
    s.GPAGCL = 60;
    // Runs from 0 to kAgents: party 8 gets 8, party 9 gets 0, party 10 gets 1.
    s.CHIAGE = n % (kAgents + 1);
    s.COIBAN = QStringLiteral("IT60X0542811101000000%1").arg(n, 6, 10, QLatin1Char('0'));
    s.LISEAN = QLatin1String(kCategories[n % 4]);
    s.ESIIVA = QStringLiteral("I");
    s.ANNOTA = QStringLiteral("NOTA DELLA DITTA %1").arg(n);
    // Comes after the last text is set, as the record is to be written with its texts
    // blank-filled.
    RIEMPI_SPAZI_SEDE(s);
    return s;
}

// `k` counts from 1 within party `n` and serves as the seat's ID, so IDs repeat from one party to
// the next.
REC_SEDE operatingSeat(int n, int k, bool rare)
{
    REC_SEDE s = dati::nuovo<REC_SEDE>();
    s.ID = k;
    s.RAGSOC = QStringLiteral("MAGAZZINO %1 DELLA DITTA %2").arg(k).arg(n);
    s.INDIRI = QStringLiteral("STRADA PROVINCIALE");
    s.NUMCIV = QString::number(k);
    s.CODPST = QStringLiteral("%1").arg(20000 + (n + k) % 70000, 5, 10, QLatin1Char('0'));
    // Shifted by `k` from the party's own town: party 3 is in ASTI (row 3), its first seat in
    // CUNEO (row 4), its second in ALESSANDRIA (row 5).
    const auto& town = kTowns[(n + k) % kTownCount];
    s.LOCALI = rare ? QStringLiteral("SEDE RARA") : QString::fromLatin1(town[0]);
    s.PROVIN = QString::fromLatin1(town[1]);
    s.NAZION = QStringLiteral("IT");
    s.E_MAIL = QStringLiteral("magazzino%1@ditta%2.it").arg(k).arg(n);
    s.PERPDC = QStringLiteral("MAGAZZINIERE");
    s.INTER1 = k == 1 ? 1 : 0;
    RIEMPI_SPAZI_SEDE(s);
    return s;
}

} // namespace

void useDataFolder(const QString& base)
{
    // The base is set before IMPOSTA_CARTELLE_DATI(), which takes no argument and sets the data
    // folders from the globals; only then can the loop create them.
    CARTELLA_BASE = base;
    CARTELLA_TEMP = files::joinPath(base, QStringLiteral("TEMP_TORVENAL"));
    IMPOSTA_CARTELLE_DATI();
    for (const QString& c : {CARTELLA_TEMP, CARTELLA_DATI_GEN, CARTELLA_DITTE, CARTELLA_MAGAZZINO})
        files::ensureFolderTree(c);
    files::UnitOfWork::setJournalFolder(files::joinPath(base, QStringLiteral("GIORNALE")), base);
    files::setFactsFile(files::joinPath(CARTELLA_TEMP, QStringLiteral("ARCHIVI.FAT")));
}

PartiesFolder writePartiesFolder(int parties, int seatsEach, bool seatFiles, int townEvery)
{
    PartiesFolder folder;
    folder.index = files::joinPath(CARTELLA_DITTE, QStringLiteral("DITTE.DAT"));
    std::vector<REC_DITTA> index;
    index.reserve(std::size_t(parties));
    for (int n = 1; n <= parties; ++n) {
        // The first test also keeps a `townEvery` of 0 from dividing by zero: no party is rare
        // then. With 100, parties 100, 200 and so on are.
        const bool rare = townEvery > 0 && n % townEvery == 0;
        REC_DITTA d = dati::nuovo<REC_DITTA>();
        d.ID = n;
        // Every fourth party is a supplier and no customer; of the others, the multiples of 7 are
        // both. So party 4 is a supplier, 5 a customer, 7 both, and 28 a supplier only.
        d.CLIENT = n % 4 != 0 ? 1 : 0;
        d.FORNIT = n % 4 == 0 || n % 7 == 0 ? 1 : 0;
        d.CODFIS = QStringLiteral("%1").arg(n, 11, 10, QLatin1Char('0'));
        d.IDPIVA = QStringLiteral("IT");
        d.PARIVA = QStringLiteral("%1").arg(n, 11, 10, QLatin1Char('0'));
        // The zeros in front make name order equal id order: "00010" sorts after "00009". This
        // holds up to 99999 parties.
        d.RAGSOC = QStringLiteral("DITTA %1 BIRRE E BEVANDE S.R.L.").arg(n, 5, 10, QLatin1Char('0'));
        d.DENOM2 = QStringLiteral("DISTRIBUZIONE BEVANDE");
        const auto& town = kTowns[n % kTownCount];
        d.LOCALI = rare ? QStringLiteral("LOCALITA RARA") : QString::fromLatin1(town[0]);
        d.PROVIN = QString::fromLatin1(town[1]);
        d.ANNOTA = QStringLiteral("CLIENTE DAL %1").arg(2000 + n % 25);
        RIEMPI_SPAZI_DITTA(d);
        index.push_back(d);

        const QString dtt = files::joinPath(CARTELLA_DITTE, QStringLiteral("%1.DTT").arg(n));
        writeFile(dtt, std::vector<REC_SEDE>{legalSeat(d, n, rare)}, folder);
        folder.files << dtt;
        if (!seatFiles)
            continue;
        std::vector<REC_SEDE> seats;
        // Only the last seat can be the rare one. With `seatsEach` 0 the list stays empty, yet the
        // .SOP path is still written and listed.
        for (int k = 1; k <= seatsEach; ++k)
            seats.push_back(operatingSeat(n, k, rare && k == seatsEach));
        const QString sop = files::joinPath(CARTELLA_DITTE, QStringLiteral("%1.SOP").arg(n));
        writeFile(sop, seats, folder);
        folder.files << sop;
    }
    writeFile(folder.index, index, folder);
    return folder;
}

} // namespace bench
