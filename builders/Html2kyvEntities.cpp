/*
 * Turns the "&...;" codes of HTML text into single characters and drops a few thin and zero-width
 * ones. ReplaceMetaCharacters finds each code and Decode looks it up: numbers first, then the
 * named table, then the Latin-1 names. A code that none of them knows stays in the text; it is
 * noted once in the caller's list while a TUndefinedMetaCodes object lives on the same thread, and
 * otherwise passes silently.
 */
#include "builders/Html2kyvEntities.h"

#include "core/UniCodeMarkup.h"

#include <iterator>

namespace Html2kyv {

namespace {

// Names differ by case, as "&Alpha;" and "&alpha;" do. This table is searched before kLatin1, so
// for a name in both, such as "&laquo;", the character here decides.
constexpr TNamedEntity kNamed[] = {
    {u"&amp;", u'&'}, {u"&apos;", u'\u2019'}, {u"&gt;", u'>'}, {u"&hellip;", u'\u2026'},
    {u"&laquo;", u'\u00AB'}, {u"&ldquo;", u'\u201C'}, {u"&lsquo;", u'\u2018'}, {u"&lt;", u'<'},
    {u"&mdash;", u'\u2014'}, {u"&nbsp;", u' '}, {u"&ndash;", u'-'}, {u"&raquo;", u'\u00BB'},
    {u"&rdquo;", u'\u201D'}, {u"&rsquo;", u'\u2019'}, {u"&quot;", u'"'}, {u"&OElig;", u'\u0152'},
    {u"&oelig;", u'\u0153'},
    // Greek letters, capital then small, then the four variant forms.
    {u"&Alpha;", u'\u0391'}, {u"&Beta;", u'\u0392'}, {u"&Gamma;", u'\u0393'}, {u"&Delta;", u'\u0394'},
    {u"&Epsilon;", u'\u0395'}, {u"&Zeta;", u'\u0396'}, {u"&Eta;", u'\u0397'}, {u"&Theta;", u'\u0398'},
    {u"&Iota;", u'\u0399'}, {u"&Kappa;", u'\u039A'}, {u"&Lambda;", u'\u039B'}, {u"&Mu;", u'\u039C'},
    {u"&Nu;", u'\u039D'}, {u"&Xi;", u'\u039E'}, {u"&Omicron;", u'\u039F'}, {u"&Pi;", u'\u03A0'},
    {u"&Rho;", u'\u03A1'}, {u"&Sigma;", u'\u03A3'}, {u"&Tau;", u'\u03A4'}, {u"&Upsilon;", u'\u03A5'},
    {u"&Phi;", u'\u03A6'}, {u"&Chi;", u'\u03A7'}, {u"&Psi;", u'\u03A8'}, {u"&Omega;", u'\u03A9'},
    {u"&alpha;", u'\u03B1'}, {u"&beta;", u'\u03B2'}, {u"&gamma;", u'\u03B3'}, {u"&delta;", u'\u03B4'},
    {u"&epsilon;", u'\u03B5'}, {u"&zeta;", u'\u03B6'}, {u"&eta;", u'\u03B7'}, {u"&theta;", u'\u03B8'},
    {u"&iota;", u'\u03B9'}, {u"&kappa;", u'\u03BA'}, {u"&lambda;", u'\u03BB'}, {u"&mu;", u'\u03BC'},
    {u"&nu;", u'\u03BD'}, {u"&xi;", u'\u03BE'}, {u"&omicron;", u'\u03BF'}, {u"&pi;", u'\u03C0'},
    {u"&rho;", u'\u03C1'}, {u"&sigma;", u'\u03C3'}, {u"&tau;", u'\u03C4'}, {u"&upsilon;", u'\u03C5'},
    {u"&phi;", u'\u03C6'}, {u"&chi;", u'\u03C7'}, {u"&psi;", u'\u03C8'}, {u"&omega;", u'\u03C9'},
    {u"&sigmaf;", u'\u03C2'}, {u"&thetasym;", u'\u03D1'}, {u"&upsih;", u'\u03D2'}, {u"&piv;", u'\u03D6'},
};
static_assert(std::size(kNamed) == 69);

// The place is the value: entry i stands for character 161 + i, so "&copy;" at 8 is 169 and
// "&yuml;" at 94 is 255. A name put in, taken out or moved shifts the meaning of others, and the
// size check below does not notice two swapped names.
constexpr const char16_t *kLatin1[] = {
    u"&iexcl;",  u"&cent;",   u"&pound;",  u"&curren;", u"&yen;",    u"&brvbar;", u"&sect;",   u"&uml;",
    u"&copy;",   u"&ordf;",   u"&laquo;",  u"&not;",    u"&shy;",    u"&reg;",    u"&macr;",   u"&deg;",
    u"&plusmn;", u"&sup2;",   u"&sup3;",   u"&acute;",  u"&micro;",  u"&para;",   u"&middot;", u"&cedil;",
    u"&sup1;",   u"&ordm;",   u"&raquo;",  u"&frac14;", u"&frac12;", u"&frac34;", u"&iquest;", u"&Agrave;",
    u"&Aacute;", u"&Acirc;",  u"&Atilde;", u"&Auml;",   u"&Aring;",  u"&AElig;",  u"&Ccedil;", u"&Egrave;",
    u"&Eacute;", u"&Ecirc;",  u"&Euml;",   u"&Igrave;", u"&Iacute;", u"&Icirc;",  u"&Iuml;",   u"&ETH;",
    u"&Ntilde;", u"&Ograve;", u"&Oacute;", u"&Ocirc;",  u"&Otilde;", u"&Ouml;",   u"&times;",  u"&Oslash;",
    u"&Ugrave;", u"&Uacute;", u"&Ucirc;",  u"&Uuml;",   u"&Yacute;", u"&THORN;",  u"&szlig;",  u"&agrave;",
    u"&aacute;", u"&acirc;",  u"&atilde;", u"&auml;",   u"&aring;",  u"&aelig;",  u"&ccedil;", u"&egrave;",
    u"&eacute;", u"&ecirc;",  u"&euml;",   u"&igrave;", u"&iacute;", u"&icirc;",  u"&iuml;",   u"&eth;",
    u"&ntilde;", u"&ograve;", u"&oacute;", u"&ocirc;",  u"&otilde;", u"&ouml;",   u"&divide;", u"&oslash;",
    u"&ugrave;", u"&uacute;", u"&ucirc;",  u"&uuml;",   u"&yacute;", u"&thorn;",  u"&yuml;",
};
static_assert(std::size(kLatin1) == 95);

// Removed without a space in their place, so what stood on both sides joins up.
constexpr char16_t kRemoved[] = {u'\u2009', u'\u200A', u'\u200B', u'\u200C'};

// The list of the conversion that is running, if one is.
thread_local QStringList *undefinedMetaCodes = nullptr;

// The character a candidate "&...;" stands for; false when no table knows it.
bool Decode(const QString &candidate, QChar &character)
{
    if (candidate.size() > 1 && candidate[1] == u'#') {
        // Eight characters hold "&#65535;" or "&#x2019;"; longer numbers could name characters
        // beyond a single QChar.
        if (candidate.size() >= 9)
            return false;
        character = UniCode::HtmlMetaCharacterToUnicode(candidate);
        // Same result as "&nbsp;" in the table: a plain space.
        if (character == QChar(0x00A0))
            character = u' ';
        return true;
    }
    for (const TNamedEntity &entity : kNamed)
        if (candidate == QStringView(entity.name)) {
            character = QChar(entity.character);
            return true;
        }
    for (std::size_t i = 0; i < std::size(kLatin1); ++i)
        if (candidate == QStringView(kLatin1[i])) {
            character = QChar(char16_t(161 + i));
            return true;
        }
    return false;
}

} // namespace

QString ReplaceMetaCharacters(const QString &text)
{
    QString result = text;
    // Backwards, from the second-last position: what a replacement produced
    // lies to the right of the scan and is never looked at again.
    for (qsizetype i = result.size() - 2; i >= 0; --i) {
        if (result[i] != u'&')
            continue;
        const qsizetype end = result.indexOf(u';', i + 1);
        if (end < 0)
            continue;
        const QString candidate = result.mid(i, end - i + 1);
        // Taken for a plain "&" in running text and not noted as unknown. The longest name in the
        // tables, "&thetasym;", has 10 characters.
        if (candidate.size() > 11 || candidate.contains(u' '))
            continue;
        QChar character;
        if (Decode(candidate, character))
            result.replace(i, candidate.size(), character);
        else if (undefinedMetaCodes && !undefinedMetaCodes->contains(candidate))
            undefinedMetaCodes->append(candidate);
    }
    return result;
}

QString DeleteUnneededUnicodeCharacters(const QString &text)
{
    QString result = text;
    // Backwards, so that a removal does not move characters still to be looked at.
    for (qsizetype i = result.size() - 1; i >= 0; --i)
        for (char16_t removed : kRemoved)
            if (result[i] == QChar(removed)) {
                result.remove(i, 1);
                // The character at i is gone, and i may now be past the end.
                break;
            }
    return result;
}

// The list that was in use is kept and put back at the end, so these objects may be nested; they
// have to go in reverse order, and list must outlive the object. It is not cleared here.
TUndefinedMetaCodes::TUndefinedMetaCodes(QStringList &list) : previous_(undefinedMetaCodes)
{
    undefinedMetaCodes = &list;
}

TUndefinedMetaCodes::~TUndefinedMetaCodes() { undefinedMetaCodes = previous_; }

const TNamedEntity *NamedEntities(int &count)
{
    count = int(std::size(kNamed));
    return kNamed;
}

// Entry i of the table returned belongs to character 161 + i; the table is static, so the caller
// frees nothing.
const char16_t *const *Latin1EntityNames(int &count)
{
    count = int(std::size(kLatin1));
    return kLatin1;
}

} // namespace Html2kyv
