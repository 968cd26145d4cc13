/*
 * Turns a text list of verse times into the binary control file of the audio Bible, and back
 * again. Times in the list count from the start of their chapter, while the file holds each
 * verse's distance from the one before as a 16-bit number, so building subtracts and exporting
 * adds up. The builder fills the whole table in memory, encodes it, decodes it again as a check
 * and writes only when nothing failed.
 */
#include "textwin/BmAudio.h"

#include "compiler/ConversionTools.h"
#include "compiler/SysTool.h"
#include "compiler/SysToolActions.h"
#include "core/SafeSave.h"
#include "core/Tools.h"
#include "core/WinSysLog.h"
#include "engine/DLLCalls.h"
#include "engine/DLLCrypt.h"

#include <QFile>
#include <QtEndian>

#include <limits>

namespace BmAudio {

// Digits go to the field chosen by the last separator: "1:02.5" gives minutes 1, seconds 02 and
// fraction 5, padded to 500, so 62500. Fraction digits past the third are dropped, an empty text
// gives 0, and any other character, even a blank or a minus sign, gives -1.
int ConvertTimeToMilliSeconds(const QString &text)
{
    QString minutes, seconds, fraction;
    QString *field = text.contains(QLatin1Char(':')) ? &minutes : &seconds;
    for (QChar c : text) {
        if (c == QLatin1Char('.'))
            field = &fraction;
        else if (c == QLatin1Char(':'))
            field = &seconds;
        else if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            field->append(c);
        else
            return -1;
    }
    while (fraction.size() < 3)
        fraction.append(QLatin1Char('0'));
    // A time past what an int holds would wrap; no real time comes near it,
    // so it counts as a bad time rather than a wrapped one.
    if (minutes.size() > 5 || seconds.size() > 7)
        return -1;
    const qint64 ms = minutes.toLongLong() * 60000 + seconds.toLongLong() * 1000 + fraction.left(3).toInt();
    return ms > std::numeric_limits<int>::max() ? -1 : int(ms);
}

// 62500 becomes "1:2.500"; the seconds are not padded, and ConvertTimeToMilliSeconds reads this
// back as the same number.
QString ConvertMillsecondToTime(int ms)
{
    const int m = ms / 60000;
    const int s = ms / 1000 - m * 60;
    const QString f = QStringLiteral("%1").arg(ms % 1000, 3, 10, QLatin1Char('0'));
    return m > 0 ? QStringLiteral("%1:%2.%3").arg(m).arg(s).arg(f) : QStringLiteral("%1.%2").arg(s).arg(f);
}

QString ConvertMillsecondToTime(const QString &millisecondsText)
{
    return ConvertMillsecondToTime(millisecondsText.toInt());
}

bool IsNewChapter(const QString &reference)
{
    // The match must also end the text, so "1:1" passes while "1:10" and "1:19" do not.
    const qsizetype at = reference.indexOf(QLatin1String(":1"));
    return at >= 0 && at + 2 == reference.size();
}

QByteArray EncodeAudioControl(const QList<qint16> &values)
{
    Q_ASSERT(values.size() == kAudioValues);
    QByteArray bytes(kAudioControlBytes, '\0');
    for (int i = 0; i < kAudioValues; ++i)
        qToLittleEndian<qint16>(values.at(i), bytes.data() + 2 * i);
    // The low byte of the first value seeds the generator, so the first two bytes stay in clear:
    // the decoder needs them to set the same seed. Seeding must come directly before the block
    // call, in both directions.
    DLLCrypt::SetRandomSeed(quint8(bytes.at(0)));
    DLLCrypt::EncryptBlock(bytes.data() + 2, bytes.size() - 2);
    return bytes;
}

QList<qint16> DecodeAudioControl(const QByteArray &bytes)
{
    QByteArray plain = bytes;
    if (plain.size() >= 2) {
        DLLCrypt::SetRandomSeed(quint8(plain.at(0)));
        DLLCrypt::DecryptBlock(plain.data() + 2, plain.size() - 2);
    }
    // An odd last byte is dropped, and fewer than two bytes give an empty list.
    QList<qint16> values(plain.size() / 2);
    for (qsizetype i = 0; i < values.size(); ++i)
        values[i] = qFromLittleEndian<qint16>(plain.constData() + 2 * i);
    return values;
}

// Values is emptied first, so it holds nothing after a failure. A missing file counts as Damaged,
// not Unopenable.
TControlRead ReadAudioControlFile(const QString &path, QList<qint16> &values)
{
    values.clear();
    QFile file(path);
    if (!file.exists() || file.size() != kAudioControlBytes)
        return TControlRead::Damaged;
    if (!file.open(QIODevice::ReadOnly))
        return TControlRead::Unopenable;
    const QByteArray bytes = file.readAll();
    // The size is tested again because a read can return less than the file size promised.
    if (bytes.size() != kAudioControlBytes)
        return TControlRead::Damaged;
    values = DecodeAudioControl(bytes);
    return TControlRead::Ok;
}

// Returns a reference, so assigning to it replaces the decoder that BuildAudioControlFile checks
// its block with.
std::function<QList<qint16>(const QByteArray &)> &SelfCheckReader()
{
    static std::function<QList<qint16>(const QByteArray &)> reader = &DecodeAudioControl;
    return reader;
}

namespace {

QString withoutTrailingSeparator(QString path)
{
    // A lone "/" is kept, since cutting it would leave an empty path.
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}

bool readTimingList(const QString &path, QStringList &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(QString::fromLatin1(line));
    }
    return true;
}

// One line of the timing list applied to Values; an error text, or empty.
struct TTimingState {
    int Highest = 0;   // the highest verse index accepted
    int Last = 0;      // the time of the verse before, within the chapter
};

// Stores the verse's distance from the verse before: times 3.2 and 7.5 in one chapter become 3200
// and 4300. Verses absent from the list keep their 0.
QString applyTimingLine(const QString &line, TNotePtr bibleVersion, TTimingState &state, QList<qint16> &values)
{
    const QString ref = Tools::Token(line, 1) + QLatin1Char(' ') + Tools::Token(line, 2);
    const QString time = Tools::Token(line, 3);
    const int index = ref == kEndReference ? kAudioValues
                                           : DLLCalls::ReferencePassageToVerseNumber(VSN, bibleVersion, ref);
    if (index <= 0 || index > kAudioValues)
        return QStringLiteral("Invalid Verse Reference: ") + ref;
    // Indexes must rise strictly, which refuses duplicates as well as verses out of order; gaps
    // are allowed.
    if (index <= state.Highest)
        return QStringLiteral("Sequence Error in times at: ") + ref;
    state.Highest = index;
    // Times restart with each chapter, so its first verse is measured from 0. The end entry is not
    // looked up as a verse and continues the last chapter.
    if (index < kAudioValues && DLLCalls::ReferenceToVerseNumber(VSN, bibleVersion, index) == 1)
        state.Last = 0;
    const int ms = ConvertTimeToMilliSeconds(time);
    if (ms == -1)
        return QStringLiteral("Invalid Timing Offset: ") + time;
    // The difference has to fit a qint16. This test comes before the order test, so a large step
    // backwards is reported here.
    if (qAbs(ms - state.Last) > 32767)
        return QStringLiteral("Verse Time > 32 seconds at reference: ") + ref;
    if (ms < state.Last)
        return QStringLiteral("Timing sequence error at reference: ") + ref;
    values[index - 1] = qint16(ms - state.Last);
    state.Last = ms;
    return QString();
}

} // namespace

