#include "UFATTURE_FORNITORI.h"

#include "ULETTORE_FATTURA_XML.h"
#include "URICEZIONI_SDI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"

#include "platform/files/Cp1252.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QDate>

#include <algorithm>

#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace {

// Windows-1252 bytes of a received text, "?" for what the code page cannot hold.
std::string ff_cp1252(const QString& testo)
{
    std::string r;
    r.reserve(static_cast<std::size_t>(testo.size()));
    for (const QChar c : testo) {
        if (c.isHighSurrogate())
            continue;
        const auto b = files::cp1252Byte(c);
        r += b ? *b : '?';
    }
    return r;
}

template <std::size_t N>
void ff_metti(ShortString<N>& campo, const QString& testo)
{
    campo.setBytes(ff_cp1252(testo));
}

// A date written YYYY-MM-DD (the first ten characters), or nothing.
std::optional<double> ff_dataIso(const QString& testo)
{
    const QDate d = QDate::fromString(testo.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return std::nullopt;
    return files::dayCountFromDate(d);
}

// A number with "." as its decimal point; what cannot be read is 0.
double ff_numero(const QString& testo)
{
    bool ok = false;
    const double v = testo.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

} // namespace

QString TESTO_SENZA_ENTITA_XML(const QString& testo)
{
    if (!testo.contains(QLatin1Char('&')))
        return testo;
    QString r;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const qsizetype fine = testo.at(i) == QLatin1Char('&') ? testo.indexOf(QLatin1Char(';'), i) : -1;
        if (fine < 0 || fine - i > 10) {
            r += testo.at(i);
            continue;
        }
        const QString nome = testo.mid(i + 1, fine - i - 1);
        QString sostituto;
        if (nome == QLatin1String("amp"))
            sostituto = QStringLiteral("&");
        else if (nome == QLatin1String("lt"))
            sostituto = QStringLiteral("<");
        else if (nome == QLatin1String("gt"))
            sostituto = QStringLiteral(">");
        else if (nome == QLatin1String("quot"))
            sostituto = QStringLiteral("\"");
        else if (nome == QLatin1String("apos"))
            sostituto = QStringLiteral("'");
        else if (nome.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const uint codice = nome.startsWith(QLatin1String("#x")) ? nome.mid(2).toUInt(&ok, 16) : nome.mid(1).toUInt(&ok);
            if (ok && codice > 0 && codice < 0x110000)
                sostituto = QString::fromUcs4(reinterpret_cast<const char32_t*>(&codice), 1);
        }
        if (sostituto.isEmpty()) {
            r += testo.at(i);
            continue;
        }
        r += sostituto;
        i = fine;
    }
    return r;
}

namespace {

// The text between the first "<tag>" and the first "</tag>" after it (or the
// end), its entities resolved; nothing without the tag.
std::optional<QString> ff_valore(const QString& testo, const QString& tag)
{
    const auto valore = VALORE_ELEMENTO_XML(testo, tag, true);
    if (!valore)
        return std::nullopt;
    return TESTO_SENZA_ENTITA_XML(*valore);
}

QString ff_nomeFile(const QString& percorso)
{
    return percorso.section(QLatin1Char('/'), -1);
}

// "*.XML.*": a name holding ".XML" at its end or followed by a dot, any case.
bool ff_eFatturaXml(const QString& nome)
{
    const QString maiuscolo = nome.toUpper();
    for (qsizetype i = maiuscolo.indexOf(QLatin1String(".XML")); i >= 0;
         i = maiuscolo.indexOf(QLatin1String(".XML"), i + 1)) {
        const qsizetype dopo = i + 4;
        if (dopo == maiuscolo.size() || maiuscolo.at(dopo) == QLatin1Char('.'))
            return true;
    }
    return false;
}

} // namespace

