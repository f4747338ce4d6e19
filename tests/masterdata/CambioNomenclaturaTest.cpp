// The renaming of an article code: every file that names the article by code
// holds the new code afterwards, every other byte as it was, the files of 2013
// untouched; the article keeps its id and its lots stand in expiry order at the
// new code's place. The article takes the new code first: a code another
// workstation saved meanwhile renames nothing. A write that fails at any step
// stops the work with the error box, leaves no stock file with a lot missing,
// and the same two codes typed again finish it.

#include "masterdata/UTAB_CN.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_LISTINI.h"
#include "core/ULISTVIEW.h"
#include "masterdata/UFORMS_MASTERDATA.h"
#include "masterdata/UKIT_ARTICOLI.h"
#include "masterdata/UTAB_TIPI_BIRRA.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/TextEdit.h"

#include "tests/masterdata/EditoriTabelle.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QDate>
#include <QFile>

#include <functional>
#include <map>
#include <utility>
#include <vector>

using files::joinPath;

namespace {

constexpr int CAMBIO_NOMENCLATURA = 124;
constexpr std::int32_t DEPOSITO = 12;
constexpr std::int32_t ID_AMBRATA = 5;

const int ANNO_CORRENTE = QDate::currentDate().year();

REC_ARTICOLO lotto(std::int32_t id, const char* codice, const char* lotto, double scadenza)
{
    return articolo(id, QString::fromLatin1(codice), QString::fromLatin1(lotto), scadenza, 10 * id);
}

REC_DETTAGLIO riga(std::int32_t id, const char* codice)
{
    return dettaglio(id, QString::fromLatin1(codice), id, [](REC_DETTAGLIO& r) { r.PREZZO_F1 = 2.5; });
}

QString annata(int anno, const QString& file)
{
    return joinPath(joinPath(CARTELLA_BASE, QString::number(anno)), file);
}

// The records with the old code given the new one, in place.
template <class R>
std::vector<R> ricodificati(std::vector<R> records)
{
    for (R& r : records) {
        if (r.CODICE.text().trimmed() == QLatin1String("AMBRATA")) {
            r.CODICE = "ROSSA";
            r.CODICE.fillBlanks();
        }
    }
    return records;
}

template <class R>
QByteArray immagine(const std::vector<R>& records)
{
    return QByteArray(reinterpret_cast<const char*>(records.data()), static_cast<qsizetype>(records.size() * sizeof(R)));
}

// A small archive that names AMBRATA (id 5) everywhere: the main warehouse and
// deposit 12, the years 2013 and 2014 to the current one, a pack, a recipe, a
// recurring expense, a brew, a category's list and a customer's list. ROSSA is
// the code of an article deleted long ago, whose lot is still in stock.
class Archivio {
public:
    Archivio()
    {
        files::writeRecords(datiGen(QStringLiteral("MAGAZZINI.TAB")),
                            std::vector<REC_DITTA>{ditta(1, "BIRRERIA DEL CORSO", [](REC_DITTA& d) { d.INTER1 = DEPOSITO; })});
        // The years between have no folders: the renaming makes them.
        for (int anno : {2013, 2014, ANNO_CORRENTE})
            IMPOSTA_ANNO(giorno(anno, 1, 1));

        files::writeRecords(FILE_CODIFICHE(), std::vector<REC_ARTICOLO>{
                                    articolo(5, "AMBRATA", [](REC_ARTICOLO& a) { a.DESCRIZIONE = "BIRRA AMBRATA"; }),
                                    articolo(2, "BIONDA"), articolo(3, "PACCO", [](REC_ARTICOLO& a) {
                                        a.TIPO_ARTICOLO = TIPO_ARTICOLO::CB;
                                    }),
                                    articolo(4, "STOUT")});
        metti(FILE_DESCRIZIONE(ID_AMBRATA), std::vector<REC_DETTAGLIO>{riga(ID_AMBRATA, "AMBRATA")});
        metti(FILE_COMPOSIZIONE(3), std::vector<REC_ARTICOLO>{articolo(5, "AMBRATA"), articolo(2, "BIONDA")});
        files::writeRecords(datiGen(QStringLiteral("TIPIBIRRA.TAB")), std::vector<REC_TABELLA>{tabella(1, "ALE")});
        metti(PERCORSO_RICETTA_TIPO_BIRRA(1), std::vector<REC_ARTICOLO>{articolo(5, "AMBRATA"), articolo(9, "MALTO")});
        files::writeRecords(datiGen(QStringLiteral("RICORSIVE.TAB")), std::vector<REC_TABELLA>{tabella(2, "AFFITTO")});
        metti(datiGen(QStringLiteral("2.SPR")), std::vector<REC_DETTAGLIO>{riga(1, "AMBRATA")});

        files::writeRecords(datiGen(QStringLiteral("CATLISTINI.TAB")), std::vector<REC_TABELLA>{tabella(1, "BAR")});
        metti(*listini::PERCORSO_LISTINO_CATEGORIA(QStringLiteral("BAR")),
              std::vector<REC_DETTAGLIO>{riga(5, "AMBRATA"), riga(2, "BIONDA")});
        files::writeRecords(joinPath(CARTELLA_DITTE, QStringLiteral("DITTE.DAT")),
                            std::vector<REC_DITTA>{ditta(7, "BAR SPORT")});
        metti(listini::PERCORSO_LISTINO_CLIENTE(7), std::vector<REC_DETTAGLIO>{riga(5, "AMBRATA")});

        // Lots in code order, the article's with a lot of ROSSA expiring between them.
        files::writeRecords(FILE_GIACENZE(0), std::vector<REC_ARTICOLO>{
                                                  lotto(1, "AMBRATA", "A1", giorno(2025, 1, 31)),
                                                  lotto(2, "AMBRATA", "A2", giorno(2026, 3, 31)),
                                                  lotto(3, "BIONDA", "B1", giorno(2025, 5, 31)),
                                                  lotto(4, "ROSSA", "R1", giorno(2025, 6, 30)),
                                                  lotto(5, "STOUT", "S1", giorno(2024, 1, 31)),
                                              });
        const std::vector<REC_ARTICOLO> lotti12 = {lotto(1, "AMBRATA", "A1", giorno(2025, 1, 31)),
                                                   lotto(2, "STOUT", "S1", giorno(2024, 1, 31))};
        files::writeRecords(FILE_GIACENZE(DEPOSITO), lotti12);
        giacenze12 = immagine(lotti12);

        for (int anno : {2013, 2014, ANNO_CORRENTE}) {
            const QString a = QString::number(anno);
            metti(FILE_MOVIMENTI(a, 0), std::vector<REC_ARTICOLO>{lotto(1, "BIONDA", "B1", 0), lotto(2, "AMBRATA", "A1", 0)});
            metti(FILE_MOVIMENTI(a, DEPOSITO), std::vector<REC_ARTICOLO>{lotto(1, "AMBRATA", "A1", 0)});
            files::writeRecords(annata(anno, QStringLiteral("DDT/REGISTRO.DAT")),
                                std::vector<REC_DOCUMENTO>{documento(3, 1, giorno(anno, 2, 1))});
            metti(annata(anno, QStringLiteral("DDT/3.DTT")), std::vector<REC_DETTAGLIO>{riga(1, "AMBRATA"), riga(2, "BIONDA")});
            files::writeRecords(annata(anno, QStringLiteral("DDT_12/REGISTRO.DAT")),
                                std::vector<REC_DOCUMENTO>{documento(1, 1, giorno(anno, 3, 1))});
            metti(annata(anno, QStringLiteral("DDT_12/1.DTT")), std::vector<REC_DETTAGLIO>{riga(1, "AMBRATA")});
            files::writeRecords(annata(anno, QStringLiteral("PRODUZIONI/COTTE.DAT")),
                                std::vector<REC_ARTICOLO>{articolo(8, "")});
            metti(annata(anno, QStringLiteral("PRODUZIONI/8.CTT")),
                  std::vector<REC_ARTICOLO>{articolo(1, "MALTO"), articolo(2, "AMBRATA")});
        }
    }

