// The traceability of a purchased lot: year by year from 2014 and deposit by
// deposit, the loads then the unloads of the code and lot, each deposit's stock
// after its block and counted once in the total, the stock of a deposit that
// moved the lot in no year read, the text file; and the form as
// the menu opens it: the articles of classes 0 to 3, a code not found opening
// their list, a blank lot holding the focus, "apri il file".

#include "production/UFORMS_PRODUCTION.h"
#include "production/UPROD_TRACCIA_LOTTO_ACQ.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "platform/files/IoStats.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Form.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

// A namespace of its own: the test files of a program are compiled in batches.
namespace test_traccia_lotto_acq {

constexpr int TRACCIA_LOTTO_ACQ = 74; // "Tracciabilità alimentare > Prodotto acquistato da altri"
constexpr std::int32_t NORD = 7;      // a deposit of "MAGAZZINI.TAB"

const QDateTime ADESSO(QDate(2026, 6, 15), QTime(10, 30));

using Posto = RigaTraccia::Posto;

REC_ARTICOLO codifica(std::int32_t id, const char* codice, std::int32_t classe, const char* descrizione)
{
    return articolo(id, QString::fromLatin1(codice), [&](REC_ARTICOLO& r) {
        r.TIPO_ARTICOLO = classe;
        r.DESCRIZIONE = descrizione;
    });
}

REC_ARTICOLO movimento(std::int32_t id, const char* codice, const char* lotto, double data, char verso,
                       double quantita, const char* testo)
{
    return articolo(id, QString::fromLatin1(codice), QString::fromLatin1(lotto), 0, quantita, [&](REC_ARTICOLO& r) {
        r.DATA = data;
        r.TIPO_MOVIMENTO = verso == 'C' ? 11 : 1;
        r.EAN13 = verso == 'C' ? "C" : "S";
        r.DESCRIZIONE = testo;
    });
}

void giornale(int anno, std::int32_t deposito, const std::vector<REC_ARTICOLO>& movimenti)
{
    files::writeRecords(FILE_MOVIMENTI(QString::number(anno), deposito), movimenti);
}

REC_ARTICOLO lotto(const char* codice, const char* l, double quantita)
{
    return articolo(1, QString::fromLatin1(codice), QString::fromLatin1(l), giorno(2027, 1, 1), quantita);
}

// Malt lot M1: loaded in 2013 (never shown) and in 2014; in 2024 loaded into the
// main warehouse, partly moved to the shop and loaded again, with movements of
// another lot and of another code around it; in 2025 used in the main warehouse
// and set aside for an order. The stock: the main warehouse and the shop, none
// in the orders' deposit, nothing in the deposit NORD. Malt lot M3 bought in
// 2014 alone, still in the main warehouse; malt lot M4 loaded into NORD in 2013
// alone, still there.
void semina()
{
    files::writeRecords(FILE_CODIFICHE(), std::vector<REC_ARTICOLO>{codifica(1, "MALTO", TIPO_ARTICOLO::MP, "Malto Pils"),
                                                                    codifica(2, "SERVIZIO", TIPO_ARTICOLO::SV, "Trasporto"),
                                                                    codifica(3, "TAPPO", TIPO_ARTICOLO::CN, "Tappo corona")});
    files::writeRecords(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB")),
                        std::vector<REC_DITTA>{ditta(NORD, QStringLiteral("DEPOSITO NORD"),
                                                     [](REC_DITTA& d) { d.INTER1 = NORD; })});
    const auto P = CODICE_DEPOSITO::PRINCIPALE;
    giornale(2013, P, {movimento(1, "MALTO", "M1", giorno(2013, 6, 1), 'C', 400, "Carico 2013")});
    giornale(2013, NORD, {movimento(1, "MALTO", "M4", giorno(2013, 7, 1), 'C', 15, "Carico NORD 2013")});
    giornale(2014, P, {movimento(1, "MALTO", "M1", giorno(2014, 6, 1), 'C', 500, "Carico 2014"),
                       movimento(2, "MALTO", "M3", giorno(2014, 6, 2), 'C', 40, "Fattura n. 9 del 2014")});
    giornale(2024, P, {movimento(1, "MALTO", "M1", giorno(2024, 3, 1), 'C', 100, "Fattura n. 1 MALTERIA"),
                       movimento(2, "MALTO", "M2", giorno(2024, 3, 1), 'C', 7, "Altro lotto"),
                       movimento(3, "TAPPO", "M1", giorno(2024, 3, 2), 'C', 5, "Altro codice"),
                       movimento(4, " MALTO", "M1 ", giorno(2024, 3, 5), 'S', 20, "Trasferimento allo spaccio"),
                       movimento(5, "MALTO", "M1", giorno(2024, 3, 10), 'C', 10, "Reso")});
    giornale(2024, CODICE_DEPOSITO::SPACCIO,
             {movimento(1, "MALTO", "M1", giorno(2024, 3, 5), 'C', 20, "Trasferimento dal magazzino")});
    giornale(2025, P, {movimento(1, "MALTO", "M1", giorno(2025, 1, 10), 'S', 30, "Cotta n. 3")});
    giornale(2025, CODICE_DEPOSITO::ORDINI, {movimento(1, "MALTO", "M1", giorno(2025, 2, 1), 'C', 5, "Accantonato")});
    files::writeRecords(FILE_GIACENZE(P), std::vector<REC_ARTICOLO>{lotto("MALTO", "M2", 7), lotto("MALTO", "M1", 60),
                                                                    lotto("MALTO", "M3", 40)});
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::SPACCIO), std::vector<REC_ARTICOLO>{lotto("MALTO", "M1", 20)});
    files::writeRecords(FILE_GIACENZE(NORD),
                        std::vector<REC_ARTICOLO>{lotto("MALTO", "M1", 0), lotto("MALTO", "M4", 15)});
}

