/*
 * Small helpers that forms use to build buttons, layouts and boxes, to judge typed text and dates,
 * and to word a refusal. The plain checks just answer, while OPERAZIONE_PROTETTA, MOSTRA_ESITO and
 * VerificaAPassi also show boxes. No state outlives a call except in VerificaAPassi, which
 * remembers the first field that failed. The button makers return a description that the caller's
 * button row turns into a real button.
 */
#include "core/UKIT_FORM.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UGLOBALI_TOTALI.h"
#include "core/ULISTVIEW_TIPI.h"
#include "platform/files/Cp1252.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>

ui::ButtonSpec BOTTONE_INFO(QPushButton** membro, const QString& pagina, const char* nome)
{
    return {membro, nome, QStringLiteral("Info"), [pagina] { APRI_MANUALE(pagina); }, ui::Focus::None};
}

ui::ButtonSpec BOTTONE_INFO(QPushButton** membro, std::function<QString()> pagina, const char* nome)
{
    // The callback is moved into the closure, so it lives as long as the button's handler, and
    // whatever it captures must live that long too.
    return {membro, nome, QStringLiteral("Info"),
            [pagina = std::move(pagina)] {
                if (const QString p = pagina(); !p.isEmpty())
                    APRI_MANUALE(p);
            },
            ui::Focus::None};
}

QHBoxLayout* RIGA_PERIODO(QWidget* parent, ui::DateEdit** dal, const QString& etichettaDal, ui::DateEdit** al,
                          const QString& etichettaAl)
{
    auto* riga = new QHBoxLayout;
    *dal = ui::named(new ui::DateEdit(parent), "DALLADATA");
    *al = ui::named(new ui::DateEdit(parent), "ALLADATA");
    // The list copies the two pointers here, so both fields must be created before the loop.
    for (const auto& [campo, etichetta] : {std::pair{*dal, etichettaDal}, std::pair{*al, etichettaAl}}) {
        auto* testo = new QLabel(etichetta, parent);
        testo->setBuddy(campo);
        riga->addWidget(testo);
        riga->addWidget(campo);
    }
    riga->addStretch();
    return riga;
}

ui::ButtonSpec BOTTONE_TUTTI(QPushButton** membro, ui::CheckList* lista)
{
    // The handler holds the bare pointer: the list must live as long as the button.
    return {membro, "BTUTTI", QStringLiteral("Tutti"), [lista] { lista->setAllChecked(true); }, ui::Focus::None};
}

ui::ButtonSpec BOTTONE_NESSUNO(QPushButton** membro, ui::CheckList* lista)
{
    return {membro, "BNESSUNO", QStringLiteral("Nessuno"), [lista] { lista->setAllChecked(false); }, ui::Focus::None};
}

QString INIZIALE_MAIUSCOLA(const QString& testo)
{
    QString risultato = testo.trimmed();
    // The capital is kept when the code page can store it: "roma" becomes "Roma", but "µ" stays,
    // its capital being a Greek letter outside Windows-1252.
    if (!risultato.isEmpty() && files::isCp1252Representable(risultato[0].toUpper()))
        risultato[0] = risultato[0].toUpper();
    return risultato;
}

bool CAMPO_VUOTO(const QString& testo)
{
    // Nothing is trimmed, so " Rossi" counts as blank because its first character is 32.
    return testo.isEmpty() || testo[0].unicode() <= 32;
}

bool PERCENTUALE_VALIDA(double valore)
{
    // Both ends pass, and a NaN fails the comparisons and is refused.
    return valore >= 0 && valore <= 100;
}

