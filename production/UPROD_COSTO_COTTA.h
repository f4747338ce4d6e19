#pragma once

// What one brew cost: the running costs of a period spread over the litres
// brewed in it and charged per litre, the raw materials of the brew and of its
// additions at the purchase prices of their lots, and the excise; shown as a
// report in the preview. Nothing permanent is written.

#include "core/UGLOBALI_ARTICOLI.h"
#include "production/UKIT_COSTI.h"
#include "platform/ui/Form.h"

#include <optional>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace ui {
class DateEdit;
class TextEdit;
} // namespace ui

namespace dati {

// A brew made ready for its cost: its lines (<id>.CTT) and its additions merged
// by code and lot, and the date of its last conditioning load, if any.
struct CottaDaCostare {
    REC_ARTICOLO cotta;
    MaterieCosto materie;
    std::optional<double> ultimoCondizionamento;
};
CottaDaCostare PREPARA_COSTO_COTTA(const REC_ARTICOLO& cotta, int anno);

// The report's lines of the brew's cost over the period, the materials priced
// on the way; nothing when the period has no brews. `numero` is the number as
// typed, for the title.
std::optional<std::vector<RigaCosto>> COSTO_COTTA(CottaDaCostare& cotta, const QString& numero, const Periodo& periodo);

} // namespace dati

class TFPROD_COSTO_COTTA : public ui::Form {
public:
    TFPROD_COSTO_COTTA();

    ui::TextEdit* INTER2;
    ui::TextEdit* INTER1;
    QPushButton* BCOTTE;
    QPlainTextEdit* DESCOTTA;
    QLabel* LPERIODO;
    ui::DateEdit* DADATNMC;
    ui::DateEdit* ADATNMC;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;
    QPushButton* BINFO;

    void INTER2Exit();
    void INTER1Exit();
    void BCOTTEClick();
    bool BCONFEnter();
    void BCONFClick();
    void BABBANDONAClick();

    // The lines of the last report shown.
    const std::vector<RigaCosto>& ultimaStampa() const { return m_ultimaStampa; }

protected:
    void FormShow() override;

private:
    // The year typed: a year from 2011 to 2050 sets the year folder and lists its
    // brews; any other text sends the focus back to INTER2 and changes nothing.
    bool passoAnno();
    // The first listed brew of the number typed, prepared; "COTTA NON TROVATA" without one.
    bool preparaCotta();
    void azzera();

    std::optional<dati::CottaDaCostare> m_cotta;
    std::optional<Periodo> m_periodo;
    int m_anno = 0;
    QString m_annoElencato;
    std::vector<RigaCosto> m_ultimaStampa;
};

void MOSTRA_PROD_COSTO_COTTA();
