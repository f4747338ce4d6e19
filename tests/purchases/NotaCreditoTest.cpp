// The supplier credit note ("Registra Nota di Credito"): the expense type with
// its withholding and charge, the cost lines (class-4 codes, the two
// percentages, the quantity), the net amount, the header's own messages, the
// save into ACQ_NOTE_CRED without movements, its modification from the
// chooser, and a failed write.

#include "purchases/UACQ_NOTE_CRED.h"
#include "purchases/UACQ_SCEGLI.h"
#include "purchases/UFORMS_PURCHASES.h"
#include "purchases/URICHIAMO_FATTURA.h"

#include "core/UAZIONI.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGESTORI_AZIONI.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Choosers.h"
#include "tests/support/FatturaRicevuta.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QCheckBox>
#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

using files::joinPath;

namespace test_nota_credito {

constexpr int AZIONE_NOTA = 269;          // "Registra Nota di Credito"
constexpr int AZIONE_MODIFICA_NOTA = 270; // "Modifica Nota di Credito"
constexpr std::int32_t STUDIO = 1;        // a professional

// Positions of the expense types in the INTERI1 group. The same numbers are stored in
// TIPO_ORIGINE, so changing the order of the options would change the meaning of the notes already
// saved.
constexpr int UTENZA = 0;
constexpr int LAVORI = 1;
constexpr int PARCELLA = 2;
constexpr int ACCONTO = 3;
constexpr int ALTRO = 4;

QString registro(int anno = 2024)
{
    // One register for each year, under the folder of that year. Index 16 of CARTELLE_ACQUISTI is
    // also the TIPO that the save writes in the header.
    return joinPath(joinPath(joinPath(CARTELLA_BASE, QString::number(anno)), CARTELLE_ACQUISTI[16]), NOME_REGISTRO);
}

QString fileDellaNota(std::int32_t id, const char* estensione)
{
    // The files of one note lie in the folder of 2024 and are told apart by the extension: the
    // tests read "DGD" for the document's data and "DTT" for its lines.
    return FILE_DEL_DOCUMENTO(joinPath(CARTELLA_BASE, QStringLiteral("2024")), CARTELLE_ACQUISTI[16], id, estensione);
}

// Writes the whole set of tables the form works on: the supplier and his registered office, the
// VAT rates, the cost accounts, and the articles with their default lines. It replaces the files
// outright, so the tests of failed writes can call it again to return to a known start.
void semina()
{
    files::writeRecords(PERCORSO_DITTE(), std::vector<REC_DITTA>{ditta(STUDIO, "STUDIO TECNICO ROSSI", [](REC_DITTA& d) {
                            d.IDPIVA = "IT";
                            d.PARIVA = "01234567890";
                            d.FORNIT = 1;
                        })});
    files::writeRecords(PERCORSO_SEDE_LEGALE(STUDIO), std::vector<REC_SEDE>{sede(0, QString(), [](REC_SEDE& s) {
                                                          s.TIPOSO = 2;
                                                          s.LOCALI = "TREVISO";
                                                          s.ESIIVA = "I";
                                                      })});
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("ALIQIVA.TAB")),
                        std::vector<REC_TABELLA>{tabella(1, "22", "Aliquota ordinaria", {}, {22})});
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("CAT_COSTI.TAB")),
                        std::vector<REC_TABELLA>{tabella(1, "CONSULENZE", {}, {}, {65.0001})});
    struct Articolo {
        std::int32_t id;
        const char* codice;
        std::int32_t classe;
        double detraibile;
    };
    // MALTO is there to be of the wrong class: the code list must leave it out, while typing it by
    // hand is accepted. TELEFONO is the one article with a recoverable share, 40, which a new line
    // has to propose.
    const Articolo articoli[] = {{1, "MALTO", TIPO_ARTICOLO::MP, 0}, {2, "CONSULENZA", TIPO_ARTICOLO::SV, 0},
                                 {3, "TELEFONO", TIPO_ARTICOLO::SV, 40}};
    std::vector<REC_ARTICOLO> codifiche;
    for (const Articolo& a : articoli) {
        const QString codice = QString::fromLatin1(a.codice);
        codifiche.push_back(articolo(a.id, codice, [&](REC_ARTICOLO& r) {
            r.TIPO_ARTICOLO = a.classe;
            r.DESCRIZIONE = QStringLiteral("Voce ") + codice;
            r.UNITA_MISURA = "NR";
        }));
        // The default line of an article is a file of its own, named after the id: article 3 has
        // "3DSC.CDF". The form draws on it when a code is typed.
        files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("%1DSC.CDF").arg(a.id)),
                            std::vector<REC_DETTAGLIO>{dettaglio(a.id, codice, 0, [&](REC_DETTAGLIO& d) {
                                d.TIPO_ARTICOLO = a.classe;
                                d.DESCRIZIONE = QStringLiteral("Voce ") + codice;
                                d.UNITA_MISURA = "NR";
                                d.CODICE_IVA = "22";
                                d.ALIQUOTA_IVA = 22;
                                d.PREZZO = 1000;
                                d.PERC_DETRAIBILE = a.detraibile;
                                d.CONTO_ACQUISTI = 65.0001;
                                // A lot and an expiry are given on purpose, so that a test can see
                                // the credit note keep the first and drop the second.
                                d.LOTTO = "L-DEFAULT";
                                d.SCADENZA_LOTTO = 45000;
                            })});
    }
    // Written after the loop, when the list holds all the articles; the default lines were written
    // one by one inside it.
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("CODIFICHE.TAB")), codifiche);
    MODO_STAMPA = QLatin1Char(' ');
    // as the program's start makes it
    files::ensureFolderTree(joinPath(CARTELLA_BASE, QStringLiteral("SDI_DOWNLOAD")));
}

