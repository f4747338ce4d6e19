#include "sales/UKIT_NOTA_RIFERITA.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "sales/UKIT_DIFFERITA.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include <algorithm>
#include <cmath>

// Named after the unit: the sources of a batch are compiled together.
namespace kit_nota_riferita {

// The invoice kind whose register folder carries the deposit code.
constexpr std::int32_t TIPO_FATTURA_DEPOSITO = 6;

bool stessoGiorno(double a, double b)
{
    return std::floor(a) == std::floor(b);
}

// Whether the deposit's register holds a kind-6 invoice of the reference's id, number and day.
bool nelRegistroDelDeposito(const QString& cartellaAnno, std::int32_t deposito, const dati::FatturaRiferita& f)
{
    const QString cartella = CARTELLA_DEL_TIPO(TIPO_FATTURA_DEPOSITO, true, deposito);
    const QString registro = files::joinPath(files::joinPath(cartellaAnno, cartella), NOME_REGISTRO);
    if (!files::fileExists(registro))
        return false;
    for (const REC_DOCUMENTO& r : files::readRecords<REC_DOCUMENTO>(registro))
        if (r.ID == f.id && r.NUMERO == f.numero && stessoGiorno(r.DATA, f.data))
            return true;
    return false;
}

// The codes of the deposits whose register holds a kind-6 invoice of the
// reference's id, number and day: the known deposit first, then the others
// in the order of `depositi`.
std::vector<std::int32_t> depositiConLaFattura(const dati::FatturaRiferita& f, const std::vector<REC_DITTA>& depositi)
{
    std::vector<std::int32_t> trovati;
    if (f.tipo != TIPO_FATTURA_DEPOSITO || !ANNO_GESTITO(f.data))
        return trovati;
    const QString cartellaAnno = files::joinPath(CARTELLA_BASE, ANNO_DI(f.data));
    std::vector<std::int32_t> codici;
    if (f.deposito > 0)
        codici.push_back(f.deposito);
    for (const REC_DITTA& d : depositi)
        if (d.INTER1 > 0 && std::find(codici.begin(), codici.end(), d.INTER1) == codici.end())
            codici.push_back(d.INTER1);
    for (const std::int32_t codice : codici)
        if (nelRegistroDelDeposito(cartellaAnno, codice, f))
            trovati.push_back(codice);
    return trovati;
}

// The deposit among those holding the invoice: the known one, the only one,
// or the return warehouse among several; -1 when that cannot be told. With no
// register holding it, what was known stays.
std::int32_t depositoTra(const std::vector<std::int32_t>& trovati, std::int32_t noto, std::int32_t rientro)
{
    const auto tra = [&](std::int32_t codice) {
        return codice > 0 && std::find(trovati.begin(), trovati.end(), codice) != trovati.end();
    };
    if (trovati.empty() || tra(noto))
        return noto;
    if (trovati.size() == 1)
        return trovati.front();
    return tra(rientro) ? rientro : CODICE_DEPOSITO::NESSUNO;
}

dati::FatturaRiferita risolto(const dati::FatturaRiferita& f, std::int32_t rientro,
                              const std::vector<std::int32_t>& trovati)
{
    dati::FatturaRiferita r = f;
    if (r.tipo == TIPO_FATTURA_DEPOSITO)
        r.deposito = depositoTra(trovati, f.deposito, rientro);
    return r;
}

// The lines file of the invoice in the folder of its year; empty when it is
// not there. Kind 6: in the register of its deposit when that is among
// `trovati`, the deposits holding it, else of the first of them.
QString righeDellaFattura(const dati::FatturaRiferita& f, const std::vector<std::int32_t>& trovati)
{
    if (!ANNO_GESTITO(f.data))
        return {};
    const QString cartellaAnno = files::joinPath(CARTELLA_BASE, ANNO_DI(f.data));
    QString cartella;
    if (f.tipo == TIPO_FATTURA_DEPOSITO) {
        if (trovati.empty())
            return {};
        const bool noto = std::find(trovati.begin(), trovati.end(), f.deposito) != trovati.end();
        cartella = CARTELLA_DEL_TIPO(TIPO_FATTURA_DEPOSITO, true, noto ? f.deposito : trovati.front());
    } else if (CARTELLE_VENDITE.contiene(f.tipo)) {
        cartella = CARTELLE_VENDITE[f.tipo];
    } else {
        return {};
    }
    const QString righe = FILE_DEL_DOCUMENTO(cartellaAnno, cartella, f.id, "DTT");
    return files::fileExists(righe) ? righe : QString();
}

bool stessaFattura(const dati::FatturaRiferita& a, const dati::FatturaRiferita& b)
{
    if (a.id != b.id || a.numero != b.numero || a.tipo != b.tipo || !stessoGiorno(a.data, b.data))
        return false;
    // The first invoices of one day of two deposits share id, number and day:
    // only their registers tell them apart.
    return a.tipo != TIPO_FATTURA_DEPOSITO || a.deposito <= 0 || b.deposito <= 0 || a.deposito == b.deposito;
}

// Whether a line of a note was taken from this line of the invoice.
bool dallaRiga(const REC_DETTAGLIO& accreditata, const REC_DETTAGLIO& fatturata)
{
    return accreditata.TIPO_DOC_ORIGINE == dati::TIPO_DOCUMENTO_NOTA_RIFERITA && accreditata.ID == fatturata.ID
           && accreditata.CODICE.text().trimmed() == fatturata.CODICE.text().trimmed()
           && accreditata.LOTTO.text().trimmed() == fatturata.LOTTO.text().trimmed();
}

// The bounds less what the other registered notes of the invoice credited; a
// note is never earlier than its invoice, so the years from the invoice's on.
// `depositi`: the codes of the deposits holding the invoice, for the notes
// saved before they kept theirs.
void togliGiaAccreditato(std::vector<REC_DETTAGLIO>& limiti, const dati::FatturaRiferita& f,
                         const REC_DOCUMENTO& inModifica, const std::vector<std::int32_t>& depositi)
{
    const QString cartellaNote = CARTELLE_VENDITE[dati::TIPO_DOCUMENTO_NOTA_RIFERITA];
    constexpr int ULTIMO_ANNO = 2037;
    for (int anno = ANNO_DI(f.data).toInt(); anno <= ULTIMO_ANNO; ++anno) {
        const QString cartellaAnno = files::joinPath(CARTELLA_BASE, QString::number(anno));
        const QString registro = files::joinPath(files::joinPath(cartellaAnno, cartellaNote), NOME_REGISTRO);
        if (!files::fileExists(registro))
            continue;
        for (const REC_DOCUMENTO& nota : files::readRecords<REC_DOCUMENTO>(registro)) {
            if (nota.TIPO != dati::TIPO_DOCUMENTO_NOTA_RIFERITA)
                continue;
            // the note being modified gives its lines back
            if (inModifica.ID > 0 && nota.ID == inModifica.ID && ANNO_DI(inModifica.DATA) == QString::number(anno))
                continue;
            const QString generali = FILE_DEL_DOCUMENTO(cartellaAnno, cartellaNote, nota.ID, "DGD");
            const QString righe = FILE_DEL_DOCUMENTO(cartellaAnno, cartellaNote, nota.ID, "DTT");
            if (!files::fileExists(generali) || !files::fileExists(righe))
                continue;
            const auto dati = files::readRecords<REC_DATI_DOCUMENTO>(generali);
            if (dati.empty())
                continue;
            dati::FatturaRiferita sua = dati::RIFERIMENTO_DI(dati.front());
            if (sua.tipo == TIPO_FATTURA_DEPOSITO && sua.deposito <= 0)
                sua.deposito = depositoTra(depositi, sua.deposito, nota.MAGAZZINO_CARICO);
            if (!stessaFattura(sua, f))
                continue;
            for (const REC_DETTAGLIO& accreditata : files::readRecords<REC_DETTAGLIO>(righe)) {
                for (REC_DETTAGLIO& limite : limiti) {
                    if (!dallaRiga(accreditata, limite))
                        continue;
                    limite.QUANTITA_RIF = std::max(0.0, limite.QUANTITA_RIF - accreditata.QUANTITA);
                    limite.OMAGGI_RIF = std::max(0.0, limite.OMAGGI_RIF - accreditata.OMAGGI);
                    break;
                }
            }
        }
    }
}

} // namespace kit_nota_riferita

