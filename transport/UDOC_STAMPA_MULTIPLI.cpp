/*
 * Lists the documents that can be printed together and passes the ticked ones to the printer or
 * form of their kind. The table MODI ties each MODO to its caption, register and kind, and the
 * kind picks the path both in listing and in confirming. ELENCA_STAMPA_MULTIPLI writes the records
 * to TEMP "DOCUMENTI.DAT" and returns one text for each in the same order; on confirmation
 * spuntati reads the ticked records back from that file. Texts and records must therefore stay in
 * step, and the type read must be the type written: general data for the two shipping modes,
 * headers for the others.
 */
#include "transport/UDOC_STAMPA_MULTIPLI.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "core/URECORD.h"
#include "platform/files/Cp1252.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "purchases/stampa/UACQ_STAMPA_DOC.h"
#include "sales/stampa/UFAT_STAMPA_ACCOMPAGNATORIA.h"
#include "stock/UKIT_REGISTRI.h"
#include "transport/stampa/UDOC_STAMPA_RESO.h"
#include "transport/stampa/UDOC_STAMPA_TRASPORTO.h"

#include <QDate>

#include <algorithm>
#include <charconv>
#include <vector>

namespace doc_stampa_multipli {

using dati::StampaMultipli;

// Rows are found by their modo, not by position, and the numbers have gaps. The first row also
// serves an unknown MODO, so it has to stay first. A register name ending in "_" is incomplete
// until the deposit's code is added, which happens for 28 to 30 only; 31 is an ordinary register
// again.
const dati::ModoStampaMultipli MODI[] = {
    {1, "Stampa più XAB", "XAB", "16", StampaMultipli::TRASPORTO},
    {2, "Stampa più DDT", "DDT", "16", StampaMultipli::TRASPORTO},
    {3, "Stampa più NOTE di CONSEGNA", "NOTE_CONS", "17", StampaMultipli::TRASPORTO},
    {4, "Stampa più Fatture Accompagnatorie su CARTA FISCALE", "FATTURE_XD", "18", StampaMultipli::VENDITA},
    {5, "Stampa più Fatture Accompagnatorie su CARTA SEMPLICE Sede", "FATTURE_ACC", "18", StampaMultipli::VENDITA},
    {6, "Stampa più Fatture Immediate per acconti, servizi, altro", "FATTURE_IMM", "20", StampaMultipli::VENDITA},
    {7, "Stampa più Fatture Differite di bolle XAB", "FATTURE_XAB", "19", StampaMultipli::VENDITA},
    {8, "Stampa più Fatture Differite di DDT", "FATTURE_DDT", "19", StampaMultipli::VENDITA},
    {9, "Stampa più Note di Credito", "NOTE_CREDITO", nullptr, StampaMultipli::VENDITA},
    {11, "Stampa più DDT carico acquisti", "ACQ_CARDDT", nullptr, StampaMultipli::ACQUISTO},
    {12, "Stampa più Fatture differite acquisti", "ACQ_DIFFERITE", nullptr, StampaMultipli::ACQUISTO},
    {13, "Stampa più Fatture accompagnatorie acquisti", "ACQ_CARFAT", nullptr, StampaMultipli::ACQUISTO},
    {14, "Stampa più Documenti di acquisto merci diversi da fattura", "ACQ_CARALT", nullptr,
     StampaMultipli::ACQUISTO},
    {15, "Stampa più Documenti di spese di gestiona", "ACQ_DIVERSI", nullptr, StampaMultipli::ACQUISTO},
    {16, "Stampa più Note di Credito da fornitori", "ACQ_NOTE_CRED", nullptr, StampaMultipli::ACQUISTO},
    {17, "Stampa più ordini", "ORDINI", nullptr, StampaMultipli::VENDITA},
    {18, "Stampa più RESI di XAB", "XAB", "16", StampaMultipli::RESO},
    {19, "Stampa più RESI di DDT", "DDT", "16", StampaMultipli::RESO},
    {28, "Stampa più DDT deposito: ", "DDT_", "16", StampaMultipli::TRASPORTO},
    {29, "Stampa più Fatture Accompagnatorie su CARTA SEMPLICE deposito: ", "FATTURE_ACC_", "18",
     StampaMultipli::VENDITA},
    {30, "Stampa più RESI di DDT deposito: ", "DDT_", "16", StampaMultipli::RESO},
    {31, "Stampa più RESI di NOTE di CONSEGNA", "NOTE_CONS", "17", StampaMultipli::RESO},
    {32, "Stampa l'indirizzo per la spedizione come da documento di trasporto", "", "0",
     StampaMultipli::INDIRIZZO},
    {33, "Genera il file per le spedizioni", "", "0", StampaMultipli::SPEDIZIONE},
};

// The transport and accompanying-invoice registers of the seat, then of each
// deposit: where the documents that travel with their goods are.
const char* const REGISTRI_SEDE[] = {"XAB", "DDT", "FATTURE_XD", "FATTURE_ACC"};
// Prefixes completed by registriSpedizione with each deposit's code: deposits 2 and 5 give
// "DDT_2", "FATTURE_ACC_2", "DDT_5" and "FATTURE_ACC_5" after the four of the seat, eight
// registers in all.
const char* const REGISTRI_DEPOSITO[] = {"DDT_", "FATTURE_ACC_"};

constexpr int CIFRE_NUMERO = 5;
constexpr int GIORNI_SPEDIZIONE = 10;

// True for the kinds whose list file holds REC_DATI_DOCUMENTO instead of REC_DOCUMENTO. The
// listing branches on it, so it must agree with the cases that BCONFClick sends to indirizzi and
// spedizione.
bool generali(StampaMultipli stampa)
{
    return stampa == StampaMultipli::INDIRIZZO || stampa == StampaMultipli::SPEDIZIONE;
}

// A line of a document given back, in part or whole.
bool conReso(const dati::DocumentoRegistro& d)
{
    // Looks at the document's lines, so it needs a document read together with them; one without
    // lines counts as not given back.
    return std::any_of(d.righe.begin(), d.righe.end(), [](const REC_DETTAGLIO& r) { return r.RESO > 0; });
}

// The first record of a document's general data of the year folder
// `cartellaAnno` into `g`; false when the file is missing or empty.
bool datiGenerali(const QString& cartellaAnno, const dati::DocumentoRegistro& d, REC_DATI_DOCUMENTO& g)
{
    const files::RecordFile<REC_DATI_DOCUMENTO> file(FILE_DEL_DOCUMENTO(cartellaAnno, d.cartella, d.documento.ID, "DGD"),
                                                     files::RecordFileBase::IfMissing::ReadEmpty);
    // ReadEmpty turns a missing file into a count of zero, so both cases end here and `g` is left
    // unfilled. The caller then has to discard the record it offered.
    if (file.count() == 0)
        return false;
    file.readRaw(0, &g);
    return true;
}

// The general data as the shipping forms take them: the header's number, and for
// the carrier file its date, party, party name and destination deposit.
void perSpedizione(REC_DATI_DOCUMENTO& g, const REC_DOCUMENTO& d, StampaMultipli stampa)
{
    // Only the listed copy changes, not the document's own file. For the carrier file some fields
    // take on another meaning: in these records VETTORE holds the party's name and TIPO_ATTO the
    // destination deposit, and whoever reads them must take them so.
    g.NUMERO_RIFERITO = d.NUMERO;
    if (stampa == StampaMultipli::SPEDIZIONE) {
        g.DATA_RIFERITA = d.DATA;
        g.RISERVATO_1504 = d.CODICE_DITTA;
        g.VETTORE = d.RAGIONE_SOCIALE;
        g.TIPO_ATTO = d.ID_DEPOSITO_DESTINAZIONE;
    }
}

std::vector<dati::Registro> registriSpedizione()
{
    std::vector<dati::Registro> registri;
    for (const char* r : REGISTRI_SEDE)
        registri.push_back({0, QString::fromLatin1(r)});
    for (const REC_DITTA& deposito : dati::CREA_ELENCO_MAGAZZINI()) {
        for (const char* r : REGISTRI_DEPOSITO)
            registri.push_back({0, QString::fromLatin1(r) + QString::number(deposito.INTER1)});
    }
    return registri;
}

} // namespace doc_stampa_multipli

