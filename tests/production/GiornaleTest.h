#pragma once

// What the tests of the production operations read and write of the main
// warehouse: the journal of a year, the stock file and the stock of a lot, the
// folder's files as they stand; the articles, stock lots and manual loads they
// seed; and what they do with the forms of conditioning, packaging and
// reconditioning: open one from its menu or on a head, type a quantity into the
// grid of the materials, confirm, collect the messages shown.

#include "production/UFORMS_PRODUCTION.h"

#include "core/UAZIONI.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGESTORI_AZIONI.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_STATO.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include "tests/production/MateriePrimeTest.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace test_giornale {

// The column of the quantities taken in the grids of the conditioning, the
// packaging and the reconditioning.
constexpr int SCARICO = 3;

// The expiry of the stock lots seeded as they are.
inline const double SCADENZA_MATERIALI = giorno(2028, 1, 1);

// What a modification is told when its head left the journal meanwhile.
inline const QString MOVIMENTO_SPARITO =
    QStringLiteral("Il movimento da modificare non è più in archivio: nessun dato è stato registrato");

// The journal of a year of the main warehouse.
inline std::vector<REC_ARTICOLO> giornale(const QString& anno = QStringLiteral("2026"))
{
    return files::readRecords<REC_ARTICOLO>(FILE_MOVIMENTI(anno, CODICE_DEPOSITO::PRINCIPALE));
}

// The journal of a year written with these movements alone.
inline void scriviGiornale(const QString& anno, const std::vector<REC_ARTICOLO>& movimenti)
{
    files::writeRecords(FILE_MOVIMENTI(anno, CODICE_DEPOSITO::PRINCIPALE), movimenti);
}

// The stock file of the main warehouse.
inline std::vector<REC_ARTICOLO> giacenze()
{
    return files::readRecords<REC_ARTICOLO>(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE));
}

// The stock file written with these lots alone.
inline void scriviGiacenze(const std::vector<REC_ARTICOLO>& lotti)
{
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE), lotti);
}

// The stock lot of a code and lot; nothing when the stock file has no such lot.
inline std::optional<REC_ARTICOLO> lottoIn(const QString& codice, const QString& lotto)
{
    for (const REC_ARTICOLO& r : giacenze()) {
        if (r.CODICE.text().trimmed() == codice && r.LOTTO.text().trimmed() == lotto)
            return r;
    }
    return std::nullopt;
}

// The expiry of a stock lot changed, as the lot chooser changes it after the
// movements that took from the lot.
inline void cambiaScadenza(const char* codice, const char* lotto, double scadenza)
{
    auto lotti = giacenze();
    for (REC_ARTICOLO& r : lotti) {
        if (r.CODICE.text().trimmed() == QLatin1String(codice) && r.LOTTO.text().trimmed() == QLatin1String(lotto))
            r.SCADENZA = scadenza;
    }
    scriviGiacenze(lotti);
}

// The stock of a code and lot; a lot that is not there fails the test.
inline double quantitaIn(const char* codice, const char* lotto)
{
    const auto r = lottoIn(QString::fromLatin1(codice), QString::fromLatin1(lotto));
    EXPECT_TRUE(r) << codice << " " << lotto;
    return r ? r->QUANTITA : -1;
}

// Every file of the stock folder, journals and stock files, with its bytes.
inline std::map<QString, QByteArray> magazzino(const TempFolder& cartella)
{
    return folderSnapshot(cartella.file(QStringLiteral("MAGAZZINO")));
}

// The id and the head's id of each movement, in the journal's order.
inline std::vector<std::pair<std::int32_t, std::int32_t>> idERiferimenti(const std::vector<REC_ARTICOLO>& movimenti)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    for (const REC_ARTICOLO& m : movimenti)
        out.emplace_back(m.ID, m.ID_RIFERIMENTO);
    return out;
}

// The journal of 2027 after a modification moved there from 2026, whose journal
// keeps only its loads 4 and 6: the old head and lines gone.
inline std::vector<REC_ARTICOLO> giornaleDopoLaModificaIn2027()
{
    EXPECT_EQ(idERiferimenti(giornale()), (std::vector<std::pair<std::int32_t, std::int32_t>>{{4, 0}, {6, 0}}))
        << "the old head and lines gone";
    return giornale(QStringLiteral("2027"));
}

// The codes table written with these articles alone.
inline void scriviCodifiche(const std::vector<REC_ARTICOLO>& articoli)
{
    files::writeRecords(FILE_CODIFICHE(), articoli);
}

// The unit volume of each article, by its id, as the default line of its description.
inline void scriviVolumi(std::initializer_list<std::pair<std::int32_t, double>> volumi)
{
    for (const auto& [id, volume] : volumi) {
        const REC_DETTAGLIO riga = dettaglio(1, QString(), 0, [&](REC_DETTAGLIO& d) { d.VOLUME = volume; });
        files::writeRecords(FILE_DESCRIZIONE(id), std::vector<REC_DETTAGLIO>{riga});
    }
}

// An article of the codes table, "Articolo <code>" unless described otherwise,
// counted in pieces, or in packs ("CF") for a pack; own beer of its beer type.
inline REC_ARTICOLO codifica(std::int32_t id, const char* codice, std::int32_t classe, const char* birra = "",
                             const char* descrizione = nullptr)
{
    return articolo(id, QString::fromLatin1(codice), [&](REC_ARTICOLO& r) {
        r.TIPO_ARTICOLO = classe;
        r.TIPO_BIRRA = birra;
        const QByteArray testo = descrizione ? QByteArray(descrizione) : QByteArray("Articolo ") + codice;
        r.DESCRIZIONE = testo.constData();
        r.UNITA_MISURA = classe == TIPO_ARTICOLO::CB ? "CF" : "PZ";
    });
}

