/*
 * Shows a document about to be deleted and removes it once the user has typed SI. FormShow fills
 * the form from DOCUMENTO_CORRENTE, DATI_DOCUMENTO and the lines in TEMP DETTAGLI.DAT, so these
 * must be ready before the form opens. Leaving ECONF starts ECONFExit, which calls
 * CANCELLA_FATTURA_E_PAGAMENTI to remove the document and empty its payments in one unit of work.
 * The summary, the party's text and CONFERMA_CANCELLAZIONE stand outside the class so that other
 * deletion forms can use them.
 */
#include "sales/UFAT_CANCELLA.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TextEdit.h"

#include <QFormLayout>
#include <QLabel>
#include <QLatin1Char>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace fat_cancella {

// What the form says of a document of each kind: the caption of its number and what is deleted.
struct Tipo {
    std::int32_t tipo;
    QString numero;
    QString cancella;
};

// Gives a pointer into a static table, valid for the whole run, or null for a kind not listed,
// such as 4. Callers must test it.
const Tipo* tipoDi(std::int32_t tipo)
{
    static const Tipo tipi[] = {
        {1, QStringLiteral("Fatt. di XAB n°"), QStringLiteral("Cancella fattura differita di bolle XAB")},
        {2, QStringLiteral("Fatt. di DDT n°"), QStringLiteral("Cancella fattura differita di DDT")},
        {3, QStringLiteral("Fatt. Immediata n°"),
         QStringLiteral("Cancella fattura immediata per acconto, servzi, altro")},
        {7, QStringLiteral("Nota di credito n°"), QStringLiteral("Cancella Nota di Credito senza riferimento")},
        {20, QStringLiteral("Pro Forma n°"), QStringLiteral("Cancella Pro Forma")},
    };
    for (const Tipo& t : tipi) {
        if (t.tipo == tipo)
            return &t;
    }
    return nullptr;
}

// The kinds whose payments go with them: invoices and credit notes without references.
bool conPagamenti(std::int32_t tipo)
{
    // True for 1, 2, 3 and 7. A pro forma (20) gives false, so its deletion touches no payments
    // file.
    return (tipo >= 1 && tipo <= 3) || tipo == 7;
}

QString numero(double x)
{
    return numeri::FORMATTA_NUMERO(0, 0, x);
}

QString paginaManuale(std::int32_t tipo)
{
    // Kinds 1 and 2 share a page; a kind without a case, such as 7 or 20, gives an empty string.
    switch (tipo) {
    case 1:
    case 2: return QStringLiteral("19");
    case 3: return QStringLiteral("20");
    default: return {};
    }
}

} // namespace fat_cancella

