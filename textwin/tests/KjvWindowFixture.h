#pragma once
// Text windows over the compiled King James module: a test main window
// (MdiTestHost.h) and an engine world holding the module (KjvEngine.h).
#include "textwin/tests/KjvEngine.h"
#include "textwin/tests/MdiTestHost.h"

class KjvWindowFixture : public MdiFixture {
protected:
    void SetUp() override
    {
        MdiFixture::SetUp();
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
        engine.Stop();
    }

    TKjvEngine engine;
};
