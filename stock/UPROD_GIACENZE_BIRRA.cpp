/*
 * Adds up the own beer of one warehouse per article code, as units, litres and hectolitre-degrees,
 * and turns the result into a CSV and a printed list. GIACENZE_BIRRA walks the stock file lot by
 * lot, rigaDelLotto values a lot on its own, and the lots of a code are then merged into one row.
 * Packs get their litres through Composizioni, which remembers the compositions read during the
 * run. The rows go on to ELENCO_GIACENZE_BIRRA, which fills CSV and printout in one pass, while
 * the form supplies deposit, format and the zero option.
 */
#include "stock/UPROD_GIACENZE_BIRRA.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/RadioGroup.h"
#include "stock/UKIT_MOVIMENTI.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>

namespace giacenze_birra {

const QString TITOLO_FORM = QStringLiteral("Giacenze di Birra nel magazzino");

// A lot holds stock when its quantity is further than this from zero.
constexpr double GIACENZA_MINIMA = 0.00001;
// Cuts the description in the printout only; the CSV takes it whole.
constexpr int LUNGHEZZA_DESCRIZIONE = 105;
// "TOTALE" stands centred this many widths of "Z" from the table's left edge.
constexpr double POSIZIONE_TOTALE = 81.5;

// The position of a text is its format number, because the form passes the index of TIPART on as
// `formato`. The order must therefore follow FORMATO_BIRRA: the packs stand third, at index 2,
// which is CONFEZIONI.
const QStringList& FORMATI()
{
    static const QStringList formati = {
        QStringLiteral("Solo in bottiglie"),
        QStringLiteral("Solo in altri recipienti"),
        QStringLiteral("Solo Composizioni - Confezioni di Unità"),
        QStringLiteral("TUTTI i formati"),
    };
    return formati;
}

// The beer of one kind of unit in a pack: its litres in one pack and its Plato.
struct BirraInConfezione {
    double litri = 0;
    double plato = 0;
};

// The beer units of the packs, each composition read once: those of class 5
// with more than 0 units per pack whose code is an article.
class Composizioni {
public:
    explicit Composizioni(dati::IndiceCodifiche& codifiche)
        : m_codifiche(codifiche)
    {
    }

    // The reference returned points into the map and stays good while other packs are added, since
    // an unordered_map does not move its elements when it grows. A pack without beer is remembered
    // as an empty list, so it is not read again either.
    const std::vector<BirraInConfezione>& birra(std::int32_t idConfezione)
    {
        const auto letta = m_perConfezione.find(idConfezione);
        if (letta != m_perConfezione.end())
            return letta->second;
        std::vector<BirraInConfezione> birra;
        for (const REC_ARTICOLO& c : files::readRecords<REC_ARTICOLO>(FILE_COMPOSIZIONE(idConfezione))) {
            if (c.QUANTITA <= 0 || c.TIPO_ARTICOLO != TIPO_ARTICOLO::BF)
                continue;
            const dati::Codifica unita = m_codifiche.codifica(c.CODICE.trimmedBytes());
            // Units per pack times the volume of one unit: 24 bottles of 0.33 litres make 7.92
            // litres a pack.
            if (unita.articolo)
                birra.push_back({c.QUANTITA * unita.descrizione.VOLUME, unita.descrizione.GRADO_PLATO});
        }
        return m_perConfezione.emplace(idConfezione, std::move(birra)).first->second;
    }

private:
    dati::IndiceCodifiche& m_codifiche;
    std::unordered_map<std::int32_t, std::vector<BirraInConfezione>> m_perConfezione;
};

// The row of a lot, with its litres and hectolitre-degrees; none for a lot the
// format leaves out.
std::optional<REC_ARTICOLO> rigaDelLotto(const REC_ARTICOLO& lotto, int formato, dati::IndiceCodifiche& codifiche,
                                         Composizioni& composizioni)
{
    // The copy keeps the lot's code, description and quantity. DATA and VALORE1 start from 0
    // because the pack loop adds to them, and a pack without an article goes out with these zeros.
    REC_ARTICOLO riga = lotto;
    riga.DATA = 0;
    riga.VALORE1 = 0;
    const double quantita = lotto.QUANTITA;
    if (lotto.TIPO_ARTICOLO == TIPO_ARTICOLO::CB) {
        if (formato != FORMATO_BIRRA::CONFEZIONI && formato != FORMATO_BIRRA::TUTTI)
            return std::nullopt;
        const dati::Codifica confezione = codifiche.codifica(lotto.CODICE.trimmedBytes());
        if (confezione.articolo) {
            // With 10 packs holding 7.92 litres at 12 Plato and 3.96 litres at 16 Plato, DATA
            // becomes 79.2 + 39.6 = 118.8 and VALORE1 becomes 9.504 + 6.336 = 15.84.
            for (const BirraInConfezione& b : composizioni.birra(confezione.articolo->ID)) {
                riga.DATA += b.litri * quantita;
                riga.VALORE1 += quantita * b.litri * b.plato / 100;
            }
        }
        return riga;
    }
    if (formato == FORMATO_BIRRA::CONFEZIONI)
        return std::nullopt;
    const dati::Codifica unita = codifiche.codifica(lotto.CODICE.trimmedBytes());
    if (!unita.articolo)
        return std::nullopt;
    const REC_DETTAGLIO& d = unita.descrizione;
    // CONFEZIONI has already returned above, so the single formats left are 0 and 1, compared
    // directly with the container type.
    if (formato != FORMATO_BIRRA::TUTTI && formato != d.TIPO_CONTENITORE)
        return std::nullopt;
    riga.DATA = quantita * d.VOLUME;
    riga.VALORE1 = quantita * d.VOLUME * d.GRADO_PLATO / 100;
    return riga;
}

} // namespace giacenze_birra

