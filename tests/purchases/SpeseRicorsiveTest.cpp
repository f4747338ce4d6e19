// The recurring-expense templates from the menu "Tabella Spese ricorsive": a
// template typed with its supplier, type, note and lines, and the files a save
// writes byte for byte; a loaded template saved again under a new id; the
// deletion without a question; a template whose lines file is gone; what the
// reset keeps; and a save or a deletion that fails half way.

#include "purchases/UACQ_SPESE.h"
#include "purchases/UTAB_SPESE_RICORSIVE.h"
#include "purchases/UFORMS_PURCHASES.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/ULISTVIEW.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordImage.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

using files::joinPath;

namespace test_spese_ricorsive {

constexpr int AZIONE_SPESE_RICORSIVE = 258; // "Tabella Spese ricorsive"
constexpr std::int32_t ENEL = 1;            // a supplier with fiscal code and VAT number
constexpr std::int32_t ACQUEDOTTO = 2;      // a supplier with a second heading
constexpr int PARCELLA = 2;
constexpr int ALTRO = 4;

QString datiGen(const QString& nome)
{
    return joinPath(CARTELLA_DATI_GEN, nome);
}

QString tabellaSpese()
{
    return datiGen(QStringLiteral("RICORSIVE.TAB"));
}

QString righeDi(std::int32_t id)
{
    return datiGen(QStringLiteral("%1.SPR").arg(id));
}

// The field's text replaced as the user types it, the focus left in it.
void digita(QWidget* campo, const QString& testo)
{
    retypeText(campo, testo);
}

// The default line of a service: its VAT code, price, deductible share and account.
REC_DETTAGLIO predefinita(std::int32_t id, const char* codice)
{
    return dettaglio(id, QString::fromLatin1(codice), 0, [&](REC_DETTAGLIO& d) {
        d.TIPO_ARTICOLO = 4;
        d.DESCRIZIONE = QStringLiteral("Servizio ") + QString::fromLatin1(codice);
        d.UNITA_MISURA = "NR";
        d.CODICE_IVA = "22";
        d.ALIQUOTA_IVA = 22;
        d.PREZZO = 80;
        d.PERC_DEDUCIBILE = 100;
        d.CONTO_ACQUISTI = 62.0001;
    });
}

void semina()
{
    files::writeRecords(PERCORSO_DITTE(), std::vector<REC_DITTA>{
                                              ditta(ENEL, "ENERGIA DEL NORD SPA", [](REC_DITTA& d) {
                                                  d.LOCALI = "MILANO";
                                                  d.PROVIN = "MI";
                                                  d.CODFIS = "01234567890";
                                                  d.IDPIVA = "IT";
                                                  d.PARIVA = "01234567890";
                                              }),
                                              ditta(ACQUEDOTTO, "ACQUEDOTTO DEL PIAVE", [](REC_DITTA& d) {
                                                  d.DENOM2 = "SERVIZIO IDRICO";
                                                  d.LOCALI = "TREVISO";
                                                  d.PROVIN = "TV";
                                              })});
    files::writeRecords(datiGen(QStringLiteral("ALIQIVA.TAB")),
                        std::vector<REC_TABELLA>{tabella(1, "22", "Aliquota ordinaria", {}, {22}),
                                                 tabella(2, "10", "Ridotta", {}, {10})});
    files::writeRecords(datiGen(QStringLiteral("CAT_COSTI.TAB")),
                        std::vector<REC_TABELLA>{tabella(1, "UTENZE", {}, {}, {62.0001}),
                                                 tabella(2, "CONSULENZE", {}, {}, {63.0002})});
    std::vector<REC_ARTICOLO> codifiche;
    std::int32_t id = 0;
    for (const char* codice : {"ENERGIA", "IDRICO", "MALTO"}) {
        ++id;
        codifiche.push_back(articolo(id, QString::fromLatin1(codice), [&](REC_ARTICOLO& a) {
            a.TIPO_ARTICOLO = id == 3 ? 0 : 4;
            a.DESCRIZIONE = QStringLiteral("Servizio ") + QString::fromLatin1(codice);
            a.UNITA_MISURA = "NR";
        }));
        files::writeRecords(datiGen(QStringLiteral("%1DSC.CDF").arg(id)),
                            std::vector<REC_DETTAGLIO>{predefinita(id, codice)});
    }
    files::writeRecords(datiGen(QStringLiteral("CODIFICHE.TAB")), codifiche);
}

// Two stored templates: LUCE (id 1, two lines) and ACQUA (id 2, one line), in code order.
void semina_modelli()
{
    files::writeRecords(tabellaSpese(), std::vector<REC_TABELLA>{
                                            tabella(2, "ACQUA", "ACQUEDOTTO DEL PIAVE", "BOLLETTA ACQUA", {},
                                                    [](REC_TABELLA& t) { t.CHIRIF = ACQUEDOTTO; }),
                                            tabella(1, "LUCE", "ENERGIA DEL NORD SPA", "BOLLETTA LUCE", {},
                                                    [](REC_TABELLA& t) {
                                                        t.CHIRIF = ENEL;
                                                        t.INTERI[0] = 0;
                                                    })});
    files::writeRecords(righeDi(1), std::vector<REC_DETTAGLIO>{con(predefinita(1, "ENERGIA"), [](REC_DETTAGLIO& d) {
                                                                   d.NOTE = "FASCIA F1";
                                                               }),
                                                               con(predefinita(2, "IDRICO"), [](REC_DETTAGLIO& d) {
                                                                   d.ID = 2;
                                                               })});
    files::writeRecords(righeDi(2), std::vector<REC_DETTAGLIO>{predefinita(1, "IDRICO")});
}

std::vector<REC_TABELLA> modelli()
{
    return files::readRecords<REC_TABELLA>(tabellaSpese());
}

QStringList codici()
{
    QStringList c;
    for (const REC_TABELLA& t : modelli())
        c << QStringLiteral("%1:%2").arg(t.STR200.text().trimmed()).arg(t.ID);
    return c;
}

class SpeseRicorsive : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_PURCHASES();
        semina();
    }
    void TearDown() override { ui::destroyForms(); }

    void dalMenu(const std::function<void(TFTAB_SPESE_RICORSIVE&)>& utente)
    {
        useFromMenu<TFTAB_SPESE_RICORSIVE>(forms, AZIONE_SPESE_RICORSIVE, utente);
    }

    // The supplier picked from the list.
    void fornitore(TFTAB_SPESE_RICORSIVE& f, std::int32_t id)
    {
        forms.then<TFLISTVIEW>(pickRecord(id));
        click(f.BLISTA);
    }

    TempFolder cartella;
    DialogScript forms;
    MessageScript messaggi;
};

