#pragma once

// What the movement searches share, over one deposit's journals or over every
// deposit's: the form with its criteria (code, lot, note, direction, kind and
// class of the movements), the tests a movement passes, the journals read year
// by year, and the rows written into "RIC_MOVIMENTI.CSV" and drawn in the list.
//
// A search over the form's criteria:
//
//     const dati::FiltroMovimenti filtro(criteri());
//     dati::PER_OGNI_MOVIMENTO(deposito, anno1, anno2, [&](int, const REC_ARTICOLO& m) {
//         if (filtro.nelPeriodo(m) && filtro.passa(m, dati::ProvaLotto::Contenuto)) righe.push_back(m); });
//     UscitaMovimenti uscita(csv, {titolo, {"Giacenza", "Giacenza", report::Align::Right}, " ;;;;;;;;;;;;"});
//     for (const REC_ARTICOLO& m : righe) uscita.riga(m, {giacenzaCsv, giacenzaStampa});
//     return std::make_unique<StampaElencoStock>(uscita.chiudi());

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/URICERCA_PERIODO.h"
#include "stock/UKIT_ELENCHI.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace files {
class FolderNames;
} // namespace files

namespace ui {
class RadioGroup;
class TextEdit;
} // namespace ui

// "RIC_MOVIMENTI.CSV" of the temporary folder, written by both searches.
QString PERCORSO_RIC_MOVIMENTI_CSV();

namespace dati {

// The kinds of movement the option group ELENCO offers, each with its caption.
enum class GruppoMovimenti {
    Tutti,
    Vendite,          // documents (kinds 1 to 10) of the causale "sale" (NUMERO 0)
    Ordini,           // 17 and 18
    NonTraslativi,    // documents of any other causale
    Magazzino,        // 99, the manual loads and unloads
    Cotte,            // 100 and 105
    Condizionamenti,  // 101 and 102
    Confezionamenti,  // 103 and 104
    Acquisti,         // 11, 13 and 14
};
QString DESCRIZIONE_GRUPPO(GruppoMovimenti gruppo);
bool DEL_GRUPPO(const REC_ARTICOLO& movimento, GruppoMovimenti gruppo);

// The direction of a movement as stored: the first character of EAN13
// (TIPO_CARICO::CARICO or SCARICO), a blank for none. Read from the bytes: a
// search asks it of every movement of years of journals.
char VERSO_MOVIMENTO(const REC_ARTICOLO& movimento);

// The first year of the journals the stock enquiries count: earlier ones never
// count, whatever the period (a running stock starts from its opening).
constexpr int PRIMO_ANNO_GIORNALI = 2014;

// The options of TIPART: the index is the class, but 4 takes every class and 7
// the own beer and its packs.
constexpr int CLASSI_TUTTE = 4;
constexpr int CLASSI_UNITA_E_COMPOSIZIONI = 7;
const QStringList& OPZIONI_CLASSI();
bool DELLA_CLASSE(const REC_ARTICOLO& movimento, int opzione);

// Whether `parola` followed by a blank stands in the text of a field as stored,
// filled with blanks to its capacity; the field's end counts as a blank, so a
// word that ends the full field is found too. An empty word is in every field.
// With `maiuscole` the field's text is upper-cased first (Windows-1252).
bool CONTIENE_PAROLA(std::string_view campo, std::size_t capacita, std::string_view parola, bool maiuscole = false);

// The criteria of a search, as the form read them.
struct CriteriMovimenti {
    Periodo periodo;
    std::string codice;  // trimmed; empty: every article
    std::string lotto;   // trimmed; empty: every lot
    std::string nota;    // trimmed, upper case; empty: every description
    char verso = 0;      // TIPO_CARICO::CARICO or SCARICO; 0 both
    GruppoMovimenti gruppo = GruppoMovimenti::Tutti;
    int classe = CLASSI_TUTTE; // an option of TIPART
};

// How the lot typed is sought: as a word of the stored lot (12 finds 12 and A12,
// not 123), or as the whole lot.
enum class ProvaLotto { Contenuto, Uguale };

class FiltroMovimenti {
public:
    explicit FiltroMovimenti(const CriteriMovimenti& criteri);

    const CriteriMovimenti& criteri() const { return m_c; }

    // The movement's date within the period, both days included, compared as
    // stored.
    bool nelPeriodo(const REC_ARTICOLO& movimento) const
    {
        return movimento.DATA >= m_c.periodo.dal && movimento.DATA <= m_c.periodo.al;
    }

    bool lottoPassa(const REC_ARTICOLO& movimento, ProvaLotto prova) const;
    // A movement of the article sought, its lot passing as a word: what moves
    // its running stock.
    bool dellArticolo(const REC_ARTICOLO& movimento) const;
    // Every test but the period's: lot, note, code, direction, kind, class.
    bool passa(const REC_ARTICOLO& movimento, ProvaLotto prova) const;

private:
    // The movement's code, trimmed, is the code sought (not empty).
    bool codiceCercato(const REC_ARTICOLO& movimento) const;