namespace dati {

const ModoStampaMultipli& MODO_STAMPA_MULTIPLI(std::int32_t modo)
{
    using doc_stampa_multipli::MODI;
    const auto trovato = std::find_if(std::begin(MODI), std::end(MODI),
                                      [modo](const ModoStampaMultipli& m) { return m.modo == modo; });
    return trovato == std::end(MODI) ? MODI[0] : *trovato;
}

bool MODO_DI_DEPOSITO(std::int32_t modo)
{
    return modo >= 28 && modo <= 30;
}

QString FILE_DOCUMENTI_MULTIPLI()
{
    return FILE_TEMP(QStringLiteral("DOCUMENTI.DAT"));
}

QString RIGA_STAMPA_MULTIPLI(const REC_DOCUMENTO& d, bool fornitore)
{
    // written into one buffer and made a text once: a listing makes tens of
    // thousands of items, and a text of each field costs more than the item
    constexpr std::size_t kData = 32; // a date as the calendar writes it, at most
    // The terms follow the pieces in the order they are written: number, " del ", date, " (doc.",
    // reference, " del ", date, ")  ", then the four party fields with a blank between them.
    // Nothing below checks the end of the buffer, so any piece added or lengthened must be counted
    // here too.
    char16_t riga[16 + 5 + kData + 6 + sizeof d.RIFERIMENTO.C + 5 + kData + 3 + sizeof d.RAGIONE_SOCIALE.C + 1
                  + sizeof d.DENOMINAZIONE_2.C + 1 + sizeof d.PARTITA_IVA.C + 1 + sizeof d.CODICE_FISCALE.C];
    char16_t* fine = riga;
    const auto latino = [&fine](std::string_view testo) {
        // The cast keeps a byte above 127 from being sign-extended into a wrong character where
        // char is signed.
        for (const char c : testo)
            *fine++ = static_cast<unsigned char>(c);
    };
    const auto data = [&](double giorni) {
        char cifre[10];
        // The quick path fills exactly ten characters. A day count it does not accept goes through
        // the general formatter, cut to kData so that it cannot exceed the space reserved for a
        // date.
        if (files::formatDayCountDigits(giorni, cifre)) {
            latino({cifre, sizeof cifre});
            return;
        }
        const QString scritta = files::formatDayCount(giorni).left(kData);
        fine = std::copy_n(reinterpret_cast<const char16_t*>(scritta.utf16()), scritta.size(), fine);
    };
    // Converts the trimmed bytes straight into the buffer and moves the end forward, with no
    // intermediate text.
    const auto campo = [&fine](const auto& c) { fine = files::fromCp1252(c.trimmedBytes(), fine); };
    char numero[16];
    const auto scritto = std::to_chars(std::begin(numero), std::end(numero), d.NUMERO).ptr - numero;
    // Number 42 takes two digits, so three blanks come first. A number of six digits gives 5 - 6 =
    // -1, raised to 0: it is written whole, without padding, and the rest of the line shifts by
    // one.
    fine = std::fill_n(fine, std::max<std::ptrdiff_t>(doc_stampa_multipli::CIFRE_NUMERO - scritto, 0), u' ');
    latino({numero, static_cast<std::size_t>(scritto)});
    latino(" del ");
    data(d.DATA);
    if (fornitore) {
        latino(" (doc.");
        campo(d.RIFERIMENTO);
        latino(" del ");
        data(d.DATA_RIFERIMENTO);
        latino(")  ");
    } else {
        latino(" ");
    }
    campo(d.RAGIONE_SOCIALE);
    latino(" ");
    campo(d.DENOMINAZIONE_2);
    latino(" ");
    campo(d.PARTITA_IVA);
    latino(" ");
    campo(d.CODICE_FISCALE);
    // The length comes from the two pointers, as the buffer has no terminator. The constructor
    // copies the characters, so the text outlives the local array.
    return QString(reinterpret_cast<const QChar*>(riga), fine - riga);
}

QStringList ELENCA_STAMPA_MULTIPLI(const CriteriStampaMultipli& criteri)
{
    using namespace doc_stampa_multipli;
    const ModoStampaMultipli& modo = MODO_STAMPA_MULTIPLI(criteri.modo);
    const bool fornitore = modo.stampa == StampaMultipli::ACQUISTO;
    // One filter serves every kind of listing: a party of 0 accepts all parties, while the period
    // is tested in any case.
    const RegistriAnno::Scelta scelta = [&criteri](const REC_DOCUMENTO& d) {
        return (criteri.ditta == 0 || d.CODICE_DITTA == criteri.ditta) && criteri.periodo.contiene(d.DATA);
    };
    QStringList righe;
    if (generali(modo.stampa)) {
        const std::vector<Registro> registri = registriSpedizione();
        // each read where it stays, and written from there
        files::RecordRuns<REC_DATI_DOCUMENTO> elencati;
        for (int anno = criteri.periodo.annoAl; anno >= criteri.periodo.annoDal; --anno) {
            const QString cartellaAnno = files::joinPath(CARTELLA_BASE, QString::number(anno));
            PER_OGNI_TESTATA(
                anno, registri,
                [&](const DocumentoRegistro& d) {
                    // The slot is taken before it is known whether the document has general data,
                    // so that the record is read directly into its final place. When there is
                    // none, dropLast gives the slot back and no text is added, which keeps item i
                    // and record i together.
                    REC_DATI_DOCUMENTO& g = elencati.append();
                    if (!datiGenerali(cartellaAnno, d, g)) {
                        elencati.dropLast();
                        return;
                    }
                    perSpedizione(g, d.documento, modo.stampa);
                    righe << RIGA_STAMPA_MULTIPLI(d.documento, false);
                },
                scelta);
        }
        files::writeRecordRuns(FILE_DOCUMENTI_MULTIPLI(), elencati);
        return righe;
    }
    QString cartella = QString::fromLatin1(modo.registro);
    // MODO 28 with deposit 3 turns "DDT_" into "DDT_3".
    if (MODO_DI_DEPOSITO(modo.modo))
        cartella += QString::number(criteri.deposito);
    const std::vector<Registro> registro = {{modo.modo, cartella}};
    files::RecordRuns<REC_DOCUMENTO> elencati; // as above
    for (int anno = criteri.periodo.annoAl; anno >= criteri.periodo.annoDal; --anno) {
        // the register is read in its order and listed newest first
        const std::size_t primo = elencati.size();
        const auto elenca = [&](const DocumentoRegistro& d) { elencati.append() = d.documento; };
        // Only the returns need the lines, for conReso; the other kinds are chosen by the header
        // alone and use the header pass.
        if (modo.stampa == StampaMultipli::RESO) {
            PER_OGNI_DOCUMENTO(
                anno, registro,
                [&](const DocumentoRegistro& d) {
                    if (conReso(d))
                        elenca(d);
                },
                scelta);
        } else {
            PER_OGNI_TESTATA(anno, registro, elenca, scelta);
        }
        // With documents 1, 2, 3 in 2024 and 1, 2 in 2023 the list becomes 3, 2, 1 and then 2, 1:
        // for 2023 `primo` is 3, so just the last two records are swapped.
        elencati.reverseFrom(primo);
    }
    files::writeRecordRuns(FILE_DOCUMENTI_MULTIPLI(), elencati);
    righe.reserve(static_cast<qsizetype>(elencati.size()));
    // The texts are made after every reversal, from the final order, so that a tick on item i
    // picks record i of the file.
    for (std::size_t i = 0; i < elencati.size(); ++i)
        righe << RIGA_STAMPA_MULTIPLI(elencati[i], fornitore);
    return righe;
}

} // namespace dati

