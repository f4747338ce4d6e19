/*
 * Edits an article together with its default detail line, in one form whose rows depend on the
 * article class taken from MODO_SCELTA at opening. Leaving the code looks the article up and
 * carica() fills the boxes; BCONFEnter() runs VALIDAZIONE(), which rebuilds ARTICOLO_NUOVO and
 * DETTAGLIO from the boxes, and BCONFClick() saves those two without checking again, so it relies
 * on a validation just passed. m_inVista holds the article being changed and is empty for a new
 * one. The untouched flag keeps most field checks and the confirmation idle until the user has
 * done something.
 */
#include "masterdata/UTAB_CODIFICHE.h"

#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "masterdata/UKIT_ARTICOLI.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/RadioGroup.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Legame = LegameRecord<REC_DETTAGLIO>;
namespace T = TIPO_ARTICOLO;
namespace tab = tabelle_articoli;

constexpr ui::NumberFormat SENZA_SEGNO{true, ui::Sign::None};
// The upper limit of both DEDUCI and DETRAI; leggiNumeri() lowers anything above it.
constexpr double PERCENTUALE_MASSIMA = 100;
// A percentage counts as given above this.
constexpr double PERCENTUALE_MINIMA = 0.001;
// The position of "Vuoto a rendere" among the items of CAUZIO, "Vuoto a perdere" being 0.
// Reordering those items would break the tests against it.
constexpr int VUOTO_A_RENDERE = 1;

bool tra(std::int32_t classe, std::initializer_list<std::int32_t> classi)
{
    return std::find(classi.begin(), classi.end(), classe) != classi.end();
}

