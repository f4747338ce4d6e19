/*
 * Turns the ticked orders of one customer into a single outgoing document. FormShow picks the
 * descriptor from MODO, PREPARA_APERTURA resets the page and collects the open orders, and the
 * choice of a customer fills the check list and the destination. Each change of the ticks has the
 * lines composed anew, which also sets the reference, the source deposit and both totals. The
 * checks then copy the fields into the shared document records before SALVA carries out the
 * delivery. The steps pass their data through work files and globals, so their order matters.
 */
#include "transport/UPROD_ORDINI_DOCUMENTO.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_FATTURA_PA.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/WaitCursor.h"
#include "sales/UKIT_ACCOMPAGNATORIA.h"
#include "sales/UKIT_DIFFERITA.h"
#include "transport/UKIT_EVASIONE_ORDINI.h"
#include "transport/stampa/UDOC_STAMPA_TRASPORTO.h"
#include "transport/stampa/UKIT_IMPOSTAZIONI_TRASPORTO.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTime>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr std::int32_t XAB = 1;
constexpr std::int32_t DDT = 2;
// Day counts are doubles, so two dates are compared with a margin of a tenth of a day:
// neighbouring days differ by 1 and are still told apart.
constexpr double TOLLERANZA_FINO_AL = 0.1;
constexpr double ZOOM_MINIMO = 50;
constexpr int LARGHEZZA_DESTINAZIONE = 420;

DocumentoDigitato evasione(std::int32_t tipo, const char* titolo, const char* registro, const char* documento)
{
    // The immediate invoice is the starting point and only the differences are set below, so a
    // change to FATTURA_IMMEDIATA also reaches these four documents wherever a field is not
    // overwritten.
    DocumentoDigitato d = FATTURA_IMMEDIATA();
    const bool fattura = tipo != XAB && tipo != DDT;
    d.nomeForm = "FPROD_ORDINI_DOCUMENTO";
    d.titolo = QString::fromUtf8(titolo);
    d.tipo = tipo;
    d.cartellaRegistro = registro;
    d.numerazioneImpostazioni = fattura;
    d.conCausale = false;
    d.conPagamento = false;
    d.manuale = QString();
    d.pagine = {"TBS1", "TBS3", "TBS4", "TBS5"};
    d.righeDaDocumenti = true;
    d.conPdf = fattura;
    d.voceCausale = QStringLiteral("Causale: ");
    d.datiFatturaPaDitta = false;
    d.stampa = QStringLiteral("Dopo la conferma stampa ") + QString::fromLatin1(documento);
    d.anteprima = QStringLiteral("Anteprima ") + QString::fromLatin1(documento);
    // a line typed here: "-" and its id, class 4, its quantity editable, deletable
    d.righe = [](RegoleRighe& regole) {
        regole.notaQuantita = QStringLiteral("(le quantità e gli omaggi possono essere modificate solo nell'ordine)");
        regole.digitata = [](const REC_DETTAGLIO& r) { return dati::RIGA_DIGITATA(r); };
        // The code is made from the id, so the id must be set before this runs: id 7 gives "-7".
        regole.rigaNuova = [](REC_DETTAGLIO& nuova) {
            nuova.CODICE.setText(QStringLiteral("-") + QString::number(nuova.ID));
            nuova.TIPO_ARTICOLO = TIPO_ARTICOLO::SV;
        };
    };
    return d;
}

double oggi()
{
    return files::dayCountFromDate(QDate::currentDate());
}

// Each kind other than 1 and 2 counts as an invoice; a new transport kind would have to be added
// here and in evasione.
bool tipoFattura(std::int32_t tipo)
{
    return tipo != XAB && tipo != DDT;
}

} // namespace

const DocumentoDigitato& EVASIONE_CON_XAB()
{
    static const DocumentoDigitato d = evasione(XAB, "XAB sede", "XAB", "XAB");
    return d;
}

const DocumentoDigitato& EVASIONE_CON_DDT()
{
    static const DocumentoDigitato d = evasione(DDT, "DDT sede", "DDT", "DDT");
    return d;
}

const DocumentoDigitato& EVASIONE_CON_FATTURA_FISCALE()
{
    static const DocumentoDigitato d =
        evasione(4, "Fattura Accompagnatoria su CARTA FISCALE - merce accantonata già ordinata", "FATTURE_XD", "Fattura");
    return d;
}

