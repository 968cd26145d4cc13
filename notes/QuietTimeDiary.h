#pragma once
// The quiet-time diary (unit QuietTimeDiary): a commentary note set of
// content code mcQuietTimeDiary laid out as a daily reading plan. Each
// reading runs from one commented verse of a chosen commentary to the verse
// before the next commented one; fixed pages (hints, a meditation aid,
// prayer lists, a prayer page per weekday) sit at notes 23147-23158. Every
// text of the feature comes from the program folder's "QuietTimeDiary." +
// language file; without it the feature is hidden.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "notes/NotesHooks.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace QuietTimeDiary {

// The sections of the language file, in file order (1-based as the file counts).
enum TSection : int {
    qsDailyReading = 1,
    qsDevotional,
    qsForm,
    qsFormHelp,
    qsHints,
    qsMeditationAid,
    qsMenuItem,
    qsModuleToCommentOn,
    qsNoteControl,
    qsPrayerListIndex,
    qsPrayerListDailyPraiseList,
    qsPrayerListDailyPrayerList,
    qsPrayerListEachDay,
    qsErrorPathNotExist,
    qsErrorInvalidFileName,
    qsErrorQuietTimeDiaryNameExists,
};
constexpr int SectionCount = 16;
QString SectionName(int Section);

// Fixed pages of a diary.
constexpr int HintsNote = 23147;
constexpr int MeditationAidNote = 23148;
constexpr int PrayerListIndexNote = 23149;
constexpr int DailyPraiseListNote = 23150;
constexpr int DailyPrayerListNote = 23151;
constexpr int FirstWeekdayNote = 23152; // Sunday; Saturday is 23158
constexpr int EndMark = 31103;          // one past the last verse

// Sections[1..16]; entry 0 stays empty.
struct TSections {
    QList<QStringList> Lines = QList<QStringList>(SectionCount + 1);
    const QStringList &operator[](int Section) const { return Lines[Section]; }
    QString First(int Section) const { return Lines[Section].value(0); }
};

// The texts loaded for this program run (LoadQuietTimeMessages fills them).
TSections &Sections();

// Program folder + "QuietTimeDiary." + interface language code.
QString QuiteTimeDiaryPath();
bool IsQuietTimeDiaryAvaiable();
// Reads Path (default QuiteTimeDiaryPath) into Sections. A section whose
// name line does not match is reported and the result is False.
bool LoadQuietTimeMessages(TSections &Sections, const QString &Path = QString());
// The caption the Tools menu shows for the diary; empty when the feature is
// not available (the item is then hidden). Loads Sections() when it can.
QString SetMenuCaptionForQuietTime();

// A set whose abbreviation begins with "QT_Diary" (case ignored).
bool IsQuietTimeDiary(TNoteType NoteType, TNotePtr NotePtr);

// "text$hint": text and hint split at the first "$".
void GetTextAndHint(const QString &Source, QString &Text, QString &Hint);

// The range text of a reading from two reference texts ("Gen 1:1", "Gen 1:5"
// gives "Gen 1:1-5"; "Gen 50:20", "Exo 1:9" gives "Gen 50:20-Exo 1:9").
QString CreateNoteRange(const QString &StartRef, const QString &EndRef);
// The verses 1..31102 at which the module has a note, then EndMark.
QList<int> FindVerseComments(TNoteType NoteType, TNotePtr NotePtr);

// Shows a line of progress; returning false stops the work.
using TProgress = std::function<bool(const QString &Text)>;

// Creates the diary Name in Folder (the user data folder when empty) from
// the commented module's notes. False when the commented module is unknown,
// when Name belongs to a module that is not a diary (reported), or when the
// set cannot be registered or written.
bool CreateQuietTimeDiary(const QString &CommentedModule, const QString &Folder, const QString &Name,
                          const TProgress &Progress = {});

// The day's note of the devotional module: "NoteNmbr=" and the note number
// its daily index gives for Today, "NoteNmbr=1" when there is none.
QString FindDevotionalDate(const QString &Devotional, const QDate &Today);
// Writes the desktop Name from "QuietTimeDesktop.idt" and makes it the
// daily desktop. False when the template cannot be read or a file written.
bool CreateQuietTimeDiaryDesktop(const QString &CommentedModule, const QString &Name,
                                 const QDate &Today = QDate::currentDate());

// The OK button of the dialog, without widgets. NameText is the name box's
// text and is given back as the box is to show it; the result says whether
// the dialog closes.
enum TOkResult { okStay, okClose };
TOkResult CmdOK(QString &NameText, bool BuildDesktop);

// The name box's list: the titles of the catalogue's diaries.
QStringList DiaryTitles();

} // namespace QuietTimeDiary
