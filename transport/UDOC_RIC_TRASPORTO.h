#pragma once

// The transport register search: the documents of one register of transport
// documents (XAB, the seat's DDTs, a deposit's DDTs, delivery notes) or of the
// customer orders dated in a period, filtered by transport causal, by
// invoicing or delivery and by recipient, with the amount of each sale and the
// invoice that took it. Shown in the preview and written into
// "RIC_DOCUMENTI.CSV" of the temporary folder; the registers are only read.

#include "core/URICERCA_PERIODO.h"
#include "stock/UKIT_ELENCHI.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
struct REC_DATI_DOCUMENTO;
struct REC_DOCUMENTO;

namespace ui {
class RadioGroup;
}

namespace dati {

// The registers searched, by MODO: 1 XAB, 2 the seat's DDTs, 3 delivery notes,
// 8 the DDTs of the deposit DEPOSITO_CORRENTE, 17 orders.
struct RegistroRicTrasporto {
    QString cartella; // "DDT", "DDT_1"
    QString titolo;   // the form's caption
    QString pagina;   // of the manual; none for orders
    bool ordini = false;
    bool causaleLibera = true; // the causal may be chosen (not for delivery notes and orders)
};
std::optional<RegistroRicTrasporto> REGISTRO_RIC_TRASPORTO(std::int32_t modo);

// The items of the causal filter: the transport causals 0 to 4, then these.
namespace VOCE_CAUSALE {
constexpr int VENDITA = 0;
constexpr int TENTATA_VENDITA = 1;
constexpr int CONTO_DEPOSITO = 2;
constexpr int CONTO_SPACCIO = 3;
constexpr int ALTRO_CONTO = 4;
constexpr int TUTTE = 5;
constexpr int VENDITA_FATTURATA = 6;
constexpr int VENDITA_NON_FATTURATA = 7;
} // namespace VOCE_CAUSALE

struct CriteriRicTrasporto {
    QString cartella = QStringLiteral("DDT");
    bool ordini = false;       // orders: the delivered ones offered ("Mostra anche quelli evasi")
    int causale = VOCE_CAUSALE::TUTTE;
    bool ancheEvasi = false;   // the delivered orders too
    // The recipient: a party (its documents of causals other than 2 and 4), or
    // a deposit (the documents of causals 2 and 4 delivering to it); 0: every one.
    std::int32_t destinatario = 0;
    bool deposito = false;
};

// Whether a document passes the recipient and causal filters.
bool TRASPORTO_SCELTO(const REC_DOCUMENTO& documento, const CriteriRicTrasporto& criteri);

// The state of a listed document: of an order its delivery date or "ordine
// evaso"; of any other the causal's word, or the number and date of the
// invoice that took it.
QString STATO_TRASPORTO(const REC_DOCUMENTO& documento, const REC_DATI_DOCUMENTO& dati, bool ordini);

// The search: the documents of the period passing the filters, year after year
// in register order, each written into the CSV (its two heading lines first)
// and made a row of the list, with the totals under the rows. The amount and
// taxable of a sale (causal 0) come from its lines; a document whose totals
// are refused (a sixth VAT rate) throws TotaliRifiutati naming it.
ElencoStock RICERCA_TRASPORTO(const Periodo& periodo, const CriteriRicTrasporto& criteri, const QString& titolo,
                              const QDateTime& momento, FileCsv& csv);

} // namespace dati

class TFDOC_RIC_TRASPORTO : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    TFDOC_RIC_TRASPORTO();

    ui::RadioGroup* CAUSAL;
    QCheckBox* CORDINI;
    QPushButton* BLISTA;
    QPlainTextEdit* Memo1;

    void CAUSALClick();
    void BLISTAClick();

    // The recipient filter: a party or deposit id, 0 for none.
    std::int32_t destinatario() const { return m_destinatario; }
    bool destinatarioDeposito() const { return m_deposito; }

protected:
    void FormShow() override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
    void azzera() override;
    void dopoRicerca() override;

private:
    void offriDestinatario();

    dati::RegistroRicTrasporto m_registro;
    std::int32_t m_destinatario = 0;
    bool m_deposito = false;
};

void MOSTRA_DOC_RIC_TRASPORTO();
