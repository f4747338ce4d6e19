/*
 * Collects the takings documents of a period and serves the search form built on them. FormShow
 * loads the deposits and resets the criteria, leggiCriteri turns the typed fields into m_deposito
 * and m_conto, and selezionati makes a filter of them for SCONTRINI_DEL_PERIODO, which walks the
 * registers year by year. The headers found also go to a temporary file, in the order of the
 * result. Beside this stand the text summary of a document's lines and the measures of the printed
 * table.
 */
#include "sales/UKIT_INCASSI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"
#include "masterdata/UKIT_ARTICOLI.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportCanvas.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/TextEdit.h"
#include "stock/UKIT_REGISTRI.h"

#include <QLatin1Char>
#include <QLineEdit>
#include <QPushButton>

namespace kit_incassi {

// The deposit code that means no filter, held in INTER1 like a real code and shown as -1 in
// CMAGDA.
constexpr std::int32_t DEPOSITO_TUTTI = -1;
// The "TUTTI" entry needs an ID of its own that is not negative, because BCMAGDAClick takes an
// ID_SCELTO below 0 as no choice.
constexpr std::int32_t ID_TUTTI = 1000;
// Quantities up to this value count as zero: 0.00009 is left out of the summary, 0.0001 is kept.
constexpr double QUANTITA_MINIMA = 9e-5;
constexpr int LINEA_RIEPILOGO = 66;

// The general data of a takings: the first record of its <id>.DGD, trimmed;
// initialised without one.
REC_DATI_DOCUMENTO datiDi(const QString& cartellaAnno, std::int32_t id)
{
    REC_DATI_DOCUMENTO g;
    AZZERA_DATI_DOCUMENTO(g);
    const files::RecordFile<REC_DATI_DOCUMENTO> dati(
        FILE_DEL_DOCUMENTO(cartellaAnno, dati::CARTELLA_INCASSI, id, "DGD"),
        files::RecordFileBase::IfMissing::ReadEmpty);
    if (dati.count() > 0)
        g = dati.read(0);
    return g;
}

std::vector<REC_DITTA> magazzini(bool conTutti)
{
    // The list returned and the file the picker reads are written from the same vector, so an ID
    // chosen there can be found in it. Both variants write the same MAGAZZINI.TAB: the last call
    // decides whether the picker offers "TUTTI".
    std::vector<REC_DITTA> elenco = dati::CREA_ELENCO_MAGAZZINI();
    elenco.push_back(dati::DEPOSITO_FISSO(CODICE_DEPOSITO::PRINCIPALE, "MAGAZZINO PRINCIPALE"));
    if (conTutti) {
        REC_DITTA tutti = dati::DEPOSITO_FISSO(DEPOSITO_TUTTI, "TUTTI");
        tutti.ID = ID_TUTTI;
        elenco.push_back(tutti);
    }
    files::writeRecords(FILE_TEMP(QStringLiteral("MAGAZZINI.TAB")), elenco);
    return elenco;
}

} // namespace kit_incassi

