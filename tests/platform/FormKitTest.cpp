// The form kit: declared focus order, the confirm protocol, button rows, labels
// and captions that wrap.

#include "platform/ui/Form.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TextEdit.h"
#include "platform/ui/WrappingLabel.h"

#include "tests/support/Keyboard.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Its buttons are created before its fields, Abbandona first, and the
// confirmation refuses an empty name by sending the focus back to it.
class KitForm : public ui::Form {
public:
    KitForm()
        : Form(QStringLiteral("FKIT"))
    {
        QHBoxLayout* pulsanti = ui::buttonRow(
            this, {
                      {&BABBAN, "BABBAN", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab},
                      ui::stretch(),
                      {&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { ++salvataggi; }, ui::Focus::Takes,
                       [this] { return BCONFEnter(); }},
                  });
        auto* campi = new QWidget(this);
        ui::FieldColumn colonna(new QFormLayout(campi));
        NOME = colonna.text("NOME", QStringLiteral("Nome"), 120, 10);
        NOTE = colonna.text("NOTE", QStringLiteral("Note"), 120, 10);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(campi);
        layout->addLayout(pulsanti);
        ui::setFocusOrder({NOME, NOTE, BCONF, BABBAN});
    }

    bool BCONFEnter()
    {
        ++controlli;
        if (!NOME->text().isEmpty())
            return true;
        NOME->setFocus();
        return false;
    }

    ui::TextEdit* NOME;
    ui::TextEdit* NOTE;
    QPushButton* BCONF;
    QPushButton* BABBAN;
    int controlli = 0;
    int salvataggi = 0;
};

class FormKit : public ::testing::Test {
protected:
    FormKit()
    {
        activate(form);
        form.NOME->setFocus();
    }

    QString fuoco() const { return focusedControl(form); }
    void invio() { pressEnter(form); }

    KitForm form;
};

// A drop-down list that drops down as the focus enters its field, then a note.
class ListForm : public ui::Form {
public:
    ListForm()
        : Form(QStringLiteral("FKIT_LISTA"))
    {
        ui::FieldColumn colonna(new QFormLayout(this));
        NOME = colonna.text("NOME", QStringLiteral("Nome"), 120, 10);
        ALIQUOTA = colonna.combo("ALIQUOTA", QStringLiteral("Aliquota"), 200, true);
        ui::setComboLines(ALIQUOTA, {QStringLiteral("10 - Ridotta"), QStringLiteral("22 - Ordinaria")});
        NOTE = colonna.text("NOTE", QStringLiteral("Note"), 120, 10);
        ui::setFocusOrder({NOME, ALIQUOTA, NOTE});
        ui::onEnter(ALIQUOTA, [this] { ui::dropDownWhileTyping(ALIQUOTA); });
    }

    ui::TextEdit* NOME;
    QComboBox* ALIQUOTA;
    ui::TextEdit* NOTE;
};

// A name, then a drop-down list that drops down when the user enters it.
class AgenteForm : public ui::Form {
public:
    AgenteForm()
        : Form(QStringLiteral("FKIT_AGENTE"))
    {
        ui::FieldColumn colonna(new QFormLayout(this));
        NOME = colonna.text("NOME", QStringLiteral("Nome"), 120, 10);
        AGENTE = colonna.combo("AGENTE", QStringLiteral("Agente"), 200, true);
        ui::setComboLines(AGENTE, {QStringLiteral("MARIO VERDI"), QStringLiteral("LUCA NERI")});
        ui::setFocusOrder({NOME, AGENTE});
        ui::dropDownOnEnter(AGENTE);
    }

    ui::TextEdit* NOME;
    QComboBox* AGENTE;
};

} // namespace

