// The register correction as the movement chooser opens it: the movement shown,
// the quantity typed rewritten in the journal where the movement stands and the
// stock left alone, a movement gone meanwhile told with nothing written, and the
// correction that fails or dies half way leaving the journal as it was.

#include "stock/UFORMS_STOCK.h"
#include "stock/UPROD_MOD_REGISTRO.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/NumberEdit.h"

#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstddef>

// A namespace of its own: the test files of a program are compiled in batches.
namespace test_registro {

const double GIORNO = giorno(2015, 6, 12);

QString giornale()
{
    return FILE_MOVIMENTI(QStringLiteral("2015"), CODICE_DEPOSITO::PRINCIPALE);
}

REC_ARTICOLO movimento(std::int32_t id, const char* codice, const char* lotto, double data, char verso, double quantita,
                       const char* nota = "")
{
    return articolo(id, QString::fromLatin1(codice), QString::fromLatin1(lotto), giorno(2016, 6, 30), quantita,
                    [&](REC_ARTICOLO& r) {
                        r.DATA = data;
                        r.TIPO_MOVIMENTO = TIPO_MOVIMENTO::MANUALE;
                        r.EAN13 = verso == 'C' ? "C" : "S";
                        r.DESCRIZIONE = nota;
                        r.VALORE1 = 2.5;
                        r.UNITA_MISURA = "KG";
                    });
}

REC_ARTICOLO caricoDieci()
{
    return movimento(7, "MALTO", "L1", GIORNO, 'C', 10, "FORNITURA 12");
}

// 2015's journal: a load of the day before, the load of 10 and an unload after
// it; the stock file holds MALTO L1.
void semina()
{
    files::writeRecords(giornale(), std::vector<REC_ARTICOLO>{movimento(3, "MALTO", "L1", GIORNO - 1, 'C', 5),
                                                              caricoDieci(),
                                                              movimento(9, "MALTO", "L1", GIORNO, 'S', 2)});
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{articolo(1, QStringLiteral("MALTO"), QStringLiteral("L1"), 0, 13)});
}

// The journal's bytes with the quantity of the record at `posto` changed, and nothing else.
QByteArray conQuantita(const QByteArray& giornale, int posto, double quantita)
{
    QByteArray atteso = giornale;
    atteso.replace(posto * int(sizeof(REC_ARTICOLO)) + int(offsetof(REC_ARTICOLO, QUANTITA)), int(sizeof quantita),
                   QByteArray(reinterpret_cast<const char*>(&quantita), int(sizeof quantita)));
    return atteso;
}

class CorrezioneRegistro : public testing::Test {
protected:
    void SetUp() override { REGISTRA_FORMS_STOCK(); }
    void TearDown() override { ui::destroyForms(); }

    // The form opened by the movement chooser for that movement, as it hands it (trimmed).
    static void correggi(const REC_ARTICOLO& scelto, const std::function<void(TFPROD_MOD_REGISTRO&)>& utente)
    {
        ARTICOLO_IN_MODIFICA = dati::trimmed(scelto);
        DialogScript forms;
        forms.then<TFPROD_MOD_REGISTRO>([&](TFPROD_MOD_REGISTRO& f) {
            activate(f);
            utente(f);
            if (f.isVisible())
                click(f.BABBANDONA);
        });
        MOSTRA_FORM(QStringLiteral("FPROD_MOD_REGISTRO"));
    }

    // What the user types into the quantity (one key at least, then the text) and the confirmation.
    static void conferma(TFPROD_MOD_REGISTRO& f, const QString& quantita)
    {
        f.QUANTI->setFocus();
        typeText(f.QUANTI, QStringLiteral("1"));
        f.QUANTI->setText(quantita);
        click(f.BCONF);
    }

    QString magazzino() const { return files::joinPath(cartella.path(), QStringLiteral("MAGAZZINO")); }

    TempFolder cartella;
};

TEST_F(CorrezioneRegistro, ALoadOf10CorrectedTo8ReadsSoInTheJournalWithTheStockUnchanged)
{
    semina();
    const QByteArray prima = readBytes(giornale());
    const QByteArray giacenze = readBytes(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE));
    correggi(caricoDieci(), [](TFPROD_MOD_REGISTRO& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Modifica il registro prima del 2019"));
        EXPECT_EQ(f.TABDESCOD->toPlainText(), QStringLiteral("Carico del 12/06/2015\nCodice del prodotto MALTO\n"
                                                             "Lotto del prodotto L1\nQuantità memorizzata: 10\n"
                                                             "Nota FORNITURA 12"));
        EXPECT_EQ(f.QUANTI->text(), QString());
        EXPECT_EQ(focusedControl(f), QStringLiteral("QUANTI"));
        conferma(f, QStringLiteral("8"));
        EXPECT_FALSE(f.isVisible()) << "the form closes";
    });
    EXPECT_EQ(readBytes(giornale()), conQuantita(prima, 1, 8)) << "the movement keeps its place and every other byte";
    EXPECT_EQ(readBytes(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE)), giacenze);
}

TEST_F(CorrezioneRegistro, TheQuantityTypedIsReadWith5DecimalsAnEmptyOneIs0ANegativeOneStays)
{
    struct Caso {
        const char* nome;
        QString testo;
        double quantita;
    };
    const Caso casi[] = {
        {"empty", QString(), 0},
        {"negative", QStringLiteral("-2,5"), -2.5},
        {"grouped thousands", QStringLiteral("1.234,5"), 1234.5},
        {"rounded to 5 decimals", QStringLiteral("0,123456"), 0.12346},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TempFolder cartellaCaso;
        semina();
        const QByteArray prima = readBytes(giornale());
        correggi(caricoDieci(), [&](TFPROD_MOD_REGISTRO& f) { conferma(f, c.testo); });
        EXPECT_EQ(readBytes(giornale()), conQuantita(prima, 1, c.quantita));
        ui::destroyForms();
    }
}

