// Making a language translation module: the name and language rules, the
// copies of the files to translate into the module and back, the whole
// creation with its desktop, and a failed creation that leaves nothing of
// what it made.
#include "TranslationModuleFixture.h"

#include "core/StrngLstFiles.h"
#include "shell/Desktop.h"
#include "testing/TestSupport.h"
#include "translation/LanguageTranslationCreate.h"
#include "translation/LanguageTranslationPublisher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace LanguageTranslationTool;

namespace {

// Each test fills a publisher folder with small pages and runs the copy functions or the whole
// creation on it. The outcome is judged by the files left on disk, by the text and type of the
// recorded messages, and by the form values, which are global and have to come out of a creation
// as they went in. Request supplies a request that is complete, so a refusal test changes just the
// field it is about. The Bible it names is not made by the set-up: a test that gets as far as
// creating a module makes it first with CreateSet.
class CreateModuleTest : public TranslationModuleTest {
protected:
    void SetUp() override
    {
        TranslationModuleTest::SetUp();
        QDir().mkpath(KyvTypes::HDPath);
        QDir().mkpath(KyvTypes::UDPath + QStringLiteral("Desktops"));
        // QFile::copy neither makes a missing folder nor overwrites a file, so the folders have to
        // exist by now and no earlier copy of the template may be there.
        ASSERT_TRUE(QFile::copy(KyvTest::SourceDir() + QStringLiteral("/data/") + LanguageModuleDesktopTemplate,
                                KyvTypes::HDPath + LanguageModuleDesktopTemplate));
        Source = Folder(QStringLiteral("Publisher"));
        // Folder returns its path with a slash at the end. It is cut off here because Write puts
        // in its own, and because the messages and the stored form value are compared with the
        // bare path.
        Source.chop(1);
    }
    // The default text is a page with one paragraph, enough to count as a file to translate. Tests
    // pass their own lines where the kind of file matters, as for captions.
    void Write(const QString &name, const QStringList &text = {"<html>", "<p>", "Blessed is the man", "</p>", "</html>"})
    {
        WriteTo(Source + QLatin1Char('/') + name, text);
    }
    // The assertion leaves only this helper when a save fails; the calling test carries on and
    // meets the missing file in its own checks.
    static void WriteTo(const QString &path, const QStringList &text)
    {
        TStringList lines;
        lines.SetLines(text);
        ASSERT_TRUE(StrngLst::SaveToFile(lines, path, false)) << path.toStdString();
    }
    // Sorting by name makes the result comparable with a fixed list whatever order the file system
    // gives. Subfolders are left out.
    static QStringList Files(const QString &folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    TNewModuleRequest Request(const QString &name)
    {
        TNewModuleRequest r;
        r.Name = name;
        r.Title = QStringLiteral("240306 01 Psalms for the radio");
        // The module's folder is made below this path, from the module name with "00" added: data_
        // plus "Psalms_Radio.Spa00/Text".
        r.Path = data_;
        r.Language = QStringLiteral("spa");
        r.Bible = QStringLiteral("KJV");
        r.LanguagePath = Source;
        return r;
    }

    // The publisher's folder, kept without a slash at the end.
    QString Source;
};

// NewModuleName fills its second argument even when it refuses the text, so the name is compared
// in the refused case too.
TEST_F(CreateModuleTest, NamesAndLanguages)
{
    struct Case {
        const char *Text;
        bool Accepted;
        const char *Name;
    };
    // "Words" has no language extension and is refused. In "x.y.z.Esp" only the last dot may stay,
    // so the others become underscores. In "Job_230306_01_Esp more words" the text from the first
    // blank on is dropped, and the underscore before the language turns into the dot of the
    // extension.
    for (const Case &c : {Case{"Words", false, "Words"}, Case{"x.y.z.Esp", true, "x_y_z.Esp"},
                          Case{"Job_230306_01_Esp more words", true, "Job_230306_01.Esp"},
                          Case{"Psalms.Spa", true, "Psalms.Spa"}}) {
        QString name;
        EXPECT_EQ(NewModuleName(QString::fromLatin1(c.Text), name), c.Accepted) << c.Text;
        EXPECT_EQ(name, QString::fromLatin1(c.Name));
    }
    // The English name and the three-letter form are both found, whatever their case. The
    // language's own name for itself is not, and gives lcUndefined instead of a near match.
    EXPECT_EQ(LanguageOfText(QStringLiteral("spanish")), lcSpanish);
    EXPECT_EQ(LanguageOfText(QStringLiteral("Spa")), lcSpanish);
    EXPECT_EQ(LanguageOfText(QStringLiteral("Castellano")), lcUndefined);
    EXPECT_TRUE(IsValidFileForTranslate(QStringLiteral("a.HTML")));
    EXPECT_TRUE(IsFileClosedCaption(QStringLiteral("talk.Srt")));
    EXPECT_FALSE(IsValidFileForTranslate(QStringLiteral("notes.doc")));
}

// Three files compete here. The page wins over the captions, and "x.Esp.html" stays behind because
// it already carries the extension of the module's translations.
TEST_F(CreateModuleTest, CopiesIntoTheModuleKeepOneKindOfFile)
{
    const QString module = Folder(QStringLiteral("Module/Text"));
    Write(QStringLiteral("a.html"));
    Write(QStringLiteral("b.srt"), {"1", "00:00:01,000 --> 00:00:02,000", "Blessed"});
    Write(QStringLiteral("x.Esp.html"));
    // This is set before the copy because the copy's effect on the options is read back from the
    // same string: basic translation must be on afterwards and closed caption off.
    HTMLPrepareOptionsValue = QStringLiteral("0 0 1 0 0");
    TCopyKinds kinds;
    EXPECT_TRUE(CopyFilesToModule(Source, module, QStringLiteral("Esp"), &kinds));
    EXPECT_EQ(Files(module), QStringList{"a.html"});
    EXPECT_EQ(kinds.Copied, 1);
    const QList<bool> options = SetHTMLPrepareOptions(HTMLPrepareOptionsValue);
    EXPECT_TRUE(options[poBasicGoogleTranslate]);
    EXPECT_FALSE(options[poClosedCaption]);

    // For the second half the publisher's folder is left with nothing but a kind of file that
    // cannot be translated. The copy then has to report failure, not an empty success.
    const QString empty = Folder(QStringLiteral("Empty"));
    QFile::remove(Source + QStringLiteral("/a.html"));
    QFile::remove(Source + QStringLiteral("/b.srt"));
    QFile::remove(Source + QStringLiteral("/x.Esp.html"));
    Write(QStringLiteral("notes.doc"));
    EXPECT_FALSE(CopyFilesToModule(Source, empty, QStringLiteral("Esp")));
    const QStringList shown = Messages();
    // The two messages are looked up from the end of the list, the detail first and the summary
    // after it, so the size is checked before the indexing.
    ASSERT_GE(shown.size(), 2);
    EXPECT_TRUE(shown[shown.size() - 2].startsWith(QStringLiteral("56 Copied Zero Files for path <")));
    EXPECT_EQ(shown.last(), QStringLiteral("67 No Files copied"));
}

// The article list drives this copy. The entry "Psalm1.html" stands for the translated page
// "Psalm1.Esp.html": the language extension goes in before ".html", both for the file read and for
// the file written.
TEST_F(CreateModuleTest, CopiesBackTakeTheArticleNamesAndRefuseOtherFolders)
{
    const QString module = Folder(QStringLiteral("Module/Text"));
    const QString target = Folder(QStringLiteral("Published"));
    TStringList lines;
    lines.SetLines({"<p>", "Bendito el hombre", "</p>"});
    ASSERT_TRUE(StrngLst::SaveToFile(lines, module + QStringLiteral("Psalm1.Esp.html"), false));
    lines.SetLines({"\"Psalm1.html\" 1"});
    ASSERT_TRUE(StrngLst::SaveToFile(lines, module + QStringLiteral("Articles.Txt"), false));
    EXPECT_TRUE(CopyFilesFromModule(module, target, QStringLiteral("Esp")));
    EXPECT_EQ(Files(target), QStringList{"Psalm1.Esp.html"});

    // Combining lists each article by the stem of its page.
    QFile::remove(target + QStringLiteral("Psalm1.Esp.html"));
    lines.SetLines({"\"Psalm1\" 1"});
    ASSERT_TRUE(StrngLst::SaveToFile(lines, module + QStringLiteral("Articles.Txt"), false));
    EXPECT_TRUE(CopyFilesFromModule(module, target, QStringLiteral("Esp")));
    EXPECT_EQ(Files(target), QStringList{"Psalm1.Esp.html"});

    // The page from the copy before is removed, otherwise it would look like a result of the
    // refused one.
    QFile::remove(target + QStringLiteral("Psalm1.Esp.html"));
    // The first entry climbs out of the module's folder and the second is usable. The refusal
    // covers the whole list, so the page of the second entry must not arrive either.
    lines.SetLines({"../x.html 1", "Psalm1.html 2"});
    ASSERT_TRUE(StrngLst::SaveToFile(lines, module + QStringLiteral("Articles.Txt"), false));
    EXPECT_FALSE(CopyFilesFromModule(module, target, QStringLiteral("Esp")));
    EXPECT_TRUE(Files(target).isEmpty());
    // This is where the first entry would have landed had its path been followed.
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("../x.Esp.html")));
}

