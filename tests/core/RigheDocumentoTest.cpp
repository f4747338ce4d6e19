// The typed-line editor of the document editors, on a small form that hosts it
// as an editor's lines page does: lines added with the next id, rewritten in
// place, deleted by the line shown; the line check with its messages; the VAT
// code and the revenue account looked up in their tables.

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/ULISTVIEW.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

// A namespace of its own: the test files of a program are compiled in batches.
namespace test_righe_documento {

// An editor reduced to a header field and the lines page.
class FormRighe : public ui::Form {
public:
    explicit FormRighe(RegoleRighe regole = {})
        : ui::Form(QStringLiteral("FPROVA_RIGHE"))
    {
        auto* colonna = new QVBoxLayout(this);
        TESTATA = ui::named(new ui::TextEdit, "TESTATA");
        colonna->addWidget(TESTATA);
        auto* pagina = new QWidget;
        colonna->addWidget(pagina);
        regole.controllaTestata = [this] { return testataValida; };
        righe = new RigheDigitate(*this, pagina, std::move(regole));
    }

    ui::TextEdit* TESTATA;
    RigheDigitate* righe;
    bool testataValida = true;
};

QString dettagli()
{
    return FILE_TEMP(QStringLiteral("DETTAGLI.DAT"));
}
QString elenco()
{
    return FILE_TEMP(QStringLiteral("APPO_DETTAGLI.DAT"));
}

std::vector<std::int32_t> ids(const QString& percorso)
{
    std::vector<std::int32_t> out;
    for (const REC_DETTAGLIO& d : files::readRecords<REC_DETTAGLIO>(percorso))
        out.push_back(d.ID);
    return out;
}

QByteArray bytes(const REC_DETTAGLIO& r)
{
    return QByteArray(reinterpret_cast<const char*>(&r), sizeof r);
}

// A line as the user types it; an empty text leaves the field empty.
struct Riga {
    QString descrizione;
    QString unita;
    QString aliquota = QStringLiteral("22");
    QString prezzo;
    QString sconto1;
    QString sconto2;
    QString quantita = QStringLiteral("1");
    QString omaggi;
    QString conto;
    QString note;
    bool ivaOmaggi = false;
};

// Two VAT codes, two revenue accounts; a stocked line of another editor (id 2),
// a line without quantity that is not listed but holds the highest id (5), a
// typed line (id 3).
void semina()
{
    files::writeRecords(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("ALIQIVA.TAB")),
                        std::vector<REC_TABELLA> {tabella(1, "10", "Aliquota ridotta  ", {}, {10}),
                                                  tabella(2, "22", "Aliquota ordinaria", {}, {22})});
    files::writeRecords(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("CAT_RICAVI.TAB")),
                        std::vector<REC_TABELLA> {tabella(1, "VENDITE BIRRA", {}, {}, {58.0101}),
                                                  tabella(2, "SERVIZI", {}, {}, {58.02})});
    files::writeRecords(dettagli(),
                        std::vector<REC_DETTAGLIO> {
                            dettaglio(2, "BIONDA33", 3,
                                      [](REC_DETTAGLIO& r) {
                                          r.TIPO_ARTICOLO = 1;
                                          r.LOTTO = "L7";
                                          r.DESCRIZIONE = "Birra bionda";
                                          r.CODICE_IVA = "22";
                                          r.ALIQUOTA_IVA = 22;
                                          r.PREZZO = 2.5;
                                          r.IVA_OMAGGI = 1;
                                      }),
                            dettaglio(5, "+", 0),
                            dettaglio(3, "+", 1,
                                      [](REC_DETTAGLIO& r) {
                                          r.TIPO_ARTICOLO = 4;
                                          r.DESCRIZIONE = "Trasporto";
                                          r.CODICE_IVA = "10";
                                          r.ALIQUOTA_IVA = 10;
                                          r.PREZZO = 20;
                                      }),
                        });
}