// The code typed and left for the note: a stored code loads its template.
void codice(TFTAB_SPESE_RICORSIVE& f, const QString& testo)
{
    digita(f.STR200, testo);
    f.STR250->setFocus();
}

// A line typed at the next number: the code (left, so the service's default
// line proposes its price, share, account and VAT code), the percentages, the note.
void riga(TFTAB_SPESE_RICORSIVE& f, const QString& servizio, const QString& deducibile, const QString& detraibile,
          const QString& nota = {})
{
    f.NDETT->setFocus();
    digita(f.CODICE, servizio);
    f.ALIIVA->setFocus();
    digita(f.DEDUCI, deducibile);
    digita(f.DETRAI, detraibile);
    digita(f.ANNOTA, nota);
    click(f.BCONFdett);
}

// The disk image of a template as the save writes it: texts blank-filled.
std::string immagineModello(std::int32_t id, std::int32_t fornitore, const std::string& codice,
                            const std::string& nome, const std::string& nota, std::int32_t tipo)
{
    RecordImage r(sizeof(REC_TABELLA));
    r.int32(0, id);
    r.int32(4, fornitore);
    r.text(8, 200, codice);
    r.text(209, 240, nome);
    r.text(450, 250, nota);
    r.int32(704, tipo);
    return r.bytes();
}