namespace dati {

using namespace kit_nota_riferita;

FatturaRiferita RIFERIMENTO_DI(const REC_DATI_DOCUMENTO& dati)
{
    const bool conDeposito = dati.NUMERO_COLLI == TIPO_FATTURA_DEPOSITO && dati.RISERVATO_1840 > 0;
    return {dati.ID_RIFERITO, dati.DATA_RIFERITA, dati.NUMERO_RIFERITO, dati.NUMERO_COLLI,
            conDeposito ? dati.RISERVATO_1840 : CODICE_DEPOSITO::NESSUNO};
}

FatturaRiferita RIFERIMENTO_DI(const REC_DOCUMENTO& fattura)
{
    return {fattura.ID, fattura.DATA, fattura.NUMERO, fattura.TIPO,
            fattura.TIPO == TIPO_FATTURA_DEPOSITO ? fattura.MAGAZZINO_SCARICO : -1};
}

void SCRIVI_RIFERIMENTO(const FatturaRiferita& riferimento, REC_DATI_DOCUMENTO& dati)
{
    dati.ID_RIFERITO = riferimento.id;
    dati.DATA_RIFERITA = riferimento.data;
    dati.NUMERO_RIFERITO = riferimento.numero;
    dati.NUMERO_COLLI = riferimento.tipo;
    const bool conDeposito = riferimento.tipo == TIPO_FATTURA_DEPOSITO && riferimento.deposito > 0;
    dati.RISERVATO_1840 = conDeposito ? riferimento.deposito : 0;
}

FatturaRiferita RIFERIMENTO_RISOLTO(const FatturaRiferita& riferimento, std::int32_t rientro,
                                    const std::vector<REC_DITTA>& depositi)
{
    return risolto(riferimento, rientro, depositiConLaFattura(riferimento, depositi));
}

QString FILE_DATI_FATTURA()
{
    return FILE_TEMP(QStringLiteral("DATI_FATTURA.DAT"));
}

QString FILE_MAGAZZINI_RIENTRO()
{
    return FILE_TEMP(QStringLiteral("MAGAZZINI.TAB"));
}

QString FILE_RIGHE_FATTURA(const FatturaRiferita& riferimento, const std::vector<REC_DITTA>& depositi)
{
    return righeDellaFattura(riferimento, depositiConLaFattura(riferimento, depositi));
}

bool PREPARA_DATI_FATTURA(const FatturaRiferita& riferimento, const std::vector<REC_DITTA>& depositi,
                          const REC_DOCUMENTO& inModifica)
{
    const std::vector<std::int32_t> conLaFattura = depositiConLaFattura(riferimento, depositi);
    const std::int32_t rientro = inModifica.ID > 0 ? inModifica.MAGAZZINO_CARICO : CODICE_DEPOSITO::NESSUNO;
    const FatturaRiferita fattura = risolto(riferimento, rientro, conLaFattura);
    const QString percorso = righeDellaFattura(fattura, conLaFattura);
    std::vector<REC_DETTAGLIO> limiti;
    if (!percorso.isEmpty()) {
        for (REC_DETTAGLIO r : files::readRecords<REC_DETTAGLIO>(percorso)) {
            if (r.QUANTITA + r.OMAGGI <= 0)
                continue;
            r.QUANTITA_RIF = r.QUANTITA - r.RESO;
            r.OMAGGI_RIF = r.OMAGGI;
            r.DATA_DOC_ORIGINE = riferimento.data;
            r.NUMERO_DOC_ORIGINE = riferimento.numero;
            r.TIPO_DOC_ORIGINE = TIPO_DOCUMENTO_NOTA_RIFERITA;
            r.QUANTITA = 0;
            r.OMAGGI = 0;
            r.RESO = 0;
            limiti.push_back(r);
        }
        togliGiaAccreditato(limiti, fattura, inModifica, conLaFattura);
    }
    files::writeRecords(FILE_DATI_FATTURA(), limiti);
    return !percorso.isEmpty();
}

void COPIA_DATI_FATTURA()
{
    files::writeRecords(FILE_DETTAGLI_DOCUMENTO(), files::readRecords<REC_DETTAGLIO>(FILE_DATI_FATTURA()));
}

void RICARICA_DATI_FATTURA()
{
    std::vector<REC_DETTAGLIO> righe = files::readRecords<REC_DETTAGLIO>(FILE_DATI_FATTURA());
    for (REC_DETTAGLIO& r : righe) {
        r.QUANTITA = r.QUANTITA_RIF;
        r.OMAGGI = r.OMAGGI_RIF;
    }
    files::writeRecords(FILE_DETTAGLI_DOCUMENTO(), righe);
}

std::int32_t ELENCA_RIGHE_RIFERITE()
{
    std::vector<REC_DETTAGLIO> elencate;
    for (const REC_DETTAGLIO& r : files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO()))
        if (r.QUANTITA_RIF + r.OMAGGI_RIF > 0)
            elencate.push_back(r);
    files::writeRecords(FILE_APPO_DETTAGLI(), elencate);
    return static_cast<std::int32_t>(elencate.size());
}

