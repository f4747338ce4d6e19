// The e-invoice made at the confirmation of an invoice when an intermediary
// sends: a new immediate invoice confirmed with its XML box ticked gives the
// file, its copy in the exchange folder, the progressive in the register and
// the first history entry; a second call writes nothing. Without the
// transmitter's data, a register or transmitter file damaged, a document gone,
// a file the schema refuses, an exchange folder missing: nothing recorded, and
// the user told which document. The file, the copy and the record are one
// work: a failing write or a crash at any point never leaves a copy the
// register does not know, and the start records a copy an earlier run left so.
// A copy whose renaming failed once the work was recorded is told and completed
// on the user's retry or at the next start. A file the SDI rejected is never
// recorded on the invoice corrected since, which keeps its history and is sent
// again with a file of its own; the start names the rejected file once.

#include "InvioFattureProva.h"
#include "SchemaFatturaPa.h"

#include "einvoice/UCONSEGNE_INTERROTTE.h"
#include "einvoice/UFORMS_EINVOICE.h"
#include "einvoice/UNOTIFICHE_SDI.h"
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
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_STATO_SDI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/UnitOfWork.h"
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

#include <sys/wait.h>
#include <unistd.h>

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

// Lines as one text, to compare and to show.
std::string righe(const QStringList& testi)
{
    return testi.join(QStringLiteral(" | ")).toStdString();
}

// The entries of the document's history, in their order: code and file.
std::string codiciStoria()
{
    QStringList codici;
    for (const REC_STATO_SDI& v : files::readRecords<REC_STATO_SDI>(joinPath(cartellaImmediate(), QStringLiteral("1.SDI"))))
        codici << v.CODICE_NOTIFICA.text() + QLatin1Char(' ') + v.NOME_FILE.text().trimmed();
    return righe(codici);
}

// The SDI rejects the file of that progressive: its "NS" notification, naming
// the file as the SDI names it back, is left by the intermediary in the
// exchange folder and registered as the menu's reader registers it.
void scarta(const QString& progressivo)
{
    const QString nome = QStringLiteral("IT01234567890_") + progressivo + QStringLiteral("_NS_001.xml");
    writeBytesFile(joinPath(scambio(), nome),
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                   "<types:NotificaScarto xmlns:types=\"http://www.fatturapa.gov.it/sdi/messaggi/v1.0\" versione=\"1.0\">"
                   "<IdentificativoSdI>111</IdentificativoSdI><NomeFile>IT01234567890_"
                   + progressivo.toLatin1()
                   + ".xml.p7m</NomeFile><DataOraRicezione>2024-03-16T12:00:00Z</DataOraRicezione>"
                     "<ListaErrori><Errore><Codice>00404</Codice><Descrizione>Fattura duplicata</Descrizione></Errore>"
                     "</ListaErrori><MessageId>123456</MessageId></types:NotificaScarto>");
    CARICA_INTESTAZIONE();
    const NotificaRegistrata esito =
        REGISTRA_NOTIFICA_TERZI_SDI(joinPath(scambio(), nome), *NOTIFICA_FILE_TERZI_SDI(nome));
    ASSERT_TRUE(esito.documentoTrovato) << esito.riga.toStdString();
}

// The stored invoice corrected as its editor confirms a modification.
void correggi()
{
    DOCUMENTO_CORRENTE = files::readRecords<REC_DOCUMENTO>(registroImmediate()).at(0);
    DOCUMENTO = DOCUMENTO_CORRENTE;
    DOCUMENTO.RIFERIMENTO = "corretta";
    dati::RIEMPI(DOCUMENTO);
    DATI_DOCUMENTO = files::readRecords<REC_DATI_DOCUMENTO>(joinPath(cartellaImmediate(), QStringLiteral("1.DGD"))).at(0);
    files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")),
                        files::readRecords<REC_DETTAGLIO>(joinPath(cartellaImmediate(), QStringLiteral("1.DTT"))));
    ASSERT_TRUE(CONFERMA_DOCUMENTO(false)) << ERRORE_REGISTRAZIONE.toStdString();
    DOCUMENTO = files::readRecords<REC_DOCUMENTO>(registroImmediate()).at(0);
}

// What the start of the program tells of the exchange folder.
QStringList avvio()
{
    MessageScript messaggi;
    messaggi.allowUnscripted();
    AVVIO_CONSEGNE_INTERROTTE();
    return messaggi.texts();
}

