#pragma once

// The list picker: the one generic chooser of the program. The caller puts the
// path of a data or work file into PERCORSO_ELENCO and shows the form; the file
// name tells the list kind, the user filters, sorts, prints or exports the list
// and picks a row, and the caller reads the chosen record's id in ID_SCELTO.

#include "UGLOBALI_ARTICOLI.h"
#include "UGLOBALI_DITTE.h"
#include "ULISTVIEW_TIPI.h"

#include "platform/ui/Form.h"

#include <array>
#include <cstdint>
#include <optional>

class QPushButton;
class StampaElenco;

class QPlainTextEdit;

namespace ui {
class ListView;
class TextEdit;
} // namespace ui

// The file the list picker lists; between two uses of the picker it also carries
// the text CONTROLLA_DATI_FATTURA_PA builds for its caller to show.
inline QString PERCORSO_ELENCO;

// The id of the record chosen in the list picker; -1 when nothing was chosen.
inline std::int32_t ID_SCELTO = -1;

// Shows the list picker on that file; true when the user chose a row, whose
// record id is then in ID_SCELTO.
bool SCEGLI_DA_ELENCO(const QString& percorso);

// The party the user picks in the list of the parties' index "DITTE.DAT", as
// the index holds it; none when nothing was picked or the party is no longer
// there. The customer filter of a search.
std::optional<REC_DITTA> SCEGLI_DITTA();
// What a search's filter shows of the party picked, a line each: its name and
// second name, its locality and province, its VAT number and fiscal code (each
// line's texts joined by UNISCI_TESTI, which also puts the lines on one).
QStringList RIGHE_DITTA(const REC_DITTA& ditta);

// The article the user picks in the list of the articles "CODIFICHE.TAB"; none
// when nothing was picked or the article is no longer there.
std::optional<REC_ARTICOLO> SCEGLI_ARTICOLO();

// The article code filter of a search picked from the list: the code into its
// field and the description into the box beside it (nothing changes when
// nothing is picked), the focus back on the code either way.
void SCEGLI_CODICE_ARTICOLO(ui::TextEdit* codice, QPlainTextEdit* descrizione);

class TFLISTVIEW : public ui::Form {
    Q_OBJECT
public:
    TFLISTVIEW();

    ui::ListView* LISTA;
    QPushButton* BSTAMPA;
    QPushButton* BCSV;
    QPushButton* BOK;
    ui::TextEdit* ERICERCA;
    QPushButton* BRICERCA;
    QPushButton* BABBANDONA;

    // Reads the list of the current kind, through the current filter, into LISTA.
    void CARICA_ELENCO();

    void BOKClick();
    void BABBANDONAClick();
    void BRICERCAClick();
    void BCSVClick();
    void BSTAMPAClick();

    // The printed list of the rows as the list shows them, in their order.
    StampaElenco elencoStampato() const;

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scegli(int riga);
    void adattaDimensioni();

    int TIPO_ELENCO = 0;
    QString TITOLO_ELENCO;
    std::array<QString, NUMERO_COLONNE_ELENCO> COLONNE_ELENCO;
    std::array<int, NUMERO_COLONNE_ELENCO> LARGHEZZE_COLONNE{};
    QString TESTO_FILTRO;
    QString ULTIMO_FILTRO;
    bool m_ricarica = true; // the next show loads the list
};

// The list picker, created on first use and kept.
TFLISTVIEW& FLISTVIEW();
