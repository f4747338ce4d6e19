// The delivery-note editor from the menu "Registra Nota di Consegna": the
// next number of its register copied into the hand-written number; the
// delivery date never after the registration date; the van-sales stock
// offered and unloaded, nothing loaded; a wholly returned line no longer
// numbered but still in the summary; a failed write at any step.

#include "transport/UNOTA_CONSEGNA.h"
#include "transport/UFORMS_TRANSPORT.h"

#include "core/UFORMS_CORE.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGRIGLIA_PRODOTTI.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/ULISTVIEW.h"
#include "masterdata/UFORMS_MASTERDATA.h"
#include "masterdata/UTAB_DITTE.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Form.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"
#include "sales/UFORMS_SALES.h"

#include "tests/support/DocumentEditor.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/Registers.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

using files::joinPath;

namespace test_nota_consegna {

constexpr int AZIONE_NOTA = 114; // "Registra Nota di Consegna"
constexpr std::int32_t BIRRERIA_ROSSI = 1;
constexpr std::int32_t VAN = 20000;

void semina()
{
    writeRecordFiles(fixturePath(QStringLiteral("doc_trasporto.txt")), CARTELLA_BASE);
    MODO_STAMPA = QLatin1Char(' ');
}

using registri::cartellaAnno;
using registri::movimenti;
using registri::oggi;

QString registro()
{
    return registri::registro(QStringLiteral("NOTE_CONS"));
}

void registroConUnaNota(std::int32_t numero)
{
    REC_DOCUMENTO d = dati::nuovo<REC_DOCUMENTO>();
    d.ID = 1;
    d.NUMERO = numero;
    d.DATA = oggi() - 1;
    d.TIPO = 3;
    files::ensureFolderTree(joinPath(cartellaAnno(), QStringLiteral("NOTE_CONS")));
    files::writeRecords(registro(), std::vector<REC_DOCUMENTO>{d});
}

// Customer 1, `quantita` of the van's lot, not printed.
void componi(DialogScript& forms, TFNOTA_CONSEGNA& f, const QString& quantita)
{
    enterRecipientPage(forms, f, BIRRERIA_ROSSI);
    ASSERT_TRUE(f.PCBOLLA->selectPage(2));
    quantityFromGrid(forms, f, 1, quantita);
    f.cstampa->setChecked(false);
}

void registraForms()
{
    REGISTRA_FORMS_CORE();
    REGISTRA_FORMS_MASTERDATA();
    REGISTRA_FORMS_SALES();
    REGISTRA_FORMS_TRANSPORT();
}

class NotaConsegna : public testing::Test {
protected:
    void SetUp() override
    {
        registraForms();
        semina();
    }
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
    DialogScript forms;
    MessageScript messaggi;
};

TEST_F(NotaConsegna, RegistersTheNextNumberAndUnloadsOnlyTheVanSalesStock)
{
    registroConUnaNota(4);
    const QString domani = files::formatDayCount(oggi() + 1);
    useFromMenu<TFNOTA_CONSEGNA>(forms, AZIONE_NOTA, [&](TFNOTA_CONSEGNA& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Nota di Consegna"));
        EXPECT_EQ(f.BANTE->text(), QStringLiteral("Anteprima Nota di Consegna"));
        EXPECT_EQ(f.cstampa->text(), QStringLiteral("Dopo la conferma stampa la Nota di Consegna "));
        EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("5"));
        EXPECT_EQ(f.NUMSTR->text(), QStringLiteral("5"));
        EXPECT_EQ(f.DATREG->text(), f.DATDOC->text());
        // a later delivery date becomes the registration date
        typeInField(f.NUMSTR, QStringLiteral("A-17"));
        typeInField(f.DATREG, domani);
        f.NUMSTR->setFocus();
        EXPECT_EQ(f.DATREG->text(), f.DATDOC->text());
        componi(forms, f, QStringLiteral("5"));
        QStringList disponibili;
        for (const REC_DETTAGLIO& r : documentLines())
            if (r.QUANTITA > 0)
                disponibili << QStringLiteral("%1/%2:%3").arg(r.CODICE.text().trimmed(), r.LOTTO.text().trimmed()).arg(r.DISPONIBILE);
        EXPECT_EQ(disponibili, QStringList{QStringLiteral("ROSSA-33/V1:12")}) << "the van's stock, not the warehouse's";
        confirmOnSummary(f);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(messaggi.texts(), QStringList());
    const auto note = files::readRecords<REC_DOCUMENTO>(registro());
    ASSERT_EQ(note.size(), 2u);
    EXPECT_EQ(note[1].NUMERO, 5);
    EXPECT_EQ(note[1].TIPO, 3);
    EXPECT_EQ(note[1].CAUSALE, 0);
    EXPECT_EQ(note[1].CODICE_DITTA, BIRRERIA_ROSSI);
    EXPECT_EQ(note[1].RIFERIMENTO.text().trimmed(), QStringLiteral("A-17"));
    EXPECT_EQ(note[1].DATA_RIFERIMENTO, oggi());
    EXPECT_EQ(note[1].MAGAZZINO_SCARICO, VAN);
    EXPECT_EQ(note[1].MAGAZZINO_CARICO, -1);
    EXPECT_EQ(lottiDelDeposito(VAN), "ROSSA-33/V1:7");
    EXPECT_EQ(lottiDelDeposito(0), "BIONDA-33/L1:10|ROSSA-33/R1:24") << "nothing loaded anywhere";
    EXPECT_EQ(movimenti(0), "");
    EXPECT_EQ(movimenti(VAN), "3S ROSSA-33/V1:5");
}

TEST_F(NotaConsegna, TheDeliveryDateIsCheckedWithTheRegistrationDate)
{
    struct Caso {
        const char* nome;
        QString testo;
        QString attesa; // empty: the date typed stays
        QStringList messaggi;
    };
    const QString ieri = files::formatDayCount(oggi() - 1);
    const QString oggiTesto = files::formatDayCount(oggi());
    const std::vector<Caso> casi{
        {"an earlier date stays", ieri, ieri, {}},
        {"a later one becomes the registration date", files::formatDayCount(oggi() + 3), oggiTesto, {}},
        {"not a date", QStringLiteral("31/02/2026"), QString(),
         {QStringLiteral("Data e/o numero di registrazione non corretti")}},
    };
    messaggi.allowUnscripted();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const qsizetype prima = messaggi.texts().size();
        useFromMenu<TFNOTA_CONSEGNA>(forms, AZIONE_NOTA, [&](TFNOTA_CONSEGNA& f) {
            typeInField(f.DATREG, c.testo);
            f.NUMSTR->setFocus();
            if (!c.attesa.isEmpty())
                EXPECT_EQ(f.DATREG->text(), c.attesa);
            const bool superato = f.CONTROLLA_DATA_NUMERO();
            EXPECT_EQ(superato, c.messaggi.isEmpty());
        });
        EXPECT_EQ(messaggi.texts().mid(prima), c.messaggi);
        ui::destroyForms();
        registraForms();
    }
}

TEST_F(NotaConsegna, APartyWithoutRecipientCodeNorPecIsNotWarned)
{
    constexpr std::int32_t PUB_NERI = 4;
    useFromMenu<TFNOTA_CONSEGNA>(forms, AZIONE_NOTA, [&](TFNOTA_CONSEGNA& f) {
        enterRecipientPage(forms, f, PUB_NERI);
        EXPECT_TRUE(f.CONTROLLA_DATI_GENERALI());
        EXPECT_EQ(DOCUMENTO.CODICE_DITTA, PUB_NERI);
    });
    EXPECT_EQ(messaggi.texts(), QStringList()) << "a note is invoiced later: no e-invoice check";
}

// The note of 3 reopened from the register, its line returned whole on disk.
TEST_F(NotaConsegna, AWhollyReturnedLineIsNotNumberedButStaysInTheSummary)
{
    useFromMenu<TFNOTA_CONSEGNA>(forms, AZIONE_NOTA, [&](TFNOTA_CONSEGNA& f) {
        componi(forms, f, QStringLiteral("3"));
        confirmOnSummary(f);
    });
    ui::destroyForms();
    registraForms();
    DOCUMENTO_CORRENTE = files::readRecords<REC_DOCUMENTO>(registro()).at(0);
    DOCUMENTO = DOCUMENTO_CORRENTE;
    IMPOSTA_ANNO(DOCUMENTO_CORRENTE.DATA);
    const auto dtt = FILE_DEL_DOCUMENTO(cartellaAnno(), "NOTE_CONS", DOCUMENTO_CORRENTE.ID, "DTT");
    auto righe = files::readRecords<REC_DETTAGLIO>(dtt);
    ASSERT_EQ(righe.size(), 1u);
    righe[0].RESO = 3;
    files::writeRecords(dtt, righe);
    DATI_DOCUMENTO =
        files::readRecords<REC_DATI_DOCUMENTO>(FILE_DEL_DOCUMENTO(cartellaAnno(), "NOTE_CONS", DOCUMENTO_CORRENTE.ID, "DGD"))
            .at(0);
    files::writeRecords(FILE_DETTAGLI_DOCUMENTO(), righe);
    MODO = 0;
    DA_MENU = false;
    forms.then<TFNOTA_CONSEGNA>([&](TFNOTA_CONSEGNA& f) {
        activate(f);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Modifica Nota di Consegna"));
        EXPECT_EQ(f.NUMSTR->text(), QStringLiteral("1"));
        EXPECT_EQ(f.DATREG->text(), files::formatDayCount(oggi()));
        f.PCBOLLA->setCurrentWidget(f.TabSheet2);
        EXPECT_EQ(files::readRecords<REC_DETTAGLIO>(joinPath(CARTELLA_TEMP, QStringLiteral("APPO_DETTAGLI.DAT"))).size(),
                  0u)
            << "no line numbered";
        f.PCBOLLA->setCurrentWidget(f.TabSheet3);
        const QString riepilogo = f.RIEPILOGO->toPlainText();
        EXPECT_TRUE(riepilogo.startsWith(QStringLiteral("   N° Registrazione: 1 - del ")))
            << riepilogo.toStdString();
        EXPECT_TRUE(riepilogo.contains(QStringLiteral("   Id. consegna: 1 - data consegna ")));
        EXPECT_TRUE(riepilogo.contains(QStringLiteral("ROSSA 33 CL"))) << riepilogo.toStdString();
        // no packages, weights or pick-up, nor their captions
        for (const QLabel* l : f.TabSheet3->findChildren<QLabel*>())
            EXPECT_FALSE(l->isVisible() && (l->text().startsWith(QStringLiteral("Peso")) ||
                                            l->text().contains(QStringLiteral("inizio trasporto"))))
                << l->text().toStdString();
        f.reject();
    });
    MOSTRA_FORM(QStringLiteral("FNOTA_CONSEGNA"));
}

TEST_F(NotaConsegna, AFailedWriteAtAnyStepLeavesRegisterJournalsAndStockAsTheyWere)
{
    const auto seme = [] {
        semina();
        registroConUnaNota(4);
    };
    expectEveryFailingStepLeavesTheFiles(seme, [&](const std::function<void()>& primaDiScrivere) {
        registraForms();
        int passi = 0;
        DialogScript script;
        script.then<TFNOTA_CONSEGNA>([&](TFNOTA_CONSEGNA& f) {
            activate(f);
            componi(script, f, QStringLiteral("5"));
            f.PCBOLLA->setCurrentWidget(f.TabSheet3);
            passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
            // a failed save leaves the form open and filled
            if (f.isVisible()) {
                const auto righe = documentLines();
                EXPECT_EQ(std::count_if(righe.begin(), righe.end(), [](const REC_DETTAGLIO& r) { return r.QUANTITA == 5; }),
                          1);
                f.reject();
            }
        });
        ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_NOTA));
        ui::destroyForms();
        return passi;
    });
}

