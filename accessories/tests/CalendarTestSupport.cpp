/*
 * Sets up the global state a calendar test runs in and takes it down again. The constructor saves
 * both program paths, points them and the start-up log at a scratch folder and loads the messages
 * if asked; the destructor ends the messages, resets the log and restores the paths.
 */
#include "accessories/tests/CalendarTestSupport.h"

#include "core/KyvTypes.h"
#include "core/Msgs.h"
#include "core/WinSysLog.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

namespace CalendarTest {

TEnvironment::TEnvironment(const QString &name, bool LoadMessages)
    : dialogs_(std::make_unique<Platform::TScopedScriptedDialogs>()), folder_(KyvTest::ScratchDir(name)),
      hdPath_(KyvTypes::HDPath), udPath_(KyvTypes::UDPath)
{
    Msgs::InitializationMsgs();
    Msgs::InstallServiceHooks();
    KyvTypes::HDPath = KyvTypes::UDPath = folder_;
    WinSys::SetStartupLogPath(folder_);
    if (LoadMessages) {
        const QString file = KyvTest::SourceDir() + QStringLiteral("/data/Messages.Eng");
        EXPECT_EQ(Msgs::LoadMessages(file, false), Msgs::lmLoaded);
    }
    // Dialogs raised during the set-up do not count as shown by the test.
    ClearShown();
}

TEnvironment::~TEnvironment()
{
    Msgs::EndMessages();
    WinSys::ResetLogState();
    KyvTypes::HDPath = hdPath_;
    KyvTypes::UDPath = udPath_;
}

QStringList TEnvironment::Shown() const
{
    QStringList texts;
    const auto &shown = (*dialogs_)->Shown();
    // ClearShown only moves this mark; the scripted list itself keeps its earlier entries.
    for (int i = cleared_; i < shown.size(); ++i)
        texts.append(shown.at(i).Text.section(QStringLiteral("\r\n"), 0, 0));
    return texts;
}

void TEnvironment::ClearShown() { cleared_ = (*dialogs_)->Shown().size(); }

QString TEnvironment::Log() const
{
    return QString::fromLatin1(KyvTest::ReadAll(WinSys::GetStartupLogPath()));
}

} // namespace CalendarTest
