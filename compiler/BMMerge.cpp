/*
 * Turns the sorted token buckets into the module's token, list and index files in one pass.
 * TBucketStream hands out the records in ascending order. TMerge reads one record ahead, gathers
 * the records that share a key into a TKeyRun and passes the run to TMergeWriter, which appends to
 * buffers in memory. The four output files stay empty until Close, which runs after the last key
 * has gone through. The writer's offsets tie its buffers together, so the order of appending
 * inside WriteXrefIndex matters. The buckets must be sorted before Merge is called, because
 * constructing TMerge already loads their first records.
 */
#include "compiler/BMMerge.h"

#include "compiler/BMBldMod.h"
#include "compiler/BMTokens.h"
#include "compiler/BuildConcordance.h"
#include "compiler/BuildFileIO.h"
#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "core/UniCode.h"
#include "engine/BibleDat.h"
#include "engine/ModuleLayout.h"

#include <QFile>

using namespace BuildServices;
using namespace ModuleLayout;
using BMTokens::RecordKeys;
using BMTokens::TRecordKeys;

namespace BMMerge {

namespace {

const QChar kEndOfFileKey(0x04);
// A key that contains this character is exempt from the order check at the end of each GatherKey
// step.
const QChar kUnsortedMark(0x1C);
constexpr int kProgressEvery = 25000;
// Thresholds for SetSizeClass. This one is compared with the keys of a module without Strong's
// numbers, the next two with the word keys of a module that has them.
constexpr int kLargeKeys = 32511;
constexpr int kMediumStrongsKeys = 23512;
constexpr int kLargeStrongsKeys = 56280;
constexpr int kMediumStrongsBase = 56536;

TSystemTools &runner()
{
    Q_ASSERT(SystemTools);
    return *SystemTools;
}

// One token record and where its fields lie; the record's own text is shared,
// not copied, so reading a record allocates nothing.
struct TSortData {
    QString Record;
    qsizetype KeyLength = 0;   // type character + token text
    int Bucket = 0;

    QStringView Key() const { return QStringView(Record).left(KeyLength); }
    int TokenType() const { return Record[0].unicode(); }
    QString Token() const { return Record.mid(1, KeyLength - 1); }
    // Reads at most five digits after the NUL that ends the key, so "00123" gives 123. The
    // characters are taken as digits without a test.
    qint32 VerseNumber() const
    {
        qint32 n = 0;
        for (qsizetype i = KeyLength + 1; i < KeyLength + 6 && i < Record.size(); ++i)
            n = n * 10 + (Record[i].unicode() - u'0');
        return n;
    }
    // The modifier bits are the record's last character, wherever the fields before it end.
    int Modifiers() const { return Record.back().unicode() & ~tmNotUsed; }
};

bool splitRecord(QString &&record, int bucket, TSortData &data)
{
    // The search starts at 1 because position 0 is the type character. After the NUL at least six
    // characters must follow, five verse digits and the modifiers: with a two-letter token the NUL
    // is at 3 and the record needs 10 characters.
    const qsizetype nul = record.indexOf(QChar(0), 1);
    if (record.size() < 2 || nul < 0 || record.size() < nul + 7)
        return false;
    data.Record = std::move(record);
    data.KeyLength = nul;
    data.Bucket = bucket;
    return true;
}

// The 32 sorted buckets read as one ascending stream, through a tournament
// tree: taking the smallest record and refilling its bucket replays one path
// of five matches, where a heap would need about three times as many.
class TBucketStream {
public:
    // Bucket b sits at leaf kLeaves + b - 1, and node n plays the winners of nodes 2n and 2n + 1.
    // The matches run from the highest node down to the root at 1, so both children are settled
    // before their parent is played.
    TBucketStream()
    {
        for (int bucket = 1; bucket <= kLeaves; ++bucket)
            Load(bucket);
        for (int node = kLeaves - 1; node >= 1; --node)
            m_winner[node] = Match(m_winner[2 * node], m_winner[2 * node + 1]);
    }
    // Match prefers a live bucket to an exhausted one, so an exhausted winner at the root means
    // that every bucket is exhausted.
    bool AtEnd() const { return !m_live[m_winner[1]]; }
    // The smallest record (on equal records the lowest bucket) and its prefix
    // keys; false on a damaged record.
    bool Next(TSortData &data, TRecordKeys &keys)
    {
        const int bucket = m_winner[1];
        // The record and its keys must be taken out before Load, which overwrites both with the
        // bucket's next record.
        QString record = std::move(m_head[bucket]);
        keys = m_keys[bucket];
        Load(bucket);
        // Only the matches above the refilled leaf can change. For bucket 5 the leaf is 36, and
        // nodes 18, 9, 4, 2 and 1 are replayed.
        for (int node = (kLeaves + bucket - 1) / 2; node >= 1; node /= 2)
            m_winner[node] = Match(m_winner[2 * node], m_winner[2 * node + 1]);
        ++m_read;
        return splitRecord(std::move(record), bucket, data);
    }
    qint64 RecordsRead() const { return m_read; }

private:
    static constexpr int kLeaves = BMTokens::kBuckets;