class RigheDocumento : public testing::Test {
protected:
    void SetUp() override
    {
        semina();
        OMAGGIO_CON_IVA = false;
    }
    void TearDown() override
    {
        delete m_form;
        OMAGGIO_CON_IVA = false;
    }

    // The form shown, its lines listed, the focus on the header field.
    FormRighe& apri(RegoleRighe regole = {})
    {
        m_form = new FormRighe(std::move(regole));
        activate(*m_form);
        m_form->righe->CARICA_ALIQUOTE();
        m_form->righe->ELENCA_DETTAGLI();
        m_form->TESTATA->setFocus();
        typeText(m_form->TESTATA, QStringLiteral("x")); // a key typed: the guard flag cleared
        return *m_form;
    }

    // NDETT entered, the number typed and left for the description.
    static void richiama(FormRighe& f, const QString& numero)
    {
        RigheDigitate& r = *f.righe;
        r.NDETT->setFocus();
        r.NDETT->clear();
        typeText(r.NDETT, numero);
        r.DESCOD->setFocus();
    }

    // The line's fields filled (ALIIVA as typed, its list left closed) and
    // "&Conferma dettaglio" clicked: the messages shown.
    static QStringList conferma(FormRighe& f, const QString& numero, const Riga& riga)
    {
        RigheDigitate& r = *f.righe;
        richiama(f, numero);
        r.DESCOD->setText(riga.descrizione);
        r.UNIMIS->setText(riga.unita);
        r.ALIIVA->setEditText(riga.aliquota);
        r.IMPORT->setText(riga.prezzo);
        r.SCONT1->setText(riga.sconto1);
        r.SCONT2->setText(riga.sconto2);
        r.QUANTI->setText(riga.quantita);
        r.OMAGGI->setText(riga.omaggi);
        r.PNCNVN->setText(riga.conto);
        r.ANNOTA->setText(riga.note);
        r.IVAOMA->setChecked(riga.ivaOmaggi);
        MessageScript messaggi;
        messaggi.allowUnscripted();
        click(r.BCONFdett);
        return messaggi.texts();
    }

    TempFolder m_cartella;
    FormRighe* m_form = nullptr;
};

