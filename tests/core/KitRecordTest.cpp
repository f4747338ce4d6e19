/*
 * Exercises LegameRecord, which ties the fields of a form to the members of a record. The binding
 * calls are chained first, each naming a field and the member it edits; mostra then puts a
 * record's values into the fields, and compila stores what the fields hold into a record passed by
 * reference. The tests build their own widgets, bindings and records, so no state passes from one
 * to another. Most run both directions, since several bindings change the form of a value on the
 * way: trimming, padding, rounding or shifting an index.
 */
#include "core/UKIT_RECORD.h"

#include "platform/files/DayCount.h"
#include "platform/ui/FormBuilder.h"

#include "tests/support/Keyboard.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

// A member for each kind of binding in CampiProva, plus two that stay unbound, INTERI[0] and
// NON_LEGATO, to show what compila leaves alone.
struct REC_PROVA {
    files::ShortString<8> CODICE;
    double PREZZO;
    std::int32_t PEZZI;
    double DATA;
    std::int32_t ATTIVO;
    std::int32_t TIPO;
    std::int32_t INTERI[2];
    std::int32_t NON_LEGATO;
};

// The form is declared first because the field initialisers take it as parent, and it deletes
// them. Members are destroyed in reverse order, so legame goes while the widgets still exist.
struct CampiProva {
    QWidget form;
    ui::TextEdit* codice = new ui::TextEdit(&form);
    ui::NumberEdit* prezzo = new ui::NumberEdit({}, &form);
    ui::NumberEdit* pezzi = new ui::NumberEdit({false}, &form);
    ui::DateEdit* data = new ui::DateEdit(&form);
    QCheckBox* attivo = new QCheckBox(&form);
    ui::RadioGroup* tipo = new ui::RadioGroup(QStringLiteral("Tipo"), {"Uno", "Due", "Tre"}, 1, &form);
    QComboBox* secondo = new QComboBox(&form);
    LegameRecord<REC_PROVA> legame;

    CampiProva()
    {
        secondo->addItems({"zero", "uno", "due"});
        // The last argument of scelta is the value of the first option: TIPO 3 selects index 2,
        // and index 0 is stored as 1. The member given to voce is reached through a function
        // because a pointer to member cannot name one element of an array; it must return a
        // reference, or compila would have nothing to write into.
        legame.testo(codice, &REC_PROVA::CODICE)
            .numero(prezzo, &REC_PROVA::PREZZO, 2)
            .intero(pezzi, &REC_PROVA::PEZZI)
            .data(data, &REC_PROVA::DATA)
            .spunta(attivo, &REC_PROVA::ATTIVO)
            .scelta(tipo, &REC_PROVA::TIPO, 1)
            .voce(secondo, [](REC_PROVA& r) -> auto& { return r.INTERI[1]; });
    }
};

REC_PROVA prova()
{
    REC_PROVA r{};
    r.CODICE.setText(QStringLiteral("B12"));
    // Pads the code to the member's 8 characters, so that the bare "B12" expected in the field can
    // only come from trimming.
    r.CODICE.fillBlanks();
    r.PREZZO = 1234.5;
    r.PEZZI = 24;
    r.DATA = files::dayCountFromDate(QDate(2026, 3, 1));
    r.ATTIVO = 1;
    r.TIPO = 3;
    r.INTERI[0] = 9;
    r.INTERI[1] = 2;
    r.NON_LEGATO = 77;
    return r;
}

} // namespace

