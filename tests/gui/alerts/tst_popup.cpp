// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/alerts/info1.h"
#include "core/common/AppState.h"
#include "gui/platform/Twips.h"
#include "support/WindowSupport.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QWindow>

using platform::Twips::fromPixelsX;
using platform::Twips::fromPixelsY;

namespace {

// Tests the info1 pop-up on its own: its design, text, drags, closing and pin, and
// Module1::SetTopmost on a plain window. Before each test init builds and shows a new pop-up at
// this place over settings put back to their defaults, and cleanup deletes it if it still exists.
// Mouse input is sent to the native window, and the outcome is read from the pop-up's position,
// its visible controls and state.settings. The place stored at closing is in twips, so tests
// convert pixel positions before comparing.
const QPoint startPlace(200, 150);

// Mouse events go through the window, as the window system delivers them,
// so that Qt picks the receiving control itself.
void press(info1 *p, Qt::MouseButton button, const QPoint &at)
{
    QTest::mousePress(p->windowHandle(), button, {}, at);
}

void release(info1 *p, Qt::MouseButton button, const QPoint &at)
{
    QTest::mouseRelease(p->windowHandle(), button, {}, at);
}

// Moves the pointer to a place on the screen; the window may have moved
// under it since the press.
void pointerTo(info1 *p, const QPoint &global)
{
    QTest::mouseMove(p->windowHandle(), p->windowHandle()->mapFromGlobal(global));
}

// The pop-up's controls, by their names.
QLabel *image(const QWidget *p, const char *name)
{
    return testsupport::control<QLabel>(p, QLatin1String(name));
}

QPlainTextEdit *text1(const QWidget *p)
{
    return testsupport::control<QPlainTextEdit>(p, QStringLiteral("Text1"));
}

// The result is in the parent's coordinates, so for a control lying directly on the pop-up it can
// be used as a point in the window.
QPoint centreOf(const QWidget *w)
{
    return w->geometry().center();
}

// A window that was never shown has no native handle. setTopmost has such rows, so a missing
// handle is accepted here and the widget's own flags decide.
bool onTop(const QWidget *w)
{
    return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)
        && (!w->windowHandle() || w->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

} // namespace

class TestPopup final : public QObject {
    Q_OBJECT

    common::AppState state;
    // Becomes null by itself when the pop-up is destroyed. That is how the tests notice an
    // unloading, and why cleanup can delete it in either case.
    QPointer<info1> p;

private slots:
    void init()
    {
        // The state object is shared by all tests, so the settings that one test changed are put
        // back before the next.
        state.settings = Module1::Settings();
        // A mark that shows whether an unloading stored the place.
        state.settings.popupLeft = -1;
        // No test puts the pop-up where its place would be stored as -1, so finding -1 afterwards
        // means nothing was stored.
        state.settings.popupTop = -1;
        p = new info1(state);
        p->move(startPlace);
        p->show();
        // Mouse events are delivered through the native window, which has to be on the screen
        // before a test sends any.
        QVERIFY(QTest::qWaitForWindowExposed(p));
    }
    void cleanup() { delete p; }

