// The received supplier invoices: the list of a folder into ELENCO.XML (kinds,
// dates, reception files, files that cannot be read) and the conversion of one
// invoice into the hand-over of a purchase document, all of it or nothing.

#include "einvoice/fatturapa/UFATTURE_FORNITORI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UGLOBALI_TOTALI.h"

#include "platform/files/DayCount.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include "FirmaDiProva.h"
#include "SchemaFatturaPa.h"

#include "tests/support/Golden.h"
#include "tests/support/Records.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>

namespace test_fatture_fornitori {

// The macro must expand to a quoted literal, since QStringLiteral takes nothing else; the folder
// is therefore fixed when the tests are compiled. The tests here only read from it and work on
// copies.
const QString kEsempi = QStringLiteral(TORVENAL_ESEMPI_FATTURAPA);

// A function and not a constant: the path is built from the value CARTELLA_BASE has at the moment
// of the call, while a namespace constant would be fixed before any test body runs.
QString sdiDownload()
{
    return files::joinPath(CARTELLA_BASE, QStringLiteral("SDI_DOWNLOAD"));
}

QString inDownload(const QString& nome)
{
    // Creating the folder here lets a test write its first file at once; the invoice itself is not
    // created, only its path is returned. A test that never calls this helper or scrivi must
    // create the folder itself.
    files::ensureFolder(sdiDownload());
    return files::joinPath(sdiDownload(), nome);
}

// Copies an official example into SDI_DOWNLOAD under its own name.
QString esempio(const QString& nome)
{
    // The file keeps its name because the listing test compares ANNOTA with the path built from
    // that same name.
    const QString percorso = inDownload(nome);
    writeBytesFile(percorso, readBytes(files::joinPath(kEsempi, nome)));
    return percorso;
}

// Seven files holding nine invoices, as FPA03 and FPR03 hold two each. A name added here also
// needs its rows in the table of the first test, which stops when the number of listed records
// differs from the number of rows.
const QStringList kTuttiGliEsempi = {
    QStringLiteral("IT01234567890_FPA01.xml"), QStringLiteral("IT01234567890_FPA02.xml"),
    QStringLiteral("IT01234567890_FPA03.xml"), QStringLiteral("IT01234567890_FPR01.xml"),
    QStringLiteral("IT01234567890_FPR02.xml"), QStringLiteral("IT01234567890_FPR02_2018.xml"),
    QStringLiteral("IT01234567890_FPR03.xml"),
};

// A small invoice of a private supplier: the parts a case changes are arguments.
struct Fattura {
    // The whole element and not just its code, so that a case can leave the kind out altogether by
    // setting an empty string.
    QString tipo = QStringLiteral("<TipoDocumento>TD01</TipoDocumento>");
    // Placed in the element as plain text with no check, which lets a case write a padded,
    // impossible or wrongly formatted date.
    QString data = QStringLiteral("2024-03-15");
    // Inserted without escaping, so it may also carry markup: one test puts an XML comment inside
    // the number, another puts entity references there.
    QString numero = QStringLiteral("FT-7");
    // The whole content of Anagrafica: either a Denominazione, or Nome and Cognome for a supplier
    // who is a person.
    QString fornitore = QStringLiteral("<Denominazione>BIRRIFICIO ALTO SRL</Denominazione>");
    // 2 x 10.00 gives 20.00, which agrees with the fixed summary of the template (20.00 + 4.40)
    // and its payment of 24.40. A case that changes the lines leaves those figures as they are, so
    // it should not compare lines and summary unless it means to find a difference.
    QString righe = QStringLiteral("<DettaglioLinee><NumeroLinea>1</NumeroLinea><Descrizione>MALTO</Descrizione>"
                                   "<Quantita>2.00</Quantita><PrezzoUnitario>10.00</PrezzoUnitario>"
                                   "<PrezzoTotale>20.00</PrezzoTotale><AliquotaIVA>22.00</AliquotaIVA></DettaglioLinee>");
    // Goes right after Numero, still inside DatiGeneraliDocumento: the place of the withholding
    // tax and of the document's discount.
    QString dopoNumero;
    // Goes after DatiGeneraliDocumento is closed but still inside DatiGenerali, where the DatiDDT
    // blocks belong.
    QString dopoGenerali;
    // Used twice by testo(): as the encoding declared in the XML declaration and to choose how the
    // text is turned into bytes, so that the two agree.
    QString codifica = QStringLiteral("UTF-8");
    // Stands between the XML declaration and the root element, the place for a DOCTYPE or for a
    // comment that makes the file large.
    QString prologo;

    // Builds the whole file from one template with nine markers, filled in a single arg() call:
    // the values are put in together, so a percent sign followed by a digit inside one value is
    // not taken for a marker of the next. The arguments follow the marker numbers, not the order
    // of the fields above.
    QByteArray testo() const
    {
        // The permanent establishment (VIA ALTRA, ROMA) and the customer (CLIENTE, VIA B, TORINO)
        // differ on purpose from the supplier's seat (VIA ROMA, MILANO): a value taken from the
        // wrong block then shows up in the expectations.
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
        // Only the exact name ISO-8859-1 gives Latin-1 bytes; any other name is written as UTF-8.
        // A character that Latin-1 lacks, such as the euro sign, would be lost in toLatin1() and
        // must come in as a character reference.
        return codifica == QLatin1String("ISO-8859-1") ? t.toLatin1() : t.toUtf8();
    }
};

QString scrivi(const QString& cartella, const QString& nome, const Fattura& f)
{
    // Creates the missing parents too, as needed for a nested folder such as
    // TEMPORANEI/SDI_DOWNLOAD.
    files::ensureFolderTree(cartella);
    const QString percorso = files::joinPath(cartella, nome);
    writeBytesFile(percorso, f.testo());
    return percorso;
}

std::vector<REC_DITTA> elenco()
{
    // Read from the disk at each call, so the result is that of the latest listing; a test that
    // needs several fields of one listing can keep the vector in a variable.
    return files::readRecords<REC_DITTA>(FILE_TEMP(QStringLiteral("ELENCO.XML")));
}

// Works for any record field that offers text(). It takes off the blanks at both ends, so a test
// that cares about the padding of a fixed-width field compares text() itself.
QString trimmed(const auto& campo)
{
    return campo.text().trimmed();
}

// The file names of the listed records.
QStringList nomiElencati()
{
    // Takes what follows the last slash of the path kept in ANNOTA. The order is that of the
    // records, and a file of two invoices appears twice.
    QStringList nomi;
    for (const REC_DITTA& r : elenco())
        nomi << trimmed(r.ANNOTA).section(QLatin1Char('/'), -1);
    return nomi;
}

// The hand-over files of the temporary folder with their bytes.
std::map<QString, QByteArray> consegna()
{
    // Keyed by file name, so that two snapshots compare with a single ==. ELENCO.XML is among them
    // although a conversion does not produce it: a conversion that touched the list would be
    // noticed as well.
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
    // Exactly one header is expected. With none or several a fresh record is returned, so the
    // expectations of the test judge its fields instead of front() being called on an empty
    // vector.
    const auto r = files::readRecords<REC_DOCUMENTO>(FILE_TEMP(QStringLiteral("APPELE.DAT")));
    return r.size() == 1 ? r.front() : dati::nuovo<REC_DOCUMENTO>();
}

REC_DATI_DOCUMENTO datiGenerali()
{
    // The same rule as in testata(): a file without exactly one record gives a fresh one.
    const auto r = files::readRecords<REC_DATI_DOCUMENTO>(FILE_TEMP(QStringLiteral("1.DGD")));
    return r.size() == 1 ? r.front() : dati::nuovo<REC_DATI_DOCUMENTO>();
}

bool converti(const QString& percorso)
{
    // A function that returns a value cannot use ASSERT_TRUE, which returns without one. The
    // failure is therefore recorded here with its reason, and the result is handed back so that
    // the caller can stop with ASSERT_TRUE(converti(...)).
    QString errore;
    const bool ok = XML_A_DOCUMENTO(percorso, errore);
    EXPECT_TRUE(ok) << errore.toStdString();
    return ok;
}

// A supplier's file of tests/fixtures/fatture_fornitori, copied into SDI_DOWNLOAD.
QString fileDiFornitore(const QString& nome)
{
    const QString percorso = inDownload(nome);
    writeBytesFile(percorso, readBytes(fixturePath(QStringLiteral("fatture_fornitori/") + nome)));
    return percorso;
}

// "<description>: <quantity> x <price> al <rate> <nature> lotto <lot> <expiry>" of a handed-over line.
QString comeRiga(const REC_DETTAGLIO& r)
{
    // Whole numbers come out without decimals. An empty nature leaves two blanks in a row, and the
    // final trimmed() drops the blanks of a missing lot and expiry: a line with neither ends in
    // "al 22  lotto", and the expected texts must be written exactly so.
    return QStringLiteral("%1: %2 x %3 al %4 %5 lotto %6 %7")
        .arg(r.DESCRIZIONE.text().trimmed())
        .arg(r.QUANTITA)
        .arg(r.PREZZO)
        .arg(r.ALIQUOTA_IVA)
        .arg(r.NATURA.text().trimmed(), r.LOTTO.text().trimmed(),
             r.SCADENZA_LOTTO > 0 ? files::formatDayCount(r.SCADENZA_LOTTO) : QString())
        .trimmed();
}

// The runner of the golden hand-over: `XML_A_DOCUMENTO <official example> [invoice
// of the file, 1 when not given]`; the outputs are the header, the general data and the lines as written.
GoldenOutputs consegnaDiEsempio(const QStringList& parole, const TempFolder&)
{
    // The first word of the case is the example's name, the second the position of the invoice in
    // its file, from 1. A second word that is not a number becomes 0 through toInt().
    QString errore;
    EXPECT_TRUE(XML_A_DOCUMENTO(esempio(parole.value(0)), parole.value(1, QStringLiteral("1")).toInt(), errore))
        << errore.toStdString();
    GoldenOutputs out;
    for (const char* nome : {"APPELE.DAT", "1.DGD", "1.DTT"})
        out[QString::fromLatin1(nome)] = readBytes(FILE_TEMP(QString::fromLatin1(nome)));
    return out;
}

} // namespace test_fatture_fornitori

