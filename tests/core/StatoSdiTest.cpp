// Where an issued e-invoice stands: the notification codes and the rejection
// rule, the sending entry of the history, the state of a document written into
// its register record, history and general data as one unit under the locks,
// and the two settings files of the certified-mail readers.

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_STATO_SDI.h"
#include "core/UKIT_FORM.h"

#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"

#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>

#include <optional>
#include <vector>

using files::joinPath;

namespace test_stato_sdi {

// The code is the pair of capital letters between underscores near the end of the name: a name
// without them, or with rc in lower case, is no notification. The status text is compared with its
// trailing blank, so trimming it anywhere would fail.
TEST(CodiciNotificaSdi, TheFileNameTellsTheCodeAndItsStatusTextKeepsItsTrailingBlank)
{
    struct Caso {
        const char* file;
        const char* codice; // nullptr: no notification
        const char* testo;
    };
    const Caso casi[] = {
        {"IT01234567890_A001J_RC_001.xml", "RC", "RC Ricevuta di consegna "},
        {"IT01234567890_A001J_NS_001.xml", "NS", "NS Notifica di scarto "},
        {"IT01234567890_A001J_MC_001.xml", "MC", "MC Notifica di mancata consegna "},
        {"IT01234567890_A001J_NE_001.xml", "NE", "NE Notifica esito cedente / prestatore "},
        {"IT01234567890_A001J_MT_001.xml", "MT", "MT File dei metadati "},
        {"IT01234567890_A001J_EC_001.xml", "EC", "EC Notifica di esito cessionario / committente "},
        {"IT01234567890_A001J_SE_001.xml", "SE", "SE Notifica di scarto esito cessionario / committente "},
        {"IT01234567890_A001J_DT_001.xml", "DT", "DT Notifica decorrenza termini "},
        {"IT01234567890_A001J_AT_001.xml", "AT",
         "AT Attestazione di avvenuta trasmissione della fattura con impossibilità di recapito "},
        {"IT01234567890_A001J.xml", nullptr, nullptr},
        {"IT01234567890_A001J_rc_001.xml", nullptr, nullptr},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.file);
        const auto tipo = dati::NOTIFICA_DEL_FILE(QString::fromUtf8(caso.file));
        if (!caso.codice) {
            EXPECT_FALSE(tipo.has_value());
            continue;
        }
        ASSERT_TRUE(tipo.has_value());
        EXPECT_EQ(tipo->codice, QString::fromUtf8(caso.codice));
        EXPECT_EQ(tipo->testoStato, QString::fromUtf8(caso.testo));
        EXPECT_EQ(dati::TESTO_STATO_SDI(tipo->codice), QString::fromUtf8(caso.testo));
    }
    // The code -- comes from no notification file: it marks the invoice as sent and still waiting.
    // A code outside the table gives an empty text and not an error.
    EXPECT_EQ(dati::TESTO_STATO_SDI(QStringLiteral("--")),
              QStringLiteral("Inviata, in attesa di rapporto di consegna ed identificativo Sdi"));
    EXPECT_EQ(dati::TESTO_STATO_SDI(QStringLiteral("XX")), QString());
}

// NS is a rejection even with an empty outcome, while NE and EC need the outcome EC02 to the
// letter: EC01, ec02 and EC02 with a trailing blank are not rejections.
TEST(CodiciNotificaSdi, ARejectionIsADiscardOrAnOutcomeOfExactlyEC02)
{
    struct Caso {
        const char* codice;
        const char* esito;
        bool rifiuto;
    };
    const Caso casi[] = {
        {"NS", "", true},       {"NE", "EC01", false}, {"NE", "EC02", true}, {"EC", "EC02", true},
        {"EC", "EC01", false},  {"RC", "", false},     {"MC", "", false},    {"NE", "EC02 ", false},
        {"NE", "ec02", false},  {"DT", "", false},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(std::string(caso.codice) + "/" + caso.esito);
        EXPECT_EQ(dati::RIFIUTO_SDI(QString::fromUtf8(caso.codice), QString::fromUtf8(caso.esito)), caso.rifiuto);
    }
}

