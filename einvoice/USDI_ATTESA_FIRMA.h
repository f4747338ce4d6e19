#pragma once

// The wait for the signed copy of an e-invoice (MODO_SCELTA 1) or of the refusal
// of a received one (any other mode): shows the file to sign (FILE_DA_INVIARE)
// and what it is (DOCUMENTO_LETTO; for a refusal the reason in DATI_DOCUMENTO
// and the received file in FILE_DA_MOSTRARE), starts the signing program on
// request and looks for FILE_DA_INVIARE + ".P7M", in whatever case, every 2
// seconds without blocking the window. Found, it sets FIRMA_ESEGUITA and closes;
// abandoned, FIRMA_ESEGUITA stays as the caller set it.

#include "platform/ui/Form.h"

#include <chrono>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class TFSDI_ATTESA_FIRMA : public ui::Form {
public:
    TFSDI_ATTESA_FIRMA();

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QPlainTextEdit* RICHED;
    QPushButton* BFIRMA;
    QPushButton* BMOSTRA;
    QPushButton* BABBANDONA;
    QPushButton* BINFO;
    // The checks for the signed file; its interval is INTERVALLO_ATTESA_FIRMA.
    QTimer* ATTESA;
    // The number of the check under way.
    int TENTATIVO = 0;

    void ATTENDI_FILE_FIRMATO();
    void BFIRMAClick();
    void BMOSTRAClick();
    void BABBANDONAClick();

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose() override;

private:
    bool FATTURA_EMESSA() const;
    void VERIFICA_FILE_FIRMATO();
    void FERMA_ATTESA();

    bool m_fermata = false;
};

// The time between two checks: 2 seconds. Tests shorten it; returns the previous one.
std::chrono::milliseconds IMPOSTA_INTERVALLO_ATTESA_FIRMA(std::chrono::milliseconds intervallo);

void MOSTRA_SDI_ATTESA_FIRMA();
