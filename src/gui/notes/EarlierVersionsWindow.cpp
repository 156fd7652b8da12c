// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/EarlierVersionsWindow.h"

#include "core/common/Captions.h"
#include "core/notes/WriteFailure.h"
#include "gui/platform/MessageBox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using common::caption;
using notes::versions::Earlier;

// Lets the user look through earlier texts of a description and pick one. The constructor reads
// the list once, showSelected() loads the current row's whole text into the preview, and
// useSelected() loads it again and hands it to the callback. Row n of the tree is entry n of
// m_earlier, so neither may be sorted or changed without the other. The database pointer must not
// be null and has to stay valid as long as the dialog, since both slots read from it.
EarlierVersionsWindow::EarlierVersionsWindow(QWidget *parent, const platform::Database *db, qint64 descriptionKey,
                                             bool polish, Chosen chosen)
    : QDialog(parent), m_db(db), m_chosen(std::move(chosen)), m_polish(polish)
{
    setObjectName(QStringLiteral("EarlierVersionsWindow"));
    setWindowTitle(caption(polish, "Wcześniejsze wersje", "Earlier versions"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("wersje"));
    m_list->setColumnCount(3);
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({caption(polish, "Czas", "Time"), caption(polish, "Rodzaj", "Kind"),
                             caption(polish, "Początek tekstu", "Start of the text")});
    m_list->header()->setStretchLastSection(true);
    m_preview = new QPlainTextEdit(this);
    m_preview->setObjectName(QStringLiteral("podglad"));
    m_preview->setReadOnly(true);
    m_use = new QPushButton(caption(polish, "wstaw do notatki", "put into the note"), this);
    m_use->setObjectName(QStringLiteral("wstaw"));
    auto *close = new QPushButton(caption(polish, "zamknij", "close"), this);
    close->setObjectName(QStringLiteral("zamknij"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_use);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_preview, 2);
    layout->addLayout(buttons);
    resize(620, 440);

    try {
        m_earlier = notes::versions::earlier(*db, descriptionKey);
    } catch (const platform::DbError &e) {
        // Shown over parent, as the dialog itself is not on screen yet.
        platform::MessageBox::show(
            parent,
            caption(polish, "Nie można odczytać wcześniejszych wersji: %1.", "The earlier versions cannot be read: %1.")
                .arg(notes::failureReason(*db, e)));
    }
    const QLocale locale = polish ? QLocale(QLocale::Polish) : QLocale(QLocale::English);
    // Each item is owned by m_list and appended to it, which gives the rows the order of
    // m_earlier.
    for (const Earlier &e : m_earlier)
        new QTreeWidgetItem(
            m_list,
            {locale.toString(e.at.toLocalTime(), QLocale::ShortFormat),
             e.kind == Earlier::Kind::Draft ? caption(polish, "szkic", "draft") : caption(polish, "wersja", "version"),
             e.preview});
    if (m_earlier.isEmpty())
        m_preview->setPlainText(caption(polish, "Ta notatka nie ma jeszcze wcześniejszych wersji.",
                                        "This note has no earlier versions yet."));
    // Stays disabled until showSelected() finds a current row.
    m_use->setEnabled(false);
    connect(m_list, &QTreeWidget::currentItemChanged, this, &EarlierVersionsWindow::showSelected);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &EarlierVersionsWindow::useSelected);
    connect(m_use, &QPushButton::clicked, this, &EarlierVersionsWindow::useSelected);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Comes after the connections, so that this first selection already runs showSelected(), which
    // fills the preview and enables the button.
    if (!m_earlier.isEmpty())
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

void EarlierVersionsWindow::showSelected()
{
    // Without a current item the index is -1; the button is then disabled and the preview left as
    // it is.
    const int row = m_list->indexOfTopLevelItem(m_list->currentItem());
    m_use->setEnabled(row >= 0);
    if (row < 0)
        return;
    try {
        QString text = notes::versions::text(*m_db, m_earlier.at(row));
        // Only the preview's copy gets LF breaks; useSelected() hands the text on as it was read.
        m_preview->setPlainText(text.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    } catch (const platform::DbError &e) {
        // The reason takes the place of the text, so no other version's text stays beside the
        // selected row. The button remains enabled, and pressing it tries the read again.
        m_preview->setPlainText(notes::failureReason(*m_db, e));
    }
}

void EarlierVersionsWindow::useSelected()
{
    const int row = m_list->indexOfTopLevelItem(m_list->currentItem());
    if (row < 0)
        return;
    try {
        // Read before the dialog closes: if this fails, the dialog stays open and another version
        // can be picked.
        const QString text = notes::versions::text(*m_db, m_earlier.at(row));
        accept();
        // Called once the dialog is closed, so the callback can change the note and move the focus
        // without it in the way. A dialog set to delete itself on close is deleted only when
        // control is back in the event loop, so m_chosen still exists here.
        m_chosen(text);
    } catch (const platform::DbError &e) {
        platform::MessageBox::show(
            this,
            caption(m_polish, "Nie można odczytać tej wersji: %1.", "This version cannot be read: %1.")
                .arg(notes::failureReason(*m_db, e)));
    }
}
