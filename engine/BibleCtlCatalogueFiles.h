#pragma once
// The bytes of the catalogue files as TBibleCtl::FileSave writes them, for a
// caller that replaces them together with other files as one set
// (SafeSave::TFileSet), such as a note set's rename.
#include "core/SafeSave.h"

#include <QList>
#include <QString>
#include <QStringList>

class TBibleCtl;

namespace BibleFil {

// "Bible.Ctl", "Bible.Ext" and "Bible.Win" for Path (a folder with its "/");
// Listing gets the lines of "Bible.Win". The entries are sorted first, as a
// save does.
QList<SafeSave::TNewFile> CatalogueContents(TBibleCtl &catalogue, const QString &path, QStringList &listing);
// The three files "Bible.Ctl", "Bible.Ext" and "Bible.Win" for Folder.
QList<SafeSave::TNewFile> CatalogueFiles(TBibleCtl &catalogue, const QString &folder);

} // namespace BibleFil
