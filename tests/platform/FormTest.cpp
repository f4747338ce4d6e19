/*
 * Drives small sample forms with simulated keys and clicks and checks how focus moves, exit
 * checks, page changes, modal results and message boxes work together. The forms count their
 * shows, activations, exits and abandons, and the tests compare those counters with the focused
 * control and the form's result. Since a modal call blocks, the steps for a form or a message are
 * scripted before it is shown and run inside its event loop. Forms obtained through Form::instance
 * outlive the call that made them, so the fixture destroys them after each test.
 */
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StringGrid.h"
#include "tests/support/Keyboard.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>
#include <vector>

namespace {

// The form opened from TestForm's BLISTA button. Clicking BOK accepts it, which ends its modal
// loop and gives control back to the click handler that opened it.
class OtherForm : public ui::Form {
public:
    OtherForm()
        : Form(QStringLiteral("FALTRA"))
    {
        BOK = ui::makeButton(this, "BOK", QStringLiteral("OK"));
        (new QVBoxLayout(this))->addWidget(BOK);
        connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
    }

    QPushButton* BOK;
};

// An editor as the program's forms are built: fields on a first page, a grid on a
// second, a confirm button that asks, a button without focus that opens another form.
class TestForm : public ui::Form {
public:
    // Fields are added in the order Enter is expected to visit them: CODICE, PREZZO, DATA, AGENTE,
    // TIPO, NOTE. The hooks come last because they use the controls created above them.
    TestForm()
        : Form(QStringLiteral("FPROVA"))
    {
        PAGINE = ui::named(new ui::PageControl(this), "PAGINE");
        auto* page = new QWidget;
        ui::FieldColumn fields(new QFormLayout(page));
        CODICE = fields.text("CODICE", QStringLiteral("Codice"), 120, 10, ui::TextCase::Upper);
        PREZZO = fields.number("PREZZO", QStringLiteral("Prezzo"), 90);
        DATA = fields.date("DATA", QStringLiteral("Data"));
        AGENTE = fields.combo("AGENTE", QStringLiteral("Agente"), 120, true);
        TIPO = fields.add(new ui::RadioGroup(QStringLiteral("Tipo"), {QStringLiteral("Uno"), QStringLiteral("Due")}),
                          "TIPO", QStringLiteral("Tipo"));
        NOTE = fields.add(new QPlainTextEdit, "NOTE", QStringLiteral("Note"));
        // Without this a QPlainTextEdit takes Tab as a character to insert, and since Enter adds a
        // line there, neither key would lead on to BCONF.
        NOTE->setTabChangesFocus(true);
        PAGINE->addTab(page, QStringLiteral("Dati"));
        STGRID = ui::named(new ui::StringGrid, "STGRID");
        PAGINE->addTab(STGRID, QStringLiteral("Righe"));

        BCONF = ui::makeButton(this, "BCONF", QStringLiteral("&CONFERMA"));
        // Focus::None keeps this button and BLISTA out of the Tab order, so Tab from NOTE goes on
        // to BCONF.
        BINFO = ui::makeButton(this, "BINFO", QStringLiteral("Info"), ui::Focus::None);
        BLISTA = ui::makeButton(this, "BLISTA", QStringLiteral("Elenco"), ui::Focus::None);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(BCONF);
        buttons->addWidget(BINFO);
        buttons->addWidget(BLISTA);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(PAGINE);
        layout->addLayout(buttons);

        // Returning false refuses the page change: the form stays on its page until something has
        // been typed.
        PAGINE->setChangingHook([this](int, int) { return !untouched(); });
        ui::onExit(PREZZO, [this] { PREZZOExit(); });
        ui::onExit(DATA, [this] { ++dataExits; });
        connect(BCONF, &QPushButton::clicked, this, [this] { BCONFClick(); });
        // showModal blocks, so a click on BLISTA returns only after OtherForm has closed. The
        // instance is created at the first click and reused afterwards.
        connect(BLISTA, &QPushButton::clicked, this, [] { Form::instance<OtherForm>().showModal(); });
    }

    // Runs at each showing, also when a kept instance is shown again. The first page is selected
    // before the focus is set because CODICE lies on that page, and the user may have left the
    // form on the other one.
    void FormShow() override
    {
        ++shows;
        PAGINE->setCurrentIndex(0);
        CODICE->setFocus();
    }

