/*
 * Computes income and costs per account over a period, on accrual or cash basis, saves them to
 * work files and prints them. CALCOLA_BILANCINO runs one Lato for each side; it walks the
 * registers year by year and adds amounts into VociBilancino, which keeps one row per kind and
 * account, found through IndiceConti. The resulting Bilancino feeds SCRIVI_BILANCINO and
 * StampaBilancino, which takes totals and account details from the same rows. The records are
 * shared types: SCADENZA_RATA_1 and SCADENZA_RATA_2 of a result row hold taxable and VAT, not due
 * dates. The form checks the period, then computes, writes and previews.
 */
#include "reports/UBILANCINO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/WaitCursor.h"
#include "reports/UKIT_PAGINA_PROSPETTO.h"
#include "sales/UKIT_PAGAMENTI.h"
#include "stock/UKIT_REGISTRI.h"

#include <QDate>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using files::joinPath;

namespace dati {

namespace bilancino {

// Accounts are doubles, and two closer than this are one account. Codes one step apart in the
// fourth decimal, such as 10.0100 and 10.0101, differ by 0.0001 and stay separate.
constexpr double VICINANZA_CONTI = 0.00009;
// Tighter, because it only has to absorb floating-point noise between a table's code and an
// account that SOMMA_VOCE rounded to 5 decimals.
constexpr double VICINANZA_DETTAGLIO = 0.0000001;
constexpr double MINIMO_PAGATO = 0.001;
// Cash mode looks for payments of documents of the start year and the two before.
constexpr int ANNI_PRIMA_IN_CASSA = 2;
constexpr std::int32_t NOTE_CREDITO_VENDITE = 7;
constexpr std::int32_t NOTE_CREDITO_ACQUISTI = 16;
constexpr std::int32_t PRIMO_ACQUISTO = 12;
constexpr std::int32_t ULTIMO_ACQUISTO = 16;
const QString SCONTRINI = QStringLiteral("SCONTRINI");
const QString TASSE = QStringLiteral("TASSE");

// The sales registers of a year in their order: kinds 1 to 5, the accompanying
// invoices of every deposit, the credit notes.
std::vector<Registro> registriVendite()
{
    return REGISTRI_FATTURE();
}

// Kinds 12 to 16, where 16, the purchase credit notes, is read like the others and gets its
// negative sign later from its register number.
std::vector<Registro> registriAcquisti()
{
    std::vector<Registro> r;
    for (std::int32_t tipo = PRIMO_ACQUISTO; tipo <= ULTIMO_ACQUISTO; ++tipo)
        r.push_back({tipo, CARTELLE_ACQUISTI[tipo]});
    return r;
}

// One side of the balance (income or costs) computed over the years.
class Lato {
public:
    // Keeps references to periodo and totali, so both must outlive the object; in
    // CALCOLA_BILANCINO the two sides are given the same totali.
    Lato(bool cassa, const Periodo& periodo, bool acquisti, std::vector<REC_DETTAGLIO>& totali)
        : m_cassa(cassa)
        , m_periodo(periodo)
        , m_acquisti(acquisti)
        , m_totali(totali)
    {
    }

    // The documents of the year's registers.
    void registri(int anno, const std::vector<Registro>& registri)
    {
        const char tipo = m_acquisti ? VOCE_ACQUISTI : VOCE_FATTURE;
        const std::int32_t noteCredito = m_acquisti ? NOTE_CREDITO_ACQUISTI : NOTE_CREDITO_VENDITE;
        // Accrual: the document's date decides and its lines count in full, whatever has been
        // paid.
        if (!m_cassa) {
            PER_OGNI_DOCUMENTO(
                anno, registri,
                [&](const DocumentoRegistro& d) {
                    for (const REC_DETTAGLIO& riga : d.righe) {
                        const auto valore =
                            VALORE_RIGA_BILANCINO(riga, !m_acquisti, d.registro == noteCredito);
                        if (valore)
                            voci.SOMMA_VOCE(tipo, conto(riga), *valore);
                    }
                },
                [&](const REC_DOCUMENTO& d) { return m_periodo.contiene(d.DATA); });
            return;
        }
        // Cash: the payment dates decide. No filter on the document's date is passed to the scan,
        // since an invoice dated before the period may be paid within it.
        PagamentiAnno pagamenti(anno);
        FileDeiDocumenti file(anno);
        std::vector<REC_DETTAGLIO> righe;
        PER_OGNI_TESTATA(anno, registri, [&](const DocumentoRegistro& d) {
            // Only payments inside the period are added; an invoice paid half in it and half later
            // enters now for that half.
            double pagato = 0;
            for (const REC_PAGAMENTO& p : pagamenti.del(d))
                if (m_periodo.contiene(p.DATA_PAGAMENTO))
                    pagato += p.IMPORTO;
            if (std::abs(pagato) <= MINIMO_PAGATO)
                return;
            const QString percorso = file.percorso(d, QStringLiteral("DTT"));
            // Emptied for each document: without a lines file it stays empty, and documentoPagato
            // then adds nothing.
            righe.clear();
            if (!percorso.isEmpty()) {
                const files::RecordFile<REC_DETTAGLIO> f(percorso);
                righe.resize(static_cast<std::size_t>(f.count()));
                if (!righe.empty())
                    f.readAllInto(righe.data());
            }
            documentoPagato(righe, pagato, tipo, d.registro == noteCredito);
        });
    }

