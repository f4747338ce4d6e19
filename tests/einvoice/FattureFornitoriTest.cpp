// The received supplier invoices: the list of a folder into ELENCO.XML (kinds,
// dates, reception files, files that cannot be read) and the conversion of one
// invoice into the hand-over of a purchase document, all of it or nothing.

#include "einvoice/fatturapa/UFATTURE_FORNITORI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_TABELLE.h"

#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include "FirmaDiProva.h"

#include "tests/support/Golden.h"
#include "tests/support/Records.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>

namespace test_fatture_fornitori {

const QString kEsempi = QStringLiteral(TORVENAL_ESEMPI_FATTURAPA);

QString sdiDownload()
{
    return files::joinPath(CARTELLA_BASE, QStringLiteral("SDI_DOWNLOAD"));
}

QString inDownload(const QString& nome)
{
    files::ensureFolder(sdiDownload());
    return files::joinPath(sdiDownload(), nome);
}

// Copies an official example into SDI_DOWNLOAD under its own name.
QString esempio(const QString& nome)
{
    const QString percorso = inDownload(nome);
    writeBytesFile(percorso, readBytes(files::joinPath(kEsempi, nome)));
    return percorso;
}

const QStringList kTuttiGliEsempi = {
    QStringLiteral("IT01234567890_FPA01.xml"), QStringLiteral("IT01234567890_FPA02.xml"),
    QStringLiteral("IT01234567890_FPA03.xml"), QStringLiteral("IT01234567890_FPR01.xml"),
    QStringLiteral("IT01234567890_FPR02.xml"), QStringLiteral("IT01234567890_FPR02_2018.xml"),
    QStringLiteral("IT01234567890_FPR03.xml"),
};

// A small invoice of a private supplier: the parts a case changes are arguments.
struct Fattura {
    QString tipo = QStringLiteral("<TipoDocumento>TD01</TipoDocumento>");
    QString data = QStringLiteral("2024-03-15");
    QString numero = QStringLiteral("FT-7");
    QString fornitore = QStringLiteral("<Denominazione>BIRRIFICIO ALTO SRL</Denominazione>");
    QString righe = QStringLiteral("<DettaglioLinee><NumeroLinea>1</NumeroLinea><Descrizione>MALTO</Descrizione>"
                                   "<Quantita>2.00</Quantita><PrezzoUnitario>10.00</PrezzoUnitario>"
                                   "<PrezzoTotale>20.00</PrezzoTotale><AliquotaIVA>22.00</AliquotaIVA></DettaglioLinee>");
    QString dopoNumero;
    QString dopoGenerali;
    QString codifica = QStringLiteral("UTF-8");
    QString prologo;

    QByteArray testo() const
    {
        const QString t =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>%2"
                           "<p:FatturaElettronica versione=\"FPR12\" "
                           "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\">"
                           "<FatturaElettronicaHeader><DatiTrasmissione><IdTrasmittente><IdPaese>IT</IdPaese>"
                           "<IdCodice>01234567890</IdCodice></IdTrasmittente><ProgressivoInvio>00001</ProgressivoInvio>"
                           "<FormatoTrasmissione>FPR12</FormatoTrasmissione><CodiceDestinatario>0000000</CodiceDestinatario>"
                           "</DatiTrasmissione><CedentePrestatore><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese>"
                           "<IdCodice>01234567890</IdCodice></IdFiscaleIVA><Anagrafica>%3</Anagrafica>"
                           "<RegimeFiscale>RF01</RegimeFiscale></DatiAnagrafici><Sede><Indirizzo>VIA ROMA</Indirizzo>"
                           "<NumeroCivico>4</NumeroCivico><CAP>20100</CAP><Comune>MILANO</Comune>"
                           "<Provincia>MI</Provincia><Nazione>IT</Nazione></Sede>"
                           "<StabileOrganizzazione><Indirizzo>VIA ALTRA</Indirizzo><CAP>00100</CAP>"
                           "<Comune>ROMA</Comune><Nazione>IT</Nazione></StabileOrganizzazione></CedentePrestatore>"
                           "<CessionarioCommittente><DatiAnagrafici><CodiceFiscale>RSSMRA80A01F205X</CodiceFiscale>"
                           "<Anagrafica><Denominazione>CLIENTE</Denominazione></Anagrafica></DatiAnagrafici><Sede>"
                           "<Indirizzo>VIA B</Indirizzo><CAP>10100</CAP><Comune>TORINO</Comune><Nazione>IT</Nazione>"
                           "</Sede></CessionarioCommittente></FatturaElettronicaHeader><FatturaElettronicaBody>"
                           "<DatiGenerali><DatiGeneraliDocumento>%4<Divisa>EUR</Divisa><Data>%5</Data>"
                           "<Numero>%6</Numero>%7</DatiGeneraliDocumento>%8</DatiGenerali><DatiBeniServizi>%9"
                           "<DatiRiepilogo><AliquotaIVA>22.00</AliquotaIVA><ImponibileImporto>20.00</ImponibileImporto>"
                           "<Imposta>4.40</Imposta><EsigibilitaIVA>I</EsigibilitaIVA></DatiRiepilogo></DatiBeniServizi>"
                           "<DatiPagamento><CondizioniPagamento>TP02</CondizioniPagamento><DettaglioPagamento>"
                           "<ModalitaPagamento>MP05</ModalitaPagamento><DataScadenzaPagamento>2024-04-30"
                           "</DataScadenzaPagamento><ImportoPagamento>24.40</ImportoPagamento></DettaglioPagamento>"
                           "</DatiPagamento></FatturaElettronicaBody></p:FatturaElettronica>")
                .arg(codifica, prologo, fornitore, tipo, data, numero, dopoNumero, dopoGenerali, righe);
        return codifica == QLatin1String("ISO-8859-1") ? t.toLatin1() : t.toUtf8();
    }
};

