// The party chooser as the menu opens it: the list of the party index narrowed by
// the customer/supplier filter, by two typed characters and by the name filter
// over the index and the operating seats; a pick from the list picker; CONFERMA
// opening the form of each menu operation with the party handed over. The forms
// it opens are answered by the placeholder that stands for an unregistered form.

#include "masterdata/USCEGLI_DITTA.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_LISTINI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/ULISTVIEW.h"
#include "core/USEGNAPOSTO.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"
#include "platform/ui/ListView.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/masterdata/EditoriTabelle.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/UserActions.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QPlainTextEdit>

namespace {

// The forms CONFERMA opens, by the menu operation.
const char* const FORMS_SCELTA_DITTA[] = {"FTAB_DITTE", "FCANCELLA_DITTA", "FTAB_LISTINO_CLIENTE",
                                        "FTAB_LISTINO_CANCELLA_SPEC", "FTAB_LISTINO_MOD_IVA",
                                        "FSTAMPA_LISTINO_CLIENTE"};

// Four parties in name order. ALBERGO BIANCHI (customer, Asti) has an operating
// seat in Milano; BIRRIFICIO ROSSI is a supplier; ROSSI MARIO a customer with his
// own price list; VERDI a customer and supplier of Milano itself.
class ScegliDitta : public EditoriTabelle {
protected:
    ScegliDitta()
    {
        files::writeRecords(PERCORSO_DITTE(),
                            std::vector<REC_DITTA>{cliente(1, "ALBERGO BIANCHI", "ASTI"),
                                                   con(ditta(2, "BIRRIFICIO ROSSI"), [](REC_DITTA& d) {
                                                       d.FORNIT = 1;
                                                       d.LOCALI = "TORINO";
                                                   }),
                                                   con(cliente(3, "ROSSI MARIO", "CUNEO"), [](REC_DITTA& d) {
                                                       d.CODFIS = "RSSMRA70A01D205X";
                                                       d.PARIVA = "01234567890";
                                                       d.PROVIN = "CN";
                                                   }),
                                                   con(cliente(4, "VERDI", "MILANO"), [](REC_DITTA& d) { d.FORNIT = 1; })});
        files::writeRecords(PERCORSO_SEDI_OPERATIVE(1),
                            std::vector<REC_SEDE>{sede(1, "MAGAZZINO", [](REC_SEDE& s) { s.LOCALI = "ALBA"; }),
                                                  sede(2, "DEPOSITO", [](REC_SEDE& s) { s.LOCALI = "Milano"; })});
        files::writeRecords(PERCORSO_SEDI_OPERATIVE(2), std::vector<REC_SEDE>{sede(1, "SEDE TORINO")});
        files::writeRecords(PERCORSO_SEDE_LEGALE(3), std::vector<REC_SEDE>{sede(0, "ROSSI MARIO", [](REC_SEDE& s) {
                                                         s.CODELE = "ABC1234";
                                                         s.COGNPF = "ROSSI";
                                                         s.NOMEPF = "MARIO";
                                                         s.INDIRI = "VIA ROMA 3";
                                                         s.CODPST = "12100";
                                                     })});
        files::writeRecords(listini::PERCORSO_LISTINO_CLIENTE(3), std::vector<REC_DETTAGLIO>{dettaglio(1, "A1")});
        files::writeRecords(listini::PERCORSO_LISTINO_CLIENTE(1), std::vector<REC_DETTAGLIO>{});
        for (const char* form : FORMS_SCELTA_DITTA)
            REGISTRA_FORM(QString::fromLatin1(form), {});
    }

    static REC_DITTA cliente(std::int32_t id, const char* nome, const char* citta)
    {
        return ditta(id, QString::fromLatin1(nome), [citta](REC_DITTA& d) {
            d.CLIENT = 1;
            d.LOCALI = citta;
        });
    }

    // The user opens the chooser from the menu item, does what `utente` says and leaves it.
    void scegliDitta(int azione, const std::function<void(TFSCEGLI_DITTA&)>& utente)
    {
        usa<TFSCEGLI_DITTA>(azione, utente);
    }

