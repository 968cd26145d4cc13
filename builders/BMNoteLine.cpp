#include "builders/BMNoteLine.h"

#include "builders/BMBldNts.h"
#include "builders/BMTextChecks.h"
#include "builders/BuilderHooks.h"
#include "compiler/BMBldMod.h"
#include "compiler/SysTool.h"
#include "core/CommonMarkup.h"
#include "core/NeighbourServices.h"
#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/StrngLstLineFiles.h"
#include "core/UniCode.h"
#include "core/UniCodeMarkup.h"
#include "engine/DLLNotes.h"

#include <utility>
#include <vector>

namespace BMNoteLine {

namespace {

using StrngLst::TStrngLst;

const QChar kBlank = u' ';
const QChar kEmDash = QChar(0x2014);
const QChar kProtect = QChar(0x01);

bool isAlnum(QChar c)
{
    return UniCode::IsCharacterType(c) != UniCode::ctOther;
}
bool isOther(QChar c)
{
    return UniCode::IsCharacterType(c) == UniCode::ctOther;
}
bool isUpper(QChar c)
{
    return UniCode::IsCharacterType(c) == UniCode::ctUpper;
}
bool isLower(QChar c)
{
    return UniCode::IsCharacterType(c) == UniCode::ctLower;
}
bool isDigit(QChar c)
{
    return UniCode::IsCharacterType(c) == UniCode::ctNumber;
}
bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Index I (0-based) is preceded by one or more "other" characters that
// follow a letter or digit (not a blank or the start of the line). A mark
// directly after a letter or digit does not count: "3.16" stays whole.
bool otherRunFollowsAlnum(const QString &s, int i)
{
    int j = i - 1;
    while (j >= 0 && s[j] != kBlank && isOther(s[j]))
        --j;
    return j < i - 1 && j >= 0 && s[j] != kBlank && isAlnum(s[j]);
}

void insertBreak(QString &s, int index)
{
    s.insert(index, TokenBreak());
}

void trimRight(QString &s)
{
    int n = s.size();
    while (n > 0 && s[n - 1] == kBlank)
        --n;
    s.truncate(n);
}

bool selected(int noteNumber)
{
    return BMBldNts::IsSelectNote(noteNumber - 1);
}

bool isBibleTextCode(TModuleCode code)
{
    return code == mcBibleText || code == mcNonStdBibleText || code == mcApocryphaText || code == mcKoranText;
}

// The replacements of FixOrphanFormatCodes, applied in order; the first two
// are left out on a line with Greek, where a blank after "(" is significant.
// Those marked Spacing only close up blanks a writer left inside brackets and
// between quotation marks: a Bible text keeps them, as its translation has
// them ("me?’ ”").
struct TCleanUp {
    const char16_t *find, *replace;
    bool Spacing = false;
};
const TCleanUp kCleanUp[] = {
    {u"( ", u"(", true},
    {u" )", u")", true},
    {u" . . . ", u" ... "},
    {u" (+) ", u" !!(+) "},
    {u" (+ ", u" !!(+ "},
    {u"\\\\ \u2019 ", u"\\\\\u2018"},
    {u"\\@ \u2019 ", u"\\@\u2018"},
    {u"\\@\u2018 ", u"\\@\u2018"},
    {u"=\\\\\\@ ", u"=\\\\\\@"},
    {u" = ", u" !!\u00A0= "},
    {u"=\\@ ", u"=\\@"},
    {u"=\\@\\\\ ", u"=\\@\\\\"},
    {u"(=\\@ ", u"(=\\@"},
    {u"=\\\\ ", u"=\\\\"},
    {u"(=\\@\\\\ ", u"(=\\@\\\\"},
    {u"(\u201D ", u"(\u201C"},
    {u" \\\\\\@- ", u" \\\\\\@-"},
    {u"=\u2018 ", u"=\u2018"},
    {u"\u201C \u2018", u"\u201C\u2018", true},
    {u"\u2019 \u201D", u"\u2019\u201D", true},
};

// The English quotation rules move colons and semicolons out of closing
// quotes. A straight quote after one that a letter or digit follows opens a
// quotation ("word;\"new\""): it stays where it stands, as does the mark,
// and a token break lets the quoted word be a word of its own.
QString englishPunctuation(const QString &line)
{
    const QChar holder(0xFDD0);   // a noncharacter: no text holds it
    QString text = line;
    bool held = false;
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == u'"' && (text[i - 1] == u':' || text[i - 1] == u';') && text[i + 1].isLetterOrNumber()) {
            text[i] = holder;
            held = true;
        }
    }
    text = UniCode::StandardEnglishPunctuation(text);
    if (held)
        text.replace(holder, TokenBreak() + u'"');
    return text;
}

