// The invoice search and the invoice line search, from the menu over the
// shared fixture of two years of sales (tests/fixtures/fatture_ricerche.txt):
// the work list in date order as the registers' rules put it, the number
// text, the state note with the last payment, the bold rows, the credit notes
// negative, the customer over the province, the agent by name; the line
// filters (a word of a text, a lot, the article), a credit note's line below
// 0, the holder on a document's first line only; the periods that run nothing
// and a damaged file. The CSVs and the printouts are golden cases
// (tests/golden/FFAT_RICERCA-*, FFAT_RIC_DETTAGLI-*).

#include "reports/UFAT_RICERCA.h"
#include "reports/UFAT_RIC_DETTAGLI.h"
#include "reports/UFORMS_REPORTS.h"
#include "sales/UKIT_PAGAMENTI.h"

#include "core/UFORMS_CORE.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Golden.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/ReportDump.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

namespace test_ricerca_fatture {

// The menu's entries.
constexpr int FATTURE = 330;               // "Ricerca fatture" (20)
constexpr int FATTURE_E_NOTE = 331;        // "Ricerca fatture e note di credito" (21)
constexpr int NOTE_CREDITO = 203;          // "Ricerca Note di Credito" (7)
constexpr int FUORI_SEDE = 156;            // "Ricerca Fat.Acc. su carta semplice Fuori Sede" (14)
constexpr int DETTAGLI_FATTURE = 332;      // "Ricerca dettagli fatture" (20)
constexpr int DETTAGLI_IMMEDIATE = 166;    // "Ricerca dettagli fatture immediate" (3)
constexpr int DETTAGLI_FUORI_SEDE = 157;   // "Ricerca dettagli Fat.Acc. su c.sempl. Fuori Sede" (15)

// What the user does in a search, from the menu.
struct Uso {
    int azione = FATTURE_E_NOTE;
    QString dal = QStringLiteral("01/01/2025");
    QString al = QStringLiteral("31/12/2026");
    std::optional<std::int32_t> deposito; // picked before the form opens
    std::optional<std::int32_t> cliente;  // picked with "Filtra per cliente"
    QString provincia;
    QString agente;
    int pagamento = 3;
    bool perData = false;
    QString codice;
    QString lotto;
    QString testo;
    QString conto;
    int anteprime = 1;
};

struct Esito {
    std::vector<dati::FatturaRicercata> trovate;
    std::optional<dati::DettagliFatture> dettagli;
    std::optional<ElencoStock> elenco;
    QString fuoco; // after CONFERMA
    QString titolo;
    bool articoliAbilitati = true;
    QString codiceDopo; // the article field after the search
};

template <class F>
void compila(F& f, const Uso& uso)
{
    if (uso.cliente)
        click(f.BLISTA);
    f.PROVIN->setText(uso.provincia);
    f.CHIAGE->setCurrentText(uso.agente);
    if constexpr (requires { f.STATOP; }) {
        f.STATOP->setItemIndex(uso.pagamento);
        f.CORDINA->setChecked(uso.perData);
    } else {
        f.CODICE->setText(uso.codice);
        f.CLOTTO->setText(uso.lotto);
        f.DESCOD->setText(uso.testo);
        f.PNCNVN->setText(uso.conto);
    }
}

template <class F>
Esito cerca(const Uso& uso)
{
    Esito esito;
    DialogScript script;
    int aperte = 0;
    useFromMenu<F>(
        script, uso.azione,
        [&](F& f) {
            compila(f, uso);
            esito.titolo = f.windowTitle();
            searchPeriod(f, uso.dal, uso.al);
            esito.fuoco = focusedControl(f);
            EXPECT_EQ(f.BAPRI->isVisible(), uso.anteprime == 1);
            esito.elenco = f.elenco();
            if constexpr (requires { f.STATOP; }) {
                esito.trovate = f.trovate();
            } else {
                if (f.trovati())
                    esito.dettagli = *f.trovati();
                esito.articoliAbilitati = f.CODICE->isEnabled() && f.CLOTTO->isEnabled();
                esito.codiceDopo = f.CODICE->text();
            }
        },
        {.picked = uso.deposito,
         .meanwhile =
             [&](DialogScript& s) {
                 if (uso.cliente)
                     s.then<TFLISTVIEW>(pickRecord(*uso.cliente));
             },
         .previews = uso.anteprime,
         .previewsOpened = &aperte});
    EXPECT_EQ(aperte, uso.anteprime);
    return esito;
}

// "<date> <number> <total> <paid> <note>" of each listed document, in order.
QStringList documenti(const std::vector<dati::FatturaRicercata>& trovate)
{
    QStringList out;
    for (const dati::FatturaRicercata& r : trovate) {
        if (r.elencata)
            out << QStringLiteral("%1 %2 %3 %4%5 | %6")
                       .arg(files::formatDayCount(r.documento.DATA), r.numero)
                       .arg(r.totale, 0, 'f', 2)
                       .arg(r.pagato, 0, 'f', 2)
                       .arg(r.grassetto ? QStringLiteral(" B") : QString(), r.nota);
    }
    return out;
}

// "<number> <description>: <quantity> / <gifts> / <price> / <amount>" of each line, in order.
QStringList righe(const dati::DettagliFatture& d)
{
    QStringList out;
    for (const dati::RigaDettagli& r : d.righe)
        out << QStringLiteral("%1 %2: %3 / %4 / %5 / %6")
                   .arg(d.documenti[r.documento].numero, QString::fromLatin1(r.descrizione))
                   .arg(r.quantita)
                   .arg(r.omaggi)
                   .arg(r.prezzo)
                   .arg(r.importo, 0, 'f', 5);
    return out;
}

class RicercaFatture : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_REPORTS();
        writeRecordFiles(fixturePath(QStringLiteral("fatture_ricerche.txt")), CARTELLA_BASE);
    }
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
};

