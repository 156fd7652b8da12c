// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's layout: what one run of the rules costs, and what a
// resize of the real window costs with it, against the least any layout
// must do (copy the places; give each control its new place).

#include "support/BenchSupport.h"

#include "gui/app/DesignPlaces.h"
#include "gui/app/LayoutRules.h"
#include "gui/app/wexli.h"
#include "gui/platform/Twips.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <vector>

namespace {

constexpr int calls = 200000;
constexpr int resizes = 2000;

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir data, home;
    qputenv("WEXLI_DATA_DIR", data.path().toUtf8());
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    QApplication app(argc, argv);

    // The rules alone, per call.
    const app::MainPlaces design = app::DesignPlaces::mainPlaces();
    volatile int sink = 0;
    const double rules = bench::medianMs(5, [&] {
        for (int i = 0; i < calls; ++i)
            sink = sink + app::layMainWindow(7605 + (i & 1023), 8340, design).places.teksty.width();
    });
    // Floor: taking the places in and handing them back, which the rules also do.
    static app::MainPlaces out;
    const double copy = bench::medianMs(5, [&] {
        for (int i = 0; i < calls; ++i) {
            out = design;
            out.label.setWidth(7605 + (i & 1023));
            asm volatile("" : : "r"(&out) : "memory"); // keep the copy
            sink = sink + out.label.width();
        }
    });
    bench::report("layout rules, per run (us)", rules * 1000 / calls, copy * 1000 / calls, "us");

    // The real window resized back and forth.
    wexli w;
    if (!w.Form_Load())
        return 1;
    w.show();
    QApplication::processEvents();
    const int narrow = platform::Twips::toPixelsX(7605), wide = platform::Twips::toPixelsX(9605);
    const double resizing = bench::medianMs(5, [&] {
        for (int i = 0; i < resizes; ++i)
            w.resize(i & 1 ? wide : narrow, w.height());
    });
    // Floor: every control of the window moved between two sets of places.
    std::vector<std::pair<QWidget *, QRect>> a, b;
    for (QWidget *c : w.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        a.emplace_back(c, c->geometry());
        b.emplace_back(c, c->geometry().translated(1, 0).adjusted(0, 0, 1, 0));
    }
    const double moving = bench::medianMs(5, [&] {
        for (int i = 0; i < resizes; ++i)
            for (const auto &[c, r] : (i & 1 ? b : a))
                c->setGeometry(r);
    });
    bench::report("window resize with layout, per resize (us)", resizing * 1000 / resizes, moving * 1000 / resizes,
                  "us");
    w.findChild<QAction *>(QStringLiteral("mnuExit"))->trigger();
    return 0;
}
