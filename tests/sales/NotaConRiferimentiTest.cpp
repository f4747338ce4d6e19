// The editor of the credit note of an issued invoice, driven as the user
// drives it: the invoice's lines credited within their bounds, the goods loaded
// back into the return warehouse or into none, the note numbered as a new
// document of its own register and year, and a stored note of an accompanying
// invoice of another deposit reopened with or without the invoice's lines.

#include "sales/UNC_CON_RIFERIMENTI.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_FATTURA_PA.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "platform/files/DayCount.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TextEdit.h"
#include "core/UAZIONI.h"
#include "core/UGESTORI_AZIONI.h"
#include "platform/ui/RadioGroup.h"
#include "sales/UFAT_SCEGLI.h"
#include "sales/UFORMS_SALES.h"
#include "sales/UNC_SCEGLI_TIPO_FATTURA.h"

#include "tests/support/Keyboard.h"
#include "tests/support/RecordText.h"
#include "tests/support/RecordLayouts.h"
#include "tests/support/Records.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <map>

namespace test_nota_con_riferimenti {

using files::joinPath;

double oggi()
{
    return files::dayCountFromDate(QDate::currentDate());
}

QString registroNote()
{
    return joinPath(joinPath(joinPath(CARTELLA_BASE, ANNO_DI(oggi())), QStringLiteral("NOTE_CREDITO")),
                    QStringLiteral("REGISTRO.DAT"));
}

REC_DOCUMENTO fatturaImmediata(const QString& anno = QStringLiteral("2024"))
{
    return files::readRecords<REC_DOCUMENTO>(joinPath(CARTELLA_BASE, anno + QStringLiteral("/FATTURE_IMM/REGISTRO.DAT")))[0];
}

// The invoice handed over by its chooser for a new note.
void consegnaFattura(const REC_DOCUMENTO& fattura)
{
    DOCUMENTO_CORRENTE = fattura;
    DOCUMENTO = DOCUMENTO_CORRENTE;
    DATI_DOCUMENTO = datiDocumento([](REC_DATI_DOCUMENTO& d) { d.MODALITA_PAGAMENTO_FE = "MP05"; });
}

// The stored note of this year's register handed over by the invoice chooser
// for its modification: its register record, its general data and its lines.
void consegnaNotaSalvata()
{
    const REC_DOCUMENTO nota = files::readRecords<REC_DOCUMENTO>(registroNote()).at(0);
    const QString cartellaNote = joinPath(CARTELLA_BASE, ANNO_DI(oggi()));
    DOCUMENTO_CORRENTE = nota;
    DOCUMENTO = nota;
    DATI_DOCUMENTO = files::readRecords<REC_DATI_DOCUMENTO>(FILE_DEL_DOCUMENTO(cartellaNote, "NOTE_CREDITO", nota.ID, "DGD")).at(0);
    files::writeRecords(FILE_DETTAGLI_DOCUMENTO(),
                        files::readRecords<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(cartellaNote, "NOTE_CREDITO", nota.ID, "DTT")));
}

// What a movement of a journal says: "<direction> <kind> <code> <lot> <quantity>".
QStringList movimenti(std::int32_t deposito)
{
    QStringList out;
    for (const REC_ARTICOLO& m : files::readRecords<REC_ARTICOLO>(FILE_MOVIMENTI(ANNO_DI(oggi()), deposito)))
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(m.EAN13.text().left(1))
                   .arg(m.TIPO_MOVIMENTO)
                   .arg(m.CODICE.text().trimmed(), m.LOTTO.text().trimmed())
                   .arg(m.QUANTITA);
    return out;
}

void campo(QWidget* w, const QString& testo)
{
    w->setFocus();
    pressKey(w, Qt::Key_End);
    qobject_cast<QLineEdit*>(w)->setText(testo);
}

// The customer's seat, with his own recipient code.
void scriviSede(const char* codiceDestinatario)
{
    files::writeRecords(PERCORSO_SEDE_LEGALE(1), std::vector<REC_SEDE>{sede(0, "BIRRERIA ROSSI", [&](REC_SEDE& s) {
                                                     s.TIPOSO = 2;
                                                     s.IDPIVA = "IT";
                                                     s.INDIRI = "VIA ROMA";
                                                     s.CODPST = "14100";
                                                     s.LOCALI = "ASTI";
                                                     s.PROVIN = "AT";
                                                     s.NAZION = "IT";
                                                     s.CODELE = codiceDestinatario;
                                                 })});
}

// The invoices of the fixture, the tables, the customer and his seat.
void semina(const QString& cartellaDati)
{
    writeRecordFiles(fixturePath(QStringLiteral("nota_riferita.txt")), cartellaDati);
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("ALIQIVA.TAB")),
                        std::vector<REC_TABELLA>{tabella(1, "22", "Aliquota ordinaria", {}, {22})});
    const auto tab = [](const char* nome, std::vector<REC_TABELLA> righe) {
        files::writeRecords(joinPath(CARTELLA_DATI_GEN, QString::fromLatin1(nome)), righe);
    };
    tab("TIPPAG.TAB", {tabella(1, "MP05", "bonifico")});
    tab("TIPDOC.TAB", {tabella(1, "TD04", "nota di credito")});
    tab("CONDPAG.TAB", {tabella(1, "TP02", "pagamento completo")});
    files::writeRecords(PERCORSO_DITTE(), std::vector<REC_DITTA>{ditta(1, "BIRRERIA ROSSI", [](REC_DITTA& d) {
                                              d.CLIENT = 1;
                                              d.IDPIVA = "IT";
                                              d.PARIVA = "09876543210";
                                          })});
    scriviSede("ABC1234");
    MODO_STAMPA = QLatin1Char(' ');
}

class NotaConRiferimenti : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_SALES();
        semina(cartella.path());
    }
    void TearDown() override { ui::destroyForms(); }

    // A new note of the immediate invoice 5, as its chooser hands it over.
    void nuovaNota(const std::function<void(TFNC_CON_RIFERIMENTI&)>& utente, const REC_DOCUMENTO& fattura = fatturaImmediata())
    {
        consegnaFattura(fattura);
        forms.then<TFNC_CON_RIFERIMENTI>([&](TFNC_CON_RIFERIMENTI& f) {
            activate(f);
            utente(f);
        });
        MOSTRA_FORM(QStringLiteral("FNC_CON_RIFERIMENTI"));
    }

    // Line n shown, its quantity typed and confirmed: the messages shown.
    static QStringList accredita(TFNC_CON_RIFERIMENTI& f, const QString& n, const QString& quantita,
                                 const QString& omaggi = {})
    {
        f.PCBOLLA->setCurrentWidget(f.TBS3);
        RigheDigitate& r = *f.RIGHE;
        r.NDETT->setFocus();
        r.NDETT->clear();
        typeText(r.NDETT, n);
        r.DESCOD->setFocus();
        r.QUANTI->setText(quantita);
        r.OMAGGI->setText(omaggi);
        MessageScript m;
        m.allowUnscripted();
        click(r.BCONFdett);
        return m.texts();
    }

    // The return warehouse typed and left.
    static void rientro(TFNC_CON_RIFERIMENTI& f, const QString& codice)
    {
        f.PCBOLLA->setCurrentWidget(f.TBS1);
        campo(f.CMAGAL, codice);
        f.CAUTRA->setFocus();
    }

    static void conferma(TFNC_CON_RIFERIMENTI& f)
    {
        f.cstampa->setChecked(false);
        f.PCBOLLA->setCurrentWidget(f.TBS5);
        if (f.PCBOLLA->currentWidget() == f.TBS5)
            click(f.BCONF);
    }

    TempFolder cartella;
    DialogScript forms;
    MessageScript messaggi;
};

