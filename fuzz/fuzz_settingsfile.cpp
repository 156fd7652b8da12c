// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the wexli.dat reader.
#include "core/common/SettingsFile.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    Module1::Settings settings;
    common::SettingsFile::parse(bytes, settings);

    // The date keeps its fixed width whatever the bytes were.
    if (settings.lastRunDate.size() != common::SettingsLayout::dateLength)
        std::abort();
    // Only the first 91 bytes count: a longer file reads the same.
    Module1::Settings head;
    common::SettingsFile::parse(bytes.left(common::SettingsLayout::fileSize), head);
    if (head.mainLeft != settings.mainLeft || head.language != settings.language
        || head.lastRunDate != settings.lastRunDate || head.popupTop != settings.popupTop)
        std::abort();
    return 0;
}
