#pragma once
// Module status (unit ModStat): the installed compiled modules against the
// distributor's module list "Internet.Lst" in the shared data folder. The
// lists say which installed modules have a newer version, which listed
// modules are not installed and, for the developer, which installed modules
// are newer than the list or on no list at all.
//
// The list is outside input. A line's download address is opened only when it
// is an https address on the configured host; what opens is a module archive
// (download name + ".801") in the desktop's browser, which the user then
// installs with Tools > Restore. Nothing from the list is ever run.
//
// Settings ([Registry] of User.Ini, empty by default):
//   "ModuleListAddress"  the default download address of lines without one;
//   "ModuleListHost"     the one host downloads may come from;
//   "ModuleListExcluded" further module abbreviations never offered, separated
//                        by blanks or commas.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace ModStat {

inline const QString ModuleListFileName = QStringLiteral("Internet.Lst");

// True when "Internet.Lst" is in the shared data folder; in developer mode a
// missing one is reported.
bool IsModuleListFile();
// The analytical interlinears and the configured names, case ignored.
bool IsExcludedModule(const QString &Abbreviation);
// Dates "yyyy/mm/dd" as numbers (every "/" becomes "0"): 0 for equal texts,
// else Date1 - Date2, where a difference of exactly 1 with Date2 below
// 2005001001 counts as 0. A date that is not a number is reported; result 0.
int CompareYYYYMMDD(const QString &Module, const QString &Date1, const QString &Date2);

// One line of the list, its fields split.
struct TListEntry {
    QString Abbreviation;
    QString DownloadName; // the abbreviation when the line names no other
    QString Date;
    QString Title;
    QString Description;
    QString Address;      // as on the line; empty when the line has none
};
TListEntry SplitLine(const QString &Line);
// The form every line takes while the lists are shown: the abbreviation (and
// the download name when it differs) in double quotes, the date, then title,
// description and address each in double quotes.
QString NormalisedLine(const TListEntry &Entry);

struct TLists {
    QStringList ModuleList; // the list's lines, normalised
    QStringList Installed;
    QStringList ToUpdate;
    QList<int> ToUpdateLine; // index in ModuleList of each ToUpdate line
    QStringList NewModules;
    QList<int> NewModulesLine;
    QStringList InternetModulesToUpdate;
    QStringList UnusedBibleCtlModules;
    bool ListLoaded = false;
};
// Fills the lists from the catalogue and Lines (the lines of the list file).
TLists BuildLists(const QStringList &Lines, bool Developer);
// Reads "Internet.Lst" of the shared data folder (false when it cannot).
bool LoadModuleList(QStringList &Lines);
// BuildLists over the list file; in developer mode also writes
// "Modules.Lst" into the user data folder.
TLists LoadForm(bool Developer);

// The archive a normalised line downloads: its address + download name +
// ".801", in lower case.
QString DownloadAddress(const QString &NormalisedLine);
// An https address on Host (no user name or password in it).
bool IsAllowedAddress(const QString &Address, const QString &Host);
// Opens the line's archive in the browser when its address is allowed and
// tells the user how to install it; any other address is reported and
// nothing opens. True when the browser was asked.
bool StartDownload(const QString &NormalisedLine);
// The opener of allowed addresses (tests record instead of opening).
using TOpener = std::function<bool(const QString &Address)>;
TOpener &Opener();

// The lines printed: the caption, then each non-empty list under its caption.
struct TPrintSection {
    QString Caption;
    QStringList Lines;
};
QStringList PrintLines(const QString &Caption, const QList<TPrintSection> &Sections);

} // namespace ModStat