    // Each file kept, with the records as they are.
    std::map<QString, QByteArray> prima;
    std::map<QString, QByteArray> dopo;
    QByteArray giacenze12;

    // The stock lots of a file: code and lot.
    static QStringList lotti(std::int32_t deposito)
    {
        QStringList out;
        for (const REC_ARTICOLO& l : files::readRecords<REC_ARTICOLO>(FILE_GIACENZE(deposito)))
            out << l.CODICE.text().trimmed() + QLatin1Char('/') + l.LOTTO.text().trimmed();
        return out;
    }

private:
    // A file whose records name the article where they stand: as written, and as
    // the renaming must leave it (2013 as written).
    template <class R>
    void metti(const QString& percorso, const std::vector<R>& records)
    {
        files::writeRecords(percorso, records);
        prima[percorso] = immagine(records);
        dopo[percorso] = percorso.contains(QStringLiteral("/2013/")) || percorso.contains(QStringLiteral("MOV2013"))
                             ? immagine(records)
                             : immagine(ricodificati(records));
    }
};

// The article file as the renaming leaves it: AMBRATA as ROSSA, same id, in code order.
std::vector<REC_ARTICOLO> articoliRicodificati(const std::vector<REC_ARTICOLO>& prima)
{
    return {prima[1], prima[2], ricodificati(std::vector<REC_ARTICOLO>{prima[0]}).front(), prima[3]};
}

// The user types the two codes and "si" in the form, then presses Enter.
void scriviCodici(TFTAB_CN& f, const QString& vecchio, const QString& nuovo)
{
    activate(f);
    typeText(f.VECCHIO, vecchio);
    pressEnter(f);
    typeText(f.NUOVO, nuovo);
    pressEnter(f);
    typeText(f.ECONF, QStringLiteral("si"));
    pressEnter(f);
}

class CambioNomenclatura : public EditoriTabelle {
protected:
    void rinomina(const std::function<void()>& primaDellaConferma = {})
    {
        forms.then<TFTAB_CN>([&](TFTAB_CN& f) {
            activate(f);
            typeText(f.VECCHIO, QStringLiteral("AMBRATA"));
            pressEnter(f);
            EXPECT_EQ(f.TABDESCOD->text(), QStringLiteral("BIRRA AMBRATA - "));
            typeText(f.NUOVO, QStringLiteral("ROSSA"));
            pressEnter(f);
            typeText(f.ECONF, QStringLiteral("si"));
            if (primaDellaConferma)
                primaDellaConferma();
            pressEnter(f);
            if (f.isVisible())
                click(f.BABBANDONA);
        });
        MOSTRA_FORM(QStringLiteral("FTAB_CN"));
    }