// The disk image of a template line taken from a service's default line: every
// text blank-filled, the fields the form sets, the rest as the default line has it.
std::string immagineRiga(std::int32_t id, const std::string& codice, double deducibile, double detraibile,
                         const std::string& nota)
{
    REC_DETTAGLIO d{};
    RecordImage r(sizeof(REC_DETTAGLIO));
    const auto posto = [&](const void* campo) {
        return static_cast<std::size_t>(static_cast<const char*>(campo) - reinterpret_cast<const char*>(&d));
    };
    forEachText(d, [&](auto& testo) { r.text(posto(&testo), testo.capacity, std::string()); });
    r.int32(posto(&d.ID), id);
    r.int32(posto(&d.TIPO_ARTICOLO), 4);
    r.real64(posto(&d.ALIQUOTA_IVA), 22);
    r.real64(posto(&d.CONTO_ACQUISTI), 62.0001);
    r.real64(posto(&d.PREZZO), 80);
    r.real64(posto(&d.PERC_DEDUCIBILE), deducibile);
    r.real64(posto(&d.PERC_DETRAIBILE), detraibile);
    r.text(posto(&d.CODICE), 20, codice);
    r.text(posto(&d.DESCRIZIONE), 250, "Servizio " + codice);
    r.text(posto(&d.UNITA_MISURA), 10, "NR");
    r.text(posto(&d.CODICE_IVA), 20, "22");
    r.text(posto(&d.NOTE), 250, nota);
    return r.bytes();
}

std::string righeScritte(std::int32_t id)
{
    return readBytes(righeDi(id)).toStdString();
}

TEST_F(SpeseRicorsive, ANewTemplateIsWrittenInCodeOrderWithItsSupplierTypeNoteAndLines)
{
    dalMenu([&](TFTAB_SPESE_RICORSIVE& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Tabella Spese Ricorsive"));
        EXPECT_EQ(f.INTERI1->itemIndex(), ALTRO) << "a first template is of type \"Altro\"";
        codice(f, QStringLiteral("LUCE"));
        EXPECT_FALSE(f.LMODCANC->isVisible());
        fornitore(f, ENEL);
        EXPECT_EQ(f.str240->toPlainText(),
                  QStringLiteral("ENERGIA DEL NORD SPA\nMILANO MI\n"
                                 "Codice Fiscale 01234567890   Partita IVA IT01234567890"));
        digita(f.STR250, QStringLiteral("BOLLETTA LUCE"));
        chooseOption(*f.INTERI1, PARCELLA);
        riga(f, QStringLiteral("ENERGIA"), QStringLiteral("150"), QStringLiteral("30"), QStringLiteral("FASCIA F1"));
        EXPECT_EQ(f.DETRAI->text(), QString()) << "the line fields are cleared once the line is stored";
        EXPECT_EQ(f.NDETT->text(), QStringLiteral("2"));
        riga(f, QStringLiteral("IDRICO"), QStringLiteral("40"), QStringLiteral("40"));
        click(f.BCONF);
        EXPECT_EQ(f.STR200->text(), QString()) << "from the menu the form stays open for the next template";

        // the reset keeps the type and the supplier
        EXPECT_EQ(f.INTERI1->itemIndex(), PARCELLA);
        codice(f, QStringLiteral("ACQUA"));
        digita(f.STR250, QStringLiteral("BOLLETTA ACQUA"));
        click(f.BCONF);
    });
    EXPECT_EQ(codici(), (QStringList{QStringLiteral("ACQUA:2"), QStringLiteral("LUCE:1")}));
    EXPECT_EQ(readBytes(tabellaSpese()).toStdString(),
              immagineModello(2, ENEL, "ACQUA", "ENERGIA DEL NORD SPA", "BOLLETTA ACQUA", PARCELLA)
                  + immagineModello(1, ENEL, "LUCE", "ENERGIA DEL NORD SPA", "BOLLETTA LUCE", PARCELLA));
    // the percentages as typed: no bound, both kept
    EXPECT_EQ(righeScritte(1), immagineRiga(1, "ENERGIA", 150, 30, "FASCIA F1") + immagineRiga(2, "IDRICO", 40, 40, ""));
    EXPECT_EQ(righeScritte(2), std::string());
    EXPECT_TRUE(QFile::exists(righeDi(2)));
    EXPECT_EQ(messaggi.requests().size(), 0u);
}

