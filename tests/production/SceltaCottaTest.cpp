// The brew chooser of the brew cost, the conditioning display and the
// conditioning, each form from its menu action: the year of a brew, the brew
// found by its number (hidden ones by the forms that list them), the text a
// number not found leaves, the list that opens instead and the brew picked in
// it, a year without brews, and the year's brews listed again at each opening
// and each change of year.

#include "production/UFORMS_PRODUCTION.h"
#include "production/UKIT_SCELTA_COTTA.h"
#include "production/UPROD_CONDIZIONAMENTO.h"
#include "production/UPROD_COSTO_COTTA.h"
#include "production/UPROD_RIC_CONDIZIONAMENTO.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/TextEdit.h"

#include "tests/production/CotteTest.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace test_scelta_cotta {

constexpr int COSTO_COTTA = 52;            // "Produzioni > Cotte > Costo di una cotta"
constexpr int CONDIZIONAMENTO = 55;        // "Condizionamento > Carico da condizionamento cotta"
constexpr int MOSTRA_CONDIZIONAMENTO = 58; // "Condizionamento > Mostra il condizionamento di una cotta"

// A brew of 2026.
REC_ARTICOLO cotta(std::int32_t numero, double data, const char* lotto, double litri, std::int32_t elenco = 0)
{
    return articolo(numero, QString(), [&](REC_ARTICOLO& r) {
        r.NUMERO = numero;
        r.ANNO = 2026;
        r.DATA = data;
        r.SCADENZA = data + 365;
        r.LOTTO = lotto;
        r.TIPO_BIRRA = "BIONDA";
        r.QUANTITA = litri;
        r.TIPO_MOVIMENTO = elenco;
    });
}

// Brews 11 and 20 of 2026, 12 hidden from the lists, and those of `altre`.
void cotte2026(const std::vector<REC_ARTICOLO>& altre = {})
{
    std::vector<REC_ARTICOLO> cotte = {cotta(11, giorno(2026, 3, 1), "L11", 300),
                                       cotta(12, giorno(2026, 3, 5), "L12", 500, test_cotte::NASCOSTA),
                                       cotta(20, giorno(2026, 4, 15), "L20", 1234)};
    cotte.insert(cotte.end(), altre.begin(), altre.end());
    test_cotte::scriviCotte(2026, cotte);
}

const QString COTTA_11 = QStringLiteral(" - Cotta n. 11 del 01/03/2026 lotto: L11 scadenza: 01/03/2027\n"
                                        "   litri di mosto BIONDA: 300");
const QString COTTA_20 = QStringLiteral(" - Cotta n. 20 del 15/04/2026 lotto: L20 scadenza: 15/04/2027\n"
                                        "   litri di mosto BIONDA: 1.234");

// The field typed anew, then Enter.
void scrivi(QWidget& form, ui::TextEdit* campo, const QString& testo)
{
    campo->setFocus();
    campo->clear();
    typeText(campo, testo);
    pressEnter(form);
}

// What the chooser of a form showed as the user went through it.
struct Visto {
    QString numeroDigitato; // INTER1 after "011" was typed and left
    QString descrizione; // DESCOTTA then
    QList<std::int32_t> offerte; // the brews the list offered for number 99
    QString nonTrovata; // DESCOTTA after the list was left without a choice
    QString fuocoNonTrovata;
    QString numeroScelto; // INTER1 after brew 20 was picked in the list
    QString descrizioneScelta;
    QString fuocoScelta;
    QString fuocoSenzaCotte; // after a number typed in a year without brews
    QString nascosta; // DESCOTTA after hidden brew 12 was typed (and 11 picked if the list opened)
    int errori = 0; // error boxes
};