    void design()
    {
        QCOMPARE(p->size(), QSize(platform::Twips::toPixelsX(3750), platform::Twips::toPixelsY(1680)));
        QVERIFY(p->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(p->windowType(), Qt::Tool); // no taskbar entry
        QCOMPARE(p->palette().color(QPalette::Window), QColor(247, 235, 249));
        QCOMPARE(text1(p)->palette().color(QPalette::Base), QColor(247, 235, 249));
        QCOMPARE(text1(p)->palette().color(QPalette::Text), QColor(128, 0, 128));
        QCOMPARE(text1(p)->frameShape(), QFrame::NoFrame);
        QCOMPARE(text1(p)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

        // Positions and sizes are in twips, relative to the pop-up. Image2 and Image10 share one
        // rectangle, as do Image3 and Image9: each pair is one button with two looks, of which one
        // is visible at a time.
        const struct {
            QWidget *control;
            int left, top, width, height;
            bool visible;
        } design[] = {
            {text1(p), 720, 60, 2940, 1560, true},
            {image(p, "Image1"), 0, 0, 675, 1680, true},
            {image(p, "Image2"), 15, 1500, 180, 180, true},
            {image(p, "Image10"), 15, 1500, 180, 180, false},
            {image(p, "Image3"), 480, 1500, 180, 180, false},
            {image(p, "Image9"), 480, 1500, 180, 180, true},
        };
        for (const auto &d : design) {
            QCOMPARE(d.control->geometry(), platform::Twips::toPixels(d.left, d.top, d.width, d.height));
            QCOMPARE(d.control->isVisible(), d.visible);
            // The pictures carry no text, so the accessible name is what a screen reader has to go
            // by.
            QVERIFY2(!d.control->accessibleName().isEmpty(), qPrintable(d.control->objectName()));
        }
        QCOMPARE(image(p, "Image3")->toolTip(), QStringLiteral("ustaw (zawsze na wierzchu)"));
        QCOMPARE(image(p, "Image9")->toolTip(), QString::fromUtf8("usuń (zawsze na wierzchu)"));
        QCOMPARE(image(p, "Image1")->cursor().shape(), Qt::SizeAllCursor);
        QCOMPARE(p->cursor().shape(), Qt::ArrowCursor);
        // Each picture is drawn, and the two looks of each button differ.
        for (const char *name : {"Image1", "Image2", "Image10", "Image3", "Image9"})
            QVERIFY2(!image(p, name)->pixmap().isNull(), name);
        // Compared as images, since QPixmap has no comparison of its own.
        QVERIFY(image(p, "Image2")->pixmap().toImage() != image(p, "Image10")->pixmap().toImage());
        QVERIFY(image(p, "Image3")->pixmap().toImage() != image(p, "Image9")->pixmap().toImage());
    }

    void reminderTextIsShownWithItsLineBreaks()
    {
        p->showReminder(QString::fromUtf8("Zadzwoń do Ani\r\no 10:00"), startPlace, state.settings.popupOnTop);
        QCOMPARE(text1(p)->toPlainText(), QString::fromUtf8("Zadzwoń do Ani\no 10:00"));
        // CR LF has to count as one line break; taken as two, it would put an empty line between
        // the halves and give three blocks.
        QCOMPARE(text1(p)->document()->blockCount(), 2);
    }

    void languageTooltipNamesThePin()
    {
        // Passing false selects the English captions; the Polish ones in design() are what a new
        // pop-up starts with.
        p->writeCaptions(false);
        QCOMPARE(image(p, "Image3")->toolTip(), QStringLiteral("always on top"));
        QCOMPARE(image(p, "Image3")->accessibleName(), QStringLiteral("always on top"));
    }

    void stripDragMovesContinuously()
    {
        const QPoint grab(20, 60);
        // The grab point's place on the screen, taken once before the window moves. Later pointer
        // positions are measured from it.
        const QPoint g0 = p->mapToGlobal(grab);
        press(p, Qt::LeftButton, grab);
        pointerTo(p, g0 + QPoint(30, 20));
        QCOMPARE(p->pos(), startPlace + QPoint(30, 20));
        // Offsets count from the press, not from the last move: the pop-up goes to (245, 140),
        // where adding both moves would give (275, 160).
        pointerTo(p, g0 + QPoint(45, -10));
        QCOMPARE(p->pos(), startPlace + QPoint(45, -10));
        // The window has moved since the press, so the release point is mapped anew. A release
        // away from the pointer's last place could shift the pop-up once more.
        release(p, Qt::LeftButton, p->windowHandle()->mapFromGlobal(g0 + QPoint(45, -10)));
        QCOMPARE(p->pos(), startPlace + QPoint(45, -10));
    }

    void backgroundDragMovesOnRelease()
    {
        const QPoint grab(150, 110); // below Text1
        // Makes sure the point is bare background; a control there would take the press and the
        // test would check something else.
        QCOMPARE(p->childAt(grab), nullptr);
        const QPoint g0 = p->mapToGlobal(grab);
        press(p, Qt::LeftButton, grab);
        pointerTo(p, g0 + QPoint(60, 40));
        // Unlike the strip, the background leaves the window in place until the button goes up.
        // The release then moves it by the whole offset, from (200, 150) to (260, 190).
        QCOMPARE(p->pos(), startPlace);
        release(p, Qt::LeftButton, p->windowHandle()->mapFromGlobal(g0 + QPoint(60, 40)));
        QCOMPARE(p->pos(), startPlace + QPoint(60, 40));
    }

    void dragsThatDoNothing_data()
    {
        QTest::addColumn<QPoint>("grab");
        QTest::addColumn<QList<Qt::MouseButton>>("buttons");
        const QPoint strip(20, 60), background(150, 110);
        QTest::newRow("strip, right button") << strip << QList{Qt::RightButton};
        QTest::newRow("strip, middle button") << strip << QList{Qt::MiddleButton};
        // A drag needs the left button alone: a right button pressed before or after it, while
        // both are held, stops the window from following.
        QTest::newRow("strip, left and right") << strip << QList{Qt::LeftButton, Qt::RightButton};
        QTest::newRow("strip, right and left") << strip << QList{Qt::RightButton, Qt::LeftButton};
        QTest::newRow("background, right button") << background << QList{Qt::RightButton};
    }
    void dragsThatDoNothing()
    {
        QFETCH(QPoint, grab);
        QFETCH(QList<Qt::MouseButton>, buttons);
        const QPoint g0 = p->mapToGlobal(grab);
        for (Qt::MouseButton b : buttons)
            press(p, b, grab);
        pointerTo(p, g0 + QPoint(30, 20));
        pointerTo(p, g0 + QPoint(50, 35));
        QCOMPARE(p->pos(), startPlace);
        // The last button pressed goes up first, then the others.
        for (auto b = buttons.crbegin(); b != buttons.crend(); ++b)
            release(p, *b, grab + QPoint(50, 35));
        QCOMPARE(p->pos(), startPlace);
        // A button that does not drag must not close the pop-up either.
        QVERIFY(p->isVisible());
    }

    void closeButton_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("closes");
        QTest::newRow("left") << Qt::LeftButton << true;
        QTest::newRow("right") << Qt::RightButton << false;
        QTest::newRow("middle") << Qt::MiddleButton << false;
    }
    void closeButton()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, closes);
        // Moved off the starting place, so that the stored values must come from where the window
        // is at closing.
        p->move(startPlace + QPoint(17, 9));
        const QPoint place = p->pos();
        const QPoint at = centreOf(image(p, "Image2"));
        press(p, button, at);
        // Checked between press and release: the left button swaps in the pressed look while it is
        // held, the others leave the picture alone.
        QCOMPARE(image(p, "Image10")->isVisible(), closes); // the pressed look
        QCOMPARE(image(p, "Image2")->isVisible(), !closes);
        release(p, button, at);
        if (closes) {
            // Polled, as the pop-up may be destroyed only once the event loop runs again. From
            // here on p is null, which is why place was read earlier.
            QTRY_VERIFY(p.isNull());
            QCOMPARE(state.settings.popupLeft, fromPixelsX(place.x()));
            QCOMPARE(state.settings.popupTop, fromPixelsY(place.y()));
        } else {
            QVERIFY(p->isVisible());
            QVERIFY(image(p, "Image2")->isVisible());
            QVERIFY(!image(p, "Image10")->isVisible());
            // Still the mark set by init, so a press with another button has not stored the place.
            QCOMPARE(state.settings.popupLeft, -1);
        }
    }

