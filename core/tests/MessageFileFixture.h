#pragma once
// Small message files for tests, and the program state the message layer
// reads: folders, developer mode, a main window, scripted dialogs.
#include "core/MainForm.h"
#include "platform/Dialogs.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

namespace MsgsTest {

// Bodies by message number; messages not given get a body that the loader
// accepts (a revision for message 1, one consistent library category).
QStringList MessageFileLines(const QMap<int, QStringList> &bodies = {});
// The lines with their check line, written byte for byte (Latin-1) with
// CR LF. Returns the file's path.
QString WriteMessageFile(const QString &path, QStringList lines, bool correctCheck = true);
// One block of an installation message file: the header "<code> <version>
// "<name>"" and the 41 texts " <i> <code> text <i>".
QStringList InstallBlock(const QString &code, const QString &version, const QString &name);
// The shipped files in the source tree.
QString ShippedMessageFile();
QString ShippedInstallFile();

// The main form's state without a window and without taking the program's
// main-form place, for code that is handed a form.
class TWindowlessMainForm : public TMainForm {
public:
    QObject *WindowObject() override { return nullptr; }
    void KillTimers() override {}
    void FreeDictionaryForm() override {}
    void CloseWindow() override {}
    bool IsMinimized() const override { return false; }
    void MinimizeForErrorBox() override {}
    void RestoreAfterErrorBox() override {}
    void BringToFrontForSecondCopy() override {}
    void SignalMultiInstance() override {}
};

// A main window without a window, for the fields the message layer reads: it
// is the program's main form while it lives.
class TTestMainForm : public TWindowlessMainForm {
public:
    TTestMainForm();
    ~TTestMainForm() override;
};

// For one test: the message file unloaded, folders under a scratch folder,
// user level, every dialog answered from a script and recorded.
class TMsgsEnvironment {
public:
    explicit TMsgsEnvironment(const QString &folder);
    ~TMsgsEnvironment();
    Platform::TScriptedDialogs &Dialogs() { return **dialogs_; }
    // The texts of the dialogs shown so far, oldest first; reports carry the
    // clipboard note after a line break, which is cut off here.
    QStringList Shown() const;
    QStringList Captions() const;
    void ClearShown();

private:
    std::unique_ptr<Platform::TScopedScriptedDialogs> dialogs_;
    bool developer_;
    QString hdPath_, udPath_, spPath_;
};

} // namespace MsgsTest
