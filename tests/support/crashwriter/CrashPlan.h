// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/common/Module1.h"

#include <QRandomGenerator>
#include <QString>

// What the crash-safety writer writes: write k of round r is fully determined
// by (r, k), so the test can tell which value each acknowledgement stands for.
namespace crashplan {

constexpr int descriptions = 16; // lista3 keys 1..16

enum class Kind { Note, Reminder, Settings };

struct Write {
    Kind kind;
    int key = 0;  // description key, or kal.dat record number
    QString text; // note text, or stored reminder
    Module1::Settings settings;
};

inline Write write(int round, int k)
{
    QRandomGenerator rng(quint32(round) * 100003u + quint32(k));
    Write w;
    w.kind = k % 4 == 3 ? Kind::Settings : k % 4 == 2 ? Kind::Reminder : Kind::Note;
    if (w.kind == Kind::Reminder) {
        w.key = 1 + int(rng.bounded(372));
        // Date stamp, alert flag, then up to 387 characters.
        w.text = QStringLiteral("2026-12-221Przypomnienie %1/%2 żółw").arg(round).arg(k);
        w.text = w.text.leftJustified(11 + int(rng.bounded(388)), QLatin1Char('x'), true);
    } else if (w.kind == Kind::Note) {
        w.key = 1 + int(rng.bounded(descriptions));
        // Up to 256 KB, so that a kill often lands inside a write.
        const int size = int(rng.bounded(256 * 1024));
        const QString unit = QStringLiteral("Zażółć gęślą jaźń %1/%2 ").arg(round).arg(k);
        w.text = QStringLiteral("r%1 k%2\r\n").arg(round).arg(k);
        w.text.reserve(size + unit.size());
        while (w.text.size() < size)
            w.text += unit;
    } else {
        Module1::Settings &s = w.settings;
        const qint32 v = round * 1000 + k;
        s.mainLeft = v;
        s.mainTop = -v;
        s.calendarLeft = v + 1;
        s.calendarTop = v + 2;
        s.lastRunDate = QStringLiteral("%1").arg(v, 10, 10, QLatin1Char('0'));
        s.popupOnTop = k % 2 ? -1 : 0;
        s.popupLeft = v + 3;
        s.popupTop = v + 4;
        s.language = qint16(k % 2);
    }
    return w;
}

} // namespace crashplan
