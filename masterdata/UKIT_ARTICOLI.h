#pragma once

// What the article editors share (the articles of classes 0 to 5 and the packs):
// the article file and its work copy, the check of a code typed for a class, the
// lookups of the VAT code, the empties and the accounts with the box that
// describes them, the lists and new-entry buttons of those fields, and the save
// and deletion of an article with its default line.
//
// An article is its REC_ARTICOLO in "CODIFICHE.TAB" and its default line, the one
// REC_DETTAGLIO of <id>DSC.CDF (a pack also its <id>KIT.CDF). A save or a deletion
// is one unit of work under the lock of "CODIFICHE.TAB" that writes the article and
// all its files: it completes, or every file stays byte for byte as it was. A
// modified article keeps its id, so its files stay where they are and no other
// workstation's new article can take that id meanwhile.

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_ARCHIVIO.h"
#include "core/UKIT_FORM.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QPushButton;
class QWidget;
namespace ui {
class NumberEdit;
class TextEdit;
} // namespace ui

// What an article editor keeps from its showing to its closing: the company's GS1
// prefix, the barcode proposed once for each new code, and the last article saved,
// handed to the form that opened the editor in ARTICOLO_NUOVO when it closes.
class SessioneArticolo {
public:
    // The form is shown: nothing saved yet, the prefix read from the company header.
    void inizia();
    // The form closes: ARTICOLO_NUOVO holds the last article saved, else id 0.
    void consegna() const;
    void salvato(const REC_ARTICOLO& articolo) { m_salvato = articolo; }
    const QString& prefissoGs1() const { return m_prefissoGs1; }
    // The barcode to propose for the code typed: none when it was proposed already,
    // so a barcode the user typed stays when he only goes back to another field.
    std::optional<QString> proposta(const QString& codice);
    void dimenticaProposta() { m_codiceProposto.clear(); }

private:
    QString m_prefissoGs1;
    std::optional<REC_ARTICOLO> m_salvato;
    QString m_codiceProposto;
};

// The work copy TEMP/"CODIFICHE.TAB" of the articles of the class being edited,
// and any file of DATI_GEN (the article file and an article's files: FILE_CODIFICHE,
// FILE_DESCRIZIONE, FILE_COMPOSIZIONE of core/UGLOBALI_ARTICOLI.h).
QString PERCORSO_COPIA_CODIFICHE();
QString PERCORSO_DATI_GEN(const QString& file);

// A component of a pack counts when it has more units than this.
inline constexpr double QUANTITA_MINIMA_COMPONENTE = 0.0001;

// A read-only box beside a field that describes what the field holds.
ui::TextEdit* CASELLA_DESCRIZIONE(QWidget* parent, const char* nome, int larghezza);

// A button beside a field, out of the focus order: a narrow "..." that lists the
// field's table, or another caption at its own width.
QPushButton* PULSANTE_CAMPO(QWidget* parent, const char* nome, const QString& testo);

// The tables the article editors look their fields up in.
namespace tabelle_articoli {
inline const QString TIPI_BIRRA = QStringLiteral("TIPIBIRRA.TAB");
inline const QString ALIQUOTE_IVA = QStringLiteral("ALIQIVA.TAB");
inline const QString VUOTI = QStringLiteral("VUOTI.TAB");
inline const QString CONTI_ACQUISTI = QStringLiteral("CAT_COSTI.TAB");
inline const QString CONTI_VENDITE = QStringLiteral("CAT_RICAVI.TAB");
} // namespace tabelle_articoli

inline const QString CODICE_GIA_UTILIZZATO = QStringLiteral("Codice già utilizzato");
inline const QString CODICE_GIA_INSERITO = QStringLiteral("CODICE già inserito");
inline const QString NESSUNA_CORRISPONDENZA = QStringLiteral("NESSUNA CORRISPONDENZA");
inline const QString NESSUN_PIANO_DEI_CONTI = QStringLiteral("NESSUN PIANO DEI CONTI SELEZIONATO");

// Every article of the class, in file order; a missing article file is created
// empty.
std::vector<REC_ARTICOLO> ARTICOLI_DELLA_CLASSE(std::int32_t classe);

// The work copy rewritten with every article of the class, in file order.
void PREPARA_COPIA_CODIFICHE(std::int32_t classe);

// The code typed for an article of that class: a code that compares below "0"
// (empty, or beginning with a blank, "+", "-", ".", "/") is refused without a
// word; the code of an article of another class is refused with "Codice già
// utilizzato" shown. ARTICOLO_NUOVO.CODICE takes the code padded to 20.
bool CODICE_ARTICOLO_ACCETTATO(const QString& codice, std::int32_t classe);

