// Tax and other payments from the menu "Registra pagamento tributi, altro" and
// from the purchase chooser: the confirmation before any key, the refusals, the
// register record byte for byte (the "In conto" text cut 20 + 16), the entries
// of one day in the order they were typed, a modification followed by new
// entries, and a failed write at any step of a modification.

#include "purchases/UACQ_SCEGLI.h"
#include "purchases/UACQ_TRIBUTI_ALTRO.h"
#include "purchases/UFORMS_PURCHASES.h"

#include "core/UFORMS_CORE.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGESTORI_AZIONI.h"
#include "core/UAZIONI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Choosers.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordImage.h"
#include "tests/support/RecordLayouts.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using files::joinPath;

namespace test_tributi {

constexpr int AZIONE_TRIBUTI = 259;  // "Registra pagamento tributi, altro"
constexpr int MODIFICA_TRIBUTI = 260; // the purchase chooser, 19

const QString NESSUN_PIANO = QStringLiteral("NESSUN PIANO DEI CONTI SELEZIONATO");
const QString INDICA_MODALITA = QStringLiteral("Indica la modalità di pagamento");
const QString DATA_ERRATA = QStringLiteral("Data errata");
const QString IBAN = QStringLiteral("IT60X0542811101000000123456");

void semina()
{
    writeRecordFiles(fixturePath(QStringLiteral("tributi.txt")), CARTELLA_BASE);
}

QString registro(int anno = 2024)
{
    return joinPath(joinPath(joinPath(CARTELLA_BASE, QString::number(anno)), QStringLiteral("TASSE")),
                    QStringLiteral("REGISTRO.DAT"));
}

QString fileVoce(std::int32_t id, const char* estensione)
{
    return FILE_DEL_DOCUMENTO(joinPath(CARTELLA_BASE, QStringLiteral("2024")), QStringLiteral("TASSE"), id, estensione);
}

// "<id>@<date>:<reason>" of the register, in file order.
std::string ordine(int anno = 2024)
{
    QStringList out;
    for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(registro(anno)))
        out << QStringLiteral("%1@%2:%3").arg(d.ID).arg(files::formatDayCount(d.DATA), d.RAGIONE_SOCIALE.text().trimmed());
    return out.join(QLatin1Char('|')).toStdString();
}

REC_DOCUMENTO voce(std::int32_t id)
{
    for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(registro()))
        if (d.ID == id)
            return d;
    ADD_FAILURE() << "no entry " << id;
    return {};
}

// An entry typed as the user types it, every field by its keys.
struct Voce {
    QString conto = QStringLiteral("310,2");
    QString riferimenti = QStringLiteral("MARZO");
    QString causale = QStringLiteral("F24 RITENUTE");
    QString importo = QStringLiteral("1500,25");
    int modalita = 1; // bonifico
    QString data = QStringLiteral("20/03/2024");
    QString inConto = IBAN;
    QString note = QStringLiteral("Erario");
};

void scriviVoce(TFACQ_TRIBUTI_ALTRO& f, const Voce& v)
{
    retypeText(f.DOUBL1, v.conto);
    retypeText(f.NUMSTR, v.riferimenti);
    retypeText(f.RAGSOC, v.causale);
    retypeText(f.DOUBL2, v.importo);
    if (v.modalita >= 0)
        chooseOption(*f.NUMPAR, v.modalita);
    f.DATDOC->setFocus();
    f.DATDOC->setText(v.data);
    f.DATPAR->setFocus(); // leaving the payment date of a new entry sets the value date
    f.COIBAN->setFocus();
    f.COIBAN->lineEdit()->selectAll();
    typeText(f.COIBAN->lineEdit(), v.inConto);
    retypeText(f.DENOM2, v.note);
}

// The image of a record whose numbers are 0 and whose texts are blank.
template <class R>
RecordImage immagineVuota(const Layout<R>& tracciato)
{
    RecordImage r(sizeof(R));
    for (const auto& campo : tracciato)
        if (campo.kind == FieldKind::Text)
            r.text(campo.offset, campo.capacity, "");
    return r;
}