std::vector<RigaTraccia> rapportoM1()
{
    return {{Posto::Titolo, QStringLiteral("MALTO Malto Pils Lotto: M1")},
            {Posto::SoloFile, QStringLiteral(" ")},
            {Posto::Intestazione, QStringLiteral("Carico in MAGAZZINO PRINCIPALE")},
            {Posto::Voce, QStringLiteral("01/06/2014 quantità: 500 Carico 2014")},
            {Posto::Voce, QStringLiteral(" ")},
            {Posto::Intestazione, QStringLiteral("MAGAZZINO PRINCIPALE Giacenze: 60")},
            {Posto::Intestazione, QStringLiteral("Carico in SPACCIO AZIENDALE")},
            {Posto::Voce, QStringLiteral("05/03/2024 quantità: 20 Trasferimento dal magazzino")},
            {Posto::Voce, QStringLiteral(" ")},
            {Posto::Intestazione, QStringLiteral("SPACCIO AZIENDALE Giacenze: 20")},
            {Posto::Intestazione, QStringLiteral("Carico in MAGAZZINO PRINCIPALE")},
            {Posto::Voce, QStringLiteral("01/03/2024 quantità: 100 Fattura n. 1 MALTERIA")},
            {Posto::Voce, QStringLiteral("10/03/2024 quantità: 10 Reso")},
            {Posto::Intestazione, QStringLiteral("Scarico da MAGAZZINO PRINCIPALE")},
            {Posto::Voce, QStringLiteral("05/03/2024 quantità: 20 Trasferimento allo spaccio")},
            {Posto::Voce, QStringLiteral(" ")},
            {Posto::Intestazione, QStringLiteral("MAGAZZINO PRINCIPALE Giacenze: 60")},
            {Posto::Intestazione, QStringLiteral("Carico in MAGAZZINO ORDINI DA EVADERE")},
            {Posto::Voce, QStringLiteral("01/02/2025 quantità: 5 Accantonato")},
            {Posto::Voce, QStringLiteral(" ")},
            {Posto::Intestazione, QStringLiteral("Scarico da MAGAZZINO PRINCIPALE")},
            {Posto::Voce, QStringLiteral("10/01/2025 quantità: 30 Cotta n. 3")},
            {Posto::Voce, QStringLiteral(" ")},
            {Posto::Intestazione, QStringLiteral("MAGAZZINO PRINCIPALE Giacenze: 60")},
            {Posto::Intestazione, QStringLiteral(" TOTALE giacenza: 80  al 15/06/2026 10:30:00")}};
}

std::string testo(const std::vector<RigaTraccia>& righe)
{
    std::string out;
    for (const RigaTraccia& r : righe)
        out += std::to_string(int(r.posto)) + " " + r.testo.toStdString() + "\n";
    return out;
}

REC_ARTICOLO articoloMalto()
{
    return codifica(1, "MALTO", TIPO_ARTICOLO::MP, "Malto Pils");
}

class TracciaLottoAcq : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_PRODUCTION();
        semina();
    }
    void TearDown() override { ui::destroyForms(); }

    void usa(const std::function<void(TFPROD_TRACCIA_LOTTO_ACQ&)>& utente)
    {
        useFromMenu<TFPROD_TRACCIA_LOTTO_ACQ>(forms, TRACCIA_LOTTO_ACQ, utente);
    }

    TempFolder cartella;
    DialogScript forms;
    int anteprime = 0;
};

