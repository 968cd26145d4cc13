#pragma once
// Text windows over the compiled King James module: a test main window
// (MdiTestHost.h) and an engine world holding the module (KjvEngine.h); the
// engine builds the markup table through the text windows as in the program.
#include "core/NeighbourServices.h"
#include "textwin/TextBox.h"
#include "textwin/tests/KjvEngine.h"
#include "textwin/tests/MdiTestHost.h"

class KjvWindowFixture : public MdiFixture {
protected:
    void SetUp() override
    {
        MdiFixture::SetUp();
        Services::TextWindowQueries.HTStrings.Set(&TextBox::HTStrings);
        QString error;
        if (!engine.Start(error)) {
            if (error.isEmpty())
                GTEST_SKIP() << "bible-kjv is not installed";
            FAIL() << error.toStdString();
        }
    }
    void TearDown() override
    {
        MdiFixture::TearDown();
        Services::TextWindowQueries.HTStrings.Reset();
        engine.Stop();
    }

    TKjvEngine engine;
};
