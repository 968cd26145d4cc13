// The subject index's list steps: compound and repeated descriptions
// expanded, entries sorted by key, description and place, repeated
// descriptions compressed, and the four index files formatted.
#include "builders/BmFmtNdx.h"

#include "compiler/BuildServices.h"
#include "core/DllMisc.h"
#include "platform/StringList.h"

#include <algorithm>

namespace BmFmtNdx {

namespace {

// The widths leave out the indent: a first piece gets one blank in front and later ones four, so
// output lines reach at most 41 and 40 characters.
constexpr int kFirstWidth = 40;
constexpr int kLaterWidth = 36;
const QString kLaterIndent = QStringLiteral("    ");

// Where token N begins, its opening double quote included; -1 when the
// entry has fewer tokens.
qsizetype tokenStart(const QString &text, int n)
{
    const DllMisc::TTokenSpan span = DllMisc::FindToken(text, n, DllMisc::IsTokenSeparator);
    if (span.start < 0)
        return -1;
    return span.start > 0 && text[span.start - 1] == u'"' ? span.start - 1 : span.start;
}

QString collapseBlanks(QString text)
{
    // One pass only halves a longer run (four blanks become two), so it is repeated until no
    // double blank is left.
    while (text.contains(QLatin1String("  ")))
        text.replace(QLatin1String("  "), QLatin1String(" "));
    return text;
}

bool lessAsText(const QString &a, const QString &b) { return TStringList::CompareText(a, b) < 0; }

// The wrapping of one line of index text into Output.
void wrapInto(QStringList &output, const QString &text)
{
    for (QString line : text.split(QStringLiteral("\r\n"))) {
        int width = kFirstWidth;
        bool first = true;
        while (line.size() > width) {
            // After the last blank at or before the width; a piece without a
            // blank there is cut at the width so that the wrapping ends.
            qsizetype cut = line.lastIndexOf(u' ', width);
            QString piece;
            // A blank at position 0 counts as none, since cutting there would put out an empty
            // piece.
            if (cut <= 0) {
                piece = line.left(width);
                line = line.mid(width);
            } else {
                piece = line.left(cut);
                // The blank at the cut is dropped; the line break takes its place.
                line = line.mid(cut + 1);
            }
            output << (first ? u' ' + piece : kLaterIndent + piece);
            first = false;
            width = kLaterWidth;
        }
        // The rest is put out even when it is empty, so an empty text still gives one line.
        output << (first ? u' ' + line : kLaterIndent + line);
    }
}

// Turns a stored place into the printed one. "0012.00003-4711" loses the line counter, then the
// leading zeros and those after the dot, and becomes "12.3". The place "0" from before the first
// paragraph number becomes empty.
QString displayPlace(const QString &placeToken)
{
    QString place = placeToken.section(u'-', 0, 0);
    qsizetype zeros = 0;
    while (zeros < place.size() && place[zeros] == u'0')
        ++zeros;
    place.remove(0, zeros);
    const qsizetype dot = place.indexOf(u'.');
    if (dot >= 0) {
        qsizetype end = dot + 1;
        while (end < place.size() && place[end] == u'0')
            ++end;
        place.remove(dot + 1, end - dot - 1);
    }
    return place;
}

bool save(const QStringList &lines, const QString &path) { return BuildServices::SaveToFile(lines, path); }

} // namespace

QString ExtractFullDescription(const QString &entry) { return DllMisc::Token(entry, 4).trimmed(); }

// Returns the entry up to and including the opening quote of its description: sort key, kind and
// place. A description can be appended directly to form a new entry.
QString ExtractFullKey(const QString &entry)
{
    const qsizetype start = tokenStart(entry, 4);
    if (start < 0) {
        // An empty description: the key runs to the end (the quote kept).
        return entry;
    }
    return entry.left(start + (entry[start] == u'"' ? 1 : 0));
}

// A date is a closing bracket group that starts with a digit: "Free grace (1855)" gives "(1855)",
// while "Free grace (see note)" gives nothing.
QString ExtractDescriptionDate(const QString &entry)
{
    const QString description = ExtractFullDescription(entry.trimmed());
    if (!description.endsWith(u')'))
        return QString();
    const qsizetype open = description.lastIndexOf(u'(');
    if (open < 0 || open + 1 >= description.size() || !description[open + 1].isDigit())
        return QString();
    return description.mid(open);
}

QString ExtractDescriptionWithoutDate(const QString &entry)
{
    const QString description = ExtractFullDescription(entry);
    const QString date = ExtractDescriptionDate(entry);
    // The date is the end of the description, so cutting by its length is enough.
    return description.left(description.size() - date.size()).trimmed();
}

// Splits a description at ">>" into one entry per part, and the date at the end goes to each of
// them: "Faith >> Hope (1855)" gives "Faith (1855)" and "Hope (1855)" under the same key and
// place. The entries are returned in one string, each followed by a line break.
void ExpandCompoundIndices(const QString &entry, QString &result)
{
    if (!entry.contains(QLatin1String(">>"))) {
        result = entry;
        return;
    }
    const QString key = ExtractFullKey(entry);
    const QString date = ExtractDescriptionDate(entry);
    result.clear();
    for (const QString &part : ExtractDescriptionWithoutDate(entry).split(QStringLiteral(">>")))
        result += key + (part.trimmed() + u' ' + date).trimmed() + QStringLiteral("\r\n");
}

// Needs the entries as the walk sorted them, with no closing quote. It must run before SortIndex,
// which changes the neighbours a "*" refers to and also closes the quotes.
void ExpandIndexDuplicates(QStringList &lines)
{
    // Going forward lets a run of "*" entries take the same description, as the line before has
    // already been filled in. The first entry has none before it and stays as it is. A compound
    // description is copied whole here and split in the loop below.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (ExtractFullDescription(lines[i]) != QLatin1String("*"))
            continue;
        QString line = lines[i];
        // The entry ends in the "*" itself, so one character is enough.
        line.chop(1);
        lines[i] = line + ExtractFullDescription(lines[i - 1]);
    }
    QStringList expanded;
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        QString result;
        ExpandCompoundIndices(lines[i], result);
        // The break after the last part has to go, or the split would add an empty entry.
        while (!result.isEmpty() && result.back().isSpace())
            result.chop(1);
        QStringList parts = result.split(QStringLiteral("\r\n"));
        // Both loops run backwards and prepend, which keeps the entries and their parts in order.
        for (qsizetype p = parts.size() - 1; p >= 0; --p)
            expanded.prepend(parts[p]);
    }
    lines = expanded;
}

