#include "UGLOBALI_REGISTRAZIONE.h"

#include "UGLOBALI_ARTICOLI.h"
#include "UGLOBALI_CARTELLE.h"
#include "UGLOBALI_DITTE.h"
#include "UGLOBALI_FATTURA_PA.h"
#include "UGLOBALI_NUMERAZIONE.h"
#include "UGLOBALI_NUMERI.h"
#include "UGLOBALI_REGISTRI.h"

#include "platform/files/DayCount.h"
#include "platform/files/FileError.h"
#include "platform/files/MarkerLock.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/UnitOfWork.h"
#include "platform/ui/Dialogs.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <stdexcept>

using files::joinPath;

namespace {

// A refusal found before anything is written; its text is for the user.
struct Rifiuto : std::runtime_error {
    explicit Rifiuto(const QString& testo)
        : std::runtime_error(testo.toStdString())
        , messaggio(testo)
    {
    }
    QString messaggio;
};

bool tipoConMovimenti(std::int32_t tipo)
{
    return (tipo >= 1 && tipo <= 6) || (tipo >= 8 && tipo <= 11) || tipo == 13 || tipo == 14 || tipo == 17;
}

bool tipoSenzaMovimenti(std::int32_t tipo)
{
    return tipo == 1 || tipo == 2 || tipo == 3 || tipo == 7 || tipo == 12 || tipo == 15 || tipo == 16 || tipo == 19
        || tipo == 20;
}

QString registroIn(const QString& cartellaAnno, const QString& cartella)
{
    return joinPath(joinPath(cartellaAnno, cartella), NOME_REGISTRO);
}


void imponiAnno(double data)
{
    if (!IMPOSTA_ANNO(data))
        throw Rifiuto(MESSAGGIO_ANNO_NON_GESTITO(data));
}

double quantitaMossa(const REC_DETTAGLIO& riga)
{
    return riga.QUANTITA + riga.OMAGGI - riga.RESO;
}

bool stessaData(double a, double b)
{
    return std::fabs(a - b) < TOLLERANZA_GIORNO;
}

// The documents whose lines must find their lots holding what they take: the
// transport documents, delivery notes, accompanying invoices and takings; and
// the goods-in and credit notes of an invoice, whose loads are taken back when
// they are deleted or modified. An order's set-aside (17) is not judged here.
bool giacenzaControllata(std::int32_t tipo)
{
    return tipoConMovimenti(tipo) && tipo != 17;
}

// What the work under way took from and gave to the lots of the documents
// above; checked when the work (a save, a deletion, a modification) ends.
std::vector<dati::Prelievo> g_prelievi;

void annotaPrelievi(std::int32_t deposito, const std::vector<REC_ARTICOLO>& movimenti, double segno, bool ripresa)
{
    if (deposito < 0)
        return;
    for (const REC_ARTICOLO& m : movimenti) {
        dati::Prelievo p;
        p.deposito = deposito;
        p.lotto = m;
        p.lotto.QUANTITA = segno * m.QUANTITA;
        p.ripresa = ripresa;
        g_prelievi.push_back(p);
    }
}

QString nomeDeposito(std::int32_t codice)
{
    switch (codice) {
    case CODICE_DEPOSITO::PRINCIPALE: return QStringLiteral("MAGAZZINO PRINCIPALE");
    case CODICE_DEPOSITO::SPACCIO: return QStringLiteral("SPACCIO AZIENDALE");
    case CODICE_DEPOSITO::TENTATA_VENDITA: return QStringLiteral("TENTATA VENDITA");
    case CODICE_DEPOSITO::ORDINI: return QStringLiteral("MAGAZZINO ORDINI DA EVADERE");
    default: break;
    }
    // read, not rebuilt: the editor's own deposit list of the temporary folder stays as it is
    for (const REC_DITTA& d :
         files::readRecords<REC_DITTA>(joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB")))) {
        if (d.INTER1 == codice)
            return files::fromCp1252(d.RAGSOC.trimmedBytes());
    }
    return QString::number(codice);
}

QString messaggioScoperto(const dati::LottoScoperto& s)
{
    const auto testo = [](const auto& campo) { return files::fromCp1252(campo.trimmedBytes()); };
    const QString deposito = nomeDeposito(s.prelievo.deposito);
    const auto numero = [](double x) { return numeri::FORMATTA_NUMERO(0, 0, x); };
    // What the old version of a modified document held is counted in the lot it
    // took from; what it loaded is netted against what its new version loads.
    const double preso = s.prelievo.ripresa ? s.preso - s.dato : s.preso;
    const QString giacenza = numero(s.giacenza + preso);
    const QString richiesta = numero(preso);
    if (s.prelievo.ripresa)
        return QStringLiteral("La merce caricata dal documento non è più tutta nel deposito ") + deposito
            + QStringLiteral(": del lotto ") + testo(s.prelievo.lotto.LOTTO) + QStringLiteral(" di ")
            + testo(s.prelievo.lotto.CODICE) + QStringLiteral(" restano ") + giacenza
            + QStringLiteral(", il documento ne toglierebbe ") + richiesta
            + QStringLiteral(". Nessuna modifica è stata registrata.");
    return QStringLiteral("Quantità superiore alla giacenza: ") + testo(s.prelievo.lotto.CODICE)
        + QStringLiteral(" lotto ") + testo(s.prelievo.lotto.LOTTO) + QStringLiteral(" nel deposito ") + deposito
        + QStringLiteral(" (giacenza ") + giacenza + QStringLiteral(", richiesta ") + richiesta + QStringLiteral(")");
}

// Refuses the work when a lot it took from, from the `da`-th prelievo on, no
// longer holds what it took.
void controllaPrelievi(std::size_t da)
{
    if (g_prelievi.size() <= da)
        return;
    const std::vector<dati::Prelievo> prelievi(g_prelievi.begin() + static_cast<std::ptrdiff_t>(da), g_prelievi.end());
    if (const auto scoperto = dati::LOTTO_SCOPERTO(prelievi))
        throw Rifiuto(messaggioScoperto(*scoperto));
}

// Rewrites a file of one record type with no record.
template <class R>
void svuota(const QString& percorso)
{
    files::writeRecords(percorso, std::vector<R>{});
}

// Where the version a modification removes kept its payments and its e-invoice
// history: they stay with the document, so a new version saved elsewhere (into
// another year, under a new id) takes them along.
struct StoriaRimossa {
    QString cartellaAnno;
    QString cartella;
    std::int32_t id = 0;
};
StoriaRimossa g_storiaRimossa;

// Whether the documents of a register folder are e-invoiced, and so may have a
// status history: the sales invoices and credit notes. Transport documents,
// delivery notes, takings, purchases, orders and pro forma never are, and the
// look-up of a history that cannot be there tries every spelling of its name
// in a folder of a year's documents.
bool registroFattureElettroniche(const QString& cartella)
{
    for (std::int32_t tipo = 1; tipo <= 8; ++tipo) {
        const QString& registro = CARTELLE_VENDITE[tipo];
        if (tipo == 6 ? cartella.startsWith(registro, Qt::CaseInsensitive)
                      : cartella.compare(registro, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Sets aside the history <id>.SDI of a document that is gone (deleted, or whose
// id a new document takes): its entries are appended to the register's
// ARCHIVIO_STORIE_SDI, each given the id and number the document had, and the
// history is emptied, so that no later document of the id inherits them and none
// is lost.
void archiviaStoria(const QString& cartellaAnno, const QString& cartella, std::int32_t id, std::int32_t numero)
{
    const QString storia = FILE_DEL_DOCUMENTO(cartellaAnno, cartella, id, "SDI");
    if (!files::fileExists(storia))
        return;
    std::vector<REC_STATO_SDI> stati = files::readRecords<REC_STATO_SDI>(storia);
    if (stati.empty())
        return;
    const QString archivio = joinPath(joinPath(cartellaAnno, cartella), ARCHIVIO_STORIE_SDI);
    // two workstations setting histories aside in one register append in turn
    BloccoFile blocco(archivio);
    files::RecordFile<REC_STATO_SDI> f(archivio);
    for (REC_STATO_SDI& s : stati) {
        s.ID_DOCUMENTO = id;
        s.NUMERO_RIFERITO = numero;
        f.append(s);
    }
    svuota<REC_STATO_SDI>(storia);
}

// ---- save ----

// Whether the document takes its number from the invoices' shared sequence: the
// invoices saved without movements (kinds 1 to 6) and the accompanying invoices,
// saved with them (kinds 4 to 6).
bool numerazioneCondivisa(std::int32_t tipo, bool registroFatture)
{
    return NUMERAZIONE_UNICA && (registroFatture ? tipo >= 1 && tipo <= 6 : tipo >= 4 && tipo <= 6);
}

void controllaNumeroLibero(const QString& registro, std::int32_t tipo, bool registroFatture)
{
    if (DOCUMENTO.NUMERO == 0)
        return;
    const bool condiviso = numerazioneCondivisa(tipo, registroFatture);
    REC_DOCUMENTO nessuno = dati::nuovo<REC_DOCUMENTO>();
    nessuno.ID = 0;
    const auto emesso = dati::DOCUMENTO_CON_NUMERO(registro, condiviso, DOCUMENTO, nessuno);
    if (emesso)
        throw Rifiuto(dati::MESSAGGIO_NUMERO_EMESSO(*emesso));
}

// Steps common to both saves: register record, general data, lines. Returns the
// lines written.
std::vector<REC_DETTAGLIO> salvaDocumento(const QString& cartella, bool registroFatture, bool riempiRighe)
{
    const std::vector<REC_DETTAGLIO> dettagli = files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")));
    const QString registro = registroIn(CARTELLA_ANNO, cartella);
    files::ensureFolder(joinPath(CARTELLA_ANNO, cartella));
    {
        // With a shared invoice sequence every register of the sequence is held,
        // so that no other workstation issues the same number meanwhile.
        std::vector<std::unique_ptr<BloccoFile>> blocchi;
        const bool condiviso = numerazioneCondivisa(DOCUMENTO.TIPO, registroFatture);
        if (condiviso && DOCUMENTO.NUMERO != 0) {
            for (const QString& r : dati::REGISTRI_NUMERAZIONE_UNICA())
                blocchi.push_back(std::make_unique<BloccoFile>(r));
        }
        blocchi.push_back(std::make_unique<BloccoFile>(registro));
        controllaNumeroLibero(registro, DOCUMENTO.TIPO, registroFatture);

        files::RecordFile<REC_DOCUMENTO> f(registro);
        files::FileFacts fatti = dati::FATTI_REGISTRO(f);
        if (DOCUMENTO.ID == 0) {
            DOCUMENTO.ID = dati::prossimoId(fatti.maxId, registro);
            // the files of a new id are named by the program: made as spelled
            for (const char* estensione : {"DGD", "DTT"})
                files::ownName(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, cartella, DOCUMENTO.ID, estensione));
            // a history found under the id is of a document that is gone, not the new one's
            if (registroFattureElettroniche(cartella)) {
                files::ownName(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, cartella, DOCUMENTO.ID, "SDI"));
                archiviaStoria(CARTELLA_ANNO, cartella, DOCUMENTO.ID, 0);
            }
        }
        // After the documents numbered (or, without a number, dated) up to it.
        const auto dopo = [](const REC_DOCUMENTO& d) {
            return DOCUMENTO.NUMERO != 0 ? d.NUMERO > DOCUMENTO.NUMERO : d.DATA > DOCUMENTO.DATA;
        };
        std::int64_t pos = 0;
        if (DOCUMENTO.NUMERO != 0 ? fatti.inOrder : fatti.inSecondOrder) {
            pos = dati::primoDopoVersoLaFine(f, 0, f.count(), dopo);
        } else {
            const auto documenti = f.view();
            while (pos < static_cast<std::int64_t>(documenti.size()) && !dopo(documenti[static_cast<std::size_t>(pos)]))
                ++pos;
        }
        // The orders the register keeps with the document in its place.
        const auto vicini = [&](auto chiave) {
            return (pos == 0 || chiave(f.read(pos - 1)) <= chiave(DOCUMENTO))
                && (pos == f.count() || chiave(DOCUMENTO) <= chiave(f.read(pos)));
        };
        fatti.inOrder = fatti.inOrder && vicini([](const REC_DOCUMENTO& d) { return d.NUMERO; });
        fatti.inSecondOrder = fatti.inSecondOrder && vicini([](const REC_DOCUMENTO& d) { return d.DATA; });
        f.insert(pos, DOCUMENTO);
        fatti.maxId = std::max(fatti.maxId, DOCUMENTO.ID);
        fatti.lastDate = std::max(fatti.lastDate, DOCUMENTO.DATA);
        files::noteFacts(f.path(), fatti);

        DATI_DOCUMENTO.ID_DOCUMENTO = DOCUMENTO.ID;
        files::writeRecords(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, cartella, DOCUMENTO.ID, "DGD"),
                            std::vector<REC_DATI_DOCUMENTO>{DATI_DOCUMENTO});
    }
    std::vector<REC_DETTAGLIO> righe;
    for (REC_DETTAGLIO r : dettagli) {
        if (r.QUANTITA + r.OMAGGI > 0) {
            if (riempiRighe)
                RIEMPI_SPAZI_DETTAGLIO(r);
            righe.push_back(r);
        }
    }
    files::writeRecords(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, cartella, DOCUMENTO.ID, "DTT"), righe);
    return righe;
}

// A version saved in another year than the one it replaces takes along the
// payments and the e-invoice history of the removed one; one saved in its place
// finds them where they are.
void portaConSeStoria(const QString& cartella)
{
    if (DOCUMENTO_CORRENTE.ID <= 0)
        return;
    const StoriaRimossa& s = g_storiaRimossa;
    if (s.id != DOCUMENTO_CORRENTE.ID || s.cartella != cartella)
        return;
    if (s.cartellaAnno == CARTELLA_ANNO && s.id == DOCUMENTO.ID)
        return;
    // payments and history entries are records of the general data's type
    const auto porta = [&](const char* estensione) {
        const QString vecchio = FILE_DEL_DOCUMENTO(s.cartellaAnno, cartella, s.id, estensione);
        const auto voci = files::readRecords<REC_DATI_DOCUMENTO>(vecchio);
        if (voci.empty())
            return;
        files::writeRecords(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, cartella, DOCUMENTO.ID, estensione), voci);
        svuota<REC_DATI_DOCUMENTO>(vecchio);
    };
    porta("PGM");
    // a document never e-invoiced has no history: looking for one would search
    // a folder of a year's documents for every spelling of its name
    if (registroFattureElettroniche(cartella))
        porta("SDI");
}

void registraConMovimenti()
{
    const std::int32_t tipo = DOCUMENTO.TIPO;
    if (!tipoConMovimenti(tipo))
        throw Rifiuto(QStringLiteral("TIPO DI DOCUMENTO %1 NON REGISTRABILE CON MOVIMENTI DI MAGAZZINO").arg(tipo));
    imponiAnno(DOCUMENTO.DATA);
    const QString cartella = CARTELLA_DEL_TIPO(tipo, false, DEPOSITO_DOCUMENTO);
    const std::vector<REC_DETTAGLIO> righe = salvaDocumento(cartella, false, true);
    portaConSeStoria(cartella);

    // Each journal and each stock file is read and written once for all the lines.
    std::vector<REC_ARTICOLO> movimenti;
    std::vector<REC_ARTICOLO> giacenze;
    for (const REC_DETTAGLIO& riga : righe) {
        if (riga.TIPO_ARTICOLO == TIPO_ARTICOLO::SV)
            continue;
        auto [m, g] = MOVIMENTO_DI_RIGA(riga, DOCUMENTO.DATA, tipo);
        m.ID_RIFERIMENTO = DOCUMENTO.ID;
        g.ID_RIFERIMENTO = DOCUMENTO.ID;
        giacenze.push_back(g);
        m.NUMERO = DOCUMENTO.CAUSALE;
        m.DESCRIZIONE = TESTO_MOVIMENTO(DOCUMENTO, cartella, riga);
        movimenti.push_back(m);
    }
    if (movimenti.empty())
        return;
    const QString anno = ANNO_DI(DOCUMENTO.DATA);
    auto lato = [&](std::int32_t deposito, char direzione, char operazione) {
        if (deposito < 0)
            return;
        for (REC_ARTICOLO& m : movimenti)
            m.EAN13.setBytes(std::string_view(&direzione, 1));
        const auto scritti = dati::INSERISCI_PER_DATA(FILE_MOVIMENTI(anno, deposito), movimenti);
        std::vector<dati::Aggiornamento> aggiornamenti;
        aggiornamenti.reserve(giacenze.size());
        for (const REC_ARTICOLO& g : giacenze)
            aggiornamenti.push_back({operazione, g, std::nullopt});
        dati::AGGIORNA_GIACENZE(FILE_GIACENZE(deposito), aggiornamenti);
        ARTICOLO_NUOVO = scritti.back();
        MOVIMENTO_GIACENZA = aggiornamenti.back().movimento;
    };
    lato(DOCUMENTO.MAGAZZINO_SCARICO, TIPO_CARICO::SCARICO, '-');
    lato(DOCUMENTO.MAGAZZINO_CARICO, TIPO_CARICO::CARICO, '+');
    if (giacenzaControllata(tipo)) {
        annotaPrelievi(DOCUMENTO.MAGAZZINO_SCARICO, giacenze, 1.0, false);
        annotaPrelievi(DOCUMENTO.MAGAZZINO_CARICO, giacenze, -1.0, false);
    }
}

// Where a covered document is and which of its fields tie it to an invoice.
struct Copertura {
    QString registro;       // empty: a kind no register holds
    bool delTipo;           // the record must be of the covered document's kind
    bool conStato;          // STATO_PAGAMENTO carries the invoice's kind
    bool controllaLegame;   // a document gone or tied to another invoice is refused
};

Copertura coperturaDi(const REC_DOCUMENTO& fattura, const REC_DOCUMENTO& c)
{
    // a goods-in DDT is refused as a transport document is, when another invoice took it
    if (fattura.TIPO == 12)
        return {registroIn(CARTELLA_ANNO, QStringLiteral("ACQ_CARDDT")), false, false, true};
    const QString cartella = dati::CARTELLA_DOCUMENTO_TRASPORTO(c);
    return {cartella.isEmpty() ? QString() : registroIn(CARTELLA_ANNO, cartella), true, true, true};
}

// The records [da, a) of a register inside a unit: a few read where they stand,
// so that the unit's copy of the file does not grow from the first of them to
// its end; more in one read.
std::vector<REC_DOCUMENTO> leggiPosti(const files::RecordFile<REC_DOCUMENTO>& f, std::int64_t da, std::int64_t a)
{
    constexpr std::int64_t kPochi = 16;
    if (a - da > kPochi)
        return f.readRange(da, a);
    std::vector<REC_DOCUMENTO> posti;
    for (std::int64_t i = da; i < a; ++i)
        posti.push_back(f.read(i));
    return posti;
}

// Ties the covered document `c` to the invoice, in place in its register. The
// record taken is the first of its number, date (and kind) that is free or
// already tied to this very invoice; when there is none, the document was
// deleted or invoiced by someone else since it was ticked, and the whole
// registration is refused. Under the register's marker, only the records of its
// number (or date) are read where the register keeps that order, the register
// whole, once, where it keeps none.
void marcaCoperto(const REC_DOCUMENTO& fattura, const REC_DOCUMENTO& c)
{
    const Copertura dove = coperturaDi(fattura, c);
    auto stesso = [&](const REC_DOCUMENTO& d) {
        return d.NUMERO == c.NUMERO && stessaData(d.DATA, c.DATA) && (!dove.delTipo || d.TIPO == c.TIPO);
    };
    auto libero = [&](const REC_DOCUMENTO& d) {
        if (!dove.controllaLegame || d.NUMERO_COLLEGATO == 0)
            return true;
        return d.NUMERO_COLLEGATO == fattura.NUMERO && stessaData(d.DATA_COLLEGATA, fattura.DATA)
            && (!dove.conStato || d.STATO_PAGAMENTO == fattura.TIPO);
    };
    const QString rifiuto = QStringLiteral("Documento già fatturato o cancellato: ") + dati::NOME_DOCUMENTO_TRASPORTO(c);
    if (dove.registro.isEmpty() || !files::fileExists(dove.registro)) {
        if (dove.controllaLegame)
            throw Rifiuto(rifiuto);
        return;
    }
    BloccoFile blocco(dove.registro);
    files::RecordFile<REC_DOCUMENTO> f(dove.registro);
    const files::FileFacts fatti = dati::FATTI_REGISTRO(f);
    const auto [da, a] = dati::POSTI_DEL_DOCUMENTO(f, fatti, c);
    const auto documenti = leggiPosti(f, da, a);
    for (std::size_t i = 0; i < documenti.size(); ++i) {
        if (!stesso(documenti[i]) || !libero(documenti[i]))
            continue;
        REC_DOCUMENTO d = documenti[i];
        d.NUMERO_COLLEGATO = fattura.NUMERO;
        d.DATA_COLLEGATA = fattura.DATA;
        if (dove.conStato)
            d.STATO_PAGAMENTO = fattura.TIPO;
        f.write(da + static_cast<std::int64_t>(i), d);
        files::noteFacts(f.path(), fatti); // a link moves no key
        return;
    }
    if (dove.controllaLegame)
        throw Rifiuto(rifiuto);
}

// Runs inside the registration's unit, after a modification's removal has
// cleared the links of the invoice's old version.
void marcaCoperti(const std::vector<REC_DOCUMENTO>& coperti)
{
    const REC_DOCUMENTO fattura = DOCUMENTO;
    QString anno; // the year folder is set once for the documents of one year
    for (const REC_DOCUMENTO& c : coperti) {
        if (ANNO_DI(c.DATA) != anno) {
            imponiAnno(c.DATA);
            anno = ANNO_DI(c.DATA);
        }
        marcaCoperto(fattura, c);
    }
}

void registraSenzaMovimenti()
{
    const std::int32_t tipo = DOCUMENTO.TIPO;
    if (!tipoSenzaMovimenti(tipo))
        throw Rifiuto(QStringLiteral("TIPO DI DOCUMENTO %1 NON REGISTRABILE SENZA MOVIMENTI DI MAGAZZINO").arg(tipo));
    imponiAnno(DOCUMENTO.DATA);
    const bool differita = tipo == 1 || tipo == 2 || tipo == 12;
    const std::vector<REC_DOCUMENTO> coperti =
        differita ? files::readRecords<REC_DOCUMENTO>(FILE_TEMP(QStringLiteral("DAFATTURARE.APP"))) : std::vector<REC_DOCUMENTO>{};
    for (const REC_DOCUMENTO& c : coperti) {
        if (!ANNO_GESTITO(c.DATA))
            throw Rifiuto(MESSAGGIO_ANNO_NON_GESTITO(c.DATA));
    }
    const QString cartella = CARTELLA_DEL_TIPO(tipo, true, DEPOSITO_DOCUMENTO);
    salvaDocumento(cartella, true, false);
    portaConSeStoria(cartella);
    if (differita)
        marcaCoperti(coperti);
}

// ---- deletion ----

// Why a stored document may not be deleted: it is covered by an invoice (a
// transport document or delivery note by a sales invoice, a goods-in DDT by a
// deferred supplier invoice); empty when it may. Setting its link to 0 (the
// invoice reference, or the change or deletion of the supplier invoice) frees it.
QString fatturato(const REC_DOCUMENTO& d)
{
    if (d.NUMERO_COLLEGATO <= 0)
        return {};
    const QString fattura =
        QStringLiteral(" n° %1 del %2").arg(d.NUMERO_COLLEGATO).arg(files::formatDayCount(d.DATA_COLLEGATA));
    switch (d.TIPO) {
    case 1:
    case 2:
    case 3:
    case 10:
        return dati::NOME_DOCUMENTO_TRASPORTO(d) + QStringLiteral(": documento compreso nella fattura") + fattura
            + QStringLiteral(", non può essere cancellato. Per cancellarlo togli prima il riferimento alla fattura "
                             "(\"Riferimenti fattura emessa\").");
    case 11:
        return dati::NOME_DOCUMENTO_TRASPORTO(d)
            + QStringLiteral(": documento compreso nella fattura differita registrata al") + fattura
            + QStringLiteral(", non può essere cancellato. Per cancellarlo modifica o cancella prima la fattura "
                             "differita.");
    default: return {};
    }
}

// Removes the document's record from its register, found among those of its
// number (or date) where the register keeps that order. A deletion (`cancellazione`)
// is refused when the record is no longer there or an invoice covers it.
void cancellaDalRegistro(const QString& registro, const REC_DOCUMENTO& documento, bool cancellazione)
{
    BloccoFile blocco(registro);
    files::RecordFile<REC_DOCUMENTO> f(registro);
    const files::FileFacts fatti = dati::FATTI_REGISTRO(f);
    const auto [da, a] = dati::POSTI_DEL_DOCUMENTO(f, fatti, documento);
    if (f.count() > 0)
        DOCUMENTO_LETTO = f.read(f.count() - 1); // as a deletion record by record leaves it
    const std::vector<REC_DOCUMENTO> posti = f.readRange(da, a);
    bool trovato = false;
    for (std::size_t i = 0; i < posti.size(); ++i) {
        if (posti[i].ID == documento.ID) {
            // what is stored counts: another workstation may have invoiced it since it was chosen
            if (cancellazione) {
                const QString rifiuto = fatturato(posti[i]);
                if (!rifiuto.isEmpty())
                    throw Rifiuto(rifiuto);
            }
            f.removeAt(da + static_cast<std::int64_t>(i));
            trovato = true;
            break;
        }
    }
    // deleted meanwhile by another workstation: its stock was given back then
    if (cancellazione && !trovato)
        throw Rifiuto(QStringLiteral("Il documento non è più nel registro: nessuna modifica è stata registrata."));
    files::noteFacts(f.path(), fatti); // a removal keeps the orders and raises nothing
}

// Steps common to both deletions (`fattura`: the deletion of a document saved
// without movements; `modifica`: the removal of a version a modification
// replaces, not a deletion); returns the old version's register folder.
QString rimuoviDocumento(bool fattura, bool modifica)
{
    // a document saved with movements is deleted only while it is stored and no invoice covers it
    const bool cancellazione = !fattura && !modifica;
    imponiAnno(DOCUMENTO.DATA);
    const QString annoNuovo = CARTELLA_ANNO;
    imponiAnno(DOCUMENTO_CORRENTE.DATA);
    const QString cartella = CARTELLA_DEL_TIPO(DOCUMENTO_CORRENTE.TIPO, fattura, DEPOSITO_DOCUMENTO);
    if (cartella.isEmpty())
        throw Rifiuto(QStringLiteral("TIPO DI DOCUMENTO %1 NON CANCELLABILE").arg(DOCUMENTO_CORRENTE.TIPO));

    cancellaDalRegistro(registroIn(CARTELLA_ANNO, cartella), DOCUMENTO_CORRENTE, cancellazione);
    DOCUMENTO.ID = annoNuovo == CARTELLA_ANNO ? DOCUMENTO_CORRENTE.ID : 0;

    const std::int32_t tipo = DOCUMENTO_CORRENTE.TIPO;
    // For a tax payment they are its payment mode and value date, which the editor sets.
    if (!(fattura && tipo == 19)) {
        DOCUMENTO.NUMERO_COLLEGATO = DOCUMENTO_CORRENTE.NUMERO_COLLEGATO;
        DOCUMENTO.DATA_COLLEGATA = DOCUMENTO_CORRENTE.DATA_COLLEGATA;
    }
    DOCUMENTO.STATO_PAGAMENTO = DOCUMENTO_CORRENTE.STATO_PAGAMENTO;
    DOCUMENTO.PROVVIGIONATA = DOCUMENTO_CORRENTE.PROVVIGIONATA;
    DOCUMENTO.PROGRESSIVO_INVIO = DOCUMENTO_CORRENTE.PROGRESSIVO_INVIO;
    // The purchase editors that recall a received e-invoice show its delivery
    // date and save what the user confirmed; the others carry it over.
    if (!(tipo == 12 || tipo == 13 || tipo == 15 || tipo == 16))
        DOCUMENTO.DATA_SDI = DOCUMENTO_CORRENTE.DATA_SDI;
    // the editor trimmed DOCUMENTO_CORRENTE: what came from it is stored padded
    RIEMPI_SPAZI_DOCUMENTO(DOCUMENTO);
    // The editors of deferred supplier invoices and of other purchases (whose state
    // is the number of instalments) set it themselves.
    if (fattura ? tipo != 12 && tipo != 15 && tipo != 16 : tipo >= 5 && tipo <= 9)
        DOCUMENTO.STATO_DOCUMENTO = DOCUMENTO_CORRENTE.STATO_DOCUMENTO;

    g_storiaRimossa = {CARTELLA_ANNO, cartella, DOCUMENTO_CORRENTE.ID};
    svuota<REC_DATI_DOCUMENTO>(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, cartella, DOCUMENTO_CORRENTE.ID, "DGD"));
    // The e-invoice history is appended to and never rewritten: a modification
    // leaves it to the new version (the save takes it along into another year),
    // a deletion sets it aside. A document never e-invoiced has none to look for.
    if (!modifica && registroFattureElettroniche(cartella))
        archiviaStoria(CARTELLA_ANNO, cartella, DOCUMENTO_CORRENTE.ID, DOCUMENTO_CORRENTE.NUMERO);
    if (fattura)
        svuota<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, cartella, DOCUMENTO_CORRENTE.ID, "DTT"));
    return cartella;
}

