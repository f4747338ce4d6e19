#pragma once

// What the forms of every folder share beyond the platform's form kit.

#include "platform/ui/FormBuilder.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QPlainTextEdit;

namespace ui {
class CheckList;
class DateEdit;
}

// The "Info" button of a button row: opens that page of the online manual and
// leaves the focus where it is. A form with one on each page names them apart.
ui::ButtonSpec BOTTONE_INFO(QPushButton** membro, const QString& pagina, const char* nome = "BINFO");
// The same for a form whose page depends on how it was opened: asked at each
// click; no page (an empty text), and the click does nothing.
ui::ButtonSpec BOTTONE_INFO(QPushButton** membro, std::function<QString()> pagina, const char* nome = "BINFO");

// The label at the top of a form that repeats its caption, in bold and larger.
QLabel* ETICHETTA_TITOLO(QWidget* parent, const char* nome);

// A read-only box of a form's column, reached by no key: a description beside
// a code, the summary of what is being edited.
QPlainTextEdit* CASELLA_DI_LETTURA(ui::FieldColumn& campi, const char* nome, int larghezza, int altezza,
                                   const QString& etichetta = {});

// A period on one row: DALLADATA and ALLADATA each after its caption (the
// caption its buddy), the room on the right.
QHBoxLayout* RIGA_PERIODO(QWidget* parent, ui::DateEdit** dal, const QString& etichettaDal, ui::DateEdit** al,
                          const QString& etichettaAl);

// The date of an operation typed into the field: a date of a year whose files the
// program keeps (2001-2037); none otherwise, as for a text that is no date.
std::optional<double> DATA_OPERAZIONE(const ui::DateEdit& campo);

// The "Tutti" and "Nessuno" buttons of a check list: they tick and untick every
// line and leave the focus where it is.
ui::ButtonSpec BOTTONE_TUTTI(QPushButton** membro, ui::CheckList* lista);
ui::ButtonSpec BOTTONE_NESSUNO(QPushButton** membro, ui::CheckList* lista);

// The text trimmed, its first character a capital (when Windows-1252 has it):
// names, surnames, places as the forms store them.
QString INIZIALE_MAIUSCOLA(const QString& testo);

// A text field counts as blank when it is empty or begins with a blank or a
// control character: the "required" checks of the forms.
bool CAMPO_VUOTO(const QString& testo);

// A discount or a VAT rate is a percentage from 0 to 100; the message that
// refuses another value names the field.
bool PERCENTUALE_VALIDA(double valore);
QString MESSAGGIO_PERCENTUALE(const QString& campo);

// Why a field's code was refused by its code table (a file of DATI_GEN): the
// table is empty and must be filled first, the field is empty, or the table does
// not hold the code. The message names the field and the table.
QString MESSAGGIO_CODICE_NON_IN_TABELLA(const QString& campo, const QString& codice, const QString& percorso);

// The texts trimmed and joined by single blanks, the empty ones left out: a
// party's name, second line and town on one line.
QString UNISCI_TESTI(const QStringList& testi);

// A file operation of a form's handler: a data file that fails shows the error box,
// a document the totals refuse (TotaliRifiutati) its message, and the operation
// ends; false then.
bool OPERAZIONE_PROTETTA(const std::function<void()>& operazione);

// A network failure's text as one line: without its characters of code 13 or lower.
QString TESTO_RETE_IN_RIGA(const QString& errore);
// A network failure as the forms show it: "ERRORE: " and TESTO_RETE_IN_RIGA.
QString TESTO_ERRORE_RETE(const QString& errore);

// What the check of a field found: whether it passed, and what it tells the user,
// in order (a warning may come with a pass).
struct EsitoControllo {
    bool superato = true;
    QStringList messaggi;
};

// Shows the messages of the outcome, one box each; true when the check passed.
bool MOSTRA_ESITO(const EsitoControllo& esito);

// The steps of a check that runs to its end whatever fails, so that what it
// builds is always whole. The first step that fails names the field the focus
// goes to; a step whose message shows only first stays silent after an earlier
// failure, while a check of a field shows its own messages whatever came before.
class VerificaAPassi {
public:
    // A step that shows its own messages (the check of a field): its outcome and its field.
    bool passo(bool superato, QWidget* campo);
    // A step that fails: its message shows only when no earlier step failed.
    void fallisce(QWidget* campo, const QString& messaggio);

    bool fallita() const { return m_campo != nullptr; }
    // The field of the first step that failed; none while all passed.
    QWidget* campo() const { return m_campo; }

private:
    QWidget* m_campo = nullptr;
};
