#pragma once

// The code-table editor: the one editor of every table whose rows are found by a
// key (the code tables, the VAT rates, the chart of accounts, the deposits, the
// beer types). A key, a few further fields, the list of the table's rows, and the
// buttons to confirm, delete, empty the form and leave; written once here, over
// the record type R of its file, and completed by each table's editor.
//
// What it does, the same for every table:
// - Shown: the untouched flag set, the table's captions and lists prepared
//   (prepara), PERCORSO_ELENCO set to the table's file, the form emptied.
// - Emptied (BSVUOTA, after a deletion, after a save from the menu): every field
//   cleared, the row being built initialised, no row on display, "MODIFICA o
//   CANCELLA" and "Cancella" hidden, "Elenca" shown, the focus in the key.
// - Leaving the key field (and any field the editor ties to it with
//   collegaControlloChiave): the key check; refused, the focus goes back to the
//   key; accepted while no row is on display, the row of that key, if any, is
//   loaded and put on display for modification.
// - "Elenca": the list picker on the table's file; the picked row is loaded.
// - Entering "CONFERMA": untouched, or the key refused, or a field refused by the
//   editor, sends the focus back and the click that follows writes nothing;
//   otherwise the row is built in the shared buffer (TABELLA for the code
//   tables). The click saves it as one unit of work (SALVA_IN_ARCHIVIO): a key
//   that another row holds is refused with the editor's message and nothing is
//   written; a failed write shows the error box and leaves every file as it was.
//   Then, opened from the menu (DA_MENU), the form is emptied for the next row;
//   opened by another form, it closes.
// - "Cancella": the row on display deleted as one unit, once the editor has
//   confirmed it (no question unless the table asks one).
// - Closed without a save, the shared buffer holds the blank row: a caller that
//   opened the editor reads in it the row saved, or nothing.
// "CONFERMA" alone takes the focus: a click on any other button runs no exit
// check of the field the user was in.
//
// How a table's editor completes it (the extension points):
// - its constructor adds its fields to campi(), names its key field with
//   collegaChiave(), ties further fields to the key's lookup with
//   collegaControlloChiave(), and states its focus order, "CONFERMA" last
//   (ui::setFocusOrder);
// - archivio(): the file, the search by key, the sorted insert, whether a
//   modified row keeps its id;
// - chiaveAccettata(): the key check, the key copied into the row being built;
//   a refusal is silent unless the table has a message for it;
// - componi(): on entering "CONFERMA", the other fields into the row; false
//   refuses, the editor having put the focus where the fault is;
// - mostra() and svuotaCampi(): the fields show a row, the fields cleared;
// - messaggioChiaveOccupata(): what the user reads when the key is another row's;
// - cancellazioneConfermata(): the question a table asks before a deletion, or
//   its refusal of a row still in use (masterdata/UKIT_UTILIZZI.h); false keeps
//   the row on display;
// - prepara(): captions and lists, each time the form is shown;
// - fileCollegati() and fileCollegatiCancellati(): the other files of a row (a
//   beer type's phases and recipe), written or emptied in the same unit as the row;
// - dopoSalvataggio(): anything the table does after a save, before the form is
//   emptied or closed.

#include "core/UKIT_ARCHIVIO.h"

#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_TABELLE.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormBuilder.h"

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

template <class R>
class TFEDITORE_TABELLA : public ui::Form {
public:
    QLabel* LMODCANC;
    QPushButton* BCONF;
    QPushButton* BELENCA;
    QPushButton* BCANCELLA;
    QPushButton* BSVUOTA;
    QPushButton* BABBANDONA;
    QPushButton* BINFO = nullptr; // only where the table has a page of the manual

    void SVUOTA_FORM();
    void CHIAVEExit();
    void BELENCAClick();
    bool BCONFEnter();
    void BCONFClick();
    void BCANCELLAClick();

    // The row on display for modification, as it was loaded.
    const std::optional<R>& rigaInVista() const { return m_inVista; }

protected:
    // name: the form's name; riga: the shared buffer in which the row is built;
    // paginaManuale: the page the Info button opens, none when empty;
    // nomeAbbandona: the name of the button that leaves the form.
    TFEDITORE_TABELLA(const QString& nome, R& riga, const QString& paginaManuale,
                      const char* nomeAbbandona = "BABBANDONA");

    // The fields, one under the other between the title and the buttons.
    ui::FieldColumn& campi() { return m_campi; }
    // The form's column: title, fields, buttons; a table may add below the fields.
    QVBoxLayout* colonna() const { return m_colonna; }

    void collegaChiave(QWidget* campo);
    void collegaControlloChiave(QWidget* campo);
    QWidget* campoChiave() const { return m_chiave; }
    R& rigaInCostruzione() { return m_riga; }

    // A file operation of a handler: a data file that fails shows the error box
    // and the operation ends; false then.
    static bool protetto(const std::function<void()>& operazione);

    // Prepares the form as each showing does: the untouched flag set, the
    // table's captions and lists, PERCORSO_ELENCO, the form emptied. A table
    // prepared each time its form becomes active again calls it from FormActivate.
    void PREPARA_FORM();

    virtual ArchivioChiavi<R> archivio() const = 0;
    virtual bool chiaveAccettata(R& riga) = 0;
    virtual bool componi(R& riga) = 0;
    virtual void mostra(const R& riga) = 0;
    virtual void svuotaCampi() = 0;
    virtual QString messaggioChiaveOccupata(const R& altra) const = 0;
    virtual void prepara() {}
    virtual FileCollegati<R> fileCollegati() { return {}; }
    virtual std::function<void(std::int32_t)> fileCollegatiCancellati() { return {}; }
    virtual void dopoSalvataggio() {}
    virtual bool cancellazioneConfermata(const R&) { return true; }

    void FormShow() override;
    void FormClose() override;

private:
    // The table's file, also left in PERCORSO_ELENCO before every lookup, list,
    // save and deletion (another list shown meanwhile may have changed it).
    QString fileTabella() const;
    void carica(const R& riga);
    bool salva();

    R& m_riga;
    std::optional<R> m_inVista;
    bool m_salvataPerChiamante = false;
    QWidget* m_chiave = nullptr;
    QVBoxLayout* m_colonna;
    ui::FieldColumn m_campi;
};

// "Già presente in tabella: " and the key: a key that another row holds.
QString MESSAGGIO_GIA_PRESENTE(const QString& chiave);

extern template class TFEDITORE_TABELLA<REC_TABELLA>;
extern template class TFEDITORE_TABELLA<REC_DITTA>;
