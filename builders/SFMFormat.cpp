/*
 * Turns the SFM book files of a folder into one list of notes, each verse under a "$$$" header,
 * and saves it as an .Exp file. ConvertSFM2EXPFormat loads the book name map and the replacement
 * list, then runs a single TConverter over the books, so output, unknown commands and the success
 * flag add up across them. ConvertFile goes by the marker at the start of each line and keeps its
 * place in a TState that starts afresh with every file. Problems met while converting clear the
 * success flag, but the output is saved all the same.
 */
#include "builders/SFMFormat.h"

#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "core/DllMisc.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace SFMFormat {

namespace {

void log(const QString &text, TToolsMessageType kind) { SysTool::SysLog(text, kind); }

// A marker that takes data in token 2 matches only as a whole token: "\ide"
// and "\cl" are other markers, not a book or chapter.
enum class TMarker { None, Id, Chapter, Paragraph, Section, Verse };

TMarker markerOf(const QString &token)
{
    if (token == QLatin1String("\\id"))
        return TMarker::Id;
    if (token == QLatin1String("\\c"))
        return TMarker::Chapter;
    // Paragraph and heading variants ("\pi", "\s1") keep their meaning.
    if (token.startsWith(QLatin1String("\\p")))
        return TMarker::Paragraph;
    if (token.startsWith(QLatin1String("\\s")))
        return TMarker::Section;
    if (token == QLatin1String("\\v"))
        return TMarker::Verse;
    return TMarker::None;
}

// Takes the whole token or nothing: "12" gives 12, while "3-4", "3a" and an empty token give -1.
int numberOf(const QString &token)
{
    bool ok = false;
    const int n = token.toInt(&ok);
    return ok ? n : -1;
}

// The line from token Tokens + 1 on, trimmed.
QString afterFirstToken(const QString &line, int tokens)
{
    const int pos = DllMisc::TokenPos(line, tokens + 1);
    // The token position counts from 1 and mid from 0, hence the - 1.
    return pos < 0 ? QString() : line.mid(pos - 1).trimmed();
}

// A footnote opens at "\f" that no letter or "*" follows ("\fr", "\fqa" and
// "\f*" are parts of one).
qsizetype footnoteStart(const QString &text, qsizetype from = 0)
{
    for (qsizetype i = text.indexOf(QLatin1String("\\f"), from); i >= 0;
         i = text.indexOf(QLatin1String("\\f"), i + 2)) {
        // The end of the text counts as a blank, so a "\f" standing last still opens a footnote.
        const QChar next = i + 2 < text.size() ? text[i + 2] : QChar(' ');
        if (!next.isLetter() && next != u'*')
            return i;
    }
    return -1;
}

// Sets the footnote behind the word before Position, and behind a punctuation mark that follows
// the word. The blanks around Position go first, so that the mark is found right after the word:
// "word , next" with Position 5 becomes "word, next" and then "word, {n} next".
QString positionFootNote(QString text, const QString &footnote, qsizetype position)
{
    qsizetype i = position - 1;
    while (i >= 0 && text[i] == u' ')
        --i;
    qsizetype end = i + 1;
    while (end < text.size() && text[end] == u' ')
        ++end;
    text.remove(i + 1, end - (i + 1));
    qsizetype at = i + 1;
    if (at < text.size() && IsPunctuation(text[at]))
        ++at;
    QString inserted = QLatin1Char(' ') + footnote;
    // A blank already there (after punctuation) separates it from the next word.
    if (at < text.size() && text[at] != u' ')
        inserted += QLatin1Char(' ');
    text.insert(at, inserted);
    return text;
}

struct TState {
    QString book = QStringLiteral("??"), chapter = QStringLiteral("??");
    int lastChapter = 0, lastVerse = 0;
    QString heading;
    // Set by a paragraph marker and used up by the next verse, whose text then begins with the
    // paragraph sign.
    bool paragraph = false;
    // A book's own lines (its encoding, titles) and a chapter's label come
    // before its first verse: they are held for that verse, so that they
    // neither end the previous book's last verse nor stand before the first
    // note.
    bool verseOpen = false;
    QStringList pending;
};

// Keeps references to the map and the replacement list, so both must outlive it. Output, Unknown
// and Success are not reset between files.
class TConverter {
public:
    TConverter(const QStringList &map, const TReplaces &replaces) : m_map(map), m_replaces(replaces) {}
    void ConvertFile(const QString &path);
    QStringList Output, Unknown;
    bool Success = true;

private:
    QString textLine(const QString &text, const QString &path, int lineIndex, const QString &book);
    const QStringList &m_map;
    const TReplaces &m_replaces;
};

QString TConverter::textLine(const QString &text, const QString &path, int lineIndex, const QString &book)
{
    bool footnotesOk = true;
    // The order matters. Footnotes are taken out before a replacement can touch their markers, and
    // the unknown command check comes last, so that markers already rewritten by the replacements
    // or by FormatCaps are not reported.
    QString out = FormatCaps(ReplaceStrings(ProcessFootNotes(text, path, lineIndex, &footnotesOk), m_replaces));
    if (!footnotesOk)
        Success = false;
    if (UnknownCommandList(out, book, Unknown))
        Success = false;
    return out;
}

void TConverter::ConvertFile(const QString &path)
{
    QStringList lines;
    if (!BuildServices::LoadFromFile(lines, path)) {
        log("SFM file: " + path + " NOT Loaded", miError);
        Success = false;
        return;
    }
    TState s;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const QString token1 = DllMisc::Token(line, 1);
        const QString token2 = DllMisc::Token(line, 2);
        switch (markerOf(token1)) {
        case TMarker::Id:
            s.book = RemapBookName(token2, m_map);
            s.lastChapter = 0;
            s.lastVerse = 0;
            s.verseOpen = false;
            break;
        case TMarker::Chapter: {
            s.chapter = token2;
            const int n = numberOf(token2);
            if (n != s.lastChapter + 1) {
                log("SFM file: " + path + " Missing/Invalid chapter number at: " + s.book + " " + s.chapter
                        + " at Line: " + QString::number(i),
                    miError);
                Success = false;
            }
            // Kept even when out of order, so a gap is reported once: after chapter 1 a chapter 3
            // is an error, and 4 then follows correctly.
            s.lastChapter = n;
            s.lastVerse = 0;
            s.verseOpen = false;
            break;
        }
        case TMarker::Paragraph: s.paragraph = true; break;
        case TMarker::Section:
            // Held back until the next verse has put out its header; written at once, the heading
            // would land in the note of the verse before.
            s.heading = "!!\u00B6 {\\$" + textLine(afterFirstToken(line, 1), path, i, s.book) + "\\$}";
            break;
        case TMarker::Verse: {
            const int n = numberOf(token2);
            if (n != s.lastVerse + 1) {
                log("SFM file: " + path + " Missing/Invalid verse number at: " + s.book + " " + s.chapter + ":"
                        + token2 + " at Line: " + QString::number(i),
                    miError);
                Success = false;
            }
            const QString header = "$$$ " + s.book + " " + s.chapter + ":" + token2;
            // True while the book or chapter is still unnamed. The rest of this file is then given
            // up, while the verses already in Output stay.
            if (header.contains(QLatin1String("??"))) {
                log("SFM file: " + path + " Invalid header: " + header + " at line " + QString::number(i + 1),
                    miError);
                Success = false;
                return;
            }
            // The note is built in a fixed order: header, heading, held lines, verse text.
            Output << header;
            if (!s.heading.isEmpty())
                Output << s.heading;
            s.heading.clear();
            Output << s.pending;
            s.pending.clear();
            s.verseOpen = true;
            QString text = afterFirstToken(line, 2);
            if (s.paragraph)
                text = "!!\u00B6 " + text;
            Output << textLine(text, path, i, s.book);
            // Like the chapter number, taken over even after an error, so that the count goes on
            // from the verse actually found.
            s.lastVerse = n;
            s.paragraph = false;
            break;
        }
        case TMarker::None:
            (s.verseOpen ? Output : s.pending) << textLine(line, path, i, s.book);
            break;
        }
    }
}

} // namespace

