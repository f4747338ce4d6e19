// The sending driver on the company's own certified mail, with the real signing
// wait and sending form against the local SMTP server of the fixture
// mail_servers: the signature asked for a public administration only (or for
// every invoice), the signed copy made with the openssl command line as the
// wait looks for it; one message per document with the account's credentials,
// to every address of the SDI's, its attachment byte for byte; the state
// recorded; a signature given up, a document not sent, a batch stopped; a
// document gone from its register while it was sent named "inviata ma non
// registrata"; a sending whose outcome is uncertain recorded as sent, until the
// user blanks its progressive, and one refused before the data not sent.

#include "einvoice/UFORMS_EINVOICE.h"
#include "einvoice/USDI_ATTESA_FIRMA.h"
#include "einvoice/USDI_CREAXML.h"
#include "einvoice/USDI_INVIA_PEC.h"
#include "einvoice/USDI_MOD_RIF.h"
#include "einvoice/USDI_PROSPETTO_INVIATE.h"
#include "tests/einvoice/FirmaDiProva.h"
#include "tests/einvoice/InvioFattureProva.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_STATO_SDI.h"
#include "core/UKIT_EDITORE_DOCUMENTO.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/net/SmtpClient.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/Form.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Keyboard.h"
#include "tests/support/MailServers.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <vector>

using files::joinPath;
using namespace std::chrono_literals;

namespace test_invio_fatture_pec {

using namespace test_invio_fatture;

// a name the fixture's certificate holds
const QString SERVER_PEC = QStringLiteral("smtps.pec.prova.it");

QByteArray contenuto(const QString& percorso)
{
    QFile f(percorso);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << percorso.toStdString();
    return f.readAll();
}

bool chiusa(QWidget& f)
{
    return QTest::qWaitFor([&] { return !f.isVisible(); }, 5000);
}

// The company's certified-mail account, on the fixture's server; the SDI's two
// addresses of this test, as the last sending left them in "SDI.TXT".
class InvioFatturePec : public testing::Test {
public:
    void SetUp() override
    {
        intervalloPrecedente = IMPOSTA_INTERVALLO_ATTESA_FIRMA(10ms);
        prepara();
    }
    void TearDown() override
    {
        IMPOSTA_INTERVALLO_ATTESA_FIRMA(intervalloPrecedente);
        net::SmtpClient::clearTestRoutes();
        ui::destroyForms();
    }

