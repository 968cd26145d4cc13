/*
 * Plays one media file at a time in a small dialog. MultiMediaFormInit closes any earlier window,
 * chooses sound or video from the file's extension, shows the new window and only then has
 * FormShowRtn open and start the file. Buttons, Esc, the end of play and a failed start all end in
 * close(), whose closeEvent stops the player. A shared guarded pointer names the open window: the
 * constructor sets it, closeEvent and the destructor clear it.
 */
#include "textwin/ui/MultiMedWindow.h"

#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/WinSysNames.h"
#include "platform/Dialogs.h"
#include "textwin/MultiMed.h"
#include "textwin/ui/MediaAudioPlayer.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QPalette>
#include <QToolButton>
#include <QVBoxLayout>

namespace MultiMedWindow {
namespace {

// A QPointer turns null by itself when the dialog is deleted, so callers never get a dangling
// window. The reference lets the window set and clear it.
QPointer<TMultiMedia> &instance()
{
    static QPointer<TMultiMedia> window;
    return window;
}

constexpr int kFormWidth = 328;
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 320;
// Step and Back move this far.
constexpr qint64 kStepMs = 5000;

} // namespace
} // namespace MultiMedWindow


TMultiMedia::TMultiMedia(const QString &fileName, bool videoMode, QWidget *owner)
    : QDialog(owner), fileName_(fileName), videoMode_(videoMode), player_(AudioPlayer::CreatePlayer())
{
    setWindowTitle(QStringLiteral("Show Video*"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    if (videoMode_) {
        // The media module's video screen; without the module a plain black
        // area of the same size keeps the window's shape (its player then
        // fails to open the file, and the window says why).
        QWidget *video = MediaAudioPlayer::ProgramModule().CreateVideoWidget(this);
        const bool output = video != nullptr;
        if (!output) {
            video = new QWidget(this);
            video->setAutoFillBackground(true);
            QPalette palette = video->palette();
            palette.setColor(QPalette::Window, Qt::black);
            video->setPalette(palette);
        }
        video->setFixedSize(MultiMedWindow::kScreenWidth, MultiMedWindow::kScreenHeight);
        VideoScreen = video;
        layout->addWidget(video);
        if (output)
            player_->SetVideoOutput(video);
    } else {
        setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    }
    auto *row = new QHBoxLayout;
    // Same order as TButton: the loop index is cast to TButton on a click, so a new button needs
    // its name at the matching place.
    static const char *const names[btCount] = {"Play", "Pause", "Stop", "Next", "Prev", "Step", "Back"};
    for (int i = 0; i < btCount; ++i) {
        buttons_[i] = new QToolButton(this);
        buttons_[i]->setText(QString::fromLatin1(names[i]));
        buttons_[i]->setObjectName(QString::fromLatin1(names[i]));
        connect(buttons_[i], &QToolButton::clicked, this, [this, i] { MediaPlayerClick(TButton(i)); });
        row->addWidget(buttons_[i]);
    }
    layout->addLayout(row);
    player_->Ended = [this] { mediaPlayerNotify(); };
    MultiMedWindow::instance() = this;
    FormLayout();
}

// The height comes from the layout's hint, so one routine fits both forms. The width is fixed: a
// 320 screen plus two margins of 3 needs 326 of the 328.
void TMultiMedia::FormLayout()
{
    if (layout())
        layout()->activate();
    const int height = layout() ? layout()->sizeHint().height() : 0;
    resize(MultiMedWindow::kFormWidth, height);
}

void TMultiMedia::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto *change = static_cast<QWindowStateChangeEvent *>(event);
    // Acts only on leaving the minimised state. The setWindowState below raises another change
    // event, but its old state is not minimised, so this does not repeat.
    if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized)) {
        FormLayout();
        if (windowState() != Qt::WindowNoState)
            setWindowState(Qt::WindowNoState);
    }
}

TMultiMedia::~TMultiMedia()
{
    // Ended holds a lambda on this window; it is dropped before Close so that no end-of-play call
    // can reach a window being destroyed.
    player_->Ended = nullptr;
    player_->Close();
    if (MultiMedWindow::instance() == this)
        MultiMedWindow::instance() = nullptr;
}

bool TMultiMedia::FormShowRtn()
{
    UserControl = false;
    // Start is tried only after Open succeeds; either failure leads to the box. The close() below
    // defers deletion to the event loop, so returning afterwards is still valid.
    if (player_->Open(fileName_) && player_->Start())
        return true;
    Platform::TDialogRequest request;
    request.Kind = Platform::TDialogKind::MessageBox;
    request.Type = Platform::TDialogType::Error;
    request.Caption = fileName_;
    request.Text = player_->ErrorText();
    Platform::Dialogs().Show(request);
    close();
    return false;
}

void TMultiMedia::MediaPlayerClick(TButton button)
{
    // Set before the action, so that when Next jumps to the end, the end-of-play notice leaves the
    // window open.
    UserControl = true;
    switch (button) {
    case btPlay:
        player_->Start();
        break;
    case btPause:
        player_->Pause();
        break;
    case btStop:
        close();
        break;
    case btNext:
        player_->SetPosition(player_->Length());
        break;
    case btPrev:
        player_->SetPosition(0);
        break;
    case btStep:
        // Clamped to the length: at 58000 of 60000 ms a step goes to 60000, not 63000. Back is
        // clamped at 0 in the same way.
        player_->SetPosition(qMin(player_->Position() + MultiMedWindow::kStepMs, player_->Length()));
        break;
    case btBack:
        player_->SetPosition(qMax<qint64>(player_->Position() - MultiMedWindow::kStepMs, 0));
        break;
    case btCount:
        break;
    }
}

void TMultiMedia::mediaPlayerNotify()
{
    if (!UserControl)
        close();
}

void TMultiMedia::keyPressEvent(QKeyEvent *event)
{
    // Esc is taken here so that it runs closeEvent directly rather than QDialog's own reject
    // handling.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TMultiMedia::closeEvent(QCloseEvent *event)
{
    player_->Stop();
    player_->Close();
    if (MultiMedWindow::instance() == this)
        MultiMedWindow::instance() = nullptr;
    QDialog::closeEvent(event);
}

namespace MultiMedWindow {

TMultiMedia *MultiMediaInstance() { return instance().data(); }

void MultiMediaClose()
{
    // A local guarded copy is needed because closeEvent clears the shared pointer during close().
    // If the window is already gone after that, the copy is null and the delete does nothing.
    QPointer<TMultiMedia> window = instance().data();
    if (!window)
        return;
    window->close();
    // Gone before the next window opens: it lets go of its player first.
    delete window.data();
}

void MultiMediaFormInit(const QString &fileName, const QString &caption)
{
    MultiMediaClose();
    const bool video = MultiMed::MultiMediaType(WinSys::ExtractFileExt(fileName)) == MultiMed::mkVideo;
    auto *window = new TMultiMedia(fileName, video, nullptr);
    window->setWindowTitle(caption.isEmpty() ? fileName : caption);
    // Modality must be set before show(); Qt does not apply a change to a window already visible.
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->FormShowRtn();
}

void InstallServices()
{
    Services::TextWindowQueries.MultiMediaFormInit.Set(&MultiMediaFormInit);
    Services::TextWindowQueries.MultiMediaType.Set(
        [](const QString &name) { return uint8_t(MultiMed::MultiMediaType(name)); });
    Services::TextWindowQueries.GetMultiMediaNoteType.Set(&MultiMed::GetMultiMediaNoteType);
    Services::TextWindows.MultiMediaClose.Set(&MultiMediaClose);
}

} // namespace MultiMedWindow
