#pragma once
#include <QString>

namespace brn {

// The one writable folder that holds the template, lookup and photo databases, the
// working copy and the program's subfolders. Everything that names a file beside the
// program asks this service.
class ProgramFolder {
public:
    static constexpr const char *TemplateName = "MasterInv3.Mdb";
    static constexpr const char *LookupName = "LU_BRN3.mdb";
    static constexpr const char *PhotoDbName = "photo3.mdb";
    static constexpr const char *WorkDbName = "W_O_R_K.MDB";
    static constexpr const char *FileListName = "BRNFileList3.txt";
    static constexpr const char *ReportExportName = "tmp_kvlrpt.rtf";   // a report as its document ends
    static constexpr const char *ReportCopyName = "tmp_BRN3.rtf";       // its copy, kept for Save Report
    static constexpr const char *LockName = "instance.lock";            // the one-instance lock

    ProgramFolder() = default;
    explicit ProgramFolder(const QString &path) : m_path(path) {}

    // The executable's folder when it is writable and holds the data files (a portable
    // install or a build tree); otherwise the per-user data folder, seeded from the
    // installed share folder. Returns an empty path and sets error when neither works.
    static QString resolve(const QString &executableDir, QString *error = nullptr);
    // The folder resolve() gives, found without writing anything into it.
    static QString locate(const QString &executableDir, QString *error = nullptr);
    // The installed share folder resolve() seeds the per-user folder from; empty when the
    // executable's folder is the program folder or no install is found.
    static QString seedFolder(const QString &executableDir);
    static bool holdsDataFiles(const QString &folder);

    const QString &path() const { return m_path; }
    bool isSet() const { return !m_path.isEmpty(); }
    QString file(const QString &name) const;

    QString templatePath() const { return file(QString::fromLatin1(TemplateName)); }
    QString lookupPath() const { return file(QString::fromLatin1(LookupName)); }
    QString photoDbPath() const { return file(QString::fromLatin1(PhotoDbName)); }
    QString workDbPath() const { return file(QString::fromLatin1(WorkDbName)); }
    QString fileListPath() const { return file(QString::fromLatin1(FileListName)); }
    QString reportExportPath() const { return file(QString::fromLatin1(ReportExportName)); }
    QString reportCopyPath() const { return file(QString::fromLatin1(ReportCopyName)); }
    QString lockPath() const { return file(QString::fromLatin1(LockName)); }
    QString dataFolder() const { return file(QStringLiteral("Data")); }
    QString photoImagesFolder() const { return file(QStringLiteral("PhotoImages")); }
    QString reportsFolder() const { return file(QStringLiteral("Reports")); }
    QString importFolder() const { return file(QStringLiteral("Import")); }

private:
    QString m_path;
};

}
