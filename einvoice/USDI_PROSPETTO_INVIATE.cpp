#include "einvoice/USDI_PROSPETTO_INVIATE.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO_SDI.h"
#include "core/UGLOBALI_TOTALI.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/RadioGroup.h"
#include "sales/UKIT_PAGAMENTI.h"
#include "sales/UKIT_RICERCA_INCASSI.h"
#include "stock/UKIT_REGISTRI.h"
#include "transport/UKIT_RICERCA_REGISTRO.h"

#include <QCheckBox>
#include <QHash>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

// Named after the unit: the sources of a batch are compiled together.
namespace sdi_prospetto_inviate {

const QString NOME_CSV = QStringLiteral("DATI_SDI_FATTURE.CSV");
const QString NOME_DOCUMENTI = QStringLiteral("DOCUMENTI.DAT");

constexpr std::int32_t TIPO_FATTURA_ACCOMPAGNATORIA = 5;
constexpr std::int32_t TIPO_FATTURA_DEPOSITO = 6;
constexpr std::int32_t TIPO_NOTA_CREDITO = 7;
constexpr std::int32_t TIPO_NOTA_CREDITO_RESO = 8;

// The code of a rejection (TIPO_NOTIFICA_SDI::SCARTO) as a record stores it.
constexpr std::string_view CODICE_SCARTO = "NS";

// A date shown only from 06/07/2009 on: an older one was never set.
constexpr double DATA_MINIMA = 40000;
// The history lines printed are cut to so many characters.
constexpr int MASSIMO_RIGA_STORIA = 80;

// The list: "TIMES NEW ROMAN" 9 on a table 90 "Z" wide centred on the page;
// its texts fitted from 9.5 points down to 4.5, the notes of a rejection down
// to 6.5.
constexpr double CORPO = 9;
constexpr double ADATTA_DA = 9.5;
constexpr double NOTE_FINO_A = 6.5;
constexpr double PASSO = 0.5;
constexpr double LARGHEZZA_NOMI = 34;
constexpr double LARGHEZZA_MESSAGGI = 27;

bool notaDiCredito(std::int32_t tipo)
{
    return tipo == TIPO_NOTA_CREDITO || tipo == TIPO_NOTA_CREDITO_RESO;
}

QString testoData(double data)
{
    return data > DATA_MINIMA ? files::formatDayCount(data) : QString();
}

// Whether the SDI's last word on the document is a rejection (RIFIUTO_SDI): the
// register's last code, with the outcome of the history's last entry of that
// code. A refusal of outcome EC02 leaves "NE" or "EC" there, not "NS".
bool scartato(const REC_DOCUMENTO& d, const std::vector<REC_STATO_SDI>& storia)
{
    const QString codice = d.ULTIMO_CODICE_SDI.text().trimmed();
    const auto voce = std::find_if(storia.rbegin(), storia.rend(), [&](const REC_STATO_SDI& v) {
        return v.CODICE_NOTIFICA.text().trimmed() == codice;
    });
    return dati::RIFIUTO_SDI(codice, voce == storia.rend() ? QString() : voce->ESITO.text().trimmed());
}

// A document listed, with what the list and the CSV show of it.
struct Letto {
    REC_DOCUMENTO documento;
    QString numero;
    double totale = 0;
    std::string identificativo;
    std::vector<std::string> voci; // each history entry's CSV text
    QStringList righe;             // the list's row
};

// The registers of a year in the order they are listed, with the deposit of
// each register of a deposit.
struct RegistriDaLeggere {
    std::vector<dati::Registro> registri;
    QHash<QString, std::int32_t> depositi;
};

RegistriDaLeggere registriDaLeggere(int documenti, const std::vector<REC_DITTA>& depositi)
{
    using namespace dati::DOCUMENTI_SDI;
    RegistriDaLeggere r;
    if (documenti != SOLO_NOTE_CREDITO)
        for (std::int32_t tipo = 1; tipo <= TIPO_FATTURA_ACCOMPAGNATORIA; ++tipo)
            r.registri.push_back({tipo, CARTELLE_VENDITE[tipo]});
    if (documenti != SOLO_FATTURE)
        r.registri.push_back({TIPO_NOTA_CREDITO, CARTELLE_VENDITE[TIPO_NOTA_CREDITO]});
    if (documenti == SOLO_NOTE_CREDITO)
        return r;
    for (const REC_DITTA& deposito : depositi) {
        const QString cartella = CARTELLA_DEL_TIPO(TIPO_FATTURA_DEPOSITO, true, deposito.INTER1);
        r.registri.push_back({TIPO_FATTURA_DEPOSITO, cartella});
        r.depositi.insert(cartella, deposito.INTER1);
    }
    return r;
}

// The CSV text of a history entry: its values trimmed, each after a blank.
std::string voceCsv(const REC_STATO_SDI& v)
{
    std::string t;
    const auto aggiungi = [&t](std::string_view valore) {
        t.push_back(' ');
        t.append(valore);
    };
    aggiungi(testoData(v.DATA).toLatin1().toStdString());
    aggiungi(v.TESTO_STATO.trimmedBytes());
    aggiungi(v.CODICE_ERRORE.trimmedBytes());
    aggiungi(v.DESCRIZIONE.trimmedBytes());
    aggiungi(v.NOTE_SDI.trimmedBytes());
    aggiungi(v.ESITO.trimmedBytes());
    aggiungi(v.ALLEGATO.trimmedBytes());
    return t;
}

// The history's lines of the list: its date and status text, and under the
// entry of a rejection its description and note as a note to wrap.
void righeStoria(const REC_STATO_SDI& v, QString& colonna)
{
    QString riga = testoData(v.DATA);
    if (!riga.isEmpty())
        riga += QLatin1Char(' ');
    riga += v.TESTO_STATO.text().trimmed();
    colonna += QLatin1Char('\n') + riga.left(MASSIMO_RIGA_STORIA);
    if (v.CODICE_NOTIFICA.trimmedBytes() != CODICE_SCARTO)
        return;
    const QString nota = (v.DESCRIZIONE.text().trimmed() + QLatin1Char(' ') + v.NOTE_SDI.text().trimmed()).trimmed();
    if (!nota.isEmpty())
        colonna += QStringLiteral("\n\t") + nota;
}

void scriviRiga(const Letto& l, FileCsv& csv)
{
    const REC_DOCUMENTO& d = l.documento;
    csv.data(d.DATA)
        .testo(l.numero)
        .campo({dati::TITOLARE_PAGAMENTI(d, -1)})
        .numero(l.totale, 2)
        .campo({d.PROGRESSIVO_INVIO.trimmedBytes()})
        .testo(testoData(d.DATA_SDI))
        .campo({l.identificativo})
        .aggiungi(QStringLiteral(" "));
    for (const std::string& voce : l.voci)
        csv.campo({voce});
    csv.fineRiga();
}

DisposizioneElenco disposizione()
{
    // in line heights from the top of the page: the title on line 3, the
    // headings' box from 3.7 to 5.6 with its two rows of titles 0.8 apart,
    // the rows from line 6, each further line of a row 0.8 lower
    return {.corpo = CORPO,
            .rigaTitolo = 3,
            .testaSopra = 3.7,
            .testaSotto = 5.6,
            .primaRiga = 6,
            .baseTitoli = 4.6,
            .interlinea = 0.8};
}

} // namespace sdi_prospetto_inviate

