/*
 * Works out which deposits and journals an enquiry reads, turns each movement into loaded or
 * unloaded units, and gathers the totals in rows found by article code. An enquiry adds its
 * article rows to RigheArticoli, walks the journals year by year, applies EFFETTO_MOVIMENTO to
 * each movement and adds the result to the row that `di` returns, then calls `scrivi`. The search
 * form at the end supplies the article and lot criteria: the code sought is fixed when CODICE is
 * left, and `mostra` keeps the finished list before it empties the fields.
 */
#include "stock/UKIT_LITRI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UKIT_FORM.h"
#include "core/URECORD.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TextEdit.h"
#include "stock/UKIT_MOVIMENTI.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "stock/UKIT_RICERCHE.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <array>

// Named after the unit: the sources of a batch are compiled together.
namespace kit_litri {

enum class Colonna { Nessuna, Carichi, Scarichi };

// Where a movement's quantity goes and with what sign.
struct Verso {
    Colonna colonna = Colonna::Nessuna;
    double segno = 0;
};

// The movements of the kinds from `primo` to `ultimo` (documents only of the
// sale causale when `soloVendita`), for a load ("C") and an unload ("S").
struct SegniDelTipo {
    std::int32_t primo;
    std::int32_t ultimo;
    bool soloVendita;
    Verso carico;
    Verso scarico;
};

constexpr Verso CARICO{Colonna::Carichi, 1};
constexpr Verso CARICO_RESO{Colonna::Carichi, -1};
constexpr Verso SCARICO{Colonna::Scarichi, 1};
constexpr Verso SCARICO_RESO{Colonna::Scarichi, -1};

// The first range that holds the kind decides. An unload of 24 of kind 5 with NUMERO 0 takes the
// sales row and gives {0, 24}, and a load of it {0, -24}; an unload of 10 of kind 11 gives {-10,
// 0}, a purchase sent back.
constexpr std::array<SegniDelTipo, 11> SEGNI = {{
    {11, 11, false, CARICO, CARICO_RESO},    // purchase documents
    {13, 16, false, CARICO, CARICO_RESO},    //
    {1, 10, true, SCARICO_RESO, SCARICO},    // sales: goods taken back by a credit note come back
    {TIPO_MOVIMENTO::MANUALE, TIPO_MOVIMENTO::MANUALE, false, CARICO, SCARICO},
    {TIPO_MOVIMENTO::COTTA, TIPO_MOVIMENTO::COTTA, false, SCARICO_RESO, SCARICO},
    {TIPO_MOVIMENTO::CONDIZIONAMENTO, TIPO_MOVIMENTO::CONDIZIONAMENTO, false, CARICO, CARICO_RESO},
    {TIPO_MOVIMENTO::CONDIZIONAMENTO_MATERIALI, TIPO_MOVIMENTO::CONDIZIONAMENTO_MATERIALI, false, SCARICO_RESO,
     SCARICO},
    {TIPO_MOVIMENTO::CONFEZIONAMENTO, TIPO_MOVIMENTO::CONFEZIONAMENTO, false, CARICO, CARICO_RESO},
    // the packaging's components, a brew's addition, a reconditioning's head
    {TIPO_MOVIMENTO::CONFEZIONAMENTO_COMPONENTI, TIPO_MOVIMENTO::RICONDIZIONAMENTO, false, SCARICO_RESO, SCARICO},
    {TIPO_MOVIMENTO::RICONDIZIONAMENTO_CARICO, TIPO_MOVIMENTO::RICONDIZIONAMENTO_CARICO, false, CARICO, CARICO_RESO},
    {TIPO_MOVIMENTO::RICONDIZIONAMENTO_MATERIALI, TIPO_MOVIMENTO::RICONDIZIONAMENTO_MATERIALI, false, SCARICO_RESO,
     SCARICO},
}};

// The journals of the deposits listed, each once: the van stock and the goods
// set aside for orders are not the company's stock moved.
std::vector<std::int32_t> depositiLetti(const std::vector<REC_DITTA>& magazzini)
{
    // The order of first appearance is kept, because it becomes the order in which the journals
    // are read. A repeated code would have its movements counted twice.
    std::vector<std::int32_t> depositi;
    for (const REC_DITTA& d : magazzini) {
        const std::int32_t codice = d.INTER1;
        const bool letto = std::find(depositi.begin(), depositi.end(), codice) != depositi.end();
        if (!letto && codice >= 0 && codice != CODICE_DEPOSITO::TENTATA_VENDITA && codice != CODICE_DEPOSITO::ORDINI)
            depositi.push_back(codice);
    }
    return depositi;
}

} // namespace kit_litri

