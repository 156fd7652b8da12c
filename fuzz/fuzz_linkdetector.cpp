// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary text to the link detector: the first byte chooses whether
// the rest is read as UTF-8 (as pasted) or as raw UTF-16 (lone surrogates).
#include "core/notes/LinkDetector.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool allowedScheme(const QString &scheme)
{
    for (const char *s : {"http", "https", "ftp", "file", "mailto", "news"})
        if (scheme == QLatin1String(s))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const char *rest = reinterpret_cast<const char *>(data + 1);
    const qsizetype restSize = qsizetype(size - 1);
    const QString text =
        data[0] & 1 ? QString(reinterpret_cast<const QChar *>(rest), restSize / 2) : QString::fromUtf8(rest, restSize);

    qsizetype end = 0;
    for (const notes::LinkSpan &span : notes::findLinks(text)) {
        // In order, not overlapping, not empty, inside the text.
        if (span.length <= 0 || span.start < end || span.start + span.length > text.size())
            std::abort();
        end = span.start + span.length;
        const QStringView address = QStringView(text).mid(span.start, span.length);
        for (QChar c : address)
            if (c.isSpace() || c.category() == QChar::Other_Control)
                std::abort();
        const QUrl target = notes::linkTarget(address);
        if (!target.isEmpty() && (!target.isValid() || !allowedScheme(target.scheme())))
            std::abort();
    }
    return 0;
}