    CriteriMovimenti m_c;
};

// Each movement of a deposit's journals of the years from `primo` to `ultimo`,
// the years in order and each journal once, in its stored order; a missing
// journal, and a year whose journals the program does not keep, add nothing.
// Outside a unit of work the journals' folder is listed at most once for the
// whole walk (at the first journal missing), or once for several walks through
// the `giornali` they share (GIORNALI_DEL_MAGAZZINO).
void PER_OGNI_MOVIMENTO(std::int32_t deposito, int primo, int ultimo,
                        const std::function<void(int anno, const REC_ARTICOLO& movimento)>& movimento,
                        const files::FolderNames* giornali = nullptr);
// The journals' folder for the walks of one search, listed at its first journal missing.
files::FolderNames GIORNALI_DEL_MAGAZZINO();

} // namespace dati

// The sixth column of a search, which differs between the two: its titles, and
// how its texts stand.
struct SestaColonna {
    QString titoloCsv;
    QString titoloStampa;
    report::Align allinea = report::Align::Center;
};

// The settings of a search's output.
struct ImpostazioniUscita {
    QString titolo; // of the printout
    SestaColonna sesta;
    QString rigaSeparatrice; // the CSV's second line
};

// What a row shows in the sixth column: the CSV field and the printed text.
struct TestoSesta {
    QString csv;
    QString stampa;
};

// The rows of a search into the CSV and the list, with the totals of the loads
// and unloads; the article's long description is read once per code. The
// article file is looked up for the first code alone (a search of one article
// reads it up to that article) and read whole into an index only when a second
// code comes.
class UscitaMovimenti {
public:
    UscitaMovimenti(FileCsv& csv, ImpostazioniUscita impostazioni);

    void riga(const REC_ARTICOLO& movimento, const TestoSesta& sesta);
    // The list with its totals line.
    ElencoStock chiudi();

private:
    const std::string& descrizioneLunga(const REC_ARTICOLO& movimento);

    FileCsv& m_csv;
    ElencoStock m_elenco;
    std::optional<dati::IndiceCodifiche> m_codifiche;
    std::unordered_map<std::string, std::string> m_descrizioni;
    double m_carichi = 0;
    double m_scarichi = 0;
};

// The expiry a row of one deposit shows: that of a lot not blank, between
// 06/07/2009 and 01/01/2050; none otherwise.
bool MOSTRA_SCADENZA(const REC_ARTICOLO& movimento);

// The article of the code typed into `codice` looked up in "CODIFICHE.TAB" (its
// first 20 characters): `descrizione` shows its description, "TUTTI" for no
// code (the field emptied), or that the code is not in the table, which the
// search still looks for. True when found.
bool CERCA_CODICE_DIGITATO(ui::TextEdit* codice, QPlainTextEdit* descrizione);


// The form of the movement searches: the article code with its list and its
// description, the lot, the note, and the direction, kind and class of the
// movements, above the period. A search gives its kinds of movement and what
// it does with the criteria.
class TFRICERCA_MOVIMENTI : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    ui::TextEdit* CODICE;
    QPushButton* BCODICE;
    QPlainTextEdit* DESCOD;
    ui::TextEdit* CLOTTO;
    ui::TextEdit* NOTAMOV;
    ui::RadioGroup* TIPMOV;
    ui::RadioGroup* ELENCO;
    ui::RadioGroup* TIPART;

    void CODICEExit();
    void BCODICEClick();

    // The list of the last search, none before the first.
    const std::optional<ElencoStock>& elenco() const { return m_elenco; }

protected:
    // The form of that name, its manual page as it was opened, the kinds of
    // movement it offers.
    TFRICERCA_MOVIMENTI(const QString& nomeForm, std::function<QString()> paginaManuale,
                        std::vector<dati::GruppoMovimenti> gruppi);

    // The kinds of movement ELENCO offers, in its order; the first chosen.
    void offriGruppi(std::vector<dati::GruppoMovimenti> gruppi);
    // The criteria read as the focus last entered BCONF: the code, lot and note
    // kept in ARTICOLO_NUOVO, the options as they stand.
    dati::CriteriMovimenti criteri() const;
    // Whether the code read is an article of "CODIFICHE.TAB".
    bool articoloTrovato() const { return m_articoloTrovato; }

    bool leggiCriteri() override;
    void azzera() override;
    QWidget* primoCampo() const override;

    std::optional<ElencoStock> m_elenco;

private:
    // The article of the code typed; shows its description. False for no code.
    bool cercaCodice();

    std::vector<dati::GruppoMovimenti> m_gruppi;
    bool m_articoloTrovato = false;
};
