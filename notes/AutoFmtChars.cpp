/*
 * Rewrites note text pass by pass, looking for two-character codes that start with a backslash,
 * braces around footnotes, quotes and punctuation. Some passes take one string and return a
 * changed copy; others change the lines of a list in place, two of them by joining the lines first
 * so that a span may cross line ends. Several passes swap sequences that must survive for
 * placeholder characters, do their replacements, and swap them back, so those steps have to stay
 * in that order. The passes keep nothing between calls except constant tables built on first use.
 */
#include "notes/AutoFmtChars.h"

#include "compiler/BMBldMod.h"
#include "core/CommonMarkup.h"
#include "core/NeighbourServices.h"
#include "core/UniCodeMarkup.h"
#include "notes/AutoFmtHooks.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"
#include "search/GrkHebText.h"

#include <array>
#include <utility>

namespace AutoFmt {

namespace {

// Only decides whether a status message is logged; longer texts are still formatted in full.
constexpr qsizetype LongText = 30000;

const QString Italic = QStringLiteral("\\@");

bool IsAlphaNumeric(QChar c) { return c.isLetterOrNumber(); }

void LogWhenLong(const QString &Text, const QString &Status)
{
    if (Text.size() > LongText)
        AutoFmtHooks.StatusLog(Status);
}

// The replacement table of FormatOrphans, applied row by row in this order.
// U+0001 holds a protected "!!" for the rows between.
const std::array<std::pair<const char16_t *, const char16_t *>, 68> &OrphanRows()
{
    // Each row runs over the whole text and sees the results of the rows before it, so moving a
    // row can change the outcome. For example "Go !" becomes "Go!", but "Go !!" keeps its blank:
    // "!!" is already U+0001 twice when the " !" row runs, and is turned back by the row after it.
    static const std::array<std::pair<const char16_t *, const char16_t *>, 68> rows = {{
        {u"!.", u"!"},         {u"?.", u"?"},         {u";.", u";"},         {u";,", u";"},
        {u" ,", u","},         {u" .", u"."},         {u" ?", u"?"},         {u" ;", u";"},
        {u" :", u":"},         {u"!!", u"\u0001\u0001"}, {u" !", u"!"},      {u"\u0001\u0001", u"!!"},
        {u"( ", u"("},         {u" )", u")"},         {u"{ ", u"{"},         {u" }", u"}"},
        {u" \u2014 ", u"\u2014"}, {u" \u2014", u"\u2014"}, {u"\u2014 ", u"\u2014"}, {u"\\@\u2014\\@", u"\u2014"},
        {u"\\@-\\@", u"-"},    {u"\\@.\\@", u"."},    {u"\\@,\\@", u","},    {u"\\@.\\@", u"."},
        {u"\". ", u".\" "},    {u"\"! ", u"!\" "},    {u"!.", u"!"},         {u"?.", u"?"},
        {u";.", u";"},         {u"# ", u"#"},         {u"}-", u"} -"},       {u"\u2018s ", u"\u2019s "},
        {u" AE", u" Ae"},      {u"\u2026.", u"\u2026"}, {u" \u2026", u"\u2026"}, {u"\u2026 ", u"\u2026"},
        {u"\\\\0 ", u"\\\\O "}, {u"\"\"", u"\u2018"},  {u" \\]", u"\\]"},     {u",,", u","},
        {u"\u00AB ", u"\u00AB"}, {u" \u00BB", u"\u00BB"}, {u" \u2018\u2019", u" \u201C"}, {u"\u00AD", u""},
        {u"(#", u"("},         {u" {} ", u""},        {u"\\\\#/ ", u"\\\\#/"}, {u"A. V ", u"A. V. "},
        {u"\u2014\u201D", u"\u2014\u201C"}, {u"\u201C\u2014", u"\u201D\u2014"}, {u"\u201D\u2019", u"\u2019\u201D"},
        {u"\u2014\u201C ", u"\u2014\u201D "}, {u" \u201D\u2014", u" \u201C\u2014"}, {u"\"\u201D", u"\u2019\u201D"},
        {u"\u2014\u2018\u2019", u"\u2014\u201C"}, {u"\u2019\u201C", u"\u2019\u201D "}, {u"\u201C\u2019", u"\u201C\u2018"},
        {u"\u201C\u2018Tw", u"\u201C\u2019Tw"}, {u" \u201C ", u" \u201C"}, {u" \u2019 ", u" \u2019"},
        {u"\u201C \u2018", u"\u201C\u2018"}, {u"\u2019 \u201D", u"\u2019\u201D"}, {u"\\@\u2019", u"\\@\u2018"},
        {u"\u2014\u2019", u"\u2014\u2018"}, {u"[ ", u"["}, {u" ]", u"]"},     {u"\u2018)", u"\u2019)"},
        {u"(\u2019", u"(\u2018"},
    }};
    return rows;
}

// Texts that a row of the table would break, each held by characters that
// text never holds while the rows run.
struct TProtection {
    QString Text;
    // Must not occur in the text or match a row of the table, or the way back to Text would be
    // lost or would hit the wrong place.
    QString Held;
};
const std::array<TProtection, 4> &OrphanProtections()
{
    // Without the first entry the row for ";." would take the full stop after a "\;" code, and the
    // "!" rows would do the same to "\!". The last entry keeps an opening quote before a word such
    // as "s" from becoming an apostrophe through the row that turns U+2018, "s", blank into
    // U+2019, "s", blank.
    static const std::array<TProtection, 4> protections = {{
        {QStringLiteral("\\;"), QString(2, QChar(0x0004))},
        {QStringLiteral("\\!"), QString(2, QChar(0xFF01))},
        {QString(QChar(0x2026)), QString(3, QChar(0x0002))},
        {QStringLiteral(" \u2018s"), QStringLiteral(" \u2018") + QChar(0x0000)},
    }};
    return protections;
}

QString Replaced(QString Text, QStringView Old, QStringView New)
{
    Text.replace(Old.toString(), New.toString());
    return Text;
}

} // namespace

const QString &BoldCode()
{
    // The escaped literal is two backslash characters at run time, so code that walks the text has
    // to step over both.
    static const QString code = QStringLiteral("\\\\");
    return code;
}

const QString &LinkStartCode()
{
    // Three characters, the bold code and "#". A link start therefore also matches a search for
    // the bold code, and a plain bold code ends the link.
    static const QString code = QStringLiteral("\\\\#");
    return code;
}

// Empty or all-blank text gives an empty string. Only the blank separates, so a tab or line break
// stays inside the word.
QString FirstWordOf(const QString &Text) { return Text.split(u' ', Qt::SkipEmptyParts).value(0); }

const QStringList &PairedCodes()
{
    static const QStringList codes = {BoldCode(),
                                      Italic,
                                      QStringLiteral("\\%"),
                                      QStringLiteral("\\_"),
                                      QStringLiteral("\\~"),
                                      QStringLiteral("\\^"),
                                      QStringLiteral("\\;"),
                                      QStringLiteral("\\!"),
                                      QStringLiteral("\\$")};
    return codes;
}

QString JoinLines(const TStringList &Lines) { return Lines.ToQStringList().join(QLatin1Char('\n')); }

// An empty text splits into one empty line, not into no lines.
void SplitLines(TStringList &Lines, const QString &Text) { Lines.SetLines(Text.split(QLatin1Char('\n'))); }

// ------------------------------------------------------------------ quotes

bool FormatDOSNotePunctation(TStringList &Lines)
{
    QString text = JoinLines(Lines);
    // One typographic opening quote is taken as the sign that the note is already converted, and
    // it is left as it is, before the straight quotes are even counted.
    if (text.contains(QChar(0x201C)))
        return true;
    // The count covers the whole note, including quotes in footnotes and bold text that the loop
    // below leaves straight.
    if (text.count(QLatin1Char('"')) % 2 != 0) {
        Platform::TDialogRequest request;
        request.Type = Platform::TDialogType::Error;
        request.Text = QStringLiteral("***Odd number of \"s in note.");
        Platform::Dialogs().Show(request);
        return false;
    }
    QChar opening(0x201C), closing(0x201D);
    // Typographic single quotes mean that they are the outer level here: they become double quotes
    // and the straight ones become the inner singles. So ‘He said "go"’ turns into “He said ‘go’”.
    // The third replacement gives a possessive such as John’s its apostrophe back.
    if (text.contains(QChar(0x2018))) {
        text.replace(QChar(0x2018), QChar(0x201C));
        text.replace(QChar(0x2019), QChar(0x201D));
        text.replace(QStringLiteral("\u201Ds"), QStringLiteral("\u2019s"));
        opening = QChar(0x2018);
        closing = QChar(0x2019);
    }
    bool inFootnote = false;
    int boldCodes = 0;
    // Counts converted quotes over the whole note, not per line, so a quotation may run over
    // several lines: even counts open, odd counts close.
    int quotes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'{')
            inFootnote = true;
        else if (c == u'}')
            inFootnote = false;
        else if (c == u'\\' && i + 1 < text.size() && text[i + 1] == u'\\') {
            ++boldCodes;
            // Steps over the second backslash, so that four in a row count as two codes and not
            // three. An odd count means the walk is inside bold text.
            ++i;
        } else if (c == u'"' && !inFootnote && boldCodes % 2 == 0)
            text[i] = (quotes++ % 2 == 0) ? opening : closing;
    }
    SplitLines(Lines, text);
    return true;
}

