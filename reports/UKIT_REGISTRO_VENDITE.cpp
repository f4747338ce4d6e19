/*
 * Works out the rows and sums of the sales VAT register, leaving the drawing to others.
 * PREPARA_AUTOFATTURE runs first and picks the self-invoices out of the purchase registers; its
 * lists are then handed to CALCOLA_REGISTRO_VENDITE, which goes through the sections chosen, file
 * by file. What accumulates along a section sits in one StatoSezione: Calcolo::documento adds to
 * it document by document, and Calcolo::chiudi copies it into each file when that file ends.
 * Documents are valued through TOTALI_REGISTRO_VENDITE, which the CSV export calls too, so both
 * show the same amounts.
 */
#include "reports/UKIT_REGISTRO_VENDITE.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_TOTALI.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "purchases/UKIT_REGISTRO_ACQUISTI.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace registro_vendite {

constexpr std::int32_t PRIMO_ACQUISTO = 12;  // deferred supplier invoices
constexpr std::int32_t ULTIMO_ACQUISTO = 16; // supplier credit notes
constexpr std::int32_t NOTA_CREDITO_FORNITORE = 16;
constexpr double TOTALE_NULLO = 0.001; // a document of an account with no amount on it

// Whether `l` comes after `r` in a self-invoice file: a later date, or the same
// date (within 0.1 day) and a higher number.
bool successivo(const REC_DOCUMENTO& l, const REC_DOCUMENTO& r)
{
    return l.DATA > r.DATA || (std::abs(l.DATA - r.DATA) < 0.1 && l.NUMERO > r.NUMERO);
}

// Before the first record later than it, else at the end.
void inserisci(std::vector<dati::DocumentoRegistro>& elenco, dati::DocumentoRegistro nuovo)
{
    // Stopping at the first later record puts a new one behind its equals: among numbers 3, 5 and
    // 8 of one date, another 5 goes between 5 and 8.
    const auto posto = std::find_if(elenco.begin(), elenco.end(), [&](const dati::DocumentoRegistro& d) {
        return successivo(d.documento, nuovo.documento);
    });
    elenco.insert(posto, std::move(nuovo));
}

// The work files take only the records; the lines stay in memory with the lists.
std::vector<REC_DOCUMENTO> testate(const std::vector<dati::DocumentoRegistro>& documenti)
{
    std::vector<REC_DOCUMENTO> t;
    t.reserve(documenti.size());
    for (const dati::DocumentoRegistro& d : documenti)
        t.push_back(d.documento);
    return t;
}

// A register file as the run reads it: the register's folder (and what stands
// for it), or a self-invoice list.
struct FileDaLeggere {
    int sezione = 0;
    QString cartella;                                       // a sales register
    // Borrowed from the caller's Autofatture, which must outlive this entry; null means that the
    // register is read from disk.
    const std::vector<dati::DocumentoRegistro>* autofatture = nullptr; // sections 8 and 9
    QString deposito;
    std::int32_t codiceDeposito = 0;
};

// What runs on through the files of a section.
struct StatoSezione {
    // Grows as documents bring new rates, so a row's columns depend on the documents valued before
    // it.
    dati::ColonneAliquota colonne{};
    dati::IMPORTI_REGISTRO periodo;
    // The sums of the documents dated before the period.
    dati::IMPORTI_REGISTRO riporto;
    // Counts the documents before the period too: with four credit notes in January, a register
    // that starts in February numbers its first one 5.
    int contatore = 0;
};

// Holds only what is fixed for the whole run, the choice, the dates and the account; anything that
// changes from one document to the next is passed in, so one object serves all the sections.
class Calcolo {
public:
    Calcolo(int sezionale, double dal, double al, std::optional<double> conto)
        : m_sezionale(sezionale)
        , m_dal(dal)
        , m_al(al)
        , m_conto(conto)
    {
    }

