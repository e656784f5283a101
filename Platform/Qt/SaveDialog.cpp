#include "Platform/SaveDialog.h"
#include "FileDialog.h"
#include "Platform/MessageDlg.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Qt's save dialog taking the name as TSaveDialog says, and asking about that name before it
// accepts an existing file; No leaves the dialog open.
class NamingSaveDialog : public QFileDialog {
  public:
    NamingSaveDialog(QWidget* parent, TSaveDialog& dialogFiles)
        : QFileDialog(parent), files(dialogFiles) {
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        setOption(QFileDialog::DontConfirmOverwrite);
    }

    // The name taken when the user accepted.
    const std::string& Saved() const { return saved; }

    void accept() override {
        const QStringList chosen = selectedFiles();
        if (chosen.isEmpty() || QFileInfo(chosen.constFirst()).isDir()) {
            QFileDialog::accept(); // Qt enters the folder
            return;
        }
        files.SetFilterIndex(ChosenFilterIndex(*this, files));
        const std::string name =
            files.SavedName(QFileInfo(chosen.constFirst()).absoluteFilePath().toStdString());
        const QFileInfo file(QString::fromStdString(name));
        if (files.Options().count(ofOverwritePrompt) && file.exists() &&
            MessageDlg(OverwriteQuestion(file.fileName().toStdString()), mtWarning,
                       TMsgDlgButtons() << mbYes << mbNo) != mrYes)
            return;
        saved = name;
        QFileDialog::accept();
    }

  private:
    TSaveDialog& files;
    std::string saved;
};

} // namespace

bool TSaveDialog::Execute() {
    NamingSaveDialog dialog(QApplication::activeWindow(), *this);
    if (!RunFileDialog(dialog, *this))
        return false;
    SetFileName(dialog.Saved());
    QDir::setCurrent(QFileInfo(QString::fromStdString(FileName())).absolutePath());
    return true;
}
