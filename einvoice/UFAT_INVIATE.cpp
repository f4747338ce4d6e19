/*
 * Lists the sales documents of one register over a period and gives the ticked ones a new sending
 * state. MODO selects both the title and the register folder, so it must be set before FormShow
 * and stay the same until the confirmation. The listing stores its records in a work file in the
 * order of the entries shown; the confirmation takes the ticked records from that file and updates
 * the yearly registers.
 */
#include "einvoice/UFAT_INVIATE.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "einvoice/UFAT_INVIA_MAIL.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/RadioGroup.h"
#include "stock/UKIT_REGISTRI.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace fat_inviate {

constexpr int CIFRE_NUMERO = 5;
constexpr int COLONNE_STATI = 5;
const QString FILE_ELENCO = QStringLiteral("DOCUMENTI.DAT");

// Any value other than 1, 2 or 3 gets the credit note title, but MODO must still be a valid index
// of CARTELLE_VENDITE.
QString titolo(std::int32_t modo)
{
    switch (modo) {
    case 1: return QStringLiteral("Fatture Differite di bolle XAB - DA INVIARE");
    case 2: return QStringLiteral("Fatture Differite di DDT - DA INVIARE");
    case 3: return QStringLiteral("Fatture Immediate per acconti, servizi, altro - DA INVIARE");
    default: return QStringLiteral("Note di Credito - DA INVIARE");
    }
}

// BCONFClick uses the index of the chosen button as the state itself, so the first state must be 0
// and the texts must stay in state order.
QStringList stati()
{
    QStringList testi;
    for (std::int32_t s = STATO_INVIO::DA_INVIARE; s <= STATO_INVIO::ELETTRONICA; ++s)
        testi << STATO_INVIO::TESTO(s);
    return testi;
}

} // namespace fat_inviate

namespace dati {

// The number is padded on the left to keep the entries aligned: 42 gives "   42 del ", while one
// longer than five digits is kept whole.
QString VOCE_FATTURA_INVIATA(const REC_DOCUMENTO& documento)
{
    const REC_DOCUMENTO d = trimmed(documento);
    return QString::number(d.NUMERO).rightJustified(fat_inviate::CIFRE_NUMERO) + QStringLiteral(" del ")
        + files::formatDayCount(d.DATA) + u' ' + STATO_INVIO::TESTO(d.STATO_DOCUMENTO) + u' '
        + d.RAGIONE_SOCIALE.text() + u' ' + d.DENOMINAZIONE_2.text() + u' ' + d.PARTITA_IVA.text() + u' '
        + d.CODICE_FISCALE.text();
}

// Each document is looked up in the register of its own year, so one call can span several years:
// a date in 2023 leads to the 2023 folder, then `cartella`. A document that is not found is
// returned to the caller and does not stop the others.
std::vector<REC_DOCUMENTO> MARCA_STATO_INVIO(const QString& cartella, const std::vector<REC_DOCUMENTO>& documenti,
                                            std::int32_t stato)
{
    std::vector<REC_DOCUMENTO> mancanti;
    ESEGUI_IN_UNITA(
        QStringLiteral("Stato di invio delle fatture"),
        [&] {
            // Starting from an empty list keeps a document from being reported twice should the
            // work run again.
            mancanti.clear();
            for (const REC_DOCUMENTO& documento : documenti) {
                const QString registro =
                    files::joinPath(files::joinPath(CARTELLA_BASE, ANNO_DI(documento.DATA)), cartella);
                if (!REGISTRA_STATO_INVIO(registro, documento, stato))
                    mancanti.push_back(documento);
            }
        },
        [&] { mancanti.clear(); });
    return mancanti;
}

} // namespace dati

