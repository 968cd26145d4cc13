/*
 * Builds, at first use, one table of hooks indexed by command id. Handler and IsBuilt look a
 * command up in it, and ResetAll goes through the whole table.
 */
#include "shell/ShellCommands.h"

#include "shell/MenuCommands.h"

#include <QByteArray>

#include <array>
#include <memory>

namespace ShellCommands {

namespace {

struct TTable {
    // One slot more than there are commands, so an id is its own index and slot 0 stays empty.
    // Declared before Handlers, the names outlive the hooks built from their raw pointers.
    std::array<QByteArray, MenuCommands::CommandCount + 1> Names;
    std::array<std::unique_ptr<THandler>, MenuCommands::CommandCount + 1> Handlers;
    THandler None{"TMdiForm.UndefinedCommandClick"};

    TTable()
    {
        for (int id = 1; id <= MenuCommands::CommandCount; ++id) {
            const QString item = MenuCommands::ItemName(id);
            if (item.isEmpty())
                continue;
            Names[id] = (QStringLiteral("TMdiForm.") + item + QStringLiteral("Click")).toLatin1();
            Handlers[id] = std::make_unique<THandler>(Names[id].constData());
        }
    }
};

TTable &Table()
{
    static TTable table;
    return table;
}

} // namespace

THandler &Handler(int Id)
{
    TTable &table = Table();
    // The range is tested before the array is indexed; ids without an item name have a null slot.
    if (Id < 1 || Id > MenuCommands::CommandCount || !table.Handlers[Id])
        return table.None;
    return *table.Handlers[Id];
}

bool IsBuilt(int Id)
{
    TTable &table = Table();
    return Id >= 1 && Id <= MenuCommands::CommandCount && table.Handlers[Id] && !table.Handlers[Id]->IsStandIn();
}

void ResetAll()
{
    for (auto &handler : Table().Handlers)
        if (handler)
            handler->Reset();
}

} // namespace ShellCommands
