#pragma once
// The search dialogs over the compiled King James module: the text windows'
// test main window, the engine world with the module as Bible 0, the
// engine's reference view and its whole range, and the program-wide verse lists, search text
// and user data folder put back after each test.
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
        savedUDPath_ = KyvTypes::UDPath;
        KjvWindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        DLLHT::InstallReferenceHooks();
        DLLSrch::ClearRange();
        SearchForm::MainWindowState() = TMdiFormState();
    }
    void TearDown() override
    {
        // A range parsed by a test is the engine's search range.
        DLLSrch::ClearRange();
        ModuleBookAccess::ResetHooks();
        KjvWindowFixture::TearDown();
        KyvTypes::SearchVerseList = savedWorking_;
        KyvTypes::UserVerseList = savedUser_;
        KyvTypes::DataBaseOptions = savedOptions_;
        KyvTypes::UDPath = savedUDPath_;
    }

    static int Verse(const QString &reference)
    {
        return DLLCalls::ReferencePassageToVerseNumber(VSN, 0, reference);
    }
    // The verses of the references, the count first.
    static TVerseListArray Verses(std::initializer_list<const char *> references)
    {
        TVerseListArray list{0};
        for (const char *reference : references)
            list.append(Verse(QString::fromUtf8(reference)));
        list[0] = int(list.size()) - 1;
        return list;
    }
    // A scratch folder of the test as the user data folder (ends in "/").
    static QString UseScratchUserData(const QString &name)
    {
        KyvTypes::UDPath = KyvTest::ScratchDir(name) + u'/';
        return KyvTypes::UDPath;
    }

private:
    TVerseListArray savedWorking_, savedUser_;
    TDataBaseOptions savedOptions_;
    QString savedUDPath_;
};
