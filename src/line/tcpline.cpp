#include "tcpline.h"

#include "linetransport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>

// The gateway's TCP connection as the line's transport.
class TTcpTransport final : public TLineTransport
{
    Q_OBJECT
public:
    // How long opening gives a gateway to close a connection it accepted but will not serve.
    static constexpr int SettleMs = 100;

    TTcpTransport() : m_socket(this)
    {
        connect(&m_socket, &QTcpSocket::readyRead, this, &TLineTransport::ReadyRead);
        connect(&m_socket, &QTcpSocket::errorOccurred, this, &TTcpTransport::OnDropped);
        connect(&m_socket, &QTcpSocket::disconnected, this, &TTcpTransport::OnDropped);
    }

    // Empty once connected, else the sentence that says why not.
    QString Open(const QString &host, quint16 port)
    {
        Close();
        m_socket.connectToHost(host, port);
        if (!m_socket.waitForConnected(TTcpLine::ConnectWaitMs)) {
            const QString message = OpenErrorText(host, port);
            m_socket.abort();
            return message;
        }
        m_name = QStringLiteral("%1:%2").arg(host, QString::number(port));
        // A gateway that takes no further client (its line is held by another program) accepts
        // and closes at once. Given a moment to do so, it is told here, as the gateway that
        // dropped the connection, and not by a first frame that seemed to go out.
        m_socket.waitForReadyRead(SettleMs);
        if (m_socket.state() != QAbstractSocket::ConnectedState) {
            const QString text = DroppedText(DropCause());
            m_socket.abort();
            return text;
        }
        // Frames are small and a station waits for each: no coalescing of writes.
        m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_open = true;
        return {};
    }

    bool IsOpen() const override { return m_open; }
    bool Writable() override
    {
        if (!m_open)
            return false;
        if (m_socket.state() != QAbstractSocket::ConnectedState) {
            OnDropped(); // gone without a word yet: said now, with the gateway's name
            return false;
        }
        return true;
    }
    qint64 BytesToWrite() const override { return m_socket.bytesToWrite(); }
    void Write(const QByteArray &frame) override { m_socket.write(frame); }
    QByteArray ReadAll() override { return m_socket.isOpen() ? m_socket.readAll() : QByteArray(); }
    // Returns once everything written has been handed to the network.
    void Flush(int timeoutMs) override
    {
        QDeadlineTimer deadline(timeoutMs);
        while (m_open && m_socket.bytesToWrite() > 0 && !deadline.hasExpired())
            m_socket.waitForBytesWritten(int(deadline.remainingTime()));
    }
    void Close() override
    {
        m_open = false; // a disconnection from now on is ours, not a failure
        if (m_socket.state() != QAbstractSocket::UnconnectedState) {
            m_socket.disconnectFromHost(); // what was written still goes out
            if (m_socket.state() != QAbstractSocket::UnconnectedState)
                m_socket.waitForDisconnected(1000);
            m_socket.abort();
        }
    }

private:
    QString OpenErrorText(const QString &host, quint16 port) const
    {
        const QString gateway = QStringLiteral("%1:%2").arg(host, QString::number(port));
        QString sentence;
        switch (m_socket.error()) {
        case QAbstractSocket::ConnectionRefusedError:
            sentence = QCoreApplication::translate("TTcpLine", "閘道器 %1 拒絕連線").arg(gateway);
            break;
        case QAbstractSocket::HostNotFoundError:
            sentence = QCoreApplication::translate("TTcpLine", "找不到閘道器 %1").arg(gateway);
            break;
        case QAbstractSocket::SocketTimeoutError:
            sentence =
                QCoreApplication::translate("TTcpLine", "閘道器 %1 沒有回應連線").arg(gateway);
            break;
        default:
            sentence = QCoreApplication::translate("TTcpLine", "無法連線到閘道器 %1").arg(gateway);
        }
        return QStringLiteral("%1 (%2)").arg(sentence, m_socket.errorString());
    }

    // The gateway closed the connection, or the network failed under it.
    void OnDropped()
    {
        if (!m_open)
            return;
        emit ReadyRead(); // an answer that came just before the end still counts
        const QString text = DroppedText(DropCause());
        Close();
        emit Failed(text);
    }

    QString DropCause() const
    {
        return m_socket.error() == QAbstractSocket::UnknownSocketError
                   ? QStringLiteral("connection closed")
                   : m_socket.errorString();
    }

    QString DroppedText(const QString &cause) const
    {
        return QStringLiteral("%1 (%2)").arg(
            QCoreApplication::translate("TTcpLine", "閘道器 %1 中斷連線").arg(m_name), cause);
    }

    QTcpSocket m_socket;
    QString m_name; // host:port as last opened
    bool m_open = false;
};

TTcpLine::TTcpLine(QObject *parent) : TTcpLine(new TTcpTransport, parent) {}

TTcpLine::TTcpLine(TTcpTransport *socket, QObject *parent)
    : TThreadedLine(socket, QStringLiteral("gateway receiver"), true, parent), m_socket(socket)
{
}

bool TTcpLine::Open(const QString &host, quint16 port, QString *error)
{
    return OpenTransport(
        QStringLiteral("%1:%2").arg(host, QString::number(port)),
        [&](QString *message) {
            *message = m_socket->Open(host, port);
            return message->isEmpty();
        },
        error);
}

#include "tcpline.moc"