TEST(CodiciNotificaSdi, TheSendingEntryHoldsTheDayTheCodeItsTextAndTheFileNameOnly)
{
    const double oggi = giorno(2024, 3, 15);
    const REC_STATO_SDI voce =
        dati::VOCE_INVIO_SDI(QStringLiteral("/dati/_ELETTRONICHE/IT01234567890_A001J.XML"), oggi);
    const REC_STATO_SDI attesa = datiDocumento([&](REC_STATO_SDI& s) {
        s.DATA = oggi;
        s.CODICE_NOTIFICA = "--";
        s.NOME_FILE = "IT01234567890_A001J.XML";
        s.TESTO_STATO = "Inviata, in attesa di rapporto di consegna ed identificativo Sdi";
    });
    // Comparing the raw bytes also covers the fields left unset above and the padding of the
    // fixed-width texts, which a comparison field by field would pass over.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&voce), sizeof voce),
              QByteArray(reinterpret_cast<const char*>(&attesa), sizeof attesa));

    // The name is 74 characters long and the field holds 60, so the cut takes the extension and
    // the last ten X with it.
    const QString lungo = QString(70, QLatin1Char('X')) + QStringLiteral(".XML");
    EXPECT_EQ(dati::VOCE_INVIO_SDI(lungo, oggi).NOME_FILE.text(), QString(60, QLatin1Char('X')));
}

// A register of three invoices of 2024 in FATTURE_IMM, the second with its
// general data and an old history entry.
QString cartella()
{
    return joinPath(joinPath(CARTELLA_BASE, QStringLiteral("2024")), QStringLiteral("FATTURE_IMM"));
}
QString registro()
{
    return joinPath(cartella(), QStringLiteral("REGISTRO.DAT"));
}
// History and general data lie beside the register, named by the document's id and not by its
// number: id 2 gives 2.SDI and 2.DGD.
QString storia(std::int32_t id)
{
    return joinPath(cartella(), QString::number(id) + QStringLiteral(".SDI"));
}
QString datiGenerali(std::int32_t id)
{
    return joinPath(cartella(), QString::number(id) + QStringLiteral(".DGD"));
}

// The number is also the day of March, so it must be from 1 to 31. DATA_SDI and ULTIMO_CODICE_SDI
// start filled, which shows whether a later write replaces them or leaves them alone.
REC_DOCUMENTO fattura(std::int32_t id, std::int32_t numero)
{
    return documento(id, numero, giorno(2024, 3, numero), [](REC_DOCUMENTO& d) {
        d.TIPO = 3;
        d.RAGIONE_SOCIALE = "Birreria Il Luppolo";
        d.DATA_SDI = giorno(2024, 2, 1);
        d.ULTIMO_CODICE_SDI = "NS";
    });
}

// Only document 2 gets general data and a history; 1 and 3 have neither, which the tests use to
// see what is created and what is not. Calling it again rewrites these files, so it also restores
// a register that a case has changed or removed.
void semina()
{
    QDir().mkpath(cartella());
    files::writeRecords(registro(), std::vector<REC_DOCUMENTO>{fattura(1, 1), fattura(2, 2), fattura(3, 3)});
    files::writeRecords(datiGenerali(2), std::vector<REC_DATI_DOCUMENTO>{datiDocumento()});
    files::writeRecords(storia(2), std::vector<REC_STATO_SDI>{datiDocumento([](REC_STATO_SDI& s) {
                            s.CODICE_NOTIFICA = "NS";
                            s.TESTO_STATO = "NS Notifica di scarto ";
                        })});
}