namespace dati {

std::vector<Incasso> SCONTRINI_DEL_PERIODO(const Periodo& periodo,
                                         const std::function<bool(const REC_DOCUMENTO&)>& scelta, bool conRighe)
{
    using namespace kit_incassi;
    // Both ends of the period are included, and an empty scelta accepts every document in it. The
    // same test serves both ways of reading below, so they select alike.
    const auto tenuto = [&](const REC_DOCUMENTO& d) {
        return d.DATA >= periodo.dal && d.DATA <= periodo.al && (!scelta || scelta(d));
    };
    std::vector<Incasso> out;
    PER_OGNI_ANNO(periodo, [&](int anno) {
        // With lines wanted, each document is read whole; without them only the register is
        // scanned and righe stays empty, which spares opening the line files.
        if (conRighe) {
            PER_OGNI_DOCUMENTO(
                anno, {{INCASSO_SCONTRINI, CARTELLA_INCASSI}},
                [&](const DocumentoRegistro& letto) {
                    out.push_back({letto.documento, datiDi(CARTELLA_ANNO, letto.documento.ID), letto.righe});
                },
                tenuto);
            return;
        }
        // The register path and the general data come from CARTELLA_ANNO, not from anno, so they
        // have to be worked out inside this callback, while the global stands for the year being
        // visited.
        files::RecordFile<REC_DOCUMENTO>(REGISTRO_SCONTRINI(), files::RecordFileBase::IfMissing::ReadEmpty)
            .scan([&](const REC_DOCUMENTO& d) {
                if (tenuto(d))
                    out.push_back({d, datiDi(CARTELLA_ANNO, d.ID), {}});
                // True also for a document left out, so that the scan goes on to the next one.
                return true;
            });
    });
    return out;
}

QString MODALITA_INCASSO(std::int32_t modalita)
{
    return MODALITA_PAGAMENTO::TESTO_STAMPA(modalita).trimmed();
}

QStringList RIEPILOGO_INCASSO(const std::vector<REC_DETTAGLIO>& righe)
{
    using numeri::FORMATTA_NUMERO;
    QStringList out;
    int conta = 0;
    double totale = 0;
    // Each line is taken by value, because it is trimmed for display and the caller's data must
    // not change.
    for (REC_DETTAGLIO r : righe) {
        if (r.QUANTITA <= kit_incassi::QUANTITA_MINIMA)
            continue;
        ++conta;
        totale += r.QUANTITA;
        TOGLI_SPAZI_DETTAGLIO(r);
        QString riga = QStringLiteral(" - ") + QString::number(conta) + QStringLiteral(" - ") + r.UNITA_MISURA.text()
                       + QLatin1Char(' ') + FORMATTA_NUMERO(0, 0, r.QUANTITA);
        if (r.RESO > 0)
            riga += QStringLiteral(" - reso: ") + FORMATTA_NUMERO(0, 0, r.RESO);
        riga += QStringLiteral(" cod.") + r.CODICE.text() + QStringLiteral(" - ");
        if (!r.LOTTO.text().isEmpty())
            riga += QStringLiteral(" - lotto: ") + r.LOTTO.text();
        riga += QStringLiteral(" - ") + r.DESCRIZIONE.text();
        out << riga;
    }
    // Added even with no line kept; the total is then 0.
    out << QString(kit_incassi::LINEA_RIEPILOGO, QLatin1Char('-'))
        << QStringLiteral("             Numero totale prodotti: ") + FORMATTA_NUMERO(0, 0, totale);
    return out;
}

QString REGISTRO_SCONTRINI()
{
    // Built from CARTELLA_ANNO at each call, so the result must not be kept across a change of
    // year.
    return files::joinPath(files::joinPath(CARTELLA_ANNO, CARTELLA_INCASSI), NOME_REGISTRO);
}

std::vector<REC_DITTA> MAGAZZINI_INCASSI()
{
    return kit_incassi::magazzini(false);
}

std::vector<REC_DITTA> CREA_ELENCO_MAGAZZINI_INCASSI()
{
    return kit_incassi::magazzini(true);
}

} // namespace dati

