#pragma once
// The program's sound player on QtMultimedia: a QMediaPlayer with its audio
// output, made when the first file is opened, so that a program that plays
// nothing never starts the media back end. It lives in the media module
// (libkyvmedia.so), which the program loads the first time it plays or shows
// media; the tests link it directly.
#include "textwin/AudioPlayer.h"

#include <memory>

class QMediaPlayer;
class QAudioOutput;

class TMediaAudioPlayer : public TAudioPlayer {
public:
    TMediaAudioPlayer();
    ~TMediaAudioPlayer() override;
    bool Open(const QString &file) override;
    void Close() override;
    qint64 Length() override;
    bool Play(qint64 start, qint64 stop) override;
    void Stop() override;
    QString ErrorText() const override;
    bool Start() override;
    void Pause() override;
    void SetVideoOutput(QObject *output) override;
    qint64 Position() override;
    void SetPosition(qint64 ms) override;

    // Longest wait for a file to load, and the time a play may run over its
    // expected length before it is ended (a stalled device never hangs the
    // program).
    static constexpr int kLoadLimitMs = 10000;
    static constexpr int kPlayAllowanceMs = 3000;

private:
    void ensurePlayer();
    std::unique_ptr<QAudioOutput> output_;
    std::unique_ptr<QMediaPlayer> player_;
    QObject *videoOutput_ = nullptr;
    QString error_;
    bool stopRequested_ = false;
};
