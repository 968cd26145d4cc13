/*
 * Turns the source lines of a build into two files: Text.Dat, a run of numeric codes, and
 * TextNdx.Dat, the offsets in it where verses begin. The compiled word list is loaded first,
 * because a word's code is its place in that list. Each line is then cut into pieces, and each
 * piece becomes a hot token's slot number, a word number or an offset Strong's number, with case
 * and footnote marks around it where needed. Both outputs grow in memory and are written out once
 * the books are done. Problems are logged as they are met, and some are only remembered, so that a
 * run can report more than one before it returns false.
 */
#include "compiler/BMmktx.h"

#include "compiler/BMBldMod.h"
#include "compiler/BMChkVrs.h"
#include "compiler/BMHotok.h"
#include "compiler/BMToken.h"
#include "compiler/BuildFileIO.h"
#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "core/CodePages.h"
#include "core/UniCode.h"
#include "engine/BibleDat.h"
#include "engine/ModuleLayout.h"
#include "engine/TextOpt.h"

#include <QFile>

#include <optional>

using namespace BuildServices;
using namespace ModuleLayout;

namespace BMmktx {

// ---- the compiled word list

bool TCompiledWords::Load(const QString &folder, bool caseSensitive, bool unicodeTokens, QString &why)
{
    // Starts from an empty list, so an object can be loaded again. Words are read in index order,
    // and that order sets their numbers, so the loop must not skip an entry or change the
    // sequence.
    m_index.clear();
    m_words.clear();
    m_caseSensitive = caseSensitive;
    QByteArray index, tokens;
    if (!BuildFileIO::ReadFileBytes(ResolveFileName(folder + "XrefNdx.Dat"), index)) {
        why = "Unable to open " + folder + "XrefNdx.Dat";
        return false;
    }
    if (!BuildFileIO::ReadFileBytes(ResolveFileName(folder + "Tokens.Dat"), tokens)) {
        why = "Unable to open " + folder + "Tokens.Dat";
        return false;
    }
    const TIndexHeader header = ReadIndexHeader(index);
    const int recordLength = header.Part1Length + header.Part2Length;
    if (header.Part1Length != TokenPartLength || !CheckPackedFile(index, recordLength, why))
        return false;
    // The version record says which character size its words have; a module
    // made before the record said so is told by its first bytes, as the engine does.
    const bool unicode = unicodeTokens || TokensAreUnicode(tokens);
    m_unicode = unicode;
    const quint32 count = header.EntryCount();
    // Record 0 holds the header, so the words have one record fewer than the file does. Entry i
    // lies in record i / EntriesPerRecord + 1 at slot i % EntriesPerRecord: entry 0 is slot 0 of
    // record 1, and entry EntriesPerRecord is slot 0 of record 2. A count above that room would
    // lead the loop past the end of the index.
    if (count > quint32(index.size() / recordLength - 1) * EntriesPerRecord) {
        why = QStringLiteral("XrefNdx.Dat counts %1 words but locates fewer").arg(count);
        return false;
    }
    m_words.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        const QByteArrayView record = Slice(index, qint64(i / EntriesPerRecord + 1) * recordLength, TokenPartLength);
        const quint32 base = GetU24(record, 0);
        const auto *entries = reinterpret_cast<const quint8 *>(record.data() + IndexBaseSize);
        QString stored;
        if (!DecodeToken(Slice(tokens, base), unicode, entries, int(i % EntriesPerRecord), stored, why))
            return false;
        // For a module without Unicode words, toLatin1 turns the decoded characters back into
        // bytes, which are then read in the system's ANSI code page.
        const QString text = unicode ? stored : CodePages::Decode(stored.toLatin1(), CodePages::kSystemAnsi);
        // Taken before the first letter is raised, since the index key no longer shows how the
        // word was stored. Anything not classed ctLower counts as capitalised.
        const bool capitalised = !text.isEmpty() && IsCharacterType(text[0]) != ctLower;
        const QString compared = caseSensitive || text.isEmpty() ? text : ToUpper(text.left(1)) + text.mid(1);
        m_words << compared;
        // Stored words that differ only in the case of their first letter share one key: after
        // "lord", a stored "Lord" finds its key taken, and the number and capital flag of the
        // earlier one stay. m_words still gets both, which keeps its positions in step with the
        // word numbers.
        if (!m_index.contains(compared))
            m_index.insert(compared, {int(i) + kFirstWordNumber, capitalised});
    }
    return true;
}