TEST_F(RigheDocumento, LinesAreAddedWithTheNextIdRewrittenInPlaceAndListedByPosition)
{
    FormRighe& f = apri();
    RigheDigitate& r = *f.righe;
    EXPECT_EQ(ids(elenco()), (std::vector<std::int32_t> {2, 3}));
    EXPECT_EQ(r.NDETT->text(), QStringLiteral("3"));

    // a new line: the id after the highest of the file, listed or not
    EXPECT_EQ(conferma(f, QStringLiteral("3"),
                       {QStringLiteral("Consulenza"),
                        QStringLiteral("ORE"),
                        QStringLiteral("10"),
                        QStringLiteral("100"),
                        QStringLiteral("10"),
                        QStringLiteral("5"),
                        QStringLiteral("2"),
                        {},
                        QStringLiteral("58,0101"),
                        QStringLiteral("nota"),
                        true}),
              QStringList());
    std::vector<REC_DETTAGLIO> righe = files::readRecords<REC_DETTAGLIO>(dettagli());
    ASSERT_EQ(righe.size(), 4u);
    EXPECT_EQ(bytes(righe[3]), bytes(dettaglio(6, "+", 2, [](REC_DETTAGLIO& d) {
                  d.TIPO_ARTICOLO = 4;
                  d.DESCRIZIONE = "Consulenza";
                  d.UNITA_MISURA = "ORE";
                  d.CODICE_IVA = "10";
                  d.ALIQUOTA_IVA = 10;
                  d.PREZZO = 100;
                  d.SCONTO1 = 10;
                  d.SCONTO2 = 5;
                  d.CONTO_VENDITE = 58.0101;
                  d.NOTE = "nota";
                  d.IVA_OMAGGI = 1;
              })));
    EXPECT_EQ(ids(elenco()), (std::vector<std::int32_t> {2, 3, 6}));
    EXPECT_EQ(r.NDETT->text(), QStringLiteral("4"));
    EXPECT_EQ(focusedControl(f), QStringLiteral("NDETT"));
    EXPECT_TRUE(r.DESCOD->text().isEmpty());

    // the stocked line shown at position 1, then rewritten where it stands: what
    // the page does not edit is kept
    richiama(f, QStringLiteral("1"));
    EXPECT_EQ(r.DESCOD->text(), QStringLiteral("Birra bionda"));
    EXPECT_EQ(r.QUANTI->text(), QStringLiteral("3"));
    EXPECT_EQ(r.IMPORT->text(), QStringLiteral("2,5"));
    EXPECT_TRUE(r.SCONT1->text().isEmpty());
    EXPECT_EQ(r.ALIIVA->currentText(), QStringLiteral("22                   - Aliquota ordinaria"));
    EXPECT_EQ(r.DPNCNVN->text(), QStringLiteral("NESSUN PIANO DEI CONTI SELEZIONATO"));
    EXPECT_TRUE(r.IVAOMA->isChecked());
    EXPECT_TRUE(r.BCADE->isVisibleTo(&f));
    const REC_DETTAGLIO prima = righe[0];
    EXPECT_EQ(conferma(f, QStringLiteral("1"),
                       {QStringLiteral("Birra bionda"),
                        {},
                        QStringLiteral("22"),
                        QStringLiteral("2,5"),
                        {},
                        {},
                        QStringLiteral("7")}),
              QStringList());
    righe = files::readRecords<REC_DETTAGLIO>(dettagli());
    ASSERT_EQ(righe.size(), 4u);
    EXPECT_EQ(bytes(righe[0]), bytes(con(prima, [](REC_DETTAGLIO& d) {
                  d.QUANTITA = 7;
                  d.IVA_OMAGGI = 0;
              })));
    EXPECT_EQ(ids(dettagli()), (std::vector<std::int32_t> {2, 5, 3, 6}));

    // the highest id deleted: the next new line takes it again
    richiama(f, QStringLiteral("3"));
    click(r.BCADE);
    EXPECT_EQ(ids(dettagli()), (std::vector<std::int32_t> {2, 5, 3}));
    EXPECT_EQ(ids(elenco()), (std::vector<std::int32_t> {2, 3}));
    EXPECT_EQ(r.NDETT->text(), QStringLiteral("3"));
    EXPECT_FALSE(r.BCADE->isVisibleTo(&f));
    EXPECT_EQ(conferma(f, QStringLiteral("3"), {QStringLiteral("Di nuovo")}), QStringList());
    EXPECT_EQ(ids(dettagli()), (std::vector<std::int32_t> {2, 5, 3, 6}));
}

TEST_F(RigheDocumento, TheCodeOfANewLineIsTheEditorsOwn)
{
    RegoleRighe regole;
    regole.codiceRiga = [](std::int32_t numero) { return QStringLiteral("+") + QString::number(numero); };
    FormRighe& f = apri(std::move(regole));
    EXPECT_EQ(conferma(f, QStringLiteral("3"), {QStringLiteral("Riga")}), QStringList());
    const std::vector<REC_DETTAGLIO> righe = files::readRecords<REC_DETTAGLIO>(dettagli());
    ASSERT_EQ(righe.size(), 4u);
    EXPECT_EQ(righe[3].CODICE.text(), QStringLiteral("+6").leftJustified(20));
}