// The registers the form reads, there already, so that a write step of the
// confirmation is all that changes them.
void registriVuoti()
{
    // The notes of these tests are registered in 2024, but the register of the current year is
    // prepared too. When the two years are the same, the second pass just writes the same empty
    // file again.
    for (const int anno : {2024, QDate::currentDate().year()}) {
        files::ensureFolderTree(QFileInfo(registro(anno)).path());
        // An empty vector still leaves a file, with no records in it. Without it the file's first
        // appearance would count as a change when the folders are compared before and after a
        // save.
        files::writeRecords(registro(anno), std::vector<REC_DOCUMENTO>{});
    }
}

class NotaCredito : public testing::Test {
protected:
    void SetUp() override
    {
        // The forms are registered first, then the tables are written, then the registers: each
        // test starts with data to choose from and not a single credit note.
        REGISTRA_FORMS_PURCHASES();
        semina();
        registriVuoti();
    }
    // The forms are destroyed while the script and the temporary folder, both members, still
    // exist.
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
    DialogScript forms;
};

// A header that passes: registered on 15/01/2024 as number 1, the professional
// from the list, his credit note "NC-7" of 10/01/2024, the expense type given.
void testataValida(DialogScript& forms, TFACQ_NOTE_CRED& f, int tipo = PARCELLA)
{
    // The names mislead: DATDOC and NUMDOC take the registration's date and number, while DATREG
    // and NUMSTR, further down, take those of the supplier's document.
    replaceText(f.DATDOC, QStringLiteral("15/01/2024"));
    replaceText(f.NUMDOC, QStringLiteral("1"));
    // The answer to the list is queued before the click, because the list opens inside the click
    // and must find its answer ready.
    forms.then<TFLISTVIEW>(pickRecord(STUDIO));
    click(f.BLISTA);
    // The supplier's date may not be later than the registration's: 10/01 against 15/01 passes,
    // and the header test uses 16/01 to break the rule.
    replaceText(f.DATREG, QStringLiteral("10/01/2024"));
    replaceText(f.NUMSTR, QStringLiteral("NC-7"));
    f.RICHIAMO->DATPEC->setText(QStringLiteral("12/01/2024"));
    chooseOption(*f.INTERI1, tipo);
    replaceText(f.NOTDOC, QString());
}

// A line typed on the lines page at the next position, then "Conferma dettaglio".
void rigaNuova(TFACQ_NOTE_CRED& f, const QString& codice, const QString& quantita,
               const QString& deducibile = QString(), const QString& detraibile = QString())
{
    // Entering the position field is what starts a new line: the form proposes the next free
    // position and a quantity of 1.
    f.RIGHE->NDETT->setFocus();
    // With an empty code the field is not touched at all, which is how the missing code is tested.
    if (!codice.isEmpty())
        replaceText(f.RIGHE->CODICE, codice);
    // The code comes before the rest because it brings in the article's default line, recoverable
    // share included. Percentages written earlier could be replaced by it; written here, even when
    // empty, they have the last word.
    replaceText(f.RIGHE->QUANTI, quantita);
    replaceText(f.RIGHE->DEDUCI, deducibile);
    replaceText(f.RIGHE->DETRAI, detraibile);
    click(f.RIGHE->BCONFdett);
}

std::vector<REC_DETTAGLIO> righe()
{
    // The working copy of the lines, in the temporary files, which the form updates at each
    // confirmed line. The lines of a saved note are in its own "DTT" file.
    return files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")));
}

void scriviRighe(const std::vector<REC_DETTAGLIO>& r)
{
    // Replaces the whole working file, so lines can be set up without going through the lines
    // page. It has to come before the summary page is selected, as the totals there are worked out
    // from these lines.
    files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")), r);
}

// One line of 1000 at 22 %, with the percentages given.
REC_DETTAGLIO riga(std::int32_t id, double deducibile = 0, double detraibile = 0)
{
    // The id given is the line's, not the article's. The code is one of those seeded, so the line
    // looks like one the form could have written.
    return dettaglio(id, QStringLiteral("CONSULENZA"), 1, [&](REC_DETTAGLIO& r) {
        r.TIPO_ARTICOLO = TIPO_ARTICOLO::SV;
        r.DESCRIZIONE = "Voce CONSULENZA";
        r.PREZZO = 1000;
        r.CODICE_IVA = "22";
        r.ALIQUOTA_IVA = 22;
        r.PERC_DEDUCIBILE = deducibile;
        r.PERC_DETRAIBILE = detraibile;
    });
}

