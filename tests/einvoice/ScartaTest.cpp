// The refusal of a received supplier e-invoice from "Riceve Fatture > Rifiuta
// una fattura ricevuta": the invoice picked among those waiting, described, the
// outcome file written into "_RIFIUTATE" (valid against the SDI's schema, every
// text escaped, a golden case), then in the company's own mode signed when the
// transmitter asks for it and sent to the local SMTP server of the fixture
// mail_servers; only written in the other modes or without transmitter; an SDI
// identifier that is blank or no number refused with nothing written.

#include "einvoice/USDI_SCARTA.h"

#include "core/UAZIONI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_EDITORE_DOCUMENTO.h"
#include "einvoice/UFORMS_EINVOICE.h"
#include "einvoice/USDI_ATTESA_FIRMA.h"
#include "einvoice/USDI_INVIA_PEC.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/net/SmtpClient.h"
#include "platform/shell/Shell.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/einvoice/FirmaDiProva.h"
#include "tests/einvoice/SchemaFatturaPa.h"
#include "tests/support/Golden.h"
#include "tests/support/MailServers.h"
#include "tests/support/MenuForms.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

using namespace std::chrono_literals;

namespace test_scarta {

using files::joinPath;

constexpr int RIFIUTA = 390; // "Riceve Fatture > Rifiuta una fattura ricevuta"
const QString ESEMPIO = QStringLiteral("IT01234567890_FPR01.xml");
const QString SERVER_PEC = QStringLiteral("smtps.pec.prova.it");
// What the user types: an ampersand, a tag, quotes and accented letters.
const QString MOTIVO_CON_SIMBOLI = QStringLiteral("Merce non ordinata & prezzi <errati>: la qualità \"dichiarata\" "
                                                  "non è quella dell'ordine");

QString cartella(const char* nome)
{
    return joinPath(CARTELLA_BASE, QString::fromLatin1(nome));
}

QByteArray esempio(const QString& nome)
{
    return readBytes(joinPath(QStringLiteral(TORVENAL_ESEMPI_FATTURAPA), nome));
}

// A received file waiting in SDI_DA_REGISTRARE, and its reception file in
// SDI_DOWNLOAD with that SDI identifier (none: no reception file).
void inAttesa(const QString& nome, const QByteArray& contenuto, const std::optional<QString>& identificativo)
{
    QDir().mkpath(cartella("SDI_DA_REGISTRARE"));
    QDir().mkpath(cartella("SDI_DOWNLOAD"));
    writeBytesFile(joinPath(cartella("SDI_DA_REGISTRARE"), nome), contenuto);
    if (!identificativo)
        return;
    const QString radice = nome.left(nome.indexOf(QLatin1String(".xml"), 0, Qt::CaseInsensitive));
    writeBytesFile(joinPath(cartella("SDI_DOWNLOAD"), radice + QStringLiteral("_DR_001.xml")),
                   "<MetadatiInvioFile><IdentificativoSdI>" + identificativo->toLatin1()
                       + "</IdentificativoSdI><DATA_RICEZIONE>20/12/2014</DATA_RICEZIONE></MetadatiInvioFile>\r\n");
}

void trasmittente(std::int32_t modo, bool firma = false)
{
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("TRASMITTENTE.DAT")),
                        std::vector<REC_SEDE>{sede(0, QString(), [&](REC_SEDE& s) {
                            s.CHIRIF = modo;
                            s.INTER1 = firma ? 1 : 0;
                        })});
}

QString esito(const QString& nome)
{
    return joinPath(cartella("_RIFIUTATE"), nome);
}

QStringList righe(const QPlainTextEdit& memo)
{
    return memo.toPlainText().split(QLatin1Char('\n'));
}

// The invoice of that id of the list picked with BRFE.
void scegli(DialogScript& forms, TFSDI_SCARTA& f, std::int32_t id)
{
    forms.then<TFLISTVIEW>(pickRecord(id));
    click(f.BRFE);
}