    VociBilancino voci;

private:
    double conto(const REC_DETTAGLIO& riga) const { return m_acquisti ? riga.CONTO_ACQUISTI : riga.CONTO_VENDITE; }

    // TOTALI.APP of the document: a row per account (the first line of it),
    // the taxable in QUANTITA_RIF, the VAT in OMAGGI_RIF; then each row at the
    // share paid.
    void documentoPagato(const std::vector<REC_DETTAGLIO>& righe, double pagato, char tipo, bool negativa)
    {
        // Started afresh for each document, so after the run totali holds the rows of the last
        // document handled, not sums of the period; accrual mode leaves it empty.
        m_totali.clear();
        IndiceConti indice;
        double totale = 0;
        for (const REC_DETTAGLIO& riga : righe) {
            // Asked for without sign, because totale has to stay positive to be compared with the
            // payment; segno turns the account rows of a credit note negative.
            const auto valore = VALORE_RIGA_BILANCINO(riga, true, false);
            if (!valore)
                continue;
            totale += valore->imponibile + valore->iva;
            const double segno = negativa ? -1 : 1;
            const std::optional<std::size_t> posto = indice.trova(conto(riga));
            if (posto) {
                m_totali[*posto].QUANTITA_RIF += segno * valore->imponibile;
                m_totali[*posto].OMAGGI_RIF += segno * valore->iva;
            } else {
                REC_DETTAGLIO r = riga;
                r.QUANTITA_RIF = segno * valore->imponibile;
                r.OMAGGI_RIF = segno * valore->iva;
                indice.aggiungi(conto(riga), m_totali.size());
                m_totali.push_back(r);
            }
        }
        // With nothing due there is no share to work out, and the division below would be by zero
        // or give a reversed sign.
        if (totale <= 0)
            return;
        // A payment short of the total by up to 1 counts as full, and an overpayment stops at 100.
        // With a total of 122, a payment of 61 gives 50 and one of 121 gives 100.
        const double quota = pagato + 1 >= totale ? 100 : pagato * 100 / totale;
        for (const REC_DETTAGLIO& r : m_totali) {
            ImportoBilancino importo{r.QUANTITA_RIF, r.OMAGGI_RIF};
            // At 100 the sums pass unchanged, without a second rounding. At 50, an account with
            // taxable 100 and VAT 22 enters as 50 and 11.
            if (quota != 100) {
                importo.imponibile = numeri::ARROTONDA(importo.imponibile * quota / 100, 2);
                importo.iva = numeri::ARROTONDA(importo.iva * quota / 100, 2);
            }
            voci.SOMMA_VOCE(tipo, conto(r), importo);
        }
    }

