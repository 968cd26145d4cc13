#pragma once
// The main window driven offscreen over a small data folder: the King James
// module of the fixture step, the commentary Kyv wrote, a second small Bible
// ("Mks"), a non-standard one ("Nsb"), the system dictionary folder and the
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
        ASSERT_TRUE(QDir().mkpath(DataFolder() + "KYVDct00"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(LITE_MESSAGE_FILE), DataFolder() + "KYVMsgs.Eng"));
        ASSERT_TRUE(LiteTest::CopyFolder(LiteTest::FixturesDir() + "/KJV", DataFolder() + "KJV"));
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

    virtual bool WithClipboard() const { return true; }
    // More files for the data folder, written before the window is made.
    virtual void PrepareData() {}

    std::unique_ptr<TFormMain> form_;
    QString clipboard_;
};


} // namespace LiteTest
