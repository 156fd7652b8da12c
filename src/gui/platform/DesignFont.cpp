// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/DesignFont.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace platform {

namespace {

// Fits the captions of buttons, check boxes and labels into their controls by shrinking the font.
// fitCaptions passes each control of a window to fitCaption, which starts from the parent's font
// and steps down until captionFits accepts the size or the floor is reached. designFont builds the
// font from a face registered once from the program's resources, and fitCaption falls back on it
// for a control without a parent. From 8.25 points down to 6.0 there are at most nine steps of
// 0.25.
constexpr double designPointSize = 8.25;
// Below this a caption is no longer readable; it stays at this size.
constexpr double smallestPointSize = 6.0;
constexpr double sizeStep = 0.25;

QString bundledFamily()
{
    // Registered from the program's resources, not looked up among the
    // desktop's fonts.
    static const QString family = [] {
        QString name;
        // Both files are registered even once the name is known, so that bold text has its own
        // face. A file that fails gives id -1 and is skipped; the other can still supply the name.
        for (const char *file : {":/fonts/LiberationSans-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf"}) {
            const int id = QFontDatabase::addApplicationFont(QLatin1String(file));
            if (id >= 0 && name.isEmpty())
                name = QFontDatabase::applicationFontFamilies(id).value(0);
        }
        return name;
    }();
    return family;
}

} // namespace

QFont designFont(bool bold)
{
    QFont font;
    const QString family = bundledFamily();
    // Without the bundled face (a broken build) the desktop's sans serif
    // stands in; fitCaption then keeps the captions whole.
    font.setFamilies(family.isEmpty() ? QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("Arial")}
                                      : QStringList{family});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(designPointSize);
    font.setBold(bold);
    return font;
}

bool captionFits(const QWidget *control, const QFont &font)
{
    const QFontMetrics fm(font);
    QRect inner;
    int align = Qt::AlignCenter;
    QString text;
    if (const auto *button = qobject_cast<const QAbstractButton *>(control)) {
        text = button->text();
        QStyleOptionButton option;
        option.initFrom(control);
        option.fontMetrics = fm;
        option.text = text;
        const bool check = qobject_cast<const QCheckBox *>(control);
        if (const auto *push = qobject_cast<const QPushButton *>(control);
            push && (push->autoDefault() || push->isDefault()))
            option.features |= QStyleOptionButton::AutoDefaultButton;
        inner = control->style()->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents,
                                                 &option, control);
        align = check ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
    } else if (const auto *label = qobject_cast<const QLabel *>(control)) {
        text = label->text();
        const int m = label->margin();
        inner = label->contentsRect().adjusted(m, m, -m, -m);
        align = int(label->alignment());
    }
    if (text.isEmpty())
        return true;
    // Text too large for inner sticks out of it: 120 pixels centred in 100 start 10 pixels left of
    // its edge, so contains fails. The mnemonic flag keeps the & marker from being measured.
    return inner.contains(fm.boundingRect(inner, align | Qt::TextShowMnemonic, text));
}

void fitCaption(QWidget *control)
{
    const QWidget *parent = control->parentWidget();
    // Starting from the parent's font, not the control's own, lets a caption shrunk earlier grow
    // back when its text gets shorter.
    const QFont natural = parent ? parent->font() : designFont();
    QFont font = natural;
    while (!captionFits(control, font) && font.pointSizeF() - sizeStep >= smallestPointSize)
        font.setPointSizeF(font.pointSizeF() - sizeStep);
    if (font == natural) {
        // A default QFont drops the control's own font, so that it follows its parent's again.
        if (control->testAttribute(Qt::WA_SetFont))
            control->setFont(QFont());
    } else if (control->font() != font) {
        control->setFont(font);
    }
}

void fitCaptions(QWidget *window)
{
    for (QWidget *control : window->findChildren<QWidget *>())
        if (control->window() == window)
            fitCaption(control);
}

} // namespace platform
