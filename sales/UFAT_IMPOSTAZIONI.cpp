/*
 * Builds the fixed-size dialog that edits the single invoice settings record. The constructor
 * creates the fields and ties each to its place in the record through m_legame, and those ties
 * serve both directions: FormShow uses them to fill the fields from the loaded record, BCONFClick
 * to compile a fresh record from the fields. Loading has to succeed before anything can be
 * confirmed, since a confirmation overwrites what is stored. Leaving with "Abbandona" writes
 * nothing.
 */
#include "sales/UFAT_IMPOSTAZIONI.h"

#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UKIT_FORM.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/RadioGroup.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int LARGHEZZA_SUFFISSO = 50;
// Serves as typing limit of each suffix and as the step between suffixes inside STR200, so a
// change here also moves where the stored suffixes are read.
constexpr int LUNGHEZZA_SUFFISSO = 3;
constexpr int LARGHEZZA_NOTA = 560;
// Also the point where the record's STR240 is split between the two gift notes: changing it shifts
// the start of the second note in records already stored.
constexpr int LUNGHEZZA_NOTA_OMAGGI = 120;
constexpr int LARGHEZZA_ZOOM = 80;
constexpr int DECIMALI_ZOOM = 2;
constexpr ui::NumberFormat ZOOM{true, ui::Sign::None};

// Takes the setting's number counted from 1, so intero(r, 4) is INTERI[3]. It returns a reference
// because the links both read and write through it.
std::int32_t& intero(REC_TABELLA& r, int i)
{
    return r.INTERI[i - 1];
}

} // namespace