    // The seeded registers, the account and two addresses of the SDI new to the
    // server, in the data folder that stands now.
    void prepara()
    {
        sdi = mail::uniqueAddress(QStringLiteral("sdi"));
        copia = mail::uniqueAddress(QStringLiteral("sdi-copia"));
        firmati.clear();
        allegati.clear();
        semina(MODO_TRASMISSIONE::PEC_AZIENDA);
        files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("ACCOUNT_PEC.DAT")),
                            std::vector<REC_DITTA>{ditta(0, mail::password, [](REC_DITTA& d) {
                                d.DENOM2 = SERVER_PEC;
                                d.ANNOTA = mail::user;
                            })});
        net::SmtpClient::routeForTests(SERVER_PEC, 465, mail::smtpPort("SMTPS"), mail::caFile());
        writeBytesFile(joinPath(CARTELLA_DATI_GEN, QStringLiteral("SDI.TXT")),
                       (sdi + QStringLiteral(", ") + copia).toLatin1() + "\r\n");
    }

    // The SDI's addresses of the next sending, as the last one left them in "SDI.TXT".
    void indirizzi(const QString& primo, const QString& secondo)
    {
        sdi = primo;
        copia = secondo;
        writeBytesFile(joinPath(CARTELLA_DATI_GEN, QStringLiteral("SDI.TXT")),
                       (sdi + QStringLiteral(", ") + copia).toLatin1() + "\r\n");
    }

    // The signing wait: the number of its document noted, then signed (the
    // wait finds the copy and closes) or given up.
    void attesaFirma(bool firmata)
    {
        forms.then<TFSDI_ATTESA_FIRMA>([this, firmata](TFSDI_ATTESA_FIRMA& f) {
            activate(f);
            firmati << QString::number(DOCUMENTO_LETTO.NUMERO);
            if (firmata)
                test_firma::firmaAccanto(FILE_DA_INVIARE); // the user's signing program
            else
                click(f.BABBANDONA);
            EXPECT_TRUE(chiusa(f));
        });
    }
    // The sending form left by `bottone` ("&INVIA  PEC" by default); the file
    // to attach noted first, as it stands on the disk.
    void invio(const std::function<QPushButton*(TFSDI_INVIA_PEC&)>& bottone = {},
               const std::function<void()> prima = {})
    {
        forms.then<TFSDI_INVIA_PEC>([this, bottone, prima](TFSDI_INVIA_PEC& f) {
            activate(f);
            EXPECT_EQ(f.PECSDI->text(), sdi + QStringLiteral(", ") + copia);
            allegati[QFileInfo(FILE_ALLEGATO).fileName()] = contenuto(FILE_ALLEGATO);
            if (prima)
                prima();
            click(bottone ? bottone(f) : f.BCONF);
            EXPECT_TRUE(chiusa(f));
        });
    }

    TempFolder cartella;
    QString sdi;
    QString copia;
    DialogScript forms;
    QStringList firmati;
    QMap<QString, QByteArray> allegati;
    std::chrono::milliseconds intervalloPrecedente{};
};

TEST_F(InvioFatturePec, OnlyThePublicAdministrationWaitsForTheSignatureAndEachDocumentIsOneMessage)
{
    struct Caso {
        const char* nome;
        bool firmaSempre;
        std::vector<bool> firmati; // of documents 12, 13 and the credit note
    };
    const std::vector<Caso> casi = {
        {"a public administration", false, {false, true, false}},
        {"every invoice signed", true, {true, true, true}},
    };
    const QStringList files = {QStringLiteral("IT01234567890_A001G.XML"), QStringLiteral("IT01234567890_A002G.XML"),
                               QStringLiteral("IT01234567890_A003G.XML")};
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        TempFolder proprio;
        prepara();
        trasmittente(MODO_TRASMISSIONE::PEC_AZIENDA, caso.firmaSempre);
        QStringList attesi;
        MessageScript messaggi;
        messaggi.allowUnscripted();
        // the forms the driver opens, as the user meets them
        usaDriver(forms, CREA_FIRMA_INVIA, [&](TFSDI_CREAXML& f) {
            for (std::size_t i = 0; i < caso.firmati.size(); ++i) {
                if (caso.firmati[i]) {
                    attesaFirma(true);
                    attesi << QStringList{QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("6")}[qsizetype(i)];
                }
                invio();
            }
            inviaTre(f);
        });
        EXPECT_EQ(firmati, attesi);
        EXPECT_EQ(messaggi.texts(), QStringList{QStringLiteral("XML generati: 3 -- Fatture inviate: 3")});

        const QList<mail::ReceivedMail> ricevuti = mail::mailTo(sdi);
        ASSERT_EQ(ricevuti.size(), 3);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const mail::ReceivedMail& m = ricevuti[i];
            const QString allegato = files[i] + (caso.firmati[std::size_t(i)] ? QStringLiteral(".p7m") : QString());
            EXPECT_EQ(m.auth, QStringLiteral("LOGIN ") + mail::user);
            EXPECT_EQ(m.mailFrom, mail::user);
            EXPECT_EQ(m.rcptTos, QStringList({sdi, copia}));
            EXPECT_TRUE(m.subject.startsWith(QStringLiteral("Invio fattura elettronica ") + allegato + u' '))
                << m.subject.toStdString();
            EXPECT_TRUE(m.text.startsWith(QStringLiteral("In allegato la fattura elettronica di cui in oggetto. allegato: ")
                                          + allegato))
                << m.text.toStdString();
            ASSERT_EQ(m.attachments.size(), 1);
            EXPECT_EQ(m.attachments[0].fileName, allegato);
            EXPECT_EQ(m.attachments[0].data, allegati.value(allegato)) << "byte for byte";
            EXPECT_EQ(m.attachments[0].data, contenuto(joinPath(elettroniche(), allegato)));
        }
        EXPECT_EQ(mail::mailTo(copia).size(), 3);
        for (const auto& [percorso, id] : std::vector<std::pair<QString, std::int32_t>>{
                 {immediate(), 1}, {immediate(), 2}, {registro("2024", "NOTE_CREDITO"), 4}}) {
            const REC_DOCUMENTO d = nelRegistro(percorso, id);
            EXPECT_FALSE(d.PROGRESSIVO_INVIO.text().trimmed().isEmpty()) << id;
            EXPECT_EQ(d.DATA_SDI, oggi()) << id;
            EXPECT_EQ(d.ULTIMO_CODICE_SDI.bytes(), std::string_view("  "));
            const auto storia = files::readRecords<REC_STATO_SDI>(accanto(percorso, id, "SDI"));
            ASSERT_EQ(storia.size(), 1u);
            EXPECT_EQ(storia[0].CODICE_NOTIFICA.text(), QStringLiteral("--"));
        }
        ui::destroyForms();
    }
}

