/*
 * Turns caption files and English HTML pages into plain text for a translation service that takes
 * limited pieces, and puts the answers back. ConvertClosedCaptionFilesToHTML writes a page for a
 * caption file, SplitTextBeforeGoogleTranslate cuts a page into numbered segments,
 * JoinTextAfterGoogleTranslate builds the translated page from them, and
 * ConvertHTMLToClosedCaption makes captions of a translated page. A translation finds its place by
 * its order alone, so both directions must pick text lines with the same tests. Segment files on
 * disk link splitting and joining, while modes and the word limit are shared through
 * LanguageTranslationTool.
 */
#include "translation/GoogleHtmlTextConversionRtns.h"

#include "core/StrngLstFiles.h"
#include "translation/GoogleHTMLNormalise.h"
#include "translation/GoogleHTMLTranslatePrepare.h"
#include "translation/GoogleHTMLTranslateFormatter.h"
#include "translation/GoogleItemCheck.h"
#include "translation/LanguageTranslationMarkers.h"
#include "translation/LanguageTranslationPublisher.h"
#include "translation/LanguageTranslationTool.h"
#include "translation/PrepareWebPagesForTranslation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace GoogleHtmlTextConversionRtns {

using LanguageTranslationTool::LogMessage;

namespace {

const QString Crlf = QStringLiteral("\r\n");
const QChar Quote = QLatin1Char('"');
const QString TimingFile = QStringLiteral("Timing.Txt");
const QString WordCountFile = QStringLiteral("WordCountCC.Txt");
// The punctuation scan looks at this limit before it takes up a line, so a single line with
// several errors can still take the count past it.
constexpr int MaximumSpanishErrors = 5;

QString InFolder(const QString &Folder, const QString &Name)
{
    return Folder.isEmpty() ? Name : QDir(Folder).filePath(Name);
}

// The folder part of Path: Path itself when it ends with a separator, else
// its parent.
QString FolderPart(const QString &Path)
{
    if (Path.endsWith(QLatin1Char('/')) || Path.endsWith(QLatin1Char('\\')))
        return Path;
    return QFileInfo(Path).path();
}

// Adding 10000 supplies the leading zeros: 7 becomes 10007 and then "007". A number of 1000 would
// give "000", the name of the counts file, so the number of segments has to stay below that.
QString ThreeDigits(int Number) { return QString::number(Number + 10000).right(3); }

// Folder, name without the last extension, and that extension of FileName.
struct TNameParts {
    QString Folder;
    QString Name;
    QString Ext;
};
TNameParts SplitName(const QString &FileName)
{
    const QFileInfo info(FileName);
    TNameParts parts;
    // A bare file name keeps an empty folder instead of the "." that path() would give, so
    // InFolder hands back a bare name again. For "a/page.v2.html" the parts are "a", "page.v2" and
    // ".html".
    parts.Folder = FileName.contains(QLatin1Char('/')) ? info.path() : QString();
    parts.Name = info.completeBaseName();
    parts.Ext = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return parts;
}

// Deletes the files of Folder whose whole name matches Pattern.
void DeleteMatching(const QString &Folder, const QRegularExpression &Pattern)
{
    // An empty folder stands for the current directory, matching the bare names that InFolder
    // returns for it.
    const QDir dir(Folder.isEmpty() ? QStringLiteral(".") : Folder);
    for (const QString &name : dir.entryList(QDir::Files))
        if (Pattern.match(name).hasMatch())
            QFile::remove(dir.filePath(name));
}

// Runs of blanks yield no empty tokens, so a token's index is its place among the words even when
// the text starts with blanks or has doubled ones.
QStringList Tokens(const QString &Text) { return Text.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

bool IsSpanishCheckOn() { return LanguageTranslationTool::IsSpanish(); }

} // namespace

bool IsClosedCaptionTextTooLong(const QString &Text, QString &Message)
{
    // The result is true when the caption breaks a limit, and Message then says which one. It is
    // cleared first because the last return statement decides by whether it is still empty.
    Message.clear();
    if (PrepareWebPagesForTranslation::IsStartOfArticle(Text))
        return false;
    const qsizetype error = Text.indexOf(QLatin1String("???"));
    const QString caption = error < 0 ? Text : Text.left(error);
    // The two-character break has to be the first alternative. Otherwise "A\r\nB" would split into
    // three parts with an empty one in the middle, and a proper two-line caption would be reported
    // for having too many lines.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = caption.split(lineBreak);
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].trimmed().size() > ClosedCaptionLineLimit) {
            // The message spells out 42 while the test uses ClosedCaptionLineLimit, so the two
            // must be changed together. Any line after the first is reported as the second.
            Message = (i == 0 ? QStringLiteral("First") : QStringLiteral("Second")) +
                      QStringLiteral(" CC line exceeds 42 characters.");
            return true;
        }
    if (lines.size() > 2)
        Message = QStringLiteral("More the two CC Lines.");
    return !Message.isEmpty();
}

// ---- line classes -------------------------------------------------------------------------------