TEST_F(NotaConRiferimenti, CreditsWithinTheBoundsAndLoadsTheGoodsBackIntoTheReturnWarehouse)
{
    messaggi.allowUnscripted();
    const QByteArray fatture = readBytes(joinPath(CARTELLA_BASE, QStringLiteral("2024/FATTURE_IMM/REGISTRO.DAT")));
    nuovaNota([&](TFNC_CON_RIFERIMENTI& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Note di Credito di fatture emesse"));
        EXPECT_EQ(f.NUMDATRIF->text(), QStringLiteral("5 del 15/03/2024"));
        EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("1"));
        EXPECT_EQ(f.CMAGAL->text(), QStringLiteral("0"));
        EXPECT_EQ(f.DCMAGAL->text().trimmed(), QStringLiteral("MAGAZZINO PRINCIPALE"));
        EXPECT_EQ(f.RIGHE->NDETT->text(), QStringLiteral("3"));

        EXPECT_EQ(accredita(f, QStringLiteral("1"), QStringLiteral("10,0001")), QStringList{dati::MESSAGGIO_OLTRE_FATTURA});
        EXPECT_EQ(accredita(f, QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("1,1")),
                  QStringList{dati::MESSAGGIO_OLTRE_FATTURA});
        EXPECT_EQ(accredita(f, QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("1")), QStringList());
        EXPECT_EQ(accredita(f, QStringLiteral("1"), QStringLiteral("3")), QStringList());
        // a service of the invoice is bound as its goods: the transport was invoiced once
        EXPECT_EQ(accredita(f, QStringLiteral("2"), QStringLiteral("40")), QStringList{dati::MESSAGGIO_OLTRE_FATTURA});
        EXPECT_EQ(accredita(f, QStringLiteral("2"), QStringLiteral("1")), QStringList());
        // 3 × 2 + 1 × 15 with VAT at 22 %
        EXPECT_EQ(f.TOTALEIVATO3->text(), QStringLiteral("25,62"));

        f.PCBOLLA->setCurrentWidget(f.TBS1);
        MessageScript rientro;
        rientro.allowUnscripted();
        campo(f.CMAGAL, QStringLiteral("7"));
        f.CAUTRA->setFocus();
        EXPECT_EQ(rientro.texts(), QStringList{dati::MESSAGGIO_MAGAZZINO_RIENTRO});
        campo(f.CMAGAL, QStringLiteral("10000"));
        f.CAUTRA->setFocus();
        conferma(f);
    });

    const auto note = files::readRecords<REC_DOCUMENTO>(registroNote());
    ASSERT_EQ(note.size(), 1u);
    EXPECT_EQ(note[0].TIPO, 8);
    EXPECT_EQ(note[0].NUMERO, 1);
    EXPECT_EQ(note[0].MAGAZZINO_CARICO, 10000);
    EXPECT_EQ(note[0].MAGAZZINO_SCARICO, -1);
    const QString cartellaNote = joinPath(CARTELLA_BASE, ANNO_DI(oggi()));
    const auto dati = files::readRecords<REC_DATI_DOCUMENTO>(FILE_DEL_DOCUMENTO(cartellaNote, "NOTE_CREDITO", note[0].ID, "DGD"));
    ASSERT_EQ(dati.size(), 1u);
    EXPECT_EQ(dati[0].ID_RIFERITO, 12);
    EXPECT_EQ(dati[0].NUMERO_RIFERITO, 5);
    EXPECT_EQ(dati[0].DATA_RIFERITA, fatturaImmediata().DATA);
    EXPECT_EQ(dati[0].NUMERO_COLLI, 3);
    EXPECT_EQ(dati[0].DESTINAZIONE[0].text().trimmed(), QStringLiteral("BIRRERIA ROSSI"));
    const auto righe = files::readRecords<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(cartellaNote, "NOTE_CREDITO", note[0].ID, "DTT"));
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0].QUANTITA, 3);
    EXPECT_EQ(righe[0].QUANTITA_RIF + righe[0].OMAGGI_RIF + righe[1].QUANTITA_RIF, 0);
    // the beer back into the shop, the service nowhere
    const auto lotti = files::readRecords<REC_ARTICOLO>(FILE_GIACENZE(10000));
    ASSERT_EQ(lotti.size(), 1u);
    EXPECT_EQ(lotti[0].CODICE.text().trimmed(), QStringLiteral("BIONDA-33"));
    const auto movimenti = files::readRecords<REC_ARTICOLO>(FILE_MOVIMENTI(ANNO_DI(oggi()), 10000));
    ASSERT_EQ(movimenti.size(), 1u);
    EXPECT_EQ(movimenti[0].TIPO_MOVIMENTO, 8);
    EXPECT_EQ(readBytes(joinPath(CARTELLA_BASE, QStringLiteral("2024/FATTURE_IMM/REGISTRO.DAT"))), fatture);
}

// A note leaves to the next notes of its invoice only what it did not credit:
// the transport invoiced once is no longer listed, the beer is bound by what is
// left; the note modified takes back what it credited itself.
TEST_F(NotaConRiferimenti, ANoteCreditsOnlyWhatTheOtherNotesOfTheInvoiceLeft)
{
    messaggi.allowUnscripted();
    nuovaNota([&](TFNC_CON_RIFERIMENTI& f) {
        EXPECT_EQ(accredita(f, QStringLiteral("1"), QStringLiteral("3")), QStringList());
        EXPECT_EQ(accredita(f, QStringLiteral("2"), QStringLiteral("1")), QStringList());
        conferma(f);
        EXPECT_FALSE(f.isVisible());
    });
    ASSERT_EQ(files::readRecords<REC_DOCUMENTO>(registroNote()).size(), 1u);
    nuovaNota([&](TFNC_CON_RIFERIMENTI& f) {
        EXPECT_EQ(f.RIGHE->NDETT->text(), QStringLiteral("2")) << "only the beer is listed";
        EXPECT_EQ(accredita(f, QStringLiteral("1"), QStringLiteral("7,0001")), QStringList{dati::MESSAGGIO_OLTRE_FATTURA});
        EXPECT_EQ(accredita(f, QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("1")), QStringList());
        conferma(f);
        EXPECT_FALSE(f.isVisible());
    });
    ASSERT_EQ(files::readRecords<REC_DOCUMENTO>(registroNote()).size(), 2u);

    consegnaNotaSalvata();
    forms.then<TFNC_CON_RIFERIMENTI>([&](TFNC_CON_RIFERIMENTI& f) {
        activate(f);
        f.PCBOLLA->setCurrentWidget(f.TBS3);
        click(f.BRICARICA);
        QStringList accreditate;
        for (const REC_DETTAGLIO& r : files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO()))
            accreditate << QStringLiteral("%1 %2/%3").arg(r.CODICE.text().trimmed()).arg(r.QUANTITA).arg(r.OMAGGI);
        EXPECT_EQ(accreditate, (QStringList{QStringLiteral("BIONDA-33 3/0"), QStringLiteral("TRASPORTO 1/0")}));
        f.reject();
    });
    MOSTRA_FORM(QStringLiteral("FNC_CON_RIFERIMENTI"));
}

// The first invoices of one day of deposits 5 and 7 share id, number and day.
// A note of 4 on deposit 5's invoice keeps that deposit with its reference and
// leaves deposit 7's invoice its whole 10 to credit; deposit 5's has 6 left.
TEST_F(NotaConRiferimenti, ANoteOfOneDepositsInvoiceLeavesTheOtherDepositsInvoiceOfTheSameNumberAlone)
{
    messaggi.allowUnscripted();
    writeRecordFiles(fixturePath(QStringLiteral("fatture_stesso_giorno.txt")), cartella.path());
    const auto fattura = [](int deposito) {
        return files::readRecords<REC_DOCUMENTO>(
            joinPath(CARTELLA_BASE, QStringLiteral("2024/FATTURE_ACC_%1/REGISTRO.DAT").arg(deposito)))[0];
    };
    nuovaNota(
        [&](TFNC_CON_RIFERIMENTI& f) {
            EXPECT_EQ(f.CMAGAL->text(), QStringLiteral("5"));
            EXPECT_EQ(accredita(f, QStringLiteral("1"), QStringLiteral("4")), QStringList());
            conferma(f);
            EXPECT_FALSE(f.isVisible());
        },
        fattura(5));
    const auto note = files::readRecords<REC_DOCUMENTO>(registroNote());
    ASSERT_EQ(note.size(), 1u);
    const auto generali = files::readRecords<REC_DATI_DOCUMENTO>(
        FILE_DEL_DOCUMENTO(joinPath(CARTELLA_BASE, ANNO_DI(oggi())), "NOTE_CREDITO", note[0].ID, "DGD"));
    ASSERT_EQ(generali.size(), 1u);
    EXPECT_EQ(dati::RIFERIMENTO_DI(generali[0]).deposito, 5);

    for (const auto& [deposito, limite] : {std::pair{7, QStringLiteral("10")}, std::pair{5, QStringLiteral("6")}}) {
        SCOPED_TRACE(deposito);
        nuovaNota(
            [&](TFNC_CON_RIFERIMENTI& f) {
                EXPECT_EQ(accredita(f, QStringLiteral("1"), limite + QStringLiteral(",0001")),
                          QStringList{dati::MESSAGGIO_OLTRE_FATTURA});
                EXPECT_EQ(accredita(f, QStringLiteral("1"), limite), QStringList());
                click(f.BABBANDONA);
            },
            fattura(deposito));
    }
}