    // The form CONFERMA opens is answered by the placeholder, which notes what it was handed.
    void rispondeSegnaposto()
    {
        forms.then<TFSEGNAPOSTO>([this](TFSEGNAPOSTO& s) {
            aperta = s.NOME_FORM();
            dittaPassata = DITTA_IN_MODIFICA.ID;
            s.reject();
        });
    }

    QString aperta;
    std::int32_t dittaPassata = -1;
};

// The names of the parties of list lines: each line begins with the name, then
// the second line (blank here) and the town.
QStringList nomiDitte(const QStringList& righe)
{
    QStringList n;
    for (const QString& riga : righe)
        n << riga.section(QStringLiteral("  "), 0, 0);
    return n;
}

QStringList nomiDitte(const QComboBox& elenco)
{
    QStringList righe;
    for (int i = 0; i < elenco.count(); ++i)
        righe << elenco.itemText(i);
    return nomiDitte(righe);
}

const QStringList TUTTE_LE_DITTE = {"ALBERGO BIANCHI", "BIRRIFICIO ROSSI", "ROSSI MARIO", "VERDI"};

TEST_F(ScegliDitta, TheNameFilterSearchesTheIndexAndEveryOperatingSeatWhateverTheKind)
{
    scegliDitta(voce::MODIFICA_DITTA, [](TFSCEGLI_DITTA& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Modifica Ditta"));
        EXPECT_FALSE(f.BNUOVAditta->isVisible()) << "only for a customer's list";
        EXPECT_EQ(nomiDitte(*f.CELENCO), TUTTE_LE_DITTE);
        chooseOption(*f.RFILTRO, 2);
        EXPECT_EQ(nomiDitte(*f.CELENCO), (QStringList{"BIRRIFICIO ROSSI", "VERDI"})) << "Solo FORNITORI";

        click(f.FILTRADEN);
        typeText(f.FILTRADEN, QStringLiteral("mil"));
        pressEnter(f);
        f.CELENCO->hidePopup();
        EXPECT_EQ(nomiDitte(*f.CELENCO), (QStringList{"ALBERGO BIANCHI", "VERDI"}))
            << "the town of a seat, in another case, finds a customer too";
        EXPECT_EQ(nomiDitte(files::readTextLines(files::joinPath(CARTELLA_TEMP, QStringLiteral("DITTE.txt")))),
                  (QStringList{"ALBERGO BIANCHI", "VERDI"}));

        click(f.FILTRADEN);
        pressKey(f.FILTRADEN, Qt::Key_Backspace);
        pressEnter(f);
        EXPECT_EQ(nomiDitte(*f.CELENCO), (QStringList{"BIRRIFICIO ROSSI", "VERDI"})) << "two characters: the whole list";
        EXPECT_TRUE(f.FILTRADEN->text().isEmpty());
        EXPECT_EQ(focusedControl(f), QStringLiteral("CELENCO"));
    });
}

// The list drops down as the text search narrows it, and the typing goes on in
// the field; a line clicked in the dropped-down list is the choice.
TEST_F(ScegliDitta, TwoTypedCharactersNarrowTheList)
{
    scegliDitta(voce::MODIFICA_DITTA, [](TFSCEGLI_DITTA& f) {
        click(f.CRICERCA);
        f.CELENCO->setFocus();
        typeKeys(f, QStringLiteral("r"));
        EXPECT_EQ(nomiDitte(*f.CELENCO), TUTTE_LE_DITTE) << "one character";
        typeKeys(f, QStringLiteral("o"));
        EXPECT_EQ(nomiDitte(*f.CELENCO), (QStringList{"BIRRIFICIO ROSSI", "ROSSI MARIO"}));
        EXPECT_EQ(f.CELENCO->currentText(), QStringLiteral("RO"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("CELENCO"));
        EXPECT_EQ(nomiDitte(files::readTextLines(files::joinPath(CARTELLA_TEMP, QStringLiteral("RICERCA.TXT")))),
                  (QStringList{"BIRRIFICIO ROSSI", "ROSSI MARIO"}));

        typeKeys(f, QStringLiteral("ssi m"));
        EXPECT_EQ(f.CELENCO->currentText(), QStringLiteral("ROSSI M"));
        EXPECT_EQ(nomiDitte(*f.CELENCO), (QStringList{"ROSSI MARIO"}));
        pressKey(QApplication::focusWidget(), Qt::Key_Backspace);
        pressKey(QApplication::focusWidget(), Qt::Key_Backspace);
        EXPECT_EQ(f.CELENCO->currentText(), QStringLiteral("ROSSI"));
        EXPECT_EQ(nomiDitte(*f.CELENCO), (QStringList{"BIRRIFICIO ROSSI", "ROSSI MARIO"}));

        auto* tendina = qobject_cast<QAbstractItemView*>(QApplication::activePopupWidget());
        ASSERT_NE(tendina, nullptr) << "the list is dropped down";
        click(tendina->viewport(), tendina->visualRect(tendina->model()->index(1, 0)).center());
        EXPECT_TRUE(f.Memo1->toPlainText().startsWith(QStringLiteral("ROSSI MARIO\n")));
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("BCONF")) << "Enter goes on to CONFERMA, which takes the line";

        click(f.CRICERCA);
        EXPECT_EQ(nomiDitte(*f.CELENCO), TUTTE_LE_DITTE) << "unticking the search lists every party again";
    });
}

// A file last written an hour ago by `secondi` seconds more, as another
// workstation's save leaves it once its clock has moved on: a list read from it
// may be kept, and a save of the same size is told apart only by its time.
void scrittoDaTempo(const QString& percorso, int secondi = 0)
{
    const QDateTime quando = QDateTime::currentDateTime().addSecs(-3600 - secondi);
    QFile f(files::resolveCase(percorso));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(quando, QFileDevice::FileModificationTime));
}

