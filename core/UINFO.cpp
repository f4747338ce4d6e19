/*
 * Builds a modal box of centred labels laid over a picture and ties its parts to click actions.
 * The constructor creates the labels with a fixed update date, which FormActivate replaces when
 * the installed version can be read. Presses on the picture and on the two link labels arrive
 * through eventFilter, presses elsewhere through mousePressEvent. Picture, background and Escape
 * all end in accept(), while the links hand an address to the shell and leave the box open.
 */
#include "core/UINFO.h"

#include "core/UAGGIORNAMENTO.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileError.h"
#include "platform/shell/Shell.h"
#include "platform/ui/FormBuilder.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The maker, as the about box presents it.
const char* const PRODUTTORE[] = {"Torvenal Software", "programmi gestionali", "per birrifici", "artigianali"};
const QString TELEFONO = QStringLiteral("Tel. 000 0000000");
const QString EMAIL = QStringLiteral("assistenza@torvenal.it");
const QString SITO = QStringLiteral("https://www.torvenal.it/");
const QString PRODOTTO = QStringLiteral("Torvenal ");

QLabel* etichetta(QWidget* form, const char* nome, const QString& testo)
{
    auto* label = ui::named(new QLabel(testo, form), nome);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

} // namespace

TFINFO::TFINFO()
    : Form(QStringLiteral("FINFO"))
{
    setWindowTitle(QStringLiteral("INFORMAZIONI"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    // the picture first, so that the labels lie over it
    Image1 = ui::named(new QLabel(this), "Image1");
    // The picture stretches to its grid cell, and the Ignored policy keeps its own size out of the
    // layout, so the column of labels decides how large the box is.
    Image1->setScaledContents(true);
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    Label1 = etichetta(this, "Label1", QString::fromLatin1(PRODUTTORE[0]));
    Label2 = etichetta(this, "Label2", QString::fromLatin1(PRODUTTORE[1]));
    Label3 = etichetta(this, "Label3", QString::fromLatin1(PRODUTTORE[2]));
    Label4 = etichetta(this, "Label4", QString::fromLatin1(PRODUTTORE[3]));
    Label5 = etichetta(this, "Label5", TELEFONO);
    Label7 = etichetta(this, "Label7", PRODOTTO);
    // Shown until FormActivate has a date; the wording before the date has to match the prefix
    // used there.
    Label8 = etichetta(this, "Label8", QStringLiteral("ultimo aggiornamento: 08/03/2011"));
    Label9 = etichetta(this, "Label9", EMAIL);
    Label6 = etichetta(this, "Label6", QStringLiteral("Sito"));
    QFont nomeFont = Label1->font();
    nomeFont.setBold(true);
    nomeFont.setPointSizeF(nomeFont.pointSizeF() * 1.5);
    Label1->setFont(nomeFont);
    Label7->setFont(nomeFont);
    // The remaining labels get no filter: a plain QLabel ignores the press, which then reaches the
    // form and closes the box.
    for (QLabel* collegamento : {Label9, Label6}) {
        collegamento->setCursor(Qt::PointingHandCursor);
        collegamento->installEventFilter(this);
    }
    Image1->installEventFilter(this);

    auto* colonna = new QVBoxLayout;
    colonna->setContentsMargins(24, 16, 24, 16);
    for (QLabel* label : {Label1, Label2, Label3, Label4, Label5})
        colonna->addWidget(label);
    colonna->addSpacing(16);
    colonna->addWidget(Label7);
    colonna->addWidget(Label8);
    colonna->addSpacing(16);
    colonna->addWidget(Label9);
    colonna->addWidget(Label6);

    auto* griglia = new QGridLayout(this);
    griglia->setContentsMargins(0, 0, 0, 0);
    // Picture and labels share cell 0,0, which is what makes them overlap.
    griglia->addWidget(Image1, 0, 0);
    griglia->addLayout(colonna, 0, 0);
    griglia->setSizeConstraint(QLayout::SetFixedSize);
}

void TFINFO::FormActivate()
{
    // A missing or unreadable file, or one without a whole date, leaves the date shown as it is.
    std::optional<double> data;
    try {
        data = LEGGI_VERSIONE_INSTALLATA();
    } catch (const files::FileError&) {
    }
    // The optional is tested, not the number, so a day count of 0 would still be shown.
    if (data)
        Label8->setText(QStringLiteral("ultimo aggiornamento: ") + files::formatDayCount(*data));
}

void TFINFO::FormClick()
{
    accept();
}

void TFINFO::Image1Click()
{
    accept();
}

void TFINFO::Label6Click()
{
    shell::openDocument(SITO);
}

void TFINFO::Label9Click()
{
    // In a mailto address "?" opens the fields and "&" separates them, so a text added here must
    // not contain a bare "&".
    shell::openDocument(QStringLiteral("mailto:") + EMAIL + QStringLiteral("?subject=Richiesta Informazioni - Assistenza") +
                        QStringLiteral("&body=") + PRODOTTO);
}

void TFINFO::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    Form::keyPressEvent(event);
}

void TFINFO::mousePressEvent(QMouseEvent* event)
{
    Form::mousePressEvent(event);
    FormClick();
}

// Returning true stops the press at the label. Passed on, a press on a link would travel up to the
// form, and mousePressEvent would close the box as well.
bool TFINFO::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return Form::eventFilter(watched, event);
    if (watched == Image1)
        Image1Click();
    else if (watched == Label6)
        Label6Click();
    else if (watched == Label9)
        Label9Click();
    else
        return Form::eventFilter(watched, event);
    return true;
}

void MOSTRA_INFO()
{
    ui::Form::instance<TFINFO>().showModal();
}
