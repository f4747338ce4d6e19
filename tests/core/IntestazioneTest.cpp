// The company header form, driven as a user drives it: the header and the logo
// are read back from DATI_GEN afterwards.

#include "core/UFORMS_CORE.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UINTESTAZIONE.h"
#include "core/ULISTVIEW.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/BitmapImage.h"
#include "platform/ui/ListView.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordImage.h"
#include "tests/support/RecordLayouts.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <cstring>
#include <functional>
#include <optional>
#include <vector>

using files::joinPath;

namespace {

// "Intestazione del birrificio" of the main menu.
constexpr int AZIONE_INTESTAZIONE = 3;

const QString IBAN = QStringLiteral("IT60X0542811101000000123456");
// In no table until a test inserts it, unlike IBAN, which the fixture writes to CCAZIENDA.TAB. The
// tests rely on that difference: a saved header keeps its account only when the table holds it.
const QString IBAN_NUOVO = QStringLiteral("IT02L1234512345123456789012");
// A second valid VAT number, different from PARIVA_SOCIETA, so that a fiscal code equal to the VAT
// number and one that differs from it can both be tried on a company.
const QString PARTITA_IVA = QStringLiteral("01234567897");
const QString CODICE_FISCALE = QStringLiteral("RSSMRA80A01H501U");

QString inDatiGen(const char* nome)
{
    return joinPath(CARTELLA_DATI_GEN, QString::fromLatin1(nome));
}

// A picture of two colours side by side, of that size.
QImage immagine(int larghezza, int altezza, QColor sinistra = Qt::red, QColor destra = Qt::blue)
{
    QImage img(larghezza, altezza, QImage::Format_RGB32);
    img.fill(destra);
    for (int y = 0; y < altezza; ++y) {
        // Integer division: a picture 46 wide has columns 0 to 22 in the left colour and 23 to 45
        // in the right one. With unlike halves, a picture stored mirrored, or with red and blue
        // exchanged, no longer compares equal.
        for (int x = 0; x < larghezza / 2; ++x)
            img.setPixelColor(x, y, sinistra);
    }
    return img;
}

QByteArray bitmap(const QImage& img)
{
    return ui::encodeBitmap(img).value();
}

// A click on an option of the person type, on its round button.
void scegliTipo(TFINTESTAZIONE& f, int tipo)
{
    // `tipo` counts from 0 as the radio group does, while the record stores one more: 0 is a
    // person and is stored as TIPOSO 1, 1 is a company and is stored as 2.
    QRadioButton* opzione = f.TIPOSO->button(tipo);
    click(opzione, QPoint(6, opzione->height() / 2));
}

// The REA data as PERPDC packs them: province, number, sole shareholder, in liquidation.
QString rea(const QString& provincia, const QString& numero, const QString& socio, const QString& liquidazione)
{
    // Gives 24 characters as long as the province has at most 2, the number at most 20 and each
    // answer exactly 1. leftJustified pads but does not cut, so a longer part would shift the
    // rest. "FC" and "FO-123456" put 11 blanks after the number and the answers at characters 23
    // and 24; two empty parts give 22 blanks before the answers.
    return provincia.leftJustified(2) + numero.leftJustified(20) + socio + liquidazione;
}

bool stessiPixel(const QImage& a, const QImage& b)
{
    // QImage counts two pictures of different pixel formats as different even when they look the
    // same, and a bitmap read back from disk need not have the format it was made in. Both sides
    // are therefore brought to one format first.
    return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

// The texts of the message boxes shown so far.
QStringList testi(const MessageScript& messaggi)
{
    QStringList out;
    for (const ui::MessageRequest& r : messaggi.requests())
        out << r.text;
    return out;
}

// A data folder with two tax regimes and one company account.
class Intestazione : public testing::Test {
protected:
    // `dati` is a member, so it is built before this body runs and the tables below are written
    // with the temporary folder already there. The order of the rows matters too: the list test
    // picks RF19 as row 1 and the account as row 0, counting from 0.
    Intestazione()
    {
        REGISTRA_FORMS_CORE();
        files::writeRecords(inDatiGen("REGIMI.TAB"),
                            std::vector<REC_TABELLA>{tabella(1, "RF01", "Ordinario"),
                                                     tabella(2, "RF19", "Regime forfettario")});
        files::writeRecords(inDatiGen("CCAZIENDA.TAB"),
                            std::vector<REC_TABELLA>{tabella(1, IBAN, "BPMOIT22XXX", "Conto principale")});
    }
    // A destructor's body runs before the members are destroyed, so the forms go while the
    // temporary folder still exists.
    ~Intestazione() override { ui::destroyForms(); }

    // A valid company, typed field by field: the form is ready to save it.
    static void societaValida(TFINTESTAZIONE& f)
    {
        // Several values are typed in lower case on purpose: the form has to turn "rf01" into a
        // code of the table and store the name with a capital. Fiscal code, REA data, share
        // capital and account stay untouched, so a test that adds one of them knows that nothing
        // else put it there.
        scegliTipo(f, 1);
        typeText(f.pariva, PARIVA_SOCIETA);
        typeText(f.TPAGAM, QStringLiteral("rf01"));
        typeText(f.RAGSOC, QStringLiteral("birrificio Torvenal S.r.l."));
        typeText(f.INDIRI, QStringLiteral("Via dei Mulini"));
        typeText(f.CODPST, QStringLiteral("47121"));
        typeText(f.LOCALI, QStringLiteral("Forlì"));
        typeText(f.PROVIN, QStringLiteral("fc"));
    }

    // The last digit is a check digit. The 1st, 3rd, 5th, 7th and 9th digits add up to 25; the
    // others doubled, less 9 when above 9, give 4 + 8 + 3 + 7 + 0 = 22. The sum 47 needs 3 to
    // reach a multiple of ten, so the same number ending in 1 serves as a wrong one.
    static inline const QString PARIVA_SOCIETA = QStringLiteral("12345678903");

    // Shows the form, runs `azioni` in it and returns the messages it showed; every
    // box is answered with OK.
    static QStringList nelModulo(const std::function<void(TFINTESTAZIONE&)>& azioni)
    {
        // The message script and the dialog step must both be in place before the form is shown,
        // since MOSTRA_FINTESTAZIONE() returns only after the step has closed it. A test that
        // wants to judge its messages one by one puts a MessageScript of its own inside `azioni`.
        MessageScript messaggi;
        messaggi.allowUnscripted();
        DialogScript script;
        script.then<TFINTESTAZIONE>([&](TFINTESTAZIONE& f) {
            activate(f);
            azioni(f);
            // Closes a form that the actions left open, for example after a refused confirmation.
            // It also runs when an ASSERT in `azioni` fails, because that returns from the inner
            // lambda only; without it the call that shows the form would not come back.
            if (f.isVisible())
                f.reject();
        });
        MOSTRA_FINTESTAZIONE();
        return testi(messaggi);
    }

    // What confirming a valid company changed by `cambia` came to.
    struct Esito {
        // Filled through a reference from inside the dialog step, except for the messages, which
        // are collected once the form has been left. `chiuso` tells whether the confirmation
        // itself closed the form, not whether it was closed later by the helper.
        QStringList messaggi;
        QString fuoco;
        bool chiuso = false;
    };
    // A valid company typed, changed by `cambia`, confirmed with Enter.
    static void conferma(TFINTESTAZIONE& f, const std::function<void(TFINTESTAZIONE&)>& cambia, Esito& esito)
    {
        // The valid company comes first and the change on top of it, so the change is the only
        // reason for a refusal. The focus then goes to the button, so that Enter confirms instead
        // of moving on from the last field typed.
        societaValida(f);
        cambia(f);
        f.BCONF->setFocus();
        pressEnter(f);
        // Focus and visibility are read straight after Enter, before the caller closes a form that
        // stayed open; later they would no longer tell what the confirmation did.
        esito.fuoco = focusedControl(f);
        esito.chiuso = !f.isVisible();
    }
    static Esito confermaSocieta(const std::function<void(TFINTESTAZIONE&)>& cambia)
    {
        Esito esito;
        esito.messaggi = nelModulo([&](TFINTESTAZIONE& f) { conferma(f, cambia, esito); });
        return esito;
    }

    // The same with the form opened from its menu item and left by "Abbandona".
    static Esito confermaDalMenu(const std::function<void(TFINTESTAZIONE&)>& cambia)
    {
        Esito esito;
        MessageScript messaggi;
        messaggi.allowUnscripted();
        DialogScript script;
        // The step gets the number of the menu action, so this helper does not call
        // MOSTRA_FINTESTAZIONE() itself. The actions are the same `conferma` that confermaSocieta
        // uses, which lets the two results be read alike.
        useFromMenu<TFINTESTAZIONE>(script, AZIONE_INTESTAZIONE,
                                    [&](TFINTESTAZIONE& f) { conferma(f, cambia, esito); });
        esito.messaggi = messaggi.texts();
        return esito;
    }

    // The whole file as bytes. Two equal results mean the content did not change; they cannot tell
    // whether the same bytes were written again, so a test that uses this to show that nothing was
    // written first puts something different into the form.
    static QByteArray timbro() { return readBytes(PERCORSO_INTESTAZIONE()); }

    TempFolder dati;
};

// ---- the first opening ----

TEST_F(Intestazione, TheFirstOpeningCreatesTheHeaderAndConfirmingOnlyMovesTheFocus)
{
    QByteArray creato;
    const QStringList messaggi = nelModulo([&](TFINTESTAZIONE& f) {
        // Read while the form is open and before anything is typed, which shows that opening the
        // form is what creates the file.
        creato = timbro();
        EXPECT_EQ(f.TIPOSO->itemIndex(), -1);
        EXPECT_EQ(f.PERPDC231->text(), QStringLiteral("N"));
        EXPECT_EQ(f.PERPDC241->text(), QStringLiteral("N"));
        EXPECT_EQ(f.PERPDC320->text(), QString());
        EXPECT_EQ(focusedControl(f), QStringLiteral("pariva"));

        // Gives the confirmation something to write: had it saved the header, the name would make
        // the file differ from `creato` below.
        typeText(f.RAGSOC, QStringLiteral("Birrificio"));
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("pariva")) << "no type chosen";
        EXPECT_TRUE(f.isVisible());
    });
    ASSERT_EQ(creato.size(), 1536);
    // 851 is where PERPDC begins in the record, 1 skips the byte in front of its characters, and
    // 22 skips the province (2) and the number (20). The two bytes read are 874 and 875.
    EXPECT_EQ(creato.mid(851 + 1 + 22, 2), QByteArray("NN")) << "REA answers: characters 23 and 24";
    EXPECT_EQ(timbro(), creato) << "nothing written by the confirmation";
    EXPECT_TRUE(messaggi.isEmpty()) << "a header without a logo is no fault: " << messaggi.join(u'|').toStdString();
}

// ---- the checks of the confirmation ----

TEST_F(Intestazione, ConfirmingWalksTheChecksInTheirOrder)
{
    // Each row names the first check that still fails and then supplies what it asks for, so the
    // next click reaches the next row. The order of the rows is therefore the order of the checks
    // in the form: a new check needs a row at its own place, not at the end.
    const struct {
        const char* messaggio;
        const char* campo;   // where the focus goes
        const char* testo;   // what the user then types there
    } passi[] = {
        {"Codice fiscale o Partita I.V.A. obbligatorio", "pariva", "12345678903"},
        {"Regime fiscale obbligatorio", "TPAGAM", "RF19"},
        {"Ragione sociale obbligatoria", "RAGSOC", "Birrificio"},
        {"Indirizzo obbligatorio", "INDIRI", "Via Roma"},
        {"CAP obbligatorio", "CODPST", "47121"},
        {"Località obbligatoria", "LOCALI", "Forlì"},
        {"Provincia obbligatoria", "PROVIN", "FC"},
    };
    const QByteArray prima = [] {
        // Loading creates the blank header when there is none. Done before the form opens, it
        // gives `prima` the content that the refused confirmations must leave alone; otherwise
        // `prima` would be empty and differ from the file made on opening.
        CARICA_INTESTAZIONE();
        return timbro();
    }();
    bool chiuso = false;
    nelModulo([&](TFINTESTAZIONE& f) {
        // The type has to be chosen first: without one, the confirmation only moves the focus and
        // shows no message, so the first row would fail.
        scegliTipo(f, 1);
        for (const auto& passo : passi) {
            SCOPED_TRACE(passo.messaggio);
            // A new script for every click, with a single answer: each refusal must come as one
            // box, and the text compared below belongs to this step and not to an earlier one.
            MessageScript messaggi;
            messaggi.answer(ui::Button::Ok);
            click(f.BCONF);
            ASSERT_EQ(testi(messaggi), QStringList({QString::fromUtf8(passo.messaggio)}));
            EXPECT_EQ(focusedControl(f), QString::fromLatin1(passo.campo));
            EXPECT_EQ(timbro(), prima);
            // The column with the expected focus also serves to find the control by name, so it
            // has to be the exact object name of a text field.
            typeText(&child<ui::TextEdit>(f, passo.campo), QString::fromUtf8(passo.testo));
        }
        MessageScript nessuno; // no logo to save, nothing to say of it
        click(f.BCONF);
        chiuso = !f.isVisible();
    });
    EXPECT_TRUE(chiuso);
    EXPECT_NE(timbro(), prima);
}

// Each case types a valid company into the form of the menu, changes what it
// says, and confirms: the refusal names the fault, alone, puts the focus on its
// field and writes nothing.
TEST_F(Intestazione, EachWrongIdentityOrReaDataIsRefusedWithItsMessage)
{
    // Most changes use setText, which replaces what societaValida typed. The wrong numbers fail
    // for different reasons: 12345678901 would need 3 as its last digit and 01234567890 would need
    // 7, while eleven zeros add up to 0 and satisfy the check digit, so they have to be refused on
    // their own account.
    const struct {
        const char* nome;
        std::function<void(TFINTESTAZIONE&)> cambia;
        const char* messaggio;
        const char* campo;
    } casi[] = {
        {"a wrong VAT number", [](TFINTESTAZIONE& f) { f.pariva->setText(QStringLiteral("12345678901")); },
         "Partita I.V.A. errata", "pariva"},
        {"a company's fiscal code that is a wrong VAT number",
         [](TFINTESTAZIONE& f) { f.codfis->setText(QStringLiteral("01234567890")); }, "Codice fiscale errato",
         "codfis"},
        {"a VAT number of eleven zeros", [](TFINTESTAZIONE& f) { f.pariva->setText(QStringLiteral("00000000000")); },
         "Partita I.V.A. errata", "pariva"},
        {"a VAT number of two digits", [](TFINTESTAZIONE& f) { f.pariva->setText(QStringLiteral("12")); },
         "Partita I.V.A. errata", "pariva"},
        {"letters for a VAT number", [](TFINTESTAZIONE& f) { f.pariva->setText(QStringLiteral("ABCDEFGHIJK")); },
         "Partita I.V.A. errata", "pariva"},
        {"a foreign VAT number: the e-invoice states the company Italian",
         [](TFINTESTAZIONE& f) { f.pariva->setText(QStringLiteral("ATU12345678")); }, "Partita I.V.A. errata",
         "pariva"},
        {"a company's fiscal code of neither shape",
         [](TFINTESTAZIONE& f) { f.codfis->setText(QStringLiteral("12345")); }, "Codice fiscale errato", "codfis"},
        {"a company with neither VAT number nor fiscal code", [](TFINTESTAZIONE& f) { f.pariva->clear(); },
         "Codice fiscale o Partita I.V.A. obbligatorio", "pariva"},
        {"a negative share capital", [](TFINTESTAZIONE& f) { typeText(f.SCONTB, QStringLiteral("-5")); },
         "Il capitale sociale non può essere negativo", "SCONTB"},
        {"a postcode of four digits", [](TFINTESTAZIONE& f) { f.CODPST->setText(QStringLiteral("4712")); },
         "Il CAP deve essere di cinque cifre", "CODPST"},
        {"a postcode with a letter", [](TFINTESTAZIONE& f) { f.CODPST->setText(QStringLiteral("4712A")); },
         "Il CAP deve essere di cinque cifre", "CODPST"},
        {"a REA number without province", [](TFINTESTAZIONE& f) { typeText(f.PERPDC320, QStringLiteral("123456")); },
         "Provincia REA obbligatoria", "PERPDC12"},
        {"a tax regime the table does not hold", [](TFINTESTAZIONE& f) { f.TPAGAM->setText(QStringLiteral("RF99")); },
         "Regime fiscale obbligatorio", "TPAGAM"},
        {"a person with a wrong fiscal code",
         [](TFINTESTAZIONE& f) {
             // The names are filled in so that only the code can be refused; it differs from
             // CODICE_FISCALE in its last letter alone. The VAT number typed before is still there
             // and valid, and does not excuse the wrong code.
             scegliTipo(f, 0);
             f.codfis->setText(QStringLiteral("RSSMRA80A01H501X"));
             typeText(f.COGNPF, QStringLiteral("Rossi"));
             typeText(f.NOMEPF, QStringLiteral("Mario"));
         },
         "Codice fiscale errato", "codfis"},
        {"a person without a first name",
         [](TFINTESTAZIONE& f) {
             // Only the surname is typed. One message covers both names, and the focus goes to the
             // surname field even though the first name is the empty one.
             scegliTipo(f, 0);
             f.codfis->setText(CODICE_FISCALE);
             typeText(f.COGNPF, QStringLiteral("Rossi"));
         },
         "Cognome e nome obbligatori", "COGNPF"},
    };
    const QByteArray prima = [] {
        CARICA_INTESTAZIONE();
        return timbro();
    }();
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // A refused case writes nothing and the next one opens the form again, so all the cases
        // start from the same blank header and their order does not matter.
        const Esito esito = confermaDalMenu(caso.cambia);
        EXPECT_EQ(esito.messaggi, QStringList{QString::fromUtf8(caso.messaggio)});
        EXPECT_EQ(esito.fuoco, QString::fromLatin1(caso.campo));
        EXPECT_FALSE(esito.chiuso);
        EXPECT_EQ(timbro(), prima);
    }
}

