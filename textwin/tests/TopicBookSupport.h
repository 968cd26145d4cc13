#pragma once
// A small topical book compiled by our own tool chain, for tests that read a
// compiled TPC module: the topics are written as the note files of a text
// note set, and Compile Notes runs through the tool runner as the compile
// dialog starts it (the note-set builder prepares the working file, the
// module compiler turns it into a module). Read the result back through the
// engine after entering the folder in the catalogue as a compiled module of
// code mcBook, the code the compiler gives a topical book.
//
// The compile leaves the program-wide state as it found it: the catalogue,
// the note-set catalogue, the current runner and its builders, the user data
// folder, the developer mode and the default Bible are saved and put back.
#include "builders/BMBldNts.h"
#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "compiler/SysToolActions.h"
#include "core/CommonNoteSets.h"
#include "core/KyvTypes.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNoteControl.h"
#include "platform/Dialogs.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace TopicBookSupport {

struct TTopicBook {
    bool Ok = false;
    QString Folder;    // the compiled module, ending in "/"
    QString Error;     // why the compile failed, with the build's error lines
    int Topics = 0;    // the topics written, the title page (topic 0) included
};

// What a compile changes of the program-wide state, saved and put back.
class TTopicBookCompileState {
public:
    TTopicBookCompileState()
        : runner_(SystemTools), userData_(KyvTypes::UDPath), developer_(KyvTypes::DeveloperMarkerFlg),
          bible_(KyvTypes::CurrentBibleVersion), paths_(RememberedToolPaths()), catalogue_(BibleFil::BibleCtl),
          noteSets_(Common::NoteSetCatalogue())
    {
        // The compile enters its module in the catalogue it finds; the caller
        // enters it where it wants it.
        BibleFil::BibleCtl = nullptr;
    }
    ~TTopicBookCompileState()
    {
        SysTool::ResetBuilders();
        BMBldNts::ResetRun();
        BuildServices::CloseAllTemporaryLists();
        BuildServices::EndBuildRecord();
        BuildServices::SetCodePage(CDPG_English);
        BuildServices::InitialUnicodeTranslationTables();
        SystemTools = runner_;
        KyvTypes::UDPath = userData_;
        KyvTypes::DeveloperMarkerFlg = developer_;
        KyvTypes::CurrentBibleVersion = bible_;
        RememberedToolPaths() = paths_;
        BibleFil::BibleCtl = catalogue_;
        Common::NoteSetCatalogue() = noteSets_;
    }
    TTopicBookCompileState(const TTopicBookCompileState &) = delete;
    TTopicBookCompileState &operator=(const TTopicBookCompileState &) = delete;

private:
    TSystemTools *runner_;
    QString userData_;
    bool developer_;
    TNotePtr bible_;
    TToolPathMemory paths_;
    TBibleCtl *catalogue_;
    Common::TNoteSetCatalogue noteSets_;
};

// Compiles the book Abbr whose topic n is Topics[n] (Topics[0] the title
// page) under Scratch (src/, ctl/, work/ and the module in module/). The
// definition declares one verse per topic, the title page included, as a
// book's definition counts them.
inline TTopicBook CompileTopicBook(const QString &abbr, const QList<QStringList> &topics, const QString &scratch)
{
    TTopicBook book;
    book.Topics = int(topics.size());
    const QString root = scratch.endsWith(u'/') ? scratch : scratch + u'/';
    const QString source = root + "src/", control = root + "ctl/", work = root + "work/", module = root + "module/";
    for (const QString &folder : {source, control, work, module})
        QDir().mkpath(folder);

    // The text note set: its control file and one note file of all topics.
    TNoteControl noteControl;
    BibleFil::InitNotesCtl(noteControl);
    noteControl.ModuleAbr = abbr;
    noteControl.ModuleCode = mcBook;
    noteControl.NoteType = TPC;
    const QString set = source + abbr;
    const QString letter = Common::NoteFileLetter(TPC);
    if (!QDir().mkpath(set + "00/") || !QDir().mkpath(set + "01/") ||
        !BibleFil::SaveNotesCtl(set + "00/" + letter + "03000", noteControl)) {
        book.Error = "cannot write the note set " + set;
        return book;
    }
    QStringList notes;
    for (int n = 0; n < topics.size(); ++n)
        notes << QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')) << topics[n];
    if (!KyvTest::WriteAll(set + "01/" + letter + "00001", notes.join("\r\n").toUtf8() + "\r\n") ||
        !BuildServices::SaveToFile({"ModuleTitle \"Topics of " + abbr + "\"", "ModuleShortTitle " + abbr,
                                    "ModuleCode Topics", "LanguageCode English", "NumberOfBooks 1",
                                    "NumberOfChapters 1", "NumberOfVerses " + QString::number(topics.size()),
                                    "CaseSensitive"},
                                   control + abbr + ".Def")) {
        book.Error = "cannot write the source of " + abbr;
        return book;
    }
    {
        TTopicBookCompileState saved;
        Common::NoteSetCatalogue().FindModule = [abbr, set](const QString &name, Common::TNoteSetModule &found) {
            if (name.compare(abbr, Qt::CaseInsensitive) != 0)
                return false;
            found = {abbr, set, true, true, TPC, 0};
            return true;
        };
        BuildServices::SetUserDataFolder(work);
        BuildServices::SetDeveloperMode(true);
        BuildServices::InitialUnicodeTranslationTables();
        RememberedToolPaths() = TToolPathMemory();
        BMBldNts::RegisterNoteBuilder();
        Platform::TScopedScriptedDialogs dialogs;
        auto runner = std::make_unique<TSystemTools>();
        SystemTools = runner.get();
        runner->FormInit(TProgram::pgCompileNotes, -1, false);
        runner->SourcePathText = source;
        runner->DestinationPathText = module;
        runner->ControlPathText = control;
        runner->ControlParmsText = abbr;
        runner->CmdOKClick();
        book.Ok = !runner->CriticalError && QFile::exists(module + "Version.Dat");
        runner->CmdExitClick();
    }
    if (!book.Ok) {
        QStringList errors;
        BuildServices::LoadFromFile(errors, work + "Tools.Err");
        book.Error = "the compile of " + abbr + " failed:\n" + errors.join("\n");
        return book;
    }
    book.Folder = module;
    return book;
}

} // namespace TopicBookSupport
