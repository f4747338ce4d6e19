/*
 * Records the empties a customer brings back, or changes a return already stored. FormShow starts
 * a blank return or loads ARTICOLO_IN_MODIFICA; the exit handlers check single fields, and
 * BCONFClick checks them all again through resoControllato before SALVA_RESO_VUOTI writes. Returns
 * are kept in one file per year, chosen by their date. The form's state is the chosen customer in
 * m_cliente, the return being changed in m_vecchio, and the untouched flag, which silences the
 * exit checks and makes the confirm button do nothing but move the focus.
 */
#include "stock/UPROD_VUOTI_MOV.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "stock/UKIT_MOVIMENTI.h"
#include "stock/UKIT_VUOTI.h"

#include <QDate>
#include <QFormLayout>
#include <QLatin1Char>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int DECIMALI_RESO = 5;
// A quantity below this, either sign, is no quantity.
constexpr double QUANTITA_MINIMA_RESO = 0.000001;
// Two returns of the same quantity, for the duplicate warning.
constexpr double TOLLERANZA_RESO_UGUALE = 0.000009;
constexpr int LUNGHEZZA_NOTA_RESO = 250;

// What a return stores in DESCRIZIONE: the empty's description, a blank and the note.
QString descrizioneReso(const QString& descrizioneVuoto, const QString& nota)
{
    return descrizioneVuoto + QLatin1Char(' ') + nota.trimmed();
}

// The note a stored DESCRIZIONE was made from: without the empty's description
// and its blank in front, so that saving again does not put it there twice. A
// text that does not begin with the description (the table's row changed since)
// comes back whole.
QString notaReso(const QString& descrizione, const QString& descrizioneVuoto)
{
    // With the description "FUSTO 30", the text "FUSTO 30 rotto" gives "rotto" and "FUSTO 30"
    // gives an empty note. "FUSTO 300" comes back whole, because a blank must follow the
    // description.
    const QString testo = descrizione.trimmed();
    const QString vuoto = descrizioneVuoto.trimmed();
    if (vuoto.isEmpty())
        return testo;
    if (testo == vuoto)
        return QString();
    if (testo.startsWith(vuoto + QLatin1Char(' ')))
        return testo.mid(vuoto.size() + 1).trimmed();
    return testo;
}

bool stessoGiorno(double a, double b)
{
    // Days are held as doubles, so two dates are the same day when they differ by less than the
    // tolerance.
    return std::fabs(a - b) < TOLLERANZA_GIORNO;
}

// Whether the file of the return's year holds one of its day, empty, customer and quantity.
bool esisteResoUguale(const REC_ARTICOLO& reso)
{
    const auto codice = reso.CODICE.trimmedBytes();
    bool trovato = false;
    // One file is enough: a return is stored under the year of its own date, so an equal one can
    // only be there.
    files::RecordFile<REC_ARTICOLO>(FILE_VUOTI(ANNO_DI(reso.DATA)), files::RecordFileBase::IfMissing::ReadEmpty)
        .scan([&](const REC_ARTICOLO& r) {
            // The flag is written again for each record, so the scan has to stop at the first
            // match; going on would let the next record clear it.
            trovato = stessoGiorno(r.DATA, reso.DATA) && r.CODICE.trimmedBytes() == codice
                      && r.ID_RIFERIMENTO == reso.ID_RIFERIMENTO
                      && std::fabs(r.QUANTITA - reso.QUANTITA) < TOLLERANZA_RESO_UGUALE;
            return !trovato;
        });
    return trovato;
}

QString oggiReso()
{
    return files::formatDayCount(files::dayCountFromDate(QDate::currentDate()));
}

} // namespace

// Builds the heading line by line: the name, the second name if there is one, the address if the
// seat is known, then the tax codes. The last line is added even when both codes are missing, and
// is then empty.
QStringList RIGHE_INTESTATARIO(const REC_DITTA& ditta, const std::optional<REC_SEDE>& sede)
{
    const auto testo = [](const auto& campo) { return campo.text().trimmed(); };
    QStringList righe{testo(ditta.RAGSOC)};
    if (!testo(ditta.DENOM2).isEmpty())
        righe << testo(ditta.DENOM2);
    if (sede) {
        // Without a street its line is left out, house number included, while the line with
        // postcode and town is still added.
        if (!testo(sede->INDIRI).isEmpty())
            righe << testo(sede->INDIRI) + QLatin1Char(' ') + testo(sede->NUMCIV);
        righe << testo(sede->CODPST).left(5) + QLatin1Char(' ') + testo(sede->LOCALI) + QLatin1Char(' ')
                     + testo(sede->PROVIN);
    }
    QString fiscale;
    if (!testo(ditta.CODFIS).isEmpty())
        fiscale = QStringLiteral("Codice Fiscale ") + testo(ditta.CODFIS) + QStringLiteral("   ");
    // The test is on PARIVA alone; IDPIVA is put in front of it without a check of its own.
    if (!testo(ditta.PARIVA).isEmpty())
        fiscale += QStringLiteral("Partita IVA ") + testo(ditta.IDPIVA) + testo(ditta.PARIVA);
    righe << fiscale;
    return righe;
}

