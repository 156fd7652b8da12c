#pragma once

class QWidget;

namespace platform {
class RichTextView;
}

namespace Module1 {
// Installs the link handling on the note text box (once; a second call does nothing).
void HookLinks(platform::RichTextView *text, QWidget *mainWindow);
// Removes it again; harmless when it is not installed.
void UnhookLinks();
} // namespace Module1
