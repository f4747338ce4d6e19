/*
 * Searches the sales registers for the invoices of a period and provides the form that asks for
 * the criteria. The chosen mode decides which registers are read; PER_OGNI_FATTURA_TROVATA then
 * goes year by year and hands each matching document to a callback, with the extra data asked for.
 * The form keeps the customer as it is picked and reads the other fields only in leggiCriteri,
 * which replaces m_criteri once every check has passed. The scan itself does not test the
 * province: PROVINCIA_SCELTA does that, on the general data of a document.
 */
#include "reports/UKIT_RICERCA_FATTURE.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UGLOBALI_TOTALI.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"
#include "platform/files/FileMemo.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TextEdit.h"
#include "reports/UKIT_RIEPILOGHI.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

// Named after the unit: the sources of a batch are compiled together.
namespace ricerca_fatture {

constexpr std::int32_t DEPOSITI = 6; // FATTURE_ACC_<code>
constexpr int LUNGHEZZA_PROVINCIA = 2;
constexpr int LUNGHEZZA_AGENTE = 80;
constexpr int LUNGHEZZA_TITOLO = 160;
const QString AGENTI = QStringLiteral("AGENTI.TAB");
const QString DOCUMENTI = QStringLiteral("DOCUMENTI.DAT");

QString percorsoAgenti()
{
    return files::joinPath(CARTELLA_DATI_GEN, AGENTI);
}

} // namespace ricerca_fatture

namespace dati {

const ModoRicercaFatture& MODO_RICERCA(const std::vector<ModoRicercaFatture>& modi, std::int32_t modo)
{
    // An unknown mode falls back to the first, so the list must not be empty. The result refers
    // into `modi` and lives no longer than it does.
    const auto m = std::find_if(modi.begin(), modi.end(), [modo](const ModoRicercaFatture& r) { return r.modo == modo; });
    return m != modi.end() ? *m : modi.front();
}

std::vector<Registro> REGISTRI_RICERCA(const ModoRicercaFatture& modo)
{
    using namespace ricerca_fatture;
    std::vector<Registro> registri;
    for (const std::int32_t tipo : modo.registri) {
        // the accompanying invoices out of the seat only through the deposits
        if (tipo != DEPOSITI)
            registri.push_back({tipo, CARTELLE_VENDITE[tipo]});
    }
    // Register 6 comes in only through these two flags: a mode that lists registers 1 and 6 with
    // neither flag set reads register 1 alone. With soloDeposito the current deposit is the only
    // one taken, even if depositi is set too.
    if (modo.depositi || modo.soloDeposito) {
        for (const REC_DITTA& deposito : CREA_ELENCO_MAGAZZINI()) {
            if (!modo.soloDeposito || deposito.INTER1 == DEPOSITO_CORRENTE.INTER1)
                registri.push_back({DEPOSITI, CARTELLE_VENDITE[DEPOSITI] + QString::number(deposito.INTER1)});
        }
    }
    return registri;
}

bool FATTURA_SCELTA(const REC_DOCUMENTO& d, const CriteriFatture& criteri)
{
    // All three conditions must hold; 0 for customer or agent, and OGNI_PAGAMENTO for the payment,
    // let every document through.
    return (criteri.cliente == 0 || d.CODICE_DITTA == criteri.cliente)
           && (criteri.agente == 0 || d.AGENTE == criteri.agente)
           && (criteri.pagamento == OGNI_PAGAMENTO || d.STATO_PAGAMENTO == criteri.pagamento);
}

bool PROVINCIA_SCELTA(const std::string& provincia, const REC_DATI_DOCUMENTO& dati)
{
    return PROVINCIA_SCELTA(provincia, dati.PROVINCIA.bytes());
}

bool OGNI_PROVINCIA(const std::string& provincia)
{
    // The first character alone decides, so the two spaces that leggiCriteri makes of an empty
    // field mean every province.
    return provincia.empty() || provincia.front() == ' ';
}

bool PROVINCIA_SCELTA(const std::string& provincia, std::string_view provinciaDati)
{
    if (OGNI_PROVINCIA(provincia))
        return true;
    // The choice is cut to two characters, and the comparison is then exact, case and spaces
    // included.
    return provinciaDati == std::string_view(provincia).substr(0, ShortString<2>::capacity);
}

void PER_OGNI_FATTURA_TROVATA(const Periodo& periodo, const ModoRicercaFatture& modo, const CriteriFatture& criteri,
                              LettureFattura letture, const std::function<void(const FatturaTrovata&)>& fattura)
{
    const std::vector<Registro> registri = REGISTRI_RICERCA(modo);
    const auto scelta = [&](const REC_DOCUMENTO& d) { return periodo.contiene(d.DATA) && FATTURA_SCELTA(d, criteri); };
    // One blank record stands in when the general data were not asked for or the document has
    // none, so the callback does not have to tell the two cases apart.
    REC_DATI_DOCUMENTO vuoti;
    AZZERA_DATI_DOCUMENTO(vuoti);
    PER_OGNI_ANNO(periodo, [&](int anno) {
        // Made anew for each year, because the data are looked up by year; the callback receives
        // both readers but they end with the year, so it must not keep them.
        VociDeiDocumenti generali(anno, QStringLiteral("DGD"));
        PagamentiAnno pagamenti(anno);
        const auto documento = [&](const DocumentoRegistro& d) {
            // Left empty when the caller did not ask for them, which spares the lookup.
            std::span<const REC_DATI_DOCUMENTO> g, pagati;
            if (letture.generali)
                g = generali.del(d);
            if (letture.pagamenti)
                pagati = pagamenti.del(d);
            fattura({anno, d, g.empty() ? vuoti : g.front(), pagati, generali, pagamenti});
        };
        // The lines are read only on request; otherwise the headers alone are gone through, with
        // the same callback and the same selection.
        if (letture.righe)
            PER_OGNI_DOCUMENTO(anno, registri, documento, scelta);
        else
            PER_OGNI_TESTATA(anno, registri, documento, scelta);
    });
}

TotaliFattura TOTALI_FATTURA_TROVATA(const DocumentoRegistro& documento)
{
    // the split payment is the header's, read every time
    struct Ricordati {
        bool scissione = false;
        TotaliFattura totali;
    };
    const bool scissione = documento.documento.ESIGIBILITA_IVA.trimmedBytes() == std::string_view("S");
    const auto calcola = [&] {
        std::vector<REC_DETTAGLIO> righe;
        LEGGI_RIGHE(documento, righe);
        const Totali t = TOTALI_DEL_DOCUMENTO(documento.documento, righe, false);
        return Ricordati{scissione, {t.totale, t.imponibile}};
    };
    // Shared by all calls and keyed by the path of the lines file, so a document met again need
    // not have its lines read and added up again.
    static files::FileMemo<Ricordati> ricordati;
    const Ricordati r = ricordati.valueOf(PERCORSO_RIGHE(documento), calcola);
    // The flag belongs to the header and can change while the lines file does not. If it differs
    // from the remembered one, the totals are worked out again for this call, and that result is
    // not stored.
    return r.scissione == scissione ? r.totali : calcola().totali;
}

QString PERCORSO_DOCUMENTI_TROVATI()
{
    return FILE_TEMP(ricerca_fatture::DOCUMENTI);
}

void SCRIVI_DOCUMENTI_TROVATI(const std::vector<REC_DOCUMENTO>& documenti)
{
    files::writeRecords(PERCORSO_DOCUMENTI_TROVATI(), documenti);
}

} // namespace dati

