// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSet>
#include <QString>

namespace exporting {

// The longest file name most file systems take, in UTF-8 bytes.
constexpr int maxNameBytes = 255;

// A file name for name that every common file system takes (ext4, NTFS,
// FAT, APFS): characters Windows refuses and control characters become '_',
// a leading dot (hidden on Unix) and trailing dots and blanks (dropped by
// Windows) are replaced, reserved device names (CON, NUL, COM1 …) get a '_',
// and the whole name with extension fits maxNameBytes. Never empty.
QString safeName(const QString &name, const QString &extension = {});

// Hands out the names of one folder: a name already given there (compared
// without case, as case-insensitive file systems do) gets " (2)", " (3)" …
// before its extension, still within maxNameBytes.
class FolderNames {
public:
    // Names that are taken before any entry asks.
    void reserve(const QString &fileName);
    QString take(const QString &name, const QString &extension = {});

private:
    QSet<QString> m_taken; // case-folded
};

} // namespace exporting
