/*
 * Builds price-list data on disk and turns the results into plain lists that a test can compare.
 * Compact rows become stored records through rigaListino; after an edit, prezzi reads the form's
 * grid and soglieDi a stored row. Bands count from 1 while vectors count from 0, so the index
 * shifts must agree between writing and reading.
 */
#include "tests/masterdata/Listini.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "masterdata/UEDITORE_LISTINO.h"
#include "masterdata/UKIT_LISTINI.h"
#include "platform/ui/StringGrid.h"
#include "platform/files/RecordFile.h"

#include "tests/masterdata/EditoriTabelle.h"
#include "tests/support/Records.h"

void semineArticoliListini()
{
    const auto descritto = [](const char* descrizione, std::int32_t fuoriVendita = 0) {
        // Captures by copy because this inner function is called after descritto has returned,
        // when its parameters no longer exist.
        return [=](REC_ARTICOLO& a) {
            a.DESCRIZIONE = QString::fromLatin1(descrizione);
            a.TIPO_ARTICOLO = 5;
            a.UNITA_MISURA = "PZ";
            a.TIPO_MOVIMENTO = fuoriVendita;
        };
    };
    files::writeRecords(FILE_CODIFICHE(),
                        std::vector<REC_ARTICOLO>{
                            articolo(7, "A1", descritto("ALE IN BOTTIGLIA")),
                            articolo(8, "B2", descritto("FUSTO AD USO INTERNO", 1)),
                            articolo(9, "C3", descritto("CARTONE DA DODICI BOTTIGLIE DI BIRRA ARTIGIANALE AMBRATA "
                                                        "DOPPIO MALTO NON FILTRATA")),
                            articolo(10, "D4", descritto("GADGET"))});
    // Id 10 is left out, so D4 gets no default line. The rate 4 deliberately disagrees with the 22
    // stored for code "22" below, so a result shows which of the two was used.
    for (const std::int32_t id : {7, 8, 9}) {
        files::writeRecords(FILE_DESCRIZIONE(id), std::vector<REC_DETTAGLIO>{dettaglio(id, {}, 0, [](REC_DETTAGLIO& r) {
                                                      r.CODICE_IVA = "22";
                                                      r.ALIQUOTA_IVA = 4;
                                                  })});
    }
    scriviRighe(QStringLiteral("ALIQIVA.TAB"), {tabella(1, "10", "DIECI", {}, {10}), tabella(2, "22", "ORDINARIA", {}, {22})});
    scriviRighe(QStringLiteral("CATLISTINI.TAB"), {tabella(1, "BAR"), tabella(2, "PUB"), tabella(3, "RIST")});
}

REC_DETTAGLIO rigaListino(const RigaListino& riga)
{
    return dettaglio(0, QString::fromLatin1(riga.codice), 0, [&](REC_DETTAGLIO& r) {
        // The first price belongs to band 1, but the first threshold belongs to band 2: soglie[0]
        // goes to SOGLIA 2 and soglie[3] to SOGLIA 5. A shorter vector leaves the remaining bands
        // as dettaglio set them.
        for (std::size_t i = 0; i < riga.prezzi.size(); ++i)
            listini::PREZZO(r, static_cast<int>(i) + 1) = riga.prezzi[i];
        for (std::size_t i = 0; i < riga.soglie.size(); ++i)
            listini::SOGLIA(r, static_cast<int>(i) + 2) = riga.soglie[i];
        r.SCONTO_ANTICIPATO = riga.sconto;
        r.FASCIA_SU_TOTALE = riga.fasciaSuTotale;
    });
}

void scriviListino(const QString& percorso, std::initializer_list<RigaListino> righe)
{
    std::vector<REC_DETTAGLIO> record;
    for (const RigaListino& riga : righe)
        record.push_back(rigaListino(riga));
    files::writeRecords(percorso, record);
}

QStringList prezzi(const TFEDITORE_LISTINO& f, int fascia)
{
    QStringList testi;
    // The band number serves directly as the column, and row 0 is skipped, so the text at index 0
    // comes from grid row 1.
    for (int riga = 1; riga < f.STGRID->rowCount(); ++riga)
        testi << f.STGRID->cell(fascia, riga);
    return testi;
}

std::vector<double> soglieDi(const REC_DETTAGLIO& riga)
{
    return {listini::SOGLIA(riga, 2), listini::SOGLIA(riga, 3), listini::SOGLIA(riga, 4), listini::SOGLIA(riga, 5)};
}
