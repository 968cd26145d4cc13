#include "core/NeighbourServices.h"
#include "textwin/TextWinServices.h"

#include "core/IOLibSignal.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/UniCodeMarkup.h"
#include "core/debug.h"
#include "engine/BibleFil.h"
#include "platform/Dialogs.h"

namespace TextWin {

namespace {

// The number of the message whose header name is Name; 0 for no message.
int MessageIdOfName(const QString &name)
{
    for (int id = 1; id <= Msgs::MessageCount; ++id)
        if (Msgs::MessageName(id) == name)
            return id;
    return 0;
}

void SetDefaultFields(TServices &s)
{
    s.BeforeWindowsVista = false;
    s.SpacerBeforeItalics = QChar(0x2009);
    s.Reported.clear();
    s.DebugFolder.clear();
    s.DataFolder.clear();
}

} // namespace

void ReportSignalContinue(const QString &text) { IOLib::SignalContinue(text); }
void ReportDebugMsg(const QString &text) { debug::DebugMsg(text); }

void ReportMessageBox(const QString &text, const QString &caption)
{
    Platform::TDialogRequest request;
    request.Kind = Platform::TDialogKind::MessageBox;
    request.Type = Platform::TDialogType::Error;
    request.Caption = caption;
    request.Text = text;
    Platform::Dialogs().Show(request);
}

// A numbered message by its name, shown with its text as every other report
// of the program is; a name the message file does not know is shown as it
// stands, so that the report is not lost.
void ReportNamedMessage(const QString &name, const QString &arg)
{
    const int id = MessageIdOfName(name);
    if (id > 0)
        Msgs::ErrMsgRtn(id, arg);
    else
        IOLib::SignalContinueWarning(name + " " + arg);
}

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

TServices &Services()
{
    static TServices services;
    return services;
}

void ResetServices()
{
    TServices &s = Services();
    for (::Services::THookBase *hook :
         std::initializer_list<::Services::THookBase *>{
             &s.LargeToolBarIcons, &s.ReverseHebrewTextFlg, &s.SignalContinue,
             &s.DebugMsg, &s.MessageBox, &s.ErrMsgRtn, &s.EditCopy, &s.SetFocusOnMainMenuBar, &s.ModuleCodePage,
             &s.ModuleUsesSpecialFont, &s.ModuleSquareBracketsAsBrackets, &s.ModuleExists, &s.DisplayFontName,
             &s.ModuleFontName, &s.ModuleFontId, &s.DefaultFontName})
        hook->Reset();
    // The configuration's switches the text box reads, which the tests set.
    ::Services::Shell.ScreenReaderMode.Reset();
    ::Services::ShellQueries.ProjectorMode.Reset();
    SetDefaultFields(s);
}

void RecordReports()
{
    TServices &s = Services();
    s.SignalContinue.Set([](const QString &text) { Services().Reported << text; });
    s.DebugMsg.Set([](const QString &text) { Services().Reported << text; });
    s.MessageBox.Set([](const QString &text, const QString &caption) { Services().Reported << caption + ": " + text; });
    s.ErrMsgRtn.Set([](const QString &name, const QString &arg) { Services().Reported << name + " " + arg; });
}

void SignalContinue(const QString &text) { Services().SignalContinue(text); }
void DebugMsg(const QString &text) { Services().DebugMsg(text); }
void MessageBox(const QString &text, const QString &caption) { Services().MessageBox(text, caption); }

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