TEST(LegameRecord, TheFieldsShowTheRecordAndGiveItBackChangedAsTyped)
{
    CampiProva c;
    const REC_PROVA originale = prova();
    c.legame.mostra(originale);
    EXPECT_EQ(c.codice->text(), QStringLiteral("B12")) << "shown trimmed";
    EXPECT_EQ(c.codice->maxLength(), 8) << "no longer than the member holds";
    EXPECT_EQ(c.prezzo->text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(c.pezzi->text(), QStringLiteral("24"));
    EXPECT_EQ(c.data->dayCount(), originale.DATA);
    EXPECT_TRUE(c.attivo->isChecked());
    EXPECT_EQ(c.tipo->itemIndex(), 2);
    EXPECT_EQ(c.secondo->currentIndex(), 2);

    c.codice->setText(QStringLiteral("C7"));
    c.prezzo->setText(QStringLiteral("0,125"));
    c.data->clear();
    c.attivo->setChecked(false);
    c.tipo->setItemIndex(0);
    c.secondo->setCurrentIndex(0);
    // Starts from a full record, not an empty one, so that the unbound members have values to
    // lose.
    REC_PROVA letto = originale;
    c.legame.compila(letto);
    // testo stores the text without padding: text() would return the blanks too, as it does for
    // the members filled by parte and testoVoceInDue.
    EXPECT_EQ(letto.CODICE.text(), QStringLiteral("C7"));
    // 0.125 is exact in binary, so this is a true tie; rounding half to even would give 0.12.
    EXPECT_EQ(letto.PREZZO, 0.13) << "rounded half away from zero to the decimals";
    EXPECT_EQ(letto.PEZZI, 24);
    EXPECT_EQ(letto.DATA, 0) << "no valid date, no date";
    EXPECT_EQ(letto.ATTIVO, 0);
    EXPECT_EQ(letto.TIPO, 1);
    EXPECT_EQ(letto.INTERI[1], 0);
    EXPECT_EQ(letto.INTERI[0], 9) << "members no field edits keep their value";
    EXPECT_EQ(letto.NON_LEGATO, 77);
}

namespace {

// A record whose text packs three data, and a number shown only when above 0.
struct REC_PACCHETTO {
    files::ShortString<12> DATI; // 1-2 province, 3-10 number, 11 answer
    files::ShortString<20> NOME;
    double CAPITALE;
};

// Three fields share the one member DATI, so compila has to assemble it from all of them.
struct CampiPacchetto {
    QWidget form;
    ui::TextEdit* provincia = new ui::TextEdit(&form);
    ui::TextEdit* numero = new ui::TextEdit(&form);
    ui::TextEdit* risposta = new ui::TextEdit(&form);
    ui::TextEdit* nome = new ui::TextEdit(&form);
    ui::NumberEdit* capitale = new ui::NumberEdit({}, &form);
    LegameRecord<REC_PACCHETTO> legame;

    CampiPacchetto()
    {
        // Set before the binding, which lowers a field's limit to the member's capacity but does
        // not raise it: 8 stays, although NOME holds 20.
        nome->setMaxLength(8); // shorter than the member
        // parte takes a first character counted from 1 and a length: 3 and 8 cover characters 3 to
        // 10. Character 12 belongs to no part.
        legame.parte(provincia, &REC_PACCHETTO::DATI, 1, 2)
            .parte(numero, &REC_PACCHETTO::DATI, 3, 8)
            .parte(risposta, &REC_PACCHETTO::DATI, 11, 1)
            .testo(nome, &REC_PACCHETTO::NOME)
            .numero(capitale, &REC_PACCHETTO::CAPITALE, 2, LegameRecord<REC_PACCHETTO>::NonPositivo::Vuoto);
    }
};

} // namespace

TEST(LegameRecord, PartsOfATextAreShownTrimmedAndStoredBlankFilledInTheirPlace)
{
    CampiPacchetto c;
    EXPECT_EQ(c.provincia->maxLength(), 2);
    EXPECT_EQ(c.numero->maxLength(), 8);
    EXPECT_EQ(c.nome->maxLength(), 8) << "a shorter limit of the field stays";

    REC_PACCHETTO r{};
    r.DATI.setText(QStringLiteral("FC 1234")); // stored trimmed: the last characters missing
    r.CAPITALE = 0;
    c.legame.mostra(r);
    EXPECT_EQ(c.provincia->text(), QStringLiteral("FC"));
    EXPECT_EQ(c.numero->text(), QStringLiteral("1234"));
    EXPECT_EQ(c.risposta->text(), QString()) << "character 11 is beyond the stored text";
    EXPECT_EQ(c.capitale->text(), QString()) << "no value shows an empty field";

    c.numero->setText(QStringLiteral("98"));
    c.risposta->setText(QStringLiteral("N"));
    c.capitale->setText(QStringLiteral("1.500,5"));
    c.legame.compila(r);
    // "FC" comes back from its untouched field, "98" is followed by six blanks up to character 10,
    // "N" is character 11 and a blank fills the twelfth.
    EXPECT_EQ(r.DATI.text(), QStringLiteral("FC98      N ")) << "the member filled with blanks around the parts";
    EXPECT_EQ(r.CAPITALE, 1500.5);

    c.legame.mostra(r);
    EXPECT_EQ(c.capitale->text(), QStringLiteral("1.500,50"));
}

// A field shorter than its member keeps the shorter length; an amount shown with
// the decimals its value needs is still stored rounded to its decimals.
TEST(LegameRecord, AShorterTextAndAnAmountShownWithTheDecimalsItNeeds)
{
    CampiProva c;
    // A second binding over fields that CampiProva has already bound: the code's limit drops from
    // 8 to 4. The first binding is not used for showing or storing here.
    LegameRecord<REC_PROVA> legame;
    legame.testo(c.codice, &REC_PROVA::CODICE, 4)
        .numero(c.prezzo, &REC_PROVA::PREZZO, 2, LegameRecord<REC_PROVA>::Decimali::Automatici);
    EXPECT_EQ(c.codice->maxLength(), 4);
    REC_PROVA r = prova();
    r.PREZZO = 22;
    legame.mostra(r);
    EXPECT_EQ(c.prezzo->text(), QStringLiteral("22"));
    // The 2 decimals are an upper limit for the automatic display: 22 shows none, 1234.567 is
    // rounded to two.
    r.PREZZO = 1234.567;
    legame.mostra(r);
    EXPECT_EQ(c.prezzo->text(), QStringLiteral("1.234,57"));
    c.prezzo->setText(QStringLiteral("0,125"));
    legame.compila(r);
    EXPECT_EQ(r.PREZZO, 0.13);
}

// An option per letter of a one-character member, where a letter that is no
// option's leaves the choice; days typed in a box of digits, none shown as empty.
TEST(LegameRecord, AnOptionPerLetterAndDaysInABoxOfDigits)
{
    struct REC_LETTERA {
        files::ShortString<1> ESIGIBILITA;
        std::int32_t GIORNI;
    };
    QWidget form;
    auto* esigibilita = new ui::RadioGroup(QStringLiteral("Esigibilità"), {"I", "S", "R"}, 1, &form);
    ui::FieldColumn campi(new QFormLayout(&form));
    ui::TextEdit* giorni = campi.digits("GIORNI", QStringLiteral("Giorni"), 60, 4);
    LegameRecord<REC_LETTERA> legame;
    // The position of a letter in "ISR" is the index of its option, so the string must keep the
    // order of the options: R is index 2.
    legame.lettera(esigibilita, &REC_LETTERA::ESIGIBILITA, QStringLiteral("ISR"))
        .intero(giorni, &REC_LETTERA::GIORNI, LegameRecord<REC_LETTERA>::NonPositivo::Vuoto);

    REC_LETTERA r{};
    r.ESIGIBILITA.setText(QStringLiteral("R"));
    r.GIORNI = 0;
    legame.mostra(r);
    EXPECT_EQ(esigibilita->itemIndex(), 2);
    EXPECT_EQ(giorni->text(), QString());
    // The choice still stands at index 2 from the record shown before, which is what the unknown
    // letter must leave.
    r.ESIGIBILITA.setText(QStringLiteral("X"));
    r.GIORNI = 60;
    legame.mostra(r);
    EXPECT_EQ(esigibilita->itemIndex(), 2) << "an unknown letter leaves the choice";
    EXPECT_EQ(giorni->text(), QStringLiteral("60"));

    esigibilita->setItemIndex(1);
    giorni->setText(QStringLiteral("90"));
    legame.compila(r);
    EXPECT_EQ(r.ESIGIBILITA.text(), QStringLiteral("S"));
    EXPECT_EQ(r.GIORNI, 90);
}

// The text of an editable list kept in two members: cut at the first member's
// capacity, shown joined again, a short text wholly in the first member.
TEST(LegameRecord, AListTextKeptInTwoMembersIsCutAndJoinedAgain)
{
    struct REC_DUE {
        files::ShortString<4> PRIMA;
        files::ShortString<3> SECONDA;
    };
    QWidget form;
    auto* conto = new QComboBox(&form);
    conto->setEditable(true);
    conto->lineEdit()->setMaxLength(30);
    LegameRecord<REC_DUE> legame;
    legame.testoVoceInDue(conto, &REC_DUE::PRIMA, &REC_DUE::SECONDA);
    // The two capacities together, 4 + 3, replace the wider limit of 30.
    EXPECT_EQ(conto->lineEdit()->maxLength(), 7);

    struct Caso {
        QString digitato;
        QString prima;
        QString seconda;
    };
    // The cut counts characters and ignores words: "AB CDEF" gives "AB C" and "DEF". What is left
    // of either member is filled with blanks, also when the text is empty.
    for (const Caso& c : {Caso{QStringLiteral("AB CDEF"), QStringLiteral("AB C"), QStringLiteral("DEF")},
                          Caso{QStringLiteral("ABCDE"), QStringLiteral("ABCD"), QStringLiteral("E  ")},
                          Caso{QStringLiteral("AB"), QStringLiteral("AB  "), QStringLiteral("   ")},
                          Caso{QString(), QStringLiteral("    "), QStringLiteral("   ")}}) {
        SCOPED_TRACE(c.digitato.toStdString());
        REC_DUE r{};
        conto->setCurrentText(c.digitato);
        legame.compila(r);
        EXPECT_EQ(r.PRIMA.text(), c.prima);
        EXPECT_EQ(r.SECONDA.text(), c.seconda);
        // Puts another text in the list, so that the comparison below fails if mostra does not
        // write it.
        conto->setCurrentText(QStringLiteral("altro"));
        // stored trimmed, as a chooser hands a record over
        r.PRIMA.setText(r.PRIMA.text().trimmed());
        legame.mostra(r);
        EXPECT_EQ(conto->currentText(), c.digitato);
    }
}
