/*
 * Keeps the show functions in one hash by form name; a name not found there leads to the
 * placeholder form.
 */
#include "core/UFORM_REGISTRO.h"

#include "core/USEGNAPOSTO.h"

#include <QHash>

namespace {

QHash<QString, MostraForm>& registro()
{
    // Built at the first call, so registration works however early it comes.
    static QHash<QString, MostraForm> forms;
    return forms;
}

} // namespace

void REGISTRA_FORM(const QString& nome, MostraForm mostra)
{
    if (mostra)
        registro().insert(nome, std::move(mostra));
    else
        registro().remove(nome);
}

void MOSTRA_FORM(const QString& nome)
{
    const auto trovata = registro().constFind(nome);
    if (trovata != registro().constEnd()) {
        (*trovata)();
        return;
    }
    TFSEGNAPOSTO& segnaposto = ui::Form::instance<TFSEGNAPOSTO>();
    segnaposto.IMPOSTA_FORM(nome);
    segnaposto.showModal();
}