// The register record of the entry of 20/03/2024 as it must be on the disk.
std::string voceAttesa(std::int32_t id)
{
    RecordImage r = immagineVuota(layoutDocumento());
    r.int32(0, id);
    r.int32(16, 19);
    r.real64(32, files::dayCountFromDate(QDate(2024, 3, 20)));
    r.text(44, 20, "MARZO");
    r.text(92, 16, "0123456");              // CODICE_FISCALE: characters 21 to 36
    r.text(112, 20, "IT60X054281110100000"); // PARTITA_IVA: characters 1 to 20
    r.text(133, 80, "F24 RITENUTE");
    r.text(214, 60, "Erario");
    r.int32(336, 1);
    r.real64(344, files::dayCountFromDate(QDate(2024, 3, 20)));
    r.real64(360, 310.2);
    r.real64(368, 1500.25);
    return r.bytes();
}

// General data all blank but the owner's id.
std::string generaliAttesi(std::int32_t id)
{
    RecordImage r = immagineVuota(layoutDatiDocumento());
    r.int32(4, id);
    return r.bytes();
}

template <class R>
std::string byteDi(const R& r)
{
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

// What the cleared form shows: account, its box, reference, reason, amount,
// mode, notes; then the two dates and "In conto", which stay.
std::string moduloPulito(TFACQ_TRIBUTI_ALTRO& f)
{
    return QStringList{f.DOUBL1->text(), f.DDOUBL1->text(), f.NUMSTR->text(), f.RAGSOC->text(), f.DOUBL2->text(),
                       QString::number(f.NUMPAR->itemIndex()), f.DENOM2->text()}
        .join(QLatin1Char('|'))
        .toStdString();
}

class Tributi : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_PURCHASES();
        semina();
    }
    void TearDown() override { ui::destroyForms(); }

    // "Modifica Tributi, altro": the entry chosen in the chooser of 2024 and
    // handed to the form, where `utente` acts; the form then left.
    void modifica(std::int32_t id, const std::function<void(TFACQ_TRIBUTI_ALTRO&)>& utente)
    {
        useFromMenu<TFACQ_SCEGLI>(
            forms, MODIFICA_TRIBUTI,
            [&](TFACQ_SCEGLI& s) {
                typeYear(s, QStringLiteral("2024"));
                chooseId(s, id);
                click(s.BCONF);
            },
            {.meanwhile = [&](DialogScript& d) {
                d.then<TFACQ_TRIBUTI_ALTRO>([&](TFACQ_TRIBUTI_ALTRO& f) {
                    activate(f);
                    utente(f);
                    if (f.isVisible())
                        click(f.BABBANDONA);
                });
            }});
    }

    TempFolder cartella;
    DialogScript forms;
    MessageScript messaggi;
};

TEST_F(Tributi, ConfirmingBeforeAnyKeySavesNothing)
{
    const auto prima = dataFiles(CARTELLA_BASE);
    const QString oggi = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    useFromMenu<TFACQ_TRIBUTI_ALTRO>(forms, AZIONE_TRIBUTI, [&](TFACQ_TRIBUTI_ALTRO& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Tributi, Oneri, Altro non deducibile nè detraibile"));
        EXPECT_EQ(f.DATDOC->text(), oggi);
        EXPECT_EQ(f.DATPAR->text(), oggi);
        QStringList conti;
        for (int i = 0; i < f.COIBAN->count(); ++i)
            conti << f.COIBAN->itemText(i);
        EXPECT_EQ(conti, (QStringList{QStringLiteral("IT02L1234512345123456789012"), QStringLiteral("CASSA")}));
        EXPECT_EQ(f.COIBAN->currentText(), QString());
        EXPECT_EQ(focusedControl(f), QStringLiteral("DOUBL1"));
        EXPECT_EQ(buttonsOutOfReach(f), QStringList());
        // a mode chosen is no key: the form is still as it was opened
        chooseOption(*f.NUMPAR, 1);
        click(f.BCONF);
        EXPECT_EQ(f.DDOUBL1->text(), NESSUN_PIANO);
        EXPECT_EQ(focusedControl(f), QStringLiteral("DOUBL1"));
        EXPECT_TRUE(f.isVisible());
    });
    EXPECT_EQ(messaggi.texts(), QStringList());
    EXPECT_EQ(dataFiles(CARTELLA_BASE), prima);
}

