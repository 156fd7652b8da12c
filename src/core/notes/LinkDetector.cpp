// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/notes/LinkDetector.h"

#include <QChar>

namespace notes {

namespace {

// Finds web, file, mail and news addresses in plain text and turns one into a URL that can be
// opened. findLinks scans left to right, tries the prefix table at each possible word start, runs
// a match on to the first ending character and then trims its tail. linkTarget starts afresh from
// the address text and tests the parsed scheme, so a reported span can still give an empty URL.
struct Prefix {
    QLatin1StringView text;
    bool web; // "www.": the next character must be a letter or digit
};

const Prefix prefixes[] = {
    {QLatin1StringView("http://"), false}, {QLatin1StringView("https://"), false}, {QLatin1StringView("ftp://"), false},
    {QLatin1StringView("file:"), false},   {QLatin1StringView("mailto:"), false},  {QLatin1StringView("news:"), false},
    {QLatin1StringView("www."), true},
};

// Must keep step with prefixes: a scheme missing here makes linkTarget return an empty URL for
// addresses that findLinks still reports.
const QLatin1StringView schemes[] = {QLatin1StringView("http"), QLatin1StringView("https"),  QLatin1StringView("ftp"),
                                     QLatin1StringView("file"), QLatin1StringView("mailto"), QLatin1StringView("news")};

// A character before the prefix that makes it the middle of a word or of
// some other address or path.
bool joinsPrevious(QChar c)
{
    return c.isLetterOrNumber() || QStringView(u"._-@/\\%+~&=#?:").contains(c);
}

bool endsAddress(QChar c)
{
    // An emoji is stored as two surrogates; stopping at the first keeps a span from splitting the
    // pair.
    if (c.isSpace() || c.isSurrogate())
        return true;
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format: return true;
    default: break;
    }
    return QStringView(u"\"<>`\u201E\u201C\u201D\u00AB\u00BB\u2039\u203A").contains(c);
}

// Letter case is ignored in ASCII only, so that no other letter can stand in
// for one of the prefix.
bool startsWithAscii(QStringView text, QLatin1StringView prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (qsizetype k = 0; k < prefix.size(); ++k) {
        char16_t c = text[k].unicode();
        if (c >= u'A' && c <= u'Z')
            c += u'a' - u'A';
        if (c != char16_t(prefix[k].unicode()))
            return false;
    }
    return true;
}

bool sentencePunctuation(QChar c)
{
    return QStringView(u".,;:!?").contains(c);
}

} // namespace

QList<LinkSpan> findLinks(QStringView text)
{
    QList<LinkSpan> links;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // Setting this bit lowers an ASCII capital: 'H' (0x48) becomes 'h' (0x68). A new prefix
        // with another first letter must be added to this test, or it is never tried.
        const char16_t first = text[i].unicode() | 0x20;
        if ((first != u'h' && first != u'f' && first != u'm' && first != u'n' && first != u'w')
            || (i > 0 && joinsPrevious(text[i - 1]))) {
            ++i;
            continue;
        }
        qsizetype found = 0;
        for (const Prefix &p : prefixes) {
            if (!startsWithAscii(text.sliced(i), p.text))
                continue;
            const qsizetype body = i + p.text.size();
            if (p.web && (body >= n || !text[body].isLetterOrNumber()))
                continue;
            qsizetype end = body;
            qsizetype opening = 0;
            qsizetype closing = 0;
            while (end < n && !endsAddress(text[end])) {
                opening += text[end] == u'(';
                closing += text[end] == u')';
                ++end;
            }
            while (end > body) {
                const QChar last = text[end - 1];
                if (sentencePunctuation(last)) {
                    --end;
                } else if (last == u')' && closing > opening) {
                    --closing;
                    --end;
                } else {
                    break;
                }
            }
            if (end > body) {
                found = end - i;
                break;
            }
        }
        if (found > 0) {
            links.append({i, found});
            i += found;
        } else {
            ++i;
        }
    }
    return links;
}

QUrl linkTarget(QStringView address)
{
    if (address.isEmpty() || address.size() > maxLinkLength)
        return {};
    QString s = address.toString();
    if (s.startsWith(QLatin1StringView("www."), Qt::CaseInsensitive))
        s.prepend(QLatin1StringView("http://"));
    const QUrl url(s, QUrl::TolerantMode);
    if (!url.isValid())
        return {};
    const QString scheme = url.scheme();
    for (const QLatin1StringView &known : schemes)
        if (scheme == known)
            return url;
    return {};
}

} // namespace notes