// ---- the destination, a modification, a refused save, the party's legal seat ----

constexpr int AZIONE_DDT = 89; // "Nuovo DDT"
constexpr std::int32_t PUB_NERI = 4;

// PUB NERI's operating seats: a stand with a town but no street, then a kiosk
// with neither, its default destination.
void sediSenzaVia()
{
    files::writeRecords(PERCORSO_SEDI_OPERATIVE(PUB_NERI),
                        std::vector<REC_SEDE>{sede(1, QStringLiteral("BANCO FIERA"),
                                                   [](REC_SEDE& s) {
                                                       s.LOCALI = QStringLiteral("ALBA");
                                                       s.PROVIN = QStringLiteral("CN");
                                                   }),
                                              sede(2, QStringLiteral("CHIOSCO DEL PARCO"),
                                                   [](REC_SEDE& s) { s.INTER1 = 1; })});
}

// The note of the register handed over for a modification, as the transport
// chooser hands it: header, general data, lines, MODO 0, DA_MENU 0.
void apriNotaSalvata(std::int32_t id = 1)
{
    MODO = 0;
    DA_MENU = false;
    for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(registro()))
        if (d.ID == id)
            DOCUMENTO_CORRENTE = d;
    DOCUMENTO = DOCUMENTO_CORRENTE;
    IMPOSTA_ANNO(DOCUMENTO_CORRENTE.DATA);
    DATI_DOCUMENTO =
        files::readRecords<REC_DATI_DOCUMENTO>(FILE_DEL_DOCUMENTO(cartellaAnno(), "NOTE_CONS", id, "DGD")).at(0);
    files::writeRecords(FILE_DETTAGLI_DOCUMENTO(),
                        files::readRecords<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(cartellaAnno(), "NOTE_CONS", id, "DTT")));
    MOSTRA_FORM(QStringLiteral("FNOTA_CONSEGNA"));
}