// Pages the publication made while items still held the checks' reports
// go back to the publisher only when the translator says so.
TEST_F(CreateModuleTest, PagesWithUnprocessedReportsAreCopiedBackOnlyWhenTheTranslatorSaysSo)
{
    const QString module = Folder(QStringLiteral("Module/Text"));
    const QString target = Folder(QStringLiteral("Published"));
    WriteTo(module + QStringLiteral("Psalm1.Esp.html"), {"<p>", "Bendito el hombre", "</p>"});
    // The three question marks inside the text are what marks a page as unprocessed; the other
    // page has none.
    WriteTo(module + QStringLiteral("Psalm117.Esp.html"),
            {"<p>", "Alabad a Jehov&#225;, naciones todas ??? Not Checked", "</p>"});
    WriteTo(module + QStringLiteral("Articles.Txt"), {"\"Psalm1.html\" 1", "\"Psalm117.html\" 2"});

    (*dialogs_)->Queue(Platform::dbNo);
    EXPECT_FALSE(CopyFilesFromModule(module, target, QStringLiteral("Esp")));
    // No holds back every page, including the one without a report.
    EXPECT_TRUE(Files(target).isEmpty());
    ASSERT_FALSE(Messages().isEmpty());
    // The number counts pages, not marks, and only the page concerned is named. The question is
    // recorded among the messages like any other box.
    EXPECT_EQ(Messages().last(), QStringLiteral("1 translated page(s) hold unprocessed error lines (\"???\"): "
                                                "Psalm117.Esp.html. Copy the pages to <") +
                                     target + QStringLiteral("> all the same?"));
    EXPECT_EQ(MessageTypes().last(), Platform::TDialogType::Confirmation);

    (*dialogs_)->Queue(Platform::dbYes);
    EXPECT_TRUE(CopyFilesFromModule(module, target, QStringLiteral("Esp")));
    EXPECT_EQ(Files(target), (QStringList{"Psalm1.Esp.html", "Psalm117.Esp.html"}));
}

