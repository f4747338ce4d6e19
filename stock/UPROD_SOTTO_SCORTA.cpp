/*
 * Lists the articles whose stock has fallen below their minimum, on screen and as CSV. The form
 * offers the deposits to tick; elenca turns the ticks into deposit numbers, SCORTE_MINIME totals
 * the stock of each article that has a minimum, and ELENCO_SOTTO_SCORTA keeps the rows that fall
 * short. Between these steps a REC_ARTICOLO carries the minimum in DATA and the total in QUANTITA.
 */
#include "stock/UPROD_SOTTO_SCORTA.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/KeyIndex.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/FormBuilder.h"
#include "stock/UKIT_MOVIMENTI.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace sotto_scorta {

// A default line sets a minimum when it is above this.
constexpr double SCORTA_ASSENTE = 0.0000001;
// A stock this close under its minimum still counts as reaching it.
constexpr double MARGINE_SCORTA = 0.000001;
constexpr int LUNGHEZZA_DESCRIZIONE = 105;

} // namespace sotto_scorta

namespace dati {

// Works in two passes: the first makes a row for each article with a minimum, the second adds the
// lots of the deposits to those rows. Rows at or above their minimum are returned too; the caller
// filters them with SOTTO_SCORTA. The principal deposit is always counted, so depositi must not
// name it, or its lots would be added twice.
std::vector<REC_ARTICOLO> SCORTE_MINIME(const std::vector<std::int32_t>& depositi)
{
    // The default lines are only read: a missing or empty one sets no minimum
    // and stays as it is.
    std::vector<REC_ARTICOLO> righe;
    files::KeyIndex perCodice; // the first row of each trimmed code
    // the files are read block by block, a missing one holding nothing: only the rows are kept
    using Lettura = files::RecordFile<REC_ARTICOLO>;
    // The minimum is looked up by the article's ID, whereas the lots further down are matched by
    // trimmed code.
    Lettura(FILE_CODIFICHE(), Lettura::IfMissing::ReadEmpty).scan([&](const REC_ARTICOLO& articolo) {
        const std::optional<REC_DETTAGLIO> descrizione = LEGGI_DESCRIZIONE(articolo.ID);
        if (!descrizione || descrizione->SCORTA_MINIMA <= sotto_scorta::SCORTA_ASSENTE)
            return true;
        REC_ARTICOLO riga = articolo;
        riga.DATA = descrizione->SCORTA_MINIMA;
        // The total starts from zero; otherwise the quantity in the article's own record would be
        // added to that of its lots.
        riga.QUANTITA = 0;
        // Taken before the push, the size is the position the new row is about to have.
        perCodice.insert(riga.CODICE.trimmedBytes(), righe.size());
        righe.push_back(riga);
        return true;
    });

    std::vector<std::int32_t> file = {CODICE_DEPOSITO::PRINCIPALE};
    file.insert(file.end(), depositi.begin(), depositi.end());
    for (const std::int32_t deposito : file) {
        Lettura(FILE_GIACENZE(deposito), Lettura::IfMissing::ReadEmpty).scan([&](const REC_ARTICOLO& lotto) {
            // Lots of articles without a minimum find no row and are passed over.
            if (const std::size_t riga = perCodice.find(lotto.CODICE.trimmedBytes()); riga != files::KeyIndex::npos)
                righe[riga].QUANTITA += lotto.QUANTITA;
            return true;
        });
    }
    files::writeRecords(FILE_TEMP(QStringLiteral("RIEPILOGO.DAT")), righe);
    return righe;
}

// DATA must already hold the minimum. With a minimum of 10, a stock of 9.9999995 becomes
// 10.0000005 and is not under; 9.99 becomes 9.990001 and is. A stock equal to the minimum is not
// under either.
bool SOTTO_SCORTA(const REC_ARTICOLO& riga)
{
    return riga.QUANTITA + sotto_scorta::MARGINE_SCORTA < riga.DATA;
}

} // namespace dati

