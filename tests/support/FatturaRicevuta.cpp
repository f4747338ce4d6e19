/*
 * Builds the XML text of a one-line received e-invoice by filling a fixed template with the fields
 * of a FatturaRicevuta and returning it as UTF-8 bytes.
 */
#include "tests/support/FatturaRicevuta.h"

// Quantity, price and totals are fixed and agree with each other: 2.00 x 10.00 gives 20.00, and
// 22% of that is the 4.40 of tax. Changing one means changing the others. The field values go in
// verbatim, so a text holding & or < must already be escaped by the caller.
QByteArray testoFatturaRicevuta(const FatturaRicevuta& f)
{
    // An empty code leaves out the whole CodiceArticolo element instead of writing an empty one.
    const QString codice =
        f.codice.isEmpty()
            ? QString()
            : QStringLiteral("<CodiceArticolo><CodiceTipo>INT</CodiceTipo><CodiceValore>%1</CodiceValore>"
                             "</CodiceArticolo>")
                  .arg(f.codice);
    // The eight values go in through a single arg call, which replaces the markers in one pass, so
    // a "%1" inside a description stays as typed. Their order must follow the marker numbers:
    // codice is %7, although it is built first.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>%1<p:FatturaElettronica versione=\"FPR12\" "
               "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\"><FatturaElettronicaHeader>"
               "<DatiTrasmissione><IdTrasmittente><IdPaese>IT</IdPaese><IdCodice>01234567890</IdCodice>"
               "</IdTrasmittente><ProgressivoInvio>00001</ProgressivoInvio><FormatoTrasmissione>FPR12"
               "</FormatoTrasmissione><CodiceDestinatario>0000000</CodiceDestinatario></DatiTrasmissione>"
               "<CedentePrestatore><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>%2</IdCodice>"
               "</IdFiscaleIVA><Anagrafica><Denominazione>%3</Denominazione></Anagrafica>"
               "<RegimeFiscale>RF01</RegimeFiscale></DatiAnagrafici><Sede><Indirizzo>VIA ROMA</Indirizzo>"
               "<CAP>20100</CAP><Comune>MILANO</Comune><Nazione>IT</Nazione></Sede></CedentePrestatore>"
               "<CessionarioCommittente><DatiAnagrafici><CodiceFiscale>RSSMRA80A01F205X</CodiceFiscale>"
               "<Anagrafica><Denominazione>BIRRIFICIO</Denominazione></Anagrafica></DatiAnagrafici><Sede>"
               "<Indirizzo>VIA B</Indirizzo><CAP>10100</CAP><Comune>TORINO</Comune><Nazione>IT</Nazione></Sede>"
               "</CessionarioCommittente></FatturaElettronicaHeader><FatturaElettronicaBody><DatiGenerali>"
               "<DatiGeneraliDocumento><TipoDocumento>%4</TipoDocumento><Divisa>EUR</Divisa><Data>%5</Data>"
               "<Numero>%6</Numero></DatiGeneraliDocumento></DatiGenerali><DatiBeniServizi><DettaglioLinee>"
               "<NumeroLinea>1</NumeroLinea>%7<Descrizione>%8</Descrizione><Quantita>2.00</Quantita>"
               "<PrezzoUnitario>10.00</PrezzoUnitario><PrezzoTotale>20.00</PrezzoTotale><AliquotaIVA>22.00"
               "</AliquotaIVA></DettaglioLinee><DatiRiepilogo><AliquotaIVA>22.00</AliquotaIVA><ImponibileImporto>"
               "20.00</ImponibileImporto><Imposta>4.40</Imposta><EsigibilitaIVA>I</EsigibilitaIVA></DatiRiepilogo>"
               "</DatiBeniServizi></FatturaElettronicaBody></p:FatturaElettronica>")
        .arg(f.prologo, f.partitaIva, f.denominazione, f.tipo, f.data, f.numero, codice, f.descrizione)
        .toUtf8();
}