namespace {

// The book files of Folder in sorted name order ("*.SFM", any letter case:
// books may come from a case-insensitive file system).
QStringList bookFiles(const QString &folder)
{
    QStringList books;
    for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files, QDir::Name))
        if (info.suffix().compare(QLatin1String("SFM"), Qt::CaseInsensitive) == 0)
            books << info.fileName();
    // The order of the names is the order of the books in the output file.
    std::sort(books.begin(), books.end());
    return books;
}

} // namespace

bool IsSFMConversion(const QString &folder) { return !bookFiles(folder).isEmpty(); }

bool ConvertSFM2EXPFormat(const QString &folder, const QString &outputName)
{
    const QString dir = SysTool::DirectoryName(folder);
    log("Processing SFM files in path: " + dir, miStatus);
    QStringList map;
    const QString mapPath = dir + "BookName.Lst";
    // Only a warning, because RemapBookName hands the codes back unchanged when the map is empty.
    if (!BuildServices::LoadFromFile(map, mapPath))
        log("No SFM Remapping File: " + mapPath, miWarning);
    const TReplaces replaces = LoadReplaceList(dir + "Replace.Lst");
    TConverter converter(map, replaces);

    for (const QString &book : bookFiles(dir)) {
        if (SystemTools && SystemTools->CancelFlg)
            break;
        converter.ConvertFile(dir + book);
    }

    // Reached after errors and after a cancel as well; the file then holds the notes gathered up
    // to that point.
    const QString outPath = dir + outputName + ".Exp";
    if (BuildServices::SaveToFile(converter.Output, outPath))
        log("Saving EXP file: " + outPath, miStatus);
    else
        log("EXP file: " + outPath + " NOT Saved", miError);
    // An entry holds the token and its book, so a command is logged once for each book that uses
    // it, not once for each use.
    converter.Unknown.removeDuplicates();
    for (const QString &entry : converter.Unknown)
        log("Unknown Command: " + entry, miError);
    if (!converter.Success)
        log("Error log saved in <" + BuildServices::DebugPathAndFileName(QStringLiteral("Tools.Err")) + ">", miError);
    return converter.Success;
}

