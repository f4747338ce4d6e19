/*
 * Builds the full report of one brew as a list of lines and hands it to the shared conditioning
 * form through the overridden righe(). The order is fixed: title, materials of the brew's lines
 * file, materials added later, then the conditionings. The brew's movements are read once and
 * serve both the additions and the conditionings.
 */
#include "production/UPROD_RIC_CONDIZIONAMENTO.h"

#include "platform/files/RecordFile.h"

namespace dati {

std::vector<RigaCondizionamento> RIGHE_CONDIZIONAMENTO(const REC_ARTICOLO& cotta, int anno)
{
    std::vector<RigaCondizionamento> righe = TITOLO_CONDIZIONAMENTO(cotta);
    righe.push_back(RigaCondizionamento::testoDi(QStringLiteral("Materie prime utilizzate per la cotta:"), true));
    for (const REC_ARTICOLO& r : files::readRecords<REC_ARTICOLO>(FILE_RIGHE_COTTA(QString::number(anno), cotta.ID)))
        righe.push_back(
            RigaCondizionamento::testoDi(RIGA_MATERIALE_COTTA(QStringLiteral(" - "), r, r.DESCRIZIONE.text().trimmed())));

    const MovimentiCotta movimenti = MovimentiCotta::LEGGI(cotta.NUMERO, anno);
    // One article index serves the additions here and the conditionings at the end.
    IndiceCodifiche articoli;
    for (const REC_ARTICOLO& a : movimenti.aggiunte) {
        // An added material takes its description from the article found by its code, while the
        // rows of the lines file print the description they carry.
        const Codifica codifica = articoli.codifica(a.CODICE.trimmedBytes());
        righe.push_back(RigaCondizionamento::testoDi(
            RIGA_MATERIALE_COTTA(QStringLiteral(" - aggiunta "), a, codifica.descrizione.DESCRIZIONE.text())));
    }
    righe.push_back(RigaCondizionamento::soloFile(QLatin1Char(' ') + QString(79, QLatin1Char('-')) + QLatin1Char(' ')));
    righe.push_back(RigaCondizionamento::soloFile(QStringLiteral(" ")));
    RIGHE_CONDIZIONAMENTI(movimenti, articoli, true, righe);
    return righe;
}

} // namespace dati

TFPROD_RIC_CONDIZIONAMENTO::TFPROD_RIC_CONDIZIONAMENTO()
    : TFCONDIZIONAMENTI_COTTA(QStringLiteral("FPROD_RIC_CONDIZIONAMENTO"),
                              QStringLiteral("Mostra il condizionamento di una cotta"),
                              QStringLiteral("CONDIZIONAMENTO.TXT"))
{
}

std::vector<RigaCondizionamento> TFPROD_RIC_CONDIZIONAMENTO::righe(const REC_ARTICOLO& cotta, int anno)
{
    return dati::RIGHE_CONDIZIONAMENTO(cotta, anno);
}

void MOSTRA_PROD_RIC_CONDIZIONAMENTO()
{
    ui::Form::instance<TFPROD_RIC_CONDIZIONAMENTO>().showModal();
}
