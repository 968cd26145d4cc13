#pragma once
// File names (unit WinSys): joining folders and names, comparing names, and
// the check that turns a name into one the file system accepts. The program's
// path separator is "/".
#include <QString>

namespace WinSys {

// The separator MakePath appends.
QChar PathSeparator();

// Dir trimmed, with one trailing separator; an empty Dir stays empty.
QString MakePath(const QString &dir);
// Dir without a trailing separator.
QString UnMakePath(const QString &dir);
// MakePath(Dir) + trimmed Name, then each pair of adjacent separators made
// one in a single left-to-right pass; Name unchanged when Dir is empty.
QString PathCombine(const QString &dir, const QString &name);
// 0 when both names are the same without regard to case.
int CompareFileName(const QString &a, const QString &b);
// The file name without folder and extension.
QString ExtractFilePrefix(const QString &fileName);
// The folder part of FileName up to and including its last separator.
QString ExtractFilePath(const QString &fileName);
QString ExtractFileName(const QString &fileName);
// The extension with its point; empty when there is none.
QString ExtractFileExt(const QString &fileName);

// In the file-name part "<" becomes "[", ">" becomes "]", and ":", double
// quote, "/", "\" and "|" become "_"; then the ASCII-to-Unicode conversion.
// Checking a name never renames a file: when the valid name differs and a
// file of the given name exists, the given name is returned, so callers keep
// reaching the file that is there.
QString CreateValidFileName(const QString &fileName);

// The name of an existing file or folder with the letter case it has on disk
// (found whatever the case of FileName); FileName when nothing matches.
QString ResolveFileName(const QString &fileName);
// For a file about to be written: the folder resolved as above, the file
// name part kept exactly as given.
QString ResolveFolderOf(const QString &fileName);

} // namespace WinSys
