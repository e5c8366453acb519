// What windows and widgets queue: backgrounds, highlight frames, text, and
// the progress bar of a resource load.
#include "core/script/ScriptInterpreter.h"
#include "engine/WindowProgressDisplay.h"
#include "objects/ui/widgets/Sprite.h"
#include "objects/ui/widgets/Text.h"
#include "services/resources/FontResource.h"
#include "tests/objects/ui/UiFixture.h"
#include "engine/Engine.h"

namespace tge::test {
namespace {

// Each test gets the Skin and Frame materials and a Font resource registered up front, so that the
// scripts can name them.
class WindowDrawTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    AddMaterial("Skin");
    AddMaterial("Frame");
    auto font = std::make_unique<FontResource>();
    font->SetName("Font");
    Resources().RegisterResource(std::move(font));
  }

  // Quads keeps only the screen quads of the overlay list. Texts walks the same list through next
  // and keeps the text commands in queue order.
  std::vector<const ScreenQuadCommand*> Quads() { return Queued<ScreenQuadCommand>(kListOverlay); }
  // Alpha takes the top byte of the first vertex's packed colour and scales it from 0..255 to
  // 0..1. For example, 0x80 gives about 0.502, which is within the 0.01 tolerance used for 0.5.
  static float Alpha(const ScreenQuadCommand& quad) {
    return static_cast<float>(quad.vertices[0].colour >> 24) / 255.0f;
  }
  std::vector<const TextCommand*> Texts() {
    std::vector<const TextCommand*> out;
    for (const RenderCommand* c = Queue().GetList(kListOverlay); c != nullptr; c = c->next) {
      if (c->kind == RenderCommandKind::kText) out.push_back(static_cast<const TextCommand*>(c));
    }
    return out;
  }
};

TEST_F(WindowDrawTest, ADisabledButtonDrawsAtHalfAlphaAndADisabledWindowOnlyItsText) {
  for (int classId : {kClassButton, kClassWindow}) {
    SCOPED_TRACE(classId);
    // The queue is reset for each class, so each draw is counted on its own.
    Queue().Reset();
    auto& widget = Add<Window>(classId);
    RunScriptText(widget, "this.SetWindowSprite(Skin); this.SetWindowFont(Font); this.SetWindowText(Go); "
                          "this.SetWindowEnable(0);", nullptr);
    widget.Draw();
    std::vector<const ScreenQuadCommand*> quads;
    for (const RenderCommand* c = Queue().GetList(kListOverlay); c != nullptr; c = c->next) {
      if (c->kind == RenderCommandKind::kScreenQuad) quads.push_back(static_cast<const ScreenQuadCommand*>(c));
    }
    ASSERT_EQ(quads.size(), 1u);
    // Both classes queue one background quad and one text at alpha 0.5, but only the button also
    // halves its background's alpha. The plain window's background stays at 1.
    EXPECT_NEAR(Alpha(*quads[0]), classId == kClassButton ? 0.5f : 1.0f, 0.01f);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_FLOAT_EQ(Texts()[0]->colour.a, 0.5f);
  }
}

// Labels of widgets other than buttons stand right-aligned left of them.
TEST_F(WindowDrawTest, TextIsDrawnInsideWindowsAndButtonsAndAsALabelBesideOthers) {
  struct Case {
    int classId;
    float x;
    std::uint32_t flags;
  };
  // Each widget stands at x 50 and is 110 wide with alignment X 0. The window and button put their
  // text at 50, while the sprite's label ends up at 40, left of the widget. The expected flags are
  // the style bits that the mask 0x0E keeps.
  const Case cases[] = {{kClassWindow, 50, 0x02}, {kClassButton, 50, 0x02}, {kClassSprite, 40, 0x08}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.classId);
    Queue().Reset();
    auto& widget = Add<Window>(c.classId);
    widget.SetPosition({50, 10, 1}, true);
    RunScriptText(widget, "this.SetWindowFont(Font); this.SetWindowText(Go); this.SetWindowAlignX(0); "
                          "this.SetWindowWidth(110);", nullptr);
    // Calling Window::Draw by its qualified name bypasses any override, so all three classes go
    // through the base window's text drawing.
    widget.Window::Draw();
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_FLOAT_EQ(Texts()[0]->position.x, c.x);
    EXPECT_EQ(Texts()[0]->style.flags & 0x0E, c.flags);
  }
}

