#pragma once
// The search dialogs over the compiled King James module: the text windows'
// test main window, the engine world with the module as Bible 0, the
// engine's reference view and its whole range, and the program-wide verse lists and search text
// put back after each test.
#include "core/ModuleBookAccess.h"
#include "engine/DLLCalls.h"
#include "engine/DLLHT.h"
#include "engine/DLLSrch.h"
#include "search/ui/SearchForm.h"
#include "shell/MdiFormState.h"
#include "textwin/tests/KjvWindowFixture.h"

class SearchKjvFixture : public KjvWindowFixture {
protected:
    void SetUp() override
    {
        savedWorking_ = KyvTypes::SearchVerseList;
        savedUser_ = KyvTypes::UserVerseList;
        savedOptions_ = KyvTypes::DataBaseOptions;
        KjvWindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        DLLHT::InstallReferenceHooks();
        DLLSrch::ResetHooks();
        DLLSrch::InstallReaderHooks();
        DLLSrch::ClearRange();
        SearchForm::MainWindowState() = TMdiFormState();
    }
    void TearDown() override
    {
        // A range parsed by a test is the engine's search range.
        DLLSrch::ClearRange();
        DLLSrch::ResetHooks();
        ModuleBookAccess::ResetHooks();
        KjvWindowFixture::TearDown();
        KyvTypes::SearchVerseList = savedWorking_;
        KyvTypes::UserVerseList = savedUser_;
        KyvTypes::DataBaseOptions = savedOptions_;
    }

    static int Verse(const QString &reference)
    {
        return DLLCalls::ReferencePassageToVerseNumber(VSN, 0, reference);
    }

private:
    TVerseListArray savedWorking_, savedUser_;
    TDataBaseOptions savedOptions_;
};
