/*
 * Prints the card of a production operation and gathers the movements that go on it.
 * RIGHE_DELLA_TESTA reads the movements belonging to a head record, RIGA_MOVIMENTO_SCHEDA words
 * one of them, and MOSTRA_SCHEDA previews the finished lines. The functions share no state: the
 * caller turns the movements into lines and passes them on.
 */
#include "production/UKIT_SCHEDE.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/TextFit.h"

namespace {

const QString CARATTERE_SCHEDA = QStringLiteral("TIMES NEW ROMAN");
constexpr double CORPO_SCHEDA = 10;
const report::FontSizes ADATTA_SCHEDA = {CORPO_SCHEDA, 4, 1};
// The first line stands this many line heights below the top of the page.
constexpr double PRIMA_RIGA_SCHEDA = 5;
// A line is fitted within this many widths of "Z" at the card's size.
constexpr double LARGHEZZA_RIGA_SCHEDA = 130;
// A line that would stand lower than the page less these goes to a new page.
constexpr double RIGHE_SOTTO_SCHEDA = 10;

} // namespace

StampaScheda::StampaScheda(std::vector<RigaScheda> righe)
    : m_righe(std::move(righe))
{
}

void StampaScheda::draw(report::ReportCanvas& canvas)
{
    canvas.setFont(CARATTERE_SCHEDA, CORPO_SCHEDA);
    const double riga = canvas.lineHeight();
    // Measured once at the full size, so the limit stays the same however far a line is shrunk.
    const double larghezza = LARGHEZZA_RIGA_SCHEDA * canvas.textWidth(QStringLiteral("Z"));
    const double mezzo = canvas.pageWidth() / 2;
    const double fondo = canvas.pageHeight() - RIGHE_SOTTO_SCHEDA * riga;
    double y = PRIMA_RIGA_SCHEDA * riga;
    bool prima = true;
    for (const RigaScheda& r : m_righe) {
        // Salti of 0, 2 and 2 put the lines at 5, 7 and 9 line heights. The first line's own salto
        // is not applied, and a line that opens a new page loses its gap.
        if (!prima) {
            y += r.salto * riga;
            if (y > fondo) {
                canvas.newPage();
                canvas.setFont(CARATTERE_SCHEDA, CORPO_SCHEDA);
                y = PRIMA_RIGA_SCHEDA * riga;
            }
        }
        prima = false;
        if (r.adatta)
            canvas.setFontSize(report::shrinkToWidth(canvas, r.testo, larghezza, ADATTA_SCHEDA).pointSize);
        canvas.drawText(mezzo, y, r.testo, report::Align::Center);
        // Back to the full size, or a shrunk line would make the next ones small too.
        canvas.setFontSize(CORPO_SCHEDA);
    }
}

QString RIGA_MOVIMENTO_SCHEDA(const REC_ARTICOLO& movimento, const dati::IndiceCodifiche& articoli,
                              const QString& dopoLotto)
{
    // Null when the code is not among the articles; the movement's own description then serves.
    const REC_ARTICOLO* articolo = articoli.articolo(movimento.CODICE.trimmedBytes());
    const QString descrizione = (articolo ? articolo->DESCRIZIONE : movimento.DESCRIZIONE).text().trimmed();
    return QStringLiteral("N° ") + numeri::FORMATTA_NUMERO(0, 0, movimento.QUANTITA) + QLatin1Char(' ')
           + movimento.CODICE.text().trimmed() + QStringLiteral(" - lotto: ") + movimento.LOTTO.text().trimmed()
           + dopoLotto + QStringLiteral(" - ") + descrizione;
}

std::optional<std::vector<REC_ARTICOLO>> RIGHE_DELLA_TESTA(const REC_ARTICOLO& testa,
                                                          const std::function<bool(const REC_ARTICOLO&)>& riga)
{
    const QString giornale = FILE_MOVIMENTI(ANNO_DI(testa.DATA), CODICE_DEPOSITO::PRINCIPALE);
    // Nothing means that there is no journal, an empty list that the journal has no such movement;
    // callers can tell the two apart.
    if (!files::fileExists(giornale))
        return std::nullopt;
    std::vector<REC_ARTICOLO> righe;
    files::RecordFile<REC_ARTICOLO>(giornale, files::RecordFileBase::IfMissing::ReadEmpty)
        .scan([&](const REC_ARTICOLO& m) {
            // The owner is tested first, so riga sees only movements of this head.
            if (m.ID_RIFERIMENTO == testa.ID && riga(m))
                righe.push_back(m);
            return true;
        });
    return righe;
}

void MOSTRA_SCHEDA(std::vector<RigaScheda> righe)
{
    StampaScheda scheda(std::move(righe));
    OPERAZIONE_PROTETTA([&] { report::preview(scheda); });
}
