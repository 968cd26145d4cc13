/*
 * Lets a test run an HTML translation job while the hooked steps around it are answered by lambdas
 * that accept, count or record. SetUp runs the base fixture first, then clears the kept state,
 * redirects the log and fills the hooks; TearDown undoes this and ends with the base fixture. In
 * between, a test writes its input with WriteLines, runs the job and reads the results with
 * FileLines, Parts and Logged. The hooks and the log pointer are shared by the whole process and
 * refer to the fixture object, so a hook set in a test must also be in TearDown's list.
 */
#pragma once
// What the HTML job tests share: a module folder from the translation
// module fixture, the publisher log captured, a scratch debug folder, and
// the pipeline steps of the normalisation and splitter units played by
// small stand-ins of the tests' own: documents here already hold one
// command or one run of text a line, so "normalising" keeps them, and the
// "splitter" writes the whole work file as its one part. The references
// are decoded by the program's own routine.
#include "TranslationModuleFixture.h"

#include "core/debug.h"
#include "core/NeighbourServices.h"
#include "core/StrngLstFiles.h"
#include "platform/StringList.h"
#include "testing/TestSupport.h"
#include "translation/GoogleHTMLTranslatePrepare.h"
#include "translation/TranslationHooks.h"
#include "translation/LanguageTranslationUtilities.h"
#include "translation/PrepareWebArticles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

class HtmlJobTest : public TranslationModuleTest {
protected:
    void SetUp() override
    {
        TranslationModuleTest::SetUp();
        debug::InitializationDebug();
        GoogleHTMLTranslateFormatter::ResetPrepareState();
        LanguageTranslationTool::SetLogList(&log_);
        // The map is read at the time of each call, so a test can change Settings after SetUp. A
        // key that was not set gives an empty string.
        Services::ShellQueries.IniRegistryRead.Set([this](const QString &key) { return Settings.value(key); });
        TranslationHooks::THooks &hooks = TranslationHooks::Hooks();
        hooks.FixHtmlTextMarkupBeforeProcessing.Set([](TStringList &) { return true; });
        hooks.PrepareEnglishHTMLFileForProcessing.Set([](TStringList &, const QString &) { return true; });
        // Records the name it was given, then saves the lines under the part name: "Job.html"
        // becomes "Job.001.html". A failed save is passed on as the step's result. The language is
        // not used.
        hooks.GoogleSpiltFiles.Set([this](TStringList &Lines, const QString &FileName, const QString &) {
            Parts << FileName;
            QString part = FileName;
            part.replace(QLatin1String(".html"), QLatin1String(".001.html"));
            return StrngLst::SaveToFile(Lines, part, false);
        });
        // Lines beginning with "<" are commands and count nothing. Repeated blanks make no extra
        // words, so "God  created" counts 2. The total is both returned and added to Counts after
        // the file name.
        hooks.CalculateWordCount.Set([](const TStringList &Lines, TStringList &Counts, const QString &FileName) {
            int words = 0;
            for (int i = 0; i < Lines.Count(); ++i)
                if (!Lines[i].startsWith(QLatin1Char('<')))
                    words += int(Lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
            Counts.Add(FileName + QLatin1Char(' ') + QString::number(words));
            return words;
        });
        hooks.FixOrphanPunctuation.Set([](TStringList &) { return true; });
        hooks.CheckForBalancedSpanishPunctuation.Set([](const TStringList &, const QString &) { return true; });
    }
    void TearDown() override
    {
        TranslationHooks::THooks &hooks = TranslationHooks::Hooks();
        // Pointers to the common base let hooks of different signatures be reset in one loop. The
        // list also holds hooks SetUp leaves alone, such as IsTranslationLimitExceded, so that a
        // test may set them without resetting them.
        for (Services::THookBase *hook :
             std::initializer_list<Services::THookBase *>{&hooks.FixHtmlTextMarkupBeforeProcessing,
                                                          &hooks.PrepareEnglishHTMLFileForProcessing,
                                                          &hooks.ProcessHtmlMetaCharacters, &hooks.GoogleSpiltFiles,
                                                          &hooks.CalculateWordCount, &hooks.ConvertClosedCaptionFilesToHTML,
                                                          &hooks.ConvertHTMLToClosedCaption, &hooks.FixOrphanPunctuation,
                                                          &hooks.CheckForBalancedSpanishPunctuation,
                                                          &hooks.IsTranslationLimitExceded})
            hook->Reset();
        Services::ShellQueries.IniRegistryRead.Reset();
        // Must happen before the fixture is destroyed, as the pointer leads to its member log_.
        LanguageTranslationTool::SetLogList(nullptr);
        LanguageTranslationTool::ResetUtilitiesState();
        PrepareWebPagesForTranslation::GetArticleNameForItemNumberFinal();
        GoogleHTMLTranslateFormatter::ResetPrepareState();
        debug::FinalizationDebug();
        TranslationModuleTest::TearDown();
    }

    // A folder under the scratch root, made, without a trailing "/".
    QString Dir(const QString &name) const
    {
        QString path = Folder(name);
        path.chop(1);
        return path;
    }
    QStringList Log() const { return log_.ToQStringList(); }
    // Finds the text anywhere within a single line, so a fragment of a message is enough; a text
    // running over two lines is not found.
    bool Logged(const QString &text) const
    {
        for (const QString &line : Log())
            if (line.contains(text))
                return true;
        return false;
    }
    void ClearLog() { log_.Clear(); }

    // Hands back the caller's own list, so it can be filled and passed on in one expression. The
    // list must outlive the reference.
    static TStringList &Lines(TStringList &list, const QStringList &lines)
    {
        list.SetLines(lines);
        return list;
    }
    // The result of the load is not checked here; a test that depends on the file being there has
    // to check that itself.
    static QStringList FileLines(const QString &path)
    {
        TStringList lines;
        StrngLst::LoadFromFileExtended(lines, path);
        return lines.ToQStringList();
    }
    // Returns nothing because ASSERT_TRUE needs a void function. On failure it leaves this helper
    // only, and the test carries on.
    static void WriteLines(const QString &path, const QStringList &lines)
    {
        TStringList list;
        list.SetLines(lines);
        ASSERT_TRUE(StrngLst::SaveToFile(list, path, false)) << path.toStdString();
    }

    QHash<QString, QString> Settings;
    // Work files handed to the splitter hook, in order of the calls: the names as passed in,
    // without the ".001".
    QStringList Parts;

private:
    TStringList log_;
};