TEST_F(SpeseRicorsive, ALoadedTemplateSavedAgainTakesANewIdAndLeavesItsOldLinesFileEmpty)
{
    semina_modelli();
    const QByteArray acqua = readBytes(righeDi(2));
    dalMenu([&](TFTAB_SPESE_RICORSIVE& f) {
        codice(f, QStringLiteral("LUCE"));
        EXPECT_TRUE(f.LMODCANC->isVisible());
        EXPECT_TRUE(f.BCANCELLA->isVisible());
        EXPECT_FALSE(f.BELENCA->isVisible());
        EXPECT_EQ(f.STR250->text(), QStringLiteral("BOLLETTA LUCE"));
        EXPECT_EQ(f.INTERI1->itemIndex(), 0);
        EXPECT_TRUE(f.str240->toPlainText().startsWith(QStringLiteral("ENERGIA DEL NORD SPA\n")));
        EXPECT_EQ(f.NDETT->text(), QStringLiteral("3"));
        // the first line shown and rewritten
        digita(f.NDETT, QStringLiteral("1"));
        f.CODICE->setFocus();
        EXPECT_EQ(f.CODICE->text(), QStringLiteral("ENERGIA"));
        EXPECT_EQ(f.ANNOTA->text(), QStringLiteral("FASCIA F1"));
        EXPECT_EQ(f.DPNCNAC->text(), QStringLiteral("UTENZE"));
        EXPECT_TRUE(f.BCADE->isVisible());
        digita(f.ANNOTA, QStringLiteral("FASCIA F2"));
        click(f.BCONFdett);
        digita(f.STR250, QStringLiteral("BOLLETTA LUCE BIMESTRALE"));
        click(f.BCONF);
        EXPECT_FALSE(f.LMODCANC->isVisible());
    });
    EXPECT_EQ(codici(), (QStringList{QStringLiteral("ACQUA:2"), QStringLiteral("LUCE:3")}));
    EXPECT_TRUE(QFile::exists(righeDi(1)));
    EXPECT_EQ(readBytes(righeDi(1)), QByteArray());
    EXPECT_EQ(readBytes(righeDi(2)), acqua);
    const auto righe = dati::RIGHE_SPESA_RICORSIVA(3);
    ASSERT_TRUE(righe);
    ASSERT_EQ(righe->size(), 2u);
    EXPECT_EQ((*righe)[0].NOTE.text().trimmed(), QStringLiteral("FASCIA F2"));
    EXPECT_EQ((*righe)[1].CODICE.text().trimmed(), QStringLiteral("IDRICO"));
    EXPECT_EQ(SPESA_RICORSIVA(modelli()[1]).nota, QStringLiteral("BOLLETTA LUCE BIMESTRALE"));
    // the cost document recalls it under its new id, its lines at quantity 1
    bool righeMancanti = true;
    const auto richiamata = dati::LEGGI_SPESA_RICORSIVA(3, righeMancanti);
    ASSERT_TRUE(richiamata);
    EXPECT_FALSE(righeMancanti);
    EXPECT_EQ(richiamata->tabella.STR250.text().trimmed(), QStringLiteral("BOLLETTA LUCE BIMESTRALE"));
    ASSERT_EQ(richiamata->righe.size(), 2u);
    EXPECT_EQ(richiamata->righe[0].QUANTITA, 1);
    EXPECT_FALSE(dati::LEGGI_SPESA_RICORSIVA(1, righeMancanti)) << "the old id is gone";
}

