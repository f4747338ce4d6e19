#pragma once

// The floor of a report over the documents of registers in this file format,
// what any program must do to show them: each register read through one block,
// each document kept with its own files (its lines <id>.DTT, its general data
// <id>.DGD, its payments <id>.PGM) opened and read whole through one reused
// block, and the report's rows made with the simplest code (a CSV row
// formatted with snprintf) and written as a new file renamed into place.
//
//     std::string csv;
//     const double pavimento = bench::pavimento([&] {
//         csv.clear();
//         bench::perOgniDocumento(registri, tiene, {".DTT"}, [&](const bench::DocumentoLetto& d) {
//             for (const REC_DETTAGLIO& r : d.righe)
//                 bench::RigaCsv(csv).data(d.documento.DATA).testo(r.CODICE.trimmedBytes()).fine();
//         });
//         bench::writeRenamed(FILE_TEMP(QStringLiteral("PAVIMENTO.CSV")), csv.data(), csv.size());
//     });

#include "CartellaBench.h"
#include "StreamedRead.h"

#include "core/UGLOBALI.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/URICERCA_PERIODO.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace bench {

// The register files (REGISTRO.DAT) of the year folders [primo, ultimo] under
// CARTELLA_BASE whose folder name `scelta` takes, year by year in the order of
// the names.
inline QStringList registriDegliAnni(int primo, int ultimo, const std::function<bool(const QString&)>& scelta)
{
    QStringList registri;
    for (int anno = primo; anno <= ultimo; ++anno) {
        const QDir cartella(files::joinPath(CARTELLA_BASE, QString::number(anno)));
        for (const QString& nome : cartella.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString registro = files::joinPath(cartella.filePath(nome), NOME_REGISTRO);
            if (scelta(nome) && QFile::exists(registro))
                registri << registro;
        }
    }
    return registri;
}

// The registers of the sales invoices and credit notes of those years: "FATTURE_XAB"
// to "FATTURE_ACC", every deposit's "FATTURE_ACC_"<code>, "NOTE_CREDITO".
inline QStringList registriFattureDegliAnni(int primo, int ultimo)
{
    return registriDegliAnni(primo, ultimo, [](const QString& nome) {
        for (const std::int32_t tipo : {1, 2, 3, 4, 5, 7}) {
            if (nome == CARTELLE_VENDITE[tipo])
                return true;
        }
        return nome.startsWith(CARTELLE_VENDITE[6]);
    });
}

// The first record of a file read whole; zeroed where the file is shorter.
template <class R>
R primoRecord(std::string_view letto)
{
    R record{};
    std::memcpy(static_cast<void*>(&record), letto.data(), std::min(sizeof record, letto.size()));
    return record;
}

// A document as the floor reads it: its header, its lines (<id>.DTT when asked
// for) and the bytes of each other file of its own asked for, in that order.
struct DocumentoLetto {
    const REC_DOCUMENTO& documento;
    std::span<const REC_DETTAGLIO> righe;
    std::span<const std::string_view> altri;
    const char* cartella; // the register's folder, "/" at its end
};