    // A document of the file, in file order.
    void documento(const REC_DOCUMENTO& d, std::span<const REC_DETTAGLIO> righe, dati::FileRegistroVendite& file,
                   StatoSezione& stato)
    {
        // The sales registers arrive already cut at `al`, but the self-invoice lists were filtered
        // by whoever prepared them, so the limit is tested again here.
        if (d.DATA > m_al)
            return;
        const bool periodo = d.DATA >= m_dal;
        // Copied before IMPORTI_DOCUMENTO, which may claim a column for a rate of this very
        // document.
        const dati::ColonneAliquota prima = stato.colonne;
        const dati::Totali t = dati::TOTALI_REGISTRO_VENDITE(d, righe, m_conto);
        // Leaving here means that the document claims no column, takes no number and enters no
        // sum; its row stays in the list only to hold its place.
        if (periodo && m_conto && std::abs(t.totale) <= TOTALE_NULLO) {
            dati::RigaRegistroVendite saltata;
            saltata.documento = d;
            saltata.colonnePrima = prima;
            saltata.stampata = false;
            file.righe.push_back(std::move(saltata));
            return;
        }
        // Among the self-invoices only those from register 16 are negative, while in the credit
        // notes' section every document is.
        const bool negativo = file.sezione == dati::SEZIONE_NOTE_CREDITO
            || (file.sezione >= dati::SEZIONE_REVERSE_CHARGE && d.TIPO_ORIGINE == NOTA_CREDITO_FORNITORE);
        const dati::IMPORTI_REGISTRO importi = dati::IMPORTI_DOCUMENTO(t, negativo, stato.colonne);
        ++stato.contatore;
        // An earlier document leaves no row, yet by now it has claimed its columns, moved the
        // counter on and gone into the carried sums.
        if (!periodo) {
            stato.riporto.somma(importi);
            return;
        }
        stato.periodo.somma(importi);
        dati::RigaRegistroVendite riga;
        riga.documento = d;
        // The choice made by the user decides, not the section being read: the third credit note,
        // stored as number 120, shows "3" when section 7 is chosen alone and "120" when all
        // sections are printed.
        riga.numero = QString::number(m_sezionale == dati::SEZIONE_DEPOSITI || m_sezionale == dati::SEZIONE_NOTE_CREDITO
                                          ? stato.contatore
                                          : d.NUMERO);
        riga.importi = importi;
        riga.codiciEsenti = t.CODICI_ESENTI.trimmed();
        riga.colonnePrima = prima;
        file.righe.push_back(std::move(riga));
    }

    // The file's totals as they stand once its last document is counted.
    static void chiudi(dati::FileRegistroVendite& file, const StatoSezione& stato)
    {
        // These are the running sums of the section, not of the file alone: with 100 in the first
        // deposit and 50 in the second, the second file closes at 150.
        file.periodo = stato.periodo;
        file.riporto = stato.riporto;
        file.colonne = stato.colonne;
    }

private:
    int m_sezionale;
    double m_dal;
    double m_al;
    std::optional<double> m_conto;
};

// Whether the register of that folder of the year exists (an empty one prints
// its totals; a missing one nothing).
bool registroPresente(int anno, const QString& cartella)
{
    const QString cartellaAnno = files::joinPath(CARTELLA_BASE, QString::number(anno));
    return QFileInfo::exists(files::resolveCase(files::joinPath(files::joinPath(cartellaAnno, cartella), NOME_REGISTRO)));
}

std::vector<FileDaLeggere> fileDellaSezione(int sezione, const std::vector<REC_DITTA>& depositi,
                                            const dati::Autofatture& autofatture)
{
    // Only the deposits' section can have several files, or none when the list of deposits is
    // empty; the others give exactly one.
    std::vector<FileDaLeggere> file;
    if (sezione == dati::SEZIONE_DEPOSITI) {
        for (const REC_DITTA& d : depositi)
            file.push_back({sezione, CARTELLE_VENDITE[dati::SEZIONE_DEPOSITI] + QString::number(d.INTER1), nullptr,
                            d.RAGSOC.text().trimmed(), d.INTER1});
    } else if (sezione == dati::SEZIONE_REVERSE_CHARGE) {
        file.push_back({sezione, {}, &autofatture.ACQ_UISTI});
    } else if (sezione == dati::SEZIONE_INTRA_CEE) {
        file.push_back({sezione, {}, &autofatture.ACQ_UISTI_UE});
    } else {
        file.push_back({sezione, CARTELLE_VENDITE[sezione]});
    }
    return file;
}

} // namespace registro_vendite

