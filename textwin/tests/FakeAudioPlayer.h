#pragma once
// A player for tests and machines without a sound device: it plays nothing
// and records the file opened, and every start and stop.
#include "textwin/AudioPlayer.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QStringList>

class TFakeAudioPlayer : public TAudioPlayer {
public:
    bool Open(const QString &file) override
    {
        if (failOpen) {
            error = "cannot open " + file;
            return false;
        }
        events << "open " + file;
        if (keepBytes) {
            QFile f(file);
            openedBytes << (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
            length = openedBytes.last().size();
        }
        open = true;
        return true;
    }
    void Close() override { open = false; }
    qint64 Length() override { return length; }
    bool Play(qint64 start, qint64 stop) override
    {
        events << QStringLiteral("play %1 %2").arg(start).arg(stop);
        if (onPlay)
            onPlay();
        return open;
    }
    void Stop() override { events << "stop"; }
    QString ErrorText() const override { return error; }
    bool Start() override
    {
        events << "start";
        return open;
    }
    void Pause() override { events << "pause"; }

    QStringList events;
    QList<QByteArray> openedBytes;
    bool keepBytes = false;   // the bytes of each file opened (clips); Length is their size
    bool failOpen = false;
    bool open = false;
    qint64 length = 60000;
    QString error;
    std::function<void()> onPlay;
};
