/*
 * Runs golden cases: each subfolder of the folder named by TORVENAL_GOLDEN holds a case.txt
 * manifest and the expected output files. runGoldenCases reads every manifest, keeps the cases of
 * the calling test program and hands each to its runner, which works in a temporary folder filled
 * from the case's inputs. The outputs are then compared byte for byte with the stored files, or
 * written over them in update mode. Problems are recorded as test failures, so one bad case does
 * not stop the following ones.
 */
#include "Golden.h"

#include "RecordText.h"

#include "platform/files/Paths.h"
#include "platform/ui/Form.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

namespace {

// One parsed manifest. A case without a "program" line belongs to tests_core.
struct Caso {
    QString nome;
    QString cartella;
    QStringList input;
    QStringList esegui; // the runner's name, then its words
    QStringList attesi;
    QString programma = QStringLiteral("tests_core");
};

// The manifest, or nothing after a failure that names its line.
std::optional<Caso> leggiCaso(const QString& cartella)
{
    Caso caso{QDir(cartella).dirName(), cartella, {}, {}, {}};
    const QString manifesto = files::joinPath(cartella, QStringLiteral("case.txt"));
    QFile f(manifesto);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << manifesto.toStdString() << " cannot be read";
        return std::nullopt;
    }
    // Splitting on the line feed and trimming each line accepts manifests with CRLF ends as well.
    const QStringList righe = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < righe.size(); ++n) {
        const QString riga = righe[n].trimmed();
        if (riga.isEmpty() || riga.startsWith(QLatin1Char('#')))
            continue;
        // The line is not empty after trimming, so there is always a first word to take.
        QStringList parole = riga.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString chiave = parole.takeFirst();
        if (chiave == QLatin1String("input") && parole.size() == 1)
            caso.input << parole[0];
        else if (chiave == QLatin1String("run") && !parole.isEmpty() && caso.esegui.isEmpty())
            caso.esegui = parole;
        else if (chiave == QLatin1String("expect") && parole.size() == 1)
            caso.attesi << parole[0];
        else if (chiave == QLatin1String("program") && parole.size() == 1)
            caso.programma = parole[0];
        else {
            // Unknown keys, wrong word counts and a second "run" line all end here. The number is
            // n + 1 because the list counts from zero.
            ADD_FAILURE() << manifesto.toStdString() << ":" << n + 1 << ": \"input FILE\", one \"run RUNNER WORDS...\""
                          << ", \"expect OUTPUT\" or \"program TEST_PROGRAM\" expected";
            return std::nullopt;
        }
    }
    // esegui and confronta read caso.esegui[0] unchecked and rely on this test.
    if (caso.esegui.isEmpty() || caso.attesi.isEmpty()) {
        ADD_FAILURE() << manifesto.toStdString() << ": a case needs a \"run\" line and an \"expect\" line";
        return std::nullopt;
    }
    return caso;
}

// Only the outputs named by "expect" lines are looked at; others that the runner returns are
// ignored.
void confronta(const Caso& caso, const GoldenOutputs& uscite, bool aggiorna)
{
    for (const QString& nome : caso.attesi) {
        const auto uscita = uscite.find(nome);
        if (uscita == uscite.end()) {
            // This comes before the update branch, so an output the runner did not give leaves its
            // stored file untouched.
            ADD_FAILURE() << "the runner " << caso.esegui[0].toStdString() << " gives no output " << nome.toStdString();
            continue;
        }
        const QString file = files::joinPath(caso.cartella, nome);
        if (aggiorna) {
            writeBytesFile(file, uscita->second);
            continue;
        }
        if (!files::fileExists(file)) {
            ADD_FAILURE() << file.toStdString() << " is missing: TORVENAL_GOLDEN_UPDATE=1 writes it";
            continue;
        }
        const QByteArray atteso = readBytes(file);
        if (uscita->second != atteso) {
            ADD_FAILURE() << nome.toStdString() << " differs from " << file.toStdString() << " (expected "
                          << atteso.size() << " bytes, got " << uscita->second.size() << "):\n"
                          << lineDiff(atteso, uscita->second).toStdString();
        }
    }
}

void esegui(const Caso& caso, const std::map<QString, GoldenRunner>& runners, bool aggiorna)
{
    const auto runner = runners.find(caso.esegui[0]);
    if (runner == runners.end()) {
        ADD_FAILURE() << "no runner " << caso.esegui[0].toStdString() << " in this test program";
        return;
    }
    TempFolder dati;
    GoldenOutputs uscite;
    try {
        // Inputs are written in manifest order, before the runner starts.
        for (const QString& input : caso.input)
            writeRecordFiles(files::joinPath(caso.cartella, input), dati.path());
        uscite = runner->second(caso.esegui.mid(1), dati);
    } catch (const std::exception& e) {
        // After an exception uscite is still empty, so confronta also reports each expected output
        // as not given, and update mode writes nothing.
        ADD_FAILURE() << e.what();
    }
    ui::destroyForms(); // the next case meets every form new
    confronta(caso, uscite, aggiorna);
}

// The lines of a file, split after each line feed; the last one is what follows
// the last line feed (empty when the file ends with one).
QList<QByteArray> righe(const QByteArray& b)
{
    return b.split('\n');
}