QLabel* intestazione(QWidget* parent, const QString& testo)
{
    auto* l = new QLabel(testo, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

// The boxes are made first, then bound to the records, then given their exit checks, since both
// later steps use the pointers set by the first.
TFTAB_CODIFICHE::TFTAB_CODIFICHE()
    : Form(QStringLiteral("FTAB_CODIFICHE"))
{
    setWindowTitle(QStringLiteral("Codifiche"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* colonna = new QVBoxLayout(this);
    LMODCANC1 = ui::named(intestazione(this, QStringLiteral("MODIFICA o CANCELLA")), "LMODCANC1");
    LMODCANC1->setStyleSheet(QStringLiteral("color: red"));
    // The red caption keeps its room while hidden, so the boxes below do not jump when an article
    // is loaded or the form emptied.
    QSizePolicy spazio = LMODCANC1->sizePolicy();
    spazio.setRetainSizeWhenHidden(true);
    LMODCANC1->setSizePolicy(spazio);
    colonna->addWidget(LMODCANC1);

    auto* colonne = new QHBoxLayout;
    // Both layouts are kept as members because applicaClasse() and mostraVuotoARendere() hide
    // whole rows through them.
    m_articolo = new QFormLayout;
    m_contabilita = new QFormLayout;
    colonne->addLayout(m_articolo);
    colonne->addLayout(m_contabilita);
    colonna->addLayout(colonne);

    const auto pulsante = [this](const char* nome, const QString& testo) { return PULSANTE_CAMPO(this, nome, testo); };
    // Long captions wrap, so the two columns fit the smallest screen.
    constexpr int LARGHEZZA_DIDASCALIE = 130;
    ui::FieldColumn a(m_articolo);
    a.setCaptionWidth(LARGHEZZA_DIDASCALIE);
    CODICE = a.text("CODICE", QStringLiteral("Codice "), 170, 20, ui::TextCase::Upper);
    BCODICE = pulsante("BCODICE", QStringLiteral("..."));
    BCODICE->setToolTip(QStringLiteral("mostra la tabella"));
    BCOPIA = pulsante("BCOPIA", QStringLiteral("Copia e Incolla"));
    a.beside({BCODICE, BCOPIA});
    DESCOD = a.text("DESCOD", QStringLiteral("Descrizione"), 420, 250);
    RICETT = a.text("RICETT", QStringLiteral("Tipo di birra"), 250, 50, ui::TextCase::Upper);
    BRICETT = pulsante("BRICETT", QStringLiteral("..."));
    BNRICETT = pulsante("BNRICETT", QStringLiteral("Inserisce Nuovo Codice"));
    a.beside({BRICETT, BNRICETT});
    UNIMIS = a.text("UNIMIS", QStringLiteral("Unità di misura"), 90, 10);
    VOLUME = a.number("VOLUME", QStringLiteral("Volume/peso netto unitario"), 110, SENZA_SEGNO);
    PESLOR = a.number("PESLOR", QStringLiteral("Peso lordo unitario"), 110, SENZA_SEGNO);
    GRAPLA = a.number("GRAPLA", QStringLiteral("Grado plato"), 110, SENZA_SEGNO);
    GRAALC = a.number("GRAALC", QStringLiteral("Grado alcolico"), 110, SENZA_SEGNO);
    NXCONF = a.number("NXCONF", QStringLiteral("Numero di articoli per collo/confezione"), 110, SENZA_SEGNO);
    DATPRO = a.number("DATPRO", QStringLiteral("Scorta minima"), 110, SENZA_SEGNO);
    // Made without title or items: applicaClasse() gives it those of the class.
    TIPCON = a.add(new ui::RadioGroup(QString(), {}, 2, this), "TIPCON", QString());
    CAUZIO = a.add(new ui::RadioGroup(QStringLiteral("Cauzione recipiente"),
                                      {QStringLiteral("Vuoto a perdere"), QStringLiteral("Vuoto a rendere")}, 2, this),
                   "CAUZIO", QString());
    PRODOG = a.text("PRODOG", QStringLiteral("Vuoto a rendere"), 170, 20, ui::TextCase::Upper);
    BPRODOG = pulsante("BPRODOG", QStringLiteral("..."));
    BNPRODOG = pulsante("BNPRODOG", QStringLiteral("Inserisce Nuovo Codice"));
    DPRODOG = CASELLA_DESCRIZIONE(this, "DPRODOG", 180);
    a.beside({BPRODOG, BNPRODOG, DPRODOG});
    ALIIVA = a.text("ALIIVA", QStringLiteral("Aliquota IVA"), 170, 20, ui::TextCase::Upper);
    BALIIVA = pulsante("BALIIVA", QStringLiteral("..."));
    BNALIIVA = pulsante("BNALIIVA", QStringLiteral("Inserisce Nuovo Codice"));
    DALIIVA = CASELLA_DESCRIZIONE(this, "DALIIVA", 180);
    a.beside({BALIIVA, BNALIIVA, DALIIVA});
    // Only the first 12 digits are typed; the thirteenth, the check digit, is worked out and shown
    // in DCEAN13.
    CEAN13 = a.digits("CEAN13", QStringLiteral("Codice a barre EAN13"), 130, 12);
    DCEAN13 = CASELLA_DESCRIZIONE(this, "DCEAN13", 24);
    a.beside({DCEAN13});
    IVAOMA = a.add(new QCheckBox(QStringLiteral("Le quantità in OMAGGIO NON SONO ESENTI IVA"), this), "IVAOMA",
                   QString());
    ELENCO = a.add(
        new QCheckBox(QStringLiteral("NON mostrare il Prodotto nella compilazione di DDT e Fatture di vendita "), this),
        "ELENCO", QString());

    ui::FieldColumn c(m_contabilita);
    c.setCaptionWidth(LARGHEZZA_DIDASCALIE);
    m_contabilita->addRow(intestazione(this, QStringLiteral("Altri dati solo per la contabilizzazione degli acquisti ")));
    PNCNAC = c.number("PNCNAC", QStringLiteral("Piano dei Conti ACQUISTI"), 110, SENZA_SEGNO);
    BPNCNAC = pulsante("BPNCNAC", QStringLiteral("..."));
    DPNCNAC = CASELLA_DESCRIZIONE(this, "DPNCNAC", 220);
    c.beside({BPNCNAC, DPNCNAC});
    IMPORT = c.number("IMPORT", QStringLiteral("Costo unitario medio"), 110, SENZA_SEGNO);
    m_contabilita->addRow(new QLabel(QStringLiteral("Percentuale di deducibilità o detraibilità (l'una esclude l'altra):"), this));
    DEDUCI = c.number("DEDUCI", QStringLiteral("% deducibilità"), 80, SENZA_SEGNO);
    DETRAI = c.number("DETRAI", QStringLiteral("% detraibilità"), 80, SENZA_SEGNO);
    m_contabilita->addRow(intestazione(this, QStringLiteral("Altri dati solo per la contabilizzazione delle vendite ")));
    PNCNVN = c.number("PNCNVN", QStringLiteral("Piano dei Conti VENDITE"), 110, SENZA_SEGNO);
    BPNCNVN = pulsante("BPNCNVN", QStringLiteral("..."));
    DPNCNVN = CASELLA_DESCRIZIONE(this, "DPNCNVN", 220);
    c.beside({BPNCNVN, DPNCNVN});

    // CONFERMA works in two steps: BCONFEnter() validates and composes the records, BCONFClick()
    // writes them.
    colonna->addLayout(ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
                [this] { return BCONFEnter(); }},
               {&BCANCELLA1, "BCANCELLA1", QStringLiteral("Cance&lla"), [this] { BCANCELLA2Click(); }, ui::Focus::None},
               {&BSVUOTA, "BSVUOTA", QStringLiteral("&Svuota"), [this] { SVUOTA_FORM(); }, ui::Focus::None},
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab},
               BOTTONE_INFO(&BINFO, QStringLiteral("1"))}));
    // The dialog always takes the size its layout asks for, so it shrinks and grows with the rows
    // that are hidden and shown.
    colonna->setSizeConstraint(QLayout::SetFixedSize);

    // This binding only shows a loaded article. VALIDAZIONE() fills the article record field by
    // field, so a new field of the article needs a line here and another there.
    m_legameArticolo.testo(CODICE, &REC_ARTICOLO::CODICE)
        .testo(DESCOD, &REC_ARTICOLO::DESCRIZIONE)
        .testo(RICETT, &REC_ARTICOLO::TIPO_BIRRA)
        .testo(UNIMIS, &REC_ARTICOLO::UNITA_MISURA)
        .spunta(ELENCO, &REC_ARTICOLO::TIPO_MOVIMENTO);
    // The amounts share one rule: a value that is not above zero is shown as an empty box. The
    // last argument of each call below is the number of decimals.
    const auto automatico = [this](ui::NumberEdit* campo, double& (*membro)(REC_DETTAGLIO&), int decimali) {
        m_legameRiga.numero(campo, membro, decimali, Legame::Decimali::Automatici, Legame::NonPositivo::Vuoto);
    };
    automatico(VOLUME, [](REC_DETTAGLIO& d) -> double& { return d.VOLUME; }, 5);
    automatico(PESLOR, [](REC_DETTAGLIO& d) -> double& { return d.PESO_LORDO; }, 5);
    automatico(GRAPLA, [](REC_DETTAGLIO& d) -> double& { return d.GRADO_PLATO; }, 5);
    automatico(GRAALC, [](REC_DETTAGLIO& d) -> double& { return d.GRADO_ALCOLICO; }, 5);
    automatico(NXCONF, [](REC_DETTAGLIO& d) -> double& { return d.PEZZI_CONFEZIONE; }, 5);
    automatico(DATPRO, [](REC_DETTAGLIO& d) -> double& { return d.SCORTA_MINIMA; }, 5);
    automatico(IMPORT, [](REC_DETTAGLIO& d) -> double& { return d.PREZZO; }, 2);
    automatico(DEDUCI, [](REC_DETTAGLIO& d) -> double& { return d.PERC_DEDUCIBILE; }, 2);
    automatico(DETRAI, [](REC_DETTAGLIO& d) -> double& { return d.PERC_DETRAIBILE; }, 2);
    m_legameRiga.scelta(TIPCON, &REC_DETTAGLIO::TIPO_CONTENITORE)
        .scelta(CAUZIO, &REC_DETTAGLIO::CAUZIONE)
        .spunta(IVAOMA, &REC_DETTAGLIO::IVA_OMAGGI)
        .testo(ALIIVA, &REC_DETTAGLIO::CODICE_IVA)
        .testo(PRODOG, &REC_DETTAGLIO::CODICE_VUOTO, 20);

    ui::onExit(CODICE, [this] { CODICEExit(); });
    // Leaving the description repeats the check of the code, and the lookup too if no article is
    // in view yet. Neither goes through allUscita(), so both run even on an untouched form.
    ui::onExit(DESCOD, [this] { CODICEExit(); });
    ui::onExit(CEAN13, [this] { mostraCifraControllo(); });
    // An unknown beer type opens the list. A known one supplies its Plato and alcohol degrees, but
    // only to boxes still empty, so values already typed are kept.
    allUscita(RICETT, [this] {
        const auto tipo = tipoBirra();
        if (!tipo) {
            SCEGLI_CODICE_TABELLA(tab::TIPI_BIRRA, RICETT);
            return;
        }
        if (GRAPLA->text().isEmpty())
            GRAPLA->setText(numeri::FORMATTA_NUMERO(0, 0, tipo->DOUBL[0]));
        if (GRAALC->text().isEmpty())
            GRAALC->setText(numeri::FORMATTA_NUMERO(0, 0, tipo->DOUBL[1]));
    });
    allUscita(VOLUME, [this] {
        if (!controllaVolume())
            VOLUME->setFocus();
    });
    // The list opens by itself only in the class that shows RICETT, which is T::BF. In the others
    // an unknown rate lets the user go on, and VALIDAZIONE() stops it at the confirmation with
    // result 3.
    allUscita(ALIIVA, [this] {
        if (!controllaAliquota() && !nascosto(RICETT))
            SCEGLI_CODICE_TABELLA(tab::ALIQUOTE_IVA, ALIIVA);
    });
    allUscita(PRODOG, [this] {
        if (!controllaVuoto() && !nascosto(RICETT))
            SCEGLI_CODICE_TABELLA(tab::VUOTI, PRODOG);
    });
    allUscita(PNCNAC, [this] { VERIFICA_CONTO(tab::CONTI_ACQUISTI, PNCNAC, DPNCNAC); });
    allUscita(PNCNVN, [this] { VERIFICA_CONTO(tab::CONTI_VENDITE, PNCNVN, DPNCNVN); });
    // Run at once, so the limits and the exclusion between the two percentages show in the boxes
    // as soon as one of them is left.
    allUscita(DEDUCI, [this] { leggiNumeri(); });
    allUscita(DETRAI, [this] { leggiNumeri(); });

    // Pressing one of these buttons counts as a change: the exit checks and CONFERMA work from
    // then on, even if nothing was typed.
    const auto elenco = [this](QPushButton* b, std::function<void()> scegli) {
        connect(b, &QPushButton::clicked, this, [this, scegli] {
            setUntouched(false);
            scegli();
        });
    };
    elenco(BRICETT, [this] { SCEGLI_CODICE_TABELLA(tab::TIPI_BIRRA, RICETT); });
    elenco(BALIIVA, [this] { SCEGLI_CODICE_TABELLA(tab::ALIQUOTE_IVA, ALIIVA); });
    elenco(BPRODOG, [this] { SCEGLI_CODICE_TABELLA(tab::VUOTI, PRODOG); });
    elenco(BPNCNAC, [this] { SCEGLI_CONTO(tab::CONTI_ACQUISTI, PNCNAC, DPNCNAC); });
    elenco(BPNCNVN, [this] { SCEGLI_CONTO(tab::CONTI_VENDITE, PNCNVN, DPNCNVN); });
    elenco(BCODICE, [this] { BCODICEClick(); });
    elenco(BCOPIA, [this] { BCOPIAClick(); });
    // These three open the editor of another table and leave the untouched flag as it is; the new
    // code is not put in the box here.
    connect(BNRICETT, &QPushButton::clicked, this, [] { MOSTRA_NUOVA_VOCE(QStringLiteral("FTAB_TIPI_BIRRA")); });
    connect(BNALIIVA, &QPushButton::clicked, this, [] { MOSTRA_NUOVA_VOCE(QStringLiteral("FTAB_ALIQUOTE_IVA")); });
    connect(BNPRODOG, &QPushButton::clicked, this, [] { MOSTRA_NUOVA_VOCE(QStringLiteral("FTAB_VUOTI")); });
    connect(ELENCO, &QCheckBox::clicked, this, [this] { focusNextChild(); });
    // Reacts to the user's choice; the methods that fill or empty the form call
    // mostraVuotoARendere() themselves.
    connect(CAUZIO, &ui::RadioGroup::itemClicked, this, [this] { mostraVuotoARendere(); });
}