bool IsTextToCheckEx(const QString &Text)
{
    if (!GoogleHTMLTranslateFormatter::IsTextToCheck(Text))
        return false;
    // In caption mode a line made up only of digits, blanks and timing characters is not text.
    // That covers the caption number "12" and "00:00:01,000 --> 00:00:02,500", but equally a
    // spoken line that reads just "1984". An empty line also ends up here, since the loop finds
    // nothing against it.
    if (LanguageTranslationTool::IsClosedCaption()) {
        static const QString timing = QStringLiteral("0123456789 ->:,\u2014");
        bool onlyTiming = true;
        for (const QChar c : Text)
            if (!timing.contains(c)) {
                onlyTiming = false;
                break;
            }
        if (onlyTiming)
            return false;
    }
    return true;
}

bool IsClosedCaptionTimingMark(const QString &Text)
{
    // The arrow counts as well when its two hyphens have been merged into one long dash.
    return Text.contains(QLatin1String("-->")) || Text.contains(QStringLiteral("\u2014>"));
}

bool IsControlLine(const QString &Text)
{
    return GoogleHTMLTranslateFormatter::IsHtmlCommand(Text) || IsClosedCaptionTimingMark(Text);
}

// ---- caption files ------------------------------------------------------------------------------

QStringList GetClosedCaptionFilesToTranslate(const QString &Folder, const QString &Language)
{
    // A name that contains the language, in any case and at any place, is taken for a finished
    // translation, because TranslatedClosedCaptionFileName puts the language into the name. With
    // an empty Language nothing is filtered out. Sorting by name fixes the order of the files in
    // the timing and word-count lists.
    QStringList files;
    const QDir dir(Folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.srt")}, QDir::Files, QDir::Name))
        if (Language.isEmpty() || !name.contains(Language, Qt::CaseInsensitive))
            files << name;
    return files;
}

QString TranslatedClosedCaptionFileName(const QString &Folder, const QString &FileName, const QString &Language,
                                        bool Debug)
{
    // "intro.srt" with "Spanish" becomes "intro.Spanish.srt", or "intro.Spanish.Debug.srt" for a
    // debug run, so the two kinds of output do not overwrite each other. Lower case is applied to
    // the name only, before the folder is put in front.
    QString name = QFileInfo(FileName).completeBaseName() + QLatin1Char('.') + Language +
                   (Debug ? QStringLiteral(".Debug") : QString()) + QStringLiteral(".srt");
    if (LanguageTranslationTool::IsUseLowerCaseFileName())
        name = name.toLower();
    return InFolder(Folder, name);
}

bool ClosedCaptionCleanupBeforeTranslation(const QString &Folder, const QString &Language)
{
    bool result = true;
    // Only what the conversion itself writes: the two lists, and beside
    // each English caption file its page and its translated captions.
    QStringList doomed{InFolder(Folder, TimingFile), InFolder(Folder, WordCountFile)};
    for (const QString &name : GetClosedCaptionFilesToTranslate(Folder, Language)) {
        doomed << InFolder(Folder, name + QStringLiteral(".html"));
        if (!Language.isEmpty()) {
            doomed << TranslatedClosedCaptionFileName(Folder, name, Language, false);
            doomed << TranslatedClosedCaptionFileName(Folder, name, Language, true);
        }
    }
    // A file that does not exist is no error. One that cannot be removed is logged and makes the
    // result false, but the remaining files are still tried.
    for (const QString &path : doomed)
        if (QFileInfo::exists(path) && !QFile::remove(path)) {
            LogMessage(QStringLiteral("*** GoogleHtmlTextConversionRtns.ClosedCaptionCleanupBeforeTranslation: "
                                      "File not deleted <") +
                       path + QLatin1Char('>'));
            result = false;
        }
    return result;
}

void FormatClosedCaptionTextIntoSingleLine(TStringList &Lines)
{
    QString joined;
    // Walking from the end keeps the indexes still to be visited valid while lines are deleted and
    // inserted. Text lines are taken out and gathered in front of joined until a control line is
    // met. The lines "1", a timing mark, "Hello", "there" thus become "1", the timing mark, "Hello
    // there".
    for (int i = Lines.Count() - 1; i >= 0; --i) {
        QString line = Lines[i];
        // Only the copy is changed, for the test that follows. A timing line keeps its long dash
        // in Lines, and ConvertHTMLToClosedCaption replaces it when it copies the line to the
        // result.
        line.replace(QStringLiteral("\u2014>"), QStringLiteral("-->"));
        if (IsTextToCheckEx(line)) {
            joined = joined.isEmpty() ? line.trimmed() : line.trimmed() + QLatin1Char(' ') + joined;
            Lines.Delete(i);
        } else if (!joined.isEmpty()) {
            // The gathered text goes directly below the line that ended the run, which for a
            // caption is its timing mark. ExtractTimingMarksFromClosedCaptionFile depends on this
            // when it looks for text in the very next line.
            Lines.Insert(i + 1, joined);
            joined.clear();
        }
    }
    // Text at the top of the file has no line above it that could trigger the insertion, so it is
    // put back here.
    if (!joined.isEmpty())
        Lines.Insert(0, joined);
}

bool ExtractEnglishTextFromClosedCaptionFile(const TStringList &Lines, TStringList &Text)
{
    // The order of the lines is kept, because ConvertHTMLToClosedCaption later gives the
    // translated lines to the captions in the same sequence.
    Text.Clear();
    for (int i = 0; i < Lines.Count(); ++i)
        if (IsTextToCheckEx(Lines[i]))
            Text.Add(Lines[i]);
    return true;
}

bool ExtractTimingMarksFromClosedCaptionFile(const TStringList &Lines, TStringList &Marks, const QString &FileName)
{
    // Marks is appended to and not cleared, so that one list can collect the captions of several
    // files. The entry with the file name shows where a new file begins.
    Marks.Add(QStringLiteral("00:00:00 1 ") + FileName);
    Marks.Add(QStringLiteral("00:00:00 2"));
    int caption = 0;
    // The loop stops one short of the end because each timing mark is judged together with the
    // line below it. A mark without text there gets neither an entry nor a number.
    for (int i = 0; i + 1 < Lines.Count(); ++i) {
        const QString &line = Lines[i];
        if (!IsClosedCaptionTimingMark(line) || !IsTextToCheckEx(Lines[i + 1]))
            continue;
        // The number advances before the mark is checked, so a corrupted mark leaves a gap and the
        // captions after it keep their right numbers.
        ++caption;
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        if (comma < 0) {
            LogMessage(QStringLiteral("   ***ExtractTimingMarksFromClosedCaptionFile Corrupted Timing mark in file <") +
                       FileName + QStringLiteral(">  <") + line + QLatin1Char('>'));
            continue;
        }
        // The start time is cut at its comma, which drops the milliseconds and the end time:
        // "00:01:05,250 --> 00:01:07,000" as the third caption is stored as "00:01:05 3".
        Marks.Add(line.left(comma).trimmed() + QLatin1Char(' ') + QString::number(caption));
    }
    return true;
}

void ClosedCaptionTextToHTML(const TStringList &Text, TStringList &Html)
{
    Html.Clear();
    Html.Add(GoogleHTMLTranslateFormatter::HtmlBeginHeader());
    for (int i = 0; i < Text.Count(); ++i) {
        // Tags and text stand in separate lines, so that HTMLToText can later take the text line
        // whole and skip the commands around it.
        Html.Add(QStringLiteral("<p>"));
        Html.Add(GoogleHTMLTranslateFormatter::HtmlStandardizeText(Text[i]));
        Html.Add(QStringLiteral("</p>"));
    }
    Html.Add(GoogleHTMLTranslateFormatter::HtmlEndHeader());
}

bool ConvertClosedCaptionFilesToHTML(const QString &Folder, const QString &Language)
{
    bool result = ClosedCaptionCleanupBeforeTranslation(Folder, Language);
    TStringList marks, counts;
    int total = 0;
    for (const QString &name : GetClosedCaptionFilesToTranslate(Folder, Language)) {
        const QString path = InFolder(Folder, name);
        TStringList lines;
        if (!StrngLst::LoadFromFileExtended(lines, path)) {
            LogMessage(QStringLiteral("*** GoogleHtmlTextConversionRtns.ConvertClosedCaptionToHTML: File not found <") +
                       path + QLatin1Char('>'));
            result = false;
            // The run goes on with an empty list after a failed load. The file still gets a page
            // without captions, a count of 0 words and its heading entries in the timing list,
            // while the result is already false.
            lines.Clear();
        }
        // Joining has to come before the extractions: the word count, the timing marks and the
        // page all take one line as one caption.
        FormatClosedCaptionTextIntoSingleLine(lines);
        TStringList text;
        ExtractEnglishTextFromClosedCaptionFile(lines, text);
        total += CalculateWordCount(text, counts, name);
        ExtractTimingMarksFromClosedCaptionFile(lines, marks, name);
        TStringList html;
        ClosedCaptionTextToHTML(text, html);
        const QString htmlPath = path + QStringLiteral(".html");
        if (!StrngLst::SaveToFile(html, htmlPath, false)) {
            LogMessage(QStringLiteral("*** GoogleHtmlTextConversionRtns.ConvertClosedCaptionToHTML: File not saved <") +
                       htmlPath + QLatin1Char('>'));
            result = false;
        }
    }
    // The list is written to the caption folder and to its parent, the two places where
    // LoadTimingMarks looks. When Folder ends with a separator, FolderPart returns it unchanged
    // and the same file is written twice.
    for (const QString &folder : {Folder, FolderPart(Folder)}) {
        const QString path = InFolder(folder, TimingFile);
        if (!StrngLst::SaveToFile(marks, path, false)) {
            LogMessage(QStringLiteral("*** GoogleHtmlTextConversionRtns.ConvertClosedCaptionToHTML: File not saved <") +
                       path + QLatin1Char('>'));
            result = false;
        }
    }
    counts.Add(QStringLiteral("Total Words: ") + QString::number(total));
    const QString countPath = InFolder(Folder, WordCountFile);
    if (StrngLst::SaveToFile(counts, countPath, false))
        LogMessage(QStringLiteral("Word counts for closed-caption files saved in <") + countPath + QLatin1Char('>'));
    else {
        LogMessage(QStringLiteral("*** GoogleHtmlTextConversionRtns.ConvertClosedCaptionToHTML: File not saved <") +
                   countPath + QLatin1Char('>'));
        result = false;
    }
    return result;
}

bool ConvertHTMLToClosedCaption(const TStringList &Html, const QString &FileName, const QString &Language,
                                const QString &Folder)
{
    const QString englishPath = InFolder(Folder, FileName);
    TStringList english;
    if (!StrngLst::LoadFromFileExtended(english, englishPath)) {
        LogMessage(QStringLiteral("   ***ConvertHTMLToClosedCaption English File not found <") + englishPath +
                   QLatin1Char('>'));
        return false;
    }
    TStringList translated;
    HTMLToText(Html, translated);
    // The English file is joined in the same way as before the translation. Without this a caption
    // of two lines would use up two translations, and the captions after it would get the wrong
    // text.
    FormatClosedCaptionTextIntoSingleLine(english);
    const bool debug = LanguageTranslationTool::IsDebugMode();
    TStringList result;
    int next = 0, tooLong = 0;
    for (int i = 0; i < english.Count(); ++i) {
        QString line = english[i];
        if (!IsTextToCheckEx(line)) {
            // Numbers, timing marks and blank lines come from the English file, so the translated
            // file keeps its timing. Only the long-dash arrow is put back into its regular form.
            result.Add(line.replace(QStringLiteral("\u2014>"), QStringLiteral("-->")));
            continue;
        }
        // When the translations run out, each remaining caption gets a visible marker in place of
        // its text, so the timing marks still all have something below them.
        QString caption = next < translated.Count() ? translated[next++]
                                                    : QStringLiteral("*** Unexpected End Of File ***");
        QString message;
        const int tag = FindTag(caption);
        if (tag >= 0) {
            // A tagged caption is laid out for reading, with number, English and translation on
            // separate lines. From "Hola §3 Hello" come the mark "§3", the English "Hello" and the
            // translation "Hola ". The 1 added to the size of the mark skips the blank behind it.
            const QString translation = caption.left(tag);
            const QString tagText = caption.mid(tag);
            const QString mark = tagText.section(QLatin1Char(' '), 0, 0);
            caption = QStringLiteral("Item No. ") + mark + Crlf + tagText.mid(mark.size() + 1) + Crlf + translation;
            if (IsClosedCaptionTextTooLong(GoogleHTMLTranslateFormatter::WrapTranslationLines(translation), message))
                LogMessage(QStringLiteral("   ***Item No. ") + mark + QLatin1Char(' ') + message);
        } else
            caption = GoogleHTMLTranslateFormatter::WrapTranslationLines(caption);
        result.AddStrings(caption.split(Crlf));
        // The test is left out in debug mode, where a tagged caption has three parts and would
        // exceed the two-line limit by its layout alone. Otherwise the message is written into the
        // caption file below the caption it concerns.
        if (!debug && IsClosedCaptionTextTooLong(caption, message)) {
            result.Add(QStringLiteral("   ***") + message);
            ++tooLong;
        }
    }
    // Both steps work on the finished lines before they are saved, so the asterisks that the
    // Spanish check sets at unmatched marks appear in the file. Its result does not hold back the
    // saving.
    FixOrphanPunctuation(result);
    CheckForBalancedSpanishPunctuation(result, FileName);
    const QString path = TranslatedClosedCaptionFileName(Folder, FileName, Language, debug);
    if (!StrngLst::SaveToFile(result, path, false)) {
        LogMessage(QStringLiteral("   ***ConvertHTMLToClosedCaption Save for translated file <") + path +
                   QStringLiteral("> Failed."));
        return false;
    }
    LogMessage(QStringLiteral("Translated file saved <") + path + QLatin1Char('>') +
               (tooLong > 0 ? QStringLiteral(". Lines Too Long Count =") + QString::number(tooLong) : QString()));
    return true;
}

bool LoadTimingMarks(TStringList &Marks, const QString &Path)
{
    // The folder's own list is preferred, and the one in the parent is read only if the first
    // cannot be loaded.
    Marks.Clear();
    return StrngLst::LoadFromFileExtended(Marks, InFolder(Path, TimingFile)) ||
           StrngLst::LoadFromFileExtended(Marks, InFolder(FolderPart(Path), TimingFile));
}

QString GetTimingMark(const TStringList &Marks, int N)
{
    // N counts the entries of the list from 1, the two heading entries of each file included, so
    // it is not the caption number stored in the entry. The entry "00:01:05 3" gives the time in
    // angle quotes with a blank in front; an N outside the list gives an empty string.
    if (N < 1 || N > Marks.Count())
        return QString();
    return QStringLiteral(" \u00AB") + Marks[N - 1].section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty) +
           QStringLiteral("\u00BB");
}