TEST_F(WindowDrawTest, TheFocusWindowFramesItsFocusedAndHoveredWidgets) {
  RunScriptText(*engine, "this.SetUIButtonHiliteSprite(Frame);", nullptr);
  // The skin is resolved after the script sets the highlight sprite and before the menu is made.
  engine->ResolveUISkin();
  Window& menu = AddMenu({100, 200});
  menu.SetFocus();
  // SetFocus puts the focus on the button at y 100, and the pointer at y 210 hovers the other one.
  // Focus and hover therefore fall on different widgets, and two frames are queued.
  menu.OnPointerMove({50, 210, 0}, {});
  Queue().Reset();
  menu.Draw();
  const auto quads = Quads();
  ASSERT_EQ(quads.size(), 2u);
  // The test does not rely on queue order. The frame whose first vertex lies above y 100 is taken
  // as the focus frame.
  const ScreenQuadCommand* focus = quads[0]->vertices[0].y < 100 ? quads[0] : quads[1];
  const ScreenQuadCommand* hover = focus == quads[0] ? quads[1] : quads[0];
  // The frame reaches 2 beyond the button on every side: a button spanning x 0..100 and y 100..120
  // gives corners (-2, 98) and (102, 122).
  EXPECT_FLOAT_EQ(focus->vertices[0].x, -2.0f);
  EXPECT_FLOAT_EQ(focus->vertices[0].y, 98.0f);
  EXPECT_FLOAT_EQ(focus->vertices[3].x, 102.0f);
  EXPECT_FLOAT_EQ(focus->vertices[3].y, 122.0f);
  EXPECT_NEAR(Alpha(*focus), 1.0f, 0.01f);
  EXPECT_NEAR(Alpha(*hover), 0.5f, 0.01f);
  // Without the window focus, neither the focus frame nor the hover frame is drawn.
  menu.DropWindowFocus();
  Queue().Reset();
  menu.Draw();
  EXPECT_TRUE(Quads().empty());
}

TEST_F(WindowDrawTest, ASpriteDrawsOnlyItsMaterialThroughItsTransform) {
  auto& sprite = Add<Sprite>(kClassSprite);
  sprite.SetPosition({30, 40, 2}, true);
  RunScriptText(sprite, "this.SetWindowUseSystemSprite(1); this.SetWindowUseSystemBackColor(1); "
                        "this.SetWindowWidth(20); this.SetWindowHeight(10); this.SetSpriteColor(1, 1, 1, 0.5);",
                nullptr);
  // Setting only the system sprite and back colour queues nothing. The sprite draws only once it
  // has a material of its own.
  sprite.Draw();
  EXPECT_TRUE(Quads().empty());
  RunScriptText(sprite, "this.SetSpriteMaterial(Skin);", nullptr);
  sprite.Draw();
  const auto quads = Quads();
  ASSERT_EQ(quads.size(), 1u);
  // Position (30, 40) with size 20 by 10 gives corners at x 30..50 and y 40..50. The alpha comes
  // from the sprite colour's 0.5.
  EXPECT_FLOAT_EQ(quads[0]->vertices[0].x, 30.0f);
  EXPECT_FLOAT_EQ(quads[0]->vertices[3].x, 50.0f);
  EXPECT_FLOAT_EQ(quads[0]->vertices[3].y, 50.0f);
  EXPECT_NEAR(Alpha(*quads[0]), 0.5f, 0.01f);
}

