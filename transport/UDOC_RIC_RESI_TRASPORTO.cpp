/*
 * Lists the lines carrying a returned quantity in one register's documents of a period. The base
 * class supplies the form and the walk over the documents, while cerca passes the matching lines
 * to a single output object, from which both the CSV and the printed list come.
 */
#include "transport/UDOC_RIC_RESI_TRASPORTO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/Paths.h"

// Named after the unit: the sources of a batch are compiled together.
namespace ric_resi_trasporto {

const QString NOME_CSV = QStringLiteral("RIC_RESI_TRASPORTO.CSV");

const std::vector<dati::ModoRicercaRighe> MODI = {
    {1, "Ricerca RESI Bolle Accompagnamento Merce XAB", 1, "16"},
    {2, "Ricerca RESI DDT", 2, "16"},
    {3, "Ricerca RESI NOTE di CONSEGNA", 3, "17"},
    {11, "Ricerca RESI DDT deposito: ", 10, "16", 107},
};

} // namespace ric_resi_trasporto

QString PERCORSO_RIC_RESI_TRASPORTO_CSV()
{
    return files::joinPath(CARTELLA_TEMP, ric_resi_trasporto::NOME_CSV);
}

TFDOC_RIC_RESI_TRASPORTO::TFDOC_RIC_RESI_TRASPORTO()
    : TFRICERCA_RIGHE_TRASPORTO(QStringLiteral("FDOC_RIC_RESI_TRASPORTO"), ric_resi_trasporto::NOME_CSV,
                                ric_resi_trasporto::MODI)
{
}

std::unique_ptr<report::ReportJob> TFDOC_RIC_RESI_TRASPORTO::cerca(const Periodo& periodo, FileCsv& csv)
{
    UscitaRigheTrasporto uscita(csv, RigheTrasporto::Resi);
    // inizioDocumento runs ahead of the line test, so a document is announced even when none of
    // its lines has a return. Lines with RESO zero or negative are skipped.
    perOgniDocumento(periodo, {}, [&](const dati::DocumentoDelPeriodo& d) {
        uscita.inizioDocumento();
        for (const REC_DETTAGLIO& r : d.righe) {
            if (r.RESO > 0)
                uscita.riga(d, r);
        }
    });
    return tieni(uscita.stampa(windowTitle()));
}

void MOSTRA_DOC_RIC_RESI_TRASPORTO()
{
    ui::Form::instance<TFDOC_RIC_RESI_TRASPORTO>().showModal();
}
