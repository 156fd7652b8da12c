// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/DateText.h"

#include "core/platform/Clock.h"

#include <QLocale>

namespace common {

QString shortDate(const QDate &date)
{
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

QString dateStamp()
{
    return shortDate(platform::Clock::today()) + QStringLiteral("\r\n");
}

QString isoStamp(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace common
