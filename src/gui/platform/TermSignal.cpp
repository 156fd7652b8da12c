// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/TermSignal.h"

#include <QObject>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// Turns a termination signal into a call on the Qt event loop through a pipe: the signal handler
// writes one byte, and a socket notifier on the read end drains the pipe and calls the given
// function. Both ends must be open before the signal action is installed; -1 means no pipe has
// been made yet.
int pipeEnds[2] = {-1, -1};

void notify(int)
{
    const char byte = 1;
    // Only async-signal-safe work here: the event loop does the rest.
    [[maybe_unused]] const ssize_t n = ::write(pipeEnds[1], &byte, 1);
}

} // namespace

void onTerminate(QObject *context, std::function<void()> handler)
{
    if (pipeEnds[0] < 0 && ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [handler = std::move(handler)] {
        char buffer[16];
        // The read end is non-blocking, so the loop stops once the pipe is empty; signals that
        // pile up before the loop runs give one handler call.
        while (::read(pipeEnds[0], buffer, sizeof buffer) > 0) {
        }
        handler();
    });
    struct sigaction action = {};
    action.sa_handler = notify;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        // Started under nohup, a hang-up stays ignored as asked.
        struct sigaction before = {};
        if (signal == SIGHUP && sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
}

} // namespace platform