namespace dati {

Autofatture PREPARA_AUTOFATTURE(int anno, const FiltroAutofatture& filtro)
{
    using namespace registro_vendite;
    std::vector<Registro> registri;
    for (std::int32_t tipo = PRIMO_ACQUISTO; tipo <= ULTIMO_ACQUISTO; ++tipo)
        registri.push_back({tipo, CARTELLE_ACQUISTI[tipo]});
    AreeFornitori aree;
    // Gives 0 both for a purchase that is no self-invoice and for one whose class the filter
    // leaves out, so the same function serves to select and to label.
    const auto classe = [&](const REC_DOCUMENTO& d) {
        const int c = SEZIONE_ACQUISTO(d, aree);
        return (c == AUTOFATTURA_REVERSE_CHARGE && filtro.reverseCharge) || (c == AUTOFATTURA_INTRA_CEE && filtro.intraCee)
            ? c
            : 0;
    };
    Autofatture a;
    PER_OGNI_DOCUMENTO(
        anno, registri,
        [&](const DocumentoRegistro& letto) {
            DocumentoRegistro d{letto.registro, letto.cartella, letto.documento, letto.righe};
            // Kept in the copy because the record must later tell by itself which register it came
            // from: the sign, the totals and the folder of its lines depend on it.
            d.documento.TIPO_ORIGINE = letto.registro;
            d.documento.DEPOSITO_ORIGINE = classe(letto.documento);
            // The filter below has already refused class 0, so what is not reverse charge is
            // intra-EU.
            inserisci(d.documento.DEPOSITO_ORIGINE == AUTOFATTURA_REVERSE_CHARGE ? a.ACQ_UISTI : a.ACQ_UISTI_UE,
                      std::move(d));
        },
        [&](const REC_DOCUMENTO& d) { return d.DATA >= filtro.dal && d.DATA <= filtro.al && classe(d) != 0; });
    // Both files are written whatever the filter took, so neither keeps the records of an earlier
    // run.
    ESEGUI_IN_UNITA(QStringLiteral("AUTOFATTURE"), [&] {
        files::writeRecords(FILE_TEMP(QStringLiteral("ACQ_UISTI.DAT")), testate(a.ACQ_UISTI));
        files::writeRecords(FILE_TEMP(QStringLiteral("ACQ_UISTI_UE.DAT")), testate(a.ACQ_UISTI_UE));
    });
    return a;
}

QString TITOLO_SEZIONE(int sezione)
{
    static const char* const titoli[ULTIMA_SEZIONE + 1] = {
        "TUTTI",
        "Fatture di Bolle Accompagnatorie (XAB)",
        "Fatture di DDT (non fiscale)",
        "Fatture Immediate",
        "Fatture accompagnatorie fiscali",
        "Fatture accompagn. NON fiscali SEDE",
        "Fatture accomp. NON fiscali FUORI SEDE",
        "Note di Credito",
        "Autofatture Reverse Charge",
        "Autofatture acquisti Intra CEE",
    };
    // A section outside the table takes the nearest title: -1 gives "TUTTI" and 12 the title of
    // section 9.
    return QString::fromLatin1(titoli[std::clamp(sezione, 0, ULTIMA_SEZIONE)]);
}

FiltroAutofatture AUTOFATTURE_DEL_SEZIONALE(int sezionale, double al)
{
    // The lower date stays at minus infinity, so the self-invoices before the period come along
    // and can be carried forward. For sections 1 to 7 both classes end up false and the lists come
    // out empty.
    FiltroAutofatture f;
    f.reverseCharge = sezionale == SEZIONALE_TUTTI || sezionale == SEZIONE_REVERSE_CHARGE;
    f.intraCee = sezionale == SEZIONALE_TUTTI || sezionale == SEZIONE_INTRA_CEE;
    f.al = al + 0.01;
    return f;
}

RegistroVendite CALCOLA_REGISTRO_VENDITE(int sezionale, double dal, double al, const Autofatture& autofatture,
                                         std::optional<double> conto)
{
    using namespace registro_vendite;
    RegistroVendite r;
    r.dal = dal;
    r.al = al;
    const int anno = files::dateFromDayCount(dal).year();
    const std::vector<REC_DITTA> depositi = CREA_ELENCO_MAGAZZINI();
    Calcolo calcolo(sezionale, dal, al, conto);
    const int primaSezione = sezionale == SEZIONALE_TUTTI ? 1 : sezionale;
    const int ultimaSezione = sezionale == SEZIONALE_TUTTI ? ULTIMA_SEZIONE : sezionale;
    for (int sezione = primaSezione; sezione <= ultimaSezione; ++sezione) {
        // New for each section and shared by its files: columns, sums and counter start afresh at
        // a section but run on from deposit to deposit.
        StatoSezione stato;
        for (const FileDaLeggere& f : fileDellaSezione(sezione, depositi, autofatture)) {
            FileRegistroVendite file;
            file.sezione = sezione;
            file.deposito = f.deposito;
            if (f.autofatture) {
                for (const DocumentoRegistro& d : *f.autofatture)
                    calcolo.documento(d.documento, d.righe, file, stato);
            } else {
                // Skipped before anything is added, so a missing register leaves no file in the
                // result, while one that exists without documents still closes with its totals.
                if (!registroPresente(anno, f.cartella))
                    continue;
                // Only the upper date is filtered: the documents before the period are needed for
                // the carried sums, the numbering and the columns.
                PER_OGNI_DOCUMENTO(
                    anno, {{sezione, f.cartella}},
                    [&](const DocumentoRegistro& d) {
                        // The record is labelled with its section on a copy, because
                        // TOTALI_REGISTRO_VENDITE tells sales from purchases by TIPO_ORIGINE.
                        REC_DOCUMENTO documento = d.documento;
                        documento.TIPO_ORIGINE = sezione;
                        if (sezione == SEZIONE_DEPOSITI)
                            documento.DEPOSITO_ORIGINE = f.codiceDeposito;
                        calcolo.documento(documento, d.righe, file, stato);
                    },
                    [al](const REC_DOCUMENTO& d) { return d.DATA <= al; });
            }
            Calcolo::chiudi(file, stato);
            r.file.push_back(std::move(file));
        }
    }
    return r;
}

Totali TOTALI_REGISTRO_VENDITE(const REC_DOCUMENTO& documento, std::span<const REC_DETTAGLIO> righe,
                               std::optional<double> conto)
{
    Totali t = conto ? TOTALI_DEL_DOCUMENTO_PERIODO(documento, righe, false, 0, *conto)
                     : TOTALI_DEL_DOCUMENTO(documento, righe, false);
    // The VAT the public administration pays itself is set apart, as the
    // settlement leaves it out of the VAT due; the taxable stays at its rate.
    if (documento.TIPO_ORIGINE < registro_vendite::PRIMO_ACQUISTO && documento.ESIGIBILITA_IVA.trimmedBytes() == "S") {
        // With 1000 taxable and 220 of VAT at one rate, the 220 is also entered as the share set
        // apart and the 1000 is untouched. The slots of the rates start at 1; slot 0 is left as it
        // was.
        for (int s = 1; s <= SLOT_ALIQUOTE; ++s)
            t.IVA_DETRAIBILE[s] = t.IVA_ALIQUOTA[s];
    }
    return t;
}

QString CARTELLA_RIGHE_REGISTRO(const REC_DOCUMENTO& documento)
{
    // Relies on TIPO_ORIGINE having been set to the register, as both register computations do on
    // their copies. Deposit 3 of register 6 gives the folder name of section 6 followed by "3".
    if (documento.TIPO_ORIGINE >= registro_vendite::PRIMO_ACQUISTO)
        return CARTELLE_ACQUISTI[documento.TIPO_ORIGINE];
    if (documento.TIPO_ORIGINE == SEZIONE_DEPOSITI)
        return CARTELLE_VENDITE[SEZIONE_DEPOSITI] + QString::number(documento.DEPOSITO_ORIGINE);
    return CARTELLE_VENDITE[documento.TIPO_ORIGINE];
}

} // namespace dati
