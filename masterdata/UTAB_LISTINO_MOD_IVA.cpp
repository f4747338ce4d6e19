/*
 * Changes the VAT code and rate of the ticked rows of one price list. FormShow fills the combo
 * from the VAT table and the check list from the price list, and remembers in m_articoli the
 * article of each line. BCONFEnter demands a ticked row and a known rate; BCONFClick then looks
 * the rate up again and rewrites the rows by position. Line, m_articoli entry and record share one
 * index, so the check list must keep the order of the file. DITTA_IN_MODIFICA and
 * DETTAGLIO_IN_MODIFICA.LOTTO choose the list and must stay the same from showing to confirming.
 */
#include "masterdata/UTAB_LISTINO_MOD_IVA.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_LISTINI.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_FORM.h"
#include "masterdata/UKIT_ARTICOLI.h"
#include "masterdata/UKIT_LISTINI.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString NESSUN_PRODOTTO = QStringLiteral("Nessun prodotto selezionato");
const QString SCEGLI_ALIQUOTA = QStringLiteral("SCEGLI LA NUOVA ALIQUOTA IVA");

// FormShow pads the code to this width and aliquotaScelta cuts the text at it, so both must use
// the same value. Code 22 becomes "22" and 18 blanks before " - " and the description; the first
// 20 characters, trimmed, give "22" again, as does a bare "22" typed by hand.
constexpr int LUNGHEZZA_CODICE_IVA = 20;

bool listinoGenerale()
{
    return DITTA_IN_MODIFICA.ID < 1;
}

// The general list of the category, or the customer's own.
std::optional<QString> fileListinoIva()
{
    if (listinoGenerale())
        return listini::PERCORSO_LISTINO_CATEGORIA(DETTAGLIO_IN_MODIFICA.LOTTO.text());
    return listini::PERCORSO_LISTINO_CLIENTE(DITTA_IN_MODIFICA.ID);
}

// A row of the list: its VAT code and rate, the article's code and description.
QString rigaListinoIva(const REC_DETTAGLIO& r)
{
    // For code 22, rate 22, article MALTO01 and description MALTO PILS the line reads "22=22% *
    // MALTO01 == Malto pils".
    return r.CODICE_IVA.text().trimmed() + QLatin1Char('=') + numeri::FORMATTA_NUMERO(0, 0, r.ALIQUOTA_IVA) +
           QStringLiteral("% * ") + r.CODICE.text().trimmed() + QStringLiteral(" == ") +
           INIZIALE_MAIUSCOLA(r.DESCRIZIONE.text().toLower());
}

} // namespace

TFTAB_LISTINO_MOD_IVA::TFTAB_LISTINO_MOD_IVA()
    : Form(QStringLiteral("FTAB_LISTINO_MOD_IVA"))
{
    if (LARGHEZZA_MASSIMA_FORM > 0 && ALTEZZA_MASSIMA_FORM > 0)
        resize(LARGHEZZA_MASSIMA_FORM, ALTEZZA_MASSIMA_FORM);

    auto* campi = new QWidget(this);
    ui::FieldColumn colonna(new QFormLayout(campi));
    DENOM = colonna.add(new QLabel(this), "DENOM", QStringLiteral("riservato a:"));
    ALIIVA = colonna.combo("ALIIVA", QStringLiteral("Nuova aliquota IVA"), 420, true);
    ALIIVA->setCompleter(nullptr); // a typed code is taken as typed

    CELENCO = ui::named(new ui::CheckList(this), "CELENCO");

    QHBoxLayout* pulsanti = ui::buttonRow(
        this, {BOTTONE_TUTTI(&BTUTTI, CELENCO), BOTTONE_NESSUNO(&BNESSUNO, CELENCO), ui::stretch(),
               {&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
                [this] { return BCONFEnter(); }},
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab},
               BOTTONE_INFO(&BINFO, QStringLiteral("5"))});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(campi);
    layout->addWidget(CELENCO, 1);
    layout->addLayout(pulsanti);

    ui::setFocusOrder({ALIIVA, CELENCO, BCONF});
    ui::onEnter(ALIIVA, [this] { ALIIVAEnter(); });
    ui::onExit(ALIIVA, [this] { ALIIVAExit(); });
}

