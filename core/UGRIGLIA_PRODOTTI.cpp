/*
 * Presents the product lines of the current document for editing, with or without prices. On each
 * show the lines are prepared in the document's file according to the radio choice, the price
 * version fills in missing first discounts, and the inherited grid loads the result. The filter
 * form and the VAT change alter that same file, so each ends with CARICA_GRIGLIA to bring the grid
 * up to date. The quantity version runs the same code with the price controls left out, and their
 * pointers stay null.
 */
#include "core/UGRIGLIA_PRODOTTI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_LISTINI.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UGRIGLIA_FILTRO.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StringGrid.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <map>

namespace {

// Discounts count above this.
constexpr double SCONTO_MINIMO = 1e-4;
// Own beer in containers of this many litres or more takes the discount for large containers.
constexpr double VOLUME_GRANDE = 5;

// The first discount of the first row of each code of the list in force.
std::map<QString, double> scontiAnticipati()
{
    std::map<QString, double> sconti;
    // Codes are trimmed here as they are in the lookup of CARICA_GRIGLIA; emplace ignores later
    // rows of a code already held.
    for (const REC_DETTAGLIO& r : files::readRecords<REC_DETTAGLIO>(FILE_LISTINO_TMP()))
        sconti.emplace(r.CODICE.text().trimmed(), r.SCONTO_ANTICIPATO);
    return sconti;
}

} // namespace

std::optional<double> dati::SCONTO_INIZIALE(const REC_DETTAGLIO& riga, const REC_DATI_DOCUMENTO& datiDocumento,
                                            double scontoAnticipato)
{
    // A discount already on the line wins over the ones worked out below. An empty result tells
    // the caller to leave the line alone.
    if (riga.SCONTO1 >= SCONTO_MINIMO)
        return std::nullopt;
    // Once the document has discounts of its own they settle the matter: a type not listed gets
    // nothing, even if the advance payment discount below would have applied.
    if (datiDocumento.SCONTO_B + datiDocumento.SCONTO_A + datiDocumento.SCONTO_E > SCONTO_MINIMO) {
        switch (riga.TIPO_ARTICOLO) {
        case 2: return datiDocumento.SCONTO_E;
        // With SCONTO_B at 10 and SCONTO_A at 5, a volume of 0.75 takes 10 and a volume of exactly
        // 5 takes 5.
        case 5: return riga.VOLUME < VOLUME_GRANDE ? datiDocumento.SCONTO_B : datiDocumento.SCONTO_A;
        case 6: return datiDocumento.SCONTO_B;
        default: return std::nullopt;
        }
    }
    // Reached only when the document's own discounts add up to practically nothing. Services are
    // left out here too.
    if (datiDocumento.PAGAMENTO_ANTICIPATO == 1 && scontoAnticipato > 0 && riga.TIPO_ARTICOLO != 4)
        return scontoAnticipato;
    return std::nullopt;
}

TFGRIGLIA_PRODOTTI::TFGRIGLIA_PRODOTTI()
    : TFGRIGLIA_PRODOTTI(QStringLiteral("FGRIGLIA_PRODOTTI"), true)
{
}

