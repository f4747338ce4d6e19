#include "einvoice/UNOTIFICHE_SDI.h"

#include "einvoice/USDI_CREAXML.h"
#include "einvoice/fatturapa/UFILE_SDI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_FATTURA_PA.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/URECORD.h"
#include "platform/files/Cp1252.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <memory>
#include <string_view>
#include <utility>

namespace {

// The year of a notification is 1953 plus the code of the fifth character of
// its progressive (the year letter: "A" 2018, "G" 2024).
constexpr int NOTIFICHE_ANNO_BASE = 1953;
constexpr qsizetype NOTIFICHE_CIFRE_PROGRESSIVO = 5;

enum class LettoreNotifiche {
    CASELLA_PEC,    // the copy saved from the message; a rejection deletes the document's files
    CARTELLA_TERZI, // the file moved from the exchange folder; a rejection deletes nothing
};

// A text as a record can hold it: characters Windows-1252 lacks become "?".
QString notificheRegistrabile(QString testo)
{
    for (QChar& c : testo) {
        if (!files::isCp1252Representable(c))
            c = QLatin1Char('?');
    }
    return testo;
}

// The bytes of an element's value: UTF-8 as the SDI writes them, Windows-1252
// when they are not UTF-8.
QString notificheTesto(const QByteArray& byte)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString testo = utf8.decode(byte);
    if (utf8.hasError())
        testo = files::fromCp1252(std::string_view(byte.constData(), static_cast<std::size_t>(byte.size())));
    return notificheRegistrabile(testo);
}

// A name as a line can show it: its control characters as "?".
QString notificheNomeMostrato(QString nome)
{
    for (QChar& c : nome) {
        if (c.unicode() < 32 || c.unicode() == 127)
            c = QLatin1Char('?');
    }
    return nome;
}

// The notification as one text: only the bytes of code 32 and above.
QByteArray notificheSenzaControlli(const QByteArray& contenuto)
{
    QByteArray testo;
    testo.reserve(contenuto.size());
    for (const char c : contenuto) {
        if (static_cast<unsigned char>(c) >= 32)
            testo.append(c);
    }
    return testo;
}

// The value of an element: from the end of its first opening tag to the first
// closing tag of the whole text; empty when either is missing or the closing
// one comes earlier. Cut to the field's capacity.
template <class Campo>
void notificheValore(Campo& campo, const QByteArray& testo, const char* elemento)
{
    const QByteArray apertura = QByteArray("<") + elemento + '>';
    const QByteArray chiusura = QByteArray("</") + elemento + '>';
    campo = QString();
    const qsizetype inizio = testo.indexOf(apertura);
    if (inizio < 0)
        return;
    const qsizetype da = inizio + apertura.size();
    const qsizetype fine = testo.indexOf(chiusura);
    if (fine < da)
        return;
    campo = notificheTesto(testo.mid(da, fine - da)).left(static_cast<qsizetype>(Campo::capacity));
}

// The entry of the history a notification makes.
REC_STATO_SDI notificheVoce(const QByteArray& contenuto, const QString& nome, const TipoNotificaSdi& tipo, double data)
{
    REC_STATO_SDI voce = dati::nuovo<REC_STATO_SDI>();
    voce.DATA = data;
    voce.CODICE_NOTIFICA = tipo.codice;
    voce.TESTO_STATO = tipo.testoStato;
    voce.ALLEGATO = notificheRegistrabile(nome).left(static_cast<qsizetype>(decltype(voce.ALLEGATO)::capacity));
    const QByteArray testo = notificheSenzaControlli(contenuto);
    notificheValore(voce.IDENTIFICATIVO_SDI, testo, "IdentificativoSdI");
    notificheValore(voce.NOME_FILE, testo, "NomeFile");
    notificheValore(voce.CODICE_ERRORE, testo, "Codice");
    notificheValore(voce.DESCRIZIONE, testo, "Descrizione");
    notificheValore(voce.NOTE_SDI, testo, "Note");
    if (testo.contains("<Suggerimento>"))
        notificheValore(voce.NOTE_SDI, testo, "Suggerimento");
    notificheValore(voce.ESITO, testo, "Esito");
    return voce;
}

struct DocumentoNotificato {
    QString cartella; // the register's folder in the year folder
    REC_DOCUMENTO documento;
};