namespace dati {

ElencoStock PROSPETTO_SDI_INVIATE(const Periodo& periodo, const CriteriProspettoSdi& criteri, const QString& titolo,
                                  const QDateTime& momento, FileCsv& csv)
{
    using namespace sdi_prospetto_inviate;
    using report::Align;

    const NumeriFatture numeri = NumeriFatture::lette();
    const RegistriDaLeggere daLeggere =
        registriDaLeggere(criteri.documenti, criteri.documenti == DOCUMENTI_SDI::SOLO_NOTE_CREDITO
                                                 ? std::vector<REC_DITTA>{}
                                                 : CREA_ELENCO_MAGAZZINI());
    // with soloScartati only a document with a last code: its history, read
    // with its lines, tells whether that was a rejection
    const auto scelto = [&](const REC_DOCUMENTO& d) {
        return (criteri.cliente == 0 || d.CODICE_DITTA == criteri.cliente) && periodo.contiene(d.DATA)
               && (!criteri.soloScartati || !d.ULTIMO_CODICE_SDI.trimmedBytes().empty());
    };

    std::vector<Letto> letti;
    PER_OGNI_ANNO(periodo, [&](int anno) {
        VociDeiDocumenti generali(anno, QStringLiteral("DGD"));
        VociDeiDocumenti storie(anno, QStringLiteral("SDI"));
        PER_OGNI_DOCUMENTO(
            anno, daLeggere.registri,
            [&](const DocumentoRegistro& dr) {
                const REC_DOCUMENTO& d = dr.documento;
                const std::vector<REC_STATO_SDI>& storia = storie.del(dr);
                if (criteri.soloScartati && !scartato(d, storia))
                    return;
                Letto l;
                l.documento = d;
                const std::int32_t deposito =
                    dr.registro == TIPO_FATTURA_DEPOSITO ? daLeggere.depositi.value(dr.cartella, 0) : 0;
                l.numero = notaDiCredito(d.TIPO) ? QString::number(d.NUMERO) + QStringLiteral("/NC")
                                                 : numeri.testo(d.NUMERO, d.TIPO, deposito);
                l.totale = TOTALI_DEL_DOCUMENTO(d, dr.righe, false).totale;
                if (notaDiCredito(d.TIPO))
                    l.totale = -l.totale;
                const std::vector<REC_DATI_DOCUMENTO>& dati = generali.del(dr);
                QString messaggi;
                if (!dati.empty()) {
                    l.identificativo = std::string(dati.back().IDENTIFICATIVO_SDI.trimmedBytes());
                    messaggi = dati.back().IDENTIFICATIVO_SDI.text().trimmed();
                }
                for (const REC_STATO_SDI& voce : storia) {
                    l.voci.push_back(voceCsv(voce));
                    righeStoria(voce, messaggi);
                }
                l.righe = {l.numero + QLatin1Char('\n') + files::formatDayCount(d.DATA),
                           d.RAGIONE_SOCIALE.text().trimmed() + QLatin1Char('\n') + d.DENOMINAZIONE_2.text().trimmed(),
                           numeri::FORMATTA_NUMERO(0, 2, l.totale),
                           d.PROGRESSIVO_INVIO.text().trimmed() + QLatin1Char('\n') + testoData(d.DATA_SDI),
                           messaggi};
                letti.push_back(std::move(l));
            },
            scelto);
    });
    // the date order: the registers' documents by date, those of one date in
    // the order they were read
    if (criteri.perData && criteri.documenti != DOCUMENTI_SDI::SOLO_NOTE_CREDITO)
        std::stable_sort(letti.begin(), letti.end(),
                         [](const Letto& a, const Letto& b) { return a.documento.DATA < b.documento.DATA; });

    std::vector<REC_DOCUMENTO> documenti;
    documenti.reserve(letti.size());
    for (const Letto& l : letti)
        documenti.push_back(l.documento);
    files::writeRecords(files::joinPath(CARTELLA_TEMP, NOME_DOCUMENTI), documenti);

    csv.intestazione({QStringLiteral("Data"), QStringLiteral("Numero"), QStringLiteral("Titolare"),
                      QStringLiteral("Importo"), QStringLiteral("Cod.invio"), QStringLiteral("Data invio"),
                      QStringLiteral("Id.sdi"), QStringLiteral("Messaggi")},
                     QStringLiteral(" ;;;;;;;;;;;;;;;;;;"));
    ElencoStock elenco;
    elenco.disposizione = disposizione();
    elenco.titolo = TITOLO_RICERCA(titolo, momento);
    const report::FontSizes adatta{ADATTA_DA, ADATTA_RICERCA(ADATTA_DA).smallest, PASSO};
    // the texts at 4.5, 26.5, 48.5 (ending at 52.5), 57.5 and 76 "Z" from the left edge
    elenco.colonne = {{QStringLiteral("N°doc.\nData"), 9, Align::Center, true, adatta},
                      {QStringLiteral("Titolare"), 35, Align::Center, true, adatta, {}, {}, LARGHEZZA_NOMI},
                      {QStringLiteral("Importo"), 9, Align::Right},
                      {QStringLiteral("Cod. Invio\nData Invio"), 9},
                      {QStringLiteral("Id. e messaggi Sdi"), 28, Align::Center, true, adatta, {}, {},
                       LARGHEZZA_MESSAGGI, report::FontSizes{ADATTA_DA, NOTE_FINO_A, PASSO}}};
    double totale = 0;
    for (const Letto& l : letti) {
        totale += l.totale;
        scriviRiga(l, csv);
        elenco.righe.push_back(l.righe);
    }
    elenco.totali = {QString(), QString(), QStringLiteral("TOTALE   ") + numeri::FORMATTA_NUMERO(12, 2, totale)};
    return elenco;
}

} // namespace dati