// What the checks let through, and how the record then stores it.
TEST_F(Intestazione, WhatTheChecksLetThroughIsStoredAsTheRecordKeepsIt)
{
    // The last three columns are what the record must hold, not what was typed. The identity codes
    // are compared without their padding, but the REA text with it, because there the position of
    // each character carries the meaning.
    const struct {
        const char* nome;
        std::function<void(TFINTESTAZIONE&)> cambia;
        QString partitaIva;
        QString codiceFiscale;
        QString rea; // the first 24 characters of PERPDC
    } casi[] = {
        {"a person's fiscal code given for a company is dropped",
         [](TFINTESTAZIONE& f) { typeText(f.codfis, CODICE_FISCALE); }, PARIVA_SOCIETA, QString(),
         rea({}, {}, "N", "N")},
        {"a fiscal code equal to the VAT number is stored empty",
         [](TFINTESTAZIONE& f) { typeText(f.codfis, PARIVA_SOCIETA); }, PARIVA_SOCIETA, QString(),
         rea({}, {}, "N", "N")},
        {"a company's fiscal code that is a VAT number of its own",
         [](TFINTESTAZIONE& f) { typeText(f.codfis, PARTITA_IVA); }, PARIVA_SOCIETA, PARTITA_IVA,
         rea({}, {}, "N", "N")},
        {"a company's numeric fiscal code without a VAT number",
         [](TFINTESTAZIONE& f) {
             // The VAT number goes away and the fiscal code takes its place: a company needs one
             // of the two, and a fiscal code made of digits is enough even with the VAT number
             // empty.
             f.pariva->clear();
             typeText(f.codfis, PARTITA_IVA);
         },
         QString(), PARTITA_IVA, rea({}, {}, "N", "N")},
        {"a REA province without number is taken, an answer other than S is N",
         [](TFINTESTAZIONE& f) {
             // A province alone is accepted, whereas a number alone is refused in the test above.
             // The stored text becomes "FC", 20 blanks for the number, then "S" and "N": the "X"
             // is not kept.
             typeText(f.PERPDC12, QStringLiteral("fc"));
             f.PERPDC231->setText(QStringLiteral("S"));
             f.PERPDC241->setText(QStringLiteral("X"));
         },
         PARIVA_SOCIETA, QString(), rea("FC", {}, "S", "N")},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        files::removeFile(PERCORSO_INTESTAZIONE()); // each case types a new header
        // Opening the form creates a blank header even when the confirmation is then refused, so
        // the reads below would find a record in either case. The ASSERT keeps them from comparing
        // that blank one.
        ASSERT_TRUE(confermaSocieta(caso.cambia).chiuso);
        const auto letti = files::readRecords<REC_SEDE>(PERCORSO_INTESTAZIONE());
        ASSERT_EQ(letti.size(), 1u);
        EXPECT_EQ(letti[0].PARIVA.text().trimmed(), caso.partitaIva);
        EXPECT_EQ(letti[0].CODFIS.text().trimmed(), caso.codiceFiscale);
        EXPECT_EQ(letti[0].PERPDC.text().left(24), caso.rea);
    }
}

