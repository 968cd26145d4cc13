// Spelling dictionaries and unique word lists from the word tables of
// compiled modules: the King James module compiled by our own compiler,
// catalogued twice.
#include "builders/BMBldSpell.h"
#include "builders/BuilderHooks.h"
#include "search/tests/DictionaryFixture.h"

#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "core/KyvTypes.h"
#include "core/NeighbourServices.h"
#include "core/StrngLst.h"
#include "notes/Spell.h"
#include "platform/StringList.h"

#include <QHash>
#include <QDir>
#include <QFile>

namespace {

// Builds spelling dictionaries and unique word lists from a compiled King James module, then reads
// the written files, the log and the saved settings back. The fixture points the shared and user
// data folders into the test's own root and catches settings in a table instead of the registry.
// The same module is catalogued a second time as KJV2, so a build from both names meets each word
// twice. The runner must exist before a tool is called, as it carries the source, destination,
// parameters and log.
class SpellingWordList : public DictionaryWorldTest {
protected:
    void SetUp() override
    {
        DictionaryWorldTest::SetUp();
        // A skip in the base class only ends the base's own SetUp, so it has to be asked for again
        // here.
        if (IsSkipped())
            return;
        // The paths are shared by the whole process. TearDown puts them back for the tests that
        // follow.
        oldSD_ = KyvTypes::SDPath;
        oldUD_ = KyvTypes::UDPath;
        KyvTypes::SDPath = root_ + "/shared/";
        KyvTypes::UDPath = root_ + "/user/";
        QDir().mkpath(KyvTypes::SDPath + "SpellSys");
        QDir().mkpath(KyvTypes::UDPath + "SpellUsr");
        Services::ShellQueries.IniRegistryWrite.Set(
            [this](const QString &key, const QString &value) { registry_.insert(key, value); });
        runner_ = std::make_unique<TSystemTools>();
        SystemTools = runner_.get();
        runner_->ErrorFileName = "t.txt";
        runner_->SysLogOpen();
        Catalogue("KJV2", mcBible, kjv_);
        // The empty registry is in place before the spelling lists are set up, and TearDown
        // finishes the lists before it lets the registry go.
        registry_lists_ = std::make_unique<StrngLst::TScopedEmptyRegistry>();
        Spell::InitializationSpell();
    }
    void TearDown() override
    {
        Spell::FinalizationSpell();
        registry_lists_.reset();
        runner_.reset();
        // The hook holds a pointer to this fixture, so it must not outlive it.
        Services::ShellQueries.IniRegistryWrite.Reset();
        // One test sets this hook with a reference to a local list, which is gone by now.
        Services::RequestInterpreter.ExecuteLocalRequest.Reset();
        KyvTypes::SDPath = oldSD_;
        KyvTypes::UDPath = oldUD_;
        DictionaryWorldTest::TearDown();
    }
    QString systemFile() const { return KyvTypes::SDPath + "SpellSys/SpellEng.Dct"; }
    QString log() const { return runner_->SystemLog.join('\n'); }
    static QStringList read(const QString &path)
    {
        QStringList lines;
        BuildServices::LoadFromFile(lines, path);
        return lines;
    }

