/*
 * Finds quoted verse set one line to a paragraph and rewrites it as a poetry block.
 * CreatePoetryFormat walks the lines once, asking blockEnd at each index whether a block begins
 * there. Lines outside a block are copied to a new list, and FormatPoetry appends each block to
 * that same list. The input stays untouched until the walk is over, so its indexes remain valid
 * throughout.
 */
#include "builders/Html2kyvPoetry.h"

#include "builders/Html2kyvPrepare.h"

namespace Html2kyv {

namespace {

const QString kOpenQuote = QStringLiteral("\u201C");
const QString kCloseQuote = QStringLiteral("\u201D");

bool opensQuote(const QString &line) { return line.trimmed().startsWith(kOpenQuote); }

bool closesQuote(const QString &line)
{
    // The mark may stand anywhere in the last word, so a point or a note sign after it still
    // closes the block.
    const QString text = line.trimmed();
    const qsizetype blank = text.lastIndexOf(u' ');
    return text.mid(blank + 1).contains(kCloseQuote);
}

// The last line of the poetry block that begins at Candidate, or -1.
int blockEnd(const TStringList &lines, int candidate)
{
    if (!opensQuote(lines[candidate]) || !IsLineBlank(lines, candidate - 1) || !IsLineBlank(lines, candidate + 1))
        return -1;
    // Even distances from Candidate must hold text and odd ones must be blank; the first breach
    // means there is no block here.
    for (int i = candidate; i < lines.Count(); ++i) {
        const bool oddDistance = (i - candidate) % 2 == 1;
        if (oddDistance) {
            if (!IsLineBlank(lines, i))
                return -1;
            continue;
        }
        if (IsLineBlank(lines, i))
            return -1;
        if (closesQuote(lines[i])) {
            if (!IsLineBlank(lines, i + 1))
                return -1;
            // One quoted paragraph alone is prose.
            return i > candidate ? i : -1;
        }
    }
    return -1;
}

} // namespace

void FormatPoetry(const TStringList &lines, QStringList &output, int first, int last)
{
    if (first == 0)
        output.prepend(QStringLiteral("\\="));
    else if (output.isEmpty())
        output << QStringLiteral("\\=");
    else
        output.last() = QStringLiteral("\\=");
    for (int i = first; i <= last; i += 2) {
        QString text = lines[i].trimmed();
        if (i == first)
            text.remove(kOpenQuote);
        if (i == last)
            text.remove(kCloseQuote);
        output << QStringLiteral("   ") + text;
    }
    if (last != lines.Count() - 1)
        output << QStringLiteral("\\+");
}

void CreatePoetryFormat(TStringList &lines)
{
    QStringList output;
    bool formatted = false;
    int i = 0;
    while (i < lines.Count()) {
        const int last = blockEnd(lines, i);
        if (last < 0) {
            output << lines[i];
            ++i;
            continue;
        }
        FormatPoetry(lines, output, i, last);
        formatted = true;
        i = last + 2;
    }
    if (formatted)
        lines.SetLines(output);
}

} // namespace Html2kyv
