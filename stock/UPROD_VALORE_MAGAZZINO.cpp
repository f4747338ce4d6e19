/*
 * Values the saleable stock of one deposit, or of all of them, at the prices of a category's list.
 * RiepilogoVendite sums the lots per code as the stock files are read, RIGHE_VALORE_VENDITE then
 * adds price and value to each row, and ELENCO_VALORE_VENDITE turns the rows into the list and the
 * CSV. In the form, controlla has to store the checked list path in m_listino before elenca uses
 * it. The deposit is not passed to the form: it is read from the global DEPOSITO_CORRENTE when
 * needed.
 */
#include "stock/UPROD_VALORE_MAGAZZINO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_LISTINI.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"
#include "platform/files/KeyIndex.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"
#include "stock/UKIT_MOVIMENTI.h"

#include <QPushButton>

#include <cmath>
#include <string>
#include <unordered_map>

namespace {

const QString NOME_CSV_VALORI = QStringLiteral("VALORI.CSV");
constexpr int LUNGHEZZA_CATEGORIA_VALORI = 20;

QString percorsoCategorieVendite()
{
    return files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("CATLISTINI.TAB"));
}

// Whether a lot of that class is among those the option values.
bool classeValoreVendite(int tipo, std::int32_t classe)
{
    // Bottles and kegs pass with the same class 5 here; the container that tells them apart is
    // looked at later, in delContenitore. A value outside the options counts as all three classes.
    switch (tipo) {
    case TIPO_VALORE_VENDITE::BIRRA_PRODOTTA:
        return classe == 5 || classe == 6;
    case TIPO_VALORE_VENDITE::BOTTIGLIE:
    case TIPO_VALORE_VENDITE::FUSTI:
        return classe == 5;
    case TIPO_VALORE_VENDITE::CONFEZIONI:
        return classe == 6;
    case TIPO_VALORE_VENDITE::ACQUISTATI:
        return classe == 2;
    default:
        return classe == 2 || classe == 5 || classe == 6;
    }
}

// The lots of the option, summed per code into the first row of the code.
class RiepilogoVendite {
public:
    explicit RiepilogoVendite(int tipo)
        : m_tipo(tipo)
    {
    }

    // Every lot of a stock file, a missing one holding none.
    void leggi(const QString& percorsoGiacenze)
    {
        files::RecordFile<REC_ARTICOLO>(percorsoGiacenze, files::RecordFileBase::IfMissing::ReadEmpty)
            .scan([this](const REC_ARTICOLO& lotto) {
                aggiungi(lotto);
                return true;
            });
    }

    std::vector<REC_ARTICOLO>& righe() { return m_righe; }

private:
    void aggiungi(const REC_ARTICOLO& lotto)
    {
        // The absolute value lets negative lots through, so they lower the sum: lots of 5 and -2
        // of one code give a row of 3. Only lots close to zero are dropped.
        if (!classeValoreVendite(m_tipo, lotto.TIPO_ARTICOLO) || std::fabs(lotto.QUANTITA) <= GIACENZA_MINIMA_VALORI)
            return;
        const std::string_view codice = lotto.CODICE.trimmedBytes();
        // The size of m_codici is the place a new code is about to take, so the push_back must
        // follow before any other insert. A code already met gives back its old place.
        const auto [voce, nuova] = m_perCodice.insert(codice, m_codici.size());
        if (nuova)
            m_codici.push_back({delContenitore(codice), kNessunaRiga});
        // The reference is taken after the push_back, which can move the elements of the vector.
        Codice& c = m_codici[voce];
        // A refused code keeps its entry too, so its later lots stop here without another look at
        // the master.
        if (!c.delContenitore)
            return;
        // The first lot taken lends the row all its fields, and later lots add only their
        // quantity. The row is remembered by index because m_righe can move while it grows.
        if (c.riga == kNessunaRiga) {
            c.riga = m_righe.size();
            m_righe.push_back(lotto);
        } else {
            m_righe[c.riga].QUANTITA += lotto.QUANTITA;
        }
    }