    // Owns the object that SystemTools points to during a test.
    std::unique_ptr<TSystemTools> runner_;
    std::unique_ptr<StrngLst::TScopedEmptyRegistry> registry_lists_;
    QHash<QString, QString> registry_;
    QString oldSD_, oldUD_;
};

TEST_F(SpellingWordList, ADictionaryFromTwoModulesHoldsEachWordOnce)
{
    if (IsSkipped())
        return;
    // The spelling checker holds the dictionaries it loaded before.
    Spell::Lists().SystemSpellDictionary->Add("older");
    Spell::Lists().UserSpellDictionary->Add("mine");
    ASSERT_TRUE(BMBldSpell::CreateSpellingDictionary("KJV KJV2", "Eng"));
    // Building a dictionary empties both loaded lists, so neither "older" nor "mine" is left in
    // memory.
    EXPECT_EQ(Spell::Lists().SystemSpellDictionary->Count(), 0);
    EXPECT_EQ(Spell::Lists().UserSpellDictionary->Count(), 0);
    const QStringList words = read(systemFile());
    // Stops here on a short or missing file. The loops below would pass on an empty list.
    ASSERT_GT(words.size(), 10000);
    // The count covers both modules, so it equals the file's lines only if a word found in both is
    // counted once.
    EXPECT_TRUE(log().contains("Words added to dictionary: " + QString::number(words.size()))) << log().toStdString();
    EXPECT_TRUE(words.contains("aaron"));
    EXPECT_FALSE(words.contains("Aaron"));
    EXPECT_TRUE(words.contains("beginning"));
    for (const QString &word : words)
        ASSERT_FALSE(word.isEmpty() || word[0].isDigit() || word[0].isUpper()) << word.toStdString();
    // The file's order is the one the spelling checker searches with.
    TStringList list;
    list.SetLines(words);
    // A word out of the search's order could be missed although it is in the file.
    for (const QString &word : words)
        ASSERT_GE(Spell::FindWord(word, list), 0) << word.toStdString();

    // The settings hold bare file names without their folders.
    EXPECT_EQ(registry_.value("SystemSpellingDictionaryFileName"), "SpellEng.Dct");
    EXPECT_EQ(registry_.value("UserSpellingDictionaryFileName"), "UserEng.Dct");
    EXPECT_TRUE(QFile::exists(KyvTypes::UDPath + "SpellUsr/UserEng.Dct"));

    // A second run adds nothing.
    ASSERT_TRUE(BMBldSpell::CreateSpellingDictionary("KJV", "Eng"));
    // The log still holds the first run's message, but that count is above 10000 and can't begin
    // with a zero.
    EXPECT_TRUE(log().contains("Words added to dictionary: 0"));
    EXPECT_EQ(read(systemFile()), words);
}

TEST_F(SpellingWordList, NothingIsWrittenForATextModuleOrAPathName)
{
    if (IsSkipped())
        return;
    CreateTextSet("Txt", mcDictionary);
    // KJV alone would do, yet the text module after it makes the whole call fail with no file
    // written for either.
    EXPECT_FALSE(BMBldSpell::CreateSpellingDictionary("KJV Txt", "Eng"));
    EXPECT_TRUE(log().contains("Module is not binary: Txt"));
    for (const char *name : {"../x", "a/b", ""})
        EXPECT_FALSE(BMBldSpell::CreateSpellingDictionary("KJV", name)) << name;
    EXPECT_TRUE(QDir(KyvTypes::SDPath + "SpellSys").entryList(QDir::Files).isEmpty());
    // The two places "../x" could lead to: one folder up from SpellSys, or a name formed by
    // putting "Spell" in front of it.
    EXPECT_FALSE(QFile::exists(KyvTypes::SDPath + "x.Dct"));
    EXPECT_FALSE(QFile::exists(root_ + "/shared/Spell../x.Dct"));
    // A refused build must not leave a setting that names a dictionary which was never made.
    EXPECT_TRUE(registry_.isEmpty());
}

TEST_F(SpellingWordList, UniqueListsSplitWordsByTheirFirstLetter)
{
    if (IsSkipped())
        return;
    const QString out = root_ + "/out/";
    QDir().mkpath(out);
    // The module is given like a folder, with a slash at the end, and its bare name goes into the
    // output file names.
    runner_->Source = "KJV/";
    runner_->Destination = out;
    ASSERT_TRUE(BMBldSpell::CreateUniqueWordList());
    const QStringList upper = read(out + "KJV.Upr.Txt"), lower = read(out + "KJV.Lwr.Txt");
    EXPECT_TRUE(upper.contains("Aaron"));
    EXPECT_TRUE(lower.contains("beginning"));
    EXPECT_FALSE(lower.contains("Aaron"));
    EXPECT_TRUE(log().contains("Lowercase Word Count: " + QString::number(lower.size()) + " Saved in <" + out
                               + "KJV.Lwr.Txt>"));

    // With a parameter each capitalised word gets its first and last places;
    // a word whose search fails is an error word in the Msc list.
    QStringList asked;
    // Stands in for the search and keeps every request, so the test can check the wording as well
    // as the replies.
    Services::RequestInterpreter.ExecuteLocalRequest.Set([&asked](const QString &request, QString &reply) {
        asked << request;
        if (request == "GetSearchList KJV Zion F")
            return false;
        // The blanks on both sides keep a longer word such as "Aaronites" from matching. Of the
        // three places given for Aaron, only the first and last may reach the list.
        reply = request.contains(" Aaron ") ? "Ex 4:14 Ex 4:27 Nu 33:39" : "Ge 1:1";
        return true;
    });
    runner_->Parms = "places";
    ASSERT_TRUE(BMBldSpell::CreateUniqueWordList());
    EXPECT_TRUE(asked.contains("GetSearchList KJV Aaron F"));
    const QStringList placed = read(out + "KJV.Upr.Txt");
    EXPECT_TRUE(placed.contains("Aaron \"Ex 4:14\" \"Nu 33:39\"")) << placed.mid(0, 5).join('\n').toStdString();
    // A word with a single place has it written once, not as both first and last.
    EXPECT_TRUE(placed.contains("Abel \"Ge 1:1\""));
    EXPECT_TRUE(read(out + "KJV.Msc.Txt").contains("Zion ***"));
    // Zion is the only search that is refused, so a higher count would mean that good replies were
    // taken for errors.
    EXPECT_TRUE(log().contains("Error Word Count: 1 Saved in <" + out + "KJV.Msc.Txt>")) << log().toStdString();

    runner_->Source = "Absent/";
    EXPECT_FALSE(BMBldSpell::CreateUniqueWordList());
    EXPECT_TRUE(log().contains("Note Module not defined: Absent"));
}

} // namespace