// ---- words and the request limit ----------------------------------------------------------------

int CountWords(const QString &Text)
{
    // A word is counted where a run of letters or digits begins, and each hyphen counts as one
    // more. "well-known" therefore makes 3 and "don't" makes 2. Starting with a blank as the
    // previous character lets a word at the very beginning count.
    int words = 0;
    QChar previous = QLatin1Char(' ');
    for (const QChar c : Text) {
        if (c == QLatin1Char('-'))
            ++words;
        else if (c.isLetterOrNumber() && !previous.isLetterOrNumber())
            ++words;
        previous = c;
    }
    return words;
}

int CountWords(const TStringList &Lines)
{
    int words = 0;
    for (int i = 0; i < Lines.Count(); ++i)
        if (!GoogleHTMLTranslateFormatter::IsHtmlCommand(Lines[i]))
            words += CountWords(Lines[i]);
    return words;
}

int CalculateWordCount(const TStringList &Lines, TStringList &Counts, const QString &FileName)
{
    const int words = CountWords(Lines);
    Counts.Add(QStringLiteral("File: <") + FileName + QStringLiteral("> ") + QString::number(words) +
               QStringLiteral(" Words"));
    return words;
}

int SetMaximumNumberOfWordsForBasicGoogleTranslate(const QString &)
{
    // The smaller value is also stored back, so a limit already set below the maximum is kept, and
    // later readers of the shared setting see the same number that the split uses.
    const int limit = qMin(LanguageTranslationTool::GetWordLimit(), MaximumWordsPerRequest);
    LogMessage(QStringLiteral("Maximum English words per file segment for translating: ") + QString::number(limit));
    LanguageTranslationTool::SetWordLimit(limit);
    return limit;
}

