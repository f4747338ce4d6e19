// The empties returns from their menu road and from the chooser's modification:
// where a return lands in its year's file and with which id, the customer's
// heading, the input refused with nothing written, the duplicate warning, a
// modification that changes year and keeps its note, and the save that fails or
// dies half way leaving every file as it was.

#include "stock/UFORMS_STOCK.h"
#include "stock/UPROD_VUOTI_MOV.h"

#include "core/UAZIONI.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGESTORI_AZIONI.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QDate>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

// A namespace of its own: the test files of a program are compiled in batches.
namespace test_vuoti {

constexpr int REGISTRA_RESO_VUOTI = 306; // "Vuoti a rendere > Registra Reso Vuoti"
const double GIORNO = giorno(2026, 3, 10);

constexpr std::int32_t ROSSI = 1;   // a seat, a second name line, fiscal code and VAT number
constexpr std::int32_t BIANCHI = 2; // no seat, no fiscal code, no VAT number

std::vector<REC_ARTICOLO> resi(const QString& anno = QStringLiteral("2026"))
{
    return files::readRecords<REC_ARTICOLO>(FILE_VUOTI(anno));
}

std::vector<std::int32_t> ids(const std::vector<REC_ARTICOLO>& records)
{
    std::vector<std::int32_t> out;
    for (const REC_ARTICOLO& r : records)
        out.push_back(r.ID);
    return out;
}

// A return as stored: the empty's code and description with the note, the customer's name.
REC_ARTICOLO reso(std::int32_t id, double data, std::int32_t cliente, const char* codice, double quantita,
                  const char* descrizione = "Fusto da 20 litri")
{
    return record<REC_ARTICOLO>(id, [&](REC_ARTICOLO& r) {
        r.DATA = data;
        r.ID_RIFERIMENTO = cliente;
        r.CODICE = codice;
        r.QUANTITA = quantita;
        r.DESCRIZIONE = descrizione;
        r.TIPO_BIRRA = cliente == ROSSI ? "BIRRERIA ROSSI" : "BAR BIANCHI";
    });
}

// Two customers, the empties table, and 2026's returns with the ids 1, 2 and 5:
// one the day before GIORNO, one the day after.
void semina()
{
    files::writeRecords(PERCORSO_DITTE(), std::vector<REC_DITTA>{
                                              ditta(ROSSI, "BIRRERIA ROSSI",
                                                    [](REC_DITTA& r) {
                                                        r.DENOM2 = "DI MARIO ROSSI";
                                                        r.CODFIS = "RSSMRA70A01L219X";
                                                        r.IDPIVA = "IT";
                                                        r.PARIVA = "01234567890";
                                                    }),
                                              ditta(BIANCHI, "BAR BIANCHI"),
                                          });
    files::writeRecords(PERCORSO_SEDE_LEGALE(ROSSI), std::vector<REC_SEDE>{sede(0, "BIRRERIA ROSSI", [](REC_SEDE& s) {
                            s.INDIRI = "VIA ROMA";
                            s.NUMCIV = "12";
                            s.CODPST = "10121";
                            s.LOCALI = "TORINO";
                            s.PROVIN = "TO";
                        })});
    files::writeRecords(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("VUOTI.TAB")),
                        std::vector<REC_TABELLA>{tabella(4, "CASSA24", "Cassa da 24 bottiglie"),
                                                 tabella(7, "FUSTO20", "Fusto da 20 litri")});
    files::writeRecords(FILE_VUOTI(QStringLiteral("2026")),
                        std::vector<REC_ARTICOLO>{reso(2, GIORNO - 1, BIANCHI, "CASSA24", 1),
                                                  reso(5, GIORNO - 1, ROSSI, "FUSTO20", 2),
                                                  reso(1, GIORNO + 1, ROSSI, "CASSA24", 3)});
}

struct Reso {
    double data = GIORNO;
    QString dataTesto; // typed in place of the date when not empty
    const char* codice = "FUSTO20";
    const char* quantita = "4";
    const char* nota = "RITIRO AUTISTA";
};

std::vector<QString> testi(const MessageScript& messaggi)
{
    std::vector<QString> out;
    for (const auto& r : messaggi.requests())
        out.push_back(r.text);
    return out;
}