TReplaces LoadReplaceList(const QString &path)
{
    QStringList lines;
    TReplaces out;
    if (!BuildServices::LoadFromFile(lines, path))
        return out;
    for (const QString &line : lines) {
        const QString from = DllMisc::Token(line, 1);
        // An empty search string must stay out, since QString::replace would then insert the
        // replacement around every character.
        if (!from.isEmpty())
            out.append({from, DllMisc::Token(line, 2)});
    }
    // Longer strings go first, so that a short one cannot break up a longer one containing it:
    // "\qt1" has to be replaced before "\qt". Lines with the same search string keep their file
    // order, and the earlier is applied first.
    std::stable_sort(out.begin(), out.end(), [](const TReplace &a, const TReplace &b) {
        if (a.FromString.size() != b.FromString.size())
            return a.FromString.size() > b.FromString.size();
        return a.FromString < b.FromString;
    });
    return out;
}

QString ReplaceStrings(QString text, const TReplaces &replaces)
{
    // Each pair works on the result of those before it, so text put in by one can be replaced
    // again by a later one.
    for (const TReplace &r : replaces)
        text.replace(r.FromString, r.ToString);
    return text;
}

QString RemapBookName(const QString &bookCode, const QStringList &map)
{
    QString result = bookCode;
    // The first two characters of a map line are skipped: "01GEN Genesis" turns the code "gen"
    // into "Genesis". The loop runs to the end, so the last matching line wins, and a code without
    // a match is returned as it came.
    for (const QString &line : map)
        if (DllMisc::Token(line, 1).mid(2).compare(bookCode, Qt::CaseInsensitive) == 0)
            result = DllMisc::Token(line, 2);
    return result;
}

