/*
 * Fills the caption tables and the default function-key buttons of the main window's state;
 * LoadMenuTitles builds the maps from command to display title and back in the same pass, so that
 * each is the inverse of the other.
 */
#include "shell/MdiFormState.h"

TMdiFormState::TMdiFormState() { MapMenuToDisplayTitles.fill(-1); }

bool TMdiFormState::LoadMenuTitles(const QStringList &Lines)
{
    DisplayTitles.clear();
    MapDisplayTitlesToMenu.clear();
    MapMenuToDisplayTitles.fill(-1);
    for (int id = 1; id <= MenuCommands::CommandCount; ++id) {
        const QString line = id - 1 < Lines.size() ? Lines[id - 1] : QString();
        if (line.isEmpty())
            return false;
        const MenuCommands::TCaptionEntry entry = MenuCommands::ParseCaptionEntry(line);
        MenuCaptionTexts[id] = entry.Caption;
        if (!entry.HasTitle)
            continue;
        // The size before the append is the index the new title gets: the first command with a
        // title has 0.
        MapMenuToDisplayTitles[id] = int32_t(DisplayTitles.size());
        DisplayTitles.append(entry.DisplayTitle);
        MapDisplayTitlesToMenu.append(TMenuItems(id));
    }
    return true;
}

void TMdiFormState::CreateFunctionKeyButtons()
{
    Buttons.clear();
    for (int i = 0; i < 12; ++i) {
        TButtons button;
        button.ButtonMap = KyvTypes::DefaultButtonMap(i);
        Buttons.append(button);
    }
}
