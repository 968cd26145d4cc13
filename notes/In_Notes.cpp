// Note export and import (see In_Notes.h).
#include "notes/In_Notes.h"

#include "core/Common.h"
#include "platform/Dialogs.h"

namespace In_Notes {

bool CheckSelectionDate(const QString &Date, const QString &Text, const QString &Caption)
{
    if (Date == QLatin1String("2000/01/01"))
        return false;
    QString shown = Text;
    // The closing parenthesis is looked for from the opening one onward, so "a) b (c) d" loses
    // just "(c)", and a "(" that is not closed leaves the text as it was.
    const qsizetype open = shown.indexOf(QLatin1Char('('));
    if (open >= 0) {
        const qsizetype close = shown.indexOf(QLatin1Char(')'), open);
        if (close >= 0) {
            shown.remove(open, close - open + 1);
            shown = Common::DeleteSpaces(shown);
        }
    }
    Platform::TDialogRequest box;
    box.Kind = Platform::TDialogKind::MessageBox;
    box.Type = Platform::TDialogType::Information;
    box.Caption = Caption;
    box.Text = shown;
    box.Buttons = Platform::dbOK;
    Platform::Dialogs().Show(box);
    return true;
}

bool IsValidDate(const QString &Text)
{
    // The length has to be settled first, because the checks below read fixed positions up to
    // index 9.
    if (Text.size() != 10)
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (Text.at(i) < QLatin1Char('0') || Text.at(i) > QLatin1Char('9'))
            return false;
    if (Text.at(4) != QLatin1Char('/') || Text.at(7) != QLatin1Char('/'))
        return false;
    // With digits at fixed places, text order equals number order: in "2004/13/01" the month "13"
    // sorts after "12" and the date fails.
    return Text.mid(0, 4) >= QLatin1String("1990") && Text.mid(5, 2) <= QLatin1String("12")
           && Text.mid(8, 2) <= QLatin1String("31");
}

} // namespace In_Notes
