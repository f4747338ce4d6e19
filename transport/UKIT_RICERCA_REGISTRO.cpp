/*
 * Walks one register over the years of a period and hands each kept document to a callback, with
 * its general data and, on request, its lines. The walk nests year, register record and document
 * files, and its two buffers serve one document after another, so a callback must copy what it
 * wants to keep. The other functions build the layout, title, totals and texts of the printed
 * list, and let the user pick a party, whose record is taken from the global DITTA after the
 * lookup.
 */
#include "transport/UKIT_RICERCA_REGISTRO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "stock/UKIT_REGISTRI.h"

#include <optional>
#include <vector>

namespace dati {

void PER_OGNI_DOCUMENTO_DEL_PERIODO(const Periodo& periodo, const RicercaRegistro& ricerca,
                                    const std::function<void(const DocumentoDelPeriodo&)>& documento)
{
    using files::FolderNames;
    using files::RecordFileBase;
    const std::vector<Registro> registro = {{0, ricerca.cartella}};
    // The period is tested first, so the search's own filter runs only on documents dated inside
    // it.
    const auto scelta = [&](const REC_DOCUMENTO& d) {
        return periodo.contiene(d.DATA) && (!ricerca.scelta || ricerca.scelta(d));
    };
    REC_DATI_DOCUMENTO dati;
    std::vector<REC_DETTAGLIO> righe; // its memory serves the next document
    PER_OGNI_ANNO(periodo, [&](int anno) {
        // the register folder as the disk spells it, listed at the first document kept
        std::optional<FolderNames> nomi;
        PER_OGNI_TESTATA(
            anno, registro,
            [&](const DocumentoRegistro& letto) {
                // The optional belongs to the year's lambda, so each year starts with no listing,
                // and a year without kept documents never asks for one.
                if (!nomi) {
                    const FolderNames cartelle(files::joinPath(CARTELLA_BASE, QString::number(anno)),
                                               FolderNames::Listing::OnFirstMiss);
                    nomi.emplace(cartelle.path(ricerca.cartella), FolderNames::Listing::AtOnce,
                                 FolderNames::AsOnDisk{});
                }
                const REC_DOCUMENTO& d = letto.documento;
                const QString id = QString::number(d.ID);
                // The buffer is shared by the whole walk: unless blanked here, a document without
                // its .DGD would be passed on with the data of the one before.
                AZZERA_DATI_DOCUMENTO(dati);
                if (const QString percorso = nomi->path(id + QStringLiteral(".DGD")); !percorso.isEmpty()) {
                    const files::RecordFile<REC_DATI_DOCUMENTO> f(percorso, RecordFileBase::IfMissing::ReadEmpty);
                    if (f.count() > 0)
                        dati = f.read(0);
                }
                // Cleared even when no lines are asked for, so that the span passed below is empty
                // and not the previous document's lines.
                righe.clear();
                if (ricerca.conRighe && ricerca.conRighe(d)) {
                    if (const QString percorso = nomi->path(id + QStringLiteral(".DTT")); !percorso.isEmpty()) {
                        const files::RecordFile<REC_DETTAGLIO> f(percorso, RecordFileBase::IfMissing::ReadEmpty);
                        // The bulk read writes straight into the vector, so it must first have one
                        // element for each record.
                        righe.resize(static_cast<std::size_t>(f.count()));
                        if (!righe.empty())
                            f.readAllInto(righe.data());
                    }
                }
                documento({anno, d, dati, righe});
            },
            scelta);
    });
}

} // namespace dati

namespace {

// In line heights of the list's font from the top of the page.
constexpr double RIGA_TITOLO = 3;
constexpr double TESTA_SOPRA = 4;
constexpr double TITOLI_COLONNE = 5;
constexpr double TESTA_SOTTO = 5.5; // also the top of the first row
constexpr double CORPO_MINIMO = 4.5;
constexpr double PASSO_CORPO = 0.5;
constexpr int LARGHEZZA_TOTALI = 12;

} // namespace

DisposizioneElenco DISPOSIZIONE_RICERCA(double corpo, double mezzaLarghezza)
{
    // The frame's width is computed from a default pen, so it stays double if that default
    // changes.
    return {.corpo = corpo,
            .rigaTitolo = RIGA_TITOLO,
            .testaSopra = TESTA_SOPRA,
            .testaSotto = TESTA_SOTTO,
            .primaRiga = TESTA_SOTTO,
            .baseTitoli = TITOLI_COLONNE,
            .sinistraDalCentro = mezzaLarghezza,
            .pennaCornice = report::ReportPen{Qt::black, Qt::SolidLine, 2 * report::ReportPen{}.width},
            .interlinea = 1};
}

report::FontSizes ADATTA_RICERCA(double da)
{
    return {da, CORPO_MINIMO, PASSO_CORPO};
}

QString TITOLO_RICERCA(const QString& caption, const QDateTime& momento)
{
    // Without an AM/PM mark in the format, hh counts 24 hours: five past two in the afternoon
    // prints as 14:05:00.
    return caption + QStringLiteral(" (") + momento.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QLatin1Char(')');
}

std::optional<REC_DITTA> SCEGLI_DESTINATARIO(const QString& percorso)
{
    std::int32_t posizione = 0;
    // The order matters: ID_SCELTO is read after the picker has run, a negative one counts as no
    // choice, and DITTA is used only once the lookup has succeeded.
    if (!SCEGLI_DA_ELENCO(percorso) || ID_SCELTO < 0 || !CERCA_DITTA_PER_ID(ID_SCELTO, percorso, posizione))
        return std::nullopt;
    // Returned as a copy, so a later change to the global does not reach the caller.
    return DITTA;
}

QString TESTO_DESTINATARIO(const REC_DITTA& ditta)
{
    // The join puts a line break between the three parts even when one is empty, so each keeps its
    // own line.
    return QStringList{UNISCI_TESTI({ditta.RAGSOC.text(), ditta.DENOM2.text()}),
                       UNISCI_TESTI({ditta.LOCALI.text(), ditta.PROVIN.text()}),
                       UNISCI_TESTI({ditta.PARIVA.text(), ditta.CODFIS.text()})}
        .join(QLatin1Char('\n'));
}

QString TOTALI_RICERCA(double totale, double imponibile)
{
    return QStringLiteral("TOTALE   ") + numeri::FORMATTA_NUMERO(LARGHEZZA_TOTALI, 2, totale)
           + QStringLiteral("\n(Imponibile  ") + numeri::FORMATTA_NUMERO(LARGHEZZA_TOTALI, 2, imponibile)
           + QLatin1Char(')');
}

QString DOCUMENTO_COLLEGATO(const REC_DOCUMENTO& documento)
{
    return QString::number(documento.NUMERO_COLLEGATO) + QLatin1Char('-')
           + files::formatDayCount(documento.DATA_COLLEGATA);
}
