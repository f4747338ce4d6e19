/*
 * Shows a window that names a form not available yet and lists the global values the menu set for
 * it. The caller gives the name with IMPOSTA_FORM() before showing the window; title, message and
 * values are then filled in at each showing, so they match the globals of that moment.
 */
#include "core/USEGNAPOSTO.h"

#include "core/UGLOBALI.h"
#include "platform/ui/FormBuilder.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A null character becomes an empty text, shown as "" in the list, instead of a NUL inside the
// string.
QString testo(char c)
{
    return c == '\0' ? QString() : QString(QLatin1Char(c));
}

// The globals through which the menu hands a form its work, as they are now.
QString globaliConsegnati()
{
    // The two depot texts go in through a single arg() call: replaced one after the other, a "%4"
    // inside the first would be taken for a place marker.
    const QStringList righe = {
        QStringLiteral("MODO: %1").arg(MODO),
        QStringLiteral("MODO_SCELTA: %1").arg(MODO_SCELTA),
        QStringLiteral("DA_MENU: %1").arg(DA_MENU ? 1 : 0),
        QStringLiteral("TIPO_MAGAZZINO: \"%1\"").arg(testo(TIPO_MAGAZZINO)),
        QStringLiteral("DEPOSITO_CORRENTE: id %1, codice %2, \"%3\", \"%4\"")
            .arg(DEPOSITO_CORRENTE.ID)
            .arg(DEPOSITO_CORRENTE.INTER1)
            .arg(DEPOSITO_CORRENTE.RAGSOC.text().trimmed(), DEPOSITO_CORRENTE.LOCALI.text().trimmed()),
        QStringLiteral("DOCUMENTO_CORRENTE.ID: %1").arg(DOCUMENTO_CORRENTE.ID),
        QStringLiteral("DITTA_IN_MODIFICA.ID: %1").arg(DITTA_IN_MODIFICA.ID),
        QStringLiteral("ARTICOLO_IN_MODIFICA.ID: %1").arg(ARTICOLO_IN_MODIFICA.ID),
        QStringLiteral("DETTAGLIO_IN_MODIFICA.LOTTO: \"%1\"").arg(DETTAGLIO_IN_MODIFICA.LOTTO.text()),
    };
    return righe.join(QLatin1Char('\n'));
}

} // namespace

TFSEGNAPOSTO::TFSEGNAPOSTO()
    : Form(QStringLiteral("FSEGNAPOSTO"))
{
    LFORM = ui::named(new QLabel(this), "LFORM");
    LFORM->setWordWrap(true);
    MEMO = ui::named(new QPlainTextEdit(this), "MEMO");
    MEMO->setReadOnly(true);
    MEMO->setMinimumSize(420, 180);
    BCHIUDI = ui::makeButton(this, "BCHIUDI", QStringLiteral("&Chiudi"));
    connect(BCHIUDI, &QPushButton::clicked, this, &QDialog::accept);

    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(LFORM);
    colonna->addWidget(new QLabel(QStringLiteral("Valori ricevuti:"), this));
    colonna->addWidget(MEMO, 1);
    colonna->addWidget(BCHIUDI, 0, Qt::AlignRight);
}

void TFSEGNAPOSTO::IMPOSTA_FORM(const QString& nome)
{
    // Only stores the name: a window already open keeps its old title and text until FormShow()
    // runs again.
    m_nomeForm = nome;
}

void TFSEGNAPOSTO::FormShow()
{
    // The name is applied here and not in the constructor, so one window can stand for different
    // forms in turn.
    setWindowTitle(m_nomeForm);
    LFORM->setText(QStringLiteral("La finestra %1 non è ancora disponibile in questa versione.").arg(m_nomeForm));
    MEMO->setPlainText(globaliConsegnati());
    BCHIUDI->setFocus();
}
