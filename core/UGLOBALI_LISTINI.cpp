/*
 * Names the price-list files, reads them and gives access to a row's bands by number. Category
 * files are found through PERCORSO_LISTINO_CATEGORIA, so that in LEGGI_LISTINO_CATEGORIA a name
 * unfit for a path yields an empty list. CATEGORIA_AMMESSA is stricter and shares its pattern with
 * the input field. ALIQUOTE_PER_CODICE reads the VAT table afresh on each call.
 */
#include "core/UGLOBALI_LISTINI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_TABELLE.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include <QRegularExpression>

#include <cassert>

namespace listini {

QString MODELLO_CATEGORIA()
{
    return QStringLiteral("[A-Z0-9]{1,%1}").arg(LUNGHEZZA_CATEGORIA);
}

bool CATEGORIA_AMMESSA(const QString& categoria)
{
    // Anchored, since the bare pattern would find "ABC" inside "ABC-1" and let the name pass. The
    // static keeps the expression built once.
    static const QRegularExpression ammessa(QRegularExpression::anchoredPattern(MODELLO_CATEGORIA()));
    return ammessa.match(categoria).hasMatch();
}

std::optional<QString> PERCORSO_LISTINO_CATEGORIA(const QString& categoria)
{
    const QString nome = categoria.trimmed();
    if (nome.isEmpty() || nome.contains(QLatin1Char('\\')) || nome.contains(QLatin1Char('/')) ||
        nome.contains(QLatin1Char(':')) || nome.contains(QLatin1String("..")))
        return std::nullopt;
    for (const QChar c : nome) {
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
    }
    // The "_G" keeps a category named "12" (LISTINO_12_G.DAT) apart from customer 12
    // (LISTINO_12.DAT).
    return files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("LISTINO_%1_G.DAT").arg(nome));
}

QString PERCORSO_LISTINO_CLIENTE(std::int32_t idCliente)
{
    return files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("LISTINO_%1.DAT").arg(idCliente));
}

std::vector<REC_DETTAGLIO> LEGGI_LISTINO(const QString& percorso)
{
    return files::readRecords<REC_DETTAGLIO>(percorso);
}

std::vector<REC_DETTAGLIO> LEGGI_LISTINO_CATEGORIA(const QString& categoria)
{
    const std::optional<QString> percorso = PERCORSO_LISTINO_CATEGORIA(categoria);
    return percorso ? LEGGI_LISTINO(*percorso) : std::vector<REC_DETTAGLIO>{};
}

// Band 1 has no threshold. Where asserts are compiled out, a number outside 2 to 5 falls to band
// 5.
double& SOGLIA(REC_DETTAGLIO& riga, int fascia)
{
    switch (fascia) {
    case 2:
        return riga.SOGLIA_F2;
    case 3:
        return riga.SOGLIA_F3;
    case 4:
        return riga.SOGLIA_F4;
    default:
        assert(fascia == 5);
        return riga.SOGLIA_F5;
    }
}

double SOGLIA(const REC_DETTAGLIO& riga, int fascia)
{
    // The cast lets both overloads share one switch; the value is copied out and nothing is
    // written through it.
    return SOGLIA(const_cast<REC_DETTAGLIO&>(riga), fascia);
}

double& PREZZO(REC_DETTAGLIO& riga, int fascia)
{
    switch (fascia) {
    case 1:
        return riga.PREZZO_F1;
    case 2:
        return riga.PREZZO_F2;
    case 3:
        return riga.PREZZO_F3;
    case 4:
        return riga.PREZZO_F4;
    default:
        assert(fascia == 5);
        return riga.PREZZO_F5;
    }
}

double PREZZO(const REC_DETTAGLIO& riga, int fascia)
{
    return PREZZO(const_cast<REC_DETTAGLIO&>(riga), fascia);
}

QString FILE_ALIQUOTE_IVA()
{
    return files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("ALIQIVA.TAB"));
}

std::map<std::string, double> ALIQUOTE_PER_CODICE()
{
    std::map<std::string, double> aliquote;
    // emplace keeps an entry already there, so a repeated code keeps its first rate.
    for (const REC_TABELLA& riga : files::readRecords<REC_TABELLA>(FILE_ALIQUOTE_IVA()))
        aliquote.emplace(std::string(riga.STR200.trimmedBytes()), riga.DOUBL[0]);
    return aliquote;
}

} // namespace listini
