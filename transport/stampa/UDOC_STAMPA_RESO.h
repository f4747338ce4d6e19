#pragma once

// The returns printer: for each transport document of TEMP
// "DOCUMENTO_TRASPORTO.DAT" (XAB, DDT of the seat or of a deposit, delivery
// note) a "RESO" page of the goods the customer gives back, shown in the
// maximised preview from which the user prints. The caller writes the headers,
// sets the kind of DOCUMENTO (it chooses the print settings of the whole job)
// and DA_MENU, then calls FDOC_STAMPA_RESO::BSTAMPAClick().

namespace FDOC_STAMPA_RESO {

void BSTAMPAClick();

} // namespace FDOC_STAMPA_RESO
