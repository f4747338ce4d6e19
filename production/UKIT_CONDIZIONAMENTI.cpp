#include "production/UKIT_CONDIZIONAMENTI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"
#include "production/UKIT_COSTI.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/ReportOutput.h"
#include "platform/shell/Shell.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/WaitCursor.h"

#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString CARATTERE_CONDIZIONAMENTO = QStringLiteral("TIMES NEW ROMAN");
constexpr double CORPO_CONDIZIONAMENTO = 10;
// The lines stand in a column this many widths of "Z" wide, centred on the page.
constexpr double LARGHEZZA_COLONNA_CONDIZIONAMENTO = 134;
// The first line stands this many line heights below the top of the page.
constexpr double PRIMA_RIGA_CONDIZIONAMENTO = 5;
// A line that would stand lower than the page less these goes to a new page.
constexpr double RIGHE_SOTTO_CONDIZIONAMENTO = 10;
// A rule stands this many line heights below the line before it, and the
// next line as far below the rule as below a line.
constexpr double SALTO_RIGA_CONDIZIONAMENTO = 0.5;

// A brew's conditionings are shown from the journals of its year and of the next.
constexpr int ANNI_MOSTRATI_CONDIZIONAMENTO = 1;

QString fileCotteCondizionamento()
{
    return FILE_TEMP(QStringLiteral("COTTE.DAT"));
}

QString numeroCondizionamento(double valore)
{
    return numeri::FORMATTA_NUMERO(0, 0, valore);
}

} // namespace

RigaCondizionamento RigaCondizionamento::testoDi(const QString& testo, bool grassetto)
{
    return {Stampa::Testo, testo, grassetto, false, testo};
}

std::vector<RigaCondizionamento> RigaCondizionamento::titolo(const QString& testo)
{
    return {{Stampa::Testo, testo, true, true, testo}, soloFile(QStringLiteral(" "))};
}

RigaCondizionamento RigaCondizionamento::soloFile(const QString& testo)
{
    return {Stampa::Niente, {}, false, false, testo};
}

RigaCondizionamento RigaCondizionamento::riga(std::optional<QString> nelFile)
{
    return {Stampa::Riga, {}, false, false, std::move(nelFile)};
}

