/*
 * Supplies the account table and the title suffix to the register form; being non-empty, the
 * suffix also makes StampaRegistroVendite::draw leave out the deposit's name.
 */
#include "reports/UFAT_REGISTRO_PIANO_CONTI.h"

TFFAT_REGISTRO_PIANO_CONTI::TFFAT_REGISTRO_PIANO_CONTI()
    : TFREGISTRO_CONTO(QStringLiteral("FFAT_REGISTRO_PIANO_CONTI"), QStringLiteral("CAT_RICAVI.TAB"),
                       QStringLiteral("Registro fatture per Piano dei Conti"))
{
}

QString TFFAT_REGISTRO_PIANO_CONTI::dopoTitolo() const
{
    return QStringLiteral(" piano dei conti: ") + testoConto();
}

void MOSTRA_FAT_REGISTRO_PIANO_CONTI()
{
    ui::Form::instance<TFFAT_REGISTRO_PIANO_CONTI>().showModal();
}
