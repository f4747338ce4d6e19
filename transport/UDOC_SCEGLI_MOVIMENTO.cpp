/*
 * Lets the user pick a document of a register and hands it to the operation asked for: a change, a
 * deletion, a printout, a credit note or the references of an invoice. The operation is a plain
 * number, and the functions of the first namespace map it to a register, a caption, a form and a
 * manual page. IMPOSTA_OPERAZIONE applies that mapping and locks the filters where needed, elenca
 * fills the list, and BCONFClick passes the choice to consegna. An operation added or renumbered
 * has to be checked in each of those mappings, in the mode tests of the list filter and in
 * consegna.
 */
#include "transport/UDOC_SCEGLI_MOVIMENTO.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"
#include "platform/ui/WaitCursor.h"
#include "sales/stampa/UFAT_STAMPA_ACCOMPAGNATORIA.h"
#include "transport/stampa/UDOC_STAMPA_TRASPORTO.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLatin1Char>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <vector>

namespace doc_scegli_movimento {

constexpr int LARGHEZZA_NUMERO = 5;
// Both constants are positions in CAUSE(). Positions 0 to 4 double as the causals stored in the
// documents, while 5 stands for no filter, so the order of the texts is binding.
constexpr int TUTTE = 5;
constexpr int VENDITA = 0;

const QStringList& CAUSE()
{
    static const QStringList cause = {QStringLiteral("Vendita"),           QStringLiteral("Tentata Vendita"),
                                      QStringLiteral("Conto Deposito"),    QStringLiteral("Conto Spaccio Az."),
                                      QStringLiteral("Altro Conto"),       QStringLiteral("Tutte")};
    return cause;
}

bool fra(std::int32_t modo, std::initializer_list<std::int32_t> valori)
{
    return std::find(valori.begin(), valori.end(), modo) != valori.end();
}

// The operations on a delivery note: their lines show its hand-written number.
bool notaDiConsegna(std::int32_t modo)
{
    return fra(modo, {3, 13, 23});
}

// The accompanying invoices being modified or deleted: not one whose e-invoice went out.
bool senzaFatturaElettronica(std::int32_t modo)
{
    return fra(modo, {4, 5, 14, 15, 16, 18});
}

// Operations 20 to 24 take the caption about the references of an issued invoice and list only
// sales. Operation 23 also counts as a delivery note, so both tests hold for it.
bool riferimenti(std::int32_t modo)
{
    return modo >= 20 && modo <= 24;
}

// The operations on registers that know no cause of transport.
bool senzaCausale(std::int32_t modo)
{
    return fra(modo, {4, 5, 6, 8, 14, 15, 16, 18, 19, 29, 30, 31, 32, 34, 35, 36});
}

QString nomeDeposito()
{
    return DEPOSITO_CORRENTE.RAGSOC.text().trimmed();
}

QString codiceDeposito()
{
    return QString::number(DEPOSITO_CORRENTE.INTER1);
}

// The register of an operation: its folder and its text in the caption; none
// for 6 and 10, which keep the register in use.
struct Registro {
    QString cartella;
    QString testo;
};

// The sets do not overlap, so the order of the tests is free. The deposit is read at the call:
// with deposit 2 current, operation 7 gives "DDT_2" and operation 16 "FATTURE_ACC_2".
std::optional<Registro> registroDi(std::int32_t modo)
{
    if (fra(modo, {1, 11, 21, 25}))
        return Registro{QStringLiteral("XAB"), QStringLiteral(" XAB")};
    if (fra(modo, {2, 12, 22, 26}))
        return Registro{QStringLiteral("DDT"), QStringLiteral(" DDT")};
    if (fra(modo, {3, 13, 23, 28}))
        return Registro{QStringLiteral("NOTE_CONS"), QStringLiteral(" Nota di Consegna")};
    if (fra(modo, {4, 14, 29, 34}))
        return Registro{QStringLiteral("FATTURE_XD"), QStringLiteral(" Fatture accompagnatorie su CARTA FISCALE")};
    if (fra(modo, {5, 15, 30, 35}))
        return Registro{QStringLiteral("FATTURE_ACC"),
                        QStringLiteral(" Fatture accompagnatorie su carta semplice dalla SEDE")};
    if (fra(modo, {7, 17, 20, 27}))
        return Registro{QStringLiteral("DDT_") + codiceDeposito(), QStringLiteral(" DDT dal deposito: ") + nomeDeposito()};
    if (fra(modo, {8, 19, 32}))
        return Registro{QStringLiteral("ORDINI"), QStringLiteral(" la registrazione di un Ordine ")};
    if (fra(modo, {9, 24, 33}))
        return Registro{QStringLiteral("PRO_FORMA"), QStringLiteral(" la registrazione di una Fattura Pro Forma ")};
    if (fra(modo, {16, 18, 31, 36}))
        return Registro{QStringLiteral("FATTURE_ACC_") + codiceDeposito(),
                        QStringLiteral(" Fatture accompagnatorie su carta semplice dal deposito: ") + nomeDeposito()};
    return std::nullopt;
}

// The caption's prefix, by MODO as the chooser sets it.
QString prefissoDi(std::int32_t modo)
{
    if (modo >= 34)
        return QStringLiteral("Nota di Credito di ");
    if (modo >= 25)
        return QStringLiteral("Stampa ");
    if (modo >= 11)
        return QStringLiteral("Cancella ");
    return QStringLiteral("Modifica ");
}

// The form a chosen document goes to; none for a printout or no operation.
QString formDi(std::int32_t modo)
{
    if (fra(modo, {1, 2, 7}))
        return QStringLiteral("FDOC_TRASPORTO");
    if (modo == 3)
        return QStringLiteral("FNOTA_CONSEGNA");
    if (fra(modo, {4, 5, 6, 16}))
        return QStringLiteral("FFAT_ACCOMPAGNATORIA");
    if (modo == 8)
        return QStringLiteral("FPROD_ORDINI");
    // 16 is left out of the range because it edits an invoice and has been answered above.
    // Operations 9, 10 and 24 match no test here and get an empty name, as the printouts do, so
    // consegna opens no form for them.
    if ((modo >= 11 && modo <= 15) || (modo >= 17 && modo <= 23))
        return QStringLiteral("FDOC_CANCELLA_TRASPORTO");
    if (modo >= 34 && modo <= 36)
        return QStringLiteral("FNC_CON_RIFERIMENTI");
    return {};
}

QString paginaManuale(std::int32_t modo)
{
    if (fra(modo, {1, 2, 7, 11, 12, 17, 20, 21, 22, 25, 26, 27}))
        return QStringLiteral("16");
    if (fra(modo, {3, 13, 23, 28}))
        return QStringLiteral("17");
    if (fra(modo, {4, 5, 14, 15, 16, 18, 29, 30, 31, 34, 35, 36}))
        return QStringLiteral("18");
    return {};
}

QString notaDi(const REC_DOCUMENTO& d)
{
    return QStringLiteral("Nota ") + d.RIFERIMENTO.text().trimmed() + QStringLiteral(" del ")
           + files::formatDayCount(d.DATA_RIFERIMENTO);
}

// The blank is added even when one side is empty, so a missing field leaves a doubled or trailing
// blank in the text.
QString unisci(const QString& a, const QString& b)
{
    return a + QLatin1Char(' ') + b;
}

} // namespace doc_scegli_movimento

