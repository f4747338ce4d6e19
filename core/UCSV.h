#pragma once

// The CSV files of the searches and exports, all written alike: every field
// followed by ";", no quoting, numbers with a decimal comma and no thousands
// separator, dates as DD/MM/YYYY, Windows-1252 with CR LF line ends, saved into
// the temporary folder under the export's fixed name.

#include "platform/files/TextFile.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <string_view>

class FileCsv {
public:
    // The line of the column titles, each followed by ";", and then the line
    // that follows it in the export, written exactly as given (" ;;;;;;").
    FileCsv& intestazione(const QStringList& titoli, const QString& rigaSeparatrice);

    // A text field. A control character (a line break typed into a note) becomes
    // a blank: without quoting it would split the row in two.
    FileCsv& testo(const QString& testo);
    // A number with d decimals, "," before them, "-" in front when negative.
    // A text made of pieces of records' texts as stored (Windows-1252), written one
    // after the other without decoding them: {r.CODFIS.trimmedBytes(), " "}. A
    // control character becomes a blank, as in testo().
    FileCsv& campo(std::initializer_list<std::string_view> parti);
    // The same text as the last field of a row, with no ";" after it.
    FileCsv& campoFinale(std::initializer_list<std::string_view> parti);
    FileCsv& numero(double valore, int decimali);
    FileCsv& intero(std::int32_t valore);
    // A date (day count) as DD/MM/YYYY.
    FileCsv& data(double giorni);
    // Text written as given, with no ";" after it: the closing semicolons of a line.
    FileCsv& aggiungi(const QString& testo);
    FileCsv& fineRiga();

    // Writes the file into CARTELLA_TEMP under the name, replacing an earlier
    // one; returns its path.
    QString salva(const QString& nomeFile) const;

    const std::string& bytes() const { return m_testo.bytes(); }

private:
    files::TextWriter m_testo;
};

// Opens a written CSV file with the desktop's program for it.
void APRI_CSV(const QString& percorso);
