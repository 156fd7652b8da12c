// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTableWidget>
#include <QVector>

namespace platform {

// A small grid with one fixed header row (row 0) and one fixed header column
// (column 0) over a QTableWidget, addressed by row and column numbers that
// count the header ones: cell (0, c) is the header of column c, cell (r, 0)
// the header of row r. Widths are in twips. SelChange comes only from the
// user moving the current cell, never from the program setting it.
class DayGrid final : public QTableWidget {
    Q_OBJECT
public:
    // Column alignments: 0..8 left/centre/right by top/centre/bottom, in rows
    // of three; General puts numbers right and other text left.
    enum Alignment {
        LeftTop = 0,
        LeftCenter,
        LeftBottom,
        CenterTop,
        CenterCenter,
        CenterBottom,
        RightTop,
        RightCenter,
        RightBottom,
        General
    };

    explicit DayGrid(QWidget *parent = nullptr);

    // Counts include the header row and column.
    int Rows() const { return rowCount() + 1; }
    void setRows(int rows);
    int Cols() const { return columnCount() + 1; }
    void setCols(int cols);
    // The grid always has its header row; the value is kept as written.
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int rows) { m_fixedRows = rows; }

    // The current cell. Writing moves it; a row or column outside the grid
    // is refused.
    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);

    // The text of the current cell.
    QString Text() const { return TextMatrix(m_row, m_col); }
    void setText(const QString &text) { setTextMatrix(m_row, m_col, text); }
    // The text of any cell; the current cell stays where it is.
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);

    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);

    // The grid's width in twips.
    int Width() const;
    void SetFocus() { setFocus(Qt::OtherFocusReason); }

signals:
    // The user moved the current cell (mouse or keys).
    void SelChange();
    // A double click on a cell, or Enter on the current one.
    void DblClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QTableWidgetItem *cellItem(int row, int col, bool create) const;
    void align(int row, int col) const;
    void syncCurrent();
    void userMoved(int qtRow, int qtCol);

    int m_row = 0;
    int m_col = 0;
    int m_fixedRows = 1;
    bool m_settingCurrent = false;
    QString m_corner;
    QVector<int> m_alignment{General};
};

} // namespace platform
