// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/DateText.h"

#include "core/platform/Clock.h"

#include <QLocale>

namespace common {

// Gives dates as text in the system's short form, for display and for the start of a new note, and
// in a fixed numeric form that does not depend on the locale.
QString shortDate(const QDate &date)
{
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

QString dateStamp()
{
    return shortDate(platform::Clock::today()) + QStringLiteral("\r\n");
}

QLocale dateWords(bool polish)
{
    return polish ? QLocale(QLocale::Polish, QLocale::Poland) : QLocale(QLocale::English, QLocale::UnitedKingdom);
}

QString isoStamp(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace common
