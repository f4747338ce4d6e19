/*
 * Lets the user pick a stock lot and give it a new expiry. caricaElenco reads the stock file
 * through the class and code filters and keeps the listed copies in m_elencati next to the lines
 * of m_elenco; lottoElencato finds the chosen copy by its id, and caricaLotto reads the lot again
 * to show its present state. BCONFClick hands the listed copy and the date to
 * CAMBIA_SCADENZA_LOTTO, then reloads the list. The stock file follows DEPOSITO_DEI_FILE, and MODO
 * decides with it how far the change reaches.
 */
#include "stock/UPROD_SCEGLI.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"
#include "platform/ui/WaitCursor.h"
#include "stock/UKIT_MOVIMENTI.h"
#include "stock/ULOTTI.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

using files::joinPath;

namespace {

constexpr int TUTTE_LE_CLASSI = 4; // the option "TUTTI" of TIPART
// In this mode a new expiry stays in the deposit, whichever one DEPOSITO_DEI_FILE gives.
constexpr std::int32_t MODO_DEPOSITO = 21;

} // namespace

TFPROD_SCEGLI::TFPROD_SCEGLI()
    : Form(QStringLiteral("FPROD_SCEGLI"))
{
    setWindowTitle(QStringLiteral("Scegli il prodotto"));
    auto* colonna = new QVBoxLayout(this);

    // The place of an option is the TIPO_ARTICOLO it selects, place 4 excepted, which lifts the
    // class filter. Moving or inserting an option would change what the others list.
    TIPART = ui::named(new ui::RadioGroup(QString(),
                                          {QStringLiteral("Materie prime per le cotte"),
                                           QStringLiteral("Articoli per il condizionamento e imballaggi"),
                                           QStringLiteral("Prodotti finiti acquistati da altri e pronti per la rivendita"),
                                           QStringLiteral("Cespiti - Beni strumentali annortizzabili"),
                                           QStringLiteral("TUTTI"),
                                           QStringLiteral("Unità di birra finita di produzione propria"),
                                           QStringLiteral("Composizioni - Confezioni di Unità")},
                                          2, this),
                       "TIPART");
    TIPART->setItemIndex(TUTTE_LE_CLASSI);
    colonna->addWidget(TIPART);

    ui::FieldColumn campi(new QFormLayout);
    CODICE = campi.text("CODICE", QStringLiteral("Filtra per codice"), 200, 20, ui::TextCase::Upper);
    BCODICE = ui::makeButton(this, "BCODICE", QStringLiteral("..."), ui::Focus::None);
    BCODICE->setToolTip(QStringLiteral("mostra la tabella"));
    campi.beside({BCODICE});
    CELENCO = campi.combo("CELENCO", QStringLiteral("Seleziona:"), 760, true);
    m_elenco.emplace(CELENCO, [this] { return caricaLotto(); }, [this] { CELENCOChange(); });
    colonna->addLayout(campi.layout());

    CREA_CONTROLLI_SCELTA(this, colonna, &BLISTA, &SpeedButton1, &Memo1, [this] { BLISTAClick(); },
                          [this] { caricaElenco(true); });

    ui::FieldColumn scadenza(new QFormLayout);
    DATSCA = scadenza.date("DATSCA", QStringLiteral("Data scadenza lotto"));
    LDATSCA = ui::named(qobject_cast<QLabel*>(scadenza.layout()->labelForField(DATSCA)), "LDATSCA");
    colonna->addLayout(scadenza.layout());

    caperto = CREA_PIEDE_SCELTA(
        this, colonna, &BCONF, &BABBAN, [this] { BCONFClick(); }, [this] { return BCONFEnter(); },
        {BOTTONE_INFO(&BINFO, [] { return MODO == MODO_DEPOSITO ? QStringLiteral("12") : QStringLiteral("11"); })});

    ui::setFocusOrder({TIPART, CODICE, CELENCO, DATSCA, BCONF, caperto, BLISTA, BABBAN});

    connect(TIPART, &ui::RadioGroup::itemClicked, this, [this] { TIPARTClick(); });
    ui::onExit(CODICE, [this] { CODICEExit(); });
    connect(BCODICE, &QPushButton::clicked, this, [this] { BCODICEClick(); });
    // Entering the date refreshes the lot shown but leaves DATSCA alone, so an expiry already
    // typed is not overwritten.
    ui::onEnter(DATSCA, [this] { caricaLotto(); });
    ui::onExit(DATSCA, [this] { DATSCAExit(); });
}