// One loop feeds both the list and the CSV, so they hold the same rows in the same order.
ElencoStock ELENCO_SOTTO_SCORTA(const std::vector<REC_ARTICOLO>& righe, const QDate& oggi, FileCsv& csv)
{
    using report::Align;
    ElencoStock elenco;
    elenco.titolo = QStringLiteral("Giacenze SOTTO SCORTA al ") + oggi.toString(QStringLiteral("dd/MM/yyyy"));
    elenco.colonne = {{QStringLiteral("Codice"), 20, Align::Center, true},
                      {QStringLiteral("Descrizione"), 74, Align::Center, true},
                      {QStringLiteral("Scorta minima"), 10, Align::Right},
                      {QStringLiteral("Giacenza"), 10, Align::Right}};
    csv.intestazione({QStringLiteral("Cod.Prodotto"), QStringLiteral("Descrizione"), QStringLiteral("Sotto Scorta"),
                      QStringLiteral("Giacenza")},
                     QStringLiteral(" ;;;;;;;;;;"));
    for (const REC_ARTICOLO& r : righe) {
        if (!dati::SOTTO_SCORTA(r))
            continue;
        // Converted only after the test above, which compares the values as stored; list and CSV
        // share the converted ones.
        const double minimo = NUMERO_ELENCO(r.DATA);
        const double giacenza = NUMERO_ELENCO(r.QUANTITA);
        csv.campo({r.CODICE.trimmedBytes()}).campo({r.DESCRIZIONE.trimmedBytes()});
        csv.numero(minimo, DECIMALI_ELENCO).numero(giacenza, DECIMALI_ELENCO).fineRiga();
        // The description is cut to 105 characters only here; the CSV line takes it whole.
        elenco.righe.push_back({r.CODICE.text().trimmed(),
                                r.DESCRIZIONE.text().trimmed().left(sotto_scorta::LUNGHEZZA_DESCRIZIONE),
                                numeri::FORMATTA_NUMERO(0, 0, minimo), numeri::FORMATTA_NUMERO(0, 0, giacenza)});
    }
    return elenco;
}

TFPROD_SOTTO_SCORTA::TFPROD_SOTTO_SCORTA()
    : TFELENCO_STOCK({.nomeForm = QStringLiteral("FPROD_SOTTO_SCORTA"),
                      .nomeCsv = QStringLiteral("SOTTO_SCORTA.CSV"),
                      .pagina = [] { return QStringLiteral("14"); }})
{
    setWindowTitle(QStringLiteral("Giacenze SOTTO SCORTA"));
    Label1 = ui::named(
        new QLabel(QStringLiteral("Oltre il deposito fiscale verranno conteggiate anche le giacenze dei magazzini:"),
                   this),
        "Label1");
    ELENCO = ui::named(new ui::CheckList(this), "ELENCO");
    Label1->setBuddy(ELENCO);
    campi()->addWidget(Label1);
    campi()->addWidget(ELENCO);
}

// The tick list and m_depositi are emptied together before the read and filled in the same order,
// because elenca pairs them by position.
void TFPROD_SOTTO_SCORTA::FormShow()
{
    // the ticks of the last showing are not kept
    ELENCO->clear();
    m_depositi.clear();
    OPERAZIONE_PROTETTA([this] { m_depositi = ELENCO_DEPOSITI_CON_ORDINI(); });
    for (const REC_DITTA& d : m_depositi)
        ELENCO->appendItem(d.RAGSOC.text().trimmed());
    TFELENCO_STOCK::FormShow();
}

// The ticks are optional, so the confirm button comes first: with none set, the list covers the
// principal deposit alone.
QWidget* TFPROD_SOTTO_SCORTA::primoCampo() const
{
    return BCONF;
}

// Line i of the tick list stands for m_depositi[i], whose INTER1 is the deposit number used to
// find its stock file.
ElencoStock TFPROD_SOTTO_SCORTA::elenca(FileCsv& csv)
{
    std::vector<std::int32_t> spuntati;
    for (std::size_t i = 0; i < m_depositi.size(); ++i) {
        if (ELENCO->isChecked(int(i)))
            spuntati.push_back(m_depositi[i].INTER1);
    }
    return ELENCO_SOTTO_SCORTA(dati::SCORTE_MINIME(spuntati), QDate::currentDate(), csv);
}

void MOSTRA_PROD_SOTTO_SCORTA()
{
    ui::Form::instance<TFPROD_SOTTO_SCORTA>().showModal();
}