const DocumentoDigitato& EVASIONE_CON_FATTURA_SEMPLICE()
{
    static const DocumentoDigitato d =
        evasione(5, "Fattura Accompagnatoria su CARTA SEMPLICE - merce accantonata già ordinata", "FATTURE_ACC", "Fattura");
    return d;
}

// The base needs a descriptor at construction, so the DDT one serves until FormShow selects the
// one for MODO. The TBS pointers are other names for the base's pages, and their numbers do not
// match: TBS4 is TabSheet4 while TBS5 is TabSheet3. TBS2 is the one page made here.
TFPROD_ORDINI_DOCUMENTO::TFPROD_ORDINI_DOCUMENTO()
    : TFDOCUMENTO_VIAGGIANTE(EVASIONE_CON_DDT())
{
    TBS1 = TabSheet1;
    TBS3 = TabSheet2;
    TBS4 = TabSheet4;
    TBS5 = TabSheet3;
    TBS2 = ui::named(new QWidget, "TBS2");
    // Inserted at index 1, the orders page moves the later pages on by one, which is why the
    // base's navigation buttons get new captions below.
    PCBOLLA->insertTab(1, TBS2, QStringLiteral("Ordini da evadere"));

    costruisciDatiGenerali();
    costruisciOrdini();
    costruisciDettagli();
    COSTRUISCI_SPEDIZIONE(TBS5, QStringLiteral("Data e ora inizio trasporto"), true);

    BDAPAG3APAG2->setText(QStringLiteral("Pagina 2"));
    DAPAG3APAG4->setText(QStringLiteral("Pagina 4"));
    BitBtn2->setText(QStringLiteral("Pagina 3"));
    BDAPAG2APAG3->setText(QStringLiteral("Pagina 5"));
    DAPAG5A4->setText(QStringLiteral("Precedente"));
}

void TFPROD_ORDINI_DOCUMENTO::costruisciDatiGenerali()
{
    CANNOPREC = ui::named(new QCheckBox(QStringLiteral("anche anno scorso"), TBS1), "CANNOPREC");
    RIGA_CLIENTE->insertWidget(1, CANNOPREC);
    connect(CANNOPREC, &QCheckBox::clicked, this, [this] { CANNOPRECClick(); });

    ui::FieldColumn c(CAMPI_DATI_GENERALI);
    DESTIN = c.add(new QPlainTextEdit(TBS1), "DESTIN", QStringLiteral("Luogo di destinazione"));
    DESTIN->setFixedSize(LARGHEZZA_DESTINAZIONE, 90);
    DESTIN->setTabChangesFocus(true);
    BDESTIN = ui::makeButton(TBS1, "BDESTIN", QStringLiteral("Scegli la destinazione"), ui::Focus::None);
    connect(BDESTIN, &QPushButton::clicked, this, [this] { BDESTINClick(); });
    c.beside({BDESTIN});
    EDESTIN = CASELLA_DI_LETTURA(c, "EDESTIN", LARGHEZZA_DESTINAZIONE, 100, QStringLiteral("Indirizzo di consegna"));
}

void TFPROD_ORDINI_DOCUMENTO::costruisciOrdini()
{
    CBOLLE = ui::named(new ui::CheckList(TBS2), "CBOLLE");
    CBOLLE->setMinimumSize(500, 200);
    // itemChanged fires for changes made by code as well as by the user, so code that fills or
    // ticks the list blocks the signals first; otherwise each item would start a composition.
    connect(CBOLLE, &QListWidget::itemChanged, this, [this] { CBOLLEClickCheck(); });

    auto* campi = new QWidget(TBS2);
    auto* colonna = new QFormLayout(campi);
    ui::FieldColumn c(colonna);
    FINOAL = c.date("FINOAL", QStringLiteral("Ordini registrati fino al"));
    ui::onExit(FINOAL, [this] { FINOALExit(); });
    TOTALEIVATO2 = c.text("TOTALEIVATO2", QStringLiteral("Totale Ivato"), 140, 20);
    TOTALEIVATO2->setReadOnly(true);
    TOTALEIVATO2->setFocusPolicy(Qt::NoFocus);
    // the reference, the VAT collectability and the causal of the general data stand here
    for (QWidget* campo : std::initializer_list<QWidget*>{NOTRIF, ESIIVA, CAUTRA})
        ui::moveRow(CAMPI_DATI_GENERALI, campo, colonna);
    COSTRUISCI_TRASPORTO(colonna);

    auto* layout = new QVBoxLayout(TBS2);
    layout->addWidget(CBOLLE, 1);
    layout->addLayout(ui::buttonRow(TBS2, {{&BTUTTI, "BTUTTI", QStringLiteral("Tutti"), [this] { BTUTTIClick(); }},
                                           {&BNESSUNO, "BNESSUNO", QStringLiteral("Nessuno"),
                                            [this] { BNESSUNOClick(); }},
                                           ui::stretch()}));
    layout->addWidget(campi);
    layout->addLayout(ui::buttonRow(
        TBS2, {{&BORDINIAPAG1, "BORDINIAPAG1", QStringLiteral("Pagina 1"), [this] { PAGINA_PRECEDENTE(); }},
               {&BORDINIAPAG3, "BORDINIAPAG3", QStringLiteral("Pagina 3"), [this] { PAGINA_SEGUENTE(); }},
               ui::stretch()}));
}