QString TFPROD_SCEGLI::fileGiacenze() const
{
    return FILE_GIACENZE(DEPOSITO_DEI_FILE());
}

void TFPROD_SCEGLI::FormShow()
{
    setWindowTitle(TITOLO_CON_DEPOSITO(QStringLiteral("Modifica la scadenza di un lotto")));
    caricaElenco(true);
    svuota();
}

void TFPROD_SCEGLI::svuota()
{
    Memo1->clear();
    CELENCO->setEditText(QString());
    CODICE->clear();
    CELENCO->setFocus();
}

void TFPROD_SCEGLI::caricaElenco(bool forza)
{
    const QString filtro = CODICE->text().trimmed();
    // The class is not compared, so a change of class has to force the load. m_caricato lets the
    // first load through: an empty filter would otherwise equal the still empty m_ultimoFiltro.
    if (m_caricato && !forza && filtro == m_ultimoFiltro)
        return;
    const int classe = TIPART->itemIndex();
    OPERAZIONE_PROTETTA([&] {
        const ui::WaitCursor clessidra;
        std::vector<REC_ARTICOLO> lotti;
        files::TextWriter righe;
        QStringList testi;
        for (const REC_ARTICOLO& lotto : files::readRecords<REC_ARTICOLO>(fileGiacenze())) {
            if (classe != TUTTE_LE_CLASSI && lotto.TIPO_ARTICOLO != classe)
                continue;
            // The filter may stand anywhere in the code: "ALT" finds "MALTO". An empty one is
            // contained in every code and lets them all through. Case counts, which suits a field
            // that types upper case.
            if (!lotto.CODICE.text().contains(filtro))
                continue;
            lotti.push_back(lotto);
            testi << RIGA_SCELTA_LOTTO(lotto);
            righe.line(testi.back());
        }
        files::writeRecords(FILE_TEMP(QStringLiteral("GIACENZE.DAT")), lotti);
        righe.save(FILE_TEMP(QStringLiteral("GIACENZE.TXT")));
        // Changed after both work files are written, so a failed write leaves the previous lines
        // and records matching. The records go in before the lines because the functions given to
        // m_elenco search them.
        m_elencati = std::move(lotti);
        m_elenco->carica(testi);
        m_ultimoFiltro = filtro;
        m_caricato = true;
    });
    CELENCO->setFocus();
}

void TFPROD_SCEGLI::TIPARTClick()
{
    CODICE->clear();
    // Forced: if the filter was empty before, nothing that caricaElenco compares has changed.
    caricaElenco(true);
}

void TFPROD_SCEGLI::CODICEExit()
{
    caricaElenco(false);
}

void TFPROD_SCEGLI::BCODICEClick()
{
    const int classe = TIPART->itemIndex();
    OPERAZIONE_PROTETTA([this, classe] {
        // Articles of type SV are not offered, even under "TUTTI". Picking the code already in use
        // leaves the list as it is, since this load is not forced.
        if (CODICE_FILTRO_DA_ELENCO(*CODICE, [classe](const REC_ARTICOLO& a) {
                return a.TIPO_ARTICOLO != TIPO_ARTICOLO::SV
                       && (classe == TUTTE_LE_CLASSI || a.TIPO_ARTICOLO == classe);
            }))
            caricaElenco(false);
    });
}

void TFPROD_SCEGLI::CELENCOChange()
{
    // DATSCA takes the expiry from ARTICOLO_IN_MODIFICA, which mostraLotto filled during the call.
    // When the lot is not found the date stays as it was.
    if (caricaLotto())
        DATSCA->setDayCount(ARTICOLO_IN_MODIFICA.SCADENZA);
}

void TFPROD_SCEGLI::mostraLotto(const REC_ARTICOLO& lotto)
{
    ARTICOLO_IN_MODIFICA = lotto;
    Memo1->setPlainText(lotto.CODICE.text().trimmed() + QStringLiteral(" Lotto: ") + lotto.LOTTO.text().trimmed()
                        + QStringLiteral(" data scadenza: ") + files::formatDayCount(lotto.SCADENZA) + QLatin1Char('\n')
                        + lotto.DESCRIZIONE.text().trimmed() + QLatin1Char('\n') + QStringLiteral("Quantità: ")
                        + numeri::FORMATTA_NUMERO(0, 0, lotto.QUANTITA).trimmed() + QLatin1Char(' ')
                        + lotto.UNITA_MISURA.text().trimmed() + QStringLiteral("\n "));
}