// ---- text segments ------------------------------------------------------------------------------

QString FileNameBeforeGoogleTranslate(const QString &FileName, int Segment)
{
    const TNameParts parts = SplitName(FileName);
    // Segment 2 of "a/page.html" is "a/page.002.Txt". Segments count from 1; number 0 names the
    // file that holds the line count of each segment.
    return InFolder(parts.Folder, parts.Name + QLatin1Char('.') + ThreeDigits(Segment) + QStringLiteral(".Txt"));
}

QString FileNameAfterGoogleTranslate(const QString &FileName, const QString &Language, int Segment)
{
    const TNameParts parts = SplitName(FileName);
    return InFolder(parts.Folder, parts.Name + QLatin1Char('.') + Language + QLatin1Char('.') + ThreeDigits(Segment) +
                                      QStringLiteral(".Txt"));
}

QString JoinedTranslationFileName(const QString &FileName, const QString &Language)
{
    const TNameParts parts = SplitName(FileName);
    return InFolder(parts.Folder, parts.Name + QLatin1Char('.') + Language + parts.Ext);
}

namespace {

bool IsConvertedLine(const QString &Line)
{
    // HTMLToText and TextToHTML share this test, and that is what lets the nth text line return to
    // its own place in the page. A different test in one of them would shift all the translations
    // after the first difference.
    return !GoogleHTMLTranslateFormatter::IsHtmlCommand(Line) && !PrepareWebPagesForTranslation::IsStartOfArticle(Line) &&
           IsTextToCheckEx(Line);
}

} // namespace

