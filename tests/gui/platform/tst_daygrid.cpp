// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/DayGrid.h"
#include "gui/platform/Twips.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

using platform::DayGrid;

namespace {

// A shown grid of 3 columns and 32 rows with a header caption.
std::unique_ptr<DayGrid> makeGrid()
{
    auto grid = std::make_unique<DayGrid>();
    grid->resize(platform::Twips::toPixelsX(2520), platform::Twips::toPixelsY(3855));
    grid->setCols(3);
    grid->setRows(32);
    // Row 0 is the header row and column 0 the header column, so days begin at row 1. Column 2 is
    // left empty.
    for (int r = 1; r < 32; ++r) {
        grid->setTextMatrix(r, 0, QString::number(r));
        grid->setTextMatrix(r, 1, QStringLiteral("day %1").arg(r));
    }
    grid->setTextMatrix(0, 1, QStringLiteral("marzec"));
    grid->show();
    // Only a warning, since QVERIFY returns without a value and cannot be used in a function that
    // returns the grid.
    if (!QTest::qWaitForWindowExposed(grid.get()))
        qWarning("grid not exposed");
    return grid;
}

QPoint cellCentre(DayGrid &grid, int row, int col)
{
    // The grid's numbers include the header row and column, the model's do not: cell (5, 2) is
    // model index (4, 1).
    return grid.visualRect(grid.model()->index(row - 1, col - 1)).center();
}

} // namespace

class TestDayGrid final : public QObject {
    Q_OBJECT
private slots:
    void headerRowSurvivesFewerRows();
    void textMatrixLeavesCurrentCell();
    void currentCellFromCode();
    void userMovesRaiseSelChange();
    void doubleClickAndEnter();
    void widthsInTwips();
    void alignment_data();
    void alignment();
};

void TestDayGrid::headerRowSurvivesFewerRows()
{
    auto grid = makeGrid();
    // 29 rows are the header and days 1 to 28, so row 28 is the last that keeps its text.
    grid->setRows(29);
    QCOMPARE(grid->Rows(), 29);
    QCOMPARE(grid->TextMatrix(0, 1), QStringLiteral("marzec"));
    QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("marzec"));
    QCOMPARE(grid->TextMatrix(28, 1), QStringLiteral("day 28"));
    QCOMPARE(grid->TextMatrix(28, 0), QStringLiteral("28"));
    // Rows that come back are empty, header column included, as shown.
    grid->setRows(32);
    QCOMPARE(grid->TextMatrix(31, 1), QString());
    QCOMPARE(grid->TextMatrix(31, 0), QString());
    // Vertical header item 30 belongs to grid row 31, one of the rows that were dropped and added
    // again.
    QCOMPARE(grid->verticalHeaderItem(30)->text(), QString());
    // Reading outside the 32 rows gives an empty text.
    QCOMPARE(grid->TextMatrix(40, 1), QString());
    QCOMPARE(grid->Cols(), 3);
}

void TestDayGrid::textMatrixLeavesCurrentCell()
{
    auto grid = makeGrid();
    grid->setRow(2);
    grid->setCol(1);
    // Writing to a cell by its numbers must not make it the current one: row 2, table row 1, stays
    // current while (5, 2) is filled.
    grid->setTextMatrix(5, 2, QStringLiteral("X"));
    QCOMPARE(grid->Row(), 2);
    QCOMPARE(grid->currentRow(), 1);
    QCOMPARE(grid->TextMatrix(5, 2), QStringLiteral("X"));
    QCOMPARE(grid->item(4, 1)->text(), QStringLiteral("X"));
}

void TestDayGrid::currentCellFromCode()
{
    auto grid = makeGrid();
    // Watches from before the first move, so the count of zero at the end covers setRow(),
    // setCol(), setText(), the refused values and the shrinking grid. Moves made by code do not
    // raise SelChange.
    QSignalSpy moved(grid.get(), &DayGrid::SelChange);
    grid->setRow(15);
    grid->setCol(2);
    QCOMPARE(grid->currentRow(), 14);
    QCOMPARE(grid->currentColumn(), 1);
    grid->setText(QStringLiteral("X"));
    QCOMPARE(grid->TextMatrix(15, 2), QStringLiteral("X"));
    QCOMPARE(grid->Text(), QStringLiteral("X"));
    // With 32 rows and 3 columns the largest valid numbers are 31 and 2, so these are the first
    // values outside.
    grid->setRow(32); // outside: refused
    grid->setCol(3);
    QCOMPARE(grid->Row(), 15);
    QCOMPARE(grid->Col(), 2);
    // Fewer rows than the current one: the current row becomes the last.
    grid->setRows(10);
    // Ten rows are numbered 0 to 9. Row 15 is gone, so the current one becomes 9, which is table
    // row 8.
    QCOMPARE(grid->Row(), 9);
    QCOMPARE(grid->currentRow(), 8);
    QCOMPARE(moved.count(), 0);
}

