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
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace testsupport;

namespace {

// The captions a user sees first: buttons, headings, the title.
QStringList captionsOf(const QWidget *w)
{
    QStringList out;
    for (const char *name : {"zmien(1)", "linki", "dodaj(3)", "SzukajOpis", "zamA"})
        out << control<QPushButton>(w, QLatin1String(name))->text();
    for (const char *name : {"Label1(1)", "Label1(2)"})
        out << control<QLabel>(w, QLatin1String(name))->text();
    out << w->windowTitle();
    return out;
}

// Keeps every activation from the main window, as a desktop without a
// window manager does, and notes the captions at its first paint.
class NoWindowManager final : public QObject {
public:
    // A filter on the application object sees events before the object they are meant for, which
    // lets this class withhold them.
    NoWindowManager() { qApp->installEventFilter(this); }
    ~NoWindowManager() override { qApp->removeEventFilter(this); }

    // Stays empty until the first paint, so it also serves as the sign that no paint has been seen
    // yet.
    QStringList firstPicture;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || w->objectName() != QLatin1String("wexli"))
            return false;
        if (event->type() == QEvent::WindowActivate)
            return true;
        if (event->type() == QEvent::Paint && firstPicture.isEmpty())
            firstPicture = captionsOf(w);
        return false;
    }
};

// Must run before the program starts. It returns void because QVERIFY leaves a function with a
// plain return.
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
    // An empty probe takes away the one set in init(), so it does not reach beyond a test.
    void cleanup() { app::setTrayProbe({}); }

    void captionsAreFinalAtTheFirstPaint_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("polish");
        QTest::newRow("first start") << -1 << true;
        QTest::newRow("stored Polish") << 1 << true;
        QTest::newRow("stored English") << 0 << false;
    }
    // The first picture already shows what the window settles on once it is
    // activated, in the stored language. (The texts themselves are pinned
    // by tst_language.)
    void captionsAreFinalAtTheFirstPaint()
    {
        QFETCH(int, stored);
        QFETCH(bool, polish);
        DataFolder data;
        if (stored >= 0)
            writeLanguage(data, qint16(stored));
        QStringList first;
        std::unique_ptr<wexli> w;
        {
            NoWindowManager desktop;
            w = startProgram();
            QVERIFY(w);
            QTRY_VERIFY(!desktop.firstPicture.isEmpty());
            first = desktop.firstPicture;
        }
        QCOMPARE(control<QCheckBox>(w.get(), QStringLiteral("jezyk"))->isChecked(), polish);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QCOMPARE(first, captionsOf(w.get()));
    }
};

QTEST_MAIN(TestFirstPicture)
#include "tst_firstpicture.moc"