TEST_F(CreateModuleTest, CreationMakesTheModuleItsFilesAndADesktopThatOpensIt)
{
    CreateSet(QStringLiteral("KJV"), 4, mcNotes);
    Write(QStringLiteral("Psalms.html"));
    Write(QStringLiteral("Proverbs.html"));
    ModuleToTranslateValue = QStringLiteral("Older.Spa");
    // Writing the values back once brings them into the form that reading them gives, so the
    // comparison after the creation cannot fail over mere formatting.
    SetLanguageFormValues(GetLanguageFormValues());
    const QString before = GetLanguageFormValues();
    QString created;
    // No question function is passed, as there is no module of this name yet whose files could be
    // replaced.
    ASSERT_TRUE(CreateNewModule(Request(QStringLiteral("Psalms_Radio.Spa")), {}, created))
        << Messages().join(u'\n').toStdString();
    EXPECT_EQ(created, QStringLiteral("Psalms_Radio.Spa"));
    // The creation needs the new module's values for the desktop it writes, yet the form must
    // still hold those of the older module afterwards.
    EXPECT_EQ(GetLanguageFormValues(), before);
    EXPECT_TRUE(IsLanguageTranslationModule(created));
    const QString text = data_ + QStringLiteral("Psalms_Radio.Spa00/Text");
    EXPECT_TRUE(QFileInfo(text).isDir()) << text.toStdString();
    EXPECT_EQ(Files(text), QStringList({"Proverbs.html", "Psalms.html"}));
    EXPECT_TRUE(Messages().last().startsWith(QStringLiteral("Form shuts down to complete creation process.")));
    // The reports of work done carry the information icon.
    ASSERT_GE(Messages().size(), 2);
    EXPECT_TRUE(Messages()[Messages().size() - 2].startsWith(QStringLiteral("Files copied to Path <")))
        << Messages().join(u'\n').toStdString();
    EXPECT_EQ(MessageTypes().mid(MessageTypes().size() - 2),
              (QList<Platform::TDialogType>{Platform::TDialogType::Information, Platform::TDialogType::Information}));

    // The desktop opens the workbench on the new module.
    TStringList desktop;
    ASSERT_TRUE(StrngLst::LoadFromFile(desktop, Desktop::GetDeskTopPathAndFileName(created), false));
    QString values;
    for (const QString &line : desktop.ToQStringList()) {
        // The prefix is 24 characters long, so mid(24) leaves just the stored values.
        if (line.startsWith(QStringLiteral("LanguageTranslateValues=")))
            values = line.mid(24);
        if (line.startsWith(QStringLiteral("DeskTop=")))
            EXPECT_EQ(line, QStringLiteral("DeskTop=Psalms_Radio.Spa"));
    }
    // Loading the desktop's values overwrites the global form state. The checks below read that
    // state, and the old values are put back before the second creation.
    SetLanguageFormValues(values);
    EXPECT_EQ(ModuleToTranslateValue, created);
    EXPECT_EQ(ComputerStatus.WorkingDirectoryValue, text);
    EXPECT_EQ(LanguagePathValue, Source);
    SetLanguageFormValues(before);

    // Created again: the question says "Text" is replaced; No keeps it.
    QStringList asked;
    EXPECT_FALSE(CreateNewModule(Request(QStringLiteral("Psalms_Radio.Spa")),
                                 [&](const QString &q) {
                                     asked << q;
                                     return false;
                                 },
                                 created));
    // One question covers the whole replacement. The size is asserted first because the next line
    // indexes the list.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("\"Text\" are replaced"))) << asked[0].toStdString();
    EXPECT_EQ(Files(text).size(), 2);
}

