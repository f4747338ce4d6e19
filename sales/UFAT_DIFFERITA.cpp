/*
 * Turns a customer's delivery documents into one deferred invoice, in three stages.
 * RACCOGLI_DOCUMENTI gathers documents for the invoice date and the previous-year choice,
 * ELENCA_DOCUMENTI lists those of the current customer up to the FINOAL date, and COMPONI_DETTAGLI
 * makes the invoice lines and total from the ticked entries. Each stage works on what the one
 * before it left, so the date, customer and tick handlers start again from the stage their change
 * affects. The work itself is done by functions in dati; the form passes them settings and ticks
 * and shows the result.
 */
#include "sales/UFAT_DIFFERITA.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_FORM.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/WaitCursor.h"

#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The invoice date a gathering stays valid for.
constexpr double TOLLERANZA_RACCOLTA = 0.1;
constexpr std::int32_t FATTURA_DI_XAB = 1;
constexpr std::int32_t FATTURA_DI_DDT = 2;

// The immediate invoice's texts and fields, without its causal radio.
DocumentoDigitato differita(std::int32_t tipo, const char* titolo, const char* registro)
{
    DocumentoDigitato d = FATTURA_IMMEDIATA();
    d.nomeForm = "FFAT_DIFFERITA";
    d.titolo = QString::fromUtf8(titolo);
    d.tipo = tipo;
    d.cartellaRegistro = registro;
    d.conCausale = false;
    d.manuale = QStringLiteral("19");
    // The names given to the four pages of the base class. TBS2 is not among them because the
    // constructor adds it.
    d.pagine = {"TBS1", "TBS3", "TBS4", "TBS5"};
    d.righeDaDocumenti = true;
    // the kind the exchange system asks of a deferred invoice since 2021
    d.tipoDocumentoFe = QStringLiteral("TD24");
    d.tipoDocumentoFeSenzaCodice = QStringLiteral("TD01");
    return d;
}

double oggi()
{
    // A day count, the same scale as DOCUMENTO.DATA, so the two can be compared and exchanged.
    return files::dayCountFromDate(QDate::currentDate());
}

} // namespace

const DocumentoDigitato& FATTURA_DIFFERITA_XAB()
{
    static const DocumentoDigitato d =
        differita(FATTURA_DI_XAB, "Fattura differita di bolle XAB e Note di Consegna", "FATTURE_XAB");
    return d;
}

const DocumentoDigitato& FATTURA_DIFFERITA_DDT()
{
    static const DocumentoDigitato d = differita(FATTURA_DI_DDT, "Fattura differita di D.D.T. e Note di Consegna", "FATTURE_DDT");
    return d;
}

TFFAT_DIFFERITA::TFFAT_DIFFERITA()
    : TFDOCUMENTO_DIGITATO(FATTURA_DIFFERITA_DDT())
{
    // Second names for pages the base class has already made, not new widgets. The numbers do not
    // match: TabSheet4 is TBS4, but TabSheet3 is TBS5.
    TBS1 = TabSheet1;
    TBS3 = TabSheet2;
    TBS4 = TabSheet4;
    TBS5 = TabSheet3;
    TBS2 = ui::named(new QWidget, "TBS2");
    // Index 1 makes this the second page and moves the later ones on by one, which is why the
    // captions of the base class's page buttons are set again below.
    PCBOLLA->insertTab(1, TBS2, QStringLiteral("Documenti da fatturare"));

    CANNOPREC = ui::named(new QCheckBox(QStringLiteral("anche anno scorso"), TBS1), "CANNOPREC");
    RIGA_CLIENTE->insertWidget(1, CANNOPREC);
    // clicked answers to the user alone. The setChecked calls in FormShow do not emit it, so they
    // start no gathering of their own.
    connect(CANNOPREC, &QCheckBox::clicked, this, [this] { CANNOPRECClick(); });

    costruisciDocumenti();
    costruisciDettagli();

    // The page buttons name the page they lead to.
    BDAPAG3APAG2->setText(QStringLiteral("Pagina 2"));
    DAPAG3APAG4->setText(QStringLiteral("Pagina 4"));
    BitBtn2->setText(QStringLiteral("Pagina 3"));
    BDAPAG2APAG3->setText(QStringLiteral("Pagina 5"));
    DAPAG5A4->setText(QStringLiteral("Pagina 4"));
}

