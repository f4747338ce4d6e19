#pragma once

// What the two traceability reports share: their lines, a report of lines
// (production/UKIT_RIGHE_TESTO) in a column 124 widths of "Z" wide; the
// deposits whose stock they show; the moment they name; the form, which keeps
// the lines of its last report.
//
//     class TFPROD_TRACCIA_COTTA : public TFTRACCIA {
//         TFPROD_TRACCIA_COTTA() : TFTRACCIA("FPROD_TRACCIA_COTTA", "...", "TRACCIAB_COTTA.TXT")
//         { ui::FieldColumn campi(...); INTER2 = campi.digits(...); ...; disponi(campi); }
//         bool BCONFEnter() override;
//         void BCONFClick() override { if (traccia([&] { return dati::TRACCIA_COTTA(...); })) ...; }
//     };

#include "core/UGLOBALI_DITTE.h"
#include "platform/files/Paths.h"
#include "production/UKIT_RIGHE_TESTO.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// A line of a traceability report. Where it stands fixes how it looks: the title
// bold and centred, a heading bold 4 widths of "Z" into the column, an item 2
// widths in; a purchase reference is an item of the report alone, followed by a
// gap of 0.3 line; a line of the text file alone is not drawn.
struct RigaTraccia {
    enum class Posto { Titolo, Intestazione, Voce, Riferimento, SoloFile };
    Posto posto;
    QString testo;

    bool operator==(const RigaTraccia&) const = default;
};

// The report of the lines, untitled.
class StampaTraccia : public StampaRighe {
public:
    explicit StampaTraccia(const std::vector<RigaTraccia>& righe);
};

// The text file of the lines (Windows-1252, CR LF): every line but the purchase
// references, in their order. Written into the unit of work that is open.
void SCRIVI_TESTO_TRACCIA(const std::vector<RigaTraccia>& righe, const QString& percorso);

// A deposit whose stock a traceability report shows: the code of its journals
// and stock file (the main warehouse's for a code below 1) and its name, trimmed.
struct DepositoTraccia {
    std::int32_t codice;
    QString nome;
};

// The deposits whose stock a traceability report shows, in its order: those of
// CREA_ELENCO_MAGAZZINI, then the goods set aside for orders (30000,
// "MAGAZZINO ORDINI DA EVADERE") and the main warehouse (0, "MAGAZZINO
// PRINCIPALE"); "MAGAZZINI.TAB" of the temporary folder rewritten with them.
std::vector<DepositoTraccia> DEPOSITI_TRACCIABILITA();

// Which journals and stock files stand in the stock folder, listed once for a
// walk: a walk asks for years of journals of every deposit, and a file that
// does not stand would otherwise cost a search of the folder for its name.
class ArchiviTraccia {
public:
    ArchiviTraccia();
    bool haGiornale(int anno, std::int32_t deposito) const;
    bool haGiacenze(std::int32_t deposito) const;

private:
    bool sta(const QString& percorso) const;

    files::FolderNames m_nomi;
};

// Whether a text as stored, trimmed, is `testo` (itself trimmed). The walks ask
// it of every movement: the characters are compared before the blanks after
// them are looked at, since most texts differ at once, and byte by byte, since
// a call to memcmp costs more than these few characters.
inline bool UGUALE_SENZA_SPAZI(std::string_view campo, std::string_view testo)
{
    const auto spazio = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::size_t i = 0;
    while (i < campo.size() && spazio(campo[i]))
        ++i;
    if (campo.size() - i < testo.size())
        return false;
    for (const char c : testo) {
        if (campo[i++] != c)
            return false;
    }
    for (; i < campo.size(); ++i) {
        if (!spazio(campo[i]))
            return false;
    }
    return true;
}

// The moment a report names, "DD/MM/YYYY hh:mm:ss".
QString ISTANTE_TRACCIA(const QDateTime& istante);

// The form of a traceability report: its fields, then the label naming its text
// file, and CONFERMA (with its check), "apri il file", Info (page "10") and
// "Abbandona". "apri il file" opens the text file, hides itself and makes the
// form ready for another lot.
class TFTRACCIA : public TFRIGHE_TESTO {
public:
    // The lines of the last report shown.
    const std::vector<RigaTraccia>& ultimaStampa() const { return m_ultimaStampa; }

protected:
    TFTRACCIA(const QString& nomeForm, const QString& titolo, const QString& nomeTesto);

    // A confirmation: `percorri` gathers the lines (with the hourglass) and
    // writes the text file; they are kept and shown in the preview, and "apri il
    // file" is offered. A data file that fails shows its error box and no
    // preview: false then.
    bool traccia(const std::function<std::vector<RigaTraccia>()>& percorri);

private:
    std::vector<RigaTraccia> m_ultimaStampa;
};
