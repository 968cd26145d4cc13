#pragma once
// A home folder of the test's own for the length of a scope, so that what a
// print writes into the user's Documents folder lands in scratch space and
// never in the real home. With Documents false the home has no Documents
// folder.
#include "testing/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QString>

class TScratchHome {
public:
    explicit TScratchHome(const QString &name, bool documents = true)
        : home_(KyvTest::ScratchDir(name)), savedHome_(qgetenv("HOME")), savedConfig_(qgetenv("XDG_CONFIG_HOME")),
          hadConfig_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", home_.toLocal8Bit());
        // An empty configuration folder: no user-dirs file moves Documents.
        QDir(home_).mkpath(".config");
        qputenv("XDG_CONFIG_HOME", (home_ + "/.config").toLocal8Bit());
        if (documents)
            QDir(home_).mkpath("Documents");
    }
    ~TScratchHome()
    {
        qputenv("HOME", savedHome_);
        if (hadConfig_)
            qputenv("XDG_CONFIG_HOME", savedConfig_);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    TScratchHome(const TScratchHome &) = delete;
    TScratchHome &operator=(const TScratchHome &) = delete;

    QString Home() const { return home_; }
    QString Documents() const { return home_ + "/Documents"; }

private:
    QString home_;
    QByteArray savedHome_;
    QByteArray savedConfig_;
    bool hadConfig_;
};
