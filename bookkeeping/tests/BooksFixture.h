#pragma once
// A books control object on a fresh client folder, the dialogs scripted and
// every hook back to its stand-in afterwards.
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/Bkxtrct.h"
#include "core/Services.h"
#include "platform/Dialogs.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

#include <memory>

// A golden file of the tests as text.
inline QString Golden(const QString &name)
{
    return QString::fromUtf8(KyvTest::ReadAll(KyvTest::SourceDir() + "/bookkeeping/tests/golden/" + name));
}

// Texts in failure messages as text.
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

class BooksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        folder = KyvTest::ScratchDir("books") + "/Farm.acc/";
        QDir().mkpath(folder);
        // The trash: that of the home folder takes a file only from the home
        // folder's volume, any other file goes to the trash at the top of its
        // own volume. Both are pinned beside the client, so that whatever a
        // test sends to the trash lands in the scratch trash.
        trash = KyvTest::ScratchDir("books-trash");
        oldDataHome = qgetenv("XDG_DATA_HOME");
        oldHome = qgetenv("HOME");
        qputenv("XDG_DATA_HOME", trash.toUtf8());
        qputenv("HOME", trash.toUtf8());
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
        qputenv("XDG_DATA_HOME", oldDataHome);
        qputenv("HOME", oldHome);
        QLocale::setDefault(QLocale::c());
    }

    // The client folder "Farm.acc" of the fixtures, its files as named there.
    void CopyFarm()
    {
        const QString fixture = KyvTest::SourceDir() + "/bookkeeping/tests/Farm.acc/";
        for (const QString &name : QDir(fixture).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(fixture + name, folder + name)) << name.toStdString();
        ASSERT_TRUE(books->BooksCtlInit());
        books->SetCurrentYear(QString());
    }
    // The month extracted (not in check mode); true when it holds no fault.
    static bool ExtractMonth()
    {
        QStringList names;
        bool missing = false;
        return Bkxtrct::ExtractBooks(names, false, false, missing);
    }
    QString Read(const QString &name) const { return QString::fromUtf8(KyvTest::ReadAll(folder + name)); }
    void Write(const QString &name, const QByteArray &bytes) { ASSERT_TRUE(KyvTest::WriteAll(folder + name, bytes)); }
    bool Exists(const QString &name) const { return QFile::exists(folder + name); }

    Platform::TScopedScriptedDialogs dialogs;
    QString folder;
    QString trash;
    QByteArray oldDataHome;
    QByteArray oldHome;
    TBooksCtl *books = nullptr;
};