bool BuildAudioControlFile(QString source, QString destination, TNotePtr bibleVersion, const TLogError &logError)
{
    source = withoutTrailingSeparator(source);
    destination = withoutTrailingSeparator(destination);
    QStringList lines;
    if (!readTimingList(source, lines)) {
        logError(QStringLiteral("Unabled to open file: ") + source);
        return false;
    }
    QList<qint16> values(kAudioValues, 0);
    TTimingState state;
    int errors = 0;
    // Collects several errors in one run and gives up once their number exceeds kMaxBuildErrors;
    // even a single one prevents writing.
    for (qsizetype i = 0; i < lines.size() && errors <= kMaxBuildErrors; ++i) {
        if (lines.at(i).trimmed().isEmpty())
            continue;
        const QString error = applyTimingLine(lines.at(i), bibleVersion, state, values);
        if (!error.isEmpty()) {
            logError(error);
            ++errors;
        }
    }
    if (errors > 0)
        return false;
    const QByteArray bytes = EncodeAudioControl(values);
    // A block that does not read back as written would give wrong times for
    // every verse: it is an error, and the old file stays.
    const QList<qint16> check = SelfCheckReader()(bytes);
    for (int i = 0; i < kAudioValues; ++i) {
        // A decoded list that is too short counts as a mismatch instead of being read past its
        // end.
        if (i >= check.size() || check.at(i) != values.at(i)) {
            logError(QStringLiteral("Encrption Error at: ") + QString::number(i));
            return false;
        }
    }
    if (!SafeSave::ReplaceFile(destination, bytes)) {
        logError(QStringLiteral("Unabled to open file fpout") + destination);
        return false;
    }
    return true;
}

bool CreateAudioTextControlFile(const QString &controlFile, const QString &textFile, TNotePtr bibleVersion)
{
    QList<qint16> values;
    if (ReadAudioControlFile(controlFile, values) != TControlRead::Ok) {
        WinSys::StartupLog(QStringLiteral("Audio:ReadVerse Unable to open Audio Control Path <") + controlFile
                              + QLatin1Char('>'));
        return false;
    }
    QByteArray text;
    int elapsed = 0;
    for (int i = 0; i < kAudioValues; ++i) {
        const QString ref = i == kLastVerseLength ? kEndReference
                                                  : DLLCalls::VrsToRef(VSN, bibleVersion, i + 1, fmXref);
        // Undoes the subtraction of the build: 3200 and 4300 give 3.200 and 7.500, and a chapter's
        // first verse starts the sum anew. An entry of 0 repeats the time before it.
        elapsed = IsNewChapter(ref) ? values.at(i) : values.at(i) + elapsed;
        text += (ref + QLatin1Char(' ') + ConvertMillsecondToTime(elapsed)).toLatin1() + "\r\n";
    }
    return SafeSave::ReplaceFile(textFile, text);
}

bool CreateAudioControlFile(TSystemTools &runner)
{
    return BuildAudioControlFile(runner.Source, runner.Destination, KyvTypes::CurrentBibleVersion,
                                 [&runner](const QString &text) { runner.SysLog(text, miError); });
}

void InstallBuilder()
{
    SysTool::RegisterBuilder(TProgram::pgCreateAudioControlFile,
                             [](TSystemTools &runner) { CreateAudioControlFile(runner); });
    // The current Bible version is read when the routine runs, not when it is registered, so a
    // later change of version takes effect.
    ConversionTools::CustomRoutines().CreateAudioTextControlFile.Set(
        [](const QString &control, const QString &timing) {
            CreateAudioTextControlFile(control, timing, KyvTypes::CurrentBibleVersion);
        });
}

} // namespace BmAudio
