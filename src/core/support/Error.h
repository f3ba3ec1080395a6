#pragma once
#include <QString>
#include <stdexcept>

namespace brn {

// A failure with a number and a description, the pair every failure message shows
// ("Error: " number, a blank, description).
class Error : public std::runtime_error {
public:
    Error(int number, const QString &description)
        : std::runtime_error(description.toStdString()), m_number(number), m_description(description) {}
    int number() const { return m_number; }
    const QString &description() const { return m_description; }
    // "Error: <number> <description>"
    QString errorLine() const { return QStringLiteral("Error: %1 %2").arg(m_number).arg(m_description); }

private:
    int m_number;
    QString m_description;
};

namespace ErrorNumber {
constexpr int FileNotFound = 53;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccess = 75;
constexpr int Overflow = 6;
constexpr int TypeMismatch = 13;
constexpr int DialogCancelled = 32755;
constexpr int Database = 3000;       // any failure reported by the database engine
constexpr int NoCurrentRecord = 3021;
constexpr int ItemNotFound = 3265;   // field name not in the recordset
constexpr int ObjectClosed = 3704;
constexpr int DiskFull = 61;
}

}
