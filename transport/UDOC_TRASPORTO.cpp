/*
 * Runs the transport document editor as a specialisation of the base editor for travelling
 * documents. At opening, MODO selects a DocumentoDigitato row that configures the base, and the
 * temporary list of deposits is written before the base shows the form. The cause of transport
 * then steers everything: it enables controls, fills the proposed texts, and decides whether the
 * addressee is a party or plain name lines. The page checks copy the controls into the shared
 * records DOCUMENTO and DATI_DOCUMENTO, the first page before the addressee page.
 * CAUSALE_APPLICATA, DITTA_CARICATA and DEPOSITO_SCELTO remember what was last applied, so
 * repeated calls do not overwrite what the user typed.
 */
#include "transport/UDOC_TRASPORTO.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_FATTURA_PA.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/ULISTVIEW.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/InputMasks.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"
#include "sales/UKIT_ACCOMPAGNATORIA.h"
#include "transport/stampa/UDOC_STAMPA_TRASPORTO.h"
#include "transport/stampa/UKIT_IMPOSTAZIONI_TRASPORTO.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr std::int32_t TRASPORTO_XAB = 1;
constexpr std::int32_t TRASPORTO_FUORI_SEDE = 10;
// Receiving warehouse codes that APPLICA_CAUSALE writes into MAGAZZINO_CARICO for the causes with
// a fixed destination.
constexpr std::int32_t DEPOSITO_TENTATA_VENDITA = 20000;
constexpr std::int32_t DEPOSITO_SPACCIO = 10000;

// Put in the addressee box for the deposit and company shop causes; since those have no party,
// CONTROLLA_DATI_GENERALI then stores it as the document's RAGIONE_SOCIALE.
const QString NON_TRASLATIVO = QStringLiteral("Trasporto di beni a titolo non traslativo");


// The text of the first page's cause, and the destination lines of the causes without a party.
QString testoCausale(int causale)
{
    switch (causale) {
    case CAUSALE_TRASPORTO::VENDITA:
        return QStringLiteral("VENDITA");
    case CAUSALE_TRASPORTO::TENTATA_VENDITA:
        return QStringLiteral("TENTATA VENDITA");
    case CAUSALE_TRASPORTO::CONTO_DEPOSITO:
        return QStringLiteral("CONTO DEPOSITO");
    case CAUSALE_TRASPORTO::SPACCIO_AZIENDALE:
        return QStringLiteral("allo Spaccio Aziendale");
    case CAUSALE_TRASPORTO::RESO:
        return QStringLiteral("RESO");
    // ALTRO_CONTO ends here: it has no standard wording, so the cause box is left empty for the
    // user.
    default:
        return QString();
    }
}

// Splits the causes in two groups: these three need a party loaded from the archive, the others
// take the addressee from the lines typed or proposed in INTESTATARIO. Loading, checking and
// saving all branch on this test, so a new cause must be placed here first.
bool conDitta(int causale)
{
    return causale == CAUSALE_TRASPORTO::VENDITA || causale == CAUSALE_TRASPORTO::ALTRO_CONTO
           || causale == CAUSALE_TRASPORTO::RESO;
}

// Gives one line of the box, counted from 0, or an empty string past the end: a box holding a
// single line returns that line for 0 and nothing for 1.
QString rigaDellaCasella(const QPlainTextEdit* casella, int riga)
{
    const QStringList righe = casella->toPlainText().split(QLatin1Char('\n'));
    return riga < righe.size() ? righe[riga] : QString();
}

// Built at the first call and kept for the rest of the program, so the reference handed to the
// base stays valid.
const DocumentoDigitato& XAB_SEDE()
{
    static const DocumentoDigitato d = DOCUMENTO_TRASPORTO(QStringLiteral("XAB sede"), "XAB", "XAB");
    return d;
}

const DocumentoDigitato& DDT_SEDE()
{
    static const DocumentoDigitato d = DOCUMENTO_TRASPORTO(QStringLiteral("DDT sede"), "DDT", "DDT");
    return d;
}

} // namespace

