#pragma once

// The one chooser of an existing brew, production operation, manual movement or
// empties return of a year: MODO (the menu action's tag, 15 from the deposit
// picker) says what it lists, newest first, and what "&CONFERMA" does with the
// record chosen: it hands it, trimmed, in ARTICOLO_IN_MODIFICA to the editor or
// printout of its kind, or switches a brew's hidden flag itself.

#include "core/UGLOBALI_ARTICOLI.h"
#include "platform/ui/Form.h"
#include "stock/UKIT_SCELTA.h"

#include <QString>

#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace ui {
class RadioGroup;
class TextEdit;
} // namespace ui

namespace prod_scegli_movimento {
struct Modo;
}

class TFPROD_SCEGLI_MOVIMENTO : public ui::Form {
public:
    TFPROD_SCEGLI_MOVIMENTO();

    ui::TextEdit* LANNO;
    ui::TextEdit* CODICE;
    QPushButton* BCODICE;
    ui::RadioGroup* RTIPO;
    QComboBox* CELENCO;
    QPushButton* BLISTA;
    QPushButton* SpeedButton1;
    QPlainTextEdit* Memo1;
    QLabel* LSI;
    QLabel* LNO;
    QCheckBox* caperto;
    QPushButton* BCONF;
    QPushButton* BABBAN;

    void LANNOExit();
    void CODICEExit();
    void RTIPOClick();
    void SpeedButton1Click();
    void BCODICEClick();
    void BLISTAClick();
    bool BCONFEnter();
    void BCONFClick();

protected:
    void FormShow() override;

private:
    const prod_scegli_movimento::Modo& modo() const;
    // The records of the year typed that the mode lists, into the list and its
    // work files; nothing when the year and the filter are those of the last
    // load, unless a reload is forced. False when nothing was loaded: a year out
    // of range (the focus then in LANNO) or a file that failed.
    bool caricaElenco(bool forza);
    // The record of the chosen line read again from its file and shown; false
    // when no line is chosen or the record is no longer there.
    bool caricaScelto();
    void mostra(const REC_ARTICOLO& r);
    // After a confirmation, or when shown: the choice emptied, the list loaded
    // when needed.
    void aggiorna();
    void svuotaScelta();
    // What "&CONFERMA" does with the chosen record; false when it did nothing
    // (the form then stays as it is).
    bool consegna(const REC_ARTICOLO& scelto);

    // The mode of this showing: MODO as it was when the form was shown.
    const prod_scegli_movimento::Modo* m_modo = nullptr;
    QFormLayout* m_campi = nullptr;
    std::optional<ElencoScelta> m_elenco;
    QString m_sorgente;                    // the file the list was read from
    QString m_ultimoAnno;
    QString m_ultimoFiltro;
    bool m_ricarica = true;                // the next load reads the file whatever was typed
    std::optional<REC_ARTICOLO> m_scelto;  // loaded since the form was shown, trimmed
};

void MOSTRA_PROD_SCEGLI_MOVIMENTO();

namespace dati {

// The hidden flag of the brew of that id and number in the brew file (1 hides it
// from the lists of new additions and modifications, 0 shows it) switched, the
// record rewritten in place: one unit of work under the file's lock, so that an
// insert of another workstation cannot move the brew away from under it. Returns
// the brew as stored; nothing, and nothing written, when it is no longer there.
std::optional<REC_ARTICOLO> CAMBIA_COTTA_NASCOSTA(const QString& fileCotte, std::int32_t id, std::int32_t numero);

// The brew an addition belongs to: the first of the brews of the year of its
// brew date (VALORE2) with its number; none when that year has no such brew.
std::optional<REC_ARTICOLO> COTTA_DELL_AGGIUNTA(const REC_ARTICOLO& aggiunta);

} // namespace dati