    bool m_cassa;
    const Periodo& m_periodo;
    bool m_acquisti;
    std::vector<REC_DETTAGLIO>& m_totali;
};

} // namespace bilancino

// The kind of a result row is the single byte SOMMA_VOCE put in ESIGIBILITA_IVA; an empty field
// reads as a blank, so front() is never called on nothing.
char TIPO_VOCE(const REC_DOCUMENTO& voce)
{
    const std::string_view t = voce.ESIGIBILITA_IVA.trimmedBytes();
    return t.empty() ? ' ' : t.front();
}

// Works out taxable and VAT of one line, or nullopt for a line that does not count. Example: 10
// pieces at 8 with discounts 10 and 5 and VAT 22 give a price of 90 * 8 * 95 / 10000 = 6.84, a
// taxable of 68.40 and a VAT of 15.048, rounded to 15.05.
std::optional<ImportoBilancino> VALORE_RIGA_BILANCINO(const REC_DETTAGLIO& riga, bool netto, bool negativa)
{
    using numeri::ARROTONDA;
    double quantita = netto ? riga.QUANTITA - riga.RESO : riga.QUANTITA;
    // Gifts matter only if VAT is due on them: they add VAT and no taxable.
    const bool omaggiConIva = riga.OMAGGI > 0 && riga.IVA_OMAGGI == 1;
    // A line without a positive quantity still goes on for the VAT of its gifts: 0 sold and 2
    // gifts at 10 with VAT 22 give taxable 0 and VAT 4.40.
    if (!(quantita > 0) && !omaggiConIva)
        return std::nullopt;
    double prezzo = riga.PREZZO;
    // The discounts apply one after the other, not as a sum: 10 and 5 leave 85.5 percent of the
    // price.
    if (riga.SCONTO1 + riga.SCONTO2 > 0.0001)
        prezzo = (100 - riga.SCONTO1) * riga.PREZZO * (100 - riga.SCONTO2) / 10000;
    // Price and quantity are rounded before they are multiplied; changing the order could move the
    // taxable by a cent.
    prezzo = ARROTONDA(prezzo, 5);
    quantita = ARROTONDA(quantita, 5);
    ImportoBilancino v;
    v.imponibile = ARROTONDA(prezzo * quantita, 2);
    if (riga.ALIQUOTA_IVA > 0.0001) {
        double iva = v.imponibile * riga.ALIQUOTA_IVA / 100;
        if (omaggiConIva)
            iva += riga.OMAGGI * prezzo * riga.ALIQUOTA_IVA / 100;
        v.iva = ARROTONDA(iva, 2);
    }
    if (negativa) {
        v.imponibile = -v.imponibile;
        v.iva = -v.iva;
    }
    return v;
}

std::optional<std::size_t> IndiceConti::trova(double conto) const
{
    std::optional<std::size_t> primo;
    // m_conti is ordered by account, so only the narrow window around conto is walked. Several
    // entries may lie in it; the smallest position wins, which keeps the choice independent of
    // their order by value.
    for (auto i = m_conti.upper_bound(conto - bilancino::VICINANZA_CONTI);
         i != m_conti.end() && i->first < conto + bilancino::VICINANZA_CONTI; ++i) {
        if (std::abs(i->first - conto) < bilancino::VICINANZA_CONTI && (!primo || i->second < *primo))
            primo = i->second;
    }
    return primo;
}

void VociBilancino::SOMMA_VOCE(char tipo, double conto, const ImportoBilancino& importo)
{
    // One index per kind, created on first use: the same account can have one row for invoices and
    // another for receipts, while both kinds share m_righe.
    IndiceConti& indice = m_indici[tipo];
    if (const std::optional<std::size_t> posto = indice.trova(conto)) {
        REC_DOCUMENTO& r = m_righe[*posto];
        r.SCADENZA_RATA_1 += importo.imponibile;
        r.SCADENZA_RATA_2 += importo.iva;
        return;
    }
    REC_DOCUMENTO r;
    AZZERA_DOCUMENTO(r);
    r.ESIGIBILITA_IVA.setBytes(std::string_view(&tipo, 1));
    r.SCADENZA_RATA_1 = importo.imponibile;
    r.SCADENZA_RATA_2 = importo.iva;
    r.VALORE_ELENCO = numeri::ARROTONDA(conto, 5);
    RIEMPI_SPAZI_DOCUMENTO(r);
    // Taken before push_back, when size() is the position the new row will have.
    indice.aggiungi(r.VALORE_ELENCO, m_righe.size());
    m_righe.push_back(r);
}

std::vector<REC_TABELLA> CONTI_BILANCINO(const std::vector<int>& ricavi, const std::vector<int>& costi)
{
    std::vector<REC_TABELLA> conti;
    const auto aggiungi = [&](const QString& nome, const std::vector<int>& spuntate, std::int32_t lato) {
        if (spuntate.empty())
            return;
        const std::vector<REC_TABELLA> tabella = files::readRecords<REC_TABELLA>(joinPath(CARTELLA_DATI_GEN, nome));
        for (const int i : spuntate) {
            // Positions refer to the table as it was when the list was filled; one that no longer
            // exists is passed over.
            if (i < 0 || static_cast<std::size_t>(i) >= tabella.size())
                continue;
            REC_TABELLA t = tabella[static_cast<std::size_t>(i)];
            // Set on the copy: CHIRIF carries the side, 1 for income and 2 for costs, by which the
            // printout splits the accounts.
            t.CHIRIF = lato;
            conti.push_back(t);
        }
    };
    aggiungi(QStringLiteral("CAT_RICAVI.TAB"), ricavi, 1);
    aggiungi(QStringLiteral("CAT_COSTI.TAB"), costi, 2);
    return conti;
}

Bilancino CALCOLA_BILANCINO(bool cassa, const Periodo& periodo, std::vector<REC_TABELLA> conti)
{
    using namespace bilancino;
    Bilancino b;
    b.cassa = cassa;
    b.periodo = periodo;
    b.conti = std::move(conti);
    // For a period starting in 2024, cash mode opens the registers from 2022, accrual from 2024.
    const int primoAnno = cassa ? periodo.annoDal - ANNI_PRIMA_IN_CASSA : periodo.annoDal;

    Lato entrate(cassa, periodo, false, b.totali);
    const std::vector<Registro> vendite = registriVendite();
    for (int anno = primoAnno; anno <= periodo.annoAl; ++anno) {
        entrate.registri(anno, vendite);
        if (anno < periodo.annoDal)
            continue; // its takings are all before the period
        PER_OGNI_TESTATA(
            anno, {{9, SCONTRINI}},
            [&](const DocumentoRegistro& d) {
                // In this register SCADENZA_RATA_1 is the account, SCADENZA_RATA_2 the VAT rate
                // and SCADENZA_RATA_4 the takings with VAT included.
                const double aliquota = numeri::ARROTONDA(d.documento.SCADENZA_RATA_2, 2);
                const double incasso = d.documento.SCADENZA_RATA_4;
                // Takes the VAT out of the gross: 122 at 22 percent gives 100, and the 22 left
                // over is the VAT, so the two parts add up to the takings.
                const double imponibile = incasso / ((100 + aliquota) / 100);
                entrate.voci.SOMMA_VOCE(VOCE_SCONTRINI, d.documento.SCADENZA_RATA_1,
                                        {imponibile, incasso - imponibile});
            },
            [&](const REC_DOCUMENTO& d) { return periodo.contiene(d.DATA); });
    }

    Lato uscite(cassa, periodo, true, b.totali);
    const std::vector<Registro> acquisti = registriAcquisti();
    for (int anno = primoAnno; anno <= periodo.annoAl; ++anno) {
        uscite.registri(anno, acquisti);
        if (anno < periodo.annoDal)
            continue;
        PER_OGNI_TESTATA(
            anno, {{19, TASSE}},
            [&](const DocumentoRegistro& d) {
                // A tax has one amount, stored as taxable with VAT 0; its own kind keeps it out of
                // the costs in TOTALI_BILANCINO.
                uscite.voci.SOMMA_VOCE(VOCE_TASSE, d.documento.SCADENZA_RATA_1,
                                       {numeri::ARROTONDA(d.documento.SCADENZA_RATA_2, 2), 0});
            },
            [&](const REC_DOCUMENTO& d) { return periodo.contiene(d.DATA); });
    }
    b.entrate = entrate.voci.righe();
    b.uscite = uscite.voci.righe();
    return b;
}

void SCRIVI_BILANCINO(const Bilancino& b)
{
    // b is const, so the blanks are filled on copies. The rows of entrate and uscite need none of
    // this, as SOMMA_VOCE filled them on creation.
    std::vector<REC_TABELLA> conti = b.conti;
    for (REC_TABELLA& t : conti)
        RIEMPI_SPAZI_TABELLA(t);
    std::vector<REC_DETTAGLIO> totali = b.totali;
    for (REC_DETTAGLIO& r : totali)
        RIEMPI_SPAZI_DETTAGLIO(r);
    ESEGUI_IN_UNITA(QStringLiteral("BILANCINO"), [&] {
        files::writeRecords(FILE_TEMP(QStringLiteral("CONTI.dat")), conti);
        files::writeRecords(FILE_TEMP(QStringLiteral("ENTRATE.DAT")), b.entrate);
        files::writeRecords(FILE_TEMP(QStringLiteral("USCITE.DAT")), b.uscite);
        files::writeRecords(FILE_TEMP(QStringLiteral("TOTALI.APP")), totali);
    });
}

TotaliBilancino TOTALI_BILANCINO(const Bilancino& b)
{
    TotaliBilancino t;
    for (const REC_DOCUMENTO& r : b.entrate) {
        // Income rows are of two kinds only, so whatever is not an invoice is a receipt.
        ImportoBilancino& parte = TIPO_VOCE(r) == VOCE_FATTURE ? t.fatture : t.scontrini;
        for (ImportoBilancino* somma : {&t.entrate, &parte}) {
            somma->imponibile += IMPONIBILE_VOCE(r);
            somma->iva += IVA_VOCE(r);
        }
    }
    for (const REC_DOCUMENTO& r : b.uscite) {
        if (TIPO_VOCE(r) == VOCE_TASSE) {
            t.tasse += IMPONIBILE_VOCE(r);
        } else {
            t.costi.imponibile += IMPONIBILE_VOCE(r);
            t.costi.iva += IVA_VOCE(r);
        }
    }
    return t;
}

// Sums over kinds: an account with both an invoice row and a receipt row gets their total. An
// account without rows gives zeros.
ImportoBilancino DETTAGLIO_BILANCINO(const std::vector<REC_DOCUMENTO>& righe, double codice)
{
    ImportoBilancino somma;
    for (const REC_DOCUMENTO& r : righe) {
        if (std::abs(CONTO_VOCE(r) - codice) < bilancino::VICINANZA_DETTAGLIO) {
            somma.imponibile += IMPONIBILE_VOCE(r);
            somma.iva += IVA_VOCE(r);
        }
    }
    return somma;
}

} // namespace dati

