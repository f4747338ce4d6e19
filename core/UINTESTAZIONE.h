#pragma once

// The company's own data and logo, which head every document and e-invoice:
// DATI_GEN/"TIMBRO.DAT" and "LOGO.BMP".

#include "core/UGLOBALI_DITTE.h"
#include "core/UKIT_RECORD.h"

#include "platform/ui/Form.h"

#include <QImage>
#include <QSize>

class QFileDialog;
class QFormLayout;
class QGroupBox;
class QLabel;
class QPushButton;

namespace ui {
class NumberEdit;
class RadioGroup;
class TextEdit;
} // namespace ui

class TFINTESTAZIONE : public ui::Form {
    Q_OBJECT
public:
    TFINTESTAZIONE();

    ui::RadioGroup* TIPOSO;
    ui::TextEdit* pariva;
    ui::TextEdit* codfis;
    ui::TextEdit* CODELE;
    ui::TextEdit* TPAGAM;
    QPushButton* BTPAGAM;
    ui::TextEdit* DTPAGAM;
    ui::TextEdit* PERPDC12;
    ui::TextEdit* PERPDC320;
    ui::NumberEdit* SCONTB;
    ui::TextEdit* PERPDC231;
    ui::TextEdit* PERPDC241;
    ui::TextEdit* RAGSOC;
    ui::TextEdit* DENOM2;
    ui::TextEdit* INDIRI;
    ui::TextEdit* NUMCIV;
    ui::TextEdit* CODPST;
    ui::TextEdit* LOCALI;
    ui::TextEdit* PROVIN;
    ui::TextEdit* TELEFO;
    ui::TextEdit* FAXNUM;
    ui::TextEdit* CELLUL;
    ui::TextEdit* E_MAIL;
    ui::TextEdit* WEBIND;
    ui::TextEdit* P_E_C_;
    ui::TextEdit* COIBAN;
    QPushButton* BELENCA;
    QPushButton* BNUOVO;
    ui::TextEdit* NUMBIC;
    ui::TextEdit* LIBER1;
    ui::TextEdit* LIBER2;
    ui::TextEdit* LISEAN;
    ui::TextEdit* COGNPF;
    ui::TextEdit* NOMEPF;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;
    QPushButton* BINFO;
    QPushButton* BIMMAGINE;
    QLabel* Image1;
    QFileDialog* ApriLogo; // the picture dialog of BIMMAGINE

    void BCONFClick();
    void BABBANClick();
    void BIMMAGINEClick();
    void BTPAGAMClick();
    void TPAGAMExit();
    void BELENCAClick();
    void BNUOVOClick();
    void COIBANExit();
    void TIPOSOClick();
    void parivaExit();
    void codfisExit();
    void RAGSOCExit();

    // The picture the image box shows as the company's logo; null while it shows
    // the placeholder the form carries.
    const QImage& logo() const { return m_logo; }

protected:
    void FormShow() override;

private:
    bool societa() const;
    void applicaTipo();
    bool datiAccettati();
    void mostraLogo(const QImage& logo);
    void mostraSegnaposto();

    QGroupBox* m_iscrizioneRea;   // the REA fields and the share capital
    QFormLayout* m_campiPersona;  // holds the rows of COGNPF and NOMEPF
    LegameRecord<REC_SEDE> m_comune;  // every header
    LegameRecord<REC_SEDE> m_societa; // a company's REA data and share capital
    LegameRecord<REC_SEDE> m_persona; // a person's surname and first name
    QImage m_segnaposto;
    QImage m_logo;
};

// The size of the image box that shows a logo of that size: 115 high and as wide
// as the logo's proportions make it, 180 at most.
QSize DIMENSIONI_LOGO(const QSize& logo);

void MOSTRA_FINTESTAZIONE();
