// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/DesignPalette.h"

#include "gui/platform/DesignColours.h"
#include "gui/platform/Twips.h"

#include <QApplication>
#include <QToolTip>
#include <QWidget>

namespace platform {

QPalette designPalette()
{
    namespace c = DesignColours;
    QPalette p;
    const auto set = [&p](QPalette::ColorRole role, quint32 value) { p.setColor(role, winColor(value)); };
    set(QPalette::Window, c::systemFace);
    set(QPalette::WindowText, c::systemText);
    set(QPalette::Base, c::systemWindow);
    set(QPalette::AlternateBase, c::systemFace);
    set(QPalette::ToolTipBase, c::systemInfoBack);
    set(QPalette::ToolTipText, c::systemText);
    set(QPalette::PlaceholderText, c::systemGrayText);
    set(QPalette::Text, c::systemText);
    set(QPalette::Button, c::systemFace);
    set(QPalette::ButtonText, c::systemText);
    set(QPalette::BrightText, c::white);
    set(QPalette::Light, c::white);
    set(QPalette::Midlight, c::systemLight);
    set(QPalette::Mid, c::systemShadow);
    set(QPalette::Dark, c::systemShadow);
    set(QPalette::Shadow, c::systemDarkShadow);
    set(QPalette::Highlight, c::systemHighlight);
    set(QPalette::HighlightedText, c::systemHighlightText);
    set(QPalette::Link, c::systemLink);
    set(QPalette::LinkVisited, c::systemLink);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, winColor(c::systemGrayText));
    return p;
}

void useDesignPalette(QWidget *window)
{
    const QPalette design = designPalette();
    QList<QWidget *> widgets{window};
    widgets << window->findChildren<QWidget *>();
    // A colour a control set itself differs from the desktop's for its
    // kind; every other one becomes the design's. Each control gets the
    // whole palette, so that none depends on what it inherits (windows,
    // and controls with a style sheet, inherit nothing).
    for (QWidget *w : widgets) {
        const QPalette desktop = QApplication::palette(w);
        QPalette p = w->palette();
        for (int g = 0; g < QPalette::NColorGroups; ++g) {
            for (int r = 0; r < QPalette::NColorRoles; ++r) {
                const auto group = QPalette::ColorGroup(g);
                const auto role = QPalette::ColorRole(r);
                if (role == QPalette::NoRole)
                    continue;
                if (p.color(group, role) == desktop.color(group, role))
                    p.setColor(group, role, design.color(group, role));
                else
                    p.setColor(group, role, p.color(group, role));
            }
        }
        w->setPalette(p);
    }
    // What Qt makes later (context menus, tool tips) takes the design too.
    QApplication::setPalette(design);
    QToolTip::setPalette(design);
}

} // namespace platform
