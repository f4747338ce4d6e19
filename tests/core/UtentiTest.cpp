// The users file and its scrambling, the rights files of the menu actions and the
// start-up data, read back from the files as the program leaves them.

#include "core/UACCESSO.h"
#include "core/UDATI_AVVIO.h"
#include "core/UGLOBALI.h"
#include "core/UPRINCIPALE.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include "tests/support/Records.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QStatusBar>

#include <string>
#include <vector>

using files::joinPath;

namespace {

// The scrambling constants of every users file written so far: changing them makes
// the existing files unreadable.
constexpr std::int32_t NOME = 7793;
constexpr std::int32_t PASSWORD = 9157;

// Appends the four bytes of the value, lowest first, whatever the byte order of the machine. 'A'
// times NOME is 65 * 7793 = 506545, or 0x0007BAB1, and comes out as B1 BA 07 00.
void int32(std::string& bytes, std::int32_t value)
{
    // Shifting the unsigned copy keeps the result defined for negative values too.
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((u >> (8 * i)) & 0xFF);
}

// A user record built byte by byte: the number, then each Windows-1252 character of
// name and password, blank-filled to 14, times its constant, little-endian.
std::string immagineUtente(std::int32_t numero, std::string nome, std::string password)
{
    // resize both pads and cuts, so a text longer than 14 loses its tail and the image is 4 + 14 *
    // 4 + 14 * 4 = 116 bytes for any input.
    nome.resize(14, ' ');
    password.resize(14, ' ');
    std::string bytes;
    int32(bytes, numero);
    // The cast to unsigned char matters where char is signed: byte 0xFF must count as 255, giving
    // 255 * 9157 = 2335035 in a password, and not as -1.
    for (char c : nome)
        int32(bytes, static_cast<unsigned char>(c) * NOME);
    for (char c : password)
        int32(bytes, static_cast<unsigned char>(c) * PASSWORD);
    return bytes;
}

QString percorso(const QString& nome)
{
    return joinPath(CARTELLA_DATI_GEN, nome);
}

// GoogleTest builds a new fixture for each test, so the folder member already exists when SetUp
// logs out the user left by the test before, and it is destroyed when the test ends.
class Utenti : public testing::Test {
protected:
    void SetUp() override
    {
        logOut();
    }