void HTMLToText(const TStringList &Html, TStringList &Text)
{
    Text.Clear();
    for (int i = 0; i < Html.Count(); ++i)
        if (IsConvertedLine(Html[i]))
            Text.Add(LanguageTranslationTool::MapHTMLToText(Html[i]));
}

void TextToHTML(const TStringList &Text, TStringList &Html)
{
    // Html must be the page the text was taken from, or one with the same text lines. If there are
    // fewer texts than places, the remaining places keep what they had; surplus texts are ignored.
    int next = 0;
    for (int i = 0; i < Html.Count() && next < Text.Count(); ++i)
        if (IsConvertedLine(Html[i]))
            Html.Put(i, LanguageTranslationTool::MapTextToHTML(Text[next++]));
}

bool SplitTextBeforeGoogleTranslate(const TStringList &Html, const QString &FileName, const QString &Language)
{
    TStringList text;
    HTMLToText(Html, text);
    // This runs before the lines are measured, so the sizes are those of the text as it is written
    // to the segments.
    GoogleHTMLTranslateFormatter::ProcessHtmlMetaCharacters(text);
    const int limit = SetMaximumNumberOfWordsForBasicGoogleTranslate();
    const bool byCharacters = LanguageTranslationTool::IsBasicGoogleTranslate();
    // The segments are cut in memory first, so a text that needs more
    // segments than their names can number writes nothing.
    QList<QStringList> segments;
    QList<int> segmentWords;
    QStringList current;
    int characters = 0, words = 0;
    for (int i = 0; i < text.Count(); ++i) {
        // The size of a line includes its marker and two further characters, so that the character
        // limit covers more than the bare text.
        const int size = int(text[i].size()) + LanguageTranslationTool::MarkerSize(i) + 2;
        const int w = CountWords(text[i]);
        // One limit serves as a number of characters for the basic service and as a number of
        // words otherwise. With a limit of 100, a segment of 90 characters and a next line of size
        // 12 make 102, so that line starts a new segment.
        const bool overflow = byCharacters ? characters + size > limit : words + w > limit;
        // Lines are not divided. One that exceeds the limit by itself still goes into a segment of
        // its own, and the test for an empty segment prevents writing an empty one before it.
        if (overflow && !current.isEmpty()) {
            segments << current;
            segmentWords << words;
            current.clear();
            characters = 0;
            words = 0;
        }
        current << text[i];
        characters += size;
        words += w;
    }
    if (!current.isEmpty()) {
        segments << current;
        segmentWords << words;
    }
    // This is decided before any deletion, so the segments of an earlier run also stay as they
    // were.
    if (segments.size() > MaximumSegments) {
        LogMessage(QStringLiteral("*** GoogleHtmlTextConversionRtns.SplitTextBeforeGoogleTranslate: Text of <") +
                   FileName + QStringLiteral("> needs ") + QString::number(segments.size()) +
                   QStringLiteral(" segments, more than ") + QString::number(MaximumSegments) +
                   QStringLiteral("; nothing written."));
        return false;
    }
    // Earlier segments of this file only: the exact name, a point, three
    // digits.
    const TNameParts parts = SplitName(FileName);
    // Escaping keeps a point or bracket in the file name from acting as a pattern, which could
    // match and delete the segments of other files.
    const QString name = QRegularExpression::escape(parts.Name);
    DeleteMatching(parts.Folder, QRegularExpression(QStringLiteral("^") + name + QStringLiteral("\\.\\d{3}\\.Txt$"),
                                                    QRegularExpression::CaseInsensitiveOption));
    // Old translations have to go too. The join reads numbered files until one is missing, so
    // after a split into fewer segments it would otherwise take in leftovers of the longer run.
    if (!Language.isEmpty())
        DeleteMatching(parts.Folder, QRegularExpression(QStringLiteral("^") + name + QStringLiteral("\\.") +
                                                            QRegularExpression::escape(Language) +
                                                            QStringLiteral("\\.\\d{3}\\.Txt$"),
                                                        QRegularExpression::CaseInsensitiveOption));
    bool result = true;
    // A failed save is logged and turns the result false for good, but the other segments are
    // still written.
    auto save = [&result](const TStringList &Lines, const QString &Path) {
        if (StrngLst::SaveToFile(Lines, Path, false))
            return true;
        LogMessage(QStringLiteral("*** GoogleHtmlTextConversionRtns.SplitTextBeforeGoogleTranslate: File not saved <") +
                   Path + QLatin1Char('>'));
        result = false;
        return false;
    };
    TStringList counts;
    for (int k = 0; k < segments.size(); ++k) {
        // Entry k holds the number of lines in segment k + 1, and the join compares each
        // translated segment with it to notice lost or added lines.
        counts.Add(QString::number(segments[k].size()));
        TStringList lines;
        lines.SetLines(segments[k]);
        const QString path = FileNameBeforeGoogleTranslate(FileName, k + 1);
        save(lines, path);
        LogMessage(QStringLiteral("File <") + path + QStringLiteral("> Word Count: ") +
                   QString::number(segmentWords[k]));
    }
    save(counts, FileNameBeforeGoogleTranslate(FileName, 0));
    return result;
}