ImpaginazioneIncassi IMPAGINAZIONE_INCASSI(const report::ReportCanvas& canvas, double larghezzaZ)
{
    constexpr double RIGA_TITOLO = 3;
    constexpr double TESTA_SOPRA = 3.6;
    constexpr double TESTA_SOTTO = 5;
    constexpr double PRIMA_RIGA = 5.5;
    constexpr double PASSO_RIGA = 1.2;
    constexpr double RIGHE_SOTTO = 10;
    // Every vertical measure is a multiple of the line height, so the table follows the font. With
    // a line of 10, the title sits at 30, the heading runs from 36 to 50, rows start at 55 and are
    // 12 high, and they end 100 above the foot of the page.
    const double riga = canvas.lineHeight();
    const double z = canvas.textWidth(QStringLiteral("Z"));
    ImpaginazioneIncassi out;
    report::TableLayout& d = out.tabella;
    // Centres the table: 80 Z wide, with a Z of 10 on a page of 1000, it starts at 100.
    d.left = (canvas.pageWidth() - larghezzaZ * z) / 2;
    d.unit = z;
    d.inset = 0.5;
    d.headingTop = TESTA_SOPRA * riga;
    d.headingBottom = TESTA_SOTTO * riga;
    // Centres the text in the heading, then moves down by the ascent to reach the baseline:
    // between 36 and 50, with height 10 and ascent 8, (86 - 10) / 2 + 8 = 46.
    d.titleBaseline = (d.headingTop + d.headingBottom - canvas.textHeight()) / 2 + canvas.textAscent();
    d.firstRowTop = PRIMA_RIGA * riga;
    d.rowHeight = PASSO_RIGA * riga;
    d.rowBaseline = riga;
    d.bottomLimit = canvas.pageHeight() - RIGHE_SOTTO * riga;
    out.rigaTitolo = RIGA_TITOLO * riga;
    return out;
}

QString PERCORSO_DOCUMENTI_SCONTRINI()
{
    return FILE_TEMP(QStringLiteral("DOCUMENTI.DAT"));
}

TFRICERCA_SCONTRINI::TFRICERCA_SCONTRINI(const QString& nomeForm, const QString& titolo, const QString& nomeCsv)
    : TFRICERCA_PERIODO({.nomeForm = nomeForm,
                         .titolo = titolo,
                         .nomeCsv = nomeCsv,
                         .etichettaDal = QStringLiteral("Emessi dal"),
                         .etichettaAl = QStringLiteral("al ")})
{
    ui::FieldColumn& c = filtri();
    CMAGDA = c.text("CMAGDA", QStringLiteral("Magazzino di scarico della merce venduta"), 80, 6);
    // A leading sign is allowed because -1, the code for all deposits, can be typed.
    CMAGDA->setCharFilter(ui::numberKeys({.decimals = false, .sign = ui::Sign::Leading}));
    BCMAGDA = ui::makeButton(this, "BCMAGDA", QStringLiteral("&Elenca"), ui::Focus::None);
    DCMAGDA = CASELLA_DESCRIZIONE(this, "DCMAGDA", 320);
    c.beside({BCMAGDA, DCMAGDA});
    PNCNVN = c.number("PNCNVN", QStringLiteral("Piano dei conti"), 110, {.decimals = true, .sign = ui::Sign::None});
    PNCNVN->setMaxLength(8);
    BCATEGO = ui::makeButton(this, "BCATEGO", QStringLiteral("&Elenca"), ui::Focus::None);
    DPNCNVN = CASELLA_DESCRIZIONE(this, "DPNCNVN", 320);
    c.beside({BCATEGO, DPNCNVN});

    connect(BCMAGDA, &QPushButton::clicked, this, [this] { BCMAGDAClick(); });
    connect(BCATEGO, &QPushButton::clicked, this, [this] { BCATEGOClick(); });
    // typing a date hides the file of the search before
    for (ui::DateEdit* data : {DALLADATA, ALLADATA})
        connect(data, &QLineEdit::textEdited, BAPRI, &QWidget::hide);
}

void TFRICERCA_SCONTRINI::FormShow()
{
    DEPOSITO_DOCUMENTO = 0;
    OPERAZIONE_PROTETTA([this] { m_magazzini = dati::CREA_ELENCO_MAGAZZINI_INCASSI(); });
    // The criteria are reset before the base opening, so it already finds the form set to all
    // deposits and no account.
    CMAGDA->setText(QString::number(kit_incassi::DEPOSITO_TUTTI));
    DCMAGDA->setText(QStringLiteral("TUTTI"));
    m_deposito = kit_incassi::DEPOSITO_TUTTI;
    PNCNVN->clear();
    DPNCNVN->clear();
    m_conto = 0;
    TFRICERCA_PERIODO::FormShow();
}

