// What still uses a code does not lose it: an article or a pack that a deposit's
// stock, a pack or a price list holds is neither deleted nor given another code,
// a deposit whose stock or journals hold anything is neither deleted nor
// renumbered, and a code of a table that an article, a party, a VAT rate or the
// company header names is not deleted. Each refusal names one user in Italian
// and writes nothing; driven from the menu as a user drives it.

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_LISTINI.h"
#include "masterdata/UEDITORE_TABELLA.h"
#include "masterdata/UTAB_ALTRI_DEPOSITI.h"
#include "masterdata/UTAB_CODIFICHE.h"
#include "masterdata/UTAB_COMPOSIZIONI.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/TextEdit.h"

#include "tests/masterdata/EditoriTabelle.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/Records.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <map>

namespace {

namespace azione {
constexpr int ARTICOLI_ACQUISTATI = 31; // class 2
constexpr int BIRRA_PROPRIA = 34;       // class 5
constexpr int COMPOSIZIONI = 35;
} // namespace azione

const QString IBAN = QStringLiteral("IT60X0542811101000000123456");

REC_ARTICOLO codifica(std::int32_t id, const char* codice, std::int32_t classe, const char* tipoBirra = "")
{
    return articolo(id, QString::fromLatin1(codice), [&](REC_ARTICOLO& a) {
        a.TIPO_ARTICOLO = classe;
        a.TIPO_BIRRA.setText(QString::fromLatin1(tipoBirra));
    });
}

void rigaPredefinita(std::int32_t id, const Campi<REC_DETTAGLIO>& campi)
{
    files::writeRecords(FILE_DESCRIZIONE(id), std::vector<REC_DETTAGLIO>{dettaglio(id, {}, 0, [&](REC_DETTAGLIO& d) {
                                                   d.CODICE_IVA.setText(QStringLiteral("22"));
                                                   d.VOLUME = 0.33;
                                                   campi(d);
                                               })});
}

// The tables and their users:
// - the articles BIONDA (own beer of type ALE, VAT 22, sold on account 410,1, in
//   the returnable keg FUSTO30, a component of the pack PACCO6), LUPPOLO (bought
//   on account 310,2), ROSSA (in the list of the category BAR), STOUT (120 in the
//   shop, 48 in deposit 12), WEIZEN (in the list of the customer BAR SPORT),
//   ZERO (a lot of 0.00005 in the main warehouse, nothing else) and the pack
//   PACCO6 (10 in the van);
// - the party BAR SPORT, paying by MP05, of the price-list category BAR;
// - the VAT rate ES, of nature N2.2;
// - the company header, of tax regime RF01 and account IBAN;
// - the deposits 12 (stock), 15 (a journal of 2025) and 18 (nothing).
// MP01, N4, CASSA, WEISS, PUB and the VAT rate 10 nobody names.
void semina()
{
    scriviRighe(QStringLiteral("TIPIBIRRA.TAB"), {tabella(1, "ALE", {}, {}, {12, 5}), tabella(2, "WEISS")});
    scriviRighe(QStringLiteral("ALIQIVA.TAB"), {tabella(3, "10", "Ridotta", {}, {10}), tabella(1, "22", "Ordinaria", {}, {22}),
                                                tabella(2, "ES", "Art. 10", "N2.2 - Non soggette")});
    scriviRighe(QStringLiteral("NATURA.TAB"), {tabella(1, "N2.2", "Non soggette"), tabella(2, "N4", "Esenti")});
    scriviRighe(QStringLiteral("VUOTI.TAB"), {tabella(2, "CASSA", "Cassa"), tabella(1, "FUSTO30", "Fusto", {}, {30})});
    scriviRighe(QStringLiteral("GR_RICAVI.TAB"), {tabella(1, "RICAVI", {}, {}, {410})});
    scriviRighe(QStringLiteral("CAT_RICAVI.TAB"), {tabella(1, "VENDITE BIRRA", "410 - RICAVI", {}, {410.1})});
    scriviRighe(QStringLiteral("GR_COSTI.TAB"), {tabella(1, "COSTI", {}, {}, {310})});
    scriviRighe(QStringLiteral("CAT_COSTI.TAB"), {tabella(1, "MATERIE PRIME", "310 - COSTI", {}, {310.2})});
    scriviRighe(QStringLiteral("TIPPAG.TAB"), {tabella(1, "MP01", "Contanti"), tabella(2, "MP05", "Bonifico")});
    scriviRighe(QStringLiteral("CATLISTINI.TAB"), {tabella(1, "BAR"), tabella(2, "PUB")});
    scriviRighe(QStringLiteral("REGIMI.TAB"), {tabella(1, "RF01", "Ordinario")});
    scriviRighe(QStringLiteral("CCAZIENDA.TAB"), {tabella(1, IBAN, "BPMOIT22", "Conto principale")});
    REC_SEDE intestazione = dati::INTESTAZIONE_VUOTA();
    intestazione.TPAGAM.setText(QStringLiteral("RF01"));
    intestazione.COIBAN.setText(IBAN);
    dati::SALVA_INTESTAZIONE(intestazione, std::nullopt);

    files::writeRecords(PERCORSO_DITTE(), std::vector<REC_DITTA>{ditta(7, "BAR SPORT")});
    files::writeRecords(PERCORSO_SEDE_LEGALE(7), std::vector<REC_SEDE>{sede(0, "BAR SPORT", [](REC_SEDE& s) {
                                                     s.TPAGAM.setText(QStringLiteral("MP05"));
                                                     s.LISEAN.setText(QStringLiteral("BAR"));
                                                 })});

    files::writeRecords(FILE_CODIFICHE(),
                        std::vector<REC_ARTICOLO>{codifica(1, "BIONDA", TIPO_ARTICOLO::BF, "ALE"),
                                                  codifica(2, "LUPPOLO", TIPO_ARTICOLO::MP),
                                                  codifica(3, "PACCO6", TIPO_ARTICOLO::CB),
                                                  codifica(4, "ROSSA", TIPO_ARTICOLO::PF),
                                                  codifica(5, "STOUT", TIPO_ARTICOLO::PF),
                                                  codifica(6, "WEIZEN", TIPO_ARTICOLO::PF),
                                                  codifica(7, "ZERO", TIPO_ARTICOLO::PF)});
    rigaPredefinita(1, [](REC_DETTAGLIO& d) {
        d.CONTO_VENDITE = 410.1;
        d.CAUZIONE = 1;
        d.CODICE_VUOTO.setText(QStringLiteral("FUSTO30"));
    });
    rigaPredefinita(2, [](REC_DETTAGLIO& d) { d.CONTO_ACQUISTI = 310.2; });
    for (std::int32_t id : {3, 4, 5, 6, 7})
        rigaPredefinita(id, [](REC_DETTAGLIO&) {});
    files::writeRecords(FILE_COMPOSIZIONE(3), std::vector<REC_ARTICOLO>{articolo(1, "BIONDA", [](REC_ARTICOLO& a) {
                                                  a.QUANTITA = 6;
                                              })});
    files::writeRecords(*listini::PERCORSO_LISTINO_CATEGORIA(QStringLiteral("BAR")),
                        std::vector<REC_DETTAGLIO>{dettaglio(4, "ROSSA")});
    files::writeRecords(listini::PERCORSO_LISTINO_CLIENTE(7), std::vector<REC_DETTAGLIO>{dettaglio(6, "WEIZEN")});

    files::writeRecords(datiGen(QStringLiteral("MAGAZZINI.TAB")),
                        std::vector<REC_DITTA>{ditta(1, "Cantina nord", [](REC_DITTA& d) { d.INTER1 = 12; }),
                                               ditta(3, "Deposito nuovo", [](REC_DITTA& d) { d.INTER1 = 18; }),
                                               ditta(2, "Magazzino mare", [](REC_DITTA& d) { d.INTER1 = 15; })});
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{articolo(1, "ZERO", "Z1", 0, 0.00005)});
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::SPACCIO),
                        std::vector<REC_ARTICOLO>{articolo(1, "STOUT", "S1", 0, 120)});
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::TENTATA_VENDITA),
                        std::vector<REC_ARTICOLO>{articolo(1, "PACCO6", "P1", 0, 10)});
    files::writeRecords(FILE_GIACENZE(12), std::vector<REC_ARTICOLO>{articolo(1, "ROSSA", "R1", 0, 0),
                                                                     articolo(2, "STOUT", "S1", 0, 48)});
    files::writeRecords(FILE_GIACENZE(18), std::vector<REC_ARTICOLO>{articolo(1, "STOUT", "S1", 0, -0.00005)});
    files::writeRecords(FILE_MOVIMENTI(QStringLiteral("2025"), 15),
                        std::vector<REC_ARTICOLO>{articolo(1, "ROSSA", "R1", giorno(2025, 5, 2), 3)});
    files::writeRecords(FILE_MOVIMENTI(QStringLiteral("2025"), 18), std::vector<REC_ARTICOLO>{});
}

