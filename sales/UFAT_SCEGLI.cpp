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
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TextEdit.h"
#include "sales/stampa/UFAT_STAMPA_ACCOMPAGNATORIA.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QLatin1Char>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

using files::joinPath;

namespace fat_scegli {

// The years whose registers the chooser lists.
constexpr int PRIMO_ANNO = 2011;
constexpr int ULTIMO_ANNO = 2050;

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

const Registro* registroDi(std::int32_t modo)
{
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
    if (modo == DA_PRO_FORMA_A_ORDINE)
        return QStringLiteral("Registra Pro Forma come Ordine con accantonamento");
    const Registro* r = registroDi(modo);
    if (!r)
        return {};
    static const QString operazioni[] = {QStringLiteral("Modifica "), QStringLiteral("Cancella "),
                                         QStringLiteral("Stampa "), QStringLiteral("Nota di Credito di ")};
    return operazioni[modo / 10] + r->testo;
}

QString cartellaDi(std::int32_t modo)
{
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
    return (modo >= 1 && modo <= 4) || (modo >= 11 && modo <= 14);
}

// The form a chosen document of that kind goes to; none for a printout.
QString formDi(std::int32_t modo, std::int32_t tipo)
{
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
    return RIGA_SCELTA(QString::number(d.NUMERO).rightJustified(fat_scegli::LARGHEZZA_NUMERO, QLatin1Char('0'))
                           + QStringLiteral(" del ") + files::formatDayCount(d.DATA) + blank + t(d.RAGIONE_SOCIALE)
                           + blank + t(d.DENOMINAZIONE_2) + blank + t(d.PARTITA_IVA) + blank + t(d.CODICE_FISCALE),
                       d.ID);
}

QStringList ELENCA_FATTURE(std::int32_t modoScelta, const QString& registro)
{
    const bool filtra = fat_scegli::senzaFatturaElettronica(modoScelta);
    std::vector<REC_DOCUMENTO> elencati;
    files::RecordFile<REC_DOCUMENTO>(registro, files::RecordFileBase::IfMissing::ReadEmpty)
        .scan([&](const REC_DOCUMENTO& r) {
            if (!filtra || CAMPO_VUOTO(r.PROGRESSIVO_INVIO.text()))
                elencati.push_back(r);
            return true;
        });
    // the newest first: the register is in number order
    return SCRIVI_ELENCO_DOCUMENTI(std::move(elencati), RIGA_FATTURA, QStringLiteral("ELENCO_FATTURE"));
}

} // namespace dati

TFFAT_SCEGLI::TFFAT_SCEGLI()
    : Form(QStringLiteral("FFAT_SCEGLI"))
{
    auto* colonna = new QVBoxLayout(this);

    ui::FieldColumn campi(new QFormLayout);
    LANNO = campi.text("LANNO", QStringLiteral("Anno fiscale"), 60, 4);
    CELENCO = campi.combo("CELENCO", QStringLiteral("Seleziona:"), 760, true);
    m_elenco.emplace(CELENCO, [this] { return LEGGI_FATTURA_SCELTA(); });
    colonna->addLayout(campi.layout());

    CREA_CONTROLLI_SCELTA(this, colonna, &BLISTA, &SpeedButton1, &Memo1, [this] { BLISTAClick(); },
                          [this] { SpeedButton1Click(); });

    caperto = CREA_PIEDE_SCELTA(this, colonna, &BCONF, &BABBAN, [this] { BCONFClick(); },
                                [this] { return BCONFEnter(); },
                                {BOTTONE_INFO(&BINFO, [this] { return fat_scegli::paginaManuale(m_operazione); })});

    ui::setFocusOrder({LANNO, CELENCO, BCONF, caperto, BLISTA, BABBAN});

    ui::onExit(LANNO, [this] { CARICA_ELENCO_FATTURE(); });
}

QString TFFAT_SCEGLI::cartellaAnno() const
{
    return joinPath(CARTELLA_BASE, QString::number(m_annoElencato));
}

QString TFFAT_SCEGLI::registro() const
{
    return joinPath(joinPath(cartellaAnno(), m_cartella), NOME_REGISTRO);
}

void TFFAT_SCEGLI::FormShow()
{
    m_operazione = MODO_SCELTA;
    m_elenco->carica({});
    Memo1->clear();
    LANNO->setText(QString::number(QDate::currentDate().year()));
    m_annoElencato = 0;
    IMPOSTA_SCELTA();
}

void TFFAT_SCEGLI::IMPOSTA_SCELTA()
{
    Memo1->clear();
    m_scelto.reset();
    CELENCO->setEditText(QString());
    MODO = m_operazione;
    setWindowTitle(fat_scegli::titoloDi(m_operazione));
    m_cartella = fat_scegli::cartellaDi(m_operazione);
    CARICA_ELENCO_FATTURE();
}

