/*
 * Turns the HTML pages of a work folder into one combined file for translation and cuts the
 * translated file back into pages. PrepareWebArticles loads each page it accepts, lets
 * FormatWebArticle clean it and put a marker line in front, and appends the result, while the
 * index notes the pages in the same order. ExtractWebArticlesAfterTranslation finds the markers
 * again and pairs them with that index purely by position, so index and combined file have to come
 * from the same run. The last functions share one article list: it is filled first, then asked per
 * item, and finally released.
 */
#include "translation/PrepareWebArticles.h"

#include "core/Common.h"
#include "core/DllMisc.h"
#include "core/NeighbourServices.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "core/UniCodeMarkup.h"
#include "core/WinSysFiles.h"
#include "engine/DLLNotes.h"
#include "translation/GoogleHTMLTranslateFormatter.h"
#include "translation/TranslationHooks.h"
#include "translation/LanguageTranslationPublisher.h"
#include "translation/LanguageTranslationTool.h"
#include "translation/PrepareWebPagesForTranslation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <memory>

namespace PrepareWebPagesForTranslation {

using LanguageTranslationTool::IsClosedCaption;
using LanguageTranslationTool::IsUseLowerCaseFileName;
using LanguageTranslationTool::LogMessage;

namespace {

// Written by PrepareWebArticles and read back by ExtractWebArticlesAfterTranslation and
// IsWebArticles, so all of them must use this one name.
const QString ArticleIndexName = QStringLiteral("Articles.Txt");
const QString VideoBlockStart = QStringLiteral("<div class=\"videoEmbed js-videoEmbed\">");

// Adds a slash only where the folder lacks one: "job" and "job/" both give "job/a.html", and an
// empty folder gives the bare name.
QString InFolder(const QString &Folder, const QString &Name)
{
    if (Folder.isEmpty())
        return Name;
    return Folder.endsWith(QLatin1Char('/')) ? Folder + Name : Folder + QLatin1Char('/') + Name;
}

// The delete patterns, the index stems and the extracted files all pass through here, so that what
// one run writes is what the next run finds.
QString CaseOfOutput(const QString &Name) { return IsUseLowerCaseFileName() ? Name.toLower() : Name; }

// Only blanks, or nothing.
bool IsBlank(const QString &Line)
{
    return std::all_of(Line.begin(), Line.end(), [](QChar c) { return c == QLatin1Char(' '); });
}

// The names are listed before the first deletion, so removing files does not disturb the walk.
void DeleteFiles(const QString &Folder, const QString &Pattern)
{
    const QDir dir(Folder);
    for (const QString &name : dir.entryList({Pattern}, QDir::Files))
        WinSys::FileDelete(dir.filePath(name), false);
}

// A combined file is one this module wrote: it holds an article marker line.
// An office page of the same name is the user's own and is never deleted.
bool IsCombinedFile(const QString &Path)
{
    TStringList lines;
    // An unreadable file counts as the user's own, which makes PrepareWebArticles stop instead of
    // deleting it.
    if (!StrngLst::LoadFromFile(lines, Path, false))
        return false;
    for (int i = 0; i < lines.Count(); ++i) {
        const QString line = lines[i].trimmed();
        // The second test takes the marker exactly as FormatWebArticle writes it, with its tag on
        // the same line. The first takes a marker whose text stands on a line of its own.
        if (IsStartOfArticle(line) || line.startsWith(QLatin1String("<p>0123456789 ")))
            return true;
    }
    return false;
}

// Hands out the pointer itself by reference, so callers can create the list and also drop it. Null
// means that no list has been set up.
std::unique_ptr<TStringList> &ArticleList()
{
    static std::unique_ptr<TStringList> list;
    return list;
}

} // namespace

QString ExcludedPrefix()
{
    // Trimming makes a setting of blanks equal to no setting, and PrepareWebArticles then excludes
    // nothing.
    return Services::ShellQueries.IniRegistryRead(ExcludedPrefixKey).trimmed();
}

QString GetEnglishModuleAbr(const QString &ModuleAbr)
{
    // "Abc.es" gives "Abc". A name that begins with the dot also gives an empty result, but
    // without the message, so callers test for empty.
    const qsizetype dot = ModuleAbr.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        LogMessage(QStringLiteral("   ***Missing language suffix in Module: ") + ModuleAbr);
        return QString();
    }
    return ModuleAbr.left(dot);
}

