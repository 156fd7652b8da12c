// SPDX-License-Identifier: GPL-3.0-or-later
// Every window lies wholly on a screen at every scale: at 96 to 192 dpi, on
// a laptop screen, a small one and two side by side; the main window keeps
// its design size and place where they fit and is never narrowed or lowered
// until its controls overlap. Each case runs in a child on a screen set of
// its own (Qt's offscreen platform reads the screens from a file).
#include "gui/app/StartupFixture.h"
#include "gui/app/DesignPlaces.h"

#include "core/common/AppState.h"
#include "core/common/SettingsFile.h"
#include "gui/alerts/info1.h"
#include "gui/calendar/Form1.h"
#include "gui/platform/Twips.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;
using platform::Twips::toPixelsX;
using platform::Twips::toPixelsY;

namespace {

const char *const caseVariable = "WEXLI_SCREEN_CASE";

QList<QRect> areas()
{
    QList<QRect> out;
    for (const QScreen *screen : QGuiApplication::screens())
        out << screen->availableGeometry();
    return out;
}

// The area a window lies wholly inside, or an empty rectangle.
QRect areaHolding(const QRect &window)
{
    for (const QRect &area : areas())
        if (area.contains(window))
            return area;
    return QRect();
}

QByteArray describe(const char *what, const QRect &r)
{
    QByteArray text(what);
    text += ' ' + QByteArray::number(r.x()) + ',' + QByteArray::number(r.y()) + ' ' + QByteArray::number(r.width())
        + 'x' + QByteArray::number(r.height()) + " on";
    for (const QRect &a : areas())
        text += ' ' + QByteArray::number(a.x()) + ',' + QByteArray::number(a.y()) + ' ' + QByteArray::number(a.width())
            + 'x' + QByteArray::number(a.height());
    text += " at " + QByteArray::number(QGuiApplication::primaryScreen()->logicalDotsPerInch()) + " dpi";
    return text;
}

// Where a control shows itself: a heading only where its text is.
QRect visiblePart(const QWidget *w)
{
    if (const auto *label = qobject_cast<const QLabel *>(w); label && label->frameShape() == QFrame::NoFrame)
        return QRect(w->geometry().topLeft(),
                     QSize(label->fontMetrics().horizontalAdvance(label->text()), label->fontMetrics().height()))
            .intersected(w->geometry());
    return w->geometry();
}

} // namespace

// One screen set, given by the parent.
class ScreenCase final : public QObject {
    Q_OBJECT
private slots:
    void windowsLieOnAScreen();
    void smallestMainWindowKeepsControlsApart();

private:
    std::unique_ptr<wexli> start(startuptest::StartupFolder &data);
    common::AppState m_state;
};

std::unique_ptr<wexli> ScreenCase::start(startuptest::StartupFolder &data)
{
    const QJsonObject c = QJsonDocument::fromJson(qgetenv(caseVariable)).object();
    const QJsonArray stored = c[QLatin1String("stored")].toArray();
    if (!stored.isEmpty()) {
        Module1::Settings s;
        s.mainLeft = stored[0].toInt();
        s.mainTop = stored[1].toInt();
        s.calendarLeft = stored[2].toInt();
        s.calendarTop = stored[3].toInt();
        s.popupLeft = stored[4].toInt();
        s.popupTop = stored[5].toInt();
        s.lastRunDate = QStringLiteral("30.12.2026");
        common::SettingsFile f;
        if (!f.open(data.file(QStringLiteral("wexli.dat")), nullptr) || !f.writeAll(s))
            return nullptr;
    }
    return data.start(m_state);
}

void ScreenCase::windowsLieOnAScreen()
{
    startuptest::StartupFolder data;
    auto w = start(data);
    QVERIFY(w);
    QVERIFY(w->isVisible());

    const QRect main = w->frameGeometry();
    const QRect area = areaHolding(main);
    QVERIFY2(area.isValid(), describe("main window", main).constData());
    // The design size wherever it fits, and the stored place wherever the window fits there.
    const QSize design(toPixelsX(app::DesignPlaces::window.width()), toPixelsY(app::DesignPlaces::window.height()));
    const QSize frame = main.size() - w->size();
    const QRect stored(QPoint(toPixelsX(m_state.settings.mainLeft), toPixelsY(m_state.settings.mainTop)),
                       design + frame);
    if (areaHolding(stored).isValid())
        QCOMPARE(main, stored);
    else
        QCOMPARE(w->size(), design.boundedTo(area.size() - frame));

    control<QPushButton>(w.get(), QStringLiteral("Przypom"))->click();
    Form1 *calendar = calendarOf(w.get());
    QVERIFY(calendar);
    QTRY_VERIFY(calendar->isVisible());
    // Placed again once shown, when its frame is known.
    QTRY_VERIFY2(areaHolding(calendar->frameGeometry()).isValid(),
                 describe("calendar", calendar->frameGeometry()).constData());

    w->showReminder(QStringLiteral("spotkanie"));
    info1 *popup = reminderPopup();
    QVERIFY(popup);
    QTRY_VERIFY(popup->isVisible());
    QTRY_VERIFY2(areaHolding(popup->frameGeometry()).isValid(), describe("pop-up", popup->frameGeometry()).constData());
    w->exitProgram();
}

