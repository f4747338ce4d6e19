// The FatturaPA writer: whole files as golden cases, each valid against the
// published schema; the documents it refuses before drawing a progressive; the
// files a failing write leaves; the copy for the intermediary.

#include "SchemaFatturaPa.h"

#include "einvoice/fatturapa/UFATTURA_XML.h"
#include "einvoice/fatturapa/USCHEMA_FATTURA_PA.h"
#include "einvoice/fatturapa/USCRITTORE_FATTURA_XML.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_FATTURA_PA.h"

#include "platform/files/IoStats.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"

#include "tests/support/Golden.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>
#include <stdexcept>

namespace test_fattura_xml {

const QString kElettroniche = QStringLiteral("_ELETTRONICHE");

// The document of the register, as a caller hands it to the writer.
void leggiDocumento(const QString& cartellaRegistro)
{
    const auto registro = files::readRecords<REC_DOCUMENTO>(files::joinPath(cartellaRegistro, QStringLiteral("REGISTRO.DAT")));
    if (registro.empty())
        throw std::runtime_error("the register of the case holds no document");
    DOCUMENTO_LETTO = registro.front();
}

// Every file of a folder with its bytes (none when it is missing).
GoldenOutputs fileDellaCartella(const QString& cartella)
{
    GoldenOutputs out;
    for (const QString& nome : files::listFolder(cartella))
        out[nome] = readBytes(files::joinPath(cartella, nome));
    return out;
}

// The runner of the golden cases: `SCRIVI_FATTURA_XML <register folder>` writes
// the first document of the register; its outputs are the files of
// "_ELETTRONICHE", each valid against the schema.
GoldenOutputs scriviFattura(const QStringList& parole, const TempFolder& dati)
{
    const QString cartella = dati.file(parole.value(0));
    leggiDocumento(cartella);
    QString nomeFile;
    QString errore;
    const bool scritto = SCRIVI_FATTURA_XML(cartella, nomeFile, errore);
    EXPECT_TRUE(scritto) << errore.toStdString();
    const GoldenOutputs uscite = fileDellaCartella(dati.file(kElettroniche));
    EXPECT_EQ(uscite.size(), 1u) << "one file, no temporary one left";
    for (const auto& [nome, byte] : uscite)
        EXPECT_EQ(test_fatturapa::erroriSchema(byte), QString()) << nome.toStdString();
    return uscite;
}

// The private customer's invoice of the golden cases, in the current data folder.
void fatturaPrivato()
{
    writeRecordFiles(fixturePath(QStringLiteral("fattura_xml.txt")), CARTELLA_BASE);
    writeRecordFiles(qEnvironmentVariable("TORVENAL_GOLDEN") + QStringLiteral("/SCRIVI_FATTURA_XML-privato/dati.txt"),
                     CARTELLA_BASE);
}

QString registroPrivato()
{
    return files::joinPath(CARTELLA_BASE, QStringLiteral("2024/FATTURE_IMM"));
}

QString percorsoDati(const QString& relativo)
{
    return files::joinPath(CARTELLA_BASE, relativo);
}

QString contatore()
{
    return files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("NPU_SDI.TAB"));
}

// The first record of a data file changed in place.
template <class R>
void cambia(const QString& relativo, const std::function<void(R&)>& modifica)
{
    const QString percorso = percorsoDati(relativo);
    auto records = files::readRecords<R>(percorso);
    records.at(0) = con(records.at(0), modifica);
    files::writeRecords(percorso, records);
}

struct Esito {
    bool scritto = false;
    QString nomeFile;
    QString errore;
};

Esito scriviPrivato()
{
    leggiDocumento(registroPrivato());
    Esito e;
    e.scritto = SCRIVI_FATTURA_XML(registroPrivato(), e.nomeFile, e.errore);
    return e;
}


// `volte` copies of a text.
QString ripetuto(const QString& testo, int volte)
{
    QString r;
    for (int i = 0; i < volte; ++i)
        r += testo;
    return r;
}

// The text of a file's element as its reader reads it: the references decoded.
QString comeLetto(QString xml)
{
    static const QRegularExpression riferimento(QStringLiteral("&#(\\d+);"));
    for (QRegularExpressionMatch m = riferimento.match(xml); m.hasMatch(); m = riferimento.match(xml))
        xml.replace(m.capturedStart(), m.capturedLength(), QChar(m.captured(1).toInt()));
    return xml;
}

// The contents of every element of a name, in the file's order.
QStringList contenuti(const QString& xml, const QString& tag)
{
    QStringList trovati;
    const QRegularExpression elemento(QLatin1Char('<') + tag + QStringLiteral(">([^<]*)</") + tag + QLatin1Char('>'));
    for (const QRegularExpressionMatch& m : elemento.globalMatch(xml))
        trovati << comeLetto(m.captured(1));
    return trovati;
}

// The private customer's invoice as the writer reads it, in the current data folder.
dati::FonteFatturaXml fontePrivato()
{
    fatturaPrivato();
    leggiDocumento(registroPrivato());
    return dati::LEGGI_FONTE_FATTURA_XML(registroPrivato(), dati::trimmed(DOCUMENTO_LETTO), *dati::LEGGI_TRASMITTENTE());
}

// The text of a variant of an invoice, its totals counted again; the variant
// passes the data check and its text is valid against the published schema.
QString variante(dati::FonteFatturaXml f, const std::function<void(dati::FonteFatturaXml&)>& cambia)
{
    cambia(f);
    f.totali = dati::TOTALI_RIGHE(f.righe, f.documento.ESIGIBILITA_IVA.text(), false);
    EXPECT_EQ(dati::MANCANZE_FATTURA_XML(f), QStringList());
    const QString testo = dati::COMPONI_FATTURA_XML(f, QStringLiteral("A001G"));
    EXPECT_EQ(test_fatturapa::erroriSchema(testo.toLatin1()), QString());
    return testo;
}

} // namespace test_fattura_xml

using namespace test_fattura_xml;

