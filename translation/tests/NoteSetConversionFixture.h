#pragma once
// A note set in the catalogue, a conversion folder and the conversion's log:
// the world of the note-set translation round trips. The "service" is a copy
// of each English part under its translated name, or a change of it.
#include "engine/tests/NoteSetFixture.h"

#include "core/StrngLstFiles.h"
#include "engine/DLLNotes.h"
#include "platform/Dialogs.h"
#include "translation/GoogleToolKitNoteSets.h"
#include "translation/LanguageConversion.h"
#include "translation/TranslationInstall.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <functional>
#include <memory>

class NoteSetConversionTest : public NoteSetCatalogueTest {
protected:
    void SetUp() override
    {
        NoteSetCatalogueTest::SetUp();
        dialogs_ = std::make_unique<Platform::TScopedScriptedDialogs>();
        WinSys::SetStartupLogPath(Folder(QStringLiteral("Log")));
        LanguageConversion::ResetUnitState();
        conversion_ = Folder(QStringLiteral("Conversion"));
        LanguageConversion::Settings().ConversionFolder = conversion_;
        LanguageConversion::Settings().LanguagePrefix = QStringLiteral("Esp");
        LanguageConversion::SetFormChannels(
            {[this](const QString &text) { log_ << text; }, [this](const QString &text) { status_ = text; }});
    }
    void TearDown() override
    {
        LanguageConversion::ResetUnitState();
        dialogs_.reset();
        NoteSetCatalogueTest::TearDown();
    }

    // Notes First, First + 1 ... of a new set, written through the engine.
    TNotePtr WriteSet(const QString &abbr, int first, const QList<QStringList> &notes, TModuleCode code = mcNotes,
                      int radix = 10)
    {
        const TNotePtr notePtr = CreateSet(abbr, radix, code);
        const TNoteType noteType = BibleFil::ModuleCodeToNoteType(code);
        for (int i = 0; i < notes.size(); ++i) {
            TStringList lines;
            lines.SetLines(notes[i]);
            EXPECT_TRUE(DLLNotes::NoteTextWrite(noteType, notePtr, first + i, lines, QStringLiteral("2024/03/06 14:05"),
                                                false, false));
        }
        EXPECT_TRUE(DLLNotes::NoteTextFlushNoteBuffer());
        DLLNotes::NoteTextReset();
        return notePtr;
    }

    // The service: each English part saved back under its translated name,
    // passed through Change.
    int TranslateParts(const QString &name, const std::function<QString(const QString &)> &change = {})
    {
        int part = 0;
        for (;; ++part) {
            QFile english(GoogleToolKit::FileNameForTranslation(name, part));
            if (!english.open(QIODevice::ReadOnly))
                break;
            QString text = QString::fromUtf8(english.readAll());
            if (change)
                text = change(text);
            QFile translated(GoogleToolKit::FileNameAfterTranslation(name, part));
            EXPECT_TRUE(translated.open(QIODevice::WriteOnly));
            translated.write(text.toUtf8());
        }
        return part;
    }

    static QStringList Load(const QString &path)
    {
        TStringList lines;
        StrngLst::LoadFromFile(lines, path);
        return lines.ToQStringList();
    }

    QStringList log_;
    QString status_;
    QString conversion_;
    std::unique_ptr<Platform::TScopedScriptedDialogs> dialogs_;
};