TFFAT_INVIATE::TFFAT_INVIATE()
    : TFELENCO_SPUNTE(QStringLiteral("FFAT_INVIATE"), QString(), [] { return QString(); })
{
    Label2->setText(QStringLiteral("Emesse dal"));
    BTUTTI->setText(QStringLiteral("Tutte"));
    BNESSUNO->setText(QStringLiteral("Nessuna"));
    ANCHE = ui::named(new QCheckBox(QStringLiteral("Elenca anche quelle già inviate"), this), "ANCHE");
    STADOC = ui::named(new ui::RadioGroup(QString(), fat_inviate::stati(), fat_inviate::COLONNE_STATI, this), "STADOC");
    // The cast is unchecked: the base form's layout has to be a QVBoxLayout.
    auto* colonna = static_cast<QVBoxLayout*>(layout());
    colonna->insertWidget(1, ANCHE);
    // Inserting at count - 1 puts the states just above the last item of the column.
    colonna->insertWidget(colonna->count() - 1, STADOC);
    connect(ANCHE, &QCheckBox::clicked, this, [this] { ANCHEClick(); });
    connect(STADOC, &ui::RadioGroup::itemClicked, this, [this] { BCONF->setEnabled(STADOC->itemIndex() >= 0); });
}

void TFFAT_INVIATE::FormShow()
{
    setWindowTitle(fat_inviate::titolo(MODO));
    ANCHE->setChecked(false);
    // No state is preselected, so the confirm button stays disabled until the user picks one.
    STADOC->setItemIndex(-1);
    BCONF->setEnabled(false);
    PROPONI_PERIODO(QDate(QDate::currentDate().year(), 1, 1));
}

void TFFAT_INVIATE::AZZERA_ELENCO_INVIATE()
{
    STADOC->setItemIndex(-1);
    BCONF->setEnabled(false);
    ELENCO->clear();
}

void TFFAT_INVIATE::ANCHEClick()
{
    AZZERA_FILTRO();
}

QStringList TFFAT_INVIATE::elenca(const Periodo& periodo, std::int32_t)
{
    const bool anche = ANCHE->isChecked();
    const std::vector<dati::Registro> registro{{MODO, CARTELLE_VENDITE[MODO]}};
    std::vector<REC_DOCUMENTO> elencati;
    for (int anno = periodo.annoAl; anno >= periodo.annoDal; --anno) {
        // Marks where this year's block begins, so that the reversal leaves the later years alone:
        // after three documents of 2023, the 2022 block is reversed from index 3 on.
        const std::size_t inizio = elencati.size();
        dati::PER_OGNI_TESTATA(
            anno, registro, [&](const dati::DocumentoRegistro& letto) { elencati.push_back(letto.documento); },
            [&](const REC_DOCUMENTO& d) {
                return periodo.contiene(d.DATA) && (anche || d.STATO_DOCUMENTO == STATO_INVIO::DA_INVIARE);
            });
        // each register read from its last record to its first
        std::reverse(elencati.begin() + static_cast<std::ptrdiff_t>(inizio), elencati.end());
    }
    // Written even when nothing was found, so that the file matches the list shown; entry i must
    // remain record i.
    files::writeRecords(FILE_TEMP(fat_inviate::FILE_ELENCO), elencati);
    QStringList voci;
    for (const REC_DOCUMENTO& d : elencati)
        voci << dati::VOCE_FATTURA_INVIATA(d);
    return voci;
}

void TFFAT_INVIATE::BCONFClick()
{
    const int stato = STADOC->itemIndex();
    // With no state chosen the index is -1 and the range test stops here, before
    // PRONTO_PER_CONFERMA is called.
    if (stato < STATO_INVIO::DA_INVIARE || stato > STATO_INVIO::ELETTRONICA || !PRONTO_PER_CONFERMA())
        return;
    std::vector<REC_DOCUMENTO> mancanti;
    const bool fatto = OPERAZIONE_PROTETTA([&] {
        mancanti = dati::MARCA_STATO_INVIO(CARTELLE_VENDITE[MODO],
                                           spuntati<REC_DOCUMENTO>(FILE_TEMP(fat_inviate::FILE_ELENCO)), stato);
    });
    // After a failure the list and the chosen state are left as they are.
    if (!fatto)
        return;
    if (!mancanti.empty()) {
        QString testo = QStringLiteral("Documenti non più presenti nel registro, non modificati:");
        for (const REC_DOCUMENTO& d : mancanti)
            testo += u'\n' + dati::VOCE_FATTURA_INVIATA(d).trimmed();
        ui::information(testo);
    }
    // The entries still show the old states, so the list is emptied.
    AZZERA_ELENCO_INVIATE();
}

void MOSTRA_FAT_INVIATE()
{
    ui::Form::instance<TFFAT_INVIATE>().showModal();
}
