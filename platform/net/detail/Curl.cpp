/*
 * Words a failed libcurl exchange for the user: a likely cause in Italian chosen from the result
 * code, then in parentheses the best detail at hand. A refusal line from the server weighs on both
 * halves: it becomes the detail and can also change the cause.
 */
#include "Curl.h"

namespace net::detail {

namespace {

// `refused` matters only where the code alone cannot tell a server's no from a broken connection;
// a time-out or a failed certificate reads the same either way.
QString cause(CURLcode result, bool refused)
{
    switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("server non trovato: controllare il nome del server");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("connessione rifiutata dal server");
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_ABORTED_BY_CALLBACK: // the watch on the server's silence
        return QStringLiteral("il server non risponde");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return QStringLiteral("il certificato del server non è valido per questo server");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
        return QStringLiteral("connessione protetta con il server non riuscita");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("il server non offre la connessione protetta");
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
        return QStringLiteral("accesso rifiutato dal server: controllare l'indirizzo e la password");
    case CURLE_OUT_OF_MEMORY:
        return QStringLiteral("memoria insufficiente");
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        // curl tells a command the server refused as a failed exchange
        return refused ? QStringLiteral("richiesta rifiutata dal server")
                       : QStringLiteral("la connessione con il server si è interrotta");
    default:
        return refused ? QStringLiteral("richiesta rifiutata dal server")
                       : QStringLiteral("errore di comunicazione con il server");
    }
}

} // namespace

QString failureText(CURLcode result, const char* errorText, const QString& serverRefusal)
{
    // The server's own line comes first, then the text curl left in the error buffer, then its
    // generic text for the code; a null or empty buffer is allowed.
    QString detail = !serverRefusal.isEmpty()
                         ? serverRefusal
                         : QString::fromUtf8(errorText && errorText[0] ? errorText : curl_easy_strerror(result)).trimmed();
    // curl's own text says only that a callback stopped it
    if (result == CURLE_ABORTED_BY_CALLBACK && serverRefusal.isEmpty())
        detail = QStringLiteral("Operation timed out: nothing received or sent within the time-out");
    // CURLE_LOGIN_DENIED with "535 no" gives the log-in text followed by " (535 no)".
    // CURLE_SEND_ERROR with a refusal line reads as a refused request, without one as an
    // interrupted connection.
    const QString text = cause(result, !serverRefusal.isEmpty());
    return detail.isEmpty() ? text : text + QStringLiteral(" (") + detail + QLatin1Char(')');
}

} // namespace net::detail
