#include "sales/UINCASSI_SCEGLI.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_NUMERI.h"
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
#include "sales/UKIT_INCASSI.h"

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

namespace incassi_scegli {

// The years whose registers the chooser lists.
constexpr int PRIMO_ANNO = 2011;
constexpr int ULTIMO_ANNO = 2050;

constexpr std::int32_t MODIFICA = 1;
constexpr std::int32_t CANCELLA = 2;

const QString ELENCO_DAT = QStringLiteral("ELENCO_SCONTRINI.DAT");

QString titoloDi(std::int32_t operazione)
{
    return operazione == CANCELLA ? QStringLiteral("Cancella incasso") : QStringLiteral("Modifica incasso");
}

QString dettagli(const REC_DOCUMENTO& d, const REC_DATI_DOCUMENTO& g, const std::vector<REC_DETTAGLIO>& righe)
{
    QStringList out = {QStringLiteral("Data incasso ") + files::formatDayCount(d.DATA) + QLatin1Char(' ')
                           + MODALITA_PAGAMENTO::TESTO_STAMPA(g.TIPO_ATTO) + QLatin1Char(' ')
                           + numeri::FORMATTA_NUMERO(0, 2, d.SCADENZA_RATA_4),
                       g.NOTE.text()};
    out << dati::RIEPILOGO_INCASSO(righe);
    return out.join(QLatin1Char('\n'));
}

} // namespace incassi_scegli

namespace dati {

QString RIGA_INCASSO(const REC_DOCUMENTO& d)
{
    using numeri::FORMATTA_NUMERO;
    return RIGA_SCELTA(files::formatDayCount(d.DATA) + QStringLiteral(" incasso: ") + FORMATTA_NUMERO(0, 2, d.SCADENZA_RATA_4)
                           + QStringLiteral(" al.IVA ") + FORMATTA_NUMERO(0, 0, d.SCADENZA_RATA_2)
                           + QStringLiteral(" scarico mag. N° ") + QString::number(d.MAGAZZINO_SCARICO)
                           + QStringLiteral(" p.c. ") + FORMATTA_NUMERO(0, 4, d.SCADENZA_RATA_1),
                       d.ID);
}

QStringList ELENCA_INCASSI(const QString& registro)
{
    // the latest first: the register is in date order
    return SCRIVI_ELENCO_DOCUMENTI(
        files::RecordFile<REC_DOCUMENTO>(registro, files::RecordFileBase::IfMissing::ReadEmpty).readAll(), RIGA_INCASSO,
        QStringLiteral("ELENCO_SCONTRINI"));
}

} // namespace dati

TFINCASSI_SCEGLI::TFINCASSI_SCEGLI()
    : Form(QStringLiteral("FINCASSI_SCEGLI"))
{
    auto* colonna = new QVBoxLayout(this);

    ui::FieldColumn campi(new QFormLayout);
    LANNO = campi.text("LANNO", QStringLiteral("Anno fiscale"), 60, 4);
    CELENCO = campi.combo("CELENCO", QStringLiteral("Seleziona:"), 760, true);
    m_elenco.emplace(CELENCO, [this] { return LEGGI_INCASSO_SCELTO(); });
    colonna->addLayout(campi.layout());

    CREA_CONTROLLI_SCELTA(this, colonna, &BLISTA, &SpeedButton1, &Memo1, [this] { BLISTAClick(); },
                          [this] { SpeedButton1Click(); });

    caperto = CREA_PIEDE_SCELTA(this, colonna, &BCONF, &BABBAN, [this] { BCONFClick(); },
                                [this] { return BCONFEnter(); });

    ui::setFocusOrder({LANNO, CELENCO, BCONF, caperto, BLISTA, BABBAN});

    ui::onExit(LANNO, [this] { CARICA_ELENCO_INCASSI(); });
}

QString TFINCASSI_SCEGLI::cartellaAnno() const
{
    return joinPath(CARTELLA_BASE, QString::number(m_annoElencato));
}

QString TFINCASSI_SCEGLI::registro() const
{
    return joinPath(joinPath(cartellaAnno(), dati::CARTELLA_INCASSI), NOME_REGISTRO);
}

void TFINCASSI_SCEGLI::FormShow()
{
    m_operazione = MODO_SCELTA;
    m_elenco->carica({});
    Memo1->clear();
    LANNO->setText(QString::number(QDate::currentDate().year()));
    m_annoElencato = 0;
    IMPOSTA_SCELTA();
}