class CodiciInUso : public EditoriTabelle {
protected:
    CodiciInUso() { semina(); }

    DialogScript script;
};

// The article or pack the user loads: the message names what holds it, its
// code cannot be changed and "Cancella" stays hidden.
struct ArticoloInUso {
    const char* codice;
    int azione;
    const char* dove;
    bool giacenza; // held by stock: told as it is shown; else when it is about to go
};

// An article held by stock is shown with where, its code and deletion locked;
// one a pack or a price list holds (many files to read) is shown free and
// refused, with where, when the user deletes it.
TEST_F(CodiciInUso, AnArticleOrPackThatStockAListOrAPackHoldsIsRefusedWithWhereAndKeepsItsCode)
{
    const ArticoloInUso casi[] = {
        {"STOUT", azione::ARTICOLI_ACQUISTATI, "giacenza nel magazzino SPACCIO AZIENDALE", true},
        {"ROSSA", azione::ARTICOLI_ACQUISTATI, "listino BAR", false},
        {"WEIZEN", azione::ARTICOLI_ACQUISTATI, "listino del cliente BAR SPORT", false},
        {"BIONDA", azione::BIRRA_PROPRIA, "componente della confezione PACCO6", false},
        {"PACCO6", azione::COMPOSIZIONI, "giacenza nel magazzino TENTATA VENDITA", true},
    };
    for (const ArticoloInUso& caso : casi) {
        SCOPED_TRACE(caso.codice);
        MessageScript avviso;
        avviso.answer(ui::Button::Ok);
        const auto prima = dataFiles(cartella.path());
        const auto utente = [&](auto& f, QPushButton* cancella) {
            scrivi(f.CODICE, QString::fromLatin1(caso.codice));
            pressEnter(f);
            EXPECT_EQ(f.CODICE->isReadOnly(), caso.giacenza);
            EXPECT_EQ(cancella->isVisible(), !caso.giacenza);
            if (!caso.giacenza) {
                EXPECT_TRUE(testiMessaggi(avviso).isEmpty());
                click(cancella);
                EXPECT_TRUE(f.modifica());
            }
        };
        if (caso.azione == azione::COMPOSIZIONI)
            useFromMenu<TFTAB_COMPOSIZIONI>(script, caso.azione,
                                            [&](TFTAB_COMPOSIZIONI& f) { utente(f, f.BCANCELLA); });
        else
            useFromMenu<TFTAB_CODIFICHE>(script, caso.azione, [&](TFTAB_CODIFICHE& f) { utente(f, f.BCANCELLA1); });
        EXPECT_EQ(testiMessaggi(avviso), QStringList{QStringLiteral("Il codice è già utilizzato non può essere "
                                                                    "cancellato: ")
                                                     + QString::fromLatin1(caso.dove)});
        EXPECT_TRUE(dataFiles(cartella.path()) == prima);
        ui::destroyForms();
    }
}