// An invoice rejected through the intermediary (the SDI's "NS" read from the
// exchange folder, its file left there) and corrected in its year keeps its
// history, the sending and the rejection of its file. The next start records
// nothing on it (it is still to be sent) and names the rejected file once, never
// again; generating the corrected invoice sends a new file, its sending entry
// after the others. So whether the start comes before the new generation or
// after it.
TEST_F(GeneraFatturaXml, ARejectedInvoiceCorrectedKeepsItsHistoryIsSentAgainAndItsRejectedFileIsNamedOnce)
{
    const QString scartato = QStringLiteral("Il file ") + FILE_FATTURA + QStringLiteral(" della cartella di scambio ")
        + QStringLiteral("%1 è stato scartato dal Sdi (documento n° 12/3 del 15/03/2024%2): non viene registrato su "
                         "alcun documento e non sarà segnalato di nuovo.");
    const QString daRigenerare = QStringLiteral(", che va generato di nuovo una volta corretto");
    const QString primo = QStringLiteral("-- ") + FILE_FATTURA;
    const QString scarto = QStringLiteral("NS IT01234567890_A001G.xml.p7m");
    const QString secondo = QStringLiteral("-- IT01234567890_A002G.XML");
    for (const bool avvioPrima : {true, false}) {
        SCOPED_TRACE(avvioPrima ? "a start before the new generation" : "the new generation before a start");
        TempFolder proprio;
        seminaFattura();
        ASSERT_EQ(genera().messaggi.size(), 1);
        scarta(QStringLiteral("A001G"));
        ASSERT_EQ(codiciStoria(), righe({primo, scarto}));
        ASSERT_TRUE(files::readRecords<REC_DOCUMENTO>(registroImmediate()).at(0).PROGRESSIVO_INVIO.text().trimmed().isEmpty());
        ASSERT_TRUE(files::fileExists(joinPath(scambio(), FILE_FATTURA))) << "the rejected file is still there";

        correggi();
        EXPECT_EQ(codiciStoria(), righe({primo, scarto})) << "the correction keeps the history";
        if (avvioPrima) {
            const auto prima = dataFiles(CARTELLA_BASE);
            EXPECT_EQ(righe(avvio()), righe({scartato.arg(scambio(), daRigenerare)}));
            EXPECT_EQ(righe(cambiati(prima, dataFiles(CARTELLA_BASE))),
                      righe({joinPath(CARTELLA_DATI_GEN, QStringLiteral("CONSEGNE_SCARTATE.TXT"))}))
                << "nothing recorded on the corrected invoice";
            EXPECT_EQ(righe(avvio()), "") << "named once";
        }

        EXPECT_EQ(righe(genera().messaggi), righe({QStringLiteral("XML (A002G)generato nella cartella ") + scambio()}));
        EXPECT_EQ(codiciStoria(), righe({primo, scarto, secondo}));
        EXPECT_EQ(files::readRecords<REC_DOCUMENTO>(registroImmediate()).at(0).PROGRESSIVO_INVIO.text().trimmed(),
                  QStringLiteral("A002G"));
        EXPECT_EQ(righe(avvio()), avvioPrima ? "" : righe({scartato.arg(scambio(), QString())}));
        EXPECT_EQ(righe(avvio()), "") << "named once";
        EXPECT_EQ(codiciStoria(), righe({primo, scarto, secondo}));
        EXPECT_EQ(righe(files::listFolder(scambio(), QStringLiteral("*.XML"))),
                  righe({FILE_FATTURA, QStringLiteral("IT01234567890_A002G.XML")}));
    }
}

