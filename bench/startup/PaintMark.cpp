// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded into a started program with LD_PRELOAD by bench_startup, never
// linked into one: at the first flush of a window whose note box (the
// widget named "teksty") shows a text, it writes "painted" to the file
// descriptor in WEXLI_BENCH_MARK_FD and ends the process, so that the
// launcher reads the time and, from wait4, the peak memory by then. The
// program itself does nothing extra for it. With WEXLI_BENCH_SMAPS set, the
// process's memory mappings are copied to that file first.
#include <QApplication>
#include <QBackingStore>
#include <QFile>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

namespace {

bool showsNote(QWindow *window)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() != window)
            continue;
        const auto *note = top->findChild<QWidget *>(QStringLiteral("teksty"));
        return note && note->isVisible() && !note->property("plainText").toString().isEmpty();
    }
    return false;
}

void mark()
{
    const char *fd = std::getenv("WEXLI_BENCH_MARK_FD");
    if (!fd)
        return;
    // For telling where the memory goes: the mappings as they are now.
    if (const char *copy = std::getenv("WEXLI_BENCH_SMAPS")) {
        QFile maps(QStringLiteral("/proc/self/smaps"));
        QFile out(QString::fromLocal8Bit(copy));
        if (maps.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
            out.write(maps.readAll());
    }
    static const char text[] = "painted\n";
    if (write(std::atoi(fd), text, sizeof text - 1) < 0)
        _exit(3);
    // The figure is taken; tearing down is not part of it.
    _exit(0);
}

} // namespace

// Stands in for Qt's own, which it calls first.
void QBackingStore::flush(const QRegion &region, QWindow *window, const QPoint &offset)
{
    using Flush = void (*)(QBackingStore *, const QRegion &, QWindow *, const QPoint &);
    static const auto real =
        reinterpret_cast<Flush>(dlvsym(RTLD_NEXT, "_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint", "Qt_6"));
    if (!real)
        _exit(4);
    real(this, region, window, offset);
    if (showsNote(window ? window : this->window()))
        mark();
}
