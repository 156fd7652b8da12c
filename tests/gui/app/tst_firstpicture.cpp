// SPDX-License-Identifier: GPL-3.0-or-later
// Without a window manager nothing activates the main window until the
// user clicks it: its first picture must already carry the captions of
// the interface language.
#include "gui/app/Tray.h"
#include "gui/app/wexli.h"
#include "core/common/Module1.h"
#include "core/common/SettingsFile.h"
#include "support/WindowSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace testsupport;

namespace {

// Keeps every activation from the main window, as a desktop without a
// window manager does, and notes the captions at its first paint.
class NoWindowManager final : public QObject {
public:
    NoWindowManager() { qApp->installEventFilter(this); }
    ~NoWindowManager() override { qApp->removeEventFilter(this); }

    QStringList firstPicture;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || w->objectName() != QLatin1String("wexli"))
            return false;
        if (event->type() == QEvent::WindowActivate)
            return true;
        if (event->type() == QEvent::Paint && firstPicture.isEmpty()) {
            for (const char *name : {"zmien(1)", "linki", "dodaj(3)", "SzukajOpis", "zamA"})
                firstPicture << control<QPushButton>(w, QLatin1String(name))->text();
            for (const char *name : {"Label1(1)", "Label1(2)"})
                firstPicture << control<QLabel>(w, QLatin1String(name))->text();
            firstPicture << w->windowTitle();
        }
        return false;
    }
};

void writeLanguage(const DataFolder &data, qint16 language)
{
    Module1::Settings s;
    s.language = language;
    s.lastRunDate = QStringLiteral("01.01.2000");
    common::SettingsFile f;
    QVERIFY(f.open(data.file(QStringLiteral("wexli.dat")), nullptr));
    QVERIFY(f.writeAll(s));
}

} // namespace

class TestFirstPicture final : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        app::setTrayProbe([] { return false; });
    }
    void cleanup() { app::setTrayProbe({}); }

    void captionsAreFinalAtTheFirstPaint_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QStringList>("captions");
        const QStringList polish = {
            QStringLiteral("zmiana"),           QStringLiteral("spacje zastąp"), QStringLiteral("dodaj"),
            QStringLiteral("szukaj opis >>"),   QStringLiteral("zamknij"),       QStringLiteral("tematy głowne"),
            QStringLiteral("tematy podrzędne"), QStringLiteral("wexli")};
        const QStringList english = {QStringLiteral("change"),
                                     QStringLiteral("replace space"),
                                     QStringLiteral("addit"),
                                     QStringLiteral("look for des.>>"),
                                     QStringLiteral("close"),
                                     QStringLiteral("main subjects"),
                                     QStringLiteral("Second rate subjects"),
                                     QStringLiteral("note")};
        QTest::newRow("first start") << -1 << polish;
        QTest::newRow("stored Polish") << 1 << polish;
        QTest::newRow("stored English") << 0 << english;
    }
    void captionsAreFinalAtTheFirstPaint()
    {
        QFETCH(int, stored);
        QFETCH(QStringList, captions);
        DataFolder data;
        if (stored >= 0)
            writeLanguage(data, qint16(stored));
        NoWindowManager desktop;
        auto w = startProgram();
        QVERIFY(w);
        QTRY_VERIFY(!desktop.firstPicture.isEmpty());
        QCOMPARE(desktop.firstPicture, captions);
    }
};

QTEST_MAIN(TestFirstPicture)
#include "tst_firstpicture.moc"
