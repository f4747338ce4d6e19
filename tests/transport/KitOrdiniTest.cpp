// What the order and pro forma editors share, without their forms: the products
// of the summary, the stock warning of a line, the lines of a document being
// modified, the deposits an order is offered and the destination of a customer;
// the lots an order sets aside and its delivery releases, never left below zero,
// on one workstation and on two.

#include "transport/UDOC_CANCELLA_TRASPORTO.h"
#include "transport/UKIT_EVASIONE_ORDINI.h"
#include "transport/UKIT_ORDINI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "platform/files/FileError.h"
#include "platform/files/FileFacts.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Dialogs.h"
#include "sales/UKIT_DIFFERITA.h"

#include "tests/support/Records.h"
#include "tests/support/Registers.h"
#include "tests/support/TempFolder.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace test_kit_ordini {

REC_DETTAGLIO riga(std::int32_t id, double quantita, double omaggi, double reso, double prezzo = 0,
                   const Campi<REC_DETTAGLIO>& campi = {})
{
    return record<REC_DETTAGLIO>(id, [&](REC_DETTAGLIO& d) {
        d.TIPO_ARTICOLO = 5;
        d.CODICE = "BIONDA-33";
        d.LOTTO = "L1";
        d.UNITA_MISURA = "PZ";
        d.DESCRIZIONE = "BIONDA 33 CL";
        d.QUANTITA = quantita;
        d.OMAGGI = omaggi;
        d.RESO = reso;
        d.PREZZO = prezzo;
        if (campi)
            campi(d);
    });
}

