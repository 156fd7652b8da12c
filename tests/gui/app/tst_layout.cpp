// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/DesignPlaces.h"
#include "gui/app/LayoutRules.h"
#include "gui/app/Tray.h"
#include "gui/app/wexli.h"
#include "gui/platform/RichTextView.h"
#include "gui/platform/Twips.h"
#include "support/WindowSupport.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace testsupport;
using platform::Twips::fromPixelsX;
using platform::Twips::fromPixelsY;
using platform::Twips::toPixels;
using platform::Twips::toPixelsX;
using platform::Twips::toPixelsY;

namespace {

// A widget's place in twips, as the layout reads it.
QRect twips(const QWidget *w)
{
    const QRect g = w->geometry();
    return {fromPixelsX(g.x()), fromPixelsY(g.y()), fromPixelsX(g.width()), fromPixelsY(g.height())};
}

// Uses the outer frame, title bar and borders included, because the layout tests hand these outer
// sizes to layMainWindow as its width and height.
QSize frameTwips(const QWidget *w)
{
    return {fromPixelsX(w->frameGeometry().width()), fromPixelsY(w->frameGeometry().height())};
}

// Resizes so that the outer frame measures width x height twips.
void resizeFrame(QWidget *w, int width, int height)
{
    // QWidget::resize sets the size without the window frame, so the frame's share is measured
    // first and taken off. Without this the outer frame would come out too large by the title bar
    // and borders.
    const QSize margins = w->frameGeometry().size() - w->size();
    w->resize(toPixelsX(width) - margins.width(), toPixelsY(height) - margins.height());
    // The window system may apply a new size later than the call, so this polls until the frame
    // has it. Callers read child geometry straight afterwards and would otherwise see the old
    // layout.
    QTRY_COMPARE(w->frameGeometry().size(), QSize(toPixelsX(width), toPixelsY(height)));
}

// The main window's controls by their names.
QWidget *part(const QWidget *w, const QString &name, int index = -1)
{
    return control<QWidget>(w, name, index);
}

// Levels run from 1 to 3, as in the object names List(1) to List(3): main subjects, the subjects
// under them, and the descriptions that carry the notes.
QListWidget *list(const QWidget *w, int level)
{
    return control<QListWidget>(w, QStringLiteral("List"), level);
}

// Takes the direct children only, so all the places are in pixels relative to the window itself; a
// nested widget's geometry would be relative to its own parent. The map is keyed by object name,
// which is why nameless children are left out.
QMap<QString, QRect> placesOfAll(const wexli *w)
{
    QMap<QString, QRect> out;
    for (const QWidget *c : w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!c->objectName().isEmpty())
            out[c->objectName()] = c->geometry();
    return out;
}

} // namespace

