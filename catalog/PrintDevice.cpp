/*
 * Gives page layouts and print jobs one printer to talk to. PrintDevice() returns the device put
 * in force by SetPrintDevice, or else the system one, which passes its calls to the process's
 * Printer(). Settings are written straight into that printer's device mode, and later contexts and
 * capabilities are read from it. A printer that cannot be opened shows up as a null handle and
 * default capabilities.
 */
#include "catalog/PrintDevice.h"

#include "components/GeneratedLookUps.h"

namespace {
// Not owned: the device must outlive its time in force, and SetPrintDevice(nullptr) must come
// before it is destroyed.
TPrintDevice* InForce = nullptr;
}  // namespace

TPrintDevice& PrintDevice() {
    static TSystemPrintDevice System;
    return InForce ? *InForce : System;
}

void SetPrintDevice(TPrintDevice* Device) { InForce = Device; }

TDeviceCaps DeviceCapsOf(HDC Dc) {
    TDeviceCaps C;
    // The defaults have zero resolution, which the page measuring takes as no sheet.
    if (!Dc) return C;
    C.LogPixelsX = GetDeviceCaps(Dc, LOGPIXELSX);
    C.LogPixelsY = GetDeviceCaps(Dc, LOGPIXELSY);
    C.PhysicalWidth = GetDeviceCaps(Dc, PHYSICALWIDTH);
    C.PhysicalHeight = GetDeviceCaps(Dc, PHYSICALHEIGHT);
    C.PhysicalOffsetX = GetDeviceCaps(Dc, PHYSICALOFFSETX);
    C.PhysicalOffsetY = GetDeviceCaps(Dc, PHYSICALOFFSETY);
    C.HorzSize = GetDeviceCaps(Dc, HORZSIZE);
    C.VertSize = GetDeviceCaps(Dc, VERTSIZE);
    C.NumColors = GetDeviceCaps(Dc, NUMCOLORS);
    return C;
}

// The printers the lookups offer: the platform's, or the list put in force in their place.
QStringList TSystemPrintDevice::Printers() {
    if (TPrinterList* L = PrinterList(); L && L != PlatformPrinterList()) {
        try {
            return L->Printers();
        } catch (const Exception&) {
            // A failing list counts as no printers, so a page layout then turns any new index into
            // -1.
            return QStringList();
        }
    }
    return Printer()->Printers();
}
Integer TSystemPrintDevice::PrinterIndex() { return Printer()->PrinterIndex(); }

void TSystemPrintDevice::SetPrinterIndex(Integer Index) {
    // Selecting the printer again would drop the settings written into it.
    if (Index == Printer()->PrinterIndex() && Index >= -1 && Index < Printer()->Printers().size()) return;
    Printer()->SetPrinterIndex(Index);
}

String TSystemPrintDevice::PrinterName() { return Printer()->PrinterName(); }

String TSystemPrintDevice::Port() {
    String Device, Driver, Port;
    HGLOBAL Mode = nullptr;
    Printer()->GetPrinter(Device, Driver, Port, Mode);
    return Port;
}

bool TSystemPrintDevice::Printing() { return Printer()->Printing(); }

bool TSystemPrintDevice::TryInformation() {
    // Opened with the current device mode, so the test covers the settings as well as the printer.
    HDC Ic = CreateIC(QString(), Printer()->PrinterName(), QString(), &Printer()->DevMode());
    if (!Ic) return false;
    DeleteDC(Ic);
    return true;
}

void TSystemPrintDevice::ApplyDeviceMode(Integer Orientation, Integer PaperSize, Integer PaperSource) {
    TPrinter* P = Printer();
    if (P->Printing()) return;
    String Device, Driver, Port;
    HGLOBAL Mode = nullptr;
    P->GetPrinter(Device, Driver, Port, Mode);
    auto* D = static_cast<DEVMODE*>(GlobalLock(Mode));
    // Without a lockable block there are no settings to write, and the printer keeps what it has.
    if (!D) return;
    // Unlocks the block however the function is left.
    struct TUnlock {
        HGLOBAL M;
        ~TUnlock() { GlobalUnlock(M); }
    } Unlock{Mode};
    // A driver reads only the members flagged in dmFields, so each value set below needs its flag.
    D->dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_DEFAULTSOURCE;
    D->dmOrientation = short(Orientation);
    D->dmPaperSize = short(PaperSize);
    D->dmDefaultSource = short(PaperSource);
    // Opened on the changed settings, only to ask for the number of colours.
    HDC Ic = CreateIC(QString(), Device, QString(), D);
    const int Colours = Ic ? GetDeviceCaps(Ic, NUMCOLORS) : -1;
    if (Ic) DeleteDC(Ic);
    // Two colours mean monochrome. The -1 of a context that could not be opened counts as colour.
    if (Colours != 2) {
        D->dmFields |= DM_COLOR;
        D->dmColor = DMCOLOR_COLOR;
    }
}

HDC TSystemPrintDevice::Handle() {
    try {
        return Printer()->Handle();
    } catch (const EPrinter&) {
        return nullptr;
    }
}

TCanvas* TSystemPrintDevice::Canvas() { return Printer()->Canvas(); }

TDeviceCaps TSystemPrintDevice::Caps() { return DeviceCapsOf(Handle()); }

void TSystemPrintDevice::BeginDoc(const String& Title, const String& File) {
    Printer()->SetTitle(Title);
    Printer()->SetFileName(File);
    // Clears the file name even when BeginDoc throws; otherwise the next use of the printer would
    // still find it set.
    struct TClear {
        ~TClear() { Printer()->SetFileName(String()); }
    } Clear;
    Printer()->BeginDoc();
}

void TSystemPrintDevice::NewPage() { Printer()->NewPage(); }
void TSystemPrintDevice::EndDoc() { Printer()->EndDoc(); }
void TSystemPrintDevice::Abort() { Printer()->Abort(); }
String TSystemPrintDevice::OutputFile() { return Printer()->OutputFile(); }
