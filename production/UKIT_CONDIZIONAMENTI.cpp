/*
 * Collects a brew's movements from the yearly journals, turns them into the lines of a report, and
 * runs the form that chooses a brew and shows its report. MovimentiCotta::LEGGI sorts the
 * movements by type, and RIGHE_CONDIZIONAMENTI writes the conditionings with their litres and, on
 * request, their materials. The form leaves the choice of year and number to m_scelta. On
 * confirmation it takes the lines from righe(), writes them to the text file and passes them to
 * the print. The untouched flag decides whether a confirmation does anything.
 */
#include "production/UKIT_CONDIZIONAMENTI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"

#include <QDate>
#include <QFormLayout>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// A brew's conditionings are shown from the journals of its year and of the next.
constexpr int ANNI_MOSTRATI_CONDIZIONAMENTO = 1;
// The report's column, in widths of "Z".
constexpr double COLONNA_CONDIZIONAMENTO = 134;

QString numeroCondizionamento(double valore)
{
    return numeri::FORMATTA_NUMERO(0, 0, valore);
}

} // namespace

namespace dati {

MovimentiCotta MovimentiCotta::LEGGI(std::int32_t numero, int anno)
{
    MovimentiCotta out;
    const QString annoCotta = QString::number(anno);
    // A brew of 2023 is looked for in the journals of 2023 and 2024.
    for (int a = anno; a <= anno + ANNI_MOSTRATI_CONDIZIONAMENTO; ++a) {
        const QString giornale = FILE_MOVIMENTI(QString::number(a), CODICE_DEPOSITO::PRINCIPALE);
        // A year without a journal adds no entry, so the position in giornali does not tell the
        // year.
        if (!files::fileExists(giornale))
            continue;
        // Conditionings and materials stay grouped by journal, because RIGHE_CONDIZIONAMENTI
        // matches them by ID within one journal. The reference is used only until the next turn of
        // the loop, where another emplace_back could move the entries.
        GiornaleCotta& g = out.giornali.emplace_back();
        files::RecordFile<REC_ARTICOLO>(giornale, files::RecordFileBase::IfMissing::ReadEmpty)
            .scan([&](const REC_ARTICOLO& m) {
                // Number and year together pick out the brew; the number alone is not enough.
                if (m.NUMERO != numero || m.ANNO != anno)
                    return true;
                switch (m.TIPO_MOVIMENTO) {
                case TIPO_MOVIMENTO::CONDIZIONAMENTO:
                    g.condizionamenti.push_back(m);
                    break;
                case TIPO_MOVIMENTO::CONDIZIONAMENTO_MATERIALI:
                    g.materiali.push_back(m);
                    break;
                case TIPO_MOVIMENTO::AGGIUNTA_COTTA:
                    // An addition counts only if the year taken from VALORE2 is the brew's.
                    // Reconditioning materials go into the same list without this check, and the
                    // list is shared by all the journals read.
                    if (ANNO_DI(m.VALORE2) == annoCotta)
                        out.aggiunte.push_back(m);
                    break;
                case TIPO_MOVIMENTO::RICONDIZIONAMENTO_MATERIALI:
                    out.aggiunte.push_back(m);
                    break;
                default:
                    break;
                }
                return true;
            });
    }
    return out;
}

// The prefix is put in front unchanged, so the caller brings its own indentation, and the caller
// also chooses which description to show.
QString RIGA_MATERIALE_COTTA(const QString& prima, const REC_ARTICOLO& movimento, const QString& descrizione)
{
    const REC_ARTICOLO r = trimmed(movimento);
    return prima + r.CODICE.text() + QLatin1Char(' ') + descrizione + QStringLiteral(" lotto: ") + r.LOTTO.text()
           + QStringLiteral(" quantità: ") + numeroCondizionamento(r.QUANTITA);
}

std::vector<RigaCondizionamento> TITOLO_CONDIZIONAMENTO(const REC_ARTICOLO& cotta)
{
    const REC_ARTICOLO c = trimmed(cotta);
    return RigaCondizionamento::titolo(QStringLiteral("Cotta n.: ") + QString::number(c.NUMERO)
                                       + QStringLiteral(", litri di mosto prodotti: ")
                                       + numeroCondizionamento(c.QUANTITA) + QStringLiteral(", il ")
                                       + files::formatDayCount(c.DATA) + QStringLiteral(", data di scadenza: ")
                                       + files::formatDayCount(c.SCADENZA));
}

// Appends to righe without clearing it, so a title or other lines can already be there. With no
// conditionings the heading and a total of zero are still written.
void RIGHE_CONDIZIONAMENTI(const MovimentiCotta& movimenti, IndiceCodifiche& articoli, bool materiali,
                           std::vector<RigaCondizionamento>& righe)
{
    righe.push_back(RigaCondizionamento::testoDi(QStringLiteral("Condizionamenti della cotta"), true));
    righe.push_back(RigaCondizionamento::riga());
    double totale = 0;
    for (const GiornaleCotta& g : movimenti.giornali) {
        for (const REC_ARTICOLO& testa : g.condizionamenti) {
            const REC_ARTICOLO t = trimmed(testa);
            const Codifica codifica = articoli.codifica(testa.CODICE.trimmedBytes());
            QString litri;
            // A code that is not found as an article leaves the litres blank and adds nothing to
            // the total, but its line is still written.
            if (codifica.articolo) {
                // 200 pieces with a VOLUME of 0.5 make 100 litres.
                const double l = t.QUANTITA * codifica.descrizione.VOLUME;
                totale += l;
                litri = numeroCondizionamento(l);
            }
            righe.push_back(RigaCondizionamento::testoDi(
                QStringLiteral(" Data condiz.: ") + files::formatDayCount(t.DATA) + QStringLiteral(", ")
                + t.CODICE.text() + QStringLiteral(", ") + codifica.descrizione.DESCRIZIONE.text()
                + QStringLiteral(", lotto ") + t.LOTTO.text() + QStringLiteral(",  quantità: ")
                + numeroCondizionamento(t.QUANTITA) + QStringLiteral(" pari a litri: ") + litri
                + QStringLiteral(" scadenza: ") + files::formatDayCount(t.SCADENZA)));
            // The materials' heading is written even when no material of this journal refers to
            // the conditioning.
            if (materiali) {
                righe.push_back(RigaCondizionamento::testoDi(
                    QStringLiteral("    --- materiali utilizzati per il confezionamento ---"), true));
                for (const REC_ARTICOLO& m : g.materiali) {
                    // A material belongs to the conditioning whose ID it carries in
                    // ID_RIFERIMENTO.
                    if (m.ID_RIFERIMENTO != testa.ID)
                        continue;
                    const REC_ARTICOLO* articolo = articoli.articolo(m.CODICE.trimmedBytes());
                    // The article's current description comes first; the one stored in the
                    // movement serves when the article is not found.
                    const QString descrizione = (articolo ? articolo->DESCRIZIONE : m.DESCRIZIONE).text().trimmed();
                    righe.push_back(RigaCondizionamento::testoDi(
                        RIGA_MATERIALE_COTTA(QStringLiteral("    --- "), m, descrizione)));
                }
            }
            righe.push_back(RigaCondizionamento::riga(QString(82, QLatin1Char('-'))));
        }
    }
    // The total adds up the computed litres, not the formatted numbers in the lines.
    righe.push_back(RigaCondizionamento::testoDi(
        QStringLiteral(" TOTALE LITRI CONDIZIONATI: ") + numeroCondizionamento(totale), true));
}

} // namespace dati

