#pragma once
// A note's lines as the auto formatter's rules take them.
#include "platform/StringList.h"

#include <QStringList>

#include <memory>

namespace AutoFmtTest {

inline std::unique_ptr<TStringList> NoteLines(const QStringList &lines)
{
    auto list = std::make_unique<TStringList>();
    list->SetLines(lines);
    return list;
}

} // namespace AutoFmtTest
