/*
 * Turns an invoice, its lines, the company's heading and the sender's data into a FatturaPA XML
 * file, and hands a copy over when an intermediary does the sending. LEGGI_FONTE_FATTURA_XML
 * gathers the records, MANCANZE_FATTURA_XML lists what would get the file refused,
 * COMPONI_FATTURA_XML joins the strings of the fx builders in the schema's order, and
 * SCRIVI_FATTURA_XML runs them in that order. The checks and the builders share the same small
 * predicates, so a change in what is written needs the matching change in what is checked.
 * SCRIVI_FATTURA_XML takes its document from the global DOCUMENTO_LETTO and leaves its results in
 * globals too.
 */
#include "USCRITTORE_FATTURA_XML.h"

#include "UFATTURA_XML.h"
#include "UFILE_SDI.h"
#include "USCHEMA_FATTURA_PA.h"
#include "UTESTO_XML.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_FATTURA_PA.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_STATO_SDI.h"
#include "core/UKIT_EDITORE_DOCUMENTO.h"

#include "platform/files/DayCount.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"
#include "platform/files/UnitOfWork.h"

#include <QDate>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace {

// Breaks stand only after the opening of DatiBeniServizi, after each DettaglioLinee and at the end
// of the file; all the rest runs on one line.
const QString FX_CRLF = QStringLiteral("\r\n");
const QString FX_NAMESPACE = QStringLiteral("http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2");
const QString FX_SCHEMA_PUBBLICATO = QStringLiteral(
    "http://www.fatturapa.gov.it/export/fatturazione/sdi/fatturapa/v1.2/Schema_del_file_xml_FatturaPA_versione_1.2.xsd");

constexpr double FX_SOGLIA_QUANTITA = 0.000009; // a quantity below this is none
constexpr double FX_ALIQUOTA_ZERO = 0.0001;     // a line rate below this is a zero rate
constexpr double FX_DATA_RITIRO_MINIMA = 39000; // 10/10/2006: an older pick-up date is no date

// The lengths the schema gives the texts, counted as the file's reader counts
// them: once the characters beyond Latin-1 are spelled out ("€" is "EUR").
constexpr int FX_MAX_DENOMINAZIONE = 80;
constexpr int FX_MAX_NOME = 60;      // Nome, Cognome, Indirizzo, Comune, the lot
constexpr int FX_MAX_CIVICO = 8;
constexpr int FX_MAX_TELEFONO = 12;
constexpr int FX_MAX_CODICE = 20;    // NumeroREA, IdDocumento
constexpr int FX_MAX_CUP_CIG = 15;
constexpr int FX_MAX_CAUSALE = 200;
constexpr int FX_PRIMA_NOTA = 190;   // the notes' first Causale
constexpr int FX_MAX_MEZZO = 80;
constexpr int FX_MAX_TESTO_BREVE = 100; // CausaleTrasporto, the goods' Descrizione, RiferimentoNormativo
constexpr int FX_MAX_DESCRIZIONE = 1000;
constexpr int FX_MAX_UNITA = 10;
constexpr int FX_CIFRE_CAP = 5;

// The schema's simple types of the codes the writer writes as stored.
const QString FX_TIPO_DOCUMENTO = QStringLiteral("TipoDocumentoType");
const QString FX_MODALITA = QStringLiteral("ModalitaPagamentoType");
const QString FX_CONDIZIONI = QStringLiteral("CondizioniPagamentoType");
const QString FX_REGIME = QStringLiteral("RegimeFiscaleType");
const QString FX_NATURA = QStringLiteral("NaturaType");
const QString FX_NAZIONE = QStringLiteral("NazioneType");
const QString FX_PROVINCIA = QStringLiteral("ProvinciaType");
const QString FX_CODICE_FISCALE = QStringLiteral("CodiceFiscaleType");
const QString FX_CAP = QStringLiteral("CAPType");
const QString FX_CODICE_DESTINATARIO = QStringLiteral("CodiceDestinatarioType");

template <std::size_t N>
QString fxTesto(const ShortString<N>& s)
{
    return s.text();
}

// A text counts as given when, trimmed, it sorts after "!".
bool fxRiempito(const QString& testo)
{
    // The comparison goes by character code: an empty text and a lone "!" are not given, while
    // "-", digits and letters sort after "!" and are.
    return QString::compare(testo.trimmed(), QStringLiteral("!")) > 0;
}

// The same test on the stored bytes. string_view compares bytes as unsigned, so a text that starts
// with an accented letter counts as given here as well.
template <std::size_t N>
bool fxRiempito(const ShortString<N>& s)
{
    return s.trimmedBytes() > std::string_view("!");
}

// Puts contenuto in untouched, because callers also pass nested elements. A plain text must
// therefore come already escaped, through TESTO_XML or TESTO_COME_SALVATO, or a "&" in it would
// break the file.
QString fxElemento(const QString& tag, const QString& contenuto)
{
    return QLatin1Char('<') + tag + QLatin1Char('>') + contenuto + QStringLiteral("</") + tag + QLatin1Char('>');
}

// A field written as the user stored it (codes and identifiers), made safe for XML.
template <std::size_t N>
QString fxSalvato(const ShortString<N>& s)
{
    return TESTO_COME_SALVATO(s.text());
}

// The province of an address; abroad none, whatever is typed.
QString fxProvincia(const QString& provincia, std::string_view nazione)
{
    // For the company's own seat the caller passes "IT" as nazione, so there just an empty
    // province leaves the element out.
    if (!fxRiempito(provincia) || dati::INDIRIZZO_ESTERO(nazione))
        return {};
    return fxElemento(QStringLiteral("Provincia"), TESTO_COME_SALVATO(provincia));
}

// Digits only, the first 12, followed by blanks up to 12; nothing when the sixth
// character is not a digit (fewer than six digits).
QString fxTelefono(const QString& numero)
{
    QString cifre;
    for (const QChar c : numero)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            cifre += c;
    // Padding before the test makes position 5 exist for any input, even one without digits. "+39
    // 02 1234567" gives the 11 digits 39021234567 and one blank; "12345" has a blank in sixth
    // place and gives nothing.
    cifre = cifre.left(12).leftJustified(12, QLatin1Char(' '));
    return cifre.at(5).isDigit() ? cifre : QString();
}

// EsigibilitaIVA is optional in the summary. A stored value other than these three letters, an
// empty one included, leaves the element out rather than having the schema refuse the file.
bool fxEsigibilitaScritta(const REC_DOCUMENTO& d)
{
    const std::string_view e = d.ESIGIBILITA_IVA.trimmedBytes();
    return e == "I" || e == "D" || e == "S";
}

// The nature code of a zero-rate VAT code: "N2.1" of "N2.1 - ...", "N4" of "N4 - ...".
QString fxNatura(const REC_TABELLA& codiceIva)
{
    const QString voce = codiceIva.STR250.text().trimmed();
    // In "N2.1 - ..." the third character is a dot, so four characters are taken; in "N4 - ..." it
    // is a blank, so two are. An empty entry gives an empty nature, which fxNaturaRifiutata
    // reports.
    return voce.size() >= 3 && voce.at(2) == QLatin1Char('.') ? voce.left(4) : voce.left(2).trimmed();
}

// Finds the table row of a line's VAT code, the first one when the code is there twice, and
// nullptr when it is not there. The pointer leads into f.codiciIva, so it holds only while that
// vector lives unchanged.
const REC_TABELLA* fxCodiceIva(const dati::FonteFatturaXml& f, const REC_DETTAGLIO& riga)
{
    for (const REC_TABELLA& t : f.codiciIva)
        if (t.STR200.trimmedBytes() == riga.CODICE_IVA.trimmedBytes())
            return &t;
    return nullptr;
}

// The line positions of a line: the charged quantity first, then the gifts, each
// numbered on from the positions before (0 = no such position).
struct FxPosizioni {
    int caricata = 0;
    int omaggi = 0;
};

// The result runs parallel to righe: a line with neither quantity keeps its entry, with two zeros,
// so that indexes still match. Lines with (charged, gift) quantities (5,0), (2,1), (0,0), (0,3)
// get the positions (1,0), (2,3), (0,0), (0,4).
std::vector<FxPosizioni> fxPosizioni(const std::vector<REC_DETTAGLIO>& righe)
{
    std::vector<FxPosizioni> posizioni;
    int contatore = 0;
    for (const REC_DETTAGLIO& r : righe) {
        FxPosizioni p;
        // The stored quantities decide whether a position exists; the quantities printed on it are
        // those fxLinee gets from QUANTITA_DOPO_RESO.
        if (r.QUANTITA > FX_SOGLIA_QUANTITA)
            p.caricata = ++contatore;
        if (r.OMAGGI > FX_SOGLIA_QUANTITA)
            p.omaggi = ++contatore;
        posizioni.push_back(p);
    }
    return posizioni;
}

// Kind 3 is the public administration. The format code, the schema location, the stylesheet and
// the length asked of the recipient code all hang on this one test, which keeps them in step.
bool fxPubblicaAmministrazione(const REC_DATI_DOCUMENTO& g)
{
    return g.TIPO_SOGGETTO == 3;
}

// The customer's VAT number is the company's: a document to itself.
bool fxPartitaIvaDellAzienda(const dati::FonteFatturaXml& f)
{
    // Two empty numbers match as well. fxTipoPerIlCessionario therefore asks for a filled customer
    // number first, and MANCANZE_FATTURA_XML reports an empty company number.
    return f.documento.PARTITA_IVA.trimmedBytes() == f.intestazione.PARIVA.trimmedBytes();
}

// The recipient code as written: a private party's code below "0000000" (an
// empty one included) is "0000000".
QString fxCodiceDestinatario(const dati::FonteFatturaXml& f)
{
    const QString codice = f.documento.CODICE_DESTINATARIO.text().trimmed();
    // An administration's code is returned as it is, even when empty, so that
    // fxCodiceDestinatarioAmmesso can report it. For a private party "" and "000000" sort below
    // seven zeros and are replaced, while a code starting with a letter sorts above and stays.
    if (!fxPubblicaAmministrazione(f.datiDocumento) && QString::compare(codice, QStringLiteral("0000000")) < 0)
        return QStringLiteral("0000000");
    return codice;
}

// ---- the header ----

