#pragma once
// Copying plain text to the system clipboard, and adding to what the reader
// copied last. The reader never reads the clipboard back.
#include <QString>

#include <functional>
#include <memory>

namespace ClipBoard {

// The platform's clipboard as the reader uses it.
class TClipboardService {
public:
    virtual ~TClipboardService() = default;
    virtual void SetText(const QString &text) = 0;
};

// Where Intialize obtains the service; the screens install the system's
// clipboard, tests their own or none (a platform without a clipboard).
void SetServiceFactory(std::function<std::unique_ptr<TClipboardService>()> factory);

void Intialize();
void Finalize();
bool IsClipBoardAvailable();
void ClipBoardPutText(const QString &text);
void ClipBoardAppendText(const QString &text);
QString LastText();

} // namespace ClipBoard