void AZZERA_LIMITI()
{
    std::vector<REC_DETTAGLIO> righe = files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO());
    for (REC_DETTAGLIO& r : righe) {
        r.QUANTITA_RIF = 0;
        r.OMAGGI_RIF = 0;
    }
    files::writeRecords(FILE_DETTAGLI_DOCUMENTO(), righe);
}

bool OLTRE_IL_LIMITE(const REC_DETTAGLIO& riga)
{
    // a service of the invoice is bound as its goods; one added by hand is not
    if (riga.TIPO_ARTICOLO == TIPO_ARTICOLO::SV && riga.TIPO_DOC_ORIGINE != TIPO_DOCUMENTO_NOTA_RIFERITA)
        return false;
    return riga.QUANTITA > riga.QUANTITA_RIF + TOLLERANZA_LIMITE || riga.OMAGGI > riga.OMAGGI_RIF + TOLLERANZA_LIMITE;
}

QString NOTA_LIMITI(const REC_DETTAGLIO& riga)
{
    return QStringLiteral("(quantità (") + numeri::FORMATTA_NUMERO(0, 0, riga.QUANTITA_RIF) + QStringLiteral(")e omaggi (")
           + numeri::FORMATTA_NUMERO(0, 0, riga.OMAGGI_RIF)
           + QStringLiteral(") non possono essere superiori a quelli della fattura di riferimento)");
}

void LIMITI_DI_RIGA_NUOVA(REC_DETTAGLIO& riga)
{
    riga.QUANTITA_RIF = riga.QUANTITA;
    riga.OMAGGI_RIF = riga.OMAGGI;
}

std::vector<REC_DITTA> CREA_ELENCO_MAGAZZINI_RIENTRO()
{
    std::vector<REC_DITTA> elenco = CREA_ELENCO_MAGAZZINI();
    elenco.push_back(DEPOSITO_FISSO(CODICE_DEPOSITO::PRINCIPALE, "MAGAZZINO PRINCIPALE"));
    REC_DITTA scarto = DEPOSITO_FISSO(CODICE_SCARTO, "PRODOTTO DA SCARTARE, DA NON RIPRENDERE IN CARICO");
    scarto.ID = ID_SCARTO;
    elenco.push_back(scarto);
    files::writeRecords(FILE_MAGAZZINI_RIENTRO(), elenco);
    return elenco;
}

} // namespace dati
