// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/OutlinePanel.h"

#include "core/common/Captions.h"
#include "core/notes/Trash.h"
#include "core/platform/Clock.h"
#include "gui/notes/EarlierVersionsWindow.h"
#include "gui/notes/TrashWindow.h"
#include "gui/platform/RichTextView.h"

#include <QDebug>
#include <QListWidget>
#include <QMenu>
#include <QTextDocument>

using common::caption;
using namespace notes;

namespace {

// The position of a key among its level's rows, which are listed in the
// order of their keys.
int positionOf(const platform::Database &db, int level, qint64 key, qint64 parentKey)
{
    if (level == 1)
        return db.scalar(QStringLiteral("select count(*) from lista1 where identyfikator < ?"), {key}).toInt();
    const QString sql = level == 2
        ? QStringLiteral("select count(*) from lista2 where identyfikatorlisty1 = ? and identyfikator < ?")
        : QStringLiteral("select count(*) from lista3 where identyfikatorlisty2 = ? and identyfikator < ?");
    return db.scalar(sql, {parentKey, key}).toInt();
}

} // namespace

void OutlinePanel::connectKeepingMenus()
{
    for (int i = 1; i <= 3; ++i) {
        c.List[i]->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(c.List[i], &QWidget::customContextMenuRequested, this, [this, i](const QPoint &at) {
            auto *menu = new QMenu(m_window);
            menu->setObjectName(QStringLiteral("listaMenu"));
            menu->setAttribute(Qt::WA_DeleteOnClose);
            QAction *trash = menu->addAction(caption(m_polish, "Kosz…", "Trash…"), this, &OutlinePanel::showTrash);
            trash->setObjectName(QStringLiteral("mnuKosz"));
            menu->popup(c.List[i]->viewport()->mapToGlobal(at));
        });
    }
    // The editor's own items stay; the earlier versions come after them.
    c.teksty->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(c.teksty, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu *menu = c.teksty->createStandardContextMenu(at);
        menu->setParent(m_window, menu->windowFlags());
        menu->setObjectName(QStringLiteral("tekstyMenu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addSeparator();
        QAction *earlier = menu->addAction(caption(m_polish, "Wcześniejsze wersje…", "Earlier versions…"), this,
                                           &OutlinePanel::showEarlierVersions);
        earlier->setObjectName(QStringLiteral("mnuWersje"));
        earlier->setEnabled(listIndex(3) >= 0 && m_outline.shownDescriptionId() != 0);
        menu->popup(c.teksty->viewport()->mapToGlobal(at));
    });
}

// What lay in the trash longer than it keeps things goes at start-up. A file
// that refuses it now is tried again at the next start.
void OutlinePanel::eraseOldTrash()
{
    if (!m_outline.database())
        return;
    try {
        trash::eraseDeletedBefore(*m_outline.database(),
                                  platform::Clock::now().addSecs(-qint64(trash::keptDays) * 86400));
    } catch (const platform::DbError &e) {
        qWarning().noquote() << "The old entries of the trash were not erased:" << e.message();
    }
}

void OutlinePanel::showTrash()
{
    if (!m_outline.database())
        return;
    if (!m_trashWindow)
        m_trashWindow = new TrashWindow(m_window, m_outline.database(),
                                        [this](const trash::Restored &restored) { showRestored(restored); });
    m_trashWindow->refresh(m_polish);
    m_trashWindow->show();
    m_trashWindow->raise();
    m_trashWindow->activateWindow();
}

// The lists are read again and the restored entry selected, down to its
// first description.
void OutlinePanel::showRestored(const trash::Restored &restored)
{
    const platform::Database &db = *m_outline.database();
    try {
        fillList(1, m_outline.loadMainSubjects());
        const qint64 secondary = restored.secondaryKey;
        setListIndex(1, positionOf(db, 1, restored.mainKey, 0));
        if (secondary)
            setListIndex(2, positionOf(db, 2, secondary, restored.mainKey));
        if (restored.descriptionKey && secondary)
            setListIndex(3, positionOf(db, 3, restored.descriptionKey, secondary));
    } catch (const platform::DbError &e) {
        qWarning().noquote() << "The restored entry could not be selected:" << e.message();
    }
}

void OutlinePanel::showEarlierVersions()
{
    const qint64 key = m_outline.shownDescriptionId();
    if (!m_outline.database() || key == 0 || listIndex(3) < 0)
        return;
    auto *window =
        new EarlierVersionsWindow(m_window, m_outline.database(), key, m_polish, [this, key](const QString &text) {
            // Only into the note it was taken from; saving it is the user's choice.
            if (m_outline.shownDescriptionId() != key)
                return;
            // As typing: the stored text stays the one the box compares with.
            c.teksty->setTypedText(text);
            c.teksty->colorAll(noteTextColor);
            focusTeksty();
        });
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->open();
}
