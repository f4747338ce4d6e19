/*
 * Edits the print settings for one kind of transport document in a fixed-size dialog. The
 * constructor builds the controls and links them to fields of a REC_TABELLA; FormShow then adapts
 * the wording and logo choices to MODO, reads the record and shows it. Confirming copies the
 * controls over a copy of that record and saves it under the same m_modo. Because the links serve
 * both directions, FormShow must have read the record before BCONFClick can write it.
 */
#include "transport/UDOC_TRASPORTO_NOTE.h"

#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/RadioGroup.h"
#include "transport/stampa/UKIT_IMPOSTAZIONI_TRASPORTO.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int LARGHEZZA_NOTA_TRASPORTO = 560;
constexpr int ALTEZZA_NOTA_TRASPORTO = 60;
constexpr int LUNGHEZZA_NOTA_TRASPORTO = 250;
constexpr int LARGHEZZA_ZOOM_TRASPORTO = 80;
constexpr int DECIMALI_ZOOM_TRASPORTO = 2;
constexpr ui::NumberFormat ZOOM_TRASPORTO{true, ui::Sign::None};
// The height of the logo choices depends on how many there are: two for DDTs and delivery notes,
// three for XABs.
constexpr int ALTEZZA_LOGO_DUE_VOCI = 65;
constexpr int ALTEZZA_LOGO_TRE_VOCI = 85;

// What each MODO edits and how the form words it.
struct TipoImpostazioniTrasporto {
    const char* titolo;
    const char* etichettaNota;
};

// The mode is a position counted from 1, so 2 picks the second row. Nothing is checked here: the
// caller must pass 1 to 3, which FormShow ensures by clamping.
const TipoImpostazioniTrasporto& tipoImpostazioniTrasporto(std::int32_t modo)
{
    static const TipoImpostazioniTrasporto tipi[] = {
        {"Imposta la stampa degli XAB", "Nota di default per gli XAB"},
        {"Imposta la stampa degli DDT", "Nota di default per i DDT"},
        {"Imposta la stampa delle Note di Consegna", "Nota di default per le Note di Consegna"},
    };
    return tipi[modo - 1];
}

// Counts from 1 like the control names, so 1 is INTERI[0]. It returns a reference because the
// links below also write through it.
std::int32_t& interoTrasporto(REC_TABELLA& r, int i)
{
    return r.INTERI[i - 1];
}

} // namespace

TFDOC_TRASPORTO_NOTE::TFDOC_TRASPORTO_NOTE()
    : Form(QStringLiteral("FDOC_TRASPORTO_NOTE"))
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    CHIRIF = ui::named(new ui::RadioGroup(QString(),
                                          {QStringLiteral("Stampa solo le quantità"),
                                           QStringLiteral("Stampa anche gli importi")},
                                          1, this),
                       "CHIRIF");

    auto* campiNota = new QWidget(this);
    ui::FieldColumn nota(new QFormLayout(campiNota));
    STR250 = nota.memo("STR250", QString(), LARGHEZZA_NOTA_TRASPORTO, ALTEZZA_NOTA_TRASPORTO,
                       LUNGHEZZA_NOTA_TRASPORTO);

    CINTERI1 = ui::named(new QCheckBox(QStringLiteral("Mostra l'importo totale nelle annotazioni "), this),
                         "CINTERI1");
    // Created without choices, since they depend on MODO; FormShow fills them in.
    INTERI2 = ui::named(new ui::RadioGroup(QString(), {}, 1, this), "INTERI2");
    CINTERI3 = ui::named(new QCheckBox(QStringLiteral("Mostra la data di scadenza dei prodotti"), this), "CINTERI3");

    auto* campiZoom = new QWidget(this);
    ui::FieldColumn zoom(new QFormLayout(campiZoom));
    DOUBL1 = zoom.number("DOUBL1", QStringLiteral("% zoom anteprima di stampa"), LARGHEZZA_ZOOM_TRASPORTO,
                         ZOOM_TRASPORTO);

    // A control added to the form needs a link here as well: mostra and compila handle only linked
    // fields, and the others pass through unchanged.
    m_legame.scelta(CHIRIF, &REC_TABELLA::CHIRIF)
        .testo(STR250, &REC_TABELLA::STR250)
        .spunta(CINTERI1, [](REC_TABELLA& r) -> auto& { return interoTrasporto(r, 1); })
        .scelta(INTERI2, [](REC_TABELLA& r) -> auto& { return interoTrasporto(r, 2); })
        .spunta(CINTERI3, [](REC_TABELLA& r) -> auto& { return interoTrasporto(r, 3); })
        .numero(DOUBL1, [](REC_TABELLA& r) -> auto& { return r.DOUBL[0]; }, DECIMALI_ZOOM_TRASPORTO,
                LegameRecord<REC_TABELLA>::Decimali::Automatici);

    QHBoxLayout* pulsanti = ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }},
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab},
               ui::stretch(),
               BOTTONE_INFO(&BINFO, [this] { return m_modo <= 2 ? QStringLiteral("16") : QStringLiteral("17"); })});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CHIRIF);
    layout->addWidget(campiNota);
    layout->addWidget(CINTERI1);
    layout->addWidget(INTERI2);
    layout->addWidget(CINTERI3);
    layout->addWidget(campiZoom);
    layout->addLayout(pulsanti);
    // Keeps the dialog at the size its layout asks for, so it follows the height of INTERI2 when
    // the number of choices changes.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFDOC_TRASPORTO_NOTE::FormShow()
{
    // Keeps the table index in range: 0 becomes 1 and anything above 3 becomes 3.
    m_modo = std::clamp<std::int32_t>(MODO, 1, 3);
    const TipoImpostazioniTrasporto& tipo = tipoImpostazioniTrasporto(m_modo);
    setWindowTitle(QString::fromUtf8(tipo.titolo));
    ui::captionOf(STR250)->setText(QString::fromUtf8(tipo.etichettaNota));
    QStringList loghi{QStringLiteral("Posiziona il logo in alto a sinistra"),
                      QStringLiteral("Posiziona il logo in alto per tutta la larghezza del foglio")};
    if (m_modo == 1)
        loghi << QStringLiteral("Stampa su fogli con logo e griglie predisposti");
    // The choices must be in place before m_legame.mostra selects the stored one.
    INTERI2->setItems(loghi);
    INTERI2->setFixedHeight(loghi.size() == 3 ? ALTEZZA_LOGO_TRE_VOCI : ALTEZZA_LOGO_DUE_VOCI);

    if (!OPERAZIONE_PROTETTA([this] {
            dati::CREA_IMPOSTAZIONI_TRASPORTO(m_modo);
            m_letta = dati::LEGGI_IMPOSTAZIONI_TRASPORTO(m_modo);
        })) {
        // settings that could not be read must not be confirmed over
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    m_legame.mostra(m_letta);
    CHIRIF->setFocus();
}

void TFDOC_TRASPORTO_NOTE::BCONFClick()
{
    // Works on a copy, so m_letta stays as read if saving fails; the dialog then remains open with
    // the user's entries.
    REC_TABELLA impostazioni = m_letta;
    m_legame.compila(impostazioni);
    if (OPERAZIONE_PROTETTA([&] { dati::SALVA_IMPOSTAZIONI_TRASPORTO(m_modo, impostazioni); }))
        accept();
}

void MOSTRA_DOC_TRASPORTO_NOTE()
{
    ui::Form::instance<TFDOC_TRASPORTO_NOTE>().showModal();
}