void TFPROD_ORDINI_DOCUMENTO::costruisciDettagli()
{
    TOTALEIVATO3 = ui::named(new ui::TextEdit(TBS3), "TOTALEIVATO3");
    TOTALEIVATO3->setReadOnly(true);
    TOTALEIVATO3->setFocusPolicy(Qt::NoFocus);
    TOTALEIVATO3->setMaximumWidth(140);
    QHBoxLayout* riga = ui::buttonRow(TBS3, {BOTTONE_ABBUONO(&SpeedButton5, "SpeedButton5"), ui::stretch()});
    riga->addWidget(new QLabel(QStringLiteral("Totale Ivato"), TBS3));
    riga->addWidget(TOTALEIVATO3);
    AGGIUNGI_RIGA_DETTAGLI(riga);
}

void TFPROD_ORDINI_DOCUMENTO::FormShow()
{
    m_avvisoDatiFatturaPa.clear();
    switch (MODO) {
    // MODO 1, 4 and 5 have their own case; 2 and any other value open the DDT.
    case XAB:
        SCEGLI_DOCUMENTO(EVASIONE_CON_XAB());
        break;
    case 4:
        SCEGLI_DOCUMENTO(EVASIONE_CON_FATTURA_FISCALE());
        break;
    case 5:
        SCEGLI_DOCUMENTO(EVASIONE_CON_FATTURA_SEMPLICE());
        break;
    default:
        SCEGLI_DOCUMENTO(EVASIONE_CON_DDT());
        break;
    }
    const bool fattura = tipoFattura(documento().tipo);
    BANTE->setText(documento().anteprima);
    cstampa->setText(documento().stampa);
    PCBOLLA->setTabVisible(PCBOLLA->indexOf(TBS4), fattura);
    OPERAZIONE_PROTETTA([] {
        dati::PREPARA_SERVIZI();
        // The list of orders to deliver starts empty, so that ticks from an earlier opening cannot
        // count as a selection in CONTROLLA_E_RIEPILOGA.
        files::writeRecords(dati::FILE_DAEVADERE(), std::vector<REC_DOCUMENTO>{});
    });
    // The base runs last because the descriptor, the captions and the work files must be in place
    // before it opens the document.
    TFDOCUMENTO_VIAGGIANTE::FormShow();
}

void TFPROD_ORDINI_DOCUMENTO::PREPARA_APERTURA(bool)
{
    const bool fattura = tipoFattura(documento().tipo);
    DEPOSITO_DOCUMENTO = 0;
    // the settings of the kind: the invoices' numbering, the amounts printed, the note
    OPERAZIONE_PROTETTA([this] { IMPOSTAZIONI_FATTURE = dati::LEGGI_IMPOSTAZIONI_TRASPORTO(documento().tipo); });
    // The zoom has a floor of 50: a stored 0 becomes 50, while 80 stays 80.
    IMPOSTAZIONI_FATTURE.DOUBL[0] = std::max(IMPOSTAZIONI_FATTURE.DOUBL[0], ZOOM_MINIMO);
    // CHIRIF has two readings. For an invoice, 1 turns on the single numbering; for an XAB or a
    // DDT, 1 preselects the second entry of STADOC.
    NUMERAZIONE_UNICA = fattura && IMPOSTAZIONI_FATTURE.CHIRIF == 1;
    NOTDOC->setText(IMPOSTAZIONI_FATTURE.STR250.text().trimmed());
    STADOC->setVisible(!fattura);
    STADOC->setItemIndex(!fattura && IMPOSTAZIONI_FATTURE.CHIRIF == 1 ? 1 : 0);
    CAUTRA->setText(QStringLiteral("Vendita"));
    CANNOPREC->setChecked(false);
    // No customer counts as loaded, so the first choice passes the guards of elencaOrdini and
    // caricaDestinazione even when it is the same customer as at the last opening.
    m_clienteCaricato = -1;
    m_finoAl = DOCUMENTO.DATA;
    FINOAL->setDayCount(DOCUMENTO.DATA);
    {
        const QSignalBlocker blocco(CBOLLE);
        CBOLLE->clear();
    }
    DESTIN->clear();
    EDESTIN->clear();
    TOTALEIVATO2->clear();
    TOTALEIVATO3->clear();
    raccogliOrdini();
}

