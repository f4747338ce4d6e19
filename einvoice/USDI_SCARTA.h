#pragma once

// The refusal of a received supplier e-invoice: the user picks one of the files
// waiting in "SDI_DA_REGISTRARE", looks at it, types the reason, and the form
// writes the outcome message "EC02" (NotificaEsitoCommittente) into "_RIFIUTATE"
// under the start folder; when the company sends by its own certified mail, the
// message is signed when the transmitter asks for it (the signing wait) and
// sent to the SDI (the certified-mail sending form, MODO_SCELTA 3). The received
// file stays where it is.

#include "core/UGLOBALI_DOCUMENTI.h"
#include "platform/ui/Form.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ui {
class MemoEdit;
class RadioGroup;
} // namespace ui

// The mode of the signing wait and of the sending form for a refusal.
inline constexpr std::int32_t MODO_RIFIUTO = 3;

// The outcome file of a received invoice file: start folder "_RIFIUTATE" + the
// file's name (without its folder) up to its first ".XML", any case, + "_EC_002.XML".
QString FILE_ESITO_RIFIUTO(const QString& fileFattura);

// What the outcome message says: the SDI identifier of the invoice, its number
// and year, the reason (none when empty).
struct EsitoRifiuto {
    QString identificativoSdi;
    QString numero;
    QString anno;
    QString motivo;
};

// Why the SDI would not take the message: an identifier blank or not made of
// digits only (the invoice came without its reception file, or the file is
// damaged). Empty when it can be written.
QString ESITO_RIFIUTO_NON_VALIDO(const EsitoRifiuto& esito);

// The outcome message, one line in UTF-8 ended by CR LF, every text escaped.
QByteArray ESITO_RIFIUTO_XML(const EsitoRifiuto& esito);

class TFSDI_SCARTA : public ui::Form {
public:
    TFSDI_SCARTA();

    QLabel* Label1;
    QLabel* Label2;
    QPushButton* BRFE;
    QPlainTextEdit* DASCARTARE;
    ui::RadioGroup* RMFE1;
    ui::MemoEdit* MOTIVO;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;
    QPushButton* BINFO;

    void BRFEClick();
    void RMFE1Click(int voce);
    void BCONFClick();

protected:
    void FormShow() override;

private:
    void SVUOTA();
    // Writes the outcome file; false (told to the user) when it cannot be.
    bool SCRIVI_ESITO();
    void FIRMA_E_INVIA();

    QString m_fattura;        // the received file chosen
    int m_corpo = 1;          // the invoice of the file chosen, from 1
    QString m_identificativo; // its SDI identifier, as listed
    REC_DOCUMENTO m_documento{};
    REC_DATI_DOCUMENTO m_dati{};
};

void MOSTRA_SDI_SCARTA();
