// The payment list and the payment chooser of the menus "Incassi fatture",
// "Pagamenti" and "Note di Credito": which documents a period lists for each
// operation and how their rows read (the number of the invoice-number routine,
// the supplier's for a purchase), the default period, the batch over the ticked
// documents that stops at "Esci", and the cancellation of payments, which keeps
// the others with their numbers and writes the paid state with them or not at all.

#include "sales/UFAT_INCASSI_DATI.h"
#include "sales/UFAT_INCASSI_REGISTRA.h"
#include "sales/UFAT_INCASSI_SCEGLI.h"
#include "sales/UFORMS_SALES.h"
#include "sales/UKIT_PAGAMENTI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/shell/Shell.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace test_incassi_registra {

// The menu actions of the list, by MODO.
const std::map<int, int> AZIONI = {{1, 134}, {2, 136}, {3, 137}, {4, 229}, {5, 230},
                                   {6, 231}, {7, 380}, {8, 381}, {9, 382}};

QString registro(const QString& anno, const QString& cartella)
{
    return files::joinPath(files::joinPath(files::joinPath(CARTELLA_BASE, anno), cartella),
                           QStringLiteral("REGISTRO.DAT"));
}

QString pagamenti(const QString& anno, const QString& cartella, int id)
{
    return files::joinPath(files::joinPath(files::joinPath(CARTELLA_BASE, anno), cartella),
                           QString::number(id) + QStringLiteral(".PGM"));
}

// Invoice 7 of 15/01/2024, paid on account in three payments.
const auto FATTURA_7 = [] { return registro(QStringLiteral("2024"), QStringLiteral("FATTURE_IMM")); };
const auto PAGAMENTI_7 = [] { return pagamenti(QStringLiteral("2024"), QStringLiteral("FATTURE_IMM"), 1); };

void semina()
{
    writeRecordFiles(fixturePath(QStringLiteral("incassi_registra.txt")), CARTELLA_BASE);
}

int rigaCheIniziaCon(const ui::CheckList& elenco, const QString& inizio)
{
    for (int i = 0; i < elenco.count(); ++i) {
        if (elenco.itemText(i).startsWith(inizio))
            return i;
    }
    ADD_FAILURE() << "no row begins with " << inizio.toStdString();
    return 0;
}

std::vector<std::int32_t> numeri(const QString& percorso)
{
    std::vector<std::int32_t> n;
    for (const REC_PAGAMENTO& p : files::readRecords<REC_PAGAMENTO>(percorso))
        n.push_back(p.NUMERO_PAGAMENTO);
    return n;
}

std::int32_t stato(const QString& percorso, std::int32_t id)
{
    for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(percorso)) {
        if (d.ID == id)
            return d.STATO_PAGAMENTO;
    }
    ADD_FAILURE() << "document " << id << " not in " << percorso.toStdString();
    return -1;
}

class IncassiRegistra : public testing::Test {
protected:
    IncassiRegistra()
    {
        REGISTRA_FORMS_SALES();
        INTERROMPI = false;
        semina();
    }
    ~IncassiRegistra() override { ui::destroyForms(); }

    // The list of that MODO opened from its menu action.
    void usa(int modo, const std::function<void(TFFAT_INCASSI_REGISTRA&)>& utente)
    {
        bool aperta = false;
        useFromMenu<TFFAT_INCASSI_REGISTRA>(forms, AZIONI.at(modo), [&](TFFAT_INCASSI_REGISTRA& f) {
            aperta = true;
            utente(f);
        });
        EXPECT_TRUE(aperta);
    }

    // On the list of MODO 2 or 3 of December and January, invoice 7 ticked and
    // confirmed: the chooser opens on it and the test acts in it.
    void scegliPagamenti(int modo, const std::function<void(TFFAT_INCASSI_SCEGLI&)>& utente)
    {
        bool aperto = false;
        usa(modo, [&](TFFAT_INCASSI_REGISTRA& f) {
            typePeriodIntoList(f, QStringLiteral("01/12/2023"), QStringLiteral("31/01/2024"));
            tick(*f.ELENCO, rigaCheIniziaCon(*f.ELENCO, QStringLiteral("    7 del ")));
            forms.then<TFFAT_INCASSI_SCEGLI>([&](TFFAT_INCASSI_SCEGLI& s) {
                aperto = true;
                activate(s);
                utente(s);
                if (s.isVisible())
                    s.reject();
            });
            click(f.BCONF);
            activate(f);
            dopoLaConferma = checkListLinesToDate(*f.ELENCO);
        });
        EXPECT_TRUE(aperto);
    }

