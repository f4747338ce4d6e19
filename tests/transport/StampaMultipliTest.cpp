// The multiple printing from its menu roads: what each register lists over a
// period (the later year first, each register newest first, the returns only
// where goods came back, the supplier's number of a purchase, a deposit's
// register), the listing file beside the list, the list kept while the period
// stays, the printer each mode hands the ticked headers to, and the shipping
// modes over every transport and accompanying register with the forms they
// open (stand-ins that record what they were handed).

#include "transport/UDOC_STAMPA_MULTIPLI.h"
#include "transport/UFORMS_TRANSPORT.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/shell/Shell.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/MenuForms.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace test_stampa_multipli {

// The menu actions of the form, by MODO (28 to 30 after a deposit is picked).
const std::map<int, int> AZIONI = {{1, 20},   {2, 96},   {5, 147},  {11, 220}, {18, 324}, {19, 325},
                                   {28, 107}, {29, 155}, {30, 326}, {31, 327}, {32, 321}, {33, 379}};

constexpr std::int32_t DEPOSITO_LAGO = 5; // its record id 3 in "MAGAZZINI.TAB"

QString cartella(int anno, const QString& registro)
{
    return files::joinPath(files::joinPath(CARTELLA_BASE, QString::number(anno)), registro);
}

template <class R>
void scrivi(const QString& percorso, const std::vector<R>& records)
{
    QDir().mkpath(QFileInfo(percorso).path());
    files::writeRecords(percorso, records);
}

void registro(int anno, const QString& nome, const std::vector<REC_DOCUMENTO>& documenti)
{
    scrivi(files::joinPath(cartella(anno, nome), NOME_REGISTRO), documenti);
}

void file(int anno, const QString& nome, std::int32_t id, const char* estensione, const auto& records)
{
    scrivi(FILE_DEL_DOCUMENTO(files::joinPath(CARTELLA_BASE, QString::number(anno)), nome, id, estensione), records);
}

REC_DOCUMENTO doc(std::int32_t id, std::int32_t numero, double data, std::int32_t ditta, const QString& nome,
                  const Campi<REC_DOCUMENTO>& campi = {})
{
    return documento(id, numero, data, [&](REC_DOCUMENTO& d) {
        d.CODICE_DITTA = ditta;
        d.RAGIONE_SOCIALE.setText(nome);
        if (campi)
            campi(d);
    });
}

// Lines of a transport document: one given back in part when `reso`.
std::vector<REC_DETTAGLIO> righe(bool reso)
{
    return {dettaglio(1, QStringLiteral("IPA33"), 24),
            dettaglio(2, QStringLiteral("BLANCHE"), 12, [reso](REC_DETTAGLIO& r) { r.RESO = reso ? 2 : 0; })};
}