    TempFolder cartella;
};

TEST_F(Utenti, TheFirstRunWritesTheAdministratorAsTheHandMadeImage)
{
    dati::CREA_FILE_UTENTI();
    const std::string atteso = immagineUtente(1, "AMMINISTRATORE", "PLOVK_ZUMHARIT");
    // The helper's own size is checked first, so that a mistake in the hand-made image is not
    // taken for a wrong file.
    ASSERT_EQ(atteso.size(), 116u);
    EXPECT_EQ(readBytes(PERCORSO_UTENTI()).toStdString(), atteso);
    // The literal name pins the file name on disk, which a comparison through PERCORSO_UTENTI
    // alone would not notice changing.
    EXPECT_EQ(files::fileSize(percorso(QStringLiteral("TORVENAL.CCS"))), 116);
}

TEST_F(Utenti, HandMadeRecordsReadBackBlankFilledWithAccentsAndByte255)
{
    // The bytes are Windows-1252: C8 is È, FF is ÿ and 80 is the euro sign. Byte 80 tells this
    // code page from Latin-1, where it would be a control character.
    const std::string image = immagineUtente(1, "AMMINISTRATORE", "PLOVK_ZUMHARIT")
                              + immagineUtente(7, "N\xC8VA", "\xFF\x80x 9");
    writeBytesFile(PERCORSO_UTENTI(), QByteArray::fromStdString(image));

    const auto utenti = dati::LEGGI_UTENTI();
    ASSERT_EQ(utenti.size(), 2u);
    EXPECT_EQ(utenti[1].numero, 7);
    EXPECT_EQ(utenti[1].nome, QStringLiteral("NÈVA          "));
    EXPECT_EQ(utenti[1].password, QStringLiteral("ÿ€x 9         "));
    // The stored texts carry blanks up to 14 characters, yet the unpadded name and password must
    // still match them.
    EXPECT_TRUE(dati::PASSWORD_GIUSTA(QStringLiteral("NÈVA"), QStringLiteral("ÿ€x 9")));
}

TEST_F(Utenti, ScramblingUsesFourteenCharactersAndKeepsTheNumberOfTheBuffer)
{
    // UTENTE_LETTO is a shared buffer: CODIFICA_UTENTE fills its name and password, and
    // DECODIFICA_UTENTE takes them from there. The number is the caller's to set, so the
    // scrambling must leave 42 alone.
    UTENTE_LETTO.NUMERO = 42;
    CODIFICA_UTENTE(QStringLiteral("ABCDEFGHIJKLMNOPQ"), QStringLiteral("pw"));
    EXPECT_EQ(UTENTE_LETTO.NUMERO, 42);
    // Index 13 is the last place and holds 'N', the fourteenth letter, as 78 * 7793 = 607854; O, P
    // and Q are dropped. In the password, index 2 is the first filling blank, 32 * 9157 = 293024.
    EXPECT_EQ(UTENTE_LETTO.NOME[13], 'N' * NOME);
    EXPECT_EQ(UTENTE_LETTO.PASSWORD[2], ' ' * PASSWORD);

    QString nome, password;
    DECODIFICA_UTENTE(nome, password);
    EXPECT_EQ(nome, QStringLiteral("ABCDEFGHIJKLMN"));
    EXPECT_EQ(password, QStringLiteral("pw            "));
}

TEST_F(Utenti, NamesAndPasswordsCompareByteForByteButTrailingBlanksDoNot)
{
    dati::CREA_FILE_UTENTI();
    EXPECT_TRUE(dati::PASSWORD_GIUSTA(QStringLiteral("AMMINISTRATORE"), QStringLiteral("PLOVK_ZUMHARIT")));
    // Only one thing differs in each refusal: the case of the name, the case of the password, then
    // a blank in front of the name. Blanks are ignored at the end only.
    EXPECT_FALSE(dati::PASSWORD_GIUSTA(QStringLiteral("amministratore"), QStringLiteral("PLOVK_ZUMHARIT")));
    EXPECT_FALSE(dati::PASSWORD_GIUSTA(QStringLiteral("AMMINISTRATORE"), QStringLiteral("plovk_zumharit")));
    EXPECT_FALSE(dati::PASSWORD_GIUSTA(QStringLiteral(" AMMINISTRATORE"), QStringLiteral("PLOVK_ZUMHARIT")));

    // A newly enabled user starts with his own name as password, which is why MARIO opens MARIO
    // here.
    dati::ABILITA_UTENTE(QStringLiteral("MARIO"));
    EXPECT_TRUE(dati::PASSWORD_GIUSTA(QStringLiteral("MARIO   "), QStringLiteral("MARIO")));
}

TEST_F(Utenti, TheUserFormsNeedTheUsersFileTheLoginTakesItsAbsenceForTheFirstRun)
{
    // The same missing file gives an empty optional to the login and an exception to the other two
    // calls.
    EXPECT_FALSE(dati::UTENTI_PER_ACCESSO().has_value());
    EXPECT_THROW(dati::LEGGI_UTENTI(), files::FileError);
    EXPECT_THROW(dati::ABILITA_UTENTE(QStringLiteral("MARIO")), files::FileError);
    // The refused insertion must not leave a file behind, or the login could no longer recognise
    // the first run.
    EXPECT_FALSE(files::fileExists(PERCORSO_UTENTI()));

    writeBytesFile(PERCORSO_UTENTI(), {});
    EXPECT_FALSE(dati::UTENTI_PER_ACCESSO().has_value()) << "an empty users file is a first run too";
}

TEST_F(Utenti, NewUsersGoBeforeTheFirstGreaterNameWithTheHighestNumberPlusOne)
{
    dati::CREA_FILE_UTENTI();
    // MARIO follows AMMINISTRATORE and goes last as 2; ALBERTO goes in front of both as 3; MARIA
    // goes just before MARIO as 4. The file order is therefore 3, 1, 4, 2: numbers tell the order
    // of arrival, positions the order of names.
    EXPECT_EQ(dati::ABILITA_UTENTE(QStringLiteral("MARIO")), 2);
    EXPECT_EQ(dati::ABILITA_UTENTE(QStringLiteral("ALBERTO")), 3);
    EXPECT_EQ(dati::ABILITA_UTENTE(QStringLiteral("MARIA")), 4);
    EXPECT_EQ(dati::ABILITA_UTENTE(QStringLiteral("ALBERTO")), 3) << "an existing user is left as he is";

    const std::string atteso = immagineUtente(3, "ALBERTO", "ALBERTO")
                               + immagineUtente(1, "AMMINISTRATORE", "PLOVK_ZUMHARIT")
                               + immagineUtente(4, "MARIA", "MARIA") + immagineUtente(2, "MARIO", "MARIO");
    EXPECT_EQ(readBytes(PERCORSO_UTENTI()).toStdString(), atteso);
}

TEST_F(Utenti, TheNumberOfADeletedLastUserIsGivenAgain)
{
    dati::CREA_FILE_UTENTI();
    dati::ABILITA_UTENTE(QStringLiteral("MARIO"));
    // A row is stored first, so that a size of 0 afterwards proves the deletion emptied the file.
    // This matters because with user 2 gone the highest number is 1 and LUIGI becomes 2: rows left
    // in place would pass MARIO's rights on to him.
    files::writeRecords(PERCORSO_PERMESSI(2), std::vector<REC_TABELLA>{dati::nuovo<REC_TABELLA>()});
    dati::CANCELLA_UTENTI({A_14(QStringLiteral("MARIO"))});
    EXPECT_TRUE(files::fileExists(PERCORSO_PERMESSI(2)));
    EXPECT_EQ(files::fileSize(PERCORSO_PERMESSI(2)), 0) << "emptied, not erased";
    EXPECT_EQ(dati::ABILITA_UTENTE(QStringLiteral("LUIGI")), 2);
}

TEST_F(Utenti, APasswordChangesOnlyWithTheRightCurrentPassword)
{
    dati::CREA_FILE_UTENTI();
    dati::ABILITA_UTENTE(QStringLiteral("MARIO"));
    const QByteArray prima = readBytes(PERCORSO_UTENTI());

    // A wrong current password is reported by the return value, without an exception, and the file
    // must stay the same to the byte.
    EXPECT_FALSE(dati::CAMBIA_PASSWORD(A_14(QStringLiteral("MARIO")), QStringLiteral("SBAGLIATA"), QStringLiteral("X")));
    EXPECT_EQ(readBytes(PERCORSO_UTENTI()), prima);

    EXPECT_TRUE(dati::CAMBIA_PASSWORD(A_14(QStringLiteral("MARIO")), QStringLiteral("MARIO"), QStringLiteral("BIRRA")));
    EXPECT_EQ(readBytes(PERCORSO_UTENTI()).toStdString(),
              immagineUtente(1, "AMMINISTRATORE", "PLOVK_ZUMHARIT") + immagineUtente(2, "MARIO", "BIRRA"));
    // The lock of a data file is a file beside it, named with a '$' added to its path.
    EXPECT_FALSE(files::fileExists(PERCORSO_UTENTI() + QLatin1Char('$'))) << "the lock is released";
}

// ---- rights ----

// A window with a few menu actions, as the main window holds them.
class Finestra {
public:
    Finestra()
    {
        // The group is a child of the window and the actions are children of the group, so Qt
        // deletes them all with the window; the gruppo pointer owns nothing.
        gruppo = new QActionGroup(&finestra);
        gruppo->setObjectName(QStringLiteral("ActionManager1"));
        aggiungi("Action1", "&Password", "");
        aggiungi("Action10", "Nuova &cotta", "Cotte");
        aggiungi("Action2", "Unità && lotti", "Tracciabilità alimentare");
        // This action hangs directly from the window and has no object name. It is here to be left
        // out: the tests expect three actions, not four.
        new QAction(QStringLiteral("non è un'azione del menu"), &finestra);
    }

