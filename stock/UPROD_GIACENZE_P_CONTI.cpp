#include "stock/UPROD_GIACENZE_P_CONTI.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_STATO.h"
#include "platform/files/KeyIndex.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/RadioGroup.h"
#include "stock/UKIT_MOVIMENTI.h"

#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdint>
#include <string_view>

namespace giacenze_p_conti {

const QString NOME_CSV_CONTI = QStringLiteral("GIACENZE.CSV");
const QString TITOLO_CONTI = QStringLiteral("Giacenze di magazzino per Piano dei Conti");

// Two lots fall into one row when their categories are closer than this.
constexpr double TOLLERANZA_RIGA_CONTI = 0.000001;
constexpr int DECIMALI_CATEGORIA = 4;
constexpr int DECIMALI_QUANTITA_CONTI = 5;
constexpr int LUNGHEZZA_NOME_CATEGORIA = 80;
// "TOTALE" stands centred this many widths of "Z" from the table's left edge.
constexpr double POSIZIONE_TOTALE_CONTI = 14;
constexpr double CORPO_ELENCO_CONTI = 10;

// The options of TIPART: the classes' captions, the index being the class, the
// option of the services standing for every class.
const QStringList& CLASSI_CONTI()
{
    static const QStringList classi = [] {
        QStringList opzioni;
        for (std::int32_t classe = TIPO_ARTICOLO::MP; classe < TIPO_ARTICOLO::CB; ++classe)
            opzioni << (classe == GIACENZE_TUTTE_LE_CLASSI ? QStringLiteral("TUTTI")
                                                             : TIPO_ARTICOLO::DESCRIZIONE(classe));
        opzioni << QStringLiteral("Composizioni - Confezioni di Unità");
        return opzioni;
    }();
    return classi;
}

// The classes whose stock is valued at purchase: raw materials, conditioning
// materials, capital goods.
bool CONTO_DI_ACQUISTO(std::int32_t classe)
{
    return classe == TIPO_ARTICOLO::MP || classe == TIPO_ARTICOLO::CN || classe == TIPO_ARTICOLO::BS;
}

// The rows as the lots arrive, in the order their categories are first met.
class RigheConti {
public:
    RigheConti(dati::IndiceCodifiche& codifiche, int classe)
        : m_codifiche(codifiche), m_classe(classe)
    {
    }

    // Every lot of a stock file, a missing one holding none.
    void aggiungiFile(const QString& percorso)
    {
        files::RecordFile<REC_ARTICOLO>(percorso, files::RecordFileBase::IfMissing::ReadEmpty)
            .scan([this](const REC_ARTICOLO& lotto) {
                aggiungi(lotto);
                return true;
            });
    }

    std::vector<REC_ARTICOLO> prendi() { return std::move(m_righe); }

private:
    // A lot of another class than the one asked for (a position the index holds).
    static constexpr std::size_t ESCLUSO = 0xFFFFFFFEu;

    void aggiungi(const REC_ARTICOLO& lotto)
    {
        // Every lot of an article's code has the article's category and class, so
        // it joins the row the code's first lot found: rows are only added, and a
        // row's category never changes. A lot of a code that no article has is
        // placed by its own class, each time.
        const std::string_view codice = lotto.CODICE.trimmedBytes();
        if (const std::size_t trovata = m_rigaDelCodice.find(codice); trovata != files::KeyIndex::npos) {
            if (trovata != ESCLUSO)
                m_righe[trovata].QUANTITA += lotto.QUANTITA;
            return;
        }
        const std::size_t riga = rigaDelLotto(lotto);
        if (m_codifiche.articolo(codice))
            m_rigaDelCodice.insert(codice, riga);
    }

    // The row a lot joins (ESCLUSO when its class is not among those listed), the
    // lot added to it.
    std::size_t rigaDelLotto(const REC_ARTICOLO& lotto)
    {
        const dati::CategoriaLotto c = dati::CATEGORIA_LOTTO(m_codifiche, lotto);
        if (m_classe != GIACENZE_TUTTE_LE_CLASSI && c.classe != m_classe)
            return ESCLUSO;
        for (std::size_t i = 0; i < m_righe.size(); ++i) {
            if (std::fabs(m_righe[i].DATA - c.categoria) < TOLLERANZA_RIGA_CONTI) {
                m_righe[i].QUANTITA += lotto.QUANTITA;
                return i;
            }
        }
        REC_ARTICOLO riga = lotto;
        riga.DATA = c.categoria;
        riga.TIPO_ARTICOLO = c.classe;
        m_righe.push_back(riga);
        return m_righe.size() - 1;
    }

