/*
 * Builds the status line's text and sets the search range in the main window's state.
 * StatusUpDtText looks up the current Bible and four default modules in the catalogue and hands
 * their names to StatusText, which only joins them. SetRng has SearchRg turn a range text into a
 * first and last position, falls back on DefaultRange, and stores the result in State.
 */
#include "shell/StatusLine.h"

#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "shell/MdiFormState.h"

namespace StatusLine {

namespace {

QString ModuleName(TNoteType NoteType, TNotePtr NotePtr)
{
    // No catalogue or a negative pointer gives an empty name, and the line keeps its separators.
    if (!BibleFil::BibleCtl || NotePtr < 0)
        return QString();
    return BibleFil::BibleCtl->Name(NoteType, NotePtr);
}

} // namespace

QString DefaultRange(const QString &Abbreviation, const QString &RangeText)
{
    static const std::pair<const char *, const char *> Ranges[] = {
        {"APC", "1es - 2ma"}, {"RAPC", "1es - 2ps"}, {"Koran", "su 1:1 - su 114:6"}};
    for (const auto &[abbreviation, range] : Ranges)
        if (Abbreviation.compare(QLatin1String(abbreviation), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(range);
    return RangeText.isEmpty() ? QStringLiteral("ge - re") : RangeText;
}

QString StatusText(const QString &Bible, bool Sync, const QStringList &Defaults, const QString &DeskTopTitle)
{
    // Bible AB with Sync on, defaults N and T and title Desk give (AB* / N | T), four spaces and
    // [Desk].
    QString text = QLatin1Char('(') + Bible + (Sync ? QStringLiteral("* / ") : QStringLiteral(" / "));
    text += Defaults.join(QStringLiteral(" | ")) + QLatin1Char(')');
    text += QStringLiteral("    [") + DeskTopTitle + QLatin1Char(']');
    return text.trimmed();
}

QString StatusUpDtText(bool Sync, const QString &DeskTopTitle)
{
    QStringList defaults;
    for (const TNoteType kind : {NTS, TPC, GRK, HEB})
        defaults.append(BibleFil::BibleCtl ? ModuleName(kind, BibleFil::BibleCtl->FindDefaultNotePtr(kind)) : QString());
    return StatusText(ModuleName(VSN, KyvTypes::CurrentBibleVersion), Sync, defaults, DeskTopTitle);
}

void SetRng(TMdiFormState &State, TNotePtr NotePtr, const QString &RangeText)
{
    const QString choices = Msgs::GetMessage(Msgs::ControlDefaultBibleRanges);
    Msgs::ClearExcessMessageLines();
    State.search_range.clear();
    State.DisplaySearchRange.clear();
    QString text = RangeText;
    int first = 0;
    int last = 0;
    // An empty text is the module's default range, not the first choice
    // word it would otherwise match.
    if (text.trimmed().isEmpty() || !DLLCalls::SearchRg(VSN, NotePtr, text, choices, first, last)) {
        text = DefaultRange(ModuleName(VSN, NotePtr), text);
        // If the default fails too, both range texts stay empty while SearchLow and SearchHigh
        // keep their earlier values.
        if (!DLLCalls::SearchRg(VSN, NotePtr, text, choices, first, last))
            return;
    }
    State.SearchLow = first;
    State.SearchHigh = last;
    State.search_range = DLLCalls::VrsToRef(VSN, NotePtr, first, fmXref) + QStringLiteral(" - ") +
                         DLLCalls::VrsToRef(VSN, NotePtr, last, fmXref);
    State.DisplaySearchRange = State.search_range;
}

} // namespace StatusLine