// Each document the exchange system would reject is refused before a
// progressive is drawn: no file, the counter byte for byte as it was, nothing
// shown, the reason in one message.
TEST(FatturaXmlRifiuti, ARejectedDocumentWritesNothingAndSpendsNoProgressive)
{
    struct Caso {
        const char* nome;
        std::function<void()> guasta;
        QString voce;
    };
    const QString dgd = QStringLiteral("2024/FATTURE_IMM/1.DGD");
    const QString dtt = QStringLiteral("2024/FATTURE_IMM/1.DTT");
    const QString registro = QStringLiteral("2024/FATTURE_IMM/REGISTRO.DAT");
    const QString timbro = QStringLiteral("DATI_GEN/TIMBRO.DAT");
    const auto dati = [&](std::function<void(REC_DATI_DOCUMENTO&)> f) { return [=] { cambia<REC_DATI_DOCUMENTO>(dgd, f); }; };
    const auto azienda = [&](std::function<void(REC_SEDE&)> f) { return [=] { cambia<REC_SEDE>(timbro, f); }; };
    const auto righe = [&](std::vector<REC_DETTAGLIO> r) { return [=] { files::writeRecords(percorsoDati(dtt), r); }; };
    const auto rigaA = [](std::int32_t id, double aliquota, const char* codice) {
        return dettaglio(id, QStringLiteral("ART"), 1, [=](REC_DETTAGLIO& r) {
            r.PREZZO = 10;
            r.ALIQUOTA_IVA = aliquota;
            r.CODICE_IVA = codice;
        });
    };
    // the only line at a zero rate, its VAT code added to the table with this nature
    const auto esente = [&](const char* codice, const char* natura) {
        return [=] {
            const QString tabellaIva = percorsoDati(QStringLiteral("DATI_GEN/ALIQIVA.TAB"));
            auto codici = files::readRecords<REC_TABELLA>(tabellaIva);
            codici.push_back(tabella(99, codice, QStringLiteral("Riferimento"), natura));
            files::writeRecords(tabellaIva, codici);
            files::writeRecords(percorsoDati(dtt), std::vector<REC_DETTAGLIO>{rigaA(1, 0, codice)});
        };
    };
    const auto nelRegistro = [&](std::function<void(REC_DOCUMENTO&)> f) { return [=] { cambia<REC_DOCUMENTO>(registro, f); }; };
    const auto insieme = [](std::function<void()> a, std::function<void()> b) { return [=] { a(); b(); }; };
    const Caso casi[] = {
        {"no document-type code", dati([](auto& g) { g.TIPO_DOCUMENTO_FE = ""; }),
         QStringLiteral("TIPO DOCUMENTO DELLA FATTURA ELETTRONICA")},
        {"no payment mode", dati([](auto& g) { g.MODALITA_PAGAMENTO_FE = ""; }),
         QStringLiteral("MODALITÀ DI PAGAMENTO DELLA FATTURA ELETTRONICA")},
        {"no payment terms", dati([](auto& g) { g.CONDIZIONI_PAGAMENTO = ""; }),
         QStringLiteral("CONDIZIONI DI PAGAMENTO DELLA FATTURA ELETTRONICA")},
        {"a public administration without office code", dati([](auto& g) { g.TIPO_SOGGETTO = 3; }),
         QStringLiteral("CODICE UNIVOCO UFFICIO DELLA PUBBLICA AMMINISTRAZIONE")},
        {"a recipient code the exchange system refuses", [&] { cambia<REC_DOCUMENTO>(registro, [](REC_DOCUMENTO& d) { d.CODICE_DESTINATARIO = "abc12"; }); },
         QStringLiteral("CODICE DESTINATARIO \"abc12\"")},
        {"a VAT number without its country",
         [&] {
             cambia<REC_DOCUMENTO>(registro, [](REC_DOCUMENTO& d) {
                 d.PARTITA_IVA = "05678901234";
                 d.PAESE_IVA = "";
             });
         },
         QStringLiteral("IDENTIFICATIVO NAZIONE PARTIVA IVA")},
        {"a unit of measure the schema takes in ASCII only",
         righe({con(rigaA(1, 22, "22"), [](REC_DETTAGLIO& r) { r.UNITA_MISURA = QStringLiteral("N°"); })}),
         QStringLiteral("LETTERE ACCENTATE O SIMBOLI NON AMMESSI IN UNITÀ DI MISURA DELLA RIGA 1: N°")},
        {"an order number with an accented letter",
         dati([](auto& g) {
             g.TIPO_ATTO = 1;
             g.NUMERO_ATTO = QStringLiteral("ORDINE N° 5");
         }),
         QStringLiteral("NUMERO DELL'ORDINE, CONTRATTO O CONVENZIONE: ORDINE N° 5")},
        {"the company without name", azienda([](auto& a) { a.RAGSOC = ""; }), QStringLiteral("RAGIONE SOCIALE DELL'AZIENDA")},
        {"the party's surname missing", dati([](auto& g) { g.COGNOME = ""; }), QStringLiteral("COGNOME PERSONA FISICA")},
        {"no general data at all", [&] { files::writeRecords(percorsoDati(dgd), std::vector<REC_DATI_DOCUMENTO>{}); },
         QStringLiteral("INDIRIZZO SEDE LEGALE")},
        {"a zero rate whose code has no nature", righe({rigaA(1, 0, "ES")}), QStringLiteral("NATURA DEL CODICE IVA \"ES\"")},
        {"a zero rate whose code is not in the table", righe({rigaA(1, 0, "XX")}),
         QStringLiteral("NATURA DEL CODICE IVA \"XX\"")},
        {"a sixth rate",
         righe({rigaA(1, 4, "4"), rigaA(2, 5, "5"), rigaA(3, 10, "10"), rigaA(4, 22, "22"), rigaA(5, 11, "11"),
                rigaA(6, 12, "12")}),
         QStringLiteral("IL DOCUMENTO HA PIÙ DI CINQUE ALIQUOTE IVA DIVERSE (LA SESTA È 12")},
        {"no lines", righe({}), QStringLiteral("RIGHE DEL DOCUMENTO")},
        {"the company without VAT number", azienda([](auto& a) { a.PARIVA = ""; }), QStringLiteral("PARTITA IVA DELL'AZIENDA")},
        {"the company without tax regime", azienda([](auto& a) { a.TPAGAM = ""; }), QStringLiteral("REGIME FISCALE DELL'AZIENDA")},
        {"the company without address", azienda([](auto& a) { a.INDIRI = ""; }), QStringLiteral("INDIRIZZO DELL'AZIENDA")},
        {"the company's postcode of four digits", azienda([](auto& a) { a.CODPST = "1205"; }),
         QStringLiteral("CAP DELL'AZIENDA DI 5 CIFRE")},
        {"the company without town", azienda([](auto& a) { a.LOCALI = ""; }), QStringLiteral("COMUNE DELL'AZIENDA")},
        {"no transmitter", [] { files::removeFile(percorsoDati(QStringLiteral("DATI_GEN/TRASMITTENTE.DAT"))); },
         QStringLiteral("ATTENZIONE NON SONO STATI INDICATI I DATI DEL TRASMITTENTE")},
        {"a year without year letter", [&] { cambia<REC_DOCUMENTO>(registro, [](REC_DOCUMENTO& d) { d.DATA = giorno(2017, 3, 15); }); },
         QStringLiteral("GLI ANNI PREVISTI VANNO DAL 2018 AL 2043")},

        // codes of the user's tables and fields that the schema does not take
        {"a nature the schema does not list", esente("X9", "N9 - Inesistente"),
         QStringLiteral("NATURA DEL CODICE IVA \"X9\": VALORE \"N9\" NON AMMESSO (CODICI PREVISTI: N1, N2.1, N2.2, N3.1")},
        {"a document kind the schema does not list", dati([](auto& g) { g.TIPO_DOCUMENTO_FE = "TD99"; }),
         QStringLiteral("TIPO DOCUMENTO DELLA FATTURA ELETTRONICA: VALORE \"TD99\" NON AMMESSO (CODICI PREVISTI: TD01, TD02")},
        {"a payment mode the schema does not list", dati([](auto& g) { g.MODALITA_PAGAMENTO_FE = "MP99"; }),
         QStringLiteral("MODALITÀ DI PAGAMENTO DELLA FATTURA ELETTRONICA: VALORE \"MP99\" NON AMMESSO (CODICI PREVISTI: MP01")},
        {"payment terms the schema does not list", dati([](auto& g) { g.CONDIZIONI_PAGAMENTO = "TP09"; }),
         QStringLiteral("CONDIZIONI DI PAGAMENTO DELLA FATTURA ELETTRONICA: VALORE \"TP09\" NON AMMESSO (CODICI PREVISTI: TP01, TP02, TP03)")},
        {"a VAT number's country in lower case",
         nelRegistro([](REC_DOCUMENTO& d) {
             d.PARTITA_IVA = "05678901234";
             d.PAESE_IVA = "it";
         }),
         QStringLiteral("IDENTIFICATIVO NAZIONE PARTIVA IVA: VALORE \"it\" NON AMMESSO (DUE LETTERE MAIUSCOLE)")},
        {"the customer's country in lower case", dati([](auto& g) { g.NAZIONE = "it"; }),
         QStringLiteral("NAZIONE SEDE LEGALE: VALORE \"it\" NON AMMESSO")},
        {"the customer's province in lower case", dati([](auto& g) { g.PROVINCIA = "at"; }),
         QStringLiteral("PROVINCIA SEDE LEGALE: VALORE \"at\" NON AMMESSO")},
        {"a fiscal code with a blank", nelRegistro([](REC_DOCUMENTO& d) { d.CODICE_FISCALE = "RSSMRA80 01H501U"; }),
         QStringLiteral("CODICE FISCALE: VALORE \"RSSMRA80 01H501U\" NON AMMESSO (DA 11 A 16 LETTERE MAIUSCOLE E CIFRE)")},
        {"a tax regime the schema does not list", azienda([](auto& a) { a.TPAGAM = "RF03"; }),
         QStringLiteral("REGIME FISCALE DELL'AZIENDA: VALORE \"RF03\" NON AMMESSO (CODICI PREVISTI: RF01, RF02, RF04")},
        {"the transmitter's country in lower case",
         [&] { cambia<REC_SEDE>(QStringLiteral("DATI_GEN/TRASMITTENTE.DAT"), [](REC_SEDE& t) { t.IDPIVA = "it"; }); },
         QStringLiteral("IDENTIFICATIVO NAZIONE DEL TRASMITTENTE: VALORE \"it\" NON AMMESSO")},

        // what the schema takes and the exchange system refuses
        {"a private customer's code of six characters", nelRegistro([](REC_DOCUMENTO& d) { d.CODICE_DESTINATARIO = "ABC123"; }),
         QStringLiteral("CODICE DESTINATARIO \"ABC123\" (7 LETTERE MAIUSCOLE E CIFRE PER UN PRIVATO, FORMATO FPR12)")},
        {"a public administration's code of seven characters",
         insieme(dati([](auto& g) { g.TIPO_SOGGETTO = 3; }),
                 nelRegistro([](REC_DOCUMENTO& d) { d.CODICE_DESTINATARIO = "ABC1234"; })),
         QStringLiteral("CODICE DESTINATARIO \"ABC1234\" (6 LETTERE MAIUSCOLE E CIFRE PER UNA PUBBLICA AMMINISTRAZIONE, "
                        "FORMATO FPA12)")},
        {"nature N2 without its sub-code in 2024", esente("X2", "N2 - Non soggette"),
         QStringLiteral("NATURA DEL CODICE IVA \"X2\": \"N2\" NON È PIÙ AMMESSA DAL 2021, INDICARE UNO DEI SOTTOCODICI N2.1, N2.2")},
        {"nature N3 without its sub-code in 2024", esente("X3", "N3 - Non imponibili"),
         QStringLiteral("\"N3\" NON È PIÙ AMMESSA DAL 2021, INDICARE UNO DEI SOTTOCODICI N3.1, N3.2, N3.3, N3.4, N3.5, N3.6")},
        {"nature N6 without its sub-code in 2024", esente("X6", "N6 - Inversione contabile"),
         QStringLiteral("\"N6\" NON È PIÙ AMMESSA DAL 2021, INDICARE UNO DEI SOTTOCODICI N6.1, N6.2")},
        {"a reverse charge under split payment",
         insieme(esente("RC", "N6.3 - Subappalto"), nelRegistro([](REC_DOCUMENTO& d) { d.ESIGIBILITA_IVA = "S"; })),
         QStringLiteral("NATURA DEL CODICE IVA \"RC\": \"N6.3\" (INVERSIONE CONTABILE) E SCISSIONE DEI PAGAMENTI "
                        "(ESIGIBILITÀ IVA \"S\") SI ESCLUDONO")},
        {"an invoice TD01 to the company itself",
         nelRegistro([](REC_DOCUMENTO& d) {
             d.PARTITA_IVA = "01234567890";
             d.PAESE_IVA = "IT";
         }),
         QStringLiteral("TIPO DOCUMENTO \"TD01\" CON IL CESSIONARIO UGUALE AL CEDENTE (PARTITA IVA 01234567890): PER UN "
                        "DOCUMENTO A SÉ STESSI USARE TD27")},
        {"a self-consumption TD27 to a customer", dati([](auto& g) { g.TIPO_DOCUMENTO_FE = "TD27"; }),
         QStringLiteral("TIPO DOCUMENTO \"TD27\" RISERVATO AI DOCUMENTI A SÉ STESSI")},

        // a file the schema refuses though every data check passed: told by its first element refused
        {"a company e-mail without its domain", azienda([](auto& a) { a.E_MAIL = "info@torvenal"; }),
         QStringLiteral("IL FILE NON RISPETTA IL TRACCIATO FATTURAPA (NESSUN FILE SCRITTO NÉ INVIATO):\n"
                        "ELEMENTO FatturaElettronicaHeader/CedentePrestatore/Contatti/Email CON IL VALORE "
                        "\"info@torvenal\" RIFIUTATO: FORMA NON AMMESSA")},
        {"a certified-mail address with a blank", dati([](auto& g) { g.PEC = "mario rossi@pec.it"; }),
         QStringLiteral("ELEMENTO FatturaElettronicaHeader/DatiTrasmissione/PECDestinatario CON IL VALORE "
                        "\"mario rossi@pec.it\" RIFIUTATO: FORMA NON AMMESSA")},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        TempFolder cartella;
        fatturaPrivato();
        files::writeRecords(contatore(), std::vector<REC_TABELLA>{tabella(6, QStringLiteral(""), {}, {}, {},
                                                                        [](REC_TABELLA& t) { t.CHIRIF = 'A'; })});
        caso.guasta();
        const QByteArray prima = readBytes(contatore());
        MessageScript nessunMessaggio;
        const Esito e = scriviPrivato();
        EXPECT_FALSE(e.scritto);
        EXPECT_TRUE(e.errore.contains(caso.voce)) << e.errore.toStdString();
        EXPECT_TRUE(e.nomeFile.isEmpty());
        EXPECT_TRUE(files::listFolder(percorsoDati(kElettroniche)).isEmpty());
        EXPECT_EQ(readBytes(contatore()), prima);
        EXPECT_TRUE(nessunMessaggio.requests().empty());
        EXPECT_TRUE(DOCUMENTO_LETTO.PROGRESSIVO_INVIO.trimmedBytes().empty());
    }
}