// ------------------------------------------------------------------ italics

QString AutoFormatItalics(const QString &Text)
{
    // Example: "\@(word),\@ next" becomes "(\@word\@), next". The bracket is written before the
    // opening code, and the closing code is put back behind the last letter of the span.
    QString out;
    out.reserve(Text.size() + 2);
    bool open = false;
    qsizetype spanStart = 0; // in Out, just after the opening code
    qsizetype i = 0;
    while (i < Text.size()) {
        if (Text.mid(i, 2) != Italic) {
            out += Text[i++];
            continue;
        }
        i += 2;
        if (!open) {
            // What lies between the code and the span's first letter or digit
            // goes in front of the code.
            while (i < Text.size() && !IsAlphaNumeric(Text[i]) && Text.mid(i, 2) != Italic)
                out += Text[i++];
            out += Italic;
            spanStart = out.size();
            open = true;
        } else {
            qsizetype at = out.size();
            // Stopping at spanStart keeps the closing code behind its own opening code when the
            // span holds no letter or digit; "\@ \@" gives " \@\@".
            while (at > spanStart && !IsAlphaNumeric(out[at - 1]))
                --at;
            out.insert(at, Italic);
            open = false;
        }
    }
    // A span still open at the end of the text is closed here by the same rule, so the result has
    // its codes in pairs.
    if (open) {
        qsizetype at = out.size();
        while (at > spanStart && !IsAlphaNumeric(out[at - 1]))
            --at;
        out.insert(at, Italic);
    }
    return out;
}

