#include "purchases/UACQ_PAGAMENTI_RICERCA.h"

#include "core/UCSV.h"
#include "core/UGLOBALI.h"
#include "core/UGLOBALI_NUMERI.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "purchases/UACQ_PAGAMENTI_DA_FARE.h"
#include "sales/UKIT_INCASSI_DOCUMENTI.h"
#include "sales/UKIT_RICERCA_INCASSI.h"
#include "stock/UKIT_REGISTRI.h"
#include "transport/UKIT_RICERCA_REGISTRO.h"

// Named after the unit: the sources of a batch are compiled together.
namespace acq_pagamenti_ricerca {

const QString NOME_CSV = QStringLiteral("RIC_PAGAMENTI.CSV");
const QString CAPTION = QStringLiteral("Ricerca pagamenti");
constexpr int TITOLARE = 80;          // characters of the holder kept
constexpr int TITOLARE_STAMPATO = 40; // of those printed
constexpr int DECIMALI = 2;
constexpr int LARGHEZZA_TOTALE = 8;
constexpr double TOTALE_A = 19.5; // the total's right end, in "Z" from the left edge

// The list, in line heights of its font from the top of the page and in widths
// of "Z" across it.
constexpr double SINISTRA = 45;
constexpr double TITOLI_COLONNE = 4.8; // the second line of the titles on 5.8
constexpr double TESTA_SOTTO = 6.2;
constexpr double PRIMA_RIGA = 6;
constexpr double INTERLINEA = 1;
constexpr double RIEPILOGO_SOTTO = 3.3; // from the totals' baseline: 3 under the frame
constexpr double LARGHEZZA_RIEPILOGO = 80;
const report::FontSizes ADATTA = ADATTA_RICERCA(9.5);
const report::FontSizes ADATTA_RIEPILOGO = ADATTA_RICERCA(10);

QString importo(double valore)
{
    return numeri::FORMATTA_NUMERO(0, DECIMALI, valore);
}

// A stored text on one printed line: a line break typed into it drawn as a blank.
QString suUnaRiga(QString testo)
{
    for (QChar& c : testo) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return testo.trimmed();
}

} // namespace acq_pagamenti_ricerca

namespace dati {

IncassiTrovati PAGAMENTI_ACQUISTI(const CriteriIncassi& criteri)
{
    using namespace acq_pagamenti_ricerca;
    return PAGAMENTI_DEL_PERIODO(criteri, REGISTRI_INCASSI(FamigliaIncassi::ACQUISTI),
                                 [](REC_PAGAMENTO& p, const REC_DOCUMENTO& d) {
                                     p.NOME.setBytes(d.RIFERIMENTO.trimmedBytes());
                                     p.NOME.fillBlanks();
                                     p.DATA_RIFERITA = d.DATA_RIFERIMENTO;
                                     p.VETTORE.setBytes(TITOLARE_PAGAMENTI(d, TITOLARE));
                                     p.VETTORE.fillBlanks();
                                 });
}

} // namespace dati

void SCRIVI_CSV_PAGAMENTI_ACQUISTI(const dati::IncassiTrovati& trovati, FileCsv& csv)
{
    using namespace acq_pagamenti_ricerca;
    csv.intestazione({QStringLiteral("Data"), QStringLiteral("Modalità"), QStringLiteral("Pagamento"),
                      QStringLiteral("N.Fatt"), QStringLiteral("Data Fatt."), QStringLiteral("Titolare"),
                      QStringLiteral("Conto"), QStringLiteral("Note")},
                     QStringLiteral(" ;;;;;;;;;;;;;;;;;;"));
    for (const REC_PAGAMENTO& p : trovati.pagamenti) {
        csv.data(p.DATA_PAGAMENTO)
            .testo(MODALITA_PAGAMENTO::TESTO_STAMPA(p.MODALITA))
            .numero(p.IMPORTO, DECIMALI)
            .campo({p.NOME.trimmedBytes()})
            .data(p.DATA_RIFERITA)
            .campo({p.VETTORE.trimmedBytes()})
            .campo({p.CONTO.trimmedBytes()})
            .campo({p.NOTE_PAGAMENTO.trimmedBytes()})
            .fineRiga();
    }
}

