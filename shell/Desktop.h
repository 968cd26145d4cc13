#pragma once
// Operations on whole desktop files (unit Desktop, with the file-level half
// of unit Env): where they live, which one opens at start-up, the daily
// desktop, the default desktop built from the shipped template, renames of
// desktops and of module names inside them, locks, stamps, and the save of a
// desktop record over its file.
//
// Nothing here deletes or recycles a desktop because it could not be read:
// a damaged file is reported with its path and line, kept where it is, and
// left out of the lists (the user decides what to do with it). A save never
// leaves half a file: it writes beside the file and renames over it.
// A locked desktop is a file without its owner-write bit; the bit is checked
// here, not left to the file system, because root may write read-only files.
#include "shell/DesktopFile.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace Desktop {

// ---- names and places

// The user data folder's "Desktops/".
QString GetDeskTopPath();
// Name in the desktop folder; ".Usr" is added unless the name ends in it
// (any case) or is "Daily.DTP" or "*.Usr".
QString GetDeskTopPathAndFileName(const QString &name);
// A ".Usr" name (any case), or the template name "Desktop.Idt".
bool IsValidDeskTopFileName(const QString &name);
bool IsDesktopArchive(const QString &name);
// The program title up to its first "-", trimmed, + " DeskTop".
QString EnvDeskTopDefaults();
bool IsDefaultDesktop(const QString &title);
// The file's name without its extension.
QString TitleOf(const QString &path);

// ---- run numbers and the start-up choice

// The run number of a desktop file, or -1 for an invalid name, a file that
// cannot be read or a damaged first line. A damaged file is reported (path
// and line 1) and stays where it is.
int32_t EnvDeskTopTitle(const QString &path, QString &title);

struct TStartupChoice {
    QString Title;          // empty: none found (the default desktop opens)
    int32_t RunNumber = 0;  // the highest of all listed desktops
    bool Daily = false;     // the daily desktop was taken
};
// Chooses the start-up desktop among the folder's valid desktops: with
// Daily, the daily desktop on the first start of a day (Today; the marker
// file's date becomes Today), else Current when it is listed, else the one
// with the highest run number (on equal numbers the later one listed).
TStartupChoice ChooseStartupDesktop(bool daily, const QString &current, const QDate &today);

// ---- the daily desktop ("Daily.DTP": title, then "yyyy/mm/dd")

QString DailyDesktopPath();
bool ReadDailyDesktop(QString &title, QString &date);
bool WriteDailyDesktop(const QString &title, const QString &date);
bool IsDailyDesktop(const QString &title);

// ---- locks

bool IsDesktopLocked(const QString &path);
bool SetDesktopLocked(const QString &path, bool locked);

// ---- saving and renaming

// Writes Desktop to Path with its run number raised by one (the record
// keeps the new number). False, with the old file whole, when the file is
// locked (message ErrorDesktopLocked), the folder cannot be written, the new
// file cannot be made ("Unable to update") or a write fails ("Status(" +
// the writing step + ")", DesktopFile::WriteDesktopSteps; 6 the end); each
// failure is reported and logged.
bool EnvDeskTopSave(const QString &path, DesktopFile::TDesktop &desktop);
// Rewrites line 2 as "DeskTop=" + Title; false when that failed.
bool EnvDeskTopSetTitle(const QString &path, const QString &title);
// Renames Old's file to New's; false (ErrorDesktopNameAlreadyExists) when
// New exists or the rename fails. The title line is rewritten, and the daily
// desktop naming Old names New: the three files change as one set.
bool DesktopRename(const QString &oldTitle, const QString &newTitle);
bool RenameDesktop(const QString &name, const QString &oldFileName, const QString &newFileName);
// In every desktop of the folder, a value that is Old, or a blank- or
// "\"-separated item of a value that is Old, becomes New: each desktop that
// changes is written to a temporary file beside it, and Staged gets the
// (temporary file, desktop) pair for the caller's file set. Files without
// such a value are not written (their dates stay). False when a file could
// not be read or written (each reported; the others are still staged).
bool StageModuleNameInDesktops(const QString &oldName, const QString &newName,
                               QList<QPair<QString, QString>> &staged);