// A note saved from the menu: customer 1, 5 of the van's lot, hand-written "A-17".
void salvaNota()
{
    DialogScript script;
    script.then<TFNOTA_CONSEGNA>([&](TFNOTA_CONSEGNA& f) {
        activate(f);
        typeInField(f.NUMSTR, QStringLiteral("A-17"));
        componi(script, f, QStringLiteral("5"));
        confirmOnSummary(f);
    });
    ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_NOTA));
    ui::destroyForms();
    registraForms();
}

// Line 1 of the note being modified set to `quantita`.
void quantitaPrimaRiga(TFNOTA_CONSEGNA& f, const QString& quantita)
{
    f.PCBOLLA->setCurrentWidget(f.TabSheet2);
    showLine(f, 1);
    typeInField(f.RIGHE->QUANTI, quantita);
    click(f.RIGHE->BCONFdett);
}

// The files of the data folder whose bytes differ between two snapshots.
QStringList cambiati(const std::map<QString, QByteArray>& prima, const std::map<QString, QByteArray>& dopo)
{
    QStringList out;
    for (const auto& [percorso, byte] : dopo) {
        const auto era = prima.find(percorso);
        if (era == prima.end() || era->second != byte)
            out << QDir(CARTELLA_BASE).relativeFilePath(percorso);
    }
    for (const auto& [percorso, byte] : prima)
        if (!dopo.count(percorso))
            out << QDir(CARTELLA_BASE).relativeFilePath(percorso) + QStringLiteral(" (gone)");
    return out;
}

