#pragma once
// A catalogue test's world: a scratch program, user data and shared data
// folder, a scripted dialog service that records every report, and the
// current folder and program-wide folders restored afterwards.
#include "core/KyvTypes.h"
#include "core/WinSysLog.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNeighbourStandIns.h"
#include "platform/Dialogs.h"
#include "platform/FileFaults.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

// Failures show texts, not their code units.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedCwd_ = QDir::currentPath();
        root_ = KyvTest::ScratchDir(QStringLiteral("catalogue"));
        KyvTypes::HDPath = Folder(QStringLiteral("Program"));
        KyvTypes::UDPath = Folder(QStringLiteral("UserData"));
        KyvTypes::SDPath = Folder(QStringLiteral("Shared"));
        KyvTypes::CDPath.clear();
        KyvTypes::SPPath.clear();
        savedMarker_ = KyvTypes::DeveloperMarkerFlg;
        BibleFilNeighbourStandIns::SetCommandLineArguments({});
        BibleFil::DeveloperFolders() = {root_ + "/NoDev/Kyv/", root_ + "/NoDev/KyvData/",
                                        root_ + "/NoDev/KyvShared/", root_ + "/NoDev/KyvDisc/"};
    }

    void TearDown() override
    {
        QDir::setCurrent(savedCwd_);
        KyvTypes::HDPath.clear();
        KyvTypes::UDPath.clear();
        KyvTypes::SDPath.clear();
        KyvTypes::CDPath.clear();
        KyvTypes::SPPath.clear();
        KyvTypes::DeveloperMarkerFlg = savedMarker_;
        BibleFil::FreeBibleCtl();
        BibleFil::ResetDeveloperFolders();
        BibleFilNeighbourStandIns::ResetCommandLineArguments();
        BibleFilNeighbourStandIns::ResetProgramFile();
        WinSys::SetStartupLogPath(QString());
    }

    // A folder under the scratch root, made, with a trailing "/".
    QString Folder(const QString &name) const
    {
        const QString path = root_ + QLatin1Char('/') + name + QLatin1Char('/');
        QDir().mkpath(path);
        return path;
    }

    // Adds a module and fills the fields most tests look at; it stays selected.
    static TModuleHandle AddModule(TBibleCtl &catalogue, const QString &abbr, TModuleCode code, const QString &path,
                                   TDataBaseType storage = dbBinary)
    {
        catalogue.AddModuleWithModuleCode(abbr, code);
        catalogue.SetModuleCode(code);
        catalogue.SetModuleDBCode(storage);
        catalogue.SetModulePath(path);
        catalogue.SetModuleTitle(abbr + QStringLiteral(" title"));
        return catalogue.GetModuleHandle();
    }

    // The texts of every report shown since the test began.
    QStringList Shown() const
    {
        QStringList texts;
        for (const Platform::TDialogRequest &request : dialogs_->Shown())
            texts << request.Text;
        return texts;
    }

    bool WasShown(const QString &text) const
    {
        for (const QString &shown : Shown())
            if (shown.contains(text))
                return true;
        return false;
    }

    QString root_;
    mutable Platform::TScopedScriptedDialogs dialogs_;
    Platform::FileFaults::Scope faults_;

private:
    QString savedCwd_;
    bool savedMarker_ = false;
};
