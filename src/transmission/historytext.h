#pragma once

// How a history record's words read in the reader's language. A record keeps a station's result
// word as the log has always written it ("傳輸成功", ...) and its reason as the run wrote it, in
// the language of that run; records of many years are kept and are never rewritten. So the
// program's own words are put into the reader's language when they are shown: a known result
// word, and a reason that is one of the run's own sentences (its values, the port or gateway, the
// block, kept as they are). Any other text (a system's cause, a sentence of an older program)
// shows as it was stored.

#include <QString>

struct THistoryRecord;
struct TStationOutcome;

QString HistoryResultText(const QString &word);
QString HistoryReasonText(const QString &reason);
// How the run went out, in words: the line, the loading and whether it wrote only what changed
// ("串列埠, 逐站傳輸, 只傳輸變更"). A word the program does not know shows as stored.
QString HistoryLoadingText(const THistoryRecord &record);
// What a station of a run that wrote only what changed got written ("寫入 1 / 9 區塊 (1800)");
// empty for a record of another run or a station that did not succeed.
QString HistoryWrittenText(const THistoryRecord &record, const TStationOutcome &station);