void cancellaPdf()
{
    const auto pdf = dati::NOME_PDF(DOCUMENTO_CORRENTE);
    if (pdf && files::fileExists(*pdf))
        files::removeDataFile(*pdf);
}

void cancellaConMovimenti(bool modifica)
{
    if (!tipoConMovimenti(DOCUMENTO_CORRENTE.TIPO))
        throw Rifiuto(QStringLiteral("TIPO DI DOCUMENTO %1 NON CANCELLABILE CON MOVIMENTI DI MAGAZZINO")
                          .arg(DOCUMENTO_CORRENTE.TIPO));
    const std::vector<REC_DETTAGLIO> vecchie = files::RecordFile<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DAMODIFICARE.DAT"))).readAll();
    rimuoviDocumento(false, modifica);

    // The movements of the old version, one key per stocked line; each journal and
    // stock file is read and written once for all of them.
    std::vector<REC_ARTICOLO> chiavi;
    for (const REC_DETTAGLIO& riga : vecchie) {
        if (riga.TIPO_ARTICOLO == TIPO_ARTICOLO::SV)
            continue;
        REC_ARTICOLO m = dati::nuovo<REC_ARTICOLO>();
        m.QUANTITA = quantitaMossa(riga);
        m.CODICE.setBytes(riga.CODICE.bytes());
        m.LOTTO.setBytes(riga.LOTTO.bytes());
        m.SCADENZA = riga.SCADENZA_LOTTO;
        m.ID_RIFERIMENTO = DOCUMENTO_CORRENTE.ID;
        m.TIPO_MOVIMENTO = DOCUMENTO_CORRENTE.TIPO;
        chiavi.push_back(m);
    }
    const QString anno = ANNO_DI(DOCUMENTO_CORRENTE.DATA);
    auto lato = [&](std::int32_t deposito, char operazione) {
        if (deposito < 0 || chiavi.empty())
            return;
        dati::CANCELLA_MOVIMENTI(chiavi, FILE_MOVIMENTI(anno, deposito), DOCUMENTO_CORRENTE.DATA);
        // Each side starts from the line's own values: an update that creates a lot
        // turns its movement into that lot. What the source gives back leaves its
        // lot's expiry as it is now.
        std::vector<dati::Aggiornamento> aggiornamenti;
        aggiornamenti.reserve(chiavi.size());
        for (const REC_ARTICOLO& m : chiavi)
            aggiornamenti.push_back(operazione == '+' ? dati::RESTITUZIONE(m)
                                                      : dati::Aggiornamento{operazione, m, std::nullopt});
        dati::AGGIORNA_GIACENZE(FILE_GIACENZE(deposito), aggiornamenti);
        MOVIMENTO_GIACENZA = aggiornamenti.back().movimento;
    };
    lato(DOCUMENTO_CORRENTE.MAGAZZINO_SCARICO, '+');
    lato(DOCUMENTO_CORRENTE.MAGAZZINO_CARICO, '-');
    if (giacenzaControllata(DOCUMENTO_CORRENTE.TIPO)) {
        annotaPrelievi(DOCUMENTO_CORRENTE.MAGAZZINO_SCARICO, chiavi, -1.0, false);
        annotaPrelievi(DOCUMENTO_CORRENTE.MAGAZZINO_CARICO, chiavi, 1.0, true);
    }
    svuota<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DAMODIFICARE.DAT")));
    if (DOCUMENTO_CORRENTE.TIPO == 8 || DOCUMENTO_CORRENTE.TIPO == 17)
        cancellaPdf();
}

