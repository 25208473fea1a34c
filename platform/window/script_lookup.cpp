// Walking the forms, their components and their controls.
#include "platform/window/script_lookup.h"

#include <cxxabi.h>

#include <charconv>
#include <cstdlib>
#include <functional>
#include <memory>
#include <typeinfo>

#include "platform/rt/utf.h"
#include "platform/window/menus.h"
#include "platform/window/screen.h"

namespace qm::platform {

namespace {

// Calls visit for every component owned below owner and every control
// standing below it, until visit says true; the component it said it of.
TComponent* Walk(const TComponent& owner, const std::function<bool(TComponent&)>& visit) {
  // Each part is visited before whatever lies below it, and owned components come before child
  // controls. The walk begins below owner, so owner itself is not tested.
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    TComponent& part = owner.Components(i);
    if (visit(part)) return &part;
    if (TComponent* found = Walk(part, visit)) return found;
  }
  if (const auto* control = dynamic_cast<const TControl*>(&owner)) {
    for (int i = 0; i < control->ControlCount(); ++i) {
      TControl& child = control->Controls(i);
      if (visit(child)) return &child;
      if (TComponent* found = Walk(child, visit)) return found;
    }
  }
  return nullptr;
}

// Both kinds lose their '&' marks, so a script writes a caption as it reads on the screen.
std::u16string CaptionOf(const TComponent& part) {
  if (const auto* control = dynamic_cast<const TControl*>(&part)) return StripHotkey(control->Caption);
  if (const auto* item = dynamic_cast<const TMenuItem*>(&part)) return StripHotkey(item->Caption);
  return {};
}

TComponent* FindInMenu(const TMenu* menu, const std::function<bool(TComponent&)>& visit) {
  if (menu == nullptr) return nullptr;
  TComponent* found = nullptr;
  menu->Items().ForEachItem([&](TMenuItem& item) {
    // The callback returns nothing and so cannot end the item walk; the null test keeps the first
    // match instead of letting a later one replace it.
    if (found == nullptr && visit(item)) found = &item;
  });
  return found;
}

}  // namespace

std::string FormClassName(const TForm& form) { return ClassNameOf(form); }

std::string ClassNameOf(const TComponent& component) {
  const char* mangled = typeid(component).name();
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer that the caller must release with free. If it fails,
  // the mangled name serves instead.
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                        &std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // Template arguments go first because they may hold "::" themselves: "a::TBox<b::TItem>" becomes
  // "a::TBox" and then "TBox", while the other order would leave "TItem>".
  if (const std::size_t template_start = name.find('<'); template_start != std::string::npos)
    name.erase(template_start);
  if (const std::size_t last_scope = name.rfind("::"); last_scope != std::string::npos) name.erase(0, last_scope + 2);
  return name;
}

TForm* FindForm(const std::string& name) {
  TForm* shown = nullptr;
  TForm* any = nullptr;
  // One pass settles the preference: the active form returns at once, while the first shown match
  // and the first match of either sort are kept for the end.
  for (TForm* form : Screen().Forms()) {
    if (form->Name != name && FormClassName(*form) != name) continue;
    if (form == Screen().ActiveForm()) return form;
    if (form->Visible && shown == nullptr) shown = form;
    if (any == nullptr) any = form;
  }
  return shown != nullptr ? shown : any;
}

// "TButton#2": the second component of that class, in the order the walk
// meets them; nullptr when the name is not of that form.
TComponent* FindByClassAndNumber(const TForm& form, const std::string& name) {
  const std::size_t hash = name.rfind('#');
  if (hash == std::string::npos || hash == 0) return nullptr;
  int wanted = 0;
  const std::string number = name.substr(hash + 1);
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), wanted);
  // The digits must fill the rest of the name and count from 1, so "TButton#", "TButton#0" and
  // "TButton#2x" all give nullptr and FindFormPart goes on to its other ways.
  if (ec != std::errc() || end != number.data() + number.size() || wanted < 1) return nullptr;
  const std::string class_name = name.substr(0, hash);
  int seen = 0;
  // seen grows only on a class match, as && skips the increment otherwise. For "TButton#2" the
  // first button makes it 1 and the second makes it 2, which ends the walk.
  return Walk(form, [&](TComponent& part) { return ClassNameOf(part) == class_name && ++seen == wanted; });
}

// A Name anywhere, in the menu too, wins over a caption, so a part whose caption equals another
// part's Name does not hide it. Names and captions must match exactly, including case.
TComponent* FindFormPart(const TForm& form, const std::string& name) {
  const auto named = [&](TComponent& part) { return part.Name == name; };
  if (TComponent* found = Walk(form, named)) return found;
  if (TComponent* found = FindByClassAndNumber(form, name)) return found;
  if (TComponent* found = FindInMenu(form.Menu, named)) return found;
  const std::u16string caption = Utf8ToUtf16(name);
  const auto captioned = [&](TComponent& part) { return CaptionOf(part) == caption; };
  if (TComponent* found = Walk(form, captioned)) return found;
  return FindInMenu(form.Menu, captioned);
}

TTabSheet* FindTabSheet(const TForm& form, const std::u16string& caption) {
  return dynamic_cast<TTabSheet*>(Walk(form, [&](TComponent& part) {
    // The type is tested inside the walk, so another control with the same caption does not end
    // the search early.
    return dynamic_cast<TTabSheet*>(&part) != nullptr && CaptionOf(part) == caption;
  }));
}

}  // namespace qm::platform
