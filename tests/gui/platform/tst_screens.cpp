// SPDX-License-Identifier: GPL-3.0-or-later
// Where a window goes among the screens' available areas: kept where it is
// whole on one, else moved and, when too large, cut down to the area it
// overlaps most, never below its minimum unless the area is smaller.
#include "gui/platform/Screens.h"

#include <QTest>

// Checks how windows are placed, using plain rectangles passed as arguments, so the real screens
// play no part. QtTest runs each _data slot first and then calls the slot of the same name once
// per row. That slot fetches the columns by name, so names and types must agree on both sides. The
// check of smallestApart has no table and passes its layout as a function.
class TestScreens final : public QObject {
    Q_OBJECT
private slots:
    void fitInside_data();
    void fitInside();
    void smallestApart();
    void clearOf_data();
    void clearOf();
};

void TestScreens::fitInside_data()
{
    QTest::addColumn<QRect>("wanted");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QList<QRect>>("areas");
    QTest::addColumn<QRect>("expected");

    const QList<QRect> one{{0, 0, 1280, 770}};
    // The two areas meet at x = 1280, and the right one is 200 pixels shorter.
    const QList<QRect> pair{{0, 0, 1280, 800}, {1280, 0, 1024, 600}};
    QTest::newRow("whole on the screen") << QRect(100, 50, 509, 556) << QSize(498, 379) << one
                                         << QRect(100, 50, 509, 556);
    QTest::newRow("touching the edges") << QRect(771, 214, 509, 556) << QSize() << one << QRect(771, 214, 509, 556);
    // The right edge would be at 960 + 509 = 1469, so x moves back to 1280 - 509 = 771 and the
    // size is kept.
    QTest::newRow("past the right edge") << QRect(960, 0, 509, 556) << QSize() << one << QRect(771, 0, 509, 556);
    QTest::newRow("above and left") << QRect(-300, -40, 509, 556) << QSize() << one << QRect(0, 0, 509, 556);
    // The height is cut from 834 to 770, still above the minimum of 568. The width fits, so only x
    // changes, to 1280 - 764 = 516.
    QTest::newRow("taller than the screen")
        << QRect(643, 0, 764, 834) << QSize(747, 568) << one << QRect(516, 0, 764, 770);
    QTest::newRow("minimum larger than the screen")
        << QRect(0, 0, 1018, 1112) << QSize(996, 1200) << one << QRect(0, 0, 1018, 770);
    // 280 pixels of the width lie on the left area and 229 on the right, so the left one wins.
    QTest::newRow("across the seam, more on the left")
        << QRect(1000, 100, 509, 556) << QSize() << pair << QRect(771, 100, 509, 556);
    // Only 80 pixels lie on the left here against 429 on the right. The shorter area also pulls y
    // up to 600 - 556 = 44.
    QTest::newRow("across the seam, more on the right")
        << QRect(1200, 100, 509, 556) << QSize() << pair << QRect(1280, 44, 509, 556);
    // Nothing overlaps, so the nearest area is used: x = 2304 - 509 = 1795 and y = 44.
    QTest::newRow("off every screen, nearest the small one")
        << QRect(3000, 900, 509, 556) << QSize() << pair << QRect(1795, 44, 509, 556);
    QTest::newRow("too tall for the small screen it is on")
        << QRect(1500, 0, 509, 700) << QSize(100, 100) << pair << QRect(1500, 0, 509, 600);
    QTest::newRow("no screens") << QRect(5, 5, 10, 10) << QSize() << QList<QRect>{} << QRect(5, 5, 10, 10);
}

void TestScreens::fitInside()
{
    QFETCH(QRect, wanted);
    QFETCH(QSize, minimum);
    QFETCH(QList<QRect>, areas);
    QFETCH(QRect, expected);
    QCOMPARE(platform::fitInside(wanted, minimum, areas), expected);
}

void TestScreens::smallestApart()
{
    // Two boxes side by side in a row that shrinks: they meet at 100 pixels
    // and cross below; a third lies over the first by design and stays so.
    const auto layout = [](const QSize &size) -> std::optional<QList<QRect>> {
        // An empty result means that no layout exists at this size, which sets the lower limit of
        // 40 for the height.
        if (size.height() < 40)
            return std::nullopt;
        // At width 100 the second box starts at 50, just where the first ends. At 99 it starts at
        // 49 and they overlap by one pixel.
        const int half = size.width() / 2;
        return QList<QRect>{QRect(0, 0, 50, 20), QRect(half, 0, 50, 20), QRect(10, 10, 10, 10)};
    };
    QCOMPARE(platform::smallestApart(QSize(300, 200), layout), QSize(100, 40));
}

void TestScreens::clearOf_data()
{
    // A 100 x 50 window in an 800 x 600 room.
    QTest::addColumn<QPoint>("wanted");
    QTest::addColumn<QList<QRect>>("taken");
    QTest::addColumn<QPoint>("place");
    QTest::newRow("nothing in the way") << QPoint(10, 10) << QList<QRect>{QRect(300, 300, 50, 50)} << QPoint(10, 10);
    QTest::newRow("touching is no overlap") << QPoint(0, 0) << QList<QRect>{QRect(100, 0, 50, 50)} << QPoint(0, 0);
    QTest::newRow("beside, at its height") << QPoint(10, 20) << QList<QRect>{QRect(0, 0, 200, 300)} << QPoint(200, 20);
    // The taken area ends at 800, the room's right edge, so the window goes below it at y = 300
    // and keeps its x.
    QTest::newRow("no room right: below")
        << QPoint(700, 20) << QList<QRect>{QRect(650, 0, 150, 300)} << QPoint(700, 300);
    // y is first limited to 600 - 50 = 550. That still overlaps the taken area, so the window
    // moves right to x = 400.
    QTest::newRow("slid into the room") << QPoint(0, 580) << QList<QRect>{QRect(0, 500, 400, 100)} << QPoint(400, 550);
    // (200, 0) would be clear as well, but (0, 50) is only 50 pixels away instead of 200.
    QTest::newRow("clear of two") << QPoint(0, 0) << QList<QRect>{QRect(0, 0, 100, 50), QRect(100, 0, 100, 50)}
                                  << QPoint(0, 50);
    // With no free place at all, the wanted point comes back unchanged.
    QTest::newRow("no room anywhere") << QPoint(5, 5) << QList<QRect>{QRect(0, 0, 800, 600)} << QPoint(5, 5);
}

void TestScreens::clearOf()
{
    QFETCH(QPoint, wanted);
    QFETCH(QList<QRect>, taken);
    QFETCH(QPoint, place);
    QCOMPARE(platform::clearOf(wanted, QSize(100, 50), taken, QRect(0, 0, 800, 600)), place);
}

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