    TempFolder cartella;
    DialogScript forms;
    QStringList dopoLaConferma; // the list rebuilt after the chooser closed
};

// Each operation of each family over December 2023 and January 2024: both
// years' registers, the paid states it lists, the registers of the family and
// the number text of the invoice-number routine, with the list's caption and
// manual page.
TEST_F(IncassiRegistra, EachOperationListsItsFamilyAndPaidStatesOverThePeriod)
{
    struct Caso {
        int modo;
        const char* titolo;
        const char* etichetta;
        QStringList teste;
        bool numerazioneUnica = false;
    };
    const Caso casi[] = {
        {1, "Registra il pagamento delle fatture", "Fatture di vendita emesse dal",
         {"   40/1 del 20/12/2023", "    1/1 del 10/01/2024", "    2/2 del 12/01/2024", "    7 del 15/01/2024",
          "    9/4 del 20/01/2024", "   10/5 del 22/01/2024", "   11/B del 24/01/2024", "   12/B del 25/01/2024"}},
        {1, "Registra il pagamento delle fatture", "Fatture di vendita emesse dal",
         {"   40 del 20/12/2023", "    1 del 10/01/2024", "    2 del 12/01/2024", "    7 del 15/01/2024",
          "    9 del 20/01/2024", "   10 del 22/01/2024", "   11 del 24/01/2024", "   12 del 25/01/2024"},
         true},
        {2, "Modifica il pagamento delle fatture", "Fatture di vendita emesse dal",
         {"   55 del 28/12/2023", "    2/2 del 12/01/2024", "    7 del 15/01/2024", "    8 del 16/01/2024",
          "   12/B del 25/01/2024"}},
        {3, "Cancella il pagamento delle fatture", "Fatture di vendita emesse dal",
         {"   55 del 28/12/2023", "    2/2 del 12/01/2024", "    7 del 15/01/2024", "    8 del 16/01/2024",
          "   12/B del 25/01/2024"}},
        {4, "Registra il pagamento di acquisti e spese", "Documenti d'acquisto registrati dal",
         {"FA/118 del 17/01/2024", "2024-77 del 10/01/2024"}},
        {6, "Cancella il pagamento di acquisti e spese", "Documenti d'acquisto registrati dal",
         {"2024-77 del 10/01/2024"}},
        {7, "Registra il pagamento delle note di credito", "Note di credito emesse dal", {"    3 del 18/01/2024"}},
        {8, "Modifica il pagamento delle note di credito", "Note di credito emesse dal", {"    4 del 19/01/2024"}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.modo);
        SCOPED_TRACE(caso.numerazioneUnica ? "single numbering" : "a numbering per register");
        files::writeRecords(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("IMPFATTURE.DAT")),
                            std::vector<REC_TABELLA>{tabella(0, QStringLiteral("1  2     4  5  B  "), QString(), QString(), {},
                                                             [&](REC_TABELLA& t) {
                                                                 t.CHIRIF = caso.numerazioneUnica ? 1 : 0;
                                                             })});
        QStringList manuale;
        const auto primo = shell::setOpenHook([&](const QString& pagina) {
            manuale << pagina;
            return true;
        });
        usa(caso.modo, [&](TFFAT_INCASSI_REGISTRA& f) {
            click(f.BINFO);
            EXPECT_EQ(f.windowTitle(), QString::fromUtf8(caso.titolo));
            EXPECT_EQ(f.Label2->text(), QString::fromUtf8(caso.etichetta));
            EXPECT_EQ(buttonsOutOfReach(f), QStringList());
            typePeriodIntoList(f, QStringLiteral("01/12/2023"), QStringLiteral("31/01/2024"));
            EXPECT_EQ(checkListLinesToDate(*f.ELENCO), caso.teste);
            EXPECT_EQ(files::readRecords<REC_DOCUMENTO>(FILE_DOCUMENTI_INCASSI()).size(),
                      static_cast<std::size_t>(caso.teste.size()))
                << "one snapshot record per row";
        });
        shell::setOpenHook(primo);
        EXPECT_EQ(manuale, caso.modo <= 3 ? QStringList{INDIRIZZO_MANUALE + QStringLiteral("21.pdf")} : QStringList())
            << "the manual's page of the sales invoices only";
    }
}

