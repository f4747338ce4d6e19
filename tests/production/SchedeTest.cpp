// The cards of a packaging and of a reconditioning: their lines, read from the
// head and its movements, the article's description of today or the movement's
// own, an empty page when the head's article is gone, and a card too long for
// one page going on on a second one laid out as the first.

#include "production/UKIT_SCHEDE.h"
#include "production/UPROD_RIC_CONFEZIONAMENTO.h"
#include "production/UPROD_RIC_RI_CONDIZIONAMENTO.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportOutput.h"

#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace test_schede {

// Tests how the card of a packaging or a reconditioning is built and laid out. The small builders
// make articles and movements, semina() writes them as the article file and the 2026 journal, and
// the RIGHE_SCHEDA functions read them back to make a list of lines for a given head. The tests on
// card contents compare that list as text and spacing pairs, while the page tests hand lines to
// StampaScheda and inspect the rendered document. The temporary folder has to exist before
// semina() writes, and the head passed in must carry a date in 2026 for its movements to be found.
REC_ARTICOLO codifica(std::int32_t id, const char* codice, std::int32_t classe, const char* descrizione)
{
    return articolo(id, QString::fromLatin1(codice), [&](REC_ARTICOLO& r) {
        r.TIPO_ARTICOLO = classe;
        r.DESCRIZIONE = descrizione;
    });
}

REC_ARTICOLO movimento(std::int32_t id, std::int32_t testa, std::int32_t tipo, const char* codice, const char* lotto,
                       std::int32_t classe, double quantita, const char* descrizione = "")
{
    // The date here is the expiry, 01/05/2027, which the reconditioning card prints beside what
    // was loaded; the movement's own date is set below.
    return articolo(id, QString::fromLatin1(codice), QString::fromLatin1(lotto), giorno(2027, 5, 1), quantita,
                    [&](REC_ARTICOLO& r) {
                        // Ties the movement to its head: movement 14 names head 99, so its lot L9
                        // must appear on neither card.
                        r.ID_RIFERIMENTO = testa;
                        r.TIPO_MOVIMENTO = tipo;
                        r.TIPO_ARTICOLO = classe;
                        // Falls in the year of the journal that semina() writes.
                        r.DATA = giorno(2026, 3, 10);
                        // Empty by default, so a description on a card can only come from the
                        // article file; ROSSA alone brings its own, since its article is missing.
                        r.DESCRIZIONE = descrizione;
                    });
}

REC_ARTICOLO testa(std::int32_t id, std::int32_t tipo, const char* codice, double quantita, const char* nota)
{
    // A head is a movement that refers to no other (0). Its expiry replaces the 01/05/2027 set by
    // movimento(), so a card showing the wrong record's expiry would be noticed.
    return con(movimento(id, 0, tipo, codice, "P1", TIPO_ARTICOLO::CB, quantita, nota),
               [](REC_ARTICOLO& r) { r.SCADENZA = giorno(2027, 6, 30); });
}

