/*
 * Traces a lot of a bought article through the yearly journals of the traceability deposits, and
 * reports its loads, its unloads and the stock still held. The form looks the typed code up in a
 * work table built when it is shown, and keeps the record found in m_articolo. BCONFEnter repeats
 * that lookup and requires a lot, so BCONFClick relies on it having returned true. BCONFClick
 * hands the walk to the base form's traccia, and the walk returns the same lines it writes to the
 * text file. The untouched flag, shared by the handlers, silences the exit checks while the form
 * is being reset or is working.
 */
#include "production/UPROD_TRACCIA_LOTTO_ACQ.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TextEdit.h"
#include "stock/UKIT_MOVIMENTI.h"
#include "stock/UKIT_RICERCHE.h"

#include <QDate>
#include <QFormLayout>
#include <QPlainTextEdit>
#include <QPushButton>

#include <optional>
#include <string>

// Named after the unit: the sources of a batch are compiled together.
namespace traccia_lotto_acq {

// The article classes a bought lot may be of: raw materials to capital goods.
constexpr std::int32_t ULTIMA_CLASSE = TIPO_ARTICOLO::BS;
// Codes and lots are typed and compared in at most this many characters.
constexpr int LUNGHEZZA_CAMPO = 20;

std::string trimmedCp1252(const QString& testo)
{
    ShortString<LUNGHEZZA_CAMPO> s;
    // The cut comes before the trim, so leading blanks use up some of the 20 characters.
    s.setText(testo.left(LUNGHEZZA_CAMPO));
    return std::string(s.trimmedBytes());
}

QString rigaMovimento(const REC_ARTICOLO& m)
{
    return files::formatDayCount(m.DATA) + QStringLiteral(" quantità: ") + numeri::FORMATTA_NUMERO(0, 0, m.QUANTITA)
           + QLatin1Char(' ') + m.DESCRIZIONE.text().trimmed();
}

// Whether a movement or stock lot is of the code and the lot (both trimmed).
bool delLotto(const REC_ARTICOLO& m, std::string_view codice, std::string_view lotto)
{
    return UGUALE_SENZA_SPAZI(m.CODICE.bytes(), codice) && UGUALE_SENZA_SPAZI(m.LOTTO.bytes(), lotto);
}

// The stock of the code and lot in a deposit: the first lot of them above 0.
std::optional<double> giacenza(const ArchiviTraccia& archivi, std::int32_t deposito, std::string_view codice,
                               std::string_view lotto)
{
    std::optional<double> trovata;
    if (!archivi.haGiacenze(deposito))
        return trovata;
    // A missing stock file reads as one without records, so the result is simply empty.
    files::RecordFile<REC_ARTICOLO>(FILE_GIACENZE(deposito), files::RecordFileBase::IfMissing::ReadEmpty)
        .scan([&](const REC_ARTICOLO& g) {
            // Returning true goes on to the next record, false ends the scan. With records of 0,
            // 12 and 5 for the lot, the result is 12: the zero is passed over and the 5 is never
            // reached.
            if (g.QUANTITA <= 0 || !delLotto(g, codice, lotto))
                return true;
            trovata = g.QUANTITA;
            return false;
        });
    return trovata;
}

// A deposit of the walk: its name, and its stock once read.
struct Deposito {
    std::int32_t codice;
    QString nome;
    // Two levels: the outer one is empty until the stock file has been consulted, the inner one is
    // empty when no stock was found there.
    std::optional<std::optional<double>> giacenza;
};

// The line of a deposit's stock, once read and found.
RigaTraccia rigaGiacenza(const Deposito& d)
{
    // The double dereference needs both levels set, which callers check first.
    return {RigaTraccia::Posto::Intestazione,
            d.nome + QStringLiteral(" Giacenze: ") + numeri::FORMATTA_NUMERO(0, 0, **d.giacenza)};
}

} // namespace traccia_lotto_acq