void TFINCASSI_SCEGLI::IMPOSTA_SCELTA()
{
    Memo1->clear();
    m_scelto.reset();
    CELENCO->setEditText(QString());
    setWindowTitle(incassi_scegli::titoloDi(m_operazione));
    CARICA_ELENCO_INCASSI();
}

bool TFINCASSI_SCEGLI::CARICA_ELENCO_INCASSI()
{
    return CARICA_ELENCO_ANNO(
        *LANNO, *m_elenco, *CELENCO, incassi_scegli::PRIMO_ANNO, incassi_scegli::ULTIMO_ANNO, m_annoElencato,
        [this] {
            m_scelto.reset();
            Memo1->clear();
        },
        [this](int) { return dati::ELENCA_INCASSI(registro()); });
}

void TFINCASSI_SCEGLI::SpeedButton1Click()
{
    m_annoElencato = 0;
    CARICA_ELENCO_INCASSI();
}

bool TFINCASSI_SCEGLI::LEGGI_INCASSO_SCELTO()
{
    Memo1->clear();
    m_scelto.reset();
    const std::optional<std::int32_t> id = m_elenco->idScelto();
    if (!id || m_annoElencato == 0)
        return false;
    return OPERAZIONE_PROTETTA([&] {
               std::int32_t posizione = 0;
               if (!CERCA_DOCUMENTO_PER_ID(*id, registro(), posizione))
                   return;
               const QString cartella = dati::CARTELLA_INCASSI;
               REC_DOCUMENTO scelto = DOCUMENTO_TROVATO;
               REC_DATI_DOCUMENTO dati;
               AZZERA_DATI_DOCUMENTO(dati);
               const auto generali =
                   files::readRecords<REC_DATI_DOCUMENTO>(FILE_DEL_DOCUMENTO(cartellaAnno(), cartella, *id, "DGD"));
               if (!generali.empty()) {
                   dati = generali.front();
                   TOGLI_SPAZI_DATI_DOCUMENTO(dati);
               }
               std::vector<REC_DETTAGLIO> righe =
                   files::readRecords<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(cartellaAnno(), cartella, *id, "DTT"));
               for (REC_DETTAGLIO& r : righe)
                   TOGLI_SPAZI_DETTAGLIO(r);
               files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")), righe);
               // handed over only once every file was read and written
               DOCUMENTO_CORRENTE = scelto;
               DATI_DOCUMENTO = dati;
               Memo1->setPlainText(incassi_scegli::dettagli(DOCUMENTO_CORRENTE, DATI_DOCUMENTO, righe));
               m_scelto = DOCUMENTO_CORRENTE;
           })
           && m_scelto.has_value();
}

void TFINCASSI_SCEGLI::BLISTAClick()
{
    if (!CARICA_ELENCO_INCASSI())
        return;
    const QString lavoro = FILE_TEMP(incassi_scegli::ELENCO_DAT);
    OPERAZIONE_PROTETTA([&] {
        const bool scelta = m_elenco->scegliDaLista(lavoro, [&](std::int32_t id) -> std::optional<QString> {
            std::int32_t posizione = 0;
            if (!CERCA_DOCUMENTO_PER_ID(id, lavoro, posizione))
                return std::nullopt;
            return dati::RIGA_INCASSO(DOCUMENTO_TROVATO);
        });
        if (scelta && LEGGI_INCASSO_SCELTO())
            BCONF->setFocus();
    });
}

bool TFINCASSI_SCEGLI::BCONFEnter()
{
    return m_elenco->controllaScelta();
}

void TFINCASSI_SCEGLI::BCONFClick()
{
    DA_MENU = false;
    // the takings read again: another workstation may have changed it
    if (!LEGGI_INCASSO_SCELTO()) {
        CELENCO->setFocus();
        return;
    }
    DOCUMENTO = DOCUMENTO_CORRENTE;
    if (m_annoElencato <= dati::ULTIMO_ANNO_CHIUSO) {
        ui::information(QStringLiteral("L'incasso non può essere modificato"));
        return;
    }
    MOSTRA_FORM(m_operazione == incassi_scegli::CANCELLA ? QStringLiteral("FDOC_CANCELLA_TRASPORTO")
                                                          : QStringLiteral("FINCASSI"));
    // a takings modified or deleted shows its new state
    m_annoElencato = 0;
    if (caperto->isChecked())
        IMPOSTA_SCELTA();
    else
        accept();
}

void MOSTRA_INCASSI_SCEGLI()
{
    ui::Form::instance<TFINCASSI_SCEGLI>().showModal();
}