void scriviMotivo(TFSDI_SCARTA& f, const QString& motivo)
{
    f.MOTIVO->setFocus();
    typeKeys(f, motivo);
}

// From the menu: the invoice of `id` picked, the reason typed, confirmed;
// `primaDiConfermare` queues the forms the confirmation opens.
void rifiuta(DialogScript& forms, std::int32_t id, const QString& motivo,
             const std::function<void(TFSDI_SCARTA&)>& dopo = {}, const std::function<void()>& primaDiConfermare = {})
{
    useFromMenu<TFSDI_SCARTA>(forms, RIFIUTA, [&](TFSDI_SCARTA& f) {
        scegli(forms, f, id);
        scriviMotivo(f, motivo);
        if (primaDiConfermare)
            primaDiConfermare();
        click(f.BCONF);
        if (dopo)
            dopo(f);
    });
}

class Scarta : public testing::Test {
protected:
    void SetUp() override { REGISTRA_FORMS_EINVOICE(); }
    void TearDown() override { ui::destroyForms(); }

    TempFolder dati;
    DialogScript forms;
};

TEST_F(Scarta, StandsAtTheEndOfRiceveFattureAndDescribesTheInvoicePicked)
{
    EXPECT_EQ(PERCORSO_AZIONE(RIFIUTA), QStringLiteral("Sdi › Riceve Fatture › Rifiuta una fattura ricevuta"));
    QByteArray nota = esempio(ESEMPIO);
    nota.replace("<TipoDocumento>TD01", "<TipoDocumento>TD04");
    inAttesa(ESEMPIO, esempio(ESEMPIO), QStringLiteral("4711"));
    inAttesa(QStringLiteral("IT01234567890_NC001.xml"), nota, QStringLiteral("4712"));

    useFromMenu<TFSDI_SCARTA>(forms, RIFIUTA, [&](TFSDI_SCARTA& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Comunica il RIFIUTO della fattura ricevuta al Sdi"));
        EXPECT_FALSE(f.RMFE1->isEnabled());
        scegli(forms, f, 1);
        EXPECT_TRUE(f.RMFE1->isEnabled());
        EXPECT_EQ(righe(*f.DASCARTARE),
                  QStringList({QStringLiteral("Fattura n. 123  del 18/12/2014"), QStringLiteral("SOCIETA' ALPHA SRL"),
                               QStringLiteral("01234567890"), QStringLiteral("SASSARI"), ESEMPIO}));
        // the three layouts of the invoice chosen
        QStringList aperti;
        const auto gancio = shell::setOpenHook([&](const QString& percorso) {
            aperti << QFileInfo(percorso).fileName();
            return true;
        });
        chooseOption(*f.RMFE1, 0);
        chooseOption(*f.RMFE1, 2);
        shell::setOpenHook(gancio);
        EXPECT_EQ(aperti, QStringList({QStringLiteral("TEMP1.XML"), QStringLiteral("TEMP2.XML")}));
        int anteprime = 0;
        closePreviews(forms, 1, &anteprime);
        chooseOption(*f.RMFE1, 1);
        EXPECT_EQ(anteprime, 1);
        scriviMotivo(f, QStringLiteral("Da cancellare"));

        // another choice: the credit note, the reason typed so far emptied
        scegli(forms, f, 2);
        EXPECT_EQ(righe(*f.DASCARTARE).value(0), QStringLiteral("Nota di credito n. 123  del 18/12/2014"));
        EXPECT_EQ(righe(*f.DASCARTARE).value(4), QStringLiteral("IT01234567890_NC001.xml"));
        EXPECT_TRUE(f.MOTIVO->text().isEmpty());

        // nothing picked: the form as emptied, the confirmation refused
        scegli(forms, f, -1);
        EXPECT_FALSE(f.RMFE1->isEnabled());
        EXPECT_TRUE(f.DASCARTARE->toPlainText().isEmpty());
        MessageScript messaggi;
        messaggi.answer(ui::Button::Ok);
        click(f.BCONF);
        EXPECT_EQ(messaggi.texts(), QStringList({QStringLiteral("Scegli il documento da scartare")}));
        EXPECT_TRUE(f.isVisible());
    });
    EXPECT_FALSE(QFileInfo::exists(cartella("_RIFIUTATE")));
}

