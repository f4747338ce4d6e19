// The carrier's shipping file: the line of one document field by field, and the
// form opened as the multiple printing opens it (TEMP SPEDIZIONE.DAT written,
// the company header loaded): the list and the file name it shows, the loading
// place kept in LUOGOCARICO.DAT, the file written whole by CONFERMA, nothing by
// "Abbandona" or by an unreadable consignment date, and no earlier file replaced.

#include "transport/UDOC_FILE_SPEDIZIONE.h"
#include "transport/UFORMS_TRANSPORT.h"
#include "transport/UKIT_FILE_SPEDIZIONE.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Form.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Golden.h"
#include "tests/support/Keyboard.h"
#include "tests/support/RecordImage.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace test_file_spedizione {

// The clock is read again at each call, and the result is in the same day count the form's
// AFFIDAMENTO returns, so the two can be compared directly.
double oggi()
{
    return files::dayCountFromDate(QDate::currentDate());
}

// The characters `da` to `a` (from 1) of a line.
std::string campo(const std::string& riga, int da, int a)
{
    // Both ends are included and count from 1, as in a record layout: campo(riga, 18, 25) takes
    // substr(17, 8). substr throws when the start lies beyond the end of the string, so the length
    // of a line is asserted before its fields are read.
    return riga.substr(static_cast<std::size_t>(da - 1), static_cast<std::size_t>(a - da + 1));
}

std::string conSpazi(const std::string& testo, std::size_t larghezza)
{
    // testo must not be longer than larghezza: the subtraction is unsigned and would wrap to a
    // huge count. conSpazi("125", 16) gives the three digits and 13 blanks.
    return testo + std::string(larghezza - testo.size(), ' ');
}

// The sender of the shipment. Street and number are separate fields here and are joined in the
// line, "VIA DEI LUPPOLI 12" in columns 102 to 137. SetUp writes the same record to disk as the
// company header.
REC_SEDE intestazione()
{
    return sede(0, QStringLiteral("BIRRIFICIO TORVENAL SRL"), [](REC_SEDE& s) {
        s.INDIRI = "VIA DEI LUPPOLI";
        s.NUMCIV = "12";
        s.CODPST = "12051";
        s.LOCALI = "ALBA";
        s.PROVIN = "CN";
    });
}

// The street number is part of INDIRI, because the form edits five texts for this place and none
// of them is a number of its own.
REC_SEDE luogoCarico()
{
    return sede(0, QStringLiteral("MAGAZZINO DI BRA"), [](REC_SEDE& s) {
        s.INDIRI = "CORSO LANGHE 5";
        s.CODPST = "12042";
        s.LOCALI = "BRA";
        s.PROVIN = "CN";
    });
}

// The party's seat supplies its contacts to the line; name and address of the consignee come from
// the document, so no address is set here.
REC_SEDE sedeCliente()
{
    return sede(0, QStringLiteral("BAR ROSSI"), [](REC_SEDE& s) {
        s.TELEFO = "0173 44556";
        s.CELLUL = "333 1234567";
        s.E_MAIL = "bar.rossi@esempio.it";
    });
}

// A document as the multiple printing leaves it for the carrier file.
REC_DATI_DOCUMENTO spedito(std::int32_t numero, std::int32_t ditta, const QString& nome,
                           const Campi<REC_DATI_DOCUMENTO>& altri = {})
{
    // The defaults make a complete document and altri runs last, so a test can override any of
    // them. An empty altri is skipped, since calling an empty function would throw.
    return datiDocumento([&](REC_DATI_DOCUMENTO& d) {
        d.NUMERO_RIFERITO = numero;
        d.DATA_RIFERITA = giorno(2026, 12, 3);
        // The number of the party whose legal seat is looked up. The fixture writes a seat file
        // for party 1 and none for party 2, which gives one document with contacts and one
        // without.
        d.RISERVATO_1504 = ditta;
        // In the line this name is the consignee's, from column 340, and the form's list shows it
        // after the document number.
        d.VETTORE = nome;
        d.INDIRIZZO = "VIA ROMA";
        d.NUMERO_CIVICO = "3";
        d.CAP = "14100";
        d.LOCALITA = "ASTI";
        d.PROVINCIA = "AT";
        d.NAZIONE = "IT";
        d.NUMERO_COLLI = 7;
        d.PESO_LORDO = 12.5;
        d.PORTO = "FRANCO";
        if (altri)
            altri(d);
    });
}

