#pragma once

// The recurring-expense templates ("RICORSIVE.TAB" of DATI_GEN): a cost that
// comes back with the same supplier, expense type, note and lines, recalled by
// the cost document editor into a new cost document.
//
// A template is a REC_TABELLA (view SPESA_RICORSIVA) kept in the order of its
// code; its lines are REC_DETTAGLIO records in <id>.SPR beside the table. A
// modified template is removed and inserted again, so it takes the highest id
// of the file plus 1 and its lines move to the file of the new id; the old
// file is left empty. A save (the record, the old lines file emptied, the new
// one written) and a deletion (the record, its lines file emptied) are each one
// unit of work under the table's lock.
//
// The form is the code-table editor with the template's supplier and a line
// editor of its own: the code and the note look the template up, "Elenca"
// lists the templates, "Cance&lla" deletes without a question, "&Svuota"
// keeps the expense type and the supplier for the next template, and opened
// from the menu the form stays open after a save.

#include "masterdata/UEDITORE_TABELLA.h"

#include "core/UGLOBALI_DETTAGLI.h"

#include <cstdint>
#include <optional>
#include <vector>

class QComboBox;
class QPlainTextEdit;

namespace ui {
class NumberEdit;
class RadioGroup;
class TextEdit;
} // namespace ui

// What a record of "RICORSIVE.TAB" holds.
struct SPESA_RICORSIVA {
    explicit SPESA_RICORSIVA(const REC_TABELLA& r);

    std::int32_t id;          // ID: names the lines file
    std::int32_t fornitore;   // CHIRIF: the supplier's REC_DITTA.ID
    QString codice;           // STR200 (trimmed): the sort and search key
    QString nomeFornitore;    // STR240: the supplier's name when the template was saved
    QString nota;             // STR250: the cost document's notes
    std::int32_t tipoSpesa;   // INTERI[0]: "Utenza", "Lavori", "Parcella", "Acconto", "Altro" = 0 to 4
};

// "RICORSIVE.TAB" of DATI_GEN, and the lines file <id>.SPR of the template of that id.
QString PERCORSO_SPESE_RICORSIVE();
QString PERCORSO_RIGHE_SPESA_RICORSIVA(std::int32_t id);

// The file of the templates: found by code (trimmed), inserted in code order
// with the highest id + 1, a modified template inserted anew.
ArchivioChiavi<REC_TABELLA> ARCHIVIO_SPESE_RICORSIVE();

namespace dati {
// The lines of the template of that id in file order; none when its lines file is missing.
std::optional<std::vector<REC_DETTAGLIO>> RIGHE_SPESA_RICORSIVA(std::int32_t id);
} // namespace dati

class TFTAB_SPESE_RICORSIVE : public TFEDITORE_TABELLA<REC_TABELLA> {
public:
    TFTAB_SPESE_RICORSIVE();

    ui::TextEdit* STR200;
    QPushButton* BLISTA;
    QPlainTextEdit* str240;
    ui::TextEdit* STR250;
    ui::RadioGroup* INTERI1;

    // The line editor.
    ui::NumberEdit* NDETT;
    QPushButton* BNDETT;
    ui::TextEdit* CODICE;
    QPushButton* BCODICE;
    QPushButton* BNCODICE;
    ui::TextEdit* DESCOD;
    QComboBox* ALIIVA;
    ui::NumberEdit* IMPORT;
    ui::NumberEdit* DEDUCI;
    ui::NumberEdit* DETRAI;
    ui::NumberEdit* PNCNAC;
    QPushButton* BPNCNAC;
    ui::TextEdit* DPNCNAC;
    ui::TextEdit* ANNOTA;
    QPushButton* BCONFdett;
    QPushButton* BCADE;

    void BLISTAClick();
    void NDETTEnter();
    void NDETTExit();
    void BNDETTClick();
    void BCODICEClick();
    void BNCODICEClick();
    void CODICEExit();
    void ALIIVAExit();
    void PNCNACExit();
    void BPNCNACClick();
    bool BCONFdettEnter();
    void BCONFdettClick();
    void BCADEClick();

protected:
    ArchivioChiavi<REC_TABELLA> archivio() const override;
    bool chiaveAccettata(REC_TABELLA& riga) override;
    bool componi(REC_TABELLA& riga) override;
    void mostra(const REC_TABELLA& riga) override;
    void svuotaCampi() override;
    QString messaggioChiaveOccupata(const REC_TABELLA& altra) const override;
    bool cancellazioneConfermata(const REC_TABELLA& riga) override;
    void prepara() override;
    FileCollegati<REC_TABELLA> fileCollegati() override;
    std::function<void(std::int32_t)> fileCollegatiCancellati() override;

private:
    // The template on display is still in the table (a new one always is);
    // one another workstation deleted is told, and nothing is saved or deleted.
    bool ancoraInArchivio();
    // The supplier box filled from the supplier of that id, which the row being
    // built takes; false when the supplier is not in "DITTE.DAT".
    bool mostraFornitore(std::int32_t id, REC_TABELLA& riga);
    // "APPO_DETTAGLI.DAT" rewritten with every line of "DETTAGLI.DAT"; NDETT := count + 1.
    void elencaDettagli();
    void azzeraCampiDettaglio();
    // The article of CODICE: its default line into the line being built; false when none.
    bool cercaArticolo();
    bool cercaAliquota();
    void controllaConto();
    // TEMP "CODIFICHE.TAB": the articles of class 4 (ELENCO_CODICI_SPESA), rebuilt when flagged.
    QString elencoArticoli();

    std::int32_t m_fornitore = 0;   // the supplier chosen last, kept by the reset
    std::int32_t m_conteggio = 1;   // the count of listed lines + 1
    std::int32_t m_idInModifica = 0; // the line shown (0: a new line)
    bool m_articoliDaRifare = true;
    REC_DETTAGLIO m_riga{};         // the line being built
};

void MOSTRA_TAB_SPESE_RICORSIVE();