// What the user types and the confirmation; the messages shown are returned.
// A key in the note, the last field, takes the form out of its busy state.
std::vector<QString> conferma(TFPROD_VUOTI_MOV& f, const Reso& r)
{
    if (r.dataTesto.isEmpty())
        f.DOUBL1->setDayCount(r.data);
    else
        f.DOUBL1->setText(r.dataTesto);
    f.CODICE->setText(QString::fromLatin1(r.codice));
    f.QUANTI->setText(QString::fromLatin1(r.quantita));
    f.DESCOD->setFocus();
    typeText(f.DESCOD, QStringLiteral("X"));
    f.DESCOD->setText(QString::fromLatin1(r.nota));
    MessageScript messaggi;
    messaggi.allowUnscripted();
    click(f.BCONF);
    return testi(messaggi);
}

class ResoVuoti : public testing::Test {
protected:
    void SetUp() override { REGISTRA_FORMS_STOCK(); }
    void TearDown() override { ui::destroyForms(); }

    // The form opened from "Registra Reso Vuoti": the customer list opens at once
    // and `cliente` is picked (-1: none), then the user goes on.
    static void nuovo(std::int32_t cliente, const std::function<void(TFPROD_VUOTI_MOV&)>& utente)
    {
        DialogScript forms;
        forms
            .then<TFPROD_VUOTI_MOV>([&](TFPROD_VUOTI_MOV& f) {
                activate(f);
                utente(f);
                if (f.isVisible())
                    click(f.BABBANDONA);
            })
            .then<TFLISTVIEW>(pickRecord(cliente));
        ESEGUI_GESTORE(*CERCA_AZIONE(REGISTRA_RESO_VUOTI));
    }

    // The form opened by the movement chooser for that return; `prima` answers
    // what the form opens while it is shown.
    static void modifica(const REC_ARTICOLO& vecchio, const std::function<void(TFPROD_VUOTI_MOV&)>& utente,
                         const std::function<void(DialogScript&)>& prima = {})
    {
        ARTICOLO_IN_MODIFICA = vecchio;
        DialogScript forms;
        forms.then<TFPROD_VUOTI_MOV>([&](TFPROD_VUOTI_MOV& f) {
            activate(f);
            utente(f);
            if (f.isVisible())
                click(f.BABBANDONA);
        });
        if (prima)
            prima(forms);
        MOSTRA_FORM(QStringLiteral("FPROD_VUOTI_MOV"));
    }

    QString magazzino() const { return files::joinPath(cartella.path(), QStringLiteral("MAGAZZINO")); }

    TempFolder cartella;
};

TEST_F(ResoVuoti, TwoReturnsOfOneDayStandNewestFirstWithTheNextIdsAndTheCustomerAndDateStay)
{
    semina();
    nuovo(ROSSI, [](TFPROD_VUOTI_MOV& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("RIENTRO VUOTI a RENDERE"));
        EXPECT_EQ(f.DOUBL1->text(), files::formatDayCount(files::dayCountFromDate(QDate::currentDate())));
        EXPECT_EQ(f.INTESTATARIO->toPlainText(), QStringLiteral("BIRRERIA ROSSI\nDI MARIO ROSSI\nVIA ROMA 12\n"
                                                                "10121 TORINO TO\nCodice Fiscale RSSMRA70A01L219X   "
                                                                "Partita IVA IT01234567890"));
        EXPECT_TRUE(conferma(f, {}).empty());
        EXPECT_TRUE(conferma(f, {GIORNO, {}, "CASSA24", "-3", ""}).empty()) << "a negative quantity is taken";

        // ready for the next return of the same customer and day
        for (const QString& vuoto : {f.CODICE->text(), f.DESC->toPlainText(), f.QUANTI->text(), f.DESCOD->text()})
            EXPECT_EQ(vuoto, QString());
        EXPECT_EQ(f.DOUBL1->dayCount(), GIORNO);
        EXPECT_TRUE(f.INTESTATARIO->toPlainText().startsWith(QStringLiteral("BIRRERIA ROSSI\n")));

        // one confirmation saves one return: the next needs a key first
        MessageScript nessuno;
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("DOUBL1"));
    });

    const auto scritti = resi();
    EXPECT_EQ(ids(scritti), (std::vector<std::int32_t>{2, 5, 7, 6, 1}))
        << "the day's newest first, after the returns of the day before, before those of the day after";
    const REC_ARTICOLO& fusto = scritti[3];
    EXPECT_EQ(fusto.DATA, GIORNO);
    EXPECT_EQ(fusto.ID_RIFERIMENTO, ROSSI);
    EXPECT_EQ(fusto.CODICE.text().trimmed(), QStringLiteral("FUSTO20"));
    EXPECT_EQ(fusto.QUANTITA, 4);
    EXPECT_EQ(fusto.TIPO_BIRRA.text().trimmed(), QStringLiteral("BIRRERIA ROSSI"));
    EXPECT_EQ(fusto.DESCRIZIONE.text().trimmed(), QStringLiteral("Fusto da 20 litri RITIRO AUTISTA"));
    EXPECT_EQ(fusto.DESCRIZIONE.length(), 250u) << "stored filled with blanks";
    EXPECT_EQ(fusto.EAN13.text().trimmed(), QString()) << "nothing else of the record is filled";
    EXPECT_EQ(fusto.TIPO_MOVIMENTO, 0);
    EXPECT_EQ(scritti[2].QUANTITA, -3);
    EXPECT_EQ(scritti[2].DESCRIZIONE.text().trimmed(), QStringLiteral("Cassa da 24 bottiglie"));
}

