#pragma once

// The chooser of the till-receipt takings of one fiscal year: the year's
// register listed latest first, the takings chosen shown with its products,
// then handed to the takings editor (MODO_SCELTA 1, "Modifica incasso") or to
// the document deletion form (2, "Cancella incasso"). Takings of the years up
// to 2018 are shown but neither modified nor deleted.

#include "core/UGLOBALI_DOCUMENTI.h"
#include "platform/ui/Form.h"
#include "stock/UKIT_SCELTA.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
namespace ui {
class TextEdit;
}

class TFINCASSI_SCEGLI : public ui::Form {
public:
    TFINCASSI_SCEGLI();

    ui::TextEdit* LANNO;
    QComboBox* CELENCO;
    QPushButton* BLISTA;
    QPushButton* SpeedButton1;
    QPlainTextEdit* Memo1;
    QCheckBox* caperto;
    QPushButton* BCONF;
    QPushButton* BABBAN;

    void IMPOSTA_SCELTA();
    // The list of the year typed, built when the year is not that of the list
    // shown; false when the year is not one from 2011 to 2050.
    bool CARICA_ELENCO_INCASSI();
    void SpeedButton1Click();
    // The takings of the line chosen read from its register with its general
    // data and lines, shown, its lines into "DETTAGLI.DAT"; false when no line
    // is chosen or the takings is gone.
    bool LEGGI_INCASSO_SCELTO();
    void BLISTAClick();
    bool BCONFEnter();
    void BCONFClick();

protected:
    void FormShow() override;

private:
    QString cartellaAnno() const;
    QString registro() const;

    std::optional<ElencoScelta> m_elenco;
    std::int32_t m_operazione = 0; // MODO_SCELTA as the chooser was opened
    int m_annoElencato = 0;        // the year of the list shown; 0: none
    std::optional<REC_DOCUMENTO> m_scelto;
};

void MOSTRA_INCASSI_SCEGLI();

namespace dati {

// The line of a takings in the chooser: the date, " incasso: ", the amount,
// " al.IVA ", the rate, " scarico mag. N° ", the deposit, " p.c. ", the
// account, cut to 92 characters, then " -" and the id at characters 95 to 100.
QString RIGA_INCASSO(const REC_DOCUMENTO& incasso);

// The takings of a register latest first, written into TEMP
// "ELENCO_SCONTRINI.DAT" (trimmed records) and "ELENCO_SCONTRINI.TXT" (their
// lines, returned). A missing register lists nothing.
QStringList ELENCA_INCASSI(const QString& registro);

// The last fiscal year whose takings may still be changed is the next one.
constexpr int ULTIMO_ANNO_CHIUSO = 2018;

} // namespace dati
