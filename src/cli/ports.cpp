// orvel-cli ports: the serial ports as the port chooser lists them, none opened.

#include "commands.h"

#include "line/portlist.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Cli {

int Ports(bool json, QTextStream &out, QTextStream &err)
{
    const QList<TPortInfo> ports = SystemSerialPorts();
    if (json) {
        QJsonArray array;
        for (const TPortInfo &port : ports)
            array.append(QJsonObject{{"device", port.Device},
                                     {"name", port.Name},
                                     {"description", port.Description},
                                     {"hardwareId", port.HardwareId},
                                     {"caption", port.Caption()}});
        out << QJsonDocument(array).toJson(QJsonDocument::Indented);
        return Success;
    }
    // What --port takes, then the port as the system names it.
    for (const TPortInfo &port : ports) {
        out << port.Device;
        if (port.Caption() != port.Device)
            out << '\t' << port.Caption();
        if (!port.HardwareId.isEmpty())
            out << '\t' << port.HardwareId;
        out << Qt::endl;
    }
    if (ports.isEmpty())
        err << QCoreApplication::translate("Cli", "這台電腦沒有串列埠。") << Qt::endl;
    return Success;
}

} // namespace Cli
