#include "notes/Schema.h"

namespace notes {

void registerSqlFunctions(sqlite3 *)
{
}

} // namespace notes