TEST_F(Tributi, ARefusalNamesTheFieldAndKeepsTheFormAndItsData)
{
    struct Caso {
        const char* nome;
        int modalita;
        QString data;
        QString valuta;
        QString messaggio;
        QString campo;
    };
    const Caso casi[] = {
        {"nessuna modalità", -1, QStringLiteral("20/03/2024"), {}, INDICA_MODALITA, QStringLiteral("NUMPAR")},
        {"data del pagamento impossibile", 0, QStringLiteral("31/02/2024"), QStringLiteral("20/03/2024"), DATA_ERRATA,
         QStringLiteral("DATDOC")},
        // a year whose folders the program does not keep
        {"anno fuori dagli archivi", 0, QStringLiteral("20/03/2040"), QStringLiteral("20/03/2040"), DATA_ERRATA,
         QStringLiteral("DATDOC")},
        {"data valuta incompleta", 0, QStringLiteral("20/03/2024"), QStringLiteral("20/03/20"), DATA_ERRATA,
         QStringLiteral("DATPAR")},
    };
    const auto prima = dataFiles(CARTELLA_BASE);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        MessageScript rifiuti;
        rifiuti.allowUnscripted();
        useFromMenu<TFACQ_TRIBUTI_ALTRO>(forms, AZIONE_TRIBUTI, [&](TFACQ_TRIBUTI_ALTRO& f) {
            Voce v;
            v.modalita = c.modalita;
            v.data = QStringLiteral("20/03/2024");
            scriviVoce(f, v);
            f.DATDOC->setText(c.data);
            if (!c.valuta.isEmpty())
                f.DATPAR->setText(c.valuta);
            click(f.BCONF);
            EXPECT_EQ(rifiuti.texts(), QStringList{c.messaggio});
            EXPECT_EQ(focusedControl(f), c.campo);
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(f.RAGSOC->text(), QStringLiteral("F24 RITENUTE"));
            EXPECT_EQ(f.DOUBL2->text(), QStringLiteral("1.500,25"));
            EXPECT_EQ(f.COIBAN->currentText(), IBAN);
        });
    }
    EXPECT_EQ(dataFiles(CARTELLA_BASE), prima);
}

// The account typed cannot be looked up: saved as 0 it would be lost, so the
// error box shows and nothing is written.
TEST_F(Tributi, AnAccountsTableThatCannotBeReadSavesNothing)
{
    QFile tabella(joinPath(CARTELLA_DATI_GEN, QStringLiteral("CAT_COSTI.TAB")));
    ASSERT_TRUE(tabella.open(QIODevice::Append));
    tabella.write("x", 1); // no longer a whole number of records
    tabella.close();
    const auto prima = dataFiles(CARTELLA_BASE);
    MessageScript errori;
    errori.allowUnscripted();
    useFromMenu<TFACQ_TRIBUTI_ALTRO>(forms, AZIONE_TRIBUTI, [&](TFACQ_TRIBUTI_ALTRO& f) {
        scriviVoce(f, Voce{});
        const int mostrati = errori.count(ui::MessageKind::RuntimeError);
        click(f.BCONF);
        EXPECT_EQ(errori.count(ui::MessageKind::RuntimeError), mostrati + 1);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.RAGSOC->text(), QStringLiteral("F24 RITENUTE"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("DOUBL1"));
    });
    EXPECT_EQ(dataFiles(CARTELLA_BASE), prima);
}

