// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QFrame>
#include <QString>

class QLabel;
class QPushButton;

// The notice that typing was left unsaved when the program last ended: a
// line over the foot of the note text with "Wstaw szkic" (put the draft
// into the box) and "Zamknij". It lies over part of the note box, so no
// control of the window moves; it follows the box and goes with either
// button.
class DraftBar final : public QFrame {
    Q_OBJECT
public:
    // A child of window, kept over the foot of box.
    DraftBar(QWidget *window, QWidget *box);

    void offer(const QString &descriptionName, const QDateTime &writtenAt);
    void writeCaptions(bool polish);

signals:
    void insertRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QWidget *m_box;
    QLabel *m_text;
    QPushButton *m_insert;
    QPushButton *m_close;
    QString m_name;
    QDateTime m_writtenAt;
    bool m_polish = true;
};
