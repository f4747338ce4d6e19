#pragma once

// The download folder of a brewery that receives many supplier e-invoices:
// SDI_DOWNLOAD under the data folder, with plain ".xml" invoices and signed
// ".xml.p7m" ones (CMS signed data, DER, the content inside), each with its
// reception file "<name>_DR_001.xml" holding the SDI identifier and the
// reception date, as the download leaves them.

#include <QString>

#include <vector>

namespace bench {

struct FattureRicevute {
    QString cartella;            // SDI_DOWNLOAD
    std::vector<QString> fatture; // the invoice files, plain and signed
    std::int64_t byte = 0;        // their size
};

// `quante` invoices, every second one signed, written straight to the disk of
// the data folder set up by PREPARA_CARTELLE.
FattureRicevute scriviFattureRicevute(int quante);

} // namespace bench
