#pragma once
// The world of a restore or installation test: data folders of its own under
// the scratch folder, a catalogue, scripted dialogs and the hooks put back.
#include "ArchiveTestSupport.h"

#include "core/KyvTypes.h"
#include "core/Services.h"
#include "core/WinSysFiles.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"
#include "install/BackupArchive.h"
#include "install/InstallServices.h"
#include "install/Restore.h"

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = KyvTest::ScratchDir(QStringLiteral("install"));
        saved_ = {KyvTypes::UDPath, KyvTypes::SDPath, KyvTypes::HDPath, KyvTypes::CDPath};
        KyvTypes::UDPath = Made("/User/");
        KyvTypes::SDPath = Made("/Shared/");
        KyvTypes::HDPath = Made("/Program/");
        KyvTypes::CDPath.clear();
        archives_ = Made("/Archives/");
        source_ = Made("/Source/");
        BibleFil::BibleCtl = new TBibleCtl;
    }

    void TearDown() override
    {
        delete BibleFil::BibleCtl;
        BibleFil::BibleCtl = nullptr;
        Services::ResetAll();
        Restore::SetDefaultRestoreModule(QString(), false);
        KyvTypes::UDPath = saved_[0];
        KyvTypes::SDPath = saved_[1];
        KyvTypes::HDPath = saved_[2];
        KyvTypes::CDPath = saved_[3];
    }

    QString Made(const QString &leaf)
    {
        QDir().mkpath(root_ + leaf);
        return root_ + leaf;
    }

    // Archives the files (name -> bytes) of a new module folder as archive
    // Name in the archive folder.
    void Archive(const QString &name, const QMap<QString, QByteArray> &files,
                 ArcTypes::TBackupCompression compression = ArcTypes::bcOn)
    {
        const QString folder = source_ + name + u'/';
        QDir(folder).removeRecursively();
        ArchiveTest::WriteFolder(folder, files);
        QString error;
        ASSERT_TRUE(BackupArchive::ArchiveFolder(folder, archives_, name, name + " title", compression, &error))
            << error.toStdString();
    }

    // Files (name -> bytes) of a compiled module Abbr: with its version
    // record ("Version.Dat" and "Version.Ext") as the compiler writes it.
    static QMap<QString, QByteArray> Module(const QString &abbr, const QString &title,
                                            QMap<QString, QByteArray> files)
    {
        TDBControl version;
        version.VersionInit();
        version.SetModuleAbr(abbr);
        version.SetModuleCode(mcBible);
        version.SetModuleTitle(title);
        files.insert("Version.Dat", version.VersionStdBytes());
        files.insert("Version.Ext", version.VersionExtBytes());
        return files;
    }

    QStringList Shown() const
    {
        QStringList texts;
        for (const Platform::TDialogRequest &request : dialogs_->Shown())
            texts << request.Text;
        return texts;
    }

    // Every file under Folder with its bytes.
    static QMap<QString, QByteArray> Tree(const QString &folder)
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(QDir(folder).relativeFilePath(path), KyvTest::ReadAll(path));
        }
        return files;
    }

    static void SetTime(const QString &path, const QDateTime &when)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }

    QString root_, archives_, source_;
    QStringList saved_;
    mutable Platform::TScopedScriptedDialogs dialogs_;
};