// The only file on offer cannot be translated, so the creation fails at the copying step, after
// the name, language and Bible have been accepted. The note set, both folders and the desktop are
// then looked for one by one.
TEST_F(CreateModuleTest, AFailedCreationLeavesNothingItMade)
{
    CreateSet(QStringLiteral("KJV"), 4, mcNotes);
    Write(QStringLiteral("notes.doc"));
    QString created;
    EXPECT_FALSE(CreateNewModule(Request(QStringLiteral("Psalms_Radio.Spa")), {}, created));
    EXPECT_TRUE(Messages().contains(QStringLiteral("Some/none files copied from <") + Source + QLatin1Char('>')));
    EXPECT_FALSE(IsLanguageTranslationModule(QStringLiteral("Psalms_Radio.Spa")));
    EXPECT_FALSE(QFileInfo::exists(data_ + QStringLiteral("Psalms_Radio.Spa")));
    EXPECT_FALSE(QFileInfo::exists(data_ + QStringLiteral("Psalms_Radio.Spa00")));
    EXPECT_FALSE(QFileInfo::exists(Desktop::GetDeskTopPathAndFileName(QStringLiteral("Psalms_Radio.Spa"))));

    struct Case {
        QString Name, Language, Bible, Message;
    };
    // Each row spoils one field and keeps the others valid, so the message shows which rule
    // refused it. The message quotes the text as it was given.
    for (const Case &c : {Case{"Psalm", "Spa", "KJV", "Module Name too short <Psalm>"},
                          Case{"Psalms_Radio.Spa", "Castellano", "KJV", "Module Language does not exist <Castellano>"},
                          Case{"Psalms_Radio.Spa", "Spa", "NIV", "Module Associated Bible does not exist <NIV>"}}) {
        TNewModuleRequest r = Request(c.Name);
        r.Language = c.Language;
        r.Bible = c.Bible;
        EXPECT_FALSE(CreateNewModule(r, {}, created));
        // Messages pile up over the rows, so only the last one belongs to the current request.
        EXPECT_EQ(Messages().last(), c.Message);
    }
}

} // namespace
