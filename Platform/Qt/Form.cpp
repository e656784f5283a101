#include "Platform/Forms.h"

#include "FrameExtents.h"
#include "Native.h"
#include "Platform/BitBtn.h"
#include "Platform/Edit.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QUrl>
#include <QWindow>

namespace {

// The local files and folders of dropped data, as UTF-8 paths.
std::vector<std::string> LocalPaths(const QMimeData& data) {
    std::vector<std::string> paths;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            paths.push_back(url.toLocalFile().toStdString());
    return paths;
}

// A top-level window that can centre itself, frame and all, on its screen when first shown.
class FormWindow : public QWidget {
  public:
    FormWindow() : QWidget(nullptr, Qt::Window) {}
    bool centreOnFirstShow = false;
    TForm* form = nullptr; // once it is loaded

  protected:
    // Files and folders from a file manager come as local URLs.
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (form && form->OnDropFiles() && !LocalPaths(*event->mimeData()).empty())
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override {
        const std::vector<std::string> paths = LocalPaths(*event->mimeData());
        if (!form || !form->OnDropFiles() || paths.empty())
            return;
        event->acceptProposedAction();
        form->OnDropFiles()(form, paths);
    }
    // Every way of closing the window comes here: close(), the close box, Alt+F4.
    void closeEvent(QCloseEvent* event) override {
        if (form && !form->CloseQuery())
            return event->ignore();
        QWidget::closeEvent(event);
    }
    // A window manager on X11 adds its frame only after the window is first shown: once it
    // has announced the frame, the window is centred again by the frame's size.
    void showEvent(QShowEvent* event) override {
        if (centreOnFirstShow && screen()) {
            centreOnFirstShow = false;
            Centre(windowHandle()->frameMargins());
            WatchFrameExtents(this, [this, framed = false](const QMargins& frame) mutable {
                if (!framed && !frame.isNull())
                    Centre(frame);
                framed = framed || !frame.isNull();
            });
        }
        QWidget::showEvent(event);
    }

  private:
    // Places the window so that it and a frame of these margins are centred on its screen.
    void Centre(const QMargins& frame) {
        QRect outer = rect().marginsAdded(frame);
        outer.moveCenter(screen()->availableGeometry().center());
        setGeometry(outer.marginsRemoved(frame));
    }
};

} // namespace

TNativeControl* TForm::NewWindow(const std::string&) {
    return new TNativeControl(new FormWindow);
}

void TForm::AcceptDrops(bool accept) {
    QtWidget(*this)->setAcceptDrops(accept);
}

void TForm::ApplyCaption() {
    QtWidget(*this)->setWindowTitle(QString::fromStdString(caption));
}

void TForm::Loaded() {
    QWidget* window = QtWidget(*this);
    window->setObjectName(QString::fromStdString(Name()));
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (borderIcons.count(biSystemMenu))
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (borderIcons.count(biMinimize))
        flags |= Qt::WindowMinimizeButtonHint;
    if (borderIcons.count(biMaximize) && !fixedFrame)
        flags |= Qt::WindowMaximizeButtonHint;
    window->setWindowFlags(flags);
    if (fixedFrame)
        window->setFixedSize(clientWidth, clientHeight);
    else
        window->resize(clientWidth, clientHeight);
    static_cast<FormWindow*>(window)->centreOnFirstShow = centred;
    static_cast<FormWindow*>(window)->form = this;
    const std::vector<TControl*> chain = TabSequence();
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(QtWidget(*chain[i - 1]), QtWidget(*chain[i]));
    if (!chain.empty())
        QtWidget(*chain.front())->setFocus();
    if (TBitBtn* button = DefaultButton())
        for (TControl* control : chain)
            if (dynamic_cast<TEdit*>(control))
                QObject::connect(QtWidgetAs<QLineEdit>(*control), &QLineEdit::returnPressed,
                                 [button] { button->Click(); });
}

void TForm::Show() {
    QtWidget(*this)->show();
}

void TForm::Hide() {
    QtWidget(*this)->hide();
}

void TForm::Close() {
    QtWidget(*this)->close();
}

bool TForm::Visible() const {
    return QtWidget(*this)->isVisible();
}

// Linux desktops have no display of a window's progress that they all share: the caption
// shows it.
void TForm::ShowTaskbarProgress(std::int64_t, std::int64_t) {}

void TForm::HideTaskbarProgress() {}
