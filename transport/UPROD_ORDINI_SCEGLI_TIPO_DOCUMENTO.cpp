/*
 * Offers four kinds of delivery document and opens the delivery form for the one chosen. The base
 * shows the captions and hands back an index, which becomes the value of MODO that the delivery
 * form reads when it is shown.
 */
#include "transport/UPROD_ORDINI_SCEGLI_TIPO_DOCUMENTO.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_STATO.h"

#include <array>
#include <cstdint>

TFPROD_ORDINI_SCEGLI_TIPO_DOCUMENTO::TFPROD_ORDINI_SCEGLI_TIPO_DOCUMENTO()
    : TFSCELTA_TIPO(QStringLiteral("FPROD_ORDINI_SCEGLI_TIPO_DOCUMENTO"),
                    QStringLiteral("Documento di trasporto per la consegna dell'ordine di merce accantonata"),
                    QStringLiteral("Scegli il tipo di documento per la consegna dell'ordine"),
                    {QStringLiteral("Bolla accompagnamento su carta fiscal (XAB)"),
                     QStringLiteral("Documento di trasporto su carta semplice (DDT)"),
                     QStringLiteral("Fattura accompagnatoria su carta fiscale"),
                     QStringLiteral("Fattura accompagnatoria su carta semplice")})
{
}

void TFPROD_ORDINI_SCEGLI_TIPO_DOCUMENTO::APRI_TIPO(int indice)
{
    // The entries follow the order of the captions in the constructor, so both must change
    // together: index 2 gives MODO 4. An index outside the four makes at() throw.
    static constexpr std::array<std::int32_t, 4> modi{1, 2, 4, 5};
    MODO = modi.at(static_cast<std::size_t>(indice));
    MOSTRA_FORM(QStringLiteral("FPROD_ORDINI_DOCUMENTO"));
}

void MOSTRA_PROD_ORDINI_SCEGLI_TIPO_DOCUMENTO()
{
    ui::Form::instance<TFPROD_ORDINI_SCEGLI_TIPO_DOCUMENTO>().showModal();
}