QString GetArticleName(const QString &Line) { return ArticleName(Line); }

bool IsSafeArticleName(const QString &Name)
{
    // Backslash and colon are refused on all platforms, not just where they separate folders or
    // drives. Two dots are refused anywhere in the name, so "a..b" fails as well.
    if (Name.trimmed().isEmpty() || Name.contains(QLatin1Char('/')) || Name.contains(QLatin1Char('\\')) ||
        Name.contains(QLatin1Char(':')) || Name.contains(QLatin1String("..")))
        return false;
    return !QDir::isAbsolutePath(Name);
}

// ---- combining

bool PrepareWebArticlesForTranslation(const QString &ModuleAbr, const QString &Folder, const QString &Language)
{
    if (ModuleAbr.isEmpty())
        return false;
    // Captions must become HTML before the combining starts, because PrepareWebArticles collects
    // its pages by listing the "*.html" files of the folder.
    if (IsClosedCaption() &&
        !TranslationHooks::Hooks().ConvertClosedCaptionFilesToHTML(Folder, Language))
        return false;
    const QString english = GetEnglishModuleAbr(ModuleAbr);
    if (english.isEmpty())
        return false;
    return PrepareWebArticles(ModuleAbr, english, Folder, Language);
}

bool PrepareWebArticles(const QString &, const QString &EnglishAbr, const QString &Folder, const QString &Language)
{
    const QString combinedFile = InFolder(Folder, EnglishAbr + QStringLiteral(".html"));
    const QString indexFile = InFolder(Folder, ArticleIndexName);
    // This test comes before the first deletion, so a page that happens to have the combined
    // file's name leaves the folder untouched.
    if (QFileInfo::exists(combinedFile) && !IsCombinedFile(combinedFile)) {
        LogMessage(QStringLiteral("   ***The page <") + combinedFile +
                   QStringLiteral("> has the name of the combined file; rename the page. Nothing was combined."));
        return false;
    }
    // The previous combined file has to go before the pages are listed; otherwise "*.html" would
    // pick it up as an article.
    for (const QString &file : {combinedFile, indexFile})
        if (QFileInfo::exists(file))
            WinSys::FileDelete(file, false);
    // Two patterns are needed: "*.es.html" does not match "a.es.Debug.html", which the extraction
    // writes in debug mode.
    DeleteFiles(Folder, CaseOfOutput(QStringLiteral("*.") + Language + QStringLiteral(".Debug.html")));
    DeleteFiles(Folder, CaseOfOutput(QStringLiteral("*.") + Language + QStringLiteral(".html")));

    QStringList pages = QDir(Folder).entryList({QStringLiteral("*.html")}, QDir::Files);
    // This order becomes the order of the articles in the combined file and of the names in the
    // index, and the extraction depends on the two agreeing.
    Common::SortFileNames(pages);
    if (pages.isEmpty()) {
        LogMessage(QStringLiteral("   ***No Web Articles Found for Path: <") + Folder + QLatin1Char('>'));
        return false;
    }
    const QString excluded = ExcludedPrefix();
    const QString languagePart = QLatin1Char('.') + Language;
    TranslationHooks::THooks &pipeline = TranslationHooks::Hooks();
    TStringList combined;
    combined.Add(GoogleHTMLTranslateFormatter::HtmlBeginHeader());
    TStringList index;
    TStringList counts;
    int totalWords = 0;
    int articles = 0;
    bool result = true;
    // The preparation's own work file lies in the same folder: a job
    // combined again after a preparation does not take it for an article.
    const QString workFile = EnglishAbr + QStringLiteral(".Xlate.html");
    for (const QString &name : pages) {
        // Excluded pages, translations and the work file are passed over silently and do not spoil
        // the result, unlike the unreadable or invalid pages below.
        if ((!excluded.isEmpty() && name.startsWith(excluded, Qt::CaseInsensitive)) ||
            name.contains(languagePart, Qt::CaseInsensitive) || name.compare(workFile, Qt::CaseInsensitive) == 0)
            continue;
        // Taken before the page is appended, so it is the position, counted from 0, at which the
        // page's lines start in the combined list.
        const int lineNo = combined.Count();
        LogMessage(QStringLiteral("Web Article: <") + name + QStringLiteral("> at Line No. ") + QString::number(lineNo));
        TStringList lines;
        if (!LoadFromFileUTF8String(lines, InFolder(Folder, name))) {
            LogMessage(QStringLiteral("   ***Unable to read Web Article: <") + name + QLatin1Char('>'));
            // One bad page makes the final result false but does not end the run; the remaining
            // pages are still combined and saved.
            result = false;
            continue;
        }
        if (!IsValidHTMLFileForTranslation(lines)) {
            LogMessage(QStringLiteral("   ***HTML File not created by OpenOffice, Ignored: <") + name +
                       QStringLiteral(">. Correct by loading file into OpenOffice and SaveAs OpenOffice HTML file."));
            result = false;
            continue;
        }
        // The marker line is put in front here, so it goes through the two conversions below
        // together with the page's own text.
        FormatWebArticle(lines, name);
        pipeline.ProcessHtmlMetaCharacters(lines);
        UniCode::ConvertStringsToUniCodeHTML(lines);
        combined.AddStrings(lines);
        // Only the last extension is cut off: "a.b.html" gives "a.b". The extraction builds the
        // translated file's name from this stem.
        const QString stem = CaseOfOutput(QFileInfo(name).completeBaseName());
        index.Add(QLatin1Char('"') + stem + QStringLiteral("\" ") + QString::number(lineNo));
        const QString oldTranslation = InFolder(Folder, stem + languagePart + QStringLiteral(".html"));
        if (QFileInfo::exists(oldTranslation))
            WinSys::FileDelete(oldTranslation, false);
        totalWords += pipeline.CalculateWordCount(lines, counts, name);
        ++articles;
    }
    combined.Add(GoogleHTMLTranslateFormatter::HtmlEndHeader());
    counts.Add(QStringLiteral("Total Words: ") + QString::number(totalWords));
    // cleanPath drops a trailing slash first. Without it the parent of "jobs/x/" would come out as
    // "jobs/x" instead of "jobs", and the index would land in the work folder twice.
    const QString parentIndex = InFolder(QFileInfo(QDir::cleanPath(Folder)).path(), ArticleIndexName);
    // A file that cannot be saved does not keep the others from being written. The same index goes
    // to the work folder and to its parent.
    for (const auto &[lines, file] : {std::pair<const TStringList *, QString>{&combined, combinedFile},
                                      {&index, indexFile},
                                      {&index, parentIndex},
                                      {&counts, InFolder(Folder, QStringLiteral("WordCountHTML.Txt"))}})
        if (!StrngLst::SaveToFile(*lines, file, false)) {
            LogMessage(QStringLiteral("   ***Unable to save file <") + file + QLatin1Char('>'));
            result = false;
        }
    // With three pages of which one is invalid, the files hold two articles and the result is
    // still false. It is also false when all pages were passed over.
    return result && articles > 0;
}