// Hidden with its row by the class, whether the form is on screen or not.
bool TFTAB_CODIFICHE::nascosto(const QWidget* campo) const
{
    return !campo->isVisibleTo(this);
}

void TFTAB_CODIFICHE::allUscita(QWidget* campo, std::function<void()> controllo)
{
    // On an untouched form the check is skipped, so moving through empty boxes opens no list and
    // shows no message.
    ui::onExit(campo, [this, controllo] {
        if (!untouched())
            controllo();
    });
}

void TFTAB_CODIFICHE::FormShow()
{
    // Copied once, so the form keeps its class even if MODO_SCELTA changes while it is open. It
    // must come first, since applicaClasse() and SVUOTA_FORM() read it; likewise the session must
    // have begun before SVUOTA_FORM() asks it for the GS1 prefix.
    m_classe = MODO_SCELTA;
    m_sessione.inizia();
    applicaClasse();
    setUntouched(true);
    TIPO_MAGAZZINO = ' ';
    SVUOTA_FORM();
}

void TFTAB_CODIFICHE::FormClose()
{
    // The counterpart of inizia() in FormShow(); in between, BCONFClick() reports each saved
    // article to the session.
    m_sessione.consegna();
}

// Which fields the class shows, its captions and the choices it starts with.
void TFTAB_CODIFICHE::applicaClasse()
{
    const std::int32_t k = m_classe;
    setWindowTitle(T::DESCRIZIONE(k));
    // Hiding a row is more than appearance: nascosto() reads it back, and a hidden field is
    // skipped by the checks or stored as 0 in most cases. Of the rows set here, T::BF shows all
    // but the purchase data and ELENCO, while T::SV shows just those two groups.
    const auto mostra = [](QFormLayout* l, std::initializer_list<QWidget*> campi, bool visibile) {
        for (QWidget* campo : campi)
            ui::setRowVisible(l, campo, visibile);
    };
    mostra(m_articolo, {RICETT}, k == T::BF);
    mostra(m_articolo, {VOLUME, PESLOR}, tra(k, {T::CN, T::PF, T::BS, T::BF}));
    mostra(m_articolo, {GRAPLA, GRAALC, NXCONF}, tra(k, {T::PF, T::BF}));
    mostra(m_articolo, {DATPRO}, tra(k, {T::MP, T::CN, T::PF, T::BF}));
    mostra(m_articolo, {TIPCON, CAUZIO}, k != T::SV);
    mostra(m_contabilita, {PNCNAC, IMPORT, DEDUCI, DETRAI}, k != T::BF);
    mostra(m_articolo, {CEAN13}, tra(k, {T::PF, T::BF}));
    mostra(m_articolo, {IVAOMA}, tra(k, {T::MP, T::CN, T::PF, T::BF}));
    mostra(m_articolo, {ELENCO}, k != T::BF);
    // The same member, TIPO_CONTENITORE, has two meanings. For T::MP and T::CN choice 0 says the
    // article is traced as food; for the other classes that show it, choice 0 says bottles.
    // Whoever reads it must look at the class too.
    if (tra(k, {T::MP, T::CN})) {
        TIPCON->setTitle(QStringLiteral("Tracciabilità alimentare?"));
        TIPCON->setItems({QStringLiteral("Sì"), QStringLiteral("No")});
    } else {
        TIPCON->setTitle(QStringLiteral("Tipo di recipiente"));
        TIPCON->setItems({QStringLiteral("Bottiglie"), QStringLiteral("Altro")});
    }
    TIPCON->setItemIndex(0);
    // Unlike TIPCON, a choice already made is kept from one opening to the next; only a missing
    // one becomes "Vuoto a perdere".
    if (CAUZIO->itemIndex() < 0)
        CAUZIO->setItemIndex(0);
    // Articles of these classes start out of the list offered for sales documents, until the box
    // is cleared; T::PF and T::BF start in it.
    ELENCO->setChecked(tra(k, {T::MP, T::CN, T::BS, T::SV}));
}

