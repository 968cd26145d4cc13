/*
 * Builds message and installation files as line lists, writes them to disk byte by byte, and puts
 * the program's global message state into a known condition for one test. Lines go from
 * MessageFileLines through WriteMessageFile, whose returned path a test hands to the loader.
 * TMsgsEnvironment saves the globals it changes and puts them back when it is destroyed, so
 * environments must be nested and not overlap.
 */
#include "core/tests/MessageFileFixture.h"

#include "core/KyvTypes.h"
#include "core/Language.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/Services.h"
#include "testing/TestSupport.h"

namespace MsgsTest {

QStringList MessageFileLines(const QMap<int, QStringList> &bodies)
{
    QMap<int, QStringList> all = bodies;
    if (!all.contains(Msgs::Control))
        all[Msgs::Control] = {QStringLiteral("Control"), QStringLiteral("6.90")};
    if (!all.contains(Msgs::ControlLibraryCategories))
        all[Msgs::ControlLibraryCategories] = {QStringLiteral("001 Bibles"), QStringLiteral("/*")};
    if (!all.contains(Msgs::ControlSystemLibraryByContent))
        all[Msgs::ControlSystemLibraryByContent] = {QStringLiteral("001 Bibles"), QStringLiteral("/*")};
    QStringList lines;
    // The loop leaves out the id MessageCount itself; the closing "_ZEnd" line comes from
    // MsgVerifyCrc when the file is written.
    for (int id = 1; id < Msgs::MessageCount; ++id) {
        lines.append(QLatin1Char('_') + Msgs::MessageName(id));
        lines += all.value(id);
    }
    return lines;
}

QString WriteMessageFile(const QString &path, QStringList lines, bool correctCheck)
{
    // MsgVerifyCrc edits the list in place, appending or replacing the check line; the by-value
    // parameter keeps that out of the caller's list.
    if (correctCheck)
        Msgs::MsgVerifyCrc(lines);
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLatin1() + "\r\n";
    KyvTest::WriteAll(path, bytes);
    return path;
}

QStringList InstallBlock(const QString &code, const QString &version, const QString &name)
{
    QStringList lines = {code + " " + version + " \"" + name + "\""};
    // The width -2 pads the number on the right, so 1 and 10 take the same two columns.
    for (int i = 1; i <= Language::InstallMessageCount; ++i)
        lines.append(QStringLiteral(" %1 %2 text %3").arg(i, -2).arg(code).arg(i));
    return lines;
}

QString ShippedMessageFile()
{
    return KyvTest::SourceDir() + QStringLiteral("/data/Messages.Eng");
}

QString ShippedInstallFile()
{
    return KyvTest::SourceDir() + QStringLiteral("/data/Install.Msg");
}

TTestMainForm::TTestMainForm()
{
    MdiForm = this;
}

TTestMainForm::~TTestMainForm()
{
    // A form that has since taken the place of this one stays registered.
    if (MdiForm == this)
        MdiForm = nullptr;
}

TMsgsEnvironment::TMsgsEnvironment(const QString &folder)
    : dialogs_(std::make_unique<Platform::TScopedScriptedDialogs>()), developer_(KyvTypes::DeveloperMarkerFlg),
      hdPath_(KyvTypes::HDPath), udPath_(KyvTypes::UDPath), spPath_(KyvTypes::SPPath)
{
    Msgs::InitializationMsgs();
    Msgs::InstallServiceHooks();
    Language::ResetInstallMessages();
    KyvTypes::DeveloperMarkerFlg = false;
    KyvTypes::HDPath = KyvTypes::UDPath = folder;
    KyvTypes::SPPath.clear();
}

TMsgsEnvironment::~TMsgsEnvironment()
{
    // Member dialogs_ outlives this body, so a dialog shown while the messages are unloaded would
    // still go to the script.
    Msgs::EndMessages();
    Language::ResetInstallMessages();
    KyvTypes::DeveloperMarkerFlg = developer_;
    KyvTypes::HDPath = hdPath_;
    KyvTypes::UDPath = udPath_;
    KyvTypes::SPPath = spPath_;
    Services::Msgs.CopyMessageToClipboard.Reset();
    Services::Msgs.ReportMessage.Reset();
}

QStringList TMsgsEnvironment::Shown() const
{
    QStringList texts;
    for (const Platform::TDialogRequest &request : (*dialogs_)->Shown())
        texts.append(request.Text.section(QStringLiteral("\r\n"), 0, 0));
    return texts;
}

QStringList TMsgsEnvironment::Captions() const
{
    QStringList captions;
    for (const Platform::TDialogRequest &request : (*dialogs_)->Shown())
        captions.append(request.Caption);
    return captions;
}

void TMsgsEnvironment::ClearShown()
{
    // The old scope must end first: with the assignment alone, its destructor would run after the
    // new scope's constructor.
    dialogs_ = nullptr;
    dialogs_ = std::make_unique<Platform::TScopedScriptedDialogs>();
}

} // namespace MsgsTest
