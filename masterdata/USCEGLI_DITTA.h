#pragma once

// The party chooser: the user finds one customer or supplier in the list of the
// party index (typed, searched by text, filtered by name over the index and the
// operating seats, or picked from the list picker) and CONFERMA opens the form of
// the operation the menu chose, by the letter in TIPO_MAGAZZINO: modify or delete
// the party, or work on the customer's own price list.
//
// The list shows the lines of TEMP/"DITTE.txt" (ESPORTA_DITTE_TESTO): the party id
// stands in characters 95 to 100 of each line.

#include "platform/ui/Form.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
namespace ui {
class RadioGroup;
class TextEdit;
} // namespace ui

class TFSCEGLI_DITTA : public ui::Form {
public:
    TFSCEGLI_DITTA();

    QComboBox* CELENCO;
    QPushButton* BCONF;
    QPlainTextEdit* Memo1;
    QCheckBox* caperto;
    QCheckBox* CRICERCA;
    ui::RadioGroup* RFILTRO;
    ui::TextEdit* FILTRADEN;
    QPushButton* BLISTA;
    QPushButton* baggiorna;
    QPushButton* BNUOVAditta;
    QPushButton* BABBAN;
    QPushButton* BINFO;

    // Set when the chooser is shown or becomes active again, cleared by the user's
    // first action in it: while it is set no choice is read.
    bool SCELTA_INTATTA = true;

    // Empties the filters and the summary and lists every party of the kind that
    // RFILTRO says, DITTE.txt written anew.
    void AGGIORNA_ELENCO_DITTE();
    // The party of the list's text into DITTA, its legal seat into SEDE and its
    // summary into Memo1; false when no choice can be read or the party is gone.
    bool LEGGI_DITTA_SCELTA();
    void MOSTRA_DITTA_SCELTA();

    void FILTRADENExit();
    void BLISTAClick();
    void BNUOVAdittaClick();
    bool BCONFEnter();
    void BCONFClick();

protected:
    void FormShow() override;
    void FormActivate() override;

private:
    void caricaElenco(const QStringList& righe);
    void ricercaPerTesto(const QString& testo);

    // The lines DITTE.txt holds, as last written, and the same in capitals for
    // the text search (made at its first use).
    void elencoScritto(const QStringList& righe);
    QStringList m_elencoDitte;
    QStringList m_maiuscole;

    QString m_filtroNome; // the name filter the list shows, empty for none
};

void MOSTRA_SCEGLI_DITTA();