    dati::IndiceCodifiche& m_codifiche;
    int m_classe;
    std::vector<REC_ARTICOLO> m_righe;
    files::KeyIndex m_rigaDelCodice; // by trimmed code, for articles' codes
};

std::vector<REC_TABELLA> tabellaCategorieConti(const char* nome)
{
    return files::readRecords<REC_TABELLA>(files::joinPath(CARTELLA_DATI_GEN, QString::fromLatin1(nome)));
}

// A row's quantity as the list shows it: the 5 decimals of the CSV.
double quantitaMostrataConti(const REC_ARTICOLO& riga)
{
    return numeri::ARROTONDA(riga.QUANTITA, DECIMALI_QUANTITA_CONTI);
}

} // namespace giacenze_p_conti

using namespace giacenze_p_conti;

namespace dati {

CategoriaLotto CATEGORIA_LOTTO(const IndiceCodifiche& codifiche, const REC_ARTICOLO& lotto)
{
    const REC_ARTICOLO* articolo = codifiche.articolo(lotto.CODICE.trimmedBytes());
    if (!articolo)
        return {0, lotto.TIPO_ARTICOLO};
    // The default line as stored, neither trimmed nor kept: its numbers are
    // those of the trimmed line, and a missing line's are a fresh line's, 0.
    const std::optional<REC_DETTAGLIO> d = LEGGI_DESCRIZIONE(articolo->ID);
    if (!d)
        return {0, 0};
    return {CONTO_DI_ACQUISTO(d->TIPO_ARTICOLO) ? d->CONTO_ACQUISTI : d->CONTO_VENDITE, d->TIPO_ARTICOLO};
}

std::vector<REC_ARTICOLO> GIACENZE_PER_CONTO(std::int32_t deposito, int classe)
{
    IndiceCodifiche codifiche;
    RigheConti righe(codifiche, classe);
    righe.aggiungiFile(FILE_GIACENZE(std::max(deposito, CODICE_DEPOSITO::PRINCIPALE)));
    if (deposito < -98) {
        for (const REC_DITTA& d : ELENCO_DEPOSITI_CON_ORDINI())
            righe.aggiungiFile(FILE_GIACENZE(d.INTER1));
    }
    std::vector<REC_ARTICOLO> risultato = righe.prendi();
    files::writeRecords(FILE_TEMP(QStringLiteral("RIEPILOGO.DAT")), risultato);
    return risultato;
}

} // namespace dati

QString TESTO_CATEGORIA(double categoria)
{
    return numeri::REALE_A_TESTO(DECIMALI_CATEGORIA, categoria).replace(QLatin1Char(','), QLatin1Char('.'));
}

NomiCategorie::NomiCategorie()
    : m_costi(tabellaCategorieConti("CAT_COSTI.TAB"))
    , m_ricavi(tabellaCategorieConti("CAT_RICAVI.TAB"))
{
}

QString NomiCategorie::nome(const REC_ARTICOLO& riga) const
{
    REC_TABELLA chiave = dati::nuovo<REC_TABELLA>();
    chiave.DOUBL[0] = riga.DATA;
    for (const REC_TABELLA& t : CONTO_DI_ACQUISTO(riga.TIPO_ARTICOLO) ? m_costi : m_ricavi) {
        if (dati::CHIAVE_TABELLA_UGUALE(2, t, chiave))
            return t.STR200.text().trimmed().left(LUNGHEZZA_NOME_CATEGORIA);
    }
    return {};
}

std::optional<QString> NomiCategorie::nomeConto(double conto, bool acquisto) const
{
    REC_TABELLA chiave = dati::nuovo<REC_TABELLA>();
    chiave.DOUBL[0] = numeri::ARROTONDA(conto, DECIMALI_CATEGORIA);
    for (const REC_TABELLA& t : acquisto ? m_costi : m_ricavi) {
        if (dati::CHIAVE_TABELLA_UGUALE(2, t, chiave))
            return t.STR200.text().trimmed();
    }
    return std::nullopt;
}