TEST(KitOrdini, TheSummaryCountsGiftsAsProductsAndOnlyTheQuantityLessReturnsAtTheNetPrice)
{
    struct Caso {
        const char* nome;
        REC_DETTAGLIO riga;
        double prodotti;
        double imponibile;
        const char* testo;
    };
    const Caso casi[] = {
        {"two discounts one after the other",
         riga(1, 1, 0, 0, 100, [](REC_DETTAGLIO& d) { d.SCONTO1 = 10; d.SCONTO2 = 10; }), 1, 81,
         " - 1 - PZ 1 cod.BIONDA-33 -  - lotto: L1 - BIONDA 33 CL"},
        {"gifts and returns", riga(1, 6, 1, 2, 2), 7, 8,
         " - 1 - PZ 6 + omaggi: 1 - reso: 2 cod.BIONDA-33 -  - lotto: L1 - BIONDA 33 CL"},
        {"returns beyond the quantity count nothing", riga(1, 1, 3, 2, 5), 4, 0,
         " - 1 - PZ 1 + omaggi: 3 - reso: 2 cod.BIONDA-33 -  - lotto: L1 - BIONDA 33 CL"},
        {"gifts alone", riga(1, 0, 2, 0, 5), 2, 0, " - 1 - PZ 0 + omaggi: 2 cod.BIONDA-33 -  - lotto: L1 - BIONDA 33 CL"},
        {"a typed line has no lot",
         riga(1, 2, 0, 0, 7.5, [](REC_DETTAGLIO& d) { d.CODICE = "+1"; d.LOTTO = ""; d.DESCRIZIONE = "Trasporto"; }), 2,
         15, " - 1 - PZ 2 cod.+1 -  - Trasporto"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const auto r = dati::RIEPILOGO_RIGHE_ORDINE({riga(9, 0, 0, 0, 50), c.riga});
        EXPECT_DOUBLE_EQ(r.prodotti, c.prodotti);
        EXPECT_NEAR(r.imponibile, c.imponibile, 1e-9);
        ASSERT_EQ(r.righe.size(), 4) << "a row of nothing is no product";
        EXPECT_EQ(r.righe[1].toStdString(), c.testo);
    }
}

TEST(KitOrdini, OnlyAStockedLineBeyondWhatItMayTakeIsWarned)
{
    struct Caso {
        const char* nome;
        REC_DETTAGLIO riga;
        bool avviso;
    };
    const auto disponibile = [](double x, std::int32_t classe = 5) {
        return [=](REC_DETTAGLIO& d) {
            d.DISPONIBILE = x;
            d.TIPO_ARTICOLO = classe;
        };
    };
    const Caso casi[] = {
        {"within", riga(1, 9, 1, 0, 0, disponibile(10)), false},
        {"beyond", riga(1, 9, 1.0001, 0, 0, disponibile(10)), true},
        {"returns make room", riga(1, 10, 2, 2, 0, disponibile(10)), false},
        {"a service", riga(1, 100, 0, 0, 0, disponibile(0, 4)), false},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(!dati::AVVISO_GIACENZA(c.riga).isEmpty(), c.avviso) << c.nome;
    EXPECT_EQ(dati::AVVISO_GIACENZA(casi[1].riga), QStringLiteral("Quantità superiore alla giacenza"));
}

TEST(KitOrdini, TheLinesOfAModifiedDocumentAreAvailableForWhatTheyTake)
{
    TempFolder cartella;
    files::writeRecords(FILE_DETTAGLI_DOCUMENTO(),
                        std::vector<REC_DETTAGLIO>{riga(1, 6, 1, 2), riga(2, 0, 0, 0), riga(3, 0, 0, 1)});
    dati::PREPARA_RIGHE_IN_MODIFICA();
    const auto daModificare = files::readRecords<REC_DETTAGLIO>(FILE_DAMODIFICARE());
    ASSERT_EQ(daModificare.size(), 2u) << "a line of nothing is no part of the old version";
    EXPECT_EQ(daModificare[0].ID, 1);
    EXPECT_EQ(daModificare[0].DISPONIBILE, 0);
    EXPECT_EQ(daModificare[1].ID, 3);
    const auto dettagli = files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO());
    ASSERT_EQ(dettagli.size(), 3u);
    EXPECT_EQ(dettagli[0].DISPONIBILE, 5);
    EXPECT_EQ(dettagli[1].DISPONIBILE, 0);
}

TEST(KitOrdini, TheDepositsOfAnOrderAreTheMainWarehouseTheShopAndTheOthersButNeverVanSales)
{
    TempFolder cartella;
    const auto codici = [] {
        std::vector<std::int32_t> out;
        for (const REC_DITTA& d : dati::CREA_ELENCO_MAGAZZINI_ORDINI())
            out.push_back(d.INTER1);
        return out;
    };
    EXPECT_EQ(codici(), (std::vector<std::int32_t>{0, 10000})) << "without a list of deposits";
    files::ensureFolderTree(CARTELLA_DATI_GEN);
    files::writeRecords(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB")),
                        std::vector<REC_DITTA>{ditta(7, QStringLiteral("DEPOSITO NORD"), [](REC_DITTA& d) {
                            d.INTER1 = 40000;
                        })});
    EXPECT_EQ(codici(), (std::vector<std::int32_t>{0, 10000, 40000}));
    const auto scritti = files::readRecords<REC_DITTA>(FILE_TEMP(QStringLiteral("MAGAZZINI.TAB")));
    ASSERT_EQ(scritti.size(), 3u);
    EXPECT_EQ(scritti[0].RAGSOC.text().trimmed(), QStringLiteral("MAGAZZINO PRINCIPALE"));
    EXPECT_EQ(scritti[1].ID, 10000);
    EXPECT_EQ(scritti[2].ID, 7) << "a deposit of the list as it is";
}

TEST(KitOrdini, TheDestinationIsTheFirstDefaultSeatElseTheCustomerWithTheFirstSeatsTelephone)
{
    TempFolder cartella;
    files::ensureFolderTree(CARTELLA_DITTE);
    REC_DOCUMENTO documento = dati::nuovo<REC_DOCUMENTO>();
    documento.CODICE_DITTA = 1;
    documento.RAGIONE_SOCIALE = "BIRRERIA ROSSI";
    REC_DATI_DOCUMENTO generali = dati::nuovo<REC_DATI_DOCUMENTO>();
    generali.CAP = "14100";
    generali.LOCALITA = "ASTI";
    const REC_SEDE legale = sede(0, QStringLiteral("BIRRERIA ROSSI"), [](REC_SEDE& s) { s.TELEFO = "0141 1"; });
    const auto destinazione = [&] {
        return dati::DESTINAZIONE_DEL_CLIENTE(documento, generali, legale).join(QLatin1Char('|')).toStdString();
    };
    EXPECT_EQ(destinazione(), "BIRRERIA ROSSI|14100 ASTI|Tel. 0141 1") << "no seats: the legal seat's telephone";
    const auto operativa = [](std::int32_t id, const char* nome, std::int32_t predefinita, const char* telefono) {
        return sede(id, QString::fromLatin1(nome), [=](REC_SEDE& s) {
            s.INTER1 = predefinita;
            s.TELEFO = telefono;
            s.INDIRI = "VIA PO";
        });
    };
    files::writeRecords(PERCORSO_SEDI_OPERATIVE(1),
                        std::vector<REC_SEDE>{operativa(1, "NORD", 0, ""), operativa(2, "SUD", 0, "02 2")});
    EXPECT_EQ(destinazione(), "BIRRERIA ROSSI|14100 ASTI") << "the first seat's telephone, none";
    files::writeRecords(PERCORSO_SEDI_OPERATIVE(1),
                        std::vector<REC_SEDE>{operativa(1, "NORD", 0, "011 1"), operativa(2, "SUD", 1, "02 2"),
                                              operativa(3, "EST", 1, "")});
    EXPECT_EQ(destinazione(), "SUD|VIA PO|Tel. 02 2") << "the first default seat";
}

// ---- the lots an order sets aside ----

const double MARZO_5 = giorno(2024, 3, 5);
const double MARZO_20 = giorno(2024, 3, 20);
constexpr std::int32_t ROSSI = 1;

// A beer line of an order or of its delivery: `quantita` of BIONDA-33, lot `lotto`.
REC_DETTAGLIO birra(std::int32_t id, double quantita, const char* lotto = "L1", double omaggi = 0)
{
    return riga(id, quantita, omaggi, 0, 2, [&](REC_DETTAGLIO& d) {
        d.LOTTO = lotto;
        d.SCADENZA_LOTTO = giorno(2027, 6, 30);
        d.CODICE_IVA = "22";
        d.ALIQUOTA_IVA = 22;
    });
}

// The order editor's buffers of a new order of the main warehouse, as its pages leave them.
void componiOrdine(std::int32_t numero, const std::vector<REC_DETTAGLIO>& righe)
{
    AZZERA_DOCUMENTO(DOCUMENTO_CORRENTE);
    DOCUMENTO = documento(0, numero, MARZO_5, [](REC_DOCUMENTO& d) {
        d.TIPO = 17;
        d.CODICE_DITTA = ROSSI;
        d.RAGIONE_SOCIALE = "BIRRERIA ROSSI";
        d.MAGAZZINO_SCARICO = CODICE_DEPOSITO::PRINCIPALE;
        d.MAGAZZINO_CARICO = CODICE_DEPOSITO::ORDINI;
    });
    RIEMPI_SPAZI_DOCUMENTO(DOCUMENTO);
    DATI_DOCUMENTO = datiDocumento();
    DEPOSITO_DOCUMENTO = CODICE_DEPOSITO::PRINCIPALE;
    files::writeRecords(FILE_DETTAGLI_DOCUMENTO(), righe);
    files::writeRecords(FILE_DAMODIFICARE(), std::vector<REC_DETTAGLIO>{});
}

// The editor's confirmation; the refusal's text, empty when saved.
QString confermaOrdine()
{
    return CONFERMA_ORDINE() ? QString() : ERRORE_REGISTRAZIONE;
}

REC_DOCUMENTO ordine(std::int32_t numero, const std::vector<REC_DETTAGLIO>& righe)
{
    componiOrdine(numero, righe);
    const QString rifiuto = confermaOrdine();
    EXPECT_TRUE(rifiuto.isEmpty()) << rifiuto.toStdString();
    return DOCUMENTO;
}

// The editor opened on a stored order by the chooser, its lines changed to `righe`.
void modificaOrdine(const REC_DOCUMENTO& salvato, const std::vector<REC_DETTAGLIO>& righe)
{
    DOCUMENTO_CORRENTE = salvato;
    DOCUMENTO = salvato;
    DATI_DOCUMENTO = datiDocumento();
    DEPOSITO_DOCUMENTO = salvato.MAGAZZINO_SCARICO;
    files::writeRecords(FILE_DETTAGLI_DOCUMENTO(),
                        files::readRecords<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(salvato, false, "DTT")));
    dati::PREPARA_RIGHE_IN_MODIFICA();
    files::writeRecords(FILE_DETTAGLI_DOCUMENTO(), righe);
}

