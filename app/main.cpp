#include "core/UACCESSO.h"
#include "core/UAGGIORNAMENTO.h"
#include "core/UFORMS_CORE.h"
#include "core/UPRINCIPALE.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <memory>

int main(int argc, char** argv)
{
    ui::Application app(argc, argv);
    ui::installItalianTranslations(app);
    QCoreApplication::setApplicationName(QStringLiteral("Torvenal"));
    ui::setApplicationTitle(QStringLiteral("Torvenal"));
    REGISTRA_FORMS_CORE();

    // The main window comes first: its creation sets the folders and the size
    // limits that every other form relies on.
    const auto principale = std::make_unique<TFPRINCIPALE>();
    FPRINCIPALE = principale.get();
    if (!FPRINCIPALE->FormCreate())
        return app.exec(); // nothing but the end that FormCreate asked for: no login
    COLLEGA_ACCESSO(*FPRINCIPALE);
    COLLEGA_CONTROLLO_AGGIORNAMENTO(*FPRINCIPALE);
    FPRINCIPALE->show();
    // The first activation runs inside the event loop, where a failed file
    // operation ends with its error box like any other.
    QMetaObject::invokeMethod(FPRINCIPALE, &TFPRINCIPALE::FormActivate, Qt::QueuedConnection);
    return app.exec();
}