bool JoinTextAfterGoogleTranslate(const TStringList &Html, const QString &FileName, const QString &Language)
{
    const QString notFound = QStringLiteral("*** GoogleHtmlTextConversionRtns.JoinTextAfterGoogleTranslate: File not found <");
    const QString joinedPath = JoinedTranslationFileName(FileName, Language);
    QString word;
    if (!QFileInfo::exists(FileNameAfterGoogleTranslate(FileName, Language, 1))) {
        // Translated whole, not in segments: the translator's joined file
        // stays as it is and passes when no line went missing.
        TStringList joined;
        if (!StrngLst::LoadFromFileExtended(joined, joinedPath)) {
            LogMessage(notFound + FileNameAfterGoogleTranslate(FileName, Language, 1) + QLatin1Char('>'));
            return false;
        }
        if (GoogleHTMLTranslateFormatter::MissingLineCheck(Html.Count(), joined.Count(), word)) {
            LogMessage(QStringLiteral("***  Lines ") + word + QStringLiteral(" for translated file <") + joinedPath +
                       QStringLiteral(">. Retranslate English file segment."));
            return false;
        }
        return true;
    }
    bool result = true;
    TStringList counts;
    const QString countPath = FileNameBeforeGoogleTranslate(FileName, 0);
    if (!StrngLst::LoadFromFileExtended(counts, countPath)) {
        LogMessage(notFound + countPath + QLatin1Char('>'));
        result = false;
    }
    TStringList translatedText;
    // Segments are read in sequence until the first missing number, so a gap ends the reading and
    // later files are not looked at.
    for (int k = 1; k <= MaximumSegments; ++k) {
        const QString path = FileNameAfterGoogleTranslate(FileName, Language, k);
        if (!QFileInfo::exists(path))
            break;
        TStringList translated;
        if (!StrngLst::LoadFromFileExtended(translated, path)) {
            LogMessage(notFound + path + QLatin1Char('>'));
            result = false;
            continue;
        }
        // Without an entry in the counts file the expected number is 0; the result is then judged
        // by MissingLineCheck like any other difference.
        const int expected = k <= counts.Count() ? counts[k - 1].trimmed().toInt() : 0;
        if (GoogleHTMLTranslateFormatter::MissingLineCheck(expected, translated.Count(), word)) {
            LogMessage(QStringLiteral("***  Lines ") + word + QStringLiteral(" for translated file <") + path +
                       QStringLiteral(">. Retranslate English file segment."));
            result = false;
        }
        TStringList english;
        const QString englishPath = FileNameBeforeGoogleTranslate(FileName, k);
        if (!StrngLst::LoadFromFileExtended(english, englishPath)) {
            LogMessage(notFound + englishPath + QLatin1Char('>'));
            result = false;
        } else if (IsTranslationLimitExceded(english, translated, path))
            result = false;
        // Segments are collected even after an error, so that one run reports the problems of all
        // of them. The return below then keeps an incomplete page from being written.
        translatedText.AddStrings(translated);
    }
    if (!result)
        return false;
    TStringList page;
    // The translations go into a copy, since Html is the caller's English page and must stay
    // English.
    page.Assign(Html);
    TextToHTML(translatedText, page);
    // The tab placeholder, and the Greek letter the service may turn it
    // into, stay characters as the English work file holds them: the merge
    // looks for them before it reads character codes, so a coded one would
    // lose its tab.
    for (int i = 0; i < page.Count(); ++i) {
        QString line = page[i];
        line.replace(QStringLiteral("&#8733;"), GoogleHTMLTranslateFormatter::TabPlaceholder);
        line.replace(QStringLiteral("&#945;"), QStringLiteral("\u03B1"));
        if (line != page[i])
            page.Put(i, line);
    }
    if (!StrngLst::SaveToFile(page, joinedPath, false)) {
        LogMessage(QStringLiteral("*** GoogleHtmlTextConversionRtns.JoinTextAfterGoogleTranslate: File not saved <") +
                   joinedPath + QLatin1Char('>'));
        return false;
    }
    LogMessage(QStringLiteral("Combined files saved in file <") + joinedPath + QLatin1Char('>'));
    return true;
}