// What another workstation does, with its own work files and buffers.
void altraPostazione(const std::function<void()>& lavoro)
{
    const QString temp = CARTELLA_TEMP;
    const REC_DOCUMENTO documento = DOCUMENTO, corrente = DOCUMENTO_CORRENTE;
    const REC_DATI_DOCUMENTO generali = DATI_DOCUMENTO;
    CARTELLA_TEMP = files::joinPath(CARTELLA_BASE, QStringLiteral("TEMP_ALTRA"));
    QDir().mkpath(CARTELLA_TEMP);
    lavoro();
    CARTELLA_TEMP = temp;
    DOCUMENTO = documento;
    DOCUMENTO_CORRENTE = corrente;
    DATI_DOCUMENTO = generali;
    DEPOSITO_DOCUMENTO = CODICE_DEPOSITO::PRINCIPALE;
}

// The article and its lot L1 of `quantita` in the main warehouse.
void seminaLotto(double quantita)
{
    files::writeRecords(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("CODIFICHE.TAB")),
                        std::vector<REC_ARTICOLO>{articolo(1, QStringLiteral("BIONDA-33"), [](REC_ARTICOLO& a) {
                            a.TIPO_ARTICOLO = 5;
                        })});
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{articolo(1, QStringLiteral("BIONDA-33"), QStringLiteral("L1"),
                                                           giorno(2027, 6, 30), quantita, [](REC_ARTICOLO& a) {
                                                               a.TIPO_ARTICOLO = 5;
                                                           })});
}

