/*
 * Turns the findings of CheckBeforeSending into output and an exit code: Check prints them as
 * sentences or as one JSON array, and ListBeforeSending is the plain-text half, which also hands
 * back the count.
 */
#include "commands.h"

#include "programme/sendcheck.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Cli {

namespace {

QJsonObject FindingJson(const TSendFinding &finding)
{
    // A negative Code and a Number of 0 or less become JSON null, so each object keeps all four
    // keys: Code 0 stays 0, while Number 0 turns into null.
    return {{"kind", finding.KindName()},
            {"table", finding.Code >= 0 ? QJsonValue(finding.Code) : QJsonValue()},
            {"alarm", finding.Number > 0 ? QJsonValue(finding.Number) : QJsonValue()},
            {"text", finding.Text}};
}

} // namespace

int ListBeforeSending(const Profile &profile, QTextStream &stream)
{
    const auto findings = CheckBeforeSending(profile, QDate::currentDate());
    for (const TSendFinding &finding : findings)
        stream << finding.Text << Qt::endl;
    return int(findings.size());
}

int Check(const QString &path, bool json, QTextStream &out, QTextStream &err)
{
    const auto profile = Load(path, err);
    if (!profile)
        return BadInput;
    if (json) {
        const auto findings = CheckBeforeSending(*profile, QDate::currentDate());
        QJsonArray array;
        for (const TSendFinding &finding : findings)
            array.append(FindingJson(finding));
        // With no findings this still prints [], and the exit code is then 0.
        out << QJsonDocument(array).toJson(QJsonDocument::Compact) << Qt::endl;
        return findings.empty() ? Success : Failed;
    }
    return ListBeforeSending(*profile, out) == 0 ? Success : Failed;
}

} // namespace Cli
