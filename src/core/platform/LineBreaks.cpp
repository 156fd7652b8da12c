// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/LineBreaks.h"

#include <cassert>

namespace platform::LineBreaks {

QString toLf(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (QChar &c : text)
        if (c == QLatin1Char('\r') || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    return text;
}

QString toCrLf(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

namespace {

bool isBreak(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1;
}

// The stored characters that the view shows as one, starting at i: their
// count, and in shown what the view's shown text has for them.
qsizetype unitAt(QStringView stored, qsizetype i, char16_t &shown)
{
    const char16_t c = stored[i].unicode();
    if (!isBreak(c)) {
        shown = c;
        return 1;
    }
    shown = u'\n';
    return c == u'\r' && i + 1 < stored.size() && stored[i + 1] == u'\n' ? 2 : 1;
}

// The same for the unit that ends at end, not reaching before floor.
qsizetype unitBefore(QStringView stored, qsizetype end, qsizetype floor, char16_t &shown)
{
    const char16_t c = stored[end - 1].unicode();
    if (!isBreak(c)) {
        shown = c;
        return 1;
    }
    shown = u'\n';
    return c == u'\n' && end - 2 >= floor && stored[end - 2] == u'\r' ? 2 : 1;
}

// How stored and shown match: shown[0, head) is stored[0, storedHead), and
// shown[tail, end) is stored[storedTail, end).
struct Match {
    qsizetype head = 0, storedHead = 0;
    qsizetype tail = 0, storedTail = 0;
};

Match match(QStringView stored, QStringView shown, qsizetype editFrom, qsizetype editTo)
{
    Match m;
    qsizetype i = 0;
    qsizetype j = 0;
    char16_t c = 0;
    while (i < stored.size() && j < editFrom) {
        const qsizetype k = unitAt(stored, i, c);
        if (c != shown[j].unicode())
            break;
        i += k;
        ++j;
    }
    m.head = j;
    m.storedHead = i;
    qsizetype si = stored.size();
    qsizetype sj = shown.size();
    while (si > m.storedHead && sj > qMax(m.head, editTo)) {
        const qsizetype k = unitBefore(stored, si, m.storedHead, c);
        if (c != shown[sj - 1].unicode())
            break;
        si -= k;
        --sj;
    }
    m.tail = sj;
    m.storedTail = si;
    return m;
}

} // namespace

QString restore(const QString &stored, QStringView shown)
{
    return restore(stored, shown, shown.size(), 0);
}

QString restore(const QString &stored, QStringView shown, qsizetype editFrom, qsizetype editTo)
{
    const Match m = match(stored, shown, qBound(qsizetype(0), editFrom, shown.size()), qMax(qsizetype(0), editTo));
    if (m.head == shown.size() && m.storedHead == stored.size())
        return stored;
    assert(m.head <= m.tail && m.storedHead <= m.storedTail);
    QString out;
    out.reserve(m.storedHead + (m.tail - m.head) * 2 + (stored.size() - m.storedTail));
    out += QStringView(stored).first(m.storedHead);
    out += toCrLf(shown.sliced(m.head, m.tail - m.head).toString());
    out += QStringView(stored).sliced(m.storedTail);
    return out;
}

} // namespace platform::LineBreaks
