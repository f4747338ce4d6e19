#include "Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace shell {

namespace {
std::function<bool(const QString&)> g_openHook;
}

bool openDocument(const QString& fileOrUrl)
{
    if (g_openHook)
        return g_openHook(fileOrUrl);
    const QUrl url = fileOrUrl.contains(QStringLiteral("://")) ? QUrl(fileOrUrl) : QUrl::fromLocalFile(fileOrUrl);
    return QDesktopServices::openUrl(url);
}

std::function<bool(const QString&)> setOpenHook(std::function<bool(const QString&)> hook)
{
    std::swap(hook, g_openHook);
    return hook;
}

} // namespace shell