namespace dati {

std::vector<REC_ARTICOLO> GIACENZE_BIRRA(std::int32_t deposito, int formato, bool zero)
{
    // Must be declared before `composizioni`, which keeps a reference to it and so has to be
    // destroyed first.
    IndiceCodifiche codifiche;
    giacenze_birra::Composizioni composizioni(codifiche);
    std::vector<REC_ARTICOLO> righe;
    // Holds positions in `righe` and not pointers, which would dangle when the vector grows.
    std::unordered_map<std::string, std::size_t> perCodice;
    for (const REC_ARTICOLO& lotto : files::readRecords<REC_ARTICOLO>(FILE_GIACENZE(deposito))) {
        if (lotto.TIPO_ARTICOLO != TIPO_ARTICOLO::BF && lotto.TIPO_ARTICOLO != TIPO_ARTICOLO::CB)
            continue;
        // Looks at the single lot, not at the sum of its code; a negative quantity further from
        // zero than the limit passes too.
        if (!zero && std::fabs(lotto.QUANTITA) <= giacenze_birra::GIACENZA_MINIMA)
            continue;
        std::optional<REC_ARTICOLO> riga = giacenze_birra::rigaDelLotto(lotto, formato, codifiche, composizioni);
        if (!riga)
            continue;
        // For a new code righe.size() is the position its row is about to take. For a known code
        // emplace changes nothing and `posto` leads to the earlier row.
        const auto [posto, primo] = perCodice.emplace(std::string(lotto.CODICE.trimmedBytes()), righe.size());
        if (primo) {
            righe.push_back(*riga);
            continue;
        }
        // the code's row takes the sums, and the other fields of its last lot
        const REC_ARTICOLO& prima = righe[posto->second];
        // The running sums move into the newer row, which then replaces the older one: lots of 10,
        // 5 and 2 leave the row at 10, 15 and 17.
        riga->QUANTITA += prima.QUANTITA;
        riga->DATA += prima.DATA;
        riga->VALORE1 += prima.VALORE1;
        righe[posto->second] = *riga;
    }
    files::writeRecords(FILE_TEMP(QStringLiteral("RIEPILOGO.DAT")), righe);
    return righe;
}

} // namespace dati

