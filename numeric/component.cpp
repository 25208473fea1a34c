// Ownership and assignment of library components.
#include "numeric/component.h"

#include <algorithm>

#include "numeric/errors.h"

namespace qm::numeric {

TComponent::TComponent(TComponent* AOwner) : fOwner(AOwner) {
  if (fOwner) fOwner->fComponents.push_back(this);
}

TComponent::~TComponent() {
  // Each owned component unregisters itself while it is destroyed, so take
  // the list first.
  std::vector<TComponent*> owned;
  owned.swap(fComponents);
  for (TComponent* child : owned) {
    child->fOwner = nullptr;
    delete child;
  }
  if (fOwner) std::erase(fOwner->fComponents, this);
}

void TComponent::Assign(const TComponent& Source) { Source.AssignTo(*this); }

void TComponent::AssignTo(TComponent& Dest) const { AssignError(*this, Dest); }

void TComponent::AssignError(const TComponent& Source, const TComponent& Dest) {
  throw EAssignError("Cannot assign a " + std::string(Source.ClassName()) +
                     " to a " + std::string(Dest.ClassName()));
}

std::string TComponent::ComponentMessage(std::string_view Tail) const {
  return "Component \"" + fName + "\"" + std::string(Tail);
}

}  // namespace qm::numeric
