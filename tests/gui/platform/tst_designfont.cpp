// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/DesignFont.h"
#include "gui/platform/Twips.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// A window in the design font with one control of the given kind.
struct Window {
    // Owns both controls as their parent, so the plain pointers below need no delete.
    QWidget window;
    QWidget *control = nullptr;
    QPushButton *neighbour = nullptr;

    Window(const QString &kind, const QString &caption, int widthTwips, int heightTwips)
    {
        // The controls get no font of their own and inherit this one, which is what the tests
        // compare them with.
        window.setFont(platform::designFont());
        if (kind == QLatin1String("button"))
            control = new QPushButton(caption, &window);
        else if (kind == QLatin1String("check box"))
            control = new QCheckBox(caption, &window);
        else
            control = new QLabel(caption, &window);
        platform::Twips::place(control, 0, 0, widthTwips, heightTwips);
        neighbour = new QPushButton(QStringLiteral("przypomnienia"), &window);
        // Starts at 600 twips, below the tested control. At 8.25 points the caption is 6.502 x
        // 8.25 = 53.6 points wide, about 1073 twips, so it cannot fit into 750 and has to be made
        // smaller when it is fitted.
        platform::Twips::place(neighbour, 0, 600, 750, 255);
    }
};

void setCaption(QWidget *control, const QString &text)
{
    // Push buttons and check boxes share QAbstractButton. Anything else is taken for a label
    // without a check, which holds for the three kinds Window creates.
    if (auto *b = qobject_cast<QAbstractButton *>(control))
        b->setText(text);
    else
        static_cast<QLabel *>(control)->setText(text);
}

} // namespace

class TestDesignFont final : public QObject {
    Q_OBJECT

private slots:
    // The face comes from the program itself, with the metrics it was chosen for.
    void bundledFace_data()
    {
        QTest::addColumn<bool>("bold");
        QTest::newRow("regular") << false;
        QTest::newRow("bold") << true;
    }
    void bundledFace()
    {
        QFETCH(bool, bold);
        const QFont font = platform::designFont(bold);
        // QFontInfo tells which face is really used; the QFont alone would just repeat the family
        // that was asked for.
        const QFontInfo info(font);
        QCOMPARE(info.family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(info.bold(), bold);
        QCOMPARE(font.pointSizeF(), 8.25);
        // Arial's widths: "przypomnienia" is 6.502 em.
        QFont measured = font;
        // With 1000 pixels to the em, widths read as thousandths of an em: 6.502 em is 6502, and
        // the tolerance of 10 is a hundredth of an em. Bold is switched off because the figure is
        // for the regular face.
        measured.setPixelSize(1000);
        measured.setBold(false);
        QVERIFY(qAbs(QFontMetricsF(measured).horizontalAdvance(QStringLiteral("przypomnienia")) - 6502) < 10);
    }

    void captionFitsOrStepsDown_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("smaller");
        QTest::newRow("button that fits") << "button"
                                          << "usuń" << 750 << 255 << false;
        QTest::newRow("button too narrow") << "button"
                                           << "przypomnienia" << 1000 << 255 << true;
        // Height alone can force a smaller font: two letters have plenty of room in 750 twips, but
        // 200 twips are just 10 points of height.
        QTest::newRow("button too low") << "button"
                                        << "OK" << 750 << 200 << true;
        QTest::newRow("check box that fits") << "check box"
                                             << "AutoStart" << 1020 << 255 << false;
        QTest::newRow("check box too narrow") << "check box"
                                              << "AutoStart" << 900 << 255 << true;
        QTest::newRow("label that fits") << "label"
                                         << "Second rate subjects" << 1995 << 255 << false;
        QTest::newRow("label too narrow") << "label"
                                          << "Second rate subjects" << 1200 << 255 << true;
        QTest::newRow("label too low") << "label"
                                       << "opis" << 1995 << 180 << true;
    }
    void captionFitsOrStepsDown()
    {
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, smaller);
        Window w(kind, caption, width, height);
        const QFont windowFont = w.window.font();
        // Asks the predicate first, while the control still has the window's font, so it is tested
        // apart from fitCaption().
        QCOMPARE(platform::captionFits(w.control, windowFont), !smaller);
        platform::fitCaption(w.control);
        const double points = w.control->font().pointSizeF();
        QVERIFY(platform::captionFits(w.control, w.control->font()));
        if (smaller) {
            QVERIFY(points < windowFont.pointSizeF());
            // The largest quarter-point size that fits: a step up no longer does.
            QFont up = w.control->font();
            // If 7 points were chosen, 7.25 must no longer fit. Without this step a font made much
            // too small would pass as well.
            up.setPointSizeF(points + 0.25);
            QVERIFY(!platform::captionFits(w.control, up));
            QCOMPARE(w.control->font().family(), windowFont.family());
        } else {
            QCOMPARE(w.control->font(), windowFont);
        }
        // That control alone: the window and a neighbour whose caption is
        // too long as well keep their font until they are fitted themselves.
        QCOMPARE(w.window.font(), windowFont);
        QCOMPARE(w.neighbour->font(), windowFont);
        platform::fitCaptions(&w.window);
        QVERIFY(w.neighbour->font().pointSizeF() < windowFont.pointSizeF());
        // fitCaptions() goes over the tested control a second time, and a size that was already
        // fitted must come out the same.
        QCOMPARE(w.control->font().pointSizeF(), points);

        // A caption that fits again takes the window's font again.
        setCaption(w.control, QStringLiteral("x"));
        // Text and room both change here, so the control must go back to the full size instead of
        // staying at the earlier reduced one.
        platform::Twips::place(w.control, 0, 0, 2000, 400);
        platform::fitCaption(w.control);
        QCOMPARE(w.control->font(), windowFont);
        // Qt sets this attribute on a widget with a font of its own. Equal fonts would not show
        // the difference; with the attribute cleared the control follows the window's font again.
        QVERIFY(!w.control->testAttribute(Qt::WA_SetFont));
    }

    // A caption that cannot fit at any readable size stops at the smallest.
    void hopelessCaptionStopsAtTheSmallestSize()
    {
        // 300 twips are 15 points, while the first word alone needs about 39 points at size 6. The
        // search must end at 6 points although the caption still does not fit.
        Window w(QStringLiteral("button"), QStringLiteral("przypomnienia i notatki na każdy dzień roku"), 300, 255);
        platform::fitCaption(w.control);
        QCOMPARE(w.control->font().pointSizeF(), 6.0);
    }
};

QTEST_MAIN(TestDesignFont)
#include "tst_designfont.moc"