void TFTAB_LISTINO_MOD_IVA::FormShow()
{
    if (listinoGenerale()) {
        setWindowTitle(QStringLiteral("Modifica l'aliquota IVA al listino GENERALE"));
        DENOM->setText(QStringLiteral("LISTINO GENERALE: ") + DETTAGLIO_IN_MODIFICA.LOTTO.text());
    } else {
        setWindowTitle(QStringLiteral("Modifica l'aliquota IVA al listino di un cliente"));
        DENOM->setText(listini::NOME_CLIENTE(DITTA_IN_MODIFICA));
    }
    ALIIVA->clear();
    CELENCO->clear();
    m_articoli.clear();
    OPERAZIONE_PROTETTA([this] {
        // The rates are loaded before the path is checked, so the combo is filled even for a
        // category that has no list.
        for (const REC_TABELLA& aliquota : files::readRecords<REC_TABELLA>(PERCORSO_DATI_GEN(tabelle_articoli::ALIQUOTE_IVA)))
            ALIIVA->addItem(aliquota.STR200.text().leftJustified(LUNGHEZZA_CODICE_IVA, QLatin1Char(' '), true) +
                            QStringLiteral(" - ") + aliquota.STR240.text().trimmed());
        const auto percorso = fileListinoIva();
        if (!percorso)
            return; // a category whose name cannot name a file has no list
        for (const REC_DETTAGLIO& riga : files::readRecords<REC_DETTAGLIO>(*percorso)) {
            // The line and its m_articoli entry are added together for every record, none skipped;
            // leaving one out would shift the positions BCONFClick writes to.
            CELENCO->appendItem(rigaListinoIva(riga));
            m_articoli.push_back(riga.CODICE.text().trimmed());
        }
    });
    // A combo box selects its first item by itself when items are added; clearing index and text
    // makes the user choose a rate instead of confirming the first one unseen.
    ALIIVA->setCurrentIndex(-1);
    ALIIVA->setEditText({});
    // The focus starts on the rows, since entering ALIIVA would open its popup at once.
    CELENCO->setFocus();
}

std::optional<REC_TABELLA> TFTAB_LISTINO_MOD_IVA::aliquotaScelta() const
{
    const QString codice = ALIIVA->currentText().left(LUNGHEZZA_CODICE_IVA).trimmed();
    if (codice.isEmpty())
        return std::nullopt;
    std::optional<REC_TABELLA> riga;
    // A table that cannot be read leaves the result empty, so callers treat it like an unknown
    // code.
    OPERAZIONE_PROTETTA([&] { riga = RIGA_CON_CODICE(tabelle_articoli::ALIQUOTE_IVA, codice); });
    return riga;
}

bool TFTAB_LISTINO_MOD_IVA::qualcheRigaSpuntata() const
{
    for (int i = 0; i < CELENCO->count(); ++i) {
        if (CELENCO->isChecked(i))
            return true;
    }
    return false;
}

void TFTAB_LISTINO_MOD_IVA::ALIIVAEnter()
{
    ALIIVA->showPopup();
}

void TFTAB_LISTINO_MOD_IVA::ALIIVAExit()
{
    // An empty or unknown code brings the focus back, so the field is not left without a rate from
    // the table.
    if (!aliquotaScelta())
        ALIIVA->setFocus();
}

bool TFTAB_LISTINO_MOD_IVA::BCONFEnter()
{
    // An empty list ends here too, as it has no ticked line.
    if (!qualcheRigaSpuntata()) {
        CELENCO->setFocus();
        ui::information(NESSUN_PRODOTTO);
        return false;
    }
    if (!aliquotaScelta()) {
        ALIIVA->setFocus();
        ui::information(SCEGLI_ALIQUOTA);
        return false;
    }
    return true;
}

// Rewrites the ticked rows in place, in one unit of work under the list's lock; a
// row that no longer holds the article of its line (the list was saved again
// meanwhile) is left as it is.
void TFTAB_LISTINO_MOD_IVA::BCONFClick()
{
    const auto aliquota = aliquotaScelta();
    if (!aliquota) {
        ALIIVA->setFocus();
        return;
    }
    const auto percorso = fileListinoIva();
    const bool fatto = OPERAZIONE_PROTETTA([&] {
        if (!percorso)
            return;
        ESEGUI_IN_UNITA(QStringLiteral("MODIFICA DELL'ALIQUOTA IVA DI UN LISTINO"), [&] {
            // Taken before the file is opened and counted, so the count and the rows belong to the
            // same state. It is declared before listino and thus destroyed after it: the file
            // object is gone when the lock is released.
            const BloccoFile blocco(*percorso);
            // A list file that no longer exists reads as zero rows, and the loop below does
            // nothing.
            files::RecordFile<REC_DETTAGLIO> listino(*percorso, files::RecordFileBase::IfMissing::ReadEmpty);
            // The list may have changed length since it was shown: with 12 lines shown and 10
            // records left, only the first 10 are examined; records added after the shown lines
            // are not touched.
            const auto righe = std::min<std::int64_t>(listino.count(), static_cast<std::int64_t>(m_articoli.size()));
            for (std::int64_t i = 0; i < righe && i < CELENCO->count(); ++i) {
                if (!CELENCO->isChecked(static_cast<int>(i)))
                    continue;
                REC_DETTAGLIO riga = listino.read(i);
                // Only the same position is compared; an article that moved to another row is not
                // searched for.
                if (riga.CODICE.text().trimmed() != m_articoli[static_cast<std::size_t>(i)])
                    continue;
                riga.CODICE_IVA = aliquota->STR200.text().trimmed();
                // Pads the new code after the assignment, so a shorter code leaves the rest of the
                // field blank.
                riga.CODICE_IVA.fillBlanks();
                riga.ALIQUOTA_IVA = aliquota->DOUBL[0];
                listino.write(i, riga);
            }
        });
    });
    if (fatto)
        accept();
}

void MOSTRA_TAB_LISTINO_MOD_IVA()
{
    ui::Form::instance<TFTAB_LISTINO_MOD_IVA>().showModal();
}
