/*
 * Turns a pro forma into an order in two steps: showing the form works the order out, confirming
 * registers it. FormShow overwrites the shared DOCUMENTO with the order's header, splits the lines
 * over the stock lots and writes lots and lines to TEMP files, then displays holder, products and
 * totals. BCONFClick calls REGISTRA_ORDINE without arguments, so it depends on the shared records
 * and files staying as FormShow left them.
 */
#include "transport/UPROD_DA_PRO_A_ORDINE.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_TOTALI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TextEdit.h"
#include "transport/UKIT_ORDINI.h"

#include <QDate>
#include <QFormLayout>
#include <QLatin1Char>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace da_pro_a_ordine {

constexpr std::int32_t TIPO_ORDINE = 17;
constexpr std::int32_t DEPOSITO_ACCANTONAMENTO = 30000;
// A quantity up to NIENTE counts as used up. TOLLERANZA lets a lot that is short by a rounding
// remainder still cover a request: 2.9995 in stock satisfies 3.
constexpr double NIENTE = 1e-4;
constexpr double TOLLERANZA = 0.001;

QString numero(double x)
{
    return numeri::FORMATTA_NUMERO(0, 0, x);
}

QString importo(double x)
{
    return numeri::FORMATTA_NUMERO(0, 2, x);
}

QString registroOrdini()
{
    // Put together at each call, so the path follows the year folder in force at that moment.
    return files::joinPath(files::joinPath(CARTELLA_ANNO, QStringLiteral("ORDINI")), QStringLiteral("REGISTRO.DAT"));
}

// What an order line took from the lot: its quantity and gifts, the lot keeping the rest.
void prendiDalLotto(REC_DETTAGLIO& riga, REC_ARTICOLO& lotto, double quantita, double omaggi)
{
    // The quantity is served before the gifts. From a lot of 10, a request for 8 plus 3 gifts
    // takes 8, then the 2 left as gifts, and empties the lot; the caller goes on to the next lot
    // asking for 0 and 1 gift.
    double resto = lotto.QUANTITA;
    if (resto + TOLLERANZA >= quantita) {
        riga.QUANTITA = quantita;
        resto -= quantita;
    } else {
        riga.QUANTITA = resto;
        resto = 0;
    }
    if (resto > NIENTE) {
        if (resto + TOLLERANZA >= omaggi) {
            riga.OMAGGI = omaggi;
            resto -= omaggi;
        } else {
            riga.OMAGGI = resto;
            resto = 0;
        }
    }
    // Rounding to three decimals keeps the noise of the subtractions out of the saved line and out
    // of the comparisons made for the next request.
    riga.QUANTITA = numeri::ARROTONDA(riga.QUANTITA, 3);
    riga.OMAGGI = numeri::ARROTONDA(riga.OMAGGI, 3);
    lotto.QUANTITA = numeri::ARROTONDA(resto, 3);
}

QString testoProdotto(const REC_DETTAGLIO& r)
{
    QString testo = r.CODICE.text().trimmed() + QLatin1Char(' ') + r.DESCRIZIONE.text().trimmed()
                    + QStringLiteral(" q.") + numero(r.QUANTITA) + QStringLiteral(" x €") + numero(r.PREZZO);
    if (r.OMAGGI > 0)
        testo += QStringLiteral(" + ") + numero(r.OMAGGI) + QStringLiteral(" omaggio");
    return testo;
}

QString titolare(const REC_DOCUMENTO& d, const REC_DATI_DOCUMENTO& g)
{
    const auto t = [](const auto& campo) { return campo.text().trimmed(); };
    const QString blank(QLatin1Char(' '));
    // Gives five lines whatever is filled in, so an empty second name leaves a blank line.
    return QStringList{t(d.RAGIONE_SOCIALE), t(d.DENOMINAZIONE_2),
                       t(d.CODICE_FISCALE) + blank + t(d.PARTITA_IVA), t(g.INDIRIZZO),
                       t(g.CAP) + blank + t(g.LOCALITA) + blank + t(g.PROVINCIA)}
        .join(QLatin1Char('\n'));
}

} // namespace da_pro_a_ordine