TEST_F(Tributi, TheSaveWritesTheRecordCutTwentyAndSixteenAndClearsTheFormForTheNext)
{
    useFromMenu<TFACQ_TRIBUTI_ALTRO>(forms, AZIONE_TRIBUTI, [&](TFACQ_TRIBUTI_ALTRO& f) {
        scriviVoce(f, Voce{});
        EXPECT_EQ(f.DDOUBL1->text(), QStringLiteral("Imposte e tasse"));
        EXPECT_EQ(f.DATPAR->text(), QStringLiteral("20/03/2024"));
        click(f.BCONF);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(moduloPulito(f), "|||||-1|");
        EXPECT_EQ(f.DATDOC->text(), QStringLiteral("20/03/2024"));
        EXPECT_EQ(f.DATPAR->text(), QStringLiteral("20/03/2024"));
        EXPECT_EQ(f.COIBAN->currentText(), IBAN);
        EXPECT_EQ(focusedControl(f), QStringLiteral("DOUBL1"));
        // the loading flag wants a key before the next entry
        const auto dopo = dataFiles(CARTELLA_BASE);
        chooseOption(*f.NUMPAR, 0);
        click(f.BCONF);
        EXPECT_EQ(dataFiles(CARTELLA_BASE), dopo);
    });
    EXPECT_EQ(messaggi.texts(), QStringList());

    EXPECT_EQ(ordine(), "1@16/02/2024:F24 IVA|2@16/03/2024:F24 IVA|3@20/03/2024:F24 RITENUTE");
    const REC_DOCUMENTO salvata = voce(3);
    REC_DOCUMENTO attesa{};
    std::memcpy(&attesa, voceAttesa(3).data(), sizeof attesa);
    EXPECT_EQ(byteDi(salvata), voceAttesa(3))
        << testing::PrintToString(campiDiversi(QByteArray::fromStdString(byteDi(salvata)), attesa, layoutDocumento()));
    const auto generali = files::readRecords<REC_DATI_DOCUMENTO>(fileVoce(3, "DGD"));
    ASSERT_EQ(generali.size(), 1u);
    EXPECT_EQ(byteDi(generali[0]), generaliAttesi(3));
    EXPECT_TRUE(QFile::exists(fileVoce(3, "DTT")));
    EXPECT_TRUE(readBytes(fileVoce(3, "DTT")).isEmpty());

    // shown joined again when the chooser hands it over
    modifica(3, [](TFACQ_TRIBUTI_ALTRO& f) {
        EXPECT_EQ(f.COIBAN->currentText(), IBAN);
        EXPECT_EQ(f.DOUBL1->text(), QStringLiteral("310,2"));
        EXPECT_EQ(f.DDOUBL1->text(), QStringLiteral("Imposte e tasse"));
        EXPECT_EQ(f.DOUBL2->text(), QStringLiteral("1.500,25"));
        EXPECT_EQ(f.NUMPAR->itemIndex(), 1);
    });
}

TEST_F(Tributi, CassaFillsInContoAndAPaymentDateSetsTheValueDateOfANewEntryOnly)
{
    useFromMenu<TFACQ_TRIBUTI_ALTRO>(forms, AZIONE_TRIBUTI, [&](TFACQ_TRIBUTI_ALTRO& f) {
        retypeText(f.RAGSOC, QStringLiteral("BOLLO AUTO"));
        chooseOption(*f.NUMPAR, 0);
        EXPECT_EQ(f.COIBAN->currentText(), QStringLiteral("CASSA"));
        f.DATDOC->setFocus();
        f.DATDOC->setText(QStringLiteral("05/04/2024"));
        f.DATPAR->setFocus();
        EXPECT_EQ(f.DATPAR->text(), QStringLiteral("05/04/2024"));
        f.DATPAR->setText(QStringLiteral("08/04/2024"));
        f.DENOM2->setFocus();
        EXPECT_EQ(f.DATPAR->text(), QStringLiteral("08/04/2024"));
        click(f.BCONF);
    });
    EXPECT_EQ(messaggi.texts(), QStringList());
    const REC_DOCUMENTO v = voce(3);
    EXPECT_EQ(v.PARTITA_IVA.text().trimmed(), QStringLiteral("CASSA"));
    EXPECT_EQ(v.SCADENZA_RATA_1, 0);
    EXPECT_EQ(v.SCADENZA_RATA_2, 0); // an empty amount is no refusal
    EXPECT_EQ(files::formatDayCount(v.DATA_COLLEGATA), QStringLiteral("08/04/2024"));

    // a stored entry keeps its value date when its payment date changes
    modifica(1, [](TFACQ_TRIBUTI_ALTRO& f) {
        EXPECT_EQ(f.DATPAR->text(), QStringLiteral("17/02/2024"));
        f.DATDOC->setFocus();
        f.DATDOC->setText(QStringLiteral("19/02/2024"));
        f.DATPAR->setFocus();
        EXPECT_EQ(f.DATPAR->text(), QStringLiteral("17/02/2024"));
    });
}

