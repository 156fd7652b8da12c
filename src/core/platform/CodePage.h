// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Text in Windows-1250, the single-byte code page of the files written by the
// Windows version of the program.
namespace CodePage {
QString decode(const QByteArray &bytes);
// Characters the code page cannot hold come out as '?'.
QByteArray encode(const QString &text);
bool canEncode(const QString &text);
bool canEncode(QChar c);
} // namespace CodePage

} // namespace platform