// The document of the progressive in the year folder: the invoice registers,
// those of the deposits, then the credit notes, each in file order; the first
// whose progressive, trimmed, is the same text.
std::optional<DocumentoNotificato> notificheDocumento(const QString& progressivo)
{
    for (const dati::Registro& registro : dati::REGISTRI_FATTURE_SDI()) {
        const QString cartella = files::joinPath(CARTELLA_ANNO, registro.cartella);
        for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(files::joinPath(cartella, NOME_REGISTRO))) {
            if (d.PROGRESSIVO_INVIO.text().trimmed() == progressivo)
                return DocumentoNotificato{registro.cartella, d};
        }
    }
    return std::nullopt;
}

// The e-invoice files of the progressive in "_ELETTRONICHE": the company's
// IT<identifier>_<progressive>.XML and its ".P7M" twin, in any letter case.
QStringList notificheFileFattura(const QString& progressivo)
{
    const QString cartella = files::joinPath(CARTELLA_BASE, QStringLiteral("_ELETTRONICHE"));
    const QString xml = dati::NOME_FILE_FATTURA_PA(INTESTAZIONE, progressivo);
    const QString p7m = xml + QStringLiteral(".P7M");
    QStringList percorsi;
    if (!files::folderExists(cartella))
        return percorsi;
    for (const QString& nome : files::listFolder(cartella)) {
        if (nome.compare(xml, Qt::CaseInsensitive) == 0 || nome.compare(p7m, Qt::CaseInsensitive) == 0)
            percorsi << files::joinPath(cartella, nome);
    }
    return percorsi;
}

// The copy in the year's "SDI" folder, and for the exchange folder the file
// moved there: changes of the current unit of work.
void notificheSalvaCopia(const QString& copia, const QByteArray& contenuto, const QString& origine)
{
    files::writeBytes(copia, std::string_view(contenuto.constData(), static_cast<std::size_t>(contenuto.size())));
    if (!origine.isEmpty() && QFileInfo(origine).absoluteFilePath() != QFileInfo(files::resolveCase(copia)).absoluteFilePath())
        files::removeDataFile(origine);
}

QString notificheUnisci(const QStringList& parti)
{
    QStringList trimmed;
    for (const QString& parte : parti)
        trimmed << parte.trimmed();
    return trimmed.join(QLatin1Char(' '));
}

// The codes whose notifications name a transmission the SDI delivered or the
// customer answered: their identifier is the invoice's.
bool notificheConsegnata(const QString& codice)
{
    return codice == TIPO_NOTIFICA_SDI::RICEVUTA_CONSEGNA || codice == QLatin1String("NE")
        || codice == QLatin1String("EC") || codice == QLatin1String("DT");
}

// The SDI identifiers the document holds from a delivery or an outcome: that of
// its general data, and those of the receipts, outcomes and lapses of its
// history. Read inside the registration's unit of work, so that a receipt
// another workstation records meanwhile is seen.
QStringList notificheIdentificativiConsegna(const QString& cartellaRegistro, std::int32_t id)
{
    QStringList identificativi;
    const auto aggiungi = [&](const QString& identificativo) {
        if (!identificativo.trimmed().isEmpty())
            identificativi << identificativo.trimmed();
    };
    const QString generali = files::joinPath(cartellaRegistro, QString::number(id) + QStringLiteral(".DGD"));
    if (files::fileExists(generali)) {
        for (const REC_DATI_DOCUMENTO& d : files::readRecords<REC_DATI_DOCUMENTO>(generali)) {
            aggiungi(d.IDENTIFICATIVO_SDI.text());
            break;
        }
    }
    const QString storia = files::joinPath(cartellaRegistro, QString::number(id) + QStringLiteral(".SDI"));
    if (files::fileExists(storia)) {
        for (const REC_STATO_SDI& voce : files::readRecords<REC_STATO_SDI>(storia)) {
            if (notificheConsegnata(voce.CODICE_NOTIFICA.text().trimmed()))
                aggiungi(voce.IDENTIFICATIVO_SDI.text());
        }
    }
    return identificativi;
}

// The error of a discard of a file whose name the SDI has received before.
const QByteArray NOTIFICHE_NOME_DUPLICATO("00002");