// Where the goods go when the destination is a seat: the note keeps the street
// and town lines of a seat even when it has neither, so they stand on the same
// lines of the paper; the transport document leaves out a missing street.
TEST_F(NotaConsegna, ASeatsDestinationKeepsItsStreetAndTownLinesEvenEmpty)
{
    struct Caso {
        const char* nome;
        int azione;
        QString predefinita; // the default seat, on the party's choice
        QString scelta;      // seat 1, picked with "Scegli la destinazione"
    };
    const std::vector<Caso> casi{
        {"delivery note", AZIONE_NOTA, QStringLiteral("CHIOSCO DEL PARCO\n\n"), QStringLiteral("BANCO FIERA\n\nALBA CN")},
        {"transport document", AZIONE_DDT, QStringLiteral("CHIOSCO DEL PARCO\n"), QStringLiteral("BANCO FIERA\nALBA CN")},
    };
    sediSenzaVia();
    messaggi.allowUnscripted(); // the transport document's e-invoice warning
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        useFromMenu<TFDOC_TRASPORTO>(forms, c.azione, [&](TFDOC_TRASPORTO& f) {
            enterRecipientPage(forms, f, PUB_NERI);
            EXPECT_EQ(f.DESTIN->toPlainText(), c.predefinita);
            forms.then<TFLISTVIEW>(pickRecord(1));
            click(f.BDESTIN);
            activate(f);
            EXPECT_EQ(f.DESTIN->toPlainText(), c.scelta);
            // the lines kept where they stand
            ASSERT_TRUE(f.CONTROLLA_DATA_NUMERO());
            ASSERT_TRUE(f.CONTROLLA_DATI_GENERALI());
            const QStringList righe = c.scelta.split(QLatin1Char('\n'));
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(DATI_DOCUMENTO.DESTINAZIONE[i].text().trimmed(), righe.value(i)) << i;
        });
        ui::destroyForms();
        registraForms();
    }
}

