// The takings of the till receipts from the menu "Incassi da scontrini/ricevute":
// what a new takings proposes, the refusals and the warnings, the register record
// in date order byte for byte, the lines stamped with account, rate and VAT code,
// the unloads from the deposit sold from, the grid rows when the deposit
// changes, a failed write at any step, and the modification of a takings
// chosen in its chooser: of 2019 saved, of 2018 refused before the editor opens.

#include "sales/UINCASSI.h"
#include "sales/UINCASSI_SCEGLI.h"
#include "sales/UFORMS_SALES.h"

#include "core/UFORMS_CORE.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGRIGLIA_PRODOTTI.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/DocumentEditor.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordImage.h"
#include "tests/support/RecordLayouts.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using files::joinPath;

namespace test_incassi {

constexpr int AZIONE_INCASSI = 206;          // "Incassi da scontrini/ricevute"
constexpr int AZIONE_MODIFICA_INCASSO = 207; // "Modifica incasso"
constexpr int COLONNA_QUANTITA = 2;

const QString INDICA_MAGAZZINO = QStringLiteral("Indica il magazzino per lo scarico");
const QString CONTROLLA_ALIQUOTA = QStringLiteral("Controlla l'aliquota IVA");
const QString NESSUN_PRODOTTO = QStringLiteral("Attenzione, non è stato selezionato alcun prodotto");
const QString GIA_REGISTRATI = QStringLiteral(
    "Attenzione in questa data, con questa aliquota e con questo piano dei conti sono già stati registrati degli "
    "incassi");

void semina()
{
    writeRecordFiles(fixturePath(QStringLiteral("incassi.txt")), CARTELLA_BASE);
}

QString registro(int anno)
{
    return joinPath(joinPath(joinPath(CARTELLA_BASE, QString::number(anno)), QStringLiteral("SCONTRINI")),
                    QStringLiteral("REGISTRO.DAT"));
}

QString fileIncasso(int anno, std::int32_t id, const char* estensione)
{
    return FILE_DEL_DOCUMENTO(joinPath(CARTELLA_BASE, QString::number(anno)), QStringLiteral("SCONTRINI"), id,
                              estensione);
}

// "<kind><direction> <document>:<code>/<lot>:<quantity>" of a journal.
std::string movimenti(int anno, std::int32_t deposito)
{
    QStringList out;
    for (const REC_ARTICOLO& m : files::readRecords<REC_ARTICOLO>(FILE_MOVIMENTI(QString::number(anno), deposito)))
        out << QStringLiteral("%1%2 %3:%4/%5:%6")
                   .arg(m.TIPO_MOVIMENTO)
                   .arg(m.EAN13.text().trimmed())
                   .arg(m.ID_RIFERIMENTO)
                   .arg(m.CODICE.text().trimmed(), m.LOTTO.text().trimmed())
                   .arg(m.QUANTITA);
    return out.join(QLatin1Char('|')).toStdString();
}

// "<id>@<date>" of a register, in file order.
std::string ordine(int anno)
{
    QStringList out;
    for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(registro(anno)))
        out << QString::number(d.ID) + QLatin1Char('@') + files::formatDayCount(d.DATA);
    return out.join(QLatin1Char('|')).toStdString();
}

struct Quantita {
    QString codice;
    QString lotto;
    QString quantita;
};

// The grid row of a code and lot: the rows are the lines of "DETTAGLI.DAT", in order.
int rigaDi(const QString& codice, const QString& lotto)
{
    const auto tutte = documentLines();
    for (std::size_t i = 0; i < tutte.size(); ++i)
        if (tutte[i].CODICE.text().trimmed() == codice && tutte[i].LOTTO.text().trimmed() == lotto)
            return static_cast<int>(i) + 1;
    ADD_FAILURE() << "no row of " << codice.toStdString() << '/' << lotto.toStdString();
    return 1;
}

