/*
 * Stores and edits the path of the program the user signs files with, kept as one record in a
 * settings file. The form loads that record through APRI_SOFT_FIRMA when it is shown, lets the
 * path be typed or picked in a file dialog, and writes it back only on confirmation. Other code
 * reads the path through LEGGI_SOFT_FIRMA without opening the form.
 */
#include "einvoice/UPERCORSO_SOFT_FIRMA.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_FORM.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBuilder.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One limit for typing, picking and saving, so the path shown in the form is the path that fits
// the record.
constexpr int LUNGHEZZA_PERCORSO_FIRMA = 250;

// The stored setting, the file given its blank record when it has none.
REC_TABELLA APRI_SOFT_FIRMA()
{
    // The count and the append run under the same lock, in one unit of work. blocco is declared
    // before f and so is destroyed after it, holding until the record file is closed.
    const QString percorso = PERCORSO_SOFT_FIRMA();
    REC_TABELLA impostazione = dati::nuovo<REC_TABELLA>();
    ESEGUI_IN_UNITA(QStringLiteral("FIRMA_DIGITALE.PFD"), [&] {
        const BloccoFile blocco(percorso);
        files::RecordFile<REC_TABELLA> f(percorso);
        if (f.count() > 0)
            impostazione = f.read(0);
        else
            f.append(impostazione);
    });
    // Trimming touches only the returned copy; the stored record stays as it was read.
    return dati::trimmed(impostazione);
}

} // namespace

QString PERCORSO_SOFT_FIRMA()
{
    return files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("FIRMA_DIGITALE.PFD"));
}

QString LEGGI_SOFT_FIRMA()
{
    // No settings and a blank path both give an empty string, so a caller has one case to test.
    const auto impostazione = dati::LEGGI_IMPOSTAZIONI(PERCORSO_SOFT_FIRMA());
    return impostazione ? impostazione->STR250.text().trimmed() : QString();
}

TFPERCORSO_SOFT_FIRMA::TFPERCORSO_SOFT_FIRMA()
    : Form(QStringLiteral("FPERCORSO_SOFT_FIRMA"))
{
    setWindowTitle(QStringLiteral("Percorso d'avvio del software di Firma Digitale"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    auto* campi = new QWidget(this);
    ui::FieldColumn colonna(new QFormLayout(campi));
    LE0 = colonna.text("LE0", QStringLiteral("Percorso d'avvio del software di firma digitale"), 480,
                       LUNGHEZZA_PERCORSO_FIRMA);
    BLE0 = ui::makeButton(campi, "BLE0", QStringLiteral("Sfoglia"), ui::Focus::None);
    colonna.beside({BLE0});

    OpenD = ui::named(new QFileDialog(this), "OpenD");
    OpenD->setFileMode(QFileDialog::ExistingFile);

    QHBoxLayout* pulsanti =
        ui::buttonRow(this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }},
                             {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); },
                              ui::Focus::ByTab},
                             ui::stretch(),
                             BOTTONE_INFO(&BINFO, QStringLiteral("33"))});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(campi);
    layout->addLayout(pulsanti);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BLE0, &QPushButton::clicked, this, [this] { BLE0Click(); });
}

void TFPERCORSO_SOFT_FIRMA::FormShow()
{
    // Cleared before reading, so that a failed read cannot leave a path from an earlier showing in
    // the field.
    LE0->clear();
    REC_TABELLA impostazione{};
    if (!OPERAZIONE_PROTETTA([&] { impostazione = APRI_SOFT_FIRMA(); })) {
        // a setting that could not be read must not be confirmed over
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        // The rejection is queued, so it runs from the event loop after the showing is over, not
        // in the middle of it.
        return;
    }
    LE0->setText(impostazione.STR250.text());
    LE0->setFocus();
}

void TFPERCORSO_SOFT_FIRMA::BLE0Click()
{
    const QFileInfo attuale(LE0->text().trimmed());
    // With a path in the field the dialog opens on its folder with the file selected; with an
    // empty field it keeps its own folder.
    if (!LE0->text().trimmed().isEmpty()) {
        OpenD->setDirectory(attuale.absolutePath());
        OpenD->selectFile(attuale.fileName());
    }
    if (ui::execModal(*OpenD) != QDialog::Accepted || OpenD->selectedFiles().isEmpty())
        return;
    // On Windows "C:/Firma/firma.exe" is written as "C:\Firma\firma.exe".
    LE0->setText(QDir::toNativeSeparators(OpenD->selectedFiles().first()).left(LUNGHEZZA_PERCORSO_FIRMA));
}

// The record built anew, the path its only text, the file rewritten whole.
void TFPERCORSO_SOFT_FIRMA::BCONFClick()
{
    REC_TABELLA impostazione = dati::nuovo<REC_TABELLA>();
    impostazione.STR250 = LE0->text().left(LUNGHEZZA_PERCORSO_FIRMA);
    // When saving fails the form stays open with the text still in it. An empty field is accepted
    // and stores a blank path, which LEGGI_SOFT_FIRMA then gives as none.
    if (!OPERAZIONE_PROTETTA([&] { dati::SALVA_IMPOSTAZIONI(PERCORSO_SOFT_FIRMA(), impostazione); }))
        return;
    accept();
}

void MOSTRA_PERCORSO_SOFT_FIRMA()
{
    ui::Form::instance<TFPERCORSO_SOFT_FIRMA>().showModal();
}
