// Layout groups place their children in a row or column by margins, spacing, alignment and the sizes
// the children ask for; a content size fitter grows a list's content with its items.
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;
using namespace ui_test;

namespace {

// Builds rows and columns of items with known preferred sizes and compares the screen rectangles
// they end up with against sums worked out by hand. Item makes a child whose LayoutElement states
// what it asks for, apart from the size its own rectangle has, so a test can tell which of the two
// the group used. A layout pass, forced or run by the next frame, has to come between building and
// checking.
class LayoutGroupTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    canvas = &MakeCanvas();  // 1:1 over the 640x360 screen
  }
  // An element that asks for the given preferred size.
  RectTransform& Item(const std::string& name, SceneObject& parent, Vec2 preferred, Vec2 ownSize = {30, 30}) {
    auto& rt = Box(name, parent, {0, 0}, ownSize);
    auto& e = rt.Owner().AddComponent<LayoutElement>();
    e.preferredWidth = preferred.x;
    e.preferredHeight = preferred.y;
    return rt;
  }
  Canvas* canvas = nullptr;
};

}  // namespace

TEST_F(LayoutGroupTest, ARowPlacedByPaddingSpacingAlignmentAndSizes) {
  struct Case {
    const char* name;
    bool controlWidth, expandWidth;
    TextAnchor alignment;
    float x[3][2];  // expected left and right of each child on screen
    // Screen y grows upwards, so top is the larger of the two.
    float top, bottom;
  };
  // The panel spans x 120..520 and y 130..230; margins left 10, right 20, top 5, bottom 15; spacing 10.
  // Preferred widths 50, 80 and 60 (190, with spacing 210, with margins 240) leave 160 to spare.
  const Case cases[] = {
      {"preferred sizes, centred",
       true,
       false,
       TextAnchor::MiddleCenter,
       {{210, 260}, {270, 350}, {360, 420}},
       205,
       165},
      {"preferred sizes, upper left",
       true,
       false,
       TextAnchor::UpperLeft,
       {{130, 180}, {190, 270}, {280, 340}},
       225,
       185},
      {"lower right", true, false, TextAnchor::LowerRight, {{290, 340}, {350, 430}, {440, 500}}, 185, 145},
      {"children share what is left",
       true,
       true,
       TextAnchor::UpperLeft,
       {{130, 233.0f + 1 / 3.0f}, {243.0f + 1 / 3.0f, 376.0f + 2 / 3.0f}, {386.0f + 2 / 3.0f, 500}},
       225,
       185},
      {"own sizes, each in its cell",
       false,
       true,
       TextAnchor::UpperLeft,
       {{130, 160}, {256.0f + 2 / 3.0f, 286.0f + 2 / 3.0f}, {383.0f + 1 / 3.0f, 413.0f + 1 / 3.0f}},
       225,
       195},
  };
  // Centred, the row starts at 130 + 160 / 2 = 210. When the children share the spare width, each
  // gets 160 / 3 = 53.3 more, so the first is 103.3 wide. With own sizes, three widths of 30 leave
  // 260 to share, so each cell is 30 + 86.7 wide and the second child starts at 130 + 116.7 + 10 =
  // 256.7.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& panel = Box("Panel", canvas->Owner(), {0, 0}, {400, 100});
    auto& group = panel.Owner().AddComponent<HorizontalLayoutGroup>();
    group.padding = {10, 20, 5, 15};
    group.spacing = 10;
    group.childAlignment = c.alignment;
    group.childControlWidth = c.controlWidth;
    group.childForceExpandWidth = c.expandWidth;
    // With this on, a controlled child is stretched to the row's height, as in the list test
    // below, where items asking for 80 get 100. Off, the alignment decides where the 40 sits.
    group.childForceExpandHeight = false;
    // One flag drives both directions, so the last case keeps the items' own 30 by 30 and ignores
    // what they ask for.
    group.childControlHeight = c.controlWidth;
    RectTransform* items[3] = {&Item("A", panel.Owner(), {50, 40}), &Item("B", panel.Owner(), {80, 40}),
                               &Item("C", panel.Owner(), {60, 40})};
    // Lays out at once, without waiting for a frame.
    Canvas::ForceUpdateCanvases();
    for (int i = 0; i < 3; ++i)
      ExpectRect(*items[i], {c.x[i][0], c.bottom, c.x[i][1] - c.x[i][0], c.top - c.bottom}, 1e-2f);
    DestroyImmediate(&panel.Owner());
  }
}

TEST_F(LayoutGroupTest, InactiveAndIgnoredChildrenTakeNoPlace) {
  auto& panel = Box("Panel", canvas->Owner(), {0, 0}, {400, 100});
  auto& group = panel.Owner().AddComponent<HorizontalLayoutGroup>();
  group.childForceExpandWidth = false;
  auto& a = Item("A", panel.Owner(), {50, 100});
  auto& hidden = Item("Hidden", panel.Owner(), {70, 100});
  auto& loose = Item("Loose", panel.Owner(), {70, 100});
  auto& b = Item("B", panel.Owner(), {50, 100});
  hidden.Owner().SetActive(false);
  loose.Owner().GetComponent<LayoutElement>()->ignoreLayout = true;
  loose.SetAnchoredPosition({-5, -5});
  Frames(1);
  ExpectRect(a, {120, 130, 50, 100});
  // Directly after A, 120 + 50; either of the two children between them would have pushed it 70
  // further.
  ExpectRect(b, {170, 130, 50, 100});
  ExpectRect(loose, {320 - 5 - 15, 180 - 5 - 15, 30, 30});
}

TEST_F(LayoutGroupTest, AListsContentGrowsWithItsItemsAndAColumnStacksDownwards) {
  auto& content = MakeRect("Content", canvas->Owner(), {0, 1}, {0, 1}, {0, 1}, {0, 0}, {0, 100}, false);
  auto& row = content.Owner().AddComponent<HorizontalLayoutGroup>();
  row.padding = {5, 5, 0, 0};
  row.spacing = 10;
  row.childForceExpandWidth = false;
  auto& fitter = content.Owner().AddComponent<ContentSizeFitter>();
  fitter.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 3; ++i) Item("Item" + std::to_string(i), content.Owner(), {80, 80});
  Frames(1);
  // Margins 5 + 5, three items of 80 and two gaps of 10; a fourth item adds 80 + 10.
  EXPECT_FLOAT_EQ(content.size().x, 270);
  Item("Item3", content.Owner(), {80, 80});
  Frames(1);
  EXPECT_FLOAT_EQ(content.size().x, 360);
  // The fourth item starts after the margin and three steps of 90, 5 + 270.
  ExpectRect(static_cast<RectTransform&>(content.GetChild(3)), {275, 260, 80, 100});

  auto& column = Box("Column", canvas->Owner(), {0, 0}, {100, 300});
  auto& stack = column.Owner().AddComponent<VerticalLayoutGroup>();
  stack.spacing = 5;
  // Otherwise the 195 left over from 300 would be shared out among the items.
  stack.childForceExpandHeight = false;
  // A preferred width of -1 states no wish; the items come out as wide as the column.
  auto& top = Item("Top", column.Owner(), {-1, 40});
  auto& under = Item("Under", column.Owner(), {-1, 60});
  Frames(1);
  ExpectRect(top, {270, 290, 100, 40});
  // The column's top is at 180 + 150 = 330, so the first item's bottom is at 290 and this one's at
  // 290 - 5 - 60 = 225.
  ExpectRect(under, {270, 225, 100, 60});
}
