#pragma once

// The base of the four product grids of the sales documents: a write-through grid
// on the document's lines ("DETTAGLI.DAT"), or on the rows a text found
// ("FILTRO.DAT"), set by its columns, its checks and its re-pricing.
//
// - The price grids show price, quantity, gifts and first discount (and the
//   returns while a registered document is modified); gifts count in the checks,
//   and a change of quantity or gifts (in the filter also of returns) prices the
//   line again from the list in force.
// - The quantity grids show quantity (and returns while a document is modified);
//   gifts count in no check and nothing is priced again.
// - Every accepted key rewrites its line at once. A quantity beyond what the line
//   may take, returns beyond what it gives, or a discount above 100, shows why
//   and puts the line and its cell back as they were when the edit of the cell
//   began, price included.

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UKIT_GRIGLIA.h"
#include "platform/ui/Form.h"

#include <QString>

#include <cstdint>
#include <optional>

class QPushButton;

namespace ui {
class NumberEdit;
class StringGrid;
} // namespace ui

// A value of a line is shown from this up; below it its cell stays blank.
inline constexpr double VALORE_VISIBILE_MINIMO = 0.009;

class TFGRIGLIA_BASE : public ui::Form {
    Q_OBJECT
public:
    // prezzi: a price grid, else a quantity grid; filtro: the filter form of one.
    TFGRIGLIA_BASE(const QString& nome, bool prezzi, bool filtro);

    ui::StringGrid* STGRID;
    QPushButton* BCONF = nullptr;
    QPushButton* BELENCA = nullptr;

    std::int32_t RIGA_CORRENTE = 1;
    // True from the showing of the form until a key in a discount box.
    bool SCONTI_BLOCCATI = true;
    double LARGHEZZA_DESCRIZIONE = 0;

    // "Riepiloga": the lines of "DETTAGLI.DAT" with quantity + gifts + returns
    // above 0, through "APPO_DETTAGLI.DAT", in the list picker.
    void BELENCAClick();

    bool prezzi() const { return m_prezzi; }
    // The column of the quantity, the first one the grid selects.
    int colonnaQuantita() const { return m_prezzi ? 4 : 2; }
    // The number of columns for the document now being edited.
    int numeroColonne() const;

protected:
    // The file of the rows shown.
    QString fileRighe() const;
    // The caption by document kind, "Modifica " in front while modifying.
    QString titolo() const;
    // The columns and their widths for the document being edited (at each show).
    void impostaColonne();
    // Shows the rows of the file, the quantity of row 1 current.
    void caricaRighe();
    bool conResi() const;
    // That discount for every row of the file (services too with `servizi`); the
    // grid then shows the rows again, on the same cell.
    void applicaSconto(double valore, double REC_DETTAGLIO::*sconto, bool servizi);
    // A discount box, `nome` naming it in its messages: a key in it clears
    // SCONTI_BLOCCATI; leaving it while they are not blocked sets that discount
    // (text read with 5 decimals) as applicaSconto does, when it is a percentage;
    // another value is refused, the focus back in the box, and no line changes.
    void collegaSconto(ui::NumberEdit* casella, double REC_DETTAGLIO::*sconto, bool servizi, const QString& nome);
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

    std::optional<GrigliaScrittura<REC_DETTAGLIO>> m_griglia;

private:
    std::vector<ColonnaGriglia<REC_DETTAGLIO>> colonne(bool resi) const;
    ColonnaGriglia<REC_DETTAGLIO> colonnaValore(const QString& titolo, int larghezza, double REC_DETTAGLIO::*membro,
                                                int decimali, bool controllata) const;
    // Why the line cannot stand as typed; empty when it can.
    QString motivoRifiuto(const REC_DETTAGLIO& riga) const;
    void dopoCambio(int col, int riga, bool preso);
    void disegna(QPainter& painter, const QRect& rect, const ui::GridCell& cella, const ui::CellText& testo) const;

    struct CasellaSconto {
        ui::NumberEdit* casella;
        double REC_DETTAGLIO::*sconto;
        bool servizi;
    };

    bool m_prezzi;
    bool m_filtro;
    std::vector<CasellaSconto> m_sconti;
};

// "FILTRO.DAT": the rows of the filter forms, in CARTELLA_TEMP.
QString FILE_FILTRO_GRIGLIA();

// The caption of a product grid for DOCUMENTO and DOCUMENTO_CORRENTE.
QString TITOLO_GRIGLIA_PRODOTTI(bool prezzi);
