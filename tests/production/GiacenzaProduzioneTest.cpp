// The lots a production operation takes from, never left below zero: a brew, an
// addition, a conditioning, a packaging and a reconditioning whose quantities
// were typed against a stock another workstation has since lowered are refused
// at the save, naming the lot and the deposit, with nothing written; a
// modification counts back in what its old version took and is refused when it
// takes back goods already gone; the saves within the lots go through.

#include "production/UKIT_MATERIE_PRIME.h"
#include "production/UKIT_PRODUZIONE.h"
#include "production/UPROD_CONDIZIONAMENTO.h"
#include "production/UPROD_CONFEZIONAMENTO.h"
#include "production/UPROD_RI_CONDIZIONAMENTO.h"

#include "tests/production/GiornaleTest.h"

namespace test_giacenza_produzione {

using namespace test_giornale;

const double MARZO_10 = giorno(2026, 3, 10);

// The operation a case stored first, which it then modifies.
REC_ARTICOLO g_vecchia;

// 10 of each: malt, caps, bottles of BIONDA33 (lot B1).
void semina()
{
    scriviCodifiche({
        codifica(1, "BIONDA33", TIPO_ARTICOLO::BF, "BIONDA"),
        codifica(2, "CARTONE6", TIPO_ARTICOLO::CB),
        codifica(3, "MALTO", TIPO_ARTICOLO::MP),
        codifica(4, "TAPPI", TIPO_ARTICOLO::CN),
    });
    scriviGiacenze({
        lotto(1, "BIONDA33", "B1", 10, TIPO_ARTICOLO::BF),
        lotto(2, "MALTO", "M1", 10, TIPO_ARTICOLO::MP),
        lotto(3, "TAPPI", "T1", 10, TIPO_ARTICOLO::CN),
    });
}

// A row of a grid of lots: `quantita` taken of the stock lot of that code and
// lot, offered as `disponibile` (what the form read when it opened).
REC_ARTICOLO presa(const char* codice, const char* l, double quantita, double disponibile)
{
    REC_ARTICOLO r = *lottoIn(QString::fromLatin1(codice), QString::fromLatin1(l));
    r.QUANTITA = quantita;
    r.DATA = disponibile;    // the brew's and the addition's grid
    r.VALORE1 = disponibile; // the other grids
    return r;
}

REC_ARTICOLO cotta(double litri = 100)
{
    REC_ARTICOLO c = dati::nuovo<REC_ARTICOLO>();
    c.TIPO_BIRRA = "BIONDA";
    c.DATA = MARZO_10;
    c.NUMERO = 7;
    c.QUANTITA = litri;
    c.LOTTO = "L7";
    c.SCADENZA = giorno(2027, 3, 10);
    return c;
}

// A conditioning of brew 7 into `pezzi` bottles of BIONDA33 lot B1.
REC_ARTICOLO condizionamento(double pezzi)
{
    REC_ARTICOLO t = dati::nuovo<REC_ARTICOLO>();
    t.TIPO_ARTICOLO = TIPO_ARTICOLO::BF;
    t.CODICE = "BIONDA33";
    t.LOTTO = "B1";
    t.QUANTITA = pezzi;
    t.DATA = MARZO_10;
    t.NUMERO = 7;
    t.ANNO = 2026;
    t.SCADENZA = SCADENZA_MATERIALI;
    return t;
}

// `pezzi` of BIONDA33 B1 taken and reconditioned into one keg.
REC_ARTICOLO ricondizionamento(double pezzi)
{
    REC_ARTICOLO t = condizionamento(pezzi);
    t.NUMERO = 0;
    t.ANNO = 0;
    return t;
}

std::vector<REC_ARTICOLO> fusto()
{
    REC_ARTICOLO d = dati::nuovo<REC_ARTICOLO>();
    d.ID = 1;
    d.CODICE = "BIONDA33";
    d.LOTTO = "R1";
    d.TIPO_ARTICOLO = TIPO_ARTICOLO::BF;
    d.QUANTITA = 1;
    d.SCADENZA = SCADENZA_MATERIALI;
    return {d};
}

// A packaging of two cartons of BIONDA33 bottles.
REC_ARTICOLO confezione()
{
    REC_ARTICOLO v = dati::nuovo<REC_ARTICOLO>();
    v.TIPO_ARTICOLO = TIPO_ARTICOLO::CB;
    v.CODICE = "CARTONE6";
    v.LOTTO = "C1";
    v.QUANTITA = 2;
    v.DATA = MARZO_10;
    v.SCADENZA = SCADENZA_MATERIALI;
    return v;
}

const std::string MALTO = "Quantità superiore alla giacenza: MALTO lotto M1 nel deposito MAGAZZINO PRINCIPALE ";
const std::string TAPPI = "Quantità superiore alla giacenza: TAPPI lotto T1 nel deposito MAGAZZINO PRINCIPALE ";
const std::string BIONDA = "Quantità superiore alla giacenza: BIONDA33 lotto B1 nel deposito MAGAZZINO PRINCIPALE ";

// The refusal of the save, empty when it went through.
QString salvata(const std::function<void()>& salva)
{
    try {
        salva();
    } catch (const LottoScopertoProduzione& rifiuto) {
        return rifiuto.detail();
    }
    return {};
}

TEST(GiacenzaProduzione, AnOperationTakingMoreThanALotHoldsIsRefusedWithNothingWritten)
{
    struct Caso {
        const char* nome;
        std::function<void()> prima; // on the lots of 10, before the save
        std::function<void()> salva;
        std::string messaggio;
    };
    const std::vector<Caso> casi = {
        {"a brew", [] {},
         [] { dati::SALVA_COTTA(cotta(), {presa("MALTO", "M1", 12, 12)}, std::nullopt); },
         MALTO + "(giacenza 10, richiesta 12)"},
        {"a brew typed before another took the malt",
         [] { dati::SALVA_COTTA(cotta(), {presa("MALTO", "M1", 6, 10)}, std::nullopt); },
         [] {
             REC_ARTICOLO seconda = cotta();
             seconda.NUMERO = 8;
             dati::SALVA_COTTA(seconda, {presa("MALTO", "M1", 6, 10)}, std::nullopt);
         },
         MALTO + "(giacenza 4, richiesta 6)"},
        {"a brew modified beyond what it took and the lot holds",
         [] {
             const REC_ARTICOLO prima = *dati::SALVA_COTTA(cotta(), {presa("MALTO", "M1", 6, 10)}, std::nullopt).salvata;
             g_vecchia = prima;
         },
         [] {
             std::vector<REC_ARTICOLO> righe = dati::CANDIDATI_MATERIE_PRIME(
                 files::readRecords<REC_ARTICOLO>(FILE_RIGHE_COTTA(QStringLiteral("2026"), g_vecchia.ID)));
             righe.at(0).QUANTITA = 11;
             dati::SALVA_COTTA(cotta(), righe, g_vecchia);
         },
         MALTO + "(giacenza 10, richiesta 11)"},
        {"an addition", [] {},
         [] { dati::SALVA_AGGIUNTA(MARZO_10, QStringLiteral("luppolo"), cotta(), {presa("MALTO", "M1", 11, 11)}, {}); },
         MALTO + "(giacenza 10, richiesta 11)"},
        {"a conditioning", [] {},
         [] { dati::SALVA_CONDIZIONAMENTO(condizionamento(12), {presa("TAPPI", "T1", 12, 12)}, std::nullopt, {}); },
         TAPPI + "(giacenza 10, richiesta 12)"},
        {"a packaging", [] {},
         [] {
             dati::SALVA_CONFEZIONAMENTO(confezione(), {}, QStringLiteral("cartone"), {presa("BIONDA33", "B1", 12, 12)},
                                         std::nullopt, {});
         },
         BIONDA + "(giacenza 10, richiesta 12)"},
        {"a reconditioning", [] {},
         [] { dati::SALVA_RI_CONDIZIONAMENTO(ricondizionamento(12), fusto(), {}, std::nullopt); },
         BIONDA + "(giacenza 10, richiesta 12)"},
        {"a reconditioning's materials", [] {},
         [] {
             dati::SALVA_RI_CONDIZIONAMENTO(ricondizionamento(1), fusto(), {presa("TAPPI", "T1", 11, 11)}, std::nullopt);
         },
         TAPPI + "(giacenza 10, richiesta 11)"},
        {"a conditioning lowered after most of its bottles were sold",
         [] {
             g_vecchia = dati::SALVA_CONDIZIONAMENTO(condizionamento(20), {}, std::nullopt, {})->testa;
             auto lotti = giacenze();
             lotti.at(0).QUANTITA = 3; // of 30, 27 sold
             scriviGiacenze(lotti);
         },
         [] { dati::SALVA_CONDIZIONAMENTO(condizionamento(15), {}, g_vecchia, {}); },
         "La merce caricata dal documento non è più tutta nel deposito MAGAZZINO PRINCIPALE: del lotto B1 di "
         "BIONDA33 restano 3, il documento ne toglierebbe 5. Nessuna modifica è stata registrata."},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TempFolder cartella;
        semina();
        c.prima();
        const auto prima = dataFiles(cartella.path());
        EXPECT_EQ(salvata(c.salva).toStdString(), c.messaggio);
        EXPECT_EQ(dataFiles(cartella.path()), prima);
    }
}

// What a user must be able to do stays: all of a lot, a modification that
// takes again what it took, a conditioning lowered while its bottles are there.
TEST(GiacenzaProduzione, OperationsWithinTheLotsAreSaved)
{
    struct Caso {
        const char* nome;
        std::function<void()> salva;
        const char* lotto;
        double resta;
    };
    const std::vector<Caso> casi = {
        {"a brew of all the malt",
         [] { dati::SALVA_COTTA(cotta(), {presa("MALTO", "M1", 10, 10)}, std::nullopt); }, "M1", 0},
        {"a brew modified to take all it took and the rest",
         [] {
             const REC_ARTICOLO prima = *dati::SALVA_COTTA(cotta(), {presa("MALTO", "M1", 6, 10)}, std::nullopt).salvata;
             std::vector<REC_ARTICOLO> righe = dati::CANDIDATI_MATERIE_PRIME(
                 files::readRecords<REC_ARTICOLO>(FILE_RIGHE_COTTA(QStringLiteral("2026"), prima.ID)));
             righe.at(0).QUANTITA = 10;
             dati::SALVA_COTTA(cotta(), righe, prima);
         },
         "M1", 0},
        {"a conditioning lowered while its bottles are there",
         [] {
             const REC_ARTICOLO vecchio =
                 dati::SALVA_CONDIZIONAMENTO(condizionamento(20), {presa("TAPPI", "T1", 10, 10)}, std::nullopt, {})
                     ->testa;
             dati::SALVA_CONDIZIONAMENTO(condizionamento(5), {}, vecchio, {});
         },
         "B1", 15},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TempFolder cartella;
        semina();
        EXPECT_EQ(salvata(c.salva).toStdString(), "");
        const auto lotti = giacenze();
        const auto l = std::find_if(lotti.begin(), lotti.end(), [&](const REC_ARTICOLO& r) {
            return r.LOTTO.text().trimmed() == QLatin1String(c.lotto);
        });
        ASSERT_NE(l, lotti.end());
        EXPECT_EQ(l->QUANTITA, c.resta);
    }
}

} // namespace test_giacenza_produzione
