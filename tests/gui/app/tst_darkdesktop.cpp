// SPDX-License-Identifier: GPL-3.0-or-later
// Under a dark desktop palette (Fusion, as qt6ct sets it) each window is
// drawn wholly in the design's colours: every role of every control, what
// is painted, the message boxes, and the calendar's today number as the
// design has it.
#include "gui/app/StartupFixture.h"

#include "gui/alerts/info1.h"
#include "gui/calendar/Form1.h"
#include "gui/platform/DesignColours.h"
#include "gui/platform/MessageBox.h"
#include "gui/platform/Twips.h"

#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <map>

using namespace testsupport;
using platform::winColor;
namespace colours = platform::DesignColours;

namespace {

// A dark palette as a desktop theme sets it (Breeze Dark's colours).
QPalette darkPalette()
{
    // Every setColor without a group sets the role for Active, Inactive and Disabled alike, so the
    // order matters: the loop at the end must come last to give disabled text its own grey.
    QPalette p;
    const QColor window(49, 54, 59), base(35, 38, 41), text(239, 240, 241), inactive(127, 140, 141);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(42, 46, 50));
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, inactive);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(52, 58, 64));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, QColor(218, 68, 83));
    p.setColor(QPalette::Light, QColor(64, 70, 76));
    p.setColor(QPalette::Midlight, QColor(59, 64, 69));
    p.setColor(QPalette::Mid, QColor(43, 47, 52));
    p.setColor(QPalette::Dark, QColor(30, 33, 36));
    p.setColor(QPalette::Shadow, QColor(20, 22, 24));
    p.setColor(QPalette::Highlight, QColor(61, 174, 233));
    p.setColor(QPalette::HighlightedText, QColor(252, 252, 253));
    p.setColor(QPalette::Link, QColor(41, 128, 185));
    p.setColor(QPalette::LinkVisited, QColor(155, 89, 182));
    // Overrides only the Disabled group of the three text roles; a disabled control that takes its
    // text from the desktop then shows 127,140,141 instead of 239,240,241.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, inactive);
    return p;
}

// The dark palette's own colours, but for plain greys,
// which the edges of black text on grey give too.
QSet<QRgb> darkColours()
{
    // Both loops go by number over every group and role. NoRole is a marker that lies inside the
    // range of role numbers, not at its end, so it has to be stepped over.
    QSet<QRgb> out;
    const QPalette p = darkPalette();
    for (int g = 0; g < QPalette::NColorGroups; ++g)
        for (int r = 0; r < QPalette::NColorRoles; ++r)
            if (r != QPalette::NoRole)
                out << p.color(QPalette::ColorGroup(g), QPalette::ColorRole(r)).rgb();
    // A colour stays if any two of its channels differ: 49,54,59 is kept, while 128,128,128 would
    // be dropped. Even the near-white 252,252,253 counts as tinted, so it is still searched for.
    QSet<QRgb> tinted;
    for (QRgb c : out)
        if (qRed(c) != qGreen(c) || qGreen(c) != qBlue(c))
            tinted << c;
    return tinted;
}

// The full set of colours that a palette role may have. A constant newly used in some window's
// palette has to be added here too, or foreignRoles reports each role that has it.
QSet<QRgb> designColours()
{
    QSet<QRgb> out;
    for (quint32 c : {colours::windowBack,      colours::windowText,     colours::listBack,
                      colours::buttonBack,      colours::headingText,    colours::listText,
                      colours::noteText,        colours::searchMark,     colours::white,
                      colours::monthBack,       colours::sundayNumber,   colours::todayNumber,
                      colours::popupBack,       colours::black,          colours::systemFace,
                      colours::systemLight,     colours::systemShadow,   colours::systemDarkShadow,
                      colours::systemHighlight, colours::systemGrayText, colours::systemInfoBack,
                      colours::systemLink})
        out << winColor(c).rgb();
    // rgb() sets the alpha byte to 0xff, so the set holds opaque values and lookups must use the
    // same form.
    return out;
}

// The roles of a window and each of its controls that are not design colours.
QStringList foreignRoles(const QWidget *window)
{
    const QSet<QRgb> design = designColours();
    // findChildren goes down through all levels but leaves out the window itself, so the list
    // starts with it.
    QList<const QWidget *> widgets{window};
    for (const QWidget *w : window->findChildren<QWidget *>())
        widgets << w;
    QStringList out;
    for (const QWidget *w : widgets) {
        // Inactive and Disabled are checked as well, although a grab shows a control in one state
        // only; a desktop colour left there would appear once the window loses focus or the
        // control is disabled.
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (int r = 0; r < QPalette::NColorRoles; ++r) {
                if (r == QPalette::NoRole)
                    continue;
                // palette() gives the resolved palette, with whatever the widget inherits from its
                // parent or the application. A role nobody set for the design therefore turns up
                // here with its dark colour.
                const QColor c = w->palette().color(g, QPalette::ColorRole(r));
                if (!design.contains(c.rgb()))
                    out << QStringLiteral("%1(%2) group %3 role %4: %5")
                               .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                               .arg(g)
                               .arg(r)
                               .arg(c.name());
            }
        }
    }
    return out;
}