// DDTs of December 2023 and January 2024 (40, 41; 1, 2, 3), of a 2001 register
// and of the deposit LAGO; two goods-in DDTs of suppliers; the parties.
void semina()
{
    registro(2023, QStringLiteral("DDT"),
             {doc(1, 40, giorno(2023, 12, 10), 2, QStringLiteral("BAR ROSSI")),
              doc(2, 41, giorno(2023, 12, 20), 3, QStringLiteral("BAR VERDI"))});
    file(2023, QStringLiteral("DDT"), 1, "DTT", righe(true));
    file(2023, QStringLiteral("DDT"), 2, "DTT", righe(false));
    registro(2024, QStringLiteral("DDT"),
             {doc(1, 1, giorno(2024, 1, 5), 2, QStringLiteral("BAR ROSSI"),
                  [](REC_DOCUMENTO& d) {
                      d.DENOMINAZIONE_2.setText(QStringLiteral("DI MARIO ROSSI"));
                      d.PARTITA_IVA.setText(QStringLiteral("01234567890"));
                      d.CODICE_FISCALE.setText(QStringLiteral("RSSMRA70A01H501Z"));
                  }),
              doc(2, 2, giorno(2024, 1, 9), 3, QStringLiteral("BAR VERDI")),
              doc(3, 3, giorno(2024, 1, 31), 2, QStringLiteral("BAR ROSSI"))});
    file(2024, QStringLiteral("DDT"), 1, "DTT", righe(false));
    file(2024, QStringLiteral("DDT"), 2, "DTT", righe(true));
    // no lines file: nothing given back
    registro(2001, QStringLiteral("DDT"), {doc(1, 9, giorno(2001, 1, 3), 2, QStringLiteral("BAR ROSSI"))});
    registro(2024, QStringLiteral("DDT_5"), {doc(1, 4, giorno(2024, 1, 12), 3, QStringLiteral("BAR VERDI"), [](REC_DOCUMENTO& d) {
                                                d.TIPO = 10;
                                                d.MAGAZZINO_SCARICO = DEPOSITO_LAGO;
                                            })});
    registro(2024, QStringLiteral("ACQ_CARDDT"),
             {doc(1, 5, giorno(2024, 1, 20), 7, QStringLiteral("MALTERIA ALPINA SPA"),
                  [](REC_DOCUMENTO& d) {
                      d.TIPO = 11;
                      d.RIFERIMENTO.setText(QStringLiteral("FA/118"));
                      d.DATA_RIFERIMENTO = giorno(2024, 1, 17);
                      d.PARTITA_IVA.setText(QStringLiteral("05555555555"));
                  }),
              doc(2, 6, giorno(2024, 1, 22), 7, QStringLiteral("MALTERIA ALPINA SPA"), [](REC_DOCUMENTO& d) {
                  d.TIPO = 11;
                  d.RIFERIMENTO.setText(QStringLiteral("119"));
                  d.DATA_RIFERIMENTO = giorno(2024, 1, 21);
              })});
    scrivi(PERCORSO_DITTE(), std::vector<REC_DITTA>{ditta(2, QStringLiteral("BAR ROSSI")),
                                                    ditta(3, QStringLiteral("BAR VERDI"))});
    scrivi(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB")),
           std::vector<REC_DITTA>{ditta(3, QStringLiteral("DEPOSITO LAGO"), [](REC_DITTA& d) { d.INTER1 = DEPOSITO_LAGO; })});
}

std::vector<std::int32_t> numeri(const QString& percorso)
{
    std::vector<std::int32_t> n;
    for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(percorso))
        n.push_back(d.NUMERO);
    return n;
}

// What a form standing in for the shipping forms or the purchase printer was handed.
struct Mostrata {
    QString form;
    std::int32_t numero = 0; // DATI_DOCUMENTO.NUMERO_RIFERITO
    QString intestazione;    // INTESTAZIONE.RAGSOC as handed
    std::int32_t tipo = 0;   // DOCUMENTO.TIPO
};
std::vector<Mostrata> mostrate;

const char* const SOSTITUITI[] = {"FDOC_STAMPA_INDIRIZZO", "FDOC_FILE_SPEDIZIONE"};

// The stand-ins; the address sheet stops the batch at its second showing, as its
// stop button does.
void registraSostituti()
{
    for (const char* nome : SOSTITUITI) {
        const QString form = QString::fromLatin1(nome);
        REGISTRA_FORM(form, [form] {
            mostrate.push_back({form, DATI_DOCUMENTO.NUMERO_RIFERITO, INTESTAZIONE.RAGSOC.text(), DOCUMENTO.TIPO});
            const auto indirizzi = std::count_if(mostrate.begin(), mostrate.end(), [](const Mostrata& m) {
                return m.form == QStringLiteral("FDOC_STAMPA_INDIRIZZO");
            });
            if (indirizzi == 2)
                INTERROMPI = true;
        });
    }
}

class StampaMultipli : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_TRANSPORT();
        registraSostituti();
        mostrate.clear();
        INTERROMPI = false;
        semina();
    }
    void TearDown() override
    {
        for (const char* nome : SOSTITUITI)
            REGISTRA_FORM(QString::fromLatin1(nome), {});
        ui::destroyForms();
    }

    void usa(int modo, const std::function<void(TFDOC_STAMPA_MULTIPLI&)>& utente, int anteprime = 0)
    {
        bool aperta = false;
        MenuRoad strada;
        if (dati::MODO_DI_DEPOSITO(modo))
            strada.picked = 3;
        strada.previews = anteprime;
        strada.previewsOpened = &anteprimeAperte;
        useFromMenu<TFDOC_STAMPA_MULTIPLI>(
            forms, AZIONI.at(modo),
            [&](TFDOC_STAMPA_MULTIPLI& f) {
                aperta = true;
                utente(f);
            },
            strada);
        EXPECT_TRUE(aperta);
    }

    TempFolder cartellaDati;
    DialogScript forms;
    int anteprimeAperte = 0;
};