// Makes a line printable so that invisible differences show: a CRLF end appears as \r, and the
// byte 0xE8 as \xe8.
QString visibile(const QByteArray& riga)
{
    QString out;
    for (const char c : riga) {
        // A plain char may be signed; without the cast, bytes from 0x80 up could become negative
        // and print wrongly.
        const auto u = static_cast<unsigned char>(c);
        if (u == '\r')
            out += QLatin1String("\\r");
        else if (u == '\t')
            out += QLatin1String("\\t");
        else if (u >= 0x20 && u < 0x7F)
            out += QLatin1Char(c);
        else
            out += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
    }
    return out;
}

} // namespace

void runGoldenCases(const std::map<QString, GoldenRunner>& runners, const QString& program)
{
    const QString radice = qEnvironmentVariable("TORVENAL_GOLDEN");
    ASSERT_FALSE(radice.isEmpty()) << "TORVENAL_GOLDEN names no folder";
    const QStringList cartelle = QDir(radice).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_FALSE(cartelle.isEmpty()) << "no case in " << radice.toStdString();
    // Any non-empty value turns updating on, even "0".
    const bool aggiorna = !qEnvironmentVariableIsEmpty("TORVENAL_GOLDEN_UPDATE");
    for (const QString& nome : cartelle) {
        SCOPED_TRACE("golden case " + nome.toStdString());
        // The manifest is read before the program is known, so a malformed one fails in every test
        // program that runs golden cases.
        const std::optional<Caso> caso = leggiCaso(files::joinPath(radice, nome));
        if (caso && caso->programma == program)
            esegui(*caso, runners, aggiorna);
    }
}

// Fills a longest-common-lines table from the end, walks it from the start to get an edit script,
// then prints the changes with their context.
QString lineDiff(const QByteArray& expected, const QByteArray& actual)
{
    const QList<QByteArray> a = righe(expected);
    const QList<QByteArray> b = righe(actual);
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    constexpr qsizetype LIMITE_TABELLA = 4'000'000; // cells of the longest-common-lines table
    constexpr int RIGHE_MOSTRATE = 60;
    constexpr int CONTESTO = 2;

    // comuni[i][j]: how many lines a[i..] and b[j..] have in common, in order.
    std::vector<std::vector<int>> comuni;
    // 2000 by 2000 lines still fits. Beyond the limit the table stays empty, which the walk below
    // takes as its sign to pair lines by position.
    if (n * m <= LIMITE_TABELLA) {
        // The extra row and column of zeros stand for the end of either file, so i + 1 and j + 1
        // stay in range.
        comuni.assign(std::size_t(n + 1), std::vector<int>(std::size_t(m + 1), 0));
        for (qsizetype i = n - 1; i >= 0; --i) {
            for (qsizetype j = m - 1; j >= 0; --j) {
                comuni[i][j] = a[i] == b[j] ? comuni[i + 1][j + 1] + 1 : std::max(comuni[i + 1][j], comuni[i][j + 1]);
            }
        }
    }
    // The edit script: ' ' a line of both, '-' of the expected file only, '+' of the actual one only.
    struct Passo {
        char tipo;
        qsizetype riga; // 1-based, in the file the line comes from
        QByteArray testo;
    };
    std::vector<Passo> passi;
    qsizetype i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[i] == b[j]) {
            passi.push_back({' ', i + 1, a[i]});
            ++i, ++j;
        } else if (comuni.empty()) { // too long to align: line against line
            // Both sides advance together, so a line inserted early can make all the later ones
            // differ.
            if (i < n)
                passi.push_back({'-', i + 1, a[i++]});
            if (j < m)
                passi.push_back({'+', j + 1, b[j++]});
        } else if (i < n && (j == m || comuni[i + 1][j] >= comuni[i][j + 1])) {
            // On a tie the expected line goes first: for "a, b" against "a, c" the script is " a",
            // "-b", "+c". Braces evaluate left to right, so i + 1 is read before i++ moves on.
            passi.push_back({'-', i + 1, a[i++]});
        } else {
            passi.push_back({'+', j + 1, b[j++]});
        }
    }
    // Changed lines with a little context around them.
    QString out;
    int mostrate = 0;
    qsizetype ultima = -1;
    for (qsizetype k = 0; k < qsizetype(passi.size()) && mostrate < RIGHE_MOSTRATE; ++k) {
        bool vicina = false;
        // A step is shown when a change lies within two steps of it: a lone change at step 10
        // shows steps 8 to 12.
        for (qsizetype d = std::max<qsizetype>(0, k - CONTESTO); d <= k + CONTESTO && d < qsizetype(passi.size()); ++d)
            vicina = vicina || passi[d].tipo != ' ';
        if (!vicina)
            continue;
        // Marks a gap between two shown groups, but not lines skipped before the first.
        if (ultima >= 0 && k > ultima + 1)
            out += QStringLiteral("   ...\n");
        // The text is filled in last, so a percent marker inside it is not taken for a
        // placeholder.
        out += QStringLiteral("%1 %2: %3\n").arg(QChar(passi[k].tipo)).arg(passi[k].riga, 4).arg(visibile(passi[k].testo));
        ultima = k;
        ++mostrate;
    }
    if (mostrate == RIGHE_MOSTRATE)
        out += QStringLiteral("   ... (more differences)\n");
    return out;
}