    // The write steps of one renaming, in a folder of its own.
    int passiDiUnaRinomina()
    {
        TempFolder prova;
        Archivio archivio;
        files::FaultInjection::reset();
        rinomina();
        const int passi = files::FaultInjection::stepsSoFar();
        files::FaultInjection::reset();
        return passi;
    }

    // The renaming stopped by the write step that fails: the error box, once; its text.
    QString rinominaFallendo(int passo)
    {
        MessageScript errore;
        errore.answer(ui::Button::Ok);
        rinomina([passo] { files::FaultInjection::failAtStep(passo); });
        files::FaultInjection::reset();
        EXPECT_EQ(errore.count(ui::MessageKind::RuntimeError), 1) << passo;
        return errore.requests().empty() ? QString() : errore.requests().front().text;
    }

    void expectRinominato(const Archivio& a, const std::vector<REC_ARTICOLO>& articoliPrima)
    {
        for (const auto& [percorso, atteso] : a.dopo)
            EXPECT_EQ(readBytes(percorso), atteso) << qPrintable(percorso);
        EXPECT_EQ(immagine(files::readRecords<REC_ARTICOLO>(FILE_CODIFICHE())),
                  immagine(articoliRicodificati(articoliPrima)));
        EXPECT_EQ(Archivio::lotti(0), (QStringList{"BIONDA/B1", "ROSSA/A1", "ROSSA/R1", "ROSSA/A2", "STOUT/S1"}));
        EXPECT_EQ(Archivio::lotti(DEPOSITO), (QStringList{"ROSSA/A1", "STOUT/S1"}));
    }
};

TEST_F(CambioNomenclatura, EveryFileNamingTheArticleTakesTheNewCodeButThoseOf2013AndTheLotsJoinTheNewCodeInExpiryOrder)
{
    Archivio archivio;
    const auto articoliPrima = files::readRecords<REC_ARTICOLO>(FILE_CODIFICHE());
    const auto lottiPrima = files::readRecords<REC_ARTICOLO>(FILE_GIACENZE(0));
    usa<TFTAB_CN>(CAMBIO_NOMENCLATURA, [](TFTAB_CN& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Cambio di Nomenclatura"));
        scriviCodici(f, QStringLiteral("ambrata"), QStringLiteral("rossa"));
        EXPECT_FALSE(f.isVisible()) << "closed when done";
    });
    EXPECT_EQ(messaggi.requests().size(), 0u);
    expectRinominato(archivio, articoliPrima);

    // Moved whole: the lots keep every other field, the article its id.
    const auto lotti = files::readRecords<REC_ARTICOLO>(FILE_GIACENZE(0));
    EXPECT_EQ(immagine(std::vector<REC_ARTICOLO>{lotti[0], lotti[1], lotti[2], lotti[3], lotti[4]}),
              immagine(ricodificati(std::vector<REC_ARTICOLO>{lottiPrima[2], lottiPrima[0], lottiPrima[3],
                                                              lottiPrima[1], lottiPrima[4]})));
    EXPECT_EQ(files::readRecords<REC_ARTICOLO>(FILE_CODIFICHE())[2].ID, ID_AMBRATA);
}

// A new code that an article holds, the article's own included, is refused with
// its message and keeps the focus; so is an empty one, silently. An unknown old
// code opens the list of articles. Nothing is renamed.
TEST_F(CambioNomenclatura, ANewCodeInUseOrEmptyAndAnUnknownOldCodeRenameNothing)
{
    struct Caso {
        const char* nuovo;
        int messaggi; // leaving the field twice: Enter there, and Enter from "SI"
    };
    const Caso casi[] = {{"STOUT", 2}, {"AMBRATA", 2}, {"", 0}};
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nuovo);
        TempFolder prova;
        Archivio archivio;
        const auto prima = folderSnapshot(prova.path());
        MessageScript messaggi;
        messaggi.allowUnscripted();
        forms.then<TFTAB_CN>([&](TFTAB_CN& f) {
            scriviCodici(f, QStringLiteral("AMBRATA"), QString::fromLatin1(caso.nuovo));
            EXPECT_EQ(focusedControl(f), QStringLiteral("NUOVO"));
            click(f.BABBANDONA);
        });
        MOSTRA_FORM(QStringLiteral("FTAB_CN"));
        EXPECT_EQ(messaggi.count(ui::MessageKind::Information), caso.messaggi);
        for (const ui::MessageRequest& r : messaggi.requests())
            EXPECT_EQ(r.text, QStringLiteral("Il nuovo codice non può essere già utilizzato"));
        EXPECT_TRUE(folderSnapshot(prova.path()) == prima);
        ui::destroyForms();
    }

    TempFolder prova;
    Archivio archivio;
    int elenchi = 0;
    forms.then<TFTAB_CN>([&](TFTAB_CN& f) {
        activate(f);
        typeText(f.VECCHIO, QStringLiteral("NESSUNO"));
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("VECCHIO"));
        click(f.BABBANDONA);
    });
    forms.then<TFLISTVIEW>([&](TFLISTVIEW& l) {
        ++elenchi;
        pickRecord(-1)(l);
    });
    MOSTRA_FORM(QStringLiteral("FTAB_CN"));
    EXPECT_EQ(elenchi, 1);
}