namespace stampa_bilancino {

// The page, in line heights and widths of "Z" from L.
constexpr double RIGA_TITOLO = 3;
constexpr double ALTEZZA_TABELLA = 4;
constexpr double RIGA_TITOLI_COLONNE = 1.2;
constexpr double RIGA_SOTTOTITOLI = 2.3;
constexpr double COLONNA_VOCI = 18;
constexpr double COLONNE_LATI[] = {42, 66};
constexpr double COLONNE_IVA[] = {30, 54, 78};
// Centres between the rules: 30 is halfway from 18 to 42, as 24 and 36 below are halfway across
// its two halves.
constexpr double ETICHETTE_LATI[] = {30, 54, 78};
constexpr double ETICHETTE_IMPONIBILE[] = {24, 48, 72};
constexpr double ETICHETTE_IVA[] = {36, 60, 84};
constexpr double ETICHETTA_RIGA = 9;
// Right edges of the amounts, half a unit before the rules: 29.5 for the one at 30, 41.5 for the
// one at 42.
constexpr double IMPORTI_TOTALI[] = {29.5, 41.5, 53.5, 65.5, 77.5, 89.5};
constexpr double ETICHETTA_TASSE = 48.5;
constexpr double IMPORTO_TASSE = 63.5;
constexpr double DESCRIZIONE_ENTRATA = 44.5;
constexpr double DESCRIZIONE_USCITA = 3;
constexpr double CODICE_USCITA = 74.5;

const report::ReportPen PENNA_TABELLA{Qt::black, Qt::SolidLine, 2 * report::ReportPen{}.width};

QString importo(double valore)
{
    return numeri::FORMATTA_NUMERO(0, 2, valore);
}

QString codice(const REC_TABELLA& t)
{
    return numeri::FORMATTA_NUMERO(0, 4, t.DOUBL[0]);
}

} // namespace stampa_bilancino