TEST_F(CorrezioneRegistro, AnUnloadIsShownAsOneAndNothingIsWrittenBeforeAKey)
{
    semina();
    const auto prima = folderSnapshot(magazzino());
    correggi(movimento(9, "MALTO", "L1", GIORNO, 'S', 2.25), [](TFPROD_MOD_REGISTRO& f) {
        const QStringList righe = f.TABDESCOD->toPlainText().split(QLatin1Char('\n'));
        ASSERT_EQ(righe.size(), 5);
        EXPECT_EQ(righe[0], QStringLiteral("Scarico del 12/06/2015"));
        EXPECT_EQ(righe[3], QStringLiteral("Quantità memorizzata: 2,25"));
        EXPECT_EQ(righe[4], QStringLiteral("Nota "));
        f.BCONF->setFocus();
        click(f.BCONF);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(focusedControl(f), QStringLiteral("QUANTI"));
    });
    EXPECT_EQ(folderSnapshot(magazzino()), prima);
}

// Another workstation deleted the movement, or its id now names another one:
// the user is told and nothing is written.
TEST_F(CorrezioneRegistro, AMovementNoLongerInTheJournalIsToldAndNothingIsWritten)
{
    struct Caso {
        const char* nome;
        REC_ARTICOLO scelto;
    };
    const Caso casi[] = {
        {"no movement of that id", movimento(8, "MALTO", "L1", GIORNO, 'C', 10)},
        {"its id names another code", movimento(7, "LUPPOLO", "L1", GIORNO, 'C', 10)},
        {"its id names another lot", movimento(7, "MALTO", "L2", GIORNO, 'C', 10)},
        {"its id names an unload", movimento(7, "MALTO", "L1", GIORNO, 'S', 10)},
        {"its id names another day", movimento(7, "MALTO", "L1", GIORNO + 1, 'C', 10)},
        {"its year's journal is gone", movimento(7, "MALTO", "L1", giorno(2014, 6, 12), 'C', 10)},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TempFolder cartellaCaso;
        semina();
        const auto prima = folderSnapshot(files::joinPath(cartellaCaso.path(), QStringLiteral("MAGAZZINO")));
        correggi(c.scelto, [](TFPROD_MOD_REGISTRO& f) {
            MessageScript messaggi;
            messaggi.allowUnscripted();
            conferma(f, QStringLiteral("8"));
            ASSERT_EQ(messaggi.requests().size(), 1u);
            EXPECT_EQ(messaggi.requests()[0].text,
                      QStringLiteral("Movimento non più presente: il registro non è stato modificato"));
            EXPECT_FALSE(f.isVisible());
        });
        EXPECT_EQ(folderSnapshot(files::joinPath(cartellaCaso.path(), QStringLiteral("MAGAZZINO"))), prima);
        ui::destroyForms();
    }
}

// The correction holds the journal's lock like every other writer: a marker left
// by a workstation that may still be writing is waited for, and taken over only
// when the user says so.
TEST_F(CorrezioneRegistro, TheCorrectionWaitsForTheJournalsLock)
{
    semina();
    const QByteArray prima = readBytes(giornale());
    writeBytesFile(giornale() + QLatin1Char('$'), {});
    makeOld(giornale() + QLatin1Char('$'));
    MessageScript messaggi;
    messaggi.answerTimes(6, ui::Button::Ok).answer(ui::Button::Yes);
    correggi(caricoDieci(), [](TFPROD_MOD_REGISTRO& f) {
        conferma(f, QStringLiteral("8"));
        EXPECT_FALSE(f.isVisible());
    });
    ASSERT_FALSE(messaggi.requests().empty());
    EXPECT_TRUE(messaggi.requests()[0].text.startsWith(QStringLiteral("ATTENDERE! IL FILE: ") + giornale()));
    EXPECT_EQ(messaggi.count(ui::MessageKind::Question), 1);
    EXPECT_EQ(readBytes(giornale()), conQuantita(prima, 1, 8));
    EXPECT_FALSE(files::fileExists(giornale() + QLatin1Char('$')));
}

TEST_F(CorrezioneRegistro, ACorrectionThatFailsAtAnyWriteLeavesTheJournalAsItWasAndTheFormOpen)
{
    expectEveryFailingStepLeavesTheFiles(
        semina,
        [&](const std::function<void()>& scrive) {
            int passi = 0;
            correggi(caricoDieci(), [&](TFPROD_MOD_REGISTRO& f) {
                f.QUANTI->setFocus();
                typeText(f.QUANTI, QStringLiteral("8"));
                passi = writeStepsOf(scrive, [&] { click(f.BCONF); });
                if (f.isVisible()) {
                    EXPECT_EQ(f.QUANTI->text(), QStringLiteral("8")) << "what was typed stays";
                    EXPECT_FALSE(f.untouched()) << "ready for another try";
                }
            });
            return passi;
        },
        2);
}

TEST_F(CorrezioneRegistro, AProcessKilledHalfWayThroughACorrectionIsUndoneAtTheNextStart)
{
    semina();
    expectAProcessKilledHalfWayIsUndoneAtTheNextStart(
        cartella.path(), [] { dati::CORREGGI_QUANTITA_REGISTRO(dati::trimmed(caricoDieci()), 8); }, 1);
}

} // namespace test_registro