// Clears in place, in every record of the register that `collegato` picks, the
// link to the invoice, under the register's marker.
template <class Collegato>
void scollega(const QString& registro, Collegato collegato, bool anchePagamento)
{
    if (!files::fileExists(registro))
        return;
    BloccoFile blocco(registro);
    files::RecordFile<REC_DOCUMENTO> f(registro);
    const auto documenti = f.readAll();
    bool scollegati = false;
    for (std::size_t i = 0; i < documenti.size(); ++i) {
        if (!collegato(documenti[i]))
            continue;
        REC_DOCUMENTO d = documenti[i];
        d.NUMERO_COLLEGATO = 0;
        d.DATA_COLLEGATA = 0;
        if (anchePagamento)
            d.STATO_PAGAMENTO = 0;
        f.write(static_cast<std::int64_t>(i), d);
        scollegati = true;
    }
    // A link moves no key: the facts, taken from the unit's copy, stay true.
    if (scollegati)
        files::noteFacts(f.path(), dati::FATTI_REGISTRO(f));
}

void cancellaFattura(bool modifica)
{
    const std::int32_t tipo = DOCUMENTO_CORRENTE.TIPO;
    if (!tipoSenzaMovimenti(tipo) && tipo != 17)
        throw Rifiuto(QStringLiteral("TIPO DI DOCUMENTO %1 NON CANCELLABILE").arg(tipo));
    rimuoviDocumento(true, modifica);

    const REC_DOCUMENTO fattura = DOCUMENTO_CORRENTE;
    auto collegato = [&fattura](const REC_DOCUMENTO& d) {
        return d.NUMERO_COLLEGATO == fattura.NUMERO && stessaData(d.DATA_COLLEGATA, fattura.DATA);
    };
    const QString annoFattura = ANNO_DI(fattura.DATA);
    const QStringList anni = {joinPath(CARTELLA_BASE, annoFattura),
                              joinPath(CARTELLA_BASE, QString::number(annoFattura.toInt() - 1))};
    if (tipo == 12) {
        for (const QString& anno : anni)
            scollega(registroIn(anno, QStringLiteral("ACQ_CARDDT")), collegato, false);
    } else if (tipo == 1 || tipo == 2) {
        const std::vector<REC_DITTA> depositi = dati::CREA_ELENCO_MAGAZZINI();
        auto collegatoDelTipo = [&](const REC_DOCUMENTO& d) { return collegato(d) && d.STATO_PAGAMENTO == tipo; };
        for (const QString& anno : anni) {
            for (const char* c : {"XAB", "DDT", "NOTE_CONS"})
                scollega(registroIn(anno, QString::fromLatin1(c)), collegatoDelTipo, true);
            for (const REC_DITTA& d : depositi)
                scollega(registroIn(anno, QStringLiteral("DDT_%1").arg(d.INTER1)), collegatoDelTipo, true);
        }
    }
    if (tipo == 1 || tipo == 2 || tipo == 3 || tipo == 7 || tipo == 20)
        cancellaPdf();
}