// Each register over December 2023 and January 2024: the later year first,
// each register newest first; the returns modes only documents with a line
// given back; a purchase with its supplier's number and date; the deposit's
// register and its name in the caption; a year the program does not keep
// (2000) never lists another year's register again. The listing file holds
// the headers as the register stores them, one per item.
TEST_F(StampaMultipli, EachModeListsItsRegisterLaterYearFirstNewestFirst)
{
    struct Caso {
        int modo;
        const char* titolo;
        const char* dal;
        const char* al;
        QStringList teste;
    };
    const Caso casi[] = {
        {2, "Stampa più DDT", "01/12/2023", "31/01/2024",
         {"    3 del 31/01/2024", "    2 del 09/01/2024", "    1 del 05/01/2024", "   41 del 20/12/2023",
          "   40 del 10/12/2023"}},
        {19, "Stampa più RESI di DDT", "01/12/2023", "31/01/2024", {"    2 del 09/01/2024", "   40 del 10/12/2023"}},
        {18, "Stampa più RESI di XAB", "01/12/2023", "31/01/2024", {}},
        {11, "Stampa più DDT carico acquisti", "01/01/2024", "31/01/2024",
         {"    6 del 22/01/2024", "    5 del 20/01/2024"}},
        {28, "Stampa più DDT deposito: DEPOSITO LAGO", "01/01/2024", "31/01/2024", {"    4 del 12/01/2024"}},
        {2, "Stampa più DDT", "01/01/2024", "09/01/2024", {"    2 del 09/01/2024", "    1 del 05/01/2024"}},
        {2, "Stampa più DDT", "30/12/2000", "31/01/2001", {"    9 del 03/01/2001"}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.modo);
        SCOPED_TRACE(caso.dal);
        usa(caso.modo, [&](TFDOC_STAMPA_MULTIPLI& f) {
            EXPECT_EQ(f.windowTitle(), QString::fromUtf8(caso.titolo));
            typePeriodIntoList(f, QString::fromLatin1(caso.dal), QString::fromLatin1(caso.al));
            EXPECT_EQ(checkListLinesToDate(*f.ELENCO), caso.teste);
            const auto elencati = files::readRecords<REC_DOCUMENTO>(dati::FILE_DOCUMENTI_MULTIPLI());
            ASSERT_EQ(elencati.size(), static_cast<std::size_t>(caso.teste.size())) << "one record per item";
            for (std::size_t i = 0; i < elencati.size(); ++i)
                EXPECT_EQ(dati::RIGA_STAMPA_MULTIPLI(elencati[i], caso.modo == 11), f.ELENCO->itemText(int(i)));
        });
    }
}

// Whole items: the four party fields each after a blank, and a purchase's
// supplier number and date before the name.
TEST_F(StampaMultipli, AnItemShowsTheNumberTheDateAndThePartyAPurchaseTheSuppliersNumber)
{
    usa(2, [&](TFDOC_STAMPA_MULTIPLI& f) {
        typePeriodIntoList(f, QStringLiteral("05/01/2024"), QStringLiteral("05/01/2024"));
        EXPECT_EQ(checkListLines(*f.ELENCO),
                  QStringList{QStringLiteral("    1 del 05/01/2024 BAR ROSSI DI MARIO ROSSI 01234567890 RSSMRA70A01H501Z")});
    });
    usa(11, [&](TFDOC_STAMPA_MULTIPLI& f) {
        typePeriodIntoList(f, QStringLiteral("20/01/2024"), QStringLiteral("20/01/2024"));
        EXPECT_EQ(checkListLines(*f.ELENCO), QStringList{QStringLiteral(
                                       "    5 del 20/01/2024 (doc.FA/118 del 17/01/2024)  MALTERIA ALPINA SPA  05555555555 ")});
    });
}