TFGRIGLIA_PRODOTTI::TFGRIGLIA_PRODOTTI(const QString& nome, bool prezzi)
    : TFGRIGLIA_BASE(nome, prezzi, false)
{
    setWindowTitle(QStringLiteral("Prodotti"));
    resize(LARGHEZZA_MASSIMA_FORM, ALTEZZA_MASSIMA_FORM);
    auto* layout = new QVBoxLayout(this);
    if (prezzi) {
        Label21 = ui::named(new QLabel(QStringLiteral("Il prezzo viene automaticamente aggiornato come da listino per "
                                                      "le quantità inserite,"),
                                       this),
                            "Label21");
        Label26 = ui::named(new QLabel(QStringLiteral(" se si vuole modificare l'importo farlo dopo aver inserito la "
                                                      "quantità  "),
                                       this),
                            "Label26");
        layout->addWidget(Label21);
        layout->addWidget(Label26);
    }
    layout->addWidget(STGRID, 1);
    const QStringList voci =
        prezzi ? QStringList{QStringLiteral("Solo per la vendita"), QStringLiteral("Tutti"), QStringLiteral("Solo Birra"),
                             QStringLiteral("Solo in listino")}
               : QStringList{QStringLiteral("Solo  per la vendita"), QStringLiteral("Tutti"),
                             QStringLiteral("Solo birra"), QStringLiteral("Solo in listino")};
    RPRODOTTI = ui::named(new ui::RadioGroup(QStringLiteral("Filtra i prodotti in elenco"), voci, 2, this), "RPRODOTTI");
    // Set before the signal is connected, so the starting choice can't run RPRODOTTIClick while
    // the form is still being built.
    RPRODOTTI->setItemIndex(FILTRO_PRODOTTI::SOLO_VENDITA);
    connect(RPRODOTTI, &ui::RadioGroup::itemClicked, this, [this](int) { RPRODOTTIClick(); });

    auto* sotto = new QHBoxLayout;
    sotto->addWidget(RPRODOTTI);
    // The discount boxes exist only in the price version; FormShow checks SCONTOGEN for null
    // before clearing the two.
    if (prezzi) {
        auto* sconti = new QFormLayout;
        ui::FieldColumn campi(sconti);
        SCONTOGEN = campi.number("SCONTOGEN", QStringLiteral("Sconto per tutti i prodotti %"), 70);
        SCONTOPIU = campi.number("SCONTOPIU", QStringLiteral("+ulteriore sconto %"), 70);
        // The general discount and the further one, for every line but services.
        collegaSconto(SCONTOGEN, &REC_DETTAGLIO::SCONTO1, false, QStringLiteral("Sconto per tutti i prodotti"));
        collegaSconto(SCONTOPIU, &REC_DETTAGLIO::SCONTO2, false, QStringLiteral("Ulteriore sconto"));
        sotto->addLayout(sconti);
    }
    layout->addLayout(sotto);
    std::vector<ui::ButtonSpec> bottoni{
        {&SpeedButton1, "SpeedButton1", QStringLiteral("Altri filtri"), [this] { SpeedButton1Click(); }},
        {&BELENCA, "BELENCA", QStringLiteral("Riepiloga"), [this] { BELENCAClick(); }}};
    // The VAT change is offered only where the grid has a VAT column.
    if (prezzi)
        bottoni.push_back({&SpeedButton2, "SpeedButton2", QStringLiteral("Cambia l'aliquota IVA a tutti"),
                           [this] { SpeedButton2Click(); }});
    bottoni.push_back(ui::stretch());
    bottoni.push_back({&BCONF, "BCONF", QStringLiteral("Torna al documento"), [this] { BCONFClick(); }});
    layout->addLayout(ui::buttonRow(this, bottoni));
}

TFGRIGLIA_PRODOTTI_QUANTITA::TFGRIGLIA_PRODOTTI_QUANTITA()
    : TFGRIGLIA_PRODOTTI(QStringLiteral("FGRIGLIA_PRODOTTI_QUANTITA"), false)
{
}

void TFGRIGLIA_PRODOTTI::FormShow()
{
    setWindowTitle(titolo());
    // Blocks the discount boxes again, so the cleared boxes do not act on the lines until the user
    // presses a key in one.
    SCONTI_BLOCCATI = true;
    if (SCONTOGEN) {
        SCONTOGEN->clear();
        SCONTOPIU->clear();
    }
    // The columns depend on the document being edited, so they are rebuilt at each show and before
    // CARICA_GRIGLIA loads any row.
    impostaColonne();
    // Prepares the lines for the current radio choice, which is not reset between shows. It must
    // run before CARICA_GRIGLIA, which reads the document's file.
    OPERAZIONE_PROTETTA([&] { PREPARA_DETTAGLI_GRIGLIA(RPRODOTTI->itemIndex()); });
    CARICA_GRIGLIA();
    STGRID->setFocus();
}

