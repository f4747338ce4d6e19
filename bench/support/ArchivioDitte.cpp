/*
 * Builds parties whose names, towns, flags and numbers follow from the loop index, with no random
 * source here. Each record joins an index held in memory, and its seat records are derived from it
 * and written at once; the index is sorted and written only after the loop. The two listing
 * functions give the resulting paths back, so a benchmark calls them once the files exist.
 */
#include "ArchivioDitte.h"

#include "DatiDiProva.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "platform/files/Paths.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace bench {

namespace {

// Runs parallel to PROVINCE: one index picks a town and its province, so both lists keep 20
// entries in the same order, the count the generator's modulo relies on. MILANO stays out because
// the seat loop places it by itself.
const char* const CITTA[] = {"TORINO", "ASTI",    "CUNEO",   "ALBA",    "BRA",     "GENOVA", "SAVONA",
                             "PAVIA",  "NOVARA",  "BIELLA",  "VERCELLI", "COMO",   "LECCO",  "BERGAMO",
                             "BRESCIA", "VERONA", "PADOVA",  "PARMA",   "MODENA",  "LODI"};
const char* const PROVINCE[] = {"TO", "AT", "CN", "CN", "CN", "GE", "SV", "PV", "NO", "BI",
                                "VC", "CO", "LC", "BG", "BS", "VR", "PD", "PR", "MO", "LO"};
const char* const TIPI[] = {"BAR",      "RISTORANTE", "PUB",        "ENOTECA",  "ALBERGO",  "PIZZERIA",
                            "TRATTORIA", "BIRRERIA",  "DISTRIBUZIONE", "OSTERIA", "CIRCOLO", "GASTRONOMIA",
                            "CAFFETTERIA", "PANETTERIA", "AGRITURISMO", "MERCATO"};

// Pads with leading zeros to at least `cifre` digits, so 42 in 5 gives 00042; a longer number is
// not cut.
QString numero(int n, int cifre)
{
    return QStringLiteral("%1").arg(n, cifre, 10, QLatin1Char('0'));
}

} // namespace

void GENERA_ARCHIVIO_DITTE(const ArchivioDitte& archivio)
{
    std::vector<REC_DITTA> indice;
    for (int i = 0; i < archivio.ditte; ++i) {
        const int id = i + 1;
        const int c = i % 20;
        REC_DITTA d = dati::nuovo<REC_DITTA>();
        d.ID = id;
        d.CLIENT = i % 5 != 0 ? 1 : 0;
        // Multiples of 5 are suppliers only and the other multiples of 7 are both: index 5 is a
        // supplier, 7 is both, 8 is a client only.
        d.FORNIT = i % 5 == 0 || i % 7 == 0 ? 1 : 0;
        d.RAGSOC = QStringLiteral("%1 %2 S.R.L.").arg(QString::fromLatin1(TIPI[i % 16]), numero(id, 5));
        d.DENOM2 = QStringLiteral("DI ROSSI E BIANCHI");
        d.LOCALI = CITTA[c];
        d.PROVIN = PROVINCE[c];
        d.IDPIVA = "IT";
        d.PARIVA = numero(10000000 + id, 11);
        d.CODFIS = numero(10000000 + id, 11);
        d.ANNOTA = QStringLiteral("cliente dal 2019, consegna il martedi");
        dati::RIEMPI(d);
        indice.push_back(d);
        // The record is already in the index, so skipping the seats still leaves the index
        // complete.
        if (archivio.soloIndice)
            continue;

        REC_SEDE legale = dati::nuovo<REC_SEDE>();
        legale.AREASO = 0;
        legale.TIPOSO = 2;
        legale.RAGSOC = d.RAGSOC.text();
        legale.DENOM2 = d.DENOM2.text();
        legale.IDPIVA = "IT";
        legale.PARIVA = d.PARIVA.text();
        legale.CODFIS = d.CODFIS.text();
        legale.CODELE = "0000000";
        legale.INDIRI = QStringLiteral("VIA GARIBALDI %1").arg(id % 200 + 1);
        legale.CODPST = numero(10100 + c * 100, 5);
        legale.LOCALI = CITTA[c];
        legale.PROVIN = PROVINCE[c];
        legale.NAZION = "IT";
        legale.TELEFO = QStringLiteral("011 %1").arg(numero(id, 6));
        legale.E_MAIL = QStringLiteral("ordini%1@esempio.it").arg(id);
        legale.TPAGAM = "MP05";
        legale.LISEAN = "BAR";
        dati::RIEMPI(legale);
        scriviDiretto(QFile::encodeName(PERCORSO_SEDE_LEGALE(id)), std::vector<REC_SEDE>{legale});

        std::vector<REC_SEDE> sedi;
        for (int s = 0; s < archivio.sediPerDitta; ++s) {
            const int n = i * archivio.sediPerDitta + s;
            // Starts from the filled legal seat, so tax data and contacts carry over; the texts
            // replaced below are why RIEMPI runs again.
            REC_SEDE sede = legale;
            sede.ID = s + 1;
            sede.RAGSOC = QStringLiteral("MAGAZZINO %1").arg(s + 1);
            sede.INDIRI = QStringLiteral("VIA ROMA %1").arg(n % 300 + 1);
            // With two seats a party, n is odd only for the second, so the test falls on i = 2,
            // 10, 18: for i = 2, n = 2 * 2 + 1 = 5. Another seat count changes which parties are
            // hit.
            sede.LOCALI = n % 16 == 5 ? "MILANO" : CITTA[(c + s + 1) % 20];
            sede.PROVIN = n % 16 == 5 ? "MI" : PROVINCE[(c + s + 1) % 20];
            sede.ANNOTA = QStringLiteral("scarico dal retro");
            dati::RIEMPI(sede);
            sedi.push_back(sede);
        }
        scriviDiretto(QFile::encodeName(PERCORSO_SEDI_OPERATIVE(id)), sedi);
    }
    // The index is in name order, as the editor's sorted insert keeps it.
    std::stable_sort(indice.begin(), indice.end(), [](const REC_DITTA& a, const REC_DITTA& b) {
        // Bytes decide the order, so AGRITURISMO 00015 precedes BAR 00001 and a record's place in
        // the index does not give its id.
        return a.RAGSOC.bytes() < b.RAGSOC.bytes();
    });
    scriviDiretto(QFile::encodeName(fileIndiceDitte()), indice);
}

QString fileIndiceDitte()
{
    return PERCORSO_DITTE();
}

std::vector<QString> fileSediDitte()
{
    std::vector<QString> file;
    const QDir cartella(CARTELLA_DITTE);
    for (const QString& nome : cartella.entryList({QStringLiteral("*.DTT"), QStringLiteral("*.SOP")}, QDir::Files))
        file.push_back(files::joinPath(CARTELLA_DITTE, nome));
    return file;
}

} // namespace bench
