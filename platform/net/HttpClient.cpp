/*
 * Runs each GET to its end on a curl handle of its own and turns the outcome into an HttpReply.
 * Only the timeout and the headers set beforehand carry over from one call to the next. The body
 * is gathered while curl runs, and a failure leaves it empty with an Italian text in `error`.
 */
#include "HttpClient.h"

#include "detail/Curl.h"

namespace net {

using namespace detail;

HttpClient::HttpClient(std::chrono::milliseconds timeout)
    : m_timeout(timeout)
{
}

void HttpClient::setRawHeader(const QByteArray& name, const QByteArray& value)
{
    for (auto& header : m_headers) {
        // Names match whatever their case: setting "user-agent" after "User-Agent" changes the
        // value under the first spelling instead of sending the header twice.
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    }
    m_headers.append({name, value});
}

HttpReply HttpClient::get(const QString& url) const
{
    initialiseCurl();
    HttpReply reply;
    const Easy easy(curl_easy_init());
    if (!easy) {
        reply.error = QStringLiteral("impossibile preparare la richiesta HTTP");
        return reply;
    }

    List headers;
    for (const auto& [name, value] : m_headers) {
        if (!appendLine(headers, name + ": " + value)) {
            reply.error = QStringLiteral("memoria insufficiente");
            return reply;
        }
    }

    const QByteArray address = url.toUtf8();
    const long timeoutMs = static_cast<long>(m_timeout.count());
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* h = easy.get();
    curl_easy_setopt(h, CURLOPT_URL, address.constData());
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // The window thread waits in here: no signals, which would interrupt it.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &reply.body);

    const CURLcode result = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    reply.status = static_cast<int>(status);
    // A timeout halfway through a 200 response still has status 200: the error text is what makes
    // ok() false, and the partial body is dropped.
    if (result != CURLE_OK) {
        reply.error = failureText(result, errorText);
        reply.body.clear();
    } else if (!reply.ok()) {
        // `error` is still empty here, so ok() judged the status alone: a 404 lands here and its
        // page is discarded.
        reply.error = QStringLiteral("il server ha risposto con un errore (HTTP %1)").arg(reply.status);
        reply.body.clear();
    }
    return reply;
}

} // namespace net