QString scrivi(const QString& cartella, const QString& nome, const Fattura& f)
{
    files::ensureFolderTree(cartella);
    const QString percorso = files::joinPath(cartella, nome);
    writeBytesFile(percorso, f.testo());
    return percorso;
}

std::vector<REC_DITTA> elenco()
{
    return files::readRecords<REC_DITTA>(FILE_TEMP(QStringLiteral("ELENCO.XML")));
}

QString trimmed(const auto& campo)
{
    return campo.text().trimmed();
}

// The file names of the listed records.
QStringList nomiElencati()
{
    QStringList nomi;
    for (const REC_DITTA& r : elenco())
        nomi << trimmed(r.ANNOTA).section(QLatin1Char('/'), -1);
    return nomi;
}

// The hand-over files of the temporary folder with their bytes.
std::map<QString, QByteArray> consegna()
{
    std::map<QString, QByteArray> out;
    for (const char* nome : {"APPELE.DAT", "1.DGD", "1.DTT", "DDT.TAB", "ELENCO.XML"})
        out[QString::fromLatin1(nome)] = readBytes(FILE_TEMP(QString::fromLatin1(nome)));
    return out;
}

std::vector<REC_DETTAGLIO> righeConsegnate()
{
    return files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("1.DTT")));
}

REC_DOCUMENTO testata()
{
    const auto r = files::readRecords<REC_DOCUMENTO>(FILE_TEMP(QStringLiteral("APPELE.DAT")));
    return r.size() == 1 ? r.front() : dati::nuovo<REC_DOCUMENTO>();
}

REC_DATI_DOCUMENTO datiGenerali()
{
    const auto r = files::readRecords<REC_DATI_DOCUMENTO>(FILE_TEMP(QStringLiteral("1.DGD")));
    return r.size() == 1 ? r.front() : dati::nuovo<REC_DATI_DOCUMENTO>();
}

bool converti(const QString& percorso)
{
    QString errore;
    const bool ok = XML_A_DOCUMENTO(percorso, errore);
    EXPECT_TRUE(ok) << errore.toStdString();
    return ok;
}

// The runner of the golden hand-over: `XML_A_DOCUMENTO <official example>`; the
// outputs are the header, the general data and the lines as written.
GoldenOutputs consegnaDiEsempio(const QStringList& parole, const TempFolder&)
{
    converti(esempio(parole.value(0)));
    GoldenOutputs out;
    for (const char* nome : {"APPELE.DAT", "1.DGD", "1.DTT"})
        out[QString::fromLatin1(nome)] = readBytes(FILE_TEMP(QString::fromLatin1(nome)));
    return out;
}

} // namespace test_fatture_fornitori

using namespace test_fatture_fornitori;

