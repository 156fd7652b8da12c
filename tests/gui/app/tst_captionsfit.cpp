// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption of the three windows, in both languages, measured with the
// font its control really uses against the control's inner area at several
// screen densities. Each density is a start of this program of its own (the
// density is fixed when the application starts); the child measures as a
// user would see the windows and prints one line per caption.
#include "gui/app/wexli.h"
#include "support/WindowSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <cstdio>

using namespace testsupport;

namespace {

// One caption as the child saw it; rectangles in the control's own pixels.
struct Caption {
    // The first four strings name the table row. The text, family and size only feed the failure
    // message, while the two rectangles and coveredBy decide the result.
    QString config, language, window, control, text, family;
    double points = 0;
    QRect inner, box;
    // The sibling drawn over the caption's text, if any.
    QString coveredBy;
};

// Gives "3,4 50x20" for a rectangle at 3,4 that is 50 wide and 20 high. The child prints this
// form, rectFrom reads it back, and the failure messages show it as it is.
QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Inverse of rectText: "3,4 50x20" becomes "3,4,50,20" and splits into four numbers, and a minus
// sign passes through untouched. Any other count of pieces gives a null rectangle, which
// captionFits rejects because QRect::contains is false for null rectangles.
QRect rectFrom(const QString &s)
{
    const QStringList p = QString(s).replace(u'x', u',').replace(u' ', u',').split(u',');
    return p.size() == 4 ? QRect(p[0].toInt(), p[1].toInt(), p[2].toInt(), p[3].toInt()) : QRect();
}

// --- The child: measures what one start of the program shows. ---

// Where a control draws its caption and the area it has for it, as the
// style and QLabel place them.
bool captionPlace(QWidget *c, QString &text, QRect &inner, QRect &box)
{
    const QFontMetrics fm(c->font());
    // Any button that is not a QCheckBox is measured as a push button, so a new kind of button in
    // the windows would need a branch of its own here.
    if (auto *b = qobject_cast<QAbstractButton *>(c)) {
        text = b->text();
        QStyleOptionButton o;
        // Takes rectangle, state and font metrics from the live button, since the style works out
        // the contents area from the option.
        o.initFrom(b);
        o.text = text;
        const bool check = qobject_cast<QCheckBox *>(c);
        // A style can reserve extra room for the default-button frame, which narrows the contents
        // area. Without this flag the room would come out larger than the button really leaves.
        if (auto *p = qobject_cast<QPushButton *>(c); p && (p->autoDefault() || p->isDefault()))
            o.features |= QStyleOptionButton::AutoDefaultButton;
        inner = c->style()->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &o, c);
        const int align = check ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
        // The result is not clipped to inner, and that is what reveals an overflow: a centred text
        // 80 wide in a room 60 wide starts about 10 pixels left of it. With TextShowMnemonic the
        // ampersand that marks a shortcut takes no width.
        box = fm.boundingRect(inner, align | Qt::TextShowMnemonic, text);
    } else if (auto *l = qobject_cast<QLabel *>(c)) {
        text = l->text();
        // contentsRect already leaves out the frame; the label's margin comes off on all four
        // sides, so a margin of 2 costs 4 pixels in each direction.
        inner = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        // A wrapping label is measured with wrapping as well, so a caption that is too long shows
        // up as too much height. Without the flag it would be measured as one long line.
        box = fm.boundingRect(inner, int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0), text);
    } else {
        return false;
    }
    // Controls without text are reported as having no caption, so they get no row.
    return !text.isEmpty();
}

// A visible sibling stacked above c whose area meets the caption's text.
QString coveringSibling(QWidget *c, const QRect &box)
{
    QWidget *parent = c->parentWidget();
    if (!parent || c->isWindow())
        return {};
    // The box is in c's own coordinates but sibling geometry is in the parent's. A box at 4,2 in a
    // control at 100,50 is compared at 104,52.
    const QRect text = box.translated(c->pos());
    const QObjectList &siblings = parent->children();
    // Qt keeps child widgets in stacking order, the topmost last, so only those after c can be
    // drawn over it. The list also holds objects that are not widgets, for which the cast gives
    // null.
    for (qsizetype i = siblings.indexOf(c) + 1; i < siblings.size(); ++i) {
        auto *s = qobject_cast<QWidget *>(siblings[i]);
        if (s && !s->isWindow() && s->isVisible() && s->geometry().intersects(text))
            return s->objectName();
    }
    return {};
}

void printCaptions(QWidget *window, const QString &language)
{
    for (QWidget *c : window->findChildren<QWidget *>()) {
        // findChildren walks the whole object tree, including other windows owned by this one.
        // Their controls are left out here, so that a caption is not printed under the wrong
        // window.
        if (c->window() != window || !c->isVisible())
            continue;
        QString text;
        QRect inner, box;
        if (!captionPlace(c, text, inner, box))
            continue;
        // c->font() names the family that was asked for; QFontInfo names the one the system
        // resolved it to, which shows when a fallback font was used.
        const QFontInfo info(c->font());
        // Ten tab-separated fields, the count the parent checks for. coveringSibling may give an
        // empty string, but the tab before it keeps the count at ten.
        std::printf("caption\t%s\t%s\t%s\t%s\t%s\t%g\t%s\t%s\t%s\n", qPrintable(language),
                    qPrintable(window->objectName()), qPrintable(c->objectName()), qPrintable(text),
                    qPrintable(info.family()), c->font().pointSizeF(), qPrintable(rectText(inner)),
                    qPrintable(rectText(box)), qPrintable(coveringSibling(c, box)));
    }
    // Printed even when no caption was found, so everyWindowMeasured can tell a window that was
    // reached from one that was not.
    std::printf("window\t%s\t%s\n", qPrintable(language), qPrintable(window->objectName()));
}

