#pragma once
// Input histories ("key stacks"): the last 15 entries of each kind of text
// field worth repeating, newest first, kept in registered string lists and
// saved in the desktop file's "[KeyBoard Stack]" section. Also the few key
// mappings of the text windows. Keys are the system's virtual-key codes
// (VirtualKeys.h).
#include "core/KyvTypes.h"
#include "core/StrngLstLineFiles.h"
#include "core/VirtualKeys.h"
#include "platform/StringList.h"

#include <QString>

enum TKeyType : uint8_t {
    ksSearch = 0,
    ksTopics = 1,
    ksDefinitions = 2,
    ksVerseReference = 3,
    ksSearchRange = 4,
    ksDictionary = 5,
    ksFileNames = 6,
    ksPattern = 7,
    ksReplacement = 8,
    ksToolsInput = 9,
    ksToolsOutput = 10,
    ksToolsParms = 11,
    ksCtrlInput = 12,
    ksCtrlOutput = 13,
    ksCtrlParms = 14,
    ksCtrlPath = 15,
    ksMailSearch = 16,
    ksSourceDirectory = 17,
    ksTargetDirectory = 18,
    ksMailOrderSourceId = 19,
    ksUserVerseList = 20,
    ksBackupRestore = 21,
    ksImportExport = 22,
    ksReconfigure = 23,
    ksResources = 24,
    ksPageTitle = 25,
    ksImportExportRange = 26,
    ksFindPattern = 27,
    ksStartItemNumber = 28,
    ksEndItemNumber = 29,
    ksDVDPath = 30,
    ksDVDUpdatePath = 31,
    ksDate = 32,
    ksQuietTimeDiary = 33,
    ksBackupComputer = 34,
    ksRestoreComputer = 35,
    ksGenerationPath = 36,
    ksGenerationFilesToBackupPath = 37,
    ksFilesToTranslate = 38,
    ksNil = 39,
};
constexpr int TKeyTypeCount = 40;

namespace KeyRtns {

constexpr int KeyStackDepth = 15;

// Creates (and frees) the 40 registered lists "KEYRTNS.InitialKeyRtns:" + code.
void InitialKeyRtns();
void FinalizeKeyRtns();

// Patterns, replacements and find patterns keep case and blanks.
bool IsKeyEntryDataCaseSensitive(TKeyType kind);
void KeyPush(const QString &text, TKeyType kind);
QString KeyGetTopEntry(TKeyType kind);
// The history itself, newest first (empty before InitialKeyRtns).
QStringList KeyStack(TKeyType kind);
void KeyClearStack();
QString KeyTypeToStr(TKeyType kind);
TKeyType StrToKeyType(const QString &code);
// Keeps the first of every set of equal entries (as the kind compares them).
void KeyEliminateDupicateStackEntries(TStringList &strings, TKeyType kind);

// Writes the "[KeyBoard Stack]" section to an open line file (the desktop
// file being written), or appends it to a list of lines.
void KeySaveKeyStacks(StrngLst::TStrngLst *list);
void KeySaveKeyStacks(TStringList &lines);
// Reads the section from the lines after Index; the index of the line after
// the one at which it stopped.
int KeyLoadKeyStacks(const TStringList &lines, int index);
void DeleteNonexistentFiles(TStringList &strings);
void DumpKeyStack(TKeyType kind, const QString &text);

// Browser back and forward page up and down.
int KeyMapKeyboardKeys(int key, TShiftState shift);
// Adjusts the shift state of an arrow or Enter key in a text window; returns
// the shift state it was given.
TShiftState KeyMoveCodes(TChildType childType, TNoteType noteType, int key, TShiftState &shift);

// The text in a computer's name that marks the developer's own machine, on
// which Right in a topic window keeps its shift state.
extern const QString DeveloperComputerMark;

} // namespace KeyRtns