    void aggiungi(const char* nome, const char* caption, const char* categoria)
    {
        // An action created with an action group as parent joins that group by itself. The
        // category travels as a dynamic property, from which DESCRIVI_AZIONE is expected to
        // recover it.
        auto* azione = new QAction(QString::fromUtf8(caption), gruppo);
        azione->setObjectName(QLatin1String(nome));
        azione->setProperty("Category", QString::fromUtf8(categoria));
    }

    std::vector<bool> abilitate() const
    {
        // Going through AZIONI_PRINCIPALI gives the flags in the order Action1, Action10, Action2
        // and skips the stray action.
        std::vector<bool> out;
        for (const QAction* a : AZIONI_PRINCIPALI(finestra))
            out.push_back(a->isEnabled());
        return out;
    }

    QObject finestra;
    QActionGroup* gruppo;
};

// A row of a rights file: the action's name and whether it runs.
REC_TABELLA riga(const char* nome, std::int32_t chirif)
{
    // Only the name and CHIRIF are given here; the other texts are left empty. Such a row serves
    // the name matching of APPLICA_PERMESSI, but its stored form differs from the one
    // RIGA_PERMESSO builds.
    return tabella(0, QString::fromLatin1(nome), {}, {}, {}, [&](REC_TABELLA& r) { r.CHIRIF = chirif; });
}

TEST_F(Utenti, TheActionsAreTheWindowsActionsNamedActionInTheirOrder)
{
    Finestra f;
    QStringList nomi;
    for (const QAction* a : AZIONI_PRINCIPALI(f.finestra))
        nomi << a->objectName();
    EXPECT_EQ(nomi, QStringList({"Action1", "Action10", "Action2"}));

    const AZIONE_MENU unita = DESCRIVI_AZIONE(*AZIONI_PRINCIPALI(f.finestra)[2]);
    // The caption loses its keyboard marker: a single & disappears, as in "Nuova &cotta", while
    // the doubled && stands for one real ampersand.
    EXPECT_EQ(unita.caption, QStringLiteral("Unità & lotti"));
    EXPECT_EQ(unita.categoria, QStringLiteral("Tracciabilità alimentare"));
    EXPECT_EQ(DESCRIVI_AZIONE(*AZIONI_PRINCIPALI(f.finestra)[1]).caption, QStringLiteral("Nuova cotta"));
}

TEST_F(Utenti, TheAdministratorsFirstLoginGivesEveryActionAnEnabledRow)
{
    Finestra f;
    logIn(NOME_AMMINISTRATORE, 1);
    // No rights file exists yet, so each action lacks a row and gets one. For the administrator
    // the added rows have CHIRIF 1; for another user they have 0.
    APPLICA_PERMESSI(AZIONI_PRINCIPALI(f.finestra));
    EXPECT_EQ(f.abilitate(), (std::vector<bool>{true, true, true}));

    const auto righe = files::readRecords<REC_TABELLA>(percorso(QStringLiteral("1.FNZ")));
    ASSERT_EQ(righe.size(), 3u);
    const char* nomi[] = {"Action1", "Action10", "Action2"};
    const char* caption[] = {"Password", "Nuova cotta", "Unit\xE0 & lotti"};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(nomi[i]);
        EXPECT_EQ(righe[i].ID, 0);
        EXPECT_EQ(righe[i].CHIRIF, 1);
        // A fixed number of blanks follows the text, whatever its length: "Action1" takes 7 + 63 =
        // 70 bytes and "Action10" takes 71. The caption is followed by 64.
        EXPECT_EQ(righe[i].STR200.bytes(), std::string(nomi[i]) + std::string(63, ' '));
        EXPECT_EQ(righe[i].STR240.bytes(), std::string(caption[i]) + std::string(64, ' '));
        EXPECT_EQ(righe[i].STR250.bytes(), std::string(250, ' ')) << "no category in rows the window adds";
        for (std::int32_t intero : righe[i].INTERI)
            EXPECT_EQ(intero, 0);
        for (double reale : righe[i].DOUBL)
            EXPECT_EQ(reale, 0.0);
    }

