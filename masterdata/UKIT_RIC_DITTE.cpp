#include "masterdata/UKIT_RIC_DITTE.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UKIT_FORM.h"
#include "core/URICERCA_PERIODO.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/TextFit.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/TextEdit.h"

#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <optional>

namespace {

const QString NOME_CSV_DITTE = QStringLiteral("RIC_DITTE.CSV");
const QString TITOLO_RICERCA_DITTE = QStringLiteral("Ricerca dettagli ditte - sedi legali ed operative");

// The printout: the font, the smallest size a line shrinks to, and the places of
// the heading in lines L (its title, the top of its box, its first legend line)
// and in letters Z (the legend and the rows from the block's left edge).
const QString CARATTERE_RICERCA_DITTE = QStringLiteral("TIMES NEW ROMAN");
constexpr double CORPO_MINIMO_DITTE = 4;
constexpr double RIGA_TITOLO_DITTE = 3;
constexpr double SOPRA_RIQUADRO_DITTE = 4;
constexpr double PRIMA_LEGENDA_DITTE = 5;
constexpr double RIENTRO_LEGENDA_DITTE = 3;
constexpr double MARGINE_FONDO_DITTE = 2;  // lines above the page's bottom
constexpr double SPAZIO_DITTA_RICERCA = 5;   // lines a party or a seat needs on its page
constexpr double SOTTO_DITTA_RICERCA = 0.3;  // the rule under a party, lines below its last

QString riempito(const QString& testo, int lunghezza)
{
    return testo.leftJustified(lunghezza, QLatin1Char(' '), true);
}

// An equality filter: blank, no condition; else the two texts blank-filled to
// the field's length.
template <std::size_t N>
bool uguale(const QString& filtro, const ShortString<N>& campo)
{
    return CAMPO_VUOTO(filtro) || riempito(filtro, N) == riempito(campo.text(), N);
}

// A filter field takes as many characters as the record's field holds.
template <class R, std::size_t N>
constexpr int capacita(ShortString<N> R::*)
{
    return int(N);
}

// A containment filter: empty, no condition; else within the text upper-cased.
template <std::size_t N>
bool contiene(const QString& filtro, const ShortString<N>& campo)
{
    return filtro.isEmpty() || files::upperContains(campo.bytes(), filtro);
}

template <std::size_t N, std::size_t M>
bool contiene(const QString& filtro, const ShortString<N>& campo, const ShortString<M>& altro)
{
    return contiene(filtro, campo) || contiene(filtro, altro);
}

bool ruoloPassa(const REC_DITTA& d, const FiltriDitte& f)
{
    return (f.fornitori && f.clienti) || (f.fornitori && d.FORNIT == 1) || (f.clienti && d.CLIENT == 1);
}

bool identitaPassa(const REC_DITTA& d, const FiltriDitte& f)
{
    return uguale(f.CODFIS, d.CODFIS) && uguale(f.PARIVA, d.PARIVA);
}

// The filters of the place and the text that the index record answers.
bool indicePassa(const REC_DITTA& d, const FiltriDitte& f)
{
    return uguale(f.PROVIN, d.PROVIN) && contiene(f.RAGSOC, d.RAGSOC, d.DENOM2)
           && contiene(f.LOCALI, d.LOCALI) && contiene(f.ANNOTA, d.ANNOTA);
}

QString nomeSedeLegale(std::int32_t id)
{
    return QString::number(id) + QStringLiteral(".DTT");
}

QString nomeSediOperative(std::int32_t id)
{
    return QString::number(id) + QStringLiteral(".SOP");
}

// The seats' files of the parties, read by name. A name is opened as spelled;
// from the first one missing on, the folder is listed once and asked for the
// other spelling of a name that does not open. A party's operating seats are
// then asked of the listing first, so parties without a file of seats cost no
// open each; its legal seat, which every party has, is still opened as spelled.
class FileSedi {
public:
    // The first record of <id>.DTT as stored, or a fresh one when there is none:
    // the filters and the CSV take its texts trimmed as they need them.
    REC_SEDE sedeLegale(std::int32_t id)
    {
        const std::vector<REC_SEDE> lette = leggiComeScritto(nomeSedeLegale(id));
        return lette.empty() ? dati::nuovo<REC_SEDE>() : lette.front();
    }