TEST_F(SpeseRicorsive, CancellaRemovesTheTemplateWithoutAQuestionAndEmptiesItsLines)
{
    semina_modelli();
    const QByteArray luce = readBytes(righeDi(1));
    dalMenu([&](TFTAB_SPESE_RICORSIVE& f) {
        forms.then<TFLISTVIEW>(pickRecord(2));
        click(f.BELENCA);
        EXPECT_EQ(f.STR200->text(), QStringLiteral("ACQUA"));
        click(f.BCANCELLA);
        EXPECT_EQ(f.STR200->text(), QString());
        EXPECT_FALSE(f.BCANCELLA->isVisible());
    });
    EXPECT_EQ(messaggi.requests().size(), 0u);
    EXPECT_EQ(codici(), QStringList{QStringLiteral("LUCE:1")});
    EXPECT_EQ(readBytes(righeDi(2)), QByteArray());
    EXPECT_EQ(readBytes(righeDi(1)), luce);
}

TEST_F(SpeseRicorsive, ATemplateWhoseLinesFileIsGoneLoadsWithNoLinesAndSaysSo)
{
    semina_modelli();
    QFile::remove(righeDi(1));
    messaggi.answer(ui::Button::Ok);
    dalMenu([&](TFTAB_SPESE_RICORSIVE& f) {
        codice(f, QStringLiteral("LUCE"));
        EXPECT_TRUE(f.LMODCANC->isVisible());
        EXPECT_EQ(f.NDETT->text(), QStringLiteral("1"));
        riga(f, QStringLiteral("ENERGIA"), QStringLiteral("100"), QString());
        click(f.BCONF);
    });
    ASSERT_EQ(messaggi.requests().size(), 1u);
    EXPECT_EQ(messaggi.requests()[0].kind, ui::MessageKind::Information);
    EXPECT_EQ(messaggi.requests()[0].text,
              QStringLiteral("Il file dei dettagli della spesa ricorsiva LUCE non è stato trovato: la spesa viene "
                             "caricata senza dettagli"));
    EXPECT_EQ(codici(), (QStringList{QStringLiteral("ACQUA:2"), QStringLiteral("LUCE:3")}));
    EXPECT_EQ(righeScritte(3), immagineRiga(1, "ENERGIA", 100, 0, ""));
}

// What the form refuses writes nothing: a code that sorts below "0", a line
// without an article or with an unknown VAT code, a supplier no longer there
// (the list opens instead, and is left), a code another template holds.
TEST_F(SpeseRicorsive, RefusedInputWritesNothing)
{
    semina_modelli();
    const auto prima = dataFiles(cartella.path());
    messaggi.answerTimes(2, ui::Button::Ok);
    dalMenu([&](TFTAB_SPESE_RICORSIVE& f) {
        for (const char* sbagliato : {"", " LUCE", "-GAS"}) {
            codice(f, QString::fromLatin1(sbagliato));
            EXPECT_EQ(focusedControl(f), QStringLiteral("STR200")) << sbagliato;
        }
        codice(f, QStringLiteral("GAS"));
        fornitore(f, ENEL);
        f.NDETT->setFocus();
        digita(f.CODICE, QStringLiteral("NESSUNO"));
        forms.then<TFLISTVIEW>([](TFLISTVIEW& l) { l.reject(); });
        f.ALIIVA->setFocus(); // a code that is no article opens the list of services
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));
        digita(f.CODICE, QStringLiteral("ENERGIA"));
        f.ALIIVA->setFocus();
        f.ALIIVA->setEditText(QStringLiteral("99"));
        f.BCONFdett->setFocus();
        EXPECT_EQ(focusedControl(f), QStringLiteral("ALIIVA"));
        EXPECT_TRUE(files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT"))).empty());
        f.ALIIVA->setEditText(QStringLiteral("22"));

        // the supplier removed meanwhile: told, the list opens at the save and nothing is written
        files::writeRecords(PERCORSO_DITTE(), std::vector<REC_DITTA>{ditta(ACQUEDOTTO, "ACQUEDOTTO DEL PIAVE")});
        forms.then<TFLISTVIEW>([](TFLISTVIEW& l) { l.reject(); });
        click(f.BCONF);
        EXPECT_EQ(f.STR200->text(), QStringLiteral("GAS"));

        // ACQUA loaded and renamed LUCE: refused with its message
        click(f.BSVUOTA);
        codice(f, QStringLiteral("ACQUA"));
        digita(f.STR200, QStringLiteral("LUCE"));
        f.STR250->setFocus();
        click(f.BCONF);
        EXPECT_EQ(f.STR200->text(), QStringLiteral("LUCE"));
    });
    EXPECT_EQ(messaggi.texts(),
              (QStringList{QStringLiteral("Il titolare scelto non è più in archivio: selezionarne un altro"),
                           QStringLiteral("Già presente in tabella: LUCE")}));
    files::writeRecords(PERCORSO_DITTE(), std::vector<REC_DITTA>{});
    semina();
    EXPECT_EQ(dataFiles(cartella.path()), prima);
}

