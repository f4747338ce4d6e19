// The article listing from "Produzioni > Codificazioni": the class chosen, the
// CSV rewritten at each run, the printout a line per article, the file opened
// from the form. The whole CSV is the golden case FRIC_TAB_CODIFICHE-tutti.

#include "masterdata/URIC_TAB_CODIFICHE.h"

#include "core/UAZIONI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/shell/Shell.h"
#include "platform/ui/RadioGroup.h"

#include "tests/masterdata/EditoriTabelle.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"

#include <QLabel>
#include <QPrintPreviewDialog>

#include <functional>

namespace {

constexpr int VOCE_CODIFICHE = 389;

class RicTabCodifiche : public EditoriTabelle {
protected:
    // The fixture of the golden case: an article of each class, a pack, and ZZ
    // without a default line.
    void semineArticoli() const
    {
        writeRecordFiles(files::joinPath(qEnvironmentVariable("TORVENAL_GOLDEN"),
                                         QStringLiteral("FRIC_TAB_CODIFICHE-tutti/dati.txt")),
                         cartella.path());
    }

    // The listing from the menu; `utente` acts in it, each preview it opens is
    // counted and closed.
    void elenco(const std::function<void(TFRIC_TAB_CODIFICHE&)>& utente, int anteprimePreviste = 1)
    {
        usa(VOCE_CODIFICHE, utente, anteprimePreviste);
    }

