#pragma once

// How the texts, dates and numbers of a document are written into its FatturaPA
// file. The file's texts may hold only the characters of the Latin-1 range; the
// characters that Windows-1252 keeps at 0x80-0x9F (the euro sign, the curly
// quotes, the dashes...) and any other beyond Latin-1 become their ASCII form
// first, so that no text carries a control character or a character the
// schema refuses.

#include <QString>

// A cleaned text: the characters beyond Latin-1 in their ASCII form, cut to
// `lunghezza` characters (0: whole), carriage returns and line feeds turned into
// blanks; the blank, ".", "@", the digits and the letters a-z, A-Z as they are,
// every other character as "&#" + its code + ";"; trimmed.
QString TESTO_XML(const QString& testo, int lunghezza = 0);

// The text as the file's reader reads TESTO_XML's result: the characters beyond
// Latin-1 in their ASCII form ("€" is "EUR", "…" is "..."), carriage returns,
// line feeds and other control characters as blanks, trimmed; its length is the
// one the schema counts. TESTO_XML of it is TESTO_XML of the text; a part of
// it, cut at any place, cleaned alone loses nothing of the text.
QString TESTO_XML_IN_CHIARO(const QString& testo);

// A code or identifier written as stored: the characters beyond Latin-1 in their
// ASCII form, cut to `lunghezza` characters (0: whole); "&", "<", ">" and the
// characters beyond ASCII as "&#" + their code + ";", the others as they are.
QString TESTO_COME_SALVATO(const QString& testo, int lunghezza = 0);

// An article code made plain: the double quote, "<", ">" and the degree sign
// become blanks, "/" and "\" become "-", the accented vowels their plain vowel,
// any other character but the blank, "-", ".", "@", the digits and the letters
// a-z, A-Z a blank; trimmed.
QString TESTO_NOME_FILE(const QString& testo);

// A date (a day count) as YYYY-MM-DD.
QString DATA_ISO(double data);

// A number with "." as decimal point, no grouping, a leading "-" when negative,
// rounded half away from zero to `decimali` decimals.
QString NUMERO_XML(double valore, int decimali);
