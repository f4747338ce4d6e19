/*
 * Shows a dialog of five web addresses, filled from a text file when the form is shown and written
 * back only on confirmation. One row index, 0 to 4, ties together a caption, its edit, its button
 * and a line of the file, so these must stay in the same order. Opening an address uses the text
 * in the edit at that moment, saved or not.
 */
#include "einvoice/ULINK_WEB_ADE.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UKIT_FORM.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/shell/Shell.h"
#include "platform/ui/FormBuilder.h"

#include <QFormLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

constexpr int LARGHEZZA_LINK = 420;

const std::array<QString, NUMERO_LINK_WEB>& DIDASCALIE_LINK()
{
    // The position is also the line in "LINK.TXT": reordering the captions would put them beside
    // the wrong saved addresses.
    static const std::array<QString, NUMERO_LINK_WEB> didascalie{
        QStringLiteral("Accesso all'area riservata dell'Agenzia delle Entrate: FATTURE e CORRISPETTIVI"),
        QStringLiteral("Informazioni sulla fatturazione elettronica"),
        QStringLiteral("Verifica file XML di fatture elettroniche da inviare al Sdi"),
        QStringLiteral("Visualizza Fatture elettroniche o Messaggi/Notifiche del Sdi  "),
        QStringLiteral("Guida alla fatturazione elettronica e ai servizi gratuiti forniti dall'Agenzia delle Entrate"),
    };
    return didascalie;
}

} // namespace

QString PERCORSO_LINK_WEB()
{
    // Built at each call, so that loading and saving both follow the current value of
    // CARTELLA_DATI_GEN.
    return files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("LINK.TXT"));
}

QString INDIRIZZO_LINK_WEB(const QString& testo)
{
    const QString indirizzo = testo.trimmed();
    if (indirizzo.isEmpty())
        return {};
    // A scheme is a letter, then letters, digits, "+", "." or "-", up to a colon: "mailto:x"
    // passes unchanged, while text without a colon gets the prefix.
    static const QRegularExpression schema(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    if (schema.match(indirizzo).hasMatch())
        return indirizzo;
    return QStringLiteral("https://") + indirizzo;
}

TFLINK_WEB_ADE::TFLINK_WEB_ADE()
    : Form(QStringLiteral("FLINK_WEB_ADE"))
{
    setWindowTitle(QStringLiteral("Link alle pagine web utili"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    auto* campi = new QWidget(this);
    ui::FieldColumn colonna(new QFormLayout(campi));
    colonna.setCaptionWidth(300);
    static const char* const nomiCampi[NUMERO_LINK_WEB] = {"L0", "L1", "L2", "L3", "L4"};
    static const char* const nomiBottoni[NUMERO_LINK_WEB] = {"B0", "B1", "B2", "B3", "B4"};
    std::vector<QWidget*> ordine;
    for (int n = 0; n < NUMERO_LINK_WEB; ++n) {
        L[n] = colonna.text(nomiCampi[n], DIDASCALIE_LINK()[n], LARGHEZZA_LINK, 0);
        B[n] = ui::makeButton(campi, nomiBottoni[n], QStringLiteral("VAI"), ui::Focus::None);
        colonna.beside({B[n]});
        // The row number is captured by value: a reference to the loop's variable would be
        // dangling when the button is clicked.
        connect(B[n], &QPushButton::clicked, this, [this, n] { B0Click(n); });
        ordine.push_back(L[n]);
    }

    QHBoxLayout* pulsanti = ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }},
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab},
               ui::stretch(),
               BOTTONE_INFO(&BINFO, QStringLiteral("33"))});
    // The focus order runs from L[0] to L[4], then BCONF; the "VAI" buttons are not in it.
    ordine.push_back(BCONF);
    ui::setFocusOrder(ordine);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(campi);
    layout->addLayout(pulsanti);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Lines after the fifth are left; without the file, or with fewer lines, the
// edits past the last line keep their text.
void TFLINK_WEB_ADE::FormShow()
{
    QStringList righe;
    if (OPERAZIONE_PROTETTA([&] { righe = files::readTextLines(PERCORSO_LINK_WEB()); })) {
        for (int n = 0; n < NUMERO_LINK_WEB && n < righe.size(); ++n)
            L[n]->setText(righe[n].trimmed());
    }
    // Outside the condition, so the first edit takes the focus even when the reading failed.
    L[0]->setFocus();
}

void TFLINK_WEB_ADE::B0Click(int numero)
{
    const QString indirizzo = INDIRIZZO_LINK_WEB(L[numero]->text());
    if (!indirizzo.isEmpty())
        shell::openDocument(indirizzo);
}

// The five lines written in one step: the old file stays when the write fails,
// and the form stays open.
void TFLINK_WEB_ADE::BCONFClick()
{
    if (!OPERAZIONE_PROTETTA([&] {
            files::TextWriter testo;
            // An empty edit still writes its line, a single blank: with L[1] empty, L[2] stays on
            // the third line and is read back into its own row.
            for (ui::TextEdit* campo : L)
                testo.line(campo->text().trimmed() + QLatin1Char(' '));
            ESEGUI_IN_UNITA(QStringLiteral("LINK.TXT"), [&] { testo.save(PERCORSO_LINK_WEB()); });
        }))
        return;
    // Reached only once the save has succeeded.
    accept();
}

void MOSTRA_LINK_WEB_ADE()
{
    ui::Form::instance<TFLINK_WEB_ADE>().showModal();
}
