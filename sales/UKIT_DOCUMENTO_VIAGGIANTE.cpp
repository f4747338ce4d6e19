/*
 * Places the transport, destination and shipment kits on the pages of a sales document and drives
 * the form over them. Each COSTRUISCI_ method creates a kit and copies its field pointers into the
 * form's members, so the other methods use the fields directly. FormShow then empties the kits
 * and, for a stored document, fills them from the saved data; RIEPILOGO_CONTROLLATO reads the
 * shipment fields back into DATI_DOCUMENTO. The transport and shipment kits must exist before the
 * form opens, because FormShow uses them without a test, while the destination kit may be absent.
 * The lines page is listed again on entry and after the grid or the sequence form.
 */
#include "sales/UKIT_DOCUMENTO_VIAGGIANTE.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_FORM.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/ULISTVIEW.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"
#include "sales/UKIT_ACCOMPAGNATORIA.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

TFDOCUMENTO_VIAGGIANTE::TFDOCUMENTO_VIAGGIANTE(const DocumentoDigitato& documento)
    : TFDOCUMENTO_DIGITATO(documento)
{
    // The title goes in at index 0, above what the base constructor laid out. The cast is
    // unchecked, so the form's own layout has to stay a QVBoxLayout; the text arrives only in
    // FormShow, copied from the window title.
    LTITOLO = ETICHETTA_TITOLO(this, "LTITOLO");
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, LTITOLO);
}

void TFDOCUMENTO_VIAGGIANTE::COSTRUISCI_TRASPORTO(QFormLayout* colonna)
{
    m_trasporto = new CampiTrasporto(colonna);
    AMEZZO = m_trasporto->AMEZZO;
    TPORTO = m_trasporto->TPORTO;
    ASPBEN = m_trasporto->ASPBEN;
    VETTOR = m_trasporto->VETTOR;
}

void TFDOCUMENTO_VIAGGIANTE::COSTRUISCI_DESTINAZIONE(const CampiDestinazione::Didascalie& didascalie)
{
    // Needs the page and the field layout the base made for the customer: PaginaDestinatario is
    // null unless the document's row names a paginaDestinatario.
    m_destinazione = new CampiDestinazione(CAMPI_DESTINATARIO, PaginaDestinatario, didascalie);
    DESTIN = m_destinazione->DESTIN;
    BDESTIN = m_destinazione->BDESTIN;
    EDESTIN = m_destinazione->EDESTIN;
    SCONTB = m_destinazione->SCONTB;
    SCONTA = m_destinazione->SCONTA;
    SCONTE = m_destinazione->SCONTE;
    PAGANT = m_destinazione->PAGANT;
    BGRIGLIA = m_destinazione->BGRIGLIA;
    // The lambda calls the virtual method, so an editor that overrides BDESTINClick gets its own
    // behaviour from the same button.
    connect(BDESTIN, &QPushButton::clicked, this, [this] { BDESTINClick(); });
    connect(BGRIGLIA, &QPushButton::clicked, this, [this] { BGRIGLIAClick(); });
}

void TFDOCUMENTO_VIAGGIANTE::COSTRUISCI_SPEDIZIONE(QWidget* pagina, const QString& didascaliaData, bool conStadoc)
{
    m_spedizione = new CampiSpedizione(*this, pagina, didascaliaData);
    NUMCOL = m_spedizione->NUMCOL;
    PESOLO = m_spedizione->PESOLO;
    PESONE = m_spedizione->PESONE;
    BCONTA = m_spedizione->BCONTA;
    DATSPE = m_spedizione->DATSPE;
    ORASPE = m_spedizione->ORASPE;
    // Without conStadoc the member stays null, and RIEPILOGO_CONTROLLATO then leaves
    // STATO_DOCUMENTO alone. The order of the two captions matters, because the index itself is
    // stored: 0 without amounts, 1 with them.
    if (conStadoc) {
        ui::FieldColumn c(m_spedizione->colonna);
        STADOC = c.add(
            new ui::RadioGroup(QString(), {QStringLiteral("SENZA importi"), QStringLiteral("CON importi")}, 2),
            "STADOC", QStringLiteral("Stampa"));
    }
    static_cast<QVBoxLayout*>(pagina->layout())->insertWidget(0, m_spedizione->campi);
}

ui::ButtonSpec TFDOCUMENTO_VIAGGIANTE::BOTTONE_GRIGLIA(QPushButton** membro)
{
    return {membro, "SpeedButton1", QStringLiteral("Scegli i prodotti dall'elenco"), [this] { BGRIGLIAClick(); },
            ui::Focus::None};
}

