#include "tests/masterdata/EditoriTabelle.h"

#include "masterdata/UFORMS_MASTERDATA.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Form.h"

#include "tests/support/Keyboard.h"
#include "tests/support/UserActions.h"

#include <QAction>
#include <QActionGroup>

EditoriTabelle::EditoriTabelle()
{
    REGISTRA_FORMS_MASTERDATA();
}

void EditoriTabelle::TearDown()
{
    ui::destroyForms();
}

void EditoriTabelle::dalMenu(int azione)
{
    QAction* a = principale.ActionManager1->findChild<QAction*>(QStringLiteral("Action%1").arg(azione));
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

void scriviEAvanti(ui::Form& form, const QString& testo)
{
    typeText(form.focusWidget(), testo);
    pressEnter(form);
}

QStringList testiMessaggi(const MessageScript& messaggi)
{
    QStringList testi;
    for (const ui::MessageRequest& r : messaggi.requests())
        testi << r.text;
    return testi;
}