namespace dati {

// The number is padded to five digits, so that 42 reads "00042"; a longer number such as 123456 is
// kept whole. Delivery notes show their reference number and date where other documents show the
// causal. An unknown causal gives an empty word, since value() returns an empty string outside the
// list.
QString RIGA_TRASPORTO(const REC_DOCUMENTO& d, std::int32_t modoScelta)
{
    namespace k = doc_scegli_movimento;
    const auto t = [](const auto& campo) { return campo.text().trimmed(); };
    const QString causa = k::notaDiConsegna(modoScelta) ? k::notaDi(d) : k::CAUSE().value(d.CAUSALE);
    return RIGA_SCELTA(QString::number(d.NUMERO).rightJustified(k::LARGHEZZA_NUMERO, QLatin1Char('0'))
                           + QStringLiteral(" del ") + files::formatDayCount(d.DATA) + QLatin1Char(' ') + causa
                           + QLatin1Char(' ') + k::unisci(k::unisci(k::unisci(t(d.RAGIONE_SOCIALE), t(d.DENOMINAZIONE_2)),
                                                                   t(d.PARTITA_IVA)),
                                                          t(d.CODICE_FISCALE)),
                       d.ID);
}

QStringList ELENCA_TRASPORTI(const FiltroTrasporti& filtro, const QString& registro)
{
    namespace k = doc_scegli_movimento;
    const std::int32_t modo = filtro.modoScelta;
    // True for a document to leave out; one reason is enough. With "Solo da fatturare" ticked, a
    // sale linked to invoice 8 is dropped, and so is a transfer of causal 2 even if unlinked.
    // Operation 8 hides the orders that already have a linked number, and operations 20 to 24 drop
    // whatever is not a sale, whichever causal the filter holds.
    const auto lascia = [&](const REC_DOCUMENTO& r) {
        return (k::senzaFatturaElettronica(modo) && !CAMPO_VUOTO(r.PROGRESSIVO_INVIO.text()))
               || (filtro.causa != k::TUTTE && filtro.causa != r.CAUSALE)
               || (filtro.soloDaFatturare && (r.NUMERO_COLLEGATO != 0 || r.CAUSALE != k::VENDITA))
               || (k::riferimenti(modo) && r.CAUSALE != k::VENDITA) || (modo == 8 && r.NUMERO_COLLEGATO > 0);
    };
    return ELENCA_REGISTRO(
        registro, [&](const REC_DOCUMENTO& r) { return !lascia(r); },
        [modo](const REC_DOCUMENTO& d) { return RIGA_TRASPORTO(d, modo); }, QStringLiteral("DOCTRASPORTO"));
}

} // namespace dati