std::string lotti()
{
    return lottiDelDeposito(CODICE_DEPOSITO::PRINCIPALE) + " # " + lottiDelDeposito(CODICE_DEPOSITO::ORDINI);
}

// An order sets aside no more than its lot holds when it is saved, whatever the
// lot held when its lines were typed; a modification counts back in what the
// order held, and is refused when the order was delivered or changed on another
// workstation since it was opened. Nothing is written on a refusal.
TEST(GiacenzaOrdini, AnOrderTakingMoreThanItsLotHoldsAtTheSaveIsRefused)
{
    const std::string scoperto = "Quantità superiore alla giacenza: BIONDA-33 lotto L1 nel deposito MAGAZZINO PRINCIPALE ";
    const std::string cambiato = "Ordine n. 1 del 05/03/2024 già evaso, cancellato o modificato da un'altra postazione: "
                                 "modifica non registrata. Riapri l'ordine per vederlo come è ora.";
    struct Caso {
        const char* nome;
        std::function<void()> prima; // on a lot of 10
        std::function<void()> ordine;
        std::string messaggio;
    };
    const std::vector<Caso> casi = {
        {"12 on a lot of 10", [] {}, [] { componiOrdine(1, {birra(1, 12)}); }, scoperto + "(giacenza 10, richiesta 12)"},
        {"gifts count", [] {}, [] { componiOrdine(1, {birra(1, 9, "L1", 2)}); }, scoperto + "(giacenza 10, richiesta 11)"},
        {"two lines of one lot", [] {}, [] { componiOrdine(1, {birra(1, 6), birra(2, 5)}); },
         scoperto + "(giacenza 10, richiesta 11)"},
        {"a lot that is not in the deposit", [] {}, [] { componiOrdine(1, {birra(1, 1, "L9")}); },
         "Quantità superiore alla giacenza: BIONDA-33 lotto L9 nel deposito MAGAZZINO PRINCIPALE (giacenza 0, "
         "richiesta 1)"},
        {"the lot set aside by another order since the lines were typed",
         [] { ordine(1, {birra(1, 6)}); }, [] { componiOrdine(2, {birra(1, 5)}); },
         scoperto + "(giacenza 4, richiesta 5)"},
        {"a modification beyond what the order held and the lot holds",
         [] {
             const REC_DOCUMENTO primo = ordine(1, {birra(1, 6)});
             ordine(2, {birra(1, 3)});
             modificaOrdine(primo, {birra(1, 8)});
         },
         [] {}, scoperto + "(giacenza 7, richiesta 8)"},
        {"a modification of an order delivered since it was opened",
         [] {
             const REC_DOCUMENTO primo = ordine(1, {birra(1, 6)});
             modificaOrdine(primo, {birra(1, 5)});
             const QString registro = registri::registro(QStringLiteral("ORDINI"), 2024);
             auto ordini = files::readRecords<REC_DOCUMENTO>(registro);
             ordini[0].NUMERO_COLLEGATO = 3;
             ordini[0].DATA_COLLEGATA = MARZO_20;
             files::writeRecords(registro, ordini);
         },
         [] {}, cambiato},
        {"a modification of an order changed on another workstation since it was opened",
         [] {
             const REC_DOCUMENTO primo = ordine(1, {birra(1, 6)});
             modificaOrdine(primo, {birra(1, 9)});
             altraPostazione([&] {
                 modificaOrdine(primo, {birra(1, 2)});
                 EXPECT_EQ(confermaOrdine().toStdString(), "");
             });
         },
         [] {}, cambiato},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TempFolder cartella;
        seminaLotto(10);
        c.prima();
        c.ordine();
        const auto prima = dataFiles(cartella.path());
        EXPECT_EQ(confermaOrdine().toStdString(), c.messaggio);
        EXPECT_EQ(dataFiles(cartella.path()), prima);
    }
}

