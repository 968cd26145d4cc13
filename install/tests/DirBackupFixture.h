#pragma once
// Two small folder trees (a source and a target) under a scratch folder, with
// files written at set times, for the directory backup's tests.
#include "core/KyvTypes.h"
#include "core/debug.h"
#include "install/BackupCheckpoint.h"
#include "install/DirBkup.h"
#include "install/GenerationControl.h"
#include "testing/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

class DirBackupTest : public ::testing::Test {
public:
    void SetUp() override
    {
        root_ = KyvTest::ScratchDir(QStringLiteral("dirbackup"));
        QDir(root_).removeRecursively();
        source_ = Made(QStringLiteral("/Source/"));
        target_ = Made(QStringLiteral("/Target/"));
        userData_ = Made(QStringLiteral("/User/"));
        savedUserData_ = KyvTypes::UDPath;
        KyvTypes::UDPath = userData_;
        debug::InitializationDebug();
        DirBkup::InitializationDirBkup();
        DirBkup::FormInitializeStaticVariables();
    }

    void TearDown() override
    {
        DirBkup::FinalizationDirBkup();
        Checkpoint::FormStateDelete();
        debug::FinalizationDebug();
        KyvTypes::UDPath = savedUserData_;
    }

    QString Made(const QString &leaf)
    {
        QDir().mkpath(root_ + leaf);
        return root_ + leaf;
    }

    // Writes Bytes as Folder + Relative with the last-write time When.
    static void Put(const QString &folder, const QString &relative, const QByteArray &bytes, const QDateTime &when)
    {
        const QString path = folder + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(bytes);
        file.flush(); // the time is set after the last write
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime)) << path.toStdString();
    }

    static QDateTime At(int hour, int minute, int second = 0)
    {
        return QDateTime(QDate(2024, 5, 17), QTime(hour, minute, second));
    }

    // The batch file's lines as written (CR LF between lines).
    static QStringList BatchLines(const QString &path)
    {
        QString text = QString::fromUtf8(KyvTest::ReadAll(path));
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        QStringList lines = text.split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    QString BatchPath() const { return userData_ + DirBkup::BatchFileName; }

    QString root_, source_, target_, userData_, savedUserData_;
};