// Looks a word up by its index key. On false the caller's entry is left as it was.
bool TCompiledWords::Find(const QString &word, TWordEntry &entry) const
{
    // A word kept in its exact form may begin with a small letter; the index
    // holds every word with its first letter raised.
    if (!m_caseSensitive && !word.isEmpty() && UniCode::ToUpper(word[0]) != word[0]) {
        // The second call is given a first letter that is already raised, so it passes this test
        // and goes on to the lookup.
        QString raised = word;
        raised[0] = UniCode::ToUpper(word[0]);
        return Find(raised, entry);
    }
    const auto it = m_index.constFind(word);
    if (it == m_index.constEnd())
        return false;
    entry = *it;
    return true;
}

namespace {

using BMToken::TLineKind;

// SystemTools must be set before anything here runs; the assertion checks this in debug builds.
TSystemTools &runner()
{
    Q_ASSERT(SystemTools);
    return *SystemTools;
}

TDBControl &module()
{
    return BuildRecord();
}

// The state of one run. Run neither clears the text, the index nor the hot token table, so each
// run needs a new object.
class TTextMaker {
public:
    bool Run();

private:
    bool MakeInit();
    bool DoCache();
    bool TokenizeBook(const QString &fileName, int book);
    void TokenizeLine(const QStringList &tokens, int first, const QString &line);
    bool WriteToken(QString token, int kind, const QString &line, const QString &raw);
    bool DoCase(bool storedCapitalised, int classes, const QString &token, bool exact);
    bool WriteByte(int code);
    bool WriteWord(quint32 value);
    bool SaveFiles();