QWidget *topLevel(const char *name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

// Opens the calendar as a user does and waits for it.
QWidget *openCalendar(wexli *w)
{
    click(control<QPushButton>(w, QStringLiteral("Przypom")));
    auto *calendar = control<QWidget>(w, QStringLiteral("Form1"));
    // A window that is not exposed in time gives nullptr, which measure() turns into a failing
    // exit code.
    return QTest::qWaitForWindowExposed(calendar) ? calendar : nullptr;
}

// Starts the program twice over one data folder: the first start saves a reminder, the second has
// all three windows open at once. Exit codes 1, 2 and 3 tell whether the first calendar, the
// second calendar or the pop-up failed to appear; the parent accepts only 0.
int measure()
{
    DataFolder data;
    MessageBoxRecorder boxes;
    {
        // A reminder saved for today comes up at the next start.
        auto w = startProgram();
        QWidget *calendar = w ? openCalendar(w.get()) : nullptr;
        if (!calendar)
            return 1;
        auto *edit = control<QPlainTextEdit>(calendar, QStringLiteral("TextKal"));
        edit->setFocus();
        typeText(edit, QStringLiteral("x"));
        click(control<QPushButton>(calendar, QStringLiteral("Command1")));
        // Leaves through the program's own menu action, and w goes out of scope at the closing
        // brace, so the first program is gone before the second one starts.
        w->findChild<QAction *>(QStringLiteral("mnuExit"))->trigger();
    }
    auto w = startProgram();
    QWidget *calendar = w ? openCalendar(w.get()) : nullptr;
    if (!calendar)
        return 2;
    click(control<QPushButton>(w.get(), QStringLiteral("Auto")));
    QWidget *popup = nullptr;
    // Polls for up to five seconds while events are handled. The lambda also stores the window it
    // finds, so popup is set once the wait succeeds.
    if (!QTest::qWaitFor([&popup] { return (popup = topLevel("info1")) != nullptr; }, 5000))
        return 3;

    // The order matters: the first pass measures the windows as they started and labels them
    // Polish, and the language box is clicked just once, before the second pass.
    for (const QString &language : {QStringLiteral("pl"), QStringLiteral("en")}) {
        if (language == QLatin1String("en"))
            QTest::mouseClick(control<QCheckBox>(w.get(), QStringLiteral("jezyk")), Qt::LeftButton);
        // Lets layout and update events still pending after the language switch run before
        // anything is measured.
        QApplication::processEvents();
        // The order of these three calls is the order of names that everyWindowMeasured compares
        // with.
        printCaptions(w.get(), language);
        printCaptions(calendar, language);
        printCaptions(popup, language);
    }
    std::fflush(stdout);
    return 0;
}

// --- The parent: one child per density, one table row per caption. ---

struct Config {
    // Must differ between configurations, as it is part of the key in m_windows and of the row
    // names.
    const char *name;
    QList<std::pair<const char *, QString>> env;
};

// A desktop whose only fonts are DejaVu: the window's face must come along
// with the program.
QString dejavuOnlyFontconfig(const QString &folder)
{
    // The file and its font cache both live in the given folder, which therefore has to last until
    // the children have finished; m_fonts is a member for that reason.
    const QString file = QDir(folder).filePath(QStringLiteral("fonts.conf"));
    writeFile(file,
              QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                             "<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir>"
                             "<cachedir>%1/cache</cachedir></fontconfig>\n")
                  .arg(folder)
                  .toUtf8());
    return file;
}

} // namespace

// initTestCase runs first and fills the three lists from the children's output; the data functions
// then only turn these lists into rows. No window is opened in the parent process.
class TestCaptionsFit final : public QObject {
    Q_OBJECT