// Confirmed with "Dopo la conferma stampa la Nota di Credito" ticked: the PDF
// file named after the note, then the preview of it. A note is not collected:
// no payment box and no payment form. The e-invoices go through an intermediary
// and the settings want the XML at the confirmation, so the XML box is ticked;
// the intermediary's identifier is missing, so the confirmation warns and no XML
// file is written.
TEST_F(NotaConRiferimenti, TheConfirmationWritesThePdfThenPreviewsAndAsksForNoPayment)
{
    messaggi.allowUnscripted();
    files::writeRecords(FILE_GIACENZE(10000), std::vector<REC_ARTICOLO>{articolo(1, "BIONDA-33", "L1", 0, 5)});
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("TRASMITTENTE.DAT")),
                        std::vector<REC_SEDE>{sede(1, "INTERMEDIARIO", [](REC_SEDE& s) { s.CHIRIF = MODO_TRASMISSIONE::DA_TERZI; })});
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("IMPFATTURE.DAT")),
                        std::vector<REC_TABELLA>{tabella(1, "", {}, {}, {}, [](REC_TABELLA& t) { t.INTERI[3] = 1; })});
    const QString pdf = joinPath(CARTELLA_BASE, ANNO_DI(oggi()) + QStringLiteral("/PDF/NCRED_1-BIRRERIA_ROSSI.PDF"));
    int anteprime = 0;
    bool pdfPrimaDellAnteprima = false;
    nuovaNota([&](TFNC_CON_RIFERIMENTI& f) {
        EXPECT_TRUE(accredita(f, QStringLiteral("1"), QStringLiteral("3")).isEmpty());
        rientro(f, QStringLiteral("10000"));
        f.PCBOLLA->setCurrentWidget(f.TBS5);
        ASSERT_EQ(f.PCBOLLA->currentWidget(), f.TBS5);
        EXPECT_TRUE(f.RIEPILOGO->toPlainText().contains(QStringLiteral("\nCausale: ")))
            << f.RIEPILOGO->toPlainText().toStdString();
        EXPECT_TRUE(f.cstampa->isChecked());
        EXPECT_TRUE(f.CPAGAMENTO->isHidden());
        EXPECT_FALSE(f.CXML->isHidden());
        EXPECT_TRUE(f.CXML->isChecked());
        forms.then<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
            ++anteprime;
            pdfPrimaDellAnteprima = files::fileExists(pdf);
            d.reject();
        });
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });

    EXPECT_EQ(anteprime, 1);
    EXPECT_TRUE(pdfPrimaDellAnteprima);
    ASSERT_TRUE(files::fileExists(pdf));
    const QString stampata = pdfText(pdf);
    for (const QString& testo : {QStringLiteral("Nota di Credito n° 1"), QStringLiteral("BIRRERIA ROSSI"),
                                 QStringLiteral("rif. Fattura n. 5 del 15/03/2024")})
        EXPECT_TRUE(stampata.contains(testo)) << testo.toStdString() << " in " << stampata.toStdString();
    for (const auto& [percorso, byte] : dataFiles(CARTELLA_BASE))
        EXPECT_FALSE(percorso.endsWith(QStringLiteral(".XML"), Qt::CaseInsensitive)) << percorso.toStdString();
    EXPECT_TRUE(messaggi.texts().contains(QStringLiteral("ATTENZIONE NON SONO STATI INDICATI I DATI DEL TRASMITTENTE")))
        << messaggi.texts().join(QLatin1Char('|')).toStdString();

    // the header and the general data, field by field
    const auto note = files::readRecords<REC_DOCUMENTO>(registroNote());
    ASSERT_EQ(note.size(), 1u);
    const double data = std::floor(oggi());
    const REC_DOCUMENTO testata = documento(note[0].ID, 1, data, [&](REC_DOCUMENTO& d) {
        d.TIPO = 8;
        d.DATA_SCADENZA = data;
        d.CODICE_DITTA = 1;
        d.PAESE_IVA = "IT";
        d.PARTITA_IVA = "09876543210";
        d.RAGIONE_SOCIALE = "BIRRERIA ROSSI";
        d.MAGAZZINO_SCARICO = -1;
        d.MAGAZZINO_CARICO = 10000;
        d.CODICE_DESTINATARIO = "ABC1234";
    });
    EXPECT_EQ(campiDiversi(readBytes(registroNote()), testata, layoutDocumento()), std::vector<std::string>());
    const REC_DATI_DOCUMENTO datiAttesi = datiDocumento([&](REC_DATI_DOCUMENTO& d) {
        d.ID_DOCUMENTO = note[0].ID;
        d.TIPO_SOGGETTO = 2;
        d.INDIRIZZO = "VIA ROMA";
        d.CAP = "14100";
        d.LOCALITA = "ASTI";
        d.PROVINCIA = "AT";
        d.NAZIONE = "IT";
        d.MODALITA_PAGAMENTO_FE = "MP05";
        d.NOTE_PAGAMENTO = "bonifico";
        d.TIPO_DOCUMENTO_FE = "TD04";
        d.CONDIZIONI_PAGAMENTO = "TP02";
        d.BOLLO_VIRTUALE = "N";
        d.ID_RIFERITO = 12;
        d.NUMERO_RIFERITO = 5;
        d.DATA_RIFERITA = fatturaImmediata().DATA;
        d.NUMERO_COLLI = 3;
        d.DESTINAZIONE[0] = "BIRRERIA ROSSI";
        d.DESTINAZIONE[1] = "VIA ROMA";
        d.DESTINAZIONE[2] = "14100 ASTI AT IT";
        d.DESTINAZIONE[3] = "Partita IVA IT09876543210";
        d.DATA_ATTO = data; // the date the form opened with
    });
    EXPECT_EQ(campiDiversi(readBytes(FILE_DEL_DOCUMENTO(joinPath(CARTELLA_BASE, ANNO_DI(oggi())), "NOTE_CREDITO", note[0].ID, "DGD")),
                           datiAttesi, layoutDatiDocumento()),
              std::vector<std::string>());

    // the saved lines carry no bounds, and their origin: the invoice
    const auto righe = files::readRecords<REC_DETTAGLIO>(
        FILE_DEL_DOCUMENTO(joinPath(CARTELLA_BASE, ANNO_DI(oggi())), "NOTE_CREDITO", note[0].ID, "DTT"));
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].QUANTITA, 3);
    EXPECT_EQ(righe[0].QUANTITA_RIF, 0);
    EXPECT_EQ(righe[0].OMAGGI_RIF, 0);
    EXPECT_EQ(righe[0].TIPO_DOC_ORIGINE, 8);
    EXPECT_EQ(righe[0].NUMERO_DOC_ORIGINE, 5);
    // the shop's lot raised by a loading movement of the note's kind
    const auto lotti = files::readRecords<REC_ARTICOLO>(FILE_GIACENZE(10000));
    ASSERT_EQ(lotti.size(), 1u);
    EXPECT_EQ(lotti[0].QUANTITA, 8);
    EXPECT_EQ(movimenti(10000), QStringList{QStringLiteral("C 8 BIONDA-33 L1 3")});
}