// What the generation records: the progressive, two blanks, the sending entry.
dati::StatoFatturaElettronica invio()
{
    dati::StatoFatturaElettronica stato;
    stato.progressivo = QStringLiteral("A001J");
    // An empty code is still a value to write: the NS already in the register must become two
    // blanks. No date is given, so DATA_SDI has to stay as it was.
    stato.ultimoCodice = QString();
    stato.voce = dati::VOCE_INVIO_SDI(QStringLiteral("IT01234567890_A001J.XML"), giorno(2024, 3, 20));
    return stato;
}

// GoogleTest builds the members before it calls SetUp, so the temporary folder exists by the time
// semina writes its files.
class StatoSdi : public testing::Test {
protected:
    void SetUp() override { semina(); }
    TempFolder cartellaDati;
};

TEST_F(StatoSdi, TheSendingSetsTheProgressiveAndTwoBlanksAndAppendsTheEntryLeavingTheOtherRecords)
{
    const auto prima = files::readRecords<REC_DOCUMENTO>(registro());
    ASSERT_EQ(dati::REGISTRA_STATO_SDI(cartella(), fattura(2, 2), invio()), dati::EsitoStatoSdi::REGISTRATO);

    const auto dopo = files::readRecords<REC_DOCUMENTO>(registro());
    ASSERT_EQ(dopo.size(), 3u);
    // The expected record starts from the seeded one and changes two fields, so the byte
    // comparison also proves that the others were left alone, DATA_SDI of 1 February among them.
    const REC_DOCUMENTO atteso = con(fattura(2, 2), [](REC_DOCUMENTO& d) {
        d.PROGRESSIVO_INVIO = "A001J";
        d.ULTIMO_CODICE_SDI = "";
    });
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&dopo[1]), sizeof(REC_DOCUMENTO)),
              QByteArray(reinterpret_cast<const char*>(&atteso), sizeof atteso))
        << "the progressive padded to 10, two blanks, DATA_SDI as it was";
    EXPECT_EQ(dopo[1].PROGRESSIVO_INVIO.bytes(), std::string_view("A001J     "));
    EXPECT_EQ(dopo[1].ULTIMO_CODICE_SDI.bytes(), std::string_view("  "));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&dopo[0]), sizeof(REC_DOCUMENTO)),
              QByteArray(reinterpret_cast<const char*>(&prima[0]), sizeof(REC_DOCUMENTO)));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&dopo[2]), sizeof(REC_DOCUMENTO)),
              QByteArray(reinterpret_cast<const char*>(&prima[2]), sizeof(REC_DOCUMENTO)));

    const auto voci = files::readRecords<REC_STATO_SDI>(storia(2));
    ASSERT_EQ(voci.size(), 2u) << "appended after the old entry";
    EXPECT_EQ(voci[1].CODICE_NOTIFICA.text(), QStringLiteral("--"));
    EXPECT_EQ(voci[1].NOME_FILE.text().trimmed(), QStringLiteral("IT01234567890_A001J.XML"));

    // Document 3 starts with neither file: the history is created for its first entry, while no
    // general data appear.
    ASSERT_EQ(dati::REGISTRA_STATO_SDI(cartella(), fattura(3, 3), invio()), dati::EsitoStatoSdi::REGISTRATO);
    EXPECT_EQ(files::readRecords<REC_STATO_SDI>(storia(3)).size(), 1u) << "a missing history is created";
    EXPECT_FALSE(QFile::exists(datiGenerali(3))) << "the general data are not created";
}

TEST_F(StatoSdi, TheRecordIsFoundByItsIdWhereverAnotherWorkstationMovedIt)
{
    // another workstation inserted a document of the same number before it
    files::writeRecords(registro(), std::vector<REC_DOCUMENTO>{fattura(1, 1), fattura(9, 2), fattura(2, 2),
                                                               fattura(3, 3)});
    // The caller still passes its own copy of document 2, now third in the register. Id 9 has the
    // same number and date and sits at the old position, so a search by position or by number
    // would write into the wrong record.
    ASSERT_EQ(dati::REGISTRA_STATO_SDI(cartella(), fattura(2, 2), invio()), dati::EsitoStatoSdi::REGISTRATO);
    const auto dopo = files::readRecords<REC_DOCUMENTO>(registro());
    EXPECT_EQ(dopo[1].PROGRESSIVO_INVIO.text().trimmed(), QString());
    EXPECT_EQ(dopo[2].PROGRESSIVO_INVIO.text().trimmed(), QStringLiteral("A001J"));
}

