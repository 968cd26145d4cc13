#pragma once
// The common dialogs (colour, font, open, save, folder) behind one provider,
// like the message dialogs of platform/Dialogs.h: the widget form
// (core/ui/CommonDialogsUi.h) shows Qt's dialogs, the scripted form answers
// or cancels from a queue, so tests and batch runs never block on a dialog.
// The program's own wrappers (core/ui/VCL_FM.h) are the only callers.
#include "core/KyvTypes.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <stdexcept>

class QWidget;

namespace CommonDialogs {

enum class TDialogKind { Colour, Font, Open, Save, Folder };

struct TDialogRequest {
    TDialogKind Kind = TDialogKind::Open;
    QString Title;
    QStringList NameFilters;    // Qt name filters, "Text files (*.txt)"
    QString InitialFolder;
    QString DefaultSuffix;      // without a leading "."
    QString FileName;           // proposed file or folder name
    bool MustExist = false;     // open: the file must exist
    bool PromptCreate = false;  // save: ask before creating
    TColor Colour = 0;          // 0x00BBGGRR
    QStringList CustomColours;  // "ColorA=BBGGRR"
    QString FontName;
    int FontSize = 0;
    TFontStyles FontStyle;
    bool FixedPitchOnly = false;
};

struct TDialogAnswer {
    bool Accepted = false;
    QString FileName;           // the chosen file or folder
    TColor Colour = 0;
    QString FontName;
    int FontSize = 0;
    TFontStyles FontStyle;
};

// A dialog that failed while it ran (the wrappers answer false).
class TDialogFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TDialogProvider {
public:
    virtual ~TDialogProvider();
    // Runs the dialog with Owner's window as parent and gives the answer.
    virtual TDialogAnswer Run(const TDialogRequest &Request, QWidget *Owner) = 0;
};

// Answers from a queue; with the queue empty every dialog is cancelled. An
// answer queued with QueueFailure makes that dialog fail. Keeps every
// request it was shown, with whether its owner was disabled meanwhile.
class TScriptedDialogs : public TDialogProvider {
public:
    void Queue(const TDialogAnswer &Answer) { answers_.push_back({Answer, false}); }
    void QueueFailure() { answers_.push_back({TDialogAnswer{}, true}); }
    TDialogAnswer Run(const TDialogRequest &Request, QWidget *Owner) override;
    const QList<TDialogRequest> &Shown() const { return shown_; }
    const QList<bool> &OwnerDisabled() const { return ownerDisabled_; }
    int Pending() const { return int(answers_.size()); }

private:
    struct TQueued {
        TDialogAnswer Answer;
        bool Fail;
    };
    std::deque<TQueued> answers_;
    QList<TDialogRequest> shown_;
    QList<bool> ownerDisabled_;
};

// The provider in use: the installed one, else a scripted one with an empty
// queue (code without a display never blocks).
TDialogProvider &Provider();
// The caller keeps ownership and uninstalls (nullptr) before destroying it.
void SetProvider(TDialogProvider *Provider);

// Installs, for its lifetime, a scripted provider (for tests).
class TScopedScriptedDialogs {
public:
    TScopedScriptedDialogs();
    ~TScopedScriptedDialogs();
    TScriptedDialogs &operator*() { return dialogs_; }
    TScriptedDialogs *operator->() { return &dialogs_; }

private:
    TScriptedDialogs dialogs_;
    TDialogProvider *previous_;
};

// A filter of the form "text|pattern|text|pattern" as Qt name filters:
// "Text files|*.txt;*.asc" gives "Text files (*.txt *.asc)". A text without
// its pattern matches every file; empty parts are skipped.
QStringList NameFilters(const QString &Filter);

} // namespace CommonDialogs
