#pragma once
// The world of a set-up test: an install set in a scratch folder, program
// and user data folders the folder form "chooses", a recording launcher,
// scripted dialogs, a free-space probe, and every hook and folder put back.
#include "core/IOLibDrives.h"
#include "core/KyvTypes.h"
#include "core/Language.h"
#include "core/Services.h"
#include "core/WinSysLog.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNeighbourStandIns.h"
#include "install/SetUp.h"
#include "install/Wine.h"
#include "platform/Dialogs.h"
#include "platform/Launcher.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace SetUpTest {

struct TLaunch {
    QString Program;
    QStringList Arguments;
    bool operator==(const TLaunch &other) const { return Program == other.Program && Arguments == other.Arguments; }
};

inline void WriteFile(const QString &path, const QByteArray &bytes = QByteArray("x"))
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// One language's block of "Install.Msg": its header and 41 texts, the
// numbered ones given, the rest a short placeholder naming their number.
inline QByteArray InstallBlock(const QString &code, const QString &name, const std::map<int, QString> &texts = {})
{
    QString block = code + QStringLiteral(" KJV ") + name + QStringLiteral("\r\n");
    for (int n = 0; n < Language::InstallMessageCount; ++n) {
        const auto found = texts.find(n);
        const QString text = found != texts.end() ? found->second : QStringLiteral("Install text %1").arg(n);
        block += u' ' + QString::number(n + 1).leftJustified(3) + text + QStringLiteral("\r\n");
    }
    return block.toUtf8();
}

// The English texts the driver's messages are checked against.
inline const std::map<int, QString> &EnglishTexts()
{
    static const std::map<int, QString> texts{
        {5, QStringLiteral("The installation did not finish.")},
        {6, QStringLiteral("Drive *C: is too full.")},
        {7, QStringLiteral("It lacks")},
        {8, QStringLiteral(" KB.")},
        {13, QStringLiteral("Setup")},
        {14, QStringLiteral("Valdrune ")},
        {35, QStringLiteral("Folder Rights$0 You may not write to the folder $1 ($2).")},
    };
    return texts;
}

class SetUpFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = KyvTest::ScratchDir(QStringLiteral("setup")) + u'/';
        // The settings (the uninstall entry among them) go into the test's
        // own folder: the user's, shared by every run at once, would carry
        // one run's entry into another.
        savedConfigHome_ = {qEnvironmentVariableIsSet("XDG_CONFIG_HOME"), qgetenv("XDG_CONFIG_HOME")};
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Made(QStringLiteral("config"))));
        // Set-up logs in the default user data folder from its start: the
        // test's own, not the user's.
        savedDataHome_ = {qEnvironmentVariableIsSet("XDG_DATA_HOME"), qgetenv("XDG_DATA_HOME")};
        dataHome_ = Made(QStringLiteral("data home/"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome_));
        saved_ = {KyvTypes::SPPath, KyvTypes::UDPath, KyvTypes::SDPath, KyvTypes::HDPath, KyvTypes::CDPath};
        savedLanguage_ = KyvTypes::Opt.Language;
        savedCurrent_ = QDir::currentPath();
        KyvTypes::SPPath = Made(QStringLiteral("Install set/"));
        KyvTypes::HDPath.clear();
        KyvTypes::UDPath.clear();
        KyvTypes::SDPath.clear();
        KyvTypes::CDPath.clear();
        program_ = root_ + QStringLiteral("Programs/Valdrune/");
        user_ = root_ + QStringLiteral("Data/Valdrune/");
        BibleFilNeighbourStandIns::SetProgramFile(KyvTypes::SPPath + QStringLiteral("kyv"));
        BibleFil::BibleCtl = new TBibleCtl;
        Platform::SetProgramLauncher([this](const QString &program, const QStringList &arguments) {
            launches_.append({program, arguments});
            return true;
        });
        IOLib::SetFreeSpaceProbe([this](const QString &) { return freeBytes_; });
        UseFormDoubles();
        SetUp::Hooks().Shutdown.Set([this] { ++shutdowns_; });
    }

    // The folder form chooses the folders; the copy form puts the program there.
    void UseFormDoubles()
    {
        SetUp::Hooks().ShowSetupDirectory.Set([this] {
            KyvTypes::HDPath = program_;
            KyvTypes::UDPath = user_;
            QDir().mkpath(program_);
            QDir().mkpath(user_);
            if (folderFormLeaves_)
                SetUp::State().Success = false;
        });
        SetUp::Hooks().ShowSetUpFileCopy.Set([this] {
            ++copies_;
            WriteFile(KyvTypes::HDPath + SetUp::ProgramFileName);
        });
    }

    void TearDown() override
    {
        if (savedConfigHome_.first)
            qputenv("XDG_CONFIG_HOME", savedConfigHome_.second);
        else
            qunsetenv("XDG_CONFIG_HOME");
        if (savedDataHome_.first)
            qputenv("XDG_DATA_HOME", savedDataHome_.second);
        else
            qunsetenv("XDG_DATA_HOME");
        WinSys::SetStartupLogPath(QString());
        QDir::setCurrent(savedCurrent_);
        delete BibleFil::BibleCtl;
        BibleFil::BibleCtl = nullptr;
        Platform::SetProgramLauncher(nullptr);
        IOLib::SetFreeSpaceProbe(nullptr);
        BibleFilNeighbourStandIns::ResetProgramFile();
        Services::ResetAll();
        SetUp::ResetState();
        Wine::ResetWine();
        Language::ResetInstallMessages();
        KyvTypes::Opt.Language = savedLanguage_;
        KyvTypes::SPPath = saved_[0];
        KyvTypes::UDPath = saved_[1];
        KyvTypes::SDPath = saved_[2];
        KyvTypes::HDPath = saved_[3];
        KyvTypes::CDPath = saved_[4];
    }

    QString Made(const QString &leaf)
    {
        QDir().mkpath(root_ + leaf);
        return root_ + leaf;
    }

    std::pair<bool, QByteArray> savedConfigHome_;
    std::pair<bool, QByteArray> savedDataHome_;
    QString dataHome_;

    // A whole install set in the set-up folder, with the languages given.
    void WriteInstallSet(const QStringList &languages = {QStringLiteral("Eng")})
    {
        QByteArray messages;
        for (const QString &code : languages)
            messages += InstallBlock(code, code == QLatin1String("Eng") ? QStringLiteral("English") : QStringLiteral("Français"),
                                     EnglishTexts());
        WriteFile(KyvTypes::SPPath + QStringLiteral("Install.Msg"), messages);
        WriteFile(KyvTypes::SPPath + QStringLiteral("Common.801"));
        for (const QString &code : languages)
            WriteFile(KyvTypes::SPPath + QStringLiteral("Lang") + code + QStringLiteral(".801"));
        WriteFile(KyvTypes::SPPath + QStringLiteral("kyv"));
    }

    // Reads the install texts as the language chooser does.
    void LoadTexts()
    {
        Language::LoadMsg(Language::LoadInstallMessageFile(KyvTypes::SPPath + QStringLiteral("Install.Msg")),
                          QStringLiteral("Eng"));
    }

    QStringList Lines(const QString &path) const
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        lines.removeAll(QString());
        return lines;
    }

    QString root_;
    QString program_;
    QString user_;
    QList<QString> saved_;
    QString savedLanguage_;
    QString savedCurrent_;
    QList<TLaunch> launches_;
    qint64 freeBytes_ = qint64(1) << 40;
    bool folderFormLeaves_ = false;
    int copies_ = 0;
    int shutdowns_ = 0;
};

} // namespace SetUpTest