QString fxInizio(bool pa)
{
    // The versione attribute has to carry the same value as FormatoTrasmissione, which
    // FORMATO_TRASMISSIONE gives from the same test; change the two together.
    const QString formato = pa ? QStringLiteral("FPA12") : QStringLiteral("FPR12");
    const QString foglio = pa ? QStringLiteral("Foglio_di_stile_fatturapa_v1.2.1.xsl")
                              : QStringLiteral("Foglio_di_stile_fatturaordinaria_v1.2.1.xsl");
    const QString schema = pa ? QStringLiteral("fatturaordinaria_v1.2.xsd") : FX_SCHEMA_PUBBLICATO;
    // Only the root carries the p prefix: the schema wants its children outside any namespace.
    // Declaring a default namespace here would move them all into it and the schema check would
    // refuse the file.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
        + QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"") + foglio + QStringLiteral("\"?>")
        + QStringLiteral("<p:FatturaElettronica versione=\"") + formato + QStringLiteral("\"")
        + QStringLiteral(" xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"")
        + QStringLiteral(" xmlns:p=\"") + FX_NAMESPACE + QStringLiteral("\"")
        + QStringLiteral(" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"")
        + QStringLiteral(" xsi:schemaLocation=\"") + FX_NAMESPACE + QLatin1Char(' ') + schema + QStringLiteral("\">");
}

// The sender can be an intermediary, so identifiers and contacts come from f.trasmittente and not
// from the company's heading. The progressive goes in with its first five characters, the same
// five that are recorded on the document.
QString fxDatiTrasmissione(const dati::FonteFatturaXml& f, const QString& progressivo)
{
    const REC_SEDE& t = f.trasmittente;
    QString x = QStringLiteral("<DatiTrasmissione><IdTrasmittente>") + fxElemento(QStringLiteral("IdPaese"), fxSalvato(t.IDPIVA))
        + fxElemento(QStringLiteral("IdCodice"), fxSalvato(t.PARIVA)) + QStringLiteral("</IdTrasmittente>")
        + fxElemento(QStringLiteral("ProgressivoInvio"), TESTO_COME_SALVATO(progressivo.left(5)))
        + fxElemento(QStringLiteral("FormatoTrasmissione"), dati::FORMATO_TRASMISSIONE(f.datiDocumento));
    const QString codice = fxCodiceDestinatario(f);
    x += fxElemento(QStringLiteral("CodiceDestinatario"), TESTO_COME_SALVATO(codice));

    // The schema takes 5 to 12 characters: a longer number is left out rather than cut.
    const QString telefono = TESTO_XML_IN_CHIARO(fxTesto(t.TELEFO));
    QString contatti;
    // The size is tested first because at(5) needs six characters to exist. The number is written
    // as typed, not reduced to digits as fxTelefono does for the company's own numbers.
    if (telefono.size() >= 6 && telefono.size() <= FX_MAX_TELEFONO && telefono.at(5) >= QLatin1Char('0'))
        contatti += fxElemento(QStringLiteral("Telefono"), TESTO_XML(telefono));
    if (fxTesto(t.E_MAIL).contains(QLatin1Char('@')))
        contatti += fxElemento(QStringLiteral("Email"), TESTO_XML(fxTesto(t.E_MAIL)));
    if (!contatti.isEmpty())
        x += fxElemento(QStringLiteral("ContattiTrasmittente"), contatti);
    // The certified mail address goes in beside the code "0000000" alone, the code of a private
    // party that has given none. The element has to come after ContattiTrasmittente, since the
    // schema fixes the order of the children.
    if (codice == QLatin1String("0000000") && fxTesto(f.datiDocumento.PEC).contains(QLatin1Char('@')))
        x += fxElemento(QStringLiteral("PECDestinatario"), TESTO_XML(fxTesto(f.datiDocumento.PEC)));
    return x + QStringLiteral("</DatiTrasmissione>");
}

// The limit of 80 is for the two name lines together with the blank between them: a first line of
// 60 plain characters leaves 19 for the second.
QString fxDenominazione(const QString& nome, const QString& secondaRiga)
{
    return fxElemento(QStringLiteral("Denominazione"), TESTO_XML(nome + QLatin1Char(' ') + secondaRiga, FX_MAX_DENOMINAZIONE));
}

// A text element cut to its length in the schema.
QString fxTestoElemento(const QString& tag, const QString& testo, int massimo)
{
    return fxElemento(tag, TESTO_XML(testo, massimo));
}

// The fiscal code is written when given and other than the VAT number.
template <std::size_t N, std::size_t M>
bool fxCodiceFiscaleScritto(const ShortString<N>& codiceFiscale, const ShortString<M>& partitaIva)
{
    // MANCANZE_FATTURA_XML asks the same question before it checks a fiscal code, so a code that
    // stays out of the file is not held against the document.
    return fxRiempito(codiceFiscale) && codiceFiscale.trimmedBytes() != partitaIva.trimmedBytes();
}

// The company's REA text: office in characters 1-2, number 3-22, sole
// shareholder 23, liquidation 24; IscrizioneREA is written when a number is given.
QString fxRea(const REC_SEDE& a)
{
    // The padding keeps characters 23 and 24, read with at() in fxCedente, within range when the
    // stored text is shorter. A longer text is not cut.
    return fxTesto(a.PERPDC).leftJustified(24, QLatin1Char(' '));
}

bool fxConRea(const QString& rea)
{
    // The number is compared without trimming, so it has to start right at character 3: a blank
    // there sorts below "!" and the whole registration is left out.
    return QString::compare(rea.mid(2, 20), QStringLiteral("!")) > 0;
}

// Writes the seller from the company's heading. Some fields of that record hold something other
// than their names suggest: TPAGAM is written as the tax regime, PERPDC as the REA registration
// and SCONTB as the share capital.
QString fxCedente(const dati::FonteFatturaXml& f)
{
    const REC_SEDE& a = f.intestazione;
    QString x = QStringLiteral("<CedentePrestatore><DatiAnagrafici><IdFiscaleIVA>")
        + fxElemento(QStringLiteral("IdPaese"), QStringLiteral("IT")) + fxElemento(QStringLiteral("IdCodice"), fxSalvato(a.PARIVA))
        + QStringLiteral("</IdFiscaleIVA>");
    if (fxCodiceFiscaleScritto(a.CODFIS, a.PARIVA))
        x += fxElemento(QStringLiteral("CodiceFiscale"), fxSalvato(a.CODFIS));
    x += QStringLiteral("<Anagrafica>");
    // The schema takes either Nome with Cognome or Denominazione, not both. A sole person (TIPOSO
    // 1) lacking one of the two names falls back to the company name, and MANCANZE_FATTURA_XML
    // asks for the company name under the opposite of this condition.
    if (a.TIPOSO == 1 && fxRiempito(a.NOMEPF) && fxRiempito(a.COGNPF))
        x += fxTestoElemento(QStringLiteral("Nome"), fxTesto(a.NOMEPF), FX_MAX_NOME)
            + fxTestoElemento(QStringLiteral("Cognome"), fxTesto(a.COGNPF), FX_MAX_NOME);
    else
        x += fxDenominazione(fxTesto(a.RAGSOC), fxTesto(a.DENOM2));
    x += QStringLiteral("</Anagrafica>") + fxElemento(QStringLiteral("RegimeFiscale"), fxSalvato(a.TPAGAM))
        + QStringLiteral("</DatiAnagrafici><Sede>") + fxTestoElemento(QStringLiteral("Indirizzo"), fxTesto(a.INDIRI), FX_MAX_NOME);
    if (fxRiempito(a.NUMCIV))
        x += fxTestoElemento(QStringLiteral("NumeroCivico"), fxTesto(a.NUMCIV), FX_MAX_CIVICO);
    // Cut to five characters, the same five that fxCapDiCinqueCifre checks: "20121-MI" is accepted
    // and written as "20121".
    x += fxElemento(QStringLiteral("CAP"), TESTO_COME_SALVATO(fxTesto(a.CODPST).left(FX_CIFRE_CAP)))
        + fxTestoElemento(QStringLiteral("Comune"), fxTesto(a.LOCALI), FX_MAX_NOME);
    x += fxProvincia(fxTesto(a.PROVIN), "IT") + fxElemento(QStringLiteral("Nazione"), QStringLiteral("IT"))
        + QStringLiteral("</Sede>");

    const QString rea = fxRea(a);
    if (fxConRea(rea)) {
        x += QStringLiteral("<IscrizioneREA>") + fxElemento(QStringLiteral("Ufficio"), TESTO_COME_SALVATO(rea.left(2)))
            + fxTestoElemento(QStringLiteral("NumeroREA"), rea.mid(2, 20), FX_MAX_CODICE);
        if (a.SCONTB > 0)
            x += fxElemento(QStringLiteral("CapitaleSociale"), NUMERO_XML(a.SCONTB, 2));
        // SocioUnico is optional: "S" gives one shareholder, "N" gives several, and any other
        // character leaves the element out.
        if (rea.at(22) == QLatin1Char('S'))
            x += fxElemento(QStringLiteral("SocioUnico"), QStringLiteral("SU"));
        else if (rea.at(22) == QLatin1Char('N'))
            x += fxElemento(QStringLiteral("SocioUnico"), QStringLiteral("SM"));
        // StatoLiquidazione is required inside IscrizioneREA, so whatever is not "S", a blank
        // included, is written as not in liquidation.
        x += fxElemento(QStringLiteral("StatoLiquidazione"),
                        rea.at(23) == QLatin1Char('S') ? QStringLiteral("LS") : QStringLiteral("LN"))
            + QStringLiteral("</IscrizioneREA>");
    }

    // The landline must have more than six characters as typed, signs and inner blanks included,
    // or the mobile number takes its place: "02 123" has six, so CELLUL is used. fxTelefono then
    // decides by the digits whether anything is written.
    const QString telefono = fxTelefono(fxTesto(a.TELEFO).trimmed().size() > 6 ? fxTesto(a.TELEFO) : fxTesto(a.CELLUL));
    const QString fax = fxTelefono(fxTesto(a.FAXNUM));
    QString contatti;
    if (!telefono.isEmpty())
        contatti += fxElemento(QStringLiteral("Telefono"), telefono);
    if (!fax.isEmpty())
        contatti += fxElemento(QStringLiteral("Fax"), fax);
    if (fxTesto(a.E_MAIL).contains(QLatin1Char('@')))
        contatti += fxElemento(QStringLiteral("Email"), TESTO_XML(fxTesto(a.E_MAIL)));
    if (!contatti.isEmpty())
        x += fxElemento(QStringLiteral("Contatti"), contatti);
    return x + QStringLiteral("</CedentePrestatore>");
}

QString fxCessionario(const dati::FonteFatturaXml& f)
{
    const REC_DOCUMENTO& d = f.documento;
    const REC_DATI_DOCUMENTO& g = f.datiDocumento;
    QString x = QStringLiteral("<CessionarioCommittente><DatiAnagrafici>");
    // IdFiscaleIVA needs both country and number, so the block hangs on the number and
    // MANCANZE_FATTURA_XML reports a number without its country. A customer with no VAT number is
    // identified by the fiscal code that follows.
    if (fxRiempito(d.PARTITA_IVA))
        x += QStringLiteral("<IdFiscaleIVA>") + fxElemento(QStringLiteral("IdPaese"), fxSalvato(d.PAESE_IVA))
            + fxElemento(QStringLiteral("IdCodice"), fxSalvato(d.PARTITA_IVA)) + QStringLiteral("</IdFiscaleIVA>");
    if (fxCodiceFiscaleScritto(d.CODICE_FISCALE, d.PARTITA_IVA))
        x += fxElemento(QStringLiteral("CodiceFiscale"), fxSalvato(d.CODICE_FISCALE));
    x += QStringLiteral("<Anagrafica>");
    // Here the natural person is kind 0 of TIPO_SOGGETTO, whereas the company's heading marks it
    // with TIPOSO 1; the two fields do not share their numbering.
    if (g.TIPO_SOGGETTO == 0 && fxRiempito(g.NOME) && fxRiempito(g.COGNOME))
        x += fxTestoElemento(QStringLiteral("Nome"), fxTesto(g.NOME), FX_MAX_NOME)
            + fxTestoElemento(QStringLiteral("Cognome"), fxTesto(g.COGNOME), FX_MAX_NOME);
    else
        x += fxDenominazione(fxTesto(d.RAGIONE_SOCIALE), fxTesto(d.DENOMINAZIONE_2));
    x += QStringLiteral("</Anagrafica></DatiAnagrafici><Sede>")
        + fxTestoElemento(QStringLiteral("Indirizzo"), fxTesto(g.INDIRIZZO), FX_MAX_NOME);
    if (fxRiempito(g.NUMERO_CIVICO))
        x += fxTestoElemento(QStringLiteral("NumeroCivico"), fxTesto(g.NUMERO_CIVICO), FX_MAX_CIVICO);
    x += fxElemento(QStringLiteral("CAP"), fxSalvato(g.CAP))
        + fxTestoElemento(QStringLiteral("Comune"), fxTesto(g.LOCALITA), FX_MAX_NOME);
    x += fxProvincia(fxTesto(g.PROVINCIA), g.NAZIONE.bytes())
        + fxElemento(QStringLiteral("Nazione"), fxSalvato(g.NAZIONE));
    return x + QStringLiteral("</Sede></CessionarioCommittente>");
}

// ---- the general document data ----

QString fxNumero(const dati::FonteFatturaXml& f)
{
    return dati::NUMERO_FATTURA_XML(f.documento, f.impostazioni, f.suffissi);
}

QString fxCausali(const dati::FonteFatturaXml& f)
{
    const REC_DATI_DOCUMENTO& g = f.datiDocumento;
    QString causale = fxTesto(g.CAUSALE);
    if (fxPartitaIvaDellAzienda(f))
        causale = QStringLiteral("A U T O-F A T T U R A - ") + causale;
    if (fxRiempito(g.RIFERIMENTI))
        causale += QStringLiteral(" - riferimenti: ") + fxTesto(g.RIFERIMENTI);
    // The self-invoice prefix and the references count within the 200 characters, so a long causal
    // text pushes the references out. The notes are not affected, as they go into blocks of their
    // own.
    QStringList testi{TESTO_XML(causale, FX_MAX_CAUSALE)};
    // The notes are cut into blocks once spelled out, so that the characters a
    // spelling adds push the rest into the next block rather than out of the file.
    const QString note = TESTO_XML_IN_CHIARO(fxTesto(g.NOTE));
    testi << TESTO_XML(note.left(FX_PRIMA_NOTA));
    // Notes of 450 characters give three blocks: characters 0 to 189, 190 to 389 and 390 to 449.
    // The first must be exactly FX_PRIMA_NOTA long, since the loop starts from there; another
    // length would lose or repeat text.
    for (qsizetype da = FX_PRIMA_NOTA; da < note.size(); da += FX_MAX_CAUSALE)
        testi << TESTO_XML(note.mid(da, FX_MAX_CAUSALE));
    QString x;
    // Blocks without text are skipped, so empty notes add no Causale, and neither does a stretch
    // of blanks that fills a whole block.
    for (const QString& testo : testi)
        if (fxRiempito(testo))
            x += fxElemento(QStringLiteral("Causale"), testo);
    return x;
}

QString fxDatiGeneraliDocumento(const dati::FonteFatturaXml& f)
{
    const REC_DOCUMENTO& d = f.documento;
    const REC_DATI_DOCUMENTO& g = f.datiDocumento;
    QString x = QStringLiteral("<DatiGeneraliDocumento>") + fxElemento(QStringLiteral("TipoDocumento"), fxSalvato(g.TIPO_DOCUMENTO_FE))
        + fxElemento(QStringLiteral("Divisa"), QStringLiteral("EUR")) + fxElemento(QStringLiteral("Data"), DATA_ISO(d.DATA))
        + fxElemento(QStringLiteral("Numero"), TESTO_XML(fxNumero(f)));
    // The virtual stamp is written for exactly "S"; any other value leaves the whole block out,
    // whatever IMPORTO_BOLLO holds.
    if (g.BOLLO_VIRTUALE.trimmedBytes() == std::string_view("S"))
        x += QStringLiteral("<DatiBollo>") + fxElemento(QStringLiteral("BolloVirtuale"), QStringLiteral("SI"))
            + fxElemento(QStringLiteral("ImportoBollo"), NUMERO_XML(g.IMPORTO_BOLLO, 2)) + QStringLiteral("</DatiBollo>");
    if (f.totali.IMPONIBILE_OMAGGI > 0)
        x += QStringLiteral("<ScontoMaggiorazione>") + fxElemento(QStringLiteral("Tipo"), QStringLiteral("SC"))
            + fxElemento(QStringLiteral("Importo"), NUMERO_XML(-f.totali.IMPONIBILE_OMAGGI, 2))
            + QStringLiteral("</ScontoMaggiorazione>");
    // Under split payment the total to pay leaves the VAT out; the document's total holds it.
    double totale = f.totali.totale;
    // With a taxable of 100 and VAT of 22 under split payment, totali.totale is 100 and 122 is
    // written here, while ImportoPagamento stays at 100. Without split payment totale already
    // holds the VAT, and adding it again would count it twice.
    if (d.ESIGIBILITA_IVA.trimmedBytes() == std::string_view("S"))
        totale += f.totali.iva;
    x += fxElemento(QStringLiteral("ImportoTotaleDocumento"), NUMERO_XML(totale, 2)) + fxCausali(f);
    return x + QStringLiteral("</DatiGeneraliDocumento>");
}

QString fxAtto(const REC_DATI_DOCUMENTO& g)
{
    // An empty name means that there is nothing to refer to, and then no block is written at all.
    const QString contenitore = dati::BLOCCO_ATTO_FATTURA_XML(g);
    if (contenitore.isEmpty())
        return {};
    // IdDocumento is required in each of these blocks, so an "X" stands in when just the CUP or
    // the CIG is given.
    const QString numero = TESTO_XML(fxTesto(g.NUMERO_ATTO), FX_MAX_CODICE);
    QString x = fxElemento(QStringLiteral("IdDocumento"), numero.isEmpty() ? QStringLiteral("X") : numero)
        + fxElemento(QStringLiteral("Data"), DATA_ISO(g.DATA_ATTO));
    const QString cup = TESTO_XML(fxTesto(g.CODICE_CUP), FX_MAX_CUP_CIG);
    const QString cig = TESTO_XML(fxTesto(g.CODICE_CIG), FX_MAX_CUP_CIG);
    if (fxRiempito(cup))
        x += fxElemento(QStringLiteral("CodiceCUP"), cup);
    if (fxRiempito(cig))
        x += fxElemento(QStringLiteral("CodiceCIG"), cig);
    return fxElemento(contenitore, x);
}

QString fxFattureCollegate(const REC_DATI_DOCUMENTO& g)
{
    // Only a credit note (TD04) that names the invoice it corrects gets the block; a number of
    // zero or less means that none is named.
    if (g.TIPO_DOCUMENTO_FE.trimmedBytes() != std::string_view("TD04") || g.NUMERO_RIFERITO <= 0)
        return {};
    return QStringLiteral("<DatiFattureCollegate>") + fxElemento(QStringLiteral("IdDocumento"), QString::number(g.NUMERO_RIFERITO))
        + fxElemento(QStringLiteral("Data"), DATA_ISO(g.DATA_RIFERITA)) + QStringLiteral("</DatiFattureCollegate>");
}

// The number of a transport document as a block opened by a charged quantity
// ("DDT n. 10") or by gifts ("DDT 10", a deposit's "DDT 7_25").
QString fxNumeroDdt(const REC_DETTAGLIO& r, bool daOmaggi)
{
    QString prefisso;
    // Kinds 2 and 10 are both transport documents, and 10 also shows its deposit in the gift form.
    // An unlisted kind is written as the bare number.
    switch (r.TIPO_DOC_ORIGINE) {
    case 1: prefisso = daOmaggi ? QStringLiteral("XAB ") : QStringLiteral("XAB n. "); break;
    case 2:
    case 10: prefisso = daOmaggi ? QStringLiteral("DDT ") : QStringLiteral("DDT n. "); break;
    case 3: prefisso = daOmaggi ? QStringLiteral("N.Cons. ") : QStringLiteral("Nota cons. n. "); break;
    default: break;
    }
    QString numero = prefisso + QString::number(r.NUMERO_DOC_ORIGINE);
    if (daOmaggi && r.TIPO_DOC_ORIGINE == 10)
        numero += QLatin1Char('_') + QString::number(r.DEPOSITO_ORIGINE);
    // NumeroDDT holds 20 characters at most. The longest prefix, "Nota cons. n. ", takes 14 of
    // them and leaves room for six digits.
    return numero.left(20);
}

// One block per run of positions from the same transport document (number and
// kind); a document met again after another opens a new block.
QString fxDatiDdt(const dati::FonteFatturaXml& f, const std::vector<FxPosizioni>& posizioni)
{
    // posizioni must come from fxPosizioni on the same f.righe, since it is read by the same
    // index. Positions 1 and 2 from DDT 10, 3 from DDT 11 and 4 from DDT 10 again give three
    // blocks: (1, 2), (3) and (4).
    QString x;
    std::optional<std::pair<std::int32_t, std::int32_t>> gruppo;
    auto riferisci = [&](const REC_DETTAGLIO& r, int posizione, bool daOmaggi) {
        const std::pair<std::int32_t, std::int32_t> questo{r.NUMERO_DOC_ORIGINE, r.TIPO_DOC_ORIGINE};
        // An empty gruppo differs from any pair, so the first reference opens a block without
        // closing one. The position that opens the block also decides how the document's number is
        // spelled for the whole block.
        if (gruppo != questo) {
            if (gruppo)
                x += QStringLiteral("</DatiDDT>");
            gruppo = questo;
            x += QStringLiteral("<DatiDDT>") + fxElemento(QStringLiteral("NumeroDDT"), TESTO_COME_SALVATO(fxNumeroDdt(r, daOmaggi)))
                + fxElemento(QStringLiteral("DataDDT"), DATA_ISO(r.DATA_DOC_ORIGINE));
        }
        x += fxElemento(QStringLiteral("RiferimentoNumeroLinea"), QString::number(posizione));
    };
    for (std::size_t i = 0; i < f.righe.size(); ++i) {
        const REC_DETTAGLIO& r = f.righe[i];
        // A line without an origin document is passed over and leaves the open block open, so it
        // does not split a run of lines from the same document.
        if (r.NUMERO_DOC_ORIGINE <= 0)
            continue;
        if (posizioni[i].caricata)
            riferisci(r, posizioni[i].caricata, false);
        if (posizioni[i].omaggi)
            riferisci(r, posizioni[i].omaggi, true);
    }
    // The lambda closes a block only when the next one opens, so the last one has to be closed
    // here.
    if (gruppo)
        x += QStringLiteral("</DatiDDT>");
    return x;
}

// "hh:mm:ss" of a time of day kept as a fraction of a day.
QString fxOra(double frazione)
{
    // Rounded to whole seconds, then wrapped at a day: 0.5 gives 43200 and "12:00:00", while
    // 0.999999 rounds up to 86400 and becomes "00:00:00" rather than "24:00:00".
    const int secondi = static_cast<int>(std::lround(frazione * 86400)) % 86400;
    return QStringLiteral("%1:%2:%3")
        .arg(secondi / 3600, 2, 10, QLatin1Char('0'))
        .arg(secondi / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(secondi % 60, 2, 10, QLatin1Char('0'));
}

bool fxAccompagnatoria(const REC_DOCUMENTO& d)
{
    return d.TIPO >= 4 && d.TIPO <= 6;
}

// The delivery address is written when its street, postcode, town and country are given.
bool fxConIndirizzoResa(const REC_DATI_DOCUMENTO& g)
{
    return fxRiempito(g.RESA_INDIRIZZO) && fxRiempito(g.RESA_CAP) && fxRiempito(g.RESA_LOCALITA) && fxRiempito(g.RESA_NAZIONE);
}

// Accompanying invoices only (kinds 4 to 6), even with every child left out.
QString fxDatiTrasporto(const dati::FonteFatturaXml& f)
{
    const REC_DATI_DOCUMENTO& g = f.datiDocumento;
    if (!fxAccompagnatoria(f.documento))
        return {};
    QString x;
    // An empty transport-by text leaves the element out even when a carrier is named.
    const QString mezzo = (fxTesto(g.TRASPORTO_A_MEZZO) + QLatin1Char(' ') + fxTesto(g.VETTORE)).left(FX_MAX_MEZZO);
    if (QString::compare(mezzo, QStringLiteral("!")) > 0)
        x += fxTestoElemento(QStringLiteral("MezzoTrasporto"), mezzo, FX_MAX_MEZZO);
    if (fxRiempito(g.CAUSALE)) {
        // the terms of delivery, as stored, keep their place: the causal text gives way
        const QString porto =
            fxRiempito(g.PORTO) ? QStringLiteral(" - porto ") + TESTO_XML_IN_CHIARO(fxTesto(g.PORTO)) : QString();
        // With the terms "FRANCO" the tail " - porto FRANCO" takes 15 of the 100 characters and
        // leaves 85 to the causal text. The lower bound keeps the limit positive when the terms
        // alone would fill the field.
        const int spazio = std::max(FX_MAX_TESTO_BREVE - static_cast<int>(porto.size()), 1);
        x += fxElemento(QStringLiteral("CausaleTrasporto"),
                        TESTO_XML(fxTesto(g.CAUSALE), spazio) + TESTO_COME_SALVATO(porto));
    }
    if (g.NUMERO_COLLI > 0)
        x += fxElemento(QStringLiteral("NumeroColli"), QString::number(g.NUMERO_COLLI));
    if (fxRiempito(g.ASPETTO_BENI))
        x += fxTestoElemento(QStringLiteral("Descrizione"), fxTesto(g.ASPETTO_BENI), FX_MAX_TESTO_BREVE);
    if (g.PESO_LORDO > 0)
        x += fxElemento(QStringLiteral("PesoLordo"), NUMERO_XML(g.PESO_LORDO, 2));
    if (g.PESO_NETTO > 0)
        x += fxElemento(QStringLiteral("PesoNetto"), NUMERO_XML(g.PESO_NETTO, 2));
    if (g.DATA_RITIRO > FX_DATA_RITIRO_MINIMA) {
        // A zero hour stands for no hour given, so the date goes alone in DataInizioTrasporto; a
        // pick-up at exactly midnight is treated in the same way.
        if (g.ORA_RITIRO > 0)
            x += fxElemento(QStringLiteral("DataOraRitiro"), DATA_ISO(g.DATA_RITIRO) + QLatin1Char('T') + fxOra(g.ORA_RITIRO));
        else
            x += fxElemento(QStringLiteral("DataInizioTrasporto"), DATA_ISO(g.DATA_RITIRO));
    }
    if (fxConIndirizzoResa(g)) {
        x += QStringLiteral("<IndirizzoResa>") + fxTestoElemento(QStringLiteral("Indirizzo"), fxTesto(g.RESA_INDIRIZZO), FX_MAX_NOME);
        const QString civico = TESTO_XML(fxTesto(g.RESA_NUMERO_CIVICO), FX_MAX_CIVICO);
        if (fxRiempito(civico))
            x += fxElemento(QStringLiteral("NumeroCivico"), civico);
        // MANCANZE_FATTURA_XML checks the first five characters of this postcode, so the cut here
        // and the one there must stay the same.
        x += fxElemento(QStringLiteral("CAP"), TESTO_XML(fxTesto(g.RESA_CAP), FX_CIFRE_CAP))
            + fxTestoElemento(QStringLiteral("Comune"), fxTesto(g.RESA_LOCALITA), FX_MAX_NOME);
        x += fxProvincia(fxTesto(g.RESA_PROVINCIA), g.RESA_NAZIONE.bytes())
            + fxElemento(QStringLiteral("Nazione"), fxSalvato(g.RESA_NAZIONE)) + QStringLiteral("</IndirizzoResa>");
    }
    return fxElemento(QStringLiteral("DatiTrasporto"), x);
}

// ---- the lines ----

// The taxable of the positions of each zero-rate VAT code, in the order the
// codes are first met.
struct FxEsente {
    // A copy of the table row, so that fxRiepilogo has the nature and the legal reference at hand
    // without looking the code up again.
    REC_TABELLA codice;
    double imponibile = 0;
};

// Groups by VAT code and not by nature, so two codes with the same nature get a summary block each
// and keep their own legal reference. Totals of 10 on code "101", 5 on "102" and 7 on "101" leave
// 17 and 5, in that order.
void fxAccumulaEsente(std::vector<FxEsente>& esenti, const REC_TABELLA& codice, double totale)
{
    for (FxEsente& e : esenti) {
        if (e.codice.STR200.trimmedBytes() == codice.STR200.trimmedBytes()) {
            e.imponibile += totale;
            return;
        }
    }
    esenti.push_back({codice, totale});
}

const QString FX_SENZA_DESCRIZIONE = QStringLiteral("(a)"); // a line without description

// One DettaglioLinee to be written, as fxLinee hands it to fxDettaglioLinea. fxLinee fills it by
// position in braces, so moving or inserting a field here shifts the values given there.
struct FxPosizione {
    int numero = 0;
    bool omaggi = false;
    QString descrizione; // in clear (TESTO_XML_IN_CHIARO), without a gift's "OMAGGIO- "; empty: none
    double quantita = 0;
    double prezzo = 0;
    double sconto1 = 0;
    double sconto2 = 0;
};

// Writes one position and, at a zero rate, also adds its total to esenti. It must therefore run
// once for each position, or the VAT summary would count it twice.
QString fxDettaglioLinea(const dati::FonteFatturaXml& f, const REC_DETTAGLIO& r, const FxPosizione& p,
                         std::vector<FxEsente>& esenti)
{
    QString x = QStringLiteral("<DettaglioLinee>") + fxElemento(QStringLiteral("NumeroLinea"), QString::number(p.numero));
    // A negative price of an article outside stock (a rounding allowance) is an allowance.
    static constexpr std::int32_t classiDiMagazzino[] = {1, 2, 3, 5, 6};
    const bool diMagazzino = std::find(std::begin(classiDiMagazzino), std::end(classiDiMagazzino), r.TIPO_ARTICOLO)
        != std::end(classiDiMagazzino);
    // The gift test comes first, so a gift is written as "PR" even when its price is negative.
    if (p.omaggi)
        x += fxElemento(QStringLiteral("TipoCessionePrestazione"), QStringLiteral("PR"));
    else if (!diMagazzino && p.prezzo < 0)
        x += fxElemento(QStringLiteral("TipoCessionePrestazione"), QStringLiteral("AB"));
    const QString codice = TESTO_NOME_FILE(fxTesto(r.CODICE));
    // An empty code and a plain "0" stand for no article code and leave the block out.
    if (QString::compare(codice, QStringLiteral("0")) > 0)
        x += QStringLiteral("<CodiceArticolo>") + fxElemento(QStringLiteral("CodiceTipo"), QStringLiteral("Codice interno aziendale"))
            + fxElemento(QStringLiteral("CodiceValore"), TESTO_COME_SALVATO(codice)) + QStringLiteral("</CodiceArticolo>");
    // The prefix counts within the 1000 characters of Descrizione: "OMAGGIO- " takes 9 and leaves
    // 991 to the text. Without the subtraction a long gift description would be refused.
    const QString prefisso = p.omaggi ? QStringLiteral("OMAGGIO- ") : QString();
    x += fxElemento(QStringLiteral("Descrizione"),
                    p.descrizione.isEmpty()
                        ? FX_SENZA_DESCRIZIONE
                        : prefisso + TESTO_XML(p.descrizione, FX_MAX_DESCRIZIONE - static_cast<int>(prefisso.size())))
        + fxElemento(QStringLiteral("Quantita"), NUMERO_XML(p.quantita, 5));
    const QString unita = TESTO_XML(fxTesto(r.UNITA_MISURA), FX_MAX_UNITA);
    if (fxRiempito(unita))
        x += fxElemento(QStringLiteral("UnitaMisura"), unita);
    x += fxElemento(QStringLiteral("PrezzoUnitario"), NUMERO_XML(p.prezzo, 5));
    // Each discount gets an element of its own and a zero one is left out; the order matters to
    // the reader, who applies them one after the other.
    for (const double sconto : {p.sconto1, p.sconto2})
        if (sconto > FX_SOGLIA_QUANTITA)
            x += QStringLiteral("<ScontoMaggiorazione>") + fxElemento(QStringLiteral("Tipo"), QStringLiteral("SC"))
                + fxElemento(QStringLiteral("Percentuale"), NUMERO_XML(sconto, 2)) + QStringLiteral("</ScontoMaggiorazione>");

    double netto = p.prezzo;
    // The second discount applies to what the first leaves, so they are not summed: a price of 10
    // with 10 and 5 percent gives 10 * 90 * 95 / 10000 = 8.55, and three pieces make 25.65. The
    // sum in the condition only tells whether there is a discount at all.
    if (p.sconto1 + p.sconto2 > FX_SOGLIA_QUANTITA)
        netto = p.prezzo * (100 - p.sconto1) * (100 - p.sconto2) / 10000;
    // The net unit price is rounded before it is multiplied by the quantity, to 5 decimals for a
    // gift and 10 for a charged position.
    ARROTONDA(netto, p.omaggi ? 5 : 10);
    const double totale = netto * p.quantita;
    x += fxElemento(QStringLiteral("PrezzoTotale"), NUMERO_XML(totale, 5))
        + fxElemento(QStringLiteral("AliquotaIVA"), NUMERO_XML(r.ALIQUOTA_IVA, 2));
    // Zero-rate positions need a Natura, and their totals are gathered here for the summary. A
    // code missing from the table would give neither, which is why fxNaturaRifiutata turns such a
    // document away before composing.
    if (r.ALIQUOTA_IVA < FX_ALIQUOTA_ZERO) {
        if (const REC_TABELLA* codiceIva = fxCodiceIva(f, r)) {
            x += fxElemento(QStringLiteral("Natura"), TESTO_COME_SALVATO(fxNatura(*codiceIva)));
            fxAccumulaEsente(esenti, *codiceIva, totale);
        }
    }
    if (fxRiempito(r.LOTTO)) {
        x += QStringLiteral("<AltriDatiGestionali>") + fxElemento(QStringLiteral("TipoDato"), QStringLiteral("LOTTO"))
            + fxTestoElemento(QStringLiteral("RiferimentoTesto"), fxTesto(r.LOTTO), FX_MAX_NOME);
        // INTERI[2] equal to 1 turns the lots' expiry dates on, both in this element and in the
        // description that fxLinee composes.
        if (f.impostazioni.INTERI[2] == 1)
            x += fxElemento(QStringLiteral("RiferimentoData"), DATA_ISO(r.SCADENZA_LOTTO));
        x += QStringLiteral("</AltriDatiGestionali>");
    }
    return x + QStringLiteral("</DettaglioLinee>") + FX_CRLF;
}

// The gift notes of the invoice settings: characters 1-120 of the second text
// for gifts exempt from VAT, 121-240 for gifts that bear it.
QString fxNotaOmaggi(const REC_TABELLA& impostazioni, bool conIva)
{
    const QString note = impostazioni.STR240.text().leftJustified(240, QLatin1Char(' '));
    return (conIva ? note.mid(120, 120) : note.left(120)).trimmed();
}

// esenti is an output: it is filled while the lines are written and must start empty. posizioni
// must have been computed from these same f.righe.
QString fxLinee(const dati::FonteFatturaXml& f, const std::vector<FxPosizioni>& posizioni, std::vector<FxEsente>& esenti)
{
    const bool mostraScadenza = f.impostazioni.INTERI[2] == 1;
    const double data2050 = files::dayCountFromDate(QDate(2050, 1, 1));
    QString x;
    for (std::size_t i = 0; i < f.righe.size(); ++i) {
        const REC_DETTAGLIO& r = f.righe[i];
        QString lotto = QStringLiteral(" ");
        if (fxRiempito(r.LOTTO)) {
            lotto = QStringLiteral(" Lotto ") + fxTesto(r.LOTTO);
            // The expiry is shown when it falls after the document's date and before 2050; outside
            // that span the lot is printed without it.
            if (mostraScadenza && r.SCADENZA_LOTTO > f.documento.DATA && r.SCADENZA_LOTTO < data2050)
                lotto += QStringLiteral(" scad. ") + files::formatDayCount(r.SCADENZA_LOTTO) + QLatin1Char(' ');
        }
        // Rounded to the decimals they are printed with, 5 for the price and 2 for the discounts,
        // before any total is computed. PrezzoTotale so derives from the values the file itself
        // shows; computed on the stored ones, the two could disagree.
        const double prezzo = numeri::ARROTONDA(r.PREZZO, 5);
        const double sconto1 = numeri::ARROTONDA(r.SCONTO1, 2);
        const double sconto2 = numeri::ARROTONDA(r.SCONTO2, 2);
        const auto [quantita, omaggi, reso] = dati::QUANTITA_DOPO_RESO(r);
        QString notaReso;
        if (reso > FX_SOGLIA_QUANTITA)
            notaReso = QStringLiteral(" (reso ") + numeri::FORMATTA_NUMERO(0, 0, reso) + QLatin1Char(')');
        // composed in clear, cleaned and cut to its length when written
        const QString descrizione =
            TESTO_XML_IN_CHIARO(fxTesto(r.DESCRIZIONE) + lotto + QLatin1Char(' ') + fxTesto(r.NOTE) + notaReso);

        if (posizioni[i].caricata)
            x += fxDettaglioLinea(f, r, {posizioni[i].caricata, false, descrizione, quantita, prezzo, sconto1, sconto2},
                                  esenti);
        // A line can give two positions, the charged one first and the gift after it, in the order
        // in which fxPosizioni numbered them.
        if (posizioni[i].omaggi) {
            const bool conIva = r.IVA_OMAGGI != 0;
            const QString nota = TESTO_XML_IN_CHIARO(fxNotaOmaggi(f.impostazioni, conIva));
            // The blank always added makes this text non-empty, so the test in fxDettaglioLinea
            // would not notice a missing description; the placeholder has to be put in here.
            const QString descrizioneOmaggi =
                (descrizione.isEmpty() ? FX_SENZA_DESCRIZIONE : descrizione) + QLatin1Char(' ') + nota;
            FxPosizione p{posizioni[i].omaggi, true, descrizioneOmaggi, omaggi, prezzo, sconto1, sconto2};
            // A gift without VAT is written at price zero and without discounts, so its
            // PrezzoTotale is 0. At a zero rate it still enters esenti, which gives its code a
            // summary block even when nothing else uses it.
            if (!conIva)
                p.prezzo = p.sconto1 = p.sconto2 = 0;
            x += fxDettaglioLinea(f, r, p, esenti);
        }
    }
    return x;
}

// ---- the VAT summary and the payment ----

QString fxRiepilogo(const dati::FonteFatturaXml& f, const std::vector<FxEsente>& esenti)
{
    // Built once and repeated in each block, at ordinary rates and at zero rate alike.
    const QString esigibilita = fxEsigibilitaScritta(f.documento)
        ? fxElemento(QStringLiteral("EsigibilitaIVA"), fxSalvato(f.documento.ESIGIBILITA_IVA))
        : QString();
    QString x;
    for (int slot = 1; slot <= SLOT_ALIQUOTE; ++slot) {
        // Slots count from 1 and index 0 is not read. Unused slots and the zero rate are passed
        // over here: the zero-rate taxables are written below from esenti, because they need one
        // block for each VAT code with its Natura.
        if (!(f.totali.ALIQUOTA[slot] > 0.00001))
            continue;
        x += QStringLiteral("<DatiRiepilogo>") + fxElemento(QStringLiteral("AliquotaIVA"), NUMERO_XML(f.totali.ALIQUOTA[slot], 2))
            + fxElemento(QStringLiteral("ImponibileImporto"), NUMERO_XML(f.totali.IMPONIBILE_ALIQUOTA[slot], 2))
            + fxElemento(QStringLiteral("Imposta"), NUMERO_XML(f.totali.IVA_ALIQUOTA[slot], 2)) + esigibilita
            + QStringLiteral("</DatiRiepilogo>");
    }
    // These taxables are sums of the line totals just written, whereas the blocks above take their
    // amounts from f.totali. They are rounded to two decimals only now, after summing.
    for (const FxEsente& e : esenti) {
        x += QStringLiteral("<DatiRiepilogo>") + fxElemento(QStringLiteral("AliquotaIVA"), QStringLiteral("0.00"))
            + fxElemento(QStringLiteral("Natura"), TESTO_COME_SALVATO(fxNatura(e.codice)))
            + fxElemento(QStringLiteral("ImponibileImporto"), NUMERO_XML(e.imponibile, 2))
            + fxElemento(QStringLiteral("Imposta"), QStringLiteral("0.00")) + esigibilita;
        const QString riferimento = TESTO_XML(fxTesto(e.codice.STR240), FX_MAX_TESTO_BREVE);
        if (fxRiempito(riferimento))
            x += fxElemento(QStringLiteral("RiferimentoNormativo"), riferimento);
        x += QStringLiteral("</DatiRiepilogo>");
    }
    return x;
}

// A single DettaglioPagamento carries the whole amount due, with the document's one due date.
QString fxDatiPagamento(const dati::FonteFatturaXml& f)
{
    const REC_DATI_DOCUMENTO& g = f.datiDocumento;
    QString x = QStringLiteral("<DatiPagamento>") + fxElemento(QStringLiteral("CondizioniPagamento"), fxSalvato(g.CONDIZIONI_PAGAMENTO))
        + QStringLiteral("<DettaglioPagamento>") + fxElemento(QStringLiteral("ModalitaPagamento"), fxSalvato(g.MODALITA_PAGAMENTO_FE))
        + fxElemento(QStringLiteral("DataScadenzaPagamento"), DATA_ISO(f.documento.DATA_SCADENZA))
        + fxElemento(QStringLiteral("ImportoPagamento"), NUMERO_XML(f.totali.totale, 2));
    // The account may be "CASSA" or a row of the company's accounts: only an IBAN goes.
    const QString conto = fxTesto(g.CONTO_CORRENTE);
    // An IBAN typed in groups of four is accepted, but the schema's type takes no blanks, so they
    // are dropped from a copy when it is written.
    if (CONTROLLA_IBAN(conto))
        x += fxElemento(QStringLiteral("IBAN"), TESTO_COME_SALVATO(QString(conto).remove(QLatin1Char(' '))));
    return x + QStringLiteral("</DettaglioPagamento></DatiPagamento>");
}

// ---- the refusal ----

// The codes and numbers the schema takes in plain ASCII: an accented letter or a
// sign such as "°" would stand there as itself (the characters beyond Latin-1
// become ASCII on their own).
void fxSoloAscii(QStringList& m, const QString& campo, const QString& testo)
{
    // The range is the upper half of Latin-1: "°" (U+00B0) and "è" fall in it and are reported,
    // while "€" (U+20AC) lies beyond and passes, since it is written as "EUR".
    const bool latino = std::any_of(testo.begin(), testo.end(), [](QChar c) { return c.unicode() >= 0xA0 && c.unicode() <= 0xFF; });
    if (latino)
        m << QStringLiteral("LETTERE ACCENTATE O SIMBOLI NON AMMESSI IN %1: %2").arg(campo, testo.trimmed());
}

bool fxCapDiCinqueCifre(const QString& cap)
{
    const QString cinque = cap.left(5);
    // all_of answers true on an empty range, so without this test an empty postcode would pass as
    // five digits.
    if (cinque.size() < 5)
        return false;
    return std::all_of(cinque.begin(), cinque.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

const QString FX_DUE_LETTERE = QStringLiteral("DUE LETTERE MAIUSCOLE");

QString fxValoreNonAmmesso(const QString& campo, const QString& valore, const QString& ammessi)
{
    return QStringLiteral("%1: VALORE \"%2\" NON AMMESSO (%3)").arg(campo, valore, ammessi);
}

// A code written as stored, from a table or a field the user keeps, that the
// schema's type does not take: the field, the value, and the type's codes or,
// when it lists none, the form it wants. An empty code is told elsewhere.
void fxCodiceAmmesso(QStringList& m, const QString& campo, const QString& tipo, const QString& valore,
                     const QString& forma = FX_DUE_LETTERE)
{
    // An empty value passes in silence; callers that need one present report it themselves, and so
    // the user is not told twice about the same empty field.
    if (valore.isEmpty() || dati::VALORE_AMMESSO_FATTURA_PA(tipo, valore))
        return;
    // forma counts only for types that list no values. Its default suits countries and provinces,
    // so a call for another pattern type must pass its own wording.
    const QStringList codici = dati::VALORI_FATTURA_PA(tipo);
    m << fxValoreNonAmmesso(campo, valore,
                            codici.isEmpty() ? forma : QStringLiteral("CODICI PREVISTI: ") + codici.join(QStringLiteral(", ")));
}

// The sub-codes the schema lists for a nature ("N2.1", "N2.2" of "N2"); none
// for a nature that has none.
QStringList fxSottocodici(const QString& natura)
{
    QStringList sottocodici;
    // The dot in the prefix keeps the nature itself out of the result: "N2" finds "N2.1" and
    // "N2.2", while "N2.1" finds nothing and so counts as specific.
    for (const QString& codice : dati::VALORI_FATTURA_PA(FX_NATURA))
        if (codice.startsWith(natura + QLatin1Char('.')))
            sottocodici << codice;
    return sottocodici;
}

// From 2021 on the exchange system refuses a nature that has sub-codes (N2,
// N3, N6) without one.
bool fxNatureSpecifiche(const REC_DOCUMENTO& d)
{
    // The first of January 2021 itself is included. Earlier documents may still carry a general
    // nature such as "N2".
    return d.DATA >= files::dayCountFromDate(QDate(2021, 1, 1));
}

// What the exchange system refuses in the nature of a zero-rate line's VAT
// code (empty: nothing): none, one the schema does not list, a nature without
// its sub-code on a document of 2021 or later, a reverse charge (N6) under
// split payment.
QString fxNaturaRifiutata(const dati::FonteFatturaXml& f, const REC_DETTAGLIO& r)
{
    const QString campo = QStringLiteral("NATURA DEL CODICE IVA \"%1\"").arg(fxTesto(r.CODICE_IVA));
    const REC_TABELLA* codiceIva = fxCodiceIva(f, r);
    const QString natura = codiceIva ? fxNatura(*codiceIva) : QString();
    // Returning the field's name alone makes it read as a missing entry in the list shown to the
    // user. This covers both a code that is not in the table and one whose row has no nature text.
    if (natura.isEmpty())
        return campo;
    const bool specifiche = fxNatureSpecifiche(f.documento);
    // The codes offered are those that would pass on this document: from 2021 on, a nature with
    // sub-codes is left out of the list, as the next test would refuse it.
    if (!dati::VALORE_AMMESSO_FATTURA_PA(FX_NATURA, natura)) {
        QStringList previste;
        for (const QString& codice : dati::VALORI_FATTURA_PA(FX_NATURA))
            if (!specifiche || fxSottocodici(codice).isEmpty())
                previste << codice;
        return fxValoreNonAmmesso(campo, natura, QStringLiteral("CODICI PREVISTI: ") + previste.join(QStringLiteral(", ")));
    }
    const QStringList sottocodici = fxSottocodici(natura);
    // "N2" on a document of 2022 is refused with its sub-codes as the choices; the same "N2" dated
    // 2020 passes. The nature is already known to be a listed one at this point.
    if (specifiche && !sottocodici.isEmpty())
        return QStringLiteral("%1: \"%2\" NON È PIÙ AMMESSA DAL 2021, INDICARE UNO DEI SOTTOCODICI %3")
            .arg(campo, natura, sottocodici.join(QStringLiteral(", ")));
    // The prefix also covers a plain "N6", which an earlier document can still carry.
    if (natura.startsWith(QStringLiteral("N6")) && f.documento.ESIGIBILITA_IVA.trimmedBytes() == std::string_view("S"))
        return QStringLiteral("%1: \"%2\" (INVERSIONE CONTABILE) E SCISSIONE DEI PAGAMENTI (ESIGIBILITÀ IVA \"S\") "
                              "SI ESCLUDONO: TOGLIERE LA SCISSIONE DEI PAGAMENTI O SCEGLIERE UN ALTRO CODICE IVA")
            .arg(campo, natura);
    return {};
}

// The document kinds the exchange system refuses when the customer is the
// company itself, and those it takes only then.
const QStringList FX_TIPI_VERSO_ALTRI = {
    QStringLiteral("TD01"), QStringLiteral("TD02"), QStringLiteral("TD03"), QStringLiteral("TD06"),
    QStringLiteral("TD16"), QStringLiteral("TD17"), QStringLiteral("TD18"), QStringLiteral("TD19"),
    QStringLiteral("TD20"), QStringLiteral("TD24"), QStringLiteral("TD25"), QStringLiteral("TD28")};
const QStringList FX_TIPI_A_SE_STESSI = {QStringLiteral("TD21"), QStringLiteral("TD27")};

void fxTipoPerIlCessionario(QStringList& m, const dati::FonteFatturaXml& f)
{
    const QString tipo = fxTesto(f.datiDocumento.TIPO_DOCUMENTO_FE);
    // the two parties' VAT identifiers are the same: the company's, "IT"
    const bool aSeStessa = fxRiempito(f.documento.PARTITA_IVA) && fxPartitaIvaDellAzienda(f)
        && f.documento.PAESE_IVA.trimmedBytes() == std::string_view("IT");
    // Kinds in neither list, such as TD04, pass both tests whoever the customer is.
    if (aSeStessa && FX_TIPI_VERSO_ALTRI.contains(tipo))
        m << QStringLiteral("TIPO DOCUMENTO \"%1\" CON IL CESSIONARIO UGUALE AL CEDENTE (PARTITA IVA %2): PER UN "
                            "DOCUMENTO A SÉ STESSI USARE TD27 (AUTOCONSUMO O CESSIONE GRATUITA SENZA RIVALSA) O TD21 "
                            "(AUTOFATTURA PER SPLAFONAMENTO)")
                 .arg(tipo, fxTesto(f.intestazione.PARIVA));
    if (!aSeStessa && FX_TIPI_A_SE_STESSI.contains(tipo))
        m << QStringLiteral("TIPO DOCUMENTO \"%1\" RISERVATO AI DOCUMENTI A SÉ STESSI: IL CESSIONARIO DEVE AVERE "
                            "NAZIONE IT E LA PARTITA IVA DELL'AZIENDA, ALTRIMENTI USARE UN ALTRO TIPO DOCUMENTO")
                 .arg(tipo);
}

// The recipient code as the format wants it: 6 characters for a public
// administration (FPA12), 7 for anyone else (FPR12).
void fxCodiceDestinatarioAmmesso(QStringList& m, const dati::FonteFatturaXml& f)
{
    // The code is checked as it will be written, with the default already applied, so a private
    // party without a code passes with "0000000".
    const QString codice = fxCodiceDestinatario(f);
    const bool pa = fxPubblicaAmministrazione(f.datiDocumento);
    // An administration without a code gets this one message, and the return keeps the complaint
    // about the length from being added to it.
    if (pa && codice.isEmpty()) {
        m << QStringLiteral("CODICE UNIVOCO UFFICIO DELLA PUBBLICA AMMINISTRAZIONE");
        return;
    }
    const int lunghezza = pa ? 6 : 7;
    // The schema's type takes 6 characters as well as 7, so it would let a code of the wrong
    // length for the party through; the length has to be tested apart.
    if (codice.size() != lunghezza || !dati::VALORE_AMMESSO_FATTURA_PA(FX_CODICE_DESTINATARIO, codice))
        m << QStringLiteral("CODICE DESTINATARIO \"%1\" (%2 LETTERE MAIUSCOLE E CIFRE PER %3, FORMATO %4)")
                 .arg(codice)
                 .arg(lunghezza)
                 .arg(pa ? QStringLiteral("UNA PUBBLICA AMMINISTRAZIONE") : QStringLiteral("UN PRIVATO"),
                      dati::FORMATO_TRASMISSIONE(f.datiDocumento));
}

} // namespace

namespace dati {

// Gives the element that holds the order, contract or convention references, by TIPO_ATTO from 1
// to 3. With any other kind, references that are present go under the purchase order; when there
// are none the result is empty, and fxAtto and MANCANZE_FATTURA_XML take that as no block.
QString BLOCCO_ATTO_FATTURA_XML(const REC_DATI_DOCUMENTO& g)
{
    static const QString contenitori[] = {QStringLiteral("DatiOrdineAcquisto"), QStringLiteral("DatiOrdineAcquisto"),
                                          QStringLiteral("DatiContratto"), QStringLiteral("DatiConvenzione")};
    if (g.TIPO_ATTO >= 1 && g.TIPO_ATTO <= 3)
        return contenitori[g.TIPO_ATTO];
    return RIFERIMENTI_ATTO_SENZA_TIPO(g) ? contenitori[0] : QString();
}

bool RIFERIMENTI_ATTO_SENZA_TIPO(const REC_DATI_DOCUMENTO& g)
{
    if (g.TIPO_ATTO >= 1 && g.TIPO_ATTO <= 3)
        return false;
    // The texts go through the same cleaning and cuts as in fxAtto, so a reference counts here
    // only if something of it would reach the file.
    return fxRiempito(TESTO_XML(fxTesto(g.NUMERO_ATTO), FX_MAX_CODICE))
        || fxRiempito(TESTO_XML(fxTesto(g.CODICE_CUP), FX_MAX_CUP_CIG))
        || fxRiempito(TESTO_XML(fxTesto(g.CODICE_CIG), FX_MAX_CUP_CIG));
}

FonteFatturaXml LEGGI_FONTE_FATTURA_XML(const QString& cartellaRegistro, const REC_DOCUMENTO& documento,
                                        const REC_SEDE& trasmittente)
{
    FonteFatturaXml f;
    // The document is taken as given and is not trimmed here, unlike the heading, the sender, the
    // details and the lines. SCRIVI_FATTURA_XML runs TOGLI_SPAZI_DOCUMENTO on it beforehand;
    // another caller has to see to that itself.
    f.documento = documento;
    f.trasmittente = trimmed(trasmittente);
    f.impostazioni = LEGGI_IMPOSTAZIONI_FATTURE();
    f.suffissi = SUFFISSI_DA_IMPOSTAZIONI(f.impostazioni);
    f.intestazione = trimmed(dati::LEGGI_SEDE(PERCORSO_INTESTAZIONE()).value_or(INTESTAZIONE_VUOTA()));

    const QString id = QString::number(documento.ID);
    const auto generali = files::readRecords<REC_DATI_DOCUMENTO>(files::joinPath(cartellaRegistro, id + QStringLiteral(".DGD")));
    // A document without a .DGD record gets a new one, so the builders and checks need no case for
    // its absence; of several records the first counts.
    f.datiDocumento = trimmed(generali.empty() ? nuovo<REC_DATI_DOCUMENTO>() : generali.front());
    const QString percorsoRighe = files::joinPath(cartellaRegistro, id + QStringLiteral(".DTT"));
    for (const REC_DETTAGLIO& r : files::readRecords<REC_DETTAGLIO>(percorsoRighe))
        f.righe.push_back(trimmed(r));
    for (const REC_TABELLA& t : files::readRecords<REC_TABELLA>(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("ALIQIVA.TAB"))))
        f.codiciIva.push_back(trimmed(t));
    // The totals are worked out again from the .DTT file itself, not from f.righe. The exigibility
    // goes along because split payment decides whether the total includes the VAT.
    f.totali = dati::CALCOLA_TOTALI(percorsoRighe, documento.ESIGIBILITA_IVA.text());
    return f;
}

// The printed number with its "/" written as "_".
QString NUMERO_FATTURA_XML(const REC_DOCUMENTO& d, const REC_TABELLA& impostazioni, const SuffissiRegistri& suffissi)
{
    QString testo = TESTO_NUMERO_FATTURA(d.NUMERO, d.TIPO, d.MAGAZZINO_SCARICO, impostazioni.CHIRIF != 0, suffissi,
                                         DepositoNelNumero::DopoIlSuffisso);
    const qsizetype cifre = QString::number(d.NUMERO).size();
    // Just the slash right after the digits is replaced: for number 125, "125/A" has it at index 3
    // and becomes "125_A". The size is tested first because a number without a suffix has no
    // character at that index.
    if (testo.size() > cifre && testo.at(cifre) == QLatin1Char('/'))
        testo[cifre] = QLatin1Char('_');
    return testo;
}

QString FORMATO_TRASMISSIONE(const REC_DATI_DOCUMENTO& datiDocumento)
{
    return fxPubblicaAmministrazione(datiDocumento) ? QStringLiteral("FPA12") : QStringLiteral("FPR12");
}

// Collects all the complaints in one pass rather than stopping at the first, so the user can put
// them right together. An empty list lets the writing go on. Each value is checked under the
// condition on which its builder writes it, and a new element should follow the same rule.
QStringList MANCANZE_FATTURA_XML(const FonteFatturaXml& f)
{
    const REC_DOCUMENTO& d = f.documento;
    const REC_DATI_DOCUMENTO& g = f.datiDocumento;
    QStringList m = DATI_FATTURA_PA_MANCANTI(d, g, QLatin1Char('D'));
    // a VAT number goes with its country whatever the kind of party
    const QString paese = QStringLiteral("IDENTIFICATIVO NAZIONE PARTIVA IVA");
    // The shared check may already have named the country, hence the contains test, which keeps it
    // from being listed twice.
    if (fxRiempito(d.PARTITA_IVA) && !fxRiempito(d.PAESE_IVA) && !m.contains(paese))
        m.prepend(paese);
    if (fxRiempito(d.PARTITA_IVA))
        fxCodiceAmmesso(m, paese, FX_NAZIONE, fxTesto(d.PAESE_IVA));
    if (fxCodiceFiscaleScritto(d.CODICE_FISCALE, d.PARTITA_IVA))
        fxCodiceAmmesso(m, QStringLiteral("CODICE FISCALE"), FX_CODICE_FISCALE, fxTesto(d.CODICE_FISCALE),
                        QStringLiteral("DA 11 A 16 LETTERE MAIUSCOLE E CIFRE"));
    // fxProvincia writes no province for an address abroad, so whatever is typed there is not
    // checked.
    if (!INDIRIZZO_ESTERO(g.NAZIONE.bytes()))
        fxCodiceAmmesso(m, QStringLiteral("PROVINCIA SEDE LEGALE"), FX_PROVINCIA, fxTesto(g.PROVINCIA));
    fxCodiceAmmesso(m, QStringLiteral("NAZIONE SEDE LEGALE"), FX_NAZIONE, fxTesto(g.NAZIONE));
    if (!fxRiempito(g.TIPO_DOCUMENTO_FE))
        m << QStringLiteral("TIPO DOCUMENTO DELLA FATTURA ELETTRONICA");
    // An empty kind is reported just above and ignored by fxCodiceAmmesso, so this pair, like the
    // two below for payment, gives one message for an empty field.
    fxCodiceAmmesso(m, QStringLiteral("TIPO DOCUMENTO DELLA FATTURA ELETTRONICA"), FX_TIPO_DOCUMENTO,
                    fxTesto(g.TIPO_DOCUMENTO_FE));
    fxTipoPerIlCessionario(m, f);
    if (!fxRiempito(g.MODALITA_PAGAMENTO_FE))
        m << QStringLiteral("MODALITÀ DI PAGAMENTO DELLA FATTURA ELETTRONICA");
    fxCodiceAmmesso(m, QStringLiteral("MODALITÀ DI PAGAMENTO DELLA FATTURA ELETTRONICA"), FX_MODALITA,
                    fxTesto(g.MODALITA_PAGAMENTO_FE));
    if (!fxRiempito(g.CONDIZIONI_PAGAMENTO))
        m << QStringLiteral("CONDIZIONI DI PAGAMENTO DELLA FATTURA ELETTRONICA");
    fxCodiceAmmesso(m, QStringLiteral("CONDIZIONI DI PAGAMENTO DELLA FATTURA ELETTRONICA"), FX_CONDIZIONI,
                    fxTesto(g.CONDIZIONI_PAGAMENTO));
    fxCodiceDestinatarioAmmesso(m, f);

    const std::vector<FxPosizioni> posizioni = fxPosizioni(f.righe);
    bool unaPosizione = false;
    QStringList nature;
    for (std::size_t i = 0; i < f.righe.size(); ++i) {
        const REC_DETTAGLIO& r = f.righe[i];
        // A line with no charged and no gift quantity is not written, so its VAT code cannot get
        // the file refused and is not looked at.
        if (!posizioni[i].caricata && !posizioni[i].omaggi)
            continue;
        unaPosizione = true;
        if (r.ALIQUOTA_IVA >= FX_ALIQUOTA_ZERO)
            continue;
        const QString voce = fxNaturaRifiutata(f, r);
        // The message names the VAT code and not the line, so ten lines with the same faulty code
        // give one entry.
        if (!voce.isEmpty() && !nature.contains(voce))
            nature << voce;
    }
    m << nature;
    for (std::size_t i = 0; i < f.righe.size(); ++i)
        if (posizioni[i].caricata || posizioni[i].omaggi)
            fxSoloAscii(m, QStringLiteral("UNITÀ DI MISURA DELLA RIGA %1").arg(i + 1), fxTesto(f.righe[i].UNITA_MISURA));
    fxSoloAscii(m, QStringLiteral("NUMERO CIVICO SEDE LEGALE"), fxTesto(g.NUMERO_CIVICO));
    // The three references are checked only when fxAtto will write a block for them.
    if (!BLOCCO_ATTO_FATTURA_XML(g).isEmpty()) {
        fxSoloAscii(m, QStringLiteral("NUMERO DELL'ORDINE, CONTRATTO O CONVENZIONE"), fxTesto(g.NUMERO_ATTO));
        fxSoloAscii(m, QStringLiteral("CODICE CUP"), fxTesto(g.CODICE_CUP));
        fxSoloAscii(m, QStringLiteral("CODICE CIG"), fxTesto(g.CODICE_CIG));
    }
    if (fxAccompagnatoria(d)) {
        fxSoloAscii(m, QStringLiteral("NUMERO CIVICO DI CONSEGNA"), fxTesto(g.RESA_NUMERO_CIVICO));
        // Without all four parts of the delivery address IndirizzoResa is left out, so its codes
        // are checked only when it is complete.
        if (fxConIndirizzoResa(g)) {
            fxCodiceAmmesso(m, QStringLiteral("CAP DI CONSEGNA"), FX_CAP, fxTesto(g.RESA_CAP).left(FX_CIFRE_CAP),
                            QStringLiteral("CINQUE CIFRE"));
            if (!INDIRIZZO_ESTERO(g.RESA_NAZIONE.bytes()))
                fxCodiceAmmesso(m, QStringLiteral("PROVINCIA DI CONSEGNA"), FX_PROVINCIA, fxTesto(g.RESA_PROVINCIA));
            fxCodiceAmmesso(m, QStringLiteral("NAZIONE DI CONSEGNA"), FX_NAZIONE, fxTesto(g.RESA_NAZIONE));
        }
    }
    if (!unaPosizione)
        m << QStringLiteral("RIGHE DEL DOCUMENTO");
    if (f.totali.esito == EsitoTotali::TROPPE_ALIQUOTE)
        m << f.totali.messaggio;

    const REC_SEDE& a = f.intestazione;
    // The same choice as in fxCedente: the company name can be missing only for a sole person with
    // both names filled.
    if (!fxRiempito(a.RAGSOC) && !(a.TIPOSO == 1 && fxRiempito(a.NOMEPF) && fxRiempito(a.COGNPF)))
        m << QStringLiteral("RAGIONE SOCIALE DELL'AZIENDA");
    if (!fxRiempito(a.PARIVA))
        m << QStringLiteral("PARTITA IVA DELL'AZIENDA");
    if (!fxRiempito(a.TPAGAM))
        m << QStringLiteral("REGIME FISCALE DELL'AZIENDA");
    fxCodiceAmmesso(m, QStringLiteral("REGIME FISCALE DELL'AZIENDA"), FX_REGIME, fxTesto(a.TPAGAM));
    if (fxCodiceFiscaleScritto(a.CODFIS, a.PARIVA))
        fxCodiceAmmesso(m, QStringLiteral("CODICE FISCALE DELL'AZIENDA"), FX_CODICE_FISCALE, fxTesto(a.CODFIS),
                        QStringLiteral("DA 11 A 16 LETTERE MAIUSCOLE E CIFRE"));
    if (!fxRiempito(a.INDIRI))
        m << QStringLiteral("INDIRIZZO DELL'AZIENDA");
    if (!fxCapDiCinqueCifre(fxTesto(a.CODPST)))
        m << QStringLiteral("CAP DELL'AZIENDA DI 5 CIFRE");
    if (!fxRiempito(a.LOCALI))
        m << QStringLiteral("COMUNE DELL'AZIENDA");
    // An empty province passes here, since fxProvincia then simply leaves the optional element
    // out.
    fxCodiceAmmesso(m, QStringLiteral("PROVINCIA DELL'AZIENDA"), FX_PROVINCIA, fxTesto(a.PROVIN));
    fxSoloAscii(m, QStringLiteral("NUMERO CIVICO DELL'AZIENDA"), fxTesto(a.NUMCIV));
    fxSoloAscii(m, QStringLiteral("NUMERO REA DELL'AZIENDA"), fxTesto(a.PERPDC).mid(2, 20));
    const QString rea = fxRea(a);
    // The office is written only together with a number, so a missing or odd office matters only
    // then.
    if (fxConRea(rea))
        fxCodiceAmmesso(m, QStringLiteral("UFFICIO REA DELL'AZIENDA"), FX_PROVINCIA, rea.left(2),
                        QStringLiteral("LA SIGLA DELLA PROVINCIA IN DUE LETTERE MAIUSCOLE"));
    if (!fxRiempito(f.trasmittente.IDPIVA) || !fxRiempito(f.trasmittente.PARIVA))
        m << QStringLiteral("IDENTIFICATIVO DEL TRASMITTENTE");
    fxCodiceAmmesso(m, QStringLiteral("IDENTIFICATIVO NAZIONE DEL TRASMITTENTE"), FX_NAZIONE, fxTesto(f.trasmittente.IDPIVA));
    return m;
}

QString COMPONI_FATTURA_XML(const FonteFatturaXml& f, const QString& progressivo)
{
    // Computed once and shared, because the transport document blocks come before the lines in the
    // file and must cite the numbers the lines will carry.
    const std::vector<FxPosizioni> posizioni = fxPosizioni(f.righe);
    QString x = fxInizio(fxPubblicaAmministrazione(f.datiDocumento)) + QStringLiteral("<FatturaElettronicaHeader>")
        + fxDatiTrasmissione(f, progressivo) + fxCedente(f) + fxCessionario(f)
        + QStringLiteral("</FatturaElettronicaHeader><FatturaElettronicaBody><DatiGenerali>") + fxDatiGeneraliDocumento(f)
        + fxAtto(f.datiDocumento) + fxFattureCollegate(f.datiDocumento) + fxDatiDdt(f, posizioni) + fxDatiTrasporto(f)
        + QStringLiteral("</DatiGenerali><DatiBeniServizi>") + FX_CRLF;
    std::vector<FxEsente> esenti;
    // Must stay a statement of its own before the summary: fxLinee fills esenti and fxRiepilogo
    // reads it. Joined in one expression with "+", C++ would not fix which call runs first, and
    // the zero-rate blocks could go missing.
    x += fxLinee(f, posizioni, esenti);
    x += fxRiepilogo(f, esenti) + QStringLiteral("</DatiBeniServizi>") + fxDatiPagamento(f)
        + QStringLiteral("</FatturaElettronicaBody></p:FatturaElettronica>") + FX_CRLF;
    return x;
}

} // namespace dati

// ---- the writer ----

namespace {

// A composed file the schema refuses: the work that drew its progressive is
// given up, so the counter stays as it was and nothing is written.
struct SfFileNonValido {
    QString motivo;
};

// The text written under its temporary name, a change of the current unit of
// work, renamed once the unit commits.
void sfScrivi(const files::TextWriter& testo, const QString& percorso)
{
    // The name is new (its progressive is drawn now): no other spelling of it to
    // look for among the e-invoices of every year.
    files::ownName(percorso);
    testo.save(files::ownName(NOME_TEMPORANEO_SDI(percorso)));
    RINOMINA_FILE_SDI(percorso);
}

// The hand-over recorded with the copy that makes it: the progressive and two
// blanks in the register record, the sending entry in <id>.SDI. A document gone
// from its register, or handed over meanwhile by another workstation, gives the
// whole work up.
void sfRegistraConsegna(const QString& cartellaRegistro, const REC_DOCUMENTO& documento, const QString& percorso,
                        const QString& progressivo)
{
    // The register is read again here, inside the unit of work, because the copy of the document
    // in hand may be out of date by now.
    const std::optional<REC_DOCUMENTO> registrato = dati::DOCUMENTO_NEL_REGISTRO(cartellaRegistro, documento);
    if (registrato && !registrato->PROGRESSIVO_INVIO.text().trimmed().isEmpty()) {
        files::UnitOfWork::abandon(QStringLiteral("IL DOCUMENTO HA GIÀ LA FATTURA ELETTRONICA ")
                                   + registrato->PROGRESSIVO_INVIO.text().trimmed());
        return;
    }
    dati::StatoFatturaElettronica stato;
    stato.progressivo = progressivo;
    stato.ultimoCodice = QString();
    stato.voce = dati::VOCE_INVIO_SDI(percorso, files::dayCountFromDate(QDate::currentDate()));
    // The short circuit keeps a document that is gone from being recorded, and any result other
    // than REGISTRATO is treated in the same way. Abandoning the unit also takes back the file and
    // its copy.
    if (!registrato || dati::REGISTRA_STATO_SDI(cartellaRegistro, documento, stato) != dati::EsitoStatoSdi::REGISTRATO)
        files::UnitOfWork::abandon(QStringLiteral("IL DOCUMENTO NON È PIÙ NEL SUO REGISTRO"));
}

} // namespace

bool CONSEGNA_REGISTRATA_DALLO_SCRITTORE()
{
    // Reads the global SEDE, so the answer has a meaning once SEDE holds the sender's record, as
    // SCRIVI_FATTURA_XML leaves it.
    return SEDE.CHIRIF == MODO_TRASMISSIONE::DA_TERZI;
}

// Works on the global DOCUMENTO_LETTO. It returns true when the file is written and, through an
// intermediary, also handed over. On false, errore holds the reason and nomeFile tells the two
// cases apart: empty when no file was made, filled when the file stands but was not copied.
bool SCRIVI_FATTURA_XML(const QString& cartellaRegistro, QString& nomeFile, QString& errore)
{
    nomeFile.clear();
    errore.clear();
    TOGLI_SPAZI_DOCUMENTO(DOCUMENTO_LETTO);
    const REC_DOCUMENTO documento = DOCUMENTO_LETTO;
    try {
        const std::optional<REC_SEDE> trasmittente = dati::LEGGI_TRASMITTENTE();
        if (!trasmittente) {
            errore = QStringLiteral("ATTENZIONE NON SONO STATI INDICATI I DATI DEL TRASMITTENTE");
            return false;
        }
        const dati::FonteFatturaXml fonte = dati::LEGGI_FONTE_FATTURA_XML(cartellaRegistro, documento, *trasmittente);
        // Both globals are set before the checks, so they hold this document's details and its
        // sender even when the document is then refused.
        DATI_DOCUMENTO = fonte.datiDocumento;
        SEDE = fonte.trasmittente;
        const QStringList mancanze = dati::MANCANZE_FATTURA_XML(fonte);
        if (!mancanze.isEmpty()) {
            errore = QStringLiteral("FATTURA ELETTRONICA NON GENERATA, DATI MANCANTI O NON VALIDI:\n") + mancanze.join(QLatin1Char('\n'));
            return false;
        }

        const QString cartella = files::joinPath(CARTELLA_BASE, QStringLiteral("_ELETTRONICHE"));
        files::ensureFolder(cartella);
        // Through an intermediary the copy in its exchange folder hands the file
        // over: the file, the copy and the record of the hand-over are one unit
        // of work, so that no copy stands that the register does not know (it
        // would be sent a second time). Without the folder, the file alone.
        const bool tramiteTerzi = fonte.trasmittente.CHIRIF == MODO_TRASMISSIONE::DA_TERZI;
        // P_E_C_ of the sender's record holds the path of the exchange folder here, not a mail
        // address.
        const QString scambio = fonte.trasmittente.P_E_C_.text().trimmed();
        const bool consegna = tramiteTerzi && !scambio.isEmpty() && files::folderExists(scambio);
        // The progressive is drawn in the unit that writes the file: a file that
        // cannot be written, or that the schema refuses, spends none.
        QString progressivo;
        QString percorso;
        files::TextWriter testo;
        ESEGUI_IN_UNITA(QStringLiteral("FATTURA ELETTRONICA"), [&] {
            NUOVO_PROGRESSIVO_INVIO(progressivo);
            percorso = files::joinPath(cartella, dati::NOME_FILE_FATTURA_PA(fonte.intestazione, progressivo));
            const QString xml = dati::COMPONI_FATTURA_XML(fonte, progressivo);
            // The check gets the same text that is about to be saved, as the UTF-8 bytes the XML
            // declaration announces.
            const QString nonValido = dati::ERRORE_SCHEMA_FATTURA_PA(xml.toUtf8());
            if (!nonValido.isEmpty())
                throw SfFileNonValido{nonValido};
            // Emptied before it is filled, so the writer holds just this text even if the block is
            // run again.
            testo = {};
            testo.text(xml);
            sfScrivi(testo, percorso);
            if (consegna) {
                // The copy is saved from the same writer and under the same file name, so the
                // intermediary gets the same text as the file kept in "_ELETTRONICHE".
                sfScrivi(testo, files::joinPath(scambio, QFileInfo(percorso).fileName()));
                sfRegistraConsegna(cartellaRegistro, documento, percorso, progressivo.left(5));
            }
        });
        // Reached only once the unit has ended without an exception, so the document in memory
        // does not take a progressive that was given up. Five characters are kept and padded with
        // blanks to the ten of the field.
        DOCUMENTO_LETTO.PROGRESSIVO_INVIO = progressivo.left(5).leftJustified(10, QLatin1Char(' '));
        nomeFile = percorso;

        if (!tramiteTerzi || consegna)
            return true;
        // From here on the file exists and its progressive is spent; only the copy for the
        // intermediary is missing. The two messages tell a folder that was not entered from one
        // that cannot be found.
        if (scambio.isEmpty())
            errore = QStringLiteral("CARTELLA DI SCAMBIO DELL'INTERMEDIARIO NON INDICATA: IL FILE %1 NON È STATO COPIATO")
                         .arg(QFileInfo(percorso).fileName());
        else
            errore = QStringLiteral("LA CARTELLA DI SCAMBIO %1 NON ESISTE: IL FILE %2 NON È STATO COPIATO")
                         .arg(scambio, QFileInfo(percorso).fileName());
        return false;
    } catch (const files::FileError& e) {
        // In this handler and the two after it nomeFile is still empty, since it is set after the
        // unit of work has ended.
        errore = MESSAGGIO_ERRORE_DATI(e);
        return false;
    } catch (const dati::ProgressivoNonDisponibile& e) {
        errore = e.messaggio();
        return false;
    } catch (const SfFileNonValido& e) {
        errore = QStringLiteral("FATTURA ELETTRONICA NON GENERATA, IL FILE NON RISPETTA IL TRACCIATO FATTURAPA "
                                "(NESSUN FILE SCRITTO NÉ INVIATO):\n")
            + e.motivo;
        return false;
    }
}
