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

TFFAT_ACCOMPAGNATORIA::TFFAT_ACCOMPAGNATORIA()
    : TFDOCUMENTO_DIGITATO(FATTURA_ACCOMPAGNATORIA_SEDE())
    , m_fuoriSede(accompagnatoria(FATTURA_FUORI_SEDE, "Fattura Accompagnatoria su CARTA SEMPLICE fuori sede da: "))
{
    LTITOLO = ETICHETTA_TITOLO(this, "LTITOLO");
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, LTITOLO);

    costruisciTrasporto();
    costruisciDestinatario();
    costruisciDettagli();
    costruisciSpedizione();

    // The page buttons name the page they lead to.
    BDAPAG3APAG2->setText(QStringLiteral("Pagina 2"));
    DAPAG3APAG4->setText(QStringLiteral("Pagina 4"));
    BitBtn2->setText(QStringLiteral("Pagina 3"));
    BDAPAG2APAG3->setText(QStringLiteral("Pagina 5"));
    DAPAG5A4->setText(QStringLiteral("Pagina 4"));
}

void TFFAT_ACCOMPAGNATORIA::costruisciTrasporto()
{
    m_trasporto = new CampiTrasporto(CAMPI_DATI_GENERALI);
    AMEZZO = m_trasporto->AMEZZO;
    TPORTO = m_trasporto->TPORTO;
    ASPBEN = m_trasporto->ASPBEN;
    VETTOR = m_trasporto->VETTOR;
}

void TFFAT_ACCOMPAGNATORIA::costruisciDestinatario()
{
    m_destinazione = new CampiDestinazione(
        CAMPI_DESTINATARIO, PaginaDestinatario,
        {QStringLiteral("Luogo di consegna: indicazioni modificabili solo per fattura cartacea"),
         QStringLiteral("Scegli il luogo di consegna"), QStringLiteral("Indicazioni nella fattura elettronica")});
    DESTIN = m_destinazione->DESTIN;
    BDESTIN = m_destinazione->BDESTIN;
    EDESTIN = m_destinazione->EDESTIN;
    SCONTB = m_destinazione->SCONTB;
    SCONTA = m_destinazione->SCONTA;
    SCONTE = m_destinazione->SCONTE;
    PAGANT = m_destinazione->PAGANT;
    BGRIGLIA = m_destinazione->BGRIGLIA;
    connect(BDESTIN, &QPushButton::clicked, this, [this] { BDESTINClick(); });
    connect(PAGANT, &QCheckBox::clicked, this, [this] { PAGANTClick(); });
    connect(BGRIGLIA, &QPushButton::clicked, this, [this] { BGRIGLIAClick(); });
}

void TFFAT_ACCOMPAGNATORIA::costruisciDettagli()
{
    QHBoxLayout* riga = ui::buttonRow(
        TabSheet2,
        {{&SpeedButton1, "SpeedButton1", QStringLiteral("Scegli i prodotti dall'elenco"), [this] { BGRIGLIAClick(); },
          ui::Focus::None},
         {&SpeedButton6, "SpeedButton6", QStringLiteral("Modifica l'ordine dei dettagli"),
          [this] { SpeedButton6Click(); }, ui::Focus::None},
         {&SpeedButton7, "SpeedButton7", QStringLiteral("Calcola ABBUONO x Arr."), [this] { SpeedButton7Click(); },
          ui::Focus::None},
         {&IVAOMAGGI, "IVAOMAGGI", QStringLiteral("Omaggi con IVA esposta"), [this] { IVAOMAGGIClick(); },
          ui::Focus::None},
         {&BANTE2, "BANTE2", QStringLiteral("Anteprima Fattura"), [this] { ANTEPRIMA(); }, ui::Focus::None},
         ui::stretch()});
    // above the stretch and the page buttons
    RIGHE->layout()->insertLayout(RIGHE->layout()->count() - 2, riga);
}

void TFFAT_ACCOMPAGNATORIA::costruisciSpedizione()
{
    m_spedizione = new CampiSpedizione(*this, TabSheet3, QStringLiteral("Data e ora ritiro merce"));
    NUMCOL = m_spedizione->NUMCOL;
    PESOLO = m_spedizione->PESOLO;
    PESONE = m_spedizione->PESONE;
    BCONTA = m_spedizione->BCONTA;
    DATSPE = m_spedizione->DATSPE;
    ORASPE = m_spedizione->ORASPE;
    static_cast<QVBoxLayout*>(TabSheet3->layout())->insertWidget(0, m_spedizione->campi);
}

std::int32_t TFFAT_ACCOMPAGNATORIA::DEPOSITO() const
{
    return MODO == FATTURA_FUORI_SEDE ? DEPOSITO_CORRENTE.INTER1 : 0;
}

