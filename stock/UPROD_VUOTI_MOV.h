#pragma once

// The empties a customer brings back: one return a record of VUOTI<yyyy>.DAT of
// the return's year, the customer picked from "DITTE.DAT" and the empty from the
// code table "VUOTI.TAB". The same form modifies a return handed in
// ARTICOLO_IN_MODIFICA (ID above 0): the old version gives way to the new one in
// one unit of work, and the form closes.

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_TABELLE.h"
#include "platform/ui/Form.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class QPlainTextEdit;
class QPushButton;
namespace ui {
class DateEdit;
class NumberEdit;
class TextEdit;
} // namespace ui

class TFPROD_VUOTI_MOV : public ui::Form {
public:
    TFPROD_VUOTI_MOV();

    QPushButton* BLISTA;
    QPlainTextEdit* INTESTATARIO;
    ui::DateEdit* DOUBL1;
    ui::TextEdit* CODICE;
    QPushButton* BARTICOLI;
    QPlainTextEdit* DESC;
    ui::NumberEdit* QUANTI;
    ui::TextEdit* DESCOD;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;
    QPushButton* BINFO;

    void BLISTAClick();
    void BARTICOLIClick();
    void DOUBL1Exit();
    void CODICEExit();
    void QUANTIExit();
    void BCONFClick();

protected:
    void FormShow() override;

private:
    bool modifica() const { return m_vecchio.has_value(); }
    // The four checks. The customer chosen, still in "DITTE.DAT", with the
    // heading redrawn (emptied when there is none).
    std::optional<REC_DITTA> controllaCliente();
    // The date typed, when it reads as a date of a year the files keep.
    std::optional<double> controllaData() const;
    // The row of "VUOTI.TAB" of the code typed, its description shown; none
    // (and the description emptied) for a code that is not there.
    std::optional<REC_TABELLA> controllaCodice();
    // The quantity typed, rounded to 5 decimals, when it is not 0.
    std::optional<double> controllaQuantita() const;
    // The return the confirmation saves, once every check passed; none after
    // the message and the focus of the first check that failed.
    std::optional<REC_ARTICOLO> resoControllato();
    void svuota();

    std::optional<std::int32_t> m_cliente; // the customer chosen, by id
    std::optional<REC_ARTICOLO> m_vecchio; // the return being modified
};

// The heading of a customer, a line each: his name, his second name line when
// there is one, the street and number of his seat when there is a street, its
// postcode, town and province, and last his fiscal code and VAT number (a line
// that stays empty without both). Without a seat the address lines are left out.
QStringList RIGHE_INTESTATARIO(const REC_DITTA& ditta, const std::optional<REC_SEDE>& sede);

namespace dati {

// A return into the file of its year, under its lock: before the first return
// of its day (within TOLLERANZA_GIORNO) or of a later day, else at the end, with
// the highest id + 1. With `vecchio` (the return as the form was handed it) the
// old version is first removed from the file of its own year, in the same unit
// of work. Returns the return as stored; nothing, and nothing written, when the
// old version is no longer in its file (another workstation deleted it).
std::optional<REC_ARTICOLO> SALVA_RESO_VUOTI(const REC_ARTICOLO& reso, const std::optional<REC_ARTICOLO>& vecchio);

} // namespace dati

void MOSTRA_PROD_VUOTI_MOV();
