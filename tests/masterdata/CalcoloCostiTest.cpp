// The production-cost settings: the cost articles listed with the stored choice
// and values, a confirmation that writes one record for each ticked article (or one
// blank record) with the values typed, an article that is no cost article any more
// dropped, and a file that is never written but by a confirmation that succeeds.

#include "masterdata/UTAB_CALCOLO_COSTI.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/NumberEdit.h"

#include "tests/masterdata/EditoriTabelle.h"
#include "tests/support/Records.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QFile>
#include <QPushButton>

#include <cstring>
#include <functional>
#include <utility>

namespace {

const QString FILE_IMPOSTAZIONI = QStringLiteral("COSTI_PRODUZIONE.DAT");

struct Valori {
    double ammortamento;
    double altriCosti;
    double accisa;
};

REC_ARTICOLO voceDiCosto(std::int32_t id, const char* codice, const char* descrizione,
                         std::int32_t classe = TIPO_ARTICOLO::SV)
{
    return articolo(id, QString::fromLatin1(codice), [=](REC_ARTICOLO& a) {
        a.DESCRIZIONE = QString::fromLatin1(descrizione);
        a.TIPO_ARTICOLO = classe;
    });
}

// The record of the settings for that article (or a blank one), as a
// confirmation writes it.
REC_ARTICOLO impostazione(REC_ARTICOLO r, std::int32_t giaScelta, Valori v)
{
    r.NUMERO = giaScelta;
    r.DATA = v.ammortamento;
    r.VALORE1 = v.altriCosti;
    r.VALORE2 = v.accisa;
    return r;
}

// The fields a confirmation sets, then the whole record byte for byte.
void comeAtteso(const REC_ARTICOLO& scritta, const REC_ARTICOLO& attesa)
{
    EXPECT_EQ(scritta.CODICE.text(), attesa.CODICE.text());
    EXPECT_EQ(scritta.NUMERO, attesa.NUMERO);
    EXPECT_EQ(scritta.DATA, attesa.DATA);
    EXPECT_EQ(scritta.VALORE1, attesa.VALORE1);
    EXPECT_EQ(scritta.VALORE2, attesa.VALORE2);
    EXPECT_EQ(std::memcmp(&scritta, &attesa, sizeof scritta), 0) << "every other field as the article's";
}

// AFFITTO, ENERGIA and SMALTIMENTO are cost articles; LUPPOLO was one when it was
// ticked, and GAS is no article any more.
const REC_ARTICOLO AFFITTO = voceDiCosto(1, "AFFITTO", "AFFITTO DEL CAPANNONE");
const REC_ARTICOLO ENERGIA = voceDiCosto(2, "ENERGIA", "ENERGIA ELETTRICA");
const REC_ARTICOLO LUPPOLO = voceDiCosto(3, "LUPPOLO", "LUPPOLO CASCADE", TIPO_ARTICOLO::MP);
const REC_ARTICOLO SMALTIMENTO = voceDiCosto(4, "SMALTIMENTO", "  SMALTIMENTO RIFIUTI");
const REC_ARTICOLO GAS = voceDiCosto(5, "GAS", "GAS METANO");

// The values of the last record count.
const Valori MEMORIZZATI = {15000, 0, 2.5};

class CalcoloCosti : public EditoriTabelle {
protected:
    CalcoloCosti() { semina(); }

    static void semina()
    {
        files::writeRecords(datiGen(QStringLiteral("CODIFICHE.TAB")),
                            std::vector<REC_ARTICOLO>{AFFITTO, ENERGIA, LUPPOLO, SMALTIMENTO});
        files::writeRecords(datiGen(FILE_IMPOSTAZIONI),
                            std::vector<REC_ARTICOLO>{impostazione(GAS, 1, {9000, 0.1, 1}),
                                                      impostazione(ENERGIA, 1, {9000, 0.1, 1}),
                                                      impostazione(voceDiCosto(3, "LUPPOLO", "LUPPOLO CASCADE"), 0,
                                                                   MEMORIZZATI)});
    }

    void costiDalMenu(const std::function<void(TFTAB_CALCOLO_COSTI&)>& utente)
    {
        usa(voce::CALCOLO_COSTI, utente);
    }

