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

// The runner's "Stack Trace" conversion of the companion reader's sources.
// Those sources are C++ and trace with their own guard, and no developer
// source folder is part of this installation: it reports that it is not
// available and changes nothing.
bool AddStackTraceToSourceProject();

} // namespace BmCS2Source
