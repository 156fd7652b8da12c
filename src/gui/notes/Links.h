// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace platform {
class RichTextView;
}

namespace Module1 {
// Installs the link handling on the note text box (once; a second call does
// nothing). Why a link was not opened is told in a message over
// messageOwner, or over the box's window when that is null.
void HookLinks(platform::RichTextView *text, QWidget *messageOwner);
// Removes it again; harmless when it is not installed.
void UnhookLinks();
} // namespace Module1
