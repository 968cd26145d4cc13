/*
 * Works out, without touching a widget, where tool bar buttons go and what they show, and keeps
 * the button records in TMdiFormState. The geometry functions depend on their arguments alone. The
 * record functions keep two lists in step: Buttons, and ButtonShortCutItems, whose Tag is an index
 * into Buttons. A button's shortcut must therefore stand in its record before its item is made
 * from it.
 */
#include "shell/ToolBarLayout.h"

#include "shell/CommandRouting.h"
#include "shell/MdiFormState.h"

namespace ToolBarLayout {

// Not a clamp: both ends go to Limit, so -1 with a limit of 500 gives 500, not 0.
int FormResizeValue(int Value, int Limit) { return Value < 0 || Value > Limit ? Limit : Value; }

QList<TButtonPlace> PlaceButtons(int Count, int Rows, int PerRow, int BarWidth, int ButtonHeight, int IconSpacing)
{
    // Every place starts hidden with zero size, so buttons the loop never reaches stay hidden. A
    // negative Count gives an empty list.
    QList<TButtonPlace> places(qMax(Count, 0));
    const bool iconMode = Rows <= 1;
    if (!iconMode && PerRow < 1)
        return places;
    const int placed = iconMode ? Count : qMin(Count, Rows * PerRow);
    for (int i = 0; i < placed; ++i) {
        TButtonPlace &place = places[i];
        const int row = iconMode ? 1 : i / PerRow + 1;
        const int column = iconMode ? i + 1 : i % PerRow + 1;
        if (iconMode) {
            place.Left = IconSpacing * (column - 1);
            place.Width = ButtonHeight;
        } else {
            place.Left = (column - 1) * BarWidth / PerRow;
            // The width runs to the next column's left edge, so rounding leaves no gaps: a bar of
            // 100 with 3 per row gives lefts 0, 33, 66 and widths 33, 33, 34.
            place.Width = column * BarWidth / PerRow - place.Left;
        }
        place.Height = ButtonHeight;
        place.Top = ButtonHeight * (row - 1) + 1;
        place.Visible = true;
    }
    return places;
}

int BarHeight(int Rows, int ButtonHeight, int Bevel) { return 2 * Bevel + qMax(Rows, 1) * ButtonHeight; }

std::array<int, FixedButtonCount> FixedButtonLefts(int BarWidth, int IconSpacing, int ButtonSize)
{
    constexpr int DefaultIndex = 5; // CmdDefault
    std::array<int, FixedButtonCount> lefts{};
    int position = BarWidth;
    for (int i = 0; i < FixedButtonCount; ++i) {
        position -= IconSpacing;
        // The extra step stays in position, so it moves this button and the one after it. With
        // width 400, spacing 30 and size 20, index 4 is at 250, index 5 at 200 and index 6 at 170.
        if (i == DefaultIndex)
            position -= ButtonSize;
        lefts[i] = position;
    }
    return lefts;
}

bool IsButtonReconfigurable(int X, int ResetProgramLeft) { return X >= 0 && X <= ResetProgramLeft; }

void FormButtonAdd(TMdiFormState &State, int Id)
{
    if (Id < 0)
        return;
    while (State.Buttons.size() <= Id)
        State.Buttons.append(TButtons{});
    // Only slot Id gets its key; slots appended below it stay blank until added themselves.
    if (Id < FirstExtraButton) {
        State.Buttons[Id].ButtonShortCut = CommandRouting::FunctionKeyShortCut(Id);
        State.Buttons[Id].ButtonHypertext.clear();
    }
}

QObject *FormButtonDelete(TMdiFormState &State, int Id)
{
    if (Id < FirstExtraButton || Id >= State.Buttons.size())
        return nullptr;
    FormButtonShortCutDelete(State, Id);
    // Read before removeAt, after which this index belongs to the next button.
    QObject *control = State.Buttons[Id].Button;
    State.Buttons.removeAt(Id);
    return control;
}

void FormButtonShortCutAdd(TMdiFormState &State, int Id)
{
    if (Id < FirstExtraButton || Id >= State.Buttons.size())
        return;
    const uint16_t key = State.Buttons[Id].ButtonShortCut;
    // Updating an existing item keeps one per button when called again.
    for (TMdiFormState::TButtonShortCutItem &item : State.ButtonShortCutItems) {
        if (item.Tag == Id) {
            item.ShortCut = key;
            return;
        }
    }
    State.ButtonShortCutItems.append({Id, key});
}

void FormButtonShortCutDelete(TMdiFormState &State, int Id)
{
    if (Id < FirstExtraButton)
        return;
    QList<TMdiFormState::TButtonShortCutItem> &items = State.ButtonShortCutItems;
    // Backwards, so a removal does not shift items still to be visited. Deleting 13 from tags 12,
    // 13, 14 leaves 12, 13.
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        if (items[i].Tag > Id)
            --items[i].Tag;
        else if (items[i].Tag == Id)
            items.removeAt(i);
    }
}

TButtonTexts ButtonTexts(const TMdiFormState &State, int Index, const QString &GenericHint,
                         const std::function<QString(uint16_t)> &ShortCutText)
{
    TButtonTexts texts;
    texts.Caption = QStringLiteral("f") + QString::number(Index + 1);
    texts.Hint = GenericHint;
    if (Index < 0 || Index >= State.Buttons.size())
        return texts;
    const TButtons &button = State.Buttons[Index];
    const QString key = ShortCutText(button.ButtonShortCut);
    const bool oneRow = State.MaxButtonsRows == 1;
    if (button.ButtonMap >= 1 && button.ButtonMap <= MenuCommands::CommandCount) {
        int title = State.MapMenuToDisplayTitles[button.ButtonMap];
        // A command without a title of its own shows the first button's.
        if (title < 0) {
            // Buttons[0] exists, as Index passed the range check.
            const TMenuItems first = State.Buttons[0].ButtonMap;
            title = first >= 1 && first <= MenuCommands::CommandCount ? State.MapMenuToDisplayTitles[first] : -1;
        }
        const QString name = State.DisplayTitles.value(title);
        texts.Configured = true;
        if (oneRow) {
            texts.Caption.clear();
            texts.Hint = State.DisplayTitles.isEmpty() ? key : key + QLatin1Char(' ') + name;
        } else {
            texts.Caption = key + QStringLiteral(" - ") + name;
            texts.Hint = key;
        }
    } else if (button.ButtonMap == miHypertext) {
        texts.Configured = true;
        texts.Caption.clear();
        texts.Hint = key + QStringLiteral(" <") + button.ButtonHint + QLatin1Char('>');
    }
    return texts;
}

} // namespace ToolBarLayout