// The article of that code (trimmed) in the article file.
std::optional<REC_ARTICOLO> ARTICOLO_CON_CODICE(const QString& codice);

// Whether the article loaded may lose its code (deleted, or given another):
// when a deposit's stock, a pack or a price list still holds it
// (ARTICOLO_IN_USO of masterdata/UKIT_UTILIZZI.h) the message naming where is
// shown, "Il codice è già utilizzato non può essere cancellato" (or
// "modificato"), and it may not; nor when a file cannot be read. `soloGiacenze`:
// the stock alone, as the editors ask when they show the article.
bool CODICE_ARTICOLO_LIBERO(const REC_ARTICOLO& articolo, bool cancellazione, bool soloGiacenze = false);

// The renamings of article codes begun and not finished (masterdata/UTAB_CN),
// DATI_GEN/"CAMBI_CODICE.TAB": a row each, the old code in STR200, the new one
// in STR240, the article's id in CHIRIF. The article already holds the new code;
// its old code stays the renaming's until the renaming ends and removes the row.
// Written and removed under the lock of the article file.
QString FILE_CAMBI_CODICE();
std::vector<REC_TABELLA> CAMBI_CODICE_IN_CORSO();

// The article file as the editors write it: found by code, a modified article
// keeping its id, the old code of a renaming not finished kept for its article.
ArchivioChiavi<REC_ARTICOLO> ARCHIVIO_CODIFICHE();

// The default line of the article as stored: `riga` completed with the article's
// id, class, ELENCO flag, code, beer type, description, barcode and unit.
REC_DETTAGLIO RIGA_PREDEFINITA(const REC_ARTICOLO& scritto, REC_DETTAGLIO riga);

// Saves `articolo` (new, or in place of `precedente` as it was loaded) with its
// default line, and `altri` further files of it, in one unit of work. A code that
// another article holds is refused and nothing is written (chiaveOccupata).
EsitoArchivio<REC_ARTICOLO> SALVA_ARTICOLO(const REC_ARTICOLO& articolo, const REC_DETTAGLIO& riga,
                                           const std::optional<REC_ARTICOLO>& precedente,
                                           const FileCollegati<REC_ARTICOLO>& altri = {});

// Removes the article of that id and empties its default line (the file stays),
// and `altri` further files of it, in one unit of work.
void CANCELLA_ARTICOLO(std::int32_t id, const std::function<void(std::int32_t id)>& altri = {});

// The row of the table of DATI_GEN whose first text is the code (both trimmed).
std::optional<REC_TABELLA> RIGA_CON_CODICE(const QString& file, const QString& codice);

// The field's code looked up as a first text of the table of DATI_GEN: found, the
// description box shows its second text; else "NESSUNA CORRISPONDENZA".
std::optional<REC_TABELLA> VERIFICA_CODICE_TABELLA(const QString& file, const QLineEdit* campo,
                                                   QLineEdit* descrizione);

// The account typed (5 decimals, then rounded to 4) looked up by its number in
// the table of DATI_GEN: found, the box shows its first text and the account is
// returned; else the box shows "NESSUN PIANO DEI CONTI SELEZIONATO", the field is
// emptied and the account is 0.
double VERIFICA_CONTO(const QString& file, ui::NumberEdit* campo, QLineEdit* descrizione);

// The row the user picks in the list of the table of DATI_GEN: none when he picks
// nothing, an empty row when the row is no longer in the table.
std::optional<std::optional<REC_TABELLA>> SCEGLI_RIGA_TABELLA(const QString& file);

// The list buttons: the list of the table of DATI_GEN; a picked row puts its first
// text into the field (an account: its number with 4 decimals, and its first text
// into the box); a row no longer found empties the field. The focus goes back to
// the field. SCEGLI_CODICE_TABELLA tells whether a row was picked and put there.
bool SCEGLI_CODICE_TABELLA(const QString& file, QLineEdit* campo);
void SCEGLI_CONTO(const QString& file, ui::NumberEdit* campo, QLineEdit* descrizione);

// The list of the work copy; the article picked, read again from the article file.
std::optional<REC_ARTICOLO> SCEGLI_ARTICOLO_DELLA_CLASSE();

// A new-entry button: the form shown modally as opened by another form (DA_MENU 0),
// DA_MENU put back afterwards.
void MOSTRA_NUOVA_VOCE(const QString& form);