    // The next activation finds every row: nothing is added.
    APPLICA_PERMESSI(AZIONI_PRINCIPALI(f.finestra));
    EXPECT_EQ(files::readRecords<REC_TABELLA>(percorso(QStringLiteral("1.FNZ"))).size(), 3u);
}

TEST_F(Utenti, AnotherUserRunsOnlyWhatARowEnablesAndGetsDisabledRowsForTheRest)
{
    Finestra f;
    // Only Action10 has a row. The rows for Action1 and Action2 are added after it, in the order
    // of the actions, so the file ends as Action10, Action1, Action2 and is not sorted.
    files::writeRecords(PERCORSO_PERMESSI(5), std::vector<REC_TABELLA>{riga("Action10", 1)});
    logIn(QStringLiteral("MARIO"), 5);
    APPLICA_PERMESSI(AZIONI_PRINCIPALI(f.finestra));
    EXPECT_EQ(f.abilitate(), (std::vector<bool>{false, true, false}));

    const auto righe = files::readRecords<REC_TABELLA>(PERCORSO_PERMESSI(5));
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(righe[0].STR200.trimmedBytes(), "Action10");
    EXPECT_EQ(righe[1].STR200.trimmedBytes(), "Action1");
    EXPECT_EQ(righe[1].CHIRIF, 0);
    EXPECT_EQ(righe[2].STR200.trimmedBytes(), "Action2");
    EXPECT_EQ(righe[2].CHIRIF, 0);
}