// A return into a year with no file yet starts it with id 1; a name longer than
// the record's 50 characters is cut.
TEST_F(ResoVuoti, TheFirstReturnOfAYearTakesId1AndTheNameIsCutTo50)
{
    semina();
    const QString lungo = QStringLiteral("BIRRERIA ROSSI E FIGLI SOCIETA' IN ACCOMANDITA SEMPLICE DI TORINO");
    files::writeRecords(PERCORSO_DITTE(), std::vector<REC_DITTA>{ditta(ROSSI, lungo)});
    nuovo(ROSSI, [](TFPROD_VUOTI_MOV& f) { EXPECT_TRUE(conferma(f, {giorno(2027, 1, 4)}).empty()); });
    const auto scritti = resi(QStringLiteral("2027"));
    ASSERT_EQ(scritti.size(), 1u);
    EXPECT_EQ(scritti[0].ID, 1);
    EXPECT_EQ(scritti[0].TIPO_BIRRA.text(), lungo.left(50));
}

TEST_F(ResoVuoti, TheHeadingHasALineForEachPartOfTheCustomerThatIsThere)
{
    struct Caso {
        const char* nome;
        Campi<REC_DITTA> ditta;
        bool sede;
        QString intestazione;
    };
    const Caso casi[] = {
        {"no fiscal code, no VAT number, no seat: an empty last line", [](REC_DITTA&) {}, false,
         QStringLiteral("BAR BIANCHI\n")},
        {"a fiscal code alone, a seat without a street",
         [](REC_DITTA& r) { r.CODFIS = "BNCLGU80A01F205Z"; }, true,
         QStringLiteral("BAR BIANCHI\n20100 MILANO MI\nCodice Fiscale BNCLGU80A01F205Z   ")},
        {"a VAT number alone", [](REC_DITTA& r) { r.PARIVA = "09876543210"; }, false,
         QStringLiteral("BAR BIANCHI\nPartita IVA 09876543210")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TempFolder dati;
        semina();
        files::writeRecords(PERCORSO_DITTE(), std::vector<REC_DITTA>{ditta(BIANCHI, "BAR BIANCHI", c.ditta)});
        if (c.sede)
            files::writeRecords(PERCORSO_SEDE_LEGALE(BIANCHI), std::vector<REC_SEDE>{sede(0, "", [](REC_SEDE& s) {
                                    s.CODPST = "20100XX";
                                    s.LOCALI = "MILANO";
                                    s.PROVIN = "MI";
                                })});
        nuovo(BIANCHI, [&](TFPROD_VUOTI_MOV& f) { EXPECT_EQ(f.INTESTATARIO->toPlainText(), c.intestazione); });
        ui::destroyForms();
    }
}

TEST_F(ResoVuoti, RefusedInputShowsItsMessageKeepsTheFocusThereAndWritesNothing)
{
    struct Caso {
        const char* nome;
        Reso reso;
        std::int32_t cliente;
        QString messaggio;
        QString campo;
    };
    const Caso casi[] = {
        {"an unknown code", {GIORNO, {}, "FUSTO30"}, ROSSI, QStringLiteral("codice sconosciuto"),
         QStringLiteral("CODICE")},
        {"an unknown code is told before a wrong date", {0, QStringLiteral("31/02/2026"), "FUSTO30"}, ROSSI,
         QStringLiteral("codice sconosciuto"), QStringLiteral("CODICE")},
        {"an unreadable date", {0, QStringLiteral("31/02/2026")}, ROSSI, QStringLiteral("Data errata"),
         QStringLiteral("DOUBL1")},
        {"a year the files do not keep", {giorno(2040, 3, 10)}, ROSSI, QStringLiteral("Data errata"),
         QStringLiteral("DOUBL1")},
        {"no customer chosen", {}, -1, QStringLiteral("Scegli il TITOLARE"), QStringLiteral("BCONF")},
        {"a quantity of 0", {GIORNO, {}, "FUSTO20", "0"}, ROSSI, QStringLiteral("quantità obbligatoria"),
         QStringLiteral("QUANTI")},
        {"no quantity", {GIORNO, {}, "FUSTO20", ""}, ROSSI, QStringLiteral("quantità obbligatoria"),
         QStringLiteral("QUANTI")},
        {"a quantity that rounds to 0", {GIORNO, {}, "FUSTO20", "0,000004"}, ROSSI,
         QStringLiteral("quantità obbligatoria"), QStringLiteral("QUANTI")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TempFolder dati;
        semina();
        const auto prima = folderSnapshot(files::joinPath(dati.path(), QStringLiteral("MAGAZZINO")));
        nuovo(c.cliente, [&](TFPROD_VUOTI_MOV& f) {
            EXPECT_EQ(conferma(f, c.reso), std::vector<QString>{c.messaggio});
            EXPECT_EQ(focusedControl(f), c.campo);
            EXPECT_FALSE(f.untouched()) << "the user corrects and confirms again";
        });
        EXPECT_EQ(folderSnapshot(files::joinPath(dati.path(), QStringLiteral("MAGAZZINO"))), prima);
        ui::destroyForms();
    }
}

// The customer picked is looked up again at the confirmation: another
// workstation may have deleted him.
TEST_F(ResoVuoti, ACustomerDeletedSinceHeWasPickedIsRefused)
{
    semina();
    const auto prima = folderSnapshot(magazzino());
    nuovo(ROSSI, [](TFPROD_VUOTI_MOV& f) {
        files::writeRecords(PERCORSO_DITTE(), std::vector<REC_DITTA>{ditta(BIANCHI, "BAR BIANCHI")});
        EXPECT_EQ(conferma(f, {}), std::vector<QString>{QStringLiteral("Scegli il TITOLARE")});
        EXPECT_EQ(f.INTESTATARIO->toPlainText(), QString());
    });
    EXPECT_EQ(folderSnapshot(magazzino()), prima);
}

TEST_F(ResoVuoti, TheSameReturnTwiceIsWarnedAndSavedTwice)
{
    semina();
    nuovo(ROSSI, [](TFPROD_VUOTI_MOV& f) {
        EXPECT_TRUE(conferma(f, {GIORNO, {}, "FUSTO20", "4", "UNO"}).empty());
        EXPECT_EQ(conferma(f, {GIORNO, {}, "FUSTO20", "4", "DUE"}),
                  std::vector<QString>{QStringLiteral("Attenzione in memoria è presente un movimento uguale")});
        EXPECT_TRUE(conferma(f, {GIORNO, {}, "FUSTO20", "4,0001", "TRE"}).empty()) << "another quantity";
        EXPECT_TRUE(conferma(f, {GIORNO + 1, {}, "FUSTO20", "4", "QUATTRO"}).empty()) << "another day";
    });
    EXPECT_EQ(resi().size(), 7u);
}

// Leaving a field checks it once the user typed (Enter is a key too): a wrong date keeps the focus
// without a word, an unknown code opens the empties list, whose pick fills the
// code and its description, a quantity of 0 is told.
TEST_F(ResoVuoti, LeavingAFieldChecksItOnlyOnceTheUserTyped)
{
    semina();
    nuovo(ROSSI, [](TFPROD_VUOTI_MOV& f) {
        MessageScript messaggi;
        f.DOUBL1->setText(QStringLiteral("32/01/2026"));
        f.DOUBL1->setFocus();
        pressTab(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE")) << "the form's own filling is not checked";

        f.DOUBL1->setFocus();
        typeText(f.DOUBL1, QStringLiteral("1"));
        f.DOUBL1->setText(QStringLiteral("32/01/2026"));
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("DOUBL1"));
        f.DOUBL1->setDayCount(GIORNO);
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));

        typeText(f.CODICE, QStringLiteral("FUSTO"));
        QStringList offerti;
        DialogScript lista;
        lista.then<TFLISTVIEW>([&](TFLISTVIEW& l) {
            for (const REC_TABELLA& t : files::readRecords<REC_TABELLA>(PERCORSO_ELENCO))
                offerti << t.STR200.text().trimmed();
            pickRecord(4)(l);
        });
        pressEnter(f);
        EXPECT_EQ(offerti, (QStringList{QStringLiteral("CASSA24"), QStringLiteral("FUSTO20")}));
        EXPECT_EQ(f.CODICE->text(), QStringLiteral("CASSA24"));
        EXPECT_EQ(f.DESC->toPlainText(), QStringLiteral("Cassa da 24 bottiglie"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));

        pressEnter(f);
        typeText(f.QUANTI, QStringLiteral("0"));
        messaggi.allowUnscripted();
        pressEnter(f);
        EXPECT_EQ(testi(messaggi), std::vector<QString>{QStringLiteral("quantità obbligatoria")});
        EXPECT_EQ(focusedControl(f), QStringLiteral("QUANTI"));
    });
}