// ------------------------------------------------------------------ small caps

void FormatSmallCaps(TStringList &Lines)
{
    // Abbreviations that stay upper case inside small text, held by
    // placeholders of their own while the line is walked.
    static const std::array<std::pair<QString, QString>, 6> kept = {{
        {QStringLiteral("CDD"), QStringLiteral("C1") + QChar(0x0001)},
        {QStringLiteral("CHU"), QStringLiteral("C2") + QChar(0x0001)},
        {QStringLiteral("GDD"), QStringLiteral("G3") + QChar(0x0001)},
        {QStringLiteral("HDD"), QStringLiteral("H4") + QChar(0x0001)},
        {QStringLiteral("Vv."), QStringLiteral("$1") + QChar(0x0001)},
        {QStringLiteral("V."), QStringLiteral("$2") + QChar(0x0001)},
    }};
    // Besides blanks, brackets and digits this holds the second character of each paired code, so
    // a capital right after a code counts as a word start.
    static const QString wordStarts = QStringLiteral(" !\"#$%(-0123456789;@[\\^_~");
    // Declared outside the line loop because a small span may begin on one line and end on a later
    // one.
    bool small = false;
    for (int row = 0; row < Lines.Count(); ++row) {
        QString line = Lines[row];
        for (const auto &[text, held] : kept)
            line.replace(text, held);
        // The neighbour test reads this copy, so a capital that has just been lowered still counts
        // as one. "McDonald" becomes "Mcdonald", while "LORD" stays, because each later capital
        // follows another. Lowering replaces one character by one, so the index fits both strings.
        const QString original = line;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line[i] == u'\\') {
                if (i + 1 < line.size() && line[i + 1] == u'!')
                    small = !small;
                // Skips the code's second character, so that it is not read as text or as the
                // start of another code.
                ++i;
                continue;
            }
            if (!small || !line[i].isUpper() || i == 0)
                continue;
            const QChar before = original[i - 1];
            if (!wordStarts.contains(before) && !before.isUpper())
                line[i] = line[i].toLower();
        }
        for (const auto &[text, held] : kept)
            line.replace(held, text);
        Lines.Put(row, line);
    }
}

