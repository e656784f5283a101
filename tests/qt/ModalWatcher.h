#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

// What a user saw in one message box.
struct SeenBox {
    QMessageBox::Icon icon;
    QString title;
    QString text;
    bool windowsVisible; // whether any other top-level window was visible meanwhile
};

// Watches for modal widgets while an action runs, as a user at the screen would: each modal
// widget that comes up is handed to a handler, which must dismiss it. The default handler reads
// a message box and presses its OK button.
class ModalWatcher {
  public:
    using Handler = std::function<void(QWidget* modal)>;

    // Runs action and returns the message boxes it showed, in order.
    std::vector<SeenBox> Run(const std::function<void()>& action) {
        return Run(action, [this](QWidget* modal) { PressOk(modal); });
    }

    std::vector<SeenBox> Run(const std::function<void()>& action, const Handler& handler) {
        boxes.clear();
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // Boxes made one after another may share an address, so mark each one seen.
            if (modal && modal->isVisible() && !modal->property("watched").toBool()) {
                modal->setProperty("watched", true);
                // Handled from an event of its own: a timer does not fire again while its own
                // slot runs, and the handler may open further modal widgets.
                QTimer::singleShot(0, modal, [&handler, modal] { handler(modal); });
            }
        });
        timer.start();
        action();
        timer.stop();
        return boxes;
    }

    // Reads a message box and presses its OK button. Anything else is closed, and recorded
    // as a box whose text names it, so that the test fails on it.
    void PressOk(QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QAbstractButton* ok = box ? box->button(QMessageBox::Ok) : nullptr;
        if (!ok || box->buttons().size() != 1) {
            boxes.push_back({QMessageBox::NoIcon, "",
                             QString("unexpected ") + modal->metaObject()->className(), false});
            modal->close();
            return;
        }
        Record(box);
        QTest::mouseClick(ok, Qt::LeftButton);
    }

    void Record(QMessageBox* box) {
        bool others = false;
        for (QWidget* window : QApplication::topLevelWidgets())
            others |= window != box && window->isVisible() && !window->isAncestorOf(box) &&
                      !qobject_cast<QMessageBox*>(window);
        boxes.push_back({box->icon(), box->windowTitle(), box->text(), others});
    }

    // How many boxes the current Run has seen so far.
    std::size_t Seen() const { return boxes.size(); }

  private:
    std::vector<SeenBox> boxes;
};

// The boxes as "error: text" or "information: text", for comparing in one go.
inline QStringList Texts(const std::vector<SeenBox>& boxes) {
    QStringList texts;
    for (const SeenBox& box : boxes)
        texts << (box.icon == QMessageBox::Critical      ? "error: "
                  : box.icon == QMessageBox::Information ? "information: "
                                                         : "other: ") +
                     box.text;
    return texts;
}