using namespace test_fatture_fornitori;

// Every official example is listed with its number, supplier, kind, date and
// amount, one record per invoice of the file (the two-invoice examples give
// two), and each invoice converted on its own: its header, its lines, its VAT
// summaries; the lines' totals equal the summaries but where the published
// example itself disagrees (FPR02 and the first invoice of FPR03 declare
// 27,00 + 5,95 over lines of 25,00).
TEST(FattureFornitoriEsempi, EveryInvoiceOfEveryOfficialExampleIsListedAndConvertedOnItsOwn)
{
    // This variable does not hide the namespace dati used below: in a name followed by :: only
    // namespaces, types and templates are looked up.
    TempFolder dati;
    for (const QString& nome : kTuttiGliEsempi)
        esempio(nome);
    // The returned list names the files left out, so an empty one says that none of the seven was
    // skipped. With 'T' the two dates do not count and are passed as 0.
    EXPECT_EQ(ELENCO_FATTURE_FORNITORI(sdiDownload(), QLatin1Char('T'), 0, 0), QStringList());
    // One row for each expected record. corpo is the position of the invoice in its file, from 1,
    // and corpi the number of invoices in that file; riepilogoDiverso marks the examples whose
    // lines do not add up to their own summary.
    struct Caso {
        const char* nome;
        int corpo;
        int corpi;
        const char* numero;
        const char* fornitore;
        double data;
        double importo;
        std::vector<const char*> righe;
        bool riepilogoDiverso;
    };
    const char* lunga = "LA DESCRIZIONE DELLA FORNITURA PUO' SUPERARE I CENTO CARATTERI CHE RAPPRESENTAVANO IL PRECEDENTE "
                        "LIMITE DIMENSIONALE. TALE LIMITE NELLA NUOVA VERSIONE E' STATO PORTATO A MILLE CARATTERI";
    const char* breve = "DESCRIZIONE DELLA FORNITURA";
    const char* varie = "FORNITURE VARIE PER UFFICIO";
    const char* prestazione = "PRESTAZIONE DEL SEGUENTE SERVIZIO PROFESSIONALE: LA DESCRIZIONE DELLA PRESTAZIONE PUO' "
                              "SUPERARE I CENTO CARATTERI CHE RAPPRESENTAVANO IL PRECEDENTE LIMITE DIMENSIONALE. TALE "
                              "LIMITE NELLA NUOVA VERSIONE E' STATO PORTATO A MILLE CARATTERI";
    // The rows stand in the order of the list, by file name and then by position in the file,
    // because they are compared by index. The amounts include VAT: 25.00 + 5.50 gives 30.50, while
    // the examples marked true declare 27.00 + 5.95 and so 32.95.
    const Caso casi[] = {
        {"IT01234567890_FPA01.xml", 1, 1, "123", "ALPHA SRL", giorno(2017, 1, 18), 6.10, {breve}, false},
        {"IT01234567890_FPA02.xml", 1, 1, "123", "ALPHA SRL", giorno(2017, 1, 18), 30.50, {lunga, varie}, false},
        {"IT01234567890_FPA03.xml", 1, 2, "12", "ALPHA SRL", giorno(2017, 1, 18), 30.50, {lunga, varie}, false},
        {"IT01234567890_FPA03.xml", 2, 2, "456", "ALPHA SRL", giorno(2017, 1, 20), 2440.00, {prestazione}, false},
        {"IT01234567890_FPR01.xml", 1, 1, "123", "SOCIETA' ALPHA SRL", giorno(2014, 12, 18), 6.10, {breve}, false},
        {"IT01234567890_FPR02.xml", 1, 1, "123", "SOCIETA' ALPHA SRL", giorno(2014, 12, 18), 32.95, {lunga, varie},
         true},
        {"IT01234567890_FPR02_2018.xml", 1, 1, "123", "SOCIETA' ALPHA SRL", giorno(2014, 12, 18), 30.50,
         {lunga, varie}, false},
        {"IT01234567890_FPR03.xml", 1, 2, "123", "SOCIETA' ALPHA SRL", giorno(2014, 12, 18), 32.95, {lunga, varie},
         true},
        {"IT01234567890_FPR03.xml", 2, 2, "456", "SOCIETA' ALPHA SRL", giorno(2014, 12, 20), 2440.00, {prestazione},
         false},
    };
    const auto righe = elenco();
    // Stops the test here when the counts differ, since the loop uses the same index for both
    // sequences.
    ASSERT_EQ(righe.size(), std::size(casi));
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const Caso& c = casi[i];
        const REC_DITTA& r = righe[i];
        SCOPED_TRACE(std::string(c.nome) + " " + std::to_string(c.corpo));
        // ID counts the records of the whole list, not the files: the second invoice of FPA03 is
        // record 4, with INTER1 2 and INTER2 2.
        EXPECT_EQ(r.ID, static_cast<int>(i + 1));
        EXPECT_EQ(trimmed(r.ANNOTA), files::joinPath(sdiDownload(), QString::fromLatin1(c.nome)));
        EXPECT_EQ(r.INTER1, c.corpo);
        EXPECT_EQ(r.INTER2, c.corpi);
        // The fields of REC_DITTA are reused to carry an invoice: CODFIS holds its number, RAGSOC
        // the supplier, PROVIN the two digits of the kind (TD01 gives 01), DOUBL1 the document
        // date and DOUBL2 the amount.
        EXPECT_EQ(trimmed(r.CODFIS), QString::fromLatin1(c.numero));
        EXPECT_EQ(trimmed(r.RAGSOC), QString::fromLatin1(c.fornitore));
        EXPECT_EQ(r.PROVIN.text(), QStringLiteral("01"));
        EXPECT_EQ(r.DOUBL1, c.data);
        EXPECT_DOUBLE_EQ(r.DOUBL2, c.importo);
        // No reception file was written for the examples, so the identifier stays sixty blanks and
        // the reception date 0. text() is compared untrimmed to check the full width of the field.
        EXPECT_EQ(r.LOCALI.text(), QString(60, QLatin1Char(' ')));
        EXPECT_EQ(r.DOUBL3, 0);

        dati::FatturaConvertita f;
        QString errore;
        // Path and position are taken from the listed record itself, which checks that a record of
        // the list is enough to convert its invoice. The optional last argument receives the
        // invoice as read, with the VAT summaries that the hand-over files do not show here.
        ASSERT_TRUE(XML_A_DOCUMENTO(trimmed(r.ANNOTA), r.INTER1, errore, &f)) << errore.toStdString();
        const REC_DOCUMENTO d = testata();
        EXPECT_EQ(d.ID, 1);
        // 98 is what an invoice gets; the test of the single fields expects 99 for a credit note.
        EXPECT_EQ(d.TIPO, 98);
        EXPECT_EQ(trimmed(d.RIFERIMENTO), QString::fromLatin1(c.numero));
        EXPECT_EQ(d.DATA_RIFERIMENTO, c.data);
        EXPECT_EQ(trimmed(d.PARTITA_IVA), QStringLiteral("01234567890"));
        EXPECT_EQ(trimmed(d.RAGIONE_SOCIALE), QString::fromLatin1(c.fornitore));
        // The same header must be found in three places: in APPELE.DAT, in the global buffer and
        // in the result passed back. Comparing bytes also covers the fields not named above and
        // their padding.
        EXPECT_EQ(std::memcmp(&d, &DOCUMENTO_LETTO, sizeof d), 0) << "the header stays in its buffer";
        EXPECT_EQ(std::memcmp(&d, &f.documento, sizeof d), 0);
        QStringList descrizioni;
        for (const REC_DETTAGLIO& riga : righeConsegnate())
            descrizioni << trimmed(riga.DESCRIZIONE);
        // A description is expected cut at 250 characters. The longest of these texts has 236, so
        // none of the rows is actually shortened.
        QStringList attese;
        for (const char* a : c.righe)
            attese << QString::fromLatin1(a).left(250);
        EXPECT_EQ(descrizioni, attese);
        ASSERT_EQ(f.riepilogo.size(), 1u);
        EXPECT_EQ(f.riepilogo[0].aliquota, 22);
        // The lines are read back from 1.DTT and not taken from memory, so the comparison covers
        // what was really written.
        const QStringList differenze = dati::DIFFERENZE_DAL_RIEPILOGO(righeConsegnate(), f);
        // For the marked examples the lines give 25.00 and 22% of it, 5.50, against the declared
        // 27.00 and 5.95. Exactly one message is expected, for the one rate they have.
        if (c.riepilogoDiverso)
            EXPECT_EQ(differenze, QStringList{QStringLiteral("Aliquota 22,00%: righe 25,00 + IVA 5,50, fattura 27,00 + IVA 5,95")});
        else
            EXPECT_EQ(differenze, QStringList()) << differenze.join(QLatin1Char('\n')).toStdString();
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
    // The files dated 2024-03-10 differ by kind, the other three test the dates for a period from
    // 1 January to 31 March: F lies before it, G is one day past the end and still accepted, H is
    // two days past and left out. The rows need not be sorted, as the list is ordered by name.
    const File files_[] = {
        {"A_TD01.xml", tipo("TD01"), "2024-03-10"},   {"B_TD04.xml", tipo("TD04"), "2024-03-10"},
        {"C_TD08.xml", tipo("TD08"), "2024-03-10"},   {"D_TD24.xml", tipo("TD24"), "2024-03-10"},
        {"E_SENZA.xml", QString(), "2024-03-10"},     {"F_PRIMA.xml", tipo("TD01"), "2019-01-01"},
        {"I_TD28.xml", tipo("TD28"), "2024-03-10"},
        {"G_DOPO1.xml", tipo("TD01"), "2024-04-01"},  {"H_DOPO2.xml", tipo("TD04"), "2024-04-02"},
    };
    for (const File& f : files_) {
        Fattura fattura;
        // For E_SENZA.xml this is empty, so the file has no TipoDocumento element at all and not
        // merely an empty one.
        fattura.tipo = f.tipo;
        fattura.data = QString::fromLatin1(f.data);
        scrivi(cartella, QString::fromLatin1(f.nome), fattura);
    }
    struct Caso {
        char filtro;
        QStringList attesi;
    };
    // The five files of 'F' and the two of 'N' together make the seven of the blank filter, which
    // looks at the dates alone. Only 'T' also brings F_PRIMA.xml and H_DOPO2.xml, for nine in all.
    const Caso casi[] = {
        {'F', {"A_TD01.xml", "D_TD24.xml", "E_SENZA.xml", "G_DOPO1.xml", "I_TD28.xml"}},
        {'N', {"B_TD04.xml", "C_TD08.xml"}},
        {' ', {"A_TD01.xml", "B_TD04.xml", "C_TD08.xml", "D_TD24.xml", "E_SENZA.xml", "G_DOPO1.xml", "I_TD28.xml"}},
        {'T', {"A_TD01.xml", "B_TD04.xml", "C_TD08.xml", "D_TD24.xml", "E_SENZA.xml", "F_PRIMA.xml", "G_DOPO1.xml",
               "H_DOPO2.xml", "I_TD28.xml"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.filtro);
        // Each call replaces ELENCO.XML, so the names read next belong to this filter only.
        ELENCO_FATTURE_FORNITORI(cartella, QLatin1Char(c.filtro), giorno(2024, 1, 1), giorno(2024, 3, 31));
        EXPECT_EQ(nomiElencati(), c.attesi);
    }
    ELENCO_FATTURE_FORNITORI(cartella, QLatin1Char('T'), 0, 0);
    const auto r = elenco();
    // The two records checked below are found by position: in name order 1 is B_TD04.xml and 4 is
    // E_SENZA.xml. The count is asserted first so that both indexes exist.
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
    // 14 characters and sixty nines make a name of 74 characters before its extension.
    const QString lungo = QStringLiteral("IT01234567890_") + QString(60, QLatin1Char('9'));
    // The last part of this path is also SDI_DOWNLOAD, but it is not the folder where ricevuta()
    // writes. The identifiers can therefore only come from the download folder under
    // CARTELLA_BASE, and TEMPORANEI checks that TEMP in a folder's name excludes nothing.
    const QString cartella = files::joinPath(CARTELLA_BASE, QStringLiteral("TEMPORANEI/SDI_DOWNLOAD"));
    // Writes a reception file with the two values the list takes from it. Its date has the day
    // first, so 02/04/2024 is 2 April, unlike the year-first date of an invoice.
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
    // This file and temp2.xml must not appear, whatever their letter case, while TEMP3.xml must:
    // of the seven files written here five are listed.
    scrivi(cartella, QStringLiteral("TEMP1.XML"), {});
    scrivi(cartella, QStringLiteral("temp2.xml"), {});
    scrivi(cartella, QStringLiteral("TEMP3.xml"), {});
    // The name is that of the invoice without its extension, followed by _DR_001.xml. Here the
    // invoice ends in .XML and its reception file in .xml, so the extension cannot simply be
    // carried over from one to the other.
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
    // In name order with capitals before small letters, which puts it01234567890_00002.xml last,
    // after TEMP3.xml. The file ending in 00004 has no reception file and so no identifier and a
    // date of 0.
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
    // The folder now holds three reception files and one signed invoice. Both extensions, .xml and
    // .p7m, have to come off before the name of the reception file is built, or 111 would not be
    // found.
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
    // Written like a date, but there is no month 13 and no day 45: the shape alone must not be
    // enough for the file to be accepted.
    dataRotta.data = QStringLiteral("2024-13-45");
    Fattura ostile;
    ostile.prologo = QStringLiteral("<!DOCTYPE p [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>");
    scrivi(cartella, QStringLiteral("A.xml"), buona);
    scrivi(cartella, QStringLiteral("B.xml"), dataRotta);
    scrivi(cartella, QStringLiteral("C.xml"), ostile);
    scrivi(cartella, QStringLiteral("D.xml"), buona);
    // A blank filter with a period, so the date of each file has to be read before it can be
    // listed. Files left out here are reported to the caller, unlike those whose kind or date does
    // not match a filter.
    const QStringList saltati = ELENCO_FATTURE_FORNITORI(cartella, QLatin1Char(' '), giorno(2024, 1, 1), giorno(2024, 12, 31));
    EXPECT_EQ(nomiElencati(), QStringList({"A.xml", "D.xml"}));
    ASSERT_EQ(saltati.size(), 2);
    // Each message starts with the bare file name, a colon and the reason, and the messages follow
    // the name order of the files.
    EXPECT_TRUE(saltati[0].startsWith(QLatin1String("B.xml: data del documento non valida"))) << saltati[0].toStdString();
    EXPECT_TRUE(saltati[1].startsWith(QLatin1String("C.xml: "))) << saltati[1].toStdString();
    EXPECT_TRUE(saltati[1].contains(QLatin1String("DOCTYPE"))) << saltati[1].toStdString();
}

// Names with "à" and "€", in UTF-8 and in ISO-8859-1 (the euro sign as a
// character reference there), reach ELENCO.XML and 1.DTT in Windows-1252.
TEST(FattureFornitoriTesti, AccentedLettersAndTheEuroSignArriveInWindows1252)
{
    TempFolder dati;
    // Both passes write the same F.xml, so the folder holds one file and the list one record each
    // time.
    for (const char* codifica : {"UTF-8", "ISO-8859-1"}) {
        SCOPED_TRACE(codifica);
        Fattura f;
        f.codifica = QString::fromLatin1(codifica);
        // ISO-8859-1 has no euro sign, so in that encoding it can only be written as a numeric
        // character reference; the parser turns both forms into the same character.
        const QString euro = f.codifica == QLatin1String("UTF-8") ? QStringLiteral("\u20ac") : QStringLiteral("&#8364;");
        f.fornitore = QStringLiteral("<Denominazione>Societ\u00e0 %1 Birre</Denominazione>").arg(euro);
        f.righe = QStringLiteral("<DettaglioLinee><NumeroLinea>1</NumeroLinea><Descrizione>Luppolo \u00e0 5 %1"
                                 "</Descrizione><PrezzoUnitario>5.00</PrezzoUnitario><PrezzoTotale>5.00</PrezzoTotale>"
                                 "<AliquotaIVA>22.00</AliquotaIVA></DettaglioLinee>")
                      .arg(euro);
        const QString percorso = scrivi(sdiDownload(), QStringLiteral("F.xml"), f);
        ELENCO_FATTURE_FORNITORI(sdiDownload(), QLatin1Char('T'), 0, 0);
        ASSERT_EQ(elenco().size(), 1u);
        // In Windows-1252 the à is byte E0 and the euro sign byte 80. The blanks after the two
        // escapes are needed: a hexadecimal escape goes on as long as hexadecimal digits follow,
        // so a B right after \x80 would become part of it.
        EXPECT_EQ(elenco()[0].RAGSOC.trimmedBytes(), std::string_view("Societ\xe0 \x80 Birre"));
        ASSERT_TRUE(converti(percorso));
        EXPECT_EQ(testata().RAGIONE_SOCIALE.trimmedBytes(), std::string_view("Societ\xe0 \x80 Birre"));
        ASSERT_EQ(righeConsegnate().size(), 1u);
        EXPECT_EQ(righeConsegnate()[0].DESCRIZIONE.trimmedBytes(), std::string_view("Luppolo \xe0 5 \x80"));
    }
}

// The hand-over field by field: the supplier's seat (not its permanent
// establishment), a person's name as "Cognome Nome", the withholding tax, the
// document's discount, the DDT references (the later block wins), a line
// without quantity and with three discounts handed over as one unit at its
// PrezzoTotale, the line's lot and date, and a credit note's kind 99.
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
    // Two amounts that must not be confused: 12.50 withheld goes to SCONTO_A of the general data,
    // the discount goes to VALORE_ELENCO of the header. The blank before 3.25 checks that a padded
    // number is still read.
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
    // The header joins the two names with the surname first, while the general data below keep
    // them in separate fields.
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
    // NUMERO_DOC_ORIGINE carries the NumeroLinea of the invoice, not the position of the record;
    // the ID of the line is left at 0.
    EXPECT_EQ(a.NUMERO_DOC_ORIGINE, 1);
    EXPECT_EQ(trimmed(a.CODICE), QStringLiteral("ART-1"));
    EXPECT_EQ(trimmed(a.UNITA_MISURA), QStringLiteral("KG"));
    EXPECT_EQ(a.QUANTITA, 1) << "missing: 1";
    EXPECT_EQ(a.PREZZO, 8.38) << "one unit at PrezzoTotale";
    // The record has two discount fields and the invoice three discounts. The price already
    // contains them all, so both fields must be 0 or the discounts would count twice.
    EXPECT_EQ(a.SCONTO1, 0);
    EXPECT_EQ(a.SCONTO2, 0);
    EXPECT_EQ(a.ALIQUOTA_IVA, 22);
    EXPECT_EQ(trimmed(a.LOTTO), QStringLiteral("L-24"));
    EXPECT_EQ(a.SCADENZA_LOTTO, giorno(2025, 6, 30));
    EXPECT_EQ(trimmed(a.ORIGINE), QStringLiteral("DDT n. 10 del 01/03/2024"));
    EXPECT_EQ(a.ID, 0);
    const REC_DETTAGLIO& b = righe[1];
    EXPECT_EQ(b.QUANTITA, 1) << "zero: 1";
    EXPECT_EQ(trimmed(b.NATURA), QStringLiteral("N2.2"));
    EXPECT_EQ(trimmed(b.ORIGINE), QStringLiteral("DDT n. 11/B del 02/03/2024")) << "the later block wins";
    // This line has no CodiceArticolo. The field must hold twenty blanks and not the ART-1 of the
    // line before.
    EXPECT_EQ(b.CODICE.text(), QString(20, QLatin1Char(' '))) << "filled with blanks";

    // One record for each pair of delivery note and line: two from the first block and one from
    // the second, including the pair that the later block overrides.
    EXPECT_EQ(files::readRecords<REC_TABELLA>(FILE_TEMP(QStringLiteral("DDT.TAB"))).size(), 3u);
    // The conversion also leaves its last records in the global buffers: the second line in
    // DETTAGLIO and the third reference in TABELLA_LETTA.
    EXPECT_EQ(std::memcmp(&b, &DETTAGLIO, sizeof b), 0) << "the last line stays in its buffer";
    EXPECT_EQ(TABELLA_LETTA.ID, 3);
    EXPECT_EQ(STATO_LETTURA, 8);

    // the document's discount right after its number, with no withholding tax
    f.dopoNumero = QStringLiteral("<ScontoMaggiorazione><Tipo>SC</Tipo><Importo>4.75</Importo></ScontoMaggiorazione>");
    ASSERT_TRUE(converti(scrivi(sdiDownload(), QStringLiteral("NC2.xml"), f)));
    EXPECT_DOUBLE_EQ(testata().VALORE_ELENCO, 4.75);
    // The same invoice was converted just before with 12.50 withheld; 0 here shows that the amount
    // of the earlier conversion does not remain.
    EXPECT_EQ(datiGenerali().SCONTO_A, 0);

    // a body without its summary keeps its last line
    QByteArray senzaRiepilogo = Fattura().testo();
    // The block is cut from its opening tag to the end of its closing one, and 16 is the length of
    // that closing tag. Nothing then stands between the last DettaglioLinee and the end of
    // DatiBeniServizi.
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
    // A successful conversion first, so that there is a hand-over to lose. Its files and the
    // global header are kept and compared after each failure.
    ASSERT_TRUE(converti(scrivi(sdiDownload(), QStringLiteral("BUONA.xml"), {})));
    const auto prima = consegna();
    const REC_DOCUMENTO testataPrima = DOCUMENTO_LETTO;
    // guasta spoils one part of an otherwise good invoice, so that a refusal can only come from
    // that part; motivo is a word the reason must contain.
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
             // The number refers to both entities, so a parser that expanded them would have to
             // read the local file and call the address before the invoice could be converted.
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
        // The file is written before the snapshot is taken, so any difference found afterwards was
        // made by the conversion alone.
        const QString percorso = scrivi(sdiDownload(), QString::fromLatin1(c.nome), f);
        const auto cartellaPrima = folderSnapshot(dati.path());
        EXPECT_FALSE(XML_A_DOCUMENTO(percorso, errore));
        EXPECT_TRUE(errore.contains(QString::fromLatin1(c.nome))) << errore.toStdString();
        EXPECT_TRUE(errore.contains(QString::fromLatin1(c.motivo))) << errore.toStdString();
        EXPECT_EQ(consegna(), prima);
        EXPECT_TRUE(folderSnapshot(dati.path()) == cartellaPrima) << "no viewer or work file written";
        // The files are not enough: the header in memory must also still be that of the earlier
        // conversion, since a caller could go on using it.
        EXPECT_EQ(std::memcmp(&testataPrima, &DOCUMENTO_LETTO, sizeof testataPrima), 0);
    }
}