// Whole rows: the four party fields each after a blank (an empty one leaves
// its blank), the supplier's number and date of a purchase.
TEST_F(IncassiRegistra, ARowShowsTheNumberTheDateAndTheFourPartyFields)
{
    usa(1, [&](TFFAT_INCASSI_REGISTRA& f) {
        typePeriodIntoList(f, QStringLiteral("01/01/2024"), QStringLiteral("12/01/2024"));
        EXPECT_EQ(checkListLines(*f.ELENCO), (QStringList{QStringLiteral("    1/1 del 10/01/2024 BAR BIANCHI DI BIANCHI LUCA "
                                                                "09876543210 "),
                                                 QStringLiteral("    2/2 del 12/01/2024 BIRRERIA DEL PONTE SRL  "
                                                                "01234567890 01234567890")}));
    });
    usa(4, [&](TFFAT_INCASSI_REGISTRA& f) {
        typePeriodIntoList(f, QStringLiteral("20/01/2024"), QStringLiteral("20/01/2024"));
        EXPECT_EQ(checkListLines(*f.ELENCO),
                  QStringList{QStringLiteral("FA/118 del 17/01/2024 MALTERIA ALPINA SPA  05555555555 ")})
            << "registered on 20/01, listed by the supplier's number and date";
    });
}

// The period proposed: from 60 days ago to today, both included.
TEST_F(IncassiRegistra, TheProposedPeriodIsTheLastSixtyDays)
{
    const QDate oggi = QDate::currentDate();
    const std::vector<std::pair<int, bool>> giorni = {{-61, false}, {-60, true}, {-1, true}, {0, true}, {1, false}};
    std::map<int, std::vector<REC_DOCUMENTO>> perAnno;
    std::int32_t numero = 100;
    for (const auto& [scarto, elencato] : giorni) {
        const QDate data = oggi.addDays(scarto);
        auto& documenti = perAnno[data.year()];
        documenti.push_back(documento(static_cast<std::int32_t>(documenti.size()) + 1, numero++,
                                      files::dayCountFromDate(data), [](REC_DOCUMENTO& d) { d.TIPO = 3; }));
    }
    for (const auto& [anno, documenti] : perAnno) {
        const QString percorso = registro(QString::number(anno), QStringLiteral("FATTURE_IMM"));
        files::ensureFolderTree(QFileInfo(percorso).path());
        files::writeRecords(percorso, documenti);
    }
    usa(1, [&](TFFAT_INCASSI_REGISTRA& f) {
        EXPECT_EQ(f.ALLADATA->text(), files::formatDayCount(files::dayCountFromDate(oggi)));
        EXPECT_EQ(f.DALLADATA->text(), files::formatDayCount(files::dayCountFromDate(oggi.addDays(-60))));
        EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
        QStringList attese;
        for (std::size_t i = 0; i < giorni.size(); ++i) {
            if (giorni[i].second)
                attese << QStringLiteral("  %1 del %2")
                              .arg(100 + static_cast<int>(i))
                              .arg(files::formatDayCount(files::dayCountFromDate(oggi.addDays(giorni[i].first))));
        }
        EXPECT_EQ(checkListLinesToDate(*f.ELENCO), attese);
    });
}

// The list is rebuilt only when a date or the party changes: leaving ALLADATA
// as it was keeps the ticks; a party picked filters, no party picked lists all.
TEST_F(IncassiRegistra, TheListIsRebuiltOnlyWhenADateOrThePartyChanges)
{
    usa(1, [&](TFFAT_INCASSI_REGISTRA& f) {
        typePeriodIntoList(f, QStringLiteral("01/12/2023"), QStringLiteral("31/01/2024"));
        tick(*f.ELENCO, 3);
        f.ALLADATA->setFocus();
        f.ELENCO->setFocus();
        EXPECT_TRUE(f.ELENCO->isChecked(3)) << "nothing changed: the same list";

        forms.then<TFLISTVIEW>(pickRecord(2));
        click(f.BLISTA);
        activate(f);
        EXPECT_EQ(f.FILTRO->text(), QStringLiteral("BAR BIANCHI DI BIANCHI LUCA ALBA CN 09876543210"));
        EXPECT_EQ(checkListLinesToDate(*f.ELENCO), (QStringList{QStringLiteral("    1/1 del 10/01/2024"),
                                                 QStringLiteral("    9/4 del 20/01/2024"),
                                                 QStringLiteral("   12/B del 25/01/2024")}));

        forms.then<TFLISTVIEW>(pickRecord(-1));
        click(f.BLISTA);
        activate(f);
        EXPECT_EQ(f.FILTRO->text(), QStringLiteral("TUTTI"));
        EXPECT_EQ(f.ELENCO->count(), 8);
        EXPECT_FALSE(f.ELENCO->isChecked(3)) << "rebuilt";
    });
}