// Each case changes the document, the loading place, the consignee's seat or the
// consignment date of a plain line, and names the field it shows in.
TEST(RigaSpedizione, EachFieldHoldsWhatTheCarrierReadsThere)
{
    // cambia alters the three inputs in place before the line is built. atteso covers the full
    // width from da to a, so the padding is checked together with the text.
    struct Caso {
        const char* nome;
        std::function<void(REC_DATI_DOCUMENTO&, dati::DatiSpedizione&, std::optional<REC_SEDE>&)> cambia;
        int da;
        int a;
        std::string atteso;
    };
    const std::string mail = "bar.rossi@esempio.it";
    const auto nulla = [](REC_DATI_DOCUMENTO&, dati::DatiSpedizione&, std::optional<REC_SEDE>&) {};
    // The optional is dereferenced without a test, which holds because the loop fills the seat
    // before each case runs.
    const auto senzaTelefoni = [](REC_DATI_DOCUMENTO&, dati::DatiSpedizione&, std::optional<REC_SEDE>& s) {
        s->TELEFO.blank();
        s->CELLUL.blank();
    };
    // The positions are those of the finished line. The weights 12.5 and 13.5 belong together:
    // rounding halves up would turn 12.5 into 13, and cutting the decimals would turn 13.5 into
    // 13, so only halves to even satisfies both. The missing loading province is read from 320,
    // where the two province letters stand, to 339, the end of the country, because both must go
    // blank together.
    const Caso casi[] = {
        {"the number, left-aligned", nulla, 2, 17, conSpazi("125", 16)},
        {"the document date", nulla, 18, 25, "20261203"},
        {"a consignment today", nulla, 26, 33, "00000000"},
        {"a consignment tomorrow",
         [](REC_DATI_DOCUMENTO&, dati::DatiSpedizione& s, std::optional<REC_SEDE>&) { s.affidamento += 1; }, 26, 33,
         files::dateFromDayCount(oggi() + 1).toString(QStringLiteral("yyyyMMdd")).toStdString()},
        {"the sender's street and number", nulla, 102, 137, conSpazi("VIA DEI LUPPOLI 12", 36)},
        {"the sender's country", nulla, 185, 202, conSpazi("IT", 18)},
        {"the loading place's country with its province", nulla, 322, 339, conSpazi("IT", 18)},
        {"no loading province, no country",
         [](REC_DATI_DOCUMENTO&, dati::DatiSpedizione& s, std::optional<REC_SEDE>&) { s.luogoCarico.PROVIN.blank(); },
         320, 339, std::string(20, ' ')},
        {"the consignee's street and number", nulla, 376, 411, conSpazi("VIA ROMA 3", 36)},
        {"a name longer than its field is cut",
         [](REC_DATI_DOCUMENTO& d, dati::DatiSpedizione&, std::optional<REC_SEDE>&) {
             // The field is 36 characters wide, 340 to 375. The case reads one column more, so the
             // final V is the start of "VIA ROMA 3" and shows that the long name did not push the
             // street along.
             d.VETTORE = "ENOTECA E BIRRERIA DEL CENTRO STORICO DI ASTI";
         },
         340, 376, "ENOTECA E BIRRERIA DEL CENTRO STORIC" + std::string("V")},
        {"a control character goes as a blank",
         [](REC_DATI_DOCUMENTO& d, dati::DatiSpedizione&, std::optional<REC_SEDE>&) {
             // One blank for each control character: the tab gives one, CR and LF give two, hence
             // the double blank before ASTI. A raw LF left in the name would break the line in two
             // for whoever splits the file on line ends.
             d.VETTORE.setBytes("BAR\tROSSI\r\nASTI");
         },
         340, 375, conSpazi("BAR ROSSI  ASTI", 36)},
        {"no delivery address: the destination blank",
         [](REC_DATI_DOCUMENTO& d, dati::DatiSpedizione&, std::optional<REC_SEDE>&) {
             // A destination line and a town are set, but RESA_INDIRIZZO stays blank, and that is
             // enough to leave all 121 columns from 477 to 597 blank.
             d.DESTINAZIONE[0] = "BAR ROSSI - DEHORS";
             d.RESA_LOCALITA = "ASTI";
         },
         477, 597, std::string(121, ' ')},
        {"a delivery address: its first destination line",
         [](REC_DATI_DOCUMENTO& d, dati::DatiSpedizione&, std::optional<REC_SEDE>&) {
             // With a delivery street present, the first destination line fills 477 to 512 and
             // street with number fills 513 to 548.
             d.DESTINAZIONE[0] = "BAR ROSSI - DEHORS";
             d.RESA_INDIRIZZO = "PIAZZA ALFIERI";
             d.RESA_NUMERO_CIVICO = "1";
         },
         477, 548, conSpazi("BAR ROSSI - DEHORS", 36) + conSpazi("PIAZZA ALFIERI 1", 36)},
        {"7 packages in six digits", nulla, 598, 603, "000007"},
        {"7 packages in four digits", nulla, 836, 867, conSpazi("0007", 32)},
        {"a longer number of packages keeps its first six digits",
         [](REC_DATI_DOCUMENTO& d, dati::DatiSpedizione&, std::optional<REC_SEDE>&) { d.NUMERO_COLLI = 1234567; },
         598, 603, "123456"},
        {"a weight of 12.5 rounds to the even 12", nulla, 604, 609, "000012"},
        {"a weight of 13.5 rounds to the even 14",
         [](REC_DATI_DOCUMENTO& d, dati::DatiSpedizione&, std::optional<REC_SEDE>&) { d.PESO_LORDO = 13.5; }, 604,
         609, "000014"},
        {"a weight above a half rounds up",
         [](REC_DATI_DOCUMENTO& d, dati::DatiSpedizione&, std::optional<REC_SEDE>&) { d.PESO_LORDO = 12.51; }, 604,
         609, "000013"},
        {"carriage FRANCO", nulla, 801, 835, conSpazi("PP", 35)},
        {"carriage ASSEGNATO",
         [](REC_DATI_DOCUMENTO& d, dati::DatiSpedizione&, std::optional<REC_SEDE>&) { d.PORTO = "ASSEGNATO"; }, 801,
         835, conSpazi("PD", 35)},
        {"the contacts with telephone and mobile", nulla, 658, 785,
         conSpazi("TEL. 0173 44556 333 1234567 " + mail, 128)},
        {"no telephone nor mobile: two blanks before the e-mail", senzaTelefoni, 658, 785, conSpazi("  " + mail, 128)},
        {"the telephone", nulla, 1585, 1604, conSpazi("0173 44556", 20)},
        {"the mobile when there is no telephone",
         [](REC_DATI_DOCUMENTO&, dati::DatiSpedizione&, std::optional<REC_SEDE>& s) { s->TELEFO.blank(); }, 1585,
         1604, conSpazi("333 1234567", 20)},
        {"the e-mail", nulla, 1331, 1584, conSpazi(mail, 254)},
        {"no seat: no contacts",
         [](REC_DATI_DOCUMENTO&, dati::DatiSpedizione&, std::optional<REC_SEDE>& s) { s.reset(); }, 658, 785,
         std::string(128, ' ')},
        {"no seat: no e-mail nor telephone",
         [](REC_DATI_DOCUMENTO&, dati::DatiSpedizione&, std::optional<REC_SEDE>& s) { s.reset(); }, 1331, 1604,
         std::string(274, ' ')},
    };
    for (const Caso& caso : casi) {
        // Adds the case name to a failure, as the expectation below is the same source line for
        // the whole table.
        SCOPED_TRACE(caso.nome);
        // Document, shipping data and seat are built anew for each case, so a change made by one
        // cannot reach the next.
        REC_DATI_DOCUMENTO documento = spedito(125, 1, QStringLiteral("BAR ROSSI"));
        // Both dates start at today, which gives zeros in columns 26 to 33; the case that adds 1
        // to affidamento makes them differ and the date appears. The seats go in trimmed, as apri
        // trims INTESTAZIONE before the form opens.
        dati::DatiSpedizione dati{dati::trimmed(intestazione()), dati::trimmed(luogoCarico()), oggi(), oggi()};
        std::optional<REC_SEDE> sedeDestinatario = dati::trimmed(sedeCliente());
        caso.cambia(documento, dati, sedeDestinatario);
        const std::string riga = dati::RIGA_SPEDIZIONE(documento, dati, sedeDestinatario);
        // 1604 is also the last column of the telephone field, 1585 to 1604. The assertion ends
        // the test on a line of another length, before campo could read past its end.
        ASSERT_EQ(riga.size(), 1604u);
        EXPECT_EQ(campo(riga, caso.da, caso.a), caso.atteso);
    }
}

