#pragma once

// The sales stock valuation: the saleable stock (bought finished goods, own beer
// units and packs) of one deposit or of every deposit (DEPOSITO_CORRENTE.INTER1:
// 0, a deposit's code, or -100) valued at the prices of a category price list.
// Shown in the preview and written into "VALORI.CSV" of the temporary folder;
// the stock files, the articles and the price list are only read.

#include "core/UGLOBALI_ARTICOLI.h"
#include "stock/UKIT_VALORI.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QPushButton;

namespace ui {
class TextEdit;
}

struct REC_DITTA;

// The options of RTIPO: which lots are valued.
namespace TIPO_VALORE_VENDITE {
constexpr int BIRRA_PRODOTTA = 0; // own beer units and packs (classes 5 and 6)
constexpr int BOTTIGLIE = 1;      // own beer units bottled (class 5, container 0)
constexpr int FUSTI = 2;          // own beer units in other containers (class 5, container 1)
constexpr int CONFEZIONI = 3;     // packs (class 6)
constexpr int ACQUISTATI = 4;     // finished goods bought from others (class 2)
constexpr int TUTTI = 5;          // classes 2, 5 and 6
} // namespace TIPO_VALORE_VENDITE

namespace dati {

// The price list of the category typed, checked as the form checks it: the
// category must be a name of "CATLISTINI.TAB" (none, silently, when it is not)
// and its list file LISTINO_<category>_G.DAT must exist ("Listino non presente"
// when it does not). Nothing is created.
struct ListinoValori {
    std::optional<QString> percorso; // the list file, when the check passed
    QString messaggio;               // what the user is told when it failed
};
ListinoValori CONTROLLA_LISTINO_VALORI(const QString& categoria);

// The rows of the valuation of the deposit's stock (0, a deposit's code, or
// -100 for the main warehouse and then every other deposit, the goods set aside
// for orders last), one per article code among the lots taken by the option of
// RTIPO, in the order the codes are first met: a copy of the code's first lot
// taken with QUANTITA the sum of their stocks; DATA the first price of the code
// in the list (0 when it has none), VALORE1 stock x price, rounded to 2
// decimals when above 0. Written into "RIEPILOGO.DAT" of the temporary folder.
std::vector<REC_ARTICOLO> RIGHE_VALORE_VENDITE(std::int32_t deposito, int tipo, const QString& percorsoListino);

} // namespace dati

// The list and the CSV of the rows for that deposit, printed on that day.
ElencoStock ELENCO_VALORE_VENDITE(const std::vector<REC_ARTICOLO>& righe, const REC_DITTA& deposito,
                                  const QDate& oggi, FileCsv& csv);

class TFPROD_VALORE_MAGAZZINO : public TFVALORE_STOCK {
    Q_OBJECT
public:
    TFPROD_VALORE_MAGAZZINO();

    ui::TextEdit* TIPADE;
    QPushButton* BTIPADE;

    void TIPADEExit();
    void BTIPADEClick();

protected:
    void FormShow() override;
    bool controlla() override;
    ElencoStock elenca(FileCsv& csv) override;
    QWidget* primoCampo() const override;

private:
    // The price-list check, its message shown; the list file when it passed.
    std::optional<QString> listino() const;

    std::optional<QString> m_listino; // the list of the last check that passed
};

// "VALORI.CSV" of the temporary folder.
QString PERCORSO_VALORI_CSV();

void MOSTRA_PROD_VALORE_MAGAZZINO();
