#pragma once
// Quoted poetry in a note: a block of quoted lines set one to a paragraph is
// laid out as a poetry block ("\=" before it, each line indented, "\+"
// after it).
#include "platform/StringList.h"

#include <QStringList>

namespace Html2kyv {

// Appends the poetry block of Lines First, First+2, ..., Last to Output,
// whose last line is the blank line before the block (none when First is 0).
void FormatPoetry(const TStringList &lines, QStringList &output, int first, int last);

// Every quoted poetry block of Lines laid out as poetry. A block is two or
// more lines, each a paragraph of its own (a blank line between them and
// around the block), the first opening with "“" and the last ending its last
// word with "”". A single quoted paragraph is a quotation, not poetry, and
// stays as it is. Lines are replaced only when a block was found.
void CreatePoetryFormat(TStringList &lines);

} // namespace Html2kyv
