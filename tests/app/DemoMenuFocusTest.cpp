// The demo's Options worked by Tab alone: at every press the widget with
// the focus shows a mark (the skin's frame round it; on the on-screen
// keyboard, its lit key), and no widget without the focus draws a caret.
#include <string>
#include <vector>

#include "core/world/World.h"
#include "objects/ui/widgets/Window.h"
#include "services/RenderCommand.h"
#include "services/render/RenderQueue.h"
#include "services/resources/MaterialResource.h"
#include "tests/app/DemoFixture.h"

namespace tge::test {
namespace {

// What the Options window queues when drawn.
struct DrawnOptions {
  std::vector<const ScreenQuadCommand*> quads;
  std::vector<const TextCommand*> texts;
};

// The skin's highlight round the rectangle, 2 units out, at full alpha.
bool Framed(const DrawnOptions& drawn, const ScreenRect& rect) {
  for (const ScreenQuadCommand* quad : drawn.quads) {
    const ScreenVertex& first = quad->vertices[0];
    const bool opaque = (first.colour >> 24) == 0xFF;
    if (quad->material != nullptr && quad->material->GetName() == "MenuHilite" && opaque &&
        first.x == rect.left - 2 && first.y == rect.top - 2 && quad->vertices[3].x == rect.right + 2) {
      return true;
    }
  }
  return false;
}

// A key of the keyboard drawn at full white inside its rectangle.
bool LitKey(const DrawnOptions& drawn, const ScreenRect& keys) {
  for (const TextCommand* text : drawn.texts) {
    const Vector3& at = text->position;
    const bool inside = keys.left <= at.x && at.x <= keys.right && keys.top <= at.y && at.y < keys.bottom;
    if (inside && text->colour.r == 1.0f && text->colour.g == 1.0f) return true;
  }
  return false;
}

class DemoMenuFocusTest : public OpenedDemoTest {
 protected:
  DrawnOptions DrawOptions() {
    RenderQueue& queue = Services().GetRenderQueue();
    queue.Reset();
    Find("/DemoWorld/Options").Draw();
    DrawnOptions drawn;
    for (const RenderCommand* c = queue.GetList(kListOverlay); c != nullptr; c = c->next) {
      if (c->kind == RenderCommandKind::kScreenQuad) drawn.quads.push_back(static_cast<const ScreenQuadCommand*>(c));
      if (c->kind == RenderCommandKind::kText) drawn.texts.push_back(static_cast<const TextCommand*>(c));
    }
    return drawn;
  }
};

TEST_F(DemoMenuFocusTest, EveryTabShowsTheFocusedWidgetAndNoOtherCaret) {
  TapKey(SDL_SCANCODE_DOWN);
  TapKey(SDL_SCANCODE_DOWN);
  TapKey(SDL_SCANCODE_RETURN);
  auto& options = Find<Window>("/DemoWorld/Options");
  ASSERT_EQ(World::GetGlobalFocus(), &options);
  const ScreenRect keys = Find<Window>("/DemoWorld/Options/Keys").GetScreenRect();
  const char* const order[] = {"Fog", "Pace", "Scope", "Name", "Keys", "Back"};
  for (const char* name : order) {
    SCOPED_TRACE(name);
    auto& focused = Find<Window>(std::string("/DemoWorld/Options/") + name);
    ASSERT_EQ(options.GetFocusedWidget(), &focused);
    const bool onKeys = focused.GetClassId() == kClassVirtualKeyboard;
    const bool typing = onKeys || focused.GetClassId() == kClassTextInput;
    // Samples over two seconds: a blinking caret shows in some of them.
    for (int sample = 0; sample < 8; ++sample) {
      Frame(0.25);
      const DrawnOptions drawn = DrawOptions();
      EXPECT_EQ(LitKey(drawn, keys), onKeys) << "sample " << sample;
      if (!onKeys) {
        EXPECT_TRUE(Framed(drawn, focused.GetScreenRect())) << "sample " << sample;
      }
      for (const TextCommand* text : drawn.texts) {
        const std::string shown = text->text;
        if (!typing) {
          EXPECT_TRUE(shown.empty() || shown.back() != '|') << shown;
        }
      }
    }
    TapKey(SDL_SCANCODE_TAB);
  }
}

}  // namespace
}  // namespace tge::test
