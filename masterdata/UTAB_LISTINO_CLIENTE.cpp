/*
 * Edits the price list of one customer on the same kind of working copy as the general list.
 * PREPARA_FORM builds the copy, shows the settings of the category and lays the customer's own
 * prices and settings over them. BCOPIAClick can then bring in another party's list, chosen from a
 * work file that elencaListini rebuilds each time. Neither changes the customer's file: BCONFClick
 * alone writes it, from the copy and the fields. DITTA_IN_MODIFICA is read both on loading and on
 * saving, so it must not change while the form is open.
 */
#include "masterdata/UTAB_LISTINO_CLIENTE.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_LISTINI.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/WaitCursor.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include <cerrno>
#include <limits>

namespace {

QLabel* etichettaEvidente(QWidget* form, const char* nome)
{
    auto* etichetta = ui::named(new QLabel(form), nome);
    etichetta->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    return etichetta;
}

} // namespace

TFTAB_LISTINO_CLIENTE::TFTAB_LISTINO_CLIENTE()
    : TFEDITORE_LISTINO(QStringLiteral("FTAB_LISTINO_CLIENTE"), QStringLiteral("Listino di un cliente"), 20,
                        IvaInModifica::ComeMostrata)
{
    auto* cliente = new QHBoxLayout;
    LCATEGORIA = etichettaEvidente(this, "LCATEGORIA");
    DENOM = etichettaEvidente(this, "DENOM");
    cliente->addWidget(LCATEGORIA);
    cliente->addWidget(new QLabel(QStringLiteral("riservato a:"), this));
    cliente->addWidget(DENOM);
    cliente->addStretch();
    BCOPIA = ui::makeButton(this, "BCOPIA", QStringLiteral("&Copia listino di un altro cliente "), ui::Focus::None);
    cliente->addWidget(BCOPIA);
    intestazione()->addLayout(cliente);

    ui::setFocusOrder({PNCNAC, PESLOR, VOLUME, PNCNVN, CIVATO, STGRID, DEDUCI, CNCOST, BCONF});
    connect(BCOPIA, &QPushButton::clicked, this, [this] { BCOPIAClick(); });
}

void TFTAB_LISTINO_CLIENTE::FormShow()
{
    PREPARA_FORM();
}

void TFTAB_LISTINO_CLIENTE::PREPARA_FORM()
{
    const QString categoria = SEDE.LISEAN.text().trimmed();
    LCATEGORIA->setText(categoria);
    DENOM->setText(listini::NOME_CLIENTE(DITTA_IN_MODIFICA));
    OPERAZIONE_PROTETTA([&] {
        // Comes first because righeCopia below reads the rows of the copy prepared here.
        PREPARA_COPIA();
        const std::vector<REC_DETTAGLIO> generale = listini::LEGGI_LISTINO_CATEGORIA(categoria);
        // The category's list gives only settings here, taken from its first row; its prices are
        // not carried into the customer's rows.
        if (!generale.empty()) {
            mostraImpostazioni(generale.front(), listini::MASSIMO_MOSTRATO);
            CNCOST->setChecked(generale.front().FASCIA_SU_TOTALE == 1);
        }
        std::vector<REC_DETTAGLIO> righe = righeCopia();
        const auto prima = listini::RIPORTA_PREZZI(
            righe, listini::LEGGI_LISTINO(listini::PERCORSO_LISTINO_CLIENTE(DITTA_IN_MODIFICA.ID)), true);
        // Shown after the category's settings so that the customer's prevail; when his list gives
        // no row back, those of the category stay in the fields.
        if (prima) {
            mostraImpostazioni(*prima, listini::MASSIMO_MOSTRATO);
            CNCOST->setChecked(prima->FASCIA_SU_TOTALE == 1);
        }
        // The copy is written before the grid is refilled, so that the grid can show the prices
        // just carried over.
        scriviCopia(righe);
        RIEMPI_GRIGLIA();
    });
    PNCNAC->setFocus();
}