    TCodeWidth m_width = TCodeWidth::Normal;
    bool m_caseSensitive = false;
    bool m_strongs = false;
    bool m_chinese = false;
    TCompiledWords m_words;
    // Hot token text to its slot number, which is also the code written for it.
    QHash<QString, int> m_hot;
    QByteArray m_text, m_textNdx;
    QString m_textPath, m_indexPath;
    BMToken::TMarkupCharacters m_markup{};
    // The number of the latest NewRecord line, used to name the place in error messages.
    int m_verse = 0;
    std::optional<BMToken::TTokenCutter> m_cutter;   // one per file, as the tokenizer has
    BMToken::TCutToken m_cut;                        // the token being written, its room kept
    // Set when a word has no code. Work goes on, and Run turns the flag into a failure at the end.
    bool m_missingWords = false;
    // Set when a code could not be written. Cleared at the start of each book, whose result it
    // decides.
    bool m_lineFailed = false;
    QString m_codeFailure;   // why a code could not be written
    QStringList m_tokens;   // the line's tokens, the list's room kept from line to line
    QString m_folded;       // the word being written, in its stored form
};

// Checks the word list's header and loads the list. Run must have set m_caseSensitive first, since
// it decides how the words are keyed.
bool TTextMaker::MakeInit()
{
    TSystemTools &t = runner();
    QByteArray header;
    QFile file(ResolveFileName(t.Destination + "XrefNdx.Dat"));
    if (!file.open(QIODevice::ReadOnly)) {
        SysTool::SysLog("Unable to open " + t.Destination + "XrefNdx.Dat", miError);
        return false;
    }
    header = file.read(IndexHeaderSize);
    const TIndexHeader h = ReadIndexHeader(header);
    // Only the ifPackedLarge form has this figure, counted in units of two bytes: 513 units make
    // 1026 bytes, which is over the limit of 1024 named in the message.
    const quint32 tokenWork = h.Form == ifPackedLarge ? 2 * h.TokenWorkUnits : 0;
    if (tokenWork > quint32(kTokenWorkLimit)) {
        SysTool::SysStatus("XREFNDX TokenWork > 1024 bytes");
        Signal("BMMkTx:MakeInit - XREFNDX TokenWork > 1024 bytes");
    }
    QString why;
    if (!m_words.Load(t.Destination, m_caseSensitive, module().UnicodeTokens(), why)) {
        SysTool::SysLog("Unable to open " + t.Destination + "Tokens.Dat: " + why, miError);
        return false;
    }
    const TDBControl &m = module();
    // Word numbers run without gaps from kFirstWordNumber. If that were 100, then 50 words would
    // end at 149: a StrongsBase of 149 is refused and 150 is accepted.
    const qint64 lastWordCode = qint64(kFirstWordNumber) + m_words.Count() - 1;
    if (m.StrongsNumbersFlg() && lastWordCode >= m.StrongsBase()) {
        // The reader takes every code from StrongsBase on for a Strong's number.
        SysTool::SysLog("*** Error *** StrongsBase " + QString::number(m.StrongsBase()) + " lies inside the word codes ("
                            + QString::number(kFirstWordNumber) + " to " + QString::number(lastWordCode)
                            + "): the .Def must set StrongsBase above " + QString::number(lastWordCode),
                        miError);
        return false;
    }
    return true;
}

// Gives the cached words their word numbers, sorts the slots by number and saves the cache. It
// needs the word list that MakeInit loads. A word not found is logged and makes the result false,
// but the remaining slots are still handled and the file is still saved.
bool TTextMaker::DoCache()
{
    TSystemTools &t = runner();
    TTextOpt &cache = BMHotok::BuildCache();
    bool result = true;
    const int last = qMin(cache.Count, TextOptLastSlot);
    for (int slot = TextOptFirstSlot; slot <= last; ++slot) {
        TWordEntry entry;
        if (m_words.Find(cache.Words[size_t(slot)], entry)) {
            cache.Key[size_t(slot)] = entry.Number;
        } else {
            SysTool::SysLog("Cache Token Not Found - \"" + cache.Words[size_t(slot)] + "\"", miError);
            result = false;
        }
    }
    // An exchange sort on Key. The three arrays are parallel, so a swap must move all of them.
    // Keys 9, 4, 7 become 4, 9, 7 in the first pass and 4, 7, 9 in the second.
    for (int i = TextOptFirstSlot; i <= last; ++i)
        for (int j = i + 1; j <= last; ++j)
            if (cache.Key[size_t(j)] < cache.Key[size_t(i)]) {
                std::swap(cache.Key[size_t(i)], cache.Key[size_t(j)]);
                std::swap(cache.Words[size_t(i)], cache.Words[size_t(j)]);
                std::swap(cache.CaseType[size_t(i)], cache.CaseType[size_t(j)]);
            }
    // After the sort no key can be smaller than the one before it, so what this reports is two
    // slots with the same word number.
    for (int k = TextOptFirstSlot + 1; k <= last; ++k)
        if (cache.Key[size_t(k)] <= cache.Key[size_t(k - 1)])
            SysTool::SysLog("Sequence Error in auxilary cache at " + QString::number(k), miError);
    if (!cache.SaveCache(t.Destination)) {
        SysTool::SysLog("Unable to Save File " + t.Destination + "TextOpt.Dat", miError);
        result = false;
    }
    return result;
}

// Appends one code in the module's width. The record count rises only when the code was written;
// otherwise m_codeFailure has the reason for TokenizeLine to log.
bool TTextMaker::WriteWord(quint32 value)
{
    if (!AppendTextCode(m_text, value, m_width, m_codeFailure))
        return false;
    runner().TokenRecordCount += 1;
    return true;
}

// Writes a hot token or a mark. The code goes through WriteWord like a word number, so it has the
// same width and is in both counts.
bool TTextMaker::WriteByte(int code)
{
    runner().HotRecordCount += 1;
    return WriteWord(quint32(code));
}

// Writes the mark that goes before a word whose capitals differ from the stored form; true with
// nothing written means no mark was needed. For "Lord", a stored "Lord" needs none and a stored
// "lord" gets kCapitalFirst. "LORD" gets kAllCapitals either way.
bool TTextMaker::DoCase(bool storedCapitalised, int classes, const QString &token, bool exact)
{
    if (m_caseSensitive || exact || !(classes & ctUpper))
        return true;
    if (classes & ctLower)
        return storedCapitalised ? true : WriteByte(kCapitalFirst);
    // A single capital such as "I" already matches a stored form with a capital, so it needs no
    // mark.
    if (storedCapitalised)
        return token.size() >= 2 ? WriteByte(kAllCapitals) : true;
    return WriteByte(kAllCapitals);
}

// Kind 1: a markup piece, 2: a word, 3: a Strong's number.
bool TTextMaker::WriteToken(QString token, int kind, const QString &line, const QString &raw)
{
    TDBControl &m = module();
    if (kind == 3) {
        // Strong's numbers share the code space with words by being moved up by StrongsBase: with
        // a base of 25000, number 430 becomes 25430, while 8674 becomes 33674, which is above
        // 32767 and is refused at normal width.
        const quint32 n = quint32(token.toInt()) + quint32(m.StrongsBase());
        if (n > 32767 && m_width == TCodeWidth::Normal) {
            m_codeFailure = QStringLiteral("Strong's code %1 needs a large database (LargeDataBase)").arg(n);
            SysTool::SysStatus("BMMKTX-WriteWord-1, Word >= 32K and Huge database not specified: " + QString::number(n));
            SignalContinue("BMMkTx:WriteToken1, Word >= 32K and Large database not specified: " + QString::number(n));
            return false;
        }
        return WriteWord(n);
    }
    // The capitals are read from the token as it stands in the text, because the lookup below may
    // use a folded form that no longer shows them.
    const int classes = GetTokenType(token);
    const bool exact = !m_caseSensitive && BMToken::StoredWordForm(token, m_folded);
    // In a case-sensitive module StoredWordForm is not called and m_folded still holds an earlier
    // word, so the token itself must be used.
    const QString &word = m_caseSensitive ? token : m_folded;
    // Hot tokens are tried before the word list, so a text found in both gets its slot number. The
    // case mark has to come before the code it applies to.
    const auto hot = m_hot.constFind(word);
    if (hot != m_hot.constEnd())
        return DoCase(m.GetHotTokensCase(*hot), classes, word, exact) && WriteByte(*hot);
    TWordEntry entry;
    if (m_words.Find(word, entry)) {
        if (!DoCase(entry.StoredCapitalised, classes, word, exact))
            return false;
        if (quint32(entry.Number) > MaxCode(m_width)) {
            SysTool::SysStatus("BMMKTX-WriteWord-2, Word >= 32K and Large database not specified: "
                               + QString::number(entry.Number));
            Signal("BMMkTx-WriteToken-2, Word >= 32K and Large database not specified: " + QString::number(entry.Number));
        }
        return WriteWord(quint32(entry.Number));
    }
    // A word the module does not hold would vanish from its verse: the build fails.
    SysTool::SysLog("Token Not Found - \"" + word + "\" VerseCount=" + QString::number(m_verse) + " "
                        + VrsToRef(module(), m_verse, 1) + " <" + line + " [" + raw + "]>",
                    miError);
    // Returning true lets the rest of the text be checked, so one run can log many missing words.
    m_missingWords = true;
    return true;
}

// Writes the codes of one line, in text order: leading markup, word or Strong's number, trailing
// markup. Token positions count from 1, hence the loop up to and including size(). If Cut returns
// false, the line ends there without an error.
void TTextMaker::TokenizeLine(const QStringList &tokens, int first, const QString &line)
{
    for (int i = first; i <= tokens.size(); ++i) {
        if (!m_cutter->Cut(tokens, i, m_cut))
            return;
        const QString &raw = m_cut.Raw, &token = m_cut.Word, &lead = m_cut.First, &trail = m_cut.Last;
        bool ok = true;
        // A footnote has the same code at both ends, outside its markup: a piece with Open in
        // front and Close behind gives kFootnote, lead, word, trail, kFootnote.
        if (!lead.isEmpty()) {
            if (lead.contains(m_markup.Open))
                ok = WriteByte(kFootnote);
            ok = ok && WriteToken(lead, 1, line, raw);
        }
        if (ok && m_cut.StrongsNumber)
            ok = WriteToken(token, 3, line, raw);
        else if (ok && !token.isEmpty())
            ok = WriteToken(token, 2, line, raw);
        if (ok && !trail.isEmpty()) {
            // Here kVariant stands in place of the trailing piece, whose own text is not written.
            if (trail.contains(m_markup.Bar)) {
                ok = WriteByte(kVariant);
            } else {
                ok = WriteToken(trail, 1, line, raw);
                if (ok && trail.contains(m_markup.Close))
                    ok = WriteByte(kFootnote);
            }
        }
        if (!ok) {
            // Text.Dat is built in memory: a code that cannot be written is a
            // code its width cannot hold, never a full disk.
            SysTool::SysLog("Code overflow writing Text.Dat at " + VrsToRef(module(), m_verse, 1) + ": " + m_codeFailure,
                            miError);
            m_lineFailed = true;
            return;
        }
    }
}

// The file's prepared lines: those the tokenizer kept, else prepared here.
bool preparedLines(const QString &fileName, int book, BMToken::TPreparedLines &prepared)
{
    if (BMToken::TakePreparedLines(fileName, book, prepared))
        return true;
    QStringList lines;
    if (!OpenSourceForRereading(fileName, lines))
        return false;
    // One state serves the whole file and passes from line to line, so the lines must be prepared
    // in file order, skipped ones included.
    BMToken::TSourceLineState state;
    prepared.reserve(lines.size());
    for (const QString &raw : lines) {
        BMToken::TPreparedLine line = BMToken::PrepareSourceLine(raw, book, state);
        if (line.Kind != TLineKind::Skip)
            prepared.append(std::move(line));
    }
    return true;
}

bool TTextMaker::TokenizeBook(const QString &fileName, int book)
{
    BMToken::TPreparedLines lines;
    if (!preparedLines(fileName, book, lines)) {
        SysTool::SysLog("File Not Found - <" + fileName + ">", miError);
        return false;
    }
    m_markup = BMToken::MarkupCharacters();
    // A new cutter for each file, so nothing it keeps passes from one book to the next.
    m_cutter.emplace(m_markup, m_chinese, m_strongs);
    m_lineFailed = false;
    for (const BMToken::TPreparedLine &prepared : std::as_const(lines)) {
        int first = 1;
        if (prepared.Kind == TLineKind::NewRecord) {
            m_verse = prepared.Number;
            // The verse's offset must be noted before its codes are added. Verses of 10, 6 and 8
            // bytes give 0, 10 and 16. Lines of other kinds add to the current verse and get no
            // entry.
            PutU32(m_textNdx, quint32(m_text.size()));
            // The first token of a NewRecord line is passed over and gets no code.
            first = 2;
        }
        TokensReferring(prepared.Line, m_tokens);
        TokenizeLine(m_tokens, first, prepared.Line);
    }
    return !m_lineFailed;
}

// Adds the closing offset, then writes both files. With it a verse ends where the next entry
// begins, the last one too: after 0, 10 and 16 comes 24. A second call would add another entry.
bool TTextMaker::SaveFiles()
{
    PutU32(m_textNdx, quint32(m_text.size()));
    if (!BuildFileIO::WriteFileBytes(m_textPath, m_text)) {
        SysTool::SysLog("Disk Full writing Text.Dat", miError);
        return false;
    }
    if (!BuildFileIO::WriteFileBytes(m_indexPath, m_textNdx)) {
        SysTool::SysLog("Disk Full writing TextNdx.Dat", miError);
        return false;
    }
    return true;
}

bool TTextMaker::Run()
{
    TSystemTools &t = runner();
    TDBControl &m = module();
    t.TokenRecordCount = 0;
    t.HotRecordCount = 0;
    SysTool::SysLog("Creating Text Module", miStatus);
    m_indexPath = t.Destination + "TextNdx.Dat";
    m_textPath = t.Destination + "Text.Dat";
    // These settings must be in place before MakeInit and the books, which read them.
    m_width = CodeWidthOf(m.LargeDatabaseFlg(), m.MediumDataBaseFlg());
    m_caseSensitive = m.CaseSensitiveSearchesFlg();
    m_strongs = m.StrongsNumbersFlg();
    m_chinese = m.CodePage() == CDPG_Chinese || m.CodePage() == CDPG_Korean;
    if (!MakeInit())
        return false;
    // Creating both files now means that a destination that cannot be written to stops the run
    // before any source line is read.
    if (!BuildFileIO::CreateEmptyFile(m_indexPath)) {
        SysTool::SysLog("Unable to create file - TextNdx.Dat", miError);
        return false;
    }
    if (!BuildFileIO::CreateEmptyFile(m_textPath)) {
        SysTool::SysLog("Unable to create file - Text", miError);
        return false;
    }
    // Slot 0 is not used, even if the base is 0. If two slots hold the same text, the lower one
    // gives the code.
    for (int slot = qMax(m.HotTokensBase(), 1); slot <= BMHotok::kLastHotSlot; ++slot) {
        const QString hot = m.GetHotTokens(slot);
        if (!hot.isEmpty() && !m_hot.contains(hot))
            m_hot.insert(hot, slot);
    }
    bool result = DoCache();

    QList<BMChkVrs::TSourceFile> files;
    if (!BMChkVrs::SourceFiles(files))
        return false;
    for (const BMChkVrs::TSourceFile &file : std::as_const(files)) {
        // Leaving here, or when the list of sources fails, skips SaveFiles, so the two files stay
        // empty as created.
        if (BMBldMod::SysBreak())
            return false;
        SysTool::SysStatus("Processing " + file.Path);
        if (!TokenizeBook(file.Path, file.Book)) {
            result = false;
            break;
        }
    }
    // Also reached after a book has failed: the codes gathered so far are written, but the result
    // stays false.
    if (!SaveFiles())
        result = false;
    if (m_missingWords) {
        SysTool::SysLog("BMMkTx:MakeText - Words missing from Tokens.Dat: the module is not complete", miError);
        result = false;
    }
    SysTool::SysLog("Text Module Created - Records Count - " + QString::number(t.TokenRecordCount), miStatus);
    SysTool::SysLog("Text Module Created - Hot Records Count - " + QString::number(t.HotRecordCount), miStatus);
    return result;
}

} // namespace

// Works on a temporary object, so nothing is carried over from one call to the next.
bool MakeText()
{
    return TTextMaker().Run();
}

} // namespace BMmktx