TEST_F(StatoSdi, TheSdiIdentifierGoesIntoTheGeneralDataOnlyWhenTheyExist)
{
    // No entry is set, so the history of document 2 keeps its single old one, while the code and
    // the date go into the register and the identifier into the general data.
    dati::StatoFatturaElettronica consegna;
    consegna.ultimoCodice = QStringLiteral("RC");
    consegna.dataSdi = giorno(2024, 3, 21);
    consegna.identificativoSdi = QStringLiteral("123456789");
    ASSERT_EQ(dati::REGISTRA_STATO_SDI(cartella(), fattura(2, 2), consegna), dati::EsitoStatoSdi::REGISTRATO);
    EXPECT_EQ(files::readRecords<REC_DATI_DOCUMENTO>(datiGenerali(2)).at(0).IDENTIFICATIVO_SDI.bytes(),
              std::string_view("123456789                     "));
    const REC_DOCUMENTO d = files::readRecords<REC_DOCUMENTO>(registro()).at(1);
    EXPECT_EQ(d.ULTIMO_CODICE_SDI.text(), QStringLiteral("RC"));
    EXPECT_EQ(d.DATA_SDI, giorno(2024, 3, 21));
    EXPECT_EQ(files::readRecords<REC_STATO_SDI>(storia(2)).size(), 1u) << "no entry given, none appended";

    ASSERT_EQ(dati::REGISTRA_STATO_SDI(cartella(), fattura(1, 1), consegna), dati::EsitoStatoSdi::REGISTRATO);
    EXPECT_FALSE(QFile::exists(datiGenerali(1)));
    EXPECT_FALSE(QFile::exists(storia(1)));
}

TEST_F(StatoSdi, ADocumentGoneFromItsRegisterOrARegisterGoneIsToldAndNothingIsWritten)
{
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
    };
    const Caso casi[] = {
        {"record deleted", [] { files::writeRecords(registro(), std::vector<REC_DOCUMENTO>{fattura(1, 1), fattura(3, 3)}); }},
        {"register missing", [] { QFile::remove(registro()); }},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // The case before may have removed or shortened the register, so each starts from a fresh
        // seed.
        semina();
        caso.prepara();
        // Taken after the case's own change and before the call, the snapshot shows any write the
        // call makes, including to the history and general data of document 2, which still exist.
        const auto prima = folderSnapshot(CARTELLA_BASE);
        dati::StatoFatturaElettronica stato = invio();
        stato.identificativoSdi = QStringLiteral("123");
        EXPECT_EQ(dati::REGISTRA_STATO_SDI(cartella(), fattura(2, 2), stato),
                  dati::EsitoStatoSdi::DOCUMENTO_NON_TROVATO);
        EXPECT_EQ(folderSnapshot(CARTELLA_BASE), prima);
    }
}

TEST(StatoSdiScrittura, EveryFailingStepLeavesTheRegisterTheHistoryAndTheGeneralData)
{
    // The helper receives the seed and the operation as functions, so it can set up the files and
    // run the operation as often as it needs. Document 2 is used with an identifier because it
    // alone was seeded with all three files, and the one call then has to change them all.
    expectEveryFailingStepLeavesTheFiles(semina, [](const std::function<void()>& primaDiScrivere) {
        return writeStepsOf(primaDiScrivere, [] {
            dati::StatoFatturaElettronica stato = invio();
            stato.identificativoSdi = QStringLiteral("987654321");
            OPERAZIONE_PROTETTA([&] { dati::REGISTRA_STATO_SDI(cartella(), fattura(2, 2), stato); });
        });
    }, 3);
}

