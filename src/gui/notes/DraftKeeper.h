// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

namespace platform {
class Database;
class RichTextView;
} // namespace platform

// Keeps the typing of the note box as a draft of the description whose
// stored text the box shows: written a moment after typing pauses, when the
// box gets another text, and at the end of a session. A write the file
// refuses is tried again at the next pause; the typing stays in the box,
// and typing the box no longer holds stays here until it is written.
class DraftKeeper final : public QObject {
    Q_OBJECT
public:
    // How long typing rests before its draft is written; a key never
    // writes by itself.
    static constexpr int pauseMs = 2000;

    DraftKeeper(platform::RichTextView *box, QObject *parent);

    void setDatabase(const platform::Database *db) { m_db = db; }
    // The box now shows the stored text of the description of that key; 0
    // for a text that is no description's.
    void shown(qint64 key) { m_key = key; }
    // The description whose stored text the box shows; 0 for none.
    qint64 key() const { return m_key; }
    // Continues the draft of that id, put back into the box.
    void resume(qint64 draftId) { m_draftId = draftId; }
    // Whether the box holds typing that its description does not store.
    bool unsaved() const;

    // Before the box gets another text: the typing stays as that
    // description's latest draft.
    void drop();
    // The box's text is what the file now stores for its description.
    void stored();
    // The user chose to lose the typing.
    void discard();
    // The program ends with no one to ask: the typing is written and left
    // open for the next start to offer.
    void keep();

private:
    void pause();
    bool write(); // false when the file refused it
    void writeLeftBehind();
    void retryLater();

    platform::RichTextView *m_box;
    const platform::Database *m_db = nullptr;
    QTimer m_pause;
    qint64 m_key = 0;
    qint64 m_draftId = 0;
    // Typing the box dropped while the file refused its draft.
    struct Unwritten {
        qint64 key;
        qint64 draftId;
        QString text;
    };
    QList<Unwritten> m_leftBehind;
};
