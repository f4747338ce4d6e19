#include "core/UKIT_FORM.h"

#include "core/UGLOBALI_CARTELLE.h"

ui::ButtonSpec BOTTONE_INFO(QPushButton** membro, const QString& pagina)
{
    return {membro, "BINFO", QStringLiteral("Info"), [pagina] { APRI_MANUALE(pagina); }, ui::Focus::None};
}