namespace dati {

std::optional<REC_ARTICOLO> SALVA_RESO_VUOTI(const REC_ARTICOLO& reso, const std::optional<REC_ARTICOLO>& vecchio)
{
    std::optional<REC_ARTICOLO> salvato;
    ESEGUI_IN_UNITA(
        vecchio ? QStringLiteral("MODIFICA DI UN RESO DI VUOTI A RENDERE") : QStringLiteral("RESO DI VUOTI A RENDERE"),
        [&] {
            // Cleared inside the unit of work, so the result can only come from the run of this
            // body that completes it.
            salvato.reset();
            // A change is a deletion followed by an insertion, because the new date may belong to
            // another year and so to another file. If the old return is not found, nothing is
            // inserted and the empty result tells the caller.
            if (vecchio) {
                // The return by its id, and still the one shown: an id freed by a
                // deletion may have gone to another return since.
                if (!ELIMINA_RESO_VUOTI(ANNO_DI(vecchio->DATA), *vecchio))
                    return;
            }
            REC_ARTICOLO nuovo = reso;
            nuovo.ID = 0;
            // The day's newest return first.
            salvato = inserisciOrdinato(FILE_VUOTI(ANNO_DI(nuovo.DATA)), nuovo,
                                        [](const REC_ARTICOLO& esistente, const REC_ARTICOLO& r) {
                                            // True for a record of the same day or a later one:
                                            // for a new return of day 100, day 99 gives false, 100
                                            // and 101 give true. The tolerance keeps a tiny
                                            // difference within the day from changing the answer.
                                            return esistente.DATA > r.DATA - TOLLERANZA_GIORNO;
                                        });
        });
    return salvato;
}

} // namespace dati

TFPROD_VUOTI_MOV::TFPROD_VUOTI_MOV()
    : Form(QStringLiteral("FPROD_VUOTI_MOV"))
{
    setWindowTitle(QStringLiteral("VUOTI A RENDERE"));
    auto* colonna = new QVBoxLayout(this);

    ui::FieldColumn campi(new QFormLayout);
    INTESTATARIO = CASELLA_DI_LETTURA(campi, "INTESTATARIO", 460, 96, QStringLiteral("Ditta"));
    BLISTA = ui::makeButton(this, "BLISTA", QStringLiteral("Seleziona la ditta"), ui::Focus::None);
    campi.beside({BLISTA});
    DOUBL1 = campi.date("DOUBL1", QStringLiteral("Data rientro"));
    CODICE = campi.text("CODICE", QStringLiteral("Codice del vuoto a rendere "), 180, 20, ui::TextCase::Upper);
    BARTICOLI = ui::makeButton(this, "BARTICOLI", QStringLiteral("tabella"), ui::Focus::None);
    campi.beside({BARTICOLI});
    DESC = CASELLA_DI_LETTURA(campi, "DESC", 460, 40, QString());
    QUANTI = campi.number("QUANTI", QStringLiteral("Quantità"), 120);
    DESCOD = campi.text("DESCOD", QStringLiteral("Nota"), 460, LUNGHEZZA_NOTA_RESO);
    colonna->addLayout(campi.layout());

    colonna->addLayout(ui::buttonRow(
        // A click acts only once the focus reached the button: the exit check of
        // the field left may have refused it and kept the focus.
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
                [] { return true; }},
               ui::stretch(),
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab},
               BOTTONE_INFO(&BINFO, QStringLiteral("15"))}));

    ui::onExit(DOUBL1, [this] { DOUBL1Exit(); });
    ui::onExit(CODICE, [this] { CODICEExit(); });
    ui::onExit(QUANTI, [this] { QUANTIExit(); });
    connect(BLISTA, &QPushButton::clicked, this, [this] { BLISTAClick(); });
    connect(BARTICOLI, &QPushButton::clicked, this, [this] { BARTICOLIClick(); });
}

