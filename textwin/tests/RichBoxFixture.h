#pragma once
// A text box in a plain owner window, with the program's fonts fixed to DejaVu
// so that token positions repeat.
#include "core/WinSysMessages.h"
#include "textwin/TextWinServices.h"
#include "textwin/tests/TestOptions.h"
#include "textwin/ui/RichBox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Records the box's messages; may answer a reload request.
class TOwnerWindow : public QWidget
{
public:
    struct TMessage {
        int Msg;
        qintptr WParam;
        qintptr LParam;
    };
    std::vector<TMessage> Messages;
    std::function<void(const TMessage &)> OnReload;

    int Count(int msg) const
    {
        int n = 0;
        for (const TMessage &m : Messages)
            n += m.Msg == msg;
        return n;
    }
    const TMessage *Last(int msg) const
    {
        for (auto it = Messages.rbegin(); it != Messages.rend(); ++it)
            if (it->Msg == msg)
                return &*it;
        return nullptr;
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == Platform::TMessageEvent::MessageType()) {
            auto *m = static_cast<Platform::TMessageEvent *>(event);
            Messages.push_back({int(m->Msg), qintptr(m->WParam), qintptr(m->LParam)});
            if (m->Msg == WinSys::CM_RichBoxReloadThreshhold && OnReload)
                OnReload(Messages.back());
            return true;
        }
        return QWidget::event(event);
    }
};

// The header a document starts with: black text (17), green highlight (18),
// DejaVu fonts; then the given paragraphs and the trailer.
inline QString TestHeader(int fontSize = 12)
{
    return QStringLiteral("{\\rtf\\ansi\r\n"
                          "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
                          "{\\fonttbl\r\n"
                          "{\\f1\\fswiss\\fprq2 DejaVu Sans;}\r\n"
                          "{\\f2\\fswiss\\fprq2 DejaVu Sans;}\r\n"
                          "{\\f3\\fswiss\\fprq2 DejaVu Sans;}\r\n"
                          "{\\f4\\fmodern\\fprq2 DejaVu Sans Mono;}\r\n"
                          "{\\f10\\froman\\fprq2 DejaVu Serif;}}\r\n"
                          "\\pard\\plain\\f1\\fs") +
           QString::number(2 * fontSize) + QStringLiteral("\\cf17 \r\n\r\n\\b0 \r\n");
}

class RichBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseTestOptions();
        owner = std::make_unique<TOwnerWindow>();
        owner->resize(400, 300);
        box = new TRichBox(owner.get());
        box->setGeometry(0, 0, 400, 300);
    }

    void TearDown() override
    {
        owner.reset();
        TextWin::ResetServices();
    }

    // Hands the paragraphs to the box as a whole document and lays it out.
    void Show(const QStringList &paragraphs, int rowsPerVerse = 1)
    {
        box->HookRichBoxCreate("test", wcPassageWindow);
        QStringList lines{TestHeader()};
        lines += paragraphs;
        lines << "}";
        box->SetLines(lines);
        box->SetScrollBarSmallChange(rowsPerVerse);
        box->HookRichBoxShow("test");
    }

    // Index of the first token showing Text, -1 when none.
    int Find(const QString &text, int from = 0) const
    {
        for (int i = from; i <= box->HighTokenControl(); ++i)
            if (box->TokenText(i) == text)
                return i;
        return -1;
    }

    const TTokenControl &Token(int i) const { return box->TokenControl(i); }

    static int Width(const QString &text, int points = 12, bool italic = false, const QString &face = "DejaVu Sans")
    {
        QFont font(face);
        font.setPixelSize(PointsToPixels(points));
        font.setItalic(italic);
        font.setKerning(false);
        return QFontMetrics(font).horizontalAdvance(text);
    }

    static void Wait(int milliseconds)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < milliseconds)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Processes events until Done() holds, for at most ten seconds.
    template <class F>
    static void WaitFor(F &&Done)
    {
        QElapsedTimer timer;
        timer.start();
        while (!Done() && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    std::unique_ptr<TOwnerWindow> owner;
    TRichBox *box = nullptr;
};