// The note of an invoice of last year runs in this year's NOTE_CREDITO: its
// number follows this year's notes, not last year's, and it is saved there;
// the invoice's lines, with their bounds, come from the invoice's own year.
TEST_F(NotaConRiferimenti, ANoteOfLastYearsInvoiceIsNumberedAndSavedInThisYearsRegister)
{
    messaggi.allowUnscripted();
    const QString annoScorso = QString::number(QDate::currentDate().year() - 1);
    const QString cartellaScorsa = joinPath(CARTELLA_BASE, annoScorso);
    // the immediate invoice 5 of last year, its beer line of 20 less 2 returned
    REC_DOCUMENTO fattura = fatturaImmediata();
    fattura.DATA = *files::parseDayCount(QStringLiteral("15/03/") + annoScorso);
    std::vector<REC_DETTAGLIO> righeFattura =
        files::readRecords<REC_DETTAGLIO>(joinPath(CARTELLA_BASE, QStringLiteral("2024/FATTURE_IMM/12.DTT")));
    righeFattura[0].QUANTITA = 20;
    files::ensureFolderTree(joinPath(cartellaScorsa, QStringLiteral("NOTE_CREDITO")));
    files::ensureFolderTree(joinPath(cartellaScorsa, QStringLiteral("FATTURE_IMM")));
    files::writeRecords(joinPath(cartellaScorsa, QStringLiteral("FATTURE_IMM/REGISTRO.DAT")), std::vector<REC_DOCUMENTO>{fattura});
    files::writeRecords(joinPath(cartellaScorsa, QStringLiteral("FATTURE_IMM/12.DTT")), righeFattura);
    // last year's notes up to 8, this year's up to 2
    const QString registroScorso = joinPath(cartellaScorsa, QStringLiteral("NOTE_CREDITO/REGISTRO.DAT"));
    files::writeRecords(registroScorso, std::vector<REC_DOCUMENTO>{documento(1, 8, fattura.DATA + 10, [](REC_DOCUMENTO& d) { d.TIPO = 8; })});
    IMPOSTA_ANNO(oggi());
    files::writeRecords(registroNote(), std::vector<REC_DOCUMENTO>{documento(1, 2, std::floor(oggi()), [](REC_DOCUMENTO& d) { d.TIPO = 7; })});
    const QByteArray scorso = readBytes(registroScorso);

    nuovaNota(
        [&](TFNC_CON_RIFERIMENTI& f) {
            EXPECT_EQ(f.NUMDATRIF->text(), QStringLiteral("5 del 15/03/") + annoScorso);
            EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("3"));
            // the date left again proposes the same number
            campo(f.DATDOC, files::formatDayCount(oggi()));
            f.NUMDOC->setFocus();
            EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("3"));
            EXPECT_EQ(accredita(f, QStringLiteral("1"), QStringLiteral("18")), QStringList());
            conferma(f);
            EXPECT_FALSE(f.isVisible());
        },
        fattura);

    const auto note = files::readRecords<REC_DOCUMENTO>(registroNote());
    ASSERT_EQ(note.size(), 2u);
    EXPECT_EQ(note[1].NUMERO, 3);
    EXPECT_EQ(note[1].TIPO, 8);
    const auto dati = files::readRecords<REC_DATI_DOCUMENTO>(
        FILE_DEL_DOCUMENTO(joinPath(CARTELLA_BASE, ANNO_DI(oggi())), "NOTE_CREDITO", note[1].ID, "DGD"));
    ASSERT_EQ(dati.size(), 1u);
    EXPECT_EQ(dati[0].DATA_RIFERITA, fattura.DATA);
    EXPECT_EQ(readBytes(registroScorso), scorso);
}

// The recipient of the electronic note, for a customer who has no code and no
// certified mail of his own: a blank code needs a certified mail, "0000000"
// without one only warns.
TEST_F(NotaConRiferimenti, ABlankRecipientNeedsACertifiedMailAndNoneOnlyWarns)
{
    scriviSede("");
    struct Caso {
        const char* nome;
        const char* codice;
        const char* pec;
        QStringList messaggi;
        bool salvata;
    };
    const Caso casi[] = {
        {"né codice né PEC", "", "",
         {QStringLiteral("Identificativo o PEC obbligatori per la fattura elettronica"), QStringLiteral("ERRORE")}, false},
        {"0000000 senza PEC", "0000000", "",
         {QStringLiteral("Senza PEC e con identificativo 0000000 la nota di credito non verrà recapitata al destinatario")}, true},
        {"PEC senza codice", "", "rossi@pec.it", {}, true},
    };
    IMPOSTA_ANNO(oggi());
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        files::writeRecords(registroNote(), std::vector<REC_DOCUMENTO>{});
        MessageScript visti;
        visti.allowUnscripted();
        QWidget* pagina = nullptr;
        nuovaNota([&](TFNC_CON_RIFERIMENTI& f) {
            EXPECT_TRUE(accredita(f, QStringLiteral("1"), QStringLiteral("3")).isEmpty());
            f.PCBOLLA->setCurrentWidget(f.TBS4);
            campo(f.CODELE, QString::fromLatin1(caso.codice));
            campo(f.P_E_C_, QString::fromLatin1(caso.pec));
            conferma(f);
            pagina = f.isVisible() ? f.PCBOLLA->currentWidget() : nullptr;
            if (f.isVisible()) {
                EXPECT_EQ(pagina, f.TBS4);
                EXPECT_EQ(focusedControl(f), QStringLiteral("P_E_C_"));
                f.reject();
            }
        });
        QStringList mostrati = visti.texts();
        mostrati.removeDuplicates();
        EXPECT_EQ(mostrati.join(QLatin1Char('|')).toStdString(), caso.messaggi.join(QLatin1Char('|')).toStdString());
        EXPECT_EQ(files::readRecords<REC_DOCUMENTO>(registroNote()).size(), caso.salvata ? 1u : 0u);
        ui::destroyForms();
    }
}

// "Anteprima Nota di Credito" previews the draft, without a number, and writes
// no data file.
TEST_F(NotaConRiferimenti, ThePreviewShowsTheDraftAndWritesNothing)
{
    messaggi.allowUnscripted();
    IMPOSTA_ANNO(oggi());
    files::writeRecords(registroNote(), std::vector<REC_DOCUMENTO>{});
    std::map<QString, QByteArray> prima;
    int anteprime = 0;
    nuovaNota([&](TFNC_CON_RIFERIMENTI& f) {
        EXPECT_TRUE(accredita(f, QStringLiteral("1"), QStringLiteral("3")).isEmpty());
        rientro(f, QStringLiteral("10000"));
        prima = dataFiles(CARTELLA_BASE);
        f.PCBOLLA->setCurrentWidget(f.TBS5);
        closePreviews(forms, 1, &anteprime);
        click(f.BANTE);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(dataFiles(CARTELLA_BASE), prima);
        click(f.BABBANDONA);
    });
    EXPECT_EQ(anteprime, 1);
    const auto stampate = files::readRecords<REC_DOCUMENTO>(FILE_TEMP(QStringLiteral("DOCUMENTO_TRASPORTO.DAT")));
    ASSERT_EQ(stampate.size(), 1u);
    EXPECT_EQ(stampate[0].TIPO, 8);
    EXPECT_EQ(stampate[0].NUMERO, 0);
    EXPECT_EQ(stampate[0].MAGAZZINO_CARICO, 10000);
    EXPECT_TRUE(files::readRecords<REC_DOCUMENTO>(registroNote()).empty());
}

// The caption of a field.
QString didascalia(QWidget* campo)
{
    const QLabel* etichetta = ui::captionOf(campo);
    return etichetta ? etichetta->text() : QStringLiteral("(nessuna)");
}