TEST(FatturaXmlRifiuti, EveryMissingItemIsInTheOneMessage)
{
    TempFolder cartella;
    fatturaPrivato();
    cambia<REC_DATI_DOCUMENTO>(QStringLiteral("2024/FATTURE_IMM/1.DGD"), [](auto& g) {
        g.TIPO_DOCUMENTO_FE = "";
        g.CONDIZIONI_PAGAMENTO = "";
    });
    cambia<REC_SEDE>(QStringLiteral("DATI_GEN/TIMBRO.DAT"), [](auto& a) { a.LOCALI = ""; });
    const Esito e = scriviPrivato();
    EXPECT_EQ(e.errore, QStringLiteral("FATTURA ELETTRONICA NON GENERATA, DATI MANCANTI O NON VALIDI:\n"
                                       "TIPO DOCUMENTO DELLA FATTURA ELETTRONICA\n"
                                       "CONDIZIONI DI PAGAMENTO DELLA FATTURA ELETTRONICA\n"
                                       "COMUNE DELL'AZIENDA"));
}

// A damaged data file ends the write with the reason naming it: no file, the
// counter untouched, the damaged file as it was.
TEST(FatturaXmlRifiuti, ADamagedFileIsNamedAndNothingIsWritten)
{
    for (const char* danneggiato : {"DATI_GEN/NPU_SDI.TAB", "DATI_GEN/TRASMITTENTE.DAT", "2024/FATTURE_IMM/1.DTT",
                                    "2024/FATTURE_IMM/1.DGD", "DATI_GEN/ALIQIVA.TAB"}) {
        SCOPED_TRACE(danneggiato);
        TempFolder cartella;
        fatturaPrivato();
        const QString percorso = percorsoDati(QString::fromUtf8(danneggiato));
        writeBytesFile(percorso, QByteArray("7 bytes"));
        const QByteArray contatorePrima = readBytes(contatore());
        MessageScript nessunMessaggio;
        const Esito e = scriviPrivato();
        EXPECT_FALSE(e.scritto);
        EXPECT_TRUE(e.errore.contains(QStringLiteral("FILE DI DATI DANNEGGIATO"))) << e.errore.toStdString();
        EXPECT_TRUE(e.errore.contains(QFileInfo(percorso).fileName())) << e.errore.toStdString();
        EXPECT_TRUE(files::listFolder(percorsoDati(kElettroniche)).isEmpty());
        EXPECT_EQ(readBytes(contatore()), contatorePrima);
        EXPECT_EQ(readBytes(percorso), QByteArray("7 bytes"));
        EXPECT_TRUE(nessunMessaggio.requests().empty());
    }
}

