// SPDX-License-Identifier: GPL-3.0-or-later
// A place or setting that cannot reach wexli.dat is told, not lost quietly.
#include "gui/app/wexli.h"
#include "gui/calendar/Form1.h"
#include "core/common/SettingsFile.h"
#include "support/WindowSupport.h"

#include <QDir>
#include <QTest>

using namespace testsupport;

class tst_settingswrite final : public QObject {
    Q_OBJECT

private slots:
    void calendarPlaceNotWrittenIsTold()
    {
        DataFolder data;
        MessageBoxRecorder boxes;
        auto w = startProgram();
        QVERIFY(w);
        click(control<QPushButton>(w.get(), QStringLiteral("Przypom")));
        Form1 *calendar = calendarOf(w.get());
        QVERIFY(calendar && calendar->isVisible());

        // The settings file is taken away while the program runs, and
        // something that is no file stands in its place.
        const QString settings = data.file(QStringLiteral("wexli.dat"));
        QVERIFY(QFile::rename(settings, settings + QStringLiteral(".away")));
        QVERIFY(QDir().mkdir(settings));
        boxes.texts.clear();
        calendar->close();

        QCOMPARE(boxes.texts, QStringList{common::SettingsFile::notWrittenMessage(settings)});
        QVERIFY(boxes.texts.first().startsWith(QStringLiteral("Nie można zapisać ustawień w pliku ")));
        QVERIFY(!calendar->isVisible());
    }
};

QTEST_MAIN(tst_settingswrite)
#include "tst_settingswrite.moc"