namespace dati {

// Goes year by year and, within a year, deposit by deposit, then adds the deposits whose stock has
// not been read yet. If ultimoAnno precedes the first journal year, only that second pass
// contributes stock.
std::vector<RigaTraccia> TRACCIA_LOTTO_ACQ(const REC_ARTICOLO& articolo, const QString& lotto, int ultimoAnno,
                                           const QDateTime& adesso)
{
    using namespace traccia_lotto_acq;
    using Posto = RigaTraccia::Posto;
    const std::string codice(articolo.CODICE.trimmedBytes());
    const std::string lottoCercato = trimmedCp1252(lotto);
    std::vector<RigaTraccia> righe{{Posto::Titolo, articolo.CODICE.text().trimmed() + QLatin1Char(' ')
                                                       + articolo.DESCRIZIONE.text().trimmed()
                                                       + QStringLiteral(" Lotto: ") + lotto.trimmed()},
                                   {Posto::SoloFile, QStringLiteral(" ")}};
    std::vector<Deposito> depositi;
    for (const DepositoTraccia& d : DEPOSITI_TRACCIABILITA())
        depositi.push_back({d.codice, d.nome, {}});
    const ArchiviTraccia archivi;

    double totale = 0;
    for (int anno = PRIMO_ANNO_GIORNALI; anno <= ultimoAnno; ++anno) {
        for (Deposito& d : depositi) {
            if (!archivi.haGiornale(anno, d.codice))
                continue;
            // loads and unloads from one reading of the journal, each in its order
            std::vector<QString> carichi;
            std::vector<QString> scarichi;
            PER_OGNI_MOVIMENTO(d.codice, anno, anno, [&](int, const REC_ARTICOLO& m) {
                if (!delLotto(m, codice, lottoCercato))
                    return;
                // A movement whose direction is neither load nor unload is left out of the report.
                const char verso = VERSO_MOVIMENTO(m);
                if (verso == TIPO_CARICO::CARICO)
                    carichi.push_back(rigaMovimento(m));
                else if (verso == TIPO_CARICO::SCARICO)
                    scarichi.push_back(rigaMovimento(m));
            });
            // The stock is not read here, so a deposit that never shows a movement is still unread
            // for the final pass.
            if (carichi.empty() && scarichi.empty())
                continue;
            // The pairs hold pointers so that the lists of lines are not copied.
            for (const auto& [titolo, movimenti] : {std::pair{QStringLiteral("Carico in "), &carichi},
                                                    std::pair{QStringLiteral("Scarico da "), &scarichi}}) {
                if (movimenti->empty())
                    continue;
                righe.push_back({Posto::Intestazione, titolo + d.nome});
                for (const QString& r : *movimenti)
                    righe.push_back({Posto::Voce, r});
            }
            righe.push_back({Posto::Voce, QStringLiteral(" ")});
            // a deposit shown again in a later year repeats its stock, counted once
            const bool primaVolta = !d.giacenza;
            if (primaVolta)
                d.giacenza = giacenza(archivi, d.codice, codice, lottoCercato);
            // This tests whether stock was found, not its amount: giacenza returns only quantities
            // above 0.
            if (!*d.giacenza)
                continue;
            righe.push_back(rigaGiacenza(d));
            // With 30 left in a deposit that moved the lot in two years, its line appears twice
            // but the total grows by 30 once.
            if (primaVolta)
                totale += **d.giacenza;
        }
    }
    // a deposit may hold the lot without a movement of it in the years read
    // (loaded before them, or its stock imported)
    for (Deposito& d : depositi) {
        if (d.giacenza)
            continue;
        // Assigning an empty result still sets the outer level, so the deposit counts as read.
        d.giacenza = giacenza(archivi, d.codice, codice, lottoCercato);
        if (!*d.giacenza)
            continue;
        righe.push_back(rigaGiacenza(d));
        totale += **d.giacenza;
    }
    righe.push_back({Posto::Intestazione, QStringLiteral(" TOTALE giacenza: ") + numeri::FORMATTA_NUMERO(0, 0, totale)
                                              + QStringLiteral("  al ") + ISTANTE_TRACCIA(adesso)});
    SCRIVI_TESTO_TRACCIA(righe, FILE_TEMP(QStringLiteral("TRACCIAB_ACQ.TXT")));
    return righe;
}

} // namespace dati

TFPROD_TRACCIA_LOTTO_ACQ::TFPROD_TRACCIA_LOTTO_ACQ()
    : TFTRACCIA(QStringLiteral("FPROD_TRACCIA_LOTTO_ACQ"),
                QStringLiteral("Tracciabilità di un prodotto acquistato da terzi"), QStringLiteral("TRACCIAB_ACQ.TXT"))
{
    using traccia_lotto_acq::LUNGHEZZA_CAMPO;
    ui::FieldColumn campi(new QFormLayout);
    CODICE = campi.text("CODICE", QStringLiteral("Codice prodotto"), 200, LUNGHEZZA_CAMPO, ui::TextCase::Upper);
    // The button takes no focus, so clicking it does not leave CODICE and set off CODICEExit.
    BARTICOLI = ui::makeButton(this, "BARTICOLI", QStringLiteral("..."), ui::Focus::None);
    BARTICOLI->setToolTip(QStringLiteral("mostra la tabella"));
    campi.beside({BARTICOLI});
    DESCOD = CASELLA_DI_LETTURA(campi, "DESCOD", 560, 44);
    CLOTTO = campi.text("CLOTTO", QStringLiteral("Numero Lotto"), 200, LUNGHEZZA_CAMPO, ui::TextCase::Upper);
    disponi(campi);

    ui::onExit(CODICE, [this] { CODICEExit(); });
    ui::onEnter(CLOTTO, [this] { CLOTTOEnter(); });
    ui::onExit(CLOTTO, [this] { CLOTTOExit(); });
    connect(BARTICOLI, &QPushButton::clicked, this, [this] { BARTICOLIClick(); });
}

