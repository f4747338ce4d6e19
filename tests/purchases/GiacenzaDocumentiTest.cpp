// Stock by lot and deposit through the saves, modifications and deletions of
// transport documents, delivery notes and goods-in, driven through the routines
// their forms call: the editors' confirmation (CONFERMA_DOCUMENTO), the deletion
// of a transport document and of a purchase document. A lot never ends below
// zero: the save that takes more than a lot holds, the deletion or modification
// that takes back goods already passed on or used, are refused with nothing
// written; an invoiced document is not deleted.

#include "purchases/UACQ_CANCELLA.h"
#include "transport/UDOC_CANCELLA_TRASPORTO.h"
#include "sales/UFAT_CANCELLA.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include "tests/support/Records.h"
#include "tests/support/Registers.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace test_giacenza_documenti {

using registri::leggi;

const double MARZO_5 = giorno(2024, 3, 5);
const double MARZO_6 = giorno(2024, 3, 6);

REC_DETTAGLIO riga(std::int32_t id, const char* codice, const char* lotto, double quantita,
                   std::int32_t classe = TIPO_ARTICOLO::BF)
{
    return dettaglio(id, QString::fromLatin1(codice), quantita, [&](REC_DETTAGLIO& d) {
        d.TIPO_ARTICOLO = classe;
        d.LOTTO.setText(QString::fromLatin1(lotto));
        d.PREZZO = 2;
        d.UNITA_MISURA.setText(QStringLiteral("PZ"));
        d.DESCRIZIONE.setText(QString::fromLatin1(codice));
        d.CODICE_IVA.setText(QStringLiteral("22"));
        d.ALIQUOTA_IVA = 22;
    });
}

struct Documento {
    std::int32_t tipo;
    std::int32_t numero;
    std::int32_t scarico;
    std::int32_t carico;
    std::vector<REC_DETTAGLIO> righe;
    std::int32_t collegato = 0;
    double data = MARZO_5;
};

// The editor's buffers of a new document, as its pages leave them before the confirmation.
void componi(const Documento& d)
{
    AZZERA_DOCUMENTO(DOCUMENTO_CORRENTE);
    DOCUMENTO = documento(0, d.numero, d.data, [&](REC_DOCUMENTO& r) {
        r.TIPO = d.tipo;
        r.CODICE_DITTA = 1;
        r.RAGIONE_SOCIALE.setText(QStringLiteral("BIRRERIA ROSSI"));
        r.RIFERIMENTO.setText(QStringLiteral("F-%1").arg(d.numero));
        r.DATA_RIFERIMENTO = d.data;
        r.MAGAZZINO_SCARICO = d.scarico;
        r.MAGAZZINO_CARICO = d.carico;
        r.CAUSALE = d.carico == CODICE_DEPOSITO::TENTATA_VENDITA ? 1 : 0;
        r.NUMERO_COLLEGATO = d.collegato;
        if (d.collegato > 0)
            r.DATA_COLLEGATA = giorno(2024, 3, 31);
    });
    RIEMPI_SPAZI_DOCUMENTO(DOCUMENTO);
    DATI_DOCUMENTO = datiDocumento();
    DEPOSITO_DOCUMENTO = d.scarico;
    files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")), d.righe);
    files::writeRecords(FILE_TEMP(QStringLiteral("DAMODIFICARE.DAT")), std::vector<REC_DETTAGLIO>{});
}

// Confirmed as its editor confirms it; the refusal's text, empty when saved.
QString conferma()
{
    return CONFERMA_DOCUMENTO(true) ? QString() : ERRORE_REGISTRAZIONE;
}

REC_DOCUMENTO registra(const Documento& d)
{
    componi(d);
    const QString rifiuto = conferma();
    EXPECT_TRUE(rifiuto.isEmpty()) << rifiuto.toStdString();
    REC_DOCUMENTO salvato = DOCUMENTO;
    TOGLI_SPAZI_DOCUMENTO(salvato);
    return salvato;
}

