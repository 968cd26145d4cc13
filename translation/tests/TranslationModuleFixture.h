#pragma once
// A language translation module on disk: a TPC note set with module code 29
// and four notes a file, registered in the catalogue and written through the
// engine's own note writer, with the translation tools' hooks installed as
// the program installs them and a scripted dialog service recording every
// message.
#include "engine/tests/NoteSetFixture.h"
#include "engine/tests/NoteStateReset.h"

#include "core/Services.h"
#include "core/NeighbourServices.h"
#include "engine/DLLNotes.h"
#include "platform/Dialogs.h"
#include "translation/GoogleHTMLTranslateFormatter.h"
#include "translation/LanguageTranslationTool.h"
#include "translation/LanguageTranslationToolState.h"
#include "translation/TranslationInstall.h"

#include <QStringList>

#include <memory>

class TranslationModuleTest : public NoteSetCatalogueTest {
protected:
    void SetUp() override
    {
        NoteSetCatalogueTest::SetUp();
        dialogs_ = std::make_unique<Platform::TScopedScriptedDialogs>();
        LanguageTranslationTool::ResetUnitState();
        Translation::InstallServices();
        WinSys::SetStartupLogPath(Folder(QStringLiteral("Log")));
    }
    void TearDown() override
    {
        LanguageTranslationTool::ResetUnitState();
        Services::Translation.InitializationLanguageTranslationTool.Reset();
        Services::Translation.GetLanguageFormValues.Reset();
        Services::Translation.SetLanguageFormValues.Reset();
        Services::TranslationQueries.IsLanguageTranslationModule.Reset();
        dialogs_.reset();
        NoteSetCatalogueTest::TearDown();
    }

    // The module "Words.Esp" (code 29, radix 4), selected in State.
    TNotePtr CreateModule(TLanguageTranslationToolState &State, const QString &Abbr = QStringLiteral("Words.Esp"))
    {
        const TNotePtr notePtr = CreateSet(Abbr, 4, mcLanguageTranslation);
        EXPECT_TRUE(State.SetModule(Abbr));
        return notePtr;
    }

    static QStringList Item(int n, const QStringList &english, const QStringList &translated,
                            const QString &stamp = QStringLiteral("2024/03/06 14:05 CmdNextClick"))
    {
        namespace F = GoogleHTMLTranslateFormatter;
        QStringList lines{F::BuildBeginTextTranslate(n)};
        lines << english << F::BuildEnglishTargetLanguageTextSeparator(n) + QLatin1Char(' ') + stamp << translated
              << F::BuildEndTextTranslate(n);
        return lines;
    }

    // An item note holding items First..Last, each one English and one
    // translated line.
    static QStringList ItemNote(int first, int last)
    {
        QStringList lines{QStringLiteral("\\=")};
        for (int n = first; n <= last; ++n)
            lines << Item(n, {QStringLiteral("In the beginning %1").arg(n)}, {QStringLiteral("En el principio %1").arg(n)});
        return lines;
    }

    bool WriteNote(const TLanguageTranslationToolState &State, int note, const QStringList &text, bool flush = true)
    {
        TStringList lines;
        lines.SetLines(text);
        return DLLNotes::NoteTextWrite(State.NoteType, State.NotePtr, note, lines, QStringLiteral("2024/03/06 14:05"),
                                       false, flush);
    }

    QStringList ReadNote(const TLanguageTranslationToolState &State, int note)
    {
        TStringList lines;
        State.ReadNote(note, lines);
        return lines.ToQStringList();
    }

    QStringList Messages() const
    {
        QStringList texts;
        for (const Platform::TDialogRequest &request : (*dialogs_)->Shown())
            texts << request.Text;
        return texts;
    }

    // The icon of each box shown, in order.
    QList<Platform::TDialogType> MessageTypes() const
    {
        QList<Platform::TDialogType> types;
        for (const Platform::TDialogRequest &request : (*dialogs_)->Shown())
            types << request.Type;
        return types;
    }

    std::unique_ptr<Platform::TScopedScriptedDialogs> dialogs_;
};
