/*
 * Plays the user's part on the table editors and prepares and reads back the files they work on. A
 * test seeds records, triggers a menu action, lets the fixture's script act on the form that
 * opens, then reads the records again. The seeding and reading helpers meet in the one folder that
 * datiGen prefixes to a file name.
 */
#include "tests/masterdata/EditoriTabelle.h"

#include "masterdata/UFORMS_MASTERDATA.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Form.h"

#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/UserActions.h"

#include <QAction>
#include <QActionGroup>
#include <QLineEdit>
#include <QPushButton>

EditoriTabelle::EditoriTabelle()
{
    REGISTRA_FORMS_MASTERDATA();
}

void EditoriTabelle::TearDown()
{
    // Runs before the fixture's members are destroyed, so the forms go while the main window and
    // the scripts still exist.
    ui::destroyForms();
}

void EditoriTabelle::dalMenu(int azione)
{
    QAction* a = principale.ActionManager1->findChild<QAction*>(QStringLiteral("Action%1").arg(azione));
    // A failed assertion returns from this method alone; the caller carries on with no action
    // triggered.
    ASSERT_NE(a, nullptr) << azione;
    a->trigger();
}

QString datiGen(const QString& file)
{
    return files::joinPath(CARTELLA_DATI_GEN, file);
}

std::vector<REC_TABELLA> righe(const QString& file)
{
    return files::readRecords<REC_TABELLA>(datiGen(file));
}

std::vector<REC_DITTA> depositi()
{
    return files::readRecords<REC_DITTA>(datiGen(QStringLiteral("MAGAZZINI.TAB")));
}

void scriviRighe(const QString& file, const std::vector<REC_TABELLA>& righe)
{
    files::writeRecords(datiGen(file), righe);
}

void semineTipiBirra()
{
    const std::vector<REC_TABELLA> fasi = {tabella(1, "MACINATURA"), tabella(2, "BOLLITURA"), tabella(3, "TRAVASO")};
    scriviRighe(QStringLiteral("FASILAV.TAB"), fasi);
    scriviRighe(QStringLiteral("TIPIBIRRA.TAB"), {tabella(1, "ALE", {}, {}, {12.5, 4.8}), tabella(2, "STOUT", {}, {}, {16, 6.5})});
    // Takes the phase by value, so fasi stays unchanged and phase 3 can last 7 days in the first
    // schedule and 10 in the second.
    const auto giorni = [](REC_TABELLA fase, double g) {
        fase.DOUBL[0] = g;
        return fase;
    };
    scriviRighe(QStringLiteral("1.FPR"), {giorni(fasi[0], 1.5), giorni(fasi[1], 0), giorni(fasi[2], 7)});
    scriviRighe(QStringLiteral("2.FPR"), {giorni(fasi[2], 10)});
    for (const char* ricetta : {"1.RCT", "2.RCT"})
        files::writeRecords(datiGen(QString::fromLatin1(ricetta)), std::vector<REC_ARTICOLO>{articolo(1, "MALTO")});
}

void scrivi(QLineEdit* campo, const QString& testo)
{
    campo->setFocus();
    campo->selectAll();
    // Typing nothing would leave the selected text in place, so an empty text needs a key that
    // deletes the selection.
    if (testo.isEmpty())
        pressKey(campo, Qt::Key_Backspace);
    else
        typeText(campo, testo);
}

void abbandona(QWidget& form)
{
    auto* pulsante = form.findChild<QPushButton*>(QStringLiteral("BABBANDONA"));
    if (!pulsante)
        pulsante = form.findChild<QPushButton*>(QStringLiteral("BABBAN"));
    ASSERT_NE(pulsante, nullptr) << form.objectName().toStdString();
    click(pulsante);
}

void scriviEAvanti(ui::Form& form, const QString& testo)
{
    typeText(form.focusWidget(), testo);
    pressEnter(form);
}

void sostituisciEAvanti(ui::Form& form, const QString& testo)
{
    // Selecting first makes the typed text replace the old one; a focused control that is not a
    // line edit simply receives the keys.
    if (auto* campo = qobject_cast<QLineEdit*>(form.focusWidget())) {
        campo->selectAll();
        if (testo.isEmpty())
            pressKey(campo, Qt::Key_Backspace);
    }
    scriviEAvanti(form, testo);
}

QStringList testiMessaggi(const MessageScript& messaggi)
{
    QStringList testi;
    for (const ui::MessageRequest& r : messaggi.requests())
        testi << r.text;
    return testi;
}
