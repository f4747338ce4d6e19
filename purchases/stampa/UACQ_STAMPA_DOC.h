#pragma once

// The purchase document printer, below the editors: any subsystem links it and
// calls it without showing a form.
//
// How a caller prints: it writes the headers of the purchase documents to print
// into TEMP "DOCUMENTO_ACQUISTO.DAT" (one REC_DOCUMENTO each; its
// STATO_DOCUMENTO is the number of installments, whose due dates print only
// above 1, so COPIA_STAMPA prints none), then calls FACQ_STAMPA_DOC::BSTAMPAClick(),
// which shows each document, read from its register folder, in a preview.
//
// Until the purchase subsystem draws the documents, the run shows the form
// "FACQ_STAMPA_DOC" by its name (the placeholder while none is registered).

namespace FACQ_STAMPA_DOC {

void BSTAMPAClick();

} // namespace FACQ_STAMPA_DOC