// The outcome file of a refusal of the example FPR01 (SDI identifier `id`)
// typed with the reason: written when the transmitter sends through an
// intermediary, so nothing else opens.
QByteArray esitoDiEsempio(DialogScript& forms, const QString& id, const QString& motivo)
{
    trasmittente(MODO_TRASMISSIONE::DA_TERZI);
    inAttesa(ESEMPIO, esempio(ESEMPIO), id);
    rifiuta(forms, 1, motivo, [](TFSDI_SCARTA& f) { EXPECT_FALSE(f.isVisible()); });
    return readBytes(esito(QStringLiteral("IT01234567890_FPR01_EC_002.XML")));
}

TEST_F(Scarta, TheOutcomeFileIsValidWithEveryTextEscapedAndTheInvoiceStaysWaiting)
{
    const QByteArray xml = esitoDiEsempio(forms, QStringLiteral("4711"), MOTIVO_CON_SIMBOLI);
    EXPECT_EQ(test_fatturapa::erroriSchemaMessaggiSdi(xml), QString());
    EXPECT_TRUE(xml.contains("<IdentificativoSdI>4711</IdentificativoSdI><RiferimentoFattura><NumeroFattura>123"
                             "</NumeroFattura><AnnoFattura>2014</AnnoFattura></RiferimentoFattura><Esito>EC02</Esito>"));
    EXPECT_TRUE(xml.contains(
        QStringLiteral("<Descrizione>Merce non ordinata &amp; prezzi &lt;errati&gt;: la qualità &quot;dichiarata&quot; non "
                       "è quella dell&apos;ordine</Descrizione>")
            .toUtf8()));
    EXPECT_EQ(readBytes(joinPath(cartella("SDI_DA_REGISTRARE"), ESEMPIO)), esempio(ESEMPIO));
    EXPECT_EQ(DATI_DOCUMENTO.NOTE.text(), MOTIVO_CON_SIMBOLI) << "where the sending form reads it";
}

TEST_F(Scarta, TheOutcomeFileIsNamedFromTheReceivedFileAndTellsTheReasonOnlyWhenGiven)
{
    struct Caso {
        const char* nome;
        QString ricevuto;
        bool firmato;
        QString motivo;
        QString esito;
    };
    const Caso casi[] = {
        {"lower case", QStringLiteral("IT01234567890_A1B2C.xml"), false, QStringLiteral("Doppia"),
         QStringLiteral("IT01234567890_A1B2C_EC_002.XML")},
        {"signed", QStringLiteral("IT01234567890_A1B2C.xml.p7m"), true, QStringLiteral("  Doppia  "),
         QStringLiteral("IT01234567890_A1B2C_EC_002.XML")},
        {"no reason", QStringLiteral("IT01234567890_A1B2C.XML"), false, QStringLiteral("   "),
         QStringLiteral("IT01234567890_A1B2C_EC_002.XML")},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        TempFolder proprio;
        trasmittente(MODO_TRASMISSIONE::NON_OBBLIGATO);
        inAttesa(caso.ricevuto, caso.firmato ? test_firma::firmatoDer(esempio(ESEMPIO)) : esempio(ESEMPIO),
                 QStringLiteral("4711"));
        rifiuta(forms, 1, caso.motivo);
        EXPECT_EQ(QDir(cartella("_RIFIUTATE")).entryList(QDir::Files), QStringList({caso.esito}));
        const QByteArray xml = readBytes(esito(caso.esito));
        EXPECT_EQ(test_fatturapa::erroriSchemaMessaggiSdi(xml), QString());
        EXPECT_EQ(xml.contains("<Descrizione>Doppia</Descrizione>"), !caso.motivo.trimmed().isEmpty());
        EXPECT_EQ(xml.contains("Descrizione"), !caso.motivo.trimmed().isEmpty());
    }
}