bool isFormattingCodeCharacter(QChar c)
{
    return QStringView(u"!$%&+-;=@\\^_~").contains(c);
}

// Runs of two or more blanks become blank + U+001B.. + blank (U+001C for the
// second of exactly two), so that the tokeniser keeps the spacing.
void markBlankRuns(QString &line)
{
    QString out;
    out.reserve(line.size());
    int i = 0;
    while (i < line.size()) {
        if (line[i] != kBlank) {
            out += line[i++];
            continue;
        }
        int end = i;
        while (end < line.size() && line[end] == kBlank)
            ++end;
        const int run = end - i;
        if (run == 1)
            out += kBlank;
        else if (run == 2)
            out += QStringLiteral(" ") + QChar(0x1C);
        else
            out += kBlank + QString(run - 2, QChar(0x1B)) + kBlank;
        i = end;
    }
    line = out;
}

// Puts a token break on both sides of one special character at 1-based
// Position; the 0-based index to go on scanning leftwards from.
int breakAroundSpecial(QString &line, int position)
{
    const int right = IsSpecialCharacters(line, position, 1, false);
    const int left = IsSpecialCharacters(line, position, 1, true);
    if (right < 0 || left < 0)
        return position - 2;
    insertBreak(line, right - 1);
    insertBreak(line, left - 1);
    return left - 2;
}

void breakSpecialCharacters(QString &line)
{
    for (int i = line.size() - 1; i >= 0; --i) {
        if (line[i] != kEmDash)
            continue;
        const bool pairBefore = i > 0 && line[i - 1] == kEmDash;
        const bool pairAfter = i + 1 < line.size() && line[i + 1] == kEmDash;
        if (pairBefore || pairAfter)
            continue;
        i = breakAroundSpecial(line, i + 1) + 1;
    }
    line.replace(QChar(0xFFFF), u'}');
    const QStringView marks(u"\u2019\u2026-\u00A0");
    for (int i = line.size() - 1; i >= 0; --i)
        if (marks.contains(line[i]))
            i = breakAroundSpecial(line, i + 1) + 1;
    for (int i = line.size() - 4; i >= 0; --i)
        if (line[i] == QChar(0x2026))
            i = breakAroundSpecial(line, i + 1) + 1;
}

void tidyBreaks(QString &line)
{
    const QString doubled = QString(kBreakMark) + QStringLiteral("  ") + kBreakMark;
    line.replace(doubled, QString(kBreakMark));
    const QString pair = QString(kBreakMark) + kBreakMark;
    while (line.contains(pair))
        line.replace(pair, QString(kBreakMark));
    trimRight(line);
}

// The end (0-based, one past its last character) of a dictionary or library
// header's keyword ("$Index" or "$Library", the line's first token or its
// second after "\."), or 0 when the line has none. The readers know an index
// note by that keyword: it stays one token, so the compiled note shows it
// exactly as written.
qsizetype indexHeaderEnd(const QString &line)
{
    qsizetype from = 0;
    for (int token = 0; token < 2; ++token) {
        while (from < line.size() && line[from] == kBlank)
            ++from;
        qsizetype to = line.indexOf(kBlank, from);
        if (to < 0)
            to = line.size();
        const QStringView word = QStringView(line).mid(from, to - from);
        if (word.compare(u"$Index", Qt::CaseInsensitive) == 0 || word.compare(u"$Library", Qt::CaseInsensitive) == 0)
            return to;
        if (token > 0 || word != u"\\.")
            return 0;
        from = to;
    }
    return 0;
}