// The row text and the manual page are lambdas that ask for the operation when called, so one form
// serves every operation without being rebuilt. BINFO is looked up by object name among the
// children, which works only because the base constructor has already run; the name must stay in
// step with the button's.
TFDOC_SCEGLI_MOVIMENTO::TFDOC_SCEGLI_MOVIMENTO()
    : TFSCELTA_DOCUMENTO(
          QStringLiteral("FDOC_SCEGLI_MOVIMENTO"), QStringLiteral("DOCTRASPORTO"),
          [this](const REC_DOCUMENTO& d) { return dati::RIGA_TRASPORTO(d, operazione()); },
          {BOTTONE_INFO(nullptr, [this] { return doc_scegli_movimento::paginaManuale(operazione()); })})
    , BINFO(findChild<QPushButton*>(QStringLiteral("BINFO")))
{
    CAUSAL = ui::named(new ui::RadioGroup(QStringLiteral(" Causale "), doc_scegli_movimento::CAUSE(), 3, this),
                       "CAUSAL");
    CAUSAL->setItemIndex(doc_scegli_movimento::TUTTE);
    DAFATTURARE = ui::named(new QCheckBox(QStringLiteral("Solo da fatturare"), this), "DAFATTURARE");
    // under the year, above the list
    auto* colonna = static_cast<QBoxLayout*>(layout());
    // Index 0 is the year, so these two go to 1 and 2 and push the list down. The cast is
    // unchecked: the base form must keep a box layout with the year first.
    colonna->insertWidget(1, CAUSAL);
    colonna->insertWidget(2, DAFATTURARE);
    ui::setFocusOrder({LANNO, CAUSAL, DAFATTURARE, CELENCO, BCONF, caperto, BLISTA, BABBAN});

    connect(CAUSAL, &ui::RadioGroup::itemClicked, this, [this] { CAUSALClick(); });
    connect(DAFATTURARE, &QCheckBox::clicked, this, [this] { DAFATTURAREClick(); });
}

