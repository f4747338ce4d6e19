#pragma once

// What the choosers of one record of a list share (the lot chooser, the movement
// chooser): the line of a record in the drop-down list, the list itself, and the
// code filter taken from the article list; and the form base of the choosers of
// one document of a year's register (the invoices, the takings).

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormBuilder.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QDialog;
class QPlainTextEdit;
class QPushButton;
class QWidget;
namespace ui {
class TextEdit;
}

// The line of a record in a chooser's list: the text padded with blanks and cut
// to 92 characters, then " -" and the record's id right-aligned in 6
// (characters 95 to 100).
QString RIGA_SCELTA(const QString& testo, std::int32_t id);
// The id a chooser line carries in its characters 95 to 100.
std::int32_t ID_RIGA_SCELTA(const QString& riga);

// The drop-down list of a chooser's lines (CELENCO, editable): 15 lines shown
// and no completion. The line chosen is the one whose text the field holds
// exactly: as the text becomes a line's, typed or chosen, that line becomes the
// current one and `scelta` runs. Entering the field empties it. `carica` loads
// the record of the line chosen, false when there is none or it is gone: a line
// clicked in the list is loaded, the focus staying in the field when it fails.
class ElencoScelta {
public:
    ElencoScelta(QComboBox* combo, std::function<bool()> carica, std::function<void()> scelta = {});

    // The lines replaced, none current and the field empty; no choice of the user's.
    void carica(const QStringList& righe);
    // The line the field holds; -1 when its text is no line's.
    int riga() const;
    // The id that line carries.
    std::optional<std::int32_t> idScelto() const;
    // The list picker on the work file of the lines' records: the line `riga`
    // makes of the record picked goes into the field, and so is chosen. False
    // when nothing was picked or the record is not in the file.
    bool scegliDaLista(const QString& lavoro, const std::function<QString(const REC_ARTICOLO&)>& riga);
    // The same over a work file of any record type: `rigaDelId` gives the line
    // of the record of the id picked, none when the file holds no such record.
    bool scegliDaLista(const QString& lavoro, const std::function<std::optional<QString>(std::int32_t)>& rigaDelId);
    // The check of "&CONFERMA" as the focus enters it: the record of the line
    // chosen loaded, else the focus back in the field.
    bool controllaScelta();

private:
    void testoCambiato();

    QComboBox* m_combo;
    std::function<bool()> m_carica;
    std::function<void()> m_scelta;
    bool m_caricando = false;
};

// The year typed into a chooser's year field (its first 4 characters), when it
// is a number from `primo` to `ultimo`; none otherwise, a text that is no
// number included.
std::optional<int> ANNO_SCELTA(const QString& testo, int primo, int ultimo);

// The documents of a chooser's list, newest first: `documenti` as the register
// holds them (oldest first) trimmed and reversed into the list picker's work
// file TEMP <nome>.DAT, their lines (`riga`) into TEMP <nome>.TXT, both files or
// neither; returns the lines.
QStringList SCRIVI_ELENCO_DOCUMENTI(std::vector<REC_DOCUMENTO> documenti,
                                    const std::function<QString(const REC_DOCUMENTO&)>& riga, const QString& nome);

// The documents of a register that `tiene` keeps, listed as
// SCRIVI_ELENCO_DOCUMENTI lists them; a missing register lists nothing.
QStringList ELENCA_REGISTRO(const QString& registro, const std::function<bool(const REC_DOCUMENTO&)>& tiene,
                            const std::function<QString(const REC_DOCUMENTO&)>& riga, const QString& nome);

// A chooser's list of the year typed into `anno`: when the year is not that of
// the list shown (`elencato`, 0 for none) the list is emptied, `azzera` forgets
// the record chosen and `elenca` gives the lines of the year's records, the
// focus then on the list. A year out of `primo`-`ultimo` empties the list and
// sends the focus back to the year field; a year whose list cannot be read
// leaves no year listed. False for both.
bool CARICA_ELENCO_ANNO(ui::TextEdit& anno, ElencoScelta& elenco, QComboBox& lista, int primo, int ultimo,
                        int& elencato, const std::function<void()>& azzera,
                        const std::function<QStringList(int anno)>& elenca);

// A chooser's code filter taken from the article list: the articles `accetta`
// takes written into the work list of the articles, the list picker shown on
// it; the code, trimmed, of the article picked goes into the field, true; when
// nothing was picked the field is emptied, false.
bool CODICE_FILTRO_DA_ELENCO(ui::TextEdit& codice, const std::function<bool(const REC_ARTICOLO&)>& accetta);

// The controls under a chooser's list, into the form's column: the row of
// "Seleziona da lista" (`BLISTA`, running `lista`) and "Aggiorna l'elenco"
// (`SpeedButton1`, running `aggiorna`, clicked only), then the read-only
// details of the record chosen (`Memo1`).
void CREA_CONTROLLI_SCELTA(QWidget* form, QBoxLayout* colonna, QPushButton** BLISTA, QPushButton** SpeedButton1,
                           QPlainTextEdit** Memo1, std::function<void()> lista, std::function<void()> aggiorna);