TFDOC_STAMPA_MULTIPLI::TFDOC_STAMPA_MULTIPLI()
    : TFELENCO_SPUNTE(QStringLiteral("FDOC_STAMPA_MULTIPLI"), QStringLiteral("Filtra per cliente"), [] {
        // Given as a function so that MODO is read when the page is asked for: the form is built
        // once but may be shown for different modes.
        const char* pagina = dati::MODO_STAMPA_MULTIPLI(MODO).pagina;
        return pagina ? QString::fromLatin1(pagina) : QString();
    })
{
    Label2->setText(QStringLiteral("Dal"));
}

void TFDOC_STAMPA_MULTIPLI::FormShow()
{
    const dati::ModoStampaMultipli& modo = dati::MODO_STAMPA_MULTIPLI(MODO);
    // Cleared first, so that the code of a deposit chosen earlier does not remain for a mode that
    // works on the seat's registers.
    DEPOSITO_DOCUMENTO = 0;
    // a DDT of a deposit is printed with the settings of the DDTs
    DOCUMENTO.TIPO = MODO == 28 ? 10 : MODO;
    // The captions contain accented letters ("più") and are decoded as UTF-8; the folder names are
    // plain ASCII, for which Latin-1 is enough.
    QString titolo = QString::fromUtf8(modo.titolo);
    if (dati::MODO_DI_DEPOSITO(MODO)) {
        titolo += dati::trimmed(DEPOSITO_CORRENTE).RAGSOC.text();
        DEPOSITO_DOCUMENTO = DEPOSITO_CORRENTE.INTER1;
    }
    setWindowTitle(titolo);
    const QDate oggi = QDate::currentDate();
    // On 15 March 2024 a shipping mode proposes to start from 5 March, the others from 1 January
    // 2024. The shipping listing opens a general-data file for each document it keeps, so a longer
    // period costs more there.
    PROPONI_PERIODO(doc_stampa_multipli::generali(modo.stampa) ? oggi.addDays(-doc_stampa_multipli::GIORNI_SPEDIZIONE)
                                                                : QDate(oggi.year(), 1, 1));
}

