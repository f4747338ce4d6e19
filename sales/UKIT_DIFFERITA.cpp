#include "sales/UKIT_DIFFERITA.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_TOTALI.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/UnitOfWork.h"
#include "stock/UKIT_REGISTRI.h"

#include <QDate>

#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>

// Named after the unit: the sources of a batch are compiled together.
namespace kit_differita {

// The transport causal of a sale.
constexpr std::int32_t CAUSALE_VENDITA = 0;
constexpr double TOLLERANZA_DATA = 0.1;  // dates compared within a tenth of a day
constexpr double QUANTITA_MINIMA = 0.00009; // a line invoiced carries more than this
constexpr std::size_t LUNGHEZZA_ORIGINE = 50;

int anno(double data)
{
    return files::dateFromDayCount(data).year();
}

// The register folders a gathering of that invoice kind scans, in order.
QStringList cartelle(std::int32_t tipo)
{
    QStringList out;
    if (tipo == 1) {
        out << QStringLiteral("XAB");
    } else {
        out << QStringLiteral("DDT");
        for (const REC_DITTA& deposito : dati::CREA_ELENCO_MAGAZZINI())
            out << QStringLiteral("DDT_") + QString::number(deposito.INTER1);
    }
    out << QStringLiteral("NOTE_CONS");
    return out;
}

bool legataA(const REC_DOCUMENTO& r, const dati::FatturaDifferita& f)
{
    return r.NUMERO_COLLEGATO == f.numero && std::fabs(r.DATA_COLLEGATA - f.data) < TOLLERANZA_DATA
           && r.STATO_PAGAMENTO == f.tipo;
}

// The register folders of the ticked documents, each listed once.
using Cartelle = std::map<QString, files::FolderNames>;

// The lines and the first 50 characters of RIFERIMENTI of a transport
// document; a missing file gives nothing, a damaged one throws
// files::FileError naming it rather than leave the document's goods out of the
// invoice unseen.
std::vector<REC_DETTAGLIO> righeDi(const REC_DOCUMENTO& d, Cartelle& cartelle, ShortString<LUNGHEZZA_ORIGINE>& origine)
{
    origine = QString();
    const QString cartella = dati::CARTELLA_DOCUMENTO_TRASPORTO(d);
    if (!ANNO_GESTITO(d.DATA) || cartella.isEmpty())
        return {};
    const QString percorso = files::joinPath(files::joinPath(CARTELLA_BASE, ANNO_DI(d.DATA)), cartella);
    auto trovata = cartelle.find(percorso);
    if (trovata == cartelle.end())
        trovata = cartelle.try_emplace(percorso, percorso, files::FolderNames::Listing::OnFirstMiss).first;
    const files::FolderNames& nomi = trovata->second;
    const QString id = QString::number(d.ID);
    const QString generali = nomi.path(id + QStringLiteral(".DGD"));
    if (!generali.isEmpty()) {
        const files::RecordFile<REC_DATI_DOCUMENTO> f(generali, files::RecordFileBase::IfMissing::ReadEmpty);
        if (f.count() > 0)
            origine.setBytes(f.read(0).RIFERIMENTI.bytes().substr(0, LUNGHEZZA_ORIGINE));
    }
    const QString righe = nomi.path(id + QStringLiteral(".DTT"));
    if (righe.isEmpty())
        return {};
    return files::readRecords<REC_DETTAGLIO>(righe);
}

bool stessaRiga(const REC_DETTAGLIO& d, const REC_DETTAGLIO& l)
{
    return d.TIPO_DOC_ORIGINE == l.TIPO_DOC_ORIGINE && d.NUMERO_DOC_ORIGINE == l.NUMERO_DOC_ORIGINE
           && std::fabs(d.DATA_DOC_ORIGINE - l.DATA_DOC_ORIGINE) < TOLLERANZA_DATA
           && d.TIPO_ARTICOLO != TIPO_ARTICOLO::RIGA_MANUALE && !d.CODICE.trimmedBytes().starts_with('+')
           && d.CODICE.trimmedBytes() == l.CODICE.trimmedBytes() && d.LOTTO.trimmedBytes() == l.LOTTO.trimmedBytes();
}

// What an edit of a transport document's line changes.
void prendiModifiche(REC_DETTAGLIO& d, const REC_DETTAGLIO& l, bool contoAcquisti)
{
    d.ALIQUOTA_IVA = l.ALIQUOTA_IVA;
    if (contoAcquisti)
        d.CONTO_ACQUISTI = l.CONTO_ACQUISTI;
    else
        d.CONTO_VENDITE = l.CONTO_VENDITE;
    d.IVA_OMAGGI = l.IVA_OMAGGI;
    d.PREZZO = l.PREZZO;
    d.SCONTO1 = l.SCONTO1;
    d.SCONTO2 = l.SCONTO2;
    d.DESCRIZIONE = l.DESCRIZIONE;
    d.UNITA_MISURA = l.UNITA_MISURA;
    d.CODICE_IVA = l.CODICE_IVA;
    d.NATURA = l.NATURA;
    d.RISERVATO_673 = l.RISERVATO_673;
    d.RISERVATO_694 = l.RISERVATO_694;
    d.NOTE = l.NOTE;
}

// What both total fields show of a total.
dati::Appoggio appoggioDelTotale(double totale)
{
    dati::Appoggio out;
    out.totale = totale;
    out.TOTALEIVATO2 = numeri::FORMATTA_NUMERO(0, 2, out.totale);
    out.TOTALEIVATO3 = out.TOTALEIVATO2;
    return out;
}

} // namespace kit_differita