void TFTAB_CODIFICHE::mostraVuotoARendere()
{
    ui::setRowVisible(m_articolo, PRODOG, CAUZIO->itemIndex() == VUOTO_A_RENDERE);
}

void TFTAB_CODIFICHE::SVUOTA_FORM()
{
    // Protected on its own, so a failure here does not stop the form from being emptied.
    OPERAZIONE_PROTETTA([this] { PREPARA_COPIA_CODIFICHE(m_classe); });
    LMODCANC1->hide();
    BCANCELLA1->hide();
    AZZERA_DETTAGLIO(DETTAGLIO);
    // From here on a confirmation saves a new article instead of changing the one that was in
    // view.
    m_inVista.reset();
    m_sessione.dimenticaProposta();
    CODICE->setReadOnly(false);
    BCODICE->show();
    BCOPIA->show();
    setUntouched(true);
    // DEDUCI and CEAN13 are missing from the list because they get a starting value just below.
    // The radio groups and check boxes are not reset, so their choices carry over to the next
    // article.
    const std::vector<QLineEdit*> campi = {CODICE, DESCOD,  RICETT,  UNIMIS, VOLUME,  PESLOR, GRAPLA,
                                           GRAALC, NXCONF,  DATPRO,  PRODOG, DPRODOG, ALIIVA, DALIIVA,
                                           DCEAN13, PNCNAC, DPNCNAC, IMPORT, DETRAI,  PNCNVN, DPNCNVN};
    for (QLineEdit* campo : campi)
        campo->clear();
    // Since a given deductible share wins over DETRAI in leggiNumeri(), this starting value has to
    // be emptied before a percentage can stay in DETRAI.
    DEDUCI->setText(QStringLiteral("100"));
    CEAN13->setText(m_sessione.prefissoGs1());
    mostraVuotoARendere();
    CODICE->setFocus();
}