// A return of 31/12/2025 moved to 02/01/2026: out of 2025's file, into 2026's
// with the id after its highest; its note comes back without the empty's
// description, so saving it does not put the description in front twice.
TEST_F(ResoVuoti, AReturnMovedIntoTheNextYearChangesFileAndIdAndKeepsItsNote)
{
    semina();
    const double fineAnno = giorno(2025, 12, 31);
    const REC_ARTICOLO vecchio = reso(3, fineAnno, ROSSI, "FUSTO20", 6, "Fusto da 20 litri RESO PARZIALE");
    const REC_ARTICOLO altro = reso(4, fineAnno, BIANCHI, "FUSTO20", 6);
    files::writeRecords(FILE_VUOTI(QStringLiteral("2025")), std::vector<REC_ARTICOLO>{altro, vecchio});
    modifica(dati::trimmed(vecchio), [](TFPROD_VUOTI_MOV& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Modifica RIENTRO VUOTI a RENDERE"));
        EXPECT_EQ(f.DESCOD->text(), QStringLiteral("RESO PARZIALE"));
        EXPECT_EQ(f.QUANTI->text(), QStringLiteral("6"));
        EXPECT_EQ(f.DESC->toPlainText(), QStringLiteral("Fusto da 20 litri"));
        EXPECT_TRUE(f.INTESTATARIO->toPlainText().startsWith(QStringLiteral("BIRRERIA ROSSI\n")));
        EXPECT_EQ(focusedControl(f), QStringLiteral("DOUBL1"));
        f.DOUBL1->setDayCount(giorno(2026, 1, 2));
        MessageScript nessuno; // no duplicate warning for a modification
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible()) << "a modification closes the form";
    });

    const auto rimasti = resi(QStringLiteral("2025"));
    EXPECT_EQ(ids(rimasti), std::vector<std::int32_t>{4});
    const auto scritti = resi();
    EXPECT_EQ(ids(scritti), (std::vector<std::int32_t>{6, 2, 5, 1}));
    EXPECT_EQ(scritti[0].DATA, giorno(2026, 1, 2));
    EXPECT_EQ(scritti[0].QUANTITA, 6);
    EXPECT_EQ(scritti[0].DESCRIZIONE.text().trimmed(), QStringLiteral("Fusto da 20 litri RESO PARZIALE"));

    // shown again, modified in its own year: the note is still the note
    modifica(dati::trimmed(scritti[0]), [](TFPROD_VUOTI_MOV& f) {
        EXPECT_EQ(f.DESCOD->text(), QStringLiteral("RESO PARZIALE"));
        f.QUANTI->setText(QStringLiteral("-3"));
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(ids(resi()), (std::vector<std::int32_t>{6, 2, 5, 1})) << "its old id was the highest, and went first";
    EXPECT_EQ(resi()[0].QUANTITA, -3);
    EXPECT_EQ(resi()[0].DESCRIZIONE.text().trimmed(), QStringLiteral("Fusto da 20 litri RESO PARZIALE"));
}

// Where a modification leaves the focus, or what it opens, by what the checks
// of the shown return find.
TEST_F(ResoVuoti, AModificationChecksTheReturnShownAndGoesWhereItIsWrong)
{
    struct Caso {
        const char* nome;
        REC_ARTICOLO reso;
        bool listaClienti;
        QString campo;
        QString nota;
    };
    const Caso casi[] = {
        {"all well", reso(1, GIORNO + 1, ROSSI, "CASSA24", 3, "Cassa da 24 bottiglie"), false,
         QStringLiteral("DOUBL1"), QString()},
        {"a customer no longer there: the list opens", reso(1, GIORNO + 1, 9, "CASSA24", 3), true,
         QStringLiteral("DOUBL1"), QStringLiteral("Fusto da 20 litri")},
        {"an empty no longer in the table", reso(1, GIORNO + 1, ROSSI, "BOTTE", 3, "Botte VECCHIA"), false,
         QStringLiteral("CODICE"), QStringLiteral("Botte VECCHIA")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TempFolder cartellaCaso;
        semina();
        bool listaAperta = false;
        modifica(
            dati::trimmed(c.reso),
            [&](TFPROD_VUOTI_MOV& f) {
                EXPECT_EQ(focusedControl(f), c.campo);
                EXPECT_EQ(f.DESCOD->text(), c.nota);
                EXPECT_FALSE(f.untouched()) << "a modification can be confirmed as shown";
            },
            [&](DialogScript& forms) {
                if (c.listaClienti)
                    forms.then<TFLISTVIEW>([&](TFLISTVIEW& l) {
                        listaAperta = true;
                        EXPECT_TRUE(PERCORSO_ELENCO.endsWith(QStringLiteral("DITTE.DAT")));
                        pickRecord(-1)(l);
                    });
            });
        EXPECT_EQ(listaAperta, c.listaClienti);
        ui::destroyForms();
    }
}

// Another workstation deleted the return while it was being modified: it is not
// made again, and nothing is written.
TEST_F(ResoVuoti, AReturnDeletedMeanwhileIsToldAndNothingIsWritten)
{
    semina();
    const auto prima = folderSnapshot(magazzino());
    struct Caso {
        const char* nome;
        REC_ARTICOLO reso;
    };
    const Caso casi[] = {
        {"no return of that id", reso(9, GIORNO + 1, ROSSI, "CASSA24", 3)},
        {"its id went to another return", reso(1, GIORNO + 1, BIANCHI, "FUSTO20", 3)},
        {"its year has no file", reso(1, giorno(2024, 5, 5), ROSSI, "CASSA24", 3)},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        modifica(dati::trimmed(c.reso), [](TFPROD_VUOTI_MOV& f) {
            f.QUANTI->setText(QStringLiteral("12"));
            MessageScript messaggi;
            messaggi.allowUnscripted();
            click(f.BCONF);
            ASSERT_EQ(messaggi.requests().size(), 1u);
            EXPECT_TRUE(messaggi.requests()[0].text.startsWith(QStringLiteral("Il movimento da modificare")));
            EXPECT_FALSE(f.isVisible());
        });
        EXPECT_EQ(folderSnapshot(magazzino()), prima);
    }
}

TEST_F(ResoVuoti, AModificationThatFailsAtAnyWriteLeavesEveryFileAsItWasAndTheFormOpen)
{
    const REC_ARTICOLO vecchio = reso(3, giorno(2025, 12, 31), ROSSI, "FUSTO20", 6);
    const auto seme = [&] {
        semina();
        files::writeRecords(FILE_VUOTI(QStringLiteral("2025")), std::vector<REC_ARTICOLO>{vecchio});
    };
    expectEveryFailingStepLeavesTheFiles(seme, [&](const std::function<void()>& scrive) {
        int passi = 0;
        modifica(dati::trimmed(vecchio), [&](TFPROD_VUOTI_MOV& f) {
            f.DOUBL1->setDayCount(GIORNO);
            f.DESCOD->setText(QStringLiteral("NOTA NUOVA"));
            passi = writeStepsOf(scrive, [&] { click(f.BCONF); });
            if (f.isVisible()) {
                EXPECT_EQ(f.DESCOD->text(), QStringLiteral("NOTA NUOVA")) << "what was typed stays";
                EXPECT_FALSE(f.untouched()) << "ready for another try";
            }
        });
        return passi;
    });
}

TEST_F(ResoVuoti, AProcessKilledHalfWayThroughAModificationIsUndoneAtTheNextStart)
{
    semina();
    const REC_ARTICOLO vecchio = resi()[0];
    expectAProcessKilledHalfWayIsUndoneAtTheNextStart(
        cartella.path(),
        [&] {
            REC_ARTICOLO nuovo = vecchio;
            nuovo.DATA = giorno(2027, 1, 1);
            dati::SALVA_RESO_VUOTI(nuovo, vecchio);
        },
        3);
}

} // namespace test_vuoti
