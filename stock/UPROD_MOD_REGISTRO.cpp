/*
 * Rewrites the quantity of one movement in the main warehouse's yearly journal and drives the
 * dialog that asks for it. FormShow copies the movement from ARTICOLO_IN_MODIFICA into
 * m_movimento, and BCONFClick passes that copy with the typed number to
 * CORREGGI_QUANTITA_REGISTRO, which finds the record again by id and compares it before writing.
 * The copy is thus both the search key and the proof that the journal still holds what the user
 * saw.
 */
#include "stock/UPROD_MOD_REGISTRO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBuilder.h"
#include "stock/UKIT_MOVIMENTI.h"

#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int DECIMALI_REGISTRO = 5;

// The same movement: an id freed by a deletion may have gone to another one since.
bool stessoMovimentoRegistro(const REC_ARTICOLO& a, const REC_ARTICOLO& b)
{
    // DATA is a floating-point day count, so two days match within TOLLERANZA_GIORNO instead of by
    // equality. Code and lot are compared trimmed because FormShow trimmed the copy, while the
    // journal's record comes as stored. The quantity is not part of the comparison.
    return a.ID == b.ID && std::fabs(a.DATA - b.DATA) < TOLLERANZA_GIORNO
           && a.CODICE.trimmedBytes() == b.CODICE.trimmedBytes() && a.LOTTO.trimmedBytes() == b.LOTTO.trimmedBytes()
           && a.TIPO_MOVIMENTO == b.TIPO_MOVIMENTO && E_UN_CARICO(a) == E_UN_CARICO(b);
}

} // namespace

namespace dati {

bool CORREGGI_QUANTITA_REGISTRO(const REC_ARTICOLO& movimento, double quantita)
{
    // The movement's own date picks the journal, so one of an earlier year is sought in that
    // year's file.
    const QString giornale = FILE_MOVIMENTI(ANNO_DI(movimento.DATA), CODICE_DEPOSITO::PRINCIPALE);
    bool corretto = false;
    ESEGUI_IN_UNITA(QStringLiteral("CORREZIONE DEL REGISTRO DI MAGAZZINO"), [&] {
        corretto = false;
        // The lock comes before the file is opened, so the position found by the scan still
        // belongs to the same record when it is written.
        BloccoFile blocco(giornale);
        files::RecordFile<REC_ARTICOLO> f(giornale, files::RecordFileBase::IfMissing::ReadEmpty);
        std::int64_t posto = 0;
        std::optional<REC_ARTICOLO> trovato;
        // Counts the records passed before the match: if the third record has the id, posto has
        // grown twice and is 2, the zero-based place handed to write. Without a match trovato
        // stays empty and nothing is written.
        f.scan([&](const REC_ARTICOLO& r) {
            if (r.ID == movimento.ID) {
                trovato = r;
                return false;
            }
            ++posto;
            return true;
        });
        if (!trovato || !stessoMovimentoRegistro(*trovato, movimento))
            return;
        // The change goes into the record just read, not into the trimmed copy, so the other
        // fields return to the file as they were stored.
        trovato->QUANTITA = quantita;
        f.write(posto, *trovato);
        corretto = true;
    });
    return corretto;
}

} // namespace dati

TFPROD_MOD_REGISTRO::TFPROD_MOD_REGISTRO()
    : Form(QStringLiteral("FPROD_MOD_REGISTRO"))
{
    setWindowTitle(QStringLiteral("Modifica il registro prima del 2019"));
    auto* colonna = new QVBoxLayout(this);
    Label1 = ETICHETTA_TITOLO(this, "Label1");
    Label1->setText(QStringLiteral("Attenzione:"));
    Label2 = ui::named(new QLabel(QStringLiteral("la nuova quantità verrà registrata solamente nel registro, "), this),
                       "Label2");
    Label3 = ui::named(new QLabel(QStringLiteral("le giacenze di magazzino rimarranno inalterate."), this), "Label3");
    for (QLabel* etichetta : {Label1, Label2, Label3})
        colonna->addWidget(etichetta);

    TABDESCOD = ui::named(new QPlainTextEdit(this), "TABDESCOD");
    TABDESCOD->setReadOnly(true);
    TABDESCOD->setFocusPolicy(Qt::NoFocus);
    TABDESCOD->setFixedSize(480, 110);
    colonna->addWidget(TABDESCOD);

    ui::FieldColumn campi(new QFormLayout);
    QUANTI = campi.number("QUANTI", QStringLiteral("Quantità da riportare nel registro"), 120);
    colonna->addLayout(campi.layout());

    colonna->addLayout(ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
                [] { return true; }},
               ui::stretch(),
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab},
               BOTTONE_INFO(&BINFO, QStringLiteral("11"))}));
}

void TFPROD_MOD_REGISTRO::FormShow()
{
    setUntouched(true);
    m_movimento = dati::trimmed(ARTICOLO_IN_MODIFICA);
    const REC_ARTICOLO& m = m_movimento;
    const QString data = files::formatDayCount(m.DATA);
    TABDESCOD->setPlainText(
        QStringList{(E_UN_CARICO(m) ? QStringLiteral("Carico del ") : QStringLiteral("Scarico del ")) + data,
                    QStringLiteral("Codice del prodotto ") + m.CODICE.text(),
                    QStringLiteral("Lotto del prodotto ") + m.LOTTO.text(),
                    QStringLiteral("Quantità memorizzata: ") + numeri::FORMATTA_NUMERO(0, 0, m.QUANTITA),
                    QStringLiteral("Nota ") + m.DESCRIZIONE.text()}
            .join(QLatin1Char('\n')));
    // The field starts empty; the stored quantity is shown only in the read-only text.
    QUANTI->clear();
    QUANTI->setFocus();
}

void TFPROD_MOD_REGISTRO::BCONFClick()
{
    if (untouched()) {
        QUANTI->setFocus();
        return;
    }
    // An empty field is a quantity of 0; a negative one is written as typed.
    const double quantita = numeri::TESTO_A_REALE(QUANTI->text(), DECIMALI_REGISTRO);
    // Set before the write, so another confirmation meanwhile stops at the guard above.
    setUntouched(true);
    bool corretto = false;
    if (!OPERAZIONE_PROTETTA([&] { corretto = dati::CORREGGI_QUANTITA_REGISTRO(m_movimento, quantita); })) {
        // nothing was written: what was typed stays for another try
        setUntouched(false);
        return;
    }
    // The operation succeeded but the movement was not there. Another try would search with the
    // same copy, so the dialog closes.
    if (!corretto) {
        ui::information(QStringLiteral("Movimento non più presente: il registro non è stato modificato"));
        reject();
        return;
    }
    accept();
}

void MOSTRA_PROD_MOD_REGISTRO()
{
    ui::Form::instance<TFPROD_MOD_REGISTRO>().showModal();
}