TFSDI_PROSPETTO_INVIATE::TFSDI_PROSPETTO_INVIATE()
    : TFRICERCA_INCASSI({.nomeForm = QStringLiteral("FSDI_PROSPETTO_INVIATE"),
                         .titolo = QStringLiteral("Dati Sdi delle fatture e note di credito emesse"),
                         .nomeCsv = sdi_prospetto_inviate::NOME_CSV,
                         .paginaManuale = QStringLiteral("33")},
                        QStringLiteral("Filtra per cliente"))
{
    using namespace dati::DOCUMENTI_SDI;
    ui::FieldColumn& c = filtri();
    STATOP = c.add(new ui::RadioGroup(QString(),
                                      {QStringLiteral("Solo le fatture"), QStringLiteral("Solo le note di credito"),
                                       QStringLiteral("Tutte: fatture e note di credito")},
                                      1, this),
                   "STATOP", QString());
    STATOP->setItemIndex(TUTTI);
    CORDINA = c.add(new QCheckBox(QStringLiteral("Ordina per data (necessita maggior tempo)"), this), "CORDINA",
                    QString());
    CSCARTATI = c.add(new QCheckBox(QStringLiteral("Solo i documenti scartati"), this), "CSCARTATI", QString());
}

std::unique_ptr<report::ReportJob> TFSDI_PROSPETTO_INVIATE::cerca(const Periodo& periodo, FileCsv& csv)
{
    const dati::CriteriProspettoSdi criteri{.documenti = STATOP->itemIndex(),
                                            .perData = CORDINA->isChecked(),
                                            .soloScartati = CSCARTATI->isChecked(),
                                            .cliente = cliente()};
    return std::make_unique<StampaElencoStock>(
        dati::PROSPETTO_SDI_INVIATE(periodo, criteri, windowTitle(), QDateTime::currentDateTime(), csv));
}

QString PERCORSO_DATI_SDI_FATTURE()
{
    return files::joinPath(CARTELLA_TEMP, sdi_prospetto_inviate::NOME_CSV);
}

void MOSTRA_SDI_PROSPETTO_INVIATE()
{
    ui::Form::instance<TFSDI_PROSPETTO_INVIATE>().showModal();
}
