/*
 * Turns the settings into one line address, a gateway or a local serial device, with Error passed
 * on to whichever lookup is made.
 */
#include "settingsline.h"

#include "portnames.h"

#include "settings/settingskeys.h"

TSettingsLine LineFromSettings(const TIniFile &ini)
{
    TSettingsLine line;
    line.OverGateway = !Settings::ReadSerialTransmit(ini);
    line.PortNumber = Settings::ReadComNumber(ini);
    if (line.OverGateway) {
        line.Address = GatewayFromSettings(Settings::ReadTcpHost(ini),
                                           Settings::ReadTcpPortText(ini), &line.Error);
    } else if (line.PortNumber >= 1) {
        // A port number below 1 skips this branch and leaves Address and Error as constructed.
        const QString device = ResolvePort(QString::number(line.PortNumber), &line.Error);
        if (!device.isEmpty())
            line.Address = TLineAddress{device, {}, 0};
    }
    return line;
}
