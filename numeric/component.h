// The component base of the library's containers: a name quoted in error
// messages, an optional owner that destroys the components it owns, and the
// Assign/AssignTo protocol for copying data between containers.
//
// A component created with an owner must be allocated with new: the owner
// deletes it. A component without owner belongs to whoever created it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::numeric {

class TComponent;

using TNotifyEvent = std::function<void(TComponent& Sender)>;

// Fired by sorting, mirroring and exchanging: what moved (0 vector elements,
// 1 columns, 2 rows), the two indices exchanged and the range they span.
using TSortExchgEvent =
    std::function<void(TComponent& Sender, uint8_t ExchgWhat, int32_t index1,
                       int32_t index2, int32_t first, int32_t last)>;

class TComponent {
public:
  explicit TComponent(TComponent* AOwner);
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  const std::string& Name() const { return fName; }
  void SetName(std::string Value) { fName = std::move(Value); }
  TComponent* Owner() const { return fOwner; }
  std::size_t ComponentCount() const { return fComponents.size(); }

  virtual std::string_view ClassName() const = 0;

  // Copies Source's data into this component. The default hands the request
  // to Source.AssignTo, which refuses unless Source knows this class.
  virtual void Assign(const TComponent& Source);

protected:
  virtual void AssignTo(TComponent& Dest) const;
  // Raises EAssignError for copying Source into Dest.
  [[noreturn]] static void AssignError(const TComponent& Source,
                                       const TComponent& Dest);
  // The text of a component message: Component "<Name>"<Tail>.
  std::string ComponentMessage(std::string_view Tail) const;

private:
  std::string fName;
  TComponent* fOwner;
  std::vector<TComponent*> fComponents;
};

}  // namespace qm::numeric