// Whether one of the errors of a discard is "Nome file duplicato".
bool notificheNomeDuplicato(const QByteArray& testo)
{
    static const QByteArray apertura("<Codice>");
    static const QByteArray chiusura("</Codice>");
    for (qsizetype da = testo.indexOf(apertura); da >= 0; da = testo.indexOf(apertura, da)) {
        da += apertura.size();
        const qsizetype fine = testo.indexOf(chiusura, da);
        if (fine < 0)
            return false;
        if (testo.mid(da, fine - da).trimmed() == NOTIFICHE_NOME_DUPLICATO)
            return true;
    }
    return false;
}

// What a discard (an NS, an outcome EC02) is to the document its progressive finds.
enum class ScartoNotifica {
    NESSUNO,
    DEL_DOCUMENTO,        // the document's file refused: it is corrected and sent again
    ALTRO_INVIO,          // another transmission of the same file; the document was delivered
    ALTRO_INVIO_IN_CORSO, // another transmission of the same file; the document's own is under way
};

// A discard naming another identifier than the one the document holds from a
// delivery or an outcome is about another transmission of the same file. A
// discard for a duplicate name says a file of this very name reached the SDI
// before: that first copy is this document's, delivered or still on its way
// (the SDI discards a duplicate at once and delivers later), so the discard is
// never the document's, whether or not an identifier is held yet.
ScartoNotifica notificheScarto(const QString& codice, const REC_STATO_SDI& letta, const QByteArray& testo,
                               const QString& cartellaRegistro, std::int32_t id)
{
    if (!dati::RIFIUTO_SDI(codice, letta.ESITO.text()))
        return ScartoNotifica::NESSUNO;
    const QStringList identificativi = notificheIdentificativiConsegna(cartellaRegistro, id);
    if (!identificativi.isEmpty() && !identificativi.contains(letta.IDENTIFICATIVO_SDI.text()))
        return ScartoNotifica::ALTRO_INVIO;
    if (codice == TIPO_NOTIFICA_SDI::SCARTO && notificheNomeDuplicato(testo))
        return identificativi.isEmpty() ? ScartoNotifica::ALTRO_INVIO_IN_CORSO : ScartoNotifica::ALTRO_INVIO;
    return ScartoNotifica::DEL_DOCUMENTO;
}

// What a reader tells of a discard of another transmission.
QString notificheAvvisoAltroInvio(ScartoNotifica scarto)
{
    if (scarto == ScartoNotifica::ALTRO_INVIO)
        return QStringLiteral("SCARTATO UN ALTRO INVIO DELLO STESSO FILE, LA FATTURA RESTA CONSEGNATA");
    if (scarto == ScartoNotifica::ALTRO_INVIO_IN_CORSO)
        return QStringLiteral("SCARTATO UN ALTRO INVIO DELLO STESSO FILE, LA FATTURA RESTA INVIATA");
    return {};
}