void TFFAT_ACCOMPAGNATORIA::FormShow()
{
    if (MODO == FATTURA_FUORI_SEDE) {
        m_fuoriSede.titolo = QStringLiteral("Fattura Accompagnatoria su CARTA SEMPLICE fuori sede da: ")
                             + DEPOSITO_CORRENTE.RAGSOC.text().trimmed();
        SCEGLI_DOCUMENTO(m_fuoriSede);
    } else {
        SCEGLI_DOCUMENTO(MODO == FATTURA_FISCALE ? FATTURA_ACCOMPAGNATORIA_FISCALE() : FATTURA_ACCOMPAGNATORIA_SEDE());
    }
    const REC_DATI_DOCUMENTO salvati = DATI_DOCUMENTO;
    const bool modifica = DOCUMENTO_CORRENTE.ID > 0;
    TFDOCUMENTO_DIGITATO::FormShow();

    setUntouched(true);
    LTITOLO->setText(windowTitle());
    m_clienteCaricato = -1;
    m_trasporto->AZZERA(PRIMI_TESTI("RESPTRA.TAB"), PRIMI_TESTI("ASPBENI.TAB"), PRIMI_TESTI("VETTORI.TAB"));
    CAUTRA->setText(QStringLiteral("Vendita"));
    NOTDOC->setText(IMPOSTAZIONI_FATTURE.STR250.text().trimmed());
    m_destinazione->AZZERA();
    m_spedizione->AZZERA(DATDOC->text());
    preparaRighe();

    if (modifica) {
        mostraSalvato(salvati);
        setUntouched(false);
        if (CONTROLLA_DATA_NUMERO())
            CONTROLLA_DATI_GENERALI();
        setUntouched(true);
    }
    DATDOC->setFocus();
    setUntouched(false);
}

void TFFAT_ACCOMPAGNATORIA::preparaRighe()
{
    OPERAZIONE_PROTETTA([this] {
        PREPARA_GIACENZE_DOCUMENTO(FILE_GIACENZE(DEPOSITO_DOCUMENTO));
        PREPARA_DETTAGLI_GRIGLIA(FILTRO_PRODOTTI::TUTTI);
        RIGHE->ELENCA_DETTAGLI();
    });
    RIGHE->AZZERA_CAMPI_DETTAGLIO();
}

// A saved invoice as it was saved: its destination lines, not its customer's
// delivery place of today.
void TFFAT_ACCOMPAGNATORIA::mostraSalvato(const REC_DATI_DOCUMENTO& salvati)
{
    REC_DATI_DOCUMENTO d = salvati;
    TOGLI_SPAZI_DATI_DOCUMENTO(d);
    m_trasporto->MOSTRA(d);
    m_destinazione->MOSTRA(d);
    m_spedizione->MOSTRA(d);
    NOTRIF->setText(d.RIFERIMENTI.text());
    CAUTRA->setText(d.CAUSALE.text());
    NOTDOC->setText(d.NOTE.text());
    m_clienteCaricato = ID_CLIENTE;
    OPERAZIONE_PROTETTA([this] { CARICA_LISTINO(SEDE_DITTA.LISEAN.text(), ID_CLIENTE); });
}

bool TFFAT_ACCOMPAGNATORIA::CONTROLLA_DATA_NUMERO()
{
    const bool superato = TFDOCUMENTO_DIGITATO::CONTROLLA_DATA_NUMERO();
    if (!IGNORA())
        m_trasporto->LEGGI(DATI_DOCUMENTO);
    return superato;
}

bool TFFAT_ACCOMPAGNATORIA::CONTROLLA_DATI_GENERALI()
{
    if (!TFDOCUMENTO_DIGITATO::CONTROLLA_DATI_GENERALI() && IGNORA())
        return false;
    const bool conCliente = DOCUMENTO.CODICE_DITTA == ID_CLIENTE && ID_CLIENTE > 0;
    bool superato = !CONTROLLO_FALLITO;
    m_destinazione->LEGGI(DATI_DOCUMENTO);
    if (conCliente && superato && !CONTROLLA_DATI_FATTURA_PA(DOCUMENTO, DATI_DOCUMENTO, QLatin1Char('R'))) {
        ui::information(PERCORSO_ELENCO);
        TORNA_INDIETRO = true;
        superato = false;
    }
    CONTROLLO_FALLITO = !superato;
    return superato;
}

void TFFAT_ACCOMPAGNATORIA::CLIENTE_SCELTO()
{
    m_destinazione->MOSTRA_SCONTI(SEDE_DOCUMENTO);
    caricaListinoEConsegna();
}