// The pairs of shown controls whose visible parts overlap, by name.
QSet<QString> overlaps(const wexli *w)
{
    QList<const QWidget *> shown;
    for (const QWidget *c : w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (c->isVisible())
            shown << c;
    QSet<QString> pairs;
    for (qsizetype i = 0; i < shown.size(); ++i)
        for (qsizetype j = i + 1; j < shown.size(); ++j)
            if (visiblePart(shown[i]).intersects(visiblePart(shown[j])))
                pairs << shown[i]->objectName() + QStringLiteral(" over ") + shown[j]->objectName();
    return pairs;
}

void ScreenCase::smallestMainWindowKeepsControlsApart()
{
    startuptest::StartupFolder data;
    auto w = start(data);
    QVERIFY(w);
    // What overlaps in the design itself (the note in its frame, each list
    // over its heading's lower part) may overlap; nothing else.
    const QSize design(toPixelsX(app::DesignPlaces::window.width()), toPixelsY(app::DesignPlaces::window.height()));
    w->resize(design);
    QTRY_COMPARE(w->size(), design);
    const QSet<QString> designed = overlaps(w.get());

    const QSize least = w->minimumSize();
    QVERIFY(least.width() > 0 && least.height() > 0);
    QVERIFY(least.width() < design.width() || least.height() < design.height());
    w->resize(least);
    QTRY_COMPARE(w->size(), least);
    const QSet<QString> extra = overlaps(w.get()) - designed;
    QVERIFY2(extra.isEmpty(),
             (QStringList(extra.values()).join(u", ") + u' ').toUtf8() + describe("at", QRect(w->pos(), least)));
    w->exitProgram();
}

// The table: each row starts a child on its screens.
class TestScreenFit final : public QObject {
    Q_OBJECT
private slots:
    void everyScale_data();
    void everyScale();
};

void TestScreenFit::everyScale_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QList<int>>("stored"); // main, calendar and pop-up places in twips; empty: first start

    const QList<QRect> laptop{{0, 0, 1280, 800}};
    const QList<QRect> small{{0, 0, 1024, 600}};
    const QList<QRect> pair{{0, 0, 1280, 800}, {1280, 0, 1024, 600}};
    // Places a 96-dpi session stored at the right of a 1280-pixel screen.
    const QList<int> right{14400, 0, 15000, 3000, 15300, 9000};
    // Across the seam of the pair, as one screen at 96 dpi had them.
    const QList<int> seam{16500, 1500, 18000, 6000, 17000, 300};
    for (int dpi : {96, 120, 144, 192}) {
        const QByteArray d = QByteArray::number(dpi) + " dpi";
        QTest::newRow((d + ", 1280x800, first start").constData()) << dpi << laptop << QList<int>{};
        QTest::newRow((d + ", 1280x800, place from 96 dpi").constData()) << dpi << laptop << right;
        QTest::newRow((d + ", 1024x600, first start").constData()) << dpi << small << QList<int>{};
        QTest::newRow((d + ", 1024x600, place from 96 dpi").constData()) << dpi << small << right;
        QTest::newRow((d + ", two screens, first start").constData()) << dpi << pair << QList<int>{};
        QTest::newRow((d + ", two screens, across the seam").constData()) << dpi << pair << seam;
    }
}

void TestScreenFit::everyScale()
{
    QFETCH(int, dpi);
    QFETCH(QList<QRect>, screens);
    QFETCH(QList<int>, stored);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The desktop's font scale, as Xft.dpi or QT_FONT_DPI give it: no device scaling.
    QJsonArray list;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QRect &s = screens[i];
        list.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("screen%1").arg(i)},
                                {QStringLiteral("x"), s.x()},
                                {QStringLiteral("y"), s.y()},
                                {QStringLiteral("width"), s.width()},
                                {QStringLiteral("height"), s.height()},
                                {QStringLiteral("logicalDpi"), dpi},
                                {QStringLiteral("logicalBaseDpi"), dpi},
                                {QStringLiteral("dpr"), 1}});
    }
    const QString config = folder.filePath(QStringLiteral("screens.json"));
    writeFile(config, QJsonDocument(QJsonObject{{QStringLiteral("screens"), list}}).toJson());
    QJsonArray places;
    for (int v : stored)
        places.append(v);

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QString::fromLatin1(caseVariable),
               QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("stored"), places}}).toJson()));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(120000));
    const QByteArray out = child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, out.constData());
    // The child really had the screens it was given.
    QVERIFY2(out.contains("screens " + QByteArray::number(screens.size()) + " at " + QByteArray::number(dpi)),
             out.constData());
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(caseVariable)) {
        std::printf("screens %d at %d\n", int(QGuiApplication::screens().size()),
                    int(QGuiApplication::primaryScreen()->logicalDotsPerInch()));
        ScreenCase test;
        return QTest::qExec(&test, argc, argv);
    }
    TestScreenFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenfit.moc"
