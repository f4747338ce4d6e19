/*
 * Edits the further deposits, each a party record known by its number. The constructor ties most
 * fields to members of the record through m_legame, while INTER1 and PARIVA are moved by hand, one
 * being converted to a number and the other cut to length. chiaveAccettata puts the number in the
 * row, and componi checks and fills the rest. Renumbering and deletion both ask first whether the
 * deposit is in use. The handlers that run on leaving a field do nothing while the form is
 * untouched.
 */
#include "masterdata/UTAB_ALTRI_DEPOSITI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "masterdata/UKIT_UTILIZZI.h"
#include "platform/files/Cp1252.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/TextEdit.h"

#include <QPushButton>

namespace {

constexpr int LUNGHEZZA_TELEFONO = 20; // the field takes 25, the record keeps 20

// The text with its first character in upper case, where Windows-1252 has it.
QString primaMaiuscola(QString testo)
{
    // The capital of a letter in the code page may lie outside it: "µ" becomes the Greek capital
    // Mu, which Windows-1252 lacks, so it stays as typed. The empty test comes first because
    // front() needs a character.
    if (!testo.isEmpty() && files::isCp1252Representable(testo.front().toUpper()))
        testo.front() = testo.front().toUpper();
    return testo;
}

// The field's text with its first character in upper case, shown trimmed.
QString maiuscolaIniziale(ui::TextEdit* campo)
{
    // The text returned is the one before the trim, so the caller still sees a leading blank that
    // the field no longer shows.
    const QString testo = primaMaiuscola(campo->text());
    campo->setText(testo.trimmed());
    return testo;
}

} // namespace

TFTAB_ALTRI_DEPOSITI::TFTAB_ALTRI_DEPOSITI()
    : TFEDITORE_TABELLA(QStringLiteral("FTAB_ALTRI_DEPOSITI"), NUOVA_DITTA, QStringLiteral("12"), "BABBAN")
{
    setWindowTitle(QStringLiteral("Magazzini Conto Deposito o Altro "));
    INTER1 = campi().digits("INTER1", QStringLiteral("Numero identificativo del magazzino"), 80, 0);
    RAGSOC = campi().text("RAGSOC", QStringLiteral("Denominazione"), 520, 0);
    DENOM2 = campi().text("DENOM2", QStringLiteral("Indirizzo"), 400, 0);
    LOCALI = campi().text("LOCALI", QStringLiteral("CAP / Località"), 400, 0);
    PROVIN = campi().text("PROVIN", QStringLiteral("Provincia"), 40, 0, ui::TextCase::Upper);
    PARIVA = campi().text("PARIVA", QStringLiteral("Telefono"), 200, 25);
    ANNOTA = campi().memo("ANNOTA", QStringLiteral("Note"), 520, 90, 250);
    // INTER1 and PARIVA are left out on purpose: a field added to the form must be tied here, or
    // else handled in both componi and mostra.
    m_legame.testo(RAGSOC, &REC_DITTA::RAGSOC)
        .testo(DENOM2, &REC_DITTA::DENOM2)
        .testo(LOCALI, &REC_DITTA::LOCALI)
        .testo(PROVIN, &REC_DITTA::PROVIN)
        .testo(ANNOTA, &REC_DITTA::ANNOTA);

    collegaChiave(INTER1);
    ui::onExit(RAGSOC, [this] { RAGSOCExit(); });
    ui::onExit(LOCALI, [this] { LOCALIExit(); });
    ui::setFocusOrder({INTER1, RAGSOC, DENOM2, LOCALI, PROVIN, PARIVA, ANNOTA, BCONF});
}

ArchivioChiavi<REC_DITTA> TFTAB_ALTRI_DEPOSITI::archivio() const
{
    return {files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB")),
            [](const REC_DITTA& r, const REC_DITTA& chiave) { return dati::CHIAVE_DITTA_UGUALE(4, r, chiave); },
            [](const QString& percorso, const REC_DITTA& nuova) { return dati::INSERISCI_DITTA(percorso, nuova); },
            true};
}