    // Whether the code's article is in the container the option values (any code
    // for the options that name none); asked once for each code.
    bool delContenitore(std::string_view codice)
    {
        if (m_tipo != TIPO_VALORE_VENDITE::BOTTIGLIE && m_tipo != TIPO_VALORE_VENDITE::FUSTI)
            return true;
        // the container is the article's: an article missing from the master is no bottle nor keg
        if (!m_codifiche)
            m_codifiche.emplace();
        const dati::Codifica codifica = m_codifiche->codifica(codice);
        // Only the two container options get past the first test, so whatever is not BOTTIGLIE
        // here is FUSTI.
        const std::int32_t contenitore = m_tipo == TIPO_VALORE_VENDITE::BOTTIGLIE ? 0 : 1;
        return codifica.articolo && codifica.descrizione.TIPO_CONTENITORE == contenitore;
    }

    // What is known of a code met: whether it is valued, and its row once it has one.
    static constexpr std::size_t kNessunaRiga = static_cast<std::size_t>(-1);
    struct Codice {
        bool delContenitore;
        std::size_t riga;
    };

    int m_tipo;
    std::optional<dati::IndiceCodifiche> m_codifiche; // read only for the bottle and keg options
    std::vector<REC_ARTICOLO> m_righe;
    std::vector<Codice> m_codici;
    files::KeyIndex m_perCodice; // the place of each code met in m_codici
};

// The first price of each code of the list (trimmed).
std::unordered_map<std::string, double> primiPrezziListino(const QString& percorsoListino)
{
    // read block by block: of each row only its code and first price are kept
    std::unordered_map<std::string, double> prezzi;
    files::RecordFile<REC_DETTAGLIO>(percorsoListino, files::RecordFileBase::IfMissing::ReadEmpty)
        .scan([&](const REC_DETTAGLIO& r) {
            // try_emplace leaves an existing entry alone, so with lines at 1.50 and then 1.80 for
            // one code the price stays 1.50.
            prezzi.try_emplace(std::string(r.CODICE.trimmedBytes()), r.PREZZO_F1);
            return true;
        });
    return prezzi;
}

// What the title says of the deposit valued, after a blank.
QString depositoValoreVendite(const REC_DITTA& deposito)
{
    // A code above 0 is a deposit, one below -98 (the -100 of the callers) stands for all of them,
    // and whatever lies between is the main warehouse. RIGHE_VALORE_VENDITE splits the codes at
    // the same limits, so title and rows must change together.
    if (deposito.INTER1 > 0) {
        return QLatin1Char(' ') + deposito.RAGSOC.text().trimmed() + QLatin1Char(' ')
               + deposito.LOCALI.text().trimmed();
    }
    if (deposito.INTER1 < -98)
        return QStringLiteral(" TUTTI i MAGAZZINI");
    return QStringLiteral(" MAGAZZINO PRINCIPALE");
}

} // namespace