void TFFAT_ACCOMPAGNATORIA::DITTA_MODIFICATA()
{
    m_clienteCaricato = -1;
    caricaListinoEConsegna();
}

void TFFAT_ACCOMPAGNATORIA::caricaListinoEConsegna()
{
    if (ID_CLIENTE == m_clienteCaricato)
        return;
    const REC_SEDE sede = SEDE_DITTA;
    OPERAZIONE_PROTETTA([&] { CARICA_LISTINO(sede.LISEAN.text(), ID_CLIENTE); });
    m_clienteCaricato = ID_CLIENTE;
    OPERAZIONE_PROTETTA([&] { m_destinazione->MOSTRA_LUOGO(dati::LUOGO_DI_CONSEGNA(DOCUMENTO, DATI_DOCUMENTO, sede)); });
}

void TFFAT_ACCOMPAGNATORIA::BDESTINClick()
{
    const QString sedi = PERCORSO_SEDI_OPERATIVE(ID_CLIENTE);
    if (ID_CLIENTE > 0 && SCEGLI_DA_ELENCO(sedi)) {
        std::int32_t posizione = 0;
        OPERAZIONE_PROTETTA([&] {
            if (CERCA_SEDE_PER_ID(ID_SCELTO, sedi, posizione)) {
                REC_SEDE sede = SEDE_DITTA;
                TOGLI_SPAZI_SEDE(sede);
                m_destinazione->MOSTRA_LUOGO(dati::LUOGO_DELLA_SEDE(sede));
            }
        });
    }
    DESTIN->setFocus();
}

void TFFAT_ACCOMPAGNATORIA::PAGANTClick()
{
    if (PAGANT->isChecked())
        DTSCPG->setText(DATDOC->text());
}

void TFFAT_ACCOMPAGNATORIA::BGRIGLIAClick()
{
    if (IGNORA())
        return;
    if (!CONTROLLA_DATI_GENERALI()) {
        MOSTRA_PAGINA(PaginaDestinatario);
        INTESTATARIO->setFocus();
        return;
    }
    MOSTRA_FORM(QStringLiteral("FGRIGLIA_PRODOTTI"));
    MOSTRA_PAGINA(TabSheet2);
    elencaDettagli();
}

void TFFAT_ACCOMPAGNATORIA::elencaDettagli()
{
    RIGHE->AZZERA_CAMPI_DETTAGLIO();
    OPERAZIONE_PROTETTA([this] { RIGHE->ELENCA_DETTAGLI(); });
}

void TFFAT_ACCOMPAGNATORIA::DETTAGLI_ENTRATI()
{
    elencaDettagli();
}

void TFFAT_ACCOMPAGNATORIA::SpeedButton6Click()
{
    MOSTRA_FORM(QStringLiteral("FCAMBIA_SEQUENZA"));
    elencaDettagli();
}

void TFFAT_ACCOMPAGNATORIA::SpeedButton7Click()
{
    DOCUMENTO.ESIGIBILITA_IVA.setText(ESIIVA->itemIndex() == 1 ? QStringLiteral("S") : QStringLiteral("I"));
    CALCOLA_ABBUONO({RIGHE->ALIIVA, RIGHE->DESCOD, RIGHE->UNIMIS, RIGHE->IMPORT, RIGHE->QUANTI},
                    DETTAGLIO_IN_MODIFICA);
}

void TFFAT_ACCOMPAGNATORIA::IVAOMAGGIClick()
{
    if (OPERAZIONE_PROTETTA([] { dati::OMAGGI_CON_IVA_A_TUTTE(); }))
        ui::information(QStringLiteral("Tutti gli omaggi saranno con imponibile e IVA esposti"));
}

void TFFAT_ACCOMPAGNATORIA::BCONTAClick()
{
    m_spedizione->BCONTAClick();
}

QWidget* TFFAT_ACCOMPAGNATORIA::PRIMO_CAMPO_RIEPILOGO() const
{
    return NUMCOL;
}

bool TFFAT_ACCOMPAGNATORIA::CONTROLLA_E_RIEPILOGA()
{
    if (IGNORA())
        return false;
    RIEPILOGO->clear();
    if (!CONTROLLO_COMPLETO())
        return false;
    m_spedizione->LEGGI(DATI_DOCUMENTO);

    QStringList righe = dati::RIEPILOGO_SPEDIZIONE(DOCUMENTO, DATI_DOCUMENTO, CHIAGE->currentText());

    dati::RiepilogoProdotti prodotti;
    OPERAZIONE_PROTETTA([&] {
        prodotti = dati::RIEPILOGO_PRODOTTI(files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO()));
    });
    righe << prodotti.righe;
    RIEPILOGO->setPlainText(righe.join(QLatin1Char('\n')));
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