// The note's own words where the editor of the note without references has others.
TEST_F(NotaConRiferimenti, ShowsTheCaptionsOfTheNoteOfAnIssuedInvoice)
{
    messaggi.allowUnscripted();
    nuovaNota([&](TFNC_CON_RIFERIMENTI& f) {
        const std::vector<std::pair<QString, QString>> campi = {
            {didascalia(f.DATDOC), QStringLiteral("Data Nota di Credito")},
            {didascalia(f.NUMDOC), QStringLiteral("Numero Nota di Credito")},
            {didascalia(f.NUMDATRIF), QStringLiteral("Numero e data fattura di riferimento")},
            {didascalia(f.INTESTATARIO), QStringLiteral("Cliente")},
            {didascalia(f.CAUTRA), QStringLiteral("Causale ")},
            {didascalia(f.CMAGAL), QStringLiteral("Magazzino di carico della merce rientrante")},
            {f.PCBOLLA->tabText(f.PCBOLLA->indexOf(f.TBS1)), QStringLiteral("Dati Generali")},
            {f.PCBOLLA->tabText(f.PCBOLLA->indexOf(f.TBS3)), QStringLiteral("Dettagli ")},
            {f.PCBOLLA->tabText(f.PCBOLLA->indexOf(f.TBS4)), QStringLiteral("Nota di Credito elettronica")},
            {f.PCBOLLA->tabText(f.PCBOLLA->indexOf(f.TBS5)), QStringLiteral("Riepilogo - Conferma")},
            {f.RIGHE->IVAOMA->text(), QStringLiteral("Omaggio con IVA e IMPONIBILE esposti in fattura")},
            {f.BRICARICA->text(), QStringLiteral("Ricarica i dettagli della fattura")},
            {f.cstampa->text(), QStringLiteral("Dopo la conferma stampa la Nota di Credito")},
            {f.CXML->text(), QStringLiteral("Genera XML nota di credito elettronica  ")},
            {f.BANTE->text(), QStringLiteral("Anteprima Nota di Credito")},
        };
        for (const auto& [mostrata, attesa] : campi)
            EXPECT_EQ(mostrata.toStdString(), attesa.toStdString());
        click(f.BABBANDONA);
    });
}

// A new note takes the invoice's agent, VAT liability, payment mode and
// certified mail; without a recipient code of the invoice, the customer's.
TEST_F(NotaConRiferimenti, TakesTheInvoicesAgentVatLiabilityPaymentAndCertifiedMail)
{
    messaggi.allowUnscripted();
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("AGENTI.TAB")),
                        std::vector<REC_TABELLA>{tabella(2, "LUCA VERDI"), tabella(3, "MARIO BIANCHI")});
    REC_DOCUMENTO fattura = fatturaImmediata();
    fattura.AGENTE = 3;
    fattura.ESIGIBILITA_IVA = "S";
    dati::RIEMPI(fattura);
    consegnaFattura(fattura);
    DATI_DOCUMENTO.PEC = "rossi@pec.it";
    dati::RIEMPI(DATI_DOCUMENTO);
    forms.then<TFNC_CON_RIFERIMENTI>([&](TFNC_CON_RIFERIMENTI& f) {
        activate(f);
        EXPECT_EQ(f.CHIAGE->currentText(), QStringLiteral("MARIO BIANCHI"));
        EXPECT_EQ(f.ESIIVA->itemIndex(), 1);
        EXPECT_FALSE(f.ESIIVA->isEnabled());
        EXPECT_EQ(f.TIPPAG->text(), QStringLiteral("MP05"));
        EXPECT_TRUE(accredita(f, QStringLiteral("1"), QStringLiteral("3")).isEmpty());
        f.PCBOLLA->setCurrentWidget(f.TBS4);
        EXPECT_EQ(f.P_E_C_->text(), QStringLiteral("rossi@pec.it"));
        EXPECT_EQ(f.CODELE->text(), QStringLiteral("ABC1234"));
        conferma(f);
        EXPECT_FALSE(f.isVisible());
    });
    MOSTRA_FORM(QStringLiteral("FNC_CON_RIFERIMENTI"));
    const auto note = files::readRecords<REC_DOCUMENTO>(registroNote());
    ASSERT_EQ(note.size(), 1u);
    EXPECT_EQ(note[0].AGENTE, 3);
    EXPECT_EQ(note[0].ESIGIBILITA_IVA.text(), QStringLiteral("S"));
    EXPECT_EQ(note[0].CODICE_DESTINATARIO.text().trimmed(), QStringLiteral("ABC1234"));
    const auto dati = files::readRecords<REC_DATI_DOCUMENTO>(
        FILE_DEL_DOCUMENTO(joinPath(CARTELLA_BASE, ANNO_DI(oggi())), "NOTE_CREDITO", note[0].ID, "DGD"));
    ASSERT_EQ(dati.size(), 1u);
    EXPECT_EQ(dati[0].PEC.text().trimmed(), QStringLiteral("rossi@pec.it"));
    EXPECT_EQ(dati[0].MODALITA_PAGAMENTO_FE.text(), QStringLiteral("MP05"));
}

// A line typed after the invoice's lines is a service of any amount: listed
// again with what it credits, saved with a new id, moving no stock.
TEST_F(NotaConRiferimenti, ALineTypedByHandIsAServiceListedAndSavedWithoutMovements)
{
    messaggi.allowUnscripted();
    nuovaNota([&](TFNC_CON_RIFERIMENTI& f) {
        EXPECT_TRUE(accredita(f, QStringLiteral("1"), QStringLiteral("3")).isEmpty());
        RigheDigitate& r = *f.RIGHE;
        r.NDETT->setFocus();
        r.NDETT->clear();
        typeText(r.NDETT, QStringLiteral("3"));
        r.DESCOD->setFocus();
        r.DESCOD->setText(QStringLiteral("Rimborso cauzione fusti"));
        chooseItem(*r.ALIIVA, 0);
        r.IMPORT->setText(QStringLiteral("25"));
        r.QUANTI->setText(QStringLiteral("40"));
        MessageScript riga;
        riga.allowUnscripted();
        click(r.BCONFdett);
        EXPECT_EQ(riga.texts(), QStringList());
        EXPECT_EQ(r.NDETT->text(), QStringLiteral("4"));
        // shown again: still editable within what it credits
        EXPECT_EQ(accredita(f, QStringLiteral("3"), QStringLiteral("2")), QStringList());
        rientro(f, QStringLiteral("10000"));
        conferma(f);
        EXPECT_FALSE(f.isVisible());
    });
    const auto note = files::readRecords<REC_DOCUMENTO>(registroNote());
    ASSERT_EQ(note.size(), 1u);
    const auto righe = files::readRecords<REC_DETTAGLIO>(
        FILE_DEL_DOCUMENTO(joinPath(CARTELLA_BASE, ANNO_DI(oggi())), "NOTE_CREDITO", note[0].ID, "DTT"));
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[1].DESCRIZIONE.text().trimmed(), QStringLiteral("Rimborso cauzione fusti"));
    EXPECT_EQ(righe[1].TIPO_ARTICOLO, 4);
    EXPECT_EQ(righe[1].ID, 3);
    EXPECT_EQ(righe[1].QUANTITA, 2);
    EXPECT_EQ(righe[1].PREZZO, 25);
    EXPECT_EQ(righe[1].QUANTITA_RIF + righe[1].OMAGGI_RIF, 0);
    EXPECT_EQ(movimenti(10000), QStringList{QStringLiteral("C 8 BIONDA-33 L1 3")});
}

TEST_F(NotaConRiferimenti, ScrappedGoodsMoveNothing)
{
    messaggi.allowUnscripted();
    nuovaNota([&](TFNC_CON_RIFERIMENTI& f) {
        EXPECT_TRUE(accredita(f, QStringLiteral("1"), QStringLiteral("3")).isEmpty());
        f.PCBOLLA->setCurrentWidget(f.TBS1);
        campo(f.CMAGAL, QStringLiteral("-1"));
        f.CAUTRA->setFocus();
        EXPECT_EQ(f.DCMAGAL->text().trimmed(), QStringLiteral("PRODOTTO DA SCARTARE, DA NON RIPRENDERE IN CARICO"));
        conferma(f);
    });
    ASSERT_EQ(files::readRecords<REC_DOCUMENTO>(registroNote()).size(), 1u);
    EXPECT_FALSE(files::fileExists(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE)));
    EXPECT_FALSE(files::fileExists(FILE_MOVIMENTI(ANNO_DI(oggi()), CODICE_DEPOSITO::PRINCIPALE)));
}