TEST_F(Utenti, TheFirstMatchingRowDecidesNamesMatchTrimmedAndWithTheirCase)
{
    Finestra f;
    // The first row matches Action1 once trimmed and disables it, so the enabling row after it has
    // no effect. "action2" does not match Action2, which stays disabled and gets the fifth row.
    files::writeRecords(PERCORSO_PERMESSI(5),
                        std::vector<REC_TABELLA>{riga("  Action1  ", 0), riga("Action1", 1), riga("action2", 1),
                                                 riga("Action10", 1)});
    logIn(QStringLiteral("MARIO"), 5);
    APPLICA_PERMESSI(AZIONI_PRINCIPALI(f.finestra));
    EXPECT_EQ(f.abilitate(), (std::vector<bool>{false, true, false}));
    const auto righe = files::readRecords<REC_TABELLA>(PERCORSO_PERMESSI(5));
    ASSERT_EQ(righe.size(), 5u) << "only Action2 lacked a row";
    EXPECT_EQ(righe[4].STR200.trimmedBytes(), "Action2");
}

TEST_F(Utenti, TheAdministratorRunsAlsoWhatHisRowsDisable)
{
    Finestra f;
    files::writeRecords(PERCORSO_PERMESSI(1),
                        std::vector<REC_TABELLA>{riga("Action1", 0), riga("Action10", 0), riga("Action2", 0)});
    logIn(NOME_AMMINISTRATORE, 1);
    APPLICA_PERMESSI(AZIONI_PRINCIPALI(f.finestra));
    EXPECT_EQ(f.abilitate(), (std::vector<bool>{true, true, true}));
}

TEST_F(Utenti, ADamagedRightsFileLeavesEveryActionDisabled)
{
    Finestra f;
    // A record is 800 bytes, so 801 cannot be a whole number of them and the reading throws. Qt
    // creates actions enabled, so they must have been switched off before the exception gets out.
    writeBytesFile(PERCORSO_PERMESSI(5), QByteArray(801, 'x'));
    logIn(QStringLiteral("MARIO"), 5);
    EXPECT_THROW(APPLICA_PERMESSI(AZIONI_PRINCIPALI(f.finestra)), files::FileError);
    EXPECT_EQ(f.abilitate(), (std::vector<bool>{false, false, false}));
}

TEST_F(Utenti, TheNewUserFormsRowsAreSortedByNameAndMarkTheUsersEnabledActions)
{
    const std::vector<AZIONE_MENU> azioni = {{"Action2", "Due", "Menu B"},
                                             {"Action10", "Dieci", "Menu A"},
                                             {"Action1", "Uno", ""}};
    // Action2 is stored as enabled and Action10 as disabled, both in the form the window for new
    // users builds. Action1 is enabled too, but by a row with other bytes, so it comes back as 0.
    files::writeRecords(PERCORSO_PERMESSI(3),
                        std::vector<REC_TABELLA>{dati::RIGA_PERMESSO(azioni[0], false, 1),
                                                 dati::RIGA_PERMESSO(azioni[1], false, 0),
                                                 riga("Action1", 1)}); // another stored form: not the same row
    const auto righe = dati::PERMESSI_POSSIBILI(azioni, 3);
    ASSERT_EQ(righe.size(), 3u);
    // The order is that of the text, so "Action10" comes before "Action2".
    EXPECT_EQ(righe[0].STR200.bytes(), "Action1" + std::string(63, ' '));
    EXPECT_EQ(righe[1].STR200.bytes(), "Action10" + std::string(63, ' '));
    EXPECT_EQ(righe[2].STR200.bytes(), "Action2" + std::string(63, ' '));
    EXPECT_EQ(righe[1].STR250.bytes(), "Menu A" + std::string(63, ' '));
    EXPECT_EQ(righe[1].STR240.bytes(), "Dieci" + std::string(64, ' '));
    EXPECT_EQ(righe[0].CHIRIF, 0);
    EXPECT_EQ(righe[1].CHIRIF, 0);
    EXPECT_EQ(righe[2].CHIRIF, 1);

    // Ten bytes are not a whole record. Here the failure is absorbed and the rows come back
    // unticked, whereas APPLICA_PERMESSI lets the exception through.
    writeBytesFile(PERCORSO_PERMESSI(4), QByteArray(10, 'x'));
    for (const REC_TABELLA& r : dati::PERMESSI_POSSIBILI(azioni, 4))
        EXPECT_EQ(r.CHIRIF, 0) << "a rights file that cannot be read ticks nothing";
}