TEST(DropDownWhileTyping, TheKeysGoToTheOpenListAndEnterClosesItAndGoesOn)
{
    ListForm form;
    activate(form);
    form.NOME->setFocus();
    pressEnter(form);
    ASSERT_EQ(focusedControl(form), QStringLiteral("ALIQUOTA"));
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "entering the field drops the list down";
    typeKeys(form, QStringLiteral("22"));
    EXPECT_EQ(form.ALIQUOTA->currentText(), QStringLiteral("22")) << "the typing goes on in the field";
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    pressEnter(form);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(focusedControl(form), QStringLiteral("NOTE"));
    EXPECT_EQ(form.ALIQUOTA->currentText(), QStringLiteral("22"));
}

TEST(DropDownWhileTyping, ALinePickedWithTheArrowsIsChosenByEnter)
{
    ListForm form;
    activate(form);
    form.ALIQUOTA->setFocus();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    pressKey(keyTarget(form), Qt::Key_Down);
    pressKey(keyTarget(form), Qt::Key_Down);
    pressEnter(form);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(form.ALIQUOTA->currentIndex(), 1);
    EXPECT_EQ(form.ALIQUOTA->currentText(), QStringLiteral("22 - Ordinaria"));
    EXPECT_EQ(focusedControl(form), QStringLiteral("NOTE"));
}