// The plain insertion by date (each new one before the first dated strictly
// later) and the runs that stand for it give one order, ties and an unsorted
// appended stretch included.
TEST(OrdinePerData, GivesTheOrderOfInsertingBeforeTheFirstLaterDocument)
{
    std::mt19937 caso(58);
    for (int prova = 0; prova < 200; ++prova) {
        std::vector<std::pair<double, int>> attesa;
        dati::OrdinePerData<int> ordine;
        for (int i = 0; i < 40; ++i) {
            const double data = double(caso() % 12);
            const bool perData = caso() % 2 == 0;
            if (perData) {
                const auto dopo = std::find_if(attesa.begin(), attesa.end(),
                                               [&](const auto& x) { return x.first > data; });
                attesa.insert(dopo, {data, i});
                ordine.inserisci(data, i);
            } else {
                attesa.push_back({data, i});
                ordine.accoda(data, i);
            }
        }
        std::vector<int> atteso;
        for (const auto& x : attesa)
            atteso.push_back(x.second);
        ASSERT_EQ(std::move(ordine).elenco(), atteso) << "trial " << prova;
    }
}

// "Ricerca fatture e note di credito" by date: the DDT invoice of 10/03 after
// both XAB invoices of that day and before the immediate one of 11/03; the
// XAB register keeps its order; 99,50 paid of 100,00 is not bold, 98,90 is; a
// credit note negative, never bold; two payments: their sum, the second one's
// mode, account, note and date.
TEST_F(RicercaFatture, TheDateOrderTheNotesAndTheBoldRows)
{
    const auto prima = dataFiles(cartella.path());
    const Esito esito = cerca<TFFAT_RICERCA>({.dal = QStringLiteral("01/02/2026"),
                                              .al = QStringLiteral("31/03/2026"),
                                              .perData = true});
    EXPECT_EQ(documenti(esito.trovate).join('\n').toStdString(),
              QStringList({"20/02/2026 1/NC -12.20 0.00 | nessun pagamento inviata tramite e-mail",
                           "10/03/2026 2/1 100.00 99.50 | acconto bonifico IT60X0542811101000000123456 ",
                           "10/03/2026 3/1 100.00 98.90 B | acconto cassa CASSA ",
                           "10/03/2026 1/2 243.02 243.02 | saldata bonifico IT60X0542811101000000123456 SALDO "
                           "FATTURA 1/2",
                           "11/03/2026 1 250.00 0.00 B | nessun pagamento fattura elettronica",
                           "12/03/2026 4/1 125.90 0.00 B | nessun pagamento da inviare al cliente"})
                  .join('\n')
                  .toStdString());
    const std::vector<REC_DOCUMENTO> lista = files::readRecords<REC_DOCUMENTO>(dati::PERCORSO_DOCUMENTI_TROVATI());
    ASSERT_EQ(lista.size(), esito.trovate.size());
    for (std::size_t i = 0; i < lista.size(); ++i)
        EXPECT_EQ(lista[i].ID * 100 + lista[i].TIPO, esito.trovate[i].documento.ID * 100 + esito.trovate[i].documento.TIPO);
    ASSERT_TRUE(esito.elenco);
    EXPECT_EQ(esito.elenco->righeInGrassetto, (std::set<std::size_t>{2, 4, 5}));
    EXPECT_EQ(esito.fuoco, QStringLiteral("DALLADATA"));
    EXPECT_EQ(dataFiles(cartella.path()), prima) << "the search changes no data file";

    // without the date order every register after the other
    const Esito perRegistro = cerca<TFFAT_RICERCA>({.dal = QStringLiteral("01/02/2026"),
                                                    .al = QStringLiteral("31/03/2026")});
    QStringList numeri;
    for (const dati::FatturaRicercata& r : perRegistro.trovate)
        numeri << r.numero;
    EXPECT_EQ(numeri.join(' ').toStdString(), "2/1 3/1 4/1 1/2 1 1/NC");
}

