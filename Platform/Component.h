#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct LayoutValue;

// The root of every class the platform hands to event handlers as their sender.
class TObject {
  public:
    virtual ~TObject() = default;
};

// An event handler: takes the sending object and returns nothing.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// A component has a name and an owner; an owner destroys the components it owns, the last
// created first.
class TComponent : public TObject {
  public:
    explicit TComponent(TComponent* Owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const std::string& Name() const { return name; }
    void SetName(const std::string& value) { name = value; }
    // Takes ownership of a component made with this one as its owner.
    void InsertComponent(std::unique_ptr<TComponent> component);

    // Sets a property read from a window layout. Raises Exception for a property the
    // component does not have or a value of the wrong kind.
    virtual void SetProperty(const std::string& property, const LayoutValue& value);
    // Binds a handler to an event named in a window layout ("OnClick"). Raises Exception for
    // an event the component does not have.
    virtual void SetEvent(const std::string& event, const TNotifyEvent& handler);
    // Called once every property of the layout has been set.
    virtual void Loaded() {}

  protected:
    // Destroys the owned components now; forms do this before their own window goes.
    void DestroyComponents();
    // The components this one owns, in creation order.
    const std::vector<std::unique_ptr<TComponent>>& Components() const { return owned; }
    // Raises Exception for a property or event named in a layout that the component lacks.
    [[noreturn]] void Unknown(const char* what, const std::string& unknownName) const;

  private:
    std::string name;
    std::vector<std::unique_ptr<TComponent>> owned;
};