// A rejected invoice deleted and entered again as a new document of the same
// number and date: its history is set aside with the deletion, and the start
// still knows the rejected file from it, so the new invoice, still to be sent,
// is not taken for the one the file was written for.
TEST_F(GeneraFatturaXml, ARejectedInvoiceDeletedAndEnteredAgainIsNotTakenForTheRejectedFile)
{
    seminaFattura();
    ASSERT_EQ(genera().messaggi.size(), 1);
    scarta(QStringLiteral("A001G"));
    const REC_DOCUMENTO scartata = files::readRecords<REC_DOCUMENTO>(registroImmediate()).at(0);
    const auto generali = files::readRecords<REC_DATI_DOCUMENTO>(joinPath(cartellaImmediate(), QStringLiteral("1.DGD")));
    const auto righeFattura = files::readRecords<REC_DETTAGLIO>(joinPath(cartellaImmediate(), QStringLiteral("1.DTT")));

    DOCUMENTO_CORRENTE = scartata;
    ASSERT_TRUE(CANCELLA_FATTURA()) << ERRORE_REGISTRAZIONE.toStdString();
    AZZERA_DOCUMENTO(DOCUMENTO_CORRENTE);
    DOCUMENTO = scartata;
    DOCUMENTO.ID = 0;
    DATI_DOCUMENTO = generali.at(0);
    files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")), righeFattura);
    ASSERT_TRUE(REGISTRA_DOCUMENTO()) << ERRORE_REGISTRAZIONE.toStdString();
    const REC_DOCUMENTO nuova = files::readRecords<REC_DOCUMENTO>(registroImmediate()).at(0);

    EXPECT_EQ(righe(avvio()), righe({QStringLiteral("Il file ") + FILE_FATTURA + QStringLiteral(" della cartella di scambio ")
                                     + scambio()
                                     + QStringLiteral(" è stato scartato dal Sdi (un documento poi cancellato): non "
                                                      "viene registrato su alcun documento e non sarà segnalato di "
                                                      "nuovo.")}));
    EXPECT_TRUE(files::readRecords<REC_DOCUMENTO>(registroImmediate()).at(0).PROGRESSIVO_INVIO.text().trimmed().isEmpty());
    EXPECT_TRUE(files::readRecords<REC_STATO_SDI>(
                    joinPath(cartellaImmediate(), QString::number(nuova.ID) + QStringLiteral(".SDI")))
                    .empty());
    DOCUMENTO = nuova;
    EXPECT_EQ(righe(genera().messaggi), righe({QStringLiteral("XML (A002G)generato nella cartella ") + scambio()}));
}