// A deposit number from 1 to 9999: the codes 0, 10000, 20000 and 30000 are the
// program's own deposits.
bool TFTAB_ALTRI_DEPOSITI::chiaveAccettata(REC_DITTA& riga)
{
    bool numero = false;
    // An empty or non-numeric text leaves numero false and is refused. Leading zeros do not
    // matter: "007" is deposit 7.
    riga.INTER1 = INTER1->text().trimmed().toInt(&numero);
    return numero && riga.INTER1 >= 1 && riga.INTER1 <= 9999;
}

// A deposit needs a name; its first letter is upper case.
bool TFTAB_ALTRI_DEPOSITI::RAGSOCExit()
{
    if (untouched())
        return true;
    const QString nome = maiuscolaIniziale(RAGSOC);
    // "!" is the first printable character after the blank, so a name that begins with a blank or
    // a control character is refused like an empty one.
    if (nome.isEmpty() || nome.front() < u'!') {
        ui::information(QStringLiteral("La Ragione sociale è obbligatoria"));
        RAGSOC->setFocus();
        return false;
    }
    return true;
}

void TFTAB_ALTRI_DEPOSITI::LOCALIExit()
{
    if (!untouched())
        maiuscolaIniziale(LOCALI);
}

// The stock and journals of a deposit are named after its number: a deposit
// that holds anything keeps it.
bool TFTAB_ALTRI_DEPOSITI::componi(REC_DITTA& riga)
{
    // A new deposit has no row on display and skips the question, as does one that keeps its
    // number. Changing 5 into 7 asks about 5, the number its files are named after.
    if (const auto& vecchio = rigaInVista(); vecchio && vecchio->INTER1 != riga.INTER1) {
        const std::int32_t numero = vecchio->INTER1;
        if (!NESSUN_UTILIZZO([numero] { return DEPOSITO_IN_USO(numero); },
                             [](const QString& cosa) { return MESSAGGIO_DEPOSITO_IN_USO(cosa, false); })) {
            INTER1->setFocus();
            return false;
        }
    }
    // The handlers run again here so that the capital initials are in the fields before compila
    // copies them into the row.
    if (!RAGSOCExit())
        return false;
    LOCALIExit();
    m_legame.compila(riga);
    // A telephone of 23 characters is stored without its last 3.
    riga.PARIVA.setText(PARIVA->text().left(LUNGHEZZA_TELEFONO));
    return true;
}

void TFTAB_ALTRI_DEPOSITI::mostra(const REC_DITTA& riga)
{
    INTER1->setText(QString::number(riga.INTER1));
    m_legame.mostra(riga);
    PARIVA->setText(riga.PARIVA.text().trimmed());
}

// Emptied, the form is untouched again: nothing typed yet.
void TFTAB_ALTRI_DEPOSITI::svuotaCampi()
{
    for (ui::TextEdit* campo : {INTER1, RAGSOC, DENOM2, LOCALI, PROVIN, PARIVA})
        campo->clear();
    ANNOTA->clear();
    // Set last, so that emptying the fields cannot leave the form marked as touched.
    setUntouched(true);
}

bool TFTAB_ALTRI_DEPOSITI::cancellazioneConfermata(const REC_DITTA& riga)
{
    // The final argument picks the wording: true for a deletion, false for the change of number in
    // componi.
    return NESSUN_UTILIZZO([&] { return DEPOSITO_IN_USO(riga.INTER1); },
                           [](const QString& cosa) { return MESSAGGIO_DEPOSITO_IN_USO(cosa, true); });
}

QString TFTAB_ALTRI_DEPOSITI::messaggioChiaveOccupata(const REC_DITTA& altra) const
{
    return QStringLiteral("Numero di magazzino già assegnato a: ") + altra.RAGSOC.text();
}

void MOSTRA_TAB_ALTRI_DEPOSITI()
{
    ui::Form::instance<TFTAB_ALTRI_DEPOSITI>().showModal();
}
