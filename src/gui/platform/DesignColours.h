// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// The colours of the window design, as Windows colour values (0x00BBGGRR;
// platform::winColor makes a QColor of one). Each value is written here
// once; a second use of the same colour is a name for the first.
namespace platform::DesignColours {

// The main window and the calendar.
constexpr quint32 windowBack = 0x0080C0FF;  // RGB(255, 192, 128)
constexpr quint32 windowText = 0x00800000;  // RGB(0, 0, 128)
constexpr quint32 listBack = 0x00FFFFC0;    // RGB(192, 255, 255), also the note frame
constexpr quint32 buttonBack = 0x00C0C0FF;  // RGB(255, 192, 192)
constexpr quint32 headingText = 0x00800080; // RGB(128, 0, 128), also CheckA
// What start-up gives the lists and headings.
constexpr quint32 listText = 0x006A0000;   // RGB(0, 0, 106)
constexpr quint32 noteText = 0x005A0054;   // RGB(84, 0, 90)
constexpr quint32 searchMark = 0x00008000; // RGB(0, 128, 0)

// The calendar's labels and month picture.
constexpr quint32 white = 0x00FFFFFF;
constexpr quint32 calendarLabelText = white;
constexpr quint32 monthBack = 0x000080FF; // RGB(255, 128, 0)
constexpr quint32 dayNumber = white;
constexpr quint32 sundayNumber = 0x0000FFFF; // RGB(255, 255, 0)
constexpr quint32 todayNumber = 0x0000C0C0;  // RGB(192, 192, 0)
constexpr quint32 dayOutline = white;

// The reminder pop-up.
constexpr quint32 popupBack = 0x00F9EBF7; // RGB(247, 235, 249)
constexpr quint32 popupText = headingText;

// What the design leaves to the system: the Windows colours it was drawn
// under, whatever the desktop's palette is.
constexpr quint32 black = 0x00000000;
constexpr quint32 systemFace = 0x00F0F0F0;       // RGB(240, 240, 240), buttons and dialogs
constexpr quint32 systemWindow = white;          // text boxes and lists
constexpr quint32 systemText = black;            // their text and captions
constexpr quint32 systemLight = 0x00E3E3E3;      // RGB(227, 227, 227)
constexpr quint32 systemShadow = 0x00A0A0A0;     // RGB(160, 160, 160)
constexpr quint32 systemDarkShadow = 0x00696969; // RGB(105, 105, 105)
constexpr quint32 systemHighlight = 0x00D77800;  // RGB(0, 120, 215), the selection
constexpr quint32 systemHighlightText = white;
constexpr quint32 systemGrayText = 0x006D6D6D; // RGB(109, 109, 109), what is disabled
constexpr quint32 systemInfoBack = 0x00E1FFFF; // RGB(255, 255, 225), tool tips
constexpr quint32 systemLink = 0x00CC6600;     // RGB(0, 102, 204)

} // namespace platform::DesignColours