// The name the existing default desktop is kept under before the default is
// rebuilt: name + " " + "yy-mm-dd hh.ss" of its time + ".Usr", with " (2)",
// " (3)" ... added when that name is taken (a stamp never overwrites).
QString StampedName(const QString &path);

// ---- the default desktop

// The index of the first line containing Text, or -1; with Required, a
// missing text raises the corrupted-template error (SystemError).
int FindString(const QStringList &lines, const QString &text, bool required);
// Run number 1, title "Valdrune Desktop", "FirstTime=Y", today's reading for
// the devotional windows, no topic stacks, icon size 16.
void DefaultDesktopSettings(QStringList &lines);
// The editor takes the lower half of Height (the child area's height).
void DefaultEditorSize(QStringList &lines, int height);
// Template lines: "Desktop." + Language in the program folder, made from
// "Desktop.Idt" (renamed) the first time; comments removed. False (reported)
// when no template could be read.
bool ReadDefaultTemplate(const QString &language, QStringList &lines);
// The commentary modules the template's commentary window may name, in order
// of preference; the template names the first.
extern const std::array<QString, 6> CommentarySubstitutes;
// "NotePtr=" + the first substitute line becomes the first active one of
// IsActive (or FallbackNotes when none is and it is not empty).
void SubstituteCommentary(QStringList &lines, const std::function<bool(const QString &)> &isActive,
                          const QString &fallbackNotes);

// Writes the default desktop's file from the template (steps before it is
// applied): comments and obsolete lines removed, the default settings, the
// editor's half of ChildAreaHeight, the quick-study panel width scaled for
// the monitor and the commentary substitution. With KeepExisting an existing
// default desktop is first renamed (StampedName) and the user told so
// ("Press F6 to load it"). The path written, or empty when the template
// could not be read or written; a corrupted template raises the FindString
// error (SystemError) and writes nothing.
QString BuildDefaultDesktopFile(const QString &language, bool keepExisting, int childAreaHeight,
                                const std::function<bool(const QString &)> &isActive, const QString &fallbackNotes);

// ---- housekeeping and special desktops

bool DeleteObsoleteItemsInDesktops(const QString &folder);
void DeleteDefaultDesktops(const QString &folder);
// The sorted names after "NotePtr=" (each once).
QStringList GetRequiredModulesInDeskTop(const QStringList &lines);
// Installs every "*.Usr" of Source whose desktop does not exist yet and
// whose modules are all known (IsKnown), with run number 1 and the source's
// date.
void InstallSpecialDesktops(const QString &source, const std::function<bool(const QString &)> &isKnown);
// The desktops that modules bring into the program folder, for the modules
// the catalogue holds.
void InstallSpecialDesktops();

// ---- devotionals, developer paths, the screen recorder

// Today's note of a daily devotional: the first token of the first line of
// the module's daily index note that holds Today as "mm/dd". False (Number
// empty) when the catalogue has no such module; an index without today's
// line is reported and gives "1".
bool GetTodaysReadingForDevotional(const QString &module, QString &number, const QDate &today);
// In every line, OldPrefix (a drive letter in either case) becomes
// NewPrefix; nothing changes when either is empty.
void FixPaths(QStringList &lines, const QString &oldPrefix, const QString &newPrefix);
// The names a screen recording may show (all of them outside a recording).
QStringList ExtractDesktopsForScreenRecorder(const QStringList &names);

// ---- list texts

extern bool TimeStampMarks; // the main window's debug flag puts the marks in lists
QString TimeStampAdd(const QString &title);
QString TimeStampDelete(const QString &text);

// ---- the loading flag

bool IsDesktopLoading();
void SetDesktopLoading(bool loading);

} // namespace Desktop