// Starts from the immediate invoice's row and overrides what differs, so a field not assigned here
// keeps the invoice's value. A change to FATTURA_IMMEDIATA therefore reaches the transport
// documents too.
DocumentoDigitato DOCUMENTO_TRASPORTO(const QString& titolo, const char* documento, const char* registro)
{
    DocumentoDigitato d = FATTURA_IMMEDIATA();
    d.nomeForm = "FDOC_TRASPORTO";
    d.titolo = titolo;
    d.tipo = 0; // the MODO the menu set: 1, 2 or 10
    d.cartellaRegistro = registro; // none: "DDT_<code>" of the deposit
    d.numerazioneImpostazioni = false;
    d.conScadenza = false;
    d.conConto = false;
    d.conCausale = true;
    d.conNoteDitta = true;
    d.conRiferimento = true;
    d.conPagamento = false;
    d.codiciDallaDitta = false;
    d.manuale = QStringLiteral("16");
    d.etichettaCausale = QStringLiteral("Causale da stampare sul documento");
    d.pagine = {"TabSheet1", "TabSheet2", "TabSheet5", "TabSheet3"};
    d.paginaDestinatario = "TabSheet4";
    d.infoDettagli = "BINFO3";
    d.senzaCliente = QStringLiteral("Non è stato selezionato il destinatario");
    d.righeDaGiacenze = true;
    d.conPdf = false;
    d.datiFatturaPaDitta = false;
    d.numeroConservato = true;
    d.stampa = QStringLiteral("Dopo la conferma stampa ") + QString::fromLatin1(documento);
    d.anteprima = QStringLiteral("Anteprima ") + QString::fromLatin1(documento);
    // the returned quantity of a stored document; a line bound by what its lot
    // holds for quantity + gifts - returned
    d.righe = [](RegoleRighe& regole) {
        regole.conReso = true;
        // An empty result accepts the line. With 10 available, quantity 12, gifts 1 and returned
        // 4, the line needs 9 and passes; with nothing returned it needs 13 and is refused, as
        // long as GIACENZA_MINIMA is below 3. That constant is the tolerance on the comparison,
        // and lines of type SV are exempt from it.
        regole.rifiutoLimiti = [](const REC_DETTAGLIO& r) {
            return r.TIPO_ARTICOLO != TIPO_ARTICOLO::SV
                           && r.DISPONIBILE + GIACENZA_MINIMA < r.QUANTITA + r.OMAGGI - r.RESO
                       ? QStringLiteral("Quantità superiore alla giacenza")
                       : QString();
        };
    };
    return d;
}

// The seat's DDT is only a starting row: FormShow replaces it according to MODO at each opening.
TFDOC_TRASPORTO::TFDOC_TRASPORTO()
    : TFDOC_TRASPORTO(DDT_SEDE())
{
}

// The row for another deposit is a member, not a shared static like the other two, because its
// title changes with the deposit.
TFDOC_TRASPORTO::TFDOC_TRASPORTO(const DocumentoDigitato& documento)
    : TFDOCUMENTO_VIAGGIANTE(documento)
    , m_fuoriSede(DOCUMENTO_TRASPORTO(QStringLiteral("DDT fuori sede da: "), "DDT", nullptr))
{
    // a transport document has no e-invoice page
    PCBOLLA->setTabVisible(PCBOLLA->indexOf(TabSheet4), false);

    costruisciDatiGenerali();
    costruisciDestinatario();
    costruisciDettagli();
    costruisciRiepilogo();

    BDAPAG3APAG2->setText(QStringLiteral("Pagina 2"));
    DAPAG3APAG4->setText(QStringLiteral("Pagina 4"));
    DAPAG5A4->setText(QStringLiteral("Pagina 3"));
}