// Two documents ticked: the payment form opens on each, for a new payment;
// "Esci" on the first skips the second; once confirmed, the list is rebuilt and a
// document paid in full is no longer offered.
TEST_F(IncassiRegistra, TheTickedDocumentsOpenThePaymentFormUntilEsci)
{
    for (const bool esci : {false, true}) {
        SCOPED_TRACE(esci ? "Esci on the first" : "Successivo, then a payment");
        ui::destroyForms();
        semina();
        MessageScript messaggi; // 10,00 over a document of no lines: the warning
        messaggi.allowUnscripted();
        QStringList aperti;
        usa(1, [&](TFFAT_INCASSI_REGISTRA& f) {
            typePeriodIntoList(f, QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024"));
            tick(*f.ELENCO, rigaCheIniziaCon(*f.ELENCO, QStringLiteral("    2/2 del ")));
            tick(*f.ELENCO, rigaCheIniziaCon(*f.ELENCO, QStringLiteral("    9/4 del ")));
            forms.then<TFFAT_INCASSI_DATI>([&](TFFAT_INCASSI_DATI& p) {
                activate(p);
                aperti << p.NUMDOC->text();
                EXPECT_EQ(p.windowTitle(), QStringLiteral("Incasso fattura")) << "a new payment";
                click(esci ? p.BABBANDONA : p.BSUCCESSIVO);
            });
            if (!esci) {
                forms.then<TFFAT_INCASSI_DATI>([&](TFFAT_INCASSI_DATI& p) {
                    activate(p);
                    aperti << p.NUMDOC->text();
                    chooseOption(*p.TIPORD, MODALITA_PAGAMENTO::CASSA);
                    p.SCONTB->setFocus();
                    typeText(p.SCONTB, QStringLiteral("10"));
                    p.NOTPAG->setFocus();
                    p.STATOP->setItemIndex(STATO_PAGAMENTO::SALDO - 1);
                    p.BCONF->setFocus();
                    click(p.BCONF);
                });
            }
            click(f.BCONF);
            activate(f);
            EXPECT_EQ(f.FILTRO->text(), QStringLiteral("TUTTI"));
            const QStringList dopo = checkListLinesToDate(*f.ELENCO);
            EXPECT_EQ(dopo.contains(QStringLiteral("    9/4 del 20/01/2024")), esci) << "paid in full: gone";
            EXPECT_TRUE(dopo.contains(QStringLiteral("    2/2 del 12/01/2024")));
        });
        EXPECT_EQ(aperti, esci ? QStringList{QStringLiteral("2/2")}
                               : (QStringList{QStringLiteral("2/2"), QStringLiteral("9/4")}));
    }
}

// A confirmation with nothing ticked, on the list and on the chooser.
TEST_F(IncassiRegistra, AConfirmationWithNothingTickedSaysWhatToTick)
{
    MessageScript messaggi;
    messaggi.allowUnscripted();
    usa(1, [&](TFFAT_INCASSI_REGISTRA& f) {
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("ELENCO"));
    });
    EXPECT_EQ(messaggi.texts(), QStringList{QStringLiteral("Selezionare almeno un documento")});

    scegliPagamenti(3, [&](TFFAT_INCASSI_SCEGLI& s) {
        click(s.BCONF);
        EXPECT_TRUE(s.isVisible());
        EXPECT_EQ(focusedControl(s), QStringLiteral("ELENCO"));
    });
    EXPECT_EQ(messaggi.texts(), (QStringList{QStringLiteral("Selezionare almeno un documento"),
                                             QStringLiteral("Selezionare almeno un pagamento")}));
    EXPECT_EQ(numeri(PAGAMENTI_7()), (std::vector<std::int32_t>{1, 2, 3}));
}

