/*
 * Runs the editor of the invoice that accompanies the goods, on top of TFDOCUMENTO_VIAGGIANTE.
 * When the form is shown, the global MODO selects a descriptor, which gives the base class its
 * title, pages and options. The overrides then load the customer's price list and delivery place,
 * copy the widgets into the shared DATI_DOCUMENTO and check it before the summary is shown.
 * m_clienteCaricato records whose data is on screen, so choosing the same customer again does not
 * replace the delivery lines.
 */
#include "sales/UFAT_ACCOMPAGNATORIA.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_FATTURA_PA.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_FORM.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr std::int32_t FATTURA_FISCALE = 4;
constexpr std::int32_t FATTURA_SEDE = 5;
constexpr std::int32_t FATTURA_FUORI_SEDE = 6;

// Starts from a copy of the immediate invoice's descriptor, so a field not set here keeps the
// immediate invoice's value. A change made there reaches these invoices too.
DocumentoDigitato accompagnatoria(std::int32_t tipo, const char* titolo)
{
    DocumentoDigitato d = FATTURA_IMMEDIATA();
    d.nomeForm = "FFAT_ACCOMPAGNATORIA";
    d.titolo = QString::fromUtf8(titolo);
    d.tipo = tipo;
    d.cartellaRegistro = nullptr;
    d.conCausale = false;
    d.conNoteDitta = true;
    d.conRiferimento = true;
    d.conPagamento = true;
    d.codiciDallaDitta = true;
    d.manuale = QStringLiteral("18");
    d.etichettaCausale = QStringLiteral("Causale da riportare sul documento");
    d.pagine = {"TabSheet1", "TabSheet2", "TabSheet5", "TabSheet3"};
    d.paginaDestinatario = "TabSheet4";
    d.infoDettagli = "BINFO3";
    d.senzaCliente = QStringLiteral("Non è stato selezionato il destinatario");
    d.righeDaGiacenze = true;
    d.conPdf = false;
    return d;
}

} // namespace

const DocumentoDigitato& FATTURA_ACCOMPAGNATORIA_FISCALE()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid for the form.
    static const DocumentoDigitato d = accompagnatoria(
        FATTURA_FISCALE, "Fattura Accompagnatoria su CARTA FISCALE - merce in uscita dal magazzino principale");
    return d;
}

const DocumentoDigitato& FATTURA_ACCOMPAGNATORIA_SEDE()
{
    static const DocumentoDigitato d = accompagnatoria(
        FATTURA_SEDE, "Fattura Accompagnatoria su CARTA SEMPLICE - merce in uscita dalla sede");
    return d;
}

// The base class is constructed before m_fuoriSede, so it is given the seat's descriptor, which
// does not depend on this object; FormShow selects the right one later. The descriptor for another
// deposit is a member and not a static constant because its title changes with the deposit.
TFFAT_ACCOMPAGNATORIA::TFFAT_ACCOMPAGNATORIA()
    : TFDOCUMENTO_VIAGGIANTE(FATTURA_ACCOMPAGNATORIA_SEDE())
    , m_fuoriSede(accompagnatoria(FATTURA_FUORI_SEDE, "Fattura Accompagnatoria su CARTA SEMPLICE fuori sede da: "))
{
    COSTRUISCI_TRASPORTO(CAMPI_DATI_GENERALI);
    costruisciDestinatario();
    costruisciDettagli();
    COSTRUISCI_SPEDIZIONE(TabSheet3, QStringLiteral("Data e ora ritiro merce"), false);

    // The page buttons name the page they lead to.
    BDAPAG3APAG2->setText(QStringLiteral("Pagina 2"));
    DAPAG3APAG4->setText(QStringLiteral("Pagina 4"));
    BitBtn2->setText(QStringLiteral("Pagina 3"));
    BDAPAG2APAG3->setText(QStringLiteral("Pagina 5"));
    DAPAG5A4->setText(QStringLiteral("Pagina 4"));
}