ElencoStock ELENCO_PAGAMENTI_ACQUISTI(const dati::IncassiTrovati& trovati, const QDateTime& momento)
{
    using namespace acq_pagamenti_ricerca;
    using report::Align;
    ElencoStock elenco;
    // the frame of the purchase searches, its titles and rows on two lines
    elenco.disposizione = DISPOSIZIONE_RICERCA_ACQUISTI(SINISTRA);
    elenco.disposizione.testaSotto = TESTA_SOTTO;
    elenco.disposizione.primaRiga = PRIMA_RIGA;
    elenco.disposizione.baseTitoli = TITOLI_COLONNE;
    elenco.disposizione.interlinea = INTERLINEA;
    elenco.titolo = TITOLO_RICERCA(CAPTION, momento);
    // the frame's rules at 0, 10, 20, 30, 50 and 90 "Z" from the left edge; each
    // payment on two lines
    elenco.colonne = {{QStringLiteral("Data"), 10},
                      {.titolo = QStringLiteral("Modalità\nPagamento"), .larghezza = 10, .allineaSotto = Align::Right},
                      {QStringLiteral("N.Fattura\nData Fatt."), 10, Align::Center, true, ADATTA},
                      {QStringLiteral("Titolare\nConto"), 20, Align::Center, true, ADATTA},
                      {QStringLiteral("Note"), 40, Align::Center, true, ADATTA}};
    double totale = 0;
    for (const REC_PAGAMENTO& p : trovati.pagamenti) {
        totale += p.IMPORTO;
        elenco.righe.push_back(
            {files::formatDayCount(p.DATA_PAGAMENTO),
             MODALITA_PAGAMENTO::TESTO_STAMPA(p.MODALITA).trimmed() + QLatin1Char('\n') + importo(p.IMPORTO),
             suUnaRiga(p.NOME.text()) + QLatin1Char('\n') + files::formatDayCount(p.DATA_RIFERITA),
             suUnaRiga(p.VETTORE.text()).left(TITOLARE_STAMPATO) + QLatin1Char('\n') + suUnaRiga(p.CONTO.text()),
             suUnaRiga(p.NOTE_PAGAMENTO.text())});
    }
    // the totals line holds the total alone, under the amounts
    elenco.totali = {QString()};
    elenco.testoTotale = TestoTotale{TOTALE_A, numeri::FORMATTA_NUMERO(LARGHEZZA_TOTALE, DECIMALI, totale), Align::Right};
    elenco.nota = NotaElenco{.righeSotto = RIEPILOGO_SOTTO,
                             .testo = TESTO_RIEPILOGO_MODALITA(trovati.perModalita),
                             .corpi = ADATTA_RIEPILOGO,
                             .larghezza = LARGHEZZA_RIEPILOGO};
    return elenco;
}

TFACQ_PAGAMENTI_RICERCA::TFACQ_PAGAMENTI_RICERCA()
    : TFRICERCA_PAGAMENTI({.nomeForm = "FACQ_PAGAMENTI_RICERCA",
                           .titolo = acq_pagamenti_ricerca::CAPTION,
                           .nomeCsv = acq_pagamenti_ricerca::NOME_CSV,
                           .dal = QStringLiteral("Pagamenti dal"),
                           .dallaFattura = QStringLiteral("di fatture registrate dal"),
                           .pulsante = QStringLiteral("Filtra per fornitore"),
                           .pagina = QString()})
{
}

std::unique_ptr<report::ReportJob> TFACQ_PAGAMENTI_RICERCA::cerca(const Periodo&, FileCsv& csv)
{
    m_trovati = dati::PAGAMENTI_ACQUISTI(criteri());
    SCRIVI_CSV_PAGAMENTI_ACQUISTI(m_trovati, csv);
    return std::make_unique<StampaElencoStock>(ELENCO_PAGAMENTI_ACQUISTI(m_trovati, QDateTime::currentDateTime()));
}

void TFACQ_PAGAMENTI_RICERCA::dopoRicerca()
{
    DALLADATA->setFocus();
}

QString PERCORSO_RIC_PAGAMENTI_CSV()
{
    return files::joinPath(CARTELLA_TEMP, acq_pagamenti_ricerca::NOME_CSV);
}

void MOSTRA_ACQ_PAGAMENTI_RICERCA()
{
    ui::Form::instance<TFACQ_PAGAMENTI_RICERCA>().showModal();
}
