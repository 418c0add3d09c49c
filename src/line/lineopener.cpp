/*
 * Turns address text into an open line. ParseGateway and GatewayFromSettings both check the port
 * through PortNumber and leave Device empty, and that emptiness is what makes OpenLine take the
 * TCP line instead of the serial one. OpenLine returns a line object even when opening failed, so
 * a caller has to look at IsOpen or the message, not at the pointer.
 */
#include "lineopener.h"

#include "serialline.h"
#include "tcpline.h"

#include <QCoreApplication>

namespace {

std::optional<quint16> PortNumber(const QString &text)
{
    bool ok = false;
    const uint port = text.trimmed().toUInt(&ok, 10);
    // Checked before the narrowing to 16 bits, which would turn 65537 into port 1.
    if (!ok || port < 1 || port > 65535)
        return std::nullopt;
    return quint16(port);
}

} // namespace

QString TLineAddress::Text() const
{
    if (!OverNetwork())
        return Device;
    // An IPv6 host gets its brackets back, so that ParseGateway can read the text again: "::1"
    // with 5001 gives "[::1]:5001".
    const QString host = Host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(Host) : Host;
    return QStringLiteral("%1:%2").arg(host, QString::number(Port));
}

std::optional<TLineAddress> ParseGateway(const QString &text, QString *error)
{
    const QString trimmed = text.trimmed();
    // The last colon separates the port, since a bracketed IPv6 host has colons of its own:
    // "[::1]:5001" splits into "[::1]" and "5001".
    const qsizetype colon = trimmed.lastIndexOf(QLatin1Char(':'));
    QString host = colon < 0 ? trimmed : trimmed.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    // There is no default port: text without a colon is refused below.
    const auto port = colon < 0 ? std::nullopt : PortNumber(trimmed.mid(colon + 1));
    if (host.isEmpty() || !port || host.contains(QLatin1Char(' '))) {
        if (error)
            *error = QCoreApplication::translate(
                         "TLineAddress",
                         "「%1」不是閘道器的位址: 請寫成 主機:通訊埠, 例如 192.168.1.50:5001")
                         .arg(text);
        return std::nullopt;
    }
    return TLineAddress{QString(), host, *port};
}

std::optional<TLineAddress> GatewayFromSettings(const QString &host, const QString &portText,
                                                QString *error)
{
    const auto port = PortNumber(portText);
    if (host.trimmed().isEmpty() || !port) {
        if (error)
            *error = host.trimmed().isEmpty()
                         ? QCoreApplication::translate(
                               "TLineAddress",
                               "傳輸方式是 TCP/IP, 但沒有設定閘道器的主機: 請在「設定」中填寫")
                         : QCoreApplication::translate("TLineAddress",
                                                       "TCP/IP 通訊埠「%1」不是 1 到 65535 的數字")
                               .arg(portText);
        return std::nullopt;
    }
    return TLineAddress{QString(), host.trimmed(), *port};
}

std::unique_ptr<ILine> OpenLine(const TLineAddress &address, QString *error, bool rtsDirection)
{
    std::unique_ptr<ILine> line;
    QString message;
    if (address.OverNetwork()) {
        auto tcp = std::make_unique<TTcpLine>();
        if (!tcp->Open(address.Host, address.Port, &message))
            tcp->Close();
        line = std::move(tcp);
    } else {
        auto serial = std::make_unique<TSerialLine>();
        if (serial->Open(address.Device, &message, rtsDirection) != TSerialLine::OpenResult::Opened)
            serial->Close();
        line = std::move(serial);
    }
    // Opened, and gone again at once (a gateway that accepts and closes): said as the line says
    // it, never with an empty message.
    if (message.isEmpty() && !line->IsOpen()) {
        message = line->FailureText();
        if (message.isEmpty())
            message =
                QCoreApplication::translate("TLineAddress", "無法開啟 %1").arg(address.Text());
    }
    // Written on success too, where the empty message replaces whatever text the caller's string
    // held.
    if (error)
        *error = message;
    return line;
}
