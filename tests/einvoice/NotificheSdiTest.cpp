// The SDI's notifications of the issued e-invoices registered: each published
// notification, renamed to a document's progressive, recorded with its code,
// fields and status text; the delivery receipt's identifier; a notification
// read twice recorded once; a rejection blanking the progressive and deleting
// only that document's e-invoice files; the registers searched in their order,
// a deposit's through the deposit list; a notification without document; names
// and year letters refused with nothing written; every failing write step
// leaving the files as they were. Then the exchange-folder reader from the menu.
// Then notifications of both flows (the public administration's and the
// businesses'), built here and validated against their schemas, taken by both
// readers, and what is no notification of either; a discard of another
// transmission of the same file, in either order, recorded while the invoice
// stands.

#include "MessaggiSdiProva.h"
#include "SchemaFatturaPa.h"

#include "einvoice/UFORMS_EINVOICE.h"
#include "einvoice/UNOTIFICHE_SDI.h"
#include "einvoice/USCARICO_SDI.h"
#include "einvoice/USDI_LEGGI_TERZI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_STATO_SDI.h"
#include "core/UKIT_EDITORE_DOCUMENTO.h"
#include "core/UKIT_FORM.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Form.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>
#include <map>
#include <vector>

using files::joinPath;

namespace test_notifiche_sdi {

// The menu command that useFromMenu is given to open TFSDI_LEGGI_TERZI. The tests that pass it
// call REGISTRA_FORMS_EINVOICE beforehand.
constexpr int LEGGI_TERZI = 338; // "Sdi di Terzi > Registra le notifiche delle fatture clienti"

// CARTELLA_BASE is read at each call, so a path belongs to the data folder in force at that
// moment. Build it again after a change of folder instead of keeping it.
QString percorso(const QString& relativo)
{
    return joinPath(CARTELLA_BASE, relativo);
}
// The year is fixed at 2024 because the progressives registered here end in G, which the
// registration files under 2024: even Z999G, which matches no document, has its copy saved in
// 2024/SDI.
QString registro(const char* cartella)
{
    return percorso(QStringLiteral("2024/") + QString::fromLatin1(cartella) + QStringLiteral("/REGISTRO.DAT"));
}
QString elettronica(const char* nome)
{
    return percorso(QStringLiteral("_ELETTRONICHE/") + QString::fromLatin1(nome));
}
QString copiaSdi(const QString& nome)
{
    return percorso(QStringLiteral("2024/SDI/") + nome);
}
QString scambio()
{
    return percorso(QStringLiteral("SCAMBIO"));
}

// A notification the SDI published, as its file holds it.
QByteArray pubblicata(const QString& codice)
{
    // The published content names the file IT01234567890_11111, whatever attachment name a test
    // gives it. A test can therefore register it under A010G and find A010G's document, because
    // the registration looks the document up by the attachment's name and not by NomeFile.
    return readBytes(QStringLiteral(TORVENAL_ESEMPI_FATTURAPA "/../sdi-notifications/IT01234567890_11111_") + codice
                     + QStringLiteral("_001.xml"));
}
// The name the SDI gives a notification of the company's file of that progressive.
QString nomeNotifica(const QString& progressivo, const QString& codice)
{
    // With A010G and RC this gives IT01234567890_A010G_RC_001.xml. The closing 001 is fixed, so
    // two notifications of the same code for the same document share one name, and a test that
    // needs them told apart must change their content.
    return QStringLiteral("IT01234567890_") + progressivo + u'_' + codice + QStringLiteral("_001.xml");
}
TipoNotificaSdi tipo(const QString& codice)
{
    for (const TipoNotificaSdi& t : TIPI_NOTIFICA_SDI())
        if (t.codice == codice)
            return t;
    // The function returns a value, so a fatal ASSERT cannot be used here. The failure is recorded
    // and the caller goes on with an empty kind, which means that the first failure reported is
    // the one to look at.
    ADD_FAILURE() << "no code " << codice.toStdString();
    return {};
}

// The day handed to the mailbox registration. It lies between the invoice's date, 15/03/2024, and
// the signing time used in the messages, 17/03/2024, so the date found in a history entry tells
// which of the three was stored.
double giorno16()
{
    return *files::parseDayCount(QStringLiteral("16/03/2024"));
}

// Reads the register from disk at each call, so it shows what a registration really wrote and not
// what it returned. The id is compared with the ID field and is not a position in the file.
REC_DOCUMENTO documento(const char* cartella, std::int32_t id)
{
    for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(registro(cartella)))
        if (d.ID == id)
            return d;
    ADD_FAILURE() << "no document " << id;
    return {};
}
std::vector<REC_STATO_SDI> storia(const char* cartella, std::int32_t id)
{
    // The history lies beside the register under the document's ID: FATTURE_IMM and 1 give
    // 2024/FATTURE_IMM/1.SDI. A document without that file has an empty history, which is no
    // failure in itself.
    const QString file = percorso(QStringLiteral("2024/%1/%2.SDI").arg(QString::fromLatin1(cartella)).arg(id));
    return files::fileExists(file) ? files::readRecords<REC_STATO_SDI>(file) : std::vector<REC_STATO_SDI>{};
}
// The SDI identifier of the general data of A010G's invoice.
QString identificativoSdi()
{
    // The identifier is trimmed, so a field of blanks compares equal to the empty QString() that
    // the tests expect when no identifier was stored. With no record in the file, at(0) throws and
    // the test fails.
    return files::readRecords<REC_DATI_DOCUMENTO>(percorso(QStringLiteral("2024/FATTURE_IMM/1.DGD")))
        .at(0)
        .IDENTIFICATIVO_SDI.text()
        .trimmed();
}
// Keeps the order of the file, oldest entry first, so one comparison checks which notifications
// were recorded, how many times and in what order. Document 1 of FATTURE_IMM starts with the entry
// "--" of the sending, which is why its expected lists begin with it.
QStringList codici(const std::vector<REC_STATO_SDI>& voci)
{
    QStringList c;
    for (const REC_STATO_SDI& v : voci)
        c << v.CODICE_NOTIFICA.text();
    return c;
}

// The company, its documents and the e-invoice files of A010G and A011G (those
// of A010G in lower case), the header loaded as the readers load it.
void semina()
{
    // The record files come first because CARICA_INTESTAZIONE, at the end, loads the header from
    // what has just been written. Calling it earlier would leave the header of whatever was loaded
    // before.
    writeRecordFiles(fixturePath(QStringLiteral("fattura_xml.txt")), CARTELLA_BASE);
    writeRecordFiles(fixturePath(QStringLiteral("notifiche_sdi.txt")), CARTELLA_BASE);
    QDir().mkpath(percorso(QStringLiteral("_ELETTRONICHE")));
    // The two files of A010G are written in different cases, and neither matches the other's
    // spelling. A deletion by exact name would miss one of them where file names are case
    // sensitive, while A011G's files show whether a deletion reaches too far.
    writeBytesFile(elettronica("it01234567890_a010g.xml"), "<fattura A010G/>");
    writeBytesFile(elettronica("IT01234567890_A010G.xml.P7M"), "firmata A010G");
    writeBytesFile(elettronica("IT01234567890_A011G.XML"), "<fattura A011G/>");
    writeBytesFile(elettronica("IT01234567890_A011G.XML.P7M"), "firmata A011G");
    CARICA_INTESTAZIONE();
}

// The intermediary's exchange folder as the transmitter names it, in a mode.
void trasmittente(std::int32_t modo, const QString& cartella)
{
    // Replaces the transmitter's file with a single record, so it has to follow semina(). The mode
    // goes into CHIRIF and the exchange folder into P_E_C_, the field the form shows again under
    // the same name.
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("TRASMITTENTE.DAT")),
                        std::vector<REC_SEDE>{sede(0, QString(), [&](REC_SEDE& s) {
                            s.CHIRIF = modo;
                            // Together these two make IT01234567890, the start of the names that
                            // nomeNotifica builds. The pass leaves a file that starts with
                            // IT09876543210 where it is.
                            s.IDPIVA = "IT";
                            s.PARIVA = "01234567890";
                            s.P_E_C_ = cartella;
                        })});
}