// ZERO, whose only lot is within 0.00009 of nothing, is loaded free. Another
// workstation then loads 3 into the van: the deletion and a new code are
// refused with where, and nothing is written. LUPPOLO, held by nothing, goes.
TEST_F(CodiciInUso, StockArrivedSinceTheArticleWasLoadedRefusesItsDeletionAndItsNewCode)
{
    MessageScript avvisi;
    avvisi.answer(ui::Button::Ok).answer(ui::Button::Ok);
    std::map<QString, QByteArray> prima;
    useFromMenu<TFTAB_CODIFICHE>(script, azione::ARTICOLI_ACQUISTATI, [&](TFTAB_CODIFICHE& f) {
        scrivi(f.CODICE, QStringLiteral("ZERO"));
        pressEnter(f);
        ASSERT_TRUE(f.BCANCELLA1->isVisible());
        EXPECT_FALSE(f.CODICE->isReadOnly());
        files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::TENTATA_VENDITA),
                            std::vector<REC_ARTICOLO>{articolo(1, "PACCO6", "P1", 0, 10), articolo(2, "ZERO", "Z1", 0, 3)});
        prima = dataFiles(cartella.path());
        click(f.BCANCELLA1);
        EXPECT_TRUE(f.modifica());
        scrivi(f.CODICE, QStringLiteral("ZERO2"));
        f.BCONF->setFocus();
        click(f.BCONF);
        EXPECT_TRUE(f.modifica());
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));
    });
    EXPECT_EQ(testiMessaggi(avvisi),
              (QStringList{QStringLiteral("Il codice è già utilizzato non può essere cancellato: giacenza nel "
                                          "magazzino TENTATA VENDITA"),
                           QStringLiteral("Il codice è già utilizzato non può essere modificato: giacenza nel "
                                          "magazzino TENTATA VENDITA")}));
    EXPECT_TRUE(dataFiles(cartella.path()) == prima);

    ui::destroyForms();
    useFromMenu<TFTAB_CODIFICHE>(script, 29, [&](TFTAB_CODIFICHE& f) {
        scrivi(f.CODICE, QStringLiteral("LUPPOLO"));
        pressEnter(f);
        ASSERT_TRUE(f.BCANCELLA1->isVisible());
        click(f.BCANCELLA1);
        EXPECT_FALSE(f.modifica());
    });
    EXPECT_FALSE(dati::CERCA_ARTICOLO(1, articolo(0, "LUPPOLO"), FILE_CODIFICHE()).trovato);
}

