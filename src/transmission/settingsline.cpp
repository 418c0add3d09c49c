#include "settingsline.h"

#include "line/portnames.h"

#include "settings/settingskeys.h"
#include "settings/settingspath.h"

TSettingsLine LineFromSettings(const TIniFile &ini)
{
    TSettingsLine line;
    line.OverGateway = !Settings::ReadSerialTransmit(ini);
    line.PortNumber = Settings::ReadComNumber(ini);
    if (PortsRememberedByDevice)
        line.PortDevice = Settings::ReadPortName(ini);
    // A number names a device only where none is remembered; the error is for the serial method.
    QString numberError;
    if (line.PortDevice.isEmpty() && line.PortNumber >= 1)
        line.PortDevice = ResolvePort(QString::number(line.PortNumber), &numberError);
    if (line.OverGateway) {
        line.Address = GatewayFromSettings(Settings::ReadTcpHost(ini),
                                           Settings::ReadTcpPortText(ini), &line.Error);
    } else if (!line.PortDevice.isEmpty()) {
        line.Address = TLineAddress{line.PortDevice, {}, 0};
    } else {
        line.Error = numberError;
    }
    return line;
}

std::optional<TLineAddress> GatewayOfSettings(const TIniFile &ini)
{
    return GatewayFromSettings(Settings::ReadTcpHost(ini), Settings::ReadTcpPortText(ini), nullptr);
}

std::unique_ptr<ILine> OpenLine(const TLineAddress &address, QString *error)
{
    // Only a serial line has an RTS direction: the settings file is read for it alone.
    const bool rtsDirection =
        !address.OverNetwork() && Settings::ReadRtsDirection(TIniFile(SettingsFilePath()));
    return OpenLine(address, error, rtsDirection);
}