// A write that fails at any of its steps leaves every data file as it was: the
// counter not advanced, no file, no temporary file.
TEST(FatturaXmlScrittura, EveryFailingStepLeavesTheFiles)
{
    expectEveryFailingStepLeavesTheFiles(fatturaPrivato, [](const std::function<void()>& primaDiScrivere) {
        return writeStepsOf(primaDiScrivere, [] {
            const Esito e = scriviPrivato();
            if (!e.scritto)
                ui::runtimeError(e.errore);
        });
    });
}

// Two documents written one after the other: consecutive progressives, two files,
// and DOCUMENTO_LETTO left with its progressive padded to 10.
TEST(FatturaXmlScrittura, EachWriteDrawsTheNextProgressive)
{
    TempFolder cartella;
    fatturaPrivato();
    const Esito primo = scriviPrivato();
    ASSERT_TRUE(primo.scritto) << primo.errore.toStdString();
    EXPECT_EQ(DOCUMENTO_LETTO.PROGRESSIVO_INVIO.bytes(), "A001G     ");
    const Esito secondo = scriviPrivato();
    ASSERT_TRUE(secondo.scritto) << secondo.errore.toStdString();
    EXPECT_EQ(DOCUMENTO_LETTO.PROGRESSIVO_INVIO.bytes(), "A002G     ");
    EXPECT_EQ(secondo.nomeFile, percorsoDati(kElettroniche + QStringLiteral("/IT01234567890_A002G.XML")));
    EXPECT_EQ(files::listFolder(percorsoDati(kElettroniche)),
              QStringList({QStringLiteral("IT01234567890_A001G.XML"), QStringLiteral("IT01234567890_A002G.XML")}));
    EXPECT_EQ(DATI_DOCUMENTO.TIPO_DOCUMENTO_FE.bytes(), "TD01");
    EXPECT_EQ(SEDE.PARIVA.bytes(), "01234567890");
}

// Through an intermediary (mode 1) the same file goes into its exchange folder,
// written whole under a temporary name and renamed; a missing folder is told,
// the file staying in "_ELETTRONICHE" with its progressive spent.
TEST(FatturaXmlScrittura, TheIntermediaryGetsTheSameFileOrTheCallerIsTold)
{
    struct Caso {
        const char* nome;
        bool creaCartella;
        const char* cartellaScambio; // relative to the data folder; empty: none given
        bool copiata;
        QString voce;
    };
    const Caso casi[] = {
        {"exchange folder present", true, "SCAMBIO/FATTURE", true, {}},
        {"exchange folder missing", false, "SCAMBIO/FATTURE", false, QStringLiteral("NON ESISTE")},
        {"no exchange folder given", false, "", false, QStringLiteral("CARTELLA DI SCAMBIO DELL'INTERMEDIARIO NON INDICATA")},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        TempFolder cartella;
        fatturaPrivato();
        const QString scambio = QString::fromUtf8(caso.cartellaScambio).isEmpty()
            ? QString()
            : percorsoDati(QString::fromUtf8(caso.cartellaScambio));
        cambia<REC_SEDE>(QStringLiteral("DATI_GEN/TRASMITTENTE.DAT"), [&](REC_SEDE& t) {
            t.CHIRIF = 1;
            t.P_E_C_ = scambio;
        });
        if (caso.creaCartella)
            files::ensureFolderTree(scambio);
        MessageScript nessunMessaggio;
        const Esito e = scriviPrivato();
        EXPECT_EQ(e.scritto, caso.copiata) << e.errore.toStdString();
        EXPECT_TRUE(e.errore.contains(caso.voce)) << e.errore.toStdString();
        const QString file = percorsoDati(kElettroniche + QStringLiteral("/IT01234567890_A001G.XML"));
        EXPECT_EQ(e.nomeFile, file);
        EXPECT_EQ(files::listFolder(percorsoDati(kElettroniche)), QStringList{QStringLiteral("IT01234567890_A001G.XML")});
        EXPECT_EQ(DOCUMENTO_LETTO.PROGRESSIVO_INVIO.bytes(), "A001G     ");
        if (caso.copiata) {
            EXPECT_TRUE(e.errore.isEmpty());
            EXPECT_EQ(files::listFolder(scambio), QStringList{QStringLiteral("IT01234567890_A001G.XML")});
            EXPECT_EQ(readBytes(files::joinPath(scambio, QStringLiteral("IT01234567890_A001G.XML"))), readBytes(file));
        } else {
            EXPECT_TRUE(e.errore.contains(QStringLiteral("IT01234567890_A001G.XML"))) << e.errore.toStdString();
        }
        EXPECT_TRUE(nessunMessaggio.requests().empty());
    }
}

