// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/app/wexli.h"
#include "gui/calendar/MonthPicture.h"
#include "core/calendar/RemindersFile.h"
#include "core/common/AppState.h"
#include "core/platform/Clock.h"
#include "gui/platform/DayGrid.h"
#include "gui/platform/Twips.h"
#include "support/WindowSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

// The running program with its calendar window, on a day the test chooses.
namespace calendartest {

// A record image spelled out: little-endian length, the text's bytes, zero padding.
inline QByteArray record(const QByteArray &text)
{
    QByteArray out;
    out.append(char(text.size() & 0xFF));
    out.append(char(text.size() >> 8));
    out.append(text);
    out.append(QByteArray(400 - out.size(), '\0'));
    return out;
}

inline QByteArray clearedRecord()
{
    return QByteArray("\x8e\x01", 2) + QByteArray(398, '\0');
}

// A whole kal.dat holding the given records (by record number).
inline QByteArray kalWith(const QMap<int, QByteArray> &texts)
{
    QByteArray file(372 * 400, '\0');
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        file.replace((it.key() - 1) * 400, 400, record(it.value()));
    return file;
}

inline QByteArray recordOf(const QByteArray &file, int number)
{
    return file.mid((number - 1) * 400, 400);
}

// A window of the running program by its name, or null. A pop-up closed
// moments ago may still be listed until its deferred deletion.
inline QWidget *topLevel(const QString &name)
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        if (w->objectName() == name)
            return w;
    return nullptr;
}

// The calendar window, shown or not; it exists from the end of start-up on.
inline QWidget *calendarWindow()
{
    return topLevel(QStringLiteral("Form1"));
}

// The reminder pop-up as the user sees it: shown, or null.
inline QWidget *shownPopup()
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        if (w->objectName() == QLatin1String("info1") && w->isVisible())
            return w;
    return nullptr;
}

// Whether any pop-up window exists at all, shown or waiting for deletion.
inline bool anyPopup()
{
    return topLevel(QStringLiteral("info1")) != nullptr;
}

// The calendar's controls, found by their names.
struct Calendar {
    explicit Calendar(QWidget *window)
        : form(window),
          grid1(testsupport::control<platform::DayGrid>(window, QStringLiteral("grid1"))),
          Impkl(testsupport::control<QAbstractButton>(window, QStringLiteral("Impkl"))),
          Imokl(testsupport::control<QAbstractButton>(window, QStringLiteral("Imokl"))),
          Imnkl(testsupport::control<QAbstractButton>(window, QStringLiteral("Imnkl"))),
          picMonth(testsupport::control<MonthPicture>(window, QStringLiteral("picMonth"))),
          LabelData(testsupport::control<QLabel>(window, QStringLiteral("LabelData"))),
          Command1(testsupport::control<QPushButton>(window, QStringLiteral("Command1"))),
          Command3(testsupport::control<QPushButton>(window, QStringLiteral("Command3"))),
          Command4(testsupport::control<QPushButton>(window, QStringLiteral("Command4"))),
          Labeldat(testsupport::control<QLabel>(window, QStringLiteral("Labeldat"))),
          Label2(testsupport::control<QLabel>(window, QStringLiteral("Label2"))),
          TextKal(testsupport::control<QPlainTextEdit>(window, QStringLiteral("TextKal"))),
          // The alert check lives with the main window, the calendar's parent.
          Timer2(testsupport::control<QTimer>(window->parentWidget(), QStringLiteral("Timer2")))
    {
    }

    // The selected day, as the date line under the picture writes it.
    QDate shownDate() const { return QLocale::system().toDate(LabelData->text(), QStringLiteral("dddd  d MMMM yyyy")); }

    // A second passes: the alert check's timer fires once.
    void tick() const { QMetaObject::invokeMethod(Timer2, "timeout"); }

    // The size of a day's cell in twips: a seventh (a sixth) of the
    // picture's inner area, less one pixel.
    int cellWidth() const { return (picMonth->ScaleWidth() - qRound(platform::Twips::perPixelX())) / 7; }
    int cellHeight() const { return (picMonth->ScaleHeight() - qRound(platform::Twips::perPixelY())) / 6; }

    QWidget *form;
    platform::DayGrid *grid1;
    QAbstractButton *Impkl;
    QAbstractButton *Imokl;
    QAbstractButton *Imnkl;
    MonthPicture *picMonth;
    QLabel *LabelData;
    QPushButton *Command1;
    QPushButton *Command3;
    QPushButton *Command4;
    QLabel *Labeldat;
    QLabel *Label2;
    QPlainTextEdit *TextKal;
    QTimer *Timer2;
};

struct Session {
    testsupport::DataFolder data;
    // Each start is a new run with a state of its own.
    std::unique_ptr<common::AppState> state = std::make_unique<common::AppState>();
    std::unique_ptr<wexli> main;
    // The calendar, once made: the main window makes it when it is first shown.
    QWidget *form = nullptr;

    QString kalPath() const { return data.file(QStringLiteral("kal.dat")); }
    QByteArray kal() const { return testsupport::readFile(kalPath()); }
    QString settingsPath() const { return data.file(QStringLiteral("wexli.dat")); }
    QPushButton *przypom() const { return testsupport::control<QPushButton>(main.get(), QStringLiteral("Przypom")); }
    // The calendar, opened with the main window's button if it is not made yet.
    QWidget *window()
    {
        if (!form && main) {
            QTest::mouseClick(przypom(), Qt::LeftButton);
            form = calendarWindow();
        }
        return form;
    }
    Calendar calendar() { return Calendar(window()); }
    // Starts the program again in the same folder, as after an exit.
    bool restart()
    {
        main.reset();
        form = nullptr;
        state = std::make_unique<common::AppState>();
        main = testsupport::startProgram(*state);
        return main != nullptr;
    }
    // Opens the calendar with the main window's button, as the user does.
    bool showCalendar()
    {
        if (!window())
            return false;
        if (!form->isVisible())
            QTest::mouseClick(przypom(), Qt::LeftButton);
        return form->isVisible() && QTest::qWaitForWindowExposed(form);
    }
};

// Starts the program at noon of today; kal.dat holds kal unless it is empty
// (then there is no file and the program creates one).
inline std::unique_ptr<Session> start(const QDate &today, const QByteArray &kal = {})
{
    auto session = std::make_unique<Session>();
    platform::Clock::setNow(QDateTime(today, QTime(12, 0)));
    if (!kal.isEmpty())
        testsupport::writeFile(session->kalPath(), kal);
    session->main = testsupport::startProgram(*session->state);
    return session;
}

} // namespace calendartest