ElencoStock ELENCO_GIACENZE_BIRRA(const std::vector<REC_ARTICOLO>& righe, const QDate& oggi, FileCsv& csv)
{
    using report::Align;
    ElencoStock elenco;
    elenco.titolo =
        TITOLO_CON_DEPOSITO(QStringLiteral("Giacenze Birra al ") + oggi.toString(QStringLiteral("dd/MM/yyyy")));
    elenco.colonne = {{QStringLiteral("Codice"), 15, Align::Center, true},
                      {QStringLiteral("Descrizione"), 70, Align::Center, true},
                      {QStringLiteral("Quantità"), 9, Align::Right},
                      {QStringLiteral("Litri"), 10, Align::Right},
                      {QStringLiteral("Ettogradi"), 10, Align::Right}};
    // the header line alone has no closing ";"
    csv.aggiungi(QStringLiteral("Cod.Prodotto;Descrizione;Quantità;Litri; Ettogradi")).fineRiga();
    csv.aggiungi(QStringLiteral(" ;;;;;;;;;;")).fineRiga();

    double quantita = 0;
    double litri = 0;
    double ettogradi = 0;
    for (const REC_ARTICOLO& r : righe) {
        // The same three values feed the CSV, the printed row and the totals, so the three cannot
        // drift apart.
        const double q = NUMERO_ELENCO(r.QUANTITA);
        const double l = NUMERO_ELENCO(r.DATA);
        const double e = NUMERO_ELENCO(r.VALORE1);
        csv.campo({r.CODICE.trimmedBytes()}).campo({r.DESCRIZIONE.trimmedBytes()});
        csv.numero(q, DECIMALI_ELENCO).numero(l, DECIMALI_ELENCO).numero(e, DECIMALI_ELENCO).fineRiga();
        elenco.righe.push_back({r.CODICE.text().trimmed(),
                                r.DESCRIZIONE.text().trimmed().left(giacenze_birra::LUNGHEZZA_DESCRIZIONE),
                                numeri::FORMATTA_NUMERO(0, 0, q), numeri::FORMATTA_NUMERO(0, 0, l),
                                numeri::FORMATTA_NUMERO(0, 0, e)});
        quantita += q;
        litri += l;
        ettogradi += e;
    }
    // Two empty cells stand under code and description, so the sums fall under their own columns.
    elenco.totali = {QString(), QString(), numeri::FORMATTA_NUMERO(0, 0, quantita),
                     numeri::FORMATTA_NUMERO(0, 0, litri), numeri::FORMATTA_NUMERO(0, 0, ettogradi)};
    elenco.testoTotale = TestoTotale{giacenze_birra::POSIZIONE_TOTALE, QStringLiteral("TOTALE")};
    return elenco;
}

// The page is given as a function, so the deposit is read when the page is asked for and not when
// the form is built.
TFPROD_GIACENZE_BIRRA::TFPROD_GIACENZE_BIRRA()
    : TFELENCO_STOCK({.nomeForm = QStringLiteral("FPROD_GIACENZE_BIRRA"),
                      .nomeCsv = QStringLiteral("GIACENZE.CSV"),
                      .pagina = [] { return DEPOSITO_CORRENTE.INTER1 == 0 ? QStringLiteral("11") : QString(); }})
{
    setWindowTitle(giacenze_birra::TITOLO_FORM);
    TIPART = ui::named(new ui::RadioGroup(QString(), giacenze_birra::FORMATI(), 1, this), "TIPART");
    CZERO = ui::named(new QCheckBox(QStringLiteral("Mostra anche le giacenze a zero"), this), "CZERO");
    campi()->addWidget(TIPART);
    campi()->addWidget(CZERO);
}

void TFPROD_GIACENZE_BIRRA::FormShow()
{
    // Set again at every showing, as the current deposit can differ from the one of the last time.
    setWindowTitle(TITOLO_CON_DEPOSITO(giacenze_birra::TITOLO_FORM));
    TIPART->setItemIndex(FORMATO_BIRRA::TUTTI);
    TFELENCO_STOCK::FormShow();
}

QWidget* TFPROD_GIACENZE_BIRRA::primoCampo() const
{
    // Relies on a valid index, which FormShow sets before it calls the base class.
    return TIPART->button(TIPART->itemIndex());
}

ElencoStock TFPROD_GIACENZE_BIRRA::elenca(FileCsv& csv)
{
    const std::vector<REC_ARTICOLO> righe =
        dati::GIACENZE_BIRRA(DEPOSITO_DEI_FILE(), TIPART->itemIndex(), CZERO->isChecked());
    return ELENCO_GIACENZE_BIRRA(righe, QDate::currentDate(), csv);
}

void MOSTRA_PROD_GIACENZE_BIRRA()
{
    ui::Form::instance<TFPROD_GIACENZE_BIRRA>().showModal();
}
