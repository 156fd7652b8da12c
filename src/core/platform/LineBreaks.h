// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

namespace platform {

// Stored texts break lines with CR LF; text views work with '\n'.
namespace LineBreaks {
// CR LF, a lone CR or LF, and Qt's paragraph and line separators, as '\n'.
QString toLf(QString text);
// Every '\n' as CR LF.
QString toCrLf(QString text);

// A text view holds each line break of a stored text as one character: CR
// LF, a lone CR or LF, U+2028, U+2029, and U+FDD0 and U+FDD1 (which Qt's
// documents take for paragraph ends). Its shown text, in the toLf form, has
// '\n' there. This gives the stored form of a shown text: where the shown
// text still begins and ends as stored does, the stored characters
// themselves, its own line breaks included; only the part between the
// first and the last difference is new, with CR LF line breaks. A text
// shown and not changed comes back as it was stored.
QString restore(const QString &stored, QStringView shown);
// The same, knowing that every change since lies in shown[editFrom, editTo):
// of two ways to match, the one that keeps the stored line breaks outside
// the edit is taken.
QString restore(const QString &stored, QStringView shown, qsizetype editFrom, qsizetype editTo);
} // namespace LineBreaks

} // namespace platform