// Each refused line: its message, the focus on its field, nothing written.
TEST_F(RigheDocumento, TheLineCheckRefusesWithItsMessageAndWritesNothing)
{
    struct Caso {
        const char* nome;
        QString numero;
        Riga riga;
        QString messaggio; // empty: the line is written
        QString campo;
    };
    const QString numero = QStringLiteral("Indica il numero del dettaglio");
    const QString quantita = QStringLiteral("La quantità deve essere maggiore di zero");
    const QString aliquota = QStringLiteral("Specifica l'aliquota IVA");
    const QString sconto = QStringLiteral("Sconto non valido: indica un valore da 0 a 100");
    auto riga = [](auto&& cambia) {
        Riga r;
        cambia(r);
        return r;
    };
    const std::vector<Caso> casi = {
        {"position 0", QStringLiteral("0"), {}, numero, QStringLiteral("NDETT")},
        {"no quantity", QStringLiteral("3"), riga([](Riga& r) { r.quantita.clear(); }), quantita,
         QStringLiteral("QUANTI")},
        {"gifts that do not make up a negative quantity", QStringLiteral("3"), riga([](Riga& r) {
             r.quantita = QStringLiteral("-2");
             r.omaggi = QStringLiteral("2");
         }),
         quantita, QStringLiteral("QUANTI")},
        {"a VAT text that is no code", QStringLiteral("3"),
         riga([](Riga& r) { r.aliquota = QStringLiteral("IVA 22"); }), aliquota, QStringLiteral("ALIIVA")},
        {"first discount above 100", QStringLiteral("3"), riga([](Riga& r) { r.sconto1 = QStringLiteral("150"); }),
         sconto, QStringLiteral("SCONT1")},
        {"second discount negative", QStringLiteral("3"), riga([](Riga& r) {
             r.sconto1 = QStringLiteral("10");
             r.sconto2 = QStringLiteral("-5");
         }),
         sconto, QStringLiteral("SCONT2")},
        {"discount of 100", QStringLiteral("3"), riga([](Riga& r) { r.sconto1 = QStringLiteral("100"); }), {}, {}},
        {"negative quantity made up by gifts",
         QStringLiteral("3"),
         riga([](Riga& r) {
             r.quantita = QStringLiteral("-1");
             r.omaggi = QStringLiteral("3");
         }),
         {},
         {}},
    };
    FormRighe& f = apri();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QByteArray prima = readBytes(dettagli());
        const QStringList messaggi = conferma(f, c.numero, c.riga);
        if (c.messaggio.isEmpty()) {
            EXPECT_EQ(messaggi, QStringList());
            EXPECT_EQ(ids(dettagli()), (std::vector<std::int32_t> {2, 5, 3, 6}));
            writeBytesFile(dettagli(), prima); // the lines as they were for the next case
            f.righe->ELENCA_DETTAGLI();
            continue;
        }
        EXPECT_EQ(messaggi, QStringList {c.messaggio});
        EXPECT_EQ(focusedControl(f), c.campo);
        EXPECT_EQ(readBytes(dettagli()), prima);
        if (c.campo == QStringLiteral("ALIIVA")) {
            EXPECT_EQ(f.righe->ALIIVA->currentText(), QStringLiteral(" "));
            // the field keeps the focus until it holds a code
            f.righe->ALIIVA->setEditText(QStringLiteral("22"));
        }
    }
}

// "Cance&lla dettaglio" takes no focus: a number typed after the line was shown
// shows its own line and deletes nothing; the next click deletes that one.
TEST_F(RigheDocumento, DeletionTakesTheLineShownNeverANumberTypedSince)
{
    FormRighe& f = apri();
    RigheDigitate& r = *f.righe;
    {
        DialogScript lista;
        lista.then<TFLISTVIEW>(pickRecord(2));
        click(r.BELENCA);
    }
    EXPECT_EQ(r.NDETT->text(), QStringLiteral("1"));
    EXPECT_EQ(r.DESCOD->text(), QStringLiteral("Birra bionda"));
    EXPECT_EQ(focusedControl(f), QStringLiteral("DESCOD"));
    ASSERT_TRUE(r.BCADE->isVisibleTo(&f));
    r.NDETT->clear();
    typeText(r.NDETT, QStringLiteral("2"));
    click(r.BCADE);
    EXPECT_EQ(ids(dettagli()), (std::vector<std::int32_t> {2, 5, 3}));
    EXPECT_EQ(r.DESCOD->text(), QStringLiteral("Trasporto"));
    EXPECT_TRUE(r.BCADE->isVisibleTo(&f));

    click(r.BCADE);
    EXPECT_EQ(ids(dettagli()), (std::vector<std::int32_t> {2, 5}));
    EXPECT_EQ(ids(elenco()), (std::vector<std::int32_t> {2}));
    EXPECT_EQ(r.NDETT->text(), QStringLiteral("2"));
    EXPECT_FALSE(r.BCADE->isVisibleTo(&f));
}