void TFFAT_DIFFERITA::costruisciDocumenti()
{
    CBOLLE = ui::named(new ui::CheckList(TBS2), "CBOLLE");
    CBOLLE->setMinimumSize(500, 250);
    // itemChanged also fires for changes made by code, so a method that fills or ticks the list
    // must block the signals and compose once at the end.
    connect(CBOLLE, &QListWidget::itemChanged, this, [this] { COMPONI_DETTAGLI(); });

    auto* campi = new QWidget(TBS2);
    ui::FieldColumn c(new QFormLayout(campi));
    FINOAL = c.date("FINOAL", QStringLiteral("documenti emessi fino al"));
    ui::onExit(FINOAL, [this] { FINOALExit(); });
    TOTALEIVATO2 = c.text("TOTALEIVATO2", QStringLiteral("Totale Ivato Fattura"), 140, 20);
    TOTALEIVATO2->setReadOnly(true);
    TOTALEIVATO2->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QVBoxLayout(TBS2);
    layout->addWidget(CBOLLE, 1);
    layout->addLayout(ui::buttonRow(TBS2, {{&BTUTTI, "BTUTTI", QStringLiteral("Tutti"), [this] { BTUTTIClick(); }},
                                           {&BNESSUNO, "BNESSUNO", QStringLiteral("Nessuno"),
                                            [this] { BNESSUNOClick(); }},
                                           ui::stretch()}));
    layout->addWidget(campi);
    layout->addLayout(ui::buttonRow(
        TBS2, {{&BDOCUMENTIAPAG1, "BDOCUMENTIAPAG1", QStringLiteral("Pagina 1"), [this] { PAGINA_PRECEDENTE(); }},
               {&BDOCUMENTIAPAG3, "BDOCUMENTIAPAG3", QStringLiteral("Pagina 3"), [this] { PAGINA_SEGUENTE(); }},
               ui::stretch(),
               BOTTONE_INFO(&SpeedButton3, QStringLiteral("19"), "SpeedButton3")}));
}

void TFFAT_DIFFERITA::costruisciDettagli()
{
    // Repeats the invoice total on the page of the lines; it is filled together with TOTALEIVATO2.
    TOTALEIVATO3 = ui::named(new ui::TextEdit(TBS3), "TOTALEIVATO3");
    TOTALEIVATO3->setReadOnly(true);
    TOTALEIVATO3->setFocusPolicy(Qt::NoFocus);
    TOTALEIVATO3->setMaximumWidth(140);
    QHBoxLayout* riga = ui::buttonRow(
        TBS3, {{&BCAMBIAIVA, "BCAMBIAIVA", QStringLiteral("Cambia l'aliquota IVA a tutti"),
                [this] { BCAMBIAIVAClick(); }, ui::Focus::None},
               {&BABBUONO, "BABBUONO", QStringLiteral("Calcola ABBUONO x Arr."), [this] { BABBUONOClick(); },
                ui::Focus::None},
               {&BANTEDETT, "BANTEDETT", QStringLiteral("Anteprima Fattura"), [this] { ANTEPRIMA(); },
                ui::Focus::None},
               ui::stretch()});
    riga->addWidget(new QLabel(QStringLiteral("Totale Ivato Fattura"), TBS3));
    riga->addWidget(TOTALEIVATO3);
    // above the stretch and the page buttons
    RIGHE->layout()->insertLayout(RIGHE->layout()->count() - 2, riga);
}

void TFFAT_DIFFERITA::FormShow()
{
    // The constructor could only assume the DDT kind. The descriptor is settled here, before the
    // base FormShow, and raccolta() and COMPONI_DETTAGLI later read the kind from it.
    SCEGLI_DOCUMENTO(MODO == FATTURA_DI_XAB ? FATTURA_DIFFERITA_XAB() : FATTURA_DIFFERITA_DDT());
    OPERAZIONE_PROTETTA([] { dati::PREPARA_SERVIZI(); });
    TFDOCUMENTO_DIGITATO::FormShow();

    // Stays set while code fills the fields and is released at the end, after the focus has been
    // placed.
    setUntouched(true);
    const bool modifica = DOCUMENTO_CORRENTE.ID > 0;
    BLISTA->setEnabled(!modifica);
    CANNOPREC->setChecked(false);
    FINOAL->setDayCount(oggi());
    TOTALEIVATO2->clear();
    TOTALEIVATO3->clear();
    if (modifica) {
        // Its own documents of December stay in a January invoice.
        OPERAZIONE_PROTETTA([this] {
            // If the lines cannot be read, the box stays unticked as set above.
            const auto righe = files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO());
            CANNOPREC->setChecked(dati::RIGHE_DI_ANNO_PRECEDENTE(righe, DOCUMENTO_CORRENTE.DATA));
        });
    } else {
        CAUTRA->setText(QStringLiteral("Vendita"));
        NOTDOC->setText(IMPOSTAZIONI_FATTURE.STR250.text().trimmed());
    }
    // Must come before the gathering, because raccolta() reads this date and the state of
    // CANNOPREC.
    m_dataRaccolta = DOCUMENTO.DATA;
    RACCOGLI_DOCUMENTI();
    ELENCA_DOCUMENTI();
    DATDOC->setFocus();
    setUntouched(false);
}

