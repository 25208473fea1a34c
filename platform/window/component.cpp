// Ownership of components.
#include "platform/window/component.h"

#include <stdexcept>

namespace qm::platform {

// Holds owned components in creation order and destroys them from the back. Adopt, reached through
// Create, records the owner and takes the pointer; this destructor clears whatever a derived one
// has not already destroyed.
TComponent::~TComponent() { DestroyComponents(); }

void TComponent::DestroyComponents() {
  while (!fComponents.empty()) {
    // Taken off the list before it dies, so its destructor no longer finds it among the owner's
    // components.
    std::unique_ptr<TComponent> last = std::move(fComponents.back());
    fComponents.pop_back();
    last.reset();
  }
}

TComponent& TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount())
    throw std::out_of_range("component index " + std::to_string(index) + " out of range");
  return *fComponents[static_cast<size_t>(index)];
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  for (const auto& component : fComponents)
    if (component->Name == name) return component.get();
  return nullptr;
}

void TComponent::Adopt(std::unique_ptr<TComponent> component) {
  component->fOwner = this;
  fComponents.push_back(std::move(component));
}

}  // namespace qm::platform
