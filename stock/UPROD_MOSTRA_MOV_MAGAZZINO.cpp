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

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int LARGHEZZA_QUANTITA = 12;
constexpr int LARGHEZZA_LOTTO = 20;
static_assert(decltype(REC_ARTICOLO::LOTTO)::capacity <= LARGHEZZA_LOTTO);

// A table of a year holds hundreds of rows: each is written straight into one
// string from the record's bytes, without a QString per field.

// The bytes whose character QString::trimmed() drops (tab to carriage return,
// blank, no-break blank), so that a text trimmed as bytes is the text trimmed.
bool spazio(unsigned char b)
{
    return b == ' ' || (b >= '\t' && b <= '\r') || b == 0xA0;
}

std::string_view spuntato(std::string_view b)
{
    while (!b.empty() && spazio(static_cast<unsigned char>(b.front())))
        b.remove_prefix(1);
    // a description is stored blank-filled to its 250 characters: the trailing
    // blanks go eight at a time
    constexpr std::uint64_t otto = 0x2020202020202020ULL;
    for (std::uint64_t w; b.size() >= 8; b.remove_suffix(8)) {
        std::memcpy(&w, b.data() + b.size() - 8, 8);
        if (w != otto)
            break;
    }
    while (!b.empty() && spazio(static_cast<unsigned char>(b.back())))
        b.remove_suffix(1);
    return b;
}

void aggiungiTesto(QString& riga, std::string_view b)
{
    // Windows-1252 differs from Latin-1 only in the bytes 0x80 to 0x9F
    if (std::none_of(b.begin(), b.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xE0) == 0x80; }))
        riga += QLatin1String(b.data(), static_cast<qsizetype>(b.size()));
    else
        riga += files::fromCp1252(b);
}

// n blanks, n up to a column's width
void aggiungiSpazi(QString& riga, qsizetype n)
{
    static constexpr char spazi[] = "                    ";
    static_assert(sizeof spazi - 1 >= LARGHEZZA_QUANTITA && sizeof spazi - 1 >= LARGHEZZA_LOTTO);
    riga += QLatin1String(spazi, n);
}

void aggiungiQuantita(QString& riga, double quantita)
{
    const QString q = numeri::FORMATTA_NUMERO(8, 0, quantita);
    riga += QStringView(q).left(LARGHEZZA_QUANTITA);
    aggiungiSpazi(riga, LARGHEZZA_QUANTITA - std::min<qsizetype>(q.size(), LARGHEZZA_QUANTITA));
    riga += QLatin1Char('|');
}

void aggiungiVuota(QString& riga)
{
    aggiungiSpazi(riga, LARGHEZZA_QUANTITA);
    riga += QLatin1Char('|');
}

QString rigaMovimento(const REC_ARTICOLO& m, std::string_view codice)
{
    const std::string_view descrizione = spuntato(m.DESCRIZIONE.bytes());
    const std::string_view lotto = m.LOTTO.bytes();
    QString riga;
    riga.reserve(80 + qsizetype(descrizione.size() + codice.size()));
    riga += QLatin1Char('|');
    char data[10];
    if (files::formatDayCountDigits(m.DATA, data))
        riga += QLatin1String(data, 10);
    else
        riga += files::formatDayCount(m.DATA);
    riga += QLatin1Char('|');
    if (m.EAN13.bytes().starts_with(TIPO_CARICO::CARICO)) {
        aggiungiQuantita(riga, m.QUANTITA);
        aggiungiVuota(riga);
    } else {
        aggiungiVuota(riga);
        aggiungiQuantita(riga, m.QUANTITA);
    }
    aggiungiTesto(riga, lotto);
    aggiungiSpazi(riga, LARGHEZZA_LOTTO - qsizetype(lotto.size()));
    riga += QLatin1Char('|');
    aggiungiTesto(riga, descrizione);
    riga += QLatin1Char(' ');
    aggiungiTesto(riga, codice);
    return riga;
}

} // namespace

QStringList RIGHE_MOVIMENTI_PRODOTTO(const QString& giornale, const QString& codice)
{
    QStringList righe{
        QStringLiteral("|   DATA   |   CARICO   |   SCARICO  |       LOTTO        | NOTE"),
        QStringLiteral("|----------|------------|------------|--------------------|---------------------------------")};
    try {
        if (codice.isEmpty()) {
            const std::vector<REC_ARTICOLO> movimenti = files::readRecords<REC_ARTICOLO>(giornale);
            righe.reserve(righe.size() + qsizetype(movimenti.size()));
            for (const REC_ARTICOLO& m : movimenti)
                righe << rigaMovimento(m, spuntato(m.CODICE.bytes()));
            return righe;
        }
        // One article's movements through the journal's index by code: a code
        // Windows-1252 cannot hold is no movement's
        const std::optional<std::string> byte = files::toCp1252(codice);
        if (!byte)
            return righe;
        files::RecordFile<REC_ARTICOLO> giornaleAnno(giornale, files::RecordFileBase::IfMissing::ReadEmpty);
        const std::vector<REC_ARTICOLO> movimenti = giornaleAnno.findAllByText(
            offsetof(REC_ARTICOLO, CODICE), decltype(REC_ARTICOLO::CODICE)::capacity, *byte);
        righe.reserve(righe.size() + qsizetype(movimenti.size()));
        // the index trims every control; the code is the article's only as
        // the table shows it trimmed
        for (const REC_ARTICOLO& m : movimenti) {
            if (spuntato(m.CODICE.bytes()) == *byte)
                righe << rigaMovimento(m, *byte);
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