int DeleteWebComments(TStringList &Lines)
{
    // The lines are joined so that a comment running over several of them is found as one piece.
    // Its line ends vanish with it: "a<!--" followed by "-->b" leaves the single line "ab".
    QString text = Lines.ToQStringList().join(QLatin1Char('\n'));
    int count = 0;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = text.indexOf(QLatin1String("<!--"), from);
        if (open < 0)
            break;
        // The search starts behind the four characters of the opener, so the dashes of "<!-->" do
        // not serve as its own end.
        const qsizetype close = text.indexOf(QLatin1String("-->"), open + 4);
        if (close < 0) {
            // Without its end the opener is not a comment: it stays, and the
            // text after it is kept whole.
            LogMessage(QStringLiteral("   ***Comment without end kept at Line No. ") +
                       QString::number(text.left(open).count(QLatin1Char('\n')) + 1));
            break;
        }
        text.remove(open, close + 3 - open);
        // The text has closed up at this place, so the search goes on from the same position;
        // moving further would miss a comment that follows directly.
        from = open;
        ++count;
    }
    if (count > 0)
        Lines.SetLines(text.split(QLatin1Char('\n')));
    return count;
}

int DeleteVideoes(TStringList &Lines)
{
    int count = 0;
    int divEnd = -1;
    QString title;
    // Going upwards, divEnd is the nearest line with "</div>" at or below the current one, so a
    // block ends at the first closing tag after its start. Deleting does not shift the lines still
    // to be visited.
    for (int i = Lines.Count() - 1; i >= 0; --i) {
        const QString line = Lines[i];
        if (line.contains(QLatin1String("</div>")))
            divEnd = i;
        if (line.contains(QLatin1String("title=")))
            title = line.trimmed();
        // A block start with no closing tag below it is left alone, since its extent is unknown.
        if (!line.contains(VideoBlockStart) || divEnd < 0)
            continue;
        // Both ends count: a start at 4 and an end at 6 give 3 deletions, all at index 4 because
        // the later lines move up.
        const int deleted = divEnd - i + 1;
        for (int k = 0; k < deleted; ++k)
            Lines.Delete(i);
        LogMessage(QStringLiteral("   ***Video Deleted ") + title + QStringLiteral(" Line Delete: ") +
                   QString::number(deleted));
        ++count;
        // Both values belong to the block just removed; a block further up must find its own
        // closing tag and title.
        divEnd = -1;
        title.clear();
    }
    return count;
}

