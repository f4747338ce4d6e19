/*
 * Builds the rows of a price list, carries stored prices into them and writes them back, with the
 * VAT and text conversions the forms show. Rows start in RIGHE_SENZA_PREZZI, receive a stored list
 * through RIPORTA_PREZZI and reach the disk through SCRIVI_LISTINO, which stamps the same settings
 * on every row. IMPOSTAZIONI_DELLA_RIGA can therefore read them back from a single row. Threshold
 * arrays hold bands 2 to 5 at indexes 0 to 3.
 */
#include "masterdata/UKIT_LISTINI.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_FORM.h"
#include "masterdata/UKIT_ARTICOLI.h"
#include "platform/files/RecordFile.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <string>

namespace listini {

ImpostazioniListino IMPOSTAZIONI_DELLA_RIGA(const REC_DETTAGLIO& riga)
{
    ImpostazioniListino impostazioni;
    for (int fascia = 2; fascia <= 5; ++fascia)
        impostazioni.soglie[fascia - 2] = SOGLIA(riga, fascia);
    impostazioni.sconto = riga.SCONTO_ANTICIPATO;
    impostazioni.fasciaSuTotale = riga.FASCIA_SU_TOTALE;
    return impostazioni;
}

std::array<double, 4> SOGLIE_CRESCENTI(const std::array<double, 4>& digitate)
{
    std::array<double, 4> soglie{SOGLIA_NON_USATA, SOGLIA_NON_USATA, SOGLIA_NON_USATA, SOGLIA_NON_USATA};
    double precedente = MINIMO_IMPOSTATO;
    // Typed values 10, 50, 40, 100 give 10, 50 and two unused bands: 40 is not above 50, so the
    // loop ends and 100 is never looked at.
    for (std::size_t i = 0; i < soglie.size() && digitate[i] > precedente; ++i)
        precedente = soglie[i] = digitate[i];
    return soglie;
}

double IVA_DEL_PREZZO(double netto, double aliquota, int decimali)
{
    return numeri::ARROTONDA(netto * aliquota / 100, decimali);
}

double PREZZO_CON_IVA(double netto, double aliquota, int decimali)
{
    // Only the VAT is rounded, the net price keeps its decimals: 1.005 at 22 percent with 2
    // decimals is 1.005 + 0.22 = 1.225.
    return netto + IVA_DEL_PREZZO(netto, aliquota, decimali);
}

int DECIMALI_IVA_MOSTRATA(int fascia)
{
    return fascia == 1 ? 3 : 2;
}

double PREZZO_NETTO(double lordo, double aliquota)
{
    // For example 12.20 at 22 percent is 12.20 / 122 x 100 = 10; at rate 0 the gross price comes
    // back, merely rounded.
    const long double netto = static_cast<long double>(lordo) / (100.0L + aliquota) * 100.0L;
    return numeri::ARROTONDA(static_cast<double>(netto), DECIMALI_PREZZO);
}

QString NOME_CLIENTE(const REC_DITTA& ditta)
{
    return UNISCI_TESTI({ditta.RAGSOC.text(), ditta.DENOM2.text(), ditta.LOCALI.text()});
}

QString MINUSCOLE_AZ(QString testo)
{
    for (QChar& c : testo) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return testo;
}

QString DESCRIZIONE_MINUSCOLA(const QString& descrizione)
{
    QString testo = MINUSCOLE_AZ(descrizione.trimmed());
    // Only the very first character is considered, so "12 VITI" becomes "12 viti" with no capital.
    if (!testo.isEmpty() && testo[0] >= u'a' && testo[0] <= u'z')
        testo[0] = QChar(testo[0].unicode() - ('a' - 'A'));
    return testo;
}

std::vector<REC_DETTAGLIO> RIGHE_SENZA_PREZZI()
{
    const std::vector<REC_ARTICOLO> articoli =
        files::RecordFile<REC_ARTICOLO>(FILE_CODIFICHE(), files::RecordFileBase::IfMissing::Create).readAll();
    const std::map<std::string, double> aliquote = ALIQUOTE_PER_CODICE();
    std::vector<REC_DETTAGLIO> righe;
    for (const REC_ARTICOLO& articolo : articoli) {
        if (articolo.TIPO_MOVIMENTO != 0)
            continue;
        REC_DETTAGLIO riga = dati::nuovo<REC_DETTAGLIO>();
        riga.ID = articolo.ID;
        riga.TIPO_ARTICOLO = articolo.TIPO_ARTICOLO;
        riga.CODICE.setBytes(articolo.CODICE.bytes());
        riga.DESCRIZIONE.setBytes(articolo.DESCRIZIONE.bytes());
        riga.UNITA_MISURA.setBytes(articolo.UNITA_MISURA.bytes());
        const std::vector<REC_DETTAGLIO> predefinita = files::readRecords<REC_DETTAGLIO>(FILE_DESCRIZIONE(articolo.ID));
        // Just the first record of the article's file counts; without one the row keeps the VAT
        // fields of a fresh record.
        if (!predefinita.empty()) {
            riga.CODICE_IVA.setBytes(predefinita.front().CODICE_IVA.bytes());
            const auto aliquota = aliquote.find(std::string(riga.CODICE_IVA.trimmedBytes()));
            riga.ALIQUOTA_IVA = aliquota == aliquote.end() ? 0 : aliquota->second;
        }
        dati::RIEMPI(riga);
        righe.push_back(riga);
    }
    return righe;
}

// The VAT fields and FASCIA_SU_TOTALE stay as they are.
void AZZERA_PREZZI(REC_DETTAGLIO& riga)
{
    for (int fascia = 2; fascia <= 5; ++fascia)
        SOGLIA(riga, fascia) = 0;
    riga.SCONTO_ANTICIPATO = 0;
    for (int fascia = 1; fascia <= 5; ++fascia)
        PREZZO(riga, fascia) = 0;
}

std::optional<REC_DETTAGLIO> RIPORTA_PREZZI(std::vector<REC_DETTAGLIO>& righe, const std::vector<REC_DETTAGLIO>& salvate,
                                            bool conIva)
{
    std::optional<REC_DETTAGLIO> prima;
    for (const REC_DETTAGLIO& salvata : salvate) {
        // When two stored rows share a code, both land in the same row and the later one's prices
        // remain.
        const auto riga = std::find_if(righe.begin(), righe.end(), [&](const REC_DETTAGLIO& r) {
            return r.CODICE.trimmedBytes() == salvata.CODICE.trimmedBytes();
        });
        if (riga == righe.end())
            continue;
        for (int fascia = 2; fascia <= 5; ++fascia)
            SOGLIA(*riga, fascia) = SOGLIA(salvata, fascia);
        riga->SCONTO_ANTICIPATO = salvata.SCONTO_ANTICIPATO;
        for (int fascia = 1; fascia <= 5; ++fascia)
            PREZZO(*riga, fascia) = PREZZO(salvata, fascia);
        // Otherwise the row keeps the VAT it already had, such as that of the article's default
        // line.
        if (conIva) {
            riga->CODICE_IVA.setBytes(salvata.CODICE_IVA.bytes());
            riga->ALIQUOTA_IVA = salvata.ALIQUOTA_IVA;
        }
        dati::RIEMPI(*riga);
        // The stored row is returned rather than the filled one, because FASCIA_SU_TOTALE is not
        // copied into the row and a form can get it only from here.
        if (!prima)
            prima = salvata;
    }
    return prima;
}

void SCRIVI_LISTINO(const QString& percorso, std::vector<REC_DETTAGLIO> righe, const ImpostazioniListino& impostazioni)
{
    // The settings replace whatever thresholds and discount the rows carried; `righe` is a copy,
    // so the caller's rows stay unchanged. An empty list stores no settings, as they live only in
    // the rows.
    for (REC_DETTAGLIO& riga : righe) {
        for (int fascia = 2; fascia <= 5; ++fascia)
            SOGLIA(riga, fascia) = impostazioni.soglie[fascia - 2];
        riga.SCONTO_ANTICIPATO = impostazioni.sconto;
        riga.FASCIA_SU_TOTALE = impostazioni.fasciaSuTotale;
        dati::RIEMPI(riga);
    }
    files::writeRecords(percorso, righe);
}

} // namespace listini