// The registration both readers share: `origine` is the exchange folder's file
// moved into the year's "SDI" folder (empty for the mailbox reader).
NotificaRegistrata notificheRegistra(const QByteArray& contenuto, const QString& nome, const TipoNotificaSdi& tipo,
                                     double data, LettoreNotifiche lettore, const QString& origine)
{
    NotificaRegistrata esito;
    const qsizetype trattino = nome.indexOf(QLatin1Char('_'));
    if (!NOME_ALLEGATO_VALIDO(nome) || trattino < 0 || nome.size() - trattino - 1 < NOTIFICHE_CIFRE_PROGRESSIVO) {
        esito.ignorata = true;
        esito.riga = QStringLiteral("nome del file non valido: ") + notificheNomeMostrato(nome);
        return esito;
    }
    const QString progressivo = nome.mid(trattino + 1, NOTIFICHE_CIFRE_PROGRESSIVO);
    const int anno = NOTIFICHE_ANNO_BASE + progressivo.at(NOTIFICHE_CIFRE_PROGRESSIVO - 1).unicode();
    if (!IMPOSTA_ANNO(files::dayCountFromDate(QDate(anno, 1, 1)))) {
        esito.ignorata = true;
        esito.riga = QStringLiteral("anno non valido: ") + nome;
        return esito;
    }
    const QString cartellaSdi = files::joinPath(CARTELLA_ANNO, QStringLiteral("SDI"));
    files::ensureFolder(cartellaSdi);
    const QString copia = files::joinPath(cartellaSdi, nome);

    const REC_STATO_SDI voce = notificheVoce(contenuto, nome, tipo, data);
    const REC_STATO_SDI letta = dati::trimmed(voce);
    const QByteArray testo = notificheSenzaControlli(contenuto);
    const std::optional<DocumentoNotificato> trovato = notificheDocumento(progressivo);

    bool registrato = false;
    ScartoNotifica scarto = ScartoNotifica::NESSUNO;
    if (trovato) {
        const QString cartellaRegistro = files::joinPath(CARTELLA_ANNO, trovato->cartella);
        ESEGUI_IN_UNITA(QStringLiteral("Notifica Sdi ") + nome, [&] {
            scarto = notificheScarto(tipo.codice, letta, testo, cartellaRegistro, trovato->documento.ID);
            const bool altroInvio = !notificheAvvisoAltroInvio(scarto).isEmpty();
            dati::StatoFatturaElettronica stato;
            if (scarto == ScartoNotifica::DEL_DOCUMENTO)
                stato.progressivo = QString();
            // another transmission's discard is recorded and changes nothing of the document's state
            if (!altroInvio)
                stato.ultimoCodice = tipo.codice;
            stato.voce = voce;
            stato.voceSoloSeNuova = true;
            // a receipt without identifier never blanks the one known
            if (tipo.codice == TIPO_NOTIFICA_SDI::RICEVUTA_CONSEGNA && !letta.IDENTIFICATIVO_SDI.text().isEmpty())
                stato.identificativoSdi = letta.IDENTIFICATIVO_SDI.text();
            registrato = dati::REGISTRA_STATO_SDI(cartellaRegistro, trovato->documento, stato)
                == dati::EsitoStatoSdi::REGISTRATO;
            notificheSalvaCopia(copia, contenuto, origine);
            if (registrato && scarto == ScartoNotifica::DEL_DOCUMENTO && lettore == LettoreNotifiche::CASELLA_PEC) {
                for (const QString& percorso : notificheFileFattura(progressivo))
                    files::removeDataFile(percorso);
            }
        });
    } else {
        ESEGUI_IN_UNITA(QStringLiteral("Notifica Sdi ") + nome, [&] { notificheSalvaCopia(copia, contenuto, origine); });
    }

    if (!registrato) {
        esito.riga = QStringLiteral("NON TROVATA ??? fattura ")
            + notificheUnisci({nome, QStringLiteral("id."), letta.IDENTIFICATIVO_SDI.text(), letta.DESCRIZIONE.text(),
                               letta.NOTE_SDI.text(), letta.CODICE_ERRORE.text(), letta.ESITO.text()});
        return esito;
    }
    const REC_DOCUMENTO d = dati::trimmed(trovato->documento);
    esito.documentoTrovato = true;
    esito.cartellaRegistro = QLatin1Char('\\') + trovato->cartella;
    esito.documento = trovato->documento;
    esito.avviso = notificheAvvisoAltroInvio(scarto);
    esito.riga = tipo.testoStato.trimmed() + QStringLiteral(" fattura n.") + QString::number(d.NUMERO)
        + QStringLiteral(" del ") + files::formatDayCount(d.DATA) + QLatin1Char(' ') + d.RAGIONE_SOCIALE.text()
        + QLatin1Char(' ') + letta.IDENTIFICATIVO_SDI.text() + QLatin1Char(' ') + letta.DESCRIZIONE.text()
        + QLatin1Char(' ') + letta.NOTE_SDI.text();
    if (!esito.avviso.isEmpty())
        esito.riga = esito.avviso + QStringLiteral(": ") + esito.riga;
    else if (scarto == ScartoNotifica::DEL_DOCUMENTO && lettore == LettoreNotifiche::CASELLA_PEC)
        esito.riga = QStringLiteral("SCARTATA ") + letta.CODICE_ERRORE.text() + QLatin1Char(' ') + letta.ESITO.text()
            + QLatin1Char(' ') + esito.riga;
    return esito;
}