void TFPROD_VUOTI_MOV::FormShow()
{
    // The form can be shown again, so what the last showing left must go. An m_vecchio still set
    // would make the next confirm replace that return instead of adding one.
    m_cliente.reset();
    m_vecchio.reset();
    INTESTATARIO->clear();
    svuota();
    // An id of 0 or less in the global record asks for a new return; a positive one names the
    // return to change.
    if (ARTICOLO_IN_MODIFICA.ID <= 0) {
        setWindowTitle(QStringLiteral("RIENTRO VUOTI a RENDERE"));
        DOUBL1->setText(oggiReso());
        // The form counts as untouched with the date already filled in, so leaving a field raises
        // no check yet. The choice of the customer opens straight away.
        setUntouched(true);
        BLISTAClick();
        return;
    }

    setWindowTitle(QStringLiteral("Modifica RIENTRO VUOTI a RENDERE"));
    const REC_ARTICOLO v = dati::trimmed(ARTICOLO_IN_MODIFICA);
    m_vecchio = v;
    DOUBL1->setDayCount(v.DATA);
    CODICE->setText(v.CODICE.text());
    QUANTI->setText(numeri::FORMATTA_NUMERO(0, 0, v.QUANTITA));
    m_cliente = v.ID_RIFERIMENTO;
    // A change can be confirmed as it stands, without typing: left untouched, BCONFClick would
    // only move the focus to the date.
    setUntouched(false);
    OPERAZIONE_PROTETTA([&] {
        // The code is looked up before the note is shown, because notaReso needs the table's
        // description to take it off the stored text.
        const std::optional<REC_TABELLA> vuoto = controllaCodice();
        DESCOD->setText(notaReso(v.DESCRIZIONE.text(), vuoto ? vuoto->STR240.text() : QString()));
        // The first thing to put right decides where the user lands: the customer table when the
        // customer is not found, the date when it is wrong or when all is in order, the code when
        // only that is unknown.
        if (!controllaCliente())
            BLISTAClick();
        else if (!controllaData() || vuoto)
            DOUBL1->setFocus();
        else
            CODICE->setFocus();
    });
}

// The fields of the next return: the customer, his heading and the date stay.
void TFPROD_VUOTI_MOV::svuota()
{
    CODICE->clear();
    DESC->clear();
    QUANTI->clear();
    DESCOD->clear();
}

std::optional<REC_DITTA> TFPROD_VUOTI_MOV::controllaCliente()
{
    // Cleared first, so that a customer no longer found leaves no old heading on show.
    INTESTATARIO->clear();
    if (!m_cliente)
        return std::nullopt;
    const auto trovata = dati::scandisciPerId<REC_DITTA>(PERCORSO_DITTE(), *m_cliente).trovato;
    if (!trovata)
        return std::nullopt;
    const REC_DITTA& ditta = trovata->record;
    INTESTATARIO->setPlainText(
        RIGHE_INTESTATARIO(ditta, dati::LEGGI_SEDE(PERCORSO_SEDE_LEGALE(ditta.ID))).join(QLatin1Char('\n')));
    return ditta;
}

std::optional<double> TFPROD_VUOTI_MOV::controllaData() const
{
    // A year the files do not keep would put the return out of reach of every reader.
    return DATA_OPERAZIONE(*DOUBL1);
}

std::optional<REC_TABELLA> TFPROD_VUOTI_MOV::controllaCodice()
{
    const std::optional<REC_TABELLA> vuoto = CERCA_VUOTO(CODICE->text());
    if (!vuoto) {
        // The description follows the code: an unknown code must not keep the text of the previous
        // one.
        DESC->clear();
        return std::nullopt;
    }
    DESC->setPlainText(vuoto->STR240.text());
    return vuoto;
}

std::optional<double> TFPROD_VUOTI_MOV::controllaQuantita() const
{
    // A negative quantity passes, since only the distance from zero is tested; 0 gives an empty
    // result.
    const double quantita = numeri::TESTO_A_REALE(QUANTI->text(), DECIMALI_RESO);
    if (std::fabs(quantita) < QUANTITA_MINIMA_RESO)
        return std::nullopt;
    return quantita;
}

void TFPROD_VUOTI_MOV::BLISTAClick()
{
    OPERAZIONE_PROTETTA([this] {
        // A cancelled choice leaves the customer as he was, and the heading is written again in
        // either case.
        if (SCEGLI_DA_ELENCO(PERCORSO_DITTE()) && ID_SCELTO >= 0)
            m_cliente = ID_SCELTO;
        controllaCliente();
    });
    // Outside the protected operation, so the focus reaches the date even when reading the
    // customers failed.
    DOUBL1->setFocus();
}

void TFPROD_VUOTI_MOV::BARTICOLIClick()
{
    OPERAZIONE_PROTETTA([this] {
        if (const std::optional<REC_TABELLA> vuoto = SCEGLI_VUOTO()) {
            // Code and description come from the same row; a cancelled choice leaves both fields
            // as they were.
            CODICE->setText(vuoto->STR200.text());
            DESC->setPlainText(vuoto->STR240.text());
        }
    });
    CODICE->setFocus();
}

