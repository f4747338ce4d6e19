#include "production/UFORMS_PRODUCTION.h"

#include "core/UFORM_REGISTRO.h"
#include "production/UPROD_CONDIZIONAMENTO.h"
#include "production/UPROD_CONFEZIONAMENTO.h"
#include "production/UPROD_COTTA.h"
#include "production/UPROD_COTTA_AGGIUNTE.h"
#include "production/UPROD_MP_COTTA.h"
#include "production/UPROD_RIC_CONFEZIONAMENTO.h"
#include "production/UPROD_RIC_RI_CONDIZIONAMENTO.h"
#include "production/UPROD_RI_CONDIZIONAMENTO.h"

void REGISTRA_FORMS_PRODUCTION()
{
    REGISTRA_FORM(QStringLiteral("FPROD_COTTA"), MOSTRA_PROD_COTTA);
    REGISTRA_FORM(QStringLiteral("FPROD_COTTA_AGGIUNTE"), MOSTRA_PROD_COTTA_AGGIUNTE);
    REGISTRA_FORM(QStringLiteral("FPROD_CONDIZIONAMENTO"), MOSTRA_PROD_CONDIZIONAMENTO);
    REGISTRA_FORM(QStringLiteral("FPROD_CONFEZIONAMENTO"), MOSTRA_PROD_CONFEZIONAMENTO);
    REGISTRA_FORM(QStringLiteral("FPROD_RI_CONDIZIONAMENTO"), MOSTRA_PROD_RI_CONDIZIONAMENTO);
    // The cards of a packaging and of a reconditioning are printed, never shown.
    REGISTRA_FORM(QStringLiteral("FPROD_RIC_CONFEZIONAMENTO"), STAMPA_RIC_CONFEZIONAMENTO);
    REGISTRA_FORM(QStringLiteral("FPROD_RIC_RI_CONDIZIONAMENTO"), STAMPA_RIC_RI_CONDIZIONAMENTO);
    // The raw materials of a brew are printed, never shown.
    REGISTRA_FORM(QStringLiteral("FPROD_MP_COTTA"), STAMPA_MP_COTTA);
}
