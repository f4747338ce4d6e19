#pragma once

// The invoices and credit notes of a period mailed to their customers as PDF
// copies over the company's ordinary mail account (MODO 1), or the reminders of
// the overdue invoices not paid in full (MODO 2). The list is built from the
// sales registers of the period's years into TEMP "APPOGGIO.DAT" (item i record
// i, each record carrying the mail-out marker that sends the sales printer's PDF
// into the temporary folder; the registers never get it). Each ticked document
// is printed to its PDF, sent as one message over its own connection after the
// account's pause, and marked as sent by mail (STATO_DOCUMENTO 1) in its
// register, under the register's lock, only once the server accepted it.
// A document whose PDF was not written, whose customer has no seat or no
// address, or whose address or subject cannot go in a message is not sent and
// is named in the summary.

#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/URICERCA_PERIODO.h"
#include "core/UGLOBALI_TABELLE.h"
#include "sales/UKIT_ELENCO_SPUNTE.h"

#include <QString>
#include <QStringList>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace dati {

// The body file's rich text as plain text: groups of destinations and control
// words left out, \par and \line as line ends, \'xx (Windows-1252) and \uN
// characters kept, \\ \{ \} as themselves.
QString TESTO_DA_RTF(const QByteArray& rtf);
// Plain text as a minimal rich-text document, read back by TESTO_DA_RTF unchanged.
QByteArray RTF_DA_TESTO(const QString& testo);

// The mail-out marker in REC_DOCUMENTO.ULTIMO_CODICE_SDI.
inline constexpr std::string_view MARCATORE_MAIL{"\xF9\xEC", 2};

// Writes STATO_DOCUMENTO of the document (found by its id in "REGISTRO.DAT" of
// `cartellaRegistro`) as one unit of work under the register's lock. False when
// the register or the id is not there (nothing written); a file that fails
// throws files::FileError, and nothing is written.
bool REGISTRA_STATO_INVIO(const QString& cartellaRegistro, const REC_DOCUMENTO& documento, std::int32_t stato);

} // namespace dati

class TFFAT_INVIA_MAIL : public TFELENCO_SPUNTE {
public:
    TFFAT_INVIA_MAIL();

    QCheckBox* ANCHE;
    QLabel* lconta;
    QLabel* LAVVISO;
    QLineEdit* OGGETTO;
    QPlainTextEdit* TESTO;
    QCheckBox* Cletto;
    QPushButton* BACCOUNT;

    void BCONFClick() override;
    void BACCOUNTClick();
    void ANCHEClick();

    // The summary of the last run, as shown.
    const QString& riepilogo() const { return m_riepilogo; }

protected:
    void FormShow() override;
    QStringList elenca(const Periodo& periodo, std::int32_t ditta) override;

private:
    void CONTA();
    // The sending run over the ticked records; the summary shown.
    void INVIA(const std::vector<REC_DOCUMENTO>& scelti);
    // One document: empty when the server accepted it and its state is written,
    // else why not. `riprova` is set for failures worth a retry; `incerto` when
    // the server may have taken the message without confirming it (no retry,
    // the state left as it was).
    QString INVIA_DOCUMENTO(const REC_DOCUMENTO& documento, bool& riprova, bool& interrompi, bool& incerto);
    std::optional<REC_TABELLA> ACCOUNT_O_IMPOSTA();

    bool m_occupato = false;
    QString m_riepilogo;
};

void MOSTRA_FAT_INVIA_MAIL();
