#pragma once
// Supplementary discs (unit AddCD). Material can arrive on a supplementary
// disc, or any folder, marked by the file "KyvOwner.Id" at its root: module
// archives, installed into the shared data folder, and optionally an audio
// Bible in its folder "Audio". The mounted volumes stand for the drives and
// are asked in path order.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace AddCD {

inline const QString OwnerFileName = QStringLiteral("KyvOwner.Id");
// The audio item's size: 600 MB.
inline constexpr qint64 AudioItemSize = 629145600;
// Failures after which a copy of everything stops.
inline constexpr int MaxFailures = 6;

// The supplementary folder (with "/"), empty when none is chosen.
QString &SupplementaryFolder();

// Start-up: keeps line 8 of the form's message as the audio title.
void InitialAddCD();
void GetTitleForAudioMaterial(QString &Title);
bool IsAudioFilesSelected(const QString &Item);

// Deletes stale copies of the marker in the program, user and shared data
// folders, then asks for each volume holding the marker, in order, until one
// is accepted; it becomes the supplementary folder.
bool CheckForSupplementaryCD();
// The volume roots searched (tests give their own); by default the mounted
// volumes, sorted by path.
using TVolumes = std::function<QStringList()>;
TVolumes &Volumes();

struct TItem {
    QString Title;
    qint64 Size = 0;
};
// The archives of Folder by title, in name order, and the audio item when the
// audio Bible found is Folder's "Audio" folder (AudioFolder: the audio
// layer's folder, empty when none).
QList<TItem> LoadItems(const QString &Folder, const QString &AudioFolder);
// The marker file's lines.
QStringList OwnerDescription(const QString &Folder);

// Installs archive Name of the supplementary folder into the shared data
// folder + Name. A failure is reported by the installer and marks inactive
// only a catalogue entry this install added (named in AddedEntries).
bool InstallItem(const QString &Name, QStringList *AddedEntries = nullptr);

// Copies every item, from the last to the first, through CopyOne; the names
// of the failures. At the sixth failure the copy stops with a message.
QStringList CopyAll(QStringList &Items, const std::function<bool(const QString &)> &CopyOne);
// After failures: reports them, and removes the catalogue entries the
// failed installs added (AddedEntries); entries of modules installed
// earlier stay.
void ReportFailures(const QStringList &Failures, const QStringList &AddedEntries);

// Asks for the program disc to be put back when the disc scan is on: until
// the disc folder holds its marker, or the user answers No, which turns the
// disc scan off ("ScanForKyvCD" "0").
void AskForProgramDisc();
// The end of the form: the disc, the rebuild flags and, after an install
// when start-up is over, the new modules' restart.
void ExitActions(bool CopyFlg, bool StartupFinished);

// The entry point: looks for a supplementary disc, asking again while the
// user wants; ShowForm runs the form when one is found.
void AddSupplementaryMaterial(const QString &Text, const std::function<void()> &ShowForm);

} // namespace AddCD
