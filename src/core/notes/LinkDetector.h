// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QUrl>

namespace notes {

// An address found in a text: its first character and its length, in the
// text's UTF-16 positions.
struct LinkSpan {
    qsizetype start = 0;
    qsizetype length = 0;
    friend bool operator==(const LinkSpan &, const LinkSpan &) = default;
};

// Longer addresses are shown as plain text and never opened.
constexpr qsizetype maxLinkLength = 1024;

// The addresses in text, in order and not overlapping: http://, https://,
// ftp://, file:, mailto:, news: and www. at the start of a word. An address
// ends at a blank, a control or format character or a quotation mark;
// sentence punctuation at its end (. , ; : ! ?) and a closing parenthesis
// without its opening one are not part of it. Defined for any input.
QList<LinkSpan> findLinks(QStringView text);

// What opening the address hands to the desktop: "www." addresses as http.
// Empty when the address is longer than maxLinkLength or is not a valid
// address of one of the kinds above.
QUrl linkTarget(QStringView address);

} // namespace notes