StampaBilancino::StampaBilancino(const dati::Bilancino& bilancino, QString dal, QString al)
    : m_bilancino(bilancino)
    , m_dal(std::move(dal))
    , m_al(std::move(al))
{
}

QString StampaBilancino::previewTitle() const
{
    return (m_bilancino.cassa ? QStringLiteral("BILANCINO PER CASSA, incassi introitati dal ")
                              : QStringLiteral("BILANCINO PER COMPETENZA dal "))
           + m_dal + QStringLiteral(" al ") + m_al;
}

void StampaBilancino::draw(report::ReportCanvas& canvas)
{
    using namespace stampa_bilancino;
    using report::Align;
    PaginaProspetto p = PAGINA_PROSPETTO(canvas);
    const dati::TotaliBilancino t = dati::TOTALI_BILANCINO(m_bilancino);
    const double h = p.h;
    double y = RIGA_TITOLO * h;

    canvas.drawText(p.centro, y, previewTitle(), Align::Center);

    y += 2 * h;
    canvas.setPen(PENNA_TABELLA);
    canvas.drawLine(p.sinistra, y, p.destra, y);
    canvas.drawLine(p.x(COLONNA_VOCI), y + RIGA_TITOLI_COLONNE * h, p.destra, y + RIGA_TITOLI_COLONNE * h);
    for (const double riga : {RIGA_SOTTOTITOLI, ALTEZZA_TABELLA})
        canvas.drawLine(p.sinistra, y + riga * h, p.destra, y + riga * h);
    for (const double x : {p.sinistra, p.x(COLONNA_VOCI), p.x(COLONNE_LATI[0]), p.x(COLONNE_LATI[1]), p.destra})
        canvas.drawLine(x, y, x, y + ALTEZZA_TABELLA * h);
    // These rules begin below the side titles, which run across a taxable and a VAT column.
    for (const double colonna : COLONNE_IVA)
        canvas.drawLine(p.x(colonna), y + RIGA_TITOLI_COLONNE * h, p.x(colonna), y + ALTEZZA_TABELLA * h);
    canvas.setPen(report::ReportPen{});

    y += h;
    const QString lati[] = {QStringLiteral("ENTRATE (vendite)"), QStringLiteral("USCITE (costi, escluse tasse)"),
                            QStringLiteral("SALDI (utili)")};
    for (int i = 0; i < 3; ++i)
        canvas.drawText(p.x(ETICHETTE_LATI[i]), y, lati[i], Align::Center);
    y += h;
    for (int i = 0; i < 3; ++i) {
        canvas.drawText(p.x(ETICHETTE_IMPONIBILE[i]), y, QStringLiteral("Imponibile"), Align::Center);
        canvas.drawText(p.x(ETICHETTE_IVA[i]), y, QStringLiteral("IVA"), Align::Center);
    }

    y += 1.5 * h;
    canvas.drawText(p.x(ETICHETTA_RIGA), y, QStringLiteral("Totali del periodo"), Align::Center);
    // The last pair is income minus costs; taxes are not taken off and appear on a line of their
    // own below.
    const double totali[] = {t.entrate.imponibile, t.entrate.iva, t.costi.imponibile, t.costi.iva,
                             t.entrate.imponibile - t.costi.imponibile, t.entrate.iva - t.costi.iva};
    for (int i = 0; i < 6; ++i)
        canvas.drawText(p.x(IMPORTI_TOTALI[i]), y, importo(totali[i]), Align::Right);

    y += 3 * h;
    canvas.drawText(p.x(ETICHETTA_RIGA), y, QStringLiteral("Entrate con fatture"), Align::Center);
    canvas.drawText(p.x(IMPORTI_TOTALI[0]), y, importo(t.fatture.imponibile), Align::Right);
    canvas.drawText(p.x(IMPORTI_TOTALI[1]), y, importo(t.fatture.iva), Align::Right);
    y += 0.5 * h;
    canvas.drawText(p.x(ETICHETTA_TASSE), y, QStringLiteral("Tasse"), Align::Center);
    canvas.drawText(p.x(IMPORTO_TASSE), y, importo(t.tasse), Align::Right);
    y += 0.5 * h;
    canvas.drawText(p.x(ETICHETTA_RIGA), y, QStringLiteral("Entrate da scontrini"), Align::Center);
    canvas.drawText(p.x(IMPORTI_TOTALI[0]), y, importo(t.scontrini.imponibile), Align::Right);
    canvas.drawText(p.x(IMPORTI_TOTALI[1]), y, importo(t.scontrini.iva), Align::Right);

    // The detail lines, a new page (its frame set again) once past the limit.
    y += 2 * h;
    // p and y are captured by reference, so a page break moves every later line too. The first
    // line on a new page falls at 4 h: y restarts at 3 and then advances by one.
    const auto prossimaRiga = [&] {
        if (p.piena(y)) {
            canvas.newPage();
            p = PAGINA_PROSPETTO(canvas);
            y = RIGA_TITOLO * h;
        }
        y += h;
    };
    for (const std::int32_t lato : {1, 2}) {
        for (const REC_TABELLA& conto : m_bilancino.conti) {
            if (conto.CHIRIF != lato)
                continue;
            // Comes out as zeros for a ticked account without movements, which is printed all the
            // same.
            const dati::ImportoBilancino a =
                dati::DETTAGLIO_BILANCINO(lato == 1 ? m_bilancino.entrate : m_bilancino.uscite, conto.DOUBL[0]);
            const QString descrizione = conto.STR200.text().trimmed();
            prossimaRiga();
            // Income puts code and amounts at the left and the description after them; costs
            // mirror this, so each pair of amounts falls under its heading.
            if (lato == 1) {
                canvas.drawText(p.x(ETICHETTA_RIGA), y, QStringLiteral("ENTRATE ") + codice(conto), Align::Center);
                canvas.drawText(p.x(IMPORTI_TOTALI[0]), y, importo(a.imponibile), Align::Right);
                canvas.drawText(p.x(IMPORTI_TOTALI[1]), y, importo(a.iva), Align::Right);
                canvas.drawText(p.x(DESCRIZIONE_ENTRATA), y, descrizione);
            } else {
                canvas.drawText(p.x(DESCRIZIONE_USCITA), y, descrizione);
                canvas.drawText(p.x(IMPORTI_TOTALI[2]), y, importo(a.imponibile), Align::Right);
                canvas.drawText(p.x(IMPORTI_TOTALI[3]), y, importo(a.iva), Align::Right);
                canvas.drawText(p.x(CODICE_USCITA), y, QStringLiteral("USCITE ") + codice(conto), Align::Center);
            }
        }
        if (lato == 1)
            y += h;
    }
}