// The invoice handed over is no document being modified: a note of its id
// numbered 5 keeps number 5 taken, and nothing removes the invoice.
TEST_F(NotaConRiferimenti, ANewNoteOfAnInvoiceWithTheIdOfAStoredNoteIsANewDocument)
{
    const REC_DOCUMENTO salvata = documento(12, 5, std::floor(oggi()), [](REC_DOCUMENTO& d) { d.TIPO = 7; });
    IMPOSTA_ANNO(oggi());
    files::writeRecords(registroNote(), std::vector<REC_DOCUMENTO>{salvata});
    const QByteArray prima = readBytes(registroNote());
    const QByteArray fatture = readBytes(joinPath(CARTELLA_BASE, QStringLiteral("2024/FATTURE_IMM/REGISTRO.DAT")));
    messaggi.allowUnscripted();
    nuovaNota([&](TFNC_CON_RIFERIMENTI& f) {
        EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("6"));
        EXPECT_TRUE(accredita(f, QStringLiteral("1"), QStringLiteral("3")).isEmpty());
        f.PCBOLLA->setCurrentWidget(f.TBS1);
        campo(f.NUMDOC, QStringLiteral("5"));
        f.CAUTRA->setFocus();
        conferma(f);
        click(f.BABBANDONA);
    });
    EXPECT_FALSE(messaggi.texts().isEmpty());
    EXPECT_EQ(readBytes(registroNote()), prima);
    EXPECT_EQ(readBytes(joinPath(CARTELLA_BASE, QStringLiteral("2024/FATTURE_IMM/REGISTRO.DAT"))), fatture);
}

// A stored note of the accompanying invoice 7 of deposit 5, its goods returned
// into the main warehouse: the invoice's lines are found in their deposit's
// register; without them the editor says so and keeps working.
TEST_F(NotaConRiferimenti, AStoredNoteOfAnotherDepositsInvoiceFindsItsLinesOrGoesOnWithout)
{
    for (const bool senzaRighe : {false, true}) {
        SCOPED_TRACE(senzaRighe);
        if (senzaRighe)
            files::removeFile(joinPath(CARTELLA_BASE, QStringLiteral("2023/FATTURE_ACC_5/3.DTT")));
        DOCUMENTO_CORRENTE = documento(4, 2, std::floor(oggi()), [](REC_DOCUMENTO& d) {
            d.TIPO = 8;
            d.CODICE_DITTA = 1;
            d.MAGAZZINO_SCARICO = -1;
            d.MAGAZZINO_CARICO = 0;
        });
        DOCUMENTO = DOCUMENTO_CORRENTE;
        DATI_DOCUMENTO = datiDocumento([](REC_DATI_DOCUMENTO& d) {
            d.MODALITA_PAGAMENTO_FE = "MP05";
            d.ID_RIFERITO = 3;
            d.NUMERO_RIFERITO = 7;
            d.DATA_RIFERITA = *files::parseDayCount(QStringLiteral("10/11/2023"));
            d.NUMERO_COLLI = 6;
        });
        files::writeRecords(FILE_DETTAGLI_DOCUMENTO(),
                            std::vector<REC_DETTAGLIO>{dettaglio(1, "AMBRATA-75", 2, [](REC_DETTAGLIO& r) {
                                r.TIPO_ARTICOLO = 5;
                                r.CODICE_IVA = "22";
                            })});
        MessageScript apertura;
        apertura.allowUnscripted();
        forms.then<TFNC_CON_RIFERIMENTI>([&](TFNC_CON_RIFERIMENTI& f) {
            activate(f);
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Modifica Note di Credito di fatture emesse"));
            EXPECT_FALSE(f.IGNORA());
            EXPECT_EQ(f.NUMDATRIF->text(), QStringLiteral("7 del 10/11/2023"));
            // the saved line has no bounds: kept, not listed until the reload
            EXPECT_EQ(f.RIGHE->NDETT->text(), QStringLiteral("1"));
            click(f.BRICARICA);
            EXPECT_EQ(f.RIGHE->NDETT->text(), senzaRighe ? QStringLiteral("1") : QStringLiteral("2"));
            click(f.BABBANDONA);
        });
        MOSTRA_FORM(QStringLiteral("FNC_CON_RIFERIMENTI"));
        EXPECT_EQ(apertura.texts(), senzaRighe ? QStringList{dati::MESSAGGIO_RIGHE_NON_TROVATE} : QStringList());
    }
}

// A stored note of 2 into the shop, reloaded to the whole invoice and moved
// into the main warehouse: the shop gives its 2 back, the main warehouse gets 6,
// the note keeps its id.
TEST_F(NotaConRiferimenti, AModifiedNoteTakesItsGoodsBackOutOfTheOldWarehouse)
{
    messaggi.allowUnscripted();
    IMPOSTA_ANNO(oggi());
    const double data = std::floor(oggi());
    const REC_DOCUMENTO salvata = documento(4, 2, data, [](REC_DOCUMENTO& d) {
        d.TIPO = 8;
        d.CODICE_DITTA = 1;
        d.RAGIONE_SOCIALE = "BIRRERIA ROSSI";
        d.MAGAZZINO_SCARICO = -1;
        d.MAGAZZINO_CARICO = 10000;
    });
    const REC_DATI_DOCUMENTO riferimento = datiDocumento([&](REC_DATI_DOCUMENTO& d) {
        d.ID_DOCUMENTO = 4;
        d.DATA_ATTO = data;
        d.MODALITA_PAGAMENTO_FE = "MP05";
        d.TIPO_DOCUMENTO_FE = "TD04";
        d.CONDIZIONI_PAGAMENTO = "TP02";
        d.ID_RIFERITO = 3;
        d.NUMERO_RIFERITO = 7;
        d.DATA_RIFERITA = *files::parseDayCount(QStringLiteral("10/11/2023"));
        d.NUMERO_COLLI = 6;
    });
    const REC_DETTAGLIO accreditata = dettaglio(1, "AMBRATA-75", 2, [](REC_DETTAGLIO& r) {
        r.TIPO_ARTICOLO = 5;
        r.LOTTO = "A7";
        r.CODICE_IVA = "22";
        r.ALIQUOTA_IVA = 22;
    });
    const QString cartellaNote = joinPath(CARTELLA_BASE, ANNO_DI(oggi()));
    files::writeRecords(registroNote(), std::vector<REC_DOCUMENTO>{salvata});
    files::writeRecords(FILE_DEL_DOCUMENTO(cartellaNote, "NOTE_CREDITO", 4, "DGD"), std::vector<REC_DATI_DOCUMENTO>{riferimento});
    files::writeRecords(FILE_DEL_DOCUMENTO(cartellaNote, "NOTE_CREDITO", 4, "DTT"), std::vector<REC_DETTAGLIO>{accreditata});
    files::writeRecords(FILE_GIACENZE(10000), std::vector<REC_ARTICOLO>{articolo(1, "AMBRATA-75", "A7", 0, 2)});

    DOCUMENTO_CORRENTE = salvata;
    DOCUMENTO = salvata;
    DATI_DOCUMENTO = riferimento;
    files::writeRecords(FILE_DETTAGLI_DOCUMENTO(), std::vector<REC_DETTAGLIO>{accreditata});
    forms.then<TFNC_CON_RIFERIMENTI>([&](TFNC_CON_RIFERIMENTI& f) {
        activate(f);
        EXPECT_EQ(f.CMAGAL->text(), QStringLiteral("10000"));
        click(f.BRICARICA);
        campo(f.CMAGAL, QStringLiteral("0"));
        f.CAUTRA->setFocus();
        conferma(f);
    });
    MOSTRA_FORM(QStringLiteral("FNC_CON_RIFERIMENTI"));
    EXPECT_EQ(messaggi.texts(), QStringList());

    const auto note = files::readRecords<REC_DOCUMENTO>(registroNote());
    ASSERT_EQ(note.size(), 1u);
    EXPECT_EQ(note[0].ID, 4);
    EXPECT_EQ(note[0].MAGAZZINO_CARICO, 0);
    // a note without a recipient code takes the customer's
    EXPECT_EQ(note[0].CODICE_DESTINATARIO.text().trimmed(), QStringLiteral("ABC1234"));
    const auto negozio = files::readRecords<REC_ARTICOLO>(FILE_GIACENZE(10000));
    ASSERT_EQ(negozio.size(), 1u);
    EXPECT_NEAR(negozio[0].QUANTITA, 0, 1e-9);
    const auto principale = files::readRecords<REC_ARTICOLO>(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE));
    ASSERT_EQ(principale.size(), 1u);
    EXPECT_EQ(principale[0].QUANTITA, 6);
}

