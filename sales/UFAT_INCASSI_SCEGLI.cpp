/*
 * Shows the payments of one document with tick boxes, then cancels the ticked ones in one call or
 * opens the payment form on each in turn. FormShow() copies the document from DOCUMENTO_CORRENTE,
 * fills the read-only fields and saves the listed payments to a file; BCONFClick() turns ticked
 * rows back into records through that file. INTERROMPI links this form with the payment form and
 * the calling list: a confirmation clears it, BABBANDONAClick() sets it, and it is read before
 * each payment is opened.
 */
#include "sales/UFAT_INCASSI_SCEGLI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "core/URECORD.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBuilder.h"
#include "sales/UFAT_INCASSI_DATI.h"
#include "sales/UKIT_INCASSI_DOCUMENTI.h"
#include "sales/UKIT_PAGAMENTI.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace fat_incassi_scegli {

constexpr int LARGHEZZA_CASELLE = 640;
constexpr int ALTEZZA_PARTE = 90;
constexpr int LARGHEZZA_NUMERI = 120;
constexpr int ALTEZZA_ELENCO = 200;

} // namespace fat_incassi_scegli

QString FILE_PAGAMENTI_INCASSI()
{
    return FILE_TEMP(QStringLiteral("PAGAMENTI.dat"));
}

TFFAT_INCASSI_SCEGLI::TFFAT_INCASSI_SCEGLI()
    : Form(QStringLiteral("FFAT_INCASSI_SCEGLI"))
{
    using namespace fat_incassi_scegli;
    setWindowTitle(QStringLiteral("Scegli il pagamento"));

    auto* documento = new QWidget(this);
    ui::FieldColumn campi(new QFormLayout(documento));
    // Returns the field it was given, so a field is created and made read-only in one statement.
    const auto lettura = [](ui::TextEdit* campo) {
        campo->setReadOnly(true);
        campo->setFocusPolicy(Qt::NoFocus);
        return campo;
    };
    CLIENTE = CASELLA_DI_LETTURA(campi, "CLIENTE", LARGHEZZA_CASELLE, ALTEZZA_PARTE, QStringLiteral("Cliente"));
    // The label that the layout made for CLIENTE is kept, because FormShow() switches its text
    // between customer and supplier.
    Label2 = ui::named(qobject_cast<QLabel*>(campi.layout()->labelForField(CLIENTE)), "Label2");
    NUMDOC = lettura(campi.text("NUMDOC", QStringLiteral("N° documento"), LARGHEZZA_NUMERI, 0));
    DATDOC = lettura(campi.text("DATDOC", QStringLiteral("Data"), LARGHEZZA_NUMERI, 0));
    TOTFAT = lettura(campi.text("TOTFAT", QStringLiteral("Totale Fattura"), LARGHEZZA_NUMERI, 0));
    TOTFAT->setAlignment(Qt::AlignRight);

    ELENCO = ui::named(new ui::CheckList(this), "ELENCO");
    ELENCO->setFont(QFont(QStringLiteral("Arial")));
    ELENCO->setMinimumHeight(ALTEZZA_ELENCO);

    QHBoxLayout* pulsanti = ui::buttonRow(
        this, {BOTTONE_TUTTI(&BTUTTI, ELENCO), BOTTONE_NESSUNO(&BNESSUNO, ELENCO), ui::stretch(),
               {&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }},
               {&BSUCCESSIVO, "BSUCCESSIVO", QStringLiteral("Successivo"), [this] { BSUCCESSIVOClick(); },
                ui::Focus::ByTab},
               {&BABBANDONA, "BABBANDONA", QStringLiteral("Esci"), [this] { BABBANDONAClick(); },
                ui::Focus::ByTab}});

    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(documento);
    colonna->addWidget(ELENCO, 1);
    colonna->addLayout(pulsanti);
}

