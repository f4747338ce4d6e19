/*
 * Records and removes the payments of a registered document together with its paid state, and
 * reads the files beside a year's registers for whoever walks them. Both writers pass through
 * NEL_REGISTRO_DEL_DOCUMENTO, which takes the locks, finds the record and hands its place to a
 * lambda that changes the payments file first and the state last. The walk's readers share one
 * buffer, m_letti, which the next call overwrites, so a result must be used or copied before then.
 */
#include "sales/UKIT_PAGAMENTI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/URECORD.h"
#include "platform/files/FileFacts.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "stock/UKIT_REGISTRI.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace dati {

namespace {

// The document's register record, found under the unit's locks.
struct DocumentoNelRegistro {
    files::RecordFile<REC_DOCUMENTO>& registro;
    const files::FileFacts& fatti;
    std::int64_t posizione;

    // The paid state written into the record at its place; the register's facts
    // stand, since the state changes no id, number or date.
    void scriviStato(std::int32_t stato) const
    {
        // Read again instead of written from the caller's header, which may be older: only the
        // state changes, and the other fields stay as the register has them now.
        REC_DOCUMENTO d = registro.read(posizione);
        if (d.STATO_PAGAMENTO == stato)
            return;
        d.STATO_PAGAMENTO = stato;
        registro.write(posizione, d);
        files::noteFacts(registro.path(), fatti);
    }
};

// Runs `lavoro` in one unit of work under the locks of the document's payments
// file and register, with the document found in its register before anything is
// written, so that a refusal leaves both files as they were; false, and nothing
// run, when the document's id is no longer there.
bool NEL_REGISTRO_DEL_DOCUMENTO(const QString& titolo, const REC_DOCUMENTO& documento,
                                const std::function<void(const DocumentoNelRegistro&)>& lavoro)
{
    const QString registro = REGISTRO_DEL_DOCUMENTO(documento);
    const QString pagamenti = FILE_PAGAMENTI(documento);
    bool trovato = false;
    ESEGUI_IN_UNITA(titolo, [&] {
        // Payments first, then register: both writers take the locks in this one order, so two
        // workstations cannot each hold one and wait for the other.
        const BloccoFile bloccoPagamenti(pagamenti);
        const BloccoFile bloccoRegistro(registro);
        files::RecordFile<REC_DOCUMENTO> r(registro, files::RecordFileBase::IfMissing::ReadEmpty);
        const files::FileFacts fatti = FATTI_REGISTRO(r);
        const std::optional<std::int64_t> posizione = POSTO_NEL_REGISTRO(r, fatti, documento);
        trovato = posizione.has_value();
        if (trovato)
            lavoro(DocumentoNelRegistro{r, fatti, *posizione});
    });
    return trovato;
}

} // namespace

QString MESSAGGIO_PAGAMENTO(EsitoPagamento esito)
{
    switch (esito) {
    case EsitoPagamento::REGISTRATO: return {};
    case EsitoPagamento::PAGAMENTO_NON_TROVATO:
        return QStringLiteral("Pagamento non trovato: nessuna modifica registrata");
    case EsitoPagamento::DOCUMENTO_NON_TROVATO:
        return QStringLiteral("Documento non trovato nel suo registro: nessun pagamento registrato");
    case EsitoPagamento::CANCELLAZIONE_SENZA_DOCUMENTO:
        return QStringLiteral("Documento non trovato nel suo registro: nessun pagamento cancellato");
    }
    return {};
}

QString REGISTRO_DEL_DOCUMENTO(const REC_DOCUMENTO& documento)
{
    // The year is that of DATA, and the deposit goes along for the kinds whose folder depends on
    // it, so a header with another date or deposit can lead to another register.
    return files::joinPath(
        files::joinPath(files::joinPath(CARTELLA_BASE, ANNO_DI(documento.DATA)),
                        CARTELLA_DEL_TIPO(documento.TIPO, true, documento.MAGAZZINO_SCARICO)),
        NOME_REGISTRO);
}

QString FILE_PAGAMENTI(const REC_DOCUMENTO& documento)
{
    return FILE_DEL_DOCUMENTO(documento, true, "PGM");
}

