/*
 * Finds the document lines of a period that meet the chosen filters and passes them to a CSV file
 * and a printed report. The base class supplies the dates, the buttons and the walk over the
 * documents; this class adds its own filters. leggiCriteri gathers the fields into m_criteri and
 * must come before cerca, which tests each document's header and, for those that pass, its lines.
 * The two tests are plain functions that depend on their arguments alone.
 */
#include "transport/UDOC_RIC_DETT_TRASPORTO.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UKIT_FORM.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/ULISTVIEW.h"
#include "platform/files/Paths.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/TextEdit.h"
#include "stock/UKIT_RICERCHE.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cmath>

// Named after the unit: the sources of a batch are compiled together.
namespace ric_dett_trasporto {

const QString NOME_CSV = QStringLiteral("RIC_DETT_DOCUMENTI.CSV");
const QString CONTI_RICAVI = QStringLiteral("CAT_RICAVI.TAB");
constexpr std::int32_t CAUSALE_VENDITA = 0;
constexpr double STESSO_CONTO = 9e-5;
constexpr int LUNGHEZZA_CODICE = 20;
constexpr int LUNGHEZZA_TESTO = 200;

const std::vector<dati::ModoRicercaRighe> MODI = {
    {1, "Ricerca dettagli Bolle Accompagnamento Merce XAB", 1, "16"},
    {2, "Ricerca dettagli DDT", 2, "16"},
    {3, "Ricerca dettagli NOTE di CONSEGNA", 3, "17"},
    {9, "Ricerca dettagli DDT deposito: ", 10, "16", 111},
    {17, "Ricerca dettagli ORDINI", 17, nullptr},
};

} // namespace ric_dett_trasporto

namespace dati {

// Customer 0 stands for all customers. With customer 42 and soloVendite set, a document of 42
// whose CAUSALE is 1 is dropped before its lines are looked at.
bool DOCUMENTO_DETTAGLI_PASSA(const CriteriDettagliTrasporto& criteri, const REC_DOCUMENTO& documento)
{
    if (criteri.cliente != 0 && documento.CODICE_DITTA != criteri.cliente)
        return false;
    return !criteri.soloVendite || documento.CAUSALE == ric_dett_trasporto::CAUSALE_VENDITA;
}

bool RIGA_DETTAGLI_PASSA(const CriteriDettagliTrasporto& criteri, const REC_DETTAGLIO& riga,
                         const REC_DATI_DOCUMENTO& generali)
{
    // The whole trimmed code must be equal: AB1 does not find AB10. An empty code turns the filter
    // off.
    if (!criteri.codice.empty() && riga.CODICE.trimmedBytes() != criteri.codice)
        return false;
    if (!CONTIENE_PAROLA(riga.LOTTO.bytes(), riga.LOTTO.capacity, criteri.lotto))
        return false;
    if (criteri.conto >= ric_dett_trasporto::STESSO_CONTO
        && std::abs(criteri.conto - riga.CONTO_VENDITE) >= ric_dett_trasporto::STESSO_CONTO)
        return false;
    if (criteri.testo.empty())
        return true;
    const auto contiene = [&](const auto& campo) {
        return CONTIENE_PAROLA(campo.bytes(), campo.capacity, criteri.testo, true);
    };
    // The line's own texts come first, then those of its document: a word in the general notes
    // lets through each line of that document that met the filters above.
    if (contiene(riga.DESCRIZIONE) || contiene(riga.NOTE))
        return true;
    return contiene(generali.NOTE) || contiene(generali.NOTE_PAGAMENTO) || contiene(generali.RIFERIMENTI);
}

} // namespace dati

QString PERCORSO_RIC_DETT_DOCUMENTI_CSV()
{
    // Uses the same constant that the constructor hands to the base class.
    return files::joinPath(CARTELLA_TEMP, ric_dett_trasporto::NOME_CSV);
}

TFDOC_RIC_DETT_TRASPORTO::TFDOC_RIC_DETT_TRASPORTO()
    : TFRICERCA_RIGHE_TRASPORTO(QStringLiteral("FDOC_RIC_DETT_TRASPORTO"), ric_dett_trasporto::NOME_CSV,
                                ric_dett_trasporto::MODI)
{
    using namespace ric_dett_trasporto;
    ui::FieldColumn& c = filtri();
    VENDITA = c.add(new QCheckBox(QStringLiteral("Ricerca solo Conto Vendita"), this), "VENDITA", QString());
    BLISTA = ui::makeButton(this, "BLISTA", QStringLiteral("Filtra per cliente"), ui::Focus::None);
    c.beside({BLISTA});
    Memo2 = CASELLA_DI_LETTURA(c, "Memo2", 420, 60);
    CAMPO_ARTICOLO(this, c, CODICE, BARTICOLI, Memo1);
    CLOTTO = c.text("CLOTTO", QStringLiteral("Numero Lotto"), 200, LUNGHEZZA_CODICE, ui::TextCase::Upper);
    DESCOD = c.text("DESCOD", QStringLiteral("Descrizione / Note"), 420, LUNGHEZZA_TESTO, ui::TextCase::Upper);
    CAMPO_CONTO_RICAVI(this, c, PNCNVN, BCATEGO, DPNCNVN);
    ordineFuoco({DALLADATA, ALLADATA, VENDITA, CODICE, CLOTTO, DESCOD, PNCNVN, BCONF, BAPRI, BABBANDONA});

    // clicked reacts to the user and not to setChecked, so azzera does not set off this handler.
    connect(VENDITA, &QCheckBox::clicked, this, [this] { VENDITAClick(); });
    connect(BLISTA, &QPushButton::clicked, this, [this] { BLISTAClick(); });
    connect(BARTICOLI, &QPushButton::clicked, this, [this] { BARTICOLIClick(); });
    connect(BCATEGO, &QPushButton::clicked, this, [this] { BCATEGOClick(); });
    ui::onExit(CODICE, [this] { CODICEExit(); });
    // a key typed into a date or a filter hides the file of the search before
    for (QLineEdit* campo : std::initializer_list<QLineEdit*>{DALLADATA, ALLADATA, CODICE, CLOTTO, DESCOD, PNCNVN})
        connect(campo, &QLineEdit::textEdited, BAPRI, &QWidget::hide);
}