namespace {

// Every file under the folder modified at that second, long past.
void datiModificatiA(const QString& cartella, std::int64_t secondi)
{
    const timespec tempi[2] = {{static_cast<time_t>(secondi), 0}, {static_cast<time_t>(secondi), 0}};
    QDirIterator it(cartella, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(it.next()).constData(), tempi, 0), 0);
}

} // namespace

// What a search learnt of each document's files serves the next search only
// while they stand as they were: a line's price, a payment added and a province
// changed since show, as a search of files none of it was learnt of shows them.
TEST_F(RicercaFatture, ASearchRunAgainShowsWhatChangedSinceTheLastOne)
{
    constexpr std::int64_t kMoltoTempoFa = 1'700'000'000;
    datiModificatiA(cartella.path(), kMoltoTempoFa);
    const Uso tutte{.dal = QStringLiteral("01/01/2026"), .al = QStringLiteral("31/12/2026")};
    const Uso diCuneo{.dal = tutte.dal, .al = tutte.al, .provincia = QStringLiteral("CN")};
    const QStringList prima = documenti(cerca<TFFAT_RICERCA>(tutte).trovate);
    const QStringList primaCuneo = documenti(cerca<TFFAT_RICERCA>(diCuneo).trovate);
    EXPECT_EQ(documenti(cerca<TFFAT_RICERCA>(tutte).trovate), prima);

    const QString xab = files::joinPath(CARTELLA_BASE, QStringLiteral("2026/FATTURE_XAB"));
    const std::vector<REC_DOCUMENTO> registro = files::readRecords<REC_DOCUMENTO>(files::joinPath(xab, QStringLiteral("REGISTRO.DAT")));
    const auto numero = [&](std::int32_t n) {
        return *std::find_if(registro.begin(), registro.end(), [n](const REC_DOCUMENTO& d) { return d.NUMERO == n; });
    };
    const auto file = [&](const REC_DOCUMENTO& d, const char* estensione) {
        return files::joinPath(xab, QString::number(d.ID) + QLatin1Char('.') + QLatin1String(estensione));
    };
    // XAB 4: its first line's price doubled, in place
    std::vector<REC_DETTAGLIO> righe = files::readRecords<REC_DETTAGLIO>(file(numero(4), "DTT"));
    ASSERT_FALSE(righe.empty());
    righe.front().PREZZO *= 2;
    files::writeRecords(file(numero(4), "DTT"), righe);
    // XAB 2: a third payment
    REC_PAGAMENTO pagamento = datiDocumento([](REC_DATI_DOCUMENTO& p) { p.IMPORTO = 0.50; });
    dati::SALVA_PAGAMENTO(numero(2), pagamento, STATO_PAGAMENTO::SALDO);
    // XAB 3: now in the province of Cuneo
    std::vector<REC_DATI_DOCUMENTO> generali = files::readRecords<REC_DATI_DOCUMENTO>(file(numero(3), "DGD"));
    ASSERT_FALSE(generali.empty());
    generali.front().PROVINCIA = "CN";
    files::writeRecords(file(numero(3), "DGD"), generali);

    const QStringList dopo = documenti(cerca<TFFAT_RICERCA>(tutte).trovate);
    const QStringList dopoCuneo = documenti(cerca<TFFAT_RICERCA>(diCuneo).trovate);
    EXPECT_NE(dopo, prima);
    EXPECT_NE(dopoCuneo, primaCuneo);
    datiModificatiA(cartella.path(), kMoltoTempoFa + 1);
    EXPECT_EQ(documenti(cerca<TFFAT_RICERCA>(tutte).trovate).join('\n').toStdString(), dopo.join('\n').toStdString());
    EXPECT_EQ(documenti(cerca<TFFAT_RICERCA>(diCuneo).trovate).join('\n').toStdString(), dopoCuneo.join('\n').toStdString());
}