// Another workstation saves an article of the new code after the form checked
// it: the renaming finds the code taken as it begins and renames nothing, so
// AMBRATA keeps its lots and the other article gets none of them.
TEST_F(CambioNomenclatura, ANewCodeSavedMeanwhileByAnotherWorkstationRenamesNothing)
{
    Archivio archivio;
    const std::optional<REC_ARTICOLO> ambrata = ARTICOLO_CON_CODICE(QStringLiteral("AMBRATA"));
    ASSERT_TRUE(ambrata);
    ASSERT_FALSE(ARTICOLO_CON_CODICE(QStringLiteral("ROSSA")));
    ASSERT_FALSE(SALVA_ARTICOLO(articolo(0, "ROSSA"), dettaglio(0, "ROSSA", 0), std::nullopt).chiaveOccupata);
    const auto prima = dataFiles(cartella.path());

    EXPECT_FALSE(CAMBIA_CODICE_ARTICOLO(*ambrata, QStringLiteral("ROSSA")));
    EXPECT_TRUE(dataFiles(cartella.path()) == prima);
    EXPECT_EQ(Archivio::lotti(0), (QStringList{"AMBRATA/A1", "AMBRATA/A2", "BIONDA/B1", "ROSSA/R1", "STOUT/S1"}));
}

