// The e-invoice made at the confirmation of an invoice when an intermediary
// sends: a new immediate invoice confirmed with its XML box ticked gives the
// file, its copy in the exchange folder, the progressive in the register and
// the first history entry; a second call writes nothing. Without the
// transmitter's data, a register or transmitter file damaged, a document gone,
// a file the schema refuses, an exchange folder missing: nothing recorded, and
// the user told which document. The file, the copy and the record are one
// work: a failing write or a crash at any point never leaves a copy the
// register does not know, and the start records a copy an earlier run left so.

#include "SchemaFatturaPa.h"

#include "einvoice/UCONSEGNE_INTERROTTE.h"
#include "einvoice/UFORMS_EINVOICE.h"
#include "einvoice/fatturapa/UFATTURA_XML.h"
#include "sales/UFAT_IMMEDIATA.h"
#include "sales/UFORMS_SALES.h"

#include "core/UAZIONI.h"
#include "core/UGESTORI_AZIONI.h"
#include "core/UPRINCIPALE.h"
#include "core/ULISTVIEW.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_LISTINI.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_STATO_SDI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Form.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Keyboard.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

using files::joinPath;

namespace test_genera_fattura_xml {

constexpr int AZIONE_FATTURA = 159; // "Fatture Immediate > Fattura Immediata per acconti/servizi/altro"
constexpr std::int32_t CLIENTE = 7;

const QString FILE_FATTURA = QStringLiteral("IT01234567890_A001G.XML");

QString scambio()
{
    return joinPath(CARTELLA_BASE, QStringLiteral("SCAMBIO"));
}
QString elettroniche()
{
    return joinPath(CARTELLA_BASE, QStringLiteral("_ELETTRONICHE"));
}
QString cartellaImmediate()
{
    return joinPath(joinPath(CARTELLA_BASE, QStringLiteral("2024")), QStringLiteral("FATTURE_IMM"));
}
QString registroImmediate()
{
    return joinPath(cartellaImmediate(), QStringLiteral("REGISTRO.DAT"));
}
QString fileContatore()
{
    return joinPath(CARTELLA_DATI_GEN, QStringLiteral("NPU_SDI.TAB"));
}
double oggi()
{
    return files::dayCountFromDate(QDate::currentDate());
}

// The intermediary: mode 1, its own identifier, the customer exchange folder.
void intermediario(const QString& cartella)
{
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("TRASMITTENTE.DAT")),
                        std::vector<REC_SEDE>{sede(0, QString(), [&](REC_SEDE& s) {
                            s.CHIRIF = 1;
                            s.IDPIVA = "IT";
                            s.PARIVA = "12345678903";
                            s.P_E_C_ = cartella;
                        })});
}

// The company, its settings and VAT codes as every e-invoice case has them, an
// intermediary with its exchange folder, and the XML made at the confirmation.
void semina()
{
    writeRecordFiles(fixturePath(QStringLiteral("fattura_xml.txt")), CARTELLA_BASE);
    intermediario(scambio());
    QDir().mkpath(scambio());
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("IMPFATTURE.DAT")),
                        std::vector<REC_TABELLA>{tabella(1, "1  2  3  4  5  6", {}, {}, {}, [](REC_TABELLA& t) {
                            t.INTERI[3] = 1; // "Genera file XML alla conferma"
                        })});
}

// A saved immediate invoice 12 of 15/03/2024 to a private person, as the
// writer's cases hold it, and DOCUMENTO as the editor leaves it after the save.
void seminaFattura()
{
    semina();
    writeRecordFiles(fixturePath(QStringLiteral("../golden/SCRIVI_FATTURA_XML-privato/dati.txt")), CARTELLA_BASE);
    DOCUMENTO = files::readRecords<REC_DOCUMENTO>(registroImmediate()).at(0);
    CARICA_IMPOSTAZIONI_FATTURE(); // as the editor has them
}