void TFDOC_TRASPORTO::costruisciDatiGenerali()
{
    // the six long causes one under the other: side by side the form is wider than the screen
    INCAUS->setColumns(1);
    // The position of each item is its CAUSALE_TRASPORTO value, since CAUSALE_SCELTA returns the
    // index unchanged. Reordering or inserting items would change the meaning of stored causes.
    INCAUS->setItems({QStringLiteral("VENDITA (emissione fattura differita)"),
                      QStringLiteral("TENTATA VENDITA (eventuale emissione buoni di consegna e fattura differita)"),
                      QStringLiteral("CONTO DEPOSITO (senza emissione di fattura dislocamento ad altro magazzino)"),
                      QStringLiteral("CONTO SPACCIO AZIENDALE (emissione scontrino fiscale)"),
                      QStringLiteral("ALTRO CONTO (senza emissione di fattura, conto lavorazione, manutenzione ect.)"),
                      QStringLiteral("RESO di prodotti acquistati ")});
    ui::moveRow(CAMPI_DESTINATARIO, INCAUS, CAMPI_DATI_GENERALI);
    connect(INCAUS, &ui::RadioGroup::itemClicked, this, [this] { INCAUSClick(); });
    // no payment on a transport document
    ui::setRowVisible(CAMPI_DESTINATARIO, TIPPAG, false);
    COSTRUISCI_TRASPORTO(CAMPI_DATI_GENERALI);
    // These links work both ways: compila copies the boxes into the record at the first page's
    // check, mostra brings a stored record back. A text linked here is therefore both saved and
    // reloaded.
    m_primaPagina.testo(CAUTRA, &REC_DATI_DOCUMENTO::CAUSALE)
        .testo(NOTRIF, &REC_DATI_DOCUMENTO::RIFERIMENTI)
        .testo(NOTDOC, &REC_DATI_DOCUMENTO::NOTE);
}

void TFDOC_TRASPORTO::costruisciDestinatario()
{
    COSTRUISCI_DESTINAZIONE(
        {QStringLiteral("Luogo di destinazione"), QStringLiteral("Scegli la destinazione"), QString()});
    // a new line up to the fifth, then on
    ui::enterMovesOnAtLines(DESTIN, 5);
}

void TFDOC_TRASPORTO::costruisciDettagli()
{
    AGGIUNGI_RIGA_DETTAGLI(ui::buttonRow(
        TabSheet2, {BOTTONE_GRIGLIA(&SpeedButton1), BOTTONE_SEQUENZA(&SpeedButton4, "SpeedButton4"),
                    BOTTONE_ABBUONO(&SpeedButton5, "SpeedButton5"), BOTTONE_OMAGGI(), ui::stretch()}));
}

void TFDOC_TRASPORTO::costruisciRiepilogo()
{
    COSTRUISCI_SPEDIZIONE(TabSheet3, QStringLiteral("Data e ora inizio trasporto"), true);
    DATSPE->setInputMask(QString::fromLatin1(ui::kAllDigitsDateMask));
    ORASPE->setInputMask(QString::fromLatin1(ui::kAllDigitsTimeMask));
}

// Source deposit of the goods: 0 is the main warehouse, used for all documents of the seat.
std::int32_t TFDOC_TRASPORTO::DEPOSITO() const
{
    return MODO == TRASPORTO_FUORI_SEDE ? DEPOSITO_CORRENTE.INTER1 : 0;
}

// Rows made by DOCUMENTO_TRASPORTO have tipo 0 and so fall back to MODO; a row that carries its
// own tipo takes precedence.
std::int32_t TFDOC_TRASPORTO::TIPO_DOCUMENTO() const
{
    return documento().tipo > 0 ? documento().tipo : MODO;
}

int TFDOC_TRASPORTO::CAUSALE_SCELTA() const
{
    // With no item selected the index is negative, and the cause counts as 0, VENDITA.
    return std::max(INCAUS->itemIndex(), 0);
}