namespace dati {

QString RIEPILOGO_CANCELLAZIONE(const std::vector<REC_DETTAGLIO>& righe, bool conResi)
{
    using fat_cancella::numero;
    const QString blank(QLatin1Char(' '));
    QStringList testo;
    double imponibile = 0;
    double articoli = 0;
    int contatore = 0;
    // Taken by value because TOGLI_SPAZI_DETTAGLIO changes the record, and the caller's lines must
    // stay as they are.
    for (REC_DETTAGLIO r : righe) {
        // The quantities are floating point, so a sum this close to zero counts as an empty line.
        // A line with quantity 0 and 2 gifts is kept. Skipped lines take no number, so the
        // numbering has no gaps.
        if (r.QUANTITA + r.OMAGGI <= 9e-5)
            continue;
        // Gifts count as articles but add nothing to the taxable total. With quantity 10, returns
        // 2, gifts 1 and price 5, the total grows by 8 x 5 = 40 and the articles by 11. Returns
        // are subtracted even when conResi is false, which only hides them in the text.
        imponibile += (r.QUANTITA - r.RESO) * r.PREZZO;
        articoli += r.QUANTITA + r.OMAGGI;
        ++contatore;
        TOGLI_SPAZI_DETTAGLIO(r);
        QString quantita = numero(r.QUANTITA);
        if (conResi && r.RESO > 0)
            quantita += QStringLiteral(" - reso ") + numero(r.RESO);
        if (r.OMAGGI > 0)
            quantita += QStringLiteral(" + om.") + numero(r.OMAGGI);
        testo << QStringLiteral(" - ") + QString::number(contatore) + QStringLiteral(" - ") + r.UNITA_MISURA.text()
                     + blank + quantita + blank + r.CODICE.text() + blank + r.DESCRIZIONE.text();
    }
    testo << QStringLiteral("------------------------------------------------------------------")
          << QStringLiteral("             Numero totale articoli: ") + numero(articoli)
                 + QStringLiteral("       Imponibile totale € ") + numero(imponibile);
    return testo.join(QLatin1Char('\n'));
}

std::vector<REC_DETTAGLIO> PREPARA_RIGHE_DA_TOGLIERE()
{
    std::vector<REC_DETTAGLIO> righe;
    for (const REC_DETTAGLIO& r : files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")))) {
        if (r.QUANTITA + r.OMAGGI > 9e-5)
            righe.push_back(r);
    }
    // Written even when no line qualifies, so that the lines of an earlier deletion do not stay in
    // the file.
    files::writeRecords(FILE_TEMP(QStringLiteral("DAMODIFICARE.DAT")), righe);
    return righe;
}

QString INTESTATARIO_CANCELLAZIONE(const REC_DOCUMENTO& d, const REC_DATI_DOCUMENTO& g)
{
    const QString blank(QLatin1Char(' '));
    QStringList intestatario{d.RAGIONE_SOCIALE.text()};
    if (!d.DENOMINAZIONE_2.text().isEmpty())
        intestatario << d.DENOMINAZIONE_2.text();
    intestatario << g.INDIRIZZO.text() << g.CAP.text() + blank + g.LOCALITA.text() + blank + g.PROVINCIA.text()
                 << d.PARTITA_IVA.text() + blank + d.CODICE_FISCALE.text();
    return intestatario.join(QLatin1Char('\n'));
}

void CANCELLA_FATTURA_E_PAGAMENTI()
{
    // Both records are copied before the work starts: the first is what the last callback puts
    // back into DOCUMENTO, the second keeps kind, number and date fixed while the deletion runs.
    const REC_DOCUMENTO documento = DOCUMENTO;
    const REC_DOCUMENTO cancellato = DOCUMENTO_CORRENTE;
    ESEGUI_IN_UNITA(
        QStringLiteral("CANCELLAZIONE DEL DOCUMENTO N. %1 DEL %2 CON I SUOI PAGAMENTI")
            .arg(cancellato.NUMERO)
            .arg(files::formatDayCount(cancellato.DATA)),
        [&cancellato] {
            // the deletion given up gives up the whole work
            dati::CANCELLA_FATTURA();
            // Returning here ends the work normally, with only the document removed.
            if (!fat_cancella::conPagamenti(cancellato.TIPO))
                return;
            // a later document given the same id must not find these payments
            const QString pagamenti = FILE_DEL_DOCUMENTO(cancellato, true, "PGM");
            // The file is emptied and not deleted, and a document that never had one does not get
            // one now.
            if (files::fileExists(pagamenti))
                files::writeRecords(pagamenti, std::vector<REC_PAGAMENTO>{});
        },
        [&documento] { DOCUMENTO = documento; });
}

} // namespace dati

TFFAT_CANCELLA::TFFAT_CANCELLA()
    : Form(QStringLiteral("FFAT_CANCELLA"))
{
    setWindowTitle(QStringLiteral("Cancella la FATTURA"));
    auto* colonna = new QVBoxLayout(this);

    Label1 = ui::named(new QLabel(this), "Label1");
    colonna->addWidget(Label1);

    ui::FieldColumn campi(new QFormLayout);
    DATDOC = campi.text("DATDOC", QStringLiteral("Data"), 90, 10);
    DATDOC->setReadOnly(true);
    DATDOC->setFocusPolicy(Qt::NoFocus);
    NUMDOC = campi.text("NUMDOC", QStringLiteral("Numero"), 90, 10);
    NUMDOC->setReadOnly(true);
    NUMDOC->setFocusPolicy(Qt::NoFocus);
    // The form layout creates the caption itself; it is fetched here so that FormShow can change
    // it to suit the kind of document.
    LNUMDOC = ui::named(qobject_cast<QLabel*>(campi.layout()->labelForField(NUMDOC)), "LNUMDOC");
    CLIENTE = CASELLA_DI_LETTURA(campi, "CLIENTE", 560, 90, QStringLiteral("Cliente"));
    RIEPILOGO = CASELLA_DI_LETTURA(campi, "RIEPILOGO", 760, 220, QStringLiteral("Dettagli"));
    // where the focus goes when the deletion is not confirmed
    RIEPILOGO->setFocusPolicy(Qt::ClickFocus);
    ECONF = campi.text("ECONF", QStringLiteral("Digita \"SI\" per cancellare "), 40, 2, ui::TextCase::Upper);
    colonna->addLayout(campi.layout());

    colonna->addLayout(ui::buttonRow(
        this, {ui::stretch(),
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab},
               BOTTONE_INFO(&BINFO, [] { return fat_cancella::paginaManuale(DOCUMENTO_CORRENTE.TIPO); })}));

    // There is no confirm button: leaving this field is what starts the deletion.
    ui::onExit(ECONF, [this] { ECONFExit(); });
}