namespace dati {

MovimentiCotta MovimentiCotta::LEGGI(std::int32_t numero, int anno)
{
    MovimentiCotta out;
    const QString annoCotta = QString::number(anno);
    for (int a = anno; a <= anno + ANNI_MOSTRATI_CONDIZIONAMENTO; ++a) {
        const QString giornale = FILE_MOVIMENTI(QString::number(a), CODICE_DEPOSITO::PRINCIPALE);
        if (!files::fileExists(giornale))
            continue;
        GiornaleCotta& g = out.giornali.emplace_back();
        files::RecordFile<REC_ARTICOLO>(giornale, files::RecordFileBase::IfMissing::ReadEmpty)
            .scan([&](const REC_ARTICOLO& m) {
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
            if (codifica.articolo) {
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
            if (materiali) {
                righe.push_back(RigaCondizionamento::testoDi(
                    QStringLiteral("    --- materiali utilizzati per il confezionamento ---"), true));
                for (const REC_ARTICOLO& m : g.materiali) {
                    if (m.ID_RIFERIMENTO != testa.ID)
                        continue;
                    const REC_ARTICOLO* articolo = articoli.articolo(m.CODICE.trimmedBytes());
                    const QString descrizione = (articolo ? articolo->DESCRIZIONE : m.DESCRIZIONE).text().trimmed();
                    righe.push_back(RigaCondizionamento::testoDi(
                        RIGA_MATERIALE_COTTA(QStringLiteral("    --- "), m, descrizione)));
                }
            }
            righe.push_back(RigaCondizionamento::riga(QString(82, QLatin1Char('-'))));
        }
    }
    righe.push_back(RigaCondizionamento::testoDi(
        QStringLiteral(" TOTALE LITRI CONDIZIONATI: ") + numeroCondizionamento(totale), true));
}

} // namespace dati

StampaCondizionamento::StampaCondizionamento(QString titolo, std::vector<RigaCondizionamento> righe)
    : m_titolo(std::move(titolo))
    , m_righe(std::move(righe))
{
}

void StampaCondizionamento::draw(report::ReportCanvas& canvas)
{
    canvas.setFont(CARATTERE_CONDIZIONAMENTO, CORPO_CONDIZIONAMENTO);
    const double riga = canvas.lineHeight();
    const double larghezza = LARGHEZZA_COLONNA_CONDIZIONAMENTO * canvas.textWidth(QStringLiteral("Z"));
    const double mezzo = canvas.pageWidth() / 2;
    const double sinistra = mezzo - larghezza / 2;
    const double fondo = canvas.pageHeight() - RIGHE_SOTTO_CONDIZIONAMENTO * riga;
    const double prima = PRIMA_RIGA_CONDIZIONAMENTO * riga;
    // the baseline of the last line drawn; none yet on the page
    std::optional<double> ultima;
    for (const RigaCondizionamento& r : m_righe) {
        if (r.stampa == RigaCondizionamento::Stampa::Niente)
            continue;
        const double salto = r.stampa == RigaCondizionamento::Stampa::Riga ? SALTO_RIGA_CONDIZIONAMENTO : 1;
        double y = ultima ? *ultima + salto * riga : prima;
        if (y > fondo) {
            canvas.newPage();
            canvas.setFont(CARATTERE_CONDIZIONAMENTO, CORPO_CONDIZIONAMENTO);
            y = prima;
        }
        if (r.stampa == RigaCondizionamento::Stampa::Riga) {
            canvas.drawLine(sinistra, y, sinistra + larghezza, y);
            ultima = y;
            continue;
        }
        canvas.setBold(r.grassetto);
        if (r.centrata)
            canvas.drawText(mezzo, y, r.testo, report::Align::Center);
        else
            canvas.drawText(sinistra, y, r.testo);
        canvas.setBold(false);
        ultima = y;
    }
}

void SCRIVI_FILE_CONDIZIONAMENTO(const std::vector<RigaCondizionamento>& righe, const QString& percorso)
{
    files::TextWriter testo;
    for (const RigaCondizionamento& r : righe) {
        if (r.file)
            testo.line(*r.file);
    }
    testo.save(percorso);
}

TFCONDIZIONAMENTI_COTTA::TFCONDIZIONAMENTI_COTTA(Impostazioni impostazioni)
    : Form(impostazioni.nomeForm)
    , m_impostazioni(std::move(impostazioni))
{
    setWindowTitle(m_impostazioni.titolo);
    auto* colonna = new QVBoxLayout(this);
    ui::FieldColumn campi(new QFormLayout);
    INTER2 = campi.text("INTER2", QStringLiteral("Anno della cotta"), 60, 4);
    INTER1 = campi.digits("INTER1", QStringLiteral("Numero progressivo annuale della cotta"), 80, 9);
    BCOTTE = ui::makeButton(this, "BCOTTE", QStringLiteral("..."), ui::Focus::None);
    BCOTTE->setToolTip(QStringLiteral("mostra la tabella"));
    campi.beside({BCOTTE});
    DESCOTTA = CASELLA_DI_LETTURA(campi, "DESCOTTA", 560, 44);
    colonna->addLayout(campi.layout());
    lfile = ui::named(new QLabel(this), "lfile");
    colonna->addWidget(lfile);
    colonna->addStretch(1);

    colonna->addLayout(ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
                [this] { return BCONFEnter(); }},
               {&BAPRI, "BAPRI", QStringLiteral("apri il file"), [this] { BAPRIClick(); }},
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab},
               ui::stretch(), BOTTONE_INFO(&BINFO, QStringLiteral("8"))}));

    ui::setFocusOrder({INTER2, INTER1, BCONF, BAPRI, BABBANDONA});
    ui::onExit(INTER2, [this] { INTER2Exit(); });
    ui::onExit(INTER1, [this] { INTER1Exit(); });
    connect(BCOTTE, &QPushButton::clicked, this, [this] { BCOTTEClick(); });
}

QString TFCONDIZIONAMENTI_COTTA::percorsoFile() const
{
    return FILE_TEMP(m_impostazioni.nomeFile);
}

void TFCONDIZIONAMENTI_COTTA::FormShow()
{
    lfile->setText(QStringLiteral("La ricerca verrà salvata nel file: ") + percorsoFile());
    INTER2->setText(QString::number(QDate::currentDate().year()));
    m_annoCaricato = QStringLiteral("0000");
    OPERAZIONE_PROTETTA([this] { passoAnno(); });
    azzera();
    setUntouched(true);
}

void TFCONDIZIONAMENTI_COTTA::azzera()
{
    BAPRI->hide();
    INTER1->clear();
    DESCOTTA->clear();
    m_cotta.reset();
    INTER2->setFocus();
}