    void everyUnloadingStoresThePlace_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Escape") << true;
        QTest::newRow("closed by the window system") << false;
    }
    void everyUnloadingStoresThePlace()
    {
        QFETCH(bool, byKey);
        // From (200, 150) to (150, 183), read back before the closing destroys the window.
        p->move(startPlace + QPoint(-50, 33));
        const QPoint place = p->pos();
        if (byKey)
            QTest::keyClick(text1(p), Qt::Key_Escape);
        else
            p->close();
        QTRY_VERIFY(p.isNull());
        QCOMPARE(state.settings.popupLeft, fromPixelsX(place.x()));
        QCOMPARE(state.settings.popupTop, fromPixelsY(place.y()));
    }

    void pinButtons()
    {
        // Matches the look a new pop-up starts with, Image9, so the first left click is the one
        // that unpins.
        state.settings.popupOnTop = -1;
        const QPoint at = centreOf(image(p, "Image9"));
        QTest::mouseClick(p->windowHandle(), Qt::RightButton, {}, at);
        QCOMPARE(state.settings.popupOnTop, qint16(-1));
        QVERIFY(image(p, "Image9")->isVisible());

        // Stores 0, takes the window off the top and brings Image3 forward in the same rectangle.
        QTest::mouseClick(p->windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(state.settings.popupOnTop, qint16(0));
        QVERIFY(!onTop(p));
        QVERIFY(image(p, "Image3")->isVisible());
        QVERIFY(!image(p, "Image9")->isVisible());

        // The same point now hits Image3, so a second click there pins again and stores -1.
        QTest::mouseClick(p->windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(state.settings.popupOnTop, qint16(-1));
        QVERIFY(onTop(p));
        QVERIFY(image(p, "Image9")->isVisible());
        QVERIFY(!image(p, "Image3")->isVisible());
        // Pinning changes neither place nor size, and nothing is unloaded.
        QVERIFY(p->isVisible());
        // Changing a widget's window flags in Qt hides it and may give it a new native window, so
        // being visible in the old place shows that it was properly brought back.
        QCOMPARE(p->geometry(), QRect(startPlace, p->size()));
        QCOMPARE(state.settings.popupLeft, -1);

        // A press that leaves the button before its release is no click.
        press(p, Qt::LeftButton, at);
        // This point lies outside the button. Had it counted as a click on Image9, the stored
        // value would have gone from -1 to 0.
        release(p, Qt::LeftButton, QPoint(100, 5));
        QCOMPARE(state.settings.popupOnTop, qint16(-1));
    }

    void setTopmost_data()
    {
        QTest::addColumn<qint16>("flag");
        QTest::addColumn<bool>("wasOnTop");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("onTopAfter");
        QTest::newRow("-1 pins") << qint16(-1) << false << true << true;
        QTest::newRow("-1 on a pinned window") << qint16(-1) << true << true << true;
        QTest::newRow("0 unpins") << qint16(0) << true << true << false;
        // Just -1 and 0 act. With other values the window keeps the flag it had and is not shown,
        // so -2 on a pinned window leaves it pinned.
        QTest::newRow("1 does nothing") << qint16(1) << false << false << false;
        QTest::newRow("-2 does nothing") << qint16(-2) << true << false << true;
        QTest::newRow("32767 does nothing") << qint16(32767) << false << false << false;
    }
    void setTopmost()
    {
        QFETCH(qint16, flag);
        QFETCH(bool, wasOnTop);
        QFETCH(bool, shown);
        QFETCH(bool, onTopAfter);
        // Has the same tool and frameless flags as the pop-up but none of its controls, and has
        // not been shown yet, so being visible afterwards is SetTopmost's work.
        QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        window.setWindowFlag(Qt::WindowStaysOnTopHint, wasOnTop);
        window.setGeometry(QRect(QPoint(60, 45), QSize(250, 112)));
        qint16 value = flag;
        Module1::SetTopmost(&window, value);
        // The flag is passed as a variable, so a change made to it by the call would show here.
        QCOMPARE(value, flag);
        QCOMPARE(window.isVisible(), shown);
        QCOMPARE(onTop(&window), onTopAfter);
        // The place and size set before the call have to survive the change of flags, in the rows
        // that show the window and in those that do not.
        QCOMPARE(window.geometry(), QRect(QPoint(60, 45), QSize(250, 112)));
        if (shown) {
            // Shown without being activated, and the window keeps its own
            // choice for later showings.
            QVERIFY(window.windowHandle()->property("_q_showWithoutActivating").toBool());
            // The property is on the native window for this showing, while the widget's own
            // attribute must be off afterwards; left on, it would keep later showings from
            // activating the window too.
            QVERIFY(!window.testAttribute(Qt::WA_ShowWithoutActivating));
        }
    }
};

QTEST_MAIN(TestPopup)
#include "tst_popup.moc"
