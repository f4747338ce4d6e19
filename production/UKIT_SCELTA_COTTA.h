#pragma once

// The brew chooser of the production forms: the brew's year (INTER2), its
// yearly number (INTER1) with the list button beside it (BCOTTE), and the brew
// described (DESCOTTA).
//
// A year from 2011 to 2050 sets CARTELLA_ANNO and, when it is another year than
// the one listed last, copies the year's brews into the work file "COTTE.DAT"
// of the temporary folder: the list shows it and the number is looked up in it.
// Any other text sends the focus back to INTER2 and changes nothing. Leaving
// INTER1 shows the first listed brew of the number typed; without one the list
// opens when the year has brews, else the focus goes back to the year. A brew
// picked in the list is shown with its number in INTER1.
//
// The form owns the chooser, makes its widgets where it places them, binds them
// to its own handlers and calls the chooser from them:
//
//     INTER2 = CAMPO_ANNO_COTTA(campi);
//     INTER1 = CAMPO_NUMERO_COTTA(campi, this, &BCOTTE);
//     DESCOTTA = CAMPO_DESCRIZIONE_COTTA(campi);
//     m_scelta.emplace(*this, INTER2, INTER1, DESCOTTA,
//                      RegoleSceltaCotta{.ancheNascoste = false,
//                                        .mostrata = [this](const REC_ARTICOLO& c) { mostraCotta(c); }});
//     void TFPROD_X::INTER1Exit() { m_scelta->INTER1Exit(); }

#include "core/UGLOBALI_ARTICOLI.h"

#include <QString>

#include <functional>
#include <optional>

class QPlainTextEdit;
class QPushButton;
class QWidget;
namespace ui {
class FieldColumn;
class Form;
class TextEdit;
} // namespace ui

// The year of a brew typed into a form (its first 4 characters): from 2011 to
// 2050; nothing for any other text.
std::optional<int> ANNO_DI_COTTA(const QString& testo);

// The year typed into INTER2 sets the year folder (CARTELLA_ANNO); nothing, the
// focus back on INTER2 and the folder as it was, for a text that is no year of
// the brews.
std::optional<int> PASSO_ANNO_COTTA(ui::TextEdit* INTER2);

// How DESCOTTA describes a brew: number, date, lot, expiry, beer type and litres.
QString DESCRIZIONE_COTTA(const REC_ARTICOLO& cotta);

// The chooser's widgets, each made into the form's column where the form places it.
ui::TextEdit* CAMPO_ANNO_COTTA(ui::FieldColumn& campi, const QString& etichetta = QStringLiteral("Anno della cotta"));
// INTER1, and the list button beside it.
ui::TextEdit* CAMPO_NUMERO_COTTA(ui::FieldColumn& campi, QWidget* form, QPushButton** BCOTTE);
QPlainTextEdit* CAMPO_DESCRIZIONE_COTTA(ui::FieldColumn& campi, int altezza = 44);

// Where the forms' choosers differ.
struct RegoleSceltaCotta {
    // Hidden brews (a list flag other than 0) listed, and found by their number, too.
    bool ancheNascoste = true;
    // A brew found by its number writes the number back into INTER1 (without the
    // leading zeros typed); otherwise INTER1 stays as typed.
    bool numeroRiscritto = true;
    // DESCOTTA when no listed brew has the number typed; nothing leaves it as it was.
    std::optional<QString> testoNonTrovata = QString();
    // What forgetting the brew shown does besides, before each search and pick.
    std::function<void()> dimenticata;
    // What showing a brew does besides its number and description.
    std::function<void(const REC_ARTICOLO&)> mostrata;
};

class SceltaCotta {
public:
    SceltaCotta(ui::Form& form, ui::TextEdit* INTER2, ui::TextEdit* INTER1, QPlainTextEdit* DESCOTTA,
                RegoleSceltaCotta regole);

    // The year step: the year typed sets CARTELLA_ANNO and is listed unless it is
    // the year listed last; false, the focus on INTER2, for a text that is no year.
    bool passoAnno();
    // The next year step lists again, whatever year it listed last: a form being shown.
    void dimenticaElenco() { m_annoElencato.reset(); }
    // The year step, then the first listed brew of the number typed, shown; false
    // without one.
    bool cerca();
    // The year and the brew read again as the focus enters the confirmation, a
    // file that fails shown: false when either is missing, the focus on its field.
    bool leggi();
    // INTER1 and DESCOTTA blank, no brew shown.
    void azzera();

    // What the form's handlers of the same names do.
    void INTER2Exit();
    // Nothing while the form's busy flag (its untouched flag) is set.
    void INTER1Exit();
    void BCOTTEClick();

    // The year of the last year step that passed.
    int anno() const { return m_anno; }
    // The brew shown, as stored.
    const std::optional<REC_ARTICOLO>& cotta() const { return m_cotta; }

private:
    void dimentica();
    void mostra(const REC_ARTICOLO& cotta, bool conNumero);

    ui::Form& m_form;
    ui::TextEdit* m_INTER2;
    ui::TextEdit* m_INTER1;
    QPlainTextEdit* m_DESCOTTA;
    RegoleSceltaCotta m_regole;
    int m_anno = 0;
    std::optional<int> m_annoElencato;
    std::optional<REC_ARTICOLO> m_cotta;
};
