// The program closed with the translator's workbench open and an item edited
// on its Translate tab: the main window closes the workbench first (which
// saves the item while the module's notes still exist), the program's
// shut-down runs and the event loop ends. The run is a copy of this test
// binary, so that "the process ends" is what is checked; the item is then
// read from the module's files and the catalogue loaded again as the next
// start loads it. The same for a run killed after Next, and a run that opens
// the backup form from the workbench.
#include "apps/kyv/KyvInstall.h"
#include "apps/kyv/tests/WiringSupport.h"
#include "core/KyvTypes.h"
#include "engine/BibleFil.h"
#include "engine/DLLNotes.h"
#include "shell/ShellCommands.h"
#include "shell/ui/Quorvel.h"
#include "testing/TestSupport.h"
#include "translation/GoogleHTMLTranslateFormatter.h"
#include "translation/LanguageTranslationCreate.h"
#include "translation/LanguageTranslationTool.h"
#include "translation/ui/LanguageTranslationToolForm.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

const QString ModuleAbr = QStringLiteral("Psalms.Spa");
// The edit, as the translator types it and as the item note stores it.
const QString Edited = QStringLiteral("Alzar\u00E9 mis ojos a los montes");
const QByteArray EditedStored = "Alzar&#233; mis ojos a los montes";

// The module's folder; its notes lie in the folder of that name and "00".
QString ModuleFolder(const QString &root) { return root + QStringLiteral("/user/Psalms.Spa"); }

// Exit codes of the copy that closes the program, one for each way it fails.
enum TCloseRun {
    Closed = 0,
    NoModule = 10,
    NoItems,
    NoWorkbench,
    NotOnTranslateTab,
    ProcessHung,
    WorkbenchLeft,
    NotMovedOn,
    BackupFormWrong
};

[[noreturn]] void EndRun(TCloseRun code, const QString &why = QString())
{
    if (!why.isEmpty())
        std::fprintf(stderr, "%s\n", why.toLocal8Bit().constData());
    std::fflush(stderr);
    // Straight out, as a program whose event loop ended leaves main: what the
    // half-built installation of this copy holds is not torn down.
    std::_Exit(code);
}

QStringList ItemNote(int first, int last)
{
    namespace F = GoogleHTMLTranslateFormatter;
    QStringList lines{QStringLiteral("\\=")};
    for (int n = first; n <= last; ++n)
        lines << F::BuildBeginTextTranslate(n) << QStringLiteral("I will lift up mine eyes unto the hills, %1.").arg(n)
              << F::BuildEnglishTargetLanguageTextSeparator(n) + QStringLiteral(" 2026/12/16 09:41 CmdNextClick")
              << QStringLiteral("Alzar&#233; mis ojos, %1.").arg(n) << F::BuildEndTextTranslate(n);
    return lines;
}

// A scratch installation's catalogue with its Bible and a new language
// module of eight items, and the memory stick's folder.
void MakeTheModule(const QString &root)
{
    // The installation's Bible, which the new module follows: a catalogue
    // without one is made again at the next start.
    BibleFil::BibleCtl = new TBibleCtl;
    BibleFil::BibleCtl->AddModuleWithModuleCode(QStringLiteral("KJV"), mcBible);
    BibleFil::BibleCtl->SetModuleCode(mcBible);
    BibleFil::BibleCtl->SetModulePath(root + QStringLiteral("/user/KJV/"));
    BibleFil::BibleCtl->SetModuleTitle(QStringLiteral("King James Version"));
    BibleFil::BibleCtl->EndAccess();
    DLLNotes::InitializationDLLNotes();

    if (!LanguageTranslationTool::LanguageModuleCreateNoteSet(ModuleAbr, QStringLiteral("Psalms"), ModuleFolder(root),
                                                              LanguageTranslationTool::LanguageOfText(QStringLiteral("spa")),
                                                              QStringLiteral("KJV")) ||
        !BibleFil::BibleCtl->FindModule(ModuleAbr))
        EndRun(NoModule, QStringLiteral("the module was not created"));
    const TNotePtr notePtr = BibleFil::BibleCtl->GetModuleNotePtr();
    BibleFil::BibleCtl->EndAccess();
    for (int note = 0; note < 2; ++note) {
        TStringList lines;
        lines.SetLines(ItemNote(1 + 4 * note, 4 + 4 * note));
        if (!DLLNotes::NoteTextWrite(TPC, notePtr, LanguageTranslationTool::FirstItemNote + note, lines,
                                     QStringLiteral("2026/12/16 09:41"), false, true))
            EndRun(NoItems, QStringLiteral("the items were not written"));
    }
    QDir().mkpath(root + QStringLiteral("/stick"));
    LanguageTranslationTool::ComputerStatus.MemoryStickDirectoryValue = root + QStringLiteral("/stick");
}