// The item's text past the common case: a number wider than its five places or
// below zero, and names with the letters of Windows-1252 beyond ASCII.
TEST(RigaStampaMultipli, WideNumbersAndCp1252LettersAreWrittenAsStored)
{
    const struct {
        std::int32_t numero;
        const char* ragioneSociale;
        bool fornitore;
        QString atteso;
    } casi[] = {
        {123456, "BAR", false, QStringLiteral("123456 del 05/01/2024 BAR   ")},
        {-7, "BAR", false, QStringLiteral("   -7 del 05/01/2024 BAR   ")},
        {12, "CAFF\xC8 \x80 \x9C", false, QStringLiteral("   12 del 05/01/2024 CAFF\u00C8 \u20AC \u0153   ")},
        {3, "", true, QStringLiteral("    3 del 05/01/2024 (doc. del 05/01/2024)     ")},
    };
    for (const auto& c : casi) {
        REC_DOCUMENTO d = dati::nuovo<REC_DOCUMENTO>();
        d.NUMERO = c.numero;
        d.DATA = *files::parseDayCount(QStringLiteral("05/01/2024"));
        d.DATA_RIFERIMENTO = d.DATA;
        d.RAGIONE_SOCIALE.setBytes(c.ragioneSociale);
        EXPECT_EQ(dati::RIGA_STAMPA_MULTIPLI(d, c.fornitore), c.atteso) << c.numero;
    }
}

// Leaving ALLADATA as it was keeps the list and its ticks; another date, or a
// party picked, lists again.
TEST_F(StampaMultipli, UnchangedDatesAndFilterKeepTheTicks)
{
    usa(2, [&](TFDOC_STAMPA_MULTIPLI& f) {
        typePeriodIntoList(f, QStringLiteral("01/12/2023"), QStringLiteral("31/01/2024"));
        tick(*f.ELENCO, 1);
        f.ALLADATA->setFocus();
        f.ELENCO->setFocus();
        EXPECT_TRUE(f.ELENCO->isChecked(1)) << "nothing changed: the same list";

        typePeriodIntoList(f, QStringLiteral("01/12/2023"), QStringLiteral("30/01/2024"));
        EXPECT_EQ(f.ELENCO->count(), 4);
        EXPECT_FALSE(f.ELENCO->isChecked(1)) << "listed again";

        forms.then<TFLISTVIEW>(pickRecord(3));
        click(f.BLISTA);
        activate(f);
        EXPECT_EQ(f.FILTRO->text(), QStringLiteral("BAR VERDI"));
        EXPECT_EQ(checkListLinesToDate(*f.ELENCO), (QStringList{QStringLiteral("    2 del 09/01/2024"),
                                                 QStringLiteral("   41 del 20/12/2023")}));

        forms.then<TFLISTVIEW>(pickRecord(-1));
        click(f.BLISTA);
        activate(f);
        EXPECT_EQ(f.FILTRO->text(), QStringLiteral("TUTTI"));
        EXPECT_EQ(f.ELENCO->count(), 4);
    });
}

// The ticked headers, in list order, go to the hand-over file of the printer of
// the mode; a DDT of a deposit is printed with the DDTs' settings (kind 10).
// Then the list is built again for every party, nothing ticked.
TEST_F(StampaMultipli, TheTickedHeadersGoToThePrinterOfTheMode)
{
    struct Caso {
        int modo;
        std::vector<int> spunte;  // the items ticked
        const char* consegna;
        std::vector<std::int32_t> numeri;
        int anteprime;            // the printers' previews
        std::int32_t tipo;        // DOCUMENTO.TIPO the printer reads its settings by
    };
    const Caso casi[] = {
        {2, {2, 0}, "DOCUMENTO_TRASPORTO.DAT", {3, 1}, 1, 2},
        {28, {0}, "DOCUMENTO_TRASPORTO.DAT", {4}, 1, 10},
        {19, {1}, "DOCUMENTO_TRASPORTO.DAT", {40}, 1, 19},
        {11, {0, 1}, "DOCUMENTO_ACQUISTO.DAT", {6, 5}, 1, 11},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.modo);
        mostrate.clear();
        anteprimeAperte = 0;
        std::int32_t tipoInAnteprima = 0;
        QFile::remove(FILE_TEMP(QString::fromLatin1(caso.consegna)));
        usa(
            caso.modo,
            [&](TFDOC_STAMPA_MULTIPLI& f) {
                typePeriodIntoList(f, QStringLiteral("01/12/2023"), QStringLiteral("31/01/2024"));
                for (const int i : caso.spunte)
                    tick(*f.ELENCO, i);
                for (int i = 0; i < caso.anteprime; ++i)
                    forms.then<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
                        tipoInAnteprima = DOCUMENTO.TIPO;
                        ++anteprimeAperte;
                        d.reject();
                    });
                click(f.BCONF);
                activate(f);
                EXPECT_EQ(f.FILTRO->text(), QStringLiteral("TUTTI"));
                EXPECT_GT(f.ELENCO->count(), 0);
                for (int i = 0; i < f.ELENCO->count(); ++i)
                    EXPECT_FALSE(f.ELENCO->isChecked(i)) << "listed again";
                EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
            },
            0);
        EXPECT_EQ(numeri(FILE_TEMP(QString::fromLatin1(caso.consegna))), caso.numeri);
        EXPECT_EQ(anteprimeAperte, caso.anteprime);
        EXPECT_EQ(tipoInAnteprima, caso.tipo);
        EXPECT_TRUE(mostrate.empty());
    }
}