StampaCondizionamento::StampaCondizionamento(QString titolo, std::vector<RigaCondizionamento> righe)
    : StampaRighe(COLONNA_CONDIZIONAMENTO, std::move(titolo), std::move(righe))
{
}

TFCONDIZIONAMENTI_COTTA::TFCONDIZIONAMENTI_COTTA(const QString& nomeForm, const QString& titolo,
                                                 const QString& nomeFile)
    : TFRIGHE_TESTO({.nomeForm = nomeForm,
                     .titolo = titolo,
                     .nomeFile = nomeFile,
                     .paginaInfo = QStringLiteral("8"),
                     .abbandonaAccantoAlFile = true})
{
    ui::FieldColumn campi(new QFormLayout);
    INTER2 = CAMPO_ANNO_COTTA(campi);
    INTER1 = CAMPO_NUMERO_COTTA(campi, this, &BCOTTE);
    DESCOTTA = CAMPO_DESCRIZIONE_COTTA(campi);
    disponi(campi);
    // m_scelta works on these three fields, so it can be built only after they have been created.
    m_scelta.emplace(*this, INTER2, INTER1, DESCOTTA, RegoleSceltaCotta{});

    ui::setFocusOrder({INTER2, INTER1, BCONF, BAPRI, BABBANDONA});
    ui::onExit(INTER2, [this] { INTER2Exit(); });
    ui::onExit(INTER1, [this] { INTER1Exit(); });
    // BCOTTE is filled in by CAMPO_NUMERO_COTTA above, so the connection has to come after that
    // call.
    connect(BCOTTE, &QPushButton::clicked, this, [this] { BCOTTEClick(); });
}

void TFCONDIZIONAMENTI_COTTA::FormShow()
{
    TFRIGHE_TESTO::FormShow();
    // The current year is set and the old list forgotten before passoAnno runs, so that it starts
    // from the year now in the field.
    INTER2->setText(QString::number(QDate::currentDate().year()));
    m_scelta->dimenticaElenco();
    OPERAZIONE_PROTETTA([this] { m_scelta->passoAnno(); });
    azzera();
    // Until something clears this flag, BCONFClick only moves the focus.
    setUntouched(true);
}

void TFCONDIZIONAMENTI_COTTA::azzera()
{
    BAPRI->hide();
    m_scelta->azzera();
    INTER2->setFocus();
}

void TFCONDIZIONAMENTI_COTTA::INTER2Exit()
{
    m_scelta->INTER2Exit();
}

void TFCONDIZIONAMENTI_COTTA::INTER1Exit()
{
    m_scelta->INTER1Exit();
}

void TFCONDIZIONAMENTI_COTTA::BCOTTEClick()
{
    // Opening the list counts as a change, so the confirmation that follows is carried out.
    setUntouched(false);
    m_scelta->BCOTTEClick();
}

bool TFCONDIZIONAMENTI_COTTA::BCONFEnter()
{
    // BAPRI is hidden again before the choice is read, and the result of leggi() is handed back to
    // the caller.
    BAPRI->hide();
    return m_scelta->leggi();
}

void TFCONDIZIONAMENTI_COTTA::BCONFClick()
{
    if (!untouched() && m_scelta->cotta()) {
        // The form counts as untouched while mostra runs, so another confirmation arriving in the
        // meantime produces no second report. The flag is cleared afterwards, and the same brew
        // can be confirmed again.
        setUntouched(true);
        mostra([this] {
            std::vector<RigaCondizionamento> stampate = righe(*m_scelta->cotta(), m_scelta->anno());
            // The file is written first because the next statement moves the lines into the print
            // and leaves nothing here to write.
            SCRIVI_RIGHE_TESTO(stampate, percorsoFile());
            return std::make_unique<StampaCondizionamento>(windowTitle(), std::move(stampate));
        });
        setUntouched(false);
    }
    // The focus returns to the number in every case, also when nothing was shown.
    INTER1->setFocus();
}