bool TFCONDIZIONAMENTI_COTTA::passoAnno()
{
    const std::optional<int> anno = ANNO_COTTA_COSTI(INTER2->text());
    if (!anno) {
        INTER2->setFocus();
        return false;
    }
    m_anno = *anno;
    const QString testo = QString::number(*anno);
    CARTELLA_ANNO = files::joinPath(CARTELLA_BASE, testo);
    if (testo != m_annoCaricato) {
        files::writeRecords(fileCotteCondizionamento(), files::readRecords<REC_ARTICOLO>(FILE_COTTE(testo)));
        m_annoCaricato = testo;
    }
    return true;
}

bool TFCONDIZIONAMENTI_COTTA::cercaCotta()
{
    m_cotta.reset();
    if (!passoAnno())
        return false;
    REC_ARTICOLO chiave = dati::nuovo<REC_ARTICOLO>();
    chiave.NUMERO = numeri::TESTO_A_INTERO(INTER1->text());
    const auto trovata = dati::CERCA_ARTICOLO(3, chiave, fileCotteCondizionamento()).trovato;
    if (!trovata) {
        DESCOTTA->clear();
        return false;
    }
    mostraCotta(trovata->record);
    return true;
}

void TFCONDIZIONAMENTI_COTTA::mostraCotta(const REC_ARTICOLO& cotta)
{
    m_cotta = cotta;
    const REC_ARTICOLO c = dati::trimmed(cotta);
    INTER1->setText(QString::number(c.NUMERO));
    DESCOTTA->setPlainText(QStringLiteral(" - Cotta n. %1 del %2 lotto: %3 scadenza: %4\n   litri di mosto %5: %6")
                               .arg(QString::number(c.NUMERO), files::formatDayCount(c.DATA), c.LOTTO.text(),
                                    files::formatDayCount(c.SCADENZA), c.TIPO_BIRRA.text(),
                                    numeroCondizionamento(c.QUANTITA)));
}

void TFCONDIZIONAMENTI_COTTA::INTER2Exit()
{
    OPERAZIONE_PROTETTA([this] { passoAnno(); });
}

void TFCONDIZIONAMENTI_COTTA::INTER1Exit()
{
    if (untouched())
        return;
    bool annoValido = false;
    bool trovata = false;
    bool cotteInElenco = false;
    if (!OPERAZIONE_PROTETTA([&] {
            annoValido = passoAnno();
            trovata = annoValido && cercaCotta();
            cotteInElenco = annoValido && files::RecordFile<REC_ARTICOLO>(fileCotteCondizionamento()).count() > 0;
        }))
        return;
    // a year refused has sent the focus back to INTER2 already
    if (trovata || !annoValido)
        return;
    if (cotteInElenco)
        BCOTTEClick();
    else
        INTER2->setFocus();
}

void TFCONDIZIONAMENTI_COTTA::BCOTTEClick()
{
    setUntouched(false);
    OPERAZIONE_PROTETTA([this] {
        if (!passoAnno())
            return;
        if (SCEGLI_DA_ELENCO(fileCotteCondizionamento()) && ID_SCELTO >= 0) {
            if (const auto cotta = dati::CERCA_ARTICOLO_PER_ID(ID_SCELTO, fileCotteCondizionamento()))
                mostraCotta(cotta->record);
        }
        INTER1->setFocus();
    });
}

bool TFCONDIZIONAMENTI_COTTA::BCONFEnter()
{
    BAPRI->hide();
    bool anno = false;
    bool trovata = false;
    if (!OPERAZIONE_PROTETTA([&] { trovata = (anno = passoAnno()) && cercaCotta(); }))
        return false;
    // a year refused has sent the focus back to INTER2 already
    if (!trovata && anno)
        INTER1->setFocus();
    return trovata;
}

void TFCONDIZIONAMENTI_COTTA::BCONFClick()
{
    if (!untouched() && m_cotta) {
        setUntouched(true);
        std::vector<RigaCondizionamento> stampate;
        const bool fatto = OPERAZIONE_PROTETTA([&] {
            {
                const ui::WaitCursor attesa;
                stampate = righe(*m_cotta, m_anno);
                SCRIVI_FILE_CONDIZIONAMENTO(stampate, percorsoFile());
            }
            StampaCondizionamento stampa(m_impostazioni.titolo, std::move(stampate));
            report::preview(stampa);
        });
        setUntouched(false);
        if (fatto)
            BAPRI->show();
    }
    INTER1->setFocus();
}

void TFCONDIZIONAMENTI_COTTA::BAPRIClick()
{
    shell::openDocument(percorsoFile());
    azzera();
}