void TFGRIGLIA_PRODOTTI::CARICA_GRIGLIA()
{
    if (prezzi()) {
        OPERAZIONE_PROTETTA([&] {
            // The price list is read only when the document is paid in advance; otherwise an empty
            // map does, as SCONTO_INIZIALE would not use the values.
            const std::map<QString, double> anticipati =
                DATI_DOCUMENTO.PAGAMENTO_ANTICIPATO == 1 ? scontiAnticipati() : std::map<QString, double>{};
            files::RecordFile<REC_DETTAGLIO> righe(FILE_DETTAGLI_DOCUMENTO(), files::RecordFileBase::IfMissing::Create);
            std::vector<REC_DETTAGLIO> tutte = righe.readAll();
            for (std::size_t i = 0; i < tutte.size(); ++i) {
                const auto anticipato = anticipati.find(tutte[i].CODICE.text().trimmed());
                // A code missing from the list passes 0, which SCONTO_INIZIALE takes as no advance
                // discount.
                const std::optional<double> sconto = dati::SCONTO_INIZIALE(
                    tutte[i], DATI_DOCUMENTO, anticipato == anticipati.end() ? 0 : anticipato->second);
                if (!sconto)
                    continue;
                tutte[i].SCONTO1 = *sconto;
                // Only lines that receive a discount are written, each back to the position it was
                // read from, so the order of the file doesn't change.
                righe.write(static_cast<std::int64_t>(i), tutte[i]);
            }
        });
    }
    // Kept apart from the discount step and run in both versions; the rows must be loaded after
    // the discounts are in the file, or the grid would show the old ones.
    OPERAZIONE_PROTETTA([&] { caricaRighe(); });
}

void TFGRIGLIA_PRODOTTI::RPRODOTTIClick()
{
    // A new choice prepares the lines again, and the reload then applies the initial discounts to
    // them.
    OPERAZIONE_PROTETTA([&] { PREPARA_DETTAGLI_GRIGLIA(RPRODOTTI->itemIndex()); });
    CARICA_GRIGLIA();
}

void TFGRIGLIA_PRODOTTI::SpeedButton1Click()
{
    if (prezzi())
        ui::Form::instance<TFGRIGLIA_FILTRO>().showModal();
    else
        ui::Form::instance<TFGRIGLIA_FILTRO_QUANTITA>().showModal();
    // The filter merges its rows into the document's file, not into this grid, so the lines are
    // read again once it closes.
    CARICA_GRIGLIA();
}

void TFGRIGLIA_PRODOTTI::SpeedButton2Click()
{
    const QString aliquote = listini::FILE_ALIQUOTE_IVA();
    // Leaving the picker without a choice changes nothing, and no reload is needed.
    if (!SCEGLI_DA_ELENCO(aliquote))
        return;
    OPERAZIONE_PROTETTA([&] {
        std::int32_t posizione = 0;
        // Leaves only the protected block; the reload at the end still takes place.
        if (!CERCA_TABELLA_PER_ID(ID_SCELTO, aliquote, posizione))
            return;
        // Copied out of the global, so another table lookup could not change the rate halfway
        // through the loop.
        const REC_TABELLA aliquota = TABELLA_TROVATA;
        std::vector<REC_DETTAGLIO> righe = files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO());
        for (REC_DETTAGLIO& r : righe) {
            // Rate and code are set together on all the lines, services included, so the two stay
            // in step. The code is cut to its first 20 characters.
            r.ALIQUOTA_IVA = aliquota.DOUBL[0];
            r.CODICE_IVA.setText(aliquota.STR200.text().left(20));
        }
        files::writeRecords(FILE_DETTAGLI_DOCUMENTO(), righe);
    });
    CARICA_GRIGLIA();
}

void TFGRIGLIA_PRODOTTI::BCONFClick()
{
    // There is nothing to save here: accepted edits are already in the document's file.
    accept();
}

void MOSTRA_FGRIGLIA_PRODOTTI()
{
    // Uses the instance kept by ui::Form; its FormShow adapts the form to the current document
    // each time.
    ui::Form::instance<TFGRIGLIA_PRODOTTI>().showModal();
}

void MOSTRA_FGRIGLIA_PRODOTTI_QUANTITA()
{
    // Same course as the price version, on a separate form with its own radio choice.
    ui::Form::instance<TFGRIGLIA_PRODOTTI_QUANTITA>().showModal();
}
