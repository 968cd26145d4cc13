#pragma once
// A books control object on a fresh client folder, the dialogs scripted and
// every hook back to its stand-in afterwards.
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "core/Services.h"
#include "platform/Dialogs.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

#include <memory>

// Texts in failure messages as text.
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

class BooksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        folder = KyvTest::ScratchDir("books") + "/Farm.acc/";
        QDir().mkpath(folder);
        BkRtns::InitialBkRtns("test");
        books = BkRtns::BooksCtl();
        books->Path = folder;
        books->Year = "2002";
        books->Month = "Jan";
        books->NumericMonth = "01";
        books->NumericYear = "02";
    }
    void TearDown() override
    {
        BkRtns::ResetBooks("test");
        Services::ResetAll();
        QLocale::setDefault(QLocale::c());
    }

    void Write(const QString &name, const QByteArray &bytes) { ASSERT_TRUE(KyvTest::WriteAll(folder + name, bytes)); }
    bool Exists(const QString &name) const { return QFile::exists(folder + name); }

    Platform::TScopedScriptedDialogs dialogs;
    QString folder;
    TBooksCtl *books = nullptr;
};