// ---- what is stored ----

TEST_F(Intestazione, ASavedCompanyMatchesTheHandMadeRecord)
{
    // The form finds a readable logo when it opens, so this save runs with a picture loaded; the
    // test below that saves without one covers the other case.
    writeBytesFile(PERCORSO_LOGO(), bitmap(immagine(40, 40)));
    bool chiuso = false;
    const QStringList messaggi = nelModulo([&](TFINTESTAZIONE& f) {
        // Many entries differ from what is expected on disk, to show what the form does to them:
        // "m5uxcr1" and "fo-123456" become capitals, the company name loses its leading blanks and
        // gains a capital, the mail address becomes lower case, and "80x12345" keeps its digits
        // only.
        scegliTipo(f, 1);
        typeText(f.pariva, PARIVA_SOCIETA);
        typeText(f.codfis, PARTITA_IVA);
        typeText(f.CODELE, QStringLiteral("m5uxcr1"));
        typeText(f.TPAGAM, QStringLiteral("RF01"));
        typeText(f.PERPDC12, QStringLiteral("FC"));
        typeText(f.PERPDC320, QStringLiteral("fo-123456"));
        typeText(f.SCONTB, QStringLiteral("10000,5"));
        f.PERPDC231->setText(QStringLiteral("S"));
        typeText(f.RAGSOC, QStringLiteral("  birrificio Torvenal S.r.l."));
        typeText(f.DENOM2, QStringLiteral("Società agricola"));
        typeText(f.INDIRI, QStringLiteral("Via dei Mulini"));
        typeText(f.NUMCIV, QStringLiteral("12/b"));
        typeText(f.CODPST, QStringLiteral("47121"));
        typeText(f.LOCALI, QStringLiteral("Forlì"));
        typeText(f.PROVIN, QStringLiteral("fc"));
        typeText(f.TELEFO, QStringLiteral("0543 123456"));
        typeText(f.E_MAIL, QStringLiteral("Info@Torvenal.it"));
        typeText(f.P_E_C_, QStringLiteral("torvenal@pec.it"));
        // Only the IBAN is set. The bank code expected in NUMBIC below is typed nowhere in this
        // test; it is the one in the row of CCAZIENDA.TAB that has this IBAN.
        f.COIBAN->setText(IBAN);
        typeText(f.LIBER1, QStringLiteral("Sede operativa: Via Emilia 7"));
        typeText(f.LISEAN, QStringLiteral("80x12345"));
        click(f.BCONF);
        chiuso = !f.isVisible();
    });
    ASSERT_TRUE(chiuso);
    EXPECT_TRUE(messaggi.isEmpty()) << messaggi.join(QLatin1Char('|')).toStdString();

    // Built from the layout of the seat record: every text blank-filled, the rest 0.
    RecordImage atteso(1536);
    // Blanks go in first because the lines below set only the fields that have a value. A text
    // field they do not name, such as the surname, is thereby expected to hold blanks on disk, not
    // zeros.
    for (const auto& campo : layoutSede()) {
        if (campo.kind == FieldKind::Text)
            atteso.text(campo.offset, campo.capacity, {});
    }
    atteso.int32(12, 2);                                     // TIPOSO: a company
    atteso.text(16, 16, "01234567897");                      // CODFIS
    // The numbers are offset and capacity. A text takes one byte more than its capacity, so 20
    // characters at offset 36 run up to byte 56 and CODELE starts at 57.
    atteso.text(36, 20, "12345678903");                      // PARIVA
    atteso.text(57, 10, "M5UXCR1");                          // CODELE
    atteso.text(68, 80, "Birrificio Torvenal S.r.l.");       // RAGSOC
    // The record holds one byte for each character, so an accented letter is written here as its
    // single byte, E0 for à and EC for ì below, and not as the two bytes of UTF-8. The blank after
    // the escape also ends it: a hexadecimal digit there would be taken as part of the number.
    atteso.text(149, 60, "Societ\xE0 agricola");             // DENOM2
    atteso.text(262, 60, "Via dei Mulini");                  // INDIRI
    atteso.text(323, 8, "12/b");                             // NUMCIV
    atteso.text(332, 10, "47121");                           // CODPST
    atteso.text(343, 60, "Forl\xEC");                        // LOCALI
    atteso.text(404, 2, "FC");                               // PROVIN
    atteso.text(410, 25, "0543 123456");                     // TELEFO
    atteso.text(488, 120, "info@torvenal.it");               // E_MAIL
    atteso.text(609, 120, "torvenal@pec.it");                // P_E_C_
    // Adjacent literals join into one text: 2 + 20 + 1 + 1 = 24 characters, and the other 36 of
    // the 60 stay blank. The blanks after the number are needed to keep the answers at characters
    // 23 and 24.
    atteso.text(851, 60, "FC" "FO-123456           " "S" "N"); // PERPDC: province, number, answers
    atteso.text(912, 4, "RF01");                             // TPAGAM
    atteso.text(932, 34, "IT60X0542811101000000123456");     // COIBAN
    atteso.text(967, 11, "BPMOIT22XXX");                     // NUMBIC
    atteso.text(1230, 100, "Sede operativa: Via Emilia 7");  // LIBER1
    atteso.text(1432, 20, "8012345");                        // LISEAN: digits only
    atteso.real64(1456, 10000.5);                            // SCONTB: the share capital
    const QByteArray scritto = timbro();
    // Both checks stop the test at once: the size because the loop reads up to byte 1535, the
    // comparison because after one shifted field nearly every later byte could differ, and only
    // the first offset helps to find it.
    ASSERT_EQ(scritto.size(), 1536);
    for (int i = 0; i < 1536; ++i)
        ASSERT_EQ(scritto[i], atteso.bytes()[static_cast<std::size_t>(i)]) << "first difference at byte " << i;
    // The record in memory has the same layout as on disk, so it can be compared with the bytes of
    // the file directly. This catches a save that writes the file but leaves the old header in
    // INTESTAZIONE.
    EXPECT_EQ(std::memcmp(&INTESTAZIONE, scritto.constData(), sizeof INTESTAZIONE), 0)
        << "the program goes on with the new header";
}