void TFFAT_INCASSI_SCEGLI::FormShow()
{
    // BCONFClick() cancels on this copy, so a later change of the global does not redirect the
    // operation.
    m_documento = dati::trimmed(DOCUMENTO_CORRENTE);
    // The parts of this method are protected one by one: a failure in one still lets the others be
    // filled in.
    OPERAZIONE_PROTETTA([this] { IMPOSTA_ANNO(m_documento.DATA); });

    const bool vendita = DOCUMENTO_DI_VENDITA(m_documento);
    Label2->setText(vendita ? QStringLiteral("Cliente") : QStringLiteral("Fornitore"));
    if (vendita)
        OPERAZIONE_PROTETTA([] { CARICA_IMPOSTAZIONI_FATTURE(); });
    const EstremiDocumento estremi = ESTREMI_DOCUMENTO_PAGATO(m_documento);
    NUMDOC->setText(estremi.numero);
    DATDOC->setText(estremi.data);

    // Emptied first, because the form can be shown again for another document: if the total cannot
    // be read, the field stays blank and does not show the previous one.
    TOTFAT->clear();
    OPERAZIONE_PROTETTA([this] {
        TOTFAT->setText(numeri::FORMATTA_NUMERO(0, 2, dati::TOTALE_DEL_DOCUMENTO_PAGATO(m_documento)));
    });

    ELENCO->clear();
    const bool elencati = OPERAZIONE_PROTETTA([this] {
        const std::vector<REC_PAGAMENTO> voci = dati::PAGAMENTI_DEL_DOCUMENTO(m_documento);
        files::writeRecords(FILE_PAGAMENTI_INCASSI(), voci);
        for (const REC_PAGAMENTO& voce : voci)
            ELENCO->appendItem(RIGA_PAGAMENTO_INCASSI(voce));
    });
    if (!elencati)
        ELENCO->clear(); // rows without their snapshot are offered for nothing

    // Starting from a new record lets the party's text be built even when reading the details
    // fails.
    REC_DATI_DOCUMENTO generali = dati::nuovo<REC_DATI_DOCUMENTO>();
    OPERAZIONE_PROTETTA([&] { generali = dati::DATI_DEL_DOCUMENTO_PAGATO(m_documento); });
    CLIENTE->setPlainText(RIGHE_PARTE_DOCUMENTO(m_documento, generali));
    ELENCO->setFocus();
}

void TFFAT_INCASSI_SCEGLI::BCONFClick()
{
    // The rows are gathered before anything else is touched: with none ticked, INTERROMPI and the
    // file are left alone and the form stays open.
    std::vector<int> scelte;
    for (int i = 0; i < ELENCO->count(); ++i) {
        if (ELENCO->isChecked(i))
            scelte.push_back(i);
    }
    if (scelte.empty()) {
        ui::information(QStringLiteral("Selezionare almeno un pagamento"));
        ELENCO->setFocus();
        return;
    }
    INTERROMPI = false;
    std::vector<REC_PAGAMENTO> voci;
    // If the file cannot be read, the form stays open with its ticks.
    if (!OPERAZIONE_PROTETTA([&] { voci = files::readRecords<REC_PAGAMENTO>(FILE_PAGAMENTI_INCASSI()); }))
        return;
    std::vector<REC_PAGAMENTO> scelti;
    for (int i : scelte) {
        // A row without a record is skipped: with rows 0, 2 and 5 ticked and four records read,
        // only 0 and 2 go on.
        if (i < static_cast<int>(voci.size()))
            scelti.push_back(voci[static_cast<std::size_t>(i)]);
    }

    if (MODO_INCASSI(MODO).operazione == OperazioneIncassi::CANCELLA) {
        std::vector<std::int32_t> numeri;
        // Payments are identified by their own number, not by their row in the list.
        for (const REC_PAGAMENTO& p : scelti)
            numeri.push_back(p.NUMERO_PAGAMENTO);
        dati::EsitoPagamento esito = dati::EsitoPagamento::REGISTRATO;
        // a failure keeps the chooser open: nothing was cancelled
        if (!OPERAZIONE_PROTETTA([&] { esito = dati::CANCELLA_PAGAMENTI(m_documento, numeri); }))
            return;
        // An outcome other than REGISTRATO is reported and the form still closes, unlike a failure
        // above.
        if (esito != dati::EsitoPagamento::REGISTRATO)
            ui::information(dati::MESSAGGIO_PAGAMENTO(esito));
    } else {
        for (const REC_PAGAMENTO& p : scelti) {
            // Tested before each payment, so "Esci" in the payment form drops the remaining ones.
            // The flag is still set after accept(), which makes the calling list stop as well.
            if (INTERROMPI)
                break;
            PAGAMENTO = p;
            MOSTRA_FAT_INCASSI_DATI();
        }
    }
    accept();
}

void TFFAT_INCASSI_SCEGLI::BSUCCESSIVOClick()
{
    // Closes as BABBANDONAClick() does but leaves INTERROMPI alone. The calling list ignores the
    // dialog's result and looks only at that flag.
    reject();
}

void TFFAT_INCASSI_SCEGLI::BABBANDONAClick()
{
    INTERROMPI = true;
    reject();
}

void MOSTRA_FAT_INCASSI_SCEGLI()
{
    ui::Form::instance<TFFAT_INCASSI_SCEGLI>().showModal();
}