// Clearing by code emits neither clicked nor textEdited: BAPRI stays as it is and BLISTA has to be
// disabled here. The dates are left alone.
void TFDOC_RIC_DETT_TRASPORTO::azzera()
{
    VENDITA->setChecked(false);
    BLISTA->setEnabled(false);
    m_cliente = 0;
    for (QPlainTextEdit* memo : {Memo1, Memo2})
        memo->clear();
    for (QLineEdit* campo : std::initializer_list<QLineEdit*>{CODICE, DESCOD, CLOTTO, DPNCNVN, PNCNVN})
        campo->clear();
}

void TFDOC_RIC_DETT_TRASPORTO::dopoRicerca()
{
    azzera();
    DALLADATA->setFocus();
}

void TFDOC_RIC_DETT_TRASPORTO::VENDITAClick()
{
    // the customer already chosen stays
    BLISTA->setEnabled(VENDITA->isChecked());
}

void TFDOC_RIC_DETT_TRASPORTO::BLISTAClick()
{
    BAPRI->hide();
    // The old choice is dropped first, so cancelling the list leaves 0, all customers, as Memo2
    // then says.
    m_cliente = 0;
    Memo2->setPlainText(QStringLiteral("TUTTI"));
    OPERAZIONE_PROTETTA([this] {
        const std::optional<REC_DITTA> ditta = SCEGLI_DITTA();
        if (!ditta)
            return;
        m_cliente = ditta->ID;
        Memo2->setPlainText(RIGHE_DITTA(*ditta).join(QLatin1Char('\n')));
    });
}

void TFDOC_RIC_DETT_TRASPORTO::BARTICOLIClick()
{
    SCEGLI_CODICE_ARTICOLO(CODICE, Memo1);
}

void TFDOC_RIC_DETT_TRASPORTO::cercaArticolo()
{
    m_criteri.codice = ARTICOLO_CERCATO(CODICE, Memo1);
}

void TFDOC_RIC_DETT_TRASPORTO::CODICEExit()
{
    OPERAZIONE_PROTETTA([this] { cercaArticolo(); });
}

void TFDOC_RIC_DETT_TRASPORTO::BCATEGOClick()
{
    OPERAZIONE_PROTETTA([this] { SCEGLI_CONTO(PNCNVN, DPNCNVN, ric_dett_trasporto::CONTI_RICAVI); });
    // Done after success and failure alike, so the account can be corrected at once.
    PNCNVN->setFocus();
}

bool TFDOC_RIC_DETT_TRASPORTO::leggiCriteri()
{
    using namespace ric_dett_trasporto;
    // A failure in here gives false, and m_criteri may then be partly updated.
    return OPERAZIONE_PROTETTA([this] {
        // Looked up again, so the search uses the code now in the field, whatever the last exit
        // from it stored.
        cercaArticolo();
        // an account no revenue account has: told, and no account filter
        CONTROLLA_CONTO(PNCNVN, DPNCNVN, CONTI_RICAVI, m_criteri.conto);
        m_criteri.lotto = TESTO_CERCATO(CLOTTO->text(), LUNGHEZZA_CODICE);
        m_criteri.testo = TESTO_CERCATO(DESCOD->text().toUpper(), LUNGHEZZA_TESTO);
        m_criteri.cliente = m_cliente;
        m_criteri.soloVendite = VENDITA->isChecked();
    });
}

std::unique_ptr<report::ReportJob> TFDOC_RIC_DETT_TRASPORTO::cerca(const Periodo& periodo, FileCsv& csv)
{
    // A copy, which the two lambdas below hold by reference during the walk; later changes to
    // m_criteri do not reach this search.
    const dati::CriteriDettagliTrasporto criteri = m_criteri;
    UscitaRigheTrasporto uscita(csv, RigheTrasporto::Dettagli);
    perOgniDocumento(
        periodo, [&](const REC_DOCUMENTO& d) { return dati::DOCUMENTO_DETTAGLI_PASSA(criteri, d); },
        [&](const dati::DocumentoDelPeriodo& d) {
            // Called before the lines are tested, hence also for a document that ends up with no
            // row.
            uscita.inizioDocumento();
            for (const REC_DETTAGLIO& r : d.righe) {
                if (dati::RIGA_DETTAGLI_PASSA(criteri, r, d.dati))
                    uscita.riga(d, r);
            }
        });
    return tieni(uscita.stampa(windowTitle()));
}

void MOSTRA_DOC_RIC_DETT_TRASPORTO()
{
    ui::Form::instance<TFDOC_RIC_DETT_TRASPORTO>().showModal();
}