TEST_F(Intestazione, APersonsHeaderHasNoReaDataWhateverTheFieldsShow)
{
    // Both flags start with the value that would fail, so the test cannot pass if the step never
    // gets as far as setting them.
    bool reaAttivi = true;
    bool nomiVisibili = false;
    nelModulo([&](TFINTESTAZIONE& f) {
        // Begins as a company with REA data and share capital filled in and only then becomes a
        // person. The values typed are thus still in the form when it is saved, and it is the type
        // that must keep them out of the record.
        societaValida(f);
        typeText(f.PERPDC12, QStringLiteral("FC"));
        typeText(f.PERPDC320, QStringLiteral("123456"));
        typeText(f.SCONTB, QStringLiteral("50000"));
        EXPECT_FALSE(f.COGNPF->isVisible()) << "a company has no surname";
        scegliTipo(f, 0);
        reaAttivi = f.PERPDC320->isEnabled() || f.SCONTB->isEnabled();
        nomiVisibili = f.COGNPF->isVisible() && f.NOMEPF->isVisible();
        // Leaves the fiscal code as the only identity, so the save also shows that a person needs
        // no VAT number.
        f.pariva->clear();
        typeText(f.codfis, CODICE_FISCALE);
        typeText(f.COGNPF, QStringLiteral("  rossi"));
        typeText(f.NOMEPF, QStringLiteral("mario"));
        click(f.BCONF);
        EXPECT_EQ(f.COGNPF->text(), QStringLiteral("Rossi")) << "the field shows what is stored";
    });
    EXPECT_FALSE(reaAttivi);
    EXPECT_TRUE(nomiVisibili);
    const auto letti = files::readRecords<REC_SEDE>(PERCORSO_INTESTAZIONE());
    ASSERT_EQ(letti.size(), 1u);
    EXPECT_EQ(letti[0].TIPOSO, 1);
    // The raw characters are compared, because even the two answers must be blank here. A company
    // without REA data differs: it stores "N" at characters 23 and 24.
    EXPECT_EQ(letti[0].PERPDC.bytes(), std::string(60, ' '));
    EXPECT_EQ(letti[0].SCONTB, 0);
    EXPECT_EQ(letti[0].COGNPF.text().trimmed(), QStringLiteral("Rossi"));
    EXPECT_EQ(letti[0].NOMEPF.text().trimmed(), QStringLiteral("Mario"));
    EXPECT_EQ(letti[0].CODFIS.text().trimmed(), CODICE_FISCALE);
}