bool IsTranslationLimitExceded(const TStringList &English, const TStringList &Translated, const QString &FileName)
{
    // Text lines only: a part of an HTML page always ends in the same
    // commands in both languages.
    auto textLines = [](const TStringList &Lines) {
        QStringList text;
        for (int i = 0; i < Lines.Count(); ++i)
            if (!GoogleHTMLTranslateFormatter::IsHtmlCommand(Lines[i]))
                text << Lines[i].trimmed();
        return text;
    };
    const QStringList english = textLines(English), translated = textLines(Translated);
    // With two text lines or fewer there is too little to tell an untranslated end from lines that
    // are the same in both languages, so no limit is reported.
    if (english.size() <= 2 || translated.size() <= 2)
        return false;
    // A service that stops at its limit returns the rest in English, so the end of the segment
    // shows it. Both of the last two lines must be unchanged, because a single one may be a name
    // or number that is rightly the same.
    if (english.last() != translated.last() || english[english.size() - 2] != translated[translated.size() - 2])
        return false;
    LogMessage(QStringLiteral("*** GoogleHtmlTextConversionRtns.JoinTextAfterGoogleTranslate:  Translation word limit "
                              "exceeded for file <") +
               FileName + QLatin1Char('>'));
    return true;
}

// ---- checks of translated text ------------------------------------------------------------------

bool CheckForBalancedSpanishPunctuation(TStringList &Lines, QChar Opening, QChar Closing, const QString &FileName)
{
    bool result = true;
    int errors = 0, openings = 0, closings = 0;
    // The pending closing mark may lie in a later line than its opening.
    int pendingLine = -1, pendingPos = -1;
    QStringList texts;
    for (int i = 0; i < Lines.Count(); ++i)
        texts << QString();
    const QString prefix = QStringLiteral("   ***");
    // The text is read backwards, so a closing mark is met first and waits for its opening mark. A
    // second closing mark before that shows the waiting one to be unmatched, and an opening mark
    // with none waiting has no closing. Marks may pair up across lines, but control lines are
    // skipped.
    for (int i = Lines.Count() - 1; i >= 0 && errors < MaximumSpanishErrors; --i) {
        QString line = Lines[i];
        // U+A71D is a raised exclamation mark that looks like the ordinary one. It is replaced in
        // Lines itself, so the change stays even when no error is found.
        line.replace(QChar(0xA71D), QLatin1Char('!'));
        Lines.Put(i, line);
        QString t = LanguageTranslationTool::MapHTMLToText(line);
        if (IsControlLine(t))
            continue;
        texts[i] = t;
        for (int p = int(t.size()) - 1; p >= 0; --p) {
            if (t[p] == Closing) {
                if (pendingLine >= 0) {
                    // While a line is being read its current state is in t, and texts receives it
                    // only at the end of the line, so the right copy must be chosen. The asterisk
                    // goes in behind position p within the same line and thus does not disturb the
                    // backward loop. "Hola! Adios!" becomes "Hola! Adios*!".
                    QString &pending = pendingLine == i ? t : texts[pendingLine];
                    pending.insert(pendingPos, QLatin1Char('*'));
                    if (pendingLine != i)
                        Lines.Put(pendingLine, pending);
                    LogMessage(prefix + QStringLiteral("***  Closing punctuation ") + Quote + Closing + Quote +
                               QStringLiteral(" missing opening punctuation ") + Quote + Opening + Quote +
                               QStringLiteral(" for ") + FileName + QStringLiteral(" at line ") +
                               QString::number(pendingLine));
                    ++errors;
                    result = false;
                    if (pendingLine == i)
                        Lines.Put(i, t);
                }
                ++closings;
                pendingLine = i;
                pendingPos = p;
            } else if (t[p] == Opening) {
                ++openings;
                if (pendingLine < 0) {
                    t.insert(p, QLatin1Char('*'));
                    Lines.Put(i, t);
                    LogMessage(prefix + QStringLiteral("*** Opening punctuation ") + Quote + Opening + Quote +
                               QStringLiteral(" missing closing punctuation ") + Quote + Closing + Quote +
                               QStringLiteral(" for ") + FileName + QStringLiteral(" at line ") + QString::number(i));
                    ++errors;
                    result = false;
                }
                pendingLine = -1;
            }
        }
        texts[i] = t;
    }
    // The first closing mark of the text can lack its opening without a second one coming to
    // expose it. The counts catch that case: "Hola!" has 0 openings and 1 closing. They cover only
    // the lines read before the error limit ended the scan.
    if (openings != closings) {
        LogMessage(prefix + QStringLiteral("Spanish Punctuation Error for ") + Opening + QStringLiteral(" Opening Count ") +
                   QString::number(openings) + QStringLiteral(" Closing Count ") + QString::number(closings) +
                   QStringLiteral(" Too many errors, only ") + QString::number(MaximumSpanishErrors) +
                   QStringLiteral(" listed.)"));
        result = false;
    }
    return result;
}

