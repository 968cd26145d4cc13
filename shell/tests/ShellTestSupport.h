/*
 * Points the program's global folder paths, options and start-up log at a scratch directory for
 * the lifetime of one object. The constructor saves the old values in its initializer list, before
 * its body overwrites them, and initializes the configuration last, when the new paths are in
 * place. These globals belong to the whole process, so overlapping objects must be destroyed in
 * reverse order of creation.
 */
#pragma once
// The shell tests' scratch installation: user and shared data folders of
// their own, the options record and the configuration record put back at the
// end, dialogs answered from a queue and recorded, the start-up log in the
// scratch folder.
#include "core/KyvTypes.h"
#include "core/WinSysLog.h"
#include "platform/Dialogs.h"
#include "shell/Configur.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QFile>

namespace ShellTest {

class TScratchInstall {
public:
    explicit TScratchInstall(const QString &name, const QList<Platform::TDialogButton> &answers = {})
        : dialogs(answers), root(KyvTest::ScratchDir(name)), savedUD(KyvTypes::UDPath), savedSD(KyvTypes::SDPath),
          savedHD(KyvTypes::HDPath), savedOpt(KyvTypes::Opt)
    {
        QDir().mkpath(root + "/user");
        QDir().mkpath(root + "/shared");
        QDir().mkpath(root + "/program");
        KyvTypes::UDPath = root + "/user/";
        KyvTypes::SDPath = root + "/shared/";
        KyvTypes::HDPath = root + "/program/";
        WinSys::SetStartupLogPath(root);
        Configur::InitializationConfigur();
    }
    ~TScratchInstall()
    {
        // Runs while the paths still name the scratch folders, so anything written here cannot
        // land in the previous ones.
        Configur::FinalizationConfigur();
        WinSys::SetStartupLogPath(QString());
        KyvTypes::UDPath = savedUD;
        KyvTypes::SDPath = savedSD;
        KyvTypes::HDPath = savedHD;
        KyvTypes::Opt = savedOpt;
    }
    TScratchInstall(const TScratchInstall &) = delete;
    TScratchInstall &operator=(const TScratchInstall &) = delete;

    QString UserIni() const { return KyvTypes::UDPath + "User.Ini"; }
    QByteArray UserIniBytes() const { return KyvTest::ReadAll(UserIni()); }
    void WriteUserIni(const QByteArray &bytes) const { KyvTest::WriteAll(UserIni(), bytes); }
    QString Log() const { return QString::fromLatin1(KyvTest::ReadAll(root + "/Startup.Log")); }
    bool Shown(const QString &text)
    {
        for (const Platform::TDialogRequest &request : (*dialogs).Shown())
            if (request.Text.contains(text) || request.Caption.contains(text))
                return true;
        return false;
    }

    bool NothingReported() { return (*dialogs).Shown().isEmpty(); }

    // Declared first, so it is constructed before the other members and destroyed after them.
    // Dialogs therefore stay scripted while the constructor and destructor bodies run.
    Platform::TScopedScriptedDialogs dialogs;
    const QString root;

private:
    QString savedUD, savedSD, savedHD;
    TOpt savedOpt;
};

} // namespace ShellTest