// FixCase, but for the keyword of an index header and what stands before it.
void fixCaseOutsideIndexHeader(QString &line)
{
    const qsizetype header = indexHeaderEnd(line);
    if (header == 0) {
        FixCase(line);
        return;
    }
    QString rest = line.mid(header);
    FixCase(rest);
    line.replace(header, line.size() - header, rest);
}

bool writeLine(TStrngLst *output, const QString &line)
{
    return output && StrngLst::PutLine(line, output);
}

} // namespace

QString TokenBreak()
{
    return QStringLiteral(" ") + kBreakMark + QStringLiteral(" ");
}

int IsSpecialCharacters(const QString &text, int position, int count, bool leftwards)
{
    const int n = text.size();
    if (!leftwards) {
        if (position <= 1 || text[position - 2] == kBlank)
            return -1;
        for (int p = position + count; p <= n; ++p) {
            const QChar c = text[p - 1];
            if (c == kBlank)
                return -1;
            if (isAlnum(c) || c == u'{' || c == u'}')
                return p;
        }
        return -1;
    }
    const int after = position + count;
    if (after > n || text[after - 1] == kBlank)
        return -1;
    for (int p = position - 1; p >= 1; --p) {
        const QChar c = text[p - 1];
        if (c == kBlank)
            return -1;
        if (isAlnum(c) || c == u'{' || c == u'}')
            return p + 1;
    }
    return -1;
}

void FixGrkHeb(QString &line, bool greek)
{
    if (isBibleTextCode(BMBldNts::Run().ModuleCode))
        return;
    const QChar code = greek ? u'~' : u'^';
    const QString opener = QStringLiteral("\\") + code;
    if (!line.contains(opener))
        return;
    QString out;
    out.reserve(line.size() * 2);
    bool inRun = false;
    const int last = line.size() - 1;
    for (int i = 0; i <= last; ++i) {
        if (line[i] == u'\\' && i < last && line[i + 1] == code) {
            out += line[i];
            out += line[i + 1];
            ++i;
            inRun = !inRun;
            continue;
        }
        if (inRun && i > 0 && i < last && isAsciiLetter(line[i]) && isAsciiLetter(line[i - 1]))
            out += TokenBreak();
        out += line[i];
    }
    line = out;
}

void FixAbbreviations(QString &line)
{
    // (1) an abbreviation's letter after "&", "." or "/": "U.S" -> "U." break "S"
    for (int i = line.size() - 1; i >= 1; --i) {
        if (!isAlnum(line[i]) || !QStringView(u"&./").contains(line[i - 1]))
            continue;
        if (otherRunFollowsAlnum(line, i - 1))
            insertBreak(line, i);
    }
    // (2) italics joined to words on both sides
    for (int i = line.size() - 3; i >= 1; --i)
        if (line[i] == u'\\' && line[i + 1] == u'@' && isAlnum(line[i - 1]) && isAlnum(line[i + 2]))
            insertBreak(line, i);
    // (3) a semicolon gets its blank, but not inside a closing quotation
    // mark, double or single (a Bible text keeps "firmament;” and")
    for (int i = line.size() - 2; i >= 0; --i)
        if (line[i] == u';' && !QStringView(u" \"\u2019\u201D)!").contains(line[i + 1]))
            line.insert(i + 1, kBlank);
    // (4) "=" stands as a token of its own
    for (int i = line.size() - 1; i >= 0; --i) {
        if (line[i] != u'=')
            continue;
        if (i + 1 < line.size() && line[i + 1] != kBlank && line[i + 1] != u'=')
            insertBreak(line, i + 1);
        if (i > 0 && line[i - 1] != kBlank && line[i - 1] != u'=')
            insertBreak(line, i);
    }
    // (5) a comma after punctuation gets its blank
    for (int i = line.size() - 2; i >= 1; --i) {
        if (line[i] != u',' || line[i - 1] == u'}')
            continue;
        if (isDigit(line[i - 1]) && isDigit(line[i + 1]))
            continue;
        if (QStringView(u" \"\u2019\u201D").contains(line[i + 1]) || !isOther(line[i - 1]))
            continue;
        line.insert(i + 1, kBlank);
    }
    // (6) Hebrew transliteration: a quote inside a word ends a token
    if (BMBldNts::Run().ModuleCode == mcHebrew)
        for (int i = line.size() - 2; i >= 1; --i)
            if ((line[i] == QChar(0x2018) || line[i] == QChar(0x2019)) && line[i - 1] != kBlank
                && line[i + 1] != kBlank)
                insertBreak(line, i + 1);
}