// The data files but those named (by their path inside the data folder).
std::map<QString, QByteArray> tranne(std::map<QString, QByteArray> file, const QStringList& nomi)
{
    // The map is a copy, so the caller's snapshot stays whole for further comparisons. Its keys
    // are full paths, hence percorso() on each name, and a name that is not in the map is passed
    // over without an error.
    for (const QString& nome : nomi)
        file.erase(percorso(nome));
    return file;
}

// The tests that loop over cases open a further TempFolder inside the loop and seed it again, so
// no case sees the records or files left by the one before.
class NotificheSdi : public testing::Test {
protected:
    void TearDown() override
    {
        // Runs after a failed ASSERT too, so an injected write fault or an open form never reaches
        // the next test. The folder is a member of the fixture and still exists at this point,
        // since members are destroyed only after TearDown.
        files::FaultInjection::reset();
        ui::destroyForms();
    }
    TempFolder cartella;
};

TEST_F(NotificheSdi, EachPublishedNotificationIsRecordedWithItsCodeFieldsAndStatusText)
{
    struct Caso {
        const char* codice;
        const char* errore;
        const char* descrizione;
        const char* note;
        const char* esito;
        const char* nomeFile;
    };
    // What the published files carry in NomeFile. It is stored in the history as read, although
    // the attachment is named after A010G. The published EC and SE have no such element, so for
    // them the field stays empty.
    const char* inviato = "IT01234567890_11111.xml.p7m";
    const std::vector<Caso> casi = {
        {"RC", "AAA111", "Amministrazione di prova", "Esempio", "", inviato},
        {"NS", "00100", "Certificato di firma scaduto", "Note", "", inviato},
        {"MC", "", "Notifica di esempio", "Esempio", "", inviato},
        {"NE", "", "Notifica di esempio", "Notifica di esito di esempio", "EC01", inviato},
        {"MT", "", "", "Esempio", "", inviato},
        {"EC", "", "Esempio", "", "EC01", ""},
        {"SE", "", "", "Esempio", "", ""},
        {"DT", "", "Notifica di esempio", "Esempio", "", inviato},
        {"AT", "AAAAAA", "Pubblica Amministrazione di prova", "Attestazione Trasmissione Fattura di prova", "",
         inviato},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.codice);
        TempFolder prova;
        semina();
        const QString codice = QString::fromLatin1(c.codice);
        const QString nome = nomeNotifica(QStringLiteral("A010G"), codice);
        const QByteArray contenuto = pubblicata(codice);
        // Without this check a missing example would show up as a row of wrong fields instead of
        // as a missing file.
        ASSERT_FALSE(contenuto.isEmpty());
        const std::optional<TipoNotificaSdi> t = NOTIFICA_ALLEGATO_SDI(nome);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->codice, codice);

        const NotificaRegistrata esito = REGISTRA_NOTIFICA_SDI(contenuto, nome, *t, giorno16());

        const bool scarto = codice == QLatin1String("NS");
        // The expected line is the kind's text, the document, the identifier, the description and
        // the note. The blank between the last two is there even when one is empty: MT, without a
        // description, has two blanks between 111 and Esempio.
        const QString riga = t->testoStato.trimmed() + QStringLiteral(" fattura n.12 del 15/03/2024 MARIO ROSSI 111 ")
            + QString::fromLatin1(c.descrizione) + u' ' + QString::fromLatin1(c.note);
        EXPECT_TRUE(esito.documentoTrovato);
        EXPECT_EQ(esito.cartellaRegistro, QStringLiteral("\\FATTURE_IMM"));
        // A rejection puts the error code and the outcome before the line, each followed by a
        // blank. With 00100 and no outcome that gives "SCARTATA 00100  " with two blanks at its
        // end, then "NS Notifica di scarto fattura n.12 ...".
        EXPECT_EQ(esito.riga, scarto ? QStringLiteral("SCARTATA 00100  ") + riga : riga);
        const REC_DOCUMENTO d = documento("FATTURE_IMM", 1);
        EXPECT_EQ(d.ULTIMO_CODICE_SDI.text(), codice);
        // The field is ten characters wide and text() keeps its padding, so a kept progressive
        // reads as A010G and five blanks, and a blanked one as ten blanks.
        EXPECT_EQ(d.PROGRESSIVO_INVIO.text(), scarto ? QString(10, u' ') : QStringLiteral("A010G     "));

        const std::vector<REC_STATO_SDI> voci = storia("FATTURE_IMM", 1);
        // Fatal on purpose: the lines below take the last entry, and without the new one they
        // would compare the sending entry or read past an empty history.
        ASSERT_EQ(codici(voci), (QStringList{QStringLiteral("--"), codice}));
        const REC_STATO_SDI v = dati::trimmed(voci.back());
        EXPECT_EQ(v.DATA, giorno16());
        // Compared on the untrimmed entry, because trimming v removed the padding. The kind's text
        // is expected filled up to the 100 characters of the field.
        EXPECT_EQ(voci.back().TESTO_STATO.text(), t->testoStato.leftJustified(100)) << "the trailing blank kept";
        EXPECT_EQ(v.ALLEGATO.text(), nome);
        EXPECT_EQ(v.IDENTIFICATIVO_SDI.text(), QStringLiteral("111"));
        EXPECT_EQ(v.NOME_FILE.text(), QString::fromLatin1(c.nomeFile));
        EXPECT_EQ(v.CODICE_ERRORE.text(), QString::fromLatin1(c.errore));
        EXPECT_EQ(v.DESCRIZIONE.text(), QString::fromLatin1(c.descrizione));
        EXPECT_EQ(v.NOTE_SDI.text(), QString::fromLatin1(c.note));
        EXPECT_EQ(v.ESITO.text(), QString::fromLatin1(c.esito));

        EXPECT_EQ(identificativoSdi(), codice == QLatin1String("RC") ? QStringLiteral("111") : QString())
            << "only a delivery receipt carries the identifier";
        EXPECT_EQ(readBytes(copiaSdi(nome)), contenuto);
    }
}

TEST_F(NotificheSdi, ANotificationReadTwiceIsOneEntryAndAReceiptLikeTheSendingEntryIsStillRecorded)
{
    semina();
    // A receipt naming the file sent and nothing else: every field the sending
    // entry holds is the same but its code and its name.
    const QByteArray ricevuta = "<?xml version=\"1.0\"?><RicevutaConsegna><IdentificativoSdI>42</IdentificativoSdI>"
                                "<NomeFile>IT01234567890_A010G.XML</NomeFile></RicevutaConsegna>";
    const QString nome = nomeNotifica(QStringLiteral("A010G"), QStringLiteral("RC"));
    // The second reading is dated a day later, 17 against 16 March, and still adds no entry: a
    // repeat is recognised by its other fields, not by its date. The date check below then proves
    // that the first entry was kept and not overwritten.
    for (int volta = 0; volta < 2; ++volta)
        REGISTRA_NOTIFICA_SDI(ricevuta, nome, tipo(QStringLiteral("RC")), giorno16() + volta);
    const QString mancata = nomeNotifica(QStringLiteral("A010G"), QStringLiteral("MC"));
    for (int volta = 0; volta < 2; ++volta)
        REGISTRA_NOTIFICA_SDI(pubblicata(QStringLiteral("MC")), mancata, tipo(QStringLiteral("MC")), giorno16() + volta);

    const std::vector<REC_STATO_SDI> voci = storia("FATTURE_IMM", 1);
    EXPECT_EQ(codici(voci), (QStringList{QStringLiteral("--"), QStringLiteral("RC"), QStringLiteral("MC")}));
    EXPECT_EQ(voci.at(1).DATA, giorno16()) << "the first reading kept";
    EXPECT_EQ(documento("FATTURE_IMM", 1).ULTIMO_CODICE_SDI.text(), QStringLiteral("MC"));
    EXPECT_EQ(identificativoSdi(), QStringLiteral("42"));
}