namespace dati {

using namespace kit_differita;

Appoggio TOTALE_DETTAGLI(const QString& esigibilitaIva)
{
    return appoggioDelTotale(CALCOLA_TOTALI(FILE_DETTAGLI_DOCUMENTO(), esigibilitaIva).totale);
}

QString FILE_ELENCO_APP()
{
    return files::joinPath(CARTELLA_TEMP, QStringLiteral("ELENCO.APP"));
}

QString FILE_ELENCO_SEL()
{
    return files::joinPath(CARTELLA_TEMP, QStringLiteral("ELENCO.SEL"));
}

QString FILE_DITTE_RACCOLTA()
{
    return files::joinPath(CARTELLA_TEMP, QStringLiteral("DITTE.DAT"));
}

QString FILE_DAFATTURARE()
{
    return files::joinPath(CARTELLA_TEMP, QStringLiteral("DAFATTURARE.APP"));
}

QString FILE_APPO_DETTAGLI()
{
    return files::joinPath(CARTELLA_TEMP, QStringLiteral("APPO_DETTAGLI.DAT"));
}

bool CANDIDATO(const REC_DOCUMENTO& r, const Raccolta& raccolta)
{
    if (raccolta.modifica && r.CODICE_DITTA != raccolta.modifica->cliente)
        return false;
    if (r.DATA > raccolta.dataFattura + TOLLERANZA_DATA)
        return false;
    if (r.NUMERO_COLLEGATO == 0 && r.CAUSALE == CAUSALE_VENDITA)
        return true;
    return raccolta.modifica && legataA(r, *raccolta.modifica);
}

void ESAMINA_REGISTRO(int anno, const QString& cartella, const Raccolta& raccolta,
                      std::vector<REC_DOCUMENTO>& candidati)
{
    // the headers alone: no lines file is read, and the folder of the
    // documents' files is not listed for them
    const std::size_t primo = candidati.size();
    AGGIUNGI_TESTATE(anno, {{0, cartella}}, [&](const REC_DOCUMENTO& r) { return CANDIDATO(r, raccolta); }, candidati);
    if (!raccolta.modifica)
        return;
    for (std::size_t i = primo; i < candidati.size(); ++i) {
        if (candidati[i].NUMERO_COLLEGATO == raccolta.modifica->numero)
            candidati[i].PRESELEZIONATO = 1;
    }
}

const std::vector<REC_DOCUMENTO>& RACCOGLI_DOCUMENTI(const Raccolta& raccolta)
{
    // the list's memory is kept for the next gathering: two years' candidates
    // cost no fresh memory to fault in each time the date or the year changes
    static std::vector<REC_DOCUMENTO> candidati;
    candidati.clear();
    const QStringList registri = cartelle(raccolta.tipo);
    const int annoFattura = anno(raccolta.dataFattura);
    for (int a = annoFattura; a >= annoFattura - (raccolta.annoPrecedente ? 1 : 0); --a)
        for (const QString& c : registri)
            ESAMINA_REGISTRO(a, c, raccolta, candidati);
    files::writeRecords(FILE_ELENCO_APP(), candidati);

    // the candidates passed as they stand: two years of them copied cost as much
    // fresh memory as the list itself
    if (raccolta.modifica)
        SCRIVI_DITTE_DEI_DOCUMENTI({});
    else
        SCRIVI_DITTE_DEI_DOCUMENTI(candidati);
    return candidati;
}

void SCRIVI_DITTE_DEI_DOCUMENTI(const std::vector<REC_DOCUMENTO>& documenti)
{
    std::vector<REC_DITTA> scelte;
    if (!documenti.empty()) {
        std::unordered_map<std::int32_t, REC_DITTA> ditte;
        for (const REC_DITTA& d : files::readRecords<REC_DITTA>(PERCORSO_DITTE()))
            ditte.try_emplace(d.ID, d);
        std::unordered_set<std::int32_t> inseriti;
        for (const REC_DOCUMENTO& d : documenti) {
            const auto ditta = ditte.find(d.CODICE_DITTA);
            // a party missing from the parties file cannot be picked
            if (ditta != ditte.end() && inseriti.insert(d.CODICE_DITTA).second)
                scelte.push_back(ditta->second);
        }
        ORDINA_COME_INSERITE(scelte);
    }
    files::writeRecords(FILE_DITTE_RACCOLTA(), scelte);
}

std::vector<VoceElenco> ELENCA_DOCUMENTI(std::int32_t cliente, double finoAl,
                                         const std::function<QString(const REC_DOCUMENTO&)>& nome)
{
    std::vector<REC_DOCUMENTO> scelti;
    std::vector<VoceElenco> voci;
    for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(FILE_ELENCO_APP())) {
        if (d.CODICE_DITTA != cliente || d.DATA > finoAl)
            continue;
        scelti.push_back(d);
        voci.push_back({d, nome ? nome(d) : NOME_DOCUMENTO_TRASPORTO(d), d.PRESELEZIONATO == 1});
    }
    files::writeRecords(FILE_ELENCO_SEL(), scelti);
    return voci;
}