// A signature given up, "Non inviare e passa alla successiva", "Non inviare e
// interrompi gli invii successivi": nothing sent or recorded for that document,
// which stays to be sent; the stop ends the batch, and the summary still shows.
TEST_F(InvioFatturePec, ADocumentNotSignedOrNotSentStaysToBeSentAndAStopEndsTheBatch)
{
    struct Caso {
        const char* nome;
        std::function<void(InvioFatturePec&)> script; // the forms of documents 12, 13 (public administration), 6
        QString riepilogo;
        QStringList progressivi; // of documents 12, 13 and the credit note
        int inviati;
    };
    const auto bnext = [](TFSDI_INVIA_PEC& f) { return f.BNEXT; };
    const auto bstop = [](TFSDI_INVIA_PEC& f) { return f.BSTOP; };
    const std::vector<Caso> casi = {
        {"the signature given up",
         [](InvioFatturePec& t) {
             t.invio();
             t.attesaFirma(false);
             t.invio();
         },
         QStringLiteral("XML generati: 3 -- Fatture inviate: 2"),
         {QStringLiteral("A001G"), QString(), QStringLiteral("A003G")}, 2},
        {"the first not sent",
         [&](InvioFatturePec& t) {
             t.invio(bnext);
             t.attesaFirma(true);
             t.invio();
             t.invio();
         },
         QStringLiteral("XML generati: 3 -- Fatture inviate: 2"),
         {QString(), QStringLiteral("A002G"), QStringLiteral("A003G")}, 2},
        {"the batch stopped at the second",
         [&](InvioFatturePec& t) {
             t.invio();
             t.attesaFirma(true);
             t.invio(bstop);
         },
         QStringLiteral("XML generati: 2 -- Fatture inviate: 1"), {QStringLiteral("A001G"), QString(), QString()}, 1},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        TempFolder proprio;
        prepara();
        MessageScript messaggi;
        messaggi.allowUnscripted();
        usaDriver(forms, CREA_FIRMA_INVIA, [&](TFSDI_CREAXML& f) {
            caso.script(*this);
            inviaTre(f);
        });
        EXPECT_EQ(messaggi.texts(), QStringList{caso.riepilogo});
        const QStringList progressivi = {
            nelRegistro(immediate(), 1).PROGRESSIVO_INVIO.text().trimmed(),
            nelRegistro(immediate(), 2).PROGRESSIVO_INVIO.text().trimmed(),
            nelRegistro(registro("2024", "NOTE_CREDITO"), 4).PROGRESSIVO_INVIO.text().trimmed()};
        EXPECT_EQ(progressivi, caso.progressivi);
        EXPECT_EQ(mail::mailTo(sdi).size(), caso.inviati);
        ui::destroyForms();
    }
}