// Each write step of a conversion failing in turn: false with the reason, the
// hand-over of the earlier conversion byte for byte.
TEST(FattureFornitoriConversione, EveryFailingWriteStepLeavesTheHandOver)
{
    // Leaves the hand-over of FPR01 in place and the file of FPR03 ready. A lambda without a
    // return value may use ASSERT_TRUE, but a failure there ends only the lambda, not the test.
    const auto semina = [] {
        ASSERT_TRUE(converti(esempio(QStringLiteral("IT01234567890_FPR01.xml"))));
        // Copied now and not at the moment of the conversion, so that writing the copy is not
        // among the steps that are counted and made to fail.
        esempio(QStringLiteral("IT01234567890_FPR03.xml"));
    };
    // Builds the path without writing anything; esempio() here would add a write of its own to the
    // steps.
    const auto seconda = [] { return files::joinPath(sdiDownload(), QStringLiteral("IT01234567890_FPR03.xml")); };
    int passi = 0;
    {
        // The steps are counted on a conversion that succeeds, in a folder of its own that is gone
        // before the loop begins.
        TempFolder prova;
        semina();
        QString errore;
        passi = writeStepsOf([] {}, [&] { EXPECT_TRUE(XML_A_DOCUMENTO(seconda(), errore)) << errore.toStdString(); });
    }
    // Without this check a count of zero would leave the loop without a single pass and the test
    // would succeed having tried nothing.
    ASSERT_GE(passi, 4);
    for (int passo = 1; passo <= passi; ++passo) {
        SCOPED_TRACE(passo);
        // A new folder and a new first conversion for each step, so that what one failure leaves
        // behind cannot influence the next.
        TempFolder dati;
        semina();
        const auto prima = folderSnapshot(dati.path());
        const REC_DOCUMENTO testataPrima = DOCUMENTO_LETTO;
        QString errore;
        // Set only after the preparation and taken back right after the call: otherwise the writes
        // of semina() in the next pass, or those of another test, could be the ones to fail.
        files::FaultInjection::failAtStep(passo);
        EXPECT_FALSE(XML_A_DOCUMENTO(seconda(), errore));
        files::FaultInjection::reset();
        EXPECT_FALSE(errore.isEmpty());
        // The whole folder is compared and not only the hand-over, so a half-written or temporary
        // file left behind also counts as a failure.
        EXPECT_EQ(folderSnapshot(dati.path()), prima);
        EXPECT_EQ(std::memcmp(&testataPrima, &DOCUMENTO_LETTO, sizeof testataPrima), 0);
    }
}