// ------------------------------------------------------------------ orphans

QString FormatZeros(const QString &Text)
{
    QString text = Text;
    // The bounds leave a zero at the very start or end alone, since it has no blank on both sides.
    // "a 0 b" becomes "a O b".
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        if (text[i] != u'0' || text[i - 1] != u' ' || text[i + 1] != u' ')
            continue;
        // A zero after "$$$" and one blank is a real number and stays a digit.
        if (i >= 4 && text.mid(i - 4, 3) == QLatin1String("$$$"))
            continue;
        text[i] = u'O';
    }
    return text;
}

QString FormatOrphans(const QString &Text)
{
    LogWhenLong(Text, QStringLiteral("Formatting Orphans"));
    // Runs before the table, and its counterpart GreekAccentUnformat is the last step, so the
    // rules between them all work on the converted form.
    QString text = GrkHebText::GreekAccentFormat(FormatZeros(Text));
    for (const TProtection &p : OrphanProtections())
        text.replace(p.Text, p.Held);
    // Lets rows that end in a blank match at the end of the text too: a final quote and full stop
    // become full stop and quote. The loop after the table takes the blank off again, with any
    // other white space at the end.
    text += u' ';
    for (const auto &[from, to] : OrphanRows())
        text = Replaced(std::move(text), QStringView(from), QStringView(to));
    if (Services::ShellQueries.AutoFormatVerseStyleToEnglish() == vsEnglish)
        text = UniCode::StandardEnglishPunctuation(text);
    // Has to come after the last replacement that could harm a protected text, and before the code
    // rules below, which look for the real "\;" and "\!".
    for (const TProtection &p : OrphanProtections())
        text.replace(p.Held, p.Text);
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    // Round brackets directly around a footnote are dropped, so "({note})" becomes "{note}". Both
    // halves must occur somewhere in the text before either is touched.
    if (text.contains(QLatin1String("({")) && text.contains(QLatin1String("})"))) {
        text.replace(QStringLiteral("({"), QStringLiteral("{"));
        text.replace(QStringLiteral("})"), QStringLiteral("}"));
    }
    // Two neighbouring links, apart by a blank or by "; ", become one link.
    text.replace(QStringLiteral("\\\\ \\\\#"), QStringLiteral(" "));
    // Taking out the first link's end and the second link's start joins them: "\\#Joh 1:1\\;
    // \\#Joh 2:1\\" becomes "\\#Joh 1:1 Joh 2:1\\".
    text.replace(QStringLiteral("\\\\; \\\\#"), QStringLiteral(" "));
    for (const QString &code : PairedCodes()) {
        // A code with blanks on both sides is taken as an opening one and pulled to the word after
        // it. At the end of the text no word follows, so there the blank before the code goes
        // instead.
        text.replace(u' ' + code + u' ', u' ' + code);
        if (text.endsWith(u' ' + code))
            text.remove(text.size() - code.size() - 1, 1);
        const QString closingQuote = code + QChar(0x2019);
        // From two occurrences on, a closing quote right behind the code is read as an opening
        // one; a single occurrence is left alone.
        if (text.count(closingQuote) >= 2)
            text.replace(closingQuote, code + QChar(0x2018));
    }
    return GrkHebText::GreekAccentUnformat(text);
}