    static std::vector<REC_ARTICOLO> impostazioni()
    {
        return files::readRecords<REC_ARTICOLO>(datiGen(FILE_IMPOSTAZIONI));
    }
};

TEST_F(CalcoloCosti, TheStoredChoiceIsShownAndAConfirmationKeepsOnlyTheCostArticlesStillListed)
{
    costiDalMenu([](TFTAB_CALCOLO_COSTI& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Tabella costi di funzionamento da considerare"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("CELENCO"));
        // The code as stored, 20 characters, then the description trimmed.
        const std::pair<const char*, bool> righe[] = {{"AFFITTO              AFFITTO DEL CAPANNONE", false},
                                                      {"ENERGIA              ENERGIA ELETTRICA", true},
                                                      {"SMALTIMENTO          SMALTIMENTO RIFIUTI", false}};
        ASSERT_EQ(f.CELENCO->count(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(f.CELENCO->itemText(i), QString::fromLatin1(righe[i].first));
            EXPECT_EQ(f.CELENCO->isChecked(i), righe[i].second) << i;
        }
        EXPECT_EQ(f.DOUBL1->text(), QStringLiteral("15.000,00"));
        EXPECT_EQ(f.DOUBL2->text(), QString()) << "a value of 0 is shown empty";
        EXPECT_EQ(f.DOUBL3->text(), QStringLiteral("2,500"));
        tick(*f.CELENCO, 2);
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    const auto scritte = impostazioni();
    ASSERT_EQ(scritte.size(), 2u) << "LUPPOLO, no cost article any more, and GAS, no article, are gone";
    comeAtteso(scritte[0], impostazione(ENERGIA, 1, MEMORIZZATI));
    comeAtteso(scritte[1], impostazione(SMALTIMENTO, 0, MEMORIZZATI));
}

// What the user types into the three fields, with no article ticked, and what is stored.
struct ValoriDigitati {
    const char* caso;
    bool voci; // the article file holds the cost articles; else it is missing
    const char* ammortamento;
    const char* ammortamentoMostrato; // the thousands regrouped as typed
    const char* altriCosti;
    const char* accisa;
    Valori attesi;
};

TEST_F(CalcoloCosti, WithNothingTickedOneBlankRecordCarriesTheValuesTypedRoundedToTheirDecimals)
{
    const ValoriDigitati casi[] = {
        {"senza voci di costo", false, "12000,50", "12.000,50", "", "1,1234", {12000.5, 0, 1.123}},
        {"voce tolta", true, "", "", "0,555", "7", {0, 0.56, 7}},
    };
    for (const ValoriDigitati& c : casi) {
        SCOPED_TRACE(c.caso);
        semina();
        if (!c.voci)
            QFile::remove(datiGen(QStringLiteral("CODIFICHE.TAB")));
        costiDalMenu([&](TFTAB_CALCOLO_COSTI& f) {
            if (c.voci) {
                tick(*f.CELENCO, 1);
            } else {
                EXPECT_EQ(f.CELENCO->count(), 0);
                EXPECT_FALSE(QFile::exists(datiGen(QStringLiteral("CODIFICHE.TAB")))) << "read, not created";
                EXPECT_EQ(f.DOUBL1->text(), QString()) << "with no list the stored values are not shown";
                EXPECT_EQ(f.DOUBL3->text(), QString());
            }
            pressEnter(f);
            for (const char* testo : {c.ammortamento, c.altriCosti, c.accisa})
                sostituisciEAvanti(f, QString::fromLatin1(testo));
            EXPECT_EQ(f.DOUBL1->text(), QString::fromLatin1(c.ammortamentoMostrato));
            ASSERT_EQ(focusedControl(f), QStringLiteral("BCONF"));
            pressEnter(f);
        });
        const auto scritte = impostazioni();
        ASSERT_EQ(scritte.size(), 1u);
        comeAtteso(scritte[0], impostazione(dati::nuovo<REC_ARTICOLO>(), 0, c.attesi));
    }
}

TEST_F(CalcoloCosti, AbandonLeavesTheSettingsAsTheyWere)
{
    const QByteArray prima = readBytes(datiGen(FILE_IMPOSTAZIONI));
    costiDalMenu([](TFTAB_CALCOLO_COSTI& f) {
        tick(*f.CELENCO, 0);
        pressEnter(f);
        sostituisciEAvanti(f, QStringLiteral("1"));
        click(f.BABBANDONA);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(readBytes(datiGen(FILE_IMPOSTAZIONI)), prima);
}

TEST_F(CalcoloCosti, OpeningCreatesAnEmptySettingsFileWhenThereIsNone)
{
    QFile::remove(datiGen(FILE_IMPOSTAZIONI));
    costiDalMenu([](TFTAB_CALCOLO_COSTI& f) {
        ASSERT_EQ(f.CELENCO->count(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(f.CELENCO->isChecked(i));
        EXPECT_EQ(f.DOUBL1->text(), QString());
    });
    ASSERT_TRUE(QFile::exists(datiGen(FILE_IMPOSTAZIONI)));
    EXPECT_TRUE(impostazioni().empty());
}

// A list read without the stored choice would replace it once confirmed.
TEST_F(CalcoloCosti, ASettingsFileThatCannotBeReadClosesTheFormWithNothingWritten)
{
    const QByteArray rovinato("non un file di record");
    writeBytesFile(datiGen(FILE_IMPOSTAZIONI), rovinato);
    messaggi.answer(ui::Button::Ok);
    costiDalMenu([](TFTAB_CALCOLO_COSTI& f) { EXPECT_FALSE(f.isVisible()); });
    EXPECT_EQ(messaggi.count(ui::MessageKind::RuntimeError), 1);
    EXPECT_EQ(readBytes(datiGen(FILE_IMPOSTAZIONI)), rovinato);
}

TEST_F(CalcoloCosti, AWriteThatFailsKeepsTheFormOpenAndTheSettingsAsTheyWere)
{
    const QByteArray prima = readBytes(datiGen(FILE_IMPOSTAZIONI));
    messaggi.answer(ui::Button::Ok);
    costiDalMenu([](TFTAB_CALCOLO_COSTI& f) {
        tick(*f.CELENCO, 0);
        files::FaultInjection::failAtStep(1);
        click(f.BCONF);
        files::FaultInjection::reset();
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.CELENCO->isChecked(0)) << "the choice is still there to confirm again";
    });
    EXPECT_EQ(messaggi.count(ui::MessageKind::RuntimeError), 1);
    EXPECT_EQ(readBytes(datiGen(FILE_IMPOSTAZIONI)), prima);
}

} // namespace