// What the chooser shows of invoice 7 and its three payments, and the snapshot
// of them it keeps.
TEST_F(IncassiRegistra, TheChooserShowsTheDocumentAndItsPaymentsWithTheirModes)
{
    scegliPagamenti(3, [&](TFFAT_INCASSI_SCEGLI& s) {
        EXPECT_EQ(s.windowTitle(), QStringLiteral("Scegli il pagamento"));
        EXPECT_EQ(s.Label2->text(), QStringLiteral("Cliente"));
        EXPECT_EQ(s.NUMDOC->text(), QStringLiteral("7"));
        EXPECT_EQ(s.DATDOC->text(), QStringLiteral("15/01/2024"));
        EXPECT_EQ(s.TOTFAT->text(), QStringLiteral("122,00"));
        EXPECT_EQ(s.CLIENTE->toPlainText(),
                  QStringLiteral("BIRRERIA DEL PONTE SRL\nVIA ROMA 5\n14100 ASTI AT\nP.IVA:IT01234567890 - 01234567890"));
        EXPECT_EQ(checkListLines(*s.ELENCO), (QStringList{QStringLiteral("01/02/2024 02/02/2024 bonifico 20,00€ PRIMO"),
                                                 QStringLiteral("05/02/2024 05/02/2024 cassa 30,00€ "),
                                                 QStringLiteral("01/03/2024 04/03/2024 altro 40,50€ TERZO")}));
        EXPECT_EQ(readBytes(FILE_PAGAMENTI_INCASSI()), readBytes(PAGAMENTI_7()));
        EXPECT_EQ(focusedControl(s), QStringLiteral("ELENCO"));
        EXPECT_EQ(buttonsOutOfReach(s), QStringList());
    });
}

// Cancelling some of the three payments keeps the others with their numbers in
// their order and the paid state; cancelling all of them sets it to none.
TEST_F(IncassiRegistra, CancellingKeepsTheOtherPaymentsAndClearsTheStateWhenNoneIsLeft)
{
    struct Caso {
        const char* nome;
        std::vector<int> spuntate;
        std::vector<std::int32_t> restano;
        std::int32_t stato;
    };
    const Caso casi[] = {
        {"the second", {1}, {1, 3}, STATO_PAGAMENTO::ACCONTO},
        {"the first and the third", {0, 2}, {2}, STATO_PAGAMENTO::ACCONTO},
        {"all three", {0, 1, 2}, {}, STATO_PAGAMENTO::NESSUNO},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        ui::destroyForms();
        semina();
        const auto prima = files::readRecords<REC_PAGAMENTO>(PAGAMENTI_7());
        scegliPagamenti(3, [&](TFFAT_INCASSI_SCEGLI& s) {
            for (int riga : caso.spuntate)
                tick(*s.ELENCO, riga);
            click(s.BCONF);
            EXPECT_FALSE(s.isVisible());
        });
        const auto dopo = files::readRecords<REC_PAGAMENTO>(PAGAMENTI_7());
        EXPECT_EQ(numeri(PAGAMENTI_7()), caso.restano);
        for (const REC_PAGAMENTO& p : dopo) {
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&p), sizeof p),
                      QByteArray(reinterpret_cast<const char*>(&prima[static_cast<std::size_t>(p.NUMERO_PAGAMENTO - 1)]),
                                 sizeof p))
                << "payment " << p.NUMERO_PAGAMENTO << " kept as it was";
        }
        EXPECT_EQ(stato(FATTURA_7(), 1), caso.stato);
        EXPECT_TRUE(files::fileExists(PAGAMENTI_7()));
        EXPECT_EQ(dopoLaConferma.contains(QStringLiteral("    7 del 15/01/2024")),
                  caso.stato != STATO_PAGAMENTO::NESSUNO)
            << "a document left without payments leaves the list of cancellations";
    }
}