TEST(FattureFornitoriGolden, TheHandOverOfAnExampleEqualsTheFilesKeptBesideIt)
{
    // The name is the first word of a golden case and selects the runner; the words after it reach
    // consegnaDiEsempio as its example and invoice number.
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
    // The same content under three names: plain, signed with small letters and signed with
    // capitals. The base names differ too, so the records and the hand-overs can be told apart by
    // file.
    writeBytesFile(inDownload(QStringLiteral("it01234567890_fpr04.xml.p7m")), test_firma::firmatoDer(contenuto));
    writeBytesFile(inDownload(QStringLiteral("IT01234567890_FPR05.XML.P7M")), test_firma::firmatoDer(contenuto));
    EXPECT_EQ(ELENCO_FATTURE_FORNITORI(sdiDownload(), QLatin1Char('T'), 0, 0), QStringList());
    std::vector<REC_DITTA> r;
    // The second invoice is chosen because its position has to survive the signed form as well:
    // reading always the first one would go unnoticed with INTER1 1.
    for (const REC_DITTA& uno : elenco())
        if (uno.INTER1 == 2) // the second invoice of each file
            r.push_back(uno);
    ASSERT_EQ(r.size(), 3u);
    ASSERT_EQ(elenco().size(), 6u);
    std::map<QString, QByteArray> consegne;
    for (const REC_DITTA& uno : r) {
        const QString nome = trimmed(uno.ANNOTA).section(QLatin1Char('/'), -1);
        SCOPED_TRACE(nome.toStdString());
        // ID and path differ from file to file by nature, so they are emptied in copies of both
        // records; every other byte must then be equal. In the first pass the record is compared
        // with itself, the real checks are the two that follow.
        REC_DITTA senzaPercorso = uno;
        REC_DITTA primo = r[0];
        senzaPercorso.ID = primo.ID = 0;
        senzaPercorso.ANNOTA.blank();
        primo.ANNOTA.blank();
        EXPECT_EQ(std::memcmp(&senzaPercorso, &primo, sizeof primo), 0);
        QString errore;
        ASSERT_TRUE(XML_A_DOCUMENTO(trimmed(uno.ANNOTA), uno.INTER1, errore)) << errore.toStdString();
        const auto questa = consegna();
        // The three files are joined in a fixed order into one value per source file, so that one
        // comparison covers lines, header and general data.
        consegne[nome] = questa.at(QStringLiteral("1.DTT")) + questa.at(QStringLiteral("APPELE.DAT")) +
                         questa.at(QStringLiteral("1.DGD"));
    }
    ASSERT_EQ(consegne.size(), 3u);
    for (const auto& [nome, byte] : consegne)
        EXPECT_EQ(byte, consegne.begin()->second) << nome.toStdString();
}