    void FormActivate() override { ++activations; }

    // A price of 0 is refused: the focus goes back, without a message.
    void PREZZOExit()
    {
        // The refusal needs both a touched form and the exact text "0". An untouched form lets the
        // focus go whatever the field holds, and "5" passes.
        if (!untouched() && PREZZO->plainText() == QStringLiteral("0"))
            PREZZO->setFocus();
    }

    void BCONFClick()
    {
        // With nothing typed there is nothing to confirm: the focus goes back to the first field
        // and no question is asked.
        if (untouched()) {
            CODICE->setFocus();
            return;
        }
        // Reset before the question, so the flag is cleared whatever the answer. After a No the
        // form stays open, and another click with nothing typed since then goes back to CODICE
        // without asking.
        setUntouched();
        if (ui::question(QStringLiteral("Confermi la registrazione?")) == ui::Button::Yes) {
            // Stored before accept(), so the value is already there when showModal returns to the
            // caller.
            saved = CODICE->text();
            accept();
        }
    }

    ui::PageControl* PAGINE;
    ui::TextEdit* CODICE;
    ui::NumberEdit* PREZZO;
    ui::DateEdit* DATA;
    QComboBox* AGENTE;
    ui::RadioGroup* TIPO;
    QPlainTextEdit* NOTE;
    ui::StringGrid* STGRID;
    QPushButton* BCONF;
    QPushButton* BINFO;
    QPushButton* BLISTA;