// Where a grab shows colours of the dark palette: the first such pixel and
// how many there are; empty when none.
QString darkPixels(QWidget *w)
{
    // Complements foreignRoles: a style or a paint routine can draw a colour that the widget's
    // palette does not show, so the pixels themselves are searched.
    const QSet<QRgb> dark = darkColours();
    const QImage image = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    QString first;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The alpha byte is forced to 0xff to match the entries of the set, which come from
            // QColor::rgb().
            const QRgb c = image.pixel(x, y) | 0xff000000u;
            if (!dark.contains(c))
                continue;
            // The old value of n is tested and then raised, so the description is built for the
            // first hit only while the count goes on.
            if (n++ == 0) {
                // childAt gives null where no child covers the point; the hit is then put down to
                // the window itself.
                const QWidget *under = w->childAt(x, y);
                first = QStringLiteral("%1 at %2,%3 over %4(%5)")
                            .arg(QColor(c).name())
                            .arg(x)
                            .arg(y)
                            .arg(QString::fromLatin1(under ? under->metaObject()->className() : "window"),
                                 under ? under->objectName() : QString());
            }
        }
    }
    return n ? QStringLiteral("%1 pixels, first %2").arg(n).arg(first) : QString();
}

// Relative luminance as WCAG defines it: each channel is made linear, then weighted by how bright
// the eye finds it. The weights add up to 1, so black gives 0 and white gives 1.
double luminance(QColor c)
{
    // Dark channels use the straight part of the curve: 10/255 is about 0.0392 and is divided by
    // 12.92, whereas 11/255 is about 0.0431 and takes the power.
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// WCAG contrast ratio. The lighter colour goes on top, so the order of the arguments does not
// matter: equal colours give 1, black and white give 1.05 / 0.05 = 21.
double contrast(QColor a, QColor b)
{
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

} // namespace

class TestDarkDesktop final : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void windowsKeepDesignColours();
    void messageBoxKeepsDesignColours();
};

void TestDarkDesktop::initTestCase()
{
    // Style and palette are set for the whole application before any test makes a window, so each
    // widget starts from the dark colours and has to replace them with its own.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(darkPalette());
}

void TestDarkDesktop::windowsKeepDesignColours()
{
    // Declared before the window so that it is destroyed after it; the folder outlives the program
    // that uses it.
    startuptest::StartupFolder data;
    auto w = data.start();
    QVERIFY(w);
    control<QPushButton>(w.get(), QStringLiteral("Przypom"))->click();
    Form1 *calendar = calendarOf(w.get());
    QVERIFY(calendar);
    QTRY_VERIFY(calendar->isVisible());
    w->showReminder(QStringLiteral("spotkanie"));
    info1 *popup = reminderPopup();
    QVERIFY(popup);
    QTRY_VERIFY(popup->isVisible());
    QMenu *menu = w->findChild<QMenu *>(QStringLiteral("menu"));
    // This menu is never opened here. Its palette can be read and grab can render it while it is
    // hidden.
    QVERIFY(menu);
    // A menu Qt makes on demand: the note box's context menu.
    std::unique_ptr<QMenu> context(
        control<QPlainTextEdit>(w.get(), QStringLiteral("teksty"))->createStandardContextMenu());
    // show() returns at once, where exec() would wait for a choice. The caller owns a standard
    // context menu, hence the unique_ptr.
    context->show();

    for (QWidget *window : std::initializer_list<QWidget *>{w.get(), calendar, popup, menu, context.get()}) {
        const QStringList foreign = foreignRoles(window);
        // The text is cut to the first eight entries, as one missed palette yields a line for each
        // role in each group.
        QVERIFY2(foreign.isEmpty(), qPrintable(window->objectName() + u' ' + foreign.mid(0, 8).join(u"; ")));
        const QString dark = darkPixels(window);
        QVERIFY2(dark.isEmpty(), qPrintable(window->objectName() + u' ' + dark));
    }

    // Today's number is drawn in the design's colour on the month's, dim as
    // the design has it (about 1.29:1), not in some colour of the desktop.
    QWidget *month = control<QWidget>(calendar, QStringLiteral("picMonth"));
    const QImage image = month->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Counts how often each colour occurs in the month picture, so that both the number and its
    // background can be checked by exact value.
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    const QColor today = winColor(colours::todayNumber);
    const QColor back = winColor(colours::monthBack);
    // Indexing the map with a colour that was not painted adds it with a count of 0, so a missing
    // colour fails the check.
    QVERIFY(counts[today.rgb()] > 0);
    // The month's background must fill more than half of the picture, which a few stray pixels of
    // that colour could not do.
    QVERIFY(counts[back.rgb()] > image.width() * image.height() / 2);
    // Compared in whole hundredths: ratios from about 1.285 to 1.295 round to 129.
    QCOMPARE(qRound(contrast(today, back) * 100), 129);
    w->exitProgram();
}

void TestDarkDesktop::messageBoxKeepsDesignColours()
{
    QStringList foreign;
    // Starts out non-empty so that the last check fails if the callback ends before the grab.
    QString dark = QStringLiteral("not grabbed");
    bool seen = false;
    // Queued before the box opens, because show() does not return until the box is closed; the
    // callback runs in the box's own event loop. A failed check in it leaves only the callback,
    // which is why seen is tested afterwards.
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        QTRY_VERIFY(box->isVisible());
        seen = true;
        // Roles and pixels are taken while the box is still open; accept() then closes it and lets
        // show() return.
        foreign = foreignRoles(box);
        dark = darkPixels(box);
        box->accept();
    });
    platform::MessageBox::show(nullptr, QStringLiteral("Temat nie może być pusty. Popraw."));
    QVERIFY(seen);
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign.mid(0, 8).join(u"; ")));
    QVERIFY2(dark.isEmpty(), qPrintable(dark));
}

QTEST_MAIN(TestDarkDesktop)
#include "tst_darkdesktop.moc"
