// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/calendar/Form1.h"

#include "gui/calendar/ReminderEdit.h"
#include "core/common/Captions.h"
#include "core/common/AppState.h"
#include "gui/platform/MessageBox.h"

// Passes reminder text between the form's box and the file that stores it. TextKal has to be a
// ReminderEdit, because both accessors cast it without a run-time test. writeRecord() goes to the
// file and tells the user about a failure itself.
QString Form1::reminderText() const
{
    return static_cast<const ReminderEdit *>(TextKal)->storedText();
}

void Form1::setReminderText(const QString &text)
{
    static_cast<ReminderEdit *>(TextKal)->setStoredText(text);
}

// With cleared set, content is not used. A false result comes back after the message was shown, so
// a caller that shows one too would tell the user twice.
bool Form1::writeRecord(int record, const QString &content, bool cleared)
{
    const bool written = cleared ? remindersFile.clearRecord(record) : remindersFile.writeRecord(record, content);
    if (!written) {
        // The day is kept in memory for this run; the user must know it is not on disk.
        const QString file = m_state.remindersFilePath;
        // lastWriteGone() is asked only after a failed write and picks the advice: put the folder
        // back if the file has gone, otherwise check that file and folder can be written.
        platform::MessageBox::show(
            this,
            remindersFile.lastWriteGone()
                ? common::caption("Nie można zapisać przypomnienia w pliku %1: plik został usunięty lub przeniesiony, "
                                  "gdy program działał. Przypomnienie pozostaje w oknie do końca działania programu; "
                                  "przywróć folder danych i zapisz je ponownie.",
                                  "The reminder cannot be written to %1: the file was deleted or moved while the "
                                  "program was running. The reminder stays in the window while the program runs; put "
                                  "the data folder back and save it again.")
                      .arg(file)
                : common::caption("Nie można zapisać przypomnienia w pliku %1. Przypomnienie pozostaje w oknie do "
                                  "końca działania programu; sprawdź, czy plik i jego folder można zapisywać, i zapisz "
                                  "je ponownie.",
                                  "The reminder cannot be written to %1. The reminder stays in the window while the "
                                  "program runs; check that the file and its folder can be written, and save it "
                                  "again.")
                      .arg(file));
    }
    return written;
}
