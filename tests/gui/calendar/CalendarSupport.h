#pragma once

#include "gui/app/wexli.h"
#include "gui/calendar/Form1.h"
#include "core/common/Module1.h"
#include "core/platform/Clock.h"
#include "support/WindowSupport.h"

#include <QByteArray>
#include <QDate>
#include <QMap>
#include <QPushButton>
#include <QTest>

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

struct Session {
    testsupport::DataFolder data;
    std::unique_ptr<wexli> main;
    Form1 *form = nullptr;

    QString kalPath() const { return data.file(QStringLiteral("kal.dat")); }
    QByteArray kal() const { return testsupport::readFile(kalPath()); }
    QString settingsPath() const { return data.file(QStringLiteral("wexli.dat")); }
    // Opens the calendar with the main window's button, as the user does.
    bool showCalendar()
    {
        if (!form->isVisible())
            QTest::mouseClick(testsupport::control<QPushButton>(main.get(), QStringLiteral("Przypom")), Qt::LeftButton);
        return form->isVisible() && QTest::qWaitForWindowExposed(form);
    }
};

// Starts the program at noon of today; kal.dat holds kal unless it is empty
// (then there is no file and the program creates one).
inline std::unique_ptr<Session> start(const QDate &today, const QByteArray &kal = {})
{
    auto session = std::make_unique<Session>();
    // A new run starts with nothing in memory.
    Module1::ReminderTable.clear();
    Module1::settings = Module1::Settings();
    platform::Clock::setNow(QDateTime(today, QTime(12, 0)));
    if (!kal.isEmpty())
        testsupport::writeFile(session->kalPath(), kal);
    session->main = testsupport::startProgram();
    if (session->main)
        session->form = testsupport::calendarOf(session->main.get());
    return session;
}

} // namespace calendartest
