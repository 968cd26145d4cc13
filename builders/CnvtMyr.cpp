/*
 * Lowers capitalised pronouns in the middle of a sentence, one line at a time, deciding each word
 * by what stood before it. convertLine cuts a same-length copy of the line into tokens, collects
 * the edits by position and applies them to the working text at the end. What the next line must
 * know (how the last token ended, whether a paragraph starts, whether poetry is open) travels in
 * one TState per call. The lines of a note therefore have to come in order and in one call; a
 * split call would begin again at a sentence start.
 */
#include "builders/CnvtMyr.h"

#include "compiler/BMBldMod.h"
#include "core/DllMisc.h"
#include "platform/StringList.h"

#include <QRegularExpression>
#include <algorithm>

namespace CnvtMyr {

namespace {

const QStringList &pronouns()
{
    static const QStringList list = {"Divine", "He",   "Him",  "Himself", "His",  "Me",     "Mine", "My",
                                     "Myself", "O",    "Our",  "Thee",    "Thine", "Thou",  "Thy",  "Thyself",
                                     "Us",     "We",   "Who",  "Whom",    "You",  "Your",   "Yours"};
    return list;
}

// The double quotation mark is held as U+0001 while a line is worked on.
constexpr QChar kQuote = QChar(1);

const QStringList &quotations()
{
    static const QStringList list = {QString(kQuote), "'", "``", "\u2018", "\u201C", "\u201D"};
    return list;
}

struct TEdit {
    qsizetype start, length;
    QString text;
};

// Carried from token to token and line to line. The starting values make the first word of a call
// both a sentence start and a paragraph start.
struct TState {
    QString previous = QStringLiteral(".");
    QString footnotePrevious = QStringLiteral("}");
    bool paragraphStart = true;
    bool poetry = false;
    bool large = false;
};

bool isAllCapitals(const QString &token)
{
    bool letter = false;
    for (QChar c : token) {
        if (c.isLetter()) {
            letter = true;
            if (!c.isUpper())
                return false;
        }
    }
    return letter;
}

// The token copy: a formatting code that opens the line makes the word after
// it a sentence start; the other codes and dashes separate words. Lengths
// stay, so a token's place is the same in the line.
QString tokenCopy(const QString &work)
{
    QString copy = work;
    const qsizetype first = copy.indexOf(QRegularExpression(QStringLiteral("[^ ]")));
    if (first >= 0) {
        const QString code = copy.mid(first, 2);
        // The line "\\Thou art" becomes ". Thou art"; the "." is then a token of its own that ends
        // a sentence, so "Thou" keeps its capital.
        if (code == QLatin1String("\\$") || code == QLatin1String("\\@") || code == QLatin1String("\\\\"))
            copy.replace(first, 2, QStringLiteral(". "));
    }
    for (const char *code : {"\\@", "\\\\", "\\!"})
        copy.replace(QLatin1String(code), QLatin1String("  "));
    copy.replace(u'-', u' ');
    copy.replace(QChar(0x2014), u' ');
    return copy;
}

// Cuts the non-letters off both ends: "(Thee," gives "(", "Thee" and ",", while signs between
// letters stay in the word.
void split(const QString &token, QString &leading, QString &word, QString &trailing)
{
    qsizetype a = 0, b = token.size();
    while (a < b && !token[a].isLetter())
        ++a;
    while (b > a && !token[b - 1].isLetter())
        --b;
    // A token without letters ("." left by a code that opens the line) is
    // all trailing characters: it can end a sentence.
    leading = a == b ? QString() : token.left(a);
    word = token.mid(a, b - a);
    trailing = a == b ? token : token.mid(b);
}

void convertLine(QString &line, TState &s)
{
    QString work = line;
    work.replace(u'"', kQuote);
    const QString copy = tokenCopy(work);
    // Read and cleared before the tokens are gone through, so the flag covers this one line;
    // whatever sets it below is meant for the next.
    const bool paragraphLine = s.paragraphStart;
    s.paragraphStart = false;
    // Taken from work, because the copy already has a space in place of the "-" of "\-".
    const QString lead = DllMisc::Token(work.trimmed(), 1);
    if (lead == QLatin1String("\\=") || lead == QLatin1String("\\-"))
        s.poetry = true;

    QList<TEdit> edits;
    int index = 0;
    for (qsizetype pos = 0; pos < copy.size();) {
        while (pos < copy.size() && copy[pos] == u' ')
            ++pos;
        if (pos >= copy.size())
            break;
        const qsizetype start = pos;
        while (pos < copy.size() && copy[pos] != u' ')
            ++pos;
        QString token = copy.mid(start, pos - start);
        const int number = index++;
        if (number == 0 && token == QLatin1String("$$$")) {
            s.paragraphStart = true;
            s.previous = QStringLiteral(".");
            return;
        }
        if (token == QLatin1String("\\+")) {
            s.poetry = false;
            s.previous = QStringLiteral(".");
            continue;
        }
        if (token.contains(QLatin1String("\\$"))) {
            s.large = !s.large;
            if (s.large)
                continue;
        }
        if (token.contains(QLatin1String("!!")))
            continue;
        if (token == QLatin1String("\\&")) {
            s.paragraphStart = true;
            s.previous = QStringLiteral(".");
            continue;
        }
        // In the copy a code such as "\!" is only two spaces, so work is asked whether one stood
        // before the word; "\!THOU" stays as it is.
        if (paragraphLine && number == 0 && isAllCapitals(token) && !work.left(start).contains(u'\\')
            && !token.startsWith(u'\\')) {
            const QString converted = ConvertFirstWordInParagraph(token);
            if (converted != token) {
                edits.append({start, token.size(), converted});
                token = converted;
            }
        }
        // The word after a token that ends in just "}" counts as a sentence start.
        // footnotePrevious is kept apart from previous, which the codes above reset to ".".
        if (s.footnotePrevious == QLatin1String("}"))
            s.previous = QStringLiteral(".");
        QString leading, word, trailing;
        split(token, leading, word, trailing);
        if (IsWordInList(pronouns(), int(pronouns().size()) - 1, word)) {
            QString changed = token;
            if (number == 0 && s.poetry) {
                // a poetry line begins with a capital whatever the word
            } else if (quotations().contains(leading)) {
                if (token.endsWith(u'O'))
                    changed = token + "h";
            } else if (IsNewSentence(s.previous)) {
                if (token == QLatin1String("O"))
                    changed = QStringLiteral("Oh");
            } else if (token == QLatin1String("O")) {
                changed = QStringLiteral("oh");
            } else if (!(start >= 2 && work.mid(start - 2, 2) == QLatin1String("\\@"))) {
                changed = token.toLower();
            }
            if (changed != token) {
                // The capitals step may already have made an edit for this token. Two edits at one
                // start would both use the same old length, so the later text replaces the earlier
                // one.
                if (!edits.isEmpty() && edits.last().start == start)
                    edits.last().text = changed;
                else
                    edits.append({start, token.size(), changed});
            }
        }
        s.previous = trailing;
        s.footnotePrevious = trailing;
    }
    // A line of nothing but codes like "\!" is blank in the copy and also ends the paragraph.
    if (copy.trimmed().isEmpty()) {
        s.paragraphStart = true;
        s.previous = QStringLiteral(".");
    }
    // From right to left: "O" to "Oh" lengthens the line, and the starts still to be used lie
    // before that place.
    for (auto it = edits.crbegin(); it != edits.crend(); ++it)
        work.replace(it->start, it->length, it->text);
    work.replace(kQuote, u'"');
    if (work != line)
        line = work;
}

} // namespace

// One of the three signs anywhere in the text is enough, so ".)" counts; ":" and ";" alone do not.
bool IsNewSentence(const QString &text)
{
    return text.contains(u'.') || text.contains(u'!') || text.contains(u'?');
}

bool IsWordInList(const QStringList &list, int highIndex, const QString &word)
{
    for (int i = 0; i <= highIndex && i < list.size(); ++i)
        if (list[i] == word)
            return true;
    return false;
}

QString ConvertFirstWordInParagraph(const QString &word)
{
    // One closing "." or ":" is dropped for the numeral test only; the result is made from the
    // full word.
    QString bare = word;
    if (bare.endsWith(u'.') || bare.endsWith(u':'))
        bare.chop(1);
    if (DllMisc::IsRomanNumeral(bare.toLower()) || BMBldMod::IsInvalidTokenMarkerInToken(word))
        return word;
    QString out = word.toLower();
    // The first letter is raised even behind a sign: "(THOU" becomes "(Thou".
    for (QChar &c : out) {
        if (c.isLower()) {
            c = c.toUpper();
            break;
        }
    }
    return out;
}

void ConvertGodPronounsToLowerCase(QStringList &lines)
{
    TState state;
    for (QString &line : lines)
        convertLine(line, state);
}

void ConvertGodPronounsToLowerCase(TStringList &lines)
{
    TState state;
    for (int i = 0; i < lines.Count(); ++i) {
        QString line = lines[i];
        convertLine(line, state);
        if (line != lines[i])
            lines.Put(i, line);
    }
}

} // namespace CnvtMyr