// A template another workstation deleted while it was on display is told at
// the save and at the deletion, and nothing is written.
TEST_F(SpeseRicorsive, ATemplateDeletedElsewhereIsToldAndNothingIsWritten)
{
    semina_modelli();
    messaggi.answerTimes(2, ui::Button::Ok);
    dalMenu([&](TFTAB_SPESE_RICORSIVE& f) {
        codice(f, QStringLiteral("LUCE"));
        files::writeRecords(tabellaSpese(), std::vector<REC_TABELLA>{modelli()[0]});
        const auto prima = dataFiles(cartella.path());
        click(f.BCONF);
        click(f.BCANCELLA);
        EXPECT_EQ(dataFiles(cartella.path()), prima);
        EXPECT_EQ(f.STR200->text(), QStringLiteral("LUCE")) << "the form keeps the template";
    });
    const QString detto =
        QStringLiteral("La spesa ricorsiva LUCE non è più in archivio: è stata cancellata da un'altra postazione");
    EXPECT_EQ(messaggi.texts(), (QStringList{detto, detto}));
}

// A failing step of a save or a deletion leaves the table and both lines files
// as they were, and the form keeps the template on display. The save is made
// by a form opened by another (it closes once saved); the template deleted, GAS,
// has no lines, so that the reset which follows the deletion rewrites its work
// files as "Svuota" does, and only the deletion's own steps are counted.
TEST_F(SpeseRicorsive, ASaveOrADeletionThatFailsHalfWayLeavesEveryFile)
{
    const auto seme = [] {
        semina();
        semina_modelli();
        auto tutti = modelli();
        tutti.push_back(tabella(3, "GAS", "ENERGIA DEL NORD SPA", {}, {}, [](REC_TABELLA& t) { t.CHIRIF = ENEL; }));
        files::writeRecords(tabellaSpese(), tutti);
        files::writeRecords(righeDi(3), std::vector<REC_DETTAGLIO>{});
    };
    for (const bool cancella : {false, true}) {
        SCOPED_TRACE(cancella ? "deletion" : "save");
        expectEveryFailingStepLeavesTheFiles(seme, [&](const std::function<void()>& primaDiScrivere) {
            REGISTRA_FORMS_PURCHASES();
            int passi = 0;
            DialogScript script;
            script.then<TFTAB_SPESE_RICORSIVE>([&](TFTAB_SPESE_RICORSIVE& f) {
                activate(f);
                codice(f, QString::fromLatin1(cancella ? "GAS" : "LUCE"));
                digita(f.STR250, QStringLiteral("BOLLETTA NUOVA"));
                f.BCONF->setFocus();
                passi = writeStepsOf(primaDiScrivere, [&] { click(cancella ? f.BCANCELLA : f.BCONF); });
                if (!f.isVisible())
                    return;
                if (f.LMODCANC->isVisible())
                    EXPECT_EQ(f.STR250->text(), QStringLiteral("BOLLETTA NUOVA")) << "the form keeps the template";
                else
                    passi -= writeStepsOf([] {}, [&] { click(f.BSVUOTA); });
                click(f.BABBANDONA);
            });
            DA_MENU = cancella;
            MOSTRA_FORM(QStringLiteral("FTAB_SPESE_RICORSIVE"));
            ui::destroyForms();
            return passi;
        });
    }
}

} // namespace test_spese_ricorsive