void TFTAB_CODIFICHE::CODICEExit()
{
    bool accettato = false;
    // A failure inside leaves accettato false, so the cursor goes back to the code just as for a
    // refused one.
    OPERAZIONE_PROTETTA([&] { accettato = CODICE_ARTICOLO_ACCETTATO(CODICE->text(), m_classe); });
    if (!accettato) {
        CODICE->setFocus();
        return;
    }
    // With an article in view, a different code means renaming it, not looking up another;
    // VALIDAZIONE() checks the new code.
    if (m_inVista)
        return;
    OPERAZIONE_PROTETTA([this] {
        const QString codice = CODICE->text().trimmed();
        if (const auto esistente = ARTICOLO_CON_CODICE(codice)) {
            // Typing the code of an existing article turns the entry into a change of that
            // article.
            carica(*esistente, Caricamento::Modifica);
            return;
        }
        if (nascosto(CEAN13))
            return;
        // Only for a code not yet in use. A proposal replaces whatever the box holds, including
        // the barcode brought in by a copy.
        if (const auto proposta = m_sessione.proposta(codice))
            CEAN13->setText(*proposta);
    });
}

void TFTAB_CODIFICHE::BCODICEClick()
{
    if (const auto scelto = SCEGLI_ARTICOLO_DELLA_CLASSE())
        carica(*scelto, Caricamento::Modifica);
    CODICE->setFocus();
}