void TFFAT_ACCOMPAGNATORIA::costruisciDestinatario()
{
    COSTRUISCI_DESTINAZIONE({QStringLiteral("Luogo di consegna: indicazioni modificabili solo per fattura cartacea"),
                             QStringLiteral("Scegli il luogo di consegna"),
                             QStringLiteral("Indicazioni nella fattura elettronica")});
    connect(PAGANT, &QCheckBox::clicked, this, [this] { PAGANTClick(); });
}

void TFFAT_ACCOMPAGNATORIA::costruisciDettagli()
{
    AGGIUNGI_RIGA_DETTAGLI(ui::buttonRow(
        TabSheet2, {BOTTONE_GRIGLIA(&SpeedButton1), BOTTONE_SEQUENZA(&SpeedButton6, "SpeedButton6"),
                    BOTTONE_ABBUONO(&SpeedButton7, "SpeedButton7"), BOTTONE_OMAGGI(),
                    {&BANTE2, "BANTE2", QStringLiteral("Anteprima Fattura"), [this] { ANTEPRIMA(); }, ui::Focus::None},
                    ui::stretch()}));
}

std::int32_t TFFAT_ACCOMPAGNATORIA::DEPOSITO() const
{
    // MODO 6 works on the stock of the current deposit; 4 and 5 both give 0, the main warehouse.
    return MODO == FATTURA_FUORI_SEDE ? DEPOSITO_CORRENTE.INTER1 : 0;
}

void TFFAT_ACCOMPAGNATORIA::FormShow()
{
    // The title is rebuilt at each showing, since another deposit may be current by then. The
    // descriptor must be chosen before the base FormShow runs. A MODO other than 4 or 6 takes the
    // seat's descriptor.
    if (MODO == FATTURA_FUORI_SEDE) {
        m_fuoriSede.titolo = QStringLiteral("Fattura Accompagnatoria su CARTA SEMPLICE fuori sede da: ")
                             + DEPOSITO_CORRENTE.RAGSOC.text().trimmed();
        SCEGLI_DOCUMENTO(m_fuoriSede);
    } else {
        SCEGLI_DOCUMENTO(MODO == FATTURA_FISCALE ? FATTURA_ACCOMPAGNATORIA_FISCALE() : FATTURA_ACCOMPAGNATORIA_SEDE());
    }
    TFDOCUMENTO_VIAGGIANTE::FormShow();
}

void TFFAT_ACCOMPAGNATORIA::PREPARA_APERTURA(bool)
{
    // -1 stands for no customer loaded, so the next customer chosen gets the price list and
    // delivery place loaded.
    m_clienteCaricato = -1;
    CAUTRA->setText(QStringLiteral("Vendita"));
    NOTDOC->setText(IMPOSTAZIONI_FATTURE.STR250.text().trimmed());
}

// A saved invoice as it was saved: its destination lines, not its customer's
// delivery place of today.
void TFFAT_ACCOMPAGNATORIA::MOSTRA_SALVATO(const REC_DATI_DOCUMENTO& salvati)
{
    NOTRIF->setText(salvati.RIFERIMENTI.text());
    CAUTRA->setText(salvati.CAUSALE.text());
    NOTDOC->setText(salvati.NOTE.text());
    // Counting the customer as loaded makes caricaListinoEConsegna return early for the same id,
    // which keeps the saved delivery lines. Only the price list is loaded here.
    m_clienteCaricato = ID_CLIENTE;
    OPERAZIONE_PROTETTA([this] { CARICA_LISTINO(SEDE_DITTA.LISEAN.text(), ID_CLIENTE); });
}

bool TFFAT_ACCOMPAGNATORIA::CONTROLLA_DATA_NUMERO()
{
    const bool superato = TFDOCUMENTO_VIAGGIANTE::CONTROLLA_DATA_NUMERO();
    // The transport fields are copied into the record even when the date or number check failed;
    // they are skipped only when IGNORA() holds.
    if (!IGNORA())
        m_trasporto->LEGGI(DATI_DOCUMENTO);
    return superato;
}

