/*
 * Finds and deletes document headers by id and turns the stored codes for sending state, VAT and
 * payment mode into Italian text. The find leaves its result in DOCUMENTO_TROVATO, the delete its
 * last record read in DOCUMENTO_LETTO. The text functions touch no shared state and answer an
 * unknown code with an empty string.
 */
#include "UGLOBALI_DOCUMENTI.h"

void AZZERA_DOCUMENTO(REC_DOCUMENTO& r) { dati::AZZERA(r); }
void RIEMPI_SPAZI_DOCUMENTO(REC_DOCUMENTO& r) { dati::RIEMPI(r); }
void TOGLI_SPAZI_DOCUMENTO(REC_DOCUMENTO& r) { dati::TOGLI(r); }
void AZZERA_DATI_DOCUMENTO(REC_DATI_DOCUMENTO& r) { dati::AZZERA(r); }
void RIEMPI_SPAZI_DATI_DOCUMENTO(REC_DATI_DOCUMENTO& r) { dati::RIEMPI(r); }
void TOGLI_SPAZI_DATI_DOCUMENTO(REC_DATI_DOCUMENTO& r) { dati::TOGLI(r); }

bool CERCA_DOCUMENTO_PER_ID(std::int32_t id, const QString& registro, std::int32_t& posizione)
{
    return dati::applicaScansione(dati::scandisciPerId<REC_DOCUMENTO>(registro, id), DOCUMENTO_TROVATO, &posizione);
}

void CANCELLA_DOCUMENTO_PER_ID(std::int32_t id, const QString& registro)
{
    const auto esito = dati::cancellaPerId<REC_DOCUMENTO>(registro, id);
    // DOCUMENTO_LETTO changes only if the deletion read at least one record.
    if (esito.ultimoLetto)
        DOCUMENTO_LETTO = *esito.ultimoLetto;
}

QString STATO_INVIO::TESTO(std::int32_t stato)
{
    // STATO_DOCUMENTO also holds values outside this list, such as COPIA_STAMPA (-1000), which
    // give an empty text.
    switch (stato) {
    case DA_INVIARE: return QStringLiteral("da inviare");
    case MAIL: return QStringLiteral("inviate per mail");
    case POSTA: return QStringLiteral("inviate per posta");
    case A_MANO: return QStringLiteral("consegnate a mano");
    case ELETTRONICA: return QStringLiteral("fatture elettroniche");
    default: return {};
    }
}

QString ESIGIBILITA_IVA::TESTO(char codice)
{
    switch (codice) {
    case IMMEDIATA: return QStringLiteral("Immediata");
    case SPLIT: return QStringLiteral("Split payment");
    case REVERSE: return QStringLiteral("Reverse Charge");
    default: return {};
    }
}

namespace {
// The position is the payment mode: CARTA_CREDITO is 5 and finds "carta credito". A new mode needs
// an entry at the same place in both tables, and the upper bound ALTRO in both functions must
// follow the last one.
const char* const kScelta[] = {"cassa",   "bonifico", "ri.ba.",   "RID",      "paypal",
                               "carta credito", "assegno", "Bancomat", "Ricarica", "Altro"};
const char* const kStampa[] = {" cassa ",   " bonifico ", " ri.ba. ",  " RID ",      " paypal ",
                               " carta credito ", " assegno ", " bancomat ", " ricarica ", " altro "};
} // namespace

QString MODALITA_PAGAMENTO::TESTO_SCELTA(std::int32_t modalita)
{
    // The range is checked before indexing: -1 or 10 would read outside the table.
    return modalita >= 0 && modalita <= ALTRO ? QString::fromLatin1(kScelta[modalita]) : QString();
}

QString MODALITA_PAGAMENTO::TESTO_STAMPA(std::int32_t modalita)
{
    return modalita >= 0 && modalita <= ALTRO ? QString::fromLatin1(kStampa[modalita]) : QString();
}