TFBILANCINO::TFBILANCINO()
    : Form(QStringLiteral("FBILANCINO"))
{
    setWindowTitle(QStringLiteral("Bilancio"));
    auto* colonna = new QVBoxLayout(this);
    ui::FieldColumn campi(new QFormLayout);
    DALLADATA = campi.date("DALLADATA", QStringLiteral("Considera fatture, ricevute, scontrini emessi/registrati dalla data"));
    ALLADATA = campi.date("ALLADATA", QStringLiteral("alla data "));
    colonna->addLayout(campi.layout());
    LDALLA = ui::named(ui::captionOf(DALLADATA), "LDALLA");
    lnota = ui::named(new QLabel(QStringLiteral("Verranno ricercati i pagamenti riferiti a documenti emessi o "
                                                "registrati nell'arco di 3 anni  finanziari ")),
                      "lnota");
    QFont nota = lnota->font();
    nota.setBold(true);
    nota.setItalic(true);
    lnota->setFont(nota);
    lnota->setStyleSheet(QStringLiteral("color: blue"));
    colonna->addWidget(lnota);
    colonna->addWidget(new QLabel(
        QStringLiteral("Seleziona le voci dei piano del conti che vuoi dettagliare dal bilancino generale")));
    auto* liste = new QHBoxLayout;
    const auto lista = [&](ui::CheckList*& l, const char* nome, const QString& titolo) {
        auto* parte = new QVBoxLayout;
        parte->addWidget(new QLabel(titolo));
        l = ui::named(new ui::CheckList(this), nome);
        l->setMinimumSize(320, 240);
        parte->addWidget(l);
        liste->addLayout(parte);
    };
    lista(CENTRATE, "CENTRATE", QStringLiteral("Entrate"));
    lista(CUSCITE, "CUSCITE", QStringLiteral("Uscite"));
    colonna->addLayout(liste);
    colonna->addLayout(ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
                [this] { return BCONFEnter(); }},
               ui::stretch(),
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab}}));
    ui::setFocusOrder({DALLADATA, ALLADATA, CENTRATE, CUSCITE, BCONF, BABBANDONA});
}