TEST_F(Intestazione, TheStoredHeaderIsShownAgain)
{
    // The record is built and written without the form, so this test covers the reading side alone
    // and does not depend on a save having worked.
    const REC_SEDE salvata = sede(0, "Birrificio Torvenal", [](REC_SEDE& s) {
        s.TIPOSO = 2;
        s.PARIVA = "12345678903";
        s.TPAGAM = "RF19";
        s.PERPDC = rea("FC", "FO-123456", "S", "N");
        s.SCONTB = 10000.5;
        s.COIBAN = IBAN;
        s.NUMBIC = "BPMOIT22XXX";
        s.LISEAN = "8012345";
    });
    files::writeRecords(PERCORSO_INTESTAZIONE(), std::vector<REC_SEDE>{salvata});
    nelModulo([&](TFINTESTAZIONE& f) {
        // The record's 2 is shown as option 1, since the options count from 0. The stored type
        // must also set the state of the fields on opening, without a click on an option: REA data
        // enabled and surname hidden, as checked at the end of this step.
        EXPECT_EQ(f.TIPOSO->itemIndex(), 1);
        EXPECT_EQ(f.RAGSOC->text(), QStringLiteral("Birrificio Torvenal"));
        EXPECT_EQ(f.pariva->text(), QStringLiteral("12345678903"));
        EXPECT_EQ(f.TPAGAM->text(), QStringLiteral("RF19"));
        // The description is not in the header record; it comes from the row of REGIMI.TAB that
        // has the stored code.
        EXPECT_EQ(f.DTPAGAM->text(), QStringLiteral("Regime forfettario"));
        EXPECT_EQ(f.PERPDC12->text(), QStringLiteral("FC"));
        EXPECT_EQ(f.PERPDC320->text(), QStringLiteral("FO-123456"));
        EXPECT_EQ(f.PERPDC231->text(), QStringLiteral("S"));
        EXPECT_EQ(f.PERPDC241->text(), QStringLiteral("N"));
        // The number is shown in the Italian way, with a dot for thousands and a comma before two
        // decimals, although 10000.5 was stored with one.
        EXPECT_EQ(f.SCONTB->text(), QStringLiteral("10.000,50"));
        EXPECT_EQ(f.COIBAN->text(), IBAN);
        EXPECT_EQ(f.NUMBIC->text(), QStringLiteral("BPMOIT22XXX"));
        EXPECT_EQ(f.LISEAN->text(), QStringLiteral("8012345"));
        EXPECT_TRUE(f.PERPDC320->isEnabled());
        EXPECT_FALSE(f.COGNPF->isVisible());
    });

    // No share capital shows an empty field; a regime no longer in the table, none.
    files::writeRecords(PERCORSO_INTESTAZIONE(), std::vector<REC_SEDE>{con(salvata, [](REC_SEDE& s) {
                            s.SCONTB = 0;
                            // The fixture's table has RF01 and RF19 only, so this code cannot be
                            // found and the field must not show it.
                            s.TPAGAM = "RF02";
                        })});
    nelModulo([&](TFINTESTAZIONE& f) {
        EXPECT_EQ(f.SCONTB->text(), QString());
        EXPECT_EQ(f.TPAGAM->text(), QString());
        EXPECT_EQ(f.DTPAGAM->text(), QString());
    });
}

// A header stored before its codes were checked opens as it is, without a word,
// and is saved once the user has mended them.
TEST_F(Intestazione, AStoredHeaderWithWrongCodesIsShownAndCanBeMended)
{
    files::writeRecords(PERCORSO_INTESTAZIONE(), std::vector<REC_SEDE>{sede(0, "Birrificio", [](REC_SEDE& s) {
                            s.TIPOSO = 2;
                            s.PARIVA = "12";
                            s.CODFIS = "12345";
                        })});
    Esito esito;
    esito.messaggi = nelModulo([&](TFINTESTAZIONE& f) {
        EXPECT_EQ(f.pariva->text(), QStringLiteral("12"));
        EXPECT_EQ(f.codfis->text(), QStringLiteral("12345"));
        typeText(f.TPAGAM, QStringLiteral("RF01"));
        f.BCONF->setFocus();
        pressEnter(f);
        // The address is still empty too, but the wrong VAT number is checked before it and so
        // takes the focus.
        EXPECT_EQ(focusedControl(f), QStringLiteral("pariva"));
        f.pariva->setText(PARIVA_SOCIETA);
        // The fiscal code is emptied rather than mended: with a valid VAT number a company can do
        // without it, while "12345" would still be refused.
        f.codfis->clear();
        typeText(f.INDIRI, QStringLiteral("Via dei Mulini"));
        typeText(f.CODPST, QStringLiteral("47121"));
        typeText(f.LOCALI, QStringLiteral("Forlì"));
        typeText(f.PROVIN, QStringLiteral("FC"));
        click(f.BCONF);
        esito.chiuso = !f.isVisible();
    });
    // said as the user leaves the field, and again at the confirmation
    esito.messaggi.removeDuplicates();
    EXPECT_EQ(esito.messaggi, QStringList{QStringLiteral("Partita I.V.A. errata")});
    EXPECT_TRUE(esito.chiuso);
    EXPECT_EQ(files::readRecords<REC_SEDE>(PERCORSO_INTESTAZIONE()).at(0).PARIVA.text().trimmed(), PARIVA_SOCIETA);
}