// A "Parcella" credit note typed up to the summary page: one line of 1000 +
// VAT, withholding 200, charge 40.
void notaParcella(DialogScript& script, TFACQ_NOTE_CRED& f)
{
    activate(f);
    // The line goes straight into the working file and gives 1000 + 220 of VAT = 1.220,00 on the
    // summary page.
    scriviRighe({riga(1)});
    testataValida(script, f, PARCELLA);
    // A failed ASSERT here leaves this function alone; the calling test goes on, so its own checks
    // may fail as well. The first failure is the one to read.
    ASSERT_TRUE(f.PCBOLLA->selectPage(2));
    // The withholding is subtracted and the charge added: 1220 - 200 + 40 = 1.060,00, the net
    // checked by the tests that use this note.
    replaceText(f.SCONTA3, QStringLiteral("200"));
    replaceText(f.SCONTE, QStringLiteral("40"));
    // Moving the focus away ends the editing of SCONTE, so that the charge is taken into the net
    // before the last page is shown.
    f.STADOC->setFocus();
    f.PCBOLLA->setCurrentWidget(f.TabSheet3);
}

// The same registered through the form.
void registraNota()
{
    DialogScript script;
    // The script is filled first because running the action opens the form, and the steps have to
    // be waiting for it. Its click on BCONF saves the note, and with a successful save the form
    // closes.
    script.then<TFACQ_NOTE_CRED>([&](TFACQ_NOTE_CRED& f) {
        notaParcella(script, f);
        click(f.BCONF);
    });
    ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_NOTA));
}

void modificaRegistrata(DialogScript& script, std::int32_t id, const std::function<void(TFACQ_NOTE_CRED&)>& editore)
{
    // Runs the modification action, picks the note with this id in the chooser TFACQ_SCEGLI and
    // then hands the opened form to the caller's function.
    modificaScelto<TFACQ_SCEGLI>(script, AZIONE_MODIFICA_NOTA, id, editore);
}

} // namespace test_nota_credito

using namespace test_nota_credito;

TEST_F(NotaCredito, OnlyWorksAndFeesTakeWithholdingAndChargeAndTheNetAddsTheOneAndTakesTheOther)
{
    struct Caso {
        const char* nome;
        int tipo;
        bool conRitenuta;
        QString netto; // of 1.220,00, withholding 200, charge 40 as typed
    };
    // The two types that take the amounts end at 1220 - 200 + 40 = 1060; for the other three the
    // net is the plain total.
    const std::vector<Caso> casi = {
        {"Utenza", UTENZA, false, QStringLiteral("1.220,00")},   {"Lavori", LAVORI, true, QStringLiteral("1.060,00")},
        {"Parcella", PARCELLA, true, QStringLiteral("1.060,00")}, {"Acconto", ACCONTO, false, QStringLiteral("1.220,00")},
        {"Altro", ALTRO, false, QStringLiteral("1.220,00")},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // The form is filled from the start for each type, always as a "Parcella", so that the
        // change of type finds amounts to clear.
        useFromMenu<TFACQ_NOTE_CRED>(forms, AZIONE_NOTA, [&](TFACQ_NOTE_CRED& f) {
            // the amounts typed while a type that takes them was chosen
            notaParcella(forms, f);
            ASSERT_TRUE(f.PCBOLLA->selectPage(0));
            // The type is changed after the amounts were typed. For a type without withholding the
            // fields must be emptied as well as disabled, or an amount the user can no longer
            // reach would still count in the net.
            chooseOption(*f.INTERI1, caso.tipo);
            ASSERT_TRUE(f.PCBOLLA->selectPage(2));
            EXPECT_EQ(f.SCONTA3->isEnabled(), caso.conRitenuta);
            EXPECT_EQ(f.SCONTE->isEnabled(), caso.conRitenuta);
            EXPECT_EQ(f.LSCONTA->isEnabled(), caso.conRitenuta);
            EXPECT_EQ(f.SCONTA3->text(), caso.conRitenuta ? QStringLiteral("200,00") : QString());
            EXPECT_EQ(f.SCONTE->text(), caso.conRitenuta ? QStringLiteral("40,00") : QString());
            // The total does not depend on the type; the net alone does. It is shown in two
            // places, DAPAG3 and DAPAG4, which have to agree.
            EXPECT_EQ(f.TOT3->text(), QStringLiteral("1.220,00"));
            EXPECT_EQ(f.DAPAG3->text(), caso.netto);
            EXPECT_EQ(f.DAPAG4->text(), caso.netto);
            // The choice must also reach the shared record DOCUMENTO, from which the header is
            // saved, and not just the fields on the page.
            EXPECT_EQ(DOCUMENTO.TIPO_ORIGINE, caso.tipo);
        });
    }
}