// What the user is told, every box answered.
struct Esito {
    QStringList messaggi;
    int erroriDati = 0;
};

Esito genera()
{
    MessageScript messaggi;
    messaggi.allowUnscripted();
    GENERA_FATTURA_XML();
    return {messaggi.texts(), messaggi.count(ui::MessageKind::RuntimeError)};
}

// The files an operation made, changed or removed.
QStringList cambiati(const std::map<QString, QByteArray>& prima, const std::map<QString, QByteArray>& dopo)
{
    QStringList diversi;
    for (const auto& [percorso, byte] : dopo) {
        const auto p = prima.find(percorso);
        if (p == prima.end() || p->second != byte)
            diversi << percorso;
    }
    for (const auto& [percorso, byte] : prima) {
        if (!dopo.count(percorso))
            diversi << percorso;
    }
    return diversi;
}

class GeneraFatturaXml : public testing::Test {
protected:
    void TearDown() override { ui::destroyForms(); }
    TempFolder cartella;
};

TEST_F(GeneraFatturaXml, ANewImmediateInvoiceConfirmedWithTheBoxTickedIsSentThroughTheExchangeFolder)
{
    REGISTRA_FORMS_SALES();
    semina();
    const auto tab = [](const char* nome, std::vector<REC_TABELLA> righe) {
        files::writeRecords(joinPath(CARTELLA_DATI_GEN, QString::fromLatin1(nome)), righe);
    };
    tab("TIPPAG.TAB", {tabella(1, "MP05", "bonifico")});
    tab("TIPDOC.TAB", {tabella(1, "TD01", "fattura")});
    tab("CONDPAG.TAB", {tabella(1, "TP02", "pagamento completo")});
    files::writeRecords(PERCORSO_DITTE(), std::vector<REC_DITTA>{ditta(CLIENTE, "BAR ROSSI", [](REC_DITTA& d) {
                            d.CLIENT = 1;
                            d.IDPIVA = "IT";
                            d.PARIVA = "09876543217";
                        })});
    files::writeRecords(PERCORSO_SEDE_LEGALE(CLIENTE), std::vector<REC_SEDE>{sede(0, "BAR ROSSI", [](REC_SEDE& s) {
                            s.TIPOSO = 2;
                            s.IDPIVA = "IT";
                            s.PARIVA = "09876543217";
                            s.INDIRI = "VIA ROMA";
                            s.NUMCIV = "1";
                            s.CODPST = "14100";
                            s.LOCALI = "ASTI";
                            s.PROVIN = "AT";
                            s.NAZION = "IT";
                            s.CODELE = "ABC1234";
                        })});
    MODO_STAMPA = QLatin1Char(' ');
    MessageScript messaggi;
    messaggi.allowUnscripted();
    messaggi.answer(ui::Button::Yes); // 12 opens the year's empty register: 1 to 11 left unissued
    DialogScript forms;
    bool xmlSpuntato = false;
    forms.then<TFFAT_IMMEDIATA>([&](TFFAT_IMMEDIATA& f) {
        activate(f);
        replaceText(f.DATDOC, QStringLiteral("15/03/2024"));
        replaceText(f.NUMDOC, QStringLiteral("12"));
        forms.then<TFLISTVIEW>(pickRecord(CLIENTE));
        click(f.BLISTA);
        files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")),
                            std::vector<REC_DETTAGLIO>{dettaglio(1, QStringLiteral("+"), 2, [](REC_DETTAGLIO& r) {
                                r.TIPO_ARTICOLO = 4;
                                r.DESCRIZIONE = "Servizio di spillatura";
                                r.UNITA_MISURA = "PZ";
                                r.PREZZO = 100;
                                r.CODICE_IVA = "22";
                                r.ALIQUOTA_IVA = 22;
                            })});
        f.cstampa->setChecked(false);
        f.PCBOLLA->setCurrentWidget(f.TabSheet3);
        xmlSpuntato = f.CXML->isVisibleTo(&f) && f.CXML->isChecked();
        if (f.PCBOLLA->currentWidget() == f.TabSheet3)
            click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_FATTURA));

    EXPECT_TRUE(xmlSpuntato) << "an intermediary, and the settings want the XML at the confirmation";
    EXPECT_EQ(messaggi.texts(), (QStringList{QStringLiteral("Il numero lascia un vuoto nella numerazione: confermi?"),
                                             QStringLiteral("XML (A001G)generato nella cartella ") + scambio()}));
    const QByteArray xml = readBytes(joinPath(elettroniche(), FILE_FATTURA));
    ASSERT_FALSE(xml.isEmpty());
    EXPECT_EQ(test_fatturapa::erroriSchema(xml), QString());
    EXPECT_EQ(readBytes(joinPath(scambio(), FILE_FATTURA)), xml) << "the copy whole";
    EXPECT_EQ(files::listFolder(elettroniche()), QStringList{FILE_FATTURA}) << "no temporary file left";
    EXPECT_EQ(files::listFolder(scambio()), QStringList{FILE_FATTURA});

    const auto registro = files::readRecords<REC_DOCUMENTO>(registroImmediate());
    ASSERT_EQ(registro.size(), 1u);
    EXPECT_EQ(registro[0].PROGRESSIVO_INVIO.bytes(), std::string_view("A001G     "));
    EXPECT_EQ(registro[0].ULTIMO_CODICE_SDI.bytes(), std::string_view("  "));
    EXPECT_EQ(registro[0].DATA_SDI, 0) << "the sending date is not touched on this road";
    const auto storia = files::readRecords<REC_STATO_SDI>(
        joinPath(cartellaImmediate(), QString::number(registro[0].ID) + QStringLiteral(".SDI")));
    ASSERT_EQ(storia.size(), 1u);
    const REC_STATO_SDI voce = dati::VOCE_INVIO_SDI(FILE_FATTURA, oggi());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&storia[0]), sizeof voce),
              QByteArray(reinterpret_cast<const char*>(&voce), sizeof voce));
    EXPECT_EQ(storia[0].CODICE_NOTIFICA.text(), QStringLiteral("--"));

    // a second call, with DOCUMENTO as left or as the editor saved it: nothing
    const auto prima = dataFiles(CARTELLA_BASE);
    EXPECT_EQ(genera().messaggi, QStringList());
    DOCUMENTO.PROGRESSIVO_INVIO = QString();
    EXPECT_EQ(genera().messaggi, QStringList());
    EXPECT_EQ(cambiati(prima, dataFiles(CARTELLA_BASE)).join(QLatin1Char('|')).toStdString(), "");
}

