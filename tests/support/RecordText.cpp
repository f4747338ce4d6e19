/*
 * Turns a text description into record files in two passes. writeRecordFiles first reads the
 * lines, keeping for each file its path, its writer and its record lines split into pairs; then it
 * makes the folders and runs the writers. A writer, found in scrittori by the record type's name,
 * sets the fields through the layout tables, so a field added to a table can be described with no
 * change here. Each line's position travels with its pairs, so that an error found late still
 * names it.
 */
#include "RecordText.h"

#include "RecordLayouts.h"
#include "Records.h"

#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using Assegnazioni = std::vector<std::pair<QString, QString>>; // FIELD, value

// Being noreturn, it lets the callers go on below a failed check without a return of their own.
[[noreturn]] void errore(const QString& dove, const QString& cosa)
{
    throw std::runtime_error((dove + QStringLiteral(": ") + cosa).toStdString());
}

// The FIELD=value pairs of a record line.
Assegnazioni leggiRiga(const QString& riga, const QString& dove)
{
    Assegnazioni out;
    qsizetype i = 0;
    const qsizetype n = riga.size();
    while (true) {
        while (i < n && riga[i].isSpace())
            ++i;
        if (i == n)
            return out;
        const qsizetype uguale = riga.indexOf(QLatin1Char('='), i);
        if (uguale < 0)
            errore(dove, QStringLiteral("FIELD=value expected at \"%1\"").arg(riga.mid(i)));
        // The name is whatever stands before the sign, blanks included. In KG ID=2 it is "KG ID",
        // which the writer then refuses as no field.
        const QString nome = riga.mid(i, uguale - i);
        i = uguale + 1;
        QString valore;
        if (i < n && riga[i] == QLatin1Char('"')) {
            for (++i; i < n && riga[i] != QLatin1Char('"'); ++i) {
                if (riga[i] != QLatin1Char('\\')) {
                    valore += riga[i];
                    continue;
                }
                // A backslash at the very end leaves i at n, so the line falls into the unclosed
                // quotes error below.
                if (++i == n)
                    break;
                const QChar c = riga[i];
                valore += c == QLatin1Char('r') ? QChar('\r') : c == QLatin1Char('n') ? QChar('\n')
                                                              : c == QLatin1Char('t') ? QChar('\t') : c;
            }
            if (i == n)
                errore(dove, QStringLiteral("the quotes of %1 are not closed").arg(nome));
            ++i;
        } else {
            while (i < n && !riga[i].isSpace())
                valore += riga[i++];
        }
        out.emplace_back(nome, valore);
    }
}