TFRICERCA_PERIODO::Impostazioni TFRICERCA_FATTURE::conPagina(Impostazioni impostazioni,
                                                             const TFRICERCA_FATTURE* form)
{
    // The function only keeps the pointer: it is made while the base class is still being built,
    // before m_modi exists, so it must not be called until the constructor has finished. A mode
    // without a page gives an empty string.
    impostazioni.paginaSecondoModo = [form] {
        const char* pagina = form->modo().pagina;
        return pagina ? QString::fromLatin1(pagina) : QString();
    };
    return impostazioni;
}

TFRICERCA_FATTURE::TFRICERCA_FATTURE(Cornice cornice)
    : TFRICERCA_PERIODO(conPagina(std::move(cornice.impostazioni), this))
    , m_modi(std::move(cornice.modi))
    , m_treRighe(cornice.clienteSuTreRighe)
{
    using namespace ricerca_fatture;
    ui::FieldColumn& c = filtri();
    BLISTA = ui::makeButton(this, "BLISTA", QStringLiteral("Filtra per cliente"), ui::Focus::None);
    m_casellaCliente = CASELLA_DI_LETTURA(c, cornice.nomeCliente, 420, m_treRighe ? 60 : 24);
    c.beside({BLISTA});
    PROVIN = c.text("PROVIN", QStringLiteral("Filtra per provincia"), 40, LUNGHEZZA_PROVINCIA, ui::TextCase::Upper);
    CHIAGE = c.combo("CHIAGE", QStringLiteral("Agente di commercio"), 300, true);
    CHIAGE->lineEdit()->setMaxLength(LUNGHEZZA_AGENTE);
    connect(BLISTA, &QPushButton::clicked, this, [this] { BLISTAClick(); });
    // textEdited is sent for what the user types and not for changes made by code, so the clear()
    // in azzera() does not hide the button through this connection.
    connect(PROVIN, &QLineEdit::textEdited, BAPRI, &QWidget::hide);
}

