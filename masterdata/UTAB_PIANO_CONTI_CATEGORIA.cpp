/*
 * Edits the categories of the chart of accounts, whose code is a real number: the integer part
 * names a group and four decimals the category within it. LATO_PIANO_CONTI decides which side's
 * files and titles are used, and it is asked again at each use, so it must not change while the
 * form is open. Typing the comma makes cercaGruppo show the group in STR240, and chiaveAccettata
 * repeats that search before it accepts the code. componi and mostra then move the other fields to
 * and from the record.
 */
#include "masterdata/UTAB_PIANO_CONTI_CATEGORIA.h"

#include "core/UGLOBALI_NUMERI.h"
#include "core/ULISTVIEW.h"
#include "masterdata/UKIT_UTILIZZI.h"
#include "masterdata/UPIANO_CONTI.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <cmath>

TFTAB_PIANO_CONTI_CATEGORIA::TFTAB_PIANO_CONTI_CATEGORIA()
    : TFEDITORE_TABELLA(QStringLiteral("FTAB_PIANO_CONTI_CATEGORIA"), TABELLA, {})
{
    DOUBL1 = campi().number("DOUBL1", QString(), 110);
    // Room for three digits, the comma and four decimals, as in 100,0001.
    DOUBL1->setMaxLength(8);
    LCODICE = ui::named(qobject_cast<QLabel*>(campi().layout()->labelForField(DOUBL1)), "LCODICE");
    // The group shows as soon as the comma follows its code.
    DOUBL1->setCharFilter([this, cifre = ui::numberKeys(DOUBL1->format())](QChar tasto, const QLineEdit& campo) {
        // The filter sees the key before the field takes it: when the comma is typed after 100 the
        // text is still "100", which is already the group to look for. A comma that the number
        // filter refuses starts no search.
        const QChar preso = cifre(tasto, campo);
        if (preso == u',')
            cercaGruppo();
        return preso;
    });
    STR200 = campi().text("STR200", QStringLiteral("Descrizione"), 520, 80);
    RINTERI1 = campi().add(new ui::RadioGroup(QString(), {QStringLiteral("Conto economico"), QStringLiteral("Attività"),
                                                          QStringLiteral("Passività")}),
                           "RINTERI1", QStringLiteral("Classe"));
    RINTERI2 = campi().add(new ui::RadioGroup(QString(), {QStringLiteral("Dare"), QStringLiteral("Avere")}), "RINTERI2",
                           QStringLiteral("Sezione"));
    RINTERI1->setItemIndex(0);
    RINTERI2->setItemIndex(0);
    for (ui::RadioGroup* scelta : {RINTERI1, RINTERI2})
        connect(scelta, &ui::RadioGroup::itemClicked, this, [this] { focusNextChild(); });
    // Ties each group of buttons to its integer in the record once, for both directions: componi
    // stores through m_scelte and mostra reads back through it.
    m_scelte.scelta(RINTERI1, [](REC_TABELLA& r) -> auto& { return r.INTERI[0]; })
        .scelta(RINTERI2, [](REC_TABELLA& r) -> auto& { return r.INTERI[1]; });

    STR240 = ui::named(new ui::TextEdit, "STR240");
    STR240->setReadOnly(true);
    STR240->setFixedWidth(520);
    campi().layout()->addRow(STR240);
    BGRUPPI = ui::makeButton(this, "BGRUPPI", QStringLiteral("Gruppi"), ui::Focus::None);
    // The side is looked up at the click, not when the form is built, so the button lists the
    // groups of the side in use then.
    connect(BGRUPPI, &QPushButton::clicked, this, [] { SCEGLI_DA_ELENCO(LATO_PIANO_CONTI().gruppi); });
    auto* nota = new QLabel(QStringLiteral("Il codice della categoria è un numero reale: la parte intera corrisponde "
                                           "al gruppo di appartenenza, es. 100,0001"));
    nota->setWordWrap(true);
    auto* gruppi = new QHBoxLayout;
    gruppi->addWidget(nota, 1);
    gruppi->addWidget(BGRUPPI);
    campi().layout()->addRow(gruppi);

    collegaChiave(DOUBL1);
    ui::setFocusOrder({DOUBL1, STR200, RINTERI1, RINTERI2, BCONF, STR240});
}

void TFTAB_PIANO_CONTI_CATEGORIA::prepara()
{
    const QString lato = LATO_PIANO_CONTI().nome;
    // Titles are set here and not in the constructor because the side can differ from one showing
    // to the next.
    setWindowTitle(QStringLiteral("Codici Categorie piano dei conti ") + lato);
    LCODICE->setText(QStringLiteral("Codice categorie piano dei conti ") + lato);
}

