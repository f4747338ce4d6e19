/*
 * Ties each master-data form name to the function that shows it, so the form can be opened by
 * name; the code tables share one function, told apart by their MembroTabella.
 */
#include "masterdata/UFORMS_MASTERDATA.h"

#include "core/UFORM_REGISTRO.h"
#include "masterdata/UTAB_AGENTI.h"
#include "masterdata/UTAB_ALIQUOTE_IVA.h"
#include "masterdata/UTAB_ALTRI_DEPOSITI.h"
#include "masterdata/UTAB_CODICI.h"
#include "masterdata/UTAB_PIANO_CONTI_CATEGORIA.h"
#include "masterdata/UTAB_PIANO_CONTI_GRUPPI.h"
#include "masterdata/UTAB_TIPI_BIRRA.h"

void REGISTRA_FORMS_MASTERDATA()
{
    // Each callback keeps a reference to its element, so the list from MEMBRI_TABELLE() must
    // outlive the registrations.
    for (const MembroTabella& membro : MEMBRI_TABELLE())
        REGISTRA_FORM(QString::fromLatin1(membro.form), [&membro] { MOSTRA_TAB_CODICI(membro); });
    REGISTRA_FORM(QStringLiteral("FTAB_ALIQUOTE_IVA"), MOSTRA_TAB_ALIQUOTE_IVA);
    REGISTRA_FORM(QStringLiteral("FTAB_PIANO_CONTI_GRUPPI"), MOSTRA_TAB_PIANO_CONTI_GRUPPI);
    REGISTRA_FORM(QStringLiteral("FTAB_PIANO_CONTI_CATEGORIA"), MOSTRA_TAB_PIANO_CONTI_CATEGORIA);
    REGISTRA_FORM(QStringLiteral("FTAB_ALTRI_DEPOSITI"), MOSTRA_TAB_ALTRI_DEPOSITI);
    REGISTRA_FORM(QStringLiteral("FTAB_TIPI_BIRRA"), MOSTRA_TAB_TIPI_BIRRA);
    REGISTRA_FORM(QStringLiteral("FTAB_AGENTI"), MOSTRA_TAB_AGENTI);
}