QString FixNumericPunctuation(const QString &source)
{
    QString line = source;
    if (line.contains(QStringLiteral("\\!(#"))) {
        line.replace(QStringLiteral("(#"), QStringLiteral("("));
        line.replace(QStringLiteral(":#"), QStringLiteral(":"));
    }
    const int n = line.size();
    QString out;
    out.reserve(n + n / 2);
    for (int i = 0; i < n; ++i) {
        const QChar c = line[i];
        if (c == u'#' && i + 2 < n && isDigit(line[i + 1]) && isUpper(line[i + 2])) {
            out += c;
            out += kProtect;
            continue;
        }
        const bool mark = c == u',' || c == u'.' || c == u':';
        const bool before = i > 0 && (isDigit(line[i - 1]) || QStringView(u"cilvx").contains(line[i - 1]));
        const bool after = i + 1 < n && isDigit(line[i + 1]);
        if (!(mark && before && after)) {
            out += c;
            continue;
        }
        // The number (or roman numeral) that ends just before the mark.
        int start = out.size();
        while (start > 0 && isDigit(out[start - 1]))
            --start;
        if (start == out.size())
            while (start > 0 && QStringView(u"cilvx").contains(out[start - 1]))
                --start;
        if (start == 0 || out[start - 1] == kBlank || out[start - 1] == u'(')
            out.insert(start, kProtect);
        else if (out[start - 1] != kProtect)
            out.insert(start, TokenBreak() + kProtect);
        out += c;
        out += TokenBreak();
        out += kProtect;
    }
    out.replace(kProtect, u'#');
    out.replace(QStringLiteral(".") + TokenBreak() + u'#', QStringLiteral("."));
    return out;
}

void FixPunctuationImbedded(QString &line, QChar ch, bool both)
{
    if (!line.contains(ch))
        return;
    QString out;
    out.reserve(line.size() + 16);
    for (int i = 0; i < line.size(); ++i) {
        const bool inside = line[i] == ch && i > 0 && i + 1 < line.size() && isAlnum(line[i - 1])
            && isAlnum(line[i + 1]);
        if (inside && both)
            out += TokenBreak();
        out += line[i];
        if (inside)
            out += TokenBreak();
    }
    line = out;
}

void FixXref(QString &line)
{
    line.replace(QStringLiteral("# "), QStringLiteral("#"));
}

