#pragma once
// The checks a module's index files pass when the module is opened: every
// offset and length they hold must lie inside the file it points into, so
// that no later read of an open module can leave a file. Each check works on
// the current module (after its files were opened and headers read) and
// gives false with the reason.
#include <QString>

namespace DLLVrsnCheck {

// TextNdx.Dat against Text.Dat.
bool CheckTextIndex(QString &why);
// XrefNdx.Dat against Tokens.Dat, Xref.Dat and the word count of its header.
bool CheckWordIndex(QString &why);
// XrefNdxs.Dat against Xref.Dat.
bool CheckStrongsIndex(QString &why);
// Whether the words of Tokens.Dat stand in ascending order of their search
// forms (as ReadFil gives them), which the search's binary search relies on:
// a word out of place would make the words between its place and the right
// one unfindable. Ordered is false with Why naming the first word out of
// place; the result is false only when a word cannot be read (Why says why).
// A module whose files were checked before in this process (the same
// folder, files, sizes and times) is not read again, nor one whose files
// were found in order by an earlier run (listed in the order list file);
// First is true the first time a module's files are checked in a process.
bool CheckWordOrder(bool &ordered, bool &first, QString &why);
// Forgets the modules checked so far in this process: the next open reads
// their words again unless the order list names them.
void ForgetCheckedModules();
// The order list file (by default "Valdrune/WordOrder.Lst" in the user's
// cache folder; empty: none is read or written), and how long after their
// last change a module's word files are listed (by default two seconds).
void SetOrderListFile(const QString &path, qint64 settledAfterMs = 2000);

} // namespace DLLVrsnCheck