void UNISCI_RIGHE_PRECEDENTI(std::vector<REC_DETTAGLIO>& righe, const std::vector<REC_DETTAGLIO>& precedenti)
{
    UNISCI_RIGHE_PRECEDENTI(righe, precedenti, stessaRiga,
                            [](const REC_DETTAGLIO& l) { return l.TIPO_ARTICOLO == TIPO_ARTICOLO::RIGA_MANUALE; });
}

void UNISCI_RIGHE_PRECEDENTI(std::vector<REC_DETTAGLIO>& righe, const std::vector<REC_DETTAGLIO>& precedenti,
                             const std::function<bool(const REC_DETTAGLIO& riga, const REC_DETTAGLIO& precedente)>& stessa,
                             const std::function<bool(const REC_DETTAGLIO& precedente)>& digitata,
                             bool contoAcquisti)
{
    std::vector<bool> unita(righe.size(), false);
    std::size_t primaLibera = 0; // every line before it has taken its earlier line
    std::int32_t contatore = static_cast<std::int32_t>(righe.size());
    std::vector<REC_DETTAGLIO> digitate;
    for (const REC_DETTAGLIO& l : precedenti) {
        bool trovata = false;
        // the k-th earlier line of a code and lot goes to the k-th line of them;
        // the earlier lines come in the order of the lines, so the search starts
        // where the lines still free start
        for (std::size_t i = primaLibera; i < righe.size() && !trovata; ++i) {
            if (unita[i] || !stessa(righe[i], l))
                continue;
            prendiModifiche(righe[i], l, contoAcquisti);
            unita[i] = true;
            trovata = true;
        }
        while (primaLibera < righe.size() && unita[primaLibera])
            ++primaLibera;
        if (!trovata && digitata(l)) {
            REC_DETTAGLIO& d = digitate.emplace_back(l);
            d.ID = ++contatore;
        }
    }
    righe.insert(righe.end(), digitate.begin(), digitate.end());
}

