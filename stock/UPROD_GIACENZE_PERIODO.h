#pragma once

// The stock for a period recomputed from the movement journals alone: for each
// product (and lot) the opening stock, the loads and unloads of the period, the
// final stock and its litres. One deposit here, with a choice of products; every
// deposit the user ticks in FPROD_TUTTE_GIACENZE_PERIODO. The stock files are not
// read; the rows go into "GIACENZE_MOV.TMP", "GIAC_MOV.CSV" and the report.

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/URICERCA_PERIODO.h"
#include "platform/files/KeyIndex.h"
#include "stock/UKIT_ELENCHI.h"
#include "stock/UKIT_RICERCHE.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace ui {
class RadioGroup;
class TextEdit;
} // namespace ui

// The options of TIPART: option n is the article class n, but option 4 lists every class.
constexpr int GIACENZE_PERIODO_TUTTE_LE_CLASSI = 4;
QStringList CLASSI_GIACENZE_PERIODO();

// The title of the report; `conDeposito`: for a deposit other than the main
// warehouse, with its name and place (DEPOSITO_CORRENTE).
QString TITOLO_GIACENZE_PERIODO(const Periodo& periodo, bool conDeposito, const QDate& oggi);

namespace dati {

// The rows of the stock for a period as movements are counted into them. A row is
// the first movement counted for it with DATA the opening, VALORE1 the loads and
// VALORE2 the unloads (positive). A movement dated after the period is not
// counted; one dated before it goes to the opening (negated for "S"); in it a
// "C" goes to the loads and any other to the unloads. The dates are compared
// exactly. A row stands for a code as stored (blank-padded, byte for byte) and,
// with `perLotto`, for a lot (trimmed) of that code.
class RigheGiacenzePeriodo {
public:
    RigheGiacenzePeriodo(double dal, double al, bool perLotto);

    void conta(const REC_ARTICOLO& movimento);
    // The rows by code compared blank-padded byte by byte, the rows of one code in
    // the order their first movements came: as inserted one by one into a file
    // kept in that order.
    std::vector<REC_ARTICOLO> righe() const;

private:
    // What the movements added to a row, apart from the row itself: a movement
    // touches these few bytes, not its row's whole record.
    struct Somme {
        double apertura = 0;
        double carichi = 0;
        double scarichi = 0;
    };

    double m_dal;
    double m_al;
    bool m_perLotto;
    std::vector<REC_ARTICOLO> m_righe;
    std::vector<Somme> m_somme;
    files::KeyIndex m_perChiave;
};

// The rows of one deposit: the movements of the codes chosen (compared trimmed;
// every code without a choice), each lot blanked first with `senzaLotto`.
// Also written into "GIACENZE_MOV.TMP" of the temporary folder.
std::vector<REC_ARTICOLO> GIACENZE_PERIODO(std::int32_t deposito, const Periodo& periodo,
                                           const std::optional<std::set<std::string>>& scelti, bool senzaLotto);

// The rows of one code each over the deposits given (their codes above 0) and the
// main warehouse, each year's deposits before the main warehouse; also written
// into "GIACENZE_MOV.TMP".
std::vector<REC_ARTICOLO> GIACENZE_PERIODO_DEPOSITI(const std::vector<std::int32_t>& depositi,
                                                    const Periodo& periodo);

} // namespace dati

// A row as the report and the CSV show it, each number rounded to 5 decimals:
// final = opening + loads - unloads, litres = final x the litres of one unit.
struct RigaGiacenzaPeriodo {
    QString codice;
    QString lotto;
    QString descrizione;
    QString unita;
    double iniziale = 0;
    double carichi = 0;
    double scarichi = 0;
    double finale = 0;
    double litri = 0;
};

// The rows shown of the work rows: those of a code of the article file and of the
// class chosen (any with GIACENZE_PERIODO_TUTTE_LE_CLASSI) whose opening, loads
// or unloads is further than 0,00001 from zero; the description and unit from
// the article's default line.
std::vector<RigaGiacenzaPeriodo> RIGHE_GIACENZE_PERIODO(const std::vector<REC_ARTICOLO>& righe, int classe);

// The CSV of the rows, with or without their lots, and their printout; the totals
// line sums the rows as shown.
void SCRIVI_CSV_GIACENZE_PERIODO(const std::vector<RigaGiacenzaPeriodo>& righe, bool conLotto, FileCsv& csv);
ElencoStock ELENCO_GIACENZE_PERIODO(const std::vector<RigaGiacenzaPeriodo>& righe, bool conLotto,
                                    const QString& titolo);

// "GIAC_MOV.CSV" of the temporary folder.
QString PERCORSO_GIAC_MOV_CSV();

// The product choice of a search: the codes marked in the candidate list, or else
// the code typed; also written into "SCELTI.APP" of the temporary folder.
struct SceltaProdotti {
    std::vector<QString> marcati; // trimmed, in the order of the list
    std::optional<std::set<std::string>> codici;
};

class TFPROD_GIACENZE_PERIODO : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    TFPROD_GIACENZE_PERIODO();

    ui::RadioGroup* TIPART;
    ui::TextEdit* CODICE;
    QPushButton* BCODICE;
    QPlainTextEdit* DESCOD;
    QPushButton* SpeedButton1;
    QCheckBox* SENZALOTTO;

    void TIPARTClick();
    void CODICEExit();
    void BCODICEClick();
    void SpeedButton1Click();

    // The list of the last search, none before the first.
    const std::optional<ElencoStock>& elenco() const { return m_elenco; }

protected:
    void FormShow() override;
    bool leggiCriteri() override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
    void azzera() override;
    QWidget* primoCampo() const override;

private:
    // "SCELTI.APP" from the marks, and without any the code of the search unless
    // `conCodice` is false.
    SceltaProdotti scegli(bool conCodice);

    QString m_codice; // the code of the search, as the last check read it
    std::optional<ElencoStock> m_elenco;
};

void MOSTRA_PROD_GIACENZE_PERIODO();