template <class R>
void assegna(R& r, const LayoutField<R>& campo, const QString& valore, const QString& dove)
{
    bool ok = true;
    switch (campo.kind) {
    case FieldKind::Int32:
        campo.int32(r) = valore.toInt(&ok);
        break;
    case FieldKind::Real64: {
        static const QRegularExpression data(QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{4}$"));
        const std::optional<double> giorno =
            data.match(valore).hasMatch() ? files::parseDayCount(valore) : std::optional<double>(valore.toDouble(&ok));
        ok = ok && giorno.has_value();
        if (ok)
            campo.real64(r) = *giorno;
        break;
    }
    case FieldKind::Text:
        // A text refused with std::invalid_argument ends in the same error as a bad number, so the
        // message names the field and the line.
        try {
            campo.setText(r, valore);
        } catch (const std::invalid_argument&) {
            ok = false;
        }
        break;
    case FieldKind::Filler:
        ok = false;
        break;
    }
    if (!ok)
        errore(dove, QStringLiteral("%1 cannot hold \"%2\"").arg(QString::fromStdString(campo.name), valore));
}

// A record type: makes its records from their lines and writes its files.
using Scrittore = std::function<void(const QString& percorso, const std::vector<std::pair<Assegnazioni, QString>>&)>;

template <class R>
Scrittore scrittore(Layout<R> campi, const Layout<R>& ruolo = {})
{
    // The role's fields go after the record's own, and the search takes the first match. A name in
    // both tables, such as NOTE_PAGAMENTO at 1637, means the same bytes in either.
    campi.insert(campi.end(), ruolo.begin(), ruolo.end());
    return [campi](const QString& percorso, const std::vector<std::pair<Assegnazioni, QString>>& righe) {
        std::vector<R> records;
        for (const auto& [assegnazioni, dove] : righe) {
            // The pairs are applied in their order, so a field named twice keeps its last value.
            // The records are all made before writeRecords is called, so a bad line stops the file
            // before its writing begins.
            records.push_back(record<R>(0, [&](R& r) {
                for (const auto& [nome, valore] : assegnazioni) {
                    const auto campo = std::find_if(campi.begin(), campi.end(), [&](const LayoutField<R>& c) {
                        return c.kind != FieldKind::Filler && QString::fromStdString(c.name) == nome;
                    });
                    if (campo == campi.end())
                        errore(dove, QStringLiteral("no field %1 in this record type").arg(nome));
                    assegna(r, *campo, valore, dove);
                }
            }));
        }
        files::writeRecords(percorso, records);
    };
}

const std::map<QString, Scrittore>& scrittori()
{
    // Built at the first call and not changed afterwards, so the pointers that FileDescritto keeps
    // to its writers stay valid.
    static const std::map<QString, Scrittore> tutti = {
        {QStringLiteral("REC_ARTICOLO"), scrittore(layoutArticolo())},
        {QStringLiteral("REC_LOTTO"), scrittore(layoutLotto())},
        {QStringLiteral("REC_DETTAGLIO"), scrittore(layoutDettaglio(), layoutListino())},
        {QStringLiteral("REC_DITTA"), scrittore(layoutDitta())},
        {QStringLiteral("REC_SEDE"), scrittore(layoutSede())},
        {QStringLiteral("REC_DOCUMENTO"), scrittore(layoutDocumento())},
        {QStringLiteral("REC_DATI_DOCUMENTO"), scrittore(layoutDatiDocumento())},
        {QStringLiteral("REC_PAGAMENTO"), scrittore(layoutDatiDocumento(), layoutPagamento())},
        {QStringLiteral("REC_STATO_SDI"), scrittore(layoutDatiDocumento(), layoutStatoSdi())},
        {QStringLiteral("REC_TABELLA"), scrittore(layoutTabella())},
    };
    return tutti;
}

struct FileDescritto {
    QString percorso;
    const Scrittore* scrittore;
    std::vector<std::pair<Assegnazioni, QString>> righe; // with where each line stands
};

} // namespace

void writeRecordFiles(const QString& descriptionPath, const QString& dataFolder)
{
    QFile f(descriptionPath);
    if (!f.open(QIODevice::ReadOnly))
        errore(descriptionPath, QStringLiteral("cannot be read"));
    const QStringList righe = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));

    std::vector<FileDescritto> descritti;
    for (qsizetype n = 0; n < righe.size(); ++n) {
        const QString riga = righe[n].trimmed();
        const QString dove = QStringLiteral("%1:%2").arg(descriptionPath).arg(n + 1);
        if (riga.isEmpty() || riga.startsWith(QLatin1Char('#')))
            continue;
        if (riga.startsWith(QLatin1String("file "))) {
            // Exactly three words are accepted, so a path with a blank in it is refused.
            const QStringList parole = riga.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const auto tipo = parole.size() == 3 ? scrittori().find(parole[2]) : scrittori().end();
            if (tipo == scrittori().end())
                errore(dove, QStringLiteral("\"file <path> <record type>\" expected, with a type of RecordText.cpp"));
            descritti.push_back({files::joinPath(dataFolder, parole[1]), &tipo->second, {}});
            continue;
        }
        if (descritti.empty())
            errore(dove, QStringLiteral("a record before any \"file\" line"));
        descritti.back().righe.emplace_back(leggiRiga(riga, dove), dove);
    }
    // Unknown fields and unfit values come out only here, as the writers run: an error in the
    // second file is thrown after the first has been written.
    for (const FileDescritto& d : descritti) {
        files::ensureFolderTree(QFileInfo(d.percorso).path());
        (*d.scrittore)(d.percorso, d.righe);
    }
}
