#pragma once

// What the purchase VAT register shows, computed before a page is drawn: the
// supplier invoices, cost documents and credit notes of a period inside one
// year (registers 12 to 16), ordered by registration date and number into the
// work list "ACQ_UISTI.DAT", those of the year before the period into
// "ACQ_PREC.DAT", and for each of the four supplier sections its rows (each
// document's amounts spread over five rate columns, the non-deductible costs
// and the exempt amounts, with its progressive number), its rate columns, its
// period, earlier and progressive totals, and the rates that found no column.
//
//     const dati::RegistroAcquisti r = dati::CALCOLA_REGISTRO_ACQUISTI(dal, al);
//     dati::SCRIVI_FILE_REGISTRO_ACQUISTI(r);  // the two work files, once each
//     for (const dati::SezioneAcquisti& s : r.sezioni) ... s.righe, s.periodo ...
//
// The registers and their lines are read once (dati::PER_OGNI_DOCUMENTO), each
// document totalled as its lines are read; a missing register or lines file
// reads as none, so such a document counts 0. A document the totals refuse (a
// sixth VAT rate) throws TotaliRifiutati naming it.

#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UKIT_REGISTRO_IVA.h"

#include <QString>

#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

namespace dati {

// The supplier sections, in the order they are printed.
enum SEZIONE_ACQUISTI { NAZIONALI = 0, INTRA_CEE = 1, EXTRA_UE = 2, REVERSE_CHARGE = 3 };
constexpr int NUMERO_SEZIONI_ACQUISTI = 4;

// The suffix of a section's page title (" - fornitori nazionali").
QString SUFFISSO_SEZIONE_ACQUISTI(int sezione);

// The supplier's area from the first seat of its seat file (AREASO: 0 Italy,
// 1 EU, 2 outside the EU), each file read once; none for a missing or empty one.
class AreeFornitori {
public:
    std::optional<std::int32_t> area(std::int32_t fornitore);

private:
    std::unordered_map<std::int32_t, std::optional<std::int32_t>> m_aree;
};

// The section of a purchase: the supplier's area when its VAT country is not
// "IT" (Italy when the seat is missing), then reverse charge for an Italian one
// whose VAT is "R".
int SEZIONE_ACQUISTO(const REC_DOCUMENTO& documento, AreeFornitori& aree);

// A printed row: the document as stored in the work list (TIPO_ORIGINE its
// register's kind), its progressive number in the section, its amounts, the VAT
// codes of its zero-rate lines, and the section's rate columns once its own
// rates took theirs (what a page finished after it heads its columns with).
struct RigaRegistroAcquisti {
    REC_DOCUMENTO documento;
    int progressivo = 0;
    IMPORTI_REGISTRO importi;
    QString codiciEsenti;
    ColonneAliquota colonne{};
};

// A section: its rows, and its totals (the carried ones those of the earlier
// documents of the year).
struct SezioneAcquisti : TOTALI_REGISTRO {
    int sezione = 0;
    std::vector<RigaRegistroAcquisti> righe;
    // The rate of each column (0 = free) once the earlier documents took theirs.
    ColonneAliquota COLONNE_ALIQUOTA{};
    std::vector<AliquotaSenzaColonna> senzaColonna;
};

struct RegistroAcquisti {
    double dal = 0;
    double al = 0;
    // The work lists: the headers of kinds 12 to 16 of the period by date and
    // number, and those before it in the order read.
    std::vector<REC_DOCUMENTO> ACQ_UISTI;
    std::vector<REC_DOCUMENTO> ACQ_PREC;
    std::array<SezioneAcquisti, NUMERO_SEZIONI_ACQUISTI> sezioni;
};

// The register of the period (both days included, one year: the year folder of
// `dal`). With an account, only the lines booked to it count (a purchase
// account within 9e-5), and a period document whose total is within 0.0001 of
// 0 has no row; the earlier documents count in the progressive numbers whatever
// their lines.
RegistroAcquisti CALCOLA_REGISTRO_ACQUISTI(double dal, double al, std::optional<double> conto = std::nullopt);

// Rewrites "ACQ_UISTI.DAT" and "ACQ_PREC.DAT" of the temporary folder, both or
// neither.
void SCRIVI_FILE_REGISTRO_ACQUISTI(const RegistroAcquisti& registro);

// What the user is told of the rates that found no column, section by section;
// empty when every rate had one.
QString AVVISO_ALIQUOTE_SENZA_COLONNA(const RegistroAcquisti& registro);

} // namespace dati