// A receipt that names no identifier, from the mailbox or the exchange folder,
// is recorded but leaves the identifier known in the general data.
TEST_F(NotificheSdi, AReceiptWithoutIdentifierNeverBlanksTheOneKnown)
{
    const QByteArray conIdentificativo = "<?xml version=\"1.0\"?><RicevutaConsegna><IdentificativoSdI>42"
                                         "</IdentificativoSdI><NomeFile>IT01234567890_A010G.XML</NomeFile>"
                                         "</RicevutaConsegna>";
    // The note makes this receipt differ from the first one. If it were equal it would be dropped
    // as a repeat, the history would hold RC once, and the test would no longer reach the point
    // where an empty identifier could replace 42.
    const QByteArray senza = "<?xml version=\"1.0\"?><RicevutaConsegna><NomeFile>IT01234567890_A010G.XML</NomeFile>"
                             "<Note>di nuovo</Note></RicevutaConsegna>";
    const QString nome = nomeNotifica(QStringLiteral("A010G"), QStringLiteral("RC"));
    // The two ways a second receipt can arrive. Each runs on a fresh seed after the same first
    // receipt with identifier 42, so a failure of one way cannot hide behind the other.
    const std::function<void()> registrazioni[] = {
        [&] { REGISTRA_NOTIFICA_SDI(senza, nome, tipo(QStringLiteral("RC")), giorno16() + 1); },
        [&] {
            QDir().mkpath(scambio());
            writeBytesFile(joinPath(scambio(), nome), senza);
            REGISTRA_NOTIFICA_TERZI_SDI(joinPath(scambio(), nome), tipo(QStringLiteral("RC")));
        },
    };
    for (const auto& registra : registrazioni) {
        TempFolder prova;
        semina();
        REGISTRA_NOTIFICA_SDI(conIdentificativo, nome, tipo(QStringLiteral("RC")), giorno16());
        registra();
        EXPECT_EQ(codici(storia("FATTURE_IMM", 1)),
                  (QStringList{QStringLiteral("--"), QStringLiteral("RC"), QStringLiteral("RC")}));
        EXPECT_EQ(identificativoSdi(), QStringLiteral("42"));
    }
}

// What the mailbox reader takes for a notification of one of the company's
// files: the published notifications under their own names, and what only
// looks like one.
TEST_F(NotificheSdi, OnlyWellFormedSdiMessagesOfTheirCodeAboutAFileOfOursAreNotifications)
{
    semina();
    const auto nomeDi = [](const char* codice) { return nomeNotifica(QStringLiteral("11111"), QLatin1String(codice)); };
    // Applies the changes one after the other to the published receipt, each to all occurrences,
    // so a renamed element changes in its opening and closing tags together. QByteArray::replace
    // does nothing when the text is not found: the case then tests the unchanged receipt, and only
    // an expected reason would reveal it.
    const auto ricevuta = [](std::initializer_list<std::pair<const char*, const char*>> cambi) {
        QByteArray r = pubblicata(QStringLiteral("RC"));
        for (const auto& [da, a] : cambi)
            r.replace(da, a);
        return r;
    };
    struct Caso {
        const char* nome;
        const char* codice; // of the attachment's name
        QByteArray contenuto;
        QString motivo;     // empty: a notification
    };
    const char* const NOME_FILE = "<NomeFile>IT01234567890_11111.xml.p7m</NomeFile>";
    std::vector<Caso> casi;
    for (const char* codice : {"RC", "NS", "MC", "NE", "MT", "DT", "AT"})
        casi.push_back({codice, codice, pubblicata(QLatin1String(codice)), {}});
    // The check refuses these two, yet the first test registers the same files.
    // REGISTRA_NOTIFICA_SDI does not ask for NomeFile itself, so the mailbox reader has to call
    // NOTIFICA_NON_VALIDA_SDI first and stop on a reason.
    for (const char* codice : {"EC", "SE"})
        casi.push_back({codice, codice, pubblicata(QLatin1String(codice)), QStringLiteral("senza NomeFile")});
    const std::vector<Caso> altri = {
        {"the namespace as the default one", "RC",
         ricevuta({{"types:RicevutaConsegna", "RicevutaConsegna"}, {"xmlns:types=", "xmlns="}}), {}},
        {"six bytes", "RC", "<?xml ", QStringLiteral("non è un file XML ben formato")},
        {"cut short", "RC", pubblicata(QStringLiteral("RC")).left(400), QStringLiteral("non è un file XML ben formato")},
        {"a receipt named as a rejection", "NS", pubblicata(QStringLiteral("RC")),
         QStringLiteral("contiene RicevutaConsegna invece di NotificaScarto")},
        {"another namespace", "RC", ricevuta({{"sdi/messaggi/v1.0\"", "sdi/messaggi/v9.9\""}}),
         QStringLiteral("non è un messaggio del Sdi")},
        {"no namespace", "RC",
         "<?xml version=\"1.0\"?><RicevutaConsegna><IdentificativoSdI>1</IdentificativoSdI>"
         "<NomeFile>IT01234567890_11111.xml</NomeFile></RicevutaConsegna>",
         QStringLiteral("non è un messaggio del Sdi")},
        {"an empty identifier", "RC", ricevuta({{"<IdentificativoSdI>111<", "<IdentificativoSdI> <"}}),
         QStringLiteral("senza IdentificativoSdI")},
        {"an identifier that is no number", "RC", ricevuta({{"<IdentificativoSdI>111<", "<IdentificativoSdI>11a<"}}),
         QStringLiteral("IdentificativoSdI non valido: 11a")},
        {"an identifier of other digits", "RC",
         ricevuta({{"<IdentificativoSdI>111<", "<IdentificativoSdI>\xd9\xa1\xd9\xa1<"}}),
         QStringLiteral("IdentificativoSdI non valido: ") + QString::fromUtf8("\xd9\xa1\xd9\xa1")},
        {"no file name", "RC", ricevuta({{NOME_FILE, ""}}), QStringLiteral("senza NomeFile")},
        {"another progressive", "RC", ricevuta({{NOME_FILE, "<NomeFile>IT01234567890_11112.xml</NomeFile>"}}),
         QStringLiteral("NomeFile IT01234567890_11112.xml non è il file IT01234567890_11111")},
        {"another company", "RC", ricevuta({{NOME_FILE, "<NomeFile>IT09876543210_11111.xml</NomeFile>"}}),
         QStringLiteral("NomeFile IT09876543210_11111.xml non è il file IT01234567890_11111")},
        {"a file name in another case", "RC", ricevuta({{NOME_FILE, "<NomeFile>it01234567890_11111.XML</NomeFile>"}}),
         {}},
        {"a DOCTYPE", "RC",
         ricevuta({{"<?xml-stylesheet", "<!DOCTYPE x [<!ENTITY e \"111\">]><?xml-stylesheet"}}),
         QStringLiteral("contiene una dichiarazione DOCTYPE")},
    };
    casi.insert(casi.end(), altri.begin(), altri.end());
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ASSERT_FALSE(c.contenuto.isEmpty());
        // The reason is compared whole, with the offending value in it, so a notification refused
        // for the wrong cause fails too. The attachment's name sets the file expected: 11111 in
        // the name makes a NomeFile of 11112 a refusal, while a difference of case alone is
        // accepted.
        EXPECT_EQ(NOTIFICA_NON_VALIDA_SDI(c.contenuto, nomeDi(c.codice), tipo(QLatin1String(c.codice))), c.motivo);
    }
}

