#pragma once

// The traceability of a lot of a bought article (raw material, packaging
// material, bought finished product or capital good): year by year over every
// journal kept (from 2014), deposit by deposit, where it was loaded and
// unloaded, and how much of it each deposit still holds. Drawn in the preview and written into "TRACCIAB_ACQ.TXT"
// of the temporary folder; no data file changes.

#include "production/UKIT_TRACCIA.h"

#include "core/UGLOBALI_ARTICOLI.h"

#include <QDateTime>
#include <QString>

#include <vector>

class QPlainTextEdit;
class QPushButton;
namespace ui {
class TextEdit;
} // namespace ui

namespace dati {

// The walk for the article and the lot (trimmed) over the journals of every
// deposit of DEPOSITI_TRACCIABILITA from PRIMO_ANNO_GIORNALI to `ultimoAnno`,
// each read once: the report's lines, with `adesso` as the moment printed; the
// text file written with them. Every deposit holding the lot has its stock
// line and counts in the total, whether or not it moved the lot in a year read;
// each stock file is read once.
std::vector<RigaTraccia> TRACCIA_LOTTO_ACQ(const REC_ARTICOLO& articolo, const QString& lotto, int ultimoAnno,
                                           const QDateTime& adesso);

} // namespace dati

class TFPROD_TRACCIA_LOTTO_ACQ : public TFTRACCIA {
    Q_OBJECT
public:
    TFPROD_TRACCIA_LOTTO_ACQ();

    ui::TextEdit* CODICE;
    QPushButton* BARTICOLI;
    QPlainTextEdit* DESCOD;
    ui::TextEdit* CLOTTO;

    void CODICEExit();
    void BARTICOLIClick();
    void CLOTTOEnter();
    void CLOTTOExit();
    bool BCONFEnter() override;
    void BCONFClick() override;

protected:
    void FormShow() override;
    // Blanks the fields, the focus on CODICE.
    void azzera() override;

private:
    // The article of the code typed, its description shown; false when the work
    // file has no article of that code.
    bool cercaCodice();

    REC_ARTICOLO m_articolo{};
};

void MOSTRA_PROD_TRACCIA_LOTTO_ACQ();