// Rebuilds the temporary list that BDESTINClick shows and CARICA_DEPOSITO searches. If
// MAGAZZINI.TAB does not exist it reads as empty and the list is still rewritten, so no deposits
// linger from an earlier opening.
void TFDOC_TRASPORTO::preparaMagazzini()
{
    OPERAZIONE_PROTETTA([] {
        std::vector<REC_DITTA> magazzini;
        files::RecordFile<REC_DITTA> f(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB")),
                                       files::RecordFileBase::IfMissing::ReadEmpty);
        f.scan([&](const REC_DITTA& r) {
            magazzini.push_back(r);
            return true;
        });
        // The main warehouse can be a destination only when the goods leave another deposit; for
        // the seat's documents it is the source itself.
        if (MODO == TRASPORTO_FUORI_SEDE) {
            REC_DITTA principale;
            AZZERA_DITTA(principale);
            principale.RAGSOC = QStringLiteral("MAGAZZINO PRINCIPALE");
            RIEMPI_SPAZI_DITTA(principale);
            magazzini.push_back(principale);
        }
        files::writeRecords(FILE_TEMP(QStringLiteral("MAGAZZINI.TAB")), magazzini);
    });
}

// The order matters: the row is chosen first because the captions are read from documento(), and
// the list of deposits is ready before the base's FormShow starts showing the document.
void TFDOC_TRASPORTO::FormShow()
{
    if (MODO == TRASPORTO_XAB) {
        SCEGLI_DOCUMENTO(XAB_SEDE());
    } else if (MODO == TRASPORTO_FUORI_SEDE) {
        // Rebuilt at each opening because DEPOSITO_CORRENTE may be another deposit than last time.
        m_fuoriSede.titolo = QStringLiteral("DDT fuori sede da: ") + DEPOSITO_CORRENTE.RAGSOC.text().trimmed();
        SCEGLI_DOCUMENTO(m_fuoriSede);
    } else {
        SCEGLI_DOCUMENTO(DDT_SEDE());
    }
    BANTE->setText(documento().anteprima);
    cstampa->setText(documento().stampa);
    preparaMagazzini();
    // a stored document's cause stands while the base shows it
    CAUSALE_APPLICATA = DOCUMENTO_CORRENTE.ID > 0 ? DOCUMENTO_CORRENTE.CAUSALE : -1;
    TFDOCUMENTO_VIAGGIANTE::FormShow();
}

void TFDOC_TRASPORTO::PREPARA_APERTURA(bool modifica)
{
    OPERAZIONE_PROTETTA([this] { IMPOSTAZIONI_FATTURE = dati::LEGGI_IMPOSTAZIONI_TRASPORTO(TIPO_DOCUMENTO()); });
    // Raises a zoom below the minimum, such as the 0 of blank settings, to ZOOM_MINIMO_TRASPORTO.
    IMPOSTAZIONI_FATTURE.DOUBL[0] = std::max(IMPOSTAZIONI_FATTURE.DOUBL[0], dati::ZOOM_MINIMO_TRASPORTO);
    NOTDOC->setText(IMPOSTAZIONI_FATTURE.STR250.text().trimmed());
    // Forgets the party loaded in an earlier opening; otherwise choosing the same one again would
    // skip its price list and destination.
    DITTA_CARICATA = -1;
    DEPOSITO_SCELTO = 0;
    STADOC->setItemIndex(IMPOSTAZIONI_FATTURE.CHIRIF == 1 ? 1 : 0);
    RIGHE->ABILITA_RESO(modifica);
    // No cause equals -1, so the call below goes past its early return and writes the texts even
    // if the selected cause is the one used last time.
    CAUSALE_APPLICATA = -1;
    APPLICA_CAUSALE(CAUSALE_SCELTA());
}