// Filters: a customer overrides the province typed; a province alone; the
// agent typed in another case; a name no agent has; the payment choice; the
// credit notes' mode; the deposit picked, its number text and province read
// in its own register.
TEST_F(RicercaFatture, EachFilterKeepsItsDocuments)
{
    struct Caso {
        const char* nome;
        Uso uso;
        QStringList numeri;
    };
    const std::vector<Caso> casi = {
        {"customer over province", {.cliente = 5, .provincia = QStringLiteral("CN")}, {"3/1", "1/4", "1/6_1", "2/1", "1/6_1"}},
        {"province", {.dal = QStringLiteral("01/01/2026"), .provincia = QStringLiteral("AT")},
         {"3/1", "1/2", "1/5", "2/NC", "12/6_10000"}},
        {"agent in lower case", {.dal = QStringLiteral("01/01/2026"), .agente = QStringLiteral("paolo bruni")}, {"4/1"}},
        {"no such agent", {.dal = QStringLiteral("01/11/2026"), .agente = QStringLiteral("NESSUNO")}, {"2/NC"}},
        {"paid in part", {.dal = QStringLiteral("01/01/2026"), .pagamento = 2}, {"2/1", "3/1"}},
        {"credit notes", {.azione = NOTE_CREDITO}, {"1/NC", "2/NC", "1/NC", "2/NC"}},
        {"a deposit", {.azione = FUORI_SEDE, .deposito = 10000}, {"1/6_10000", "12/6_10000"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const Esito esito = cerca<TFFAT_RICERCA>(c.uso);
        QStringList numeri;
        for (const dati::FatturaRicercata& r : esito.trovate) {
            if (r.elencata)
                numeri << r.numero;
        }
        EXPECT_EQ(numeri.join(' ').toStdString(), c.numeri.join(' ').toStdString());
        ui::destroyForms();
    }
}

TEST_F(RicercaFatture, TheDepositsSearchNamesTheDepositAndListsItsInvoices)
{
    const Esito esito = cerca<TFFAT_RICERCA>({.azione = FUORI_SEDE, .deposito = 10000});
    EXPECT_EQ(esito.titolo,
              QStringLiteral("Ricerca Fatture Accompagnatorie su CARTA SEMPLICE fuori sede da: SPACCIO AZIENDALE"));
    ASSERT_EQ(esito.trovate.size(), 2u);
    EXPECT_EQ(esito.trovate[1].nota, QStringLiteral("nessun pagamento inviata con la merce"));
}

// A period whose end comes first, or that reaches a year the program keeps no
// folder for: nothing runs, the focus on the from-date, no message.
TEST_F(RicercaFatture, APeriodOutOfTheKeptYearsRunsNothing)
{
    for (const auto& [dal, al] : {std::pair{"01/01/2026", "31/12/2025"}, std::pair{"01/12/2037", "31/01/2038"},
                                  std::pair{"01/01/2026", "31/12/2040"}}) {
        SCOPED_TRACE(dal + std::string(" - ") + al);
        MessageScript messaggi;
        QFile::remove(PERCORSO_RIC_FATTURE_CSV());
        const Esito esito = cerca<TFFAT_RICERCA>({.dal = QString::fromLatin1(dal), .al = QString::fromLatin1(al),
                                                  .anteprime = 0});
        EXPECT_EQ(esito.fuoco, QStringLiteral("DALLADATA"));
        EXPECT_FALSE(QFile::exists(PERCORSO_RIC_FATTURE_CSV()));
        EXPECT_TRUE(messaggi.requests().empty());
        const Esito righe = cerca<TFFAT_RIC_DETTAGLI>({.azione = DETTAGLI_FATTURE, .dal = QString::fromLatin1(dal),
                                                       .al = QString::fromLatin1(al), .anteprime = 0});
        EXPECT_EQ(righe.fuoco, QStringLiteral("DALLADATA"));
        ui::destroyForms();
    }
}

// A payments, general-data or lines file that cannot be read: the error box
// naming it, no preview, no CSV.
TEST_F(RicercaFatture, ADamagedFileEndsTheRunNamingIt)
{
    // the general data are read for a province asked for
    const std::vector<std::pair<const char*, QString>> danni = {
        {"2026/FATTURE_XAB/2.PGM", QString()},
        {"2026/FATTURE_DDT/1.DGD", QStringLiteral("TO")},
        {"2026/FATTURE_IMM/1.DTT", QString()},
    };
    for (const auto& [file, provincia] : danni) {
        SCOPED_TRACE(file);
        writeRecordFiles(fixturePath(QStringLiteral("fatture_ricerche.txt")), CARTELLA_BASE);
        QFile danneggiato(files::joinPath(CARTELLA_BASE, QString::fromLatin1(file)));
        ASSERT_TRUE(danneggiato.open(QIODevice::Append));
        danneggiato.write("x", 1);
        danneggiato.close();
        QFile::remove(PERCORSO_RIC_FATTURE_CSV());
        MessageScript errori;
        errori.allowUnscripted();
        cerca<TFFAT_RICERCA>({.dal = QStringLiteral("01/01/2026"), .provincia = provincia, .anteprime = 0});
        ASSERT_EQ(errori.count(ui::MessageKind::RuntimeError), 1);
        EXPECT_TRUE(errori.texts().value(0).contains(QFileInfo(QString::fromLatin1(file)).fileName()))
            << errori.texts().value(0).toStdString();
        EXPECT_FALSE(QFile::exists(PERCORSO_RIC_FATTURE_CSV()));
        ui::destroyForms();
    }
}

// The line filters over 2026: a word of the description (not the start of a
// longer one), a lot inside a longer one but not followed by more, a
// 20-character lot with nothing typed, the article compared whole, the
// account; the province.
TEST_F(RicercaFatture, TheLineFiltersKeepTheirLines)
{
    struct Caso {
        const char* nome;
        Uso uso;
        QStringList codici;
    };
    const Uso base{.azione = DETTAGLI_FATTURE, .dal = QStringLiteral("01/01/2026")};
    auto con = [&](auto modifica) {
        Uso u = base;
        modifica(u);
        return u;
    };
    const std::vector<Caso> casi = {
        {"word", con([](Uso& u) { u.testo = QStringLiteral("rossa"); }), {"4/1", "6/1", "1/4", "1/6_1"}},
        {"lot", con([](Uso& u) { u.lotto = QStringLiteral("L12"); }), {"1/1", "4/1", "1/4", "1", "1/6_1"}},
        {"article", con([](Uso& u) { u.codice = QStringLiteral("ROSSASTRA"); }), {}},
        {"account", con([](Uso& u) { u.conto = QStringLiteral("12,0003"); }),
         {"1/1", "2/1", "3/1", "4/1", "1/2", "1", "1/6_20000"}},
        {"province", con([](Uso& u) { u.provincia = QStringLiteral("TO"); }), {"2/1", "6/1", "6/1", "1/6_1"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const Esito esito = cerca<TFFAT_RIC_DETTAGLI>(c.uso);
        ASSERT_TRUE(esito.dettagli);
        QStringList codici;
        for (const dati::RigaDettagli& r : esito.dettagli->righe)
            codici << esito.dettagli->documenti[r.documento].numero;
        EXPECT_EQ(codici.join(' ').toStdString(), c.codici.join(' ').toStdString()) << righe(*esito.dettagli).join('\n').toStdString();
        EXPECT_TRUE(esito.codiceDopo.isEmpty()) << "the criteria are cleared after the search";
        ui::destroyForms();
    }
}

// With nothing typed every line is listed, the 20-character lot too; a credit
// note's line of 5 is -5; the holder only on a document's first line.
TEST_F(RicercaFatture, EveryLineWithNothingTypedAndACreditNoteBelowZero)
{
    const Esito esito = cerca<TFFAT_RIC_DETTAGLI>({.azione = DETTAGLI_FATTURE, .dal = QStringLiteral("01/01/2026")});
    ASSERT_TRUE(esito.dettagli);
    const QStringList r = righe(*esito.dettagli);
    EXPECT_TRUE(r.contains(QStringLiteral("6/1 ROSSASTRA-50 B2026-0315-LOTTO-001 BIRRA ROSSASTRA : 12 / 0 / 2.5 / 30.00000")))
        << r.join('\n').toStdString();
    EXPECT_TRUE(r.contains(QStringLiteral("1/2 BIONDA-33 L123 BIONDA 33 CL : 8 / 3 / 4.275 / 34.20000")));
    EXPECT_TRUE(r.contains(QStringLiteral("1 BIONDA-33 L12 BIONDA 33 CL : -5 / 0 / 2 / -10.00000")));
    ASSERT_TRUE(esito.elenco);
    int conTitolare = 0;
    for (const QStringList& riga : esito.elenco->righe) {
        if (riga.value(1) == QStringLiteral("1/1") && !riga.value(2).isEmpty())
            ++conTitolare;
    }
    EXPECT_EQ(conTitolare, 1) << "three lines of XAB 1, the holder on the first";
}

TEST_F(RicercaFatture, TheImmediateInvoicesOfferNoArticleAndTheDepositsOwnRegister)
{
    const Esito immediate = cerca<TFFAT_RIC_DETTAGLI>({.azione = DETTAGLI_IMMEDIATE});
    EXPECT_FALSE(immediate.articoliAbilitati);
    ui::destroyForms();
    const Esito deposito = cerca<TFFAT_RIC_DETTAGLI>({.azione = DETTAGLI_FUORI_SEDE, .deposito = 1});
    ASSERT_TRUE(deposito.dettagli);
    EXPECT_EQ(righe(*deposito.dettagli).join('\n').toStdString(),
              "1/6_1 ROSSA-33  BIRRA ROSSA 33CL : 6 / 0 / 2.5 / 15.00000\n"
              "1/6_1 FUSTO-20  BIONDA IN FUSTO 20 L : 1 / 0 / 60 / 60.00000\n"
              "1/6_1 ROSSA-33 L12 BIRRA ROSSA 33CL : 12 / 0 / 2.5 / 30.00000");
}

// The texts and figures of one document or line, by hand: the number text of
// each kind (the deposit even after a blank suffix, "/NC" in the search, the
// credit notes' own suffix in the line search), the state note with the last
// payment's mode name and its blanks (none for a mode out of the list) cut to
// 160, a line's net price of two discounts to 5 decimals and a credit note's
// quantity net of its returns below 0.
TEST_F(RicercaFatture, TheNumberTheNoteAndTheLineFiguresWorkedOutByHand)
{
    CARICA_IMPOSTAZIONI_FATTURE();
    auto documento = [](std::int32_t tipo, std::int32_t numero, std::int32_t deposito = -1) {
        REC_DOCUMENTO d = dati::nuovo<REC_DOCUMENTO>();
        d.TIPO = tipo;
        d.NUMERO = numero;
        d.MAGAZZINO_SCARICO = deposito;
        return d;
    };
    struct Numero {
        REC_DOCUMENTO d;
        const char* ricerca;
        const char* dettagli;
    };
    for (const Numero& n : {Numero{documento(1, 7), "7/1", "7/1"}, Numero{documento(3, 8), "8", "8"},
                            Numero{documento(6, 12, 10000), "12/6_10000", "12/6_10000"},
                            Numero{documento(7, 3), "3/NC", "3"}, Numero{documento(8, 4), "4/NC", "4"}}) {
        EXPECT_EQ(dati::NUMERO_RICERCA_FATTURE(n.d), QString::fromLatin1(n.ricerca));
        EXPECT_EQ(dati::NUMERO_DETTAGLI_FATTURE(n.d), QString::fromLatin1(n.dettagli));
    }

    REC_DATI_DOCUMENTO pagamento = dati::nuovo<REC_DATI_DOCUMENTO>();
    pagamento.CONTO = "CASSA";
    pagamento.NOTE_PAGAMENTO = "ACCONTO";
    struct Nota {
        std::int32_t tipo, invio, stato, modalita;
        double pagato;
        QString attesa;
    };
    for (const Nota& n : std::vector<Nota>{
             {1, 2, 0, 0, 0, QStringLiteral("nessun pagamento inviata per posta")},
             {5, 4, 0, 0, 0, QStringLiteral("nessun pagamento inviata con la merce")},
             {1, 3, 2, 6, 20, QStringLiteral("acconto assegno CASSA ACCONTO")},
             {1, 3, 1, -1, 20, QStringLiteral("saldataCASSA ACCONTO")},
             {1, 9, 0, 0, 0, QStringLiteral("nessun pagamento ")},
         }) {
        REC_DOCUMENTO d = documento(n.tipo, 1);
        d.STATO_DOCUMENTO = n.invio;
        d.STATO_PAGAMENTO = n.stato;
        pagamento.MODALITA = n.modalita;
        EXPECT_EQ(dati::NOTA_RICERCA_FATTURE(d, n.pagato, &pagamento), n.attesa);
    }
    pagamento.NOTE_PAGAMENTO = QString(100, QLatin1Char('X'));
    pagamento.CONTO = QString(34, QLatin1Char('Y'));
    pagamento.MODALITA = 5;
    const QString lunga = dati::NOTA_RICERCA_FATTURE(documento(1, 1), 1, &pagamento);
    EXPECT_EQ(lunga.size(), 160);
    EXPECT_TRUE(lunga.startsWith(QStringLiteral("nessun pagamento da inviare al cliente carta credito YYY")));

    struct Riga {
        std::int32_t tipo;
        double quantita, reso, omaggi, prezzo, sconto1, sconto2;
        double netta, omaggiAttesi, prezzoNetto;
    };
    for (const Riga& r : std::vector<Riga>{
             {2, 10, 2, 3, 5, 10, 5, 8, 3, 4.275},
             {1, 3, 0, 0, 1.234567, 0, 0, 3, 0, 1.23457},
             {1, 1, 0, 0, 10, 0.00005, 0.00004, 1, 0, 10},
             {7, 5, 0, 1, 2, 0, 0, -5, -1, 2},
             {8, 5, 1, 0, 2, 0, 0, -4, 0, 2},
         }) {
        REC_DETTAGLIO riga = dati::nuovo<REC_DETTAGLIO>();
        riga.QUANTITA = r.quantita;
        riga.RESO = r.reso;
        riga.OMAGGI = r.omaggi;
        riga.PREZZO = r.prezzo;
        riga.SCONTO1 = r.sconto1;
        riga.SCONTO2 = r.sconto2;
        const dati::RigaDettagli v = dati::VALORI_RIGA_FATTURA(documento(r.tipo, 1), riga);
        EXPECT_DOUBLE_EQ(v.quantita, r.netta);
        EXPECT_DOUBLE_EQ(v.omaggi, r.omaggiAttesi);
        EXPECT_DOUBLE_EQ(v.prezzo, r.prezzoNetto);
        EXPECT_DOUBLE_EQ(v.importo, r.netta * r.prezzoNetto);
    }
}

// FFAT_RICERCA <action> <from> <to> [cordina] and FFAT_RIC_DETTAGLI <action>
// <from> <to> [text]: the CSV and report.txt, the printout the preview showed.
template <class F>
GoldenOutputs golden(const QStringList& parole, const QString& csv)
{
    REGISTRA_FORMS_CORE();
    REGISTRA_FORMS_REPORTS();
    Uso uso{.azione = parole.value(0).toInt(), .dal = parole.value(1), .al = parole.value(2)};
    if constexpr (std::is_same_v<F, TFFAT_RICERCA>)
        uso.perData = parole.value(3) == QStringLiteral("cordina");
    else
        uso.testo = parole.value(3);
    const Esito esito = cerca<F>(uso);
    ui::destroyForms();
    if (!esito.elenco)
        return {};
    StampaElencoStock stampa(*esito.elenco);
    // the moment of the search in the title is the run's own
    QString stampato = dumpReport(report::render(stampa));
    stampato.replace(QRegularExpression(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d")),
                     QStringLiteral("<momento>"));
    return {{QFileInfo(csv).fileName(), readBytes(csv)}, {QStringLiteral("report.txt"), stampato.toUtf8()}};
}

GoldenOutputs ricercaGolden(const QStringList& parole, const TempFolder&)
{
    return golden<TFFAT_RICERCA>(parole, PERCORSO_RIC_FATTURE_CSV());
}

GoldenOutputs dettagliGolden(const QStringList& parole, const TempFolder&)
{
    return golden<TFFAT_RIC_DETTAGLI>(parole, PERCORSO_RIC_DETT_FATTURE_CSV());
}

} // namespace test_ricerca_fatture