// What a user must be able to do stays: all the lot, a quantity lowered or kept
// on a lot set aside to its last piece, a typed line, gifts within the lot.
TEST(GiacenzaOrdini, OrdersWithinTheLotAndLoweredOnesAreSaved)
{
    struct Caso {
        const char* nome;
        std::function<void()> lavoro;
        const char* lotti;
    };
    const std::vector<Caso> casi = {
        {"all the lot", [] { ordine(1, {birra(1, 10)}); }, "BIONDA-33/L1:0 # BIONDA-33/L1:10"},
        {"gifts within the lot", [] { ordine(1, {birra(1, 8, "L1", 2)}); }, "BIONDA-33/L1:0 # BIONDA-33/L1:10"},
        {"lowered on an exhausted lot",
         [] {
             modificaOrdine(ordine(1, {birra(1, 10)}), {birra(1, 4)});
             EXPECT_EQ(confermaOrdine().toStdString(), "");
         },
         "BIONDA-33/L1:6 # BIONDA-33/L1:4"},
        {"kept, a typed line added",
         [] {
             REC_DETTAGLIO trasporto = riga(2, 1, 0, 0, 10, [](REC_DETTAGLIO& d) {
                 d.TIPO_ARTICOLO = TIPO_ARTICOLO::SV;
                 d.CODICE = "+2";
                 d.LOTTO = "";
             });
             modificaOrdine(ordine(1, {birra(1, 10)}), {birra(1, 10), trasporto});
             EXPECT_EQ(confermaOrdine().toStdString(), "");
         },
         "BIONDA-33/L1:0 # BIONDA-33/L1:10"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TempFolder cartella;
        seminaLotto(10);
        c.lavoro();
        EXPECT_EQ(lotti(), c.lotti);
    }
}

// The delivery editor's work files and buffers: a DDT of the customer's one
// open order, composed.
void componiConsegna()
{
    dati::RACCOGLI_ORDINI(MARZO_20, false);
    dati::ELENCA_ORDINI(ROSSI, MARZO_20);
    files::writeRecords(dati::FILE_APPO_DETTAGLI(), std::vector<REC_DETTAGLIO>{});
    EXPECT_EQ(dati::COMPONI_ORDINI({true}).esito, dati::Composizione::COMPOSTA);
    AZZERA_DOCUMENTO(DOCUMENTO_CORRENTE);
    DOCUMENTO = documento(0, 1, MARZO_20, [](REC_DOCUMENTO& d) {
        d.TIPO = 2;
        d.CODICE_DITTA = ROSSI;
        d.RAGIONE_SOCIALE = "BIRRERIA ROSSI";
        d.MAGAZZINO_SCARICO = CODICE_DEPOSITO::PRINCIPALE;
        d.MAGAZZINO_CARICO = -1;
    });
    RIEMPI_SPAZI_DOCUMENTO(DOCUMENTO);
    DATI_DOCUMENTO = datiDocumento();
    DEPOSITO_DOCUMENTO = CODICE_DEPOSITO::PRINCIPALE;
}

// The delivery of an order composed, then the order changed on another
// workstation before the confirmation: the document would release what the
// order no longer holds (10 -> 8: two more than 30000 holds of it; 10 -> 12:
// two left set aside for an order marked delivered). It is refused, saying the
// order changed, with nothing written; composed again it releases what the
// order holds. An order changed in its notes only is delivered.
TEST(GiacenzaOrdini, ADeliveryOfAnOrderChangedSinceItWasComposedIsRefused)
{
    struct Caso {
        const char* nome;
        double ora; // what the other workstation leaves in the order
        std::string messaggio;
        const char* consegnati;
    };
    const std::string cambiato = "Ordine n. 1 del 05/03/2024 modificato da un'altra postazione dopo la composizione "
                                 "della consegna (BIONDA-33 lotto L1: accantonati ora ";
    const std::string resto = "): consegna non registrata. Torna ai dettagli per ricomporla dagli ordini come sono ora.";
    const std::vector<Caso> casi = {
        {"10 -> 8", 8, cambiato + "8, nel documento 10" + resto, "BIONDA-33/L1:12 # BIONDA-33/L1:0"},
        {"10 -> 12", 12, cambiato + "12, nel documento 10" + resto, "BIONDA-33/L1:8 # BIONDA-33/L1:0"},
        {"the same 10", 10, "", "BIONDA-33/L1:10 # BIONDA-33/L1:0"},
    };
    const auto componi = componiConsegna;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TempFolder cartella;
        seminaLotto(20);
        const REC_DOCUMENTO salvato = ordine(1, {birra(1, 10)});
        componi();
        altraPostazione([&] {
            modificaOrdine(salvato, {birra(1, c.ora)});
            DATI_DOCUMENTO.NOTE = "Citofonare";
            EXPECT_EQ(confermaOrdine().toStdString(), "");
        });
        if (!c.messaggio.empty()) {
            const auto prima = dataFiles(cartella.path());
            EXPECT_FALSE(dati::EVADI_ORDINI());
            EXPECT_EQ(ERRORE_REGISTRAZIONE.toStdString(), c.messaggio);
            EXPECT_EQ(dataFiles(cartella.path()), prima);
            componi();
        }
        EXPECT_TRUE(dati::EVADI_ORDINI()) << ERRORE_REGISTRAZIONE.toStdString();
        EXPECT_EQ(lotti(), c.consegnati);
        EXPECT_EQ(files::readRecords<REC_DOCUMENTO>(registri::registro(QStringLiteral("ORDINI"), 2024)).at(0)
                      .NUMERO_COLLEGATO,
                  1);
    }
}