void TFBILANCINO::FormShow()
{
    m_cassa = MODO == 2;
    if (m_cassa) {
        setWindowTitle(QStringLiteral("Bilancino per cassa"));
        LDALLA->setText(QStringLiteral("Considera i pagamenti di fatture, ricevute, scontrini effettuati dalla data"));
        lnota->show();
    } else {
        setWindowTitle(QStringLiteral("Bilancino per competenza"));
        LDALLA->setText(QStringLiteral("Considera fatture, ricevute, scontrini emessi/registrati dalla data"));
        lnota->hide();
    }
    for (auto [lista, nome] : {std::pair{CENTRATE, QStringLiteral("CAT_RICAVI.TAB")},
                               std::pair{CUSCITE, QStringLiteral("CAT_COSTI.TAB")}}) {
        // Cleared outside the protected block, so a table that cannot be read leaves an empty list
        // and not the old entries.
        lista->clear();
        OPERAZIONE_PROTETTA([&] {
            // Items keep the order of the table, because a ticked position is later used by
            // CONTI_BILANCINO as the record's position. Sorting or skipping here would detail the
            // wrong accounts.
            for (const REC_TABELLA& t : files::readRecords<REC_TABELLA>(joinPath(CARTELLA_DATI_GEN, nome)))
                lista->appendItem(numeri::FORMATTA_NUMERO(0, 0, t.DOUBL[0]) + QLatin1Char('-')
                                  + t.STR200.text().trimmed());
        });
    }
    const QDate oggi = QDate::currentDate();
    ALLADATA->setDayCount(files::dayCountFromDate(oggi));
    DALLADATA->setDayCount(files::dayCountFromDate(QDate(oggi.year(), 1, 1)));
    DALLADATA->setFocus();
}