namespace dati {

ListinoValori CONTROLLA_LISTINO_VALORI(const QString& categoria)
{
    // An otherwise new record with only the name filled in serves as the search key, so names are
    // compared by the table's own rule and not as plain text.
    REC_TABELLA chiave = nuovo<REC_TABELLA>();
    chiave.STR200 = categoria;
    bool categoriaTrovata = false;
    for (const REC_TABELLA& r : files::readRecords<REC_TABELLA>(percorsoCategorieVendite())) {
        if (CHIAVE_TABELLA_UGUALE(1, r, chiave)) {
            categoriaTrovata = true;
            break;
        }
    }
    // Neither path nor message: the form says nothing about an unknown category, while a missing
    // list file gets a text.
    if (!categoriaTrovata)
        return {};
    const std::optional<QString> percorso = listini::PERCORSO_LISTINO_CATEGORIA(categoria);
    if (!percorso || !files::fileExists(*percorso))
        return {std::nullopt, QStringLiteral("Listino non presente")};
    return {percorso, QString()};
}

std::vector<REC_ARTICOLO> RIGHE_VALORE_VENDITE(std::int32_t deposito, int tipo, const QString& percorsoListino)
{
    RiepilogoVendite riepilogo(tipo);
    // For -100 the main warehouse is read here, before the other deposits. A code with a lot taken
    // from it therefore keeps that lot's description and other fields, and the deposits read next
    // only add quantity.
    riepilogo.leggi(FILE_GIACENZE(deposito > 0 ? deposito : CODICE_DEPOSITO::PRINCIPALE));
    if (deposito < -98) {
        for (const REC_DITTA& d : ELENCO_DEPOSITI_CON_ORDINI())
            riepilogo.leggi(FILE_GIACENZE(d.INTER1));
    }

    // This refers to the vector inside riepilogo: the prices are written there, and the return
    // copies it before riepilogo is destroyed.
    std::vector<REC_ARTICOLO>& righe = riepilogo.righe();
    const std::unordered_map<std::string, double> prezzi = primiPrezziListino(percorsoListino);
    for (REC_ARTICOLO& r : righe) {
        // Both sides are trimmed in the same way; otherwise padding in the record fields would
        // make equal codes miss each other.
        const auto prezzo = prezzi.find(std::string(r.CODICE.trimmedBytes()));
        // A code missing from the list gets price 0 and keeps its row. With a stock of 12 and a
        // price of 1.50, DATA is 1.50 and VALORE1 18.00.
        r.DATA = prezzo == prezzi.end() ? 0 : prezzo->second;
        r.VALORE1 = VALORE_A_PREZZO(r.QUANTITA, r.DATA).valore;
    }
    files::writeRecords(FILE_TEMP(QStringLiteral("RIEPILOGO.DAT")), righe);
    return righe;
}

} // namespace dati

ElencoStock ELENCO_VALORE_VENDITE(const std::vector<REC_ARTICOLO>& righe, const REC_DITTA& deposito,
                                  const QDate& oggi, FileCsv& csv)
{
    ValutazioneStock valutazione(csv,
                                 QStringLiteral("Valori dei prodotti alla data: ")
                                     + oggi.toString(QStringLiteral("dd/MM/yyyy")) + depositoValoreVendite(deposito),
                                 QStringLiteral("Descrizione"), QStringLiteral("Valore"));
    for (const REC_ARTICOLO& r : righe) {
        // a value of 0 or less is no price found, and is left out of the total
        const bool trovato = VALORE_A_PREZZO(r.QUANTITA, r.DATA).positivo;
        // A row without a price is still listed, with words in place of the amount.
        valutazione.aggiungi(r, r.DESCRIZIONE.text().trimmed(),
                             {r.VALORE1,
                              trovato ? numeri::FORMATTA_NUMERO(0, 2, r.VALORE1) : QStringLiteral("Non TRovato"),
                              trovato});
    }
    return valutazione.chiudi();
}

QString PERCORSO_VALORI_CSV()
{
    return files::joinPath(CARTELLA_TEMP, NOME_CSV_VALORI);
}

TFPROD_VALORE_MAGAZZINO::TFPROD_VALORE_MAGAZZINO()
    : TFVALORE_STOCK({.nomeForm = QStringLiteral("FPROD_VALORE_MAGAZZINO"),
                      .nomeCsv = NOME_CSV_VALORI,
                      .tipi = {QStringLiteral("Solo Birra prodotta (unità e confezioni)"),
                               QStringLiteral("Solo Unità di Birra in bottiglia"),
                               QStringLiteral("Solo Unità di Birra in fusti"),
                               QStringLiteral("Solo Confezioni di unità"),
                               QStringLiteral("Solo Prodotti acquistati da altri"),
                               QStringLiteral("Tutti i prodotti in magazzino")},
                      .tipoIniziale = TIPO_VALORE_VENDITE::TUTTI,
                      .pagina =
                          [] {
                              // Read at each call and not once in the constructor, because the
                              // form can be shown again for another deposit. 0 gives page 11, a
                              // deposit's code 12, and the negative code for all of them 14.
                              const std::int32_t codice = DEPOSITO_CORRENTE.INTER1;
                              return QString::fromLatin1(codice == 0 ? "11" : codice > 0 ? "12" : "14");
                          }})
{
    TIPADE = colonnaCampi().text("TIPADE", QStringLiteral("Listino da applicare"), 200,
                                 LUNGHEZZA_CATEGORIA_VALORI, ui::TextCase::Upper);
    BTIPADE = ui::makeButton(this, "BTIPADE", QStringLiteral("."), ui::Focus::None);
    BTIPADE->setToolTip(QStringLiteral("mostra la tabella"));
    colonnaCampi().beside({BTIPADE});
    ui::setFocusOrder({TIPADE, RTIPO, BCONF, BAPRI, BABBAN});

    connect(BTIPADE, &QPushButton::clicked, this, [this] { BTIPADEClick(); });
    ui::onExit(TIPADE, [this] { TIPADEExit(); });
}