// Forward turns "key // place description" into "key // description place", so that a plain text
// sort orders by description before place; backward restores the field order. An entry with fewer
// than three tokens is returned unchanged.
void SwapFields(const QString &text, bool forward, QString &result)
{
    // Both kinds of entry keep their key and kind ("//" or "$$") in front;
    // the description and the place change places.
    const qsizetype third = tokenStart(text, 3);
    if (third < 0) {
        result = text;
        return;
    }
    const QString head = text.left(third);
    const QString three = DllMisc::Token(text, 3);
    const QString four = DllMisc::Token(text, 4);
    // The blank before the closing quote belongs to the sort form and is taken off on the way
    // back.
    if (forward)
        result = head + u'"' + collapseBlanks(four).trimmed() + " \" \"" + three + u'"';
    else {
        QString description = three;
        while (!description.isEmpty() && description.back() == u' ')
            description.chop(1);
        // From here on an entry has a closing quote after its description, which the collected
        // entries lack.
        result = head + four + " \"" + description + u'"';
    }
}

void SortIndex(QStringList &lines)
{
    QString swapped;
    for (QString &line : lines) {
        SwapFields(line, true, swapped);
        line = swapped;
    }
    std::stable_sort(lines.begin(), lines.end(), lessAsText);
    for (QString &line : lines) {
        SwapFields(line, false, swapped);
        line = swapped;
    }
}

