#pragma once
// A variant of the King James module for tests: the King James source with
// some books rewritten, compiled by our compiler once per build of it (in a
// folder beside the King James module, whose folder changes with it).
#include "compiler/KjvModule.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <functional>

#include <gtest/gtest.h>

namespace KjvVariant {

// Each source book passes through Edit (file name, text) before Abbr is
// compiled under Def into Stem beside the King James module. Empty, with a
// failure recorded, when it cannot be made.
inline QString Folder(const QString &Abbr, const QString &Stem, const QString &Def,
                      const std::function<QString(const QString &Name, const QString &Text)> &Edit)
{
    QString error;
    const QString kjv = KjvModule::Folder(&error);
    const QString source = KjvModule::SourceFolder(&error);
    if (kjv.isEmpty() || source.isEmpty()) {
        ADD_FAILURE() << error.toStdString();
        return {};
    }
    const QString final = QDir(kjv + "../").absolutePath() + "/" + Stem + "/";
    if (QFile::exists(final + "Text.Dat"))
        return final;
    QMap<QString, QString> files;
    for (const QString &name : QDir(source).entryList(QDir::Files)) {
        QFile file(source + name);
        if (name.endsWith(QLatin1String(".Def")) || !file.open(QIODevice::ReadOnly))
            continue;
        files[name] = Edit(name, QString::fromLatin1(file.readAll()));
    }
    const QString work = KyvTest::ScratchDir(Stem);
    const KjvModule::TCompileResult compiled = KjvModule::CompileSource(Abbr, Def, files, work + "/src/", work + "/out/");
    if (!compiled.Ok) {
        ADD_FAILURE() << compiled.Error.toStdString() << "\n" << compiled.ErrorLines.join("\n").toStdString();
        return {};
    }
    // Moved into place whole, so that a build tree never holds half a module.
    QDir().rename(QDir(compiled.ModuleFolder).absolutePath(), QDir(final).absolutePath());
    return QFile::exists(final + "Text.Dat") ? final : QString();
}

} // namespace KjvVariant