void TFPROD_ORDINI_DOCUMENTO::raccogliOrdini()
{
    const ui::WaitCursor attesa;
    OPERAZIONE_PROTETTA([this] { dati::RACCOGLI_ORDINI(DOCUMENTO.DATA, CANNOPREC->isChecked()); });
}

// Refills the check list only when the customer or the limit date has changed, because a refill
// loses the ticks. An unreadable date counts as today. With the same customer, a move from day
// 45000 to 45001 differs by 1, more than the margin, and reloads; leaving the field untouched does
// not. The customer is compared here but recorded in caricaDestinazione.
void TFPROD_ORDINI_DOCUMENTO::elencaOrdini()
{
    const double finoAl = FINOAL->dayCount().value_or(oggi());
    if (ID_CLIENTE == m_clienteCaricato && std::fabs(finoAl - m_finoAl) <= TOLLERANZA_FINO_AL)
        return;
    m_finoAl = finoAl;
    std::vector<REC_DOCUMENTO> ordini;
    OPERAZIONE_PROTETTA([&] { ordini = dati::ELENCA_ORDINI(ID_CLIENTE, finoAl); });
    {
        const QSignalBlocker blocco(CBOLLE);
        CBOLLE->clear();
        for (const REC_DOCUMENTO& ordine : ordini)
            CBOLLE->appendItem(dati::VOCE_ORDINE(ordine));
    }
    // the lines of another customer's orders go, and the edits made on them
    componi(false);
    // With nothing ticked componi returns before it refreshes anything, so the lines and the
    // totals are refreshed here.
    OPERAZIONE_PROTETTA([this] { RIGHE->ELENCA_DETTAGLI(); });
    mostraTotale();
}

// Passes the ticks by position: the first and third of three orders give true, false, true. The
// list must therefore keep the order in which ELENCA_ORDINI returned them. On failure the
// reference, the deposit and the totals shown stay as they were.
bool TFPROD_ORDINI_DOCUMENTO::componi(bool conMessaggio)
{
    std::vector<bool> spunte;
    for (int i = 0; i < CBOLLE->count(); ++i)
        spunte.push_back(CBOLLE->isChecked(i));
    dati::Composizione composizione;
    if (!OPERAZIONE_PROTETTA([&] { composizione = dati::COMPONI_ORDINI(spunte); }))
        return false;
    if (composizione.esito != dati::Composizione::COMPOSTA) {
        if (conMessaggio)
            ui::information(composizione.messaggio());
        return false;
    }
    // Each successful composition replaces the reference, including any text typed over it.
    NOTRIF->setText(composizione.riferimento);
    DEPOSITO_DOCUMENTO = composizione.deposito;
    OPERAZIONE_PROTETTA([this] { RIGHE->ELENCA_DETTAGLI(); });
    mostraTotale();
    return true;
}

void TFPROD_ORDINI_DOCUMENTO::mostraTotale()
{
    dati::Appoggio totale;
    // If the calculation fails, both fields keep their previous text instead of showing an empty
    // total.
    if (OPERAZIONE_PROTETTA([&] { totale = dati::TOTALE_DETTAGLI(ESIGIBILITA()); })) {
        TOTALEIVATO2->setText(totale.TOTALEIVATO2);
        TOTALEIVATO3->setText(totale.TOTALEIVATO3);
    }
}

