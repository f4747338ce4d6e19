/*
 * Chooses one brew by year and number, or from a list, and keeps it for the form that owns the
 * chooser. The searches and the list go through passoAnno first, which makes sure that the work
 * file holds the brews of the year typed. They then read that work file and not the year's own, so
 * the filter applied while copying decides what can be found. A brew found or picked passes
 * through dimentica and then mostra, where the form's callbacks run. The handlers wrap their file
 * access in OPERAZIONE_PROTETTA, while passoAnno and cerca leave that to their caller.
 */
#include "production/UKIT_SCELTA_COTTA.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TextEdit.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <vector>

namespace kit_scelta_cotta {

// Brews are chosen among the years from the first to the last.
constexpr int PRIMO_ANNO = 2011;
constexpr int ULTIMO_ANNO = 2050;
constexpr int CIFRE_ANNO = 4;
constexpr int LARGHEZZA_ANNO = 60;
constexpr int CIFRE_NUMERO = 9;
constexpr int LARGHEZZA_NUMERO = 80;
constexpr int LARGHEZZA_DESCRIZIONE = 560;

QString fileCotte()
{
    return FILE_TEMP(QStringLiteral("COTTE.DAT"));
}

} // namespace kit_scelta_cotta

std::optional<int> ANNO_DI_COTTA(const QString& testo)
{
    bool numero = false;
    // The cut comes before the trim: "2024/7" gives 2024, but " 2024" is cut to " 202" and refused
    // as 202.
    const int anno = testo.left(kit_scelta_cotta::CIFRE_ANNO).trimmed().toInt(&numero);
    if (!numero || anno < kit_scelta_cotta::PRIMO_ANNO || anno > kit_scelta_cotta::ULTIMO_ANNO)
        return std::nullopt;
    return anno;
}

std::optional<int> PASSO_ANNO_COTTA(ui::TextEdit* INTER2)
{
    const std::optional<int> anno = ANNO_DI_COTTA(INTER2->text());
    if (!anno) {
        INTER2->setFocus();
        return std::nullopt;
    }
    CARTELLA_ANNO = files::joinPath(CARTELLA_BASE, QString::number(*anno));
    return anno;
}

QString DESCRIZIONE_COTTA(const REC_ARTICOLO& cotta)
{
    const REC_ARTICOLO c = dati::trimmed(cotta);
    // The values go in with a single arg call, so a "%1" inside a lot or beer type is not taken
    // for a placeholder.
    return QStringLiteral(" - Cotta n. %1 del %2 lotto: %3 scadenza: %4\n   litri di mosto %5: %6")
        .arg(QString::number(c.NUMERO), files::formatDayCount(c.DATA), c.LOTTO.text(),
             files::formatDayCount(c.SCADENZA), c.TIPO_BIRRA.text(), numeri::FORMATTA_NUMERO(0, 0, c.QUANTITA));
}

ui::TextEdit* CAMPO_ANNO_COTTA(ui::FieldColumn& campi, const QString& etichetta)
{
    return campi.text("INTER2", etichetta, kit_scelta_cotta::LARGHEZZA_ANNO, kit_scelta_cotta::CIFRE_ANNO);
}

ui::TextEdit* CAMPO_NUMERO_COTTA(ui::FieldColumn& campi, QWidget* form, QPushButton** BCOTTE)
{
    ui::TextEdit* numero = campi.digits("INTER1", QStringLiteral("Numero progressivo annuale della cotta"),
                                        kit_scelta_cotta::LARGHEZZA_NUMERO, kit_scelta_cotta::CIFRE_NUMERO);
    *BCOTTE = ui::makeButton(form, "BCOTTE", QStringLiteral("..."), ui::Focus::None);
    (*BCOTTE)->setToolTip(QStringLiteral("mostra la tabella"));
    campi.beside({*BCOTTE});
    return numero;
}

QPlainTextEdit* CAMPO_DESCRIZIONE_COTTA(ui::FieldColumn& campi, int altezza)
{
    return CASELLA_DI_LETTURA(campi, "DESCOTTA", kit_scelta_cotta::LARGHEZZA_DESCRIZIONE, altezza);
}

SceltaCotta::SceltaCotta(ui::Form& form, ui::TextEdit* INTER2, ui::TextEdit* INTER1, QPlainTextEdit* DESCOTTA,
                         RegoleSceltaCotta regole)
    : m_form(form)
    , m_INTER2(INTER2)
    , m_INTER1(INTER1)
    , m_DESCOTTA(DESCOTTA)
    , m_regole(std::move(regole))
{
}

