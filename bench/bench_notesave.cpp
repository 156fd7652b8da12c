// SPDX-License-Identifier: GPL-3.0-or-later
// The save of a 10 MB note: the program's save, which keeps the text it
// replaces as a version (and drops the versions past what is kept), against
// the same save without the version: the row's update as the cursor writes
// it, on a copy of the same file.
#include "support/BenchSupport.h"
#include "support/Generator.h"

#include "core/notes/Outline.h"
#include "core/notes/Queries.h"
#include "core/notes/Schema.h"
#include "core/platform/Cursor.h"
#include "core/platform/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Generates an outline file, copies it before either side opens it, and then times nine pairs of
// saves, the outline object writing to one file and a plain cursor to the other. Both sides get
// the same text within a run, and their medians are reported together. The connections are
// declared after the temporary folder and before the objects given their raw pointers, so they
// outlive those objects and close before the folder is removed.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    bench::isolate(dir.path());
    const QString path = QDir(dir.path()).filePath(QStringLiteral("wexli.db"));
    const QString floorPath = QDir(dir.path()).filePath(QStringLiteral("floor.db"));
    constexpr int megabytes = 10;
    bench::generateOutline(path, {1, 1, 2, megabytes * 1024 * 1024, true});
    QFile::copy(path, floorPath);
    const QString texts[] = {QString::fromUtf8(bench::noteText(megabytes * 1024 * 1024, true, 7)),
                             QString::fromUtf8(bench::noteText(megabytes * 1024 * 1024, true, 8))};

    auto db = notes::openNotesDatabase(path);
    notes::Outline outline;
    outline.open(db.get());
    outline.loadMainSubjects();
    // Selection goes from the top down, since the rows of each level belong to the subject chosen
    // above; the saves below then store into description row 0.
    outline.selectMain(0);
    outline.selectSecondary(0);
    outline.selectDescription(0);

    auto floorDb = notes::openNotesDatabase(floorPath);
    platform::Cursor cursor;
    cursor.setConnection(floorDb.get());
    // Ordering by key makes the first row the lowest key; the cursor uses it to find the
    // descriptions under that subject.
    const qint64 secondary =
        floorDb->scalar(QStringLiteral("select identyfikator from lista2 order by identyfikator")).toLongLong();

    constexpr int runs = 9;
    std::vector<double> program, floor;
    for (int run = 0; run < runs; ++run) {
        // Even runs write texts[0] and odd runs texts[1], so from the second run on a save
        // replaces the other text, not its own.
        const QString &text = texts[run % 2];
        program.push_back(bench::onceMs([&] {
            // A failed save is only printed; its time still counts towards the median.
            if (outline.storeText(0, text).outcome != notes::TextChange::Outcome::Done)
                std::printf("the save failed\n");
        }));
        // The floor's time covers querying the descriptions again and moving to the first, as well
        // as the write; the transaction opens only after that read.
        floor.push_back(bench::onceMs([&] {
            cursor.setRecordSource(notes::Query::withKey(notes::Query::descriptionsOf, secondary));
            cursor.refresh();
            cursor.moveFirst();
            platform::Transaction transaction(*floorDb);
            cursor.setField(notes::DescriptionColumn::text, text);
            cursor.update();
            transaction.commit();
        }));
    }
    std::printf("-- one note of %d MB saved %d times, two texts in turn\n", megabytes, runs);
    bench::report("saving a 10 MB note, keeping the replaced text", bench::median(program), bench::median(floor));
    // Counted after the timed runs, over the whole table of the program's file; the floor's copy
    // is not consulted.
    std::printf("versions kept: %s\n",
                qPrintable(db->scalar(QStringLiteral("select count(*) from note_versions")).toString()));
    return 0;
}
