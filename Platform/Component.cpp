#include "Component.h"

#include "Exception.h"

// The owner is the one that adopts the component with InsertComponent; the component needs
// nothing of it.
TComponent::TComponent(TComponent*) {}

TComponent::~TComponent() {
    DestroyComponents();
}

void TComponent::InsertComponent(std::unique_ptr<TComponent> component) {
    owned.push_back(std::move(component));
}

void TComponent::DestroyComponents() {
    while (!owned.empty())
        owned.pop_back();
}

void TComponent::SetProperty(const std::string& property, const LayoutValue&) {
    Unknown("property", property);
}

void TComponent::SetEvent(const std::string& event, const TNotifyEvent&) {
    Unknown("event", event);
}

void TComponent::Unknown(const char* what, const std::string& unknownName) const {
    throw Exception("Unknown " + std::string(what) + " '" + unknownName + "' of component '" +
                    name + "'.");
}