TEST_F(NotaCredito, ThePageSpeaksOfACreditNoteWithoutDownPaymentWarehouseOrPaymentAndKeepsTheLastType)
{
    useFromMenu<TFACQ_NOTE_CRED>(forms, AZIONE_NOTA, [&](TFACQ_NOTE_CRED& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Nota di Credito emessa da fornitore"));
        // With no earlier choice to recall, the form opens on the last option.
        EXPECT_EQ(f.INTERI1->itemIndex(), ALTRO);
        EXPECT_EQ(ui::captionOf(f.INTERI1)->text(), QStringLiteral("Tipo di spesa di riferimento"));
        EXPECT_EQ(f.Label_NUMSTR->text(), QStringLiteral("Numero della Nota di Credito"));
        EXPECT_EQ(ui::captionOf(f.DAPAG3)->text(), QStringLiteral("Netto da ricevere"));
        // isHidden() is true when a widget was itself hidden. isVisible() would not do, since it
        // is also false for a widget that merely lies on a page not shown at the moment.
        EXPECT_TRUE(f.SCONTB->isHidden());
        EXPECT_TRUE(f.CMAGAL->isHidden());
        EXPECT_TRUE(f.CPAGAMENTO->isHidden());
        EXPECT_TRUE(f.RIGHE->OMAGGI->isHidden());
        EXPECT_TRUE(f.RIGHE->IVAOMA->isHidden());
        EXPECT_TRUE(f.RIGHE->CLOTTO->isHidden());
        // Chosen and not saved: the second opening has to remember the type even though no note
        // was registered.
        chooseOption(*f.INTERI1, LAVORI);
    });
    useFromMenu<TFACQ_NOTE_CRED>(forms, AZIONE_NOTA, [&](TFACQ_NOTE_CRED& f) {
        EXPECT_EQ(f.INTERI1->itemIndex(), LAVORI);
        // The remembered type must bring its effects along: "Lavori" takes a withholding, so the
        // field is enabled at once, without a new choice by the user.
        EXPECT_TRUE(f.SCONTA3->isEnabled());
    });
}

TEST_F(NotaCredito, TheHeaderTellsTheCreditNotesDateAndNumber)
{
    struct Caso {
        const char* nome;
        QString data;
        QString numero;
        QString messaggio;
    };
    // Each case spoils one field of a header that otherwise passes, so the message can come from
    // that field alone. The date of the first case is one day after the registration's.
    const std::vector<Caso> casi = {
        {"data successiva", QStringLiteral("16/01/2024"), QStringLiteral("NC-7"),
         QStringLiteral("Controlla la data della Nota di Credito, non può essere successiva a quella di registrazione")},
        {"numero mancante", QStringLiteral("10/01/2024"), QString(),
         QStringLiteral("Il numero della Nota di Credito va valorizzato")},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        MessageScript messaggi;
        messaggi.allowUnscripted();
        useFromMenu<TFACQ_NOTE_CRED>(forms, AZIONE_NOTA, [&](TFACQ_NOTE_CRED& f) {
            // The valid header is filled in first and then one of its values is replaced; in each
            // case the other field is written again with the same good value.
            testataValida(forms, f);
            replaceText(f.DATREG, caso.data);
            replaceText(f.NUMSTR, caso.numero);
            // Leaving the first page is what runs the check of the header. A refusal returns false
            // and keeps the user on the page with the mistake.
            EXPECT_FALSE(f.PCBOLLA->selectPage(1));
            EXPECT_EQ(f.PCBOLLA->currentWidget(), f.TabSheet1);
        });
        ASSERT_FALSE(messaggi.texts().isEmpty());
        // The last message is compared, because checks made while the fields were being filled may
        // already have told something.
        EXPECT_EQ(messaggi.texts().back(), caso.messaggio);
    }
}

