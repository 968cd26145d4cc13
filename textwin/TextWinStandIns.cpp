#include "textwin/TextWinStandIns.h"

#include <QDebug>

namespace TextWin {

namespace {

// Colours as the system's colour texts give them: blue, green, red bytes.
constexpr TColor FromColourText(int b, int g, int r) { return RGBColour(r, g, b); }

void SetDefaultColours(TServices &s)
{
    for (int k = 0; k < WindowTypeCount; ++k) {
        s.TextColor[k] = FromColourText(0, 0, 0);
        s.HighlightColor[k] = FromColourText(0, 128, 0);
        s.BackColor[k] = FromColourText(212, 255, 255);
    }
    for (TWindowTypes k : {wcSearchWindow, wcBookWindow, wcEditorWindow})
        s.BackColor[k] = FromColourText(255, 255, 255);
    s.BackColor[wcXrefsWindow] = FromColourText(232, 255, 232);
    s.BackColor[wcLexiconWindow] = FromColourText(232, 232, 255);
    s.BackColor[wcFloatingWindow] = FromColourText(255, 244, 234);
    s.BackColor[wcTab] = FromColourText(216, 233, 236);
    s.HighlightColor[wcTab] = FromColourText(225, 208, 157);
}

void SetDefaultHooks(TServices &s)
{
    s.SignalContinue = [](const QString &text) { Services().Reported << text; };
    s.DebugMsg = [](const QString &text) { Services().Reported << text; };
    s.MessageBox = [](const QString &text, const QString &caption) {
        Services().Reported << caption + ": " + text;
    };
    s.ErrMsgRtn = [](const QString &name, const QString &arg) {
        Services().Reported << name + " " + arg;
    };
    s.ModuleCodePage = [](TNoteType, int) { return CDPG_English; };
    s.ModuleUsesSpecialFont = [](TNoteType, int) { return false; };
    s.ModuleSquareBracketsAsBrackets = [](TNoteType, int) { return false; };
    s.ModuleExists = [](TNoteType, int) { return true; };
    s.DisplayFontName = [](TNoteType, int) { return Services().FontName; };
    s.ModuleFontName = [](int) { return Services().FontName; };
    s.ModuleFontId = [](int versionPtr) { return 11 + versionPtr; };
    s.DefaultFontName = [](TCodePage cp) {
        if (cp == CDPG_Hebrew || cp == CDPG_Greek)
            return QStringLiteral("DejaVu Sans");
        return QString();
    };
    s.FontMetricsReadable = [](const QString &) { return true; };
}

TServices MakeDefaultServices()
{
    TServices s;
    SetDefaultColours(s);
    SetDefaultHooks(s);
    return s;
}

} // namespace

TServices &Services()
{
    static TServices services = MakeDefaultServices();
    return services;
}

void ResetServices() { Services() = MakeDefaultServices(); }

void SignalContinue(const QString &text)
{
    if (Services().SignalContinue)
        Services().SignalContinue(text);
}

void DebugMsg(const QString &text)
{
    if (Services().DebugMsg)
        Services().DebugMsg(text);
}

void MessageBox(const QString &text, const QString &caption)
{
    if (Services().MessageBox)
        Services().MessageBox(text, caption);
}

QString ConvertUniCodeRTFToString(const QString &s)
{
    static const QString literal = QStringLiteral("!!\\u0");
    static const QString placeholder(4, QChar(0xFFFF));
    QString text = s;
    text.replace(literal, placeholder);
    qsizetype at;
    while ((at = text.indexOf(QStringLiteral("\\u0"))) >= 0) {
        const QString ten = text.mid(at, 10);
        bool ok = false;
        const int code = ten.mid(3, 5).trimmed().toInt(&ok);
        QChar c = QChar(u'?');
        if (!ok || code < 0 || code > 0xFFFF)
            SignalContinue("Unicode.ConvertUniCodeRTFToString Invalid Encoding <" + ten + ">  for <" + s + ">");
        else
            c = QChar(code);
        text[at] = c;
        text.remove(at + 1, 9);
    }
    text.replace(placeholder, literal);
    return text;
}

void ConvertUniCodeRTFToStrings(QStringList &lines)
{
    for (QString &line : lines)
        line = ConvertUniCodeRTFToString(line);
}

QString ConvertStringToUniCodeRTF(const QString &s)
{
    bool wide = false;
    for (QChar c : s)
        wide = wide || c.unicode() > 127;
    if (!wide)
        return s;
    QString out;
    out.reserve(s.size() * 2);
    for (QChar c : s) {
        if (c.unicode() < 128)
            out += c;
        else
            out += QStringLiteral("\\u0%1  ").arg(int(c.unicode()), 5, 10, QChar(u'0'));
    }
    return out;
}

bool IsUnicodeHebrew(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0591 && u <= 0x05F4) || u == 0xFB2A || u == 0xFB2B;
}

QString ToUnicodeHebrewConsonantalText(const QString &s)
{
    QString out;
    for (QChar c : s)
        if (c.unicode() < 0x05B0 || c.unicode() > 0x05BC)
            out += c;
    return out;
}

QString ReverseString(const QString &s)
{
    QString out(s.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i)
        out[s.size() - 1 - i] = s[i];
    return out;
}

} // namespace TextWin
