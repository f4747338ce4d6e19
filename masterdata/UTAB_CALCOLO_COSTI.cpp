/*
 * Lets the user tick the cost articles that count in the production cost and type three amounts,
 * then replaces the stored settings with that choice. On showing, preparaVoci joins the articles
 * with the settings, saves the result in a work file and fills the list in the same order.
 * BCONFClick reads the work file back and pairs it with the list by position alone, so line i must
 * remain record i. Nothing may sort or filter one without the other.
 */
#include "masterdata/UTAB_CALCOLO_COSTI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UKIT_FORM.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/FormBuilder.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

constexpr int DECIMALI_AMMORTAMENTO = 2;
constexpr int DECIMALI_ALTRI_COSTI = 2;
constexpr int DECIMALI_ACCISA = 3;
constexpr int LARGHEZZA_IMPORTO = 120;

// NUMERO of a cost article already ticked in the settings.
constexpr std::int32_t GIA_SCELTA = 1;

// The cost articles, one for each line of the list.
QString fileVoci()
{
    return files::joinPath(CARTELLA_TEMP, QStringLiteral("COSTI.TAB"));
}

// Only the three amounts move; the target keeps its own code, description and NUMERO.
void copiaValori(const REC_ARTICOLO& da, REC_ARTICOLO& a)
{
    a.DATA = da.DATA;
    a.VALORE1 = da.VALORE1;
    a.VALORE2 = da.VALORE2;
}

} // namespace

TFTAB_CALCOLO_COSTI::TFTAB_CALCOLO_COSTI()
    : Form(QStringLiteral("FTAB_CALCOLO_COSTI"))
{
    setWindowTitle(QStringLiteral("Tabella costi di funzionamento da considerare"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    auto* didascalia = new QLabel(
        QStringLiteral("Seleziona le voci che vanno considerate nel calcolo del costo della produzione di birra"), this);
    CELENCO = ui::named(new ui::CheckList(this), "CELENCO");
    CELENCO->setMinimumSize(640, 300);
    didascalia->setBuddy(CELENCO);

    auto* importi = new QWidget(this);
    ui::FieldColumn campi(new QFormLayout(importi));
    DOUBL1 = campi.number("DOUBL1", QStringLiteral("Importo ammortamento annuale dell'impianto"), LARGHEZZA_IMPORTO);
    DOUBL2 = campi.number("DOUBL2", QStringLiteral("Altri costi non registrati nel programma per ogni litro prodotto"),
                          LARGHEZZA_IMPORTO);
    DOUBL3 = campi.number("DOUBL3", QStringLiteral("Importo dell'accisa"), LARGHEZZA_IMPORTO);

    const auto vuoto = LegameRecord<REC_ARTICOLO>::NonPositivo::Vuoto;
    // The binding serves both ways: preparaVoci shows the stored amounts through it and BCONFClick
    // reads the typed ones back.
    m_legame.numero(DOUBL1, &REC_ARTICOLO::DATA, DECIMALI_AMMORTAMENTO, vuoto)
        .numero(DOUBL2, &REC_ARTICOLO::VALORE1, DECIMALI_ALTRI_COSTI, vuoto)
        .numero(DOUBL3, &REC_ARTICOLO::VALORE2, DECIMALI_ACCISA, vuoto);

    QHBoxLayout* pulsanti =
        ui::buttonRow(this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }},
                             {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); },
                              ui::Focus::ByTab},
                             ui::stretch(),
                             BOTTONE_INFO(&BINFO, QStringLiteral("7"))});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(didascalia);
    layout->addWidget(CELENCO);
    layout->addWidget(importi);
    layout->addLayout(pulsanti);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Whatever an earlier showing left ticked or typed is dropped before the settings are read. When
