#pragma once
// The main window driven offscreen over a small data folder: what kyv's device
// copy writes for a user with the King James Bible only (the fixture step's
// "KjvOnly": the Bible, the device dictionary and library), the commentary Kyv
// wrote, a second small Bible ("Mks"), a non-standard one ("Nsb") and the
// shipped message file. Clipboard texts are recorded.
#include "lite/data/core/ClipBoard.h"
#include "lite/data/db/DataBase.h"
#include "lite/tests/LiteTestSupport.h"
#include "lite/ui/main/FM.h"
#include "lite/ui/main/Form_Main.h"
#include "lite/ui/main/TabControl.h"
#include "lite/ui/text/Paint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

namespace LiteTest {

class TRecordingClipboard : public ClipBoard::TClipboardService {
public:
    explicit TRecordingClipboard(QString *text) : text_(text) {}
    void SetText(const QString &text) override { *text_ = text; }

private:
    QString *text_;
};

class MainWindowTest : public LiteTest::ReaderTest {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        if (WithClipboard())
            ClipBoard::SetServiceFactory([this] { return std::make_unique<TRecordingClipboard>(&clipboard_); });
        else
            ClipBoard::SetServiceFactory({});
        // What kyv's device copy writes for a user with the King James Bible
        // only (the Bible, the device dictionary and library), then more.
        const QString kjvOnly = LiteTest::FixturesDir() + "/KjvOnly/ValdruneLite";
        ASSERT_TRUE(QFileInfo::exists(kjvOnly + "/KJV/Version.Dat")) << "no staged folder: " << kjvOnly.toStdString();
        ASSERT_TRUE(LiteTest::CopyFolder(kjvOnly, DataFolder()));
        ASSERT_TRUE(QFile::copy(QStringLiteral(LITE_MESSAGE_FILE), DataFolder() + "KYVMsgs.Eng"));
        ASSERT_TRUE(LiteTest::CopyFolder(LiteTest::FixturesDir() + "/Notes", DataFolder()));
        ASSERT_TRUE(LiteTest::CopyFolder(LiteTest::FixturesDir() + "/Marks", DataFolder() + "Mks"));
        // A non-standard Bible: a small module whose record says so.
        ASSERT_TRUE(LiteTest::CopyFolder(LiteTest::FixturesDir() + "/Marks", DataFolder() + "Nsb"));
        QByteArray record = LiteTest::ReadAll(DataFolder() + "Nsb/Version.Dat");
        ASSERT_GT(record.size(), 1379);
        record[1379] = 1;
        ASSERT_TRUE(LiteTest::WriteAll(DataFolder() + "Nsb/Version.Dat", record));
        PrepareData();
        form_ = std::make_unique<TFormMain>();
        form_->FormCreate();
        ASSERT_TRUE(form_->FormOpen) << LiteTest::ShownTexts(**dialogs_).join("\n").toStdString();
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }
    void TearDown() override
    {
        if (form_)
            form_->CloseForm();
        form_.reset();
        ClipBoard::SetServiceFactory({});
        ReaderTest::TearDown();
    }
    TTabControl *Control(TWindowId id) { return form_->WindowTabControls[size_t(id)]; }
    QStringList SubTabs(TWindowId id)
    {
        QStringList texts;
        for (int i = 0; i < FM::FMTabControlTabCount(Control(id)); ++i)
            texts << Control(id)->Tabs[i]->text();
        return texts;
    }
    TPaint *Versions() { return form_->FindPaintClass(wiVersions); }
    static int V(TDataBase *db, int b, int c, int v) { return db->BookChapterVerseToVerseNumber(b, c, v, false); }
    void Key(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(form_->Canvas, Qt::Key(qtKey), mods); }

    // Takes away the device dictionary and library kyv's copy wrote, for a
    // test that puts its own in their place.
    void RemoveDeviceSets()
    {
        const QDir data(DataFolder());
        for (const QString &folder : data.entryList({"KYVDct*", "KYVLib*"}, QDir::Dirs | QDir::NoDotAndDotDot))
            ASSERT_TRUE(QDir(data.filePath(folder)).removeRecursively()) << folder.toStdString();
    }

    virtual bool WithClipboard() const { return true; }
    // More files for the data folder, written before the window is made.
    virtual void PrepareData() {}

    std::unique_ptr<TFormMain> form_;
    QString clipboard_;
};


} // namespace LiteTest
