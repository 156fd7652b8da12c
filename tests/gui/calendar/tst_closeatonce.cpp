// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalendarSupport.h"

#include <QWindow>
#include <QtEndian>

using namespace calendartest;

namespace {

qint32 at(const QByteArray &file, int position)
{
    return file.size() < position + 3 ? -1 : qFromLittleEndian<qint32>(file.constData() + position - 1);
}

enum class Close { Widget, WindowSystem };

} // namespace

Q_DECLARE_METATYPE(Close)

// A close request that comes at once after the calendar opens, before the
// window system has activated it, is acted on like any other.
class TestCloseAtOnce final : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { platform::Clock::setNow(QDateTime()); }
    void closeRightAfterOpening_data();
    void closeRightAfterOpening();
};

void TestCloseAtOnce::closeRightAfterOpening_data()
{
    QTest::addColumn<Close>("how");
    QTest::newRow("the window's close") << Close::Widget;
    // As a window manager's close button arrives.
    QTest::newRow("the window system's close") << Close::WindowSystem;
}

void TestCloseAtOnce::closeRightAfterOpening()
{
    QFETCH(Close, how);
    auto s = start(QDate(2017, 8, 7));
    QVERIFY(s->main);
    for (int round = 1; round <= 100; ++round) {
        QTest::mouseClick(s->przypom(), Qt::LeftButton);
        // The first click makes the calendar.
        if (!s->form)
            s->form = calendarWindow();
        QVERIFY(s->form && s->form->isVisible());
        // Moved since it opened, so that the close has a new place to write.
        const QPoint place(round % 40 * 3, round % 25 * 2);
        s->form->move(place);
        if (how == Close::Widget)
            s->form->close();
        else
            s->form->windowHandle()->close();
        QVERIFY2(!s->form->isVisible(), qPrintable(QStringLiteral("round %1").arg(round)));
        const QByteArray settings = testsupport::readFile(s->settingsPath());
        QCOMPARE(at(settings, 20), platform::Twips::fromPixelsX(place.x()));
        QCOMPARE(at(settings, 30), platform::Twips::fromPixelsY(place.y()));
        // The activation that the opening asked for comes later and leaves it closed.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY2(!s->form->isVisible(), qPrintable(QStringLiteral("round %1, later").arg(round)));
    }
}

QTEST_MAIN(TestCloseAtOnce)
#include "tst_closeatonce.moc"