// The pack, the beer in it, a carton and a beer no longer among the articles;
// the movements of packaging 10 and reconditioning 20, and one of another head.
void semina()
{
    files::writeRecords(FILE_CODIFICHE(),
                        std::vector<REC_ARTICOLO>{codifica(1, "BIONDA", TIPO_ARTICOLO::BF, "Bionda 33 cl"),
                                                  codifica(2, "CARTONE", TIPO_ARTICOLO::CN, "Cartone da 6"),
                                                  codifica(3, "CONF6", TIPO_ARTICOLO::CB, "Confezione da 6")});
    using namespace TIPO_MOVIMENTO;
    // ROSSA is stored after CARTONE on purpose: the packaging card must still print it among the
    // products. All three components share one movement type, so only the article class can tell
    // products from materials.
    files::writeRecords(FILE_MOVIMENTI(QStringLiteral("2026"), CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{
                            testa(10, CONFEZIONAMENTO, "CONF6", 10, "Per la fiera"),
                            movimento(11, 10, CONFEZIONAMENTO_COMPONENTI, "BIONDA", "L1", TIPO_ARTICOLO::BF, 40),
                            movimento(12, 10, CONFEZIONAMENTO_COMPONENTI, "CARTONE", "C1", TIPO_ARTICOLO::CN, 10),
                            movimento(13, 10, CONFEZIONAMENTO_COMPONENTI, "ROSSA", "R1", TIPO_ARTICOLO::BF, 20,
                                      "Rossa che non c'e' piu'"),
                            movimento(14, 99, CONFEZIONAMENTO_COMPONENTI, "BIONDA", "L9", TIPO_ARTICOLO::BF, 1),
                            testa(20, RICONDIZIONAMENTO, "BIONDA", 24, ""),
                            movimento(21, 20, RICONDIZIONAMENTO_CARICO, "CONF6", "P2", TIPO_ARTICOLO::CB, 4),
                            movimento(22, 20, RICONDIZIONAMENTO_MATERIALI, "CARTONE", "C1", TIPO_ARTICOLO::CN, 4),
                        });
}

std::vector<std::pair<QString, double>> testi(const std::vector<RigaScheda>& righe)
{
    // Keeps the two members the expected lists state and drops the rest of RigaScheda.
    std::vector<std::pair<QString, double>> out;
    for (const RigaScheda& r : righe)
        out.emplace_back(r.testo, r.salto);
    return out;
}

TEST(Schede, ThePackagingCardListsTheProductsThenTheMaterialsWithTodaysDescriptions)
{
    TempFolder cartella;
    semina();
    const auto righe = RIGHE_SCHEDA_CONFEZIONAMENTO(testa(10, TIPO_MOVIMENTO::CONFEZIONAMENTO, "CONF6", 10, "Per la fiera"));
    // The number is the spacing before a line: 0 for the first, 2 for a new block, 1 for an item
    // within a block.
    const std::vector<std::pair<QString, double>> attese = {
        {QStringLiteral("Confezioneamento del 10/03/2026, di n° 10, CONF6, Confezione da 6"), 0},
        {QStringLiteral("lotto P1   ---   data di scadenza 30/06/2027"), 2},
        {QStringLiteral("note: Per la fiera"), 2},
        {QStringLiteral("------------------ Prodotti contenuti nella confezione -----------------------"), 2},
        {QStringLiteral("N° 40 BIONDA - lotto: L1 - Bionda 33 cl"), 1},
        {QStringLiteral("N° 20 ROSSA - lotto: R1 - Rossa che non c'e' piu'"), 1},
        {QStringLiteral("------------------ Materiali utilizzati -----------------------"), 2},
        {QStringLiteral("N° 10 CARTONE - lotto: C1 - Cartone da 6"), 1},
    };
    EXPECT_EQ(testi(righe), attese);
}

// The preview shown from the chooser is named after the card's first line.
TEST(Schede, ThePreviewIsNamedAfterTheCard)
{
    TempFolder cartella;
    semina();
    // STAMPA_RIC_CONFEZIONAMENTO() takes no argument and works on this global, so it must be set
    // first.
    ARTICOLO_IN_MODIFICA = testa(10, TIPO_MOVIMENTO::CONFEZIONAMENTO, "CONF6", 10, "Per la fiera");
    QStringList titoli;
    DialogScript script;
    // The script must be in place before printing starts, as it closes the preview and collects
    // its title.
    closePreviewsNamed(script, titoli);
    STAMPA_RIC_CONFEZIONAMENTO();
    // Comparing the whole list also proves that exactly one preview was opened.
    EXPECT_EQ(titoli,
              QStringList{QStringLiteral("Print Preview: Confezioneamento del 10/03/2026, di n° 10, CONF6, Confezione da 6")});
}

TEST(Schede, TheReconditioningCardShowsTheExpiryOfWhatItLoaded)
{
    TempFolder cartella;
    semina();
    const auto righe = RIGHE_SCHEDA_RI_CONDIZIONAMENTO(testa(20, TIPO_MOVIMENTO::RICONDIZIONAMENTO, "BIONDA", 24, ""));
    // Here the movement type separates what was obtained from what was used. The material line
    // shows no expiry although its movement has one, and the head's empty note leaves no line.
    const std::vector<std::pair<QString, double>> attese = {
        {QStringLiteral("RIcondizionamento del 10/03/2026, di n° 24, BIONDA lotto P1, Bionda 33 cl"), 0},
        {QStringLiteral("------------------ Prodotti ottenuti dal ricondizionamento -----------------------"), 2},
        {QStringLiteral("N° 4 CONF6 - lotto: P2 scad. 01/05/2027 - Confezione da 6"), 1},
        {QStringLiteral("------------------ Materie prime e materiali utilizzati -----------------------"), 2},
        {QStringLiteral("N° 4 CARTONE - lotto: C1 - Cartone da 6"), 1},
    };
    EXPECT_EQ(testi(righe), attese);
}

TEST(Schede, AGoneArticleGivesAnEmptyPageAndAMissingJournalEndsTheCardAtItsFirstTitle)
{
    TempFolder cartella;
    semina();
    // PERSA is not in the article file, so not even the heading is made.
    EXPECT_TRUE(RIGHE_SCHEDA_CONFEZIONAMENTO(testa(10, TIPO_MOVIMENTO::CONFEZIONAMENTO, "PERSA", 10, "")).empty());
    // A card without lines still renders as one blank page, under a fixed title because there is
    // no first line to name it.
    StampaScheda vuota({});
    const report::ReportDocument pagine = report::render(vuota);
    ASSERT_EQ(pagine.pageCount(), 1);
    EXPECT_TRUE(pagine.pages[0].texts().isEmpty());
    EXPECT_EQ(pagine.title, QStringLiteral("SCHEDA PERSONALE"));
    EXPECT_EQ(pagine.orientation, QPageLayout::Landscape);

    REC_ARTICOLO altroAnno = testa(10, TIPO_MOVIMENTO::CONFEZIONAMENTO, "CONF6", 10, "");
    // Only the date moves to 2025, a year for which semina() writes no journal.
    altroAnno.DATA = giorno(2025, 3, 10);
    const auto righe = RIGHE_SCHEDA_CONFEZIONAMENTO(altroAnno);
    // Heading, lot and the products title: the empty note adds no line, and the materials title is
    // not reached.
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(righe.back().testo,
              QStringLiteral("------------------ Prodotti contenuti nella confezione -----------------------"));
}

// Sixty lines do not fit one landscape page: the rest go on a second page that
// starts where the first did; a line too wide shrinks, the next is at 10 points.
TEST(Schede, ACardTooLongForOnePageGoesOnOnASecondPageLaidOutAsTheFirst)
{
    std::vector<RigaScheda> righe{{QStringLiteral("Intestazione"), 0}};
    // 400 wide letters cannot fit at any size allowed, so the shrinking is pushed to its lower
    // limit.
    righe.push_back({QString(400, QLatin1Char('Z')), 2, true});
    for (int i = 0; i < 60; ++i)
        righe.push_back({QStringLiteral("riga %1").arg(i), 1, true});
    // The lines are moved into the report, so righe must not be read from here on.
    StampaScheda scheda(std::move(righe));
    const report::ReportDocument pagine = report::render(scheda);
    ASSERT_EQ(pagine.pageCount(), 2);
    const auto prima = pagine.pages[0].texts();
    const auto seconda = pagine.pages[1].texts();
    ASSERT_FALSE(seconda.isEmpty());
    // 62 is the heading, the wide line and the 60 numbered ones: none is lost or drawn twice at
    // the page break.
    EXPECT_EQ(prima.size() + seconda.size(), 62);
    EXPECT_DOUBLE_EQ(seconda.front().pos.y(), prima.front().pos.y());
    // The text position on the second page is still the middle of the page width.
    EXPECT_DOUBLE_EQ(seconda.front().pos.x(), pagine.pageSize().width() / 2);
    EXPECT_EQ(prima[1].font.pointSize, 4) << "shrunk down to 4 points, not below";
    // The line after the shrunk one is back at full size, so the reduction does not carry over.
    EXPECT_EQ(prima[2].font.pointSize, 10);
    for (const auto& t : seconda)
        EXPECT_LT(t.pos.y(), pagine.pageSize().height()) << t.text.toStdString();
}

} // namespace test_schede