// The editor opened on a registered document: the chooser's hand-over and the
// lines before the modification.
void apriPerModifica(const REC_DOCUMENTO& d)
{
    registri::consegnaScelto(d);
    RIEMPI_SPAZI_DOCUMENTO(DOCUMENTO);
    DEPOSITO_DOCUMENTO = d.MAGAZZINO_SCARICO;
    files::writeRecords(FILE_TEMP(QStringLiteral("DAMODIFICARE.DAT")),
                        leggi<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT"))));
}

// The deletion form handed the document by its chooser, "SI" typed: its routine;
// the refusal's text, empty when deleted.
QString cancella(const REC_DOCUMENTO& d)
{
    registri::consegnaScelto(d);
    DEPOSITO_DOCUMENTO = d.MAGAZZINO_SCARICO;
    dati::PREPARA_RIGHE_DA_TOGLIERE();
    try {
        if (d.TIPO >= 11)
            dati::CANCELLA_DOCUMENTO_ACQUISTO();
        else
            dati::CANCELLA_DOCUMENTO_TRASPORTO();
    } catch (const files::WorkAbandoned&) {
        return ERRORE_REGISTRAZIONE;
    }
    return {};
}

// The lots of the main warehouse and of the van-sales deposit on one line.
std::string stock()
{
    return lottiDelDeposito(CODICE_DEPOSITO::PRINCIPALE) + " # "
        + lottiDelDeposito(CODICE_DEPOSITO::TENTATA_VENDITA);
}

class GiacenzaDocumenti : public testing::Test {
protected:
    void SetUp() override
    {
        files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("CODIFICHE.TAB")),
                            std::vector<REC_ARTICOLO>{
                                articolo(1, QStringLiteral("BIONDA-33"), [](REC_ARTICOLO& a) { a.TIPO_ARTICOLO = 5; }),
                                articolo(2, QStringLiteral("MALTO"), [](REC_ARTICOLO& a) { a.TIPO_ARTICOLO = 0; }),
                            });
        files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB")),
                            std::vector<REC_DITTA>{
                                ditta(1, QStringLiteral("DEPOSITO LAGO"), [](REC_DITTA& d) { d.INTER1 = 5; }),
                            });
        files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE),
                            std::vector<REC_ARTICOLO>{
                                articolo(1, QStringLiteral("BIONDA-33"), QStringLiteral("L1"), giorno(2027, 6, 30), 5),
                            });
    }

    static QString joinPath(const QString& a, const QString& b) { return files::joinPath(a, b); }

    // Every data file as it is, to see that a refusal wrote nothing.
    std::map<QString, QByteArray> dati() const { return dataFiles(cartella.path()); }

    TempFolder cartella;
};

// Two transport documents composed against the same lot of 5 (two workstations,
// or one after the other with the editor opened before the first save): the
// second is refused at its save, naming the lot and the deposit, and writes nothing.
TEST_F(GiacenzaDocumenti, SaveTakingMoreThanTheLotHoldsIsRefused)
{
    struct Caso {
        const char* nome;
        std::vector<Documento> prima;
        Documento refused;
        const char* messaggio;
    };
    const std::vector<Caso> casi = {
        {"two DDT of 5 on a lot of 5",
         {{2, 1, 0, -1, {riga(1, "BIONDA-33", "L1", 5)}}},
         {2, 2, 0, -1, {riga(1, "BIONDA-33", "L1", 5)}},
         "Quantità superiore alla giacenza: BIONDA-33 lotto L1 nel deposito MAGAZZINO PRINCIPALE (giacenza 0, "
         "richiesta 5)"},
        {"two lines of one lot in one XAB",
         {},
         {1, 1, 0, -1, {riga(1, "BIONDA-33", "L1", 3), riga(2, "BIONDA-33", "L1", 3)}},
         "Quantità superiore alla giacenza: BIONDA-33 lotto L1 nel deposito MAGAZZINO PRINCIPALE (giacenza 5, "
         "richiesta 6)"},
        {"gifts count",
         {},
         {2, 1, 0, -1, {con(riga(1, "BIONDA-33", "L1", 5), [](REC_DETTAGLIO& r) { r.OMAGGI = 1; })}},
         "Quantità superiore alla giacenza: BIONDA-33 lotto L1 nel deposito MAGAZZINO PRINCIPALE (giacenza 5, "
         "richiesta 6)"},
        {"a lot that is not in the deposit",
         {},
         {2, 1, 0, -1, {riga(1, "BIONDA-33", "L9", 1)}},
         "Quantità superiore alla giacenza: BIONDA-33 lotto L9 nel deposito MAGAZZINO PRINCIPALE (giacenza 0, "
         "richiesta 1)"},
        {"a DDT of another deposit",
         {},
         {10, 1, 5, -1, {riga(1, "BIONDA-33", "L1", 1)}},
         "Quantità superiore alla giacenza: BIONDA-33 lotto L1 nel deposito DEPOSITO LAGO (giacenza 0, richiesta 1)"},
        {"a delivery note beyond what the van holds",
         {{2, 1, 0, 20000, {riga(1, "BIONDA-33", "L1", 4)}}},
         {3, 1, 20000, -1, {riga(1, "BIONDA-33", "L1", 5)}},
         "Quantità superiore alla giacenza: BIONDA-33 lotto L1 nel deposito TENTATA VENDITA (giacenza 4, "
         "richiesta 5)"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TempFolder caso;
        SetUp();
        for (const Documento& d : c.prima)
            registra(d);
        const auto prima = dataFiles(caso.path());
        componi(c.refused);
        EXPECT_EQ(conferma().toStdString(), c.messaggio);
        EXPECT_EQ(dataFiles(caso.path()), prima);
    }
}

// What a modified document took before is counted back in: the same 5 again is
// saved, 6 is refused; the lot never goes below zero.
TEST_F(GiacenzaDocumenti, ModificationCountsBackWhatTheDocumentHeld)
{
    const REC_DOCUMENTO ddt = registra({2, 1, 0, -1, {riga(1, "BIONDA-33", "L1", 5)}});
    EXPECT_EQ(stock(), "BIONDA-33/L1:0 # ");

    apriPerModifica(ddt);
    files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")),
                        std::vector<REC_DETTAGLIO>{riga(1, "BIONDA-33", "L1", 6)});
    const auto prima = dati();
    EXPECT_EQ(conferma().toStdString(), "Quantità superiore alla giacenza: BIONDA-33 lotto L1 nel deposito MAGAZZINO "
                                        "PRINCIPALE (giacenza 5, richiesta 6)");
    EXPECT_EQ(dati(), prima);

    apriPerModifica(ddt);
    files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")),
                        std::vector<REC_DETTAGLIO>{riga(1, "BIONDA-33", "L1", 4)});
    EXPECT_EQ(conferma().toStdString(), "");
    EXPECT_EQ(stock(), "BIONDA-33/L1:1 # ");
}

