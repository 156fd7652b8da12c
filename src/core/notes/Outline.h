// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What the outline's handlers share beyond the query texts.
namespace notes {

// The colour of a note text, a Windows colour value (0x00BBGGRR).
constexpr quint32 noteTextColor = 0x005A0054;

// Shown when an entry would get an empty name.
inline QString emptyNameMessage()
{
    return QStringLiteral("Temat nie może być pusty. Popraw.");
}

// Leading and trailing blanks go; other white space is part of a name.
inline QString trimBlanks(const QString &text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

} // namespace notes
