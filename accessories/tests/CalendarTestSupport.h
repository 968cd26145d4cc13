#pragma once
// The program state the calendar tests need: the shipped message file, the
// start-up log in a scratch folder and every dialog answered from a script.
#include "platform/Dialogs.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <ostream>

// Readable QStrings in test failures.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace CalendarTest {

class TEnvironment {
public:
    // With LoadMessages the shipped English message file is read.
    explicit TEnvironment(const QString &name, bool LoadMessages = true);
    ~TEnvironment();
    Platform::TScriptedDialogs &Dialogs() { return **dialogs_; }
    // The texts of the dialogs shown so far, first lines only.
    QStringList Shown() const;
    void ClearShown();
    QString Folder() const { return folder_; }
    QString Log() const;

private:
    std::unique_ptr<Platform::TScopedScriptedDialogs> dialogs_;
    QString folder_, hdPath_, udPath_;
    int cleared_ = 0;
};

} // namespace CalendarTest