bool CONFERMA_CANCELLAZIONE(ui::TextEdit& conferma, QWidget& riepilogo, bool& fatto,
                            const std::function<void()>& cancella)
{
    // The comparison is exact. ECONF turns its input to upper case, so "si" passes there, while
    // "S" or an empty field does not.
    if (conferma.text() != QStringLiteral("SI")) {
        riepilogo.setFocus();
        return false;
    }
    // The field may lose the focus again after a successful deletion, for instance while the form
    // closes; the deletion must not run twice.
    if (fatto)
        return false;
    try {
        // Only files::FileError is handled here. Another exception passes on to the caller with
        // fatto still false.
        cancella();
    } catch (const files::FileError&) {
        // nothing was removed: the user may try again or leave
        MOSTRA_ERRORE_REGISTRAZIONE();
        conferma.clear();
        riepilogo.setFocus();
        return false;
    }
    fatto = true;
    return true;
}

void TFFAT_CANCELLA::FormShow()
{
    DEPOSITO_DOCUMENTO = DOCUMENTO_CORRENTE.MAGAZZINO_SCARICO;
    // The same form object serves later openings, so the flag must be cleared for the next
    // document.
    m_cancellata = false;
    const fat_cancella::Tipo* tipo = fat_cancella::tipoDi(DOCUMENTO_CORRENTE.TIPO);
    Label1->setText(tipo ? tipo->cancella : QString());
    if (tipo)
        LNUMDOC->setText(tipo->numero);

    // Trims the global record itself, before INTESTATARIO_CANCELLAZIONE tests whether the second
    // name is empty; a name made of blanks would otherwise add an empty row.
    TOGLI_SPAZI_DOCUMENTO(DOCUMENTO_CORRENTE);
    const REC_DOCUMENTO& d = DOCUMENTO_CORRENTE;
    DATDOC->setText(files::formatDayCount(d.DATA));
    CLIENTE->setPlainText(dati::INTESTATARIO_CANCELLAZIONE(d, DATI_DOCUMENTO));
    NUMDOC->setText(QString::number(d.NUMERO));

    RIEPILOGO_CANCELLAZIONE();
    ECONF->clear();
    ECONF->setFocus();
}

void TFFAT_CANCELLA::RIEPILOGO_CANCELLAZIONE()
{
    // Cleared first, so that a failed read leaves an empty box and not the lines of the document
    // shown before.
    RIEPILOGO->clear();
    OPERAZIONE_PROTETTA([this] {
        RIEPILOGO->setPlainText(
            dati::RIEPILOGO_CANCELLAZIONE(files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")))));
    });
}

void TFFAT_CANCELLA::ECONFExit()
{
    if (ECONF->text() != QStringLiteral("SI")) {
        RIEPILOGO->setFocus();
        return;
    }
    if (m_cancellata)
        return;
    // Set before the work, so that a second loss of focus while it runs, for example to a message
    // box, returns at the test above. A failure clears it again.
    m_cancellata = true;
    DOCUMENTO = DOCUMENTO_CORRENTE;
    if (!OPERAZIONE_PROTETTA([] { dati::CANCELLA_FATTURA_E_PAGAMENTI(); })) {
        // nothing was removed: the user may try again or leave
        m_cancellata = false;
        ECONF->clear();
        ECONF->setFocus();
        return;
    }
    accept();
}

void MOSTRA_FAT_CANCELLA()
{
    ui::Form::instance<TFFAT_CANCELLA>().showModal();
}