// Each test gets a new fixture object and with it a new temporary folder, so files written by one
// test are not found by another. SetUp lays down the header, one legal seat and two documents;
// apri then opens the form on them.
class FileSpedizione : public testing::Test {
protected:
    void SetUp() override
    {
        // The forms are registered first because the tests open theirs by name through
        // MOSTRA_FORM.
        REGISTRA_FORMS_TRANSPORT();
        files::writeRecords(PERCORSO_INTESTAZIONE(), std::vector<REC_SEDE>{intestazione()});
        files::writeRecords(PERCORSO_SEDE_LEGALE(1), std::vector<REC_SEDE>{sedeCliente()});
        // The order of the records matters: the form's list and the lines of the file are both
        // expected to follow it, 125 before 126.
        files::writeRecords(dati::PERCORSO_SPEDIZIONE(),
                            std::vector<REC_DATI_DOCUMENTO>{
                                spedito(125, 1, QStringLiteral("BAR ROSSI")),
                                spedito(126, 2, QStringLiteral("ALBERGO BIANCHI"),
                                        [](REC_DATI_DOCUMENTO& d) { d.LOCALITA = "CANELLI"; })});
    }
    void TearDown() override { ui::destroyForms(); }

    // The form opened as the multiple printing opens it, driven by `utente`.
    void apri(const std::function<void(TFDOC_FILE_SPEDIZIONE&)>& utente)
    {
        // Header loaded and trimmed at each opening, before the form is shown, so a test that
        // opens the form several times starts from the same INTESTAZIONE.
        CARICA_INTESTAZIONE();
        TOGLI_SPAZI_SEDE(INTESTAZIONE);
        // Set inside the script: if the form did not open, the expectations in utente would be
        // skipped silently and the test would pass without checking anything.
        bool aperta = false;
        DialogScript script;
        // The lambda holds references to locals of apri, which is sound because it runs while
        // MOSTRA_FORM below has not yet returned.
        script.then<TFDOC_FILE_SPEDIZIONE>([&](TFDOC_FILE_SPEDIZIONE& f) {
            aperta = true;
            activate(f);
            utente(f);
            // Closes a form the test left open, so that MOSTRA_FORM can return. It also runs after
            // a failed ASSERT in utente, since an ASSERT inside a lambda leaves just that lambda.
            if (f.isVisible())
                click(f.BABBANDONA);
        });
        MOSTRA_FORM(QStringLiteral("FDOC_FILE_SPEDIZIONE"));
        EXPECT_TRUE(aperta);
    }