TEST_F(Scarta, AnIdentifierBlankOrNoNumberIsRefusedAndNothingIsWritten)
{
    struct Caso {
        const char* nome;
        std::optional<QString> identificativo;
        QString messaggio;
    };
    const Caso casi[] = {
        {"no reception file", std::nullopt,
         QStringLiteral("La fattura scelta non ha l'identificativo Sdi (manca il suo file di ricezione): il rifiuto "
                        "non può essere comunicato al Sdi")},
        {"not a number", QStringLiteral("47A1"),
         QStringLiteral("L'identificativo Sdi della fattura scelta non è un numero (47A1): il rifiuto non può essere "
                        "comunicato al Sdi")},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        TempFolder proprio;
        trasmittente(MODO_TRASMISSIONE::PEC_AZIENDA);
        inAttesa(ESEMPIO, esempio(ESEMPIO), caso.identificativo);
        std::map<QString, QByteArray> prima;
        MessageScript messaggi;
        messaggi.answer(ui::Button::Ok);
        useFromMenu<TFSDI_SCARTA>(forms, RIFIUTA, [&](TFSDI_SCARTA& f) {
            scegli(forms, f, 1);
            scriviMotivo(f, QStringLiteral("Merce mai ordinata"));
            prima = dataFiles(proprio.path());
            click(f.BCONF);
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(f.MOTIVO->text(), QStringLiteral("Merce mai ordinata")) << "kept for another try";
        });
        EXPECT_EQ(messaggi.texts(), QStringList({caso.messaggio}));
        EXPECT_EQ(dataFiles(proprio.path()), prima);
        EXPECT_FALSE(QFileInfo::exists(cartella("_RIFIUTATE")));
    }
}

TEST_F(Scarta, WithoutTransmitterTheFileIsWrittenAndTheFormCloses)
{
    inAttesa(ESEMPIO, esempio(ESEMPIO), QStringLiteral("4711"));
    rifiuta(forms, 1, QStringLiteral("Doppia"), [](TFSDI_SCARTA& f) { EXPECT_FALSE(f.isVisible()); });
    EXPECT_TRUE(QFileInfo::exists(esito(QStringLiteral("IT01234567890_FPR01_EC_002.XML"))));
}

// The company's own certified mail, on the fixture's server; the SDI's address
// of this test as the last sending left it in "SDI.TXT".
class ScartaInviata : public Scarta {
protected:
    void SetUp() override
    {
        Scarta::SetUp();
        intervalloPrecedente = IMPOSTA_INTERVALLO_ATTESA_FIRMA(10ms);
        files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("ACCOUNT_PEC.DAT")),
                            std::vector<REC_DITTA>{ditta(0, mail::password, [](REC_DITTA& d) {
                                d.DENOM2 = SERVER_PEC;
                                d.ANNOTA = mail::user;
                            })});
        net::SmtpClient::routeForTests(SERVER_PEC, 465, mail::smtpPort("SMTPS"), mail::caFile());
        sdi = mail::uniqueAddress(QStringLiteral("sdi-rifiuto"));
        writeBytesFile(joinPath(CARTELLA_DATI_GEN, QStringLiteral("SDI.TXT")), sdi.toLatin1() + "\r\n");
        inAttesa(ESEMPIO, esempio(ESEMPIO), QStringLiteral("4711"));
    }
    void TearDown() override
    {
        IMPOSTA_INTERVALLO_ATTESA_FIRMA(intervalloPrecedente);
        net::SmtpClient::clearTestRoutes();
        Scarta::TearDown();
    }

    QString sdi;
    std::chrono::milliseconds intervalloPrecedente{};
};

