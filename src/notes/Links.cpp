/*
 * Defines the link hooks and linki_Click with empty bodies.
 */
#include "notes/Links.h"

#include "app/wexli.h"

namespace Module1 {

void HookLinks(platform::RichTextView *, QWidget *)
{
}

void UnhookLinks()
{
}

} // namespace Module1

void wexli::linki_Click()
{
}
