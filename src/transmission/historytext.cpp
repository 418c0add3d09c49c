/*
 * Puts the words stored in a history record into the reader's language at the moment they are
 * shown. A result word is looked up directly. A reason is first matched against patterns built
 * once from a table of source sentences, and its captured values are then set into the translated
 * sentence. The link and loading words go through a small mapping of their own. Text that nothing
 * here recognises comes back unchanged, so an unknown word or sentence is still shown.
 */
#include "historytext.h"

#include "transmithistory.h"

#include <QCoreApplication>
#include <QList>
#include <QRegularExpression>

namespace {

// Context and Source together are the translation key, so both must equal the pair used where the
// sentence is made. A sentence reworded there but not here no longer matches and shows as stored.
struct TKnownSentence
{
    const char *Context;
    const char *Source;
};

// The sentences a run stores as a station's reason: why it failed, or why it was not sent.
constexpr TKnownSentence KnownReasons[] = {
    {"TTransmitRun", "第 %1 筆資料沒有回應"},
    {"TTransmitRun", "第 %1 筆資料的回應太長"},
    {"TTransmitRun", "線路在第 %1 筆資料中斷"},
    {"TTransmitRun", "第 %1 筆資料的回應是其他站台的 (%2)"},
    {"TTransmitRun", "讀回不符: 區塊 %1"},
    {"TTransmitRun", "收到停止要求"},
    {"TTransmitRun", "閘道器 %1 中斷連線"},
    {"TTransmitRun", "通訊埠 %1 無法使用"},
    {"TTransmitRun", "廣播寫入第 %1 筆資料時線路中斷"},
    {"TSerialLine", "找不到通訊埠 %1"},
    {"TSerialLine", "通訊埠 %1 正被其他程式使用"},
    {"TSerialLine", "沒有開啟通訊埠 %1 的權限"},
    {"TSerialLine", "%1 不是串列埠"},
    {"TSerialLine", "無法開啟通訊埠 %1"},
    {"TSerialLine", "通訊埠 %1 故障 (%2)"},
    {"TTcpLine", "閘道器 %1 拒絕連線"},
    {"TTcpLine", "找不到閘道器 %1"},
    {"TTcpLine", "閘道器 %1 沒有回應連線"},
    {"TTcpLine", "無法連線到閘道器 %1"},
};

// Arguments is the number of value groups in Pattern; the group after them, Arguments + 1, holds
// whatever followed the sentence.
struct TSentencePattern
{
    const TKnownSentence *Sentence;
    QRegularExpression Pattern;
    int Arguments;
};

// A sentence's source as a pattern: each %n a value; what follows the sentence (the system's
// cause in parentheses, as the lines add it) is kept as it is.
TSentencePattern PatternOf(const TKnownSentence &sentence)
{
    const QString source = QString::fromUtf8(sentence.Source);
    static const QRegularExpression argument(QStringLiteral("%[1-9]"));
    QString pattern = QStringLiteral("^");
    int arguments = 0;
    qsizetype from = 0;
    // Groups are numbered by position while arg() fills by number, so a source must name %1 before
    // %2, as those in the table do.
    for (auto it = argument.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // The fixed text is escaped because a source may hold parentheses, as "(%2)" does;
        // unescaped they would form a group and shift the numbers of the captures.
        pattern += QRegularExpression::escape(source.mid(from, match.capturedStart() - from)) +
                   QStringLiteral("(.+?)");
        from = match.capturedEnd();
        ++arguments;
    }
    // With "找不到通訊埠 %1" nothing is left after the value. The stored "找不到通訊埠 COM3 (x)" then gives
    // "COM3" and the tail " (x)"; with a plain (.*) as tail the lazy value would stop at "C".
    pattern += QRegularExpression::escape(source.mid(from));
    // A value at the very end takes everything but a cause in parentheses.
    pattern +=
        from == source.size() ? QStringLiteral("((?: \\(.*\\))?)$") : QStringLiteral("(.*)$");
    // The pointer stays valid because the sentences passed in are elements of the static table.
    return {&sentence, QRegularExpression(pattern), arguments};
}

const QList<TSentencePattern> &ReasonPatterns()
{
    // Built at the first call and kept, so the expressions are not put together again for every
    // reason shown.
    static const QList<TSentencePattern> patterns = [] {
        QList<TSentencePattern> list;
        for (const TKnownSentence &sentence : KnownReasons)
            list << PatternOf(sentence);
        return list;
    }();
    return patterns;
}

} // namespace

QString HistoryResultText(const QString &word)
{
    // The macro only marks the literals for the translation tools; the lookup happens at each
    // call, in the language then installed.
    static const char *const words[] = {
        QT_TRANSLATE_NOOP("THistory", "傳輸成功"),
        QT_TRANSLATE_NOOP("THistory", "傳輸失敗"),
        QT_TRANSLATE_NOOP("THistory", "傳輸中斷"),
        QT_TRANSLATE_NOOP("THistory", "未傳輸"),
    };
    for (const char *known : words)
        if (word == QString::fromUtf8(known))
            return QCoreApplication::translate("THistory", known);
    return word;
}

QString HistoryReasonText(const QString &reason)
{
    // The first pattern that matches decides, in the order of the table.
    for (const TSentencePattern &known : ReasonPatterns()) {
        const QRegularExpressionMatch match = known.Pattern.match(reason);
        if (!match.hasMatch())
            continue;
        QString text = QCoreApplication::translate(known.Sentence->Context, known.Sentence->Source);
        // All values at once: a value holding "%2" is not taken for the next place.
        if (known.Arguments == 1)
            text = text.arg(match.captured(1));
        else if (known.Arguments == 2)
            text = text.arg(match.captured(1), match.captured(2));
        // The tail is added untranslated: "線路在第 3 筆資料中斷: x" gives the value "3" and the tail ":
        // x".
        return text + match.captured(known.Arguments + 1);
    }
    return reason;
}

QString HistoryWrittenText(const THistoryRecord &record, const TStationOutcome &station)
{
    // Result is compared in its stored form, so the record must be passed as read, not with its
    // words already translated.
    if (!record.ChangedOnly || station.Result != QStringLiteral("傳輸成功"))
        return {};
    const QString count = QCoreApplication::translate("TTransmitHistory", "寫入 %1 / %2 區塊")
                              .arg(station.WrittenBlocks.size())
                              .arg(StationBlockCount);
    return station.WrittenBlocks.isEmpty()
               ? count
               : QStringLiteral("%1 (%2)").arg(count,
                                               station.WrittenBlocks.join(QStringLiteral(", ")));
}

QString HistoryLoadingText(const THistoryRecord &record)
{
    const auto word = [](const QString &stored) {
        if (stored == QLatin1String("serial"))
            return QCoreApplication::translate("TTransmitHistory", "串列埠");
        if (stored == QLatin1String("tcp"))
            return QCoreApplication::translate("TTransmitHistory", "網路閘道器");
        if (stored == QLatin1String("sequential"))
            return QCoreApplication::translate("TTransmitHistory", "逐站傳輸");
        if (stored == QLatin1String("broadcast"))
            return QCoreApplication::translate("TTransmitHistory", "廣播寫入");
        return stored;
    };
    QStringList words{word(record.Link), word(record.Loading)};
    if (record.ChangedOnly)
        words << QCoreApplication::translate("TTransmitHistory", "只傳輸變更");
    // A field missing from the record reads as an empty string, which would otherwise leave a
    // stray comma; a null QString compares equal to an empty one.
    words.removeAll(QString());
    return words.join(QStringLiteral(", "));
}
