// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/notes/Trash.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace platform {
class Database;
}

// The trash: what was deleted, with its place in the outline and the time,
// to restore an entry or erase them all for good.
class TrashWindow final : public QDialog {
    Q_OBJECT
public:
    using Restored = std::function<void(const notes::trash::Restored &)>;
    TrashWindow(QWidget *parent, const platform::Database *db, Restored restored);

    // Reads the trash again and writes the captions.
    void refresh(bool polish);

private:
    void restoreSelected();
    void emptyTrash();

    const platform::Database *m_db;
    Restored m_restored;
    bool m_polish = true;
    QTreeWidget *m_entries = nullptr;
    QLabel *m_note = nullptr;
    QPushButton *m_restore = nullptr;
    QPushButton *m_empty = nullptr;
    QPushButton *m_close = nullptr;
};