void TFPROD_VALORE_MAGAZZINO::FormShow()
{
    // the caption names no deposit for the main warehouse
    const QString titolo = QStringLiteral("Stampa i valori dei prodotti");
    setWindowTitle(DEPOSITO_CORRENTE.INTER1 == 0 ? titolo : titolo + depositoValoreVendite(DEPOSITO_CORRENTE));
    // Emptied at each showing, so a category chosen for one deposit is not carried over to the
    // next.
    TIPADE->clear();
    TFVALORE_STOCK::FormShow();
}

QWidget* TFPROD_VALORE_MAGAZZINO::primoCampo() const
{
    return TIPADE;
}

std::optional<QString> TFPROD_VALORE_MAGAZZINO::listino() const
{
    dati::ListinoValori listino;
    // A failed read, an unknown category and a missing file all end as an empty result. Only the
    // missing file has a message to show at this point.
    if (!OPERAZIONE_PROTETTA([&] { listino = dati::CONTROLLA_LISTINO_VALORI(TIPADE->text()); }))
        return std::nullopt;
    if (!listino.messaggio.isEmpty())
        ui::information(listino.messaggio);
    return listino.percorso;
}

void TFPROD_VALORE_MAGAZZINO::TIPADEExit()
{
    // Leaving the field with a category that fails the check opens the table at once.
    if (!listino())
        BTIPADEClick();
}

void TFPROD_VALORE_MAGAZZINO::BTIPADEClick()
{
    // Hidden before the choice is made, so it stays hidden even when the user cancels.
    BAPRI->hide();
    OPERAZIONE_PROTETTA([this] {
        if (!SCEGLI_DA_ELENCO(percorsoCategorieVendite()))
            return;
        // The choice leaves only the id of the row in ID_SCELTO, so the table is read again to
        // find the name that goes with it.
        for (const REC_TABELLA& r : files::readRecords<REC_TABELLA>(percorsoCategorieVendite())) {
            if (r.ID == ID_SCELTO) {
                TIPADE->setText(r.STR200.text().trimmed());
                return;
            }
        }
    });
}

bool TFPROD_VALORE_MAGAZZINO::controlla()
{
    // The check on leaving the field does not keep its result, so it is repeated here and stored.
    // On failure the focus goes back to the field and m_listino is empty.
    m_listino = listino();
    if (m_listino)
        return true;
    TIPADE->setFocus();
    return false;
}

ElencoStock TFPROD_VALORE_MAGAZZINO::elenca(FileCsv& csv)
{
    // The path is the one controlla stored, not one worked out again from the text of the field.
    const std::vector<REC_ARTICOLO> righe =
        dati::RIGHE_VALORE_VENDITE(DEPOSITO_CORRENTE.INTER1, RTIPO->itemIndex(), m_listino.value_or(QString()));
    return ELENCO_VALORE_VENDITE(righe, DEPOSITO_CORRENTE, QDate::currentDate(), csv);
}

void MOSTRA_PROD_VALORE_MAGAZZINO()
{
    ui::Form::instance<TFPROD_VALORE_MAGAZZINO>().showModal();
}
