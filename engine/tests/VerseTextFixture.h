#pragma once
// Verse text tests: an engine world with modules written code by code.
#include "CodedModuleFixture.h"
#include "EngineFixture.h"

#include "engine/DLLCallsHT.h"
#include "engine/DLLVTxt.h"

class VerseTextTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        DLLVTxt::ResetHooks();
        DLLCalls::ResetReps();
        DLLCalls::HTClr();
    }
    void TearDown() override
    {
        DLLVTxt::ResetHooks();
        DLLCalls::ResetReps();
        EngineTest::TearDown();
    }

    TModuleHandle AddCoded(const CodedModuleFixture::TSource &source, int moduleIndex = 0)
    {
        const QString folder = Folder(source.Abbreviation);
        QString why;
        EXPECT_TRUE(CodedModuleFixture::Write(source, folder, why)) << why.toStdString();
        const TModuleHandle handle = Catalogue(source.Abbreviation, source.ModuleCode, folder);
        if (moduleIndex != 0) {
            TBibleCtl &catalogue = *BibleFil::BibleCtl;
            catalogue.SetModuleHandle(handle);
            catalogue.SetModuleIndex(moduleIndex);
            catalogue.EndAccess();
        }
        return handle;
    }

    // Selects module VSN NotePtr; a module written by the layout fixture gets
    // the built-in Bible books, as the compiler leaves them.
    static void SelectBible(TNotePtr notePtr = 0)
    {
        ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, notePtr, {}, 0));
        TDBControl &version = *DLLVrsn::MdsPtr->Version;
        version.FVersionExt.Books.clear();
        version.FVersionExt.BookAbr.clear();
        version.VersionOptimizeStructures();
    }

    static CodedModuleFixture::TSource Coded(const QList<QStringList> &verses)
    {
        CodedModuleFixture::TSource source;
        source.Verses = verses;
        return source;
    }

    // The raw text of verse N of module VSN NotePtr, without the line breaks
    // the builder puts around a verse.
    static QString Raw(int n, TDataBaseOptions options = {}, TNotePtr notePtr = 0)
    {
        QString text;
        const int result = DLLVTxt::VerseTxt(VSN, notePtr, n, options, text, fmRawNothing);
        EXPECT_EQ(result, DLLVTxt::vtBuilt) << "verse " << n;
        return text.remove(QStringLiteral("\\&"));
    }
};