QStringList ELENCO_FATTURE_FORNITORI(const QString& cartella, QChar filtro, double dal, double al)
{
    QStringList saltati;
    std::vector<REC_DITTA> elenco;
    std::vector<QString> nomi;
    const QString cartellaSuDisco = files::resolveCase(cartella);
    const QStringList nomiCartella = files::listFolder(cartellaSuDisco);
    for (const QString& nome : nomiCartella) {
        if (!ff_eFatturaXml(nome))
            continue;
        const QString maiuscolo = nome.toUpper();
        if (maiuscolo == QLatin1String("TEMP1.XML") || maiuscolo == QLatin1String("TEMP2.XML"))
            continue;
        const QString percorso = files::joinPath(cartellaSuDisco, nome);
        QString testo;
        try {
            testo = LEGGI_FATTURA_XML(percorso);
        } catch (const dati::FatturaNonLeggibile& e) {
            saltati << QStringLiteral("%1: %2").arg(nome, e.messaggio());
            continue;
        }
        const qsizetype tagData = testo.indexOf(QLatin1String("<Data>"));
        if (tagData < 0)
            continue;
        const auto data = ff_dataIso(testo.mid(tagData + 6, 10));
        if (!data) {
            saltati << QStringLiteral("%1: data del documento non valida (%2)").arg(nome, testo.mid(tagData + 6, 10));
            continue;
        }
        REC_DITTA r;
        AZZERA_DITTA(r);
        ff_metti(r.ANNOTA, percorso);
        r.DOUBL1 = *data;
        r.PROVIN.setBytes({});
        if (const auto tipo = ff_valore(testo, QStringLiteral("TipoDocumento")))
            ff_metti(r.PROVIN, tipo->mid(2));
        // the credit notes, plain and simplified; TD24 (a deferred invoice) and
        // TD28 share their second digit and are invoices
        const QString tipoDocumento = r.PROVIN.text();
        const bool notaDiCredito = tipoDocumento == QLatin1String("04") || tipoDocumento == QLatin1String("08");
        const bool tenuto = filtro == QLatin1Char('N') ? notaDiCredito : filtro == QLatin1Char('F') ? !notaDiCredito : true;
        const bool nelPeriodo = *data >= dal && *data <= al + 1;
        if (filtro != QLatin1Char('T') && !(tenuto && nelPeriodo))
            continue;
        ff_metti(r.CODFIS, ff_valore(testo, QStringLiteral("Numero")).value_or(QString()));
        ff_metti(r.RAGSOC, ff_valore(testo, QStringLiteral("Denominazione")).value_or(QString()));
        ff_metti(r.PARIVA, ff_valore(testo, QStringLiteral("Nome")).value_or(QString()));
        ff_metti(r.DENOM2, ff_valore(testo, QStringLiteral("Cognome")).value_or(QString()));
        r.DOUBL2 = ff_numero(ff_valore(testo, QStringLiteral("ImportoPagamento")).value_or(QString()));
        elenco.push_back(r);
        nomi.push_back(nome);
    }
    const RicezioniSdi ricezioni(cartellaSuDisco, nomiCartella);
    for (std::size_t i = 0; i < elenco.size(); ++i) {
        REC_DITTA& r = elenco[i];
        const RicezioniSdi::Ricezione ricezione = ricezioni.DELLA_FATTURA(nomi[i]);
        r.LOCALI.setBytes(std::string(58, ' '));
        if (!ricezione.identificativo.isEmpty()) {
            ff_metti(r.LOCALI, ricezione.identificativo);
            r.LOCALI.fillBlanks();
        }
        r.DOUBL3 = ricezione.data;
        RIEMPI_SPAZI_DITTA(r);
        r.ID = static_cast<std::int32_t>(i + 1);
    }
    ESEGUI_IN_UNITA(QStringLiteral("Elenco delle fatture dei fornitori"),
                    [&] { files::writeRecords(PERCORSO_ELENCO_FATTURE(), elenco); });
    return saltati;
}