// Deposit 12 holds 48 units of STOUT, deposit 15 a journal of 2025: neither is
// deleted nor given another number. Deposit 18, whose stock nets to nothing and
// whose journal is empty, takes a new number.
TEST_F(CodiciInUso, ADepositThatHoldsStockOrMovementsKeepsItsNumberAndStays)
{
    MessageScript avvisi;
    avvisi.allowUnscripted();
    const auto prima = dataFiles(cartella.path());
    QStringList attesi;
    useFromMenu<TFTAB_ALTRI_DEPOSITI>(script, voce::ALTRI_DEPOSITI, [&](TFTAB_ALTRI_DEPOSITI& f) {
        scriviEAvanti(f, QStringLiteral("12"));
        ASSERT_TRUE(f.BCANCELLA->isVisible());
        click(f.BCANCELLA);
        EXPECT_TRUE(f.BCANCELLA->isVisible()) << "the deposit stays on display";
        attesi << QStringLiteral("Il magazzino è già utilizzato non può essere cancellato: giacenza di STOUT");
        EXPECT_EQ(testiMessaggi(avvisi), attesi);

        scrivi(f.INTER1, QStringLiteral("13"));
        f.BCONF->setFocus();
        EXPECT_EQ(focusedControl(f), QStringLiteral("INTER1"));
        attesi << QStringLiteral("Il magazzino è già utilizzato non può cambiare numero: giacenza di STOUT");
        EXPECT_EQ(testiMessaggi(avvisi), attesi);
        click(f.BSVUOTA);

        scriviEAvanti(f, QStringLiteral("15"));
        click(f.BCANCELLA);
        attesi << QStringLiteral("Il magazzino è già utilizzato non può essere cancellato: movimenti del 2025");
        EXPECT_EQ(testiMessaggi(avvisi), attesi);
    });
    EXPECT_EQ(testiMessaggi(avvisi), attesi);
    EXPECT_TRUE(dataFiles(cartella.path()) == prima);

    ui::destroyForms();
    useFromMenu<TFTAB_ALTRI_DEPOSITI>(script, voce::ALTRI_DEPOSITI, [&](TFTAB_ALTRI_DEPOSITI& f) {
        scriviEAvanti(f, QStringLiteral("18"));
        scrivi(f.INTER1, QStringLiteral("19"));
        f.BCONF->setFocus();
        click(f.BCONF);
    });
    EXPECT_EQ(testiMessaggi(avvisi), attesi) << "no word more";
    const auto d = depositi();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[1].INTER1, 19);
}