// An e-invoice is written under a name its new progressive makes: neither the
// folder of every year's e-invoices nor the intermediary's exchange folder is
// searched for another spelling of it, however many files they hold.
TEST(FatturaXmlScrittura, WritingListsNeitherTheEInvoicesFolderNorTheExchangeFolder)
{
    TempFolder cartella;
    fatturaPrivato();
    const QString elettroniche = percorsoDati(kElettroniche);
    const QString scambio = percorsoDati(QStringLiteral("SCAMBIO"));
    cambia<REC_SEDE>(QStringLiteral("DATI_GEN/TRASMITTENTE.DAT"), [&](REC_SEDE& t) {
        t.CHIRIF = 1;
        t.P_E_C_ = scambio;
    });
    files::ensureFolderTree(elettroniche);
    files::ensureFolderTree(scambio);
    for (int i = 0; i < 300; ++i) { // the e-invoices of the years before, handed over
        const QString nome = QStringLiteral("IT01234567890_A%1F.XML").arg(i, 3, 10, QLatin1Char('0'));
        files::writeBytes(files::joinPath(elettroniche, nome), "x");
        files::writeBytes(files::joinPath(scambio, nome), "x");
    }
    files::resetIoStats();
    const Esito e = scriviPrivato();
    ASSERT_TRUE(e.scritto) << e.errore.toStdString();
    EXPECT_EQ(files::ioStats().listingsPerFolder.count(elettroniche), 0u);
    EXPECT_EQ(files::ioStats().listingsPerFolder.count(scambio), 0u);
    EXPECT_EQ(files::listFolder(scambio).size(), 301);
    EXPECT_EQ(readBytes(files::joinPath(scambio, QStringLiteral("IT01234567890_A001G.XML"))),
              readBytes(files::joinPath(elettroniche, QStringLiteral("IT01234567890_A001G.XML"))));
}

TEST(FatturaXmlGolden, EveryCaseGivesTheFileKeptBesideItAndTheFileIsValid)
{
    runGoldenCases({{QStringLiteral("SCRIVI_FATTURA_XML"), scriviFattura}}, QStringLiteral("tests_einvoice"));
}