// Today's documents of the shipping modes' registers.
class Spedizioni : public StampaMultipli {
protected:
    void SetUp() override
    {
        StampaMultipli::SetUp();
        const double oggi = files::dayCountFromDate(QDate::currentDate());
        anno = QDate::currentDate().year();
        const auto generali = [](std::int32_t numero) {
            return std::vector<REC_DATI_DOCUMENTO>{datiDocumento([numero](REC_DATI_DOCUMENTO& g) {
                g.DATA_RIFERITA = 1;
                g.NUMERO_COLLI = numero * 10;
                g.DESTINAZIONE[0].setText(QStringLiteral("DESTINO %1").arg(numero));
            })};
        };
        // registers in the order they are read, each document with its number
        const std::vector<std::pair<QString, std::vector<std::int32_t>>> registri = {
            {QStringLiteral("XAB"), {101}},           {QStringLiteral("DDT"), {201, 202}},
            {QStringLiteral("FATTURE_XD"), {301}},    {QStringLiteral("FATTURE_ACC"), {401}},
            {QStringLiteral("DDT_10000"), {501}},     {QStringLiteral("FATTURE_ACC_5"), {601}},
            {QStringLiteral("NOTE_CONS"), {701}},
        };
        for (const auto& [nome, numeri] : registri) {
            std::vector<REC_DOCUMENTO> documenti;
            for (const std::int32_t n : numeri) {
                const auto id = static_cast<std::int32_t>(documenti.size()) + 1;
                documenti.push_back(doc(id, n, oggi, 2 + n % 2, QStringLiteral("CLIENTE %1").arg(n),
                                        [n](REC_DOCUMENTO& d) { d.ID_DEPOSITO_DESTINAZIONE = n + 1; }));
                file(anno, nome, id, "DGD", generali(n));
            }
            registro(anno, nome, documenti);
        }
        // DDTs not listed: 11 days ago, a general-data file empty, none
        std::vector<REC_DOCUMENTO> ddt = files::readRecords<REC_DOCUMENTO>(files::joinPath(cartella(anno, QStringLiteral("DDT")), NOME_REGISTRO));
        ddt.push_back(doc(3, 203, oggi - 11, 2, QStringLiteral("VECCHIO")));
        ddt.push_back(doc(4, 204, oggi, 2, QStringLiteral("VUOTO")));
        ddt.push_back(doc(5, 205, oggi, 2, QStringLiteral("SENZA")));
        file(anno, QStringLiteral("DDT"), 3, "DGD", generali(203));
        file(anno, QStringLiteral("DDT"), 4, "DGD", std::vector<REC_DATI_DOCUMENTO>{});
        registro(anno, QStringLiteral("DDT"), ddt);
        scrivi(PERCORSO_INTESTAZIONE(), std::vector<REC_SEDE>{sede(1, QStringLiteral("BIRRIFICIO TORVENAL"))});
    }

    int anno = 0;
};