QStringList TFDOC_STAMPA_MULTIPLI::elenca(const Periodo& periodo, std::int32_t ditta)
{
    return dati::ELENCA_STAMPA_MULTIPLI({MODO, DEPOSITO_DOCUMENTO, periodo, ditta});
}

bool TFDOC_STAMPA_MULTIPLI::fuocoSulPrimoGiorno() const
{
    // the header listings; the shipping modes leave it on the date that does not read
    return !doc_stampa_multipli::generali(dati::MODO_STAMPA_MULTIPLI(MODO).stampa);
}

void TFDOC_STAMPA_MULTIPLI::BCONFClick()
{
    if (!PRONTO_PER_CONFERMA())
        return;
    switch (dati::MODO_STAMPA_MULTIPLI(MODO).stampa) {
    case dati::StampaMultipli::INDIRIZZO:
        OPERAZIONE_PROTETTA([this] { indirizzi(); });
        return;
    case dati::StampaMultipli::SPEDIZIONE:
        OPERAZIONE_PROTETTA([this] { spedizione(); });
        return;
    // The four kinds with a printer of their own share this path. The filter is reset only here;
    // the two shipping modes return earlier and leave it as it is.
    default:
        OPERAZIONE_PROTETTA([this] { stampa(); });
        AZZERA_FILTRO();
    }
}