TEST_F(NotificheSdi, ARejectionBlanksTheProgressiveAndDeletesOnlyThatDocumentsFiles)
{
    // NomeFile names a file of another folder: the rejection never follows it.
    QByteArray scarto = pubblicata(QStringLiteral("NS"));
    scarto.replace("<NomeFile>IT01234567890_11111.xml.p7m</NomeFile>", "<NomeFile>../DATI_GEN/TIMBRO.DAT</NomeFile>");
    // The published outcome is EC01, which the first test records with the progressive kept. EC02
    // turns it into a refusal. NomeFile is pointed at A011G, another document of the same company,
    // so a deletion that followed the content would remove the wrong files.
    QByteArray esitoNegativo = pubblicata(QStringLiteral("NE"));
    esitoNegativo.replace("<Esito>EC01</Esito>", "<Esito>EC02</Esito>");
    esitoNegativo.replace("<NomeFile>IT01234567890_11111.xml.p7m</NomeFile>",
                          "<NomeFile>IT01234567890_A011G.XML</NomeFile>");
    struct Caso {
        const char* codice;
        QByteArray contenuto;
        const char* inizio;
    };
    // The two openings show the places of the error code and the outcome: the NS has 00100 and an
    // empty outcome, the NE an empty code and EC02, hence the double blank on different sides.
    for (const Caso& c : {Caso{"NS", scarto, "SCARTATA 00100  NS Notifica di scarto fattura n.12 "},
                          Caso{"NE", esitoNegativo, "SCARTATA  EC02 NE Notifica esito cedente / prestatore fattura n.12 "}}) {
        SCOPED_TRACE(c.codice);
        TempFolder prova;
        semina();
        const auto prima = dataFiles(CARTELLA_BASE);
        const QString nome = nomeNotifica(QStringLiteral("A010G"), QString::fromLatin1(c.codice));

        const NotificaRegistrata esito =
            REGISTRA_NOTIFICA_SDI(c.contenuto, nome, tipo(QString::fromLatin1(c.codice)), giorno16());

        EXPECT_TRUE(esito.riga.startsWith(QString::fromLatin1(c.inizio))) << esito.riga.toStdString();
        EXPECT_EQ(documento("FATTURE_IMM", 1).PROGRESSIVO_INVIO.text(), QString(10, u' '));
        EXPECT_EQ(documento("FATTURE_IMM", 2).PROGRESSIVO_INVIO.text(), QStringLiteral("A011G     "));
        EXPECT_FALSE(files::fileExists(elettronica("it01234567890_a010g.xml")));
        EXPECT_FALSE(files::fileExists(elettronica("IT01234567890_A010G.xml.P7M")));
        // The register and the history are expected to change, so they are left out on both sides.
        // The saved copy exists only afterwards and the two e-invoice files only before, so each
        // is left out on its own side. Any other file created, changed or deleted makes the maps
        // differ.
        EXPECT_EQ(tranne(dataFiles(CARTELLA_BASE),
                         {QStringLiteral("2024/FATTURE_IMM/REGISTRO.DAT"), QStringLiteral("2024/FATTURE_IMM/1.SDI"),
                          QStringLiteral("2024/SDI/") + nome}),
                  tranne(prima, {QStringLiteral("2024/FATTURE_IMM/REGISTRO.DAT"), QStringLiteral("2024/FATTURE_IMM/1.SDI"),
                                 QStringLiteral("_ELETTRONICHE/it01234567890_a010g.xml"),
                                 QStringLiteral("_ELETTRONICHE/IT01234567890_A010G.xml.P7M")}))
            << "the company header, A011G's files and everything else as they were";
    }

    // The intermediary's rejection deletes nothing and says nothing of it.
    TempFolder prova;
    semina();
    QDir().mkpath(scambio());
    const QString nome = nomeNotifica(QStringLiteral("A011G"), QStringLiteral("NS"));
    writeBytesFile(joinPath(scambio(), nome), pubblicata(QStringLiteral("NS")));
    // On this route the rejection still blanks the progressive, but the line has no SCARTATA
    // before it and the e-invoice files stay. The notification is moved out of the exchange folder
    // and its copy takes an upper-case name.
    const NotificaRegistrata esito = REGISTRA_NOTIFICA_TERZI_SDI(joinPath(scambio(), nome), tipo(QStringLiteral("NS")));
    EXPECT_TRUE(esito.documentoTrovato);
    EXPECT_TRUE(esito.riga.startsWith(QStringLiteral("NS Notifica di scarto fattura n.13 "))) << esito.riga.toStdString();
    EXPECT_EQ(documento("FATTURE_IMM", 2).PROGRESSIVO_INVIO.text(), QString(10, u' '));
    EXPECT_TRUE(files::fileExists(elettronica("IT01234567890_A011G.XML")));
    EXPECT_TRUE(files::fileExists(elettronica("IT01234567890_A011G.XML.P7M")));
    EXPECT_EQ(readBytes(copiaSdi(nome.toUpper())), pubblicata(QStringLiteral("NS")));
    EXPECT_FALSE(files::fileExists(joinPath(scambio(), nome))) << "moved";
    // Document 2 has no sending entry in the seed, so the rejection is the first entry of its
    // history, unlike document 1 where "--" comes before.
    EXPECT_EQ(storia("FATTURE_IMM", 2).at(0).ALLEGATO.text().trimmed(), nome.toUpper());
    EXPECT_EQ(storia("FATTURE_IMM", 2).at(0).DATA, 0.0) << "no signing time";
}

TEST_F(NotificheSdi, TheFieldsAreReadFromTheTextWithoutControlBytesAndTheSuggestionReplacesTheNote)
{
    semina();
    // This text is not well-formed XML, since closing tags stand without their opening ones, and
    // the registration still records it: fields are taken by looking for their tags in the text.
    // The line breaks around 77 and the tab are dropped without a blank in their place, so "non"
    // and "conforme" run together.
    const QByteArray contenuto = "<NotificaEsito><IdentificativoSdI>\r\n  77\r\n</IdentificativoSdI>"
                                 "<NomeFile>" + QByteArray(70, 'F') + "</NomeFile><Note>Nota</Note>"
                                 "<Errore><Codice>00200</Codice><Descrizione>File non\tconforme: gi\xc3\xa0 inviato"
                                 "</Descrizione><Suggerimento>Verificare i dati</Suggerimento></Errore>"
                                 "</Esito><Esito>EC02</NotificaEsito>";
    const NotificaRegistrata esito = REGISTRA_NOTIFICA_SDI(
        contenuto, nomeNotifica(QStringLiteral("A010G"), QStringLiteral("NE")), tipo(QStringLiteral("NE")), giorno16());
    // The error code 00200 was read but is absent here, because the code goes in front of the line
    // only for a rejection. The suggestion stands where the note "Nota" would have been.
    EXPECT_EQ(esito.riga, QStringLiteral("NE Notifica esito cedente / prestatore fattura n.12 del 15/03/2024 MARIO "
                                         "ROSSI 77 File nonconforme: già inviato Verificare i dati"));
    const REC_STATO_SDI v = dati::trimmed(storia("FATTURE_IMM", 1).back());
    EXPECT_EQ(v.IDENTIFICATIVO_SDI.text(), QStringLiteral("77"));
    EXPECT_EQ(v.NOME_FILE.text(), QString(60, u'F')) << "cut to the field";
    EXPECT_EQ(v.DESCRIZIONE.text(), QStringLiteral("File nonconforme: già inviato"));
    EXPECT_EQ(v.NOTE_SDI.text(), QStringLiteral("Verificare i dati"));
    EXPECT_EQ(v.ESITO.text(), QString()) << "its closing tag comes first: no outcome, no rejection";
    EXPECT_EQ(documento("FATTURE_IMM", 1).PROGRESSIVO_INVIO.text(), QStringLiteral("A010G     "));
}

TEST_F(NotificheSdi, TheRegistersAreSearchedInTheirOrderAndTheProgressiveComparedWithItsCase)
{
    struct Caso {
        const char* progressivo;
        const char* cartella;
        std::int32_t id;
        const char* riga;
    };
    // The last two progressives differ only in the case of their first letter and belong to
    // different documents, ID 7 of FATTURE_XAB and ID 1 of FATTURE_IMM. A comparison that ignored
    // case would give one of them the other's notification. The line says "fattura" for a credit
    // note as well.
    const std::vector<Caso> casi = {
        {"A012G", "FATTURE_ACC_25", 5, "MC Notifica di mancata consegna fattura n.8 del 18/03/2024 ENOTECA LANGHE SRL"},
        {"A013G", "NOTE_CREDITO", 4, "MC Notifica di mancata consegna fattura n.6 del 22/03/2024 BAR DEL CORSO"},
        {"a010G", "FATTURE_XAB", 7, "MC Notifica di mancata consegna fattura n.3 del 10/03/2024 BAR DEL CORSO"},
        {"A010G", "FATTURE_IMM", 1, "MC Notifica di mancata consegna fattura n.12 del 15/03/2024 MARIO ROSSI"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.progressivo);
        TempFolder prova;
        semina();
        const NotificaRegistrata esito =
            REGISTRA_NOTIFICA_SDI(pubblicata(QStringLiteral("MC")), nomeNotifica(QString::fromLatin1(c.progressivo), QStringLiteral("MC")),
                                  tipo(QStringLiteral("MC")), giorno16());
        EXPECT_EQ(esito.cartellaRegistro, u'\\' + QString::fromLatin1(c.cartella));
        EXPECT_EQ(esito.documento.ID, c.id);
        EXPECT_TRUE(esito.riga.startsWith(QString::fromLatin1(c.riga))) << esito.riga.toStdString();
        // Only the last code is checked, because the histories of these documents need not begin
        // alike.
        EXPECT_EQ(codici(storia(c.cartella, c.id)).constLast(), QStringLiteral("MC"));
        EXPECT_EQ(documento(c.cartella, c.id).ULTIMO_CODICE_SDI.text(), QStringLiteral("MC"));
    }
}

