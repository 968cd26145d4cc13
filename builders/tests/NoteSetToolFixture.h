#pragma once
// A text note set in a scratch folder, known to the note-set catalogue, for
// the tools that read or rewrite a whole set: the control folder Abbr + "00"
// with its control file, and note files in Abbr + "01", one per entry.
#include "builders/tests/BuilderTestSupport.h"

#include "compiler/BuildServices.h"
#include "core/CommonNoteSets.h"
#include "testing/TestSupport.h"

#include <QDir>

class NoteSetToolTest : public BuilderTest {
protected:
    void TearDown() override
    {
        Common::ResetNoteSetCatalogue();
        BuilderTest::TearDown();
    }

    // Files: the note files' lines, named letter + their first note's number.
    void makeSet(const QString &abbr, const QList<QStringList> &files, TNoteType noteType = TPC)
    {
        root = scratch->folder + "/sets/";
        const QString letter = Common::NoteFileLetter(noteType);
        control = root + abbr + "00/";
        QDir().mkpath(control);
        QDir().mkpath(root + abbr + "01/");
        KyvTest::WriteAll(control + letter + "03000", "control\r\n");
        for (const QStringList &lines : files) {
            const QString number = lines.isEmpty() ? QStringLiteral("00001") : lines.first().left(5);
            BuildServices::SaveToFile(lines, root + abbr + "01/" + letter + number);
        }
        const QString path = root + abbr;
        Common::NoteSetCatalogue().FindModule = [abbr, path, noteType](const QString &name, Common::TNoteSetModule &m) {
            if (name.compare(abbr, Qt::CaseInsensitive) != 0)
                return false;
            m.Abbr = abbr;
            m.Path = path;
            m.TextForm = true;
            m.Active = true;
            m.NoteType = noteType;
            m.NotePtr = 0;
            return true;
        };
        runner().SourcePathText = abbr;
    }
    QStringList fileLines(const QString &path) const
    {
        QStringList lines;
        BuildServices::LoadFromFile(lines, path);
        return lines;
    }

    QString root, control;
};