template <class F>
Visto usaScelta(int azione)
{
    Visto v;
    MessageScript messaggi; // the cost form warns of its empty settings
    messaggi.allowUnscripted();
    DialogScript forms;
    useFromMenu<F>(forms, azione, [&](F& f) {
        scrivi(f, f.INTER2, QStringLiteral("2026"));
        scrivi(f, f.INTER1, QStringLiteral("011"));
        v.numeroDigitato = f.INTER1->text();
        v.descrizione = f.DESCOTTA->toPlainText();
        {
            DialogScript lista;
            lista.then<TFLISTVIEW>([&](TFLISTVIEW& l) {
                for (const REC_ARTICOLO& c : files::readRecords<REC_ARTICOLO>(PERCORSO_ELENCO))
                    v.offerte << c.NUMERO;
                pickRecord(-1)(l);
            });
            scrivi(f, f.INTER1, QStringLiteral("99"));
        }
        v.nonTrovata = f.DESCOTTA->toPlainText();
        v.fuocoNonTrovata = focusedControl(f);
        {
            DialogScript lista;
            lista.then<TFLISTVIEW>(pickRecord(20));
            scrivi(f, f.INTER1, QStringLiteral("98"));
        }
        v.numeroScelto = f.INTER1->text();
        v.descrizioneScelta = f.DESCOTTA->toPlainText();
        v.fuocoScelta = focusedControl(f);
        {
            // the list opens only where the hidden brew is not found: brew 11 picked there
            DialogScript lista;
            if (!v.offerte.contains(12))
                lista.then<TFLISTVIEW>(pickRecord(11));
            scrivi(f, f.INTER1, QStringLiteral("12"));
        }
        v.nascosta = f.DESCOTTA->toPlainText();
        scrivi(f, f.INTER2, QStringLiteral("2030"));
        scrivi(f, f.INTER1, QStringLiteral("1"));
        v.fuocoSenzaCotte = focusedControl(f);
    });
    v.errori = messaggi.count(ui::MessageKind::RuntimeError);
    return v;
}

class SceltaDellaCotta : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_PRODUCTION();
        cotte2026();
    }
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
};

// Each form's chooser, as the user goes through it: a number found shows the
// brew (the cost form keeps the number as typed, for its report's title); a
// number not found opens the list of the year's brews (without the hidden one
// in the conditioning) and leaves the form's own text, "COTTA NON TROVATA" in
// the cost form, nothing in the display, the brew shown before in the
// conditioning; a brew picked there is shown with its number; in a year
// without brews the focus goes back to the year.
TEST_F(SceltaDellaCotta, EachFormFindsListsAndShowsTheBrewsOfTheYearItsOwnWay)
{
    struct Caso {
        const char* nome;
        std::function<Visto()> usa;
        const char* numeroDigitato;
        QList<std::int32_t> offerte;
        QString nonTrovata;
        QString nascosta;
    };
    const QString COTTA_12 = QStringLiteral(" - Cotta n. 12 del 05/03/2026 lotto: L12 scadenza: 05/03/2027\n"
                                            "   litri di mosto BIONDA: 500");
    const Caso casi[] = {
        {"brew cost", [] { return usaScelta<TFPROD_COSTO_COTTA>(COSTO_COTTA); }, "011", {11, 12, 20},
         QStringLiteral("COTTA NON TROVATA"), COTTA_12},
        {"conditioning display", [] { return usaScelta<TFPROD_RIC_CONDIZIONAMENTO>(MOSTRA_CONDIZIONAMENTO); },
         "11", {11, 12, 20}, QString(), COTTA_12},
        {"conditioning", [] { return usaScelta<TFPROD_CONDIZIONAMENTO>(CONDIZIONAMENTO); }, "11", {11, 20},
         COTTA_11, COTTA_11},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const Visto v = c.usa();
        EXPECT_EQ(v.numeroDigitato, QString::fromLatin1(c.numeroDigitato));
        EXPECT_EQ(v.descrizione, COTTA_11);
        EXPECT_EQ(v.offerte, c.offerte);
        EXPECT_EQ(v.nonTrovata, c.nonTrovata);
        EXPECT_EQ(v.fuocoNonTrovata, QStringLiteral("INTER1"));
        EXPECT_EQ(v.numeroScelto, QStringLiteral("20"));
        EXPECT_EQ(v.descrizioneScelta, COTTA_20);
        EXPECT_EQ(v.fuocoScelta, QStringLiteral("INTER1"));
        EXPECT_EQ(v.nascosta, c.nascosta);
        EXPECT_EQ(v.fuocoSenzaCotte, QStringLiteral("INTER2"));
        EXPECT_EQ(v.errori, 0);
    }
}

