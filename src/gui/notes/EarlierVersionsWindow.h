// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/notes/NoteVersions.h"

#include <QDialog>

#include <functional>

class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace platform {
class Database;
}

// The earlier versions and the drafts of one description, the newest first,
// each with its time and a preview; the chosen one's whole text goes to
// chosen().
class EarlierVersionsWindow final : public QDialog {
    Q_OBJECT
public:
    using Chosen = std::function<void(const QString &text)>;
    EarlierVersionsWindow(QWidget *parent, const platform::Database *db, qint64 descriptionKey, bool polish,
                          Chosen chosen);

private:
    void showSelected();
    void useSelected();

    const platform::Database *m_db;
    Chosen m_chosen;
    bool m_polish;
    QList<notes::versions::Earlier> m_earlier;
    QTreeWidget *m_list = nullptr;
    QPlainTextEdit *m_preview = nullptr;
    QPushButton *m_use = nullptr;
};