TEST_F(ScartaInviata, TheRefusalIsSignedWhenAskedAndReachesTheSdiAttached)
{
    struct Caso {
        const char* nome;
        bool firma;       // the transmitter asks for a signature
        bool firmata;     // the user signs it
        QString allegato; // empty: nothing sent
    };
    const Caso casi[] = {
        {"unsigned", false, false, QStringLiteral("IT01234567890_FPR01_EC_002.XML")},
        {"signed", true, true, QStringLiteral("IT01234567890_FPR01_EC_002.XML.p7m")},
        {"signature given up", true, false, QString()},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        sdi = mail::uniqueAddress(QStringLiteral("sdi-rifiuto"));
        writeBytesFile(joinPath(CARTELLA_DATI_GEN, QStringLiteral("SDI.TXT")), sdi.toLatin1() + "\r\n");
        QFile::remove(esito(QStringLiteral("IT01234567890_FPR01_EC_002.XML.p7m")));
        trasmittente(MODO_TRASMISSIONE::PEC_AZIENDA, caso.firma);
        const auto formeAperte = [&] {
            if (caso.firma) {
                forms.then<TFSDI_ATTESA_FIRMA>([&](TFSDI_ATTESA_FIRMA& w) {
                    activate(w);
                    if (caso.firmata)
                        writeBytesFile(FILE_DA_INVIARE + QStringLiteral(".p7m"),
                                       test_firma::firmatoDer(readBytes(FILE_DA_INVIARE)));
                    else
                        click(w.BABBANDONA);
                    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 5000));
                });
            }
            if (!caso.allegato.isEmpty()) {
                forms.then<TFSDI_INVIA_PEC>([&](TFSDI_INVIA_PEC& p) {
                    activate(p);
                    EXPECT_EQ(p.PECSDI->text(), sdi);
                    click(p.BCONF);
                    EXPECT_FALSE(p.isVisible());
                });
            }
        };
        rifiuta(forms, 1, MOTIVO_CON_SIMBOLI, [&](TFSDI_SCARTA& f) { EXPECT_FALSE(f.isVisible()); }, formeAperte);
        EXPECT_EQ(MODO_SCELTA, MODO_RIFIUTO);
        if (caso.allegato.isEmpty()) {
            EXPECT_TRUE(mail::mailTo(sdi).isEmpty());
            EXPECT_TRUE(QFileInfo::exists(esito(QStringLiteral("IT01234567890_FPR01_EC_002.XML"))));
            continue;
        }
        const QList<mail::ReceivedMail> ricevuti = mail::mailTo(sdi);
        ASSERT_EQ(ricevuti.size(), 1);
        EXPECT_TRUE(ricevuti[0].subject.startsWith(QStringLiteral("Invio messaggio di rifiuto fatturazione elettronica ")
                                                   + caso.allegato + QStringLiteral(" da ")))
            << ricevuti[0].subject.toStdString();
        EXPECT_TRUE(ricevuti[0].text.startsWith(QStringLiteral("RIFIUTO della Fattura n. 123 del 18/12/2014")));
        ASSERT_EQ(ricevuti[0].attachments.size(), 1);
        EXPECT_EQ(ricevuti[0].attachments[0].fileName, caso.allegato);
        EXPECT_EQ(ricevuti[0].attachments[0].data, readBytes(esito(caso.allegato)));
    }
}

// FSDI_SCARTA <identificativo>: the refusal of the example FPR01 with the
// reason MOTIVO_CON_SIMBOLI. Output: its outcome file.
GoldenOutputs esitoRifiutoGolden(const QStringList& parole, const TempFolder&)
{
    REGISTRA_FORMS_EINVOICE();
    DialogScript forms;
    const QByteArray xml = esitoDiEsempio(forms, parole.value(0), MOTIVO_CON_SIMBOLI);
    ui::destroyForms();
    return {{QStringLiteral("IT01234567890_FPR01_EC_002.XML"), xml}};
}

} // namespace test_scarta
