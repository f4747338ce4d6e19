#pragma once

// The frame of a VAT register's form, purchase and sales alike: the period
// ("Documenti ... dal", "al "), the first page number IDAPAG, "mantieni aperto
// il form", CONFERMA and Abbandona; the check of the period when the focus
// enters CONFERMA (both dates readable, one year, the end not before the start,
// the year's folder chosen by IMPOSTA_ANNO: a year the program keeps no folder
// for fails like the rest; the focus back to DADAT, no message); the run mark
// cleared by a key typed in a date. A register form says its caption, its own
// choices checked after the period and its run (BCONFClick).
//
// The register of one account (TFREGISTRO_CONTO over the register's form) adds
// at the top the account CATEGO ("." typed becomes ","), "&Elenca" and the
// account's text, looked up in a table of DATI_GEN ("CAT_COSTI.TAB",
// "CAT_RICAVI.TAB"): not found, the field emptied and the list opened. Until an
// account is typed or picked (when shown, after a run kept open) CONFERMA only
// sends the focus back to it.

#include "platform/ui/Form.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
namespace ui {
class DateEdit;
class NumberEdit;
class TextEdit;
} // namespace ui

class TFREGISTRO_IVA : public ui::Form {
public:
    ui::DateEdit* DADAT;
    ui::DateEdit* ADAT;
    ui::NumberEdit* IDAPAG;
    QCheckBox* CLASCIAAPERTO;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;

    bool BCONFEnter();
    virtual void BCONFClick() = 0;

protected:
    // The form's name, its caption and the label before the start date.
    TFREGISTRO_IVA(const QString& nome, const QString& titolo, const QString& etichettaDal);
    void FormShow() override;

    // Where the form puts its own fields: a column above the period.
    QVBoxLayout* colonna() const { return m_colonna; }
    // The column of the period, the page number and "mantieni aperto il form":
    // a field of the form's own goes between them (ui::FieldColumn(layout, row)).
    QFormLayout* campiPeriodo() const { return m_campiPeriodo; }
    // The form's controls in the order the focus goes through them.
    virtual std::vector<QWidget*> ordineFuoco() const;
    // Checked before the period (the account), and after it (the choices of
    // the form): false when the focus was sent where the user must look.
    virtual bool controllaConto() { return true; }
    virtual bool controllaScelte() { return true; }
    // The account a register of one counts, and what follows its page titles.
    virtual std::optional<double> conto() const { return std::nullopt; }
    virtual QString dopoTitolo() const { return {}; }
    // After a run that keeps the form open: the fields emptied for the next,
    // the focus on the first.
    virtual void pronto();
    // After a run: the form kept open (pronto()) or closed, as CLASCIAAPERTO says.
    void dopoLaStampa();

    // The period and the first page number CONFERMA read.
    double m_dal = 0;
    double m_al = 0;
    int m_primaPagina = 0;
    // The run mark: set while a register runs, cleared by a key typed in a date.
    bool m_inCorso = false;

private:
    QString m_titolo;
    QVBoxLayout* m_colonna = nullptr;
    QFormLayout* m_campiPeriodo = nullptr;
};

// The account fields of a register of one account, placed at the top of its
// form: CATEGO, "&Elenca" BCATEGO, the account's text DCATEGO.
class ContoRegistro {
public:
    ContoRegistro(TFREGISTRO_IVA& form, QVBoxLayout* colonna, std::vector<QWidget*> ordineFuoco, QString tabella);

    QLabel* LCODICE;
    ui::NumberEdit* CATEGO;
    QPushButton* BCATEGO;
    ui::TextEdit* DCATEGO;

    void CATEGOExit();
    void BCATEGOClick();
    // The account typed looked up (not found: the list opened): false when the
    // focus was sent back to the account.
    bool controlla();
    double conto() const { return m_conto; }
    // The account's code and text a blank apart.
    QString testo() const;
    // Asked for again: the fields emptied, the focus on CATEGO.
    void svuota();

private:
    bool trovato();

    TFREGISTRO_IVA& m_form;
    QString m_tabella;
    double m_conto = 0;
    // Set until an account is typed or picked.
    bool m_daScegliere = true;
};

// A register's form restricted to one account of `tabella`.
template <class Registro>
class TFREGISTRO_CONTO : public Registro {
public:
    QLabel* LCODICE;
    ui::NumberEdit* CATEGO;
    QPushButton* BCATEGO;
    ui::TextEdit* DCATEGO;

    void CATEGOExit() { m_campi.CATEGOExit(); }
    void BCATEGOClick() { m_campi.BCATEGOClick(); }

protected:
    // The form's name, the account table, then what else the register's form
    // is made with (its caption).
    template <class... Altro>
    TFREGISTRO_CONTO(const QString& nome, const QString& tabella, Altro&&... altro)
        : Registro(nome, std::forward<Altro>(altro)...)
        , m_campi(*this, this->colonna(), this->ordineFuoco(), tabella)
    {
        LCODICE = m_campi.LCODICE;
        CATEGO = m_campi.CATEGO;
        BCATEGO = m_campi.BCATEGO;
        DCATEGO = m_campi.DCATEGO;
    }

    void FormShow() override
    {
        Registro::FormShow();
        m_campi.svuota();
    }
    bool controllaConto() override { return m_campi.controlla(); }
    std::optional<double> conto() const override { return m_campi.conto(); }
    void pronto() override { m_campi.svuota(); }
    // The account's code and text.
    QString testoConto() const { return m_campi.testo(); }

private:
    ContoRegistro m_campi;
};