int DeleteStyleSheets(TStringList &Lines)
{
    QString text = Lines.ToQStringList().join(QLatin1Char('\n'));
    int count = 0;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = text.indexOf(QLatin1String("<style"), from, Qt::CaseInsensitive);
        if (open < 0)
            break;
        const qsizetype body = text.indexOf(QLatin1Char('>'), open);
        // The end is looked for behind the opening tag. If the tag or the element is not closed,
        // the walk stops and the rest of the text stays as it is.
        const qsizetype close = body < 0 ? -1 : text.indexOf(QLatin1String("</style>"), body, Qt::CaseInsensitive);
        if (close < 0)
            break;
        // In "<style>a</style>" body is 6 and close is 8, so one character goes and both tags
        // stay. An element that is already empty is not counted.
        if (close > body + 1) {
            text.remove(body + 1, close - body - 1);
            ++count;
        }
        // Continues right behind the opening tag. The closing tag met there does not match
        // "<style", so the same element is not found twice.
        from = body + 1;
    }
    if (count > 0)
        Lines.SetLines(text.split(QLatin1Char('\n')));
    return count;
}

void FormatWebArticle(TStringList &Lines, const QString &FileName)
{
    // Comments go first, since they may enclose the markup the later steps search for. The blank
    // lines come after these removals because the removals can leave empty lines behind.
    LogMessage(QStringLiteral("   ***Comments Deleted: ") + QString::number(DeleteWebComments(Lines)));
    // The office suite's successor writes its style sheet without the
    // comment around it that the suite wrote: it goes the same way, so that
    // no rule of it is sent as text.
    DeleteStyleSheets(Lines);
    DeleteVideoes(Lines);
    int blanks = 0;
    // Only lines of blanks are dropped. A line holding just a tab is kept and becomes "&#9;" in
    // the next loop.
    for (int i = Lines.Count() - 1; i >= 0; --i)
        if (IsBlank(Lines[i])) {
            Lines.Delete(i);
            ++blanks;
        }
    LogMessage(QStringLiteral("   ***Blank Lines Deleted: ") + QString::number(blanks));
    for (int i = 0; i < Lines.Count(); ++i) {
        QString line = Lines[i];
        line.replace(QLatin1Char('\t'), QLatin1String("&#9;"));
        line.replace(QChar(0x2013), QLatin1Char('-'));
        if (line != Lines[i])
            Lines.Put(i, line);
    }
    // Inserted last, so none of the cleaning above touches it. The name is written with its
    // extension, while the index carries the stem.
    Lines.Insert(0, QStringLiteral("<p>0123456789 \"") + FileName + QStringLiteral("\"</p>"));
}