bool TFFAT_SCEGLI::CARICA_ELENCO_FATTURE()
{
    return CARICA_ELENCO_ANNO(
        *LANNO, *m_elenco, *CELENCO, fat_scegli::PRIMO_ANNO, fat_scegli::ULTIMO_ANNO, m_annoElencato,
        [this] {
            m_scelto.reset();
            Memo1->clear();
        },
        [this](int) { return m_cartella.isEmpty() ? QStringList() : dati::ELENCA_FATTURE(m_operazione, registro()); });
}

void TFFAT_SCEGLI::SpeedButton1Click()
{
    m_annoElencato = 0;
    CARICA_ELENCO_FATTURE();
}

bool TFFAT_SCEGLI::LEGGI_FATTURA_SCELTA()
{
    Memo1->clear();
    m_scelto.reset();
    const std::optional<std::int32_t> id = m_elenco->idScelto();
    if (!id || m_annoElencato == 0 || m_cartella.isEmpty())
        return false;
    return OPERAZIONE_PROTETTA([&] {
               std::int32_t posizione = 0;
               if (!CERCA_DOCUMENTO_PER_ID(*id, registro(), posizione))
                   return;
               DOCUMENTO_CORRENTE = DOCUMENTO_TROVATO;
               AZZERA_DATI_DOCUMENTO(DATI_DOCUMENTO);
               const auto dati =
                   files::readRecords<REC_DATI_DOCUMENTO>(FILE_DEL_DOCUMENTO(cartellaAnno(), m_cartella, *id, "DGD"));
               if (!dati.empty()) {
                   DATI_DOCUMENTO = dati.front();
                   TOGLI_SPAZI_DATI_DOCUMENTO(DATI_DOCUMENTO);
               }
               Memo1->setPlainText(fat_scegli::dettagli(DOCUMENTO_CORRENTE, DATI_DOCUMENTO));
               m_scelto = DOCUMENTO_CORRENTE;
           })
           && m_scelto.has_value();
}

void TFFAT_SCEGLI::BLISTAClick()
{
    if (!CARICA_ELENCO_FATTURE())
        return;
    const QString lavoro = FILE_TEMP(QStringLiteral("ELENCO_FATTURE.DAT"));
    OPERAZIONE_PROTETTA([&] {
        const bool scelta = m_elenco->scegliDaLista(lavoro, [&](std::int32_t id) -> std::optional<QString> {
            std::int32_t posizione = 0;
            if (!CERCA_DOCUMENTO_PER_ID(id, lavoro, posizione))
                return std::nullopt;
            return dati::RIGA_FATTURA(DOCUMENTO_TROVATO);
        });
        if (scelta && LEGGI_FATTURA_SCELTA())
            BCONF->setFocus();
    });
}

bool TFFAT_SCEGLI::BCONFEnter()
{
    return m_elenco->controllaScelta();
}

void TFFAT_SCEGLI::consegna()
{
    DA_MENU = false;
    DOCUMENTO = DOCUMENTO_CORRENTE;
    const auto righe =
        files::readRecords<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(cartellaAnno(), m_cartella, DOCUMENTO.ID, "DTT"));
    files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")), righe);
    if (fat_scegli::stampa(m_operazione)) {
        if (m_operazione == fat_scegli::PRO_FORMA_DI_ORDINE)
            DOCUMENTO.TIPO = fat_scegli::TIPO_PRO_FORMA_DI_ORDINE;
        files::writeRecords(FILE_TEMP(QStringLiteral("DOCUMENTO_TRASPORTO.DAT")), std::vector<REC_DOCUMENTO>{DOCUMENTO});
        FFAT_STAMPA_ACCOMPAGNATORIA::BSTAMPAClick();
        return;
    }
    if (m_operazione == 5)
        MODO = fat_scegli::TIPO_PRO_FORMA;
    MOSTRA_FORM(fat_scegli::formDi(m_operazione, DOCUMENTO.TIPO));
}

void TFFAT_SCEGLI::BCONFClick()
{
    if (!m_scelto)
        return;
    OPERAZIONE_PROTETTA([this] { consegna(); });
    // a document modified or deleted shows its new state
    if (m_operazione >= 1 && m_operazione <= 20)
        m_annoElencato = 0;
    if (caperto->isChecked())
        IMPOSTA_SCELTA();
    else
        accept();
}

void MOSTRA_FAT_SCEGLI()
{
    ui::Form::instance<TFFAT_SCEGLI>().showModal();
}