// Replaces a description that repeats the one before under the same key with "*", which
// FormatIndexNotes prints as the bare place. Dates are ignored in the comparison, and the repeat
// loses its own. Equal descriptions must be neighbours, so the list has to be sorted first.
void CompressIndices(QStringList &lines)
{
    QString previousKey, previousDescription;
    bool first = true;
    for (QString &line : lines) {
        const QString key = DllMisc::Token(line, 1);
        const QString description = ExtractDescriptionWithoutDate(line);
        if (first || key != previousKey || description != previousDescription) {
            first = false;
            previousKey = key;
            previousDescription = description;
            // A leading star in the first entry of a group is removed, since it would otherwise be
            // read as a repeat of something before it.
            if (description.startsWith(u'*')) {
                const qsizetype start = tokenStart(line, 4);
                const qsizetype star = line.indexOf(u'*', start < 0 ? 0 : start);
                if (star >= 0)
                    line.remove(star, 1);
            }
            continue;
        }
        const qsizetype start = tokenStart(line, 4);
        if (start >= 0)
            line = line.left(start + (line[start] == u'"' ? 1 : 0)) + u'*';
    }
}

void FormatIndexNote(QStringList &output, const QString &text)
{
    QString line = text;
    // Each pass takes one blank away, so the loop goes on until none stands before a comma or
    // colon.
    while (line.contains(QLatin1String(" ,")) || line.contains(QLatin1String(" :"))) {
        line.replace(QLatin1String(" ,"), QLatin1String(","));
        line.replace(QLatin1String(" :"), QLatin1String(":"));
    }
    line = line.trimmed();
    if (line.endsWith(u';') || line.endsWith(u','))
        line.chop(1);
    // The text ends at the first star. In a "See" entry this also cuts off the place: "Grace, See
    // Free Grace*, 12" is printed as "Grace, See Free Grace".
    const qsizetype star = line.indexOf(u'*');
    if (star >= 0)
        line = line.left(star);
    wrapInto(output, line);
}