bool IsValidHTMLFileForTranslation(const TStringList &Lines)
{
    if (IsClosedCaption())
        return true;
    const QLatin1String meta("<META NAME=\"GENERATOR\" CONTENT=\"");
    for (int i = 0; i < Lines.Count(); ++i) {
        const QString &line = Lines[i];
        // The product name must follow directly after the opening quote of CONTENT, on the same
        // line. A generator line naming another product does not end the search.
        const qsizetype at = line.indexOf(meta, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        const QStringView product = QStringView(line).mid(at + meta.size());
        if (product.startsWith(QLatin1String("OpenOffice")) || product.startsWith(QLatin1String("LibreOffice")) ||
            product.startsWith(QLatin1String("Valdrune")))
            return true;
    }
    return false;
}

bool LoadFromFileUTF8String(TStringList &Lines, const QString &FileName)
{
    Lines.Clear();
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // An almost empty file counts as read, so it is the generator test that turns it away, except
    // in closed-caption mode.
    if (file.size() <= 2)
        return true;
    const QByteArray bytes = file.readAll();
    file.close();
    // Files recognised here are read again from disk by the shared reader; the others are decoded
    // from the bytes already loaded.
    if (UniCode::IsUnicodeUTF8File(bytes))
        return StrngLst::LoadFromFileExtended(Lines, FileName);
    // "\r\n" has to be the first alternative, otherwise a pair would split twice and leave an
    // empty line between two lines.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = QString::fromUtf8(bytes).split(lineEnd);
    // A final line end produces one empty entry too many: "a\nb\n" splits into three parts and
    // must give two lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    Lines.SetLines(lines);
    return true;
}

bool IsWebArticles(const QString &ModuleAbr, const QString &Folder)
{
    // Unlike GetEnglishModuleAbr this accepts a name without a dot, which is then used whole, and
    // it logs nothing.
    const QString english = ModuleAbr.section(QLatin1Char('.'), 0, 0);
    return !english.isEmpty() && QFileInfo::exists(InFolder(Folder, english + QStringLiteral(".html"))) &&
           QFileInfo::exists(InFolder(Folder, ArticleIndexName));
}

// ---- extraction

namespace {

// The article collected, as its file holds it: without the blank lines
// around it and without the marker paragraph's closing line.
void TrimArticle(TStringList &Article)
{
    while (Article.Count() > 0 && Article[Article.Count() - 1].trimmed().isEmpty())
        Article.Delete(Article.Count() - 1);
    // This entry is dropped whatever it holds. The caller starts an article with the line after
    // its marker, so the first entry must be the rest of the marker paragraph.
    if (Article.Count() > 0)
        Article.Delete(0);
    while (Article.Count() > 0 && Article[0].trimmed().isEmpty())
        Article.Delete(0);
}

} // namespace

bool ExtractWebArticlesAfterTranslation(const QString &ModuleAbr, const QString &Folder, const QString &Language)
{
    const QString indexFile = InFolder(Folder, ArticleIndexName);
    const QString targetFile = InFolder(Folder, ModuleAbr + QStringLiteral(".html"));
    TStringList index;
    TStringList lines;
    for (const auto &[list, file] : {std::pair<TStringList *, QString>{&index, indexFile}, {&lines, targetFile}})
        if (!StrngLst::LoadFromFileExtended(*list, file)) {
            LogMessage(QStringLiteral("   ***ExtractWebArticlesAfterTranslation Translated File not found <") + file +
                       QLatin1Char('>'));
            return false;
        }
    // Two lines are cut from each end below, so at least five are needed to leave anything.
    if (lines.Count() <= 4) {
        LogMessage(QStringLiteral("   ***ExtractWebArticlesAfterTranslation HTML File corrupted <") + targetFile +
                   QStringLiteral("> Line Count=") + QString::number(lines.Count()));
        return false;
    }
    for (int k = 0; k < 2; ++k) {
        lines.Delete(0);
        lines.Delete(lines.Count() - 1);
    }
    int starts = 0;
    for (int i = 0; i < lines.Count(); ++i)
        if (IsStartOfArticle(lines[i]))
            ++starts;
    // A difference is only logged. Pairing starts at the end, so surplus names leave the first
    // ones of the index unused, while missing names end the run further down.
    if (starts != index.Count())
        LogMessage(QStringLiteral("   ***ExtractWebArticlesAfterTranslation <") + indexFile + QStringLiteral("> holds ") +
                   QString::number(index.Count()) + QStringLiteral(" names for ") + QString::number(starts) +
                   QStringLiteral(" articles"));
    const bool debugMode = LanguageTranslationTool::IsDebugMode();
    const QString suffix = QLatin1Char('.') + Language + (debugMode ? QStringLiteral(".Debug") : QString()) +
                           QStringLiteral(".html");
    TranslationHooks::THooks &pipeline = TranslationHooks::Hooks();
    bool result = true;
    int nextName = index.Count() - 1;
    TStringList article;
    // Walking backwards, the lines gather in article until its marker turns up, and inserting at 0
    // keeps them in reading order. Anything before the first marker is never saved.
    for (int i = lines.Count() - 1; i >= 0; --i) {
        if (!IsStartOfArticle(lines[i])) {
            article.Insert(0, lines[i]);
            continue;
        }
        if (nextName < 0) {
            LogMessage(QStringLiteral("   ***ExtractWebArticlesAfterTranslation Not enough file names for translated "
                                      "HTML file. File corrupted at line: ") +
                       QString::number(i + 1));
            // The articles further down in the file have already been written at this point and
            // stay on disk.
            return false;
        }
        // The name is used up even if it is refused below, so the articles before it still meet
        // their own names.
        const QString stem = DllMisc::Token(index[nextName--], 1);
        TrimArticle(article);
        if (!IsSafeArticleName(stem)) {
            LogMessage(QStringLiteral("   ***ExtractWebArticlesAfterTranslation Article name refused <") + stem +
                       QStringLiteral(">: a name may not hold a folder, \"..\" or a drive."));
            result = false;
        } else if (IsClosedCaption()) {
            if (!pipeline.ConvertHTMLToClosedCaption(article, stem, Language, Folder))
                return false;
        } else {
            const QString output = CaseOfOutput(stem + suffix);
            const QString path = InFolder(Folder, output);
            pipeline.FixOrphanPunctuation(article);
            pipeline.CheckForBalancedSpanishPunctuation(article, path);
            if (StrngLst::SaveToFile(article, path, false)) {
                LogMessage(QStringLiteral("HTML Web Article: <") + output + QStringLiteral("> at ") +
                           QString::number(i + 1));
            } else {
                LogMessage(QStringLiteral("   ***ExtractWebArticlesAfterTranslation. Save for file <") + path +
                           QStringLiteral("> failed."));
                result = false;
            }
        }
        article.Clear();
        // The line in front of a marker belongs to the marker's paragraph. Emptied here, it
        // becomes the last entry of the article before, where TrimArticle removes it.
        if (i > 0)
            lines.Put(i - 1, QString());
    }
    return result;
}

// ---- the status line

void GetArticleNameForItemNumberInitial(TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr)
{
    if (!ArticleList())
        ArticleList() = std::make_unique<TStringList>();
    // The list may still hold the articles of an earlier job, so it is emptied before the note is
    // read into it.
    ArticleList()->Clear();
    QString header;
    DLLNotes::NoteTextRead(NoteType, NotePtr, NoteNmbr, header, *ArticleList());
    // Only "name" number lines are articles; the note's own header line is not.
    for (int i = ArticleList()->Count() - 1; i >= 0; --i)
        if (!(*ArticleList())[i].trimmed().startsWith(QLatin1Char('"')))
            ArticleList()->Delete(i);
}

void SetArticleList(const QStringList &Lines)
{
    if (!ArticleList())
        ArticleList() = std::make_unique<TStringList>();
    // The lines are taken as they are; the filter for quoted names in
    // GetArticleNameForItemNumberInitial does not apply here.
    ArticleList()->SetLines(Lines);
}

QString GetArticleNameForItemNumber(int CurrentItem, int LastItem)
{
    const TStringList *list = ArticleList().get();
    if (!list || list->IsEmpty())
        return QString();
    auto number = [list](int Line, bool &Ok) { return DllMisc::Token((*list)[Line], 2).toInt(&Ok); };
    // Starts from the assumption that the last article is meant; it reaches to LastItem, and end
    // is the first item behind it.
    int article = list->Count() - 1;
    int end = LastItem + 1;
    // The entries must be in rising order of their numbers. The first one that starts after
    // CurrentItem ends the article before it, which is why the search begins with the second
    // entry.
    for (int i = 1; i < list->Count(); ++i) {
        bool ok = false;
        const int start = number(i, ok);
        if (!ok)
            return QString();
        if (start > CurrentItem) {
            article = i - 1;
            end = start;
            break;
        }
    }
    bool ok = false;
    const qint64 start = number(article, ok);
    const qint64 span = qint64(end) - start;
    if (!ok || span <= 0)
        return QString();
    // Rounds to the nearest whole percent, with an exact half going down. For articles starting at
    // 1 and 11, item 5 gives (4 * 100 + 4) / 10 = 40. The 64-bit values keep the product from
    // overflowing.
    const qint64 percent = ((qint64(CurrentItem) - start) * 100 + (span - 1) / 2) / span;
    return QLatin1Char('<') + DllMisc::Token((*list)[article], 1) + QLatin1Char(' ') + QString::number(percent) +
           QStringLiteral("%> ");
}

// Afterwards GetArticleNameForItemNumber returns an empty text until a list is set up again.
void GetArticleNameForItemNumberFinal() { ArticleList().reset(); }

} // namespace PrepareWebPagesForTranslation