// A stored document as it was saved: its texts, its destination, its
// discounts, its shipping and amounts choice; the addressee of a cause without
// a party from the name lines it was saved with.
void TFDOC_TRASPORTO::MOSTRA_SALVATO(const REC_DATI_DOCUMENTO& salvati)
{
    m_primaPagina.mostra(salvati);
    STADOC->setItemIndex(DOCUMENTO_CORRENTE.STATO_DOCUMENTO == 1 ? 1 : 0);
    ESIIVA->setItemIndex(DOCUMENTO_CORRENTE.ESIGIBILITA_IVA.text() == QLatin1String("S") ? 1 : 0);
    // CARICA_DEPOSITO looks the deposit up by this id, so a stored document keeps its destination
    // without a new choice.
    DEPOSITO_SCELTO = DOCUMENTO_CORRENTE.ID_DEPOSITO_DESTINAZIONE;
    if (conDitta(CAUSALE_SCELTA())) {
        // the cause applied forgot the party
        ID_CLIENTE = DOCUMENTO_CORRENTE.CODICE_DITTA;
        CARICA_CLIENTE();
        mostraAgente(DOCUMENTO_CORRENTE.AGENTE);
        // Marks the party as already loaded, so caricaListinoEDestinazione will not replace the
        // saved destination with the party's default one. The price list is needed all the same
        // and is loaded directly below.
        DITTA_CARICATA = ID_CLIENTE;
        OPERAZIONE_PROTETTA([this] { CARICA_LISTINO(SEDE_DITTA.LISEAN.text(), ID_CLIENTE); });
    } else {
        QStringList nome{DOCUMENTO_CORRENTE.RAGIONE_SOCIALE.text().trimmed()};
        // The second name is added only when present, to avoid a blank line in the box.
        // CONTROLLA_DATI_GENERALI reads the same two lines back as RAGIONE_SOCIALE and
        // DENOMINAZIONE_2.
        if (!DOCUMENTO_CORRENTE.DENOMINAZIONE_2.text().trimmed().isEmpty())
            nome << DOCUMENTO_CORRENTE.DENOMINAZIONE_2.text().trimmed();
        INTESTATARIO->setPlainText(nome.join(QLatin1Char('\n')));
    }
}

// Called on a click, at opening and again by the first page's check. Header fields and enabled
// controls are set on every call, while the texts after the early return are touched only on a
// change, so the check does not erase what the user has typed.
void TFDOC_TRASPORTO::APPLICA_CAUSALE(int c)
{
    DOCUMENTO.CAUSALE = c;
    // CONTO_DEPOSITO is left out on purpose of these assignments: its receiving warehouse depends
    // on the deposit chosen and is written by CARICA_DEPOSITO. The causes with a party get -1, no
    // receiving warehouse.
    if (c == CAUSALE_TRASPORTO::TENTATA_VENDITA)
        DOCUMENTO.MAGAZZINO_CARICO = DEPOSITO_TENTATA_VENDITA;
    else if (c == CAUSALE_TRASPORTO::SPACCIO_AZIENDALE)
        DOCUMENTO.MAGAZZINO_CARICO = DEPOSITO_SPACCIO;
    else if (c != CAUSALE_TRASPORTO::CONTO_DEPOSITO)
        DOCUMENTO.MAGAZZINO_CARICO = -1;

    // prices, discounts and the amounts printed belong to a sale
    const bool vendita = c == CAUSALE_TRASPORTO::VENDITA;
    for (QWidget* campo : std::initializer_list<QWidget*>{
             SCONTB, SCONTA, SCONTE, PAGANT, ESIIVA, CHIAGE, RIGHE->ALIIVA, RIGHE->IMPORT, RIGHE->SCONT1,
             RIGHE->SCONT2, RIGHE->OMAGGI, RIGHE->IVAOMA, RIGHE->PNCNVN, RIGHE->BPNCNVN, STADOC})
        campo->setEnabled(vendita);
    for (QWidget* campo : std::initializer_list<QWidget*>{SCONTB, SCONTA, SCONTE, CHIAGE})
        ui::setFieldEnabled(CAMPI_DESTINATARIO, campo, vendita);
    // The list of parties serves only causes with a party, while the destination button also
    // serves CONTO_DEPOSITO, where it picks a deposit.
    BLISTA->setEnabled(conDitta(c));
    BDESTIN->setEnabled(conDitta(c) || c == CAUSALE_TRASPORTO::CONTO_DEPOSITO);

    if (c == CAUSALE_APPLICATA)
        return;
    CAUSALE_APPLICATA = c;
    CAUTRA->setText(testoCausale(c));
    DESTIN->clear();
    // The party belongs to the previous cause and must be chosen again, even when passing between
    // two causes that both have one. MOSTRA_SALVATO restores it for this reason.
    ID_CLIENTE = 0;
    if (c == CAUSALE_TRASPORTO::TENTATA_VENDITA)
        DESTIN->setPlainText(QStringLiteral("Varie destinazioni\ncome da buoni di consegna"));
    if (c == CAUSALE_TRASPORTO::SPACCIO_AZIENDALE)
        DESTIN->setPlainText(QStringLiteral("Spaccio Aziendale ") + INTESTAZIONE.RAGSOC.text().trimmed()
                             + QStringLiteral("\nper la vendita con scontrino/ricevuta fiscale"));
    if (c == CAUSALE_TRASPORTO::CONTO_DEPOSITO || c == CAUSALE_TRASPORTO::SPACCIO_AZIENDALE) {
        NOTE_INT->clear();
        INTESTATARIO->setPlainText(NON_TRASLATIVO);
        STADOC->setItemIndex(0);
    }
}