// A combo box whose list drops down when the user enters it, not when a check
// sends the focus back to it.
TEST(DropDownOnEnter, TheUserEnteringDropsTheListTheProgramDoesNot)
{
    AgenteForm form;
    activate(form);
    form.AGENTE->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the focus set by the program";
    form.NOME->setFocus();
    pressTab(form);
    QCoreApplication::processEvents();
    ASSERT_EQ(focusedControl(form), QStringLiteral("AGENTE"));
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "Tab into the field drops the list down";
    typeKeys(form, QStringLiteral("M"));
    EXPECT_EQ(form.AGENTE->currentText(), QStringLiteral("M")) << "the typing goes on in the field";
    pressEnter(form);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(FormKit, EnterFollowsTheDeclaredOrderNotTheOrderOfCreation)
{
    typeText(form.NOME, QStringLiteral("ANNA"));
    invio();
    EXPECT_EQ(fuoco(), QStringLiteral("NOTE"));
    invio();
    EXPECT_EQ(fuoco(), QStringLiteral("BCONF"));
    pressKey(form.BCONF, Qt::Key_Tab);
    EXPECT_EQ(fuoco(), QStringLiteral("BABBAN"));
}

TEST_F(FormKit, AConfirmationActsOnlyWhenTheFocusReachedTheButtonAndTheCheckPassed)
{
    struct Caso {
        const char* nome;
        const char* testo;
        bool conMouse; // clicked from the field; otherwise Enter up to the button and on it
        int salvataggi;
        const char* fuocoDopo;
    };
    const Caso casi[] = {
        {"refused by Enter", "", false, 0, "NOME"},
        {"refused by a click", "", true, 0, "NOME"},
        {"accepted by Enter", "ANNA", false, 1, "BCONF"},
        {"accepted by a click", "ANNA", true, 1, "BCONF"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        form.salvataggi = 0;
        form.NOME->setText(QString::fromLatin1(c.testo));
        form.NOME->setFocus();
        if (c.conMouse) {
            click(form.BCONF);
        } else {
            invio();
            invio();
            if (form.focusWidget() == form.BCONF)
                invio();
        }
        EXPECT_EQ(form.salvataggi, c.salvataggi);
        EXPECT_EQ(fuoco(), QString::fromLatin1(c.fuocoDopo));
    }
}

TEST_F(FormKit, ClickingTheAbandonButtonRunsNoCheckOfTheFieldItLeaves)
{
    form.controlli = 0;
    click(form.BABBAN);
    EXPECT_EQ(form.controlli, 0);
    EXPECT_FALSE(form.isVisible());
}

TEST(FieldColumn, ControlsBesideAFieldShareItsRowAndItsCaptionNamesTheField)
{
    QWidget campi;
    auto* layout = new QFormLayout(&campi);
    ui::FieldColumn colonna(layout);
    ui::TextEdit* codice = colonna.text("CODICE", QStringLiteral("Codice"), 60, 4);
    auto* elenca = new QPushButton(QStringLiteral("&Elenca"));
    auto* descrizione = new ui::TextEdit;
    colonna.beside({elenca, descrizione});
    ui::TextEdit* note = colonna.text("NOTE", QStringLiteral("Note"), 120, 10);
    activate(campi);

    ASSERT_EQ(layout->rowCount(), 2);
    auto* etichetta = qobject_cast<QLabel*>(layout->itemAt(0, QFormLayout::LabelRole)->widget());
    ASSERT_NE(etichetta, nullptr);
    EXPECT_EQ(etichetta->buddy(), codice);
    for (QWidget* accanto : {static_cast<QWidget*>(elenca), static_cast<QWidget*>(descrizione)}) {
        EXPECT_TRUE(accanto->isVisible());
        EXPECT_EQ(accanto->geometry().center().y(), codice->geometry().center().y()) << "in the field's row";
        EXPECT_GT(accanto->x(), codice->x());
    }
    EXPECT_GT(note->y(), codice->y());
}

// A column that starts at a row of a layout already filled puts its rows there,
// in their order, the controls beside its own field, above the rows below.
TEST(FieldColumn, RowsInsertedFromARowGoBeforeTheRowsBelowIt)
{
    QWidget campi;
    auto* layout = new QFormLayout(&campi);
    ui::FieldColumn prima(layout);
    prima.text("DATA", QStringLiteral("Data"), 60, 10);
    prima.text("NOTE", QStringLiteral("Note"), 60, 10);
    ui::FieldColumn inserite(layout, 1);
    inserite.text("CODICE", QStringLiteral("Codice"), 60, 4);
    auto* elenca = new QPushButton(QStringLiteral("&Elenca"));
    inserite.beside({elenca});
    inserite.text("LOTTO", QStringLiteral("Lotto"), 60, 4);

    QStringList righe;
    for (int row = 0; row < layout->rowCount(); ++row)
        righe << qobject_cast<QLabel*>(layout->itemAt(row, QFormLayout::LabelRole)->widget())->text();
    EXPECT_EQ(righe.join(QLatin1Char('|')), QStringLiteral("Data|Codice|Lotto|Note"));
    auto* riga = layout->itemAt(1, QFormLayout::FieldRole)->layout();
    ASSERT_NE(riga, nullptr) << "the button stands in the row of its field";
    EXPECT_EQ(riga->indexOf(elenca), 1);
}

// A long text under a wide control wraps at the control's width, between words
// and inside a word longer than a line; the label asks for no width of its own.
TEST(WrappingLabel, WrapsAtTheWidthItIsGivenAndNeverWidensTheForm)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* largo = new QWidget;
    largo->setFixedWidth(300);
    const QString parole = QStringLiteral("BIRRA CHIARA ARTIGIANALE NON FILTRATA ").repeated(6);
    const QString senzaSpazi = QString(120, QLatin1Char('X'));
    auto* etichetta = new ui::WrappingLabel(parole + QLatin1Char('\n') + senzaSpazi);
    layout->addWidget(largo);
    layout->addWidget(etichetta);
    activate(form);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    EXPECT_EQ(form.minimumSizeHint().width(), layout->contentsMargins().left() + 300 + layout->contentsMargins().right());
    EXPECT_LE(etichetta->width(), 300);
    const int riga = etichetta->fontMetrics().height();
    const int righe = etichetta->fontMetrics().horizontalAdvance(parole) / 300 +
                      etichetta->fontMetrics().horizontalAdvance(senzaSpazi) / 300;
    EXPECT_GE(etichetta->heightForWidth(300), righe * riga) << "every line of both paragraphs";
    EXPECT_GE(etichetta->height(), etichetta->heightForWidth(etichetta->width())) << "as high as its lines";
}

// Captions past the column's caption width wrap onto more lines; shorter ones
// keep theirs, so the column is no wider than the longest field and the width.
TEST(FieldColumn, CaptionsWrapAtTheCaptionWidth)
{
    QWidget campi;
    auto* layout = new QFormLayout(&campi);
    ui::FieldColumn colonna(layout);
    colonna.setCaptionWidth(100);
    colonna.text("CORTO", QStringLiteral("Nome"), 60, 4);
    colonna.text("LUNGO", QStringLiteral("Numero di articoli per collo/confezione"), 60, 4);
    activate(campi);

    auto* corta = qobject_cast<QLabel*>(layout->itemAt(0, QFormLayout::LabelRole)->widget());
    auto* lunga = qobject_cast<QLabel*>(layout->itemAt(1, QFormLayout::LabelRole)->widget());
    ASSERT_TRUE(corta && lunga);
    EXPECT_LE(corta->sizeHint().width(), corta->fontMetrics().horizontalAdvance(QStringLiteral("Nome")) + 2);
    EXPECT_EQ(lunga->sizeHint().width(), 100);
    EXPECT_GE(lunga->sizeHint().height(), 2 * lunga->fontMetrics().height());
    EXPECT_EQ(lunga->buddy()->objectName(), QStringLiteral("LUNGO"));
}

// A row shown again has its height though a row after it was hidden meanwhile:
// laid out by height for width, the hidden row (a box whose caption is its own
// text) gave its nil height to the row that now stands where it stood.
TEST(FieldColumn, ARowShownAgainHasItsHeightWhateverRowWasHiddenAfterIt)
{
    QWidget finestra;
    auto* colonne = new QVBoxLayout(&finestra);
    colonne->setSizeConstraint(QLayout::SetFixedSize);
    auto* layout = new QFormLayout;
    colonne->addLayout(layout);
    ui::FieldColumn colonna(layout);
    colonna.setCaptionWidth(100);
    ui::TextEdit* primo = colonna.text("PRIMO", QStringLiteral("Volume/peso netto unitario"), 60, 4);
    colonna.text("SECONDO", QStringLiteral("Peso lordo unitario"), 60, 4);
    auto* terzo = colonna.add(new QCheckBox(QStringLiteral("NON mostrare il Prodotto")), "TERZO", QString());
    activate(finestra);
    ASSERT_EQ(fieldsWithoutRoom(finestra), QStringList());
    finestra.hide();
    ui::setRowVisible(layout, primo, false);
    activate(finestra);
    ASSERT_EQ(fieldsWithoutRoom(finestra), QStringList());
    finestra.hide();

    ui::setRowVisible(layout, primo, true);
    ui::setRowVisible(layout, terzo, false);
    activate(finestra);
    EXPECT_EQ(fieldsWithoutRoom(finestra).join(u' ').toStdString(), "");
    EXPECT_GE(layout->labelForField(primo)->height(), 2 * primo->fontMetrics().height()) << "its caption on two lines";
}

// A caption shorter than the caption width stays on one line at the width it
// asks for: measured to the pixel below, its last letters went onto a second
// line that the row had no room for ("CU" over a cut "P").
TEST(FieldColumn, AShortCaptionStaysOnOneLine)
{
    for (const QString& testo : {QStringLiteral("CUP"), QStringLiteral("CIG"), QStringLiteral("Data Atto"),
                                 QStringLiteral("Condizioni di pagamento"), QStringLiteral("Tipo di documento")}) {
        SCOPED_TRACE(testo.toStdString());
        ui::WrappingLabel etichetta(testo);
        etichetta.setWrapWidth(300);
        EXPECT_EQ(etichetta.heightForWidth(etichetta.sizeHint().width()), etichetta.heightForWidth(1000));
    }
}