// "File per spedizioni" over the last 10 days: every transport and
// accompanying register of the seat and of the deposits, not the delivery
// notes, a document only with its general data; each record the general data
// with the header's number, date, party, name and destination deposit. Nothing
// ticked: the message. Two ticked: SPEDIZIONE.DAT holds their records, and the
// carrier file opens with the company header loaded.
TEST_F(Spedizioni, TheCarrierFileListsTenDaysOfEveryTransportRegister)
{
    MessageScript messaggi;
    messaggi.allowUnscripted();
    usa(33, [&](TFDOC_STAMPA_MULTIPLI& f) {
        const QDate oggi = QDate::currentDate();
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Genera il file per le spedizioni"));
        EXPECT_EQ(f.DALLADATA->text(), files::formatDayCount(files::dayCountFromDate(oggi.addDays(-10))));
        EXPECT_EQ(f.ALLADATA->text(), files::formatDayCount(files::dayCountFromDate(oggi)));
        QStringList attese;
        for (const int n : {101, 201, 202, 301, 401, 501, 601})
            attese << QStringLiteral("  %1 del %2").arg(n).arg(files::formatDayCount(files::dayCountFromDate(oggi)));
        EXPECT_EQ(checkListLinesToDate(*f.ELENCO), attese);
        const auto elencati = files::readRecords<REC_DATI_DOCUMENTO>(dati::FILE_DOCUMENTI_MULTIPLI());
        ASSERT_EQ(elencati.size(), 7u);
        const REC_DATI_DOCUMENTO& g = elencati[2];
        EXPECT_EQ(g.NUMERO_RIFERITO, 202);
        EXPECT_EQ(g.DATA_RIFERITA, files::dayCountFromDate(oggi));
        EXPECT_EQ(g.RISERVATO_1504, 2);
        EXPECT_EQ(g.VETTORE.text().trimmed(), QStringLiteral("CLIENTE 202"));
        EXPECT_EQ(g.TIPO_ATTO, 203);
        EXPECT_EQ(g.NUMERO_COLLI, 2020) << "the rest as the general data hold it";

        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("ELENCO"));
        EXPECT_EQ(messaggi.texts(), QStringList{QStringLiteral("Selezionare almeno un documento")});

        tick(*f.ELENCO, 5);
        tick(*f.ELENCO, 1);
        click(f.BCONF);
        activate(f);
        const auto spedizione = files::readRecords<REC_DATI_DOCUMENTO>(FILE_TEMP(QStringLiteral("SPEDIZIONE.DAT")));
        ASSERT_EQ(spedizione.size(), 2u);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&spedizione[0]), sizeof(REC_DATI_DOCUMENTO)),
                  QByteArray(reinterpret_cast<const char*>(&elencati[1]), sizeof(REC_DATI_DOCUMENTO)));
        EXPECT_EQ(spedizione[1].NUMERO_RIFERITO, 501);
    });
    ASSERT_EQ(mostrate.size(), 1u);
    EXPECT_EQ(mostrate[0].form, QStringLiteral("FDOC_FILE_SPEDIZIONE"));
    EXPECT_EQ(mostrate[0].intestazione, QStringLiteral("BIRRIFICIO TORVENAL")) << "loaded and trimmed";
}

// "Stampa indirizzo spedizione": each ticked document in list order handed to
// the address sheet in DATI_DOCUMENTO (its number written in, its date the
// general data's own); the stop at the second of five ends the batch.
TEST_F(Spedizioni, StoppingAtTheSecondOfFiveAddressSheetsEndsTheBatch)
{
    usa(32, [&](TFDOC_STAMPA_MULTIPLI& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Stampa l'indirizzo per la spedizione come da documento di trasporto"));
        ASSERT_EQ(f.ELENCO->count(), 7);
        const auto elencati = files::readRecords<REC_DATI_DOCUMENTO>(dati::FILE_DOCUMENTI_MULTIPLI());
        EXPECT_EQ(elencati[0].NUMERO_RIFERITO, 101);
        EXPECT_EQ(elencati[0].DATA_RIFERITA, 1) << "the date replaced for the carrier file only";
        EXPECT_EQ(elencati[0].RISERVATO_1504, 0);
        for (const int i : {0, 2, 3, 4, 6})
            tick(*f.ELENCO, i);
        click(f.BCONF);
        activate(f);
        EXPECT_EQ(f.ELENCO->count(), 7);
        EXPECT_TRUE(f.ELENCO->isChecked(6)) << "the list stays";
    });
    ASSERT_EQ(mostrate.size(), 2u);
    EXPECT_EQ(mostrate[0].numero, 101);
    EXPECT_EQ(mostrate[1].numero, 202);
    EXPECT_EQ(mostrate[1].intestazione, QStringLiteral("BIRRIFICIO TORVENAL"));
}