void TFDOC_TRASPORTO::INCAUSClick()
{
    APPLICA_CAUSALE(CAUSALE_SCELTA());
    CAUTRA->setFocus();
}

// The base's result is kept and returned last, so the page's texts and transport data reach
// DATI_DOCUMENTO even when its check fails. Only IGNORA() stops before the copy.
bool TFDOC_TRASPORTO::CONTROLLA_DATA_NUMERO()
{
    const bool superato = TFDOCUMENTO_VIAGGIANTE::CONTROLLA_DATA_NUMERO();
    if (IGNORA())
        return false;
    // Writes cause and receiving warehouse into the header again after the base's check; with the
    // cause unchanged, the texts stay as typed.
    APPLICA_CAUSALE(CAUSALE_SCELTA());
    m_primaPagina.compila(DATI_DOCUMENTO);
    m_trasporto->LEGGI(DATI_DOCUMENTO);
    return superato;
}

// Finds DEPOSITO_SCELTO in the temporary list and fills the header and SEDE only on success. The
// id is 0 until a deposit is chosen: in MODO 10 that matches the main warehouse, which is thus the
// default destination.
bool TFDOC_TRASPORTO::CARICA_DEPOSITO()
{
    std::int32_t posizione = 0;
    bool trovato = false;
    REC_DITTA deposito{};
    OPERAZIONE_PROTETTA([&] {
        trovato = CERCA_DITTA_PER_ID(DEPOSITO_SCELTO, FILE_TEMP(QStringLiteral("MAGAZZINI.TAB")), posizione);
        // Copied at once, because the search leaves its result in the shared DITTA and the second
        // search below uses it again.
        deposito = DITTA;
        // a deposit of the list removed since the editor opened takes no goods
        if (trovato && DEPOSITO_SCELTO > 0) {
            // Only ids above 0 are checked against this file: the main warehouse was added to the
            // temporary list alone and would not be found here.
            const QString magazzini = files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB"));
            trovato = files::fileExists(magazzini) && CERCA_DITTA_PER_ID(DEPOSITO_SCELTO, magazzini, posizione);
        }
    });
    if (!trovato)
        return false;
    DOCUMENTO.ID_DEPOSITO_DESTINAZIONE = DEPOSITO_SCELTO;
    DOCUMENTO.MAGAZZINO_CARICO = deposito.INTER1;
    AZZERA_SEDE(SEDE);
    SEDE.RAGSOC = deposito.RAGSOC.text();
    // Deposits are kept in party records with some fields put to another use: the street is read
    // from DENOM2 and, below, the telephone from PARIVA.
    SEDE.INDIRI = deposito.DENOM2.text();
    SEDE.LOCALI = deposito.LOCALI.text();
    SEDE.PROVIN = deposito.PROVIN.text();
    SEDE.TELEFO = deposito.PARIVA.text();
    return true;
}