TEST_F(InvioFatturePec, ADocumentGoneFromItsRegisterWhileBeingSentIsNamedSentButNotRecorded)
{
    MessageScript messaggi;
    messaggi.allowUnscripted();
    usaDriver(forms, CREA_FIRMA_INVIA, [&](TFSDI_CREAXML& f) {
        invio({}, [] { files::writeRecords(immediate(), std::vector<REC_DOCUMENTO>{nelRegistro(immediate(), 2)}); });
        tick(*f.ELENCO, 0);
        click(f.BCONF);
    });
    const QString nome = QStringLiteral(
        "Fattura elettronica IT01234567890_A001G.XML del documento n° 12/3 del 15/03/2024 inviata ma non "
        "registrata: il documento non è più nel suo registro.\nRegistrare il progressivo A001G con \"Modifica i "
        "riferimenti Sdi\".");
    EXPECT_EQ(messaggi.texts(),
              QStringList({nome, QStringLiteral("XML generati: 1 -- Fatture inviate: 1\n\n") + nome}));
    EXPECT_EQ(mail::mailTo(sdi).size(), 1) << "sent once";
    EXPECT_FALSE(files::fileExists(accanto(immediate(), 1, "SDI")));
}

// The texts of the SDI data's row of a document: its list row and its CSV line.
QStringList datiSdi(const QString& progressivo)
{
    const double dal = *files::parseDayCount(DAL);
    const double al = *files::parseDayCount(AL);
    FileCsv csv;
    const ElencoStock elenco = dati::PROSPETTO_SDI_INVIATE({dal, al, 2023, 2024}, {}, QStringLiteral("Dati Sdi"),
                                                           QDateTime::currentDateTime(), csv);
    QStringList righe;
    for (const QStringList& riga : elenco.righe) {
        if (riga.value(3).startsWith(progressivo))
            righe << riga.value(4);
    }
    for (const QByteArray& riga : csvLines(csv.salva(QStringLiteral("DATI_SDI_FATTURE.CSV")))) {
        if (riga.contains(";" + progressivo.toLatin1() + ";"))
            righe << QString::fromLatin1(riga);
    }
    return righe;
}