TEST_F(NotaCredito, ALineNeedsACodeAndAQuantityAboveZeroAndEveryNewLineProposesOne)
{
    struct Caso {
        const char* nome;
        QString codice;
        QString quantita;
        QStringList messaggi;
    };
    // An empty list of messages means that the line is accepted, and the checks below branch on
    // that. The two refused cases differ from a good line in one value each.
    const std::vector<Caso> casi = {
        {"servizio", QStringLiteral("CONSULENZA"), QStringLiteral("2"), {}},
        // a code of another class typed by hand is taken
        {"materia prima digitata", QStringLiteral("MALTO"), QStringLiteral("1"), {}},
        {"quantità zero", QStringLiteral("CONSULENZA"), QStringLiteral("0"),
         {QStringLiteral("La quantità deve essere maggiore di zero")}},
        {"nessun codice", QString(), QStringLiteral("1"), {QStringLiteral("Codice di spesa obbligatorio")}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        MessageScript messaggi;
        messaggi.allowUnscripted();
        useFromMenu<TFACQ_NOTE_CRED>(forms, AZIONE_NOTA, [&](TFACQ_NOTE_CRED& f) {
            testataValida(forms, f);
            ASSERT_TRUE(f.PCBOLLA->selectPage(1));
            // Read before anything is typed on the page: the quantity is proposed as soon as the
            // page opens.
            EXPECT_EQ(f.RIGHE->QUANTI->text(), QStringLiteral("1"));
            rigaNuova(f, caso.codice, caso.quantita);
            // a refusal is told as the button takes the focus and again by the click
            QStringList visti = messaggi.texts();
            // The same refusal may be told twice in one confirmation, so the messages are compared
            // without repetitions.
            visti.removeDuplicates();
            EXPECT_EQ(visti, caso.messaggi);
            const auto salvate = righe();
            // A refused line must leave the working file without records, not with a half-filled
            // one.
            ASSERT_EQ(salvate.size(), caso.messaggi.isEmpty() ? 1u : 0u);
            if (caso.messaggi.isEmpty()) {
                // the article's default line, with no lot expiry, gifts or gifts with VAT
                EXPECT_EQ(salvate[0].CODICE.text().trimmed(), caso.codice);
                // The quantity is the typed one, while price and lot come from the article's
                // default line.
                EXPECT_EQ(salvate[0].QUANTITA, caso.quantita.toDouble());
                EXPECT_EQ(salvate[0].PREZZO, 1000);
                EXPECT_EQ(salvate[0].LOTTO.text().trimmed(), QStringLiteral("L-DEFAULT"));
                // The default line was seeded with an expiry of 45000, so a 0 here shows that the
                // form clears it and that it was not just missing.
                EXPECT_EQ(salvate[0].SCADENZA_LOTTO, 0);
                EXPECT_EQ(salvate[0].OMAGGI, 0);
                EXPECT_EQ(salvate[0].IVA_OMAGGI, 0);
                // After the confirmation the page is ready for the line that follows: position 2,
                // with a quantity of 1 proposed again.
                EXPECT_EQ(f.RIGHE->NDETT->text(), QStringLiteral("2"));
                EXPECT_EQ(f.RIGHE->QUANTI->text(), QStringLiteral("1"));
            }
        });
    }
}

TEST_F(NotaCredito, OneOfTheTwoPercentagesIsKeptAtMostAHundredAndTheTotalsIgnoreBoth)
{
    struct Caso {
        const char* nome;
        QString deducibile;
        QString detraibile;
        double salvataDeducibile;
        double salvataDetraibile;
        QString mostrataDeducibile;
        QString mostrataDetraibile;
        int domande = 0; // both shares typed: the question, answered Yes (the deductible one stays)
    };
    // With 30 and 40 typed, the answer Yes keeps the 30 and empties the other. A share of 150 is
    // cut to 100 with no question. 33,337 is rounded to 33.34 in the saved line, while the field
    // goes on showing what was typed.
    const std::vector<Caso> casi = {
        {"l'una esclude l'altra", QStringLiteral("30"), QStringLiteral("40"), 30, 0, QStringLiteral("30"), QString(), 1},
        {"deducibile oltre cento", QStringLiteral("150"), QString(), 100, 0, QStringLiteral("100"), QString()},
        {"detraibile oltre cento", QString(), QStringLiteral("150"), 0, 100, QString(), QStringLiteral("100")},
        {"due decimali", QStringLiteral("33,337"), QString(), 33.34, 0, QStringLiteral("33,337"), QString()},
        {"solo detraibile", QString(), QStringLiteral("40"), 0, 40, QString(), QStringLiteral("40")},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        MessageScript messaggi;
        // With zero questions expected, no answer is prepared, and a question that came up all the
        // same would be caught by the counts below.
        messaggi.answerTimes(caso.domande, ui::Button::Yes);
        messaggi.allowUnscripted();
        useFromMenu<TFACQ_NOTE_CRED>(forms, AZIONE_NOTA, [&](TFACQ_NOTE_CRED& f) {
            testataValida(forms, f);
            ASSERT_TRUE(f.PCBOLLA->selectPage(1));
            // The steps of rigaNuova are written out here because the test has to look at the
            // fields between the focus reaching the button and the click.
            f.RIGHE->NDETT->setFocus();
            replaceText(f.RIGHE->CODICE, QStringLiteral("CONSULENZA"));
            replaceText(f.RIGHE->QUANTI, QStringLiteral("1"));
            replaceText(f.RIGHE->DEDUCI, caso.deducibile);
            replaceText(f.RIGHE->DETRAI, caso.detraibile);
            // Moving to the button leaves the percentage field, which is when the two shares are
            // checked against each other and against 100. The click then has nothing more to ask.
            f.RIGHE->BCONFdett->setFocus();
            // what the check left in the fields
            EXPECT_EQ(f.RIGHE->DEDUCI->text(), caso.mostrataDeducibile);
            EXPECT_EQ(f.RIGHE->DETRAI->text(), caso.mostrataDetraibile);
            click(f.RIGHE->BCONFdett);
            EXPECT_EQ(messaggi.count(ui::MessageKind::Question), caso.domande);
            // The number of messages equals the number of questions, so cutting a share to 100
            // must happen without telling the user.
            EXPECT_EQ(messaggi.texts().size(), caso.domande) << messaggi.texts().join('|').toStdString();
            const auto salvate = righe();
            ASSERT_EQ(salvate.size(), 1u);
            EXPECT_DOUBLE_EQ(salvate[0].PERC_DEDUCIBILE, caso.salvataDeducibile);
            EXPECT_DOUBLE_EQ(salvate[0].PERC_DETRAIBILE, caso.salvataDetraibile);
            ASSERT_TRUE(f.PCBOLLA->selectPage(2));
            // The amounts are the same for each case: 1000 net, 220 of VAT at 22 %, 1220 in all.
            // The percentages are kept with the line and do not enter the totals.
            EXPECT_EQ(f.IMP3->text(), QStringLiteral("1.000,00"));
            EXPECT_EQ(f.IVA3->text(), QStringLiteral("220,00"));
            EXPECT_EQ(f.TOT3->text(), QStringLiteral("1.220,00"));
        });
    }
}

TEST_F(NotaCredito, AStoredLineShowsAndKeepsBothPercentagesAndItsCodeProposesTheRecoverableOne)
{
    useFromMenu<TFACQ_NOTE_CRED>(forms, AZIONE_NOTA, [&](TFACQ_NOTE_CRED& f) {
        // The stored line has a share of 25 while the default line of CONSULENZA has 0, so the
        // value shown later tells which of the two was read.
        scriviRighe({riga(1, 0, 25)});
        testataValida(forms, f);
        ASSERT_TRUE(f.PCBOLLA->selectPage(1));
        // Typing an existing position calls back the line stored there; the move to the code field
        // is what makes the form load it.
        replaceText(f.RIGHE->NDETT, QStringLiteral("1"));
        f.RIGHE->CODICE->setFocus();
        EXPECT_EQ(f.RIGHE->DETRAI->text(), QStringLiteral("25"));
        replaceText(f.RIGHE->DETRAI, QStringLiteral("20"));
        click(f.RIGHE->BCONFdett);
        // Confirming a recalled line overwrites it at its position; a count of 2 would mean that
        // it had been added as a new one.
        ASSERT_EQ(righe().size(), 1u);
        EXPECT_EQ(righe()[0].PERC_DETRAIBILE, 20);
        // a new line takes the default line's recoverable share
        f.RIGHE->NDETT->setFocus();
        replaceText(f.RIGHE->CODICE, QStringLiteral("TELEFONO"));
        // Leaving the code field brings in the article's default line, and with it the share of 40
        // seeded for TELEFONO.
        f.RIGHE->QUANTI->setFocus();
        EXPECT_EQ(f.RIGHE->DETRAI->text(), QStringLiteral("40"));
    });
}

TEST_F(NotaCredito, TheSaveWritesTheCreditNoteRegisterWithoutMovementsAndAModificationShowsWhatWasSaved)
{
    // Both are filled while the form is open and looked at after it has closed, so they are
    // declared outside the callback.
    QString riepilogo;
    std::map<QString, QByteArray> prima;
    forms.then<TFACQ_NOTE_CRED>([&](TFACQ_NOTE_CRED& f) {
        notaParcella(forms, f);
        riepilogo = f.RIEPILOGO->toPlainText();
        EXPECT_EQ(f.DAPAG4->text(), QStringLiteral("1.060,00"));
        // The picture of the files is taken right before the click, so that the working files
        // changed while the form was being filled do not count as effects of the save.
        prima = dataFiles(cartella.path());
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_NOTA));
    // The summary names the supplier's number and date, NC-7 of 10/01/2024, and not those of the
    // registration.
    EXPECT_TRUE(riepilogo.startsWith(QStringLiteral("   N° Nota di Credito: NC-7 - del 10/01/2024\n")))
        << riepilogo.toStdString();
    const auto testate = files::readRecords<REC_DOCUMENTO>(registro());
    ASSERT_EQ(testate.size(), 1u);
    EXPECT_EQ(testate[0].TIPO, 16);
    EXPECT_EQ(testate[0].TIPO_ORIGINE, PARCELLA);
    // The values a note has when no warehouse is involved: 0 for loading and -1 for unloading.
    // They differ, so neither can be assumed from the other.
    EXPECT_EQ(testate[0].MAGAZZINO_CARICO, 0);
    EXPECT_EQ(testate[0].MAGAZZINO_SCARICO, -1);
    EXPECT_EQ(testate[0].CODICE_DITTA, STUDIO);
    const auto dati = files::readRecords<REC_DATI_DOCUMENTO>(fileDellaNota(testate[0].ID, "DGD"));
    ASSERT_EQ(dati.size(), 1u);
    // The withholding is kept in SCONTO_A and the charge in SCONTO_E, the amounts typed in SCONTA3
    // and SCONTE. SCONTO_B belongs to a field this form hides and has to stay 0.
    EXPECT_EQ(dati[0].SCONTO_A, 200);
    EXPECT_EQ(dati[0].SCONTO_E, 40);
    EXPECT_EQ(dati[0].SCONTO_B, 0);
    EXPECT_EQ(files::readRecords<REC_DETTAGLIO>(fileDellaNota(testate[0].ID, "DTT")).size(), 1u);
    // the credit note's register alone changed: no stock moved anywhere
    for (const auto& [percorso, contenuto] : dataFiles(cartella.path())) {
        // A file counts as touched when it was not there before or when its content differs. Such
        // files must belong to the credit notes' folder; a changed stock journal would be reported
        // here by its path.
        const auto era = prima.find(percorso);
        if (era == prima.end() || era->second != contenuto)
            EXPECT_TRUE(percorso.contains(QStringLiteral("ACQ_NOTE_CRED"))) << percorso.toStdString();
    }

    modificaRegistrata(forms, testate[0].ID, [&](TFACQ_NOTE_CRED& f) {
        activate(f);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Modifica Nota di Credito emessa da fornitore"));
        EXPECT_EQ(f.INTERI1->itemIndex(), PARCELLA);
        // The stored type must enable the fields again when the note is opened, or the amounts
        // read back would be shown without being editable.
        EXPECT_TRUE(f.SCONTA3->isEnabled());
        EXPECT_EQ(f.SCONTA3->text(), QStringLiteral("200,00"));
        EXPECT_EQ(f.SCONTE->text(), QStringLiteral("40,00"));
        EXPECT_EQ(f.NUMSTR->text(), QStringLiteral("NC-7"));
        // Recalling a received document is offered while a note is being registered; a note
        // already saved cannot be tied to another file.
        EXPECT_FALSE(f.RICHIAMO->BRFE->isEnabled());
        // another count of installments is saved
        ASSERT_TRUE(f.PCBOLLA->selectPage(2));
        // Two installments need two due dates, so the count is followed by both DOUBL1 and DTSCPG.
        replaceText(f.STADOC, QStringLiteral("2"));
        replaceText(f.DOUBL1, QStringLiteral("15/02/2024"));
        replaceText(f.DTSCPG, QStringLiteral("15/03/2024"));
        f.PCBOLLA->setCurrentWidget(f.TabSheet3);
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    const auto dopo = files::readRecords<REC_DOCUMENTO>(registro());
    // A modification rewrites the record in place: still one header, with the same ID, where a
    // second record would mean a duplicate note. STATO_DOCUMENTO now holds the 2 typed as the
    // number of installments.
    ASSERT_EQ(dopo.size(), 1u);
    EXPECT_EQ(dopo[0].ID, testate[0].ID);
    EXPECT_EQ(dopo[0].STATO_DOCUMENTO, 2);
    EXPECT_EQ(dopo[0].TIPO_ORIGINE, PARCELLA);
}

TEST_F(NotaCredito, AFailedWriteAtAnyStepLeavesEveryFileAndTheFormAsTheyWere)
{
    // Rebuilds the data a run starts from, tables as well as empty registers, because a save that
    // succeeds leaves a note behind.
    const auto seme = [] {
        semina();
        registriVuoti();
    };
    // The second function makes one attempt at the save and returns how many write steps it took,
    // which tells the helper how many points of failure there are to try.
    expectEveryFailingStepLeavesTheFiles(seme, [&](const std::function<void()>& primaDiScrivere) {
        REGISTRA_FORMS_PURCHASES();
        int passi = 0;
        DialogScript script;
        script.then<TFACQ_NOTE_CRED>([&](TFACQ_NOTE_CRED& f) {
            notaParcella(script, f);
            // The steps are counted around the click alone: what is written while the form is
            // being filled is not part of the save and must not be made to fail.
            passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
            // a failed save leaves the form open and filled
            if (f.isVisible()) {
                EXPECT_EQ(f.NUMSTR->text(), QStringLiteral("NC-7"));
                EXPECT_EQ(f.INTERI1->itemIndex(), PARCELLA);
                EXPECT_EQ(f.SCONTA3->text(), QStringLiteral("200,00"));
                // Closes the form that the failed save left open, so that the action below can
                // return.
                f.reject();
            }
        });
        ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_NOTA));
        // Each attempt must begin with a new form, without values or state kept from the one
        // before.
        ui::destroyForms();
        return passi;
    });
}

TEST_F(NotaCredito, AFailedWriteAtAnyStepOfAModificationLeavesEveryFileAsItWas)
{
    // The note to modify is registered through the form itself, so the test starts from files
    // exactly as a real save leaves them. The forms are destroyed afterwards, so that the
    // modification does not find the one used for it.
    const auto seme = [] {
        semina();
        registriVuoti();
        REGISTRA_FORMS_PURCHASES();
        registraNota();
        ui::destroyForms();
    };
    expectEveryFailingStepLeavesTheFiles(seme, [&](const std::function<void()>& primaDiScrivere) {
        REGISTRA_FORMS_PURCHASES();
        int passi = 0;
        DialogScript script;
        // The seed starts from an empty register, so the note it saves has ID 1.
        modificaRegistrata(script, 1, [&](TFACQ_NOTE_CRED& f) {
            activate(f);
            // One changed value is enough to tell the old files from the new: after a failure the
            // form must still show NC-8, while the files keep NC-7.
            replaceText(f.NUMSTR, QStringLiteral("NC-8"));
            // The focus leaves the number field before the last page is shown, so that the new
            // number is taken in.
            f.NOTDOC->setFocus();
            f.PCBOLLA->setCurrentWidget(f.TabSheet3);
            passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
            if (f.isVisible()) {
                EXPECT_EQ(f.NUMSTR->text(), QStringLiteral("NC-8"));
                f.reject();
            }
        });
        ui::destroyForms();
        return passi;
    });
}

TEST_F(NotaCredito, ARecalledCreditNoteMovesOnlyWhenItsSaveSucceedsAndItsLinesAreTyped)
{
    const QString nome = QStringLiteral("IT01234567890_NC001.xml");
    // A received document waits in SDI_DA_REGISTRARE and goes to SDI_REGISTRATE once registered.
    // The two paths share the file name, so finding the file tells how far the save got.
    const QString attesa = joinPath(joinPath(CARTELLA_BASE, QStringLiteral("SDI_DA_REGISTRARE")), nome);
    const QString registrata = joinPath(joinPath(CARTELLA_BASE, QStringLiteral("SDI_REGISTRATE")), nome);
    FatturaRicevuta nota;
    // TD04 is the code of a credit note in the Italian electronic invoice format.
    nota.tipo = QStringLiteral("TD04");
    nota.data = QStringLiteral("2024-01-10");
    nota.numero = QStringLiteral("NC-9");
    files::ensureFolderTree(QFileInfo(attesa).path());
    writeBytesFile(attesa, testoFatturaRicevuta(nota));
    MessageScript messaggi;
    messaggi.allowUnscripted();
    bool chiusa = false;
    forms.then<TFACQ_NOTE_CRED>([&](TFACQ_NOTE_CRED& f) {
        activate(f);
        // The line is put in before the document is recalled, so that the test can see whether the
        // recall replaces it.
        scriviRighe({riga(1)});
        replaceText(f.DATDOC, QStringLiteral("15/01/2024"));
        replaceText(f.NUMDOC, QStringLiteral("1"));
        forms.then<TFLISTVIEW>(pickRecord(1));
        click(f.RICHIAMO->BRFE);
        // The supplier was not picked from the list in this test: he is set by the recall, and so
        // is the number NC-9 checked next.
        EXPECT_EQ(f.ID_CLIENTE, STUDIO);
        EXPECT_EQ(f.NUMSTR->text(), QStringLiteral("NC-9"));
        EXPECT_TRUE(f.RICHIAMO->RMFE1->isEnabled());
        // the received lines are not taken: the typed ones stay
        ASSERT_EQ(righe().size(), 1u);
        EXPECT_EQ(righe()[0].CODICE.text().trimmed(), QStringLiteral("CONSULENZA"));
        f.PCBOLLA->setCurrentWidget(f.TabSheet3);
        // The first write of the save is made to fail. The reset follows right after the click, so
        // that the fault does not reach the second attempt.
        files::FaultInjection::failAtStep(1);
        click(f.BCONF);
        files::FaultInjection::reset();
        EXPECT_TRUE(f.isVisible());
        // After the failure the document must still be waiting and the register still empty: a
        // file moved too early would be lost to the user, with no note that refers to it.
        EXPECT_TRUE(files::fileExists(attesa));
        EXPECT_FALSE(files::fileExists(registrata));
        EXPECT_TRUE(files::readRecords<REC_DOCUMENTO>(registro()).empty());
        // The same open form is confirmed again, without typing anything: a failed save has to
        // leave it in a state from which a retry works.
        click(f.BCONF);
        chiusa = !f.isVisible();
    });
    ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_NOTA));
    EXPECT_TRUE(chiusa);
    EXPECT_FALSE(messaggi.texts().isEmpty());
    EXPECT_EQ(files::readRecords<REC_DOCUMENTO>(registro()).size(), 1u);
    EXPECT_FALSE(files::fileExists(attesa));
    // The document is moved as it is: its bytes under the new path equal those written at the
    // start.
    EXPECT_EQ(readBytes(registrata), testoFatturaRicevuta(nota));
}