    std::vector<REC_SEDE> sediOperative(std::int32_t id)
    {
        const QString nome = nomeSediOperative(id);
        return m_nomi ? leggiElencato(nome) : leggiComeScritto(nome);
    }

private:
    std::vector<REC_SEDE> leggiComeScritto(const QString& nome)
    {
        const files::RecordFile<REC_SEDE> file(files::joinPath(CARTELLA_DITTE, nome),
                                               files::RecordFileBase::IfMissing::ReadEmptyAsSpelled);
        if (file.exists())
            return file.readAll();
        if (!m_nomi)
            m_nomi.emplace(CARTELLA_DITTE);
        return leggiElencato(nome);
    }

    // The file as the listing spells it; none when the folder held none.
    std::vector<REC_SEDE> leggiElencato(const QString& nome)
    {
        const QString percorso = m_nomi->path(nome);
        if (percorso.isEmpty())
            return {};
        return files::RecordFile<REC_SEDE>(percorso, files::RecordFileBase::IfMissing::ReadEmpty).readAll();
    }

    std::optional<files::FolderNames> m_nomi;
};

} // namespace

QString FILE_DITTE()
{
    return files::joinPath(CARTELLA_DITTE, QStringLiteral("DITTE.DAT"));
}

QString FILE_SEDE_LEGALE(std::int32_t id)
{
    return files::joinPath(CARTELLA_DITTE, nomeSedeLegale(id));
}

QString FILE_SEDI_OPERATIVE(std::int32_t id)
{
    return files::joinPath(CARTELLA_DITTE, nomeSediOperative(id));
}

QString PERCORSO_RICERCA_DITTE()
{
    return files::joinPath(CARTELLA_TEMP, QStringLiteral("RICERCA.DAT"));
}

QString PERCORSO_RIC_DITTE()
{
    return files::joinPath(CARTELLA_TEMP, NOME_CSV_DITTE);
}

namespace dati {

bool DITTA_PASSA(const REC_DITTA& ditta, const FiltriDitte& filtri)
{
    return ruoloPassa(ditta, filtri) && identitaPassa(ditta, filtri) && indicePassa(ditta, filtri);
}

bool DITTA_PASSA_DETTAGLI(const REC_DITTA& ditta, const REC_SEDE& legale, const FiltriDitte& f)
{
    return ruoloPassa(ditta, f) && identitaPassa(ditta, f) && uguale(f.LISEAN, legale.LISEAN)
           && (f.agente == 0 || legale.CHIAGE == f.agente)
           && (f.area == FiltriDitte::QUALSIASI || legale.AREASO == f.area)
           && (f.tipo == FiltriDitte::QUALSIASI || legale.TIPOSO == f.tipo)
           && (f.esigibilita.isEmpty() || legale.ESIIVA.text().trimmed() == f.esigibilita);
}

bool SEDE_LEGALE_CORRISPONDE(const REC_DITTA& ditta, const REC_SEDE& legale, const FiltriDitte& f)
{
    return uguale(f.CODPST, legale.CODPST) && indicePassa(ditta, f)
           && contiene(f.COGNPF, legale.COGNPF);
}

bool SEDE_OPERATIVA_CORRISPONDE(const REC_SEDE& s, const FiltriDitte& f)
{
    return uguale(f.CODPST, s.CODPST) && uguale(f.PROVIN, s.PROVIN)
           && contiene(f.RAGSOC, s.RAGSOC, s.DENOM2) && contiene(f.COGNPF, s.RAGSOC, s.DENOM2)
           && contiene(f.LOCALI, s.LOCALI) && contiene(f.ANNOTA, s.ANNOTA);
}

std::vector<REC_DITTA> CERCA_DITTE(const FiltriDitte& filtri)
{
    std::vector<REC_DITTA> trovate;
    files::RecordFile<REC_DITTA>(FILE_DITTE()).forEachOnDisk([&](const REC_DITTA& d) {
        if (DITTA_PASSA(d, filtri))
            trovate.push_back(d);
    });
    return trovate;
}

std::vector<DittaConSedi> CERCA_DITTE_DETTAGLI(const FiltriDitte& filtri)
{
    std::vector<DittaConSedi> trovate;
    FileSedi file;
    const files::RecordFile<REC_DITTA> indice(FILE_DITTE());
    // room for every party: growing would copy the seats of those found each time
    trovate.reserve(std::size_t(indice.count()));
    indice.forEachOnDisk([&](const REC_DITTA& d) {
        if (!ruoloPassa(d, filtri) || !identitaPassa(d, filtri))
            return;
        DittaConSedi ditta{d, file.sedeLegale(d.ID), {}};
        if (!DITTA_PASSA_DETTAGLI(d, ditta.legale, filtri))
            return;
        // the seats are read once: the CSV and the printout show them too
        ditta.sedi = file.sediOperative(d.ID);
        const bool corrisponde = SEDE_LEGALE_CORRISPONDE(d, ditta.legale, filtri)
                                 || std::any_of(ditta.sedi.begin(), ditta.sedi.end(), [&](const REC_SEDE& s) {
                                        return SEDE_OPERATIVA_CORRISPONDE(s, filtri);
                                    });
        if (corrisponde)
            trovate.push_back(std::move(ditta));
    });
    return trovate;
}

} // namespace dati

