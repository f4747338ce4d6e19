/*
 * Adds to the shared order editor what belongs to the customer order: its texts and kind, an
 * expected delivery date and a source deposit. A typed deposit code goes through
 * CONTROLLA_DEPOSITO, which looks it up in a temporary list, shows its description and has the
 * product rows prepared for it. Leaving the field and the check of the form's own data both end
 * there, while the picker only fills the field. A delivery date that cannot be read becomes zeros
 * on screen and 0 in the record.
 */
#include "transport/UPROD_ORDINI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/TextEdit.h"

#include <QFormLayout>
#include <QPushButton>

#include <optional>

namespace {

QString fileMagazziniOrdini()
{
    return FILE_TEMP(QStringLiteral("MAGAZZINI.TAB"));
}

} // namespace

const DocumentoOrdine& ORDINE_CLIENTE()
{
    // The initialisers are positional, so their order must follow the fields of DocumentoOrdine.
    // The object is built at the first call and the same one is returned afterwards.
    static const DocumentoOrdine d{
        "FPROD_ORDINI",
        QStringLiteral("Accantonamento di merce ordinata - registrazione dell'ordine"),
        17,
        "ORDINI",
        QStringLiteral("Data di registrazione dell'ordine"),
        QStringLiteral("Numero progressivo dell'ordine"),
        QStringLiteral("Data e/o numero ORDINE non corretti"),
        QStringLiteral("   N° Ordine: "),
        QStringLiteral("Dopo la conferma stampa l'Ordine "),
        QStringLiteral("Anteprima Ordine"),
        true,
        true,
    };
    return d;
}

TFPROD_ORDINI::TFPROD_ORDINI()
    : TFEDITORE_ORDINI(ORDINE_CLIENTE())
{
    QWidget* pagina = TabSheet1;
    ui::FieldColumn c(CAMPI_DATI_GENERALI, RIGA_DATI_PROPRI);
    DATSPE = c.date("DATSPE", QStringLiteral("Data presunta consegna"));
    CMAGDA = c.digits("CMAGDA", QStringLiteral("La merce sarà accantonata dal magazzino:"), 90, 9);
    BCMAGDA = ui::makeButton(pagina, "BCMAGDA", QStringLiteral("&Elenca"), ui::Focus::None);
    connect(BCMAGDA, &QPushButton::clicked, this, [this] { BCMAGDAClick(); });
    DCMAGDA = ui::named(new ui::TextEdit(pagina), "DCMAGDA");
    DCMAGDA->setReadOnly(true);
    DCMAGDA->setFocusPolicy(Qt::NoFocus);
    DCMAGDA->setMinimumWidth(360);
    c.beside({BCMAGDA, DCMAGDA});
    ui::setFocusOrder({DATDOC, NUMDOC, DATSPE, CMAGDA, NOTRIF, NOTDOC, BDAPAG1A2});

    ui::onExit(CMAGDA, [this] { CMAGDAExit(); });
    ui::onExit(DATSPE, [this] { DATSPEExit(); });
}

void TFPROD_ORDINI::MOSTRA_NUOVO()
{
    // CONTROLLA_DEPOSITO reads a missing list as an empty one and would then refuse every code, so
    // the list is made when a new order opens.
    OPERAZIONE_PROTETTA([] { dati::CREA_ELENCO_MAGAZZINI_ORDINI(); });
    DATSPE->setText(DATDOC->text());
    CMAGDA->clear();
    DCMAGDA->clear();
}

void TFPROD_ORDINI::MOSTRA_SALVATO(const REC_DATI_DOCUMENTO& salvati)
{
    // A stored 0 means that no date was given, the value LEGGI_DATI_RIEPILOGO writes for an
    // unreadable one; it is shown as zeros rather than as day 0.
    if (salvati.DATA_RITIRO > 0)
        DATSPE->setDayCount(salvati.DATA_RITIRO);
    else
        DATSPE->setText(QStringLiteral("00/00/0000"));
    CMAGDA->setText(QString::number(DOCUMENTO_CORRENTE.MAGAZZINO_SCARICO));
}

void TFPROD_ORDINI::mostraDeposito(const REC_DITTA& deposito)
{
    CMAGDA->setText(QString::number(deposito.INTER1));
    DCMAGDA->setText(dati::DESCRIZIONE_DEPOSITO(deposito).trimmed());
}

bool TFPROD_ORDINI::CONTROLLA_DEPOSITO()
{
    const std::int32_t codice = numeri::TESTO_A_INTERO(CMAGDA->text());
    // Both globals take the code before the lookup, so they hold it even when the method returns
    // false. Callers must go by the result.
    DOCUMENTO.MAGAZZINO_SCARICO = codice;
    DEPOSITO_DOCUMENTO = codice;
    std::optional<REC_DITTA> trovato;
    OPERAZIONE_PROTETTA([&] {
        files::RecordFile<REC_DITTA> elenco(fileMagazziniOrdini(), files::RecordFileBase::IfMissing::ReadEmpty);
        // The callback returns true to go on and false to stop, so the first record with the code
        // wins.
        elenco.scan([&](const REC_DITTA& d) {
            if (d.INTER1 != codice)
                return true;
            trovato = d;
            return false;
        });
    });
    if (!trovato) {
        CMAGDA->setFocus();
        return false;
    }
    mostraDeposito(*trovato);
    PREPARA_RIGHE_DEPOSITO(codice);
    return true;
}

bool TFPROD_ORDINI::CONTROLLA_DATI_PROPRI()
{
    return CONTROLLA_DEPOSITO();
}

void TFPROD_ORDINI::CMAGDAExit()
{
    if (!IGNORA())
        CONTROLLA_DEPOSITO();
}

void TFPROD_ORDINI::BCMAGDAClick()
{
    OPERAZIONE_PROTETTA([this] {
        if (!SCEGLI_DA_ELENCO(fileMagazziniOrdini()))
            return;
        files::RecordFile<REC_DITTA> elenco(fileMagazziniOrdini(), files::RecordFileBase::IfMissing::ReadEmpty);
        elenco.scan([this](const REC_DITTA& d) {
            // The picker hands back a record id in ID_SCELTO, not a deposit code, so the match is
            // on ID here and on INTER1 in CONTROLLA_DEPOSITO.
            if (d.ID != ID_SCELTO)
                return true;
            mostraDeposito(d);
            return false;
        });
    });
    // Nothing has reached the document yet: with the focus on the field, leaving it runs
    // CMAGDAExit, which checks the code and rebuilds the rows.
    CMAGDA->setFocus();
}

void TFPROD_ORDINI::DATSPEExit()
{
    if (!IGNORA() && !DATSPE->dayCount())
        DATSPE->setText(QStringLiteral("00/00/0000"));
}

void TFPROD_ORDINI::LEGGI_DATI_RIEPILOGO()
{
    const auto data = DATSPE->dayCount();
    DATI_DOCUMENTO.DATA_RITIRO = data ? *data : 0;
    if (!data)
        DATSPE->setText(QStringLiteral("00/00/0000"));
}

void MOSTRA_PROD_ORDINI()
{
    ui::Form::instance<TFPROD_ORDINI>().showModal();
}