void TFPROD_VUOTI_MOV::DOUBL1Exit()
{
    if (!untouched() && !controllaData())
        DOUBL1->setFocus();
}

void TFPROD_VUOTI_MOV::CODICEExit()
{
    if (untouched())
        return;
    bool conosciuto = true;
    // The table opens only when the search ran and found nothing. A search that failed says
    // nothing about the code, so it does not lead there.
    if (OPERAZIONE_PROTETTA([&] { conosciuto = controllaCodice().has_value(); }) && !conosciuto)
        BARTICOLIClick();
}

void TFPROD_VUOTI_MOV::QUANTIExit()
{
    if (untouched() || controllaQuantita())
        return;
    ui::information(QStringLiteral("quantità obbligatoria"));
    QUANTI->setFocus();
}

std::optional<REC_ARTICOLO> TFPROD_VUOTI_MOV::resoControllato()
{
    // Message, focus and empty result in one step, so that each check below can simply return it.
    // The field is null for the customer, who is picked from a table and not typed.
    const auto rifiuta = [](QWidget* campo, const QString& messaggio) -> std::optional<REC_ARTICOLO> {
        ui::information(messaggio);
        if (campo)
            campo->setFocus();
        return std::nullopt;
    };
    // All the fields are checked again, because the exit handlers skip their checks while the form
    // is untouched. The first failure ends the run, so the user gets one message at a time.
    const std::optional<REC_TABELLA> vuoto = controllaCodice();
    if (!vuoto)
        return rifiuta(CODICE, QStringLiteral("codice sconosciuto"));
    const std::optional<double> data = controllaData();
    if (!data)
        return rifiuta(DOUBL1, QStringLiteral("Data errata"));
    const std::optional<REC_DITTA> cliente = controllaCliente();
    if (!cliente)
        return rifiuta(nullptr, QStringLiteral("Scegli il TITOLARE"));
    const std::optional<double> quantita = controllaQuantita();
    if (!quantita)
        return rifiuta(QUANTI, QStringLiteral("quantità obbligatoria"));

    REC_ARTICOLO reso = dati::nuovo<REC_ARTICOLO>();
    // Code, description and customer name are taken from the records just found, not from the text
    // on the form.
    reso.CODICE = vuoto->STR200.text();
    reso.DESCRIZIONE = descrizioneReso(vuoto->STR240.text(), DESCOD->text());
    reso.DATA = *data;
    reso.ID_RIFERIMENTO = cliente->ID;
    // The customer's name is stored in TIPO_BIRRA and his id in ID_RIFERIMENTO; the duplicate
    // check compares the id, not the name.
    reso.TIPO_BIRRA = cliente->RAGSOC.text();
    reso.QUANTITA = *quantita;
    return reso;
}

void TFPROD_VUOTI_MOV::BCONFClick()
{
    // After a save the form is untouched again, so a second press does not store the same return
    // twice.
    if (untouched()) {
        DOUBL1->setFocus();
        return;
    }
    std::optional<REC_ARTICOLO> reso;
    if (!OPERAZIONE_PROTETTA([&] {
            reso = resoControllato();
            // Only a warning: the return is saved all the same. It is skipped for a change, where
            // the stored return itself could be the equal one.
            if (reso && !modifica() && esisteResoUguale(*reso))
                ui::information(QStringLiteral("Attenzione in memoria è presente un movimento uguale"));
        })
        || !reso)
        return;

    // Set before the save, so that a focus change meanwhile starts no exit check and another
    // confirm does nothing.
    setUntouched(true);
    std::optional<REC_ARTICOLO> salvato;
    if (!OPERAZIONE_PROTETTA([&] { salvato = dati::SALVA_RESO_VUOTI(*reso, m_vecchio); })) {
        // nothing was written: what was typed stays for another try
        setUntouched(false);
        return;
    }
    // Saving went through without an error but gave no record: the return to change was not found,
    // so nothing was inserted. The form closes, as there is nothing left to change.
    if (!salvato) {
        ui::information(QStringLiteral("Il movimento da modificare non è più in archivio: nessun dato è stato "
                                       "registrato"));
        reject();
        return;
    }
    // A change ends here. After a new return the form stays open with the same customer and date,
    // ready for his next empty.
    if (modifica()) {
        accept();
        return;
    }
    svuota();
    CODICE->setFocus();
}

void MOSTRA_PROD_VUOTI_MOV()
{
    ui::Form::instance<TFPROD_VUOTI_MOV>().showModal();
}
