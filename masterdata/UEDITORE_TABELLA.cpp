/*
 * Runs a modal-style form that finds, shows, saves and deletes the rows of one keyed file, for a
 * record type R. Two rows are kept apart: m_riga, the caller's buffer that is rebuilt from the
 * fields at each confirmation, and m_inVista, the untouched copy of the row loaded from the file.
 * Whether m_inVista holds a row decides between a new row and a modification, and whether a
 * deletion can run. Confirming takes two steps: BCONFEnter builds m_riga, then BCONFClick saves
 * it.
 */
#include "masterdata/UEDITORE_TABELLA.h"

#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"
#include "platform/files/FileError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

QString MESSAGGIO_GIA_PRESENTE(const QString& chiave)
{
    return QStringLiteral("Già presente in tabella: ") + chiave;
}

template <class R>
TFEDITORE_TABELLA<R>::TFEDITORE_TABELLA(const QString& nome, R& riga, const QString& paginaManuale,
                                        const char* nomeAbbandona)
    : Form(nome)
    , m_riga(riga)
    , m_colonna(new QVBoxLayout(this))
    , m_campi(new QFormLayout)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    LMODCANC = ui::named(new QLabel(QStringLiteral("MODIFICA o CANCELLA"), this), "LMODCANC");
    QFont grassetto = LMODCANC->font();
    grassetto.setBold(true);
    LMODCANC->setFont(grassetto);
    LMODCANC->setStyleSheet(QStringLiteral("color: red"));
    QSizePolicy spazio = LMODCANC->sizePolicy();
    spazio.setRetainSizeWhenHidden(true); // the form keeps its size as the title comes and goes
    LMODCANC->setSizePolicy(spazio);

    // Kept as a list, so that the Info button can be appended before the row is laid out. BCONF
    // alone carries an entry check, BCONFEnter.
    std::vector<ui::ButtonSpec> pulsanti = {
        {&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
         [this] { return BCONFEnter(); }},
        {&BELENCA, "BELENCA", QStringLiteral("&Elenca"), [this] { BELENCAClick(); }, ui::Focus::None},
        {&BCANCELLA, "BCANCELLA", QStringLiteral("Cance&lla"), [this] { BCANCELLAClick(); }, ui::Focus::None},
        {&BSVUOTA, "BSVUOTA", QStringLiteral("&Svuota"), [this] { SVUOTA_FORM(); }, ui::Focus::None},
        {&BABBANDONA, nomeAbbandona, QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::None},
    };
    if (!paginaManuale.isEmpty())
        pulsanti.push_back(BOTTONE_INFO(&BINFO, paginaManuale));
    QHBoxLayout* rigaPulsanti = ui::buttonRow(this, pulsanti);

    m_colonna->addWidget(LMODCANC);
    m_colonna->addLayout(m_campi.layout());
    m_colonna->addLayout(rigaPulsanti);
    // The window follows the layout's size hint, which is why the hidden title must keep its
    // space.
    m_colonna->setSizeConstraint(QLayout::SetFixedSize);
}

template <class R>
void TFEDITORE_TABELLA<R>::collegaChiave(QWidget* campo)
{
    m_chiave = campo;
    collegaControlloChiave(campo);
}

template <class R>
void TFEDITORE_TABELLA<R>::collegaControlloChiave(QWidget* campo)
{
    // A form closed runs no check: its fields lose the focus as it is destroyed,
    // after the table's editor has gone.
    ui::onExit(campo, [this] {
        if (isVisible())
            CHIAVEExit();
    });
}

template <class R>
bool TFEDITORE_TABELLA<R>::protetto(const std::function<void()>& operazione)
{
    return OPERAZIONE_PROTETTA(operazione);
}

template <class R>
QString TFEDITORE_TABELLA<R>::fileTabella() const
{
    PERCORSO_ELENCO = archivio().percorso;
    return PERCORSO_ELENCO;
}

template <class R>
void TFEDITORE_TABELLA<R>::FormShow()
{
    // Cleared at each showing, so a save made in an earlier one does not keep the buffer from
    // being blanked at closing.
    m_salvataPerChiamante = false;
    PREPARA_FORM();
}

template <class R>
void TFEDITORE_TABELLA<R>::PREPARA_FORM()
{
    setUntouched(true);
    prepara();
    fileTabella();
    SVUOTA_FORM();
}

template <class R>
void TFEDITORE_TABELLA<R>::FormClose()
{
    if (!m_salvataPerChiamante)
        dati::AZZERA(m_riga);
}