bool TFBILANCINO::CONTROLLA_PERIODO()
{
    const std::optional<double> dal = DALLADATA->dayCount();
    if (!dal) {
        DALLADATA->setFocus();
        return false;
    }
    const std::optional<double> al = ALLADATA->dayCount();
    if (!al) {
        ALLADATA->setFocus();
        return false;
    }
    const int annoDal = files::dateFromDayCount(*dal).year();
    const int annoAl = files::dateFromDayCount(*al).year();
    // both years (and so every one between) kept by the program; else the
    // year folder in force stays as it was
    const QString annoInVigore = CARTELLA_ANNO;
    // Dates in reverse order stop the test before a year is set. If the second year is refused,
    // the first call may already have changed CARTELLA_ANNO, hence the restore. A period of one
    // day is accepted.
    if (*al < *dal || !IMPOSTA_ANNO(*dal) || !IMPOSTA_ANNO(*al)) {
        CARTELLA_ANNO = annoInVigore;
        DALLADATA->setFocus();
        return false;
    }
    // Assigned only after the checks, so a refused entry leaves the previous period in place.
    m_periodo = Periodo{*dal, *al, annoDal, annoAl};
    return true;
}

bool TFBILANCINO::BCONFEnter()
{
    if (CONTROLLA_PERIODO())
        return true;
    DALLADATA->setFocus();
    return false;
}

void TFBILANCINO::BCONFClick()
{
    // Checked again because m_periodo must match the dates in the fields at this moment.
    if (!CONTROLLA_PERIODO()) {
        DALLADATA->setFocus();
        return;
    }
    std::vector<int> ricavi, costi;
    for (int i = 0; i < CENTRATE->count(); ++i)
        if (CENTRATE->isChecked(i))
            ricavi.push_back(i);
    for (int i = 0; i < CUSCITE->count(); ++i)
        if (CUSCITE->isChecked(i))
            costi.push_back(i);
    // The print job goes first, as it was built from the balance dropped after it.
    m_stampa.reset();
    m_bilancino.reset();
    const bool calcolato = OPERAZIONE_PROTETTA([&] {
        const ui::WaitCursor clessidra;
        dati::Bilancino b = dati::CALCOLA_BILANCINO(m_cassa, m_periodo, dati::CONTI_BILANCINO(ricavi, costi));
        dati::SCRIVI_BILANCINO(b);
        // Comes last, so m_bilancino stays empty if computing or writing fails.
        m_bilancino = std::move(b);
    });
    if (calcolato) {
        // Built on the member and not on b, which is gone by now. The job is kept only if the
        // preview ran.
        auto stampa = std::make_unique<StampaBilancino>(*m_bilancino, DALLADATA->text(), ALLADATA->text());
        if (OPERAZIONE_PROTETTA([&] { report::preview(*stampa, report::PreviewZoom::pageWidth()); }))
            m_stampa = std::move(stampa);
    }
    DALLADATA->setFocus();
}

void MOSTRA_BILANCINO()
{
    ui::Form::instance<TFBILANCINO>().showModal();
}
