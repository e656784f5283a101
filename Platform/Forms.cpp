/*
 * Builds a window from its layout text and works out the order of its controls. The constructor
 * parses the resource, applies the form's own properties, then walks the nodes depth first to
 * create, name, parent, configure and bind one component per node. Loaded is called only when the
 * whole tree stands, on the components first and the form last. TPublished supplies the names that
 * the layout may use, and a mismatch in either direction raises Exception. Tab order is not stored
 * but computed on request from each control's parent and TabOrder.
 */
#include "Forms.h"

#include "BitBtn.h"
#include "ComponentClasses.h"
#include "Layout.h"
#include "LayoutValues.h"

#include "Resources.h"

#include <algorithm>

namespace {

// The controls whose parent is parent, in tab order (controls without one last).
std::vector<TControl*> ChildControls(const std::vector<std::unique_ptr<TComponent>>& components,
                                     const TControl* parent) {
    std::vector<TControl*> children;
    for (const auto& component : components)
        if (auto* control = dynamic_cast<TControl*>(component.get());
            control && control->Parent() == parent)
            children.push_back(control);
    // As unsigned, -1 becomes the largest value, so orders 2, -1, 0 sort as 0, 2, -1. The stable
    // sort keeps controls with equal orders in the sequence of components.
    std::stable_sort(children.begin(), children.end(), [](TControl* a, TControl* b) {
        return static_cast<unsigned>(a->TabOrder()) < static_cast<unsigned>(b->TabOrder());
    });
    return children;
}

// Recursion comes right after each push, so the controls inside a group box precede the next
// sibling of the box.
void AddInTabOrder(const std::vector<std::unique_ptr<TComponent>>& components,
                   const TControl* parent, std::vector<TControl*>& controls) {
    for (TControl* child : ChildControls(components, parent)) {
        controls.push_back(child);
        AddInTabOrder(components, child, controls);
    }
}

} // namespace

TForm::TForm(TComponent* Owner, const TPublished& published)
    : TControl(Owner, NewWindow(published.className)) {
    // When a constructor throws, its own destructor does not run, so the cleanup of ~TForm has to
    // be repeated here.
    try {
        ReadLayout(published);
    } catch (...) {
        DestroyComponents(); // before the window, which would take their windows with it
        throw;
    }
}

TForm::~TForm() {
    // The native window is a member of TControl and is released after this body, so the components
    // still go before it.
    DestroyComponents();
}

void TForm::ReadLayout(const TPublished& published) {
    const LayoutNode root = ParseLayout(LayoutResource(published.layout), published.layout);
    if (root.className != published.className)
        throw Exception("Layout " + published.layout + " is for class " + root.className +
                        ", not " + published.className + ".");
    SetName(root.name);
    SetProperties(*this, root, published);
    // The names met so far in the whole form: CreateComponents refuses a repeated one, and the
    // loop after it finds the published fields that got no component.
    std::set<std::string> bound;
    for (const LayoutNode& child : root.children)
        CreateComponents(child, this, published, bound);
    for (const auto& [fieldName, binder] : published.fields)
        if (!bound.count(fieldName))
            throw Exception("Component '" + fieldName + "' of " + published.className +
                            " is missing from layout " + published.layout + ".");
    // Waits for the complete tree, so that a component's Loaded can count on its properties and
    // those of all others being set.
    for (const auto& component : Components())
        component->Loaded();
    TForm::Loaded();
}

void TForm::CreateComponents(const LayoutNode& node, TControl* parentControl,
                             const TPublished& published, std::set<std::string>& bound) {
    const std::string where = "Layout " + published.layout + ", line " + std::to_string(node.line);
    const auto field = published.fields.find(node.name);
    // A name must be published and may occur once in the form, at whatever depth.
    if (field == published.fields.end() || bound.count(node.name))
        throw Exception(where + ": unknown component '" + node.name + "'.");
    std::unique_ptr<TComponent> made;
    try {
        made = CreateComponent(node.className, this);
    } catch (const Exception& error) {
        throw Exception(where + ": " + error.Message());
    }
    // Taken before the move, since made gives up ownership in the next statement.
    TComponent* component = made.get();
    InsertComponent(std::move(made));
    component->SetName(node.name);
    auto* control = dynamic_cast<TControl*>(component);
    if (control)
        control->SetParent(parentControl);
    else if (!node.children.empty())
        throw Exception(where + ": component '" + node.name + "' cannot hold components.");
    // Stays outside the try blocks: SetProperties already adds the layout and the property's line
    // to its errors, and a catch here would add a place twice.
    SetProperties(*component, node, published);
    try {
        field->second(*this, component);
    } catch (const Exception& error) {
        throw Exception(where + ": " + error.Message());
    }
    // Entered before the children are read, so a child with the name of its parent is refused too.
    bound.insert(node.name);
    // A null control cannot reach a child as its parent, because a component that is no control
    // has thrown above if it had children.
    for (const LayoutNode& child : node.children)
        CreateComponents(child, control, published, bound);
}