    static QStringList fileScritti()
    {
        // Sorted by name, which for names made of a 14-digit time stamp is also the order of time:
        // the last entry is the newest. A folder not yet created gives an empty list.
        return QDir(dati::CARTELLA_SPEDIZIONI()).entryList(QDir::Files, QDir::Name);
    }

    static QString nomeMostrato(const TFDOC_FILE_SPEDIZIONE& f)
    {
        // Cuts the prefix by its length without checking that it is there. What remains is the
        // full path, ready for readBytes.
        return f.Label1->text().mid(QStringLiteral("NOME DEL FILE: ").size());
    }

    TempFolder cartella;
};

TEST_F(FileSpedizione, OpensWithTheListTheNameAndTodayAndConfirmWritesALineADocument)
{
    QString nome;
    apri([&](TFDOC_FILE_SPEDIZIONE& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Genera il File per la spedizione"));
        EXPECT_EQ(f.Memo1->toPlainText(),
                  QStringLiteral("DOC. n. 125 BAR ROSSI ASTI\nDOC. n. 126 ALBERGO BIANCHI CANELLI"));
        ASSERT_TRUE(f.Label1->text().startsWith(QStringLiteral("NOME DEL FILE: ")));
        // Kept outside the lambda because the confirmation closes the form, and the file is read
        // by this name afterwards.
        nome = nomeMostrato(f);
        // Both sides are made absolute, so a difference in the way the folder is written does not
        // count.
        EXPECT_EQ(QFileInfo(nome).absolutePath(), QFileInfo(dati::CARTELLA_SPEDIZIONI()).absoluteFilePath());
        EXPECT_TRUE(QFileInfo(nome).fileName().contains(QRegularExpression(QStringLiteral("^\\d{14}\\.txt$"))));
        EXPECT_EQ(f.AFFIDAMENTO->dayCount(), oggi());
        EXPECT_EQ(focusedControl(f), QStringLiteral("AFFIDAMENTO"));
        EXPECT_EQ(f.ORAGSOC->text(), QString()) << "no loading place yet";
        EXPECT_EQ(buttonsOutOfReach(f), QStringList());
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible()) << "the confirmation closes the form";
    });
    const QByteArray scritto = readBytes(nome);
    // The LF after the second line leaves an empty third piece, so three pieces mean two lines,
    // each properly ended. The split removes the LF but leaves the CR.
    const QList<QByteArray> righe = scritto.split('\n');
    ASSERT_EQ(righe.size(), 3) << "two lines, each ended";
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(righe[i].size(), 1605) << "1,604 characters and CR";
        EXPECT_TRUE(righe[i].endsWith('\r'));
    }
    // Also fixes the start of the line: T in column 1, then the number left-aligned from column 2.
    EXPECT_TRUE(righe[1].startsWith("T126 ")) << "the documents in their order";
    EXPECT_FALSE(files::fileExists(dati::PERCORSO_LUOGO_CARICO())) << "no loading place typed, none kept";
    EXPECT_FALSE(files::fileExists(PERCORSO_SEDI_OPERATIVE(1))) << "no operating seat file created";
    EXPECT_FALSE(files::fileExists(PERCORSO_SEDI_OPERATIVE(2)));
}