// The elements that depend on one field, each variant of the private customer's
// invoice composed and validated against the schema.
TEST(FatturaXmlElementi, EachFieldGivesItsElements)
{
    struct Caso {
        const char* nome;
        std::function<void(dati::FonteFatturaXml&)> cambia;
        QStringList presenti;
        QStringList assenti;
    };
    const auto riga = [](dati::FonteFatturaXml& f) -> REC_DETTAGLIO& { return f.righe.at(0); };
    // an accompanying invoice without transport data
    const auto accompagnatoria = [](dati::FonteFatturaXml& f) {
        f.documento.TIPO = 5;
        f.datiDocumento.CAUSALE = "";
    };
    const Caso casi[] = {
        {"reverse charge: no EsigibilitaIVA", [](auto& f) { f.documento.ESIGIBILITA_IVA = "R"; }, {}, {"<EsigibilitaIVA>"}},
        {"deferred VAT", [](auto& f) { f.documento.ESIGIBILITA_IVA = "D"; }, {"<EsigibilitaIVA>D</EsigibilitaIVA>"}, {}},
        {"an account whose check digits are wrong: no IBAN",
         [](auto& f) { f.datiDocumento.CONTO_CORRENTE = "IT61 X054 2811 1010 0000 0123 456"; }, {}, {"<IBAN>"}},
        {"a company telephone of 10 characters", [](auto& f) { f.intestazione.TELEFO = "0423 12345"; },
         {"<Contatti><Telefono>042312345   </Telefono>"}, {}},
        {"a company telephone of 6 characters gives way to the mobile",
         [](auto& f) {
             f.intestazione.TELEFO = "123456";
             f.intestazione.CELLUL = "333 1234567";
         },
         {"<Contatti><Telefono>3331234567  </Telefono>"}, {}},
        {"fewer than 6 digits: no telephone, no fax",
         [](auto& f) {
             f.intestazione.TELEFO = "";
             f.intestazione.CELLUL = "12345";
             f.intestazione.FAXNUM = "0173";
         },
         {"<Contatti><Email>info@torvenal.it</Email></Contatti>"}, {"<Fax>"}},
        {"a transmitter telephone beyond 12 characters is left out",
         [](auto& f) { f.trasmittente.TELEFO = "+39 0173 123 4567"; }, {"<ContattiTrasmittente><Email>"}, {}},
        {"REA without its sole-shareholder answer", [](auto& f) { f.intestazione.PERPDC = "CN123456"; },
         {"<NumeroREA>123456</NumeroREA><CapitaleSociale>10000.00</CapitaleSociale><StatoLiquidazione>LN"}, {"<SocioUnico>"}},
        {"REA of a company of several members in liquidation",
         [](auto& f) { f.intestazione.PERPDC = "CN123456              NS"; },
         {"<SocioUnico>SM</SocioUnico><StatoLiquidazione>LS</StatoLiquidazione>"}, {}},
        {"no REA number", [](auto& f) { f.intestazione.PERPDC = "CN"; }, {}, {"<IscrizioneREA>"}},
        {"a company fiscal code other than its VAT number",
         [](auto& f) { f.intestazione.CODFIS = "RSSGNN70A41A124K"; },
         {"</IdFiscaleIVA><CodiceFiscale>RSSGNN70A41A124K</CodiceFiscale><Anagrafica><Denominazione>BIRRIFICIO"}, {}},
        {"a recipient code of seven characters: no PECDestinatario",
         [](auto& f) { f.documento.CODICE_DESTINATARIO = "ABC1234"; }, {"<CodiceDestinatario>ABC1234<"},
         {"<PECDestinatario>"}},
        {"a credit note coded TD01 that refers to an invoice",
         [](auto& f) {
             f.documento.TIPO = 7;
             f.datiDocumento.NUMERO_RIFERITO = 57;
             f.datiDocumento.DATA_RIFERITA = giorno(2024, 1, 10);
         },
         {"<Numero>12</Numero>"}, {"<DatiFattureCollegate>"}},
        {"a purchase order with its number and CUP",
         [](auto& f) {
             f.datiDocumento.TIPO_ATTO = 1;
             f.datiDocumento.NUMERO_ATTO = "ORD/5";
             f.datiDocumento.DATA_ATTO = giorno(2024, 2, 1);
             f.datiDocumento.CODICE_CUP = "B12C34000010005";
         },
         {"<DatiOrdineAcquisto><IdDocumento>ORD&#47;5</IdDocumento><Data>2024-02-01</Data>"
          "<CodiceCUP>B12C34000010005</CodiceCUP></DatiOrdineAcquisto>"},
         {}},
        {"act kind \"Altro\" with nothing typed: none", [](auto& f) { f.datiDocumento.DATA_ATTO = giorno(2024, 2, 1); },
         {}, {"<DatiOrdineAcquisto>", "<DatiContratto>", "<DatiConvenzione>"}},
        {"act kind \"Altro\" with a number: the purchase order's block",
         [](auto& f) {
             f.datiDocumento.NUMERO_ATTO = "ORD/5";
             f.datiDocumento.DATA_ATTO = giorno(2024, 2, 1);
         },
         {"<DatiOrdineAcquisto><IdDocumento>ORD&#47;5</IdDocumento><Data>2024-02-01</Data></DatiOrdineAcquisto>"},
         {"<DatiContratto>", "<DatiConvenzione>"}},
        {"act kind \"Altro\" with the CUP and CIG of an administration alone: an order numbered X",
         [](auto& f) {
             f.datiDocumento.TIPO_SOGGETTO = 3;
             f.documento.CODICE_DESTINATARIO = "UFABCD";
             f.datiDocumento.DATA_ATTO = giorno(2024, 2, 1);
             f.datiDocumento.CODICE_CUP = "B12C34000010005";
             f.datiDocumento.CODICE_CIG = "Z1234567AB";
         },
         {"<DatiOrdineAcquisto><IdDocumento>X</IdDocumento><Data>2024-02-01</Data>"
          "<CodiceCUP>B12C34000010005</CodiceCUP><CodiceCIG>Z1234567AB</CodiceCIG></DatiOrdineAcquisto>"},
         {}},
        {"a customer abroad: no province, not even one typed",
         [](auto& f) {
             f.documento.PAESE_IVA = "DE";
             f.documento.PARTITA_IVA = "DE123456789";
             f.datiDocumento.CAP = "10115";
             f.datiDocumento.LOCALITA = "BERLIN";
             f.datiDocumento.PROVINCIA = "be";
             f.datiDocumento.NAZIONE = "DE";
         },
         {"<CAP>10115</CAP><Comune>BERLIN</Comune><Nazione>DE</Nazione></Sede></CessionarioCommittente>",
          "<Comune>ALBA</Comune><Provincia>CN</Provincia><Nazione>IT</Nazione>"},
         {"<Provincia>be</Provincia>"}},
        {"a delivery address abroad: no province, not even one typed",
         [&](auto& f) {
             accompagnatoria(f);
             f.datiDocumento.RESA_INDIRIZZO = "HAUPTSTRASSE";
             f.datiDocumento.RESA_NUMERO_CIVICO = "7";
             f.datiDocumento.RESA_CAP = "80331";
             f.datiDocumento.RESA_LOCALITA = "MUENCHEN";
             f.datiDocumento.RESA_PROVINCIA = "XX";
             f.datiDocumento.RESA_NAZIONE = "DE";
         },
         {"<IndirizzoResa><Indirizzo>HAUPTSTRASSE</Indirizzo><NumeroCivico>7</NumeroCivico><CAP>80331</CAP>"
          "<Comune>MUENCHEN</Comune><Nazione>DE</Nazione></IndirizzoResa>"},
         {"<Provincia>XX</Provincia>"}},
        {"a delivery address in Italy keeps its province",
         [&](auto& f) {
             accompagnatoria(f);
             f.datiDocumento.RESA_INDIRIZZO = "VIA ROMA";
             f.datiDocumento.RESA_CAP = "14100";
             f.datiDocumento.RESA_LOCALITA = "ASTI";
             f.datiDocumento.RESA_PROVINCIA = "AT";
             f.datiDocumento.RESA_NAZIONE = "IT";
         },
         {"<CAP>14100</CAP><Comune>ASTI</Comune><Provincia>AT</Provincia><Nazione>IT</Nazione></IndirizzoResa>"},
         {}},
        {"an accompanying invoice picked up on a date without time",
         [&](auto& f) {
             accompagnatoria(f);
             f.datiDocumento.DATA_RITIRO = giorno(2024, 3, 15);
         },
         {"<DatiTrasporto><DataInizioTrasporto>2024-03-15</DataInizioTrasporto></DatiTrasporto>"}, {}},
        {"an accompanying invoice with a carrier but no transport-by text",
         [&](auto& f) {
             accompagnatoria(f);
             f.datiDocumento.VETTORE = "ROSSI TRASPORTI";
         },
         {"<DatiTrasporto></DatiTrasporto>"}, {}},
        {"a delivery address without town is no delivery address",
         [&](auto& f) {
             accompagnatoria(f);
             f.datiDocumento.RESA_INDIRIZZO = "VIA ROMA";
             f.datiDocumento.RESA_CAP = "14100";
             f.datiDocumento.RESA_NAZIONE = "IT";
         },
         {"<DatiTrasporto></DatiTrasporto>"}, {}},
        {"gifts of a delivery note",
         [&](auto& f) {
             riga(f).QUANTITA = 0;
             riga(f).OMAGGI = 2;
             riga(f).TIPO_DOC_ORIGINE = 3;
             riga(f).NUMERO_DOC_ORIGINE = 3;
             riga(f).DATA_DOC_ORIGINE = giorno(2024, 3, 1);
         },
         {"<DatiDDT><NumeroDDT>N.Cons. 3</NumeroDDT><DataDDT>2024-03-01</DataDDT>"
          "<RiferimentoNumeroLinea>1</RiferimentoNumeroLinea></DatiDDT>"},
         {}},
        {"exempt gifts carry no discount",
         [&](auto& f) {
             riga(f).OMAGGI = 1;
             riga(f).SCONTO1 = 10;
         },
         {"<NumeroLinea>2</NumeroLinea><TipoCessionePrestazione>PR</TipoCessionePrestazione>",
          "<PrezzoUnitario>0.00000</PrezzoUnitario><PrezzoTotale>0.00000</PrezzoTotale>"},
         {"<Percentuale>10.00</Percentuale></ScontoMaggiorazione><PrezzoTotale>0.00000"}},
        {"lot expiry not shown", [](auto& f) { f.impostazioni.INTERI[2] = 0; },
         {"<Descrizione>BIONDA 33 CL Lotto L24</Descrizione>"}, {"<RiferimentoData>", "scad."}},
        {"a nature without sub-code is still taken on a document of 2020",
         [&](auto& f) {
             f.documento.DATA = giorno(2020, 6, 1);
             riga(f).ALIQUOTA_IVA = 0;
             riga(f).CODICE_IVA = "X2";
             f.codiciIva.push_back(tabella(99, "X2", "Non soggetta", "N2 - Non soggette"));
         },
         {"<Natura>N2</Natura>"}, {}},
        {"a reverse charge without split payment",
         [&](auto& f) {
             riga(f).ALIQUOTA_IVA = 0;
             riga(f).CODICE_IVA = "RC";
             f.codiciIva.push_back(tabella(99, "RC", "Art. 17 c.6 DPR 633/72", "N6.3 - Subappalto"));
         },
         {"<Natura>N6.3</Natura>"}, {}},
        {"a self-consumption TD27 to the company itself",
         [](auto& f) {
             f.documento.PARTITA_IVA = "01234567890";
             f.documento.PAESE_IVA = "IT";
             f.datiDocumento.TIPO_DOCUMENTO_FE = "TD27";
         },
         {"<TipoDocumento>TD27</TipoDocumento>", "<Causale>A U T O&#45;F A T T U R A &#45; VENDITA</Causale>"}, {}},
        {"a legal reference of 150 characters is cut at 100",
         [&](auto& f) {
             riga(f).ALIQUOTA_IVA = 0;
             riga(f).CODICE_IVA = "N4";
             for (REC_TABELLA& t : f.codiciIva)
                 if (t.STR200.trimmedBytes() == "N4")
                     t.STR240 = QString(150, QLatin1Char('R'));
         },
         {"<Natura>N4</Natura><ImponibileImporto>28.80</ImponibileImporto><Imposta>0.00</Imposta>"
          "<EsigibilitaIVA>I</EsigibilitaIVA><RiferimentoNormativo>" + QString(100, QLatin1Char('R'))
              + "</RiferimentoNormativo>"},
         {}},
    };
    TempFolder cartella;
    const dati::FonteFatturaXml base = fontePrivato();
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const QString testo = variante(base, caso.cambia);
        for (const QString& atteso : caso.presenti)
            EXPECT_TRUE(testo.contains(atteso)) << atteso.toStdString() << "\nin\n" << testo.toStdString();
        for (const QString& escluso : caso.assenti)
            EXPECT_FALSE(testo.contains(escluso)) << escluso.toStdString();
    }
}