void FixCase(QString &line)
{
    if (BMBldNts::Run().CodePage == CDPG_English)
        line.replace(QStringLiteral(" AE"), QStringLiteral(" ") + QChar(0x00C6));
    // (1) a capital inside a word: "abcDef" -> "abc" break "Def"
    for (int i = line.size() - 1; i >= 1; --i)
        if (isUpper(line[i]) && (isLower(line[i - 1]) || line[i - 1] == u'_'))
            insertBreak(line, i);
    // (2) a digit after punctuation that follows a word: "v.3"
    for (int i = line.size() - 1; i >= 1; --i) {
        const QChar prev = line[i - 1];
        if (!isDigit(line[i]) || prev == kBlank || !isOther(prev) || QStringView(u"-\u2014#").contains(prev))
            continue;
        if (otherRunFollowsAlnum(line, i))
            insertBreak(line, i);
    }
    // (3) a capitalised word joined by punctuation to the word before it:
    // "end.(Word". Punctuation that only opens the word ("(Word", "{Name}",
    // "\"Abi-\"") stays on it: the compiler strips it from the word itself,
    // and a break there would read back as a blank.
    for (int i = line.size() - 2; i >= 1; --i) {
        const QChar prev = line[i - 1];
        if (isUpper(line[i]) && isLower(line[i + 1]) && prev != kBlank && prev != kBreakMark && isOther(prev)
            && otherRunFollowsAlnum(line, i))
            insertBreak(line, i);
    }
}

void FixLongToken(QString &line)
{
    QString out;
    out.reserve(line.size() + 8);
    int count = 0;
    for (QChar c : line) {
        if (c == kBlank || c == u'-') {
            count = 0;
        } else if (++count == 30) {
            out += TokenBreak();
            count = 1;
        }
        out += c;
    }
    line = out;
}

void FixBlanks(QString &line)
{
    if (line.contains(QStringLiteral("  ")))
        markBlankRuns(line);
    int count = 0;
    for (int i = 0; i < line.size(); ++i) {
        if (line[i] != QChar(0x1B)) {
            count = 0;
            continue;
        }
        if (++count < 3)
            continue;
        const QChar next = i + 1 < line.size() ? line[i + 1] : QChar();
        if (next == QChar(0x1B))
            line[i] = kBlank;
        else if (next == kBlank)
            line[i - 1] = kBlank;
        count = 0;
    }
    if (line.contains(QStringLiteral("  ")))
        IOLib::SignalContinue("Formatting Error <" + line + ">");
}

QString FixFootNotesWithPuctuation(const QString &source)
{
    QString line = source;
    for (int i = line.size() - 1; i >= 0; --i) {
        if (line[i] == u'{' && i >= 1 && line[i - 1] != kBlank)
            insertBreak(line, i);
        else if (line[i] == u'}' && i + 1 < line.size() && line[i + 1] != kBlank)
            line.insert(i + 1, QStringLiteral(" ") + kBreakMark);
    }
    return line;
}

void FixOrphanFormatCodes(QString &line)
{
    line = Services::NoteContentChecks.GreekAccentFormat(line);
    if (line.size() > 3) {
        const bool protectedBlank = line.startsWith(kBlank);
        if (protectedBlank)
            line[0] = kProtect;
        line += kBlank;
        const bool greek = line.contains(QStringLiteral("\\~"));
        static const std::vector<std::pair<QString, QString>> cleanUp = [] {
            std::vector<std::pair<QString, QString>> compiled;
            for (const TCleanUp &rule : kCleanUp)
                compiled.emplace_back(QString::fromUtf16(rule.find), QString::fromUtf16(rule.replace));
            return compiled;
        }();
        // A Bible text is a translation's own wording: where it sets its
        // punctuation around a quotation mark is part of it ("light:” and"),
        // and so are its blanks inside brackets and between quotation marks.
        const bool bibleText = isBibleTextCode(BMBldNts::Run().ModuleCode);
        for (std::size_t k = greek ? 2 : 0; k < cleanUp.size(); ++k)
            if (!(bibleText && kCleanUp[k].Spacing))
                line.replace(cleanUp[k].first, cleanUp[k].second);
        if (!bibleText)
            line = englishPunctuation(line);
        trimRight(line);
        FixXref(line);
        // A closing code joins the word before it: "word \@ next" -> "word\@ next".
        for (int i = line.size() - 4; i >= 0; --i)
            if (line[i] == kBlank && line[i + 1] == u'\\' && isFormattingCodeCharacter(line[i + 2])
                && line[i + 3] == kBlank)
                line.remove(i, 1);
        if (protectedBlank && line.startsWith(kProtect))
            line[0] = kBlank;
    }
    line = Services::NoteContentChecks.GreekAccentUnformat(line);
}

