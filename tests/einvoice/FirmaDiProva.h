#pragma once

// A received invoice signed as a supplier signs it: CMS signed data with the
// content inside (DER), made with the openssl command line by a self-signed
// signer created once per test program.

#include <QByteArray>

namespace test_firma {

QByteArray firmatoDer(const QByteArray& contenuto);

} // namespace test_firma
