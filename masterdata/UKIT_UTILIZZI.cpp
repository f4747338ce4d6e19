/*
 * Finds out whether an article code, a deposit number or a row of a code table is still named by
 * stored records, so that a form can refuse to delete or change it. Each search walks the files
 * that could name it and stops at the first user. It returns an Italian fragment saying where that
 * user is, or nullopt when there is none. The MESSAGGIO functions set the fragment into a full
 * sentence, and NESSUN_UTILIZZO runs a search, shows that sentence and turns the result into a yes
 * or no. The only state kept between calls is a static map from table file to search function; the
 * records are read again on each call.
 */
#include "masterdata/UKIT_UTILIZZI.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_LISTINI.h"
#include "core/UKIT_FORM.h"
#include "masterdata/UKIT_ARTICOLI.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Dialogs.h"

#include <cmath>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

using files::joinPath;

namespace {

using Codice = ShortString<20>;

// Gives typed text the fixed-length form of a stored code, so that both sides of a comparison can
// go through trimmedBytes().
Codice codiceArticolo(const QString& testo)
{
    Codice c;
    c.setText(testo.trimmed());
    return c;
}

// The first lot of the stock file that holds stock and passes `scelto`; a missing
// file has none.
std::optional<REC_ARTICOLO> lottoConGiacenza(const QString& giacenze,
                                             const std::function<bool(const REC_ARTICOLO&)>& scelto)
{
    std::optional<REC_ARTICOLO> trovato;
    files::RecordFile<REC_ARTICOLO>(giacenze, files::RecordFileBase::IfMissing::ReadEmpty)
        .scan([&](const REC_ARTICOLO& lotto) {
            // The absolute value makes a negative stock count as stock too; a quantity within
            // GIACENZA_MINIMA of zero counts as none.
            if (std::fabs(lotto.QUANTITA) > GIACENZA_MINIMA && scelto(lotto))
                trovato = lotto;
            // Returning false ends the scan, so the lot kept is the first that passes and the rest
            // of the file is not read.
            return !trovato;
        });
    return trovato;
}

// Every deposit that keeps stock: the main warehouse, the shop, the van, the
// deposits of "MAGAZZINI.TAB" and the goods set aside for orders.
std::vector<REC_DITTA> depositi()
{
    // The order matters to the user: when several deposits hold the article, the first in this
    // list is the one named in the message. Callers take the number of the stock file from INTER1
    // and the name to show from RAGSOC.
    std::vector<REC_DITTA> elenco = {
        dati::DEPOSITO_FISSO(CODICE_DEPOSITO::PRINCIPALE, "MAGAZZINO PRINCIPALE"),
        dati::DEPOSITO_FISSO(CODICE_DEPOSITO::SPACCIO, "SPACCIO AZIENDALE"),
        dati::DEPOSITO_FISSO(CODICE_DEPOSITO::TENTATA_VENDITA, "TENTATA VENDITA")};
    for (const REC_DITTA& d : files::readRecords<REC_DITTA>(joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB"))))
        elenco.push_back(d);
    elenco.push_back(dati::DEPOSITO_FISSO(CODICE_DEPOSITO::ORDINI, "MAGAZZINO ORDINI DA EVADERE"));
    return elenco;
}

// Whether a row of the list names the code; the list is streamed, not held.
bool nelListino(const QString& percorso, const Codice& codice)
{
    bool trovato = false;
    files::RecordFile<REC_DETTAGLIO>(percorso, files::RecordFileBase::IfMissing::ReadEmpty)
        .scan([&](const REC_DETTAGLIO& riga) {
            // Each row overwrites the result, so the scan has to stop on the match: one more row
            // would turn it back to false.
            trovato = riga.CODICE.trimmedBytes() == codice.trimmedBytes();
            return !trovato;
        });
    return trovato;
}

// The part after the last slash. Without a slash lastIndexOf gives -1, the cut starts at 0 and the
// whole text comes back.
QString nomeFile(const QString& percorso)
{
    return percorso.mid(percorso.lastIndexOf(QLatin1Char('/')) + 1);
}

// The default line of the article as stored; none in a missing or empty file.
std::optional<REC_DETTAGLIO> rigaPredefinita(std::int32_t id, const files::FolderNames& datiGen)
{
    // The lookup goes by bare name in the folder object that the caller builds once for its whole
    // loop; an empty path means there is no such file, and the article has no default line.
    const QString percorso = datiGen.path(nomeFile(FILE_DESCRIZIONE(id)));
    if (percorso.isEmpty())
        return std::nullopt;
    files::RecordFile<REC_DETTAGLIO> f(percorso, files::RecordFileBase::IfMissing::ReadEmpty);
    if (f.count() == 0)
        return std::nullopt;
    return f.read(0);
}

using Utilizzatore = std::function<std::optional<QString>(const REC_TABELLA& riga)>;

// The first article, with its default line, that names the row.
Utilizzatore articoli(const std::function<bool(const REC_TABELLA&, const REC_ARTICOLO&, const REC_DETTAGLIO&)>& nomina)
{
    // `nomina` is captured by copy because the returned function outlives this call: it is stored
    // in the static map. No file is opened until that function is called with a row.
    return [nomina](const REC_TABELLA& riga) -> std::optional<QString> {
        const files::FolderNames datiGen(CARTELLA_DATI_GEN);
        for (const REC_ARTICOLO& a : files::readRecords<REC_ARTICOLO>(FILE_CODIFICHE())) {
            // An article without a default line is still tested, against a fresh record, since a
            // test such as the one on TIPO_BIRRA needs only the article itself.
            const REC_DETTAGLIO d = rigaPredefinita(a.ID, datiGen).value_or(dati::nuovo<REC_DETTAGLIO>());
            if (nomina(riga, a, d))
                return QStringLiteral("dall'articolo ") + a.CODICE.text().trimmed();
        }
        return std::nullopt;
    };
}

// The first party whose legal seat names the row.
Utilizzatore ditte(const std::function<bool(const REC_TABELLA&, const REC_SEDE&)>& nomina)
{
    return [nomina](const REC_TABELLA& riga) -> std::optional<QString> {
        const files::FolderNames cartella(CARTELLA_DITTE);
        for (const REC_DITTA& d : files::readRecords<REC_DITTA>(PERCORSO_DITTE())) {
            // A party without a legal seat file names nothing and is passed over.
            const QString percorso = cartella.path(nomeFile(PERCORSO_SEDE_LEGALE(d.ID)));
            if (percorso.isEmpty())
                continue;
            for (const REC_SEDE& sede : files::readRecords<REC_SEDE>(percorso)) {
                if (nomina(riga, sede))
                    return QStringLiteral("dalla ditta ") + d.RAGSOC.text().trimmed();
            }
        }
        return std::nullopt;
    };
}

// The company header, when it names the row.
Utilizzatore intestazione(const std::function<bool(const REC_TABELLA&, const REC_SEDE&)>& nomina)
{
    return [nomina](const REC_TABELLA& riga) -> std::optional<QString> {
        for (const REC_SEDE& sede : files::readRecords<REC_SEDE>(PERCORSO_INTESTAZIONE())) {
            if (nomina(riga, sede))
                return QStringLiteral("dall'intestazione aziendale");
        }
        return std::nullopt;
    };
}

// A template because the compared fields may be ShortStrings of different lengths; comparing the
// trimmed bytes leaves their padding out.
template <class Testo>
bool stessoCodice(const REC_TABELLA& riga, const Testo& codice)
{
    return riga.STR200.trimmedBytes() == codice.trimmedBytes();
}

// The account number is placed in a blank row so that the tables' own key comparison, in its mode
// 2, decides equality. An account of zero or less matches no row, so an article with no account
// set does not hold one back.
bool stessoConto(const REC_TABELLA& riga, double conto)
{
    REC_TABELLA chiave = dati::nuovo<REC_TABELLA>();
    chiave.DOUBL[0] = conto;
    return conto > 0 && dati::CHIAVE_TABELLA_UGUALE(2, riga, chiave);
}

// The nature a VAT rate names: its text begins with the code, of four
// characters when the third is ".", else of two.
std::string_view naturaDi(const REC_TABELLA& aliquota)
{
    const std::string_view testo = aliquota.STR250.trimmedBytes();
    // A text starting "N2.1" has "." as its third character and gives "N2.1"; one starting "N4 "
    // gives "N4". A text shorter than two characters comes back whole, as substr clamps the
    // length.
    return testo.substr(0, testo.size() > 2 && testo[2] == '.' ? 4 : 2);
}

// Which records name the codes of each table, by the table's file.
const std::map<QString, Utilizzatore>& UTILIZZATORI()
{
    using A = const REC_ARTICOLO&;
    using D = const REC_DETTAGLIO&;
    using T = const REC_TABELLA&;
    using S = const REC_SEDE&;
    // The keys are in upper case because CODICE_IN_USO upper-cases the name before looking it up;
    // a new table must follow suit. TPAGAM serves two tables: in a party's legal seat it is
    // checked against TIPPAG.TAB, in the company header against REGIMI.TAB.
    static const std::map<QString, Utilizzatore> utilizzatori = {
        {QStringLiteral("ALIQIVA.TAB"), articoli([](T r, A, D d) { return stessoCodice(r, d.CODICE_IVA); })},
        {QStringLiteral("VUOTI.TAB"), articoli([](T r, A, D d) { return stessoCodice(r, d.CODICE_VUOTO); })},
        {QStringLiteral("TIPIBIRRA.TAB"), articoli([](T r, A a, D) { return stessoCodice(r, a.TIPO_BIRRA); })},
        {QStringLiteral("CAT_COSTI.TAB"), articoli([](T r, A, D d) { return stessoConto(r, d.CONTO_ACQUISTI); })},
        {QStringLiteral("CAT_RICAVI.TAB"), articoli([](T r, A, D d) { return stessoConto(r, d.CONTO_VENDITE); })},
        {QStringLiteral("TIPPAG.TAB"), ditte([](T r, S s) { return stessoCodice(r, s.TPAGAM); })},
        {QStringLiteral("CATLISTINI.TAB"), ditte([](T r, S s) { return stessoCodice(r, s.LISEAN); })},
        {QStringLiteral("REGIMI.TAB"), intestazione([](T r, S s) { return stessoCodice(r, s.TPAGAM); })},
        {QStringLiteral("CCAZIENDA.TAB"), intestazione([](T r, S s) { return stessoCodice(r, s.COIBAN); })},
        {QStringLiteral("NATURA.TAB"),
         [](T riga) -> std::optional<QString> {
             const std::string_view natura = riga.STR200.trimmedBytes();
             for (const REC_TABELLA& aliquota :
                  files::readRecords<REC_TABELLA>(joinPath(CARTELLA_DATI_GEN, QStringLiteral("ALIQIVA.TAB")))) {
                 // The check for an empty code is needed because a rate without text yields an
                 // empty nature, which would otherwise equal it.
                 if (!natura.empty() && naturaDi(aliquota) == natura)
                     return QStringLiteral("dall'aliquota IVA ") + aliquota.STR200.text().trimmed();
             }
             return std::nullopt;
         }},
    };
    return utilizzatori;
}

} // namespace

// The places are tried in a fixed order: stock in the deposits, packs, category price lists,
// customer price lists. Only the first hit is reported, so clearing it may bring up another. With
// `soloGiacenze` the search ends after the stock, and nullopt then says nothing about packs or
// lists.
std::optional<QString> ARTICOLO_IN_USO(const QString& testo, bool soloGiacenze)
{
    const Codice codice = codiceArticolo(testo);
    const auto stesso = [&](const REC_ARTICOLO& r) { return r.CODICE.trimmedBytes() == codice.trimmedBytes(); };
    for (const REC_DITTA& d : depositi()) {
        if (lottoConGiacenza(FILE_GIACENZE(d.INTER1), stesso))
            return QStringLiteral("giacenza nel magazzino ") + d.RAGSOC.text().trimmed();
    }
    if (soloGiacenze)
        return std::nullopt;
    const files::FolderNames datiGen(CARTELLA_DATI_GEN);
    for (const REC_ARTICOLO& pacco : files::readRecords<REC_ARTICOLO>(FILE_CODIFICHE())) {
        // Only articles of type CB have their composition read.
        if (pacco.TIPO_ARTICOLO != TIPO_ARTICOLO::CB)
            continue;
        const QString composizione = datiGen.path(nomeFile(FILE_COMPOSIZIONE(pacco.ID)));
        if (composizione.isEmpty())
            continue;
        for (const REC_ARTICOLO& componente : files::readRecords<REC_ARTICOLO>(composizione)) {
            // A component whose quantity does not exceed QUANTITA_MINIMA_COMPONENTE does not count
            // as part of the pack.
            if (componente.QUANTITA > QUANTITA_MINIMA_COMPONENTE && stesso(componente))
                return QStringLiteral("componente della confezione ") + pacco.CODICE.text().trimmed();
        }
    }
    for (const REC_TABELLA& categoria :
         files::readRecords<REC_TABELLA>(joinPath(CARTELLA_DATI_GEN, QStringLiteral("CATLISTINI.TAB")))) {
        const QString nome = categoria.STR200.text().trimmed();
        // A category may have no price list; it is then skipped.
        const std::optional<QString> listino = listini::PERCORSO_LISTINO_CATEGORIA(nome);
        if (listino && nelListino(*listino, codice))
            return QStringLiteral("listino ") + nome;
    }
    for (const REC_DITTA& cliente : files::readRecords<REC_DITTA>(PERCORSO_DITTE())) {
        const QString listino = datiGen.path(nomeFile(listini::PERCORSO_LISTINO_CLIENTE(cliente.ID)));
        if (!listino.isEmpty() && nelListino(listino, codice))
            return QStringLiteral("listino del cliente ") + cliente.RAGSOC.text().trimmed();
    }
    return std::nullopt;
}

// A deposit is in use while any lot in it holds stock or any yearly journal of its movements has
// content; the stock is looked at first.
std::optional<QString> DEPOSITO_IN_USO(std::int32_t numero)
{
    if (const auto lotto = lottoConGiacenza(FILE_GIACENZE(numero), [](const REC_ARTICOLO&) { return true; }))
        return QStringLiteral("giacenza di ") + lotto->CODICE.text().trimmed();
    // MOV<yyyy>_<number>.DAT, a journal of each year.
    const QString fine = QStringLiteral("_%1.DAT").arg(numero);
    // The underscore in the suffix keeps deposits apart: for number 5 the name must end in
    // "_5.DAT", which "MOV2024_15.DAT" does not.
    for (const QString& nome : files::listFolder(CARTELLA_MAGAZZINO, QStringLiteral("MOV*") + fine)) {
        const QString anno = nome.mid(3, 4);
        bool annoLetto = false;
        anno.toInt(&annoLetto);
        // The wildcard also lets longer names through, so the length is checked. For deposit 5 the
        // suffix has 6 characters and a journal name 7 + 6 = 13, as "MOV2024_5.DAT";
        // "MOV2024_1_5.DAT" has 15 and is passed over, as is a name whose four characters after
        // "MOV" are not a number.
        if (!annoLetto || nome.size() != 7 + fine.size())
            continue;
        // An empty journal records no movement and does not hold the deposit.
        if (files::fileSize(joinPath(CARTELLA_MAGAZZINO, nome)) > 0)
            return QStringLiteral("movimenti del ") + anno;
    }
    return std::nullopt;
}

// Takes the bare file name of the table, in any case. A table without an entry in the map gives
// nullopt, the same answer as a row nobody uses, so a table whose codes are named elsewhere needs
// its entry there.
std::optional<QString> CODICE_IN_USO(const QString& fileTabella, const REC_TABELLA& riga)
{
    const auto& utilizzatori = UTILIZZATORI();
    const auto u = utilizzatori.find(fileTabella.toUpper());
    if (u == utilizzatori.end())
        return std::nullopt;
    return u->second(riga);
}

QString MESSAGGIO_ARTICOLO_IN_USO(const QString& dove, bool cancellazione)
{
    // Both texts go into one arg() call, which fills the places in a single pass: a "%1" inside an
    // article code or deposit name is left as it is.
    return QStringLiteral("Il codice è già utilizzato non può essere %1: %2")
        .arg(cancellazione ? QStringLiteral("cancellato") : QStringLiteral("modificato"), dove);
}

QString MESSAGGIO_DEPOSITO_IN_USO(const QString& cosa, bool cancellazione)
{
    return QStringLiteral("Il magazzino è già utilizzato non può %1: %2")
        .arg(cancellazione ? QStringLiteral("essere cancellato") : QStringLiteral("cambiare numero"), cosa);
}

// `chi` must carry its own preposition, as the fragments of CODICE_IN_USO do ("dall'articolo ...",
// "dalla ditta ..."), since it follows "è utilizzato" directly.
QString MESSAGGIO_CODICE_IN_USO(const QString& chi)
{
    return QStringLiteral("ATTENZIONE! Il codice è utilizzato %1: non è possibile CANCELLARLO").arg(chi);
}

// True only when the search ran through and found no user. If OPERAZIONE_PROTETTA returns false
// the answer is false without the message of use, so a search that did not complete is not taken
// for "unused".
bool NESSUN_UTILIZZO(const std::function<std::optional<QString>()>& utilizzo,
                     const std::function<QString(const QString&)>& messaggio)
{
    std::optional<QString> trovato;
    if (!OPERAZIONE_PROTETTA([&] { trovato = utilizzo(); }))
        return false;
    if (trovato)
        ui::information(messaggio(*trovato));
    return !trovato;
}