void TFPROD_ORDINI_DOCUMENTO::caricaDestinazione()
{
    if (ID_CLIENTE == m_clienteCaricato)
        return;
    // Recorded before the files are read, so a failed read is not repeated until the customer
    // changes or DITTA_MODIFICATA resets the value.
    m_clienteCaricato = ID_CLIENTE;
    const REC_SEDE sede = SEDE_DITTA;
    OPERAZIONE_PROTETTA([&] {
        const auto primo = files::readRecords<REC_DOCUMENTO>(dati::FILE_ELENCO_SEL());
        if (!primo.empty()) {
            // The folder year comes from the order's own date, not from the new document's, so an
            // order of the previous year is looked up in its own archive.
            const QString generali =
                FILE_DEL_DOCUMENTO(files::joinPath(CARTELLA_BASE, ANNO_DI(primo.front().DATA)),
                                   QStringLiteral("ORDINI"), primo.front().ID, "DGD");
            const auto generaliOrdine = files::fileExists(generali)
                                            ? files::readRecords<REC_DATI_DOCUMENTO>(generali)
                                            : std::vector<REC_DATI_DOCUMENTO>{};
            if (!generaliOrdine.empty()) {
                REC_DATI_DOCUMENTO d = generaliOrdine.front();
                TOGLI_SPAZI_DATI_DOCUMENTO(d);
                NOTDOC->setText(d.NOTE.text());
                QStringList destinazione;
                for (const auto& riga : d.DESTINAZIONE)
                    destinazione << riga.text();
                // Only the empty lines at the end are dropped: a name, a blank and a street
                // followed by two blanks keep the first three lines.
                while (!destinazione.isEmpty() && destinazione.back().isEmpty())
                    destinazione.removeLast();
                DESTIN->setPlainText(destinazione.join(QLatin1Char('\n')));
                QStringList resa = dati::RESA_SALVATA(d);
                // an order stored without its delivery address: the one its
                // editor proposes for the customer
                if (resa.join(QString()).isEmpty())
                    resa = dati::LUOGO_PREDEFINITO(DOCUMENTO, DATI_DOCUMENTO, sede).resa;
                EDESTIN->setPlainText(resa.join(QLatin1Char('\n')));
                return;
            }
        }
        // Reached when no order is listed, or when the first one has no general data on file.
        MOSTRA_LUOGO(dati::LUOGO_DI_CONSEGNA(DOCUMENTO, DATI_DOCUMENTO, sede));
    });
}

QString TFPROD_ORDINI_DOCUMENTO::ELENCO_CLIENTI() const
{
    return dati::FILE_DITTE_RACCOLTA();
}

void TFPROD_ORDINI_DOCUMENTO::CLIENTE_SCELTO()
{
    // The order of these calls matters: caricaDestinazione records the customer as loaded, and if
    // it ran first elencaOrdini would see no change and leave the previous customer's orders in
    // the list.
    elencaOrdini();
    caricaDestinazione();
}

// The party corrected: its destination again; the orders ticked stay.
void TFPROD_ORDINI_DOCUMENTO::DITTA_MODIFICATA()
{
    // The reset lets caricaDestinazione past its guard. It records the same customer again at
    // once, so the next elencaOrdini finds no change and keeps the ticks.
    m_clienteCaricato = -1;
    caricaDestinazione();
}

void TFPROD_ORDINI_DOCUMENTO::CANNOPRECClick()
{
    // The date field is read first because the collection works from DOCUMENTO.DATA.
    LEGGI_DATA();
    raccogliOrdini();
}

void TFPROD_ORDINI_DOCUMENTO::FINOALExit()
{
    if (!IGNORA())
        elencaOrdini();
}

void TFPROD_ORDINI_DOCUMENTO::CBOLLEClickCheck()
{
    componi(true);
}

void TFPROD_ORDINI_DOCUMENTO::spuntaTutti(bool spuntati)
{
    {
        // With the signals blocked, ticking twenty orders leads to one composition after the block
        // instead of one for each item.
        const QSignalBlocker blocco(CBOLLE);
        CBOLLE->setAllChecked(spuntati);
    }
    componi(true);
}

void TFPROD_ORDINI_DOCUMENTO::BTUTTIClick()
{
    spuntaTutti(true);
}

void TFPROD_ORDINI_DOCUMENTO::BNESSUNOClick()
{
    spuntaTutti(false);
}

// The lines page: the header checked by the base, then the lines of the ticked
// orders; a composition that fails sends the user back to the general data.
void TFPROD_ORDINI_DOCUMENTO::DETTAGLI_ENTRATI()
{
    if (!componi(true)) {
        MOSTRA_PAGINA(TBS1);
        DATDOC->setFocus();
    }
}

