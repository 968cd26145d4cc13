/*
 * Turns the text lines kept beside a module into a TVersionExt and back. ParseLines walks a
 * LineReader once from front to back, so the order of its calls is the format, and ToLines must
 * append in that same order. A list is stored as a line with its count, then one line for each
 * entry. Input that breaks these rules throws TVersionExtError, and by then the fields read
 * earlier are already assigned in the caller's record.
 */
#include "engine/VersionExt.h"

#include <limits>



namespace {

// A decimal number as QString::toInt reads one in base 10 (an optional sign,
// then digits); false for anything else or a value outside int. A module's
// lists of chapters and verses are read number by number.
bool ParseDecimal(QStringView text, int &value)
{
    qsizetype at = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+'))
        ++at;
    if (at == text.size())
        return false;
    qint64 number = 0;
    for (; at < text.size(); ++at) {
        const char16_t c = text[at].unicode();
        if (c < u'0' || c > u'9')
            return false;
        number = number * 10 + (c - u'0');
        // Tested after each digit, so the 64-bit sum cannot overflow however long the text is. The
        // one extra value let through, 2147483648, is needed for "-2147483648", which gets its
        // sign only after the loop.
        if (number > qint64(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    if (negative)
        number = -number;
    // Without a minus sign 2147483648 passes the loop and is refused here.
    if (number > std::numeric_limits<int>::max())
        return false;
    value = int(number);
    return true;
}

// Hands out the lines in order and counts from 1 in its error texts. It keeps a reference to the
// list, which must outlive the reader.
class LineReader {
public:
    explicit LineReader(const QStringList &lines) : lines_(lines) {}

    QString Next(const char *what)
    {
        if (next_ >= lines_.size())
            throw TVersionExtError(QStringLiteral("line %1 (%2) is missing").arg(next_ + 1).arg(what).toStdString());
        return lines_[next_++];
    }

    int Number(const char *what)
    {
        // Taken before Next moves on, so that the error names the line that was read and not the
        // one after it.
        const int lineNumber = next_ + 1;
        const QString text = Next(what).trimmed();
        int value = 0;
        if (!ParseDecimal(text, value))
            throw TVersionExtError(
                QStringLiteral("line %1 (%2) is not a number: \"%3\"").arg(lineNumber).arg(what, text).toStdString());
        return value;
    }

    // A count must be non-negative and no larger than the lines that remain,
    // so that a damaged count cannot make us size an array from garbage.
    int Count(const char *what)
    {
        const int lineNumber = next_ + 1;
        const int count = Number(what);
        // The count line itself is already consumed here. A "3" followed by only two lines gives
        // Remaining() 2 and throws.
        if (count < 0 || count > Remaining())
            throw TVersionExtError(
                QStringLiteral("line %1 (%2) gives %3 entries where %4 lines remain").arg(lineNumber).arg(what).arg(count).arg(Remaining()).toStdString());
        return count;
    }

    QStringList Strings(const char *what)
    {
        const int count = Count(what);
        QStringList values;
        values.reserve(count);
        for (int i = 0; i < count; ++i)
            values << Next(what);
        return values;
    }

    QList<int> Numbers(const char *what)
    {
        const int count = Count(what);
        QList<int> values;
        values.reserve(count);
        for (int i = 0; i < count; ++i)
            values << Number(what);
        return values;
    }

    int Remaining() const { return int(lines_.size()) - next_; }

private:
    const QStringList &lines_;
    int next_ = 0;
};

void AppendStrings(QStringList &lines, const QStringList &values)
{
    lines << QString::number(values.size());
    lines << values;
}

void AppendNumbers(QStringList &lines, const QList<int> &values)
{
    lines << QString::number(values.size());
    for (int value : values)
        lines << QString::number(value);
}

} // namespace

namespace VersionExt {

void ParseLines(const QStringList &lines, TVersionExt &ext, QString &categoryText)
{
    LineReader in(lines);
    ext.ModuleAbr = in.Next("abbreviation");
    ext.AssociatedBibleVersion = in.Next("associated Bible");
    ext.ModuleTitle = in.Next("title").trimmed();
    ext.Author = in.Next("author").trimmed();
    ext.CopyrightHolder = in.Next("copyright holder");
    ext.Creator = in.Next("creator");
    ext.CreationDatePlace = in.Next("creation date and place");
    // Read with Number and not Count, because all categories share one line: a count of 5 is still
    // followed by a single line. Zero or a negative count means that no category line follows.
    const int categoryCount = in.Number("category count");
    categoryText = categoryCount > 0 ? in.Next("categories") : QString();
    ext.Books = in.Strings("book names");
    ext.BookAbr = in.Strings("book abbreviations");
    ext.BookIndex = in.Numbers("book index");
    ext.BookChapterIndex = in.Numbers("book chapter index");
    ext.VersesPerChapter = in.Numbers("verses per chapter");
    // The font group is all or nothing: no lines left is accepted, one or two throw, and lines
    // after the third are ignored.
    if (in.Remaining() > 0) {
        if (in.Remaining() < 3)
            throw TVersionExtError("the font group is incomplete");
        ext.FontName = in.Next("font name");
        // The style is read only to step over its line; ToLines writes "Default" in its place.
        in.Next("font style");
        ext.FixedFontName = in.Next("fixed font name");
    }
}

QStringList ToLines(const TVersionExt &ext, const QString &categoryText, int categoryCount)
{
    QStringList lines;
    lines << ext.ModuleAbr << ext.AssociatedBibleVersion << ext.ModuleTitle << ext.Author << ext.CopyrightHolder
          << ext.Creator << ext.CreationDatePlace;
    // The category line is left out when the count is 0, as ParseLines then expects the book names
    // next.
    lines << QString::number(categoryCount);
    if (categoryCount > 0)
        lines << categoryText;
    AppendStrings(lines, ext.Books);
    AppendStrings(lines, ext.BookAbr);
    AppendNumbers(lines, ext.BookIndex);
    AppendNumbers(lines, ext.BookChapterIndex);
    AppendNumbers(lines, ext.VersesPerChapter);
    lines << ext.FontName << QStringLiteral("Default") << ext.FixedFontName;
    return lines;
}

} // namespace VersionExt
