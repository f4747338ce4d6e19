#pragma once

// The e-invoices of a period mailed to the company's accountant as one 7-Zip
// archive. MODO 1: the FatturaPA files of the issued invoices and credit notes
// (in "_ELETTRONICHE", named by the company identifier and the progressive),
// gathered into TEMP "EMESSE"; MODO 2: the supplier invoices received from the
// SDI (the files a "_DR_" reception file of "SDI_DOWNLOAD" names, received in
// the period), gathered into TEMP "RICEVUTE". "Genera l'allegato della mail"
// gathers and lists them; "&INVIA MAIL" archives exactly the gathered files
// with one run of the archiver, waited for and checked, and mails the archive
// through the company's ordinary mail account. An archiver missing or failing
// sends nothing.

#include "platform/ui/Form.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;

namespace ui {
class DateEdit;
class MemoEdit;
class TextEdit;
} // namespace ui

struct Periodo;

namespace dati {

// "DAL_01_01_2024_AL_31_03_2024": the period text of the archive's name.
QString PERIODO_ARCHIVIO_FISCALISTA(double dal, double al);

// Empties TEMP "EMESSE" and copies into it the FatturaPA file of every issued
// invoice and credit note of the period that has one, year by year, the
// registers "FATTURE_XAB" to "NOTE_CREDITO" and then those of the deposits;
// returns the list lines ("12 del 15/01/2024 A0001 BAR ROSSI").
QStringList RACCOGLI_FATTURE_EMESSE(const Periodo& periodo);

// Empties TEMP "RICEVUTE" and copies into it every received invoice file of
// "SDI_DOWNLOAD" whose reception file ("_DR_") dates it within the period;
// returns the list lines ("<file> ricevuta il 15/01/2024 da: <supplier>").
QStringList RACCOGLI_FATTURE_RICEVUTE(const Periodo& periodo);

} // namespace dati

class TFSDI_FISCALISTA : public ui::Form {
public:
    TFSDI_FISCALISTA();

    QLabel* LDAL;
    ui::DateEdit* DADAT;
    ui::DateEdit* ADAt;
    ui::TextEdit* MAILCOMM;
    QPushButton* BALLEGATO;
    ui::MemoEdit* ELENCO;
    ui::TextEdit* OGGETTO;
    ui::MemoEdit* TESTO;
    QCheckBox* Cletto;
    QPushButton* BACCOUNT;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;

    void ADAtExit();
    void BACCOUNTClick();
    void BALLEGATOClick();
    // The checks before sending, each failure moving the focus: the account
    // (incomplete: its form opens), a list to send, the accountant's address
    // (saved when it holds "@"); the body text saved.
    bool BCONFEnter();
    void BCONFClick();

    // The archive of the period typed, in the work folder.
    QString ARCHIVIO() const;

protected:
    void FormShow() override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    bool m_occupato = true;
};

void MOSTRA_SDI_FISCALISTA();