TEST_F(NotaCredito, ANewCodeIsAClassFourArticleAndTheCodeListIsRebuiltForIt)
{
    // Starts at a value that is no class, so that a form that did not open cannot pass for one
    // opened with the right class.
    std::int32_t classe = -1;
    // Stands in for the form that creates an article. It notes the class it was asked for, adds
    // AFFITTO to the table on disk and leaves the new record in ARTICOLO_NUOVO, where the line's
    // form picks it up.
    REGISTRA_FORM(QStringLiteral("FTAB_CODIFICHE"), [&] {
        classe = MODO_SCELTA;
        const QString percorso = joinPath(CARTELLA_DATI_GEN, QStringLiteral("CODIFICHE.TAB"));
        auto codifiche = files::readRecords<REC_ARTICOLO>(percorso);
        codifiche.push_back(articolo(4, QStringLiteral("AFFITTO"), [](REC_ARTICOLO& r) {
            r.TIPO_ARTICOLO = TIPO_ARTICOLO::SV;
            r.DESCRIZIONE = "Voce AFFITTO";
        }));
        files::writeRecords(percorso, codifiche);
        ARTICOLO_NUOVO = codifiche.back();
    });
    // the codes the list shows when it opens next
    const auto offerti = [&](QStringList& codici) {
        forms.then<TFLISTVIEW>([&codici](TFLISTVIEW& l) {
            // Read while the list is open, from the temporary table it was filled with. The list
            // is then rejected, so that looking at the codes does not choose one.
            for (const REC_ARTICOLO& a : files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("CODIFICHE.TAB"))))
                codici << a.CODICE.text().trimmed();
            l.reject();
        });
    };
    useFromMenu<TFACQ_NOTE_CRED>(forms, AZIONE_NOTA, [&](TFACQ_NOTE_CRED& f) {
        testataValida(forms, f);
        ASSERT_TRUE(f.PCBOLLA->selectPage(1));
        QStringList prima;
        offerti(prima);
        click(f.RIGHE->BCODICE);
        // MALTO is in the table but of another class, so the list does not offer it.
        EXPECT_EQ(prima, (QStringList{QStringLiteral("CONSULENZA"), QStringLiteral("TELEFONO")}));
        click(f.RIGHE->BNCODICE);
        EXPECT_EQ(classe, TIPO_ARTICOLO::SV);
        EXPECT_EQ(f.RIGHE->CODICE->text(), QStringLiteral("AFFITTO"));
        QStringList dopo;
        // The list is opened a second time to see that its temporary table was made again: the one
        // written for the first opening would lack AFFITTO.
        offerti(dopo);
        click(f.RIGHE->BCODICE);
        EXPECT_EQ(dopo, (QStringList{QStringLiteral("CONSULENZA"), QStringLiteral("TELEFONO"), QStringLiteral("AFFITTO")}));
    });
}