// ---- one unit of work each ----

// Runs the work as one unit of work, or as a part of the caller's when a unit is
// open. When it fails the buffers are put back, ERRORE_REGISTRAZIONE says why and
// WorkAbandoned is thrown with that text; as a part, the caller's whole work is
// given up first, so that whatever the caller does next nothing of it is
// committed. A lock conflict of a part goes through as it is: the caller's work
// starts again from its beginning.
void esegui(const QString& descrizione, const std::function<void()>& lavoro)
{
    const REC_DOCUMENTO documento = DOCUMENTO;
    const REC_DATI_DOCUMENTO dati = DATI_DOCUMENTO;
    const QString cartellaAnno = CARTELLA_ANNO;
    const StoriaRimossa storia = g_storiaRimossa;
    auto ripristina = [&] {
        DOCUMENTO = documento;
        DATI_DOCUMENTO = dati;
        CARTELLA_ANNO = cartellaAnno;
        g_storiaRimossa = storia;
    };
    const bool parte = files::UnitOfWork::open();
    // What the work takes from the lots is checked when it has done all it does,
    // so that a modification counts back in what its old version took.
    const std::size_t primoPrelievo = g_prelievi.size();
    struct Dimentica {
        std::size_t da;
        ~Dimentica() { g_prelievi.erase(g_prelievi.begin() + static_cast<std::ptrdiff_t>(da), g_prelievi.end()); }
    } dimentica{primoPrelievo};
    const auto lavoroControllato = [&] {
        g_prelievi.erase(g_prelievi.begin() + static_cast<std::ptrdiff_t>(primoPrelievo), g_prelievi.end());
        lavoro();
        controllaPrelievi(primoPrelievo);
    };
    QString errore;
    bool diFile = false;
    ERRORE_REGISTRAZIONE.clear();
    ERRORE_REGISTRAZIONE_DATI = false;
    try {
        ESEGUI_IN_UNITA(descrizione, lavoroControllato, ripristina);
        ERRORE_REGISTRAZIONE.clear();
        ERRORE_REGISTRAZIONE_DATI = false;
        return;
    } catch (const Rifiuto& r) {
        errore = r.messaggio;
    } catch (const files::LockConflict&) {
        ripristina();
        throw;
    } catch (const files::WorkAbandoned& e) {
        // a routine run as a part of this work has already told why it gave the work up
        errore = ERRORE_REGISTRAZIONE.isEmpty() ? MESSAGGIO_ERRORE_DATI(e) : ERRORE_REGISTRAZIONE;
        diFile = ERRORE_REGISTRAZIONE.isEmpty() || ERRORE_REGISTRAZIONE_DATI;
    } catch (const files::FileError& e) {
        errore = MESSAGGIO_ERRORE_DATI(e);
        diFile = true;
    }
    ripristina();
    ERRORE_REGISTRAZIONE = errore;
    ERRORE_REGISTRAZIONE_DATI = diFile;
    if (parte)
        files::UnitOfWork::abandon(errore);
    throw files::WorkAbandoned(errore);
}