TEST_F(NotificheSdi, ANotificationWithoutDocumentIsSavedAndToldAndTheRegistersStayAsTheyWere)
{
    semina();
    const auto prima = dataFiles(CARTELLA_BASE);
    const QString nome = nomeNotifica(QStringLiteral("Z999G"), QStringLiteral("RC"));
    const NotificaRegistrata esito =
        REGISTRA_NOTIFICA_SDI(pubblicata(QStringLiteral("RC")), nome, tipo(QStringLiteral("RC")), giorno16());
    EXPECT_FALSE(esito.documentoTrovato);
    // Tells this result from a refused name: here the notification was accepted and its copy
    // saved, only no register holds Z999G. Both leave documentoTrovato false, so a caller needs
    // the two flags to know whether a copy exists.
    EXPECT_FALSE(esito.ignorata);
    EXPECT_EQ(esito.riga, QStringLiteral("NON TROVATA ??? fattura IT01234567890_Z999G_RC_001.xml id. 111 "
                                         "Amministrazione di prova Esempio AAA111 "));
    // The saved copy is the only difference allowed. It is removed from the second snapshot and
    // all the rest, registers and histories included, must equal the first.
    EXPECT_EQ(tranne(dataFiles(CARTELLA_BASE), {QStringLiteral("2024/SDI/") + nome}), prima);
    EXPECT_EQ(readBytes(copiaSdi(nome)), pubblicata(QStringLiteral("RC")));
}

TEST_F(NotificheSdi, HostileNamesAndYearLettersOutOfRangeAreRefusedWithNothingWritten)
{
    struct Caso {
        QString nome;
        QString riga;
    };
    // The null character is joined in as a QChar of its own so that it becomes part of the QString
    // instead of ending it. The expected message shows a question mark in its place.
    const QString nul = QStringLiteral("IT01234567890_A010G") + QChar(0) + QStringLiteral("_RC_001.xml");
    // Two reasons are told apart: a name without the expected parts or with path characters, and a
    // well-shaped name whose progressive ends in a character that stands for no year, such as ! or
    // a small z. The message repeats the name in both.
    const std::vector<Caso> casi = {
        {QStringLiteral("../../DATI_GEN/TIMBRO.DAT"), QStringLiteral("nome del file non valido: ../../DATI_GEN/TIMBRO.DAT")},
        {QStringLiteral("/etc/x_A010G_RC_"), QStringLiteral("nome del file non valido: /etc/x_A010G_RC_")},
        {QStringLiteral("a\\..\\b_A010G_RC_"), QStringLiteral("nome del file non valido: a\\..\\b_A010G_RC_")},
        {nul, QStringLiteral("nome del file non valido: IT01234567890_A010G?_RC_001.xml")},
        {QStringLiteral("IT01234567890_A01"), QStringLiteral("nome del file non valido: IT01234567890_A01")},
        {QStringLiteral("IT01234567890A010GRC.xml"), QStringLiteral("nome del file non valido: IT01234567890A010GRC.xml")},
        {QStringLiteral("IT01234567890_A010!_RC_001.xml"), QStringLiteral("anno non valido: IT01234567890_A010!_RC_001.xml")},
        {QStringLiteral("IT01234567890_A010z_RC_001.xml"), QStringLiteral("anno non valido: IT01234567890_A010z_RC_001.xml")},
    };
    semina();
    // The year is set to a known value first, so that the comparison of CARTELLA_ANNO in the loop
    // shows that a refused name never moved the program to another year.
    IMPOSTA_ANNO(*files::parseDayCount(QStringLiteral("01/01/2024")));
    const QString anno = CARTELLA_ANNO;
    const auto prima = folderSnapshot(CARTELLA_BASE);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.riga.toStdString());
        const NotificaRegistrata esito =
            REGISTRA_NOTIFICA_SDI(pubblicata(QStringLiteral("RC")), c.nome, tipo(QStringLiteral("RC")), giorno16());
        EXPECT_TRUE(esito.ignorata);
        EXPECT_FALSE(esito.documentoTrovato);
        EXPECT_EQ(esito.riga, c.riga);
        EXPECT_EQ(CARTELLA_ANNO, anno);
        EXPECT_EQ(folderSnapshot(CARTELLA_BASE), prima);
    }
}

TEST_F(NotificheSdi, EveryFailingWriteStepOfARegistrationLeavesTheFilesAsTheyWere)
{
    // Wraps a registration into the operation that the step checker runs: the hook it receives
    // goes to writeStepsOf, and the registration runs inside OPERAZIONE_PROTETTA. The registration
    // is captured by value because the inner lambda outlives this call.
    const auto registra = [](const std::function<void()>& registrazione) -> WritingOperation {
        return [registrazione](const std::function<void()>& primaDiScrivere) {
            return writeStepsOf(primaDiScrivere, [&] { OPERAZIONE_PROTETTA(registrazione); });
        };
    };
    SCOPED_TRACE("a rejection from the mailbox");
    expectEveryFailingStepLeavesTheFiles(semina, registra([] {
        REGISTRA_NOTIFICA_SDI(pubblicata(QStringLiteral("NS")), nomeNotifica(QStringLiteral("A010G"), QStringLiteral("NS")),
                              tipo(QStringLiteral("NS")), giorno16());
    }), 4);
    // SCOPED_TRACE lasts to the end of the enclosing block, here the whole test. A failure in this
    // part prints the rejection's trace too, so the latest one names the part that failed.
    SCOPED_TRACE("a delivery receipt from the mailbox");
    expectEveryFailingStepLeavesTheFiles(semina, registra([] {
        REGISTRA_NOTIFICA_SDI(pubblicata(QStringLiteral("RC")), nomeNotifica(QStringLiteral("A010G"), QStringLiteral("RC")),
                              tipo(QStringLiteral("RC")), giorno16());
    }), 4);
    SCOPED_TRACE("a file of the exchange folder");
    // The file to read belongs to the seed here, because the exchange-folder reader moves it away:
    // it has to be back in place whenever the starting state is set up again.
    const auto conScambio = [] {
        semina();
        QDir().mkpath(scambio());
        writeBytesFile(joinPath(scambio(), nomeNotifica(QStringLiteral("A012G"), QStringLiteral("RC"))),
                       pubblicata(QStringLiteral("RC")));
    };
    expectEveryFailingStepLeavesTheFiles(conScambio, registra([] {
        REGISTRA_NOTIFICA_TERZI_SDI(joinPath(scambio(), nomeNotifica(QStringLiteral("A012G"), QStringLiteral("RC"))),
                                    tipo(QStringLiteral("RC")));
    }), 3);
}

TEST_F(NotificheSdi, TheExchangeFolderReaderIsForACompanySendingThroughAnIntermediaryOnly)
{
    struct Caso {
        std::int32_t modo;
        bool cartella;
    };
    // Two cases have a folder but another way of sending, the third has the right mode and a
    // folder of blanks. Each alone is enough to keep the reader closed, so neither condition can
    // stand in for the other.
    for (const Caso& c : {Caso{MODO_TRASMISSIONE::PEC_AZIENDA, true}, Caso{MODO_TRASMISSIONE::NON_OBBLIGATO, true},
                          Caso{MODO_TRASMISSIONE::DA_TERZI, false}}) {
        SCOPED_TRACE(c.modo);
        TempFolder prova;
        semina();
        trasmittente(c.modo, c.cartella ? scambio() : QStringLiteral("   "));
        REGISTRA_FORMS_EINVOICE();
        DialogScript forms;
        MessageScript messaggi;
        messaggi.allowUnscripted();
        // The form still opens and keeps its title, but BCONF stays disabled and the message
        // appears once. The checks run inside the callback, while the form is there.
        useFromMenu<TFSDI_LEGGI_TERZI>(forms, LEGGI_TERZI, [&](TFSDI_LEGGI_TERZI& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Leggi i messaggi Sdi delle fatture emesse"));
            EXPECT_FALSE(f.BCONF->isEnabled());
        });
        EXPECT_EQ(messaggi.texts(), QStringList{QStringLiteral("Opzione riservata a chi invia le fatture tramite terzi")});
    }
}