namespace dati {

// Each pro forma line walks the lots from the first one, and the quantities taken stay taken, so
// an earlier line leaves less for a later one with the same code. A line of 10 without gifts over
// lots of 4 and 9 gives two order lines, 4 and 6, and the second lot keeps 3.
std::vector<REC_DETTAGLIO> RIGHE_ORDINE_DA_PRO_FORMA(const std::vector<REC_DETTAGLIO>& proForma,
                                                     std::vector<REC_ARTICOLO>& lotti, QStringList& prodotti)
{
    using namespace da_pro_a_ordine;
    std::vector<REC_DETTAGLIO> ordine;
    for (const REC_DETTAGLIO& riga : proForma) {
        REC_ARTICOLO chiave{};
        AZZERA_RECORD(chiave);
        chiave.CODICE = riga.CODICE;
        const Codifica codifica = dati::CERCA_CODIFICA(chiave);
        if (!codifica.articolo)
            continue; // typed by hand
        // The default line supplies whatever the assignments below do not replace.
        REC_DETTAGLIO base = codifica.descrizione;
        // the order keeps the terms the pro forma agreed: price, discounts and VAT
        base.PREZZO = numeri::ARROTONDA(riga.PREZZO, 5);
        base.SCONTO1 = riga.SCONTO1;
        base.SCONTO2 = riga.SCONTO2;
        base.IVA_OMAGGI = riga.IVA_OMAGGI;
        base.CODICE_IVA = riga.CODICE_IVA;
        base.ALIQUOTA_IVA = riga.ALIQUOTA_IVA;
        base.NATURA = riga.NATURA;
        double quantita = riga.QUANTITA;
        double omaggi = riga.OMAGGI;
        const std::string_view codice = riga.CODICE.trimmedBytes();
        for (REC_ARTICOLO& lotto : lotti) {
            // Ends the walk when both quantity and gifts are covered, so no empty order line is
            // made from the remaining lots.
            if (quantita <= NIENTE && omaggi <= NIENTE)
                break;
            if (lotto.CODICE.trimmedBytes() != codice || lotto.QUANTITA <= NIENTE)
                continue;
            // A fresh copy for each lot, so one lot's quantities and expiry do not carry over into
            // the next line.
            REC_DETTAGLIO nuova = base;
            prendiDalLotto(nuova, lotto, quantita, omaggi);
            // What was really taken comes off the request, and the rest is looked for in the
            // following lots.
            quantita -= nuova.QUANTITA;
            omaggi -= nuova.OMAGGI;
            nuova.LOTTO = lotto.LOTTO;
            nuova.TIPO_ARTICOLO = lotto.TIPO_ARTICOLO;
            nuova.SCADENZA_LOTTO = lotto.SCADENZA;
            nuova.TIPO_DOC_ORIGINE = lotto.TIPO_MOVIMENTO;
            prodotti << testoProdotto(nuova);
            RIEMPI_SPAZI_DETTAGLIO(nuova);
            ordine.push_back(nuova);
        }
    }
    return ordine;
}

} // namespace dati

TFPROD_DA_PRO_A_ORDINE::TFPROD_DA_PRO_A_ORDINE()
    : Form(QStringLiteral("FPROD_DA_PRO_A_ORDINE"))
{
    setWindowTitle(QStringLiteral("Passa Pro Forma a Ordine con accantonamento prodotti"));
    auto* colonna = new QVBoxLayout(this);
    ui::FieldColumn campi(new QFormLayout);
    DATDOC = campi.text("DATDOC", QStringLiteral("Data "), 90, 10);
    // Date and number are read-only because FormShow works them out and the header is not read
    // back from the fields.
    DATDOC->setReadOnly(true);
    NUMDOC = campi.text("NUMDOC", QStringLiteral("Numero dell'ordine"), 90, 10);
    NUMDOC->setReadOnly(true);
    TITOLARE = CASELLA_DI_LETTURA(campi, "TITOLARE", 560, 90);
    PRODOTTI = CASELLA_DI_LETTURA(campi, "PRODOTTI", 760, 260);
    colonna->addLayout(campi.layout());
    colonna->addLayout(ui::buttonRow(
        this, {ui::stretch(),
               {&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }},
               {&SpeedButton1, "SpeedButton1", QStringLiteral("&Abbandona"), [this] { reject(); }}}));
}

