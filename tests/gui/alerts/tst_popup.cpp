#include "gui/alerts/info1.h"
#include "core/common/Module1.h"
#include "gui/platform/Twips.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QWindow>

using platform::Twips::fromPixelsX;
using platform::Twips::fromPixelsY;

namespace {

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

QPoint centreOf(const QWidget *w)
{
    return w->geometry().center();
}

bool onTop(const QWidget *w)
{
    return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
           (!w->windowHandle() || w->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

} // namespace

class TestPopup final : public QObject {
    Q_OBJECT

    QPointer<info1> p;

private slots:
    void init()
    {
        Module1::settings = Module1::Settings();
        // A mark that shows whether an unloading stored the place.
        Module1::settings.popupLeft = -1;
        Module1::settings.popupTop = -1;
        p = new info1();
        p->move(startPlace);
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p));
    }
    void cleanup() { delete p; }

    void design()
    {
        QCOMPARE(p->size(), QSize(platform::Twips::toPixelsX(3750), platform::Twips::toPixelsY(1680)));
        QVERIFY(p->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(p->windowType(), Qt::Tool); // no taskbar entry
        QCOMPARE(p->palette().color(QPalette::Window), QColor(247, 235, 249));
        QCOMPARE(p->Text1->palette().color(QPalette::Base), QColor(247, 235, 249));
        QCOMPARE(p->Text1->palette().color(QPalette::Text), QColor(128, 0, 128));
        QCOMPARE(p->Text1->frameShape(), QFrame::NoFrame);
        QCOMPARE(p->Text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

        const struct {
            QWidget *control;
            int left, top, width, height;
            bool visible;
        } design[] = {
            {p->Text1, 720, 60, 2940, 1560, true},  {p->Image1, 0, 0, 675, 1680, true},
            {p->Image2, 15, 1500, 180, 180, true},  {p->Image10, 15, 1500, 180, 180, false},
            {p->Image3, 480, 1500, 180, 180, false}, {p->Image9, 480, 1500, 180, 180, true},
        };
        for (const auto &d : design) {
            QCOMPARE(d.control->geometry(), platform::Twips::toPixels(d.left, d.top, d.width, d.height));
            QCOMPARE(d.control->isVisible(), d.visible);
            QVERIFY2(!d.control->accessibleName().isEmpty(), qPrintable(d.control->objectName()));
        }
        QCOMPARE(p->Image3->toolTip(), QStringLiteral("ustaw (zawsze na wierzchu)"));
        QCOMPARE(p->Image9->toolTip(), QString::fromUtf8("usuń (zawsze na wierzchu)"));
        QCOMPARE(p->Image1->cursor().shape(), Qt::SizeAllCursor);
        QCOMPARE(p->cursor().shape(), Qt::ArrowCursor);
        // Each picture is drawn, and the two looks of each button differ.
        for (const QLabel *image : {p->Image1, p->Image2, p->Image10, p->Image3, p->Image9})
            QVERIFY(!image->pixmap().isNull());
        QVERIFY(p->Image2->pixmap().toImage() != p->Image10->pixmap().toImage());
        QVERIFY(p->Image3->pixmap().toImage() != p->Image9->pixmap().toImage());
    }

    void reminderTextIsShownWithItsLineBreaks()
    {
        p->setReminderText(QString::fromUtf8("Zadzwoń do Ani\r\no 10:00"));
        QCOMPARE(p->Text1->toPlainText(), QString::fromUtf8("Zadzwoń do Ani\no 10:00"));
        QCOMPARE(p->Text1->document()->blockCount(), 2);
    }

    void languageTooltipNamesThePin()
    {
        p->Image3->setToolTip(QStringLiteral("always on top"));
        QCOMPARE(p->Image3->accessibleName(), QStringLiteral("always on top"));
    }

    void stripDragMovesContinuously()
    {
        const QPoint grab(20, 60);
        const QPoint g0 = p->mapToGlobal(grab);
        press(p, Qt::LeftButton, grab);
        pointerTo(p, g0 + QPoint(30, 20));
        QCOMPARE(p->pos(), startPlace + QPoint(30, 20));
        pointerTo(p, g0 + QPoint(45, -10));
        QCOMPARE(p->pos(), startPlace + QPoint(45, -10));
        release(p, Qt::LeftButton, p->windowHandle()->mapFromGlobal(g0 + QPoint(45, -10)));
        QCOMPARE(p->pos(), startPlace + QPoint(45, -10));
    }

    void backgroundDragMovesOnRelease()
    {
        const QPoint grab(150, 110); // below Text1
        QCOMPARE(p->childAt(grab), nullptr);
        const QPoint g0 = p->mapToGlobal(grab);
        press(p, Qt::LeftButton, grab);
        pointerTo(p, g0 + QPoint(60, 40));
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
        p->move(startPlace + QPoint(17, 9));
        const QPoint place = p->pos();
        const QPoint at = centreOf(p->Image2);
        press(p, button, at);
        QCOMPARE(p->Image10->isVisible(), closes); // the pressed look
        QCOMPARE(p->Image2->isVisible(), !closes);
        release(p, button, at);
        if (closes) {
            QTRY_VERIFY(p.isNull());
            QCOMPARE(Module1::settings.popupLeft, fromPixelsX(place.x()));
            QCOMPARE(Module1::settings.popupTop, fromPixelsY(place.y()));
        } else {
            QVERIFY(p->isVisible());
            QVERIFY(p->Image2->isVisible());
            QVERIFY(!p->Image10->isVisible());
            QCOMPARE(Module1::settings.popupLeft, -1);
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
        p->move(startPlace + QPoint(-50, 33));
        const QPoint place = p->pos();
        if (byKey)
            QTest::keyClick(p->Text1, Qt::Key_Escape);
        else
            p->close();
        QTRY_VERIFY(p.isNull());
        QCOMPARE(Module1::settings.popupLeft, fromPixelsX(place.x()));
        QCOMPARE(Module1::settings.popupTop, fromPixelsY(place.y()));
    }

    void pinButtons()
    {
        Module1::settings.popupOnTop = -1;
        const QPoint at = centreOf(p->Image9);
        QTest::mouseClick(p->windowHandle(), Qt::RightButton, {}, at);
        QCOMPARE(Module1::settings.popupOnTop, qint16(-1));
        QVERIFY(p->Image9->isVisible());

        QTest::mouseClick(p->windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(Module1::settings.popupOnTop, qint16(0));
        QVERIFY(!onTop(p));
        QVERIFY(p->Image3->isVisible());
        QVERIFY(!p->Image9->isVisible());

        QTest::mouseClick(p->windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(Module1::settings.popupOnTop, qint16(-1));
        QVERIFY(onTop(p));
        QVERIFY(p->Image9->isVisible());
        QVERIFY(!p->Image3->isVisible());
        // Pinning changes neither place nor size, and nothing is unloaded.
        QVERIFY(p->isVisible());
        QCOMPARE(p->geometry(), QRect(startPlace, p->size()));
        QCOMPARE(Module1::settings.popupLeft, -1);

        // A press that leaves the button before its release is no click.
        press(p, Qt::LeftButton, at);
        release(p, Qt::LeftButton, QPoint(100, 5));
        QCOMPARE(Module1::settings.popupOnTop, qint16(-1));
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
        QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        window.setWindowFlag(Qt::WindowStaysOnTopHint, wasOnTop);
        window.setGeometry(QRect(QPoint(60, 45), QSize(250, 112)));
        qint16 value = flag;
        Module1::SetTopmost(&window, value);
        QCOMPARE(value, flag);
        QCOMPARE(window.isVisible(), shown);
        QCOMPARE(onTop(&window), onTopAfter);
        QCOMPARE(window.geometry(), QRect(QPoint(60, 45), QSize(250, 112)));
        if (shown) {
            // Shown without being activated, and the window keeps its own
            // choice for later showings.
            QVERIFY(window.windowHandle()->property("_q_showWithoutActivating").toBool());
            QVERIFY(!window.testAttribute(Qt::WA_ShowWithoutActivating));
        }
    }
};

QTEST_MAIN(TestPopup)
#include "tst_popup.moc"