bool PutNoteLine(QString line, int noteNumber, int &lastNote, TStrngLst *output)
{
    BMBldNts::TRunState &run = BMBldNts::Run();
    if (run.ModuleCode == mcBook && lastNote + 1 < noteNumber) {
        if (lastNote < noteNumber - 2)
            SysTool::SysLog("~Warning: Possible missing Book Topics " + QString::number(lastNote) + "-"
                                + QString::number(noteNumber - 2),
                            miWarning);
        else
            SysTool::SysLog("~Warning: Possible missing Book Topic " + QString::number(lastNote), miWarning);
    }
    while (lastNote + 1 < noteNumber) {
        ++lastNote;
        if (!writeLine(output, QStringLiteral("%1").arg(lastNote, 5, 10, QLatin1Char('0'))))
            return false;
    }
    if (SystemTools && SystemTools->ProcessGreekHebrewFlg) {
        FixGrkHeb(line, true);
        FixGrkHeb(line, false);
    }
    FixAbbreviations(line);
    if (run.NoteType == VSN || isBibleTextCode(run.ModuleCode))
        line = FixNumericPunctuation(line);
    if (SystemTools && SystemTools->NoteEditFlgs.Has(nfAllowImbeddedBrackets)) {
        FixPunctuationImbedded(line, u'(', true);
        FixPunctuationImbedded(line, u')', false);
    }
    FixXref(line);
    if (!run.CaseSensitive)
        fixCaseOutsideIndexHeader(line);
    FixLongToken(line);
    if (!line.endsWith(QChar(0x14)))
        trimRight(line);
    FixBlanks(line);
    line += kBlank;
    breakSpecialCharacters(line);
    tidyBreaks(line);
    line = FixFootNotesWithPuctuation(line);
    return writeLine(output, line + kBlank + kLineEnd);
}