TEST_F(FileSpedizione, AbandonWritesNothing)
{
    files::writeRecords(dati::PERCORSO_LUOGO_CARICO(), std::vector<REC_SEDE>{luogoCarico()});
    // Taken after the loading place is written, so its content is part of the comparison.
    const auto prima = dataFiles(cartella.path());
    apri([&](TFDOC_FILE_SPEDIZIONE& f) {
        // The typed name must be lost: an edit reaches LUOGOCARICO.DAT through the confirmation,
        // not while typing.
        retypeText(f.ORAGSOC, QStringLiteral("DEPOSITO DI NIZZA"));
        click(f.BABBANDONA);
    });
    EXPECT_EQ(dataFiles(cartella.path()), prima);
    EXPECT_EQ(fileScritti(), QStringList());
}

// Without the documents of the multiple printing there is nothing to ship: the
// error box, the form closed, nothing written.
TEST_F(FileSpedizione, WithoutTheDocumentsToShipTheFormShowsTheErrorAndCloses)
{
    files::removeFile(dati::PERCORSO_SPEDIZIONE());
    // The snapshot follows the removal, so the missing document file counts as the starting state.
    const auto prima = dataFiles(cartella.path());
    MessageScript messaggi;
    // No answer is prepared for the error box; the script records it and the count is checked at
    // the end.
    messaggi.allowUnscripted();
    DialogScript script;
    script.then<TFDOC_FILE_SPEDIZIONE>([](TFDOC_FILE_SPEDIZIONE& f) {
        activate(f);
        // Lets a close still waiting in the event queue take effect before the visibility is read.
        // apri is not used here because its user steps expect a form that stays open.
        QCoreApplication::processEvents();
        EXPECT_FALSE(f.isVisible());
    });
    MOSTRA_FORM(QStringLiteral("FDOC_FILE_SPEDIZIONE"));
    EXPECT_EQ(messaggi.requests().size(), 1u);
    EXPECT_EQ(dataFiles(cartella.path()), prima);
    EXPECT_EQ(fileScritti(), QStringList());
}

// A file standing where the shipping folder should be: the confirmation says in
// Italian why nothing was written, the form stays open.
TEST_F(FileSpedizione, AShippingFolderThatCannotBeMadeIsToldInItalian)
{
    // A plain file takes the folder's path, so the folder cannot be created. Its single byte is
    // read back at the end to show that it was not replaced or removed.
    writeBytesFile(dati::CARTELLA_SPEDIZIONI(), "x");
    MessageScript messaggi;
    messaggi.allowUnscripted();
    apri([&](TFDOC_FILE_SPEDIZIONE& f) {
        click(f.BCONF);
        // After the failure the user can still act on the form; apri then leaves it with
        // BABBANDONA.
        EXPECT_TRUE(f.isVisible());
    });
    ASSERT_EQ(messaggi.texts().size(), 1);
    EXPECT_EQ(messaggi.texts()[0],
              QStringLiteral("ERRORE DI SCRITTURA DEI DATI, NESSUNA MODIFICA È STATA REGISTRATA: impossibile creare "
                             "la cartella %1: al suo posto c'è un file")
                  .arg(QDir::toNativeSeparators(dati::CARTELLA_SPEDIZIONI())));
    EXPECT_EQ(readBytes(dati::CARTELLA_SPEDIZIONI()), QByteArray("x"));
}

