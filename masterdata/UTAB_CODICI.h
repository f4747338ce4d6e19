#pragma once

// The code tables of DATI_GEN edited by the code-table editor with a text key
// (STR200, upper case): each table is one row of the member table, which says its
// form, its file (or files), its captions, its fields with their capacities, its
// page of the manual and how it differs from the others. TFTAB_CODICI is the
// editor of one such row.
//
// A new code table is one more row of MEMBRI_TABELLE() (UTAB_CODICI.cpp); the
// folder's registration shows each row's form by its name. A code that a record
// still names (CODICE_IN_USO of masterdata/UKIT_UTILIZZI.h, by the table's file)
// is not deleted. A table that needs
// more than the row can say (the VAT rates' natures, the beer types' phases)
// derives from TFTAB_CODICI, given its own row, and overrides the editor's
// extension points (masterdata/UEDITORE_TABELLA.h).

#include "masterdata/UEDITORE_TABELLA.h"

#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_RECORD.h"

#include <vector>

namespace ui {
class MemoEdit;
class NumberEdit;
class TextEdit;
} // namespace ui

// The fields besides the key, each named as the member it edits.
enum class Colonna { STR240, STR250, DOUBL1, DOUBL2 };

struct CampoTabella {
    Colonna colonna;
    QString etichetta;
    int misura;                                 // a text's longest text; an amount's decimals
    ui::TextCase lettere = ui::TextCase::AsTyped;
    bool nota = false;                          // a multi-line box
};

// The file of a table and the window's caption while it is edited.
struct FileTabella {
    QString file;
    QString titolo;
};

struct MembroTabella {
    const char* form;
    // One file; or several, the one edited chosen by MODO_SCELTA from 1.
    std::vector<FileTabella> tabelle;
    QString etichettaChiave;
    int lunghezzaChiave;
    std::vector<CampoTabella> campi;            // in their tab order, after the key
    QString paginaManuale;
    bool cercaLasciandoStr240 = false;          // leaving STR240 also looks the key up
    bool controllaIban = false;                 // the key is an IBAN: "CODICE IBAN ERRATO"
    bool unaScritturaPerConferma = false;       // after a save, CONFERMA writes again only once a key is typed
};

// The code tables edited by TFTAB_CODICI itself.
const std::vector<MembroTabella>& MEMBRI_TABELLE();

class TFTAB_CODICI : public TFEDITORE_TABELLA<REC_TABELLA> {
public:
    explicit TFTAB_CODICI(const MembroTabella& membro);

    ui::TextEdit* STR200;
    ui::TextEdit* STR240 = nullptr;
    QWidget* STR250 = nullptr;                  // a one-line field, or a note
    ui::NumberEdit* DOUBL1 = nullptr;
    ui::NumberEdit* DOUBL2 = nullptr;

    const MembroTabella& membro() const { return m_membro; }

protected:
    ArchivioChiavi<REC_TABELLA> archivio() const override;
    bool chiaveAccettata(REC_TABELLA& riga) override;
    bool componi(REC_TABELLA& riga) override;
    void mostra(const REC_TABELLA& riga) override;
    void svuotaCampi() override;
    QString messaggioChiaveOccupata(const REC_TABELLA& altra) const override;
    void prepara() override;
    void dopoSalvataggio() override;
    bool cancellazioneConfermata(const REC_TABELLA& riga) override;

    // The file edited now, among the member's files.
    const FileTabella& tabella() const;

private:
    const MembroTabella& m_membro;
    LegameRecord<REC_TABELLA> m_legame;
    std::vector<QWidget*> m_campi; // every field, the key first, for emptying
};

// Shows the editor of that member modally.
void MOSTRA_TAB_CODICI(const MembroTabella& membro);