TEST_F(RigheDocumento, VatCodesAndRevenueAccountsShowTheirTableRows)
{
    FormRighe& f = apri();
    RigheDigitate& r = *f.righe;
    ASSERT_EQ(r.ALIIVA->count(), 2);
    EXPECT_EQ(r.ALIIVA->itemText(0), QStringLiteral("10                   - Aliquota ridotta"));

    // a typed code takes its row's text and rate; a text that is no code leaves a blank
    r.ALIIVA->setEditText(QStringLiteral("10"));
    EXPECT_TRUE(r.CONTROLLA_ALIQUOTA());
    EXPECT_EQ(r.ALIIVA->currentIndex(), 0);
    EXPECT_EQ(DETTAGLIO_IN_MODIFICA.ALIQUOTA_IVA, 10);
    r.ALIIVA->setEditText(QStringLiteral("99 - altro"));
    EXPECT_FALSE(r.CONTROLLA_ALIQUOTA());
    EXPECT_EQ(r.ALIIVA->currentText(), QStringLiteral(" "));

    // the account read with 4 decimals, found within 1e-5; an unknown one emptied
    r.PNCNVN->setText(QStringLiteral("58,02"));
    r.CONTROLLA_CONTO_RICAVI();
    EXPECT_EQ(r.DPNCNVN->text(), QStringLiteral("SERVIZI"));
    EXPECT_EQ(DETTAGLIO_IN_MODIFICA.CONTO_VENDITE, 58.02);
    r.PNCNVN->setText(QStringLiteral("58,03"));
    r.CONTROLLA_CONTO_RICAVI();
    EXPECT_EQ(r.DPNCNVN->text(), QStringLiteral("NESSUN PIANO DEI CONTI SELEZIONATO"));
    EXPECT_TRUE(r.PNCNVN->text().isEmpty());
    EXPECT_EQ(DETTAGLIO_IN_MODIFICA.CONTO_VENDITE, 0);

    // picked from the list: 4 decimals and the name
    {
        DialogScript lista;
        lista.then<TFLISTVIEW>(pickRecord(1));
        click(r.BPNCNVN);
    }
    EXPECT_EQ(r.PNCNVN->text(), QStringLiteral("58,0101"));
    EXPECT_EQ(r.DPNCNVN->text(), QStringLiteral("VENDITE BIRRA"));
    EXPECT_EQ(focusedControl(f), QStringLiteral("PNCNVN"));
}