    // Refills a bucket's head and puts the bucket back on its leaf. An exhausted bucket gets an
    // empty head and loses to any live one; the caller must then replay the matches above it.
    void Load(int bucket)
    {
        const int position = m_positions[bucket]++;
        m_live[bucket] = !BMTokens::IsEndOfFile(bucket, position);
        m_head[bucket] = m_live[bucket] ? BMTokens::TakeSortToken(bucket, position) : QString();
        m_keys[bucket] = RecordKeys(m_head[bucket]);
        m_winner[kLeaves + bucket - 1] = bucket;
    }
    int Match(int a, int b) const
    {
        if (!m_live[b])
            return a;
        if (!m_live[a])
            return b;
        // The prefix keys decide most matches cheaply; the full records are compared only when the
        // keys are equal.
        if (m_keys[a] != m_keys[b])
            return m_keys[a] < m_keys[b] ? a : b;
        const int c = BMTokens::CompareRecords(m_head[a], m_head[b]);
        return c < 0 || (c == 0 && a < b) ? a : b;
    }

    // Buckets count from 1, so element 0 of these arrays is unused. In m_winner the root is
    // element 1.
    QString m_head[kLeaves + 1];
    TRecordKeys m_keys[kLeaves + 1] = {};
    bool m_live[kLeaves + 1] = {};
    int m_positions[kLeaves + 1] = {};
    int m_winner[2 * kLeaves] = {};
    qint64 m_read = 0;
};

void appendUtf16(QByteArray &bytes, const QString &text)
{
    for (QChar c : text)
        PutU16(bytes, c.unicode());
}

// The merge's output, kept in memory and written when every key is done.
class TMergeWriter {
public:
    bool Open();
    bool Close();
    bool WriteXrefIndex(const QString &token, const QList<qint32> &verses, int count, int type, bool allCapitalised,
                        int signedLength);
    bool WriteTerminal();
    void StartStrongs() { m_strongsPosition = 0; }
    bool TerminalWritten() const { return m_terminalWritten; }
    const QString &Error() const { return m_error; }

private:
    bool WriteIndexRecord(int signedLength);
    bool AppendList(const QString &token, const QList<qint32> &verses);
    // Keeps the reason and returns false, so callers can return the result directly.
    // TMerge::Finish logs it once.
    bool Fail(const QString &why)
    {
        m_error = why;
        return false;
    }