// Every official example is listed with its number, supplier, kind, date and
// amount, and converted: the two-body examples give the second body's header
// and the lines of both bodies.
TEST(FattureFornitoriEsempi, EveryOfficialExampleIsListedAndConverted)
{
    TempFolder dati;
    for (const QString& nome : kTuttiGliEsempi)
        esempio(nome);
    EXPECT_EQ(ELENCO_FATTURE_FORNITORI(sdiDownload(), QLatin1Char('T'), 0, 0), QStringList());
    struct Caso {
        const char* nome;
        const char* numero;
        const char* fornitore;
        double data;
        double importo;
        const char* numeroTestata;
        double dataTestata;
        std::vector<const char*> righe;
    };
    const char* lunga = "LA DESCRIZIONE DELLA FORNITURA PUO' SUPERARE I CENTO CARATTERI CHE RAPPRESENTAVANO IL PRECEDENTE "
                        "LIMITE DIMENSIONALE. TALE LIMITE NELLA NUOVA VERSIONE E' STATO PORTATO A MILLE CARATTERI";
    const char* breve = "DESCRIZIONE DELLA FORNITURA";
    const char* prestazione = "PRESTAZIONE DEL SEGUENTE SERVIZIO PROFESSIONALE: LA DESCRIZIONE DELLA PRESTAZIONE PUO' "
                              "SUPERARE I CENTO CARATTERI CHE RAPPRESENTAVANO IL PRECEDENTE LIMITE DIMENSIONALE. TALE "
                              "LIMITE NELLA NUOVA VERSIONE E' STATO PORTATO A MILLE CARATTERI";
    const Caso casi[] = {
        {"IT01234567890_FPA01.xml", "123", "ALPHA SRL", giorno(2017, 1, 18), 6.10, "123", giorno(2017, 1, 18), {breve}},
        {"IT01234567890_FPA02.xml", "123", "ALPHA SRL", giorno(2017, 1, 18), 30.50, "123", giorno(2017, 1, 18),
         {lunga, "FORNITURE VARIE PER UFFICIO"}},
        {"IT01234567890_FPA03.xml", "12", "ALPHA SRL", giorno(2017, 1, 18), 30.50, "456", giorno(2017, 1, 20),
         {lunga, "FORNITURE VARIE PER UFFICIO", prestazione}},
        {"IT01234567890_FPR01.xml", "123", "SOCIETA' ALPHA SRL", giorno(2014, 12, 18), 6.10, "123", giorno(2014, 12, 18),
         {breve}},
        {"IT01234567890_FPR02.xml", "123", "SOCIETA' ALPHA SRL", giorno(2014, 12, 18), 32.95, "123",
         giorno(2014, 12, 18), {lunga, "FORNITURE VARIE PER UFFICIO"}},
        {"IT01234567890_FPR02_2018.xml", "123", "SOCIETA' ALPHA SRL", giorno(2014, 12, 18), 30.50, "123",
         giorno(2014, 12, 18), {lunga, "FORNITURE VARIE PER UFFICIO"}},
        {"IT01234567890_FPR03.xml", "123", "SOCIETA' ALPHA SRL", giorno(2014, 12, 18), 32.95, "456",
         giorno(2014, 12, 20), {lunga, "FORNITURE VARIE PER UFFICIO", prestazione}},
    };
    const auto righe = elenco();
    ASSERT_EQ(righe.size(), std::size(casi));
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const Caso& c = casi[i];
        const REC_DITTA& r = righe[i];
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(r.ID, static_cast<int>(i + 1));
        EXPECT_EQ(trimmed(r.ANNOTA), files::joinPath(sdiDownload(), QString::fromLatin1(c.nome)));
        EXPECT_EQ(trimmed(r.CODFIS), QString::fromLatin1(c.numero));
        EXPECT_EQ(trimmed(r.RAGSOC), QString::fromLatin1(c.fornitore));
        EXPECT_EQ(r.PROVIN.text(), QStringLiteral("01"));
        EXPECT_EQ(r.DOUBL1, c.data);
        EXPECT_DOUBLE_EQ(r.DOUBL2, c.importo);
        EXPECT_EQ(r.LOCALI.text(), QString(60, QLatin1Char(' ')));
        EXPECT_EQ(r.DOUBL3, 0);

        ASSERT_TRUE(converti(trimmed(r.ANNOTA)));
        const REC_DOCUMENTO d = testata();
        EXPECT_EQ(d.ID, 1);
        EXPECT_EQ(d.TIPO, 98);
        EXPECT_EQ(trimmed(d.RIFERIMENTO), QString::fromLatin1(c.numeroTestata));
        EXPECT_EQ(d.DATA_RIFERIMENTO, c.dataTestata);
        EXPECT_EQ(trimmed(d.PARTITA_IVA), QStringLiteral("01234567890"));
        EXPECT_EQ(trimmed(d.RAGIONE_SOCIALE), QString::fromLatin1(c.fornitore));
        EXPECT_EQ(std::memcmp(&d, &DOCUMENTO_LETTO, sizeof d), 0) << "the header stays in its buffer";
        QStringList descrizioni;
        for (const REC_DETTAGLIO& riga : righeConsegnate())
            descrizioni << trimmed(riga.DESCRIZIONE);
        QStringList attese;
        for (const char* a : c.righe)
            attese << QString::fromLatin1(a).left(250);
        EXPECT_EQ(descrizioni, attese);
    }
}