dati::Raccolta TFFAT_DIFFERITA::raccolta() const
{
    dati::Raccolta r;
    r.tipo = documento().tipo;
    // The date of the gathering, not the one in the field: DATDOCExit updates it when the date has
    // really changed.
    r.dataFattura = m_dataRaccolta;
    r.annoPrecedente = CANNOPREC->isChecked();
    // A saved invoice is identified by its number, date, kind and customer from
    // DOCUMENTO_CORRENTE, not from DOCUMENTO, which takes the date being typed. For a new invoice
    // the field stays unset.
    if (DOCUMENTO_CORRENTE.ID > 0)
        r.modifica = dati::FatturaDifferita{DOCUMENTO_CORRENTE.NUMERO, DOCUMENTO_CORRENTE.DATA, documento().tipo,
                                            DOCUMENTO_CORRENTE.CODICE_DITTA};
    return r;
}

QString TFFAT_DIFFERITA::esigibilita() const
{
    // Index 1 gives S and any other index gives I.
    return ESIIVA->itemIndex() == 1 ? QStringLiteral("S") : QStringLiteral("I");
}

void TFFAT_DIFFERITA::mostraTotale(const dati::Appoggio& appoggio)
{
    TOTALEIVATO2->setText(appoggio.TOTALEIVATO2);
    TOTALEIVATO3->setText(appoggio.TOTALEIVATO3);
    RIGHE->NDETT->setText(QString::number(appoggio.NDETT));
}

void TFFAT_DIFFERITA::RACCOGLI_DOCUMENTI()
{
    // Lives until the method returns, so the wait cursor covers the whole gathering.
    const ui::WaitCursor attesa;
    OPERAZIONE_PROTETTA([this] { dati::RACCOGLI_DOCUMENTI(raccolta()); });
}

void TFFAT_DIFFERITA::ELENCA_DOCUMENTI()
{
    // An empty or unreadable date counts as today.
    const double finoAl = FINOAL->dayCount().value_or(oggi());
    // Declared outside the guarded call: if that fails, the vector stays empty, the list is
    // cleared and the lines are composed from no documents.
    std::vector<dati::VoceElenco> voci;
    OPERAZIONE_PROTETTA([&] { voci = dati::ELENCA_DOCUMENTI(ID_CLIENTE, finoAl); });
    {
        // Without this, entries added to the list could set off COMPONI_DETTAGLI while it is still
        // half filled.
        const QSignalBlocker blocco(CBOLLE);
        CBOLLE->clear();
        for (const dati::VoceElenco& voce : voci)
            CBOLLE->appendItem(voce.testo, voce.spuntata);
    }
    COMPONI_DETTAGLI();
}

void TFFAT_DIFFERITA::COMPONI_DETTAGLI()
{
    // The ticks are passed by position: three entries with the second unticked give true, false,
    // true. The widget must therefore keep the order in which ELENCA_DOCUMENTI filled it; sorting
    // or filtering it would invoice the wrong documents.
    std::vector<bool> spunte;
    for (int i = 0; i < CBOLLE->count(); ++i)
        spunte.push_back(CBOLLE->isChecked(i));
    dati::Appoggio appoggio;
    // After a failure the totals already on screen are left alone.
    if (OPERAZIONE_PROTETTA([&] { appoggio = dati::COMPONI_DETTAGLI(documento().tipo, spunte, esigibilita()); }))
        mostraTotale(appoggio);
}

