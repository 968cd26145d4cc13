/*
 * The fixture lends its own members to the code under test: SetUp installs lambdas that read
 * Settings, Today, HasDiary and Notes at the moment of the call, so a test changes the program's
 * state by plain assignment, even between two calls. TearDown takes the hooks out again, and
 * ReadDebugFile gives back what was written to the debug folder.
 */
#pragma once
// The program state the diary formatter tests need: a scratch debug folder,
// dialogs answered from a script, [Registry] settings, a fixed clock and a
// diary of notes held in memory.
#include "accessories/Diary.h"
#include "accessories/tests/CalendarTestSupport.h"
#include "core/NeighbourServices.h"
#include "core/debug.h"

#include <QFile>
#include <QHash>
#include <QMap>

#include <gtest/gtest.h>

namespace DiaryTest {

class TDiaryFixture : public ::testing::Test {
protected:
    TDiaryFixture() : env_("DiaryFormatters", false) {}

    void SetUp() override
    {
        debug::InitializationDebug();
        Settings[Diary::StationKey(1)] = QStringLiteral("Riverside Airport");
        Settings[Diary::StationKey(2)] = QStringLiteral("Hillcrest");
        Settings[QString::fromLatin1(Diary::PedometerNameKey)] = QStringLiteral("Marten Holloway");
        Services::ShellQueries.IniRegistryRead.Set([this](const QString &key) { return Settings.value(key); });
        Diary::SetClock([this] { return Today; });
        Diary::SetSource({[this] { return HasDiary; }, [this](int n) { return Notes.value(n); }});
    }
    void TearDown() override
    {
        // The hooks hold this fixture's address, so they have to go before it is destroyed.
        Services::ShellQueries.IniRegistryRead.Reset();
        Diary::SetClock({});
        Diary::SetSource({});
        debug::FinalizationDebug();
    }

    QStringList Shown() const { return env_.Shown(); }
    void ClearShown() { env_.ClearShown(); }
    QString DebugFile(const QString &name) const { return debug::DebugPathAndFileName(name); }
    QStringList ReadDebugFile(const QString &name) const
    {
        QFile file(DebugFile(name));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        // A closing CR LF leaves an empty piece after the split; dropping it makes the size the
        // count of lines. An empty file gives an empty list, as does one that cannot be opened.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    QHash<QString, QString> Settings;
    QDate Today{2024, 6, 10};
    bool HasDiary = true;
    QMap<int, QStringList> Notes;

private:
    CalendarTest::TEnvironment env_;
};

} // namespace DiaryTest
