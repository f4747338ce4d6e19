#pragma once

// What the two stock valuations share, at sales prices (FPROD_VALORE_MAGAZZINO)
// and at purchase prices (FPROD_VALORE_MAG_ACQUISTI).
//
// The list: A4 portrait, "TIMES NEW ROMAN" 9, a table of 95 widths of "Z" from
// 47 left to 48 right of the page's centre: "Codice" (16), the description (54),
// "U.M." (5), "Giacenza" (10) and the value (10); code, description and unit
// centred, shrunk from 9 points down to 4 to fit, the numbers one width inside
// their columns; a new page once a row would start below the page height less 2
// line heights; the closing line "Giacenza totale:" with the stocks and the
// values counted. The CSV holds the same rows, its value that of every row.

#include "core/UCSV.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "platform/ui/FormBuilder.h"
#include "stock/UKIT_ELENCHI.h"
#include "stock/UKIT_FORM_ELENCO.h"

#include <QString>
#include <QStringList>

#include <functional>

class QPushButton;

namespace ui {
class RadioGroup;
}

// A lot or an article holds stock when its quantity is further than this from zero.
constexpr double GIACENZA_MINIMA_VALORI = 0.00001;

// The value of a stock at a unit price: when above 0, rounded half away from
// zero to 2 decimals and counted in the list's total; else as computed, a zero
// never written as "-0".
struct ValoreCalcolato {
    double valore = 0;
    bool positivo = false;
};
ValoreCalcolato VALORE_A_PREZZO(double giacenza, double prezzo);

// The value of a row as the two outputs show it.
struct ValoreRiga {
    double importo = 0; // written into the CSV
    QString testo;      // printed
    bool nelTotale = false;
};

// The list and the CSV of a valuation, filled row by row.
class ValutazioneStock {
public:
    // The CSV's two header lines are written at once.
    ValutazioneStock(FileCsv& csv, const QString& titolo, const QString& colonnaDescrizione,
                     const QString& colonnaValore);

    // A row of the list and of the CSV: the row's code, unit and stock, its
    // description as stored into the CSV and as given into the list.
    void aggiungi(const REC_ARTICOLO& riga, const QString& descrizioneStampata, const ValoreRiga& valore);

    // The list with its closing line, and under it the note when given.
    ElencoStock chiudi(const QString& nota = {});

private:
    FileCsv& m_csv;
    ElencoStock m_elenco;
    double m_giacenza = 0;
    double m_valore = 0;
};

// The form: its own fields over the choice of the articles RTIPO, then what every
// stock list has (TFELENCO_STOCK), the abandon button named BABBAN. "apri il
// file" is reached by Tab and stays shown once it opened the file; after a
// valuation the focus stays on "&CONFERMA".
class TFVALORE_STOCK : public TFELENCO_STOCK {
    Q_OBJECT
public:
    ui::RadioGroup* RTIPO;
    QPushButton* const BABBAN; // BABBANDONA, under the name it has here

protected:
    struct Impostazioni {
        QString nomeForm;
        QString nomeCsv; // in the temporary folder, rewritten by every valuation
        QStringList tipi; // the options of RTIPO
        int tipoIniziale = 0;
        std::function<QString()> pagina;
    };
    explicit TFVALORE_STOCK(Impostazioni impostazioni);

    // Where the form's own fields go, with their captions, above RTIPO.
    ui::FieldColumn& colonnaCampi() { return m_colonnaCampi; }

private:
    ui::FieldColumn m_colonnaCampi;
};