TEST_F(NotificheSdi, ThePassRegistersTheCompanysNotificationsAndMovesThemUpperCasedIntoTheYearsFolder)
{
    semina();
    trasmittente(MODO_TRASMISSIONE::DA_TERZI, scambio());
    QDir().mkpath(scambio());
    // The signing time is put in before the note, and this is the only file of the pass that has
    // one. Its history entry is therefore dated 17/03/2024, while the NS without it gets 0.
    QByteArray firmata = pubblicata(QStringLiteral("RC"));
    firmata.replace("<Note>", "<ds:Signature><xades:SigningTime>2024-03-17T09:30:00Z</xades:SigningTime>"
                              "</ds:Signature><Note>");
    writeBytesFile(joinPath(scambio(), QStringLiteral("it01234567890_a010g_rc_001.xml")), firmata);
    writeBytesFile(joinPath(scambio(), QStringLiteral("IT01234567890_A012G_NS_001.xml.p7m")), pubblicata(QStringLiteral("NS")));
    // A notification whose progressive matches no document. It is moved into the year's folder
    // like the others, but it gets no line in the form and is not counted: three files are moved
    // and "Registrati 2 messaggi" is told.
    writeBytesFile(joinPath(scambio(), QStringLiteral("IT01234567890_Z999G_MT_001.xml")), pubblicata(QStringLiteral("MT")));
    // Each of these lacks one condition: the first has no notification code, the second starts
    // with another company's number, the third has a code but no key of a file sent. All must be
    // found in the exchange folder afterwards.
    const QStringList restano = {QStringLiteral("IT01234567890_A013G.xml"), QStringLiteral("IT09876543210_A013G_DT_001.xml"),
                                 QStringLiteral("LEGGIMI_RC_.TXT")};
    for (const QString& nome : restano)
        writeBytesFile(joinPath(scambio(), nome), pubblicata(QStringLiteral("DT")));
    const auto elettroniche = folderSnapshot(percorso(QStringLiteral("_ELETTRONICHE")));

    REGISTRA_FORMS_EINVOICE();
    DialogScript forms;
    MessageScript messaggi;
    messaggi.allowUnscripted();
    useFromMenu<TFSDI_LEGGI_TERZI>(forms, LEGGI_TERZI, [&](TFSDI_LEGGI_TERZI& f) {
        EXPECT_EQ(f.P_E_C_->text(), scambio());
        ASSERT_TRUE(f.BCONF->isEnabled());
        click(f.BCONF);
        // The folder is followed directly by the document's number, so \FATTURE_ACC_25 and number
        // 8 read as \FATTURE_ACC_258. A012G comes before A010G here, whose file name starts in
        // lower case.
        EXPECT_EQ(f.MESSAGGI->toPlainText().split(u'\n'),
                  (QStringList{QStringLiteral("\\FATTURE_ACC_258 del 18/03/2024 NS Notifica di scarto"),
                               QStringLiteral("\\FATTURE_IMM12 del 15/03/2024 RC Ricevuta di consegna")}));
        EXPECT_FALSE(f.isVisible()) << "closed after the pass";
    });
    EXPECT_EQ(messaggi.texts(), QStringList{QStringLiteral("Registrati 2 messaggi")});

    QStringList lasciati = QDir(scambio()).entryList(QDir::Files, QDir::Name);
    QStringList attesi = restano;
    // The folder is listed by name, so the expected names are sorted too, and the comparison does
    // not depend on the order in which they were written above.
    attesi.sort();
    EXPECT_EQ(lasciati, attesi) << "files without key or code stay";
    EXPECT_EQ(QDir(percorso(QStringLiteral("2024/SDI"))).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("IT01234567890_A010G_RC_001.XML"), QStringLiteral("IT01234567890_A012G_NS_001.XML.P7M"),
                           QStringLiteral("IT01234567890_Z999G_MT_001.XML")}));
    // Only the name is changed to upper case: the content has to arrive byte for byte, with the
    // signature in it.
    EXPECT_EQ(readBytes(copiaSdi(QStringLiteral("IT01234567890_A010G_RC_001.XML"))), firmata);

    const REC_STATO_SDI ricevuta = dati::trimmed(storia("FATTURE_IMM", 1).back());
    EXPECT_EQ(ricevuta.DATA, *files::parseDayCount(QStringLiteral("17/03/2024"))) << "the signing time";
    EXPECT_EQ(ricevuta.ALLEGATO.text(), QStringLiteral("IT01234567890_A010G_RC_001.XML"));
    const REC_STATO_SDI scarto = dati::trimmed(storia("FATTURE_ACC_25", 5).back());
    EXPECT_EQ(scarto.DATA, 0.0) << "no signing time";
    EXPECT_EQ(documento("FATTURE_ACC_25", 5).PROGRESSIVO_INVIO.text(), QString(10, u' '));
    EXPECT_EQ(folderSnapshot(percorso(QStringLiteral("_ELETTRONICHE"))), elettroniche) << "no file deleted";
}


// ------------------------------------------------------ the two flows' messages

// The notifications of both flows: MessaggiSdiProva.h.
using namespace test_messaggi_sdi;

// Each flow has its own schema, so a message must be checked against that of the flow it was built
// for. An empty result means that the message is valid.
QString erroriSchemaDi(Flusso flusso, const QByteArray& xml)
{
    return flusso == Flusso::PA ? test_fatturapa::erroriSchemaMessaggiSdi(xml)
                                : test_fatturapa::erroriSchemaMessaggiFatturaSdi(xml);
}

// A notification registered as the mailbox reader takes it (none when it would
// refuse it), or as the exchange-folder reader does.
enum class Lettore { CASELLA, TERZI };
NotificaRegistrata registra(Lettore lettore, const QByteArray& contenuto, const QString& nome)
{
    if (lettore == Lettore::TERZI) {
        QDir().mkpath(scambio());
        writeBytesFile(joinPath(scambio(), nome), contenuto);
        // The name is upper-cased before its kind is looked up, as the copy's name is in the end.
        // The result is used without a check, so callers must pass a name that
        // NOTIFICA_FILE_TERZI_SDI recognises.
        return REGISTRA_NOTIFICA_TERZI_SDI(joinPath(scambio(), nome), *NOTIFICA_FILE_TERZI_SDI(nome.toUpper()));
    }
    const std::optional<TipoNotificaSdi> t = NOTIFICA_ALLEGATO_SDI(nome);
    // The function returns a value, so a fatal ASSERT is not possible. The failure is recorded and
    // the early return keeps the empty optional from being used.
    EXPECT_TRUE(t);
    if (!t)
        return {};
    const QString motivo = NOTIFICA_NON_VALIDA_SDI(contenuto, nome, *t);
    EXPECT_EQ(motivo.toStdString(), "") << "the mailbox reader leaves it in the mailbox";
    // A refused message is not registered, as in the real reader. The caller gets an empty result,
    // so its own checks fail after this one, and the reason printed above is the cause to look at.
    if (!motivo.isEmpty())
        return {};
    return REGISTRA_NOTIFICA_SDI(contenuto, nome, *t, giorno16());
}

