#include "Forms.h"

#include "BitBtn.h"
#include "ComponentClasses.h"
#include "Edit.h"
#include "Layout.h"
#include "LayoutValues.h"

#include <QFile>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// A top-level window that can centre itself on its screen when first shown.
class FormWindow : public QWidget {
  public:
    FormWindow() : QWidget(nullptr, Qt::Window) {}
    bool centreOnFirstShow = false;

  protected:
    void showEvent(QShowEvent* event) override {
        if (centreOnFirstShow && screen()) {
            centreOnFirstShow = false;
            QRect frame = frameGeometry();
            frame.moveCenter(screen()->availableGeometry().center());
            move(frame.topLeft());
        }
        QWidget::showEvent(event);
    }
};

FormWindow* Window(QWidget* widget) {
    return static_cast<FormWindow*>(widget);
}

std::string LayoutText(const std::string& layout) {
    QFile file(":/" + QString::fromStdString(layout));
    if (!file.open(QIODevice::ReadOnly))
        throw Exception("Layout resource " + layout + " not found.");
    return file.readAll().toStdString();
}

// The controls whose parent is parent, in tab order (controls without one last).
std::vector<TControl*> ChildControls(const std::vector<std::unique_ptr<TComponent>>& components,
                                     const TControl* parent) {
    std::vector<TControl*> children;
    for (const auto& component : components)
        if (auto* control = dynamic_cast<TControl*>(component.get());
            control && control->Parent() == parent)
            children.push_back(control);
    std::stable_sort(children.begin(), children.end(), [](TControl* a, TControl* b) {
        return static_cast<unsigned>(a->TabOrder()) < static_cast<unsigned>(b->TabOrder());
    });
    return children;
}

void AddToTabChain(const std::vector<std::unique_ptr<TComponent>>& components,
                   const TControl* parent, std::vector<QWidget*>& chain) {
    for (TControl* child : ChildControls(components, parent)) {
        if (child->TakesFocus())
            chain.push_back(child->Widget());
        AddToTabChain(components, child, chain);
    }
}

} // namespace

TForm::TForm(TComponent* Owner, const TPublished& published) : TControl(Owner, new FormWindow) {
    try {
        ReadLayout(published);
    } catch (...) {
        DestroyComponents(); // before the window, which would take their widgets with it
        throw;
    }
}

TForm::~TForm() {
    DestroyComponents();
}

void TForm::ReadLayout(const TPublished& published) {
    const LayoutNode root = ParseLayout(LayoutText(published.layout), published.layout);
    if (root.className != published.className)
        throw Exception("Layout " + published.layout + " is for class " + root.className +
                        ", not " + published.className + ".");
    SetName(root.name);
    Widget()->setObjectName(QString::fromStdString(root.name));
    SetProperties(*this, root, published);
    std::set<std::string> bound;
    for (const LayoutNode& child : root.children)
        CreateComponents(child, this, published, bound);
    for (const auto& [name, binder] : published.fields)
        if (!bound.count(name))
            throw Exception("Component '" + name + "' of " + published.className +
                            " is missing from layout " + published.layout + ".");
    for (const auto& component : Components())
        component->Loaded();
    TForm::Loaded();
}

void TForm::CreateComponents(const LayoutNode& node, TControl* parent, const TPublished& published,
                             std::set<std::string>& bound) {
    const std::string where = "Layout " + published.layout + ", line " + std::to_string(node.line);
    const auto field = published.fields.find(node.name);
    if (field == published.fields.end() || bound.count(node.name))
        throw Exception(where + ": unknown component '" + node.name + "'.");
    std::unique_ptr<TComponent> made;
    try {
        made = CreateComponent(node.className, this);
    } catch (const Exception& error) {
        throw Exception(where + ": " + error.Message());
    }
    TComponent* component = made.get();
    InsertComponent(std::move(made));
    component->SetName(node.name);
    auto* control = dynamic_cast<TControl*>(component);
    if (control) {
        control->SetParent(parent);
        control->Widget()->setObjectName(QString::fromStdString(node.name));
    } else if (!node.children.empty())
        throw Exception(where + ": component '" + node.name + "' cannot hold components.");
    SetProperties(*component, node, published);
    try {
        field->second(*this, component);
    } catch (const Exception& error) {
        throw Exception(where + ": " + error.Message());
    }
    bound.insert(node.name);
    for (const LayoutNode& child : node.children)
        CreateComponents(child, control, published, bound);
}

void TForm::SetProperties(TComponent& component, const LayoutNode& node,
                          const TPublished& published) {
    for (const LayoutProperty& property : node.properties) {
        try {
            if (property.name.rfind("On", 0) != 0) {
                component.SetProperty(property.name, property.value);
                continue;
            }
            const std::string handler = IdentifierValue(property.name, property.value);
            const auto found = published.handlers.find(handler);
            if (found == published.handlers.end())
                throw Exception("Unknown handler '" + handler + "'.");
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
        Window(Widget())->centreOnFirstShow = position == "poScreenCenter";
    } else if (property == "PixelsPerInch" || property == "TextHeight") {
        IntegerValue(property, value); // sizes are pixels at 96 dots per inch already
    } else {
        TControl::SetProperty(property, value);
    }
}

void TForm::SetCaption(const std::string& caption) {
    Widget()->setWindowTitle(QString::fromStdString(caption));
}

void TForm::Loaded() {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (borderIcons.count(biSystemMenu))
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (borderIcons.count(biMinimize))
        flags |= Qt::WindowMinimizeButtonHint;
    if (borderIcons.count(biMaximize) && !fixedFrame)
        flags |= Qt::WindowMaximizeButtonHint;
    Widget()->setWindowFlags(flags);
    if (fixedFrame)
        Widget()->setFixedSize(clientWidth, clientHeight);
    else
        Widget()->resize(clientWidth, clientHeight);
    SetTabOrder();
    ConnectDefaultButton();
}

void TForm::SetTabOrder() {
    std::vector<QWidget*> chain;
    AddToTabChain(Components(), this, chain);
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    if (!chain.empty())
        chain.front()->setFocus();
}

void TForm::ConnectDefaultButton() {
    TBitBtn* defaultButton = nullptr;
    for (const auto& component : Components())
        if (auto* button = dynamic_cast<TBitBtn*>(component.get());
            button && button->Kind() == bkOK)
            defaultButton = button;
    if (!defaultButton)
        return;
    for (const auto& component : Components())
        if (auto* edit = dynamic_cast<TEdit*>(component.get()))
            edit->SetOnEnter([defaultButton](TObject*) { defaultButton->Click(); });
}

void TForm::Show() {
    Widget()->show();
}

void TForm::Close() {
    Widget()->close();
}

bool TForm::Visible() const {
    return Widget()->isVisible();
}