// Subject entries are put out at once as lines of their own, while the reference entries of a key
// are gathered in one pending line such as "Grace: Free gift 3; 7;", which is put out when the key
// changes. Entries of one key must therefore be neighbours.
bool FormatIndexNotes(const QStringList &entries, const QString &folder)
{
    QStringList formatted, keys, keyList;
    QString previousKey, pending;
    QChar separator = u',';
    int unprocessed = 0;
    // Compares with the previous key, so it has to be called before previousKey is updated. The
    // first key also gets a break, as the previous one is still empty.
    auto letterBreak = [&](const QString &key) {
        if (key.left(1) != previousKey.left(1))
            formatted << QStringLiteral(" \\&");
    };
    for (const QString &entry : entries) {
        QString sortKey = DllMisc::Token(entry, 1);
        // Removes "%" with its two digits and then the padding. "Grace 1" and "Grace 2" both
        // become "Grace": the number orders the entries but does not split the group.
        const QString key = sortKey.left(std::max<qsizetype>(0, sortKey.size() - 3)).trimmed();
        const QString place = displayPlace(DllMisc::Token(entry, 3));
        const QString description = DllMisc::Token(entry, 4);
        if (DllMisc::Token(entry, 2) != QLatin1String("//")) {
            if (key != previousKey) {
                // The open line of the former key must be out before the letter break and the new
                // text.
                if (!pending.isEmpty())
                    FormatIndexNote(formatted, pending);
                pending.clear();
                letterBreak(key);
                previousKey = key;
            }
            FormatIndexNote(formatted, "\\&" + description + ", " + place);
            continue;
        }
        if (key != previousKey) {
            const QStringList words = key.split(u' ', Qt::SkipEmptyParts);
            // Suggests a "See" marker for each word after the first: the key "Free Grace" gives
            // "&&& Grace * , See Free Grace*".
            for (qsizetype w = 1; w < words.size(); ++w)
                keys << "&&& " + words[w] + " * , See " + key + u'*';
            if (!pending.isEmpty())
                FormatIndexNote(formatted, pending);
            letterBreak(key);
            keyList << key;
            previousKey = key;
            pending = "\\&" + key + u':';
        }
        if (!description.isEmpty() && description != QLatin1String("*")) {
            separator = u';';
            if (description.contains(QLatin1String("ToDo")))
                ++unprocessed;
            pending += u' ' + description + u' ' + place + separator;
        } else {
            // A repeated or empty description adds just its place, but only the empty one counts
            // as unprocessed.
            pending += u' ' + place + separator;
            if (description.isEmpty())
                ++unprocessed;
        }
    }
    if (!pending.isEmpty()) {
        // The pending line ends in a separator, which has no place after the last reference.
        pending.chop(1);
        FormatIndexNote(formatted, pending);
    }
    const QString counts = "Count = " + QString::number(entries.size()) + ", Keys = " + QString::number(keyList.size());
    formatted << QString();
    if (unprocessed == 0)
        formatted << u' ' + counts;
    else
        formatted << counts + ", Unprocessed: " + QString::number(unprocessed)
                         + ", Yet to do: " + QString::number(unprocessed * 100 / std::max<qsizetype>(1, entries.size()))
                         + u'%';

    std::stable_sort(keys.begin(), keys.end(), lessAsText);
    // Repeats must go before the numbers are added, because those make every line different.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const qsizetype star = keys[i].indexOf(u'*');
        // The number goes before the first star, as in "&&& Grace 100 * , See Free Grace*";
        // DoIndexNoteText drops it again when such a marker is read.
        keys[i].insert(star, QString::number(i + 100) + u' ');
    }
    bool saved = save(formatted, folder + "Index.Fmt");
    // The save stands before "&& saved", so the remaining files are written even after one has
    // failed.
    saved = save(keys, folder + "Keys.fmt") && saved;
    saved = save(keyList, folder + "KeyList.fmt") && saved;
    return saved;
}

// Builds one group for each run of pairs with the same first name, like "Grace !!<=> Mercy,
// Favour", and wraps it as one text. The pairs must come sorted, or a name would get several
// groups and be counted more than once.
bool FormatAliasList(const QStringList &aliasPairs, const QString &folder)
{
    QStringList formatted;
    int names = 0;
    QString name, line;
    auto flush = [&] {
        if (line.isEmpty())
            return;
        line.chop(1);   // the last ","
        wrapInto(formatted, line.trimmed());
        line.clear();
    };
    for (const QString &pair : aliasPairs) {
        const QString first = DllMisc::Token(pair, 1);
        if (line.isEmpty() || first != name) {
            flush();
            name = first;
            ++names;
            line = "\\&" + name + " !!<=>";
        }
        line += u' ' + DllMisc::Token(pair, 2) + u',';
    }
    flush();
    // The alias count is the number of pairs, so it includes both directions of a relation.
    formatted << QString()
              << " Alias Count = " + QString::number(aliasPairs.size()) + ", Names = " + QString::number(names);
    return save(formatted, folder + "Alias.Fmt");
}

// Expanding needs the order and open quotes of the collected entries, and compressing needs equal
// descriptions side by side, so these steps cannot change places. The entries are taken by value,
// which leaves the caller's list as it was for its count.
bool WriteIndexFiles(QStringList entries, const QStringList &aliasPairs, const QString &folder)
{
    ExpandIndexDuplicates(entries);
    SortIndex(entries);
    CompressIndices(entries);
    const bool index = FormatIndexNotes(entries, folder);
    // The alias file is written first in this expression, so it is produced even when the index
    // could not be saved.
    return FormatAliasList(aliasPairs, folder) && index;
}

} // namespace BmFmtNdx