// The code the user deletes in its table, and who names it.
struct CodiceUsato {
    const char* nome;
    int azione;
    const char* chiave;
    const char* utilizzatore; // empty: nobody, it goes
    const char* file;
};

class CodiceUsatoDaQualcuno : public CodiciInUso, public testing::WithParamInterface<CodiceUsato> {};

TEST_P(CodiceUsatoDaQualcuno, IsNotDeletedAndTheMessageNamesOneUser)
{
    const CodiceUsato& caso = GetParam();
    MessageScript avviso;
    avviso.allowUnscripted();
    const QString file = QString::fromLatin1(caso.file);
    const std::size_t righePrima = righe(file).size();
    std::map<QString, QByteArray> prima;
    useFromMenu<TFEDITORE_TABELLA<REC_TABELLA>>(script, caso.azione, [&](TFEDITORE_TABELLA<REC_TABELLA>& f) {
        scriviEAvanti(f, QString::fromLatin1(caso.chiave));
        ASSERT_TRUE(f.BCANCELLA->isVisible()) << "the row is on display";
        prima = dataFiles(cartella.path());
        click(f.BCANCELLA);
    });
    if (*caso.utilizzatore == '\0') {
        EXPECT_EQ(testiMessaggi(avviso), QStringList());
        EXPECT_EQ(righe(file).size(), righePrima - 1);
        return;
    }
    EXPECT_EQ(testiMessaggi(avviso), QStringList{QStringLiteral("ATTENZIONE! Il codice è utilizzato ")
                                                 + QString::fromUtf8(caso.utilizzatore)
                                                 + QStringLiteral(": non è possibile CANCELLARLO")});
    EXPECT_TRUE(dataFiles(cartella.path()) == prima);
}

INSTANTIATE_TEST_SUITE_P(
    Tabelle, CodiceUsatoDaQualcuno,
    testing::Values(
        CodiceUsato{"AliquotaIva", voce::ALIQUOTE_IVA, "22", "dall'articolo BIONDA", "ALIQIVA.TAB"},
        CodiceUsato{"AliquotaIvaDiNessuno", voce::ALIQUOTE_IVA, "10", "", "ALIQIVA.TAB"},
        CodiceUsato{"Natura", voce::NATURA, "N2.2", "dall'aliquota IVA ES", "NATURA.TAB"},
        CodiceUsato{"NaturaDiNessuno", voce::NATURA, "N4", "", "NATURA.TAB"},
        CodiceUsato{"Vuoto", voce::VUOTI, "FUSTO30", "dall'articolo BIONDA", "VUOTI.TAB"},
        CodiceUsato{"TipoDiBirra", voce::TIPI_BIRRA, "ALE", "dall'articolo BIONDA", "TIPIBIRRA.TAB"},
        CodiceUsato{"ContoVendite", voce::CATEGORIE_RICAVI, "410,1", "dall'articolo BIONDA", "CAT_RICAVI.TAB"},
        CodiceUsato{"ContoAcquisti", voce::CATEGORIE_COSTI, "310,2", "dall'articolo LUPPOLO", "CAT_COSTI.TAB"},
        CodiceUsato{"ModalitaPagamento", voce::MODALITA_PAGAMENTO, "MP05", "dalla ditta BAR SPORT", "TIPPAG.TAB"},
        CodiceUsato{"ModalitaPagamentoDiNessuno", voce::MODALITA_PAGAMENTO, "MP01", "", "TIPPAG.TAB"},
        CodiceUsato{"CategoriaListino", voce::CATEGORIE_LISTINI, "BAR", "dalla ditta BAR SPORT", "CATLISTINI.TAB"},
        CodiceUsato{"RegimeFiscale", voce::REGIMI_FISCALI, "RF01", "dall'intestazione aziendale", "REGIMI.TAB"},
        CodiceUsato{"ContoCorrente", voce::CONTI_CORRENTI, "IT60X0542811101000000123456",
                    "dall'intestazione aziendale", "CCAZIENDA.TAB"}),
    [](const testing::TestParamInfo<CodiceUsato>& info) { return std::string(info.param.nome); });

} // namespace
