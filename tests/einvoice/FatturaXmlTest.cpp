// The FatturaPA writer: whole files as golden cases, each valid against the
// published schema; the documents it refuses before drawing a progressive; the
// files a failing write leaves; the copy for the intermediary.

#include "SchemaFatturaPa.h"

#include "einvoice/fatturapa/UFATTURA_XML.h"
#include "einvoice/fatturapa/USCRITTORE_FATTURA_XML.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_FATTURA_PA.h"

#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Dialogs.h"

#include "tests/support/Golden.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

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
    const Caso casi[] = {
        {"no document-type code", dati([](auto& g) { g.TIPO_DOCUMENTO_FE = ""; }),
         QStringLiteral("TIPO DOCUMENTO DELLA FATTURA ELETTRONICA")},
        {"no payment mode", dati([](auto& g) { g.MODALITA_PAGAMENTO_FE = ""; }),
         QStringLiteral("MODALITA' DI PAGAMENTO DELLA FATTURA ELETTRONICA")},
        {"no payment terms", dati([](auto& g) { g.CONDIZIONI_PAGAMENTO = ""; }),
         QStringLiteral("CONDIZIONI DI PAGAMENTO DELLA FATTURA ELETTRONICA")},
        {"a public administration without office code", dati([](auto& g) { g.TIPO_SOGGETTO = 3; }),
         QStringLiteral("CODICE UNIVOCO UFFICIO DELLA PUBBLICA AMMINISTRAZIONE")},
        {"the party's surname missing", dati([](auto& g) { g.COGNOME = ""; }), QStringLiteral("COGNOME PERSONA FISICA")},
        {"no general data at all", [&] { files::writeRecords(percorsoDati(dgd), std::vector<REC_DATI_DOCUMENTO>{}); },
         QStringLiteral("INDIRIZZO SEDE LEGALE")},
        {"a zero rate whose code has no nature", righe({rigaA(1, 0, "ES")}), QStringLiteral("NATURA DEL CODICE IVA \"ES\"")},
        {"a zero rate whose code is not in the table", righe({rigaA(1, 0, "XX")}),
         QStringLiteral("NATURA DEL CODICE IVA \"XX\"")},
        {"a sixth rate",
         righe({rigaA(1, 4, "4"), rigaA(2, 5, "5"), rigaA(3, 10, "10"), rigaA(4, 22, "22"), rigaA(5, 11, "11"),
                rigaA(6, 12, "12")}),
         QStringLiteral("IL DOCUMENTO HA PIU' DI CINQUE ALIQUOTE IVA DIVERSE (LA SESTA E' 12")},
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

TEST(FatturaXmlGolden, EveryCaseGivesTheFileKeptBesideItAndTheFileIsValid)
{
    runGoldenCases({{QStringLiteral("SCRIVI_FATTURA_XML"), scriviFattura}}, QStringLiteral("tests_einvoice"));
}
