#pragma once
// The note-set builder: the text files of a note set become the one working
// file that the module compiler tokenises, with the diagnostic lists the
// editor of the set works from ("Letters.Lst", "Missing.Lst", the build log).
//
// The run state lives in one object reset at the start of every run; the
// line routines (BMNoteLine) and the shared text checks (BMTextChecks) read
// and update it, so a test can set the few fields a routine needs and call
// that routine alone.
#include "compiler/ToolTypes.h"
#include "core/KyvTypes.h"
#include "core/ModuleCodes.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

namespace StrngLst {
class TStrngLst;
}
class TSystemTools;

namespace BMBldNts {

constexpr int kSelectableVerses = 31102;
constexpr int kWorkingFileCapacity = 2621440;

// One counter and one first-occurrence text per UTF-16 code.
struct TLetters {
    QVector<int> Count;
    QVector<QString> First;
};

struct TRunState {
    QString ModuleName;              // the abbreviation
    TModuleCode ModuleCode = mcNotes;
    TNoteType NoteType = NTS;
    bool Analytical = false;
    bool CaseSensitive = true;       // the version record's CaseSensitiveSearchesFlg
    bool ReverseText = false;        // the version record's ReverseTextFlg
    bool AlternateReadings = false;
    bool StrongsNumbers = false;
    TCodePage CodePage = CDPG_English;
    int TotalVerses = 0;
    int FirstNTVerseBase = 1;

    StrngLst::TStrngLst *Output = nullptr;   // the working file while it is written
    QString LocationText;                    // " (" + note + "-" + line in note + ")"
    int HeaderLineNumber = 0;
    quint8 OrphanCheckState = 1;
    bool AFlag = false, AnFlag = false;      // the previous word was "a" / "an"
    bool Selective = false;
    QVector<bool> Selection;                 // per verse 1..31102 (index 0 unused)
    QStringList OrphanTokens;
    QVector<int> OrphanCounts;
    TLetters Letters;
    QStringList ImageErrors, ImageHyperText;
    QVector<int> ImageNumbers;
    QVector<bool> ImageLinked;               // in step with ImageNumbers
    QSet<int> HeadersRead;                   // header numbers of the notes read from the files
};

TRunState &Run();
// Every field back to its start value (the start of a run).
void ResetRun();

// The runner the build reports through (the current one).
TSystemTools &Runner();

bool BuildNotes();
bool ReadFileName(const QString &fileName, int &lastNote, StrngLst::TStrngLst *output, const QString &module,
                  bool analytical, int &previous);
bool CheckSequence(const QString &module);
void CreateDemoModule(const QString &module);
void ListMissingVerses(const QString &folder, const QString &module);
void FmtStats();
// Marks the images that the image hyperlinks of the run (each a link in
// double quotes, a blank and the note number) resolve to; a link to an image
// the set does not hold goes to the image errors. The list is emptied.
void CheckImages();
// Every image of the set that no hyperlink reached goes to the image errors.
void CheckImagesMissingHyperlinks();
// The image hyperlinks of a paragraph (bold-coded texts with a digit and no
// "#", then a blank and NoteNumber - 1) in place of the run's list.
void CollectImageHyperlinks(const QString &paragraph, int noteNumber);
void InitialSelectNotes();
bool IsSelectNote(int noteNumber);
// The verse of a commentary note by its internal number (its header number
// + 1) in the associated Bible, and its reference there ("Ge 1:3"); the
// reference is empty for the preamble, for a set that is no commentary and
// for a note beyond the Bible.
int NoteVerse(int internalNumber);
QString NoteReference(int internalNumber);
// The builder's log line with the file, line and note the runner is at.
void ErrorLog(const QString &text, TToolsMessageType level);

void LettersFrequencyCountListInitialize(TLetters &letters);
void LettersFrequencyCountListIncrement(TLetters &letters, const QString &line, const QString &location);
// Writes Folder + "Letters.Lst"; True when no lower-case letter occurred.
bool LettersFrequencyCountListDisplay(const QString &folder, const TLetters &letters);
void LettersFrequencyCountList(const QStringList &lines, const QString &folder);

// Installs BuildNotes as the runner's note builder.
void RegisterNoteBuilder();

} // namespace BMBldNts