// reading fails, the rejection is queued, so it runs from the event loop and not in the middle of
// the showing.
void TFTAB_CALCOLO_COSTI::FormShow()
{
    CELENCO->clear();
    DOUBL1->clear();
    DOUBL2->clear();
    DOUBL3->clear();
    CELENCO->setFocus();
    // A list that could not be read must not be confirmed: it would replace the
    // stored settings with whatever it lacks.
    if (!OPERAZIONE_PROTETTA([this] { preparaVoci(); }))
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

// With cost articles A, B and C and a stored record for B, the work file gets three records: B
// with NUMERO 1 and the stored amounts, A and C with NUMERO 0. The list then shows three lines
// with only B ticked.
void TFTAB_CALCOLO_COSTI::preparaVoci()
{
    std::vector<REC_ARTICOLO> voci;
    for (REC_ARTICOLO articolo : files::readRecords<REC_ARTICOLO>(FILE_CODIFICHE())) {
        if (articolo.TIPO_ARTICOLO != TIPO_ARTICOLO::SV)
            continue;
        // NUMERO serves here as the tick mark, so the value that comes from the article file must
        // not survive.
        articolo.NUMERO = 0;
        dati::RIEMPI(articolo);
        voci.push_back(articolo);
    }
    // Every stored record carries the same values; should they differ, the last one's count.
    REC_ARTICOLO valori = dati::nuovo<REC_ARTICOLO>();
    // unlike the article file, a missing settings file is made, empty, as the form opens
    for (const REC_ARTICOLO& memorizzata : files::RecordFile<REC_ARTICOLO>(FILE_COSTI_PRODUZIONE()).readAll()) {
        const auto voce = std::find_if(voci.begin(), voci.end(), [&](const REC_ARTICOLO& v) {
            return files::equalTrimmed(v.CODICE, memorizzata.CODICE);
        });
        // A stored article that is no longer among the cost articles finds no line, so the next
        // confirmation drops it from the settings.
        if (voce != voci.end()) {
            voce->NUMERO = GIA_SCELTA;
            copiaValori(memorizzata, *voce);
        }
        // Done outside the test, so the amounts are also taken from the blank record that is
        // stored when no article is ticked.
        copiaValori(memorizzata, valori);
    }
    files::writeRecords(fileVoci(), voci);

    for (const REC_ARTICOLO& voce : voci)
        CELENCO->appendItem(voce.CODICE.text() + QLatin1Char(' ') + voce.DESCRIZIONE.text().trimmed(),
                            voce.NUMERO == GIA_SCELTA);
    if (CELENCO->count() > 0)
        m_legame.mostra(valori);
}

// One record for each ticked line, the row of the work file in its place with the
// values typed; with none ticked, one blank record that carries them.
void TFTAB_CALCOLO_COSTI::BCONFClick()
{
    const bool scritto = OPERAZIONE_PROTETTA([this] {
        const std::vector<REC_ARTICOLO> voci = files::readRecords<REC_ARTICOLO>(fileVoci());
        std::vector<REC_ARTICOLO> scelte;
        // The smaller of the two counts keeps the index inside voci should the work file hold
        // fewer records than the list has lines.
        for (int i = 0; i < std::min<int>(CELENCO->count(), static_cast<int>(voci.size())); ++i) {
            if (CELENCO->isChecked(i))
                scelte.push_back(voci[static_cast<std::size_t>(i)]);
        }
        // The amounts live only inside article records, so at least one record is needed to keep
        // them.
        if (scelte.empty())
            scelte.push_back(dati::nuovo<REC_ARTICOLO>());
        for (REC_ARTICOLO& scelta : scelte) {
            // The typed amounts overwrite those read from the work file in every record, which
            // keeps all the records of the settings alike.
            m_legame.compila(scelta);
            dati::RIEMPI(scelta);
        }
        files::writeRecords(FILE_COSTI_PRODUZIONE(), scelte);
    });
    // After a failed write the form stays open with the ticks and amounts as they were.
    if (scritto)
        accept();
}

void MOSTRA_TAB_CALCOLO_COSTI()
{
    ui::Form::instance<TFTAB_CALCOLO_COSTI>().showModal();
}
