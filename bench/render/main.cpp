// One software-rendered 1080x1920 frame of a screen with a notification modal over it,
// against one full-surface fill and copy measured in the same run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/support/bench_timing.h"
#include "bench/support/surface_reference.h"

#include "bench/support/bench_line.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/render/ui_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/shadow.h"
#include "engine/ui/ui_object.h"

namespace {

using namespace engine;

// With both anchors and the pivot at zero, x and y are the offset from the parent's origin corner,
// and w and h are the box's real size because the anchors coincide.
RectTransform& box(SceneObject& parent, const char* name, float x, float y, float w, float h) {
  RectTransform& rt = add_ui_child(parent, name);
  rt.anchor_min = rt.anchor_max = rt.pivot = {0, 0};
  rt.anchored_position = {x, y};
  rt.size_delta = {w, h};
  return rt;
}

Label& text(SceneObject& parent, const char* name, const char* s, float x, float y, float w,
            float h, float size, bool bold, Color c) {
  Label& l = box(parent, name, x, y, w, h).object().add_component<Label>(s);
  l.font_size = size;
  l.bold = bold;
  l.color = c;
  return l;
}

// The height is fixed at 144, and the label is a child stretched over the whole button, so only
// the outer box needs a position and size. No click handler is attached, since the button is only
// drawn.
void button(SceneObject& parent, const char* name, const char* label, float x, float y, float w,
            Color fill, Color ink) {
  RectTransform& rt = box(parent, name, x, y, w, 144);
  Image& img = rt.object().add_component<Image>();
  img.color = fill;
  img.corner_radius = 36;
  rt.object().add_component<Button>();
  RectTransform& l = add_ui_child(rt.object(), "Label");
  l.stretch_to_parent();
  Label& lab = l.object().add_component<Label>(label);
  lab.font_size = 48;
  lab.bold = true;
  lab.color = ink;
}

// Runs when main loads the scene registered as "Bench". It makes two separate canvases, so the
// full screen is laid out as if no modal covered it.
void build(Scene& s) {
  const Color white = Color::white(), ink = Color::hex("#2B2233");
  SceneObject& screen = s.create_object("Screen");
  screen.add_component<RectTransform>();
  screen.add_component<Canvas>();
  Image& bg = screen.add_component<Image>();
  bg.color = Color::hex("#1B1530");
  bg.gradient_bottom = Color::hex("#2E2151");
  // A width of 984 leaves 48 on either side of the 1080 surface, and the wide buttons below use
  // the same margins.
  text(screen, "Greeting", "OLÁ, JOÃO", 48, 1700, 984, 96, 72, true, white);
  text(screen, "Sub", "ESCOLHE O TEU PRÓXIMO DESAFIO", 48, 1620, 984, 60, 34, false,
       Color::hex("#CFC6E0"));
  button(screen, "Route", "ROTA DOS CARTAZES", 48, 1200, 984, Color::hex("#E07A3F"), white);
  button(screen, "Cafe", "JOGO DO CAFÉ", 48, 1000, 984, Color::hex("#E07A3F"), white);
  // The two half-width buttons share one row: 48 + 480 ends at 528, a gap of 24 leads to 552, and
  // 552 + 480 ends at 1032, 48 short of the edge.
  button(screen, "Stickers", "AUTOCOLANTES", 48, 800, 480, Color::hex("#8A7F92"), white);
  button(screen, "Prints", "IMPRESSÕES", 552, 800, 480, Color::hex("#8A7F92"), white);

  SceneObject& modal = s.create_object("Modal");
  modal.add_component<RectTransform>();
  modal.add_component<Canvas>().set_sorting_order(10);
  modal.add_component<CanvasGroup>();
  Image& backdrop = modal.add_component<Image>();
  // At an alpha of 0.6 the screen still shows through, so the frame has to pay for both the
  // screen's pixels and the blend over them.
  backdrop.color = Color::black().with_alpha(0.6f);
  // The panel is centred: 80 + 920 + 80 makes 1080 across, and 640 three times makes 1920. Its
  // children are placed relative to the panel, not the screen.
  RectTransform& panel = box(modal, "Panel", 80, 640, 920, 640);
  Image& pi = panel.object().add_component<Image>();
  pi.color = Color::hex("#FFF8EE");
  pi.corner_radius = 48;
  panel.object().add_component<Shadow>();
  text(panel.object(), "Title", "ATENÇÃO", 48, 480, 824, 100, 56, true, ink);
  text(panel.object(), "Message",
       "NÃO FOI POSSÍVEL LIGAR AO SERVIDOR. VERIFICA A TUA LIGAÇÃO E TENTA OUTRA VEZ.", 48, 220,
       824, 240, 44, false, ink);
  button(panel.object(), "Ok", "ENTENDI", 48, 48, 824, Color::hex("#E07A3F"), white);
}

using bench::best_ms;

}  // namespace

int main() {
  Runtime runtime;
  runtime.scenes().register_builder("Bench", build);
  runtime.scenes().load_now("Bench", LoadMode::Single);
  // The scene is stepped once and never again, so the timed loop below covers drawing alone on
  // unchanging content.
  runtime.step(1.0 / 60);
  UiRenderer renderer;
  for (int i = 0; i < 10; ++i) renderer.draw_frame();  // fonts opened, text cached

  const double frame = best_ms(7, 40, [&] { renderer.draw_frame(); });

  const double reference = bench::fill_and_copy_ms(renderer.pixels());
  // Draws the scene again after the reference has worked on the renderer's pixels, so that a
  // picture saved below comes from a fresh frame. Nothing is saved unless the variable is set.
  renderer.draw_frame();
  if (const char* out = std::getenv("BENCH_RENDER_PNG")) renderer.save_png(out);

  bench::print_line("render_frame", frame, reference, "ms", bench::Target::ratio("<=", 2), 3);
  return 0;
}