// Enter in the destination box: the note goes on to the next field at once;
// the transport document starts new lines up to the fifth, then goes on.
TEST_F(NotaConsegna, EnterInTheDestinationGoesOnInTheNoteAndAfterFiveLinesInTheTransportDocument)
{
    struct Caso {
        const char* nome;
        int azione;
        QString prima;
        QString dopo;
        bool avanti;
    };
    const std::vector<Caso> casi{
        {"note, empty", AZIONE_NOTA, QString(), QString(), true},
        {"note, two lines", AZIONE_NOTA, QStringLiteral("CANTINA\nVIA PO 9"), QStringLiteral("CANTINA\nVIA PO 9"), true},
        {"transport document, two lines", AZIONE_DDT, QStringLiteral("CANTINA\nVIA PO 9"),
         QStringLiteral("CANTINA\nVIA PO 9\n"), false},
        {"transport document, four lines", AZIONE_DDT, QStringLiteral("A\nB\nC\nD"), QStringLiteral("A\nB\nC\nD\n"), false},
        {"transport document, five lines", AZIONE_DDT, QStringLiteral("A\nB\nC\nD\nE"), QStringLiteral("A\nB\nC\nD\nE"),
         true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        useFromMenu<TFDOC_TRASPORTO>(forms, c.azione, [&](TFDOC_TRASPORTO& f) {
            enterRecipientPage(forms, f, BIRRERIA_ROSSI);
            f.DESTIN->setPlainText(c.prima);
            f.DESTIN->setFocus();
            f.DESTIN->moveCursor(QTextCursor::End);
            pressEnter(f);
            EXPECT_EQ(f.DESTIN->toPlainText(), c.dopo);
            EXPECT_EQ(focusedControl(f) != QStringLiteral("DESTIN"), c.avanti) << focusedControl(f).toStdString();
        });
        ui::destroyForms();
        registraForms();
    }
}

// A saved note modified as the chooser hands it over: the same id, number,
// hand-written number and delivery date; its old movement replaced by the new
// one; no other file touched.
TEST_F(NotaConsegna, AModifiedNoteKeepsItsIdAndReplacesItsMovements)
{
    registroConUnaNota(4);
    salvaNota();
    const auto salvate = files::readRecords<REC_DOCUMENTO>(registro());
    ASSERT_EQ(salvate.size(), 2u);
    const REC_DOCUMENTO prima = salvate[1];
    ASSERT_EQ(movimenti(VAN), "3S ROSSA-33/V1:5");
    const auto filePrima = dataFiles(CARTELLA_BASE);
    forms.then<TFNOTA_CONSEGNA>([&](TFNOTA_CONSEGNA& f) {
        activate(f);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Modifica Nota di Consegna"));
        EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("5"));
        EXPECT_EQ(f.NUMSTR->text(), QStringLiteral("A-17"));
        EXPECT_EQ(f.DESTIN->toPlainText().split(QLatin1Char('\n'))[0], QStringLiteral("BIRRERIA ROSSI"));
        // its own 5 offered again with what the van still holds
        EXPECT_EQ(righeGriglia(), "ROSSA-33/V1:12=5");
        quantitaPrimaRiga(f, QStringLiteral("8"));
        f.cstampa->setChecked(false);
        confirmOnSummary(f);
        EXPECT_FALSE(f.isVisible());
    });
    apriNotaSalvata(prima.ID);
    EXPECT_EQ(messaggi.texts(), QStringList());
    const auto dopo = files::readRecords<REC_DOCUMENTO>(registro());
    ASSERT_EQ(dopo.size(), 2u);
    const REC_DOCUMENTO& nota = dopo[1];
    EXPECT_EQ(nota.ID, prima.ID);
    EXPECT_EQ(nota.NUMERO, prima.NUMERO);
    EXPECT_EQ(nota.DATA, prima.DATA);
    EXPECT_EQ(nota.TIPO, 3);
    EXPECT_EQ(nota.RIFERIMENTO.text().trimmed(), QStringLiteral("A-17"));
    EXPECT_EQ(nota.DATA_RIFERIMENTO, prima.DATA_RIFERIMENTO);
    EXPECT_EQ(nota.CODICE_DITTA, BIRRERIA_ROSSI);
    EXPECT_EQ(nota.MAGAZZINO_SCARICO, VAN);
    EXPECT_EQ(nota.MAGAZZINO_CARICO, -1);
    EXPECT_EQ(dopo[0].ID, salvate[0].ID) << "the other note untouched";
    const auto righe = files::readRecords<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(cartellaAnno(), "NOTE_CONS", nota.ID, "DTT"));
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].QUANTITA, 8);
    EXPECT_EQ(movimenti(VAN), "3S ROSSA-33/V1:8") << "the old movement replaced";
    EXPECT_EQ(movimenti(0), "");
    EXPECT_EQ(lottiDelDeposito(VAN), "ROSSA-33/V1:4");
    // the note's lines, the van's stock and journal; nothing else, not even the
    // register's record, nor an empty e-invoice history for a note that has none
    const QString anno = QString::number(QDate::currentDate().year());
    const QString nome = anno + QStringLiteral("/NOTE_CONS/%1.").arg(nota.ID);
    QStringList toccati = cambiati(filePrima, dataFiles(CARTELLA_BASE));
    toccati.sort();
    EXPECT_EQ(toccati.join(QLatin1Char(' ')).toStdString(),
              (QStringList{nome + QStringLiteral("DTT"), QStringLiteral("MAGAZZINO/GIACENZE_20000.DAT"),
                           QStringLiteral("MAGAZZINO/MOV%1_20000.DAT").arg(anno)})
                  .join(QLatin1Char(' '))
                  .toStdString());
}