    int shows = 0;
    int activations = 0;
    int dataExits = 0;
    QString saved;
};

class FormTest : public testing::Test {
protected:
    // Kept instances would carry their fields and counters into the next test: one test expects
    // exactly two shows of TestForm, another expects its first activation to be number 1.
    void TearDown() override { ui::destroyForms(); }
};

TEST_F(FormTest, EnterMovesThroughTheFieldsButNotOutOfAMultiLineEdit)
{
    TestForm form;
    activate(form);
    ASSERT_EQ(focusedControl(form), QStringLiteral("CODICE"));

    // The text goes straight to the combo's line edit while the focus stays on CODICE, so the
    // first Enter below still starts from there.
    typeText(form.AGENTE->lineEdit(), QStringLiteral("Rossi"));
    QStringList visited;
    // Five presses from CODICE: the first reaches PREZZO, the fifth NOTE. A sixth would no longer
    // move the focus, so it is checked separately below.
    for (int i = 0; i < 5; ++i) {
        pressEnter(form);
        visited << focusedControl(form);
    }
    EXPECT_EQ(visited, QStringList({"PREZZO", "DATA", "AGENTE", "TIPO", "NOTE"}));
    EXPECT_EQ(form.AGENTE->count(), 0); // Enter did not add the typed name to the list

    pressEnter(form);
    EXPECT_EQ(focusedControl(form), QStringLiteral("NOTE"));
    EXPECT_EQ(form.NOTE->toPlainText(), QStringLiteral("\n"));

    // Tab leaves the multi-line edit; the buttons without focus are skipped.
    pressTab(form);
    EXPECT_EQ(focusedControl(form), QStringLiteral("BCONF"));

    // A QDialog normally rejects itself on Escape; a form must stay open.
    pressKey(form.CODICE, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
}

// The exit check of PREZZO sends the focus back while it is on its way to DATA. DATA must not
// count as left, or its own exit check would run for a field the user never got to. Once "0" is
// replaced by "5" the same key moves on, and the next Return gives DATA its single exit.
TEST_F(FormTest, AFieldRefusedOnExitKeepsTheFocus)
{
    TestForm form;
    activate(form);
    form.PREZZO->setFocus();
    typeText(form.PREZZO, QStringLiteral("0"));
    pressKey(form.PREZZO, Qt::Key_Return);
    EXPECT_EQ(focusedControl(form), QStringLiteral("PREZZO"));
    EXPECT_EQ(form.dataExits, 0) << "the field the focus never reached ran its exit check";

    pressKey(form.PREZZO, Qt::Key_Backspace);
    typeText(form.PREZZO, QStringLiteral("5"));
    pressKey(form.PREZZO, Qt::Key_Return);
    EXPECT_EQ(focusedControl(form), QStringLiteral("DATA"));
    pressKey(form.DATA, Qt::Key_Return);
    EXPECT_EQ(form.dataExits, 1);
}

TEST_F(FormTest, UntouchedUntilAKeyIsTypedIntoAField)
{
    TestForm form;
    // No answer is scripted, as BCONFClick returns before its question while the form is
    // untouched.
    MessageScript messages; // an untouched form asks nothing
    activate(form);
    EXPECT_TRUE(form.untouched());

    // Keys that type nothing into a field leave the flag as it is; confirming only
    // puts the focus back into the first field.
    form.DATA->setFocus();
    pressKey(form.DATA, Qt::Key_Tab);
    form.BCONF->setFocus();
    // Space presses the focused button, so this runs BCONFClick through its untouched branch,
    // which explains the focus on CODICE below.
    pressKey(form.BCONF, Qt::Key_Space);
    EXPECT_TRUE(form.untouched());
    EXPECT_EQ(focusedControl(form), QStringLiteral("CODICE"));

    // Exempts one field: typing into NOTE leaves the flag alone, while the same kind of typing
    // into DATA clears it.
    ui::Form::keepUntouchedByKeys(form.NOTE);
    typeText(form.NOTE, QStringLiteral("x"));
    EXPECT_TRUE(form.untouched());

    typeText(form.DATA, QStringLiteral("1"));
    EXPECT_FALSE(form.untouched());

    // Showing the form again starts a new session, so the flag set by the typing above is reset.
    form.hide();
    form.show();
    EXPECT_TRUE(form.untouched());
}

// Tries three ways to the second page: a click on its tab, Ctrl+Tab and selectPage. The hook
// refuses while the form is untouched, so the index stays 0; one letter typed into CODICE is
// enough for the same click to reach page 1.
TEST_F(FormTest, PageChangeRefusedByTheFormKeepsThePage)
{
    TestForm form;
    activate(form);
    QTabBar* tabs = form.PAGINE->tabBar();

    click(tabs, tabs->tabRect(1).center());
    pressKey(form.PAGINE, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_FALSE(form.PAGINE->selectPage(1));
    EXPECT_EQ(form.PAGINE->currentIndex(), 0);

    typeText(form.CODICE, QStringLiteral("a"));
    click(tabs, tabs->tabRect(1).center());
    EXPECT_EQ(form.PAGINE->currentIndex(), 1);
}

TEST_F(FormTest, ModalFormAsksAndReturnsItsResultAndKeepsItsFields)
{
    TestForm& form = ui::Form::instance<TestForm>();
    EXPECT_EQ(&form, &ui::Form::instance<TestForm>());

    DialogScript dialogs;
    MessageScript messages;
    messages.answer(ui::Button::Yes);
    // This step runs inside showModal below. The focused widget is CODICE, put there by FormShow,
    // and its upper-case setting turns "lotto7" into "LOTTO7".
    dialogs.then<TestForm>([](TestForm& f) {
        typeText(f.focusWidget(), QStringLiteral("lotto7"));
        click(f.BCONF);
    });
    EXPECT_EQ(form.showModal(), QDialog::Accepted);
    EXPECT_EQ(form.saved, QStringLiteral("LOTTO7"));
    ASSERT_EQ(messages.requests().size(), 1u);
    EXPECT_EQ(messages.requests()[0].kind, ui::MessageKind::Question);
    EXPECT_EQ(messages.requests()[0].text, QStringLiteral("Confermi la registrazione?"));
    EXPECT_TRUE(form.untouched());

    // The second showing uses the same instance, so the text typed in the first is still in the
    // field. Rejecting asks nothing, and the message count stays at one.
    dialogs.then<TestForm>([](TestForm& f) {
        EXPECT_EQ(f.CODICE->text(), QStringLiteral("LOTTO7"));
        f.reject();
    });
    EXPECT_EQ(form.showModal(), QDialog::Rejected);
    EXPECT_EQ(form.shows, 2);
}

// One class serving several forms: one instance kept per form, by key, with the
// arguments of its first creation.
class KeyedForm : public ui::Form {
public:
    explicit KeyedForm(const QString& name)
        : Form(name)
    {
    }
};

// The first argument is the key, the rest go to the constructor. For key "A" the second request
// finds the existing form, so "ignored" is not used and the name remains FTAB_A.
TEST_F(FormTest, AClassThatServesSeveralFormsKeepsOneInstancePerKey)
{
    KeyedForm& a = ui::Form::instance<KeyedForm>(QStringLiteral("A"), QStringLiteral("FTAB_A"));
    KeyedForm& b = ui::Form::instance<KeyedForm>(QStringLiteral("B"), QStringLiteral("FTAB_B"));
    EXPECT_NE(&a, &b);
    EXPECT_EQ(&a, &ui::Form::instance<KeyedForm>(QStringLiteral("A"), QStringLiteral("ignored")));
    EXPECT_EQ(a.objectName(), QStringLiteral("FTAB_A"));
    EXPECT_EQ(b.objectName(), QStringLiteral("FTAB_B"));
    // A QPointer becomes null when its object is deleted, which shows that destroyForms deletes
    // keyed forms too.
    QPointer<KeyedForm> kept = &b;
    ui::destroyForms();
    EXPECT_TRUE(kept.isNull());
}

TEST_F(FormTest, ClosingAFormItOpenedActivatesTheFormAgain)
{
    DialogScript dialogs;
    dialogs
        .then<TestForm>([](TestForm& f) {
            EXPECT_EQ(f.activations, 1);
            // Blocks while OtherForm is open: the second scripted step clicks its BOK inside this
            // call. When it returns, TestForm has been activated a second time but not shown
            // again, so activations is 2 and shows is still 1.
            click(f.BLISTA);
            EXPECT_EQ(f.activations, 2);
            EXPECT_EQ(f.shows, 1);
            f.reject();
        })
        .then<OtherForm>([](OtherForm& other) { click(other.BOK); });
    EXPECT_EQ(ui::Form::instance<TestForm>().showModal(), QDialog::Rejected);
}

// The editor of a grid's cell giving the focus back to the grid does not enter it.
TEST_F(FormTest, TheFocusEntersAWidgetOnlyFromOutsideIt)
{
    QWidget window;
    auto* campo = new QLineEdit(&window);
    auto* grid = new ui::StringGrid(&window);
    grid->setFixedRows(1);
    grid->setColCount(1);
    grid->setRowCount(3);
    grid->setEditable(true);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(campo);
    layout->addWidget(grid);
    int entrate = 0;
    ui::onEnterFromOutside(grid, [&] { ++entrate; });
    activate(window);
    campo->setFocus();
    // Column 0, row 1: the first row below the fixed one, so typing can open an editor there.
    grid->setCurrentCell(0, 1);

    pressKey(campo, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(entrate, 1);
    // The first character opens the cell's editor, which takes the focus from the grid. Return
    // closes it and the focus goes back to the grid from its own child, so the counter stays at 1.
    typeText(grid, QStringLiteral("7"));
    ASSERT_NE(QApplication::focusWidget(), grid) << "the cell's editor has the focus";
    pressKey(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(entrate, 1);

    // Leaving for campo and coming back is a real entry, even when made by setFocus, so the
    // counter goes to 2.
    campo->setFocus();
    grid->setFocus();
    EXPECT_EQ(entrate, 2);
}

// An editor whose checks refuse everything: the field keeps the focus, the pages
// stay as they are; its abandon button, on the last page, asks first when it has one.
class RefusingForm : public ui::Form {
public:
    explicit RefusingForm(bool withAbandon)
        : Form(QStringLiteral("FRIFIUTI"))
    {
        PAGINE = ui::named(new ui::PageControl(this), "PAGINE");
        auto* first = new QWidget;
        ui::FieldColumn fields(new QFormLayout(first));
        CODICE = fields.text("CODICE", QStringLiteral("Codice"), 120, 10, ui::TextCase::Upper);
        PAGINE->addTab(first, QStringLiteral("Dati"));
        auto* last = new QWidget;
        auto* lastLayout = new QVBoxLayout(last);
        // Without the button BABBANDONA stays null and the form has no question to ask, which is
        // the case the close box must handle by itself.
        if (withAbandon) {
            BABBANDONA = ui::makeButton(last, "BABBANDONA", QStringLiteral("&Abbandona"), ui::Focus::ByTab);
            lastLayout->addWidget(BABBANDONA);
            connect(BABBANDONA, &QPushButton::clicked, this, [this] {
                if (ui::question(QStringLiteral("Abbandonare il documento?")) == ui::Button::Yes) {
                    ++abandons;
                    reject();
                }
            });
        }
        PAGINE->addTab(last, QStringLiteral("Riepilogo"));
        (new QVBoxLayout(this))->addWidget(PAGINE);
        PAGINE->setChangingHook([](int, int) { return false; });
        // Sends the focus back on each exit, so Tab out of CODICE ends in CODICE again.
        ui::onExit(CODICE, [this] { CODICE->setFocus(); });
    }

    void FormShow() override { CODICE->setFocus(); }

    ui::PageControl* PAGINE;
    ui::TextEdit* CODICE;
    QPushButton* BABBANDONA = nullptr;
    int abandons = 0;
};

// Checks keep the user on a page, never inside the program: the close box leaves
// the form through its abandon button, whose question alone may keep it open.
TEST_F(FormTest, AFormWhoseChecksRefuseEverythingIsLeftByItsCloseBox)
{
    struct Case {
        const char* name;
        bool withAbandon;
        // No value means that no question is expected; the test then requires an empty list of
        // message requests.
        std::optional<ui::Button> answer; // to the abandon question
        bool closed;
        int abandons;
    };
    const std::vector<Case> cases = {
        {"no abandon button", false, std::nullopt, true, 0},
        {"abandon confirmed", true, ui::Button::Yes, true, 1},
        {"abandon declined", true, ui::Button::No, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new form for each case, so abandons starts from 0.
        RefusingForm form(c.withAbandon);
        DialogScript dialogs;
        MessageScript messages;
        if (c.answer)
            messages.answer(*c.answer);
        bool closed = false;
        dialogs.then<RefusingForm>([&](RefusingForm& f) {
            activate(f);
            typeText(f.CODICE, QStringLiteral("td01"));
            pressTab(f);
            ASSERT_EQ(focusedControl(f), QStringLiteral("CODICE"));
            EXPECT_FALSE(f.PAGINE->selectPage(1));
            pressKey(f.CODICE, Qt::Key_Escape);
            ASSERT_TRUE(f.isVisible());

            f.close();
            // Recorded before the fallback below. When the abandon is declined the form is still
            // visible here, so closed stays false; reject() then ends the modal loop without going
            // through the button, and abandons stays 0.
            closed = !f.isVisible();
            if (f.isVisible())
                f.reject();
        });
        EXPECT_EQ(form.showModal(), QDialog::Rejected);
        EXPECT_EQ(closed, c.closed);
        EXPECT_EQ(form.abandons, c.abandons);
        EXPECT_EQ(messages.requests().size(), c.answer ? 1u : 0u);
    }
}

// A message shown while no window is active (the focus between two windows)
// stands over the modal form on top, never behind it where nobody sees it.
TEST_F(FormTest, AMessageStandsOverTheTopmostModalForm)
{
    TestForm form;
    QPointer<QWidget> parentOfBox;
    bool boxShown = false;
    // Fires once execModal runs its event loop, when the form is already the top modal window.
    QTimer::singleShot(0, &form, [&] {
        QApplication::setActiveWindow(nullptr);
        // Queued before the message is opened, because ui::information blocks. The box's own event
        // loop runs this timer, which notes the box's parent and closes it, letting the outer step
        // go on to reject the form.
        QTimer::singleShot(0, &form, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxShown = true;
                parentOfBox = box->parentWidget();
                box->done(QMessageBox::Ok);
            }
        });
        ui::information(QStringLiteral("Tipo di documento: codice non valido"));
        form.reject();
    });
    ui::execModal(form);
    ASSERT_TRUE(boxShown);
    EXPECT_EQ(parentOfBox.data(), &form);
}

// Closing a form moves the focus away from the field the user was in: that is
// no leaving of the field, so its exit check neither runs nor tells anything.
TEST_F(FormTest, ClosingAFormRunsNoExitCheckOfTheFieldTheUserWasIn)
{
    RefusingForm form(true);
    int exits = 0;
    ui::onExit(form.CODICE, [&] { ++exits; });
    DialogScript dialogs;
    MessageScript messages;
    dialogs.then<RefusingForm>([&](RefusingForm& f) {
        activate(f);
        typeText(f.CODICE, QStringLiteral("td99"));
        ASSERT_EQ(focusedControl(f), QStringLiteral("CODICE"));
        // Called directly, not through BABBANDONA, so the abandon question is not asked and the
        // message list must stay empty. The form goes away with the focus in CODICE, which must
        // not count as an exit.
        f.reject();
    });
    form.showModal();
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(messages.requests().empty());
}

} // namespace