// "mantieni il form aperto" (`caperto`), ticked as the form is made: the
// chooser stays open after "&CONFERMA" for the next choice.
QCheckBox* CASELLA_MANTIENI_APERTO(QWidget* form);

// The foot of a chooser, into the form's column: "mantieni il form aperto"
// (`caperto`, returned), then the row of "&CONFERMA" (`BCONF`: `controllo` as
// the focus enters it, then `conferma`), "&Abbandona" (`BABBAN`, which closes
// the form) and the buttons `altri`.
QCheckBox* CREA_PIEDE_SCELTA(QDialog* form, QBoxLayout* colonna, QPushButton** BCONF, QPushButton** BABBAN,
                             std::function<void()> conferma, std::function<bool()> controllo,
                             const std::vector<ui::ButtonSpec>& altri = {});

// The chooser of one document of a year's register, opened with MODO_SCELTA
// (the operation): the year typed (`LANNO`, 2011 to 2050, the current one at
// first), the register's documents newest first in the drop-down list
// (`CELENCO`) and in the list picker (`BLISTA`, over TEMP <elenco>.DAT),
// "Aggiorna l'elenco" (`SpeedButton1`), the document chosen read again from
// the register with its general data and shown in `Memo1`, then the foot.
// DOCUMENTO_CORRENTE and DATI_DOCUMENTO are handed the document chosen only
// once all of it was read. A form says which register it lists and how, what
// it shows of a document and what "&CONFERMA" does with it.
class TFSCELTA_DOCUMENTO : public ui::Form {
public:
    ui::TextEdit* LANNO;
    QComboBox* CELENCO;
    QPushButton* BLISTA;
    QPushButton* SpeedButton1;
    QPlainTextEdit* Memo1;
    QCheckBox* caperto;
    QPushButton* BCONF;
    QPushButton* BABBAN;

    // The choice forgotten, the operation's caption, the year's list.
    void IMPOSTA_SCELTA();
    // The list of the year typed, built when the year is not that of the list
    // shown; false when the year is not one from 2011 to 2050.
    bool CARICA_ELENCO();
    void SpeedButton1Click();
    // The document of the line chosen read from its register, with its general
    // data, and shown; false when no line is chosen or the document is gone.
    bool LEGGI_SCELTA();
    void BLISTAClick();
    bool BCONFEnter();
    virtual void BCONFClick() = 0;

protected:
    // `elenco`: the name of the work files of the list (<elenco>.DAT and .TXT);
    // `riga`: the line of a document in the list; `altri`: the buttons after
    // "&Abbandona".
    TFSCELTA_DOCUMENTO(const QString& nomeForm, const QString& elenco,
                       std::function<QString(const REC_DOCUMENTO&)> riga, const std::vector<ui::ButtonSpec>& altri = {});

    void FormShow() override;

    // The caption (and the globals) of the operation, as the choice starts again.
    virtual void IMPOSTA_OPERAZIONE() = 0;
    // The register folder of the operation; empty: it lists nothing.
    virtual QString cartella() const = 0;
    // The lines of the register's documents, the work files written.
    virtual QStringList elenca() = 0;
    // What `Memo1` shows of the document chosen; what else the operation reads
    // of it is read here.
    virtual QString dettagli(const REC_DOCUMENTO& documento, const REC_DATI_DOCUMENTO& dati) = 0;

    std::int32_t operazione() const { return m_operazione; }
    int annoElencato() const { return m_annoElencato; }
    bool scelto() const { return m_scelto.has_value(); }
    QString cartellaAnno() const;
    QString registro() const;
    // The hand-over of the document chosen, as "&CONFERMA" starts: DA_MENU
    // false, DOCUMENTO := DOCUMENTO_CORRENTE, TEMP "DETTAGLI.DAT" := its lines
    // (none when its lines file is missing).
    void CONSEGNA_SCELTO() const;
    // After "&CONFERMA": the year's list read again next time when `rileggi`
    // (the document was changed), then the next choice, or the form closed
    // when it is not kept open.
    void DOPO_CONFERMA(bool rileggi);
    // The list built again at its next load, the year unchanged (a filter of
    // the form's own changed).
    void DIMENTICA_ELENCO() { m_annoElencato = 0; }

private:
    QString m_nomeElenco;
    std::function<QString(const REC_DOCUMENTO&)> m_riga;
    std::optional<ElencoScelta> m_elenco;
    std::int32_t m_operazione = 0; // MODO_SCELTA as the chooser was opened
    int m_annoElencato = 0;        // the year of the list shown; 0: none
    std::optional<REC_DOCUMENTO> m_scelto;
};