// The code of a notification's name: the markers of the table in its order,
// each sought in the upper-cased name or (`soloRcMaiuscolo`: all but "_RC_")
// in the name as given; the last one found wins.
std::optional<TipoNotificaSdi> notificheCodice(const QString& nome, bool soloRcMaiuscolo)
{
    const QString maiuscolo = nome.toUpper();
    std::optional<TipoNotificaSdi> trovato;
    for (const TipoNotificaSdi& tipo : TIPI_NOTIFICA_SDI()) {
        if (tipo.marcatore.isEmpty())
            continue;
        const bool maiuscole = !soloRcMaiuscolo || tipo.codice == TIPO_NOTIFICA_SDI::RICEVUTA_CONSEGNA;
        if ((maiuscole ? maiuscolo : nome).contains(tipo.marcatore))
            trovato = tipo;
    }
    return trovato;
}

// The SDI's messages in the namespaces of its two schemas: the flow of the
// public administration's invoices and that of the invoices to businesses and
// private customers.
const xmlChar* const NOTIFICHE_SPAZIO_PA = BAD_CAST "http://www.fatturapa.gov.it/sdi/messaggi/v1.0";
const xmlChar* const NOTIFICHE_SPAZIO_PRIVATI =
    BAD_CAST "http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fattura/messaggi/v1.0";

struct RadiceNotifica {
    const char* codice;
    const xmlChar* spazio;
    const char* radice;
};

// The root element of each code in each namespace whose schema has one: the
// businesses' flow names its rejection, failed delivery and metadata its own
// way and has no outcome, lapse of terms or attestation.
const RadiceNotifica NOTIFICHE_RADICI[] = {
    {"RC", NOTIFICHE_SPAZIO_PA, "RicevutaConsegna"},
    {"RC", NOTIFICHE_SPAZIO_PRIVATI, "RicevutaConsegna"},
    {"NS", NOTIFICHE_SPAZIO_PA, "NotificaScarto"},
    {"NS", NOTIFICHE_SPAZIO_PRIVATI, "RicevutaScarto"},
    {"MC", NOTIFICHE_SPAZIO_PA, "NotificaMancataConsegna"},
    {"MC", NOTIFICHE_SPAZIO_PRIVATI, "RicevutaImpossibilitaRecapito"},
    {"NE", NOTIFICHE_SPAZIO_PA, "NotificaEsito"},
    {"MT", NOTIFICHE_SPAZIO_PA, "MetadatiInvioFile"},
    {"MT", NOTIFICHE_SPAZIO_PRIVATI, "FileMetadati"},
    {"EC", NOTIFICHE_SPAZIO_PA, "NotificaEsitoCommittente"},
    {"SE", NOTIFICHE_SPAZIO_PA, "ScartoEsitoCommittente"},
    {"DT", NOTIFICHE_SPAZIO_PA, "NotificaDecorrenzaTermini"},
    {"AT", NOTIFICHE_SPAZIO_PA, "AttestazioneTrasmissioneFattura"},
};

bool notificheSpazioSdi(const xmlChar* spazio)
{
    return xmlStrEqual(spazio, NOTIFICHE_SPAZIO_PA) || xmlStrEqual(spazio, NOTIFICHE_SPAZIO_PRIVATI);
}

// The root element of the notification of a code in that namespace; empty for
// a code the namespace has not.
QString notificheRadice(const QString& codice, const xmlChar* spazio)
{
    for (const RadiceNotifica& r : NOTIFICHE_RADICI) {
        if (codice == QLatin1String(r.codice) && xmlStrEqual(spazio, r.spazio))
            return QLatin1String(r.radice);
    }
    return {};
}

// Why an identifier is none as its namespace's schema types it: a number in
// the public administration's flow, a text of up to 36 characters in the
// businesses'. Empty for a good one.
QString notificheIdentificativoNonValido(const QString& identificativo, const xmlChar* spazio)
{
    const bool numero = xmlStrEqual(spazio, NOTIFICHE_SPAZIO_PA);
    constexpr qsizetype LUNGHEZZA_IDENTIFICATIVO_PRIVATI = 36;
    bool valido = numero || identificativo.size() <= LUNGHEZZA_IDENTIFICATIVO_PRIVATI;
    for (const QChar c : identificativo) {
        if (numero ? (c < QLatin1Char('0') || c > QLatin1Char('9')) : (c.unicode() < 32 || c.unicode() == 127))
            valido = false;
    }
    if (valido)
        return {};
    return QStringLiteral("IdentificativoSdI non valido: ") + notificheNomeMostrato(identificativo);
}