// The addressee page into the header and the general data the first page's check began.
bool TFDOC_TRASPORTO::CONTROLLA_DATI_GENERALI()
{
    if (!INIZIA_CONTROLLO())
        return false;
    const int c = CAUSALE_SCELTA();
    if (!conDitta(c)) {
        // Both the index and the text are cleared, since an editable combo box can hold text that
        // matches no item.
        CHIAGE->setCurrentIndex(-1);
        CHIAGE->setCurrentText(QString());
        DOCUMENTO.CODICE_DITTA = 0;
        DOCUMENTO.RAGIONE_SOCIALE = rigaDellaCasella(INTESTATARIO, 0);
        DOCUMENTO.DENOMINAZIONE_2 = rigaDellaCasella(INTESTATARIO, 1);
        // Besides checking, CARICA_DEPOSITO writes the destination deposit and its warehouse into
        // the header, so it must run here even if the deposit was already shown.
        if (c == CAUSALE_TRASPORTO::CONTO_DEPOSITO && !CARICA_DEPOSITO()) {
            CONTROLLO_FALLITO = true;
            ui::information(QStringLiteral("Non è stata indicata la destinazione"));
        }
    } else {
        // A failure sets flags rather than returning, so the remaining fields are still collected
        // and CONTROLLO_FALLITO decides the result at the end.
        if (!CARICA_CLIENTE()) {
            CONTROLLO_FALLITO = true;
            ui::information(documento().senzaCliente);
            TORNA_INDIETRO = true;
        }
        DOCUMENTO.AGENTE = AGENTE_SCELTO(CHIAGE);
        DOCUMENTO.ESIGIBILITA_IVA = ESIGIBILITA();
    }
    m_destinazione->LEGGI(DATI_DOCUMENTO, conDitta(c));
    return !CONTROLLO_FALLITO;
}

void TFDOC_TRASPORTO::CLIENTE_SCELTO()
{
    // Checked for a sale only. When the check fails, the message shown is the one in
    // PERCORSO_ELENCO; when it passes, a destination code that is blank or seven zeros still
    // brings a warning unless the seat's P_E_C_ contains an @.
    if (CAUSALE_SCELTA() == CAUSALE_TRASPORTO::VENDITA) {
        // warnings: the party stays chosen
        if (!CONTROLLA_DATI_FATTURA_PA(DOCUMENTO, DATI_DOCUMENTO, QLatin1Char('D')))
            ui::information(PERCORSO_ELENCO);
        else if ((DOCUMENTO.CODICE_DESTINATARIO.text().trimmed().isEmpty()
                  || DOCUMENTO.CODICE_DESTINATARIO.text().trimmed() == QLatin1String("0000000"))
                 && !SEDE_DOCUMENTO.P_E_C_.text().contains(QLatin1Char('@')))
            ui::information(QStringLiteral("Codice identificativo o PEC mancante"));
    }
    m_destinazione->MOSTRA_SCONTI(SEDE_DOCUMENTO);
    caricaListinoEDestinazione();
}

void TFDOC_TRASPORTO::DITTA_MODIFICATA()
{
    // The id is the same but its price list or address may have changed, so the marker is reset to
    // force a reload.
    DITTA_CARICATA = -1;
    caricaListinoEDestinazione();
}

void TFDOC_TRASPORTO::caricaListinoEDestinazione()
{
    if (ID_CLIENTE == DITTA_CARICATA || !conDitta(CAUSALE_SCELTA()))
        return;
    // A copy, because SEDE_DITTA is shared and can be overwritten by other loads, while the legal
    // seat is needed again for the default destination.
    const REC_SEDE sedeLegale = SEDE_DITTA;
    OPERAZIONE_PROTETTA([&] { CARICA_LISTINO(sedeLegale.LISEAN.text(), ID_CLIENTE); });
    DITTA_CARICATA = ID_CLIENTE;
    OPERAZIONE_PROTETTA([&] { m_destinazione->MOSTRA_LUOGO(dati::LUOGO_PREDEFINITO(DOCUMENTO, DATI_DOCUMENTO, sedeLegale, RIGA_VIA_SEDE())); });
}

