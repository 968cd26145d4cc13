#include "textwin/TextWinStandIns.h"

#include "core/IOLibSignal.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/UniCodeMarkup.h"
#include "core/debug.h"
#include "engine/BibleFil.h"
#include "platform/Dialogs.h"

namespace TextWin {

namespace {

// The text font of a Bible version as the catalogue gives it; the default
// Bible's when the version is not catalogued, the options' font without a
// catalogue.
QString CatalogueFontName(int versionPtr)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return KyvTypes::Opt.FontName;
    bool found = catalogue->FindModuleType(VSN, versionPtr);
    if (!found)
        found = catalogue->FindModuleType(VSN, catalogue->GetModuleDefault(VSN));
    const QString font = found ? catalogue->GetModuleFontName() : KyvTypes::Opt.FontName;
    catalogue->EndAccess();
    return font;
}

// The font number the catalogue gives a Bible version in generated documents.
int CatalogueFontId(int versionPtr)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return 10;
    const int id = catalogue->GetModuleFontId(VSN, versionPtr).toInt();
    catalogue->EndAccess();
    return id;
}

// The number of the message whose header name is Name; 0 for no message.
int MessageIdOfName(const QString &name)
{
    for (int id = 1; id <= Msgs::MessageCount; ++id)
        if (Msgs::MessageName(id) == name)
            return id;
    return 0;
}

// A numbered message by its name, shown with its text as every other report
// of the program is; a name the message file does not know is shown as it
// stands, so that the report is not lost.
void ShowNamedMessage(const QString &name, const QString &arg)
{
    const int id = MessageIdOfName(name);
    if (id > 0)
        Msgs::ErrMsgRtn(id, arg);
    else
        IOLib::SignalContinueWarning(name + " " + arg);
}

void SetDefaultHooks(TServices &s)
{
    s.SignalContinue = [](const QString &text) { IOLib::SignalContinue(text); };
    s.DebugMsg = [](const QString &text) { debug::DebugMsg(text); };
    s.MessageBox = [](const QString &text, const QString &caption) {
        Platform::TDialogRequest request;
        request.Kind = Platform::TDialogKind::MessageBox;
        request.Type = Platform::TDialogType::Error;
        request.Caption = caption;
        request.Text = text;
        Platform::Dialogs().Show(request);
    };
    s.ErrMsgRtn = &ShowNamedMessage;
    s.ModuleCodePage = [](TNoteType, int) { return CDPG_English; };
    s.ModuleUsesSpecialFont = [](TNoteType, int) { return false; };
    s.ModuleSquareBracketsAsBrackets = [](TNoteType, int) { return false; };
    s.ModuleExists = [](TNoteType, int) { return true; };
    s.DisplayFontName = [](TNoteType, int) { return KyvTypes::Opt.FontName; };
    s.ModuleFontName = &CatalogueFontName;
    s.ModuleFontId = &CatalogueFontId;
    s.DefaultFontName = [](TCodePage cp) { return KyvTypes::DefaultFontNames.at(size_t(cp)); };
}

TServices MakeDefaultServices()
{
    TServices s;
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

void RecordReports()
{
    TServices &s = Services();
    s.SignalContinue = [](const QString &text) { Services().Reported << text; };
    s.DebugMsg = [](const QString &text) { Services().Reported << text; };
    s.MessageBox = [](const QString &text, const QString &caption) { Services().Reported << caption + ": " + text; };
    s.ErrMsgRtn = [](const QString &name, const QString &arg) { Services().Reported << name + " " + arg; };
}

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

QString ConvertUniCodeRTFToString(const QString &s) { return UniCode::ConvertUniCodeRTFToString(s); }

void ConvertUniCodeRTFToStrings(QStringList &lines)
{
    for (QString &line : lines)
        line = UniCode::ConvertUniCodeRTFToString(line);
}

QString ConvertStringToUniCodeRTF(const QString &s) { return UniCode::ConvertStringToUniCodeRTF(s); }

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

} // namespace TextWin