void TFTAB_CODIFICHE::BCOPIAClick()
{
    // Reachable only with no article in view, since carica() hides the button for a change; so the
    // copy is saved as a new article.
    if (const auto scelto = SCEGLI_ARTICOLO_DELLA_CLASSE())
        carica(*scelto, Caricamento::Copia);
    CODICE->setFocus();
}

void TFTAB_CODIFICHE::carica(const REC_ARTICOLO& articolo, Caricamento come)
{
    // The lookup by code covers articles of other classes, whose data would not match the rows
    // shown here.
    if (articolo.TIPO_ARTICOLO != m_classe) {
        ui::information(CODICE_GIA_UTILIZZATO);
        return;
    }
    // Read before any box is written, so a failed read leaves the screen as it was.
    if (!OPERAZIONE_PROTETTA([&] { DETTAGLIO = dati::CARICA_DESCRIZIONE(articolo); }))
        return;
    m_legameArticolo.mostra(articolo);
    m_legameRiga.mostra(DETTAGLIO);
    // The accounts are not part of the bindings: 0 means no account and gives an empty box.
    const auto conto = [](ui::NumberEdit* campo, double valore) {
        if (valore > 0)
            campo->setText(numeri::FORMATTA_NUMERO(0, 4, valore));
        else
            campo->clear();
    };
    conto(PNCNAC, DETTAGLIO.CONTO_ACQUISTI);
    conto(PNCNVN, DETTAGLIO.CONTO_VENDITE);
    // The stored code has 13 characters, split over two boxes: 1234567890128 shows 123456789012 in
    // CEAN13 and 8 in DCEAN13.
    if (!nascosto(CEAN13)) {
        const QString ean = DETTAGLIO.EAN13.text();
        CEAN13->setText(ean.left(12).trimmed());
        DCEAN13->setText(ean.mid(12, 1));
    }
    mostraVuotoARendere();
    if (come == Caricamento::Modifica) {
        // An article already in use keeps its code and cannot be deleted, but its other fields
        // stay open to change.
        const bool libero = CODICE_ARTICOLO_LIBERO(articolo, true, true);
        CODICE->setReadOnly(!libero);
        BCANCELLA1->setVisible(libero);
        m_inVista = articolo;
        LMODCANC1->show();
        BCODICE->hide();
        BCOPIA->hide();
    }
    // Run for its effects, its result being ignored: it fills the description boxes and rebuilds
    // DETTAGLIO from the screen. It must come before a copy empties CODICE, because it stops at a
    // code that is not accepted and would do none of this.
    OPERAZIONE_PROTETTA([this] { VALIDAZIONE(); });
    if (come == Caricamento::Copia) {
        CODICE->clear();
        m_sessione.dimenticaProposta();
    }
    CODICE->setFocus();
}

std::optional<REC_TABELLA> TFTAB_CODIFICHE::tipoBirra() const
{
    // Searched anew at each call, so a type just added through BNRICETT is found. Empty when the
    // code is unknown.
    return RIGA_CON_CODICE(tab::TIPI_BIRRA, RICETT->text());
}

// The numbers of the default line; a hidden field gives 0, but for the three
// purchase fields, read from their boxes whatever the class.
void TFTAB_CODIFICHE::leggiNumeri()
{
    // The volume belongs to controllaVolume(), so the value it stored is put back after the
    // binding has overwritten it. In VALIDAZIONE() that value is the 0 of the emptied line, and
    // stays so if VOLUME is hidden.
    const double volume = DETTAGLIO.VOLUME;
    const REC_DETTAGLIO prima = DETTAGLIO;
    m_legameRiga.compila(DETTAGLIO);
    // The texts are stored by the validation's own steps.
    DETTAGLIO.CODICE_IVA = prima.CODICE_IVA;
    DETTAGLIO.CODICE_VUOTO = prima.CODICE_VUOTO;
    DETTAGLIO.VOLUME = volume;
    const auto azzeraNascosto = [this](QWidget* campo, double& valore) {
        if (nascosto(campo))
            valore = 0;
    };
    azzeraNascosto(PESLOR, DETTAGLIO.PESO_LORDO);
    azzeraNascosto(GRAPLA, DETTAGLIO.GRADO_PLATO);
    azzeraNascosto(GRAALC, DETTAGLIO.GRADO_ALCOLICO);
    azzeraNascosto(NXCONF, DETTAGLIO.PEZZI_CONFEZIONE);
    azzeraNascosto(DATPRO, DETTAGLIO.SCORTA_MINIMA);
    if (nascosto(TIPCON))
        DETTAGLIO.TIPO_CONTENITORE = 0;
    // A returnable container is no choice of an article without one.
    if (nascosto(CAUZIO))
        DETTAGLIO.CAUZIONE = 0;
    DETTAGLIO.IVA_OMAGGI = !nascosto(IVAOMA) && IVAOMA->isChecked() ? 1 : 0;
    // The order matters: the deductible share is limited first, then it excludes the other, then
    // the other is limited. 120 and 50 become 100 and none; an empty DEDUCI with 130 in DETRAI
    // gives 0 and 100.
    if (DETTAGLIO.PERC_DEDUCIBILE > PERCENTUALE_MASSIMA) {
        DEDUCI->setText(QStringLiteral("100"));
        DETTAGLIO.PERC_DEDUCIBILE = PERCENTUALE_MASSIMA;
    }
    // When both are given the deductible share wins and DETRAI is emptied on screen as well, so
    // the user sees what will be saved.
    if (DETTAGLIO.PERC_DETRAIBILE > PERCENTUALE_MINIMA && DETTAGLIO.PERC_DEDUCIBILE > PERCENTUALE_MINIMA) {
        DETRAI->clear();
        DETTAGLIO.PERC_DETRAIBILE = 0;
    }
    if (DETTAGLIO.PERC_DETRAIBILE > PERCENTUALE_MASSIMA) {
        DETRAI->setText(QStringLiteral("100"));
        DETTAGLIO.PERC_DETRAIBILE = PERCENTUALE_MASSIMA;
    }
}