void TFDOC_SCEGLI_MOVIMENTO::FormShow()
{
    const bool causale = !doc_scegli_movimento::senzaCausale(MODO_SCELTA);
    // elenca reads both filters even when they are hidden, so they are made neutral for registers
    // without a causal. This comes before the base FormShow, so that anything it sets off already
    // finds them neutral.
    if (!causale) {
        CAUSAL->setItemIndex(doc_scegli_movimento::TUTTE);
        DAFATTURARE->setChecked(false);
    }
    CAUSAL->setVisible(causale);
    DAFATTURARE->setVisible(causale);
    TFSCELTA_DOCUMENTO::FormShow();
}

// Brings the form in line with the current operation. For 6 and 10 registroDi gives nothing, and
// the folder and caption text of the operation before are kept on purpose, so these two depend on
// an earlier one having set them.
void TFDOC_SCEGLI_MOVIMENTO::IMPOSTA_OPERAZIONE()
{
    namespace k = doc_scegli_movimento;
    const std::int32_t modo = operazione();
    // A deposit's accompanying invoice is edited as operation 6, while the register is still taken
    // from 16. The same replacement makes the caption begin with "Modifica " and not "Cancella ".
    MODO = modo == 16 ? 6 : modo;
    if (const auto r = k::registroDi(modo)) {
        m_cartella = r->cartella;
        m_testoRegistro = r->testo;
    }
    setWindowTitle(k::riferimenti(modo) ? QStringLiteral("Riferimenti della fattura emessa ")
                                        : k::prefissoDi(MODO) + m_testoRegistro);
    // Enabled first, because an earlier operation may have locked it. Operation 23 satisfies both
    // tests below and takes the first, so its filter shows "Tutte", yet the list still holds only
    // sales through the test in ELENCA_TRASPORTI.
    CAUSAL->setEnabled(true);
    if (k::fra(modo, {3, 13, 23, 28})) {
        CAUSAL->setItemIndex(k::TUTTE);
        CAUSAL->setEnabled(false);
    } else if (k::riferimenti(modo)) {
        CAUSAL->setItemIndex(k::VENDITA);
        CAUSAL->setEnabled(false);
    }
    filtriCambiati();
}

void TFDOC_SCEGLI_MOVIMENTO::filtriCambiati()
{
    namespace k = doc_scegli_movimento;
    // "Solo da fatturare" accepts only sales, so with any other causal it would leave an empty
    // list; it is then disabled and unticked.
    const bool daFatturare = CAUSAL->itemIndex() == k::VENDITA || CAUSAL->itemIndex() == k::TUTTE;
    DAFATTURARE->setEnabled(daFatturare);
    if (!daFatturare)
        DAFATTURARE->setChecked(false);
    // The comparison is with the filters of the last listing, not of the last click, so returning
    // to the same choice does not discard a list that still fits. It must follow the unticking
    // above, which can itself change the filter.
    if (CAUSAL->itemIndex() != m_causaElencata || DAFATTURARE->isChecked() != m_daFatturareElencato)
        DIMENTICA_ELENCO();
}

// The outdated list is dropped before loading is asked for; the other way round, rows of the old
// causal could stay on view.
void TFDOC_SCEGLI_MOVIMENTO::CAUSALClick()
{
    filtriCambiati();
    CARICA_ELENCO();
}

void TFDOC_SCEGLI_MOVIMENTO::DAFATTURAREClick()
{
    filtriCambiati();
    CARICA_ELENCO();
}

QString TFDOC_SCEGLI_MOVIMENTO::cartella() const
{
    return m_cartella;
}

