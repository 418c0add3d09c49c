#pragma once

// A transmit report that keeps everything it is told: the notes as "kind:text" and the log lines.

#include "transmission/transmitrun.h"

#include <QStringList>

class TRecordingReport : public ITransmitReport
{
public:
    QStringList Notes, Log;

    // As "0:station" and "1:progress", in the order told.
    void ShowStation(const QString &station) override { Notes << QStringLiteral("0:") + station; }
    void ShowProgress(const QString &text) override { Notes << QStringLiteral("1:") + text; }
    void ClearLog() override { Log.clear(); }
    void AddLogLine(const QString &line) override { Log << line; }
};

// The log lines without their leading "[hh:mm:ss] ".
QStringList WithoutTime(const QStringList &log);
