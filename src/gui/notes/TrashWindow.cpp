// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/TrashWindow.h"

#include "core/common/Captions.h"
#include "core/notes/WriteFailure.h"
#include "gui/platform/MessageBox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using common::caption;

namespace {

// One line of the outline's place, from the main subject down.
QString placeText(const QStringList &place)
{
    // The separator goes only between levels: {"Work", "Plans", "May"} becomes "Work › Plans ›
    // May", and a place of one level comes out with no separator.
    return place.join(QStringLiteral(" \u203a "));
}

} // namespace

// Builds the controls without any caption or entry; refresh() supplies both, so it has to run
// before the window is of use. The database is kept as a plain pointer, not owned, and is
// dereferenced by refresh, restore and empty, so it must outlive the window. The callback must
// hold a function, because restoreSelected() calls it unchecked.
TrashWindow::TrashWindow(QWidget *parent, const platform::Database *db, Restored restored)
    : QDialog(parent), m_db(db), m_restored(std::move(restored))
{
    setObjectName(QStringLiteral("TrashWindow"));
    m_entries = new QTreeWidget(this);
    m_entries->setObjectName(QStringLiteral("entries"));
    m_entries->setColumnCount(2);
    m_entries->setRootIsDecorated(false);
    m_entries->setSelectionMode(QAbstractItemView::SingleSelection);
    // The place column takes the width that is left over, while the time column, kept from
    // stretching, holds the width refresh() fits to its contents.
    m_entries->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_entries->header()->setStretchLastSection(false);
    m_note = new QLabel(this);
    m_note->setWordWrap(true);
    m_restore = new QPushButton(this);
    m_restore->setObjectName(QStringLiteral("przywroc"));
    m_empty = new QPushButton(this);
    m_empty->setObjectName(QStringLiteral("oproznij"));
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("zamknij"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_restore);
    buttons->addWidget(m_empty);
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_entries);
    layout->addWidget(m_note);
    layout->addLayout(buttons);
    resize(560, 360);

    connect(m_restore, &QPushButton::clicked, this, &TrashWindow::restoreSelected);
    // A double click takes the same path as the button. The slot ignores the clicked item the
    // signal carries and works on the current one.
    connect(m_entries, &QTreeWidget::itemDoubleClicked, this, &TrashWindow::restoreSelected);
    connect(m_empty, &QPushButton::clicked, this, &TrashWindow::emptyTrash);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_entries, &QTreeWidget::currentItemChanged, this,
            [this] { m_restore->setEnabled(m_entries->currentItem() != nullptr); });
}

// Rebuilds the whole window from the database: captions first, then the list, then the state of
// the buttons. It also runs after a restore or an emptying, so the list shows what the database
// holds and not what the action was expected to leave.
void TrashWindow::refresh(bool polish)
{
    // Remembered because the restore and empty slots receive no language, yet need it for their
    // messages and for calling refresh() again.
    m_polish = polish;
    setWindowTitle(caption(polish, "Kosz", "Trash"));
    m_entries->setHeaderLabels(
        {caption(polish, "Miejsce w notatniku", "Place in the outline"), caption(polish, "Usunięto", "Deleted")});
    m_restore->setText(caption(polish, "przywróć", "restore"));
    m_empty->setText(caption(polish, "opróżnij kosz", "empty trash"));
    m_close->setText(caption(polish, "zamknij", "close"));
    // The number of days comes from the constant in the trash module, so the note follows it if it
    // changes.
    m_note->setText(caption(polish,
                            "Usunięte wpisy leżą tu %1 dni, potem są usuwane na zawsze. Wpis wraca na swoje miejsce "
                            "ze wszystkim, co było pod nim.",
                            "Deleted entries lie here for %1 days, then they are erased for good. An entry comes "
                            "back to its place with everything that was under it.")
                        .arg(notes::trash::keptDays));
    // Deletes the old items, so no item pointer taken before a refresh may be used after it. When
    // the read below fails, the list stays empty and both action buttons end up disabled.
    m_entries->clear();
    try {
        // Times are written in the language of the captions, not in that of the system.
        const QLocale locale = polish ? QLocale(QLocale::Polish) : QLocale(QLocale::English);
        for (const notes::trash::Entry &entry : notes::trash::entries(*m_db)) {
            auto *item = new QTreeWidgetItem(
                m_entries,
                {placeText(entry.place), locale.toString(entry.deletedAt.toLocalTime(), QLocale::ShortFormat)});
            // The entry's id travels with the row in column 0 under UserRole; restoreSelected()
            // reads it from the same column and role.
            item->setData(0, Qt::UserRole, entry.id);
        }
    } catch (const platform::DbError &e) {
        platform::MessageBox::show(this,
                                   caption(polish, "Nie można odczytać kosza: %1.", "The trash cannot be read: %1.")
                                       .arg(notes::failureReason(*m_db, e)));
    }
    m_entries->resizeColumnToContents(1);
    if (m_entries->topLevelItemCount() > 0)
        m_entries->setCurrentItem(m_entries->topLevelItem(0));
    // Set here as well as in the currentItemChanged handler: a list that was empty and stays empty
    // changes no current item, so no signal would disable the button.
    m_restore->setEnabled(m_entries->currentItem() != nullptr);
    m_empty->setEnabled(m_entries->topLevelItemCount() > 0);
}

void TrashWindow::restoreSelected()
{
    const QTreeWidgetItem *item = m_entries->currentItem();
    if (!item)
        return;
    try {
        // The id is read from the item before refresh() deletes it. The callback comes last, so it
        // runs when this window already shows the trash without the restored entry.
        const notes::trash::Restored restored = notes::trash::restore(*m_db, item->data(0, Qt::UserRole).toLongLong());
        refresh(m_polish);
        m_restored(restored);
    } catch (const platform::DbError &e) {
        platform::MessageBox::show(this,
                                   caption(m_polish, "Nie przywrócono wpisu: %1.", "The entry was not restored: %1.")
                                       .arg(notes::failureReason(*m_db, e)));
        // The failed entry may no longer match what the list shows, so the list is read again
        // after the message.
        refresh(m_polish);
    }
}

void TrashWindow::emptyTrash()
{
    try {
        notes::trash::empty(*m_db);
    } catch (const platform::DbError &e) {
        platform::MessageBox::show(this,
                                   caption(m_polish, "Kosza nie opróżniono: %1.", "The trash was not emptied: %1.")
                                       .arg(notes::failureReason(*m_db, e)));
    }
    // Runs after success and failure alike: an emptied trash disables both action buttons, and a
    // failed emptying shows what is still there.
    refresh(m_polish);
}