bool SceltaCotta::passoAnno()
{
    const std::optional<int> anno = PASSO_ANNO_COTTA(m_INTER2);
    if (!anno)
        return false;
    m_anno = *anno;
    // The year folder has been set by now even when the copy is skipped. Brews stored since the
    // last copy stay unseen until dimenticaElenco or a change of year.
    if (m_annoElencato == *anno)
        return true;
    std::vector<REC_ARTICOLO> cotte = files::readRecords<REC_ARTICOLO>(FILE_COTTE(QString::number(*anno)));
    if (!m_regole.ancheNascoste)
        std::erase_if(cotte, [](const REC_ARTICOLO& c) { return c.TIPO_MOVIMENTO != 0; });
    files::writeRecords(kit_scelta_cotta::fileCotte(), cotte);
    // Noted only after the work file is written, so a copy that throws is made again at the next
    // step for this year.
    m_annoElencato = *anno;
    return true;
}

bool SceltaCotta::cerca()
{
    if (!passoAnno())
        return false;
    // Before the lookup, so that a number not found leaves cotta() empty instead of holding the
    // earlier brew.
    dimentica();
    REC_ARTICOLO chiave = dati::nuovo<REC_ARTICOLO>();
    chiave.NUMERO = numeri::TESTO_A_INTERO(m_INTER1->text());
    const auto trovata = dati::CERCA_ARTICOLO(3, chiave, kit_scelta_cotta::fileCotte()).trovato;
    if (!trovata) {
        if (m_regole.testoNonTrovata)
            m_DESCOTTA->setPlainText(*m_regole.testoNonTrovata);
        return false;
    }
    mostra(trovata->record, m_regole.numeroRiscritto);
    return true;
}

bool SceltaCotta::leggi()
{
    bool anno = false;
    bool trovata = false;
    // cerca repeats the year step, which then finds the year already listed and copies nothing.
    // The call made here tells a refused year from a missing brew, and so which field needs the
    // focus.
    if (!OPERAZIONE_PROTETTA([&] { trovata = (anno = passoAnno()) && cerca(); }))
        return false;
    // a year refused has sent the focus back to INTER2 already
    if (!trovata && anno)
        m_INTER1->setFocus();
    return trovata;
}

void SceltaCotta::azzera()
{
    // Resets the brew directly, without the dimenticata callback. The year and its listed copy
    // stay, so the next search needs no new copy.
    m_cotta.reset();
    m_INTER1->clear();
    m_DESCOTTA->clear();
}

void SceltaCotta::dimentica()
{
    m_cotta.reset();
    if (m_regole.dimenticata)
        m_regole.dimenticata();
}

void SceltaCotta::mostra(const REC_ARTICOLO& cotta, bool conNumero)
{
    // Stored before the mostrata callback runs, so the callback can already read cotta().
    m_cotta = cotta;
    if (conNumero)
        m_INTER1->setText(QString::number(cotta.NUMERO));
    m_DESCOTTA->setPlainText(DESCRIZIONE_COTTA(cotta));
    if (m_regole.mostrata)
        m_regole.mostrata(cotta);
}

void SceltaCotta::INTER2Exit()
{
    // The result can be dropped because a refused year has already moved the focus.
    OPERAZIONE_PROTETTA([this] { passoAnno(); });
}

void SceltaCotta::INTER1Exit()
{
    if (m_form.untouched())
        return;
    bool annoValido = false;
    bool trovata = false;
    bool cotteInElenco = false;
    if (!OPERAZIONE_PROTETTA([&] {
            annoValido = passoAnno();
            trovata = annoValido && cerca();
            // Counted only for a valid year: after a refused one the work file still holds the
            // brews of an earlier year.
            cotteInElenco =
                annoValido && files::RecordFile<REC_ARTICOLO>(kit_scelta_cotta::fileCotte()).count() > 0;
        }))
        return;
    // a year refused has sent the focus back to INTER2 already
    if (trovata || !annoValido)
        return;
    if (cotteInElenco)
        BCOTTEClick();
    else
        m_INTER2->setFocus();
}

void SceltaCotta::BCOTTEClick()
{
    OPERAZIONE_PROTETTA([this] {
        if (!passoAnno())
            return;
        // A negative ID_SCELTO counts as no choice. The old brew is forgotten only once the new
        // one is found, so closing the list without a pick keeps what is shown.
        if (SCEGLI_DA_ELENCO(kit_scelta_cotta::fileCotte()) && ID_SCELTO >= 0) {
            if (const auto cotta = dati::CERCA_ARTICOLO_PER_ID(ID_SCELTO, kit_scelta_cotta::fileCotte())) {
                dimentica();
                // The number is written whatever numeroRiscritto says, since INTER1 may hold
                // another one.
                mostra(cotta->record, true);
            }
        }
        // Reached with or without a pick, but not after a refused year, whose focus belongs on
        // INTER2.
        m_INTER1->setFocus();
    });
}