// The false-returning form of a routine that throws WorkAbandoned.
bool riuscita(const std::function<void()>& routine)
{
    try {
        routine();
        return true;
    } catch (const files::WorkAbandoned&) {
        return false;
    }
}

QString descrizione(const char* operazione, const REC_DOCUMENTO& d)
{
    return QStringLiteral("%1 DEL DOCUMENTO N. %2 DEL %3 (TIPO %4)")
        .arg(QLatin1String(operazione))
        .arg(d.NUMERO)
        .arg(files::formatDayCount(d.DATA))
        .arg(d.TIPO);
}

} // namespace

QString FILE_DEL_DOCUMENTO(const QString& cartellaAnno, const QString& cartella, std::int32_t id,
                           const char* estensione)
{
    // made in one text: a listing opens the file of each of thousands of documents
    char nome[16];
    const auto numero = std::to_chars(std::begin(nome), std::end(nome), id).ptr - nome;
    const QLatin1StringView dopo(estensione);
    QString percorso;
    percorso.reserve(cartellaAnno.size() + cartella.size() + numero + dopo.size() + 3);
    percorso += cartellaAnno;
    files::appendToPath(percorso, cartella);
    files::appendToPath(percorso, QLatin1StringView(nome, numero));
    percorso += QLatin1Char('.');
    percorso += dopo;
    return percorso;
}

