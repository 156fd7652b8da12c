#include "gui/platform/UrlOpener.h"

#include <QDesktopServices>

namespace platform::UrlOpener {

bool open(const QUrl &url)
{
    if (url.isEmpty() || !url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace platform::UrlOpener
