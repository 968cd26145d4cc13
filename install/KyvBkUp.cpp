/*
 * Compares source folders with a target folder and writes a batch of copy and folder-removal lines
 * that would bring the two sides level; it copies nothing itself. KyvBackup has KyvDirectory list
 * each side as text lines, SortListing orders them by a case-folded relative key, and TComparison
 * walks both listings in step and fills the batch. ListingLine and ReadValues are the two ends of
 * one line format and must change together. The finished batch is put into execution order by
 * AddOrderBlanks and then SortBatch, and is saved last.
 */
#include "install/KyvBkUp.h"

#include "core/IOLibFileDates.h"
#include "core/IOLibSignal.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "core/WinSysNames.h"
#include "install/DirBkup.h"
#include "platform/SpecialFolders.h"
#include "platform/StringList.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace KyvBkUp {

namespace {

// "yyyy/mm/dd-hh:mm:ss" has 19 characters; ReadValues counts back by this length to find where a
// stamp starts.
constexpr int kStampLength = 19;
// A least width, not a limit: a larger size simply runs longer, and ReadValues finds it by the
// last blank in the line.
constexpr int kSizeDigits = 9;
constexpr int kListCapacity = 0x20000;

QString WithSeparator(const QString &folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

QString Quoted(const QString &path) { return u'"' + path + u'"'; }

// Two digits of a stamp at Pos as a number; -1 when they are no digits.
int Digits(const QString &s, int pos, int count)
{
    // Characters are tested one by one because QString::toInt would also accept a sign or
    // surrounding blanks.
    int value = 0;
    for (int i = pos; i < pos + count; ++i) {
        const QChar c = s.at(i);
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// The stamp as seconds since the epoch, read as local time; -1 when it is no stamp.
qint64 StampSeconds(const QString &stamp)
{
    // The length is tested first, so that the fixed positions read after it exist.
    if (stamp.size() != kStampLength || stamp.at(4) != u'/' || stamp.at(7) != u'/' || stamp.at(10) != u'-' ||
        stamp.at(13) != u':' || stamp.at(16) != u':')
        return -1;
    const int year = Digits(stamp, 0, 4), month = Digits(stamp, 5, 2), day = Digits(stamp, 8, 2);
    const int hour = Digits(stamp, 11, 2), minute = Digits(stamp, 14, 2), second = Digits(stamp, 17, 2);
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return -1;
    return QDateTime(date, time).toSecsSinceEpoch();
}

// A name the batch could not carry: a double quote ends a quoted path, and a
// line break ends a line.
bool IsUnquotableName(const QString &name)
{
    return name.contains(u'"') || name.contains(u'\n') || name.contains(u'\r');
}

bool IsTrashFolder(const QString &path)
{
    const QString trash = Platform::SpecialFolders::DataHomeFolder() + QStringLiteral("/Trash");
    // Both paths are made absolute and compared as text; links are not resolved.
    return QFileInfo(path).absoluteFilePath() == QFileInfo(trash).absoluteFilePath();
}

// Appends the lines of one folder to the listing's temporary file as one block.
void AppendBlock(QFile &temp, const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    QByteArray block;
    for (const QString &line : lines) {
        block += line.toUtf8();
        block += '\n';
    }
    temp.write(block);
}

// Returns an open file that the caller owns, or null when it could not be made.
QFile *OpenTemporaryListing()
{
    const QString name = WinSys::PathCombine(Platform::SpecialFolders::TempFolder(),
                                             IOLib::GetTempFileName(QStringLiteral("FileName.KyvBkUp"),
                                                                    QStringLiteral("KyvBkUp.KyvDirectory")));
    auto *file = new QFile(name);
    // A new file only: never one that someone else prepared under that name.
    if (!file->open(QIODevice::ReadWrite | QIODevice::NewOnly)) {
        WinSys::StartupLog(QStringLiteral("KyvBkUp.KyvDirectory temporary file not made <") + name + u'>');
        delete file;
        return nullptr;
    }
    return file;
}

QStringList ReadBackAndDelete(QFile *temp)
{
    // The listing was written through this same file object, so it is flushed and rewound before
    // reading. Afterwards the file is gone from the disk, but the QFile object is still the
    // caller's to delete.
    temp->flush();
    temp->seek(0);
    const QByteArray bytes = temp->readAll();
    temp->close();
    temp->remove();
    return QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

// ---------------------------------------------------------------- listing lines

QString ListingStamp(const QDateTime &local)
{
    // A time outside four-digit years (a file touched by hand) is held at the
    // nearest end, so that every line keeps its 19-character stamp.
    static const QDateTime first(QDate(1000, 1, 1), QTime(0, 0));
    static const QDateTime last(QDate(9999, 12, 31), QTime(23, 59, 59));
    QDateTime t = local.isValid() ? local.toLocalTime() : first;
    if (t < first)
        t = first;
    else if (t > last)
        t = last;
    const QDate d = t.date();
    const QTime h = t.time();
    auto two = [](int n) { return QString::number(n).rightJustified(2, u'0'); };
    // 7 March 2024, 9:05:03 becomes "2024/03/07-09:05:03".
    return QString::number(d.year()).rightJustified(4, u'0') + u'/' + two(d.month()) + u'/' + two(d.day()) + u'-' +
           two(h.hour()) + u':' + two(h.minute()) + u':' + two(h.second());
}

QString ListingLine(const QString &fullName, const QDateTime &lastWrite, qint64 size)
{
    // A file "/s/a.txt" of 1234 bytes gives "/s/a.txt" in quotes, a blank, the stamp, a blank and
    // 000001234.
    return Quoted(fullName) + u' ' + ListingStamp(lastWrite) + u' ' +
           QString::number(size).rightJustified(kSizeDigits, u'0');
}

// Gives the space a file takes in whole clusters: with 4096, a size of 5000 gives 9095 / 4096 = 2
// clusters, so 8192, while 4096 stays 4096. Without a usable cluster the size is returned as it
// is, and a negative size counts as 0.
qint64 FileSizeRoundUp(qint64 size, qint64 cluster)
{
    if (size <= 0 || cluster <= 0)
        return size < 0 ? 0 : size;
    return ((size + cluster - 1) / cluster) * cluster;
}

qint64 ClusterSize(const QString &folder)
{
    constexpr qint64 kSmallest = 4096;
    const QStorageInfo volume(folder);
    // The lower bound also covers a block size that Qt reports as -1 because it is not known.
    return volume.isValid() ? std::max<qint64>(kSmallest, volume.blockSize()) : kSmallest;
}

bool IsEvenSecondVolume(const QString &folder)
{
    // FAT keeps write times in steps of two seconds, so a copy's stamp there can differ from its
    // source's. KyvBackup widens its stamp tolerance when either side is such a volume; a volume
    // that cannot be read counts as exact.
    const QStorageInfo volume(folder);
    if (!volume.isValid())
        return false;
    const QByteArray type = volume.fileSystemType().toLower();
    return type == "vfat" || type == "msdos" || type == "fat" || type == "exfat" || type == "fat32";
}

bool IsScratchFileName(const QString &name)
{
    // The first test takes in a whole family of extensions: "Notes.~txt" counts as well as
    // "Notes.~".
    const QString extension = WinSys::ExtractFileExt(name);
    return extension.startsWith(QLatin1String(".~")) || extension.compare(QLatin1String(".$$$"), Qt::CaseInsensitive) == 0 ||
           extension.compare(QLatin1String(".UnDo"), Qt::CaseInsensitive) == 0;
}

bool IsPassedOverFolder(const QString &path)
{
    const QString plain = path.endsWith(u'/') ? path.chopped(1) : path;
    const QString name = WinSys::ExtractFileName(plain);
    if (name.compare(QLatin1String("Recycled"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("RECYCLER"), Qt::CaseInsensitive) == 0)
        return true;
    // The whole path is searched, so a folder whose name merely begins with "_Del" is passed over,
    // and so is whatever lies below it, as in "/data/_Delta/x".
    if (plain.contains(QLatin1String("\\_Del"), Qt::CaseInsensitive) ||
        plain.contains(QLatin1String("/_Del"), Qt::CaseInsensitive))
        return true;
    return IsTrashFolder(plain);
}

QString MapUnicodeFileCharactersToAnsi(const QString &path)
{
    // The result serves as a comparison key only. Straight and curly apostrophes, and hyphens and
    // long dashes, fall together, so that a file spelled differently on the two sides is still
    // recognised as the same one. Despite the name, the mapping goes towards Unicode.
    QString mapped = UniCode::ExtendedAnsiToUnicode(path);
    mapped.replace(u'\'', QChar(0x2019));
    mapped.replace(QChar(0x2013), u'-');
    mapped.replace(QChar(0x2014), u'-');
    return mapped;
}

QString FileNameFix(const QString &name)
{
    // ReadValues passes a relative path, so "video" in a folder's name is enough: "Video/$a.avi"
    // gets the key "Video/a.avi".
    if (!name.contains(QLatin1String("video"), Qt::CaseInsensitive))
        return name;
    QString fixed = name;
    fixed.remove(u'$');
    return fixed;
}

// ---------------------------------------------------------------- reading back

QString SentinelKey() { return QString(16, QChar(0xFFFF)); }

TListingValues ReadValues(const QStringList &listing, int &index, const QString &base)
{
    TListingValues values;
    // At the end the index stays where it is, so further calls give the same end mark. TComparison
    // relies on AtEnd, not on the sentinel key.
    if (index >= listing.size()) {
        values.Key = SentinelKey();
        values.AtEnd = true;
        return values;
    }
    const QString &line = listing.at(index++);
    // The line ends in: closing quote, blank, stamp, blank, size.
    const qsizetype sizeBlank = line.lastIndexOf(u' ');
    // The line is taken apart from its end because the path may hold blanks. For the path "/s/a
    // b.txt" the closing quote is at 11, the stamp starts at 13 and the size's blank is at 32: 32
    // - 19 = 13, and the name is the 13 - 3 = 10 characters from position 1.
    const qsizetype stampStart = sizeBlank - kStampLength;
    bool sizeOk = false;
    if (sizeBlank > 0)
        values.Size = line.mid(sizeBlank + 1).toLongLong(&sizeOk);
    // The start position is tested before the characters in front of it are read, since a short
    // line would put them outside the string.
    if (!sizeOk || stampStart < 3 || !line.startsWith(u'"') || line.at(stampStart - 1) != u' ' ||
        line.at(stampStart - 2) != u'"')
        IOLib::Signal(QStringLiteral("KyvBkUp.ReadValues not a listing line <") + line + u'>');
    values.FullName = line.mid(1, stampStart - 3);
    values.Stamp = line.mid(stampStart, kStampLength);
    values.Seconds = StampSeconds(values.Stamp);
    // The name must begin with the base, because the key and the paths for the other side are cut
    // off at the base's length.
    if (values.Seconds < 0 || !values.FullName.startsWith(base))
        IOLib::Signal(QStringLiteral("KyvBkUp.ReadValues not a listing line <") + line + u'>');
    // Only the key is altered; FullName keeps the spelling on disk, which the batch needs to reach
    // the file.
    values.Key = FileNameFix(MapUnicodeFileCharactersToAnsi(values.FullName.mid(base.size())));
    values.Rest = line.mid(base.size());
    return values;
}

// Must order exactly as SortListing does, by lower-cased text and then by code unit. Were the two
// to differ, the walk in TComparison could step past a match and treat a file present on both
// sides as missing from each.
int CompareKeys(const QString &a, const QString &b)
{
    return UniCode::ToLower(a).compare(UniCode::ToLower(b), Qt::CaseSensitive);
}

void SortListing(QStringList &listing, const QString &base)
{
    // Each key is made once; the sort then compares the case-folded keys.
    struct TEntry {
        QString Folded;
        int Index;
    };
    std::vector<TEntry> entries;
    entries.reserve(listing.size());
    for (int i = 0; i < listing.size(); ++i) {
        // ReadValues moves the index it is given, so it gets a copy and the loop keeps its own.
        int at = i;
        const TListingValues values = ReadValues(listing, at, base);
        entries.push_back({UniCode::ToLower(values.Key), i});
    }
    // Stable, so that names with equal folded keys keep their order from the listing.
    std::stable_sort(entries.begin(), entries.end(), [](const TEntry &a, const TEntry &b) {
        return a.Folded.compare(b.Folded, Qt::CaseSensitive) < 0;
    });
    QStringList sorted;
    sorted.reserve(listing.size());
    for (const TEntry &entry : entries)
        sorted << listing.at(entry.Index);
    listing.swap(sorted);
}

// ---------------------------------------------------------------- listing a tree

QStringList KyvDirectory(TListingRun &run, const QString &folder, bool recurse)
{
    // The outermost call opens the temporary file and is the one that reads it back. Calls for
    // subfolders find run.Temp set, add their lines to that file and return an empty list.
    const bool owner = run.Temp == nullptr;
    if (owner) {
        run.Temp = OpenTemporaryListing();
        if (!run.Temp)
            return {};
    }
    const QString dir = WithSeparator(folder);
    QStringList lines;
    int listed = 0;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        if (run.Cancel && run.Cancel())
            break;
        it.next();
        ++run.EntriesSeen;
        const QFileInfo info = it.fileInfo();
        const QString name = info.fileName();
        if (name.startsWith(u'.'))
            continue;
        const QString path = dir + name;
        // A line break would also cut the listing's own line in two when the text is split again.
        if (IsUnquotableName(name)) {
            WinSys::StartupLog(QStringLiteral("KyvBkUp.KyvDirectory passed over a name the batch cannot quote <") +
                               path + u'>');
            continue;
        }
        if (info.isDir()) {
            // A linked folder could lead back into the tree; it is not entered.
            if (!recurse || info.isSymLink())
                continue;
            if (run.Status)
                run.Status(QString::number(run.EntriesSeen) + u' ' + path);
            if (IsPassedOverFolder(path))
                continue;
            KyvDirectory(run, path, true);
            // A subfolder that was entered counts even if it held nothing, so of several empty
            // folders inside each other only the innermost gets an "Rd" line in one run.
            ++listed;
            continue;
        }
        // Qt follows links here: a linked file is listed with the size and time of the file it
        // leads to, while a broken link, a pipe or a socket is left out.
        if (!info.isFile())
            continue;
        if (WinSys::ExtractFileExt(name).compare(QLatin1String(".lnk"), Qt::CaseInsensitive) == 0 ||
            IsScratchFileName(name))
            continue;
        lines << ListingLine(path, info.lastModified(), info.size());
        ++listed;
    }
    // Written after the loop, so a subfolder's lines stand before its parent's. The order does not
    // matter, because KyvBackup sorts the listing.
    AppendBlock(*run.Temp, lines);
    // The base folder itself never gets an "Rd" line, however empty it is. The final slash is
    // taken off the quoted path.
    if (listed == 0 && run.WriteRd && run.Batch && WithSeparator(run.Base) != dir)
        run.Batch->Add(QStringLiteral("Rd ") + Quoted(dir.chopped(1)));
    if (!owner)
        return {};
    QFile *temp = run.Temp;
    // Cleared so that the same run can list another folder; KyvBackup uses one run for all its
    // sources.
    run.Temp = nullptr;
    QStringList listing = ReadBackAndDelete(temp);
    delete temp;
    return listing;
}

// ---------------------------------------------------------------- the batch

void CopyFile(TStringList &batch, const QString &from, const QString &to, qint64 size, int kind)
{
    Q_UNUSED(size);
    // Kind 0 is a file the other side lacks, and its destination is used as given. Otherwise the
    // copy takes the source file's own spelling: from "/s/Read.txt" to "/t/READ.TXT" the
    // destination is "/t/Read.txt".
    const QString destination =
        kind == 0 ? to : WinSys::ExtractFilePath(to) + WinSys::ExtractFileName(from);
    const QString paths = Quoted(from) + u' ' + Quoted(destination);
    // The three leading blanks keep AddOrderBlanks from touching the line, as it looks for "Copy "
    // at the start, and make SortBatch put it ahead of the plain copies.
    if (kind == 2)
        batch.Add(QStringLiteral("   Copy ") + paths + QStringLiteral(" {Damaged}"));
    else
        batch.Add(QStringLiteral("Copy ") + paths);
}

int BatchCompare(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ca = a.at(i), cb = b.at(i);
        if (ca == cb)
            continue;
        // A blank ranks below every other character; the 1 added to the others keeps 0 for it
        // alone. Hence "Copy" with two blanks sorts before "Copy" with one, since at position 5 a
        // blank meets a quote. Characters that differ only in case do not decide, and the walk
        // goes on.
        const uint wa = ca == u' ' ? 0 : uint(UniCode::ToLower(ca).unicode()) + 1;
        const uint wb = cb == u' ' ? 0 : uint(UniCode::ToLower(cb).unicode()) + 1;
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void SortBatch(TStringList &batch)
{
    // The resulting order is damaged files first, then copies with three, two, one and no extra
    // blanks, then the "Rd" lines, since "r" follows "c".
    QStringList lines = batch.ToQStringList();
    std::stable_sort(lines.begin(), lines.end(), [](const QString &a, const QString &b) { return BatchCompare(a, b) < 0; });
    batch.SetLines(lines);
}

namespace {

// Extra blanks after the command word give the line its place in the
// executor's order: one for spelling dictionaries and desktops, two for the
// "aa" folders (three with both). Only the word is touched, never a path.
void AddOrderBlanks(TStringList &batch)
{
    for (int i = 0; i < batch.Count(); ++i) {
        QString line = batch[i];
        if (!line.startsWith(QLatin1String("Copy ")))
            continue;
        int blanks = 0;
        if (line.contains(QLatin1String("Spell"), Qt::CaseInsensitive) ||
            line.contains(QLatin1String("Desktops"), Qt::CaseInsensitive))
            blanks += 1;
        // The whole line is searched, source and destination alike. A line with both "/aa/" and
        // "Spell" gets 1 + 2 = 3 extra blanks, so four stand between the word and the first quote.
        if (line.contains(QLatin1String("\\aa\\"), Qt::CaseInsensitive) ||
            line.contains(QLatin1String("/aa/"), Qt::CaseInsensitive))
            blanks += 2;
        if (blanks == 0)
            continue;
        line.insert(4, QString(blanks, u' '));
        batch.Put(i, line);
    }
}

// The run of one comparison: its two listings and the batch it fills.
class TComparison {
public:
    TComparison(const QStringList &source, const QString &sourceBase, const QStringList &target,
                const QString &targetBase, TStringList &batch, const TBackupOptions &options, qint64 cluster,
                int tolerance)
        : source_(source), target_(target), sourceBase_(sourceBase), targetBase_(targetBase), batch_(batch),
          options_(options), cluster_(cluster), tolerance_(tolerance)
    {
    }

    // Walks the two sorted listings as a merge and returns the size of the source. With a and c in
    // the source and b and c in the target, a is copied to the target, b is copied back to the
    // source, and the two c are compared.
    qint64 Run()
    {
        ReadSource();
        t_ = ReadValues(target_, ti_, targetBase_);
        QElapsedTimer clock;
        clock.start();
        int step = 0;
        while (!(s_.AtEnd && t_.AtEnd)) {
            ++step;
            if (options_.Status && clock.elapsed() > 1000) {
                options_.Status(QStringLiteral("Backup: ") + QString::number(step) + u' ' + s_.FullName);
                clock.restart();
            }
            // Once one side has ended, what remains of the other is handled as missing there.
            const int order = s_.AtEnd ? 1 : t_.AtEnd ? -1 : CompareKeys(s_.Key, t_.Key);
            if (order < 0) {
                // The destination is built from the real name and not from the key, so the
                // characters changed for comparison stay as they are on disk.
                CopyFile(batch_, s_.FullName, targetBase_ + s_.FullName.mid(sourceBase_.size()), s_.Size, 0);
                ReadSource();
            } else if (order > 0) {
                // The comparison works both ways: a file deleted from the source but still in the
                // target is put back.
                CopyFile(batch_, t_.FullName, sourceBase_ + t_.FullName.mid(targetBase_.size()), t_.Size, 0);
                t_ = ReadValues(target_, ti_, targetBase_);
            } else {
                CompareEqualKeys();
                ReadSource();
                t_ = ReadValues(target_, ti_, targetBase_);
            }
        }
        return total_;
    }

private:
    void ReadSource()
    {
        s_ = ReadValues(source_, si_, sourceBase_);
        // Each source file is counted once as it is read, whether or not it will be copied; files
        // found only in the target are not counted.
        if (!s_.AtEnd)
            total_ += FileSizeRoundUp(s_.Size, cluster_);
    }

    // The newer side is copied over the older; on equal stamps the larger
    // size wins; equal stamps and sizes with different contents copy the
    // source over the target, marked damaged.
    void CompareEqualKeys()
    {
        int order = 0;
        // With a tolerance of 2, stamps two seconds apart count as equal and the sizes decide;
        // three seconds apart, the newer file wins whatever its size.
        const qint64 apart = s_.Seconds - t_.Seconds;
        if (apart > tolerance_ || apart < -tolerance_)
            order = apart < 0 ? -1 : 1;
        else if (s_.Size != t_.Size)
            order = s_.Size < t_.Size ? -1 : 1;
        if (order < 0)
            CopyFile(batch_, t_.FullName, s_.FullName, t_.Size, 1);
        else if (order > 0)
            CopyFile(batch_, s_.FullName, t_.FullName, s_.Size, 1);
        else if (!options_.QuickCompare && !WinSys::FileCompare(s_.FullName, t_.FullName, false))
            CopyFile(batch_, s_.FullName, t_.FullName, s_.Size, 2);
    }

    // The listings, the batch and the options are held by reference and must outlive this object;
    // the two bases are copies.
    const QStringList &source_;
    const QStringList &target_;
    const QString sourceBase_, targetBase_;
    TStringList &batch_;
    const TBackupOptions &options_;
    const qint64 cluster_;
    const int tolerance_;
    TListingValues s_, t_;
    // Each index points at the next unread line, one past the entry held in s_ or t_.
    int si_ = 0, ti_ = 0;
    qint64 total_ = 0;
};

} // namespace

int KyvBackup(const QStringList &sources, const QString &target, const QString &batchPath,
              const TBackupOptions &options, qint64 &totalSize)
{
    totalSize = 0;
    if (sources.isEmpty())
        return 0;
    const QString targetBase = WithSeparator(target);
    const QString firstSource = WithSeparator(sources.first());
    // The larger cluster of the two volumes is used, so the total is not set too low for the
    // coarser one.
    const qint64 cluster = std::max(ClusterSize(firstSource), ClusterSize(targetBase));
    // A tolerance of 0 or more is taken from the options; a negative one leaves the choice to the
    // volumes.
    const int tolerance = options.StampToleranceSeconds >= 0
                              ? options.StampToleranceSeconds
                              : (IsEvenSecondVolume(firstSource) || IsEvenSecondVolume(targetBase) ? 2 : 0);

    TStringList batch;
    batch.SetCapacity(kListCapacity);

    // The source listing: with generations its base is the sources' parent,
    // whose own files come first.
    TListingRun sourceRun;
    sourceRun.Status = options.Status;
    sourceRun.Cancel = options.Cancel;
    QString sourceBase = firstSource;
    QStringList sourceListing;
    if (options.Generation) {
        // For a first source "/d/g1/" the base becomes "/d/", so the folder name stays in the key
        // as "g1/x" and in the target path. Every source must lie under this base, or ReadValues
        // signals its lines.
        sourceBase = WinSys::ExtractFilePath(firstSource.chopped(1));
        sourceListing << KyvDirectory(sourceRun, sourceBase, false);
    }
    for (const QString &source : sources)
        sourceListing << KyvDirectory(sourceRun, source, true);
    SortListing(sourceListing, sourceBase);

    // Only the target's empty folders are removed: the user's own empty
    // folders in the source stay.
    TListingRun targetRun;
    targetRun.Status = options.Status;
    targetRun.Cancel = options.Cancel;
    // The "Rd" lines enter the batch while the target is being listed, before any copy line;
    // SortBatch later moves them behind the copies.
    targetRun.Batch = &batch;
    targetRun.WriteRd = true;
    targetRun.Base = targetBase;
    QStringList targetListing = KyvDirectory(targetRun, targetBase, true);
    SortListing(targetListing, targetBase);

    TComparison comparison(sourceListing, sourceBase, targetListing, targetBase, batch, options, cluster, tolerance);
    totalSize = comparison.Run();
    // Must come before the sort, which acts on the blanks added here.
    AddOrderBlanks(batch);
    SortBatch(batch);
    if (!StrngLst::SaveToFile(batch, batchPath, true))
        WinSys::StartupLog(QStringLiteral("KyvBkUp.KyvBackup batch not saved <") + batchPath + u'>');
    // The sign tells the caller about the target: 12 lines give 12, or -12 when no file was listed
    // there. A batch that could not be saved is logged and does not change the count.
    return targetListing.isEmpty() ? -batch.Count() : batch.Count();
}

} // namespace KyvBkUp
