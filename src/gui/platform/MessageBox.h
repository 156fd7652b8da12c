// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace platform {

// The program's message boxes: no icon, no title of their own, OK only, OK
// and Cancel, or the question before unsaved text would go: Save (the
// default), Don't save and Cancel, captioned in the interface language.
// Tests install a handler that answers them and records text.
namespace MessageBox {
enum class Buttons { Ok, OkCancel, SaveDiscardCancel };
enum class Answer { Ok, Cancel, Save, Discard };

Answer show(QWidget *parent, const QString &text, Buttons buttons = Buttons::Ok);

// At the end of a session nobody is there to answer: from then on a box is
// not shown but its text goes to the log (stderr, the session's journal),
// and it answers Ok, or Cancel where it asks.
void setSessionEnding(bool ending);
bool sessionEnding();

using Handler = std::function<Answer(const QString &text, Buttons buttons)>;
// Replaces the modal box; an empty handler brings the real box back.
void setHandler(Handler handler);
} // namespace MessageBox

} // namespace platform
