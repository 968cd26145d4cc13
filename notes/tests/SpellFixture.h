/*
 * Gives a test a private spelling world and puts the program's globals back afterwards. SetUp
 * points the two data paths at scratch folders, answers settings from a map in memory and then
 * starts the Spell unit; TearDown undoes this in reverse. Tests write dictionary files, name them
 * in the map and have Spell load them, which ChooseSystemDictionary does in one call. A derived
 * SetUp has to call this one first, because the folders and the lists depend on it.
 */
#pragma once
// A spelling set-up in scratch folders: the shared and user data folders,
// [Registry] held in memory, the registered lists of the Spell unit, and
// scripted answers for every message.
#include "core/KyvTypes.h"
#include "core/NeighbourServices.h"
#include "core/StrngLst.h"
#include "notes/Spell.h"
#include "platform/Dialogs.h"
#include "testing/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

class SpellFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString name = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
        Root = KyvTest::ScratchDir(QStringLiteral("Spell") + name);
        oldSD_ = KyvTypes::SDPath;
        oldUD_ = KyvTypes::UDPath;
        KyvTypes::SDPath = Root + QStringLiteral("/shared/");
        KyvTypes::UDPath = Root + QStringLiteral("/user/");
        QDir().mkpath(KyvTypes::SDPath + QStringLiteral("SpellSys"));
        QDir().mkpath(KyvTypes::UDPath);
        // Both hooks work on the map itself, so an entry a test changes counts from the next read
        // on; a key not in the map reads as an empty string. They hold this fixture's address and
        // must be reset before it goes.
        Services::ShellQueries.IniRegistryRead.Set([this](const QString &key) { return Registry.value(key); });
        Services::ShellQueries.IniRegistryWrite.Set(
            [this](const QString &key, const QString &value) { Registry.insert(key, value); });
        // The empty registry has to stand before Spell starts, and TearDown ends Spell before
        // dropping it.
        registry_ = std::make_unique<StrngLst::TScopedEmptyRegistry>();
        Spell::InitializationSpell();
    }

    void TearDown() override
    {
        Spell::FinalizationSpell();
        registry_.reset();
        Services::ShellQueries.IniRegistryRead.Reset();
        Services::ShellQueries.IniRegistryWrite.Reset();
        KyvTypes::SDPath = oldSD_;
        KyvTypes::UDPath = oldUD_;
    }

    QString SystemFolder() const { return KyvTypes::SDPath + QStringLiteral("SpellSys/"); }
    QString UserFolder() const { return KyvTypes::UDPath + QStringLiteral("SpellUsr/"); }

    // Every line ends in CR LF, the last too, so an empty list still writes one blank line. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    static void Write(const QString &path, const QStringList &lines)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    }
    static QStringList Read(const QString &path)
    {
        // A file that cannot be opened and an empty file both give an empty list.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QString text = QString::fromUtf8(file.readAll());
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        // The closing CR LF leaves an empty last piece: "a\r\n" splits into "a" and "". Just that
        // one is dropped, so a blank line at the end of the file survives.
        QStringList lines = text.split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    static void SetTime(const QString &path, const QDateTime &when)
    {
        // Qt sets the time only on an open file, and ReadWrite opens it without emptying it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }

    // A system dictionary chosen and its words (and keys) in place.
    void ChooseSystemDictionary(const QString &name, const QStringList &words)
    {
        // The file and both names must be in place before the Spell calls, which get their
        // settings through the map.
        Write(SystemFolder() + name, words);
        Registry.insert(QStringLiteral("SystemSpellingDictionaryFileName"), name);
        Registry.insert(QStringLiteral("UserSpellingDictionaryFileName"), QStringLiteral("User.Dct"));
        Spell::UpdateSystemSpellingDictionaries();
        Spell::ClearSystemDictionary();
        Spell::LoadAllDictionaries();
    }

    QString Root;
    QHash<QString, QString> Registry;
    Platform::TScopedScriptedDialogs Dialogs;

private:
    QString oldSD_, oldUD_;
    // A pointer, so that TearDown can end it at the right moment and not only when the fixture is
    // destroyed.
    std::unique_ptr<StrngLst::TScopedEmptyRegistry> registry_;
};
