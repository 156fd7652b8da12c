#pragma once

#include <QString>

namespace platform {

// Stored texts break lines with CR LF; text views work with '\n'.
namespace LineBreaks {
// CR LF, a lone CR or LF, and Qt's paragraph and line separators, as '\n'.
QString toLf(QString text);
// Every '\n' as CR LF.
QString toCrLf(QString text);
} // namespace LineBreaks

} // namespace platform