void ShowTheMainWindow(TMdiForm &form)
{
    KyvInstall::InstallMainWindow(form);
    form.MenuInit();
    form.MenuTitleLoad();
    form.EnableBuiltCommands();
    form.resize(1000, 600);
    form.show();
}

// The workbench opened on the module as the tool-bar button opens it for a
// translator (no owner; the Tools menu opens it in create mode), item 1 on
// its Translate tab.
TLanguageTranslationToolForm *OpenTheWorkbench(KyvWiring::TScratchProgram &install)
{
    ShellCommands::Handler(miToolsLanguageTranslation)(nullptr);
    TLanguageTranslationToolForm *workbench = TLanguageTranslationToolForm::Instance();
    if (!workbench)
        EndRun(NoWorkbench, QStringLiteral("the Tools menu opened no workbench"));
    workbench->ModuleToTranslate->setCurrentIndex(workbench->ModuleToTranslate->findText(ModuleAbr));
    workbench->CmdOK->click();
    if (workbench->PageControl->currentWidget() != workbench->TabTranslate || workbench->TranslatedTag != 1) {
        QStringList shown;
        for (const Platform::TDialogRequest &request : install.Dialogs().Shown())
            shown << request.Text;
        EndRun(NotOnTranslateTab, QStringLiteral("item 1 is not on the Translate tab: ") +
                                      QString::number(workbench->TranslatedTag) + u'\n' + shown.join(u'\n'));
    }
    return workbench;
}

// A copy's run: a scratch installation with its catalogue and the new
// module, the main window shown and the workbench on item 1, then Then;
// the copy ends with Then's exit.
[[noreturn]] void RunWithTheWorkbench(const QString &root,
                                      const std::function<void(TMdiForm &, TLanguageTranslationToolForm *,
                                                               KyvWiring::TScratchProgram &)> &then)
{
    KyvWiring::TScratchProgram install(root);
    KyvInstall::InstallServices();
    KyvInstall::InstallBeforeMainWindow();
    MakeTheModule(root);
    TMdiForm form(nullptr, false);
    ShowTheMainWindow(form);
    then(form, OpenTheWorkbench(install), install);
    EndRun(Closed);
}