QString UNISCI_CON_SPAZIO(const QString& primo, const QString& secondo)
{
    return primo.trimmed() + QLatin1Char(' ') + secondo.trimmed();
}

void COLONNE_DITTA_CSV(FileCsv& csv, int numero, const REC_DITTA& ditta)
{
    csv.intero(numero)
        .intero(ditta.ID)
        .campo({ditta.CODFIS.trimmedBytes(), " "})
        .campo({ditta.IDPIVA.trimmedBytes(), ditta.PARIVA.trimmedBytes(), " "});
}

StampaRicercaDitte::StampaRicercaDitte(Formato formato, QDateTime momento)
    : m_formato(std::move(formato))
    , m_momento(std::move(momento))
{
}

QString StampaRicercaDitte::title() const
{
    return QStringLiteral("SCHEDA PERSONALE");
}

QString StampaRicercaDitte::previewTitle() const
{
    return m_formato.titolo + m_momento.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

void StampaRicercaDitte::impostaPagina(report::ReportCanvas& canvas)
{
    canvas.setFont(CARATTERE_RICERCA_DITTE, m_formato.corpo);
    canvas.setPen(report::ReportPen{Qt::black, Qt::SolidLine, 0});
    canvas.setBrush(report::ReportBrush{Qt::white, Qt::NoBrush});
    m_z = canvas.textWidth(QStringLiteral("Z"));
    m_l = canvas.lineHeight();
    const double centro = canvas.pageWidth() / 2;
    m_sinistra = centro - m_formato.semilarghezza * m_z;
    m_destra = centro + m_formato.semilarghezza * m_z;
    m_fondo = canvas.pageHeight() - MARGINE_FONDO_DITTE * m_l;
    canvas.setLineY(m_formato.primaRiga * m_l);
}

void StampaRicercaDitte::testata(report::ReportCanvas& canvas)
{
    canvas.setFont(CARATTERE_RICERCA_DITTE, m_formato.corpo);
    const QString titolo = previewTitle();
    canvas.drawText(canvas.pageWidth() / 2, RIGA_TITOLO_DITTE * m_l, titolo, report::Align::Center);
    canvas.drawRect(m_sinistra, SOPRA_RIQUADRO_DITTE * m_l, m_destra, m_formato.primaRiga * m_l);
    canvas.setBold(true);
    for (int i = 0; i < m_formato.legenda.size(); ++i) {
        canvas.drawText(m_sinistra + RIENTRO_LEGENDA_DITTE * m_z, (PRIMA_LEGENDA_DITTE + i) * m_l,
                        m_formato.legenda[i]);
    }
    canvas.setBold(false);
}

void StampaRicercaDitte::spazioPer(report::ReportCanvas& canvas)
{
    if (canvas.lineY() + SPAZIO_DITTA_RICERCA * m_l <= m_fondo)
        return;
    testata(canvas);
    canvas.newPage();
    impostaPagina(canvas);
}

void StampaRicercaDitte::riga(report::ReportCanvas& canvas, double rientro, const QString& testo, double larghezza,
                              bool grassetto)
{
    canvas.newLine();
    canvas.setBold(grassetto);
    const report::FittedText adattato =
        report::shrinkToWidth(canvas, testo, larghezza * m_z, {m_formato.corpo, CORPO_MINIMO_DITTE});
    canvas.setFontSize(adattato.pointSize);
    canvas.printLeft(m_sinistra + rientro * m_z, testo);
    canvas.setFontSize(m_formato.corpo);
    canvas.setBold(false);
}

void StampaRicercaDitte::filetto(report::ReportCanvas& canvas)
{
    canvas.setLineY(canvas.lineY() + SOTTO_DITTA_RICERCA * m_l);
    canvas.drawLine(m_sinistra, canvas.lineY(), m_destra, canvas.lineY());
}

void StampaRicercaDitte::draw(report::ReportCanvas& canvas)
{
    impostaPagina(canvas);
    for (int i = 0; i < ditte(); ++i)
        disegnaDitta(canvas, i);
    testata(canvas);
}

TFRICERCA_DITTE::TFRICERCA_DITTE(const QString& nome, bool conCap)
    : Form(nome)
    , m_campi(new QFormLayout)
    , m_colonna(new QVBoxLayout)
{
    setWindowTitle(TITOLO_RICERCA_DITTE);
    const auto maiuscolo = ui::TextCase::Upper;
    CODFIS = m_campi.text("CODFIS", QStringLiteral("Codice fiscale"), 170, capacita(&REC_DITTA::CODFIS), maiuscolo);
    PARIVA = m_campi.text("PARIVA", QStringLiteral("Partita IVA"), 200, capacita(&REC_DITTA::PARIVA), maiuscolo);
    RAGSOC = m_campi.text("RAGSOC", QStringLiteral("Ragione Sociale"), 520, capacita(&REC_DITTA::RAGSOC), maiuscolo);
    if (conCap)
        CODPST = m_campi.text("CODPST", QStringLiteral("CAP"), 110, capacita(&REC_SEDE::CODPST), maiuscolo);
    LOCALI = m_campi.text("LOCALI", QStringLiteral("Località"), 400, capacita(&REC_DITTA::LOCALI), maiuscolo);
    PROVIN = m_campi.text("PROVIN", QStringLiteral("Provincia"), 40, capacita(&REC_DITTA::PROVIN), maiuscolo);
    ANNOTA = m_campi.text("ANNOTA", QStringLiteral("Note"), 520, 0, maiuscolo);
    Label7 = ui::named(new QLabel(this), "Label7");

    QHBoxLayout* pulsanti = ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
                [this] { return BCONFEnter(); }},
               // a click leaves the focus in its field, whose exit would hide the button
               {&BAPRI, "BAPRI", QStringLiteral("apri il file"), [this] { BAPRIClick(); }, ui::Focus::None},
               ui::stretch(),
               {&BABBAN, "BABBAN", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab}});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_campi.layout());
    layout->addLayout(m_colonna);
    layout->addWidget(Label7);
    layout->addLayout(pulsanti);

    const auto nascondiApri = [this] { BAPRI->hide(); };
    ui::onEnter(PARIVA, nascondiApri);
    ui::onExit(CODFIS, nascondiApri);
}

