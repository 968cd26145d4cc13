// The common-dialog wrappers through the scripted provider: each dialog
// confirmed, cancelled and failing, with the owner form disabled while the
// dialog runs and enabled again on every path.
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/ui/CommonDialogs.h"
#include "core/ui/VCL_FM.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <functional>

namespace {

using CommonDialogs::TDialogAnswer;
using CommonDialogs::TDialogKind;

// A filter is a list of description and pattern pairs split by "|", with several patterns split by
// ";". A description without a pattern gets "*", an empty description takes the pattern as its
// text, and empty parts at the end add no entry.
TEST(CommonDialogs, FiltersBecomeQtNameFilters)
{
    struct Case {
        QString filter;
        QStringList nameFilters;
    };
    const Case cases[] = {
        {"Text files|*.txt", {"Text files (*.txt)"}},
        {"Text|*.txt;*.asc|All files|*.*", {"Text (*.txt *.asc)", "All files (*.*)"}},
        {"", {}},
        {"Everything", {"Everything (*)"}},
        {"|*.dat", {"*.dat (*.dat)"}},
        {"Modules|*.Ctl||", {"Modules (*.Ctl)"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CommonDialogs::NameFilters(c.filter), c.nameFilters) << c.filter.toStdString();
}

// The values every dialog works on, so one table can check them unchanged.
struct TValues {
    // The start values differ from the confirmed answers in CaseAt, so an argument that was not
    // written shows up as unchanged.
    TColor Colour = 0x0080FF;
    QString FontName = "DejaVu Sans";
    int FontSize = 10;
    TFontStyles Style{fsItalic};
    QString FileName = "/tmp/Start.txt";
    QString Directory = "/tmp/Notes";
    bool operator==(const TValues &o) const
    {
        return Colour == o.Colour && FontName == o.FontName && FontSize == o.FontSize && Style == o.Style
            && FileName == o.FileName && Directory == o.Directory;
    }
};

// One dialog for the table: how to call it on a TValues, the answer the scripted user gives, and
// the check that the answer reached the right argument.
struct TDialogCase {
    const char *name;
    std::function<bool(QWidget *, TValues &)> run;
    TDialogAnswer confirmed;
    std::function<bool(const TValues &)> updated;
};

// The table is static, so the returned reference stays valid; i must be from 0 to 4. The folder
// dialog's answer travels in FileName although it ends up in Directory.
const TDialogCase &CaseAt(int i)
{
    static const TDialogCase cases[] = {
        {"colour", [](QWidget *w, TValues &v) { return VCL_FM::DialogueColour(w, v.Colour); },
         [] { TDialogAnswer a; a.Accepted = true; a.Colour = 0x123456; return a; }(),
         [](const TValues &v) { return v.Colour == 0x123456; }},
        {"font",
         [](QWidget *w, TValues &v) { return VCL_FM::DialogueFont(w, 0, 0, v.FontName, v.FontSize, v.Style); },
         [] { TDialogAnswer a; a.Accepted = true; a.FontName = "DejaVu Serif"; a.FontSize = 14;
              a.FontStyle.Include(fsBold); return a; }(),
         [](const TValues &v) {
             // Bold alone is expected: the chosen style replaces the italic of the start values
             // and is not added to it.
             return v.FontName == "DejaVu Serif" && v.FontSize == 14 && v.Style == TFontStyles{fsBold};
         }},
        {"open",
         [](QWidget *w, TValues &v) {
             return VCL_FM::DialogueOpen(w, ".txt", "Text|*.txt", "/tmp", "Open", 0, v.FileName);
         },
         [] { TDialogAnswer a; a.Accepted = true; a.FileName = "/tmp/Chosen.txt"; return a; }(),
         [](const TValues &v) { return v.FileName == "/tmp/Chosen.txt"; }},
        {"save",
         [](QWidget *w, TValues &v) { return VCL_FM::DialogueSave(w, "txt", "Text|*.txt", "/tmp", "Save", v.FileName); },
         [] { TDialogAnswer a; a.Accepted = true; a.FileName = "/tmp/Saved.txt"; return a; }(),
         [](const TValues &v) { return v.FileName == "/tmp/Saved.txt"; }},
        {"folder", [](QWidget *w, TValues &v) { return VCL_FM::DialogueSelectDirectory(w, v.Directory, 0, 0); },
         [] { TDialogAnswer a; a.Accepted = true; a.FileName = "/tmp/Other"; return a; }(),
         [](const TValues &v) { return v.Directory == "/tmp/Other"; }},
    };
    return cases[i];
}

TEST(CommonDialogs, ConfirmCancelAndFailureOnEveryDialog)
{
    enum class Answer { Confirm, Cancel, Fail };
    QWidget owner;
    // The bound is the number of rows in CaseAt and must grow with them, or a new dialog goes
    // untested.
    for (int i = 0; i < 5; ++i) {
        const TDialogCase &c = CaseAt(i);
        for (Answer answer : {Answer::Confirm, Answer::Cancel, Answer::Fail}) {
            // A new script for each run keeps the queue and the records of one answer out of the
            // next.
            CommonDialogs::TScopedScriptedDialogs dialogs;
            // Cancel queues nothing: a dialog that finds no answer waiting counts as cancelled.
            if (answer == Answer::Confirm)
                dialogs->Queue(c.confirmed);
            else if (answer == Answer::Fail)
                dialogs->QueueFailure();
            TValues values;
            const TValues before = values;
            const bool result = c.run(&owner, values);
            SCOPED_TRACE(std::string(c.name) + " answer " + std::to_string(int(answer)));
            // A failure gives the same false as a cancel, so callers cannot tell the two apart by
            // the result.
            EXPECT_EQ(result, answer == Answer::Confirm);
            if (answer == Answer::Confirm)
                EXPECT_TRUE(c.updated(values));
            else
                EXPECT_TRUE(values == before) << "a cancelled or failed dialog leaves every argument as it was";
            // One entry is recorded per dialog shown. The assert stops the test before the index
            // below could run past an empty list.
            ASSERT_EQ(dialogs->OwnerDisabled().size(), 1);
            EXPECT_TRUE(dialogs->OwnerDisabled()[0]) << "the owner takes no input while the dialog is up";
            EXPECT_TRUE(owner.isEnabled());
        }
    }
}

// No answers are queued, so the calls are cancelled and the arguments keep their values from one
// call to the next. Only the requests are of interest here.
TEST(CommonDialogs, RequestsAsTheDialogsGetThem)
{
    CommonDialogs::TScopedScriptedDialogs dialogs;
    QString name = "Start.txt";
    VCL_FM::DialogueOpen(nullptr, ".txt", "Text|*.txt|All|*.*", "/tmp", "Open a text", 0, name);
    // The suffix is given with a dot above and without one here; both requests must carry "txt".
    VCL_FM::DialogueOpen(nullptr, "txt", "", "", "", 0, name);
    VCL_FM::DialogueSave(nullptr, ".Ctl", "", "", "", name);
    TColor colour = 0x00A0B0C0;
    VCL_FM::DialogueColour(nullptr, colour);
    QString font = "DejaVu Sans Mono";
    int size = 9;
    TFontStyles style;
    VCL_FM::DialogueFont(nullptr, VCL_FM::fdFixedPitchOnly, 0, font, size, style);
    VCL_FM::DialogueFont(nullptr, 0, 0, font, size, style);

    const auto &shown = dialogs->Shown();
    // The requests are recorded in the order of the calls, and the indexes below rely on it.
    ASSERT_EQ(shown.size(), 6);
    EXPECT_EQ(shown[0].Kind, TDialogKind::Open);
    EXPECT_EQ(shown[0].DefaultSuffix, "txt");
    EXPECT_EQ(shown[0].NameFilters, QStringList({"Text (*.txt)", "All (*.*)"}));
    EXPECT_EQ(shown[0].InitialFolder, "/tmp");
    EXPECT_EQ(shown[0].Title, "Open a text");
    EXPECT_EQ(shown[0].FileName, "Start.txt");
    EXPECT_TRUE(shown[0].MustExist);
    EXPECT_EQ(shown[1].DefaultSuffix, "txt");
    EXPECT_EQ(shown[2].Kind, TDialogKind::Save);
    EXPECT_EQ(shown[2].DefaultSuffix, "Ctl");
    EXPECT_FALSE(shown[2].MustExist);
    EXPECT_EQ(shown[3].Colour, 0x00A0B0C0u);
    // The colour is handed on as one named custom colour, with its six hexadecimal digits in the
    // order of the TColor value: 0x00A0B0C0 gives A0B0C0.
    EXPECT_EQ(shown[3].CustomColours, QStringList({"ColorA=A0B0C0"}));
    EXPECT_TRUE(shown[4].FixedPitchOnly);
    EXPECT_FALSE(shown[5].FixedPitchOnly);
}

TEST(CommonDialogs, SavedNameIsMadeValidAndDriveLettersRefusedAtOnce)
{
    CommonDialogs::TScopedScriptedDialogs dialogs;
    TDialogAnswer chosen;
    chosen.Accepted = true;
    // The colon and the bar become "_" in the file name, while the slashes of the folder part
    // stay. The folder does not exist, and the name is accepted all the same.
    chosen.FileName = "/tmp/ValdruneNoSuchFolder/Notes: draft|2.txt";
    dialogs->Queue(chosen);
    QString name;
    ASSERT_TRUE(VCL_FM::DialogueSave(nullptr, "txt", "", "", "", name));
    EXPECT_EQ(name, "/tmp/ValdruneNoSuchFolder/Notes_ draft_2.txt");

    // Either case of the letter and either slash marks a drive path. The call returns false and
    // leaves the folder as given.
    for (const QString &drive : {QString("C:\\Notes"), QString("q:/x")}) {
        QString folder = drive;
        QWidget owner;
        EXPECT_FALSE(VCL_FM::DialogueSelectDirectory(&owner, folder, 0, 0));
        EXPECT_EQ(folder, drive);
        EXPECT_TRUE(owner.isEnabled());
    }
    EXPECT_EQ(dialogs->Shown().size(), 1) << "no folder dialog for a drive letter";
}

// The dialog is cancelled, since no answer is queued, and the window is still brought forward. The
// -1 shows whether the hook ran.
TEST(CommonDialogs, MainWindowBringsTheRightWindowForwardAfterwards)
{
    int senderKind = -1;
    bool editorFirst = false;
    Services::ShellQueries.BringFormToFront.Set([&](int kind, bool editor) {
        senderKind = kind;
        editorFirst = editor;
    });
    CommonDialogs::TScopedScriptedDialogs dialogs;
    TColor colour = 0;
    VCL_FM::DialogueColour(nullptr, colour);
    EXPECT_EQ(senderKind, 3);
    EXPECT_TRUE(editorFirst);
    // The hook refers to locals of this test, so it must be removed before they go out of scope.
    Services::ResetAll();
}

TEST(CommonDialogs, OpenHookOfTheCoreRunsTheWrapper)
{
    VCL_FM::InstallServiceHooks();
    CommonDialogs::TScopedScriptedDialogs dialogs;
    TDialogAnswer chosen;
    chosen.Accepted = true;
    chosen.FileName = "/tmp/Picked.Def";
    dialogs->Queue(chosen);
    QString name;
    // The core passes its owner as a plain QObject. One that is not a widget must not stop the
    // dialog.
    QObject notAWidget;
    EXPECT_TRUE(Services::CoreQueries.DialogueOpen(&notAWidget, "Def", "Definitions|*.Def", "", "", 0, name));
    EXPECT_EQ(name, "/tmp/Picked.Def");
    Services::ResetAll();
}

TEST(CommonDialogs, CaptionForLabelSetsTheFocusControl)
{
    QWidget form;
    auto *label = new QLabel(&form);
    auto *edit = new QLineEdit(&form);
    // A null label is accepted and nothing happens; the edit box is not touched.
    VCL_FM::SetCaptionForLabel(nullptr, "nothing", edit);
    VCL_FM::SetCaptionForLabel(label, "&Name:", edit);
    EXPECT_EQ(label->text(), "&Name:");
    EXPECT_EQ(label->buddy(), edit);
}

} // namespace