bool IsPunctuation(QChar c) { return QStringView(u",;:.?!").contains(c); }

QString ProcessFootNotes(QString text, const QString &fileName, int lineIndex, bool *ok)
{
    if (ok)
        *ok = true;
    // Each footnote is cut out whole and only its note text is put back in braces. The search then
    // goes on from the same position, where the text after the footnote has moved up.
    for (qsizetype start = footnoteStart(text); start >= 0; start = footnoteStart(text, start)) {
        const qsizetype close = text.indexOf(QLatin1String("\\f*"), start + 2);
        // Without a closing "\f*" the footnote runs to the end of the text.
        const qsizetype end = close < 0 ? text.size() : close + 3;
        const QString footnote = text.mid(start, end - start);
        text.remove(start, end - start);
        const qsizetype ft = footnote.indexOf(QLatin1String("\\ft"));
        // With no "\ft" there is no note text to put back, so the footnote is dropped from the
        // line and reported.
        if (ft < 0) {
            log("Invalid footnote format <" + footnote + "> " + fileName + "+" + QString::number(lineIndex), miError);
            if (ok)
                *ok = false;
            continue;
        }
        // The note text ends at "\ft*" or, failing that, in front of the closing "\f*", which is 3
        // characters long. "\f + \ft See it\f*" has 18 characters, so the text runs from 8 to 15
        // and is trimmed to "See it".
        qsizetype ftEnd = footnote.indexOf(QLatin1String("\\ft*"), ft + 3);
        if (ftEnd < 0)
            ftEnd = close < 0 ? footnote.size() : footnote.size() - 3;
        const QString note = footnote.mid(ft + 3, ftEnd - (ft + 3)).trimmed();
        text = positionFootNote(text, "{" + note + "}", start);
    }
    return text;
}

QString FormatCaps(QString text)
{
    for (qsizetype start = text.indexOf(QLatin1String("\\sc"), 0, Qt::CaseInsensitive); start >= 0;) {
        // A "\sc*" met here closes nothing that is open, so it is stepped over and not taken for
        // an opening marker.
        if (start + 3 < text.size() && text[start + 3] == u'*') {
            start = text.indexOf(QLatin1String("\\sc"), start + 4, Qt::CaseInsensitive);
            continue;
        }
        // Without a closing marker the capitals run to the end of the text.
        qsizetype end = text.indexOf(QLatin1String("\\sc*"), start + 3, Qt::CaseInsensitive);
        if (end < 0)
            end = text.size();
        text.replace(start + 3, end - (start + 3), text.mid(start + 3, end - (start + 3)).toUpper());
        start = text.indexOf(QLatin1String("\\sc"), end, Qt::CaseInsensitive);
    }
    // The starred markers have to go first, or replacing "\sc" would leave their "*" behind.
    // Opening and closing become the same code: "\sc Lord\sc*" ends as "\! LORD\!".
    for (const char *marker : {"\\sc*", "\\sc", "\\SC*", "\\SC"})
        text.replace(QLatin1String(marker), QLatin1String("\\!"));
    return text;
}

bool UnknownCommandList(const QString &text, const QString &book, QStringList &list)
{
    bool found = false;
    for (const QString &token : text.split(u' ', Qt::SkipEmptyParts)) {
        // The letter after the backslash tells a leftover marker from a note code: "\q1" is
        // listed, "\$" and "\!" are not.
        if (token.size() > 1 && token[0] == u'\\' && token[1].isLetter()) {
            list << "<" + token + "> in book: " + book;
            found = true;
        }
    }
    return found;
}

} // namespace SFMFormat
