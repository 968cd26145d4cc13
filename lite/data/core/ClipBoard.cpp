/*
 * Keeps one process-wide state: the factory, the service made from it and the text last put or
 * appended. SetServiceFactory must run before Intialize, as only Intialize calls the factory.
 * Without a factory the service stays null, and putting text still records it but reaches no
 * clipboard.
 */
#include "lite/data/core/ClipBoard.h"

#include "lite/data/core/Global.h"

namespace ClipBoard {

namespace {

struct TState {
    std::function<std::unique_ptr<TClipboardService>()> factory;
    std::unique_ptr<TClipboardService> service;
    QString lastText;
};

TState &State()
{
    static TState state;
    return state;
}

} // namespace

void SetServiceFactory(std::function<std::unique_ptr<TClipboardService>()> factory)
{
    State().factory = std::move(factory);
}

void Intialize()
{
    Global::TRoutine trace("ClipBoard.Intialize");
    TState &s = State();
    s.service = s.factory ? s.factory() : nullptr;
    s.lastText.clear();
}

void Finalize()
{
    State().service.reset();
    State().lastText.clear();
}

bool IsClipBoardAvailable() { return State().service != nullptr; }

void ClipBoardPutText(const QString &text)
{
    Global::TRoutine trace("ClipBoard.ClipBoardPutText");
    TState &s = State();
    s.lastText = text;
    if (s.service)
        s.service->SetText(text);
}

// Sends the whole joined text again, not just the addition: "ab" put and "cd" appended sets
// "abcd". Without a service LastText stays unchanged.
void ClipBoardAppendText(const QString &text)
{
    Global::TRoutine trace("ClipBoard.ClipBoardAppendText");
    TState &s = State();
    if (!s.service)
        return;
    s.lastText += text;
    s.service->SetText(s.lastText);
}

QString LastText() { return State().lastText; }

} // namespace ClipBoard