QString MESSAGGIO_CODICE_NON_IN_TABELLA(const QString& campo, const QString& codice, const QString& percorso)
{
    const QString file = QFileInfo(percorso).fileName();
    const std::optional<TipoElenco> elenco = RICONOSCI_ELENCO(percorso);
    const QString tabella = elenco ? QStringLiteral("\"%1\" (%2)").arg(elenco->titolo.trimmed(), file) : file;
    // A file shorter than one record holds no row. This comes before the blank-code test, so with
    // an empty table the user is told to fill it even when the field is blank too.
    if (files::fileSize(percorso) < static_cast<qint64>(sizeof(REC_TABELLA)))
        return QStringLiteral("%1: la tabella %2 è vuota; riempirla prima di indicare un codice.").arg(campo, tabella);
    if (codice.trimmed().isEmpty())
        return QStringLiteral("%1: indicare un codice della tabella %2.").arg(campo, tabella);
    // One arg call with three texts replaces them in a single pass, so a "%1" typed in the code is
    // shown as it is.
    return QStringLiteral("%1: il codice \"%2\" non è nella tabella %3.").arg(campo, codice.trimmed(), tabella);
}

QString MESSAGGIO_PERCENTUALE(const QString& campo)
{
    return campo + QStringLiteral(": indicare una percentuale da 0 a 100");
}

QString UNISCI_TESTI(const QStringList& testi)
{
    QStringList pieni;
    for (const QString& testo : testi) {
        // For example " Rossi ", "" and "Roma" give "Rossi Roma", with no double blank for the
        // empty text.
        const QString t = testo.trimmed();
        if (!t.isEmpty())
            pieni << t;
    }
    return pieni.join(QLatin1Char(' '));
}

QLabel* ETICHETTA_TITOLO(QWidget* parent, const char* nome)
{
    auto* etichetta = ui::named(new QLabel(parent), nome);
    QFont grassetto = etichetta->font();
    grassetto.setBold(true);
    grassetto.setPointSize(grassetto.pointSize() + 2);
    etichetta->setFont(grassetto);
    return etichetta;
}

QPlainTextEdit* CASELLA_DI_LETTURA(ui::FieldColumn& campi, const char* nome, int larghezza, int altezza,
                                   const QString& etichetta)
{
    auto* casella = campi.add(new QPlainTextEdit, nome, etichetta, larghezza);
    casella->setReadOnly(true);
    casella->setFocusPolicy(Qt::NoFocus);
    casella->setFixedHeight(altezza);
    return casella;
}

std::optional<double> DATA_OPERAZIONE(const ui::DateEdit& campo)
{
    const std::optional<double> data = campo.dayCount();
    if (!data || !ANNO_GESTITO(*data))
        return std::nullopt;
    return data;
}

bool OPERAZIONE_PROTETTA(const std::function<void()>& operazione)
{
    // Other exceptions pass on to the caller. What the operation changed before it threw stays
    // changed.
    try {
        operazione();
        return true;
    } catch (const files::FileError& e) {
        ui::runtimeError(MESSAGGIO_ERRORE_DATI(e));
        return false;
    } catch (const TotaliRifiutati& e) {
        ui::information(e.messaggio());
        return false;
    }
}

QString TESTO_RETE_IN_RIGA(const QString& errore)
{
    QString riga;
    for (const QChar c : errore) {
        // No blank takes the place of a dropped character: "a", CR, LF, "b" becomes "ab".
        if (c.unicode() > 13)
            riga += c;
    }
    return riga;
}

QString TESTO_ERRORE_RETE(const QString& errore)
{
    return QStringLiteral("ERRORE: ") + TESTO_RETE_IN_RIGA(errore);
}

bool MOSTRA_ESITO(const EsitoControllo& esito)
{
    for (const QString& messaggio : esito.messaggi)
        ui::information(messaggio);
    return esito.superato;
}

bool VerificaAPassi::passo(bool superato, QWidget* campo)
{
    // Later failures do not replace the first field. The field must not be null, since fallita()
    // recognises a failure by it alone.
    if (!superato && !m_campo)
        m_campo = campo;
    return superato;
}

void VerificaAPassi::fallisce(QWidget* campo, const QString& messaggio)
{
    // A failure recorded by passo() silences this message as well, because both share m_campo.
    if (m_campo)
        return;
    ui::information(messaggio);
    m_campo = campo;
}
