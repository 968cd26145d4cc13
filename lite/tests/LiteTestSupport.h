#pragma once
// Fixtures of the reader's tests: scratch folders under the build tree, the
// reader's data folder pointed at one of them, scripted boxes, and the files
// that kyv's tools made for these tests (build/<tree>/fixtures/lite/).
#include "platform/Dialogs.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace LiteTest {

QString SourceDir();
QString FixturesDir();
// The verses of the King James source text (fixtures' kjv.txt), in order,
// without their numbers.
QStringList KingJamesSourceVerses();
// A fresh empty folder, unique to the calling test.
QString ScratchDir(const QString &name = QStringLiteral("data"));
QByteArray ReadAll(const QString &path);
// Copies the files of Source (and its folders) into Target, made when missing.
bool CopyFolder(const QString &source, const QString &target);
bool WriteAll(const QString &path, const QByteArray &bytes);
// Every byte replaced by the next of a fixed pseudo-random series from Seed:
// a damaged file of the same length, the same at every run.
void Scramble(QByteArray &bytes, quint32 seed);
// The texts of the boxes a scripted service was shown.
QStringList ShownTexts(const Platform::TScriptedDialogs &dialogs);
// Runs the reader program offscreen with XDG_DATA_HOME Xdg and every box
// answered OK until Ready() holds or it ends (a minute at most), waits
// SettleMs more, then ends it; true when it was still running then. What
// it wrote on stderr goes to Errors.
bool RunReader(const QString &xdg, const std::function<bool()> &ready, QString &errors, int settleMs = 0);

// The reader with its data folder in a scratch folder: XDG_DATA_HOME points
// there, the folders, trace and log start afresh, and boxes are scripted.
class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The reader's data folder (ends with "/").
    QString DataFolder() const;
    QString Log() const;

    QString xdgHome_;
    std::unique_ptr<Platform::TScopedScriptedDialogs> dialogs_;
};

} // namespace LiteTest
