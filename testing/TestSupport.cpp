/*
 * Gives tests their folders, whole-file reading and writing, and a Bible text produced by the
 * external bible command. KjvVerses parses the file that KjvTextFile keeps under BinaryDir for
 * later runs. A failed read, write or text fixture comes back as an empty value or false, so the
 * caller has to check.
 */
#include "testing/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>

#include <gtest/gtest.h>

namespace KyvTest {

QString SourceDir()
{
    QString dir = qEnvironmentVariable("KYV_SOURCE_DIR");
    return dir.isEmpty() ? QStringLiteral(KYV_SOURCE_DIR_DEFAULT) : dir;
}

QString BinaryDir()
{
    QString dir = qEnvironmentVariable("KYV_BINARY_DIR");
    return dir.isEmpty() ? QStringLiteral(KYV_BINARY_DIR_DEFAULT) : dir;
}

QString ScratchDir(const QString &name)
{
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    QString leaf = name;
    if (info)
        leaf = QString::fromUtf8(info->test_suite_name()) + "_" + QString::fromUtf8(info->name()) + "_" + name;
    // Parameterised tests have slashes in their names, which would otherwise make nested folders.
    leaf.replace(QRegularExpression("[^A-Za-z0-9_.-]"), "_");
    QString path = BinaryDir() + "/scratch/" + leaf;
    // A second call with the same name in one test empties the folder again.
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

QString KjvTextFile()
{
    QString path = BinaryDir() + "/fixtures/kjv.txt";
    if (QFileInfo(path).size() > 4000000)
        return path;
    QDir().mkpath(BinaryDir() + "/fixtures");
    QProcess bible;
    // The process id keeps test programs running at once out of each other's part file; kjv.txt
    // appears only by the rename, after the command has succeeded.
    const QString part = path + ".part" + QString::number(QCoreApplication::applicationPid());
    bible.setStandardOutputFile(part);
    bible.start("bible", {"-l0", "gen1:1-rev22:21"});
    if (!bible.waitForFinished(120000) || bible.exitCode() != 0)
        return QString();
    // Another test binary may have made it meanwhile: keep whichever landed first.
    if (!QFile::rename(part, path))
        QFile::remove(part);
    return QFileInfo(path).size() > 4000000 ? path : QString();
}

const QStringList &KjvVerses()
{
    static QStringList verses;
    // An empty list does not count as loaded, so a failed load is tried again at the next call.
    if (!verses.isEmpty())
        return verses;
    QFile file(KjvTextFile());
    if (!file.open(QIODevice::ReadOnly))
        return verses;
    // From "  3 And God said" it captures "And God said"; lines without leading space and a number
    // are skipped.
    static const QRegularExpression verseLine("^\\s+\\d+ (.*)$");
    for (const QByteArray &line : file.readAll().split('\n')) {
        auto m = verseLine.match(QString::fromLatin1(line));
        if (m.hasMatch())
            verses << m.captured(1);
    }
    return verses;
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace KyvTest
