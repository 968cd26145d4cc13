#pragma once
// A tool runner in a scratch folder and a fresh builder run state, for the
// builders' tests; control characters shown as <n> in failure messages.
#include "builders/BMBldNts.h"
#include "builders/BMNoteLine.h"
#include "builders/BuilderHooks.h"
#include "compiler/tests/CompilerTestSupport.h"
#include "core/StrngLstLineFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>

#include <gtest/gtest.h>

class BuilderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scratch = std::make_unique<ScratchRunner>("builders");
        BMBldNts::ResetRun();
        scratch->runner->ErrorFileName = "t.txt";
        scratch->runner->SysLogOpen();
    }
    void TearDown() override
    {
        BMBldNts::ResetRun();
        Services::ResetAll();
        StrngLst::CloseAllTemporaryLists();
        scratch.reset();
    }
    TSystemTools &runner() { return *scratch->runner; }

    // The lines PutNoteLine writes for Line as note NoteNumber after LastNote.
    QStringList put(const QString &line, int noteNumber = 1, int lastNote = 1)
    {
        StrngLst::TStrngLst *out = nullptr;
        EXPECT_TRUE(StrngLst::OpenList(scratch->folder + "/put.tmp", StrngLst::ioOutputText, out, StrngLst::kfTemporary));
        EXPECT_TRUE(BMNoteLine::PutNoteLine(line, noteNumber, lastNote, out));
        QStringList lines;
        for (int i = 0; i < out->Count(); ++i)
            lines << out->Lines()[i];
        StrngLst::CloseList(out);
        StrngLst::CloseAllTemporaryLists();
        return lines;
    }
    // The lines GetNoteLine gives for a note file of Lines.
    struct TGot {
        QString line;
        int note;
    };
    QList<TGot> get(const QStringList &lines, bool analytical = false)
    {
        const QString path = scratch->folder + "/note.txt";
        KyvTest::WriteAll(path, lines.join("\r\n").toUtf8() + "\r\n");
        StrngLst::TStrngLst *file = nullptr;
        EXPECT_TRUE(StrngLst::OpenList(path, StrngLst::ioInputText, file, StrngLst::kfPermanent));
        QList<TGot> got;
        QString line;
        int note = 0, lineNumber = 0;
        bool index = false;
        while (BMNoteLine::GetNoteLine(line, note, lineNumber, path, file, index, analytical))
            got.append({line, note});
        EXPECT_EQ(file, nullptr) << "the end of the file closes it";
        return got;
    }
    // Every line of "Tools.Log" and "Tools.Err" so far (the "~" lines reach
    // only the files), without their time stamps.
    QStringList logged()
    {
        runner().SysLogClose();
        QStringList out;
        for (const char *name : {"/Tools.Log", "/Tools.Err"}) {
            QStringList lines;
            BuildServices::LoadFromFile(lines, scratch->folder + name);
            for (const QString &line : lines)
                out << line.mid(9);
        }
        runner().SysLogOpen();
        return out;
    }

    std::unique_ptr<ScratchRunner> scratch;
};

// Each file of Folder (subfolders too) with its bytes.
inline QMap<QString, QByteArray> folderContents(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), KyvTest::ReadAll(path));
    }
    return files;
}

// Control characters spelled out, for golden tables: U+001E as "|", U+001F
// as "$", U+001B as "~", U+001C as "^", other codes below 32 as <n>.
inline QString Shown(const QString &s)
{
    QString out;
    for (QChar c : s) {
        switch (c.unicode()) {
        case 0x1E: out += u'|'; break;
        case 0x1F: out += u'$'; break;
        case 0x1B: out += u'~'; break;
        case 0x1C: out += u'^'; break;
        default:
            out += c.unicode() < 32 ? QStringLiteral("<%1>").arg(c.unicode()) : QString(c);
        }
    }
    return out;
}