// A write that fails stops the work with the error box naming the file. In the
// article file (the first step) nothing is renamed. In deposit 12's stock file,
// the article and the lists done before hold the new code, and the deposit keeps
// every lot; the old code is no article's, yet no new article may take it, and
// the same two codes typed again finish the work while any other two are refused.
TEST_F(CambioNomenclatura, AWriteThatFailsStopsTheWorkAndTheSameCodesAgainFinishItWithNoLotLost)
{
    const int passi = passiDiUnaRinomina();
    struct Caso {
        const char* file;
        std::function<void(const Archivio&, const QString& cartella)> dopoErrore;
    };
    const Caso casi[] = {
        {"CODIFICHE.TAB",
         [](const Archivio& a, const QString&) {
             for (const auto& [percorso, atteso] : a.prima)
                 EXPECT_EQ(readBytes(percorso), atteso) << qPrintable(percorso);
             EXPECT_TRUE(ARTICOLO_CON_CODICE(QStringLiteral("AMBRATA")));
         }},
        {"GIACENZE_12.DAT",
         [this](const Archivio& a, const QString& cartella) {
             const QString listino = listini::PERCORSO_LISTINO_CLIENTE(7);
             EXPECT_EQ(readBytes(listino), a.dopo.at(listino)) << "done before the failure";
             EXPECT_EQ(readBytes(FILE_GIACENZE(DEPOSITO)), a.giacenze12) << "as it was, every lot there";
             EXPECT_EQ(readBytes(FILE_MOVIMENTI(QStringLiteral("2014"), DEPOSITO)),
                       a.prima.at(FILE_MOVIMENTI(QStringLiteral("2014"), DEPOSITO)));
             EXPECT_FALSE(ARTICOLO_CON_CODICE(QStringLiteral("AMBRATA")));
             EXPECT_EQ(ARTICOLO_CON_CODICE(QStringLiteral("ROSSA"))->ID, ID_AMBRATA);
             for (const QString& file : {FILE_DESCRIZIONE(ID_AMBRATA), FILE_COMPOSIZIONE(3)})
                 EXPECT_EQ(readBytes(file), a.dopo.at(file)) << "written with the article";
             EXPECT_TRUE(SALVA_ARTICOLO(articolo(0, "AMBRATA"), dettaglio(0, "AMBRATA", 0), std::nullopt)
                             .chiaveOccupata)
                 << "the old code stays the renaming's until it is done";

             const auto prima = dataFiles(cartella);
             MessageScript rifiuti;
             rifiuti.allowUnscripted();
             const std::pair<const char*, const char*> altriCodici[] = {
                 {"AMBRATA", "NERA"}, {"ROSSA", "NERA"}, {"ROSSA", "ROSSA"}};
             for (const auto& codici : altriCodici) {
                 SCOPED_TRACE(codici.first);
                 forms.then<TFTAB_CN>([&](TFTAB_CN& f) {
                     scriviCodici(f, QString::fromLatin1(codici.first), QString::fromLatin1(codici.second));
                     EXPECT_EQ(focusedControl(f), QStringLiteral("NUOVO"));
                     click(f.BABBANDONA);
                 });
                 MOSTRA_FORM(QStringLiteral("FTAB_CN"));
             }
             EXPECT_GE(rifiuti.count(ui::MessageKind::Information), 3);
             for (const QString& testo : testiMessaggi(rifiuti))
                 EXPECT_EQ(testo, QStringLiteral("Il cambio di nomenclatura di AMBRATA in ROSSA non è terminato: "
                                                 "ripeterlo con gli stessi codici"));
             EXPECT_TRUE(dataFiles(cartella) == prima);
         }},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.file);
        bool trovato = false;
        for (int passo = 1; !trovato && passo <= passi; ++passo) {
            TempFolder prova;
            Archivio archivio;
            const auto articoliPrima = files::readRecords<REC_ARTICOLO>(FILE_CODIFICHE());
            trovato = rinominaFallendo(passo).contains(QLatin1String(caso.file));
            if (trovato) {
                caso.dopoErrore(archivio, prova.path());
                rinomina();
                expectRinominato(archivio, articoliPrima);
                EXPECT_FALSE(SALVA_ARTICOLO(articolo(0, "AMBRATA"), dettaglio(0, "AMBRATA", 0), std::nullopt)
                                 .chiaveOccupata)
                    << "done, the old code is free";
            }
            ui::destroyForms();
        }
        EXPECT_TRUE(trovato);
    }
}