// ---- start-up data ----

TEST_F(Utenti, StartUpDataCreateTheGiftSettingsAndTheHeaderWhenMissing)
{
    // Starting from true shows that the load itself sets the flag to false.
    OMAGGIO_CON_IVA = true;
    CARICA_DATI_AVVIO();
    EXPECT_FALSE(OMAGGIO_CON_IVA);
    const auto omaggi = files::readRecords<REC_TABELLA>(percorso(QStringLiteral("IMP_OMAGGI.DAT")));
    ASSERT_EQ(omaggi.size(), 1u);
    const REC_TABELLA vuota = dati::nuovo<REC_TABELLA>();
    // The whole record is compared as raw bytes, so a stray value in any field would show.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&omaggi[0]), sizeof vuota),
              std::string(reinterpret_cast<const char*>(&vuota), sizeof vuota));
    EXPECT_EQ(files::readRecords<REC_SEDE>(percorso(QStringLiteral("TIMBRO.DAT"))).size(), 1u);
}

TEST_F(Utenti, TheGiftCarriesVatOnlyWhenTheSettingIsOne)
{
    // The value 2 rules out a plain non-zero test. The case that gives true comes first, so the
    // next ones also prove that the flag is cleared again.
    const struct {
        std::int32_t chirif;
        bool conIva;
    } casi[] = {{1, true}, {2, false}, {0, false}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.chirif);
        files::writeRecords(percorso(QStringLiteral("IMP_OMAGGI.DAT")),
                            std::vector<REC_TABELLA>{record<REC_TABELLA>(0, [&](REC_TABELLA& r) { r.CHIRIF = caso.chirif; })});
        CARICA_DATI_AVVIO();
        EXPECT_EQ(OMAGGIO_CON_IVA, caso.conIva);
    }
}

TEST_F(Utenti, AnEmptyGiftFileStaysEmptyAndMeansNoVat)
{
    // An empty file is not treated as a missing one: a missing file is created with one record,
    // while this one must still have 0 bytes after the load.
    writeBytesFile(percorso(QStringLiteral("IMP_OMAGGI.DAT")), {});
    OMAGGIO_CON_IVA = true;
    CARICA_DATI_AVVIO();
    EXPECT_FALSE(OMAGGIO_CON_IVA);
    EXPECT_EQ(files::fileSize(percorso(QStringLiteral("IMP_OMAGGI.DAT"))), 0);
}

TEST_F(Utenti, AnEmptyHeaderFileCountsAsMissingInsteadOfFailingEveryActivation)
{
    writeBytesFile(percorso(QStringLiteral("TIMBRO.DAT")), {});
    // The old name in memory must give way to the blank header. Loading twice shows that the first
    // load leaves a readable file and the second adds no further record.
    INTESTAZIONE.RAGSOC = "VECCHIA";
    CARICA_DATI_AVVIO();
    CARICA_DATI_AVVIO();
    const auto sedi = files::readRecords<REC_SEDE>(percorso(QStringLiteral("TIMBRO.DAT")));
    ASSERT_EQ(sedi.size(), 1u);
    EXPECT_EQ(INTESTAZIONE.RAGSOC.trimmedBytes(), "");
}

TEST_F(Utenti, AChangedHeaderIsLoadedAtTheNextActivationAndTheStatusBarShowsTheStartFolder)
{
    TFPRINCIPALE finestra;
    // CARICA_DATI_AVVIO takes no window as argument, so the global pointer has to be set before
    // the call for the status bar to be reached.
    FPRINCIPALE = &finestra;
    CARICA_DATI_AVVIO();
    EXPECT_EQ(finestra.StatusBar1->currentMessage(), CARTELLA_BASE);

    // The header is changed on disk behind the program's back, and a second load in the same run
    // must pick it up.
    files::writeRecords(percorso(QStringLiteral("TIMBRO.DAT")), std::vector<REC_SEDE>{sede(0, "BIRRIFICIO")});
    CARICA_DATI_AVVIO();
    EXPECT_EQ(INTESTAZIONE.RAGSOC.trimmedBytes(), "BIRRIFICIO");
}

} // namespace