// The filters: 'F' leaves out the credit notes (TD04, TD08; a deferred invoice
// TD24 and TD28 are invoices), 'N' keeps only those, a file without a kind is an invoice; 'T' every file whatever its date; the others a file dated up to the
// day after the end date, not two days after.
TEST(FattureFornitoriElenco, EachFilterListsItsKindsWithinTheDates)
{
    TempFolder dati;
    files::ensureFolder(sdiDownload()); // the reader's work file stands there
    const QString cartella = files::joinPath(CARTELLA_BASE, QStringLiteral("SDI_DA_REGISTRARE"));
    const auto tipo = [](const char* t) { return QStringLiteral("<TipoDocumento>%1</TipoDocumento>").arg(QLatin1String(t)); };
    struct File {
        const char* nome;
        QString tipo;
        const char* data;
    };
    const File files_[] = {
        {"A_TD01.xml", tipo("TD01"), "2024-03-10"},   {"B_TD04.xml", tipo("TD04"), "2024-03-10"},
        {"C_TD08.xml", tipo("TD08"), "2024-03-10"},   {"D_TD24.xml", tipo("TD24"), "2024-03-10"},
        {"E_SENZA.xml", QString(), "2024-03-10"},     {"F_PRIMA.xml", tipo("TD01"), "2019-01-01"},
        {"I_TD28.xml", tipo("TD28"), "2024-03-10"},
        {"G_DOPO1.xml", tipo("TD01"), "2024-04-01"},  {"H_DOPO2.xml", tipo("TD04"), "2024-04-02"},
    };
    for (const File& f : files_) {
        Fattura fattura;
        fattura.tipo = f.tipo;
        fattura.data = QString::fromLatin1(f.data);
        scrivi(cartella, QString::fromLatin1(f.nome), fattura);
    }
    struct Caso {
        char filtro;
        QStringList attesi;
    };
    const Caso casi[] = {
        {'F', {"A_TD01.xml", "D_TD24.xml", "E_SENZA.xml", "G_DOPO1.xml", "I_TD28.xml"}},
        {'N', {"B_TD04.xml", "C_TD08.xml"}},
        {' ', {"A_TD01.xml", "B_TD04.xml", "C_TD08.xml", "D_TD24.xml", "E_SENZA.xml", "G_DOPO1.xml", "I_TD28.xml"}},
        {'T', {"A_TD01.xml", "B_TD04.xml", "C_TD08.xml", "D_TD24.xml", "E_SENZA.xml", "F_PRIMA.xml", "G_DOPO1.xml",
               "H_DOPO2.xml", "I_TD28.xml"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.filtro);
        ELENCO_FATTURE_FORNITORI(cartella, QLatin1Char(c.filtro), giorno(2024, 1, 1), giorno(2024, 3, 31));
        EXPECT_EQ(nomiElencati(), c.attesi);
    }
    ELENCO_FATTURE_FORNITORI(cartella, QLatin1Char('T'), 0, 0);
    const auto r = elenco();
    ASSERT_EQ(r.size(), 9u);
    EXPECT_EQ(r[1].PROVIN.text(), QStringLiteral("04"));
    EXPECT_EQ(r[4].PROVIN.text(), QStringLiteral("  ")) << "no TipoDocumento: blank";
}

// The SDI identifier and the reception date come from the reception file beside
// the invoice in SDI_DOWNLOAD, whatever the letter case of the names and however
// long the name; a data folder under a path holding "TEMP" lists its files; only
// the viewer files TEMP1.XML and TEMP2.XML are left out by name.
TEST(FattureFornitoriElenco, TheReceptionFileGivesTheSdiIdentifierAndDate)
{
    TempFolder dati;
    const QString lungo = QStringLiteral("IT01234567890_") + QString(60, QLatin1Char('9'));
    const QString cartella = files::joinPath(CARTELLA_BASE, QStringLiteral("TEMPORANEI/SDI_DOWNLOAD"));
    const auto ricevuta = [&](const QString& nome, const QString& id, const QString& data) {
        writeBytesFile(inDownload(nome),
                       QStringLiteral("<?xml version=\"1.0\"?><p:FileMetadati><IdentificativoSdI>%1</IdentificativoSdI>"
                                      "<NomeFile>x</NomeFile><DATA_RICEZIONE>%2</DATA_RICEZIONE></p:FileMetadati>\r\n")
                           .arg(id, data)
                           .toLatin1());
    };
    scrivi(cartella, QStringLiteral("IT01234567890_00001.XML"), {});
    scrivi(cartella, QStringLiteral("it01234567890_00002.xml"), {});
    scrivi(cartella, lungo + QStringLiteral(".xml"), {});
    scrivi(cartella, QStringLiteral("IT01234567890_00004.xml"), {});
    scrivi(cartella, QStringLiteral("TEMP1.XML"), {});
    scrivi(cartella, QStringLiteral("temp2.xml"), {});
    scrivi(cartella, QStringLiteral("TEMP3.xml"), {});
    ricevuta(QStringLiteral("IT01234567890_00001_DR_001.xml"), QStringLiteral("111"), QStringLiteral("02/04/2024"));
    ricevuta(QStringLiteral("it01234567890_00002_dr_001.xml"), QStringLiteral("222"), QStringLiteral("03/04/2024"));
    ricevuta(lungo + QStringLiteral("_DR_001.xml"), QStringLiteral("333"), QStringLiteral("04/04/2024"));

    EXPECT_EQ(ELENCO_FATTURE_FORNITORI(cartella, QLatin1Char('T'), 0, 0), QStringList());
    const auto r = elenco();
    ASSERT_EQ(r.size(), 5u);
    struct Atteso {
        QString nome;
        QString id;
        double ricezione;
    };
    const Atteso attesi[] = {
        {QStringLiteral("IT01234567890_00001.XML"), QStringLiteral("111"), giorno(2024, 4, 2)},
        {QStringLiteral("IT01234567890_00004.xml"), QString(), 0},
        {lungo + QStringLiteral(".xml"), QStringLiteral("333"), giorno(2024, 4, 4)},
        {QStringLiteral("TEMP3.xml"), QString(), 0},
        {QStringLiteral("it01234567890_00002.xml"), QStringLiteral("222"), giorno(2024, 4, 3)},
    };
    for (std::size_t i = 0; i < r.size(); ++i) {
        SCOPED_TRACE(attesi[i].nome.toStdString());
        EXPECT_EQ(trimmed(r[i].ANNOTA).section(QLatin1Char('/'), -1), attesi[i].nome);
        EXPECT_EQ(r[i].LOCALI.text(), attesi[i].id.leftJustified(60, QLatin1Char(' ')));
        EXPECT_EQ(r[i].DOUBL3, attesi[i].ricezione);
    }

    // the download folder itself: its reception files are no invoices
    writeBytesFile(inDownload(QStringLiteral("IT01234567890_00001.xml.p7m")),
                   test_firma::firmatoDer(Fattura().testo()));
    EXPECT_EQ(ELENCO_FATTURE_FORNITORI(sdiDownload(), QLatin1Char('T'), 0, 0), QStringList());
    ASSERT_EQ(elenco().size(), 1u);
    EXPECT_EQ(elenco()[0].LOCALI.text(), QStringLiteral("111").leftJustified(60, QLatin1Char(' ')));
    EXPECT_EQ(elenco()[0].DOUBL3, giorno(2024, 4, 2));
}

// A file whose document date cannot be read, or that is not an invoice one may
// read (a DOCTYPE), is left out and named to the caller; the others are listed.
TEST(FattureFornitoriElenco, AFileThatCannotBeReadIsSkippedAndNamed)
{
    TempFolder dati;
    const QString cartella = sdiDownload();
    Fattura buona;
    Fattura dataRotta;
    dataRotta.data = QStringLiteral("2024-13-45");
    Fattura ostile;
    ostile.prologo = QStringLiteral("<!DOCTYPE p [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>");
    scrivi(cartella, QStringLiteral("A.xml"), buona);
    scrivi(cartella, QStringLiteral("B.xml"), dataRotta);
    scrivi(cartella, QStringLiteral("C.xml"), ostile);
    scrivi(cartella, QStringLiteral("D.xml"), buona);
    const QStringList saltati = ELENCO_FATTURE_FORNITORI(cartella, QLatin1Char(' '), giorno(2024, 1, 1), giorno(2024, 12, 31));
    EXPECT_EQ(nomiElencati(), QStringList({"A.xml", "D.xml"}));
    ASSERT_EQ(saltati.size(), 2);
    EXPECT_TRUE(saltati[0].startsWith(QLatin1String("B.xml: data del documento non valida"))) << saltati[0].toStdString();
    EXPECT_TRUE(saltati[1].startsWith(QLatin1String("C.xml: "))) << saltati[1].toStdString();
    EXPECT_TRUE(saltati[1].contains(QLatin1String("DOCTYPE"))) << saltati[1].toStdString();
}

// Names with "à" and "€", in UTF-8 and in ISO-8859-1 (the euro sign as a
// character reference there), reach ELENCO.XML and 1.DTT in Windows-1252.
TEST(FattureFornitoriTesti, AccentedLettersAndTheEuroSignArriveInWindows1252)
{
    TempFolder dati;
    for (const char* codifica : {"UTF-8", "ISO-8859-1"}) {
        SCOPED_TRACE(codifica);
        Fattura f;
        f.codifica = QString::fromLatin1(codifica);
        const QString euro = f.codifica == QLatin1String("UTF-8") ? QStringLiteral("\u20ac") : QStringLiteral("&#8364;");
        f.fornitore = QStringLiteral("<Denominazione>Societ\u00e0 %1 Birre</Denominazione>").arg(euro);
        f.righe = QStringLiteral("<DettaglioLinee><NumeroLinea>1</NumeroLinea><Descrizione>Luppolo \u00e0 5 %1"
                                 "</Descrizione><PrezzoUnitario>5.00</PrezzoUnitario><PrezzoTotale>5.00</PrezzoTotale>"
                                 "<AliquotaIVA>22.00</AliquotaIVA></DettaglioLinee>")
                      .arg(euro);
        const QString percorso = scrivi(sdiDownload(), QStringLiteral("F.xml"), f);
        ELENCO_FATTURE_FORNITORI(sdiDownload(), QLatin1Char('T'), 0, 0);
        ASSERT_EQ(elenco().size(), 1u);
        EXPECT_EQ(elenco()[0].RAGSOC.trimmedBytes(), std::string_view("Societ\xe0 \x80 Birre"));
        ASSERT_TRUE(converti(percorso));
        EXPECT_EQ(testata().RAGIONE_SOCIALE.trimmedBytes(), std::string_view("Societ\xe0 \x80 Birre"));
        ASSERT_EQ(righeConsegnate().size(), 1u);
        EXPECT_EQ(righeConsegnate()[0].DESCRIZIONE.trimmedBytes(), std::string_view("Luppolo \xe0 5 \x80"));
    }
}

// The hand-over field by field: the supplier's seat (not its permanent
// establishment), a person's name as "Cognome Nome", the withholding tax, the
// document's discount, the DDT references (the later block wins), a missing
// quantity handed over as 1, three percentages (the first and the last), the
// line's lot and date, and a credit note's kind 99.
TEST(FattureFornitoriConversione, EveryFieldOfTheHandOver)
{
    TempFolder dati;
    Fattura f;
    f.tipo = QStringLiteral("<TipoDocumento>TD04</TipoDocumento>");
    f.fornitore = QStringLiteral("<Nome>MARIO</Nome><Cognome>ROSSI</Cognome>");
    f.dopoGenerali = QStringLiteral(
        "<DatiDDT><NumeroDDT>10</NumeroDDT><DataDDT>2024-03-01</DataDDT><RiferimentoNumeroLinea>1</RiferimentoNumeroLinea>"
        "<RiferimentoNumeroLinea>3</RiferimentoNumeroLinea></DatiDDT>"
        "<DatiDDT><NumeroDDT>11/B</NumeroDDT><DataDDT>2024-03-02</DataDDT>"
        "<RiferimentoNumeroLinea>3</RiferimentoNumeroLinea></DatiDDT>");
    f.numero = QStringLiteral("NC-9");
    f.dopoNumero = QStringLiteral("<DatiRitenuta><TipoRitenuta>RT01</TipoRitenuta><ImportoRitenuta>12.50"
                              "</ImportoRitenuta><AliquotaRitenuta>20.00</AliquotaRitenuta><CausalePagamento>A"
                              "</CausalePagamento></DatiRitenuta><ScontoMaggiorazione><Tipo>SC</Tipo><Importo> 3.25"
                              "</Importo></ScontoMaggiorazione>");
    f.righe = QStringLiteral(
        "<DettaglioLinee><NumeroLinea>1</NumeroLinea><CodiceArticolo><CodiceTipo>F</CodiceTipo>"
        "<CodiceValore>ART-1</CodiceValore></CodiceArticolo><Descrizione>MALTO</Descrizione>"
        "<UnitaMisura>KG</UnitaMisura><PrezzoUnitario>10.00</PrezzoUnitario>"
        "<ScontoMaggiorazione><Tipo>SC</Tipo><Percentuale>10.00</Percentuale></ScontoMaggiorazione>"
        "<ScontoMaggiorazione><Tipo>SC</Tipo><Percentuale>5.00</Percentuale></ScontoMaggiorazione>"
        "<ScontoMaggiorazione><Tipo>SC</Tipo><Percentuale>2.00</Percentuale></ScontoMaggiorazione>"
        "<PrezzoTotale>8.38</PrezzoTotale><AliquotaIVA>22.00</AliquotaIVA>"
        "<AltriDatiGestionali><TipoDato>LOTTO</TipoDato><RiferimentoTesto>L-24</RiferimentoTesto>"
        "<RiferimentoData>2025-06-30</RiferimentoData></AltriDatiGestionali></DettaglioLinee>"
        "<DettaglioLinee><NumeroLinea>3</NumeroLinea><Descrizione>OMAGGIO</Descrizione><Quantita>0.00</Quantita>"
        "<PrezzoUnitario>0.00</PrezzoUnitario><PrezzoTotale>0.00</PrezzoTotale><AliquotaIVA>0.00</AliquotaIVA>"
        "<Natura>N2.2</Natura></DettaglioLinee>");
    ASSERT_TRUE(converti(scrivi(sdiDownload(), QStringLiteral("NC.xml"), f)));

    const REC_DOCUMENTO d = testata();
    EXPECT_EQ(d.TIPO, 99);
    EXPECT_EQ(trimmed(d.RIFERIMENTO), QStringLiteral("NC-9"));
    EXPECT_EQ(d.DATA_RIFERIMENTO, giorno(2024, 3, 15));
    EXPECT_EQ(d.DATA_SCADENZA, giorno(2024, 4, 30));
    EXPECT_EQ(trimmed(d.PAESE_IVA), QStringLiteral("IT"));
    EXPECT_EQ(trimmed(d.RAGIONE_SOCIALE), QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(trimmed(d.ESIGIBILITA_IVA), QStringLiteral("I"));
    EXPECT_DOUBLE_EQ(d.VALORE_ELENCO, 3.25);

    const REC_DATI_DOCUMENTO g = datiGenerali();
    EXPECT_EQ(trimmed(g.NOME), QStringLiteral("MARIO"));
    EXPECT_EQ(trimmed(g.COGNOME), QStringLiteral("ROSSI"));
    EXPECT_EQ(trimmed(g.INDIRIZZO), QStringLiteral("VIA ROMA"));
    EXPECT_EQ(trimmed(g.NUMERO_CIVICO), QStringLiteral("4"));
    EXPECT_EQ(trimmed(g.CAP), QStringLiteral("20100"));
    EXPECT_EQ(trimmed(g.LOCALITA), QStringLiteral("MILANO"));
    EXPECT_EQ(trimmed(g.PROVINCIA), QStringLiteral("MI"));
    EXPECT_EQ(trimmed(g.NAZIONE), QStringLiteral("IT"));
    EXPECT_DOUBLE_EQ(g.SCONTO_A, 12.5);

    const auto righe = righeConsegnate();
    ASSERT_EQ(righe.size(), 2u);
    const REC_DETTAGLIO& a = righe[0];
    EXPECT_EQ(a.NUMERO_DOC_ORIGINE, 1);
    EXPECT_EQ(trimmed(a.CODICE), QStringLiteral("ART-1"));
    EXPECT_EQ(trimmed(a.UNITA_MISURA), QStringLiteral("KG"));
    EXPECT_EQ(a.QUANTITA, 1) << "missing: 1";
    EXPECT_EQ(a.PREZZO, 10);
    EXPECT_EQ(a.SCONTO1, 10);
    EXPECT_EQ(a.SCONTO2, 2);
    EXPECT_EQ(a.ALIQUOTA_IVA, 22);
    EXPECT_EQ(trimmed(a.LOTTO), QStringLiteral("L-24"));
    EXPECT_EQ(a.SCADENZA_LOTTO, giorno(2025, 6, 30));
    EXPECT_EQ(trimmed(a.ORIGINE), QStringLiteral("DDT n. 10 del 01/03/2024"));
    EXPECT_EQ(a.ID, 0);
    const REC_DETTAGLIO& b = righe[1];
    EXPECT_EQ(b.QUANTITA, 1) << "zero: 1";
    EXPECT_EQ(trimmed(b.NATURA), QStringLiteral("N2.2"));
    EXPECT_EQ(trimmed(b.ORIGINE), QStringLiteral("DDT n. 11/B del 02/03/2024")) << "the later block wins";
    EXPECT_EQ(b.CODICE.text(), QString(20, QLatin1Char(' '))) << "filled with blanks";

    EXPECT_EQ(files::readRecords<REC_TABELLA>(FILE_TEMP(QStringLiteral("DDT.TAB"))).size(), 3u);
    EXPECT_EQ(std::memcmp(&b, &DETTAGLIO, sizeof b), 0) << "the last line stays in its buffer";
    EXPECT_EQ(TABELLA_LETTA.ID, 3);
    EXPECT_EQ(STATO_LETTURA, 8);

    // the document's discount right after its number, with no withholding tax
    f.dopoNumero = QStringLiteral("<ScontoMaggiorazione><Tipo>SC</Tipo><Importo>4.75</Importo></ScontoMaggiorazione>");
    ASSERT_TRUE(converti(scrivi(sdiDownload(), QStringLiteral("NC2.xml"), f)));
    EXPECT_DOUBLE_EQ(testata().VALORE_ELENCO, 4.75);
    EXPECT_EQ(datiGenerali().SCONTO_A, 0);

    // a body without its summary keeps its last line
    QByteArray senzaRiepilogo = Fattura().testo();
    const qsizetype da = senzaRiepilogo.indexOf("<DatiRiepilogo>");
    senzaRiepilogo.remove(da, senzaRiepilogo.indexOf("</DatiRiepilogo>") + 16 - da);
    writeBytesFile(inDownload(QStringLiteral("SENZA.xml")), senzaRiepilogo);
    ASSERT_TRUE(converti(inDownload(QStringLiteral("SENZA.xml"))));
    ASSERT_EQ(righeConsegnate().size(), 1u);
    EXPECT_EQ(trimmed(righeConsegnate()[0].DESCRIZIONE), QStringLiteral("MALTO"));
}

// A hostile file (an external entity naming a local file and a web address), a
// file over the SDI's 5 MB and a line number that is not a number: false with
// the reason naming the file, the hand-over left as the earlier conversion made
// it, byte for byte, and no viewer file or work file of the reader written.
TEST(FattureFornitoriConversione, AFileThatCannotBeConvertedLeavesTheHandOver)
{
    TempFolder dati;
    ASSERT_TRUE(converti(scrivi(sdiDownload(), QStringLiteral("BUONA.xml"), {})));
    const auto prima = consegna();
    const REC_DOCUMENTO testataPrima = DOCUMENTO_LETTO;
    struct Caso {
        const char* nome;
        std::function<void(Fattura&)> guasta;
        const char* motivo;
    };
    const Caso casi[] = {
        {"ENTITA.xml",
         [](Fattura& f) {
             f.prologo = QStringLiteral("<!DOCTYPE p:FatturaElettronica [<!ENTITY segreto SYSTEM \"file:///etc/passwd\">"
                                        "<!ENTITY remoto SYSTEM \"http://192.0.2.1/x.xml\">]>");
             f.numero = QStringLiteral("&segreto;&remoto;");
         },
         "DOCTYPE"},
        {"GRANDE.xml", [](Fattura& f) { f.prologo = QStringLiteral("<!--%1-->").arg(QString(5 * 1024 * 1024, QLatin1Char('x'))); },
         "5 MB"},
        {"LINEA.xml", [](Fattura& f) { f.righe.replace(QLatin1String(">1</NumeroLinea>"), QLatin1String(">uno</NumeroLinea>")); },
         "NumeroLinea"},
        {"DATA.xml", [](Fattura& f) { f.data = QStringLiteral("15/03/2024"); }, "Data"},
        {"ROTTA.xml", [](Fattura& f) { f.righe += QStringLiteral("<DettaglioLinee>"); }, "XML"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Fattura f;
        c.guasta(f);
        QString errore;
        const QString percorso = scrivi(sdiDownload(), QString::fromLatin1(c.nome), f);
        const auto cartellaPrima = folderSnapshot(dati.path());
        EXPECT_FALSE(XML_A_DOCUMENTO(percorso, errore));
        EXPECT_TRUE(errore.contains(QString::fromLatin1(c.nome))) << errore.toStdString();
        EXPECT_TRUE(errore.contains(QString::fromLatin1(c.motivo))) << errore.toStdString();
        EXPECT_EQ(consegna(), prima);
        EXPECT_TRUE(folderSnapshot(dati.path()) == cartellaPrima) << "no viewer or work file written";
        EXPECT_EQ(std::memcmp(&testataPrima, &DOCUMENTO_LETTO, sizeof testataPrima), 0);
    }
}

// Each write step of a conversion failing in turn: false with the reason, the
// hand-over of the earlier conversion byte for byte.
TEST(FattureFornitoriConversione, EveryFailingWriteStepLeavesTheHandOver)
{
    const auto semina = [] {
        ASSERT_TRUE(converti(esempio(QStringLiteral("IT01234567890_FPR01.xml"))));
        esempio(QStringLiteral("IT01234567890_FPR03.xml"));
    };
    const auto seconda = [] { return files::joinPath(sdiDownload(), QStringLiteral("IT01234567890_FPR03.xml")); };
    int passi = 0;
    {
        TempFolder prova;
        semina();
        QString errore;
        passi = writeStepsOf([] {}, [&] { EXPECT_TRUE(XML_A_DOCUMENTO(seconda(), errore)) << errore.toStdString(); });
    }
    ASSERT_GE(passi, 4);
    for (int passo = 1; passo <= passi; ++passo) {
        SCOPED_TRACE(passo);
        TempFolder dati;
        semina();
        const auto prima = folderSnapshot(dati.path());
        const REC_DOCUMENTO testataPrima = DOCUMENTO_LETTO;
        QString errore;
        files::FaultInjection::failAtStep(passo);
        EXPECT_FALSE(XML_A_DOCUMENTO(seconda(), errore));
        files::FaultInjection::reset();
        EXPECT_FALSE(errore.isEmpty());
        EXPECT_EQ(folderSnapshot(dati.path()), prima);
        EXPECT_EQ(std::memcmp(&testataPrima, &DOCUMENTO_LETTO, sizeof testataPrima), 0);
    }
}

TEST(FattureFornitoriGolden, TheHandOverOfAnExampleEqualsTheFilesKeptBesideIt)
{
    runGoldenCases({{QStringLiteral("XML_A_DOCUMENTO"), consegnaDiEsempio}}, QStringLiteral("tests_einvoice_fornitori"));
}

// A signed invoice (".xml.p7m", ".XML.P7M", in any letter case) is listed and
// converted as its plain content is: the same record but for the path, the same
// hand-over byte for byte.
TEST(FattureFornitoriFirmate, ASignedInvoiceGivesWhatItsContentGives)
{
    TempFolder dati;
    const QByteArray contenuto = readBytes(files::joinPath(kEsempi, QStringLiteral("IT01234567890_FPR03.xml")));
    writeBytesFile(inDownload(QStringLiteral("IT01234567890_FPR03.xml")), contenuto);
    writeBytesFile(inDownload(QStringLiteral("it01234567890_fpr04.xml.p7m")), test_firma::firmatoDer(contenuto));
    writeBytesFile(inDownload(QStringLiteral("IT01234567890_FPR05.XML.P7M")), test_firma::firmatoDer(contenuto));
    EXPECT_EQ(ELENCO_FATTURE_FORNITORI(sdiDownload(), QLatin1Char('T'), 0, 0), QStringList());
    const auto r = elenco();
    ASSERT_EQ(r.size(), 3u);
    std::map<QString, QByteArray> consegne;
    for (const REC_DITTA& uno : r) {
        const QString nome = trimmed(uno.ANNOTA).section(QLatin1Char('/'), -1);
        SCOPED_TRACE(nome.toStdString());
        REC_DITTA senzaPercorso = uno;
        REC_DITTA primo = r[0];
        senzaPercorso.ID = primo.ID = 0;
        senzaPercorso.ANNOTA.blank();
        primo.ANNOTA.blank();
        EXPECT_EQ(std::memcmp(&senzaPercorso, &primo, sizeof primo), 0);
        ASSERT_TRUE(converti(trimmed(uno.ANNOTA)));
        const auto questa = consegna();
        consegne[nome] = questa.at(QStringLiteral("1.DTT")) + questa.at(QStringLiteral("APPELE.DAT")) +
                         questa.at(QStringLiteral("1.DGD"));
    }
    ASSERT_EQ(consegne.size(), 3u);
    for (const auto& [nome, byte] : consegne)
        EXPECT_EQ(byte, consegne.begin()->second) << nome.toStdString();
}