// ------------------------------------------------------------------ lexicon links

QString FormatGreekHebrewHyperLink(const QString &Token)
{
    const QString token = Common::StripFootnoteMarkers(Token);
    const QString key = Common::ProcessGreekHebrewLookup(token);
    // Only the first letter decides the language; a token without "H" or "h" in front is labelled
    // Greek.
    const bool hebrew = token.startsWith(u'H') || token.startsWith(u'h');
    return QStringLiteral("{\\\\See ") + (hebrew ? QStringLiteral("Hebrew ") : QStringLiteral("Greek ")) + key +
           QStringLiteral("\\\\}");
}

void FormatGreekHebrewLookups(TStringList &Lines)
{
    // Stands for the blanks inside a finished link until the whole line has been walked.
    const QChar escape(0x001B);
    for (int row = 0; row < Lines.Count(); ++row) {
        QString line = Lines[row];
        qsizetype at = 0;
        while (at < line.size()) {
            while (at < line.size() && line[at] == u' ')
                ++at;
            qsizetype end = at;
            while (end < line.size() && line[end] != u' ')
                ++end;
            // Reached only when nothing but blanks is left on the line.
            if (end == at)
                break;
            QString word = line.mid(at, end - at);
            QString before, after;
            BMBldMod::Stripper(word, before, after, QLatin1Char(')'), QLatin1Char('('));
            if (!Common::IsGreekHebrewLookup(word)) {
                at = end;
                continue;
            }
            QString link = FormatGreekHebrewHyperLink(word);
            link.replace(u' ', escape);
            if (!before.isEmpty() || !after.isEmpty())
                link = before.trimmed() + link + after.trimmed() + QStringLiteral("???");
            line.replace(at, end - at, link);
            // Continues behind the inserted link, whose length differs from the word's, so the
            // link is not examined again.
            at += link.size();
        }
        line.replace(escape, u' ');
        Lines.Put(row, line);
    }
}

// ------------------------------------------------------------------ footnotes

bool CheckForImbeddedFootNotes(const TStringList &Lines, int &FirstFootnoteLine)
{
    FirstFootnoteLine = -1;
    int count = 0;
    // Starts at the second line because a footnote block is recognised by the blank line above it.
    for (int row = 1; row < Lines.Count(); ++row) {
        const QString &line = Lines[row];
        if (line.startsWith(u'{') && Lines[row - 1].trimmed().isEmpty()) {
            if (FirstFootnoteLine < 0)
                FirstFootnoteLine = row;
            ++count;
        } else if (FirstFootnoteLine >= 0 && !line.isEmpty() && !line.startsWith(u' ') && !line.startsWith(u'{'))
            ++count;
    }
    // The first block counts as one, so a second block or one later line of ordinary text makes it
    // true. After "Text" and an empty line, "{a}" and "{b}" give 1 and false; "{a}" and "More"
    // give 2 and true.
    return count > 1;
}