void TFDOC_TRASPORTO::BDESTINClick()
{
    if (CAUSALE_SCELTA() == CAUSALE_TRASPORTO::CONTO_DEPOSITO) {
        const QString magazzini = FILE_TEMP(QStringLiteral("MAGAZZINI.TAB"));
        // Id 0 is accepted, as it is the main warehouse in the list of MODO 10.
        if (SCEGLI_DA_ELENCO(magazzini) && ID_SCELTO >= 0) {
            DEPOSITO_SCELTO = ID_SCELTO;
            if (CARICA_DEPOSITO())
                m_destinazione->MOSTRA_LUOGO(dati::LUOGO_DELLA_SEDE(SEDE, RIGA_VIA_SEDE()));
        }
    } else if (ID_CLIENTE > 0) {
        const QString sedi = PERCORSO_SEDI_OPERATIVE(ID_CLIENTE);
        if (SCEGLI_DA_ELENCO(sedi)) {
            std::int32_t posizione = 0;
            OPERAZIONE_PROTETTA([&] {
                // The search leaves the seat found in SEDE_DITTA; it is moved to SEDE and trimmed
                // before being written as the destination.
                if (CERCA_SEDE_PER_ID(ID_SCELTO, sedi, posizione)) {
                    SEDE = SEDE_DITTA;
                    TOGLI_SPAZI_SEDE(SEDE);
                    m_destinazione->MOSTRA_LUOGO(dati::LUOGO_DELLA_SEDE(SEDE, RIGA_VIA_SEDE()));
                }
            });
        }
    }
    DESTIN->setFocus();
}

// On entering the addressee page, opens the matching choice list when nothing valid is selected
// yet. In MODO 10 with CONTO_DEPOSITO, id 0 already finds the main warehouse, so no list opens.
void TFDOC_TRASPORTO::PAGINA_ENTRATA(int pagina)
{
    if (PCBOLLA->widget(pagina) != PaginaDestinatario) {
        TFDOCUMENTO_VIAGGIANTE::PAGINA_ENTRATA(pagina);
        return;
    }
    const int c = CAUSALE_SCELTA();
    if (conDitta(c) && !CARICA_CLIENTE())
        BLISTAClick();
    else if (c == CAUSALE_TRASPORTO::CONTO_DEPOSITO && !CARICA_DEPOSITO())
        BDESTINClick();
}

QString TFDOC_TRASPORTO::GRIGLIA_PRODOTTI() const
{
    return CAUSALE_SCELTA() == CAUSALE_TRASPORTO::VENDITA ? QStringLiteral("FGRIGLIA_PRODOTTI")
                                                   : QStringLiteral("FGRIGLIA_PRODOTTI_QUANTITA");
}

void TFDOC_TRASPORTO::SpeedButton4Click()
{
    CAMBIA_SEQUENZA_DETTAGLI();
}

void TFDOC_TRASPORTO::SpeedButton5Click()
{
    CALCOLA_ABBUONO_DETTAGLI();
}

bool TFDOC_TRASPORTO::CONTROLLA_E_RIEPILOGA()
{
    // No value means a check failed: the page then keeps its previous summary and the confirmation
    // does not go on.
    std::optional<QStringList> riepilogo = RIEPILOGO_CONTROLLATO();
    if (!riepilogo)
        return false;
    QStringList& righe = *riepilogo;
    // The product totals are read from the document's lines file and added after the base's
    // summary; the check's result does not depend on them.
    OPERAZIONE_PROTETTA([&] {
        righe << dati::RIEPILOGO_PRODOTTI(files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO()), false).righe;
    });
    RIEPILOGO->setPlainText(righe.join(QLatin1Char('\n')));
    return true;
}

void TFDOC_TRASPORTO::STAMPA()
{
    FDOC_STAMPA_TRASPORTO::BSTAMPAClick();
}

void MOSTRA_DOC_TRASPORTO()
{
    // State from an earlier opening is cleared by FormShow and PREPARA_APERTURA, not here.
    ui::Form::instance<TFDOC_TRASPORTO>().showModal();
}
