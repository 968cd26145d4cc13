// The dictionary of Bible names compiled as Kyv's Compile Notes compiles a
// user's topic module ("kyvbench stage --compile": its text set entered as
// the user module "_BNames", the note-set builder and the module compiler
// make the module BNames of it) and staged beside the King James module: the
// reader takes it for a compiled module and reads each entry by its number,
// and the device library lists it with a link to its index.
#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/Global.h"
#include "lite/data/db/DataBase.h"
#include "lite/tests/LiteTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

class StagedCompiledDictionaryTest : public LiteTest::ReaderTest {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        const QString kjv = LiteTest::FixturesDir() + "/KJV";
        ASSERT_TRUE(QFileInfo::exists(kjv + "/Version.Dat")) << "no compiled King James fixture in " << kjv.toStdString();
        const QString home = LiteTest::ScratchDir("compiled-dictionary");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", home);
        QProcess stage;
        stage.setProcessEnvironment(environment);
        stage.start(QStringLiteral(LITE_KYVBENCH),
                    {"stage", "--compile", kjv, LiteTest::SourceDir() + "/lite/tests/data/Dictionaries/BNames.dic"});
        ASSERT_TRUE(stage.waitForFinished(600000));
        const QString errors = QString::fromLocal8Bit(stage.readAllStandardError());
        ASSERT_EQ(stage.exitCode(), 0) << errors.toStdString();
        const QStringList printed = QString::fromLocal8Bit(stage.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        ASSERT_GE(printed.size(), 2) << errors.toStdString();
        EXPECT_EQ(printed.mid(0, 2), QStringList({"KJV", "BNames"})) << "the compiled module is the one staged";
        staged_ = home + "/ValdruneLite/";
        ASSERT_TRUE(LiteTest::CopyFolder(staged_, DataFolder()));
    }

    QString staged_;
};

TEST_F(StagedCompiledDictionaryTest, TheReaderReadsEachEntryOfTheCompiledDictionaryByItsNumber)
{
    EXPECT_TRUE(QFileInfo::exists(staged_ + "BNames/Version.Dat"));
    EXPECT_FALSE(QFileInfo::exists(staged_ + "BNames00")) << "no text set";
    EXPECT_FALSE(QFileInfo::exists(staged_ + "_BNames00")) << "the user's text module stays in Kyv";

    DbConfiguration::TDBConfiguration catalogue;
    ASSERT_TRUE(catalogue.FindModuleAbr("BNames"));
    EXPECT_TRUE(catalogue.GetModuleBinary());
    EXPECT_EQ(catalogue.GetModuleTitle(), QStringLiteral("A Dictionary of Bible Names"));
    TDataBase *names = catalogue.GetDatabaseForModule("BNames");
    ASSERT_NE(names, nullptr);
    const struct {
        int note;
        const char *text;
    } entries[] = {
        {1, "first high priest of Israel"},
        {2, "Father of a multitude"},
        {3, "House of bread"},
        {4, "the garden in which God put the man he had formed"},
        {5, "the lawgiver of Israel"},
        {6, "the city of David"},
    };
    for (const auto &entry : entries) {
        SCOPED_TRACE(entry.note);
        EXPECT_TRUE(names->GetTextForNote(entry.note).contains(entry.text)) << names->GetTextForNote(entry.note).toStdString();
    }

    // The device library lists the dictionary with a link to its index.
    TDataBase *library = catalogue.GetDatabaseForModule("KYVLib");
    ASSERT_NE(library, nullptr);
    const QString contents = library->GetTextForNote(0);
    EXPECT_TRUE(contents.contains("A Dictionary of Bible Names")) << contents.toStdString();
    EXPECT_TRUE(contents.contains("==> BNames 0")) << contents.toStdString();
}

// A dictionary of the user's own, staged once as its text set and once
// compiled: each compiled entry reads, between the record marks of the
// compiled text, as the text set's entry reads, line by line with no blank
// added at either end, and a word with a capital inside it (a module's
// abbreviation named in the text) reads whole.
class StagedDictionaryFormsTest : public LiteTest::ReaderTest {};

TEST_F(StagedDictionaryFormsTest, ACompiledEntryReadsAsItsTextSetEntry)
{
    const QString kjv = LiteTest::FixturesDir() + "/KJV";
    ASSERT_TRUE(QFileInfo::exists(kjv + "/Version.Dat")) << "no compiled King James fixture in " << kjv.toStdString();
    const QString sources = LiteTest::ScratchDir("places-source");
    QByteArray dic = "Title Places of the Patriarchs\nAuthor Fixture Press\nCategories 003\n\n"
                     "Entry Bethel\n"
                     "House of God; first called Luz (Ge 28:19). The Greek of the name in GrkHot\n"
                     "is the same word.\n"
                     "Jacob set up there the stone for a pillar.\n";
    // The note-set builder compiles no module of less than 2048 bytes.
    for (const char *place : {"Hebron", "Mamre", "Shechem"}) {
        dic += QByteArray("\nEntry ") + place + "\n";
        for (int line = 0; line < 16; ++line) {
            QByteArray words;
            for (int i = 0; i < 10; ++i)
                words += QByteArray(1, char('a' + line)) + char('a' + i) + place[1] + place[2] + ' ';
            dic += words.trimmed() + ".\n";
        }
    }
    ASSERT_TRUE(LiteTest::WriteAll(sources + "/Places.dic", dic));

    auto stage = [&](const QString &home, bool compile) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", home);
        QProcess process;
        process.setProcessEnvironment(environment);
        QStringList arguments{"stage", kjv, sources + "/Places.dic"};
        if (compile)
            arguments.insert(1, "--compile");
        process.start(QStringLiteral(LITE_KYVBENCH), arguments);
        EXPECT_TRUE(process.waitForFinished(600000));
        EXPECT_EQ(process.exitCode(), 0) << QString::fromLocal8Bit(process.readAllStandardError()).toStdString();
        return home + "/ValdruneLite/";
    };
    const QString text = stage(LiteTest::ScratchDir("places-text"), false);
    const QString compiled = stage(LiteTest::ScratchDir("places-compiled"), true);
    ASSERT_TRUE(QFileInfo::exists(text + "Places00"));
    ASSERT_TRUE(QFileInfo::exists(compiled + "Places/Version.Dat"));

    const QChar nl(Global::FC::NewLine), record(Global::FC::Version);
    QStringList fromText, fromCompiled;
    for (const QString &folder : {text, compiled}) {
        SCOPED_TRACE(folder.toStdString());
        TDataBase *database = DB::DatabaseCreate();
        ASSERT_TRUE(database->Open(folder + "Places"));
        for (int n = 1; n <= 4; ++n)
            (folder == text ? fromText : fromCompiled) << database->GetTextForNote(n);
        DB::DatabaseClose(database);
    }
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        QString entry = fromCompiled[n - 1];
        ASSERT_TRUE(entry.startsWith(record) && entry.endsWith(record)) << entry.toStdString();
        entry = entry.mid(1, entry.size() - 2);
        EXPECT_EQ(entry.split(nl).join("|").toStdString(), fromText[n - 1].split(nl).join("|").toStdString());
    }
    EXPECT_EQ(fromText[0].split(nl).mid(0, 3).join("|").toStdString(),
              "House of God; first called Luz (Ge 28:19). The Greek of the name in GrkHot|is the same word.|"
              "Jacob set up there the stone for a pillar.");
}

} // namespace
