#pragma once

// A transmit report that keeps everything it is told: the notes as "kind:text" and the log lines.

#include "link/transmitrun.h"

#include <QStringList>

class TRecordingReport : public ITransmitReport
{
public:
    QStringList Notes, Log;

    void SetNoteText(int kind, const QString &text) override
    {
        Notes << QStringLiteral("%1:%2").arg(kind).arg(text);
    }
    void ClearLog() override { Log.clear(); }
    void AddLogLine(const QString &line) override { Log << line; }
};

// The log lines without their leading "[hh:mm:ss] ".
QStringList WithoutTime(const QStringList &log);