ui::ButtonSpec TFDOCUMENTO_VIAGGIANTE::BOTTONE_SEQUENZA(QPushButton** membro, const char* nome)
{
    return {membro, nome, QStringLiteral("Modifica l'ordine dei dettagli"), [this] { CAMBIA_SEQUENZA_DETTAGLI(); },
            ui::Focus::None};
}

ui::ButtonSpec TFDOCUMENTO_VIAGGIANTE::BOTTONE_ABBUONO(QPushButton** membro, const char* nome)
{
    return {membro, nome, QStringLiteral("Calcola ABBUONO x Arr."), [this] { CALCOLA_ABBUONO_DETTAGLI(); },
            ui::Focus::None};
}

ui::ButtonSpec TFDOCUMENTO_VIAGGIANTE::BOTTONE_OMAGGI()
{
    return {&IVAOMAGGI, "IVAOMAGGI", QStringLiteral("Omaggi con IVA esposta"), [this] { IVAOMAGGIClick(); },
            ui::Focus::None};
}

void TFDOCUMENTO_VIAGGIANTE::AGGIUNGI_RIGA_DETTAGLI(QHBoxLayout* riga)
{
    // above the stretch and the page buttons
    RIGHE->layout()->insertLayout(RIGHE->layout()->count() - 2, riga);
}

void TFDOCUMENTO_VIAGGIANTE::FormShow()
{
    // Copied before the base opening runs, so that what is shown further down is the data as it
    // stood on entry, whatever the steps between do to the global. The test for a modification is
    // taken here for the same reason; an ID of 0 means a new document.
    const REC_DATI_DOCUMENTO salvati = DATI_DOCUMENTO;
    const bool modifica = DOCUMENTO_CORRENTE.ID > 0 && MODIFICABILE();
    TFDOCUMENTO_DIGITATO::FormShow();

    setUntouched(true);
    LTITOLO->setText(windowTitle());
    m_trasporto->AZZERA(PRIMI_TESTI("RESPTRA.TAB"), PRIMI_TESTI("ASPBENI.TAB"), PRIMI_TESTI("VETTORI.TAB"));
    if (m_destinazione)
        m_destinazione->AZZERA();
    // Takes the text DATDOC has after the base opening, so it cannot move above that call.
    m_spedizione->AZZERA(DATDOC->text());
    PREPARA_APERTURA(modifica);
    if (documento().righeDaGiacenze)
        PREPARA_RIGHE();

    if (modifica) {
        // The padding is taken off a second copy. MOSTRA_SALVATO comes after the kits, so an
        // editor may replace what they showed.
        REC_DATI_DOCUMENTO d = salvati;
        TOGLI_SPAZI_DATI_DOCUMENTO(d);
        m_trasporto->MOSTRA(d);
        if (m_destinazione)
            m_destinazione->MOSTRA(d);
        m_spedizione->MOSTRA(d);
        MOSTRA_SALVATO(d);
        setUntouched(false);
        // The general data are checked only if date and number pass. Neither result stops the
        // opening: the form shows the stored document in both cases.
        if (CONTROLLA_DATA_NUMERO())
            CONTROLLA_DATI_GENERALI();
        setUntouched(true);
    }
    DATDOC->setFocus();
    setUntouched(false);
}

void TFDOCUMENTO_VIAGGIANTE::PREPARA_RIGHE()
{
    // The steps depend on their order: the stock file of the document's deposit, the lines on it,
    // then the list. A failure skips the steps after it, but the entry fields are emptied all the
    // same.
    OPERAZIONE_PROTETTA([this] {
        PREPARA_GIACENZE_DOCUMENTO(FILE_GIACENZE(DEPOSITO_DOCUMENTO));
        PREPARA_DETTAGLI_GRIGLIA(FILTRO_PRODOTTI::TUTTI);
        RIGHE->ELENCA_DETTAGLI();
    });
    RIGHE->AZZERA_CAMPI_DETTAGLIO();
}