    // The CSV's lines after its header and separator.
    static QList<QByteArray> righeCsv()
    {
        QList<QByteArray> righe = readBytes(PERCORSO_RIC_CODIFICHE()).split('\n');
        EXPECT_EQ(righe.takeLast(), QByteArray()) << "the last line ends too";
        EXPECT_GE(righe.size(), 2);
        return righe.mid(2);
    }

};

TEST_F(RicTabCodifiche, StandsAtTheEndOfCodificazioniUnderItsOwnActionAndOpensOnServices)
{
    EXPECT_EQ(PERCORSO_AZIONE(VOCE_CODIFICHE),
              QStringLiteral("Produzioni › Codificazioni › Mostra la tabella delle codifiche"));
    elenco(
        [](TFRIC_TAB_CODIFICHE& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Mostra la tabella delle codifiche"));
            EXPECT_EQ(f.TIPART->count(), 8);
            EXPECT_EQ(f.TIPART->itemIndex(), 4);
            EXPECT_EQ(focusedControl(f), QStringLiteral("TIPART"));
            EXPECT_FALSE(f.BAPRI->isVisible());
            EXPECT_EQ(f.Label7->text(), QStringLiteral("Il risultato della ricerca verrà memorizzato nel file: ")
                                            + files::joinPath(CARTELLA_TEMP, QStringLiteral("RIC_CODIFICHE.CSV")));
        },
        0);
}

// "TUTTI" prints every article that has a default line, in the order of the
// article file: one row each, the pack's components in its last column.
TEST_F(RicTabCodifiche, ThePrintoutHasARowPerListedArticleOnLandscapePages)
{
    semineArticoli();
    report::ReportDocument stampa;
    elenco([&](TFRIC_TAB_CODIFICHE& f) {
        chooseOption(*f.TIPART, TUTTE_LE_CODIFICHE);
        click(f.BCONF);
        ASSERT_NE(f.stampa(), nullptr);
        stampa = report::render(*f.stampa());
    });
    EXPECT_EQ(anteprime, 1);
    ASSERT_EQ(stampa.pages.size(), 1u);
    EXPECT_EQ(stampa.orientation, QPageLayout::Landscape);
    const report::ReportPage& pagina = stampa.pages[0];
    const QStringList codici = {"A1", "B2", "CONF6", "LUPPOLO", "SCATOLA", "SERVIZIO", "TRATTORE"};
    double sopra = 0;
    for (const QString& codice : codici) {
        const report::TextItem* testo = pagina.findText(codice);
        ASSERT_NE(testo, nullptr) << codice.toStdString();
        EXPECT_GT(testo->pos.y(), sopra) << codice.toStdString() << " on a row of its own, in code order";
        sopra = testo->pos.y();
        EXPECT_EQ(testo->font.family, QStringLiteral("TIMES NEW ROMAN"));
        EXPECT_EQ(testo->font.pointSize, 8);
    }
    EXPECT_EQ(pagina.findText(QStringLiteral("ZZ")), nullptr);
    EXPECT_NE(pagina.findText(QStringLiteral("A1=6 | B2=12,5 |")), nullptr);
    int titoli = 0;
    for (const report::TextItem& t : pagina.texts())
        titoli += t.text.startsWith(QStringLiteral("Tabella delle codifiche al ")) ? 1 : 0;
    EXPECT_EQ(titoli, 1);
}

// Each run rewrites the file, also when no article is of the class chosen.
TEST_F(RicTabCodifiche, AClassListsItsArticlesOnlyAndARunWithoutThemLeavesTheHeaderAlone)
{
    semineArticoli();
    const struct {
        int classe;
        QList<QByteArray> inizi; // how the lines begin
    } casi[] = {
        {TIPO_ARTICOLO::MP, {"1;Materie prime per le cotte;LUPPOLO;"}},
        {TIPO_ARTICOLO::CB, {"6;Composizioni - Confezioni di Unit\xe0;CONF6;"}},
    };
    for (const auto& caso : casi) {
        elenco([&](TFRIC_TAB_CODIFICHE& f) {
            chooseOption(*f.TIPART, caso.classe);
            click(f.BCONF);
        });
        const QList<QByteArray> righe = righeCsv();
        ASSERT_EQ(righe.size(), caso.inizi.size()) << caso.classe;
        for (qsizetype i = 0; i < righe.size(); ++i)
            EXPECT_TRUE(righe[i].startsWith(caso.inizi[i])) << righe[i].toStdString();
    }

    files::writeRecords(FILE_CODIFICHE(), std::vector<REC_ARTICOLO>{});
    elenco([](TFRIC_TAB_CODIFICHE& f) { click(f.BCONF); });
    EXPECT_EQ(righeCsv(), QList<QByteArray>());
    EXPECT_EQ(files::readRecords<REC_DETTAGLIO>(files::joinPath(CARTELLA_TEMP, QStringLiteral("RICERCA.DAT"))).size(),
              0u);
}

TEST_F(RicTabCodifiche, AMissingArticleFileIsCreatedEmptyAndListsNothing)
{
    elenco([](TFRIC_TAB_CODIFICHE& f) { click(f.BCONF); });
    EXPECT_TRUE(files::fileExists(FILE_CODIFICHE()));
    EXPECT_EQ(files::fileSize(FILE_CODIFICHE()), 0);
    EXPECT_EQ(readBytes(PERCORSO_RIC_CODIFICHE()).split('\n').size(), 3) << "the header and the separator";
}

TEST_F(RicTabCodifiche, TheFileOfTheRunIsOpenedFromTheFormWhileTheChoiceKeepsTheFocus)
{
    QStringList aperti;
    const auto prima = shell::setOpenHook([&](const QString& percorso) {
        aperti << percorso;
        return true;
    });
    elenco([](TFRIC_TAB_CODIFICHE& f) {
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("TIPART"));
        ASSERT_TRUE(f.BAPRI->isVisible());
        click(f.BAPRI);
        EXPECT_FALSE(f.BAPRI->isVisible());
    });
    shell::setOpenHook(prima);
    EXPECT_EQ(aperti, QStringList{PERCORSO_RIC_CODIFICHE()});
}

// A pack names its components of more than 0.0001 units, up to 250 characters.
TEST(TestoComposizione, NamesTheComponentsAPackHoldsWithinTheNoteOfALine)
{
    EXPECT_EQ(dati::TESTO_COMPOSIZIONE({}), QString());
    EXPECT_EQ(dati::TESTO_COMPOSIZIONE({articolo(1, "A1", [](REC_ARTICOLO& r) { r.QUANTITA = 6; }),
                                        articolo(2, "ZERO", [](REC_ARTICOLO& r) { r.QUANTITA = 0.0001; }),
                                        articolo(3, "B2", [](REC_ARTICOLO& r) { r.QUANTITA = 1250.5; })}),
              QStringLiteral("A1=6 | B2=1.250,5 | "));
    std::vector<REC_ARTICOLO> molti(30, articolo(1, "COMPONENTE-LUNGO-20", [](REC_ARTICOLO& r) { r.QUANTITA = 12; }));
    const QString testo = dati::TESTO_COMPOSIZIONE(molti);
    EXPECT_EQ(testo.size(), 250);
    EXPECT_TRUE(testo.startsWith(QStringLiteral("COMPONENTE-LUNGO-20=12 | COMPONENTE")));
}

} // namespace