void TFRICERCA_DITTE::svuotaCampi()
{
    for (ui::TextEdit* campo : {CODFIS, PARIVA, RAGSOC, CODPST, LOCALI, PROVIN, ANNOTA}) {
        if (campo)
            campo->clear();
    }
}

void TFRICERCA_DITTE::FormShow()
{
    m_occupato = false;
    BAPRI->hide();
    svuotaCampi();
    Label7->setText(QStringLiteral("Il risultato della ricerca verrà memorizzato nel file: ") + PERCORSO_RIC_DITTE());
    CODFIS->setFocus();
}

bool TFRICERCA_DITTE::BCONFEnter()
{
    BAPRI->hide();
    FiltriDitte f;
    f.CODFIS = CODFIS->text();
    f.PARIVA = PARIVA->text();
    f.PROVIN = PROVIN->text();
    f.RAGSOC = RAGSOC->text().trimmed();
    f.LOCALI = LOCALI->text().trimmed();
    f.ANNOTA = ANNOTA->text().trimmed();
    if (CODPST)
        f.CODPST = CODPST->text();
    if (!leggiFiltri(f))
        return false;
    m_filtri = f;
    return true;
}

void TFRICERCA_DITTE::BCONFClick()
{
    // the preview of a search is open: its printout is still being produced
    if (m_occupato)
        return;
    const QScopedValueRollback<bool> occupato(m_occupato, true);
    if (ESEGUI_RICERCA(NOME_CSV_DITTE, [this](FileCsv& csv) { return cerca(m_filtri, csv); }, m_stampa))
        BAPRI->show();
    CODFIS->setFocus();
}

void TFRICERCA_DITTE::BAPRIClick()
{
    APRI_CSV(PERCORSO_RIC_DITTE());
    svuotaCampi();
    BAPRI->hide();
    CODFIS->setFocus();
}