TEST(StatoSdiScrittura, AProcessKilledAtAnyCallLeavesTheThreeFilesBeforeOrAfter)
{
    const int punti = expectAKillAtEveryCallLeavesTheFilesBeforeOrAfter(semina, [] {
        dati::StatoFatturaElettronica stato = invio();
        stato.identificativoSdi = QStringLiteral("987654321");
        return dati::REGISTRA_STATO_SDI(cartella(), fattura(2, 2), stato) == dati::EsitoStatoSdi::REGISTRATO;
    });
    // More than three interruption points must have been tried, so a run that hardly interrupted
    // anything does not pass.
    EXPECT_GT(punti, 3);
}

TEST(DateSdi, AMissingFileIsCreatedWith2019AndADateBefore2009IsProposedAs2019)
{
    TempFolder cartella;
    const double inizio2019 = giorno(2019, 1, 1);
    // Asking for the date is enough to create DATE.SDI; nothing has been saved yet.
    EXPECT_EQ(dati::DATA_PROPOSTA_SDI(dati::DataSdi::NOTIFICHE), inizio2019);
    const auto scritte = files::readRecords<REC_TABELLA>(joinPath(CARTELLA_DATI_GEN, QStringLiteral("DATE.SDI")));
    ASSERT_EQ(scritte.size(), 1u);
    const REC_TABELLA attesa = tabella(0, {}, {}, {}, {inizio2019});
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&scritte[0]), sizeof(REC_TABELLA)),
              QByteArray(reinterpret_cast<const char*>(&attesa), sizeof attesa));

    struct Caso {
        const char* nome;
        double memorizzata;
        double proposta;
    };
    // 1 January 2005 and 0 fall before the limit and are proposed as 1 January 2019; 40000 and 12
    // September 2023 come back as stored.
    const Caso casi[] = {
        {"01/01/2005", giorno(2005, 1, 1), inizio2019},
        {"none", 0, inizio2019},
        {"day 40000", 40000, 40000},
        {"12/09/2023", giorno(2023, 9, 12), giorno(2023, 9, 12)},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        dati::SALVA_DATA_SDI(dati::DataSdi::FORNITORI, caso.memorizzata);
        EXPECT_EQ(dati::DATA_PROPOSTA_SDI(dati::DataSdi::FORNITORI), caso.proposta);
        EXPECT_EQ(dati::DATA_PROPOSTA_SDI(dati::DataSdi::NOTIFICHE), inizio2019) << "the other date stays";
    }
}

TEST(FiltroMittenteSdi, WithoutTheFileTheSdiDomainOtherwiseItsFirstLineRewrittenWhenNotBlank)
{
    TempFolder cartella;
    const QString file = joinPath(CARTELLA_DATI_GEN, QStringLiteral("FATTURAPA.TXT"));
    // Each step leaves the state the next one needs: the default is read while the file is
    // missing, the blank filter must leave it missing, and the saved filter then creates it with a
    // CRLF at the end.
    EXPECT_EQ(dati::FILTRO_MITTENTE_SDI(), QStringLiteral("pec.fatturapa.it"));
    dati::SALVA_FILTRO_MITTENTE_SDI(QStringLiteral("  "));
    EXPECT_FALSE(QFile::exists(file)) << "a blank filter writes nothing";
    dati::SALVA_FILTRO_MITTENTE_SDI(QStringLiteral("sdi01@pec.fatturapa.it"));
    EXPECT_EQ(readBytes(file), QByteArray("sdi01@pec.fatturapa.it\r\n"));
    // The second line shows that reading stops at the first, returned without its line end.
    writeBytesFile(file, QByteArray("posta.it\r\naltro\r\n"));
    EXPECT_EQ(dati::FILTRO_MITTENTE_SDI(), QStringLiteral("posta.it"));
}

} // namespace test_stato_sdi