template <class R>
void TFEDITORE_TABELLA<R>::SVUOTA_FORM()
{
    // collegaChiave must have named the key field before this runs. The focus moves last: an exit
    // check set off by the move finds the fields cleared and no row on display.
    svuotaCampi();
    dati::AZZERA(m_riga);
    m_inVista.reset();
    LMODCANC->hide();
    BCANCELLA->hide();
    BELENCA->show();
    m_chiave->setFocus();
}

template <class R>
void TFEDITORE_TABELLA<R>::carica(const R& riga)
{
    mostra(riga);
    // The loaded copy goes to SALVA_IN_ARCHIVIO as the previous row, and its id to the deletion;
    // m_riga is not filled here.
    m_inVista = riga;
    LMODCANC->show();
    BCANCELLA->show();
    BELENCA->hide();
}

template <class R>
void TFEDITORE_TABELLA<R>::CHIAVEExit()
{
    // The check also copies the typed key into m_riga, which is what cercaChiave searches with
    // below.
    if (!chiaveAccettata(m_riga)) {
        m_chiave->setFocus();
        return;
    }
    if (m_inVista)
        return; // the key of the row on display may be changed
    protetto([this] {
        fileTabella();
        if (const auto trovata = dati::cercaChiave(archivio(), m_riga))
            carica(*trovata);
    });
}

template <class R>
void TFEDITORE_TABELLA<R>::BELENCAClick()
{
    // A picked row can be confirmed as it is, without typing: BCONFEnter refuses a form still
    // marked untouched.
    setUntouched(false);
    if (SCEGLI_DA_ELENCO(fileTabella()) && ID_SCELTO >= 0) {
        protetto([this] {
            // The row is read again by id; if it has gone from the file meanwhile, the form stays
            // as it was.
            if (const auto scelta = dati::cercaId<R>(fileTabella(), ID_SCELTO))
                carica(*scelta);
        });
    }
    m_chiave->setFocus();
}

template <class R>
bool TFEDITORE_TABELLA<R>::BCONFEnter()
{
    if (untouched()) {
        m_chiave->setFocus();
        return false;
    }
    // Blanked first, so nothing from a refused attempt stays in the row; the key goes in next,
    // then componi adds the other fields.
    dati::AZZERA(m_riga);
    if (!chiaveAccettata(m_riga)) {
        m_chiave->setFocus();
        return false;
    }
    return componi(m_riga);
}

template <class R>
bool TFEDITORE_TABELLA<R>::salva()
{
    // Filled inside the protected operation and read only when that succeeded. With no key
    // conflict reported, scritto must hold the stored row.
    EsitoArchivio<R> esito;
    if (!protetto([&] {
            fileTabella();
            esito = SALVA_IN_ARCHIVIO(archivio(), m_riga, m_inVista, fileCollegati());
        }))
        return false;
    if (esito.chiaveOccupata) {
        ui::information(messaggioChiaveOccupata(*esito.chiaveOccupata));
        m_chiave->setFocus();
        return false;
    }
    // The buffer takes the row as stored before dopoSalvataggio runs, so that hook and a calling
    // form both see what was written.
    m_riga = *esito.scritto;
    dopoSalvataggio();
    return true;
}

template <class R>
void TFEDITORE_TABELLA<R>::BCONFClick()
{
    if (!salva())
        return;
    if (DA_MENU) {
        SVUOTA_FORM();
        return;
    }
    // Set before accept(), because FormClose blanks the buffer when the flag is down.
    m_salvataPerChiamante = true;
    accept();
}

template <class R>
void TFEDITORE_TABELLA<R>::BCANCELLAClick()
{
    if (!m_inVista)
        return;
    if (!cancellazioneConfermata(*m_inVista)) {
        m_chiave->setFocus();
        return;
    }
    const std::int32_t id = dati::idOf(*m_inVista);
    // After a failed deletion m_inVista is kept, so the row stays on display and the deletion can
    // be tried again.
    if (protetto([&] {
            fileTabella();
            CANCELLA_DA_ARCHIVIO(archivio(), id, fileCollegatiCancellati());
        }))
        SVUOTA_FORM();
    else
        m_chiave->setFocus();
}

// The member bodies are visible only here, so a new record type needs its instantiation below and
// its extern declaration in the header, or its editor does not link.
template class TFEDITORE_TABELLA<REC_TABELLA>;
template class TFEDITORE_TABELLA<REC_DITTA>;
