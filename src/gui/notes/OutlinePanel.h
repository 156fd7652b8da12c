// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/notes/Outline.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>

class DraftBar;
class DraftKeeper;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;
class TrashWindow;

namespace notes::trash {
struct Restored;
}

namespace platform {
class Database;
class RichTextView;
} // namespace platform

// The outline's controls and their handling: the three lists with their
// name boxes and buttons, the note text with its buttons, and the two
// searches. The controls are children of the window given, which places
// them (its layout rules tie them to its own controls); the operations are
// notes::Outline's, and this class maps their results onto the controls and
// tells the user why one failed.
class OutlinePanel final : public QObject {
    Q_OBJECT
public:
    // The controls under the window design's names. Arrays are indexed as
    // the design numbers them: 1..3 for the outline levels (index 0 unused),
    // 0..1 for zapisztekst.
    struct Controls {
        // The frame around the note text, not a caption.
        QLabel *Label = nullptr;
        platform::RichTextView *teksty = nullptr;
        std::array<QListWidget *, 4> List{};
        std::array<QLineEdit *, 4> Text{};
        std::array<QPushButton *, 4> dodaj{};
        std::array<QPushButton *, 4> zmien{};
        // The delete buttons (the calendar's Form1::usun is a string routine).
        std::array<QPushButton *, 4> usun{};
        std::array<QPushButton *, 2> zapisztekst{};
        // "spacje  zastąp": puts %20 for the spaces of the selected address; no list of links.
        QPushButton *linki = nullptr;
        QPushButton *SzukajOpis = nullptr;
        // The name search's term (Text1 is the text search's; the pop-up's Text1 is its reminder).
        QLineEdit *Text2 = nullptr;
        QPushButton *SzukajTekst = nullptr;
        QLineEdit *Text1 = nullptr;
    };

    // Creates the controls as children of window, in the order they stack:
    // the note frame and text first, under the lists.
    explicit OutlinePanel(QWidget *window);

    const Controls &controls() const { return c; }

    // Reads the outline of db into the main subjects' list, seeding an empty
    // one. Throws DbError, for start-up to tell why.
    void load(const platform::Database *db);
    // The captions and accessible names of the controls.
    void writeCaptions(bool polish);
    void writeAccessibleNames(bool polish);

    // Selects an entry from code; runs the level's handling exactly once.
    void setListIndex(int index, int position);
    void focusTeksty();

    // --- Typing that is not saved (Drafts.cpp) ---
    // Before the program ends on the user's word: with unsaved typing in
    // the note box, asks whether to save it. False when the program is to
    // go on: the user cancelled, or the save failed and said why.
    bool mayEnd();
    // The program ends with no one to ask: the typing is kept as a draft.
    void keepTyping();

    // The trash window, over the outline's database; opened from the lists'
    // menu and the tray.
    void showTrash();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void connectControls();

    // --- Navigation, note text, adding, renaming, deleting ---
    void List_Click(int index);
    // True when the key was handled here.
    bool List_KeyDown(int index, int key);
    int listIndex(int index) const;
    // True when the file took the change.
    bool zapisztekst_Click(int index);
    void dodaj_Click(int index);
    void zmien_Click(int index);
    void usun_Click(int index);

    // --- Search and links ---
    void SzukajOpis_Click();
    void SzukajTekst_Click();
    void Text1_LostFocus();
    void Text2_LostFocus();
    void searchStep(notes::SearchKind kind);
    void wybieraj(const notes::SearchStep &found);
    void zaznacz(const QString &term);
    void linki_Click();

    void selectMain();
    void selectSecondary();
    void selectDescription();
    // Refills List(index) with names; the old entries go only once there are new ones.
    void fillList(int index, const QStringList &names);
    void removeFromList(int index, int position);
    void setEntryText(int index, const QString &name);
    void emptyNameEnding(int index);
    void showAdded(int index, const notes::Added &added, const QString &name);
    // Puts a text into the note box: the stored text of the description of
    // that key, or, with 0, a text that is no description's. The typing the
    // box held stays as its description's draft.
    void showText(const QString &text, qint64 key);
    void offerLeftDraft();
    void insertLeftDraft();

    // --- Trash and earlier versions ---
    void connectKeepingMenus();
    void eraseOldTrash();
    void showRestored(const notes::trash::Restored &restored);
    void showEarlierVersions();

    QWidget *m_window;
    Controls c;
    notes::Outline m_outline;
    // Set while the program changes a list, so that the list's own
    // currentRowChanged does not run a selection handler a second time.
    bool m_inSelection = false;
    // Off while a search's match is selected: its own description is then
    // selected after the secondary subject, not the first.
    bool autoSelectDescription = true;
    // The search whose match is being shown.
    notes::SearchKind m_showingMatch = notes::SearchKind::None;

    DraftKeeper *m_drafts = nullptr;
    DraftBar *m_draftBar = nullptr;
    // The draft left open by the last run, while its notice is up.
    qint64 m_leftDraftId = 0;
    qint64 m_leftDraftKey = 0;

    bool m_polish = true;
    QPointer<TrashWindow> m_trashWindow;
};
