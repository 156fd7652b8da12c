#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;

// The reminder pop-up: a small borderless window that shows a due reminder.
class info1 final : public QWidget {
    Q_OBJECT
public:
    explicit info1(QWidget *parent = nullptr);
    ~info1() override;

    QPlainTextEdit *Text1 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Image2 = nullptr;
    QLabel *Image10 = nullptr;
    QLabel *Image3 = nullptr;
    QLabel *Image9 = nullptr;
};

namespace Module1 {
// Sets (-1) or clears (0) the always-on-top state of a window without taking
// the focus; any other flag does nothing.
void SetTopmost(QWidget *window, qint16 &onTop);
} // namespace Module1