// A confirmation that writes much: a new note returning 3 of the beer into the
// shop (the register of the year, <id>.DGD, <id>.DTT, GIACENZE_10000.DAT and
// MOV<yyyy>_10000.DAT), or that stored note, its PDF printed, reloaded to the
// whole invoice (the old note, its PDF and its movement removed, the shop's lot
// lowered, then the new version saved and loaded).
struct ConfermaNelNegozio {
    const char* nome;
    bool modifica;
};
const ConfermaNelNegozio CONFERME_NEL_NEGOZIO[] = {{"nuova nota", false}, {"modifica", true}};

class ConfermaNota : public NotaConRiferimenti {
protected:
    // The data folder as the editor finds it, with the note to modify saved.
    static void seminaPer(const ConfermaNelNegozio& caso)
    {
        semina(CARTELLA_BASE);
        // what the form creates as it opens: the year folder, its register, the articles
        IMPOSTA_ANNO(oggi());
        files::writeRecords(registroNote(), std::vector<REC_DOCUMENTO>{});
        files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("CODIFICHE.TAB")), std::vector<REC_ARTICOLO>{});
        for (const char* tabella : {"AGENTI.TAB", "CCAZIENDA.TAB", "CAT_RICAVI.TAB"})
            files::writeRecords(joinPath(CARTELLA_DATI_GEN, QString::fromLatin1(tabella)), std::vector<REC_TABELLA>{});
        files::writeRecords(PERCORSO_INTESTAZIONE(), std::vector<REC_SEDE>{sede(1, "BIRRIFICIO TORVENAL")});
        if (!caso.modifica)
            return;
        REGISTRA_FORMS_SALES();
        MessageScript messaggi;
        messaggi.allowUnscripted();
        DialogScript script;
        script.then<TFNC_CON_RIFERIMENTI>([](TFNC_CON_RIFERIMENTI& f) {
            activate(f);
            accredita(f, QStringLiteral("1"), QStringLiteral("3"));
            rientro(f, QStringLiteral("10000"));
            conferma(f);
        });
        consegnaFattura(fatturaImmediata());
        MOSTRA_FORM(QStringLiteral("FNC_CON_RIFERIMENTI"));
        ui::destroyForms();
        // the PDF of the stored note, which its modification removes
        const auto nota = files::readRecords<REC_DOCUMENTO>(registroNote());
        EXPECT_EQ(nota.size(), 1u);
        files::ensureFolderTree(joinPath(CARTELLA_ANNO, QStringLiteral("PDF")));
        writeBytesFile(*dati::NOME_PDF(nota.at(0)), QByteArrayLiteral("%PDF-1.4 nota 1"));
    }

    // The editor opened on the invoice or on the stored note, the user's steps up
    // to the summary page, then `confermando`.
    static void apriEConferma(const ConfermaNelNegozio& caso, const std::function<void(TFNC_CON_RIFERIMENTI&)>& confermando)
    {
        REGISTRA_FORMS_SALES();
        DialogScript script;
        script.then<TFNC_CON_RIFERIMENTI>([&](TFNC_CON_RIFERIMENTI& f) {
            activate(f);
            if (caso.modifica) {
                click(f.BRICARICA);
            } else {
                EXPECT_TRUE(accredita(f, QStringLiteral("1"), QStringLiteral("3")).isEmpty());
                rientro(f, QStringLiteral("10000"));
            }
            f.cstampa->setChecked(false);
            f.PCBOLLA->setCurrentWidget(f.TBS5);
            confermando(f);
            if (f.isVisible())
                f.reject();
        });
        if (caso.modifica)
            consegnaNotaSalvata();
        else
            consegnaFattura(fatturaImmediata());
        MOSTRA_FORM(QStringLiteral("FNC_CON_RIFERIMENTI"));
        ui::destroyForms();
    }
};

TEST_F(ConfermaNota, AFailingWriteLeavesTheFilesAndTheNoteWithItsBounds)
{
    for (const ConfermaNelNegozio& caso : CONFERME_NEL_NEGOZIO) {
        SCOPED_TRACE(caso.nome);
        std::vector<bool> aperta;
        expectEveryFailingStepLeavesTheFiles([&] { seminaPer(caso); },
                                             [&](const std::function<void()>& primaDiScrivere) {
                                                 int passi = 0;
                                                 apriEConferma(caso, [&](TFNC_CON_RIFERIMENTI& f) {
                                                     passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
                                                     aperta.push_back(f.isVisible());
                                                     if (!f.isVisible())
                                                         return;
                                                     // the form as the user left it
                                                     EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("1"));
                                                     EXPECT_EQ(f.CMAGAL->text(), QStringLiteral("10000"));
                                                     // the lines keep their bounds: still listed, still bound
                                                     const auto righe = files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO());
                                                     ASSERT_EQ(righe.size(), 2u);
                                                     EXPECT_EQ(righe[0].QUANTITA_RIF, 10);
                                                     EXPECT_EQ(righe[0].QUANTITA, caso.modifica ? 10 : 3);
                                                     // the stored note's lines, whose movements the next try reverses
                                                     const auto salvate = files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DAMODIFICARE.DAT")));
                                                     EXPECT_EQ(salvate.size(), caso.modifica ? 1u : 0u);
                                                 });
                                                 return passi;
                                             });
        ASSERT_FALSE(aperta.empty());
        EXPECT_FALSE(aperta.front()); // the run without a failure closes the form
        for (std::size_t i = 1; i < aperta.size(); ++i)
            EXPECT_TRUE(aperta[i]) << "failing step " << i;
    }
}

// A stored note confirmed as it opened, its lines not reloaded: the same
// header, general data and line saved, its 3 taken out of the shop and loaded
// again.
TEST_F(ConfermaNota, AStoredNoteConfirmedWithoutReloadingKeepsItsLinesAndStock)
{
    TempFolder proprio;
    seminaPer(CONFERME_NEL_NEGOZIO[1]);
    const REC_DOCUMENTO nota = files::readRecords<REC_DOCUMENTO>(registroNote()).at(0);
    const QString righeNota = FILE_DEL_DOCUMENTO(joinPath(CARTELLA_BASE, ANNO_DI(oggi())), "NOTE_CREDITO", nota.ID, "DTT");
    const auto righeSalvate = files::readRecords<REC_DETTAGLIO>(righeNota);
    ASSERT_EQ(righeSalvate.size(), 1u);
    const REC_DETTAGLIO righe = righeSalvate[0];
    const QByteArray negozio = readBytes(FILE_GIACENZE(10000));
    const QString datiNota = FILE_DEL_DOCUMENTO(joinPath(CARTELLA_BASE, ANNO_DI(oggi())), "NOTE_CREDITO", nota.ID, "DGD");
    const REC_DATI_DOCUMENTO dati = files::readRecords<REC_DATI_DOCUMENTO>(datiNota).at(0);
    REGISTRA_FORMS_SALES();
    DialogScript script;
    script.then<TFNC_CON_RIFERIMENTI>([&](TFNC_CON_RIFERIMENTI& f) {
        activate(f);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Modifica Note di Credito di fatture emesse"));
        EXPECT_EQ(f.RIGHE->NDETT->text(), QStringLiteral("1"));
        conferma(f);
        EXPECT_FALSE(f.isVisible());
    });
    consegnaNotaSalvata();
    MOSTRA_FORM(QStringLiteral("FNC_CON_RIFERIMENTI"));
    EXPECT_EQ(messaggi.texts(), QStringList());
    const auto note = files::readRecords<REC_DOCUMENTO>(registroNote());
    ASSERT_EQ(note.size(), 1u);
    // the e-invoice progressive the registration carries over too, stored padded
    EXPECT_EQ(campiDiversi(readBytes(registroNote()), nota, layoutDocumento()), std::vector<std::string>());
    EXPECT_EQ(campiDiversi(readBytes(datiNota), dati, layoutDatiDocumento()), std::vector<std::string>());
    std::vector<std::string> diversi = campiDiversi(readBytes(righeNota), righe, layoutDettaglio());
    // the stock a line of a modified document may take: the editors' working field
    std::erase(diversi, "DISPONIBILE");
    EXPECT_EQ(diversi, std::vector<std::string>());
    EXPECT_EQ(readBytes(FILE_GIACENZE(10000)), negozio);
    EXPECT_EQ(movimenti(10000), QStringList{QStringLiteral("C 8 BIONDA-33 L1 3")});
}

