#pragma once

// What the tests of the sending driver share: the seeded registers (two immediate
// invoices of March 2024, one for a public administration, a December 2023
// one, a deposit's accompanying invoice, a credit note), the transmitter in a
// mode, the driver used from its menu action, and the registers read back.

#include "einvoice/USDI_CREAXML.h"

#include "core/UGLOBALI_DOCUMENTI.h"

#include "tests/support/ScriptedDialogs.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace test_invio_fatture {

constexpr int CREA_FIRMA_INVIA = 313;       // "Invia Fatture": MODO_SCELTA 1
constexpr int MODIFICA_RIFERIMENTI = 316;   // "Invia Fatture": MODO_SCELTA 2
constexpr int CREA_PER_TERZI = 337;         // "Sdi di Terzi": MODO_SCELTA 1
constexpr int MODIFICA_MANUALMENTE = 340;   // "Sdi di Terzi": MODO_SCELTA 2

inline const QString DAL = QStringLiteral("01/12/2023");
inline const QString AL = QStringLiteral("31/03/2024");

QString scambio();
QString elettroniche();
QString registro(const char* anno, const char* cartella);
QString immediate();
QString accanto(const QString& registro, std::int32_t id, const char* estensione);
double oggi();

// The transmitter: its mode, the sign-always flag, the exchange folder.
void trasmittente(std::int32_t modo, bool firmaSempre = false);
void semina(std::int32_t modo);
REC_DOCUMENTO nelRegistro(const QString& percorso, std::int32_t id);

// What the user does in the driver, from its menu action: the period typed
// into the list, then `azione`.
void usaDriver(DialogScript& forms, int azioneMenu, const std::function<void(TFSDI_CREAXML&)>& azione);
// The two immediate invoices of March and the credit note ticked and confirmed.
void inviaTre(TFSDI_CREAXML& f);
// The list ticked whole and confirmed.
void inviaTutti(TFSDI_CREAXML& f);

} // namespace test_invio_fatture