// Each text filled to its stored length with characters spelled out longer
// ("€" as "EUR", "‰" as "o/oo", "…" as "..."): cut to its element's length once
// spelled out, and the file valid.
TEST(FatturaXmlElementi, TextsSpelledOutStayWithinTheirElementsLengths)
{
    const QString euro = QStringLiteral("\u20ac");
    const QString millesimi = QStringLiteral("\u2030");
    const QString puntini = QStringLiteral("\u2026");
    struct Caso {
        const char* nome;
        std::function<void(dati::FonteFatturaXml&)> cambia;
        QString tag;       // the elements of a name ...
        QStringList testi; // ... as their reader reads them, in the file's order
    };
    const auto riga = [](dati::FonteFatturaXml& f) -> REC_DETTAGLIO& { return f.righe.at(0); };
    const auto accompagnatoria = [](dati::FonteFatturaXml& f) { f.documento.TIPO = 5; };
    const QString eur20 = ripetuto(QStringLiteral("EUR"), 20);
    // the first line's description, lot and notes before the cut
    const QString descrizione = ripetuto(QStringLiteral("EUR"), 250) + QStringLiteral(" Lotto L24 scad. 15/03/2025  ")
        + ripetuto(QStringLiteral("EUR"), 250);
    const Caso casi[] = {
        {"the customer's address of 60 euro signs", [&](auto& f) { f.datiDocumento.INDIRIZZO = ripetuto(euro, 60); },
         QStringLiteral("Indirizzo"), {QStringLiteral("VIA DEI LUPPOLI"), eur20}},
        {"the customer's town of 60 ellipses", [&](auto& f) { f.datiDocumento.LOCALITA = ripetuto(puntini, 60); },
         QStringLiteral("Comune"), {QStringLiteral("ALBA"), ripetuto(QStringLiteral("."), 60)}},
        {"the customer's name and surname",
         [&](auto& f) {
             f.datiDocumento.NOME = ripetuto(euro, 20);
             f.datiDocumento.COGNOME = ripetuto(euro, 30);
         },
         QStringLiteral("Cognome"), {eur20}},
        {"the company as a person",
         [&](auto& f) {
             f.intestazione.TIPOSO = 1;
             f.intestazione.NOMEPF = ripetuto(millesimi, 20);
             f.intestazione.COGNPF = ripetuto(millesimi, 30);
         },
         QStringLiteral("Nome"), {ripetuto(QStringLiteral("o/oo"), 15), QStringLiteral("MARIO")}},
        {"the company's address and town",
         [&](auto& f) {
             f.intestazione.INDIRI = ripetuto(euro, 60);
             f.intestazione.LOCALI = ripetuto(euro, 60);
         },
         QStringLiteral("Comune"), {eur20, QStringLiteral("ASTI")}},
        {"street numbers",
         [&](auto& f) {
             f.datiDocumento.NUMERO_CIVICO = ripetuto(euro, 8);
             f.intestazione.NUMCIV = ripetuto(euro, 8);
         },
         QStringLiteral("NumeroCivico"), {QStringLiteral("EUREUREU"), QStringLiteral("EUREUREU")}},
        {"the REA number", [&](auto& f) { f.intestazione.PERPDC = QStringLiteral("CN") + ripetuto(euro, 20) + QStringLiteral("SN"); },
         QStringLiteral("NumeroREA"), {QStringLiteral("EUREUREUREUREUREUREU")}},
        {"a line's description and notes, and its gifts",
         [&](auto& f) {
             riga(f).DESCRIZIONE = ripetuto(euro, 250);
             riga(f).NOTE = ripetuto(euro, 250);
             riga(f).OMAGGI = 1;
         },
         QStringLiteral("Descrizione"),
         {descrizione.left(1000), (QStringLiteral("OMAGGIO- ") + descrizione).left(1000),
          QStringLiteral("ABBUONO PER ARROTONDAMENTO"), QStringLiteral("(a)")}},
        {"a unit of measure", [&](auto& f) { riga(f).UNITA_MISURA = ripetuto(euro, 10); }, QStringLiteral("UnitaMisura"),
         {QStringLiteral("EUREUREURE")}},
        {"a lot", [&](auto& f) { riga(f).LOTTO = ripetuto(millesimi, 20); }, QStringLiteral("RiferimentoTesto"),
         {ripetuto(QStringLiteral("o/oo"), 15)}},
        {"an order's number, CUP and CIG",
         [&](auto& f) {
             f.datiDocumento.TIPO_ATTO = 1;
             f.datiDocumento.NUMERO_ATTO = ripetuto(euro, 20);
             f.datiDocumento.CODICE_CUP = ripetuto(euro, 15);
             f.datiDocumento.CODICE_CIG = ripetuto(euro, 15);
         },
         QStringLiteral("IdDocumento"), {QStringLiteral("EUREUREUREUREUREUREU")}},
        {"an accompanying invoice's transport texts: the terms of delivery kept",
         [&](auto& f) {
             accompagnatoria(f);
             f.datiDocumento.TRASPORTO_A_MEZZO = ripetuto(millesimi, 30);
             f.datiDocumento.VETTORE = ripetuto(millesimi, 80);
             f.datiDocumento.CAUSALE = ripetuto(millesimi, 30);
             f.datiDocumento.PORTO = QStringLiteral("FRANCO");
             f.datiDocumento.ASPETTO_BENI = ripetuto(millesimi, 50);
         },
         QStringLiteral("CausaleTrasporto"), {ripetuto(QStringLiteral("o/oo"), 21) + QStringLiteral("o - porto FRANCO")}},
        {"an accompanying invoice's delivery address",
         [&](auto& f) {
             accompagnatoria(f);
             f.datiDocumento.RESA_INDIRIZZO = ripetuto(euro, 60);
             f.datiDocumento.RESA_NUMERO_CIVICO = ripetuto(euro, 8);
             f.datiDocumento.RESA_CAP = QStringLiteral("14100");
             f.datiDocumento.RESA_LOCALITA = ripetuto(puntini, 60);
             f.datiDocumento.RESA_NAZIONE = QStringLiteral("IT");
         },
         QStringLiteral("Comune"), {QStringLiteral("ALBA"), QStringLiteral("ASTI"), ripetuto(QStringLiteral("."), 60)}},
        {"a transmitter telephone beyond 12 characters once spelled out is left out",
         [&](auto& f) { f.trasmittente.TELEFO = QStringLiteral("0173 12345") + puntini; }, QStringLiteral("Telefono"),
         {QStringLiteral("0173123456  ")}},
    };
    TempFolder cartella;
    const dati::FonteFatturaXml base = fontePrivato();
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(contenuti(variante(base, caso.cambia), caso.tag), caso.testi) << caso.tag.toStdString();
    }
}