void TestDayGrid::userMovesRaiseSelChange()
{
    auto grid = makeGrid();
    // A known starting cell, set before the spy exists, makes the click on (5, 2) a real change.
    grid->setRow(1);
    grid->setCol(1);
    QSignalSpy moved(grid.get(), &DayGrid::SelChange);

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(*grid, 5, 2));
    // Row and column both change with the click, yet the signal comes once.
    QCOMPARE(moved.count(), 1);
    QCOMPARE(grid->Row(), 5);
    QCOMPARE(grid->Col(), 2);

    grid->setFocus();
    QTest::keyClick(grid.get(), Qt::Key_Down);
    QCOMPARE(moved.count(), 2);
    QCOMPARE(grid->Row(), 6);

    // The day number in the header column picks its row too.
    QHeaderView *days = grid->verticalHeader();
    // Section 2 of the vertical header is grid row 3. The position is that section's top plus half
    // its height, so the click lands in its middle whatever the row height.
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {},
                      QPoint(days->width() / 2, days->sectionViewportPosition(2) + days->sectionSize(2) / 2));
    QCOMPARE(moved.count(), 3);
    QCOMPARE(grid->Row(), 3);

    // The header row is a caption: pressing it moves nothing.
    QHeaderView *header = grid->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 5, 5));
    QCOMPARE(moved.count(), 3);
    QCOMPARE(grid->Row(), 3);
}

void TestDayGrid::doubleClickAndEnter()
{
    auto grid = makeGrid();
    QSignalSpy moved(grid.get(), &DayGrid::SelChange);
    QSignalSpy doubled(grid.get(), &DayGrid::DblClick);
    const QPoint at = cellCentre(*grid, 4, 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(doubled.count(), 1);
    QCOMPARE(grid->Row(), 4);
    // The double click falls on the cell that is already current, so it adds no second SelChange.
    QCOMPARE(moved.count(), 1);
    QCOMPARE(grid->TextMatrix(4, 1), QStringLiteral("day 4")); // never edited
    grid->setFocus();
    QTest::keyClick(grid.get(), Qt::Key_Return);
    // Return on the current cell raises DblClick just as the mouse does, which brings the count to
    // two.
    QCOMPARE(doubled.count(), 2);
}

void TestDayGrid::widthsInTwips()
{
    auto grid = makeGrid();
    using platform::Twips::toPixelsX;
    // Column 0 is the vertical header, so its width is read there, and grid columns 1 and 2 are
    // table columns 0 and 1.
    grid->setColWidth(0, 300);
    grid->setColWidth(1, 1600);
    grid->setColWidth(2, 300);
    QCOMPARE(grid->verticalHeader()->width(), toPixelsX(300));
    QCOMPARE(grid->columnWidth(0), toPixelsX(1600));
    QCOMPARE(grid->columnWidth(1), toPixelsX(300));
    QCOMPARE(grid->ColWidth(0), 300);
    // Widths are kept in whole pixels, so the expected value makes the same round trip. At 96 dpi
    // a pixel is 15 twips: 300 is exactly 20 pixels, but 1600 is 106.67 and cannot come back
    // unchanged.
    QCOMPARE(grid->ColWidth(1), platform::Twips::fromPixelsX(toPixelsX(1600)));
    QCOMPARE(grid->Width(), platform::Twips::fromPixelsX(toPixelsX(2520)));
}

void TestDayGrid::alignment_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("3: centred at the top") << 3 << "2017-03-05" << int(Qt::AlignHCenter | Qt::AlignTop);
    // Value 9 depends on the cell's content: a number goes right, other text left. The remaining
    // values fix the side whatever the text is.
    QTest::newRow("9: a number goes right") << 9 << "12" << int(Qt::AlignRight | Qt::AlignVCenter);
    QTest::newRow("9: text goes left") << 9 << "X" << int(Qt::AlignLeft | Qt::AlignVCenter);
    QTest::newRow("0: left top") << 0 << "a" << int(Qt::AlignLeft | Qt::AlignTop);
    QTest::newRow("7: right centre") << 7 << "a" << int(Qt::AlignRight | Qt::AlignVCenter);
    QTest::newRow("8: right bottom") << 8 << "a" << int(Qt::AlignRight | Qt::AlignBottom);
}

void TestDayGrid::alignment()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    QFETCH(int, expected);
    auto grid = makeGrid();
    grid->setTextMatrix(3, 1, text);
    grid->setColAlignment(1, value); // cells written before ...
    grid->setTextMatrix(4, 1, text); // ... and after
    grid->setColAlignment(0, value);
    QCOMPARE(grid->ColAlignment(1), value);
    // Table rows 2 and 3 are grid rows 3 and 4, the cells filled before and after the alignment
    // was set. The alignment must reach existing cells and also hold for later text.
    QCOMPARE(grid->item(2, 0)->textAlignment(), expected);
    QCOMPARE(grid->item(3, 0)->textAlignment(), expected);
    // The header column still holds the day numbers from makeGrid(), not the test's text. With
    // value 9 the 3 in it goes right even in the case where the cell text "X" goes left.
    const int dayExpected = value == 9 ? int(Qt::AlignRight | Qt::AlignVCenter) : expected;
    QCOMPARE(grid->verticalHeaderItem(2)->textAlignment(), dayExpected);
    // The header row keeps its centred caption.
    QCOMPARE(grid->horizontalHeaderItem(0)->textAlignment(), int(Qt::AlignCenter));
}

QTEST_MAIN(TestDayGrid)
#include "tst_daygrid.moc"
