#pragma once
// The printer as page layouts, print jobs and plot jobs see it: the printer list and the current
// printer, its device settings and capabilities, the canvas and the document. The one in force is the
// process's printer (platform/printing: "PDF" always there, the system's printers through Qt); tests put
// a device of their own in its place.
#include "platform/printing/Printer.h"

// What the layouts measure, as a printer driver answers GetDeviceCaps, in the current orientation.
struct TDeviceCaps {
    Integer LogPixelsX = 0, LogPixelsY = 0;
    Integer PhysicalWidth = 0, PhysicalHeight = 0;    // the sheet, dots
    Integer PhysicalOffsetX = 0, PhysicalOffsetY = 0;  // the printable area's corner, dots
    Integer HorzSize = 0, VertSize = 0;                // the printable area, mm
    Integer NumColors = -1;                            // 2: monochrome
};

class TPrintDevice {
public:
    virtual ~TPrintDevice() = default;
    virtual QStringList Printers() = 0;
    virtual Integer PrinterIndex() = 0;
    // -1 (and any index out of range) selects the default printer.
    virtual void SetPrinterIndex(Integer Index) = 0;
    virtual String PrinterName() = 0;
    virtual String Port() = 0;
    virtual bool Printing() = 0;
    // Opens and releases an information context on the current printer; false when it cannot be opened.
    virtual bool TryInformation() = 0;
    // Writes orientation, paper and bin into the current printer's settings (colour unless monochrome).
    virtual void ApplyDeviceMode(Integer Orientation, Integer PaperSize, Integer PaperSource) = 0;
    // The device context: an information context, or the document's while printing. Null when the
    // printer cannot be opened.
    virtual HDC Handle() = 0;
    virtual TCanvas* Canvas() = 0;
    virtual TDeviceCaps Caps() = 0;
    // One document; File empty: the printer's own output (the PDF printer: a file in its folder).
    virtual void BeginDoc(const String& Title, const String& File) = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
    virtual void Abort() = 0;
    // The file the last document went to (empty when it went to a printer).
    virtual String OutputFile() = 0;
};

// The process's printer through TPrinter.
class TSystemPrintDevice : public TPrintDevice {
public:
    QStringList Printers() override;
    Integer PrinterIndex() override;
    void SetPrinterIndex(Integer Index) override;
    String PrinterName() override;
    String Port() override;
    bool Printing() override;
    bool TryInformation() override;
    void ApplyDeviceMode(Integer Orientation, Integer PaperSize, Integer PaperSource) override;
    HDC Handle() override;
    TCanvas* Canvas() override;
    TDeviceCaps Caps() override;
    void BeginDoc(const String& Title, const String& File) override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override;
    String OutputFile() override;
};

// The device in force (never nil). Set to nil for the process's printer again; not owned.
TPrintDevice& PrintDevice();
void SetPrintDevice(TPrintDevice* Device);

// Device capabilities of any DC as the layouts read them.
TDeviceCaps DeviceCapsOf(HDC Dc);
