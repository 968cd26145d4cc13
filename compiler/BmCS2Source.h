#pragma once
// Puts trace calls at the entry and the exit of every routine of a source
// file, so that a program keeps a stack of routine names for its error
// reports. The source language is the caller's: its keywords and the trace
// call come in a table.
#include <QString>
#include <QStringList>

namespace BmCS2Source {

struct TStackTraceKeywords {
    QString Module;              // starts a module; the next word is its name
    QStringList Routines;        // start a routine; the next word is its name
    QString Initialization;      // the module's start-up part, traced as a routine
    QString BlockOpen, BlockClose;
    QString ModuleEnd;           // nothing after it is looked at
    QString TraceCall;           // the trace routine's name
    QString StatementEnd;        // written after each inserted call
};

// Removes the trace calls of an earlier run, then inserts an entry call after
// each routine's opening line and an exit call before its closing line (both
// only in column 1 or 2). True when the text changed; Count grows by the
// number of entry calls inserted.
bool AddStackTrace(QStringList &lines, int &count, const TStackTraceKeywords &keywords);

// The keywords of the companion reader's original source language (Pascal
// units), with "StackTrace" as the trace routine.
const TStackTraceKeywords &ProjectKeywords();

// The runner's "Stack Trace" conversion: every "*.pas" and "*.dpr" file of
// SourceFolder whose name does not begin with "Smart", in name order, gets
// its trace calls; a changed file is written under its own name into
// OutputFolder (the source files are never touched). Count is the number of
// entry calls inserted, which is shown at the end. False when the source
// folder is missing or a file could not be written.
bool AddStackTraceToSourceProject(const QString &sourceFolder, const QString &outputFolder,
                                  const TStackTraceKeywords &keywords, int &count);
// The same with the runner's source and destination folders.
bool AddStackTraceToSourceProject();

} // namespace BmCS2Source