void TFRICERCA_SCONTRINI::azzera()
{
    // Only the account fields are emptied; the deposit stays as chosen. m_conto follows at the
    // next leggiCriteri.
    PNCNVN->clear();
    DPNCNVN->clear();
}

void TFRICERCA_SCONTRINI::leggiDeposito()
{
    bool intero = false;
    // The flag matters because text that is not a whole number converts to 0, which could
    // otherwise match a deposit with code 0. A typed -1 matches the "TUTTI" entry of the list.
    const std::int32_t codice = CMAGDA->text().trimmed().toInt(&intero);
    for (const REC_DITTA& d : m_magazzini) {
        if (intero && d.INTER1 == codice) {
            m_deposito = codice;
            DCMAGDA->setText(dati::DESCRIZIONE_DEPOSITO(d));
            return;
        }
    }
    // a deposit not in the list searches them all
    m_deposito = kit_incassi::DEPOSITO_TUTTI;
    DCMAGDA->setText(QStringLiteral("TUTTI"));
}

bool TFRICERCA_SCONTRINI::leggiCriteri()
{
    // Turns the fields into the values selezionati filters by, so it must run before it; false
    // when either step fails.
    return OPERAZIONE_PROTETTA([this] {
        leggiDeposito();
        m_conto = VERIFICA_CONTO(tabelle_articoli::CONTI_VENDITE, PNCNVN, DPNCNVN);
    });
}

void TFRICERCA_SCONTRINI::BCMAGDAClick()
{
    OPERAZIONE_PROTETTA([this] {
        if (!SCEGLI_DA_ELENCO(FILE_TEMP(QStringLiteral("MAGAZZINI.TAB"))) || ID_SCELTO < 0)
            return;
        // The picker gives an ID, while the field shows the code INTER1, hence the search through
        // the list. m_deposito does not change here: leggiCriteri takes it from the field.
        for (const REC_DITTA& d : m_magazzini) {
            if (d.ID == ID_SCELTO) {
                CMAGDA->setText(QString::number(d.INTER1));
                DCMAGDA->setText(dati::DESCRIZIONE_DEPOSITO(d));
            }
        }
    });
    CMAGDA->setFocus();
}

void TFRICERCA_SCONTRINI::BCATEGOClick()
{
    OPERAZIONE_PROTETTA([this] { SCEGLI_CONTO(tabelle_articoli::CONTI_VENDITE, PNCNVN, DPNCNVN); });
}

std::vector<dati::Incasso> TFRICERCA_SCONTRINI::selezionati(const Periodo& periodo, bool conRighe,
                                                          const std::function<bool(const REC_DOCUMENTO&)>& altro) const
{
    const double conto = m_conto;
    const std::int32_t deposito = m_deposito;
    std::vector<dati::Incasso> out = dati::SCONTRINI_DEL_PERIODO(
        periodo,
        [&](const REC_DOCUMENTO& d) {
            // An account of 0 means every account. These documents are matched on it through
            // SCADENZA_RATA_1, compared for exact equality. The caller's own test, if given, comes
            // last.
            return (conto == 0 || d.SCADENZA_RATA_1 == conto)
                   && (deposito == kit_incassi::DEPOSITO_TUTTI || d.MAGAZZINO_SCARICO == deposito) && (!altro || altro(d));
        },
        conRighe);
    std::vector<REC_DOCUMENTO> intestazioni;
    intestazioni.reserve(out.size());
    for (const dati::Incasso& i : out)
        intestazioni.push_back(i.documento);
    // Replaces the headers of the search before, with record i belonging to element i of the
    // result; adding or reordering elements after this would break that match.
    files::writeRecords(PERCORSO_DOCUMENTI_SCONTRINI(), intestazioni);
    return out;
}
