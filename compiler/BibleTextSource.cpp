/*
 * Turns a plain text Bible into the files a module compile reads. The whole text is first parsed
 * into books, each gathering finished "chapter:verse text" lines in the order read. Nothing is
 * written until the abbreviation has been accepted, the parse has succeeded and the number of
 * books agrees with the built-in Bible set. Then come the book files, the definition and the
 * notice, and the first failure ends the work with its reason in the result.
 */
#include "compiler/BibleTextSource.h"

#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "engine/BookTables.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace BibleTextSource {

namespace {

struct TBook {
    QString name;
    QStringList lines;
};

// True for a token without a letter or digit whose first character is not exempt. Only that first
// character is compared with the exempt list, so "," and ";" qualify, while "(," does not.
bool isStandingPunctuation(const QString &token)
{
    static const QString exempt = QStringLiteral("’-[]:.—({<\"'");
    if (token.isEmpty() || exempt.contains(token[0]))
        return false;
    for (QChar c : token)
        if (c.isLetterOrNumber())
            return false;
    return true;
}

bool parseText(const QString &textFile, QList<TBook> &books, QString &error)
{
    QStringList lines;
    if (!BuildServices::LoadSourceFile(lines, textFile, error))
        return false;
    // A heading starts in the first column and a verse line with white space, so no line can match
    // both. The greedy name leaves just the last number to the chapter: "1 John 3" gives the book
    // "1 John" and chapter 3.
    static const QRegularExpression heading(QStringLiteral("^(\\S.*) (\\d+)$"));
    static const QRegularExpression verseLine(QStringLiteral("^\\s+(\\d+) (.*)$"));
    int chapter = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.trimmed().isEmpty())
            continue;
        if (const auto h = heading.match(line); h.hasMatch()) {
            // A new book begins only when the name differs from the last one, so "Genesis 1" and
            // "Genesis 2" fill the same entry. A name that comes back after another book makes a
            // second entry, which raises the count checked by WriteModuleSource.
            if (books.isEmpty() || books.last().name != h.captured(1))
                books.append(TBook{h.captured(1), {}});
            chapter = h.captured(2).toInt();
            continue;
        }
        // A verse before the first heading is refused as well, since there is no book to put it
        // in.
        const auto v = verseLine.match(line);
        if (!v.hasMatch() || books.isEmpty()) {
            error = textFile + " line " + QString::number(i + 1) + ": neither a heading nor a verse";
            return false;
        }
        books.last().lines << SourceLine(chapter, v.captured(1).toInt(), v.captured(2));
    }
    return true;
}

bool writeLines(const QString &path, const QStringList &lines, QString &error)
{
    if (!BuildServices::SaveToFile(lines, path)) {
        error = "Unable to write " + path;
        return false;
    }
    return true;
}

QStringList definition(const QString &abbreviation, const QString &title)
{
    return {
        "* Bible module made from a plain Bible text",
        "ModuleTitle \"" + (title.isEmpty() ? abbreviation : title) + "\"",
        "ModuleShortTitle \"" + abbreviation + "\"",
        "ModuleCode Bible",
        "LanguageCode English",
        "* Words such as MeribahKadesh are two words joined",
        "MixedCaseTokens",
    };
}

} // namespace

QString SourceLine(int chapter, int verse, const QString &text)
{
    // Runs of blanks collapse here, because empty parts are skipped and the tokens are joined with
    // one blank. For chapter 3, verse 2, "Selah  ; and" becomes "3:2 Selah !!; and".
    QStringList tokens = text.split(u' ', Qt::SkipEmptyParts);
    for (QString &token : tokens)
        if (isStandingPunctuation(token))
            token.prepend(QLatin1String("!!"));
    return QString::number(chapter) + ":" + QString::number(verse) + " " + tokens.join(u' ');
}

bool IsValidModuleAbbreviation(const QString &abbreviation)
{
    // The compile takes the module name as the first blank-separated token of
    // its parameters and names files with it; the .Def reader ends a line at "*".
    if (abbreviation.isEmpty())
        return false;
    for (QChar c : abbreviation)
        if (!(c.isLetterOrNumber() || c == u'-' || c == u'_'))
            return false;
    return true;
}

TResult WriteModuleSource(const QString &textFile, const QString &abbreviation, const QString &outFolder,
                          const QString &title)
{
    TResult result;
    if (!IsValidModuleAbbreviation(abbreviation)) {
        result.Error = "Invalid module abbreviation \"" + abbreviation + "\": " + kAbbreviationRule;
        return result;
    }
    QList<TBook> books;
    if (!parseText(textFile, books, result.Error))
        return result;
    // Books are matched to the built-in set by position alone; the names in the headings are not
    // compared. The text must therefore list its books in the set's order, or a book is saved
    // under another's abbreviation.
    const TBuiltInBookSet &bible = BookTables::BibleSet();
    if (books.size() != bible.TotalBooks()) {
        result.Error = textFile + " holds " + QString::number(books.size()) + " books, not "
            + QString::number(bible.TotalBooks());
        return result;
    }
    if (!QDir().mkpath(outFolder)) {
        result.Error = "Unable to create " + outFolder;
        return result;
    }
    const QString folder = outFolder.endsWith(u'/') ? outFolder : outFolder + u'/';
    // A failure here leaves the files already written in the folder, and Verses then counts just
    // the books that were saved.
    for (int book = 0; book < books.size(); ++book) {
        if (!writeLines(folder + bible.Abbreviations[book], books[book].lines, result.Error))
            return result;
        result.Verses += books[book].lines.size();
    }
    if (!writeLines(folder + abbreviation + ".Def", definition(abbreviation, title), result.Error))
        return result;
    // The notice a compiled module carries; the compiler copies it into the module.
    if (!writeLines(folder + "Copyrite.Dat", {title.isEmpty() ? abbreviation : title}, result.Error))
        return result;
    // Books and Ok are set last, so Ok is true only when every file has been written.
    result.Books = books.size();
    result.Ok = true;
    return result;
}

} // namespace BibleTextSource