// An open order deleted from the list its chooser read: when it was delivered
// or changed on another workstation since, giving back what the list says
// would take from the orders deposit goods it no longer holds. Refused, with
// nothing written; as it is now, it is deleted and its goods go back.
TEST(GiacenzaOrdini, ADeletionOfAnOrderDeliveredOrChangedSinceItWasListedIsRefused)
{
    const std::string cambiato = "Ordine n. 1 del 05/03/2024 già evaso, cancellato o modificato da un'altra "
                                 "postazione: cancellazione non registrata. Riapri l'ordine per vederlo come è ora.";
    struct Caso {
        const char* nome;
        std::function<void(const REC_DOCUMENTO&)> altrove;
        std::string messaggio;
        const char* lotti;
    };
    const std::vector<Caso> casi = {
        {"delivered",
         [](const REC_DOCUMENTO&) {
             componiConsegna();
             EXPECT_TRUE(dati::EVADI_ORDINI()) << ERRORE_REGISTRAZIONE.toStdString();
         },
         cambiato, "BIONDA-33/L1:4 # BIONDA-33/L1:0"},
        {"6 -> 2",
         [](const REC_DOCUMENTO& salvato) {
             modificaOrdine(salvato, {birra(1, 2)});
             EXPECT_EQ(confermaOrdine().toStdString(), "");
         },
         cambiato, "BIONDA-33/L1:8 # BIONDA-33/L1:2"},
        {"as it was", [](const REC_DOCUMENTO&) {}, "", "BIONDA-33/L1:10 # BIONDA-33/L1:0"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TempFolder cartella;
        seminaLotto(10);
        const REC_DOCUMENTO salvato = ordine(1, {birra(1, 6)});
        // the deletion form handed the order by its chooser
        DOCUMENTO_CORRENTE = salvato;
        DOCUMENTO = salvato;
        files::writeRecords(FILE_DAMODIFICARE(),
                            files::readRecords<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(salvato, false, "DTT")));
        altraPostazione([&] { c.altrove(salvato); });
        const auto prima = dataFiles(cartella.path());
        DOCUMENTO_CORRENTE = salvato;
        QString rifiuto;
        try {
            dati::CANCELLA_DOCUMENTO_TRASPORTO();
        } catch (const files::WorkAbandoned&) {
            rifiuto = ERRORE_REGISTRAZIONE;
        }
        EXPECT_EQ(rifiuto.toStdString(), c.messaggio);
        if (!c.messaggio.empty())
            EXPECT_EQ(dataFiles(cartella.path()), prima);
        EXPECT_EQ(lotti(), c.lotti);
    }
}