// The filters are recorded here, at the moment of reading, since filtriCambiati relies on them to
// tell whether the list is out of date. The wait cursor lasts until the rows have been built.
QStringList TFDOC_SCEGLI_MOVIMENTO::elenca()
{
    m_causaElencata = CAUSAL->itemIndex();
    m_daFatturareElencato = DAFATTURARE->isChecked();
    ui::WaitCursor attesa;
    return dati::ELENCA_TRASPORTI({operazione(), m_causaElencata, m_daFatturareElencato}, registro());
}

// Builds five lines of text: the document, its names, its tax codes, and the five destination
// fields split two and three. Unlike in the list row, the causal is the wording held in the
// document's general data.
QString TFDOC_SCEGLI_MOVIMENTO::dettagli(const REC_DOCUMENTO& d, const REC_DATI_DOCUMENTO& g)
{
    namespace k = doc_scegli_movimento;
    const auto t = [](const auto& campo) { return campo.text(); };
    const QString causa = k::notaDiConsegna(operazione()) ? k::notaDi(d) : t(g.CAUSALE);
    return QStringList{QStringLiteral("Data ") + files::formatDayCount(d.DATA) + QStringLiteral(" n. ")
                           + QString::number(d.NUMERO) + QLatin1Char(' ') + causa,
                       k::unisci(t(d.RAGIONE_SOCIALE), t(d.DENOMINAZIONE_2)),
                       k::unisci(t(d.PARTITA_IVA), t(d.CODICE_FISCALE)),
                       k::unisci(t(g.DESTINAZIONE[0]), t(g.DESTINAZIONE[1])),
                       k::unisci(k::unisci(t(g.DESTINAZIONE[2]), t(g.DESTINAZIONE[3])), t(g.DESTINAZIONE[4]))}
        .join(QLatin1Char('\n'));
}

void TFDOC_SCEGLI_MOVIMENTO::consegna()
{
    const std::int32_t modo = operazione();
    CONSEGNA_SCELTO();
    // The printout goes through a temporary file holding just the chosen document. Operations 25
    // to 28 use the transport layout and 29 to 32 the one of accompanying invoices; no form is
    // opened afterwards.
    if (modo >= 25 && modo <= 32) {
        files::writeRecords(FILE_TEMP(QStringLiteral("DOCUMENTO_TRASPORTO.DAT")), std::vector<REC_DOCUMENTO>{DOCUMENTO});
        if (modo <= 28)
            FDOC_STAMPA_TRASPORTO::BSTAMPAClick();
        else
            FFAT_STAMPA_ACCOMPAGNATORIA::BSTAMPAClick();
        return;
    }
    // MODO is changed before the form opens, so that the form finds the new number. formDi still
    // receives the original one: given 17 in place of 8, it would name the deletion form and not
    // the one for orders.
    if (modo == 7)
        MODO = 10;
    else if (modo == 8)
        MODO = 17;
    const QString form = doc_scegli_movimento::formDi(modo);
    if (!form.isEmpty())
        MOSTRA_FORM(form);
}

void TFDOC_SCEGLI_MOVIMENTO::BCONFClick()
{
    if (!scelto())
        return;
    // Taken before consegna runs, because consegna can change MODO, and the decisions below
    // concern the operation that was confirmed.
    const std::int32_t modo = operazione();
    OPERAZIONE_PROTETTA([this] { consegna(); });
    // a document modified, deleted or given its invoice shows its new state
    const bool rileggi = modo >= 1 && modo <= 23;
    // For operations 7, 8, 9 and 16 a tick on caperto closes the chooser after the hand-over. In
    // the other cases it stays open, and the list is marked for rereading only for operations 1 to
    // 23, since printouts and credit notes are not in that range.
    if (caperto->isChecked() && doc_scegli_movimento::fra(modo, {7, 8, 9, 16})) {
        accept();
        return;
    }
    DOPO_CONFERMA(rileggi);
}

void MOSTRA_DOC_SCEGLI_MOVIMENTO()
{
    ui::Form::instance<TFDOC_SCEGLI_MOVIMENTO>().showModal();
}