void TFFAT_DIFFERITA::DATDOCExit()
{
    if (IGNORA())
        return;
    TFDOCUMENTO_DIGITATO::DATDOCExit();
    // Without a valid date, neither the limit nor the gathering may change.
    if (!LEGGI_DATA())
        return;
    // The limit follows the invoice date, replacing a date typed there before.
    FINOAL->setDayCount(DOCUMENTO.DATA);
    // The dates are floating point day counts. Moving the invoice by one day gives a difference of
    // 1, above 0.1, and gathers again; leaving the field unchanged gives 0 and spares that work.
    if (std::fabs(DOCUMENTO.DATA - m_dataRaccolta) > TOLLERANZA_RACCOLTA) {
        m_dataRaccolta = DOCUMENTO.DATA;
        RACCOGLI_DOCUMENTI();
    }
    // Runs even without a new gathering, since FINOAL may have just changed.
    ELENCA_DOCUMENTI();
}

void TFFAT_DIFFERITA::FINOALExit()
{
    if (!IGNORA())
        ELENCA_DOCUMENTI();
}

void TFFAT_DIFFERITA::CANNOPRECClick()
{
    RACCOGLI_DOCUMENTI();
}

void TFFAT_DIFFERITA::spuntaTutti(bool spuntati)
{
    {
        // Blocked so that ticking twenty documents composes the lines once and not up to twenty
        // times.
        const QSignalBlocker blocco(CBOLLE);
        CBOLLE->setAllChecked(spuntati);
    }
    COMPONI_DETTAGLI();
}

void TFFAT_DIFFERITA::BTUTTIClick()
{
    spuntaTutti(true);
}

void TFFAT_DIFFERITA::BNESSUNOClick()
{
    spuntaTutti(false);
}

QString TFFAT_DIFFERITA::ELENCO_CLIENTI() const
{
    // Customers are chosen from the file of parties that belongs to the gathering, so the
    // gathering has to come first.
    return dati::FILE_DITTE_RACCOLTA();
}

void TFFAT_DIFFERITA::CLIENTE_SCELTO()
{
    // No new gathering is needed: the customer matters only when the documents are listed.
    ELENCA_DOCUMENTI();
}

// A party abroad has no recipient code of the exchange system.
void TFFAT_DIFFERITA::DESTINATARIO_DALLA_SEDE(const REC_SEDE& sede)
{
    // The base class goes first, so that the code set below is the one that remains. Seven X are
    // what the exchange system expects for a recipient abroad.
    TFDOCUMENTO_DIGITATO::DESTINATARIO_DALLA_SEDE(sede);
    if (sede.AREASO > 0)
        CODELE->setText(QStringLiteral("XXXXXXX"));
}

void TFFAT_DIFFERITA::DETTAGLI_ENTRATI()
{
    COMPONI_DETTAGLI();
}

// The line editor has listed the lines again: only the total changes here.
void TFFAT_DIFFERITA::DETTAGLI_CAMBIATI()
{
    // Adds up the lines as they now stand instead of composing them again from the ticked
    // documents. NDETT is left as it is.
    dati::Appoggio totale;
    if (OPERAZIONE_PROTETTA([&] { totale = dati::TOTALE_DETTAGLI(esigibilita()); })) {
        TOTALEIVATO2->setText(totale.TOTALEIVATO2);
        TOTALEIVATO3->setText(totale.TOTALEIVATO3);
    }
}

void TFFAT_DIFFERITA::BCAMBIAIVAClick()
{
    OPERAZIONE_PROTETTA([this] {
        const QString aliquote = files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("ALIQIVA.TAB"));
        std::int32_t posizione = 0;
        // The order matters: the choice leaves its id in ID_SCELTO, and the search leaves the
        // matching row in TABELLA_TROVATA. If the user gives up or the row is not found, no line
        // changes.
        if (SCEGLI_DA_ELENCO(aliquote) && CERCA_TABELLA_PER_ID(ID_SCELTO, aliquote, posizione))
            mostraTotale(dati::CAMBIA_ALIQUOTA_A_TUTTE(TABELLA_TROVATA, esigibilita()));
    });
}

void TFFAT_DIFFERITA::BABBUONOClick()
{
    // The choice now on the form goes into the header record before the rounding allowance is
    // worked out, since the record may still hold an earlier one.
    DOCUMENTO.ESIGIBILITA_IVA.setText(esigibilita());
    // The fields belong to the line editor in RIGHE, so the allowance is handled there as a line
    // of the invoice.
    CALCOLA_ABBUONO({RIGHE->ALIIVA, RIGHE->DESCOD, RIGHE->UNIMIS, RIGHE->IMPORT, RIGHE->QUANTI},
                    DETTAGLIO_IN_MODIFICA);
}

void MOSTRA_FAT_DIFFERITA()
{
    ui::Form::instance<TFFAT_DIFFERITA>().showModal();
}
