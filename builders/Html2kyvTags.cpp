/*
 * Cuts lines of markup into tags and texts, turns tags into state numbers and attribute values,
 * and tracks which format codes the note text still needs. A line is used up by GetItem, IsTag
 * tells the two kinds of item apart and TagState numbers the command; GetFont and GetLanguage read
 * their attributes through ScanForKeyWord. Formats live in a TFormatSlots that the caller owns:
 * SetState requests a slot, GetFontCodes gives its opening code while the slot's count is 0, and
 * the caller has to raise the count once text is written, since nothing here does so.
 */
#include "builders/Html2kyvTags.h"

#include "compiler/BuildServices.h"

#include <iterator>

namespace Html2kyv {

namespace {

// The position is the state number less one, so inserting or moving an entry renumbers those after
// it, and kTagCount has to match the length.
constexpr const char *kTags[kTagCount] = {
    "abbr",      "added",    "attr",     "astyle",  "!",       "a",          "big",      "blockquote",
    "b",         "body",     "br",       "center",  "citation", "comments",  "deleted",  "dir",
    "div",       "div1",     "div2",     "div3",    "div4",    "div5",       "div6",     "div7",
    "electronicedinfo", "em", "font",    "fn",      "foreign", "generalinfo", "gr",      "greek",
    "head",      "h1",       "h2",       "h3",      "h4",      "h5",         "h6",       "heb",
    "hebrew",    "html",     "hr",       "index",   "img",     "insertcontent", "insertindex", "i",
    "latin",     "link",     "ln",       "mapheb",  "meta",    "name",       "noscript", "note",
    "ol",        "li",       "object",   "o:",      "p",       "pb",         "poetry",   "pre",
    "printsourceinfo", "s",  "script",   "scripref", "scripture", "small",   "spacer",   "span",
    "spanstyle", "st1",      "strong",   "sub",     "sup",     "style",      "table",    "tbody",
    "td",        "thml",     "thml.body", "thml.head", "title", "tr",        "u",        "ul",
    "v:",        "xml",      "?xml",
};

// Indexed by TThmlSubClasses, so both must keep the same order.
constexpr const char *kKeyWords[] = {"title", "class", "font", "id", "lang", "n", "passage", "face", "text",
                                     "dictionary"};

constexpr const char *kModifiers[] = {"contents", "footnote", "foreward", "indexes", "titlepage", "footnotenumber"};

// The position is the font number that the three font tests below compare with; 0 means no special
// font.
constexpr const char *kFonts[] = {"none", "KYVGrk.ttf", "KYVHeb.ttf", "koine", "gideon", "greek",
                                  "greektl", "hebrew", "hebrewtl", "scholar"};

struct TSlotCodes {
    const char16_t *opening;
    const char16_t *closing;
};
// Indexed by slot number. Slot 3 has empty codes, so it can open and close without leaving a mark
// in the text.
constexpr TSlotCodes kSlots[kSlotCount] = {
    {u"\\\\", u"\\\\"}, {u"\\@", u"\\@"}, {u"\\%", u"\\%"}, {u"", u""},   {u"\\$", u"\\$"},
    {u"\\!", u"\\!"},   {u" {", u"} "},   {u"{-", u"-}"},   {u"{+", u"+}"},
};

} // namespace

int TagState(const QString &command)
{
    QString word = command.section(u' ', 0, 0, QString::SectionSkipEmpty).toLower();
    // Has to come before the table search, where a word such as "!doctype" would match no entry
    // and end as 0.
    if (word.startsWith(u'!') || word.startsWith(QLatin1String("st1")))
        return 5;
    const qsizetype equals = word.indexOf(u'=');
    if (equals >= 0)
        word.truncate(equals);
    // The colon is kept: "o:p" becomes "o:" and finds its entry, while "div:x" becomes "div:" and
    // finds none.
    const qsizetype colon = word.indexOf(u':');
    if (colon >= 0)
        word.truncate(colon + 1);
    for (int i = 0; i < kTagCount; ++i)
        if (word == QLatin1String(kTags[i]))
            return i + 1;
    return 0;
}

QString TagName(int state)
{
    return state >= 1 && state <= kTagCount ? QString::fromLatin1(kTags[state - 1]) : QString();
}

QString GetItem(QString &line)
{
    qsizetype end;
    // An unclosed "<" takes the rest of the line, and the item then fails IsTag. A line that is
    // not empty loses at least one character per call, so a caller can loop until it is empty.
    if (line.startsWith(u'<')) {
        end = line.indexOf(u'>');
        end = end < 0 ? line.size() : end + 1;
    } else {
        end = line.indexOf(u'<');
        if (end < 0)
            end = line.size();
    }
    QString item = line.left(end);
    line.remove(0, end);
    item.replace(QStringLiteral(". . ."), QStringLiteral("\u2026"));
    return item;
}

bool IsTag(const QString &item)
{
    return item.size() >= 3 && item.startsWith(u'<') && item.endsWith(u'>');
}

QString KeyWord(TThmlSubClasses keyword) { return QString::fromLatin1(kKeyWords[keyword]); }

QString ScanForKeyWord(const QString &tagText, TThmlSubClasses keyword)
{
    QString text = tagText;
    text.replace(u'=', u' ');
    const QStringList tokens = BuildServices::Tokens(text);
    QString value;
    // Pairs are counted from the first token: "face=Koine size=2" reads as face/Koine and size/2,
    // while a tag name left in front would shift names into the places of values. The first match
    // wins over a repeated attribute.
    for (qsizetype i = 0; i + 1 < tokens.size(); i += 2)
        if (tokens[i].compare(KeyWord(keyword), Qt::CaseInsensitive) == 0) {
            value = tokens[i + 1];
            break;
        }
    switch (keyword) {
    case tcTitle:
    case tcFont:
    case tcPassage:
    case tcText:
        return value;
    case tcDictionary:
        return value.isEmpty() ? QStringLiteral("1") : value.toLower();
    default:
        return value.toLower();
    }
}

int GetModifier(const QString &value)
{
    const QString lower = value.toLower();
    for (int i = 0; i < int(std::size(kModifiers)); ++i)
        if (lower == QLatin1String(kModifiers[i]))
            return i + 1;
    return 0;
}

int GetFont(const QString &tagText, TThmlSubClasses keyword, QStringList &errors)
{
    QString name = ScanForKeyWord(tagText, keyword);
    // The two cuts together stop at whichever sign comes first: "Greek,Arial-Bold" becomes
    // "Greek,Arial", then "Greek", which is number 5.
    for (QChar cut : {QChar(u'-'), QChar(u',')}) {
        const qsizetype at = name.indexOf(cut);
        if (at >= 0)
            name.truncate(at);
    }
    for (int i = 0; i < int(std::size(kFonts)); ++i)
        if (name.compare(QLatin1String(kFonts[i]), Qt::CaseInsensitive) == 0)
            return i;
    // A missing attribute and Arial give 0 without a message, just as "none" does, so the result
    // alone does not tell whether an error was added.
    if (!name.isEmpty() && name.compare(QLatin1String("Arial"), Qt::CaseInsensitive) != 0)
        errors << QStringLiteral("Unknown Font: ") + name;
    return 0;
}

TThmlLanguage GetLanguage(const QString &tagText)
{
    // The value arrives lower-cased, so "GR" matches too, but it is compared whole and a longer
    // form such as "gr-x" gives tlNone.
    const QString lang = ScanForKeyWord(tagText, tcLang);
    if (lang == QLatin1String("gr"))
        return tlGreek;
    if (lang == QLatin1String("he"))
        return tlHebrew;
    if (lang == QLatin1String("la"))
        return tlLatin;
    return tlNone;
}

bool IsGreekFont(int font) { return font == 1 || font == 3 || font == 5; }
bool IsHebrewFont(int font) { return font == 2 || font == 4 || font == 7; }
bool IsTransliterationFont(int font) { return font == 6 || font == 8 || font == 9; }

// Slot is not checked against the table and must lie in 0..kSlotCount - 1.
QString SlotCode(int slot, bool closing)
{
    return QString::fromUtf16(closing ? kSlots[slot].closing : kSlots[slot].opening);
}

QString GetFontCodes(TFormatSlots &formats, bool closing)
{
    QString codes;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!formats.requested[slot] || !formats.active[slot])
            continue;
        // The count is left at 0 here, so a second call before the caller has counted any text
        // gives the same codes again.
        if (!closing && formats.count[slot] == 0) {
            codes += SlotCode(slot, false);
        } else if (closing && formats.count[slot] > 0) {
            codes += SlotCode(slot, true);
            formats.count[slot] = 0;
        }
    }
    return codes;
}

void SetState(QString &paragraph, TFormatSlots &formats, TThmlLanguage language, bool closing, int slot)
{
    const bool plain = language == tlNone || language == tlLatin;
    // Opening writes nothing to the paragraph; the code comes from GetFontCodes when text follows.
    // In Greek or Hebrew the slot ends up switched off, even if it was on before.
    if (!closing) {
        formats.requested[slot] = plain;
        formats.active[slot] = plain;
        formats.count[slot] = 0;
        return;
    }
    // A count of 0 means that no text was written in the format, so a closing code would have no
    // partner. Blanks at the end stay outside: "word " closes italics as "word\@ ".
    if (plain && formats.count[slot] > 0) {
        qsizetype at = paragraph.size();
        while (at > 0 && paragraph[at - 1] == u' ')
            --at;
        paragraph.insert(at, SlotCode(slot, true));
    }
    formats.requested[slot] = false;
    formats.active[slot] = false;
    formats.count[slot] = 0;
}

} // namespace Html2kyv