ArchivioChiavi<REC_TABELLA> TFTAB_PIANO_CONTI_CATEGORIA::archivio() const
{
    return ARCHIVIO_PIANO_CONTI(LATO_PIANO_CONTI().categorie);
}

bool TFTAB_PIANO_CONTI_CATEGORIA::cancellazioneConfermata(const REC_TABELLA& riga)
{
    // Keeps the bare file name after the last slash; with no slash lastIndexOf gives -1 and the
    // whole text is kept.
    const QString file = archivio().percorso;
    return NESSUN_UTILIZZO([&] { return CODICE_IN_USO(file.mid(file.lastIndexOf(QLatin1Char('/')) + 1), riga); },
                           MESSAGGIO_CODICE_IN_USO);
}

bool TFTAB_PIANO_CONTI_CATEGORIA::cercaGruppo()
{
    REC_TABELLA chiave = dati::nuovo<REC_TABELLA>();
    // The group's key is the integer part alone: 100,0001 searches for 100.
    chiave.DOUBL[0] = std::trunc(numeri::TESTO_A_REALE(DOUBL1->plainText(), 5));
    std::optional<REC_TABELLA> gruppo;
    // An archive that cannot be read leaves gruppo empty and counts as not found.
    protetto([&] { gruppo = dati::cercaChiave(ARCHIVIO_PIANO_CONTI(LATO_PIANO_CONTI().gruppi), chiave); });
    if (!gruppo)
        return false;
    STR240->setText(numeri::FORMATTA_NUMERO(0, -1, chiave.DOUBL[0]) + QStringLiteral(" - ") + gruppo->STR200.text());
    return true;
}

// The code's integer part names a group of the side, and its four decimals the
// category within it: both are needed.
bool TFTAB_PIANO_CONTI_CATEGORIA::chiaveAccettata(REC_TABELLA& riga)
{
    // Searched again here because the integer part may have been changed after the comma was
    // typed; it also brings STR240, which componi stores, in line with the code.
    if (!cercaGruppo()) {
        ui::information(QStringLiteral("La parte intera del codice non corrisponde ad alcun GRUPPO in memoria"));
        return false;
    }
    const double codice = numeri::ARROTONDA(numeri::TESTO_A_REALE(DOUBL1->plainText(), 5), 4);
    // The field shows the rounded code, the same value that goes into the record.
    DOUBL1->setText(numeri::FORMATTA_NUMERO(0, 4, codice));
    // The limit lies just under the smallest category, 0,0001, because the subtraction is not
    // exact in binary: 100,0001 less 100 may come out slightly below 0.0001 and must still pass,
    // while 100 gives 0 and is refused.
    if (codice - std::trunc(codice) < 0.00009) {
        ui::information(QStringLiteral("La parte decimale che corrisponde alla categoria non è stata valorizzata"));
        return false;
    }
    riga.DOUBL[0] = codice;
    return true;
}

bool TFTAB_PIANO_CONTI_CATEGORIA::componi(REC_TABELLA& riga)
{
    m_scelte.compila(riga);
    riga.STR200.setText(STR200->text());
    // The group's number and description are stored with the category, cut to 80 characters.
    riga.STR240.setText(STR240->text().left(80));
    return true;
}

void TFTAB_PIANO_CONTI_CATEGORIA::mostra(const REC_TABELLA& riga)
{
    // Four decimals are written out, so 100,01 appears as 100,0100 and is category 100 of the
    // group, not category 1.
    DOUBL1->setText(numeri::FORMATTA_NUMERO(0, 4, riga.DOUBL[0]));
    STR200->setText(riga.STR200.text().trimmed());
    m_scelte.mostra(riga);
}

void TFTAB_PIANO_CONTI_CATEGORIA::svuotaCampi()
{
    // The class and section buttons are not reset here and keep their last choice for the next
    // entry.
    DOUBL1->clear();
    STR200->clear();
    STR240->clear();
}

QString TFTAB_PIANO_CONTI_CATEGORIA::messaggioChiaveOccupata(const REC_TABELLA& altra) const
{
    return MESSAGGIO_GIA_PRESENTE(numeri::FORMATTA_NUMERO(0, 4, altra.DOUBL[0]));
}

void MOSTRA_TAB_PIANO_CONTI_CATEGORIA()
{
    ui::Form::instance<TFTAB_PIANO_CONTI_CATEGORIA>().showModal();
}