void TFPROD_ORDINI_DOCUMENTO::DETTAGLI_CAMBIATI()
{
    mostraTotale();
}

void TFPROD_ORDINI_DOCUMENTO::SpeedButton5Click()
{
    CALCOLA_ABBUONO_DETTAGLI();
}

QWidget* TFPROD_ORDINI_DOCUMENTO::PRIMO_CAMPO_RIEPILOGO() const
{
    return BCONF;
}

bool TFPROD_ORDINI_DOCUMENTO::CONTROLLA_DATI_GENERALI()
{
    // A failed base check ends the method only when IGNORA also holds. Otherwise the fields are
    // still copied into DATI_DOCUMENTO, and the failure is carried on through CONTROLLO_FALLITO.
    if (!TFDOCUMENTO_VIAGGIANTE::CONTROLLA_DATI_GENERALI() && IGNORA())
        return false;
    bool superato = !CONTROLLO_FALLITO;
    m_trasporto->LEGGI(DATI_DOCUMENTO);
    dati::SCRIVI_DESTINAZIONE(DESTIN->toPlainText().split(QLatin1Char('\n')),
                              EDESTIN->toPlainText().split(QLatin1Char('\n')), DATI_DOCUMENTO);
    const bool conCliente = DOCUMENTO.CODICE_DITTA == ID_CLIENTE && ID_CLIENTE > 0;
    // an invoice needs the party's e-invoice data; a transport document only warns
    if (conCliente && superato && !CONTROLLA_DATI_FATTURA_PA(DOCUMENTO, DATI_DOCUMENTO, QLatin1Char('R'))) {
        if (tipoFattura(documento().tipo)) {
            ui::information(PERCORSO_ELENCO);
            superato = false;
        } else if (PERCORSO_ELENCO != m_avvisoDatiFatturaPa) {
            m_avvisoDatiFatturaPa = PERCORSO_ELENCO;
            ui::information(PERCORSO_ELENCO);
        }
    } else if (superato) {
        m_avvisoDatiFatturaPa.clear();
    }
    // The shared flag is written back because the e-invoice check may have turned a passed base
    // check into a failed one.
    CONTROLLO_FALLITO = !superato;
    return superato;
}

bool TFPROD_ORDINI_DOCUMENTO::CONTROLLA_E_RIEPILOGA()
{
    if (!TFDOCUMENTO_VIAGGIANTE::CONTROLLA_E_RIEPILOGA())
        return false;
    // An invoice always gets state 0. For the transport documents a selector with nothing chosen
    // gives -1, which is raised to 0.
    DOCUMENTO.STATO_DOCUMENTO = tipoFattura(documento().tipo) ? 0 : std::max(STADOC->itemIndex(), 0);
    m_spedizione->LEGGI(DATI_DOCUMENTO);
    // nothing is delivered without the lines of a ticked order
    bool dagliOrdini = false;
    OPERAZIONE_PROTETTA([&] {
        const auto ordini = files::readRecords<REC_DOCUMENTO>(dati::FILE_DAEVADERE());
        // A line counts when its quantity and gifts together exceed zero and it was not typed
        // here: quantity 0 with 2 gifts is enough, while a document holding only typed lines is
        // refused.
        for (const REC_DETTAGLIO& r : files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO()))
            dagliOrdini = dagliOrdini || (!ordini.empty() && r.QUANTITA + r.OMAGGI > 0 && !dati::RIGA_DIGITATA(r));
    });
    if (!dagliOrdini) {
        CONTROLLO_FALLITO = true;
        ui::information(QStringLiteral("Seleziona almeno un ordine"));
        return false;
    }
    return true;
}

void TFPROD_ORDINI_DOCUMENTO::STAMPA()
{
    // The choice goes by the kind in the document record, not by the descriptor of the form.
    if (tipoFattura(DOCUMENTO.TIPO))
        TFDOCUMENTO_VIAGGIANTE::STAMPA();
    else
        FDOC_STAMPA_TRASPORTO::BSTAMPAClick();
}

bool TFPROD_ORDINI_DOCUMENTO::SALVA()
{
    // The result goes back to the base unchanged, so a delivery that fails counts as a failed
    // save.
    return dati::EVADI_ORDINI();
}

void MOSTRA_PROD_ORDINI_DOCUMENTO()
{
    ui::Form::instance<TFPROD_ORDINI_DOCUMENTO>().showModal();
}