namespace test_fatture_fornitori {

// One line of an invoice: quantity (none when empty), unit price, its discounts
// and surcharges as written, and PrezzoTotale.
QString riga(const char* quantita, const char* prezzo, const char* sconti, const char* totale)
{
    // An empty quantity leaves out the whole element, while 0.00 writes it with a zero: the two
    // cases are different in the file and both must give one unit.
    return QStringLiteral("<DettaglioLinee><NumeroLinea>1</NumeroLinea><Descrizione>MALTO</Descrizione>%1"
                          "<PrezzoUnitario>%2</PrezzoUnitario>%3<PrezzoTotale>%4</PrezzoTotale>"
                          "<AliquotaIVA>22.00</AliquotaIVA></DettaglioLinee>")
        .arg(*quantita ? QStringLiteral("<Quantita>%1</Quantita>").arg(QLatin1String(quantita)) : QString(),
             QLatin1String(prezzo), QLatin1String(sconti), QLatin1String(totale));
}

QString sconto(const char* tipo, const char* elemento, const char* valore)
{
    // The marker %2 stands in the opening and in the closing tag, so the same call writes a
    // Percentuale or an Importo.
    return QStringLiteral("<ScontoMaggiorazione><Tipo>%1</Tipo><%2>%3</%2></ScontoMaggiorazione>")
        .arg(QLatin1String(tipo), QLatin1String(elemento), QLatin1String(valore));
}

// The invoice of a file with its text changed: `da` replaced by `a`.
QString scriviCambiata(const QString& nome, const QString& da, const QString& a, const Fattura& f = {})
{
    QByteArray testo = f.testo();
    // If the template changed and the text were no longer there, replace() would do nothing and
    // the test would run on an unchanged invoice; this check reports it. Where the text occurs
    // more than once, each occurrence is replaced.
    EXPECT_TRUE(testo.contains(da.toUtf8())) << da.toStdString();
    testo.replace(da.toUtf8(), a.toUtf8());
    const QString percorso = inDownload(nome);
    writeBytesFile(percorso, testo);
    return percorso;
}

} // namespace test_fatture_fornitori