    // Close pairs these paths with its buffers by position, so both must keep the same order.
    QString m_paths[4];
    QByteArray m_tokens, m_xref, m_xrefNdx, m_xrefNdxs;
    // Byte offset in m_tokens where the next token text starts. m_listOffset is the same for
    // m_xref, and m_listStart is where the current key's list begins.
    quint32 m_textOffset = 0;
    quint32 m_listOffset = 0;
    quint32 m_listStart = 0;
    // The highest Strong's number that has an entry in m_xrefNdxs so far.
    int m_strongsPosition = 0;
    bool m_terminalWritten = false;
    QString m_error;
};

// Creates the files empty at the start, so an unwritable folder ends the merge before any key is
// processed. Hotokens.Txt is only emptied here; the candidates go to BMBldMod::HotTokenList().
bool TMergeWriter::Open()
{
    const TSystemTools &t = runner();
    const QString hot = t.Working + "Hotokens.Txt";
    m_paths[0] = t.Destination + "Tokens.Dat";
    m_paths[1] = t.Destination + "Xref.Dat";
    m_paths[2] = t.Destination + "XrefNdx.Dat";
    m_paths[3] = t.Destination + "XrefNdxs.Dat";
    for (const QString &path : {hot, m_paths[0], m_paths[1], m_paths[2], m_paths[3]}) {
        FileDelete(path);
        if (!BuildFileIO::CreateEmptyFile(path)) {
            SysTool::SysLog("Unable to Open " + path, miError);
            return false;
        }
    }
    return true;
}

bool TMergeWriter::Close()
{
    const QByteArray *contents[4] = {&m_tokens, &m_xref, &m_xrefNdx, &m_xrefNdxs};
    for (int i = 0; i < 4; ++i)
        if (!BuildFileIO::WriteFileBytes(m_paths[i], *contents[i])) {
            SysTool::SysLog("Out of Disk Space " + m_paths[i], miError);
            return false;
        }
    // Without Strong's numbers the Strong's index has no entries, and no empty file is left
    // behind.
    if (m_xrefNdxs.isEmpty())
        FileDelete(m_paths[3]);
    return true;
}

bool TMergeWriter::WriteIndexRecord(int signedLength)
{
    QByteArray record;
    QString why;
    TXrefIndexRecord r{m_listStart, qint8(signedLength), m_textOffset};
    if (!EncodeXrefIndexRecord(r, record, why))
        return Fail("Merge - the module is too large for its index: " + why);
    m_xrefNdx += record;
    return true;
}

bool TMergeWriter::AppendList(const QString &token, const QList<qint32> &verses)
{
    QByteArray list;
    QString why;
    if (!CompressList(verses, BuildRecord().TotalVerses(), list, why))
        return Fail("Merge - CompressList, \"" + token + "\": " + why);
    m_xref += list;
    m_listOffset += quint32(list.size());
    return true;
}

// For a word or mark the index record is written before the text is appended, because it stores
// m_textOffset as the start of that text. Only tkToken keys with text get an occurrence list and a
// concordance entry. Other types than tkSpecial and tkToken are handled as Strong's numbers, whose
// text is not stored.
bool TMergeWriter::WriteXrefIndex(const QString &token, const QList<qint32> &verses, int count, int type,
                                  bool allCapitalised, int signedLength)
{
    if (UniCode::IsUnicode(token))
        BuildRecord().SetUnicodeTokens(true);
    m_listStart = m_listOffset;
    const quint32 length = quint32(token.size());
    if (type == tkSpecial || type == tkToken) {
        // The sign carries the capitalisation: a four-letter word that has the upper-case flag in
        // every record is stored as 4, otherwise as -4. Special marks keep a positive length.
        const int stored = type == tkSpecial ? int(length) : int(length) * signedLength;
        if (type == tkToken && !token.isEmpty()) {
            BuildConcordance::BuildCondanceEntry(token, verses);
            if (!AppendList(token, verses))
                return false;
        }
        if (!WriteIndexRecord(stored))
            return false;
        appendUtf16(m_tokens, token);
        // Characters are stored as 16-bit units, so a five-letter token moves the offset by 10
        // bytes.
        m_textOffset += 2 * length;
        if (length >= 1 && length <= kHotTokenMaxLength)
            BMBldMod::HotTokenList().append(HotTokenLine(token, count, allCapitalised));
        return true;
    }
    // A Strong's number: every number up to it that has no list of its own
    // starts where its list starts, so it reads as empty.
    const int number = token.toInt();
    if (!AppendList(token, verses))
        return false;
    // Strong's index entries are 24-bit offsets, so a list that starts beyond MaxU24 cannot be
    // addressed.
    if (m_listStart > MaxU24)
        return Fail(QStringLiteral("Merge - Xref.Dat passes 16 MiB at Strong's number %1").arg(number));
    // After number 3, a list for 6 adds entries for 4, 5 and 6, all with the same start. Numbers
    // must arrive in ascending order, because one at or below the position adds no entry.
    while (m_strongsPosition < number) {
        ++m_strongsPosition;
        PutU24(m_xrefNdxs, m_listStart);
    }
    return true;
}

// The terminal is an index record with length 0 whose offsets point just past the last word's list
// and text. The empty token keeps it out of the lists, the concordance and the hot-token
// candidates.
bool TMergeWriter::WriteTerminal()
{
    m_terminalWritten = true;
    return WriteXrefIndex(QString(), {}, 0, tkToken, false, 0);
}

// One key's records gathered.
struct TKeyRun {
    QString Key, Token;
    int Type = 0;
    int Count = 1;          // one above the records of the key
    bool AllCapitalised = true;
    // 1, or -1 once a listed record lacks the upper-case flag; WriteXrefIndex multiplies the token
    // length by it.
    int SignedLength = 1;
    QList<qint32> Verses;