bool CheckForBalancedSpanishPunctuation(TStringList &Lines, const QString &FileName)
{
    if (!IsSpanishCheckOn())
        return true;
    // Question marks are checked only after the exclamation marks have passed, so a text with
    // errors in both first shows those of the exclamation marks.
    return CheckForBalancedSpanishPunctuation(Lines, QChar(0x00A1), QLatin1Char('!'), FileName) &&
           CheckForBalancedSpanishPunctuation(Lines, QChar(0x00BF), QLatin1Char('?'), FileName);
}

bool IsCheckForBalancedSpanishPunctuation(const QString &Text)
{
    return IsSpanishCheckOn() && (Text.contains(QLatin1Char('!')) || Text.contains(QLatin1Char('?')));
}

void FixOrphanPunctuation(TStringList &Lines)
{
    static const QStringList marks{QStringLiteral("."), QStringLiteral(","), QStringLiteral(";"),
                                   QStringLiteral(":"), QStringLiteral("?"), QStringLiteral("!")};
    for (int i = 0; i < Lines.Count(); ++i) {
        QString line = Lines[i];
        // An opening mark loses the blank behind it and the other marks lose the one before them:
        // "¡ Hola !" becomes "¡Hola!".
        line.replace(QStringLiteral("\u00A1 "), QStringLiteral("\u00A1"));
        line.replace(QStringLiteral("\u00BF "), QStringLiteral("\u00BF"));
        for (const QString &mark : marks)
            line.replace(QLatin1Char(' ') + mark, mark);
        if (line != Lines[i])
            Lines.Put(i, line);
    }
}

bool CheckClosedCaptionFormat(const QString &English, const QString &Translated, QStringList &Messages)
{
    // Line breaks become blanks, so the first two words are found even when they stand on
    // different lines. A missing word is read as an empty string and simply does not match.
    const QStringList e = Tokens(QString(English).replace(Crlf, QStringLiteral(" ")));
    const QStringList t = Tokens(QString(Translated).replace(Crlf, QStringLiteral(" ")));
    const QString e1 = e.value(0), e2 = e.value(1), t1 = t.value(0), t2 = t.value(1);
    if (e1 == QLatin1String("-") && t1 != QLatin1String("-")) {
        Messages << QStringLiteral("Word order scrambled: Translated text must start with a ") + Quote +
                        QLatin1Char('-') + Quote + QStringLiteral(" when English text does.");
        return false;
    }
    // The second word is where a bracketed note stands after a leading dash. For "- [Laughs]
    // Hello" the translation "- Hola [Risas]" is rejected, because its second word is "Hola".
    if (e2.startsWith(QLatin1Char('[')) && !t2.startsWith(QLatin1Char('['))) {
        Messages << QStringLiteral("Word order scrambled: Translated text enclosed with ") + Quote +
                        QStringLiteral("[...]") + Quote + QStringLiteral(" in wrong place.");
        return false;
    }
    return true;
}

QString AddTag(const QString &English, const QString &Translated, int Index)
{
    if (!LanguageTranslationTool::IsDebugMode() || PrepareWebPagesForTranslation::IsStartOfArticle(English))
        return Translated;
    // Captions are numbered from 1 and pages from 0. With Index 2, "Hola" for "Hello" becomes
    // "Hola §3 Hello" in a caption and "Hola <!--§2 [[Hello]]-->" in a page, where the HTML
    // comment keeps the tag out of the display. FindTag searches for these two forms and must be
    // changed along with them.
    if (LanguageTranslationTool::IsClosedCaption())
        return Translated + QStringLiteral(" \u00A7") + QString::number(Index + 1) + QLatin1Char(' ') + English;
    return Translated + QStringLiteral(" <!--\u00A7") + QString::number(Index) + QStringLiteral(" [[") + English +
           QStringLiteral("]]-->");
}

int FindTag(const QString &Text)
{
    // In caption mode the section sign alone marks the tag, so one that belongs to the translated
    // text would be taken for its beginning. The result is the position where the translation
    // ends, or -1 without a tag.
    if (LanguageTranslationTool::IsClosedCaption())
        return int(Text.indexOf(QStringLiteral("\u00A7")));
    // The tag is written without a blank after "<!--"; one the service put
    // there is found too.
    static const QRegularExpression tag(QStringLiteral("<!-- ?\u00A7"));
    return int(Text.indexOf(tag));
}

bool IsTag(const QString &Text) { return FindTag(Text) >= 0; }

} // namespace GoogleHtmlTextConversionRtns