namespace {

// A conversion that cannot go on: the Italian reason, without the file's name.
class FfConversioneFallita : public dati::FatturaNonLeggibile {
public:
    using dati::FatturaNonLeggibile::FatturaNonLeggibile;
};

// What one conversion builds before anything is written.
struct FfConsegna {
    REC_DOCUMENTO documento;
    REC_DATI_DOCUMENTO dati;
    REC_DETTAGLIO riga;
    REC_TABELLA tabella;
    std::vector<REC_DETTAGLIO> righe;
    std::vector<REC_TABELLA> ddt;
    // The supplier given as a person: its name and surname as read.
    QString nomePersona;
    QString cognomePersona;
    bool denominazione = false;
};

QString ff_nomeQualificato(const xmlNode* nodo)
{
    const QString nome = QString::fromUtf8(reinterpret_cast<const char*>(nodo->name));
    if (nodo->ns && nodo->ns->prefix)
        return QString::fromUtf8(reinterpret_cast<const char*>(nodo->ns->prefix)) + QLatin1Char(':') + nome;
    return nome;
}

// An element holding only text (one or more text pieces, no element).
bool ff_soloTesto(const xmlNode* nodo)
{
    if (!nodo->children)
        return false;
    for (const xmlNode* figlio = nodo->children; figlio; figlio = figlio->next)
        if (figlio->type != XML_TEXT_NODE && figlio->type != XML_CDATA_SECTION_NODE)
            return false;
    return true;
}

QString ff_testoDi(const xmlNode* nodo)
{
    xmlChar* contenuto = xmlNodeGetContent(nodo);
    const QString testo = QString::fromUtf8(reinterpret_cast<const char*>(contenuto));
    xmlFree(contenuto);
    return testo;
}

double ff_data(const QString& elemento, const QString& testo)
{
    const auto data = ff_dataIso(testo);
    if (!data || testo.trimmed().size() < 10)
        throw FfConversioneFallita(QStringLiteral("Data non valida nell'elemento %1: \"%2\"").arg(elemento, testo));
    return *data;
}

std::int32_t ff_intero(const QString& elemento, const QString& testo)
{
    bool ok = false;
    const int valore = testo.trimmed().toInt(&ok);
    if (!ok)
        throw FfConversioneFallita(QStringLiteral("Numero intero non valido nell'elemento %1: \"%2\"").arg(elemento, testo));
    return valore;
}

// Completes the line being read: its DDT reference (the last matching one), its
// texts filled with blanks, quantity 1 when missing; appended to the lines.
void SCRIVI_RIGA_FATTURA(FfConsegna& c)
{
    REC_DETTAGLIO& riga = c.riga;
    for (const REC_TABELLA& t : c.ddt) {
        if (t.ID == riga.NUMERO_DOC_ORIGINE) {
            const QString origine = QStringLiteral("DDT n. ") + t.STR200.text() + QStringLiteral(" del ") +
                                    files::formatDayCount(t.DOUBL[0]);
            ff_metti(riga.ORIGINE, origine.left(50));
        }
    }
    RIEMPI_SPAZI_DETTAGLIO(riga);
    if (riga.QUANTITA < 0.000001)
        riga.QUANTITA = 1;
    c.righe.push_back(riga);
}

// Stores the value of a text element by the walk state.
void ff_memorizza(FfConsegna& c, const QString& e, const QString& testo)
{
    REC_DOCUMENTO& d = c.documento;
    REC_DATI_DOCUMENTO& g = c.dati;
    REC_DETTAGLIO& r = c.riga;
    switch (STATO_LETTURA) {
    case 1:
        if (e == QLatin1String("IdPaese"))
            ff_metti(d.PAESE_IVA, testo);
        else if (e == QLatin1String("IdCodice"))
            ff_metti(d.PARTITA_IVA, testo);
        else if (e == QLatin1String("Denominazione")) {
            ff_metti(d.RAGIONE_SOCIALE, testo);
            c.denominazione = true;
        } else if (e == QLatin1String("Nome")) {
            ff_metti(g.NOME, testo);
            c.nomePersona = testo;
        } else if (e == QLatin1String("Cognome")) {
            ff_metti(g.COGNOME, testo);
            c.cognomePersona = testo;
        } else if (e == QLatin1String("Indirizzo"))
            ff_metti(g.INDIRIZZO, testo);
        else if (e == QLatin1String("NumeroCivico"))
            ff_metti(g.NUMERO_CIVICO, testo);
        else if (e == QLatin1String("CAP"))
            ff_metti(g.CAP, testo);
        else if (e == QLatin1String("Comune"))
            ff_metti(g.LOCALITA, testo);
        else if (e == QLatin1String("Provincia"))
            ff_metti(g.PROVINCIA, testo);
        else if (e == QLatin1String("Nazione")) {
            ff_metti(g.NAZIONE, testo);
            STATO_LETTURA = 2;
        }
        return;
    case 3:
        if (e == QLatin1String("TipoDocumento"))
            d.TIPO = testo == QLatin1String("TD04") ? 99 : 98;
        else if (e == QLatin1String("Data"))
            d.DATA_RIFERIMENTO = ff_data(e, testo);
        else if (e == QLatin1String("Numero")) {
            ff_metti(d.RIFERIMENTO, testo);
            STATO_LETTURA = 4;
        }
        break;
    case 4:
        break;
    case 5:
        if (e == QLatin1String("ImportoRitenuta"))
            g.SCONTO_A = ff_numero(testo);
        break;
    case 6:
        if (e == QLatin1String("NumeroDDT"))
            ff_metti(c.tabella.STR200, testo);
        else if (e == QLatin1String("DataDDT"))
            c.tabella.DOUBL[0] = ff_data(e, testo);
        else if (e == QLatin1String("RiferimentoNumeroLinea")) {
            c.tabella.ID = ff_intero(e, testo);
            c.ddt.push_back(c.tabella);
        }
        break;
    case 7:
        if (e == QLatin1String("NumeroLinea"))
            r.NUMERO_DOC_ORIGINE = ff_intero(e, testo);
        else if (e == QLatin1String("CodiceValore"))
            ff_metti(r.CODICE, testo);
        else if (e == QLatin1String("Descrizione"))
            ff_metti(r.DESCRIZIONE, testo);
        else if (e == QLatin1String("Quantita"))
            r.QUANTITA = ff_numero(testo);
        else if (e == QLatin1String("UnitaMisura"))
            ff_metti(r.UNITA_MISURA, testo);
        else if (e == QLatin1String("PrezzoUnitario"))
            r.PREZZO = ff_numero(testo);
        else if (e == QLatin1String("Percentuale")) {
            if (r.SCONTO1 > 0)
                r.SCONTO2 = ff_numero(testo);
            else
                r.SCONTO1 = ff_numero(testo);
        } else if (e == QLatin1String("AliquotaIVA"))
            r.ALIQUOTA_IVA = ff_numero(testo);
        else if (e == QLatin1String("Natura"))
            ff_metti(r.NATURA, testo);
        else if (e == QLatin1String("RiferimentoTesto"))
            ff_metti(r.LOTTO, testo);
        else if (e == QLatin1String("RiferimentoData"))
            r.SCADENZA_LOTTO = ff_data(e, testo);
        return;
    case 8:
        if (e == QLatin1String("EsigibilitaIVA"))
            ff_metti(d.ESIGIBILITA_IVA, testo);
        else if (e == QLatin1String("DataScadenzaPagamento"))
            d.DATA_SCADENZA = ff_data(e, testo);
        return;
    default:
        return;
    }
    // States 3 to 6: the amount of the document's discount or surcharge.
    if (e == QLatin1String("Importo"))
        d.VALORE_ELENCO = ff_numero(testo);
}

// Walks an element of the invoice and its children in document order.
void LEGGI_NODO_FATTURA(FfConsegna& c, const xmlNode* nodo)
{
    if (nodo->type != XML_ELEMENT_NODE)
        return;
    const QString e = ff_nomeQualificato(nodo);
    if (e == QLatin1String("CedentePrestatore"))
        STATO_LETTURA = 1;
    else if (e == QLatin1String("FatturaElettronicaBody")) {
        if (STATO_LETTURA == 7)
            SCRIVI_RIGA_FATTURA(c); // a body that ended without its summary keeps its last line
        STATO_LETTURA = 3;
    }
    else if (e == QLatin1String("DatiRitenuta"))
        STATO_LETTURA = 5;
    else if (e == QLatin1String("DatiDDT"))
        STATO_LETTURA = 6;
    else if (e == QLatin1String("DettaglioLinee")) {
        if (STATO_LETTURA == 7)
            SCRIVI_RIGA_FATTURA(c);
        AZZERA_DETTAGLIO(c.riga);
        STATO_LETTURA = 7;
    } else if (e == QLatin1String("DatiRiepilogo")) {
        if (STATO_LETTURA == 7)
            SCRIVI_RIGA_FATTURA(c);
        STATO_LETTURA = 8;
    }
    if (ff_soloTesto(nodo)) {
        ff_memorizza(c, e, ff_testoDi(nodo));
        return;
    }
    for (const xmlNode* figlio = nodo->children; figlio; figlio = figlio->next)
        LEGGI_NODO_FATTURA(c, figlio);
}

struct FfLiberaDocumento {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

// The invoice's text under its root element, as the viewer files hold it.
QByteArray ff_documentoCompleto(const QString& testo)
{
    const QString radice = testo.contains(QLatin1String("<FormatoTrasmissione>FPA12")) ? QStringLiteral("FPA12")
                                                                                       : QStringLiteral("FPR12");
    return (QStringLiteral("<p:FatturaElettronica versione=\"%1\" "
                           "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\">"
                           "<FatturaElettronicaHeader>")
                .arg(radice) +
            testo)
        .toUtf8();
}

FfConsegna ff_converti(const QString& percorso)
{
    FfConsegna c;
    STATO_LETTURA = 0;
    AZZERA_DOCUMENTO(c.documento);
    AZZERA_DATI_DOCUMENTO(c.dati);
    AZZERA_TABELLA(c.tabella);
    c.riga = DETTAGLIO;
    const QString testo = LEGGI_FATTURA_XML(percorso);
    SCRIVI_XML_VISUALIZZAZIONE(testo);
    const QByteArray xml = ff_documentoCompleto(testo);
    // No network, no external entity or DTD: a received file is a stranger's.
    xmlResetLastError();
    std::unique_ptr<xmlDoc, FfLiberaDocumento> doc(
        xmlReadMemory(xml.constData(), static_cast<int>(xml.size()), nullptr, "UTF-8", XML_PARSE_NONET | XML_PARSE_NOERROR |
                                                                                            XML_PARSE_NOWARNING));
    if (!doc) {
        const xmlError* errore = xmlGetLastError();
        throw FfConversioneFallita(QStringLiteral("il testo non e` un XML leggibile: %1")
                                       .arg(errore && errore->message
                                                ? QString::fromUtf8(errore->message).trimmed()
                                                : QStringLiteral("errore sconosciuto")));
    }
    LEGGI_NODO_FATTURA(c, xmlDocGetRootElement(doc.get()));
    if (STATO_LETTURA == 7)
        SCRIVI_RIGA_FATTURA(c); // the last body ended without its summary: its last line is kept
    if (!c.denominazione && (!c.nomePersona.isEmpty() || !c.cognomePersona.isEmpty()))
        ff_metti(c.documento.RAGIONE_SOCIALE, (c.cognomePersona + QLatin1Char(' ') + c.nomePersona).trimmed());
    c.documento.ID = 1;
    return c;
}

} // namespace

bool XML_A_DOCUMENTO(const QString& percorso, QString& errore)
{
    const int statoPrima = STATO_LETTURA;
    try {
        FfConsegna c;
        // The viewer files, the reader's work file and the hand-over: all or none.
        ESEGUI_IN_UNITA(QStringLiteral("Conversione della fattura %1").arg(ff_nomeFile(percorso)), [&] {
            c = ff_converti(percorso);
            files::writeRecords(FILE_TEMP(QStringLiteral("1.DTT")), c.righe);
            files::writeRecords(FILE_TEMP(QStringLiteral("DDT.TAB")), c.ddt);
            files::writeRecords(FILE_TEMP(QStringLiteral("APPELE.DAT")), std::vector<REC_DOCUMENTO>{c.documento});
            files::writeRecords(FILE_TEMP(QStringLiteral("1.DGD")), std::vector<REC_DATI_DOCUMENTO>{c.dati});
        });
        DOCUMENTO_LETTO = c.documento;
        DATI_DOCUMENTO = c.dati;
        DETTAGLIO = c.riga;
        TABELLA_LETTA = c.tabella;
        return true;
    } catch (const FfConversioneFallita& e) {
        errore = QStringLiteral("Fattura %1: %2").arg(ff_nomeFile(percorso), e.messaggio());
    } catch (const dati::FatturaNonLeggibile& e) {
        errore = e.messaggio();
    } catch (const files::FileError& e) {
        errore = MESSAGGIO_ERRORE_DATI(e);
    }
    STATO_LETTURA = statoPrima;
    return false;
}

QString PERCORSO_ELENCO_FATTURE()
{
    return FILE_TEMP(QStringLiteral("ELENCO.XML"));
}

void AVVISA_FATTURE_SALTATE(const QStringList& saltate)
{
    if (!saltate.isEmpty())
        ui::information(QStringLiteral("Questi file non sono stati elencati:\n") + saltate.join(QLatin1Char('\n')));
}

std::optional<REC_DITTA> SCEGLI_FATTURA_DA_REGISTRARE(QChar filtro)
{
    QStringList saltate;
    bool elencate = false;
    {
        const ui::WaitCursor attesa;
        elencate = OPERAZIONE_PROTETTA([&] {
            files::writeRecords(PERCORSO_ELENCO_FATTURE(), std::vector<REC_DITTA>{});
            saltate = ELENCO_FATTURE_FORNITORI(files::joinPath(CARTELLA_BASE, QStringLiteral("SDI_DA_REGISTRARE")),
                                               filtro, files::dayCountFromDate(QDate(2000, 1, 1)),
                                               files::dayCountFromDate(QDate::currentDate()));
        });
    }
    AVVISA_FATTURE_SALTATE(saltate);
    std::optional<REC_DITTA> scelta;
    if (elencate && SCEGLI_DA_ELENCO(PERCORSO_ELENCO_FATTURE()) && ID_SCELTO >= 0) {
        OPERAZIONE_PROTETTA([&] {
            std::int32_t posizione = 0;
            if (CERCA_DITTA_PER_ID(ID_SCELTO, PERCORSO_ELENCO_FATTURE(), posizione))
                scelta = DITTA;
        });
    }
    return scelta;
}

QString NOME_FILE_FATTURA(const REC_DITTA& fattura)
{
    const QString percorso = fattura.ANNOTA.text().trimmed();
    return percorso.mid(std::max(percorso.lastIndexOf(QLatin1Char('/')), percorso.lastIndexOf(QLatin1Char('\\'))) + 1);
}

QStringList VOCI_FORMATO_FATTURA()
{
    return {QStringLiteral("Agenzia Entrate"), QStringLiteral("Torvenal"), QStringLiteral("Classica")};
}