bool TFFAT_ACCOMPAGNATORIA::CONTROLLA_DATI_GENERALI()
{
    // A failed base check ends the method here only together with IGNORA(). Otherwise the outcome
    // is taken from CONTROLLO_FALLITO below, and the destination fields are still read.
    if (!TFDOCUMENTO_VIAGGIANTE::CONTROLLA_DATI_GENERALI() && IGNORA())
        return false;
    const bool conCliente = DOCUMENTO.CODICE_DITTA == ID_CLIENTE && ID_CLIENTE > 0;
    bool superato = !CONTROLLO_FALLITO;
    // Must come before the electronic invoice check, which works on DATI_DOCUMENTO and would
    // otherwise see the old destination.
    m_destinazione->LEGGI(DATI_DOCUMENTO);
    if (conCliente && superato && !CONTROLLA_DATI_FATTURA_PA(DOCUMENTO, DATI_DOCUMENTO, QLatin1Char('R'))) {
        ui::information(PERCORSO_ELENCO);
        TORNA_INDIETRO = true;
        superato = false;
    }
    // The flag is written back so that it agrees with the returned value, also when the electronic
    // invoice check is the one that failed.
    CONTROLLO_FALLITO = !superato;
    return superato;
}

void TFFAT_ACCOMPAGNATORIA::CLIENTE_SCELTO()
{
    // The discounts are shown at each choice, while the price list and delivery place are reloaded
    // only for a different customer.
    m_destinazione->MOSTRA_SCONTI(SEDE_DOCUMENTO);
    caricaListinoEConsegna();
}

void TFFAT_ACCOMPAGNATORIA::DITTA_MODIFICATA()
{
    // The id is the same but the customer's data may have changed, so the remembered id is dropped
    // to force a reload.
    m_clienteCaricato = -1;
    caricaListinoEConsegna();
}

void TFFAT_ACCOMPAGNATORIA::caricaListinoEConsegna()
{
    if (ID_CLIENTE == m_clienteCaricato)
        return;
    // A copy, so that both steps below use the same seat even if the global changes in between.
    // They are guarded separately: a price list that fails to load does not stop the delivery
    // place from being shown.
    const REC_SEDE sede = SEDE_DITTA;
    OPERAZIONE_PROTETTA([&] { CARICA_LISTINO(sede.LISEAN.text(), ID_CLIENTE); });
    m_clienteCaricato = ID_CLIENTE;
    OPERAZIONE_PROTETTA([&] { m_destinazione->MOSTRA_LUOGO(dati::LUOGO_DI_CONSEGNA(DOCUMENTO, DATI_DOCUMENTO, sede)); });
}

void TFFAT_ACCOMPAGNATORIA::PAGANTClick()
{
    // Ticking copies the invoice date into DTSCPG; unticking leaves the date that is there.
    if (PAGANT->isChecked())
        DTSCPG->setText(DATDOC->text());
}

void TFFAT_ACCOMPAGNATORIA::SpeedButton6Click()
{
    CAMBIA_SEQUENZA_DETTAGLI();
}

void TFFAT_ACCOMPAGNATORIA::SpeedButton7Click()
{
    CALCOLA_ABBUONO_DETTAGLI();
}

bool TFFAT_ACCOMPAGNATORIA::CONTROLLA_E_RIEPILOGA()
{
    std::optional<QStringList> riepilogo = RIEPILOGO_CONTROLLATO();
    if (!riepilogo)
        return false;
    QStringList& righe = *riepilogo;

    dati::RiepilogoProdotti prodotti;
    OPERAZIONE_PROTETTA([&] {
        prodotti = dati::RIEPILOGO_PRODOTTI(files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO()));
    });
    if (const auto atto = VOCE_RIFERIMENTI_ATTO(DATI_DOCUMENTO))
        righe << *atto;
    // The summary is put together in order: the base class's rows, the reference entry if there is
    // one, then the products.
    righe << prodotti.righe;
    RIEPILOGO->setPlainText(righe.join(QLatin1Char('\n')));
    // A product without a VAT rate blocks the confirmation. The test follows the filling of
    // RIEPILOGO, so the user can look for the product in the summary.
    if (prodotti.senzaAliquota) {
        CONTROLLO_FALLITO = true;
        ui::information(QStringLiteral("ERRORE"));
        return false;
    }
    return true;
}

void MOSTRA_FAT_ACCOMPAGNATORIA()
{
    ui::Form::instance<TFFAT_ACCOMPAGNATORIA>().showModal();
}