// A lot loaded one year and unloaded the next in the main warehouse makes a
// block each year, its stock repeated but counted once; the transfer is an
// unload of the main warehouse and a load of the shop; a deposit's block
// without stock has no stock line; nothing before 2014; codes and lots compared
// trimmed. The text file holds every line, CR LF.
TEST_F(TracciaLottoAcq, EachYearAndDepositShowsItsLoadsUnloadsAndStock)
{
    const std::vector<RigaTraccia> righe =
        dati::TRACCIA_LOTTO_ACQ(articoloMalto(), QStringLiteral("M1"), 2026, ADESSO);
    EXPECT_EQ(righe, rapportoM1()) << testo(righe);
    QStringList attese;
    for (const RigaTraccia& r : righe)
        attese << r.testo;
    EXPECT_EQ(readBytes(FILE_TEMP(QStringLiteral("TRACCIAB_ACQ.TXT"))),
              (attese.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    const auto depositi = files::readRecords<REC_DITTA>(FILE_TEMP(QStringLiteral("MAGAZZINI.TAB")));
    ASSERT_EQ(depositi.size(), 5u);
    EXPECT_EQ(depositi[3].INTER1, CODICE_DEPOSITO::ORDINI);
    EXPECT_EQ(depositi[4].INTER1, CODICE_DEPOSITO::PRINCIPALE);
    EXPECT_EQ(depositi[4].RAGSOC.length(), 80u) << "the name blank-padded";
}

// A year before 2014 is never walked, and a walk before 2014 lists no
// movement, only what the deposits hold; a lot without movements gives the
// title and a total of 0.
TEST_F(TracciaLottoAcq, NothingBefore2014AndALotWithoutMovementsTotalsZero)
{
    const std::vector<RigaTraccia> vuoto{{Posto::Titolo, QStringLiteral("MALTO Malto Pils Lotto: M9")},
                                         {Posto::SoloFile, QStringLiteral(" ")},
                                         {Posto::Intestazione, QStringLiteral(" TOTALE giacenza: 0  al 15/06/2026 10:30:00")}};
    EXPECT_EQ(dati::TRACCIA_LOTTO_ACQ(articoloMalto(), QStringLiteral("M9"), 2026, ADESSO), vuoto);
    const std::vector<RigaTraccia> prima{
        {Posto::Titolo, QStringLiteral("MALTO Malto Pils Lotto: M1")},
        {Posto::SoloFile, QStringLiteral(" ")},
        {Posto::Intestazione, QStringLiteral("SPACCIO AZIENDALE Giacenze: 20")},
        {Posto::Intestazione, QStringLiteral("MAGAZZINO PRINCIPALE Giacenze: 60")},
        {Posto::Intestazione, QStringLiteral(" TOTALE giacenza: 80  al 15/06/2026 10:30:00")}};
    const std::vector<RigaTraccia> righe = dati::TRACCIA_LOTTO_ACQ(articoloMalto(), QStringLiteral("M1"), 2013, ADESSO);
    EXPECT_EQ(righe, prima) << testo(righe);
}

// Every journal kept is read, from 2014; a deposit that holds the lot counts
// in the total, with its stock line, even when it moved the lot in no year read.
TEST_F(TracciaLottoAcq, TheTotalCountsEveryDepositHoldingTheLot)
{
    const struct {
        const char* lotto;
        std::vector<RigaTraccia> righe;
    } casi[] = {
        {"M3",
         {{Posto::Intestazione, QStringLiteral("Carico in MAGAZZINO PRINCIPALE")},
          {Posto::Voce, QStringLiteral("02/06/2014 quantità: 40 Fattura n. 9 del 2014")},
          {Posto::Voce, QStringLiteral(" ")},
          {Posto::Intestazione, QStringLiteral("MAGAZZINO PRINCIPALE Giacenze: 40")},
          {Posto::Intestazione, QStringLiteral(" TOTALE giacenza: 40  al 15/06/2026 10:30:00")}}},
        {"M4",
         {{Posto::Intestazione, QStringLiteral("DEPOSITO NORD Giacenze: 15")},
          {Posto::Intestazione, QStringLiteral(" TOTALE giacenza: 15  al 15/06/2026 10:30:00")}}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.lotto);
        std::vector<RigaTraccia> attese{
            {Posto::Titolo, QStringLiteral("MALTO Malto Pils Lotto: ") + QLatin1String(c.lotto)},
            {Posto::SoloFile, QStringLiteral(" ")}};
        attese.insert(attese.end(), c.righe.begin(), c.righe.end());
        const std::vector<RigaTraccia> righe =
            dati::TRACCIA_LOTTO_ACQ(articoloMalto(), QLatin1String(c.lotto), 2026, ADESSO);
        EXPECT_EQ(righe, attese) << testo(righe);
    }
}

// Every journal of every deposit is read once for both directions, and a
// deposit's stock file once however many years show it.
TEST_F(TracciaLottoAcq, EachFileIsReadOnce)
{
    qint64 massimo = 0;
    for (const std::int32_t deposito :
         {CODICE_DEPOSITO::PRINCIPALE, CODICE_DEPOSITO::SPACCIO, CODICE_DEPOSITO::ORDINI, NORD}) {
        for (const int anno : {2014, 2024, 2025})
            massimo += QFileInfo(FILE_MOVIMENTI(QString::number(anno), deposito)).size();
        massimo += QFileInfo(FILE_GIACENZE(deposito)).size();
    }
    massimo += QFileInfo(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB"))).size();
    files::resetIoStats();
    dati::TRACCIA_LOTTO_ACQ(articoloMalto(), QStringLiteral("M1"), 2026, ADESSO);
    EXPECT_LE(files::ioStats().bytesRead, massimo);
}

// As the menu opens it: the label, the fields blank; a code of a class above 3
// is not found and opens the list of the articles of classes 0 to 3, where the
// article picked gives the code and its description; a blank lot holds the
// focus; CONFERMA shows the report and offers the file, which "apri il file"
// opens, blanking the fields.
TEST_F(TracciaLottoAcq, TheFormTakesAnArticleAndALotAndShowsTheReport)
{
    QStringList aperti;
    const auto prima = shell::setOpenHook([&](const QString& documento) {
        aperti << documento;
        return true;
    });
    std::vector<RigaTraccia> stampate;
    usa([&](TFPROD_TRACCIA_LOTTO_ACQ& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Tracciabilità di un prodotto acquistato da terzi"));
        EXPECT_EQ(f.lfile->text(), QStringLiteral("La ricerca verrà salvata nel file: ")
                                       + FILE_TEMP(QStringLiteral("TRACCIAB_ACQ.TXT")));
        EXPECT_TRUE(f.BAPRI->isHidden());
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));
        std::vector<std::int32_t> offerti;
        for (const REC_ARTICOLO& a : files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("CODIFICHE.TAB"))))
            offerti.push_back(a.ID);
        EXPECT_EQ(offerti, (std::vector<std::int32_t>{1, 3}));

        forms.then<TFLISTVIEW>(pickRecord(1));
        typeText(f.CODICE, QStringLiteral("SERVIZIO"));
        pressEnter(f);
        EXPECT_EQ(f.CODICE->text(), QStringLiteral("MALTO"));
        EXPECT_EQ(f.DESCOD->toPlainText(), QStringLiteral("Malto Pils"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));

        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("CLOTTO"));
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("CLOTTO")) << "a blank lot holds the focus";

        typeText(f.CLOTTO, QStringLiteral("m1"));
        closePreviews(forms, 1, &anteprime);
        f.BCONF->setFocus();
        click(f.BCONF);
        stampate = f.ultimaStampa();
        EXPECT_FALSE(f.BAPRI->isHidden());
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));

        click(f.BAPRI);
        EXPECT_TRUE(f.BAPRI->isHidden());
        EXPECT_TRUE(f.CODICE->text().isEmpty());
        EXPECT_TRUE(f.DESCOD->toPlainText().isEmpty());
        EXPECT_TRUE(f.CLOTTO->text().isEmpty());
    });
    shell::setOpenHook(prima);
    EXPECT_EQ(anteprime, 1);
    // all but the total, which names the moment of the walk
    std::vector<RigaTraccia> attese = rapportoM1();
    ASSERT_EQ(stampate.size(), attese.size());
    stampate.pop_back();
    attese.pop_back();
    EXPECT_EQ(stampate, attese) << testo(stampate);
    EXPECT_EQ(aperti, QStringList{FILE_TEMP(QStringLiteral("TRACCIAB_ACQ.TXT"))});
}

// CONFERMA with a code that is no article of the list sends the focus back to
// the code (leaving it opened the list, left without a choice), and with a
// blank lot to the lot: no report.
TEST_F(TracciaLottoAcq, ConfermaWantsAnArticleAndALot)
{
    usa([&](TFPROD_TRACCIA_LOTTO_ACQ& f) {
        forms.then<TFLISTVIEW>(pickRecord(-1));
        typeText(f.CODICE, QStringLiteral("XYZ"));
        f.CLOTTO->setText(QStringLiteral("M1"));
        f.BCONF->setFocus();
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));

        f.CODICE->setText(QStringLiteral("MALTO"));
        f.CLOTTO->clear();
        f.BCONF->setFocus();
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("CLOTTO"));
        EXPECT_TRUE(f.BAPRI->isHidden());
    });
    EXPECT_EQ(anteprime, 0);
}

} // namespace test_traccia_lotto_acq