void TFPROD_TRACCIA_LOTTO_ACQ::FormShow()
{
    TFTRACCIA::FormShow();
    // Set before azzera moves the focus, so that the exit handlers neither open the list nor pull
    // the focus back.
    setUntouched(true);
    OPERAZIONE_PROTETTA([] {
        // cercaCodice searches this table, so it has to be built before a code can be checked.
        CREA_CODIFICHE_DI_LAVORO([](const REC_ARTICOLO& a) { return a.TIPO_ARTICOLO <= traccia_lotto_acq::ULTIMA_CLASSE; });
    });
    BAPRI->hide();
    azzera();
}

void TFPROD_TRACCIA_LOTTO_ACQ::azzera()
{
    CODICE->clear();
    DESCOD->clear();
    CLOTTO->clear();
    CODICE->setFocus();
}

// The flag is set last, so it stays false if any earlier step does not complete. On a miss
// m_articolo and DESCOD keep their former contents, so m_articolo may be used only after a true
// result.
bool TFPROD_TRACCIA_LOTTO_ACQ::cercaCodice()
{
    bool trovato = false;
    OPERAZIONE_PROTETTA([&] {
        REC_ARTICOLO chiave = dati::nuovo<REC_ARTICOLO>();
        chiave.CODICE = CODICE->text().left(traccia_lotto_acq::LUNGHEZZA_CAMPO);
        const auto cercato = dati::CERCA_ARTICOLO(1, chiave, PERCORSO_CODIFICHE_DI_LAVORO());
        if (!cercato.trovato)
            return;
        m_articolo = cercato.trovato->record;
        DESCOD->setPlainText(m_articolo.DESCRIZIONE.text().trimmed());
        trovato = true;
    });
    return trovato;
}

void TFPROD_TRACCIA_LOTTO_ACQ::CODICEExit()
{
    // The untouched test comes first, so an untouched form skips the lookup as well as the list.
    if (!untouched() && !cercaCodice())
        BARTICOLIClick();
}

void TFPROD_TRACCIA_LOTTO_ACQ::BARTICOLIClick()
{
    // Asking for the list counts as input, so the exit checks apply from here on.
    setUntouched(false);
    SCEGLI_CODICE_CERCATO(*CODICE, *DESCOD, [](const REC_ARTICOLO& a) { return a.DESCRIZIONE.text().trimmed(); });
}

void TFPROD_TRACCIA_LOTTO_ACQ::CLOTTOEnter()
{
    BAPRI->hide();
}

void TFPROD_TRACCIA_LOTTO_ACQ::CLOTTOExit()
{
    if (!untouched() && CLOTTO->text().trimmed().isEmpty())
        CLOTTO->setFocus();
}

// Looks the code up again whatever the untouched flag says, which refreshes m_articolo for
// BCONFClick. On false the focus is already on the field to correct.
bool TFPROD_TRACCIA_LOTTO_ACQ::BCONFEnter()
{
    BAPRI->hide();
    if (!cercaCodice()) {
        CODICE->setFocus();
        return false;
    }
    if (CLOTTO->text().trimmed().isEmpty()) {
        CLOTTO->setFocus();
        return false;
    }
    return true;
}

void TFPROD_TRACCIA_LOTTO_ACQ::BCONFClick()
{
    if (untouched())
        return;
    // While the walk runs, another click returns at the test above and the exit checks stay quiet.
    setUntouched(true);
    // Article and lot are copied so that the walk does not depend on the form's fields while it
    // runs.
    const REC_ARTICOLO articolo = m_articolo;
    const QString lotto = CLOTTO->text().trimmed();
    const bool eseguita = traccia(
        [&] { return dati::TRACCIA_LOTTO_ACQ(articolo, lotto, QDate::currentDate().year(), QDateTime::currentDateTime()); });
    setUntouched(false);
    // Only a completed trace moves on to the next code.
    if (eseguita)
        CODICE->setFocus();
}

void MOSTRA_PROD_TRACCIA_LOTTO_ACQ()
{
    ui::Form::instance<TFPROD_TRACCIA_LOTTO_ACQ>().showModal();
}
