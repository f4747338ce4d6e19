/*
 * Edits the groups of one side of the chart of accounts: a numeric code and a description, held in
 * a REC_TABELLA as DOUBL[0] and STR200. The base editor drives the work through the overrides
 * here, which name the file, check the key, and move the values between fields and record. The
 * side comes from LATO_PIANO_CONTI(), and both the file and the captions depend on it.
 */
#include "masterdata/UTAB_PIANO_CONTI_GRUPPI.h"

#include "core/UGLOBALI_NUMERI.h"
#include "masterdata/UPIANO_CONTI.h"
#include "platform/ui/TextEdit.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

TFTAB_PIANO_CONTI_GRUPPI::TFTAB_PIANO_CONTI_GRUPPI()
    : TFEDITORE_TABELLA(QStringLiteral("FTAB_PIANO_CONTI_GRUPPI"), TABELLA, {})
{
    DOUBL1 = campi().digits("DOUBL1", QString(), 50, 3);
    LCODICE = ui::named(qobject_cast<QLabel*>(campi().layout()->labelForField(DOUBL1)), "LCODICE");
    STR200 = campi().text("STR200", QStringLiteral("Descrizione"), 520, 80);
    collegaChiave(DOUBL1);
    ui::setFocusOrder({DOUBL1, STR200, BCONF});
}

void TFTAB_PIANO_CONTI_GRUPPI::prepara()
{
    // The side is asked for here and not in the constructor, so one form object can serve both
    // sides with the right title and label.
    const QString lato = LATO_PIANO_CONTI().nome;
    setWindowTitle(QStringLiteral("Codici Gruppi piano dei conti ") + lato);
    LCODICE->setText(QStringLiteral("Codice gruppo piano dei conti ") + lato);
}

ArchivioChiavi<REC_TABELLA> TFTAB_PIANO_CONTI_GRUPPI::archivio() const
{
    return ARCHIVIO_PIANO_CONTI(LATO_PIANO_CONTI().gruppi);
}

// A group's code is a whole number from 1.
bool TFTAB_PIANO_CONTI_GRUPPI::chiaveAccettata(REC_TABELLA& riga)
{
    // The key goes into the record before it is judged, so a refused code is left in riga too.
    riga.DOUBL[0] = numeri::TESTO_A_REALE(DOUBL1->text(), 0);
    return riga.DOUBL[0] >= 1;
}

bool TFTAB_PIANO_CONTI_GRUPPI::componi(REC_TABELLA& riga)
{
    riga.STR200.setText(STR200->text());
    return true;
}

void TFTAB_PIANO_CONTI_GRUPPI::mostra(const REC_TABELLA& riga)
{
    DOUBL1->setText(numeri::FORMATTA_NUMERO(0, 0, numeri::ARROTONDA(riga.DOUBL[0], 0)));
    STR200->setText(riga.STR200.text().trimmed());
}

void TFTAB_PIANO_CONTI_GRUPPI::svuotaCampi()
{
    DOUBL1->clear();
    STR200->clear();
}

QString TFTAB_PIANO_CONTI_GRUPPI::messaggioChiaveOccupata(const REC_TABELLA& altra) const
{
    return MESSAGGIO_GIA_PRESENTE(numeri::FORMATTA_NUMERO(0, 0, altra.DOUBL[0]));
}

void MOSTRA_TAB_PIANO_CONTI_GRUPPI()
{
    ui::Form::instance<TFTAB_PIANO_CONTI_GRUPPI>().showModal();
}
