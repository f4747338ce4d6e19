#pragma once

// "Comunicazione dati fatture estere all'Agenzia delle Entrate (ESTEROMETRO)":
// the purchases from foreign suppliers and the sales to foreign customers that
// had no e-invoice, over a period of one year, written as two DatiFattura
// files (DTR for the purchases, DTE for the sales) into the temporary folder,
// "IT"<company VAT number>"_DF_"<nnnnn>".xml". The counterparties are listed to
// be unticked; "NUMINVIO.DAT" of the general data keeps the last number used.
//
// Work files of the temporary folder, rewritten at every listing: "ACQUISTI.DAT"
// and "VENDITE.DAT" (the documents selected, REGISTRO_ESTEROMETRO their
// register, DEPOSITO_ESTEROMETRO the deposit of a deposit's register),
// "FORNITORI.DAT" and "CLIENTI.DAT" (the counterparties, item i of a list entry
// i, INTER1 the report flag).

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/URICERCA_PERIODO.h"
#include "platform/ui/Form.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;

namespace ui {
class CheckList;
class DateEdit;
class TextEdit;
} // namespace ui

namespace dati {

// Every character but a digit or a letter A-Z, a-z turned into a blank; a
// result that is empty or begins with a blank becomes "n n"; trimmed.
QString PULISCI_TESTO_ESTERO(const QString& testo);

// A document's VAT summary as the report values it: five rates and five
// natures (code of up to four characters), in the order first met.
struct RiepilogoEstero {
    std::array<double, 5> aliquota{};
    std::array<double, 5> imponibile{};
    std::array<double, 5> iva{};
    std::array<QString, 5> natura;
    std::array<double, 5> importoNatura{};
};

// The lines valued: a line of a sixth rate or nature, or whose VAT code is not
// in the rates table `aliquoteIva` ("ALIQIVA.TAB"), counts for nothing.
RiepilogoEstero RIEPILOGO_IVA_ESTERO(const std::vector<REC_DETTAGLIO>& righe,
                                     const std::vector<REC_TABELLA>& aliquoteIva);

// The counterparties listed: the suppliers, the customers, each the name shown.
struct ElencoEstero {
    QStringList fornitori;
    QStringList clienti;
};

// The documents of the period (the year of its start) into the four work files.
ElencoEstero ELENCA_ESTERO(const Periodo& periodo);

// The file name of a sending number: "IT"<VAT number>"_DF_"<00007>".xml".
QString NOME_FILE_ESTERO(std::int32_t numero);

// The number "NUMINVIO.DAT" holds: 0 when missing or empty.
std::int32_t LEGGI_NUMINVIO();

// What the writing did: the paths written, and the messages of the kinds
// with nothing to report (their file not written).
struct FileEsteri {
    std::optional<QString> dtr;
    std::optional<QString> dte;
    QStringList avvisi;
};

// The two files of the listed documents whose counterparty is ticked
// (`fornitori`, `clienti`: the ticks of the lists, item by item), DTR numbered
// `numero` + 1, DTE `numero`; "NUMINVIO.DAT" then holds `numero` + 1. All in one
// unit of work: a failure writes nothing (files::FileError).
FileEsteri SCRIVI_ESTERO(std::int32_t numero, const std::vector<bool>& fornitori, const std::vector<bool>& clienti);

} // namespace dati

class TFESTEROMETRO : public ui::Form {
public:
    TFESTEROMETRO();

    ui::DateEdit* DALLADATA;
    ui::DateEdit* ALLADATA;
    ui::TextEdit* NINVIO;
    ui::CheckList* CCLIENTI;
    ui::CheckList* CFORNITORI;
    QLabel* LDTE;
    QLabel* LDTR;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;

    void FormShow();
    void ALLADATAExit();
    bool BCONFEnter();
    void BCONFClick();

private:
    // The period checked (its year set), the lists rebuilt when it changed.
    std::optional<Periodo> CONTROLLA_PERIODO_ESTERO();
    void ELENCA_ESTERO(const Periodo& periodo);

    bool m_occupato = false;
    std::optional<Periodo> m_elencato;
};

void MOSTRA_ESTEROMETRO();
