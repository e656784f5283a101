#pragma once

#include "Control.h"
#include "Exception.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

class TBitBtn;
class TForm;
struct LayoutNode;

// What a form class offers its window layout: the layout's resource name, the class name the
// layout must give, and the component fields and event handlers that it binds by name.
class TPublished {
  public:
    using FieldBinder = std::function<void(TForm& form, TComponent* component)>;
    using HandlerMethod = void (TForm::*)(TObject* Sender);

    TPublished(std::string layoutName, std::string formClassName)
        : layout(std::move(layoutName)), className(std::move(formClassName)) {}

    // A field that receives the component of that name; the component must be a T.
    template <typename Form, typename T>
    TPublished& Field(const std::string& name, T* Form::*member) {
        // Stored as a member of TForm, so that binding needs no cast of the form under way.
        T* TForm::*field = static_cast<T * TForm::*>(member);
        fields[name] = [name, field](TForm& form, TComponent* component) {
            T* typed = dynamic_cast<T*>(component);
            if (!typed)
                throw Exception("Component '" + name + "' is not of the class of its field.");
            form.*field = typed;
        };
        return *this;
    }
    template <typename Form>
    TPublished& Handler(const std::string& name, void (Form::*method)(TObject*)) {
        handlers[name] = static_cast<HandlerMethod>(method);
        return *this;
    }

  private:
    friend class TForm;
    std::string layout;
    std::string className;
    std::map<std::string, FieldBinder> fields;
    std::map<std::string, HandlerMethod> handlers;
};

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize };

// Asked before a form closes: setting CanClose to false keeps it open.
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
// Told of the files and folders dropped on a form from a file manager, as UTF-8 paths.
using TDropFilesEvent = std::function<void(TObject* Sender, const std::vector<std::string>& paths)>;

// A window built from its layout resource when it is constructed: the components, their
// parents, properties and event handlers, bound to the fields and handlers the form class
// publishes. A layout that names an unknown class, property, component or handler raises
// Exception naming it. Enter in any text box presses the default button (a TBitBtn of kind
// bkOK); the tab sequence follows TabOrder, and the first control in it has the focus when the
// window opens. Backend.h lists the members that each backend defines.
class TForm : public TControl {
  public:
    TForm(TComponent* Owner, const TPublished& published);
    ~TForm() override;

    void Show();
    // Takes the window off the screen; it is not closed, and CloseQuery is not asked.
    void Hide();
    // Closes the window, if CloseQuery allows it; when it is the main form, the message loop and
    // so the program end.
    void Close();
    bool Visible() const;
    const std::string& Caption() const { return caption; }
    // The window's title.
    void SetCaption(const std::string& text) override;
    // Whether the window may close: OnCloseQuery's answer. Every way of closing the window asks
    // it first: Close, the close box, the system menu, Alt+F4.
    bool CloseQuery();
    const TCloseQueryEvent& OnCloseQuery() const { return onCloseQuery; }
    void SetOnCloseQuery(TCloseQueryEvent handler);
    // Told of what is dropped on the window; while it is unset the window takes no drops.
    const TDropFilesEvent& OnDropFiles() const { return onDropFiles; }
    void SetOnDropFiles(TDropFilesEvent handler);
    // The window's button on the task bar shows the progress done of all, where the window
    // system has such a display (Windows); Hide takes it away again.
    void ShowTaskbarProgress(std::int64_t done, std::int64_t all);
    void HideTaskbarProgress();
    // Caption, ClientWidth, ClientHeight, BorderStyle (bsSingle, bsSizeable), BorderIcons,
    // Position (poScreenCenter, poDesigned), PixelsPerInch, TextHeight.
    void SetProperty(const std::string& property, const LayoutValue& value) override;
    // Gives the window its frame, client size, tab sequence and default button.
    void Loaded() override;

    // Every control, each parent's children by their TabOrder (those without one last), a
    // child's own children right after it.
    std::vector<TControl*> ControlsInTabOrder() const;
    // Those of them that take the focus: the tab sequence.
    std::vector<TControl*> TabSequence() const;
    // The form's bkOK button, pressed by Enter in a text box; null when it has none.
    TBitBtn* DefaultButton() const;

  private:
    // Backend: the top-level window of the form class, made before the layout is read.
    static TNativeControl* NewWindow(const std::string& className);
    // Backend: shows the caption as the window's title.
    void ApplyCaption();
    // Backend: lets the window take files and folders dropped on it, or not.
    void AcceptDrops(bool accept);
    void ReadLayout(const TPublished& published);
    void CreateComponents(const LayoutNode& node, TControl* parentControl,
                          const TPublished& published, std::set<std::string>& bound);
    void SetProperties(TComponent& component, const LayoutNode& node, const TPublished& published);

    int clientWidth = 0;
    int clientHeight = 0;
    bool fixedFrame = false;
    std::set<TBorderIcon> borderIcons = {biSystemMenu, biMinimize, biMaximize};
    bool centred = false; // on the screen's work area, when first shown
    std::string caption;
    TCloseQueryEvent onCloseQuery = [](TObject*, bool&) {};
    TDropFilesEvent onDropFiles;
};