// Goods passed on or used are not taken back: the deletion, and the modification
// that would take back more than is left, are refused naming the lot and the
// deposit; a modification that leaves the lot covered is saved.
TEST_F(GiacenzaDocumenti, TakingBackGoodsPassedOnOrUsedIsRefused)
{
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{
                            articolo(1, QStringLiteral("BIONDA-33"), QStringLiteral("L1"), giorno(2027, 6, 30), 30),
                        });
    // 12 to the van, 5 of them delivered by a delivery note
    const REC_DOCUMENTO furgone = registra({2, 1, 0, 20000, {riga(1, "BIONDA-33", "L1", 12)}});
    const REC_DOCUMENTO nota = registra({3, 1, 20000, -1, {riga(1, "BIONDA-33", "L1", 5)}, 0, MARZO_6});
    // 10 kg of malt received, 7 of them taken out by a DDT
    const REC_DOCUMENTO carico = registra({11, 1, -1, 0, {riga(1, "MALTO", "M1", 10, TIPO_ARTICOLO::MP)}});
    registra({2, 2, 0, -1, {riga(1, "MALTO", "M1", 7, TIPO_ARTICOLO::MP)}, 0, MARZO_6});
    ASSERT_EQ(stock(), "BIONDA-33/L1:18|MALTO/M1:3 # BIONDA-33/L1:7");

    const std::string tolti = "La merce caricata dal documento non è più tutta nel deposito ";
    struct Caso {
        const char* nome;
        REC_DOCUMENTO documento;
        std::function<void()> modifica; // none: the deletion
        const char* messaggio;
    };
    const std::vector<Caso> casi = {
        {"deletion of the van's DDT", furgone, {},
         "TENTATA VENDITA: del lotto L1 di BIONDA-33 restano 7, il documento ne toglierebbe 12."},
        {"deletion of the goods-in", carico, {},
         "MAGAZZINO PRINCIPALE: del lotto M1 di MALTO restano 3, il documento ne toglierebbe 10."},
        {"the van's DDT cut to 4",
         furgone,
         [] {
             files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")),
                                 std::vector<REC_DETTAGLIO>{riga(1, "BIONDA-33", "L1", 4)});
         },
         "TENTATA VENDITA: del lotto L1 di BIONDA-33 restano 7, il documento ne toglierebbe 8."},
        {"the goods-in cut to 5 kg",
         carico,
         [] {
             files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")),
                                 std::vector<REC_DETTAGLIO>{riga(1, "MALTO", "M1", 5, TIPO_ARTICOLO::MP)});
         },
         "MAGAZZINO PRINCIPALE: del lotto M1 di MALTO restano 3, il documento ne toglierebbe 5."},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const auto prima = dati();
        QString rifiuto;
        if (c.modifica) {
            apriPerModifica(c.documento);
            c.modifica();
            rifiuto = conferma();
        } else {
            rifiuto = cancella(c.documento);
        }
        EXPECT_EQ(rifiuto.toStdString(),
                  tolti + c.messaggio + " Nessuna modifica è stata registrata.");
        EXPECT_EQ(dati(), prima);
    }

    // a modification that takes back no more than is left is saved
    apriPerModifica(carico);
    files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")),
                        std::vector<REC_DETTAGLIO>{riga(1, "MALTO", "M1", 8, TIPO_ARTICOLO::MP)});
    EXPECT_EQ(conferma().toStdString(), "");
    EXPECT_EQ(stock(), "BIONDA-33/L1:18|MALTO/M1:1 # BIONDA-33/L1:7");

    // once the delivery note is gone, the van's DDT goes too, and the stock is back
    EXPECT_EQ(cancella(nota).toStdString(), "");
    EXPECT_EQ(cancella(furgone).toStdString(), "");
    EXPECT_EQ(stock(), "BIONDA-33/L1:30|MALTO/M1:1 # BIONDA-33/L1:0");
    // deleted twice (a second workstation's chooser still listed it): nothing is given back again
    const auto prima = dati();
    EXPECT_EQ(cancella(furgone).toStdString(),
              "Il documento non è più nel registro: nessuna modifica è stata registrata.");
    EXPECT_EQ(dati(), prima);
}

