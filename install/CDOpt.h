#pragma once
// Disc language groups and copy to hard disk (unit CDOpt).
//
// A program disc holds its Bible versions in ten group folders (English,
// Dutch ...); the first start asks which groups are scanned. The copy engine
// copies disc modules into the shared data folder and points the catalogue
// at the copies: a compiled module is copied into a staging folder beside its
// place and swapped in whole; a text note set copies its numbered note
// folders (and its ".Map"). Before a large copy an estimate counts every file
// in whole units of 32 KB against the free space, so that a copy that cannot
// fit never starts.
#include "core/KyvTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace CDOpt {

// ---- language groups ------------------------------------------------------

inline constexpr int GroupCount = 10;
// The check box (and User.Ini key of section "CDOption") of each group.
const QStringList &GroupKeys();

struct TDiscGroup {
    QString Key;     // "CDOptEnglish" ...
    QString Folder;  // the group's folder under the disc folder
    QString Caption;
    bool Available = false;
    bool Ticked = false;
};

// The groups as the form opens: Stored holds the ten saved ticks (missing
// ones false); none ticked ticks English, Others and User; a group whose
// folder is missing under DiscFolder is unavailable and unticked.
QList<TDiscGroup> LoadDiscGroups(const QList<bool> &Stored, const QString &DiscFolder);
// The one available group when exactly one is (its index), else -1.
int SingleAvailableGroup(const QList<TDiscGroup> &Groups);
// The folders to scan, in group order: the ticked ones, or the first
// available (group 1 when none is) when nothing is ticked; when more than one
// is chosen, the first one after the first whose folder name has Language at
// characters 6 to 8 changes places with the first.
QStringList ChosenFolders(const QList<TDiscGroup> &Groups, const QString &Language);
// Removes the empty sub-folders of the shared data folder, except those whose
// names begin with "kyvlite", "valdrune", "pocketvaldrune" or "spell".
void DeletePublicModules();

// ---- copy to hard disk ----------------------------------------------------

// The estimate of one file: whole units of 32768 bytes, in kilobytes.
qint64 EstimateKB(qint64 Bytes);

struct TKindParameters {
    int Step = 3;
    int LastIndex = 30;
    int ErrorMessage = 0; // a Msgs id
};
// Copy parameters of a kind; false for a kind that is not copied.
bool KindParameters(TNoteType Kind, int Radix, TKindParameters &Parameters);

class TCopyEngine {
public:
    TCopyEngine();

    QString ToPath;              // target root (the shared data folder), with "/"
    qint64 FreeHDSpace = 0;      // free KB of the target, or the running estimate
    bool CheckFreeSpaceFlg = false;
    bool CancelFlg = false;
    // Texts of the form (from the message file).
    QString Copying = QStringLiteral("Copying");
    QString FreeSpace = QStringLiteral("Free Space");
    // Where the form shows its status and progress lines.
    std::function<void(const QString &)> ShowStatus;
    std::function<void(const QString &)> ShowProgress;

    // Copies the files of Source (not its sub-folders) into Target, or in
    // estimate mode counts them off FreeHDSpace; an empty target folder is
    // removed afterwards.
    bool CopyDir(const QString &Source, const QString &Target);
    // CopyDir over the note folders Name + 00, Step, 2 x Step ... LastIndex
    // from DiscFolder to ToPath, stopping at the first failure.
    bool CopyDirectories(const QString &DiscFolder, const QString &Name, int Step, int LastIndex);
    // CopyDirectories, after an estimate when less than 200 MB are free.
    bool CopyDirs(const QString &DiscFolder, const QString &Name, int Step, int LastIndex);
    // Removes the note folders Name + index under ToPath.
    void DeleteDirs(const QString &Name, int Step, int LastIndex);
    // Copies the active module Abbreviation and points the catalogue at the
    // copy; on failure the catalogue keeps its disc path.
    bool CopyModule(const QString &Abbreviation, int Step, int ErrorMessage, int LastIndex);
    // The routine of the module's kind; false for a module not copied.
    bool CopyModuleOfKind(const QString &Abbreviation);

    // The titles ("abbreviation - title") of the catalogue's modules on the
    // disc, kinds NTS, VSN, TPC, GRK, HEB and IMG, without the "&" ones.
    static QStringList SelectMaterial();
    // The module abbreviation of a list item: its first word, "&" removed.
    static QString ItemAbbreviation(const QString &Item);
    // One module item: the free space of the target, then its kind's copy.
    bool CopyItem(const QString &Item);
    // Copies the items from the first on until the list is empty or
    // CancelFlg is set (CopyOne copies one; Show gets the item's progress
    // text). [Registry] "ScanForKyvCD" is "1" while it runs and stays "1"
    // when cancelled, "0" when every item was taken.
    void CopyAll(QStringList &Items, const std::function<bool(const QString &)> &CopyOne,
                 const std::function<void(const QString &)> &Show);

private:
    void Status(const QString &text) const;
    void Progress(const QString &text) const;
};

} // namespace CDOpt
