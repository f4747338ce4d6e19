/*
 * Drives the party editor's form as a user would and reads back the record files that hold the
 * result. The page helpers chain: fill page 1, turn, type page 2, turn, confirm, with assertions
 * on the page index between steps. EditoreDitte seeds the lookup tables in its constructor, before
 * a form is shown; modificaDitta also fills the globals DITTA_IN_MODIFICA, SEDE and DA_MENU before
 * it shows the form. A failed ASSERT_ here returns from the helper alone, so the calling test goes
 * on.
 */
#include "tests/masterdata/Ditte.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_STATO.h"
#include "masterdata/UKIT_DITTE.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

void semineTabelleDitte()
{
    scriviRighe(QStringLiteral("TIPPAG.TAB"), {tabella(1, "MP01", "Contanti"), tabella(2, "MP05", "Bonifico")});
    scriviRighe(QStringLiteral("CATLISTINI.TAB"), {tabella(1, "BAR")});
    scriviRighe(QStringLiteral("AGENTI.TAB"), {tabella(1, "VERDI"), tabella(3, "ROSSI")});
}

CampiDigitati con(CampiDigitati campi, const CampiDigitati& altri)
{
    // A field named twice is typed twice, and the later text is meant to stand: that is how tests
    // replace one value of societaItaliana().
    campi.insert(campi.end(), altri.begin(), altri.end());
    return campi;
}

CampiDigitati societaItaliana()
{
    return {{"PARIVA", QStringLiteral("01234567897")}, {"RAGSOC", QStringLiteral("birreria rossi")},
            {"INDIRI", QStringLiteral("Via Roma")},    {"NUMCIV", QStringLiteral("3")},
            {"CODPST", QStringLiteral("14100")},       {"LOCALI", QStringLiteral("asti")},
            {"PROVIN", QStringLiteral("AT")}};
}

void compilaTipologie(TFTAB_DITTE& f, const Tipologie& t)
{
    chooseOption(*f.AREASO, t.area);
    // 0 is a real option, so -1 stands for "leave it unchosen".
    if (t.tipo >= 0)
        chooseOption(*f.TIPOSO, t.tipo);
    if (t.fornitore)
        tick(*f.FORNIT);
    if (t.cliente)
        tick(*f.CLIENT);
    if (!t.iban.isEmpty())
        scrivi(f.COIBAN, t.iban);
    if (!t.listino.isEmpty())
        scrivi(f.LISEAN, t.listino);
    if (!t.scontoGrandi.isEmpty())
        scrivi(f.SCONTA, t.scontoGrandi);
    paginaSeguente(f);
}

void digita(TFTAB_DITTE& f, const CampiDigitati& campi)
{
    for (const auto& [nome, testo] : campi)
        scrivi(&child<ui::TextEdit>(f, nome), testo);
}

void paginaSeguente(TFTAB_DITTE& f)
{
    QPushButton* const pulsanti[] = {f.BDAPAG1A2, f.DAPAG2APAG3, f.DAPAG3APAG4};
    const int pagina = f.PageControl1->currentIndex();
    // Page index 3 is the last and has no entry in the array; the assertion keeps it from being
    // read past its end.
    ASSERT_LT(pagina, 3);
    click(pulsanti[pagina]);
}

void finoAlleSedi(TFTAB_DITTE& f, const Tipologie& t, const CampiDigitati& campi)
{
    compilaTipologie(f, t);
    ASSERT_EQ(f.PageControl1->currentIndex(), 1);
    digita(f, campi);
    paginaSeguente(f);
    ASSERT_EQ(f.PageControl1->currentIndex(), 2);
}

void conferma(TFTAB_DITTE& f)
{
    paginaSeguente(f);
    ASSERT_EQ(f.PageControl1->currentIndex(), 3);
    ASSERT_EQ(focusedControl(f), QStringLiteral("BCONF"));
    click(f.BCONF);
}

std::vector<REC_DITTA> indice()
{
    return files::readRecords<REC_DITTA>(PERCORSO_DITTE());
}

std::vector<REC_SEDE> sediOperative(std::int32_t id)
{
    return files::readRecords<REC_SEDE>(PERCORSO_SEDI_OPERATIVE(id));
}

std::vector<REC_SEDE> sediInModifica()
{
    return files::readRecords<REC_SEDE>(PERCORSO_SEDI_IN_MODIFICA());
}

QStringList messaggiDistinti(const MessageScript& messaggi, std::size_t da)
{
    // Cuts before removing duplicates, so a message shown both before and after `da` still counts.
    QStringList testi = testiMessaggi(messaggi).mid(static_cast<qsizetype>(da));
    testi.removeDuplicates();
    return testi;
}

EditoreDitte::EditoreDitte()
{
    semineTabelleDitte();
}

void EditoreDitte::nuovaDitta(const std::function<void(TFTAB_DITTE&)>& utente)
{
    usa(AZIONE_NUOVA_DITTA, utente);
}

void EditoreDitte::modificaDitta(std::int32_t id, const std::function<void(TFTAB_DITTE&)>& utente)
{
    // Queued before MOSTRA_FORM; it captures by reference, so it must run before this method
    // returns.
    forms.then<TFTAB_DITTE>([&](TFTAB_DITTE& f) {
        activate(f);
        utente(f);
        // A successful modification closes the form by itself.
        if (f.isVisible())
            abbandona(f);
    });
    for (const REC_DITTA& d : indice()) {
        if (d.ID == id)
            DITTA_IN_MODIFICA = d;
    }
    ASSERT_EQ(DITTA_IN_MODIFICA.ID, id);
    // Needs the legal seat's file to be there already.
    SEDE = *dati::LEGGI_SEDE(PERCORSO_SEDE_LEGALE(id));
    DA_MENU = false;
    MOSTRA_FORM(QStringLiteral("FTAB_DITTE"));
}