bool GetNoteLine(QString &line, int &noteNumber, int &lineNumber, const QString &fileName, TStrngLst *&lineFile,
                 bool &indexNote, bool analytical)
{
    BMBldNts::TRunState &run = BMBldNts::Run();
    TSystemTools &t = BMBldNts::Runner();
    const auto readLine = [&]() {
        if (!StrngLst::GetLine(line, lineFile)) {
            StrngLst::CloseList(lineFile);
            return false;
        }
        t.ErrorFileLineNo = ++lineNumber;
        return true;
    };
    for (;;) {
        if (!readLine())
            return false;
        if (line == QLatin1String(" ***Possible Missing Codes"))
            continue;
        if (analytical)
            line = Services::NoteContentChecks.MoveSymbolsToEndOfWord(line);
        if (!KyvTypes::IsHebrewComputer())
            line = Services::NoteContentChecks.ConvertUnicodeToKyvGreekHebrew(line, run.LocationText);
        if (Common::IsNoteIndexMarker(line)) {
            // The marker goes with its continuation lines (those indented).
            for (;;) {
                if (!readLine())
                    return false;
                const QString trimmed = line.trimmed();
                if (trimmed.isEmpty() || Common::IsNoteIndexMarker(line) || !line.startsWith(kBlank)
                    || trimmed.startsWith(u'\\'))
                    break;
            }
        }
        line.replace(QStringLiteral(" \u2074_ "), QStringLiteral(" !!\u2074_ "));
        line.replace(QStringLiteral(" _ "), QStringLiteral(" !!_ "));
        const bool isSelected = selected(noteNumber);
        if (isSelected)
            run.OrphanCheckState = Services::NoteEditorChecks.SetOrphanCheck(run.OrphanCheckState, line);
        line.replace(u'\t', kBlank);
        trimRight(line);
        if (t.NoteEditFlgs.Has(nfCheckStrict) && isSelected && !Services::NoteEditorChecks.Edit_FormCheckHyphens(line)) {
            const int dashes = line.indexOf(QStringLiteral("\u2014\u2014-"));
            if (dashes >= 0)
                line.remove(dashes, 1);
            else
                BMBldNts::ErrorLog("~Noteline contains an odd number of dashs. <" + line + ">", miError);
        }
        if (line.isEmpty()) {
            if (++t.BlankLines > 1)
                continue;
        } else {
            if (t.BlankLines > 1 && t.NoteEditFlgs.Has(nfShowBlankLinesMessage))
                SysTool::SysLog("~Too Many Blank Lines?? - Excess Deleted - " + fileName + " LineNo: "
                                    + QString::number(lineNumber) + " NoteId: " + QString::number(noteNumber - 1)
                                    + " Before Line <" + line + ">",
                                miWarning);
            t.BlankLines = 0;
        }
        break;
    }
    const bool isSelected = selected(noteNumber);
    if (isSelected) {
        FixOrphanFormatCodes(line);
        if (Services::NoteEditorChecks.IsVerseTextMarker(line))
            BMBldNts::ErrorLog("~Unprocessed Note <" + line + ">", miWarning);
        if (t.NoteEditFlgs.Bits != 0) {
            QString message;
            BMTextChecks::NoteEditCheck(line, indexNote, false, message);
        }
    }
    line = DllMisc::FmtMacNotes(line);
    if (DLLNotes::IsHeader(line)) {
        bool digits = true;
        for (int i = 0; i < 5; ++i)
            digits = digits && line[i] >= u'0' && line[i] <= u'9';
        if (!digits) {
            // "@@@@@" and "-0001" pass the header test but number nothing:
            // the note they would open cannot be placed.
            BMBldNts::ErrorLog("Invalid Note Header <" + line + "> " + fileName + " LineNo: "
                                   + QString::number(lineNumber),
                               miError);
            t.CriticalError = true;
            line.prepend(kBlank);
            return true;
        }
        run.OrphanCheckState = 1;
        noteNumber = line.left(5).toInt() + 1;
        run.HeaderLineNumber = lineNumber;
        line = QStringLiteral("%1").arg(noteNumber, 5, 10, QLatin1Char('0'));
        indexNote = false;
        run.AFlag = run.AnFlag = false;
        return true;
    }
    if (isSelected && !line.isEmpty() && (line[0] == QChar(0x1B) || line[0] == QChar(0x1C))) {
        SysTool::SysLog("Invalid Note Header " + fileName + " " + QString::number(noteNumber) + " " + line, miError);
        t.CriticalError = true;
        line.prepend(kBlank);
        return true;
    }
    if (Services::SearchQueries.IsIndex(line))
        indexNote = true;
    run.LocationText = " (" + QString::number(noteNumber) + "-" + QString::number(lineNumber - run.HeaderLineNumber) + ")";
    BMBldNts::LettersFrequencyCountListIncrement(run.Letters, line,
                                                 (lineFile ? lineFile->Location() : QString()) + run.LocationText);
    if (t.NoteEditFlgs.Has(nfCheckStrict) && isSelected && line.endsWith(u'-') && line.size() >= 2) {
        const QChar before = line[line.size() - 2];
        const int lastBlank = line.lastIndexOf(kBlank);
        const QString lastWord = line.mid(lastBlank + 1);
        if (before != u'-' && before != u'\\' && !lastWord.contains(QStringLiteral("!!"))
            && !line.endsWith(QStringLiteral("num} -")))
            BMBldNts::ErrorLog("~Unformatted text in notes. Line cannot end in a single \"-\". ", miWarning);
    }
    return true;
}

} // namespace BMNoteLine
