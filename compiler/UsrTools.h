#pragma once
// Writing a module definition (".Def") from a text note set's control data,
// so that the compile dialog can compile a note set the user made.
#include "core/KyvTypes.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace UsrTools {

// The fields of a note set's control data that a definition carries.
struct TDefNoteControl {
    QString Title;
    QString FontName, FixedFontName;
    TNoteType NoteType = NTS;
    TModuleCode ModuleCode = mcNotes;
    TLanguageCode Language = lcEnglish;
    TCodePage CodePage = CDPG_English;
    int ModuleNoteIndex = 0;
    QString AssociatedBibleVersion;
    bool StrongsNumbers = false, FootNotes = false, Variants = false, LargeDatabase = false;
    bool ReverseDisplay = false, CaseSensitive = false, BibleSquareBracketsAsBrackets = false;
    bool UseModuleFont = false, NoSpacesBetweenWords = false;
};

// What the compile dialog adds: the descriptive texts and the check switches.
struct TDefFileOptions {
    QString Author, CopyrightHolder, CreationDatePlace, Creator, Categories;
    bool SmartScrolling = false, BlankLines = false, CheckAns = false, CheckGrammar = false;
    bool CheckOrphans = false, ImbeddedBrackets = false, CheckStrict = false;
};

struct TModuleCounts {
    int Books = 0, Chapters = 0, Verses = 0;
};

// The definition's lines, in the order the compiler expects them.
QStringList DefFileLines(const TDefNoteControl &control, const QString &fileName, const TDefFileOptions &options,
                         const TModuleCounts &counts, const QStringList &appendedLines = {});

// The counts a note set of that kind takes; note sets that are neither Bible
// commentaries nor Bible texts count one verse more than their last note.
TModuleCounts CountsForNoteSet(TNoteType noteType, TModuleCode code, int lastNoteNumber);

// Reads a text note set's control data and, for a non-standard Bible text,
// the lines of its note 0. Filled in by the note-set unit; until then no note
// set can be read and BuildDefFile gives false.
using TNoteControlReader = std::function<bool(const QString &abbreviation, TDefNoteControl &, QStringList &noteZero)>;
TNoteControlReader &NoteControlReader();

// Writes FileName + ".Def" into Folder from the active text note set
// Abbreviation; true when saved.
bool BuildDefFile(const QString &abbreviation, const QString &fileName, const QString &folder,
                  const TDefFileOptions &options);

} // namespace UsrTools