struct NotificheLiberaTesto {
    void operator()(xmlChar* t) const { xmlFree(t); }
};

QString notificheNomeNodo(const xmlNode* nodo)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(nodo->name));
}

// The text of the root's first child element of that name; none when there is none.
std::optional<QString> notificheFiglio(const xmlNode* radice, const char* nome)
{
    for (const xmlNode* figlio = radice->children; figlio; figlio = figlio->next) {
        if (figlio->type != XML_ELEMENT_NODE || notificheNomeNodo(figlio) != QLatin1String(nome))
            continue;
        const std::unique_ptr<xmlChar, NotificheLiberaTesto> testo(xmlNodeGetContent(figlio));
        return testo ? QString::fromUtf8(reinterpret_cast<const char*>(testo.get())).trimmed() : QString();
    }
    return std::nullopt;
}

struct NotificheLiberaDocumento {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

// The date of the signature: the first "<xades:SigningTime>" value, read as
// YYYY-MM-DD; 0 when the tag is missing or the date does not read.
double notificheDataFirma(const QByteArray& contenuto)
{
    static const QByteArray etichetta("<xades:SigningTime>");
    const qsizetype inizio = contenuto.indexOf(etichetta);
    if (inizio < 0)
        return 0;
    const QByteArray valore = contenuto.mid(inizio + etichetta.size(), 10);
    if (valore.size() < 10 || valore.at(4) != '-' || valore.at(7) != '-')
        return 0;
    for (const int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (valore.at(i) < '0' || valore.at(i) > '9')
            return 0;
    }
    const QDate data(valore.left(4).toInt(), valore.mid(5, 2).toInt(), valore.mid(8, 2).toInt());
    if (!data.isValid())
        return 0;
    return files::dayCountFromDate(data);
}

} // namespace

QString CHIAVE_NOTIFICHE_SDI()
{
    return dati::IDENTIFICATIVO_AZIENDA(INTESTAZIONE).toUpper();
}

std::optional<TipoNotificaSdi> NOTIFICA_ALLEGATO_SDI(const QString& nomeAllegato)
{
    return notificheCodice(nomeAllegato, true);
}

std::optional<TipoNotificaSdi> NOTIFICA_FILE_TERZI_SDI(const QString& nomeFile)
{
    return notificheCodice(nomeFile, false);
}