// Lines credited up to bounds: listed by their bounds, refused above them
// (never a service), a new line a service that keeps what it credits as bounds.
TEST_F(RigheDocumento, BoundLinesAreListedByTheirBoundsAndRefusedAboveThem)
{
    files::writeRecords(dettagli(),
                        std::vector<REC_DETTAGLIO> {
                            dettaglio(2, "BIONDA33", 0,
                                      [](REC_DETTAGLIO& r) {
                                          r.TIPO_ARTICOLO = 5;
                                          r.LOTTO = "L7";
                                          r.QUANTITA_RIF = 10;
                                          r.OMAGGI_RIF = 1;
                                          r.CODICE_IVA = "22";
                                      }),
                            dettaglio(5, "BIONDA33", 3), // saved without bounds: kept, not listed
                            dettaglio(3, "TRASPORTO", 0,
                                      [](REC_DETTAGLIO& r) {
                                          r.TIPO_ARTICOLO = 4;
                                          r.QUANTITA_RIF = 1;
                                          r.CODICE_IVA = "22";
                                      }),
                        });
    RegoleRighe regole;
    regole.righeDaDocumenti = true;
    regole.quantitaDaDocumenti = false;
    regole.elencata = [](const REC_DETTAGLIO& d) { return d.QUANTITA_RIF + d.OMAGGI_RIF > 0; };
    regole.rifiutoLimiti = [](const REC_DETTAGLIO& d) {
        const bool oltre = d.TIPO_ARTICOLO != 4
                           && (d.QUANTITA > d.QUANTITA_RIF + 1e-6 || d.OMAGGI > d.OMAGGI_RIF + 1e-6);
        return oltre ? QStringLiteral("oltre i limiti") : QString();
    };
    regole.notaLimiti = [](const REC_DETTAGLIO& d) {
        return QStringLiteral("limiti %1 e %2").arg(d.QUANTITA_RIF).arg(d.OMAGGI_RIF);
    };
    regole.rigaNuova = [](REC_DETTAGLIO& d) {
        d.TIPO_ARTICOLO = 4;
        d.QUANTITA_RIF = d.QUANTITA;
        d.OMAGGI_RIF = d.OMAGGI;
    };
    FormRighe& f = apri(std::move(regole));
    RigheDigitate& r = *f.righe;
    EXPECT_EQ(ids(elenco()), (std::vector<std::int32_t> {2, 3}));

    // a bound line: its quantities typed, "tabella" off, its bounds told
    richiama(f, QStringLiteral("1"));
    EXPECT_FALSE(r.QUANTI->isReadOnly());
    EXPECT_FALSE(r.BARTICOLI->isEnabled());
    EXPECT_TRUE(r.Label_QUANTITA->isVisibleTo(r.QUANTI->window()));
    EXPECT_EQ(r.Label_QUANTITA->text(), QStringLiteral("limiti 10 e 1"));
    EXPECT_TRUE(r.BCADE->isVisibleTo(r.QUANTI->window()));
    richiama(f, QStringLiteral("2"));
    EXPECT_TRUE(r.BARTICOLI->isEnabled());
    EXPECT_FALSE(r.Label_QUANTITA->isVisibleTo(r.QUANTI->window()));

    struct Caso {
        const char* nome;
        const char* numero;
        const char* quantita;
        const char* omaggi;
        QStringList messaggi;
        double quantitaSalvata; // of the line, after
    };
    const Caso casi[] = {
        {"oltre la quantità", "1", "10,0001", "1", {QStringLiteral("oltre i limiti")}, 0},
        {"oltre gli omaggi", "1", "10", "1,001", {QStringLiteral("oltre i limiti")}, 0},
        {"ai limiti", "1", "10", "1", {}, 10},
        {"servizio", "2", "500", "", {}, 500},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Riga riga;
        riga.quantita = QLatin1String(c.quantita);
        riga.omaggi = QLatin1String(c.omaggi);
        EXPECT_EQ(conferma(f, QLatin1String(c.numero), riga), c.messaggi);
        const auto tutte = files::readRecords<REC_DETTAGLIO>(dettagli());
        EXPECT_EQ(tutte[c.numero[0] == '1' ? 0 : 2].QUANTITA, c.quantitaSalvata);
    }

    // a new line: a service, bound by nothing, then listed with its own bounds
    Riga nuova;
    nuova.descrizione = QStringLiteral("Rimborso");
    nuova.quantita = QStringLiteral("2");
    EXPECT_TRUE(conferma(f, QStringLiteral("3"), nuova).isEmpty());
    const REC_DETTAGLIO aggiunta = files::readRecords<REC_DETTAGLIO>(dettagli()).back();
    EXPECT_EQ(aggiunta.TIPO_ARTICOLO, 4);
    EXPECT_EQ(aggiunta.QUANTITA_RIF, 2);
    EXPECT_EQ(ids(elenco()), (std::vector<std::int32_t> {2, 3, 6}));
}

} // namespace test_righe_documento
