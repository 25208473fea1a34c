// TComponent: a named part of a window or of the application. An owner owns
// the components it creates, keeps them in creation order and destroys them,
// last made first, when it goes itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qm::platform {

class TComponent {
public:
  TComponent() = default;
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  std::string Name;
  int32_t Tag = 0;

  // nullptr when no component owns this one.
  TComponent* Owner() const { return fOwner; }
  int ComponentCount() const { return static_cast<int>(fComponents.size()); }
  // Raises std::out_of_range outside 0 .. ComponentCount() - 1.
  TComponent& Components(int index) const;
  // The owned component of that name, nullptr when there is none.
  TComponent* FindComponent(const std::string& name) const;

  // Makes a T, owned by this component from now on.
  template <class T, class... Args>
  T& Create(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& made = *component;
    Adopt(std::move(component));
    return made;
  }
  // The same, named, so that scripts and FindComponent can reach it.
  template <class T, class... Args>
  T& CreateNamed(std::string name, Args&&... args) {
    T& made = Create<T>(std::forward<Args>(args)...);
    made.Name = std::move(name);
    return made;
  }

protected:
  // Destroys the owned components now, last made first; owners whose
  // components need parts of the owner call it from their own destructor.
  void DestroyComponents();

private:
  void Adopt(std::unique_ptr<TComponent> component);

  TComponent* fOwner = nullptr;
  std::vector<std::unique_ptr<TComponent>> fComponents;
};

}  // namespace qm::platform