// The save of a modification refused at any write step: the reason shown once,
// the note open with what was typed, every file as it was.
TEST_F(NotaConsegna, AModificationRefusedAtAnyStepLeavesTheFilesAndTheNoteOpen)
{
    const auto seme = [this] {
        semina();
        registroConUnaNota(4);
        registraForms();
        salvaNota();
        ui::destroyForms();
    };
    expectEveryFailingStepLeavesTheFiles(seme, [&](const std::function<void()>& primaDiScrivere) {
        registraForms();
        int passi = 0;
        DialogScript script;
        script.then<TFNOTA_CONSEGNA>([&](TFNOTA_CONSEGNA& f) {
            activate(f);
            quantitaPrimaRiga(f, QStringLiteral("8"));
            f.cstampa->setChecked(false);
            f.PCBOLLA->setCurrentWidget(f.TabSheet3);
            passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
            if (f.isVisible()) {
                EXPECT_EQ(f.NUMSTR->text(), QStringLiteral("A-17"));
                const auto righe = documentLines();
                EXPECT_EQ(std::count_if(righe.begin(), righe.end(), [](const REC_DETTAGLIO& r) { return r.QUANTITA == 8; }),
                          1);
                f.reject();
            }
        });
        apriNotaSalvata(2);
        ui::destroyForms();
        return passi;
    });
}

// "Modifica ditta" after an operating seat was picked as the destination: the
// party editor gets the legal seat read again from the party's file, and
// leaving it unchanged writes nothing back.
TEST_F(NotaConsegna, EditingThePartyHandsOverItsLegalSeatNotTheSeatPicked)
{
    const QString sedeLegale = PERCORSO_SEDE_LEGALE(BIRRERIA_ROSSI);
    const QByteArray prima = readBytes(sedeLegale);
    useFromMenu<TFNOTA_CONSEGNA>(forms, AZIONE_NOTA, [&](TFNOTA_CONSEGNA& f) {
        enterRecipientPage(forms, f, BIRRERIA_ROSSI);
        forms.then<TFLISTVIEW>(pickRecord(2));
        click(f.BDESTIN);
        activate(f);
        ASSERT_TRUE(f.DESTIN->toPlainText().startsWith(QStringLiteral("MAGAZZINO SUD\n")));
        forms.then<TFTAB_DITTE>([](TFTAB_DITTE& d) {
            activate(d);
            EXPECT_EQ(DITTA_IN_MODIFICA.ID, BIRRERIA_ROSSI);
            EXPECT_EQ(SEDE.RAGSOC.text().trimmed(), QStringLiteral("BIRRERIA ROSSI"));
            EXPECT_EQ(SEDE.INDIRI.text().trimmed(), QStringLiteral("VIA ROMA"));
            EXPECT_EQ(SEDE.LOCALI.text().trimmed(), QStringLiteral("ASTI"));
            d.reject();
        });
        click(f.BMODIFICADITTA);
        activate(f);
        EXPECT_TRUE(f.INTESTATARIO->toPlainText().startsWith(QStringLiteral("BIRRERIA ROSSI\nVIA ROMA 1\n")))
            << f.INTESTATARIO->toPlainText().toStdString();
    });
    EXPECT_EQ(readBytes(sedeLegale), prima);
    EXPECT_EQ(messaggi.texts(), QStringList());
}

} // namespace test_nota_consegna