TEST_F(GeneraFatturaXml, WhatStopsBeforeAnyFileLeavesEveryFileAndTellsWhy)
{
    const QString nome = QStringLiteral("documento n° 12/3 del 15/03/2024");
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        QString messaggio; // what the message holds
        int erroriDati;
    };
    const std::vector<Caso> casi = {
        {"no transmitter file", [] { QFile::remove(joinPath(CARTELLA_DATI_GEN, QStringLiteral("TRASMITTENTE.DAT"))); },
         QStringLiteral("ATTENZIONE NON SONO STATI INDICATI I DATI DEL TRASMITTENTE"), 0},
        {"a transmitter without identifier",
         [] {
             files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("TRASMITTENTE.DAT")),
                                 std::vector<REC_SEDE>{sede(0, QString(), [](REC_SEDE& s) { s.CHIRIF = 1; })});
         },
         QStringLiteral("ATTENZIONE NON SONO STATI INDICATI I DATI DEL TRASMITTENTE"), 0},
        {"a damaged transmitter file",
         [] { writeBytesFile(joinPath(CARTELLA_DATI_GEN, QStringLiteral("TRASMITTENTE.DAT")), QByteArray(100, ' ')); },
         QStringLiteral("TRASMITTENTE.DAT"), 1},
        {"a damaged register",
         [] { writeBytesFile(registroImmediate(), readBytes(registroImmediate()) + QByteArray("x")); },
         QStringLiteral("REGISTRO.DAT"), 1},
        {"a damaged progressive counter", [] { writeBytesFile(fileContatore(), QByteArray(10, 'x')); },
         QStringLiteral("NPU_SDI.TAB"), 1},
        {"a document gone from its register",
         [] { files::writeRecords(registroImmediate(), std::vector<REC_DOCUMENTO>{}); },
         QStringLiteral("Il ") + nome + QStringLiteral(" non è più nel suo registro: fattura elettronica non generata"), 0},
        {"a document the exchange system would reject",
         [] {
             auto dati = files::readRecords<REC_DATI_DOCUMENTO>(joinPath(cartellaImmediate(), QStringLiteral("1.DGD")));
             dati[0].TIPO_DOCUMENTO_FE = QString();
             files::writeRecords(joinPath(cartellaImmediate(), QStringLiteral("1.DGD")), dati);
         },
         QStringLiteral("Fattura elettronica del ") + nome + QStringLiteral(" non generata:\n"), 0},
        {"a file the schema refuses (a company e-mail without its domain)",
         [] {
             const QString timbro = joinPath(CARTELLA_DATI_GEN, QStringLiteral("TIMBRO.DAT"));
             auto azienda = files::readRecords<REC_SEDE>(timbro);
             azienda[0].E_MAIL = QStringLiteral("info@torvenal");
             files::writeRecords(timbro, azienda);
         },
         QStringLiteral("ELEMENTO FatturaElettronicaHeader/CedentePrestatore/Contatti/Email CON IL VALORE "
                        "\"info@torvenal\" RIFIUTATO"),
         0},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        TempFolder proprio;
        seminaFattura();
        caso.prepara();
        const auto prima = dataFiles(CARTELLA_BASE);
        const Esito esito = genera();
        ASSERT_EQ(esito.messaggi.size(), 1) << esito.messaggi.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(esito.messaggi[0].contains(caso.messaggio)) << esito.messaggi[0].toStdString();
        EXPECT_EQ(esito.erroriDati, caso.erroriDati);
        EXPECT_EQ(cambiati(prima, dataFiles(CARTELLA_BASE)).join(QLatin1Char('|')).toStdString(), "") << "no file, no progressive, nothing recorded";
    }
}

