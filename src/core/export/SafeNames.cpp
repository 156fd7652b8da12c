// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/SafeNames.h"

#include <QStringList>

namespace exporting {

namespace {

// Takes one UTF-16 unit at a time. Besides the printable characters it covers three control
// ranges: below 0x20, DEL at 0x7F, and 0x80 to 0x9F.
bool refused(char32_t c)
{
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == u'/' || c == u'\\' || c == u':' || c == u'*'
        || c == u'?' || c == u'"' || c == u'<' || c == u'>' || c == u'|';
}

// Windows refuses these as a name's part before the first dot, in any case.
bool reservedDevice(const QString &name)
{
    static const QStringList devices = {QStringLiteral("CON"), QStringLiteral("PRN"),    QStringLiteral("AUX"),
                                        QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    // Trimmed and in capitals, so "nul .txt" is recognised as NUL too.
    const QString stem = name.section(u'.', 0, 0).trimmed().toUpper();
    if (devices.contains(stem))
        return true;
    // Only a single character may follow the letters: "com1.txt" gives COM1 and is reserved, while
    // "COM10" has five characters and is an ordinary name.
    if (stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT")))) {
        const QChar n = stem.at(3);
        // Windows also takes the superscript digits ¹ ² ³ for ports.
        return (n >= u'0' && n <= u'9') || n == QChar(0xB9) || n == QChar(0xB2) || n == QChar(0xB3);
    }
    return false;
}

// The longest start of text, whole code points, that fits bytes in UTF-8.
QString fitBytes(const QString &text, int bytes)
{
    int used = 0;
    qsizetype end = 0;
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
        const int size = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        // end moves only after a whole code point has been counted, so the cut never splits one.
        // With 4 bytes for "aé€", a and é use 3, the 3 bytes of € would make 6, and "aé" is
        // returned.
        if (used + size > bytes)
            break;
        used += size;
        i += pair ? 2 : 1;
        end = i;
    }
    return text.left(end);
}

// Trailing dots and blanks are dropped by Windows, so "a." and "a" would meet.
QString trimEnd(QString s)
{
    while (!s.isEmpty() && (s.endsWith(u'.') || s.endsWith(u' ')))
        s.chop(1);
    return s;
}

QString cleanStem(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            out += c;
            out += name.at(++i);
        } else if (c.isSurrogate() || refused(c.unicode())) {
            out += u'_'; // a lone surrogate has no UTF-8 form either
        } else {
            out += c;
        }
    }
    // Control characters were replaced above, so a leading tab is already '_' here and is not
    // trimmed away.
    out = out.trimmed();
    if (out.startsWith(u'.'))
        out[0] = u'_';
    out = trimEnd(out);
    if (out.isEmpty())
        out = QStringLiteral("_");
    // The '_' has to stand before the first dot, since only that part is compared with the
    // devices: "con.a.txt" becomes "con_.a.txt".
    if (reservedDevice(out))
        out = out.section(u'.', 0, 0) + u'_' + (out.contains(u'.') ? u'.' + out.section(u'.', 1) : QString());
    return out;
}

QString withSuffix(const QString &stem, const QString &suffix, const QString &extension)
{
    // Only the stem is shortened; suffix and extension stay whole. With " (2)" and ".txt" the stem
    // may take 255 - 8 = 247 bytes.
    const int room = maxNameBytes - int(suffix.toUtf8().size() + extension.toUtf8().size());
    // The cut can land just after a dot or blank inside the stem, so the end is trimmed once more.
    QString cut = trimEnd(fitBytes(stem, room));
    if (cut.isEmpty())
        cut = QStringLiteral("_");
    return cut + suffix + extension;
}

} // namespace

QString safeName(const QString &name, const QString &extension)
{
    return withSuffix(cleanStem(name), {}, extension);
}

void FolderNames::reserve(const QString &fileName)
{
    m_taken.insert(fileName.toCaseFolded());
}

QString FolderNames::take(const QString &name, const QString &extension)
{
    const QString stem = cleanStem(name);
    QString candidate = withSuffix(stem, {}, extension);
    // Each try starts from the stem again, so "a (2)" is followed by "a (3)" and not "a (2) (3)".
    // The number survives the shortening, so each try differs and the loop ends at the first free
    // name.
    for (int n = 2; m_taken.contains(candidate.toCaseFolded()); ++n)
        candidate = withSuffix(stem, QStringLiteral(" (%1)").arg(n), extension);
    m_taken.insert(candidate.toCaseFolded());
    return candidate;
}

} // namespace exporting