// An unreadable consignment date is refused with its message, the focus back on
// it, the form open and nothing written; a readable one then writes.
TEST_F(FileSpedizione, AnUnreadableConsignmentDateRefusesConfirmation)
{
    const auto prima = dataFiles(cartella.path());
    MessageScript messaggi;
    messaggi.allowUnscripted();
    apri([&](TFDOC_FILE_SPEDIZIONE& f) {
        retypeText(f.ORAGSOC, QStringLiteral("DEPOSITO DI NIZZA"));
        // Day, month, year without separators: 31 February 2026, eight digits of the right shape
        // but no such day. The later 28022026 is the last day of that month.
        retypeText(f.AFFIDAMENTO, QStringLiteral("31022026"));
        click(f.BCONF);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(focusedControl(f), QStringLiteral("AFFIDAMENTO"));
        // The loading place was typed before the bad date, so unchanged files show that the date
        // is checked before either file is written.
        EXPECT_EQ(dataFiles(cartella.path()), prima);
        EXPECT_EQ(fileScritti(), QStringList());
        retypeText(f.AFFIDAMENTO, QStringLiteral("28022026"));
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    ASSERT_FALSE(messaggi.texts().isEmpty());
    EXPECT_EQ(messaggi.texts().front(),
              QStringLiteral("Data di affidamento merce al corriere errata: nessun file è stato generato"));
    ASSERT_EQ(fileScritti().size(), 1);
    const QByteArray riga = readBytes(files::joinPath(dati::CARTELLA_SPEDIZIONI(), fileScritti().front()));
    // mid counts from 0: 25 for 8 characters is columns 26 to 33, the consignment date.
    EXPECT_EQ(riga.mid(25, 8), QByteArray("20260228"));
}

// The loading place's disk image: the five fields the form edits, every other
// text blank, the telephone and the seat number the file held kept.
std::string immagineLuogo(const std::string& nome, const std::string& indirizzo, const std::string& cap,
                          const std::string& localita, const std::string& provincia)
{
    struct Testo {
        std::size_t at, capacita;
    };
    // Pairs of offset and capacity in bytes. Consecutive texts usually stand one byte apart, as 68
    // + 80 = 148 and the next at 149. A change in the layout of REC_SEDE must be carried over here
    // by hand, because the image is deliberately not built from the type.
    static const Testo testi[] = {{16, 16},  {33, 2},   {36, 20},   {57, 10},   {68, 80},   {149, 60},
                                  {210, 20}, {231, 30}, {262, 60},  {323, 8},   {332, 10},  {343, 60},
                                  {404, 2},  {407, 2},  {410, 25},  {436, 25},  {462, 25},  {488, 120},
                                  {609, 120}, {730, 120}, {851, 60}, {912, 4},  {932, 34},  {967, 11},
                                  {979, 250}, {1230, 100}, {1331, 100}, {1432, 20}, {1453, 1}};
    RecordImage r(1536);
    // Blanks go into all texts first and the real values after; in the other order the blanks
    // would wipe them out.
    for (const Testo& t : testi)
        r.text(t.at, t.capacita, "");
    // The number and the telephone are not shown by the form, so finding them again after a
    // confirmation proves that the record read was updated and not built anew.
    r.int32(0, 3);
    r.text(410, 25, "0172 998877");
    r.text(68, 80, nome);
    r.text(262, 60, indirizzo);
    r.text(332, 10, cap);
    r.text(343, 60, localita);
    r.text(404, 2, provincia);
    return r.bytes();
}

TEST_F(FileSpedizione, TheLoadingPlaceIsReadShownAndRewrittenOnlyWithAName)
{
    // The same builder makes the input and the expected result, so the comparisons below are byte
    // for byte over the whole record.
    const std::string letto = immagineLuogo("MAGAZZINO DI BRA", "CORSO LANGHE 5", "12042", "BRA", "CN");
    writeBytesFile(dati::PERCORSO_LUOGO_CARICO(), QByteArray::fromStdString(letto));

    // shown as read, and confirmed as shown: the same bytes back
    apri([&](TFDOC_FILE_SPEDIZIONE& f) {
        EXPECT_EQ(f.ORAGSOC->text(), QStringLiteral("MAGAZZINO DI BRA"));
        EXPECT_EQ(f.OINDIRI->text(), QStringLiteral("CORSO LANGHE 5"));
        EXPECT_EQ(f.OCODPST->text(), QStringLiteral("12042"));
        EXPECT_EQ(f.OLOCALI->text(), QStringLiteral("BRA"));
        EXPECT_EQ(f.OPROVIN->text(), QStringLiteral("CN"));
        click(f.BCONF);
    });
    EXPECT_EQ(readBytes(dati::PERCORSO_LUOGO_CARICO()).toStdString(), letto);
    // Clears the first run's file, so that the next one is alone in the folder and can be taken as
    // the first entry.
    for (const QString& scritto : fileScritti())
        files::removeFile(files::joinPath(dati::CARTELLA_SPEDIZIONI(), scritto));

    // a blank name leaves the file, the lines take it as read
    apri([&](TFDOC_FILE_SPEDIZIONE& f) {
        // The town is changed as well, to show that a blank name sets aside the other typed fields
        // too: the line still carries BRA, not NIZZA.
        retypeText(f.ORAGSOC, QString());
        retypeText(f.OLOCALI, QStringLiteral("NIZZA"));
        click(f.BCONF);
    });
    EXPECT_EQ(readBytes(dati::PERCORSO_LUOGO_CARICO()).toStdString(), letto);
    ASSERT_EQ(fileScritti().size(), 1);
    const std::string primo = readBytes(files::joinPath(dati::CARTELLA_SPEDIZIONI(), fileScritti()[0])).toStdString();
    EXPECT_EQ(campo(primo, 203, 238), conSpazi("MAGAZZINO DI BRA", 36));
    EXPECT_EQ(campo(primo, 275, 310), conSpazi("BRA", 36));

    // with a name: the five fields into the record as read, the rest kept
    apri([&](TFDOC_FILE_SPEDIZIONE& f) {
        retypeText(f.ORAGSOC, QStringLiteral("DEPOSITO DI NIZZA"));
        retypeText(f.OINDIRI, QStringLiteral("STRADA CANELLI 40"));
        retypeText(f.OCODPST, QStringLiteral("14049"));
        retypeText(f.OLOCALI, QStringLiteral("NIZZA MONFERRATO"));
        retypeText(f.OPROVIN, QStringLiteral("AT"));
        click(f.BCONF);
    });
    EXPECT_EQ(readBytes(dati::PERCORSO_LUOGO_CARICO()).toStdString(),
              immagineLuogo("DEPOSITO DI NIZZA", "STRADA CANELLI 40", "14049", "NIZZA MONFERRATO", "AT"));
    // The file of the previous run is still there. The new one is second in name order even if
    // both runs fall in the same second, because a taken name moves on to a later stamp.
    ASSERT_EQ(fileScritti().size(), 2);
    const std::string secondo = readBytes(files::joinPath(dati::CARTELLA_SPEDIZIONI(), fileScritti()[1])).toStdString();
    EXPECT_EQ(campo(secondo, 203, 238), conSpazi("DEPOSITO DI NIZZA", 36));
    EXPECT_EQ(campo(secondo, 320, 339), conSpazi("AT", 2) + conSpazi("IT", 18));
}

TEST_F(FileSpedizione, AMissingLoadingPlaceIsCreatedAtTheFirstConfirmationWithAName)
{
    apri([&](TFDOC_FILE_SPEDIZIONE& f) {
        retypeText(f.ORAGSOC, QStringLiteral("MAGAZZINO DI BRA"));
        click(f.BCONF);
    });
    const std::vector<REC_SEDE> scritto = files::readRecords<REC_SEDE>(dati::PERCORSO_LUOGO_CARICO());
    ASSERT_EQ(scritto.size(), 1u);
    // The text comes back at its full width of 80, so the expected name is padded. The town nobody
    // typed is 60 blanks.
    EXPECT_EQ(scritto[0].RAGSOC.text(), QStringLiteral("MAGAZZINO DI BRA").leftJustified(80));
    EXPECT_EQ(scritto[0].LOCALI.text(), QString(60, QLatin1Char(' ')));
}

// Another run that wrote the file of the name shown meanwhile (the same second)
// keeps it: this run's file takes the next free second.
TEST_F(FileSpedizione, AFileOfTheSameSecondIsNeverReplaced)
{
    QString nome;
    apri([&](TFDOC_FILE_SPEDIZIONE& f) {
        nome = nomeMostrato(f);
        // The folder is not there before a first confirmation, so it must be made before the file
        // can be planted. This happens while the form is open, after the name was chosen and
        // before CONFERMA uses it.
        files::ensureFolderTree(dati::CARTELLA_SPEDIZIONI());
        writeBytesFile(nome, "PRIMA CORSA\r\n");
        click(f.BCONF);
    });
    EXPECT_EQ(readBytes(nome), QByteArray("PRIMA CORSA\r\n"));
    const QStringList scritti = fileScritti();
    ASSERT_EQ(scritti.size(), 2);
    // The stamp is advanced as a time, not as a number: from 20261203105959 the next second is
    // 20261203110000, while adding 1 to the digits would give a second 60.
    const QDateTime primo = QDateTime::fromString(QFileInfo(nome).completeBaseName(), QStringLiteral("yyyyMMddHHmmss"));
    EXPECT_EQ(scritti[1], primo.addSecs(1).toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".txt"));
    // Two documents of 1604 characters plus CR and LF: 2 x 1606 = 3212 bytes.
    EXPECT_EQ(readBytes(files::joinPath(dati::CARTELLA_SPEDIZIONI(), scritti[1])).size(), 2 * 1606);
}

// The consignee's contacts come from the party's legal seat, whatever
// destination deposit the document names; no operating-seat file is made.
TEST_F(FileSpedizione, TheConsigneesContactsAreThoseOfItsLegalSeat)
{
    // Seat 4 matches the TIPO_ATTO of the documents below, so a lookup by deposit would find 0141
    // 000000 and the test would fail.
    files::writeRecords(PERCORSO_SEDI_OPERATIVE(1), std::vector<REC_SEDE>{sede(4, QStringLiteral("DEHORS"), [](REC_SEDE& s) {
                                                         s.TELEFO = "0141 000000";
                                                         s.E_MAIL = "dehors@esempio.it";
                                                     })});
    // Replaces the documents of SetUp; the legal seat written there for party 1 stays and supplies
    // the expected telephone.
    files::writeRecords(dati::PERCORSO_SPEDIZIONE(),
                        std::vector<REC_DATI_DOCUMENTO>{
                            spedito(125, 1, QStringLiteral("BAR ROSSI"), [](REC_DATI_DOCUMENTO& d) { d.TIPO_ATTO = 4; }),
                            spedito(126, 2, QStringLiteral("ALBERGO BIANCHI"),
                                    [](REC_DATI_DOCUMENTO& d) { d.TIPO_ATTO = 4; })});
    apri([&](TFDOC_FILE_SPEDIZIONE& f) { click(f.BCONF); });
    ASSERT_EQ(fileScritti().size(), 1);
    const QList<QByteArray> righe = readBytes(files::joinPath(dati::CARTELLA_SPEDIZIONI(), fileScritti()[0])).split('\n');
    ASSERT_EQ(righe.size(), 3);
    // Offsets from 0 again: 1584 is column 1585, the telephone, and 657 is column 658, the
    // contacts.
    EXPECT_EQ(righe[0].mid(1584, 20), QByteArray("0173 44556").leftJustified(20));
    EXPECT_EQ(righe[1].mid(657, 128), QByteArray(128, ' ')) << "a party without seat files: no contacts";
    EXPECT_FALSE(files::fileExists(PERCORSO_SEDI_OPERATIVE(2)));
}

// A write that fails at any step leaves no file in SPEDIZIONI and the loading
// place as it was: the error box, and the form open.
TEST_F(FileSpedizione, AFailingWriteLeavesNoHalfFile)
{
    expectEveryFailingStepLeavesTheFiles(
        [this] {
            // SetUp is called by hand to lay the starting files again within the same test; the
            // loading place is added so that there is an earlier record to preserve.
            SetUp();
            files::writeRecords(dati::PERCORSO_LUOGO_CARICO(), std::vector<REC_SEDE>{luogoCarico()});
        },
        [&](const std::function<void()>& primaDiScrivere) {
            int passi = 0;
            apri([&](TFDOC_FILE_SPEDIZIONE& f) {
                // With a name typed, the confirmation has both files to write, the shipping file
                // and the loading place, so a failure can fall on either.
                retypeText(f.ORAGSOC, QStringLiteral("DEPOSITO DI NIZZA"));
                // Just the click is measured: opening the form and typing stay outside the counted
                // steps. The count stays 0 if the form does not open.
                passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
            });
            return passi;
        });
}

// The golden runner: the form opened as the multiple printing opens it, the
// consignment left at today, confirmed. Output: the file written, as
// SPEDIZIONE.txt.
GoldenOutputs fileDaStampaMultipli(const QStringList&, const TempFolder&)
{
    // This runs outside the fixture, so it registers the forms, loads the header and destroys the
    // forms itself.
    REGISTRA_FORMS_TRANSPORT();
    CARICA_INTESTAZIONE();
    TOGLI_SPAZI_SEDE(INTESTAZIONE);
    DialogScript script;
    script.then<TFDOC_FILE_SPEDIZIONE>([](TFDOC_FILE_SPEDIZIONE& f) {
        activate(f);
        click(f.BCONF);
    });
    MOSTRA_FORM(QStringLiteral("FDOC_FILE_SPEDIZIONE"));
    ui::destroyForms();
    const QStringList scritti = QDir(dati::CARTELLA_SPEDIZIONI()).entryList(QDir::Files);
    // Exactly one file is expected from one confirmation; with none or several, no output is
    // returned instead of an arbitrary choice. The fixed name SPEDIZIONE.txt replaces the time
    // stamp, which differs at each run.
    if (scritti.size() != 1)
        return {};
    return {{QStringLiteral("SPEDIZIONE.txt"), readBytes(files::joinPath(dati::CARTELLA_SPEDIZIONI(), scritti[0]))}};
}

} // namespace test_file_spedizione