// Two workstations set aside 15 orders of 1 each from one lot of 20 at the same
// time: 20 are saved, the others refused; the lot ends at 0, never below, and
// the orders deposit holds what the saved orders set aside.
TEST(GiacenzaOrdini, TwoWorkstationsSetAsideNoMoreThanTheLotHolds)
{
    TempFolder cartella;
    seminaLotto(20);
    constexpr int ORDINI_PER_POSTAZIONE = 15;
    expectEveryWorkstationEndsWell(
        2,
        [&](int p) {
            CARTELLA_TEMP = files::joinPath(CARTELLA_BASE, QStringLiteral("TEMP_%1").arg(p));
            QDir().mkpath(CARTELLA_TEMP);
            files::setFactsFile(files::joinPath(CARTELLA_TEMP, QStringLiteral("ARCHIVI.FAT")));
            ui::setMessageHook([](const ui::MessageRequest& r) {
                return r.kind == ui::MessageKind::Question ? ui::Button::No : ui::Button::Ok;
            });
            int esito = 0;
            for (int i = 1; i <= ORDINI_PER_POSTAZIONE; ++i) {
                componiOrdine(p * 100 + i, {birra(1, 1)});
                if (!CONFERMA_ORDINE() && !ERRORE_REGISTRAZIONE.startsWith(QStringLiteral("Quantità superiore")))
                    esito = 1;
            }
            return esito;
        },
        "a save failed otherwise than refused");
    EXPECT_EQ(files::readRecords<REC_DOCUMENTO>(registri::registro(QStringLiteral("ORDINI"), 2024)).size(), 20u);
    EXPECT_EQ(lotti(), "BIONDA-33/L1:0 # BIONDA-33/L1:20");
}

} // namespace test_kit_ordini