// ---- the write is all or nothing ----

TEST_F(Intestazione, AFailureAtAnyWriteStepLeavesHeaderAndLogoAsTheyWere)
{
    files::writeRecords(PERCORSO_INTESTAZIONE(), std::vector<REC_SEDE>{sede(0, "Vecchio nome")});
    // The old logo is green all over and the new one is red and blue and of another size, so
    // neither can be mistaken for the other whichever is found on disk.
    writeBytesFile(PERCORSO_LOGO(), bitmap(immagine(20, 20, Qt::green, Qt::green)));
    const QString nuovo = dati.file(QStringLiteral("nuovo.bmp"));
    writeBytesFile(nuovo, bitmap(immagine(30, 20)));
    const QByteArray timbroPrima = timbro();
    const QByteArray logoPrima = readBytes(PERCORSO_LOGO());
    // Brings the stored header into INTESTAZIONE, so that the copy on the next line is what the
    // program must still hold after every failed save.
    CARICA_INTESTAZIONE();
    const REC_SEDE intestazionePrima = INTESTAZIONE;

    int passiFalliti = 0;
    bool salvato = false;
    MessageScript nessuno;
    nessuno.allowUnscripted();
    DialogScript script;
    script.then<TFINTESTAZIONE>([&](TFINTESTAZIONE& f) {
        activate(f);
        societaValida(f);
        f.RAGSOC->setText(QStringLiteral("Nuovo nome"));
        // Returns once the file dialog has closed. That dialog is served by the second step of the
        // script, queued further down but still before the form is shown.
        click(f.BIMMAGINE);
        // Makes the first write step fail, then the second, and so on, until the number exceeds
        // the steps of a save and nothing fails any more. If a save had 5 steps, passo 1 to 5
        // would fail and 6 would close the form. The same open form is confirmed each time, so a
        // failure must also leave it fit for another try. The limit of 50 only ends the loop when
        // no confirmation succeeds.
        for (int passo = 1; passo < 50 && f.isVisible(); ++passo) {
            SCOPED_TRACE(passo);
            MessageScript messaggi;
            messaggi.allowUnscripted();
            // Armed just before the click and reset just after it, so that the files read by the
            // checks below are not affected by the injected failure.
            files::FaultInjection::failAtStep(passo);
            click(f.BCONF);
            files::FaultInjection::reset();
            if (!f.isVisible()) {
                salvato = true;
                EXPECT_EQ(messaggi.count(ui::MessageKind::RuntimeError), 0);
                break;
            }
            ++passiFalliti;
            EXPECT_EQ(messaggi.count(ui::MessageKind::RuntimeError), 1) << "the error box shows";
            EXPECT_EQ(timbro(), timbroPrima);
            // Header, logo and the copy in memory are checked together after each failure: with
            // two files to write, a failure on the second must also undo the first.
            EXPECT_EQ(readBytes(PERCORSO_LOGO()), logoPrima);
            EXPECT_EQ(std::memcmp(&INTESTAZIONE, &intestazionePrima, sizeof INTESTAZIONE), 0);
        }
    });
    script.then<QFileDialog>([&](QFileDialog& d) {
        d.selectFile(nuovo);
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        // The direct connection runs it before this step returns, which lets the waiting click go
        // on.
        QMetaObject::invokeMethod(&d, "accept", Qt::DirectConnection);
    });
    MOSTRA_FINTESTAZIONE();

    EXPECT_TRUE(salvato);
    EXPECT_GE(passiFalliti, 2) << "the header and the logo are each written";
    EXPECT_EQ(files::readRecords<REC_SEDE>(PERCORSO_INTESTAZIONE()).at(0).RAGSOC.text().trimmed(),
              QStringLiteral("Nuovo nome"));
    EXPECT_TRUE(stessiPixel(ui::readBitmap(PERCORSO_LOGO()), immagine(30, 20)));
    EXPECT_FALSE(files::fileExists(PERCORSO_INTESTAZIONE() + QLatin1Char('$'))) << "the lock is released";
}

// ---- the logo ----

TEST_F(Intestazione, OnlyABitmapIsTakenAsLogoAndItIsShownAgain)
{
    const QString png = dati.file(QStringLiteral("logo.png"));
    immagine(46, 40).save(png, "PNG");
    const QString travestito = dati.file(QStringLiteral("travestito.BMP"));
    // A PNG under a bitmap's name. It must get past the check on the extension, in capitals here,
    // and be refused for its content, which is why the two refusals have different messages.
    writeBytesFile(travestito, readBytes(png));
    const QString buono = dati.file(QStringLiteral("logo.bmp"));
    writeBytesFile(buono, bitmap(immagine(46, 40)));

    QStringList messaggi;
    QSize riquadro;
    DialogScript script;
    script.then<TFINTESTAZIONE>([&](TFINTESTAZIONE& f) {
        MessageScript risposte;
        risposte.allowUnscripted();
        activate(f);
        // Each click opens one file dialog and takes the next step of the script, so the files are
        // tried in the order of the list below: PNG, disguised PNG, bitmap. The good one comes
        // last, after two refusals that must not prevent it.
        for (int i = 0; i < 3; ++i)
            click(f.BIMMAGINE);
        riquadro = f.Image1->size();
        societaValida(f);
        click(f.BCONF);
        messaggi = testi(risposte);
    });
    for (const QString& scelto : {png, travestito, buono}) {
        // The name is captured by copy: the step runs when the form is shown, after the loop and
        // its variable have ended.
        script.then<QFileDialog>([scelto](QFileDialog& d) {
            d.selectFile(scelto);
            QMetaObject::invokeMethod(&d, "accept", Qt::DirectConnection);
        });
    }
    {
        // The block ends this script before nelModulo below sets up its own.
        MessageScript nessuno; // no logo yet, nothing to say of it
        MOSTRA_FINTESTAZIONE();
    }
    EXPECT_EQ(messaggi, QStringList({QStringLiteral("SONO AMMESSE SOLO IMMAGINI DI TIPO BITMAP"),
                                     QStringLiteral("IMMAGINE NON VALIDA")}));
    EXPECT_EQ(riquadro, QSize(132, 115)) << "115 high, 46 x 115 / 40 wide";
    EXPECT_TRUE(stessiPixel(ui::readBitmap(PERCORSO_LOGO()), immagine(46, 40)));

    QImage mostrato;
    const QStringList riaperto = nelModulo([&](TFINTESTAZIONE& f) {
        mostrato = f.logo();
        riquadro = f.Image1->size();
    });
    EXPECT_TRUE(riaperto.isEmpty());
    EXPECT_TRUE(stessiPixel(mostrato, immagine(46, 40)));
    EXPECT_EQ(riquadro, QSize(132, 115));
}

