#pragma once

// The food traceability of a lot of the brewery's own production: the brews and
// raw-material lots it came from, with those its reconditionings used (each
// with the purchase that brought the lot in), its conditionings and packagings
// with their materials, its sales from the main warehouse, its other movements
// there (documents of another causale, its reconditionings with the lots they
// made of it) and what every deposit still holds of it. Drawn in the preview
// and written into "TRACCIAB_COTTA.TXT" of the temporary folder; the walk leaves
// its work files there too and changes no data file.

#include "production/UKIT_TRACCIA.h"

#include <QDateTime>
#include <QString>

#include <vector>

class QPushButton;
namespace ui {
class TextEdit;
} // namespace ui

namespace dati {

// The walk over the main warehouse's journals of the years from `anno` - 5 to
// `ultimoAnno` for the lot (trimmed): the report's lines, with `adesso` as the
// moment printed. The work files "MOVIMENTI.DAT", "VENDITE.DAT", "ALTRO.DAT",
// "CONDIZIONAMENTO.DAT", "CONFEZIONAMENTO.DAT", "RIFCOTTE.DAT", "104_106.DAT",
// "LOTTI.DAT", "MATERIALI.DAT" and the text file are written in one unit of work.
std::vector<RigaTraccia> TRACCIA_COTTA(int anno, const QString& lotto, int ultimoAnno, const QDateTime& adesso);

} // namespace dati

class TFPROD_TRACCIA_COTTA : public TFTRACCIA {
    Q_OBJECT
public:
    TFPROD_TRACCIA_COTTA();

    ui::TextEdit* INTER2;
    ui::TextEdit* CLOTTO;
    QPushButton* BCOTTE;

    void INTER2Exit();
    void CLOTTOExit();
    void BCOTTEClick();
    bool BCONFEnter() override;
    void BCONFClick() override;

protected:
    void FormShow() override;
    void azzera() override;

private:
    // The year typed, from 2011 to 2050, sets the year folder; any other text
    // sends the focus back to INTER2.
    bool passoAnno();
    // The year step, then the lot: "Indica il lotto" when it is blank.
    enum class Controllo { Superato, AnnoErrato, SenzaLotto };
    Controllo controllaLotto();

    int m_anno = 0;
    // The current year when the form was shown: the last journal walked.
    int m_ultimoAnno = 0;
    // The year the list of produced lots was last built for; 0 before the first.
    int m_annoElencato = 0;
};

void MOSTRA_PROD_TRACCIA_COTTA();