QStringList idsDellaLista(const TFLISTVIEW& elenco)
{
    QStringList ids;
    for (int riga = 0; riga < elenco.LISTA->itemCount(); ++riga)
        ids << QString::number(elenco.LISTA->itemId(riga));
    return ids;
}

void filtraLista(TFLISTVIEW& elenco, const QString& testo)
{
    elenco.ERICERCA->setFocus();
    elenco.ERICERCA->selectAll();
    pressKey(elenco.ERICERCA, Qt::Key_Backspace);
    typeText(elenco.ERICERCA, testo);
    pressKey(elenco.ERICERCA, Qt::Key_Return);
}

// The lists stay as the files stand: what another workstation saved between two
// openings (a party renamed in place, the index keeping its size; a party
// added) shows at the next one, in the list, in the typed search and in the
// list picker, and an operating seat saved meanwhile counts for the picker's
// filter given again.
TEST_F(ScegliDitta, WhatAnotherWorkstationSavedShowsAtTheNextOpening)
{
    scrittoDaTempo(PERCORSO_DITTE());
    scrittoDaTempo(PERCORSO_SEDI_OPERATIVE(1));
    scrittoDaTempo(PERCORSO_SEDI_OPERATIVE(2));
    std::vector<REC_DITTA> indice = files::readRecords<REC_DITTA>(PERCORSO_DITTE());
    scegliDitta(voce::MODIFICA_DITTA, [&](TFSCEGLI_DITTA& f) {
        EXPECT_EQ(nomiDitte(*f.CELENCO), TUTTE_LE_DITTE);
        indice[2].RAGSOC = "ROSSI MARCO";
        files::writeRecords(PERCORSO_DITTE(), indice);
        scrittoDaTempo(PERCORSO_DITTE(), 60);
        click(f.baggiorna);
        EXPECT_EQ(nomiDitte(*f.CELENCO), (QStringList{"ALBERGO BIANCHI", "BIRRIFICIO ROSSI", "ROSSI MARCO", "VERDI"}))
            << "renamed in place: the same size, another time";

        indice.push_back(cliente(5, "CANTINA NERI", "ALBA"));
        files::writeRecords(PERCORSO_DITTE(), indice);
        scrittoDaTempo(PERCORSO_DITTE(), 120);
        chooseOption(*f.RFILTRO, 1);
        EXPECT_EQ(nomiDitte(*f.CELENCO), (QStringList{"ALBERGO BIANCHI", "ROSSI MARCO", "VERDI", "CANTINA NERI"}))
            << "Solo CLIENTI, in the order of the index";
        EXPECT_EQ(nomiDitte(files::readTextLines(files::joinPath(CARTELLA_TEMP, QStringLiteral("DITTE.txt")))),
                  nomiDitte(*f.CELENCO));

        click(f.CRICERCA);
        f.CELENCO->setFocus();
        typeKeys(f, QStringLiteral("ner"));
        EXPECT_EQ(nomiDitte(*f.CELENCO), (QStringList{"CANTINA NERI"}));
        EXPECT_EQ(nomiDitte(files::readTextLines(files::joinPath(CARTELLA_TEMP, QStringLiteral("RICERCA.TXT")))),
                  (QStringList{"CANTINA NERI"}));
        click(f.CRICERCA);

        const QString elenco = files::joinPath(CARTELLA_TEMP, QStringLiteral("DITTE.txt"));
        click(f.FILTRADEN);
        typeText(f.FILTRADEN, QStringLiteral("mil"));
        pressEnter(f);
        f.CELENCO->hidePopup();
        EXPECT_EQ(nomiDitte(files::readTextLines(elenco)), (QStringList{"ALBERGO BIANCHI", "VERDI"}));
        click(f.baggiorna);
        EXPECT_EQ(nomiDitte(files::readTextLines(elenco)),
                  (QStringList{"ALBERGO BIANCHI", "ROSSI MARCO", "VERDI", "CANTINA NERI"}))
            << "the list written again over the filtered one, the index unchanged";
        QFile::remove(elenco);
        click(f.baggiorna);
        EXPECT_EQ(nomiDitte(files::readTextLines(elenco)), nomiDitte(*f.CELENCO)) << "and when it is gone";

        chooseOption(*f.RFILTRO, 0);
        forms.then<TFLISTVIEW>([&](TFLISTVIEW& elenco) {
            EXPECT_EQ(idsDellaLista(elenco), (QStringList{"1", "2", "3", "4", "5"}));
            filtraLista(elenco, QStringLiteral("napoli"));
            EXPECT_EQ(idsDellaLista(elenco), QStringList{});
            filtraLista(elenco, QStringLiteral("sede torino"));
            EXPECT_EQ(idsDellaLista(elenco), QStringList{"2"}) << "an operating seat's name";
            files::writeRecords(PERCORSO_SEDI_OPERATIVE(3),
                                std::vector<REC_SEDE>{sede(1, "NEGOZIO", [](REC_SEDE& s) { s.LOCALI = "NAPOLI"; })});
            files::writeRecords(PERCORSO_SEDI_OPERATIVE(2), std::vector<REC_SEDE>{sede(1, "SEDE ASTI")});
            scrittoDaTempo(PERCORSO_SEDI_OPERATIVE(2), 60);
            filtraLista(elenco, QStringLiteral("napoli"));
            EXPECT_EQ(idsDellaLista(elenco), QStringList{"3"}) << "a seat file made since";
            filtraLista(elenco, QStringLiteral("sede torino"));
            EXPECT_EQ(idsDellaLista(elenco), QStringList{}) << "a seat renamed since, the file of the same size";
            indice[3].LOCALI = "NAPOLI";
            files::writeRecords(PERCORSO_DITTE(), indice);
            scrittoDaTempo(PERCORSO_DITTE(), 180);
            filtraLista(elenco, QStringLiteral("napoli"));
            EXPECT_EQ(idsDellaLista(elenco), (QStringList{"3", "4"})) << "a party changed in the index since, its size the same";
            elenco.BABBANDONAClick();
        });
        click(f.BLISTA);
    });
}

