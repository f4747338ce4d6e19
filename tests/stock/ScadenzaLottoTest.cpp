// The change of a lot's expiry: from the main warehouse it reaches the same code
// and lot in every deposit's stock file, from a deposit it stays there; nothing
// but the expiry changes, and a write that fails at any step leaves every file
// as it was, with the error box.

#include "stock/UPROD_SCEGLI.h"

#include "core/UAZIONI.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGESTORI_AZIONI.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/ULISTVIEW.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "stock/UFORMS_STOCK.h"
#include "stock/ULOTTI.h"

#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <map>
#include <vector>

using files::joinPath;

namespace {

constexpr std::int32_t DEPOSITO_UTENTE = 12;
// "Deposito fiscale > Modifica la scadenza del lotto", "Altri Depositi > Modifica la scadenza di un lotto"
constexpr int DEPOSITO_FISCALE = 301;
constexpr int ALTRI_DEPOSITI = 302;
const double VECCHIA = giorno(2027, 5, 31);
const double NUOVA = giorno(2028, 1, 15);

REC_ARTICOLO lotto(std::int32_t id, const char* codice, const char* l, std::int32_t classe = TIPO_ARTICOLO::MP)
{
    return articolo(id, QString::fromLatin1(codice), QString::fromLatin1(l), VECCHIA, 10 * id,
                    [classe](REC_ARTICOLO& r) {
                        r.TIPO_ARTICOLO = classe;
                        RIEMPI_SPAZI(r);
                    });
}

// MALTO L1 stands in the main warehouse, the shop, the orders deposit and the
// user's deposit 12, not in the van sales; MALTO L2 and LUPPOLO L1 beside it.
std::map<std::int32_t, std::vector<REC_ARTICOLO>> giacenze()
{
    return {
        {CODICE_DEPOSITO::PRINCIPALE, {lotto(1, "LUPPOLO", "L1"), lotto(2, "MALTO", "L1"), lotto(3, "MALTO", "L2")}},
        {CODICE_DEPOSITO::SPACCIO, {lotto(1, "MALTO", "L2"), lotto(2, "MALTO", "L1")}},
        {CODICE_DEPOSITO::TENTATA_VENDITA, {lotto(4, "LUPPOLO", "L1")}},
        {CODICE_DEPOSITO::ORDINI, {lotto(5, "MALTO", "L1")}},
        {DEPOSITO_UTENTE, {lotto(6, "MALTO", "L1", TIPO_ARTICOLO::CN)}},
    };
}

void semina()
{
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB")),
                        std::vector<REC_DITTA>{ditta(DEPOSITO_UTENTE, QStringLiteral("CANTINA"),
                                                     [](REC_DITTA& d) { d.INTER1 = DEPOSITO_UTENTE; })});
    for (const auto& [deposito, lotti] : giacenze())
        files::writeRecords(FILE_GIACENZE(deposito), lotti);
}

class ScadenzaLotto : public testing::Test {
protected:
    void SetUp() override { REGISTRA_FORMS_STOCK(); }
    void TearDown() override { ui::destroyForms(); }

    // Opens the chooser through the menu action (for another deposit, picking the
    // deposit in the list that follows), chooses the line of
    // the lot with that id, types the new expiry and confirms. Returns the write
    // steps of the change; `scrive` runs right before the confirmation. The list's
    // reload that follows writes only work files: its steps, measured by a reload
    // asked with "Aggiorna l'elenco" over work files made stale, are not counted.
    static int cambia(int azione, std::int32_t deposito, std::int32_t id, const std::function<void()>& scrive = [] {})
    {
        int passi = 0;
        DialogScript forms;
        if (azione == ALTRI_DEPOSITI)
            forms.then<TFLISTVIEW>(pickRecord(deposito));
        forms.then<TFPROD_SCEGLI>([&](TFPROD_SCEGLI& f) {
            activate(f);
            int riga = -1;
            for (int i = 0; i < f.CELENCO->count(); ++i) {
                if (ID_RIGA_SCELTA_LOTTO(f.CELENCO->itemText(i)) == id)
                    riga = i;
            }
            ASSERT_GE(riga, 0);
            chooseItem(*f.CELENCO, riga);
            EXPECT_EQ(f.DATSCA->dayCount(), VECCHIA);
            f.DATSCA->setDayCount(NUOVA);
            f.BCONF->setFocus();
            passi = writeStepsOf(scrive, [&] { click(f.BCONF); });
            for (const char* lavoro : {"GIACENZE.DAT", "GIACENZE.TXT"})
                writeBytesFile(joinPath(CARTELLA_TEMP, QLatin1String(lavoro)), QByteArray("x"));
            files::FaultInjection::reset();
            click(f.SpeedButton1);
            passi -= files::FaultInjection::stepsSoFar();
            files::FaultInjection::reset();
            f.reject();
        });
        ESEGUI_GESTORE(*CERCA_AZIONE(azione));
        return passi;
    }
};