void TFPROD_DA_PRO_A_ORDINE::FormShow()
{
    using namespace da_pro_a_ordine;
    // BCONFClick sets this flag to stop a second registration, so each showing has to clear it.
    m_fatto = false;
    // the goods leave the main warehouse, whatever deposit the last document had
    DEPOSITO_DOCUMENTO = 0;
    TOGLI_SPAZI_DOCUMENTO(DOCUMENTO_CORRENTE);
    const double oggi = files::dayCountFromDate(QDate::currentDate());
    // The order's header begins as a copy of the pro forma's, so customer and terms carry over,
    // and the identity, date, number, kind and warehouses are then replaced.
    DOCUMENTO = DOCUMENTO_CORRENTE;
    DOCUMENTO.ID = 0;
    DOCUMENTO.DATA = oggi;
    DOCUMENTO.NUMERO = 0;
    REC_DOCUMENTO nuovo{};
    // If the year cannot be set or no number is obtained, the number stays 0 and BCONFClick
    // refuses to register.
    if (IMPOSTA_ANNO(oggi))
        OPERAZIONE_PROTETTA(
            [&nuovo] { DOCUMENTO.NUMERO = dati::PROSSIMO_NUMERO(registroOrdini(), false, DOCUMENTO.DATA, nuovo).numero; });
    DOCUMENTO.MAGAZZINO_SCARICO = 0;
    DOCUMENTO.MAGAZZINO_CARICO = DEPOSITO_ACCANTONAMENTO;
    DOCUMENTO.TIPO = TIPO_ORDINE;
    DOCUMENTO.NUMERO_COLLEGATO = 0;
    DATDOC->setText(files::formatDayCount(DOCUMENTO.DATA));
    NUMDOC->setText(QString::number(DOCUMENTO.NUMERO));
    TITOLARE->setPlainText(titolare(DOCUMENTO, DATI_DOCUMENTO));
    PRODOTTI->clear();
    DATI_DOCUMENTO.DATA_RITIRO = oggi;

    OPERAZIONE_PROTETTA([this] {
        std::vector<REC_ARTICOLO> lotti;
        // Just lots with stock enter the split. One that is used up by it stays in the list at 0
        // and is written to GIACENZE.DAT that way.
        for (const REC_ARTICOLO& lotto : files::readRecords<REC_ARTICOLO>(FILE_GIACENZE(0))) {
            if (lotto.QUANTITA > 0)
                lotti.push_back(lotto);
        }
        const std::vector<REC_DETTAGLIO> proForma = files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")));
        QStringList prodotti;
        const std::vector<REC_DETTAGLIO> ordine = dati::RIGHE_ORDINE_DA_PRO_FORMA(proForma, lotti, prodotti);
        // DETTAGLI.DAT is both source and destination: the pro forma lines must be read before
        // this point, go to DETT.DAT, and give up their place to the order lines.
        files::writeRecords(FILE_TEMP(QStringLiteral("GIACENZE.DAT")), lotti);
        files::writeRecords(FILE_TEMP(QStringLiteral("DETT.DAT")), proForma);
        files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")), ordine);
        // Totals are worked out on the order lines, so goods that no lot covered are not counted.
        const dati::Totali totali = dati::TOTALI_RIGHE(ordine, DOCUMENTO.ESIGIBILITA_IVA.text(), false);
        prodotti << QString(68, QLatin1Char('='))
                 << QStringLiteral("Imponibile € ") + importo(totali.imponibile) + QStringLiteral(" + IVA € ")
                        + importo(totali.iva) + QStringLiteral(" = Totale € ") + importo(totali.totale);
        PRODOTTI->setPlainText(prodotti.join(QLatin1Char('\n')));
    });
}

void TFPROD_DA_PRO_A_ORDINE::BCONFClick()
{
    if (m_fatto)
        return;
    if (DOCUMENTO.NUMERO <= 0) {
        ui::information(QStringLiteral("Potrebbe non essere possibile emettere altri documenti in questa data"));
        return;
    }
    // The shared records are padded just before saving, after the form has used their trimmed
    // texts.
    RIEMPI_SPAZI_DOCUMENTO(DOCUMENTO);
    RIEMPI_SPAZI_DATI_DOCUMENTO(DATI_DOCUMENTO);
    if (!REGISTRA_ORDINE()) {
        MOSTRA_ERRORE_REGISTRAZIONE();
        return;
    }
    // Set after a successful registration alone, so that after an error the form stays open and
    // can be confirmed again.
    m_fatto = true;
    accept();
}

void MOSTRA_PROD_DA_PRO_A_ORDINE()
{
    ui::Form::instance<TFPROD_DA_PRO_A_ORDINE>().showModal();
}