    // Ready for the next key; the verse list keeps its room.
    void Reset()
    {
        Type = 0;
        Count = 1;
        AllCapitalised = true;
        SignedLength = 1;
        Verses.clear();
    }
};

// Drives the merge: m_head is always one record ahead of the key being gathered, and m_haveHead
// turns false when the stream has ended.
class TMerge {
public:
    bool Run();

private:
    bool Step(TSortData &data);
    bool GatherKey(TKeyRun &run);
    bool WriteKey(TKeyRun &run);
    bool Finish(bool ok);

    TBucketStream m_stream;
    TMergeWriter m_writer;
    TSortData m_head;
    bool m_haveHead = false;
    QString m_previousRecord;
    TRecordKeys m_keys{};   // of the record read last
    bool m_havePrevious = false;
    // Counts Strong's keys too, but neither the terminal nor the entry that closes the Strong's
    // index.
    int m_keysWritten = 0;
    int m_strongsKeys = 0;
};

// Moves the head one record on. At the end of the stream it succeeds and clears m_haveHead; it
// fails on a damaged record or one that sorts before its predecessor. Equal records are allowed.
bool TMerge::Step(TSortData &data)
{
    if (m_stream.AtEnd()) {
        m_haveHead = false;
        return true;
    }
    // The record read last moves aside for the sequence check, uncopied.
    std::swap(m_previousRecord, data.Record);
    // Next overwrites m_keys, so the old keys are copied first for the comparison below.
    const TRecordKeys previousKeys = m_keys;
    if (!m_stream.Next(data, m_keys)) {
        SysTool::SysLog("Merge.GetNextRecord - Damaged record in bucket " + QString::number(data.Bucket), miError);
        return false;
    }
    const bool descending = m_keys != previousKeys
        ? m_keys < previousKeys
        : BMTokens::CompareRecords(data.Record, m_previousRecord) < 0;
    if (m_havePrevious && descending) {
        SysTool::SysLog("Merge.GetNextRecord - Sequence Error: OldToken: <" + m_previousRecord
                            + "> Next Token: " + data.Record,
                        miError);
        return false;
    }
    m_havePrevious = true;
    m_haveHead = true;
    return true;
}

// Needs a head record. Takes in every following record with the same key and leaves m_head on the
// first record of the next key.
bool TMerge::GatherKey(TKeyRun &run)
{
    // The key is copied because Key() is only a view into m_head, which Step replaces.
    run.Key = m_head.Key().toString();
    run.Token = m_head.Token();
    run.Type = m_head.TokenType();
    const bool listed = run.Type == tkToken || run.Type == tkStrongs;
    while (m_haveHead && m_head.Key() == QStringView(run.Key)) {
        run.Count += 1;
        const bool upper = (m_head.Modifiers() & tmUpperCase) != 0;
        run.AllCapitalised = run.AllCapitalised && upper;
        if (listed) {
            const qint32 verse = m_head.VerseNumber();
            // Repeats of a verse arrive one after another and are listed once: verses 5, 5, 9 give
            // the list 5, 9 while Count reaches 4. Past kMaxListEntries further verses are
            // dropped, but Count goes on.
            if ((run.Verses.isEmpty() || run.Verses.last() != verse) && run.Verses.size() < kMaxListEntries)
                run.Verses.append(verse);
            if (!upper)
                run.SignedLength = -1;
        }
        const qint64 number = m_stream.RecordsRead();
        if (number % kProgressEvery == 0)
            SysTool::SysStatus("Processing Record No. " + QString::number(number) + " \"" + run.Token + "\"");
        if (!Step(m_head))
            return false;
        // Only a record of another key can be out of order against this one.
        if (m_haveHead && m_head.Key() != QStringView(run.Key) && m_head.Key().compare(QStringView(run.Key)) < 0
            && !run.Key.contains(kUnsortedMark)) {
            SysTool::SysLog("Merge.Merge - Sort Sequence Error Previous Token: <" + run.Key + "> at Record No. "
                                + QString::number(m_stream.RecordsRead()) + " Sortkey: <" + m_head.Record + ">",
                            miError);
            return false;
        }
    }
    return true;
}

bool TMerge::WriteKey(TKeyRun &run)
{
    const qint32 total = BuildRecord().TotalVerses();
    // The limit is twice the verse total as long as that stays within 31102, otherwise the total
    // itself: 10000 verses allow 20000 entries, 20000 verses allow 20000. A longer list is
    // emptied, yet the key is still written.
    qint64 limit = 2 * qint64(total);
    if (limit > 31102)
        limit = total;
    if (run.Verses.size() > limit) {
        run.Verses.clear();
        SysTool::SysLog("Merge - Token not indexed -\"" + run.Token + "\" Count = " + QString::number(run.Count),
                        miStatus);
    }
    if (run.Type == tkStrongs) {
        // The first Strong's key closes the word index, so the terminal's list offset lies before
        // the Strong's lists.
        if (m_strongsKeys == 0 && !m_writer.TerminalWritten() && !m_writer.WriteTerminal())
            return false;
        if (m_strongsKeys == 0)
            m_writer.StartStrongs();
        m_strongsKeys += 1;
    }
    if (!m_writer.WriteXrefIndex(run.Token, run.Verses, run.Count, run.Type, run.AllCapitalised, run.SignedLength))
        return false;
    m_keysWritten += 1;
    return true;
}

// Adds what the keys did not trigger, then writes the files if all went well. On failure they stay
// as Open left them unless Close itself failed.
bool TMerge::Finish(bool ok)
{
    if (ok && !m_writer.TerminalWritten())
        ok = m_writer.WriteTerminal();
    if (ok && BuildRecord().StrongsNumbersFlg()) {
        if (m_strongsKeys == 0)
            m_writer.StartStrongs();
        // Fills the Strong's index up to kStrongsIndexEnd. If the last number was 8674, entries
        // 8675 to 8850 all point past the last list and read as empty.
        ok = m_writer.WriteXrefIndex(QString::number(kStrongsIndexEnd), {}, 0, tkStrongs, false, 0);
    }
    if (!ok && !m_writer.Error().isEmpty())
        SysTool::SysLog(m_writer.Error(), miError);
    if (ok && !m_writer.Close())
        ok = false;
    return ok;
}

// Each failing path discards the concordance that was initialised at the top. An empty store
// passes the loop untouched and is refused by the minimum-key test.
bool TMerge::Run()
{
    SysTool::SysLog("Merge Starting", miStatus);
    BuildConcordance::BuildConcordanceInitialization();
    if (!m_writer.Open()) {
        BuildConcordance::BuildConcordanceDiscard();
        return false;
    }
    bool ok = Step(m_head);
    TKeyRun run;
    while (ok && m_haveHead) {
        run.Reset();
        ok = GatherKey(run) && WriteKey(run);
    }
    ok = Finish(ok);
    if (!ok) {
        BuildConcordance::BuildConcordanceDiscard();
        return false;
    }
    if (m_keysWritten < kMinimumKeys) {
        SysTool::SysLog("Merge - Module too small to compile correctly: " + QString::number(m_keysWritten)
                            + " distinct words and marks, at least " + QString::number(kMinimumKeys) + " are needed",
                        miError);
        BuildConcordance::BuildConcordanceDiscard();
        return false;
    }
    SysTool::SysLog("Merge Ended - In - " + QString::number(m_stream.RecordsRead()) + ", Out - "
                        + QString::number(m_keysWritten - m_strongsKeys) + ", Strongs - "
                        + QString::number(m_strongsKeys),
                    miStatus);
    SetSizeClass(BuildRecord(), m_keysWritten, m_strongsKeys);
    // The module is complete without the saved concordance, so this failure is only a warning.
    if (!BuildConcordance::BuildConcordanceFinal())
        SysTool::SysLog("Merge - Unable to save the concordance lists in " + UserDataFolder(), miWarning);
    return true;
}

} // namespace

bool CompressList(const QList<qint32> &verses, qint32 totalVerses, QByteArray &bytes, QString &why)
{
    // A verse past the total is only reported here; whether the list can be stored is decided by
    // the encoder.
    for (qint32 verse : verses)
        if (verse > totalVerses)
            SysTool::SysStatus("Merge - CompressList, Word >= Version.TotalVerses. Verse=" + QString::number(verse)
                               + " Version.TotalVerses=" + QString::number(totalVerses));
    if (!EncodeOccurrenceList(verses, totalVerses, bytes, why))
        return false;
    if (bytes.size() > kMaxCompressedList) {
        why = QStringLiteral("the list takes %1 bytes, more than %2").arg(bytes.size()).arg(kMaxCompressedList);
        bytes.clear();
        return false;
    }
    return true;
}

QString HotTokenLine(const QString &token, int count, bool allCapitalised)
{
    // Subtracting the count makes common tokens sort first as text: a count of 3 gives 0FFFFD and
    // a count of 16 gives 0FFFF0.
    const QString hex = QString::number(0x100000 - count, 16).toUpper().rightJustified(6, u'0').right(6);
    return hex + token.leftJustified(kHotTokenMaxLength, u' ', true) + (allCapitalised ? u'*' : u' ');
}

void SetSizeClass(TDBControl &module, int keysWritten, int strongsKeys)
{
    // The Strong's branches are chosen by word keys alone. Below the medium threshold the module
    // keeps the base and flags its definition gave it.
    const int words = keysWritten - strongsKeys;
    if (module.StrongsNumbersFlg()) {
        if (words >= kLargeStrongsKeys) {
            // Rounds to a multiple of 256 that lies 768 to 1023 above the key count: 70000 keys
            // give 71023 / 256 = 277, and 277 * 256 = 70912.
            module.SetStrongsBase((keysWritten + 1023) / 256 * 256);
            module.SetLargeDatabaseFlg(true);
            module.SetMediumDataBaseFlg(false);
            SysTool::SysLog("Merge - Preparing Large/Strongs Database", miStatus);
        } else if (words >= kMediumStrongsKeys) {
            module.SetStrongsBase(kMediumStrongsBase);
            module.SetMediumDataBaseFlg(true);
            module.SetLargeDatabaseFlg(false);
            SysTool::SysLog("Merge - Preparing Medium/Strongs Database", miStatus);
        }
    } else if (keysWritten >= kLargeKeys) {
        module.SetLargeDatabaseFlg(true);
        module.SetMediumDataBaseFlg(false);
        SysTool::SysLog("Merge - Preparing Large Database", miStatus);
    }
}

bool Merge()
{
    return TMerge().Run();
}

} // namespace BMMerge
