#pragma once

#include <QUrl>

namespace platform::UrlOpener {

// Hands url to the desktop's default handler for its kind. Nothing is run
// through a shell or a command line made from the address. False when the
// address is not valid or the desktop refuses it.
bool open(const QUrl &url);

} // namespace platform::UrlOpener