namespace pavimento_documenti {

// The file at `percorso` read whole into `dati` from `da` on (grown as
// needed, kept for the next file); empty when it is missing.
inline std::string_view leggiTutto(const char* percorso, std::vector<char>& dati, std::size_t da)
{
    const int fd = ::open(percorso, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::size_t letti = 0;
    for (;;) {
        if (dati.size() < da + letti + 4096)
            dati.resize(std::max(dati.size() * 2, da + letti + 65536));
        const ssize_t n = ::read(fd, dati.data() + da + letti, dati.size() - da - letti);
        if (n <= 0)
            break;
        letti += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return {dati.data() + da, letti};
}

} // namespace pavimento_documenti

// Each document of the registers that `tiene` keeps, in file order, with its
// own files `propri` read whole (".DTT" first when its lines are wanted: they
// come decoded in `righe`). `ogni(const DocumentoLetto&)`.
template <class F>
void perOgniDocumento(const QStringList& registri, const std::function<bool(const REC_DOCUMENTO&)>& tiene,
                      std::initializer_list<const char*> propri, F ogni)
{
    static std::vector<char> blocco;
    static std::vector<char> dati;
    std::vector<REC_DETTAGLIO> righe;
    std::vector<std::string_view> altri;
    const bool conRighe = propri.size() > 0 && std::strcmp(*propri.begin(), ".DTT") == 0;
    for (const QString& registro : registri) {
        const QByteArray cartella = QFile::encodeName(registro.left(registro.lastIndexOf(QLatin1Char('/')) + 1));
        forEachRecord<REC_DOCUMENTO>(registro, blocco, [&](const REC_DOCUMENTO& d) {
            if (!tiene(d))
                return;
            char percorso[4096];
            std::size_t usati = 0;
            altri.clear();
            righe.clear();
            for (const char* estensione : propri) {
                std::snprintf(percorso, sizeof percorso, "%s%d%s", cartella.constData(), d.ID, estensione);
                altri.push_back(pavimento_documenti::leggiTutto(percorso, dati, usati));
                usati += altri.back().size();
            }
            // the views point into the block once every file is read: it may move while one is
            std::size_t da = 0;
            for (std::string_view& a : altri) {
                a = std::string_view(dati.data() + da, a.size());
                da += a.size();
            }
            if (conRighe) {
                righe.resize(altri.front().size() / sizeof(REC_DETTAGLIO));
                std::memcpy(static_cast<void*>(righe.data()), altri.front().data(),
                            righe.size() * sizeof(REC_DETTAGLIO));
            }
            ogni(DocumentoLetto{d, righe, std::span<const std::string_view>(altri).subspan(conRighe ? 1 : 0),
                                cartella.constData()});
        });
    }
}

// Each document dated in `periodo` of the registers of its years whose folder
// `scelta` takes (registriDegliAnni, perOgniDocumento).
template <class F>
void perOgniDocumentoDelPeriodo(const Periodo& periodo, const std::function<bool(const QString&)>& scelta,
                                std::initializer_list<const char*> propri, F ogni)
{
    perOgniDocumento(registriDegliAnni(periodo.annoDal, periodo.annoAl, scelta),
                     [&](const REC_DOCUMENTO& d) { return periodo.contiene(d.DATA); }, propri, ogni);
}

// Each DDT of the seat ("DDT") of the newest `anni` years to 2026 with its lines
// and its general data (DocumentoLetto::altri[0]).
template <class F>
void perOgniDdt(int anni, F ogni)
{
    perOgniDocumentoDelPeriodo(
        anniInteri(anni), [](const QString& nome) { return nome == QStringLiteral("DDT"); }, {".DTT", ".DGD"}, ogni);
}

// The lines <id>.DTT of a document met, read only when it needs them.
inline void leggiRighe(const DocumentoLetto& d, std::vector<REC_DETTAGLIO>& righe)
{
    static std::vector<char> dati;
    char percorso[4096];
    std::snprintf(percorso, sizeof percorso, "%s%d.DTT", d.cartella, d.documento.ID);
    const std::string_view letti = pavimento_documenti::leggiTutto(percorso, dati, 0);
    righe.resize(letti.size() / sizeof(REC_DETTAGLIO));
    std::memcpy(static_cast<void*>(righe.data()), letti.data(), righe.size() * sizeof(REC_DETTAGLIO));
}

// A row of a CSV as a floor writes it: each field followed by ";", numbers
// with a decimal comma, dates as DD/MM/YYYY, CR LF at the end.
class RigaCsv {
public:
    explicit RigaCsv(std::string& out)
        : m_out(out)
    {
    }
    RigaCsv& testo(std::string_view t)
    {
        m_out.append(t).push_back(';');
        return *this;
    }
    RigaCsv& numero(double valore, int decimali)
    {
        char cifre[64];
        const int n = std::snprintf(cifre, sizeof cifre, "%.*f", decimali, valore);
        for (int i = 0; i < n; ++i)
            m_out.push_back(cifre[i] == '.' ? ',' : cifre[i]);
        m_out.push_back(';');
        return *this;
    }
    RigaCsv& intero(long long valore)
    {
        char cifre[24];
        const int n = std::snprintf(cifre, sizeof cifre, "%lld", valore);
        m_out.append(cifre, static_cast<std::size_t>(n)).push_back(';');
        return *this;
    }
    RigaCsv& data(double giorni)
    {
        char cifre[10];
        if (files::formatDayCountDigits(giorni, cifre))
            m_out.append(cifre, sizeof cifre);
        m_out.push_back(';');
        return *this;
    }
    void fine() { m_out.append("\r\n"); }

private:
    std::string& m_out;
};

// A floor's time in seconds: the quickest of three runs of `lavoro`.
inline double pavimento(const std::function<void()>& lavoro)
{
    return floorSeconds({}, lavoro);
}

} // namespace bench