// Each line's value is its PrezzoTotale: discounts (SC) and surcharges (MG), as
// percentages or amounts off or onto the unit price, several in a row; a line
// with no quantity, or 0, is one unit at PrezzoTotale; otherwise the price,
// quantity and up to two percentage discounts stay as invoiced when they make
// that value, else the quantity takes the price that makes it.
TEST(FattureFornitoriConversione, EachLineIsWorthItsPrezzoTotale)
{
    TempFolder dati;
    // The file's side comes first, as it is written in the invoice, and then what the handed-over
    // line must hold: quantity, price and the two discount percentages.
    struct Caso {
        const char* nome;
        const char* quantita;
        const char* prezzo;
        QString sconti;
        const char* totale;
        double attesaQuantita;
        double attesoPrezzo;
        double sconto1;
        double sconto2;
    };
    // Two percentages fit the record and stay: 2 x 10 x 0.90 x 0.95 is 17.10. Surcharges and
    // amounts do not, so the price absorbs them: 20 plus 5% is 21, 21.30 less 1.00 is 20.30, and
    // 10 less 10% plus 0.50 is 9.50. With 3 x 0.333 the product is 0.999 and not 1.00, so the
    // price becomes 1.00 / 3 to ten decimals.
    const Caso casi[] = {
        {"semplice", "2.00", "10.00", {}, "20.00", 2, 10, 0, 0},
        {"due sconti", "2.00", "10.00", sconto("SC", "Percentuale", "10.00") + sconto("SC", "Percentuale", "5.00"),
         "17.10", 2, 10, 10, 5},
        {"tre sconti", "1.00", "10.00",
         sconto("SC", "Percentuale", "10.00") + sconto("SC", "Percentuale", "5.00") + sconto("SC", "Percentuale", "2.00"),
         "8.38", 1, 8.38, 0, 0},
        {"maggiorazione", "10.00", "20.00", sconto("MG", "Percentuale", "5.00"), "210.00", 10, 21, 0, 0},
        {"sconto in euro", "10.00", "21.30", sconto("SC", "Importo", "1.00"), "203.00", 10, 20.3, 0, 0},
        {"sconto e maggiorazione in euro", "4.00", "10.00",
         sconto("SC", "Percentuale", "10.00") + sconto("MG", "Importo", "0.50"), "38.00", 4, 9.5, 0, 0},
        {"senza quantita", "", "18.07", {}, "18.07", 1, 18.07, 0, 0},
        {"quantita zero", "0.00", "18.07", {}, "0.00", 1, 0, 0, 0},
        {"totale arrotondato", "3.00", "0.333", {}, "1.00", 3, 0.3333333333, 0, 0},
        {"riga di sconto", "1.00", "-5.00", {}, "-5.00", 1, -5, 0, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Fattura f;
        // The bytes made by toUtf8() live until the end of this statement, which is long enough
        // because riga() copies them into the text it returns.
        f.righe = riga(c.quantita, c.prezzo, c.sconti.toUtf8().constData(), c.totale);
        ASSERT_TRUE(converti(scrivi(sdiDownload(), QStringLiteral("R.xml"), f)));
        const auto righe = righeConsegnate();
        ASSERT_EQ(righe.size(), 1u);
        const REC_DETTAGLIO& r = righe[0];
        EXPECT_DOUBLE_EQ(r.QUANTITA, c.attesaQuantita);
        EXPECT_DOUBLE_EQ(r.PREZZO, c.attesoPrezzo);
        EXPECT_EQ(r.SCONTO1, c.sconto1);
        EXPECT_EQ(r.SCONTO2, c.sconto2);
        // The value is checked as the totals compute it, not only through the fields: 3 x
        // 0.3333333333 is 0.9999999999 and must come out as 1.00.
        const auto totali = dati::TOTALI_RIGHE(righe, QStringLiteral("I"), false);
        EXPECT_DOUBLE_EQ(totali.IMPONIBILE_ALIQUOTA[1], QString::fromLatin1(c.totale).toDouble());
    }
}

// The supplier is CedentePrestatore's, whatever its seat holds: an empty Nazione
// does not hand the customer's block (our own company) over as the supplier,
// nor its permanent establishment; a supplier who is a person is listed by
// name and surname, never by the customer's Denominazione.
TEST(FattureFornitoriConversione, TheSupplierIsTheSupplierWhateverItsSeatHolds)
{
    TempFolder dati;
    // The text replaced includes Provincia because only the supplier's seat has one in the
    // template; a bare Nazione element would also match the permanent establishment and the
    // customer.
    const QString percorso =
        scriviCambiata(QStringLiteral("N.xml"), QStringLiteral("<Provincia>MI</Provincia><Nazione>IT</Nazione></Sede>"),
                       QStringLiteral("<Provincia>MI</Provincia><Nazione></Nazione></Sede>"));
    ASSERT_TRUE(converti(percorso));
    EXPECT_EQ(trimmed(testata().RAGIONE_SOCIALE), QStringLiteral("BIRRIFICIO ALTO SRL"));
    EXPECT_EQ(trimmed(testata().PARTITA_IVA), QStringLiteral("01234567890"));
    EXPECT_EQ(trimmed(datiGenerali().INDIRIZZO), QStringLiteral("VIA ROMA"));
    EXPECT_EQ(trimmed(datiGenerali().LOCALITA), QStringLiteral("MILANO"));
    // The country stays empty and is not filled from one of the other two blocks, which both say
    // IT.
    EXPECT_EQ(trimmed(datiGenerali().NAZIONE), QString());

    Fattura persona;
    persona.fornitore = QStringLiteral("<Nome>MARIO</Nome><Cognome>ROSSI</Cognome>");
    // The first file is removed so that the list holds the person's invoice alone and record 0 is
    // certainly that one.
    files::removeFile(percorso);
    scrivi(sdiDownload(), QStringLiteral("P.xml"), persona);
    ELENCO_FATTURE_FORNITORI(sdiDownload(), QLatin1Char('T'), 0, 0);
    ASSERT_EQ(elenco().size(), 1u);
    // In the list a person's name goes into two other fields, the first name into PARIVA and the
    // surname into DENOM2, while RAGSOC stays empty. The conversion instead joins them into
    // RAGIONE_SOCIALE.
    EXPECT_EQ(trimmed(elenco()[0].RAGSOC), QString()) << "not the customer's name";
    EXPECT_EQ(trimmed(elenco()[0].PARIVA), QStringLiteral("MARIO"));
    EXPECT_EQ(trimmed(elenco()[0].DENOM2), QStringLiteral("ROSSI"));
}

// What suppliers really write: a date padded with blanks, a line break inside a
// text (joined with a blank), a comment inside the number and a description
// (left out, the text around it kept).
TEST(FattureFornitoriTesti, PaddedDatesLineBreaksAndCommentsReadAsWritten)
{
    TempFolder dati;
    Fattura f;
    f.data = QStringLiteral(" 2024-03-15 ");
    // The parser delivers the text before and after the comment as separate pieces; a reader that
    // kept only one of them would give FT or -7.
    f.numero = QStringLiteral("FT<!-- numero -->-7");
    // The line break and the three blanks after it must become a single blank, while the comment
    // inside MALTO leaves none: the pieces are joined directly there.
    f.righe = QStringLiteral("<DettaglioLinee><NumeroLinea>1</NumeroLinea><Descrizione>RIF. DDT DEL 2023-03-05\r\n"
                             "   Numero: 12 MAL<!--x-->TO</Descrizione><Quantita>2.00</Quantita>"
                             "<PrezzoUnitario>10.00</PrezzoUnitario><PrezzoTotale>20.00</PrezzoTotale>"
                             "<AliquotaIVA>22.00</AliquotaIVA></DettaglioLinee>");
    const QString percorso = scrivi(sdiDownload(), QStringLiteral("T.xml"), f);
    // The blank filter uses the period, so the padded date has to be understood for the file to be
    // listed at all.
    EXPECT_EQ(ELENCO_FATTURE_FORNITORI(sdiDownload(), QLatin1Char(' '), giorno(2024, 1, 1), giorno(2024, 12, 31)),
              QStringList());
    ASSERT_EQ(elenco().size(), 1u);
    EXPECT_EQ(elenco()[0].DOUBL1, giorno(2024, 3, 15));
    EXPECT_EQ(trimmed(elenco()[0].CODFIS), QStringLiteral("FT-7"));
    ASSERT_TRUE(converti(percorso));
    EXPECT_EQ(testata().DATA_RIFERIMENTO, giorno(2024, 3, 15));
    EXPECT_EQ(trimmed(testata().RIFERIMENTO), QStringLiteral("FT-7"));
    ASSERT_EQ(righeConsegnate().size(), 1u);
    EXPECT_EQ(trimmed(righeConsegnate()[0].DESCRIZIONE), QStringLiteral("RIF. DDT DEL 2023-03-05 Numero: 12 MALTO"));
}

// A file of two invoices is listed as two, each with its own number, date and
// amount, and each converted on its own; an invoice the file lacks is refused.
TEST(FattureFornitoriConversione, EachInvoiceOfAFileIsListedAndConvertedOnItsOwn)
{
    TempFolder dati;
    QByteArray testo = Fattura().testo();
    const qsizetype inizio = testo.indexOf("<FatturaElettronicaBody>");
    // 25 is the length of the closing tag, so the position lies just after it: where the copy of
    // the body goes, still inside the root element.
    const qsizetype fine = testo.indexOf("</FatturaElettronicaBody>") + 25;
    // The second invoice is a copy of the first with another number, date, payment and
    // description. These four differ so that each expectation below can tell which of the two was
    // read.
    QByteArray secondo = testo.mid(inizio, fine - inizio);
    secondo.replace("<Numero>FT-7</Numero>", "<Numero>FT-8</Numero>");
    secondo.replace("<Data>2024-03-15</Data>", "<Data>2024-03-20</Data>");
    secondo.replace("<ImportoPagamento>24.40", "<ImportoPagamento>12.20");
    secondo.replace("<Descrizione>MALTO", "<Descrizione>LUPPOLO");
    testo.insert(fine, secondo);
    const QString percorso = inDownload(QStringLiteral("DUE.xml"));
    writeBytesFile(percorso, testo);

    ELENCO_FATTURE_FORNITORI(sdiDownload(), QLatin1Char('F'), giorno(2024, 1, 1), giorno(2024, 12, 31));
    const auto r = elenco();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(trimmed(r[0].CODFIS), QStringLiteral("FT-7"));
    EXPECT_EQ(trimmed(r[1].CODFIS), QStringLiteral("FT-8"));
    EXPECT_EQ(r[1].DOUBL1, giorno(2024, 3, 20));
    EXPECT_DOUBLE_EQ(r[1].DOUBL2, 12.20);
    EXPECT_EQ(r[0].INTER1, 1);
    EXPECT_EQ(r[1].INTER1, 2);
    EXPECT_EQ(r[1].INTER2, 2);
    EXPECT_EQ(r[0].ID, 1);
    EXPECT_EQ(r[1].ID, 2);
    // a period that holds only the second
    ELENCO_FATTURE_FORNITORI(sdiDownload(), QLatin1Char('F'), giorno(2024, 3, 18), giorno(2024, 3, 31));
    ASSERT_EQ(elenco().size(), 1u);
    // INTER1 remains 2 although the record is now alone in the list: it is the position in the
    // file, which the conversion needs, and not the position in the list.
    EXPECT_EQ(elenco()[0].INTER1, 2);

    QString errore;
    // The second is converted before the first, so that the hand-over of FT-7 further down has to
    // replace that of FT-8 completely.
    ASSERT_TRUE(XML_A_DOCUMENTO(percorso, 2, errore)) << errore.toStdString();
    EXPECT_EQ(trimmed(testata().RIFERIMENTO), QStringLiteral("FT-8"));
    ASSERT_EQ(righeConsegnate().size(), 1u);
    EXPECT_EQ(trimmed(righeConsegnate()[0].DESCRIZIONE), QStringLiteral("LUPPOLO"));
    ASSERT_TRUE(XML_A_DOCUMENTO(percorso, 1, errore)) << errore.toStdString();
    EXPECT_EQ(trimmed(testata().RIFERIMENTO), QStringLiteral("FT-7"));
    EXPECT_EQ(trimmed(righeConsegnate()[0].DESCRIZIONE), QStringLiteral("MALTO"));
    const auto prima = consegna();
    // The file has two invoices, so number 3 is refused with both figures in the reason, and the
    // hand-over stays that of the invoice converted last.
    EXPECT_FALSE(XML_A_DOCUMENTO(percorso, 3, errore));
    EXPECT_TRUE(errore.contains(QLatin1String("numero 3 di 2"))) << errore.toStdString();
    EXPECT_EQ(consegna(), prima);
}

// Files that are no invoice one can register are never listed, each named with
// its reason, and refused by the conversion: a simplified invoice, a DatiFattura
// report, an invoice without its supplier, an invoice without lines.
TEST(FattureFornitoriElenco, WhatIsNoInvoiceToRegisterIsToldAndRefused)
{
    TempFolder dati;
    // Its document date lies within the period asked for below, so it is left out for what it is
    // and not for its date. The root element has another name, and lines and supplier are laid out
    // differently from an ordinary invoice.
    const QByteArray semplificata =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><p:FatturaElettronicaSemplificata versione=\"FSM10\" "
        "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.0\"><FatturaElettronicaHeader>"
        "<DatiTrasmissione><IdTrasmittente><IdPaese>IT</IdPaese><IdCodice>01234567890</IdCodice></IdTrasmittente>"
        "<ProgressivoInvio>1</ProgressivoInvio><FormatoTrasmissione>FSM10</FormatoTrasmissione>"
        "<CodiceDestinatario>0000000</CodiceDestinatario></DatiTrasmissione><CedentePrestatore><IdFiscaleIVA>"
        "<IdPaese>IT</IdPaese><IdCodice>01234567890</IdCodice></IdFiscaleIVA><Denominazione>BAR SPORT</Denominazione>"
        "<Sede><Indirizzo>VIA A</Indirizzo><CAP>20100</CAP><Comune>MILANO</Comune><Nazione>IT</Nazione></Sede>"
        "<RegimeFiscale>RF01</RegimeFiscale></CedentePrestatore></FatturaElettronicaHeader><FatturaElettronicaBody>"
        "<DatiGenerali><DatiGeneraliDocumento><TipoDocumento>TD07</TipoDocumento><Divisa>EUR</Divisa>"
        "<Data>2024-03-15</Data><Numero>S-1</Numero></DatiGeneraliDocumento></DatiGenerali><DatiBeniServizi>"
        "<Descrizione>PRANZO</Descrizione><Importo>122.00</Importo><DatiIVA><Imposta>22.00</Imposta></DatiIVA>"
        "</DatiBeniServizi></FatturaElettronicaBody></p:FatturaElettronicaSemplificata>";
    // Also dated within the period and with an ordinary TD01, but the root element is not that of
    // an invoice: the kind alone must not be enough to have it listed.
    const QByteArray datiFattura =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ns2:DatiFattura versione=\"DAT20\" "
        "xmlns:ns2=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v2.0\"><DatiFatturaHeader>"
        "<ProgressivoInvio>1</ProgressivoInvio></DatiFatturaHeader><DTE><DatiFatturaBodyDTE><DatiGenerali>"
        "<TipoDocumento>TD01</TipoDocumento><Data>2024-03-15</Data><Numero>1</Numero></DatiGenerali>"
        "</DatiFatturaBodyDTE></DTE></ns2:DatiFattura>";
    writeBytesFile(inDownload(QStringLiteral("A_SEMPLIFICATA.xml")), semplificata);
    writeBytesFile(inDownload(QStringLiteral("B_DATIFATTURA.xml")), datiFattura);
    QByteArray senzaFornitore = Fattura().testo();
    // Cuts the whole block; 20 is the length of the closing tag. The customer's block stays, and
    // must not be taken as the supplier.
    const qsizetype da = senzaFornitore.indexOf("<CedentePrestatore>");
    senzaFornitore.remove(da, senzaFornitore.indexOf("</CedentePrestatore>") + 20 - da);
    writeBytesFile(inDownload(QStringLiteral("C_SENZA_FORNITORE.xml")), senzaFornitore);
    Fattura senzaRighe;
    // Only the lines go: the VAT summary and the payment are still there, so the file has amounts
    // but nothing to hand over.
    senzaRighe.righe.clear();
    scrivi(sdiDownload(), QStringLiteral("D_SENZA_RIGHE.xml"), senzaRighe);
    scrivi(sdiDownload(), QStringLiteral("E_BUONA.xml"), {});

    const QStringList saltati = ELENCO_FATTURE_FORNITORI(sdiDownload(), QLatin1Char(' '), giorno(2024, 1, 1), giorno(2024, 12, 31));
    EXPECT_EQ(nomiElencati(), QStringList{QStringLiteral("E_BUONA.xml")});
    // The names begin with A to D so that the messages, which follow the name order, can be
    // compared by index with these rows.
    const struct {
        const char* nome;
        const char* motivo;
    } attesi[] = {
        {"A_SEMPLIFICATA.xml", "fattura semplificata"},
        {"B_DATIFATTURA.xml", "non è una fattura elettronica FatturaPA"},
        {"C_SENZA_FORNITORE.xml", "manca il cedente/prestatore"},
        {"D_SENZA_RIGHE.xml", "non ha righe"},
    };
    ASSERT_EQ(saltati.size(), static_cast<qsizetype>(std::size(attesi))) << saltati.join(QLatin1Char('\n')).toStdString();
    for (std::size_t i = 0; i < std::size(attesi); ++i) {
        SCOPED_TRACE(attesi[i].nome);
        EXPECT_TRUE(saltati[static_cast<qsizetype>(i)].startsWith(QString::fromLatin1(attesi[i].nome) + QStringLiteral(": ")))
            << saltati[static_cast<qsizetype>(i)].toStdString();
        EXPECT_TRUE(saltati[static_cast<qsizetype>(i)].contains(QString::fromUtf8(attesi[i].motivo)))
            << saltati[static_cast<qsizetype>(i)].toStdString();
        QString errore;
        // The list and the conversion must give the same reason for the same file. The texts are
        // read as UTF-8 because one of them holds an accented letter.
        EXPECT_FALSE(XML_A_DOCUMENTO(inDownload(QString::fromLatin1(attesi[i].nome)), errore));
        EXPECT_TRUE(errore.contains(QString::fromUtf8(attesi[i].motivo))) << errore.toStdString();
    }
}

// The lines' totals against the invoice's summaries: within a cent per rate
// they agree; otherwise each rate that differs, the zero rates together and the
// document's total are named with both figures.
TEST(FattureFornitoriRiepilogo, TheLinesAreComparedWithTheSummariesRateByRate)
{
    // Starts from a fresh record and sets only what the totals of this test need: quantity, price
    // and rate.
    const auto linea = [](double quantita, double prezzo, double aliquota) {
        REC_DETTAGLIO r = dati::nuovo<REC_DETTAGLIO>();
        r.QUANTITA = quantita;
        r.PREZZO = prezzo;
        r.ALIQUOTA_IVA = aliquota;
        return r;
    };
    // The totals by rate: 10 x 20.30 + 10 gives 213.00 at 22% with 46.86 of VAT, 2 x 5 gives 10.00
    // at 10% with 1.00, and 2.00 bears no VAT. Together they make 272.86, the figure the cases are
    // built on.
    const std::vector<REC_DETTAGLIO> righe = {linea(10, 20.30, 22), linea(1, 10, 22), linea(2, 5, 10), linea(1, 2, 0)};
    struct Caso {
        const char* nome;
        std::vector<dati::RiepilogoIvaFattura> riepilogo;
        // Without a value the document's total is not compared: the third case differs at 22% and
        // still expects no message about the total.
        std::optional<double> totale;
        QStringList attese;
    };
    using R = dati::RiepilogoIvaFattura;
    // A difference of 0.01 on amount, tax and total passes. In the third case the two zero-rate
    // entries, 1 + 1, equal the 2.00 of the lines, so their different natures do not matter. In
    // the last a rate missing on one side counts as 0.00 there, and the messages come in a fixed
    // order: rates, amounts without VAT, total.
    const Caso casi[] = {
        {"uguali", {R{22, {}, 213, 46.86}, R{10, {}, 10, 1}, R{0, QStringLiteral("N2.2"), 2, 0}}, 272.86, {}},
        {"un centesimo", {R{22, {}, 213.01, 46.87}, R{10, {}, 10, 1}, R{0, QStringLiteral("N2.2"), 2, 0}}, 272.87, {}},
        {"aliquota diversa",
         {R{22, {}, 205, 45.10}, R{10, {}, 10, 1}, R{0, QStringLiteral("N2.2"), 1, 0}, R{0, QStringLiteral("N4"), 1, 0}},
         {},
         {QStringLiteral("Aliquota 22,00%: righe 213,00 + IVA 46,86, fattura 205,00 + IVA 45,10")}},
        {"aliquota mancante e totale",
         {R{22, {}, 213, 46.86}, R{4, {}, 100, 4}, R{0, QStringLiteral("N2.2"), 5, 0}},
         1000.0,
         {QStringLiteral("Aliquota 10,00%: righe 10,00 + IVA 1,00, fattura 0,00 + IVA 0,00"),
          QStringLiteral("Aliquota 4,00%: righe 0,00 + IVA 0,00, fattura 100,00 + IVA 4,00"),
          QStringLiteral("Senza IVA (esenti, non imponibili, fuori campo): righe 2,00, fattura 5,00"),
          QStringLiteral("Totale documento: righe 272,86, fattura 1.000,00")}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        dati::FatturaConvertita f;
        f.riepilogo = c.riepilogo;
        f.totale = c.totale;
        EXPECT_EQ(dati::DIFFERENZE_DAL_RIEPILOGO(righe, f), c.attese);
    }
}

// The suppliers' files of the tests are FatturaPA files the SDI takes: each
// valid against the published schema.
TEST(FattureFornitoriFileDiProva, EachSuppliersFileOfTheTestsIsValidAgainstTheSchema)
{
    const QStringList nomi = files::listFolder(fixturePath(QStringLiteral("fatture_fornitori")));
    // A wrong or empty folder would give no names and a loop that checks nothing; the minimum
    // count makes that a failure.
    ASSERT_GE(nomi.size(), 5);
    for (const QString& nome : nomi) {
        SCOPED_TRACE(nome.toStdString());
        EXPECT_EQ(test_fatturapa::erroriSchema(readBytes(fixturePath(QStringLiteral("fatture_fornitori/") + nome))),
                  QString());
    }
}

// What an invoice declares beside its lines reaches the hand-over: the
// pension-fund contribution as a line of its own rate, so that the lines
// equal the VAT summary; as the withholding tax, the income tax withheld alone
// (not the agents' fund); each line's lot and expiry from the entries that
// name them (not a letter of intent's); the last installment's due date.
TEST(FattureFornitoriConversione, WhatTheInvoiceDeclaresBesideItsLinesIsHandedOver)
{
    TempFolder dati;
    struct Caso {
        const char* file;
        QStringList righe;
        double ritenuta;
        double scadenza;
    };
    // The contribution is 4% of 1800, so 72, and becomes a line at 22% after the invoice's own;
    // the 374.40 withheld is 20% of the two together, 1872. The double blank before "lotto" is the
    // empty nature written by comeRiga.
    const Caso casi[] = {
        {"IT01234567890_CASSA.xml",
         {QStringLiteral("PROGETTO IMPIANTO DI FERMENTAZIONE: 1 x 1800 al 22  lotto"),
          QStringLiteral("Contributo Cassa ingegneri e architetti (TC04) al 4,00%: 1 x 72 al 22  lotto")},
         374.40, giorno(2024, 4, 9)},
        {"IT01234567890_RITENUTE.xml", {QStringLiteral("PROVVIGIONI FEBBRAIO 2024: 1 x 1000 al 22  lotto")}, 115,
         giorno(2024, 4, 10)},
        {"IT01234567890_LOTTI.xml",
         {QStringLiteral("MALTO PILS: 100 x 1.5 al 22  lotto L-2403 30/09/2025"),
          QStringLiteral("MALTO MONACO: 50 x 2 al 22  lotto L-2404 31/12/2025")},
         0, giorno(2024, 6, 30)},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.file);
        QString errore;
        dati::FatturaConvertita f;
        ASSERT_TRUE(XML_A_DOCUMENTO(fileDiFornitore(QString::fromLatin1(c.file)), 1, errore, &f)) << errore.toStdString();
        QStringList righe;
        for (const REC_DETTAGLIO& r : righeConsegnate())
            righe << comeRiga(r);
        // Joined into one text, so that a failure prints all the lines at once and a missing or
        // additional line shows as well.
        EXPECT_EQ(righe.join(QLatin1Char('\n')).toStdString(), c.righe.join(QLatin1Char('\n')).toStdString());
        // Lines and summary must agree without exception here: a contribution that was not handed
        // over as a line would appear as a difference at its rate.
        EXPECT_EQ(dati::DIFFERENZE_DAL_RIEPILOGO(righeConsegnate(), f).join(QLatin1Char('\n')).toStdString(), "")
            << "the lines are the invoice";
        // The withheld amount is read from SCONTO_A of the general data; an invoice that declares
        // none must give 0, as in the last case.
        EXPECT_DOUBLE_EQ(datiGenerali().SCONTO_A, c.ritenuta);
        EXPECT_EQ(testata().DATA_SCADENZA, c.scadenza);
    }
}