namespace dati {

EffettoLitri EFFETTO_MOVIMENTO(const REC_ARTICOLO& m)
{
    using namespace kit_litri;
    const char verso = VERSO_MOVIMENTO(m);
    if (verso != TIPO_CARICO::CARICO && verso != TIPO_CARICO::SCARICO)
        return {};
    const std::int32_t tipo = m.TIPO_MOVIMENTO;
    const auto segni = std::find_if(SEGNI.begin(), SEGNI.end(), [&](const SegniDelTipo& s) {
        // For the sales row NUMERO must be 0 as well; a document of kind 5 with another NUMERO is
        // passed over here and the search goes on with the rows below.
        return tipo >= s.primo && tipo <= s.ultimo && (!s.soloVendita || m.NUMERO == 0);
    });
    if (segni == SEGNI.end())
        return {};
    const Verso v = verso == TIPO_CARICO::CARICO ? segni->carico : segni->scarico;
    const double q = v.segno * m.QUANTITA;
    // The sign is already in q, so a return lowers its own column and does not raise the other
    // one. The rows of SEGNI name either Carichi or Scarichi, so whatever is not Carichi belongs
    // to the unloaded units.
    return v.colonna == Colonna::Carichi ? EffettoLitri{q, 0} : EffettoLitri{0, q};
}

bool DI_ACQUISTO(const REC_ARTICOLO& m)
{
    return m.TIPO_MOVIMENTO == 11 || (m.TIPO_MOVIMENTO >= 13 && m.TIPO_MOVIMENTO <= 16);
}

std::vector<REC_DITTA> MAGAZZINI_DEI_LITRI()
{
    // A row of MAGAZZINI.TAB with the code of one of these two is still added and written;
    // depositiLetti drops the repeat when the journals are chosen.
    std::vector<REC_DITTA> magazzini = {dati::DEPOSITO_FISSO(CODICE_DEPOSITO::PRINCIPALE, "MAGAZZINO PRINCIPALE"),
                                        dati::DEPOSITO_FISSO(CODICE_DEPOSITO::SPACCIO, "SPACCIO AZIENDALE")};
    for (const REC_DITTA& d :
         files::readRecords<REC_DITTA>(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB"))))
        magazzini.push_back(d);
    files::writeRecords(FILE_TEMP(QStringLiteral("TUTTI_MAGAZZINI.TAB")), magazzini);
    return magazzini;
}

void PER_OGNI_MOVIMENTO_DEI_MAGAZZINI(int primo, int ultimo,
                                      const std::function<void(int anno, const REC_ARTICOLO& movimento)>& movimento)
{
    // Read once before the loop, so each year uses the same deposits. With `primo` above `ultimo`
    // no journal is read, but TUTTI_MAGAZZINI.TAB is still rewritten.
    const std::vector<std::int32_t> depositi = kit_litri::depositiLetti(MAGAZZINI_DEI_LITRI());
    for (int anno = primo; anno <= ultimo; ++anno) {
        for (const std::int32_t deposito : depositi)
            PER_OGNI_MOVIMENTO(deposito, anno, anno, movimento);
    }
}

void RigheArticoli::aggiungi(const REC_DETTAGLIO& riga)
{
    // The size before the append is the place the new row is about to take, so the index has to be
    // updated first. A second row with the same code is stored too, while lookups keep finding the
    // first.
    m_perCodice.insert(riga.CODICE.trimmedBytes(), m_righe.size());
    RIEMPI(m_righe.emplace_back(riga));
}

void RigheArticoli::riserva(std::size_t righe)
{
    m_righe.reserve(righe);
    m_perCodice.reserve(righe);
}

REC_DETTAGLIO& RigheArticoli::di(const REC_ARTICOLO& movimento)
{
    // One call both looks up and registers: for an unknown code it records the place of the row
    // appended below, so nothing may be appended in between. The reference returned holds until a
    // later append makes the vector grow; use it at once and do not store it.
    const auto [posto, nuova] = m_perCodice.insert(movimento.CODICE.trimmedBytes(), m_righe.size());
    if (!nuova)
        return m_righe[posto];
    REC_DETTAGLIO riga = nuovo<REC_DETTAGLIO>();
    riga.CODICE = movimento.CODICE;
    m_righe.push_back(padded(riga));
    return m_righe.back();
}

void RigheArticoli::scrivi() const
{
    files::writeRecords(FILE_TEMP(QStringLiteral("LITRI.DAT")), m_righe);
}

} // namespace dati

namespace kit_litri {

QString descriviArticolo(const REC_ARTICOLO& a)
{
    // Description "PILS" and unit "LT" give "PILS - LT"; both are trimmed because record fields
    // are filled with blanks.
    return a.DESCRIZIONE.text().trimmed() + QStringLiteral(" - ") + a.UNITA_MISURA.text().trimmed();
}

} // namespace kit_litri

TFRICERCA_ARTICOLO_LOTTO::TFRICERCA_ARTICOLO_LOTTO(Impostazioni impostazioni,
                                                   std::function<bool(const REC_ARTICOLO&)> offerti)
    : TFRICERCA_PERIODO(std::move(impostazioni))
    , m_offerti(std::move(offerti))
{
    constexpr int lunghezzaCodice = 20;
    ui::FieldColumn& c = filtri();
    CODICE = c.text("CODICE", QStringLiteral("Codice"), 200, lunghezzaCodice, ui::TextCase::Upper);
    BCODICE = ui::makeButton(this, "BCODICE", QStringLiteral("..."), ui::Focus::None);
    BCODICE->setToolTip(QStringLiteral("mostra la tabella"));
    c.beside({BCODICE});
    DESCOD = CASELLA_DI_LETTURA(c, "DESCOD", 420, 40);
    CLOTTO = c.text("CLOTTO", QStringLiteral("Lotto"), 200, lunghezzaCodice, ui::TextCase::Upper);

    connect(BCODICE, &QPushButton::clicked, this, [this] { BCODICEClick(); });
    ui::onExit(CODICE, [this] { CODICEExit(); });
}

void TFRICERCA_ARTICOLO_LOTTO::FormShow()
{
    TFRICERCA_PERIODO::FormShow();
    // The working copy is made anew at each show, from the articles as they are then. BCODICEClick
    // chooses from this file, so it has to exist before the button is used.
    OPERAZIONE_PROTETTA([this] { CREA_CODIFICHE_DI_LAVORO(m_offerti); });
}

void TFRICERCA_ARTICOLO_LOTTO::azzera()
{
    // m_codice is left alone here: it changes when CODICE is next left, not when the box is
    // emptied.
    CODICE->clear();
    DESCOD->clear();
    CLOTTO->clear();
}

QWidget* TFRICERCA_ARTICOLO_LOTTO::primoCampo() const
{
    return CODICE;
}

void TFRICERCA_ARTICOLO_LOTTO::CODICEExit()
{
    // the article's own description and unit
    m_codice = CONTROLLA_CODICE_CERCATO(*CODICE, *DESCOD, [](const dati::Codifica& trovata) {
        return kit_litri::descriviArticolo(*trovata.articolo);
    });
}

void TFRICERCA_ARTICOLO_LOTTO::BCODICEClick()
{
    // The choice fills the boxes but does not set m_codice. The focus is put back on CODICE, and
    // leaving it runs CODICEExit, which takes the chosen code as the one sought.
    SCEGLI_CODICE_CERCATO(*CODICE, *DESCOD, kit_litri::descriviArticolo);
}

std::unique_ptr<report::ReportJob> TFRICERCA_ARTICOLO_LOTTO::mostra(ElencoStock elenco)
{
    // Stored before the report is built, since the report is made from the kept list and
    // `elenco()` must show the same one.
    m_elenco = std::move(elenco);
    // as after every search, the form is ready for the next one
    azzera();
    return std::make_unique<StampaElencoStock>(*m_elenco);
}
