// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/DayGrid.h"

#include "gui/platform/Twips.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace platform {

namespace {

// Splits a code from 0 to 8 into its two directions: 5 gives 5 / 3 = 1, centred across, and 5 % 3
// = 2, at the bottom. Any code outside that range is treated as General and looks at the text:
// "12.5" goes right, "abc" and an empty text go left.
Qt::Alignment qtAlignment(int alignment, const QString &text)
{
    if (alignment < DayGrid::LeftTop || alignment > DayGrid::RightBottom) {
        bool number = false;
        text.trimmed().toDouble(&number);
        return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    static constexpr Qt::Alignment across[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static constexpr Qt::Alignment down[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return across[alignment / 3] | down[alignment % 3];
}

} // namespace

DayGrid::DayGrid(QWidget *parent) : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab leaves the grid for the next control instead of walking through the cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Pressing the header row would select a whole column and move the
    // current row; here the header row is only a caption.
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    // Lowers the style's own minimum, which would otherwise widen narrow columns and rows.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(Twips::toPixelsY(240));
    horizontalHeader()->setFixedHeight(Twips::toPixelsY(240));
    setColumnCount(0);
    setRowCount(0);

    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int col, int, int) { userMoved(row, col); });
    connect(this, &QTableWidget::cellDoubleClicked, this, [this] { emit DblClick(); });
    connect(verticalHeader(), &QHeaderView::sectionDoubleClicked, this, [this] { emit DblClick(); });
}

// Turns the view's zero-based position into grid numbers, so its first cell (0, 0) becomes (1, 1).
// Moves made while m_settingCurrent is set come from the program and are dropped, as is the -1
// that stands for no current cell.
void DayGrid::userMoved(int qtRow, int qtCol)
{
    if (m_settingCurrent || qtRow < 0 || qtCol < 0)
        return;
    m_row = qtRow + 1;
    m_col = qtCol + 1;
    emit SelChange();
}

// Brings the view's current cell in line with m_row and m_col, with the flag raised so that
// userMoved() ignores the signal. The view has no cell for a header position: with column 0 the
// row's first cell is made current while m_col stays 0, and with row 0 nothing is current.
void DayGrid::syncCurrent()
{
    m_settingCurrent = true;
    if (m_row >= 1 && m_col >= 1)
        setCurrentCell(m_row - 1, m_col - 1);
    else if (m_row >= 1)
        setCurrentCell(m_row - 1, 0);
    else
        setCurrentCell(-1, -1);
    m_settingCurrent = false;
}

void DayGrid::setRows(int rows)
{
    if (rows < 1)
        return;
    const int old = rowCount();
    // Removing rows can make the view choose another current cell and signal it; the flag keeps
    // that from overwriting m_row.
    m_settingCurrent = true;
    setRowCount(rows - 1);
    m_settingCurrent = false;
    // New rows get header cells of their own, so the header column shows
    // what TextMatrix holds and not a number of the view's.
    for (int r = old; r < rows - 1; ++r)
        setVerticalHeaderItem(r, new QTableWidgetItem());
    // Shrinking pulls the current row back inside: from row 4, setRows(3) leaves rows 0 to 2 and
    // moves it to 2.
    m_row = qMin(m_row, rows - 1);
    syncCurrent();
}

void DayGrid::setCols(int cols)
{
    if (cols < 1)
        return;
    const int old = columnCount();
    m_settingCurrent = true;
    setColumnCount(cols - 1);
    m_settingCurrent = false;
    for (int c = old; c < cols - 1; ++c) {
        auto *caption = new QTableWidgetItem();
        caption->setTextAlignment(Qt::AlignCenter);
        setHorizontalHeaderItem(c, caption);
    }
    // Indexed by grid column with the header column at 0, so its length equals Cols(). Columns
    // that remain keep their alignment.
    m_alignment.resize(cols, General);
    m_col = qMin(m_col, cols - 1);
    syncCurrent();
}

void DayGrid::setRow(int row)
{
    if (row < 0 || row >= Rows())
        return;
    m_row = row;
    syncCurrent();
}

void DayGrid::setCol(int col)
{
    if (col < 0 || col >= Cols())
        return;
    m_col = col;
    syncCurrent();
}

// Maps grid numbers to the item behind them: row 0 to the horizontal header, column 0 to the
// vertical one, the rest to the table shifted by one. Returns null outside the grid and for the
// corner, which has no item, and also for a cell without an item unless create is set.
QTableWidgetItem *DayGrid::cellItem(int row, int col, bool create) const
{
    auto *self = const_cast<DayGrid *>(this);
    if (row < 0 || col < 0 || row >= Rows() || col >= Cols() || (row == 0 && col == 0))
        return nullptr;
    QTableWidgetItem *it = nullptr;
    if (row == 0)
        it = horizontalHeaderItem(col - 1);
    else if (col == 0)
        it = verticalHeaderItem(row - 1);
    else
        it = QTableWidget::item(row - 1, col - 1);
    if (it || !create)
        return it;
    it = new QTableWidgetItem();
    if (row == 0)
        self->setHorizontalHeaderItem(col - 1, it);
    else if (col == 0)
        self->setVerticalHeaderItem(row - 1, it);
    else
        self->setItem(row - 1, col - 1, it);
    return it;
}

QString DayGrid::TextMatrix(int row, int col) const
{
    if (row == 0 && col == 0)
        return m_corner;
    const QTableWidgetItem *it = cellItem(row, col, false);
    return it ? it->text() : QString();
}

void DayGrid::setTextMatrix(int row, int col, const QString &text)
{
    if (row == 0 && col == 0) {
        m_corner = text;
        return;
    }
    if (QTableWidgetItem *it = cellItem(row, col, true)) {
        it->setText(text);
        // Aligned after the text is set, because General depends on it: replacing "abc" with "12"
        // moves the cell from left to right.
        align(row, col);
    }
}

void DayGrid::align(int row, int col) const
{
    // The header row keeps its centred captions.
    if (row == 0)
        return;
    // A cell without an item is passed over; setTextMatrix() aligns it once it is first written.
    if (QTableWidgetItem *it = cellItem(row, col, false))
        it->setTextAlignment(qtAlignment(ColAlignment(col), it->text()));
}

int DayGrid::ColWidth(int col) const
{
    if (col == 0)
        return Twips::fromPixelsX(verticalHeader()->width());
    if (col < 0 || col >= Cols())
        return 0;
    return Twips::fromPixelsX(columnWidth(col - 1));
}

// Negative widths count as 0. Column 0 is the vertical header, not a table column, so its width is
// set on the header itself.
void DayGrid::setColWidth(int col, int twips)
{
    const int pixels = qMax(0, Twips::toPixelsX(twips));
    if (col == 0)
        verticalHeader()->setFixedWidth(pixels);
    else if (col > 0 && col < Cols())
        setColumnWidth(col - 1, pixels);
}

int DayGrid::ColAlignment(int col) const
{
    return col >= 0 && col < m_alignment.size() ? m_alignment[col] : int(General);
}

void DayGrid::setColAlignment(int col, int alignment)
{
    if (col < 0 || col >= Cols())
        return;
    m_alignment[col] = alignment;
    // Every row is visited because General is decided by each cell's own text.
    for (int r = 1; r < Rows(); ++r)
        align(r, col);
}

int DayGrid::Width() const
{
    return Twips::fromPixelsX(width());
}

// With a row below the header current, Enter acts as a double click and goes no further. Otherwise
// the table handles the key.
void DayGrid::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_row >= 1) {
        emit DblClick();
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

} // namespace platform