// "Indica le quantità vendute da scaricare": the quantities typed into the grid.
void vendute(DialogScript& forms, TFINCASSI& f, const std::vector<Quantita>& quantita)
{
    forms.then<TFGRIGLIA_PRODOTTI_QUANTITA>([=](TFGRIGLIA_PRODOTTI_QUANTITA& g) {
        activate(g);
        for (const Quantita& q : quantita) {
            clickCell(*g.STGRID, COLONNA_QUANTITA, rigaDi(q.codice, q.lotto));
            typeKeys(g, q.quantita);
        }
        click(g.BCONF);
    });
    click(f.BPRODOTTI);
    activate(f);
}

// The header typed as the user types it: every field by its keys.
struct Testata {
    QString data = QStringLiteral("15/03/2024");
    QString importo = QStringLiteral("123,45");
    QString conto = QStringLiteral("58,0002");
    QString aliquota = QStringLiteral("10");
    QString nota = QStringLiteral("Fiera");
    QString magazzino = QStringLiteral("10000");
    int modalita = 7; // Bancomat
};

void sostituisci(QWidget* campo, const QString& testo)
{
    if (auto* data = qobject_cast<ui::DateEdit*>(campo)) {
        // the mask keeps its separators: the date goes in whole, as pasted
        data->setFocus();
        data->setText(testo);
        return;
    }
    campo->setFocus();
    if (auto* riga = qobject_cast<QLineEdit*>(campo))
        riga->selectAll();
    typeText(campo, testo);
}

void scriviTestata(TFINCASSI& f, const Testata& t)
{
    sostituisci(f.DATDOC, t.data);
    sostituisci(f.DOUBL4, t.importo);
    sostituisci(f.DOUBL1, t.conto);
    f.NUMSTR->setFocus();
    f.NUMSTR->lineEdit()->selectAll();
    typeText(f.NUMSTR->lineEdit(), t.aliquota);
    // the list dropped down as the focus entered closes, and on to the next field
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    pressEnter(f);
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_EQ(focusedControl(f), QStringLiteral("NOTDOC"));
    sostituisci(f.NOTDOC, t.nota);
    sostituisci(f.CMAGDA, t.magazzino);
    f.TIPORD->setFocus();
    chooseOption(*f.TIPORD, t.modalita);
}

// "Modifica incasso": the takings of the year chosen in its chooser (the
// first of the list) and confirmed; `utente` acts in the editor it opens, if any.
void modificaDalMenu(DialogScript& forms, int anno, const std::function<void(TFINCASSI&)>& utente)
{
    useFromMenu<TFINCASSI_SCEGLI>(
        forms, AZIONE_MODIFICA_INCASSO,
        [&](TFINCASSI_SCEGLI& s) {
            s.LANNO->setFocus();
            s.LANNO->clear();
            typeText(s.LANNO, QString::number(anno));
            pressTab(s);
            ASSERT_GT(s.CELENCO->count(), 0);
            chooseItem(*s.CELENCO, 0);
            click(s.BCONF);
        },
        {.meanwhile = [&](DialogScript& d) {
            if (utente)
                d.then<TFINCASSI>([&](TFINCASSI& f) {
                    activate(f);
                    utente(f);
                    if (f.isVisible())
                        click(f.BABBANDONA);
                });
        }});
}

// The saved takings of 2019 opened for a modification from its chooser.
void apriIncasso2019(DialogScript& forms, const std::function<void(TFINCASSI&)>& utente)
{
    modificaDalMenu(forms, 2019, utente);
}

// The register record of the takings of 15/03/2024 as it must be on the disk.
std::string incassoAtteso(std::int32_t id)
{
    RecordImage r(sizeof(REC_DOCUMENTO));
    for (const auto& campo : layoutDocumento())
        if (campo.kind == FieldKind::Text)
            r.text(campo.offset, campo.capacity, "");
    r.int32(0, id);
    r.int32(16, 9);
    r.real64(32, files::dayCountFromDate(QDate(2024, 3, 15)));
    r.int32(40, 0);
    r.text(44, 20, "10");
    r.int32(280, 10000);
    r.int32(284, -1);
    r.real64(360, 58.0002);
    r.real64(368, 10);
    r.real64(384, 123.45);
    return r.bytes();
}

