/*
 * Lets the user pick one document from a register and sends it to the form or printout that the
 * operation code calls for. The tens of the code give the operation (modify, delete, print, credit
 * note) and the units give the register, while 40 is treated on its own. Title, folder, list
 * filter, manual page and target form are all derived from that number by separate helpers, so a
 * new code has to be considered in each of them. On confirmation consegna() passes the document on
 * through globals and then prints or opens the form.
 */
#include "sales/UFAT_SCEGLI.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Dialogs.h"
#include "sales/stampa/UFAT_STAMPA_ACCOMPAGNATORIA.h"

#include <QLatin1Char>
#include <QPushButton>

#include <vector>

namespace fat_scegli {

constexpr int LARGHEZZA_NUMERO = 5;

constexpr std::int32_t PRO_FORMA_DI_ORDINE = 26;
constexpr std::int32_t DA_PRO_FORMA_A_ORDINE = 40;
constexpr std::int32_t TIPO_PRO_FORMA = 20;
constexpr std::int32_t TIPO_PRO_FORMA_DI_ORDINE = 21;
constexpr std::int32_t TIPO_NOTA_CON_RIFERIMENTI = 8;

// The registers by the units of MODO_SCELTA: their text in the title and their folder.
struct Registro {
    QString testo;
    QString cartella;
};

// Returns null for a code without a register. Units 1 to 5 are valid for modify and delete, 1 to 6
// for print, 1 to 3 for credit notes: 26 gives the sixth entry, while 16 and 30 give null.
const Registro* registroDi(std::int32_t modo)
{
    // Static, so that the returned pointer stays valid after the call.
    static const Registro registri[] = {
        {QStringLiteral(" Fatture differite di bolle XAB e Note di Consegna"), QStringLiteral("FATTURE_XAB")},
        {QStringLiteral(" Fatture differite di DDT dalla Sede e fuori Sede"), QStringLiteral("FATTURE_DDT")},
        {QStringLiteral(" Fatture immediate per acconti, servizi, altro"), QStringLiteral("FATTURE_IMM")},
        {QStringLiteral(" Nota di Credito"), QStringLiteral("NOTE_CREDITO")},
        {QStringLiteral(" Pro Forma"), QStringLiteral("PRO_FORMA")},
        {QStringLiteral(" Fattura Pro Forma di un Ordine "), QStringLiteral("ORDINI")},
    };
    const std::int32_t operazione = modo / 10;
    const std::int32_t registro = modo % 10;
    const bool valido = (operazione <= 1 && registro >= 1 && registro <= 5)
                        || (operazione == 2 && registro >= 1 && registro <= 6)
                        || (operazione == 3 && registro >= 1 && registro <= 3);
    return valido ? &registri[registro - 1] : nullptr;
}

QString titoloDi(std::int32_t modo)
{
    // Tested before the table, because registroDi() knows no code with 4 as its tens.
    if (modo == DA_PRO_FORMA_A_ORDINE)
        return QStringLiteral("Registra Pro Forma come Ordine con accantonamento");
    const Registro* r = registroDi(modo);
    if (!r)
        return {};
    static const QString operazioni[] = {QStringLiteral("Modifica "), QStringLiteral("Cancella "),
                                         QStringLiteral("Stampa "), QStringLiteral("Nota di Credito di ")};
    // A non-null register means that the tens are 0 to 3, which keeps the index inside the array.
    // Code 12 joins "Cancella " with the text of the second register.
    return operazioni[modo / 10] + r->testo;
}

QString cartellaDi(std::int32_t modo)
{
    // The document is chosen among the pro formas, so this code reads their folder although it
    // produces an order.
    if (modo == DA_PRO_FORMA_A_ORDINE)
        return QStringLiteral("PRO_FORMA");
    const Registro* r = registroDi(modo);
    return r ? r->cartella : QString();
}

bool stampa(std::int32_t modo)
{
    return modo / 10 == 2;
}

// The invoices and credit notes being modified or deleted: not one whose e-invoice went out.
bool senzaFatturaElettronica(std::int32_t modo)
{
    // Pro formas (5 and 15), printouts and credit notes drawn from an invoice (31 to 33) are not
    // restricted.
    return (modo >= 1 && modo <= 4) || (modo >= 11 && modo <= 14);
}

// The form a chosen document of that kind goes to; none for a printout.
QString formDi(std::int32_t modo, std::int32_t tipo)
{
    // The document's type matters only for codes 4 and 14, where type 8 goes to a form of its own.
    // Codes 20 to 29 fall to the empty default, and consegna() returns before asking for them.
    switch (modo) {
    case 1:
    case 2: return QStringLiteral("FFAT_DIFFERITA");
    case 3: return QStringLiteral("FFAT_IMMEDIATA");
    case 4:
        return tipo == TIPO_NOTA_CON_RIFERIMENTI ? QStringLiteral("FNC_CON_RIFERIMENTI")
                                                 : QStringLiteral("FNC_SENZA_RIFERIMENTI");
    case 5: return QStringLiteral("FPROD_PRO_FORMA");
    case 11:
    case 12:
    case 13:
    case 15: return QStringLiteral("FFAT_CANCELLA");
    case 14:
        return tipo == TIPO_NOTA_CON_RIFERIMENTI ? QStringLiteral("FDOC_CANCELLA_TRASPORTO")
                                                 : QStringLiteral("FFAT_CANCELLA");
    case 31:
    case 32:
    case 33: return QStringLiteral("FNC_CON_RIFERIMENTI");
    case DA_PRO_FORMA_A_ORDINE: return QStringLiteral("FPROD_DA_PRO_A_ORDINE");
    default: return {};
    }
}

QString paginaManuale(std::int32_t modo)
{
    // Keeps 40 and above out, since below only the units are looked at: 2, 12, 22 and 32 share
    // page 19.
    if (modo / 10 > 3)
        return {};
    switch (modo % 10) {
    case 1:
    case 2: return QStringLiteral("19");
    case 3: return QStringLiteral("20");
    default: return {};
    }
}

QString unisci(const QString& a, const QString& b)
{
    return a + QLatin1Char(' ') + b;
}

// Builds five lines whatever the fields hold: an empty field leaves its separator and does not
// shift the lines below it.
QString dettagli(const REC_DOCUMENTO& d, const REC_DATI_DOCUMENTO& g)
{
    const auto t = [](const auto& campo) { return campo.text(); };
    return QStringList{QStringLiteral("Data ") + files::formatDayCount(d.DATA) + QStringLiteral(" n. ")
                           + QString::number(d.NUMERO) + QLatin1Char(' ') + t(g.CAUSALE),
                       unisci(t(d.RAGIONE_SOCIALE), t(d.DENOMINAZIONE_2)),
                       unisci(t(d.PARTITA_IVA), t(d.CODICE_FISCALE)),
                       unisci(t(g.DESTINAZIONE[0]), t(g.DESTINAZIONE[1])),
                       unisci(unisci(t(g.DESTINAZIONE[2]), t(g.DESTINAZIONE[3])), t(g.DESTINAZIONE[4]))}
        .join(QLatin1Char('\n'));
}

} // namespace fat_scegli