// Whichever write step fails, the same two codes typed again leave every file
// as one renaming without a failure does, and the old code free.
TEST_F(CambioNomenclatura, WhicheverStepFailsTheSameCodesAgainFinishTheRenaming)
{
    const int passi = passiDiUnaRinomina();
    ASSERT_GE(passi, 10);
    for (int passo = 1; passo <= passi; ++passo) {
        SCOPED_TRACE(passo);
        TempFolder prova;
        Archivio archivio;
        const auto articoliPrima = files::readRecords<REC_ARTICOLO>(FILE_CODIFICHE());
        rinominaFallendo(passo);
        rinomina();
        expectRinominato(archivio, articoliPrima);
        EXPECT_TRUE(CAMBI_CODICE_IN_CORSO().empty());
        ui::destroyForms();
    }
}

// AMBRATA was deleted and ROSSA is another article: no renaming of AMBRATA was
// begun, so ROSSA is not taken for its article. The old code is unknown and its
// list opens; nothing is renamed.
TEST_F(CambioNomenclatura, AnArticleOfTheNewCodeIsNotTakenForTheRenamingsOwnUnlessTheRenamingBeganIt)
{
    Archivio archivio;
    std::vector<REC_ARTICOLO> articoli = files::readRecords<REC_ARTICOLO>(FILE_CODIFICHE());
    articoli.erase(articoli.begin());
    articoli.push_back(articolo(6, "ROSSA"));
    files::writeRecords(FILE_CODIFICHE(), articoli);
    const auto prima = dataFiles(cartella.path());
    int elenchi = 0;
    forms.then<TFTAB_CN>([](TFTAB_CN& f) {
             activate(f);
             typeText(f.VECCHIO, QStringLiteral("AMBRATA"));
             pressEnter(f);
             EXPECT_EQ(focusedControl(f), QStringLiteral("VECCHIO"));
             click(f.BABBANDONA);
         })
        .then<TFLISTVIEW>([&](TFLISTVIEW& l) {
            ++elenchi;
            pickRecord(-1)(l);
        });
    MOSTRA_FORM(QStringLiteral("FTAB_CN"));
    EXPECT_EQ(elenchi, 1);
    EXPECT_TRUE(dataFiles(cartella.path()) == prima);
}

} // namespace