// A stock lot of the main warehouse, counted in pieces; own beer of the BIONDA
// type; `campi` for any other field.
inline REC_ARTICOLO lotto(std::int32_t id, const char* codice, const char* l, double quantita, std::int32_t classe,
                          double scadenza = SCADENZA_MATERIALI, const Campi<REC_ARTICOLO>& campi = {})
{
    return articolo(id, QString::fromLatin1(codice), QString::fromLatin1(l), scadenza, quantita, [&](REC_ARTICOLO& r) {
        r.TIPO_ARTICOLO = classe;
        r.DESCRIZIONE = "DESCRIZIONE DEL LOTTO";
        r.UNITA_MISURA = "PZ";
        if (classe == TIPO_ARTICOLO::BF)
            r.TIPO_BIRRA = "BIONDA";
        if (campi)
            campi(r);
    });
}

// A manual load of 1 of malt M1 on that day: a movement of the journal that no
// production operation takes for its own.
inline REC_ARTICOLO caricoManuale(std::int32_t id, double data)
{
    return articolo(id, QStringLiteral("MALTO"), QStringLiteral("M1"), SCADENZA_MATERIALI, 1, [&](REC_ARTICOLO& r) {
        r.DATA = data;
        r.TIPO_MOVIMENTO = TIPO_MOVIMENTO::MANUALE;
        r.EAN13 = "C";
    });
}

// The texts of the messages a script met, in their order.
inline QStringList testi(const MessageScript& messaggi)
{
    QStringList out;
    for (const auto& m : messaggi.requests())
        out << m.text;
    return out;
}

// The form F opened from its action of the menu, used and left.
template <class F>
void usaDalMenu(int azione, const std::function<void(F&)>& utente)
{
    ARTICOLO_IN_MODIFICA.ID = 7; // the menu makes it a new one
    test_materie_prime::usaForm<F>([azione] { ESEGUI_GESTORE(*CERCA_AZIONE(azione)); }, utente);
}

// The form F, registered as `nome`, as the movement chooser opens it on a head.
template <class F>
void usaSullaTesta(const QString& nome, const REC_ARTICOLO& testa, const std::function<void(F&)>& utente)
{
    DA_MENU = false;
    ARTICOLO_IN_MODIFICA = testa;
    test_materie_prime::usaForm<F>([&nome] { MOSTRA_FORM(nome); }, utente);
}

// A quantity typed into a lot's cell of the form's grid STGRID; the messages shown.
template <class F>
QStringList scarica(F& f, const char* codice, const char* lotto, const QString& quantita)
{
    return test_materie_prime::scrivi(f, *f.STGRID, codice, lotto, quantita, SCARICO);
}

// The confirmation clicked: the messages shown, the first `conOk` of them answered
// with OK, the others with their default (No for a question).
template <class F>
QStringList conferma(F& f, int conOk = 0)
{
    MessageScript risposte;
    risposte.answerTimes(conOk, ui::Button::Ok).allowUnscripted();
    click(f.BCONF);
    return testi(risposte);
}

// The confirmation clicked and its one question answered No: the question asked,
// with the buttons No and OK, No the default.
template <class F>
void confermaRispondendoNo(F& f, const QString& domanda)
{
    MessageScript messaggi;
    messaggi.answer(ui::Button::No);
    click(f.BCONF);
    ASSERT_EQ(messaggi.requests().size(), 1u);
    const ui::MessageRequest& richiesta = messaggi.requests()[0];
    EXPECT_EQ(richiesta.kind, ui::MessageKind::Question);
    EXPECT_EQ(richiesta.text, domanda);
    EXPECT_EQ(richiesta.buttons, (QList<ui::Button>{ui::Button::No, ui::Button::Ok}));
    EXPECT_EQ(richiesta.defaultButton, ui::Button::No);
}

// A modification confirmed while each write in turn fails, every file left as it
// was (expectEveryFailingStepLeavesTheFiles): the folder seeded by `seminaTesta`,
// which gives the head; the form opened on it by `modifica` and filled by
// `digita`. A form the failure leaves open is ready for another try, and
// `restaAperta` checks what it kept of what was typed.
template <class F>
void modificaCheFallisce(const std::function<REC_ARTICOLO()>& seminaTesta,
                         const std::function<void(const REC_ARTICOLO&, const std::function<void(F&)>&)>& modifica,
                         const std::function<void(F&)>& digita, const std::function<void(F&)>& restaAperta)
{
    REC_ARTICOLO testa;
    expectEveryFailingStepLeavesTheFiles([&] { testa = seminaTesta(); }, [&](const std::function<void()>& scrive) {
        int passi = 0;
        REGISTRA_FORMS_PRODUCTION();
        modifica(testa, [&](F& f) {
            digita(f);
            passi = test_materie_prime::confermaContandoPassi(f.BCONF, scrive);
            if (f.isVisible()) {
                EXPECT_FALSE(f.untouched()) << "ready for another try";
                restaAperta(f);
            }
        });
        ui::destroyForms();
        return passi;
    });
}

} // namespace test_giornale