// The server took the message and dropped the connection before its reply: the
// invoice counts as sent, its history says the confirmation is missing, and it
// is not offered again; the user who finds no acceptance receipt blanks its
// progressive with the manual references, and it is listed and sent anew.
TEST_F(InvioFatturePec, AnUncertainSendingIsRecordedSentUntilTheUserBlanksItsProgressive)
{
    indirizzi(mail::dropAfterDataAddress(QStringLiteral("sdi")), copia);
    const QString primoFile = QStringLiteral("IT01234567890_A001G.XML");
    MessageScript messaggi;
    messaggi.allowUnscripted();
    usaDriver(forms, CREA_FIRMA_INVIA, [&](TFSDI_CREAXML& f) {
        invio();
        tick(*f.ELENCO, 0);
        click(f.BCONF);
        EXPECT_FALSE(checkListLines(*f.ELENCO).join(u'|').contains(QStringLiteral("   12\\FATTURE_IMM")))
            << "not offered again";
    });

    ASSERT_EQ(messaggi.texts().size(), 2);
    EXPECT_TRUE(messaggi.texts()[0].startsWith(QStringLiteral("ERRORE: "))) << messaggi.texts()[0].toStdString();
    EXPECT_TRUE(messaggi.texts()[0].endsWith(QStringLiteral(
        "\nl'esito dell'invio è incerto: attendi la ricevuta di accettazione della PEC prima di inviarla di nuovo")));
    EXPECT_EQ(messaggi.texts()[1],
              QStringLiteral("XML generati: 1 -- Fatture inviate: 1\n\nFattura elettronica IT01234567890_A001G.XML del "
                             "documento n° 12/3 del 15/03/2024: l'esito dell'invio è incerto, registrata come inviata "
                             "con il progressivo A001G.\nSe nella posta inviata della PEC manca la ricevuta di "
                             "accettazione, togliere il progressivo con \"Modifica i riferimenti Sdi\" e inviarla di "
                             "nuovo."));
    EXPECT_EQ(mail::mailTo(sdi).size(), 1) << "the server holds it once";
    EXPECT_EQ(mail::mailTo(copia).size(), 1);
    const REC_DOCUMENTO inviato = nelRegistro(immediate(), 1);
    EXPECT_EQ(inviato.PROGRESSIVO_INVIO.bytes(), std::string_view("A001G     "));
    EXPECT_EQ(inviato.DATA_SDI, oggi());
    EXPECT_EQ(inviato.ULTIMO_CODICE_SDI.bytes(), std::string_view("  "));
    const auto storia = files::readRecords<REC_STATO_SDI>(accanto(immediate(), 1, "SDI"));
    ASSERT_EQ(storia.size(), 2u);
    const REC_STATO_SDI voceInvio = dati::padded(dati::VOCE_INVIO_SDI(primoFile, oggi()));
    EXPECT_EQ(std::memcmp(&storia[0], &voceInvio, sizeof voceInvio), 0) << "the sending entry as ever";
    const REC_STATO_SDI nota = dati::trimmed(storia[1]);
    EXPECT_EQ(nota.DATA, oggi());
    EXPECT_EQ(nota.CODICE_NOTIFICA.text(), QStringLiteral("--"));
    EXPECT_EQ(nota.NOME_FILE.text(), primoFile);
    EXPECT_EQ(nota.TESTO_STATO.text(), QStringLiteral("Conferma del server PEC mancante: esito dell'invio incerto"));
    EXPECT_TRUE(nota.DESCRIZIONE.text().contains(QStringLiteral("il server potrebbe aver accettato")))
        << nota.DESCRIZIONE.text().toStdString();
    EXPECT_FALSE(nota.DESCRIZIONE.text().contains(QLatin1Char(';'))) << "the CSV keeps its columns";
    EXPECT_EQ(nota.NOTE_SDI.text(),
              QStringLiteral("Se nella posta inviata della PEC manca la ricevuta di accettazione, togliere il progressivo "
                             "con \"Modifica i riferimenti Sdi\" e inviare di nuovo"));

    // the SDI data: the list under the sending's line, the CSV with what to do
    const QString giorno = files::formatDayCount(oggi());
    const QStringList righe = datiSdi(QStringLiteral("A001G"));
    ASSERT_EQ(righe.size(), 2) << righe.join(u'|').toStdString();
    EXPECT_TRUE(righe[0].endsWith(giorno + QStringLiteral(" Inviata, in attesa di rapporto di consegna ed identificativo "
                                                          "Sdi\n")
                                  + giorno + QStringLiteral(" Conferma del server PEC mancante: esito dell'invio incerto")))
        << righe[0].toStdString();
    EXPECT_TRUE(righe[1].contains(QStringLiteral("; ") + giorno
                                  + QStringLiteral(" Conferma del server PEC mancante: esito dell'invio incerto ")))
        << righe[1].toStdString();
    EXPECT_TRUE(righe[1].contains(QStringLiteral(" Se nella posta inviata della PEC manca la ricevuta di accettazione")));

    // no acceptance receipt came: the progressive blanked by hand
    usaDriver(forms, MODIFICA_RIFERIMENTI, [&](TFSDI_CREAXML& f) {
        ASSERT_TRUE(f.ELENCO->itemText(0).startsWith(QStringLiteral("A001G    12\\FATTURE_IMM")))
            << f.ELENCO->itemText(0).toStdString();
        forms.then<TFSDI_MOD_RIF>([&](TFSDI_MOD_RIF& r) {
            activate(r);
            replaceText(r.PRUNEL, QString());
            click(r.BCONF);
        });
        tick(*f.ELENCO, 0);
        click(f.BCONF);
    });
    indirizzi(mail::uniqueAddress(QStringLiteral("sdi-di-nuovo")), copia);
    MessageScript ancora;
    ancora.allowUnscripted();
    usaDriver(forms, CREA_FIRMA_INVIA, [&](TFSDI_CREAXML& f) {
        ASSERT_TRUE(f.ELENCO->itemText(0).startsWith(QStringLiteral("   12\\FATTURE_IMM"))) << "listed again";
        invio();
        tick(*f.ELENCO, 0);
        click(f.BCONF);
    });
    EXPECT_EQ(ancora.texts(), QStringList{QStringLiteral("XML generati: 1 -- Fatture inviate: 1")});
    const QList<mail::ReceivedMail> ricevuti = mail::mailTo(sdi);
    ASSERT_EQ(ricevuti.size(), 1);
    ASSERT_EQ(ricevuti[0].attachments.size(), 1);
    EXPECT_EQ(ricevuti[0].attachments[0].fileName, QStringLiteral("IT01234567890_A002G.XML")) << "a new file";
    EXPECT_EQ(nelRegistro(immediate(), 1).PROGRESSIVO_INVIO.text().trimmed(), QStringLiteral("A002G"));
    const auto dopo = files::readRecords<REC_STATO_SDI>(accanto(immediate(), 1, "SDI"));
    ASSERT_EQ(dopo.size(), 3u);
    EXPECT_EQ(dopo[2].NOME_FILE.text().trimmed(), QStringLiteral("IT01234567890_A002G.XML"));
    EXPECT_EQ(dopo[2].TESTO_STATO.text().trimmed(), dati::TESTO_STATO_SDI(QStringLiteral("--")));
}