// ROSSI MARIO, picked from the customers of the list picker, goes to the party
// editor with his legal seat.
TEST_F(ScegliDitta, SelezionaDaListaWithSoloClientiListsCustomersOnly)
{
    REC_SEDE sedePassata{};
    scegliDitta(voce::MODIFICA_DITTA, [&](TFSCEGLI_DITTA& f) {
        chooseOption(*f.RFILTRO, 1);
        forms.then<TFLISTVIEW>([](TFLISTVIEW& elenco) {
            EXPECT_EQ(elenco.windowTitle(), QStringLiteral("Archivio ditte"));
            QStringList ids;
            for (int riga = 0; riga < elenco.LISTA->itemCount(); ++riga)
                ids << QString::number(elenco.LISTA->itemId(riga));
            EXPECT_EQ(ids, (QStringList{"1", "3", "4"}));
            pickRecord(3)(elenco);
        });
        click(f.BLISTA);
        EXPECT_EQ(f.CELENCO->currentText().left(11), QStringLiteral("ROSSI MARIO"));
        EXPECT_EQ(f.Memo1->toPlainText(),
                  QStringLiteral("ROSSI MARIO\npartita I.V.A. 01234567890  - codice Fatt. Elettr. ABC1234\n"
                                 "codice fiscale RSSMRA70A01D205X cognome ROSSI nome MARIO\nVIA ROMA 3\n"
                                 "12100 CUNEO CN"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("BCONF"));

        forms.then<TFSEGNAPOSTO>([&](TFSEGNAPOSTO& s) {
            aperta = s.NOME_FORM();
            dittaPassata = DITTA_IN_MODIFICA.ID;
            sedePassata = SEDE;
            s.reject();
        });
        click(f.BCONF);
        EXPECT_TRUE(f.isVisible()) << "mantieni il form aperto";
        EXPECT_TRUE(f.CELENCO->currentText().isEmpty());
        EXPECT_EQ(focusedControl(f), QStringLiteral("CELENCO"));
    });
    EXPECT_EQ(aperta, QStringLiteral("FTAB_DITTE"));
    EXPECT_EQ(dittaPassata, 3);
    EXPECT_EQ(sedePassata.INDIRI.text(), QStringLiteral("VIA ROMA 3")) << "the legal seat, trimmed";
    EXPECT_EQ(DEPOSITO_CORRENTE.ID, 3);
}

struct OperazioneMenu {
    int azione;
    const char* titolo;
    const char* form; // nullptr: the message instead
    bool dittaPassata;
};

class OperazioniDitta : public ScegliDitta, public testing::WithParamInterface<OperazioneMenu> {};

// ROSSI MARIO (row 2) has his own list; ALBERGO BIANCHI (row 0) an empty one.
TEST_P(OperazioniDitta, ConfermaOpensTheFormOfTheMenuOperation)
{
    const OperazioneMenu& op = GetParam();
    for (const int riga : {2, 0}) {
        SCOPED_TRACE(riga);
        const bool conListino = riga == 2;
        const bool apre = conListino || op.azione == voce::MODIFICA_DITTA || op.azione == voce::CANCELLA_DITTA ||
                          op.azione == voce::LISTINO_CLIENTE || op.azione == voce::STAMPA_LISTINO_CLIENTE;
        aperta.clear();
        dittaPassata = -1;
        if (!apre)
            messaggi.answer(ui::Button::Ok);
        const auto messaggiPrima = messaggi.requests().size();
        scegliDitta(op.azione, [&](TFSCEGLI_DITTA& f) {
            EXPECT_EQ(f.windowTitle(), QString::fromUtf8(op.titolo));
            EXPECT_EQ(f.BNUOVAditta->isVisible(), op.azione == voce::LISTINO_CLIENTE);
            f.caperto->setChecked(false);
            chooseItem(*f.CELENCO, riga);
            if (apre)
                rispondeSegnaposto();
            click(f.BCONF);
            EXPECT_FALSE(f.isVisible()) << "the box unticked closes the chooser";
            f.caperto->setChecked(true);
        });
        const std::int32_t id = conListino ? 3 : 1;
        EXPECT_EQ(DEPOSITO_CORRENTE.ID, id);
        if (apre) {
            EXPECT_EQ(aperta, QString::fromLatin1(op.form));
            EXPECT_EQ(dittaPassata, op.dittaPassata ? id : 0);
            EXPECT_EQ(messaggi.requests().size(), messaggiPrima);
        } else {
            EXPECT_TRUE(aperta.isEmpty());
            ASSERT_EQ(messaggi.requests().size(), messaggiPrima + 1);
            EXPECT_EQ(messaggi.requests().back().text, QStringLiteral("NON CI SONO LISTINI PER QUESTO CLIENTE"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    ScegliDitta, OperazioniDitta,
    testing::Values(OperazioneMenu{voce::MODIFICA_DITTA, "Modifica Ditta", "FTAB_DITTE", true},
                    OperazioneMenu{voce::CANCELLA_DITTA, "Cancella Ditta", "FCANCELLA_DITTA", false},
                    OperazioneMenu{voce::LISTINO_CLIENTE, "Listino di un cliente", "FTAB_LISTINO_CLIENTE", true},
                    OperazioneMenu{voce::CANCELLA_LISTINO_CLIENTE, "Cancella listino di un cliente",
                               "FTAB_LISTINO_CANCELLA_SPEC", true},
                    OperazioneMenu{voce::IVA_LISTINO_CLIENTE, "Modifica aliquota IVA nel listino di un cliente",
                               "FTAB_LISTINO_MOD_IVA", true},
                    OperazioneMenu{voce::STAMPA_LISTINO_CLIENTE, "Stampa listino di un cliente", "FSTAMPA_LISTINO_CLIENTE",
                               true}),
    [](const testing::TestParamInfo<OperazioneMenu>& info) { return std::string(info.param.form); });

// A customer added from the chooser of a customer's list can be chosen at once.
TEST_F(ScegliDitta, NuovaDittaListsTheNewCustomer)
{
    scegliDitta(voce::LISTINO_CLIENTE, [this](TFSCEGLI_DITTA& f) {
        chooseOption(*f.RFILTRO, 1);
        forms.then<TFSEGNAPOSTO>([this](TFSEGNAPOSTO& s) {
            aperta = s.NOME_FORM();
            dittaPassata = DITTA_IN_MODIFICA.ID;
            EXPECT_FALSE(DA_MENU);
            auto ditte = files::readRecords<REC_DITTA>(PERCORSO_DITTE());
            ditte.insert(ditte.begin() + 3, cliente(5, "RUSSO", "BRA"));
            files::writeRecords(PERCORSO_DITTE(), ditte);
            s.reject();
        });
        click(f.BNUOVAditta);
        EXPECT_EQ(nomiDitte(*f.CELENCO), (QStringList{"ALBERGO BIANCHI", "ROSSI MARIO", "RUSSO", "VERDI"}))
            << "customers only, as the filter says";
        EXPECT_EQ(focusedControl(f), QStringLiteral("CELENCO"));
    });
    EXPECT_EQ(aperta, QStringLiteral("FTAB_DITTE"));
    EXPECT_EQ(dittaPassata, 0) << "a new party";
}

// A text that names no line, and a line whose party another workstation deleted,
// open nothing and leave the focus in the list.
TEST_F(ScegliDitta, ConfermaWithoutAPartyOfTheIndexOpensNothing)
{
    scegliDitta(voce::MODIFICA_DITTA, [](TFSCEGLI_DITTA& f) {
        f.CELENCO->setFocus();
        typeKeys(f, QStringLiteral("ROSSI"));
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("CELENCO"));

        chooseItem(*f.CELENCO, 3);
        files::writeRecords(PERCORSO_DITTE(), std::vector<REC_DITTA>{ditta(1, "ALBERGO BIANCHI")});
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("CELENCO"));
        EXPECT_TRUE(f.Memo1->toPlainText().isEmpty());
        EXPECT_TRUE(f.isVisible());
    });
}

} // namespace