TEST_F(GeneraFatturaXml, AMissingExchangeFolderKeepsTheFileNamesTheDocumentAndRecordsNothing)
{
    seminaFattura();
    QDir(scambio()).removeRecursively();
    const QByteArray registro = readBytes(registroImmediate());
    const Esito esito = genera();
    ASSERT_EQ(esito.messaggi.size(), 1);
    EXPECT_TRUE(esito.messaggi[0].startsWith(
        QStringLiteral("Fattura elettronica del documento n° 12/3 del 15/03/2024 (progressivo A001G) non generata:\n")))
        << esito.messaggi[0].toStdString();
    EXPECT_TRUE(esito.messaggi[0].contains(scambio())) << esito.messaggi[0].toStdString();
    EXPECT_TRUE(files::fileExists(joinPath(elettroniche(), FILE_FATTURA)));
    EXPECT_EQ(readBytes(registroImmediate()), registro);
    EXPECT_FALSE(files::fileExists(joinPath(cartellaImmediate(), QStringLiteral("1.SDI"))));
}

TEST_F(GeneraFatturaXml, AnAccompanyingInvoiceOfDeposit25IsRecordedInItsDepositsRegister)
{
    semina();
    writeRecordFiles(fixturePath(QStringLiteral("../golden/SCRIVI_FATTURA_XML-deposito-25-ddt/dati.txt")),
                     CARTELLA_BASE);
    const QString cartella25 = joinPath(joinPath(CARTELLA_BASE, QStringLiteral("2024")), QStringLiteral("FATTURE_ACC_25"));
    DOCUMENTO = files::readRecords<REC_DOCUMENTO>(joinPath(cartella25, QStringLiteral("REGISTRO.DAT"))).at(0);
    ASSERT_EQ(DOCUMENTO.TIPO, 6);
    ASSERT_EQ(DOCUMENTO.MAGAZZINO_SCARICO, 25);
    CARICA_IMPOSTAZIONI_FATTURE();
    const Esito esito = genera();
    EXPECT_EQ(esito.messaggi, QStringList{QStringLiteral("XML (A001G)generato nella cartella ") + scambio()});
    EXPECT_EQ(files::readRecords<REC_DOCUMENTO>(joinPath(cartella25, QStringLiteral("REGISTRO.DAT"))).at(0)
                  .PROGRESSIVO_INVIO.text().trimmed(),
              QStringLiteral("A001G"));
    EXPECT_EQ(files::readRecords<REC_STATO_SDI>(joinPath(cartella25, QString::number(DOCUMENTO.ID) + QStringLiteral(".SDI")))
                  .size(),
              1u);
}