// Modify: the payment form opens on each ticked payment in modification of it;
// "Esci" on the first skips the second payment and every later document.
TEST_F(IncassiRegistra, ModifyingOpensThePaymentFormOnEachTickedPaymentUntilEsci)
{
    for (const bool esci : {false, true}) {
        SCOPED_TRACE(esci ? "Esci on the first" : "Successivo on the first");
        ui::destroyForms();
        semina();
        QStringList importi;
        usa(2, [&](TFFAT_INCASSI_REGISTRA& f) {
            typePeriodIntoList(f, QStringLiteral("01/12/2023"), QStringLiteral("31/01/2024"));
            tick(*f.ELENCO, rigaCheIniziaCon(*f.ELENCO, QStringLiteral("    7 del ")));
            tick(*f.ELENCO, rigaCheIniziaCon(*f.ELENCO, QStringLiteral("    8 del ")));
            forms.then<TFFAT_INCASSI_SCEGLI>([&](TFFAT_INCASSI_SCEGLI& s) {
                activate(s);
                tick(*s.ELENCO, 0);
                tick(*s.ELENCO, 2);
                forms.then<TFFAT_INCASSI_DATI>([&](TFFAT_INCASSI_DATI& p) {
                    activate(p);
                    EXPECT_EQ(p.windowTitle(), QStringLiteral("Modifica Incasso fattura"));
                    importi << p.SCONTB->text();
                    click(esci ? p.BABBANDONA : p.BSUCCESSIVO);
                });
                if (!esci) {
                    forms.then<TFFAT_INCASSI_DATI>([&](TFFAT_INCASSI_DATI& p) {
                        activate(p);
                        importi << p.SCONTB->text();
                        click(p.BSUCCESSIVO);
                    });
                    // invoice 8, the next document ticked
                    forms.then<TFFAT_INCASSI_SCEGLI>([&](TFFAT_INCASSI_SCEGLI& s8) {
                        importi << s8.NUMDOC->text();
                        s8.reject();
                    });
                }
                click(s.BCONF);
            });
            click(f.BCONF);
        });
        EXPECT_EQ(importi, esci ? QStringList{QStringLiteral("20,00")}
                                : (QStringList{QStringLiteral("20,00"), QStringLiteral("40,50"), QStringLiteral("8")}));
        EXPECT_EQ(numeri(PAGAMENTI_7()), (std::vector<std::int32_t>{1, 2, 3}));
    }
}

// A cancellation that fails at any write step leaves the payments file and the
// register as they were, byte for byte; the chooser stays open.
TEST_F(IncassiRegistra, ACancellationThatFailsAtAnyStepLeavesThePaymentsAndTheRegister)
{
    std::vector<bool> aperto;
    expectEveryFailingStepLeavesTheFiles(semina, [&](const std::function<void()>& primaDiScrivere) {
        REGISTRA_FORMS_SALES();
        INTERROMPI = false;
        int passi = 0;
        DialogScript script;
        useFromMenu<TFFAT_INCASSI_REGISTRA>(script, AZIONI.at(3), [&](TFFAT_INCASSI_REGISTRA& f) {
            typePeriodIntoList(f, QStringLiteral("01/12/2023"), QStringLiteral("31/01/2024"));
            tick(*f.ELENCO, rigaCheIniziaCon(*f.ELENCO, QStringLiteral("    7 del ")));
            script.then<TFFAT_INCASSI_SCEGLI>([&](TFFAT_INCASSI_SCEGLI& s) {
                activate(s);
                s.BTUTTI->click();
                passi = writeStepsOf(primaDiScrivere, [&] { click(s.BCONF); });
                aperto.push_back(s.isVisible());
                if (s.isVisible())
                    s.reject();
            });
            click(f.BCONF);
        });
        ui::destroyForms();
        return passi;
    });
    ASSERT_GE(aperto.size(), 2u);
    EXPECT_FALSE(aperto.front());
    for (std::size_t i = 1; i < aperto.size(); ++i)
        EXPECT_TRUE(aperto[i]) << "failed at step " << i;
}

// A cancellation of every payment killed after its first write step: the next
// start puts the payments file and the register back as they were.
TEST_F(IncassiRegistra, ACancellationKilledHalfWayIsUndoneAtTheNextStart)
{
    const REC_DOCUMENTO d = files::readRecords<REC_DOCUMENTO>(FATTURA_7()).front();
    expectAProcessKilledHalfWayIsUndoneAtTheNextStart(
        cartella.path(), [&] { dati::CANCELLA_PAGAMENTI(d, {1, 2, 3}); }, 1);
}

// The cancellation of payments of a document no longer in its register writes
// nothing and says so.
TEST_F(IncassiRegistra, PaymentsOfADocumentGoneFromItsRegisterAreNotCancelled)
{
    REC_DOCUMENTO d = files::readRecords<REC_DOCUMENTO>(FATTURA_7()).front();
    const auto prima = folderSnapshot(cartella.path());
    d.ID = 99;
    EXPECT_EQ(dati::CANCELLA_PAGAMENTI(d, {1, 2, 3}), dati::EsitoPagamento::CANCELLAZIONE_SENZA_DOCUMENTO);
    EXPECT_EQ(folderSnapshot(cartella.path()), prima);
}

} // namespace test_incassi_registra