Appoggio COMPONI_DETTAGLI(std::int32_t tipoFattura, const std::vector<bool>& spunte, const QString& esigibilitaIva)
{
    const std::vector<REC_DOCUMENTO> elenco = files::readRecords<REC_DOCUMENTO>(FILE_ELENCO_SEL());
    std::vector<REC_DOCUMENTO> daFatturare;
    std::vector<REC_DETTAGLIO> righe;
    Cartelle cartelle;
    for (std::size_t i = 0; i < elenco.size() && i < spunte.size(); ++i) {
        if (!spunte[i])
            continue;
        REC_DOCUMENTO& d = daFatturare.emplace_back(elenco[i]);
        d.STATO_PAGAMENTO = tipoFattura;
        ShortString<LUNGHEZZA_ORIGINE> origine;
        for (REC_DETTAGLIO r : righeDi(d, cartelle, origine)) {
            if (!(r.QUANTITA + r.OMAGGI > QUANTITA_MINIMA))
                continue;
            r.ID = static_cast<std::int32_t>(righe.size()) + 1;
            r.TIPO_DOC_ORIGINE = d.TIPO;
            r.DATA_DOC_ORIGINE = d.DATA;
            r.NUMERO_DOC_ORIGINE = d.NUMERO;
            r.DEPOSITO_ORIGINE = d.MAGAZZINO_SCARICO;
            r.ORIGINE = origine;
            righe.push_back(r);
        }
    }
    UNISCI_RIGHE_PRECEDENTI(righe, files::readRecords<REC_DETTAGLIO>(FILE_APPO_DETTAGLI()));
    return SCRIVI_RIGHE_DA_FATTURARE(daFatturare, righe, esigibilitaIva);
}

Appoggio SCRIVI_RIGHE_DA_FATTURARE(const std::vector<REC_DOCUMENTO>& daFatturare,
                                   const std::vector<REC_DETTAGLIO>& righe, const QString& esigibilitaIva)
{
    files::UnitOfWork unita; // the work files of one tick, all or none
    files::writeRecords(FILE_DAFATTURARE(), daFatturare);
    files::writeRecords(FILE_DETTAGLI_DOCUMENTO(), righe);
    const Appoggio out = APPOGGIO_DELLE_RIGHE(righe, esigibilitaIva);
    unita.commit();
    return out;
}

Appoggio AGGIORNA_APPOGGIO(const QString& esigibilitaIva)
{
    return APPOGGIO_DELLE_RIGHE(files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO()), esigibilitaIva);
}

Appoggio APPOGGIO_DELLE_RIGHE(const std::vector<REC_DETTAGLIO>& righe, const QString& esigibilitaIva)
{
    Appoggio out =
        appoggioDelTotale(CALCOLA_TOTALI_DELLE_RIGHE(righe, FILE_DETTAGLI_DOCUMENTO(), esigibilitaIva).totale);
    out.NDETT = SCRIVI_ELENCO_DETTAGLI(righe) + 1;
    return out;
}

bool RIGHE_DI_ANNO_PRECEDENTE(std::span<const REC_DETTAGLIO> righe, double dataFattura)
{
    const int annoFattura = anno(dataFattura);
    for (const REC_DETTAGLIO& r : righe)
        if (r.NUMERO_DOC_ORIGINE != 0 && r.DATA_DOC_ORIGINE > 0 && anno(r.DATA_DOC_ORIGINE) < annoFattura)
            return true;
    return false;
}

void PREPARA_SERVIZI()
{
    const QString codifiche = files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("CODIFICHE.TAB"));
    // created in one step, so that an articles file another workstation has
    // just written is never emptied
    if (!files::fileExists(codifiche))
        files::createExclusive(files::resolveCase(codifiche));
    std::vector<REC_ARTICOLO> servizi = files::readRecords<REC_ARTICOLO>(codifiche);
    std::erase_if(servizi, [](const REC_ARTICOLO& a) { return a.TIPO_ARTICOLO != TIPO_ARTICOLO::SV; });
    files::writeRecords(FILE_TEMP(QStringLiteral("CODIFICHE.TAB")), servizi);
}

Appoggio CAMBIA_ALIQUOTA_A_TUTTE(const REC_TABELLA& aliquota, const QString& esigibilitaIva)
{
    std::vector<REC_DETTAGLIO> righe = files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO());
    for (REC_DETTAGLIO& r : righe) {
        r.ALIQUOTA_IVA = aliquota.DOUBL[0];
        r.CODICE_IVA.setText(aliquota.STR200.text().leftJustified(20, QLatin1Char(' '), true));
    }
    files::writeRecords(FILE_DETTAGLI_DOCUMENTO(), righe);
    return AGGIORNA_APPOGGIO(esigibilitaIva);
}

} // namespace dati