// Item 1 edited and the main window closed; the event loop runs until the
// program ends.
void CloseTheProgramWithAnEditedItem(TMdiForm &form, TLanguageTranslationToolForm *workbench,
                                     KyvWiring::TScratchProgram &install)
{
    QObject::connect(&form, &TMdiForm::Closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    workbench->TranslatedText->setPlainText(Edited);
    // The item written is a change of the session: not backed up now.
    install.Dialogs().Queue(Platform::dbNo);
    QTimer::singleShot(0, &form, [&form] { form.close(); });
    QTimer::singleShot(60000, [] { EndRun(ProcessHung, QStringLiteral("the program did not end")); });
    qApp->exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (TLanguageTranslationToolForm::Instance())
        EndRun(WorkbenchLeft, QStringLiteral("the workbench is still open"));
}

// The translator edits item 1 and presses Next; then the program is killed
// (kill -9) with nothing closed and no shut-down run.
void KillTheProgramAfterNext(TMdiForm &, TLanguageTranslationToolForm *workbench, KyvWiring::TScratchProgram &)
{
    workbench->TranslatedText->setPlainText(Edited);
    workbench->CmdNext->click();
    if (workbench->TranslatedTag != 2)
        EndRun(NotMovedOn, QStringLiteral("Next did not move to item 2"));
    std::fflush(stderr);
    std::raise(SIGKILL);
}

// Backup Entire Module on the File Functions tab: the backup form opens in
// the folder of the exchange file on the memory stick and lists text modules
// only. The exit code says what the form showed.
void BackUpFromTheWorkbench(TMdiForm &form, TLanguageTranslationToolForm *workbench, KyvWiring::TScratchProgram &)
{
    workbench->PageControl->setCurrentWidget(workbench->TabFileFunctions);
    const QString stick = LanguageTranslationTool::ComputerStatus.MemoryStickDirectoryValue;
    workbench->ImportExportFileName->setText(stick + QStringLiteral("/Psalms.Spa.Exp"));
    workbench->BackupRestoreFileName->setText(stick + QStringLiteral("/Psalms.Spa.801"));
    if (!workbench->CmdBackup->isEnabled())
        EndRun(BackupFormWrong, QStringLiteral("Backup Entire Module is disabled"));
    QString folder;
    bool textOnly = false;
    QTimer::singleShot(0, &form, [&] {
        QWidget *backup = QApplication::activeModalWidget();
        if (!backup || backup->objectName() != QLatin1String("Backup"))
            EndRun(BackupFormWrong, QStringLiteral("no backup form opened"));
        folder = backup->findChild<QComboBox *>()->currentText();
        for (QCheckBox *box : backup->findChildren<QCheckBox *>())
            if (box->text().contains(QStringLiteral("Text Modules Only")))
                textOnly = box->isChecked();
        static_cast<QDialog *>(backup)->reject();
    });
    workbench->CmdBackup->click();
    if (QDir::cleanPath(folder) != QDir::cleanPath(stick) || !textOnly)
        EndRun(BackupFormWrong, QStringLiteral("the backup form showed <") + folder + QStringLiteral("> text only: ") +
                                    QString::number(textOnly));
}

bool AnyFileHolds(const QString &folder, const QByteArray &text)
{
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        if (KyvTest::ReadAll(files.next()).contains(text))
            return true;
    return false;
}

// A copy of this binary runs Then over a scratch installation at Root.
template <typename Ending>
void RunACopy(const QString &root,
              void (*then)(TMdiForm &, TLanguageTranslationToolForm *, KyvWiring::TScratchProgram &), Ending ending)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunWithTheWorkbench(root, then), ending, "");
    GTEST_FLAG_SET(death_test_style, style);
}

// The next start: the catalogue as it loads it holds the module.
bool TheNextStartFindsTheModule(const QString &root)
{
    const QString savedUser = KyvTypes::UDPath;
    KyvTypes::UDPath = root + QStringLiteral("/user/");
    TBibleCtl catalogue;
    catalogue.FileLoad(KyvTypes::UDPath);
    const bool found = catalogue.FindModule(ModuleAbr);
    catalogue.EndAccess();
    KyvTypes::UDPath = savedUser;
    return found;
}

TEST(WorkbenchClose, TheProgramEndsWithTheEditedItemSavedAndTheModuleCatalogued)
{
    const QString root = KyvTest::ScratchDir(QStringLiteral("workbench-close"));
    RunACopy(root, &CloseTheProgramWithAnEditedItem, ::testing::ExitedWithCode(Closed));
    EXPECT_TRUE(AnyFileHolds(ModuleFolder(root) + QStringLiteral("00"), EditedStored)) << "the edited item is not on disk";
    EXPECT_TRUE(TheNextStartFindsTheModule(root));
}

// Edit, Next, kill -9, start again: the item saved with Next is in the
// module's note file, and the catalogue loads as the next start loads it.
TEST(WorkbenchClose, AnItemSavedWithNextSurvivesAKill)
{
    const QString root = KyvTest::ScratchDir(QStringLiteral("workbench-kill"));
    RunACopy(root, &KillTheProgramAfterNext, ::testing::KilledBySignal(SIGKILL));
    EXPECT_TRUE(TheNextStartFindsTheModule(root));
    EXPECT_TRUE(AnyFileHolds(ModuleFolder(root) + QStringLiteral("00"), EditedStored)) << "the saved item is lost";
}

TEST(WorkbenchClose, TheBackupFormStartsInTheWorkbenchsFolderWithTextModulesOnly)
{
    RunACopy(KyvTest::ScratchDir(QStringLiteral("workbench-backup")), &BackUpFromTheWorkbench,
             ::testing::ExitedWithCode(Closed));
}

} // namespace
