#pragma once
// The audio control file ("*.Ctl") of a narrated Bible and its builder.
//
// Layout (no header; 16-bit little-endian signed values, 31,103 of them):
//   element 0            value of verse 1 (Genesis 1:1), stored plain; its
//                        low byte seeds the scrambler
//   elements 1..31101    values of the absolute verses 2..31102
//   element 31102        the pseudo verse "Re 22:22": the length of the last
//                        verse of the Bible
// Elements 1..31102 are kept scrambled as one block (DLLCrypt). A value is
// in milliseconds: for verse 1 of a chapter the time at which it begins in the
// chapter's sound file, for any other verse the time since the verse before
// it began. Exactly 62,206 bytes make a control file; any other size is
// damaged, so that no value is ever read past the end.
//
// The timing list is the text form: one verse a line, "Ge 1:2 0:12.250"
// (book, chapter:verse, start time in its chapter's file). The builder turns
// it into a control file and the dump writes it back.
#include "core/KyvTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TSystemTools;

namespace BmAudio {

constexpr int kAudioValues = 31103;
constexpr qint64 kAudioControlBytes = 2 * kAudioValues;
// Element of the pseudo verse after Revelation 22:21.
constexpr int kLastVerseLength = kAudioValues - 1;
inline const QString kEndReference = QStringLiteral("Re 22:22");
// More counted errors than this stop the builder.
constexpr int kMaxBuildErrors = 10;

// "[minutes:]seconds[.fraction]" in milliseconds; -1 when a character is
// neither a digit nor a separator. Only three digits of the fraction count.
int ConvertTimeToMilliSeconds(const QString &text);
// The written form: "m:s.fff" when there are whole minutes, else "s.fff".
QString ConvertMillsecondToTime(const QString &millisecondsText);
QString ConvertMillsecondToTime(int milliseconds);
// True for a reference whose only ":1" ends it (verse 1 of a chapter).
bool IsNewChapter(const QString &reference);

// The file's bytes for 31,103 values (elements 1.. scrambled), and back.
QByteArray EncodeAudioControl(const QList<qint16> &values);
QList<qint16> DecodeAudioControl(const QByteArray &bytes);

enum class TControlRead { Ok, Damaged, Unopenable };
// Reads and unscrambles a control file. A file that is missing or not
// exactly kAudioControlBytes long is Damaged; Values is empty unless Ok.
TControlRead ReadAudioControlFile(const QString &path, QList<qint16> &values);

// Builds Destination from the timing list Source, references resolved in
// Bible BibleVersion's numbering. Every counted error goes to LogError; true
// when there was none. The new file replaces the old one only when the build
// had no error and the scrambled block reads back as written: a failed build
// leaves the old control file as it was.
using TLogError = std::function<void(const QString &)>;
bool BuildAudioControlFile(QString source, QString destination, TNotePtr bibleVersion, const TLogError &logError);
// The builder's reading back of its own scrambled block. Tests replace it to
// see a failed check keep the old file; the default unscrambles in memory.
std::function<QList<qint16>(const QByteArray &)> &SelfCheckReader();

// Writes the timing list of ControlFile to TextFile, references in Bible
// BibleVersion's numbering. An unreadable control file is reported in the
// start-up log and nothing is written; false then.
bool CreateAudioTextControlFile(const QString &controlFile, const QString &textFile, TNotePtr bibleVersion);

// The runner's action "Create Audio Control File": its Source (the timing
// list) into its Destination, errors in its log; and the developer's dump.
// InstallBuilder gives both to the runner and the conversion tools.
bool CreateAudioControlFile(TSystemTools &runner);
void InstallBuilder();

} // namespace BmAudio
