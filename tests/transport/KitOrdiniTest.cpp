// What the order and pro forma editors share, without their forms: the products
// of the summary, the stock warning of a line, the lines of a document being
// modified, the deposits an order is offered and the destination of a customer.

#include "transport/UKIT_ORDINI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include "tests/support/Records.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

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

} // namespace test_kit_ordini