TEST_F(Intestazione, WithoutALogoTheDefaultOneIsShownElseThePlaceholder)
{
    // A logo file that exists but cannot be read as a picture. As long as the default logo can
    // take its place, nothing is said of it.
    writeBytesFile(PERCORSO_LOGO(), "not a picture");
    writeBytesFile(PERCORSO_LOGO_DEFAULT(), bitmap(immagine(400, 100)));
    QImage mostrato;
    QSize riquadro;
    QStringList messaggi = nelModulo([&](TFINTESTAZIONE& f) {
        mostrato = f.logo();
        riquadro = f.Image1->size();
    });
    EXPECT_TRUE(messaggi.isEmpty());
    EXPECT_TRUE(stessiPixel(mostrato, immagine(400, 100)));
    EXPECT_EQ(riquadro, QSize(180, 115)) << "at most 180 wide";

    // With the default gone, the unreadable logo is still on disk and now brings up the message. A
    // logo file that does not exist at all brings up none, as the next test shows.
    files::removeFile(PERCORSO_LOGO_DEFAULT());
    bool segnaposto = false;
    messaggi = nelModulo([&](TFINTESTAZIONE& f) {
        mostrato = f.logo();
        riquadro = f.Image1->size();
        // logo() is null while the picture box still shows something. The two are kept apart so
        // that the placeholder is not taken for a logo of the company.
        segnaposto = !f.Image1->pixmap().isNull();
    });
    EXPECT_EQ(messaggi, QStringList({QStringLiteral("IMMAGINE NON VALIDA")}));
    EXPECT_TRUE(mostrato.isNull());
    EXPECT_TRUE(segnaposto) << "the form's own picture";
    EXPECT_EQ(riquadro, QSize(115, 115));
}

// The placeholder the form carries is not the company's logo: the header is
// saved and the logo file is not written. No picture is no fault: saving says
// nothing of it, and neither does the next opening.
TEST_F(Intestazione, SavingWithoutALogoSavesTheHeaderAndSaysNothingOfAPicture)
{
    bool chiuso = false;
    QStringList messaggi = nelModulo([&](TFINTESTAZIONE& f) {
        societaValida(f);
        click(f.BCONF);
        chiuso = !f.isVisible();
    });
    EXPECT_TRUE(chiuso);
    EXPECT_TRUE(messaggi.isEmpty()) << messaggi.join(u'|').toStdString();
    // No action at all: the form is opened and left again, so whatever is listed comes from the
    // opening alone.
    messaggi = nelModulo([](TFINTESTAZIONE&) {});
    EXPECT_TRUE(messaggi.isEmpty()) << messaggi.join(u'|').toStdString();
    EXPECT_EQ(files::readRecords<REC_SEDE>(PERCORSO_INTESTAZIONE()).at(0).RAGSOC.text().trimmed(),
              QStringLiteral("Birrificio Torvenal S.r.l."));
    EXPECT_FALSE(files::fileExists(PERCORSO_LOGO()));
}

TEST(DimensioniLogo, TheBoxIs115HighAndAsWideAsTheLogoAt180Most)
{
    // The width is 115 x width / height, rounded and kept between 1 and 180. 46 x 40 gives 132.25
    // and so 132; 50 x 100 gives 57.5 and so 58; 200 x 100 gives 230 and is cut to 180. 1 x 1000
    // gives 0.115, which would round to 0 but is raised to 1.
    const struct {
        QSize logo;
        QSize riquadro;
    } casi[] = {
        {{115, 115}, {115, 115}}, {{46, 40}, {132, 115}}, {{50, 100}, {58, 115}},
        {{200, 100}, {180, 115}}, {{1, 1000}, {1, 115}},  {{230, 146}, {180, 115}},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(testing::Message() << caso.logo.width() << "x" << caso.logo.height());
        EXPECT_EQ(DIMENSIONI_LOGO(caso.logo), caso.riquadro);
    }
}

// ---- tax regime and company account ----

TEST_F(Intestazione, ALeftRegimeCodeIsLookedUpAndAnUnknownOneEmptied)
{
    const QStringList messaggi = nelModulo([&](TFINTESTAZIONE& f) {
        f.TPAGAM->setFocus();
        typeText(f.TPAGAM, QStringLiteral("rf19"));
        pressEnter(f);
        EXPECT_EQ(f.DTPAGAM->text(), QStringLiteral("Regime forfettario"));
        EXPECT_NE(focusedControl(f), QStringLiteral("TPAGAM"));

        f.TPAGAM->setFocus();
        // Empties the accepted code first, so that the field holds just the unknown one. Its
        // refusal also removes the description of the earlier regime; otherwise the form would
        // show a name without a code.
        f.TPAGAM->clear();
        typeText(f.TPAGAM, QStringLiteral("RF77"));
        pressEnter(f);
        EXPECT_EQ(f.TPAGAM->text(), QString());
        EXPECT_EQ(f.DTPAGAM->text(), QString());
        // An unknown regime keeps the user in the field, unlike a wrong VAT number or fiscal code,
        // which only warns and lets the focus go on.
        EXPECT_EQ(focusedControl(f), QStringLiteral("TPAGAM"));
    });
    EXPECT_EQ(messaggi, QStringList{QStringLiteral(
                            "Regime fiscale: il codice \"RF77\" non è nella tabella \"Codici regimi fiscali\" "
                            "(REGIMI.TAB).")});
}

// A regime refused says why; when the table is empty, it names the table to fill.
TEST_F(Intestazione, ARefusedRegimeSaysWhyAndNamesAnEmptyTable)
{
    struct Caso {
        const char* nome;
        bool tabellaVuota;
        QString digitato;
        QString messaggio;
    };
    const std::vector<Caso> casi = {
        {"nothing typed", false, QString(),
         QStringLiteral("Regime fiscale: indicare un codice della tabella \"Codici regimi fiscali\" (REGIMI.TAB).")},
        {"empty table", true, QStringLiteral("RF01"),
         QStringLiteral("Regime fiscale: la tabella \"Codici regimi fiscali\" (REGIMI.TAB) è vuota; riempirla prima di "
                        "indicare un codice.")},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // The table is written empty over the fixture's one, and the folder lasts for the whole
        // test. A case that needs the filled table must therefore come before this one in the
        // list.
        if (caso.tabellaVuota)
            files::writeRecords(inDatiGen("REGIMI.TAB"), std::vector<REC_TABELLA>{});
        const QStringList messaggi = nelModulo([&](TFINTESTAZIONE& f) {
            f.TPAGAM->setFocus();
            f.TPAGAM->clear();
            // For the case with nothing typed, a letter goes in and is deleted again: the field
            // ends up empty after an edit, as when a user changes their mind, and not merely
            // untouched.
            typeText(f.TPAGAM, caso.digitato.isEmpty() ? QStringLiteral("x") : caso.digitato);
            if (caso.digitato.isEmpty())
                pressKey(f.TPAGAM, Qt::Key_Backspace);
            pressEnter(f);
            EXPECT_EQ(focusedControl(f), QStringLiteral("TPAGAM"));
        });
        EXPECT_EQ(messaggi, QStringList{caso.messaggio});
    }
}