// A document an invoice covers is not deleted, on either side; its link set to
// 0 by hand (or -1: never to be invoiced) lets it go. Its modification is saved
// and keeps the link.
TEST_F(GiacenzaDocumenti, InvoicedDocumentIsNotDeleted)
{
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{
                            articolo(1, QStringLiteral("BIONDA-33"), QStringLiteral("L1"), giorno(2027, 6, 30), 30),
                        });
    const REC_DOCUMENTO furgone = registra({2, 9, 0, 20000, {riga(1, "BIONDA-33", "L1", 10)}, -1});
    struct Caso {
        const char* nome;
        Documento documento;
        const char* messaggio;
    };
    const char* resto = ", non può essere cancellato. ";
    const std::vector<Caso> casi = {
        {"DDT", {2, 1, 0, -1, {riga(1, "BIONDA-33", "L1", 2)}, 12},
         "DDT n° 1 del 05/03/2024: documento compreso nella fattura n° 12 del 31/03/2024"},
        {"XAB", {1, 1, 0, -1, {riga(1, "BIONDA-33", "L1", 2)}, 4},
         "XAB n° 1 del 05/03/2024: documento compreso nella fattura n° 4 del 31/03/2024"},
        {"delivery note", {3, 1, 20000, -1, {riga(1, "BIONDA-33", "L1", 2)}, 13},
         "Nota di Consegna (F-1) n° 1 del 05/03/2024: documento compreso nella fattura n° 13 del 31/03/2024"},
        {"goods-in DDT", {11, 1, -1, 0, {riga(1, "MALTO", "M1", 10, TIPO_ARTICOLO::MP)}, 7},
         "DDT di carico F-1 del 05/03/2024 registrato n° 1 del 05/03/2024: documento compreso nella fattura "
         "differita registrata al n° 7 del 31/03/2024"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const REC_DOCUMENTO d = registra(c.documento);
        const auto prima = dati();
        const QString rifiuto = cancella(d);
        EXPECT_TRUE(rifiuto.startsWith(QString::fromUtf8(c.messaggio) + QString::fromUtf8(resto)))
            << rifiuto.toStdString();
        EXPECT_EQ(dati(), prima);

        // modified, it stays invoiced
        apriPerModifica(d);
        EXPECT_EQ(conferma().toStdString(), "");
        for (const REC_DOCUMENTO& r : leggi<REC_DOCUMENTO>(registri::registro(
                 CARTELLA_DEL_TIPO(d.TIPO, false, d.MAGAZZINO_SCARICO), 2024))) {
            if (r.ID == d.ID) {
                EXPECT_EQ(r.NUMERO_COLLEGATO, c.documento.collegato);
            }
        }

        // the link cleared by hand: the deletion goes through
        DOCUMENTO = d;
        DOCUMENTO.NUMERO_COLLEGATO = 0;
        DOCUMENTO.DATA_COLLEGATA = 0;
        DEPOSITO_DOCUMENTO = d.MAGAZZINO_SCARICO;
        if (d.TIPO < 11) {
            dati::SCRIVI_RIFERIMENTI_FATTURA();
        } else {
            // as the change or deletion of the deferred invoice leaves it
            const QString registro = registri::registro(QStringLiteral("ACQ_CARDDT"), 2024);
            auto tutti = files::readRecords<REC_DOCUMENTO>(registro);
            for (REC_DOCUMENTO& r : tutti)
                r.NUMERO_COLLEGATO = 0;
            files::writeRecords(registro, tutti);
        }
        REC_DOCUMENTO libero = d;
        libero.NUMERO_COLLEGATO = 0;
        EXPECT_EQ(cancella(libero).toStdString(), "");
    }
    // -1 (never to be invoiced) is no invoice
    EXPECT_EQ(cancella(furgone).toStdString(), "");
}

} // namespace test_giacenza_documenti