// Each write step failing in turn: the file, its copy and the record of the
// hand-over are one work, so every failure leaves every data file as it was (no
// file, no copy, the counter as it was, nothing recorded) and says that the
// e-invoice of the document was not generated.
TEST_F(GeneraFatturaXml, EveryFailingStepLeavesNoFileNoCopyAndNothingRecorded)
{
    int passi = 0;
    {
        TempFolder prova;
        seminaFattura();
        passi = writeStepsOf([] {}, [] { genera(); });
    }
    ASSERT_GT(passi, 4) << "the counter, the file, its copy, the register and the history";
    for (int passo = 1; passo <= passi; ++passo) {
        SCOPED_TRACE(passo);
        TempFolder proprio;
        seminaFattura();
        const auto prima = dataFiles(CARTELLA_BASE);
        files::FaultInjection::reset();
        files::FaultInjection::failAtStep(passo);
        const Esito esito = genera();
        files::FaultInjection::reset();
        ASSERT_EQ(esito.messaggi.size(), 1);
        EXPECT_TRUE(esito.messaggi[0].startsWith(
            QStringLiteral("Fattura elettronica del documento n° 12/3 del 15/03/2024 non generata:\n")))
            << esito.messaggi[0].toStdString();
        EXPECT_EQ(cambiati(prima, dataFiles(CARTELLA_BASE)).join(QLatin1Char('|')).toStdString(), "");
    }
}

// The generation killed before each of its file-system calls, then the next
// start of the program and the user generating again: every data file as after
// one generation (one file, one copy, the progressive and the sending entry
// recorded once: the invoice sent once), and nothing left behind, neither a
// temporary file nor a journal.
TEST_F(GeneraFatturaXml, AGenerationKilledAtAnyFileSystemCallIsSentOnceAfterTheNextStart)
{
    const int punti = expectAKillAtEveryCallThenAStartAndARetryEndAsOneRun(
        seminaFattura,
        [] {
            genera();
            return true;
        },
        [] {
            MessageScript messaggi;
            messaggi.allowUnscripted();
            AVVIO_CONSEGNE_INTERROTTE();
        });
    EXPECT_GT(punti, 30);
}