QString TFTAB_LISTINO_CLIENTE::elencaListini() const
{
    const ui::WaitCursor attesa;
    const QString ditte = files::joinPath(CARTELLA_DITTE, QStringLiteral("DITTE.DAT"));
    // A missing party file stops the work with an error before TUTTIILISTINI.DAT is rewritten, and
    // BCOPIAClick then opens no chooser.
    if (!QFileInfo::exists(ditte))
        throw files::FileError(ditte, QStringLiteral("open"), ENOENT);
    std::vector<REC_ARTICOLO> voci;
    for (const REC_DITTA& ditta : files::readRecords<REC_DITTA>(ditte)) {
        const std::vector<REC_DETTAGLIO> righe = listini::LEGGI_LISTINO(listini::PERCORSO_LISTINO_CLIENTE(ditta.ID));
        if (righe.empty())
            continue;
        REC_ARTICOLO voce = dati::nuovo<REC_ARTICOLO>();
        // Numbers the entries from 1 without gaps, whatever the party ids: if parties 10, 11 and
        // 12 exist and 11 has no list, the entries are 1 for party 10 and 2 for party 12.
        // ID_RIFERIMENTO keeps the way back to the party.
        voce.ID = static_cast<std::int32_t>(voci.size()) + 1;
        voce.ID_RIFERIMENTO = ditta.ID;
        voce.DESCRIZIONE.setBytes(ditta.RAGSOC.bytes());
        // The thresholds of bands 2 to 5, as the list's first row holds them.
        voce.QUANTITA = listini::SOGLIA(righe.front(), 2);
        voce.SCADENZA = listini::SOGLIA(righe.front(), 3);
        voce.DATA = listini::SOGLIA(righe.front(), 4);
        voce.VALORE1 = listini::SOGLIA(righe.front(), 5);
        dati::RIEMPI(voce);
        voci.push_back(voce);
    }
    const QString elenco = files::joinPath(CARTELLA_TEMP, QStringLiteral("TUTTIILISTINI.DAT"));
    files::writeRecords(elenco, voci);
    return elenco;
}

void TFTAB_LISTINO_CLIENTE::BCOPIAClick()
{
    QString elenco;
    // The chooser opens only if the list was rebuilt, and giving up the choice leaves the copy as
    // it was.
    if (!OPERAZIONE_PROTETTA([&] { elenco = elencaListini(); }) || !SCEGLI_DA_ELENCO(elenco))
        return;
    OPERAZIONE_PROTETTA([&] {
        // ID_SCELTO is the number of an entry in the work file, not a party id; the entry has to
        // be read again to reach the party through ID_RIFERIMENTO.
        const auto voce = dati::CERCA_ARTICOLO_PER_ID(ID_SCELTO, elenco);
        if (!voce)
            return;
        std::vector<REC_DETTAGLIO> righe = righeCopia();
        const auto prima = listini::RIPORTA_PREZZI(
            righe, listini::LEGGI_LISTINO(listini::PERCORSO_LISTINO_CLIENTE(voce->record.ID_RIFERIMENTO)));
        // Infinity stands where PREPARA_FORM passes MASSIMO_MOSTRATO, so no threshold of the other
        // list can exceed the limit.
        if (prima)
            mostraImpostazioni(*prima, std::numeric_limits<double>::infinity());
        scriviCopia(righe);
        RIEMPI_GRIGLIA();
    });
}

void TFTAB_LISTINO_CLIENTE::BCONFClick()
{
    // The form closes only if the list was written; after a failure the copy and the fields stay
    // as the user left them.
    if (OPERAZIONE_PROTETTA([this] {
            listini::SCRIVI_LISTINO(listini::PERCORSO_LISTINO_CLIENTE(DITTA_IN_MODIFICA.ID), righeCopia(),
                                    leggiImpostazioni());
        }))
        accept();
}

void MOSTRA_TAB_LISTINO_CLIENTE()
{
    ui::Form::instance<TFTAB_LISTINO_CLIENTE>().showModal();
}