void SCRIVI_CSV_GIACENZE_P_CONTI(const std::vector<REC_ARTICOLO>& righe, const NomiCategorie& nomi, FileCsv& csv)
{
    csv.aggiungi(QStringLiteral("Piano dei conti;Giacenza; Descrizione")).fineRiga();
    csv.aggiungi(QStringLiteral(" ;;;;;;;;;;")).fineRiga();
    for (const REC_ARTICOLO& r : righe)
        csv.testo(TESTO_CATEGORIA(r.DATA)).numero(r.QUANTITA, DECIMALI_QUANTITA_CONTI).testo(nomi.nome(r)).fineRiga();
}

ElencoStock ELENCO_GIACENZE_P_CONTI(const std::vector<REC_ARTICOLO>& righe, const NomiCategorie& nomi,
                                    const QDate& oggi)
{
    QString titolo = TITOLO_CON_DEPOSITO(QStringLiteral("Giacenze dei prodotti per piano dei conti"));
    if (DEPOSITO_CORRENTE.INTER1 < -98)
        titolo += QStringLiteral(" TUTTI I DEPOSITI");
    titolo += QStringLiteral(" (stampa del ") + oggi.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(')');

    ElencoStock elenco;
    elenco.disposizione.corpo = CORPO_ELENCO_CONTI;
    elenco.titolo = titolo;
    elenco.colonne = {{QStringLiteral("Piano dei conti"), 15},
                      {QStringLiteral("Giacenza"), 12, report::Align::Right},
                      {QStringLiteral(" Descrizione"), 63, report::Align::Center, true}};
    // the total adds the quantities as the rows and the CSV show them
    double totale = 0;
    for (const REC_ARTICOLO& r : righe) {
        const double quantita = quantitaMostrataConti(r);
        elenco.righe.push_back({TESTO_CATEGORIA(r.DATA), numeri::FORMATTA_NUMERO(0, 0, quantita), nomi.nome(r)});
        totale += quantita;
    }
    elenco.totali = {QString(), numeri::FORMATTA_NUMERO(0, 0, totale), QString()};
    elenco.testoTotale = TestoTotale{POSIZIONE_TOTALE_CONTI, QStringLiteral("TOTALE")};
    return elenco;
}

TFPROD_GIACENZE_P_CONTI::TFPROD_GIACENZE_P_CONTI()
    : TFELENCO_STOCK({QStringLiteral("FPROD_GIACENZE_P_CONTI"), NOME_CSV_CONTI, [] {
                          const std::int32_t codice = DEPOSITO_CORRENTE.INTER1;
                          return QString::fromLatin1(codice == 0 ? "11" : codice > 0 ? "12" : "14");
                      }})
{
    setWindowTitle(TITOLO_CONTI);
    TIPART = ui::named(new ui::RadioGroup(QString(), CLASSI_CONTI(), 1, this), "TIPART");
    campi()->addWidget(TIPART);
}

void TFPROD_GIACENZE_P_CONTI::FormShow()
{
    QString titolo = TITOLO_CON_DEPOSITO(TITOLO_CONTI);
    if (DEPOSITO_CORRENTE.INTER1 < -98)
        titolo += QStringLiteral(" di TUTTI I DEPOSITI");
    setWindowTitle(titolo);
    TIPART->setItemIndex(GIACENZE_TUTTE_LE_CLASSI);
    TFELENCO_STOCK::FormShow();
}

QWidget* TFPROD_GIACENZE_P_CONTI::primoCampo() const
{
    return TIPART->button(TIPART->itemIndex());
}

ElencoStock TFPROD_GIACENZE_P_CONTI::elenca(FileCsv& csv)
{
    const std::vector<REC_ARTICOLO> righe = dati::GIACENZE_PER_CONTO(DEPOSITO_CORRENTE.INTER1, TIPART->itemIndex());
    const NomiCategorie nomi;
    SCRIVI_CSV_GIACENZE_P_CONTI(righe, nomi, csv);
    return ELENCO_GIACENZE_P_CONTI(righe, nomi, QDate::currentDate());
}

void MOSTRA_PROD_GIACENZE_P_CONTI()
{
    ui::Form::instance<TFPROD_GIACENZE_P_CONTI>().showModal();
}
