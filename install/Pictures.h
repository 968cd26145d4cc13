#pragma once
// The picture organiser (unit PicOrg): copies the photographs and videos under
// a source folder into a target folder, one folder per year, each under a
// standard time-stamp name made from its last-write time in UTC
// ("yyyymmdd_hhmmss GMT"). Camera and telephone naming schemes it knows are
// rewritten; other names go to "Unknown" as stamp + "-" + name; a different
// picture whose name is taken goes to "Duplicates"; an identical picture
// already there is not copied again; and a picture kept under its plain
// stamp takes the longer, descriptive name of a copy that arrives.
//
// Target layout: target/<year or "Unknown">/<name>, target/"Duplicates"/<name>,
// target/"Pictures.Log" (the run's copy lines, sorted).
#include <QString>
#include <QStringList>

class TSystemTools;

namespace Pictures {

struct TCounters {
    int Copied = 0;
    int Renamed = 0;
    int Duplicates = 0;
    int Deleted = 0;
    int Errors = 0;
};

// The stamp a file's name is missing when its time cannot be read.
inline const QString NoTimeStamp = QStringLiteral("99999999_999999");

bool IsPictureExtension(const QString &extension);
// "yyyymmdd_hhmmss GMT" of the last-write time in UTC; NoTimeStamp for a
// missing file.
QString CreateStandardTimeStamp(const QString &fileName);
// The name's part before the extension begins with 8 digits, "_", 6 digits.
bool IsStandardTimeStamp(const QString &fileName);
// The first 15 characters and the extension when the part before the
// extension is longer; otherwise the name itself.
QString StandardFileName(const QString &fileName);
// The first four characters when they are digits (or "-"), else "Unknown".
QString YearOfPicture(const QString &fileName);

QString NewAndroidImageFileName(const QString &name);
bool IsEightCharacterName(const QString &part);
bool IsNumericFileName(const QString &part);
bool IsFileNameNumbered(const QString &part, int digits);
bool IsDelete(const QString &parameters);
// The personal name prefixes the organiser treats as camera names: the
// [Registry] setting "PicturePersonalPrefixes" of User.Ini, names separated
// by ";" or ",". Empty by default.
QStringList PersonalPrefixes();

// Rebuilds Name when a naming rule knows it; Path is the source file (its
// time gives the stamp). False when no rule applies.
bool ProcessFileName(const QString &path, QString &name);

// Both files exist with equal size and equal last-write time.
bool IsSamePicture(const QString &a, const QString &b);
// A file whose name begins with the destination's name without extension
// exists in the destination's folder.
bool IsSamePictureExistWithTimeStamp(const QString &destination);
bool IsRenamePicture(const QString &source, const QString &destination);
bool RenamePicture(const QString &source, const QString &destination);
QString GetDuplicateFileName(const QString &source, const QString &name, const QString &duplicatesFolder);
bool CopyPictureToDuplicateFolder(const QString &source, const QString &destination, const QString &targetFolder);
// Handles one picture; false on an error that was logged.
bool CopyPicture(const QString &source, const QString &destination, const QString &targetFolder,
                 const QString &parameters, TCounters &counters);

// The run. The counters of the run when Counters is given.
void OrganizePictures(const QString &sourceFolder, const QString &targetFolder, const QString &parameters,
                      TCounters *counters = nullptr);

// The tool runner's action "Organize Pictures".
void InstallHooks();

} // namespace Pictures
