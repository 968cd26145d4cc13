/*
 * Remembers texts typed into input fields, one history per TKeyType, and adjusts a few keys for
 * text windows. KeyPush and KeyLoadKeyStacks fill the lists in g_stacks, the getters read them
 * through StackOf, and both savers share WriteKeyStacks. InitialKeyRtns must run first: until then
 * StackOf gives null, so pushes are dropped and reads come back empty. Loading replaces the
 * histories in memory rather than merging into them.
 */
#include "core/KeyRtns.h"

#include "core/Services.h"
#include "core/StrPos.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/WinSysFiles.h"

#include <QSysInfo>

#include <array>

namespace KeyRtns {

const QString DeveloperComputerMark = QStringLiteral("KYVDEV");

namespace {

// Indexed by the TKeyType value, so the order must match the enumeration. The codes are stored in
// saved lines and KeyLoadKeyStacks cuts out exactly three characters, so a code of another length
// could not be read back.
const char *const kCodes[TKeyTypeCount] = {
    "SCH", "TPC", "LEX", "VSN", "SRG", "DCT", "FLN", "PTN", "REP", "TIN", "TUT", "TPM", "CIN", "CUT",
    "CPM", "CPP", "MSC", "DSC", "DTG", "MOS", "UVL", "BRF", "IEF", "RFG", "QSY", "PTL", "IER", "FND",
    "ISN", "IEN", "DVD", "UPD", "DTE", "QTD", "BKC", "RSC", "GPT", "GBK", "FTT", "NIL",
};

const QString kSectionHeader = QStringLiteral("[KeyBoard Stack]");
const QString kEntryPrefix = QStringLiteral("KeyEntry=");

std::array<TStringList *, TKeyTypeCount> g_stacks{};

QString OwnerOf(int kind)
{
    return QStringLiteral("KEYRTNS.InitialKeyRtns:") + QLatin1String(kCodes[kind]);
}

TStringList *StackOf(TKeyType kind)
{
    return kind < TKeyTypeCount ? g_stacks[kind] : nullptr;
}

bool SameEntry(const QString &a, const QString &b, TKeyType kind)
{
    return IsKeyEntryDataCaseSensitive(kind) ? a == b : UniCode::SysSameText(a, b);
}

// A saved entry must fill a single line: a break inside it would leave a remainder without the
// prefix, which loading skips, or an empty line, which ends the section.
QString OneLine(const QString &entry)
{
    QString line = entry;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

} // namespace

void InitialKeyRtns()
{
    for (int kind = 0; kind < TKeyTypeCount; ++kind)
        if (!g_stacks[kind])
            g_stacks[kind] = StrngLst::TStringListCreate(OwnerOf(kind));
}

void FinalizeKeyRtns()
{
    for (int kind = 0; kind < TKeyTypeCount; ++kind)
        StrngLst::TStringListFreeAndNil(OwnerOf(kind), g_stacks[kind]);
}

bool IsKeyEntryDataCaseSensitive(TKeyType kind)
{
    return kind == ksPattern || kind == ksReplacement || kind == ksFindPattern;
}

void KeyPush(const QString &text, TKeyType kind)
{
    TStringList *stack = StackOf(kind);
    if (!stack)
        return;
    QString entry = IsKeyEntryDataCaseSensitive(kind) ? text : StrPos::Trim(text);
    entry.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    if (entry.isEmpty() && kind != ksReplacement)
        return;
    // Removing equal entries before the insert moves a repeated text to the top instead of storing
    // it twice: pushing b onto [a, b, c] gives [b, a, c]. Counting down keeps the indexes still to
    // be visited valid after Delete.
    for (int i = stack->Count() - 1; i >= 0; --i)
        if (SameEntry((*stack)[i], entry, kind))
            stack->Delete(i);
    stack->Insert(0, entry);
    while (stack->Count() > KeyStackDepth)
        stack->Delete(stack->Count() - 1);
}

QString KeyGetTopEntry(TKeyType kind)
{
    const TStringList *stack = StackOf(kind);
    return stack && stack->Count() > 0 ? (*stack)[0] : QString();
}

QStringList KeyStack(TKeyType kind)
{
    const TStringList *stack = StackOf(kind);
    return stack ? stack->ToQStringList() : QStringList();
}

void KeyClearStack()
{
    for (TStringList *stack : g_stacks)
        if (stack)
            stack->Clear();
}

QString KeyTypeToStr(TKeyType kind)
{
    return kind < TKeyTypeCount ? QLatin1String(kCodes[kind]) : QLatin1String(kCodes[ksNil]);
}

TKeyType StrToKeyType(const QString &code)
{
    for (int kind = 0; kind < TKeyTypeCount; ++kind)
        if (code == QLatin1String(kCodes[kind]))
            return TKeyType(kind);
    return ksNil;
}

void KeyEliminateDupicateStackEntries(TStringList &strings, TKeyType kind)
{
    // Works from the end and deletes the later of two equal entries, so [a, b, a] becomes [a, b].
    // The break is needed because entry i is gone after Delete.
    for (int i = strings.Count() - 1; i >= 1; --i)
        for (int j = 0; j < i; ++j)
            if (SameEntry(strings[i], strings[j], kind)) {
                strings.Delete(i);
                break;
            }
}

namespace {

template <typename Write>
void WriteKeyStacks(Write write)
{
    write(kSectionHeader);
    write(QString());
    for (int kind = 0; kind < TKeyTypeCount; ++kind) {
        TStringList *stack = g_stacks[kind];
        if (!stack)
            continue;
        // Loading appends without comparing, so duplicates from the file are removed here, in the
        // live history as well as in the output.
        KeyEliminateDupicateStackEntries(*stack, TKeyType(kind));
        for (int i = 0; i < stack->Count(); ++i)
            write(kEntryPrefix + QLatin1String(kCodes[kind]) + QLatin1Char(' ') + OneLine((*stack)[i]));
    }
    write(QString());
}

} // namespace

void KeySaveKeyStacks(StrngLst::TStrngLst *list)
{
    if (list)
        WriteKeyStacks([list](const QString &line) { StrngLst::PutLine(line, list); });
}

void KeySaveKeyStacks(TStringList &lines)
{
    WriteKeyStacks([&lines](const QString &line) { lines.Add(line); });
}

int KeyLoadKeyStacks(const TStringList &lines, int index)
{
    KeyClearStack();
    int i = std::max(index + 1, 0);
    for (; i < lines.Count(); ++i) {
        const QString &line = lines[i];
        if (line.isEmpty())
            break;
        if (!line.startsWith(kEntryPrefix))
            continue;
        const TKeyType kind = StrToKeyType(line.mid(kEntryPrefix.size(), 3));
        if (kind == ksNil || !StackOf(kind))
            continue;
        // In "KeyEntry=SCH grace" the prefix takes 9 characters, the code positions 9 to 11 and
        // the blank position 12, so the text starts at 13.
        QString entry = line.mid(kEntryPrefix.size() + 4);
        if (!IsKeyEntryDataCaseSensitive(kind))
            entry = StrPos::Trim(entry);
        // Add keeps the file's newest-first order, which KeyPush would reverse.
        StackOf(kind)->Add(entry);
    }
    if (StackOf(ksTargetDirectory) && StackOf(ksTargetDirectory)->Count() == 0) {
        // Every push goes on top, so distinct folders end up in the order HDPath, UDPath, SDPath;
        // KeyPush drops the empty ones.
        for (const QString &folder : {KyvTypes::SDPath, KyvTypes::UDPath, KyvTypes::HDPath}) {
            KeyPush(folder, ksSourceDirectory);
            KeyPush(folder, ksTargetDirectory);
        }
    }
    return i + 1;
}

void DeleteNonexistentFiles(TStringList &strings)
{
    for (int i = strings.Count() - 1; i >= 0; --i)
        if (!WinSys::File_Exists(strings[i]))
            strings.Delete(i);
}

void DumpKeyStack(TKeyType /*kind*/, const QString & /*text*/) {}

int KeyMapKeyboardKeys(int key, TShiftState /*shift*/)
{
    if (key == VirtualKeys::VK_BROWSER_BACK)
        return VirtualKeys::VK_PRIOR;
    if (key == VirtualKeys::VK_BROWSER_FORWARD)
        return VirtualKeys::VK_NEXT;
    return key;
}

namespace {

// No modifiers becomes Ctrl alone and Ctrl alone becomes no modifiers.
void ToggleCtrl(TShiftState &shift)
{
    const TShiftState ctrl{ssCtrl};
    if (shift.IsEmpty())
        shift = ctrl;
    else if (shift == ctrl)
        shift = TShiftState();
}

bool IsDeveloperComputer()
{
    return KyvTypes::Userlevel(ulDeveloper) &&
           QSysInfo::machineHostName().contains(DeveloperComputerMark, Qt::CaseInsensitive);
}

} // namespace

TShiftState KeyMoveCodes(TChildType childType, TNoteType noteType, int key, TShiftState &shift)
{
    using namespace VirtualKeys;
    const TShiftState given = shift;
    if (childType == ctIMG)
        return given;
    if (Services::Shell.ScreenReaderMode()) {
        if (key == VK_RETURN)
            ToggleCtrl(shift);
        return given;
    }
    if (childType == ctNTS) {
        if (key == VK_RIGHT && noteType == TPC && IsDeveloperComputer())
            return given;
        if (key == VK_LEFT || key == VK_RIGHT)
            ToggleCtrl(shift);
    } else if (key >= VK_LEFT && key <= VK_DOWN && shift.IsEmpty()) {
        // VK_LEFT to VK_DOWN are the codes 37 to 40, the four arrows. Unlike ToggleCtrl this goes
        // one way: a plain arrow gains Ctrl, and an arrow with Ctrl stays as it is.
        shift = TShiftState{ssCtrl};
    }
    return given;
}

} // namespace KeyRtns