QString FormatFootnotes(const QString &Text)
{
    LogWhenLong(Text, QStringLiteral("Format Footnotes"));
    QString text = Text;
    // The loop below moves everything up to the next blank, so without these blanks
    // "word{note}-next" would have "-next" pulled in front of the footnote.
    text.replace(QStringLiteral("}-"), QStringLiteral("} -"));
    text.replace(QStringLiteral("},-"), QStringLiteral("}, -"));
    text.replace(QStringLiteral("}\u2014"), QStringLiteral("} \u2014"));
    text.replace(QStringLiteral("},\u2014"), QStringLiteral("}, \u2014"));
    const auto isGap = [](QChar c) { return c == u'\r' || c == u'\n' || c == u' ' || c == QChar(0x200B); };
    QString moved;
    bool pending = false;
    // Walks backwards, so removing or inserting text behind the current position does not shift
    // what is still to be read. "word {note}, next" becomes "word, {note} next": the comma is cut
    // at "}", waits from "{" on, and goes in after the "d".
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar c = text[i];
        if (c == u'}' && !pending) {
            qsizetype end = i + 1;
            while (end < text.size() && text[end] != u'\r' && text[end] != u' ' && text[end] != u'\n')
                ++end;
            moved = text.mid(i + 1, end - i - 1);
            text.remove(i + 1, end - i - 1);
        } else if (c == u'{' && !moved.isEmpty()) {
            pending = true;
        } else if (pending && !isGap(c) && c != u'{') {
            // When the same punctuation already stands there it is not doubled: "word, {note},
            // next" becomes "word, {note} next".
            if (!text.left(i + 1).endsWith(moved))
                text.insert(i + 1, moved);
            moved.clear();
            pending = false;
        }
    }
    // The text began with the footnote, so no word was found to carry the punctuation and it goes
    // to the very front.
    if (pending && !moved.isEmpty())
        text.prepend(moved);
    return text;
}

void FormatFootNotesInNote(TStringList &Lines)
{
    static const QString marks = QStringLiteral(".,!?;:");
    QString text = JoinLines(Lines);
    // The lead-in word is dropped because the link may end up in a footnote of its own.
    text.replace(QStringLiteral(" see \\\\#"), QStringLiteral(" \\\\#"));
    text.replace(QStringLiteral(" compare \\\\#"), QStringLiteral(" \\\\#"));
    // Position of the punctuation right behind a closing code, kept until the walk back reaches
    // the start of that link; -1 when there is none.
    qsizetype markAfter = -1;
    for (qsizetype i = text.size() - 2; i >= 0; --i) {
        if (text[i] != u'\\' || text[i + 1] != u'\\')
            continue;
        if (i + 2 < text.size() && text[i + 2] == u'#') {
            if (markAfter >= 0) {
                qsizetype before = i - 1;
                while (before >= 0 && !IsAlphaNumeric(text[before]) && !marks.contains(text[before]))
                    --before;
                // A link that directly follows a word belongs to the sentence and is left in
                // place; only one with punctuation before it is wrapped.
                if (before >= 0 && marks.contains(text[before])) {
                    // "Text, \\#Joh 1:1\\. More" becomes "Text. {\\#Joh 1:1\\} More": the mark
                    // behind the link replaces the one before it, and its old place takes the
                    // closing brace. That brace must be set before the insertion, which shifts
                    // markAfter by one; the position before the link does not move.
                    const QChar mark = text[markAfter];
                    text[markAfter] = u'}';
                    text.insert(i, u'{');
                    text[before] = mark;
                }
            }
            // Cleared at each link start, wrapped or not, so that the mark is not used for an
            // earlier link.
            markAfter = -1;
        } else if (i + 2 < text.size() && marks.contains(text[i + 2])) {
            markAfter = i + 2;
        }
        if (i > 0 && text[i - 1] == u'\\')
            --i; // a code is two characters: do not read its second as the first of another
    }
    SplitLines(Lines, text);
}

} // namespace AutoFmt