// A recipient refused: nothing left for the server, so the form says to try
// again and stays open; left with "Non inviare", the invoice stays to be sent.
TEST_F(InvioFatturePec, ASendingRefusedBeforeTheDataIsNotSentAndStaysToBeSent)
{
    indirizzi(sdi, mail::refusedAddress);
    MessageScript messaggi;
    messaggi.allowUnscripted();
    usaDriver(forms, CREA_FIRMA_INVIA, [&](TFSDI_CREAXML& f) {
        forms.then<TFSDI_INVIA_PEC>([&](TFSDI_INVIA_PEC& p) {
            activate(p);
            click(p.BCONF);
            EXPECT_TRUE(p.isVisible());
            click(p.BNEXT);
            EXPECT_TRUE(chiusa(p));
        });
        tick(*f.ELENCO, 0);
        click(f.BCONF);
        EXPECT_TRUE(f.ELENCO->itemText(0).startsWith(QStringLiteral("   12\\FATTURE_IMM"))) << "listed again";
    });
    ASSERT_EQ(messaggi.texts().size(), 3);
    EXPECT_TRUE(messaggi.texts()[0].startsWith(QStringLiteral("ERRORE: richiesta rifiutata dal server (550")))
        << messaggi.texts()[0].toStdString();
    EXPECT_EQ(messaggi.texts()[1], QStringLiteral("Invio PEC non riuscito,\nverifica il collegamento a Internet e riprova"));
    EXPECT_EQ(messaggi.texts()[2], QStringLiteral("XML generati: 1 -- Fatture inviate: 0"));
    EXPECT_FALSE(PEC_INVIATA);
    EXPECT_TRUE(mail::mailTo(sdi).isEmpty());
    EXPECT_TRUE(nelRegistro(immediate(), 1).PROGRESSIVO_INVIO.text().trimmed().isEmpty());
    EXPECT_FALSE(files::fileExists(accanto(immediate(), 1, "SDI")));
}

} // namespace test_invio_fatture_pec
