/*
 * Turns search strings in a text into opening and closing markup by means of one shared table.
 * HTClr empties the table, HTRep appends entries, HTSelect chooses which kinds apply, and HTStr
 * then converts a text. HTStr works in two passes: it first puts a two-character mark in place of
 * each match, then exchanges the marks for the entries' texts, so inserted markup is not searched
 * again. The current font kind stays in the table from one HTStr call to the next until HTClr
 * resets it.
 */
#include "textwin/ReplacementTableStandIn.h"

#include "textwin/TextBox.h"
#include "textwin/TextWinStandIns.h"

#include <QVector>

namespace DllCalls {

namespace {

// Slot i is written into the text as the character i + 32; these characters
// are markup themselves, so their slots stay unused.
bool IsReservedSlot(int slot)
{
    const int c = slot + 32;
    return c == '[' || c == '\\' || c == ']' || c == '{' || c == '}' || c == 0xAB || c == 0xBB;
}

// All bits of the entry's key must be chosen: key 6 applies under 7 but not under 2. Key 0
// switches an entry off.
bool KeyApplies(TStringTypes entryKey, TStringTypes chosen)
{
    return entryKey != 0 && (entryKey & chosen) == entryKey;
}

QChar ChooseLead(QString &text, int lastEntry)
{
    int lead = 0xFF;
    while (lead > 0 && text.contains(QChar(lead)))
        --lead;
    // The lead must lie above the highest slot character, or a slot could be mistaken for a lead.
    // When no such character is free, the one just after the slots is taken and its occurrences in
    // the text become "%".
    if (lead > lastEntry + 32)
        return QChar(lead);
    TextWin::MessageBox("Out of String Space for line: " + text, "DLLVTxt.HTStr");
    const QChar chosen(lastEntry + 32 + 1);
    text.replace(chosen, QChar(u'%'));
    return chosen;
}

} // namespace

TReps &Reps()
{
    static TReps reps;
    return reps;
}

void HTClr()
{
    // The selected key and the font strings are left as they are.
    TReps &reps = Reps();
    reps.LastEntry = -1;
    reps.FontKind = fhNormal;
    for (TReplacements &entry : reps.Entry)
        entry = TReplacements();
}

bool HTRep(TStringTypes key, const QString &search, const QString &first, const QString &second,
           TFontHandler fontKind)
{
    TReps &reps = Reps();
    if (search.isEmpty()) {
        TextWin::SignalContinue("DllCalls:HTRep1 - Null input key");
        return false;
    }
    ++reps.LastEntry;
    // Reserved slots are blanked and passed over, so LastEntry can rise by more than one per call.
    while (reps.LastEntry < RepsEntries && IsReservedSlot(reps.LastEntry)) {
        reps.Entry[size_t(reps.LastEntry)] = TReplacements();
        ++reps.LastEntry;
    }
    if (reps.LastEntry > RepsEntries - 1) {
        // LastEntry goes back to the last valid slot, so HTStr can still use the full table.
        reps.LastEntry = RepsEntries - 1;
        TextWin::SignalContinue("DllCalls:HTRep3 - Out of String Space");
        return false;
    }
    reps.Entry[size_t(reps.LastEntry)] = TReplacements{key, fontKind, search, first, second};
    return true;
}

TStringTypes HTSelect(TStringTypes key)
{
    // The old key is returned so that a caller can put it back.
    const TStringTypes previous = Reps().Key;
    Reps().Key = key;
    return previous;
}

QString HtStgFont(TFontHandler fontKind, bool smallRun)
{
    const TReps &reps = Reps();
    if (smallRun)
        return reps.SmallFont;
    switch (fontKind) {
    case fhNormal: return reps.NormalFont;
    case fhSmall: return reps.SmallFont;
    case fhLarge: return reps.LargeFont;
    default: return QString();
    }
}

QString HTStr(const QString &source)
{
    TReps &reps = Reps();
    QString text = source;
    // "\break" is hidden so that no search string, "\b" for instance, can match inside it. The
    // form with two backslashes contains it and is therefore set aside first.
    text.replace(QStringLiteral("\\\\break"), QStringLiteral("~~break"));
    text.replace(QStringLiteral("\\break"), QStringLiteral("*break"));
    text.replace(QStringLiteral("~~break"), QStringLiteral("\\\\break"));

    const QChar lead = ChooseLead(text, reps.LastEntry);
    QVector<bool> opening(reps.LastEntry + 1, true);
    // Slots are tried in the order they were added, so "**" must be added before "*" to be found.
    // An empty search string would match everywhere and never let the loop end.
    for (int i = 0; i <= reps.LastEntry; ++i) {
        const TReplacements &entry = reps.Entry[size_t(i)];
        if (!KeyApplies(entry.Key, reps.Key) || entry.SearchString.isEmpty())
            continue;
        const QString pair = QString(lead) + QChar(i + 32);
        qsizetype at = 0;
        while ((at = text.indexOf(entry.SearchString, at)) >= 0) {
            text.replace(at, entry.SearchString.size(), pair);
            at += pair.size();
        }
    }

    bool smallRun = false;
    qsizetype at = 0;
    while ((at = text.indexOf(lead, at)) >= 0 && at + 1 < text.size()) {
        const int slot = text[at + 1].unicode() - 32;
        text.remove(at, 2);
        if (slot < 0 || slot > reps.LastEntry)
            continue;
        const TReplacements &entry = reps.Entry[size_t(slot)];
        // Both small-font kinds insert their first text each time. The end clears smallRun before
        // the font is looked up, so the size in force before the run returns.
        if (entry.FontKind == fhSmallFontBegin) {
            opening[slot] = true;
            smallRun = true;
        } else if (entry.FontKind == fhSmallFontEnd) {
            opening[slot] = true;
            smallRun = false;
        }
        QString inserted;
        if (opening[slot]) {
            if (entry.FontKind == fhNormal || entry.FontKind == fhSmall || entry.FontKind == fhLarge)
                reps.FontKind = entry.FontKind;
            inserted = entry.FirstTime;
            if (entry.FontKind == fhSmallFontEnd)
                inserted += HtStgFont(reps.FontKind, smallRun);
        } else {
            // Closing a small or large stretch goes back to the normal font, not to the one before
            // it.
            if (entry.FontKind == fhSmall || entry.FontKind == fhLarge)
                reps.FontKind = fhNormal;
            inserted = entry.SecondTime;
            if (entry.FontKind == fhSmallFontEnd || smallRun)
                inserted += HtStgFont(reps.FontKind, smallRun);
        }
        // Matches of one slot alternate within a call. With first text "\b " and second text "\b0
        // " for "*", "*a*" becomes "\b a\b0 ".
        opening[slot] = !opening[slot];
        text.insert(at, inserted);
        at += inserted.size();
    }

    text.replace(QStringLiteral("*break"), QStringLiteral("\\break"));
    const QString footnoteSize = TextBox::GetFootNoteFontSize(KyvTypes::Opt.GetFontSize());
    // These join italic switches around footnote braces and match only when the size word equals
    // the one in the text exactly.
    text.replace("\\i1 \\{ \\i1 \\i0 " + footnoteSize, QStringLiteral(" \\{"));
    text.replace("\\i1 \\i0 " + footnoteSize + QChar(0xA0) + "\\}\\i0 ", QStringLiteral("\\}"));
    return text;
}

} // namespace DllCalls
