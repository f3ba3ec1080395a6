#pragma once
#include <QString>

namespace brn {

struct ProgramVersion {
    int major = BRN_VERSION_MAJOR;
    int minor = BRN_VERSION_MINOR;
    int revision = BRN_VERSION_PATCH;
};

// The structure version of the inventory tables this release writes, as the template
// inventory records it in DBinformation. Throws brn::Error when the template cannot be read.
double TemplateStructureVersion(const QString &templatePath);

// "Version: 3.1.7, Table Struct: 3.4": the structure version in the user's number format.
QString AboutVersionLine(const ProgramVersion &version, double tableStructureVersion);
// The same line when the structure version could not be read.
QString AboutVersionLineWithoutStructure(const ProgramVersion &version);

}