std::string byteDelRecord(const REC_DOCUMENTO& d)
{
    return std::string(reinterpret_cast<const char*>(&d), sizeof d);
}

class Incassi : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_SALES();
        semina();
    }
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
    DialogScript forms;
    MessageScript messaggi;
};

TEST_F(Incassi, ANewTakingsProposesTheShopWhenItHoldsStockAndTheYearsFirstTakings)
{
    const int anno = QDate::currentDate().year();
    struct Caso {
        const char* nome;
        double giacenzaSpaccio;
        bool registroDellAnno;
        QString magazzino;
        QString descrizione;
        QString conto;
        QString descrizioneConto;
        QString aliquota;
        std::string candidati;
    };
    const Caso casi[] = {
        {"spaccio con giacenza, registro vuoto", 5, false, QStringLiteral("10000"),
         QStringLiteral("SPACCIO AZIENDALE  "), QString(), QString(), QString(),
         "BIONDA-33/S1:5=0|ROSSA-33/S2:3=0"},
        {"spaccio senza giacenza", 0.00001, false, QStringLiteral("0"), QStringLiteral("MAGAZZINO PRINCIPALE  "),
         QString(), QString(), QString(), "BIONDA-33/L1:10=0"},
        {"il primo incasso dell'anno propone conto e aliquota", 5, true, QStringLiteral("10000"),
         QStringLiteral("SPACCIO AZIENDALE  "), QStringLiteral("58,0002"), QStringLiteral("Vendite spaccio"),
         QStringLiteral("10                   - Ridotta"), "BIONDA-33/S1:5=0|ROSSA-33/S2:3=0"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        semina();
        auto spaccio = files::readRecords<REC_ARTICOLO>(FILE_GIACENZE(10000));
        for (REC_ARTICOLO& lotto : spaccio)
            lotto.QUANTITA = std::min(lotto.QUANTITA, c.giacenzaSpaccio);
        files::writeRecords(FILE_GIACENZE(10000), spaccio);
        if (c.registroDellAnno) {
            files::ensureFolderTree(joinPath(joinPath(CARTELLA_BASE, QString::number(anno)), "SCONTRINI"));
            files::writeRecords(
                registro(anno),
                std::vector<REC_DOCUMENTO>{
                    documento(1, 0, files::dayCountFromDate(QDate(anno, 1, 2)),
                              [](REC_DOCUMENTO& d) {
                                  d.TIPO = 9;
                                  d.RIFERIMENTO = "10";
                                  d.SCADENZA_RATA_1 = 58.0002;
                              }),
                    documento(2, 0, files::dayCountFromDate(QDate(anno, 1, 3)), [](REC_DOCUMENTO& d) {
                        d.TIPO = 9;
                        d.RIFERIMENTO = "22";
                        d.SCADENZA_RATA_1 = 58.0001;
                    })});
        }
        useFromMenu<TFINCASSI>(forms, AZIONE_INCASSI, [&](TFINCASSI& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Incassi da scontrini / ricevute"));
            EXPECT_EQ(f.DATDOC->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
            EXPECT_EQ(f.CMAGDA->text(), c.magazzino);
            EXPECT_EQ(f.DCMAGDA->text(), c.descrizione);
            EXPECT_EQ(f.DOUBL1->text(), c.conto);
            EXPECT_EQ(f.DDOUBL1->text(), c.descrizioneConto);
            EXPECT_EQ(f.NUMSTR->currentText(), c.aliquota);
            EXPECT_EQ(f.NUMSTR->count(), 2);
            EXPECT_EQ(f.TIPORD->itemIndex(), 0);
            EXPECT_EQ(righeGriglia(), c.candidati);
            EXPECT_EQ(focusedControl(f), QStringLiteral("DATDOC"));
            EXPECT_EQ(buttonsOutOfReach(f), QStringList());
        });
        QStringList depositi;
        for (const REC_DITTA& d : files::readRecords<REC_DITTA>(FILE_TEMP(QStringLiteral("MAGAZZINI.TAB"))))
            depositi << QStringLiteral("%1:%2=%3").arg(d.ID).arg(d.INTER1).arg(d.RAGSOC.text().trimmed());
        EXPECT_EQ(depositi.join(QLatin1Char('|')).toStdString(),
                  "10000:10000=SPACCIO AZIENDALE|20000:20000=TENTATA VENDITA|1:40000=DEPOSITO ASTI|"
                  "0:0=MAGAZZINO PRINCIPALE");
    }
    EXPECT_EQ(messaggi.texts(), QStringList());
}

TEST_F(Incassi, ARefusalNamesTheFieldToCorrectAndWritesNothing)
{
    struct Caso {
        const char* nome;
        QString magazzino;
        QString aliquota;
        QString messaggio;
        QString campo;
        QString data = QStringLiteral("15/03/2024");
    };
    const Caso casi[] = {
        {"magazzino ordini", QStringLiteral("30000"), QStringLiteral("22"), INDICA_MAGAZZINO, QStringLiteral("CMAGDA")},
        {"magazzino non in elenco", QStringLiteral("77"), QStringLiteral("22"), INDICA_MAGAZZINO,
         QStringLiteral("CMAGDA")},
        {"nessun magazzino", QString(), QStringLiteral("22"), INDICA_MAGAZZINO, QStringLiteral("CMAGDA")},
        {"aliquota sconosciuta", QStringLiteral("0"), QStringLiteral("99"), CONTROLLA_ALIQUOTA,
         QStringLiteral("NUMSTR")},
        // a year whose folders the program does not keep would land in another year's register
        {"anno fuori dagli archivi", QStringLiteral("0"), QStringLiteral("22"), QStringLiteral("Controlla la data"),
         QStringLiteral("DATDOC"), QStringLiteral("15/03/2040")},
    };
    const auto prima = dataFiles(CARTELLA_BASE);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        for (QPushButton* TFINCASSI::*pulsante : {&TFINCASSI::BPRODOTTI, &TFINCASSI::BCONF}) {
            MessageScript rifiuti;
            rifiuti.allowUnscripted();
            useFromMenu<TFINCASSI>(forms, AZIONE_INCASSI, [&](TFINCASSI& f) {
                sostituisci(f.DOUBL4, QStringLiteral("10"));
                f.DATDOC->setText(c.data);
                f.NUMSTR->setEditText(c.aliquota);
                f.CMAGDA->setText(c.magazzino);
                click(f.*pulsante);
                EXPECT_EQ(rifiuti.texts(), QStringList{c.messaggio});
                EXPECT_EQ(focusedControl(f), c.campo);
                EXPECT_TRUE(f.isVisible());
            });
        }
    }
    EXPECT_EQ(dataFiles(CARTELLA_BASE), prima);
}

TEST_F(Incassi, TheSaveWritesTheRecordInDateOrderTheStampedLinesAndTheUnloads)
{
    useFromMenu<TFINCASSI>(forms, AZIONE_INCASSI, [&](TFINCASSI& f) {
        scriviTestata(f, Testata{});
        EXPECT_EQ(f.DDOUBL1->text(), QStringLiteral("Vendite spaccio"));
        EXPECT_EQ(f.NUMSTR->currentText(), QStringLiteral("10                   - Ridotta"));
        vendute(forms, f, {{"BIONDA-33", "S1", "2"}, {"ROSSA-33", "S2", "1"}});
        EXPECT_EQ(f.RIEPILOGO->toPlainText().toStdString(),
                  " - 1 - PZ 2 cod.BIONDA-33 -  - lotto: S1 - BIONDA 33 CL\n"
                  " - 2 - PZ 1 cod.ROSSA-33 -  - lotto: S2 - ROSSA 33 CL\n"
                  "------------------------------------------------------------------\n"
                  "             Numero totale prodotti: 3");
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(messaggi.texts(), QStringList());

    EXPECT_EQ(ordine(2024), "1@10/03/2024|3@15/03/2024|2@20/03/2024");
    const REC_DOCUMENTO salvato = files::readRecords<REC_DOCUMENTO>(registro(2024))[1];
    REC_DOCUMENTO atteso{};
    std::memcpy(&atteso, incassoAtteso(3).data(), sizeof atteso);
    EXPECT_EQ(byteDelRecord(salvato), incassoAtteso(3)) << testing::PrintToString(
        campiDiversi(QByteArray::fromStdString(byteDelRecord(salvato)), atteso, layoutDocumento()));

    const auto generali = files::readRecords<REC_DATI_DOCUMENTO>(fileIncasso(2024, 3, "DGD"));
    ASSERT_EQ(generali.size(), 1u);
    EXPECT_EQ(generali[0].ID_DOCUMENTO, 3);
    EXPECT_EQ(generali[0].NOTE.text().trimmed(), QStringLiteral("Fiera"));
    EXPECT_EQ(generali[0].TIPO_ATTO, 7);

    QStringList timbrate;
    for (const REC_DETTAGLIO& r : files::readRecords<REC_DETTAGLIO>(fileIncasso(2024, 3, "DTT")))
        timbrate << QStringLiteral("%1 %2 %3 [%4]")
                        .arg(r.CODICE.text().trimmed())
                        .arg(r.CONTO_VENDITE)
                        .arg(r.ALIQUOTA_IVA)
                        .arg(r.CODICE_IVA.text());
    EXPECT_EQ(timbrate.join(QLatin1Char('|')).toStdString(),
              "BIONDA-33 58.0002 10 [10                  ]|ROSSA-33 58.0002 10 [10                  ]");

    EXPECT_EQ(movimenti(2024, 10000), "9S 3:BIONDA-33/S1:2|9S 3:ROSSA-33/S2:1");
    EXPECT_EQ(lottiDelDeposito(10000), "BIONDA-33/S1:3|ROSSA-33/S2:2");
    EXPECT_EQ(lottiDelDeposito(0), "BIONDA-33/L1:10");
}

TEST_F(Incassi, TheWarningsLetTheSaveThrough)
{
    struct Caso {
        const char* nome;
        Testata testata;
        std::vector<Quantita> quantita;
        QStringList avvisi;
        double conto;
        std::string movimenti;
    };
    Testata stessoGiorno;
    stessoGiorno.data = QStringLiteral("20/03/2024");
    stessoGiorno.conto = QStringLiteral("58,0001");
    stessoGiorno.aliquota = QStringLiteral("22");
    Testata contoIgnoto;
    contoIgnoto.conto = QStringLiteral("99");
    const Caso casi[] = {
        {"nessun prodotto", Testata{}, {}, {NESSUN_PRODOTTO}, 58.0002, ""},
        {"stesso giorno, aliquota e conto", stessoGiorno, {{"ROSSA-33", "S2", "1"}}, {GIA_REGISTRATI}, 58.0001,
         "9S 3:ROSSA-33/S2:1"},
        {"conto non in tabella", contoIgnoto, {{"ROSSA-33", "S2", "1"}}, {}, 0, "9S 3:ROSSA-33/S2:1"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        semina();
        QFile::remove(FILE_MOVIMENTI(QStringLiteral("2024"), 10000));
        MessageScript avvisi;
        avvisi.allowUnscripted();
        useFromMenu<TFINCASSI>(forms, AZIONE_INCASSI, [&](TFINCASSI& f) {
            scriviTestata(f, c.testata);
            if (c.conto == 0) {
                EXPECT_EQ(f.DDOUBL1->text(), QStringLiteral("NESSUN PIANO DEI CONTI SELEZIONATO"));
                EXPECT_EQ(f.DOUBL1->text(), QString());
            }
            if (!c.quantita.empty())
                vendute(forms, f, c.quantita);
            click(f.BCONF);
            EXPECT_FALSE(f.isVisible());
        });
        EXPECT_EQ(avvisi.texts(), c.avvisi);
        const auto registrati = files::readRecords<REC_DOCUMENTO>(registro(2024));
        ASSERT_EQ(registrati.size(), 3u);
        const auto salvato = std::find_if(registrati.begin(), registrati.end(),
                                          [](const REC_DOCUMENTO& d) { return d.ID == 3; });
        ASSERT_NE(salvato, registrati.end());
        EXPECT_EQ(salvato->SCADENZA_RATA_1, c.conto);
        EXPECT_EQ(movimenti(2024, 10000), c.movimenti);
    }
}

TEST_F(Incassi, ChangingTheDepositKeepsTheQuantitiesOfTheSameArticleAndLot)
{
    useFromMenu<TFINCASSI>(forms, AZIONE_INCASSI, [&](TFINCASSI& f) {
        scriviTestata(f, Testata{});
        vendute(forms, f, {{"BIONDA-33", "S1", "2"}, {"ROSSA-33", "S2", "1"}});
        EXPECT_EQ(righeGriglia(), "BIONDA-33/S1:5=2|ROSSA-33/S2:3=1");
        sostituisci(f.CMAGDA, QStringLiteral("40000"));
        pressEnter(f);
        EXPECT_EQ(f.DCMAGDA->text(), QStringLiteral("DEPOSITO ASTI VIA ROMA 1 AT"));
        EXPECT_EQ(righeGriglia(), "BIONDA-33/S1:2=2");
        sostituisci(f.CMAGDA, QStringLiteral("0"));
        pressEnter(f);
        EXPECT_EQ(righeGriglia(), "BIONDA-33/L1:10=0");
    });
    EXPECT_EQ(messaggi.texts(), QStringList());
}

TEST_F(Incassi, AModificationOf2019GivesTheStockBackAndPostsTheNewVersion)
{
    struct Caso {
        const char* nome;
        QString data;
        std::string registro2019;
        std::string registro2020;
        std::string movimenti2019;
        std::string movimenti2020;
    };
    const Caso casi[] = {
        {"stesso anno", QStringLiteral("21/12/2019"), "3@21/12/2019", "", "9S 3:BIONDA-33/S1:6|9S 3:ROSSA-33/S2:1",
         ""},
        {"un altro anno", QStringLiteral("02/01/2020"), "", "1@02/01/2020", "",
         "9S 1:BIONDA-33/S1:6|9S 1:ROSSA-33/S2:1"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        semina();
        apriIncasso2019(forms, [&](TFINCASSI& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Modifica Incassi da scontrini / ricevute"));
            EXPECT_EQ(f.DATDOC->text(), QStringLiteral("20/12/2019"));
            EXPECT_EQ(f.DOUBL4->text(), QStringLiteral("40"));
            EXPECT_EQ(f.DOUBL1->text(), QStringLiteral("58,0001"));
            EXPECT_EQ(f.NUMSTR->currentText(), QStringLiteral("22                   - Aliquota ordinaria"));
            EXPECT_EQ(f.NOTDOC->text(), QStringLiteral("Mercatino di Natale"));
            EXPECT_EQ(f.CMAGDA->text(), QStringLiteral("10000"));
            EXPECT_EQ(f.TIPORD->itemIndex(), 5);
            // what the takings took is offered back with what the lot still holds
            EXPECT_EQ(righeGriglia(), "BIONDA-33/S1:9=4|ROSSA-33/S2:3=0");
            EXPECT_NE(f.RIEPILOGO->toPlainText().indexOf(QStringLiteral("cod.BIONDA-33")), -1);
            sostituisci(f.DATDOC, c.data);
            vendute(forms, f, {{"BIONDA-33", "S1", "6"}, {"ROSSA-33", "S2", "1"}});
            click(f.BCONF);
            EXPECT_FALSE(f.isVisible());
        });
        EXPECT_EQ(messaggi.texts(), QStringList());
        EXPECT_EQ(ordine(2019), c.registro2019);
        EXPECT_EQ(QFile::exists(registro(2020)) ? ordine(2020) : std::string(), c.registro2020);
        EXPECT_EQ(movimenti(2019, 10000), c.movimenti2019);
        EXPECT_EQ(QFile::exists(FILE_MOVIMENTI(QStringLiteral("2020"), 10000)) ? movimenti(2020, 10000)
                                                                               : std::string(),
                  c.movimenti2020);
        // 5 + the 4 given back - 6; 3 - 1
        EXPECT_EQ(lottiDelDeposito(10000), "BIONDA-33/S1:3|ROSSA-33/S2:2");
    }
}

TEST_F(Incassi, ATakingsUpTo2018IsNotOpenedForModification)
{
    // the takings of 2019, its files and its unload, as if of 2018
    const QString da = QFileInfo(registro(2019)).path();
    const QString a = QFileInfo(registro(2018)).path();
    QDir().mkpath(a);
    for (const QString& nome : {QStringLiteral("REGISTRO.DAT"), QStringLiteral("3.DGD"), QStringLiteral("3.DTT")})
        ASSERT_TRUE(QFile::copy(joinPath(da, nome), joinPath(a, nome)));
    ASSERT_TRUE(QFile::copy(FILE_MOVIMENTI(QStringLiteral("2019"), 10000), FILE_MOVIMENTI(QStringLiteral("2018"), 10000)));
    const auto prima = dataFiles(CARTELLA_BASE);

    MessageScript rifiuto;
    rifiuto.answer(ui::Button::Ok);
    // no editor: one opened would be a form the script does not expect
    modificaDalMenu(forms, 2018, {});
    EXPECT_EQ(rifiuto.texts(), QStringList{QStringLiteral("L'incasso non può essere modificato")});
    EXPECT_EQ(dataFiles(CARTELLA_BASE), prima);
}

TEST_F(Incassi, AQuantityKeptFromAnotherDepositsRowIsRefusedUntilTheGridLowersIt)
{
    MessageScript rifiuti;
    rifiuti.allowUnscripted();
    useFromMenu<TFINCASSI>(forms, AZIONE_INCASSI, [&](TFINCASSI& f) {
        scriviTestata(f, Testata{});
        vendute(forms, f, {{"BIONDA-33", "S1", "5"}});
        sostituisci(f.CMAGDA, QStringLiteral("40000"));
        pressEnter(f);
        EXPECT_EQ(righeGriglia(), "BIONDA-33/S1:2=5");
        click(f.BCONF);
        EXPECT_EQ(rifiuti.texts(), QStringList{QStringLiteral("Quantità superiore alla giacenza: BIONDA-33 lotto S1")});
        EXPECT_EQ(focusedControl(f), QStringLiteral("BPRODOTTI"));
        EXPECT_FALSE(QFile::exists(FILE_MOVIMENTI(QStringLiteral("2024"), 40000)));
        vendute(forms, f, {{"BIONDA-33", "S1", "2"}});
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(movimenti(2024, 40000), "9S 3:BIONDA-33/S1:2");
    EXPECT_EQ(lottiDelDeposito(40000), "BIONDA-33/S1:0");
    EXPECT_EQ(lottiDelDeposito(10000), "BIONDA-33/S1:5|ROSSA-33/S2:3");
}

// The shop's lot offered in the grid is judged again at the save: another
// workstation's sale that left less refuses the takings, naming lot and
// deposit, with nothing written and the editor open.
TEST_F(Incassi, ALotEmptiedSinceTheGridWasFilledRefusesTheSave)
{
    MessageScript rifiuti;
    rifiuti.allowUnscripted();
    useFromMenu<TFINCASSI>(forms, AZIONE_INCASSI, [&](TFINCASSI& f) {
        scriviTestata(f, Testata{});
        vendute(forms, f, {{"BIONDA-33", "S1", "4"}});
        auto lotti = files::readRecords<REC_ARTICOLO>(FILE_GIACENZE(10000));
        lotti[0].QUANTITA = 3; // BIONDA-33/S1, as the other sale leaves it
        files::writeRecords(FILE_GIACENZE(10000), lotti);
        const auto prima = dataFiles(cartella.path());
        click(f.BCONF);
        EXPECT_EQ(rifiuti.texts(), QStringList{QStringLiteral("Quantità superiore alla giacenza: BIONDA-33 lotto S1 "
                                                              "nel deposito SPACCIO AZIENDALE (giacenza 3, "
                                                              "richiesta 4)")});
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(dataFiles(cartella.path()), prima);
        vendute(forms, f, {{"BIONDA-33", "S1", "3"}});
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(movimenti(2024, 10000), "9S 3:BIONDA-33/S1:3");
    EXPECT_EQ(lottiDelDeposito(10000), "BIONDA-33/S1:0|ROSSA-33/S2:3");
}

TEST_F(Incassi, AModificationMovedToAnotherDepositOffersOnlyWhatThatDepositHolds)
{
    MessageScript rifiuti;
    rifiuti.allowUnscripted();
    apriIncasso2019(forms, [&](TFINCASSI& f) {
        // the 4 the takings took went out of the shop, not out of 40000
        sostituisci(f.CMAGDA, QStringLiteral("40000"));
        pressEnter(f);
        EXPECT_EQ(righeGriglia(), "BIONDA-33/S1:2=4");
        sostituisci(f.CMAGDA, QStringLiteral("10000"));
        pressEnter(f);
        EXPECT_EQ(righeGriglia(), "BIONDA-33/S1:9=4|ROSSA-33/S2:3=0");
        sostituisci(f.CMAGDA, QStringLiteral("40000"));
        pressEnter(f);
        vendute(forms, f, {{"BIONDA-33", "S1", "2"}});
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(rifiuti.texts(), QStringList());
    EXPECT_EQ(movimenti(2019, 10000), "");
    EXPECT_EQ(movimenti(2019, 40000), "9S 3:BIONDA-33/S1:2");
    EXPECT_EQ(lottiDelDeposito(10000), "BIONDA-33/S1:9|ROSSA-33/S2:3");
    EXPECT_EQ(lottiDelDeposito(40000), "BIONDA-33/S1:0");
}

TEST_F(Incassi, AFailingWriteLeavesEveryFileAndTheFormOpen)
{
    struct Caso {
        const char* nome;
        bool modifica;
    };
    for (const Caso c : {Caso{"nuovo", false}, Caso{"modifica", true}}) {
        SCOPED_TRACE(c.nome);
        std::vector<bool> aperta;
        expectEveryFailingStepLeavesTheFiles(semina, [&](const std::function<void()>& primaDiScrivere) {
            REGISTRA_FORMS_CORE();
            REGISTRA_FORMS_SALES();
            int passi = 0;
            DialogScript script;
            const auto utente = [&](TFINCASSI& f) {
                if (!c.modifica)
                    scriviTestata(f, Testata{});
                vendute(script, f, {{"BIONDA-33", "S1", "2"}, {"ROSSA-33", "S2", "1"}});
                f.BCONF->setFocus();
                passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
                aperta.push_back(f.isVisible());
                if (f.isVisible()) {
                    EXPECT_EQ(f.DOUBL4->text(), c.modifica ? QStringLiteral("40") : QStringLiteral("123,45"));
                }
            };
            if (c.modifica) {
                apriIncasso2019(script, utente);
            } else {
                script.then<TFINCASSI>([&](TFINCASSI& f) {
                    activate(f);
                    utente(f);
                    if (f.isVisible())
                        f.reject();
                });
                ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_INCASSI));
            }
            ui::destroyForms();
            return passi;
        });
        ASSERT_FALSE(aperta.empty());
        EXPECT_FALSE(aperta.front()); // the run without a failure closes the form
        for (std::size_t i = 1; i < aperta.size(); ++i)
            EXPECT_TRUE(aperta[i]) << "failing step " << i;
    }
}

} // namespace test_incassi