std::vector<REC_PAGAMENTO> PAGAMENTI_DEL_DOCUMENTO(const REC_DOCUMENTO& documento)
{
    return files::readRecords<REC_PAGAMENTO>(FILE_PAGAMENTI(documento));
}

EsitoPagamento SALVA_PAGAMENTO(const REC_DOCUMENTO& documento, REC_PAGAMENTO& pagamento, std::int32_t stato)
{
    // The work reads this copy and the caller's payment changes only after the unit has ended: if
    // a file throws, a new payment is still numbered 0 and can be handed over again.
    const REC_PAGAMENTO daScrivere = pagamento;
    EsitoPagamento esito = EsitoPagamento::REGISTRATO;
    std::int32_t numero = 0;
    const bool trovato = NEL_REGISTRO_DEL_DOCUMENTO(
        QStringLiteral("Registrazione del pagamento di un documento"), documento, [&](const DocumentoNelRegistro& d) {
            esito = EsitoPagamento::REGISTRATO;
            const bool nuovo = daScrivere.NUMERO_PAGAMENTO == 0;
            // Only a new payment may create the file; a change to a missing file finds no entry
            // and ends as PAGAMENTO_NON_TROVATO.
            files::RecordFile<REC_PAGAMENTO> p(FILE_PAGAMENTI(documento),
                                               nuovo ? files::RecordFileBase::IfMissing::Create
                                                     : files::RecordFileBase::IfMissing::ReadEmpty);
            // The highest number counts, not the number of entries: with 1, 2 and 5 in the file
            // the new payment is 6, while a count would give 4; an empty file gives 1.
            std::int32_t piuAlto = 0;
            std::optional<std::int64_t> posto;
            {
                // Kept in its own block so that the view is gone before the file is appended to or
                // written.
                const auto voci = p.view();
                for (std::size_t i = 0; i < voci.size(); ++i) {
                    const std::int32_t n = voci[i].NUMERO_PAGAMENTO;
                    piuAlto = std::max(piuAlto, n);
                    if (!nuovo && !posto && n == daScrivere.NUMERO_PAGAMENTO)
                        posto = static_cast<std::int64_t>(i);
                }
            }
            // Leaves before either write, so the paid state stays as it was too.
            if (!nuovo && !posto) {
                esito = EsitoPagamento::PAGAMENTO_NON_TROVATO;
                return;
            }

            REC_PAGAMENTO voce = daScrivere;
            voce.NUMERO_PAGAMENTO = nuovo ? piuAlto + 1 : daScrivere.NUMERO_PAGAMENTO;
            RIEMPI(voce);
            if (nuovo)
                p.append(voce);
            else
                p.write(*posto, voce);
            d.scriviStato(stato);
            numero = voce.NUMERO_PAGAMENTO;
        });
    // Asked first: when the document is missing the lambda never ran and `esito` still says
    // REGISTRATO.
    if (!trovato)
        return EsitoPagamento::DOCUMENTO_NON_TROVATO;
    if (esito == EsitoPagamento::REGISTRATO)
        pagamento.NUMERO_PAGAMENTO = numero;
    return esito;
}

EsitoPagamento CANCELLA_PAGAMENTI(const REC_DOCUMENTO& documento, const std::vector<std::int32_t>& numeri)
{
    const bool trovato = NEL_REGISTRO_DEL_DOCUMENTO(
        QStringLiteral("Cancellazione dei pagamenti di un documento"), documento, [&](const DocumentoNelRegistro& d) {
            files::RecordFile<REC_PAGAMENTO> p(FILE_PAGAMENTI(documento), files::RecordFileBase::IfMissing::ReadEmpty);
            // Places in ascending order, whatever the order of `numeri`: with entries 1, 2, 4, 5
            // and `numeri` 5, 2 they are 1 and 3. Numbers not in the file are passed over without
            // an error.
            std::vector<std::int64_t> daTogliere;
            {
                const auto voci = p.view();
                for (std::size_t i = 0; i < voci.size(); ++i) {
                    if (std::find(numeri.begin(), numeri.end(), voci[i].NUMERO_PAGAMENTO) != numeri.end())
                        daTogliere.push_back(static_cast<std::int64_t>(i));
                }
            }
            // from the last, so that the places still to go do not move
            for (auto it = daTogliere.rbegin(); it != daTogliere.rend(); ++it)
                p.removeAt(*it);
            // Also true when the file was missing or already empty: the state then goes to NESSUNO
            // though nothing was removed.
            if (p.count() == 0)
                d.scriviStato(STATO_PAGAMENTO::NESSUNO);
        });
    return trovato ? EsitoPagamento::REGISTRATO : EsitoPagamento::CANCELLAZIONE_SENZA_DOCUMENTO;
}