std::optional<QStringList> TFDOCUMENTO_VIAGGIANTE::RIEPILOGO_CONTROLLATO()
{
    if (IGNORA())
        return std::nullopt;
    // Emptied before the checks, so a failed check leaves no summary of earlier data on the page.
    // When IGNORA stops the method, the old text stays.
    RIEPILOGO->clear();
    if (!CONTROLLO_COMPLETO())
        return std::nullopt;
    // An index below 0, with nothing chosen, is stored as 0, the choice without amounts.
    if (STADOC)
        DOCUMENTO.STATO_DOCUMENTO = std::max(STADOC->itemIndex(), 0);
    m_spedizione->LEGGI(DATI_DOCUMENTO);
    return dati::RIEPILOGO_SPEDIZIONE(DOCUMENTO, DATI_DOCUMENTO, CHIAGE->currentText());
}

QString TFDOCUMENTO_VIAGGIANTE::ESIGIBILITA() const
{
    return ESIIVA->itemIndex() == 1 ? QStringLiteral("S") : QStringLiteral("I");
}

void TFDOCUMENTO_VIAGGIANTE::MOSTRA_LUOGO(const dati::LuogoConsegna& luogo)
{
    DESTIN->setPlainText(luogo.destinazione.join(QLatin1Char('\n')));
    EDESTIN->setPlainText(luogo.resa.join(QLatin1Char('\n')));
}

void TFDOCUMENTO_VIAGGIANTE::BDESTINClick()
{
    // With no customer the picker does not open. The seat chosen is looked up by ID_SCELTO in the
    // same file the picker listed, and the focus goes to the destination whether or not one was
    // taken.
    const QString sedi = PERCORSO_SEDI_OPERATIVE(ID_CLIENTE);
    if (ID_CLIENTE > 0 && SCEGLI_DA_ELENCO(sedi)) {
        std::int32_t posizione = 0;
        OPERAZIONE_PROTETTA([&] {
            if (CERCA_SEDE_PER_ID(ID_SCELTO, sedi, posizione)) {
                // A copy, so trimming does not alter the shared SEDE_DITTA.
                REC_SEDE sede = SEDE_DITTA;
                TOGLI_SPAZI_SEDE(sede);
                MOSTRA_LUOGO(dati::LUOGO_DELLA_SEDE(sede));
            }
        });
    }
    DESTIN->setFocus();
}

void TFDOCUMENTO_VIAGGIANTE::BGRIGLIAClick()
{
    if (IGNORA())
        return;
    // The grid opens only on valid general data; otherwise the user is taken to the customer's
    // page. The lines are listed again afterwards, since the grid may have changed them.
    if (!CONTROLLA_DATI_GENERALI()) {
        MOSTRA_PAGINA(PaginaDestinatario);
        INTESTATARIO->setFocus();
        return;
    }
    MOSTRA_FORM(GRIGLIA_PRODOTTI());
    MOSTRA_PAGINA(TabSheet2);
    ELENCA_DETTAGLI();
}

void TFDOCUMENTO_VIAGGIANTE::ELENCA_DETTAGLI()
{
    RIGHE->AZZERA_CAMPI_DETTAGLIO();
    OPERAZIONE_PROTETTA([this] { RIGHE->ELENCA_DETTAGLI(); });
}

void TFDOCUMENTO_VIAGGIANTE::DETTAGLI_ENTRATI()
{
    ELENCA_DETTAGLI();
}

void TFDOCUMENTO_VIAGGIANTE::CAMBIA_SEQUENZA_DETTAGLI()
{
    MOSTRA_FORM(QStringLiteral("FCAMBIA_SEQUENZA"));
    ELENCA_DETTAGLI();
}

void TFDOCUMENTO_VIAGGIANTE::CALCOLA_ABBUONO_DETTAGLI()
{
    // Stored in the header before the call, because the VAT choice is not among the arguments
    // passed.
    DOCUMENTO.ESIGIBILITA_IVA.setText(ESIGIBILITA());
    CALCOLA_ABBUONO({RIGHE->ALIIVA, RIGHE->DESCOD, RIGHE->UNIMIS, RIGHE->IMPORT, RIGHE->QUANTI},
                    DETTAGLIO_IN_MODIFICA);
}

void TFDOCUMENTO_VIAGGIANTE::IVAOMAGGIClick()
{
    // The message appears only if the operation succeeded.
    if (OPERAZIONE_PROTETTA([] { dati::OMAGGI_CON_IVA_A_TUTTE(); }))
        ui::information(QStringLiteral("Tutti gli omaggi saranno con imponibile e IVA esposti"));
}

void TFDOCUMENTO_VIAGGIANTE::BCONTAClick()
{
    m_spedizione->BCONTAClick();
}

QWidget* TFDOCUMENTO_VIAGGIANTE::PRIMO_CAMPO_RIEPILOGO() const
{
    return NUMCOL;
}