const dati::ModoRicercaFatture& TFRICERCA_FATTURE::modo() const
{
    return dati::MODO_RICERCA(m_modi, MODO);
}

void TFRICERCA_FATTURE::FormShow()
{
    using namespace ricerca_fatture;
    const dati::ModoRicercaFatture& m = modo();
    QString titolo = QString::fromUtf8(m.titolo);
    if (m.soloDeposito)
        titolo = (titolo + DEPOSITO_CORRENTE.RAGSOC.text().trimmed()).left(LUNGHEZZA_TITOLO);
    setWindowTitle(titolo);
    QStringList agenti;
    // The list is declared outside the protected operation, so if the table cannot be read the
    // form still opens, with no agents to choose from.
    OPERAZIONE_PROTETTA([&] { agenti = TESTI_TABELLA(percorsoAgenti()); });
    ui::setComboLines(CHIAGE, agenti);
    TFRICERCA_PERIODO::FormShow();
}

void TFRICERCA_FATTURE::azzera()
{
    m_cliente = 0;
    m_casellaCliente->setPlainText(QStringLiteral("TUTTI"));
    PROVIN->clear();
    // The combo is editable: dropping the selection is not enough when the text was typed and
    // never selected, so the text is emptied separately.
    CHIAGE->setCurrentIndex(-1);
    CHIAGE->setCurrentText(QString());
}

void TFRICERCA_FATTURE::BLISTAClick()
{
    BAPRI->hide();
    // Reset before the choice opens, so leaving it without picking a company means all customers
    // and not the one chosen before.
    m_cliente = 0;
    m_casellaCliente->setPlainText(QStringLiteral("TUTTI"));
    OPERAZIONE_PROTETTA([this] {
        const std::optional<REC_DITTA> ditta = SCEGLI_DITTA();
        if (!ditta)
            return;
        m_cliente = ditta->ID;
        const QStringList righe = RIGHE_DITTA(*ditta);
        m_casellaCliente->setPlainText(righe.join(m_treRighe ? QStringLiteral("\n") : QStringLiteral(" ")));
    });
}

bool TFRICERCA_FATTURE::leggiCriteri()
{
    using namespace ricerca_fatture;
    // a year without its folder would leave another year's in force
    if (!ANNI_GESTITI(periodo())) {
        DALLADATA->setFocus();
        return false;
    }
    dati::CriteriFatture criteri;
    criteri.cliente = m_cliente;
    // a customer chosen overrides the province
    if (m_cliente <= 0)
        criteri.provincia = (PROVIN->text() + QStringLiteral("  ")).left(LUNGHEZZA_PROVINCIA).toStdString();
    const QString agente = CHIAGE->currentText().trimmed();
    // The match ignores case but needs the whole text. A text that is not in the list gives -1,
    // and the search goes on without an agent filter.
    const int riga = agente.isEmpty() ? -1 : CHIAGE->findText(agente, Qt::MatchFixedString);
    if (riga >= 0) {
        CHIAGE->setCurrentIndex(riga);
        // The result tells a failed read, which stops the search, from a missing table or an agent
        // not found, which leave the agent unset and go on.
        const bool letto = OPERAZIONE_PROTETTA([&] {
            if (!files::fileExists(percorsoAgenti()))
                return;
            REC_TABELLA chiave = dati::nuovo<REC_TABELLA>();
            chiave.STR200 = CHIAGE->itemText(riga);
            // The key is padded with spaces before the lookup, after its text is set.
            RIEMPI_SPAZI_TABELLA(chiave);
            if (const auto trovata = dati::CERCA_TABELLA(1, chiave, percorsoAgenti()); trovata.trovato)
                criteri.agente = trovata.trovato->record.ID;
        });
        if (!letto)
            return false;
    }
    // The further criteria are asked for last, when the common ones are already filled in; a
    // refusal here leaves the criteria of the previous search in m_criteri.
    if (!leggiAltriCriteri(criteri))
        return false;
    m_criteri = criteri;
    return true;
}