// One object serves one year: m_cartelle is keyed by the folder's name alone, so a document of
// another year, handed without a listing, would be looked for in the wrong folder.
FileDeiDocumenti::FileDeiDocumenti(int anno)
    : m_anno(QString::number(anno))
{
}

namespace {

// "<id>.<estensione>" of the document, as the system spells it.
QString nomeDelFile(const DocumentoRegistro& documento, const QString& estensione)
{
    return QString::number(documento.documento.ID) + QLatin1Char('.') + estensione;
}

} // namespace

QString FileDeiDocumenti::percorso(const DocumentoRegistro& documento, const QString& estensione)
{
    const QString nome = nomeDelFile(documento, estensione);
    // the folder as the walk listed it
    if (documento.nomiCartella)
        return documento.nomiCartella->path(nome);
    auto nomi = m_cartelle.find(documento.cartella);
    if (nomi == m_cartelle.end())
        nomi = m_cartelle
                   .try_emplace(documento.cartella,
                                files::joinPath(files::joinPath(CARTELLA_BASE, m_anno), documento.cartella))
                   .first;
    return nomi->second.path(nome);
}

QString FileDeiDocumenti::comeScritto(const DocumentoRegistro& documento, const QString& estensione) const
{
    // Empty does not mean that the file is missing, only that percorso() has to answer.
    if (!documento.nomiCartella || documento.nomiCartella->listed() || documento.percorsoCartella.isEmpty())
        return {};
    return files::joinPath(documento.percorsoCartella, nomeDelFile(documento, estensione));
}

namespace {

// The entries of `file` into `letti`, whose memory serves the next file.
std::vector<REC_DATI_DOCUMENTO>& leggiIn(const files::RecordFile<REC_DATI_DOCUMENTO>& file,
                                         std::vector<REC_DATI_DOCUMENTO>& letti)
{
    // Cleared first so that resize() fills with fresh records and keeps the memory already held;
    // nothing of the previous file remains.
    letti.clear();
    letti.resize(static_cast<std::size_t>(file.count()));
    if (!letti.empty())
        file.readAllInto(letti.data());
    return letti;
}

} // namespace

std::vector<REC_DATI_DOCUMENTO>& VociDeiDocumenti::del(const DocumentoRegistro& documento)
{
    // looked for by name first, as the walk reads the lines: a file that stands
    // as the system spells it costs no question whether it does
    if (const QString spelled = m_file.comeScritto(documento, m_estensione); !spelled.isEmpty()) {
        // A file the disk spells otherwise may not open here and is then found by percorso()
        // below.
        const files::RecordFile<REC_DATI_DOCUMENTO> file(spelled, files::RecordFileBase::IfMissing::ReadEmptyAsSpelled);
        if (file.exists())
            return leggiIn(file, m_letti);
    }
    const QString percorso = m_file.percorso(documento, m_estensione);
    if (percorso.isEmpty()) {
        // Without the clearing the caller would get the previous document's entries.
        m_letti.clear();
        return m_letti;
    }
    return leggi(percorso);
}

std::vector<REC_DATI_DOCUMENTO>& VociDeiDocumenti::leggi(const QString& percorso)
{
    return leggiIn(files::RecordFile<REC_DATI_DOCUMENTO>(percorso, files::RecordFileBase::IfMissing::ReadEmpty), m_letti);
}

double PagamentiAnno::pagato(const DocumentoRegistro& documento)
{
    double somma = 0;
    for (const REC_PAGAMENTO& p : del(documento))
        somma += p.IMPORTO;
    return somma;
}

} // namespace dati