// The rename of the file and of its copy after the generation's work was
// recorded fails (the folder cannot be written): the user is told which file of
// which folder is not complete and may try again at once, as often as he
// likes, or leave it to the next start. Either way one file, one copy, one
// progressive recorded: the invoice is sent once.
TEST_F(GeneraFatturaXml, ACopyWhoseRenameFailedIsToldAndCompletedOnRetryOrAtTheNextStart)
{
    const QString temporaneo = QStringLiteral("IT01234567890_A001G_XML.tmp");
    const auto unaVolta = [&] {
        EXPECT_EQ(righe(files::listFolder(elettroniche())), righe({FILE_FATTURA}));
        EXPECT_EQ(righe(files::listFolder(scambio())), righe({FILE_FATTURA}));
        EXPECT_EQ(readBytes(joinPath(scambio(), FILE_FATTURA)), readBytes(joinPath(elettroniche(), FILE_FATTURA)));
        EXPECT_EQ(files::readRecords<REC_DOCUMENTO>(registroImmediate()).at(0).PROGRESSIVO_INVIO.text().trimmed(),
                  QStringLiteral("A001G"));
        EXPECT_EQ(files::readRecords<REC_TABELLA>(fileContatore()).at(0).ID, 1) << "no second progressive";
        EXPECT_EQ(files::readRecords<REC_STATO_SDI>(joinPath(cartellaImmediate(), QStringLiteral("1.SDI"))).size(), 1u);
        QStringList giornali = files::listFolder(files::UnitOfWork::journalFolder(), QStringLiteral("*.GIO"));
        giornali.removeIf([](const QString& g) { return g.endsWith(QStringLiteral("_M.GIO")); }); // a process's markers
        EXPECT_EQ(righe(giornali), "") << "no work left for the next start";
    };
    {
        SCOPED_TRACE("completed on retry");
        TempFolder proprio;
        seminaFattura();
        // both renames fail at the commit, the first again at the first retry
        files::FaultInjection::failCommittedRenames(3);
        MessageScript messaggi;
        messaggi.answer(ui::Button::Yes).answer(ui::Button::Yes).answer(ui::Button::Ok);
        GENERA_FATTURA_XML();
        files::FaultInjection::reset();
        const QStringList testi = messaggi.texts();
        ASSERT_EQ(testi.size(), 3) << righe(testi);
        for (const QString& domanda : {testi[0], testi[1]}) {
            EXPECT_TRUE(domanda.startsWith(QStringLiteral("La fattura elettronica del documento n° 12/3 del 15/03/2024 è "
                                                          "registrata con il progressivo A001G, ma la copia non è completa:")))
                << domanda.toStdString();
            EXPECT_TRUE(domanda.contains(QStringLiteral("- cartella ") + elettroniche() + QStringLiteral(": il file ")
                                         + FILE_FATTURA + QStringLiteral(" è ancora sotto il nome ") + temporaneo))
                << domanda.toStdString();
        }
        EXPECT_TRUE(testi[0].contains(QStringLiteral("- cartella di scambio ") + scambio() + QStringLiteral(": il file ")
                                      + FILE_FATTURA + QStringLiteral(" è ancora sotto il nome ") + temporaneo))
            << testi[0].toStdString();
        EXPECT_FALSE(testi[1].contains(QStringLiteral("cartella di scambio"))) << "the copy made at the first retry";
        EXPECT_EQ(testi[2], QStringLiteral("XML (A001G)generato nella cartella ") + scambio());
        EXPECT_EQ(messaggi.requests()[0].kind, ui::MessageKind::Question);
        unaVolta();
    }
    {
        SCOPED_TRACE("completed at the next start");
        TempFolder proprio;
        seminaFattura();
        const pid_t figlio = fork();
        ASSERT_GE(figlio, 0);
        if (figlio == 0) {
            files::FaultInjection::failCommittedRenames(2);
            MessageScript messaggi;
            messaggi.answer(ui::Button::No);
            GENERA_FATTURA_XML();
            _exit(messaggi.texts().size() == 1 && messaggi.texts()[0].contains(scambio()) ? 0 : 1);
        }
        int stato = 0;
        waitpid(figlio, &stato, 0);
        ASSERT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << "asked once, answered No, nothing more told";
        EXPECT_EQ(righe(files::listFolder(scambio())), righe({temporaneo})) << "no copy the intermediary would take";
        files::UnitOfWork::recoverInterrupted();
        EXPECT_EQ(righe(avvio()), "");
        unaVolta();
        DOCUMENTO = files::readRecords<REC_DOCUMENTO>(registroImmediate()).at(0);
        DOCUMENTO.PROGRESSIVO_INVIO = QString();
        EXPECT_EQ(righe(genera().messaggi), "") << "generating again sends nothing";
        unaVolta();
    }
}

// The same on the sending driver's road through the intermediary: the first of
// three invoices leaves both renames owed; the user, asked, completes the copy
// at once, and the batch goes on.
TEST_F(GeneraFatturaXml, TheDriverTellsACopyWhoseRenameFailedAndCompletesItOnRetry)
{
    namespace invio = test_invio_fatture;
    invio::semina(MODO_TRASMISSIONE::DA_TERZI);
    files::FaultInjection::failCommittedRenames(2);
    DialogScript forms;
    MessageScript messaggi;
    messaggi.answer(ui::Button::Yes).allowUnscripted();
    invio::usaDriver(forms, invio::CREA_PER_TERZI, invio::inviaTre);
    files::FaultInjection::reset();
    const QStringList testi = messaggi.texts();
    ASSERT_EQ(testi.size(), 2) << righe(testi);
    EXPECT_TRUE(testi[0].startsWith(QStringLiteral("La fattura elettronica del documento n° ")))
        << testi[0].toStdString();
    EXPECT_TRUE(testi[0].contains(QStringLiteral("- cartella di scambio ") + invio::scambio()
                                  + QStringLiteral(": il file IT01234567890_A001G.XML è ancora sotto il nome "
                                                   "IT01234567890_A001G_XML.tmp")))
        << testi[0].toStdString();
    EXPECT_EQ(testi[1], QStringLiteral("XML generati nella cartella ") + invio::scambio() + QStringLiteral(": 3"));
    const QStringList copie = {QStringLiteral("IT01234567890_A001G.XML"), QStringLiteral("IT01234567890_A002G.XML"),
                               QStringLiteral("IT01234567890_A003G.XML")};
    EXPECT_EQ(righe(files::listFolder(invio::scambio())), righe(copie)) << "every copy complete, one each";
    EXPECT_EQ(righe(files::listFolder(invio::elettroniche())), righe(copie));
}

} // namespace test_genera_fattura_xml