TEST_F(Intestazione, RegimeAndAccountArePickedFromTheirLists)
{
    DialogScript script;
    script.then<TFINTESTAZIONE>([&](TFINTESTAZIONE& f) {
        activate(f);
        click(f.BTPAGAM);
        EXPECT_EQ(f.TPAGAM->text(), QStringLiteral("RF19"));
        EXPECT_EQ(f.DTPAGAM->text(), QStringLiteral("Regime forfettario"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("TPAGAM"));
        click(f.BELENCA);
        EXPECT_EQ(f.COIBAN->text(), IBAN);
        EXPECT_EQ(f.NUMBIC->text(), QStringLiteral("BPMOIT22XXX"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("COIBAN"));
        f.reject();
    });
    // The list steps are used in the order of the clicks above, so the first serves the regimes
    // and the second the accounts. Each click returns after its list has closed, which is why the
    // fields can be checked on the next line.
    script.then<TFLISTVIEW>([](TFLISTVIEW& f) {
        // Row 1 is the second regime, since rows count from 0; choosing it and not the first shows
        // that the row clicked is the one that comes back.
        activate(f);
        doubleClickRow(*f.LISTA, 1);
    });
    script.then<TFLISTVIEW>([](TFLISTVIEW& f) {
        activate(f);
        doubleClickRow(*f.LISTA, 0);
    });
    MessageScript messaggi;
    messaggi.allowUnscripted();
    MOSTRA_FINTESTAZIONE();
}

// The account editor is opened as from another form, and the account it saved
// comes back; leaving it without a save keeps the account shown.
TEST_F(Intestazione, ANewAccountComesBackFromTheAccountEditor)
{
    std::vector<bool> daMenuVisto;
    bool salvaConto = true;
    // Takes the place of the account editor: the button opens it by this name. It notes DA_MENU as
    // seen during the call and hands the account back through the global TABELLA, which it clears
    // first so that an opening without a save leaves no account there.
    REGISTRA_FORM(QStringLiteral("FTAB_CC_AZIENDA"), [&] {
        daMenuVisto.push_back(DA_MENU);
        AZZERA_TABELLA(TABELLA);
        if (!salvaConto)
            return;
        TABELLA = tabella(0, IBAN_NUOVO, "UNCRITMMXXX", "Conto nuovo");
        // The account goes into the table as well as into TABELLA, because the form saves only an
        // account that CCAZIENDA.TAB holds; without this line the two checks at the end would find
        // blanks.
        INSERISCI_TABELLA(1, inDatiGen("CCAZIENDA.TAB"));
    });
    // Set to true so that both halves can be seen: the editor must find false, and the value must
    // be true again afterwards.
    DA_MENU = true;
    nelModulo([&](TFINTESTAZIONE& f) {
        click(f.BNUOVO);
        EXPECT_EQ(f.COIBAN->text(), IBAN_NUOVO);
        EXPECT_EQ(f.NUMBIC->text(), QStringLiteral("UNCRITMMXXX"));
        salvaConto = false;
        click(f.BNUOVO);
        EXPECT_EQ(f.COIBAN->text(), IBAN_NUOVO) << "nothing saved, nothing changed";
        societaValida(f);
        click(f.BCONF);
    });
    // Replaces the function above, which refers to locals of this test, before they go out of
    // scope.
    REGISTRA_FORM(QStringLiteral("FTAB_CC_AZIENDA"), {});
    EXPECT_EQ(daMenuVisto, std::vector<bool>({false, false}));
    EXPECT_TRUE(DA_MENU) << "given back to the menu's value";
    const REC_SEDE salvata = files::readRecords<REC_SEDE>(PERCORSO_INTESTAZIONE()).at(0);
    EXPECT_EQ(salvata.COIBAN.text().trimmed(), IBAN_NUOVO);
    EXPECT_EQ(salvata.NUMBIC.text().trimmed(), QStringLiteral("UNCRITMMXXX"));
}

TEST_F(Intestazione, AnAccountTheTableNoLongerHoldsIsNotSaved)
{
    // The stored account is IBAN_NUOVO, which the fixture's table does not hold. societaValida
    // does not touch the account fields, so what the save sees there comes from this record, and
    // both the IBAN and the bank code have to go.
    files::writeRecords(PERCORSO_INTESTAZIONE(), std::vector<REC_SEDE>{sede(0, "Birrificio", [](REC_SEDE& s) {
                            s.COIBAN = IBAN_NUOVO;
                            s.NUMBIC = "UNCRITMMXXX";
                        })});
    nelModulo([&](TFINTESTAZIONE& f) {
        societaValida(f);
        click(f.BCONF);
    });
    const REC_SEDE salvata = files::readRecords<REC_SEDE>(PERCORSO_INTESTAZIONE()).at(0);
    EXPECT_EQ(salvata.COIBAN.text().trimmed(), QString());
    EXPECT_EQ(salvata.NUMBIC.text().trimmed(), QString());
}

// ---- checks on leaving a field ----

TEST_F(Intestazione, LeavingTheIdentityFieldsWarnsWithoutHoldingTheFocus)
{
    const QStringList messaggi = nelModulo([&](TFINTESTAZIONE& f) {
        typeText(f.pariva, QStringLiteral("12345678901"));
        pressEnter(f);
        // The warning has been shown and the focus still moves on to the next field, so a user can
        // finish typing and correct the number later; it is the confirmation that insists on it.
        EXPECT_EQ(focusedControl(f), QStringLiteral("codfis"));
        typeText(f.codfis, QStringLiteral("RSSMRA80A01H501X"));
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODELE"));
        f.RAGSOC->setFocus();
        typeText(f.RAGSOC, QStringLiteral("  birrificio "));
        pressEnter(f);
        // The name is trimmed and given its capital on leaving the field, not only when the header
        // is saved.
        EXPECT_EQ(f.RAGSOC->text(), QStringLiteral("Birrificio"));
        typeText(f.LISEAN, QStringLiteral("80a1"));
        // Checked without leaving the field: the letter is dropped while typing, so "80a1" is
        // already "801" here.
        EXPECT_EQ(f.LISEAN->text(), QStringLiteral("801")) << "digits only";
    });
    EXPECT_EQ(messaggi, QStringList({QStringLiteral("Partita I.V.A. errata"), QStringLiteral("Codice fiscale errato")}));
}

} // namespace