std::optional<REC_ARTICOLO> TFPROD_SCEGLI::lottoElencato() const
{
    const std::optional<std::int32_t> id = m_elenco->idScelto();
    if (!id)
        return std::nullopt;
    const auto elencato =
        std::find_if(m_elencati.begin(), m_elencati.end(), [&](const REC_ARTICOLO& l) { return l.ID == *id; });
    if (elencato == m_elencati.end())
        return std::nullopt;
    return *elencato;
}

bool TFPROD_SCEGLI::caricaLotto()
{
    const std::optional<REC_ARTICOLO> elencato = lottoElencato();
    if (!elencato)
        return false;
    // Stays false when the read fails as well, so the callers treat a failure like a missing lot.
    bool trovato = false;
    OPERAZIONE_PROTETTA([&] {
        const auto lotto = dati::CERCA_ARTICOLO_PER_ID(elencato->ID, fileGiacenze());
        if (lotto && dati::STESSO_LOTTO_PER_ID(lotto->record, *elencato)) {
            mostraLotto(lotto->record);
            trovato = true;
        }
    });
    return trovato;
}

void TFPROD_SCEGLI::lottoSparito(const REC_ARTICOLO& lotto)
{
    const QString deposito = DEPOSITO_DEI_FILE() == CODICE_DEPOSITO::PRINCIPALE
                                 ? QStringLiteral("MAGAZZINO PRINCIPALE")
                                 : QStringLiteral("deposito ") + DEPOSITO_CORRENTE.RAGSOC.text().trimmed();
    ui::information(QStringLiteral("Il lotto %1 di %2 del %3 non è più in archivio: nessun dato è stato registrato")
                        .arg(lotto.LOTTO.text().trimmed(), lotto.CODICE.text().trimmed(), deposito));
    // the lot gone leaves the list; the class, the filter and the expiry typed stay
    Memo1->clear();
    // Forced, as the filter may be the one of the last load and the lost lot would then stay
    // listed.
    caricaElenco(true);
}

void TFPROD_SCEGLI::BLISTAClick()
{
    // The picker reads GIACENZE.DAT, so the file is written anew first, even if the filter is
    // unchanged.
    caricaElenco(true);
    OPERAZIONE_PROTETTA([this] {
        // the line chosen shows its lot and expiry (CELENCOChange)
        if (m_elenco->scegliDaLista(FILE_TEMP(QStringLiteral("GIACENZE.DAT")), RIGA_SCELTA_LOTTO))
            DATSCA->setFocus();
    });
}

void TFPROD_SCEGLI::DATSCAExit()
{
    if (!DATSCA->dayCount())
        DATSCA->setFocus();
}

// m_elencati is searched first; controllaScelta runs only when that gives no lot.
bool TFPROD_SCEGLI::BCONFEnter()
{
    // a line chosen whose lot is gone is told by the confirmation
    return lottoElencato() || m_elenco->controllaScelta();
}

void TFPROD_SCEGLI::BCONFClick()
{
    DA_MENU = false;
    const std::optional<double> scadenza = DATSCA->dayCount();
    const std::optional<REC_ARTICOLO> elencato = lottoElencato();
    if (!scadenza || !elencato)
        return;
    const std::int32_t deposito = DEPOSITO_DEI_FILE();
    // Both conditions are needed: MODO 1 on the main warehouse gives true, while MODO 21 or
    // another deposit gives false.
    const bool ogniDeposito = MODO != MODO_DEPOSITO && deposito == CODICE_DEPOSITO::PRINCIPALE;
    // Separate from fatto to tell three outcomes apart: fatto false is a failed write, fatto true
    // with cambiata false a lot no longer there, both true a saved expiry.
    bool cambiata = false;
    const bool fatto = OPERAZIONE_PROTETTA([&] {
        const ui::WaitCursor clessidra;
        cambiata = dati::CAMBIA_SCADENZA_LOTTO(deposito, *elencato, *scadenza, ogniDeposito);
    });
    if (!fatto) {
        // nothing was written: the choice and the typed expiry stay for another try
        DATSCA->setFocus();
        return;
    }
    if (!cambiata) {
        lottoSparito(*elencato);
        return;
    }
    // The lines and m_elencati still carry the old expiry until this load.
    caricaElenco(true);
    if (caperto->isChecked())
        svuota();
    else
        accept();
}