// Aligned to the screen's bottom right, a sprite is drawn over the
// rectangle the alignment gave it, not shifted by the alignment again.
TEST_F(WindowDrawTest, ASpriteAlignedToTheScreenDrawsOverItsOwnRectangle) {
  auto& sprite = Add<Sprite>(kClassSprite);
  RunScriptText(sprite, "this.SetSpriteMaterial(Skin); this.SetWindowAlignToScreen(1); this.SetWindowWidth(20); "
                        "this.SetWindowHeight(10); this.SetWindowMarginX(5); this.SetWindowMarginY(7); "
                        "this.SetWindowAlignX(2); this.SetWindowAlignY(2);",
                nullptr);
  sprite.Draw();
  const auto quads = Quads();
  ASSERT_EQ(quads.size(), 1u);
  // The rectangle stays 20 wide, and the quad's corners equal the rectangle's, so the margins 5
  // and 7 and the bottom-right alignment are applied only once.
  const ScreenRect& rect = sprite.GetScreenRect();
  EXPECT_FLOAT_EQ(rect.right - rect.left, 20.0f);
  EXPECT_FLOAT_EQ(quads[0]->vertices[0].x, rect.left);
  EXPECT_FLOAT_EQ(quads[0]->vertices[0].y, rect.top);
  EXPECT_FLOAT_EQ(quads[0]->vertices[3].x, rect.right);
  EXPECT_FLOAT_EQ(quads[0]->vertices[3].y, rect.bottom);
}

// A bar 208 wide over 100 resources: 4 and 8, then 20 more after every
// tenth resource, and its width back at the end.
TEST_F(WindowDrawTest, AProgressLoadRedrawsTheBarAsItGrows) {
  // WidthLog records the bar's width at each draw before drawing as a Sprite, so the test sees
  // every redraw the load makes.
  class WidthLog : public Sprite {
   public:
    explicit WidthLog(std::vector<float>& widths) : widths_(widths) {}
    void Draw() override {
      widths_.push_back(GetWidth());
      Sprite::Draw();
    }

   private:
    std::vector<float>& widths_;
  };
  // There are 100 materials, and 100 sprites under Scene each name one, so the load covers exactly
  // 100 resources.
  for (int i = 0; i < 100; ++i) AddMaterial("M" + std::to_string(i));
  Object& scene = Add<Object>(kClassObject, "Scene");
  for (int i = 0; i < 100; ++i) {
    RunScriptText(Add<Window>(scene, kClassSprite), "this.SetWindowSprite(M" + std::to_string(i) + ");", nullptr);
  }
  Window& loading = Add<Window>(kClassWindow, "Loading");
  std::vector<float> widths;
  Sprite& bar = Place(loading, std::make_unique<WidthLog>(widths), "ProgressBar", {0, 0, 1});
  // The bar starts inactive at width 208. The test later expects it inactive and 208 wide again
  // after the load.
  bar.SetWidth(208);
  bar.SetActive(false);
  ASSERT_NE(WindowProgressDisplay::Find(loading), nullptr);
  ArgumentBlock block;
  // The three text arguments are the scene's path, an empty one, and the path of the loading
  // window.
  block.PushText128("/Scene").PushText128("").PushText128("/Loading");
  engine->ExecuteCommand(Engine::kLoadResourcesWithProgressBar, block.Data());
  // The expected widths are 4 and 8, then 28, 48, … up to 208 (ten more), which gives twelve draws
  // in all.
  std::vector<float> expected{4, 8};
  for (float w = 28; w <= 208; w += 20) expected.push_back(w);
  ASSERT_EQ(widths.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(widths[i], expected[i], 0.01f) << i;
  EXPECT_FLOAT_EQ(bar.GetWidth(), 208.0f);
  EXPECT_FALSE(bar.GetActive());
}

TEST_F(WindowDrawTest, OnlyAWidgetNamedProgressBarGivesAProgressDisplay) {
  Window& meshBar = Add<Window>(kClassWindow, "MeshBar");
  Add<Object>(meshBar, kClassMesh, "ProgressBar");
  // A mesh child named ProgressBar does not count, and a window with no such child gets no display
  // either. Only a sprite-class child named ProgressBar does.
  EXPECT_EQ(WindowProgressDisplay::Find(meshBar), nullptr);
  Window& spriteBar = Add<Window>(kClassWindow, "SpriteBar");
  EXPECT_EQ(WindowProgressDisplay::Find(spriteBar), nullptr);
  Add<Window>(spriteBar, kClassSprite, "ProgressBar");
  EXPECT_NE(WindowProgressDisplay::Find(spriteBar), nullptr);
}

}  // namespace
}  // namespace tge::test
