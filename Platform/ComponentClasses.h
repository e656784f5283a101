#pragma once

#include "Component.h"

#include <memory>
#include <string>

// Makes a component of a class that a window layout names (TGroupBox, TLabel, TEdit, TBitBtn,
// TSpeedButton, TSaveDialog). Raises Exception naming any other class.
std::unique_ptr<TComponent> CreateComponent(const std::string& className, TComponent* owner);