// A stored note moved to last year: it leaves this year's register and journal
// and is numbered, saved and loaded in last year's; the shop's lot keeps its 3.
TEST_F(ConfermaNota, AStoredNoteMovedToLastYearLeavesThisYearsRegisterAndJournal)
{
    TempFolder proprio;
    seminaPer(CONFERME_NEL_NEGOZIO[1]);
    const QString annoScorso = QString::number(QDate::currentDate().year() - 1);
    const QByteArray negozio = readBytes(FILE_GIACENZE(10000));
    REGISTRA_FORMS_SALES();
    DialogScript script;
    script.then<TFNC_CON_RIFERIMENTI>([&](TFNC_CON_RIFERIMENTI& f) {
        activate(f);
        campo(f.DATDOC, QStringLiteral("31/12/") + annoScorso);
        f.NUMDOC->setFocus();
        EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("1"));
        conferma(f);
        EXPECT_FALSE(f.isVisible());
    });
    consegnaNotaSalvata();
    MOSTRA_FORM(QStringLiteral("FNC_CON_RIFERIMENTI"));
    EXPECT_EQ(messaggi.texts(), QStringList());

    EXPECT_TRUE(files::readRecords<REC_DOCUMENTO>(registroNote()).empty());
    EXPECT_TRUE(movimenti(10000).isEmpty());
    const QString cartellaScorsa = joinPath(CARTELLA_BASE, annoScorso);
    const auto note = files::readRecords<REC_DOCUMENTO>(joinPath(cartellaScorsa, QStringLiteral("NOTE_CREDITO/REGISTRO.DAT")));
    ASSERT_EQ(note.size(), 1u);
    EXPECT_EQ(note[0].NUMERO, 1);
    EXPECT_EQ(note[0].MAGAZZINO_CARICO, 10000);
    const auto righe = files::readRecords<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(cartellaScorsa, "NOTE_CREDITO", note[0].ID, "DTT"));
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].QUANTITA, 3);
    const auto caricati = files::readRecords<REC_ARTICOLO>(FILE_MOVIMENTI(annoScorso, 10000));
    ASSERT_EQ(caricati.size(), 1u);
    EXPECT_EQ(caricati[0].QUANTITA, 3);
    EXPECT_EQ(readBytes(FILE_GIACENZE(10000)), negozio);
}

// The form a failed write leaves filled confirms again to what a confirmation
// that did not fail saves: the same files, byte for byte.
TEST_F(ConfermaNota, ConfirmedAgainAfterAFailedWriteSavesWhatOneConfirmationSaves)
{
    for (const ConfermaNelNegozio& caso : CONFERME_NEL_NEGOZIO) {
        SCOPED_TRACE(caso.nome);
        std::map<QString, QByteArray> attesi;
        int passi = 0;
        {
            TempFolder prova;
            seminaPer(caso);
            apriEConferma(caso, [&](TFNC_CON_RIFERIMENTI& f) { passi = writeStepsOf([] {}, [&] { click(f.BCONF); }); });
            attesi = dataFilesInside(prova.path());
        }
        ASSERT_GE(passi, 2);
        for (int passo = 1; passo <= passi; ++passo) {
            SCOPED_TRACE(passo);
            TempFolder cartellaPasso;
            seminaPer(caso);
            MessageScript errore;
            errore.allowUnscripted();
            bool chiusa = false;
            apriEConferma(caso, [&](TFNC_CON_RIFERIMENTI& f) {
                writeStepsOf([passo] { files::FaultInjection::failAtStep(passo); }, [&] { click(f.BCONF); });
                ASSERT_TRUE(f.isVisible());
                click(f.BCONF);
                chiusa = !f.isVisible();
            });
            EXPECT_TRUE(chiusa);
            EXPECT_EQ(dataFilesInside(cartellaPasso.path()), attesi);
        }
    }
}

// A new note of the accompanying invoice 7 of deposit 5 proposes that deposit as
// the return warehouse and offers the invoice's lines from its own year.
TEST_F(NotaConRiferimenti, ANewNoteOfAnotherDepositsInvoiceProposesItsDeposit)
{
    messaggi.allowUnscripted();
    DOCUMENTO_CORRENTE = files::readRecords<REC_DOCUMENTO>(
        joinPath(CARTELLA_BASE, QStringLiteral("2023/FATTURE_ACC_5/REGISTRO.DAT")))[0];
    DOCUMENTO = DOCUMENTO_CORRENTE;
    DATI_DOCUMENTO = datiDocumento([](REC_DATI_DOCUMENTO& d) { d.MODALITA_PAGAMENTO_FE = "MP05"; });
    forms.then<TFNC_CON_RIFERIMENTI>([&](TFNC_CON_RIFERIMENTI& f) {
        activate(f);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Note di Credito di fatture emesse"));
        EXPECT_EQ(f.CMAGAL->text(), QStringLiteral("5"));
        EXPECT_EQ(f.DCMAGAL->text().trimmed(), QStringLiteral("DEPOSITO LAGO"));
        EXPECT_EQ(f.RIGHE->NDETT->text(), QStringLiteral("2"));
        click(f.BABBANDONA);
    });
    MOSTRA_FORM(QStringLiteral("FNC_CON_RIFERIMENTI"));
    EXPECT_EQ(messaggi.texts(), QStringList());
}

TEST_F(NotaConRiferimenti, TheMenuLeadsThroughTheKindAndTheInvoiceToTheNoteOfThatInvoice)
{
    messaggi.allowUnscripted();
    QString riferimento;
    QString numeroRighe;
    forms.then<TFNC_SCEGLI_TIPO_FATTURA>([&](TFNC_SCEGLI_TIPO_FATTURA& f) {
        chooseOption(*f.RTIPO, 2); // "Fattura immediata"
        click(f.BCONF);
    });
    forms.then<TFFAT_SCEGLI>([&](TFFAT_SCEGLI& s) {
        activate(s);
        s.LANNO->setFocus();
        s.LANNO->clear();
        typeText(s.LANNO, QStringLiteral("2024"));
        pressTab(s);
        ASSERT_EQ(s.CELENCO->count(), 1);
        chooseItem(*s.CELENCO, 0);
        s.caperto->setChecked(false);
        click(s.BCONF);
    });
    forms.then<TFNC_CON_RIFERIMENTI>([&](TFNC_CON_RIFERIMENTI& f) {
        activate(f);
        riferimento = f.NUMDATRIF->text();
        numeroRighe = f.RIGHE->NDETT->text();
        click(f.BABBANDONA);
    });
    ESEGUI_GESTORE(*CERCA_AZIONE(196)); // "Nota di Credito di fattura emessa"
    EXPECT_EQ(riferimento, QStringLiteral("5 del 15/03/2024"));
    EXPECT_EQ(numeroRighe, QStringLiteral("3"));
}

} // namespace test_nota_con_riferimenti
