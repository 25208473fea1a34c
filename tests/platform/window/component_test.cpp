// Ownership of components and the parent-child links of controls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/window/control.h"
#include "platform/window/message_loop.h"

namespace qm::platform {
namespace {

using ::testing::ElementsAre;

// Writes its name into a log when it goes.
class TNotingComponent final : public TComponent {
public:
  // The log is held by reference and written to on destruction, so it must outlive the component.
  TNotingComponent(std::string name, std::vector<std::string>& log) : fLog(log) { Name = std::move(name); }
  // Name belongs to the base class, which is destroyed after this body has run, so it can still be
  // read here.
  ~TNotingComponent() override { fLog.push_back(Name); }

private:
  std::vector<std::string>& fLog;
};

TEST(ComponentTest, AnOwnerKeepsItsComponentsInCreationOrderAndDestroysThemLastFirst) {
  // Declared outside the block because the owner's destructor fills it at the closing brace and
  // the check comes after that.
  std::vector<std::string> gone;
  {
    TComponent owner;
    owner.Create<TNotingComponent>("first", gone).Tag = 7;
    owner.Create<TNotingComponent>("second", gone);
    ASSERT_EQ(owner.ComponentCount(), 2);
    EXPECT_EQ(owner.Components(0).Name, "first");
    EXPECT_EQ(owner.Components(1).Owner(), &owner);
    EXPECT_EQ(owner.FindComponent("first")->Tag, 7);
    EXPECT_EQ(owner.FindComponent("third"), nullptr);
    // With two components, index 2 is the first one past the end; it throws, while an unknown name
    // merely gives nullptr.
    EXPECT_THROW(owner.Components(2), std::out_of_range);
  }
  EXPECT_THAT(gone, ElementsAre("second", "first"));
}

TEST(ControlTest, ChildrenStayInIndexOrderAndMoveWithTheirParent) {
  // All four controls are owned by this component. Changing a parent below alters only where a
  // control sits, not who destroys it.
  TComponent owner;
  auto& panel = owner.Create<TControl>();
  auto& other = owner.Create<TControl>();
  auto& first = owner.Create<TControl>();
  auto& second = owner.Create<TControl>();
  first.SetParent(&panel);
  second.SetParent(&panel);
  ASSERT_EQ(panel.ControlCount(), 2);
  EXPECT_EQ(&panel.Controls(0), &first);
  EXPECT_EQ(&panel.Controls(1), &second);

  // Taking a new parent also removes the control from the old one's list, so second moves from
  // index 1 to index 0.
  first.SetParent(&other);
  EXPECT_EQ(panel.ControlCount(), 1);
  EXPECT_EQ(&panel.Controls(0), &second);
  EXPECT_EQ(first.Parent(), &other);
  EXPECT_THROW(panel.Controls(1), std::out_of_range);
  // The panel is already the parent of second, so this link would close a ring, as would making
  // the panel its own parent.
  EXPECT_THROW(panel.SetParent(&second), std::invalid_argument);
  EXPECT_THROW(panel.SetParent(&panel), std::invalid_argument);
}

TEST(ControlTest, AControlThatGoesLeavesItsParentAndOrphansItsChildren) {
  // Both are declared before the parent so that they outlive it and their links can be looked at
  // afterwards.
  TControl child;
  TControl grandchild;
  {
    TControl parent;
    child.SetParent(&parent);
    grandchild.SetParent(&child);
    {
      TControl brief;
      brief.SetParent(&parent);
      EXPECT_EQ(parent.ControlCount(), 2);
    }
    EXPECT_EQ(parent.ControlCount(), 1);
  }
  // Only the direct link is cut: the child loses its parent, while the grandchild stays attached
  // to the child.
  EXPECT_EQ(child.Parent(), nullptr);
  EXPECT_EQ(grandchild.Parent(), &child);
}

TEST(ControlTest, EveryControlHasItsOwnHandleUntilItGoes) {
  TMessageLoop loop;
  TWindowHandle handle;
  {
    TControl a;
    TControl b;
    EXPECT_NE(a.Handle(), 0);
    EXPECT_NE(a.Handle(), b.Handle());
    // Kept beyond the block, to post to the handle once its control is gone.
    handle = a.Handle();
    EXPECT_TRUE(loop.Post(handle, 1));
  }
  EXPECT_FALSE(loop.Post(handle, 1));
  loop.ProcessMessages();  // the message queued for it is dropped
}

TEST(ControlTest, MessageHandlersAnswerByNumber) {
  TControl control;
  // The answer is the sum of both parameters, 2 + 3 = 5, which shows that both arrive. A number
  // without a handler answers 0.
  control.SetMessageHandler(0x500, [](TMessage& m) { m.Result = static_cast<intptr_t>(m.WParam) + m.LParam; });
  EXPECT_EQ(TMessageLoop::Send(control.Handle(), 0x500, 2, 3), 5);
  EXPECT_EQ(TMessageLoop::Send(control.Handle(), 0x501, 2, 3), 0);
  // A null handler takes the entry away, so the same message answers 0 again.
  control.SetMessageHandler(0x500, nullptr);
  EXPECT_EQ(TMessageLoop::Send(control.Handle(), 0x500, 2, 3), 0);
}

TEST(ControlTest, ClickAndResizeEventsFireOnlyWhenTheyShould) {
  TControl control;
  int clicks = 0;
  int resizes = 0;
  control.Click();  // no handler: nothing happens
  control.OnClick = [&] { ++clicks; };
  control.OnResize = [&] { ++resizes; };
  control.Click();
  control.Enabled = false;
  control.Click();
  EXPECT_EQ(clicks, 1);

  control.SetBounds(10, 20, 100, 50);
  control.SetBounds(30, 40, 100, 50);  // moved, same size
  // A negative width is kept as 0, so the right edge is 30 + 0 = 30. The width changes from 100 to
  // 0, which makes this the second resize; the mere move before it counts as none.
  control.SetBounds(30, 40, -5, 50);
  EXPECT_EQ(resizes, 2);
  EXPECT_EQ(control.BoundsRect(), (TRect{30, 40, 30, 90}));
  EXPECT_EQ(control.Width(), 0);
}

}  // namespace
}  // namespace qm::platform