TEST_F(Tributi, EntriesOfOneDayStayInTheOrderTheyWereTyped)
{
    useFromMenu<TFACQ_TRIBUTI_ALTRO>(forms, AZIONE_TRIBUTI, [&](TFACQ_TRIBUTI_ALTRO& f) {
        for (const char* causale : {"PRIMA", "SECONDA", "TERZA"}) {
            Voce v;
            v.causale = QString::fromLatin1(causale);
            v.data = QStringLiteral("16/03/2024");
            scriviVoce(f, v);
            click(f.BCONF);
        }
    });
    EXPECT_EQ(messaggi.texts(), QStringList());
    EXPECT_EQ(ordine(), "1@16/02/2024:F24 IVA|2@16/03/2024:F24 IVA|3@16/03/2024:PRIMA|4@16/03/2024:SECONDA|"
                        "5@16/03/2024:TERZA");
}

TEST_F(Tributi, AnEntryModifiedFromTheChooserStaysWhenTheNextEntryIsConfirmed)
{
    modifica(1, [](TFACQ_TRIBUTI_ALTRO& f) {
        EXPECT_EQ(f.NUMSTR->text(), QStringLiteral("GENNAIO"));
        EXPECT_EQ(f.RAGSOC->text(), QStringLiteral("F24 IVA"));
        EXPECT_EQ(f.DOUBL2->text(), QStringLiteral("1.234,5"));
        EXPECT_EQ(f.DATDOC->text(), QStringLiteral("16/02/2024"));
        EXPECT_EQ(f.COIBAN->currentText(), QStringLiteral("IT02L1234512345123456789012"));
        EXPECT_EQ(f.DENOM2->text(), QStringLiteral("ERARIO"));
        chooseOption(*f.NUMPAR, 3); // RID
        f.DATPAR->setFocus();
        f.DATPAR->setText(QStringLiteral("18/02/2024"));
        click(f.BCONF);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(moduloPulito(f), "|||||-1|");
        Voce nuova;
        nuova.causale = QStringLiteral("DIRITTI CAMERALI");
        scriviVoce(f, nuova);
        click(f.BCONF);
        EXPECT_TRUE(f.isVisible());
    });
    EXPECT_EQ(messaggi.texts(), QStringList());
    EXPECT_EQ(ordine(), "1@16/02/2024:F24 IVA|2@16/03/2024:F24 IVA|3@20/03/2024:DIRITTI CAMERALI");
    const REC_DOCUMENTO modificata = voce(1);
    EXPECT_EQ(modificata.NUMERO_COLLEGATO, 3);
    EXPECT_EQ(files::formatDayCount(modificata.DATA_COLLEGATA), QStringLiteral("18/02/2024"));
    EXPECT_EQ(modificata.SCADENZA_RATA_2, 1234.5);
    EXPECT_EQ(modificata.CODICE_FISCALE.text().trimmed(), QStringLiteral("6789012"));
}

TEST_F(Tributi, AFailingWriteOfAModificationLeavesEveryFileAndTheFormWithItsData)
{
    std::vector<bool> aperta;
    std::vector<QString> causali;
    expectEveryFailingStepLeavesTheFiles(semina, [&](const std::function<void()>& primaDiScrivere) {
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_PURCHASES();
        int passi = 0;
        modifica(1, [&](TFACQ_TRIBUTI_ALTRO& f) {
            retypeText(f.RAGSOC, QStringLiteral("F24 IVA SALDO"));
            f.DATDOC->setFocus();
            f.DATDOC->setText(QStringLiteral("20/02/2024"));
            f.BCONF->setFocus();
            passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
            aperta.push_back(f.isVisible());
            causali.push_back(f.RAGSOC->text());
        });
        ui::destroyForms();
        return passi;
    });
    ASSERT_FALSE(aperta.empty());
    // the run without a failure clears the form; a failure keeps what was typed
    EXPECT_EQ(causali.front(), QString());
    for (std::size_t i = 0; i < aperta.size(); ++i) {
        EXPECT_TRUE(aperta[i]) << "step " << i;
        if (i > 0) {
            EXPECT_EQ(causali[i], QStringLiteral("F24 IVA SALDO")) << "failing step " << i;
        }
    }
}

} // namespace test_tributi
