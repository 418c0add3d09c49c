// The serial ports of Windows, read from the device manager and the registry; none is opened.

#include "portlist.h"

#include <windows.h>

#include <setupapi.h>

#include <algorithm>
#include <vector>

namespace {

// GUID_DEVINTERFACE_COMPORT and GUID_DEVCLASS_PORTS, spelt out: their headers define them only
// with initguid.h in one unit of the program.
const GUID ComPortInterface = {
    0x86E0D1E0, 0x8089, 0x11D0, {0x9C, 0xE4, 0x08, 0x00, 0x3E, 0x30, 0x1F, 0x73}};
const GUID PortsClass = {
    0x4D36E978, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};

bool IsComName(const QString &name)
{
    bool number = false;
    return name.startsWith(QLatin1String("COM"), Qt::CaseInsensitive) &&
           name.mid(3).toInt(&number) > 0 && number;
}

bool Listed(const QList<TPortInfo> &ports, const QString &name)
{
    return std::any_of(ports.begin(), ports.end(), [&](const TPortInfo &port) {
        return port.Name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

// A text property of the device; of a list (the hardware ids) the first.
QString DeviceProperty(HDEVINFO set, SP_DEVINFO_DATA &device, DWORD property)
{
    DWORD type = 0;
    DWORD size = 0;
    SetupDiGetDeviceRegistryPropertyW(set, &device, property, &type, nullptr, 0, &size);
    if (size == 0 || (type != REG_SZ && type != REG_MULTI_SZ))
        return {};
    std::vector<wchar_t> text(size / sizeof(wchar_t) + 2, L'\0');
    if (!SetupDiGetDeviceRegistryPropertyW(set, &device, property, nullptr,
                                           reinterpret_cast<PBYTE>(text.data()), size, nullptr))
        return {};
    return QString::fromWCharArray(text.data());
}

// The "PortName" of the device's own key: "COM5" (printer ports say "LPT1").
QString PortName(HDEVINFO set, SP_DEVINFO_DATA &device)
{
    const HKEY key =
        SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_QUERY_VALUE);
    if (key == INVALID_HANDLE_VALUE)
        return {};
    wchar_t name[64] = {};
    DWORD size = sizeof(name) - sizeof(wchar_t);
    DWORD type = 0;
    const LONG result =
        RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<LPBYTE>(name), &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS && type == REG_SZ ? QString::fromWCharArray(name).trimmed()
                                                     : QString();
}

void AddDeviceManagerPorts(const GUID &guid, DWORD flags, QList<TPortInfo> &ports)
{
    const HDEVINFO set = SetupDiGetClassDevsW(&guid, nullptr, nullptr, flags | DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE)
        return;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof(device);
    for (DWORD i = 0; SetupDiEnumDeviceInfo(set, i, &device); ++i) {
        const QString name = PortName(set, device);
        if (!IsComName(name) || Listed(ports, name))
            continue;
        // The friendly name ends in the port's name: "USB Serial Port (COM5)".
        QString description = DeviceProperty(set, device, SPDRP_FRIENDLYNAME);
        const QString suffix = QStringLiteral(" (%1)").arg(name);
        if (description.endsWith(suffix, Qt::CaseInsensitive))
            description.chop(suffix.size());
        if (description.isEmpty())
            description = DeviceProperty(set, device, SPDRP_DEVICEDESC);
        ports << TPortInfo{name, name, description.trimmed(),
                           DeviceProperty(set, device, SPDRP_HARDWAREID)};
    }
    SetupDiDestroyDeviceInfoList(set);
}

// The ports every serial driver enters in the registry, whether or not the device manager knows
// them (Wine's ports are only here).
void AddDeviceMapPorts(QList<TPortInfo> &ports)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE,
                      &key) != ERROR_SUCCESS)
        return;
    for (DWORD i = 0; i < 1024; ++i) {
        wchar_t valueName[256] = {};
        DWORD nameSize = 255;
        wchar_t data[64] = {};
        DWORD dataSize = sizeof(data) - sizeof(wchar_t);
        DWORD type = 0;
        const LONG result = RegEnumValueW(key, i, valueName, &nameSize, nullptr, &type,
                                          reinterpret_cast<LPBYTE>(data), &dataSize);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        const QString name = QString::fromWCharArray(data).trimmed();
        if (result == ERROR_SUCCESS && type == REG_SZ && IsComName(name) && !Listed(ports, name))
            ports << TPortInfo{name, name, {}, {}};
    }
    RegCloseKey(key);
}

} // namespace

QList<TPortInfo> WindowsSerialPorts()
{
    QList<TPortInfo> ports;
    AddDeviceManagerPorts(ComPortInterface, DIGCF_DEVICEINTERFACE, ports);
    AddDeviceManagerPorts(PortsClass, 0, ports);
    AddDeviceMapPorts(ports);
    std::sort(ports.begin(), ports.end(), [](const TPortInfo &a, const TPortInfo &b) {
        return a.Name.mid(3).toInt() < b.Name.mid(3).toInt();
    });
    return ports;
}
