// The loads and unloads of one article in a year's journal: loads under CARICO,
// anything else under SCARICO, the other articles left out, the journal of the
// main warehouse or of the deposit being worked on. A quantity takes 9 places
// before its decimals and is cut at the column's 12 characters.

#include "stock/UPROD_MOSTRA_MOV_MAGAZZINO.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_STATO.h"
#include "platform/files/RecordFile.h"
#include "stock/UFORMS_STOCK.h"

#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QLabel>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {

// Writes journals of a few movements, opens the form on one article and compares the text it
// shows, character by character, with what is expected. The tests build records with movimento,
// choose the warehouse through globals and call mostra, which sets the article globals, shows the
// form and returns the title and table read while it was open. Journal and globals must therefore
// be ready before mostra is called.
REC_ARTICOLO movimento(std::int32_t id, const char* codice, double data, char verso, std::int32_t tipo,
                       double quantita, const char* nota)
{
    return articolo(id, QString::fromLatin1(codice), QStringLiteral("L1"), 0, quantita, [&](REC_ARTICOLO& r) {
        r.DATA = data;
        r.TIPO_MOVIMENTO = tipo;
        // The byte array is a temporary that lives until the end of this statement, so its pointer
        // is good for this assignment but must not be kept.
        r.EAN13 = QString(QLatin1Char(verso)).toLatin1().constData();
        r.DESCRIZIONE = nota;
        RIEMPI_SPAZI(r);
    });
}

class MovimentiProdotto : public testing::Test {
protected:
    void SetUp() override { REGISTRA_FORMS_STOCK(); }
    void TearDown() override { ui::destroyForms(); }

    static std::pair<QString, QString> mostra(const char* codice)
    {
        // The 2026 date matches the year of the journals the tests write; another year here would
        // leave the table without their rows.
        ARTICOLO_NUOVO = articolo(0, QString::fromLatin1(codice), [](REC_ARTICOLO& r) { r.DATA = giorno(2026, 3, 10); });
        ARTICOLO = articolo(9, QString::fromLatin1(codice), [](REC_ARTICOLO& r) { r.DESCRIZIONE = "MALTO PALE"; });
        std::pair<QString, QString> visto;
        // The script is set up before MOSTRA_FORM, and its handler copies both texts before reject
        // closes the form, so visto is filled by the time the call returns.
        DialogScript forms;
        forms.then<TFPROD_MOSTRA_MOV_MAGAZZINO>([&](TFPROD_MOSTRA_MOV_MAGAZZINO& f) {
            visto = {f.LARTICOLO->text(), f.RIEP->toPlainText()};
            f.reject();
        });
        MOSTRA_FORM(QStringLiteral("FPROD_MOSTRA_MOV_MAGAZZINO"));
        return visto;
    }
};

// No newline at the end: each expected row brings its own in front, so a table without rows equals
// this text exactly.
const QString INTESTAZIONE = QStringLiteral(
    "|   DATA   |   CARICO   |   SCARICO  |       LOTTO        | NOTE\n"
    "|----------|------------|------------|--------------------|---------------------------------");

TEST_F(MovimentiProdotto, LoadsStandUnderCaricoAndEverythingElseUnderScarico)
{
    TempFolder cartella;
    // The types vary while the letter decides the side: both 'S' rows, COTTA and 2, are expected
    // under SCARICO.
    files::writeRecords(FILE_MOVIMENTI(QStringLiteral("2026"), CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{
                            movimento(1, "MALTO", giorno(2026, 1, 5), 'C', TIPO_MOVIMENTO::MANUALE, 1234.5, "FORNITURA"),
                            movimento(2, "LUPPOLO", giorno(2026, 1, 6), 'C', TIPO_MOVIMENTO::MANUALE, 3, "ALTRO"),
                            movimento(3, "MALTO", giorno(2026, 2, 1), 'S', TIPO_MOVIMENTO::COTTA, 25, ""),
                            movimento(4, "MALTO", giorno(2026, 2, 2), 'S', 2, 0.125, "DDT 7"),
                        });
    TIPO_MAGAZZINO = TipoMagazzino::PRINCIPALE;
    const auto [titolo, tabella] = mostra("MALTO");
    EXPECT_EQ(titolo, QStringLiteral("MALTO - MALTO PALE"));
    // 0.125 after 8 spaces makes 13 characters, so its last digit goes and 0,12 is left, not a
    // rounded 0,13. An empty note still leaves the space before the code.
    EXPECT_EQ(tabella.toStdString(), (INTESTAZIONE + QStringLiteral("\n"
                                                     "|05/01/2026|    1.234,5 |            |L1                  |FORNITURA MALTO\n"
                                                     "|01/02/2026|            |       25   |L1                  | MALTO\n"
                                                     "|02/02/2026|            |        0,12|L1                  |DDT 7 MALTO")).toStdString());
}

TEST_F(MovimentiProdotto, ADepositShowsItsOwnJournalAndAYearWithoutOneOnlyTheHeader)
{
    TempFolder cartella;
    files::writeRecords(FILE_MOVIMENTI(QStringLiteral("2026"), CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{
                            movimento(1, "MALTO", giorno(2026, 1, 5), 'C', TIPO_MOVIMENTO::MANUALE, 7, "PRINCIPALE")});
    // TearDown does not reset this global, so each test sets it before mostra.
    TIPO_MAGAZZINO = TipoMagazzino::DEPOSITO;
    // 20000 must equal the number given to FILE_MOVIMENTI below, or the deposit's journal would
    // not be found.
    DEPOSITO_CORRENTE = ditta(20000, QStringLiteral("TENTATA VENDITA"), [](REC_DITTA& d) { d.INTER1 = 20000; });
    // The main journal does hold a MALTO load of 7, so a fall back to it would show up as an extra
    // row.
    EXPECT_EQ(mostra("MALTO").second.toStdString(), INTESTAZIONE.toStdString());

    files::writeRecords(FILE_MOVIMENTI(QStringLiteral("2026"), 20000),
                        std::vector<REC_ARTICOLO>{
                            movimento(1, "MALTO", giorno(2026, 1, 9), 'S', TIPO_MOVIMENTO::MANUALE, 2, "PERDITA")});
    EXPECT_EQ(mostra("MALTO").second.toStdString(),
              (INTESTAZIONE + QStringLiteral("\n|09/01/2026|            |        2   |L1                  |PERDITA MALTO"))
                  .toStdString());
}

} // namespace