// What an earlier run left when it ended after the copy in the exchange folder
// and before its record: the copy and the counter as after the generation, the
// register and the history as before it. At start the copy is recorded on its
// document, just as the generation records it, and generating again sends
// nothing. A copy the register knows, or whose document's history names it (a
// rejection blanked the progressive since), is left alone; one that fits no
// document without e-invoice is named and nothing is written.
TEST_F(GeneraFatturaXml, AtStartACopyHandedOverButNotRecordedIsRecordedOnItsDocumentOrNamed)
{
    const QString registrata = QStringLiteral("Il file ") + FILE_FATTURA
        + QStringLiteral(" della cartella di scambio %1 era già stato consegnato all'intermediario: registrato sul "
                         "documento n° 12/3 del 15/03/2024, che non sarà inviato di nuovo.");
    const QString estranea = QStringLiteral("Il file ") + FILE_FATTURA
        + QStringLiteral(" della cartella di scambio %1 non è registrato su alcun documento e non corrisponde a un solo "
                         "documento ancora da inviare: verificarlo prima che l'intermediario lo trasmetta.");
    const auto progressivo = [](const char* valore) {
        auto registro = files::readRecords<REC_DOCUMENTO>(registroImmediate());
        registro[0].PROGRESSIVO_INVIO = QString::fromLatin1(valore);
        dati::RIEMPI(registro[0]);
        files::writeRecords(registroImmediate(), registro);
    };
    struct Caso {
        const char* nome;
        std::function<void()> prepara; // after the crash's state is laid
        QString riga;                  // %1 the exchange folder; empty: none
        bool registra;
    };
    const std::vector<Caso> casi = {
        {"a copy not recorded", [] {}, registrata, true},
        {"a copy recorded, beside a notification and another company's file",
         [&] {
             progressivo("A001G");
             writeBytesFile(joinPath(scambio(), QStringLiteral("IT01234567890_A001G_RC_001.XML")), "<x/>");
             writeBytesFile(joinPath(scambio(), QStringLiteral("IT09999999999_A001G.XML")), "<x/>");
         },
         {}, false},
        {"a copy rejected since",
         [] {
             files::writeRecords(joinPath(cartellaImmediate(), QStringLiteral("1.SDI")),
                                 std::vector<REC_STATO_SDI>{dati::VOCE_INVIO_SDI(FILE_FATTURA, oggi())});
         },
         {}, false},
        {"a document sent again since", [&] { progressivo("A002G"); }, estranea, false},
        {"a document no longer there", [] { files::writeRecords(registroImmediate(), std::vector<REC_DOCUMENTO>{}); },
         estranea, false},
        {"no longer through an intermediary",
         [] {
             auto t = files::readRecords<REC_SEDE>(joinPath(CARTELLA_DATI_GEN, QStringLiteral("TRASMITTENTE.DAT")));
             t[0].CHIRIF = 0;
             files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("TRASMITTENTE.DAT")), t);
         },
         {}, false},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        TempFolder proprio;
        seminaFattura();
        const QByteArray registro = readBytes(registroImmediate());
        ASSERT_EQ(genera().messaggi.size(), 1);
        const auto generata = dataFiles(CARTELLA_BASE);
        writeBytesFile(registroImmediate(), registro);
        QFile::remove(joinPath(cartellaImmediate(), QStringLiteral("1.SDI")));
        caso.prepara();
        const auto prima = dataFiles(CARTELLA_BASE);

        MessageScript messaggi;
        messaggi.allowUnscripted();
        REGISTRA_FORMS_EINVOICE();
        SERVIZIO_CONSEGNE_INTERROTTE();
        const QStringList attese = caso.riga.isEmpty() ? QStringList() : QStringList{caso.riga.arg(scambio())};
        EXPECT_EQ(messaggi.texts(), attese);
        EXPECT_EQ(cambiati(caso.registra ? generata : prima, dataFiles(CARTELLA_BASE)).join(QLatin1Char('|')).toStdString(),
                  "");
        if (caso.registra) {
            DOCUMENTO = files::readRecords<REC_DOCUMENTO>(registroImmediate()).at(0);
            DOCUMENTO.PROGRESSIVO_INVIO = QString();
            EXPECT_EQ(genera().messaggi, QStringList()) << "generating again sends nothing";
            EXPECT_EQ(files::listFolder(scambio()), QStringList{FILE_FATTURA});
        }
    }
}

} // namespace test_genera_fattura_xml