QString NOTIFICA_NON_VALIDA_SDI(const QByteArray& contenuto, const QString& nomeAllegato, const TipoNotificaSdi& tipo)
{
    const qsizetype trattino = nomeAllegato.indexOf(QLatin1Char('_'));
    if (trattino < 0 || nomeAllegato.size() - trattino - 1 < NOTIFICHE_CIFRE_PROGRESSIVO)
        return QStringLiteral("nome del file non valido");
    if (contenuto.isEmpty() || contenuto.size() > INT_MAX)
        return QStringLiteral("non è un file XML ben formato");
    // no network, no entity substituted, no DTD read: a notification has none
    std::unique_ptr<xmlDoc, NotificheLiberaDocumento> documento(
        xmlReadMemory(contenuto.constData(), static_cast<int>(contenuto.size()), nullptr, nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!documento)
        return QStringLiteral("non è un file XML ben formato");
    if (documento->intSubset)
        return QStringLiteral("contiene una dichiarazione DOCTYPE");
    const xmlNode* radice = xmlDocGetRootElement(documento.get());
    if (!radice || !radice->ns || !notificheSpazioSdi(radice->ns->href))
        return QStringLiteral("non è un messaggio del Sdi");
    const QString attesa = notificheRadice(tipo.codice, radice->ns->href);
    if (attesa.isEmpty())
        return QStringLiteral("contiene ") + notificheNomeNodo(radice)
            + QStringLiteral(" in uno spazio dei nomi senza notifiche ") + tipo.codice;
    if (notificheNomeNodo(radice) != attesa)
        return QStringLiteral("contiene ") + notificheNomeNodo(radice) + QStringLiteral(" invece di ") + attesa;
    const std::optional<QString> identificativo = notificheFiglio(radice, "IdentificativoSdI");
    if (!identificativo || identificativo->isEmpty())
        return QStringLiteral("senza IdentificativoSdI");
    if (const QString motivo = notificheIdentificativoNonValido(*identificativo, radice->ns->href); !motivo.isEmpty())
        return motivo;
    const std::optional<QString> nomeFile = notificheFiglio(radice, "NomeFile");
    if (!nomeFile || nomeFile->isEmpty())
        return QStringLiteral("senza NomeFile");
    // the file the SDI answers about is the company's of the name's progressive, signed or not
    const QString progressivo = nomeAllegato.mid(trattino + 1, NOTIFICHE_CIFRE_PROGRESSIVO);
    const QString nostro = dati::NOME_FILE_FATTURA_PA(INTESTAZIONE, progressivo).section(QLatin1Char('.'), 0, 0);
    if (nomeFile->section(QLatin1Char('.'), 0, 0).compare(nostro, Qt::CaseInsensitive) != 0)
        return QStringLiteral("NomeFile ") + notificheNomeMostrato(*nomeFile) + QStringLiteral(" non è il file ") + nostro;
    return {};
}

NotificaRegistrata REGISTRA_NOTIFICA_SDI(const QByteArray& contenuto, const QString& nomeAllegato,
                                         const TipoNotificaSdi& tipo, double data)
{
    return notificheRegistra(contenuto, nomeAllegato, tipo, data, LettoreNotifiche::CASELLA_PEC, QString());
}

NotificaRegistrata REGISTRA_NOTIFICA_TERZI_SDI(const QString& percorso, const TipoNotificaSdi& tipo)
{
    const QString nome = QFileInfo(percorso).fileName().toUpper();
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly)) {
        NotificaRegistrata esito;
        esito.ignorata = true;
        esito.riga = QStringLiteral("file non leggibile: ") + notificheNomeMostrato(nome);
        return esito;
    }
    const QByteArray contenuto = file.readAll();
    file.close();
    return notificheRegistra(contenuto, nome, tipo, notificheDataFirma(contenuto), LettoreNotifiche::CARTELLA_TERZI,
                             percorso);
}

bool NOTIFICA_GIA_REGISTRATA_SDI(const QByteArray& contenuto, const QString& nomeAllegato, const TipoNotificaSdi& tipo)
{
    const qsizetype trattino = nomeAllegato.indexOf(QLatin1Char('_'));
    if (!NOME_ALLEGATO_VALIDO(nomeAllegato) || trattino < 0
        || nomeAllegato.size() - trattino - 1 < NOTIFICHE_CIFRE_PROGRESSIVO)
        return false;
    const QString progressivo = nomeAllegato.mid(trattino + 1, NOTIFICHE_CIFRE_PROGRESSIVO);
    const int anno = NOTIFICHE_ANNO_BASE + progressivo.at(NOTIFICHE_CIFRE_PROGRESSIVO - 1).unicode();
    if (!IMPOSTA_ANNO(files::dayCountFromDate(QDate(anno, 1, 1))))
        return false;
    const REC_STATO_SDI voce = notificheVoce(contenuto, nomeAllegato, tipo, 0);
    const auto registrataNellaStoria = [&](const QString& cartella, std::int32_t id) {
        const QString storia = files::joinPath(cartella, QString::number(id) + QStringLiteral(".SDI"));
        if (!files::fileExists(storia))
            return false;
        for (const REC_STATO_SDI& registrata : files::readRecords<REC_STATO_SDI>(storia)) {
            if (dati::VOCI_SDI_UGUALI(registrata, voce))
                return true;
        }
        return false;
    };
    if (const std::optional<DocumentoNotificato> trovato = notificheDocumento(progressivo))
        return registrataNellaStoria(files::joinPath(CARTELLA_ANNO, trovato->cartella), trovato->documento.ID);
    for (const dati::Registro& registro : dati::REGISTRI_FATTURE_SDI()) {
        const QString cartella = files::joinPath(CARTELLA_ANNO, registro.cartella);
        for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(files::joinPath(cartella, NOME_REGISTRO))) {
            if (registrataNellaStoria(cartella, d.ID))
                return true;
        }
    }
    return false;
}
