#pragma once
#include <QString>
#include <QStringList>

namespace brn {

enum class MsgIcon { None, Information, Exclamation, Critical, Question };
// YesNoDefaultNo: Yes and No, with No the answer a plain Enter gives.
enum class MsgButtons { Ok, YesNo, YesNoCancel, OkCancel, YesNoDefaultNo };
// Numbers as the message-box answers were defined (OK 1, Cancel 2, Yes 6, No 7).
enum class MsgAnswer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

struct FileDialogRequest {
    QString title;
    QString filter;          // "Text (*.ki3)|*.ki3|" form: description and pattern pairs split by '|'
    int filterIndex = 1;     // 1-based: the filter offered first (in) and the one chosen (out)
    QString initialFolder;
    QString fileName;        // proposed name (in) and chosen full path (out)
    QString defaultSuffix;   // appended when the user types a name without one
    bool confirmOverwrite = false;
    bool mustExist = false;
};

// Every message box and file dialog of the program goes through here, so that tests
// can script the answers and run headless.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;
    MsgAnswer message(const QString &text, MsgButtons buttons = MsgButtons::Ok,
                      MsgIcon icon = MsgIcon::None, const QString &title = QString())
    {
        return showMessage(text, buttons, icon, title);
    }
    // Return false when the user cancelled; request.fileName then is unchanged.
    virtual bool openFile(FileDialogRequest &request) = 0;
    virtual bool saveFile(FileDialogRequest &request) = 0;

protected:
    virtual MsgAnswer showMessage(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title) = 0;
};

// Filter text "A (*.x)|*.x|B|*.y|" as (description, pattern) pairs.
QList<QPair<QString, QString>> parseDialogFilter(const QString &filter);

}
