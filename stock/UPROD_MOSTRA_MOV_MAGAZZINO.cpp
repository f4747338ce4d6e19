#include "stock/UPROD_MOSTRA_MOV_MAGAZZINO.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_STATO.h"
#include "platform/files/Cp1252.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileError.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/FormBuilder.h"

#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstddef>
#include <optional>
#include <string>

namespace {

constexpr int LARGHEZZA_QUANTITA = 12;
constexpr int LARGHEZZA_LOTTO = 20;

QString rigaMovimento(const REC_ARTICOLO& m)
{
    const QString q = (numeri::FORMATTA_NUMERO(8, 0, m.QUANTITA) + QString(LARGHEZZA_QUANTITA, QLatin1Char(' ')))
                          .left(LARGHEZZA_QUANTITA);
    const QString vuota(LARGHEZZA_QUANTITA, QLatin1Char(' '));
    const QString quantita = m.EAN13.text().startsWith(QLatin1Char(TIPO_CARICO::CARICO))
                                 ? q + QLatin1Char('|') + vuota + QLatin1Char('|')
                                 : vuota + QLatin1Char('|') + q + QLatin1Char('|');
    return QLatin1Char('|') + files::formatDayCount(m.DATA) + QLatin1Char('|') + quantita
           + m.LOTTO.text().leftJustified(LARGHEZZA_LOTTO, QLatin1Char(' '), true) + QLatin1Char('|')
           + m.DESCRIZIONE.text().trimmed() + QLatin1Char(' ') + m.CODICE.text().trimmed();
}

} // namespace

QStringList RIGHE_MOVIMENTI_PRODOTTO(const QString& giornale, const QString& codice)
{
    QStringList righe{
        QStringLiteral("|   DATA   |   CARICO   |   SCARICO  |       LOTTO        | NOTE"),
        QStringLiteral("|----------|------------|------------|--------------------|---------------------------------")};
    try {
        if (codice.isEmpty()) {
            for (const REC_ARTICOLO& m : files::readRecords<REC_ARTICOLO>(giornale))
                righe << rigaMovimento(m);
            return righe;
        }
        // One article's movements through the journal's index by code: a code
        // Windows-1252 cannot hold is no movement's
        const std::optional<std::string> byte = files::toCp1252(codice);
        if (!byte)
            return righe;
        files::RecordFile<REC_ARTICOLO> movimenti(giornale, files::RecordFileBase::IfMissing::ReadEmpty);
        for (const REC_ARTICOLO& m :
             movimenti.findAllByText(offsetof(REC_ARTICOLO, CODICE), decltype(REC_ARTICOLO::CODICE)::capacity, *byte)) {
            if (m.CODICE.text().trimmed() == codice)
                righe << rigaMovimento(m);
        }
    } catch (const files::FileError&) {
        // a journal that cannot be read leaves the table with its header
    }
    return righe;
}

TFPROD_MOSTRA_MOV_MAGAZZINO::TFPROD_MOSTRA_MOV_MAGAZZINO()
    : Form(QStringLiteral("FPROD_MOSTRA_MOV_MAGAZZINO"))
{
    setWindowTitle(QStringLiteral("Mostra carichi e scarichi"));
    auto* colonna = new QVBoxLayout(this);
    LARTICOLO = ui::named(new QLabel(this), "LARTICOLO");
    colonna->addWidget(LARTICOLO);
    RIEP = ui::named(new QPlainTextEdit(this), "RIEP");
    RIEP->setReadOnly(true);
    RIEP->setFont(QFont(QStringLiteral("Courier New")));
    RIEP->setLineWrapMode(QPlainTextEdit::NoWrap);
    RIEP->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RIEP->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RIEP->setMinimumSize(760, 400);
    colonna->addWidget(RIEP, 1);
    colonna->addLayout(ui::buttonRow(
        this, {ui::stretch(), {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }}}));
}

void TFPROD_MOSTRA_MOV_MAGAZZINO::FormShow()
{
    const QString anno = ANNO_DI(ARTICOLO_NUOVO.DATA);
    const QString codice = ARTICOLO_NUOVO.CODICE.text().trimmed();
    // a code counts only from its first character above "!"
    const bool conCodice = codice > QLatin1String("!");
    LARTICOLO->setText(conCodice ? codice + QStringLiteral(" - ") + ARTICOLO.DESCRIZIONE.text().trimmed()
                                 : QStringLiteral("Movimenti dell'anno: ") + anno);
    const std::int32_t deposito =
        TIPO_MAGAZZINO == TipoMagazzino::PRINCIPALE ? CODICE_DEPOSITO::PRINCIPALE : DEPOSITO_CORRENTE.INTER1;
    RIEP->setPlainText(
        RIGHE_MOVIMENTI_PRODOTTO(FILE_MOVIMENTI(anno, deposito), conCodice ? codice : QString()).join(QLatin1Char('\n')));
    BABBANDONA->setFocus();
}