void TFDOC_STAMPA_MULTIPLI::indirizzi()
{
    // All the ticked records are copied into memory before the first sheet is shown, so the loop
    // no longer depends on the list file.
    const std::vector<REC_DATI_DOCUMENTO> scelti = spuntati<REC_DATI_DOCUMENTO>(dati::FILE_DOCUMENTI_MULTIPLI());
    // A stop asked for in an earlier batch would otherwise end this one before its first document.
    INTERROMPI = false;
    CARICA_INTESTAZIONE();
    TOGLI_SPAZI_SEDE(INTESTAZIONE);
    for (auto d = scelti.begin(); d != scelti.end() && !INTERROMPI; ++d) {
        // The address form takes its document from this shared record, so it must be filled before
        // each showing. The form trims it in place, which leaves the copy in `scelti` unchanged.
        DATI_DOCUMENTO = *d;
        MOSTRA_FORM(QStringLiteral("FDOC_STAMPA_INDIRIZZO"));
    }
}

void TFDOC_STAMPA_MULTIPLI::spedizione()
{
    const std::vector<REC_DATI_DOCUMENTO> scelti = spuntati<REC_DATI_DOCUMENTO>(dati::FILE_DOCUMENTI_MULTIPLI());
    INTERROMPI = false;
    CARICA_INTESTAZIONE();
    TOGLI_SPAZI_SEDE(INTESTAZIONE);
    // Here the whole selection travels in one file, written before the form opens, instead of one
    // record at a time through DATI_DOCUMENTO.
    files::writeRecords(FILE_TEMP(QStringLiteral("SPEDIZIONE.DAT")), scelti);
    MOSTRA_FORM(QStringLiteral("FDOC_FILE_SPEDIZIONE"));
}

void TFDOC_STAMPA_MULTIPLI::stampa()
{
    const dati::StampaMultipli stampante = dati::MODO_STAMPA_MULTIPLI(MODO).stampa;
    // Purchases have a handover file of their own; the sales, transport and returns printers share
    // the other, so each run replaces the selection left by the one before.
    const QString consegna = stampante == dati::StampaMultipli::ACQUISTO ? QStringLiteral("DOCUMENTO_ACQUISTO.DAT")
                                                                         : QStringLiteral("DOCUMENTO_TRASPORTO.DAT");
    // The printers are called without arguments, so the ticked headers must already be in the file
    // when BSTAMPAClick starts.
    files::writeRecords(FILE_TEMP(consegna), spuntati<REC_DOCUMENTO>(dati::FILE_DOCUMENTI_MULTIPLI()));
    switch (stampante) {
    case dati::StampaMultipli::TRASPORTO:
        FDOC_STAMPA_TRASPORTO::BSTAMPAClick();
        break;
    case dati::StampaMultipli::VENDITA:
        FFAT_STAMPA_ACCOMPAGNATORIA::BSTAMPAClick();
        break;
    case dati::StampaMultipli::ACQUISTO:
        FACQ_STAMPA_DOC::BSTAMPAClick();
        break;
    case dati::StampaMultipli::RESO:
        FDOC_STAMPA_RESO::BSTAMPAClick();
        break;
    // Reached by the shipping kinds only, which BCONFClick has already sent elsewhere; a new kind
    // with its own printer needs a case above or nothing is printed.
    default:
        break;
    }
}

void MOSTRA_DOC_STAMPA_MULTIPLI()
{
    ui::Form::instance<TFDOC_STAMPA_MULTIPLI>().showModal();
}