TFFAT_IMPOSTAZIONI::TFFAT_IMPOSTAZIONI()
    : Form(QStringLiteral("FFAT_IMPOSTAZIONI"))
{
    setWindowTitle(QStringLiteral("Impostazioni delle fatture"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    auto* campiSuffissi = new QWidget(this);
    ui::FieldColumn suffissi(new QFormLayout(campiSuffissi));
    const auto suffisso = [&](const char* nome, const char* documenti) {
        return suffissi.text(nome,
                             QStringLiteral("Suffisso sezionale della numerazione delle fatture ")
                                 + QString::fromUtf8(documenti),
                             LARGHEZZA_SUFFISSO, LUNGHEZZA_SUFFISSO);
    };
    S1 = suffisso("S1", "differite di XAB emesse");
    S2 = suffisso("S2", "differite di DDT emessi");
    S3 = suffisso("S3", "immediate");
    S4 = suffisso("S4", "accompagnatorie su carta fiscale");
    S5 = suffisso("S5", "accompagnatorie su carta semplice dalla sede");
    S6 = suffisso("S6", "accompagnatorie su carta semplice FUORI sede");

    CHIRIF = ui::named(
        new QCheckBox(QStringLiteral("Numerazione UNICA senza distinzione per tipo di fattura => nessun sezionale"), this),
        "CHIRIF");
    INTERI1 = ui::named(new ui::RadioGroup(QString(),
                                           {QStringLiteral("Considera gli omaggi ad imponibile zero"),
                                            QStringLiteral("Considera gli omaggi NON ESENTI IVA")},
                                           1, this),
                        "INTERI1");

    auto* campiNote = new QWidget(this);
    ui::FieldColumn note(new QFormLayout(campiNote));
    STR120 = note.text("STR120", QStringLiteral("Nota per omaggi ESENTI da trascrivere in fattura"), LARGHEZZA_NOTA,
                       LUNGHEZZA_NOTA_OMAGGI);
    STR240 = note.text("STR240", QStringLiteral("Nota per omaggi NON ESENTI IVA da trascrivere in fattura"),
                       LARGHEZZA_NOTA, LUNGHEZZA_NOTA_OMAGGI);
    STR250 = note.memo("STR250", QStringLiteral("Nota predefinita dei nuovi documenti"), LARGHEZZA_NOTA, 60, 250);

    INTERI2 = ui::named(new ui::RadioGroup(QString(),
                                           {QStringLiteral("Posiziona il logo in alto a sinistra "),
                                            QStringLiteral("Posiziona il logo in alto per tutta la larghezza del foglio")},
                                           1, this),
                        "INTERI2");
    CINTERI3 = ui::named(new QCheckBox(QStringLiteral("Mostra la data di scadenza dei prodotti"), this), "CINTERI3");
    CINTERI4 = ui::named(
        new QCheckBox(QStringLiteral("Genera file XML alla conferma (No per invii tramite PEC) "), this), "CINTERI4");

    auto* campiZoom = new QWidget(this);
    ui::FieldColumn zoom(new QFormLayout(campiZoom));
    DOUBL1 = zoom.number("DOUBL1", QStringLiteral("% zoom anteprima di stampa"), LARGHEZZA_ZOOM, ZOOM);

    // kind k's suffix in characters 3k-2 to 3k
    int inizio = 1;
    // The order of this list decides which characters belong to which field: S1 starts at 1, S2 at
    // 4 and S6 at 16, so the six fill the first 18 characters of STR200.
    for (ui::TextEdit* s : {S1, S2, S3, S4, S5, S6}) {
        m_legame.parte(s, &REC_TABELLA::STR200, inizio, LUNGHEZZA_SUFFISSO);
        inizio += LUNGHEZZA_SUFFISSO;
    }
    // The widget names do not match the record fields here: STR120 holds characters 1 to 120 of
    // the record's STR240, and the widget STR240 holds characters 121 to 240. The lambdas spell
    // out auto& so that the links get the array element itself and not a copy.
    m_legame.spunta(CHIRIF, &REC_TABELLA::CHIRIF)
        .scelta(INTERI1, [](REC_TABELLA& r) -> auto& { return intero(r, 1); })
        .parte(STR120, &REC_TABELLA::STR240, 1, LUNGHEZZA_NOTA_OMAGGI)
        .parte(STR240, &REC_TABELLA::STR240, LUNGHEZZA_NOTA_OMAGGI + 1, LUNGHEZZA_NOTA_OMAGGI)
        .testo(STR250, &REC_TABELLA::STR250)
        .scelta(INTERI2, [](REC_TABELLA& r) -> auto& { return intero(r, 2); })
        .spunta(CINTERI3, [](REC_TABELLA& r) -> auto& { return intero(r, 3); })
        .spunta(CINTERI4, [](REC_TABELLA& r) -> auto& { return intero(r, 4); })
        .numero(DOUBL1, [](REC_TABELLA& r) -> auto& { return r.DOUBL[0]; }, DECIMALI_ZOOM,
                LegameRecord<REC_TABELLA>::Decimali::Automatici);

    QHBoxLayout* pulsanti =
        ui::buttonRow(this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }},
                             {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); },
                              ui::Focus::ByTab},
                             ui::stretch(),
                             BOTTONE_INFO(&BINFO, QStringLiteral("18"))});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(campiSuffissi);
    layout->addWidget(CHIRIF);
    layout->addWidget(INTERI1);
    layout->addWidget(campiNote);
    layout->addWidget(INTERI2);
    layout->addWidget(CINTERI3);
    layout->addWidget(CINTERI4);
    layout->addWidget(campiZoom);
    layout->addLayout(pulsanti);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFFAT_IMPOSTAZIONI::FormShow()
{
    // The queued reject runs only when control is back in the event loop, after FormShow has
    // returned.
    if (!OPERAZIONE_PROTETTA([] { CARICA_IMPOSTAZIONI_FATTURE(); })) {
        // settings that could not be read must not be confirmed over
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    // The minimum zoom is applied to a copy, so TABELLA_LETTA stays as it was read. A stored zoom
    // of 0 appears as ZOOM_MINIMO_FATTURE and reaches the file only if the user confirms.
    REC_TABELLA mostrate = TABELLA_LETTA;
    mostrate.DOUBL[0] = std::max(mostrate.DOUBL[0], ZOOM_MINIMO_FATTURE);
    m_legame.mostra(mostrate);
    S1->setFocus();
}

// The whole record built anew from the fields; the suffixes and the numbering in
// memory change only once it is written.
void TFFAT_IMPOSTAZIONI::BCONFClick()
{
    // A record field without a link keeps what dati::nuovo gives it, so a setting added to the
    // record needs its link in the constructor or each confirmation would lose its stored value.
    REC_TABELLA impostazioni = dati::nuovo<REC_TABELLA>();
    m_legame.compila(impostazioni);
    // The reload comes after the write, within the same protected operation. If either fails, the
    // dialog stays open with the typed values and NUMERAZIONE_UNICA is not touched.
    if (!OPERAZIONE_PROTETTA([&] {
            dati::SALVA_IMPOSTAZIONI_FATTURE(impostazioni);
            CARICA_IMPOSTAZIONI_FATTURE();
        }))
        return;
    // Read from IMPOSTAZIONI_FATTURE after the reload, not from the check box. Only the value 1
    // turns single numbering on.
    NUMERAZIONE_UNICA = IMPOSTAZIONI_FATTURE.CHIRIF == 1;
    accept();
}

void MOSTRA_FAT_IMPOSTAZIONI()
{
    ui::Form::instance<TFFAT_IMPOSTAZIONI>().showModal();
}