TEST_F(NotificheSdi, EveryNotificationOfBothFlowsIsValidTakenByBothReadersAndRecorded)
{
    // Each root of the table is built, validated against its flow's schema and registered through
    // both readers, with a fresh seed each time. The expected description, note, error and outcome
    // come from the same row, so a root added to the table is tested without any change here.
    for (const RadiceSdi& r : RADICI_SDI) {
        for (const Lettore lettore : {Lettore::CASELLA, Lettore::TERZI}) {
            const QString codice = QString::fromLatin1(r.codice);
            SCOPED_TRACE(r.radice + std::string(r.flusso == Flusso::PA ? " PA" : " privati")
                         + (lettore == Lettore::CASELLA ? " casella" : " terzi"));
            TempFolder prova;
            semina();
            // Only the code and the flow are given. The identifier 4711 and the file name
            // IT01234567890_A010G.xml expected below are what the builder puts in by itself.
            const QByteArray contenuto = messaggioSdi({codice, r.flusso});
            EXPECT_EQ(erroriSchemaDi(r.flusso, contenuto).toStdString(), "");
            const QString nome = nomeNotifica(QStringLiteral("A010G"), codice);

            const NotificaRegistrata esito = registra(lettore, contenuto, nome);

            const bool scarto = codice == QLatin1String("NS");
            const QString riga = tipo(codice).testoStato.trimmed()
                + QStringLiteral(" fattura n.12 del 15/03/2024 MARIO ROSSI 4711 ") + QString::fromLatin1(r.descrizione)
                + u' ' + QString::fromLatin1(r.note);
            EXPECT_TRUE(esito.documentoTrovato);
            // Both readers blank the progressive for an NS, but only the mailbox reader announces
            // it with SCARTATA and the error code. The exchange-folder reader returns the plain
            // line.
            const bool scartata = scarto && lettore == Lettore::CASELLA;
            EXPECT_EQ(esito.riga, scartata ? QStringLiteral("SCARTATA 00200  ") + riga : riga);
            // Stays empty even for the NS: its error is 00200 and no delivery was recorded before
            // it, so it is the invoice's own rejection and not that of another transmission.
            EXPECT_EQ(esito.avviso, QString());
            const REC_DOCUMENTO d = documento("FATTURE_IMM", 1);
            EXPECT_EQ(d.ULTIMO_CODICE_SDI.text(), codice);
            EXPECT_EQ(d.PROGRESSIVO_INVIO.text().trimmed(), scarto ? QString() : QStringLiteral("A010G"));
            const std::vector<REC_STATO_SDI> voci = storia("FATTURE_IMM", 1);
            ASSERT_EQ(codici(voci), (QStringList{QStringLiteral("--"), codice}));
            const REC_STATO_SDI v = dati::trimmed(voci.back());
            // the intermediary's copy is dated by its signing time; a metadata file has no signature
            const double data = codice == QLatin1String("MT") ? 0 : *files::parseDayCount(QStringLiteral("17/03/2024"));
            EXPECT_EQ(v.DATA, lettore == Lettore::CASELLA ? giorno16() : data);
            EXPECT_EQ(v.ALLEGATO.text(), lettore == Lettore::CASELLA ? nome : nome.toUpper());
            EXPECT_EQ(v.IDENTIFICATIVO_SDI.text(), QStringLiteral("4711"));
            EXPECT_EQ(v.NOME_FILE.text(), QStringLiteral("IT01234567890_A010G.xml"));
            EXPECT_EQ(v.CODICE_ERRORE.text(), QString::fromLatin1(r.errore));
            EXPECT_EQ(v.DESCRIZIONE.text(), QString::fromLatin1(r.descrizione));
            EXPECT_EQ(v.NOTE_SDI.text(), QString::fromLatin1(r.note));
            EXPECT_EQ(v.ESITO.text(), QString::fromLatin1(r.esito));
            EXPECT_EQ(identificativoSdi(), codice == QLatin1String("RC") ? QStringLiteral("4711") : QString());
        }
    }
}