QString FILE_DEL_DOCUMENTO(const REC_DOCUMENTO& documento, bool registroFatture, const char* estensione)
{
    return FILE_DEL_DOCUMENTO(joinPath(CARTELLA_BASE, ANNO_DI(documento.DATA)),
                              CARTELLA_DEL_TIPO(documento.TIPO, registroFatture, documento.MAGAZZINO_SCARICO),
                              documento.ID, estensione);
}

QString CARTELLA_DEL_TIPO(std::int32_t tipo, bool registroFatture, std::int32_t deposito)
{
    switch (tipo) {
    case 1: return registroFatture ? QStringLiteral("FATTURE_XAB") : QStringLiteral("XAB");
    case 2: return registroFatture ? QStringLiteral("FATTURE_DDT") : QStringLiteral("DDT");
    case 3: return registroFatture ? QStringLiteral("FATTURE_IMM") : QStringLiteral("NOTE_CONS");
    case 4:
    case 5:
    case 7:
    case 8:
    case 9: return CARTELLE_VENDITE[tipo];
    case 6: return CARTELLE_VENDITE[6] + QString::number(deposito);
    case 10: return QStringLiteral("DDT_%1").arg(deposito);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16: return CARTELLE_ACQUISTI[tipo];
    case 17: return QStringLiteral("ORDINI");
    case 19: return QStringLiteral("TASSE");
    case 20: return QStringLiteral("PRO_FORMA");
    default: return {};
    }
}