    QTemporaryDir m_fonts;
    QList<Caption> m_captions;
    // Per configuration and language, the windows measured.
    QMap<QString, QStringList> m_windows;
    // Filled in step with the list of child processes, so one index serves both.
    QStringList m_configs;

private slots:
    void initTestCase()
    {
        // With scaling off, a higher density makes fonts larger in pixels: 9 pt is 12 pixels at 96
        // dpi, 15 at 120 and 18 at 144. Sizes fixed in pixels do not grow along, which is where
        // captions get tight.
        const QString noScaling = QStringLiteral("0");
        const QList<Config> configs = {
            {"96 dpi", {{"QT_ENABLE_HIGHDPI_SCALING", noScaling}, {"QT_FONT_DPI", QStringLiteral("96")}}},
            {"120 dpi", {{"QT_ENABLE_HIGHDPI_SCALING", noScaling}, {"QT_FONT_DPI", QStringLiteral("120")}}},
            {"144 dpi", {{"QT_ENABLE_HIGHDPI_SCALING", noScaling}, {"QT_FONT_DPI", QStringLiteral("144")}}},
            // The same density reached by scaling 96-dpi pixels by 1.5.
            {"144 dpi scaled",
             {{"QT_ENABLE_HIGHDPI_SCALING", QStringLiteral("1")}, {"QT_FONT_DPI", QStringLiteral("144")}}},
            {"96 dpi, desktop without the face",
             {{"QT_ENABLE_HIGHDPI_SCALING", noScaling},
              {"QT_FONT_DPI", QStringLiteral("96")},
              {"FONTCONFIG_FILE", dejavuOnlyFontconfig(m_fonts.path())}}},
        };
        // QProcess cannot be copied, so the list holds shared pointers. All children are started
        // before the first wait, so they run side by side.
        QList<std::shared_ptr<QProcess>> children;
        for (const Config &c : configs) {
            auto p = std::make_shared<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // insert replaces an inherited variable of the same name, so a density set in the
            // tester's own session does not win.
            for (const auto &[name, value] : c.env)
                env.insert(QLatin1String(name), value);
            p->setProcessEnvironment(env);
            // Keeps warnings out of the tab-separated lines and leaves them for the failure
            // message below.
            p->setProcessChannelMode(QProcess::SeparateChannels);
            p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--measure")});
            children << p;
            m_configs << QLatin1String(c.name);
        }
        for (qsizetype i = 0; i < children.size(); ++i) {
            QProcess &p = *children[i];
            QVERIFY2(p.waitForFinished(120000), qPrintable(m_configs[i]));
            QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                     qPrintable(m_configs[i] + u' ' + QString::fromUtf8(p.readAllStandardError())));
            // Lines that are neither kind, such as the empty piece after the last newline, are
            // skipped. The size checks make the indexing below valid.
            for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
                const QStringList f = line.split(u'\t');
                if (f.value(0) == QLatin1String("window") && f.size() == 3) {
                    m_windows[m_configs[i] + u' ' + f[1]] << f[2];
                } else if (f.value(0) == QLatin1String("caption") && f.size() == 10) {
                    Caption c;
                    c.config = m_configs[i];
                    c.language = f[1];
                    c.window = f[2];
                    c.control = f[3];
                    c.text = f[4];
                    c.family = f[5];
                    c.points = f[6].toDouble();
                    c.inner = rectFrom(f[7]);
                    c.box = rectFrom(f[8]);
                    c.coveredBy = f[9];
                    m_captions << c;
                }
            }
        }
    }

    // Each start reached every window, in both languages.
    void everyWindowMeasured_data()
    {
        QTest::addColumn<QStringList>("windows");
        // Goes by the configurations started, not by the keys of m_windows: a missing combination
        // yields an empty list and fails instead of vanishing from the table.
        for (const QString &config : m_configs)
            for (const char *language : {"pl", "en"})
                QTest::addRow("%s %s", qPrintable(config), language)
                    << m_windows.value(config + u' ' + QLatin1String(language));
    }
    void everyWindowMeasured()
    {
        QFETCH(QStringList, windows);
        QCOMPARE(windows, (QStringList{QStringLiteral("wexli"), QStringLiteral("Form1"), QStringLiteral("info1")}));
    }

    void captionFits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("points");
        QTest::addColumn<QRect>("inner");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<QString>("coveredBy");
        for (const Caption &c : std::as_const(m_captions))
            QTest::addRow("%s %s %s %s", qPrintable(c.config), qPrintable(c.language), qPrintable(c.window),
                          qPrintable(c.control))
                << c.text << c.family << c.points << c.inner << c.box << c.coveredBy;
    }
    void captionFits()
    {
        QFETCH(QString, text);
        QFETCH(QString, family);
        QFETCH(double, points);
        QFETCH(QRect, inner);
        QFETCH(QRect, box);
        QFETCH(QString, coveredBy);
        const QString seen = QStringLiteral("\"%1\" in %2 %3 pt: text %4, room %5")
                                 .arg(text, family)
                                 .arg(points)
                                 .arg(rectText(box), rectText(inner));
        QVERIFY2(box.width() <= inner.width(), qPrintable(seen));
        QVERIFY2(box.height() <= inner.height(), qPrintable(seen));
        // Catches a text that is small enough but misplaced: a box 40,2 50x15 passes both size
        // checks against a room 10,2 60x20, yet runs to x 89 where the room ends at 69.
        QVERIFY2(inner.contains(box), qPrintable(seen));
        QVERIFY2(coveredBy.isEmpty(), qPrintable(seen + QStringLiteral(", under ") + coveredBy));
    }
};

// Written out instead of QTEST_MAIN because the same executable is also the child: --measure has
// to be handled before Qt Test reads the arguments. The QApplication comes first in both roles, as
// measure() opens real windows.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--measure") == 0)
        return measure();
    TestCaptionsFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_captionsfit.moc"