void TForm::SetProperties(TComponent& component, const LayoutNode& node,
                          const TPublished& published) {
    for (const LayoutProperty& property : node.properties) {
        try {
            // True for each name that does not begin with "On". The prefix alone marks an event,
            // so a plain property with such a name would be looked up as a handler.
            if (property.name.rfind("On", 0) != 0) {
                component.SetProperty(property.name, property.value);
                continue;
            }
            const std::string handler = IdentifierValue(property.name, property.value);
            const auto found = published.handlers.find(handler);
            if (found == published.handlers.end())
                throw Exception("Unknown handler '" + handler + "'.");
            // The method pointer is copied into the closure, so the event does not depend on
            // published later. The form is captured by address and must exist whenever the event
            // fires.
            component.SetEvent(property.name, [this, method = found->second](TObject* sender) {
                (this->*method)(sender);
            });
        } catch (const Exception& error) {
            throw Exception("Layout " + published.layout + ", line " +
                            std::to_string(property.line) + ": " + error.Message());
        }
    }
}

void TForm::SetProperty(const std::string& property, const LayoutValue& value) {
    if (property == "ClientWidth") {
        clientWidth = IntegerValue(property, value);
    } else if (property == "ClientHeight") {
        clientHeight = IntegerValue(property, value);
    } else if (property == "BorderStyle") {
        const std::string style = IdentifierValue(property, value);
        if (style != "bsSingle" && style != "bsSizeable")
            BadValue(property, style);
        fixedFrame = style == "bsSingle";
    } else if (property == "BorderIcons") {
        // The default is all three icons, so the set is emptied first: a layout's list replaces
        // it, and [] leaves none.
        borderIcons.clear();
        for (const std::string& icon : SetValue(property, value)) {
            if (icon == "biSystemMenu")
                borderIcons.insert(biSystemMenu);
            else if (icon == "biMinimize")
                borderIcons.insert(biMinimize);
            else if (icon == "biMaximize")
                borderIcons.insert(biMaximize);
            else
                BadValue(property, icon);
        }
    } else if (property == "Position") {
        const std::string position = IdentifierValue(property, value);
        if (position != "poScreenCenter" && position != "poDesigned")
            BadValue(property, position);
        centred = position == "poScreenCenter";
    } else if (property == "PixelsPerInch" || property == "TextHeight") {
        // Called for its check alone: a value that is no integer still raises, and a valid one is
        // dropped.
        IntegerValue(property, value); // sizes are pixels at 96 dots per inch already
    } else {
        TControl::SetProperty(property, value);
    }
}

void TForm::SetCaption(const std::string& text) {
    caption = text;
    ApplyCaption();
}

void TForm::SetOnCloseQuery(TCloseQueryEvent handler) {
    // An empty handler is replaced by one that does nothing, so onCloseQuery can be called without
    // a test; calling an empty std::function would throw.
    onCloseQuery = handler ? std::move(handler) : [](TObject*, bool&) {};
}

void TForm::SetOnDropFiles(TDropFilesEvent handler) {
    onDropFiles = std::move(handler);
    // Setting an empty handler turns drops off again, which keeps the window's state in step with
    // the field.
    AcceptDrops(static_cast<bool>(onDropFiles));
}

bool TForm::CloseQuery() {
    // Starts as true, so a handler that leaves it alone lets the window close.
    bool canClose = true;
    onCloseQuery(this, canClose);
    return canClose;
}

std::vector<TControl*> TForm::ControlsInTabOrder() const {
    std::vector<TControl*> controls;
    AddInTabOrder(Components(), this, controls);
    return controls;
}

// Filters the full order instead of the tree, so the children of a control that takes no focus
// keep their place.
std::vector<TControl*> TForm::TabSequence() const {
    std::vector<TControl*> chain;
    for (TControl* control : ControlsInTabOrder())
        if (control->TakesFocus())
            chain.push_back(control);
    return chain;
}

TBitBtn* TForm::DefaultButton() const {
    TBitBtn* defaultButton = nullptr;
    for (const auto& component : Components())
        if (auto* button = dynamic_cast<TBitBtn*>(component.get());
            button && button->Kind() == bkOK)
            defaultButton = button;
    return defaultButton;
}