MovimentoDiRiga MOVIMENTO_DI_RIGA(const REC_DETTAGLIO& riga, double data, std::int32_t tipoMovimento)
{
    REC_ARTICOLO m = dati::nuovo<REC_ARTICOLO>();
    m.TIPO_ARTICOLO = riga.TIPO_ARTICOLO;
    m.QUANTITA = quantitaMossa(riga);
    m.SCADENZA = riga.SCADENZA_LOTTO;
    m.DATA = data;
    m.TIPO_MOVIMENTO = tipoMovimento;
    m.CODICE.setBytes(riga.CODICE.bytes());
    m.TIPO_BIRRA.setBytes(riga.ORIGINE.bytes());
    m.LOTTO.setBytes(riga.LOTTO.bytes());
    m.UNITA_MISURA.setBytes(riga.UNITA_MISURA.bytes());
    REC_ARTICOLO g = m;
    g.DESCRIZIONE.setBytes(riga.DESCRIZIONE.bytes());
    g.EAN13.setBytes(riga.EAN13.bytes());
    return {m, g};
}

QString TESTO_MOVIMENTO(const REC_DOCUMENTO& documento, const QString& cartella, const REC_DETTAGLIO& riga)
{
    const QString origine = (QStringLiteral("\\") + cartella + QStringLiteral("\\ ")).left(21);
    const auto testo = [](const auto& campo) { return files::fromCp1252(campo.trimmedBytes()); };
    QString t;
    if (documento.TIPO <= 10) {
        t = origine + QString::number(documento.NUMERO) + QStringLiteral(" del ") + files::formatDayCount(documento.DATA)
            + QStringLiteral(" a: ") + testo(documento.RAGIONE_SOCIALE) + QLatin1Char(' ') + testo(riga.NOTE);
    } else {
        t = origine + testo(documento.RIFERIMENTO) + QStringLiteral(" del ")
            + files::formatDayCount(documento.DATA_RIFERIMENTO) + QStringLiteral(" da: ")
            + testo(documento.RAGIONE_SOCIALE) + QStringLiteral(" reg.") + QString::number(documento.NUMERO)
            + QStringLiteral(" del ") + files::formatDayCount(documento.DATA) + QLatin1Char(' ') + testo(riga.NOTE);
    }
    if (riga.RESO > 0)
        t += QStringLiteral(" compreso reso");
    return t.left(250);
}

