#pragma once

// A document editor driven as the office drives it: the fields of its pages
// typed, the customer picked, the lines shown by number, the product grid and
// the confirmation on the summary page. The editors share the names of their
// controls (PCBOLLA, BLISTA, RIGHE, SpeedButton1, TabSheet3, BCONF) but not
// one base class, hence the templates.

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "platform/files/RecordFile.h"

#include "tests/support/Keyboard.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QString>
#include <QTabBar>

#include <cstdint>
#include <vector>

class TFLISTVIEW;
class TFGRIGLIA_PRODOTTI;

// The text put into a line edit that has taken the focus, as a paste does.
inline void typeInField(QWidget* field, const QString& text)
{
    field->setFocus();
    qobject_cast<QLineEdit*>(field)->setText(text);
}

// The lines of the document being edited, in the work file.
inline std::vector<REC_DETTAGLIO> documentLines()
{
    return files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO());
}

// Line n shown in the line editor: its number typed, the number field left.
template <class Editor>
void showLine(Editor& f, int n)
{
    typeInField(f.RIGHE->NDETT, QString::number(n));
    f.RIGHE->DESCOD->setFocus();
}

// The customer picked from the list the customer button opens.
template <class Editor>
void pickCustomer(DialogScript& forms, Editor& f, std::int32_t id)
{
    forms.then<TFLISTVIEW>(pickRecord(id));
    click(f.BLISTA);
}

// The customer picked on "Destinatario": entering the page with none opens the list.
template <class Editor>
void enterRecipientPage(DialogScript& forms, Editor& f, std::int32_t id)
{
    forms.then<TFLISTVIEW>(pickRecord(id));
    ASSERT_TRUE(f.PCBOLLA->selectPage(1));
}

// The product grid opened from the lines page, the quantity typed on a row.
template <class Editor>
void quantityFromGrid(DialogScript& forms, Editor& f, int row, const QString& quantity)
{
    forms.then<TFGRIGLIA_PRODOTTI>(quantityInProductGrid(row, quantity));
    click(f.SpeedButton1);
    activate(f);
}

// "CONFERMA" clicked on the summary page.
template <class Editor>
void confirmOnSummary(Editor& f)
{
    f.PCBOLLA->setCurrentWidget(f.TabSheet3);
    ASSERT_EQ(f.PCBOLLA->currentWidget(), f.TabSheet3);
    click(f.BCONF);
}

// The two ways a user turns the page from the first one: the next page's tab
// clicked, or Ctrl+Tab.
enum class PageTurn { TabClicked, CtrlTab };

template <class Editor>
void turnPage(Editor& f, PageTurn how)
{
    if (how == PageTurn::TabClicked)
        click(f.PCBOLLA->tabBar(), f.PCBOLLA->tabBar()->tabRect(1).center());
    else
        pressKey(keyTarget(f), Qt::Key_Tab, Qt::ControlModifier);
}

// The page turned from a number that leaves a gap (typed in NUMDOC, never
// confirmed before: a gap once confirmed is not asked again), its box shown as
// on the desktop: the question comes before the page turns. "No" keeps the
// first page with the focus on the number, and turning it again asks again;
// "Si" turns it to `next`, and the summary asks no more.
template <class Editor>
void expectTheGapAskedBeforeThePageTurns(DialogScript& forms, Editor& f, PageTurn how, QWidget* next)
{
    const QString gap = QStringLiteral("Il numero lascia un vuoto nella numerazione: confermi?");
    ShownMessageBoxes asOnTheDesktop;
    QStringList questions;
    answerBox(forms, ui::Button::No, questions);
    turnPage(f, how);
    activate(f);
    EXPECT_EQ(questions, QStringList{gap});
    EXPECT_EQ(f.PCBOLLA->currentWidget(), f.TabSheet1);
    EXPECT_EQ(focusedControl(f), QStringLiteral("NUMDOC"));

    answerBox(forms, ui::Button::Yes, questions);
    turnPage(f, how);
    activate(f);
    EXPECT_EQ(questions, (QStringList{gap, gap}));
    EXPECT_EQ(f.PCBOLLA->currentWidget(), next);
    EXPECT_TRUE(f.PCBOLLA->selectPage(f.PCBOLLA->indexOf(f.TabSheet3)));
    EXPECT_EQ(questions, (QStringList{gap, gap}));
}
