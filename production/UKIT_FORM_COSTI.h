#pragma once

// The form of a brew's or a conditioned product's cost: the year of the brew
// (INTER2), what the form chooses in it and the description of the choice
// (DESCOTTA), the period from "Dal" to "al" (the form sets the end: the brew's
// last conditioning load, today without one), "&CONFERMA" and "&Abbandona".
// It opens with this year, the period from the first of January and the warning
// of empty settings. The choice and the period are read as the focus enters
// "&CONFERMA"; a confirmation computes once at a time (the busy flag is the
// form's untouched flag), shows its report in the preview, or "Nel periodo
// richiesto non ci sono cotte", and resets the form. "&Abbandona" resets it and
// closes it.
//
//     class TFPROD_COSTO_COTTA : public TFCOSTI {
//         TFPROD_COSTO_COTTA() : TFCOSTI("FPROD_COSTO_COTTA", "Costi di una cotta")
//         { ui::FieldColumn campi(...); campoAnno(campi, "Anno della cotta"); ...; campiPeriodo(periodo);
//           colonna->addLayout(ui::buttonRow(this, {bottoneConferma(), bottoneAbbandona()})); }
//         bool leggiScelta() override;   // the brew typed, prepared
//         bool scelto() const override { return m_cotta.has_value(); }
//         std::optional<std::vector<RigaCosto>> calcola(const Periodo& p) override { return dati::COSTO_COTTA(...); }
//         void azzeraScelta() override;  // the brew forgotten, the focus on INTER2
//     };

#include "core/URICERCA_PERIODO.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormBuilder.h"
#include "production/UKIT_COSTI.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QPlainTextEdit;
class QPushButton;
namespace ui {
class DateEdit;
class TextEdit;
} // namespace ui

class TFCOSTI : public ui::Form {
public:
    ui::TextEdit* INTER2 = nullptr;
    QPlainTextEdit* DESCOTTA = nullptr;
    ui::DateEdit* DADATNMC = nullptr;
    ui::DateEdit* ADATNMC = nullptr;
    QPushButton* BCONF = nullptr;
    QPushButton* BABBANDONA = nullptr;

    bool BCONFEnter();
    void BCONFClick();
    void BABBANDONAClick();

    // The lines of the last report shown.
    const std::vector<RigaCosto>& ultimaStampa() const { return m_ultimaStampa; }

protected:
    TFCOSTI(const QString& nomeForm, QString titolo);

    // The components, each made where the form places it.
    void campoAnno(ui::FieldColumn& campi, const QString& etichetta);
    void campoDescrizione(ui::FieldColumn& campi, int altezza);
    // "Dal" and "al", the latter read-only.
    void campiPeriodo(ui::FieldColumn& campi);
    ui::ButtonSpec bottoneConferma();
    ui::ButtonSpec bottoneAbbandona();

    // The year and the choice read again as the focus enters "&CONFERMA"; false
    // when either is missing, the focus on its field.
    virtual bool leggiScelta() = 0;
    // Whether a brew or a load is chosen and made ready for its cost.
    virtual bool scelto() const = 0;
    // The report's lines over the period; nothing when the period has no brews.
    virtual std::optional<std::vector<RigaCosto>> calcola(const Periodo& periodo) = 0;
    // The form's own part of the reset: the choice forgotten, its work files
    // emptied, the focus on the field to fill first.
    virtual void azzeraScelta() = 0;

    // The year typed (ANNO_DI_COTTA); without one the focus goes back to INTER2.
    std::optional<int> annoDigitato();
    // The year's list made by `elenca` unless it is the year listed last; once
    // `elenca` has run, the list is that year's. Whether it ran.
    bool elencaAnno(int anno, const std::function<void()>& elenca);
    // The next year step makes the list again, whatever year it was made for.
    void dimenticaElenco() { m_annoElencato.reset(); }
    // The end of the period: the brew's last conditioning load, today without one.
    void fineDelPeriodo(std::optional<double> ultimoCondizionamento);

    // The caption, "&CONFERMA" shown, no period, DESCOTTA blank, the period
    // ending today, then the form's own part.
    void azzera();
    void FormShow() override;

private:
    QString m_titolo;
    std::optional<Periodo> m_periodo;
    std::optional<int> m_annoElencato;
    std::vector<RigaCosto> m_ultimaStampa;
};