namespace dati {

QString CARTELLA_DOCUMENTO_TRASPORTO(const REC_DOCUMENTO& d)
{
    switch (d.TIPO) {
    case 1: return QStringLiteral("XAB");
    case 2: return QStringLiteral("DDT");
    case 3: return QStringLiteral("NOTE_CONS");
    case 10: return QStringLiteral("DDT_%1").arg(d.MAGAZZINO_SCARICO);
    default: return {};
    }
}

QString NOME_DOCUMENTO_TRASPORTO(const REC_DOCUMENTO& d)
{
    QString tipo;
    switch (d.TIPO) {
    case 1: tipo = QStringLiteral("XAB"); break;
    case 2: tipo = QStringLiteral("DDT"); break;
    case 3: tipo = QStringLiteral("Nota di Consegna (%1)").arg(files::fromCp1252(d.RIFERIMENTO.trimmedBytes())); break;
    case 10: tipo = QStringLiteral("DDT fuori sede %1").arg(d.MAGAZZINO_SCARICO); break;
    case 11:
        tipo = QStringLiteral("DDT di carico %1 del %2 registrato")
                   .arg(files::fromCp1252(d.RIFERIMENTO.trimmedBytes()), files::formatDayCount(d.DATA_RIFERIMENTO));
        break;
    default: tipo = QStringLiteral("Documento di carico"); break;
    }
    return tipo + QStringLiteral(" n° ") + QString::number(d.NUMERO) + QStringLiteral(" del ")
        + files::formatDayCount(d.DATA);
}

void REGISTRA_DOCUMENTO_CON_MOVIMENTI()
{
    esegui(descrizione("REGISTRAZIONE", DOCUMENTO), registraConMovimenti);
}

void REGISTRA_DOCUMENTO()
{
    esegui(descrizione("REGISTRAZIONE", DOCUMENTO), registraSenzaMovimenti);
}

void CANCELLA_DOCUMENTO_CON_MOVIMENTI()
{
    esegui(descrizione("CANCELLAZIONE", DOCUMENTO_CORRENTE), [] { cancellaConMovimenti(false); });
}

void CANCELLA_FATTURA()
{
    esegui(descrizione("CANCELLAZIONE", DOCUMENTO_CORRENTE), [] { cancellaFattura(false); });
}

void CONFERMA_DOCUMENTO(bool conMovimenti)
{
    esegui(descrizione("REGISTRAZIONE", DOCUMENTO), [conMovimenti] {
        if (DOCUMENTO_CORRENTE.ID > 0) {
            if (conMovimenti)
                cancellaConMovimenti(true);
            else
                cancellaFattura(true);
        }
        if (conMovimenti)
            registraConMovimenti();
        else
            registraSenzaMovimenti();
    });
}

void ESEGUI_REGISTRAZIONE(const QString& descrizione, const std::function<void()>& lavoro)
{
    esegui(descrizione, lavoro);
}

void RIFIUTA_REGISTRAZIONE(const QString& messaggio)
{
    throw Rifiuto(messaggio);
}

} // namespace dati

bool ESEGUI_REGISTRAZIONE(const QString& descrizione, const std::function<void()>& lavoro)
{
    return riuscita([&] { dati::ESEGUI_REGISTRAZIONE(descrizione, lavoro); });
}

bool REGISTRA_DOCUMENTO_CON_MOVIMENTI()
{
    return riuscita([] { dati::REGISTRA_DOCUMENTO_CON_MOVIMENTI(); });
}

bool REGISTRA_DOCUMENTO()
{
    return riuscita([] { dati::REGISTRA_DOCUMENTO(); });
}

bool CANCELLA_DOCUMENTO_CON_MOVIMENTI()
{
    return riuscita([] { dati::CANCELLA_DOCUMENTO_CON_MOVIMENTI(); });
}

bool CANCELLA_FATTURA()
{
    return riuscita([] { dati::CANCELLA_FATTURA(); });
}

bool CONFERMA_DOCUMENTO(bool conMovimenti)
{
    return riuscita([conMovimenti] { dati::CONFERMA_DOCUMENTO(conMovimenti); });
}

void MOSTRA_ERRORE_REGISTRAZIONE()
{
    if (ERRORE_REGISTRAZIONE.isEmpty())
        return;
    if (ERRORE_REGISTRAZIONE_DATI)
        ui::runtimeError(ERRORE_REGISTRAZIONE);
    else
        ui::information(ERRORE_REGISTRAZIONE);
}

QString dati::MESSAGGIO_LOTTO_SCOPERTO(const LottoScoperto& scoperto)
{
    return messaggioScoperto(scoperto);
}
