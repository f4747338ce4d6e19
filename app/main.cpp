#include "core/UACCESSO.h"
#include "core/UAGGIORNAMENTO.h"
#include "core/UFORMS_CORE.h"
#include "core/UPRINCIPALE.h"
#include "einvoice/UFORMS_EINVOICE.h"
#include "masterdata/UFORMS_MASTERDATA.h"
#include "production/UFORMS_PRODUCTION.h"
#include "purchases/UFORMS_PURCHASES.h"
#include "reports/UFORMS_REPORTS.h"
#include "sales/UFORMS_SALES.h"
#include "stock/UFORMS_STOCK.h"
#include "transport/UFORMS_TRANSPORT.h"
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
    REGISTRA_FORMS_MASTERDATA();
    REGISTRA_FORMS_STOCK();
    REGISTRA_FORMS_PRODUCTION();
    REGISTRA_FORMS_SALES();
    REGISTRA_FORMS_TRANSPORT();
    REGISTRA_FORMS_PURCHASES();
    REGISTRA_FORMS_EINVOICE();
    REGISTRA_FORMS_REPORTS();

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
