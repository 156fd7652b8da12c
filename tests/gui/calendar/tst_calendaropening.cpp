// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/Clock.h"
#include "gui/app/wexli.h"
#include "gui/platform/DayGrid.h"
#include "gui/platform/Twips.h"
#include "support/WindowSupport.h"

#include <QApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace {

// What the day list looks like when the window system first activates the
// calendar, before the window's own handling of that activation: without a
// window manager that activation may never come.
class FirstActivation final : public QObject {
public:
    explicit FirstActivation(platform::DayGrid *grid) : m_grid(grid) { }
    bool seen = false;
    int columnsWidth = 0;
    int viewportWidth = 0;
    int flagColumn = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate && !seen) {
            seen = true;
            columnsWidth = m_grid->horizontalHeader()->length();
            viewportWidth = m_grid->viewport()->width();
            flagColumn = m_grid->ColWidth(2);
        }
        return false;
    }

private:
    platform::DayGrid *m_grid;
};

struct Program {
    testsupport::DataFolder data;
    std::unique_ptr<wexli> main;
    QWidget *calendar = nullptr;
    platform::DayGrid *grid = nullptr;
    QPlainTextEdit *editor = nullptr;

    bool start()
    {
        platform::Clock::setNow(QDateTime(QDate(2017, 3, 22), QTime(12, 0)));
        main = testsupport::startProgram();
        return main != nullptr;
    }
    // The calendar is made when it is first shown.
    void pressPrzypom()
    {
        testsupport::click(testsupport::control<QPushButton>(main.get(), QStringLiteral("Przypom")));
        calendar = testsupport::control<QWidget>(main.get(), QStringLiteral("Form1"));
        grid = testsupport::control<platform::DayGrid>(calendar, QStringLiteral("grid1"));
        editor = testsupport::control<QPlainTextEdit>(calendar, QStringLiteral("TextKal"));
    }
};

} // namespace

class TestCalendarOpening final : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { platform::Clock::setNow(QDateTime()); }
    void dayListIsLaidOutBeforeActivation();
    void typingGoesToTheEditor();
    void laterActivationFocusesTheList();
};

void TestCalendarOpening::dayListIsLaidOutBeforeActivation()
{
    Program p;
    QVERIFY(p.start());
    p.pressPrzypom();
    // The activation comes through the event loop, after the showing.
    FirstActivation probe(p.grid);
    p.calendar->installEventFilter(&probe);
    QTRY_VERIFY(probe.seen);
    // All three columns fit: no horizontal scroll bar, the flag column whole.
    QVERIFY2(probe.columnsWidth <= probe.viewportWidth,
             qPrintable(QStringLiteral("%1 > %2").arg(probe.columnsWidth).arg(probe.viewportWidth)));
    QCOMPARE(probe.flagColumn, platform::Twips::fromPixelsX(platform::Twips::toPixelsX(300)));
    QCOMPARE(p.grid->TextMatrix(0, 2), QStringLiteral("P"));
    QTRY_VERIFY(!p.grid->horizontalScrollBar()->isVisible());
}

void TestCalendarOpening::typingGoesToTheEditor()
{
    Program p;
    QVERIFY(p.start());
    for (const QString &text : {QStringLiteral("Dentysta"), QStringLiteral("Fryzjer")}) {
        p.pressPrzypom();
        // The calendar comes up as the window that takes the keys.
        QTRY_COMPARE(QApplication::activeWindow(), p.calendar);
        // Keys go where the focus is, as from a keyboard.
        QTest::keyClicks(QApplication::focusWidget(), text);
        QCOMPARE(p.editor->toPlainText(), text);
        // Closing with Przypom and opening again gives the editor the focus again.
        p.editor->clear();
        p.pressPrzypom();
        QVERIFY(!p.calendar->isVisible());
        p.main->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), p.main.get());
    }
}

void TestCalendarOpening::laterActivationFocusesTheList()
{
    Program p;
    QVERIFY(p.start());
    p.pressPrzypom();
    QTRY_COMPARE(QApplication::activeWindow(), p.calendar);
    QTRY_COMPARE(QApplication::focusWidget(), p.editor);
    // Back from the main window, the calendar puts the focus on its list.
    p.main->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), p.main.get());
    p.calendar->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), p.calendar);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(p.grid));
}

QTEST_MAIN(TestCalendarOpening)
#include "tst_calendaropening.moc"