// A brew added to the year's file while a form is open is found once the year
// changed and came back; one added while it was closed, at the next opening.
template <class F>
std::pair<QString, QString> cottaAggiunta(int azione)
{
    std::pair<QString, QString> descrizioni;
    MessageScript messaggi;
    messaggi.allowUnscripted();
    {
        DialogScript forms;
        useFromMenu<F>(forms, azione, [&](F& f) {
            scrivi(f, f.INTER2, QStringLiteral("2026"));
            scrivi(f, f.INTER1, QStringLiteral("11"));
            cotte2026({cotta(31, giorno(2026, 5, 2), "L31", 100)});
            scrivi(f, f.INTER2, QStringLiteral("2025"));
            scrivi(f, f.INTER2, QStringLiteral("2026"));
            scrivi(f, f.INTER1, QStringLiteral("31"));
            descrizioni.first = f.DESCOTTA->toPlainText();
        });
    }
    cotte2026({cotta(32, giorno(2026, 5, 3), "L32", 100)});
    DialogScript forms;
    useFromMenu<F>(forms, azione, [&](F& f) {
        scrivi(f, f.INTER2, QStringLiteral("2026"));
        scrivi(f, f.INTER1, QStringLiteral("32"));
        descrizioni.second = f.DESCOTTA->toPlainText();
    });
    EXPECT_EQ(messaggi.count(ui::MessageKind::RuntimeError), 0);
    return descrizioni;
}

TEST_F(SceltaDellaCotta, TheYearIsListedAgainAtEachOpeningAndEachChangeOfYear)
{
    const std::pair<const char*, std::function<std::pair<QString, QString>()>> casi[] = {
        {"brew cost", [] { return cottaAggiunta<TFPROD_COSTO_COTTA>(COSTO_COTTA); }},
        {"conditioning display", [] { return cottaAggiunta<TFPROD_RIC_CONDIZIONAMENTO>(MOSTRA_CONDIZIONAMENTO); }},
        {"conditioning", [] { return cottaAggiunta<TFPROD_CONDIZIONAMENTO>(CONDIZIONAMENTO); }},
    };
    for (const auto& [nome, usa] : casi) {
        SCOPED_TRACE(nome);
        cotte2026();
        const auto [dopoIlCambio, allaRiapertura] = usa();
        EXPECT_TRUE(dopoIlCambio.startsWith(QStringLiteral(" - Cotta n. 31 del 02/05/2026")))
            << dopoIlCambio.toStdString();
        EXPECT_TRUE(allaRiapertura.startsWith(QStringLiteral(" - Cotta n. 32 del 03/05/2026")))
            << allaRiapertura.toStdString();
    }
}

// The year of a brew: its first four characters, from 2011 to 2050.
TEST(AnnoDiCotta, AYearOfTheBrewsFrom2011To2050)
{
    const std::pair<const char*, std::optional<int>> casi[] = {
        {"2011", 2011}, {"2050", 2050}, {"2026", 2026}, {"2010", std::nullopt}, {"2051", std::nullopt},
        {"20x6", std::nullopt}, {"", std::nullopt}, {"2026x", 2026},
    };
    for (const auto& [testo, anno] : casi)
        EXPECT_EQ(ANNO_DI_COTTA(QString::fromLatin1(testo)), anno) << testo;
}

} // namespace test_scelta_cotta
