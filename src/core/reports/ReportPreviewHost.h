#pragma once
#include <QString>

namespace brn {

class ReportDocument;

// What the report frame needs of the window system: the preview window, the printer.
// The user interface implements it; tests use a fake.
class ReportPreviewHost {
public:
    virtual ~ReportPreviewHost() = default;
    // Shows the preview window modally on the ended document; returns when it closes.
    virtual void showPreview(ReportDocument &document, bool allowSave) = 0;
    // The default printer's name, empty when no printer is installed.
    virtual QString printerName() const = 0;
    // Prints the ended document; false with a reason when it could not.
    virtual bool printDocument(const ReportDocument &document, QString *error) = 0;
    // The printer set-up dialog.
    virtual void printerSetupDialog() = 0;
};

}
