/*
 * Turns a class name from a window layout into a new component through a constant table of factory
 * functions.
 */
#include "ComponentClasses.h"

#include "BitBtn.h"
#include "Edit.h"
#include "Exception.h"
#include "GroupBox.h"
#include "Label.h"
#include "SaveDialog.h"
#include "SpeedButton.h"

#include <map>

namespace {

using Factory = std::unique_ptr<TComponent> (*)(TComponent* owner);

template <typename T> std::unique_ptr<TComponent> Make(TComponent* owner) {
    return std::make_unique<T>(owner);
}

// The lookup is exact, case included: "TEdit" is found, "tedit" raises Exception.
const std::map<std::string, Factory> kClasses = {
    {"TGroupBox", &Make<TGroupBox>},
    {"TLabel", &Make<TLabel>},
    {"TEdit", &Make<TEdit>},
    {"TBitBtn", &Make<TBitBtn>},
    {"TSpeedButton", &Make<TSpeedButton>},
    {"TSaveDialog", &Make<TSaveDialog>},
};

} // namespace

std::unique_ptr<TComponent> CreateComponent(const std::string& className, TComponent* owner) {
    const auto found = kClasses.find(className);
    if (found == kClasses.end())
        throw Exception("Unknown component class '" + className + "'.");
    // The owner only reaches the constructor, which registers nothing; the caller holds the
    // component until it passes it to InsertComponent.
    return found->second(owner);
}