bool TFTAB_CODIFICHE::controllaAliquota()
{
    const auto aliquota = VERIFICA_CODICE_TABELLA(tab::ALIQUOTE_IVA, ALIIVA, DALIIVA);
    // The code is stored even when unknown, but the rate only when found; VALIDAZIONE() then
    // returns 3 and nothing is saved.
    DETTAGLIO.CODICE_IVA.setText(ALIIVA->text());
    if (aliquota)
        DETTAGLIO.ALIQUOTA_IVA = aliquota->DOUBL[0];
    return aliquota.has_value();
}

bool TFTAB_CODIFICHE::controllaVuoto()
{
    // No returnable container, nothing to check. CODICE_VUOTO is not written either, so after
    // VALIDAZIONE() has emptied the line it stays empty, whatever text is left in PRODOG.
    if (nascosto(CAUZIO) || CAUZIO->itemIndex() != VUOTO_A_RENDERE)
        return true;
    DETTAGLIO.CODICE_VUOTO.setText(PRODOG->text());
    return VERIFICA_CODICE_TABELLA(tab::VUOTI, PRODOG, DPRODOG).has_value();
}

bool TFTAB_CODIFICHE::controllaVolume()
{
    if (nascosto(VOLUME))
        return true;
    // Read with 5 decimals, the same as in the binding that shows it; the two must change
    // together. Only T::BF refuses a volume of 0.
    DETTAGLIO.VOLUME = numeri::TESTO_A_REALE(VOLUME->plainText(), 5);
    if (m_classe == T::BF && DETTAGLIO.VOLUME == 0) {
        ui::information(QStringLiteral("Volume unitario obbligatorio"));
        return false;
    }
    return true;
}

void TFTAB_CODIFICHE::mostraCifraControllo()
{
    DCEAN13->setText(CIFRA_CONTROLLO_EAN13(CEAN13->text()));
}

