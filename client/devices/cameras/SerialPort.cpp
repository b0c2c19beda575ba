// The replaceable maker of serial port objects.
#include "SerialPort.h"
#include "Win32SerialPort.h"

namespace
{
ISerialPort* CreateWin32SerialPort()
{
    return new CWin32SerialPort;
}

// Starts as the Win32 maker; each CreateSerialPort call uses whatever maker is set at that moment.
SerialPortCreatorFn s_pfnCreate = CreateWin32SerialPort;
} // namespace

ISerialPort* CreateSerialPort()
{
    return s_pfnCreate();
}

SerialPortCreatorFn SetSerialPortCreator(SerialPortCreatorFn pfnCreate)
{
    SerialPortCreatorFn pfnOld = s_pfnCreate;
    // Null restores the Win32 maker; the old maker is returned so that it can be put back.
    s_pfnCreate = pfnCreate ? pfnCreate : CreateWin32SerialPort;
    return pfnOld;
}