namespace dati {

QString RIGA_FATTURA(const REC_DOCUMENTO& d)
{
    const QString blank(QLatin1Char(' '));
    const auto t = [](const auto& campo) { return campo.text().trimmed(); };
    // The number is padded with zeros to five digits, 42 becoming 00042; a longer number is not
    // cut. The document's ID is handed over beside the text.
    return RIGA_SCELTA(QString::number(d.NUMERO).rightJustified(fat_scegli::LARGHEZZA_NUMERO, QLatin1Char('0'))
                           + QStringLiteral(" del ") + files::formatDayCount(d.DATA) + blank + t(d.RAGIONE_SOCIALE)
                           + blank + t(d.DENOMINAZIONE_2) + blank + t(d.PARTITA_IVA) + blank + t(d.CODICE_FISCALE),
                       d.ID);
}

QStringList ELENCA_FATTURE(std::int32_t modoScelta, const QString& registro)
{
    // Worked out once and captured by value. With code 2 a record whose PROGRESSIVO_INVIO is
    // filled is left out; with code 22 it is listed.
    const bool filtra = fat_scegli::senzaFatturaElettronica(modoScelta);
    // the newest first: the register is in number order
    return ELENCA_REGISTRO(
        registro, [filtra](const REC_DOCUMENTO& r) { return !filtra || CAMPO_VUOTO(r.PROGRESSIVO_INVIO.text()); },
        RIGA_FATTURA, QStringLiteral("ELENCO_FATTURE"));
}

} // namespace dati

TFFAT_SCEGLI::TFFAT_SCEGLI()
    : TFSCELTA_DOCUMENTO(
          QStringLiteral("FFAT_SCEGLI"), QStringLiteral("ELENCO_FATTURE"), dati::RIGA_FATTURA,
          {BOTTONE_INFO(nullptr, [this] { return fat_scegli::paginaManuale(operazione()); })})
    , BINFO(findChild<QPushButton*>(QStringLiteral("BINFO")))
{
}

void TFFAT_SCEGLI::IMPOSTA_OPERAZIONE()
{
    // Set again from operazione(), because consegna() can leave another value in MODO.
    MODO = operazione();
    setWindowTitle(fat_scegli::titoloDi(operazione()));
}

QString TFFAT_SCEGLI::cartella() const
{
    return fat_scegli::cartellaDi(operazione());
}

QStringList TFFAT_SCEGLI::elenca()
{
    return dati::ELENCA_FATTURE(operazione(), registro());
}

QString TFFAT_SCEGLI::dettagli(const REC_DOCUMENTO& documento, const REC_DATI_DOCUMENTO& dati)
{
    return fat_scegli::dettagli(documento, dati);
}

void TFFAT_SCEGLI::consegna()
{
    // Must come first: the lines below read and change DOCUMENTO, the chosen document.
    CONSEGNA_SCELTO();
    if (fat_scegli::stampa(operazione())) {
        if (operazione() == fat_scegli::PRO_FORMA_DI_ORDINE)
            DOCUMENTO.TIPO = fat_scegli::TIPO_PRO_FORMA_DI_ORDINE;
        files::writeRecords(FILE_TEMP(QStringLiteral("DOCUMENTO_TRASPORTO.DAT")), std::vector<REC_DOCUMENTO>{DOCUMENTO});
        FFAT_STAMPA_ACCOMPAGNATORIA::BSTAMPAClick();
        return;
    }
    // MODO changes before the form opens, while the form is still picked by operazione(): code 5
    // leads to "FPROD_PRO_FORMA" with MODO at 20.
    if (operazione() == 5)
        MODO = fat_scegli::TIPO_PRO_FORMA;
    MOSTRA_FORM(fat_scegli::formDi(operazione(), DOCUMENTO.TIPO));
}

void TFFAT_SCEGLI::BCONFClick()
{
    if (!scelto())
        return;
    // The result is not looked at, so DOPO_CONFERMA() follows a failed delivery too. It gets true
    // for code 12, for example, and false for 22 or 31.
    OPERAZIONE_PROTETTA([this] { consegna(); });
    // a document modified or deleted shows its new state
    DOPO_CONFERMA(operazione() >= 1 && operazione() <= 20);
}

void MOSTRA_FAT_SCEGLI()
{
    ui::Form::instance<TFFAT_SCEGLI>().showModal();
}