// What the mailbox reader takes for a message of the SDI: the namespace of one
// of its flows, the root that flow gives the code, the identifier as that
// flow's schema types it.
TEST_F(NotificheSdi, OnlyAFlowsOwnRootInItsNamespaceIsANotification)
{
    semina();
    struct Caso {
        const char* nome;
        MessaggioSdi messaggio;
        QString motivo;
    };
    // A message built without a flow belongs to the businesses' one. That is why an NS with the
    // root NotificaScarto is refused here, while the same root is right when Flusso::PA is given.
    MessaggioSdi terzo{QStringLiteral("RC")};
    terzo.spazio = "http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fattura/messaggi/v2.0";
    MessaggioSdi scartoPaTraPrivati{QStringLiteral("NS")};
    scartoPaTraPrivati.radice = "NotificaScarto";
    MessaggioSdi scartoPrivatiTraPa{QStringLiteral("NS"), Flusso::PA};
    scartoPrivatiTraPa.radice = "RicevutaScarto";
    MessaggioSdi esitoTraPrivati{QStringLiteral("NE")};
    esitoTraPrivati.radice = "NotificaEsito";
    MessaggioSdi lettere{QStringLiteral("RC")};
    lettere.identificativo = "A1B2-C3";
    MessaggioSdi lungo{QStringLiteral("RC")};
    // One character over the 36 that the businesses' flow accepts. The letters in the case before
    // it prove that this flow takes an identifier as text, so here the length alone is the reason
    // for the refusal.
    lungo.identificativo = QByteArray(37, '7');
    MessaggioSdi lettereTraPa{QStringLiteral("RC"), Flusso::PA};
    lettereTraPa.identificativo = "A1B2";
    const std::vector<Caso> casi = {
        {"a third namespace", terzo, QStringLiteral("non è un messaggio del Sdi")},
        {"the administration's discard among the businesses'", scartoPaTraPrivati,
         QStringLiteral("contiene NotificaScarto invece di RicevutaScarto")},
        {"the businesses' discard among the administration's", scartoPrivatiTraPa,
         QStringLiteral("contiene RicevutaScarto invece di NotificaScarto")},
        {"an outcome, which the businesses' flow has not", esitoTraPrivati,
         QStringLiteral("contiene NotificaEsito in uno spazio dei nomi senza notifiche NE")},
        {"the businesses' identifier is a text", lettere, QString()},
        {"of up to 36 characters", lungo, QStringLiteral("IdentificativoSdI non valido: ") + QString(37, u'7')},
        {"the administration's a number", lettereTraPa, QStringLiteral("IdentificativoSdI non valido: A1B2")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString nome = nomeNotifica(QStringLiteral("A010G"), c.messaggio.codice);
        EXPECT_EQ(NOTIFICA_NON_VALIDA_SDI(messaggioSdi(c.messaggio), nome, tipo(c.messaggio.codice)), c.motivo);
    }
}

// The supplier invoices' download keeps the identifier of the metadata file
// that comes with each invoice, in either flow.
TEST_F(NotificheSdi, TheMetadataOfBothFlowsGiveTheirIdentifierToTheSupplierInvoicesDownload)
{
    // The identifier is set to 90210, which the builder would not supply by itself, so finding it
    // proves that it was read from this message. The file name starts with another company's
    // number, because these metadata come with invoices received.
    for (const Flusso flusso : {Flusso::PA, Flusso::PRIVATI}) {
        MessaggioSdi metadati{QStringLiteral("MT"), flusso};
        metadati.identificativo = "90210";
        const QByteArray contenuto = messaggioSdi(metadati);
        EXPECT_EQ(erroriSchemaDi(flusso, contenuto).toStdString(), "");
        EXPECT_TRUE(FILE_METADATI_SDI(QStringLiteral("IT09876543210_00001_MT_001.xml")));
        EXPECT_EQ(IDENTIFICATIVO_METADATI_SDI(contenuto), QStringLiteral("90210"));
    }
}

// ------------------------------------------- a discard of another transmission

const QString CONSEGNATA = QStringLiteral("SCARTATO UN ALTRO INVIO DELLO STESSO FILE, LA FATTURA RESTA CONSEGNATA");
// Told when the discard arrives with no delivery recorded yet. Once a receipt is in the history,
// the other text is told, which says that the invoice stays delivered.
const QString INVIATA = QStringLiteral("SCARTATO UN ALTRO INVIO DELLO STESSO FILE, LA FATTURA RESTA INVIATA");

// The same file sent twice: the SDI delivers one copy and discards the other
// for its duplicate name, under another identifier, in either order. Such a
// discard, or any naming another identifier than the delivered one, is recorded
// and leaves the invoice delivered; any other stays the invoice's rejection.
TEST_F(NotificheSdi, ADiscardOfAnotherTransmissionIsRecordedAndTheInvoiceStands)
{
    // The fourth text has two uses: for an NE it is the outcome, for the other codes the list of
    // errors, with commas between them. A receipt has it empty.
    struct Passo {
        const char* codice;
        Flusso flusso;
        const char* identificativo;
        const char* erroriOEsito;
        QString avviso; // what the reader tells; empty for none
    };
    struct Caso {
        const char* nome;
        std::vector<Passo> passi;
        QStringList storia;
        bool scartata; // the invoice's rejection: progressive blanked, last code the discard's
        // When the invoice stands, this is never the discard's code: RC if a receipt was
        // registered, before or after it, and blank if only the duplicate's discard arrived.
        const char* ultimoCodice;
        const char* identificativo; // of the general data
    };
    // The cases come close to one another on purpose. An NS 4712 with 00200 leaves the invoice
    // standing after a receipt 4711, but rejects it when nothing was delivered. With 00002 in its
    // list it leaves the invoice standing even without a receipt. An EC02 counts as the rejection
    // when it names 4711, the delivered identifier, and not when it names 4712.
    const std::vector<Caso> casi = {
        {"the delivery, then the duplicate's discard",
         {{"RC", Flusso::PRIVATI, "4711", "", {}}, {"NS", Flusso::PRIVATI, "4712", "00002", CONSEGNATA}},
         {"--", "RC", "NS"}, false, "RC", "4711"},
        {"the duplicate's discard before the delivery",
         {{"NS", Flusso::PRIVATI, "4712", "00002", INVIATA}, {"RC", Flusso::PRIVATI, "4711", "", {}}},
         {"--", "NS", "RC"}, false, "RC", "4711"},
        {"the duplicate among other errors",
         {{"NS", Flusso::PRIVATI, "4712", "00200,00002", INVIATA}}, {"--", "NS"}, false, "", ""},
        {"the same discard read twice",
         {{"RC", Flusso::PRIVATI, "4711", "", {}},
          {"NS", Flusso::PRIVATI, "4712", "00002", CONSEGNATA},
          {"NS", Flusso::PRIVATI, "4712", "00002", CONSEGNATA}},
         {"--", "RC", "NS"}, false, "RC", "4711"},
        {"a discard of another code naming another transmission",
         {{"RC", Flusso::PRIVATI, "4711", "", {}}, {"NS", Flusso::PRIVATI, "4712", "00200", CONSEGNATA}},
         {"--", "RC", "NS"}, false, "RC", "4711"},
        {"an outcome refusing another transmission",
         {{"RC", Flusso::PA, "4711", "", {}}, {"NE", Flusso::PA, "4712", "EC02", CONSEGNATA}},
         {"--", "RC", "NE"}, false, "RC", "4711"},
        {"an outcome refusing the delivered one",
         {{"RC", Flusso::PA, "4711", "", {}}, {"NE", Flusso::PA, "4711", "EC02", {}}}, {"--", "RC", "NE"}, true, "NE",
         "4711"},
        {"a discard of another code, nothing delivered",
         {{"NS", Flusso::PRIVATI, "4712", "00200", {}}}, {"--", "NS"}, true, "NS", ""},
    };
    for (const Caso& c : casi) {
        for (const Lettore lettore : {Lettore::CASELLA, Lettore::TERZI}) {
            SCOPED_TRACE(c.nome + std::string(lettore == Lettore::CASELLA ? " casella" : " terzi"));
            TempFolder prova;
            semina();
            for (const Passo& p : c.passi) {
                // The next statement picks the field to fill, the outcome for an NE and the errors
                // otherwise, and assigns to it directly, since a conditional between two variables
                // of the same type can be assigned to.
                MessaggioSdi m{QString::fromLatin1(p.codice), p.flusso, p.identificativo};
                (m.codice == QLatin1String("NE") ? m.esito : m.errori) = p.erroriOEsito;
                const NotificaRegistrata esito =
                    registra(lettore, messaggioSdi(m), nomeNotifica(QStringLiteral("A010G"), m.codice));
                EXPECT_TRUE(esito.documentoTrovato);
                EXPECT_EQ(esito.avviso, p.avviso);
                // The line is checked for the mailbox reader only, which puts the notice and a
                // colon before the usual text, as in "...RESTA CONSEGNATA: NS Notifica di scarto
                // fattura n.12 ... 4712 ". For both readers the notice itself is in avviso.
                if (!p.avviso.isEmpty() && lettore == Lettore::CASELLA) {
                    EXPECT_TRUE(esito.riga.startsWith(p.avviso + QStringLiteral(": ")
                                                      + tipo(m.codice).testoStato.trimmed()
                                                      + QStringLiteral(" fattura n.12 del 15/03/2024 MARIO ROSSI ")
                                                      + QLatin1String(p.identificativo) + u' '))
                        << esito.riga.toStdString();
                }
            }
            EXPECT_EQ(codici(storia("FATTURE_IMM", 1)), c.storia) << "every notification recorded, once";
            const REC_DOCUMENTO d = documento("FATTURE_IMM", 1);
            EXPECT_EQ(d.PROGRESSIVO_INVIO.text().trimmed(), c.scartata ? QString() : QStringLiteral("A010G"));
            EXPECT_EQ(d.ULTIMO_CODICE_SDI.text().trimmed(), QString::fromLatin1(c.ultimoCodice));
            // The sending date stays at 15/03/2024: neither the reading on the 16th nor the
            // signing on the 17th replaces it, whatever the order of the notifications.
            EXPECT_EQ(d.DATA_SDI, *files::parseDayCount(QStringLiteral("15/03/2024")));
            EXPECT_EQ(identificativoSdi(), QString::fromLatin1(c.identificativo));
            // Files are deleted only when the discard really rejects the invoice and comes through
            // the mailbox. On the exchange-folder route they stay even though the progressive is
            // blanked.
            const bool eliminata = c.scartata && lettore == Lettore::CASELLA;
            EXPECT_EQ(files::fileExists(elettronica("it01234567890_a010g.xml")), !eliminata);
            EXPECT_EQ(files::fileExists(elettronica("IT01234567890_A010G.xml.P7M")), !eliminata);
        }
    }
}

TEST_F(NotificheSdi, TheExchangeFolderPassTellsADiscardOfAnotherTransmission)
{
    semina();
    trasmittente(MODO_TRASMISSIONE::DA_TERZI, scambio());
    QDir().mkpath(scambio());
    // listed by name: the duplicate's discard before the delivery
    MessaggioSdi duplicato{QStringLiteral("NS"), Flusso::PRIVATI, "4712"};
    // With 00002 this discard concerns a second sending of the same file, so the invoice must stay
    // sent although no receipt has been read yet when the pass reaches it.
    duplicato.errori = "00002";
    writeBytesFile(joinPath(scambio(), QStringLiteral("IT01234567890_A010G_NS_001.xml.p7m")), messaggioSdi(duplicato));
    writeBytesFile(joinPath(scambio(), QStringLiteral("IT01234567890_A010G_RC_001.xml.p7m")),
                   messaggioSdi({QStringLiteral("RC")}));

    REGISTRA_FORMS_EINVOICE();
    DialogScript forms;
    MessageScript messaggi;
    messaggi.allowUnscripted();
    useFromMenu<TFSDI_LEGGI_TERZI>(forms, LEGGI_TERZI, [&](TFSDI_LEGGI_TERZI& f) {
        click(f.BCONF);
        // The notice follows the discard's line after a dash, here in its INVIATA form because the
        // receipt comes only with the next file. The receipt's line is the usual one.
        EXPECT_EQ(f.MESSAGGI->toPlainText().split(u'\n'),
                  (QStringList{QStringLiteral("\\FATTURE_IMM12 del 15/03/2024 NS Notifica di scarto - ") + INVIATA,
                               QStringLiteral("\\FATTURE_IMM12 del 15/03/2024 RC Ricevuta di consegna")}));
    });
    // The discard counts as a registered message although it leaves the invoice as it was, so the
    // total is 2. The history keeps both notifications and the progressive is still A010G.
    EXPECT_EQ(messaggi.texts(), QStringList{QStringLiteral("Registrati 2 messaggi")});
    EXPECT_EQ(documento("FATTURE_IMM", 1).PROGRESSIVO_INVIO.text().trimmed(), QStringLiteral("A010G"));
    EXPECT_EQ(codici(storia("FATTURE_IMM", 1)),
              (QStringList{QStringLiteral("--"), QStringLiteral("NS"), QStringLiteral("RC")}));
}

} // namespace test_notifiche_sdi