// Returns 0 when the records are ready to save, otherwise the first obstacle, with the cursor on
// its field: 1 code refused, 2 beer type unknown, 3 VAT rate unknown, 4 volume missing, 5
// container unknown, 6 new code already taken, 7 old code no longer free. BCONFEnter() picks the
// list to open from these numbers.
int TFTAB_CODIFICHE::VALIDAZIONE()
{
    // Both records start empty each time, so nothing of an earlier attempt remains. This also
    // clears the article's class, which BCONFClick() sets again before saving.
    AZZERA_RECORD(ARTICOLO_NUOVO);
    AZZERA_DETTAGLIO(DETTAGLIO);
    ARTICOLO_NUOVO.DESCRIZIONE.setText(DESCOD->text());
    ARTICOLO_NUOVO.UNITA_MISURA.setText(UNIMIS->text().trimmed());
    ARTICOLO_NUOVO.TIPO_MOVIMENTO = ELENCO->isChecked() ? 1 : 0;
    if (!CODICE_ARTICOLO_ACCETTATO(CODICE->text(), m_classe)) {
        CODICE->setFocus();
        return 1;
    }
    if (m_classe == T::BF) {
        if (!tipoBirra()) {
            RICETT->setFocus();
            return 2;
        }
        ARTICOLO_NUOVO.TIPO_BIRRA.setText(RICETT->text());
    }
    leggiNumeri();
    // An unknown rate does not return at once: the accounts and the check digit are still worked
    // out, so their boxes are filled in even then. The checks of volume and container wait until
    // the rate is right.
    int esito = 0;
    if (!controllaAliquota()) {
        esito = 3;
        ALIIVA->setFocus();
    }
    // A hidden purchase account is stored as 0. The sales account has no such test, as no class
    // hides it.
    DETTAGLIO.CONTO_ACQUISTI = nascosto(PNCNAC) ? 0 : VERIFICA_CONTO(tab::CONTI_ACQUISTI, PNCNAC, DPNCNAC);
    DETTAGLIO.CONTO_VENDITE = VERIFICA_CONTO(tab::CONTI_VENDITE, PNCNVN, DPNCNVN);
    if (!nascosto(CEAN13)) {
        mostraCifraControllo();
        // Stored complete with its check digit, the form in which carica() splits it again.
        ARTICOLO_NUOVO.EAN13.setText(EAN13_COMPLETO(CEAN13->text()));
    }
    if (esito != 0)
        return esito;
    if (!controllaVolume()) {
        VOLUME->setFocus();
        return 4;
    }
    if (!controllaVuoto()) {
        PRODOG->setFocus();
        return 5;
    }
    const QString codice = CODICE->text().trimmed();
    // Needed only when an article in view gets another code. For a new article, a code already
    // taken is found by SALVA_ARTICOLO(), which reports it as chiaveOccupata.
    if (m_inVista && codice != m_inVista->CODICE.text().trimmed()) {
        if (ARTICOLO_CON_CODICE(codice)) {
            ui::information(CODICE_GIA_INSERITO);
            CODICE->setFocus();
            return 6;
        }
        // Stock, a pack or a list may have taken the code since it was loaded.
        if (!CODICE_ARTICOLO_LIBERO(*m_inVista, false)) {
            CODICE->setFocus();
            return 7;
        }
    }
    return 0;
}

bool TFTAB_CODIFICHE::BCONFEnter()
{
    // Nothing done yet, so nothing to validate: the cursor goes to the code.
    if (untouched()) {
        CODICE->setFocus();
        return false;
    }
    int esito = 1;
    if (!OPERAZIONE_PROTETTA([&] { esito = VALIDAZIONE(); }))
        return false;
    if (esito == 0)
        return true;
    // Set before a list opens, so the checks wired through allUscita() stay quiet while the focus
    // moves. Until the form is touched again, another CONFERMA only leads back to the code.
    setUntouched(true);
    // Only unknown codes have a list to choose from; for the other results VALIDAZIONE() has
    // already placed the cursor.
    if (esito == 2)
        SCEGLI_CODICE_TABELLA(tab::TIPI_BIRRA, RICETT);
    else if (esito == 3)
        SCEGLI_CODICE_TABELLA(tab::ALIQUOTE_IVA, ALIIVA);
    else if (esito == 5)
        SCEGLI_CODICE_TABELLA(tab::VUOTI, PRODOG);
    return false;
}

void TFTAB_CODIFICHE::BCONFClick()
{
    // VALIDAZIONE() emptied the record without setting the class, so it is given here.
    ARTICOLO_NUOVO.TIPO_ARTICOLO = m_classe;
    EsitoArchivio<REC_ARTICOLO> esito;
    // m_inVista tells the saving whether there is an earlier article to change; when empty, the
    // article is new.
    if (!OPERAZIONE_PROTETTA([&] { esito = SALVA_ARTICOLO(ARTICOLO_NUOVO, DETTAGLIO, m_inVista); })) {
        CODICE->setFocus();
        return;
    }
    // The code was found taken at the moment of writing. The boxes keep their content, so the user
    // need only type another code.
    if (esito.chiaveOccupata) {
        ui::information(CODICE_GIA_INSERITO);
        CODICE->setFocus();
        return;
    }
    // The record as written takes the place of the one composed here, so the session is told what
    // the archive really holds. By this point scritto must have a value.
    ARTICOLO_NUOVO = *esito.scritto;
    m_sessione.salvato(ARTICOLO_NUOVO);
    // Opened from the menu, the form stays ready for the next article; otherwise it closes with a
    // positive result for whoever opened it.
    if (DA_MENU)
        SVUOTA_FORM();
    else
        accept();
}

void TFTAB_CODIFICHE::BCANCELLA2Click()
{
    if (!m_inVista)
        return;
    // Asked again although the button appears only for a free code: the article may have been used
    // since it was loaded.
    if (!CODICE_ARTICOLO_LIBERO(*m_inVista, true)) {
        CODICE->setFocus();
        return;
    }
    const std::int32_t id = m_inVista->ID;
    // The form is emptied only after a successful deletion; on failure the article stays in view.
    if (OPERAZIONE_PROTETTA([id] { CANCELLA_ARTICOLO(id); }))
        SVUOTA_FORM();
    else
        CODICE->setFocus();
}

void MOSTRA_TAB_CODIFICHE()
{
    ui::Form::instance<TFTAB_CODIFICHE>().showModal();
}