struct Caso {
    const char* nome;
    int azione;
    std::int32_t deposito;
    std::int32_t id;
    // the lots that take the new expiry, by deposit and id
    std::vector<std::pair<std::int32_t, std::int32_t>> cambiati;
};

TEST_F(ScadenzaLotto, TheExpiryReachesTheDepositsAsTheMenuRoadSays)
{
    const std::vector<Caso> casi = {
        {"dal magazzino principale, ogni deposito che ha il lotto",
         DEPOSITO_FISCALE,
         CODICE_DEPOSITO::PRINCIPALE,
         2,
         {{CODICE_DEPOSITO::PRINCIPALE, 2}, {CODICE_DEPOSITO::SPACCIO, 2}, {CODICE_DEPOSITO::ORDINI, 5},
          {DEPOSITO_UTENTE, 6}}},
        {"dallo spaccio, solo lo spaccio", ALTRI_DEPOSITI, CODICE_DEPOSITO::SPACCIO, 2, {{CODICE_DEPOSITO::SPACCIO, 2}}},
        {"da un deposito della tabella, solo quel deposito", ALTRI_DEPOSITI, DEPOSITO_UTENTE, 6,
         {{DEPOSITO_UTENTE, 6}}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TempFolder cartella;
        semina();
        cambia(c.azione, c.deposito, c.id);
        EXPECT_EQ(ARTICOLO_IN_MODIFICA.ID, c.id);
        for (const auto& [deposito, lotti] : giacenze()) {
            std::vector<REC_ARTICOLO> attesi = lotti;
            for (REC_ARTICOLO& l : attesi) {
                if (std::find(c.cambiati.begin(), c.cambiati.end(), std::pair{deposito, l.ID}) != c.cambiati.end())
                    l.SCADENZA = NUOVA;
            }
            const std::vector<REC_ARTICOLO> letti = files::readRecords<REC_ARTICOLO>(FILE_GIACENZE(deposito));
            ASSERT_EQ(letti.size(), attesi.size()) << deposito;
            for (std::size_t i = 0; i < letti.size(); ++i)
                EXPECT_EQ(readBytes(FILE_GIACENZE(deposito)).mid(static_cast<qsizetype>(i * sizeof(REC_ARTICOLO)),
                                                                 sizeof(REC_ARTICOLO)),
                          QByteArray(reinterpret_cast<const char*>(&attesi[i]), sizeof(REC_ARTICOLO)))
                    << "deposito " << deposito << ", lotto " << attesi[i].ID;
        }
    }
}

TEST_F(ScadenzaLotto, AWriteThatFailsAtAnyStepLeavesEveryStockFileAsItWas)
{
    expectEveryFailingStepLeavesTheFiles(semina, [](const std::function<void()>& scrive) {
        return cambia(DEPOSITO_FISCALE, CODICE_DEPOSITO::PRINCIPALE, 2, scrive);
    });
}

struct CasoSparito {
    const char* nome;
    int azione;
    std::int32_t deposito;
    std::int32_t id;
    const char* messaggio;
};

// Another workstation deleted the lot chosen, or gave its id to another lot,
// after it was chosen: the confirmation says which lot is gone and of which
// deposit, writes nothing and keeps the form open with the expiry typed.
TEST_F(ScadenzaLotto, ALotGoneMeanwhileIsToldWithItsDepositAndNothingIsWritten)
{
    const CasoSparito casi[] = {
        {"dal magazzino principale", DEPOSITO_FISCALE, CODICE_DEPOSITO::PRINCIPALE, 2,
         "Il lotto L1 di MALTO del MAGAZZINO PRINCIPALE non è più in archivio: nessun dato è stato registrato"},
        {"da un deposito della tabella", ALTRI_DEPOSITI, DEPOSITO_UTENTE, 6,
         "Il lotto L1 di MALTO del deposito CANTINA non è più in archivio: nessun dato è stato registrato"},
    };
    const std::vector<std::pair<const char*, std::function<std::vector<REC_ARTICOLO>(std::int32_t)>>> altrove = {
        {"deleted", [](std::int32_t) { return std::vector<REC_ARTICOLO>{lotto(1, "LUPPOLO", "L1")}; }},
        {"its id given to another lot",
         [](std::int32_t id) {
             return std::vector<REC_ARTICOLO>{lotto(1, "LUPPOLO", "L1"), lotto(id, "MALTO", "L9")};
         }},
    };
    for (const CasoSparito& c : casi) {
        for (const auto& [come, lotti] : altrove) {
            SCOPED_TRACE(std::string(c.nome) + ", " + come);
            TempFolder cartella;
            semina();
            std::map<QString, QByteArray> prima;
            QStringList messaggi;
            DialogScript forms;
            if (c.azione == ALTRI_DEPOSITI)
                forms.then<TFLISTVIEW>(pickRecord(c.deposito));
            forms.then<TFPROD_SCEGLI>([&](TFPROD_SCEGLI& f) {
                activate(f);
                for (int i = 0; i < f.CELENCO->count(); ++i) {
                    if (ID_RIGA_SCELTA_LOTTO(f.CELENCO->itemText(i)) == c.id)
                        chooseItem(*f.CELENCO, i);
                }
                f.DATSCA->setDayCount(NUOVA);
                f.BCONF->setFocus();
                files::writeRecords(FILE_GIACENZE(c.deposito), lotti(c.id));
                prima = folderSnapshot(cartella.path());
                MessageScript script;
                script.allowUnscripted();
                click(f.BCONF);
                for (const auto& m : script.requests())
                    messaggi << m.text;
                EXPECT_TRUE(f.isVisible());
                EXPECT_EQ(f.DATSCA->dayCount(), NUOVA) << "the expiry typed stays";
                f.reject();
            });
            ESEGUI_GESTORE(*CERCA_AZIONE(c.azione));
            EXPECT_EQ(messaggi.join(QLatin1Char('|')).toStdString(), std::string(c.messaggio));
            auto dopo = folderSnapshot(cartella.path());
            std::erase_if(dopo, [](const auto& f) { return f.first.startsWith(CARTELLA_TEMP); });
            std::erase_if(prima, [](const auto& f) { return f.first.startsWith(CARTELLA_TEMP); });
            EXPECT_TRUE(dopo == prima) << "nothing written";
        }
    }
}

TEST_F(ScadenzaLotto, TheChooserLineCarriesTheIdInItsLastSixCharacters)
{
    const REC_ARTICOLO l = articolo(4321, QStringLiteral("ABCDEFGHIJKLMNOPQRST"), QStringLiteral("LOTTO-1"),
                                    giorno(2027, 5, 31), 1234.5, [](REC_ARTICOLO& r) { r.DESCRIZIONE = "MALTO PALE"; });
    const QString riga = RIGA_SCELTA_LOTTO(l);
    EXPECT_EQ(riga, QStringLiteral("ABCDEFGHIJKLMNOPQRST lotto:LOTTO-1 scad.31/05/2027 MALTO PALE 1.234,5")
                            .leftJustified(92)
                        + QStringLiteral(" -  4321"));
    EXPECT_EQ(ID_RIGA_SCELTA_LOTTO(riga), 4321);
}

} // namespace