// Notes that grow when spelled out go on in the next Causale: nothing between
// two blocks is lost.
TEST(FatturaXmlElementi, LongNotesSpelledOutGoOnInTheNextCausale)
{
    TempFolder cartella;
    // 240 characters: 10 euro signs (30 once spelled out), then 230 letters
    QString lettere;
    for (int i = 0; i < 230; ++i)
        lettere += QChar(u'a' + i % 26);
    const QString testo = variante(fontePrivato(), [&](dati::FonteFatturaXml& f) {
        f.datiDocumento.NOTE = ripetuto(QStringLiteral("\u20ac"), 10) + lettere;
    });
    const QStringList causali = contenuti(testo, QStringLiteral("Causale"));
    ASSERT_EQ(causali.size(), 3) << causali.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(causali[0], QStringLiteral("VENDITA"));
    EXPECT_EQ(causali[1].size(), 190);
    EXPECT_EQ(causali[1] + causali[2], ripetuto(QStringLiteral("EUR"), 10) + lettere);
}

// The schema the program validates its files against is the published one,
// its import of the signature schema made local; it judges the published
// examples as the published schema does, naming the first element refused.
TEST(FatturaXmlSchema, TheProgramCarriesThePublishedSchemaItsImportMadeLocal)
{
    const auto leggi = [](const QString& percorso) {
        QFile f(percorso);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << percorso.toStdString();
        return f.readAll();
    };
    const QString pubblicati = QStringLiteral(TORVENAL_SCHEMI_FATTURAPA);
    QByteArray atteso = leggi(pubblicati + QStringLiteral("/Schema_del_file_xml_FatturaPA_v1.2.2.xsd"));
    atteso.replace("http://www.w3.org/TR/2002/REC-xmldsig-core-20020212/xmldsig-core-schema.xsd", "xmldsig-core-schema.xsd");
    EXPECT_EQ(leggi(QStringLiteral(":/schemi/Schema_del_file_xml_FatturaPA_v1.2.2.xsd")), atteso);
    EXPECT_EQ(leggi(QStringLiteral(":/schemi/xmldsig-core-schema.xsd")),
              leggi(pubblicati + QStringLiteral("/xmldsig-core-schema.xsd")));
}

TEST(FatturaXmlSchema, ThePublishedExamplesAreJudgedAsThePublishedSchemaJudgesThem)
{
    const QDir esempi(QStringLiteral(TORVENAL_SCHEMI_FATTURAPA) + QStringLiteral("/../../examples"));
    const QStringList nomi = esempi.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    ASSERT_GE(nomi.size(), 7);
    for (const QString& nome : nomi) {
        SCOPED_TRACE(nome.toStdString());
        const QByteArray xml = readBytes(esempi.filePath(nome));
        const QString errore = dati::ERRORE_SCHEMA_FATTURA_PA(xml);
        EXPECT_EQ(errore.isEmpty(), test_fatturapa::erroriSchema(xml).isEmpty()) << errore.toStdString();
        if (nome == QLatin1String("IT01234567890_FPR02.xml"))
            EXPECT_EQ(errore.toStdString(), "ELEMENTO FatturaElettronicaHeader/DatiTrasmissione/ContattiTrasmittente "
                                            "RIFIUTATO: ELEMENTO MANCANTE, IN PIÙ O FUORI POSTO");
    }
    EXPECT_EQ(dati::ERRORE_SCHEMA_FATTURA_PA(QByteArray("<p:FatturaElettronica")),
              QStringLiteral("IL TESTO NON È UN XML BEN FORMATO"));
}

TEST(FatturaXmlSchema, ACodeIsTakenAsItsTypeInTheSchemaSays)
{
    struct Caso {
        const char* tipo;
        const char* valore;
        bool ammesso;
    };
    const Caso casi[] = {
        {"NazioneType", "IT", true},
        {"NazioneType", "it", false},
        {"NazioneType", "ITA", false},
        {"NaturaType", "N2.1", true},
        {"NaturaType", "N9", false},
        {"TipoDocumentoType", "TD27", true},
        {"TipoDocumentoType", "TD07", false},
        {"RegimeFiscaleType", "RF03", false},
        {"CondizioniPagamentoType", "TP03", true},
        {"CodiceFiscaleType", "RSSMRA80A01H501U", true},
        {"CodiceFiscaleType", "0123456789", false},
        {"CodiceDestinatarioType", "KRRH6B9", true},
        {"CodiceDestinatarioType", "krrh6b9", false},
        {"CAPType", "1410", false},
        {"CAPType", "14100", true},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(dati::VALORE_AMMESSO_FATTURA_PA(QString::fromLatin1(c.tipo), QString::fromLatin1(c.valore)), c.ammesso)
            << c.tipo << " " << c.valore;
    EXPECT_EQ(dati::VALORI_FATTURA_PA(QStringLiteral("CondizioniPagamentoType")),
              QStringList({QStringLiteral("TP01"), QStringLiteral("TP02"), QStringLiteral("TP03")}));
    EXPECT_THROW(dati::VALORE_AMMESSO_FATTURA_PA(QStringLiteral("TipoInesistente"), QStringLiteral("X")), std::logic_error);
}
