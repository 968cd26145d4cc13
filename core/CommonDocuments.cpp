#include "core/CommonDocuments.h"

#include "core/IOLibDrives.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/SafeSave.h"
#include "core/WinSys.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "core/WinSysNames.h"
#include "platform/Dialogs.h"
#include "platform/Launcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <functional>
#include <limits>

namespace Common {

namespace {

QStringList &AllowedFolders()
{
    static QStringList folders;
    return folders;
}

// A scheme of two or more letters: "C:" is a drive, "?:" a volume search.
QString SchemeOf(const QString &link)
{
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    const QRegularExpressionMatch match = scheme.match(link);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

// Extensions of programs, scripts, installers and launchers on any system a
// module may have been written on.
bool HasProgramExtension(const QString &path)
{
    static const QStringList extensions = {
        "exe", "com",  "bat", "cmd",  "sh",  "bash", "csh", "zsh", "ksh", "fish", "py",     "pyw", "pl",
        "rb",  "php",  "js",  "jse",  "vbs", "vbe",  "wsf", "wsh", "ps1", "psm1", "msi",    "msp", "scr",
        "pif", "cpl",  "jar", "desktop", "appimage", "run", "bin", "lnk", "url", "reg",    "hta", "inf",
        "command", "app", "deb", "rpm", "apk", "so",  "dll", "elf", "out", "action", "workflow",
    };
    return extensions.contains(QFileInfo(path).suffix().toLower());
}

bool IsProgramType(const QMimeType &type)
{
    static const QStringList programTypes = {
        "application/x-executable",         "application/x-sharedlib",  "application/x-pie-executable",
        "application/x-shellscript",        "application/x-desktop",    "application/x-ms-dos-executable",
        "application/x-msdownload",         "application/x-msi",        "application/x-java-archive",
        "application/vnd.microsoft.portable-executable", "application/x-executable-script",
    };
    for (const QString &name : programTypes)
        if (type.inherits(name))
            return true;
    return type.name().contains(QLatin1String("script"));
}

// By name, by content, and an unknown file with an execute bit.
bool IsProgramFile(const QFileInfo &info)
{
    if (info.isDir())
        return false;
    if (HasProgramExtension(info.fileName()))
        return true;
    // By content as well: a program does not become a document by its name.
    const QMimeDatabase types;
    const QMimeType type = types.mimeTypeForFile(info);
    if (IsProgramType(type) || IsProgramType(types.mimeTypeForFile(info, QMimeDatabase::MatchContent)))
        return true;
    return info.isExecutable() && type.name() == QLatin1String("application/octet-stream");
}

bool IsDocumentType(const QString &path) { return DocumentExtensions().contains(QFileInfo(path).suffix().toLower()); }

bool IsMedia(const QString &path)
{
    const QString extension = QFileInfo(path).suffix();
    return !extension.isEmpty() && Services::TextWindowQueries.MultiMediaType(extension) != 0;
}

TLinkTarget Refuse(const QString &target, const QString &reason) { return {TLinkKind::Refused, target, reason}; }

void ReportRefusal(const TLinkTarget &link)
{
    IOLib::SignalContinueWarning(QStringLiteral("Common.LinkToDocument Link not opened <") + link.Target +
                                 QStringLiteral(">: ") + link.Reason);
}

// Local link text in the program's own form: the separator blanks some
// editors put before "\" removed, "/" for "\".
QString LocalPath(const QString &link)
{
    return Services::TextWindowQueries.FixHyperlinkPath(link).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Only a plain file or a folder is opened: a pipe, a socket or a device
// would hang or feed whatever program the desktop gives it.
bool IsFileOrFolder(const QString &canonical)
{
    const QFileInfo info(canonical);
    return info.isFile() || info.isDir();
}

bool IsPage(const QString &path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    return extension == QLatin1String("htm") || extension == QLatin1String("html");
}

// The largest page or document copied for the browser.
constexpr qint64 MostPageBytes = 64 * 1024 * 1024;

// The most files copied for one opened page (the page and those it links to).
constexpr int MostPages = 64;

// ---- reading a page as the browser does -------------------------------------
//
// The copy is written out again from what was read: every tag in one plain
// form (names as read, each attribute once, its value in double quotes) and
// every "<" of the text as "&lt;". What the browser reads in the copy is then
// exactly what was read here, however the original was written, so a link
// judged here is the link the browser follows.

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiAlnum(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c); }

struct TPageAttribute {
    QByteArray Name; // lower case
    QByteArray Raw;  // as written, character references not decoded
};

struct TPageTag {
    QByteArray Name; // lower case
    bool SelfClosing = false;
    QList<TPageAttribute> Attributes;

    // The first attribute of the name (the browser ignores the others); null when none.
    const TPageAttribute *Attribute(const char *name) const
    {
        for (const TPageAttribute &attribute : Attributes)
            if (attribute.Name == name)
                return &attribute;
        return nullptr;
    }
};

// A tag from just after its "<" or "</"; At ends after its ">". False when
// the text ends inside the tag: the browser drops such a tag.
bool ReadTag(const QByteArray &s, qsizetype &at, TPageTag &tag)
{
    const qsizetype n = s.size();
    qsizetype i = at;
    qsizetype start = i;
    while (i < n && !IsSpace(s[i]) && s[i] != '/' && s[i] != '>')
        ++i;
    tag.Name = s.mid(start, i - start).toLower();
    for (;;) {
        while (i < n && IsSpace(s[i]))
            ++i;
        if (i >= n)
            return false;
        if (s[i] == '>') {
            at = i + 1;
            return true;
        }
        if (s[i] == '/') {
            ++i;
            if (i < n && s[i] == '>') {
                tag.SelfClosing = true;
                at = i + 1;
                return true;
            }
            continue;
        }
        // A name may begin with "=".
        start = i++;
        while (i < n && !IsSpace(s[i]) && s[i] != '/' && s[i] != '>' && s[i] != '=')
            ++i;
        TPageAttribute attribute{s.mid(start, i - start).toLower(), QByteArray()};
        while (i < n && IsSpace(s[i]))
            ++i;
        if (i < n && s[i] == '=') {
            ++i;
            while (i < n && IsSpace(s[i]))
                ++i;
            if (i < n && (s[i] == '"' || s[i] == '\'')) {
                const qsizetype close = s.indexOf(s[i], i + 1);
                if (close < 0)
                    return false;
                attribute.Raw = s.mid(i + 1, close - i - 1);
                i = close + 1;
            } else if (i < n && s[i] != '>') {
                start = i;
                while (i < n && !IsSpace(s[i]) && s[i] != '>')
                    ++i;
                attribute.Raw = s.mid(start, i - start);
            }
        }
        tag.Attributes.append(attribute);
    }
}

// Where a comment that begins at At (after "<!--") ends.
qsizetype CommentEnd(const QByteArray &s, qsizetype at)
{
    if (s.mid(at, 1) == ">")
        return at + 1;
    if (s.mid(at, 2) == "->")
        return at + 2;
    for (qsizetype dashes = s.indexOf("--", at); dashes >= 0; dashes = s.indexOf("--", dashes + 1)) {
        if (s.mid(dashes + 2, 1) == ">")
            return dashes + 3;
        if (s.mid(dashes + 2, 2) == "!>")
            return dashes + 4;
    }
    return s.size();
}

// Where a declaration or instruction that begins at At ends: after the next ">".
qsizetype DeclarationEnd(const QByteArray &s, qsizetype at)
{
    const qsizetype close = s.indexOf('>', at);
    return close < 0 ? s.size() : close + 1;
}

// The start of the end tag of Name from At on ("</name" and a blank, "/" or
// ">", in any case); -1 when there is none.
qsizetype EndTagOf(const QByteArray &s, const QByteArray &name, qsizetype at)
{
    for (qsizetype open = s.indexOf("</", at); open >= 0; open = s.indexOf("</", open + 1)) {
        const qsizetype after = open + 2 + name.size();
        if (after < s.size() && s.mid(open + 2, name.size()).toLower() == name &&
            (IsSpace(s[after]) || s[after] == '/' || s[after] == '>'))
            return open;
    }
    return -1;
}

// Named character references: every name the browser reads without its ";"
// and, with it, the names of punctuation, Latin-1 letters, dashes, quotes and
// arrows. A value holding another name with ";" cannot be judged here.
const QHash<QByteArray, char32_t> &NamedReferences()
{
    static const QHash<QByteArray, char32_t> names = [] {
        static const struct {
            const char *Name;
            char32_t Code;
        } table[] = {
        {"AElig", 0xC6}, {"AElig;", 0xC6}, {"AMP", 0x26}, {"AMP;", 0x26}, {"Aacute", 0xC1}, {"Aacute;", 0xC1},
        {"Acirc", 0xC2}, {"Acirc;", 0xC2}, {"Agrave", 0xC0}, {"Agrave;", 0xC0}, {"Aring", 0xC5}, {"Aring;", 0xC5},
        {"Atilde", 0xC3}, {"Atilde;", 0xC3}, {"Auml", 0xC4}, {"Auml;", 0xC4}, {"COPY", 0xA9}, {"COPY;", 0xA9},
        {"Ccedil", 0xC7}, {"Ccedil;", 0xC7}, {"Cedilla;", 0xB8}, {"CenterDot;", 0xB7},
        {"CloseCurlyDoubleQuote;", 0x201D}, {"CloseCurlyQuote;", 0x2019}, {"Dagger;", 0x2021},
        {"DiacriticalAcute;", 0xB4}, {"DiacriticalGrave;", 0x60}, {"Dot;", 0xA8}, {"DoubleDot;", 0xA8},
        {"DownArrow;", 0x2193}, {"ETH", 0xD0}, {"ETH;", 0xD0}, {"Eacute", 0xC9}, {"Eacute;", 0xC9}, {"Ecirc", 0xCA},
        {"Ecirc;", 0xCA}, {"Egrave", 0xC8}, {"Egrave;", 0xC8}, {"Euml", 0xCB}, {"Euml;", 0xCB}, {"GT", 0x3E},
        {"GT;", 0x3E}, {"Hat;", 0x5E}, {"Iacute", 0xCD}, {"Iacute;", 0xCD}, {"Icirc", 0xCE}, {"Icirc;", 0xCE},
        {"Igrave", 0xCC}, {"Igrave;", 0xCC}, {"Iuml", 0xCF}, {"Iuml;", 0xCF}, {"LT", 0x3C}, {"LT;", 0x3C},
        {"LeftArrow;", 0x2190}, {"LeftRightArrow;", 0x2194}, {"NewLine;", 0xA}, {"NonBreakingSpace;", 0xA0},
        {"Ntilde", 0xD1}, {"Ntilde;", 0xD1}, {"Oacute", 0xD3}, {"Oacute;", 0xD3}, {"Ocirc", 0xD4}, {"Ocirc;", 0xD4},
        {"Ograve", 0xD2}, {"Ograve;", 0xD2}, {"OpenCurlyDoubleQuote;", 0x201C}, {"OpenCurlyQuote;", 0x2018},
        {"Oslash", 0xD8}, {"Oslash;", 0xD8}, {"Otilde", 0xD5}, {"Otilde;", 0xD5}, {"Ouml", 0xD6}, {"Ouml;", 0xD6},
        {"OverBar;", 0x203E}, {"PlusMinus;", 0xB1}, {"Prime;", 0x2033}, {"QUOT", 0x22}, {"QUOT;", 0x22}, {"REG", 0xAE},
        {"REG;", 0xAE}, {"RightArrow;", 0x2192}, {"ShortDownArrow;", 0x2193}, {"ShortLeftArrow;", 0x2190},
        {"ShortRightArrow;", 0x2192}, {"ShortUpArrow;", 0x2191}, {"THORN", 0xDE}, {"THORN;", 0xDE}, {"TRADE;", 0x2122},
        {"Tab;", 0x9}, {"Uacute", 0xDA}, {"Uacute;", 0xDA}, {"Ucirc", 0xDB}, {"Ucirc;", 0xDB}, {"Ugrave", 0xD9},
        {"Ugrave;", 0xD9}, {"UnderBar;", 0x5F}, {"UpArrow;", 0x2191}, {"Uuml", 0xDC}, {"Uuml;", 0xDC},
        {"Verbar;", 0x2016}, {"Vert;", 0x2016}, {"VerticalLine;", 0x7C}, {"Yacute", 0xDD}, {"Yacute;", 0xDD},
        {"aacute", 0xE1}, {"aacute;", 0xE1}, {"acirc", 0xE2}, {"acirc;", 0xE2}, {"acute", 0xB4}, {"acute;", 0xB4},
        {"aelig", 0xE6}, {"aelig;", 0xE6}, {"agrave", 0xE0}, {"agrave;", 0xE0}, {"amp", 0x26}, {"amp;", 0x26},
        {"angst;", 0xC5}, {"apos;", 0x27}, {"aring", 0xE5}, {"aring;", 0xE5}, {"ast;", 0x2A}, {"atilde", 0xE3},
        {"atilde;", 0xE3}, {"auml", 0xE4}, {"auml;", 0xE4}, {"backprime;", 0x2035}, {"bdquo;", 0x201E},
        {"bprime;", 0x2035}, {"brvbar", 0xA6}, {"brvbar;", 0xA6}, {"bsol;", 0x5C}, {"bull;", 0x2022},
        {"bullet;", 0x2022}, {"caret;", 0x2041}, {"ccedil", 0xE7}, {"ccedil;", 0xE7}, {"cedil", 0xB8}, {"cedil;", 0xB8},
        {"cent", 0xA2}, {"cent;", 0xA2}, {"centerdot;", 0xB7}, {"circledR;", 0xAE}, {"colon;", 0x3A}, {"comma;", 0x2C},
        {"commat;", 0x40}, {"copy", 0xA9}, {"copy;", 0xA9}, {"curren", 0xA4}, {"curren;", 0xA4}, {"dagger;", 0x2020},
        {"darr;", 0x2193}, {"dash;", 0x2010}, {"ddagger;", 0x2021}, {"deg", 0xB0}, {"deg;", 0xB0}, {"die;", 0xA8},
        {"div;", 0xF7}, {"divide", 0xF7}, {"divide;", 0xF7}, {"dollar;", 0x24}, {"downarrow;", 0x2193}, {"eacute", 0xE9},
        {"eacute;", 0xE9}, {"ecirc", 0xEA}, {"ecirc;", 0xEA}, {"egrave", 0xE8}, {"egrave;", 0xE8}, {"equals;", 0x3D},
        {"eth", 0xF0}, {"eth;", 0xF0}, {"euml", 0xEB}, {"euml;", 0xEB}, {"euro;", 0x20AC}, {"excl;", 0x21},
        {"frac12", 0xBD}, {"frac12;", 0xBD}, {"frac14", 0xBC}, {"frac14;", 0xBC}, {"frac34", 0xBE}, {"frac34;", 0xBE},
        {"frasl;", 0x2044}, {"grave;", 0x60}, {"gt", 0x3E}, {"gt;", 0x3E}, {"half;", 0xBD}, {"harr;", 0x2194},
        {"hellip;", 0x2026}, {"horbar;", 0x2015}, {"hybull;", 0x2043}, {"hyphen;", 0x2010}, {"iacute", 0xED},
        {"iacute;", 0xED}, {"icirc", 0xEE}, {"icirc;", 0xEE}, {"iexcl", 0xA1}, {"iexcl;", 0xA1}, {"igrave", 0xEC},
        {"igrave;", 0xEC}, {"iquest", 0xBF}, {"iquest;", 0xBF}, {"iuml", 0xEF}, {"iuml;", 0xEF}, {"laquo", 0xAB},
        {"laquo;", 0xAB}, {"larr;", 0x2190}, {"lbrace;", 0x7B}, {"lbrack;", 0x5B}, {"lcub;", 0x7B}, {"ldquo;", 0x201C},
        {"ldquor;", 0x201E}, {"leftarrow;", 0x2190}, {"leftrightarrow;", 0x2194}, {"lowbar;", 0x5F}, {"lpar;", 0x28},
        {"lsaquo;", 0x2039}, {"lsqb;", 0x5B}, {"lsquo;", 0x2018}, {"lsquor;", 0x201A}, {"lt", 0x3C}, {"lt;", 0x3C},
        {"macr", 0xAF}, {"macr;", 0xAF}, {"mdash;", 0x2014}, {"micro", 0xB5}, {"micro;", 0xB5}, {"midast;", 0x2A},
        {"middot", 0xB7}, {"middot;", 0xB7}, {"mldr;", 0x2026}, {"nbsp", 0xA0}, {"nbsp;", 0xA0}, {"ndash;", 0x2013},
        {"nldr;", 0x2025}, {"not", 0xAC}, {"not;", 0xAC}, {"ntilde", 0xF1}, {"ntilde;", 0xF1}, {"num;", 0x23},
        {"oacute", 0xF3}, {"oacute;", 0xF3}, {"ocirc", 0xF4}, {"ocirc;", 0xF4}, {"ograve", 0xF2}, {"ograve;", 0xF2},
        {"oline;", 0x203E}, {"ordf", 0xAA}, {"ordf;", 0xAA}, {"ordm", 0xBA}, {"ordm;", 0xBA}, {"oslash", 0xF8},
        {"oslash;", 0xF8}, {"otilde", 0xF5}, {"otilde;", 0xF5}, {"ouml", 0xF6}, {"ouml;", 0xF6}, {"para", 0xB6},
        {"para;", 0xB6}, {"percnt;", 0x25}, {"period;", 0x2E}, {"permil;", 0x2030}, {"pertenk;", 0x2031},
        {"plus;", 0x2B}, {"plusmn", 0xB1}, {"plusmn;", 0xB1}, {"pm;", 0xB1}, {"pound", 0xA3}, {"pound;", 0xA3},
        {"prime;", 0x2032}, {"quest;", 0x3F}, {"quot", 0x22}, {"quot;", 0x22}, {"raquo", 0xBB}, {"raquo;", 0xBB},
        {"rarr;", 0x2192}, {"rbrace;", 0x7D}, {"rbrack;", 0x5D}, {"rcub;", 0x7D}, {"rdquo;", 0x201D},
        {"rdquor;", 0x201D}, {"reg", 0xAE}, {"reg;", 0xAE}, {"rightarrow;", 0x2192}, {"rpar;", 0x29},
        {"rsaquo;", 0x203A}, {"rsqb;", 0x5D}, {"rsquo;", 0x2019}, {"rsquor;", 0x2019}, {"sbquo;", 0x201A},
        {"sect", 0xA7}, {"sect;", 0xA7}, {"semi;", 0x3B}, {"shy", 0xAD}, {"shy;", 0xAD}, {"slarr;", 0x2190},
        {"sol;", 0x2F}, {"srarr;", 0x2192}, {"strns;", 0xAF}, {"sup1", 0xB9}, {"sup1;", 0xB9}, {"sup2", 0xB2},
        {"sup2;", 0xB2}, {"sup3", 0xB3}, {"sup3;", 0xB3}, {"szlig", 0xDF}, {"szlig;", 0xDF}, {"thorn", 0xFE},
        {"thorn;", 0xFE}, {"times", 0xD7}, {"times;", 0xD7}, {"tprime;", 0x2034}, {"trade;", 0x2122}, {"uacute", 0xFA},
        {"uacute;", 0xFA}, {"uarr;", 0x2191}, {"ucirc", 0xFB}, {"ucirc;", 0xFB}, {"ugrave", 0xF9}, {"ugrave;", 0xF9},
        {"uml", 0xA8}, {"uml;", 0xA8}, {"uparrow;", 0x2191}, {"uuml", 0xFC}, {"uuml;", 0xFC}, {"verbar;", 0x7C},
        {"vert;", 0x7C}, {"yacute", 0xFD}, {"yacute;", 0xFD}, {"yen", 0xA5}, {"yen;", 0xA5}, {"yuml", 0xFF},
        {"yuml;", 0xFF},
        };
        QHash<QByteArray, char32_t> hash;
        for (const auto &entry : table)
            hash.insert(QByteArray(entry.Name), entry.Code);
        return hash;
    }();
    return names;
}

// The browser reads &#128; to &#159; as windows-1252.
constexpr char16_t WindowsC1[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                    0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

void AppendCode(QByteArray &text, char32_t code) { text += QString::fromUcs4(&code, 1).toUtf8(); }

// An attribute's value as the browser reads it, its character references
// decoded (as UTF-8; the page's other bytes as they are). False when a
// reference in it is not known here.
bool DecodeAttribute(const QByteArray &raw, QByteArray &value)
{
    value.clear();
    const qsizetype n = raw.size();
    for (qsizetype i = 0; i < n;) {
        if (raw[i] != '&') {
            value += raw[i++];
            continue;
        }
        qsizetype j = i + 1;
        if (j < n && raw[j] == '#') {
            ++j;
            const bool hex = j < n && (raw[j] == 'x' || raw[j] == 'X');
            if (hex)
                ++j;
            const qsizetype digits = j;
            quint64 code = 0;
            while (j < n && (hex ? std::isxdigit(static_cast<unsigned char>(raw[j])) : IsAsciiDigit(raw[j]))) {
                const char c = raw[j++];
                const int digit = IsAsciiDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
                code = std::min<quint64>(code * (hex ? 16 : 10) + digit, 0x110000);
            }
            if (j == digits) { // "&#" without digits stays as written
                value += raw[i++];
                continue;
            }
            if (j < n && raw[j] == ';')
                ++j;
            if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                code = 0xFFFD;
            else if (code >= 0x80 && code <= 0x9F)
                code = WindowsC1[code - 0x80];
            AppendCode(value, char32_t(code));
            i = j;
            continue;
        }
        qsizetype end = j;
        while (end < n && IsAsciiAlnum(raw[end]))
            ++end;
        const QByteArray name = raw.mid(j, end - j);
        if (name.isEmpty()) {
            value += raw[i++];
            continue;
        }
        if (end < n && raw[end] == ';') {
            const auto known = NamedReferences().constFind(name + ';');
            if (known == NamedReferences().constEnd())
                return false;
            AppendCode(value, *known);
            i = end + 1;
            continue;
        }
        // Without ";" only the longest old name counts, and in a value not
        // when a letter, digit or "=" follows it.
        qsizetype length = name.size();
        while (length > 0 && !NamedReferences().contains(name.left(length)))
            --length;
        if (length == 0 || length < name.size() || (end < n && raw[end] == '=')) {
            value += raw[i++];
            continue;
        }
        AppendCode(value, NamedReferences().value(name));
        i = end;
    }
    return true;
}

// An address as the browser takes it from an attribute: blanks and control
// characters around it and tabs and line breaks inside it dropped, "\" as "/".
QString AddressOf(const QByteArray &decoded)
{
    QString address = QString::fromUtf8(decoded);
    qsizetype from = 0, to = address.size();
    while (from < to && address.at(from).unicode() <= 0x20)
        ++from;
    while (to > from && address.at(to - 1).unicode() <= 0x20)
        --to;
    address = address.mid(from, to - from);
    address.remove(QLatin1Char('\t')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    return address.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// ---- the copies -------------------------------------------------------------

// The files made for one opened page in this run's private folder: the copy
// of each page and document reached, and one question page for each web
// address.
class TPageCopies {
public:
    TPageCopies(const QString &folder, const QString &root) : folder_(folder), root_(root) {}

    // The copy of a local file inside the root of a document type: a page
    // is queued for its copy without scripts, another document is copied as
    // it is. Empty for anything else (and beyond the limits).
    QString CopyOf(const QString &path)
    {
        const QFileInfo info(path);
        const QString canonical = info.canonicalFilePath();
        if (canonical.isEmpty() || !info.isFile() || !IsInsideFolder(canonical, root_))
            return QString();
        if (const auto known = copies_.constFind(canonical); known != copies_.constEnd())
            return *known;
        // The name the copy gets and the file's own name both of a document
        // type: an ".svg" or ".xhtml" would run its scripts when opened.
        if (copies_.size() >= MostPages || info.size() > MostPageBytes || !IsDocumentType(info.fileName()) ||
            !IsDocumentType(canonical) || IsProgramFile(QFileInfo(canonical)))
            return QString();
        const QString copy = folder_ + QLatin1Char('/') + QString::number(copies_.size()) + QLatin1Char('/') +
                             info.fileName();
        if (IsPage(info.fileName())) {
            waiting_ << canonical;
        } else if (!QDir().mkpath(QFileInfo(copy).absolutePath()) || !QFile::copy(canonical, copy)) {
            return QString();
        }
        copies_.insert(canonical, copy);
        return copy;
    }

    // A page that asks the question a module's web link asks, the address
    // its one link.
    QString QuestionFor(const QString &address)
    {
        if (const auto known = questions_.constFind(address); known != questions_.constEnd())
            return *known;
        const QString page =
            folder_ + QStringLiteral("/links/") + QString::number(questions_.size()) + QStringLiteral(".htm");
        const QString href = QString::fromLatin1(QUrl(address).toEncoded()).toHtmlEscaped();
        const QByteArray text =
            (QStringLiteral("<!DOCTYPE html><meta charset=\"utf-8\"><meta http-equiv=\"Content-Security-Policy\" "
                            "content=\"default-src 'none'\"><title>Link</title><p>") +
             QuestionText().toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
             QStringLiteral("</p><p><a href=\"") + href + QStringLiteral("\">") + address.toHtmlEscaped() +
             QStringLiteral("</a></p>"))
                .toUtf8();
        if (!QDir().mkpath(QFileInfo(page).absolutePath()) || !SafeSave::ReplaceFile(page, text))
            return QString();
        questions_.insert(address, page);
        return page;
    }

    static QString QuestionText() { return QStringLiteral("Open this web address in the browser?"); }

    QString CopyNamed(const QString &canonical) const { return copies_.value(canonical); }
    bool TakeWaiting(QString &canonical)
    {
        if (waiting_.isEmpty())
            return false;
        canonical = waiting_.takeFirst();
        return true;
    }

private:
    QString folder_, root_;
    QHash<QString, QString> copies_; // the original's canonical path → its copy
    QStringList waiting_;
    QHash<QString, QString> questions_;
};

enum class TRole {
    Plain,    // written as it stands
    Resource, // a picture, sound or style sheet: loaded beside the original
    Link,     // may lead somewhere: to a copy, a question, or nowhere
    Drop,     // left out
};

bool RelIsOnlyStyleOrIcon(const TPageTag &tag)
{
    const TPageAttribute *rel = tag.Attribute("rel");
    QByteArray value;
    if (!rel || !DecodeAttribute(rel->Raw, value))
        return false;
    const QList<QByteArray> words = value.toLower().simplified().split(' ');
    bool loads = false;
    for (const QByteArray &word : words) {
        if (word == "stylesheet" || word == "icon")
            loads = true;
        else if (word != "shortcut" && word != "alternate")
            return false;
    }
    return loads;
}

// What an attribute is, by element and name. Whatever may take the browser
// to another address is a link unless it only loads a picture, sound or
// style sheet into the page.
TRole RoleOf(const TPageTag &tag, const QByteArray &name)
{
    static const QList<QByteArray> media = {"img", "audio", "video", "source", "track", "input"};
    static const QList<QByteArray> links = {"href",     "src",     "data",   "action",  "formaction",
                                            "cite",     "longdesc", "codebase", "archive", "classid",
                                            "manifest", "profile", "icon",   "itemid"};
    static const QList<QByteArray> loads = {"poster", "background", "lowsrc", "dynsrc"};
    if (name.startsWith("on") || name == "srcdoc" || name == "ping" || name == "xml:base" ||
        (name == "http-equiv" && tag.Name != "meta"))
        return TRole::Drop;
    if ((name == "src" && media.contains(tag.Name)) || (name == "srcset" && (tag.Name == "img" || tag.Name == "source")) ||
        loads.contains(name) || (name == "href" && tag.Name == "link" && RelIsOnlyStyleOrIcon(tag)))
        return TRole::Resource;
    if (links.contains(name) || name.endsWith("href") || name == "srcset")
        return TRole::Link;
    return TRole::Plain;
}

// A tag name the plain form writes: a letter, then letters, digits and "-".
// A browser takes any other byte but a blank, "/" and ">" into the name (a
// vertical tab, a quote): such a tag names no element the page can use, and
// it is left out rather than written in a form a reader may take otherwise.
bool IsPlainTagName(const QByteArray &name)
{
    if (name.isEmpty() || !IsAsciiLetter(name[0]))
        return false;
    for (const char c : name)
        if (!(IsAsciiAlnum(c) || c == '-'))
            return false;
    return true;
}

bool IsPlainAttributeName(const QByteArray &name)
{
    if (name.isEmpty() || !(IsAsciiLetter(name[0]) || name[0] == '_'))
        return false;
    for (const char c : name)
        if (!(IsAsciiAlnum(c) || c == '-' || c == '_' || c == ':' || c == '.'))
            return false;
    return true;
}

// Character sets whose bytes below 0x40 are always those characters, so
// that the page reads the same byte by byte.
bool IsByteCompatibleCharset(const QByteArray &name)
{
    static const QRegularExpression compatible(
        QStringLiteral("^(utf-?8|unicode-1-1-utf-8|(windows|cp)-?12[0-9][0-9]|iso[-_]?8859-[0-9]+|latin-?[0-9]|(us-)?"
                       "ascii|koi8-[ru]|shift_jis|sjis|windows-31j|euc-(jp|kr)|gbk|gb2312|gb18030|big5|macintosh)$"),
        QRegularExpression::CaseInsensitiveOption);
    return compatible.match(QString::fromLatin1(name.trimmed())).hasMatch();
}

// The character set a "<meta>" declares; empty when none.
QByteArray DeclaredCharset(const TPageTag &tag)
{
    QByteArray value;
    if (const TPageAttribute *charset = tag.Attribute("charset"))
        return DecodeAttribute(charset->Raw, value) ? value.trimmed() : QByteArray("?");
    const TPageAttribute *content = tag.Attribute("content");
    if (!content || !DecodeAttribute(content->Raw, value))
        return QByteArray();
    const qsizetype at = value.toLower().indexOf("charset=");
    if (at < 0)
        return QByteArray();
    QByteArray name = value.mid(at + 8);
    while (name.startsWith('"') || name.startsWith('\'') || name.startsWith(' '))
        name.remove(0, 1);
    qsizetype end = 0;
    while (end < name.size() && name[end] != '"' && name[end] != '\'' && name[end] != ';' && !IsSpace(name[end]))
        ++end;
    return name.left(end);
}

// A page's copy: the page read as the browser reads it and written out
// again (see above), with
//  - before all else, its character set, a base address that finds its
//    pictures and style sheets beside the original, and a content policy
//    that lets no script, frame, plug-in or form run;
//  - scripts, event attributes, base addresses, animations that could set
//    a link, and requests to move on by itself ("refresh") left out;
//  - every link to a local page or document inside the root leading to its
//    copy, a web link to a page that asks first, a place in the page to the
//    place in the copy, and any other link (another scheme, a file outside
//    the root or of another type, a folder, a reference not understood)
//    removed, so that it leads nowhere.
QByteArray GuardedText(const QByteArray &text, const QString &page, TPageCopies &copies)
{
    const QUrl base = QUrl::fromLocalFile(QFileInfo(page).absolutePath() + QLatin1Char('/'));
    const QUrl self = QUrl::fromLocalFile(copies.CopyNamed(QFileInfo(page).canonicalFilePath()));
    const qsizetype n = text.size();
    qsizetype i = 0;
    QByteArray lead;
    if (text.startsWith("\xEF\xBB\xBF")) {
        lead = text.left(3);
        i = 3;
    }
    qsizetype blanks = i;
    while (blanks < n && IsSpace(text[blanks]))
        ++blanks;
    if (text.mid(blanks, 9).toLower() == "<!doctype") {
        const qsizetype end = DeclarationEnd(text, blanks);
        const QByteArray declaration = text.mid(blanks, end - blanks);
        // The page's own declaration only when it is closed and holds no
        // other "<": one that runs on would take the guard below into it.
        // The character set must be declared within the first 1024 bytes.
        const bool plain = declaration.size() <= 512 && declaration.endsWith('>') && declaration.count('<') == 1;
        lead += plain ? declaration : QByteArray("<!DOCTYPE html>");
        i = end;
    }

    QByteArray charset;
    QByteArray out;
    out.reserve(n + n / 8);
    const auto linkValue = [&](const QByteArray &raw, QByteArray &value) -> bool {
        QByteArray decoded;
        if (!DecodeAttribute(raw, decoded))
            return false;
        const QString address = AddressOf(decoded);
        if (address.isEmpty())
            return false;
        if (address.startsWith(QLatin1Char('#'))) {
            if (self.isEmpty())
                return false;
            QUrl url = self;
            url.setFragment(address.mid(1));
            value = url.toEncoded();
            return true;
        }
        static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
        const QString schemeName = scheme.match(address).captured(1).toLower();
        if (schemeName == QLatin1String("http") || schemeName == QLatin1String("https")) {
            if (!IsWebAddress(address))
                return false;
            const QString question = copies.QuestionFor(address);
            value = QUrl::fromLocalFile(question).toEncoded();
            return !question.isEmpty();
        }
        if (!schemeName.isEmpty() && schemeName != QLatin1String("file"))
            return false;
        const QUrl target = base.resolved(QUrl(address));
        if (!target.isLocalFile() || (!target.host().isEmpty() && target.host() != QLatin1String("localhost")))
            return false;
        const QString copy = copies.CopyOf(target.toLocalFile());
        if (copy.isEmpty())
            return false;
        QUrl url = QUrl::fromLocalFile(copy);
        url.setFragment(target.fragment());
        value = url.toEncoded();
        return true;
    };
    const auto writeText = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k) {
            if (text[k] == '<')
                out += "&lt;";
            else
                out += text[k];
        }
    };
    static const QList<QByteArray> rawText = {"title", "textarea", "style", "xmp", "iframe", "noembed", "noframes"};
    static const QList<QByteArray> leftOut = {"base", "set", "animate", "animatemotion", "animatetransform"};
    static const QList<QByteArray> metaKept = {"content-language", "default-style", "content-security-policy"};
    while (i < n) {
        const qsizetype open = text.indexOf('<', i);
        if (open < 0) {
            writeText(i, n);
            break;
        }
        writeText(i, open);
        i = open + 1;
        const char next = i < n ? text[i] : '\0';
        if (next == '/') {
            if (i + 1 < n && IsAsciiLetter(text[i + 1])) {
                ++i;
                TPageTag tag;
                if (!ReadTag(text, i, tag))
                    break;
                if (!leftOut.contains(tag.Name) && IsPlainTagName(tag.Name))
                    out += "</" + tag.Name + '>';
            } else if (i + 1 >= n) {
                out += "&lt;/";
                i = n;
            } else {
                i = text[i + 1] == '>' ? i + 2 : DeclarationEnd(text, i);
            }
            continue;
        }
        if (next == '!') {
            i = text.mid(i + 1, 2) == "--" ? CommentEnd(text, i + 3) : DeclarationEnd(text, i);
            continue;
        }
        if (next == '?') {
            i = DeclarationEnd(text, i);
            continue;
        }
        if (!IsAsciiLetter(next)) {
            out += "&lt;";
            continue;
        }
        TPageTag tag;
        if (!ReadTag(text, i, tag))
            break;
        if (tag.Name == "script") { // left out with its text
            const qsizetype end = EndTagOf(text, tag.Name, i);
            i = end < 0 ? n : end + 2;
            TPageTag closing;
            if (end < 0 || !ReadTag(text, i, closing))
                break;
            continue;
        }
        bool written = !leftOut.contains(tag.Name) && IsPlainTagName(tag.Name);
        if (tag.Name == "meta") {
            const QByteArray declared = DeclaredCharset(tag);
            if (!declared.isEmpty() && charset.isEmpty())
                charset = declared;
            QByteArray equiv;
            const TPageAttribute *httpEquiv = tag.Attribute("http-equiv");
            // The character set goes first of all; a refresh, or anything
            // not known, is not asked of the browser.
            if (tag.Attribute("charset") ||
                (httpEquiv && (!DecodeAttribute(httpEquiv->Raw, equiv) ||
                               !metaKept.contains(equiv.trimmed().toLower()))))
                written = false;
        }
        if (written) {
            out += '<' + tag.Name;
            QList<QByteArray> seen;
            for (const TPageAttribute &attribute : tag.Attributes) {
                if (seen.contains(attribute.Name))
                    continue;
                seen << attribute.Name;
                if (!IsPlainAttributeName(attribute.Name))
                    continue;
                const TRole role = RoleOf(tag, attribute.Name);
                QByteArray value = attribute.Raw;
                if (role == TRole::Drop || (role == TRole::Link && !linkValue(attribute.Raw, value)))
                    continue;
                if (role == TRole::Link)
                    value = QString::fromLatin1(value).toHtmlEscaped().toLatin1();
                else
                    value.replace('"', "&quot;");
                out += ' ' + attribute.Name + "=\"" + value + '"';
            }
            out += tag.SelfClosing ? " />" : ">";
        }
        if (rawText.contains(tag.Name) || tag.Name == "plaintext") {
            const qsizetype end = tag.Name == "plaintext" ? -1 : EndTagOf(text, tag.Name, i);
            writeText(i, end < 0 ? n : end);
            i = end < 0 ? n : end + 2;
            TPageTag closing;
            if (end < 0 || !ReadTag(text, i, closing))
                break;
            if (written)
                out += "</" + tag.Name + '>';
        }
    }

    // The bytes of the page are read as one character set: its own when it
    // names one that reads byte by byte, else UTF-8 when it is, else
    // windows-1252 (never one that would read the bytes otherwise than here).
    if (!lead.startsWith("\xEF\xBB\xBF") && !IsByteCompatibleCharset(charset)) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        (void)utf8.decode(text);
        charset = utf8.hasError() ? QByteArray("windows-1252") : QByteArray("utf-8");
    }
    QByteArray guard;
    if (!lead.startsWith("\xEF\xBB\xBF"))
        guard += "<meta charset=\"" + QString::fromLatin1(charset.trimmed()).toHtmlEscaped().toLatin1() + "\">";
    guard += "<base href=\"" + QString::fromLatin1(base.toEncoded()).toHtmlEscaped().toLatin1() +
             "\"><meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src 'none'; "
             "object-src 'none'; frame-src 'none'; form-action 'none'; img-src file: data:; media-src file: data:; "
             "style-src file: 'unsafe-inline'; font-src file: data:\">";
    return lead + guard + out;
}

// A web page from a module or note set is shown by the browser from a copy
// that runs no scripts (GuardedText), in a private folder of this run. The
// pages and documents it links to inside Root (the folder of the module or
// note set) are copied the same way and its links lead to those copies; a
// link to anything else leads nowhere. Empty (Why set) when no copy could be
// made.
QString MakeScriptFreeCopy(const QString &page, const QString &Root, QString &why)
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/kyv-pages-XXXXXX"));
    if (!folder.isValid()) {
        why = QStringLiteral("no private folder for its copy can be made");
        return QString();
    }
    // A page opened from a folder the user allowed follows links inside its own folder.
    const QString pageFolder = QFileInfo(page).absolutePath();
    const QString root =
        !Root.isEmpty() && IsInsideFolder(QFileInfo(page).canonicalFilePath(), Root) ? Root : pageFolder;
    // Each opened page's copies in a folder of their own (a page opened
    // before may still be shown), each copy keeping its name in a numbered
    // folder of its own.
    static int opened = 0;
    TPageCopies copies(folder.path() + QLatin1Char('/') + QString::number(opened++), root);
    const QString first = IsPage(page) ? copies.CopyOf(page) : QString();
    if (first.isEmpty()) {
        why = QStringLiteral("the page cannot be read or is larger than ") + QString::number(MostPageBytes >> 20) +
              QStringLiteral(" MB");
        return QString();
    }
    for (QString next; copies.TakeWaiting(next);) {
        QFile file(next);
        const bool isFirst = copies.CopyNamed(next) == first;
        if (!QFileInfo(next).isFile() || file.size() > MostPageBytes || !file.open(QIODevice::ReadOnly)) {
            if (isFirst) {
                why = QStringLiteral("the page cannot be read or is larger than ") +
                      QString::number(MostPageBytes >> 20) + QStringLiteral(" MB");
                return QString();
            }
            continue; // its link leads to a copy that is not there: nothing opens
        }
        const QByteArray text = file.readAll();
        if (text.startsWith("\xFF\xFE") || text.startsWith("\xFE\xFF")) {
            if (isFirst) {
                why = QStringLiteral("a page in UTF-16 is not opened from a link");
                return QString();
            }
            continue;
        }
        const QString copy = copies.CopyNamed(next);
        if (!QDir().mkpath(QFileInfo(copy).absolutePath()) ||
            !SafeSave::ReplaceFile(copy, GuardedText(text, next, copies))) {
            if (isFirst) {
                why = QStringLiteral("its copy without scripts cannot be written");
                return QString();
            }
        }
    }
    return first;
}

// Root: the folder the link belongs to (the pages a page links to are copied
// from inside it); empty for the page's own folder.
bool Open(const TLinkTarget &link, const QString &Root = QString())
{
    switch (link.Kind) {
    case TLinkKind::Web:
        return Platform::OpenWithDesktop(link.Target);
    case TLinkKind::Media:
        Services::TextWindowQueries.MultiMediaFormInit(link.Target, QFileInfo(link.Target).fileName());
        return true;
    case TLinkKind::Document:
        if (IsPage(link.Target) && QFileInfo(link.Target).isFile()) {
            QString why;
            const QString copy = MakeScriptFreeCopy(link.Target, Root, why);
            if (copy.isEmpty()) {
                ReportRefusal(Refuse(link.Target, why));
                return false;
            }
            return WinSys::SysShellExecute(copy);
        }
        return WinSys::SysShellExecute(link.Target);
    case TLinkKind::Missing:
        WinSys::StartupLog(QStringLiteral("Common.LinkToDocument Not found <") + link.Target + QLatin1Char('>'));
        return false;
    case TLinkKind::Refused:
        ReportRefusal(link);
        return false;
    }
    return false;
}

} // namespace

QString ScriptFreePageCopy(const QString &Page, const QString &Root, QString &Why)
{
    return MakeScriptFreeCopy(Page, Root, Why);
}

bool IsInsideFolder(const QString &canonicalPath, const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QString root = QFileInfo(WinSys::UnMakePath(folder)).canonicalFilePath();
    if (root.isEmpty())
        return false;
    return canonicalPath == root || canonicalPath.startsWith(root == QLatin1String("/") ? root : root + QLatin1Char('/'));
}

bool IsWebAddress(const QString &Address)
{
    const QUrl url(Address, QUrl::StrictMode);
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

QString FindOnVolumes(const QString &Path)
{
    if (!Path.startsWith(QLatin1String("?:")))
        return QString();
    QString rest = Path.mid(2);
    if (!rest.startsWith(QLatin1Char('/')))
        rest.prepend(QLatin1Char('/'));
    for (const QString &root : IOLib::MountedVolumeRoots()) {
        const QString candidate = WinSys::UnMakePath(root) + rest;
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return QString();
}

TLinkTarget ResolveLink(const QString &Link, const QString &SourceFolder)
{
    const QString link = Link.trimmed();
    if (link.isEmpty())
        return {TLinkKind::Missing, link, QString()};
    const QString scheme = SchemeOf(link);
    if (!scheme.isEmpty()) {
        if (IsWebAddress(link))
            return {TLinkKind::Web, link, QString()};
        return Refuse(link, QStringLiteral("only web addresses (http, https) are opened"));
    }

    QString path = LocalPath(link);
    bool onVolume = false;
    if (path.startsWith(QLatin1String("?:"))) {
        const QString found = FindOnVolumes(path);
        if (found.isEmpty())
            return {TLinkKind::Missing, path, QString()};
        path = found;
        onVolume = true;
    } else if (IOLib::IsDrivePath(path)) {
        return {TLinkKind::Missing, path, QString()}; // no drive letters here
    } else if (QDir::isRelativePath(path)) {
        if (SourceFolder.isEmpty())
            return Refuse(path, QStringLiteral("a relative link without the folder it belongs to"));
        path = WinSys::MakePath(SourceFolder) + path;
    }

    const QFileInfo info(path);
    if (!info.exists())
        return {TLinkKind::Missing, path, QString()};
    const QString canonical = info.canonicalFilePath();
    if (!IsFileOrFolder(canonical))
        return Refuse(path, QStringLiteral("only files and folders are opened from a link (not a pipe, socket or "
                                           "device)"));
    if (IsProgramFile(QFileInfo(canonical)))
        return Refuse(path, QStringLiteral("programs, scripts and launchers are never started from a link"));

    bool allowed = IsInsideFolder(canonical, SourceFolder);
    for (const QString &folder : AllowedFolders())
        allowed = allowed || IsInsideFolder(canonical, folder);
    if (onVolume)
        for (const QString &root : IOLib::MountedVolumeRoots())
            allowed = allowed || (root != QLatin1String("/") && IsInsideFolder(canonical, root));
    if (!allowed)
        return Refuse(path, QStringLiteral("outside the folder of the module or note set the link came from"));
    if (info.isFile() && IsMedia(canonical))
        return {TLinkKind::Media, canonical, QString()};
    // What the desktop would do with an unknown type is not known here: a
    // launcher, archive or package may install or run something.
    if (info.isFile() && !IsDocumentType(canonical))
        return Refuse(path, QStringLiteral("only documents (") + DocumentExtensions().join(QStringLiteral(", ")) +
                                QStringLiteral(") and folders are opened from a link"));
    return {TLinkKind::Document, canonical, QString()};
}

bool LinkToDocument(const QString &Path, const QString &SourceFolder)
{
    return Open(ResolveLink(Path, SourceFolder), SourceFolder.isEmpty() ? QString() : WinSys::UnMakePath(SourceFolder));
}

bool LinkToWindowsExplorer(const QString &Target)
{
    const QString target = Target.trimmed();
    if (!SchemeOf(target).isEmpty())
        return Open(IsWebAddress(target) ? TLinkTarget{TLinkKind::Web, target, QString()}
                                         : Refuse(target, QStringLiteral("only web addresses (http, https) are opened")));
    const QString path = LocalPath(target);
    const QFileInfo info(path);
    if (!info.exists())
        return Open({TLinkKind::Missing, path, QString()});
    if (!IsFileOrFolder(info.canonicalFilePath()))
        return Open(Refuse(path, QStringLiteral("only files and folders are opened (not a pipe, socket or device)")));
    if (IsProgramFile(QFileInfo(info.canonicalFilePath())))
        return Open(Refuse(path, QStringLiteral("programs, scripts and launchers are never started from a link")));
    return Open({TLinkKind::Document, info.absoluteFilePath(), QString()});
}

const QStringList &DocumentExtensions()
{
    static const QStringList extensions = {
        "pdf",  "txt", "rtf", "doc", "docx", "odt", "ott",  "ods",  "odp", "odg", "xls", "xlsx", "ppt", "pptx",
        "htm",  "html", "epub", "csv", "md",   "png", "jpg",  "jpeg", "gif", "bmp", "tif", "tiff", "webp",
    };
    return extensions;
}

namespace {

bool UserAllowsWebAddress(const QString &address)
{
    Platform::TDialogRequest request;
    request.Type = Platform::TDialogType::Confirmation;
    request.Caption = QStringLiteral("Link");
    request.Text = QStringLiteral("Open this web address in the browser?\n") + address;
    request.Buttons = Platform::dbYes | Platform::dbNo;
    request.DefaultButton = Platform::dbNo;
    return Platform::Dialogs().Show(request) == Platform::dbYes;
}

void RefuseModuleLink(const QString &target, const QString &reason)
{
    IOLib::SignalContinueWarning(QStringLiteral("Common.OpenModuleLink Link not opened <") + target +
                                 QStringLiteral(">: ") + reason);
}

} // namespace

bool OpenModuleLink(const QString &Target, const QString &ModuleFolder)
{
    const QString link = Target.trimmed();
    if (IsWebAddress(link))
        return UserAllowsWebAddress(link) && LinkToDocument(link);
    const TLinkTarget resolved = ResolveLink(link, ModuleFolder);
    if (resolved.Kind == TLinkKind::Document || resolved.Kind == TLinkKind::Media) {
        // The general policy also admits folders the user chose and mounted
        // volumes; a module's own link stays inside the module.
        const QString path = QFileInfo(resolved.Target).canonicalFilePath();
        if (!IsInsideFolder(path, ModuleFolder)) {
            RefuseModuleLink(link, QStringLiteral("outside the folder of the module the link came from"));
            return false;
        }
        // Whatever its name and content, a file that may be run is not opened.
        const QFileInfo info(path);
        if (info.isFile() && info.isExecutable()) {
            RefuseModuleLink(link, QStringLiteral("programs, scripts and launchers are never started from a link"));
            return false;
        }
    }
    return Open(resolved);
}

void AllowLinkFolder(const QString &Folder)
{
    if (!Folder.isEmpty() && !AllowedFolders().contains(Folder))
        AllowedFolders().append(Folder);
}

void ClearAllowedLinkFolders() { AllowedFolders().clear(); }

bool SendToRecycleBin(const QString &FileName)
{
    const bool moved = WinSys::SysSendToRecycleBin(FileName);
    if (QFileInfo::exists(FileName)) {
        Msgs::ErrMsgRtn(Msgs::ErrorSendToRecycleBin, FileName);
        return false;
    }
    return moved;
}

int32_t FreeHardDriveSpace(const QString &Path)
{
    // A path that is not absolute (a relative name, or a drive the system
    // does not have such as "1:\x") means the current folder.
    const QString path = Path.startsWith(QLatin1Char('/')) ? Path : QDir::currentPath();
    const qint64 bytes = IOLib::GetDiskFreeSpace(path);
    if (bytes < 0) {
        IOLib::SignalContinue(QStringLiteral("Common.FreeHardDriveSpace Unable to read the free space of <") + Path +
                              QLatin1Char('>'));
        return -1;
    }
    const qint64 kilobytes = bytes / 1024;
    return kilobytes > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                          : int32_t(kilobytes);
}

int32_t ShowFreeSpace(QObject *Label, const QString &Caption, const QString &Path)
{
    const int32_t kilobytes = FreeHardDriveSpace(Path);
    const int32_t megabytes = kilobytes < 0 ? -1 : kilobytes / 1024;
    if (Label) {
        const QString amount = megabytes < 0 ? QStringLiteral("?") : QString::number(megabytes);
        Label->setProperty("text", Caption + QLatin1Char(' ') + amount + QStringLiteral(" MB"));
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
    return megabytes;
}

QString AutoSelectPath(const QString &FileName, const QString &DefaultDir, const QStringList &SearchDirs)
{
    if (!KyvTypes::Userlevel(ulDeveloper) || !KyvTypes::IsMyComputer() ||
        WinSys::File_Exists(WinSys::MakePath(DefaultDir) + FileName))
        return DefaultDir;
    const QString base = QFileInfo(FileName).completeBaseName();
    const QString extension = QFileInfo(FileName).suffix();
    QString sameName, sameExtension;
    for (const QString &line : SearchDirs) {
        const QString folder = WinSys::MakePath(line.trimmed());
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            continue;
        if (WinSys::File_Exists(folder + FileName))
            return folder;
        const QDir dir(folder);
        if (sameName.isEmpty() && !dir.entryList({base + QStringLiteral(".*")}, QDir::Files).isEmpty())
            sameName = folder;
        if (sameExtension.isEmpty() && !extension.isEmpty() &&
            !dir.entryList({QStringLiteral("*.") + extension}, QDir::Files).isEmpty())
            sameExtension = folder;
    }
    QString result = !sameName.isEmpty() ? sameName : !sameExtension.isEmpty() ? sameExtension : SearchDirs.value(0);
    return result.isEmpty() || !QFileInfo(result.trimmed()).isDir() ? DefaultDir : WinSys::MakePath(result.trimmed());
}

QString GetIconPathAndFilename(const QString &Name, const QString &Ext)
{
    const QString stem = WinSys::PathCombine(Services::ShellQueries.GetIconPath(), Name);
    return WinSys::File_Exists(stem + Ext) ? stem + Ext : stem + QLatin1Char('_') + Ext;
}

} // namespace Common
