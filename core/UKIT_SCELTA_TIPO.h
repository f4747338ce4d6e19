#pragma once

// The small form that asks which kind of document comes next: a group of
// options, "&CONFERMA" and "&Abbandona". The first option is chosen at opening.
// The confirmation starts a new document (DOCUMENTO_CORRENTE without an id, the
// work files DETTAGLI.DAT, DAMODIFICARE.DAT and GIACENZE.DAT emptied), lets the
// form open what the option leads to, and closes once that closed.

#include "platform/ui/Form.h"

#include <QStringList>

class QPushButton;
namespace ui {
class RadioGroup;
} // namespace ui

class TFSCELTA_TIPO : public ui::Form {
public:
    ui::RadioGroup* RTIPO;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;

    void BCONFClick();

protected:
    TFSCELTA_TIPO(const QString& nome, const QString& titolo, const QString& domanda, const QStringList& tipi);

    void FormShow() override;
    // What the option at that index leads to, on a new document with empty work files.
    virtual void APRI_TIPO(int indice) = 0;
};