// A damaged general-data file: the error box, no list, the listing file as it was.
TEST_F(Spedizioni, ADamagedGeneralDataFileListsNothing)
{
    MessageScript messaggi;
    messaggi.allowUnscripted();
    const QByteArray prima = QByteArrayLiteral("prima");
    writeBytesFile(dati::FILE_DOCUMENTI_MULTIPLI(), prima);
    file(anno, QStringLiteral("FATTURE_XD"), 1, "DGD", std::vector<REC_DOCUMENTO>{doc(1, 1, 1, 1, QString())});
    usa(33, [&](TFDOC_STAMPA_MULTIPLI& f) { EXPECT_EQ(f.ELENCO->count(), 0); });
    EXPECT_EQ(messaggi.count(ui::MessageKind::RuntimeError), 1);
    EXPECT_EQ(readBytes(dati::FILE_DOCUMENTI_MULTIPLI()), prima);
}

// Bad input: a date that does not read says so and writes nothing; a damaged
// register shows the error box, lists nothing and leaves the listing file.
TEST_F(StampaMultipli, BadInputWritesNothing)
{
    MessageScript messaggi;
    messaggi.allowUnscripted();
    usa(2, [&](TFDOC_STAMPA_MULTIPLI& f) {
        typePeriodIntoList(f, QStringLiteral("01/12/2023"), QStringLiteral("31/01/2024"));
        tick(*f.ELENCO, 0);
        f.DALLADATA->setText(QStringLiteral("32/13/2023"));
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
    });
    EXPECT_EQ(messaggi.texts(), QStringList{QStringLiteral("Data errata")});
    EXPECT_FALSE(QFile::exists(FILE_TEMP(QStringLiteral("DOCUMENTO_TRASPORTO.DAT"))));

    usa(2, [&](TFDOC_STAMPA_MULTIPLI& f) {
        typePeriodIntoList(f, QStringLiteral("01/12/2023"), QStringLiteral("31/01/2024"));
        const QByteArray elencati = readBytes(dati::FILE_DOCUMENTI_MULTIPLI());
        EXPECT_EQ(elencati.size(), 5 * static_cast<int>(sizeof(REC_DOCUMENTO)));
        writeBytesFile(files::joinPath(cartella(2024, QStringLiteral("DDT")), NOME_REGISTRO), QByteArray(100, 'x'));
        typePeriodIntoList(f, QStringLiteral("01/12/2023"), QStringLiteral("30/01/2024"));
        EXPECT_EQ(f.ELENCO->count(), 0);
        EXPECT_EQ(readBytes(dati::FILE_DOCUMENTI_MULTIPLI()), elencati);
    });
    EXPECT_EQ(messaggi.count(ui::MessageKind::RuntimeError), 1);
}

// "Info" opens the mode's page of the manual; the modes without one open nothing.
TEST_F(StampaMultipli, InfoOpensThePageOfTheMode)
{
    for (const auto& [modo, pagina] : std::vector<std::pair<int, QString>>{
             {2, QStringLiteral("16")}, {31, QStringLiteral("17")}, {29, QStringLiteral("18")},
             {33, QStringLiteral("0")}, {11, QString()}}) {
        SCOPED_TRACE(modo);
        QStringList aperte;
        const auto primo = shell::setOpenHook([&](const QString& p) {
            aperte << p;
            return true;
        });
        usa(modo, [&](TFDOC_STAMPA_MULTIPLI& f) { click(f.BINFO); });
        shell::setOpenHook(primo);
        EXPECT_EQ(aperte, pagina.isEmpty() ? QStringList() : QStringList{INDIRIZZO_MANUALE + pagina + QStringLiteral(".pdf")});
    }
}

} // namespace test_stampa_multipli