// Works on two levels: the rules and tallerGrowsOnlyTheNoteArea tests call layMainWindow with
// plain numbers in twips, while the others build a real window and read its widgets back in
// pixels. The first kind compares exactly; the second mostly allows a pixel or two for rounding.
class TestLayout final : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row as well as before each plain test, so every window
    // is built with a tray probe that answers true, whatever desktop runs the tests.
    void init()
    {
        app::setTrayProbe([] { return true; });
    }
    // Takes the probe out again after each row by setting an empty function, so that none outlives
    // the test that set it.
    void cleanup() { app::setTrayProbe({}); }

    // Each row gives the outer size, the number of rules expected to run and the resulting places,
    // all in twips. The values must be streamed in the order of the addColumn calls. A count of 11
    // stands for a full run; the rows with fewer show which places keep their design values when
    // the run ends early.
    void rules_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("rules");
        QTest::addColumn<QRect>("list1");
        QTest::addColumn<QRect>("list2");
        QTest::addColumn<QRect>("list3");
        QTest::addColumn<QRect>("text3");
        QTest::addColumn<QRect>("autoButton");
        QTest::addColumn<QRect>("jezyk");
        QTest::addColumn<QRect>("label");
        QTest::addColumn<QRect>("teksty");
        // Traced for 7605 x 8340: a list is 7605 / 3 - 130 = 2405 wide, and the next one starts 60
        // after it, so 20 + 2405 + 60 = 2485. The Auto button ends 580 before the right edge (6065
        // + 960 = 7025) and jezyk 250 before it (7055 + 300 = 7355). The label ends 480 above the
        // bottom: 5135 + 2725 = 7860.
        QTest::newRow("start-up width") << 7605 << 8340 << 11 << QRect(20, 200, 2405, 3180)
                                        << QRect(2485, 200, 2405, 3180) << QRect(4950, 200, 2405, 4155)
                                        << QRect(4950, 4440, 2405, 285) << QRect(6065, 0, 960, 225)
                                        << QRect(7055, 0, 300, 200) << QRect(20, 5135, 7375, 2725)
                                        << QRect(160, 5185, 7215, 2655);
        // Even at this width the lists do not stay on their design places. They keep the width of
        // 2415, but the second moves from 2640 to 2495 and the third from 5160 to 4970, since the
        // gap between lists becomes 60.
        QTest::newRow("design width") << 7635 << 8340 << 11 << QRect(20, 200, 2415, 3180)
                                      << QRect(2495, 200, 2415, 3180) << QRect(4970, 200, 2415, 4155)
                                      << QRect(4970, 4440, 2415, 285) << QRect(6095, 0, 960, 225)
                                      << QRect(7085, 0, 300, 200) << QRect(20, 5135, 7405, 2725)
                                      << QRect(160, 5185, 7245, 2655);
        // Pins the rounding: 7607 / 3 is about 2535.67, which rounds to 2536 and gives lists of
        // 2406. Truncating would give 2405 and shift the second and third lists as well.
        QTest::newRow("width not divisible by three")
            << 7607 << 8340 << 11 << QRect(20, 200, 2406, 3180) << QRect(2486, 200, 2406, 3180)
            << QRect(4952, 200, 2406, 4155) << QRect(4952, 4440, 2406, 285) << QRect(6067, 0, 960, 225)
            << QRect(7057, 0, 300, 200) << QRect(20, 5135, 7377, 2725) << QRect(160, 5185, 7217, 2655);
        QTest::newRow("wider") << 9000 << 8340 << 11 << QRect(20, 200, 2870, 3180) << QRect(2950, 200, 2870, 3180)
                               << QRect(5880, 200, 2870, 4155) << QRect(5880, 4440, 2870, 285)
                               << QRect(7460, 0, 960, 225) << QRect(8450, 0, 300, 200) << QRect(20, 5135, 8770, 2725)
                               << QRect(160, 5185, 8610, 2655);
        // Only the heights of the label and teksty differ from the start-up row, each by the added
        // 12000 - 8340 = 3660: 2725 becomes 6385 and 2655 becomes 6315.
        QTest::newRow("taller") << 7605 << 12000 << 11 << QRect(20, 200, 2405, 3180) << QRect(2485, 200, 2405, 3180)
                                << QRect(4950, 200, 2405, 4155) << QRect(4950, 4440, 2405, 285)
                                << QRect(6065, 0, 960, 225) << QRect(7055, 0, 300, 200) << QRect(20, 5135, 7375, 6385)
                                << QRect(160, 5185, 7215, 6315);
        // A rule that would give a control a negative size ends the run there.
        QTest::newRow("too low for the note")
            << 7605 << 5500 << 9 << QRect(20, 200, 2405, 3180) << QRect(2485, 200, 2405, 3180)
            << QRect(4950, 200, 2405, 4155) << QRect(4950, 4440, 2405, 285) << QRect(6065, 0, 960, 225)
            << QRect(7055, 0, 300, 200) << QRect(20, 5135, 7375, 3120) << QRect(240, 5280, 7185, 2985);
        // The lists still fit, at 500 - 130 = 370 each, but the run ends after 7 rules. The label
        // already has its new width of 1500 - 230 = 1270 while its corner is still the design's
        // (15, 5160), so the width is set before the position. A negative x, as for the Auto
        // button, does not end the run; only a negative size does.
        QTest::newRow("too narrow for the search boxes")
            << 1500 << 8340 << 7 << QRect(20, 200, 370, 3180) << QRect(450, 200, 370, 3180)
            << QRect(880, 200, 370, 4155) << QRect(880, 4440, 370, 285) << QRect(-40, 0, 960, 225)
            << QRect(950, 0, 300, 200) << QRect(15, 5160, 1270, 3120) << QRect(240, 5280, 7185, 2985);
        // A list would be 100 - 130 = -30 wide, so the lists and text boxes keep their design
        // places. The three rules before that have run: the label is 300 - 230 = 70 wide, and the
        // Auto button and jezyk have moved with the right edge.
        QTest::newRow("too narrow for the lists")
            << 300 << 8340 << 3 << QRect(20, 200, 2415, 3180) << QRect(2640, 200, 2415, 3180)
            << QRect(5160, 200, 2415, 4155) << QRect(5160, 4440, 2415, 285) << QRect(-1240, 0, 960, 225)
            << QRect(-250, 0, 300, 200) << QRect(15, 5160, 70, 3120) << QRect(240, 5280, 7185, 2985);
        // The label's width would be 200 - 230 = -30, which stops the very first rule. The
        // expected places are therefore the untouched design places, and the other rows can be
        // read against them.
        QTest::newRow("too narrow for anything")
            << 200 << 8340 << 0 << QRect(20, 200, 2415, 3180) << QRect(2640, 200, 2415, 3180)
            << QRect(5160, 200, 2415, 4155) << QRect(5160, 4440, 2415, 285) << QRect(6200, 0, 960, 225)
            << QRect(7245, 0, 300, 200) << QRect(15, 5160, 7575, 3120) << QRect(240, 5280, 7185, 2985);
    }
    // QTEST compares a value with the column of that name in the current row, so only the two
    // inputs need a QFETCH. Each run starts from the design places, not from the result of an
    // earlier row.
    void rules()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        const app::LaidOut out = app::layMainWindow(width, height, app::DesignPlaces::mainPlaces());
        QTEST(out.rules, "rules");
        QTEST(out.places.list[1], "list1");
        QTEST(out.places.list[2], "list2");
        QTEST(out.places.list[3], "list3");
        QTEST(out.places.text[3], "text3");
        QTEST(out.places.autoButton, "autoButton");
        QTEST(out.places.jezyk, "jezyk");
        QTEST(out.places.label, "label");
        QTEST(out.places.teksty, "teksty");
        // The rows under each list follow it, and a second run changes nothing.
        if (out.rules == 11) {
            // Index 0 is left alone: the lists and their rows are numbered from 1. The dodaj
            // buttons and headings share the list's left edge, and the usun buttons share its
            // right edge.
            for (int i = 1; i <= 3; ++i) {
                QCOMPARE(out.places.dodaj[i].x(), out.places.list[i].x());
                QCOMPARE(out.places.usun[i].x() + out.places.usun[i].width(),
                         out.places.list[i].x() + out.places.list[i].width());
                QCOMPARE(out.places.heading[i].x(), out.places.list[i].x());
            }
            QCOMPARE(out.places.text2.x() + out.places.text2.width() + 80, out.places.text[3].x());
            // Feeding the result back in must give the same places. A rule that added to a
            // position instead of setting it from the window size would drift a little further
            // with each resize.
            QCOMPARE(app::layMainWindow(width, height, out.places).places, out.places);
        }
        // The panel is always 1905 x 855 at y 600, centred over the third list. At the start-up
        // width that is 4950 + (2405 - 1905) / 2 = 5200. This is checked for the shortened runs
        // too, where the list may still be on its design place.
        QCOMPARE(app::autoPanelPlace(out.places),
                 QRect(out.places.list[3].x() + qRound((out.places.list[3].width() - 1905) / 2.0), 600, 1905, 855));
    }

    void tallerGrowsOnlyTheNoteArea_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("start-up width") << 7605;
        QTest::newRow("wide") << 12000;
    }
    void tallerGrowsOnlyTheNoteArea()
    {
        QFETCH(int, width);
        const app::MainPlaces low = app::layMainWindow(width, 8340, app::DesignPlaces::mainPlaces()).places;
        // The steps include 1 and 15 twips to show that the calculation itself rounds no height to
        // pixels: one twip more in the window must be one twip more in the label and in teksty.
        for (int extra : {1, 15, 900, 20000}) {
            app::MainPlaces high = app::layMainWindow(width, 8340 + extra, app::DesignPlaces::mainPlaces()).places;
            QCOMPARE(high.label.height(), low.label.height() + extra);
            QCOMPARE(high.teksty.height(), low.teksty.height() + extra);
            // With the two expected differences set back, one comparison covers all the other
            // places, including any that are added to MainPlaces later and take part in its
            // equality.
            high.label.setHeight(low.label.height());
            high.teksty.setHeight(low.teksty.height());
            QCOMPARE(high, low);
        }
    }

    // The real window: lists in equal thirds, the note area 480 twips above
    // the outer bottom edge, whatever the size.
    void windowFollowsItsSize_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // A width of 0 means no resize, so this row checks the size the program gives itself at
        // the start.
        QTest::newRow("start-up") << 0 << 0;
        QTest::newRow("wider") << 10500 << 8340;
        QTest::newRow("taller") << 7605 << 11000;
    }
    void windowFollowsItsSize()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        DataFolder data;
        auto w = startProgram();
        QVERIFY(w);
        if (width)
            resizeFrame(w.get(), width, height);
        const QSize frame = frameTwips(w.get());
        // The same width formula as in the rules table, here fed with the real frame: a frame of
        // 10500 gives 3500 - 130 = 3370. The frame is read back after the resize because its size
        // in whole pixels may not be exactly the twips asked for.
        const int third = qRound(frame.width() / 3.0) - 130;
        // One pixel in twips, rounded up, is the tolerance for a single value read back from the
        // screen. Checks that combine two such readings allow two pixels.
        const int pixel = qCeil(platform::Twips::perPixelX());
        for (int i = 1; i <= 3; ++i) {
            QVERIFY(qAbs(twips(list(w.get(), i)).width() - third) <= pixel);
            QCOMPARE(part(w.get(), QStringLiteral("Text"), i)->x(), list(w.get(), i)->x());
            QCOMPARE(part(w.get(), QStringLiteral("Text"), i)->width(), list(w.get(), i)->width());
            if (i > 1)
                QVERIFY(qAbs(twips(list(w.get(), i)).x() - (twips(list(w.get(), i - 1)).x() + third + 60))
                        <= 2 * pixel);
        }
        // QRect::right() is x + width - 1, so 1 is added to get the true edge; the same holds for
        // bottom() below.
        QVERIFY(qAbs(fromPixelsX(part(w.get(), QStringLiteral("Auto"))->geometry().right() + 1) - (frame.width() - 580))
                <= pixel);
        QVERIFY(
            qAbs(fromPixelsX(part(w.get(), QStringLiteral("jezyk"))->geometry().right() + 1) - (frame.width() - 250))
            <= pixel);
        // Child positions count from the top of the client area, but the 480 twips count from the
        // outer bottom edge. Adding the title bar's height brings the label's bottom into frame
        // coordinates, and the gap then includes the bottom border.
        const int titleBar = w->geometry().y() - w->frameGeometry().y();
        const int gap =
            w->frameGeometry().height() - titleBar - (part(w.get(), QStringLiteral("Label"))->geometry().bottom() + 1);
        QVERIFY2(qAbs(fromPixelsY(gap) - 480) <= 2 * pixel, qPrintable(QString::number(gap)));
        QVERIFY(part(w.get(), QStringLiteral("Label"))
                    ->geometry()
                    .contains(part(w.get(), QStringLiteral("teksty"))->geometry()));
        // The AutoStart panel stands centred over the descriptions.
        QVERIFY(qAbs(part(w.get(), QStringLiteral("AutoA"))->geometry().center().x()
                     - list(w.get(), 3)->geometry().center().x())
                <= 1);
    }

    void tallerWindowGrowsOnlyTheNoteArea()
    {
        DataFolder data;
        auto w = startProgram();
        QVERIFY(w);
        QMap<QString, QRect> before = placesOfAll(w.get());
        const int labelHeight = part(w.get(), QStringLiteral("Label"))->height(),
                  textHeight = part(w.get(), QStringLiteral("teksty"))->height();
        resizeFrame(w.get(), frameTwips(w.get()).width(), frameTwips(w.get()).height() + 3000);
        QMap<QString, QRect> after = placesOfAll(w.get());
        QCOMPARE(part(w.get(), QStringLiteral("Label"))->height() - labelHeight, toPixelsY(3000));
        QCOMPARE(part(w.get(), QStringLiteral("teksty"))->height() - textHeight, toPixelsY(3000));
        // The two controls that may grow are taken out of both maps, so the comparison proves that
        // no other named child has moved, changed size, appeared or gone.
        before.remove(QStringLiteral("Label"));
        before.remove(QStringLiteral("teksty"));
        after.remove(QStringLiteral("Label"));
        after.remove(QStringLiteral("teksty"));
        QCOMPARE(after, before);
    }

    void firstShowSelectsTheFirstMainSubject()
    {
        DataFolder data;
        // The rows must be in the database before startProgram reads it. The keys (7, 70, 700)
        // differ from the row positions 0 to 2, so mistaking one for the other would show up. In
        // lista2 and lista3 the second value is the key of the parent row.
        execSql(data.file(QStringLiteral("wexli.db")),
                QStringLiteral("insert into lista1 values (7, 'pierwszy'), (8, 'drugi'), (9, 'trzeci');"
                               "insert into lista2 values (70, 7, 'pod'), (80, 8, 'pod2'), (90, 9, 'pod3');"
                               "insert into lista3 values (700, 70, 'opis', 'pierwsza notatka'),"
                               " (800, 80, 'opis2', 'druga'), (900, 90, 'opis3', 'trzecia');"));
        MessageBoxRecorder boxes;
        auto w = startProgram();
        QVERIFY(w);
        QCOMPARE(list(w.get(), 1)->currentRow(), 0);
        QCOMPARE(w->focusWidget(), list(w.get(), 1));
        // The selection runs down to the first note text.
        QCOMPARE(list(w.get(), 3)->currentItem()->text(), QStringLiteral("opis"));
        QCOMPARE(control<platform::RichTextView>(w.get(), QStringLiteral("teksty"))->toPlainText(),
                 QStringLiteral("pierwsza notatka"));
        click(list(w.get(), 1), 2);
        // Narrower than designed, but not below the window's smallest size.
        for (int width : {9000, 7500, 12000})
            resizeFrame(w.get(), width, 9000);
        // The selection moved to the third row must survive the resizes. If a later layout run
        // selected the first row again, as the first show does, this would be 0 and the note would
        // be the first one.
        QCOMPARE(list(w.get(), 1)->currentRow(), 2);
        QCOMPARE(control<platform::RichTextView>(w.get(), QStringLiteral("teksty"))->toPlainText(),
                 QStringLiteral("trzecia"));
        QCOMPARE(boxes.texts, QStringList());
    }

    void emptyMainListStopsSilently()
    {
        MessageBoxRecorder boxes;
        wexli w; // never started: List(1) is empty
        // Taken before the window is shown, as the reference for the check that the panel has
        // stayed put.
        const QRect panel = part(&w, QStringLiteral("AutoA"))->geometry();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        resizeFrame(&w, 9000, 9000); // a run while the window is shown
        const app::MainPlaces laid =
            app::layMainWindow(frameTwips(&w).width(), frameTwips(&w).height(), app::DesignPlaces::mainPlaces()).places;
        // Places are read back from whole pixels, so allow a pixel either way.
        const QRect expected = toPixels(laid.teksty.x(), laid.teksty.y(), laid.teksty.width(), laid.teksty.height());
        const QRect actual = part(&w, QStringLiteral("teksty"))->geometry();
        for (auto [a, b] : {std::pair{actual.x(), expected.x()},
                            {actual.y(), expected.y()},
                            {actual.width(), expected.width()},
                            {actual.height(), expected.height()}})
            QVERIFY2(qAbs(a - b) <= 1, qPrintable(QStringLiteral("%1 %2").arg(a).arg(b)));
        QCOMPARE(part(&w, QStringLiteral("AutoA"))->geometry(), panel); // the last rule did not run
        QCOMPARE(list(&w, 1)->count(), 0);
        QCOMPARE(boxes.texts, QStringList());
    }

    void colours_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        QTest::addColumn<QColor>("colour");
        // Shared by the rows below, so a change of one shade here changes the expectation for each
        // control that uses it.
        const QColor window(255, 192, 128), list(192, 255, 255), button(255, 192, 192), text(0, 0, 128);
        QTest::newRow("window background") << "wexli" << int(QPalette::Window) << window;
        QTest::newRow("window text") << "wexli" << int(QPalette::WindowText) << text;
        // Lists and text boxes share the background but not the text colour: a name beginning with
        // L, such as List(1), expects (0, 0, 106), and the Text names expect (0, 0, 128).
        for (const char *name : {"List(1)", "List(3)", "Text(2)", "Text1", "Text2"}) {
            QTest::addRow("%s background", name) << name << int(QPalette::Base) << list;
            QTest::addRow("%s text", name) << name << int(QPalette::Text)
                                           << (QString::fromLatin1(name).startsWith(u'L') ? QColor(0, 0, 106) : text);
        }
        QTest::newRow("note frame") << "Label" << int(QPalette::Window) << list;
        QTest::newRow("heading text") << "Label1(2)" << int(QPalette::WindowText) << QColor(0, 0, 106);
        for (const char *name :
             {"dodaj(1)", "zmien(2)", "usun(3)", "zapisztekst(1)", "linki", "Przypom", "SzukajOpis", "SzukajTekst"})
            QTest::addRow("%s", name) << name << int(QPalette::Button) << button;
        for (const char *name : {"Auto", "jezyk", "CheckA"})
            QTest::addRow("%s", name) << name << int(QPalette::Button) << window;
        QTest::newRow("AutoA") << "AutoA" << int(QPalette::Window) << window;
        QTest::newRow("CheckA text") << "CheckA" << int(QPalette::WindowText) << QColor(128, 0, 128);
    }
    void colours()
    {
        QFETCH(QString, name);
        QFETCH(int, role);
        QFETCH(QColor, colour);
        DataFolder data;
        auto w = startProgram();
        QVERIFY(w);
        // The window is not its own child, so findChild could not return it; the name wexli is
        // matched separately.
        QWidget *c = name == QLatin1String("wexli") ? w.get() : w->findChild<QWidget *>(name);
        QVERIFY(c);
        QCOMPARE(c->palette().color(QPalette::ColorRole(role)), colour);
        // What the user sees of the window and the note frame.
        if (role == QPalette::Window && (c == w.get() || c == part(w.get(), QStringLiteral("Label")))) {
            const QImage shot = w->grab().toImage();
            // The points must lie on bare background. For the window that is just right of the
            // first heading; for the note frame it is 4 pixels inside its corner, left of teksty,
            // which in the start-up row begins 160 - 20 = 140 twips further right.
            const QPoint at = c == w.get()
                ? QPoint(part(w.get(), QStringLiteral("Label1"), 1)->geometry().right() + 3, 2)
                : part(w.get(), QStringLiteral("Label"))->geometry().topLeft() + QPoint(4, 4);
            QCOMPARE(shot.pixelColor(at), colour);
        }
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
